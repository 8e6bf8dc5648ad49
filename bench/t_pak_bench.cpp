// Archives and the resource manager: opening a large archive, lookups, reading an
// inflated entry against bare zlib, cache hits, and loose-file misses.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_data_folder.h"
#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/mem_map_file.h"
#include "foundation/res.h"
#include "foundation/res_mgr.h"
#include "foundation/t_pak.h"
#include "t_pak_writer.h"

namespace {

// Measures the path from an archive on disk to a usable resource, layer by layer: opening the
// archive, finding a name, inflating an entry, opening through the file manager, and fetching from
// the resource cache. BenchData writes the shared archive on first use, and the archive and file
// benchmarks read from it. The file manager is global, so each benchmark that uses it clears the
// list before and after its run. The loose-file tests also change the working folder and put it
// back.
constexpr int kEntryCount = 100000;
constexpr std::size_t kBigEntrySize = 100 * 1024;

// The number makes each name unique, while the remainder spreads the names over 97 folders: 100
// gives folder3 and Item100.
std::string EntryName(int i) {
    return "data\\texture\\folder" + std::to_string(i % 97) + "\\Item" + std::to_string(i) + ".bmp";
}

// Text-like bytes that compress about as well as game data.
std::string TextLike(std::size_t size, unsigned seed) {
    static const char* words[] = {"sprite", "palette", "0x1F", "texture", "model", "\x00\x00\x01", "act", "frame"};
    std::mt19937 rng(seed);
    std::string out;
    while (out.size() < size) {
        out += words[rng() % 8];
        out += static_cast<char>(rng() % 256);
    }
    // The loop stops at or past the wanted size, so the surplus is cut off here. With a fixed seed
    // the text is the same in every run.
    out.resize(size);
    return out;
}

// One archive of 100,000 entries and one 100 KB entry, written once per run.
class BenchData {
public:
    static BenchData& Get() {
        // Built on the first call, which the benchmarks make before their timed loops, so writing
        // the archive is not measured.
        static BenchData data;
        return data;
    }

