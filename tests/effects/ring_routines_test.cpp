// The ring-band and open-ring routines: the calls each effect id's entry makes of them,
// what they launch on which ticks with which bands, and their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/slot_recorder.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

constexpr const char* kAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kRingBlue = "effect\\ring_blue.tga";

// ---- The calls the entries make ----

// Every slot these families fill, recorded by name with its arguments.
const char* const kSlots[] = {
    "routine 315",  "routine 754b", "routine 344", "routine 314",  "routine 487", "routine 537", "routine 280",
    "routine 939",  "routine 239",  "routine 488", "routine 514",  "routine 222", "routine 367", "routine 441",
    "routine 342",  "routine 454",  "routine 200", "routine 650c", "routine 231", "routine 248", "routine 552",
    "routine 1205", "routine 339",  "routine 436", "routine 343",  "routine 389",
};

// This is a reference to the text the recorders add to, so clearing it here empties the recording
// itself. The text goes on growing from call to call and has to be cleared before each entry that
// is to be checked.
std::string& g_calls = RecordedCalls();

// Puts the recorders into the family's slots for the test's life.
class RecordedSlots : public SlotRecording {
public:
    RecordedSlots() : SlotRecording(kSlots) {}
};

// No recorder is alive in this test, so the functions found are the ones the program itself put
// into the slots.
TEST(RingRoutineSlotTest, TheseFamiliesFillTheirSlots) {
    for (const char* slot : kSlots) {
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
}

TEST(RingRoutineSlotTest, EachIdsEntryCallsItsRoutineWithTheDispatchsArguments) {
    // Written from the dispatch's routing (where it passes more words than a family's
    // table lists, the routine reads the ones it needs).
    const struct {
        int id;
        // The recording as one text: slot name and arguments of each call, in the order made, with
        // one space between calls.
        const char* calls;
    } cases[] = {
        {315, "routine 315(effect\\alpha_down.tga)"},
        {754, "routine 754b(effect\\alpha_down.tga,0)"},
        {883, "routine 754b(effect\\alpha_down.tga,1)"},
        {344, "routine 344()"},
        {314, "routine 314(effect\\ring_purple.tga)"},
        {487, "routine 487(effect\\ring_black.tga)"},
        {537, "routine 537(effect\\ring_black.tga,33)"},
        {280, "routine 280(effect\\twirl.bmp,8)"},
        {285, "routine 280(effect\\twirl.bmp,4)"},
        {783, "routine 280(effect\\slash01.tga,8)"},
        {784, "routine 280(effect\\\xBD\xE3\xB4\xF5\xBD\xBA\xC5\xE8\xC6\xC4\xC6\xBC\xC5\xAC.tga,8)"},
        {939, "routine 939(effect\\ring_blue.tga,0,0,0)"},
        {239, "routine 239(effect\\ring_red.tga,0,0,0)"},
        {240, "routine 239(effect\\ring_blue.tga,0,0,0)"},
        {241, "routine 239(effect\\magic_green.tga,0,0,0)"},
        {620, "routine 239(effect\\ring_blue.tga,14,0,0)"},
        {488, "routine 488(effect\\ring_blue.tga,4,0) routine 488(effect\\ring_blue.tga,4,1)"},
        {514, "routine 514(effect\\ring_blue.tga)"},
        {222, "routine 222(effect\\ring_black.tga)"},
        {252, "routine 222(effect\\ring_yellow.tga)"},
        {367, "routine 367()"},
        {441, "routine 441()"},
        {837, "routine 441()"},
        {342, "routine 342(effect\\ring_red.tga)"},
        {564, "routine 342(effect\\ring_red.tga)"},
        {454, "routine 454(0)"},
        {826, "routine 454(2)"},
        {200, "routine 200(effect\\ring_blue.tga,0)"},
        {397, "routine 200(effect\\ring_blue.tga,0)"},
        {679, "routine 200(effect\\ring_white.tga,1)"},
        {231, "routine 231(effect\\ring_blue.tga,0)"},
        {247, "routine 231(effect\\ring_blue.tga,1)"},
        {259, "routine 231(effect\\magic_green.tga,2)"},
        {260, "routine 231(effect\\ring_red.tga,3)"},
        {248, "routine 248(effect\\ring_yellow.tga,0)"},
        {552, "routine 552(effect\\ring_blue.tga)"},
        {1205, "routine 1205()"},
        {339, "routine 339(effect\\ring_yellow.tga)"},
        {436, "routine 436(effect\\white02.bmp)"},
        {437, "routine 436(effect\\white02.bmp)"},
        {389, "routine 389(0)"},
        {402, "routine 389(1)"},
        {435, "routine 389(2) routine 389(3)"},
        {459, "routine 389(2) routine 389(3)"},
        {460, "routine 389(2) routine 389(3)"},
        {461, "routine 389(2) routine 389(3)"},
        {464, "routine 389(2) routine 389(3)"},
        {465, "routine 389(2) routine 389(3)"},
    };
    // The recorders have to outlive the loop. Without them the entries would run the real routines
    // and nothing would be recorded.
    RecordedSlots recorded;
    for (const auto& c : cases) {
        g_calls.clear();
        // The effect is made by hand, with no launch and no owner, so the id and a long duration
        // are filled in here. Its counter stays as constructed, which the entries take for the
        // first tick.
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        // The whole text has to match, so an extra call or a changed order fails as well. For 435
        // the call with 2 must come before the call with 3.
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

TEST(RingRoutineSlotTest, TheHeartCallsItsRoutineOncePerOutlinePoint) {
    RecordedSlots recorded;
    g_calls.clear();
    CTesEffect effect;
    effect.m_effectId = 343;
    fx::RunEntry(effect, 343);
    const std::string first = "routine 343(effect\\ring_red.tga,0,9.99)";
    const std::string last = "routine 343(effect\\ring_red.tga,3.78,11.88)";
    // A search backwards from position 0 can only match at the start, so this asks whether the
    // recording begins with the first point.
    EXPECT_EQ(g_calls.rfind(first, 0), 0u) << g_calls;
    EXPECT_EQ(g_calls.substr(g_calls.size() - last.size()), last);
    std::size_t count = 0;
    // Each search begins one character behind the last hit, as it would otherwise find the same
    // call again. The count must be 20, one for each outline point that the later heart test
    // lists.
    for (std::size_t at = g_calls.find("routine 343("); at != std::string::npos;
         at = g_calls.find("routine 343(", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 20u);
    // The recording is emptied before the second run, so any text found afterwards comes from tick
    // 1.
    g_calls.clear();
    effect.m_stateCnt = 1;
    fx::RunEntry(effect, 343);
    EXPECT_EQ(g_calls, "") << "the heart is laid on the first tick only";
}

TEST(RingRoutineSlotTest, TheWideOpenRingGetsTheBlueRingOfEffect650) {
    RecordedSlots recorded;
    g_calls.clear();
    CTesEffect effect;
    effect.m_effectId = 650;
    fx::RunEntry(effect, 650);
    const std::string blue = "routine 650c(effect\\ring_blue.tga)";
    // This has to be an assertion: with a shorter recording the subtraction below would wrap
    // around and substr would throw.
    ASSERT_GE(g_calls.size(), blue.size());
    // Only the end of the recording is compared, so the entry may make other recorded calls before
    // this one.
    EXPECT_EQ(g_calls.substr(g_calls.size() - blue.size()), blue) << g_calls;
}

// ---- What the routines launch ----

struct CensusRow {
    int id;
    // The number of ticks to run, counted from 0. It has to reach past the last launch: 339
    // launches up to tick 54 and gets 60, and 939 gets 6 to show that ticks 4 and 5 add nothing.
    int ticks;
    // Written as tick, colon and primitive id, with x2 added when two of them come on the same
    // tick, so 0:30x2 means two primitives 30 on tick 0.
    const char* launches;
    const char* sounds;
};

// Ids that share a routine can still differ here: 441 and 367 launch the same pair on tick 0, but
// only 441 makes a sound.
const CensusRow kCensus[] = {
    {315, 3, "0:60", "0:effect\\EF_GlassWall.wav"},
    {344, 3, "0:60", "0:effect\\EF_Portal.wav"},
    {314, 3, "0:60", "0:effect\\EF_Teleportation.wav"},
    {487, 4, "1:107 2:107", ""},
    {537, 3, "0:118", "0:effect\\EF_FireWall.wav"},
    {280, 3, "0:50", ""},
    {783, 3, "0:50", ""},
    {939, 6, "0:169 1:169 2:169 3:169", ""},
    {239, 3, "0:36", ""},
    {620, 3, "0:36", ""},
    {488, 3, "0:108x2", ""},
    {514, 3, "0:113", ""},
    {222, 3, "0:24", ""},
    {252, 3, "0:24", ""},
    {367, 3, "0:30x2", ""},
    {441, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {837, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {342, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {564, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {454, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {826, 3, "0:30x2", ""},
    {200, 3, "0:23", ""},
    {679, 3, "0:23", ""},
    {231, 3, "0:41", ""},
    {260, 3, "0:41", ""},
    {248, 3, "0:41", ""},
    {552, 3, "0:121", ""},
    {1205, 3, "0:121", ""},
    {339, 60, "27:73 30:73 33:73 36:73 39:73 42:73 45:73 48:73 51:73 54:73",
     "20:shellbeast_attack.wav 30:effect\\EF_MagnumBreak.wav"},
    {436, 3, "0:104", ""},
};

TEST_F(RoutineTest, EachRingIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    // Several of these routines draw random numbers. A constant draw keeps the run the same each
    // time without a script for every row.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const CensusRow& row : kCensus) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Sounds from the launch and from the row before are thrown away here, so that the
            // comparison below covers only the ticks run for this row.
            TakeSounds();
            EXPECT_EQ(Launches(*effect, row.ticks), row.launches) << row.id;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// The band values of one layer.
struct BandValues {
    int arc;
    float maxHeight;
    int spin;
    int alpha;
    float radius;
    int tilt;
    int fadeFrame;
};

// Compares a layer with its expected values and names the case on failure. It also demands kind 1
// and tick 0, so it fits only layers that are in use and start at once, not ones that are off or
// staggered.
void ExpectBand(const PrimScratch& layer, const BandValues& b, const std::string& what) {
    EXPECT_EQ(layer.kind, 1) << what;
    EXPECT_EQ(layer.tick, 0) << what;
    EXPECT_EQ(layer.arc, b.arc) << what;
    EXPECT_FLOAT_EQ(layer.height, b.maxHeight) << what;
    EXPECT_EQ(layer.angle, b.spin) << what;
    EXPECT_EQ(layer.alpha, b.alpha) << what;
    EXPECT_FLOAT_EQ(layer.radius, b.radius) << what;
    EXPECT_EQ(layer.tilt, b.tilt) << what;
    EXPECT_EQ(layer.param, b.fadeFrame) << what;
}

TEST_F(RoutineTest, TheGlassWallsRiseByTheirFlagAndEndAtTheirDuration) {
    // Flags 0 and 2 give the same three launches. Flag 1 stops after two and makes the second wall
    // lower, 24, 27 and 30 instead of 34, 37 and 40. With a duration of 30 the frames end at 29,
    // so the launch of frame 30 never comes.
    const struct {
        int flag;
        int duration;
        const char* launches; // the frames that launch
        // Cases with fewer than three launches leave the last rows at zero. These rows are not
        // read, as the checks go by the primitives actually launched.
        float heights[3][3];  // per launch, layers 0..2
        float radii[3][3];
        int tilts[3];
    } cases[] = {
        {0,
         100,
         "0 30 60",
         {{13, 14, 15}, {34, 37, 40}, {74, 77, 80}},
         {{3.6f, 3.3f, 3.0f}, {3.6f, 3.3f, 3.0f}, {1.3f, 1.0f, 0.7f}},
         {25, 90, 90}},
        {1, 100, "0 30", {{13, 14, 15}, {24, 27, 30}}, {{3.6f, 3.3f, 3.0f}, {3.6f, 3.3f, 3.0f}}, {25, 90}},
        {2,
         100,
         "0 30 60",
         {{13, 14, 15}, {34, 37, 40}, {74, 77, 80}},
         {{3.6f, 3.3f, 3.0f}, {3.6f, 3.3f, 3.0f}, {1.3f, 1.0f, 0.7f}},
         {25, 90, 90}},
        {0, 30, "0", {{13, 14, 15}}, {{3.6f, 3.3f, 3.0f}}, {25}},
    };
    // Every draw gives 123, which is then expected as the angle of every layer.
    DrawsAlways(123);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(754, 0.0f, 0.0f, 0.0f, 0.0f);
            // The duration is replaced before the first frame, because each primitive is expected
            // to carry the effect's duration from the moment it is launched.
            effect->m_duration = c.duration;
            std::string frames;
            for (int tick = 0; tick < c.duration; ++tick) {
                const std::size_t before = effect->m_primList.size();
                effect->m_stateCnt = tick;
                // The routine is called directly, since the entries of 754 and 883 only pass flags
                // 0 and 1 and flag 2 would stay untested. It must answer true on every frame below
                // the duration, whether it launches or not.
                EXPECT_TRUE(effect->EffectGlassWallRise(kAlphaDown, c.flag));
                if (effect->m_primList.size() != before) {
                    // A frame is noted when the primitive list has grown during the call, which
                    // builds a text such as 0 30 60 to compare with the case.
                    frames += (frames.empty() ? "" : " ") + std::to_string(tick);
                }
            }
            EXPECT_EQ(frames, c.launches) << c.flag << " " << c.duration;
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            // The limit of 3 keeps the index inside the expected arrays even if the routine
            // launches more than it should. The comparison of the frames has already reported such
            // a surplus.
            for (std::size_t i = 0; i < prims.size() && i < 3; ++i) {
                const CEffectPrim& p = *prims[i];
                EXPECT_EQ(p.m_primId, 60);
                EXPECT_EQ(p.m_renderFlag, 5);
                EXPECT_EQ(p.m_duration, c.duration);
                EXPECT_FLOAT_EQ(p.m_curSize, 16.0f);
                for (int k = 0; k < 3; ++k) {
                    ExpectBand(p.m_scratch[k], {360, c.heights[i][k], 123, 0, c.radii[i][k], c.tilts[i], 3080},
                               "flag " + std::to_string(c.flag) + " launch " + std::to_string(i));
                }
                EXPECT_EQ(p.m_scratch[3].kind, 0);
            }
            effect->m_stateCnt = c.duration;
            EXPECT_FALSE(effect->EffectGlassWallRise(kAlphaDown, c.flag)) << "false once the counter is the duration";
        }
    });
}

TEST_F(RoutineTest, TheGlassWallPassesItsFlagOnAndTheRisingWallsDoNot) {
    // The three numbers become the angles of layers 0, 1 and 2 in this order.
    ScriptRandom({10, 20, 30});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* wall = actor.LaunchEffect(315, 0.0f, 0.0f, 0.0f, 0.0f);
        // A short duration puts the last frame within reach: 39 is the last frame to return true
        // and 40 the first to return false.
        wall->m_duration = 40;
        EXPECT_TRUE(RunAt(*wall, 0));
        ASSERT_EQ(wall->m_primList.size(), 1u);
        const CEffectPrim& p = *wall->m_primList.front();
        EXPECT_EQ(p.m_primId, 60);
        EXPECT_FLOAT_EQ(p.m_curSize, 10.0f);
        // Layer 0 has its own fade frame, 5500, while the two layers inside it use 3080. The
        // heights rise by 3 per layer as the radii shrink by 0.3.
        ExpectBand(p.m_scratch[0], {360, 34.0f, 10, 0, 3.6f, 90, 5500}, "layer 0");
        ExpectBand(p.m_scratch[1], {360, 37.0f, 20, 0, 3.3f, 90, 3080}, "layer 1");
        ExpectBand(p.m_scratch[2], {360, 40.0f, 30, 0, 3.0f, 90, 3080}, "layer 2");
        EXPECT_EQ(p.m_scratch[3].kind, 0);
        EXPECT_TRUE(RunAt(*wall, 39));
        EXPECT_FALSE(RunAt(*wall, 40)) << "315 passes the false of its last frame on";
        // The wall is launched once, on frame 0. The later frames only decide the return value.
        EXPECT_EQ(wall->m_primList.size(), 1u);

        for (int id : {754, 883}) {
            CTesEffect* rise = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
            rise->m_duration = 40;
            // The counter is put on the duration, the very point where the routine itself returns
            // false, so a true here can only be the entry's own answer.
            rise->m_stateCnt = 40;
            EXPECT_TRUE(fx::RunEntry(*rise, id)) << id << " ignores the routine's false";
        }
    });
}

TEST_F(RoutineTest, TheQuadRingBurstWidensItsRingsByTheFrameOfLaunch) {
    // Per band: spin, alpha, then the radius change in tenths.
    const struct {
        int frame;
        int change;
        // The radius starts at 2 per frame plus 0.5 per band, counted from 0.5, and the drawn
        // tenths are taken off bands 0 and 2 and added to bands 1 and 3. On frame 1 the start
        // values are 2.5, 3, 3.5 and 4, and a draw of 10 makes them 1.5, 4, 2.5 and 5.
        float radii[4];
    } cases[] = {
        {0, 0, {0.5f, 1.0f, 1.5f, 2.0f}},
        {1, 10, {1.5f, 4.0f, 2.5f, 5.0f}},
        {2, 20, {2.5f, 7.0f, 3.5f, 8.0f}},
        {3, 5, {6.0f, 7.5f, 7.0f, 8.5f}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(939, 0.0f, 0.0f, 0.0f, 0.0f);
        for (const auto& c : cases) {
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                // The spin draw is one full turn too large on purpose: 90 * k + 360 must be stored
                // as 90 * k.
                draws.insert(draws.end(), {90 * k + 360, 50 + k, c.change});
            }
            ScriptRandom(draws);
            RunAt(*effect, c.frame);
            ASSERT_EQ(RandomLeft(), 0u);
            // One effect runs through all the frames and its list keeps growing, so the newest
            // primitive is at the back.
            const CEffectPrim& p = *effect->m_primList.back();
            EXPECT_EQ(p.m_primId, 169);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "frame " + std::to_string(c.frame) + " band " + std::to_string(k);
                EXPECT_FLOAT_EQ(layer.radius, c.radii[k]) << what;
                // The first component of points[1] keeps the radius as it was before the drawn
                // change, so it depends on frame and band alone.
                EXPECT_FLOAT_EQ(layer.points[1].x, 2.0f * static_cast<float>(c.frame) + 0.5f + 0.5f * k) << what;
                EXPECT_FLOAT_EQ(layer.height, 15.0f + static_cast<float>(k)) << what;
                EXPECT_EQ(layer.angle, 90 * k) << what;
                EXPECT_EQ(layer.alpha, 50 + k) << what;
                EXPECT_EQ(layer.tilt, 80) << what;
                EXPECT_EQ(layer.arc, 360) << what;
            }
        }
        const std::size_t launched = effect->m_primList.size();
        // The frame after the last launching one must leave the list at four primitives, one for
        // each of frames 0 to 3.
        RunAt(*effect, 4);
        EXPECT_EQ(effect->m_primList.size(), launched) << "nothing after frame 3";
        EXPECT_EQ(launched, 4u);
    });
}

TEST_F(RoutineTest, Effect488LaunchesItsTwoRingSetsOnTheFirstCallOnly) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(488, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        // Frames without a tick are mixed in to show that calling the entry again does not launch
        // the sets again. The list must hold two primitives after each frame, not just at the end.
        for (int ticks : {0, 0, 1, 0, 2}) {
            Frame(mode, ticks);
            EXPECT_EQ(effect->m_primList.size(), 2u);
        }
        // The total fits one count for each of the three frames without a tick plus the 1 and 2
        // ticks of the others: 3 + 1 + 2 = 6.
        EXPECT_EQ(effect->m_stateCnt, 6) << "488 counts frames without a tick too";

        // The two sets as launched, before the primitives step.
        CTesEffect* fresh = actor.LaunchEffect(488, 0.0f, 0.0f, 0.0f, 0.0f);
        // A second effect is run for frame 0 alone, because the bands of the first have already
        // been moved by the frames above.
        RunAt(*fresh, 0);
        const std::vector<CEffectPrim*> prims = PrimsOf(*fresh);
        ASSERT_EQ(prims.size(), 2u);
        // The outer index follows the order of the entry's two calls. The heights climb from 27 to
        // 30 in the first set and go back down in the second, whose spins also begin a quarter
        // turn later.
        const BandValues sets[2][4] = {
            {{315, 27, 0, 0, 4.5f, 85, 0},
             {315, 28, 90, 0, 5.0f, 80, 0},
             {315, 29, 180, 0, 5.5f, 70, 0},
             {315, 30, 270, 0, 5.0f, 75, 0}},
            {{315, 30, 90, 0, 5.5f, 50, 0},
             {315, 29, 180, 0, 6.0f, 55, 0},
             {315, 28, 270, 0, 6.5f, 65, 0},
             {315, 27, 0, 0, 6.0f, 60, 0}},
        };
        for (int set = 0; set < 2; ++set) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(set)];
            EXPECT_EQ(p.m_primId, 108);
            EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
            for (int k = 0; k < 4; ++k) {
                const BandValues& b = sets[set][k];
                const std::string what = "set " + std::to_string(set) + " band " + std::to_string(k);
                ExpectBand(p.m_scratch[k], b, what);
                // This primitive keeps its starting tilt and height in points[1]. The quad ring
                // burst puts a radius in the same place, so what the point holds depends on the
                // primitive.
                EXPECT_FLOAT_EQ(p.m_scratch[k].points[1].x, static_cast<float>(b.tilt)) << what;
                EXPECT_FLOAT_EQ(p.m_scratch[k].points[1].y, b.maxHeight) << what;
            }
        }
    });
}

