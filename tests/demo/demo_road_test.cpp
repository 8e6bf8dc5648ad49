// The demo road: the demo folder made in a temp folder, the demo server program started,
// and the client run in-process and headless through its own start-up, driven by SDL input
// events only: the account-server choice, the account name and password, the server, the
// character. It must stand the demo character on the demo map; a screenshot taken by the
// client's own screenshot operation shows the ground and the figure where they stand.
// Every file the run asked for and found nowhere fails the test by name (music and movies
// may be absent; every sound and effect the world plays is in the demo folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/msg_effect.h"
#include "actors/player.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/win_main.h"
#include "demo/demo_catalog.h"
#include "demo/demo_map_session.h"
#include "demo/demo_map_world.h"
#include "demo/demo_world.h"
#include "demo_file_misses.h"
#include "demo_process.h"
#include "foundation/file.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/login/login_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/golden_image.h"
#include "support/local_servers.h"
#include "support/sdl_events.h"
#include "support/temp_dir.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/controls/ui_name_balloon_text.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_book_wnd.h"
#include "ui/windows/general/ui_choose_wnd.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/general/ui_wait_wnd.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/hud/ui_hot_key_wnd.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/world_view_data.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/social/ui_login_wnd.h"
#include "world/actor_pick_node.h"
#include "world/view.h"
#include "world/world.h"

namespace demotest {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 3000;
// Frames the play on the map may take (walks and fights follow the server's real clock).
constexpr int kMaxPlayFrames = 60000;
constexpr int kMaxSeconds = 120;
// Frames between two inputs, so that each is taken before the next.
constexpr int kSettleFrames = 4;
// Frames the map is drawn before the screenshot.
constexpr int kMapFrames = 20;

// The shown button with the command id among the window's children, or null.
UIWindow* ChildWithId(UIWindow* window, int id) {
    if (window == nullptr) {
        return nullptr;
    }
    for (UIWindow* child : window->GetChildren()) {
        if (child->GetId() == id && dynamic_cast<UIButton*>(child) != nullptr && child->GetX() >= 0 &&
            child->GetY() >= 0) {
            return child;
        }
    }
    return nullptr;
}

// The last chat line that holds the text, or empty.
std::string ChatLineWith(const std::string& text) {
    const auto* chat = dynamic_cast<const UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    std::string found;
    if (chat == nullptr) {
        return found;
    }
    for (const UIChatHisBox* box : chat->GetBoxes()) {
        for (const std::string& line : box->GetMessages()) {
            if (line.find(text) != std::string::npos) {
                found = line;
            }
        }
    }
    return found;
}

// The lines of the chat's history box that holds the text, in the order they came (empty
// when no box holds it).
std::vector<std::string> ChatBoxWith(const std::string& text) {
    const auto* chat = dynamic_cast<const UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    if (chat == nullptr) {
        return {};
    }
    for (const UIChatHisBox* box : chat->GetBoxes()) {
        const std::vector<std::string>& lines = box->GetMessages();
        if (std::any_of(lines.begin(), lines.end(),
                        [&](const std::string& line) { return line.find(text) != std::string::npos; })) {
            return lines;
        }
    }
    return {};
}

// One scripted input: done when it returns true (it may wait for its window).
using Input = std::function<bool()>;

class Driver {
public:
    static Driver* s_current;

    void EnterState(int subState) {
        m_states.push_back(subState);
        m_stateTimes.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count());
        m_inputs = InputsFor(subState);
        m_wait = kSettleFrames;
    }

    void LoginFrame(CLoginMode&) {
        m_sawWaitWnd = m_sawWaitWnd || dynamic_cast<UIWaitWnd*>(g_windowMgr.GetWindow(WID_WAITWND)) != nullptr;
        if (AnswerBox()) {
            return;
        }
        Step();
    }

    void GameFrame(CGameMode& mode) {
        if (AnswerBox() || Step()) {
            return;
        }
        if (!mode.IsMapLoaded() || mode.GetWorld() == nullptr || mode.GetWorld()->player == nullptr) {
            return;
        }
        if (CloseTip()) {
            return;
        }
        ++m_mapFrames;
        if (m_playing) {
            Play(mode);
            return;
        }
        if (m_mapFrames == 1) {
            m_location = mode.GetLocationText();
        } else if (m_mapFrames == kMapFrames) {
            // A screenshot with Ctrl held is written as a bitmap.
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
        } else if (m_mapFrames == kMapFrames + kSettleFrames) {
            if (const UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND)) {
                m_chat =
                    RECT{chat->GetX(), chat->GetY(), chat->GetX() + chat->GetWidth(), chat->GetY() + chat->GetHeight()};
            }
            mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
        } else if (m_mapFrames == kMapFrames + 2 * kSettleFrames) {
            m_shotLine = ChatLineWith(" is Saved.");
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
            m_inGame = true;
            g_modeMgr.Quit();
        }
    }

    // The player's actions on the map, one after another: each is asked every frame until
    // it answers true; the run ends after the last.
    using Action = std::function<bool(CGameMode&)>;
    void PlayOnTheMap(std::vector<Action> actions) {
        m_playing = true;
        m_play = std::move(actions);
        m_maxFrames = kMaxPlayFrames;
    }
    int ActionsDone() const { return m_actionsDone; }

    const std::vector<int>& States() const { return m_states; }
    // When each sub-state was entered, in milliseconds from the driver's start.
    const std::vector<long long>& StateTimes() const { return m_stateTimes; }
    bool InGame() const { return m_inGame; }
    const std::string& Location() const { return m_location; }
    int SelectX() const { return m_selectX; }
    int SelectY() const { return m_selectY; }
    // The chat window's screen rectangle when the map was shot (empty without one).
    const RECT& ChatRect() const { return m_chat; }
    // The chat's line that named the map's screenshot.
    const std::string& ShotLine() const { return m_shotLine; }
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_systemBoxes;
    bool m_sawWaitWnd = false;
    // The road goes through the login window's REPLAY button and plays the first replay.
    bool m_watchReplay = false;

    // True once the first map's tip of the day was closed.
    bool ClosedTip() const { return m_tipClosed; }

private:
    // The first map of a run opens the tip of the day over the middle of the screen; the
    // road closes it with its close button, pressed in one frame and released in the next.
    bool CloseTip() {
        if (m_tipPress.x >= 0) {
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, m_tipPress.x, m_tipPress.y);
            m_tipPress = POINT{-1, -1};
            m_tipClosed = true;
            return true;
        }
        UIWindow* close = ChildWithId(g_windowMgr.GetWindow(WID_TIPOFTHEDAYWND), CMD_CLOSE);
        if (close == nullptr) {
            return false;
        }
        int x = close->GetWidth() / 2;
        int y = close->GetHeight() / 2;
        close->GetGlobalCoor(x, y);
        m_tipPress = POINT{x, y};
        testsupport::PushMotion(g_hMainWnd, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
        return true;
    }

    void Play(CGameMode& mode) {
        if (m_actionsDone == static_cast<int>(m_play.size())) {
            m_inGame = true;
            g_modeMgr.Quit();
            return;
        }
        if (m_play[static_cast<std::size_t>(m_actionsDone)](mode)) {
            ++m_actionsDone;
        }
    }

    // A modal box on the road is a failure: its text is kept and Enter closes it.
    bool AnswerBox() {
        UIWindow* modal = g_windowMgr.GetModalWindow();
        if (modal == nullptr) {
            m_answered = nullptr;
            return false;
        }
        if (++m_frames > m_maxFrames || Clock::now() > m_deadline) {
            g_modeMgr.Quit();
            return true;
        }
        if (modal != m_answered) {
            m_answered = modal;
            auto* box = dynamic_cast<UIMessageBox*>(modal);
            m_boxes.push_back(box != nullptr ? box->GetShownText() : "(a modal window)");
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
        }
        return true;
    }

    // True while the road's inputs take this frame.
    bool Step() {
        if (++m_frames > m_maxFrames || Clock::now() > m_deadline) {
            g_modeMgr.Quit();
            return true;
        }
        if (m_wait > 0) {
            --m_wait;
            return true;
        }
        if (m_inputs.empty()) {
            return false;
        }
        if (m_inputs.front()()) {
            m_inputs.erase(m_inputs.begin());
            m_wait = kSettleFrames;
        }
        return true;
    }

    static Input Key(SDL_Scancode scancode, SDL_Keycode keycode) {
        return [=] {
            testsupport::PushKey(g_hMainWnd, scancode, keycode, true);
            testsupport::PushKey(g_hMainWnd, scancode, keycode, false);
            return true;
        };
    }
    // One half of a key stroke (a key held while something else happens).
    static Input Key(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
        return [=] {
            testsupport::PushKey(g_hMainWnd, scancode, keycode, down, down ? KMOD_LCTRL : KMOD_NONE);
            return true;
        };
    }
    // The client's screenshot of the selection window (Ctrl held: a bitmap); where the
    // window stood is kept.
    bool ShootSelection() {
        UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND);
        CMode* mode = g_modeMgr.GetCurMode();
        if (select == nullptr || mode == nullptr) {
            return false;
        }
        m_selectX = 0;
        m_selectY = 0;
        select->GetGlobalCoor(m_selectX, m_selectY);
        mode->SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
        return true;
    }
    static Input Text(const char* text) {
        return [=] {
            testsupport::PushText(g_hMainWnd, text);
            return true;
        };
    }
    static Input Click(std::function<bool(int*, int*)> where) {
        return [=] {
            int x = 0;
            int y = 0;
            if (!where(&x, &y)) {
                return false;
            }
            testsupport::PushMotion(g_hMainWnd, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
            return true;
        };
    }
    // The middle of one of the login window's fields.
    static bool LoginField(bool password, int* x, int* y) {
        auto* login = dynamic_cast<UILoginWnd*>(g_windowMgr.GetWindow(WID_LOGINWND));
        UIWindow* edit = login == nullptr ? nullptr : password ? login->GetPasswordEdit() : login->GetIdEdit();
        if (edit == nullptr) {
            return false;
        }
        *x = edit->GetWidth() / 2;
        *y = edit->GetHeight() / 2;
        edit->GetGlobalCoor(*x, *y);
        return true;
    }
    static bool AccountField(int* x, int* y) { return LoginField(false, x, y); }
    static bool PasswordField(int* x, int* y) { return LoginField(true, x, y); }
    // The middle of the first slot's marker.
    static bool FirstSlot(int* x, int* y) {
        UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND);
        if (select == nullptr) {
            return false;
        }
        *x = 56 + 60;
        *y = 30 + 60;
        select->GetGlobalCoor(*x, *y);
        return true;
    }

    // A left click on the shown button with the command id of the window: pressed in one frame,
    // released in a later one.
    static Input Press(int windowId, int childId) {
        auto at = std::make_shared<POINT>(POINT{-1, -1});
        auto seen = std::make_shared<int>(0);
        return [=] {
            if (at->x >= 0) {
                testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, at->x, at->y);
                return true;
            }
            UIWindow* window = g_windowMgr.GetWindow(windowId);
            // A window just made is given a few frames before the click, as a player's eye needs.
            if (window == nullptr || ++*seen < kMapFrames) {
                return false;
            }
            for (UIWindow* child : window != nullptr ? window->GetChildren() : std::vector<UIWindow*>{}) {
                // The button of the command (a list may carry the same id).
                if (child->GetId() == childId && dynamic_cast<UIButton*>(child) != nullptr && child->GetX() >= 0 &&
                    child->GetY() >= 0) {
                    int x = child->GetWidth() / 2;
                    int y = child->GetHeight() / 2;
                    child->GetGlobalCoor(x, y);
                    *at = POINT{x, y};
                    testsupport::PushMotion(g_hMainWnd, x, y);
                    testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
                    break;
                }
            }
            return false;
        };
    }

    std::vector<Input> InputsFor(int subState) {
        const Input enter = Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
        if (m_watchReplay) {
            switch (subState) {
            case LS_SERVER_SELECT: return {Press(WID_SELECTSERVERWND, CMD_REPLAY)};
            case LS_REPLAY_SELECT: return {Press(WID_SELECTREPLAYDATAWND, CMD_OK)};
            default: return {};
            }
        }
        switch (subState) {
        case LS_SERVER_SELECT: return {enter};
        case LS_LOGIN_INPUT:
            // Typed as a player does: into the field clicked first, once the window is up.
            return {Click(AccountField), Text("tove"), Click(PasswordField), Text("pa55"), enter};
        case LS_SERVER_LIST: return {enter};
        case LS_CHAR_SELECT:
            return {Click(FirstSlot), Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true), [this] { return ShootSelection(); },
                    Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false), enter};
        default: return {};
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_deadline = m_start + std::chrono::seconds(kMaxSeconds);
    UIWindow* m_answered = nullptr;
    std::vector<int> m_states;
    std::vector<long long> m_stateTimes;
    std::vector<Input> m_inputs;
    int m_frames = 0;
    int m_wait = 0;
    int m_mapFrames = 0;
    RECT m_chat{};
    std::string m_shotLine;
    int m_selectX = 0;
    int m_selectY = 0;
    bool m_inGame = false;
    std::string m_location;
    int m_maxFrames = kMaxFrames;
    bool m_playing = false;
    std::vector<Action> m_play;
    int m_actionsDone = 0;
    POINT m_tipPress{-1, -1};
    bool m_tipClosed = false;
};

