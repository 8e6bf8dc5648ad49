// Panel, orb and drifting-object routines: camera-facing panels opening one after the
// other, floating icons and notes, orbiting orbs, rising sparkles, falling water sheets
// and flames animated through a sequence of textures. Unless a routine says otherwise it
// follows its owner on every call.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "gamedata/skill_queries.h"

namespace {

// Gives a whole number from 0 to 359. The routines store it as a starting angle, and also in
// several value slots.
std::int16_t R() { return static_cast<std::int16_t>(fx::Rand(360)); }
// A whole-number draw from 0 to n - 1 returned as a float, so Drawn(7) - 3.0f gives one of -3, -2
// .. 3 and never a fraction.
float Drawn(int n) { return static_cast<float>(fx::Rand(n)); }

// This is an alias for the y of points[2], not a separate field. Assigning points[2] as a whole
// overwrites it, and writing through it changes that point.
float& Aux7(PrimScratch& layer) { return layer.points[2].y; }

// The float launch parameter the effect was given (its level).
float LaunchLevel(const CTesEffect& effect) { return effect.m_param1; }

// Clamps before narrowing, because a plain cast would wrap: 300 becomes 255 here but would become
// 44, and -5 becomes 0 instead of 251.
std::uint8_t ToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// ---- Panels ----

constexpr int kPanelPrim = 68;

// One panel layer waiting `tick` frames, opening from `start`.
void SetPanel(PrimScratch& layer, int tick, float radius, float start, int texture, int mode) {
    // A kind of 1 marks a layer in use. Layers meant to stay idle are given 0, as the ring
    // sparkles do for their last two.
    layer.kind = 1;
    layer.tick = tick;
    layer.radius = radius;
    layer.alpha = 0;
    fx::ClearBand(layer);
    // Written after ClearBand, so that nothing the call resets can wipe the start value or the
    // flags below.
    layer.values[0] = start;
    layer.flags[0] = static_cast<std::uint8_t>(texture);
    layer.flags[4] = static_cast<std::uint8_t>(mode);
}

// Both soul tables are listed against the order of opening: the highest index has the shortest
// wait in EffectSoulPanels, so index 3 opens first and index 0 last.
constexpr const char* kSoulFirst[4] = {"effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga",
                                       "effect\\soul_s.tga"};
constexpr const char* kSoulSecond[4] = {"effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga",
                                        "effect\\soul_l.tga"};

// The asura panels by argument: textures of frames 1 and 21, radius, mode and the
// opening step.
struct AsuraSet {
    const char* first[3];
    const char* second[3];
    float radius;
    int mode;
    // The start distance of panel k is base + step * k. The first set gives 6, 18 and 30, the
    // second 8, 24 and 40. The frame 1 group uses these negated, the frame 21 group as they are.
    float base;
    float step;
};
constexpr AsuraSet kAsuraSets[2] = {
    {{"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
     {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"},
     18.0f,
     0,
     6.0f,
     12.0f},
    {{"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
     {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"},
     24.0f,
     3,
     8.0f,
     16.0f},
};
// The least duration, in frames, that EffectAsuraPanels leaves the effect with. It must stay above
// 21, the frame at which the second group of panels is launched.
constexpr int kAsuraLeast = 350;
constexpr const char* kRingWhite = "effect\\ring_white.tga";

// "유저인터페이스\item\" (code page 949): the skill icons are "<folder><skill id name>.bmp".
constexpr const char* kItemIconFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\";
// The skill whose icon EffectIconPanel shows for kind 2, whatever frame or texture name it was
// given.
constexpr int kPanelSkill = 2285;

std::string ItemIconName(int skillId) { return kItemIconFolder + QuerySkillIdName(skillId) + ".bmp"; }

// A random skill: 9 .. 20 after an even first draw, 80 .. 92 after an odd one.
int RandomPanelSkill() {
    // The parity draw comes first and a second draw picks within the range, so each call takes two
    // random numbers. The two ranges are equally likely although one holds 12 ids and the other
    // 13.
    if (fx::Rand() % 2 == 0) {
        return 9 + fx::Rand(12);
    }
    return 80 + fx::Rand(13);
}

// ---- Floating icons ----

// "effect\블루젬스톤.bmp", "effect\옐로우젬스톤.bmp", "effect\레드젬스톤.bmp" by rand() % 3 = 1, 2, 0.
constexpr const char* kGemstones[3] = {
    "effect\\\xB7\xB9\xB5\xE5\xC1\xAA\xBD\xBA\xC5\xE6.bmp",
    "effect\\\xBA\xED\xB7\xE7\xC1\xAA\xBD\xBA\xC5\xE6.bmp",
    "effect\\\xBF\xBB\xB7\xCE\xBF\xEC\xC1\xAA\xBD\xBA\xC5\xE6.bmp",
};
// The size of this table must match the fx::Rand(8) in FloatingIconTexture.
constexpr const char* kSpells[8] = {"effect\\spell_01.bmp", "effect\\spell_02.bmp", "effect\\spell_03.bmp",
                                    "effect\\spell_04.bmp", "effect\\spell_05.bmp", "effect\\spell_06.bmp",
                                    "effect\\spell_07.bmp", "effect\\spell_08.bmp"};

// Kinds 2, 5 and 8 ignore the name passed in and pick from their own textures at random. Other
// kinds return the caller's pointer unchanged, so it has to stay valid until the launch has used
// it.
const char* FloatingIconTexture(int kind, const char* texture) {
    switch (kind) {
    case 5: return kGemstones[fx::Rand(3)];
    case 2: return fx::Rand() % 2 != 0 ? "effect\\melody_b.bmp" : "effect\\melody_a.bmp";
    case 8: return kSpells[fx::Rand(8)];
    default: return texture;
    }
}

// Kinds without a case share the radius 3, among them the notes of kind 2 and the spells of kind
// 8.
float FloatingIconRadius(int kind) {
    switch (kind) {
    case 1: return 5.0f;
    case 4: return 15.0f;
    case 6: return 8.0f;
    case 9: return 1.5f;
    default: return 3.0f;
    }
}

// The result goes into flags[2] of the layer. Kinds 5 and 6 share mode 4, while kinds 1, 2, 4 and
// 8 fall to the default of 2.
std::uint8_t FloatingIconMode(int kind) {
    switch (kind) {
    case 3: return 3;
    case 5:
    case 6: return 4;
    case 7: return 7;
    case 9: return 9;
    default: return 2;
    }
}

// ---- Waterfall ----

constexpr const char* kWaterfalls[3][3] = {
    {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"},
    {"effect\\waterfall31.tga", "effect\\waterfall32.tga", "effect\\waterfall33.tga"},
    {"effect\\alpha_down.tga", "effect\\alpha_down.tga", "effect\\alpha_down.tga"},
};
// Heights of the four sheets, one per layer, 13 apart. EffectWaterfall reads them only when its
// fall argument is neither 1 nor 10.
constexpr float kFallHeights[4] = {80.0f, 67.0f, 54.0f, 41.0f};

// ---- Spirit orbs ----

constexpr int kMostOrbs = 5;

// Kinds 10 to 13 have a texture each and are also handled apart in EffectSpiritOrbs, which gives
// them a larger radius. A kind added here from 10 upwards gets that treatment as well.
const char* OrbTexture(int kind) {
    switch (kind) {
    case 4: return "effect\\RL_luck_coin_B\\rcoin1.bmp";
    case 10: return "effect\\fire-1.bmp";
    case 11: return "effect\\lightning-1.bmp";
    case 12: return "effect\\water-1.bmp";
    case 13: return "effect\\stone-1.bmp";
    default: return "effect\\thunder_center.bmp";
    }
}

// ---- Flames ----

// The texture sequence of each flame kind.
struct FlameSequence {
    // SetFlameTextures passes this straight to snprintf with one int, so a format must contain
    // exactly one int conversion.
    const char* format; // with the frame number, or null for the listed names
    // The number of textures in the sequence, which is also the primitive's frame count. Names are
    // numbered from 1, so a count of 9 loads 01 to 09.
    int count;
};
constexpr FlameSequence kFlames[4] = {
    {"effect\\dust%02d.bmp", 9},
    {"effect\\torch_red%02d.bmp", 13},
    {"effect\\torch_green%02d.bmp", 13},
    {"effect\\torch_violet%02d.bmp", 13},
};
constexpr const char* kLordStick[11] = {
    "effect\\lord_stick_a.bmp",        "effect\\lord_stick_b.bmp",        "effect\\lord_stick_c.bmp",
    "effect\\lord_stick_e.bmp",        "effect\\lord_stick_f.bmp",        "effect\\lord_stick_g.bmp",
    "effect\\lord_stick_h.bmp",        "effect\\lord_stick_plazma_a.bmp", "effect\\lord_stick_plazma_b.bmp",
    "effect\\lord_stick_plazma_c.bmp", "effect\\lord_blast_stick_a.bmp",
};
// This is one past the last index of kFlames, so the kind has to be tested before that table is
// indexed. Adding a fifth sequence to kFlames would collide with it.
constexpr int kStickKind = 4;

// The flame's textures as frames, in order.
void SetFlameTextures(CEffectPrim& prim, int kind) {
    if (kind == kStickKind) {
        // The 11 here and in the loop below must equal the length of kLordStick. The first texture
        // goes in through SetTexList, so the loop starts at 1.
        prim.m_frameCount = 11;
        prim.SetTexList(fx::Texture(kLordStick[0]));
        for (int i = 1; i < 11; ++i) {
            prim.m_texList[i] = fx::Texture(kLordStick[i]);
        }
        return;
    }
    // A kind outside 0 to 3 falls back to the first sequence rather than reading past the table;
    // -1 and 7 both load the dust textures.
    const FlameSequence& seq = kFlames[kind >= 0 && kind < 4 ? kind : 0];
    prim.m_frameCount = seq.count;
    // No first texture is handed over here, because the loop below fills every entry from index 0.
    // As in the branch above, SetTexList runs before m_texList is written.
    prim.SetTexList(nullptr);
    char name[64];
    for (int i = 0; i < seq.count; ++i) {
        std::snprintf(name, sizeof(name), seq.format, i + 1);
        prim.m_texList[i] = fx::Texture(name);
    }
}

// ---- Arguments of the dispatch's calls ----

int IntArg(const EffectCall& call, std::size_t i) { return std::atoi(fx::TextArg(call, i)); }

// A name argument; the dispatch writes a name left empty as words.
const char* NameArg(const EffectCall& call, std::size_t i) {
    const char* name = fx::TextArg(call, i);
    // The placeholder must match in full; any other text is passed on as the name itself.
    return std::strcmp(name, "an empty name") == 0 ? "" : name;
}

// The icon panels' loop "for j = A to B: an empty name, S j + C, kind": one call per j
// with n = S j + C. False when the text is not such a loop.
bool ForEachIconInLoop(CTesEffect& effect, const std::string& text) {
    int first = 0;
    int last = 0;
    int step = 0;
    int start = 0;
    int kind = 0;
    // Eight bytes hold the seven characters that %7s may read plus the terminator. The width and
    // the buffer size must change together.
    char name[8] = {};
    char again[8] = {};
    const int read = std::sscanf(text.c_str(), "for %7s = %d to %d: an empty name, %d %7s + %d, %d", name, &first,
                                 &last, &step, again, &start, &kind);
    // All seven fields must be read, and the variable in the body must be the one the loop
    // declares, so "for j = ... S k + C" is refused.
    if (read != 7 || std::strcmp(name, again) != 0) {
        return false;
    }
    // The end value is included. "for j = 0 to 3: an empty name, 10 j + 5, 1" calls the routine
    // with n = 5, 15, 25 and 35. Each call acts only at its own frame n, so the whole loop is
    // repeated on each call and the panels still appear one by one. A range that runs backwards
    // makes no calls but still counts as a loop.
    for (int j = first; j <= last; ++j) {
        effect.EffectIconPanel("", step * j + start, kind);
    }
    return true;
}

// The Slot functions adapt a dispatch call to a member routine: they read arguments by position
// and return true even if the routine launched nothing.
bool SlotSoulPanels(CTesEffect& e, const EffectCall&) {
    e.EffectSoulPanels();
    return true;
}
bool SlotAsuraPanels(CTesEffect& e, const EffectCall& c) {
    e.EffectAsuraPanels(IntArg(c, 0));
    return true;
}
bool SlotIconPanel(CTesEffect& e, const EffectCall& c) {
    // The loop form is tried only when the call has no separate arguments. If its text is not a
    // loop, control falls through to the ordinary single call.
    if (c.args.empty() && ForEachIconInLoop(e, c.text)) {
        return true;
    }
    e.EffectIconPanel(NameArg(c, 0), IntArg(c, 1), IntArg(c, 2));
    return true;
}
bool SlotFloatingIcon(CTesEffect& e, const EffectCall& c) {
    e.EffectFloatingIcon(NameArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotSafetyLines(CTesEffect& e, const EffectCall& c) {
    e.EffectSafetyLines(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotRingSparkles(CTesEffect& e, const EffectCall& c) {
    e.EffectRingSparkles(fx::TextArg(c, 0), IntArg(c, 1));
    return true;
}
// Takes nothing from the call. The size of this effect comes from its launch level, which the
// routine reads for itself.
bool SlotThunderParticle(CTesEffect& e, const EffectCall&) {
    e.EffectThunderParticle();
    return true;
}
bool SlotHealSparkle(CTesEffect& e, const EffectCall&) {
    e.EffectHealSparkle();
    return true;
}
bool SlotWaterfall(CTesEffect& e, const EffectCall& c) {
    e.EffectWaterfall(IntArg(c, 0), IntArg(c, 1), IntArg(c, 2));
    return true;
}
bool SlotSuperAura(CTesEffect& e, const EffectCall& c) {
    e.EffectSuperAura(IntArg(c, 0), IntArg(c, 1));
    return true;
}
bool SlotSpiritOrbs(CTesEffect& e, const EffectCall& c) {
    e.EffectSpiritOrbs(IntArg(c, 0));
    return true;
}
bool SlotAnimatedFlame(CTesEffect& e, const EffectCall& c) {
    e.EffectAnimatedFlame(IntArg(c, 0));
    return true;
}
bool SlotTorchFlame(CTesEffect& e, const EffectCall& c) {
    e.EffectTorchFlame(IntArg(c, 0));
    return true;
}

} // namespace

// Launches two primitives of four panels each, at frames 1 and 21. The longer waits of the second
// group make its panels open after those of the first.
void CTesEffect::EffectSoulPanels() {
    fx::FollowOwner(*this);
    const bool first = fx::AtFrame(*this, 1);
    if (!first && !fx::AtFrame(*this, 21)) {
        return;
    }
    const char* const(&names)[4] = first ? kSoulFirst : kSoulSecond;
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, kPanelPrim, {names[0], names[1], names[2], names[3]});
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    // Runs before the loop, so that it cannot undo the layers that SetPanel is about to switch on.
    fx::SwitchOffLayers(*prim, 0);
    for (int k = 0; k < 4; ++k) {
        // The first group gets ticks -60, -40, -20 and 0, the second -120, -100, -80 and -60. The
        // second is launched 20 frames later, so its shortest wait ends 20 frames after the first
        // group's longest, which keeps the spacing even across both.
        const int tick = (first ? -60 : -120) + 20 * k;
        // The first group starts at -4, -10, -16 and -22, the second at 22, 16, 10 and 4. In order
        // of opening the eight values rise from -22 to 22 in steps of 6, with a step of 8 in the
        // middle.
        const float start = static_cast<float>((first ? -4 : 22) - 6 * k);
        SetPanel(prim->m_scratch[k], tick, 5.0f, start, k, 2);
    }
}

// Works in three stages: sound and two cylinders at frame 0, then a group of three panels at frame
// 1 and another at frame 21.
void CTesEffect::EffectAsuraPanels(int set) {
    fx::FollowOwner(*this);
    // Only 1 picks the second set; any other argument gets the first.
    const AsuraSet& asura = kAsuraSets[set == 1 ? 1 : 0];
    if (fx::AtFrame(*this, 0)) {
        // Raises a short duration so that the later panels have time to open. A duration already
        // longer than the minimum is kept.
        m_duration = std::max(m_duration, kAsuraLeast);
        fx::SoundAtEffect(*this, "effect\\EF_BeginSpell.wav");
        LaunchCylinderPrim(45, kRingWhite, 2);
        LaunchCylinderPrim(25, kRingWhite, 2);
        return;
    }
    const bool first = fx::AtFrame(*this, 1);
    if (!first && !fx::AtFrame(*this, 21)) {
        return;
    }
    const char* const(&names)[3] = first ? asura.first : asura.second;
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, kPanelPrim, {names[0], names[1], names[2]});
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 0;
    prim->m_curSize = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float depth = asura.base + asura.step * static_cast<float>(k);
        // The first group waits 40, 20 and 0 frames, so its last panel opens first. The second,
        // launched 20 frames later, waits 40, 60 and 80 and opens in index order. Together they
        // open 20 frames apart.
        SetPanel(prim->m_scratch[k], first ? -40 + 20 * k : -40 - 20 * k, asura.radius, first ? -depth : depth, k,
                 asura.mode);
    }
    fx::SwitchOffLayers(*prim, 3);
}

// The argument n does two jobs: it is the frame at which the panel is launched, and it decides
// between the large opening panel (below 1) and the small later ones.
void CTesEffect::EffectIconPanel(const char* texture, int n, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, n)) {
        return;
    }
    std::string icon;
    // Kind 2 is tested first, so it wins over the random icon that a later frame would otherwise
    // get.
    if (kind == 2) {
        icon = ItemIconName(kPanelSkill);
    } else if (n >= 1) {
        icon = ItemIconName(RandomPanelSkill());
    } else {
        icon = texture;
    }
    // The pointer belongs to the local string and is valid only until this routine returns.
    CEffectPrim* prim = fx::LaunchStandard(*this, kPanelPrim, icon.c_str());
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    if (n < 1) {
        // The panel at frame 0 has radius 18, or 7 for kind 3, and uses the caller's texture
        // unless the kind is 2. Later panels have radius 5 whatever the kind.
        SetPanel(layer, 0, kind == 3 ? 7.0f : 18.0f, 0.0f, 0, 1);
    } else {
        SetPanel(layer, 0, 5.0f, 1.0f, 0, 4);
    }
}

void CTesEffect::EffectFloatingIcon(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // The texture is chosen before the launch is known to succeed, so a random kind uses up its
    // draw even when no primitive comes back.
    CEffectPrim* prim = fx::LaunchStandard(*this, 47, FloatingIconTexture(kind, texture));
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = FloatingIconRadius(kind);
    layer.values[8] = 0.0f;
    layer.alpha = 200;
    layer.points[0].x = m_pos.x;
    layer.points[0].z = m_pos.z;
    // The height is kept apart from points[0], of which only x and z are set here.
    Aux7(layer) = m_pos.y - 6.0f;
    layer.angle = R();
    layer.arc = 45;
    layer.flags[0] = 0;
    layer.flags[2] = FloatingIconMode(kind);
    // Only kind 9 sets this flag, and only kind 4 sets values[9] below. For other kinds both keep
    // what the launch left in them.
    if (kind == 9) {
        layer.flags[3] = 6;
    }
    layer.values[7] = 0.0f;
    if (kind == 4) {
        layer.values[9] = 10.0f;
    }
    // This must stay after SwitchOffLayers, since it turns layers 1 to 3 back on. They start at
    // alpha 0, so they do not show before they have been given a copy.
    if (kind == 2) {
        // The trailing notes: the primitive copies the first one into them as it goes.
        for (int k = 1; k < 4; ++k) {
            prim->m_scratch[k].kind = 1;
            prim->m_scratch[k].alpha = 0;
        }
    }
}

void CTesEffect::EffectSafetyLines(const char* texture, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 49, texture);
    if (prim == nullptr) {
        return;
    }
    fx::SwitchOffLayers(*prim, 0);
    // Flag 1 gives a single thin line. Other values give two wider ones.
    const int lines = flag == 1 ? 1 : 2;
    for (int k = 0; k < lines; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        // A random starting tick from 0 to 10 lets two lines run out of step with each other.
        layer.tick = fx::Rand(11);
        // Flag 1 gives a radius from 3.0 to 4.9 in tenths, other flags a whole number from 5 to
        // 10.
        layer.radius = flag == 1 ? 3.0f + 0.1f * Drawn(20) : 5.0f + Drawn(6);
        layer.values[8] = 0.0f;
        layer.alpha = 0;
        layer.points[0].x = m_pos.x;
        layer.points[0].z = m_pos.z;
        Aux7(layer) = flag == 1 ? m_pos.y - 5.0f : m_pos.y;
        layer.arc = 45;
        layer.flags[0] = 0;
        layer.flags[2] = 2;
        layer.values[7] = 0.0f;
        layer.flags[1] = static_cast<std::uint8_t>(flag);
    }
}

// Each layer gets a path from points[0] to points[2], with only x and z set. The kind decides the
// paths: two fixed crossing lines for 3 and 4, four random lines through the centre for 1 and 2,
// otherwise four rays outwards.
void CTesEffect::EffectRingSparkles(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 48, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    const bool pair = kind == 3 || kind == 4;
    const bool crossed = kind == 1 || kind == 2;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.tick = 0;
        layer.arc = R();
        C3dVector& from = layer.points[0];
        C3dVector& to = layer.points[2];
        if (pair) {
            // Only two layers are used here. The other two still get end points, but kind 0 keeps
            // them idle, so no SwitchOffLayers call is needed.
            layer.kind = k < 2 ? 1 : 0;
            to.x = k == 0 ? 6.0f : 0.0f;
            to.z = k == 0 ? 0.0f : -6.0f;
            from.x = k == 0 ? -6.0f : 0.0f;
            from.z = k == 0 ? 0.0f : 6.0f;
            layer.alpha = 100;
            layer.values[0] = static_cast<float>(kind);
        } else if (crossed) {
            layer.kind = 1;
            if (k < 2) {
                // The x end is drawn from -3 to 3 and the start mirrors it, so the line passes
                // through the centre: a draw of 5 gives an end of 2 and a start of -2. Layers 2
                // and 3 do the same with x and z exchanged.
                to.x = Drawn(7) - 3.0f;
                to.z = -3.0f;
                from.x = -to.x;
                from.z = 3.0f;
            } else {
                to.x = -3.0f;
                to.z = Drawn(7) - 3.0f;
                from.x = 3.0f;
                from.z = -to.z;
            }
            layer.alpha = 50;
            layer.values[0] = static_cast<float>(kind);
        } else {
            layer.kind = 1;
            // Each axis runs from -20 to 19. Unlike the other two cases, this one leaves values[0]
            // unset.
            to.x = Drawn(40) - 20.0f;
            to.z = Drawn(40) - 20.0f;
            from.x = 0.0f;
            from.z = 0.0f;
            layer.alpha = 15;
        }
    }
}

void CTesEffect::EffectThunderParticle() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    const float level = LaunchLevel(*this);
    // A level of 1 or less counts as not given and is replaced by 50.
    const float x = level <= 1.0f ? 50.0f : level;
    // "effect\썬더스톰파티클.tga"
    CEffectPrim* prim =
        fx::LaunchStandard(*this, 127, "effect\\\xBD\xE3\xB4\xF5\xBD\xBA\xC5\xE8\xC6\xC4\xC6\xBC\xC5\xAC.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 1.0f;
    layer.alpha = 0;
    // Sets the point that Aux7 refers to, so here the slot holds minus the level.
    layer.points[2] = C3dVector{0.0f, -x, 0.0f};
    layer.angle = 0;
    layer.values[1] = 1.0f;
    layer.arc = R();
    layer.flags[0] = 0;
    layer.flags[2] = 2;
    // The byte stops at 255 while the point above keeps the full value: a level of 300 gives -300
    // there and 255 here.
    layer.flags[4] = ToByte(fx::ToInt(x));
    // The trailing copies: the primitive copies the first one into them as it goes.
    for (int k = 1; k < 4; ++k) {
        prim->m_scratch[k].kind = 1;
        prim->m_scratch[k].alpha = 0;
    }
}

void CTesEffect::EffectHealSparkle() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, "_heal_effect.wav", 150.0f);
    CEffectPrim* prim = fx::LaunchStandard(*this, 58, "effect\\pikapika2.bmp");
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 10.0f;
    layer.alpha = 0;
    layer.points[0] = C3dVector{m_pos.x, m_pos.y - 12.0f, m_pos.z};
    layer.values[6] = 0.02f;
    layer.arc = R();
    layer.flags[0] = 0;
    layer.flags[2] = 1;
    layer.values[8] = R();
}

