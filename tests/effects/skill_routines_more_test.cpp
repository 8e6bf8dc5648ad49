// The effect routines of ice, blasts, shock rings, light columns, sprite particles,
// spikes, screen bursts and aimed shots: for each effect id the primitives its first
// ticks launch, the sounds they play and the view shakes they ask for.
#include <gtest/gtest.h>

#include <iterator>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "world/view.h"

namespace fxtest {
namespace {

// Runs skill effects tick by tick on an actor in a game and compares what happened with a table of
// expected text. The census test launches the id of a row, steps it through its ticks and writes
// down which primitives joined the effect's list, which waves played and whether the view shook.
// The other tests follow the owner's tint over time and check that named slots have a function.
// The quake option and the reduced-effects switch are global state, so the census test puts them
// back when its rows are done.
struct CensusRow {
    int id;
    // Ticks run from 0 to ticks - 1, so a row must be at least one longer than the last tick it
    // names: 140 needs 51 to see its launch at tick 50.
    int ticks;
    // Items of the form tick:ids, parted by spaces. Within an item the ids stand in launch order,
    // with xN for a run of N. A tick without a launch has no item, so "0:2x9,0 7:0" over 9 ticks
    // also says that ticks 1 to 6 and 8 added nothing.
    const char* launches;
    const char* sounds;
    const char* shakes = ""; // "tick:k" (k = 0 long, 1 short)
    // 0 sends no level message. The two rows of 115 show the difference: level 5 adds five
    // launches, three ticks apart from 36 to 48, which the row without a level lacks.
    int level = 0;
    // The switch is written anew for each row. It may change nothing (51) or take the launches
    // away while the sound stays (89).
    bool reduced = false;
};

// The texts are compared whole, so an extra, missing or reordered primitive fails its row.
const CensusRow kCensus[] = {
    // Ice and glass.
    {28, 3, "0:9x8", "0:effect\\EF_IceLance2.wav"},
    {74, 3, "0:9x3", "0:effect\\wizard_icewall.wav"},
    {51, 9, "0:2x9,0 7:0", ""},
    {51, 9, "0:2x9,0 7:0", "", "", 0, true},
    {13, 3, "0:15x4", "0:effect\\EF_GlassWall.wav"},
    {27, 3, "", "", "", 0, true},
    {801, 3, "", "", "", 0, true},
    // Blasts and the lock-on marker.
    {17, 3, "0:12,14,12", "0:effect\\EF_MagnumBreak.wav"},
    {63, 3, "0:14", ""},
    {60, 3, "0:15x2", ""},
    // Ground and shock rings.
    {172, 3, "0:23", ""},
    {179, 3, "0:23", ""},
    {140, 51, "0:13 25:13 50:13", ""},
    {138, 3, "0:13x3", ""},
    {718, 3, "0:13x3,137x3", ""}, // the rings, then three sets of rising pillars
    {170, 22, "7:12,14 20:12,14", "7:effect\\EF_MagnumBreak.wav 20:effect\\EF_MagnumBreak.wav"},
    {942, 3, "0:12,14,12", "0:effect\\wizard_waterball_chulung.wav"},
    {180, 3, "0:13,5x2,6x2", ""},
    {184, 3, "0:13,5x2,6x2", "", "", 0, true},
    {81, 3, "0:13", ""},
    // Light columns, rising rings and tints.
    {221, 3, "0:13 1:13 2:13", ""},
    {119, 3, "0:15", "0:effect\\hunter_detecting.wav"},
    {725, 3, "0:15", "0:effect\\priest_crossbless.wav"},
    {778, 3, "0:15", ""},
    {780, 3, "0:15", "0:effect\\cru_grand cross.wav"},
    {722, 3, "0:15", ""},
    {219, 32, "30:13", "30:effect\\ac_concentration.wav"},
    {218, 3, "0:13", "0:effect\\ac_concentration.wav"},
    {220, 21, "0:13 16:16 20:16", "18:effect\\ac_concentration.wav", "18:1"},
    {756, 21, "0:13 16:16 20:16", "", "18:1"},
    // High-table entries that call these routines.
    {724, 3, "0:15", "1:effect\\wl_stoneword.wav"},
    {786, 3, "0:15,82", "0:effect\\ANALYZE.wav"}, // the light column, then the target circle
    {812, 3, "0:15", ""},
    {493, 7, "0:5 3:5 6:5", "0:effect\\assasin_coatpoison.wav 5:effect\\assasin_coatpoison.wav"},
    // Sprite particles.
    {86, 71, "65:7 70:7", "70:effect\\priest_aquasanct.wav"},
    {216, 3, "0:8x3", ""},
    {217, 3, "0:8x3", ""},
    {1052, 3, "0:8", ""},
    {171, 6, "0:5 5:5", ""},
    {100, 8, "0:7x12 7:7x12", "0:effect\\hunter_removetrap.wav"},
    {373, 3, "0:5", ""},
    {165, 3, "0:5", ""},
    {212, 3, "0:5", ""},
    {622, 3, "0:5", "0:effect\\EF_ThunderStorm.wav"},
    {162, 2, "0:21x2 1:21x2", ""},
    // Stone spikes and ice shards.
    {79, 3, "0:9x7", "0:effect\\wizard_earthspike.wav", "0:1"},
    {619, 3, "0:9x7", "0:effect\\EF_IceArrow1.wav", "0:1"},
    {142, 3, "0:9x25", "0:effect\\wizard_earthspike.wav", "0:0"},
    {732, 3, "0:9x3", "0:effect\\wizard_icewall.wav"},
    {132, 3, "0:9x3", ""},
    {89, 59, "58:9x2", "0:effect\\wizard_frostgale.wav"},
    {89, 59, "", "0:effect\\wizard_frostgale.wav", "", 0, true},
    // Screen bursts.
    {99, 3, "0:15,3x20", "0:effect\\hunter_flasher.wav"},
    {98, 31, "0:3x20,7x4", "0:effect\\black_battlefury_a.wav 30:effect\\black_battlefury_b.wav"},
    {128, 3, "0:4", "0:effect\\black_overforce.wav 0:effect\\EF_StoneCurse.wav"},
    {121, 3, "0:4", "0:effect\\EF_StoneCurse.wav"},
    {215, 3, "0:3x20", ""},
    {82, 51, "0:4,3x5 50:15", "37:effect\\EF_Bash.wav"},
    {601, 5, "0:5 2:5 4:5", ""},
    // Aimed shots and strikes.
    {751, 17, "0:5 1:5 2:5 3:5 6:5 7:5 8:5 9:5 12:5 13:5 14:5 15:5", "5:effect\\EF_FireBall.wav"},
    {80, 13, "0:5 4:5 8:5 12:5",
     "0:effect\\EF_FireBall.wav 4:effect\\EF_FireBall.wav 8:effect\\EF_FireBall.wav 12:effect\\EF_FireBall.wav"},
    {117, 3, "0:8", "0:effect\\wizard_waterball_chulung.wav"},
    {115, 49, "0:16x10 36:13 39:13 42:13 45:13 48:13",
     "5:effect\\hunter_falcondive_1st.wav 30:effect\\hunter_falcondive.wav", "", 5},
    {115, 49, "0:16x10", "5:effect\\hunter_falcondive_1st.wav 30:effect\\hunter_falcondive.wav"},
    {122, 3, "0:13", "0:effect\\assasin_rapidstab.wav"},
};

// The ids of the primitives launched after the first `before`, runs written "5x8".
std::string IdsAfter(const CTesEffect& effect, std::size_t before) {
    // Precondition: the tick only appended to the list, so that its first `before` entries are
    // still the old ones.
    std::vector<int> ids;
    for (auto it = std::next(effect.m_primList.begin(), static_cast<long>(before)); it != effect.m_primList.end();
         ++it) {
        ids.push_back((*it)->m_primId);
    }
    std::string out;
    // Each pass takes one whole run. For the ids 13, 5, 5, 6, 6 it writes 13, then ,5x2 from index
    // 1, then ,6x2 from index 3. Equal ids that are not neighbours stay apart.
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t run = 1;
        // The bound is tested before the element, so a run that reaches the end of the list stops
        // there.
        while (i + run < ids.size() && ids[i + run] == ids[i]) {
            ++run;
        }
        out += (i == 0 ? "" : ",") + std::to_string(ids[i]) + (run > 1 ? "x" + std::to_string(run) : std::string());
        i += run;
    }
    return out;
}

// Sets a space before each item but the first, as in the table's texts; with no items the text
// stays empty and matches "".
void Append(std::string& text, const std::string& item) { text += (text.empty() ? "" : " ") + item; }

TEST_F(RoutineTest, EachOfTheseEffectIdsLaunchesItsPrimitivesSoundsAndShakesOnItsTicks) {
    DrawsAlways(0);
    const int quake = g_gameState.m_optQuake;
    // The old value is put back outside the lambda. A failed ASSERT inside leaves only the lambda,
    // so it does not skip that step.
    g_gameState.m_optQuake = 1;
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CView& view = *mode.GetView();
        // Asks for one short shake before the first row to learn the duration the view gives it.
        // Shakes seen later are told short from long by comparing with it.
        mode.SendMsg(MM_QUAKE_VIEW, 1, 0, 0, 0);
        const int shortShake = view.shakeDuration;
        for (const CensusRow& row : kCensus) {
            g_gameState.m_reducedEffectMap = row.reduced ? 1 : 0;
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            if (row.level != 0) {
                effect->HandleMsg(nullptr, EM_SET_LEVEL, row.level, 0, 0);
            }
            // Drops the sounds of the launch and the level message, so that the text compared
            // below holds those of the ticks alone.
            TakeSounds();
            std::string launches;
            std::string shakes;
            for (int tick = 0; tick < row.ticks; ++tick) {
                // Cleared ahead of each tick, since a shake begun on an earlier tick would
                // otherwise be counted again.
                view.isShaking = 0;
                const std::size_t before = effect->m_primList.size();
                RunAt(*effect, tick);
                if (effect->m_primList.size() != before) {
                    Append(launches, std::to_string(tick) + ":" + IdsAfter(*effect, before));
                }
                if (view.isShaking != 0) {
                    // The duration is read only while the flag is up, because nothing here resets
                    // it and it may stem from an earlier shake.
                    Append(shakes, std::to_string(tick) + (view.shakeDuration == shortShake ? ":1" : ":0"));
                }
            }
            const char* note = row.reduced ? " reduced" : "";
            EXPECT_EQ(launches, row.launches) << row.id << note;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id << note;
            EXPECT_EQ(shakes, row.shakes) << row.id << note;
        }
        g_gameState.m_reducedEffectMap = 0;
    });
    g_gameState.m_optQuake = quake;
}