Driver* Driver::s_current = nullptr;

class DemoLoginMode : public CLoginMode {
public:
    void OnChangeState(int subState) override {
        Driver::s_current->EnterState(subState);
        CLoginMode::OnChangeState(subState);
    }
    void OnUpdate() override {
        CLoginMode::OnUpdate();
        Driver::s_current->LoginFrame(*this);
    }
};

class DemoGameMode : public CGameMode {
public:
    void OnUpdate() override {
        CGameMode::OnUpdate();
        Driver::s_current->GameFrame(*this);
    }
};

CMode* MakeDemoMode(int type) {
    if (type == MODE_LOGIN) {
        return new DemoLoginMode();
    }
    return type == MODE_GAME ? new DemoGameMode() : nullptr;
}

// The colour as the map's light leaves it: every channel scaled by one factor, give or take.
bool IsShadeOf(DWORD pixel, DWORD colour) {
    int sumPixel = 0;
    int sumColour = 0;
    for (int shift : {0, 8, 16}) {
        sumPixel += static_cast<int>(pixel >> shift & 0xFF);
        sumColour += static_cast<int>(colour >> shift & 0xFF);
    }
    const double factor = static_cast<double>(sumPixel) / sumColour;
    if (factor < 0.4 || factor > 1.2) {
        return false;
    }
    for (int shift : {0, 8, 16}) {
        const double expected = static_cast<double>(colour >> shift & 0xFF) * factor;
        if (std::abs(static_cast<double>(pixel >> shift & 0xFF) - expected) > 14.0) {
            return false;
        }
    }
    return true;
}

// Pixels near the colour inside the box.
int CountNear(const testsupport::Picture& picture, DWORD colour, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            count += IsShadeOf(picture.At(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

// Grass: green above red and blue.
int CountGrass(const testsupport::Picture& picture, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            const DWORD p = picture.At(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF);
            const int g = static_cast<int>(p >> 8 & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            count += g > r + 20 && g > b + 30 ? 1 : 0;
        }
    }
    return count;
}

// The screenshots in the order they were taken (their names count up).
std::vector<std::string> Screenshots() {
    std::vector<std::string> shots;
    if (fs::is_directory("ScreenShot")) {
        for (const auto& entry : fs::directory_iterator("ScreenShot")) {
            shots.push_back(entry.path().string());
        }
    }
    std::sort(shots.begin(), shots.end());
    return shots;
}

// The demo server is stopped by the fixture's teardown, whatever the test body did.
class DemoRoad : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_server != nullptr) {
            m_server->Stop();
        }
    }
    // Makes the demo folder in `dir`, starts the demo server there and runs the client
    // headless through WinMain with the driver's inputs.
    void RunClient(testsupport::TempDir& dir, Driver& driver, int* code) {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoFolder(dir.Path(), &error)) << error;
        m_server = std::make_unique<DemoServerProcess>(TDEMO_SERVER_PATH, dir.Path());
        ASSERT_TRUE(m_server->WaitForClientInfo(10000)) << "the demo server wrote no client information";
        RunWinMain(dir, driver, code);
    }
    // The same with the demo server's map world in this process, played by `world`, so that
    // the test can read the server's side.
    void RunClientBeside(testsupport::TempDir& dir, Driver& driver, testsupport::MapSessionHandler& world, int* code) {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoFolder(dir.Path(), &error)) << error;
        testsupport::LocalServers servers(demo::DemoServerSettings());
        servers.SetMapSessionHandler(&world);
        ASSERT_TRUE(servers.IsReady());
        ASSERT_TRUE(demo::WriteDemoClientInfo(dir.Path(), servers.Port(testsupport::LocalServerKind::Account)));
        RunWinMain(dir, driver, code);
        servers.Stop();
    }
    void RunWinMain(testsupport::TempDir& dir, Driver& driver, int* code) {
        const std::string oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile(dir.File("registry.ini"));
        platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string& caption, UINT) {
            Driver::s_current->m_systemBoxes.push_back(caption + ": " + text);
            return IDOK;
        });
        StartRecordingMisses();
        Driver::s_current = &driver;
        // Each run is a process of its own: the mode manager starts anew, not quitting
        // as an earlier run left it, and so does the connection (a run that quits while a
        // replay plays leaves its drop flag set).
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&MakeDemoMode);
        DestroyConnection();

        char commandLine[] = "1tes1 id: pw:";
        *code = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);

        StopRecordingMisses();
        for (int id : MissingTexts()) {
            ADD_FAILURE() << "the road asked for message " << id << ", which the demo's message table lacks";
        }
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(nullptr);
        DestroyConnection();
        platform::SetMessageBoxHandler(nullptr);
        platform::SetRegistryFile(oldRegistry);
        Driver::s_current = nullptr;
    }

    std::unique_ptr<DemoServerProcess> m_server;
};

TEST_F(DemoRoad, TheDemoCharacterStandsOnTheDemoMapAndNothingTheRoadNeedsIsMissing) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    std::string states;
    for (std::size_t i = 0; i < driver.States().size(); ++i) {
        states += " " + std::to_string(driver.States()[i]) + " (" + std::to_string(driver.StateTimes()[i]) + " ms)";
    }
    std::string boxes;
    for (const std::string& box : driver.m_boxes) {
        boxes += " [" + box + "]";
    }
    ASSERT_TRUE(driver.InGame()) << "sub-states:" << states << "; boxes:" << boxes;
    EXPECT_EQ(driver.States(), (std::vector<int>{LS_SERVER_SELECT, LS_LOGIN_INPUT, LS_ACCOUNT_CONNECT, LS_SERVER_LIST,
                                                 LS_CHAR_CONNECT, LS_CHAR_SELECT, LS_CHAR_CHOSEN, LS_MAP_CONNECT}));
    EXPECT_EQ(driver.Location(), "Location: velmora ( 40 , 40 )");
    EXPECT_TRUE(driver.m_sawWaitWnd) << "the connection steps show the real wait box";
    EXPECT_TRUE(driver.ClosedTip()) << "the first map offers the tip of the day";
    for (const std::string& box : driver.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
    for (const std::string& box : driver.m_systemBoxes) {
        ADD_FAILURE() << "a system box was shown: " << box;
    }
    for (const std::string& path : UnexpectedMisses()) {
        ADD_FAILURE() << "the road asked for a file the demo folder lacks: " << path;
    }

    // The player stands in the middle of the screen: the body's and the head's colours
    // there, on the grass.
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots.size(), 2u) << "one screenshot of the selection window, one of the map";
    EXPECT_EQ(driver.ShotLine(), "ScreenShot/" + fs::path(shots[1]).filename().string() + " is Saved.")
        << "the chat names the file as the player finds it in the game folder";
    if (const char* keep = std::getenv("TESSARAN_DEMO_SCREENSHOT")) {
        // Kept for a look: the temp folder goes with the test.
        std::error_code ignored;
        fs::copy_file(shots[0], std::string(keep) + ".select.bmp", fs::copy_options::overwrite_existing, ignored);
        fs::copy_file(shots[1], std::string(keep) + ".map.bmp", fs::copy_options::overwrite_existing, ignored);
    }

    // The selection window draws the character in its first slot: the figure's feet at
    // (124, 150) of the window, the head above the body.
    testsupport::Picture selection;
    ASSERT_TRUE(testsupport::ReadPictureFile(shots[0], &selection)) << shots[0];
    const int fx = driver.SelectX() + 124;
    const int fy = driver.SelectY() + 150;
    EXPECT_GT(CountNear(selection, demo::kBodyColour, fx - 12, fy - 46, fx + 12, fy + 2), 400);
    EXPECT_GT(CountNear(selection, demo::kHeadColour, fx - 13, fy - 66, fx + 13, fy - 42), 200);
    EXPECT_EQ(CountNear(selection, demo::kHeadColour, fx - 13, fy - 40, fx + 13, fy + 2), 0) << "no head on the body";

    testsupport::Picture picture;
    const std::string& shot = shots[1];
    ASSERT_TRUE(testsupport::ReadPictureFile(shot, &picture)) << shot;
    const int cx = picture.width / 2;
    const int cy = picture.height / 2;
    EXPECT_GT(CountNear(picture, demo::kBodyColour, cx - 60, cy - 100, cx + 60, cy + 40), 100);
    EXPECT_GT(CountNear(picture, demo::kHeadColour, cx - 60, cy - 140, cx + 60, cy + 20), 60);
    EXPECT_GT(CountGrass(picture, cx - 200, cy - 150, cx + 200, cy + 150), 20000);
    // The world's actors stand around the player: the NPCs near the start and the monsters a
    // little further off, each a block figure of its kind's colour.
    const auto anywhere = [&](DWORD colour) { return CountNear(picture, colour, 0, 0, picture.width, picture.height); };
    EXPECT_GT(anywhere(demo::kTalkerKind.colour) + anywhere(demo::kSellerKind.colour) +
                  anywhere(demo::kStorageKind.colour),
              100)
        << "an NPC";
    EXPECT_GT(anywhere(demo::kSlimelingKind.colour) + anywhere(demo::kBurrowerKind.colour), 50) << "a monster";
    // The chat window stands on the map: the grey line over its input bar runs along its
    // width, right of the basic information window's column.
    const RECT& chat = driver.ChatRect();
    ASSERT_GT(chat.right, chat.left) << "the map entry made the chat window";
    EXPECT_GT(CountNear(picture, 0xFF8E8E8E, std::max<int>(chat.left, 230), chat.bottom - 24, chat.right - 4,
                        chat.bottom - 23),
              200);
}

