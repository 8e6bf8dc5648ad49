/*
 * Lets the player pick a recording, shows the facts kept in its header, and then either has it
 * played or goes on to the normal login. File names come in one by one as messages and fill the
 * list box. Each change of selection runs RebuildInfo, which opens the chosen file through the
 * shared replay file list and replay manager, copies what it shows and closes the file again. Play
 * repeats that step, then opens the file once more and leaves it open when it requests playback.
 */
#include "ui/windows/hud/ui_select_replay_data_wnd.h"

#include <cstring>

#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "net/network.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/replay_controls.h"

namespace {

constexpr int kListX = 6;
constexpr int kListY = 127;
constexpr int kListSideSpace = 12;
constexpr int kListBottomSpace = 170;
constexpr int kListBack = 240;
constexpr int kButtonRowFromBottom = 25;
constexpr int kOkX = 189;
constexpr int kExitX = 234;
constexpr int kLoginX = 100;
// Used for both coordinates of the cancel button, which puts it beyond the window's top left
// corner.
constexpr int kOutside = -100;
constexpr int kLabelX = 12;
constexpr int kLabelY = 35;
constexpr int kLabelStep = 15;
constexpr int kLabelHeight = 15;
constexpr int kLabelColour[3] = {100, 100, 200};
constexpr int kServerKindMsg = 1964;
constexpr int kPlayerMsg = 1965;
constexpr int kMapMsg = 1966;
constexpr int kDateMsg = 1967;
constexpr int kLengthMsg = 1968;
constexpr int kUnreadableMsg = 1969;
constexpr int kOtherServerMsg = 1970;
constexpr int kQuitMsg = 17;
// The server type whose client plays every recording.
constexpr DWORD kLocalServerType = 2;

std::string UIPair(const char* base) { return UIFile(base); }

} // namespace

// The parameter is unsigned, so a negative number passed in turns into a large one and gives null
// as well. RebuildInfo treats null as an unreadable recording.
const char* ReplayServerKindName(unsigned kind) {
    static const char* const kNames[] = {"Primary", "Vimbel", "Local", "InstantEvent", "PVP", "PK"};
    return kind < sizeof(kNames) / sizeof(kNames[0]) ? kNames[kind] : nullptr;
}

void UISelectReplayDataWnd::OnCreate(int width, int height) {
    const int row = height - kButtonRowFromBottom;
    m_list = new UIReplayListBox();
    m_list->Setup(kListX, kListY, width - kListSideSpace, height - kListBottomSpace, 0);
    m_list->SetBackColor(kListBack, kListBack, kListBack);
    // The list shares the OK button's id, so a UIM_COMMAND that carries either one ends in Play.
    m_list->SetId(CMD_OK);
    AddChild(m_list);
    AddStateButton3(*this, UIPair("btn_ok.bmp"), UIPair("btn_ok_a.bmp"), UIPair("btn_ok_b.bmp"), kOkX, row, CMD_OK);
    AddStateButton3(*this, UIPair("btn_cancel.bmp"), UIPair("btn_cancel_a.bmp"), UIPair("btn_cancel_b.bmp"), kOutside,
                    kOutside, CMD_CANCEL);
    m_exitButton =
        AddStateButton3(*this, UIPair("login_interface\\btn_exit.bmp"), UIPair("login_interface\\btn_exit_a.bmp"),
                        UIPair("login_interface\\btn_exit_b.bmp"), kExitX, row, CMD_EXIT);
    AddStateButton3(*this, UIPair("replay_interface\\btn_Loginmode.bmp"),
                    UIPair("replay_interface\\btn_Loginmode_a.bmp"), UIPair("replay_interface\\btn_Loginmode_b.bmp"),
                    kLoginX, row, CMD_REPLAY);
    // The five lines start at y 35, 50, 65, 80 and 95. The last ends at 110, which keeps them
    // clear of the list at 127; a sixth would end at 125.
    for (int i = 0; i < kLabels; ++i) {
        m_labels[i] = new UIStaticText();
        m_labels[i]->Create(width - kListSideSpace, kLabelHeight);
        m_labels[i]->Move(kLabelX, kLabelY + kLabelStep * i);
        m_labels[i]->SetTextColor(kLabelColour[0], kLabelColour[1], kLabelColour[2]);
        m_labels[i]->SetText("", 0);
        AddChild(m_labels[i]);
    }
    SetDefaultCommand(CMD_OK);
}

void UISelectReplayDataWnd::OnDraw() {
    DrawBitmap(0, 0, LoadUIBitmap(UIFile("replay_interface\\win_replaycelect1.bmp")), false);
}

void UISelectReplayDataWnd::ClearLabels() {
    for (UIStaticText* label : m_labels) {
        label->SetText("", 0);
    }
}

