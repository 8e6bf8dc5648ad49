// The particle, weather and lightning routines: the calls each id's entry makes, what
// they launch on which ticks, the values drawn in order, the weather's place and restart,
// the glow circles' radii by level and the rock field through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr const char* kElectric = "effect\\elec1.tga";

// Launches the id with all four float arguments at zero and returns the live effect by reference.
// Callers then set m_stateCnt, m_duration, m_param1 or m_targetPos on it before running a frame,
// so those values must be written after this call and before the routine under test.
CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

// ---- The calls the entries make ----

const char* const kSlots[] = {"routine 456",  "routine 229",  "routine 791", "routine 347",
                              "routine 348a", "routine 348b", "routine 433", "routine 781",
                              "routine 888",  "routine 432",  "routine 522"};
// Derived from the array, so the index sequence and the loop in RecordedSlots grow with kSlots.
// With the eleven names listed, Record is instantiated for indices 0 to 10.
constexpr std::size_t kSlotCount = sizeof(kSlots) / sizeof(kSlots[0]);

// Shared by every Record instantiation, since a plain function in a slot has no object to write
// to. Each test clears it before running an id, otherwise the calls of the previous id would be
// compared too.
std::vector<std::string> g_calls;

template <std::size_t I> bool Record(CTesEffect&, const EffectCall& call) {
    std::string args;
    for (const std::string& arg : call.args) {
        // The comma depends on the text gathered so far being non-empty, which keeps it off the
        // first argument.
        args += (args.empty() ? "" : ",") + arg;
    }
    g_calls.push_back(std::string(kSlots[I]) + "(" + args + ")");
    return true;
}

// Expands the index pack into one Record address per index, in ascending order, so element i of
// the result belongs to kSlots[i]. The constructor of RecordedSlots relies on that pairing.
template <std::size_t... I> std::vector<EffectSlotFn> Recorders(std::index_sequence<I...>) { return {&Record<I>...}; }

// Swaps the listed effect slots for recorders while the object lives and puts the earlier
// functions back when it goes. The slots outlive a single test, so without the restore later tests
// that run the real routines would only record calls.
class RecordedSlots {
public:
    RecordedSlots() {
        const std::vector<EffectSlotFn> recorders = Recorders(std::make_index_sequence<kSlotCount>());
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            // The slot is looked up by name and not by position in kSlots, so the order of the
            // names here is free. A name without a slot is reported with its text.
            const int slot = fx::FindEffectSlot(kSlots[i]);
            EXPECT_GE(slot, 0) << kSlots[i];
            // What the swap returns is kept next to the slot number, as that is the function the
            // destructor has to put back.
            m_previous.emplace_back(slot, fx::ReplaceEffectSlot(slot, recorders[i]));
        }
    }
    ~RecordedSlots() {
        for (const auto& [slot, fn] : m_previous) {
            fx::ReplaceEffectSlot(slot, fn);
        }
    }

private:
    // Slot number and the function it held before the swap, in the order of kSlots.
    std::vector<std::pair<int, EffectSlotFn>> m_previous;
};

// Runs each id's entry once against the recorders and checks that it makes one and the same call a
// given number of times. Ids can share a routine and differ in kind or count: 592 and 1045 both
// call routine 229 with kind 5, the first 80 times and the second 30.
TEST(WeatherRoutineSlotTest, EachIdsEntryCallsItsRoutinesWithTheirArgumentsAndCounts) {
    const struct {
        int id;
        const char* call; // each call the same
        std::size_t times;
    } cases[] = {
        {456, "routine 456(0)", 1},
        {777, "routine 456(2)", 1},
        {779, "routine 456(3)", 1},
        {229, "routine 229(0)", 40},
        {230, "routine 229(1)", 60},
        {233, "routine 229(2)", 40},
        {515, "routine 229(3)", 80},
        {516, "routine 229(4)", 80},
        {592, "routine 229(5)", 80},
        {1045, "routine 229(5)", 30},
        {697, "routine 229(7)", 80},
        {698, "routine 229(8)", 80},
        {945, "routine 229(9)", 65},
        {1145, "routine 229(15)", 65},
        {928, "routine 791(0)", 3},
        {347, "routine 347(effect\\white02.bmp,0)", 50},
        {523, "routine 348a(effect\\Tarot01.tga,1)", 1},
        {536, "routine 348a(effect\\Tarot14.tga,1)", 1},
        {902, "routine 348a(pe_fur1_01.bmp,1)", 1},
        {554, "routine 348a(effect\\freeze_a.bmp,2)", 1},
        {610, "routine 348a(effect\\success.bmp,3)", 1},
        {611, "routine 348a(effect\\failed.bmp,3)", 1},
        {676, "routine 348a(effect\\blast_mine##clock.bmp,4)", 1},
        {693, "routine 348a(effect\\glow01.bmp,14)", 1},
        {694, "routine 348a(effect\\glow02.bmp,14)", 1},
        {702, "routine 348a(effect\\glow12b .bmp,14)", 1},
        {701, "routine 348a(effect\\glow11.bmp,15)", 1},
        {786, "routine 348a(effect\\target3.bmp,21)", 1},
        {433, "routine 433(2 x 0,0)", 1}, // the slot makes the two calls
        {522, "routine 522()", 1},
    };
    // Must be declared before the loop so that every case runs against recorders; leaving the test
    // body restores the slots.
    RecordedSlots recorded;
    for (const auto& c : cases) {
        g_calls.clear();
        CTesEffect effect;
        // The effect is built directly and not launched from an actor, so the id and duration that
        // the entry may read are filled in by hand. No world is set up, which works because the
        // recorders touch neither the effect nor an owner.
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        // Builds c.times copies of the expected text, so one comparison covers the number of
        // calls, their names and their arguments.
        EXPECT_EQ(g_calls, std::vector<std::string>(c.times, c.call)) << c.id;
    }
}

