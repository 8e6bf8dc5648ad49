// Flash and billboard routines: flat textured shapes at the owner (shock waves, flashes,
// slashes, glows, footprints, target marks and rising or turning discs), one primitive
// per call with up to four layers, each layer grown, turned and faded by the primitive.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

// Launches flat shapes for the dispatch and sets the starting state of their layers. Slot
// functions, mostly made from templates, read the texture and numbers of an entry and call one
// CTesEffect routine. The routine takes the owner's place, tests its start frame, launches a
// primitive by number and fills up to four scratch layers from constants, tables and random draws.
// Position must be updated before anything reads m_pos, such as the angle to the target. A launch
// may return null, and the layers are then left alone.
constexpr int kFlatFlags = 1 | 0x200;
// Equal in value to kFlatFlags, since 1 | 0x200 is 0x201; changing one does not change the other.
constexpr int kWideFlags = 0x201;

// ---- Layers ----

PrimScratch& Use(CEffectPrim& prim, int k) {
    // Switches layer k on and resets its tick, so a routine that wants a different tick has to set
    // it after this call. k must be 0 to 3.
    PrimScratch& layer = prim.m_scratch[k];
    layer.kind = 1;
    layer.tick = 0;
    return layer;
}

// Clamps instead of cutting off high bits: 40000 becomes 32767, where a plain cast could turn it
// negative.
std::int16_t Short(int value) {
    return static_cast<std::int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                                                static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

std::int16_t RandomDegrees() { return static_cast<std::int16_t>(fx::Rand(360)); }

// The whole-degree direction from the effect to its target (A in the tables).
int AngleToTarget(const CTesEffect& effect) {
    std::int16_t angle = 0;
    // Uses x and z alone, so a difference in height does not affect the angle. m_pos has to be
    // current, which is why callers follow the owner first.
    AngleFromVectorByTable(effect.m_targetPos.x - effect.m_pos.x, effect.m_targetPos.z - effect.m_pos.z, &angle);
    return angle;
}

// Subtracts one turn at most: 390 becomes 30, but 750 would become 390. Negative angles pass
// through unchanged.
int Below360(int degrees) { return degrees >= 360 ? degrees - 360 : degrees; }

// The owner's place, then the effect raised by `lift` (y grows downwards).
void FollowRaised(CTesEffect& effect, float lift) {
    fx::FollowOwner(effect);
    // Raising means subtracting. This relies on FollowOwner having just set the position, as the
    // lift is applied again at each call.
    effect.m_pos.y -= lift;
}

// ---- Star bursts ----

bool StarStartsAtOnce(int kind) { return kind == 2 || kind == 3 || kind == 6; }
constexpr int kStarDelay = -24;
constexpr int kStarNarrowKind = 3;

// ---- Aura bands ----

// fadeFrame written D: the effect's duration - 90, at most 30000.
constexpr int kFadeByDuration = -1;

// One row describes four layers: a near pair and a far pair, each with its own fade frame.
// EffectAuraBands looks the row up by c.
struct AuraRow {
    int c;
    // Layers 0 and 1 (k): maxHeight + k, alpha, fadeFrame, heights[0] + 0.4k.
    float nearHeight;
    int nearAlpha;
    int nearFade;
    float nearBase;
    // Layers 2 and 3 (j): maxHeight + j, radius step x j + first, heights[0], heights[3].
    float farHeight;
    float radiusStep;
    float radiusFirst;
    float farBase;
    float farTop;
    int farFade;
};

constexpr AuraRow kAuraRows[] = {
    {0, 30.0f, 65, 2415, 12.5f, 32.0f, 53.2f, 0.0f, 13.3f, 26.6f, 2415},
    {1, 20.0f, 32, 2385, 14.0f, 22.0f, 53.2f, 26.6f, 14.8f, 26.6f, 2415},
    {10, 30.0f, 65, kFadeByDuration, 7.0f, 32.0f, 30.2f, 0.0f, 7.8f, 18.6f, kFadeByDuration},
    {11, 20.0f, 32, kFadeByDuration, 8.5f, 22.0f, 30.2f, 15.1f, 9.3f, 18.6f, kFadeByDuration},
    {20, 30.0f, 65, 2170, 7.0f, 32.0f, 30.2f, 0.0f, 7.8f, 18.6f, 2170},
    {21, 20.0f, 32, 2140, 8.5f, 22.0f, 30.2f, 15.1f, 9.3f, 18.6f, 2170},
};
constexpr int kAuraFarAlpha = 15;
constexpr int kAuraFadeLead = 90;
constexpr int kAuraFadeMost = 30000;

std::int16_t AuraFade(const CTesEffect& effect, int fade) {
    if (fade != kFadeByDuration) {
        return Short(fade);
    }
    // A duration of 600 gives 510. Above 30000 the result is a flat 30000 without the lead of 90,
    // which also keeps it inside 16 bits.
    return Short(effect.m_duration > kAuraFadeMost ? kAuraFadeMost : effect.m_duration - kAuraFadeLead);
}

// ---- Texture flashes ----

struct FlashKind {
    int kind;
    float radius;
    int alpha;
    float scale;
    std::int16_t spin;
};

constexpr FlashKind kFlashKinds[] = {
    {2, 12.0f, 100, 5.0f, 0},   {3, 10.0f, 250, 111.0f, 225}, {4, 12.0f, 200, 4.0f, 0},
    {10, 30.0f, 200, 10.0f, 0}, {11, 28.0f, 200, 10.0f, 0},   {12, 20.0f, 200, 10.0f, 0},
};
// Used for kinds without a row. Its own kind field is not read: the layer receives the kind that
// was passed in.
constexpr FlashKind kOtherFlash = {1, 7.0f, 100, 5.0f, 0};

// For these kinds EffectTextureFlash sets the tilt to 360 and makes no random draw for it.
bool FlashFacesUp(int kind) { return kind >= 10 && kind <= 12; }

// ---- Pulse discs ----

struct PulseKind {
    int kind;
    float maxHeight;
    int alpha;
    // Written to the layer's param, so it must fit in 16 bits; 29999 does.
    int fadeFrame;
    float height;
};

constexpr PulseKind kPulseKinds[] = {
    {0, 50.0f, 30, 864, 5.0f},
    {1, 16.0f, 120, 1880, 2.5f},
    {2, 32.0f, 30, 29999, 2.5f},
};

// ---- Line bursts: values drawn by the kind's band (below 10, 10-19, 20 and above) ----

struct LineBand {
    fx::DrawnValue maxHeight;
    fx::DrawnValue run;
    fx::DrawnValue mode;
    fx::DrawnValue speed;
};

constexpr LineBand kLineBands[] = {
    {{0.3, 0.1, 4}, {20.0, 1.0, 31}, {0.0, 1.0, 3}, {1.5, 0.1, 21}},
    {{0.5, 0.1, 6}, {40.0, 1.0, 31}, {10.0, 1.0, 3}, {1.0, 0.1, 11}},
    {{0.4, 0.1, 4}, {30.0, 1.0, 31}, {20.0, 1.0, 3}, {1.5, 0.1, 21}},
};

// The tens of the kind choose the band: 7 uses the first row, 12 the second and 25 the third.
// Kinds of 30 and more stay on the third row.
const LineBand& LineBandOf(int kind) { return kLineBands[kind < 10 ? 0 : (kind < 20 ? 1 : 2)]; }

// ---- Emp pulse ----

constexpr int kEmpLastCount = 99999997;
constexpr int kEmpSecondFrame = 10;

// ---- Rising discs ----

struct DiscGroup {
    int alpha;
    float firstHeight;
    float heightStep;
};

// The first three discs take firstHeight plus 0, 1 and 2 steps, so kind 1 gives 4, 6 and 8. The
// fourth disc reuses firstHeight. Unlisted kinds share the default group.
DiscGroup DiscGroupOf(int kind) {
    switch (kind) {
    case 1: return {40, 4.0f, 2.0f};
    case 11: return {0, 4.0f, 2.0f};
    case 2:
    case 12:
    case 13: return {30, 1.0f, 0.5f};
    case 10: return {25, 2.0f, 1.0f};
    default: return {40, 2.0f, 1.0f};
    }
}
constexpr int kLowDiscKind = 10;
constexpr int kLastDiscStart = 180;

// ---- Grand cross ----

struct CrossLayer {
    std::int16_t spin;
    std::uint8_t first;
    std::uint8_t second;
};

// The spins are the four quarter turns and each layer has an arc of 90, so together they go round
// the full circle. The two bytes go to flags[0] and flags[1].
constexpr CrossLayer kCrossLayers[4] = {{180, 23, 23}, {90, 23, 233}, {0, 233, 233}, {270, 233, 23}};

// ---- Slots ----

int IntArg(const EffectCall& call, std::size_t i) { return i < call.args.size() ? std::atoi(call.args[i].c_str()) : 0; }

// The routine is a template argument, so each one gets a plain function of its own that fits the
// slot table and needs no stored state.
template <void (CTesEffect::*Routine)(const char*)> bool TextureSlot(CTesEffect& e, const EffectCall& call) {
    (e.*Routine)(fx::TextArg(call, 0));
    return true;
}
template <void (CTesEffect::*Routine)(const char*, int)> bool TextureKindSlot(CTesEffect& e, const EffectCall& call) {
    (e.*Routine)(fx::TextArg(call, 0), IntArg(call, 1));
    return true;
}
// For routines without a texture: the number is the first argument here, but the second in
// TextureKindSlot.
template <void (CTesEffect::*Routine)(int)> bool KindSlot(CTesEffect& e, const EffectCall& call) {
    (e.*Routine)(IntArg(call, 0));
    return true;
}
bool LineBurstSlot(CTesEffect& e, const EffectCall& call) {
    // One entry may stand for several calls. They run one after the other on the same effect, and
    // each call makes its own frame test and launch.
    for (const EffectCall& one : fx::ExpandCalls(call)) {
        e.EffectLineBurst(IntArg(one, 0));
    }
    return true;
}
bool StarBurstSlot(CTesEffect& e, const EffectCall& call) {
    for (const EffectCall& one : fx::ExpandCalls(call)) {
        e.EffectStarBurst(fx::TextArg(one, 0), IntArg(one, 1), IntArg(one, 2));
    }
    return true;
}
bool GrandCrossSlot(CTesEffect& e, const EffectCall& call) {
    e.EffectGrandCross(IntArg(call, 0), IntArg(call, 1));
    return true;
}
bool TargetMarkSlot(CTesEffect& e, const EffectCall&) {
    e.EffectTargetMark();
    return true;
}

} // namespace

