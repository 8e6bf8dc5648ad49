// Sparkle bursts: four sparks per primitive rising from near the owner, near the target
// point or near the player, launched once or every few ticks.
#include "effects/skill/sparkle_burst.h"

#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "world/world.h"

namespace fx {

// The primitive itself stands at the effect's m_pos, while the sparks take `centre`, so a caller
// can pass m_targetPos and have them start elsewhere. burst.sparks must not exceed the number of
// layers in m_scratch, as the loop indexes it without a check.
CEffectPrim* LaunchSparkleBurst(CTesEffect& effect, const SparkleBurst& burst, const C3dVector& centre) {
    CEffectPrim* prim = LaunchStandard(effect, burst.primId, burst.textures[0]);
    if (prim == nullptr) {
        return nullptr;
    }
    // The standard launch was given only the first texture. With a second one the list is filled
    // again with both, so that a spark with flash 1 has something to flash to.
    if (burst.textures[1] != nullptr) {
        FillTextures(*prim, {burst.textures[0], burst.textures[1]});
    }
    prim->m_curSize = 0.0f;
    prim->m_pos = effect.m_pos;
    for (int k = 0; k < burst.sparks; ++k) {
        PrimScratch& spark = prim->m_scratch[k];
        spark.kind = 1;
        spark.tick = burst.firstTick;
        // A range of 0 must skip the draw, because a remainder by 0 is undefined. For kCloud, -10
        // plus 0..9 gives start ticks -10..-1, which staggers the four sparks.
        if (burst.tickRange > 0) {
            const int r = Rand(burst.tickRange);
            spark.tick += r;
        }
        spark.alpha = 0;
        spark.angle = 0;
        spark.arc = 0;
        // A DrawnValue is its base plus its step times a random count. For kStream, 2.0 + 0.1 x
        // (0..9) gives sizes 2.0 to 2.9.
        spark.radius = DrawValue(burst.size);
        spark.points[0] = centre;
        // Odd spreads lie evenly about the centre, since the half is an integer division: 11 draws
        // 0..10 and takes off 5, giving -5..5. The two draws stay in separate statements so that x
        // is always drawn before z.
        if (burst.spread > 0) {
            const int dx = Rand(burst.spread);
            spark.points[0].x = centre.x + static_cast<float>(dx - burst.spread / 2);
            const int dz = Rand(burst.spread);
            spark.points[0].z = centre.z + static_cast<float>(dz - burst.spread / 2);
        }
        spark.points[0].y = centre.y + burst.lift;
        spark.values[1] = DrawValue(burst.sideways);
        spark.values[2] = DrawValue(burst.rise);
        spark.values[7] = 0.0f;
        spark.values[8] = 0.0f;
        spark.flags[0] = 0;
        spark.flags[1] = burst.flash;
        spark.flags[2] = burst.mode;
    }
    // The launch may use fewer sparks than the primitive has layers. With the fountain's 2 sparks,
    // layers 0 and 1 are filled above and the rest are switched off here from index 2.
    SwitchOffLayers(*prim, burst.sparks);
    return prim;
}

} // namespace fx

