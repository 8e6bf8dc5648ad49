// Actor walks, the player's walk answer and actors leaving the view.
#include <gtest/gtest.h>

#include <vector>

#include "actors/dummy_effect_launcher.h"
#include "actors/player.h"
#include "app/main_window.h"
#include "locale/client_info.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/item_windows.h"
#include "world_packet_fixture.h"

namespace {

using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;
using worldpackets::AddRecordingActor;
using worldpackets::CountModeMsgs;
using worldpackets::Feed;

// Packs a walk with EncodeMove into the six bytes that the walk notice carries between the actor's
// id and the start tick. Move(10, 11, 14, 15, 3, 12) stands for a walk from cell 10, 11 to cell
// 14, 15 with the sub-cell values 3 and 12, and the walk test expects the same six numbers back in
// the actor's move record.
std::vector<BYTE> Move(int x0, int y0, int x1, int y1, int subX, int subY) {
    BYTE bytes[6] = {};
    EncodeMove(x0, y0, x1, y1, subX, subY, bytes);
    return std::vector<BYTE>(bytes, bytes + 6);
}

// Builds the notice that takes an actor out of view. The kind is cut to one byte and picks the
// path: the tests below use 0 for out of view, 1 for a death, 2 for leaving the game and 3 for
// leaving with an effect.
std::vector<BYTE> Vanish(std::uint32_t id, int kind) {
    return PacketBuilder(0x80).U32(id).U8(static_cast<std::uint8_t>(kind)).Build();
}

// Counts by dynamic type, because the launchers stand in the same object list as the actors. A
// null entry adds nothing, since dynamic_cast of a null pointer gives null.
int CountLaunchers(const CWorld& world) {
    int count = 0;
    for (CGameObject* object : world.objects) {
        count += dynamic_cast<CDummyEffectLauncher*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

// The tests feed raw packets to a running game mode and then look at the messages, the world, the
// windows and the global state they leave. m_msgs belongs to the fixture, not to the game mode, so
// what a recording actor was sent can still be read after the packet has removed that actor from
// the world.
class ActorMovePackets : public gamemodetest::GameModeTest {
protected:
    void TearDown() override {
        // g_clientInfo is global and outlives the test. Service type 4, set by the pet test, would
        // otherwise still hold in the tests that follow and change what the player's death opens.
        g_clientInfo.ServiceType = 0;
        GameModeTest::TearDown();
    }
    std::vector<ActorMsg> m_msgs;
};

TEST_F(ActorMovePackets, AWalkReachesTheActorAndTheClockIsCorrectedEvenWithoutIt) {
    RunInGameMode([&](CGameMode& mode) {
        AddRecordingActor(mode, 500, 1002, &m_msgs);
        for (const std::uint32_t id : {500u, 501u}) {
            // The estimate lies behind the walk's start: the base moves up to it.
            g_gameState.SetServerTick(1000);
            // The ids give different starts, 9500 for actor 500 and 9501 for the absent 501.
            // Together with the tick set back to 1000 in each round, this shows that the second
            // packet corrected the clock by itself and that the base is not left over from the
            // first.
            const DWORD start = 9000 + id;
            Feed(mode, PacketBuilder(0x86).U32(id).Bytes(Move(10, 11, 14, 15, 3, 12)).U32(start).Build());
            // The base is the local clock minus the walk's start tick. It is compared as a signed
            // 32-bit number, so a local clock that reads lower than the start gives a negative
            // base.
            EXPECT_EQ(g_gameState.m_serverTickBase, static_cast<std::int32_t>(m_clock.Now() - start)) << id;
        }
        // The assertion leaves the lambda when the count is wrong, so m_msgs[0] below is not read
        // from an empty vector.
        ASSERT_EQ(m_msgs.size(), 1u) << "only the present actor walks";
        const SActorMoveRecord& walk = m_msgs[0].move;
        EXPECT_EQ(walk.startTick, 9500);
        EXPECT_EQ(walk.startX, 10);
        EXPECT_EQ(walk.startY, 11);
        EXPECT_EQ(walk.subX, 3);
        EXPECT_EQ(walk.subY, 12);
        EXPECT_EQ(walk.goalX, 14);
        EXPECT_EQ(walk.goalY, 15);
    });
}

// Kind 0 takes the actor out of the world. The checks after the packet go by id or through m_msgs
// and don't touch the actor's pointer, which must not be used once the actor has been removed.
TEST_F(ActorMovePackets, OutOfViewRemovesThePresentActorWithTwoCellErasures) {
    RunInGameMode([&](CGameMode& mode) {
        AddRecordingActor(mode, 600, 1002, &m_msgs);
        mode.GetNameCardHolder().SetName(600, "jellop");
        // Id 601 gets a name card but no actor, so the second packet shows that dropping the card
        // does not depend on finding the actor.
        mode.GetNameCardHolder().SetName(601, "tove");
        Feed(mode, Vanish(600, 0));
        EXPECT_EQ(mode.GetWorld()->FindActor(600), nullptr);
        ASSERT_FALSE(m_msgs.empty());
        // The vanish message is the first thing the actor hears, so it comes while the actor can
        // still react to it.
        EXPECT_EQ(m_msgs[0].message, AM_VANISH);
        EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 600), 2) << "before and after the removal";
        EXPECT_FALSE(mode.GetNameCardHolder().HasNameCard(600));
        // An absent id: its card still goes, nothing is erased.
        Feed(mode, Vanish(601, 0));
        EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 601), 0);
        EXPECT_FALSE(mode.GetNameCardHolder().HasNameCard(601));
    });
}

