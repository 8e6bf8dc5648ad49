// The navigation window made by id through the window manager over the real route guide
// on generated tables: its layouts, commands, map view, shared links and saved places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/mouse.h"
#include "device_window.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/d3d/d3d_layer.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "support/golden_image.h"
#include "support/message_box_recorder.h"
#include "support/test_chat_window.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/navi_fixture.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace navitest {
namespace {

// A focusable window that keeps the links it is handed.
class LinkSink : public UIWindow {
public:
    // The sink must accept focus, because OpenChatInput and the link tests hand it the focus
    // through SetFocus.
    bool CanFocus() override { return true; }
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        // The link arrives as the address of a C string in the first argument. The push_back
        // copies the text, so the sender may free its buffer once the message returns; a zero
        // address is ignored.
        if (message == UIM_INSERTNAVILINK && a != 0) {
            links.push_back(reinterpret_cast<const char*>(a));
        }
        return 0;
    }
    std::vector<std::string> links;
};

// The test chat window with a sink as its message line.
class SinkChatWindow : public testsupport::TestChatWindow {
public:
    // The sink becomes a child of the chat's area, and messageEdit is cleared, so the input line
    // reached through GetChatInputLine is the sink alone. The sink member is a plain pointer that
    // this class does not delete.
    SinkChatWindow() : sink(new LinkSink()) {
        area->AddChild(sink);
        messageEdit = nullptr;
    }
    UIWindow* GetChatInputLine() override { return sink; }
    // Does by hand what the tests need from opening the chat: the call is counted, the input is
    // marked active and the focus moves to the sink. A link test can so tell an opened input from
    // one that was already open.
    void OpenChatInput() override {
        ++inputOpened;
        g_windowMgr.SetChatInputActive(true);
        g_windowMgr.SetFocus(sink);
    }
    LinkSink* sink;
};

using Point = std::pair<int, int>;

// A pair compares and prints as one value, so a failed placement check shows both coordinates.
Point At(const UIWindow* w) { return {w->GetX(), w->GetY()}; }

// A 3D device for the test's span, so that the window's textures (the map picture) load.
class ScopedDevice {
public:
    // The backend is chosen before the device window is made and the device initialised on it. The
    // message box recorder lives until the constructor ends, so it covers the whole
    // initialisation.
    ScopedDevice() {
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        m_window = platform::d3d::DeviceWindow::Create(640, 480);
        testsupport::MessageBoxRecorder boxes;
        // The chain stops at the first failure: a null window is never dereferenced and no
        // renderer is asked for unless Init returned 0. Tests must check Ready() before they draw.
        m_ready = m_window != nullptr &&
                  g_3dDevice.Init(m_window->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6) == 0 &&
                  g_3dDevice.CreateRenderer() != nullptr;
    }
    // Taken down from the top: first the renderer, then the textures and cached resources, then
    // the device itself. The globals set after that are shared by the whole process, so they get
    // fixed values again for the tests that follow.
    ~ScopedDevice() {
        g_3dDevice.DeleteRenderer(g_renderer);
        g_renderer = nullptr;
        g_TexMgr.ReleaseAll();
        CResMgr::GetInstance().UnloadAll();
        g_3dDevice.Shutdown();
        g_3dDevice.Reset();
        ResetTextureFormats();
        g_TexelOffset = {0.5f, 0.5f};
        g_TwoStageAdd = 1;
        platform::d3d::ResetLayer();
    }
    // A copy would run the same teardown of the global device a second time.
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;
    bool Ready() const { return m_ready; }

private:
    // Members are destroyed after the destructor's body, so the window whose handle the device was
    // given outlives the device's shutdown.
    std::unique_ptr<platform::d3d::DeviceWindow> m_window;
    bool m_ready = false;
};

