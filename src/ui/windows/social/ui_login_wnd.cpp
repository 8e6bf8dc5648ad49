/*
 * Collects an account id and password, hands them to the login mode, and keeps the id in the
 * registry when asked to. OnCreate builds the controls, fills in the saved id and picks the field
 * to focus. Button commands arrive as UIM_COMMAND in SendMsg, which calls the matching method; the
 * connect, exit and replay paths send LM_ requests to the mode and then have the window destroyed
 * later. m_saveId ties the check box to the registry: LoadSavedAccount sets it, the box changes it
 * and SaveAccount writes it.
 */
#include "ui/windows/social/ui_login_wnd.h"

#include <algorithm>
#include <cstring>

#include "app/intro_movie.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "foundation/data_path.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_window.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kButtonRowY = 96;
constexpr int kConnectX = 189;
constexpr int kExitX = 234;
constexpr int kBackHiddenX = 434;
constexpr int kRegisterX = 4;
constexpr int kIntroX = 137;
constexpr int kEditX = 92;
constexpr int kPasswordY = 62;
constexpr int kIdY = 30;
constexpr int kEditWidth = 100;
constexpr int kEditHeight = 16;
constexpr int kEditBack = 242;
constexpr int kCheckX = 232;
constexpr int kCheckY = 33;
constexpr int kReplayX = 10;
constexpr int kReplayFromBottom = 24;
constexpr int kRegisterTip = 314;
constexpr int kReplayTip = 3074;
constexpr int kTooShortMsg = 18;
constexpr int kQuitMsg = 17;
constexpr int kRegisterAskMsg = 662;
constexpr char kIntroFile[] = "..\\intro.bik";
constexpr char kLoginPanel[] = "login_interface\\";

std::string LoginFile(const char* name) { return UIFile(kLoginPanel) + name; }

std::string RegistryKey() { return ShellRegistryRoot(); }

} // namespace

bool ServiceShowsRegisterButton(unsigned serviceType) {
    switch (serviceType) {
    case 0:
    case 3:
    case 10:
    case 11:
    case 13:
    case 14: return true;
    default: return false;
    }
}

void UILoginWnd::OnCreate(int, int height) {
    AddStateButton(*this, LoginFile("btn_connect"), kConnectX, kButtonRowY, CMD_CONNECT);
    m_exitButton = AddStateButton(*this, LoginFile("btn_exit"), kExitX, kButtonRowY, CMD_EXIT);
    // Outside the window until UIM_SHOWCANCEL brings it over the exit button.
    m_backButton = AddStateButton(*this, UIFile("btn_cancel"), kBackHiddenX, kButtonRowY, CMD_CANCEL);
    if (ServiceShowsRegisterButton(g_clientInfo.ServiceType)) {
        AddStateButton(*this, LoginFile("btn_request"), kRegisterX, kButtonRowY, CMD_REGISTER, MsgStr(kRegisterTip));
        if (IsDiskFileExist(kIntroFile)) {
            AddStateButton(*this, LoginFile("btn_intro"), kIntroX, kButtonRowY, CMD_INTRO);
        }
    }
    m_passwordEdit = new UIEditCtrl();
    m_passwordEdit->Create(kEditWidth, kEditHeight);
    m_passwordEdit->Move(kEditX, kPasswordY);
    m_passwordEdit->m_maxLength = kFieldMaxLength;
    m_passwordEdit->m_passwordMask = '*';
    m_passwordEdit->SetBackColor(kEditBack, kEditBack, kEditBack);
    AddChild(m_passwordEdit);
    m_idEdit = new UIEditCtrl();
    m_idEdit->Create(kEditWidth, kEditHeight);
    m_idEdit->Move(kEditX, kIdY);
    m_idEdit->m_maxLength = kFieldMaxLength;
    m_idEdit->SetBackColor(kEditBack, kEditBack, kEditBack);
    AddChild(m_idEdit);
    // Both edit fields must exist by now because this call writes to them, and the check box made
    // below takes its start value from the m_saveId it sets.
    LoadSavedAccount();
    m_passwordEdit->WipeText();
    m_saveIdBox = new UICheckBox();
    m_saveIdBox->SetBitmaps(LoginFile("chk_saveon.bmp").c_str(), LoginFile("chk_saveoff.bmp").c_str());
    m_saveIdBox->Create(m_saveIdBox->GetWidth(), m_saveIdBox->GetHeight());
    m_saveIdBox->Move(kCheckX, kCheckY);
    m_saveIdBox->SetId(CMD_CHECKBOX);
    // Set before it joins the window: nothing is saved for the start value.
    m_saveIdBox->SetCheck(m_saveId == 1 ? 1 : 0);
    AddChild(m_saveIdBox);
    const std::string replay = UIFile("replay_interface\\btn_replay");
    AddStateButton3(*this, replay + ".bmp", replay + "_a.bmp", replay + "_b.bmp", kReplayX, height - kReplayFromBottom,
                    CMD_REPLAY, MsgStr(kReplayTip));
    SetDefaultCommand(CMD_CONNECT);
    // The first field still to be filled gets the focus: the password if an id was remembered,
    // else the id.
    g_windowMgr.SetFocus(m_idEdit->GetText().empty() ? m_idEdit : m_passwordEdit);
}

void UILoginWnd::OnDraw() { DrawBitmap(0, 0, LoadUIBitmap(LoginFile("win_login.bmp")), false); }

void UILoginWnd::StoreInfo() { SaveAccount(); }