void CTesEffect::EffectShockBillboard(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 98, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    PrimScratch& layer = Use(*prim, 0);
    layer.radius = 5.0f;
    layer.alpha = 0;
    // The layer stores the target's position as it is at launch.
    layer.points[0] = m_targetPos;
    layer.arc = RandomDegrees();
    // Turned a quarter from the direction to the target, then folded: a target at 300 degrees
    // gives 390 and so 30.
    layer.tilt = Short(Below360(AngleToTarget(*this) + 90));
    for (int k = 1; k < 4; ++k) {
        prim->m_scratch[k].kind = 0;
        prim->m_scratch[k].alpha = 0;
    }
}

void CTesEffect::EffectCloudPuffs(const char* texture) {
    fx::FollowOwner(*this);
    // Launches twice, at frames 0 and 4. The owner is followed before the test, so the second
    // primitive starts from the owner's place at that time.
    if (!fx::AtFrame(*this, 0) && !fx::AtFrame(*this, 4)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 106, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 4.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.height = 8.0f;
        layer.alpha = 0;
        layer.radius = 8.0f;
        layer.arc = 360;
        layer.values[0] = 10.0f;
        // Tilts are 0, 45, 90 and 135, and values[1] below runs 0, 22, 44 and 66.
        layer.tilt = Short(45 * k);
        layer.values[1] = 22.0f * static_cast<float>(k);
    }
}

