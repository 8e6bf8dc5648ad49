// World: actor path searches on testmap with the fixed pool, navigation routes over a
// 400 x 400 grid with the grid-sized pool, a frame of the pick tree, the ground (building
// a 300 x 300 ground and drawing 4,000 of its cells), placed models (projecting 150,000
// of their vertices a frame) and the quadtree over the big ground (frustum culling and
// the mouse ray), and one camera render pass over 4,000 ground cells and 300 models.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "device_scope.h"
#include "foundation/3d_matrix.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/gnd_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "support/map_generator.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"
#include "world/actor_pick_node.h"
#include "world/path_finder.h"
#include "world/path_info.h"
#include "world/quad_tree_node.h"
#include "world/quad_tree_ray.h"
#include "world/view.h"
#include "world/view_frustum.h"
#include "world/weather.h"
#include "world/world.h"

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

constexpr int kBigGround = 300;
constexpr int kBigGroundLightmaps = 16384;

// A 300 x 300 ground of rolling hills with terraces: a top surface per cell, walls where
// the terraces step, four textures and 16,384 lightmaps shared round the map.
GndFile MakeBigGround() {
    GndFile gnd;
    gnd.minor = 7;
    gnd.width = kBigGround;
    gnd.height = kBigGround;
    gnd.textures = {"bench\\a.bmp", "bench\\b.bmp", "bench\\c.bmp", "bench\\d.bmp"};
    for (int i = 0; i < kBigGroundLightmaps; ++i) {
        GndLightmap lightmap{};
        for (int t = 0; t < 64; ++t) {
            lightmap[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(128 + (i * 7 + t) % 128);
            lightmap[static_cast<std::size_t>(64 + 3 * t)] = static_cast<std::uint8_t>((i + t) % 64);
        }
        gnd.rawLightmaps.push_back(lightmap);
    }
    auto height = [](int x, int z) {
        const float smooth = 30.0f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(static_cast<float>(z) * 0.04f);
        return std::floor(smooth / 10.0f) * 10.0f; // terraces 10 units high
    };
    for (int r = 0; r < kBigGround; ++r) {
        for (int c = 0; c < kBigGround; ++c) {
            GndCell cell{};
            const float h = height(c, r);
            std::fill(cell.h, cell.h + 4, h);
            gnd.surfaces.push_back(GndSurface{{0.0f, 1.0f, 0.0f, 1.0f},
                                              {0.0f, 0.0f, 1.0f, 1.0f},
                                              static_cast<std::int16_t>((c / 8 + r / 8) % 4),
                                              static_cast<std::uint16_t>((c + r * kBigGround) % kBigGroundLightmaps),
                                              0xFFFFFFFF});
            cell.top = static_cast<std::int32_t>(gnd.surfaces.size() - 1);
            cell.front = cell.side = -1;
            if (r + 1 < kBigGround && height(c, r + 1) != h) {
                gnd.surfaces.push_back(gnd.surfaces.back());
                cell.front = static_cast<std::int32_t>(gnd.surfaces.size() - 1);
            }
            if (c + 1 < kBigGround && height(c + 1, r) != h) {
                gnd.surfaces.push_back(gnd.surfaces.back());
                cell.side = static_cast<std::int32_t>(gnd.surfaces.size() - 1);
            }
            gnd.cells.push_back(cell);
        }
    }
    return gnd;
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

    // Loads the big ground of the data folder.
    std::unique_ptr<CGndRes> LoadBigGround() const {
        std::string previous = std::filesystem::current_path().string();
        auto gnd = std::make_unique<CGndRes>();
        if (chdir(folder.c_str()) == 0) {
            gnd->Load("big.gnd");
            if (chdir(previous.c_str()) != 0) {
                return gnd;
            }
        }
        return gnd;
    }

    // Builds the big ground with its textures read from the data folder.
    void BuildBigGround(C3dGround15& ground, const CGndRes& gnd) const {
        std::string previous = std::filesystem::current_path().string();
        if (chdir(folder.c_str()) == 0) {
            ground.BuildFromGnd(&gnd, C3dVector{0.5f, 0.7f, 0.5f}, C3dVector{1.0f, 1.0f, 1.0f},
                                C3dVector{0.3f, 0.3f, 0.3f});
            if (chdir(previous.c_str()) != 0) {
                return;
            }
        }
    }

    // A model of the data folder, through the resource manager (the device must run for
    // its textures).
    C3dModelRes* LoadModel(const char* name) const {
        std::string previous = std::filesystem::current_path().string();
        C3dModelRes* res = nullptr;
        if (chdir(folder.c_str()) == 0) {
            res = CResMgr::GetInstance().GetAs<C3dModelRes>(name);
            if (chdir(previous.c_str()) != 0) {
                return res;
            }
        }
        return res;
    }

    std::string folder;

private:
    WorldBenchData() {
        folder = benchdata::MakeTempFolder("world");
        std::filesystem::create_directories(folder + "/data");
        Save("testmap.gat", WriteGat(MakeTestmap().attr));
        Save("navi.gat", WriteGat(MakeNaviGrid()));
        Save("big.gnd", WriteGnd(MakeBigGround()));
        std::filesystem::create_directories(folder + "/data/texture/bench");
        for (const char* name : {"a", "b", "c", "d"}) {
            Save(std::string("texture/bench/") + name + ".bmp",
                 WriteBmp24(64, 64, std::vector<DWORD>(4096, 0xFF6080A0)));
        }
        // A grid model of 1,024 vertices and 1,922 faces, facing upwards.
        RsmFile grid = MakeGridRsm(31, 5);
        grid.textures[0] = "bench\\a.bmp";
        for (RsmFace& face : grid.nodes[0].faces) {
            std::swap(face.vertex[1], face.vertex[2]);
            std::swap(face.texVertex[1], face.texVertex[2]);
        }
        std::filesystem::create_directories(folder + "/data/model/bench");
        Save("model/bench/grid.rsm", WriteRsm(grid));
        Save("model/bench/box.rsm", WriteRsm(MakeBoxRsm("bench\\b.bmp", 10.0f, 10.0f, 10.0f)));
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

// Target: well under a second. The whole build of a 300 x 300 ground with lightmaps on:
// cells, about 100,000 surfaces, 16 atlas pages made as textures, normals and colours.
void BM_BuildGround300(benchmark::State& state) {
    InitTrigTables();
    g_LightmapOn = 1;
    DeviceScope scope(320, 240, state.range(0) != 0);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    auto gnd = WorldBenchData::Get().LoadBigGround();
    for (auto _ : state) {
        C3dGround15 ground;
        WorldBenchData::Get().BuildBigGround(ground, *gnd);
        benchmark::DoNotOptimize(ground.cells.data());
    }
    state.counters["surfaces"] = gnd->GetSurfaceCount();
}
// 0: OpenGL (pages uploaded to the driver); 1: the recording device.
BENCHMARK(BM_BuildGround300)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Target: a couple of milliseconds. The ground pass over a rectangle of 4,032 cells of the
// big ground seen from above, clipped, with water in its hollows: every surface projected,
// tinted and queued (the renderer's lists are emptied outside the timing).
void BM_RenderGround4000(benchmark::State& state) {
    InitTrigTables();
    g_LightmapOn = 1;
    g_Weather = CWeather();
    DeviceScope scope(1024, 768, true);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    auto gnd = WorldBenchData::Get().LoadBigGround();
    C3dGround15 ground;
    WorldBenchData::Get().BuildBigGround(ground, *gnd);
    ground.SetWater(5.0f, 0, 3, 50, 2, 1.0f);
    ground.UpdateWater();
    // 64 x 63 cells around the middle: x and z from -320 to 320.
    const SCellRect rect{118, 118, 181, 180};
    C3dMatrix view;
    view.MakeLookAt(C3dVector{0.0f, -1400.0f, -600.0f}, C3dVector{0.0f, 0.0f, 0.0f}, C3dVector{0.0f, 1.0f, 0.0f});
    std::size_t queued = 0;
    for (auto _ : state) {
        ground.Render(view, &rect, true);
        state.PauseTiming();
        queued = g_renderer->GetTwoTexLists()[CRenderer::kTwoTex].size() +
                 g_renderer->GetLists()[CRenderer::kTranslucent].size();
        g_renderer->ClearLists();
        g_renderer->Present(false);
        state.ResumeTiming();
    }
    state.counters["cells"] = 64 * 63;
    state.counters["queued"] = static_cast<double>(queued);
}
BENCHMARK(BM_RenderGround4000)->Unit(benchmark::kMillisecond);

// 147 grid models of 1,024 vertices each (150,528 vertices) placed in a square, turned and
// scaled, each with its own world matrix.
std::vector<std::unique_ptr<C3dModel>> PlaceGridModels(C3dModelRes* res) {
    std::vector<std::unique_ptr<C3dModel>> models;
    for (int i = 0; i < 147; ++i) {
        auto model = std::make_unique<C3dModel>();
        model->SetPosition(static_cast<float>(i % 12 - 6) * 40.0f, 0.0f, static_cast<float>(i / 12 - 6) * 40.0f);
        model->SetRotation(0.0f, static_cast<float>(i * 25), 0.0f);
        model->SetScale(1.0f, 1.0f, 1.0f);
        model->SetResource(res);
        model->UpdateTransform(C3dVector{0.0f, 1.0f, 0.0f}, C3dVector{1.0f, 1.0f, 1.0f}, C3dVector{0.3f, 0.3f, 0.3f});
        models.push_back(std::move(model));
    }
    return models;
}

// Target: a few milliseconds. Every vertex of 147 models projected, their faces culled,
// coloured and queued, clipped against the screen (the lists are emptied outside the
// timing).
void BM_ProjectModelVertices150k(benchmark::State& state) {
    InitTrigTables();
    g_Weather = CWeather();
    DeviceScope scope(1024, 768, true);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    C3dModelRes* res = WorldBenchData::Get().LoadModel("bench\\grid.rsm");
    if (res == nullptr) {
        state.SkipWithError("no model");
        return;
    }
    auto models = PlaceGridModels(res);
    C3dMatrix view;
    view.MakeLookAt(C3dVector{0.0f, -1100.0f, -700.0f}, C3dVector{0.0f, 0.0f, 0.0f}, C3dVector{0.0f, 1.0f, 0.0f});
    int vertices = 0;
    for (auto _ : state) {
        for (const auto& model : models) {
            model->Render(view, true);
        }
        state.PauseTiming();
        vertices = 0;
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kOpaque]) {
            vertices += entry.prim->vertexCount;
        }
        g_renderer->ClearLists();
        g_renderer->Present(false);
        state.ResumeTiming();
    }
    state.counters["projected"] = static_cast<double>(models.size()) * res->GetNodes()[0]->mesh->GetVertexCount();
    state.counters["queued"] = vertices;
    models.clear();
    CResMgr::GetInstance().UnloadAll();
}
BENCHMARK(BM_ProjectModelVertices150k)->Unit(benchmark::kMillisecond);

// The big ground's quadtree with the 147 models, and a game camera 300 units from the
// middle at latitude -45.
class BigTree {
public:
    BigTree() : scope(1024, 768, true) {
        if (!scope.Ok()) {
            return;
        }
        gnd = WorldBenchData::Get().LoadBigGround();
        WorldBenchData::Get().BuildBigGround(ground, *gnd);
        res = WorldBenchData::Get().LoadModel("bench\\grid.rsm");
        if (res == nullptr) {
            return;
        }
        models = PlaceGridModels(res);
        std::vector<C3dModel*> placed;
        for (const auto& model : models) {
            placed.push_back(model.get());
        }
        root.Build(&ground, nullptr, placed, nullptr);
        view.MakeLookAt(eye, C3dVector{0.0f, 0.0f, 0.0f}, C3dVector{0.0f, 1.0f, 0.0f});
        ok = true;
    }
    ~BigTree() {
        root.Free();
        models.clear();
        CResMgr::GetInstance().UnloadAll();
    }

    DeviceScope scope;
    std::unique_ptr<CGndRes> gnd;
    C3dGround15 ground;
    C3dModelRes* res = nullptr;
    std::vector<std::unique_ptr<C3dModel>> models;
    CQuadTreeNode root;
    const C3dVector eye{0.0f, -212.0f, -212.0f};
    C3dMatrix view;
    bool ok = false;
};

// Target: tens of microseconds. The six planes and the visible leaves of the 1,024.
void BM_FrustumCulling(benchmark::State& state) {
    InitTrigTables();
    BigTree tree;
    if (!tree.ok) {
        state.SkipWithError("no device or model");
        return;
    }
    CViewFrustum frustum;
    std::size_t visible = 0;
    for (auto _ : state) {
        frustum.Build(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), tree.view, &tree.root);
        visible = frustum.fullyVisible.size() + frustum.partlyVisible.size();
        frustum.Clear();
    }
    state.counters["leaves"] = static_cast<double>(visible);
}
BENCHMARK(BM_FrustumCulling)->Unit(benchmark::kMicrosecond);

