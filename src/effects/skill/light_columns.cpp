// Light on the owner: a column of light that widens and fades (primitive 15, coloured by
// its kind), thin rings climbing up the owner (primitive 13), and the tint auras that lay
// a colour over the owner while sparks rise around it (primitive 16).
#include <cstdlib>
#include <iterator>

#include "actors/able_to_make_effect.h"
#include "actors/game_object.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

// Adapters fit the dispatch's calls to the CTesEffect methods below, most of which pace themselves
// by m_stateCnt. The ring with an animation and the tint aura find their table row by m_effectId,
// while the column takes its kind as an argument. Where a method returns a bool, its adapter
// passes it back unchanged. The column is launched at count 0 and then runs on the values given to
// its primitive, whereas LaunchRisingRing tests no count and launches at each call. The tint aura
// has to be called throughout, since it compares exact counts and takes its tint back at the end.
constexpr const char* kConcentration = "effect\\ac_concentration.wav";

struct ColumnKind {
    const char* sound; // null: none
    bool shortTiming;  // key frame 10, fade from 30
    int colour[3];     // a negative red keeps white
};

// The kind is the position in this table, 0 to 8, so a row put in between would renumber those
// after it.
constexpr ColumnKind kColumnKinds[] = {
    {"effect\\hunter_detecting.wav", false, {-1, 0, 0}},
    {nullptr, false, {-1, 0, 0}},
    {"effect\\priest_crossbless.wav", false, {-1, 0, 0}},
    {nullptr, true, {-1, 0, 0}},
    {"effect\\cru_grand cross.wav", false, {255, 140, 140}},
    {"effect\\ANALYZE.wav", false, {210, 250, 210}},
    {nullptr, true, {10, 10, 10}},
    {nullptr, false, {250, 210, 140}},
    {nullptr, false, {140, 255, 140}},
};
constexpr ColumnKind kPlainColumn = {nullptr, false, {-1, 0, 0}};

// The rising ring's tick, climb speed and life by effect id.
struct RisingRingStr {
    int id;
    int tick;
    float climbSpeed;
    int duration;
};

// Effect 219 launches its ring at count 30 and effect 218 at count 0; the last number becomes the
// primitive's m_duration.
constexpr RisingRingStr kRisingRingStrs[] = {{219, 30, 1.9f, 30}, {218, 0, 2.0f, 50}};

struct TintAura {
    int id;
    int tint[3];
    int sparks[3];
    bool withSound;
};

constexpr TintAura kTintAuras[] = {
    {756, {250, 250, 200}, {240, 240, 120}, false},
    {220, {250, 120, 120}, {240, 0, 0}, true},
};

constexpr int kAuraQuakeTick = 18;
// Both spark bounds are exclusive and only multiples of 4 pass, so sparks start at count 16 and
// end at 108, 24 launches in all.
constexpr int kAuraFirstSparkAfter = 13;
constexpr int kAuraLastSparkBefore = 109;
constexpr int kAuraEnd = 151;

// Without an owner the message is dropped, so callers need no check of their own.
void SendOwner(CTesEffect& effect, std::int64_t message, std::int64_t r, std::int64_t g, std::int64_t b) {
    if (effect.m_owner != nullptr) {
        effect.m_owner->SendMsg(&effect, message, r, g, b, 0);
    }
}

void AuraSpark(CTesEffect& effect, const int colour[3]) {
    CEffectPrim* p = fx::Launch(effect, 16);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 40;
    fx::Yaw(*p, static_cast<float>(Rand(360)));
    // The offset of 2 to 8 units is taken after the yaw and before the pitch, so it is worked out
    // while only the random heading has been applied.
    p->m_posOffset = fx::Forward(*p, static_cast<float>(2 + Rand(7)));
    fx::Pitch(*p, 90.0f);
    p->m_dist = static_cast<float>(Rand(50) + 20) / 60.0f;
    p->m_width = static_cast<float>(Rand(60) + 30) / 10.0f;
    p->m_height = 0.2f;
    p->m_red = colour[0];
    p->m_green = colour[1];
    p->m_blue = colour[2];
    p->m_alpha = 0.0f;
    p->m_alphaMax = 180.0f;
    // 180 / 20 makes a step of 9, so 20 steps bring the alpha from 0 to its maximum.
    p->m_alphaSpeed = p->m_alphaMax / 20.0f;
    fx::FadeFrom(*p, 20);
    fx::SetTexture(*p, "effect\\ac_center2.tga");
    p->m_scratch[0].kind = 0;
}

// The fallback stands in only for an absent argument; text that is present but is no number gives
// 0 through atof.
float ArgFloat(const EffectCall& call, std::size_t index, float fallback) {
    return index < call.args.size() ? static_cast<float>(std::atof(call.args[index].c_str())) : fallback;
}

