// Map and model formats: loading a large model, the mesh normals on their own, height
// queries on the attribute grid, lightmap unpacking and the animated-model lighting.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_data_folder.h"
#include "graphics/formats/3d_anim_model_res.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/gnd_res.h"
#include "support/gat_writer.h"
#include "support/gnd_writer.h"
#include "support/rsm_writer.h"
#include "support/rsx_writer.h"

namespace {

using namespace testsupport;

// A data folder of sample files, made once; the benchmarks run inside it.
class FormatBenchData {
public:
    static FormatBenchData& Get() {
        static FormatBenchData data;
        return data;
    }

    std::string folder;

private:
    FormatBenchData() {
        folder = benchdata::MakeTempFolder("formats");
        std::filesystem::create_directories(folder + "/data");
        // 100 x 100 squares: 20,000 faces on 10,201 vertices.
        Save("big.rsm", WriteRsm(MakeGridRsm(100, 5)));
        GatFile gat;
        gat.width = 512;
        gat.height = 512;
        std::mt19937 random(5);
        for (int i = 0; i < 512 * 512; ++i) {
            float h = float(random() % 100);
            gat.cells.push_back(GatCell{{h, h + 1, h + 2, h + 3}, 0});
        }
        Save("big.gat", WriteGat(gat));
        GndFile gnd = MakeFlatGnd(4, 4, 9); // one lightmap; add 255 more
        for (int i = 0; i < 255; ++i) {
            GndLightmap lightmap{};
            for (int b = 0; b < 256; ++b) {
                lightmap[std::size_t(b)] = std::uint8_t(b * 8 + i);
            }
            AddGndLightmap(gnd, lightmap);
        }
        Save("lit.gnd", WriteGnd(gnd));
    }

    void Save(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder + "/data/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Runs the benchmark body inside the data folder's parent.
class InBenchFolder {
public:
    InBenchFolder() : m_previous(std::filesystem::current_path().string()) {
        if (chdir(FormatBenchData::Get().folder.c_str()) != 0) {
            m_previous.clear();
        }
    }
    ~InBenchFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
            m_previous.clear();
        }
    }

private:
    std::string m_previous;
};

// Target: a few milliseconds for a 20,000-face model (file read, matrix, sort, normals).
void BM_LoadModel20000Faces(benchmark::State& state) {
    InBenchFolder folder;
    for (auto _ : state) {
        C3dModelRes model;
        bool ok = model.Load("big.rsm");
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_LoadModel20000Faces)->Unit(benchmark::kMillisecond);

// The smoothing pass alone: linear in faces and vertices.
void BM_MeshNormals20000Faces(benchmark::State& state) {
    InBenchFolder folder;
    C3dModelRes model;
    model.Load("big.rsm");
    C3dMesh& mesh = *model.GetNodes()[0]->mesh;
    for (auto _ : state) {
        mesh.ComputeNormals();
        benchmark::DoNotOptimize(mesh.GetCornerNormals().data());
    }
    state.SetItemsProcessed(state.iterations() * mesh.GetFaceCount());
}
BENCHMARK(BM_MeshNormals20000Faces)->Unit(benchmark::kMicrosecond);

// Target: tens of millions of height queries a second.
void BM_AttrGetHeight(benchmark::State& state) {
    InBenchFolder folder;
    C3dAttr attr;
    attr.Load("big.gat");
    std::mt19937 random(9);
    std::uniform_real_distribution<float> coordinate(-1300.0f, 1300.0f); // a few points fall outside
    std::vector<float> points(8192);
    for (float& p : points) {
        p = coordinate(random);
    }
    std::size_t i = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += attr.GetHeight(points[i], points[i + 1]);
        i = (i + 2) & (points.size() - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttrGetHeight);

// Unpacking one 8 x 8 lightmap from its four planes.
void BM_GndGetLightmap(benchmark::State& state) {
    InBenchFolder folder;
    CGndRes gnd;
    gnd.Load("lit.gnd");
    std::uint8_t lightmap[256];
    int index = 0;
    for (auto _ : state) {
        gnd.GetLightmap(index, lightmap);
        benchmark::DoNotOptimize(lightmap);
        index = (index + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GndGetLightmap);

} // namespace
