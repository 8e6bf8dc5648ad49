#include "effects/particles/effect_mgr.h"

#include <new>

namespace {

CEffectMgr* g_instance = nullptr;

} // namespace

CEffectMgr::CEffectMgr() : m_isRegistered(true) {}

CEffectMgr::~CEffectMgr() = default;

bool CEffectMgr::CreateInstance() {
    if (g_instance != nullptr) {
        return false;
    }
    g_instance = new (std::nothrow) CEffectMgr();
    return g_instance != nullptr;
}

void CEffectMgr::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CEffectMgr* CEffectMgr::GetInstance() { return g_instance; }

void CEffectMgr::FlushDeleted() {}
