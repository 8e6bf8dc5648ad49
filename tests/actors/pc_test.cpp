// Player characters: the weapon look of the hand items, the layer order, states, messages,
// the disguise marker and the job factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/imf_res.h"
#include "modes/game/game_mode.h"
#include "platform/win32/path_map.h"
#include "state/game_state.h"
#include "support/imf_writer.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

TEST(PcWeaponLook, TwoHandItemsGiveTheDualWieldLook) {
    struct Case {
        int right, left, view;
    };
    const Case cases[] = {
        {1101, 1102, 26}, // two daggers
        {1101, 1201, 28}, // dagger and sword
        {0, 1201, 1},     // the left sword alone counts as the right one
        {1301, 1101, 6},  {1301, 1302, 27}, {1201, 1301, 29}, {0, 0, 0}, {2101, 1101, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPc::GetDualWieldViewType(c.right, c.left), c.view) << c.right << "," << c.left;
    }
}

TEST(PcWeaponLook, SomeJobsShowAWeaponClassAsAnother) {
    struct Case {
        int job, kind, view;
    };
    const Case cases[] = {
        {2, 5, 10}, {4003, 5, 10}, {2, 6, 6},  {6, 7, 2},    {4007, 6, 2}, {6, 5, 5},
        {12, 8, 2}, {17, 6, 1},    {12, 6, 6}, {4108, 7, 2}, {1, 5, 5},    {1, 7, 7},
    };
    for (const Case& c : cases) {
        CPc pc;
        pc.SetJob(c.job);
        EXPECT_EQ(pc.AdjustWeaponViewType(c.kind), c.view) << c.job << " class " << c.kind;
    }
}

TEST(PcLayers, LayerIndicesOutsideTheNineLayersNameNoResource) {
    CPc pc;
    for (int layer : {-1, 9, 1000}) {
        EXPECT_EQ(pc.GetLayerSpr(layer), nullptr) << layer;
        EXPECT_EQ(pc.GetLayerAct(layer), nullptr) << layer;
        EXPECT_EQ(pc.SetLayerSpr(layer, "x.spr"), nullptr) << layer;
        EXPECT_EQ(pc.GetLayerSprName(layer), "") << layer;
    }
    EXPECT_EQ(pc.GetLayerSprNames().size(), 9u);
}

