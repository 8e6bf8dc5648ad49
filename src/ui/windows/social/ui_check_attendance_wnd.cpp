/*
 * Shows a calendar of daily rewards and sends the check-in when the player clicks the next open
 * day. The reward manager supplies the day count, the dates and the items, while the player's
 * progress arrives as a message that SendMsg hands to SetProgress. The attended count from it
 * doubles as the zero-based index of the next cell, and the blink, the click test and the status
 * text all rest on that. OnDraw paints the window's own surface, and OnPostRender lays the marks
 * of attended days over it afterwards. A mouse release goes through SendMsg, where the open flag
 * decides whether a packet leaves.
 */
#include "ui/windows/social/ui_check_attendance_wnd.h"

#include <algorithm>
#include <ctime>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "gamedata/check_attendance_mgr.h"
#include "gamedata/item_record.h"
#include "graphics/draw_2d.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCellLeft = 26;
constexpr int kCellTop = 95;
// The steps are 3 pixels larger than the cell's width and height, so there is a gap between
// neighbours that CellAt treats as no cell.
constexpr int kCellStepX = 62;
constexpr int kCellStepY = 64;
constexpr int kCellWidth = 59;
constexpr int kCellHeight = 61;
constexpr int kMinRows = 4;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;
constexpr DWORD kNameBalloonColour = 0xFFFFFFFF;
constexpr int kBalloonRise = 20;
constexpr int kBlinkPeriodMs = 100;

constexpr int kOkCaptionMsg = 3045;
constexpr int kTitleMsg = 3465;
constexpr int kPeriodMsg = 3466;
constexpr int kDayMsg = 3467;
constexpr int kCanAttendMsg = 3468;
constexpr int kAttendedMsg = 3469;
constexpr int kDaysLeftLabelMsg = 3470;
constexpr int kDaysLeftUnitMsg = 3471;

constexpr int kStatusLeft = 343;
constexpr int kStatusWidth = 112;
constexpr int kStatusSize = 12;

std::string AttendanceUI(const char* name) { return std::string(kUIFolder) + "check_attendance\\" + name; }

// Dates are packed as decimal digits: 20240315 / 100 is 202403, and % 100 leaves month 3, while
// the day is the last two digits, 15.
int MonthOf(std::int32_t date) { return date / 100 % 100; }
int DayOf(std::int32_t date) { return date % 100; }

// Takes a day number that starts at 1, so callers holding a cell index pass index + 1. Without a
// manager the item is built from a default reward.
SItemRecord RewardItem(int dayNumber) {
    CCheckAttendanceMgr::lcReward reward;
    if (const CCheckAttendanceMgr* manager = CCheckAttendanceMgr::GetInstance()) {
        reward = manager->GetReward(dayNumber);
    }
    SItemRecord item;
    item.SetItemId(reward.m_itemId);
    item.count = reward.m_count;
    item.identified = 1;
    return item;
}

} // namespace

UICheckAttendanceWnd::UICheckAttendanceWnd() {
    // The day count is read once here, so cell layout and hit tests keep this number for the
    // window's lifetime; without a manager it stays 0 and no day is drawn.
    if (const CCheckAttendanceMgr* manager = CCheckAttendanceMgr::GetInstance()) {
        m_dayCount = static_cast<int>(manager->GetRewardCount());
    }
}

UICheckAttendanceWnd::~UICheckAttendanceWnd() = default;

int UICheckAttendanceWnd::DaysLeft(std::int64_t nowSeconds, std::int32_t endDate) {
    std::tm parts{};
    // tm counts years from 1900 and months from 0, so 20240315 becomes year 124, month 2, day 15.
    parts.tm_year = endDate / 10000 - 1900;
    parts.tm_mon = MonthOf(endDate) - 1;
    parts.tm_mday = DayOf(endDate);
    // A negative value makes mktime work out itself whether daylight saving applies on that date;
    // 0 could shift the midnight by an hour.
    parts.tm_isdst = -1;
    const std::time_t end = std::mktime(&parts);
    if (end == static_cast<std::time_t>(-1)) {
        return 0;
    }
    const std::int64_t remaining = static_cast<std::int64_t>(end) - nowSeconds;
    // The division drops the part day: 216000 seconds left give 2, and anything under 86400 gives
    // 0, for which OnDraw prints no number.
    return remaining > 0 ? static_cast<int>(remaining / kSecondsPerDay) : 0;
}

