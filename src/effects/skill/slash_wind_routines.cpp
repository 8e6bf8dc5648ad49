// Wind, slash and sonic-wave blades (four staggered blades per primitive around the
// effect) and lens-flare flecks. Every routine follows the owner on every call and, unless
// it says otherwise, launches on frame 0 only.
#include <cstring>
#include <initializer_list>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

constexpr float kBladeLift = 10.0f;
constexpr const char* kPurpleSlash = "effect\\purpleslash.tga";

// A blade primitive at the effect: render flags 5, the effect's duration, the textures
// (none for an empty list) and size 0. With `aimed`, the primitive's goal is the
// effect's target slot, copied bit for bit: the wind that follows an actor reads the
// actor's id from its y.
CEffectPrim* LaunchBlade(CTesEffect& effect, int primId, std::initializer_list<const char*> textures, bool aimed) {
    // The callers follow the owner before coming here, so the position copied below is the owner's
    // current one. A null result means that there are no layers to fill.
    CEffectPrim* p = fx::Launch(effect, primId);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_renderFlag = 5;
    p->m_duration = effect.m_duration;
    if (textures.size() > 0) {
        fx::FillTextures(*p, textures);
    } else {
        // EffectSlashFan takes this path, as it passes an empty list.
        p->m_frameCount = 0;
    }
    p->m_curSize = 0.0f;
    if (aimed) {
        // A plain float assignment might not keep the bits: some integer patterns read as
        // signalling NaNs, which certain floating-point units alter on load and store.
        std::memcpy(static_cast<void*>(&p->m_offset), &effect.m_targetPos, sizeof(C3dVector));
    }
    p->m_pos = effect.m_pos;
    return p;
}

// Blade k in use: its centre `lift` units above `at`, alpha 0, turning angle k.
void StartBlade(PrimScratch& layer, int k, const C3dVector& at, float lift) {
    layer.kind = 1;
    layer.alpha = 0;
    // Subtracting the lift raises the blade, since smaller y is higher here.
    layer.points[0] = C3dVector{at.x, at.y - lift, at.z};
    layer.tilt = static_cast<std::int16_t>(k);
}

// The blades whose height above the effect wavers by up to four units.
float WaveringLift() { return kBladeLift - static_cast<float>(Rand(5)); }

// ---- Wind blade kinds ----

struct WindBladeKind {
    float radius;
    bool setsSide; // false: pointFlags[2] keeps what it holds
    std::uint8_t side;
    std::uint8_t look;
    std::uint8_t narrow;
};
// Kinds come in pairs that differ in side alone: 0 and 1, 2 and 3, 4 and 5.
constexpr WindBladeKind kWindBladeKinds[6] = {
    {25.0f, true, 0, 0, 0}, {25.0f, true, 1, 0, 0}, {6.0f, true, 0, 2, 1},
    {6.0f, true, 1, 2, 1},  {25.0f, true, 0, 3, 0}, {25.0f, true, 1, 3, 0},
};
// Kinds past the table.
constexpr WindBladeKind kWindBladeOther = {6.0f, false, 0, 2, 1};

// Both ends are checked, so a negative kind also gets the fallback row instead of reading outside
// the table. The result refers to a constant and stays valid.
const WindBladeKind& WindBladeKindOf(int kind) {
    return kind >= 0 && kind < 6 ? kWindBladeKinds[kind] : kWindBladeOther;
}

// ---- Wind cross ----

