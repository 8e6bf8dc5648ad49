// Per-frame sprite look-ups of a character: its robe paths (kept per character) and the
// frame count of its body's act action (asked every logic tick). Target: no allocation
// on a hit; the counters "allocs_per_lookup" must read 0.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "foundation/lua_host.h"
#include "sprites/robe_path_cache.h"
#include "sprites/sprite_data_info_mgr.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"

namespace {

// Name tables with one word per table and a script host that names robes.
class BenchNameTables : public CSpriteNameTables {
public:
    BenchNameTables() {
        m_lua.Open();
        luaL_dostring(m_lua.GetState(), "function ReqRobSprName(id) return 'robe' .. id end\n");
    }

    std::string GetJobSpriteName(int) override { return "\xC3\xCA\xBA\xB8\xC0\xDA"; } // 초보자
    std::string GetJobPaletteName(int) override { return "\xC3\xCA\xBA\xB8\xC0\xDA"; }
    std::string GetImfJobName(int) override { return "\xC3\xCA\xBA\xB8\xC0\xDA"; }
    std::string GetJobWeaponName(int) override { return "\xC3\xCA\xBA\xB8\xC0\xDA\\\xC3\xCA\xBA\xB8\xC0\xDA"; }
    std::string GetSexName(int sex) override { return sex == 0 ? "\xBF\xA9" : "\xB3\xB2"; } // 여, 남
    std::string GetHeadName(int, int headStyle) override { return std::to_string(headStyle); }
    std::string GetFelidHeadName(int, int headStyle) override { return std::to_string(headStyle); }
    std::string GetAccessoryName(int) override { return "_hat"; }
    std::string GetWeaponViewName(int) override { return "_blade"; }
    std::string GetShieldName(int) override { return "_guard"; }
    bool IsJob4217To4221(int jobId) override { return jobId >= 4217 && jobId <= 4221; }
    void ResolveDefaultHead(int& headStyle, int) override { headStyle = headStyle == 0 ? 1 : headStyle; }
    int GetSpecialJobSprite(int jobId) override { return jobId; }
    int GetRealWeaponId(int weaponId) override { return weaponId; }
    std::string ReqWeaponNameByClassNum(int) override { return std::string(); }
    int GetShieldKind(int) override { return 1; }
    bool CanShowShield(int, int) override { return true; }
    CLuaHost* GetLuaState() override { return &m_lua; }

private:
    CLuaHost m_lua;
};

// The counter must see allocations, or a zero would mean nothing.
bool AllocationCounterWorks() {
    const long before = AllocationCount();
    SetCountAllocations(true);
    std::vector<int>* probe = new std::vector<int>(4);
    benchmark::DoNotOptimize(probe);
    SetCountAllocations(false);
    delete probe;
    return AllocationCount() - before >= 2;
}

// Runs `lookup` `perIteration` times per iteration, counting allocations.
template <class F> void CountedLoop(benchmark::State& state, int perIteration, F lookup) {
    if (!AllocationCounterWorks()) {
        state.SkipWithError("allocation counter is not active");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        SetCountAllocations(true);
        for (int i = 0; i < perIteration; ++i) {
            lookup(i);
        }
        SetCountAllocations(false);
        allocations += AllocationCount() - before;
    }
    const double lookups = static_cast<double>(state.iterations()) * perIteration;
    state.counters["allocs_per_lookup"] = lookups > 0 ? static_cast<double>(allocations) / lookups : 0.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(lookups));
}

// A crowd of 50 characters each asking for its robe's action and sprite path every frame.
void BM_RobePathCacheHit(benchmark::State& state) {
    BenchNameTables tables;
    SetSpriteNameTables(&tables);
    CUIResourceMgr::CreateInstance();
    std::vector<CRobePathCache> crowd(50);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        crowd[i].GetRobePath(0, static_cast<int>(i), 1, 3, false);
        crowd[i].GetRobePath(1, static_cast<int>(i), 1, 3, false);
    }
    CountedLoop(state, static_cast<int>(crowd.size()), [&](int i) {
        CRobePathCache& character = crowd[static_cast<std::size_t>(i)];
        benchmark::DoNotOptimize(character.GetRobePath(0, i, 1, 3, false).size());
        benchmark::DoNotOptimize(character.GetRobePath(1, i, 1, 3, false).size());
    });
    CUIResourceMgr::DestroyInstance();
    SetSpriteNameTables(nullptr);
}
BENCHMARK(BM_RobePathCacheHit);

// What each of those look-ups would cost without the cache: a script call and a file test.
void BM_RobePathBuild(benchmark::State& state) {
    BenchNameTables tables;
    SetSpriteNameTables(&tables);
    CUIResourceMgr::CreateInstance();
    const CUIResourceMgr& builder = *CUIResourceMgr::GetInstance();
    std::string path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.GetRobePath(path, 1, 0, 1, 3).size());
    }
    CUIResourceMgr::DestroyInstance();
    SetSpriteNameTables(nullptr);
}
BENCHMARK(BM_RobePathBuild);

// The play-once motion step: the act resource's file name (a C string) and the action
// index, for a mix of bodies and actions, including names that are not in the table.
void BM_FrameCountPerTick(benchmark::State& state) {
    CSpriteDataInfoMgr::Create();
    CSpriteDataInfoMgr& table = *GetSpriteDataInfoMgr();
    table.LoadTable();
    const char* const names[] = {
        "\xC3\xCA\xBA\xB8\xC0\xDA_\xB3\xB2.act",                         // 초보자_남.act
        "\xB7\xCE\xB5\xE5\xB3\xAA\xC0\xCC\xC6\xAE_\xB3\xB2''.act",       // 로드나이트_남''.act
        "\xBA\xB0\xC5\xF5\xBB\xE7\xC0\xB6\xC7\xD5_\xBF\xA9.act",         // 별투사융합_여.act
        "\xC3\xCA\xBA\xB8\xC0\xDA_\xB3\xB2\xB3\xB2\xB3\xB2\xB3\xB2.act", // not in the table
    };
    int sum = 0;
    CountedLoop(state, 400, [&](int i) { sum += table.GetFrameCount(names[i % 4], i % 112); });
    benchmark::DoNotOptimize(sum);
    CSpriteDataInfoMgr::Destroy();
}
BENCHMARK(BM_FrameCountPerTick);

} // namespace