void CTesEffect::EffectBlueHalo(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 105, texture);
    if (prim == nullptr) {
        return;
    }
    // The flag is set on the launched primitive, so it replaces whatever the launch stored there.
    prim->m_renderFlag = kWideFlags;
    prim->m_curSize = 100.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.height = 8.0f;
        layer.alpha = 0;
        layer.radius = 8.0f;
        layer.arc = 360;
        layer.values[0] = 20.0f;
        layer.tilt = Short(45 * k);
    }
}

void CTesEffect::EffectStarBurst(const char* texture, int n, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 89, texture);
    if (prim == nullptr) {
        return;
    }
    const int apart = kind == kStarNarrowKind ? 7 : 22;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.values[4] = static_cast<float>(kind);
        layer.tick = StarStartsAtOnce(kind) ? 0 : kStarDelay;
        layer.radius = 2.0f;
        // Layers lie a quarter turn apart and n turns the whole cross: n = 1 gives 22, 112, 202
        // and 292, or 7, 97, 187 and 277 for kind 3. Calls with different n therefore fill the
        // gaps between one another.
        layer.tilt = Short(90 * k + apart * n);
        layer.angle = RandomDegrees();
        layer.alpha = 0;
        layer.values[0] = -12.0f;
    }
}

void CTesEffect::EffectGroundFlash(int n) {
    FollowRaised(*this, 9.0f);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Launched without a texture, because FillTextures supplies both pictures below.
    CEffectPrim* prim = fx::LaunchStandard(*this, 71, nullptr);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = kFlatFlags;
    fx::FillTextures(*prim, {"effect\\fullb.tga", "effect\\white02.bmp"});
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = Use(*prim, 0);
    // A positive n shrinks the radius by 10 per step, so 3 gives 110, and also sets flags[0]. Zero
    // or less takes the fixed radius of 50 with the flag cleared.
    layer.radius = n > 0 ? 140.0f - 10.0f * static_cast<float>(n) : 50.0f;
    layer.flags[0] = n > 0 ? 1 : 0;
    layer.alpha = 0;
}

