/*
 * Checks the windows that hang on an actor: speech balloon, progress gauge, monster gauge, and
 * shop, buying and chat room titles. Each test creates an actor inside a game mode, sends it
 * messages that create, update or remove a window, and reads the result back through the actor's
 * getters. Timed windows depend on the fixture's fake clock, so a test first advances the clock
 * and then steps the world or the actor. The window manager is a global shared by the tests, so
 * the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_gage.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

class ActorWindowsTest : public actortest::ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        // The base fixture is set up first and torn down last, so the window manager is reset
        // while the base environment still stands.
        g_windowMgr.Reset();
    }
    void TearDown() override {
        g_windowMgr.Reset();
        ActorMsgTest::TearDown();
    }
};

TEST_F(ActorWindowsTest, SpeechMakesOneBalloonThatTheActorsStepRemovesAfterFiveSeconds) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 90, 1002);
        // Both a null pointer and an empty string must leave the actor without a balloon. Text
        // travels as a pointer cast to an integer, so null arrives as plain 0.
        actor->SendMsg(nullptr, AM_SAY, 0, 0, 0, 0);
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(""), 0, 0, 0);
        EXPECT_EQ(actor->GetBalloon(), nullptr) << "no text, no balloon";

        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>("hello there"), 0x00FF00, 0, 0);
        UITransBalloonText* balloon = actor->GetBalloon();
        ASSERT_NE(balloon, nullptr);
        ASSERT_FALSE(balloon->GetLines().empty());
        EXPECT_EQ(balloon->GetLines().front(), "hello there");
        EXPECT_EQ(balloon->m_fontColor, 0x00FF00u);
        EXPECT_EQ(actor->m_balloonWidth, balloon->GetWidth());
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>("again"), 0, 0, 0);
        EXPECT_EQ(actor->GetBalloon(), balloon) << "the balloon is kept";

        // Both lines were spoken at the same clock value, so the balloon's age is 4999 ms here and
        // 5001 ms after the next advance, one on each side of the five-second limit.
        m_clock.Advance(4999);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(actor->GetBalloon(), balloon);
        m_clock.Advance(2);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(actor->GetBalloon(), nullptr);
    });
}

TEST_F(ActorWindowsTest, TheProgressGaugeRunsToItsEndAndTheOwnCharacterAnswersOnce) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* actor = EnsurePlayer(mode);
        // The first argument is the duration in milliseconds. It becomes the gauge's maximum, and
        // the elapsed time becomes its value, so 400 ms later the gauge reads 400 of 1000.
        actor->SendMsg(nullptr, AM_SHOW_PROGRESS, 1000, 0, 0, 0);
        UIRechargeGage* gauge = actor->GetProgressGage();
        ASSERT_NE(gauge, nullptr);
        m_clock.Advance(400);
        actor->UpdateAttachedWindows();
        EXPECT_EQ(gauge->m_value, 400);
        EXPECT_EQ(gauge->m_max, 1000);
        // Raised only now, so that its fall to 0 can be put down to the step that completes the
        // gauge at 400 + 600 = 1000 ms.
        g_gameState.m_progressAnswerPending = 1;
        m_clock.Advance(600);
        actor->UpdateAttachedWindows();
        EXPECT_EQ(actor->GetProgressGage(), nullptr);
        EXPECT_EQ(g_gameState.m_progressAnswerPending, 0) << "the own character's answer is sent";
        actor->SendMsg(nullptr, AM_HIDE_PROGRESS, 0, 0, 0, 0); // without a gauge: nothing
    });
}

TEST_F(ActorWindowsTest, TheMonsterGaugeIsRemovedByMinusOneAndRebuiltOnRequest) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 92, 1002);
        monster->SendMsg(nullptr, AM_MONSTER_GAUGE, 30, 100, 0, 0);
        UIMonsterGage* gauge = monster->GetMonsterGage();
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->m_value1, 30);
        EXPECT_EQ(gauge->m_max1, 100);
        monster->SendMsg(nullptr, AM_MONSTER_GAUGE, 40, 100, 0, 0);
        EXPECT_EQ(monster->GetMonsterGage(), gauge) << "updated in place";
        EXPECT_EQ(gauge->m_value1, 40);
        // A third argument of 1 asks for a new gauge even though the values are unchanged. The old
        // pointer is only compared after this, not dereferenced.
        monster->SendMsg(nullptr, AM_MONSTER_GAUGE, 40, 100, 1, 0);
        EXPECT_NE(monster->GetMonsterGage(), gauge) << "rebuilt";
        monster->SendMsg(nullptr, AM_MONSTER_GAUGE, -1, 100, 0, 0);
        EXPECT_EQ(monster->GetMonsterGage(), nullptr) << "-1 removes it even with a valid maximum";
    });
}

TEST_F(ActorWindowsTest, TitlesHangOverTheActorUntilTheirHideMessage) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* seller = AddActor(mode, 93, 5);
        seller->SendMsg(nullptr, AM_SHOW_SHOP_TITLE, reinterpret_cast<std::intptr_t>("cheap potions"), 0, 0, 0);
        UIMerchantShopTitle* shop = seller->GetShopTitle();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetOwnerId(), 93u);
        seller->SendMsg(nullptr, AM_SHOW_SHOP_TITLE, reinterpret_cast<std::intptr_t>("sold out"), 0, 0, 0);
        EXPECT_EQ(seller->GetShopTitle(), shop) << "kept until its hide message";
        seller->SendMsg(nullptr, AM_SHOW_BUYING_TITLE, reinterpret_cast<std::intptr_t>("buying"), 0, 0, 0);
        ASSERT_NE(seller->GetBuyingTitle(), nullptr);
        // A double click visits the kind of shop the sign stands for.
        actortest::ModeMessages().clear();
        // The message log was cleared just before, so only what the two double clicks send is
        // collected. The loop still filters by message, and the final comparison checks the order
        // as well as the kinds.
        shop->OnLBtnDblClk(1, 1);
        seller->GetBuyingTitle()->OnLBtnDblClk(1, 1);
        std::vector<int> visits;
        for (const actortest::ModeMsg& sent : actortest::ModeMessages()) {
            if (sent.message == MM_VISIT_VENDING_SHOP || sent.message == MM_VISIT_BUYING_STORE) {
                visits.push_back(sent.message);
                EXPECT_EQ(sent.a, 93);
            }
        }
        EXPECT_EQ(visits, (std::vector<int>{MM_VISIT_VENDING_SHOP, MM_VISIT_BUYING_STORE}));

        SChatRoomRecord room;
        room.title = "tea";
        room.memberCount = 2;
        room.memberLimit = 5;
        // The record is passed by address, so it has to stay alive during the call.
        seller->SendMsg(nullptr, AM_SHOW_CHAT_ROOM_TITLE, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        ASSERT_NE(seller->GetChatRoomTitle(), nullptr);
        EXPECT_EQ(seller->GetChatRoomTitle()->GetRoom().title, "tea");

        // The screen position is set by hand, and the update then places the windows around it.
        // The shop sign's x ends 70 to the left of the actor: 300 - 70 = 230. Screen y grows
        // downwards, so the smaller y is the higher sign.
        seller->m_screenX = 300;
        seller->m_screenY = 200;
        seller->UpdateAttachedWindows();
        EXPECT_EQ(shop->GetX(), 230);
        EXPECT_LT(shop->GetY(), seller->GetChatRoomTitle()->GetY()) << "the shop sign sits above the room sign";

        seller->SendMsg(nullptr, AM_HIDE_SHOP_TITLE, 0, 0, 0, 0);
        seller->SendMsg(nullptr, AM_HIDE_BUYING_TITLE, 0, 0, 0, 0);
        seller->SendMsg(nullptr, AM_HIDE_CHAT_ROOM_TITLE, 0, 0, 0, 0);
        EXPECT_EQ(seller->GetShopTitle(), nullptr);
        EXPECT_EQ(seller->GetBuyingTitle(), nullptr);
        EXPECT_EQ(seller->GetChatRoomTitle(), nullptr);
    });
}

} // namespace
