/*
 * Drives the global mode manager through whole runs and checks the order in which modes are
 * created, initialised, run, left and deleted. Scripted modes append each life-cycle call to a
 * shared log, while a per-frame hook injects a switch, a quit or a message box at a chosen frame.
 * The later tests install a null factory to get the real modes, and use the millisecond clock
 * callback as their way into the loop. Run returns only after the loop has ended, so hooks go in
 * before it and must themselves bring the run to an end.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "locale/client_info.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/guild_info_store.h"
#include "platform/win32/win_time.h"
#include "shell_fixture.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"

namespace {

// One trace in call order, shared by the scripted modes of a test, so that the end of one mode can
// be compared with the start of the next.
std::vector<std::string> g_log;
// What the n-th frame of any mode does (frames are counted across modes).
void (*g_onFrame)(CMode& mode, int frame) = nullptr;
// Not reset by a mode switch: if login runs frames 0 and 1, the first frame of the game mode is 2.
int g_frames = 0;

class ScriptedMode : public CMode {
public:
    explicit ScriptedMode(int type) : m_type(type) { g_log.push_back("create " + std::to_string(type)); }
    ~ScriptedMode() override { g_log.push_back("delete " + std::to_string(m_type)); }
    void OnInit(const char* world) override { g_log.push_back("init " + std::string(world)); }
    // Leaves on either flag, the mode's own or the process-wide quit. Pending states are applied
    // before the update, so a state asked for in one frame is in force by the start of the next
    // frame of this loop.
    int Run() override {
        while (m_isRunning != 0 && g_sysQuit == 0) {
            ApplyPendingState();
            OnUpdate();
        }
        return 1;
    }
    void OnUpdate() override {
        // The number is taken into a local before the hook runs, because a modal box opened by the
        // hook runs further frames inside this call and moves the counter on. The closing entry
        // still names the right frame.
        int frame = g_frames++;
        g_log.push_back("frame " + std::to_string(frame));
        if (g_onFrame != nullptr) {
            g_onFrame(*this, frame);
        }
        g_log.push_back("end frame " + std::to_string(frame));
        // Trips at the end of frame 50, when the counter has reached 51.
        if (g_frames > 50) {
            g_sysQuit = 1; // a runaway loop stops the test instead of hanging it
        }
    }
    void OnExit() override { g_log.push_back("exit " + std::to_string(m_type)); }
    void OnChangeState(int state) override { g_log.push_back("state " + std::to_string(state)); }

private:
    int m_type;
};

// Types other than 0 and 1 give null, which is how the unknown-mode test gets a creation that
// fails.
CMode* MakeScripted(int type) { return type == 0 || type == 1 ? new ScriptedMode(type) : nullptr; }

class ModeMgr : public shelltest::ShellTest {
protected:
    // The log, counter and hook are globals that outlive a test, so each test starts by clearing
    // them. The factory has to be in place before Run creates the first mode.
    void SetUp() override {
        ShellTest::SetUp();
        g_log.clear();
        g_frames = 0;
        g_onFrame = nullptr;
        g_modeMgr.SetModeFactory(MakeScripted);
    }
};

// Switch only records the request: "end frame 1" comes before "exit 0". The old mode is deleted
// before the new one is created, so the two never exist together, and each getter returns null
// while the other mode is current.
TEST_F(ModeMgr, SwitchDuringALoginFrameFinishesTheFrameThenStartsTheGameMode) {
    g_onFrame = [](CMode&, int frame) {
        if (frame == 1) {
            EXPECT_NE(g_modeMgr.GetLoginMode(), nullptr);
            EXPECT_EQ(g_modeMgr.GetGameMode(), nullptr);
            g_modeMgr.Switch(MODE_GAME, "harbortown.rsw");
        }
        if (frame == 2) {
            EXPECT_NE(g_modeMgr.GetGameMode(), nullptr);
            EXPECT_EQ(g_modeMgr.GetLoginMode(), nullptr);
            EXPECT_STREQ(g_modeMgr.GetWorldName(), "harbortown.rsw");
            g_modeMgr.Quit();
        }
    };
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    const std::vector<std::string> expected = {
        "create 0", "init login.rsw",      "frame 0", "end frame 0", "frame 1", "end frame 1", "exit 0", "delete 0",
        "create 1", "init harbortown.rsw", "frame 2", "end frame 2", "exit 1",  "delete 1"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(g_modeMgr.GetCurMode(), nullptr);
}

// Quit is not called here. The flag alone stops both loops, and the mode still gets its exit call
// and its deletion.
TEST_F(ModeMgr, TheQuitFlagEndsTheModeLoopAndTheManagerLoop) {
    g_onFrame = [](CMode&, int frame) {
        if (frame == 0) {
            g_sysQuit = 1; // the window was closed during this frame
        }
    };
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    const std::vector<std::string> expected = {"create 0",    "init login.rsw", "frame 0",
                                               "end frame 0", "exit 0",         "delete 0"};
    EXPECT_EQ(g_log, expected);
}

// The later Quit wins over the pending switch. "delete 0" as the last log entry proves that no
// "create 1" followed it.
TEST_F(ModeMgr, SwitchThenQuitInOneFrameCreatesNoFurtherMode) {
    g_onFrame = [](CMode&, int) {
        g_modeMgr.Switch(MODE_GAME, "x.rsw");
        g_modeMgr.Quit();
    };
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    EXPECT_EQ(g_log.back(), "delete 0");
    EXPECT_EQ(g_modeMgr.IsRunning(), 0);
}

TEST_F(ModeMgr, AnUnknownModeTypeEndsTheLoop) {
    // The factory returns null for type 7, so the manager stops instead of running without a mode;
    // the single frame counted is the login frame that asked for the switch.
    g_onFrame = [](CMode&, int) { g_modeMgr.Switch(7, "nowhere.rsw"); };
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    EXPECT_EQ(g_log.back(), "delete 0");
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_modeMgr.IsRunning(), 0);
}

// A name field is 40 bytes, so 39 characters and the terminator fit. Both ways in are checked: the
// log holds the name given to Run, and the manager holds the one given to Switch. A null source
// must leave an empty string in the field.
TEST_F(ModeMgr, WorldNamesAreCutTo39Bytes) {
    const std::string longName(60, 'w');
    g_onFrame = [](CMode&, int frame) {
        if (frame == 0) {
            // The name is built again here because the hook is a plain function pointer, so its
            // lambda cannot capture the local one.
            g_modeMgr.Switch(MODE_GAME, std::string(60, 'w').c_str());
        } else {
            g_modeMgr.Quit();
        }
    };
    g_modeMgr.Run(MODE_LOGIN, longName.c_str());
    EXPECT_EQ(std::string(g_modeMgr.GetWorldName()), std::string(39, 'w'));
    // Entry 0 is the creation, so entry 1 is the init call with the name as the mode received it.
    EXPECT_EQ(g_log[1], "init " + std::string(39, 'w'));
    char field[40];
    CopyWorldName(field, nullptr);
    EXPECT_STREQ(field, "");
}

// Frame 1 runs nested inside frame 0, while the box is open. It finds the sub-state still 0 and
// answers the box, which lets frame 0 finish. The loop then applies the request before frame 2,
// which sees 5 in force and the pending value back at -1.
TEST_F(ModeMgr, PendingSubStatesWaitForAModalBox) {
    g_onFrame = [](CMode& mode, int frame) {
        if (frame == 0) {
            mode.m_pendingSubState = 5; // the mode asks for sub-state 5, as its windows do
            // The box runs frames of the mode until it is answered.
            EXPECT_EQ(g_windowMgr.ShowMessageBox("wait", 0, 0, 0, 0, "message", 280, 120, 0), CMD_OK);
        }
        if (frame == 1) {
            mode.ApplyPendingState(); // what the loop would do: the open box holds it back
            EXPECT_EQ(mode.m_subState, 0);
            g_windowMgr.SetModalResult(CMD_OK);
        }
        if (frame == 2) {
            EXPECT_EQ(mode.m_subState, 5);
            EXPECT_EQ(mode.m_pendingSubState, -1);
            g_modeMgr.Quit();
        }
    };
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "state 5"), g_log.end());
}

// Works on a bare base mode without a run. The prefix travels as a pointer packed into the integer
// argument, and an unknown message such as 999 returns 0 and leaves the manager running.
TEST_F(ModeMgr, BaseMessagesQuitAndAskForScreenshots) {
    CMode mode;
    EXPECT_EQ(mode.SendMsg(MM_SCREENSHOT, reinterpret_cast<std::intptr_t>("boss_"), 0, 0, 0), 0);
    EXPECT_EQ(mode.m_isScreenShot, 1);
    EXPECT_EQ(mode.m_screenShotPrefix, "boss_");
    mode.SendMsg(MM_SCREENSHOT, reinterpret_cast<std::intptr_t>(""), 0, 0, 0);
    EXPECT_EQ(mode.m_screenShotPrefix, "");
    EXPECT_EQ(mode.SendMsg(999, 1, 2, 3, 4), 0);
    EXPECT_EQ(g_modeMgr.IsRunning(), 1);
    mode.SendMsg(MM_QUIT, 0, 0, 0, 0);
    EXPECT_EQ(g_modeMgr.IsRunning(), 0);
    EXPECT_TRUE(shelltest::OpenedAddresses().empty());
}

TEST_F(ModeMgr, QuitUnderServiceElevenOpensTheHomePage) {
    g_clientInfo.ServiceType = 11;
    g_modeMgr.Quit();
    // Must be an ASSERT: the next line indexes the list, which would be out of range if no page
    // had been opened.
    ASSERT_EQ(shelltest::OpenedAddresses().size(), 1u);
    EXPECT_EQ(shelltest::OpenedAddresses()[0], kService11HomePage);
}

// With the switch asked for at three or more presented frames, the game mode starts counting from
// at least 3 and closes three frames later. That is why the total checked at the end is at least
// 6.
TEST_F(ModeMgr, TheRealModesRunFramesUntilQuit) {
    g_modeMgr.SetModeFactory(nullptr);
    static int gameStart = -1;
    static int gameFrames = 0;
    static bool switched = false;
    // The values are static because the clock callback cannot capture, and a static initialiser
    // runs only once, so they are set again for a repeated run in the same process.
    gameStart = -1;
    gameFrames = 0;
    switched = false;
    // Every frame reads the clock; the renderer counts the frames presented so far.
    // Switch after three login frames, close after three game frames. Each read moves the
    // clock on by one millisecond (the fade-out waits 255 ms of it).
    platform::SetMillisecondClock([] {
        const int presented = g_renderer != nullptr ? g_renderer->GetFrameCount() : 0;
        if (!switched && g_modeMgr.GetLoginMode() != nullptr && presented >= 3) {
            // Set before the call so that later clock reads, which come many times a frame, do not
            // ask for the switch again.
            switched = true;
            g_modeMgr.Switch(MODE_GAME, "harbortown.rsw");
        }
        if (g_modeMgr.GetGameMode() != nullptr) {
            if (gameStart < 0) {
                gameStart = presented;
            }
            gameFrames = presented - gameStart;
            if (gameFrames >= 3) {
                g_sysQuit = 1;
            }
        }
        return s_now++;
    });
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    EXPECT_GE(g_renderer->GetFrameCount(), 6);
    EXPECT_GE(gameFrames, 3);
    EXPECT_STREQ(g_modeMgr.GetWorldName(), "harbortown.rsw");
    EXPECT_EQ(g_modeMgr.GetCurMode(), nullptr);
}

TEST_F(ModeMgr, TheLoginModeUsesTheCommandLineLoginOnceAndDropsThePassword) {
    g_modeMgr.SetModeFactory(nullptr);
    ResetCommandLineValues();
    g_cmdLineLoginPending = 1;
    ASSERT_TRUE(ParseLoginFields("1tes1 id:walker pw:hunter2"));
    static bool seen = false;
    static std::string passwordInFrame;
    static int pendingInFrame = -1;
    seen = false;
    // Every frame reads the clock.
    platform::SetMillisecondClock([] {
        if (!seen && g_modeMgr.GetLoginMode() != nullptr && g_renderer->GetFrameCount() > 0) {
            seen = true;
            // Copies the whole buffer by size, not up to the first terminator, so characters left
            // behind a cleared first byte would show up in the comparison.
            passwordInFrame.assign(g_cmdLinePassword, sizeof(g_cmdLinePassword));
            pendingInFrame = g_cmdLineLoginPending;
            g_sysQuit = 1;
        }
        return s_now++;
    });
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    ASSERT_TRUE(seen);
    EXPECT_EQ(passwordInFrame, std::string(kCmdLineFieldSize, '\0')) << "gone by the first login frame";
    EXPECT_EQ(pendingInFrame, 0);
    EXPECT_STREQ(g_cmdLineAccount, "walker");
    ResetCommandLineValues();
}

// Fills the store with an id, a name and an ally before the run, then expects the login mode to
// have emptied it. The id is sampled during a login frame; the name and the ally are looked at
// after the run.
TEST_F(ModeMgr, TheLoginModeStartsWithoutAGuild) {
    g_modeMgr.SetModeFactory(nullptr);
    g_guildInfoStore.m_guildId = 42;
    g_guildInfoStore.SetGuildName("Wolves");
    g_guildInfoStore.m_relations.push_back({7, 0, "Allies"});
    static bool seen = false;
    static int guildIdInFrame = -1;
    seen = false;
    platform::SetMillisecondClock([] {
        if (!seen && g_modeMgr.GetLoginMode() != nullptr && g_renderer->GetFrameCount() > 0) {
            seen = true;
            guildIdInFrame = g_guildInfoStore.m_guildId;
            g_sysQuit = 1;
        }
        return s_now++;
    });
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    ASSERT_TRUE(seen);
    EXPECT_EQ(guildIdInFrame, 0);
    EXPECT_EQ(g_guildInfoStore.m_guildName, "");
    EXPECT_FALSE(g_guildInfoStore.IsAllyGuild(7));
    // The store is global, so it is put back to a fresh one for the tests that follow.
    g_guildInfoStore = CGuildInfoStore();
}

TEST_F(ModeMgr, TheLoginModeStartsWithEmptyCashShopTabs) {
    g_modeMgr.SetModeFactory(nullptr);
    for (int tab : {0, 8}) {
        g_gameState.m_cashShopTabLists[tab].push_back(SItemRecord());
    }
    static int itemsInFrame = -1;
    // The -1 marks "not sampled yet" and also fails the final check if no frame came. A count is
    // never negative, so the first sample closes the guard.
    itemsInFrame = -1;
    platform::SetMillisecondClock([] {
        if (itemsInFrame < 0 && g_modeMgr.GetLoginMode() != nullptr && g_renderer->GetFrameCount() > 0) {
            // One sum covers both tabs: it can be 0 only if each of them is empty.
            itemsInFrame = g_gameState.GetCashShopTabCount(0) + g_gameState.GetCashShopTabCount(8);
            g_sysQuit = 1;
        }
        return s_now++;
    });
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    EXPECT_EQ(itemsInFrame, 0);
    g_gameState.Reset();
}

} // namespace