void CTesEffect::EffectWaterfall(int texture, int fall, int kind) {
    // The sheets stay where the owner was on the first frame.
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    // Kind 10 picks the third row and kind 1 the second; all others use the first. The third row
    // repeats one texture, so there the texture argument makes no difference between its three
    // entries.
    const char* const(&names)[3] = kWaterfalls[kind == 10 ? 2 : kind == 1 ? 1 : 0];
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, 79, {names[0], names[1], names[2]});
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        layer.alpha = 120;
        layer.flags[0] = static_cast<std::uint8_t>(texture);
        layer.radius = 36.0f + static_cast<float>(k);
        layer.flags[2] = 10;
        for (int j = 0; j < 20; ++j) {
            // Twenty values spaced 40 apart, from 0 to 760.
            layer.values[j] = 40.0f * static_cast<float>(j);
        }
        // Puts the four sheets at -1, -0.75, -0.5 and -0.25, so that they do not lie on top of
        // each other.
        layer.points[0].z = 0.25f * static_cast<float>(k) - 1.0f;
        // Fall 10 gives height 0 and lowers the alpha of 120 set above to 70, so this has to come
        // after that line. Fall 1 gives heights 30, 24, 18 and 12, and other values use the table.
        if (fall == 10) {
            layer.height = 0.0f;
            layer.alpha = 70;
        } else if (fall == 1) {
            layer.height = 30.0f - 6.0f * static_cast<float>(k);
        } else {
            layer.height = kFallHeights[k];
        }
        layer.flags[1] = fall == 10 ? 10 : 1;
    }
}

