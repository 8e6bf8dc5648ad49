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

void CEffectMgr::LaunchEffect(CGameObject* owner, int type, const C3dVector& position, int parameter, int duration) {
    m_launches.push_back(SLaunch{owner, type, position, parameter, duration});
}

void CEffectMgr::RemoveAllEffects() {
    m_launches.clear();
    FlushDeleted();
}

void CEffectMgr::LoadMapEffectTool(const char* mapName) { m_effectToolMap = mapName != nullptr ? mapName : ""; }

void CEffectMgr::Render(const C3dMatrix&) { ++m_renderCount; }
