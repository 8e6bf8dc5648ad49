// The main button bar made by the script-placed factory: its layouts, each command
// toggling its window, the replay playback permissions, the record button outside its
// state, the battlefield button's status request, the inbox refused while refining, the
// navigation window closed by its own command, and the buttons drawn by the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/golden_image.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

using Bar = UIButtonsOfBasicWnd;

// The button places expected in the layout tests are multiples of this side. Changing it means
// working out those coordinates and heights again.
constexpr int kButtonSide = 20;

// Every button's three bitmaps, each kButtonSide square.
const char* const kBitmapBases[] = {
    "basic_interface\\info1",
    "basic_interface\\info2",
    "basic_interface\\info3",
    "basic_interface\\skill1",
    "basic_interface\\skill2",
    "basic_interface\\skill3",
    "basic_interface\\item1",
    "basic_interface\\item2",
    "basic_interface\\item3",
    "basic_interface\\map1",
    "basic_interface\\map2",
    "basic_interface\\map3",
    "basic_interface\\party1",
    "basic_interface\\party2",
    "basic_interface\\party3",
    "basic_interface\\guild1",
    "basic_interface\\guild2",
    "basic_interface\\guild3",
    "basic_interface\\quest1",
    "basic_interface\\quest2",
    "basic_interface\\quest3",
    "basic_interface\\option1",
    "basic_interface\\option2",
    "basic_interface\\option3",
    "basic_interface\\booking1",
    "basic_interface\\booking2",
    "basic_interface\\booking3",
    "replay_interface\\rec1",
    "replay_interface\\rec2",
    "replay_interface\\rec3",
    "basic_interface\\btn_battle_field1",
    "basic_interface\\btn_battle_field2",
    "basic_interface\\btn_battle_field3",
    "navigation_interface\\btn_Navigation_a",
    "navigation_interface\\btn_Navigation_b",
    "navigation_interface\\btn_Navigation_c",
    "basic_interface\\btn_status_a",
    "basic_interface\\btn_status_b",
    "basic_interface\\btn_status_c",
    "basic_interface\\tsdexsystem\\verdant\\mail_1",
    "basic_interface\\tsdexsystem\\verdant\\mail_2",
    "basic_interface\\tsdexsystem\\verdant\\mail_3",
    "TS_menu_icon\\achievement_1",
    "TS_menu_icon\\achievement_2",
    "TS_menu_icon\\achievement_3",
};

// Fixture that gives the bar small plain bitmaps, so that layouts can be worked out by hand, and
// clears the process-wide replay link and queue manager after each test.
class ButtonBarTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        const std::vector<DWORD> pixels(kButtonSide * kButtonSide, 0xFF3060A0);
        for (const char* base : kBitmapBases) {
            // The files have to exist before MakeBar runs, because the tests count on buttons of
            // 20 by 20.
            WriteBitmap(std::string(kUIFolder) + base + ".bmp", kButtonSide, kButtonSide, pixels);
        }
        LoadMessages({{2992, "Close the refining window first"}});
    }
    void TearDown() override {
        // An empty link ends any playback a test set up. Left in place, it would go on blocking
        // commands in later tests.
        SetReplayUILink(ReplayUILink());
        CEntryQueueMgr::DestroyInstance();
        LoginSideTest::TearDown();
    }

    // The bar as the UI script places it: `width` x 10 at (30, 40) of a 1024 x 768 layout.
    Bar* MakeBar(int width) {
        // The script answers for id 182, the bar, with width, height, x and y, and gives zeros for
        // other windows. The width decides how many buttons fit in a row, while the height of 10
        // is replaced by what the rows need.
        UseScript("function GetWindowInfo(id) if id == 182 then return " + std::to_string(width) +
                  ", 10, 30, 40 end return 0, 0, 0, 0 end");
        return dynamic_cast<Bar*>(g_windowMgr.MakeWindow(WID_BUTTONSOFBASICWND));
    }

    static POINT At(Bar& bar, int command) {
        UIBitmapButton* button = bar.GetButton(command);
        // A missing button gives -1000, which cannot be mistaken for the -100 at which a
        // switched-off button is parked.
        return button != nullptr ? POINT{button->GetX(), button->GetY()} : POINT{-1000, -1000};
    }

    // A replay played back with these option bytes (the rest 0).
    static void PlayBack(std::vector<int> options) {
        ReplayUILink link;
        link.state = [] { return kReplayStatePlaybackFirst; };
        // The options are captured by copy because the link outlives this call. Reading past the
        // end gives 0, so a short list such as {1} means that the later flags are off.
        link.optionByte = [options](int index) {
            return index >= 0 && index < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(index)]
                                                                          : 0;
        };
        SetReplayUILink(link);
    }
};

