/*
 * Builds the ring wall once and from then on animates it through the particles' transforms. Init
 * creates the segments in order, and BuildSegment passes the latest edge on through m_prevBottom
 * and m_prevTop, so creation order decides which edges are joined. Process moves the segments to
 * the effect's position and lets StepSegment derive height and turn from the age; Render then
 * draws them.
 */
#include "effects/particles/verse_song_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
// Work values of a segment.
constexpr int kTilt = 1;   // int, degrees; 90 stands the wall upright
constexpr int kArc = 2;    // int, degrees the ring covers
constexpr int kFactor = 3; // float, the current height factor

void SetCorner(CScreenVertex& corner, const C3dVector& at) {
    corner.x = at.x;
    corner.y = at.y;
    corner.z = at.z;
}

} // namespace

CVerseSongEffect::CVerseSongEffect() : CEffect(1059) { m_duration = 350; }

void CVerseSongEffect::Init() {
    for (int i = 0; i < kSegments; ++i) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = i;
        p->m_data[3] = 0;
        p->SetTexture("effect\\ring_blue.tga");
        p->m_alpha = 50;
        p->SetColor(50, 200, 50);
        p->m_work[kTilt].i = 90;
        p->m_work[kArc].i = 360;
        // Here m_speed holds the wall's height and m_size its radius.
        p->m_speed = 120.0f;
        p->m_rotation = 0.0f;
        p->m_size = 2.5f;
        p->m_work[kFactor].f = 0.0f;
        p->m_age = 0;
        BuildSegment(p);
        m_segments.push_back(p);
    }
}

void CVerseSongEffect::ScheduleSounds() {
    if (m_type == 715) {
        AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wm_verse_song.wav", 0, 0.0f);
    }
}

void CVerseSongEffect::BuildSegment(CParticle* p) {
    const int i = p->m_data[2];
    const float r = p->m_size;
    const float h = p->m_speed;
    const int tilt = p->m_work[kTilt].i;
    int k = 0;
    // With an arc of 360 the step is 18 degrees, so segment 5 stands at 90. Segment 20 takes the
    // starting angle itself, which closes the ring exactly on segment 0's edge.
    if (i == 20) {
        k = static_cast<int>(p->m_rotation);
    } else {
        const int step = static_cast<int>(static_cast<float>(p->m_work[kArc].i) / 20.0f);
        k = static_cast<int>(static_cast<float>(i * step) + p->m_rotation) % 360;
    }
    const C3dVector bottom{r * CosDeg(k), 0.0f, r * SinDeg(k)};
    // Up is negative y. At a tilt of 90 the top lies straight above the bottom, at y = -120.
    const C3dVector top{bottom.x + h * CosDeg(tilt) * CosDeg(k), -h * SinDeg(tilt),
                        bottom.z + h * CosDeg(tilt) * SinDeg(k)};
    if (i >= 1 && i <= 20) {
        SetCorner(p->m_corners[0], m_prevTop);
        SetCorner(p->m_corners[1], top);
        SetCorner(p->m_corners[2], m_prevBottom);
        SetCorner(p->m_corners[3], bottom);
    }
    m_prevBottom = bottom;
    m_prevTop = top;
}

void CVerseSongEffect::Process() {
    for (CParticle* p : m_segments) {
        p->m_pos = m_pos;
        StepSegment(p);
        ++p->m_age;
    }
}

void CVerseSongEffect::StepSegment(CParticle* p) {
    if (p == nullptr) {
        return;
    }
    const int a = p->m_age;
    float f = 1.0f;
    // The decline eats into m_speed itself, by 0.5 plus one percent a tick: 120, 118.3, 116.6 and
    // so on, reaching 0 after about 120 ticks.
    if (a > 140) {
        const float h = std::max(0.0f, p->m_speed - 0.5f - 0.01f * p->m_speed);
        p->m_speed = h;
        f = h;
    } else if (a >= 20) {
        // The sine is 0 at age 20 and gives the full 120 at age 110.
        f = std::max(0.0f, SinDeg(a - 20) * p->m_speed);
    }
    p->m_work[kFactor].f = f;
    C3dMatrix scale;
    // An f of 120 scales by 1.32, so the wall peaks near 158 units; the f of 1 before age 20
    // leaves about 1.3.
    scale.MakeScale(1.0f, f / 100.0f * 1.1f, 1.0f);
    const int turn = static_cast<int>(p->m_rotation - static_cast<float>(a));
    p->m_transform.MakeRotationY(DegreesToRadians(static_cast<float>(turn)));
    p->m_transform.Multiply(p->m_transform, scale);
}

void CVerseSongEffect::Render() {
    for (CParticle* p : m_segments) {
        const float i = static_cast<float>(p->m_data[2]);
        p->RenderQuad(0, 0.0f, 1.0f, (i - 1.0f) / 21.0f, i / 21.0f, 0, 1);
    }
}

void CVerseSongEffect::ReleaseParticles() {
    for (CParticle* p : m_segments) {
        FreeParticle(p);
    }
    m_segments.clear();
}
