// A point in time as seconds since 1970-01-01 00:00 UTC (64-bit), read in local time.
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

class CDateTime {
public:
    struct Fields {
        WORD year;
        WORD month;
        WORD day;
        WORD hour;
        WORD minute;
        WORD second;
        DWORD reserved; // always 0
    };

    CDateTime() = default;
    explicit CDateTime(std::int64_t time) : m_time(time) {}

    std::int64_t GetTime() const { return m_time; }

    int GetMonth() const; // 1-12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // Fills the record in local time; a negative stored time is first set to 0.
    void GetFields(Fields& out);

    // Stores the local time of that hour (minutes and seconds 0) and returns it.
    std::int64_t Set(int year, int month, int day, int hour);

    void AddTime(int days, int hours, int minutes);
    bool IsBefore(std::int64_t time) const;
    void SetNow();
    void GetDate(WORD& year, WORD& month, WORD& day, WORD& hour) const;

private:
    std::int64_t m_time = 0;
};