bool SlotLaunchRisingRing(CTesEffect& e, const EffectCall& call) {
    e.LaunchRisingRing(ArgFloat(call, 0, 1.0f), static_cast<int>(ArgFloat(call, 1, 50.0f)));
    return true;
}
bool SlotLightColumn(CTesEffect& e, const EffectCall& call) {
    e.ProcessLightColumn(fx::CallInt(call));
    return true;
}
bool SlotRisingRingStr(CTesEffect& e, const EffectCall&) {
    for (const RisingRingStr& row : kRisingRingStrs) {
        if (row.id == e.m_effectId) {
            return e.ProcessRisingRingStr(row.tick, row.climbSpeed, row.duration);
        }
    }
    // An effect id without a row launches nothing and still answers true.
    return true;
}
bool SlotTintAura(CTesEffect& e, const EffectCall&) {
    for (const TintAura& row : kTintAuras) {
        if (row.id == e.m_effectId) {
            return e.ProcessTintAura(row.tint, row.sparks, row.withSound);
        }
    }
    return true;
}

} // namespace

void CTesEffect::LaunchRisingRing(float climbSpeed, int duration) {
    CEffectPrim* p = fx::Launch(*this, 13);
    if (p == nullptr) {
        return;
    }
    p->m_duration = duration;
    p->m_maxSize2 = 4.5f;
    p->m_maxSize = 4.5f;
    p->m_height = 10.0f;
    p->m_heightSpeed = climbSpeed;
    p->m_heightAccel = 0.01f;
    p->m_alpha = 0.0f;
    p->m_alphaMax = 90.0f;
    p->m_alphaSpeed = p->m_alphaMax / 20.0f;
    fx::FadeFrom(*p, 10);
    fx::SetTexture(*p, "effect\\alpha_down.tga");
}

bool CTesEffect::ProcessTintAura(const int tint[3], const int sparks[3], bool withSound) {
    if (m_stateCnt == 0) {
        SendOwner(*this, AM_SET_TINT, tint[0], tint[1], tint[2]);
        LaunchRisingRing(1.0f, 50);
    }
    // An exact match keeps the quake and the sound to a single count; of the two table rows only
    // effect 220 has the sound.
    if (m_stateCnt == kAuraQuakeTick) {
        fx::Quake(1);
        if (withSound) {
            fx::SoundAtListener(kConcentration);
        }
    }
    fx::FollowOwner(*this);
    if (m_stateCnt > kAuraFirstSparkAfter && m_stateCnt < kAuraLastSparkBefore && m_stateCnt % 4 == 0) {
        AuraSpark(*this, sparks);
    }
    // The result is dropped on purpose of timing: the aura ends by its own count below, not with
    // the animation.
    ProcessStrAnim(0.0f, -80.0f, 0.0f);
    // Counts 0 to 150 answer true; from 151 on, the tint set at count 0 is cleared before false
    // goes back.
    if (m_stateCnt < kAuraEnd) {
        return true;
    }
    SendOwner(*this, AM_CLEAR_TINT, 0, 0, 0);
    return false;
}

bool CTesEffect::ProcessRisingRingStr(int tick, float climbSpeed, int duration) {
    fx::FollowOwner(*this);
    if (m_stateCnt == tick) {
        fx::SoundAtListener(kConcentration);
        LaunchRisingRing(climbSpeed, duration);
    }
    // The animation alone decides the result; the ring has its own duration and does not affect
    // it.
    return ProcessStrAnim(0.0f, -80.0f, 0.0f);
}

void CTesEffect::ProcessLightColumn(int kind) {
    if (m_stateCnt != 0) {
        return;
    }
    // The bounds are tested before the table is read, so a kind of -1 or 9 gets the plain column.
    const ColumnKind& k =
        kind >= 0 && kind < static_cast<int>(std::size(kColumnKinds)) ? kColumnKinds[kind] : kPlainColumn;
    // The sound comes before the launch, so it is requested even when no primitive can be had.
    if (k.sound != nullptr) {
        fx::SoundWithoutCopy(*this, k.sound);
    }
    CEffectPrim* p = fx::Launch(*this, 15);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 57;
    p->m_widthSpeed = 1.5f;
    p->m_heightSpeed = 1.5f;
    p->m_widthAccel = p->m_widthSpeed / 14.0f;
    p->m_heightAccel = p->m_heightSpeed / 14.0f;
    p->m_posOffset.y = -7.0f;
    p->m_step.y = -0.5f;
    p->m_angle3 = 90.0f;
    // The life stays 57 in both timings: a fade from 40 leaves 17 frames for fading, a fade from
    // 30 leaves 27.
    p->m_switchFrame = k.shortTiming ? 10 : 17;
    p->m_fadeOutStart = k.shortTiming ? 30 : 40;
    // Red alone is tested; when it is negative, green and blue are left as they were too.
    if (k.colour[0] >= 0) {
        p->m_red = k.colour[0];
        p->m_green = k.colour[1];
        p->m_blue = k.colour[2];
    }
    p->m_switchD = 0.1f;
    p->m_switchE = 0.1f;
    p->m_switchC = p->m_switchD / 30.0f;
    p->m_switchF = p->m_switchE / 30.0f;
    p->m_posOffset.y = -5.0f;
    fx::SetTexture(*p, "effect\\fashasha.tga");
}

namespace fx {

void AddLightColumnSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"LaunchRisingRing", SlotLaunchRisingRing});
    bindings.push_back({"ProcessLightColumn", SlotLightColumn});
    bindings.push_back({"ProcessRisingRingStr", SlotRisingRingStr});
    bindings.push_back({"ProcessTintAura", SlotTintAura});
}

} // namespace fx
