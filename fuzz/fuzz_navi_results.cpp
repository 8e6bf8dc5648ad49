// The route guide's result list as a replay hands it over: any bytes must load without
// reading outside them, and what loaded must write and load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/windows/hud/navi_mgr.h"

namespace {

void FillMaps() {
    if (g_naviMgr.GetMapCount() != 0) {
        return;
    }
    for (const char* name : {"alpha", "beta", "twenty_bytes_name_xx"}) {
        auto* map = new CNavi_ObjectList(g_naviMgr.GetMapCount(), name, name, 100, 100, 5001);
        map->AddNpc(new CNavi_Object(100, 50, "Smith", "smith", 10, 10, map));
        map->AddMonster(new CNavi_Object(300, 1002, "Bat", "BAT", 5, 0, map));
        g_naviMgr.AddMap(map);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FillMaps();
    if (!g_naviMgr.LoadResultList(data, size)) {
        return 0;
    }
    const int count = g_naviMgr.GetResultCount();
    const std::vector<BYTE> written = g_naviMgr.SerializeResults();
    if (!written.empty() && (!g_naviMgr.LoadResultList(written.data(), written.size()) ||
                             g_naviMgr.GetResultCount() != count || g_naviMgr.SerializeResults() != written)) {
        std::fprintf(stderr, "the written list reads differently\n");
        std::abort();
    }
    return 0;
}
