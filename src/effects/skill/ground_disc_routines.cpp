// Ground-circle and disc routines: turning magic circles, pairs of opposed discs, fading
// ground discs, the growing burst ring and the half disc turned to the camera. Each
// follows its owner on every call and launches one primitive on frame 0.
#include <cstdint>
#include <cstdlib>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

// ---- Magic circles (primitive 26) ----

// The look of one circle kind; a circle of a sized kind takes the effect's float launch
// level (m_param1, which a map's effect source hands over) as its radius when it is above 0.
struct CircleLook {
    int kind;
    // Ends up in m_curSize of the primitive; the circle's extent is the separate radius, which
    // goes to layer 0.
    float scale;
    float radius;
    bool sizedByLevel;
    std::int16_t spin;
    float height;
    std::int16_t alpha;
};

// Kinds 4 and 14 have identical rows. They differ only through the kind number that
// EffectGroundCircle writes into the layer, so neither row can be dropped as a duplicate.
constexpr CircleLook kCircleLooks[] = {
    {0, 110.0f, 30.0f, false, 0, -0.5f, 200}, {1, 110.0f, 30.0f, false, 358, -0.4f, 50},
    {2, 110.0f, 40.0f, false, 0, -0.5f, 200}, {3, 110.0f, 40.0f, false, 358, -0.4f, 50},
    {4, 111.0f, 40.0f, true, 0, -0.5f, 250},  {5, 112.0f, 30.0f, false, 0, -0.5f, 250},
    {14, 111.0f, 40.0f, true, 0, -0.5f, 250},
};
// Any other kind: the faint look of kinds 1 and 3 at radius 30.
constexpr CircleLook kOtherCircle = {-1, 110.0f, 30.0f, false, 358, -0.4f, 50};

// A linear search that falls back to kOtherCircle, so callers need no check for an unknown kind.
// The reference points to constant data and stays valid after the call.
const CircleLook& CircleLookOf(int kind) {
    for (const CircleLook& look : kCircleLooks) {
        if (look.kind == kind) {
            return look;
        }
    }
    return kOtherCircle;
}

// ---- Disc pairs (primitive 28) ----

struct DiscPairLook {
    int kind;
    float scale;
    float radius;
};
constexpr DiscPairLook kDiscPairs[] = {{1, 15.0f, 15.0f}, {2, 17.0f, 15.0f}, {3, 18.0f, 24.0f}};
// The -1 is only a filler: DiscPairOf returns this row when no table row matches, without
// comparing its kind.
constexpr DiscPairLook kOtherDiscPair = {-1, 4.0f, 15.0f};

const DiscPairLook& DiscPairOf(int kind) {
    for (const DiscPairLook& look : kDiscPairs) {
        if (look.kind == kind) {
            return look;
        }
    }
    return kOtherDiscPair;
}

constexpr int kTwinDiscFlags = 0x0D;
// The wide pair has one fixed look, so it needs no table row and takes no kind.
constexpr float kWideDiscScale = 4.0f;
constexpr float kWideDiscRadius = 46.0f;
constexpr std::int16_t kWideDiscAlpha = 25;
constexpr std::int16_t kTwinDiscAlpha = 200;
constexpr float kDiscHeight = -1.0f;

// Layers 0 and 1 as two discs half a turn apart, the others off.
void SetDiscPair(CEffectPrim& prim, float radius, std::int16_t alpha) {
    for (int k = 0; k < 2; ++k) {
        PrimScratch& layer = prim.m_scratch[k];
        layer.kind = 1;
        layer.radius = radius;
        // Layer 0 gets 0 and layer 1 gets 180, which sets the discs opposite each other.
        layer.tilt = static_cast<std::int16_t>(180 * k);
        layer.alpha = alpha;
        layer.values[0] = kDiscHeight;
    }
    // The 2 is the first layer to switch off; it has to match the loop bound above, or a disc just
    // set up would be lost or a stale layer kept.
    fx::SwitchOffLayers(prim, 2);
}

// ---- Ground discs (primitives 72 and 172) ----