void CTesEffect::EffectAuraBands(const char* texture, int c) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 90, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    // Stays null for a c without a row. The layers are then switched on with c in values[4], but
    // height, alpha and fade keep what the launch gave them.
    const AuraRow* row = nullptr;
    for (const AuraRow& candidate : kAuraRows) {
        if (candidate.c == c) {
            row = &candidate;
        }
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        // Example for c = 1: layer 1 gets height 21 and base 14.4, while layer 3 (j = 1) gets
        // height 23 and radius 26.6 + 53.2 = 79.8.
        if (row != nullptr && k < 2) {
            const auto kf = static_cast<float>(k);
            layer.height = row->nearHeight + kf;
            layer.alpha = Short(row->nearAlpha);
            layer.param = AuraFade(*this, row->nearFade);
            layer.values[0] = row->nearBase + 0.4f * kf;
        } else if (row != nullptr) {
            const auto j = static_cast<float>(k - 2);
            layer.height = row->farHeight + j;
            layer.radius = row->radiusStep * j + row->radiusFirst;
            layer.values[0] = row->farBase;
            layer.values[3] = row->farTop;
            layer.alpha = kAuraFarAlpha;
            layer.param = AuraFade(*this, row->farFade);
        }
        // Copies the base, so it has to come after the branches that set values[0].
        layer.values[1] = layer.values[0];
        layer.values[4] = static_cast<float>(c);
    }
}

