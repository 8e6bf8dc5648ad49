// The fixture of the chat window tests: the window manager with the HUD classes, a small
// message table, the player "Me", tabs put into the game state's tables, and a game mode
// that answers every message box it is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"

namespace chattest {

class ChatWindowTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        m_serviceType = g_clientInfo.ServiceType;
        g_clientInfo.ServiceType = 0;
        LoadMessages({{85, "Normal"},
                      {86, "Party"},
                      {190, "English only"},
                      {192, "No whisper names"},
                      {437, "Guild"},
                      {1289, "Chat filter"},
                      {1577, "Too wide"},
                      {1578, "Too many tabs"},
                      {1776, "No room"},
                      {1777, " filter"},
                      {2361, "Clan"},
                      {2812, "No tags in that command"},
                      {3042, "No hand-made links"},
                      {3073, "All"}});
        char name[sizeof(g_gameState.m_playerName)] = "Me";
        g_gameState.SetPlayerName(name);
        g_gameState.m_canDragWnd = 1;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = m_serviceType;
        WindowMgrTest::TearDown();
    }

    // A table entry showing the given kinds.
    static ChatTabInfo Tab(const std::string& name, std::initializer_list<int> kinds, int x = 0, int y = 0,
                           int width = 0, int height = 0) {
        ChatTabInfo info;
        info.TabName = name;
        for (int kind : kinds) {
            info.options[kind] = 1;
        }
        info.XPos = x;
        info.YPos = y;
        info.Width = width;
        info.Height = height;
        return info;
    }
    static void AddTab(bool docked, const ChatTabInfo& info) { g_gameState.m_chatTabs.Add(docked, info); }

    static UINewChatWnd* MakeChat() { return dynamic_cast<UINewChatWnd*>(g_windowMgr.MakeWindow(WID_NEWCHATWND)); }
    static UISubChatHisWnd* Sub(int index) {
        const auto& windows = g_windowMgr.GetSubChatWindows();
        auto found = windows.find(index);
        return found != windows.end() ? dynamic_cast<UISubChatHisWnd*>(found->second) : nullptr;
    }
    static std::vector<std::string> Rows(const UIChatHisBox* box) {
        return box != nullptr ? box->GetRows() : std::vector<std::string>{};
    }
    // The rows the chat window's first tab shows (the manager's chat lines land there).
    static std::vector<std::string> ChatLines(UINewChatWnd* chat) {
        return chat->GetBoxes().empty() ? std::vector<std::string>{} : Rows(chat->GetBoxes()[0]);
    }

    // Runs the body in a game mode; the texts of the message boxes it showed (each
    // answered with OK).
    static std::vector<std::string> RunAnsweringBoxes(const std::function<void()>& body) {
        std::vector<std::string> shown;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        script.update = [&](testsupport::FakeMode&) {
            if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow())) {
                shown.push_back(box->GetShownText());
            }
            g_windowMgr.SetModalResult(CMD_OK);
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
        testsupport::ClearFakeModes();
        return shown;
    }

    DWORD m_serviceType = 0;
};

} // namespace chattest
