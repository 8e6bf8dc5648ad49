// The sparkle, pillar and ring-wall routines as the dispatch reaches them: which slot
// each id's entry calls with which arguments, the every-rendered-frame rule through the
// game mode's frame, and a headless run of all their ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The ids whose entries call the routines of these families (directly or through code
// of their own).
const int kFamilyIds[] = {
    543,  546, 572, 310, 556, 297, 264, 275,                                         // sparkle bursts
    313,  325, 253, 312, 320, 317, 341, 561, 562, 316, 754, 883,                     // pillars
    223,  225, 236, 237, 238, 263, 773, 934, 886, 936, 937, 938, 261, 304, 224, 321, // ring walls
    1185, 884, 831, 718, 800, 899, 804, 970, 971, 972, 973, 822, 825, 827, 828, 829, //
    1569,
};

// No game is started: the test works on the calls the dispatch holds for an entry. For each id it
// finds the routine's call, compares the arguments as text (a kind is a string such as "1"), then
// the repeat count, and checks that a function fills the slot. The count of 20 for 310 is what
// gives that id twenty bursts on its first tick.
TEST(SparklePillarSlotsTest, EachIdsEntryCallsItsRoutineWithTheDispatchsArguments) {
    const struct {
        int id;
        const char* slot;
        std::vector<std::string> args;
        int repeat;
    } cases[] = {
        {543, "routine 543", {"effect\\white02.bmp", "1"}, 1},
        {546, "routine 543", {"effect\\white02.bmp", "2"}, 1},
        {310, "routine 310", {}, 20},
        {556, "routine 556", {"effect\\thunder_ball_0001.bmp", "1"}, 1},
        {297, "routine 297", {}, 1},
        {264, "routine 264", {}, 5},
        {313, "routine 253", {"effect\\ring_white.tga", "0"}, 1},
        {325, "routine 253", {"effect\\ring_white.tga", "1"}, 1},
        {312, "routine 312", {"effect\\alpha_down.tga", "0"}, 1},
        {320, "routine 312", {"effect\\alpha_down.tga", "1"}, 1},
        {317, "routine 317", {"0"}, 1},
        {341, "routine 317", {"3"}, 1},
        {561, "routine 561", {"0"}, 1},
        {562, "routine 561", {"1"}, 1},
        {316, "routine 316", {}, 1},
        {754, "routine 754a", {}, 1},
        {883, "routine 754a", {}, 1},
        {223, "routine 223", {"effect\\ring_white.tga", "2"}, 1},
        {225, "routine 223", {"effect\\ring_red.tga", "0"}, 1},
        {236, "routine 223", {"effect\\ring_blue.tga", "0"}, 1},
        {237, "routine 223", {"effect\\magic_green.tga", "0"}, 1},
        {238, "routine 223", {"effect\\ring_white.tga", "0"}, 1},
        {263, "routine 223", {"effect\\ring_yellow.tga", "1"}, 1},
        {773, "routine 223", {"effect\\ring_purple.tga", "1"}, 1},
        {261, "routine 261", {"effect\\ring_yellow.tga", "0"}, 1},
        {304, "routine 304", {"effect\\Magic_Violet.tga", "0"}, 1},
        {224, "routine 224", {}, 1},
        {321, "routine 321", {"effect\\ring_blue.tga", "0"}, 1},
        {1185, "routine 321", {"effect\\ring_red.tga", "1"}, 1},
        {884, "routine 884", {"effect\\white02.bmp"}, 1},
        {831, "routine 831b", {"effect\\cir0002.bmp", "3"}, 1},
        {718, "routine 718", {"effect\\ring_white.tga", "11"}, 3},
        {800, "routine 718", {"effect\\ring_red.tga", "3"}, 3},
        // The ring-wall table gives no count for 899; the dispatch calls it six times.
        {899, "routine 718", {"effect\\ring_blue.tga", "12"}, 6},
        {822, "routine 822", {"0"}, 1},
        {827, "routine 822", {"1"}, 1},
        {828, "routine 822", {"2"}, 1},
        {829, "routine 822", {"2"}, 1},
        {1569, "routine 1569", {"28"}, 1},
    };
    for (const auto& c : cases) {
        // The routine's call is the last of that slot in the entry.
        const std::vector<EffectSlotCall>& calls = fx::EntryCalls(c.id);
        // Searching from the back gives the last call of the slot when an entry calls it more than
        // once. Slots are compared by the value FindEffectSlot returns for the name, not by the
        // name itself.
        const auto it = std::find_if(calls.rbegin(), calls.rend(), [&](const EffectSlotCall& call) {
            return call.slot == fx::FindEffectSlot(c.slot);
        });
        // Asserted, because the lines below read through the iterator, and rend() points at no
        // call.
        ASSERT_NE(it, calls.rend()) << c.id << " calls " << c.slot;
        // For 1569 the args of the case are not compared; the 28 is looked for in the call's text
        // together with the "where" that follows it.
        if (c.id == 1569) {
            // Its entry names a file by a "where" clause: the slot reads the call's text.
            EXPECT_NE(it->call.text.find("; 28, where"), std::string::npos);
        } else {
            EXPECT_EQ(it->call.args, c.args) << c.id;
        }
        EXPECT_EQ(it->call.repeat, c.repeat) << c.id;
        EXPECT_NE(fx::EffectSlotFunction(it->slot), nullptr) << c.slot << " is filled";
    }
    // Entries with code of their own call the same slots (by name) and are filled too.
    for (const char* slot : {"routine 804b", "routine 253", "routine 264", "routine 543", "routine 223"}) {
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
    // These ids have exactly one call in their entry, to a slot named after the id, for example
    // "entry 253". The routine and its arguments are then chosen in that slot's code, so only the
    // slot and its function are checked here.
    for (int id : {253, 275, 572, 886, 934, 936, 937, 938, 804, 970, 973, 825}) {
        const std::vector<EffectSlotCall>& calls = fx::EntryCalls(id);
        ASSERT_EQ(calls.size(), 1u) << id;
        EXPECT_EQ(calls[0].slot, fx::FindEffectSlot("entry " + std::to_string(id))) << id;
        EXPECT_NE(fx::EffectSlotFunction(calls[0].slot), nullptr) << id << " has code of its own";
    }
}

// 312 is on the every-rendered-frame list, 561 is not: 312's sparkle of tick 6 comes
// after seven runs of the step whether ticks elapsed or not, 561's crown of tick 2 only
// after three ticks.
TEST_F(EffectTest, AListedPillarCountsFramesWithoutATickAndAnUnlistedOneOnlyTicks) {
    StartRecording();
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Both effects are launched on one actor before the first frame, so they see the same
        // frames and ticks, and a difference in their counts comes from how each id is stepped.
        CTesEffect* healing = actor.LaunchEffect(312, 0, 0, 0, 0);
        CTesEffect* violet = actor.LaunchEffect(561, 0, 0, 0, 0);
        ASSERT_NE(healing, nullptr);
        ASSERT_NE(violet, nullptr);
        const auto count = [](const CTesEffect* effect, int primId) {
            return std::count_if(effect->m_primList.begin(), effect->m_primList.end(),
                                 [primId](const CEffectPrim* prim) { return prim->m_primId == primId; });
        };
        // Each number is the ticks elapsed in one frame. m_stateCnt holds the tick the next step
        // will run: after these six frames 312 has run ticks 0 to 5 and stands at 6, while 561 has
        // run tick 0 and stands at 1.
        for (int ticks : {1, 0, 0, 0, 0, 0}) {
            Frame(mode, ticks);
        }
        EXPECT_EQ(healing->m_stateCnt, 6);
        EXPECT_EQ(count(healing, 59), 0);
        EXPECT_EQ(violet->m_stateCnt, 1);
        // A frame without a tick still steps 312, which runs its tick 6 and launches primitive 59;
        // 561 stays at 1.
        Frame(mode, 0);
        EXPECT_EQ(count(healing, 59), 1) << "tick 6 reached after one tick and six frames without";
        EXPECT_EQ(count(violet, 62), 0);
        Frame(mode, 1);
        EXPECT_EQ(count(violet, 62), 0) << "tick 1 of the unlisted pillar";
        // 561 runs its tick 2 here: one tick in the loop's first frame, one in the frame above and
        // this one make three.
        Frame(mode, 1);
        EXPECT_EQ(count(violet, 62), 1) << "tick 2 after exactly two more ticks";
    });
}

