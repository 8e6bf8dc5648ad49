#include "sprites/ui_resource_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CUIResourceMgr* g_instance = nullptr;

} // namespace

CUIResourceMgr::CUIResourceMgr() : m_ok(true) {}

CUIResourceMgr::~CUIResourceMgr() = default;

bool CUIResourceMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CUIResourceMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CUIResourceMgr* CUIResourceMgr::GetInstance() { return g_instance; }