constexpr int kCrossFrames = 5;
constexpr float kCrossStep = 5.0f;
// Centre of the cross's blades by frame, in steps along x and z.
constexpr int kCrossCentres[kCrossFrames][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// ---- Lens flare ----

struct FlareLook {
    // A layer's start tick is frameBase - Rand(frameDraw): -10 to -34 for kFlare and -20 to -29
    // for kFlareSmall.
    int frameBase;
    int frameDraw;
    float growth;
    float second;
    std::uint8_t span;
};
constexpr FlareLook kFlare = {-10, 25, 3.0f, 0.7f, 24};
constexpr FlareLook kFlareSmall = {-20, 10, 2.0f, 1.0f, 16};
constexpr float kFlareLift = 9.0f;

void LaunchFlare(CTesEffect& effect, const char* texture, int mode, const FlareLook& look) {
    fx::FollowOwner(effect);
    CEffectPrim* p = fx::LaunchStandard(effect, 44, texture);
    // The lift moves the effect itself, after the launch and even when the launch failed. Each
    // call raises it by another 9 units unless FollowOwner resets the position, so callers come
    // here on frame 0 only.
    effect.m_pos.y -= kFlareLift;
    if (p == nullptr) {
        return;
    }
    for (PrimScratch& layer : p->m_scratch) {
        layer.kind = 1;
        layer.radius = -10.0f;
        layer.tilt = static_cast<std::int16_t>(Rand(360));
        layer.arc = static_cast<std::int16_t>(Rand(360));
        layer.alpha = 0;
        layer.flags[0] = static_cast<std::uint8_t>(mode);
        layer.flags[1] = look.span;
        layer.flags[2] = 0;
        layer.flags[3] = 0;
        // Each layer draws its own negative start tick, so the flecks do not all begin together.
        layer.tick = look.frameBase - Rand(look.frameDraw);
        layer.values[0] = look.growth;
        layer.values[1] = look.second;
    }
}

// ---- Slots ----

bool SlotWindBlade(CTesEffect& e, const EffectCall& c) {
    e.EffectWindBlade(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}
bool SlotWindGust(CTesEffect& e, const EffectCall& c) {
    e.EffectWindGust(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}
bool SlotWindCross(CTesEffect& e, const EffectCall& c) {
    e.EffectWindCross(fx::TextArg(c, 0));
    return true;
}
bool SlotWindSlash(CTesEffect& e, const EffectCall& c) {
    e.EffectWindSlash(fx::TextArg(c, 0));
    return true;
}
bool SlotSlashFan(CTesEffect& e, const EffectCall& c) {
    e.EffectSlashFan(fx::CallInt(c));
    return true;
}
bool SlotPurpleSlash(CTesEffect& e, const EffectCall& c) {
    e.EffectPurpleSlash(fx::CallInt(c));
    return true;
}
// This slot has no texture argument, so its kind is argument 0, where the texture slots have
// theirs at 1.
bool SlotSonicSlash(CTesEffect& e, const EffectCall& c) {
    e.EffectSonicSlash(fx::CharArg(c, 0));
    return true;
}
bool SlotLensFlare(CTesEffect& e, const EffectCall& c) {
    e.EffectLensFlare(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}
bool SlotLensFlareSmall(CTesEffect& e, const EffectCall& c) {
    e.EffectLensFlareSmall(fx::TextArg(c, 0), fx::CharArg(c, 1));
    return true;
}

} // namespace

void CTesEffect::EffectWindBlade(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* p = LaunchBlade(*this, 122, {texture}, true);
    if (p == nullptr) {
        return;
    }
    const WindBladeKind& look = WindBladeKindOf(kind);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        StartBlade(layer, k, m_pos, kBladeLift);
        layer.tick = 0;
        layer.angle = 0;
        layer.values[1] = 2.0f;
        layer.flags[0] = 0;
        layer.flags[1] = 0;
        layer.radius = look.radius;
        // For a kind outside 0 to 5 the side flag is left as the launch set it; the rest of the
        // look then equals that of kinds 2 and 3.
        if (look.setsSide) {
            layer.flags[2] = look.side;
        }
        layer.flags[3] = look.look;
        layer.flags[4] = look.narrow;
    }
}

void CTesEffect::EffectWindGust(const char* texture, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* p = LaunchBlade(*this, 125, {texture}, true);
    if (p == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        StartBlade(layer, k, m_pos, kBladeLift);
        layer.tick = 0;
        // Each blade draws its own radius, 10 to 15 in steps of 0.5, and below its own values[1],
        // 1.0 to 3.0 in steps of 0.1, so the four do not move as one.
        layer.radius = 10.0f + 0.5f * static_cast<float>(Rand(11));
        layer.angle = 0;
        layer.values[1] = 1.0f + 0.1f * static_cast<float>(Rand(21));
        // The flag is cut to one byte. Flags 0, 1 and 4 are not written here, unlike in
        // EffectWindBlade.
        layer.flags[2] = static_cast<std::uint8_t>(flag);
        layer.flags[3] = 1;
    }
}

void CTesEffect::EffectWindCross(const char* texture) {
    fx::FollowOwner(*this);
    // One primitive is launched per frame on frames 0 to 4. The window also keeps m_stateCnt a
    // valid row of kCrossCentres below, so the two must change together.
    if (!fx::InFrames(*this, 0, kCrossFrames - 1)) {
        return;
    }
    CEffectPrim* p = LaunchBlade(*this, 126, {texture}, true);
    if (p == nullptr) {
        return;
    }
    // On frame 2 the row is {-1, 0}, which puts the centre 5 units along negative x from the
    // effect; frame 0 uses the effect's own position.
    const int* step = kCrossCentres[m_stateCnt];
    const C3dVector centre{m_pos.x + kCrossStep * static_cast<float>(step[0]), m_pos.y,
                           m_pos.z + kCrossStep * static_cast<float>(step[1])};
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        // The blades are staggered by one tick: blade 3 starts at 0 and blade 0 at -3.
        layer.tick = k - 3;
        layer.radius = 20.0f;
        // The lift is drawn anew for each blade, so the four of one primitive can sit at heights 6
        // to 10 units above the centre.
        StartBlade(layer, k, centre, WaveringLift());
        layer.angle = static_cast<std::int16_t>(Rand(360));
        layer.values[1] = 1.5f;
        layer.flags[0] = 0;
        layer.flags[3] = 1;
    }
}

void CTesEffect::EffectWindSlash(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* p = LaunchBlade(*this, 119, {texture}, true);
    if (p == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        layer.tick = k - 3;
        layer.radius = 20.0f;
        StartBlade(layer, k, m_pos, WaveringLift());
        layer.angle = 0;
        layer.values[1] = 0.8f;
        // Clears flags 0 to 3 only; EffectPurpleSlash clears flag 4 as well.
        for (int i = 0; i < 4; ++i) {
            layer.flags[i] = 0;
        }
    }
}

void CTesEffect::EffectSlashFan(int mode) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // No texture is given here; the mode is handed to every blade through flags[0] instead.
    CEffectPrim* p = LaunchBlade(*this, 120, {}, true);
    if (p == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        layer.tick = k - 3;
        StartBlade(layer, k, m_pos, WaveringLift());
        layer.angle = 0;
        layer.values[1] = 0.8f;
        layer.flags[0] = static_cast<std::uint8_t>(mode);
        layer.radius = 0.0f;
    }
}

