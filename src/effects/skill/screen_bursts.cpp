// Bursts in screen space over the owner: every tick the owner's screen point, where the
// spinning rays (primitive 3) and glows (primitive 4) draw; a flash or ring quad
// (primitive 15), a sprite ring (primitive 7) or circling sprites (primitive 5) join them.
#include "actors/able_to_make_effect.h"
#include "actors/game_object.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

constexpr const char* kRayTexture = "EFFECT\\alpha_center.tga";
constexpr int kRays = 20;

float Frac(int value, float divisor) { return static_cast<float>(value) / divisor; }

// A ray up to its size; null when the launch fails.
CEffectPrim* RayBase(CTesEffect& effect, int duration) {
    CEffectPrim* p = fx::Launch(effect, 3);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_duration = duration;
    p->m_posOffset.y = -40.0f;
    p->m_angle = static_cast<float>(Rand(360));
    // Between 1.0 and 6.9 in steps of 0.1.
    p->m_angleSpeed = Frac(Rand(60) + 10, 10.0f);
    // Summed over the duration this takes two thirds off the start speed: 3.0 over 70 ticks gives
    // about -0.0286 a tick, -2.0 in total. The duration must be set first and must not be 0.
    p->m_angleAccel = p->m_angleSpeed / static_cast<float>(p->m_duration) / -1.5f;
    p->m_size = Frac(Rand(25) + 5, 10.0f);
    return p;
}

void RayFade(CEffectPrim& p, float alphaMax) {
    p.m_alpha = 0.0f;
    p.m_alphaMax = alphaMax;
    // A tenth of the maximum per tick: 200 gives 20, so the ray needs ten ticks to reach full
    // alpha.
    p.m_alphaSpeed = p.m_alphaMax / 10.0f;
    fx::FadeFromPart(p, 3);
    fx::SetTexture(p, kRayTexture);
}

// Twenty rays of height 20 + rand 40 climbing by (rand 30 + speedBase) / 10.
void RayFan(CTesEffect& effect, int duration, int speedBase) {
    for (int i = 0; i < kRays; ++i) {
        CEffectPrim* p = RayBase(effect, duration);
        if (p == nullptr) {
            // A failed launch costs one ray only; the others are still tried.
            continue;
        }
        p->m_height = static_cast<float>(20 + Rand(40));
        // A speedBase of 50 gives 5.0 to 7.9, one of 20 gives 2.0 to 4.9.
        p->m_heightSpeed = Frac(Rand(30) + speedBase, 10.0f);
        RayFade(*p, 200.0f);
    }
}

// Turns a routine without arguments into a plain function with the signature the bindings take.
// The call's own arguments are ignored and the result is true whatever the routine did.
template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

} // namespace

void CTesEffect::ProcessFlashBurst() {
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\hunter_flasher.wav");
    }
    // Stands before the frame test so that the point is refreshed on later ticks too, when nothing
    // new is launched.
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (CEffectPrim* p = fx::Launch(*this, 15)) {
        p->m_duration = 70;
        // Replaces the flags the launch left, whereas m_renderFlag below only gains a bit.
        p->m_flags = 0x41;
        p->m_renderFlag |= 2;
        p->m_posOffset.y = -10.0f;
        p->m_width = 20.0f;
        p->m_height = 20.0f;
        p->m_alpha = 0.0f;
        p->m_alphaMax = 200.0f;
        p->m_alphaSpeed = p->m_alphaMax / 6.0f;
        p->m_alphaKeyed = 1;
        // The three lists grow together, so entry k of each belongs to the same key: 40 with 120
        // and 200, then 100 with 0 and 80. Adding a key means pushing to all three.
        p->m_keyFrames.push_back(40.0f);
        p->m_keyValues.push_back(120.0f);
        p->m_keyMaxValues.push_back(200.0f);
        p->m_keyFrames.push_back(100.0f);
        p->m_keyValues.push_back(0.0f);
        p->m_keyMaxValues.push_back(80.0f);
        fx::FadeFrom(*p, 10);
        fx::SetTexture(*p, "effect\\thunder_center.bmp");
    }
    RayFan(*this, 70, 50);
}

