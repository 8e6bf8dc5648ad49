/*
 * Shows a help text, supplied by a Lua function, in a scrolling viewer below a title bar. The text
 * is fetched once, when the window is created, and the close command deletes the window through
 * the manager.
 */
#include "ui/windows/hud/ui_party_booking_help_wnd.h"

#include <optional>
#include <string>

#include "foundation/lua_host.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kTitleHeight = 17;

std::string HelpText() {
    CLuaHost* host = g_gameState.m_luaState;
    std::optional<std::string> text;
    // The format passes one number, -1, and expects one string back. A missing host, a missing
    // function, a failed call or no result all give an empty string, and the viewer then stays
    // empty.
    if (host == nullptr || !host->IsGlobalFunction("GetPartyBookingHelp") ||
        !host->CallFunction("GetPartyBookingHelp", "d>s", -1, &text) || !text) {
        return std::string();
    }
    return *text;
}

} // namespace

void UIPartyBookingHelpWnd::OnCreate(int width, int height) {
    AddBaseButton();
    AddCloseButton("", 0);
    m_viewer = new UITextViewer();
    m_viewer->Setup(10, 25, width - 20, height - 35, 0);
    AddChild(m_viewer);
    const std::string text = HelpText();
    if (!text.empty()) {
        CLanguage* language = g_clientInfo.CurrentLanguage;
        // The language prefix goes in front of the script's text, and a missing language counts as
        // an empty prefix. The joined string is a local, so its pointer holds only during the call
        // below.
        const std::string line = std::string(language != nullptr ? language->GetLangCodePrefix(true) : "") + text;
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(line.c_str()), 0, 0, 0);
    }
}

void UIPartyBookingHelpWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
}

int UIPartyBookingHelpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_PARTYBOOKINGHELPWND);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