void CTesEffect::EffectIceDisc(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 131, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    PrimScratch& layer = Use(*prim, 0);
    layer.radius = 24.0f;
    layer.alpha = 0;
    fx::ClearBand(layer);
    // Set after ClearBand, so that the clearing cannot undo it.
    layer.flags[4] = 1;
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectSpinFlash(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 114, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 5.0f;
    PrimScratch& layer = Use(*prim, 0);
    layer.radius = 1.6f;
    layer.tilt = RandomDegrees();
    layer.angle = RandomDegrees();
    layer.alpha = 0;
    layer.values[0] = -12.0f;
    // A draw from 0 to 30, which fits the byte.
    layer.flags[0] = static_cast<std::uint8_t>(fx::Rand(31));
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectTextureFlash(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 39, texture);
    if (prim == nullptr) {
        return;
    }
    FlashKind look = kOtherFlash;
    for (const FlashKind& row : kFlashKinds) {
        if (row.kind == kind) {
            look = row;
        }
    }
    PrimScratch& layer = prim->m_scratch[0];
    // Set by hand and not through Use, so the tick stays as the launch left it.
    layer.kind = 1;
    layer.radius = look.radius;
    layer.alpha = Short(look.alpha);
    prim->m_curSize = look.scale;
    layer.tilt = FlashFacesUp(kind) ? 360 : RandomDegrees();
    layer.angle = look.spin;
    layer.values[0] = -2.0f;
    layer.values[4] = static_cast<float>(kind);
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectPulseDisc(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 64, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 1.0f;
    PrimScratch& layer = Use(*prim, 0);
    layer.arc = RandomDegrees();
    layer.angle = 0;
    // A kind without a row matches nothing here, so height, alpha, fade frame and the first two
    // values keep their launched state. The kind itself is still stored in values[3].
    for (const PulseKind& row : kPulseKinds) {
        if (row.kind == kind) {
            layer.height = row.maxHeight;
            layer.alpha = Short(row.alpha);
            layer.param = Short(row.fadeFrame);
            layer.values[0] = row.height;
            layer.values[1] = row.height;
        }
    }
    layer.values[2] = 0.0f;
    layer.values[3] = static_cast<float>(kind);
    layer.values[5] = 0.0f;
    layer.values[6] = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectLateFlash(const char* texture) {
    if (!fx::AtFrame(*this, 100)) {
        return;
    }
    // Follows the owner after the frame test, so the position is taken once, at frame 100, and
    // raised by 10.
    FollowRaised(*this, 10.0f);
    CEffectPrim* prim = fx::LaunchStandard(*this, 74, texture);
    if (prim == nullptr) {
        return;
    }
    PrimScratch& layer = Use(*prim, 0);
    layer.radius = 8.0f;
    layer.alpha = 0;
    layer.arc = 360;
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectTwinSlash(int side) {
    FollowRaised(*this, 9.0f);
    if (!fx::AtFrame(*this, 40)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 55, "effect\\slash01.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = kFlatFlags;
    // Measured at launch and shared by the four layers, so the slashes stay parallel even if the
    // target moves later.
    const std::int16_t tilt = Short(Below360(AngleToTarget(*this)));
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        const float step = 15.0f + 2.5f * static_cast<float>(k);
        layer.radius = 100.0f;
        layer.height = 1.0f;
        // Offsets are 15, 17.5, 20 and 22.5, positive for side 1 and negative for any other value.
        layer.values[0] = side == 1 ? step : -step;
        layer.tilt = tilt;
        layer.alpha = 0;
    }
}

void CTesEffect::EffectLineBurst(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 56, kind >= 10 ? "effect\\line3y.tga" : "effect\\line3.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = kWideFlags;
    const LineBand& band = LineBandOf(kind);
    const std::int16_t tilt = Short(AngleToTarget(*this));
    // The last digit picks the side, independent of the band: 10 draws -15 to -25 and 11 draws 15
    // to 25. With other digits values[0] is not written and no number is drawn for it.
    const int side = kind % 10;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.radius = 100.0f;
        if (side == 0) {
            layer.values[0] = static_cast<float>(-15 - fx::Rand(11));
        } else if (side == 1) {
            layer.values[0] = static_cast<float>(15 + fx::Rand(11));
        }
        layer.values[1] = static_cast<float>(fx::Rand(200));
        layer.height = fx::DrawValue(band.maxHeight);
        layer.values[2] = fx::DrawValue(band.run);
        layer.flags[0] = static_cast<std::uint8_t>(fx::DrawValue(band.mode));
        layer.values[3] = fx::DrawValue(band.speed);
        layer.tilt = tilt;
        layer.alpha = 0;
    }
}

void CTesEffect::EffectCrossWave(int turn) {
    FollowRaised(*this, 9.0f);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 54, "effect\\shockwave_c.bmp");
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.radius = 100.0f;
        // The four waves stand a quarter turn apart: a turn of 45 gives 45, 135, 225 and 315.
        layer.tilt = Short(turn + 90 * k);
        layer.alpha = 0;
    }
}

void CTesEffect::EffectRisingRings(const char* texture, int flag) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = fx::LaunchStandard(*this, 129, texture);
    // 40 above the effect, as y grows downwards. It is computed outside the null test because
    // m_targetPos needs it either way.
    const C3dVector top{m_pos.x, m_pos.y - 40.0f, m_pos.z};
    if (prim != nullptr) {
        // Switches off the four layers, then three are turned on again, so the last one stays off.
        fx::SwitchOffLayers(*prim, 0);
        for (int k = 0; k < 3; ++k) {
            PrimScratch& layer = Use(*prim, k);
            layer.alpha = 30;
            layer.radius = 0.0f;
            layer.height = 3.0f + 0.5f * static_cast<float>(k);
            layer.values[0] = layer.height;
            layer.angle = Short(25 * k);
            layer.points[1] = m_pos;
            layer.points[3] = top;
            layer.flags[0] = static_cast<std::uint8_t>(flag);
        }
    }
    // Assigned after the launch, so LaunchStandard still runs with the earlier target position.
    m_targetPos = top;
}