// Works on shared state: Select makes the list's row the current file, and SetReplayMgr names the
// manager that Open loads. On failure the old facts are already gone, because the labels are
// emptied first.
bool UISelectReplayDataWnd::RebuildInfo() {
    ClearLabels();
    CReplayFileList* files = GetReplayFileList();
    if (!files->Select(m_list->GetSelected())) {
        return false;
    }
    CReplayMgr* replay = GetReplayMgr();
    files->SetReplayMgr(replay);
    const bool opened = files->Open(REPLAY_OPEN_READ) == 1;
    // The header is copied and the length read before Close, so the labels below depend on nothing
    // the manager holds.
    const SReplayHeader header = replay->m_header;
    const DWORD length = replay->GetTotalTimeHMS();
    replay->Close();
    // A file that does not open and a server type above 5 end the same way: the second line shows
    // the unreadable text and the others stay empty.
    const char* kind = opened ? ReplayServerKindName(header.serverType) : nullptr;
    if (kind == nullptr) {
        m_labels[1]->SetText(MsgStr(kUnreadableMsg), 0);
        return false;
    }
    // Texts from the file are taken no further than their fields.
    const std::string player(header.charName, strnlen(header.charName, sizeof(header.charName)));
    const std::string map(header.mapName, strnlen(header.mapName, sizeof(header.mapName)));
    m_labels[0]->SetText(FormatMsgText(MsgStr(kServerKindMsg), {kind}).c_str(), 0);
    m_labels[1]->SetText(FormatMsgText(MsgStr(kPlayerMsg), {player}).c_str(), 0);
    m_labels[2]->SetText(FormatMsgText(MsgStr(kMapMsg), {map}).c_str(), 0);
    // stamp1 packs the year in its low 16 bits, then month and day in a byte each: 0x0F0307E8 is
    // 2024, 3, 15. stamp2 holds hour, minute and second from bit 8 up, and its lowest byte is not
    // read: 0x2D1E0E00 is 14:30:45.
    const int year = static_cast<int>(header.stamp1 & 0xFFFF);
    const int month = static_cast<int>(header.stamp1 >> 16 & 0xFF);
    const int day = static_cast<int>(header.stamp1 >> 24 & 0xFF);
    const int hour = static_cast<int>(header.stamp2 >> 8 & 0xFF);
    const int minute = static_cast<int>(header.stamp2 >> 16 & 0xFF);
    const int second = static_cast<int>(header.stamp2 >> 24 & 0xFF);
    m_labels[3]->SetText(FormatMsgText(MsgStr(kDateMsg), {year, month, day, hour, minute, second}).c_str(), 0);
    // The length has the layout of stamp1: 0x1E050001 gives 1 hour, 5 minutes and 30 seconds.
    const int hours = static_cast<int>(length & 0xFFFF);
    const int minutes = static_cast<int>(length >> 16 & 0xFF);
    const int seconds = static_cast<int>(length >> 24 & 0xFF);
    m_labels[4]->SetText(FormatMsgText(MsgStr(kLengthMsg), {hours, minutes, seconds}).c_str(), 0);
    return true;
}

void UISelectReplayDataWnd::Play() {
    const int row = m_list->GetSelected();
    if (row < 0 || row >= static_cast<int>(m_list->GetRows().size())) {
        return;
    }
    // Needed before Open below: it makes the selected row the current file and attaches the
    // manager. It also closes the file, hence the second Open.
    RebuildInfo();
    Invalidate();
    CReplayFileList* files = GetReplayFileList();
    CReplayMgr* replay = GetReplayMgr();
    if (files->Open(REPLAY_OPEN_READ) != 1) {
        ShowOkBox(MsgStr(kUnreadableMsg));
        return;
    }
    // The recording must come from the client's own server type, unless the client is of the local
    // type. On a match the file stays open for the mode that takes the request; otherwise it is
    // closed again.
    if (replay->m_header.serverType == g_clientInfo.ServerType || g_clientInfo.ServerType == kLocalServerType) {
        SendModeRequest(LM_PLAY_REPLAY);
        g_windowMgr.DestroyWindowLater(this);
        PlayButtonSound();
        return;
    }
    replay->Close();
    ShowOkBox(MsgStr(kOtherServerMsg));
}

// Shared by the cancel and login commands. The replay state goes back to idle and the network is
// set up before the mode is asked to leave the replay.
void UISelectReplayDataWnd::LeaveReplay() {
    GetReplayMgr()->SetState(REPLAY_IDLE);
    g_windowMgr.DestroyWindowLater(this);
    InitNetwork();
    SendModeRequest(LM_LEAVE_REPLAY);
}

int UISelectReplayDataWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
    case UIM_SETSELECTION:
        // The list moves its selection first, since RebuildInfo reads the selected row back from
        // it.
        m_list->SendMsg(this, message, a, b, c, d);
        RebuildInfo();
        Invalidate();
        return 0;
    case UIM_REPLAY_SELCHANGE:
        RebuildInfo();
        Invalidate();
        return 0;
    case UIM_ADDITEM:
        // The login mode lists the recordings one by one.
        if (a != 0) {
            // The message argument is the address of a zero-terminated name; a zero argument adds
            // nothing.
            m_list->AddItem(reinterpret_cast<const char*>(a));
        }
        return 0;
    case UIM_SHOWEXIT: m_exitButton->Move(kExitX, m_exitButton->GetY()); return 0;
    case UIM_LINKCLICK: return 0;
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: Play(); break;
        case CMD_CANCEL:
        case CMD_REPLAY: LeaveReplay(); break;
        case CMD_EXIT:
            // Any answer but yes leaves the window open and sends no request.
            if (AskYesNo(MsgStr(kQuitMsg)) == CMD_YES) {
                SendModeRequest(LM_QUIT);
                g_windowMgr.DestroyWindowLater(this);
            }
            break;
        default: break;
        }
        return 0;
    // Goes straight to UIWindow, so handling that UIFrameWnd may add is passed over.
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
