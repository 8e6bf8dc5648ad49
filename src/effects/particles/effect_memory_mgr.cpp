#include "effects/particles/effect_memory_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CEffectMemoryMgr* g_instance = nullptr;

} // namespace

CEffectMemoryMgr::CEffectMemoryMgr() : m_ready(true) {}

CEffectMemoryMgr::~CEffectMemoryMgr() = default;

bool CEffectMemoryMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CEffectMemoryMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CEffectMemoryMgr* CEffectMemoryMgr::GetInstance() { return g_instance; }
