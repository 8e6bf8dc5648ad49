// Orbiting lights and the sight burst: a short-lived light (primitive 5) launched at the
// next point of a circle round the owner every few ticks, with its shadow, and the ring
// of eight flames racing outwards that ends the sight light.
#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

constexpr const char* kSight = FX_SPRITE_DIR "Sight";
constexpr const char* kShadow = "Shadow";
constexpr float kOrbitRadius = 15.0f;
// The number that ProcessFlameRing sends to the owner to have the sight light removed.
constexpr int kSightEffect = 22;

// The light and its shadow of one orbit point.
struct OrbitSprite {
    int duration;
    float height;
    int frameDelay; // 0: the primitive's own
    float size;
    float sizeSpeed;
    float alpha;
    float alphaSpeed;
    int fadeFrom; // 0: no fade-out start
    bool drifts;  // rises slowly
};

// Launches one sprite at angle a in degrees on a circle of radius 15 and applies the look.
// InitParts comes last, once the sprite and all fields are set.
void LaunchOrbitSprite(CTesEffect& effect, int a, const char* sprite, const OrbitSprite& look) {
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return;
    }
    const float s = SinDeg(a);
    const float c = CosDeg(a);
    p->m_duration = look.duration;
    // Angle 0 lies at (0, height, -15) and angle -90 at (-15, height, 0). LaunchFlame uses the
    // same sine and negative cosine convention.
    p->m_posOffset = C3dVector{kOrbitRadius * s, look.height, -kOrbitRadius * c};
    if (look.drifts) {
        p->m_velocity = C3dVector{0.0f, 0.1f, 0.0f};
    }
    if (look.frameDelay != 0) {
        p->m_frameDelay = look.frameDelay;
    }
    p->m_curSize = look.size;
    p->m_curSizeSpeed = look.sizeSpeed;
    p->m_alpha = look.alpha;
    p->m_alphaSpeed = look.alphaSpeed;
    if (look.fadeFrom != 0) {
        fx::FadeFrom(*p, look.fadeFrom);
    }
    fx::SetSprite(*p, sprite);
    p->InitParts();
}

constexpr OrbitSprite kSightLight = {20, -20.0f, 3, 2.5f, -0.1f, 150.0f, -3.0f, 0, true};
constexpr OrbitSprite kSightShadow = {20, 0.0f, 2, 1.5f, -0.06f, 120.0f, -1.0f, 0, false};
constexpr OrbitSprite kOrbitLight = {25, -10.0f, 0, 3.0f, -0.1f, 250.0f, -3.0f, 6, false};
constexpr OrbitSprite kOrbitShadow = {25, 0.0f, 2, 1.5f, -0.06f, 150.0f, -2.5f, 6, false};

// One flame or shadow of the burst racing out from radius r in direction (s, -c).
void LaunchFlame(CTesEffect& effect, int t, float s, float c, bool shadow) {
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return;
    }
    // Integer division gives radii 5, 6, 7 and 8 for the batches at ticks 0, 5, 10 and 15.
    const float r = static_cast<float>(t / 5 + 5);
    const float tf = static_cast<float>(t);
    // The duration, the switch frame and the fade start all subtract t, so every batch switches at
    // effect tick 35, starts to fade at 65 and ends at 85, however late it was launched.
    p->m_duration = 85 - t;
    p->m_flags |= 0x400;
    // Flames start at heights -20, -19, -17 and -15 over the four batches, since t / 3 is an
    // integer division; shadows stay at 0.
    p->m_posOffset = C3dVector{r * s, shadow ? 0.0f : static_cast<float>(t / 3 - 20), -r * c};
    p->m_step = C3dVector{s, 0.0f, -c};
    // Only flames draw a random number here, as the conditional skips Rand for shadows.
    p->m_frameDelay = shadow ? 3 : Rand(2) + 3;
    // Later batches are smaller: flames measure 2.5, 2.0, 1.5 and 1.0, while shadows go from 1.0
    // down to 0.5.
    p->m_curSize = shadow ? 1.0f - tf / 30.0f : 2.5f - tf / 10.0f;
    p->m_alpha = static_cast<float>(150 - 2 * t);
    if (!shadow) {
        p->m_velocity = C3dVector{0.0f, 0.0f, 0.0f};
    }
    // The step set for the switch has the same direction as m_step at half its length.
    p->m_switchStep = C3dVector{0.5f * s, 0.0f, -0.5f * c};
    p->m_switchFrame = 35 - t;
    p->m_switchVelocity = C3dVector{-0.004f, 0.0f, 0.004f};
    p->m_fadeOutStart = 65 - t;
    fx::SetSprite(*p, shadow ? kShadow : kSight);
    p->InitParts();
}

