// The status balloon: the description of the status icon under the mouse, beside the icon
// columns at the right edge of the screen, with the time left kept current.
#include "modes/game/status_balloon.h"

#include <string>

#include "app/mode.h"
#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/packet_field_readers.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCounterStatus = 373;
constexpr int kAmmoStatus = 695;
// Compared with >=, so the counter still shows at exactly 10,000 ms.
constexpr DWORD kCounterLifetime = 10001;
constexpr int kCounterMsg = 3026;
constexpr COLORREF kAmmoColor = 0xFABEBE;

constexpr int kHoursMsg = 1697;
constexpr int kMinutesMsg = 1807;
constexpr int kSecondsMsg = 1808;
// An end time with this value gives no remaining time text, just as 0 does.
constexpr std::uint32_t kNoEnd = 999999;

// Icon layout: rows of 35 px from y = 168 (the last 5 px of a row are dead), columns of
// 45 px leftwards from 18 px inside the right edge (the last 15 px are dead).
constexpr int kTop = 168;
constexpr int kRowPitch = 35;
constexpr int kRowDead = 5;
constexpr int kColumnPitch = 45;
constexpr int kColumnDead = 15;
constexpr int kRightInset = 18;
constexpr int kBalloonWrap = 35;
constexpr COLORREF kBalloonTextColor = 0xC0C0C0;
// A script that answers every line number would keep the line loop going: no status has
// this many lines.
constexpr int kMaxDescriptionLines = 100;

// Inside the dead part of its band: strictly between the next multiple at or above it
// minus the dead width, and that multiple.
bool InDeadZone(int offset, int pitch, int dead) {
    // The offset is rounded up to a multiple of the pitch. With pitch 45 and dead width 15,
    // offsets 31 to 44 are dead, while 30 and 45 are live; offset 0 is live too.
    const int next = (offset + pitch - 1) / pitch * pitch;
    return offset > next - dead && offset < next;
}

COLORREF LineColour(int first, int second, int third) {
    // COLORREF keeps red in the lowest byte, so (255, 128, 0) becomes 0x0080FF. The masks stop an
    // oversized component from spilling into its neighbour.
    return static_cast<COLORREF>(((third & 0xFF) << 16) | ((second & 0xFF) << 8) | (first & 0xFF));
}

} // namespace

// True means the status is the counter, even when there is nothing to show; callers must also
// check for empty text. The colour is written only along with a text.
bool GetStatusCounterText(int statusId, std::string* text, COLORREF* colour) {
    if (statusId != kCounterStatus) {
        return false;
    }
    text->clear();
    if (timeGetTime() - g_gameState.m_status373Time >= kCounterLifetime) {
        g_gameState.m_status373Count = 0;
        return true;
    }
    if (g_gameState.m_status373Count == 0) {
        return true;
    }
    *text = FormatMsgText(MsgStr(kCounterMsg), {g_gameState.m_status373Count});
    *colour = 0;
    return true;
}

// Follows the same contract as GetStatusCounterText: true with an empty text means that no
// ammunition item was found.
bool GetAmmoStatusText(int statusId, std::string* text, COLORREF* colour) {
    if (statusId != kAmmoStatus) {
        return false;
    }
    text->clear();
    const SItemRecord ammo = g_gameState.GetInventoryItem(g_gameState.GetSwapAmmoIndex());
    if (ammo.GetItemId() != 0) {
        *text = FormatMsgText("%s : %d", {ammo.GetDisplayName(), ammo.count});
        *colour = kAmmoColor;
    }
    return true;
}

// The texts of these two come from game state that can change while the mouse rests on the icon,
// so the balloon is rebuilt on each update instead of being kept.
bool IsSelfTextStatus(int statusId) { return statusId == kCounterStatus || statusId == kAmmoStatus; }

bool CGameMode::HasStatusIcon(int statusId) {
    if (IsStackingStatus(statusId)) {
        return false;
    }
    for (const SStatusIconEntry& entry : g_statusIconList) {
        if (entry.statusId == statusId) {
            return true;
        }
    }
    return false;
}

std::string CGameMode::GetStatusRemainingText(int statusId, int* kind) const {
    if (kind != nullptr) {
        *kind = statusId;
    }
    const SStatusIconEntry* found = nullptr;
    for (const SStatusIconEntry& entry : g_statusIconList) {
        // An entry stored as 42 answers a query for 12, and a query for 42 itself finds nothing.
        // The kind output receives the stored number, 42.
        const int id = entry.statusId == 42 ? 12 : entry.statusId;
        if (id == statusId) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        return "";
    }
    if (kind != nullptr) {
        *kind = found->statusId;
    }
    const auto end = static_cast<std::uint32_t>(found->values[0]);
    if (end == kNoEnd || end == 0) {
        return "";
    }
    std::uint32_t seconds = 0;
    if (g_isReplayPlayback != 0) {
        const CReplayMgr* replay = GetReplayMgr();
        const std::uint32_t clock = replay != nullptr ? replay->m_playClock : 0;
        const std::uint32_t left = end - clock;
        // The signed cast turns an end already behind the replay clock into a negative number, so
        // it counts as 0: end 5000 at clock 6000 leaves -1000.
        seconds = static_cast<std::int32_t>(left) >= 1000 ? left / 1000 : 0;
    } else {
        seconds = end / 1000 - timeGetTime() / 1000;
    }
    std::string text;
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds. Parts that are zero are left out,
    // so 0 seconds gives an empty text.
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = seconds % 3600 / 60;
    const std::uint32_t rest = seconds % 60;
    if (hours != 0) {
        text += FormatMsgText("%d %s", {hours, MsgStr(kHoursMsg)});
    }
    if (minutes != 0) {
        text += FormatMsgText(" %d %s", {minutes, MsgStr(kMinutesMsg)});
    }
    if (rest != 0) {
        text += FormatMsgText(" %d %s", {rest, MsgStr(kSecondsMsg)});
    }
    return text;
}