TEST(PcLayers, TheBodyPaletteBelowTwoIsKeptOnlyForTheFirstJobsOrWithABodyStyle) {
    struct Case {
        int job, style, palette, stored;
    };
    const Case cases[] = {{4003, 0, 1, 1}, {4008, 0, 1, 0}, {4008, 3, 1, 1}, {4008, 0, 2, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        CPc pc;
        pc.SetJob(c.job);
        pc.m_bodyStyle = c.style;
        pc.SetBodyPalette(c.palette);
        EXPECT_EQ(pc.m_bodyPalette, c.stored) << c.job << " style " << c.style;
    }
}

TEST(PcLayers, ABowKeepsAnAttackSpeedAboveTheCap) {
    CPc bow;
    bow.m_weapon = 11;
    bow.SetAttackSpeed(600);
    EXPECT_FLOAT_EQ(bow.m_speedFactor, 600.0f / 432.0f);
    CPc sword;
    sword.m_weapon = 2;
    sword.SetAttackSpeed(600);
    EXPECT_FLOAT_EQ(sword.m_speedFactor, 1.0f);
    sword.SetAttackSpeed(0);
    EXPECT_FLOAT_EQ(sword.m_speedFactor, 1.0f) << "a speed of 0 is ignored";
    EXPECT_EQ(sword.GetHandItems(), 2);
    sword.m_shield = 2101;
    EXPECT_EQ(static_cast<unsigned long long>(sword.GetHandItems()), 2101ull << 32 | 2u);
}

// The drawing order for a table, as layer numbers.
std::string Order(const CImfRes* table, int direction) {
    std::string text;
    for (int layer : GetLayerDrawOrder(table, direction, direction, 0)) {
        text += std::to_string(layer);
    }
    return text;
}

class PcOrderTest : public ::testing::Test {
protected:
    void TearDown() override { CResMgr::DestroyInstance(); }

    // Body and head at these priorities for eight actions of one motion each.
    const CImfRes* Table(int bodyPriority, int headPriority) {
        testsupport::ImfFile file;
        file.layers.resize(2);
        file.layers[0].assign(8, {{bodyPriority, 0, 0}});
        file.layers[1].assign(8, {{headPriority, 0, 0}});
        const std::string name = "pc" + std::to_string(bodyPriority) + std::to_string(headPriority) + ".imf";
        m_env.WriteData("imf\\" + name, testsupport::WriteImf(file));
        platform::ClearPathCache();
        return CResMgr::GetInstance().GetAs<CImfRes>(name.c_str());
    }

    testsupport::ClientEnv m_env;
};

TEST_F(PcOrderTest, TheTableOrdersHeadAndBodyAndTheRestFollowByDirection) {
    const CImfRes* usual = Table(0, 1);
    const CImfRes* swapped = Table(1, 0);
    ASSERT_NE(usual, nullptr);
    ASSERT_NE(swapped, nullptr);
    // Head, accessory 3, body, accessory 2, accessory 1, weapon, glow, shield.
    EXPECT_EQ(Order(usual, 0), "14032567");
    // Facing away the shield comes first.
    EXPECT_EQ(Order(usual, 3), "71403256");
    EXPECT_EQ(Order(swapped, 0), "01432567");
    EXPECT_EQ(Order(swapped, 5), "70143256");
}

TEST_F(PcOrderTest, ATableNamingNeitherHeadNorBodyStillDrawsTheHeadOnce) {
    const CImfRes* neither = Table(5, 6);
    ASSERT_NE(neither, nullptr);
    for (const CImfRes* table : {neither, static_cast<const CImfRes*>(nullptr)}) {
        for (int direction : {0, 4}) {
            const std::string order = Order(table, direction);
            EXPECT_EQ(std::count(order.begin(), order.end(), '0'), 1) << order;
            EXPECT_EQ(std::count(order.begin(), order.end(), '1'), 1) << order;
            EXPECT_EQ(order, direction == 0 ? "14032567" : "71403256");
        }
    }
}

class PcTest : public ActorMsgTest {
protected:
    static CPc* AddPc(CGameMode& mode, int id, int job) {
        auto* pc = new CPc;
        pc->m_id = id;
        pc->SetNpcJob(job, 0, 0);
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        return pc;
    }
};

TEST_F(PcTest, StatesTakeThePlayersActsAndIgnoreChangesWhileDeadOrLocked) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 800, 1);
        pc->m_angle = 180.0f;
        struct Case {
            int job, sex, state, act;
        };
        const Case cases[] = {
            {1, 0, 6, 16},  {1, 0, 8, 96},  {4218, 0, 8, 40}, {1, 0, 7, 96},
            {15, 0, 7, 32}, {15, 1, 7, 96}, {4218, 0, 7, 80}, {14, 0, 7, 32},
        };
        for (const Case& c : cases) {
            pc->SetJob(c.job);
            pc->m_sex = c.sex;
            pc->m_state = ACTOR_STAND;
            pc->SetState(c.state, 0);
            EXPECT_EQ(pc->m_baseAction, c.act) << c.job << " sex " << c.sex << " state " << c.state;
            EXPECT_EQ(pc->m_state, c.state);
        }
        pc->SetJob(1);
        pc->m_state = ACTOR_STAND;
        pc->SetState(ACTOR_ATTACK, 0);
        pc->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(pc->m_baseAction, 32) << "standing after an attack";
        pc->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(pc->m_baseAction, 0);

        pc->SetState(ACTOR_DEAD, 0);
        const int act = pc->m_baseAction;
        for (int state : {0, 1, 6, -1}) {
            pc->SetState(state, 0);
            EXPECT_EQ(pc->m_state, ACTOR_DEAD) << state;
            EXPECT_EQ(pc->m_baseAction, act) << state;
        }
        CPc* locked = AddPc(mode, 801, 1);
        locked->m_stateLocked = 1;
        locked->SetState(6, 0);
        EXPECT_EQ(locked->m_state, ACTOR_STAND);
    });
}

