// The physical limit of the drawn frame's vertex work on this machine: the walking crowd's
// vertex count (510,000, in triangles of three) projected through one view matrix, fogged
// and written as queue records (screen vertices, a triangle record and a list entry per
// three vertices) by the plainest vectorised loop. The crowd's drawn frame is reported as
// a ratio to this figure, which holds on a loaded machine where the plain times do not.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/screen_vertex.h"

namespace {

constexpr int kVertices = 510000;
constexpr int kLanes = 4;

using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Ints = int __attribute__((vector_size(kLanes * sizeof(int))));

struct Points {
    std::vector<float> x, y, z;
};

Points MakePoints() {
    Points p;
    p.x.resize(kVertices);
    p.y.resize(kVertices);
    p.z.resize(kVertices);
    for (int i = 0; i < kVertices; ++i) {
        p.x[i] = static_cast<float>(i % 97) * 0.7f - 30.0f;
        p.y[i] = static_cast<float>(i % 31) * -0.5f;
        p.z[i] = static_cast<float>(i % 89) * 0.6f - 25.0f;
    }
    return p;
}

Floats Load(const float* p) {
    Floats v;
    __builtin_memcpy(&v, p, sizeof(v));
    return v;
}

void BM_ProjectionBaseline(benchmark::State& state) {
    const Points points = MakePoints();
    // A view three hundred units back from the origin, turned a little.
    const float m[4][3] = {{0.96f, 0.1f, -0.25f}, {0.0f, 0.93f, 0.37f}, {0.27f, -0.35f, 0.9f}, {1.0f, 20.0f, 300.0f}};
    const float focal = 1823.0f, halfWidth = 320.0f, halfHeight = 240.0f;
    const float fogStart = 0.1f, fogEnd = 0.3f;
    std::vector<CScreenVertex> vertices(kVertices);
    std::vector<CRenderPrim> records(kVertices / 3);
    std::vector<CRenderer::Entry> entries(kVertices / 3);
    for (auto _ : state) {
        for (int first = 0; first < kVertices; first += kLanes) {
            const Floats px = Load(&points.x[first]), py = Load(&points.y[first]), pz = Load(&points.z[first]);
            const Floats vx = m[0][0] * px + m[1][0] * py + m[2][0] * pz + m[3][0];
            const Floats vy = m[0][1] * px + m[1][1] * py + m[2][1] * pz + m[3][1];
            const Floats vz = m[0][2] * px + m[1][2] * py + m[2][2] * pz + m[3][2];
            const Floats rhw = 1.0f / vz;
            const Floats sx = vx * rhw * focal + halfWidth;
            const Floats sy = vy * rhw * focal + halfHeight;
            const Floats depth = 1.0f / rhw;
            const Floats sz = (depth - 10.0f) * 1.0067114f * rhw;
            Floats c = ((depth - 10.0f) / 1490.0f - fogStart) / (fogEnd - fogStart);
            c = c > 0.0f ? c : 0.0f;
            c = c > 1.0f ? 1.0f : c;
            const Ints specular = __builtin_convertvector((1.0f - c) * 255.0f, Ints) << 24;
            const int n = kVertices - first < kLanes ? kVertices - first : kLanes;
            for (int i = 0; i < n; ++i) {
                vertices[first + i].Set(sx[i], sy[i], sz[i], rhw[i], 0xFFFFFFFF, static_cast<DWORD>(specular[i]), 0.0f,
                                        0.0f);
            }
        }
        for (int t = 0; t < kVertices / 3; ++t) {
            CRenderPrim& record = records[t];
            record.vertices = &vertices[static_cast<std::size_t>(t) * 3];
            record.vertexCount = 3;
            record.srcBlend = 5;
            record.destBlend = 2;
            entries[t] = {record.vertices[0].rhw, &record};
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(entries.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = kVertices;
}
BENCHMARK(BM_ProjectionBaseline)->Unit(benchmark::kMillisecond);

} // namespace
