// Floating billboards: camera-facing pictures near the owner that rise, fall, bob, circle
// or play a texture strip. The routines only give the start values; the billboard
// primitives move, turn and fade the pictures by themselves.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "state/game_state.h"

namespace {

// Launches picture primitives for skill effects and writes the start values into their scratch
// layers. A slot function unpacks the call's arguments and hands them to one CTesEffect routine,
// and AddFloatingBillboardSlots pairs the slots with their names. Each routine calls FollowOwner
// first, leaves unless the frame counter is one it launches on, and leaves again when the launch
// gives null. Some routines launch once at frame 0, others repeat at a fixed interval up to a last
// frame. The layer field that carries the kind differs from primitive to primitive, so setup code
// can't be moved between routines unchecked.
constexpr int kGlintPrim = 59;
constexpr int kSparkPrim = 136;
constexpr int kStripPrim = 140;
constexpr int kStickPrim = 141;
constexpr int kCirclingLightPrim = 151;
constexpr int kNotePrim = 156;
constexpr int kStonePrim = 157;
constexpr int kTreePrim = 160;

// A layer's free values by number: aux[0..2] are point 0, aux[3..5] point 1 and so on.
float& Aux(PrimScratch& layer, int i) {
    // The quotient picks the point and the remainder the axis: aux[7] is point 2 (7 / 3) and y (7
    // % 3 is 1). The index isn't checked, and the returned reference lets callers assign straight
    // into the layer.
    C3dVector& point = layer.points[i / 3];
    return i % 3 == 0 ? point.x : i % 3 == 1 ? point.y : point.z;
}

// The picture's ground place (aux[0] and aux[2]).
void PlaceAt(PrimScratch& layer, float x, float z) {
    Aux(layer, 0) = x;
    Aux(layer, 2) = z;
}

// ---- Rising glints and snow (primitive 59) ----

// "effect\흡기.wav"
constexpr const char* kInhaleWave = "effect\\\xC8\xED\xB1\xE2.wav";
constexpr int kItemGlintKind = 2;
constexpr int kGlintLastFrame = 20;
// Together with the last frame this gives the launch frames 0, 4, 8, 12, 16 and 20.
constexpr int kGlintEvery = 4;
constexpr int kSnowLastFrame = 100;
// Launch frames run 0, 8, 16 up to 96; the limit of 100 is no multiple of 8, so nothing starts on
// it.
constexpr int kSnowEvery = 8;

// The picture style of a glint and of a snow flake by kind (kinds past the rows use the
// last one).
constexpr std::uint8_t kGlintStyles[] = {11, 1, 11, 18, 1};
constexpr std::uint8_t kSnowStyles[] = {11, 1, 1, 13, 1};

std::uint8_t StyleOf(const std::uint8_t (&styles)[5], int kind) {
    // Kinds 0 to 3 index their own entry, while 4 and above and negative kinds share entry 4.
    // Glint kind 3 gives 18, kind 9 gives 1.
    return styles[kind >= 0 && kind < 4 ? kind : 4];
}

// The rest of a rising picture once its place is drawn: the rise speed from
// `riseBase`, the blink near the end of the rise and the style.
void FinishRisingPicture(PrimScratch& layer, float y, float riseBase, std::uint8_t style) {
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    // Only the height is set here, so the caller has to fill aux[0] and aux[2] through PlaceAt.
    Aux(layer, 1) = y - 6.0f;
    layer.angle = 0;
    layer.values[1] = 0.0f;
    // Adds a random 0 to 0.19 to the base so that pictures launched together drift apart: glints
    // (base 0.2) get 0.2 to 0.39, snow (base 0.1) gets 0.1 to 0.29.
    layer.values[2] = static_cast<float>(fx::Rand() % 20) * 0.01f + riseBase;
    layer.arc = 0;
    layer.flags[0] = 0;
    layer.flags[1] = 1;
    layer.flags[2] = style;
    layer.values[7] = 0.0f;
}

// ---- Vortex picture (primitive 140) ----

constexpr int kVortexLastFrame = 80;
// Launch frames are 0, 25, 50 and 75. The limit of 80 adds no fifth launch.
constexpr int kVortexEvery = 25;
constexpr int kVortexKind = 4;
constexpr float kVortexDefaultSize = 30.0f;
constexpr const char* kVortexStrip[] = {"effect\\tv-1.bmp", "effect\\tv-2.bmp", "effect\\tv-3.bmp",
                                        "effect\\tv-4.bmp", "effect\\tv-5.bmp", "effect\\tv-6.bmp",
                                        "effect\\tv-7.bmp", "effect\\tv-8.bmp"};

// The picture style of the vortex kind by effect id; 804 has the style of the other kinds.
struct VortexStyle {
    int effectId;
    std::uint8_t style;
};
constexpr std::uint8_t kVortexPlainStyle = 17;
constexpr VortexStyle kVortexStyles[] = {{804, kVortexPlainStyle}, {970, 20}, {971, 18}, {972, 17}, {973, 19}};

// Looks the id up row by row and falls back to the plain style, so 970 gives 20 and an id without
// a row gives 17.
std::uint8_t VortexStyleOf(int effectId) {
    for (const VortexStyle& row : kVortexStyles) {
        if (row.effectId == effectId) {
            return row.style;
        }
    }
    return kVortexPlainStyle;
}

// One sound and the frame it starts on. Rows may share a frame, as the first two do, and then both
// play.
struct TimedWave {
    int frame;
    const char* wave;
};
constexpr TimedWave kVortexWaves[] = {
    {0, "effect\\wizard_meteo.wav"},  {0, "effect\\hunter_burstmine.wav"}, {10, "effect\\wl_quadstorm.wav"},
    {20, "effect\\wl_quadstorm.wav"}, {50, "effect\\wl_quadstorm.wav"},    {80, "effect\\wl_quadstorm.wav"},
};

// ---- Tree (primitive 160) ----

struct TreeKind {
    int kind;
    float radius;
    float lift; // aux[7] = y - lift
    std::uint8_t style;
};
constexpr TreeKind kTreeKinds[] = {{30, 36.0f, 0.0f, 19}, {31, 36.0f, 0.0f, 21}};
// Holds the look for kinds without a row. Its -1 is never compared, because the search runs over
// kTreeKinds only.
constexpr TreeKind kTreeOther{-1, 5.0f, 10.0f, 2};

// The returned reference points at a constant with static lifetime, so callers may keep it.
const TreeKind& TreeKindOf(int kind) {
    for (const TreeKind& row : kTreeKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kTreeOther;
}

// ---- Falling stones (primitive 157) ----

constexpr int kStoneLastFrame = 990;
// Launch frames are 0, 10, 20 up to 990, which makes 100 batches of stones.
constexpr int kStoneEvery = 10;

// ---- Slots ----

char KindArg(const EffectCall& c, std::size_t i) { return static_cast<char>(fx::CharArg(c, i)); }

// The slots that take both a text and a kind read the text from argument 0 and the kind from
// argument 1. They report true whether or not the routine launched anything.
bool SlotRisingGlints(CTesEffect& e, const EffectCall& c) {
    e.EffectRisingGlints(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}
bool SlotSnowfall(CTesEffect& e, const EffectCall& c) {
    e.EffectSnowfall(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}
bool SlotSingleSpark(CTesEffect& e, const EffectCall& c) {
    e.EffectSingleSpark(fx::TextArg(c, 0));
    return true;
}

// 1569 names its note "P" in a clause the slot reads whole: the file follows the
// minimal-effects switch on every call, kind 2.
constexpr const char* kReverbNote[2] = {"effect\\new_reverberation\\melody_a.bmp",
                                        "effect\\mineffect\\new_reverberation\\melody_a.bmp"};
constexpr char kReverbNoteKind = 2;

bool SlotSingleNote(CTesEffect& e, const EffectCall& c) {
    // Has to come before the ordinary branch, which would read arguments that this clause doesn't
    // have. Both conditions must hold: no split arguments and a text that begins with "P, ".
    if (c.args.empty() && c.text.starts_with("P, ")) {
        // The switch is read on each call, so a change takes effect with the next one. Only the
        // value 1 selects the second file.
        e.EffectSingleNote(kReverbNote[g_gameState.m_minEffect == 1 ? 1 : 0], kReverbNoteKind);
        return true;
    }
    e.EffectSingleNote(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}
// This clause carries no texture, so the kind is argument 0 here and not argument 1.
bool SlotVortexDrop(CTesEffect& e, const EffectCall& c) {
    e.EffectVortexDrop(KindArg(c, 0));
    return true;
}
bool SlotTreeBillboard(CTesEffect& e, const EffectCall& c) {
    e.EffectTreeBillboard(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}
bool SlotFreezingStick(CTesEffect& e, const EffectCall& c) {
    e.EffectFreezingStick(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}
bool SlotFallingStones(CTesEffect& e, const EffectCall& c) {
    e.EffectFallingStones(fx::TextArg(c, 0));
    return true;
}
bool SlotWhiteLight(CTesEffect& e, const EffectCall& c) {
    e.EffectWhiteLight(fx::TextArg(c, 0), KindArg(c, 1));
    return true;
}

} // namespace

// Launches a batch of four layers every fourth frame. Kind 2 uses the caller's texture and a wider
// spread, the other kinds use two fixed textures, and only kinds 0 and 1 start a sound.
void CTesEffect::EffectRisingGlints(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        if (kind == 0) {
            fx::SoundAtEffect(*this, "_heal_effect.wav", -40.0f);
        } else if (kind == 1) {
            fx::SoundAtEffect(*this, kInhaleWave, -80.0f);
        }
    }
    // The test for negative counts is needed because -4 % 4 is also 0 and would pass as a launch
    // frame.
    if (m_stateCnt < 0 || m_stateCnt > kGlintLastFrame || m_stateCnt % kGlintEvery != 0) {
        return;
    }
    const bool item = kind == kItemGlintKind;
    CEffectPrim* prim = item ? fx::LaunchStandardTextures(*this, kGlintPrim, {texture, texture})
                             : fx::LaunchStandardTextures(*this, kGlintPrim, {"effect\\pok1.tga", "effect\\pok3.tga"});
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_pos = m_pos;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        if (item) {
            // An item batch shows two pictures: layers 0 and 1 get a radius of 2.0 to 3.0, while
            // layers 2 and 3 have their kind set back to 0.
            if (k < 2) {
                layer.radius = static_cast<float>(fx::Rand() % 11) * 0.1f + 2.0f;
            } else {
                layer.kind = 0;
            }
            // Offsets run from -9 to 9. The two draws stand in separate statements because C++
            // leaves the order of argument evaluation open, and x and z could otherwise swap their
            // random numbers.
            const int dx = fx::Rand() % 19 - 9;
            const int dz = fx::Rand() % 19 - 9;
            PlaceAt(layer, m_pos.x + static_cast<float>(dx), m_pos.z + static_cast<float>(dz));
        } else {
            // Other kinds fill all four layers with smaller pictures, radius 1.5 to 2.4, within 3
            // units of the centre on each axis.
            layer.radius = static_cast<float>(fx::Rand() % 10) * 0.1f + 1.5f;
            const int dx = fx::Rand() % 7 - 3;
            const int dz = fx::Rand() % 7 - 3;
            PlaceAt(layer, m_pos.x + static_cast<float>(dx), m_pos.z + static_cast<float>(dz));
        }
        FinishRisingPicture(layer, m_pos.y, 0.2f, StyleOf(kGlintStyles, kind));
    }
}

// Starts a batch of flakes every eighth frame. The text argument has no effect because both snow
// textures are fixed.
void CTesEffect::EffectSnowfall(const char*, char kind) {
    fx::FollowOwner(*this);
    if (m_stateCnt < 0 || m_stateCnt > kSnowLastFrame || m_stateCnt % kSnowEvery != 0) {
        return;
    }
    CEffectPrim* prim =
        fx::LaunchStandardTextures(*this, kGlintPrim, {"effect\\E9_snow03.tga", "effect\\E9_snow02.tga"});
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_pos = m_pos;
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.tick = 0;
        layer.radius = static_cast<float>(fx::Rand() % 6) * 0.1f + 1.5f;
        layer.values[8] = 0.0f;
        layer.alpha = 0;
        // A random distance of 0 to 40 and a random angle place the flake in a disc. Since the
        // distance is drawn evenly, flakes lie denser near the middle than at the rim.
        const int r = fx::Rand() % 41;
        const int a = fx::Rand() % 360;
        PlaceAt(layer, m_pos.x + CosDeg(a) * static_cast<float>(r), m_pos.z + SinDeg(a) * static_cast<float>(r));
        // Spreads the start heights. FinishRisingPicture takes off 6 more, so aux[1] ends between
        // y - 6 and y - 36.
        const int drop = fx::Rand() % 31;
        FinishRisingPicture(layer, m_pos.y - static_cast<float>(drop), 0.1f, StyleOf(kSnowStyles, kind));
    }
}

// Fills a single layer, once, at frame 0. The values match those of a rising picture except for
// the arc of 45 and a start height without the 6 unit shift.
void CTesEffect::EffectSingleSpark(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kSparkPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    prim->m_pos = m_pos;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 1.0f;
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    // Copies the whole position into point 0, which sets aux[0] to aux[2] at once.
    layer.points[0] = m_pos;
    layer.angle = 0;
    layer.values[1] = 0.0f;
    layer.values[2] = static_cast<float>(fx::Rand() % 20) * 0.01f + 0.1f;
    layer.arc = 45;
    layer.flags[0] = 0;
    layer.flags[1] = 1;
    layer.flags[2] = 1;
    layer.values[7] = 0.0f;
}

void CTesEffect::EffectSingleNote(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kNotePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 6.0f;
    layer.values[8] = 0.0f;
    layer.alpha = 120;
    PlaceAt(layer, m_pos.x, m_pos.z);
    // The height goes into aux[7] (y of point 2) for this primitive, not into aux[1] as for the
    // glints.
    Aux(layer, 7) = m_pos.y - 6.0f;
    layer.angle = static_cast<std::int16_t>(fx::Rand() % 360);
    layer.arc = 45;
    layer.flags[0] = 0;
    // The note takes its kind in flags[1]; the vortex, tree and stick take it in flags[4], the
    // circling light in flags[0].
    layer.flags[1] = static_cast<std::uint8_t>(kind);
}

void CTesEffect::EffectVortexDrop(char kind) {
    fx::FollowOwner(*this);
    // The sounds are handled before the launch test, because frames 10, 20 and 80 are no launch
    // frames and the early return would silence them.
    for (const TimedWave& sound : kVortexWaves) {
        if (fx::AtFrame(*this, sound.frame)) {
            fx::SoundAtEffect(*this, sound.wave);
        }
    }
    if (m_stateCnt < 0 || m_stateCnt > kVortexLastFrame || m_stateCnt % kVortexEvery != 0) {
        return;
    }
    // Only kind 4 plays the eight-picture strip and looks its style up by effect id. Other kinds
    // get a null texture entry and the plain style.
    const bool strip = kind == kVortexKind;
    CEffectPrim* prim = fx::Launch(*this, kStripPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    if (strip) {
        fx::FillTextures(*prim, {kVortexStrip[0], kVortexStrip[1], kVortexStrip[2], kVortexStrip[3], kVortexStrip[4],
                                 kVortexStrip[5], kVortexStrip[6], kVortexStrip[7]});
    } else {
        fx::FillTextures(*prim, {nullptr});
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    // A size parameter of zero or below counts as not given and yields 30.
    layer.radius = m_param1 > 0.0f ? m_param1 : kVortexDefaultSize;
    Aux(layer, 7) = m_pos.y - 10.0f;
    layer.flags[2] = strip ? VortexStyleOf(m_effectId) : kVortexPlainStyle;
    layer.arc = strip ? 120 : 135;
    layer.values[10] = strip ? 1.0f : 0.0f;
    layer.values[8] = 0.0f;
    layer.alpha = 200;
    // The ground place comes from the target, not from the owner. The two heights have different
    // sources as well: aux[7] is the effect's y - 10, aux[1] the target's y - 35.
    Aux(layer, 0) = m_targetPos.x;
    Aux(layer, 2) = m_targetPos.z;
    Aux(layer, 1) = m_targetPos.y - 35.0f;
    layer.angle = static_cast<std::int16_t>(fx::Rand() % 360);
    layer.flags[0] = 0;
    layer.flags[4] = static_cast<std::uint8_t>(kind);
}

void CTesEffect::EffectTreeBillboard(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kTreePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    // The kind decides radius, lift and style together. With y at 100, kind 30 gives radius 36 and
    // aux[7] 100, while kind 5 gives radius 5 and aux[7] 90.
    const TreeKind& look = TreeKindOf(kind);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = look.radius;
    Aux(layer, 7) = m_pos.y - look.lift;
    layer.flags[2] = look.style;
    layer.values[10] = 0.0f;
    layer.arc = 135;
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    PlaceAt(layer, m_pos.x, m_pos.z);
    layer.angle = static_cast<std::int16_t>(fx::Rand() % 360);
    layer.flags[0] = 0;
    layer.flags[4] = static_cast<std::uint8_t>(kind);
}

// Sets up four layers at the same ground place, once, which differ only in start tick and height.
void CTesEffect::EffectFreezingStick(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kStickPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        // Negative start ticks stagger the layers: 0, -10, -20 and -30.
        layer.tick = -10 * k;
        layer.radius = 20.0f;
        layer.flags[2] = 2;
        // Steps the heights by 10 from y - 30 for layer 0 to y for layer 3.
        Aux(layer, 7) = m_pos.y - 30.0f + 10.0f * static_cast<float>(k);
        layer.arc = 215;
        layer.values[8] = 0.0f;
        layer.alpha = 255;
        PlaceAt(layer, m_pos.x, m_pos.z);
        layer.angle = 0;
        layer.flags[0] = 0;
        layer.flags[4] = static_cast<std::uint8_t>(kind);
    }
}

// Scatters a new batch every tenth frame. The values are drawn per stone, so the order of the Rand
// calls decides which number each field gets.
void CTesEffect::EffectFallingStones(const char* texture) {
    fx::FollowOwner(*this);
    if (m_stateCnt < 0 || m_stateCnt > kStoneLastFrame || m_stateCnt % kStoneEvery != 0) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kStonePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    for (PrimScratch& stone : prim->m_scratch) {
        stone.kind = 1;
        // Gives 2.5 to 3.0 in steps of 0.01; the radius below runs from 7.0 to 10.0 in steps of
        // 0.1.
        stone.height = static_cast<float>(fx::Rand() % 51) * 0.01f + 2.5f;
        stone.radius = static_cast<float>(fx::Rand() % 31) * 0.1f + 7.0f;
        stone.tick = 0;
        stone.arc = static_cast<std::int16_t>(fx::Rand() % 360);
        stone.values[0] = static_cast<float>(fx::Rand() % 33);
        // A plain value from -80 to -60 with no effect height added, unlike aux[1] of the other
        // pictures.
        Aux(stone, 1) = static_cast<float>(fx::Rand() % 21 - 80);
        stone.alpha = 0;
        stone.flags[0] = static_cast<std::uint8_t>(fx::Rand() % 3);
    }
}

void CTesEffect::EffectWhiteLight(const char* texture, char kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kCirclingLightPrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& light = prim->m_scratch[0];
    light.kind = 1;
    light.tick = 0;
    light.radius = 2.5f;
    light.values[10] = m_targetPos.y;
    light.values[13] = 0.0f;
    light.values[14] = 0.0f;
    light.values[15] = 0.0f;
    // Draws four separate start angles of 0 to 359, so that two lights launched together don't
    // move alike. The loop stays clear of values[10] and values[13] to [15] set above.
    for (int i = 0; i < 4; ++i) {
        light.values[i] = static_cast<float>(fx::Rand() % 360);
    }
    // aux[3] is x of point 1, and aux[6] to aux[8] are point 2 as (-30, -40, 0).
    Aux(light, 3) = 5.0f;
    Aux(light, 6) = -30.0f;
    Aux(light, 7) = -40.0f;
    Aux(light, 8) = 0.0f;
    light.flags[0] = static_cast<std::uint8_t>(kind);
}

namespace fx {

// Only appends, so bindings added earlier stay in place. The slots are local to this file and can
// be reached from outside only through this list.
void AddFloatingBillboardSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 331", SlotRisingGlints});
    bindings.push_back({"routine 726b", SlotSnowfall});
    bindings.push_back({"routine 796", SlotSingleSpark});
    bindings.push_back({"routine 856", SlotSingleNote});
    bindings.push_back({"routine 804a", SlotVortexDrop});
    bindings.push_back({"routine 883", SlotTreeBillboard});
    bindings.push_back({"routine 811", SlotFreezingStick});
    bindings.push_back({"routine 857", SlotFallingStones});
    bindings.push_back({"routine 849", SlotWhiteLight});
}

} // namespace fx