void CTesEffect::ProcessRushAura() {
    if (m_stateCnt == 0) {
        // The effect's own duration is set apart from that of its pieces, which get 80 ticks
        // (rays) and 100 (sprites) below.
        m_duration = 300;
        fx::SoundWithoutCopy(*this, "effect\\black_battlefury_a.wav");
    } else if (m_stateCnt == 30) {
        fx::SoundWithoutCopy(*this, "effect\\black_battlefury_b.wav");
    }
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    for (int i = 0; i < kRays; ++i) {
        CEffectPrim* p = RayBase(*this, 80);
        if (p == nullptr) {
            continue;
        }
        p->m_height = 0.0f;
        p->m_heightSpeed = Frac(Rand(20) + 50, 13.0f);
        // Half of the ray's 80 ticks.
        p->m_switchFrame = 40;
        p->m_switchA = Frac(Rand(10) + 15, 10.0f);
        p->m_switchB = 0.0f;
        p->m_switchE = 0.0f;
        fx::SetTexture(*p, kRayTexture);
    }
    // Four sprites a quarter turn apart, at 0, 90, 180 and 270 degrees.
    for (int angle = 0; angle < 360; angle += 90) {
        CEffectPrim* p = fx::Launch(*this, 7);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = 100;
        p->m_scale = 7.0f;
        p->m_riseSpeed = -0.1f;
        p->m_riseAccel = -0.002f;
        p->m_angle = static_cast<float>(angle);
        p->m_angleAccel = 0.2f;
        // Only tick 0 gets this far, so the first term is 0 and the speed comes to 0.3.
        p->m_angleSpeed = static_cast<float>(m_stateCnt) * p->m_angleAccel + 0.3f;
        p->m_curSize = 1.2f;
        fx::Yaw(*p, p->m_angle);
        fx::FadeFromPart(*p, 10);
        fx::SetSprite(*p, FX_SPRITE_DIR "particle1");
        p->InitParts();
    }
}

// Effect 128 differs from the others in three ways: it plays an extra wave before the common one,
// stretches the effect to 9999 ticks and gives its glow a fixed life of 40.
void CTesEffect::ProcessScreenGlow() {
    const bool overforce = m_effectId == 128;
    if (overforce && m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\black_overforce.wav");
    }
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (overforce) {
        m_duration = 9999;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_StoneCurse.wav");
    CEffectPrim* p = fx::Launch(*this, 4);
    if (p == nullptr) {
        return;
    }
    // For effect 128, m_duration is already 9999 here, so the glow needs its own figure. Other
    // effects pass their duration on.
    p->m_duration = overforce ? 40 : m_duration;
    p->m_posOffset.y = -20.0f;
    p->m_size = 10.0f;
    p->m_maxSize = 10.0f;
    p->m_scaleSpeed = 7.0f;
    // With 40 ticks this is 7 / 80 * -2 = -0.175, which adds up to -7 and just cancels the speed
    // at the end. A longer life goes past that point: 120 ticks add up to -10.5. The added 40 also
    // keeps the divisor above 0 when the duration is 0.
    p->m_scaleAccel = p->m_scaleSpeed / static_cast<float>(p->m_duration + 40) * -2.0f;
    p->m_fadeOutStart = 0;
    fx::SetTexture(*p, "effect\\alpha_center.tga");
}

void CTesEffect::ProcessScreenSpray() {
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt == 0) {
        RayFan(*this, 40, 20);
    }
    // Sent once, five ticks before the 40-tick rays run out. An effect without an owner still
    // shows its rays but sends nothing.
    if (m_stateCnt == 35 && m_owner != nullptr) {
        m_owner->SendMsg(this, AM_SMOKE_EFFECT, 0, 0, 0, 0);
    }
}

