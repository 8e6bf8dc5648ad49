#include "ui/framework/tag_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CTagMgr* g_instance = nullptr;

} // namespace

CTagMgr::CTagMgr() : m_flag(1) {}

CTagMgr::~CTagMgr() = default;

bool CTagMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTagMgr::Release() { DestroySingletonInstance(g_instance); }

CTagMgr* CTagMgr::GetInstance() { return g_instance; }
