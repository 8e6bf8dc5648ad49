// The flash and billboard routines: what each id's entry launches and plays on which
// ticks, every routine's primitive and layers, the cloud puffs' frame 4 in frames without
// a tick, the star bursts' counts and turns, the late flash, the pulse's restarts, the
// lowered target point and the defaults left to the primitives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/slot_recorder.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The owner stands away from the origin, with a different x and z, so a routine that mixes up the
// axes or forgets to add the owner's place gives a visibly wrong number.
constexpr float kOwnerX = 3.0f;
constexpr float kOwnerZ = 4.0f;

// ---- The calls the entries make ----

const char* const kSlots[] = {
    "routine 416", "routine 438", "routine 437", "routine 366", "routine 334",  "routine 374",  "routine 726a",
    "routine 517", "routine 242", "routine 318", "routine 340", "routine 303",  "routine 439",  "routine 300",
    "routine 703", "routine 757", "routine 326", "routine 307", "routine 226a", "routine 226b", "routine 513",
};

// A reference to the one string the recorders append to. It is shared, so a test has to clear it
// before the calls it wants to compare.
std::string& g_calls = RecordedCalls();

// Puts the recorders into the family's slots for the test's life.
class RecordedSlots : public SlotRecording {
public:
    // The names in kSlots are what appears in the recorded text in front of the arguments.
    RecordedSlots() : SlotRecording(kSlots) {}
};