// Covers the entries whose calls differ from one another. The expected list is the calls in first
// followed by the repeated one: id 348 must give one call of routine 348a and then eighty of 348b,
// 81 in that order.
TEST(WeatherRoutineSlotTest, TheMixedEntriesCallTheirRoutinesInOrder) {
    // The literals are cut after a hex escape because an escape swallows every hex digit that
    // follows it. Uncut, \xBC followed by 2.bmp would be read as the single escape \xBC2 and not
    // as a byte and the digit 2.
    const struct {
        int id;
        std::vector<std::string> first; // the calls before any repeated last one
        const char* repeated;
        std::size_t times;
    } cases[] = {
        {348, {"routine 348a(effect\\thunder_center.bmp,0)"}, "routine 348b(effect\\white02.bmp)", 80},
        {381, {"routine 348a(effect\\thunder_center.bmp,0)"}, "routine 348b(effect\\white02.bmp)", 80},
        {781, {"routine 781(0,0)"}, "routine 781(0,180)", 1},
        {888, {"routine 888(0,0)"}, "routine 888(0,180)", 1},
        {432, {"routine 432(0,0)"}, "routine 432(0,180)", 1},
        // "effect\구체2.bmp" .. "effect\구체5.bmp" and "effect\구체12.bmp" .. "effect\구체15.bmp"
        {681,
         {"routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "2.bmp,12)",
          "routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "3.bmp,13)",
          "routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "4.bmp,11)"},
         "routine 348a(effect\\\xB1\xB8\xC3\xBC"
         "5.bmp,10)",
         1},
        {700,
         {"routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "12.bmp,12)",
          "routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "3.bmp,13)",
          "routine 348a(effect\\\xB1\xB8\xC3\xBC"
          "14.bmp,11)"},
         "routine 348a(effect\\\xB1\xB8\xC3\xBC"
         "15.bmp,10)",
         1},
        // "effect\마법진1-3.bmp" with kinds 19 and 32, "effect\얼음결정체1.tga" with 22
        {755,
         {},
         "routine 348a(effect\\\xB8\xB6\xB9\xFD\xC1\xF8"
         "1-3.bmp,19)",
         1},
        {1601,
         {},
         "routine 348a(effect\\\xB8\xB6\xB9\xFD\xC1\xF8"
         "1-3.bmp,32)",
         1},
        {940,
         {},
         "routine 348a(effect\\\xBE\xF3\xC0\xBD\xB0\xE1\xC1\xA4\xC3\xBC"
         "1.tga,22)",
         1},
        {710,
         {"routine 348a(effect\\b.bmp,18)", "routine 348a(effect\\glow02.bmp,16)"},
         "routine 348a(effect\\glow02.bmp,17)",
         1},
        {712,
         {"routine 348a(effect\\b.bmp,18)", "routine 348a(effect\\glow03.bmp,16)"},
         "routine 348a(effect\\glow03.bmp,17)",
         1},
    };
    RecordedSlots recorded;
    for (const auto& c : cases) {
        g_calls.clear();
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        std::vector<std::string> expected = c.first;
        // Appends the repeated call c.times over; with an empty first list, as for id 755, this
        // one call is the whole expectation.
        expected.insert(expected.end(), c.times, c.repeated);
        EXPECT_EQ(g_calls, expected) << c.id;
    }
}

// ---- What the routines launch ----

TEST_F(RoutineTest, EachIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    // A launch entry reads tick, colon, primitive id and, after an x, how many. "0:82,81x80" is
    // one primitive 82 followed by eighty of 81 on tick 0, and "0:16 2:16 4:16" is a single 16 on
    // each of three ticks. Sounds are listed as tick and file name.
    const struct {
        int id;
        // Has to reach past the last expected event. Id 432 launches on ticks 20 to 23 and plays
        // its sound on tick 25, so it needs 26 ticks, 0 to 25.
        int ticks;
        const char* launches;
        const char* sounds;
    } cases[] = {
        {456, 6, "0:16 2:16 4:16", "0:effect\\EF_IncAgility.wav"},
        {777, 4, "0:16 2:16", "0:effect\\EF_IncAgility.wav"},
        {779, 4, "0:16 2:16", "0:effect\\\xBC\xD2\xBF\xEF \xC3\xBC\xC0\xCE\xC1\xF6.wav"},
        {229, 3, "0:33x40", ""},
        {230, 3, "0:33x60", ""},
        {515, 3, "0:33x80", ""},
        {1045, 3, "0:33x30", ""},
        {945, 3, "0:33x65", ""},
        {928, 3, "0:134x3", ""},
        {348, 3, "0:82,81x80", ""},
        {523, 3, "0:82", ""},
        {681, 3, "0:82x4", ""},
        {433, 3, "0:102x2", ""},
        {781, 16, "0:101x2 1:101x2 2:101x2 3:101x2", "5:effect\\MAGNETICFIELD.wav"},
        {888, 16, "11:101x2 12:101x2 13:101x2 14:101x2", ""},
        {432, 26, "20:101x2 21:101x2 22:101x2 23:101x2", "25:effect\\T_\xC0\xFC\xB1\xE2.wav"},
        {522, 3, "0:117x100", ""},
    };
    // With every draw fixed at 0, the outcome cannot vary from run to run and no draws need to be
    // scripted per id.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            // Drops whatever was recorded up to the launch, so that the second TakeSounds holds
            // only the sounds of the ticks run in between.
            TakeSounds();
            EXPECT_EQ(Launches(effect, c.ticks), c.launches) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
        }
    });
}