// Adds to the base fixture a chat window that records links, the window's button pictures, and
// helpers that drive the window by messages. The helpers work on the global managers, so what one
// test leaves there must be put back in TearDown.
class NaviWindowTest : public NaviTest {
protected:
    void SetUp() override {
        NaviTest::SetUp();
        // Replaces the class made for the chat window id, so that MakeWindow yields a
        // SinkChatWindow and the cast in Chat() succeeds.
        RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new SinkChatWindow(); });
        g_windowMgr.SetChatInputActive(false);
        const std::string folder = std::string(kUIFolder) + "navigation_interface3\\";
        // Seven button names with three looks each give 21 bitmaps of 20 by 14, hence the 280
        // pixels.
        for (const char* base : {"btn_close", "btn_maximize", "btn_roadlistwnd", "btn_share", "btn_getdirections",
                                 "btn_Navidata_Open", "btn_searchbar"}) {
            for (const char* look : {"_normal.bmp", "_over.bmp", "_press.bmp"}) {
                WriteBitmap(folder + base + look, 20, 14, std::vector<DWORD>(280, 0xFF406080));
            }
        }
        WriteBitmap(folder + "bg_search.bmp", 113, 18, std::vector<DWORD>(113 * 18, 0xFFFFFFFF));
    }
    // The manager is a global object, so a page or a minimised state left by one test would shape
    // the window of the next. These fields are reset before the base fixture's own teardown.
    void TearDown() override {
        g_naviMgr.windowFlag = false;
        g_naviMgr.windowPage = 0;
        g_naviMgr.arrowSet = 1;
        g_windowMgr.SetChatInputActive(false);
        NaviTest::TearDown();
    }

    // The navigation window: the open one (the manager makes no second), else a new one.
    static UINavigationV4Wnd* Navi() {
        UIWindow* open = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
        // The cast gives null when the manager has no window of this type to return, so callers
        // assert on the result before they use it.
        return dynamic_cast<UINavigationV4Wnd*>(open != nullptr ? open : g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND));
    }
    static SinkChatWindow* Chat() { return dynamic_cast<SinkChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND)); }
    // Sends a control's command straight to the window without a sender: the id goes in the first
    // argument and the control's value, such as a list row, in the second.
    static void Command(UIWindow* window, int id, std::intptr_t value = 0) {
        window->SendMsg(nullptr, UIM_COMMAND, id, value, 0, 0);
    }
    // Setting the text alone starts no search. The default message with the search edit as its
    // sender is what makes the window read the field.
    static void Search(UINavigationV4Wnd* navi, const std::string& text) {
        navi->GetSearchEdit()->SetText(text.c_str());
        navi->SendMsg(navi->GetSearchEdit(), UIM_DEFAULT, 0, 0, 0, 0);
    }
    // Searches for the text and clicks the first group found, as the player picks a place.
    static void PickFirstFound(UINavigationV4Wnd* navi, const std::string& text) {
        Search(navi, text);
        // The point 5, 3 is in the list's own coordinates and falls on its first row, so the
        // search must have found something for the click to choose a group.
        navi->GetGroupList()->OnLBtnDown(5, 3);
    }
    // The six controls of the search part.
    static std::vector<Point> SearchPart(const UINavigationV4Wnd* navi) {
        // The order is that of kSearchPlaces and kAway, which are compared with this list entry by
        // entry. A control added here needs an entry at the same place in both.
        return {At(navi->GetCountText()),  At(navi->GetGroupList()),   At(navi->GetMemberList()),
                At(navi->GetServiceBox()), At(navi->GetShareButton()), At(navi->GetDirectionsButton())};
    }
    static void Type(CGameMode& mode, const std::string& line) {
        int code = 0;
        std::string parts[3];
        // The parser returns the position of the chat text in the line, or -1 when there is none.
        // For a command such as /naviopen, the code and the parts it fills in carry the request to
        // the mode.
        const int position = g_gameState.ParseChatCommand(line.c_str(), code, parts);
        if (position != -1) {
            g_windowMgr.SetChatText(line.substr(static_cast<std::size_t>(position)));
        }
        // The parts travel as a raw address to a local array, so they are valid just for the
        // length of this call.
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
    }
    // The window with its shown children drawn over it where they stand.
    static testsupport::Picture Composed(UIWindow& window) {
        // Works depth first: each shown child is composed with its own children and then pasted
        // over the parent. Where two children overlap, the later one in the list wins.
        testsupport::Picture picture = testsupport::WindowPicture(window);
        for (UIWindow* child : window.GetChildren()) {
            if (child->GetShow() == 0) {
                continue;
            }
            // The child is redrawn before its pixels are read, so the picture shows its present
            // state and not an earlier surface.
            child->InvalidateAll();
            child->UpdateSurface(1);
            const testsupport::Picture part = Composed(*child);
            for (int y = 0; y < part.height; ++y) {
                for (int x = 0; x < part.width; ++x) {
                    const int px = child->GetX() + x;
                    const int py = child->GetY() + y;
                    const DWORD pixel = part.At(x, y);
                    // Pixels outside the parent are dropped, which also removes controls parked at
                    // -1000. A part 20 wide at x 119 in a window 134 wide keeps its columns 0 to
                    // 14. Magenta, compared without its alpha byte, counts as see-through and
                    // leaves the parent's pixel.
                    if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                        (pixel & 0xFFFFFF) != 0xFF00FF) {
                        picture.pixels[static_cast<std::size_t>(py) * picture.width + px] = pixel;
                    }
                }
            }
        }
        return picture;
    }
    // Built from the current directory at each call, which is where the window's file command
    // finds the files these tests write.
    static std::filesystem::path DataFolder() { return std::filesystem::current_path() / "Navigationdata"; }
    static void WriteDataFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(DataFolder());
        // Binary mode keeps line ends as given, which the cases with \r\n depend on. The stream is
        // a temporary, so the file is closed and complete before the window reads it.
        std::ofstream(DataFolder() / name, std::ios::binary) << text;
    }
};

// Places on the search page, in the order of SearchPart: count text, group list, member list,
// service box, share button, directions button.
const std::vector<Point> kSearchPlaces = {{20, 48}, {1, 70}, {139, 166}, {146, 247}, {145, 263}, {145, 288}};
// Controls are put away by moving them far outside the window, not by hiding them, so a test
// recognises them by this position.
const std::vector<Point> kAway(6, Point{-1000, -1000});

TEST_F(NaviWindowTest, ASearchFromTheFieldListsGroupsAndAChosenGroupItsMembers) {
    LoadTables(FourMaps());
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    EXPECT_EQ(std::make_pair(navi->GetWidth(), navi->GetHeight()), std::make_pair(272, 338));
    Search(navi, "");
    EXPECT_TRUE(navi->GetGroupList()->GetRows().empty()) << "an empty field searches nothing";
    Search(navi, "a");
    EXPECT_EQ(g_naviMgr.label, "a");
    const std::vector<std::string>& groups = navi->GetGroupList()->GetRows();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(std::string(navi->GetCountText()->GetText()), "M3210") << "formatted through the message table";
    // Choosing a group lists its members and selects the first.
    const auto beta = std::find(groups.begin(), groups.end(), "[2]beta");
    ASSERT_NE(beta, groups.end()) << testing::PrintToString(groups);
    const int row = static_cast<int>(beta - groups.begin());
    // The selection is set in the list first, and then the list's command is sent to the window
    // with the same row, because no real click does both here.
    navi->GetGroupList()->SendMsg(nullptr, UIM_SETSELECTION, row, 0, 0, 0);
    Command(navi, UINavigationV4Wnd::kGroupListId, row);
    // The map's row by its title, the monster's by its own name with its count class.
    const std::vector<std::string>& members = navi->GetMemberList()->GetRows();
    EXPECT_EQ(members, (std::vector<std::string>{"Beta Field", "Bat (M2453)"}));
    EXPECT_EQ(g_naviMgr.GetSelected().EntryMap(), g_naviMgr.FindMap("beta"));
    // Directions to it from the map: the route page (the mode's start made the windows again).
    OnMap("alpha", 27, 20, [&](CGameMode&) {
        UINavigationV4Wnd* shown = Navi();
        ASSERT_NE(shown, nullptr);
        Command(shown, UINavigationV4Wnd::kCmdDirections);
        EXPECT_EQ(g_naviMgr.windowPage, 1);
        // From alpha to beta the route has one link to pass, so one name is expected.
        EXPECT_EQ(RouteNames(), std::vector<std::string>{"east gate"});
        EXPECT_EQ(SearchPart(shown), kAway);
    });
}