// The owner's colour after each tick of the tint auras: laid on at tick 0, taken off at
// tick 151, where 220's entry ends the effect (756's entry does not pass the flag on).
TEST_F(RoutineTest, TheTintAurasTintTheOwnerUntilTheyEndAtTick151) {
    DrawsAlways(0);
    struct Case {
        int id;
        DWORD tint;
        bool endsAt151;
    };
    const Case cases[] = {{756, 0xFFFAFAC8, false}, {220, 0xFFFA7878, true}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
            // A start colour unlike either tint, so that the check at tick 0 can pass only if the
            // effect changed it.
            actor.m_color = 0xFF102030;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            EXPECT_TRUE(RunAt(*effect, 0));
            EXPECT_EQ(actor.m_isTinted, 1) << c.id;
            EXPECT_EQ(actor.m_color, c.tint) << c.id;
            // Jumps from tick 0 to 150, the last tick with the tint; the ticks between are not
            // run.
            EXPECT_TRUE(RunAt(*effect, 150)) << c.id;
            EXPECT_EQ(actor.m_isTinted, 1) << c.id;
            EXPECT_EQ(RunAt(*effect, 151), !c.endsAt151) << c.id;
            EXPECT_EQ(actor.m_isTinted, 0) << c.id;
        }
    });
}