TEST_F(RoutineTest, TheConfettiPlaysItsSoundWithEachOfItsFiftyLaunches) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 347);
        TakeSounds();
        EXPECT_EQ(Launches(effect, 3), "0:78x50");
        // The expected text is fifty equal entries separated by single spaces, all on tick 0, with
        // no space before the first.
        std::string fifty;
        for (int i = 0; i < 50; ++i) {
            fifty += (i == 0 ? "" : " ") + std::string("0:effect\\wedding.wav");
        }
        EXPECT_EQ(TakeSounds(), fifty);
    });
}

// ---- Rising sparks ----

TEST_F(RoutineTest, TheRisingSparksOfATenFrameEffectAreFiveAndEndWithIt) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = &Start(actor, 456);
        // Shortened after the launch so that the end of the effect comes within a few frames: with
        // 10 it lives through frames 0 to 9.
        effect->m_duration = 10;
        // Searches the mode's list for the address and never reads through the pointer, because
        // the effect may already be gone when this is asked.
        auto alive = [&] {
            const std::vector<CTesEffect*> effects = Effects(mode);
            return std::find(effects.begin(), effects.end(), effect) != effects.end();
        };
        // Counts the primitives 16 that name this effect as their master. The pointer is only
        // compared, so the count can still be taken after the effect has ended.
        auto sparks = [&] {
            int count = 0;
            for (const CEffectPrim* p : Prims(mode)) {
                count += p->m_primId == 16 && p->m_master == effect ? 1 : 0;
            }
            return count;
        };
        int ticks = 0;
        // The limit of 20 stops the loop if the effect does not end; the check for exactly 10
        // ticks below then fails instead of the test hanging.
        while (alive() && ticks < 20) {
            // At this point nine frames, 0 to 8, have run and the effect is still there, so all of
            // its launches are done and none of the sparks has yet been removed with it.
            if (ticks == 9) {
                EXPECT_EQ(sparks(), 5) << "launched on frames 0, 2, 4, 6 and 8";
            }
            Frame(mode, 1);
            ++ticks;
        }
        EXPECT_EQ(ticks, 10) << "the effect lives frames 0 .. 9";
        EXPECT_EQ(sparks(), 0) << "their owner gone, the sparks end with it, not 50 frames on";
    });
}

TEST_F(RoutineTest, ARisingSparkRisesFromAPointNearTheOwnerAndAdvancesOncePerTick) {
    // The two rows of kind 0 show the sums. All draws 0 leave speed 0.2, width 2.0 and height 0.1;
    // draws of 49, 99 and 3 give 0.69, 11.9 and 0.4, a step of 0.01, 0.1 and 0.1 for each unit
    // drawn.
    const struct {
        int kind;
        std::vector<int> draws; // turn, reach, o, width, height
        float speed;
        float width;
        float height;
    } cases[] = {
        {0, {90, 6, 49, 99, 3}, 0.69f, 11.9f, 0.4f},
        {0, {0, 0, 0, 0, 0}, 0.2f, 2.0f, 0.1f},
        {2, {0, 6, 10, 5, 5}, 0.5f, 4.5f, 0.35f},
        {3, {180, 1, 0, 0, 0}, 0.4f, 4.0f, 0.1f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 456);
            // An even frame, on which the routine launches. The same call is repeated below with 3
            // to show that an odd frame adds nothing.
            effect.m_stateCnt = 2;
            ScriptRandom(c.draws);
            effect.EffectRisingSparks(c.kind);
            // All five scripted draws must have been used up. A draw added to or removed from the
            // routine would shift the meaning of the later ones, so the case stops here before
            // comparing values.
            ASSERT_EQ(RandomLeft(), 0u);
            ASSERT_EQ(effect.m_primList.size(), 1u);
            const CEffectPrim& p = *effect.m_primList.front();
            const std::string what = "kind " + std::to_string(c.kind);
            EXPECT_EQ(p.m_primId, 16);
            EXPECT_EQ(p.m_renderFlag, 1) << what;
            EXPECT_EQ(p.m_duration, 50);
            // The reach is 2 plus the second draw and the turn is in degrees. In the first row,
            // draws 90 and 6 give a reach of 8 at 90 degrees, so the offset is x 8 and z about 0.
            const float reach = 2.0f + static_cast<float>(c.draws[1]);
            const float turn = static_cast<float>(c.draws[0]) * 3.141592f / 180.0f;
            EXPECT_NEAR(p.m_posOffset.x, reach * std::sin(turn), 1e-3f) << what;
            EXPECT_NEAR(p.m_posOffset.z, reach * std::cos(turn), 1e-3f) << what;
            EXPECT_NEAR(p.m_posOffset.y, 0.0f, 1e-4f) << what;
            // Sends the unit z vector through the matrix to get the direction the spark travels
            // in. Only the size of its y is checked, so either vertical direction passes.
            const C3dVector ahead = p.m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, 1.0f});
            EXPECT_NEAR(std::fabs(ahead.y), 1.0f, 1e-4f) << what << ": the spark's way is vertical";
            EXPECT_FLOAT_EQ(p.m_dist, c.speed) << what;
            EXPECT_FLOAT_EQ(p.m_width, c.width) << what;
            EXPECT_FLOAT_EQ(p.m_height, c.height) << what;
            EXPECT_FLOAT_EQ(p.m_alpha, 0.0f);
            EXPECT_FLOAT_EQ(p.m_alphaMax, 60.0f);
            EXPECT_FLOAT_EQ(p.m_alphaSpeed, 3.0f);
            EXPECT_EQ(p.m_fadeOutStart, 30);
            ASSERT_EQ(p.m_texCount, 1);
            EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture("effect\\ac_center2.tga", 0));
            EXPECT_EQ(p.m_scratch[0].kind, 0) << "not 99: no steps in frames without a tick";
            effect.m_stateCnt = 3;
            effect.EffectRisingSparks(c.kind);
            EXPECT_EQ(effect.m_primList.size(), 1u) << "odd frames launch nothing";
        }

        CTesEffect& effect = Start(actor, 456);
        DrawsAlways(0);
        // Launches one spark on frame 0 by hand; the frames of the mode that follow then show how
        // the spark itself is stepped.
        RunAt(effect, 0);
        CEffectPrim& spark = *effect.m_primList.front();
        // Kept as the base for the comparison, so the test does not depend on the count a new
        // spark starts from.
        const int before = spark.m_stateCnt;
        Frame(mode, 0);
        EXPECT_EQ(spark.m_stateCnt, before) << "a frame without a tick leaves the spark";
        Frame(mode, 1);
        EXPECT_EQ(spark.m_stateCnt, before + 1);
    });
}

