/*
 * Keeps a time as UTC seconds and breaks it into local calendar fields on demand. The calendar
 * getters run ToLocal afresh on each call, so their results follow the process's time zone; Set
 * goes the other way through mktime, and AddTime and IsBefore work on the bare seconds.
 */
#include "foundation/date_time.h"

#include <ctime>

#include "platform/win32/win_time.h"

namespace {

std::tm ToLocal(std::int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Seconds since 1970 now, from the platform's wall clock (which tests can set).
std::int64_t Now() {
    std::int64_t ms = platform::WallClockMs();
    // Rounds down on both sides of 1970: -1 ms gives -(1000 / 1000) = -1, not 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

int CDateTime::GetMonth() const { return ToLocal(m_time).tm_mon + 1; }
int CDateTime::GetDay() const { return ToLocal(m_time).tm_mday; }
int CDateTime::GetHour() const { return ToLocal(m_time).tm_hour; }
int CDateTime::GetMinute() const { return ToLocal(m_time).tm_min; }
int CDateTime::GetSecond() const { return ToLocal(m_time).tm_sec; }

void CDateTime::GetFields(Fields& out) {
    if (m_time < 0) {
        m_time = 0;
    }
    std::tm local = ToLocal(m_time);
    out.year = static_cast<WORD>(local.tm_year + 1900);
    out.month = static_cast<WORD>(local.tm_mon + 1);
    out.day = static_cast<WORD>(local.tm_mday);
    out.hour = static_cast<WORD>(local.tm_hour);
    out.minute = static_cast<WORD>(local.tm_min);
    out.second = static_cast<WORD>(local.tm_sec);
    out.reserved = 0;
}

std::int64_t CDateTime::Set(int year, int month, int day, int hour) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // The hour is taken as standard time. mktime also carries out-of-range fields over, so 32
    // January becomes 1 February.
    local.tm_isdst = 0;
    m_time = static_cast<std::int64_t>(std::mktime(&local));
    return m_time;
}

void CDateTime::AddTime(int days, int hours, int minutes) {
    // Widened before multiplying, because 24856 days already exceed a signed 32-bit count of
    // seconds. A day is a flat 86400 seconds, whatever the local clock does.
    m_time += static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
              static_cast<std::int64_t>(minutes) * 60;
}

bool CDateTime::IsBefore(std::int64_t time) const { return m_time < time; }

void CDateTime::SetNow() { m_time = Now(); }

void CDateTime::GetDate(WORD& year, WORD& month, WORD& day, WORD& hour) const {
    std::tm local = ToLocal(m_time);
    year = static_cast<WORD>(local.tm_year + 1900);
    month = static_cast<WORD>(local.tm_mon + 1);
    day = static_cast<WORD>(local.tm_mday);
    hour = static_cast<WORD>(local.tm_hour);
}
