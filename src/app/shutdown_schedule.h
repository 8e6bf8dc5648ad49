// Tasks that warn the player of a coming server shutdown in the chat window: one that
// counts down to the next midnight, one that counts down to a given end time.
#pragma once

#include <cstdint>
#include <memory>

#include "app/time_scheduler.h"
#include "foundation/date_time.h"

// Seconds before the end at which the notices come, in order.
constexpr int kShutdownNoticeCount = 6;
extern const int kShutdownNoticeTable[kShutdownNoticeCount];

// Chat colour of the notices (yellow, as a GDI colour).
constexpr DWORD kShutdownNoticeColour = 0x00FFFF;

class CShutDownSchedule : public CSchedule {
public:
    CShutDownSchedule(std::int64_t lastRun, int interval, int kind);
    ~CShutDownSchedule() override;

    // Counts down from `startTime` to 00:00 of the next day. A start before 6:00 has no
    // end date: the task is refused (made inactive) and false is returned.
    bool Setup(std::int64_t startTime);
    // Shows message 2020 while the game mode exists; inactive after the sixth notice.
    void Run(std::int64_t now) override;

    std::unique_ptr<CDateTime> m_startDate;
    CDateTime m_endDate;
    int m_secondsLeft = 0;
    int m_noticesShown = 0;
};

class CPartialShutDownSchedule : public CSchedule {
public:
    CPartialShutDownSchedule(std::int64_t lastRun, int interval, int kind);
    ~CPartialShutDownSchedule() override;

    // Under an hour left the next notice is chosen; from one to two hours the first
    // comes when 50 minutes remain; from two hours on the given interval stays.
    void Setup(std::int64_t endTime, std::int64_t startTime);
    // At an hour or more left: message 2349 (hours, minutes). Below: message 2348 with
    // the end date, six times, then the task becomes inactive.
    void Run(std::int64_t now) override;

    std::unique_ptr<CDateTime> m_startDate;
    std::unique_ptr<CDateTime> m_endDate;
    int m_secondsLeft = 0;
    int m_noticesShown = 0;
};

// From the count of notices shown on: the first notice that still lies ahead becomes
// the interval (seconds left - notice time, which must be positive).
void ChooseNextNotice(CSchedule& schedule, int secondsLeft, int& noticesShown);
