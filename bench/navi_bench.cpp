// The route guide over tables of several hundred maps: a word search and a route search.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kMaps = 400;
constexpr int kNpcsPerMap = 12;

// Maps in a ring, each with a warp to the next and one to the map twenty on; every warp
// leads on to both warps of the map it reaches.
void BuildTables() {
    g_naviMgr.LoadTables(nullptr);
    for (int m = 0; m < kMaps; ++m) {
        const std::string name = "field" + std::to_string(m);
        auto* map = new CNavi_ObjectList(m, name.c_str(), ("Field " + std::to_string(m)).c_str(), 200, 200, 5001);
        for (int n = 0; n < kNpcsPerMap; ++n) {
            map->AddNpc(
                new CNavi_Object(100, 50, ("Keeper " + std::to_string(m * kNpcsPerMap + n)).c_str(), "", n, n, map));
        }
        g_naviMgr.AddMap(map);
    }
    for (int m = 0; m < kMaps; ++m) {
        CNavi_ObjectList* map = g_naviMgr.maps[static_cast<std::size_t>(m)];
        for (int step : {1, 20}) {
            CNavi_ObjectList* dest = g_naviMgr.maps[static_cast<std::size_t>((m + step) % kMaps)];
            map->AddLink(new CNavi_Link(200, 45, "gate", "", 10, step, map, dest, 5, 5));
        }
    }
    for (CNavi_ObjectList* map : g_naviMgr.maps) {
        for (CNavi_Link* link : map->GetLinks()) {
            for (CNavi_Link* next : link->GetDestMap()->GetLinks()) {
                link->AddExitDist(next, 30);
            }
        }
    }
}

void BM_NaviWordSearch(benchmark::State& state) {
    BuildTables();
    NaviResults results;
    for (auto _ : state) {
        g_naviMgr.SearchObjects("keeper 39", 0, results);
        benchmark::DoNotOptimize(results.data());
    }
    g_naviMgr.LoadTables(nullptr);
}
BENCHMARK(BM_NaviWordSearch)->Unit(benchmark::kMillisecond);

void BM_NaviRouteSearch(benchmark::State& state) {
    BuildTables();
    CNavi_ObjectList* start = g_naviMgr.maps.front();
    std::vector<CNavi_Link*> route;
    for (auto _ : state) {
        g_naviMgr.startSet.clear();
        for (CNavi_Link* link : start->GetLinks()) {
            g_naviMgr.startSet.emplace_back(link, 12);
        }
        g_naviMgr.SetGoal(g_naviMgr.maps[kMaps / 2 + 7], -1, -1);
        benchmark::DoNotOptimize(g_naviMgr.SearchRoute(route, true, false, false, false, 0));
    }
    g_naviMgr.LoadTables(nullptr);
}
BENCHMARK(BM_NaviRouteSearch)->Unit(benchmark::kMillisecond);

} // namespace
