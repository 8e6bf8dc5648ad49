#include "gamedata/clan_info_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CClanInfoMgr* g_instance = nullptr;

} // namespace

CClanInfoMgr::CClanInfoMgr() : m_valid(true) {}

CClanInfoMgr::~CClanInfoMgr() = default;

bool CClanInfoMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CClanInfoMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CClanInfoMgr* CClanInfoMgr::GetInstance() { return g_instance; }