// Kind 1 is a death: the actor stays in the world, and the case decides whether its cell is
// erased. Each row gives the job, the object type and the expected number of erasures. The two
// rows with job 4001 differ in the object type alone, 9 against 0, and expect 1 and 0 erasures, so
// the job by itself does not settle the matter.
TEST_F(ActorMovePackets, ADeathErasesTheCellOfMonstersAndMercenariesButLeavesEveryActorInTheWorld) {
    struct Case {
        int job;
        BYTE objectType;
        int erasures;
    };
    for (const Case c :
         {Case{1002, 4, 1}, Case{0, 0, 0}, Case{6010, 4, 1}, Case{565, 4, 1}, Case{4001, 9, 1}, Case{4001, 0, 0}}) {
        // The vector lives through all the cases, so the messages of the earlier actor must go
        // before the next one is recorded under the same id 700.
        m_msgs.clear();
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            // The player is aiming at the actor that is about to die. The packet must clear this
            // target to 0, or the player would go on acting on a dead actor.
            mode.GetPlayer()->m_actionTargetId = 700;
            worldpackets::RecordingActor* actor = AddRecordingActor(mode, 700, c.job, &m_msgs);
            actor->m_objectType = c.objectType;
            Feed(mode, Vanish(700, 1));
            // The died vanish hands the actor message 28, which decides how it falls.
            EXPECT_TRUE(actor->Got(AM_VANISH_DEAD)) << c.job;
            EXPECT_FALSE(actor->Got(AM_DIE)) << c.job;
            EXPECT_EQ(mode.GetWorld()->FindActor(700), actor) << "the dead stay";
            EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 700), c.erasures) << c.job;
            EXPECT_EQ(mode.GetPlayer()->m_actionTargetId, 0);
            // The death of another actor leaves the input free. The player's own death, tested
            // further down, sets the lock to 1.
            EXPECT_EQ(mode.m_inputLocked, 0);
        });
    }
}

// A hit to be shown `delay` ms after `now`.
SHitRecord HitIn(int target, DWORD now, DWORD delay) {
    SHitRecord hit;
    hit.targetId = target;
    hit.kind = AM_HIT;
    hit.damage = 12;
    // The show time is absolute: the delays 100, 200 and 300 taken at one reading of the clock
    // fall due 100 ms apart.
    hit.showTime = now + delay;
    return hit;
}

