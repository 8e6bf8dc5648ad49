/*
 * Throws out a burst of sprite sparkles that fly on simple ballistics. InitSparkles derives each
 * sparkle's rates from m_duration, so that slowing, falling and shrinking fit the effect's life,
 * and Process applies them once a tick through StepSparkle. A sparkle's place is the effect
 * position plus its start point in m_spriteVec plus the path summed up in m_offsets. The y axis
 * points down: negative speeds rise.
 */
#include "effects/particles/steal_effect.h"

#include <algorithm>

#include "effects/particles/alpha_ramp.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "world/world.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr const char* kSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.spr";
constexpr const char* kAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.act";
// Sparkle work values (floats).
constexpr int kSlow = 3;
constexpr int kHeading = 4;
constexpr int kPitch = 5;
constexpr int kFall = 6;
constexpr int kGravity = 7;
constexpr int kShrink = 8;
constexpr int kFade = 9;

float Rand(int mod) { return static_cast<float>(fx::Rand() % mod); }

// The angle is cut to whole degrees before it is wrapped and converted.
float Rad(float degrees) { return DegToRad(WrapDegrees(static_cast<int>(degrees))); }

float GroundHeight(float x, float z) {
    const CWorld* world = fx::World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

} // namespace

CSteal::CSteal() : CEffect(18) { m_duration = 50; }

void CSteal::Init() { InitSparkles(); }

void CSteal::InitSparkles() {
    // The rates below divide by this, so m_duration must be set and not zero before Init; the
    // constructor sets 50.
    const float d = static_cast<float>(m_duration);
    for (int i = 0; i < 10; ++i) {
        const float speed = (Rand(50) + 50.0f) / 100.0f;
        const float fall = (Rand(90) + 60.0f) / -100.0f;
        const float size = (Rand(100) + 100.0f) / 100.0f;
        const float heading = Rand(360);
        const float pitch = Rand(100) - 50.0f;
        m_offsets[i] = C3dVector{0.0f, 0.0f, 0.0f};
        const float reach = Rand(4) + 4.0f;
        C3dMatrix turn;
        turn.MakeRotationY(Rad(heading));
        turn.RotateX(Rad(pitch));
        // The start point lies 4 to 7 units from the centre, in the direction of the heading and
        // pitch.
        const C3dVector start = turn.TransformPoint(C3dVector{0.0f, 0.0f, reach});
        CSpriteParticle* p = NewSpriteParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            // Stops the whole loop, but the sparkles made so far stay in the list and play on.
            return;
        }
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = i;
        p->m_data[3] = 0;
        p->m_size = size;
        // m_frameDelay doubles as the horizontal speed. It starts between 0.5 and 0.99, whose
        // whole part is 0, so the sprite steps its motion on every draw.
        p->m_frameDelay = speed;
        // Half the speed is lost over the life: 0.8 drops by 0.008 a tick and is 0.4 after 50
        // ticks.
        p->m_work[kSlow].f = speed / d * -0.5f;
        p->m_work[kHeading].f = heading;
        p->m_work[kPitch].f = pitch;
        p->m_work[kFall].f = fall;
        // The pull is opposite to the first rise: -1.0 gives 0.04 a tick, so the sparkle is at its
        // peak after 25 ticks and falls at 1.0 after 50.
        p->m_work[kGravity].f = fall / d * -2.0f;
        // The size reaches 0 just as the 50 ticks end.
        p->m_work[kShrink].f = -(size / d);
        p->m_work[kFade].f = static_cast<float>(m_duration - m_duration / 3);
        p->m_spriteVec[0] = start.x;
        p->m_spriteVec[1] = start.y - 10.0f;
        p->m_spriteVec[2] = start.z;
        p->SetSprite(kSprite);
        p->SetAction(kAction);
        p->m_alpha = 255;
        m_sparkles.push_back(p);
    }
}

void CSteal::StepSparkle(CSpriteParticle* p, int index) {
    C3dVector& o = m_offsets[index];
    // Clamped at 0, since a negative speed would send the sparkle backwards.
    const float s = std::max(p->m_frameDelay + p->m_work[kSlow].f, 0.0f);
    C3dMatrix turn;
    turn.MakeRotationY(Rad(p->m_work[kHeading].f));
    const C3dVector step = turn.TransformPoint(C3dVector{0.0f, 0.0f, s});
    o.x += step.x;
    o.z += step.z;
    float v = p->m_work[kFall].f + p->m_work[kGravity].f;
    o.y += v;
    const C3dVector at{m_pos.x + p->m_spriteVec[0] + o.x, m_pos.y + p->m_spriteVec[1] + o.y,
                       m_pos.z + p->m_spriteVec[2] + o.z};
    // Falling below the ground: bounce back with two thirds of the speed.
    if (v > 0.0f && at.y > GroundHeight(at.x, at.z)) {
        // A speed of 0.6 becomes -0.4. The test for v > 0 leaves a sparkle alone that is still
        // below the ground but already rising.
        v = v / -1.5f;
    }
    p->m_size += p->m_work[kShrink].f;
    p->m_frameDelay = s;
    p->m_work[kFall].f = v;
    p->m_pos = at;
    ++p->m_age;
}

void CSteal::Process() {
    for (CSpriteParticle* p : m_sparkles) {
        // The index comes from m_data[2], not from the place in the list, and picks the sparkle's
        // own entry in m_offsets.
        StepSparkle(p, p->m_data[2]);
    }
}

void CSteal::Render() {
    for (CSpriteParticle* p : m_sparkles) {
        p->Render();
    }
}

void CSteal::ReleaseParticles() {
    for (CSpriteParticle* p : m_sparkles) {
        FreeParticle(p);
    }
    m_sparkles.clear();
}
