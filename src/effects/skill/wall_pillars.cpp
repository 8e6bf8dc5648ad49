// Pillars of light stacked from wall, ripple and cloud primitives on the first ticks:
// the healing column and pillar with their rising sparkles, the storm and violet
// pillars and the portal swirls.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/sparkle_burst.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Band;
using fx::CrownRow;
using fx::SparkleBurst;

constexpr const char* kHealWave = "_heal_effect.wav";
constexpr const char* kPok1 = "effect\\pok1.tga";
constexpr const char* kPok3 = "effect\\pok3.tga";
constexpr const char* kAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kMagicViolet = "effect\\magic_violet.tga";
constexpr const char* kRingRed = "effect\\ring_red.tga";
constexpr const char* kRingBlue = "effect\\ring_blue.tga";
constexpr const char* kRingWhite = "effect\\ring_white.tga";

// The rising sparkles of the healing column and pillar: sparks from near the owner's
// feet, the rise set per routine.
constexpr SparkleBurst kHealSparkle = {
    59, {kPok1, kPok3}, 0, 0, {2.0, 0.1, 10}, 13, 0.0f, {0.0, 0.0, 0}, {0.4, 0.01, 40}, 1, 11,
};
constexpr int kSparkleTicks = 50;

// One wall layer of primitive 60 (arc 360, alpha 0): full height, start angle (-1: a
// random one), radius, tilt and the layer tick its fade-out starts from.
struct WallRow {
    float maxHeight;
    int spin;
    float radius;
    std::int16_t tilt;
    std::int16_t fadeFrame;
};
constexpr int kRandomAngle = -1;

// Sets the layers of `rows` (the others left out); a random angle is one draw, in layer
// order.
template <std::size_t N> void SetWalls(CEffectPrim& prim, const WallRow (&rows)[N], std::uint8_t pointMode = 0) {
    for (std::size_t k = 0; k < N; ++k) {
        PrimScratch& layer = prim.m_scratch[k];
        const WallRow& row = rows[k];
        int angle = row.spin;
        if (angle == kRandomAngle) {
            angle = fx::Rand(360);
        }
        fx::SetBand(layer, Band{360, row.maxHeight, static_cast<std::int16_t>(angle), 0, row.radius, row.tilt},
                    row.fadeFrame);
        for (std::uint8_t& flag : layer.flags) {
            flag = pointMode;
        }
    }
    fx::SwitchOffLayers(prim, static_cast<int>(N));
}

// The healing column: two upright walls and two leaning ones, by kind (0: fade from
// tick 60, short leaning walls; 1 and 2: from tick 40).
void HealColumnWalls(CEffectPrim& prim, int kind) {
    const std::int16_t fadeFrame = kind == 0 ? 60 : 40;
    const float low = kind == 0 ? 12.0f : 18.0f;
    const WallRow rows[4] = {
        {60.0f, 0, 4.6f, 90, fadeFrame},
        {60.0f, 180, 5.0f, 90, fadeFrame},
        {low, kRandomAngle, 5.0f, 50, fadeFrame},
        {low, kRandomAngle, 5.2f, 48, fadeFrame},
    };
    SetWalls(prim, rows);
}

// The second, taller column of kind 1.
constexpr WallRow kHealColumnInner[4] = {
    {90.0f, 0, 4.2f, 90, 40},
    {90.0f, 90, 4.3f, 90, 40},
    {10.0f, kRandomAngle, 5.3f, 46, 30},
    {10.0f, kRandomAngle, 5.4f, 44, 30},
};

// The storm and violet walls: three upright full-height walls, nested.
constexpr std::uint8_t kFullHeightTurning = 1;
constexpr std::uint8_t kFullHeightSlow = 3;

// The cloud crowns over the storm and the violet pillars.
constexpr CrownRow kStormCrown[4] = {{1.5f, 9.0f}, {3.5f, 7.5f}, {5.5f, 6.0f}, {7.5f, 4.5f}};
constexpr CrownRow kVioletCrown[4] = {{2.5f, 13.0f}, {5.0f, 11.0f}, {7.5f, 9.0f}, {10.0f, 8.0f}};

// The portal swirls' rings fade from tick 100; their mode 1 restarts them until the
// primitive ends.
constexpr int kSwirlFade = 100;
constexpr int kSwirlMode = 1;

