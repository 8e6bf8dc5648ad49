// The player's body- and health-state statuses, the vital and experience setters and the
// party mark.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "state/game_state_links.h"
#include "state/game_state_windows.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;

// Every status the step may switch, present before the step runs: a status switched off
// leaves the list, one switched on is there afterwards.
std::set<int> AllStateStatuses() {
    // Status 0 belongs in the set because body states 0 and 5 map to it; the other body and health
    // statuses lie between 875 and 891.
    std::set<int> all{0};
    // The range also takes in 879, which neither of the mode's lists holds, so it must survive
    // each case.
    for (int status = 875; status <= 891; ++status) {
        all.insert(status);
    }
    return all;
}

// A set drops duplicates, so this tells which statuses are listed but not how often.
std::set<int> ListedStatuses() {
    std::set<int> listed;
    for (const SStatusIconEntry& entry : g_statusIconList) {
        listed.insert(entry.statusId);
    }
    return listed;
}

// The set is taken by value, so the caller's stays whole. Erasing a status that is absent does
// nothing.
std::set<int> Without(std::set<int> all, std::initializer_list<int> gone) {
    for (int status : gone) {
        all.erase(status);
    }
    return all;
}

class StateIcons : public NoticeTest {};

// The position in each list is what matters: a body state indexes the first, a health bit number
// the second. Body state 3 gives 877, and health bit 7 gives 890.
TEST_F(StateIcons, TheListsAreFilledOnceWithTheMode) {
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.m_bodyStateIcons, (std::vector<int>{0, 875, 876, 877, 878, 0, 880, 881, 882}));
        EXPECT_EQ(mode.m_healthStateIcons, (std::vector<int>{883, 884, 885, 886, 887, 888, 889, 890, 891}));
    });
}

// Each case begins with every status listed, so what is missing afterwards was switched off. In
// "all off", stored body state 3 takes 877 away, and the clear bits 0 to 3, 7 and 8 take 883 to
// 886, 890 and 891. Bits 4 to 6 stand for 887 to 889, which stay in every case. Stored states -1
// and 9 fall outside the nine body entries and remove nothing.
TEST_F(StateIcons, HealthBitsAndBodyStatesSwitchTheirStatuses) {
    struct Case {
        const char* name;
        int stored;
        int body;
        int health;
        std::set<int> after;
    };
    const std::set<int> all = AllStateStatuses();
    const Case cases[] = {
        {"all off", 3, 0, 0, Without(all, {883, 884, 885, 886, 890, 891, 877})},
        {"bits 0 and 7, body 2", 0, 2, 0x0081, Without(all, {884, 885, 886, 891, 0})},
        {"bits 4 to 6 are left alone", 0, 0, 0x0070, Without(all, {883, 884, 885, 886, 890, 891, 0})},
        {"a body state below the list", -1, 0, 0, Without(all, {883, 884, 885, 886, 890, 891})},
        {"a body state past the list", 2, 9, 0x0100, Without(all, {883, 884, 885, 886, 890, 876})},
        {"a stored state past the list", 9, 1, 0, Without(all, {883, 884, 885, 886, 890, 891})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_statusIconList.clear();
        for (int status : all) {
            g_statusIconList.push_back(SStatusIconEntry{status, {999999, 0, 0, 0}});
        }
        // The body state to switch off is read from the game state, while the argument is the new
        // one, so the old state must be in place before the call.
        g_gameState.m_bodyState = c.stored;
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            mode.UpdateStateIcons(c.body, c.health);
            EXPECT_EQ(ListedStatuses(), c.after);
            EXPECT_TRUE(TakeLines().empty());
            for (const worldpackets::ActorMsg& msg : player->messages) {
                // Status 0 is silent and tells the actor; 875 to 891 are unlisted and do not.
                EXPECT_FALSE(msg.message == AM_STATE_CHANGE && msg.a1 != 0) << msg.a1;
            }
        });
    }
}

// Starts without the full list, so it shows statuses being switched on: body state 5 is status 0
// and bit 1 of 0x0002 is 884.
TEST_F(StateIcons, BodyState5SwitchesStatus0OnAndALaterCallOff) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        mode.UpdateStateIcons(5, 0x0002);
        EXPECT_EQ(ListedStatuses(), (std::set<int>{0, 884}));
        EXPECT_EQ(g_statusIconList.front().values[0], 999999);
        // The second call has to find 5 as the old body state to know that status 0 should go; the
        // cleared bit 1 takes 884.
        g_gameState.m_bodyState = 5;
        mode.UpdateStateIcons(0, 0);
        EXPECT_TRUE(g_statusIconList.empty());
    });
}

TEST_F(StateIcons, APartyMarkIsSetOnlyOnActorsOfTheWorldList) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        CGameActor* other = AddActor(mode, static_cast<int>(kMemberId), 0.0f, 0.0f);
        mode.SetPartyMark(kMemberId, 1);
        EXPECT_EQ(other->m_partyMark, 1);
        mode.SetPartyMark(static_cast<std::uint32_t>(kOwnId), 1);
        EXPECT_EQ(player->m_partyMark, 0) << "the player is not in the actor list";
        // No actor was added under this id, so the call has to cope with finding none.
        mode.SetPartyMark(kStrangerId, 1);
        mode.SetPartyMark(kMemberId, 0);
        EXPECT_EQ(other->m_partyMark, 0);
    });
}