TEST_F(RoutineTest, TheFireWallRingIgnoresTheWaveringStyle) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(537, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        const CEffectPrim& p = *effect->m_primList.front();
        // The entry passes 33 as the style, which is the character '!' in ASCII. The routine must
        // still launch primitive 118.
        EXPECT_EQ(p.m_primId, 118) << "'!' picks no other primitive here";
        EXPECT_FLOAT_EQ(p.m_curSize, 13.0f);
        ExpectBand(p.m_scratch[0], {315, 25, 0, 0, 2.4f, 70, 0}, "0");
        ExpectBand(p.m_scratch[1], {315, 22, 90, 0, 2.7f, 57, 0}, "1");
        ExpectBand(p.m_scratch[2], {315, 19, 180, 0, 3.0f, 45, 0}, "2");
        // The fourth band is a closed, upright circle of 360 degrees, while the three before it
        // are open at 315 and lean outwards more and more.
        ExpectBand(p.m_scratch[3], {360, 30, 0, 0, 2.2f, 90, 0}, "3");
    });
}

TEST_F(RoutineTest, TheExpandingRingsLaunchTenPrimitivesOnEveryThirdFrame) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(339, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_isArrived = 7; // frame 0 starts the count afresh
        // The run goes well past frame 54, so an eleventh launch at 57 would show up in the count.
        // Had frame 0 not reset m_isArrived, it would end at 17 instead of 10.
        Launches(*effect, 70);
        EXPECT_EQ(effect->m_isArrived, 10);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 10u);
        for (std::size_t i = 0; i < prims.size(); ++i) {
            // The frame on which primitive i was launched: 27 for the first, 54 for the tenth.
            const int n = 27 + 3 * static_cast<int>(i);
            const CEffectPrim& p = *prims[i];
            EXPECT_EQ(p.m_primId, 73);
            EXPECT_FLOAT_EQ(p.m_curSize, 5.0f);
            for (int d = 0; d < 2; ++d) {
                // On frame 27 layer 0 gets height 18.6, angle 12, radius 5.4 and tilt 66, and
                // layer 1 differs by 9 more in angle and 8 less in tilt. By frame 54 the height
                // comes to -0.3, so the formula has no lower stop at zero.
                ExpectBand(p.m_scratch[d],
                           {360, 20.0f - 0.7f * static_cast<float>(n - 25), 6 * n + 9 * d - 150, 0,
                            5.0f + 0.2f * static_cast<float>(n - 25), 120 - 2 * n - 8 * d, d},
                           "frame " + std::to_string(n));
            }
            EXPECT_EQ(p.m_scratch[2].kind, 0);
            EXPECT_EQ(p.m_scratch[3].kind, 0);
        }
        // Two results are written out as plain numbers, so that a slip in the formula above cannot
        // hide by being made in both places.
        EXPECT_EQ(prims[0]->m_scratch[0].angle, 12);
        EXPECT_EQ(prims[0]->m_scratch[1].tilt, 58);
    });
}