// What the play on the map saw, read from the client after each step.
struct PlayLog {
    int startX = 0, startY = 0, walkedX = 0, walkedY = 0;
    std::int64_t expBefore = 0, expAfter = 0;
    int monster = 0;
    int itemsBefore = 0, itemsAfter = 0;
    std::vector<std::string> dialogSteps;
    std::int32_t zellBefore = 0, zellAfter = 0;
    int storedKinds = 0;
};

// The nearest actor of the world whose display job passes the test.
CGameActor* Nearest(CGameMode& mode, const std::function<bool(int)>& jobTest) {
    CGameActor* best = nullptr;
    int bestDistance = 1 << 30;
    int px = 0;
    int py = 0;
    mode.GetPlayerCell(&px, &py);
    for (CGameActor* actor : mode.GetWorld()->actors) {
        const int distance = std::max(std::abs(actor->m_cellX - px), std::abs(actor->m_cellY - py));
        if (jobTest(actor->GetDisplayJob()) && distance < bestDistance) {
            best = actor;
            bestDistance = distance;
        }
    }
    return best;
}

int InventoryPieces() {
    int pieces = 0;
    for (int i = 0; i < g_gameState.GetInventoryCount(); ++i) {
        pieces += g_gameState.GetInventoryItemAt(i).count;
    }
    return pieces;
}

// One request of the client, then a wait until the client holds what the server answered.
Driver::Action SendThenWait(std::function<void(CGameMode&)> send, std::function<bool(CGameMode&)> until) {
    auto sent = std::make_shared<bool>(false);
    return [=](CGameMode& mode) {
        if (!*sent) {
            *sent = true;
            send(mode);
            return false;
        }
        return until(mode);
    };
}

TEST_F(DemoRoad, ThePlayerWalksFightsPicksUpTalksAndBuysOnTheDemoMap) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    PlayLog log;
    SNpcContact contact{};
    const auto openWindow = [](int id) { return g_windowMgr.GetWindow(id) != nullptr; };
    // Clicks the nearest NPC of the kind, as the mode's contact message does.
    const auto contactNearest = [&contact](CGameMode& mode, const demo::DemoActorKind& kind) {
        const int job = kind.job;
        CGameActor* npc = Nearest(mode, [job](int j) { return j == job; });
        contact = SNpcContact{npc != nullptr ? static_cast<std::uint32_t>(npc->m_id) : 0u, kind.job, 1};
        mode.SendMsg(MM_CONTACT_NPC, reinterpret_cast<std::intptr_t>(&contact), 0, 0, 0);
    };
    const auto dialogShows = [](const char* words) {
        auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
        if (dialog == nullptr) {
            return false;
        }
        for (const std::string& row : dialog->GetViewer()->GetRows()) {
            if (row.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    const auto nextShown = [] {
        auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
        return dialog != nullptr && dialog->GetDefaultCommand() == CMD_PAGE_NEXT;
    };
    // A click on the dialog's "next" button; the dialog and the menu take no click within
    // 300 ms of it.
    DWORD lastClick = 0;
    const auto clickNext = [&lastClick] {
        lastClick = timeGetTime();
        if (UIWindow* dialog = g_windowMgr.GetWindow(WID_SAYDIALOGWND)) {
            dialog->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
        }
    };
    const auto clickSettled = [&lastClick] { return timeGetTime() - lastClick > 400; };
    driver.PlayOnTheMap({
        // Walk to a cell five cells east: the same message the mouse's click on the ground sends.
        SendThenWait(
            [&](CGameMode& mode) {
                mode.GetPlayerCell(&log.startX, &log.startY);
                mode.SendMsg(MM_MOVE_TO, log.startX + 5, log.startY, 0, 0);
            },
            [&](CGameMode& mode) {
                mode.GetPlayerCell(&log.walkedX, &log.walkedY);
                return log.walkedX == log.startX + 5 && log.walkedY == log.startY;
            }),
        // Attack the nearest monster again and again until the experience rises.
        SendThenWait(
            [&](CGameMode& mode) {
                log.expBefore = g_gameState.m_exp;
                CGameActor* monster = Nearest(mode, [](int job) { return job > 1000 && job < 4000; });
                log.monster = monster != nullptr ? monster->m_id : 0;
                mode.SendMsg(MM_REQ_ACTION, 7, log.monster, 0, 0);
            },
            [&](CGameMode&) {
                log.expAfter = g_gameState.m_exp;
                return log.expAfter > log.expBefore;
            }),
        // Pick up what it dropped.
        SendThenWait(
            [&](CGameMode& mode) {
                log.itemsBefore = InventoryPieces();
                const std::vector<CItem*>& items = mode.GetWorld()->items;
                mode.SendMsg(MM_PICKUP_ITEM, items.empty() ? 0 : items.front()->m_id, 0, 0, 0);
            },
            [&](CGameMode&) {
                log.itemsAfter = InventoryPieces();
                return log.itemsAfter > log.itemsBefore;
            }),
        // Talk to the talker: two pages, then the menu's first choice.
        SendThenWait(
            [&](CGameMode& mode) { contactNearest(mode, demo::kTalkerKind); },
            [&](CGameMode&) { return openWindow(WID_SAYDIALOGWND) && (log.dialogSteps.push_back("page 1"), true); }),
        SendThenWait(
            [&](CGameMode& mode) { mode.SendMsg(MM_NPC_NEXT, contact.npcId, 0, 0, 0); },
            [&](CGameMode&) { return openWindow(WID_SAYDIALOGWND) && (log.dialogSteps.push_back("page 2"), true); }),
        SendThenWait(
            [&](CGameMode& mode) { mode.SendMsg(MM_NPC_NEXT, contact.npcId, 0, 0, 0); },
            [&](CGameMode&) { return openWindow(WID_CHOOSEWND) && (log.dialogSteps.push_back("menu"), true); }),
        // The menu window takes the pick and goes, as a click on its first line does.
        SendThenWait(
            [&](CGameMode& mode) {
                g_windowMgr.DeleteWindow(WID_CHOOSEWND);
                mode.SendMsg(MM_NPC_CHOOSE, 1, contact.npcId, 0, 0);
            },
            [&](CGameMode&) { return true; }),
        // The first choice's page ends with "next", which leads to the number input.
        SendThenWait([&](CGameMode& mode) { mode.SendMsg(MM_NPC_NEXT, contact.npcId, 0, 0, 0); },
                     [&](CGameMode&) {
                         return openWindow(WID_NPCEDITDIALOGWND) && (log.dialogSteps.push_back("number"), true);
                     }),
        SendThenWait([&](CGameMode& mode) { mode.SendMsg(MM_NPC_INPUT_NUMBER, contact.npcId, 7, 0, 0); },
                     [&](CGameMode&) { return true; }),
        SendThenWait([&](CGameMode& mode) { mode.SendMsg(MM_NPC_CLOSE, contact.npcId, 0, 0, 0); },
                     [&](CGameMode&) { return !openWindow(WID_SAYDIALOGWND); }),
        // Again to the elder, answering through his windows: "next" twice, then the menu's
        // fourth line, picked with the keys and OK, opens his book.
        SendThenWait(
            [&](CGameMode& mode) { mode.SendMsg(MM_CONTACT_NPC, reinterpret_cast<std::intptr_t>(&contact), 0, 0, 0); },
            [&](CGameMode&) { return dialogShows("Welcome to Velmora Fields") && nextShown(); }),
        SendThenWait([&](CGameMode&) { clickNext(); },
                     [&](CGameMode&) { return dialogShows("Slimelings") && nextShown() && clickSettled(); }),
        SendThenWait([&](CGameMode&) { clickNext(); },
                     [&](CGameMode&) {
                         auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.GetWindow(WID_CHOOSEWND));
                         return menu != nullptr && menu->GetList()->GetRows().size() == 5 && clickSettled();
                     }),
        SendThenWait(
            [&](CGameMode&) {
                UIWindow* menu = g_windowMgr.GetWindow(WID_CHOOSEWND);
                for (int i = 0; i < 4 && menu != nullptr; ++i) {
                    menu->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
                }
                if (menu != nullptr) {
                    menu->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                }
            },
            [&](CGameMode&) {
                auto* book = dynamic_cast<UIBookWnd*>(g_windowMgr.GetWindow(WID_BOOKWND));
                if (book == nullptr || book->GetLines().empty()) {
                    return false;
                }
                log.dialogSteps.push_back("book " + book->Heading());
                return true;
            }),
        SendThenWait(
            [&](CGameMode& mode) {
                if (UIWindow* book = g_windowMgr.GetWindow(WID_BOOKWND)) {
                    book->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
                }
                mode.SendMsg(MM_NPC_CLOSE, contact.npcId, 0, 0, 0);
            },
            [&](CGameMode&) { return !openWindow(WID_BOOKWND) && !openWindow(WID_SAYDIALOGWND); }),
        // Buy one piece of the seller's first offer: the buy list, the purchase window's
        // choice, the buy request; the money falls.
        SendThenWait(
            [&](CGameMode& mode) {
                log.zellBefore = g_gameState.m_zell;
                CGameActor* seller = Nearest(mode, [](int job) { return job == demo::kSellerKind.job; });
                mode.SendMsg(MM_NPC_BUY, seller != nullptr ? seller->m_id : 0, 0, 0, 0);
            },
            [&](CGameMode&) { return g_gameState.GetShopOfferCount() == 5; }),
        SendThenWait(
            [&](CGameMode& mode) {
                SItemRecord offer = g_gameState.GetShopOfferItemAt(0);
                offer.count = 1;
                g_gameState.AddPurchaseItem(offer);
                mode.SendMsg(MM_BUY_ITEMS, 0, 0, 0, 0);
            },
            [&](CGameMode&) {
                log.zellAfter = g_gameState.m_zell;
                return log.zellAfter < log.zellBefore;
            }),
        // The keeper opens the storage: it fills, and shows its contents once the list ends.
        SendThenWait([&](CGameMode& mode) { contactNearest(mode, demo::kStorageKind); },
                     [&](CGameMode&) {
                         auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREWND));
                         log.storedKinds = g_gameState.GetStorageCount();
                         // The contents show (not the waiting notice, which hides the scroll bar).
                         return storage != nullptr && !storage->IsInvalidated() &&
                                storage->GetScrollBar()->GetShow() != 0;
                     }),
    });
    g_gameDispatchCounters = SGameDispatchCounters{};
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    // Every packet of the world had a row in the client's table and was read within its length.
    EXPECT_EQ(g_gameDispatchCounters.noEntry, 0u);
    EXPECT_EQ(g_gameDispatchCounters.failedReads, 0u);
    EXPECT_TRUE(driver.InGame()) << "the play stopped after " << driver.ActionsDone() << " steps";
    EXPECT_EQ(log.walkedX, log.startX + 5);
    EXPECT_EQ(log.walkedY, log.startY);
    EXPECT_NE(log.monster, 0);
    EXPECT_GT(log.expAfter, log.expBefore);
    EXPECT_EQ(log.itemsAfter, log.itemsBefore + 1);
    EXPECT_EQ(log.dialogSteps,
              (std::vector<std::string>{"page 1", "page 2", "menu", "number", "book Velmora Chronicle ( 1 / 1 )"}));
    EXPECT_EQ(log.zellBefore - log.zellAfter, 50) << "one Red Draught";
    EXPECT_EQ(log.storedKinds, 4) << "the keeper's four kinds of items";
    for (const std::string& box : driver.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
    for (const std::string& box : driver.m_systemBoxes) {
        ADD_FAILURE() << "a system box was shown: " << box;
    }
}