// Runs the entry of an id directly on a bare effect, with no world and no owner. That works
// because the recorders stand in for the routines and just note their arguments. The comparison is
// of the whole text, so the order of the calls counts as well: 825 must call routine 307 before
// routine 242.
TEST(FlashRoutineSlotTest, EachIdsEntryCallsItsRoutineWithItsArguments) {
    // The ids and arguments of the family's table (the loop rows are counted by launch
    // further down).
    const struct {
        int id;
        // Calls are separated by a space and arguments by a comma. The text for 825 is split in
        // two before \"15\" because a hex escape takes in as many hex digits as follow it, and the
        // 1 and 5 would become part of the last byte.
        const char* calls;
    } cases[] = {
        {416, "routine 416(effect\\emp shock.tga)"},
        {438, "routine 438(effect\\cloud11.tga)"},
        {437, "routine 437(effect\\ring_blue.tga)"},
        {334, "routine 334(0)"},
        {475, "routine 334(1)"},
        {480, "routine 334(6)"},
        {484, "routine 334(10)"},
        {374, "routine 374(effect\\alpha_down.tga,0) routine 374(effect\\alpha_down.tga,1)"},
        {715, "routine 374(effect\\ring_blue.tga,10) routine 374(effect\\ring_blue.tga,11)"},
        {716, "routine 374(effect\\ring_blue.tga,10) routine 374(effect\\ring_blue.tga,11)"},
        {802, "routine 374(effect\\alpha_down.tga,20) routine 374(effect\\alpha_down.tga,21)"},
        {726, "routine 726a(effect\\freeze_a.bmp)"},
        {517, "routine 517(effect\\white02.bmp)"},
        {242, "routine 242(effect\\aaa copy.bmp,1)"},
        {404, "routine 242(effect\\spiderweb.tga,2)"},
        {671, "routine 242(effect\\hanmoon1.tga,3)"},
        {672, "routine 242(effect\\hanmoon2.tga,3)"},
        {822, "routine 242(effect\\twirl.bmp,4)"},
        {825, "routine 307(effect\\cloud11.tga,13) routine 242(effect\\\xB1\xB8\xC3\xBC"
              "15.bmp,4)"},
        {828, "routine 242(effect\\bbbb.bmp,4)"},
        {318, "routine 318(effect\\ring_red.tga,0)"},
        {319, "routine 318(effect\\alpha_down.tga,1)"},
        {405, "routine 318(effect\\ring_white.tga,2)"},
        {340, "routine 340(effect\\white02.bmp)"},
        {303, "routine 303(0) routine 303(1)"},
        {300, "routine 300(30) routine 300(60)"},
        {703, "routine 703(effect\\alpha_upper.tga,0)"},
        {757, "routine 757(effect\\emp shock.tga,0)"},
        {1122, "routine 757(effect\\emp shock.tga,0)"},
        {326, "routine 326(effect\\foot_l_b.tga,0)"},
        {327, "routine 326(effect\\foot_r_b.tga,0)"},
        {447, "routine 326(effect\\foot_l2.tga,1)"},
        {448, "routine 326(effect\\foot_r2.tga,1)"},
        {307, "routine 307(effect\\cloud11.tga,0)"},
        {322, "routine 307(effect\\cloud11.tga,1)"},
        {323, "routine 307(effect\\cloud11.tga,2)"},
        {324, "routine 307(effect\\cloud11.tga,10)"},
        {581, "routine 307(effect\\cloud11.tga,11)"},
        {719, "routine 307(effect\\cloud11.tga,12)"},
        {226, "routine 226a(0,0) routine 226b(0)"},
        {450, "routine 226a(0,1) routine 226b(1)"},
        {513, "routine 513()"},
    };
    // Has to live through the whole loop: the recorders are in the slots for as long as this
    // object exists.
    RecordedSlots recorded;
    for (const auto& c : cases) {
        // Without this the text of the id before would still be in front of the new calls.
        g_calls.clear();
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

// ---- What the entries launch ----

struct CensusRow {
    int id;
    // How many ticks to run, counted from 0, so an event on tick n needs at least n + 1. The sound
    // of 366 on tick 22 needs 23, and the launch of 340 on tick 100 fits into 102.
    int ticks;
    // Groups of tick, colon and primitive ids, separated by spaces. An xN stands for N of the same
    // primitive in a row: \"0:124,89x2 1:124 2:124\" is one 124 and two 89 on tick 0, then a
    // single 124 on each of the next two ticks.
    const char* launches;
    // The same form with the file name of the sound, or an empty text when no sound may be played
    // in those ticks.
    const char* sounds;
};

// The tick counts keep the table quick: most rows stop just after the last event they look for. A
// row whose count is too short would not fail by itself, it would miss what comes later, so raise
// the count when an entry gains a later launch or sound.
const CensusRow kCensus[] = {
    {416, 3, "0:98", ""},
    {437, 3, "0:104,105", ""},
    {334, 3, "0:71", ""},
    {484, 3, "0:71", ""},
    {374, 3, "0:90x2", ""},
    {716, 3, "0:90x2", ""},
    {517, 3, "0:114", ""},
    {404, 3, "0:39", ""},
    {828, 3, "0:39,63", ""},
    {405, 3, "0:64", ""},
    {340, 102, "100:74", ""},
    {439, 3, "0:56x8", ""},
    {703, 3, "0:129,29", ""},
    {757, 12, "0:132 10:132", ""},
    {448, 3, "0:67", ""},
    {581, 3, "0:66", ""},
    {226, 3, "0:34,37", "0:effect\\cru_grand cross.wav"},
    {450, 3, "0:34,37", "0:effect\\cru_grand cross.wav"},
    {513, 3, "0:112", ""},
    {618, 3, "0:124,89x2 1:124 2:124", ""},
    // Entries with code of their own.
    {300, 3, "0:54x2", "0:doomgear_attack.wav"},
    {303, 46, "40:55x2", "44:effect\\\xBF\xAC\xC1\xD6\xBA\xD8\xB0\xDD.wav"},
    {366, 23, "0:89x5", "22:effect\\\xBC\xBC\xC5\xA9\xB8\xAE\xC6\xC4\xC0\xCC\xBD\xBA.wav"},
    {377, 6, "0:89x8", "5:effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"},
    {386, 3, "0:89x12", "0:effect\\hunter_detecting.wav"},
    {399, 3, "0:89x6", "0:effect\\\xC7\xEC\xB5\xE5 \xC5\xA9\xB7\xAF\xBD\xAC.wav"},
    {400, 23, "0:89x6", "22:effect\\\xBA\xF1\xC6\xAE \xC1\xB6\xC0\xCE\xC6\xAE.wav"},
    {628, 3, "0:89x6", "0:effect\\\xB4\xF5\xBD\xBA\xC6\xAE\xBC\xA6.wav"},
    {885, 6, "0:89x8", "5:effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"},
    {438, 6, "0:106 4:106", "0:effect\\T_\xB8\xB6\xB9\xFD\xB9\xDD\xBB\xE7.wav"},
    {512, 45, "0:56x8", "44:effect\\\xBF\xAC\xC1\xD6\xBA\xD8\xB0\xDD.wav"},
    {835, 45, "0:56x8", ""},
    {623, 29, "0:56x8", "28:effect\\\xC7\xC7\xBE\xEE\xBD\xCC\xBC\xA6.wav"},
    // 726 also snows every eighth tick.
    {726, 11, "0:131,59 8:59", "10:effect\\t_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav"},
    {802, 7, "0:90x2", "6:effect\\wl_voidprison.wav"},
    {825, 3, "0:66,39,63", "1:effect\\dimension.wav"},
    {1122, 12, "0:132 10:132", ""},
};

// Goes through an actor and the real routines, unlike the slot test above, and so covers which
// primitives an id really produces. The random source gives 0 throughout, since the values drawn
// do not matter here.
TEST_F(RoutineTest, EachFlashIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const CensusRow& row : kCensus) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Set after the launch so that it replaces the duration the id came with. It is far
            // longer than the 102 ticks of the longest row.
            effect->m_duration = 1000;
            // Throws away what was played up to here, so the list taken below belongs to this row
            // alone.
            TakeSounds();
            // This call runs the ticks, so it has to come before the sounds are taken.
            EXPECT_EQ(Launches(*effect, row.ticks), row.launches) << row.id;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// ---- Every routine's primitive and layers ----

// One layer as the routine leaves it; values and flags not listed are 0.
struct Layer {
    // ExpectLayer compares this with the slot's kind. The fields stand in the order in which the
    // rows below fill them by position, so a field added in the middle would shift every row.
    int active;
    int tick;
    float radius;
    int alpha;
    int arc;
    int tilt;
    // Compared with the slot's angle, while tilt is compared with its tilt.
    int spin;
    // Compared with the slot's height.
    float maxHeight;
    // Compared with the slot's param.
    int fadeFrame;
    // Index and value. What is not listed must be 0, so a row also catches a routine that writes
    // to a slot it should leave alone.
    std::vector<std::pair<int, float>> values;
    std::vector<std::pair<int, int>> flags;
};

struct Row {
    const char* name;
    int id;
    // Calls the routine straight, without the entry of the id, so a row can use arguments the id
    // itself does not pass, such as the texture flashes of kinds 7 and 10 to 12 on id 242.
    std::function<void(CTesEffect&)> call;
    // The frame on which the routine launches. The same row is called again one frame later, where
    // it must do nothing.
    int frame;
    int duration;
    C3dVector target; // absolute; (3, 0, 14) lies at 90 degrees from the owner
    // The numbers for the random source, in the order the routine asks for them; all must be used
    // up. The 370 of texture flash 4 becomes a tilt of 10, so a full turn is taken off. The line
    // bursts use round brackets for 24 twos, where braces would make a list of the two numbers 24
    // and 2.
    std::vector<int> draws;
    int primId;
    int renderFlag;
    // Compared with the primitive's m_curSize.
    float size;
    // The count and the order both matter: entry i is compared with the primitive's texture i.
    std::vector<const char*> textures;
    // Height grows toward negative y, so a lift of 9 is checked as the owner's y minus 9.
    float lift;                // the effect's height above its owner after the call
    std::vector<Layer> layers; // from layer 0; the rest must be off
};

// Same x as the owner and 10 further along z, which makes the direction exactly 90. The rows that
// face a target can then expect plain numbers: a tilt of 90 for the slashes and line bursts, and
// 180 for the shock billboard.
const C3dVector kAt90{kOwnerX, 0.0f, kOwnerZ + 10.0f};
// For rows whose expected layers do not come from a chosen target.
const C3dVector kNone{0.0f, 0.0f, 0.0f};

// What the star burst rows have in common: radius 2, values[0] at -12 and the kind as a float in
// values[4]. The spin is the number drawn for that layer, so draws of 10, 20, 30, 40 show up as
// the spins of layers 0 to 3.
Layer Star(int tick, int tilt, int spin, int kind) {
    return {1, tick, 2.0f, 0, 0, tilt, spin, 0.0f, 0, {{0, -12.0f}, {4, static_cast<float>(kind)}}, {}};
}

// The base height goes into values 0 and 1 alike. The variant c is kept as a float in values[4],
// so the primitive can tell the bands apart.
Layer Aura(float maxHeight, int alpha, int fade, float base, float radius, float top, int c) {
    std::vector<std::pair<int, float>> values = {{0, base}, {1, base}, {4, static_cast<float>(c)}};
    // Leaving the top out means that values[3] is expected to be 0, as for the two inner walls.
    if (top != 0.0f) {
        values.push_back({3, top});
    }
    return {1, 0, radius, alpha, 0, 0, 0, maxHeight, fade, values, {}};
}

// Two inner walls without a radius, then two outer ones at alpha 15. In each pair the second wall
// is 1 higher, and the inner pair also differs by 0.4 in its base.
std::vector<Layer> AuraLayers(int c, float h, int alpha, int fade, float base, float far, float step, float first,
                              float farBase, float farTop, int farFade) {
    return {Aura(h, alpha, fade, base, 0.0f, 0.0f, c), Aura(h + 1, alpha, fade, base + 0.4f, 0.0f, 0.0f, c),
            Aura(far, 15, farFade, farBase, first, farTop, c),
            Aura(far + 1, 15, farFade, farBase, step + first, farTop, c)};
}

// The arguments side, run and speed end up in values 0, 2 and 3, the mode in flags[0]. The radius
// of 100 and the 2 in values[1] are the same for the three bursts in the table.
Layer Line(int tilt, float side, float maxHeight, float run, int mode, float speed) {
    return {1, 0, 100.0f, 0, 0, tilt, 0, maxHeight, 0, {{0, side}, {1, 2.0f}, {2, run}, {3, speed}}, {{0, mode}}};
}

// Calls the given function for the layer numbers 0 to 3. It is for primitives that use all four
// slots and whose layers differ by a formula in the number.
std::vector<Layer> Four(const std::function<Layer(int)>& layer) { return {layer(0), layer(1), layer(2), layer(3)}; }

const std::vector<Row>& Rows() {
    using E = CTesEffect;
    // Built on the first call and then kept, so the texture writer and the test walk over the same
    // rows. In the star bursts the tilt is 90 a layer plus the burst's number times its spacing:
    // burst 3 of kind 5 adds 3 * 22 = 66, and burst 2 of kind 3 adds 2 * 7 = 14. The footprints
    // take their angle from the target's x with the fraction dropped, so 135.9 gives 135 and -20
    // stays -20.
    static const std::vector<Row> rows = {
        {"shock billboard",
         416,
         [](E& e) { e.EffectShockBillboard("effect\\emp shock.tga"); },
         0,
         100,
         kAt90,
         {77},
         98,
         5,
         0.0f,
         {"effect\\emp shock.tga"},
         0.0f,
         {{1, 0, 5.0f, 0, 77, 180, 0, 0.0f, 0, {}, {}}}},
        {"cloud puffs",
         438,
         [](E& e) { e.EffectCloudPuffs("effect\\cloud11.tga"); },
         4,
         100,
         kNone,
         {},
         106,
         5,
         4.0f,
         {"effect\\cloud11.tga"},
         0.0f,
         Four([](int k) {
             // The layers stand 45 degrees apart, and values[1] grows by 22 with each: 0, 22, 44,
             // 66. The row uses frame 4, the second of the two frames on which the entry launches
             // this primitive.
             return Layer{1, 0, 8.0f, 0, 360, 45 * k, 0, 8.0f, 0, {{0, 10.0f}, {1, 22.0f * static_cast<float>(k)}}, {}};
         })},
        {"blue halo",
         437,
         [](E& e) { e.EffectBlueHalo("effect\\ring_blue.tga"); },
         0,
         100,
         kNone,
         {},
         105,
         0x201,
         100.0f,
         {"effect\\ring_blue.tga"},
         0.0f,
         Four([](int k) {
             // Laid out like the cloud puffs, but with 20 in values[0] and nothing in values[1].
             return Layer{1, 0, 8.0f, 0, 360, 45 * k, 0, 8.0f, 0, {{0, 20.0f}}, {}};
         })},
        {"star burst, kind 5",
         628,
         [](E& e) { e.EffectStarBurst("effect\\alpha_center.tga", 3, 5); },
         0,
         100,
         kNone,
         {10, 20, 30, 40},
         89,
         5,
         1.0f,
         {"effect\\alpha_center.tga"},
         0.0f,
         Four([](int k) { return Star(-24, 90 * k + 66, 10 * (k + 1), 5); })},
        {"star burst, kind 3",
         386,
         [](E& e) { e.EffectStarBurst("effect\\alpha_center.tga", 2, 3); },
         0,
         100,
         kNone,
         {0, 1, 2, 3},
         89,
         5,
         1.0f,
         {"effect\\alpha_center.tga"},
         0.0f,
         Four([](int k) { return Star(0, 90 * k + 14, k, 3); })},
        {"ground flash, 0",
         334,
         [](E& e) { e.EffectGroundFlash(0); },
         0,
         100,
         kNone,
         {},
         71,
         0x201,
         1.0f,
         {"effect\\fullb.tga", "effect\\white02.bmp"},
         9.0f,
         {{1, 0, 50.0f, 0, 0, 0, 0, 0.0f, 0, {}, {}}}},
        {"ground flash, 3",
         477,
         [](E& e) { e.EffectGroundFlash(3); },
         0,
         100,
         kNone,
         {},
         71,
         0x201,
         1.0f,
         {"effect\\fullb.tga", "effect\\white02.bmp"},
         9.0f,
         {{1, 0, 110.0f, 0, 0, 0, 0, 0.0f, 0, {}, {{0, 1}}}}},
        {"aura bands, 0",
         374,
         [](E& e) { e.EffectAuraBands("effect\\alpha_down.tga", 0); },
         0,
         100,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\alpha_down.tga"},
         0.0f,
         AuraLayers(0, 30, 65, 2415, 12.5f, 32, 53.2f, 0.0f, 13.3f, 26.6f, 2415)},
        {"aura bands, 1",
         374,
         [](E& e) { e.EffectAuraBands("effect\\alpha_down.tga", 1); },
         0,
         100,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\alpha_down.tga"},
         0.0f,
         AuraLayers(1, 20, 32, 2385, 14.0f, 22, 53.2f, 26.6f, 14.8f, 26.6f, 2415)},
        {"aura bands, 10 on 100 frames",
         715,
         [](E& e) { e.EffectAuraBands("effect\\ring_blue.tga", 10); },
         0,
         100,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\ring_blue.tga"},
         0.0f,
         AuraLayers(10, 30, 65, 10, 7.0f, 32, 30.2f, 0.0f, 7.8f, 18.6f, 10)},
        {"aura bands, 11 on 40000 frames",
         716,
         [](E& e) { e.EffectAuraBands("effect\\ring_blue.tga", 11); },
         0,
         40000,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\ring_blue.tga"},
         0.0f,
         AuraLayers(11, 20, 32, 30000, 8.5f, 22, 30.2f, 15.1f, 9.3f, 18.6f, 30000)},
        {"aura bands, 20",
         802,
         [](E& e) { e.EffectAuraBands("effect\\alpha_down.tga", 20); },
         0,
         100,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\alpha_down.tga"},
         0.0f,
         AuraLayers(20, 30, 65, 2170, 7.0f, 32, 30.2f, 0.0f, 7.8f, 18.6f, 2170)},
        {"aura bands, 21",
         802,
         [](E& e) { e.EffectAuraBands("effect\\alpha_down.tga", 21); },
         0,
         100,
         kNone,
         {},
         90,
         5,
         0.0f,
         {"effect\\alpha_down.tga"},
         0.0f,
         AuraLayers(21, 20, 32, 2140, 8.5f, 22, 30.2f, 15.1f, 9.3f, 18.6f, 2170)},
        {"ice disc",
         726,
         [](E& e) { e.EffectIceDisc("effect\\freeze_a.bmp"); },
         0,
         100,
         kNone,
         {},
         131,
         5,
         0.0f,
         {"effect\\freeze_a.bmp"},
         0.0f,
         {{1, 0, 24.0f, 0, 0, 0, 0, 0.0f, 0, {}, {{4, 1}}}}},
        {"spin flash",
         517,
         [](E& e) { e.EffectSpinFlash("effect\\white02.bmp"); },
         0,
         100,
         kNone,
         {400, 10, 40},
         114,
         5,
         5.0f,
         {"effect\\white02.bmp"},
         0.0f,
         {{1, 0, 1.6f, 0, 0, 40, 10, 0.0f, 0, {{0, -12.0f}}, {{0, 9}}}}},
        {"texture flash, 1",
         242,
         [](E& e) { e.EffectTextureFlash("effect\\aaa copy.bmp", 1); },
         0,
         100,
         kNone,
         {7},
         39,
         5,
         5.0f,
         {"effect\\aaa copy.bmp"},
         0.0f,
         {{1, 0, 7.0f, 100, 0, 7, 0, 0.0f, 0, {{0, -2.0f}, {4, 1.0f}}, {}}}},
        {"texture flash, 2",
         404,
         [](E& e) { e.EffectTextureFlash("effect\\spiderweb.tga", 2); },
         0,
         100,
         kNone,
         {8},
         39,
         5,
         5.0f,
         {"effect\\spiderweb.tga"},
         0.0f,
         {{1, 0, 12.0f, 100, 0, 8, 0, 0.0f, 0, {{0, -2.0f}, {4, 2.0f}}, {}}}},
        {"texture flash, 3",
         671,
         [](E& e) { e.EffectTextureFlash("effect\\hanmoon1.tga", 3); },
         0,
         100,
         kNone,
         {9},
         39,
         5,
         111.0f,
         {"effect\\hanmoon1.tga"},
         0.0f,
         {{1, 0, 10.0f, 250, 0, 9, 225, 0.0f, 0, {{0, -2.0f}, {4, 3.0f}}, {}}}},
        {"texture flash, 4",
         822,
         [](E& e) { e.EffectTextureFlash("effect\\twirl.bmp", 4); },
         0,
         100,
         kNone,
         {370},
         39,
         5,
         4.0f,
         {"effect\\twirl.bmp"},
         0.0f,
         {{1, 0, 12.0f, 200, 0, 10, 0, 0.0f, 0, {{0, -2.0f}, {4, 4.0f}}, {}}}},
        {"texture flash, 10",
         242,
         [](E& e) { e.EffectTextureFlash("effect\\twirl.bmp", 10); },
         0,
         100,
         kNone,
         {},
         39,
         5,
         10.0f,
         {"effect\\twirl.bmp"},
         0.0f,
         {{1, 0, 30.0f, 200, 0, 360, 0, 0.0f, 0, {{0, -2.0f}, {4, 10.0f}}, {}}}},
        {"texture flash, 11",
         242,
         [](E& e) { e.EffectTextureFlash("effect\\twirl.bmp", 11); },
         0,
         100,
         kNone,
         {},
         39,
         5,
         10.0f,
         {"effect\\twirl.bmp"},
         0.0f,
         {{1, 0, 28.0f, 200, 0, 360, 0, 0.0f, 0, {{0, -2.0f}, {4, 11.0f}}, {}}}},
        {"texture flash, 12",
         242,
         [](E& e) { e.EffectTextureFlash("effect\\twirl.bmp", 12); },
         0,
         100,
         kNone,
         {},
         39,
         5,
         10.0f,
         {"effect\\twirl.bmp"},
         0.0f,
         {{1, 0, 20.0f, 200, 0, 360, 0, 0.0f, 0, {{0, -2.0f}, {4, 12.0f}}, {}}}},
        {"texture flash, 7",
         242,
         [](E& e) { e.EffectTextureFlash("effect\\twirl.bmp", 7); },
         0,
         100,
         kNone,
         {11},
         39,
         5,
         5.0f,
         {"effect\\twirl.bmp"},
         0.0f,
         {{1, 0, 7.0f, 100, 0, 11, 0, 0.0f, 0, {{0, -2.0f}, {4, 7.0f}}, {}}}},
        {"pulse disc, 0",
         318,
         [](E& e) { e.EffectPulseDisc("effect\\ring_red.tga", 0); },
         0,
         100,
         kNone,
         {33},
         64,
         5,
         1.0f,
         {"effect\\ring_red.tga"},
         0.0f,
         {{1, 0, 0.0f, 30, 33, 0, 0, 50.0f, 864, {{0, 5.0f}, {1, 5.0f}}, {}}}},
        {"pulse disc, 1",
         319,
         [](E& e) { e.EffectPulseDisc("effect\\alpha_down.tga", 1); },
         0,
         100,
         kNone,
         {34},
         64,
         5,
         1.0f,
         {"effect\\alpha_down.tga"},
         0.0f,
         {{1, 0, 0.0f, 120, 34, 0, 0, 16.0f, 1880, {{0, 2.5f}, {1, 2.5f}, {3, 1.0f}}, {}}}},
        {"pulse disc, 2",
         405,
         [](E& e) { e.EffectPulseDisc("effect\\ring_white.tga", 2); },
         0,
         100,
         kNone,
         {35},
         64,
         5,
         1.0f,
         {"effect\\ring_white.tga"},
         0.0f,
         {{1, 0, 0.0f, 30, 35, 0, 0, 32.0f, 29999, {{0, 2.5f}, {1, 2.5f}, {3, 2.0f}}, {}}}},
        {"late flash",
         340,
         [](E& e) { e.EffectLateFlash("effect\\white02.bmp"); },
         100,
         3000,
         kNone,
         {},
         74,
         5,
         1.0f,
         {"effect\\white02.bmp"},
         10.0f,
         {{1, 0, 8.0f, 0, 360, 0, 0, 0.0f, 0, {}, {}}}},
        {"twin slash, 0",
         303,
         [](E& e) { e.EffectTwinSlash(0); },
         40,
         300,
         kAt90,
         {},
         55,
         0x201,
         1.0f,
         {"effect\\slash01.tga"},
         9.0f,
         Four([](int k) {
             // The four layers lie ever further out on the negative side: -15, -17.5, -20 and
             // -22.5. The tilt is the direction of the target.
             return Layer{1, 0, 100.0f, 0, 0, 90, 0, 1.0f, 0, {{0, -15.0f - 2.5f * static_cast<float>(k)}}, {}};
         })},
        {"twin slash, 1",
         303,
         [](E& e) { e.EffectTwinSlash(1); },
         40,
         300,
         kAt90,
         {},
         55,
         0x201,
         1.0f,
         {"effect\\slash01.tga"},
         9.0f,
         Four([](int k) {
             // The mirror image of slash 0, from 15 out to 22.5, so the two primitives the entry
             // launches together lie on both sides of the line to the target.
             return Layer{1, 0, 100.0f, 0, 0, 90, 0, 1.0f, 0, {{0, 15.0f + 2.5f * static_cast<float>(k)}}, {}};
         })},
        {"line burst, 0",
         439,
         [](E& e) { e.EffectLineBurst(0); },
         0,
         100,
         kAt90,
         std::vector<int>(24, 2),
         56,
         0x201,
         1.0f,
         {"effect\\line3.tga"},
         0.0f,
         Four([](int) { return Line(90, -17.0f, 0.5f, 22.0f, 2, 1.7f); })},
        {"line burst, 11",
         512,
         [](E& e) { e.EffectLineBurst(11); },
         0,
         100,
         kAt90,
         std::vector<int>(24, 2),
         56,
         0x201,
         1.0f,
         {"effect\\line3y.tga"},
         0.0f,
         Four([](int) { return Line(90, 17.0f, 0.7f, 42.0f, 12, 1.2f); })},
        {"line burst, 20",
         623,
         [](E& e) { e.EffectLineBurst(20); },
         0,
         100,
         kAt90,
         std::vector<int>(24, 2),
         56,
         0x201,
         1.0f,
         {"effect\\line3y.tga"},
         0.0f,
         Four([](int) { return Line(90, -17.0f, 0.6f, 32.0f, 22, 1.7f); })},
        {"cross wave",
         300,
         [](E& e) { e.EffectCrossWave(30); },
         0,
         100,
         kNone,
         {},
         54,
         5,
         1.0f,
         {"effect\\shockwave_c.bmp"},
         9.0f,
         Four([](int k) { return Layer{1, 0, 100.0f, 0, 0, 30 + 90 * k, 0, 0.0f, 0, {}, {}}; })},
        {"emp pulse",
         757,
         [](E& e) { e.EffectEmpPulse("effect\\emp shock.tga", 3); },
         10,
         100,
         kNone,
         {1, 2, 3, 4, 5, 6, 7, 8},
         132,
         5,
         1.0f,
         {"effect\\emp shock.tga"},
         0.0f,
         Four([](int k) {
             // Two numbers are drawn for each layer, the arc first and then the spin, so the draws
             // 1 to 8 become 2k + 1 and 2k + 2. Layer 2 gets arc 5 and spin 6. Its tick of -40
             // puts it 20 ticks behind layer 1. The routine's second argument, here 3, ends up in
             // values[5].
             return Layer{1, -20 * k,   0.0f,  200, 2 * k + 1,
                          0, 2 * k + 2, 10.0f, 0,   {{3, static_cast<float>(k)}, {4, 10.0f}, {5, 3.0f}},
                          {}};
         })},
        {"footprint, 0",
         326,
         [](E& e) { e.EffectFootprint("effect\\foot_l_b.tga", 0); },
         0,
         100,
         C3dVector{135.9f, 0.0f, 0.0f},
         {},
         67,
         1,
         0.0f,
         {"effect\\foot_l_b.tga"},
         0.0f,
         {{1, 0, 5.0f, 150, 0, 0, 135, 0.0f, 0, {{0, -0.2f}}, {}}}},
        {"footprint, 1",
         448,
         [](E& e) { e.EffectFootprint("effect\\foot_r2.tga", 1); },
         0,
         100,
         C3dVector{-20.0f, 0.0f, 0.0f},
         {},
         67,
         1,
         100.0f,
         {"effect\\foot_r2.tga"},
         0.0f,
         {{1, 0, 6.0f, 150, 0, 0, -20, 0.0f, 0, {{0, -0.2f}}, {}}}},
        {"golden discs, 0",
         226,
         [](E& e) { e.EffectGoldenDiscs(0); },
         0,
         100,
         kNone,
         {},
         37,
         5,
         1.0f,
         {"effect\\ring_yellow.tga"},
         0.0f,
         {{1, 0, 0.0f, 0, 0, 0, 0, 60.0f, 0, {{0, 24.0f}, {1, 3.2f}}, {}},
          {1, 0, 0.0f, 0, 0, 0, 90, 60.0f, 0, {{0, 24.0f}, {1, 3.2f}}, {}}}},
        {"golden discs, 1",
         450,
         [](E& e) { e.EffectGoldenDiscs(1); },
         0,
         100,
         kNone,
         {},
         37,
         5,
         1.0f,
         {"effect\\ring_black.tga"},
         0.0f,
         {{1, 0, 0.0f, 0, 0, 0, 0, 60.0f, 0, {{0, 24.0f}, {1, 3.2f}}, {}},
          {1, 0, 0.0f, 0, 0, 0, 90, 60.0f, 0, {{0, 24.0f}, {1, 3.2f}}, {}}}},
        {"grand cross, 0",
         226,
         [](E& e) { e.EffectGrandCross(0, 0); },
         0,
         100,
         kNone,
         {},
         34,
         5,
         1.0f,
         {"effect\\ring_white.tga"},
         0.0f,
         {{1, 0, 19.9f, 0, 90, 90, 180, 120.0f, 0, {}, {{0, 23}, {1, 23}}},
          {1, 0, 19.9f, 0, 90, 90, 90, 120.0f, 0, {}, {{0, 23}, {1, 233}}},
          {1, 0, 19.9f, 0, 90, 90, 0, 120.0f, 0, {}, {{0, 233}, {1, 233}}},
          {1, 0, 19.9f, 0, 90, 90, 270, 120.0f, 0, {}, {{0, 233}, {1, 23}}}}},
        {"grand cross, 1",
         450,
         [](E& e) { e.EffectGrandCross(40, 1); },
         0,
         100,
         kNone,
         {},
         34,
         5,
         12.0f,
         {"effect\\ring_black.tga"},
         0.0f,
         {{1, 0, 19.9f, 40, 90, 90, 180, 120.0f, 0, {}, {{0, 23}, {1, 23}, {4, 1}}},
          {1, 0, 19.9f, 40, 90, 90, 90, 120.0f, 0, {}, {{0, 23}, {1, 233}, {4, 1}}},
          {1, 0, 19.9f, 40, 90, 90, 0, 120.0f, 0, {}, {{0, 233}, {1, 233}, {4, 1}}},
          {1, 0, 19.9f, 40, 90, 90, 270, 120.0f, 0, {}, {{0, 233}, {1, 23}, {4, 1}}}}},
        {"target mark",
         513,
         [](E& e) { e.EffectTargetMark(); },
         0,
         100,
         kNone,
         {},
         112,
         5,
         1.0f,
         {"effect\\magic_target.tga"},
         0.0f,
         {{1, 0, 0.0f, 0, 0, 0, 0, 0.0f, 0, {}, {}}}},
    };
    return rows;
}

class FlashRoutineTest : public RoutineTest {
protected:
    // Every texture the rows name, so that a slot holding the wrong one shows.
    void WriteRowTextures() {
        // A texture named by more than one row is written again with the same content, which does
        // no harm.
        for (const Row& row : Rows()) {
            for (const char* name : row.textures) {
                const std::string path = name;
                // The length is tested first because size() is unsigned: for a name shorter than 4
                // the subtraction would wrap round to a huge position and compare would throw.
                if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tga") == 0) {
                    // The texture folder is put in front here, while WriteTexture is given the
                    // name as the row has it.
                    m_env.WriteData("texture\\" + path, RoundTexture(0xFFFFFF));
                } else {
                    WriteTexture(path, 4, 4, 0xFF808080);
                }
            }
        }
    }
};

// Compares one scratch slot with a row's layer in full. These are EXPECTs, so one run lists all
// the fields that differ, and the text in what names the row and layer for each.
void ExpectLayer(const PrimScratch& layer, const Layer& want, const std::string& what) {
    EXPECT_EQ(layer.kind, want.active) << what;
    EXPECT_EQ(layer.tick, want.tick) << what;
    EXPECT_FLOAT_EQ(layer.radius, want.radius) << what;
    EXPECT_EQ(layer.alpha, want.alpha) << what;
    EXPECT_EQ(layer.arc, want.arc) << what;
    EXPECT_EQ(layer.tilt, want.tilt) << what;
    EXPECT_EQ(layer.angle, want.spin) << what;
    EXPECT_FLOAT_EQ(layer.height, want.maxHeight) << what;
    EXPECT_EQ(layer.param, want.fadeFrame) << what;
    // Goes over the 21 entries of both arrays, not just those the row lists, so a stray write
    // fails too.
    for (int i = 0; i < 21; ++i) {
        float value = 0.0f;
        int flag = 0;
        // Looks the index up in the list and stays at 0 when it is not there. If an index were
        // listed twice the later entry would count.
        for (const auto& [index, v] : want.values) {
            value = index == i ? v : value;
        }
        for (const auto& [index, f] : want.flags) {
            flag = index == i ? f : flag;
        }
        // In the failure text heights means values and pointFlags means flags.
        EXPECT_FLOAT_EQ(layer.values[i], value) << what << " heights[" << i << "]";
        EXPECT_EQ(layer.flags[i], flag) << what << " pointFlags[" << i << "]";
    }
}

// For each row: launch an effect to have an owner, overwrite its state with the row's, call the
// routine once and check the effect, the primitive and its layers, then call it again on the next
// frame.
TEST_F(FlashRoutineTest, EachRoutineRowSetsItsPrimitiveAndLayers) {
    // The files have to be there before a routine asks for its texture.
    WriteRowTextures();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        // The picture given out for a name that has no file. If a texture of a row were missing,
        // both lookups below would give this same picture and agree, so the rows are also checked
        // against it.
        const CTexture* blank = g_TexMgr.GetTexture("effect\\no such picture.bmp", 0);
        for (const Row& row : Rows()) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.name;
            // The row's values replace what the launch set up, so they must come after it. The
            // duration matters to the expected layers as well: aura bands 10 fades from frame 10
            // on 100 frames, and aura bands 11 from frame 30000 on 40000.
            effect->m_duration = row.duration;
            effect->m_targetPos = row.target;
            effect->m_stateCnt = row.frame;
            ScriptRandom(row.draws);
            TakeSounds();
            row.call(*effect);
            // Too many numbers in a row would mean that the routine draws fewer than expected.
            EXPECT_EQ(RandomLeft(), 0u) << row.name;
            EXPECT_FLOAT_EQ(effect->m_pos.x, kOwnerX) << row.name << " follows its owner";
            EXPECT_FLOAT_EQ(effect->m_pos.y, actor.m_pos.y - row.lift) << row.name;
            // Asserted, because front() on an empty list is undefined.
            ASSERT_EQ(effect->m_primList.size(), 1u) << row.name;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, row.primId) << row.name;
            EXPECT_EQ(p.m_renderFlag, row.renderFlag) << row.name;
            // The primitive lives as long as its effect was set to.
            EXPECT_EQ(p.m_duration, row.duration) << row.name;
            EXPECT_FLOAT_EQ(p.m_curSize, row.size) << row.name;
            EXPECT_FLOAT_EQ(p.m_pos.y, actor.m_pos.y - row.lift) << row.name << " launched at the effect";
            // The count is asserted before the list is read by index.
            ASSERT_EQ(p.m_texCount, static_cast<int>(row.textures.size())) << row.name;
            for (std::size_t i = 0; i < row.textures.size(); ++i) {
                EXPECT_EQ(p.m_texList[i], g_TexMgr.GetTexture(row.textures[i], 0)) << row.name;
                EXPECT_NE(p.m_texList[i], blank) << row.name << " " << row.textures[i];
            }
            // A row may list fewer than four layers; the slots after them must stay switched off.
            for (std::size_t k = 0; k < 4; ++k) {
                const std::string what = std::string(row.name) + " layer " + std::to_string(k);
                if (k < row.layers.size()) {
                    ExpectLayer(p.m_scratch[k], row.layers[k], what);
                } else {
                    EXPECT_EQ(p.m_scratch[k].kind, 0) << what;
                }
            }
            // Any other frame launches nothing.
            effect->m_stateCnt = row.frame + 1;
            // The effect already holds one primitive from the call above, so an unchanged size of
            // 1 proves that nothing was added.
            ScriptRandom({});
            row.call(*effect);
            EXPECT_EQ(effect->m_primList.size(), 1u) << row.name;
        }
    });
}