// ---- Weather ----

TEST_F(RoutineTest, TheWeatherGathersAroundThePlayerAndNotItsOwner) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 300.0f, 400.0f);
        // A copy and not a reference: the player is moved further down, and the last check needs
        // the position from before the move.
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CTesEffect& effect = Start(actor, 229);
        RunAt(effect, 0);
        EXPECT_FLOAT_EQ(effect.m_pos.x, player.x);
        EXPECT_FLOAT_EQ(effect.m_pos.z, player.z);
        ASSERT_EQ(effect.m_primList.size(), 40u);
        const CEffectPrim& cloud = *effect.m_primList.front();
        // kind 0 with every draw 0: height -125, offsets -150 from the player.
        EXPECT_FLOAT_EQ(cloud.m_scratch[0].points[0].x, player.x - 150.0f);
        EXPECT_FLOAT_EQ(cloud.m_scratch[0].points[0].z, player.z - 150.0f);
        EXPECT_FLOAT_EQ(cloud.m_scratch[0].points[0].y, -125.0f);
        // Moving the player between two frames shows that the weather's position is read again on
        // each call and not fixed at the launch.
        mode.GetWorld()->player->m_pos.x += 50.0f;
        RunAt(effect, 1);
        EXPECT_FLOAT_EQ(effect.m_pos.x, player.x + 50.0f) << "every call";
    });
}

TEST_F(RoutineTest, TheWeatherStartsAgainAtTheRestartFrameAndNeverEnds) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect& effect = Start(actor, 230);
        EXPECT_EQ(effect.m_duration, fx::kEndlessDuration);
        EXPECT_EQ(Launches(effect, 2), "0:33x60");
        // Overwritten with a small value so that the return to kEndlessDuration on the restart
        // frame can be seen.
        effect.m_duration = 5;
        RunAt(effect, fx::kRestartFrame);
        EXPECT_EQ(effect.m_stateCnt, 0);
        EXPECT_EQ(effect.m_duration, fx::kEndlessDuration);
        // The 60 clouds of the first frame 0 are still in the list and the restart adds 60 more.
        EXPECT_EQ(effect.m_primList.size(), 120u) << "frame 0 ran again";
        // One frame short of the restart nothing may be reset or launched: the count stays as set
        // and the list stays at 120.
        RunAt(effect, fx::kRestartFrame - 1);
        EXPECT_EQ(effect.m_stateCnt, fx::kRestartFrame - 1);
        EXPECT_EQ(effect.m_primList.size(), 120u);
    });
}

