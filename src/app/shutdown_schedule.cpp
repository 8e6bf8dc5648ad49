/*
 * Works out when a chat notice of the coming shutdown is due and posts it. Setup measures the
 * seconds left and ChooseNextNotice turns them into the task's next interval; Run posts a line
 * and, for the notices in the table, counts it and picks the interval after it. The table has to
 * stay in descending order, because the choice walks it forwards and does not go back.
 */
#include "app/shutdown_schedule.h"

#include <string>

#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "ui/framework/ui_window_mgr.h"

const int kShutdownNoticeTable[kShutdownNoticeCount] = {1800, 900, 600, 300, 180, 60};

namespace {

constexpr int kMidnightNoticeMsg = 2020;
constexpr int kDatedNoticeMsg = 2348;
constexpr int kHoursNoticeMsg = 2349;

void AddNoticeLine(const std::string& text) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kShutdownNoticeColour, 0, 0);
}

// A plain narrowing could flip the sign of a huge difference and make a far end look past.
int ClampSeconds(std::int64_t seconds) {
    if (seconds > 0x7FFFFFFF) {
        return 0x7FFFFFFF;
    }
    return seconds < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int>(seconds);
}

} // namespace

void ChooseNextNotice(CSchedule& schedule, int secondsLeft, int& noticesShown) {
    // A notice exactly due now (d = 0) is passed over: an interval of 0 would never run.
    while (noticesShown < kShutdownNoticeCount) {
        // With 900 seconds left, 1800 gives -900 and 900 gives 0, so both are passed over and 600
        // sets the interval to 300. noticesShown is then 2 although nothing was shown.
        const int d = secondsLeft - kShutdownNoticeTable[noticesShown];
        if (d > 0) {
            schedule.m_interval = d;
            return;
        }
        ++noticesShown;
    }
}

CShutDownSchedule::CShutDownSchedule(std::int64_t lastRun, int interval, int kind)
    : CSchedule(lastRun, interval, kind) {}

CShutDownSchedule::~CShutDownSchedule() = default;

bool CShutDownSchedule::Setup(std::int64_t startTime) {
    m_startDate = std::make_unique<CDateTime>(startTime);
    WORD year = 0;
    WORD month = 0;
    WORD day = 0;
    WORD hour = 0;
    m_startDate->GetDate(year, month, day, hour);
    if (hour < 6) {
        m_active = 0;
        return false;
    }
    m_endDate.Set(year, month, day + 1, 0);
    m_secondsLeft = ClampSeconds(m_endDate.GetTime() - startTime);
    ChooseNextNotice(*this, m_secondsLeft, m_noticesShown);
    return true;
}

void CShutDownSchedule::Run(std::int64_t) {
    if (m_startDate == nullptr) {
        // Never given a start time, so it has no end date.
        m_active = 0;
        return;
    }
    if (m_noticesShown > kShutdownNoticeCount - 1) {
        m_active = 0;
        return;
    }
    // Count and interval stay as they are, so the notice is still owed on a later run.
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    AddNoticeLine(MsgStr(kMidnightNoticeMsg));
    ++m_noticesShown;
    // m_secondsLeft still holds the value from Setup, so these intervals all count from the start
    // time: a start at 23:00 gives 1800, then 2700, then 3000.
    ChooseNextNotice(*this, m_secondsLeft, m_noticesShown);
}

CPartialShutDownSchedule::CPartialShutDownSchedule(std::int64_t lastRun, int interval, int kind)
    : CSchedule(lastRun, interval, kind) {}

CPartialShutDownSchedule::~CPartialShutDownSchedule() = default;

void CPartialShutDownSchedule::Setup(std::int64_t endTime, std::int64_t startTime) {
    m_endDate = std::make_unique<CDateTime>(endTime);
    m_startDate = std::make_unique<CDateTime>(startTime);
    if (endTime <= startTime) {
        return;
    }
    m_secondsLeft = ClampSeconds(endTime - startTime);
    if (m_secondsLeft < 3600) {
        ChooseNextNotice(*this, m_secondsLeft, m_noticesShown);
    } else if (m_secondsLeft < 7200) {
        // 5400 seconds left give an interval of 2400, after which 3000 remain.
        m_interval = m_secondsLeft - 3000;
    }
}

void CPartialShutDownSchedule::Run(std::int64_t now) {
    CSchedule::Run(now);
    if (m_endDate == nullptr) {
        m_active = 0;
        return;
    }
    // Measured afresh on each run, so a late run drops the notices it missed: at 100 seconds left
    // with none shown, one line is posted and the next interval is 40, for the 60-second notice.
    m_secondsLeft = ClampSeconds(m_endDate->GetTime() - now);
    // 7500 seconds read as 2 hours 5 minutes. These lines are not counted and leave m_interval
    // alone.
    if (m_secondsLeft >= 3600) {
        const int hours = m_secondsLeft / 3600;
        const int minutes = m_secondsLeft % 3600 / 60;
        AddNoticeLine(FormatMsgText(MsgStr(kHoursNoticeMsg), {hours, minutes}));
        return;
    }
    if (m_noticesShown > kShutdownNoticeCount - 1) {
        m_active = 0;
        return;
    }
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    CDateTime::Fields date{};
    m_endDate->GetFields(date);
    AddNoticeLine(
        FormatMsgText(MsgStr(kDatedNoticeMsg),
                      {static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day),
                       static_cast<int>(date.hour), static_cast<int>(date.minute), static_cast<int>(date.second)}));
    ++m_noticesShown;
    ChooseNextNotice(*this, m_secondsLeft, m_noticesShown);
}