TEST_F(ButtonBarTest, TheScriptPlacedFactoryMakesTheBarWithFadingButtons) {
    Bar* bar = MakeBar(40);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND), bar);
    // kBitmapBases lists 45 files, three for each button, which makes 15 buttons.
    EXPECT_EQ(bar->GetChildren().size(), 15u);
    // The script's x is meant for a layout 1024 wide and is scaled to 640: 30 * 640 / 1024 is 18
    // in integer arithmetic.
    EXPECT_EQ(bar->GetX(), 30 * 640 / 1024);
    EXPECT_EQ(bar->GetCurrentAlpha(), Bar::kStartAlpha);
    UIBitmapButton* status = bar->GetButton(Bar::kStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetWidth(), kButtonSide);
    EXPECT_EQ(status->GetCurrentAlpha(), Bar::kStartAlpha);
    Advance(10000);
    // The alpha is the top byte of the button's colour, and 255 means the fade has finished.
    EXPECT_EQ(status->GetColor() >> 24, 255u) << "the buttons fade in";
}

// Buttons go left to right, and the row breaks as soon as another button would not fit. The height
// includes the row the next button would take. At width 40, 15 buttons fill seven rows and half of
// the eighth, giving 160, while 14 fill seven rows exactly and still give 160, not 140.
TEST_F(ButtonBarTest, LayoutsWrapIntoRowsAndGrowTheBar) {
    struct Case {
        const char* what;
        int width;
        bool battleField;
        int height;
        // The few commands whose places are checked, as the button's top left corner inside the
        // bar. At (-100, -100) the button is out of the layout and uses no slot.
        std::vector<std::pair<int, POINT>> places;
    };
    const Case cases[] = {
        {"exactly two buttons wide",
         40,
         true,
         160,
         {{Bar::kStatus, {0, 0}},
          {Bar::kInfo, {20, 0}},
          {Bar::kSkill, {0, 20}},
          {Bar::kBattleField, {20, 60}},
          {Bar::kAchievement, {0, 140}}}},
        {"narrower than two buttons",
         30,
         true,
         320,
         {{Bar::kStatus, {0, 0}}, {Bar::kInfo, {0, 20}}, {Bar::kAchievement, {0, 280}}}},
        {"battlefield off: the quest button follows the guild button",
         100,
         false,
         60,
         {{Bar::kGuild, {20, 20}}, {Bar::kQuest, {40, 20}}, {Bar::kBattleField, {-100, -100}}}},
        {"the last row ends at the right edge: one more row",
         40,
         false,
         160,
         {{Bar::kMail, {0, 120}}, {Bar::kAchievement, {20, 120}}}},
    };
    for (const Case& c : cases) {
        // The flag has to be set before the bar is made, since the layout reads it then.
        g_gameState.m_bShowBattleFieldIcon = c.battleField ? 1 : 0;
        Bar* bar = MakeBar(c.width);
        ASSERT_NE(bar, nullptr) << c.what;
        EXPECT_EQ(bar->GetWidth(), c.width) << c.what;
        EXPECT_EQ(bar->GetHeight(), c.height) << c.what;
        for (const auto& [command, place] : c.places) {
            const POINT at = At(*bar, command);
            EXPECT_EQ(at.x, place.x) << c.what << " command " << command;
            EXPECT_EQ(at.y, place.y) << c.what << " command " << command;
        }
        // Deleting the bar lets the next MakeBar build a new one from the new width. A bar still
        // open would be returned as it is.
        g_windowMgr.DeleteWindow(WID_BUTTONSOFBASICWND);
    }
}