void CTesEffect::EffectPurpleSlash(int angle) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Not aimed: the primitive's goal is left as the launch set it, and the direction comes from
    // the angle argument.
    CEffectPrim* p = LaunchBlade(*this, 92, {kPurpleSlash}, false);
    if (p == nullptr) {
        return;
    }
    // Drawn once for the whole primitive so that the blades keep their one-tick spacing. A delay
    // of 5 gives ticks -33, -32, -31 and -30; a delay of 0 gives -28 to -25.
    const int delay = Rand(6);
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        layer.tick = k - delay - 28;
        layer.radius = 20.0f;
        StartBlade(layer, k, m_pos, WaveringLift());
        // The angle is narrowed to 16 bits without being wrapped to a full turn, so it should
        // arrive as a small degree value.
        layer.angle = static_cast<std::int16_t>(angle);
        layer.values[1] = 0.8f;
        for (int i = 0; i < 5; ++i) {
            layer.flags[i] = 0;
        }
    }
}

void CTesEffect::EffectSonicSlash(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Kind 1 gets the four wave textures and any other kind the single purple one. The kind is
    // also passed on in flags[1] below, so it affects more than this choice.
    CEffectPrim* p = kind == 1 ? LaunchBlade(*this, 86,
                                             {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga",
                                              "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"},
                                             true)
                               : LaunchBlade(*this, 86, {kPurpleSlash}, true);
    if (p == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        // The same stagger as the purple slash but with no random delay, so the ticks are -28 to
        // -25 on every launch.
        layer.tick = k - 28;
        layer.radius = 20.0f;
        StartBlade(layer, k, m_pos, WaveringLift());
        layer.angle = 0;
        layer.values[1] = 0.8f;
        layer.flags[0] = 0;
        layer.flags[1] = static_cast<std::uint8_t>(kind);
    }
}

void CTesEffect::EffectLensFlare(const char* texture, int mode) {
    // The following happens inside LaunchFlare, so this routine moves the effect on frame 0 alone
    // and leaves its position untouched afterwards.
    if (fx::AtFrame(*this, 0)) {
        LaunchFlare(*this, texture, mode, kFlare);
    }
}

void CTesEffect::EffectLensFlareSmall(const char* texture, int mode) {
    // Differs from EffectLensFlare in the look alone: a later start, slower growth and a smaller
    // span.
    if (fx::AtFrame(*this, 0)) {
        LaunchFlare(*this, texture, mode, kFlareSmall);
    }
}

namespace fx {

void AddSlashWindSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 553", SlotWindBlade});
    bindings.push_back({"routine 621", SlotWindGust});
    bindings.push_back({"routine 624", SlotWindCross});
    bindings.push_back({"routine 547", SlotWindSlash});
    bindings.push_back({"routine 551", SlotSlashFan});
    bindings.push_back({"routine 409", SlotPurpleSlash});
    bindings.push_back({"routine 361", SlotSonicSlash});
    bindings.push_back({"routine 262", SlotLensFlare});
    bindings.push_back({"routine 276", SlotLensFlareSmall});
}

} // namespace fx