TEST_F(RoutineTest, WithoutAPrimitiveEachRoutineSkipsItsSetUpAndGoesOn) {
    // Outside a game no primitive comes: nothing is set up and nothing breaks.
    AllowUnscriptedDraws();
    // None of the lambdas captures anything, so each converts to a plain function pointer. A
    // failure prints the index in this list, from 0 for the sparkle stream to 22 for the scaled
    // ripples; an entry added in the middle shifts the numbers after it.
    const std::vector<void (*)(CTesEffect&)> routines = {
        [](CTesEffect& e) { e.EffectSparkleStream("", 1); },
        [](CTesEffect& e) { e.EffectSparkCloud(); },
        [](CTesEffect& e) { e.EffectSparkleAtTarget("", 2); },
        [](CTesEffect& e) { e.EffectSparkleFountain(2); },
        [](CTesEffect& e) { e.EffectPlayerSparkles(); },
        [](CTesEffect& e) { e.EffectSparkRainAtTarget(); },
        [](CTesEffect& e) { e.EffectHealColumn("effect\\ring_white.tga", 1); },
        [](CTesEffect& e) { e.EffectHealPillar("effect\\alpha_down.tga", 1); },
        [](CTesEffect& e) { e.EffectStormPillar(3); },
        [](CTesEffect& e) { e.EffectVioletPillar(1); },
        [](CTesEffect& e) { e.EffectPortalSwirl(); },
        [](CTesEffect& e) { e.EffectRepeatingPortalSwirl(); },
        [](CTesEffect& e) { e.EffectRingSet("effect\\ring_red.tga", 3); },
        [](CTesEffect& e) { e.EffectSlowRingSet("effect\\ring_red.tga", 0); },
        [](CTesEffect& e) { e.EffectPulsePillars("effect\\Magic_Violet.tga", 0); },
        [](CTesEffect& e) { e.EffectHealArcs(); },
        [](CTesEffect& e) { e.EffectVortexAura("effect\\ring_blue.tga", 1); },
        [](CTesEffect& e) { e.EffectTallPillars("effect\\white02.bmp"); },
        [](CTesEffect& e) { e.EffectDiscPair("effect\\cir0002.bmp", 3); },
        [](CTesEffect& e) { e.EffectRisingPillars("effect\\ring_blue.tga", 12); },
        [](CTesEffect& e) { e.EffectRisingPillarsTargeted("effect\\ring_red.tga", 10); },
        [](CTesEffect& e) { e.EffectRipples(1); },
        [](CTesEffect& e) { e.EffectRipplesScaled(29); },
    };
    for (std::size_t i = 0; i < routines.size(); ++i) {
        // Each routine gets a fresh effect that was never launched, so nothing one routine leaves
        // in its effect can reach the next. Ticks 0 to 2 cover the tick on which the bursts launch
        // and two that follow it with no primitive set up.
        CTesEffect effect;
        effect.m_duration = 100;
        for (int t = 0; t < 3; ++t) {
            effect.m_stateCnt = t;
            routines[i](effect);
        }
        EXPECT_TRUE(effect.m_primList.empty()) << i;
        EXPECT_EQ(effect.m_curPrim, nullptr) << i;
    }
    TakeSounds();
}