TEST(SkillRoutineSlotTest, TheRoutinesOfTheLaterFamiliesFillTheirSlots) {
    for (const char* slot :
         {"ProcessIceBurst",     "ProcessIceTrail",       "ProcessIceWall",     "ProcessIceShatter",
          "ProcessGlassWall",    "ProcessBigBlast",       "ProcessMagnumBreak", "ProcessLockOn",
          "ProcessColourRing",   "ProcessRingBeat",       "ProcessTripleRing",  "ProcessMagnumBreakRings",
          "ProcessWaterRings",   "ProcessHitRingDark",    "ProcessRingRepeat",  "LaunchRisingRing",
          "ProcessLightColumn",  "ProcessRisingRingStr",  "ProcessTintAura",    "ProcessSprinkle",
          "ProcessArcSparks",    "ProcessPoisonCloud",    "ProcessRisingMotes", "ProcessSparkBurst",
          "ProcessSmokePuff",    "ProcessFestiveSprite",  "ProcessDarkBreath",  "ProcessStormSprite",
          "ProcessSnowfall",     "ProcessSpikeBurst",     "ProcessSpikeGrid",   "ProcessStoneIceWall",
          "ProcessStoneTriad",   "ProcessShardWalk",      "ProcessIceStorm",    "ProcessFlashBurst",
          "ProcessRushAura",     "ProcessScreenGlow",     "ProcessScreenSpray", "ProcessImpactFlash",
          "ProcessSightCircle",  "ProcessFireballVolley", "ProcessSpearVolley", "ProcessWaterBall",
          "ProcessBlitzStrikes", "ProcessSlashMark",      "ProcessAfterImages", "ProcessHalluCopy",
          "ProcessHalluCopies",  "ProcessHalluAny",       "ProcessStatusIcons"}) {
        // Null means that no routine is bound to the name. The function is only looked up here,
        // not called.
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
}

} // namespace
} // namespace fxtest