TEST_F(RoutineTest, TheWeatherKindsPlaceTheirLayersAndFillEveryTextureSlot) {
    // Each row scripts one layer. For kind 2 the x draw 299 less 150 gives 149, and z draw 0 gives
    // -150. Kinds 7, 8, 9 and 15 add 25 to the draw and use a further draw as sign: for kind 7, x
    // draw 10 with sign 1 gives 35, and z draw 20 with sign 0 gives -45.
    const struct {
        int kind;
        std::vector<int> draws; // after the texture draw: one layer's
        float height;
        float dx;
        float dz;
        float radius;
        // Expected in flags[2] of every layer.
        int mode;
        std::vector<const char*> textures;
    } cases[] = {
        // spin, height, x, z, four angles, radius, angle
        {2,
         {1, 9, 299, 0, 0, 0, 0, 0, 19, 0},
         9.0f,
         149.0f,
         -150.0f,
         49.0f,
         0,
         {"effect\\cloud1.tga", "effect\\cloud1.tga", "effect\\cloud1.tga"}},
        {5,
         {1, 0, 150, 150, 0, 0, 0, 0, 0, 0},
         20.0f,
         0.0f,
         0.0f,
         30.0f,
         14,
         {"effect\\cloud1.tga", "effect\\cloud1.tga", "effect\\cloud1.tga"}},
        // spin, height, x, its sign kept (1), z, its sign flipped (0), ...
        {7,
         {1, 5, 10, 1, 20, 0, 0, 0, 0, 0, 0, 0},
         45.0f,
         35.0f,
         -45.0f,
         30.0f,
         16,
         {"effect\\cloud1.tga", "effect\\cloud1.tga", "effect\\cloud1.tga"}},
        {8,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         40.0f,
         -25.0f,
         25.0f,
         30.0f,
         17,
         {"effect\\cloud1.tga", "effect\\cloud1.tga", "effect\\cloud1.tga"}},
        // spin, height, x, z, x's sign kept, z's flipped, ...
        {9,
         {1, 3, 0, 100, 1, 0, 0, 0, 0, 0, 0, 0},
         83.0f,
         25.0f,
         -125.0f,
         30.0f,
         23,
         {"effect\\star01.bmp", "effect\\star02.bmp", "effect\\star03.bmp", "effect\\star04.bmp", "effect\\star05.bmp",
          "effect\\star06.bmp"}},
        {15,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         80.0f,
         -25.0f,
         25.0f,
         30.0f,
         25,
         {"effect\\star01.bmp", "effect\\star02.bmp", "effect\\star03.bmp", "effect\\star04.bmp", "effect\\star05.bmp",
          "effect\\star06.bmp"}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        const C3dVector player = mode.GetWorld()->player->m_pos;
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 229);
            std::vector<int> draws;
            // These two kinds use a fixed set of six star textures and draw none. The others make
            // one draw first and put the chosen texture in all three slots, so their script is one
            // value longer.
            const bool stars = c.kind == 9 || c.kind == 15;
            if (!stars) {
                draws.push_back(1); // the texture
            }
            // All four layers get the same draws, so one set of expected values holds for each of
            // them. A cloud of kind 2 uses 1 + 4 * 10 = 41 draws, one of kind 9 uses 4 * 12 = 48.
            for (int k = 0; k < 4; ++k) {
                draws.insert(draws.end(), c.draws.begin(), c.draws.end());
            }
            ScriptRandom(draws);
            effect.m_stateCnt = 0;
            // Called directly with the kind, so the id the effect was started with does not matter
            // for the values checked here.
            effect.EffectWeather(c.kind);
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 33);
            EXPECT_EQ(p.m_renderFlag, 5);
            ASSERT_EQ(p.m_texCount, static_cast<int>(c.textures.size())) << c.kind;
            // Every slot is compared because a texture missing from a later one would not show in
            // the count.
            for (std::size_t i = 0; i < c.textures.size(); ++i) {
                EXPECT_EQ(p.m_texList[i], g_TexMgr.GetTexture(c.textures[i], 0)) << c.kind << " slot " << i;
            }
            for (const PrimScratch& layer : p.m_scratch) {
                const std::string what = "kind " + std::to_string(c.kind);
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_EQ(layer.tick, 0) << what;
                EXPECT_EQ(layer.arc, 45) << what;
                EXPECT_EQ(layer.alpha, 0) << what;
                EXPECT_EQ(layer.angle, 301) << what;
                EXPECT_FLOAT_EQ(layer.values[7], static_cast<float>(c.kind)) << what;
                EXPECT_FLOAT_EQ(layer.points[0].y, c.height) << what;
                // The layer holds a place in the world, the player's position plus the drawn
                // offset, and not an offset from the effect.
                EXPECT_FLOAT_EQ(layer.points[0].x, player.x + c.dx) << what;
                EXPECT_FLOAT_EQ(layer.points[0].z, player.z + c.dz) << what;
                EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
                EXPECT_EQ(layer.flags[2], c.mode) << what;
            }
        }
    });
}

TEST_F(RoutineTest, TheFogLiesOnTheGroundAndTheHighCloudsWaitByThePlayersHeight) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CPlayer& player = *mode.GetWorld()->player;
        CTesEffect& fog = Start(actor, 515);
        // texture 2, then per layer spin, x, z, depth, angles, radius, angle
        std::vector<int> draws{2};
        // Ten draws for each of the four layers. With depth 4 the layer ends up 24 from the
        // ground, which is 20 plus the draw, and the texture draw 2 selects fog3.
        for (int k = 0; k < 4; ++k) {
            draws.insert(draws.end(), {0, 150, 150, 4, 0, 0, 0, 0, 9, 0});
        }
        ScriptRandom(draws);
        fog.m_stateCnt = 0;
        fog.EffectWeather(3);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *fog.m_primList.back();
        EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture("effect\\fog3.tga", 0));
        EXPECT_EQ(p.m_texList[2], p.m_texList[0]);
        // The expected height is taken from the terrain at the player's place, so the check does
        // not assume a flat map at zero.
        const float ground = mode.GetWorld()->GetHeightAt(player.m_pos);
        EXPECT_FLOAT_EQ(p.m_scratch[0].points[0].y, ground - 24.0f);
        EXPECT_FLOAT_EQ(p.m_scratch[0].radius, 44.0f);
        EXPECT_EQ(p.m_scratch[0].flags[2], 12);

        // The two heights lie on either side of the limit -152 stored in values[6]. At y 0 the
        // layer's tick starts at 300, at y -200 it starts at 0.
        for (const float y : {0.0f, -200.0f}) {
            player.m_pos.y = y;
            CTesEffect& cloud = Start(actor, 229);
            DrawsAlways(0);
            cloud.m_stateCnt = 0;
            cloud.EffectWeather(0);
            const PrimScratch& layer = cloud.m_primList.back()->m_scratch[3];
            EXPECT_FLOAT_EQ(layer.values[6], -152.0f);
            EXPECT_EQ(layer.tick, y > -152.0f ? 300 : 0) << y;
        }
    });
}

// ---- Snow, glow circles and lightning ----

