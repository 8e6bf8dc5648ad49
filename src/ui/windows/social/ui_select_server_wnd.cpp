/*
 * Runs a dialog that lets the player pick one row of a list and reports the row number to the
 * login mode. UIM_SETRESULTMSG comes first: it stores which message carries the choice and under
 * which registry value it is kept, and reads the remembered row. UIM_SETSELECTION then applies
 * that row to the list. OK leads to Choose, which sends the row and saves it; cancel, exit and
 * replay send their own requests, and all four close the window.
 */
#include "ui/windows/social/ui_select_server_wnd.h"

#include "app/shell_info.h"
#include "foundation/res_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_registry.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kListX = 12;
constexpr int kListY = 22;
constexpr int kListSideSpace = 24;
constexpr int kListBottomSpace = 55;
constexpr int kListBack = 240;
constexpr int kButtonRowFromBottom = 24;
constexpr int kOkX = 189;
constexpr int kBackX = 234;
constexpr int kReplayX = 130;
// Position for buttons that exist but should not be seen; they can be moved into view later.
constexpr int kOutside = -100;
constexpr int kBodyTop = 17;
constexpr int kButtonBarStyle = 2;
constexpr int kQuitMsg = 17;

std::string LoginFile(const char* name) { return UIFile("login_interface\\") + name; }

} // namespace

// Sizes follow from the window: at 280 by 120 the list is 256 by 65 and the button row lies at y
// 96.
void UISelectServerWnd::OnCreate(int width, int height) {
    const int row = height - kButtonRowFromBottom;
    m_list = new UIServerListBox();
    m_list->Setup(kListX, kListY, width - kListSideSpace, height - kListBottomSpace, 0);
    m_list->SetBackColor(kListBack, kListBack, kListBack);
    // The list shares its id with the OK button, so a command carrying that id ends in Choose as
    // well.
    m_list->SetId(CMD_OK);
    AddChild(m_list);
    AddStateButton(*this, UIFile("btn_ok"), kOkX, row, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), kBackX, row, CMD_CANCEL);
    m_exitButton = AddStateButton(*this, UIFile("login_interface\\btn_exit"), kOutside, kOutside, CMD_EXIT);
    // Replay is offered on the server lists but not among the zones. The button is created either
    // way, so m_replayButton is set in both cases.
    const bool zoneList = GetLoginSubState() == LS_ZONE_LIST;
    m_replayButton = AddStateButton(*this, UIFile("replay_interface\\btn_replay"), zoneList ? kOutside : kReplayX,
                                    zoneList ? kOutside : row, CMD_REPLAY);
    SetDefaultCommand(CMD_OK);
}

void UISelectServerWnd::OnDraw() {
    const std::string selectMap = LoginFile("win_selectmap.bmp");
    // The zone picture is used only if the resource exists; otherwise the zone list gets the
    // general service picture.
    if (GetLoginSubState() == LS_ZONE_LIST && CResMgr::GetInstance().IsExist(ResolveUIPath(selectMap.c_str()))) {
        DrawBitmap(0, 0, LoadUIBitmap(selectMap), false);
    } else {
        DrawBitmap(0, 0, LoadUIBitmap(LoginFile("win_service.bmp")), false);
    }
    DrawBackground(kBodyTop, 0, nullptr);
    DrawButtonBar(kButtonBarStyle, 0, 1);
}

// The client's service type is the starting value and stays in force if the key cannot be opened
// or the value is missing or malformed.
void UISelectServerWnd::ReadChoice(const std::string& valueName) {
    m_rememberedRow = static_cast<int>(g_clientInfo.ServiceType);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    // Only a REG_DWORD of exactly four bytes is accepted. The row is not compared with the list
    // here.
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value)) {
        m_rememberedRow = static_cast<int>(value);
    }
    RegCloseKey(key);
}

// The row is stored in the member first, so it is remembered for this window even when the
// registry cannot be written. Creating a key with full access under HKEY_LOCAL_MACHINE commonly
// needs elevated rights, and a failure is passed over silently.
void UISelectServerWnd::SaveChoice(const std::string& valueName) {
    m_rememberedRow = m_list->GetSelected();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const DWORD value = static_cast<DWORD>(m_rememberedRow);
    RegSetValueExA(key, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void UISelectServerWnd::Choose() {
    const int row = m_list->GetSelected();
    // With nothing selected or an empty list, OK does nothing and the window stays open.
    if (row < 0 || row >= static_cast<int>(m_list->GetRows().size())) {
        return;
    }
    // This relies on the destruction being deferred: SaveChoice below still reads m_list and
    // m_valueName.
    g_windowMgr.DestroyWindowLater(this);
    SendModeRequest(m_choiceMessage, row);
    PlayButtonSound();
    SaveChoice(m_valueName);
}

void UISelectServerWnd::Exit() {
    // Any answer but yes leaves the window as it was.
    if (AskYesNo(MsgStr(kQuitMsg)) == CMD_YES) {
        SendModeRequest(LM_QUIT);
        g_windowMgr.DestroyWindowLater(this);
    }
}

int UISelectServerWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: Choose(); break;
        case CMD_CANCEL:
            g_windowMgr.DestroyWindowLater(this);
            SendModeRequest(LM_BACK);
            break;
        case CMD_EXIT: Exit(); break;
        case CMD_REPLAY:
            PrepareReplaySelection();
            SendModeRequest(LM_REPLAY);
            g_windowMgr.DestroyWindowLater(this);
            break;
        default: break;
        }
        return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT: m_list->SendMsg(this, message, a, b, c, d); return 0;
    // Before UIM_SETRESULTMSG has arrived the remembered row is still 0, so the first row would be
    // selected.
    case UIM_SETSELECTION: m_list->SendMsg(this, UIM_SETSELECTION, m_rememberedRow, 0, 0, 0); return 0;
    case UIM_SETRESULTMSG:
        m_choiceMessage = static_cast<int>(a);
        // b is a C string pointer or 0; the text is copied, so the sender need not keep it.
        m_valueName = b != 0 ? reinterpret_cast<const char*>(b) : "";
        ReadChoice(m_valueName);
        return 0;
    case UIM_SHOWEXIT:
        // Over the back button: the first list has nothing to go back to.
        m_exitButton->Move(kBackX, m_h - kButtonRowFromBottom);
        return 0;
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
