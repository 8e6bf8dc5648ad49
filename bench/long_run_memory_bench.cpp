// Resident memory over a long run. The dispatch: 10,000 packets of each routed kind that
// makes nothing lasting (handler, decoded, inline, probe and ignored rows). The game mode:
// an hour of logic ticks (216,000 at 60 a second) on the demo map with its monsters and
// NPCs standing and walking. Each reports the resident growth after a warm-up; flat is
// a few pages at most.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_timer.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "demo/demo_catalog.h"
#include "demo/demo_world.h"
#include "demo/demo_world_packets.h"
#include "foundation/file_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// The resident set in KiB.
long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct SPacketKind {
    int id;
    int length;
    bool variable;
};

// One of each row kind, with ids a busy map sends all the time; none of them names an
// actor that is there, opens a window or adds an item.
constexpr SPacketKind kPacketKinds[] = {
    {0x0086, 16, false}, // handler: a walk of an actor out of sight
    {0x009C, 9, false},  // handler: a direction
    {0x008D, 40, true},  // handler: an actor's chat line
    {0x008A, 29, false}, // decoded: an action
    {0x013A, 4, false},  // inline: the attack range
    {0x02DE, 6, false},  // inline: the team scores
    {0x0093, 2, false},  // inline: the wait released
    {0x085A, 2, false},  // probe, answered at once
    {0x0083, 2, false},  // ignored
    {0x0075, 12, true},  // ignored, variable
};
constexpr int kPacketsPerKind = 10000;
constexpr int kBatch = 500;

std::string Packet(const SPacketKind& kind, int serial) {
    std::string packet(static_cast<std::size_t>(kind.length), static_cast<char>(0x11 + serial % 7));
    packet[0] = static_cast<char>(kind.id & 0xFF);
    packet[1] = static_cast<char>(kind.id >> 8);
    if (kind.variable) {
        packet[2] = static_cast<char>(kind.length & 0xFF);
        packet[3] = static_cast<char>(kind.length >> 8);
        packet.back() = '\0';
    }
    return packet;
}

// Feeds `count` packets of the kind through the mode's dispatch, in batches.
void DispatchKind(CGameMode& mode, const SPacketKind& kind, int count) {
    CTesConnection& connection = GetConnection();
    std::string batch;
    for (int sent = 0; sent < count; sent += kBatch) {
        batch.clear();
        for (int i = 0; i < kBatch && sent + i < count; ++i) {
            batch += Packet(kind, sent + i);
        }
        connection.ResetQueues();
        connection.Unreceive(static_cast<int>(batch.size()), reinterpret_cast<const std::uint8_t*>(batch.data()));
        mode.DispatchPackets();
    }
    connection.ResetQueues();
}

void BM_DispatchLongRunMemory(benchmark::State& state) {
    long growth = 0;
    for (auto _ : state) {
        CGameMode mode;
        for (const SPacketKind& kind : kPacketKinds) {
            DispatchKind(mode, kind, kBatch * 2);
        }
        const long before = ResidentKiB();
        for (const SPacketKind& kind : kPacketKinds) {
            DispatchKind(mode, kind, kPacketsPerKind);
        }
        growth = ResidentKiB() - before;
    }
    state.counters["packets"] = static_cast<double>(std::size(kPacketKinds) * kPacketsPerKind);
    state.counters["resident_growth_KiB"] = static_cast<double>(growth);
}
BENCHMARK(BM_DispatchLongRunMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kTicksPerHour = 60 * 60 * 60;
constexpr int kWalkEvery = 120;
constexpr int kMonsters = 24;

std::string MakeDemoFolder() {
    const std::string folder = benchdata::MakeTempFolder("demo");
    std::string error;
    if (!demo::WriteDemoFolder(folder, &error)) {
        std::fprintf(stderr, "demo folder: %s\n", error.c_str());
    }
    return folder;
}

// The demo's monsters and NPCs standing round the start cell.
std::vector<demo::DemoEntry> DemoCrowd() {
    std::vector<demo::DemoEntry> crowd;
    const demo::DemoActorKind kinds[] = {demo::kSlimelingKind, demo::kBurrowerKind, demo::kTalkerKind,
                                         demo::kSellerKind, demo::kStorageKind};
    for (int i = 0; i < kMonsters; ++i) {
        const demo::DemoActorKind& kind = kinds[i % std::size(kinds)];
        demo::DemoEntry entry;
        entry.id = 110000 + static_cast<std::uint32_t>(i);
        entry.objectType = kind.job >= 1000 ? 5 : 6;
        entry.job = kind.job;
        entry.x = demo::kStartX - 6 + i % 12;
        entry.y = demo::kStartY - 4 + i / 12 * 8;
        entry.hp = entry.maxHp = 100;
        entry.name = kind.name;
        crowd.push_back(entry);
    }
    return crowd;
}

void Receive(const std::string& bytes) {
    GetConnection().Unreceive(static_cast<int>(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

void BM_DemoMapHourMemory(benchmark::State& state) {
    static const std::string folder = MakeDemoFolder();
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no demo folder");
        return;
    }
    InitTrigTables();
    SetFrameRate(60);
    g_FileMgr.Clear();
    g_FileMgr.AddPak(demo::kArchiveName);
    const int skip = g_optSkip;
    g_optSkip = 0; // one logic tick a frame
    long growth = 0;
    long entered = 0;
    for (auto _ : state) {
        const std::string map = std::string(demo::kMapName) + ".rsw";
        RunInBenchGameMode(map.c_str(), [&](CGameMode& mode) {
            GetConnection().ResetQueues();
            const std::vector<demo::DemoEntry> crowd = DemoCrowd();
            for (const demo::DemoEntry& entry : crowd) {
                Receive(demo::ActorStand(entry));
            }
            long before = 0;
            for (int tick = 0; tick < kTicksPerHour; ++tick) {
                if (tick % kWalkEvery == 0) {
                    const int step = tick / kWalkEvery % 2 == 0 ? 3 : -3;
                    for (const demo::DemoEntry& entry : crowd) {
                        const int from = tick / kWalkEvery % 2 == 0 ? 0 : 3;
                        Receive(demo::ActorMove(entry.id, entry.x + from, entry.y, entry.x + from + step, entry.y,
                                                g_gameState.GetServerTick()));
                    }
                }
                mode.OnUpdate();
                if (tick == kTicksPerHour / 10) {
                    before = ResidentKiB();
                    entered = mode.GetWorld() != nullptr ? static_cast<long>(mode.GetWorld()->actors.size()) : 0;
                }
            }
            growth = ResidentKiB() - before;
        });
        GetConnection().ResetQueues();
    }
    g_optSkip = skip;
    g_FileMgr.Clear();
    CResMgr::GetInstance().UnloadAll();
    state.counters["ticks"] = kTicksPerHour;
    state.counters["actors"] = static_cast<double>(entered);
    state.counters["resident_growth_KiB"] = static_cast<double>(growth);
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}
BENCHMARK(BM_DemoMapHourMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
