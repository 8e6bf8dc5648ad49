#include "ui/windows/hud/cooltimer_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CCooltimerMgr* g_instance = nullptr;

} // namespace

CCooltimerMgr::CCooltimerMgr() : m_ready(true) {}

CCooltimerMgr::~CCooltimerMgr() = default;

bool CCooltimerMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CCooltimerMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CCooltimerMgr* CCooltimerMgr::GetInstance() { return g_instance; }