// The tilt is the direction A plus 90, with 360 taken off once it is reached: A 270 gives 0. A
// runs from the x axis toward z. The last target is straight in line with the owner vertically and
// has no direction on the ground, for which A counts as 180, so the tilt is 270.
TEST_F(RoutineTest, TheShockBillboardFacesItsTargetAndKeepsThePoint) {
    const struct {
        C3dVector target;
        int tilt;
    } cases[] = {
        {{kOwnerX + 10.0f, 0.0f, kOwnerZ}, 90},  // A 0
        {{kOwnerX, 0.0f, kOwnerZ + 10.0f}, 180}, // A 90
        {{kOwnerX - 10.0f, 0.0f, kOwnerZ}, 270}, // A 180
        {{kOwnerX, 0.0f, kOwnerZ - 10.0f}, 0},   // A 270: 360 taken off
        {{kOwnerX, 5.0f, kOwnerZ}, 270},         // no direction: A 180
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(416, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = c.target;
            // The billboard draws one number, which has no part in its tilt or its point.
            ScriptRandom({5});
            RunAt(*effect, 0);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const PrimScratch& layer = effect->m_primList.front()->m_scratch[0];
            EXPECT_EQ(layer.tilt, c.tilt) << c.target.x << "," << c.target.z;
            // The point is kept as it is, height included; the last case has y at 5 to show that.
            EXPECT_FLOAT_EQ(layer.points[0].x, c.target.x);
            EXPECT_FLOAT_EQ(layer.points[0].y, c.target.y);
            EXPECT_FLOAT_EQ(layer.points[0].z, c.target.z);
        }
    });
}