// The demo server's map world in the test's process, its clock following real time as the
// demo server's does; it notes the server's cell of each monster whenever a hit lands on it.
class FightRecorder : public testsupport::MapSessionHandler {
public:
    struct Hit {
        std::uint32_t monster;
        demo::DemoCell cell;
    };

    void Enter() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        CatchUp();
        m_world->Enter();
    }
    std::string Answer(const std::string& request) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out = CatchUp();
        m_requests.push_back(request);
        out += m_world->Handle(request);
        NoteHits();
        return out;
    }
    std::string Poll() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CatchUp();
    }
    void Leave() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_world->Leave();
    }
    std::vector<Hit> Hits() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hits;
    }
    // The client's requests of one packet id, in the order they came.
    std::vector<std::string> Requests(std::uint16_t id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> found;
        for (const std::string& request : m_requests) {
            if (request.size() >= 2 &&
                (static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8) == id) {
                found.push_back(request);
            }
        }
        return found;
    }
    // The cell of a ground item as the server has it; false once it is gone.
    bool GroundItemCell(std::uint32_t id, demo::DemoCell* cell) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const demo::DemoMapWorld::GroundItem& item : m_world->GroundItems()) {
            if (item.id == id) {
                *cell = item.cell;
                return true;
            }
        }
        return false;
    }
    demo::DemoCell PlayerCell() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_world->PlayerCell();
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string CatchUp() {
        const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_last).count() /
                           demo::DemoMapWorld::kTickMs;
        m_last += std::chrono::milliseconds(ticks * demo::DemoMapWorld::kTickMs);
        std::string out;
        for (long long i = 0; i < ticks; ++i) {
            out += m_world->Advance(demo::DemoMapWorld::kTickMs);
            NoteHits();
        }
        return out;
    }
    // A monster whose hit points fell was hit where the server has it now.
    void NoteHits() {
        for (const demo::DemoMapWorld::Actor& actor : m_world->Actors()) {
            if (actor.row.role != demo::DemoActorRole::Monster) {
                continue;
            }
            auto [known, fresh] = m_hp.try_emplace(actor.row.id, actor.hp);
            if (!fresh && actor.hp < known->second) {
                m_hits.push_back(Hit{actor.row.id, actor.cell});
            }
            known->second = actor.hp;
        }
    }

    std::unique_ptr<demo::DemoMapWorld> m_world = demo::MakeDemoMapWorld(118);
    Clock::time_point m_last = Clock::now();
    std::mutex m_mutex;
    std::map<std::uint32_t, int> m_hp;
    std::vector<Hit> m_hits;
    std::vector<std::string> m_requests;
};

// The text of the name plate under the mouse, or empty.
std::string HoverText(CGameMode& mode) {
    auto* balloon = dynamic_cast<UINameBalloonText*>(mode.m_hoverBalloon);
    if (balloon == nullptr || balloon->GetLines().empty()) {
        return std::string();
    }
    return balloon->GetLines().front();
}

// The middle of the screen area where the pointer picks the actor, as a player finds its
// figure by looking; false where it is not drawn.
bool FigureOf(int id, int* x, int* y) {
    long sumX = 0;
    long sumY = 0;
    long count = 0;
    for (int py = 0; py < ModeScreenHeight(); py += 3) {
        for (int px = 0; px < ModeScreenWidth(); px += 3) {
            const PickingInfo* pick = g_actorPickNode.Pick(static_cast<float>(px), static_cast<float>(py));
            if (pick != nullptr && pick->id == id) {
                sumX += px;
                sumY += py;
                ++count;
            }
        }
    }
    if (count == 0) {
        return false;
    }
    *x = static_cast<int>(sumX / count);
    *y = static_cast<int>(sumY / count);
    return true;
}

// The pointer rests on the actor's figure; false where it is not drawn.
bool PointAt(const CGameActor& actor) {
    int x = 0;
    int y = 0;
    if (!FigureOf(actor.m_id, &x, &y)) {
        return false;
    }
    testsupport::PushMotion(g_hMainWnd, x, y);
    return true;
}

// A left click on the actor's figure.
void ClickOn(const CGameActor& actor) {
    int x = 0;
    int y = 0;
    if (FigureOf(actor.m_id, &x, &y)) {
        testsupport::PushMotion(g_hMainWnd, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
    }
}

TEST_F(DemoRoad, AClickedMonsterIsFoughtWhereItIsDrawnAndTheElderNamesHimselfOnHover) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    FightRecorder world;
    std::string elderName;
    std::int64_t expBefore = 0;
    std::int64_t expAfter = 0;
    int frames = 0;
    std::size_t checkedHits = 0;
    std::vector<int> hitDistances;
    std::uint32_t monsterId = 0;
    std::string monsterName;
    std::vector<std::string> fightLines;
    driver.PlayOnTheMap({
        // The pointer rests on the elder until his name plate shows.
        [&](CGameMode& mode) {
            CGameActor* elder = Nearest(mode, [](int job) { return job == demo::kTalkerKind.job; });
            if (elder != nullptr) {
                PointAt(*elder);
            }
            elderName = HoverText(mode);
            return elderName == demo::kTalkerKind.name;
        },
        // A click on the nearest monster, again whenever the last swing is done, until it
        // dies and the experience rises; each hit the server lands is held against the cell
        // the client draws the monster on.
        [&](CGameMode& mode) {
            if (monsterId == 0) {
                expBefore = g_gameState.m_exp;
                CGameActor* nearest = Nearest(mode, [](int job) { return job > 1000 && job < 4000; });
                monsterId = nearest != nullptr ? static_cast<std::uint32_t>(nearest->m_id) : 0;
            }
            CGameActor* monster = mode.GetWorld()->FindActor(static_cast<int>(monsterId));
            const std::vector<FightRecorder::Hit> hits = world.Hits();
            for (; checkedHits < hits.size(); ++checkedHits) {
                const FightRecorder::Hit& hit = hits[checkedHits];
                if (hit.monster == monsterId && monster != nullptr) {
                    // The cell under the figure as drawn, not the cell the client was told.
                    int x = 0;
                    int y = 0;
                    mode.WorldToCell(monster->m_pos.x, monster->m_pos.z, &x, &y);
                    hitDistances.push_back(std::max(std::abs(x - hit.cell.x), std::abs(y - hit.cell.y)));
                }
            }
            expAfter = g_gameState.m_exp;
            if (expAfter > expBefore || monster == nullptr) {
                const int job = monster != nullptr ? monster->GetDisplayJob() : 0;
                monsterName = job == demo::kSlimelingKind.job  ? demo::kSlimelingKind.name
                              : job == demo::kBurrowerKind.job ? demo::kBurrowerKind.name
                                                               : "";
                fightLines = ChatBoxWith("Base experience");
                return true;
            }
            if (++frames % 40 == 1) {
                ClickOn(*monster);
            }
            return false;
        },
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClientBeside(dir, driver, world, &code));
    // The chat tells the killing blow by the monster's name before the experience it gave.
    const auto experience = std::find_if(fightLines.begin(), fightLines.end(), [](const std::string& line) {
        return line.find("Base experience") != std::string::npos;
    });
    ASSERT_NE(experience, fightLines.end()) << "the kill's experience is told";
    const auto blowAfter = std::find_if(experience, fightLines.end(), [](const std::string& line) {
        return line.find("You hit ") != std::string::npos;
    });
    EXPECT_EQ(blowAfter, fightLines.end()) << "the killing blow is told before the experience it gave";
    for (const std::string& line : fightLines) {
        EXPECT_EQ(line.find("someone"), std::string::npos) << line;
        if (line.find("You hit ") != std::string::npos) {
            EXPECT_EQ(line.rfind("You hit " + monsterName + " for ", 0), 0u) << line;
        }
    }
    EXPECT_FALSE(monsterName.empty());

    EXPECT_TRUE(driver.InGame()) << "the play stopped after " << driver.ActionsDone() << " steps";
    EXPECT_EQ(elderName, demo::kTalkerKind.name);
    EXPECT_NE(monsterId, 0u);
    EXPECT_GT(expAfter, expBefore) << "the monster died";
    EXPECT_GE(hitDistances.size(), 2u) << "hits seen while the monster stood";
    for (int distance : hitDistances) {
        EXPECT_LE(distance, 1) << "a hit landed on a monster drawn elsewhere";
    }
}

// Where the object is drawn: its feet as the camera projects them, `lift` pixels up into
// its figure; false off the part of the screen that no window covers.
bool DrawnPoint(CGameMode& mode, const CRenderObject& object, int lift, int* x, int* y) {
    const CView* view = mode.GetView();
    if (view == nullptr || g_renderer == nullptr) {
        return false;
    }
    float sx = 0.0f;
    float sy = 0.0f;
    g_renderer->ProjectPoint(object.m_pos, view->viewMatrix, &sx, &sy);
    *x = static_cast<int>(sx);
    *y = static_cast<int>(sy) - lift;
    return *x > 260 && *x < 780 && *y > 120 && *y < 540;
}

// The point on the monster's figure where the pointer picks it, or false.
bool MonsterPoint(CGameMode& mode, const CGameActor& monster, int* x, int* y) {
    if (!DrawnPoint(mode, monster, 12, x, y)) {
        return false;
    }
    const PickingInfo* pick = g_actorPickNode.Pick(static_cast<float>(*x), static_cast<float>(*y));
    return pick != nullptr && pick->id == monster.m_id;
}

bool IsMonster(int job) { return job > 1000 && job < 4000; }

int U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return static_cast<int>(value);
}