TEST_F(RoutineTest, TheHeartLaysItsTwentyRingsOnTheOutline) {
    // The points run once around the heart, x first and then z. The first and the last are the
    // same ones that the recorded calls of 343 begin and end with.
    const float outline[20][2] = {
        {0.0f, 9.99f},    {-3.51f, 11.88f},  {-7.83f, 12.96f}, {-12.42f, 11.34f}, {-15.12f, 7.02f},
        {-15.39f, 1.62f}, {-13.77f, -3.24f}, {-10.8f, -7.02f}, {-6.75f, -10.26f}, {-2.7f, -12.69f},
        {0.0f, -16.2f},   {2.97f, -12.69f},  {7.02f, -10.26f}, {11.07f, -7.02f},  {14.04f, -3.24f},
        {15.66f, 1.62f},  {15.39f, 7.02f},   {12.69f, 11.34f}, {8.1f, 12.96f},    {3.78f, 11.88f},
    };
    std::vector<int> draws;
    // Twenty rings with two layers each take 40 draws. Layer k of ring i gets draw 2 * i + k, so
    // its angle is 14 * i + 7 * k; the largest, 273, stays below a full turn.
    for (int i = 0; i < 40; ++i) {
        draws.push_back(i * 7);
    }
    // The script is loaded before the game starts and the effect is launched, so the angles only
    // fit if nothing before frame 0 takes a number from it.
    ScriptRandom(draws);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(343, 0.0f, 0.0f, 0.0f, 0.0f);
        // Sounds made up to now are dropped, so the one expected below belongs to frame 0.
        TakeSounds();
        RunAt(*effect, 0);
        EXPECT_EQ(TakeSounds(), "0:effect\\EF_BeginSpell.wav");
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 20u);
        for (std::size_t i = 0; i < 20; ++i) {
            const CEffectPrim& p = *prims[i];
            EXPECT_EQ(p.m_primId, 110);
            EXPECT_FLOAT_EQ(p.m_curSize, 10.0f);
            for (int k = 0; k < 2; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "ring " + std::to_string(i) + " layer " + std::to_string(k);
                ExpectBand(layer,
                           {360, k == 0 ? 12.0f : 25.0f, static_cast<int>(14 * i) + 7 * k, 0, k == 0 ? 2.3f : 2.0f,
                            k == 0 ? 86 : 90, 1000 - 25},
                           what);
                // Both layers of a ring stand on the same outline point. The middle value, the
                // height, is the same for all twenty rings.
                EXPECT_FLOAT_EQ(layer.points[0].x, outline[i][0]) << what;
                EXPECT_FLOAT_EQ(layer.points[0].y, 1234.5f) << what;
                EXPECT_FLOAT_EQ(layer.points[0].z, outline[i][1]) << what;
                EXPECT_EQ(layer.flags[0], 33) << what;
                EXPECT_EQ(layer.flags[20], 33) << what;
            }
            EXPECT_EQ(p.m_scratch[2].kind, 0);
            EXPECT_EQ(p.m_scratch[3].kind, 0);
        }
    });
}