TEST_F(ButtonBarTest, AnUpdateLaysTheButtonsOutAgain) {
    g_gameState.m_bShowBattleFieldIcon = 1;
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(At(*bar, Bar::kBattleField).x, 40);
    g_gameState.m_bShowBattleFieldIcon = 0;
    // The flag alone changes nothing on an existing bar; the update message makes it lay itself
    // out again. The battlefield button is parked and the quest button moves into its slot at x
    // 40.
    bar->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(At(*bar, Bar::kBattleField).x, -100);
    EXPECT_EQ(At(*bar, Bar::kQuest).x, 40);
}

// Every row sends the same command twice, so each window is gone again before the next row and the
// rows do not affect one another.
TEST_F(ButtonBarTest, EachCommandTogglesItsWindow) {
    const struct {
        int command;
        int window;
    } rows[] = {
        {Bar::kStatus, WID_STATUSWND},
        {Bar::kOption, WID_ESCOPTIONWND},
        {Bar::kItem, WID_ITEMWND},
        {Bar::kInfo, WID_EQUIPWND},
        {Bar::kSkill, WID_NEWSKILLLISTWND},
        {Bar::kMap, WID_TSMAPWND},
        {Bar::kQuest, WID_NEWQUESTWND},
        {Bar::kBooking, WID_SEEKPARTYLISTWND},
        {Bar::kAchievement, WID_ACHIEVEMENTWND},
        {Bar::kBattleField, WID_ENTRYQUEUEWND},
        {Bar::kMail, WID_TSDEXINBOXWND},
    };
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    for (const auto& row : rows) {
        bar->SendMsg(nullptr, UIM_COMMAND, row.command, 0, 0, 0);
        EXPECT_NE(g_windowMgr.GetWindow(row.window), nullptr) << row.command;
        bar->SendMsg(nullptr, UIM_COMMAND, row.command, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(row.window), nullptr) << "a second press closes " << row.command;
    }
    // The size of the z-list is compared as well as the id, so a window made under some other id
    // would also be noticed.
    const std::size_t before = g_windowMgr.GetZList().size();
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kUnmadeWindow, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetZList().size(), before) << "401 names a window the factory does not make";
    EXPECT_EQ(g_windowMgr.GetWindow(191), nullptr);
}

// As the cases show, option byte 0 is the master flag, and without it even the map stays shut.
// With it, map and quest open freely, bytes 1, 2 and 3 permit equipment, items and skills, and
// status and option stay blocked whatever the bytes say.
TEST_F(ButtonBarTest, PlaybackLetsOnlyPermittedCommandsAct) {
    struct Case {
        const char* what;
        std::vector<int> options;
        int command;
        int window;
        bool opens;
    };
    const Case cases[] = {
        {"master flag off", {0, 1, 1, 1, 1, 1}, Bar::kMap, WID_TSMAPWND, false},
        {"map always", {1}, Bar::kMap, WID_TSMAPWND, true},
        {"quest always", {1}, Bar::kQuest, WID_NEWQUESTWND, true},
        {"equipment without its flag", {1}, Bar::kInfo, WID_EQUIPWND, false},
        {"equipment with its flag", {1, 1}, Bar::kInfo, WID_EQUIPWND, true},
        {"items with their flag", {1, 0, 1}, Bar::kItem, WID_ITEMWND, true},
        {"skills with their flag", {1, 0, 0, 1}, Bar::kSkill, WID_NEWSKILLLISTWND, true},
        {"skills without their flag", {1, 1, 1, 0, 1, 1}, Bar::kSkill, WID_NEWSKILLLISTWND, false},
        {"status never", {1, 1, 1, 1, 1, 1, 1, 1}, Bar::kStatus, WID_STATUSWND, false},
        {"option never", {1, 1, 1, 1, 1, 1, 1, 1}, Bar::kOption, WID_ESCOPTIONWND, false},
    };
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        PlayBack(c.options);
        bar->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(c.window) != nullptr, c.opens) << c.what;
        // The link is cleared and the window removed after each case. A window left open would
        // make the next case's command close it instead of opening it.
        SetReplayUILink(ReplayUILink());
        g_windowMgr.DeleteWindow(c.window);
    }
}