constexpr int kGroundDiscFlags = 0x201;
constexpr float kGroundDiscLift = 9.0f;
constexpr float kGroundDiscRadius = 30.0f;
constexpr const char* kWhiteDisc = "effect\\white02.bmp";
constexpr const char* kPoisonDisc = "effect\\poison_f.bmp";

// Launches the disc, lifts the effect 9 units and starts layer 0 in `mode`; null when
// nothing was launched.
CEffectPrim* LaunchGroundDisc(CTesEffect& effect, int primId, const char* texture, int mode) {
    CEffectPrim* prim = fx::LaunchStandard(effect, primId, texture);
    if (prim == nullptr) {
        return nullptr;
    }
    prim->m_renderFlag = kGroundDiscFlags;
    // This moves the effect itself, not the primitive, and y decreases upwards here. It comes
    // after the null check, so a failed launch leaves the effect where it was.
    effect.m_pos.y -= kGroundDiscLift;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.height = 0.0f;
    layer.alpha = 0;
    // Only the low byte of the mode survives: 3 stays 3, but 256 would be stored as 0.
    layer.flags[10] = static_cast<std::uint8_t>(mode);
    fx::SwitchOffLayers(*prim, 1);
    return prim;
}

// ---- Burst ring (primitive 88) ----

struct BurstLook {
    int kind;
    float scale;
};
// Only the scale depends on this table. A kind without a row is still launched, with the m_curSize
// it already had.
constexpr BurstLook kBurstLooks[] = {{1, 101.0f}, {2, 102.0f}, {3, 111.0f}, {4, 113.0f}, {10, 114.0f}};
constexpr int kScatteredBurst = 3;
constexpr float kBurstHeight = -5.0f;

// ---- Camera plane (primitive 93) ----

constexpr float kCameraPlaneRadius = 50.0f;
constexpr std::int16_t kHalfTurn = 180;

// ---- Arguments of the dispatch's calls ----

int IntArg(const EffectCall& call, std::size_t i) { return std::atoi(fx::TextArg(call, i)); }

