// The daily attendance check of "System\CheckAttendance.lub": the event's first and last
// day (year * 10000 + month * 100 + day) and the reward of each attendance day, filled
// once when the manager is made and read by the attendance window.
#pragma once

#include <cstdint>
#include <map>

class CCheckAttendanceMgr {
public:
    class lcReward {
    public:
        lcReward() = default;
        lcReward(std::int32_t itemId, std::int32_t count) : m_itemId(itemId), m_count(count) {}
        virtual ~lcReward() = default;

        std::int32_t m_itemId = 0;
        std::int32_t m_count = 0;
    };

    CCheckAttendanceMgr();
    virtual ~CCheckAttendanceMgr();

    // Makes the manager and loads the file; false (and no manager) when one exists
    // already or the load fails.
    static bool CreateInstance();
    static void DestroyInstance();
    static CCheckAttendanceMgr* GetInstance();

    // Runs the data file; true only when its "main" reports success.
    bool LoadCheckAttendance();

    // Replaces both dates; neither is examined.
    void SetPeriod(std::int32_t startDate, std::int32_t endDate);
    // False, changing nothing, when the day has a reward already.
    bool InsertReward(std::int32_t day, std::int32_t itemId, std::int32_t count);

    // Item 0 and count 0 when the day has no reward.
    lcReward GetReward(std::int32_t day) const;

    std::int32_t GetStartDate() const { return m_startDate; }
    std::int32_t GetEndDate() const { return m_endDate; }
    std::size_t GetRewardCount() const { return m_rewards.size(); }

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
    std::int32_t m_startDate = 0;
    std::int32_t m_endDate = 0;
    std::map<std::int32_t, lcReward> m_rewards;
};
