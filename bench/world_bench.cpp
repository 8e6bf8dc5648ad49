// World: actor path searches on testmap with the fixed pool, navigation routes over a
// 400 x 400 grid with the grid-sized pool, and a frame of the pick tree.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "graphics/formats/3d_attr.h"
#include "support/map_generator.h"
#include "world/actor_pick_node.h"
#include "world/path_finder.h"
#include "world/path_info.h"

namespace {

using namespace testsupport;

constexpr int kNaviSize = 400;

// Walls across the navigation grid every 40 columns, open at alternate ends, so that a
// route from corner to corner winds through the whole grid; a walled box near the far
// corner that no route can enter.
GatFile MakeNaviGrid() {
    GatFile grid = MakeFlatGat(kNaviSize, kNaviSize, 0.0f, 0);
    auto block = [&](int x, int y) { grid.cells[static_cast<std::size_t>(x + y * kNaviSize)].type = 1; };
    for (int wall = 40; wall < kNaviSize; wall += 40) {
        const bool openAtTop = (wall / 40) % 2 == 0;
        for (int y = 0; y < kNaviSize; ++y) {
            if (openAtTop ? y > 3 : y < kNaviSize - 4) {
                block(wall, y);
            }
        }
    }
    for (int i = 370; i <= 390; ++i) {
        block(i, 370);
        block(i, 390);
        block(370, i);
        block(390, i);
    }
    return grid;
}

class WorldBenchData {
public:
    static WorldBenchData& Get() {
        static WorldBenchData data;
        return data;
    }

    // Loads a grid of the data folder.
    std::unique_ptr<C3dAttr> Load(const char* name) const {
        std::string previous = std::filesystem::current_path().string();
        auto attr = std::make_unique<C3dAttr>();
        if (chdir(folder.c_str()) == 0) {
            attr->Load(name);
            if (chdir(previous.c_str()) != 0) {
                return attr;
            }
        }
        return attr;
    }

    std::string folder;

private:
    WorldBenchData() {
        char pattern[] = "/tmp/tessaran-bench-world-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder + "/data");
        Save("testmap.gat", WriteGat(MakeTestmap().attr));
        Save("navi.gat", WriteGat(MakeNaviGrid()));
        std::atexit([] { std::filesystem::remove_all(WorldBenchData::Get().folder); });
    }

    void Save(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder + "/data/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

struct Search {
    int sx, sy, gx, gy;
};

// Target: tens of microseconds. Short walks across testmap, one round the hole, one
// into the wall's gap, and two that fail: the plateau (the pool runs out) and a goal
// beyond the fixed pool's reach.
void BM_ActorPathSearch(benchmark::State& state) {
    static const Search searches[] = {
        {40, 40, 47, 44}, {40, 40, 30, 40}, {58, 14, 65, 21}, {45, 30, 35, 38}, {40, 40, 60, 60}, {40, 20, 20, 20},
    };
    const Search& search = searches[state.range(0)];
    auto attr = WorldBenchData::Get().Load("testmap.gat");
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    bool found = false;
    for (auto _ : state) {
        found = finder.FindPath(1000, search.sx, search.sy, 8, 8, search.gx, search.gy, 150, path);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["nodes"] = finder.GetNodeCount();
}
BENCHMARK(BM_ActorPathSearch)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Target: tens of milliseconds. A route from corner to corner through every wall, and a
// goal walled in, which searches everything reachable before it fails.
void BM_NavigationRoute400(benchmark::State& state) {
    const bool reachable = state.range(0) == 0;
    auto attr = WorldBenchData::Get().Load("navi.gat");
    CPathFinder finder(true);
    finder.SetAttr(attr.get());
    CPathInfo path;
    bool found = false;
    for (auto _ : state) {
        found = finder.FindPath(1000, 1, 1, 8, 8, reachable ? kNaviSize - 2 : 380, reachable ? kNaviSize - 2 : 380, 150,
                                path);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["nodes"] = finder.GetNodeCount();
    state.counters["cells"] = static_cast<double>(path.GetCells().size());
}
BENCHMARK(BM_NavigationRoute400)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame with 200 drawn objects: clear, insert every rectangle, pick under the
// pointer.
void BM_PickTreeFrame200(benchmark::State& state) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 1024, 768});
    for (auto _ : state) {
        tree.Clear();
        for (int i = 0; i < 200; ++i) {
            auto entry = std::make_unique<PickingInfo>();
            entry->left = static_cast<float>((i * 37) % 1000);
            entry->top = static_cast<float>((i * 53) % 740);
            entry->right = entry->left + 40.0f;
            entry->bottom = entry->top + 80.0f;
            entry->depthA = static_cast<float>(i % 7);
            entry->depthB = 0.5f;
            entry->id = i;
            tree.Insert(std::move(entry));
        }
        benchmark::DoNotOptimize(tree.Pick(512.0f, 384.0f));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PickTreeFrame200)->Unit(benchmark::kMicrosecond);

} // namespace
