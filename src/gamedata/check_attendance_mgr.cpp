/*
 * Loads the attendance period and the daily rewards from a Lua data file and answers lookups by
 * day. Each callback checks its arguments in order, then stores through g_instance, so the
 * instance has to exist before the file runs. Refused rewards go back to the script as a text
 * naming the values.
 */
#include "gamedata/check_attendance_mgr.h"

#include <lua.hpp>

#include <string>

#include "foundation/singleton_instance.h"
#include "foundation/text_utils.h"
#include "gamedata/lua_data_loader.h"

namespace {

CCheckAttendanceMgr* g_instance = nullptr;

// InsertCheckAttendanceConfig(start date, end date)
int LuaInsertCheckAttendanceConfig(lua_State* state) {
    constexpr int n = 2;
    if (!LuaDataIsNumber(state, 1, n)) {
        return LuaDataAnswer(state, false, "[InsertCheckAttendanceConfig] argument 1st is must number");
    }
    if (!LuaDataIsNumber(state, 2, n)) {
        return LuaDataAnswer(state, false, "[InsertCheckAttendanceConfig] argument 2nd is must number");
    }
    // Without a manager the dates are dropped and the script still hears "good".
    if (g_instance != nullptr) {
        g_instance->SetPeriod(LuaDataInt(state, 1, n), LuaDataInt(state, 2, n));
    }
    return LuaDataAnswer(state, true, "good");
}

// InsertCheckAttendanceReward(day, item id, count); the item id may come as a text.
int LuaInsertCheckAttendanceReward(lua_State* state) {
    constexpr int n = 3;
    if (!LuaDataIsNumber(state, 1, n)) {
        return LuaDataAnswer(state, false, "[InsertCheckAttendanceReward] argument 1st is must number");
    }
    if (!LuaDataIsString(state, 2, n)) {
        return LuaDataAnswer(state, false, "[InsertCheckAttendanceReward] argument 2nd is must string");
    }
    if (!LuaDataIsNumber(state, 3, n)) {
        return LuaDataAnswer(state, false, "[InsertCheckAttendanceReward] argument 3rd is must number");
    }
    const std::int32_t day = LuaDataInt(state, 1, n);
    const std::int32_t itemId = LuaDataInt(state, 2, n);
    std::string text;
    // Item 0 is what GetReward gives for a day without a reward, so a stored 0 could not be told
    // from a missing entry.
    if (itemId == 0) {
        FormatString(text, "[InsertCheckAttendanceReward] Check ItemID : %d", itemId);
        return LuaDataAnswer(state, false, text.c_str());
    }
    const std::int32_t count = LuaDataInt(state, 3, n);
    // Zero and negative counts are both refused, so a stored reward that came through this
    // callback has at least one item.
    if (count <= 0) {
        FormatString(text, "[InsertCheckAttendanceReward] Check ItemCnt : [%d] %d", itemId, count);
        return LuaDataAnswer(state, false, text.c_str());
    }
    // Only a day already filled leads to this error; a missing manager skips the insertion and
    // falls through to "good".
    if (g_instance != nullptr && !g_instance->InsertReward(day, itemId, count)) {
        FormatString(text, "[InsertCheckAttendanceReward] Day %d has a reward already : [%d] %d", day, itemId, count);
        return LuaDataAnswer(state, false, text.c_str());
    }
    return LuaDataAnswer(state, true, "good");
}

} // namespace

CCheckAttendanceMgr::CCheckAttendanceMgr() : m_ok(true) {}

CCheckAttendanceMgr::~CCheckAttendanceMgr() = default;

bool CCheckAttendanceMgr::CreateInstance() {
    if (!CreateSingletonInstance(g_instance)) {
        return false;
    }
    if (!g_instance->LoadCheckAttendance()) {
        // A failed load may have stored some of the days already, so the whole manager goes
        // instead of leaving a partial table to its readers.
        DestroyInstance();
        return false;
    }
    return true;
}

void CCheckAttendanceMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CCheckAttendanceMgr* CCheckAttendanceMgr::GetInstance() { return g_instance; }

bool CCheckAttendanceMgr::LoadCheckAttendance() {
    return LoadLuaDataFile("System\\CheckAttendance.lub", "CCheckAttendanceMgr",
                           {{"InsertCheckAttendanceConfig", LuaInsertCheckAttendanceConfig},
                            {"InsertCheckAttendanceReward", LuaInsertCheckAttendanceReward}},
                           LuaDataErrorForm::Formatted);
}

// When the script sets the period more than once, the last call counts.
void CCheckAttendanceMgr::SetPeriod(std::int32_t startDate, std::int32_t endDate) {
    m_startDate = startDate;
    m_endDate = endDate;
}

bool CCheckAttendanceMgr::InsertReward(std::int32_t day, std::int32_t itemId, std::int32_t count) {
    // An existing entry is left untouched and second is then false: after day 3 gets item 501, a
    // later call for day 3 with item 502 keeps 501.
    return m_rewards.try_emplace(day, itemId, count).second;
}

CCheckAttendanceMgr::lcReward CCheckAttendanceMgr::GetReward(std::int32_t day) const {
    auto it = m_rewards.find(day);
    // Returns a copy, so the caller's reward does not depend on the map or the manager staying
    // alive.
    return it != m_rewards.end() ? it->second : lcReward();
}