bool SlotSight(CTesEffect& e, const EffectCall&) {
    e.ProcessSight();
    return true;
}
bool SlotOrbitLight(CTesEffect& e, const EffectCall&) {
    e.ProcessOrbitLight();
    return true;
}
bool SlotFlameRing(CTesEffect& e, const EffectCall&) {
    e.ProcessFlameRing();
    return true;
}

} // namespace

void CTesEffect::ProcessSight() {
    fx::FollowOwner(*this);
    fx::OwnerScreenPoint(*this);
    const int t = m_stateCnt;
    if (t % 2 != 0) {
        return;
    }
    // Each tick is worth -5 degrees, so a pair appears every 10 degrees and a full circle takes 72
    // ticks.
    const int a = static_cast<int>(static_cast<float>(t) * -5.0f);
    LaunchOrbitSprite(*this, a, kSight, kSightLight);
    LaunchOrbitSprite(*this, a, kShadow, kSightShadow);
}

void CTesEffect::ProcessOrbitLight() {
    fx::FollowOwner(*this);
    const int t = m_stateCnt;
    if (t % 3 != 0) {
        return;
    }
    // Slower than the sight light: about -3.85 degrees a tick. Tick 3 gives -11.54, which the cast
    // cuts toward zero to -11.
    const auto angle = static_cast<float>(static_cast<double>(t) / 1.3 * -5.0);
    const int a = static_cast<int>(angle);
    LaunchOrbitSprite(*this, a, FX_SPRITE_DIR "particle2", kOrbitLight);
    LaunchOrbitSprite(*this, a, kShadow, kOrbitShadow);
}

void CTesEffect::ProcessFlameRing() {
    fx::OwnerScreenPoint(*this);
    const int t = m_stateCnt;
    if (t == 0) {
        // The sight light has to go when the flames start, so the owner is told once, on tick 0.
        // An effect without an owner skips the message and still burns.
        if (m_owner != nullptr) {
            m_owner->SendMsg(this, AM_REMOVE_EFFECT, kSightEffect, 0, 0, 0);
        }
        fx::SoundWithoutCopy(*this, "effect\\wizard_flamering.wav");
    }
    // Lets through ticks 0, 5, 10 and 15, each of which launches eight flames and then eight
    // shadows, 45 degrees apart.
    if (t > 15 || t % 5 != 0) {
        return;
    }
    for (bool shadow : {false, true}) {
        for (int g = 0; g < 8; ++g) {
            const int a = g * -45;
            LaunchFlame(*this, t, SinDeg(a), CosDeg(a), shadow);
        }
    }
    // The yellow ring accompanies the third batch only.
    if (t != 10) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 12);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 30;
    p->m_angle2 = 90.0f;
    p->m_scaleSpeed = 2.5f;
    // The acceleration is 2.5 / 30 / -1.5, about -0.056. It opposes the speed, and the speed must
    // be assigned first because it is read back here.
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration) / -1.5f;
    p->m_maxSize = -10.0f;
    p->m_alpha = 150.0f;
    fx::FadeFrom(*p, 10);
    p->InitParts();
    fx::SetTexture(*p, "effect\\ring_yellow.tga");
}

namespace fx {

void AddOrbitLightSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessSight", SlotSight});
    bindings.push_back({"ProcessOrbitLight", SlotOrbitLight});
    bindings.push_back({"ProcessFlameRing", SlotFlameRing});
}

} // namespace fx
