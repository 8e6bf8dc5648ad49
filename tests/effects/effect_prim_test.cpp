/*
 * Checks the primitives that an effect launches: their defaults, stepping, lifetime, visibility,
 * routine table and memory. Most tests put an effect on an actor in a game world, launch a
 * primitive on it, then either run whole frames or set g_logicTicksDue and call OnProcess
 * directly. A primitive is reachable from both the effect's list and the world's object list, and
 * points back to its effect through m_master, so much of the checking is about keeping these three
 * in step when one side goes. The last tests need no world and look at block reuse, record set-up
 * and texture slots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr int kEndlessEffect = 357; // a middle-table id that does nothing for a very long time

// Each LaunchOn overwrites m_effect, which is a plain pointer to an effect that lives in the
// world. It must not be used once that effect has been removed or its game has ended.
class EffectPrimTest : public EffectTest {
protected:
    // An endless effect on an actor at (x, z), with the primitive launched on it.
    CEffectPrim* LaunchOn(CGameMode& mode, int primId, float x = 0.0f, float z = 0.0f) {
        CGameActor& actor = AddActor(mode, 5, x, z);
        m_effect = actor.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
        // The helper returns a value, so it cannot use ASSERT, which returns without one. It
        // reports the failure and returns null.
        EXPECT_NE(m_effect, nullptr);
        return m_effect != nullptr ? m_effect->LaunchPrim(primId, C3dVector{0.0f, 0.0f, 0.0f}) : nullptr;
    }
    // Compares addresses only and never looks through prim, so it may be asked about a primitive
    // that has already been deleted. The lifetime tests depend on this.
    bool InWorld(const CGameMode& mode, const CEffectPrim* prim) const {
        for (const CEffectPrim* listed : Prims(mode)) {
            if (listed == prim) {
                return true;
            }
        }
        return false;
    }

    CTesEffect* m_effect = nullptr;
};

TEST_F(EffectPrimTest, AFreshPrimitiveHasItsDefaultsAndAttachJoinsTheEffectWhereItStands) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 7.0f, -3.0f);
        CTesEffect* effect = actor.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // The offset is kept in m_offset and not added to the position: the actor stands at x 7
        // and the offset has x 1, yet m_pos.x stays 7.
        CEffectPrim* prim = effect->LaunchPrim(12, C3dVector{1.0f, 2.0f, 3.0f});
        ASSERT_NE(prim, nullptr);
        EXPECT_EQ(prim->m_master, effect);
        EXPECT_EQ(prim->m_primId, 12);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 7.0f);
        EXPECT_FLOAT_EQ(prim->m_basePos.z, -3.0f);
        EXPECT_FLOAT_EQ(prim->m_offset.y, 2.0f) << "the launch offset";
        // The new primitive goes to the end of both lists, the effect's and the world's.
        EXPECT_EQ(effect->m_primList.back(), prim);
        EXPECT_EQ(mode.GetWorld()->objects.back(), prim);
        EXPECT_EQ(prim->m_duration, 100);
        EXPECT_EQ(prim->m_frameDelay, 4);
        EXPECT_EQ(prim->m_moveStart, -1);
        EXPECT_FLOAT_EQ(prim->m_alpha, 254.0f);
        EXPECT_FLOAT_EQ(prim->m_switchA, 0.0001f);
        EXPECT_EQ(prim->m_color, 0xFFFFFFFFu);
        EXPECT_EQ(prim->m_colorTickCnt, 0);
        EXPECT_EQ(prim->m_isLoop, 1);
        EXPECT_FLOAT_EQ(prim->m_matrix.m[1][1], 1.0f);
        EXPECT_FLOAT_EQ(prim->m_matrix.m[3][0], 0.0f);
        EXPECT_EQ(prim->m_scratch[3].points[3].z, 0.0f);
        EXPECT_EQ(prim->m_scratch[2].values[20], 0.0f) << "fields left unset start at 0";
        EXPECT_EQ(prim->m_tris.ReadyCount(), 0) << "records are set up when first taken";
    });
}

TEST_F(EffectPrimTest, OnAFrameWithoutATickOnlyGluedIdsFollowAndOnlyVariantLettersStep) {
    // The letter goes into the kind of the first scratch record, which together with the id
    // decides whether a frame without a tick still steps. follows means taking over the effect's
    // position, steps means that m_stateCnt advances.
    struct Case {
        int primId;
        char letter;
        bool follows;
        bool steps;
    };
    // Id 16 'c' follows by its own step: it runs on frames without a tick.
    const Case cases[] = {
        {23, 0, true, false},    {171, 0, true, false},   {5, 0, false, false},   {172, 0, false, false},
        {0, 'b', false, true},   {0, 'z', false, true},   {0, 'a', false, false}, {16, 'c', true, true},
        {16, 'b', false, false}, {16, 'd', false, false},
    };
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, c.primId);
            ASSERT_NE(prim, nullptr);
            prim->m_scratch[0].kind = static_cast<std::uint8_t>(c.letter);
            // Starting at 3 makes a step readable from the counter. Id 0 with 'b' goes 3, 4, 5
            // over the two calls; id 5 goes 3, 3, 4, as only the second call has a tick.
            prim->m_stateCnt = 3;
            // The effect was launched at x 0 and is moved only after the primitive exists, so an x
            // of 40 on the primitive can only come from following it.
            m_effect->m_pos = C3dVector{40.0f, -2.0f, 9.0f};
            // OnProcess is called directly here, so the tick count it reads has to be set by hand
            // before each call.
            g_logicTicksDue = 0;
            EXPECT_TRUE(prim->OnProcess()) << c.primId;
            EXPECT_EQ(prim->m_stateCnt, c.steps ? 4 : 3) << c.primId << " " << c.letter;
            EXPECT_EQ(prim->m_pos.x == 40.0f, c.follows) << c.primId;
            g_logicTicksDue = 1;
            EXPECT_TRUE(prim->OnProcess());
            EXPECT_EQ(prim->m_stateCnt, c.steps ? 5 : 4) << "a tick always steps";
        }
    });
}

// The glued ids answer by a lookup: each listed id, and no other id, also none outside
// the id range.
TEST(GluedPrimIds, ExactlyTheListedIdsAreGlued) {
    const int listed[] = {23,  28,  29,  30,  32,  35,  60,  68,  99,  104, 105, 106, 108, 109, 111,
                          130, 131, 132, 138, 139, 144, 145, 146, 147, 149, 151, 158, 161, 171};
    int glued = 0;
    // Runs three ids past either end of the range, so the lookup must check its bounds before it
    // reads.
    for (int id = -3; id < CEffectPrim::kPrimIdCount + 3; ++id) {
        const bool expected = std::find(std::begin(listed), std::end(listed), id) != std::end(listed);
        EXPECT_EQ(IsGluedPrimId(id), expected) << id;
        glued += IsGluedPrimId(id) ? 1 : 0;
    }
    // Counted from the lookup's own answers and held against a fixed number, so an id added to or
    // dropped from both lists alike still shows up.
    EXPECT_EQ(glued, 29);
    EXPECT_FALSE(IsGluedPrimId(1 << 20));
    EXPECT_FALSE(IsGluedPrimId(-(1 << 20)));
}

TEST_F(EffectPrimTest, APrimitiveLivesItsDurationPlusOneTickedFramesAndAnEmptyRowDrawsNothing) {
    StartRecording();
    for (int duration : {0, 1, 6}) {
        for (int primId : {17, 18, 150}) {
            RunInGame([&](CGameMode& mode) {
                CEffectPrim* prim = LaunchOn(mode, primId);
                ASSERT_NE(prim, nullptr);
                // Replaces the default of 100, which would outlast the limit of 50 frames below.
                prim->m_duration = duration;
                int frames = 0;
                // The limit keeps a primitive that never ends from hanging the run; it would then
                // fail on the count. With one tick per frame, duration 0 ends in the first frame
                // and duration 6 in the seventh.
                while (InWorld(mode, prim) && frames < 50) {
                    Frame(mode, 1);
                    ++frames;
                    EXPECT_EQ(Trace(mode), "") << "rows not built yet draw nothing";
                    // Frames without a tick in between change nothing.
                    Frame(mode, 0);
                }
                EXPECT_EQ(frames, duration + 1) << primId;
            });
        }
    }
}

TEST_F(EffectPrimTest, IdSinksFiveUnitsPerTick) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 20);
        ASSERT_NE(prim, nullptr);
        const float start = prim->m_pos.y;
        // One frame with three ticks due must move it three times: 3 times 5 is 15 added to y.
        Frame(mode, 3);
        EXPECT_FLOAT_EQ(prim->m_pos.y, start + 15.0f);
    });
}

TEST_F(EffectPrimTest, AnIdWithoutARowShowsOneBoxAndStillEndsAtItsDuration) {
    StartRecording();
    // 83 lies inside the table but its row has no entry, while -1 has no row at all. Both kinds
    // must be reported in the same way.
    for (int primId : {83, 173, -1, 5000}) {
        // Cleared for each id, so the comparison after the game sees only this id's box.
        m_boxes.Clear();
        RunInGame([&](CGameMode& mode) {
            CEffectPrim* prim = LaunchOn(mode, primId);
            ASSERT_NE(prim, nullptr);
            // The two frames bring six ticks, enough for a duration of 4, which ends on the fifth.
            // Counting frames in place of ticks would leave it in the world. It is also handled in
            // both frames, yet only one box may appear.
            prim->m_duration = 4;
            Frame(mode, 3);
            Frame(mode, 3);
            EXPECT_FALSE(InWorld(mode, prim)) << "it counted its ticks";
        });
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Effect PrimitiveId " + std::to_string(primId)});
        EXPECT_EQ(m_boxes.Boxes().back().caption, "Error");
    }
}

TEST_F(EffectPrimTest, TheRowTableKnowsEveryIdAndLeavesNoRowEmpty) {
    std::string empty;
    int filled = 0;
    for (int id = 0; id < CEffectPrim::kPrimIdCount; ++id) {
        const PrimRoutineRow* row = FindPrimRoutines(id);
        // Stops the test before the row is read, as the checks below look through the pointer.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->hasEntry, id != 83) << id;
        if (id == 17) {
            EXPECT_EQ(row->process, nullptr) << "id 17 has no process routine";
        }
        if (id == 17 || id == 18 || id == 83) {
            EXPECT_EQ(row->render, nullptr) << id << " draws nothing";
        }
        // Collects the ids in a string so that a failure names them all at once. Id 17 is exempt,
        // and 83 falls through to the other branch because it has no entry, so both are counted as
        // filled.
        if (row->hasEntry && row->process == nullptr && row->render == nullptr && id != 17) {
            empty += std::to_string(id) + " ";
        } else {
            ++filled;
        }
    }
    EXPECT_EQ(FindPrimRoutines(CEffectPrim::kPrimIdCount), nullptr);
    EXPECT_EQ(FindPrimRoutines(-1), nullptr);
    EXPECT_EQ(empty, "") << "every primitive id has its routines";
    EXPECT_EQ(filled, CEffectPrim::kPrimIdCount);
}

// Routines are compared as function pointers: equal pointers mean that a change to one routine
// changes each id sharing it, and unequal ones that the ids can be changed apart.
TEST_F(EffectPrimTest, ScreenSpriteAndBoltIdsHaveTheirRoutinesAndShareThemAsPaired) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 19, 21, 22}) {
        const PrimRoutineRow* row = FindPrimRoutines(id);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->process, nullptr) << id;
        EXPECT_NE(row->render, nullptr) << id;
    }
    // Copies the row and looks through the result unchecked, so it may be called only with ids
    // inside the table.
    const auto row = [](int id) { return *FindPrimRoutines(id); };
    EXPECT_EQ(row(0).process, row(2).process) << "one mover, two shapes";
    EXPECT_NE(row(0).render, row(2).render);
    EXPECT_EQ(row(0).render, row(1).render);
    EXPECT_EQ(row(3).process, row(19).process);
    EXPECT_EQ(row(3).render, row(19).render);
    // These ids and id 5 have one drawer in common, but each of the four has a mover that differs
    // from that of id 5.
    for (int id : {6, 7, 8, 21}) {
        EXPECT_EQ(row(id).render, row(5).render) << "every sprite particle draws its parts the same way";
        EXPECT_NE(row(id).process, row(5).process) << id;
    }
    EXPECT_EQ(row(15).process, row(16).process);
    EXPECT_NE(row(15).process, row(22).process) << "id 22 keeps its launch place";
    EXPECT_EQ(row(18).render, nullptr);
}

TEST_F(EffectPrimTest, ShapeAndRingBandIdsHaveTheirRoutinesAndShareTheDrawers) {
    const auto row = [](int id) { return *FindPrimRoutines(id); };
    // Ids 18 and 20 are left out because each lacks one of the two routines; they are checked by
    // themselves below.
    for (int id : {9, 10, 11, 12, 13, 14, 23, 24, 25, 30, 31, 34, 36, 41, 50, 57, 60, 62, 63, 65, 110}) {
        EXPECT_NE(row(id).process, nullptr) << id;
        EXPECT_NE(row(id).render, nullptr) << id;
    }
    EXPECT_NE(row(18).process, nullptr) << "the invisible mover steps";
    EXPECT_EQ(row(18).render, nullptr) << "and draws nothing";
    EXPECT_EQ(row(20).process, nullptr) << "id 20 sinks by the object's own step";
    EXPECT_NE(row(20).render, nullptr);
    EXPECT_EQ(row(10).process, row(11).process);
    EXPECT_EQ(row(10).render, row(11).render);
    EXPECT_NE(row(13).process, row(18).process);
    // Ids 34, 36, 62 and 110 are missing from this list on purpose: the checks below require
    // another drawer for 34, 36 and 62, and 110 shares the one of 36.
    for (int id : {24, 25, 30, 31, 41, 50, 57, 60, 63, 65}) {
        EXPECT_EQ(row(id).render, row(23).render) << id << " draws with the ring-band drawer";
    }
    EXPECT_EQ(row(36).render, row(110).render) << "the ten-point ring";
    EXPECT_NE(row(36).render, row(23).render);
    // Sharing is per routine and not per row: 60 steps like 110 but draws like 23.
    EXPECT_EQ(row(60).process, row(110).process) << "one ripple, two drawers";
    EXPECT_NE(row(34).render, row(23).render);
    EXPECT_NE(row(62).render, row(23).render);
}

TEST_F(EffectPrimTest, APrimitiveWhoseOwnerWentEndsAtItsNextStepEvenWithoutATick) {
    StartRecording();
    // Zero ticks is the harder case: a primitive with a live owner stays on such a frame, so the
    // missing owner has to be noticed before the tick count matters.
    for (int ticks : {0, 1}) {
        RunInGame([&](CGameMode& mode) {
            CEffectPrim* glued = LaunchOn(mode, 23);
            CEffectPrim* plain = m_effect->LaunchPrim(5, C3dVector{0.0f, 0.0f, 0.0f});
            // Removing the effect clears m_master on both primitives at once, so they never hold a
            // pointer to it afterwards. m_effect itself is stale from here on.
            mode.GetWorld()->RemoveObject(m_effect);
            EXPECT_EQ(glued->m_master, nullptr) << "the effect's end tells its primitives";
            EXPECT_EQ(plain->m_master, nullptr);
            g_logicTicksDue = static_cast<DWORD>(ticks);
            EXPECT_FALSE(glued->OnProcess());
            EXPECT_FALSE(plain->OnProcess());
            // The direct OnProcess calls only return the verdict; it takes a frame of the world to
            // act on it and drop both primitives.
            Frame(mode, ticks);
            EXPECT_TRUE(Prims(mode).empty());
        });
    }
}

TEST_F(EffectPrimTest, AGoingPrimitiveTellsALiveOwnerOnlyAndNeverAfterItWasLetGo) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* first = LaunchOn(mode, 40);
        CEffectPrim* second = m_effect->LaunchPrim(40, C3dVector{0.0f, 0.0f, 0.0f});
        // Points the effect at the primitive that is about to go. Its removal has to clear this
        // pointer as well as the list entry, or the effect would keep the address of a deleted
        // object.
        m_effect->m_curPrim = second;
        mode.GetWorld()->RemoveObject(second);
        EXPECT_EQ(m_effect->m_primList.size(), 1u);
        EXPECT_EQ(m_effect->m_primList.front(), first);
        EXPECT_EQ(m_effect->m_curPrim, nullptr) << "the primitive being set up is gone";
        // Sent while m_curPrim is null. No expectation follows, so what counts is that handling it
        // gets through.
        m_effect->HandleMsg(nullptr, EM_SET_PRIM_MODE, 735, 9, 0);

        // Dropping cuts the link on both sides but leaves the primitive in the world, which is why
        // it can still be removed below.
        m_effect->HandleMsg(nullptr, EM_DROP_PRIMS, 1, 0, 0);
        EXPECT_TRUE(m_effect->m_primList.empty());
        EXPECT_EQ(first->m_master, nullptr);
        // Deleting it now sends nothing: the effect would otherwise look for it again.
        m_effect->m_primList.push_back(first);
        mode.GetWorld()->RemoveObject(first);
        EXPECT_EQ(m_effect->m_primList.size(), 1u);
        // The entry now points to a deleted object. It must go before the effect ends, because an
        // ending effect reaches out to the primitives in its list.
        m_effect->m_primList.clear();
    });
}

TEST_F(EffectPrimTest, OnlyOwnerGoneWithAZeroArgumentReachesAPrimitive) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 5);
        // The four other messages and the owner-gone message with argument 1 are all sent before
        // the first check, so the owner surviving it shows that none of them had an effect.
        for (std::int64_t message : {14, 25, 44, 143}) {
            prim->HandleMsg(nullptr, message, 0, 0, 0, 0);
        }
        prim->HandleMsg(nullptr, EM_OWNER_GONE, 1, 0, 0, 0);
        EXPECT_EQ(prim->m_master, m_effect);
        prim->HandleMsg(nullptr, EM_OWNER_GONE, 0, 0, 0, 0);
        EXPECT_EQ(prim->m_master, nullptr);
    });
}

TEST_F(EffectPrimTest, WhetherAPrimitiveShowsFollowsTheSwitchTheForceFlagAndTheOwner) {
    constexpr int kPlayerId = 77;
    constexpr int kOtherId = 31;
    // The rows read as a chain of decisions. A force flag shows the primitive whatever else is
    // set; without it, a switched-off setting hides it. Next, an owner without an id, the player's
    // own and an unlisted actor are shown. For a listed actor the shown marker wins; failing that,
    // it must be visible and shown and not be in state 4.
    struct Case {
        const char* name;
        int showEffects;
        int forceRender;
        int ownerId; // 0: an owner without a server id
        bool listActor;
        BYTE shownMarker;
        BYTE visible;
        BYTE shown;
        DWORD state;
        bool expected;
    };
    const Case cases[] = {
        {"switch off", 0, 0, kOtherId, true, 0, 1, 1, 0, false},
        {"switch off, forced", 0, 1, kOtherId, true, 0, 0, 0, 4, true},
        {"forced", 1, 1, kOtherId, true, 0, 0, 0, 4, true},
        {"owner without id", 1, 0, 0, false, 0, 0, 0, 0, true},
        {"the player's own", 1, 0, kPlayerId, false, 0, 0, 0, 0, true},
        {"actor unknown", 1, 0, kOtherId, false, 0, 0, 0, 0, true},
        {"actor shown by entry", 1, 0, kOtherId, true, 1, 0, 0, 4, true},
        {"actor plainly visible", 1, 0, kOtherId, true, 0, 1, 1, 0, true},
        {"actor invisible", 1, 0, kOtherId, true, 0, 0, 1, 0, false},
        {"actor not displayed", 1, 0, kOtherId, true, 0, 1, 0, 0, false},
        {"actor cloaked", 1, 0, kOtherId, true, 0, 1, 1, 4, false},
        {"actor in another state", 1, 0, kOtherId, true, 0, 1, 1, 2, true},
    };
    StartRecording();
    const int accountBefore = g_gameState.m_accountId;
    // Global state that outlives the games below, so the old value is kept and put back at the
    // end.
    g_gameState.m_accountId = kPlayerId;
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            // Built by hand because some rows need an owner that is among the world's objects but
            // not among its actors. It is handed over to the object list and not deleted here.
            auto* owner = new CGameActor;
            owner->m_id = c.ownerId;
            mode.GetWorld()->objects.push_back(owner);
            if (c.listActor) {
                mode.GetWorld()->actors.push_back(owner);
            }
            owner->m_shownMarker = c.shownMarker;
            owner->m_isVisible = c.visible;
            owner->m_isShown = c.shown;
            owner->m_effectState = c.state;
            CTesEffect* effect = owner->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_forceRender = static_cast<std::uint8_t>(c.forceRender);
            CEffectPrim* prim = effect->LaunchPrim(5, C3dVector{0.0f, 0.0f, 0.0f});
            g_gameState.m_isEffectOn = c.showEffects;
            EXPECT_EQ(prim->ShouldRender(), c.expected) << c.name;
            // Cut loose only for this one check, which holds even in the row with the switch off
            // and no force flag. The link is restored right after, so that effect and primitive
            // refer to each other again when the game ends.
            prim->m_master = nullptr;
            EXPECT_TRUE(prim->ShouldRender()) << "a primitive without an owner effect always shows";
            prim->m_master = effect;
        });
    }
    g_gameState.m_accountId = accountBefore;
}

// A hidden party member's effects stay in sight on the maps where party members fight
// others (map kind 2, the ranking map types), and not on a guild-war map.
TEST_F(EffectPrimTest, AHiddenPartyMembersPrimitivesShowOnPartyVersusMapsOnly) {
    constexpr int kPlayer = 2000001;
    constexpr int kMember = 2000002;
    // Puts the bytes into the connection as if they had been received and dispatches them at once,
    // so the map notice and the hiding go through the ordinary packet handling and take effect
    // before the next line.
    const auto packet = [](std::vector<BYTE> bytes) {
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
        GetCurGameMode()->DispatchPackets();
    };
    // The last two rows use the same packet and differ only in its value, 5 against 8, so the map
    // type alone must decide between drawn and not drawn.
    const struct {
        const char* what;
        std::vector<BYTE> notice; // empty: none
        bool drawn;
    } cases[] = {
        {"an open map", {}, false},
        {"map kind 2", testsupport::PacketBuilder(0x199).U16(2).Build(), true},
        {"map type 5", testsupport::PacketBuilder(0x1D6).I16(5).Build(), true},
        {"a guild-war map", testsupport::PacketBuilder(0x1D6).I16(8).Build(), false},
    };
    StartRecording();
    AllowUnscriptedDraws();
    const int accountBefore = g_gameState.m_accountId;
    const int effectsBefore = g_gameState.m_isEffectOn;
    // The owner has to be someone other than the player, whose own effects are shown anyway, and
    // the switch has to be on, as otherwise nothing unforced is drawn.
    g_gameState.m_accountId = kPlayer;
    g_gameState.m_isEffectOn = 1;
    SPartyMemberRecord member;
    member.accountId = kMember;
    member.name = "brisk";
    // Makes kMember a party member for all four rows; the party is global and is cleared after the
    // loop.
    g_gameState.AddPartyMember(member);
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& owner = AddActor(mode, kMember, 0.0f, 0.0f);
            if (!c.notice.empty()) {
                packet(c.notice);
            }
            // The member hides (option bit 1).
            packet(testsupport::PacketBuilder(0x229).U32(kMember).I16(0).I16(0).U32(0x2).U8(0).Build());
            // If the hiding had not worked, the primitive would be drawn on any map and the rows
            // expecting it would pass for the wrong reason.
            ASSERT_EQ(owner.m_isShown, 0);
            CTesEffect* effect = owner.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            CEffectPrim* pyramid = effect->LaunchPrim(9, C3dVector{0.0f, 0.0f, 0.0f});
            // Size, height and rotation are filled in so that the shape has triangles to draw; a
            // missing one in the trace then points to visibility.
            pyramid->m_curSize = 3.0f;
            pyramid->m_height = 8.0f;
            pyramid->m_matrix2.MakeRotationX(DegToRad(90));
            Frame(mode, 1);
            // Looks only for triangles of primitive 9, so other output in the trace does not
            // matter.
            EXPECT_EQ(Trace(mode).find("prim 9 tri") != std::string::npos, c.drawn) << c.what;
        });
    }
    // Party, account and switch live outside the game mode and would leak into later tests if they
    // were not put back.
    g_gameState.ClearParty();
    g_gameState.m_accountId = accountBefore;
    g_gameState.m_isEffectOn = effectsBefore;
}

TEST_F(EffectPrimTest, AnEndedPrimitiveGivesItsBlockToTheNextOne) {
    // Empties the pool first, so that the sizes checked below start from 0 whatever ran before.
    CEffectPrim::ReleasePool();
    auto* first = new CEffectPrim;
    first->m_duration = 7;
    // Only the address is kept, to compare with the next allocation; nothing is read through it
    // after the delete.
    void* block = first;
    delete first;
    EXPECT_EQ(CEffectPrim::BlockPool().size(), 1u);
    // The nothrow form of new has to draw from the same pool as the plain one used for the first
    // object.
    auto* second = new (std::nothrow) CEffectPrim;
    EXPECT_EQ(static_cast<void*>(second), block);
    EXPECT_EQ(second->m_duration, 100) << "a reused block is built afresh";
    EXPECT_EQ(CEffectPrim::BlockPool().size(), 0u);
    delete second;
    CEffectPrim::ReleasePool();
    EXPECT_EQ(CEffectPrim::BlockPool().size(), 0u);
}

TEST_F(EffectPrimTest, RecordsOfAReusedBlockAreHandedOutCleanAndKeptWhileInUse) {
    CEffectPrim::ReleasePool();
    auto* first = new CEffectPrim;
    int count = 0;
    PrimTriangle* dirty = first->TakeTriangles(&count, 3);
    ASSERT_NE(dirty, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Leaves recognisable values in the memory of the first three records. The pool hands the
        // same block out again, so without a set-up on first use they would show through in the
        // next primitive.
        dirty[i].vertices[1].x = 42.0f;
        dirty[i].vertices[2].specular = 0x12345678;
        // Not a real texture, merely a non-null address that would be noticed if it were carried
        // over; nothing looks through it.
        dirty[i].texture = reinterpret_cast<CTexture*>(&count);
        dirty[i].srcBlend = 5;
    }
    void* block = first;
    delete first;
    auto* second = new CEffectPrim;
    ASSERT_EQ(static_cast<void*>(second), block) << "the block comes back from the pool";
    // The count is the index at which taking starts, so this asks for records 1 and 2. The loop
    // also checks record 0, which was skipped and must be clean all the same.
    count = 1;
    PrimTriangle* fresh = second->TakeTriangles(&count, 2);
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < 3; ++i) {
        const PrimTriangle& record = second->m_tris[i];
        EXPECT_EQ(record.texture, nullptr) << i;
        EXPECT_EQ(record.srcBlend, 0) << i;
        EXPECT_FLOAT_EQ(record.vertices[1].x, 0.0f) << i;
        // The clean value of specular is 0xFF000000, not 0, so zeroing the memory would not be
        // enough.
        EXPECT_EQ(record.vertices[2].specular, 0xFF000000u) << i;
    }
    // fresh starts at record 1, so this is the same record as m_tris[1] below. Taking four from
    // index 0 then passes over records 0 to 2, already set up, and prepares only record 3.
    fresh[0].srcBlend = 7;
    count = 0;
    second->TakeTriangles(&count, 4);
    EXPECT_EQ(second->m_tris[1].srcBlend, 7) << "a record taken again keeps what it holds";
    EXPECT_EQ(second->m_tris[3].vertices[0].specular, 0xFF000000u);
    delete second;
    CEffectPrim::ReleasePool();
}

TEST_F(EffectPrimTest, TextureSlotsStayInsideTheListAndEmptyOnesAreBlank) {
    CEffectPrim prim;
    EXPECT_EQ(prim.GetTexSlot(0), nullptr) << "no list";
    // Has to be set before SetTexList, which takes the number of slots from it.
    prim.m_frameCount = 3;
    // The primitive's own address serves as a distinct non-null value and is only compared, never
    // used as a texture.
    auto* marker = reinterpret_cast<CTexture*>(&prim);
    prim.SetTexList(marker);
    EXPECT_EQ(prim.m_texCount, 3);
    struct Case {
        int slot;
        CTexture* expected;
    };
    // With three slots, 0 holds the marker and 1 and 2 are empty; 3 and -1 lie just outside the
    // list and must give null without reading it.
    for (const Case& c : {Case{0, marker}, Case{1, nullptr}, Case{2, nullptr}, Case{3, nullptr}, Case{-1, nullptr}}) {
        EXPECT_EQ(prim.GetTexSlot(c.slot), c.expected) << c.slot;
    }
    prim.m_texList[0] = nullptr; // not a texture of ours: the destructor frees only the list
}

} // namespace
} // namespace fxtest
