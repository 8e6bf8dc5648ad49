/*
 * Checks how CNpc turns a job number, a state and server data into what is seen: sprite folder,
 * action, click area, launched effects, quest mark, gauge and pet talk. The fixture fills the
 * global job name table and writes a sprite for each job used, since the sprite path is built from
 * both job and name. Most tests add an NPC to a running game mode, set its fields by hand, then
 * call SetState or OnProcess and read the result. Effects are counted on the actor, and messages
 * to the mode are read from a recorded list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/npc.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_gage.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

class NpcTest : public ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        // The job names are global state: they are saved here and put back in TearDown, so later
        // tests see the table they had before.
        m_savedNames = g_gameState.m_jobNames;
        // Makes room for the highest job used, 6052, as the loop below writes by index.
        g_gameState.m_jobNames.resize(7000);
        const std::pair<int, const char*> names[] = {{100, "guide"},    {1002, "jellop"},  {6020, "body"},
                                                     {6050, "homun_a"}, {6052, "homun_b"}, {45, "warp"}};
        for (const auto& [job, name] : names) {
            g_gameState.m_jobNames[static_cast<std::size_t>(job)] = name;
            const std::string path = CNpc::SpritePath(job, name, 0);
            // SpritePath returns a name with a four-character ending, which is cut off because
            // WriteSprite takes the bare name. With 104 actions, numbered from 0, the highest
            // action these sprites are checked for, 48, exists.
            actortest::WriteSprite(m_env, path.substr(0, path.size() - 4), actortest::SimpleAct(104, 8, 1.0f), 8, 8);
        }
    }
    void TearDown() override {
        g_gameState.m_jobNames = m_savedNames;
        // Some tests install their own random source; clearing it keeps fixed draws out of later
        // tests.
        CRenderObject::SetRandomSource(nullptr);
        ActorMsgTest::TearDown();
    }

    // The server's quest mark notice for an NPC, dispatched by the game mode.
    static void FeedQuestMark(CGameMode& mode, std::uint32_t npcId, std::int16_t effect, std::int16_t icon) {
        std::vector<BYTE> bytes =
            testsupport::PacketBuilder(0x446).U32(npcId).I16(30).I16(40).I16(effect).I16(icon).Build();
        // Puts the packet on the connection's receive side, so DispatchPackets handles it as if
        // the server had sent it.
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
        mode.DispatchPackets();
    }
    static CNpc* AddNpc(CGameMode& mode, int id, int job) {
        auto* npc = new CNpc;
        npc->m_id = id;
        // Sets job and sprite but no state; each test chooses the state itself, after filling in
        // the fields that state reads.
        npc->SetNpcJob(job, 0, 0);
        mode.GetWorld()->objects.push_back(npc);
        mode.GetWorld()->actors.push_back(npc);
        return npc;
    }

    std::vector<std::string> m_savedNames;
};

TEST_F(NpcTest, TheJobPicksTheSpriteFolder) {
    struct Case {
        int job;
        const char* folder;
        // The job expected in m_job afterwards: jobs 6020 and 6050 end up as 0, while 100 and 1002
        // keep their number.
        int drawnJob;
    };
    const Case cases[] = {
        {100, "npc\\", 100},
        {6020, "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\", 0}, // the human bodies
        {6050, "homun\\", 0},
        {1002, "\xB8\xF3\xBD\xBA\xC5\xCD\\", 1002}, // the monsters
    };
    for (const Case& c : cases) {
        CNpc npc;
        npc.SetNpcJob(c.job, 1, 0);
        ASSERT_NE(npc.GetActName(), nullptr) << c.job;
        const std::string act = npc.GetActName();
        EXPECT_NE(act.find(c.folder), std::string::npos) << c.job << " " << act;
        EXPECT_EQ(npc.m_job, c.drawnJob) << c.job;
        EXPECT_EQ(npc.m_sex, 1);
    }
}

TEST_F(NpcTest, AWarpPortalRaisesItsAreaAndLaunchesItsEffectOnceWhenSeen) {
    actortest::InGameMode([&](CGameMode& mode) {
        CNpc* portal = AddNpc(mode, 700, 45);
        portal->m_areaX = 4;
        portal->m_areaY = 30;
        portal->m_isShown = 1;
        // Extents below 10 are raised to 10, each axis by itself: 4 becomes 10 and 30 stays.
        portal->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(portal->m_areaX, 10);
        EXPECT_EQ(portal->m_areaY, 30);
        // Entering the state again must not launch a second effect.
        portal->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(CountEffects(*portal, 321), 1);
        EXPECT_TRUE(Sent(MM_SET_ACTOR_CELL).empty()) << "portals stay out of the cell index";

        // The click area doubles once, however often its state changes.
        CNpc* area = AddNpc(mode, 701, 111);
        area->m_areaX = 6;
        area->m_areaY = 8;
        area->SetState(ACTOR_STAND, 0);
        // Doubling on every state change would leave 24 and 32 here instead of 12 and 16.
        area->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(area->m_areaX, 12);
        EXPECT_EQ(area->m_areaY, 16);
    });
}

TEST_F(NpcTest, AnEffectSourceLaunchesItsEffectEveryPeriod) {
    actortest::InGameMode([&](CGameMode& mode) {
        CNpc* source = AddNpc(mode, 710, 104);
        source->m_areaX = 2;      // seconds
        source->m_moveSpeed = 77; // the effect id
        // Exactly 2000 ms is not enough for a period of two seconds; the launch needs more, which
        // the extra millisecond below supplies.
        m_clock.Advance(2000);
        EXPECT_TRUE(source->OnProcess());
        EXPECT_EQ(CountEffects(*source, 77), 0) << "not before the period has passed";
        m_clock.Advance(1);
        source->OnProcess();
        EXPECT_EQ(CountEffects(*source, 77), 1);
        // The wait starts again at each launch, so another 2001 ms bring exactly one more effect.
        m_clock.Advance(2001);
        source->OnProcess();
        EXPECT_EQ(CountEffects(*source, 77), 2);

        // A period of 0 still waits a second.
        CNpc* fast = AddNpc(mode, 711, 104);
        fast->m_areaX = 0;
        fast->m_moveSpeed = 78;
        // Ten steps of 50 ms reach only 500 ms. A period taken literally as 0 would have launched
        // by then.
        for (int i = 0; i < 10; ++i) {
            m_clock.Advance(50);
            fast->OnProcess();
        }
        EXPECT_EQ(CountEffects(*fast, 78), 0);
    });
}

TEST_F(NpcTest, StatesPickTheirActsByKind) {
    actortest::InGameMode([&](CGameMode& mode) {
        for (int draw : {0, 1}) {
            // The draw is fixed so that both outcomes of the random choice are covered: 0 gives
            // action 48 and 1 gives 16.
            CRenderObject::SetRandomSource([draw] { return draw; });
            CNpc* homun = AddNpc(mode, 720 + draw, 6050);
            homun->m_objectType = 8;
            homun->SetState(ACTOR_ATTACK, 0);
            EXPECT_EQ(homun->m_baseAction, draw == 0 ? 48 : 16) << "even draws give 48";
            // Job 6052 attacks with action 16 whatever is drawn, so it is tried with both draws.
            CNpc* late = AddNpc(mode, 730 + draw, 6052);
            late->m_objectType = 8;
            late->SetState(ACTOR_ATTACK, 0);
            EXPECT_EQ(late->m_baseAction, 16);
        }
        CNpc* monster = AddNpc(mode, 740, 1002);
        monster->SetState(ACTOR_DEAD, 0);
        EXPECT_EQ(monster->m_baseAction, 32);
        EXPECT_EQ(monster->m_collectBounds, 0) << "a dead monster is not picked";
        EXPECT_EQ(monster->m_state, ACTOR_DEAD);

        CNpc* busy = AddNpc(mode, 741, 1002);
        // Set before the state, because standing takes its action from this word: 2 gives 48 here.
        busy->m_entryExtra = 2;
        busy->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(busy->m_baseAction, 48) << "the extra state word's act";
        // Action 48 is not below 40, so the hit is ignored and both state and action stay as they
        // were.
        busy->SetState(ACTOR_DAMAGED, 0);
        EXPECT_EQ(busy->m_state, ACTOR_STAND) << "a hit does not cut an act of 40 or more short";
        EXPECT_EQ(busy->m_baseAction, 48);
        // The counterpart: without the extra word the standing action is below 40, so the same hit
        // goes through and selects action 24.
        CNpc* idle = AddNpc(mode, 743, 1002);
        idle->SetState(ACTOR_STAND, 0);
        idle->SetState(ACTOR_DAMAGED, 0);
        EXPECT_EQ(idle->m_state, ACTOR_DAMAGED);
        EXPECT_EQ(idle->m_baseAction, 24);

        CNpc* guide = AddNpc(mode, 742, 100);
        guide->SetState(ACTOR_ATTACK, 0);
        EXPECT_EQ(guide->m_baseAction, 0) << "non-player characters only stand";
    });
}

// The server's quest mark notice (effect 2: action 82 of the emotion sheet) puts the mark
// above the non-player character; a changed effect replaces it and 9999 takes it away.
TEST_F(NpcTest, AQuestMarkNoticePutsTheMarkAboveTheNpc) {
    actortest::InGameMode([&](CGameMode& mode) {
        CNpc* guide = AddNpc(mode, 750, 100);
        FeedQuestMark(mode, 750, 2, 5);
        // Each notice is followed by a process step before the mark is looked at, so the checks
        // hold whether the mark changes on arrival or in the step.
        guide->OnProcess();
        ASSERT_NE(guide->GetQuestMark(), nullptr);
        EXPECT_EQ(guide->GetQuestMark()->m_sheetKind, 38);
        EXPECT_EQ(guide->GetQuestMark()->m_baseAction, 82) << "action 82 of the emotion sheet";
        // Kept to tell an unchanged mark from one rebuilt with the same look; only the pointer
        // shows the difference.
        const CMsgEffect* first = guide->GetQuestMark();
        guide->OnProcess();
        EXPECT_EQ(guide->GetQuestMark(), first) << "an unchanged mark stays";
        FeedQuestMark(mode, 750, 3, 5);
        guide->OnProcess();
        EXPECT_NE(guide->GetQuestMark(), first);
        EXPECT_EQ(guide->m_questMarkKind, 3);
        EXPECT_EQ(guide->m_questMarkValue, 5);
        // 9999 stands for no mark: the sprite goes and the stored kind returns to kNoQuestMark.
        FeedQuestMark(mode, 750, 9999, 0);
        guide->OnProcess();
        EXPECT_EQ(guide->GetQuestMark(), nullptr);
        EXPECT_EQ(guide->m_questMarkKind, CNpc::kNoQuestMark);

        CNpc* monster = AddNpc(mode, 751, 1002);
        FeedQuestMark(mode, 751, 2, 0);
        monster->OnProcess();
        EXPECT_EQ(monster->GetQuestMark(), nullptr) << "marks are for non-player characters";
    });
}

TEST_F(NpcTest, GaugesShowHitPointsOrTheOwnCompanionsValues) {
    actortest::InGameMode([&](CGameMode& mode) {
        CNpc* monster = AddNpc(mode, 760, 1002);
        monster->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 40, 160, 0, 0);
        ASSERT_NE(monster->GetNpcGauge(), nullptr);
        EXPECT_EQ(monster->GetNpcGauge()->m_value1, 40);
        EXPECT_EQ(monster->GetNpcGauge()->m_max1, 160);
        EXPECT_EQ(monster->GetCompanionGauge(), nullptr);

        // Matching this id makes the homunculus the player's own. It then gets the three-bar
        // companion gauge in place of the plain NPC gauge, even though the message carries only
        // zeros.
        g_gameState.m_homunId = 761;
        CNpc* homun = AddNpc(mode, 761, 6050);
        homun->m_objectType = 8;
        homun->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
        ASSERT_NE(homun->GetCompanionGauge(), nullptr);
        EXPECT_EQ(homun->GetCompanionGauge()->m_kind, UIPlayerGage::kThreeBars);
        EXPECT_EQ(homun->GetCompanionGauge()->GetHeight(), 13);
        EXPECT_EQ(homun->GetNpcGauge(), nullptr);
        g_gameState.m_homunId = -1;
    });
}

TEST_F(NpcTest, NewNpcMakesSpriteActorsForSpriteJobs) {
    CGameActor* actor = CGameMode::NewNpc(1002);
    EXPECT_NE(dynamic_cast<CNpc*>(actor), nullptr);
    // NewNpc hands over an actor that no world holds yet, so the test has to delete it.
    delete actor;
}

TEST_F(NpcTest, TheOwnPetSaysTheLineOfItsTrickAndNowAndThenWhenIdle) {
    actortest::InGameMode([&](CGameMode& mode) {
        const std::int32_t savedPet = g_gameState.m_petId;
        g_gameState.m_petId = 750;
        // The expected line depends on the hunger level as well as the situation, so the level is
        // worked out from the same global state.
        const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
        struct Case {
            int extra;
            int situation; // -1: talk id 0
        };
        // Extra words 1 to 4 map to table situations 7, 8, 9 and 5; 6 is expected to send talk id
        // 0 with no table lookup.
        for (const Case& c : {Case{1, 7}, Case{2, 8}, Case{3, 9}, Case{4, 5}, Case{6, -1}}) {
            actortest::ModeMessages().clear();
            CNpc* pet = AddNpc(mode, 750, 1002);
            pet->m_objectType = CGameActor::kObjectTypePet;
            pet->m_entryExtra = c.extra;
            pet->SetState(ACTOR_STAND, 0);
            const auto sent = Sent(MM_PET_EMOTION);
            ASSERT_EQ(sent.size(), 1u) << "extra word " << c.extra;
            EXPECT_EQ(sent[0].a, c.situation < 0 ? 0 : g_gameState.GetShortTableEntry(1002, c.situation, hunger));
        }
        actortest::ModeMessages().clear();
        // Same type and extra word as a pet that talks, but id 751 differs from the stored pet id
        // 750, so nothing may be sent.
        CNpc* stranger = AddNpc(mode, 751, 1002);
        stranger->m_objectType = CGameActor::kObjectTypePet;
        stranger->m_entryExtra = 2;
        stranger->SetState(ACTOR_STAND, 0);
        EXPECT_TRUE(Sent(MM_PET_EMOTION).empty()) << "someone else's pet has no line";

        // Standing: after more than three seconds, one chance in four of two lines.
        for (int roll : {10, 60}) {
            actortest::ModeMessages().clear();
            CRenderObject::SetRandomSource([roll] { return roll; });
            CNpc* idle = AddNpc(mode, 750, 1002);
            idle->m_objectType = CGameActor::kObjectTypePet;
            // Walking first makes the stand a real change of state, after which the talk timer
            // must be running.
            idle->SetState(ACTOR_WALK, 0);
            idle->SetState(ACTOR_STAND, 0);
            ASSERT_NE(idle->m_petTalkTime, 0u);
            m_clock.Advance(3000);
            idle->OnProcess();
            EXPECT_TRUE(Sent(MM_PET_EMOTION).empty()) << "not before three seconds";
            // At 3000 ms nothing happens; at 3001 the single chance is taken. The timer falls to 0
            // whether the roll wins or loses.
            m_clock.Advance(1);
            idle->OnProcess();
            EXPECT_EQ(Sent(MM_PET_EMOTION).size(), roll < 25 ? 2u : 0u) << "roll " << roll;
            EXPECT_EQ(idle->m_petTalkTime, 0u) << "one chance per standing";
        }
        g_gameState.m_petId = savedPet;
    });
}

} // namespace
