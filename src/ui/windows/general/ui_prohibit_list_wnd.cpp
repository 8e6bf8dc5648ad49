/*
 * Draws the records of g_gameState.m_prohibitionLog that match one character on the current
 * server, and runs three commands from a drop-down. UIM_SET_CHARACTER picks the character;
 * OnProcess asks for a redraw when the log changes size, and OnDraw filters the log afresh, so no
 * copy of the records is held here. CMD_COMMAND_LIST opens the shared combo box window, which is
 * told to report to this window; its choice comes back as UIM_COMBO_SELCHANGE and ends in RunRow,
 * which checks the account before anything reaches the game mode.
 */
#include "ui/windows/general/ui_prohibit_list_wnd.h"

#include <cstring>

#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/prohibition_log_entry.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleMsg = 714;
// The order is the row number RunRow receives: 719 is row 0, 720 row 1 and 721 row 2. A new row
// needs a matching case there, and kListHeight has to grow, as its 48 pixels give these three rows
// 16 each.
constexpr int kRowMsgs[] = {719, 720, 721};
constexpr int kUnmutePromptMsg = 389;
constexpr int kMutePromptMsg = 390;
constexpr int kMuteAllValue = 30000;
constexpr int kListWidth = 130;
constexpr int kListHeight = 48;
constexpr int kListX = 160;
constexpr int kListY = 44;
constexpr int kPromptX = 200;
constexpr int kPromptY = 200;
constexpr COLORREF kBlack = 0;

// "ProhibitTime : %d<minutes>   LogTime : %d<year> %d<month> %d<day>   %d<hour> %d<minute> %d<second>",
// the units in the service code page.
constexpr char kTimeFormat[] = "ProhibitTime : %d\xBA\xD0   LogTime : %d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF   "
                               "%d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA";

// The number prompt whose entry goes to the game mode as `result`.
void OpenCountPrompt(int result, int promptMsg) {
    // The prompt is set up by messages only after it has been created and added to the manager.
    // The number field starts at 1.
    auto* prompt = new UICntWnd();
    prompt->Create(UICntWnd::kWidth, UICntWnd::kHeight);
    prompt->Move(ScreenCenterX(kPromptX), ScaleToScreenHeight(kPromptY));
    g_windowMgr.AddWindow(prompt);
    prompt->SendMsg(nullptr, UIM_SETRESULTMSG, result, 0, 0, 0);
    prompt->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(MsgStr(promptMsg)), 0, 0, 0);
    prompt->SendMsg(nullptr, UIM_SETNUMBER, 1, 0, 0, 0);
}

} // namespace

std::string UIProhibitListWnd::FieldText(const char* field) {
    // The search stops at kNameSize, so a name that fills the whole field without a zero is taken
    // at full length instead of reading into the next field.
    const void* end = std::memchr(field, '\0', SProhibitionLogEntry::kNameSize);
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field)
                                              : SProhibitionLogEntry::kNameSize;
    return std::string(field, length);
}

std::string UIProhibitListWnd::NameLine(const SProhibitionLogEntry& record) {
    return FormatMsgText("AccountName : %s        CharacterName : %s",
                         {FieldText(record.accountName), FieldText(record.targetName)});
}

std::string UIProhibitListWnd::ServerLine(const SProhibitionLogEntry& record) {
    return FormatMsgText("ServerName : %s", {FieldText(record.giverName)});
}

std::string UIProhibitListWnd::TimeLine(const SProhibitionLogEntry& record) {
    // Both values are packed by bytes: date holds the year in its upper 16 bits, then month and
    // day; time holds hour, minute and second in its lower three bytes. For example 0x07D80A1F
    // gives 2008, 10, 31 and 0x00173B05 gives 23, 59, 5. The unsigned casts keep the shift from
    // spreading a sign bit into the year.
    const auto date = static_cast<std::uint32_t>(record.date);
    const auto time = static_cast<std::uint32_t>(record.time);
    return FormatMsgText(kTimeFormat,
                         {record.minutes, static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF),
                          static_cast<int>(date & 0xFF), static_cast<int>((time >> 16) & 0xFF),
                          static_cast<int>((time >> 8) & 0xFF), static_cast<int>(time & 0xFF)});
}

void UIProhibitListWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    // This invisible area carries the same command as the visible button, so a click on either
    // opens the list.
    auto* area = new UINoneVisibleButton();
    area->Create(120, 18);
    area->Move(350, 59);
    area->SetId(CMD_COMMAND_LIST);
    AddChild(area);
    const std::string base = std::string(kUIFolder) + "basic_interface\\txtbox_btn_";
    UIBitmapButton* button =
        AddStateButton3(*this, base + "a.bmp", base + "b.bmp", base + "c.bmp", 0, kListY, CMD_COMMAND_LIST, "Command");
    // The button is made at x 0 and then moved, since its width is known only once it exists. Its
    // right edge lands at 270: a width of 20 would put it at 250.
    button->Move(270 - button->GetWidth(), kListY);
}

void UIProhibitListWnd::OnProcess() {
    // The size counts the records of all characters, so a new record about someone else also
    // causes one redraw.
    const int count = static_cast<int>(g_gameState.m_prohibitionLog.size());
    if (count != m_shownCount) {
        m_shownCount = count;
        Invalidate();
    }
}

bool UIProhibitListWnd::Matches(const SProhibitionLogEntry& record) const {
    // Both tests must hold: the same character id may occur under another server name. The field
    // compared is the one ServerLine prints.
    return record.actorId == m_characterId && FieldText(record.giverName) == g_gameState.m_serverName;
}

void UIProhibitListWnd::OnDraw() {
    // The title bar is drawn first because its result is an argument of DrawBackground.
    DrawBackground(DrawTitleBar(true, MsgStr(kTitleMsg), 0), 0, nullptr);
    const CBitmapRes* leftDown = LoadUIBitmap(std::string(kUIFolder) + "sysboxs_ld.bmp");
    const CBitmapRes* rightDown = LoadUIBitmap(std::string(kUIFolder) + "sysboxs_rd.bmp");
    if (leftDown != nullptr) {
        DrawBitmap(0, m_h - leftDown->GetHeight(), leftDown, false);
    }
    if (rightDown != nullptr) {
        DrawBitmap(m_w - rightDown->GetWidth(), m_h - rightDown->GetHeight(), rightDown, false);
    }
    // Counts matching records only, so skipped ones leave no gap. The first match also supplies
    // the two heading lines; the time lines then stand at y 65, 83, 101 and so on. Without a match
    // just the frame is drawn.
    int k = 0;
    for (const SProhibitionLogEntry& record : g_gameState.m_prohibitionLog) {
        if (!Matches(record)) {
            continue;
        }
        if (k == 0) {
            TextOut(10, 25, NameLine(record).c_str(), 0, 0, 12, kBlack);
            TextOut(10, 41, ServerLine(record).c_str(), 0, 0, 12, kBlack);
        }
        TextOut(10, kTimeLineY + kTimeLineStep * k, TimeLine(record).c_str(), 0, 0, 12, kBlack);
        ++k;
    }
}

void UIProhibitListWnd::OpenCommandList() {
    // A list still open from an earlier click goes first, so its rows are not added twice.
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (int msg : kRowMsgs) {
        list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(MsgStr(msg)), 0, 0, 0);
    }
    list->SendMsg(this, UIM_SETSELECTION, 0, 0, 0, 0);
    list->Resize(kListWidth, kListHeight);
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_PROHIBITLISTWND, 0, 0, 0);
    int x = kListX;
    int y = kListY;
    // Turns the point inside this window into the coordinates the separate list window is moved
    // by.
    GetGlobalCoor(x, y);
    list->Move(x, y);
}

// The rights are checked here and not when the list opens, so the list shows the same rows to
// every account and a row without the needed right does nothing. Rows 1 and 2 send the same
// message: row 1 with the fixed 30000, row 2 with the number typed into the prompt.
void UIProhibitListWnd::RunRow(int row) {
    const auto account = static_cast<DWORD>(g_gameState.m_accountId);
    switch (row) {
    case 0:
        if (IsYellowAid(account)) {
            OpenCountPrompt(MM_COUNT_RESULT2, kMutePromptMsg);
        }
        break;
    case 1:
        if (IsAdminAid(account)) {
            SendGameModeRequest(MM_COUNT_RESULT1, kMuteAllValue);
        }
        break;
    case 2:
        if (IsAdminAid(account)) {
            OpenCountPrompt(MM_COUNT_RESULT1, kUnmutePromptMsg);
        }
        break;
    default: break;
    }
}

int UIProhibitListWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_PROHIBITLISTWND);
        } else if (a == CMD_COMMAND_LIST) {
            OpenCommandList();
        }
        return 0;
    case UIM_SET_CHARACTER:
        m_characterId = static_cast<int>(a);
        // The records to show depend on the id, and OnProcess would not notice this change because
        // the log keeps its size.
        Invalidate();
        return 0;
    case UIM_COMBO_SELCHANGE: RunRow(static_cast<int>(a)); return 0;
    default: return 0;
    }
}
