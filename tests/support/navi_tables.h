// Navigation tables for route guide tests: the query functions the guide calls, written
// in Lua over plain tables that each test fills, and the messages the guide shows.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "foundation/lua_host.h"
#include "locale/msg_str.h"
#include "support/client_env.h"
#include "ui/windows/hud/navi_mgr.h"

namespace testsupport {

// Rows, as Lua table constructors without the outer braces:
//   maps    {file, display, kind, width, height}
//   npcs    {map, id, type, job, name, sprite, x, y}        (mobs the same)
//   links   {map, id, type, job, name, sprite, x, y, dest, dx, dy}
//   picks   {map, x, y, v1, ..., v9}
//   dist    {map, {{linkId, {{tag, id, distance}, ...}}, ...}}   (one per map, k = 1, 4, 7, ...)
//   npcdist {map, {{npcId, {{linkMap, linkId, distance}, ...}}, ...}}
//   scrolls {name, id, job, dest, dx, dy, {{linkId, distance}, ...}}
struct NaviTables {
    std::string maps, npcs, mobs, links, picks, dist, npcdist, scrolls;

    std::string Script() const {
        return "maps = {" + maps + "}\nnpcs = {" + npcs + "}\nmobs = {" + mobs + "}\nlinks = {" + links +
               "}\npicks = {" + picks + "}\ndist = {" + dist + "}\nnpcdist = {" + npcdist + "}\nscrolls = {" + scrolls +
               "}\n" + Functions();
    }

    static const char* Functions() {
        return "local function row(t, i) local r = t[i] if r == nil then return nil end return unpack(r) end\n"
               "function queryNavi_MapInfo(i) return row(maps, i) end\n"
               "function queryNavi_NpcInfo(i) return row(npcs, i) end\n"
               "function queryNavi_MobInfo(i) return row(mobs, i) end\n"
               "function queryNavi_LinkInfo(i) return row(links, i) end\n"
               "function queryNavi_PickNpc(i) return row(picks, i) end\n"
               "local function at(k) return (k - 1) / 3 + 1 end\n"
               "function queryNavi_Distance_Map(k) local r = dist[at(k)] if r == nil then return nil, 0 end "
               "return r[1], #r[2] end\n"
               "function queryNavi_Distance_Link(k, m) return dist[at(k)][2][m][1] end\n"
               "function queryNavi_Distance_Pass(k, m, p) local e = dist[at(k)][2][m][2][p] "
               "if e == nil then return 'NULL', 0, 0 end return e[1], e[2], e[3] end\n"
               "function queryNavi_NpcDistance_Map(k) local r = npcdist[at(k)] if r == nil then return nil, 0 end "
               "return r[1], #r[2] end\n"
               "function queryNavi_NpcDistance_Link(k, m) return npcdist[at(k)][2][m][1] end\n"
               "function queryNavi_NpcDistance_Pass(k, m, p) local e = npcdist[at(k)][2][m][2][p] "
               "if e == nil then return 'NULL', 0, 0 end return e[1], e[2], e[3] end\n"
               "function queryNavi_Scroll(t) local r = scrolls[t] if r == nil then return 'NULL', 0, 0, 'NULL', 0, 0 "
               "end return r[1], r[2], r[3], r[4], r[5], r[6] end\n"
               "function queryNavi_Scroll_Pass(t, q) local e = scrolls[t][7][q] if e == nil then return 0, 0 end "
               "return e[1], e[2] end\n";
    }
};

// Writes the script into the test's folder, loads it into the host and has the guide read
// its tables from it.
inline bool LoadNaviTables(const ClientEnv& env, CLuaHost& host, const std::string& script) {
    env.WriteFile("navi_tables.lua", script);
    if (!host.IsOpen()) {
        host.Open();
    }
    if (!host.LoadScript("navi_tables", false, true)) {
        return false;
    }
    return g_naviMgr.LoadTables(&host);
}

// A message table where every message is "M<id>" unless given.
inline void LoadNaviMessages(const ClientEnv& env, const std::map<int, std::string>& texts = {}) {
    std::map<int, std::string> all = {
        {2315, "[%s]"},       {2316, "via %s"}, {2317, "warp to %s"}, {2318, "gate to %s"}, {2262 + 1, "water %d"},
        {2272, "neutral %d"}, {2322, "$"},      {2323, "$lv"},        {2324, "~"},          {2325, "$all"}};
    for (const auto& [id, text] : texts) {
        all[id] = text;
    }
    std::string table;
    for (int id = 0; id < kMsgStrCount; ++id) {
        auto it = all.find(id);
        table += (it != all.end() ? it->second : "M" + std::to_string(id)) + "#\r\n";
    }
    env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
}

} // namespace testsupport

namespace testsupport {

// Plain 100 x 100 maps put straight into the route guide's tables; the tables and the
// guide are dropped again when the object goes.
class ScopedNaviMaps {
public:
    explicit ScopedNaviMaps(std::initializer_list<const char*> names) {
        g_naviMgr.LoadTables(nullptr);
        for (const char* name : names) {
            g_naviMgr.AddMap(new CNavi_ObjectList(g_naviMgr.GetMapCount(), name, name, 100, 100, 1));
        }
    }
    ~ScopedNaviMaps() {
        g_naviMgr.LoadTables(nullptr);
        g_naviMgr.noWindow = false;
        g_naviMgr.guideStarted = 0;
    }
    ScopedNaviMaps(const ScopedNaviMaps&) = delete;
    ScopedNaviMaps& operator=(const ScopedNaviMaps&) = delete;
};

} // namespace testsupport

namespace testsupport {

// What the last start asked of the guide: "guide <kind> <target text> <option bits> <no
// window>" for a guide (its target is set even when no route was found) or "search
// <query> <kind>" for a destination search; empty when neither.
inline std::string DescribeNaviStart() {
    const SNaviSearchResult target = g_naviMgr.GetTarget();
    if (target.kind >= 0) {
        return "guide " + std::to_string(target.kind) + " " + target.name + " " +
               std::to_string(g_naviMgr.permitLinks202to204) + std::to_string(g_naviMgr.useScrolls) +
               std::to_string(g_naviMgr.permitLinks205) + " " + std::to_string(g_naviMgr.noWindow);
    }
    if (!g_naviMgr.label.empty()) {
        return "search " + g_naviMgr.label + " " + std::to_string(g_naviMgr.searchKind);
    }
    return std::string();
}

} // namespace testsupport