// Hides the balloon first and shows it again only if the mouse is on an icon with text, so the
// early returns leave it hidden. The hovered status is remembered between calls to avoid
// rebuilding the same description.
void CGameMode::UpdateStatusInfoBalloon(int x, int y) {
    UITransBalloonText* balloon = m_statusInfoBalloon;
    if (balloon != nullptr) {
        balloon->SetShow(0);
    }
    const int count = static_cast<int>(g_statusIconList.size());
    if (count == 0) {
        return;
    }
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    const int right = width - kRightInset;
    // At height 768 this gives 599 / 35 = 17 rows.
    const int rows = (height - 169) / kRowPitch;
    if (rows <= 0) {
        // A screen too low for one row of icons.
        m_hoveredStatusId = -1;
        return;
    }
    // Rounds up, so 20 icons in 17 rows need 2 columns.
    const int columns = (count + rows - 1) / rows;
    if (x < right - columns * kColumnPitch + kColumnDead || x > right || y < kTop || y > rows * kRowPitch + kTop) {
        m_hoveredStatusId = -1;
        return;
    }
    const int dx = right - x;
    const int dy = y - kTop;
    if (InDeadZone(dx, kColumnPitch, kColumnDead) || InDeadZone(dy, kRowPitch, kRowDead)) {
        // The hovered status is kept here, so moving back onto the same icon shows the existing
        // text again.
        return;
    }
    // Icons fill a column downwards before the next one starts to its left. With 17 rows, dx 50
    // and dy 40 give 1 + 1 * 17 = 18.
    const int position = dy / kRowPitch + dx / kColumnPitch * rows;
    if (position >= count) {
        return;
    }
    const int status = position < static_cast<int>(g_shownStatusIds.size()) ? g_shownStatusIds[position] : -1;
    if (status == -1) {
        m_hoveredStatusId = -1;
        if (balloon != nullptr) {
            balloon->SetText(" ", kBalloonWrap);
        }
        return;
    }
    CLuaHost* lua = g_gameState.m_luaState;
    int hasTimeLimit = 0;
    int timeLine = -1;
    if (lua != nullptr) {
        lua->CallFunction("GetTimeLimitInfo", "d>dd", status, &hasTimeLimit, &timeLine);
    }
    const std::string timeText = hasTimeLimit != 0 ? GetStatusRemainingText(status, nullptr) : std::string();

    // The same icon as before: its lines are still in the balloon, and the time line is refreshed
    // at the end.
    if (status == m_hoveredStatusId && balloon != nullptr && !IsSelfTextStatus(status)) {
        if (!balloon->GetLine(0).empty()) {
            balloon->SetShow(1);
        }
    } else {
        if (balloon != nullptr) {
            balloon->SetText(" ", kBalloonWrap);
        } else {
            balloon = new UITransBalloonText;
            balloon->Create(50, 50);
            g_windowMgr.AddWindow(balloon);
            balloon->SetFontSize(11);
            balloon->m_fontColor = kBalloonTextColor;
            m_statusInfoBalloon = balloon;
        }
        std::string text;
        COLORREF colour = 0;
        // Ammunition takes its text from the inventory and skips the script's description
        // altogether.
        const bool isAmmo = GetAmmoStatusText(status, &text, &colour);
        if (!isAmmo) {
            for (int line = 1; line <= kMaxDescriptionLines && lua != nullptr; ++line) {
                std::string lineText;
                int first = 0;
                int second = 0;
                int third = 0;
                // A line the script cannot give ends the lines.
                if (!lua->CallFunction("GetStateIconDescript", "dd>sddd", status, line, &lineText, &first, &second,
                                       &third) ||
                    lineText.empty()) {
                    break;
                }
                if (line == timeLine) {
                    lineText = FormatMsgText(lineText.c_str(), {timeText});
                }
                if (line == 1 || balloon->GetLine(0) == " ") {
                    balloon->SetColoredLine(lineText.c_str(), LineColour(first, second, third));
                } else {
                    balloon->AddColoredLine(lineText.c_str(), LineColour(first, second, third));
                }
            }
        } else if (!text.empty()) {
            balloon->SetColoredLine(text.c_str(), colour);
        }
        // The counter's line goes below the script's description of that status.
        if (GetStatusCounterText(status, &text, &colour) && !text.empty()) {
            balloon->AddColoredLine(text.c_str(), colour);
        }
        if (balloon->GetLine(0) != " ") {
            balloon->SetShow(1);
            // Position 18 with 17 rows is column 1, row 1: the balloon ends 75 px left of the
            // icons' right edge and starts at y = 206, or higher if it would run off the bottom.
            const int left = right - position / rows * kColumnPitch - balloon->GetWidth() - 30;
            int top = position % rows * kRowPitch + 171;
            if (top + balloon->GetHeight() > height) {
                top = height - balloon->GetHeight();
            }
            balloon->Move(left, top);
        }
        m_hoveredStatusId = status;
    }

    if (hasTimeLimit != 0 && !timeText.empty() && timeLine != -1 && balloon != nullptr && lua != nullptr) {
        std::string lineText;
        if (lua->CallFunction("GetStateIconDescript", "dd>s", status, timeLine, &lineText)) {
            balloon->ReplaceLine(FormatMsgText(lineText.c_str(), {timeText}).c_str(), timeLine - 1);
        }
    }
}