TEST_F(RoutineTest, TheSnowDriftsFromTheTargetAwayFromTheOwner) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 928);
        effect.m_targetPos = C3dVector{13.0f, 0.0f, 4.0f}; // the owner lies at heading 180 from it
        // per layer: radius, texture, arc, tilt, spin, fade
        ScriptRandom({20, 3, 10, 40, 11, 20, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
        effect.m_stateCnt = 0;
        effect.EffectSnowDrift(0);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *effect.m_primList.back();
        EXPECT_EQ(p.m_primId, 134);
        ASSERT_EQ(p.m_texCount, 4);
        EXPECT_EQ(p.m_texList[3], g_TexMgr.GetTexture("effect\\E9_snow03.tga", 0));
        EXPECT_FLOAT_EQ(p.m_offset.x, 13.0f);
        const PrimScratch& s = p.m_scratch[0];
        EXPECT_FLOAT_EQ(s.radius, 4.1f);
        EXPECT_EQ(s.flags[2], 3);
        EXPECT_EQ(s.arc, 10);
        // The heading 180 from the target to the owner, plus 160, plus the tilt draw 40 makes 380,
        // which is brought back into one turn.
        EXPECT_EQ(s.tilt, 20) << "180 + 160 + 40, less 360";
        EXPECT_EQ(s.angle, 11);
        EXPECT_EQ(s.flags[5], 40);
        EXPECT_EQ(s.flags[0], 3);
        EXPECT_FLOAT_EQ(s.points[0].x, 13.0f);
        EXPECT_FLOAT_EQ(s.points[0].z, 4.0f);
        EXPECT_FLOAT_EQ(s.points[0].y, effect.m_pos.y - 12.0f);
        EXPECT_FLOAT_EQ(s.points[2].y, effect.m_pos.y - 12.0f);
        // The second layer's tilt draw is 0, so its sum is 180 + 160 = 340 and needs no wrap.
        EXPECT_EQ(p.m_scratch[1].tilt, 340);
    });
}

TEST_F(RoutineTest, TheGlowCircleTakesItsRadiusFromTheKindAndTheLevel) {
    // Rows repeat a kind where the level matters: kind 12 shrinks from 120 at level 0 to 60 at
    // level 50, and kind 17 goes from 9.5 to 9.0 at level 10 before its factor 0.85. Kind 15 at
    // level 12.5 has just that radius.
    const struct {
        int kind;
        float level;
        float radius;
        float lift;
        int mode;
        int arc; // -1: drawn
        // The kind written to flags[4]. It equals the kind passed in except for 4, which is shown
        // as 1.
        int shownKind;
    } cases[] = {
        {12, 0.0f, 120.0f, 0.0f, 12, -1, 12},      {12, 50.0f, 60.0f, 0.0f, 12, -1, 12},
        {10, -3.0f, 70.0f, 0.0f, 10, -1, 10},      {11, 10.0f, 7.0f, 0.0f, 10, -1, 11},
        {13, 2.0f, 6.0f, 0.0f, 12, -1, 13},        {14, 0.0f, 30.0f, 0.0f, 4, -1, 14},
        {15, 12.5f, 12.5f, 0.0f, 15, -1, 15},      {16, 0.0f, 9.5f, 0.0f, 5, -1, 16},
        {17, 0.0f, 9.5f * 0.85f, 0.0f, 5, -1, 17}, {17, 10.0f, 9.0f * 0.85f, 0.0f, 5, -1, 17},
        {18, 0.0f, 9.0f, 0.0f, 5, -1, 18},         {1, 50.0f, 8.0f, -30.0f, 0, 120, 1},
        {2, 0.0f, 10.0f, -10.0f, 2, 135, 2},       {3, 0.0f, 8.0f, -30.0f, 3, 155, 3},
        {4, 0.0f, 6.0f, -30.0f, 0, 135, 1},        {19, 0.0f, 8.0f, -30.0f, 15, -1, 19},
        {21, 0.0f, 24.0f, -10.0f, 4, 90, 21},      {22, 0.0f, 4.0f, -30.0f, 16, 135, 22},
        {32, 0.0f, 8.0f, -30.0f, 32, -1, 32},      {0, 50.0f, 5.0f, -10.0f, 2, 135, 0},
        {7, 0.0f, 5.0f, -10.0f, 2, 135, 7},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // A height other than zero tells a lift added to the owner's height from a fixed one: with
        // a lift of -30 the circle must be at -32.
        actor.m_pos.y = -2.0f;
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 523);
            effect.m_param1 = c.level;
            // A kind with a fixed arc makes a single draw, the angle. The others draw the arc
            // first and the angle second, so 77 must land in arc and 33 in angle.
            if (c.arc < 0) {
                ScriptRandom({77, 33});
            } else {
                ScriptRandom({33});
            }
            effect.m_stateCnt = 0;
            effect.EffectGlowCircle("effect\\glow01.bmp", c.kind);
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            const CEffectPrim& p = *effect.m_primList.back();
            const std::string what = "kind " + std::to_string(c.kind) + " level " + std::to_string(c.level);
            EXPECT_EQ(p.m_primId, 82);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_FLOAT_EQ(s.radius, c.radius) << what;
            EXPECT_FLOAT_EQ(s.points[2].y, -2.0f + c.lift) << what;
            EXPECT_EQ(s.flags[2], c.mode) << what;
            EXPECT_EQ(s.arc, c.arc < 0 ? 77 : c.arc) << what;
            EXPECT_EQ(s.angle, 33) << what;
            EXPECT_EQ(s.flags[4], c.shownKind) << what;
            // Goes by the kind passed in and not by the one shown: kind 4 is shown as 1 but still
            // has 0 here.
            EXPECT_FLOAT_EQ(s.values[10], c.kind == 1 ? 1.0f : c.kind == 3 ? 2.0f : 0.0f) << what;
            EXPECT_FLOAT_EQ(s.points[0].x, 3.0f);
            EXPECT_FLOAT_EQ(s.points[0].z, 4.0f);
            // A glow circle uses only the first of the four layers; kind 0 marks the rest as
            // unused.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 0);
            }
        }
    });
}