// State 1 lets the command open the record window. State 2 raises a box and opens nothing.
TEST_F(ButtonBarTest, TheRecordButtonActsOnlyWhileTheRecorderIsIdle) {
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    // The refused state comes first, so that no window opened by state 1 is around when its
    // absence is checked.
    for (const int state : {2, 1}) {
        // The recorder lives for one round of the loop, so each state is gone before the next is
        // set up.
        testsupport::ReplayRecorder recorder(state);
        ClearBoxTexts();
        RunInMode([&] { bar->SendMsg(nullptr, UIM_COMMAND, Bar::kReplayRec, 0, 0, 0); }, MODE_GAME);
        if (state == 1) {
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_NE(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND), nullptr);
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"REC End please"});
            EXPECT_EQ(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND), nullptr);
        }
    }
}

TEST_F(ButtonBarTest, TheInboxStaysClosedWhileTheRefiningWindowIsOpen) {
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(g_windowMgr.MakeWindow(WID_REFININGWND), nullptr);
    // Chat lines from the set-up are dropped, so that the single line counted below is the
    // refusal.
    g_windowMgr.m_chatLines.clear();
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kMail, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXINBOXWND), nullptr);
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u);
    EXPECT_EQ(g_windowMgr.m_chatLines.front().text, "Close the refining window first");
    EXPECT_EQ(g_windowMgr.m_chatLines.front().colour, 255u);
}

TEST_F(ButtonBarTest, TheNavigationButtonClosesAnOpenNavigationWindowByItsCommand) {
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kNavigation, 0, 0, 0);
    ASSERT_NE(dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)), nullptr);
    // A label is planted so that the reset can be seen: it has to be empty once the window has
    // closed.
    g_naviMgr.label = "lighthouse";
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kNavigation, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "the window closed itself";
    EXPECT_EQ(g_naviMgr.label, "") << "closing while not guiding resets the guide";
}

TEST_F(ButtonBarTest, TheBarMatchesItsPicture) {
    // Each button in a colour of its own, so that the picture shows the order.
    for (std::size_t i = 0; i < std::size(kBitmapBases); ++i) {
        // Dividing by 3 gives a button's three bitmaps one shade: files 3 to 5 get 0xFF304050. For
        // the last button the sum is 0x1011120. Its carry falls into the alpha byte, which is FF
        // already, and the shade becomes 0xFF011120, still unlike the others.
        const DWORD shade = 0xFF000000 | static_cast<DWORD>((i / 3) * 0x101010 + 0x203040);
        // This overwrites the plain files from SetUp and has to come before MakeBar, which loads
        // them.
        WriteBitmap(std::string(kUIFolder) + kBitmapBases[i] + ".bmp", kButtonSide, kButtonSide,
                    std::vector<DWORD>(kButtonSide * kButtonSide, shade));
    }
    g_gameState.m_bShowBattleFieldIcon = 1;
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    // What the manager puts on the screen: each button's surface at its place.
    testsupport::Picture picture;
    picture.width = bar->GetWidth();
    picture.height = bar->GetHeight();
    // The canvas starts opaque black, so slots without a button show as black in the comparison.
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0xFF000000);
    for (UIWindow* child : bar->GetChildren()) {
        // Invalidating first makes UpdateSurface draw the button, even if its surface was
        // considered up to date.
        child->InvalidateAll();
        child->UpdateSurface(1);
        const testsupport::Picture part = testsupport::WindowPicture(*child);
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                const int px = child->GetX() + x;
                const int py = child->GetY() + y;
                // Pixels outside the bar are skipped. Otherwise a button parked at a negative
                // place would be written outside the vector.
                if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
                    picture.pixels[static_cast<std::size_t>(py * picture.width + px)] = part.At(x, y);
                }
            }
        }
    }
    EXPECT_TRUE(testsupport::MatchesGolden(picture, TESSARAN_FIXTURE_DIR "/ui/buttons_of_basic.png", {3, 40, false}));
}

TEST_F(ButtonBarTest, TheManagerDrawsTheButtonsInPlaceOfTheBar) {
    Bar* bar = MakeBar(40);
    ASSERT_NE(bar, nullptr);
    // The fade has to run to its end before rendering, or the alpha checked below would still be
    // on its way to 255.
    Advance(10000);
    g_windowMgr.RenderWindows();
    for (UIWindow* child : bar->GetChildren()) {
        EXPECT_NE(child->GetSurface(), nullptr);
    }
    EXPECT_EQ(bar->GetButton(Bar::kStatus)->GetCurrentAlpha(), 255u) << "drawn with its faded-in tint";
}

