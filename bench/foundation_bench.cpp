/*
 * Times the small building blocks that run many times a frame: calls from C++ into Lua functions,
 * matrix products, point transforms and the evaluation of animation key tracks. Inputs such as the
 * Lua host, the matrices and the 50-key tracks are made before the timed loop, so their setup
 * isn't counted. Results go to DoNotOptimize so that the compiler can't drop the work.
 */
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "foundation/3d_key_track.h"
#include "foundation/3d_matrix.h"
#include "foundation/lua_host.h"

namespace {

// A host with small query functions loaded, like the item and skill tables use.
class LoadedHost {
public:
    LoadedHost() {
        m_host.Open();
        luaL_dostring(m_host.GetState(), "function Add(a, b) return a + b end\n"
                                         "Names = { [501] = 'Red Potion' }\n"
                                         "function Name(id) return Names[id] end");
    }
    CLuaHost& Host() { return m_host; }

private:
    CLuaHost m_host;
};

// Target: a few microseconds a call.
void BM_LuaCallFunctionInts(benchmark::State& state) {
    LoadedHost loaded;
    int result = 0;
    int i = 0;
    for (auto _ : state) {
        // The letters before '>' stand for the two integers passed in and the one after it for the
        // result, written through the pointer. The first argument changes on each call.
        loaded.Host().CallFunction("Add", "dd>d", i++, 2, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LuaCallFunctionInts);

// The text result is copied into a string the caller keeps: no allocation once it has room.
void BM_LuaCallFunctionText(benchmark::State& state) {
    LoadedHost loaded;
    std::string name;
    name.reserve(64);
    for (auto _ : state) {
        loaded.Host().CallFunction("Name", "d>s", 501, &name);
        benchmark::DoNotOptimize(name.data());
    }
}
BENCHMARK(BM_LuaCallFunctionText);

C3dMatrix SomeMatrix(float angle) {
    C3dMatrix m;
    m.MakeRotationY(angle);
    m.RotateX(0.3f);
    m.Translate({1.0f, 2.0f, 3.0f});
    return m;
}

void BM_MatrixMultiply(benchmark::State& state) {
    C3dMatrix a = SomeMatrix(0.5f);
    C3dMatrix b = SomeMatrix(-0.7f);
    C3dMatrix out;
    for (auto _ : state) {
        out.Multiply(a, b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixTransformPoint(benchmark::State& state) {
    C3dMatrix m = SomeMatrix(0.5f);
    C3dVector p = {1.0f, 2.0f, 3.0f};
    for (auto _ : state) {
        // The result is the next input, so each transform has to wait for the one before it.
        p = m.TransformPoint(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_MatrixTransformPoint);

// A 50-key track evaluated at a frame near its end (the linear search's worst case) and mid-way.
void BM_PosTrackEvaluate50(benchmark::State& state) {
    C3dPosTrack track;
    for (int i = 0; i < 50; ++i) {
        // Keys sit at frames 0, 10 up to 490. Frame 245 falls halfway between keys 24 and 25,
        // frame 485 between keys 48 and 49.
        track.AddKey(i * 10, static_cast<float>(i), static_cast<float>(i * 2), 0.0f);
    }
    C3dMatrix out;
    const int frame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Starts each pass from the same matrix; this reset is part of the measured time.
        out.MakeIdentity();
        track.Evaluate(frame, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PosTrackEvaluate50)->Arg(245)->Arg(485);

void BM_RotTrackEvaluate50(benchmark::State& state) {
    C3dRotTrack track;
    for (int i = 0; i < 50; ++i) {
        track.AddKeyAxisAngle(i * 10, 0.0f, 1.0f, 0.0f, 0.1f * static_cast<float>(i));
    }
    C3dMatrix out;
    const int frame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        out.MakeIdentity();
        track.Evaluate(frame, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RotTrackEvaluate50)->Arg(245)->Arg(485);

} // namespace