TEST_F(RoutineTest, TheLightningStrokesFanOutFromTheOwnerOrJustBelowIt) {
    // Id, the frame on which its strokes are run, how far their start lies below the effect's
    // position, and the arc. The frames match the first launch tick of each id: 0, 11 and 20.
    const struct {
        int id;
        int frame;
        float drop;
        int arc;
    } cases[] = {{781, 0, 5.0f, 3}, {888, 11, 0.0f, 0}, {432, 20, 0.0f, 0}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            // Four draws for each of the entry's two calls, the same for both, so the two
            // primitives may differ only in their tilt.
            ScriptRandom({10, 0, 5, 1, 10, 0, 5, 1});
            RunAt(effect, c.frame);
            ASSERT_EQ(RandomLeft(), 0u);
            const std::vector<CEffectPrim*> prims = PrimsOf(effect);
            ASSERT_EQ(prims.size(), 2u) << c.id;
            for (std::size_t i = 0; i < 2; ++i) {
                const CEffectPrim& p = *prims[i];
                EXPECT_EQ(p.m_primId, 101);
                EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(kElectric, 0));
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& s = p.m_scratch[k];
                    const std::string what = std::to_string(c.id) + " call " + std::to_string(i);
                    EXPECT_EQ(s.kind, 1);
                    // Steps of 45 degrees within a call and 180 between the calls: the first
                    // covers 0, 45, 90 and 135, the second 180, 225, 270 and 315, so together they
                    // close the circle.
                    EXPECT_EQ(s.tilt, 180 * static_cast<int>(i) + 45 * k) << what;
                    EXPECT_FLOAT_EQ(s.height, 0.1f);
                    EXPECT_FLOAT_EQ(s.points[0].y, effect.m_pos.y - c.drop) << what;
                    EXPECT_FLOAT_EQ(s.points[1].y, 20.0f);
                    EXPECT_EQ(s.arc, c.arc) << what;
                    EXPECT_EQ(s.param, 0);
                }
                EXPECT_FLOAT_EQ(p.m_scratch[0].points[1].x, 0.1f);
                EXPECT_FLOAT_EQ(p.m_scratch[2].points[1].x, 0.05f);
            }
        }

        CTesEffect& fan = Start(actor, 433);
        // The owner stands at x 3, z 4, so this target lies straight along z from it.
        fan.m_targetPos = C3dVector{3.0f, 0.0f, 14.0f};
        ScriptRandom({5, 0, 1, 2});
        fan.m_stateCnt = 0;
        fan.EffectLightningFan(0);
        const CEffectPrim& p = *fan.m_primList.back();
        EXPECT_EQ(p.m_primId, 102);
        // Neighbouring layers start half a turn apart while all four share one tilt, since the fan
        // points a single way and does not spread round the owner as the strokes do.
        const float arcs[4] = {0.0f, 180.0f, 0.0f, 180.0f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(p.m_scratch[k].values[0], arcs[k]);
            EXPECT_EQ(p.m_scratch[k].tilt, p.m_scratch[0].tilt);
        }
        EXPECT_FLOAT_EQ(p.m_scratch[0].points[1].x, 0.25f);
        EXPECT_FLOAT_EQ(p.m_scratch[3].points[1].x, 0.22f);
    });
}

// ---- The rock field ----

TEST_F(RoutineTest, TheRockFieldLaunchesAHundredRocksAndShakesTheViewOnce) {
    DrawsAlways(0);
    // The option is global, so it is saved, switched on for this test and put back at the end. A
    // failed ASSERT inside the lambda returns from the lambda only, so the line that restores it
    // is still reached.
    const int quake = g_gameState.m_optQuake;
    g_gameState.m_optQuake = 1;
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        Start(actor, 522);
        CView& view = *mode.GetView();
        int shakes = 0;
        for (int frame = 0; frame < 20; ++frame) {
            // Cleared before each frame so that a flag left standing from an earlier shake is not
            // counted again; only a frame that sets it anew adds one.
            view.isShaking = 0;
            Frame(mode, 1);
            shakes += view.isShaking != 0 ? 1 : 0;
        }
        EXPECT_EQ(shakes, 1);
        std::vector<const CEffectPrim*> rocks;
        for (const CEffectPrim* p : Prims(mode)) {
            if (p->m_primId == 117) {
                rocks.push_back(p);
            }
        }
        ASSERT_EQ(rocks.size(), 100u);
        // Five rows of five places, four rocks each: two of stone, then two of ice.
        for (std::size_t n = 0; n < rocks.size(); ++n) {
            const CEffectPrim& rock = *rocks[n];
            // Integer division groups the rocks by four. Rock 27 is in place 6, second column of
            // the second row, so x and z are both -5, and as 27 % 4 is 3 it has the ice texture.
            const int place = static_cast<int>(n) / 4;
            EXPECT_FLOAT_EQ(rock.m_posOffset.x, -10.0f + 5.0f * static_cast<float>(place % 5)) << n;
            EXPECT_FLOAT_EQ(rock.m_posOffset.z, -10.0f + 5.0f * static_cast<float>(place / 5)) << n;
            EXPECT_FLOAT_EQ(rock.m_posOffset.y, 10.0f);
            const char* texture = n % 4 < 2 ? "effect\\stone.bmp" : "effect\\ice.tga";
            EXPECT_EQ(rock.m_texList[0], g_TexMgr.GetTexture(texture, 0)) << n;
            EXPECT_EQ(rock.m_duration, 250);
        }
    });
    g_gameState.m_optQuake = quake;
}