void UICheckAttendanceWnd::OnCreate(int, int) {
    if (const CCheckAttendanceMgr* manager = CCheckAttendanceMgr::GetInstance()) {
        // Worked out once at creation, so the number doesn't change while the window stays open
        // past midnight. WallClockMs is divided down to the seconds DaysLeft expects.
        m_daysLeft = DaysLeft(platform::WallClockMs() / 1000, manager->GetEndDate());
    }
    m_okButton = new UIBmpTextButton();
    const std::string normal = AttendanceUI("bt_ok_normal.bmp");
    const std::string pressed = AttendanceUI("bt_ok_press.bmp");
    m_okButton->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    m_okButton->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_HOVER);
    m_okButton->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    // The bitmaps must be set before this, because the button takes its size from the largest of
    // them.
    m_okButton->Create(m_okButton->GetLargestWidth(), m_okButton->GetLargestHeight());
    m_okButton->Move(170, 376);
    // This id is the command that SendMsg answers by deleting the window.
    m_okButton->SetId(CMD_CLOSE);
    m_okButton->m_caption = MsgStr(kOkCaptionMsg);
    for (int look = UIBitmapButton::LOOK_NORMAL; look <= UIBitmapButton::LOOK_PRESSED; ++look) {
        m_okButton->SetTextStyle(look, 14, 0x313131, false, false, kCentreCaption, kCentreCaption);
    }
    AddChild(m_okButton);
}

void UICheckAttendanceWnd::OnProcess() {
    if (m_canAttend == 0 || m_nextLook == kNextLookPressed) {
        return;
    }
    // The lowest bit of the 100 ms count switches between looks 0 and 1: at 1250 ms it is 12 and
    // gives 0, at 1300 ms it is 13 and gives 1. A redraw is asked for only when the look changes,
    // not on each call.
    const int look = static_cast<int>((timeGetTime() / kBlinkPeriodMs) & 1);
    if (look != m_nextLook) {
        m_nextLook = look;
        Invalidate();
    }
}

POINT UICheckAttendanceWnd::CellOrigin(int index) {
    // Cells fill row by row: index 7 is column 2, row 1, so its corner is at 26 + 124 = 150 and 95
    // + 64 = 159.
    return POINT{kCellLeft + kCellStepX * (index % kColumns), kCellTop + kCellStepY * (index / kColumns)};
}

int UICheckAttendanceWnd::CellAt(int x, int y) const {
    const int dx = x - kCellLeft;
    const int dy = y - kCellTop;
    // Tested before dividing, since integer division rounds toward zero and a point just left of
    // or above the grid would otherwise land in column or row 0.
    if (dx < 0 || dy < 0) {
        return -1;
    }
    const int column = dx / kCellStepX;
    const int row = dy / kCellStepY;
    const int rows = std::max(kMinRows, (m_dayCount + kColumns - 1) / kColumns);
    // The remainders reject the gaps: x = 85 gives dx = 59, which is past the 59-pixel cell 0, and
    // x = 88 gives dx = 62, the first pixel of column 1. The result can still be beyond the last
    // day, because at least four rows react, so callers that look up a reward compare it with
    // m_dayCount.
    if (column >= kColumns || row >= rows || dx % kCellStepX >= kCellWidth || dy % kCellStepY >= kCellHeight) {
        return -1;
    }
    return row * kColumns + column;
}