// The died vanish through real actors: a monster whose damage numbers are still due falls
// after them; the own homunculus loses its windows and command and falls; the own
// mercenary loses its windows and command and takes no dead state.
TEST_F(ActorMovePackets, ADiedVanishLetsHitsShowFirstAndClosesTheOwnCompanionsWindows) {
    // These two ids make actors 720 and 730 the player's own companions. They must be set before
    // the packets are fed, as the vanish treats an own companion differently from other actors.
    g_gameState.m_homunId = 720;
    g_gameState.m_mercId = 730;
    RunInGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 710, 0, 0);
        monster->SetJob(1002);
        CGameActor* fresh = AddActor(mode, 711, 0, 0);
        fresh->SetJob(1002);
        CGameActor* homun = AddActor(mode, 720, 0, 0);
        homun->SetJob(6001);
        CGameActor* merc = AddActor(mode, 730, 0, 0);
        merc->SetJob(6017);
        // A known standing state at the start gives the later checks their meaning: it must turn
        // into ACTOR_DEAD for three of the actors and stay as it is for the mercenary.
        for (CGameActor* actor : {monster, fresh, homun, merc}) {
            actor->m_state = ACTOR_STAND;
        }
        for (const DWORD delay : {100u, 200u, 300u}) {
            SHitRecord hit = HitIn(710, m_clock.Now(), delay);
            // The message carries the record's address as an integer. The record is local to the
            // loop body, so that address is good only until the end of this round.
            monster->SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&hit), 0, 0, 0);
        }
        // The windows are opened first, so that finding none of them later shows that the vanish
        // closed them.
        for (const int window : {WID_HOMUNINFOWND, WID_SKILLLISTWND, WID_MERINFOWND, WID_SKILLLISTWND2}) {
            g_windowMgr.MakeWindow(window);
        }
        // The presence flags start at 1, so that the zeros expected below can come only from the
        // packets.
        g_gameState.m_homunPresent = 1;
        g_gameState.m_mercPresent = 1;
        g_gameState.m_homunCommand = SCompanionCommand{0, 5, 6, 1, {0, 0}};
        g_gameState.m_mercCommand = SCompanionCommand{0, 5, 6, 1, {0, 0}};

        // The clock does not move while the four notices are fed, so none of the monster's three
        // hits is due when its death arrives.
        for (const int id : {710, 711, 720, 730}) {
            Feed(mode, Vanish(static_cast<std::uint32_t>(id), 1));
        }
        EXPECT_EQ(fresh->m_state, ACTOR_DEAD) << "nothing left to show: it falls at once";
        EXPECT_NE(monster->m_state, ACTOR_DEAD) << "its damage numbers come first";
        // The death is not lost while hits wait: this flag keeps it until the queue has run empty.
        EXPECT_EQ(monster->m_dieAfterHits, 1);
        // Each step moves the clock by 100 ms and lets the monster process its queue. After 100 ms
        // two hits are left, after 200 ms one, and after 300 ms the queue is empty and the monster
        // falls within that same call.
        m_clock.Advance(100);
        monster->OnProcess();
        EXPECT_NE(monster->m_state, ACTOR_DEAD) << "two numbers still to show";
        m_clock.Advance(100);
        monster->OnProcess();
        EXPECT_NE(monster->m_state, ACTOR_DEAD) << "the last number still to show";
        m_clock.Advance(100);
        monster->OnProcess();
        EXPECT_EQ(monster->m_state, ACTOR_DEAD) << "it falls with its last number";
        EXPECT_TRUE(monster->m_queuedMsgs.empty());

        EXPECT_EQ(homun->m_state, ACTOR_DEAD);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUNINFOWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND), nullptr);
        EXPECT_EQ(g_gameState.m_homunCommand.moveFlag, 0);
        EXPECT_EQ(g_gameState.m_homunPresent, 0);

        EXPECT_EQ(merc->m_state, ACTOR_STAND) << "the own mercenary takes no dead state";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERINFOWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND2), nullptr);
        EXPECT_EQ(g_gameState.m_mercCommand.moveFlag, 0);
        EXPECT_EQ(g_gameState.m_mercPresent, 0);
        for (CGameActor* actor : {monster, fresh, homun, merc}) {
            EXPECT_EQ(mode.GetWorld()->FindActor(actor->m_id), actor) << "the dead stay in the world";
        }
    });
    // The companion ids are global and the fixture's TearDown does not reset them, so the test
    // sets them to -1 here. Otherwise later tests would start with 720 and 730 as own companions.
    g_gameState.m_homunId = -1;
    g_gameState.m_mercId = -1;
}