// ---- Frames and counts ----

TEST_F(RoutineTest, TheCloudPuffsReachFrameFourInFramesWithoutATick) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        // Launches a new effect for each list of frames and counts that effect's own primitives,
        // so the ones still running from earlier lists do not disturb the result.
        const auto puffsAfter = [&](const std::vector<int>& frames) {
            CTesEffect* effect = actor.LaunchEffect(438, 0.0f, 0.0f, 0.0f, 0.0f);
            for (int ticks : frames) {
                Frame(mode, ticks);
            }
            return effect->m_primList.size();
        };
        // One tick, then four frames that came too early: five runs, frame 4 reached.
        EXPECT_EQ(puffsAfter({1, 0, 0, 0, 0}), 2u);
        EXPECT_EQ(puffsAfter({1, 0, 0, 0}), 1u);
        // Five ticks in one frame reach it too.
        EXPECT_EQ(puffsAfter({5}), 2u);
    });
}

// Each burst is one primitive of four layers. Burst n is turned by n times the spacing of its id,
// 22 degrees or, for the twelve bursts of 386, just 7.
TEST_F(RoutineTest, TheStarBurstsOfEachIdCountAndTurnTheirPrimitivesApart) {
    const struct {
        int id;
        int count;
        int apart;
        int tick;
        int kind;
    } cases[] = {
        {628, 6, 22, -24, 5}, {386, 12, 7, 0, 3},   {885, 8, 22, 0, 6},   {366, 5, 22, -24, 0},
        {377, 8, 22, 0, 2},   {399, 6, 22, -24, 4}, {400, 6, 22, -24, 5}, {618, 2, 22, 0, 2},
    };
    // A fixed number makes the angle of every layer 45, so any other value would mean that the
    // angle is not the number drawn.
    DrawsAlways(45);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            // The star bursts among what the entry launches.
            std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            // 618 also launches a primitive 124 on frame 0, which has to be left out before
            // counting and numbering the bursts.
            std::erase_if(prims, [](const CEffectPrim* p) { return p->m_primId != 89; });
            ASSERT_EQ(prims.size(), static_cast<std::size_t>(c.count)) << c.id;
            for (std::size_t n = 0; n < prims.size(); ++n) {
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& layer = prims[n]->m_scratch[k];
                    const std::string what = std::to_string(c.id) + " burst " + std::to_string(n);
                    // The sum is not brought back below 360: layer 3 of the last of eight bursts
                    // is expected at 270 + 7 * 22 = 424.
                    EXPECT_EQ(layer.tilt, 90 * k + c.apart * static_cast<int>(n)) << what;
                    EXPECT_EQ(layer.tick, c.tick) << what;
                    EXPECT_FLOAT_EQ(layer.values[4], static_cast<float>(c.kind)) << what;
                    EXPECT_EQ(layer.angle, 45) << what;
                }
            }
            const std::size_t launched = effect->m_primList.size();
            RunAt(*effect, 1);
            // On frame 1 entry 618 adds its other primitive once more, which is the one allowed
            // here. For the rest nothing may be added.
            EXPECT_EQ(effect->m_primList.size() - launched, c.id == 618 ? 1u : 0u) << c.id << ": no star burst";
        }
    });
}

