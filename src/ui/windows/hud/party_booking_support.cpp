/*
 * Turns job, group and region numbers into labels and lists for the party booking windows, checks
 * level text and binds saved places. Region names, maps and the highest level are read from
 * g_gameState at each call, so a window sees what the state holds at that moment.
 */
#include "ui/windows/hud/party_booking_support.h"

#include <cctype>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace partybooking {

namespace {

// Both tables are indexed by group - 1 and cover jobs 1 to 63 without gaps: group 2 starts at 5
// and has 6 jobs, so group 3 starts at 11.
constexpr int kFirstJobs[kGroupCount] = {1, 5, 11, 24, 30, 37, 43, 56};
constexpr int kJobCounts[kGroupCount] = {4, 6, 13, 6, 7, 6, 13, 8};
constexpr int kFirstJobNameMsg = 1711; // jobs 1 to 4
constexpr int kOtherJobNameMsg = 1624; // jobs from 5 on
constexpr int kFirstGroupMsg = 1754;   // + group 1-8

} // namespace

int FirstJobOfGroup(int group) { return group >= 1 && group <= kGroupCount ? kFirstJobs[group - 1] : 0; }

int JobCountOfGroup(int group) { return group >= 1 && group <= kGroupCount ? kJobCounts[group - 1] : 0; }

// The job number is added to the base: job 4 gives message 1715, job 5 gives 1629.
std::string JobLabel(int job) { return MsgStr(job <= 4 ? kFirstJobNameMsg + job : kOtherJobNameMsg + job); }

std::string GroupLabel(int group) {
    return MsgStr(group >= 1 && group <= kGroupCount ? kFirstGroupMsg + group : kAnyJobMsg);
}

const std::vector<std::string>& RegionNames() { return g_gameState.m_partyBooking.m_regionNames; }

std::vector<std::string> MapNamesOfRegion(int regionId) {
    std::vector<std::string> names;
    const auto& regions = g_gameState.m_partyBooking.m_regionMaps;
    if (auto it = regions.find(regionId); it != regions.end()) {
        for (const SPartyBookingMap& map : it->second) {
            names.push_back(map.name);
        }
    }
    return names;
}

int MaxLevel() { return g_gameState.m_externalSettings.baseLevel3rd; }

bool ParseLevel(const std::string& text, int& level) {
    long long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        // Past any level: keeps the number from overflowing.
        if (value < 1000000000LL) {
            value = value * 10 + (c - '0');
        }
    }
    // The loop can leave up to 9999999999, which an int cannot hold, so the result is capped. When
    // the text is refused, level keeps its old value.
    level = static_cast<int>(value < 1000000000LL ? value : 1000000000LL);
    return true;
}

void ShowBox(const std::string& text) { g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, "message", 280, 120, 0); }

void ShowMsgBox(int msgId) { ShowBox(MsgStr(msgId)); }

void ShowLevelRangeBox() { ShowBox(FormatMsgText(MsgStr(kLevelRangeMsg), {MaxLevel()})); }

void BindRect(UIWindow& window, const char* className, UIWindowRect*& slot, std::intptr_t a) {
    auto* rect = reinterpret_cast<UIWindowRect*>(a);
    // A null place leaves both slot and window untouched.
    if (rect == nullptr) {
        return;
    }
    slot = rect;
    // The reset writes into the saved entry itself through rect, so the Move below already uses
    // the new values.
    if (!IsWindowRectValid(className, *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        StoreWindowRect(rect, window);
    }
    window.Move(rect->x, rect->y);
}

} // namespace partybooking
