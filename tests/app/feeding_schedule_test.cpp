/*
 * Checks when the two feeding tasks ask the game mode to feed a homunculus or a pet, and when they
 * write a chat line instead. A test fills g_state, RunOnce copies it into the global g_gameState,
 * and the task then runs inside a game mode whose received messages come back for checking. The
 * window manager is global too and supplies both the open windows and the recorded chat lines, so
 * the fixture resets it and the game state before and after each test.
 */
#include <gtest/gtest.h>

#include "app/feeding_schedule.h"
#include "app/mode.h"
#include "schedule_test_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using scheduletest::FakeWallClock;

// Shared by the tests and WriteGameState. SetUp puts it back to its defaults, so a test sets just
// the fields it cares about.
FeedingState g_state;

// The companions of g_state in the game state, where the tasks read them.
void WriteGameState() {
    // A missing homunculus is written as id -1. The 7 is an arbitrary id that stands for one being
    // present.
    g_gameState.m_homunId = g_state.hasHomun ? 7 : -1;
    g_gameState.m_homunSelfFeeding = g_state.homunAutoFeed ? 1 : 0;
    g_gameState.m_homunValue2 = g_state.homunHunger;
    g_gameState.m_petId = g_state.petId;
    g_gameState.m_petAutoFeeding = g_state.petAutoFeed ? 1 : 0;
    g_gameState.m_petHunger = g_state.petHunger;
}

class Feeding : public ::testing::Test {
protected:
    void SetUp() override {
        // No message texts are supplied, and the chat test below accordingly expects "M" followed
        // by the message number as the text.
        scheduletest::LoadMessageTable(m_env, {});
        g_windowMgr.Reset();
        g_state = FeedingState{};
        g_gameState.Reset();
    }
    void TearDown() override {
        g_gameState.Reset();
        g_windowMgr.Reset();
    }

    // Runs the task once inside a game mode; the messages the game mode was sent.
    std::vector<scheduletest::ModeMessage> RunOnce(CSchedule& task) {
        // Copying right before the run lets a test change g_state between runs. It also overwrites
        // these six game state fields, so a value written straight into one of them does not
        // survive a call of RunOnce.
        WriteGameState();
        return scheduletest::RunInGameMode([&] { task.Run(m_clock.Now()); });
    }

    testsupport::ClientEnv m_env;
    // Nothing here advances this clock, so a task run in a test gets the same time throughout.
    FakeWallClock m_clock{1700000000};
};

// One row of the feeding rule: the three inputs and whether a request is expected.
struct HungerCase {
    bool present;
    bool autoFeed;
    int hunger;
    bool feeds;
};

TEST_F(Feeding, TheHomunculusIsFedOnlyWhenPresentSwitchedOnAndBelowThirty) {
    // The rows 29 and 30 pin the limit as exclusive. The last two rows use hunger 0, so only the
    // switch or the missing companion can be what stops the feeding.
    const HungerCase cases[] = {
        {true, true, 29, true},  {true, true, 0, true},   {true, true, 30, false},
        {true, false, 0, false}, {false, true, 0, false},
    };
    for (const HungerCase& c : cases) {
        g_state = FeedingState{};
        g_state.hasHomun = c.present;
        g_state.homunAutoFeed = c.autoFeed;
        g_state.homunHunger = c.hunger;
        CHomunSelfFeedingSchedule task(0, 60, SCHEDULE_PERIODIC);
        const auto messages = RunOnce(task);
        // The run time is recorded whether or not a request was sent, since this is checked for
        // the refused rows as well.
        EXPECT_EQ(task.m_lastRun, m_clock.Now());
        if (c.feeds) {
            ASSERT_EQ(messages.size(), 1u) << c.hunger;
            EXPECT_EQ(messages[0].message, MM_HOMUN_COMMAND);
            EXPECT_EQ(messages[0].a, 1);
        } else {
            EXPECT_TRUE(messages.empty()) << c.present << c.autoFeed << c.hunger;
        }
    }
    // A refusal because of hunger, switch or absence is silent, unlike one caused by an open
    // window.
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
}

TEST_F(Feeding, ThePetIsFedOnlyWhenPresentSwitchedOnAndBelowTwentyFive) {
    const HungerCase cases[] = {
        {true, true, 24, true},
        {true, true, 25, false},
        {true, false, 0, false},
        {false, true, 0, false},
    };
    for (const HungerCase& c : cases) {
        g_state = FeedingState{};
        g_state.petId = c.present ? 3 : -1;
        g_state.petAutoFeed = c.autoFeed;
        g_state.petHunger = c.hunger;
        CPetAutoFeedingSchedule task(0, 60, SCHEDULE_PERIODIC);
        const auto messages = RunOnce(task);
        if (c.feeds) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].message, MM_PET_COMMAND);
            EXPECT_EQ(messages[0].a, 1);
        } else {
            EXPECT_TRUE(messages.empty()) << c.present << c.autoFeed << c.hunger;
        }
    }
}

TEST_F(Feeding, AnOpenMailOrTradeWindowGetsARedChatLineInsteadOfTheRequest) {
    g_state.hasHomun = true;
    g_state.homunAutoFeed = true;
    g_state.petId = 3;
    g_state.petAutoFeed = true;
    CHomunSelfFeedingSchedule homun(0, 60, SCHEDULE_PERIODIC);
    CPetAutoFeedingSchedule pet(0, 60, SCHEDULE_PERIODIC);

    // With both windows open the mail window decides the text: M3280 for the homunculus and M2985
    // for the pet. Once it is deleted, the trade window alone gives M3551 and M3550.
    ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND), nullptr); // the mail-compose window
    ASSERT_NE(g_windowMgr.MakeWindow(WID_EXCHANGEWND), nullptr);     // the trade window
    EXPECT_TRUE(RunOnce(homun).empty());
    EXPECT_TRUE(RunOnce(pet).empty());
    ASSERT_TRUE(g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND));
    EXPECT_TRUE(RunOnce(homun).empty());
    EXPECT_TRUE(RunOnce(pet).empty());

    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 4u);
    const char* expected[] = {"M3280", "M2985", "M3551", "M3550"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_windowMgr.m_chatLines[i].text, expected[i]);
        EXPECT_EQ(g_windowMgr.m_chatLines[i].colour, 0x0000FFu);
    }
}

TEST_F(Feeding, AFreshGameStateHasNoCompanionToFeed) {
    // The tasks run through RunInGameMode directly, because RunOnce would replace the ids left by
    // Reset with those from g_state. With both switches on, only the reset ids and hunger values
    // can prevent a request.
    g_gameState.Reset();
    g_gameState.m_petAutoFeeding = 1;
    g_gameState.m_homunSelfFeeding = 1;
    CPetAutoFeedingSchedule pet(0, 60, SCHEDULE_PERIODIC);
    CHomunSelfFeedingSchedule homun(0, 60, SCHEDULE_PERIODIC);
    const auto messages = scheduletest::RunInGameMode([&] {
        pet.Run(m_clock.Now());
        homun.Run(m_clock.Now());
    });
    EXPECT_TRUE(messages.empty());
}

} // namespace
