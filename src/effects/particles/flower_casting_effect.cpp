/*
 * Raises two sets of four ribbon arcs around the effect position, built segment by segment. Init
 * creates the particles with their arc and segment numbers, Process recomputes their edges from
 * age, and Render draws them as texture slices. Segments of an arc share m_edge while being
 * stepped, so m_petals has to keep them in ascending order, arc after arc.
 */
#include "effects/particles/flower_casting_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr const char* kWave = "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav";
// Work values of a petal segment.
constexpr int kSlope = 1; // int degrees
constexpr int kSweep = 2; // int degrees
constexpr int kBase = 4;  // float, the base radius

struct SArcSetting {
    float size;
    int slope;
    float baseRadius;
    float startAngle;
};

constexpr SArcSetting kArcSettings[2][CFlowerCastingEffect::kArcs] = {
    {{4.5f, 85, 27.0f, 0.0f}, {5.0f, 80, 28.0f, 90.0f}, {5.5f, 70, 29.0f, 180.0f}, {5.0f, 75, 30.0f, 270.0f}},
    {{5.5f, 50, 30.0f, 90.0f}, {6.0f, 55, 29.0f, 180.0f}, {6.5f, 65, 28.0f, 270.0f}, {6.0f, 60, 27.0f, 0.0f}},
};

} // namespace

CFlowerCastingEffect::CFlowerCastingEffect() : CEffect(-1) {}

void CFlowerCastingEffect::Init() {
    m_duration = 400;
    fx::PlayWaveAt(kWave, m_pos.x, m_pos.z, 0.0f);
    BuildPetals(0);
    BuildPetals(1);
}

void CFlowerCastingEffect::BuildPetals(int set) {
    for (int i = 0; i < kArcs; ++i) {
        const SArcSetting& arc = kArcSettings[set][i];
        for (int j = 0; j < kSegments; ++j) {
            CParticle* p = NewParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                // A failed allocation drops just this segment; the rest of the arc is still built.
                continue;
            }
            p->SetTexture("effect\\ring_blue.tga");
            p->SetColor(100, 100, 255);
            p->m_alpha = 0;
            p->m_work[kSweep].i = 315;
            p->m_work[3].i = 0;
            p->m_data[0] = m_type;
            p->m_data[1] = 1;
            p->m_data[2] = j;
            p->m_data[3] = i;
            p->m_size = arc.size;
            p->m_work[kSlope].i = arc.slope;
            // m_speed holds the current radius here, not a velocity; StepPetal recomputes it from
            // the unchanged kBase value.
            p->m_speed = arc.baseRadius;
            p->m_work[kBase].f = arc.baseRadius;
            p->m_rotation = arc.startAngle;
            m_petals.push_back(p);
        }
    }
}

void CFlowerCastingEffect::Process() {
    for (CParticle* p : m_petals) {
        p->m_pos = m_pos;
        StepPetal(p);
        ++p->m_age;
    }
}

void CFlowerCastingEffect::StepPetal(CParticle* p) {
    const int a = p->m_age;
    if (a < 1) {
        return;
    }
    // One full sine wave per 90 ticks: a base of 27 swings between 24.5 and 29.5.
    p->m_speed = SinDeg((a % 90) * 4) * 2.5f + p->m_work[kBase].f;
    if (a < 111) {
        if (a <= 19) {
            // Ages 1 to 19 add 5 each, so alpha peaks at 95; from age 111 it loses 1 a tick and
            // reaches 0 at age 205.
            p->m_alpha = p->m_alpha + 5 < 180 ? p->m_alpha + 5 : 180;
        }
    } else {
        p->m_alpha = p->m_alpha - 1 > 0 ? p->m_alpha - 1 : 0;
    }
    const int j = p->m_data[2];
    // Segments 0 to 20 cover 0 to 180 degrees, so the arc is tallest at segment 10 and flat at
    // both ends. During the first 90 ticks the sine of the age lets it grow.
    float e = SinDeg(WrapDegrees(9 * j)) * p->m_speed;
    if (a <= 90) {
        e *= SinDeg(a);
    }
    if (e < 0.0f) {
        e = 0.0f;
    }
    // Integer division makes the step 315 / 20 = 15 degrees, so segment 20 lies 300 degrees past
    // the start angle.
    const int angle = WrapDegrees(j * (p->m_work[kSweep].i / 20) + static_cast<int>(p->m_rotation));
    const int w = WrapDegrees(p->m_work[kSlope].i);
    const float size = p->m_size;
    const float reach = size + CosDeg(w) * e;
    SRibbonEdge edge;
    edge.base = C3dVector{CosDeg(angle) * size, 0.0f, SinDeg(angle) * size};
    edge.top = C3dVector{CosDeg(angle) * reach, -SinDeg(w) * e, SinDeg(angle) * reach};
    BuildRibbonSegment(p, j, edge, &m_edge);
}

void CFlowerCastingEffect::Render() {
    for (CParticle* p : m_petals) {
        const int j = p->m_data[2];
        // Segment 0 only supplies the starting edge, so drawing begins with segment 1.
        if (j > 0) {
            p->RenderQuad(0, 0.0f, 1.0f, static_cast<float>(j - 1) / 21.0f, static_cast<float>(j) / 21.0f, 0, 1);
        }
    }
}

void CFlowerCastingEffect::ReleaseParticles() {
    for (CParticle* p : m_petals) {
        FreeParticle(p);
    }
    m_petals.clear();
}
