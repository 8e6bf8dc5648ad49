// Healing, blessing and light pillars: soft columns or glows of light around the owner
// on the first tick, then a sparkle every few ticks for the effect's life.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

// Builds its pictures from primitives launched at moments picked by the effect's tick counter,
// m_stateCnt. Tick 0 sets up the long-lived columns, glows and sounds, and later ticks mostly add
// short-lived sparks. The two heal routines share the column and sparkle helpers and fix
// m_duration themselves, while the blessing and the light pillar use the m_duration they find.
// Launched pointers are not kept, so a primitive must be fully set up in the call that launches
// it.
constexpr const char* kAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kHealWave = "_heal_effect.wav";
constexpr int kHealDuration = 100;

// One column of the heal effects (primitive 13): width, height, top alpha and colour.
void LaunchHealColumn(CTesEffect& effect, int duration, float width, float height, float alphaMax, bool blue) {
    CEffectPrim* p = fx::Launch(effect, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = duration;
    // Without blue, the spin and the colour stay as the launch left them.
    if (blue) {
        p->m_angleSpeed = 5.0f;
    }
    p->m_maxSize2 = width;
    p->m_maxSize = width;
    p->m_height = height;
    if (blue) {
        p->m_red = 32;
        p->m_green = 176;
        p->m_blue = 232;
    }
    p->m_alpha = 0.0f;
    p->m_alphaMax = alphaMax;
    // The rate is tied to the top alpha, so columns of different strength need the same 30 steps:
    // 16 rises by about 0.53 a step and 64 by about 2.13.
    p->m_alphaSpeed = p->m_alphaMax / 30.0f;
    fx::FadeFrom(*p, 20);
    fx::SetTexture(*p, kAlphaDown);
}

// A sparkle rising around the owner (primitive 7), three units out.
void LaunchHealSparkle(CTesEffect& effect, int duration, const char* sprite) {
    CEffectPrim* p = fx::Launch(effect, 7);
    if (p == nullptr) {
        return;
    }
    p->m_scale = 3.0f;
    p->m_duration = duration;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_riseSpeed = -1.2f;
    // The sign is opposite to the rise, so the sparkle slows. Over a whole life the change adds up
    // to 0.8 against a start of -1.2, whether the duration is 30 or 50; a duration of 0 would
    // break the division.
    p->m_riseAccel = p->m_riseSpeed / static_cast<float>(p->m_duration) / -1.5f;
    fx::Yaw(*p, p->m_angle);
    p->m_posOffset = fx::Forward(*p, p->m_scale);
    p->m_curSize = 0.55f;
    fx::FadeFromPart(*p, 3);
    fx::SetSprite(*p, sprite);
    p->InitParts();
}

// The slots adapt the void routines to the binding's signature; they ignore the call's arguments
// and return true whatever the routine did.
bool SlotHealColumn(CTesEffect& e, const EffectCall&) {
    e.ProcessHealColumn();
    return true;
}
bool SlotHealTriple(CTesEffect& e, const EffectCall&) {
    e.ProcessHealTriple();
    return true;
}
bool SlotBlessing(CTesEffect& e, const EffectCall&) {
    e.ProcessBlessing();
    return true;
}
bool SlotLightPillar(CTesEffect& e, const EffectCall&) {
    e.ProcessLightPillar();
    return true;
}

} // namespace

// Nests three blue columns, from narrow, low and faint to wide, tall and strong. m_duration is
// overwritten first because the columns take their life from it.
void CTesEffect::ProcessHealTriple() {
    fx::FollowOwner(*this);
    if (m_stateCnt == 0) {
        m_duration = kHealDuration;
        LaunchHealColumn(*this, m_duration, 2.5f, 15.0f, 16.0f, true);
        LaunchHealColumn(*this, m_duration, 3.5f, 25.0f, 32.0f, true);
        LaunchHealColumn(*this, m_duration, 4.5f, 35.0f, 64.0f, true);
        fx::SoundWithoutCopy(*this, kHealWave);
    }
    if (m_stateCnt % 2 == 0) {
        LaunchHealSparkle(*this, 30, FX_SPRITE_DIR "particle2");
    }
}

void CTesEffect::ProcessHealColumn() {
    fx::FollowOwner(*this);
    if (m_stateCnt == 0) {
        m_duration = kHealDuration;
        LaunchHealColumn(*this, kHealDuration, 4.5f, 35.0f, 90.0f, false);
        fx::SoundWithoutCopy(*this, kHealWave);
    }
    // Reduced effects drop the sparkles but keep the column and the sound. Otherwise one comes at
    // ticks 0, 9, 18 and so on.
    if (fx::ReducedEffects() == 0 && m_stateCnt % 9 == 0) {
        LaunchHealSparkle(*this, 50, FX_SPRITE_DIR "particle1");
    }
}