    std::string folder;
    std::string archive;
    std::string bigData;
    std::string bigCompressed;

private:
    BenchData() {
        folder = benchdata::MakeTempFolder("pak");
        archive = folder + "/data.tpa";
        CTPakWriter writer;
        for (int i = 0; i < kEntryCount; ++i) {
            writer.Add(EntryName(i), "entry " + std::to_string(i), TPAK_COMPRESSED);
        }
        bigData = TextLike(kBigEntrySize, 7);
        // The same bytes compressed outside the archive, for the bare zlib benchmark to set
        // against reading the entry.
        bigCompressed = CompressBytes(bigData);
        writer.Add("data\\big.bin", bigData, TPAK_COMPRESSED);
        writer.WriteTo(archive);
        // Left empty, so the search for a loose sprite misses inside a folder that does exist.
        std::filesystem::create_directories(folder + "/data/sprite");
    }
};

void BM_OpenArchive100k(benchmark::State& state) {
    BenchData& data = BenchData::Get();
    for (auto _ : state) {
        // Declared before the archive object, which is given its address, so that it is destroyed
        // after it.
        CMemMapFile file;
        file.Open(data.archive.c_str());
        CTPak pak;
        if (!pak.Open(&file)) {
            state.SkipWithError("archive did not open");
        }
        benchmark::DoNotOptimize(pak.GetCount());
    }
}
BENCHMARK(BM_OpenArchive100k)->Unit(benchmark::kMillisecond);

struct OpenedArchive {
    // Member order matters: the archive is opened on this file's address, and members are
    // destroyed in reverse, so the file outlives the archive.
    CMemMapFile file;
    CTPak pak;
    explicit OpenedArchive(const std::string& path) {
        file.Open(path.c_str());
        pak.Open(&file);
    }
};

void BM_FindEntry(benchmark::State& state) {
    OpenedArchive archive(BenchData::Get().archive);
    std::vector<std::string> names;
    std::mt19937 rng(1);
    for (int i = 0; i < 1024; ++i) {
        // Mixed case, as callers spell them.
        std::string name = EntryName(static_cast<int>(rng() % kEntryCount));
        // The stored names begin with a small d, so a hit depends on the lookup ignoring case.
        name[0] = 'D';
        names.push_back(name);
    }
    std::size_t i = 0;
    TPakEntry entry;
    for (auto _ : state) {
        // The key is built inside the loop, so its cost is part of the lookup. The mask wraps the
        // index because 1024 is a power of two: 1023 is followed by 0.
        CNameKey key(names[i++ & 1023].c_str());
        benchmark::DoNotOptimize(archive.pak.FindEntry(key, &entry));
    }
}
BENCHMARK(BM_FindEntry);

// Read and inflate a 100 KB entry: compare with BM_BareUncompress100KB.
void BM_ReadEntry100KB(benchmark::State& state) {
    OpenedArchive archive(BenchData::Get().archive);
    TPakEntry entry;
    if (!archive.pak.FindEntry(CNameKey("data\\big.bin"), &entry)) {
        state.SkipWithError("entry missing");
        return;
    }
    // The same eight spare bytes as in the bare zlib benchmark, so both work on buffers of like
    // size.
    std::vector<BYTE> block(entry.size + 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.pak.ReadEntry(entry, block.data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * entry.size);
}
BENCHMARK(BM_ReadEntry100KB);

void BM_BareUncompress100KB(benchmark::State& state) {
    BenchData& data = BenchData::Get();
    std::vector<BYTE> block(data.bigData.size() + 8);
    for (auto _ : state) {
        // Set again on each pass because uncompress reads it as the room available and overwrites
        // it with the length produced.
        uLongf length = static_cast<uLongf>(data.bigData.size());
        benchmark::DoNotOptimize(uncompress(block.data(), &length,
                                            reinterpret_cast<const Bytef*>(data.bigCompressed.data()),
                                            static_cast<uLong>(data.bigCompressed.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * data.bigData.size());
}
BENCHMARK(BM_BareUncompress100KB);

// The whole road of a data file: name rule, lookup, block, read and inflate.
void BM_CFileOpenFromArchive100KB(benchmark::State& state) {
    BenchData& data = BenchData::Get();
    // Drops archives left in the global list, so that only this one is searched.
    g_FileMgr.Clear();
    g_FileMgr.AddPak(data.archive.c_str());
    for (auto _ : state) {
        CFile file;
        // The name is given without the data folder under which the archive stores it, so
        // completing it belongs to the timed work.
        benchmark::DoNotOptimize(file.Open("big.bin", 0, true, false));
    }
    g_FileMgr.Clear();
}
BENCHMARK(BM_CFileOpenFromArchive100KB);

// Loose-file misses (skins, language folders, scripts) with archives in the list.
void BM_LooseFileMiss(benchmark::State& state) {
    BenchData& data = BenchData::Get();
    std::string previous = std::filesystem::current_path().string();
    // Both the archive's relative name and the loose-file search depend on the working folder, so
    // it is changed before AddPak and restored after the list is cleared.
    chdir(data.folder.c_str());
    g_FileMgr.Clear();
    g_FileMgr.AddPak("data.tpa");
    for (auto _ : state) {
        CFile file;
        benchmark::DoNotOptimize(file.Open("sprite\\Missing.spr", 0, true, false));
    }
    g_FileMgr.Clear();
    chdir(previous.c_str());
}
BENCHMARK(BM_LooseFileMiss);

void BM_IsFileExistMiss(benchmark::State& state) {
    BenchData& data = BenchData::Get();
    std::string previous = std::filesystem::current_path().string();
    chdir(data.folder.c_str());
    g_FileMgr.Clear();
    g_FileMgr.AddPak("data.tpa");
    for (auto _ : state) {
        // Unlike the sprite folder in the test above, this language subfolder does not exist on
        // disk, and no file object is opened.
        benchmark::DoNotOptimize(IsFileExist("sprite\\korean\\Missing.spr", false));
    }
    g_FileMgr.Clear();
    chdir(previous.c_str());
}
BENCHMARK(BM_IsFileExistMiss);

// Loading succeeds without reading anything, so the benchmark needs no file behind the resource.
class CBenchRes : public CRes {
public:
    CRes* Clone() const override { return new CBenchRes(); }
    bool Load(const char*) override { return true; }
};
// Its address is handed to the resource manager, so it has static storage and outlasts the
// benchmark function.
CBenchRes s_benchPrototype;

void BM_ResMgrGetHit(benchmark::State& state) {
    CResMgr& mgr = CResMgr::GetInstance();
    mgr.RegisterType("bnr", "sprite\\monster\\", &s_benchPrototype);
    const char table[] = "alias.bnr#slime_mob.bnr#";
    // The length leaves out the terminating zero of the literal.
    mgr.SetNameTable(table, sizeof(table) - 1);
    // Loads the resource ahead of the loop, so the timed calls find it in the cache. Counting
    // starts only afterwards, which keeps the load's allocations out of the average.
    mgr.Get("Slime_Mob.BNR");
    SetCountAllocations(true);
    long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr.Get("Slime_Mob.BNR"));
    }
    state.counters["allocs_per_get"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    SetCountAllocations(false);
    // Empties the cache, so nothing loaded here stays behind for later benchmarks.
    mgr.UnloadAll();
}
BENCHMARK(BM_ResMgrGetHit);

} // namespace