TEST_F(NaviWindowTest, MonsterCountsNameTheirClass) {
    // Declared before the loop because each monster object is given its address.
    CNavi_ObjectList map(0, "m", "M", 10, 10, 5001);
    struct Case {
        int count;
        std::string text;
    };
    // The cases stand on both sides of the class changes as far as they are known here: none has
    // no class text, 50 and 99 share one, and 100 starts the next.
    const Case cases[] = {{0, "Bat"},          {1, "Bat (M2453)"},  {5, "Bat (M2452)"},  {20, "Bat (M2451)"},
                          {50, "Bat (M2450)"}, {99, "Bat (M2450)"}, {100, "Bat (M2449)"}};
    for (const Case& c : cases) {
        // The count is packed above the low 16 bits of the monster's number. For a count of 5 the
        // value is 1002 + 327680 = 328682, from which the text must recover both halves.
        CNavi_Object bat(300, 1002 + 65536 * c.count, "Bat", "BAT", 5, 0, &map);
        EXPECT_EQ(UINavigationV4Wnd::MakeMonsterText(SNaviSearchResult(3, &bat, -1000, -1000, "")), c.text) << c.count;
    }
}

TEST_F(NaviWindowTest, TheMinimizeBoxShrinksTheWindowAtTheNextWorldClick) {
    LoadTables(FourMaps());
    // The unchecked pass comes first and proves that the poll alone changes nothing. Each pass
    // ends by deleting the window, so the next one starts from a new one.
    for (const int checked : {0, 1}) {
        UINavigationV4Wnd* navi = Navi();
        ASSERT_NE(navi, nullptr);
        navi->GetMinimizeBox()->SetCheck(checked);
        EXPECT_EQ(navi->GetMinimizeBox()->GetId(), UINavigationV4Wnd::kMinimizeBoxId);
        EXPECT_FALSE(g_naviMgr.permitLinks202to204) << "its click is no route option";
        // Called directly in place of a click in the world; the test after this one goes through
        // the mouse and the game mode instead.
        g_windowMgr.PollNavigationWindow();
        if (checked == 0) {
            EXPECT_EQ(navi->GetWidth(), 272);
            g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
            continue;
        }
        EXPECT_EQ(std::make_pair(navi->GetWidth(), navi->GetHeight()), std::make_pair(134, 61));
        EXPECT_TRUE(g_naviMgr.windowFlag);
        EXPECT_EQ(navi->GetTargetAlpha(), 170u);
        // The buttons are placed from the right edge of the strip: 134 - 15 = 119 for close and
        // 134 - 32 = 102 for maximise.
        EXPECT_EQ(At(navi->GetCloseButton()), Point(134 - 15, 2));
        EXPECT_EQ(At(navi->GetMaximizeButton()), Point(134 - 32, 2));
        // Just close and maximise stay in reach on the strip; each other child must be parked
        // outside it.
        for (const UIWindow* child : navi->GetChildren()) {
            if (child != navi->GetCloseButton() && child != navi->GetMaximizeButton()) {
                EXPECT_EQ(At(child), Point(-1000, -1000));
            }
        }
        // A click on the small strip only fades it.
        navi->OnLBtnUp(40, 30);
        EXPECT_EQ(navi->GetTargetAlpha(), 153u);
        // Maximising has to restore both the width and the full opacity, since minimising and the
        // click on the strip had changed them.
        Command(navi, UINavigationV4Wnd::kCmdMaximize);
        EXPECT_EQ(navi->GetWidth(), 272);
        EXPECT_EQ(navi->GetTargetAlpha(), 255u);
        g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
    }
}

// In the game mode a left press in the world, not on a window, minimises the window
// while its box is checked.
TEST_F(NaviWindowTest, APressInTheGameWorldMinimisesTheWindowWhoseBoxIsChecked) {
    LoadTables(FourMaps());
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        UINavigationV4Wnd* navi = Navi();
        ASSERT_NE(navi, nullptr);
        // With the window at the origin, screen positions and window positions are the same
        // numbers, so it is plain which presses hit it.
        navi->Move(0, 0);
        navi->GetMinimizeBox()->SetCheck(1);
        // The mouse is first moved and the mode updated, so that it knows the position before the
        // button goes down. Press and release each get an update of their own, so the mode sees
        // both states and not just the final one.
        const auto press = [&](int x, int y) {
            g_mouse.SetRawPosition(x, y);
            mode.OnUpdate();
            m_clock.Advance(500);
            g_mouse.SetRawPosition(x, y);
            g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
            mode.OnUpdate();
            g_mouse.OnMessage(nullptr, WM_LBUTTONUP, 0, 0);
            mode.OnUpdate();
        };
        // The point 100, 150 lies inside the 272 by 338 window at the origin, so the press belongs
        // to the window even though its box is checked.
        press(100, 150);
        EXPECT_FALSE(g_naviMgr.windowFlag) << "a press on the window itself";
        press(620, 120); // beside the game mode's own windows
        EXPECT_TRUE(g_naviMgr.windowFlag);
        EXPECT_EQ(navi->GetWidth(), 134);
    });
}

TEST_F(NaviWindowTest, ThePagesPlaceTheSearchPartOrPutItAway) {
    LoadTables(FourMaps());
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    struct Case {
        int page;
        std::vector<Point> places;
    };
    // The search part is placed on page 0 alone. The controls checked one by one below keep their
    // places on all three pages, and the maximise button stays away while the window is at full
    // size.
    for (const Case& c : {Case{0, kSearchPlaces}, Case{1, kAway}, Case{2, kAway}}) {
        g_naviMgr.windowPage = c.page;
        // The page is written straight into the manager, so the window must be told to place its
        // controls for it.
        navi->Refresh();
        EXPECT_EQ(SearchPart(navi), c.places) << c.page;
        EXPECT_EQ(At(navi->GetBackButton()), Point(4, 21));
        EXPECT_EQ(At(navi->GetRoadIconButton()), Point(237, 317));
        EXPECT_EQ(At(navi->GetMinimizeBox()), Point(9, 321));
        EXPECT_EQ(At(navi->GetMaximizeButton()), Point(-1000, -1000));
    }
}

