#include "ui/windows/social/entry_queue_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CEntryQueueMgr* g_instance = nullptr;

} // namespace

CEntryQueueMgr::CEntryQueueMgr() : m_ok(true) {}

CEntryQueueMgr::~CEntryQueueMgr() = default;

bool CEntryQueueMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CEntryQueueMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CEntryQueueMgr* CEntryQueueMgr::GetInstance() { return g_instance; }