std::vector<std::string> UICheckAttendanceWnd::GetStatusLines() const {
    // While the check-in is open the text names the day about to be taken, attended + 1;
    // afterwards it gives the count already reached.
    const std::string text = m_canAttend != 0 ? FormatMsgText(MsgStr(kCanAttendMsg), {m_attendedDays + 1})
                                              : FormatMsgText(MsgStr(kAttendedMsg), {m_attendedDays});
    std::vector<std::string> lines;
    if (!text.empty()) {
        WrapTextToWidth(text, lines, kStatusWidth, kStatusSize, true);
    }
    return lines;
}

void UICheckAttendanceWnd::OnDraw() {
    ClearDC(0xFFFF00FF);
    DrawBitmap(0, 0, LoadUIBitmap(AttendanceUI("attendance_bg.bmp")), false);
    const std::string title = FormatMsgText(MsgStr(kTitleMsg), {g_gameState.m_serverName});
    TextOutCentered(0, 41, title.c_str(), m_w, 0, 13, 0x203F66, true);
    std::int32_t start = 0;
    std::int32_t end = 0;
    if (const CCheckAttendanceMgr* manager = CCheckAttendanceMgr::GetInstance()) {
        start = manager->GetStartDate();
        end = manager->GetEndDate();
    }
    const std::string period =
        FormatMsgText(MsgStr(kPeriodMsg), {MonthOf(start), DayOf(start), MonthOf(end), DayOf(end)});
    TextOutCentered(0, 70, period.c_str(), m_w, 0, 12, 0x3950A4, true);
    TextOutCentered(345, 289, MsgStr(kDaysLeftLabelMsg), 109, 0, 14, 0x595939, true);
    if (m_daysLeft > 0) {
        const std::string days = IntToString(m_daysLeft, 0);
        TextOutCentered(368, 309, days.c_str(), 54, 0, 22, 0xFFFFFF, true);
    }
    TextOut(425, 318, MsgStr(kDaysLeftUnitMsg), 0, 0, 12, 0x595939, true);

    const std::vector<std::string> lines = GetStatusLines();
    const int n = static_cast<int>(lines.size());
    // Centres the block in a 77-pixel band below y = 95. Two lines give (77 - 30) / 2 + 95 = 118,
    // and the second line follows at 118 + 15 - 3 = 130.
    const int y0 = (77 - 15 * n) / 2 + kCellTop;
    for (int k = 0; k < n; ++k) {
        const int y = k == 0 ? y0 : y0 + 15 * k - 3;
        TextOutCentered(kStatusLeft, y, lines[static_cast<std::size_t>(k)].c_str(), kStatusWidth, 0, kStatusSize,
                        0x613CA5, true);
    }

    // The highlight is painted before the reward loop so that the item icon and day text of that
    // cell stay on top of it. SetProgress opens the check-in only while the attended count is
    // below the day count, so the cell exists.
    if (m_canAttend != 0) {
        static const char* const kLooks[] = {"bt_slot_a.bmp", "bt_slot_b.bmp", "bt_slot_press.bmp"};
        const POINT at = CellOrigin(m_attendedDays);
        const int look = std::clamp(m_nextLook, 0, kNextLookPressed);
        DrawBitmap(at.x, at.y, LoadUIBitmap(AttendanceUI(kLooks[look])), false);
    }
    for (int i = 0; i < m_dayCount; ++i) {
        const POINT at = CellOrigin(i);
        DrawItemIconWithCount(at.x + 17, at.y + 14, RewardItem(i + 1), true, false);
        const std::string day = FormatMsgText(MsgStr(kDayMsg), {i + 1});
        TextOutCentered(at.x, at.y + 45, day.c_str(), 58, 0, 12, 0xA44F3B, true);
    }
}

std::vector<UICheckAttendanceWnd::SSlotMark> UICheckAttendanceWnd::GetSlotMarks() const {
    std::vector<SSlotMark> marks;
    const int shown = std::min(m_attendedDays, m_dayCount);
    for (int i = 0; i < shown; ++i) {
        const POINT at = CellOrigin(i);
        // Only the last attended cell can get the complete picture, and only while no check-in is
        // open. With 3 days attended and today done, cells 0 and 1 get the off picture and cell 2
        // the complete one.
        const bool doneToday = i == shown - 1 && m_canAttend == 0;
        marks.push_back({at.x, at.y, AttendanceUI(doneToday ? "bt_slot_complete.tga" : "bt_slot_off.tga")});
    }
    return marks;
}

