/*
 * Runs a test body inside the real game mode and collects what it caused: requests to the mode,
 * chat lines and bytes that reached a scripted server. Mouse helpers drive g_mouse and the window
 * manager's input pass, while keys travel as events through a main window made at the first key.
 * Most of the state touched is global, so SetUp clears or swaps what an earlier test may have left
 * and TearDown undoes it in a fixed order. Received depends on an earlier ConnectServer.
 */
#include "item_windows_fixture.h"

#include <filesystem>
#include <ostream>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/recording_placeholder_wnd.h"
#include "support/sdl_events.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "world/map_property_mgr.h"

namespace itemtest {

// GoogleTest finds this by argument-dependent lookup and uses it to print requests when a
// comparison fails.
void PrintTo(const Request& r, std::ostream* out) { *out << "{" << r.message << ", " << r.a << ", " << r.b << "}"; }

SItemRecord Carried(int index, int itemId, int type, int count) {
    SItemRecord item;
    // Clear has to come first, or it would wipe the fields set below.
    item.Clear();
    item.index = index;
    item.SetItemId(itemId);
    item.type = type;
    item.count = count;
    item.identified = 1;
    return item;
}

void ItemWindowTest::SetUp() {
    WindowMgrTest::SetUp();
    // The path is remembered because TearDown has to put it back; until then registry access goes
    // to a file in the working directory.
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
    testsupport::RegisterTestChatWindow();
    DestroyConnection();
    CPacketIdKey::Destroy();
}

void ItemWindowTest::TearDown() {
    g_mouse.Reset();
    // Keys are released while the main window still exists, because HoldKey pushes each release to
    // it.
    ReleaseKeys();
    if (m_mainWindow) {
        DestroyMainWindow();
    }
    // The connection is closed before the server it talks to is destroyed, and the network is shut
    // down after both.
    DestroyConnection();
    m_server.reset();
    ShutdownNetwork();
    g_swapPanelOpen = 0;
    platform::SetRegistryFile(m_oldRegistry);
    g_modeMgr.Reset();
    WindowMgrTest::TearDown();
}

UIItemWnd* ItemWindowTest::OpenInventory() { return dynamic_cast<UIItemWnd*>(g_windowMgr.MakeWindow(WID_ITEMWND)); }

// Only looks the prompt up and never makes it. The result is null when there is none, and a hidden
// prompt may still be returned, so tests also check GetShow.
UIItemDropCntWnd* ItemWindowTest::Prompt() {
    return dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(WID_ITEMDROPCNTWND));
}

std::vector<Request> ItemWindowTest::InGameMode(const std::function<void(CGameMode&)>& body, bool withCancels) {
    // Only what the body caused: the mode's own start-up requests are left out.
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        gamemodetest::ModeMessages().clear();
        body(mode);
    });
    std::vector<Request> requests;
    for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
        if (withCancels || m.message != MM_CANCEL_DRAG) {
            requests.push_back({m.message, m.a, m.b});
        }
    }
    return requests;
}

void ItemWindowTest::HoldKey(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
    if (!m_mainWindow) {
        // A failed assertion returns from here with m_mainWindow still false, so TearDown does not
        // try to destroy a window that was not made.
        ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
        m_mainWindow = true;
    }
    testsupport::PushKey(g_hMainWnd, scancode, keycode, down);
    MSG msg;
    // Empties the message queue before returning, so the caller can act on the new key state at
    // once.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    // Only presses are remembered, which gives ReleaseKeys the list of what to let go.
    if (down) {
        m_held.emplace_back(scancode, keycode);
    }
}

void ItemWindowTest::ReleaseKeys() {
    // The list is copied and cleared first, so a second call, such as the one in TearDown after a
    // test's own, releases nothing twice.
    const auto held = m_held;
    m_held.clear();
    for (const auto& key : held) {
        HoldKey(key.first, key.second, false);
    }
}

namespace {

// The pointer at the point, then the button message; the manager's input pass after each.
// The stand-in windows the map entry made would take the mouse: hidden first.
void MouseAt(int x, int y, UINT message) {
    for (UIWindow* window : g_windowMgr.GetZList()) {
        if (dynamic_cast<UIRecordingPlaceholderWnd*>(window) != nullptr) {
            window->SetShow(0);
        }
    }
    g_mouse.SetRawPosition(x, y);
    g_mouse.Update();
    g_windowMgr.ProcessInput();
    g_mouse.OnMessage(nullptr, message, 0, 0);
    g_mouse.Update();
    g_windowMgr.ProcessInput();
}

// Far enough apart that no press is the second half of a double click.
constexpr DWORD kPressGap = 1000;

} // namespace

void ItemWindowTest::PressAt(int x, int y) {
    // The clock moves before the press, so two presses are at least 1000 apart on it however fast
    // the test runs.
    m_clock.Advance(kPressGap);
    MouseAt(x, y, WM_LBUTTONDOWN);
}

void ItemWindowTest::ReleaseAt(CGameMode& mode, int x, int y) {
    MouseAt(x, y, WM_LBUTTONUP);
    mode.SendMsg(MM_DROP_HELD, x, y, 0, 0);
}

// Unlike ReleaseAt, this does not tell the game mode to drop what it holds, so it needs no mode.
void ItemWindowTest::ClickAt(int x, int y) {
    PressAt(x, y);
    MouseAt(x, y, WM_LBUTTONUP);
}

void ItemWindowTest::AllowCartWindow() {
    if (CMapPropertyMgr::GetInstance() == nullptr) {
        CMapPropertyMgr::CreateInstance();
    }
    // The property belongs to the map that is current at this moment; after a change of map the
    // call has to be repeated.
    CMapPropertyMgr::GetInstance()->SetProperty(g_gameState.m_curMapId, 40, 1);
}

// Lines may sit in the manager's own list or in the test chat window. The manager's come first in
// the result, whatever the order in time, and both places are emptied. A chat window line has its
// colour in the message's b.
std::vector<std::pair<std::string, DWORD>> ItemWindowTest::TakeChatLines() {
    std::vector<std::pair<std::string, DWORD>> lines;
    for (const auto& line : g_windowMgr.m_chatLines) {
        lines.emplace_back(line.text, line.colour);
    }
    g_windowMgr.m_chatLines.clear();
    if (auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
        for (const auto& message : chat->messages) {
            if (message.message == UIM_ADDCHATLINE) {
                lines.emplace_back(message.text, static_cast<DWORD>(message.b));
            }
        }
        chat->messages.clear();
    }
    return lines;
}

void ItemWindowTest::ConnectServer() {
    ASSERT_TRUE(InitNetwork());
    m_server = std::make_unique<testsupport::ScriptedServer>();
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
}

std::string ItemWindowTest::Received() {
    // Flushes first, since a request still waiting in the send buffer would not have reached the
    // server. m_server is null until ConnectServer has run.
    GetConnection().FlushSend();
    return testsupport::ToHex(m_server->ReceiveAvailable(50));
}

} // namespace itemtest
