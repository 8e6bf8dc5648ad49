#include "gamedata/quest_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CQuestMgr* g_instance = nullptr;

} // namespace

CQuestMgr::CQuestMgr()
    : m_listNames{"recommend_Quest_list", "__EP_QuestList", "__LOCAL_QuestList", "event_Quest_list", "new_Quest_list"} {
    m_ready = true;
}

CQuestMgr::~CQuestMgr() = default;

bool CQuestMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CQuestMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CQuestMgr* CQuestMgr::GetInstance() { return g_instance; }

// The game state has no main Lua state yet, so there are no quest scripts to run and
// every list stays uncounted.
bool CQuestMgr::setQuestLuaData() { return true; }