// Before frame 100 the routine does nothing at all, not even move the effect. On frame 100 it goes
// to where the owner is at that moment, 10 higher, and launches its primitive.
TEST_F(RoutineTest, TheLateFlashWaitsForFrameHundredAndFollowsOnlyThen) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(340, 0.0f, 0.0f, 0.0f, 0.0f);
        // A copy, taken before the owner moves away by 20, so that following and staying give
        // different places.
        const C3dVector start = effect->m_pos;
        actor.m_pos.x += 20.0f;
        for (int tick : {0, 50, 99}) {
            RunAt(*effect, tick);
            EXPECT_TRUE(effect->m_primList.empty()) << tick;
            EXPECT_FLOAT_EQ(effect->m_pos.x, start.x) << tick << ": not following yet";
        }
        RunAt(*effect, 100);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        EXPECT_FLOAT_EQ(effect->m_pos.x, kOwnerX + 20.0f);
        EXPECT_FLOAT_EQ(effect->m_pos.y, actor.m_pos.y - 10.0f);

        // Through the game mode's frames: a 100-frame effect shows nothing.
        CTesEffect* brief = actor.LaunchEffect(340, 0.0f, 0.0f, 0.0f, 0.0f);
        // An effect this short ends before its frame 100 comes, so the flash must never appear.
        brief->m_duration = 100;
        std::size_t most = 0;
        // Ten frames more than the duration, a limit in case the effect does not end by itself.
        for (int frame = 0; frame < 110; ++frame) {
            Frame(mode, 1);
            const std::vector<CTesEffect*> alive = Effects(mode);
            // The effect may be gone after any frame, so the list of living ones is searched by
            // address before the pointer is used. Without the break the line below could read a
            // deleted effect.
            if (std::find(alive.begin(), alive.end(), brief) == alive.end()) {
                break;
            }
            // Keeps the highest count seen, since nothing can be read from the effect once it has
            // ended.
            most = std::max(most, brief->m_primList.size());
        }
        EXPECT_EQ(most, 0u);
    });
}