// The vanish id equals the account id, so the notice means the player. The test runs once with the
// escape options closed and once with them open.
TEST_F(ActorMovePackets, ThePlayersDeathClosesTheShopWindowsAndTogglesTheEscapeOptions) {
    g_gameState.m_accountId = 2000001;
    for (const bool optionsOpen : {false, true}) {
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
            g_windowMgr.MakeWindow(WID_ITEMSHOPWND);
            if (optionsOpen) {
                g_windowMgr.MakeWindow(WID_ESCOPTIONWND);
            }
            Feed(mode, Vanish(2000001, 1));
            EXPECT_EQ(mode.GetPlayer()->m_state, ACTOR_DEAD);
            EXPECT_EQ(mode.m_inputLocked, 1);
            EXPECT_EQ(mode.m_clickBlocked, 1);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_SAYDIALOGWND), nullptr);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
            // The death toggles this window. When it was closed the notice opens it, and when it
            // was open the notice closes it, so the window must exist exactly when optionsOpen is
            // false.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ESCOPTIONWND) != nullptr, !optionsOpen);
            EXPECT_EQ(CountModeMsgs(MM_PET_EMOTION, g_gameState.GetShortTableEntry(g_gameState.m_petJob, 3, 4)), 0)
                << "no pet, no talk";
        });
    }
}

// A pet with an id, a job and a hunger value is set up beside the player. Service type 4 replaces
// the escape options with a message box on the player's death.
TEST_F(ActorMovePackets, ThePetTalksWhenThePlayerDiesAndServiceFourShowsTheDeathBox) {
    g_gameState.m_accountId = 2000001;
    g_gameState.m_petId = 900;
    g_gameState.m_petJob = 1002;
    g_gameState.m_petHunger = 50;
    g_clientInfo.ServiceType = 4;
    RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        AddRecordingActor(mode, 900, 1002, &m_msgs);
        // The box ends at once instead of waiting for a click.
        g_sysQuit = 1;
        Feed(mode, Vanish(2000001, 1));
        // The quit flag is global too. Left at 1 it would also cut short whatever waits on it
        // later.
        g_sysQuit = 0;
        // The hunger of 50 is a percentage, while both tables are indexed by level. The expected
        // emotions are looked up in the same tables instead of being written out, so the test
        // holds when the table contents change.
        const int hunger = CGameState::PercentToLevel(50);
        EXPECT_EQ(CountModeMsgs(MM_PET_EMOTION, g_gameState.GetShortTableEntry(1002, 3, hunger)), 1);
        EXPECT_EQ(CountModeMsgs(MM_PET_EMOTION, g_gameState.GetGridValue(hunger, 0, 3)), 1);
        ASSERT_NE(g_windowMgr.GetLastMessageBox(), nullptr) << "the death box";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ESCOPTIONWND), nullptr) << "no escape options under service 4";
    });
}

// The vanishing actor is 800 in both rounds, while the browsed store belongs first to 800 and then
// to 801. The message to leave the store is expected in the first round alone; the removal, the
// one cell erasure and the leaving effect are the same in both.
TEST_F(ActorMovePackets, LeavingTheGameClosesTheBrowsedStoreOnlyForItsOwner) {
    for (const std::uint32_t owner : {800u, 801u}) {
        RunInGameMode([&](CGameMode& mode) {
            AddRecordingActor(mode, 800, 0, &m_msgs);
            // The classes must be registered before MakeWindow, so that the owner message goes to
            // a real store window that can keep the owner's id.
            RegisterItemWindowClasses();
            g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND)->SendMsg(nullptr, UIM_SETSHOPOWNER, owner, 0, 0, 0);
            Feed(mode, Vanish(800, 2));
            EXPECT_EQ(CountModeMsgs(MM_LEAVE_BROWSED_STORE, 0), owner == 800u ? 1 : 0);
            EXPECT_EQ(mode.GetWorld()->FindActor(800), nullptr);
            EXPECT_EQ(CountModeMsgs(MM_ERASE_ACTOR_CELL, 800), 1);
            EXPECT_EQ(CountLaunchers(*mode.GetWorld()), 1) << "the leaving effect";
        });
    }
}

TEST_F(ActorMovePackets, LeavingWithAnEffectPlaysNoneForAHiddenActorButRemovesIt) {
    for (const bool hidden : {false, true}) {
        RunInGameMode([&](CGameMode& mode) {
            worldpackets::RecordingActor* actor = AddRecordingActor(mode, 810, 0, &m_msgs);
            if (hidden) {
                // The bit is added with OR, so the other effect bits of the actor stay as they
                // were.
                actor->m_effectState |= 0x40u;
            }
            Feed(mode, Vanish(810, 3));
            EXPECT_EQ(mode.GetWorld()->FindActor(810), nullptr);
            // The effect is a launcher object in the world. It is skipped for the hidden actor,
            // but the check above shows that the actor is removed either way.
            EXPECT_EQ(CountLaunchers(*mode.GetWorld()), hidden ? 0 : 1);
        });
    }
}

} // namespace