bool Listed(const std::vector<CTesEffect*>& effects, const CTesEffect* effect) {
    // Only addresses are compared and nothing is read through them, so a pointer to an effect that
    // has already ended may be passed. The headless run below depends on this.
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

// All the ids run together on one actor for 60 frames. After each frame the primitives are checked
// against the effects alive at that moment; at the end each effect is made to expire, and effects
// and primitives must both be gone.
TEST_F(EffectTest, TheSparklePillarAndRingWallIdsRunHeadlessAndLeaveNothingBehind) {
    StartRecording();
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 4.0f, 6.0f);
        std::vector<CTesEffect*> launched;
        for (int id : kFamilyIds) {
            CTesEffect* effect = actor.LaunchEffect(id, 3.0f, 0.0f, -2.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << id;
            launched.push_back(effect);
        }
        int seenPrims = 0;
        for (int frame = 0; frame < 60; ++frame) {
            // The ticks per frame repeat as 1, 0, 1, 2, 0, 2, six ticks in six frames, so frames
            // with no tick, one and two are mixed and the run covers 60 ticks.
            Frame(mode, frame % 3 == 1 ? 0 : 1 + frame % 2);
            const std::vector<CTesEffect*> effects = Effects(mode);
            for (const CEffectPrim* prim : Prims(mode)) {
                ++seenPrims;
                EXPECT_TRUE(Listed(effects, prim->m_master))
                    << "primitive " << prim->m_primId << " outlived its effect";
                EXPECT_TRUE(std::isfinite(prim->m_pos.x) && std::isfinite(prim->m_pos.y) &&
                            std::isfinite(prim->m_pos.z))
                    << prim->m_primId;
                EXPECT_TRUE(prim->m_alpha >= 0.0f && prim->m_alpha <= 255.0f) << prim->m_primId;
                for (const PrimScratch& layer : prim->m_scratch) {
                    if (InUse(layer)) {
                        EXPECT_TRUE(std::isfinite(layer.radius) && std::isfinite(layer.height)) << prim->m_primId;
                    }
                }
                // The texture list may be null, and the condition then ends the loop before the
                // first slot is read.
                for (int slot = 0; prim->m_texList != nullptr && slot < prim->m_texCount; ++slot) {
                    EXPECT_NE(prim->m_texList[slot], nullptr) << "primitive " << prim->m_primId << " slot " << slot;
                }
            }
        }
        // Without this the checks above would pass even if no primitive ever appeared.
        EXPECT_GT(seenPrims, 0);
        EXPECT_EQ(StrayTriangles(mode), 0);
        // Every effect ends at its next step: its primitives go with it.
        for (CTesEffect* effect : Effects(mode)) {
            // The loop takes the effects that are alive now, not those in launched, since an
            // effect that ended during the 60 frames must not be written through its old pointer.
            effect->m_duration = effect->m_stateCnt + 1;
        }
        Frame(mode, 1);
        Frame(mode, 1);
        for (const CTesEffect* effect : launched) {
            EXPECT_FALSE(Listed(Effects(mode), effect));
        }
        EXPECT_TRUE(Prims(mode).empty());
    });
}

} // namespace
} // namespace fxtest