// Size is 3.0 plus a hundredth of the first draw, yaw is the second draw, and pitch is 60 plus the
// third: 49, 359 and 39 give 3.49, 359 and 99.
TEST_F(RoutineTest, ARockTakesItsSizeTurnAndSpeedsFromThreeDraws) {
    const struct {
        std::vector<int> draws; // size, yaw, pitch
        float size;
        float yaw;
        float pitch;
    } cases[] = {{{49, 359, 39}, 3.49f, 359.0f, 99.0f}, {{0, 0, 0}, 3.0f, 0.0f, 60.0f}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 522);
            std::vector<int> draws;
            // One launch makes a hundred rocks of three draws each, so 300 values are scripted. As
            // each rock gets the same three, looking at the last one is enough.
            for (int i = 0; i < 100; ++i) {
                draws.insert(draws.end(), c.draws.begin(), c.draws.end());
            }
            ScriptRandom(draws);
            effect.m_stateCnt = 0;
            effect.EffectRockField();
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& rock = *effect.m_primList.back();
            EXPECT_EQ(rock.m_renderFlag, 1);
            EXPECT_EQ(rock.m_flags, 1u);
            EXPECT_FLOAT_EQ(rock.m_curSize, c.size);
            EXPECT_FLOAT_EQ(rock.m_height, 18.0f);
            EXPECT_FLOAT_EQ(rock.m_angle, c.yaw);
            EXPECT_FLOAT_EQ(rock.m_angle2, c.pitch);
            C3dMatrix m;
            // Pitch about x comes first and yaw about y second; the other order would point the
            // rock in a different direction.
            m.MakeRotationX(c.pitch * 3.141592f / 180.0f);
            m.RotateY(c.yaw * 3.141592f / 180.0f);
            const C3dVector ahead = rock.m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, 1.0f});
            const C3dVector want = m.TransformPoint(C3dVector{0.0f, 0.0f, 1.0f});
            EXPECT_NEAR(ahead.x, want.x, 1e-3f);
            EXPECT_NEAR(ahead.y, want.y, 1e-3f);
            EXPECT_NEAR(ahead.z, want.z, 1e-3f);
            const C3dVector second = rock.m_matrix2.TransformPoint(C3dVector{0.0f, 0.0f, 1.0f});
            // Only the y of the second matrix's direction is compared, so this pins its pitch and
            // says nothing about its yaw.
            EXPECT_FLOAT_EQ(second.y, ahead.y);
            EXPECT_FLOAT_EQ(rock.m_dist, 1.0f);
            EXPECT_FLOAT_EQ(rock.m_distSpeed, 0.01f);
            EXPECT_FLOAT_EQ(rock.m_alpha, 20.0f);
            EXPECT_EQ(rock.m_randPeriod, 15);
            EXPECT_EQ(rock.m_switchFrame, 12);
            EXPECT_FLOAT_EQ(rock.m_switchA, -1.2f);
            EXPECT_FLOAT_EQ(rock.m_switchB, 0.0f);
            EXPECT_EQ(rock.m_fadeOutStart, 240);
        }
    });
}

// These families' ids together on one owner through forty frames of the game mode:
// every primitive stays a number and draws only into its own records.
TEST_F(RoutineTest, TheseFamiliesRunAndDrawThroughTheGameModesFrames) {
    // With this many routines running at once the draws are not scripted, so the checks below are
    // ones that must hold whatever is drawn.
    AllowUnscriptedDraws();
    const int quake = g_gameState.m_optQuake;
    // The view's shaking is switched off for the run, and the earlier setting is put back after
    // it.
    g_gameState.m_optQuake = 0;
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (int id : {522, 348, 229, 515, 945, 928, 433, 781, 456, 431, 434, 429, 430, 330,
                       328, 503, 467, 278, 283, 277, 665, 309, 557, 418, 689, 787, 347}) {
            CTesEffect* effect = actor.LaunchEffect(id, 13.0f, 0.0f, 9.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << id;
        }
        // Launched apart from the list because its target is moved along x right after the launch.
        CTesEffect* orbs = actor.LaunchEffect(228, 0.0f, 0.0f, 0.0f, 0.0f);
        orbs->m_targetPos.x = 5.0f;
        int most = 0;
        for (int frame = 0; frame < 40; ++frame) {
            // Every third frame passes without a tick, so drawing is also checked between steps:
            // of the 40 frames, 27 tick and 13 do not.
            Frame(mode, frame % 3 == 2 ? 0 : 1);
            EXPECT_EQ(StrayTriangles(mode), 0) << "frame " << frame;
            const std::vector<CEffectPrim*> prims = Prims(mode);
            // Keeps the highest count seen, because primitives come and go. The check on it after
            // the loop makes sure the tests on each frame had a full scene to look at and did not
            // pass on an empty list.
            most = std::max(most, static_cast<int>(prims.size()));
            for (const CEffectPrim* p : prims) {
                EXPECT_TRUE(std::isfinite(p->m_pos.x) && std::isfinite(p->m_pos.y) && std::isfinite(p->m_pos.z))
                    << "primitive " << p->m_primId << " frame " << frame;
            }
        }
        EXPECT_GT(most, 300) << "the rocks, the weather and the sparks were up together";
    });
    g_gameState.m_optQuake = quake;
}

} // namespace
} // namespace fxtest