TEST_F(RoutineTest, TheCloudRingsShapeTheirBandsByKind) {
    // The tilt is 80 plus the draw, starting again at 21: a draw of 20 gives 100 and 21 gives 80.
    // For kinds 0 and 1 a second draw, starting again at 101, sets the radius: 4.5 plus 0.03 per
    // step for kind 0, so 50 gives 6, and 2.5 plus 0.01 per step for kind 1, so 1 gives 2.51.
    // Kinds 2 and 3 have fixed radii.
    const struct {
        int kind;
        std::vector<int> draws; // per layer the tilt, then for kinds below 2 the radius
        float size;
        int fadeFrame;
        float heights[4];
        float radii[4];
        int tilts[4];
    } cases[] = {
        {0, {3, 100, 4, 50, 5, 0, 6, 101}, 5.0f, 1, {5, 7, 9, 11}, {7.5f, 6.0f, 4.5f, 4.5f}, {83, 84, 85, 86}},
        {1, {20, 100, 21, 0, 0, 50, 1, 1}, 8.0f, 1, {3, 5, 7, 9}, {3.5f, 2.5f, 3.0f, 2.51f}, {100, 80, 80, 81}},
        {2, {0, 1, 2, 3}, 5.0f, 2, {48, 43, 38, 33}, {14, 12, 10, 8}, {80, 81, 82, 83}},
        {3, {10, 10, 10, 10}, 5.0f, 2, {28, 23, 18, 13}, {6, 5, 4, 3}, {90, 90, 90, 90}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(389, 0.0f, 0.0f, 0.0f, 0.0f);
            ScriptRandom(c.draws);
            // The kind is passed directly, because the entry of 389 only asks for kind 0. The
            // script is loaded after the launch, just before this call.
            effect->EffectCloudRings(c.kind);
            // Leftover numbers would mean a wrong count of draws: eight for kinds 0 and 1, four
            // for kinds 2 and 3.
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 62);
            EXPECT_FLOAT_EQ(p.m_curSize, c.size);
            for (int k = 0; k < 4; ++k) {
                const std::string what = "kind " + std::to_string(c.kind) + " layer " + std::to_string(k);
                const PrimScratch& layer = p.m_scratch[k];
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_EQ(layer.arc, 30) << what;
                EXPECT_EQ(layer.angle, 90 * k) << what;
                EXPECT_EQ(layer.alpha, 0) << what;
                EXPECT_EQ(layer.param, c.fadeFrame) << what;
                EXPECT_EQ(layer.tilt, c.tilts[k]) << what;
                EXPECT_FLOAT_EQ(layer.height, c.heights[k]) << what;
                // A small tolerance is used here, since a radius computed from a scaled draw may
                // be rounded a little differently from the written number.
                EXPECT_NEAR(layer.radius, c.radii[k], 1e-5f) << what;
                EXPECT_FLOAT_EQ(layer.values[0], 1.0f) << what;
                EXPECT_FLOAT_EQ(layer.values[20], 1.0f) << what;
                EXPECT_EQ(layer.flags[10], 0) << what;
            }
        }
    });
}

