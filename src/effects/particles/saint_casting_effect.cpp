/*
 * Draws tilted ribbon rings whose look comes from a table searched by launch type. Init lays down
 * the segments pass by pass, ring by ring, and sets the lifetime; Process then steps those whose
 * age is above 0. StepSegment runs the tilt, radius and alpha cycle from values kept in the
 * particle, and BuildSegment turns them into an edge. The order of m_rings matters, because m_edge
 * is handed on from one BuildRibbonSegment call to the next.
 */
#include "effects/particles/saint_casting_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr const char* kBeginSpellWave = "effect\\EF_BeginSpell.wav";

constexpr const char* kYellow = "effect\\ring_yellow.tga";
constexpr const char* kWhite = "effect\\ring_white.tga";
constexpr const char* kRed = "effect\\ring_red.tga";
constexpr const char* kBlue = "effect\\ring_blue.tga";
constexpr const char* kBlack = "effect\\ring_black.tga";

constexpr SSaintCastingLook kLooks[] = {
    {12, {kYellow, kYellow}, {0, 0}, 56, {255, 255, 170}, true},
    {58, {kWhite, kWhite}, {0, 0}, 56, {255, 255, 255}, true},
    {911, {kWhite, kWhite}, {0, 0}, 60, {100, 255, 100}, true},
    {342, {kRed, kRed}, {45, 25}, 1000, {255, 89, 182}, true},
    {564, {kRed, kRed}, {45, 25}, 60, {255, 89, 182}, true},
    {367, {kWhite, kYellow}, {0, 0}, 60, {255, 255, 255}, false},
    {441, {kBlue, kBlue}, {0, 0}, 60, {100, 100, 255}, true},
    {454, {kBlack, kBlack}, {0, 0}, 60, {50, 50, 50}, true},
    {826, {kBlack, kBlack}, {0, 0}, 60, {50, 50, 50}, false},
};

// Work values of a segment.
constexpr int kTilt = 1;
constexpr int kArc = 2;
constexpr int kBandHeight = 3;
constexpr int kPass = 4;

bool DarkensBehind(int type) { return type == 454 || type == 826; }

} // namespace

CSaintCastingEffect::CSaintCastingEffect() : CEffect(-1) {}

const SSaintCastingLook* CSaintCastingEffect::FindLook(int type) {
    for (const SSaintCastingLook& look : kLooks) {
        if (look.type == type) {
            return &look;
        }
    }
    return nullptr;
}

void CSaintCastingEffect::Init() {
    const SSaintCastingLook* look = FindLook(m_type);
    // A type missing from the table gets no particles and leaves m_duration as it was.
    if (look == nullptr) {
        return;
    }
    if (look->spellSound) {
        fx::PlayWaveAt(kBeginSpellWave, m_pos.x, m_pos.z);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < kRings; ++j) {
            for (int i = 0; i < kSegments; ++i) {
                CParticle* p = NewParticle(m_pos, kRenderFlags);
                if (p == nullptr) {
                    continue;
                }
                InitSegment(p, *look, pass, j, i);
                m_rings.push_back(p);
            }
        }
    }
    m_duration = look->lifetime;
}

void CSaintCastingEffect::InitSegment(CParticle* p, const SSaintCastingLook& look, int pass, int j, int i) {
    p->m_data[2] = i;
    p->m_data[3] = j;
    p->m_work[kPass].i = pass;
    p->SetTexture(look.textures[pass]);
    p->m_alpha = look.startAlpha[pass];
    p->m_work[kArc].i = 360;
    p->m_size = 4.1f;
    p->m_work[kTilt].i = 80;
    // Rings 0 to 3 start a quarter turn apart, at 180, 270, 0 and 90 degrees.
    p->m_rotation = static_cast<float>(((j + 2) * 90) % 360);
    if (look.type == 342) {
        // On top of the pass alpha: rings 0 to 3 start at 180, 135, 90 and 45 in the first pass
        // and at 160, 115, 70 and 25 in the second.
        p->m_alpha += (3 - j) * 45;
        p->m_work[kBandHeight].f = static_cast<float>(20 - j);
    } else {
        // The pass alphas of 564 are overwritten here too.
        p->m_alpha = 0;
        // Staggers the rings by 5 ticks. Process skips ages up to 0, so ring 3 starts at -15 and
        // sits out 16 calls.
        p->m_age = -5 * j;
        p->m_work[kBandHeight].f = static_cast<float>((look.type == 367 ? 15 : 20) - j);
    }
    p->SetColor(look.color[0], look.color[1], look.color[2]);
    p->ResetCorners();
}