// Whether a line of the chat window's history holds the text.
bool ChatSays(const std::string& text) {
    const auto* chat = dynamic_cast<const UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    if (chat == nullptr) {
        return false;
    }
    for (const UIChatHisBox* box : chat->GetBoxes()) {
        for (const std::string& line : box->GetMessages()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// The pointer rests on one walking monster, then Ctrl+clicks another: the attack request
// names the one clicked. It fights back, and each of its hits shows a number over the
// player; once it dies, one click on its drop takes it.
TEST_F(DemoRoad, AClickAttacksTheMonsterUnderThePointerWhoseHitsShowOverThePlayerAndOneClickTakesItsDrop) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    FightRecorder world;
    int rested = 0;
    int clicked = 0;
    int frames = 0;
    POINT restAt{};
    bool numberOverPlayer = false;
    std::int64_t expBefore = 0;
    int dropId = 0;
    demo::DemoCell dropCell{};
    int piecesBefore = 0;
    int piecesAfter = 0;
    std::string dropName;
    std::string leftName = "(not looked)";
    const auto ctrl = [](bool down) {
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, down, down ? KMOD_LCTRL : KMOD_NONE);
    };
    const auto click = [](int x, int y) {
        testsupport::PushMotion(g_hMainWnd, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
    };
    // Whether a monster's hit on the player was told in the chat. The chat keeps its lines,
    // where her hit points, sampled a frame at a time, may rise with her regeneration between
    // two frames of a loaded machine as much as a small hit lowers them.
    bool hitBack = false;
    const auto watchPlayer = [&](CGameMode& mode) {
        hitBack = hitBack || ChatSays(" hit you for ");
        if (const CPlayer* player = mode.GetPlayer()) {
            for (const CMsgEffect* text : player->GetAttachedTexts()) {
                numberOverPlayer = numberOverPlayer || text->m_kind == 14;
            }
        }
    };
    driver.PlayOnTheMap({
        // Two monsters drawn apart on the open map: the pointer rests on the first until the
        // client holds it as the one under a coming click.
        [&](CGameMode& mode) {
            if (rested != 0) {
                if (mode.m_clickTargetId == static_cast<std::uint32_t>(rested)) {
                    return true;
                }
                if (++frames < 200) {
                    return false;
                }
                rested = 0;
            }
            frames = 0;
            for (CGameActor* a : mode.GetWorld()->actors) {
                int ax = 0;
                int ay = 0;
                if (!IsMonster(a->GetDisplayJob()) || !MonsterPoint(mode, *a, &ax, &ay)) {
                    continue;
                }
                for (CGameActor* b : mode.GetWorld()->actors) {
                    int bx = 0;
                    int by = 0;
                    if (b != a && IsMonster(b->GetDisplayJob()) && MonsterPoint(mode, *b, &bx, &by) &&
                        std::abs(ax - bx) + std::abs(ay - by) > 120) {
                        rested = a->m_id;
                        restAt = POINT{ax, ay};
                        testsupport::PushMotion(g_hMainWnd, ax, ay);
                        return false;
                    }
                }
            }
            return false;
        },
        // The monsters walk on a while under the resting pointer.
        [&](CGameMode&) { return ++frames > 260; },
        // Ctrl held, the other monster is clicked where it is drawn.
        [&](CGameMode&) {
            ctrl(true);
            return true;
        },
        [&](CGameMode& mode) {
            for (CGameActor* b : mode.GetWorld()->actors) {
                int bx = 0;
                int by = 0;
                if (b->m_id != rested && IsMonster(b->GetDisplayJob()) && MonsterPoint(mode, *b, &bx, &by) &&
                    std::abs(restAt.x - bx) + std::abs(restAt.y - by) > 120) {
                    clicked = b->m_id;
                    expBefore = g_gameState.m_exp;
                    click(bx, by);
                    return true;
                }
            }
            return false;
        },
        [&](CGameMode&) {
            ctrl(false);
            return true;
        },
        // It fights back: the server's hits on the player show as numbers over her.
        [&](CGameMode& mode) {
            watchPlayer(mode);
            return (numberOverPlayer && hitBack) || (hitBack && ++frames > 400);
        },
        // Until it dies and drops its item.
        [&](CGameMode& mode) {
            watchPlayer(mode);
            if (g_gameState.m_exp <= expBefore) {
                return false;
            }
            for (CItem* item : mode.GetWorld()->items) {
                if (world.GroundItemCell(static_cast<std::uint32_t>(item->m_id), &dropCell)) {
                    dropId = item->m_id;
                }
            }
            return dropId != 0;
        },
        // The pointer rests on the drop, once it has landed, until its name shows.
        [&](CGameMode&) {
            frames = 0;
            return true;
        },
        [&](CGameMode& mode) {
            const CItem* item = mode.GetWorld()->FindItem(dropId);
            int x = 0;
            int y = 0;
            if (item == nullptr || item->m_falling != 0 || !FigureOf(dropId, &x, &y)) {
                return false;
            }
            if (frames++ == 0) {
                testsupport::PushMotion(g_hMainWnd, x, y);
            }
            dropName = HoverText(mode);
            return !dropName.empty() || frames > 400;
        },
        // One click on the drop where it lies.
        [&](CGameMode& mode) {
            int x = 0;
            int y = 0;
            if (!FigureOf(dropId, &x, &y)) {
                return false;
            }
            piecesBefore = InventoryPieces();
            frames = 0;
            click(x, y);
            return true;
        },
        [&](CGameMode&) {
            piecesAfter = InventoryPieces();
            demo::DemoCell cell{};
            return (piecesAfter > piecesBefore && !world.GroundItemCell(static_cast<std::uint32_t>(dropId), &cell)) ||
                   ++frames > 1500;
        },
        // Taken, it leaves no name behind where it lay (a few frames on, the pointer still there).
        [&](CGameMode&) {
            frames = 0;
            return true;
        },
        [&](CGameMode& mode) {
            leftName = HoverText(mode);
            return ++frames > 30;
        },
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClientBeside(dir, driver, world, &code));

    EXPECT_TRUE(driver.InGame()) << "the play stopped after " << driver.ActionsDone() << " steps";
    ASSERT_NE(clicked, 0);
    const std::vector<std::string> attacks = world.Requests(0x437);
    ASSERT_FALSE(attacks.empty()) << "the click asked for no attack";
    EXPECT_EQ(U32At(attacks.front(), 2), clicked)
        << "the monster under the pointer, not the one it rested on (" << rested << ")";
    EXPECT_EQ(static_cast<std::uint8_t>(attacks.front()[6]), 7) << "Ctrl keeps attacking";
    for (const std::string& attack : attacks) {
        EXPECT_EQ(U32At(attack, 2), clicked);
    }
    EXPECT_TRUE(hitBack) << "the monster hit back";
    EXPECT_TRUE(numberOverPlayer) << "its hits show a number over the player";
    ASSERT_NE(dropId, 0) << "the monster died and dropped its item";
    EXPECT_EQ(piecesAfter, piecesBefore + 1) << "one click took the drop";
    EXPECT_NE(dropName.find(": 1"), std::string::npos) << "the pointer on the drop shows its name: " << dropName;
    EXPECT_EQ(leftName.find(": 1"), std::string::npos) << "the drop's name went with it: " << leftName;
    EXPECT_EQ(world.Requests(0x362).size(), 1u) << "one pick-up request";
    const demo::DemoCell standing = world.PlayerCell();
    EXPECT_LE(std::max(std::abs(standing.x - dropCell.x), std::abs(standing.y - dropCell.y)), 1)
        << "she stops beside the drop";
    for (const std::string& box : driver.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
}

// ---- The newcomer's menus, keys and replay: each step is a key or a click as a player gives it.

// A left click on the shown button with the command id of the window: pressed in one frame,
// released in the next.
Driver::Action ClickChild(int windowId, int childId) {
    auto at = std::make_shared<POINT>(POINT{-1, -1});
    return [=](CGameMode&) {
        if (at->x < 0) {
            UIWindow* child = ChildWithId(g_windowMgr.GetWindow(windowId), childId);
            if (child == nullptr) {
                return false;
            }
            int x = child->GetWidth() / 2;
            int y = child->GetHeight() / 2;
            child->GetGlobalCoor(x, y);
            *at = POINT{x, y};
            testsupport::PushMotion(g_hMainWnd, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
            return false;
        }
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, at->x, at->y);
        return true;
    };
}

// A key with Alt held, as the player presses it: Alt goes down a frame before the letter and
// comes up a frame after it.
Driver::Action AltKey(SDL_Scancode scancode, SDL_Keycode keycode) {
    auto step = std::make_shared<int>(0);
    return [=](CGameMode&) {
        switch ((*step)++) {
        case 0: testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT); return false;
        case 1:
            testsupport::PushKey(g_hMainWnd, scancode, keycode, true, KMOD_LALT);
            testsupport::PushKey(g_hMainWnd, scancode, keycode, false, KMOD_LALT);
            return false;
        default: testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LALT, SDLK_LALT, false); return true;
        }
    };
}

Driver::Action PlainKey(SDL_Scancode scancode, SDL_Keycode keycode) {
    return [=](CGameMode&) {
        testsupport::PushKey(g_hMainWnd, scancode, keycode, true);
        testsupport::PushKey(g_hMainWnd, scancode, keycode, false);
        return true;
    };
}

// Waits, at most a few hundred frames, until the condition holds; what it saw is logged.
Driver::Action Until(std::vector<std::string>& log, std::string what, std::function<bool()> condition) {
    auto frames = std::make_shared<int>(0);
    return [=, &log](CGameMode&) {
        if (condition()) {
            log.push_back(what);
            return true;
        }
        if (++*frames > 600) {
            log.push_back("not " + what);
            return true;
        }
        return false;
    };
}

// When the recording bar asks for a file name, the player types one and confirms it.
Driver::Action NameTheReplayIfAsked() {
    return [nameClick = ClickChild(WID_REPLAYRECCONTROLWND, 411), typed = false](CGameMode& mode) mutable {
        if (ChildWithId(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND), 411) == nullptr && !typed) {
            return true;
        }
        if (!typed) {
            testsupport::PushText(g_hMainWnd, "roadwalk");
            typed = true;
            return false;
        }
        return nameClick(mode);
    };
}

bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

TEST_F(DemoRoad, TheMenusKeysAndReplayRecordingWorkAsANewcomerMeetsThem) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    std::vector<std::string> log;
    RECT hotKeys{};
    RECT quickSlots{};
    int screenWidth = 0;
    int screenHeight = 0;
    SNpcContact contact{};
    std::string replayLine;
    driver.PlayOnTheMap({
        [&](CGameMode&) {
            screenWidth = g_display.width;
            screenHeight = g_display.height;
            return true;
        },
        Until(log, "quick slots",
              [&] {
                  const UIWindow* bar = g_windowMgr.GetWindow(WID_QUIKSLOTWND);
                  if (bar != nullptr) {
                      quickSlots = RECT{bar->GetX(), bar->GetY(), bar->GetWidth(), bar->GetHeight()};
                  }
                  return bar != nullptr;
              }),
        // Esc opens the menu; its HOT KEYS row the hot-key window, which closes by its button.
        PlainKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
        Until(log, "menu", [] { return Open(WID_ESCOPTIONWND); }),
        ClickChild(WID_ESCOPTIONWND, 359),
        Until(log, "hot keys",
              [&] {
                  const UIWindow* window = g_windowMgr.GetWindow(WID_HOTKEYWND);
                  if (window != nullptr) {
                      hotKeys = RECT{window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight()};
                  }
                  return window != nullptr;
              }),
        ClickChild(WID_HOTKEYWND, CMD_CLOSE),
        Until(log, "hot keys closed", [] { return !Open(WID_HOTKEYWND); }),
        ClickChild(WID_ESCOPTIONWND, 358),
        Until(log, "sound options", [] { return Open(WID_OPTIONWND); }),
        ClickChild(WID_ESCOPTIONWND, 174),
        Until(log, "menu closed", [] { return !Open(WID_ESCOPTIONWND); }),
        // The button bar's OP opens the same menu.
        ClickChild(WID_BUTTONSOFBASICWND, 182),
        Until(log, "menu from OP", [] { return Open(WID_ESCOPTIONWND); }),
        ClickChild(WID_ESCOPTIONWND, 174),
        Until(log, "menu closed again", [] { return !Open(WID_ESCOPTIONWND); }),
        // The window keys: each opens its window and closes it again.
        AltKey(SDL_SCANCODE_A, SDLK_a),
        Until(log, "status", [] { return Open(WID_STATUSWND); }),
        AltKey(SDL_SCANCODE_A, SDLK_a),
        Until(log, "status closed", [] { return !Open(WID_STATUSWND); }),
        AltKey(SDL_SCANCODE_L, SDLK_l),
        Until(log, "emotion list", [] { return Open(WID_EMOTIONLISTWND); }),
        AltKey(SDL_SCANCODE_L, SDLK_l),
        Until(log, "emotion list closed", [] { return !Open(WID_EMOTIONLISTWND); }),
        AltKey(SDL_SCANCODE_Y, SDLK_y),
        Until(log, "command list", [] { return Open(WID_COMMANDLISTWND); }),
        AltKey(SDL_SCANCODE_Y, SDLK_y),
        Until(log, "command list closed", [] { return !Open(WID_COMMANDLISTWND); }),
        AltKey(SDL_SCANCODE_G, SDLK_g),
        Until(log, "guild", [] { return Open(WID_GUILDWND); }),
        AltKey(SDL_SCANCODE_G, SDLK_g),
        Until(log, "guild closed", [] { return !Open(WID_GUILDWND); }),
        // The button bar's RC: the recording bar; its start and stop buttons write a replay.
        ClickChild(WID_BUTTONSOFBASICWND, 388),
        Until(log, "recording bar", [] { return Open(WID_REPLAYRECCONTROLWND); }),
        ClickChild(WID_REPLAYRECCONTROLWND, 409),
        NameTheReplayIfAsked(),
        Until(log, "recording", [] { return GetReplayMgr()->GetState() == REPLAY_REC; }),
        ClickChild(WID_REPLAYRECCONTROLWND, 410),
        Until(log, "recorded", [] { return GetReplayMgr()->GetState() == REPLAY_IDLE; }),
        [&](CGameMode&) {
            replayLine = ChatLineWith("has been saved.");
            return true;
        },
        // The merchant's choice of buying or selling: SELL opens the sell list.
        [&](CGameMode& mode) {
            CGameActor* seller = Nearest(mode, [](int job) { return job == demo::kSellerKind.job; });
            contact = SNpcContact{seller != nullptr ? static_cast<std::uint32_t>(seller->m_id) : 0u,
                                  demo::kSellerKind.job, 1};
            mode.SendMsg(MM_CONTACT_NPC, reinterpret_cast<std::intptr_t>(&contact), 0, 0, 0);
            return true;
        },
        Until(log, "buy or sell", [] { return Open(WID_CHOOSESELLBUYWND); }),
        ClickChild(WID_CHOOSESELLBUYWND, 212),
        Until(log, "sell list", [] { return Open(WID_ITEMSELLWND); }),
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(driver.InGame()) << "the play stopped after " << driver.ActionsDone() << " steps";
    EXPECT_EQ(screenWidth, 1024);
    EXPECT_EQ(screenHeight, 768);
    EXPECT_EQ(log, (std::vector<std::string>{"quick slots",   "menu",
                                             "hot keys",      "hot keys closed",
                                             "sound options", "menu closed",
                                             "menu from OP",  "menu closed again",
                                             "status",        "status closed",
                                             "emotion list",  "emotion list closed",
                                             "command list",  "command list closed",
                                             "guild",         "guild closed",
                                             "recording bar", "recording",
                                             "recorded",      "buy or sell",
                                             "sell list"}));
    EXPECT_EQ(hotKeys.right, 436);
    EXPECT_EQ(hotKeys.bottom, 440);
    EXPECT_EQ(quickSlots.right, 64);
    EXPECT_EQ(quickSlots.bottom, 30);
    std::vector<std::string> replays;
    for (const auto& entry : fs::directory_iterator("Replay")) {
        replays.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(replays.size(), 1u) << "the recording wrote one replay file";
    EXPECT_EQ(replayLine, "Replay/" + replays.front() + " has been saved.")
        << "the chat names the file as the player finds it in the game folder";
    for (const std::string& box : driver.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
    for (const std::string& path : UnexpectedMisses()) {
        ADD_FAILURE() << "the menus asked for a file the demo folder lacks: " << path;
    }
}

// F3 aims Heal (its name in one line over the map) and a click on Tove heals her: she shouts
// it over her head. Then she fights, Ctrl held on each click, until her base level rises.
// Every sound and effect of the fight, the heal and the level-up is in the demo folder.
TEST_F(DemoRoad, HealOnF3AndALevelUpShowTheirEffectsFromTheDemoFolder) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    std::vector<std::string> log;
    std::vector<std::string> aimed;
    std::string shout;
    int spBefore = 0;
    int levelBefore = 0;
    int target = 0;
    int frames = 0;
    const auto ctrlClick = [](int x, int y) {
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
        testsupport::PushMotion(g_hMainWnd, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    };
    driver.PlayOnTheMap({
        [&](CGameMode&) {
            spBefore = g_gameState.GetSp();
            levelBefore = g_gameState.m_baseLevel;
            return levelBefore > 0;
        },
        PlainKey(SDL_SCANCODE_F3, SDLK_F3),
        Until(log, "Heal aimed",
              [&] {
                  const auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetCurMode());
                  if (mode == nullptr || mode->m_aimNameBalloon == nullptr) {
                      return false;
                  }
                  aimed = mode->m_aimNameBalloon->GetLines();
                  return true;
              }),
        [&](CGameMode& mode) {
            int x = 0;
            int y = 0;
            if (mode.GetPlayer() == nullptr || !FigureOf(mode.GetPlayer()->m_id, &x, &y)) {
                return false;
            }
            testsupport::PushMotion(g_hMainWnd, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
            return true;
        },
        Until(log, "healed",
              [&] {
                  const auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetCurMode());
                  const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
                  if (player != nullptr && player->GetBalloon() != nullptr) {
                      shout = player->GetBalloon()->GetLine(0);
                  }
                  return g_gameState.GetSp() < spBefore && !shout.empty();
              }),
        // The nearest monster drawn on the open map, Ctrl-clicked, again once it has fallen,
        // until her level rises.
        [&](CGameMode& mode) {
            if (g_gameState.m_baseLevel > levelBefore) {
                log.push_back("level up");
                return true;
            }
            if (++frames > 40000) {
                log.push_back("no level up");
                return true;
            }
            const CGameActor* current = mode.GetWorld()->FindActor(target);
            if (current != nullptr && current->m_state != ACTOR_DEAD && frames % 120 != 0) {
                return false;
            }
            for (CGameActor* monster : mode.GetWorld()->actors) {
                int x = 0;
                int y = 0;
                if (IsMonster(monster->GetDisplayJob()) && MonsterPoint(mode, *monster, &x, &y)) {
                    target = monster->m_id;
                    ctrlClick(x, y);
                    return false;
                }
            }
            return false;
        },
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Heal aimed", "healed", "level up"}));
    EXPECT_EQ(aimed, std::vector<std::string>{"Heal"}) << "the aimed skill's name reads in one line";
    EXPECT_EQ(shout, "Heal !!") << "sp " << spBefore << " -> " << g_gameState.GetSp();
    for (const std::string& path : UnexpectedMisses()) {
        ADD_FAILURE() << "the heal, the fight or the level-up asked for a file the demo folder lacks: " << path;
    }
    for (const std::string& box : driver.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
}

// A key with Ctrl held, as the player presses it.
Driver::Action CtrlKey(SDL_Scancode scancode, SDL_Keycode keycode) {
    auto step = std::make_shared<int>(0);
    return [=](CGameMode&) {
        switch ((*step)++) {
        case 0: testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL); return false;
        case 1:
            testsupport::PushKey(g_hMainWnd, scancode, keycode, true, KMOD_LCTRL);
            testsupport::PushKey(g_hMainWnd, scancode, keycode, false, KMOD_LCTRL);
            return false;
        default: testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false); return true;
        }
    };
}

int PlayerState(CGameMode& mode) {
    return mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr ? mode.GetWorld()->player->m_state : -1;
}

// Insert sits Tove down and stands her up again through the demo server; F1 uses the
// short-cut bar's first slot the server's list fills; Ctrl+Tab shows the minimap with the demo map's picture and WR the
// world map with the map painted in its box.
TEST_F(DemoRoad, InsertSitsTheFigureAndTheMapKeysShowTheDemoMap) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    std::vector<std::string> log;
    CGameMode* game = nullptr;
    int minimapWidth = 0;
    int worldWidth = 0;
    int worldHeight = 0;
    SWorldViewRect box{};
    int draughtsBefore = 0;
    driver.PlayOnTheMap({
        [&](CGameMode& mode) {
            game = &mode;
            return true;
        },
        PlainKey(SDL_SCANCODE_INSERT, SDLK_INSERT),
        Until(log, "sitting", [&] { return PlayerState(*game) == 6; }),
        PlainKey(SDL_SCANCODE_INSERT, SDLK_INSERT),
        Until(log, "standing", [&] { return PlayerState(*game) == 0; }),
        // F1 uses the short-cut bar's first slot, a Red Draught, though the bar is not shown.
        [&](CGameMode&) {
            draughtsBefore = g_gameState.FindInventoryItemById(501, false).count;
            return true;
        },
        PlainKey(SDL_SCANCODE_F1, SDLK_F1),
        Until(log, "draught used",
              [&] { return g_gameState.FindInventoryItemById(501, false).count == draughtsBefore - 1; }),
        CtrlKey(SDL_SCANCODE_TAB, SDLK_TAB),
        Until(log, "minimap", [] { return Open(WID_MINIMAPZOOMWND); }),
        [&](CGameMode&) {
            // The picture the frame draws the corner minimap with, two pixels a cell.
            const std::string name = std::string(kUIFolder) + "map\\" + demo::kMapName + ".bmp";
            CTexture* picture = g_TexMgr.GetTexture(name.c_str(), 0);
            minimapWidth = picture != nullptr ? picture->GetImageWidth() : 0;
            return true;
        },
        ClickChild(WID_BUTTONSOFBASICWND, 208),
        Until(log, "world map", [] { return Open(WID_TSMAPWND); }),
        [&](CGameMode&) {
            if (const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld()) {
                worldWidth = world->texture != nullptr ? world->texture->GetImageWidth() : 0;
                worldHeight = world->texture != nullptr ? world->texture->GetImageHeight() : 0;
                if (const SWorldViewMap* map = world->FindMapByName("velmora.rsw")) {
                    box = map->rect;
                }
            }
            return true;
        },
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"sitting", "standing", "draught used", "minimap", "world map"}));
    EXPECT_EQ(draughtsBefore, 5);
    EXPECT_EQ(minimapWidth, 160) << "the demo map's 80 cells, two pixels each";
    EXPECT_EQ(worldWidth, demo::kWorldPictureWidth);
    EXPECT_EQ(worldHeight, demo::kWorldPictureHeight);
    // The map's box lies where the picture paints the map, stretched over the 1024 x 768
    // screen below the 17-pixel title strip.
    const float fy = (768.0f - 17.0f) / demo::kWorldPictureHeight;
    EXPECT_EQ(box,
              (SWorldViewRect{demo::kWorldMapBox[0] * 2, static_cast<int>(demo::kWorldMapBox[1] * fy + 0.5f) + 17,
                              demo::kWorldMapBox[2] * 2, static_cast<int>(demo::kWorldMapBox[3] * fy + 0.5f) + 17}));
    for (const std::string& path : UnexpectedMisses()) {
        ADD_FAILURE() << "the road asked for a file the demo folder lacks: " << path;
    }
}

// A replay the player records with the button bar's RC plays from the replay list that the
// server list's REPLAY button opens: PLAY runs it and the player walks as recorded.
TEST_F(DemoRoad, AReplayRecordedOnTheMapPlaysFromTheReplayListOfTheLogin) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    std::vector<std::string> log;
    int startX = 0;
    int startY = 0;
    {
        Driver recorder;
        recorder.PlayOnTheMap({
            ClickChild(WID_BUTTONSOFBASICWND, 388),
            Until(log, "recording bar", [] { return Open(WID_REPLAYRECCONTROLWND); }),
            ClickChild(WID_REPLAYRECCONTROLWND, 409),
            NameTheReplayIfAsked(),
            Until(log, "recording", [] { return GetReplayMgr()->GetState() == REPLAY_REC; }),
            SendThenWait(
                [&](CGameMode& mode) {
                    mode.GetPlayerCell(&startX, &startY);
                    mode.SendMsg(MM_MOVE_TO, startX + 3, startY, 0, 0);
                },
                [&](CGameMode& mode) {
                    int x = 0;
                    int y = 0;
                    mode.GetPlayerCell(&x, &y);
                    return x == startX + 3;
                }),
            ClickChild(WID_REPLAYRECCONTROLWND, 410),
            Until(log, "recorded", [] { return GetReplayMgr()->GetState() == REPLAY_IDLE; }),
        });
        int code = -1;
        ASSERT_NO_FATAL_FAILURE(RunClient(dir, recorder, &code));
        EXPECT_TRUE(recorder.InGame()) << "the recording stopped after " << recorder.ActionsDone() << " steps";
        m_server->Stop();
    }

    Driver watcher;
    watcher.m_watchReplay = true;
    int walkedX = 0;
    watcher.PlayOnTheMap({
        Until(log, "playback controls", [] { return Open(WID_REPLAYCONTROLWND); }),
        ClickChild(WID_REPLAYCONTROLWND, 390),
        // Playing, or played already: one long frame may carry a short replay to its end.
        Until(log, "playing",
              [] { return GetReplayMgr()->GetState() == REPLAY_PLAY || GetReplayMgr()->m_playClock > 0; }),
        // The replay's clock may reach its end while the player still walks: the world goes
        // on after the end, so the walk is over when the player stands again.
        [&](CGameMode& mode) {
            int y = 0;
            mode.GetPlayerCell(&walkedX, &y);
            const CPlayer* player = mode.GetPlayer();
            const bool walking = player != nullptr && player->m_state == ACTOR_WALK;
            return walkedX == startX + 3 || (GetReplayMgr()->GetState() != REPLAY_PLAY && !walking);
        },
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, watcher, &code));
    std::string states;
    for (int state : watcher.States()) {
        states += " " + std::to_string(state);
    }
    EXPECT_TRUE(watcher.InGame()) << "the playback stopped after " << watcher.ActionsDone()
                                  << " steps; login sub-states:" << states;
    EXPECT_EQ(watcher.States().front(), LS_SERVER_SELECT);
    EXPECT_NE(std::find(watcher.States().begin(), watcher.States().end(), LS_REPLAY_SELECT), watcher.States().end());
    EXPECT_EQ(log,
              (std::vector<std::string>{"recording bar", "recording", "recorded", "playback controls", "playing"}));
    EXPECT_EQ(walkedX, startX + 3) << "the recorded walk of three cells east";
    for (const std::string& box : watcher.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
    for (const std::string& box : watcher.m_systemBoxes) {
        ADD_FAILURE() << "a system box was shown: " << box;
    }
    for (const std::string& path : UnexpectedMisses()) {
        ADD_FAILURE() << "the replay asked for a file the demo folder lacks: " << path;
    }
}

// ---- What a restart keeps: each step is a click, a key or a drag as a player gives them.

// A left click at a point of the window (from its top left): pressed in one frame, released
// in the next.
Driver::Action ClickInWindow(int windowId, POINT point) {
    auto at = std::make_shared<POINT>(POINT{-1, -1});
    return [=](CGameMode&) {
        if (at->x < 0) {
            UIWindow* window = g_windowMgr.GetWindow(windowId);
            if (window == nullptr) {
                return false;
            }
            int x = point.x;
            int y = point.y;
            window->GetGlobalCoor(x, y);
            *at = POINT{x, y};
            testsupport::PushMotion(g_hMainWnd, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
            return false;
        }
        testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, at->x, at->y);
        return true;
    };
}

// A press at a point of one window, the pointer carried over a few frames to a point of
// another window, and the release there.
Driver::Action DragBetweenWindows(int fromWindow, POINT from, int toWindow, POINT to) {
    constexpr int kMoves = 4;
    auto step = std::make_shared<int>(0);
    auto ends = std::make_shared<std::pair<POINT, POINT>>();
    return [=](CGameMode&) {
        if (*step == 0) {
            UIWindow* source = g_windowMgr.GetWindow(fromWindow);
            UIWindow* target = g_windowMgr.GetWindow(toWindow);
            if (source == nullptr || target == nullptr) {
                return false;
            }
            int x0 = from.x;
            int y0 = from.y;
            source->GetGlobalCoor(x0, y0);
            int x1 = to.x;
            int y1 = to.y;
            target->GetGlobalCoor(x1, y1);
            *ends = {POINT{x0, y0}, POINT{x1, y1}};
            testsupport::PushMotion(g_hMainWnd, x0, y0);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x0, y0);
        } else if (*step <= kMoves) {
            const POINT a = ends->first;
            const POINT b = ends->second;
            testsupport::PushMotion(g_hMainWnd, a.x + (b.x - a.x) * *step / kMoves, a.y + (b.y - a.y) * *step / kMoves);
        } else {
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, ends->second.x, ends->second.y);
            return true;
        }
        ++*step;
        return false;
    };
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first quick slot's place in the game state's short-cut slots.
constexpr int kFirstQuickSlot = 36;

// The demo server's saved slots of the folder, when it has written them.
bool SavedQuickSlotId(const std::string& saveFile, std::uint32_t* id) {
    const std::string saved = ReadTextFile(saveFile);
    constexpr std::size_t kSlotBytes = 7;
    const std::size_t at = kFirstQuickSlot * kSlotBytes + 1;
    if (saved.size() < at + 4) {
        return false;
    }
    *id = 0;
    for (int i = 3; i >= 0; --i) {
        *id = *id << 8 | static_cast<std::uint8_t>(saved[at + static_cast<std::size_t>(i)]);
    }
    return true;
}

// The graphics window's item aiming box and an item dragged onto the quick slot bar: the
// player quits through the menu's road, starts the demo again in the same folder and finds
// both as they were left.
TEST_F(DemoRoad, TheItemAimingSwitchAndTheQuickSlotItemComeBackAfterARestart) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    std::vector<std::string> log;
    // The item aiming box of the graphics window, from its top left (its check mark's middle).
    constexpr POINT kItemAimBox{178, 131};
    // The middle of the item window's first cell and of the first quick slot.
    constexpr POINT kFirstItemCell{56, 33};
    constexpr POINT kFirstQuickSlotCell{16, 16};
    SShortCutSlot placed;
    {
        Driver first;
        first.PlayOnTheMap({
            Until(log, "quick slot empty",
                  [] { return Open(WID_QUIKSLOTWND) && g_gameState.m_shortCutSlots[kFirstQuickSlot].id == 0; }),
            Until(log, "item aiming off", [] { return g_gameState.m_isItemSnap == 0; }),
            PlainKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
            Until(log, "menu", [] { return Open(WID_ESCOPTIONWND); }),
            ClickChild(WID_ESCOPTIONWND, 357),
            Until(log, "graphics", [] { return Open(WID_DETAILLEVELWND); }),
            ClickInWindow(WID_DETAILLEVELWND, kItemAimBox),
            Until(log, "item aiming on", [] { return g_gameState.m_isItemSnap == 1; }),
            ClickChild(WID_ESCOPTIONWND, 174),
            AltKey(SDL_SCANCODE_E, SDLK_e),
            Until(log, "items", [] { return Open(WID_ITEMWND); }),
            DragBetweenWindows(WID_ITEMWND, kFirstItemCell, WID_QUIKSLOTWND, kFirstQuickSlotCell),
            Until(log, "quick slot filled",
                  [&] {
                      placed = g_gameState.m_shortCutSlots[kFirstQuickSlot];
                      return placed.id != 0;
                  }),
        });
        int code = -1;
        ASSERT_NO_FATAL_FAILURE(RunClient(dir, first, &code));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(first.InGame()) << "the play stopped after " << first.ActionsDone() << " steps";
        for (const std::string& box : first.m_boxes) {
            ADD_FAILURE() << "a box was shown: " << box;
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"quick slot empty", "item aiming off", "menu", "graphics",
                                             "item aiming on", "items", "quick slot filled"}));
    ASSERT_NE(placed.id, 0u);
    // The client wrote its options on the way out; the demo server keeps the slots when the
    // client leaves, and the next server of the folder reads them.
    EXPECT_NE(ReadTextFile(dir.File("savedata/OptionInfo.lua")).find("OptionInfoList[\"m_isItemSnap\"] = 1"),
              std::string::npos);
    // The server stops as scripts/run stops it; it has let the client go and written its slots.
    ASSERT_EQ(m_server->Stop(), 0);
    std::uint32_t saved = 0;
    ASSERT_TRUE(SavedQuickSlotId(dir.File("demo_server_save.bin"), &saved));
    ASSERT_EQ(saved, placed.id) << "the demo server kept the quick slot";

    // The second run: the player only looks.
    log.clear();
    g_gameState.m_isItemSnap = 0;
    SShortCutSlot back;
    int aimBox = -1;
    Driver second;
    second.PlayOnTheMap({
        Until(log, "quick slot",
              [&] {
                  back = g_gameState.m_shortCutSlots[kFirstQuickSlot];
                  return Open(WID_QUIKSLOTWND) && back.id != 0;
              }),
        PlainKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
        Until(log, "menu", [] { return Open(WID_ESCOPTIONWND); }),
        ClickChild(WID_ESCOPTIONWND, 357),
        Until(log, "graphics",
              [&] {
                  UIWindow* window = g_windowMgr.GetWindow(WID_DETAILLEVELWND);
                  for (UIWindow* child : window != nullptr ? window->GetChildren() : std::vector<UIWindow*>{}) {
                      auto* box = dynamic_cast<UICheckBox*>(child);
                      if (box != nullptr && child->GetX() <= kItemAimBox.x &&
                          kItemAimBox.x < child->GetX() + child->GetWidth() && child->GetY() <= kItemAimBox.y &&
                          kItemAimBox.y < child->GetY() + child->GetHeight()) {
                          aimBox = box->GetCheck();
                      }
                  }
                  return window != nullptr;
              }),
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, second, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"quick slot", "menu", "graphics"}));
    EXPECT_EQ(back, placed) << "the quick slot holds the item it was left with";
    EXPECT_EQ(g_gameState.m_isItemSnap, 1);
    EXPECT_EQ(aimBox, 1) << "the graphics window shows item aiming on";
    for (const std::string& box : second.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
}