// The back button by page, target and guide, each state reached as the player reaches it:
// a search and a pick, directions asked off the map (a target but no route) or on it (a
// guide), the map view of a shared map, and an arrival (the target gone, the page kept).
TEST_F(NaviWindowTest, TheBackButtonMovesBetweenPagesByTargetAndGuide) {
    LoadTables(FourMaps());
    // An ASSERT inside a lambda leaves the lambda and not the test. After a wrong start page the
    // later steps therefore still run, and each message names the state it checked.
    const auto back = [](UINavigationV4Wnd* navi, int from, int to, const char* what) {
        ASSERT_EQ(g_naviMgr.windowPage, from) << what;
        Command(navi, UINavigationV4Wnd::kCmdBack);
        EXPECT_EQ(g_naviMgr.windowPage, to) << what;
        // The search part must follow the page reached: it is in place on page 0 and put away on
        // the others.
        EXPECT_EQ(SearchPart(navi), to == 0 ? kSearchPlaces : kAway) << what;
    };
    // The map beta searched and picked: its group's first member.
    const auto pickBeta = [](UINavigationV4Wnd* navi) {
        PickFirstFound(navi, "beta");
        ASSERT_EQ(g_naviMgr.GetSelected().EntryMap(), g_naviMgr.FindMap("beta"));
    };
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    pickBeta(navi);
    // Without a target there is no route page to go to, so back stays on page 0.
    back(navi, 0, 0, "no target, the search page");
    Command(navi, UINavigationV4Wnd::kCmdShare);
    back(navi, 2, 0, "no target, the map view");
    Command(navi, UINavigationV4Wnd::kCmdDirections); // no map entered: no route
    ASSERT_EQ(g_naviMgr.GetTarget().EntryMap(), g_naviMgr.FindMap("beta"));
    // Directions without an entered map set the target but start no guide. This is the state in
    // which back moves between pages 0 and 1 and leaves the map view for page 0.
    ASSERT_NE(g_naviMgr.guideMode, 2);
    back(navi, 0, 1, "a target, the search page");
    back(navi, 1, 0, "a target, the route page");
    Command(navi, UINavigationV4Wnd::kCmdShare);
    back(navi, 2, 0, "a target, the map view");
    OnMap("alpha", 27, 20, [&](CGameMode&) {
        UINavigationV4Wnd* shown = Navi();
        ASSERT_NE(shown, nullptr);
        pickBeta(shown);
        Command(shown, UINavigationV4Wnd::kCmdDirections);
        ASSERT_EQ(g_naviMgr.guideMode, 2);
        // While guiding, the route page leads back to the search page, but the map view opened
        // from there returns to the route page and not to the search.
        back(shown, 1, 0, "guiding, the route page");
        Command(shown, UINavigationV4Wnd::kCmdShare);
        back(shown, 2, 1, "guiding, the map view");
    });
    // Entering beta ends the guide to it: no target, the route page kept.
    OnMap("beta", 5, 20, [&](CGameMode&) {
        ASSERT_EQ(g_naviMgr.GetTarget().entry, nullptr);
        ASSERT_NE(g_naviMgr.guideMode, 2);
        UINavigationV4Wnd* shown = Navi();
        ASSERT_NE(shown, nullptr);
        back(shown, 1, 1, "no target, the route page");
    });
}

TEST_F(NaviWindowTest, LinkCodesAreTwoBase62DigitsAndANegativeIsAThousand) {
    // Digits run 0-9 and then a to z, so 5 is "05" and 70 = 1 * 62 + 8 is "18".
    EXPECT_EQ(UINavigationV4Wnd::MakeNaviLink("gamma", 5, 70), "<NAVIL>gamma0518</NAVIL>");
    // 1000 = 16 * 62 + 8, and g is the digit 16, so both coordinates give "g8": the -1 is replaced
    // by 1000 and the other is 1000 already.
    EXPECT_EQ(UINavigationV4Wnd::MakeNaviLink("gamma", -1, 1000), "<NAVIL>gammag8g8</NAVIL>");
}

TEST_F(NaviWindowTest, SharingACharacterOrAMonsterLinksItAndAMapOpensTheMapView) {
    LoadTables(FourMaps());
    SinkChatWindow* chat = Chat();
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(navi, nullptr);
    CNavi_ObjectList* gamma = g_naviMgr.FindMap("gamma");
    CNavi_ObjectList* beta = g_naviMgr.FindMap("beta");
    struct Case {
        SNaviSearchResult selected;
        std::vector<std::string> links;
        int page;
    };
    // The smith at 25, 25 gives 0p0p, because p is the digit 25. The monster has no place of its
    // own and gets the code of 1000 twice. A map yields no link but page 2, and an empty selection
    // does nothing.
    const Case cases[] = {
        {SNaviSearchResult(2, gamma->GetNpcs().front()), {"<NAVIL>gamma0p0p</NAVIL>"}, 0},
        {SNaviSearchResult(3, beta->GetMonsters().front()), {"<NAVIL>betag8g8</NAVIL>"}, 0},
        {SNaviSearchResult(1, beta), {}, 2},
        {SNaviSearchResult(), {}, 0},
    };
    for (const Case& c : cases) {
        chat->sink->links.clear();
        g_naviMgr.windowPage = 0;
        g_naviMgr.selected = c.selected;
        // The search field has the focus on purpose: a link sent to whatever is focused would end
        // up in it and start the next search with a link.
        g_windowMgr.SetFocus(navi->GetSearchEdit());
        Command(navi, UINavigationV4Wnd::kCmdShare);
        EXPECT_EQ(chat->sink->links, c.links) << c.selected.kind;
        EXPECT_EQ(g_naviMgr.windowPage, c.page) << c.selected.kind;
    }
    // The clock stands at 100000. The hint was started by sharing the map, and the empty selection
    // that came after must not have changed it.
    EXPECT_EQ(navi->GetHintTime(), 100000u + UINavigationV4Wnd::kHintMs);
    EXPECT_EQ(navi->GetSearchEdit()->GetText(), "") << "nothing went into the search field";
}

