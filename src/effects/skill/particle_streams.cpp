// Sprite particle streams: small animated sprites rising, drifting or bubbling around
// the owner, one wisp once or a stream on a fixed cadence.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

constexpr const char* kParticle1 = FX_SPRITE_DIR "particle1";
constexpr const char* kParticle3 = FX_SPRITE_DIR "particle3";

// The rising puff; `sizeDivisor` makes the small puffs of the second mist variant.
void LaunchPuff(CTesEffect& effect, const char* sprite, float sizeDivisor) {
    // Null means the launch failed; the puff is then dropped, and no random number is drawn for
    // it.
    CEffectPrim* p = fx::Launch(effect, 5);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    // The offset has to be taken between the two turns. Forward reads the matrix while it holds
    // the random yaw, which puts the puff 2 to 7 units off the owner on the level. Pitch then
    // replaces that matrix instead of adding to it, so the yaw survives in the offset alone.
    p->m_posOffset = fx::Forward(*p, static_cast<float>(Rand(6) + 2));
    fx::Pitch(*p, 90.0f);
    p->m_dist = static_cast<float>(Rand(30) + 30) / 100.0f;
    // Half the step, spread over the duration and negative: m_dist 0.4 gives 0.4 / 40 * -0.5 =
    // -0.005. It needs both m_duration and m_dist set above.
    p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
    // The draw is 40 to 89, so a divisor of 100 gives sizes from 0.40 to 0.89 and 170 gives about
    // 0.24 to 0.52.
    p->m_curSize = static_cast<float>(Rand(50) + 40) / sizeDivisor;
    p->m_angle3Speed = 3.0f;
    p->m_alpha = 0.0f;
    p->m_alphaSpeed = p->m_alphaMax / 10.0f;
    // The fade starts at 40 - 40 / 5 = 32. The call reads m_duration, so it must come after that
    // is set.
    fx::FadeFromPart(*p, 5);
    fx::SetSprite(*p, sprite);
    p->InitParts();
}

// A bubble circling up from 30 units above the owner (primitive 7), up to its look.
CEffectPrim* LaunchBubble(CTesEffect& effect, float scaleSpeed, float riseSpeed) {
    CEffectPrim* p = fx::Launch(effect, 7);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_duration = 300;
    // AimBubble reads this start scale as its forward distance, so it must be set before that
    // call.
    p->m_scale = 0.1f;
    p->m_scaleSpeed = scaleSpeed;
    p->m_riseSpeed = riseSpeed;
    return p;
}

// Call it after m_angle and m_scale are set, since both go into the offset. It overwrites the
// matrix with the yaw, so an earlier turn is lost.
void AimBubble(CEffectPrim& p) {
    p.m_curSize = 1.2f;
    fx::Yaw(p, p.m_angle);
    // A yaw turns about y and leaves the -30 height as it is; only the small forward part, 0.1
    // from LaunchBubble, swings with the angle.
    p.m_posOffset = fx::PointAhead(p, 0.0f, -30.0f, p.m_scale);
}

// The slots adapt the routines to the binding table's signature. The routines here return nothing,
// so each slot reports true whether or not something was launched.
bool SlotDetoxify(CTesEffect& e, const EffectCall&) {
    e.ProcessDetoxify();
    return true;
}
bool SlotPoisonMist(CTesEffect& e, const EffectCall& call) {
    e.ProcessPoisonMist(fx::CallInt(call));
    return true;
}
bool SlotBubbleSlow(CTesEffect& e, const EffectCall&) {
    e.ProcessBubbleSlow();
    return true;
}
bool SlotBubbleFast(CTesEffect& e, const EffectCall&) {
    e.ProcessBubbleFast();
    return true;
}
bool SlotWisp(CTesEffect& e, const EffectCall&) {
    e.ProcessWisp();
    return true;
}
bool SlotChimneySmoke(CTesEffect& e, const EffectCall&) {
    e.ProcessChimneySmoke();
    return true;
}

} // namespace

void CTesEffect::ProcessPoisonMist(int variant) {
    if (variant == 0) {
        if (m_stateCnt == 0) {
            fx::SoundWithoutCopy(*this, "effect\\assasin_coatpoison.wav");
            fx::SoundWithoutCopy(*this, "effect\\EF_PoisonAttack.wav");
        }
        if (m_stateCnt % 5 == 0) {
            LaunchPuff(*this, kParticle3, 100.0f);
        }
        return;
    }
    // Every variant other than 0 takes this path: smaller puffs, every ninth count instead of
    // every fifth, and no sound.
    if (m_stateCnt % 9 == 0) {
        LaunchPuff(*this, kParticle3, 170.0f);
    }
}

void CTesEffect::ProcessDetoxify() {
    // The setting is read again on each call, so a change takes effect in mid-stream. With reduced
    // effects one puff comes where three would.
    const int cadence = fx::ReducedEffects() != 0 ? 15 : 5;
    if (m_stateCnt % cadence != 0) {
        return;
    }
    // Count 0 passes the cadence test for both 15 and 5, so the sound can sit behind it and still
    // play once at the start.
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_Detoxication.wav");
    }
    LaunchPuff(*this, FX_SPRITE_DIR "particle2", 100.0f);
}