// The pulse keeps itself going: when the counter is above 99999997 it is set back to 0 and the
// duration to 99999999, and the same call goes on to launch for frame 0. The effect's end is thus
// never reached.
TEST_F(RoutineTest, TheEmpPulsesBeginAgainAndLaunchOnFramesZeroAndTen) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (int id : {757, 1122}) {
            CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(effect->m_duration, 99999999) << id;
            RunAt(*effect, 99999998);
            EXPECT_EQ(effect->m_stateCnt, 0) << id << " begins again";
            EXPECT_EQ(effect->m_duration, 99999999) << id;
            EXPECT_EQ(effect->m_primList.size(), 1u) << id << " and launches at frame 0";
            // The pulse's own test is 'above 99999997'.
            effect->m_duration = 500;
            // The counter is still 0 from the restart, so calling the routine straight launches
            // again. The duration was changed to 500 just before to show that the next restart
            // writes it anew.
            effect->EffectEmpPulse("effect\\emp shock.tga", 0);
            EXPECT_EQ(effect->m_primList.size(), 2u) << id;
            // Far above the limit, not just past it: the test is a comparison and not a match with
            // one frame.
            effect->m_stateCnt = 123456789;
            effect->EffectEmpPulse("effect\\emp shock.tga", 0);
            EXPECT_EQ(effect->m_stateCnt, 0) << id;
            EXPECT_EQ(effect->m_duration, 99999999) << id;
            EXPECT_EQ(effect->m_primList.size(), 3u) << id;
        }

        // 1122 through the game mode's frames: frames 0 and 10 come back after its wrap.
        CTesEffect* effect = actor.LaunchEffect(1122, 0.0f, 0.0f, 0.0f, 0.0f);
        // Twelve runs cover frames 0 to 11, with launches on 0 and 10.
        for (int frame = 0; frame < 12; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_EQ(effect->m_primList.size(), 2u);
        // The next run finds the counter over the limit, starts at 0 and launches there; the
        // eleventh does so on frame 10. That makes 4 primitives, and after the twelfth run the
        // counter stands at 12, not 100000010.
        effect->m_stateCnt = 99999998;
        for (int frame = 0; frame < 12; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_EQ(effect->m_primList.size(), 4u);
        EXPECT_EQ(effect->m_stateCnt, 12);
    });
}