TEST_F(RoutineTest, Effect435LaysTheCloudRingsOfKinds2And3) {
    // With every draw at 7 each cloud layer must tilt by 80 + 7 = 87 degrees, which is checked on
    // the first layer of both primitives.
    DrawsAlways(7);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(435, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        std::vector<const CEffectPrim*> clouds;
        for (const CEffectPrim* p : PrimsOf(*effect)) {
            // Only primitives 62 are picked out, so the test does not depend on what else the
            // entry launches on the same frame.
            if (p->m_primId == 62) {
                clouds.push_back(p);
            }
        }
        ASSERT_EQ(clouds.size(), 2u);
        // The first layer's height tells the kinds apart: 48 belongs to kind 2 and 28 to kind 3,
        // and kind 2 must come first.
        EXPECT_FLOAT_EQ(clouds[0]->m_scratch[0].height, 48.0f);
        EXPECT_FLOAT_EQ(clouds[0]->m_scratch[3].radius, 8.0f);
        EXPECT_FLOAT_EQ(clouds[1]->m_scratch[0].height, 28.0f);
        EXPECT_FLOAT_EQ(clouds[1]->m_scratch[3].radius, 3.0f);
        for (const CEffectPrim* p : clouds) {
            EXPECT_EQ(p->m_scratch[0].param, 2);
            EXPECT_EQ(p->m_scratch[0].tilt, 87);
        }
        // This counts all primitives of the effect, not just the clouds, so nothing of any sort
        // may be launched on frame 1.
        const std::size_t launched = effect->m_primList.size();
        RunAt(*effect, 1);
        EXPECT_EQ(effect->m_primList.size(), launched);
    });
}

} // namespace
} // namespace fxtest

