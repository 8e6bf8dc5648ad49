// The memorial dungeon window: its place from the remembered position, the lines of each
// state, the last state's OK button and Enter, and its commands: the dungeon request per
// state, hiding, and the instance request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/game/game_mode_social_ids.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_memorial_dun_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using Memorial = UIMemorialDunWnd;

// Shared setup for the window tests: it loads short message texts, names the dungeon and starts
// with default flags. The window takes its content from these globals, so a test sets them and
// then opens or updates the window.
class MemorialDunTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        // Messages 1337, 1338 and 1339 take the dungeon's name and 1342 takes the queue place, so
        // the expected lines below depend on these exact texts. Message 1343 is long on purpose:
        // it has to wrap into three lines.
        LoadMessages({{1260, "%H:%M"},
                      {1336, "Memorial"},
                      {1337, "%s waits"},
                      {1338, "%s is open"},
                      {1339, "%s closes"},
                      {1340, "The dungeon is gone."},
                      {1341, "Press OK."},
                      {1342, "Place %d"},
                      {1343, "Enter before %s or the dungeon goes to the next party in the line of parties waiting at "
                             "the gate of the hall"},
                      {1344, "Closes at"},
                      {3270, "Enter"}});
        g_gameState.m_memorialDunName = "Sunken Hall";
        // The flags are global, so they are reset before the test and again in TearDown. Otherwise
        // a button or instance flag set by one test would reach the next.
        g_memorialDunFlags = SMemorialDunFlags();
    }
    void TearDown() override {
        g_memorialDunFlags = SMemorialDunFlags();
        LoginSideTest::TearDown();
    }
    // The cast gives null when no window of this type was made, which is why the tests check the
    // result before using it.
    static Memorial* Open() { return dynamic_cast<Memorial*>(g_windowMgr.MakeWindow(WID_MEMORIALDUNWND)); }
};

TEST_F(MemorialDunTest, TheRememberedPlaceIsKeptOnTheScreen) {
    g_gameState.m_memorialDunWndX = 100;
    g_gameState.m_memorialDunWndY = 200;
    Memorial* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetX(), 100);
    EXPECT_EQ(window->GetY(), 200);
    // An x above 440 goes back to 0, while a y above 330 goes to 310 and not to the limit itself.
    // The last two cases stand on either side of both limits: 441,331 is moved and 440,330 stays.
    // Each axis is corrected on its own, so 600,20 keeps its y.
    const struct {
        int x, y, placedX, placedY;
    } cases[] = {{600, 20, 0, 20}, {30, 400, 30, 310}, {441, 331, 0, 310}, {440, 330, 440, 330}};
    for (const auto& c : cases) {
        window->Move(c.x, c.y);
        EXPECT_EQ(window->GetX(), c.placedX) << c.x << "," << c.y;
        EXPECT_EQ(window->GetY(), c.placedY) << c.x << "," << c.y;
        EXPECT_EQ(g_gameState.m_memorialDunWndX, c.placedX) << "remembered";
        EXPECT_EQ(g_gameState.m_memorialDunWndY, c.placedY) << "remembered";
    }
}

TEST_F(MemorialDunTest, EachStateComposesItsLines) {
    g_gameState.m_memorialQueuePos = 4;
    g_gameState.m_memorialState = Memorial::kWaiting;
    Memorial* window = Open();
    ASSERT_NE(window, nullptr);
    // ComposeLines reads the state and times from g_gameState when called, so one window can serve
    // all four states here without being reopened or sent a message.
    auto lines = window->ComposeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "^4169E1[Sunken Hall]^000000 waits");
    EXPECT_EQ(lines[0].y, 30);
    EXPECT_EQ(lines[1].text, "Place 4");
    // One line of height 17 centred in a window 150 high: 133 / 2 gives 66 in integer division.
    EXPECT_EQ(lines[1].y, (150 - 17) / 2);

    // The first time wraps into three lines, centred in the body from y 53.
    g_gameState.m_memorialState = Memorial::kFirstTime;
    g_gameState.m_memorialTime1 = 3600;
    lines = window->ComposeLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].y, 53);
    EXPECT_EQ(lines[2].y, 70);
    EXPECT_EQ(lines[3].y, 87);
    EXPECT_EQ(lines[1].x, 10);

    g_gameState.m_memorialState = Memorial::kSecondTime;
    g_gameState.m_memorialTime2 = 7200;
    lines = window->ComposeLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Closes at");
    // The expected text goes through the window's own formatter, so the test fixes the colour
    // codes and the place of the line but no particular clock text. The closing code is ^ffffff
    // here, unlike the ^000000 after the name in the headline.
    EXPECT_EQ(lines[2].text, "^ff0000" + Memorial::FormatDungeonTime(7200) + "^ffffff");
    EXPECT_EQ(lines[2].y, 75);

    g_gameState.m_memorialState = Memorial::kLast;
    lines = window->ComposeLines();
    // The last state has no headline with the dungeon's name: both lines are fixed messages, 1340
    // and then 1341.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "The dungeon is gone.");
    EXPECT_EQ(lines[0].y, 55);
    EXPECT_EQ(lines[1].x, 10);
    EXPECT_EQ(lines[1].y, 70);
}