void CTesEffect::EffectSuperAura(int count, int mode) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandardTextures(
        *this, 99,
        {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp", "effect\\super4.bmp", "effect\\super5.bmp"});
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    // The clamp keeps the index within the four layers. A count of 0 or less still launches the
    // primitive, but with no layer switched on.
    for (int k = 0; k < std::clamp(count, 0, 4); ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.tick = 0;
        layer.kind = 1;
        layer.radius = 2.0f;
        Aux7(layer) = -Drawn(10);
        // Where the depth drawn after each of the first three elements goes.
        float* const after[3] = {&layer.points[0].y, &layer.points[3].y, &layer.points[1].y};
        for (int element = 0; element < 4; ++element) {
            // Each element owns four consecutive values, so the four together fill values[0] to
            // values[15]. The second of each group is 40, 80, 120 or 160.
            float* v = &layer.values[4 * element];
            v[0] = 10.0f;
            v[1] = 40.0f * static_cast<float>(element + 1);
            v[2] = Drawn(5);
            v[3] = R();
            // The depth drawn before the loop and these three give each of the four points a y
            // from -9 to 0. The last element therefore draws none.
            if (element < 3) {
                *after[element] = -Drawn(10);
            }
        }
        layer.flags[4] = static_cast<std::uint8_t>(mode);
    }
}

void CTesEffect::EffectSpiritOrbs(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // The x of the target position serves here as the number of orbs carried, not as a coordinate.
    const float carried = m_targetPos.x;
    // At most five are launched, one primitive each, because at 72 degrees apart a sixth would
    // land on the first.
    const int orbs = std::min(fx::CarriedCount(*this), kMostOrbs);
    for (int i = 0; i < orbs; ++i) {
        CEffectPrim* prim = fx::LaunchStandard(*this, 32, OrbTexture(kind));
        if (prim == nullptr) {
            // A failed launch leaves a gap; the remaining orbs keep their own places.
            continue;
        }
        fx::SwitchOffLayers(*prim, 1);
        PrimScratch& layer = prim->m_scratch[0];
        layer.kind = 1;
        layer.tick = 0;
        layer.alpha = 0;
        for (int j = 0; j < 6; ++j) {
            layer.values[j] = R();
        }
        layer.values[8] = R();
        const float ahead = carried - static_cast<float>(i); // orbs still to come, this one included
        const float even = 72.0f * static_cast<float>(i);
        if (kind == 1) {
            layer.values[6] = even;
            layer.values[7] = -14.0f;
            layer.radius = 1.3f;
            layer.values[10] = 1.0f;
            layer.flags[0] = 0;
        } else if (kind == 3 || kind == 4) {
            // Up to five orbs share the circle evenly, so three sit at 0, 120 and 240. Above five
            // the fixed step of 72 is used.
            layer.values[6] = carried <= 5.0f ? 360.0f * static_cast<float>(i) / carried : even;
            layer.values[7] = -15.0f;
            // Orbs beyond five are shown by size: with 7 carried, ahead runs 7, 6, 5, 4, 3, so the
            // first two get radius 2 and the rest 1.
            layer.radius = carried > 5.0f && ahead >= 6.0f ? 2.0f : 1.0f;
            layer.values[10] = 0.0f;
            layer.flags[0] = 1;
        } else {
            layer.values[6] = even;
            layer.values[7] = -15.0f;
            layer.radius = 2.0f;
            layer.values[10] = 0.0f;
            layer.flags[0] = 0;
            if (carried > 10.0f) {
                // Above ten, every orb is marked and those beyond ten get 21: with 12 carried, the
                // flags are 21, 21, 20, 20, 20. With 7 carried, the branch below gives 20, 20, 0,
                // 0, 0.
                layer.flags[0] = ahead >= 11.0f ? 21 : 20;
            } else if (carried > 5.0f && ahead >= 6.0f) {
                layer.flags[0] = 20;
            }
            if (kind >= 10) {
                // Each orb adds its own random angle, which breaks the even spacing. The sum is at
                // most 288 + 359 = 647, so subtracting 360 once is enough. The flag and radius
                // chosen above are then replaced.
                layer.values[6] += R();
                if (layer.values[6] >= 360.0f) {
                    layer.values[6] -= 360.0f;
                }
                layer.flags[0] = ToByte(kind);
                layer.radius = 6.0f;
            }
        }
    }
}

void CTesEffect::EffectAnimatedFlame(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 128);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    // The textures play for the whole life of the effect, so the primitive takes over its
    // duration.
    prim->m_duration = m_duration;
    SetFlameTextures(*prim, kind);
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 1);
    PrimScratch& layer = prim->m_scratch[0];
    const float level = LaunchLevel(*this);
    layer.kind = 1;
    layer.tick = 0;
    // A level of 0 or below means none was given, and the radius becomes 20.
    layer.radius = level <= 0.0f ? 20.0f : level;
    Aux7(layer) = m_pos.y - 10.0f;
    layer.flags[2] = 4;
    layer.arc = kind == kStickKind ? 120 : 135;
    layer.values[10] = kind == kStickKind ? 1.0f : 0.0f;
    layer.values[8] = 0.0f;
    layer.alpha = kind != 0 ? 130 : 100;
    layer.points[0].x = m_pos.x;
    layer.points[0].z = m_pos.z;
    layer.angle = R();
    layer.flags[0] = 0;
    layer.flags[4] = ToByte(kind);
}