void CTesEffect::EffectEmpPulse(const char* texture, int mode) {
    // Must run before the frame tests, so that the call which resets the count already continues
    // with 0. The duration is made endless at the same moment.
    if (m_stateCnt > kEmpLastCount) {
        m_stateCnt = 0;
        m_duration = fx::kEndlessDuration;
    }
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0) && !fx::AtFrame(*this, kEmpSecondFrame)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 132, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 1.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        // Ticks start at 0, -20, -40 and -60, which spaces the four layers 20 ticks apart. Use
        // sets the tick to 0, so this line has to follow it.
        layer.tick = -20 * k;
        layer.arc = RandomDegrees();
        layer.height = 10.0f;
        layer.angle = RandomDegrees();
        layer.alpha = 200;
        layer.values[4] = 10.0f;
        layer.values[3] = static_cast<float>(k);
        layer.values[5] = static_cast<float>(mode);
    }
}

void CTesEffect::EffectFootprint(const char* texture, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 67, texture);
    if (prim == nullptr) {
        return;
    }
    // Only flag 1 gives the larger size and radius; any other value gives size 0 and radius 5.
    const bool big = flag == 1;
    prim->m_renderFlag = 1;
    prim->m_curSize = big ? 100.0f : 0.0f;
    PrimScratch& layer = Use(*prim, 0);
    layer.radius = big ? 6.0f : 5.0f;
    layer.tilt = 0;
    // The launcher passes the step's angle in m_targetPos.x.
    layer.angle = static_cast<std::int16_t>(fx::CarriedCount(*this));
    layer.alpha = 150;
    layer.values[0] = -0.2f;
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectRisingDiscs(const char* texture, int kind) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    const bool low = kind == kLowDiscKind;
    const float d = low ? 15.0f : 70.0f;
    // The end point moves sideways as well as up: 15 in x and z and 60 up for kind 10, otherwise
    // 70 and 300.
    const C3dVector top{m_pos.x - d, m_pos.y - (low ? 60.0f : 300.0f), m_pos.z - d};
    CEffectPrim* prim = fx::LaunchStandard(*this, 66, texture);
    if (prim != nullptr) {
        const DiscGroup group = DiscGroupOf(kind);
        for (int k = 0; k < 4; ++k) {
            PrimScratch& layer = Use(*prim, k);
            layer.alpha = Short(group.alpha);
            layer.radius = 0.0f;
            if (k < 3) {
                layer.height = group.firstHeight + group.heightStep * static_cast<float>(k);
            } else {
                // The fourth disc starts with its tick already at 180 and has the same height as
                // the first disc.
                layer.tick = kLastDiscStart;
                layer.height = group.firstHeight;
            }
            layer.values[0] = layer.height;
            layer.angle = Short(25 * k);
            layer.points[1] = m_pos;
            layer.points[3] = top;
            layer.flags[0] = static_cast<std::uint8_t>(kind);
        }
    }
    // Runs even when the launch failed, so the target moves to the end point regardless.
    m_targetPos = top;
}