TEST_F(MemorialDunTest, ATimeTheConversionRefusesGivesNoTimeLine) {
    LoadMessages({{1260, ""}, {1337, "%s"}, {1338, "%s"}, {1339, "%s"}, {1343, "before %s"}, {1344, "Closes at"}});
    g_gameState.m_memorialState = Memorial::kFirstTime;
    g_gameState.m_memorialTime1 = 3600;
    Memorial* window = Open();
    ASSERT_NE(window, nullptr);
    // In this state the time is part of message 1343, so without a time the whole message is left
    // out.
    EXPECT_EQ(window->ComposeLines().size(), 1u) << "the headline only";
    g_gameState.m_memorialState = Memorial::kSecondTime;
    g_gameState.m_memorialTime2 = 3600;
    const auto lines = window->ComposeLines();
    // Here the time has a line of its own, so only that line goes and the label before it stays.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "Closes at");
}

TEST_F(MemorialDunTest, TheLastStateOffersOkAndEnterClosesTheWindow) {
    g_gameState.m_memorialState = Memorial::kFirstTime;
    g_memorialDunFlags.textButton = 1;
    Memorial* window = Open();
    ASSERT_NE(window, nullptr);
    // A button that is not offered is parked at x -100, outside the window, so its position tells
    // whether the user can reach it.
    EXPECT_EQ(window->GetOkButton()->GetX(), -100);
    EXPECT_EQ(window->GetTextButton()->GetX(), 41);
    EXPECT_EQ(window->GetTextButton()->GetY(), 115);
    EXPECT_EQ(window->GetDefaultCommand(), Memorial::kNoDefaultCommand);

    g_gameState.m_memorialState = Memorial::kLast;
    // After the state changes, the update swaps the two buttons: OK comes in, centred in the width
    // of 200, and the text button is parked although its flag is still 1.
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(window->GetOkButton()->GetX(), (200 - window->GetOkButton()->GetWidth()) / 2);
    EXPECT_EQ(window->GetOkButton()->GetY(), 120);
    EXPECT_EQ(window->GetTextButton()->GetX(), -100);
    EXPECT_EQ(window->GetDefaultCommand(), CMD_OK);
    // Enter arrives as UIM_DEFAULT and runs the default command, now CMD_OK. That closes the
    // window, so the pointer is not used again and the manager is asked instead.
    window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MEMORIALDUNWND), nullptr);
    EXPECT_EQ(g_gameState.m_isMemorialDunWndOpen, 0);
}

TEST_F(MemorialDunTest, CloseHidesAndClearsTheNoticeOnlyInStateTwo) {
    for (const int state : {1, 2}) {
        g_gameState.m_memorialState = state;
        Memorial* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(g_gameState.m_isMemorialDunWndOpen, 1);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        EXPECT_EQ(window->GetShow(), 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MEMORIALDUNWND), window) << "hidden, not deleted";
        // Closing in state 1 leaves the open flag at 1 although the window is hidden; only state 2
        // clears it.
        EXPECT_EQ(g_gameState.m_isMemorialDunWndOpen, state == 2 ? 0 : 1);
        // The hidden window still exists, so it is deleted here to let the next state start with a
        // newly made one.
        g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND);
    }
}

TEST_F(MemorialDunTest, TheTextButtonAsksForTheInstanceOnlyInsideIt) {
    for (const int inside : {0, 1}) {
        g_memorialDunFlags.inInstance = static_cast<std::uint8_t>(inside);
        const auto requests = RunInMode(
            [&] {
                // The window is made, used and deleted within the one mode run, so it does not
                // outlive the mode that records its requests.
                Memorial* window = Open();
                window->SendMsg(nullptr, UIM_COMMAND, Memorial::kTextButtonCommand, 0, 0, 0);
                g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND);
            },
            MODE_GAME);
        // The whole list is compared, so a second or an unrelated request would fail the test as
        // well.
        EXPECT_EQ(MessagesOf(requests),
                  inside != 0 ? std::vector<int>{gamemsg::MM_MEMORIAL_COMMAND} : std::vector<int>{});
    }
}

// Adds a real connection to a scripted server, so that a test can compare the bytes the window's
// commands put on the wire.
class MemorialDunWireTest : public MemorialDunTest {
protected:
    void SetUp() override {
        MemorialDunTest::SetUp();
        // Drops any packet id key left by an earlier test, since the expected packets below are
        // literal bytes.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        // Teardown runs against the order of setup: the connection goes before the server it talks
        // to, and the network is shut down after both.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        MemorialDunTest::TearDown();
    }
    std::string Sent() {
        // Sent bytes may still wait in the connection's buffer, so they are flushed before the
        // server is asked for them.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(MemorialDunWireTest, CancelSendsTheCommandOfTheWaitingAndFirstStatesOnly) {
    // Each packet is six bytes: the id 0x02CF with its low byte first, then the command as four
    // bytes, 0 for waiting and 1 for the first time. The length 6 must be given, because a string
    // built from the literal alone would end at the first zero byte.
    const struct {
        int state;
        std::string sent;
    } cases[] = {{0, std::string("\xCF\x02\x00\x00\x00\x00", 6)},
                 {1, std::string("\xCF\x02\x01\x00\x00\x00", 6)},
                 {2, ""},
                 {3, ""}};
    Memorial* window = Open();
    ASSERT_NE(window, nullptr);
    // Takes away whatever was sent before the loop, so the first case sees only its own packet.
    Sent();
    for (const auto& c : cases) {
        g_gameState.m_memorialState = c.state;
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        EXPECT_EQ(Sent(), c.sent) << c.state;
    }
}

} // namespace