// Records what the vital display and the dynamic windows are asked to do.
class RecordingLinks : public CGameStateLinks {
public:
    void RefreshVitalsBar() override { ++vitalsRefreshes; }
    bool HasBasicInfoWindow() override { return basicInfoOpen; }
    void UpdateBasicInfoWindow() override { ++basicInfoUpdates; }
    int vitalsRefreshes = 0;
    int basicInfoUpdates = 0;
    // Set by the test to choose the answer of HasBasicInfoWindow.
    bool basicInfoOpen = false;
};
class RecordingWindows : public CGameStateWindows {
public:
    void RefreshDynamicWindows() override { ++refreshes; }
    int refreshes = 0;
};

// Follows the hit points through the setters: 80 of 100 redraws, the same values again do not, a
// maximum of 50 under 80 hit points is stored without a redraw, and 40 of 50 redraws once more.
TEST_F(StateIcons, VitalSettersStoreAndRefreshOnlyOnChange) {
    RecordingWindows windows;
    SetGameStateWindows(&windows);
    RunInGameMode([&](CGameMode&) {
        RecordingLinks links;
        SetGameStateLinks(&links);
        g_gameState.SetMaxHp(100);
        g_gameState.SetHp(80);
        EXPECT_EQ(links.vitalsRefreshes, 2);
        g_gameState.SetHp(80);
        g_gameState.SetMaxHp(100);
        EXPECT_EQ(links.vitalsRefreshes, 2) << "the stored values again refresh nothing";

        links.basicInfoOpen = true;
        g_gameState.SetMaxHp(50);
        EXPECT_EQ(g_gameState.GetMaxHp(), 50) << "stored below the hit points";
        EXPECT_EQ(links.vitalsRefreshes, 2) << "but nothing is redrawn while the hit points exceed it";
        EXPECT_EQ(links.basicInfoUpdates, 0);
        g_gameState.SetHp(40);
        EXPECT_EQ(links.basicInfoUpdates, 1);
        // links is local to this lambda, so the global pointer must be cleared before it goes out
        // of scope.
        SetGameStateLinks(nullptr);
    });
    // Clears whatever the hit point setters caused, so the count below belongs to experience
    // alone.
    windows.refreshes = 0;
    // The arguments are the low and high halves of a 64-bit number: 1 * 4294967296 + 5 =
    // 4294967301.
    g_gameState.SetBaseExp(5, 1);
    EXPECT_EQ(g_gameState.m_exp, 4294967301LL);
    g_gameState.SetBaseExp(5, 1);
    EXPECT_EQ(windows.refreshes, 2) << "experience refreshes every time";
    // With all 64 bits set, the signed value reads as -1.
    g_gameState.SetJobExp(0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(g_gameState.m_jobExp, -1);
    // windows is about to go out of scope, so the game state must let go of it first.
    SetGameStateWindows(nullptr);
}

// A window that keeps the commands it is sent.
class CommandWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // Only commands are recorded, as their first two arguments; every message still reaches
        // the base window.
        if (message == UIM_COMMAND) {
            commands.emplace_back(a, b);
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<std::pair<std::intptr_t, std::intptr_t>> commands;
};
// Needs no behaviour of its own, since the test only requires that such a window exists.
class BasicInfoWindow : public UIWindow {};

// Uses the display the mode itself installs instead of a recording one. Each accepted change of
// hit points sends the messenger window command 34 with the player's id, so two setters give two
// equal commands.
TEST_F(StateIcons, TheModesVitalsDisplayTellsTheMessengerWindow) {
    // Registering a factory under the class name makes MakeWindow build the recording window,
    // which the cast below relies on.
    RegisterWindowClass("UIMessengerGroupWnd", [](int) -> UIWindow* { return new CommandWindow(); });
    RegisterWindowClass("UIBasicInfoWnd", [](int) -> UIWindow* { return new BasicInfoWindow(); });
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        auto* messenger = dynamic_cast<CommandWindow*>(g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(messenger, nullptr);
        g_gameState.SetMaxHp(100);
        g_gameState.SetHp(60);
        EXPECT_EQ(messenger->commands,
                  (std::vector<std::pair<std::intptr_t, std::intptr_t>>(2, {34, static_cast<std::intptr_t>(kOwnId)})));
        messenger->commands.clear();
        ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
        // The basic information window's arrival may remake the standing windows.
        messenger = dynamic_cast<CommandWindow*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(messenger, nullptr);
        // Drops any command sent while the window was being made, so the next check sees only
        // SetHp.
        messenger->commands.clear();
        g_gameState.SetHp(120);
        EXPECT_TRUE(messenger->commands.empty()) << "hit points above the maximum leave the display alone";
        // 120 was stored although it was not shown, so raising the maximum to 150 makes the pair
        // valid and sends one command.
        g_gameState.SetMaxHp(150);
        EXPECT_EQ(messenger->commands.size(), 1u);
        // The window manager is global, so both windows are removed before the mode ends.
        g_windowMgr.DeleteWindow(WID_BASICINFOWND);
        g_windowMgr.DeleteWindow(WID_MESSENGERGROUPWND);
    });
}

} // namespace
