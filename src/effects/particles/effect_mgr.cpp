#include "effects/particles/effect_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CEffectMgr* g_instance = nullptr;

} // namespace

CEffectMgr::CEffectMgr() : m_isRegistered(true) {}

CEffectMgr::~CEffectMgr() = default;

bool CEffectMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CEffectMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CEffectMgr* CEffectMgr::GetInstance() { return g_instance; }

void CEffectMgr::FlushDeleted() {}