// Target: a few microseconds. The mouse ray through the middle of the screen and the
// leaves it crosses.
void BM_MouseRay(benchmark::State& state) {
    InitTrigTables();
    BigTree tree;
    if (!tree.ok) {
        state.SkipWithError("no device or model");
        return;
    }
    CQuadTreeRay ray;
    const C3dVector direction{37.0f, 212.0f, 230.0f};
    for (auto _ : state) {
        ray.Collect(tree.eye, direction, &tree.root);
        benchmark::DoNotOptimize(ray.leaves.data());
    }
    state.counters["leaves"] = static_cast<double>(ray.leaves.size());
}
BENCHMARK(BM_MouseRay)->Unit(benchmark::kMicrosecond);

// Target: a few milliseconds of CPU. The camera's pass over the big ground seen from
// 1,400 units: the frustum, about 4,000 ground cells and 300 box models (each tested and
// drawn once), queued for the renderer (the lists are emptied outside the timing).
void BM_CameraRenderPass(benchmark::State& state) {
    InitTrigTables();
    g_LightmapOn = 1;
    g_Weather = CWeather();
    DeviceScope scope(1024, 768, true);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    auto gnd = WorldBenchData::Get().LoadBigGround();
    C3dModelRes* box = WorldBenchData::Get().LoadModel("bench\\box.rsm");
    if (box == nullptr) {
        state.SkipWithError("no model");
        return;
    }
    {
        CWorld world;
        world.ground = new C3dGround15;
        WorldBenchData::Get().BuildBigGround(*world.ground, *gnd);
        world.ground->SetWater(5.0f, 0, 3, 50, 2, 1.0f);
        // 300 boxes on a 20 x 15 lattice across the part of the ground in view.
        for (int i = 0; i < 300; ++i) {
            auto* model = new C3dModel;
            model->SetPosition(static_cast<float>(i % 20 - 10) * 30.0f, 0.0f, static_cast<float>(i / 20 - 7) * 30.0f);
            model->SetResource(box);
            model->UpdateTransform(C3dVector{0.0f, 1.0f, 0.0f}, C3dVector{1.0f, 1.0f, 1.0f},
                                   C3dVector{0.3f, 0.3f, 0.3f});
            world.models.push_back(model);
        }
        world.BuildQuadTree();
        CView view;
        view.world = &world;
        view.Reset();
        view.latitude = view.destLatitude = -60.0f;
        view.distance = view.destDistance = 1400.0f;
        view.UpdateMatrices();
        int cells = 0;
        for (auto _ : state) {
            view.Render();
            state.PauseTiming();
            const SCellRect& seen = view.visibleCells;
            cells = (seen.lastColumn - seen.firstColumn + 1) * (seen.lastRow - seen.firstRow + 1);
            g_renderer->ClearLists();
            g_renderer->Present(false);
            state.ResumeTiming();
        }
        state.counters["cells"] = cells;
        state.counters["models"] = static_cast<double>(world.models.size());
        for (C3dModel* model : world.models) {
            delete model;
        }
        world.models.clear();
    }
    CResMgr::GetInstance().UnloadAll();
}
BENCHMARK(BM_CameraRenderPass)->Unit(benchmark::kMillisecond);

} // namespace