// The routines take the owner's place, subtract dx from x and z and dy from y, and write the
// result back into the effect's own m_targetPos. Each layer then keeps the owner's place in
// points[1] and the shifted one in points[3].
TEST_F(RoutineTest, TheRisingRingsAndDiscsLowerTheEffectsTargetPoint) {
    const struct {
        int id;
        std::function<void(CTesEffect&)> call;
        // Three layers mean the rising rings, primitive 129, and four the rising discs, primitive
        // 66.
        int layers;
        float dx;
        float dy;
        int alpha;
        // Layers 0 to 2 have this height plus step times their number. Layer 3 stands apart with
        // lastHeight and a start at tick 180: for 322 the heights are 4, 6, 8 and then 4 again.
        // The rings have no layer 3, so their lastHeight of 0 is not read.
        float firstHeight;
        float step;
        float lastHeight;
        // The second argument of the call, which each layer is expected to carry in flags[0].
        int flag;
    } cases[] = {
        {703, [](CTesEffect& e) { e.EffectRisingRings("effect\\alpha_upper.tga", 4); }, 3, 0, 40, 30, 3.0f, 0.5f, 0, 4},
        {307, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 0); }, 4, 70, 300, 40, 2, 1, 2, 0},
        {322, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 1); }, 4, 70, 300, 40, 4, 2, 4, 1},
        {323, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 2); }, 4, 70, 300, 30, 1, 0.5f, 1, 2},
        {324, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 10); }, 4, 15, 60, 25, 2, 1, 2, 10},
        {581, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 11); }, 4, 70, 300, 0, 4, 2, 4, 11},
        {719, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 12); }, 4, 70, 300, 30, 1, 0.5f, 1, 12},
        {825, [](CTesEffect& e) { e.EffectRisingDiscs("effect\\cloud11.tga", 13); }, 4, 70, 300, 30, 1, 0.5f, 1, 13},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Moved to the origin so that a call on the wrong frame which still followed the owner
            // would show in m_pos.
            effect->m_pos = C3dVector{};
            effect->m_stateCnt = 1;
            c.call(*effect);
            EXPECT_FLOAT_EQ(effect->m_pos.x, 0.0f) << c.id << " tests its frame before following";
            EXPECT_TRUE(effect->m_primList.empty()) << c.id;
            effect->m_stateCnt = 0;
            c.call(*effect);
            // A reference to the owner's place, which this test does not change after adding the
            // actor.
            const C3dVector& at = actor.m_pos;
            // z is shifted by dx too, not by a value of its own.
            const C3dVector lowered{at.x - c.dx, at.y - c.dy, at.z - c.dx};
            EXPECT_FLOAT_EQ(effect->m_targetPos.x, lowered.x) << c.id;
            EXPECT_FLOAT_EQ(effect->m_targetPos.y, lowered.y) << c.id;
            EXPECT_FLOAT_EQ(effect->m_targetPos.z, lowered.z) << c.id;
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, c.layers == 3 ? 129 : 66) << c.id;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = std::to_string(c.id) + " layer " + std::to_string(k);
                if (k >= c.layers) {
                    EXPECT_EQ(layer.kind, 0) << what;
                    continue;
                }
                const float height = k == 3 ? c.lastHeight : c.firstHeight + c.step * static_cast<float>(k);
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_EQ(layer.tick, k == 3 ? 180 : 0) << what;
                EXPECT_EQ(layer.alpha, c.alpha) << what;
                EXPECT_FLOAT_EQ(layer.radius, 0.0f) << what;
                EXPECT_FLOAT_EQ(layer.height, height) << what;
                // The height is stored twice, in height and in values[0].
                EXPECT_FLOAT_EQ(layer.values[0], height) << what;
                EXPECT_EQ(layer.angle, 25 * k) << what;
                EXPECT_FLOAT_EQ(layer.points[1].x, at.x) << what;
                EXPECT_FLOAT_EQ(layer.points[1].y, at.y) << what;
                EXPECT_FLOAT_EQ(layer.points[3].y, lowered.y) << what;
                EXPECT_FLOAT_EQ(layer.points[3].z, lowered.z) << what;
                EXPECT_EQ(layer.flags[0], c.flag) << what;
            }
        }
    });
}

