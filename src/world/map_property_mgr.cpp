/*
 * Keeps one table of integer values per map behind a single shared manager; reading a map or key
 * that was never set gives 0 and adds nothing, so a stored 0 and an unset value look the same.
 */
#include "world/map_property_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CMapPropertyMgr* g_instance = nullptr;

} // namespace

std::int32_t CMapProperty::GetValue(std::int32_t key) const {
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : 0;
}

CMapPropertyMgr::CMapPropertyMgr() : m_ok(true) {}

CMapPropertyMgr::~CMapPropertyMgr() = default;

bool CMapPropertyMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CMapPropertyMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CMapPropertyMgr* CMapPropertyMgr::GetInstance() { return g_instance; }

void CMapPropertyMgr::SetProperty(std::int32_t map, std::int32_t key, std::int32_t value) {
    // The first value for a map creates its table; a repeated key overwrites the old value.
    m_maps[map].SetValue(key, value);
}

std::int32_t CMapPropertyMgr::GetProperty(std::int32_t map, std::int32_t key) const {
    auto it = m_maps.find(map);
    return it != m_maps.end() ? it->second.GetValue(key) : 0;
}