void CTesEffect::ProcessBubbleSlow() {
    if (m_stateCnt % 130 != 0) {
        return;
    }
    // Set at counts 0, 130 and so on, before the launch, so the effect gets its duration even when
    // no bubble could be made.
    m_duration = 200;
    CEffectPrim* p = LaunchBubble(*this, 0.2f, 0.1f);
    if (p == nullptr) {
        return;
    }
    p->m_riseAccel = 0.005f;
    p->m_angle = 2.0f;
    p->m_angleSpeed = 15.0f;
    p->m_angleAccel = -0.01f;
    AimBubble(*p);
    fx::SetSprite(*p, kParticle1);
    p->InitParts();
}

void CTesEffect::ProcessBubbleFast() {
    // This stands before the cadence test so that the effect keeps up with its owner on the counts
    // that launch nothing too.
    fx::FollowOwner(*this);
    if (m_stateCnt % 10 != 0) {
        return;
    }
    // The duration shrinks by 10 from one launch to the next: count 0 sets 500, count 10 sets 490,
    // and at count 250 the two numbers meet.
    m_duration = 500 - m_stateCnt;
    CEffectPrim* p = LaunchBubble(*this, 0.15f, 0.15f);
    if (p == nullptr) {
        return;
    }
    p->m_angle = 2.0f;
    p->m_angleSpeed = 8.0f;
    p->m_angleAccel = -0.01f;
    AimBubble(*p);
    p->m_scaleSpeedKeyed = 1;
    p->m_keyIndex = 0;
    // The three lists are parallel, one entry each per key. The key at 95 holds the launch's scale
    // speed of 0.15 with its sign turned; its limit is the primitive's own m_scaleAccel, which
    // nothing here changes.
    p->m_keyFrames.push_back(95.0f);
    p->m_keyValues.push_back(-0.15f);
    p->m_keyMaxValues.push_back(p->m_scaleAccel);
    fx::SetSprite(*p, kParticle1);
    p->InitParts();
}

void CTesEffect::ProcessWisp() {
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 5);
    if (p == nullptr) {
        return;
    }
    p->m_flags |= 4;
    p->m_flags |= 0x80;
    p->m_duration = 140;
    m_duration = 140;
    p->m_dist = static_cast<float>(Rand(35) + 15) / 100.0f;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_angle2 = static_cast<float>(Rand(360));
    fx::Yaw(*p, p->m_angle);
    // ThenPitch adds to the yaw just made; Pitch would replace it and lose the first angle.
    fx::ThenPitch(*p, p->m_angle2);
    // Taken after both turns, so the 2 to 14 units can point up or down as well; the extra -10 in
    // y then lifts the start point.
    const C3dVector ahead = fx::Forward(*p, static_cast<float>(Rand(13) + 2));
    p->m_posOffset = C3dVector{ahead.x, ahead.y - 10.0f, ahead.z};
    p->m_randPeriod = Rand(25) + 5;
    p->m_curSize = static_cast<float>(Rand(70) + 30) / 100.0f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 80.0f;
    p->m_alphaSpeed = p->m_alphaMax / 1.5f;
    p->m_alphaKeyed = 1;
    p->m_keyIndex = 0;
    // Each row is one key: frame, value, limit. Frame 40 thus carries 120 with limit 200, and
    // frame 100 carries 0 with limit 80, the alpha maximum set above.
    const float keys[2][3] = {{40.0f, 120.0f, 200.0f}, {100.0f, 0.0f, 80.0f}};
    for (const auto& key : keys) {
        p->m_keyFrames.push_back(key[0]);
        p->m_keyValues.push_back(key[1]);
        p->m_keyMaxValues.push_back(key[2]);
    }
    fx::SetSprite(*p, kParticle1);
    p->InitParts();
}

void CTesEffect::ProcessChimneySmoke() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    const int n = Rand(4) + 1;
    for (int i = 0; i < n; ++i) {
        CEffectPrim* p = fx::Launch(*this, 5);
        if (p == nullptr) {
            // A failed launch costs only its own puff; the loop goes on with the rest of the 1 to
            // 4.
            continue;
        }
        p->m_duration = m_duration;
        fx::Pitch(*p, static_cast<float>(Rand(30) + 75));
        // Pitch starts the matrix afresh at 75 to 104 degrees, close to upright, and the yaw is
        // added to it. Swapping the two calls would need the Then form on the other one.
        fx::ThenYaw(*p, static_cast<float>(Rand(360)));
        p->m_posOffset.y = -9.0f;
        p->m_angle3Speed = 0.75f;
        p->m_dist = static_cast<float>(Rand(3) + 3) / 10.0f;
        p->m_curSize = 1.5f;
        fx::FadeFromPart(*p, 3);
        fx::SetSprite(*p, FX_SPRITE_DIR "\xB1\xBC\xB6\xD2\xBF\xAC\xB1\xE2"); // "굴뚝연기"
        p->InitParts();
    }
}

namespace fx {

void AddParticleStreamSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessDetoxify", SlotDetoxify});
    bindings.push_back({"ProcessPoisonMist", SlotPoisonMist});
    bindings.push_back({"ProcessBubbleSlow", SlotBubbleSlow});
    bindings.push_back({"ProcessBubbleFast", SlotBubbleFast});
    bindings.push_back({"ProcessWisp", SlotWisp});
    bindings.push_back({"ProcessChimneySmoke", SlotChimneySmoke});
}

} // namespace fx
