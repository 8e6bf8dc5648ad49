// Integer properties per map: for a map number and a key, one value. Filled from
// "MapInfoTable.scp" at start-up and by the server's map-property packet.
#pragma once

#include <cstdint>
#include <map>

class CMapProperty {
public:
    virtual ~CMapProperty() = default;

    void SetValue(std::int32_t key, std::int32_t value) { m_values[key] = value; }
    // 0 when the key is not set.
    std::int32_t GetValue(std::int32_t key) const;

private:
    std::map<std::int32_t, std::int32_t> m_values;
};

class CMapPropertyMgr {
public:
    CMapPropertyMgr();
    virtual ~CMapPropertyMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CMapPropertyMgr* GetInstance();

    void SetProperty(std::int32_t map, std::int32_t key, std::int32_t value);
    // 0 when the map has no entry or the key is not set.
    std::int32_t GetProperty(std::int32_t map, std::int32_t key) const;
    void Clear() { m_maps.clear(); }

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
    std::map<std::int32_t, CMapProperty> m_maps;
};