// Three layers run on separate clocks, and all of them start on tick 0.
void CTesEffect::ProcessBlessing() {
    fx::FollowOwner(*this);
    const int t = m_stateCnt;
    if (t == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_Blessing.wav");
        if (CEffectPrim* p = fx::Launch(*this, 12)) {
            p->m_duration = m_duration;
            p->m_flags |= 1;
            p->m_renderFlag |= 0x200;
            p->m_scale = 10.0f;
            p->m_angle2 = 90.0f;
            p->m_red = 32;
            p->m_green = 176;
            p->m_blue = 232;
            p->m_alpha = 0.0f;
            p->m_alphaMax = 100.0f;
            p->m_alphaSpeed = p->m_alphaMax / 30.0f;
            fx::FadeFrom(*p, 30);
            p->InitParts();
            fx::SetTexture(*p, kAlphaDown);
        }
    }
    // Four sprites, at ticks 0, 3, 6 and 9, start ever fainter: alpha 200, 182, 164 and 146.
    if (t <= 9 && t % 3 == 0) {
        if (CEffectPrim* p = fx::Launch(*this, 5)) {
            p->m_duration = m_duration;
            p->m_frameDelay = 2;
            p->m_alpha = static_cast<float>(200 - 6 * t);
            p->m_posOffset = C3dVector{0.0f, -25.0f, 0.0f};
            fx::SetSprite(*p, FX_SPRITE_DIR "\xC3\xE0\xBA\xB9"); // "축복"
            p->InitParts();
        }
    }
    if (t % 4 == 0) {
        CEffectPrim* p = fx::Launch(*this, 5);
        if (p == nullptr) {
            return;
        }
        p->m_duration = 80;
        p->m_flags |= 0x80;
        fx::Yaw(*p, static_cast<float>(Rand(360)));
        const float f = static_cast<float>(Rand(7) + 2);
        // The place is worked out while the spark has only its random heading; the pitch that
        // follows leaves the stored offset alone.
        p->m_posOffset = fx::PointAhead(*p, 0.0f, -25.0f, f);
        fx::Pitch(*p, -90.0f);
        p->m_dist = static_cast<float>(Rand(20) + 20) / 100.0f;
        // Half of the speed is lost over the life: a draw of 10 gives 0.3, and 80 steps of
        // -0.001875 take away 0.15.
        p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
        p->m_alpha = 0.0f;
        p->m_curSize = 0.5f;
        fx::FadeFromPart(*p, 5);
        // m_alphaMax is not assigned in this block, so this rate rests on what the calls above
        // left there.
        p->m_alphaSpeed = p->m_alphaMax / 10.0f;
        fx::SetActionThenSprite(*p, FX_SPRITE_DIR "particle6");
        p->InitParts();
    }
}

void CTesEffect::ProcessLightPillar() {
    if (m_stateCnt == 0) {
        if (CEffectPrim* p = fx::Launch(*this, 12)) {
            p->m_duration = m_duration;
            p->m_size = 22.5f;
            p->m_curSize = 7.0f;
            p->m_angle2 = 90.0f;
            fx::Pitch(*p, 90.0f);
            p->m_alpha = 128.0f;
            fx::FadeFromPart(*p, 3);
            p->InitParts();
            fx::SetTexture(*p, "effect\\ring_yellow.tga");
        }
        if (CEffectPrim* p = fx::Launch(*this, 13)) {
            p->m_duration = m_duration;
            p->m_maxSize2 = 6.0f;
            p->m_maxSize = 6.0f;
            p->m_heightSpeed = 2.0f;
            // Needs a non-zero m_duration. With 100 the change is about -0.0133 a step, which
            // takes two thirds of the growth speed of 2 by the end.
            p->m_heightAccel = p->m_heightSpeed / static_cast<float>(p->m_duration) / -1.5f;
            p->m_maxHeight = 50.0f;
            p->m_alpha = 128.0f;
            fx::FadeFromPart(*p, 3);
            fx::SetTexture(*p, kAlphaDown);
        }
    }
    // Reduced effects thin the rays to a third instead of removing them; tick 0 launches one in
    // either mode.
    const int cadence = fx::ReducedEffects() != 0 ? 15 : 5;
    if (m_stateCnt % cadence != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 16);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 50;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    p->m_posOffset = fx::Forward(*p, static_cast<float>(Rand(5) + 2));
    fx::Pitch(*p, 90.0f);
    p->m_dist = 2.0f;
    p->m_width = 7.0f;
    p->m_height = 0.25f;
    fx::SetTexture(*p, kAlphaDown);
    p->m_scratch[0].kind = 0;
}

namespace fx {

// Appends without looking for duplicates, so a second call on the same list would bind the four
// names twice.
void AddHealingSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessHealColumn", SlotHealColumn});
    bindings.push_back({"ProcessHealTriple", SlotHealTriple});
    bindings.push_back({"ProcessBlessing", SlotBlessing});
    bindings.push_back({"ProcessLightPillar", SlotLightPillar});
}

} // namespace fx