TEST_F(NaviWindowTest, ALinkGoesIntoTheChatInputOrIntoAnotherFocusedEdit) {
    LoadTables(FourMaps());
    SinkChatWindow* chat = Chat();
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(navi, nullptr);
    // A second sink inside the navigation window plays an edit field other than the search field.
    // It counts as a valid place for a link, while the search field does not.
    auto* other = new LinkSink();
    navi->AddChild(other);
    struct Case {
        UIWindow* focus;
        bool chatOpen;
        int opened;
        LinkSink* lands;
    };
    // The columns are the focus, whether the chat is open, how often it must be opened, and where
    // the link lands. Focus on the sink is not enough: with the chat closed, it still has to be
    // opened once.
    const Case cases[] = {
        {nullptr, false, 1, chat->sink},
        {navi->GetSearchEdit(), false, 1, chat->sink},
        {navi->GetSearchEdit(), true, 0, chat->sink},
        {chat->sink, false, 1, chat->sink},
        {chat->sink, true, 0, chat->sink},
        {other, false, 0, other},
    };
    for (const Case& c : cases) {
        chat->sink->links.clear();
        other->links.clear();
        chat->inputOpened = 0;
        // Inserting a link may open the chat and move the focus, so both are set again for each
        // case.
        g_windowMgr.SetChatInputActive(c.chatOpen);
        g_windowMgr.SetFocus(c.focus);
        navi->InsertNaviLink("gamma", 5, 70);
        EXPECT_EQ(chat->inputOpened, c.opened);
        EXPECT_EQ(c.lands->links, std::vector<std::string>{"<NAVIL>gamma0518</NAVIL>"});
        // The sum shows that the link went to one place and was not also sent to the other.
        EXPECT_EQ(chat->sink->links.size() + other->links.size(), 1u);
    }
    navi->RemoveChild(other, true);
}

TEST_F(NaviWindowTest, AClickInTheMapViewSharesTheCellUnderIt) {
    struct Case {
        int w, h, x, y;
        bool inside;
        int cx, cy;
    };
    // Inside the square the cell is computed even where it lies beside the map.
    const Case cases[] = {
        {265, 265, 3, 46, true, 0, 265},
        {200, 100, 3, 46, false, 0, 150},
        {100, 200, 3, 46, false, -50, 200},
        {265, 265, 269, 312, false, 266, -1},
    };
    for (const Case& c : cases) {
        int cx = 0;
        int cy = 0;
        EXPECT_EQ(UINavigationV4Wnd::MapViewCell(c.x, c.y, c.w, c.h, cx, cy), c.inside) << c.w << "x" << c.h;
        EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(c.cx, c.cy)) << c.w << "x" << c.h;
    }
    int cx = 0;
    int cy = 0;
    // The square covers x 3 to 269: the last case above still gets a cell at 269, while 270 is
    // already refused. Just the return value is checked here.
    EXPECT_FALSE(UINavigationV4Wnd::MapViewCell(270, 100, 265, 265, cx, cy)) << "outside the square";
    // Through the window: page 2 on a selected map shares its cell into the chat input.
    testsupport::NaviTables tables = FourMaps();
    // A map of 265 by 265 has one cell for each pixel of the view. The click at 3, 46 therefore
    // gives the cell 0, 265, which is written 00 and 4h, as 4 * 62 + 17 = 265.
    tables.maps = "{'square', 'Square Field', 5001, 265, 265}";
    tables.npcs = tables.mobs = tables.links = tables.dist = tables.npcdist = "";
    LoadTables(tables);
    SinkChatWindow* chat = Chat();
    UINavigationV4Wnd* navi = Navi();
    g_naviMgr.selected = SNaviSearchResult(1, g_naviMgr.FindMap("square"));
    // The same click on page 0 must share nothing, so a single link in the sink proves that it
    // came from page 2.
    for (const int page : {0, 2}) {
        g_naviMgr.windowPage = page;
        navi->OnLBtnUp(3, 46);
    }
    EXPECT_EQ(chat->sink->links, std::vector<std::string>{"<NAVIL>square004h</NAVIL>"});
}

// Closing the window while a route is followed asks first: no keeps everything, yes stops
// the route and keeps the window. Closing it when no route is followed resets the guide and
// closes it.
TEST_F(NaviWindowTest, ClosingWhileGuidingAsksAndOtherwiseResetsAndCloses) {
    LoadTables(FourMaps());
    for (const int answer : {CMD_NO, CMD_YES}) {
        OnMap("alpha", 27, 20, [&](CGameMode&) {
            UINavigationV4Wnd* navi = Navi();
            ASSERT_NE(navi, nullptr);
            PickFirstFound(navi, "smith");
            Command(navi, UINavigationV4Wnd::kCmdDirections);
            ASSERT_EQ(g_naviMgr.guideMode, 2);
            ASSERT_EQ(g_naviMgr.windowPage, 1);
            int asked = 0;
            // Command does not return until the question is answered, so the answer has to come
            // from inside the frames that run meanwhile. The hook is set before the command and
            // presses the answer as soon as a modal window is up.
            gamemodetest::FrameHook() = [&](CGameMode&) {
                if (UIWindow* box = g_windowMgr.GetModalWindow()) {
                    ++asked;
                    box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
                }
            };
            Command(navi, CMD_CLOSE);
            // The hook refers to the local counter, so it is removed before that goes out of
            // scope.
            gamemodetest::FrameHook() = nullptr;
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), navi) << "the window stays";
            // Mode 2 is a followed route, and yes brings it down to 1. The page, target and route
            // checked next must agree with it: all reset on yes, all kept on no.
            EXPECT_EQ(g_naviMgr.guideMode, answer == CMD_YES ? 1 : 2);
            EXPECT_EQ(g_naviMgr.windowPage, answer == CMD_YES ? 0 : 1);
            EXPECT_EQ(g_naviMgr.GetTarget().entry == nullptr, answer == CMD_YES);
            EXPECT_EQ(g_naviMgr.route.empty(), answer == CMD_YES);
            if (answer == CMD_YES) {
                // No route followed now: the close asks nothing and closes.
                Command(navi, CMD_CLOSE);
                // The counter cannot show a box here unless the hook runs, so the window being
                // gone on return is the stronger sign that nothing was asked.
                EXPECT_EQ(asked, 1);
                EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
                EXPECT_EQ(g_naviMgr.label, "");
                EXPECT_EQ(g_naviMgr.windowPage, 0);
                EXPECT_EQ(g_naviMgr.GetResultCount(), 0);
            }
        });
    }
}