// The HOT KEYS window of the menu: the first short-cut slot's row picked and F11 pressed, OK
// saves the binding into the game folder's savedata/UserKeys.lua and names that file in the
// chat as the player finds it. At the next start F11 uses the slot (its Red Draught).
TEST_F(DemoRoad, AHotKeyReboundAndSavedWithOkHoldsAfterARestart) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    std::vector<std::string> log;
    // The middle of the first row of the first tab: under the 17-pixel title, the margin and
    // the tab strip.
    constexpr POINT kFirstRow{40, 17 + UIHotKeyWnd::kMargin + UIHotKeyWnd::kTabStripHeight + 10};
    constexpr int kF11 = 122;
    const auto hotKeys = [] { return dynamic_cast<UIHotKeyWnd*>(g_windowMgr.GetWindow(WID_HOTKEYWND)); };
    std::string savedLine;
    {
        Driver first;
        first.PlayOnTheMap({
            PlainKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE),
            Until(log, "menu", [] { return Open(WID_ESCOPTIONWND); }),
            ClickChild(WID_ESCOPTIONWND, 359),
            Until(log, "hot keys", [&] { return hotKeys() != nullptr; }),
            ClickInWindow(WID_HOTKEYWND, kFirstRow),
            Until(log, "first row picked", [&] { return hotKeys()->GetSelectedRow() == 0; }),
            PlainKey(SDL_SCANCODE_F11, SDLK_F11),
            Until(log, "F11 pending", [&] { return hotKeys()->GetEntry(0, 0).binding.key == kF11; }),
            ClickChild(WID_HOTKEYWND, CMD_OK),
            Until(log, "saved",
                  [&] {
                      savedLine = ChatLineWith("UserKeys");
                      return hotKeys() == nullptr && !savedLine.empty();
                  }),
        });
        int code = -1;
        ASSERT_NO_FATAL_FAILURE(RunClient(dir, first, &code));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(first.InGame()) << "the play stopped after " << first.ActionsDone() << " steps";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"menu", "hot keys", "first row picked", "F11 pending", "saved"}));
    EXPECT_EQ(savedLine, "The hot keys are saved in savedata/UserKeys.lua.")
        << "the file as the player finds it in the game folder";
    EXPECT_NE(ReadTextFile(dir.File("savedata/UserKeys.lua")).find("SetUserHotKey(1, 0, 122, 0)"), std::string::npos);
    ASSERT_EQ(m_server->Stop(), 0);

    log.clear();
    int draughtsBefore = 0;
    Driver second;
    second.PlayOnTheMap({
        [&](CGameMode&) {
            draughtsBefore = g_gameState.FindInventoryItemById(501, false).count;
            return draughtsBefore > 0;
        },
        PlainKey(SDL_SCANCODE_F11, SDLK_F11),
        Until(log, "F11 used the first slot",
              [&] { return g_gameState.FindInventoryItemById(501, false).count == draughtsBefore - 1; }),
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, second, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, std::vector<std::string>{"F11 used the first slot"});
    for (const std::string& box : second.m_boxes) {
        ADD_FAILURE() << "a box was shown: " << box;
    }
}