namespace {

using fx::SparkleBurst;

constexpr const char* kPok1 = "effect\\pok1.tga";
constexpr const char* kPok2 = "effect\\pok2.tga";
constexpr const char* kPok3 = "effect\\pok3.tga";
constexpr const char* kThunderCenter = "effect\\thunder_center.bmp";

// The stream: a burst every fourth tick for 80 ticks (kind 2 starts 40 ticks later).
constexpr SparkleBurst kStream = {
    59, {kPok1, kPok3}, 0, 0, {2.0, 0.1, 10}, 11, -6.0f, {0.0, 0.0, 0}, {0.1, 0.01, 20}, 1, 1,
};
// Pairs of kind and drawing mode. The modes are floats because fx::ByKind deals in floats, and the
// caller casts the result back to a byte.
constexpr fx::KindValue kStreamModes[] = {{0, 11.0f}, {3, 13.0f}}; // others 1
constexpr int kStreamLate = 40;
constexpr int kStreamSpan = 80;
constexpr int kStreamPeriod = 4;

// Twenty small late sparks at once.
constexpr SparkleBurst kCloud = {
    59, {kThunderCenter, nullptr}, -10, 10, {0.1, 0.03, 16}, 9, 0.0f, {0.0, 0.01, 10}, {0.2, 0.01, 40}, 0, 10,
};

constexpr SparkleBurst kAtTarget = {
    59, {kPok1, kPok3}, 0, 0, {1.2, 0.08, 10}, 9, -6.0f, {0.0, 0.0, 0}, {0.1, 0.01, 20}, 1, 0,
};

// Sparks rising or falling from the target, each heading along the line from the
// effect to the target (the primitive aims them at its offset).
constexpr SparkleBurst kRain = {
    45, {kThunderCenter, nullptr}, -40, 10, {0.1, 0.05, 16}, 0, -8.0f, {0.75, 0.01, 50}, {-1.0, 0.01, 200}, 0, 2,
};

// The fountain: kind 2 shows two wider sparks, the others four.
constexpr SparkleBurst kFountain = {
    59, {kPok1, kPok3}, 0, 0, {1.5, 0.1, 10}, 7, -6.0f, {0.0, 0.0, 0}, {0.2, 0.01, 20}, 1, 1,
};
constexpr fx::KindValue kFountainModes[] = {{0, 11.0f}, {2, 11.0f}, {3, 18.0f}}; // others 1
constexpr int kFountainPeriod = 4;

// The player sparkles start 15 units to the player's side.
constexpr int kPlayerSparkleShift = -15;

using fx::CharArg;
using fx::TextArg;

// The slots in this group unpack the call's arguments for the routine and return true whatever it
// did, even when its launch failed.
bool SlotSparkleStream(CTesEffect& e, const EffectCall& call) {
    e.EffectSparkleStream(TextArg(call, 0), CharArg(call, 1));
    return true;
}
bool SlotSparkCloud(CTesEffect& e, const EffectCall&) {
    e.EffectSparkCloud();
    return true;
}
bool SlotSparkleAtTarget(CTesEffect& e, const EffectCall& call) {
    e.EffectSparkleAtTarget(TextArg(call, 0), CharArg(call, 1));
    return true;
}
bool SlotPlayerSparkles(CTesEffect& e, const EffectCall&) {
    e.EffectPlayerSparkles();
    return true;
}
bool SlotSparkRain(CTesEffect& e, const EffectCall&) {
    e.EffectSparkRainAtTarget();
    return true;
}

} // namespace

void CTesEffect::EffectSparkleStream(const char* /*texture*/, int kind) {
    fx::FollowOwner(*this);
    const int start = kind == 2 ? kStreamLate : 0;
    // Both ends are included, so kind 2 runs from tick 40 to 120 and the others from 0 to 80, 21
    // bursts either way. The late start is itself a multiple of the period; otherwise the first
    // burst would slip to the next multiple.
    if (m_stateCnt < start || m_stateCnt > start + kStreamSpan || m_stateCnt % kStreamPeriod != 0) {
        return;
    }
    // The table entry is constant, so the mode is set on a copy.
    SparkleBurst burst = kStream;
    burst.mode = static_cast<std::uint8_t>(fx::ByKind(kStreamModes, kind, 1.0f));
    fx::LaunchSparkleBurst(*this, burst, m_pos);
}

void CTesEffect::EffectSparkCloud() {
    fx::FollowOwner(*this);
    if (m_stateCnt == 0) {
        fx::LaunchSparkleBurst(*this, kCloud, m_pos);
    }
}

void CTesEffect::EffectSparkleAtTarget(const char* /*texture*/, int kind) {
    // Stays where it was made: the sparks start at the target point.
    if (m_stateCnt != 0) {
        return;
    }
    SparkleBurst burst = kAtTarget;
    // Kind 0 changes only the mode, and kinds 1 and 2 replace both textures as well. Any other
    // kind keeps kAtTarget as it stands, with mode 0.
    switch (kind) {
    case 0: burst.mode = 11; break;
    case 1:
        burst.textures[0] = "effect\\thunder_ball_0002.bmp";
        burst.textures[1] = "effect\\thunder_ball_0003.bmp";
        burst.mode = 1;
        break;
    case 2:
        burst.textures[0] = "effect\\meteo_comet_b.bmp";
        burst.textures[1] = "effect\\meteo_comet_c.bmp";
        burst.mode = 7;
        break;
    default: break;
    }
    fx::LaunchSparkleBurst(*this, burst, m_targetPos);
}