// ---- Values the routines leave to the primitives ----

TEST_F(RoutineTest, LayersLeftWithoutRadiusOrAlphaStillDraw) {
    // The aura's inner walls, the pulse disc and the target mark get no radius (the mark
    // no alpha either): they stay 0 and the primitives draw their shapes without them.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* aura = actor.LaunchEffect(374, 0.0f, 0.0f, 0.0f, 0.0f);
        CTesEffect* pulse = actor.LaunchEffect(318, 0.0f, 0.0f, 0.0f, 0.0f);
        CTesEffect* mark = actor.LaunchEffect(513, 0.0f, 0.0f, 0.0f, 0.0f);
        // The first tick runs the three entries on their frame 0, which is when they launch. The
        // radii and the alpha are read right after it.
        Frame(mode, 1);
        ASSERT_EQ(aura->m_primList.size(), 2u);
        for (const CEffectPrim* p : aura->m_primList) {
            // Slots 0 and 1 are the inner walls. The outer walls in slots 2 and 3 are not checked,
            // since most of them do have a radius.
            EXPECT_FLOAT_EQ(p->m_scratch[0].radius, 0.0f);
            EXPECT_FLOAT_EQ(p->m_scratch[1].radius, 0.0f);
        }
        ASSERT_EQ(pulse->m_primList.size(), 1u);
        EXPECT_FLOAT_EQ(pulse->m_primList.front()->m_scratch[0].radius, 0.0f);
        ASSERT_EQ(mark->m_primList.size(), 1u);
        const CEffectPrim& markPrim = *mark->m_primList.front();
        EXPECT_FLOAT_EQ(markPrim.m_scratch[0].radius, 0.0f);
        EXPECT_EQ(markPrim.m_scratch[0].alpha, 0);
        // Three more ticks give the primitives time to step and draw with the zeros left in place.
        for (int frame = 0; frame < 3; ++frame) {
            Frame(mode, 1);
        }
        const std::string trace = Trace(mode);
        // The trace names the primitive in front of each triangle, so finding this text once is
        // enough to show that it drew something.
        EXPECT_NE(trace.find("prim 90 tri"), std::string::npos) << "the aura's walls draw";
        EXPECT_NE(trace.find("prim 64 tri"), std::string::npos) << "the pulse disc draws";
        EXPECT_GT(markPrim.m_scratch[0].angle, 0) << "the mark turns by its own step";
    });
}

} // namespace
} // namespace fxtest
