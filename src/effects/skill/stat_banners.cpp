// Stat banners: a screen-space banner with the state's name over the owner and a stream
// of small sparks, for the agility effects and the endure effect.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

// Plays the sound and pictures of a state change at its owner, by two separate paths.
// ProcessStatBanner looks the effect id up in a table, launches one banner on tick 0 and a spark
// on each even tick. ProcessEndure uses no table: tick 0 launches one shrinking picture, and the
// early ticks each add a streak placed around it. Both read m_stateCnt as their clock, so the
// sound and the large picture depend on a pass with the count at 0.
struct StatBanner {
    int effectId;
    const char* wave;
    const char* texture;
    std::uint8_t kind;
    bool sinks; // the slow banner: higher, turned over, sparks falling
};

constexpr StatBanner kStatBanners[] = {
    {43, "effect\\EF_IncAgiDex.wav", "effect\\dex_agi_up.bmp", 0, false},
    {37, "effect\\EF_IncAgility.wav", "effect\\agi_up.bmp", 99, false},
    {38, "effect\\EF_DecAgility.wav", "effect\\slow.bmp", 0, true},
};

constexpr int kEndureSparkTicks = 50;
constexpr int kEndureHold = 35;

void LaunchBanner(CTesEffect& effect, const StatBanner& row) {
    CEffectPrim* p = fx::Launch(effect, 0);
    if (p == nullptr) {
        return;
    }
    if (row.sinks) {
        p->m_posOffset.y -= 80.0f;
    }
    p->m_duration = effect.m_duration;
    p->m_angle = row.sinks ? 180.0f : 0.0f;
    p->m_dist = row.sinks ? 1.0f : 1.5f;
    // The duration must be set before this and must not be 0. With 100 ticks a sinking banner gets
    // -0.01 a tick, which uses up its distance of 1 exactly; the other gets -0.018, or -1.8 in
    // all, and so passes 0 and ends near -0.3.
    p->m_distSpeed = row.sinks ? -(p->m_dist / static_cast<float>(p->m_duration))
                               : p->m_dist / static_cast<float>(p->m_duration) * -1.2f;
    p->m_width = 40.0f;
    p->m_height = row.sinks ? 10.0f : 20.0f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 200.0f;
    p->m_alphaSpeed = p->m_alphaMax / 15.0f;
    fx::FadeFrom(*p, 15);
    fx::SetTexture(*p, row.texture);
    p->m_scratch[0].kind = row.kind;
}

void LaunchBannerSpark(CTesEffect& effect, const StatBanner& row) {
    CEffectPrim* p = fx::Launch(effect, 16);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 50;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    // This assignment replaces the whole offset, so the lift for sinking sparks has to come after
    // it. The yaw is set first because it gives the direction of the step; a Rand(7) of 3 makes it
    // 5 units long.
    p->m_posOffset = fx::Forward(*p, static_cast<float>(Rand(7) + 2));
    if (row.sinks) {
        p->m_posOffset.y -= 20.0f;
        fx::Pitch(*p, -90.0f);
        p->m_distSpeed = 0.015f;
    } else {
        fx::Pitch(*p, 90.0f);
        p->m_dist = static_cast<float>(Rand(50) + 20) / 100.0f;
    }
    p->m_width = static_cast<float>(Rand(60) + 30) / 10.0f;
    p->m_height = 0.18f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 200.0f;
    p->m_alphaSpeed = p->m_alphaMax / 20.0f;
    fx::FadeFrom(*p, 20);
    fx::SetTexture(*p, "effect\\ac_center2.tga");
    p->m_scratch[0].kind = row.kind;
}

bool SlotStatBanner(CTesEffect& e, const EffectCall&) {
    e.ProcessStatBanner();
    return true;
}
bool SlotEndure(CTesEffect& e, const EffectCall&) {
    e.ProcessEndure();
    return true;
}

} // namespace

void CTesEffect::ProcessStatBanner() {
    fx::OwnerScreenPoint(*this);
    fx::FollowOwner(*this);
    const StatBanner* row = nullptr;
    // The loop doesn't stop at a match, so if two rows shared an id the later one would win.
    for (const StatBanner& entry : kStatBanners) {
        if (entry.effectId == m_effectId) {
            row = &entry;
        }
    }
    if (row == nullptr) {
        return;
    }
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, row->wave);
        LaunchBanner(*this, *row);
    }
    // Tick 0 is even, so the first spark starts together with the banner.
    if (m_stateCnt % 2 == 0) {
        LaunchBannerSpark(*this, *row);
    }
}

void CTesEffect::ProcessEndure() {
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_Endure.wav");
        if (CEffectPrim* p = fx::Launch(*this, 0)) {
            p->m_duration = m_duration;
            p->m_flags |= 2;
            p->m_posOffset.y = -20.0f;
            p->m_width = 150.0f;
            p->m_height = 150.0f;
            p->m_widthSpeed = -5.0f;
            p->m_heightSpeed = -5.0f;
            p->m_randPeriod = p->m_duration - kEndureHold;
            // A banner without a growing period keeps its size from its first step: no
            // division by a period of 0 or less.
            if (p->m_randPeriod > 0) {
                // The acceleration cancels the shrinking speed over the period. A duration of 85
                // gives a period of 50 and a step of 0.1, which brings -5 to 0 in 50 additions.
                p->m_widthAccel = -(p->m_widthSpeed / static_cast<float>(p->m_randPeriod));
                p->m_heightAccel = -(p->m_heightSpeed / static_cast<float>(p->m_randPeriod));
            }
            p->m_alpha = 0.0f;
            // m_alphaMax is not set here, so the fade-in step depends on the value the primitive
            // has after Launch.
            p->m_alphaSpeed = p->m_alphaMax / 20.0f;
            fx::FadeFromPart(*p, 3);
            fx::SetTexture(*p, "effect\\endure.tga");
            p->m_scratch[0].kind = 0;
        }
    }
    if (m_stateCnt >= kEndureSparkTicks) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 0);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    const int c = Rand(360);
    p->m_angle3 = static_cast<float>(c);
    // The same c turns the streak and places it below, which ties its rotation to its position on
    // the ring.
    p->m_angle = static_cast<float>(c);
    p->m_dist = -4.0f;
    // A distance of -4 over 40 ticks gives 0.1 a tick, so it reaches 0 as the streak ends.
    p->m_distSpeed = -(p->m_dist / static_cast<float>(p->m_duration));
    p->m_width = static_cast<float>(Rand(100) + 60) / 100.0f;
    p->m_height = static_cast<float>(Rand(20) + 30);
    p->m_alpha = 0.0f;
    p->m_alphaSpeed = p->m_alphaMax / 20.0f;
    fx::FadeFromPart(*p, 3);
    const float u = static_cast<float>(Rand(40) + 100);
    p->m_posOffset.x = SinDeg(c) * u;
    // The ring's centre is raised by 20 to match the offset of the large picture. With u at 120, c
    // = 0 gives (0, -140) and c = 90 gives (120, -20).
    p->m_posOffset.y = -(CosDeg(c) * u) - 20.0f;
    fx::SetTexture(*p, "effect\\alpha_down.tga");
    p->m_scratch[0].kind = 0;
}

namespace fx {

void AddStatBannerSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessStatBanner", SlotStatBanner});
    bindings.push_back({"ProcessEndure", SlotEndure});
}

} // namespace fx