bool SlotGroundCircle(CTesEffect& e, const EffectCall& c) {
    e.EffectGroundCircle(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotWideTwinDisc(CTesEffect& e, const EffectCall& c) {
    e.EffectWideTwinDisc(fx::TextArg(c, 0));
    return true;
}
bool SlotTwinDisc(CTesEffect& e, const EffectCall& c) {
    e.EffectTwinDisc(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotGroundDisc(CTesEffect& e, const EffectCall& c) {
    // This routine picks its own texture, so its kind is argument 0, where the textured routines
    // have the texture name.
    e.EffectGroundDisc(IntArg(c, 0));
    return true;
}
// The arguments are texture, delay and kind, in that order; swapping the last two would still
// compile, as both are plain integers.
bool SlotBurstRing(CTesEffect& e, const EffectCall& c) {
    e.EffectBurstRing(fx::TextArg(c, 0), IntArg(c, 1), IntArg(c, 2));
    return true;
}
bool SlotCameraPlane(CTesEffect& e, const EffectCall& c) {
    e.EffectCameraPlane(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}

} // namespace

void CTesEffect::EffectGroundCircle(const char* texture, int kind) {
    // Following comes before the frame test because the test ends the call on the later frames,
    // which would otherwise leave the effect behind its owner.
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 26, texture);
    if (prim == nullptr) {
        return;
    }
    const CircleLook& look = CircleLookOf(kind);
    prim->m_curSize = look.scale;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    fx::SwitchOffLayers(*prim, 1);
    // With m_param1 at 25, kind 4 gets radius 25 and kind 2 keeps its 40. With m_param1 at 0 or
    // below, kind 4 also falls back to the 40 of its row.
    layer.radius = look.sizedByLevel && m_param1 > 0.0f ? m_param1 : look.radius;
    layer.angle = look.spin;
    layer.values[0] = look.height;
    layer.alpha = look.alpha;
    // Kind 14 turns the circle the other way.
    layer.values[4] = static_cast<float>(kind);
}

void CTesEffect::EffectTwinDisc(const char* texture, int kind) {
    // The restart is applied ahead of the frame test, so that any change it makes to the frame
    // count takes effect in this same call.
    fx::ApplyRestart(*this);
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 28, texture);
    if (prim == nullptr) {
        return;
    }
    const DiscPairLook& look = DiscPairOf(kind);
    // A plain assignment, which replaces the flags the launch left; EffectWideTwinDisc keeps them
    // instead.
    prim->m_renderFlag = kTwinDiscFlags;
    prim->m_curSize = look.scale;
    SetDiscPair(*prim, look.radius, kTwinDiscAlpha);
}

// Shares primitive 28 and the layer setup with EffectTwinDisc, but with a radius of 46 and an
// alpha of 25 against 200, which makes a much larger and fainter pair.
void CTesEffect::EffectWideTwinDisc(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 28, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = kWideDiscScale;
    SetDiscPair(*prim, kWideDiscRadius, kWideDiscAlpha);
}

void CTesEffect::EffectGroundDisc(int kind) {
    fx::ApplyRestart(*this);
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // The kind does two jobs: 0 selects the poison texture and any other value the white one, and
    // the same number is passed on as the layer's mode. Kind 3 gives the white disc in mode 3.
    CEffectPrim* prim = LaunchGroundDisc(*this, 72, kind != 0 ? kWhiteDisc : kPoisonDisc, kind);
    if (prim != nullptr) {
        prim->m_scratch[0].radius = kGroundDiscRadius;
    }
}

void CTesEffect::EffectTintedGroundDisc(int mode, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    fx::ApplyRestart(*this);
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchGroundDisc(*this, 172, kWhiteDisc, mode);
    if (prim != nullptr) {
        // Packs red into the lowest byte, then green, then blue, with the top byte left at 0. Red
        // 1, green 2 and blue 3 give 1 + 512 + 196608 = 197121.
        prim->m_color = static_cast<std::uint32_t>(red) + 256u * green + 65536u * blue;
    }
}

void CTesEffect::EffectBurstRing(const char* texture, int delay, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 88, texture);
    if (prim == nullptr) {
        return;
    }
    // There is no fallback row here, so for a kind such as 5 the loop finds nothing and m_curSize
    // is left alone.
    for (const BurstLook& look : kBurstLooks) {
        if (look.kind == kind) {
            prim->m_curSize = look.scale;
        }
    }
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    // The layer's tick starts from the caller's delay, unlike the ground disc and the camera
    // plane, which start it at 0.
    layer.tick = delay;
    layer.tilt = 0;
    layer.alpha = 0;
    if (kind == kScatteredBurst) {
        layer.radius = 13.0f;
        const int drop = fx::Rand(6);
        // The random drop is subtracted from a height that is already negative: a drop of 2 gives
        // -5 - 2 = -7, so bursts of this kind do not all share one height.
        layer.values[0] = kBurstHeight - static_cast<float>(drop);
    } else {
        layer.radius = 15.0f;
        layer.values[0] = kBurstHeight;
    }
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectCameraPlane(const char* texture, int /*flag: not read*/) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 93, texture);
    if (prim == nullptr) {
        return;
    }
    // 360 minus the camera's longitude in whole degrees (longitude 0 without a camera).
    int facing = 360;
    // ViewYaw works on the variable in place, so it must hold 360 beforehand. A longitude of 90
    // leaves 270.
    CEffectPrim::ViewYaw(&facing);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.alpha = 0;
    layer.radius = kCameraPlaneRadius;
    layer.arc = kHalfTurn;
    layer.angle = 0;
    // The same angle goes into param and tilt. It is read once, at launch, so this routine does
    // not pass on later turns of the camera.
    layer.param = static_cast<std::int16_t>(facing);
    layer.tilt = static_cast<std::int16_t>(facing);
    fx::SwitchOffLayers(*prim, 1);
}

namespace fx {

// Appends to the caller's list without clearing it, so other groups can add their slots to the
// same vector.
void AddGroundDiscSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 650a", SlotGroundCircle});
    bindings.push_back({"routine 650b", SlotWideTwinDisc});
    bindings.push_back({"routine 201", SlotTwinDisc});
    bindings.push_back({"routine 335", SlotGroundDisc});
    bindings.push_back({"routine 365b", SlotBurstRing});
    bindings.push_back({"routine 410", SlotCameraPlane});
}

} // namespace fx