void CSaintCastingEffect::Process() {
    for (CParticle* p : m_rings) {
        p->m_pos = m_pos;
        if (p->m_age > 0) {
            StepSegment(p);
        }
        ++p->m_age;
    }
}

// One cycle: the ring starts small at 3.37 and gains alpha until its radius reaches about 4, then
// loses 3 a step while it still widens. At alpha 0 it jumps back to the small radius and a steep
// tilt. Rings that start at radius 4.1 with alpha 0 make that jump on their first step.
void CSaintCastingEffect::StepSegment(CParticle* p) {
    const bool whiteYellow = m_type == 367;
    int& tilt = p->m_work[kTilt].i;
    tilt -= 1;
    if (tilt < 10) {
        tilt = 10;
        p->m_alpha = 0;
    }
    p->m_size += 0.07f;
    if (p->m_size >= 4.0f) {
        p->m_alpha -= 3;
        if (p->m_alpha <= 0) {
            p->m_alpha = 0;
            // No new cycle begins in the last 30 ticks, so a ring that has faded by then stays
            // dark; with a lifetime of 60 the last restart is at age 29.
            if (p->m_age < m_duration - 30) {
                p->m_size = 3.37f;
                tilt = whiteYellow ? 64 : 74;
            }
        }
    } else {
        p->m_alpha += whiteYellow ? 5 : 10;
    }
    BuildSegment(p);
}

void CSaintCastingEffect::BuildSegment(CParticle* p) {
    const int i = p->m_data[2];
    const int j = p->m_data[3];
    // The rings' phases start at 0, 90, 180 and 270 degrees, and rings 2 and 3 pulse twice as fast
    // as the others.
    const int pulse = WrapDegrees(j < 2 ? 90 * j + p->m_age : (45 * j + p->m_age) * 2);
    // The factor SinDeg(9 * i) is 0 at segments 0 and 20 and 1 at segment 10, so the ends of the
    // ribbon keep equal heights while its middle swings by 30 percent: a height of 20 varies
    // between 14 and 26.
    const float h = p->m_work[kBandHeight].f * (1.0f + 0.3f * SinDeg(WrapDegrees(9 * i)) * SinDeg(pulse));
    const int a = RibbonAzimuth(p->m_work[kArc].i, 20.0f, i, p->m_rotation);
    const int k = WrapDegrees(p->m_work[kTilt].i);
    const float r = p->m_size;
    const SRibbonEdge edge = TiltedBandEdge(r, h, a, k);
    BuildRibbonSegment(p, i, edge, &m_edge);
}

void CSaintCastingEffect::Render() {
    for (CParticle* p : m_rings) {
        // Segment 0 is still stepped, as it supplies the starting edge, but it is not drawn, which
        // leaves up to 20 visible pieces per ring.
        if (p->m_data[2] < 1) {
            continue;
        }
        if (DarkensBehind(m_type)) {
            p->m_destBlend = 6;
        }
        DrawRibbonSegment(p, p->m_data[2], -1, 0);
    }
}

void CSaintCastingEffect::ReleaseParticles() {
    for (CParticle* p : m_rings) {
        FreeParticle(p);
    }
    m_rings.clear();
}
