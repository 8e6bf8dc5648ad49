#include "effects/particles/effect_mgr.h"

#include "actors/render_object.h"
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
    const auto* object = dynamic_cast<const CRenderObject*>(owner);
    m_launches.push_back(SLaunch{owner, object != nullptr ? object->m_id : 0, type, position, parameter, duration, -1});
}

CEffectMgr::SLaunch* CEffectMgr::FindEffect(int ownerId, int type) {
    for (SLaunch& launch : m_launches) {
        if (launch.ownerId == ownerId && launch.type == type) {
            return &launch;
        }
    }
    return nullptr;
}

bool CEffectMgr::StopEffect(int ownerId, int type) {
    const SLaunch* launch = FindEffect(ownerId, type);
    if (launch == nullptr) {
        return false;
    }
    m_launches.erase(m_launches.begin() + (launch - m_launches.data()));
    return true;
}

void CEffectMgr::RemoveAllEffects() {
    m_launches.clear();
    FlushDeleted();
}

void CEffectMgr::LoadMapEffectTool(const char* mapName) { m_effectToolMap = mapName != nullptr ? mapName : ""; }

void CEffectMgr::Render(const C3dMatrix&) { ++m_renderCount; }
