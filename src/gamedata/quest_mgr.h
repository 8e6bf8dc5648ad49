// The quest catalogue singleton: the five quest lists that the quest scripts describe,
// counted once at start-up. The scripts run in the game state's main Lua state.
#pragma once

#include <string>
#include <vector>

class CQuestMgr {
public:
    CQuestMgr();
    virtual ~CQuestMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CQuestMgr* GetInstance();

    // Loads the quest scripts and counts their lists; true in every case.
    bool setQuestLuaData();

    // The list-table names; the list key of a name is its position + 2.
    const std::vector<std::string>& GetListNames() const { return m_listNames; }

    bool IsOk() const { return m_ready; }

private:
    bool m_ready = false;
    std::vector<std::string> m_listNames;
};
