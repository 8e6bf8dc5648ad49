#include "ui/windows/social/tsdex_system_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CTsdexSystemMgr* g_instance = nullptr;

} // namespace

CTsdexSystemMgr::CTsdexSystemMgr() : m_valid(true) {}

CTsdexSystemMgr::~CTsdexSystemMgr() = default;

bool CTsdexSystemMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTsdexSystemMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CTsdexSystemMgr* CTsdexSystemMgr::GetInstance() { return g_instance; }