void CTesEffect::EffectTorchFlame(int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 133);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    // The sequence is always that of kind 1. The flag argument does not choose textures and is
    // only stored in the layer at the end.
    SetFlameTextures(*prim, 1);
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    PrimScratch& layer = prim->m_scratch[0];
    layer.tick = 0;
    layer.kind = 1;
    layer.radius = 12.0f;
    Aux7(layer) = m_pos.y - 12.0f;
    layer.flags[2] = 4;
    layer.values[10] = 0.0f;
    layer.arc = 135;
    layer.values[8] = 0.0f;
    layer.alpha = 0;
    // The flame is placed at the target position, while its height comes from the effect's own
    // position.
    prim->m_offset = m_targetPos;
    std::int16_t away = 0;
    // Measures the direction from the target to the effect; adding 180 below turns it to point
    // away from the effect. An angle of 200 becomes 380 and is brought back to 20.
    AngleFromVectorByTable(m_pos.x - m_targetPos.x, m_pos.z - m_targetPos.z, &away);
    int tilt = away + 180;
    if (tilt >= 360) {
        tilt -= 360;
    }
    layer.tilt = static_cast<std::int16_t>(tilt);
    // Reads the height stored through Aux7 earlier, so that assignment must stay above this line.
    layer.points[0] = C3dVector{m_targetPos.x, Aux7(layer), m_targetPos.z};
    layer.angle = R();
    layer.flags[0] = 0;
    layer.flags[4] = static_cast<std::uint8_t>(flag);
}

namespace fx {

// Appends to the list and leaves existing entries alone. The adapters have internal linkage, so
// other code reaches them only through these bindings; a new adapter needs an entry here to be
// called.
void AddPanelOrbSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 503b", SlotSoulPanels});
    bindings.push_back({"routine 328", SlotAsuraPanels});
    bindings.push_back({"routine 467", SlotIconPanel});
    bindings.push_back({"routine 278", SlotFloatingIcon});
    bindings.push_back({"routine 283", SlotSafetyLines});
    bindings.push_back({"routine 277", SlotRingSparkles});
    bindings.push_back({"routine 665", SlotThunderParticle});
    bindings.push_back({"routine 309", SlotHealSparkle});
    bindings.push_back({"routine 557", SlotWaterfall});
    bindings.push_back({"routine 418", SlotSuperAura});
    bindings.push_back({"routine 228", SlotSpiritOrbs});
    bindings.push_back({"routine 689", SlotAnimatedFlame});
    bindings.push_back({"routine 787", SlotTorchFlame});
}

} // namespace fx