// There is no last tick here: a burst starts on every fourth tick for as long as the routine is
// called.
void CTesEffect::EffectSparkleFountain(int kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt % kFountainPeriod != 0) {
        return;
    }
    SparkleBurst burst = kFountain;
    // Kind 2 gets sizes 2.0 to 3.0 (rand() % 11 reaches 10) and starts -9..9 units from the
    // centre, against -3..3 for the other kinds.
    if (kind == 2) {
        burst.sparks = 2;
        burst.size = fx::DrawnValue{2.0, 0.1, 11};
        burst.spread = 19;
    }
    burst.mode = static_cast<std::uint8_t>(fx::ByKind(kFountainModes, kind, 1.0f));
    fx::LaunchSparkleBurst(*this, burst, m_pos);
}

void CTesEffect::EffectPlayerSparkles() {
    CWorld* world = fx::World();
    // The position is read again on every call, before the tick test, so the effect keeps up with
    // the player after the sparks are launched. Without a player it stays where it was.
    if (world != nullptr && world->player != nullptr) {
        m_pos = world->player->m_pos;
    }
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 52, kPok1);
    // The shift comes after the launch, so the launch sees the unshifted position and the spark
    // points below take the shifted one. It happens on tick 0 only, and with a player present the
    // next call overwrites it, so it does not add up.
    m_pos.x += static_cast<float>(kPlayerSparkleShift);
    if (prim == nullptr) {
        return;
    }
    fx::FillTextures(*prim, {kPok1, kPok3, kPok2});
    for (PrimScratch& spark : prim->m_scratch) {
        spark.kind = 1;
        const int wait = fx::Rand(50);
        // Start ticks run from -349 to -300.
        spark.tick = -300 - wait;
        const int heading = fx::Rand(360);
        spark.angle = static_cast<std::int16_t>(heading);
        spark.alpha = 0;
        spark.height = 2.0f;
        // All points of a spark begin at the same place, so none keeps an earlier position.
        for (C3dVector& point : spark.points) {
            point = m_pos;
        }
        const int texture = fx::Rand(5);
        spark.flags[0] = static_cast<std::uint8_t>(texture);
        spark.flags[1] = 0;
        const int mode = fx::Rand(4);
        // The result is 0, 20, 40 or 60, which fits the byte.
        spark.flags[2] = static_cast<std::uint8_t>(20 * mode);
        spark.flags[3] = 0;
        const int size = fx::Rand(100);
        // Sizes run from 0.4 to 0.796, as the draw reaches 99.
        spark.radius = static_cast<float>(0.4 + 0.004 * size);
        const int turn = fx::Rand(360);
        spark.arc = static_cast<std::int16_t>(turn);
        const int tilt = fx::Rand(360);
        spark.tilt = static_cast<std::int16_t>(tilt);
    }
}

void CTesEffect::EffectSparkRainAtTarget() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    // The rise of kRain is -1.0 + 0.01 x (0..199), that is -1.0 to 0.99, so sparks of one burst
    // can move in opposite vertical directions. The offset can be set only when the launch gave a
    // primitive.
    if (CEffectPrim* prim = fx::LaunchSparkleBurst(*this, kRain, m_targetPos)) {
        // Each spark heads along the line from the effect to the target.
        prim->m_offset = m_targetPos;
    }
}

namespace fx {

void AddSparkleBurstSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 543", SlotSparkleStream});
    bindings.push_back({"routine 310", SlotSparkCloud});
    bindings.push_back({"routine 556", SlotSparkleAtTarget});
    bindings.push_back({"routine 297", SlotPlayerSparkles});
    bindings.push_back({"routine 264", SlotSparkRain});
}

} // namespace fx