namespace fxtest {
namespace {

TEST_F(RoutineTest, RingRoutinesGoOnWhenNoPrimitiveComes) {
    // Outside a game there is no world: every launch fails and each routine skips only
    // that primitive's set-up.
    AllowUnscriptedDraws();
    // One id or more for each routine in this group. The effects are made by hand and have no
    // owner, so the entries must also cope with that.
    for (int id : {200, 222, 231, 239, 248, 280, 314, 315, 339, 342, 343, 344, 367, 389,
                   435, 436, 441, 454, 487, 488, 514, 537, 552, 650, 754, 883, 939, 1205}) {
        CTesEffect effect;
        effect.m_effectId = id;
        effect.m_duration = 100;
        // Ticks 0 to 61 take in the late launches as well: the wall's at 30 and 60 and the
        // expanding rings' from 27 to 54.
        for (int tick = 0; tick < 62; ++tick) {
            effect.m_stateCnt = tick;
            fx::RunEntry(effect, id);
        }
        EXPECT_TRUE(effect.m_primList.empty()) << id;
        // A failed launch must not leave a current primitive behind for a later step to write to.
        EXPECT_EQ(effect.m_curPrim, nullptr) << id;
    }
    CTesEffect wall;
    wall.m_duration = 10;
    wall.m_stateCnt = 0;
    // The return value depends on the counter and the duration alone: true at 0 and false at 10,
    // though no primitive was made in between.
    EXPECT_TRUE(wall.EffectGlassWall(kAlphaDown));
    wall.m_stateCnt = 10;
    EXPECT_FALSE(wall.EffectGlassWall(kAlphaDown));
    CTesEffect rings;
    for (int tick = 0; tick < 60; ++tick) {
        rings.m_stateCnt = tick;
        rings.EffectExpandingRings("effect\\ring_yellow.tga");
    }
    // The counter goes up with each launch that is tried, not each one that succeeds. Counting
    // only successes would leave it at 0 here.
    EXPECT_EQ(rings.m_isArrived, 10) << "the count goes on without primitives";
}

} // namespace
} // namespace fxtest
