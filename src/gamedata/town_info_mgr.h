// The town information table: per map, the facilities the map windows mark, in the
// order the data file "System\Towninfo.lub" adds them. Filled once at start-up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct STownInfo {
    std::int32_t kind = -1; // 0..9, the index into the icon table
    std::string name;
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::string icon; // empty marks the end of a map's list
};

class CTownInfoMgr {
public:
    CTownInfoMgr();
    virtual ~CTownInfoMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CTownInfoMgr* GetInstance();

    // Runs the data file; true only when its "main" reports success.
    bool LoadTable();
    void AddTownInfo(const std::string& mapName, const std::string& name, std::int32_t x, std::int32_t y,
                     std::int32_t kind);
    // The map's record at the index (the map name is cut before its first '.'), or the
    // empty record.
    STownInfo GetTownInfo(const std::string& mapName, std::uint32_t index) const;

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
    std::map<std::string, std::vector<STownInfo>> m_table;
};
