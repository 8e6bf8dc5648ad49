/*
 * Plays one key-framed animation per effect, with the type number deciding file, looping, place,
 * sounds and lifetime. Init takes a particle and loads the file, so m_type must be set before it.
 * Each Process puts the particle back at the effect's position, moves it to the owner's head for
 * some types and advances the animation by one frame; Render passes it the camera's view matrix.
 * ScheduleSounds also changes the particle's flags, so it has to run after Init. Three type tests
 * steer the other methods, and one type may pass several of them.
 */
#include "effects/particles/ez2str_effect.h"

#include <cstdio>
#include <optional>

#include "actors/game_actor.h"
#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/skill/effect_env.h"
#include "foundation/lua_host.h"
#include "graphics/draw_2d.h"
#include "graphics/renderer.h"
#include "state/game_state.h"
#include "world/view.h"

namespace {

constexpr int kHatBase = CEffectMgr::kHatTypeBase;
constexpr int kIntroType = 1607;
// Adds 2 to the top byte only, so the colour bytes stay 0. From 0 the overlay reaches 0xAA000000
// on the 85th drawn frame.
constexpr DWORD kOverlayStep = 0x02000000;
// Animations not placed at a head are drawn this many screen units higher.
constexpr float kRaise = -80.0f;

// Both ends belong to the range; a single type is written with the same number twice.
struct SRange {
    int first;
    int last;
};

bool InRanges(int type, std::initializer_list<SRange> ranges) {
    for (const SRange& range : ranges) {
        if (type >= range.first && type <= range.last) {
            return true;
        }
    }
    return false;
}

// There is no upper limit: each type from kHatBase up is a hat, and type - kHatBase is the number
// the scripts are given, starting at 0.
bool IsHatType(int type) { return type >= kHatBase; }

struct SFixedFile {
    int type;
    const char* file;
};

// Types whose file is chosen at run time (141, 1163, 1244 to 1253, 1593 and the hats) are caught
// earlier in LoadStrFile, so a row for them here would not be used by it. The digit after a byte
// escape is itself written as an escape, as in \xB3\x33, because a plain 3 would be read as a
// further hex digit of the escape before it.
const SFixedFile kFixedFiles[] = {
    {13, "SafetyWall.str"},
    {89, "FrostGale.str"},
    {204, "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str"}, // "빨간포션.str"
    {205, "\xC1\xD6\xC8\xAB\xC6\xF7\xBC\xC7.str"}, // "주홍포션.str"
    {206, "\xB3\xEB\xB6\xF5\xC6\xF7\xBC\xC7.str"}, // "노란포션.str"
    {207, "\xC7\xCF\xBE\xE1\xC6\xF7\xBC\xC7.str"}, // "하얀포션.str"
    {208, "\xC6\xC4\xB6\xF5\xC6\xF7\xBC\xC7.str"}, // "파란포션.str"
    {209, "\xC3\xCA\xB7\xCF\xC6\xF7\xBC\xC7.str"}, // "초록포션.str"
    {210, "fruit.str"},
    {211, "fruit_.str"},
    {992, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3\x33.str"}, // "술식전개3.str"
    {993, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3\x34.str"}, // "술식전개4.str"
    {994, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3\x32.str"}, // "술식전개2.str"
    {995, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3\x35.str"}, // "술식전개5.str"
    {996, "jyumonjikiri.str"},
    {997, "setsudan.str"},
    {998, "red_cross.str"},
    {999, "ez_cure.str"},
    {1001, "\xC7\xE3\xB9\xAB\xC0\xC7\xB1\xD7\xB8\xB2\xC0\xDA.str"},         // "허무의그림자.str"
    {1008, "\xBC\xFA\xBD\xC4\xC7\xD8\xB9\xE6.str"},                         // "술식해방.str"
    {1009, "\xBA\xD2\xB1\xE6\xC7\xD1\xBA\xD3\xC0\xBA\xB4\xDE\xBA\xFB.str"}, // "불길한붉은달빛.str"
    {1010, "\xC3\xCA\xBD\xC2\xB4\xDE\x32.str"},                             // "초승달2.str"
    {1011, "\xC8\xE5\xB8\xB0\xB4\xDE\xBA\xFB\xC8\xAF\xBB\xF3\x32.str"},     // "흐린달빛환상2.str"
    {1012, "cloudh.str"},
    {1034, "moonstar.str"},
    {1061, "RL_C_MAKER\\deffender.str"},
    {1062, "RL_HAMER_GOD\\hogg2.str"},
    {1063, "RL_MESS_SPIRAL\\S5.str"},
    {1064, "RL_FIRE_RAIN\\fire_rain.str"},
    {1066, "RL_BANISHING_BUSTER\\vanishing1.str"},
    {1067, "RL_SLUGSHOT\\slug.str"},
    {1068, "RL_d_tail\\dtdt.str"},
    {1074, "RL_EXPLOSION\\boom.str"},
    {1075, "RL_C_MAKER\\cm.str"},
    {1076, "RL_QUICK_DRAW\\qd2.str"},
    {1077, "RL_P_ALTER\\platinum.str"},
    {1078, "RL_STORM\\S_STORM.str"},
    {1079, "STIC_DECORATION_OF_MUSIC\\note_1.str"},
    {1087, "stic_happiness_star\\moonstar2.str"},
    {1089, "stic_maple_falls\\maple_falls.str"},
    {1090, "Arrows_Effect_finish\\pol.str"},
    {1093, "stic_gift_of_snow\\gift_of_snow.str"},
    {1094, "ach_complete\\ppring3.str"},
    {1095, "stic_time_accessory\\time_accessory.str"},
    {1098, "su_freshshrimp\\su_freshshrimp.str"},
    {1101, "su_sv_thornspear\\su_sv_thornspear.str"},
    {1102, "su_fishbelly\\su_fishbelly.str"},
    {1103, "su_scratch\\su_scratch.str"},
    {1105, "su_bite\\su_bite.str"},
    {1107, "su_scarofclaw\\su_scarofclaw.str"},
    {1108, "su_beetledash\\su_beetledash.str"},
    {1109, "su_chickpeck\\su_chickpeck.str"},
    {1116, "su_bunchofshrimp\\su_bunchofshrimp.str"},
    {1119, "bite_scar\\bite_scar.str"},
    {1123, "su_grooming\\su_grooming.str"},
    {1124, "su_chattering\\su_chattering.str"},
    {1125, "su_catgrass\\su_catgrass.str"},
    {1126, "su_hiss\\su_hiss.str"},
    {1127, "su_flockpower\\su_flockpower.str"},
    {1129, "su_wild_spirit\\su_wild_spirit.str"},
    {1133, "RL_fire_dance\\firedance.str"},
    {1134, "RL_luck_coin_A\\reachs.str"},
    {1136, "RL_anti_material\\anti.str"},
    {1137, "RL_e_chain\\eternal.str"},
    {1138, "RL_heat_barrel\\htb.str"},
    {1139, "RL_h_mine\\mine.str"},
    {1141, "we_oneforever\\we_oneforever.str"},
    {1142, "we_cheerup\\we_cheerup.str"},
    {1161, "Quagmire\\Quagmire.str"},
    {1162, "storm_of_thunder\\storm_of_thunder.str"},
    {1218, "solar_burst\\solar_burst.str"},
    {1219, "sj_document\\sj_document.str"},
    {1220, "falling_star\\falling_star.str"},
    {1221, "flash_kick\\flash_kick.str"},
    {1228, "soul_golem\\soul_golem.str"},
    {1229, "newmoon_kick\\newmoon_kick.str"},
    {1230, "fullmoon_kick\\fullmoon_kick.str"},
    {1238, "soul_curse\\soul_curse.str"},
    {1239, "prominence_kick\\prominence_kick.str"},
    {1243, "soul_revolve\\soul_revolve.str"},
    {1595, "new_aromaoil\\new_aromaoil\\new_aromaoil_combine.str"},
    {1596, "new_aromaoil\\new_aromaoil_bottom\\new_aromaoil_bottom.str"},
    {1597, "new_bathfoam\\new_bathfoam\\new_bathfoam.str"},
    {1598, "new_bathfoam\\new_bathfoam_bottom\\new_bathfoam_bottom.str"},
    {1599, "quadstorm\\tetra_ball_00_core\\tetra_ball_00_core.str"},
    {1607, "grade_enchant\\new_intro\\new_intro.str"},
    {1608, "grade_enchant\\new_success\\new_success.str"},
    {1609, "grade_enchant\\new_failed\\new_failed.str"},
    {1611, "blue_wave\\ef_mon_electric.str"},
    {1612, "blue_wave\\ef_mon_electric2.str"},
    {1613, "blue_wave\\ef_mon_electric3.str"},
    {1614, "red_wave\\ef_mon_explodngwave.str"},
    {1615, "red_wave\\ef_mon_explodngwave2.str"},
    {1616, "red_wave\\ef_mon_explodngwave3.str"},
};

// Types that play one wave at frame 0 and nothing else.
struct SStartWave {
    // Inclusive, so {204, 207} gives four types the same wave.
    SRange types;
    const char* wave;
};

const SStartWave kStartWaves[] = {
    {{204, 207}, "_heal_effect.wav"},
    {{210, 210}, "_heal_effect.wav"},
    {{208, 209}, "effect\\\xC8\xED\xB1\xE2.wav"}, // "effect\흡기.wav"
    {{211, 211}, "effect\\\xC8\xED\xB1\xE2.wav"}, // "effect\흡기.wav"
    {{1062, 1062}, "effect\\RL_HAMMER_OF_GOD.wav"},
    {{1101, 1101}, "effect\\su_thornspear.wav"},
    {{1102, 1102}, "effect\\su_fishbelly.wav"},
    {{1103, 1103}, "effect\\su_scratch.wav"},
    {{1107, 1107}, "effect\\su_scarofclaw.wav"},
    {{1109, 1109}, "effect\\su_chickpeck.wav"},
    {{1116, 1116}, "effect\\su_brunchofshrimp.wav"},
    {{1123, 1123}, "effect\\su_grooming.wav"},
    {{1124, 1124}, "effect\\su_chattering.wav"},
    {{1126, 1126}, "effect\\su_hiss.wav"},
    {{1127, 1127}, "effect\\su_flockpower.wav"},
    {{1129, 1129}, "effect\\su_wild_spirit.wav"},
};

// Type-specific part of the lift that HeadOffset adds up. PlaceAtHead subtracts the total from the
// view-space y, so a negative number here puts the animation lower and a positive one higher.
// Types not listed, such as 1094, get 0; 1593 does not come here, as HeadOffset answers for it
// first.
int HeadAdjustment(int type) {
    if (InRanges(type, {{1061, 1061},
                        {1133, 1133},
                        {1142, 1142},
                        {1218, 1218},
                        {1221, 1221},
                        {1229, 1230},
                        {1238, 1238},
                        {1599, 1599},
                        {1611, 1616}})) {
        return -6;
    }
    if (InRanges(type, {{1068, 1068},
                        {1090, 1090},
                        {1098, 1098},
                        {1102, 1103},
                        {1105, 1105},
                        {1107, 1109},
                        {1116, 1116},
                        {1123, 1123},
                        {1134, 1134},
                        {1136, 1136},
                        {1138, 1139}})) {
        return -8;
    }
    if (InRanges(type, {{1089, 1089}, {1093, 1093}, {1095, 1095}})) {
        return -5;
    }
    if (type == 1119) {
        return 5;
    }
    if (type == 1124 || type == 1127) {
        return 8;
    }
    if (type == 1141 || type == 1219) {
        return -4;
    }
    if (type == 1220 || type == 1239 || type == 1243) {
        return -10;
    }
    if (type == 1228) {
        return -16;
    }
    if (type >= 1595 && type <= 1598) {
        return -2;
    }
    return 0;
}

// May be null, so the callers test the result before they call a script function.
CLuaHost* Scripts() { return g_gameState.m_luaState; }

} // namespace

// No row of the file table has type -1. The real type has to be in m_type before Init, which reads
// it to choose the looping and the file.
CEZ2STREffect::CEZ2STREffect() : CEffect(-1) {}

// These types loop, are placed at the owner's head, are not drawn while the owner is hidden and
// last as long as the owner. Adding a type here switches on all four, through Init, PlaceAtHead,
// Render and IsOwnerLifetimeType.
bool CEZ2STREffect::IsOwnerBoundType() const {
    return IsHatType(m_type) || InRanges(m_type, {{1012, 1012},
                                                  {1034, 1034},
                                                  {1075, 1075},
                                                  {1079, 1079},
                                                  {1087, 1087},
                                                  {1089, 1089},
                                                  {1093, 1093},
                                                  {1095, 1095}});
}

// Placement only: a type listed here but not in the other two tests still ends by its own life and
// is drawn even when its owner is hidden.
bool CEZ2STREffect::IsHeadPlacedType() const {
    return InRanges(m_type, {{1061, 1061}, {1068, 1068}, {1090, 1090}, {1094, 1094}, {1098, 1098}, {1102, 1103},
                             {1105, 1105}, {1107, 1109}, {1116, 1116}, {1119, 1119}, {1123, 1124}, {1127, 1127},
                             {1133, 1134}, {1136, 1136}, {1138, 1139}, {1141, 1142}, {1218, 1221}, {1228, 1230},
                             {1238, 1239}, {1243, 1243}, {1593, 1593}, {1595, 1599}, {1611, 1616}});
}

// Includes the owner-bound types and adds some that follow the owner's lifetime without the hiding
// rule in Render. Types 141 and 998 are not set to loop, yet they too stay until the owner is
// gone.
bool CEZ2STREffect::IsOwnerLifetimeType() const {
    return IsOwnerBoundType() || InRanges(m_type, {{141, 141},
                                                   {998, 998},
                                                   {1119, 1119},
                                                   {1136, 1136},
                                                   {1139, 1139},
                                                   {1221, 1221},
                                                   {1599, 1599},
                                                   {1611, 1616}});
}

// The hook is kept by the particle and not by the effect, so it must be set after Init; before
// that there is no particle to hold it and the call changes nothing.
void CEZ2STREffect::SetRenderHook(ParticleRenderHook hook) {
    if (m_strParticle != nullptr) {
        m_strParticle->m_renderHook = std::move(hook);
    }
}

void CEZ2STREffect::Init() {
    CEZ2STRParticle* particle = NewStrParticle(m_pos, 5);
    // m_strParticle then stays null, which the other methods test for: nothing is stepped or
    // drawn, and IsAlive returns false.
    if (particle == nullptr) {
        return;
    }
    if (IsOwnerBoundType()) {
        m_unique = 1;
        particle->m_loop = 1;
    }
    // These types loop and are unique like the owner-bound ones, but Render does not hide them
    // with the owner. The next group only loops. Type 1090 in it is not tied to the owner's
    // lifetime, so IsAlive still judges it by m_life.
    if (m_type == 1599 || (m_type >= 1611 && m_type <= 1616)) {
        m_unique = 1;
        particle->m_loop = 1;
    } else if (InRanges(m_type, {{1090, 1090}, {1119, 1119}, {1136, 1136}, {1139, 1139}, {1221, 1221}, {1244, 1253}})) {
        particle->m_loop = 1;
    }
    CParticle::ResetCorners(particle->m_corners);
    m_strParticle = particle;
    LoadStrFile(particle, m_type);
}

// Searches from the top and takes the first row with the type. The empty string for an unknown
// type is what LoadStrFile tests before it loads anything.
std::string CEZ2STREffect::FixedStrFile(int type) {
    for (const SFixedFile& entry : kFixedFiles) {
        if (entry.type == type) {
            return entry.file;
        }
    }
    return std::string();
}

void CEZ2STREffect::LoadStrFile(CEZ2STRParticle* particle, int type) {
    char name[64];
    if (type == 141) {
        // The remainder is 0, 1 or 2, so each new effect plays one of three variants numbered 1 to
        // 3.
        std::snprintf(name, sizeof(name), "Pneuma%d.str", 1 + fx::Rand() % 3);
        particle->Load(name);
    } else if (type == 1163) {
        std::snprintf(name, sizeof(name), "MeteorStorm\\meteor%d.str", 1 + fx::Rand() % 3);
        particle->Load(name);
    } else if (type >= 1244 && type <= 1253) {
        // The offset from 1244 names both folder and file, padded to two digits: type 1247 loads
        // "test_effect\03\03.str".
        std::snprintf(name, sizeof(name), "test_effect\\%02d\\%02d.str", type - 1244, type - 1244);
        particle->Load(name);
    } else if (type == 1593) {
        particle->Load(fx::ReducedEffects() == 1
                           ? "mineffect\\new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str"
                           : "new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str");
    } else if (IsHatType(type)) {
        // Stays empty when there is no script host, and then no file is loaded.
        std::optional<std::string> file;
        if (CLuaHost* lua = Scripts()) {
            lua->CallFunction("GetHatEfResName", "d>s", type - kHatBase, &file);
        }
        if (file.has_value()) {
            particle->Load(*file);
        }
    } else if (const std::string file = FixedStrFile(type); !file.empty()) {
        particle->Load(file);
    }
}

// Sums the height for the body and costume, the type's adjustment, the scripts' number for a hat
// and a fixed -7. For type 1228 on an actor without a riding costume and not of a small-body job
// this is 18 - 16 - 7 = -5, which lowers the animation by 5. Without an actor the body part is 0.
int CEZ2STREffect::HeadOffset(int type, const CGameActor* actor) {
    int base = 0;
    if (actor != nullptr) {
        const bool costume = actor->m_ridingCostume != 0;
        if (CGameState::IsSmallBodyJob(actor->GetDisplayJob())) {
            base = costume ? 21 : 16;
        } else {
            base = costume ? 23 : 18;
        }
    }
    // Returns before both the type adjustment and the final -7: a body height of 18 gives 8.
    if (type == 1593) {
        return base - 10;
    }
    int offset = base + HeadAdjustment(type);
    if (IsHatType(type)) {
        // Starts at 0, so without a script host the hat keeps the plain body height.
        int hatOffset = 0;
        // Asked every tick: a missing or failing function shows one box, not one per tick.
        if (CLuaHost* lua = Scripts()) {
            lua->CallFunctionUntilFailure("GetHatEfPos", "d>d", type - kHatBase, &hatOffset);
        }
        offset += hatOffset;
    }
    return offset - 7;
}

// The result tells Process whether to use the fixed screen raise instead. The position is changed
// in place, so the caller has to reset it before each call.
bool CEZ2STREffect::PlaceAtHead(CEZ2STRParticle* particle) {
    if (!IsOwnerBoundType() && !IsHeadPlacedType()) {
        return false;
    }
    const CGameActor* owner = FindActorById(m_ownerId);
    const CView* camera = GetEffectCamera();
    if (owner == nullptr || camera == nullptr) {
        return false;
    }
    // A sideways move along the view's x axis, in the same units as the lift.
    float shift = 0.0f;
    if (m_type == 1219) {
        shift = 0.5f;
    } else if (m_type == 1229 || m_type == 1230) {
        shift = 1.0f;
    }
    // The move is made in camera space so that it follows the screen's axes whichever way the
    // camera is turned; the inverse matrix then brings the point back to world space. With a lift
    // of 11, from 18 - 7, the view-space y drops by 11.
    C3dVector inView = camera->viewMatrix.TransformPoint(particle->m_pos);
    inView.x += shift;
    inView.y -= static_cast<float>(HeadOffset(m_type, owner));
    C3dMatrix back = g_identityMatrix;
    back.Invert(camera->viewMatrix);
    particle->m_pos = back.TransformPoint(inView);
    return true;
}

void CEZ2STREffect::Process() {
    CEZ2STRParticle* particle = m_strParticle;
    if (particle == nullptr) {
        return;
    }
    // Has to come before PlaceAtHead, which moves this position in place. Without the reset the
    // lift would add up tick after tick.
    particle->m_pos = m_pos;
    // The argument is worked out before Advance runs, so Advance already projects the moved
    // position. If the particle was not moved, for instance because the owner is gone, the raise
    // of -80 applies.
    particle->Advance(0.0f, PlaceAtHead(particle) ? 0.0f : kRaise, 0.0f);
    // Counts ticks for IsAlive, which compares them with the life in seconds times 60.
    particle->m_age += 1;
}

void CEZ2STREffect::Render() {
    if (m_strParticle == nullptr) {
        return;
    }
    // Only the drawing is skipped. Process goes on, so the animation is further along when the
    // owner shows again. If the owner can't be found, the animation is drawn.
    if (IsOwnerBoundType()) {
        if (const CGameActor* owner = FindActorById(m_ownerId)) {
            const bool hidden = CGameState::OptionBit2(owner->m_effectState);
            if (hidden || owner->m_isShown == 0 || owner->m_isVisible == 0) {
                return;
            }
        }
    }
    // The limit is tested before the step is added, so the colour can't run past it: from
    // 0xA8000000 the next value is exactly 0xAA000000. The colour moves on even when there is no
    // renderer to fill the screen.
    if (m_type == kIntroType) {
        // Darker by one step per drawn frame, up to the limit.
        m_overlayColor = m_overlayColor >= kMaxOverlay - kOverlayStep ? kMaxOverlay : m_overlayColor + kOverlayStep;
        if (g_renderer != nullptr) {
            FillRect2DBlended(0, 0, g_renderer->GetWidth(), g_renderer->GetHeight(), m_overlayColor);
        }
    }
    const CView* camera = GetEffectCamera();
    m_strParticle->Render(camera != nullptr ? camera->viewMatrix : g_identityMatrix);
}

void CEZ2STREffect::ReleaseParticles() {
    if (m_strParticle != nullptr) {
        FreeParticle(m_strParticle);
        // Process, Render and IsAlive test this pointer, so clearing it keeps them off a particle
        // that has been given back.
        m_strParticle = nullptr;
    }
}

bool CEZ2STREffect::IsAlive() {
    // For these types neither m_life nor the loaded animation counts, only the particle and the
    // owner.
    if (IsOwnerLifetimeType()) {
        return m_strParticle != nullptr && IsOwnerAlive();
    }
    // An effect that has nothing to play ends instead of idling until the map changes.
    if (m_strParticle == nullptr || m_strParticle->m_res == nullptr) {
        return false;
    }
    // A life of 0 sets no time limit. A life of 2 lasts 120 ticks: age 119 is still alive, age 120
    // is not. Advance sets -1 when an animation that doesn't loop has finished, and -60 is below
    // any age, so the effect ends.
    return m_strParticle->m_life == 0.0f || m_strParticle->m_life * 60.0f > static_cast<float>(m_strParticle->m_age);
}

// Queues waves and quakes for set frames and, for some types, replaces the render flags Init gave
// the particle. The particle may be null, so each flag change tests it first.
void CEZ2STREffect::ScheduleSounds() {
    for (const SStartWave& entry : kStartWaves) {
        if (m_type >= entry.types.first && m_type <= entry.types.last) {
            AddScheduledEvent(EFFECT_EVENT_WAVE, entry.wave, 0, 0.0f);
            // Leaves at the first match, so a type in the wave table gets nothing from the switch
            // below.
            return;
        }
    }
    CEZ2STRParticle* particle = m_strParticle;
    switch (m_type) {
    case 1161:
        // Lets about one effect in twelve play the wave; the others stay silent.
        if (fx::Rand() % 12 == 0) {
            AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wizard_quagmire.wav", 0, -100.0f);
        }
        break;
    case 1162:
        // The three lists are independent and may meet on a frame: frame 0 starts two waves, and
        // frames 50, 100 and 200 each have a wave and a quake.
        for (const int frame : {0, 20, 50, 80, 100, 130, 140, 180, 200}) {
            AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wizard_meteo.wav", frame, 0.0f);
        }
        for (const int frame : {0, 10}) {
            AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\hunter_burstmine.wav", frame, 0.0f);
        }
        for (const int frame : {50, 100, 150, 200, 250}) {
            AddScheduledEvent(EFFECT_EVENT_QUAKE, nullptr, frame, 0.0f);
        }
        break;
    case 1163:
        AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\wizard_meteor.wav", 0, 0.0f);
        AddScheduledEvent(EFFECT_EVENT_QUAKE, nullptr, 40, 0.0f);
        break;
    case 1596:
    case 1598:
        if (particle != nullptr) {
            // 13 is Init's 5 with 8 added, the same value a hat gets below when the scripts want
            // it drawn before the character.
            particle->m_renderFlags = 13;
        }
        break;
    case 1607:
    case 1608:
        if (particle != nullptr) {
            // 517 is Init's 5 with 512 added. The particle hands its flags to the render hook at
            // each draw, so the change counts from the next draw on.
            particle->m_renderFlags = 517;
        }
        break;
    case 1609:
        if (particle != nullptr) {
            particle->m_renderFlags = 517;
        }
        AddScheduledEvent(EFFECT_EVENT_QUAKE, nullptr, 180, 0.0f);
        break;
    default:
        if (m_type >= 1611 && m_type <= 1616) {
            if (particle != nullptr) {
                particle->m_renderFlags = 5;
            }
        } else if (IsHatType(m_type)) {
            // Without a script host this stays false and the hat keeps the flags from Init.
            bool before = false;
            if (CLuaHost* lua = Scripts()) {
                lua->CallFunctionUntilFailure("IsRenderBeforeCharacter", "d>b", m_type - kHatBase, &before);
            }
            if (before && particle != nullptr) {
                particle->m_renderFlags = 13;
            }
        }
        break;
    }
}