// A point of the window's title bar that no control covers, on the screen; false while the
// window is not open.
bool TitleBarPoint(int windowId, POINT* point) {
    UIWindow* window = g_windowMgr.GetWindow(windowId);
    if (window == nullptr) {
        return false;
    }
    for (int x = window->GetWidth() / 2; x > 20; --x) {
        const int screenX = window->GetX() + x;
        const int screenY = window->GetY() + 8;
        if (g_windowMgr.HitTest(screenX, screenY) == window) {
            *point = POINT{screenX, screenY};
            return true;
        }
    }
    return false;
}

// Within the distance at which a dragged window snaps to an edge.
bool Near(POINT a, POINT b) { return std::abs(a.x - b.x) <= 10 && std::abs(a.y - b.y) <= 10; }

// The status window dragged by its title bar and let go where the map was: once with the whole
// drag inside one frame (a quick hand), once over several frames. The window goes along and the
// player stays where she is: the only walk the server is asked for is the one the mode asks
// for afterwards.
TEST_F(DemoRoad, AWindowDraggedByItsTitleBarAndLetGoOverTheMapAsksNoWalk) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    FightRecorder world;
    Driver driver;
    std::vector<std::string> log;
    POINT start{};
    POINT moved{};
    int cellX = 0;
    int cellY = 0;
    const auto statusAt = [](POINT* at) {
        const UIWindow* window = g_windowMgr.GetWindow(WID_STATUSWND);
        if (window != nullptr) {
            *at = POINT{window->GetX(), window->GetY()};
        }
        return window != nullptr;
    };
    auto slowStep = std::make_shared<int>(0);
    auto slowFrom = std::make_shared<POINT>();
    driver.PlayOnTheMap({
        AltKey(SDL_SCANCODE_A, SDLK_a),
        Until(log, "status", [&] { return statusAt(&start); }),
        // Pressed on the title bar, carried 200 pixels right and 250 down and let go, all
        // before the next frame.
        [&](CGameMode&) {
            POINT press{};
            if (!TitleBarPoint(WID_STATUSWND, &press)) {
                return false;
            }
            testsupport::PushMotion(g_hMainWnd, press.x, press.y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, press.x, press.y);
            testsupport::PushMotion(g_hMainWnd, press.x + 200, press.y + 250);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, press.x + 200, press.y + 250);
            return true;
        },
        Until(log, "dragged at once",
              [&] {
                  return statusAt(&moved) && Near(moved, POINT{start.x + 200, start.y + 250});
              }),
        // The same way back, one step a frame.
        [&, slowStep, slowFrom](CGameMode&) {
            constexpr int kSteps = 5;
            if (*slowStep == 0) {
                if (!TitleBarPoint(WID_STATUSWND, slowFrom.get())) {
                    return false;
                }
                testsupport::PushMotion(g_hMainWnd, slowFrom->x, slowFrom->y);
                testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, slowFrom->x, slowFrom->y);
            } else if (*slowStep <= kSteps) {
                testsupport::PushMotion(g_hMainWnd, slowFrom->x - 200 * *slowStep / kSteps,
                                        slowFrom->y - 250 * *slowStep / kSteps);
            } else {
                testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, slowFrom->x - 200, slowFrom->y - 250);
                return true;
            }
            ++*slowStep;
            return false;
        },
        Until(log, "dragged back", [&] { return statusAt(&moved) && Near(moved, start); }),
        // A walk two cells east, as the mode asks for one: the server sees it after anything
        // the drags asked.
        [&](CGameMode& mode) {
            mode.GetPlayerCell(&cellX, &cellY);
            mode.SendMsg(MM_MOVE_TO, cellX + 2, cellY, 0, 0);
            return true;
        },
        Until(log, "walk asked", [&] { return !world.Requests(0x35F).empty(); }),
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClientBeside(dir, driver, world, &code));

    EXPECT_TRUE(driver.InGame()) << "the play stopped after " << driver.ActionsDone() << " steps";
    EXPECT_EQ(log, (std::vector<std::string>{"status", "dragged at once", "dragged back", "walk asked"}));
    EXPECT_EQ(world.Requests(0x35F).size(), 1u) << "only the mode's walk reached the server";
}