void UILoginWnd::SaveAccount() {
    HKEY key = nullptr;
    // Writing under HKEY_LOCAL_MACHINE needs rights the process may lack; the save is then skipped
    // without a message.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, RegistryKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // Zero-filled, and at most 50 of its 51 bytes are copied over, so the value stays terminated.
    // When the box is off the zeros are written as they are, which overwrites an id saved earlier.
    BYTE id[kSavedIdValueSize] = {};
    if (m_saveId == 1 && m_idEdit != nullptr) {
        const std::string& text = m_idEdit->GetText();
        std::memcpy(id, text.data(), std::min<std::size_t>(text.size(), kSavedIdLength));
    }
    RegSetValueExA(key, "ID", 0, REG_SZ, id, sizeof(id));
    const DWORD check = m_saveId != 0 ? 1 : 0;
    RegSetValueExA(key, "CHECKSAVE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&check), sizeof(check));
    const DWORD bitwise = 1;
    RegSetValueExA(key, "BITWISE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bitwise), sizeof(bitwise));
    RegCloseKey(key);
}

void UILoginWnd::LoadSavedAccount() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, RegistryKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        // Without the key m_saveId keeps its value, 0 in a new window, so the check box starts
        // off.
        m_idEdit->SetText("");
        m_passwordEdit->WipeText();
        return;
    }
    DWORD check = 0;
    DWORD type = 0;
    DWORD size = sizeof(check);
    if (RegQueryValueExA(key, "CHECKSAVE", nullptr, &type, reinterpret_cast<BYTE*>(&check), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        // A missing value or one of another type counts as not remembering the id.
        check = 0;
    }
    m_saveId = check == 1 ? 1 : 0;
    // Read whole (a longer value fails the read), then cut to the saved length.
    char id[256] = {};
    // Registry strings may come back without a terminator; holding back one byte of the zeroed
    // buffer makes sure there is one.
    size = sizeof(id) - 1;
    if (RegQueryValueExA(key, "ID", nullptr, &type, reinterpret_cast<BYTE*>(id), &size) != ERROR_SUCCESS) {
        // A failed read can leave the buffer's contents undefined, so the string is cut to nothing
        // by hand.
        id[0] = '\0';
    }
    id[kSavedIdLength] = '\0';
    RegCloseKey(key);
    if (m_saveId == 1) {
        m_idEdit->SetText(id);
        m_passwordEdit->WipeText();
    }
}

void UILoginWnd::OpenRegistrationPage() {
    ShellExecuteA(g_hMainWnd, "open", g_clientInfo.RegistrationWeb.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void UILoginWnd::Connect() {
    PlayButtonSound();
    // A reference into the edit field, not a copy: it must be sent before WipeText and not read
    // after it.
    const std::string& password = m_passwordEdit->GetText();
    // Three characters in either field bring up the message and leave the window open for another
    // try; four pass.
    if (static_cast<int>(password.size()) < kMinFieldLength ||
        static_cast<int>(m_idEdit->GetText().size()) < kMinFieldLength) {
        ShowOkBox(MsgStr(kTooShortMsg));
        return;
    }
    // The mode copies the password; the field's copies are wiped at once.
    SendModeRequest(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>(password.c_str()));
    m_passwordEdit->WipeText();
    SendModeRequest(LM_SET_ACCOUNT, reinterpret_cast<std::intptr_t>(m_idEdit->GetText().c_str()));
    SendModeRequest(LM_START_LOGIN);
    g_windowMgr.DestroyWindowLater(this);
    // The line above only schedules the destruction, so m_idEdit can still be read here.
    SaveAccount();
}

void UILoginWnd::Exit() {
    // Saved before the question, so answering no still keeps the id and the check box state.
    SaveAccount();
    if (AskYesNo(MsgStr(kQuitMsg)) == CMD_YES) {
        SendModeRequest(LM_QUIT);
        g_windowMgr.DestroyWindowLater(this);
    }
}

void UILoginWnd::Register() {
    // Only service type 0 asks first; for the other types the click quits and opens the page at
    // once.
    if (g_clientInfo.ServiceType == 0 && AskYesNo(MsgStr(kRegisterAskMsg)) != CMD_YES) {
        return;
    }
    g_modeMgr.Quit();
    OpenRegistrationPage();
}

void UILoginWnd::StartReplaySelection() {
    PrepareReplaySelection();
    SendModeRequest(LM_REPLAY);
    // Deferred because this runs inside the window's own SendMsg.
    g_windowMgr.DestroyWindowLater(this);
}

int UILoginWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    if (message == UIM_SHOWCANCEL) {
        // Needs the buttons from OnCreate. The back button takes the exit button's place at (234,
        // 96), and nothing here swaps them back.
        m_backButton->Move(kExitX, kButtonRowY);
        m_exitButton->SetShow(0);
        return 0;
    }
    if (message != UIM_COMMAND) {
        UIFrameWnd::SendMsg(sender, message, a, b, c, d);
        return 0;
    }
    switch (a) {
    case CMD_CONNECT: Connect(); break;
    case CMD_CHECKBOX:
        m_saveId = static_cast<int>(b);
        // Saving at once means that a box state other than 1 overwrites the stored id right away,
        // without waiting for a login.
        SaveAccount();
        break;
    case CMD_EXIT: Exit(); break;
    case CMD_CANCEL: SendModeRequest(LM_CANCEL_LOGIN, 0, 0); break;
    case CMD_REGISTER: Register(); break;
    case CMD_INTRO: PlayIntroMovie(0); break;
    case CMD_REPLAY: StartReplaySelection(); break;
    default: break;
    }
    return 0;
}