void CTesEffect::EffectGoldenDiscs(int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 37, flag == 1 ? "effect\\ring_black.tga" : "effect\\ring_yellow.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 1.0f;
    for (int k = 0; k < 2; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.height = 60.0f;
        // Two discs a quarter turn apart, at angles 0 and 90.
        layer.angle = Short(90 * k);
        layer.alpha = 0;
        layer.values[0] = 24.0f;
        layer.values[1] = 3.2f;
        layer.values[2] = 0.0f;
    }
    fx::SwitchOffLayers(*prim, 2);
}

void CTesEffect::EffectGrandCross(int alpha, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Placed after the frame test, so it does not sound on calls at other frames, and before the
    // launch, so it is heard even if no primitive could be made.
    fx::SoundAtEffect(*this, "effect\\cru_grand cross.wav");
    const bool dark = flag == 1;
    CEffectPrim* prim = fx::LaunchStandard(*this, 34, dark ? "effect\\ring_black.tga" : "effect\\ring_white.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = dark ? 12.0f : 1.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = Use(*prim, k);
        layer.arc = 90;
        layer.height = 120.0f;
        // The alpha comes from the entry, so it is clamped to 16 bits and not cut off.
        layer.alpha = Short(alpha);
        layer.radius = 19.9f;
        layer.tilt = 90;
        layer.flags[4] = static_cast<std::uint8_t>(flag);
        layer.angle = kCrossLayers[k].spin;
        layer.flags[0] = kCrossLayers[k].first;
        layer.flags[1] = kCrossLayers[k].second;
    }
}

void CTesEffect::EffectTargetMark() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 112, "effect\\magic_target.tga");
    if (prim == nullptr) {
        return;
    }
    // Radius and alpha stay 0: the mark draws at its own size and colour.
    PrimScratch& layer = Use(*prim, 0);
    layer.angle = 0;
    fx::SwitchOffLayers(*prim, 1);
}

namespace fx {

void AddFlashRoutineSlots(std::vector<EffectSlotBinding>& bindings) {
    // The template argument fixes how the entry's arguments are read, so a routine whose
    // parameters change needs the matching slot template here.
    bindings.push_back({"routine 416", TextureSlot<&CTesEffect::EffectShockBillboard>});
    bindings.push_back({"routine 438", TextureSlot<&CTesEffect::EffectCloudPuffs>});
    bindings.push_back({"routine 437", TextureSlot<&CTesEffect::EffectBlueHalo>});
    bindings.push_back({"routine 366", StarBurstSlot});
    bindings.push_back({"routine 334", KindSlot<&CTesEffect::EffectGroundFlash>});
    bindings.push_back({"routine 374", TextureKindSlot<&CTesEffect::EffectAuraBands>});
    bindings.push_back({"routine 726a", TextureSlot<&CTesEffect::EffectIceDisc>});
    bindings.push_back({"routine 517", TextureSlot<&CTesEffect::EffectSpinFlash>});
    bindings.push_back({"routine 242", TextureKindSlot<&CTesEffect::EffectTextureFlash>});
    bindings.push_back({"routine 318", TextureKindSlot<&CTesEffect::EffectPulseDisc>});
    bindings.push_back({"routine 340", TextureSlot<&CTesEffect::EffectLateFlash>});
    bindings.push_back({"routine 303", KindSlot<&CTesEffect::EffectTwinSlash>});
    bindings.push_back({"routine 439", LineBurstSlot});
    bindings.push_back({"routine 300", KindSlot<&CTesEffect::EffectCrossWave>});
    bindings.push_back({"routine 703", TextureKindSlot<&CTesEffect::EffectRisingRings>});
    bindings.push_back({"routine 757", TextureKindSlot<&CTesEffect::EffectEmpPulse>});
    bindings.push_back({"routine 326", TextureKindSlot<&CTesEffect::EffectFootprint>});
    bindings.push_back({"routine 307", TextureKindSlot<&CTesEffect::EffectRisingDiscs>});
    bindings.push_back({"routine 226a", GrandCrossSlot});
    bindings.push_back({"routine 226b", KindSlot<&CTesEffect::EffectGoldenDiscs>});
    bindings.push_back({"routine 513", TargetMarkSlot});
}

} // namespace fx
