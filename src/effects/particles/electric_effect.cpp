/*
 * Builds lightning bolts during a few early ticks and then reshapes each one every tick as a
 * connected strip. Process creates the particles, ages them and steps them in stored order, and
 * that order matters: particle 0 of a bolt sets m_direction and resets m_edge, and the particles
 * after it continue from those shared values. Render draws what the last step left, and
 * ReleaseParticles hands the particles back.
 */
#include "effects/particles/electric_effect.h"

#include <cmath>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr const char* kWave = "effect\\T_\xC0\xFC\xB1\xE2.wav";
constexpr int kGroupAngle = 1; // int degrees
constexpr int kHeading = 2;    // int degrees, the direction the bolt's head picked
constexpr float kBoltWidth = 1.2f;
constexpr float kDegToRad = 3.141592f / 180.0f;

float Jitter(float shift) { return 0.1f * static_cast<float>(fx::Rand() % 7) - shift; }

} // namespace

CElectricEffect::CElectricEffect() : CEffect(-1) {}

void CElectricEffect::Init() { m_duration = 300; }

void CElectricEffect::BuildBolts(int angle) {
    for (int g = 0; g < kGroups; ++g) {
        const int groupAngle = angle + 45 * g;
        const float rotation = 0.01f * static_cast<float>(fx::Rand() % 11);
        for (int b = 0; b < kBoltsPerGroup; ++b) {
            for (int i = 0; i < kParticlesPerBolt; ++i) {
                CParticle* p = NewParticle(m_pos, kRenderFlags);
                if (p == nullptr) {
                    continue;
                }
                p->SetTexture("effect\\elec1.tga");
                p->m_speed = 0.1f;
                p->m_rotation = rotation;
                p->m_alpha = 0;
                p->m_size = 0.0f;
                p->m_work[kGroupAngle].i = groupAngle;
                p->m_work[kHeading].i = 0;
                p->m_data[0] = m_type;
                p->m_data[1] = i;
                p->m_data[2] = b;
                p->m_data[3] = g;
                // The ladder falls by 9 degrees per word and is capped at 180: words 3 and 4 hold
                // 180, word 5 holds 171 and word 23 holds 9.
                for (int k = kLadderFirst; k <= kLadderLast; ++k) {
                    const int step = 9 * (24 - k);
                    p->m_work[k].i = step < 180 ? step : 180;
                }
                p->ResetCorners();
                m_bolts.push_back(p);
            }
        }
    }
}

void CElectricEffect::Process() {
    // The two calls cover group angles 0 to 135 and 180 to 315. Bolts built here are stepped in
    // the same tick, so they first reach StepBolt with age 1.
    if (m_tick >= 20 && m_tick <= 23) {
        BuildBolts(0);
        BuildBolts(180);
    }
    if (m_tick == 25) {
        fx::PlayWaveAt(kWave, m_pos.x, m_pos.z, 0.0f);
    }
    ++m_tick;
    for (CParticle* p : m_bolts) {
        p->m_pos = m_pos;
        ++p->m_age;
        StepBolt(p);
    }
}

void CElectricEffect::StepBolt(CParticle* p) {
    p->m_size += 0.4f;
    // Size passes 15 at about the 38th step, after the brightening of ages 1 to 25 has brought
    // alpha to between 125 and 200.
    if (p->m_size > 15.0f) {
        p->m_alpha -= 2;
    }
    if (p->m_age <= 25) {
        p->m_alpha += 5 + fx::Rand() % 4;
    }
    if (p->m_alpha < 0) {
        p->m_alpha = 0;
    }
    const CView* camera = GetEffectCamera();
    const float longitude = camera != nullptr ? camera->longitude : 0.0f;
    p->m_transform.MakeRotationY(-longitude * kDegToRad);
    ShapeBolt(p);
}

bool CElectricEffect::DirectionAngle(float x, float y, int* angle) {
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f)) {
        return false;
    }
    const float share = x / length;
    int found = 180;
    for (int a = 0; a <= 180; ++a) {
        if (CosDeg(a) <= share) {
            found = a;
            break;
        }
    }
    *angle = y / length < 0.0f ? 360 - found : found;
    return true;
}

void CElectricEffect::ShapeBolt(CParticle* p) {
    const int segment = p->m_data[1];
    if (segment == 0) {
        // Two jittered points from the ladder, stepping along it with the age.
        const int k = kLadderFirst + (p->m_age % (kLadderLast - kLadderFirst));
        C3dVector points[2];
        for (int n = 0; n < 2; ++n) {
            // The modulo keeps k within 3 to 22, so k + 1 stays on the ladder. Age 25 reads words
            // 8 and 9, 144 and 135 degrees.
            const int ladder = WrapDegrees(p->m_work[k + n].i);
            points[n].x = CosDeg(ladder) + Jitter(2.3f);
            points[n].y = SinDeg(ladder) + Jitter(0.3f);
            points[n].z = Jitter(0.3f);
        }
        int angle = 0;
        // Two equal points have no direction, and the previous m_direction then stays in force.
        if (DirectionAngle(points[1].x - points[0].x, points[1].y - points[0].y, &angle)) {
            m_direction = WrapDegrees(angle + 90);
        }
        p->m_work[kHeading].i = m_direction;
        m_edge.base = C3dVector{0.0f, 0.0f, 0.0f};
        m_edge.top = C3dVector{0.0f, -kBoltWidth, 0.0f};
        return;
    }
    // One segment further along the group's heading, tilted by the direction.
    const int groupAngle = WrapDegrees(p->m_work[kGroupAngle].i);
    // With a direction of 45 and a size of 10, segment 1 has tilt 90, step 3 and along 1: it runs
    // 3 units along the group angle and 1.5 towards negative y.
    const int tilt = WrapDegrees(m_direction + 45 * segment);
    const float step = p->m_size * 0.3f;
    const float along = CosDeg(tilt) * 0.5f + 1.0f; // never backwards
    SRibbonEdge edge;
    edge.base.x = m_edge.base.x + CosDeg(groupAngle) * along * step;
    edge.base.y = m_edge.base.y - SinDeg(tilt) * step * 0.5f;
    edge.base.z = m_edge.base.z + SinDeg(groupAngle) * along * step;
    edge.top = C3dVector{edge.base.x, edge.base.y - kBoltWidth, edge.base.z};
    BuildRibbonSegment(p, segment, edge, &m_edge);
}

void CElectricEffect::Render() {
    for (CParticle* p : m_bolts) {
        const int j = p->m_data[1];
        if (j < 1 || j > 18) {
            continue;
        }
        const int alpha = p->m_alpha;
        // The cut is for this draw only and is undone below, because StepBolt goes on counting
        // from the stored alpha. Segment 3 is drawn 15 weaker than stored.
        p->m_alpha = alpha - 5 * j > 0 ? alpha - 5 * j : 0;
        p->SetColor(6 * j, 6 * j, 255);
        SParticleDrawParams params;
        params.noBillboard = 0;
        params.vTop = static_cast<float>(j - 1) / 21.0f;
        params.vBottom = static_cast<float>(j) / 21.0f;
        params.uLeft = 0.0f;
        params.uRight = 1.0f;
        params.primFlag = 0;
        params.useDepth = 1;
        p->Draw(params);
        p->m_alpha = alpha;
    }
}

void CElectricEffect::ReleaseParticles() {
    for (CParticle* p : m_bolts) {
        FreeParticle(p);
    }
    m_bolts.clear();
}