TEST_F(NaviWindowTest, TheHintAndTheCrossHairStopAtTheirEdges) {
    LoadTables(FourMaps());
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    navi->Move(0, 0);
    g_naviMgr.windowPage = 2;
    navi->Refresh();
    // The bar shows from x 4 to 268 and is missing one pixel further on each side, so the four
    // cases pin both edges.
    struct Case {
        int mx;
        bool bar;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}, Case{268, true}, Case{269, false}}) {
        // The mouse stays at y 20 while the pixel is read at y 150. What is found there is the
        // upright bar under the mouse's x, not something drawn at the mouse itself.
        g_mouse.SetX(c.mx);
        g_mouse.SetY(20);
        // The bar is drawn into the window's surface, so the surface must be redrawn for each
        // mouse position before a pixel is read.
        navi->InvalidateAll();
        navi->UpdateSurface(1);
        // FillRect takes its colour as 0xAABBGGRR: the bar's 0xFFAA2200 reads back as 0x0022AA.
        EXPECT_EQ((PixelAt(*navi, c.mx, 150) & 0xFFFFFF) == 0x0022AA, c.bar) << c.mx;
    }
}

// The hint's n lines stand at y = 287 - 7n, 14 apart, for as long as the hint lasts.
TEST_F(NaviWindowTest, TheHintLinesStandAroundTheirMiddleInStepsOf14) {
    LoadTables(FourMaps());
    // Two such words do not fit on one line, so the text wraps at each space and the number of
    // words is the number of lines.
    const std::string word(20, 'H');
    struct Case {
        std::string text;
        int lines;
    };
    const Case cases[] = {{word, 1}, {word + " " + word, 2}, {word + " " + word + " " + word, 3}};
    // The first white row of a line lies the same distance below the line's y for every line.
    int glyphTop = -1;
    const auto lineTops = [](UIWindow& window) {
        window.InvalidateAll();
        window.UpdateSurface(1);
        std::vector<int> tops;
        bool previous = false;
        for (int y = 240; y < 316; ++y) {
            bool white = false;
            for (int x = 42; x < 260 && !white; ++x) {
                white = (PixelAt(window, x, y) & 0xFFFFFF) == 0xFFFFFF;
            }
            if (white && !previous) {
                tops.push_back(y);
            }
            previous = white;
        }
        return tops;
    };
    for (const Case& c : cases) {
        testsupport::LoadNaviMessages(m_env, {{3215, c.text}});
        UINavigationV4Wnd* navi = Navi();
        ASSERT_NE(navi, nullptr);
        navi->Move(0, 0);
        // At x 0 the mouse is left of the first column that shows the cross hair, so no bar
        // disturbs the search for white rows.
        g_mouse.SetX(0);
        g_mouse.SetY(0);
        g_naviMgr.selected = SNaviSearchResult(1, g_naviMgr.FindMap("beta"));
        Command(navi, UINavigationV4Wnd::kCmdShare);
        ASSERT_EQ(g_naviMgr.windowPage, 2);
        const std::vector<int> tops = lineTops(*navi);
        ASSERT_EQ(tops.size(), static_cast<std::size_t>(c.lines)) << c.text;
        // The single line stands at y 280, so its first white row gives the blank rows above the
        // letters. That distance is measured once and reused, and the check does not depend on the
        // font.
        if (glyphTop < 0) {
            glyphTop = tops[0] - (287 - 7);
        }
        for (int i = 0; i < c.lines; ++i) {
            // For two lines the tops must be at 287 - 14 = 273 and 287, for three at 266, 280 and
            // 294, each plus the measured distance.
            EXPECT_EQ(tops[static_cast<std::size_t>(i)], 287 - 7 * c.lines + 14 * i + glyphTop) << c.lines << " " << i;
        }
        // The hint lasts its time and not a millisecond more.
        Advance(UINavigationV4Wnd::kHintMs - 1);
        EXPECT_EQ(lineTops(*navi).size(), static_cast<std::size_t>(c.lines));
        // The clock now stands exactly at the end time, which no longer counts as part of the
        // hint.
        Advance(1);
        EXPECT_TRUE(lineTops(*navi).empty());
        g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
        // The pending deletes are run at once, so that Navi() in the next case makes a new window
        // instead of finding this one.
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(NaviWindowTest, DataFileLinesBecomePlacesByTheirRules) {
    LoadTables(FourMaps());
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    struct Case {
        std::string line;
        std::vector<std::string> rows;
    };
    // A line needs a known map and a number on both sides of the slash. 500 is accepted, while 501
    // and -1 are refused. Letters in place of numbers and a third number do not refuse the line.
    // The rest of the line is the name, and without one the map's name is used; a lone \r is no
    // name but stays at the end of a real one.
    const Case cases[] = {
        {"gamma 12/34 w1 w2\n", {"[1] w1 w2"}},
        {"gamma,12/34,w1,w2\n", {"[1] w1 w2"}},
        {"gamma 150/180 old well\n", {"[1] old well"}},
        {"gamma 501/10 x\n", {}},
        {"gamma -1/10 x\n", {}},
        {"gamma 12/ x\n", {}},
        {"gamma /34 x\n", {}},
        {"gamma 12 x\n", {}},
        {"gamma 12/34/56 x\n", {"[1] x"}},
        {"gamma a/b x\n", {"[1] x"}},
        {"gamma 0/500\n", {"[1]gamma"}},
        {"nowhere 1/1 x\n", {}},
        {"gamma\n", {}},
        {"gamma 7/8 pier\r\n", {"[1] pier\r"}},
        {"gamma 7/8\r\n", {"[1]gamma"}},
    };
    std::filesystem::remove_all(DataFolder());
    for (const Case& c : cases) {
        WriteDataFile("one.txt", c.line);
        Command(navi, UINavigationV4Wnd::kCmdDataFiles); // the folder holds one file
        // Loading succeeds when the file could be read, even if none of its lines gave a place.
        ASSERT_TRUE(navi->LoadNaviDataFile(0)) << c.line;
        EXPECT_EQ(navi->GetGroupList()->GetRows(), c.rows) << c.line;
    }
    // The position of a kept line.
    WriteDataFile("one.txt", "gamma 12/34 w1 w2\ngamma 7/8\r\n");
    // The file was rewritten under the same name, so the list made by the last command still fits
    // and row 0 needs no new scan.
    ASSERT_TRUE(navi->LoadNaviDataFile(0));
    ASSERT_EQ(g_naviMgr.GetResultCount(), 2);
    EXPECT_EQ(std::make_pair(g_naviMgr.GetResult(0).x, g_naviMgr.GetResult(0).y), std::make_pair(12, 34));
    EXPECT_EQ(std::make_pair(g_naviMgr.GetResult(1).x, g_naviMgr.GetResult(1).y), std::make_pair(7, 8));
    // The name keeps the space that followed the position. The row text is the count in brackets
    // joined directly to the name, which gives "[1] w1 w2" here but "[1]gamma" for a line without
    // a name.
    EXPECT_EQ(g_naviMgr.GetResult(0).name, " w1 w2");
}

TEST_F(NaviWindowTest, TheFileListIsOfferedAndOnlyItsPlainNamesOpen) {
    LoadTables(FourMaps());
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    // A row is 16 high and the list stops growing at 160: 3 files give 48, 10 give exactly 160,
    // and 11 still give 160.
    for (const int files : {3, 10, 11}) {
        std::filesystem::remove_all(DataFolder());
        for (int i = 0; i < files; ++i) {
            WriteDataFile("f" + std::to_string(i) + ".txt", "gamma 1/1 x\n");
        }
        // A file with another ending sits in the folder in each pass, so the count below also
        // proves that just the .txt files are listed.
        WriteDataFile("notes.md", "gamma 1/1 x\n");
        Command(navi, UINavigationV4Wnd::kCmdDataFiles);
        EXPECT_EQ(navi->GetFileNames().size(), static_cast<std::size_t>(files));
        UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(std::make_pair(list->GetWidth(), list->GetHeight()), std::make_pair(160, std::min(16 * files, 160)));
    }
    // A pick from the list loads that file; a row past the list does nothing.
    navi->SendMsg(g_windowMgr.GetWindow(WID_COMBOBOXWND), UIM_COMBO_SELCHANGE, 2, 0, 0, 0);
    EXPECT_EQ(g_naviMgr.GetResultCount(), 1);
    g_naviMgr.ClearResults();
    // The last pass left 11 files in rows 0 to 10, so 11 is the first row past the end. The
    // results were cleared before, so a load by mistake would not hide behind the earlier pick.
    EXPECT_FALSE(navi->LoadNaviDataFile(11));
    EXPECT_FALSE(navi->LoadNaviDataFile(-1));
    // A listed name that would leave the folder (its backslash is a separator to the game's
    // paths) is refused.
    std::ofstream(std::filesystem::current_path() / "outside.txt") << "gamma 1/1 x\n";
    std::filesystem::remove_all(DataFolder());
    // The file outside the folder really exists with a valid line, so the refusal below comes from
    // the name and not from a missing file.
    WriteDataFile("..\\outside.txt", "gamma 1/1 x\n");
    Command(navi, UINavigationV4Wnd::kCmdDataFiles);
    ASSERT_EQ(navi->GetFileNames(), std::vector<std::string>{"..\\outside.txt"});
    EXPECT_FALSE(navi->LoadNaviDataFile(0));
    EXPECT_EQ(g_naviMgr.GetResultCount(), 0);
    // A file without a valid line leaves the list empty and counts no group.
    std::filesystem::remove_all(DataFolder());
    // An unknown map and an empty line: the file opens and counts as loaded, but neither line
    // gives a place.
    WriteDataFile("empty.txt", "nowhere 1/1\n\n");
    Command(navi, UINavigationV4Wnd::kCmdDataFiles);
    EXPECT_TRUE(navi->LoadNaviDataFile(0));
    EXPECT_TRUE(navi->GetGroupList()->GetRows().empty());
    std::filesystem::remove_all(DataFolder());
}

// The real path: a chat command in the game mode opens the window, a search, a route and
// a shared link run through it, and the window manager draws it.
TEST_F(NaviWindowTest, AChatCommandOpensTheWindowThatSearchesRoutesSharesAndIsDrawn) {
    LoadTables(FourMaps());
    OnMap("alpha", 27, 20, [&](CGameMode& mode) {
        SinkChatWindow* chat = Chat();
        ASSERT_NE(chat, nullptr);
        Type(mode, "/naviopen");
        // Looked up with GetWindow and not with Navi(), which would make the window itself and
        // hide a command that did nothing.
        auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
        ASSERT_NE(navi, nullptr);
        g_windowMgr.SetFocus(navi->GetSearchEdit());
        Search(navi, "smith");
        ASSERT_EQ(navi->GetGroupList()->GetRows(), std::vector<std::string>{"[1]Smith"});
        navi->GetGroupList()->OnLBtnDown(5, 3);
        EXPECT_EQ(navi->GetMemberList()->GetRows(), std::vector<std::string>{"Smith [25,25]"});
        Command(navi, UINavigationV4Wnd::kCmdDirections);
        EXPECT_EQ(g_naviMgr.windowPage, 1);
        EXPECT_FALSE(g_naviMgr.route.empty());
        EXPECT_EQ(g_naviMgr.GetTarget().Object(), g_naviMgr.FindMap("gamma")->GetNpcs().front());
        Command(navi, UINavigationV4Wnd::kCmdBack);
        EXPECT_EQ(g_naviMgr.windowPage, 0);
        Command(navi, UINavigationV4Wnd::kCmdShare);
        // The pick from the search is still selected after going to the route page and back, so
        // share links the smith's cell 25, 25 as 0p0p.
        EXPECT_EQ(chat->sink->links, std::vector<std::string>{"<NAVIL>gamma0p0p</NAVIL>"});
        navi->Invalidate();
        // Drawn by the window manager and not by a direct surface update, so the pixels below
        // prove the path used in the game.
        g_windowMgr.RenderWindows();
        EXPECT_EQ(PixelAt(*navi, 100, 43) & 0xFFFFFF, 0xCCCCCCu) << "the line under the title";
        EXPECT_EQ(PixelAt(*navi, 138, 60) & 0xFFFFFF, 0xCCCCCCu) << "the search view's column line";
    });
}

// Pictures: the route page with its path and texts, and the small strip.
TEST_F(NaviWindowTest, TheRoutePageAndTheMinimisedStripMatchTheirPictures) {
    LoadTables(FourMaps());
    // Directions asked on alpha: a route followed, the route page shown.
    OnMap("alpha", 27, 20, [&](CGameMode&) {
        UINavigationV4Wnd* navi = Navi();
        ASSERT_NE(navi, nullptr);
        PickFirstFound(navi, "smith");
        Command(navi, UINavigationV4Wnd::kCmdDirections);
    });
    // The mode has ended, but the guide and the page live in the global manager. The window made
    // below picks them up from there.
    ASSERT_EQ(g_naviMgr.guideMode, 2);
    ASSERT_EQ(g_naviMgr.windowPage, 1);
    // The picture is of a new window over that guide, its textures loaded with the device.
    g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
    g_windowMgr.DeletePendingWindows();
    // Textures and resources cached while there was no device are dropped, so the new window loads
    // its pictures from the files written here.
    g_TexMgr.ReleaseAll();
    CResMgr::GetInstance().UnloadAll();
    const std::string folder = std::string(kUIFolder) + "navigation_interface3\\";
    WriteBitmap(folder + "ico_destination.bmp", 8, 10, std::vector<DWORD>(80, 0xFFE02020));
    WriteBitmap(folder + "bg_down.bmp", 272, 24, std::vector<DWORD>(272 * 24, 0xFF8090A0));
    // Declared after the files are written and before the window is made, because the map picture
    // loads just with a device. It goes away when the test body ends, before TearDown runs.
    ScopedDevice device;
    ASSERT_TRUE(device.Ready());
    // The map picture the window loads for the chosen map: a field with a river and a road.
    std::vector<DWORD> field(64 * 64, 0xFF4E8A3C);
    for (int i = 0; i < 64; ++i) {
        for (int w = 0; w < 6; ++w) {
            // The river moves one column right every two rows: columns 20 to 25 in row 0 and 51 to
            // 56 in row 63, so the limit of 63 is not reached with these numbers.
            field[static_cast<std::size_t>(i * 64 + std::min(63, i / 2 + 20 + w))] = 0xFF3A6EC8;
        }
        // The road fills rows 40 and 41, one column per pass. It mostly covers the river, because
        // its columns there are written later. Column 40 of row 41 is written by the road first
        // and then by the river, so the golden picture depends on this order.
        field[static_cast<std::size_t>(40 * 64 + i)] = 0xFFC8B478;
        field[static_cast<std::size_t>(41 * 64 + i)] = 0xFFC8B478;
    }
    WriteBitmap(std::string(kUIFolder) + "map\\alpha.bmp", 64, 64, field);
    UINavigationV4Wnd* navi = Navi();
    ASSERT_NE(navi, nullptr);
    // The picture's own preview and route: the whole map alpha and a fixed path.
    g_naviMgr.selected = SNaviSearchResult(1, g_naviMgr.FindMap("alpha"));
    navi->Refresh();
    ASSERT_NE(g_naviMgr.previewPicture, nullptr);
    EXPECT_EQ(g_naviMgr.previewPicture->GetImageWidth(), 64) << "the map's own picture";
    // The path and the texts are set by hand after Refresh, so the picture tests the drawing and
    // does not change with the route finder's result.
    g_naviMgr.pathPixels = {{10, 100}, {30, 90}, {50, 80}, {63, 63}, {80, 40}, {100, 20}};
    g_naviMgr.routeTexts[1] = "alpha 20 30";
    g_naviMgr.routeTexts[2] = "Alpha Field";
    g_naviMgr.routeTexts[4] = "gamma 25 25";
    navi->InvalidateAll();
    navi->UpdateSurface(1);
    EXPECT_TRUE(
        testsupport::MatchesGolden(Composed(*navi), TESSARAN_FIXTURE_DIR "/ui/navigation_route.png", {3, 40, false}));
    Command(navi, CMD_MINIMIZE);
    // Set after the minimise command, so that the strip is drawn with these texts and not with
    // what the command or the route page left behind.
    g_naviMgr.routeTexts[0] = "beta 5 20...";
    g_naviMgr.routeTexts[1] = "alpha 20 30";
    g_naviMgr.routeTexts[3] = ">.gamma 25 25";
    navi->InvalidateAll();
    navi->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(Composed(*navi), TESSARAN_FIXTURE_DIR "/ui/navigation_minimized.png",
                                           {3, 40, false}));
    // The path belongs to the global manager, and this fixture's TearDown does not clear it, so it
    // is emptied here for later tests.
    g_naviMgr.pathPixels.clear();
}

} // namespace
} // namespace navitest