TEST_F(PcTest, DirectionRankAndTickMessagesAndASingleGauge) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 810, 1);
        pc->m_state = ACTOR_WALK;
        pc->m_curFrame = 3;
        pc->SendMsg(nullptr, AM_SET_DIRECTION, 2, 0, 0, 0);
        EXPECT_EQ(pc->m_curFrame, 3) << "only standing or sitting";
        EXPECT_EQ(pc->m_headDir, 0);
        pc->m_state = 6;
        pc->SendMsg(nullptr, AM_SET_DIRECTION, 2, 0, 0, 0);
        EXPECT_EQ(pc->m_curFrame, 2);
        EXPECT_EQ(pc->m_headDir, 2);

        EXPECT_EQ(pc->SendMsg(nullptr, AM_ATTACHED_TICK, 0, 0, 0, 0), 0);
        pc->SendMsg(nullptr, AM_SET_RANK_VALUE, 7, 9, 0, 0);
        EXPECT_EQ(pc->m_rankValues[0], 7);
        EXPECT_EQ(pc->m_rankValues[1], 9);

        pc->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 40, 100, 0, 0);
        UIPcGage* gauge = pc->GetHpGauge();
        ASSERT_NE(gauge, nullptr);
        pc->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 70, 120, 0, 0);
        EXPECT_EQ(pc->GetHpGauge(), gauge) << "the second message updates the same gauge";
        EXPECT_EQ(gauge->m_value1, 70);
        EXPECT_EQ(gauge->m_max1, 120);
        pc->SendMsg(nullptr, AM_HIDE_HP_GAUGE, 0, 0, 0, 0);
        EXPECT_EQ(pc->GetHpGauge(), nullptr);
    });
}

TEST_F(PcTest, ADisguisedCharacterLosesItsMarkerWhileHiddenAndGetsItBack) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 820, 1);
        pc->OnProcess();
        EXPECT_EQ(pc->GetDisguiseMarker(), nullptr) << "not disguised";
        pc->SetBodyOverride(1002, 0);
        pc->OnProcess();
        ASSERT_NE(pc->GetDisguiseMarker(), nullptr);
        pc->OnProcess();
        EXPECT_EQ(Sprites(mode).size(), 1u) << "one marker, made once";
        for (DWORD hiding : {0x2u, 0x4u, 0x40u}) {
            pc->m_effectState = hiding;
            pc->OnProcess();
            EXPECT_EQ(pc->GetDisguiseMarker(), nullptr) << hiding;
            pc->m_effectState = 0;
            pc->OnProcess();
            EXPECT_NE(pc->GetDisguiseMarker(), nullptr) << hiding;
        }
    });
}

TEST_F(PcTest, TheGameModesFactoryMakesPlayerCharactersForPlayerJobs) {
    struct Case {
        int job;
        const char* kind; // "pc", "npc" or "none"
    };
    const Case cases[] = {{0, "pc"},     {30, "pc"},    {4001, "pc"},   {5999, "pc"}, {45, "npc"}, {999, "npc"},
                          {1002, "npc"}, {6001, "npc"}, {10001, "npc"}, {31, "none"}, {44, "none"}};
    for (const Case& c : cases) {
        CGameActor* actor = CGameMode::NewActorForJob(c.job);
        const std::string kind = dynamic_cast<CPc*>(actor) != nullptr    ? "pc"
                                 : dynamic_cast<CNpc*>(actor) != nullptr ? "npc"
                                 : actor == nullptr                      ? "none"
                                                                         : "other";
        EXPECT_EQ(kind, c.kind) << c.job;
        delete actor;
    }
    CPlayer player;
    EXPECT_NE(dynamic_cast<CPc*>(&player), nullptr) << "the local player is a player character";
    EXPECT_EQ(player.m_isPlayerChar, 1);
}

} // namespace