TEST_F(ButtonBarTest, TheBasicWindowMakesTheBarBelowItAndShowsItByItsLayout) {
    // The script asks for the bar at (500, 500). The test expects it at the basic window's lower
    // left corner instead, so the basic window's own placing has to win over the script's.
    UseScript("function GetWindowInfo(id) if id == 182 then return 40, 10, 500, 500 end return 0, 0, 0, 0 end");
    UIWindow* basic = g_windowMgr.MakeWindow(WID_BASICINFOWND);
    ASSERT_NE(basic, nullptr);
    auto* bar = dynamic_cast<Bar*>(g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND));
    ASSERT_NE(bar, nullptr) << "the basic window makes the bar";
    EXPECT_EQ(bar->GetX(), basic->GetX());
    EXPECT_EQ(bar->GetY(), basic->GetY() + basic->GetHeight());
    // The starting layout is not assumed. The bar's visibility is compared with the height, where
    // 134 is the full layout, and the check holds whichever layout comes first.
    EXPECT_EQ(bar->GetShow() != 0, basic->GetHeight() == 134) << "shown under the full layout";
    // The small layout hides it, the full one brings it back below the window.
    basic->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    // Read after the switch, so the next check needs the opposite of it.
    const bool fullNow = basic->GetHeight() == 134;
    EXPECT_EQ(bar->GetShow() != 0, fullNow);
    basic->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(bar->GetShow() != 0, !fullNow);
    EXPECT_EQ(bar->GetY(), basic->GetY() + basic->GetHeight());
    Advance(10000);
    g_windowMgr.RenderWindows();
    EXPECT_NE(bar->GetButton(Bar::kStatus)->GetSurface(), nullptr) << "the manager draws its buttons";
    // A second make of the basic window makes no second bar.
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_BASICINFOWND), basic);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND), bar);
}

// The battlefield button while a queue entry waits: the server gets the status request.
class ButtonBarWireTest : public ButtonBarTest {
protected:
    void SetUp() override {
        ButtonBarTest::SetUp();
        // The key is dropped before connecting, because the test compares the packet id on the
        // wire byte for byte.
        CPacketIdKey::Destroy();
        // A failed ASSERT in SetUp skips the test body, but gtest still runs TearDown, which
        // therefore has to cope with a half-finished set-up.
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        // The connection goes before the server it talks to, and the network is shut down after
        // both.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        ButtonBarTest::TearDown();
    }
    std::string Sent() {
        // Outgoing data is buffered, so it is flushed before the server is asked what has arrived.
        // Reading also takes the data away, and each call reports what was sent since the one
        // before.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(ButtonBarWireTest, TheBattlefieldButtonAsksForTheWaitingQueuesState) {
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    SEntryQueueRecord crater;
    crater.id = 7;
    crater.name = "Crater Arena";
    queues->AddQueue(crater);
    ASSERT_TRUE(queues->SelectQueueById(7));
    Bar* bar = MakeBar(100);
    ASSERT_NE(bar, nullptr);
    // Drains whatever was sent up to now, so the comparison below sees the button's packet alone.
    Sent();

    queues->m_waiting = 1;
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kBattleField, 0, 0, 0);
    // The packet starts with its two id bytes, low byte first, and goes on with the queue's name
    // in a field of 24 bytes.
    std::string expected("\x0A\x09", 2);
    // The name has 12 letters, so 12 zero bytes fill the field and the packet is 26 bytes long.
    // The name is a separate literal because its C is a hex digit and would be read as part of the
    // \x09 escape.
    expected += std::string("Crater Arena") + std::string(24 - 12, '\0');
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND), nullptr);

    // With no entry waiting, the same command sends nothing and opens the queue window.
    queues->m_waiting = 0;
    bar->SendMsg(nullptr, UIM_COMMAND, Bar::kBattleField, 0, 0, 0);
    EXPECT_EQ(Sent(), "");
    EXPECT_NE(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND), nullptr);
}

} // namespace