// Runs in three stages on one counter: the glow and five rays at tick 0, the wave at 37 and the
// ring at 50. The effect has to live past tick 50 for the ring to appear.
void CTesEffect::ProcessImpactFlash() {
    if (m_stateCnt == 37) {
        fx::SoundWithoutCopy(*this, "effect\\EF_Bash.wav");
    }
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt == 0) {
        if (CEffectPrim* glow = fx::Launch(*this, 4)) {
            glow->m_scale = 370.0f;
            // Takes 18.5 off per tick, so 370 reaches 0 just as the 20 ticks end.
            glow->m_scaleSpeed = -(glow->m_scale / 20.0f);
            glow->m_duration = 20;
            glow->m_flags |= 1;
            glow->m_posOffset.y = -40.0f;
            glow->m_alpha = 0.0f;
            glow->m_alphaMax = 130.0f;
            glow->m_alphaSpeed = glow->m_alphaMax / 6.0f;
            fx::FadeFrom(*glow, 10);
            fx::SetTexture(*glow, "effect\\alpha_down.tga");
        }
        for (int i = 0; i < 5; ++i) {
            CEffectPrim* p = RayBase(*this, 20);
            if (p == nullptr) {
                continue;
            }
            p->m_randPeriod = -1;
            if (m_owner != nullptr) {
                // Takes the owner's place on the ground as it is at launch: the world z goes into
                // m_step.y, and the height is not used.
                p->m_step.x = m_owner->m_pos.x;
                p->m_step.y = m_owner->m_pos.z;
            }
            p->m_height = static_cast<float>(350 + Rand(30));
            // The negative divisor makes the ray shrink, by 15.0 to 17.9 a tick. One of height 360
            // at -16.0 is down to 40 after its 20 ticks.
            p->m_heightSpeed = Frac(Rand(30) + 150, -10.0f);
            RayFade(*p, 150.0f);
        }
    }
    // Runs on every tick, so the ring at tick 50 is launched from the effect's freshly updated
    // position.
    fx::FollowOwner(*this);
    if (m_stateCnt != 50) {
        return;
    }
    CEffectPrim* ring = fx::Launch(*this, 15);
    if (ring == nullptr) {
        return;
    }
    ring->m_duration = 30;
    ring->m_angle3 = 90.0f;
    ring->m_widthSpeed = 1.5f;
    ring->m_heightSpeed = 1.5f;
    ring->m_posOffset.y = -7.0f;
    ring->m_widthAccel = ring->m_widthSpeed / 10.0f;
    ring->m_heightAccel = ring->m_heightSpeed / 10.0f;
    ring->m_alpha = 150.0f;
    fx::FadeFrom(*ring, 10);
    // Half of the ring's 30 ticks. Over the remaining 15, -1/30 a tick adds up to -0.5, which
    // cancels the 0.5 set beside it.
    ring->m_switchFrame = 15;
    ring->m_switchD = 0.5f;
    ring->m_switchC = -1.0f / 30.0f;
    ring->m_switchE = 0.5f;
    ring->m_switchF = -1.0f / 30.0f;
    ring->InitParts();
    fx::SetTexture(*ring, "effect\\ring_liner.tga");
}

void CTesEffect::ProcessSightCircle() {
    fx::FollowOwner(*this);
    fx::OwnerScreenPoint(*this);
    // Launches on even ticks only, starting with tick 0.
    if (m_stateCnt % 2 != 0) {
        return;
    }
    // Each launch lies 10 degrees on from the last, so 36 launches over 72 ticks close the circle.
    // Tick 0 gives the offset (0, -20, -15), tick 18 gives -90 degrees and (-15, -20, 0).
    const int a = -5 * m_stateCnt;
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 20;
    p->m_posOffset = C3dVector{SinDeg(a) * 15.0f, -20.0f, CosDeg(a) * -15.0f};
    p->m_velocity.y = 0.1f;
    p->m_frameDelay = 3;
    p->m_curSize = 2.5f;
    // Over 20 ticks the size drops from 2.5 to 0.5, while the alpha of 50, losing 3 a tick, runs
    // out after about 17.
    p->m_curSizeSpeed = -0.1f;
    p->m_alpha = 50.0f;
    p->m_alphaSpeed = -3.0f;
    fx::SetSprite(*p, FX_SPRITE_DIR "Sight");
    p->InitParts();
}

namespace fx {

void AddScreenBurstSlots(std::vector<EffectSlotBinding>& bindings) {
    // The compiler checks the routine but not the string beside it, so a mismatched pair would
    // still build.
    bindings.push_back({"ProcessFlashBurst", SlotOf<&CTesEffect::ProcessFlashBurst>});
    bindings.push_back({"ProcessRushAura", SlotOf<&CTesEffect::ProcessRushAura>});
    bindings.push_back({"ProcessScreenGlow", SlotOf<&CTesEffect::ProcessScreenGlow>});
    bindings.push_back({"ProcessScreenSpray", SlotOf<&CTesEffect::ProcessScreenSpray>});
    bindings.push_back({"ProcessImpactFlash", SlotOf<&CTesEffect::ProcessImpactFlash>});
    bindings.push_back({"ProcessSightCircle", SlotOf<&CTesEffect::ProcessSightCircle>});
}

} // namespace fx