void UICheckAttendanceWnd::OnPostRender() {
    UIFrameWnd::OnPostRender();
    for (const SSlotMark& mark : GetSlotMarks()) {
        CTexture* texture = g_TexMgr.GetTexture(mark.texture.c_str(), 0);
        if (texture == nullptr) {
            continue;
        }
        // Marks are kept in window coordinates, so the window's position is added here to draw at
        // the right place on screen.
        DrawTexImage2D(static_cast<float>(m_x + mark.x), static_cast<float>(m_y + mark.y),
                       static_cast<float>(texture->GetImageWidth()), static_cast<float>(texture->GetImageHeight()),
                       kOpaqueWhite, texture);
    }
}

void UICheckAttendanceWnd::OnLBtnDown(int x, int y) {
    // CellAt returns -1 for a miss, and a negative progress value can make the attended count -1
    // too; the second test keeps those two from matching.
    if (CellAt(x, y) == m_attendedDays && m_attendedDays >= 0) {
        m_nextLook = kNextLookPressed;
        Invalidate();
    }
}

void UICheckAttendanceWnd::OnLBtnUp(int x, int y) {
    const int cell = CellAt(x, y);
    if (cell >= 0 && cell == m_attendedDays) {
        // Sent to the window itself instead of calling SendCheck directly, so the check of
        // m_canAttend in SendMsg applies and a click on a closed day sends nothing.
        SendMsg(this, UIM_COMMAND, kCheckCommand, cell, 0, 0);
    }
}

void UICheckAttendanceWnd::OnMouseHover(int x, int y) {
    const int cell = CellAt(x, y);
    if (cell < 0 || cell >= m_dayCount) {
        return;
    }
    std::string name;
    RewardItem(cell + 1).GetBaseName(name);
    CMode* mode = g_modeMgr.GetCurMode();
    if (name.empty() || mode == nullptr) {
        return;
    }
    int screenX = x;
    int screenY = y;
    // Converts both values in place from window to screen coordinates, which is why copies of the
    // parameters are passed.
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(name.c_str(), screenX, screenY - kBalloonRise, kNameBalloonColour, 0);
}

void UICheckAttendanceWnd::OnRBtnDown(int x, int y) {
    const int cell = CellAt(x, y);
    if (cell < 0 || cell >= m_dayCount) {
        return;
    }
    SItemRecord item = RewardItem(cell + 1);
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The item is passed by address and lives on this stack frame, so the receiver must take
        // what it needs before the call returns.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UICheckAttendanceWnd::SetProgress(std::int64_t value) {
    // 30 means 3 days attended with day 4 open, and 31 means 3 attended with today done. In a
    // 20-day event, 200 leaves nothing open because 20 is not below the day count.
    m_attendedDays = static_cast<int>(value / 10);
    // A negative value attends nothing.
    m_canAttend = value >= 0 && value % 10 == 0 && value / 10 < m_dayCount ? 1 : 0;
    Invalidate();
}

void UICheckAttendanceWnd::SendCheck() const {
    // The request id goes out low byte first: 0xAEF becomes EF 0A. The length passed to Send comes
    // from the packet size table, so it has to agree with this two-byte buffer.
    BYTE packet[2] = {static_cast<BYTE>(kCheckRequest & 0xFF), static_cast<BYTE>(kCheckRequest >> 8)};
    GetConnection().Send(CConnection::GetPacketSize(kCheckRequest), packet);
}

int UICheckAttendanceWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    if (message == UIM_COMMAND && a == kCheckCommand) {
        if (m_canAttend != 0) {
            SendCheck();
        }
    } else if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
    } else if (message == kProgressMsg) {
        SetProgress(static_cast<std::int64_t>(a));
    }
    // Handled messages go on to the base class as well, and its result is what the caller gets.
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