bool SlotHealColumn(CTesEffect& e, const EffectCall& call) {
    e.EffectHealColumn(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotHealPillar(CTesEffect& e, const EffectCall& call) {
    e.EffectHealPillar(fx::TextArg(call, 0), fx::CharArg(call, 1));
    return true;
}
bool SlotStormPillar(CTesEffect& e, const EffectCall& call) {
    e.EffectStormPillar(fx::CharArg(call, 0));
    return true;
}
bool SlotVioletPillar(CTesEffect& e, const EffectCall& call) {
    e.EffectVioletPillar(fx::CharArg(call, 0));
    return true;
}
bool SlotPortalSwirl(CTesEffect& e, const EffectCall&) {
    e.EffectPortalSwirl();
    return true;
}
bool SlotRepeatingPortalSwirl(CTesEffect& e, const EffectCall&) {
    e.EffectRepeatingPortalSwirl();
    return true;
}

} // namespace

void CTesEffect::EffectHealColumn(const char* texture, int kind) {
    fx::FollowOwner(*this);
    const int t = m_stateCnt;
    if (t == 0) {
        if (CEffectPrim* prim = fx::LaunchSized(*this, 60, texture, kind == 2 ? 4.0f : 9.0f)) {
            HealColumnWalls(*prim, kind);
        }
        if (kind == 0 || kind == 1) {
            fx::SoundAtEffect(*this, kHealWave);
        }
    }
    if (t >= 1 && t <= kSparkleTicks && t % 6 == 0 && (kind == 0 || kind == 1)) {
        SparkleBurst burst = kHealSparkle;
        burst.rise.base = kind == 0 ? 0.4 : 0.6;
        fx::LaunchSparkleBurst(*this, burst, m_pos);
    }
    if (kind != 1) {
        return;
    }
    if (t == 1) {
        if (CEffectPrim* prim = fx::LaunchSized(*this, 60, kAlphaDown, 9.0f)) {
            SetWalls(*prim, kHealColumnInner);
        }
    }
    if (t <= kSparkleTicks && t % 9 == 2) {
        SparkleBurst burst = kHealSparkle;
        burst.size.base = 2.4;
        fx::LaunchSparkleBurst(*this, burst, m_pos);
    }
}

void CTesEffect::EffectHealPillar(const char* texture, int kind) {
    fx::FollowOwner(*this);
    const int t = m_stateCnt;
    if (t == 0) {
        fx::SoundAtEffect(*this, kHealWave);
        CEffectPrim* prim = fx::LaunchSized(*this, 60, texture, kind == 1 ? 5.0f : 9.0f);
        if (prim == nullptr) {
            return;
        }
        if (kind != 1) {
            const WallRow rows[2] = {{40.0f, kRandomAngle, 4.6f, 90, 60}, {40.0f, kRandomAngle, 4.8f, 90, 60}};
            SetWalls(*prim, rows);
            return;
        }
        // Both walls of one random height, the second a little wider.
        const WallRow rows[2] = {{40.0f, kRandomAngle, 4.5f, 90, 30}, {40.0f, kRandomAngle, 4.5f, 90, 30}};
        SetWalls(*prim, rows);
        const int extra = fx::Rand(20);
        const int wider = fx::Rand(100);
        for (int k = 0; k < 2; ++k) {
            prim->m_scratch[k].height = 40.0f + static_cast<float>(extra);
            prim->m_scratch[k].radius = static_cast<float>(4.5 + 0.005 * wider + 0.2 * k);
        }
        return;
    }
    const int last = kind == 0 ? kSparkleTicks : kind == 1 ? 25 : 0;
    if (t > last || t % 6 != 0) {
        return;
    }
    SparkleBurst burst = kHealSparkle;
    if (kind == 0) {
        burst.textures[1] = nullptr;
        burst.rise.base = 0.3;
        burst.flash = 0;
    }
    fx::LaunchSparkleBurst(*this, burst, m_pos);
}

void CTesEffect::EffectStormPillar(int kind) {
    const bool red = kind == 3;
    const float size = red ? 10.0f : 4.0f;
    switch (m_stateCnt) {
    case 0:
        // Made where the owner stood at the launch.
        if (CEffectPrim* prim = fx::LaunchSized(*this, 60, red ? kRingRed : kMagicViolet, size)) {
            const WallRow rows[3] = {
                {50.0f, kRandomAngle, 4.0f, 90, 1400},
                {50.0f, kRandomAngle, 3.0f, 90, 1400},
                {50.0f, kRandomAngle, 2.0f, 90, 1400},
            };
            SetWalls(*prim, rows, kFullHeightTurning);
        }
        break;
    case 1:
        fx::FollowOwner(*this);
        fx::LaunchRipples(*this, red ? kRingRed : kRingBlue, size, red ? 20 : 10, 3111, kind);
        break;
    case 2: fx::LaunchCloudCrown(*this, size, 0, kStormCrown); break;
    default: break;
    }
}

void CTesEffect::EffectVioletPillar(int kind) {
    if (m_stateCnt == 0) {
        // Kind 1 never fades its walls.
        const std::int16_t fadeFrame = kind == 1 ? -1 : 1400;
        if (CEffectPrim* prim = fx::LaunchSized(*this, 60, kMagicViolet, 4.0f)) {
            const WallRow rows[3] = {
                {80.0f, kRandomAngle, 7.0f, 90, fadeFrame},
                {80.0f, kRandomAngle, 5.5f, 90, fadeFrame},
                {80.0f, kRandomAngle, 4.0f, 90, fadeFrame},
            };
            SetWalls(*prim, rows, kFullHeightSlow);
        }
    } else if (m_stateCnt == 2) {
        fx::LaunchCloudCrown(*this, 4.0f, 3, kVioletCrown);
    }
}

void CTesEffect::EffectPortalSwirl() {
    if (m_stateCnt % 14 == 0) {
        fx::FollowOwner(*this);
        fx::SoundAtEffect(*this, "effect\\EF_ReadyPortal.wav");
    }
    if (m_stateCnt == 0) {
        fx::LaunchRipples(*this, kRingBlue, 5.0f, 10, kSwirlFade, kSwirlMode);
    }
}

void CTesEffect::EffectRepeatingPortalSwirl() {
    if (m_stateCnt % 100 == 0) {
        fx::LaunchRipples(*this, kRingWhite, 16.0f, 10, kSwirlFade, kSwirlMode);
    }
}

namespace fx {

void AddPillarSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 253", SlotHealColumn});
    bindings.push_back({"routine 312", SlotHealPillar});
    bindings.push_back({"routine 317", SlotStormPillar});
    bindings.push_back({"routine 561", SlotVioletPillar});
    bindings.push_back({"routine 316", SlotPortalSwirl});
    bindings.push_back({"routine 754a", SlotRepeatingPortalSwirl});
}

} // namespace fx