// ---- The navigation window, searched, followed and closed as a newcomer does it.

UINavigationV4Wnd* NaviWindow() {
    return dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
}

// A left click on a part of the navigation window, `inside` from the part's corner.
Driver::Action ClickNaviPart(std::function<UIWindow*(UINavigationV4Wnd&)> part, POINT inside) {
    auto click = std::make_shared<Driver::Action>();
    return [=](CGameMode& mode) {
        if (!*click) {
            UINavigationV4Wnd* navi = NaviWindow();
            if (navi == nullptr) {
                return false;
            }
            const UIWindow* target = part(*navi);
            *click = ClickInWindow(WID_NAVIGATIONV4WND, POINT{target->GetX() + inside.x, target->GetY() + inside.y});
        }
        return (*click)(mode);
    };
}

// NA on the button bar opens the navigation window; a name typed into its field and Enter
// find the merchant, a click picks her and ROUTE shows the way. Closing the window while the
// way is followed asks first (the road's driver answers yes), which stops the guide and keeps
// the window; the second close closes it. Every text on the way is in the demo's table.
TEST_F(DemoRoad, TheNavigationFindsTheMerchantShowsTheWayAndAsksBeforeItStops) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    Driver driver;
    std::vector<std::string> log;
    std::string destination;
    driver.PlayOnTheMap({
        ClickChild(WID_BUTTONSOFBASICWND, UIButtonsOfBasicWnd::kNavigation),
        Until(log, "navigation", [] { return NaviWindow() != nullptr; }),
        ClickNaviPart([](UINavigationV4Wnd& navi) -> UIWindow* { return navi.GetSearchEdit(); }, POINT{10, 5}),
        [](CGameMode&) {
            testsupport::PushText(g_hMainWnd, "Isra");
            return true;
        },
        PlainKey(SDL_SCANCODE_RETURN, SDLK_RETURN),
        Until(log, "found",
              [] { return NaviWindow()->GetGroupList()->GetRows() == std::vector<std::string>{"[1]Merchant Isra"}; }),
        ClickNaviPart([](UINavigationV4Wnd& navi) -> UIWindow* { return navi.GetGroupList(); }, POINT{5, 3}),
        Until(log, "picked", [] { return !NaviWindow()->GetMemberList()->GetRows().empty(); }),
        ClickChild(WID_NAVIGATIONV4WND, UINavigationV4Wnd::kCmdDirections),
        Until(log, "route",
              [&] {
                  destination = g_naviMgr.routeTexts[4];
                  return g_naviMgr.guideMode == 2 && g_naviMgr.windowPage == 1;
              }),
        ClickChild(WID_NAVIGATIONV4WND, CMD_CLOSE),
        Until(log, "guide stopped, window kept",
              [] { return g_naviMgr.guideMode != 2 && g_naviMgr.windowPage == 0 && NaviWindow() != nullptr; }),
        ClickChild(WID_NAVIGATIONV4WND, CMD_CLOSE),
        Until(log, "closed", [] { return NaviWindow() == nullptr; }),
    });
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(RunClient(dir, driver, &code));

    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"navigation", "found", "picked", "route", "guide stopped, window kept",
                                             "closed"}));
    EXPECT_EQ(destination.rfind("[Destination] -> velmora ", 0), 0u) << destination;
    EXPECT_EQ(driver.m_boxes, std::vector<std::string>{"Stop following the route?"});
}

} // namespace
} // namespace demotest
