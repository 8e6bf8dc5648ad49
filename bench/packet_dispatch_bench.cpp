// The game mode's dispatch of a 64 KiB burst of mixed routed packets: framing, the
// minimum check, the route look-up, decoded fields and the inline cases. The target is well
// under a millisecond per burst and no allocation per packet.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"

namespace {

void Append(std::string& burst, int id, int length, bool variable) {
    std::string packet(static_cast<std::size_t>(length), '\x11');
    packet[0] = static_cast<char>(id & 0xFF);
    packet[1] = static_cast<char>(id >> 8);
    if (variable) {
        packet[2] = static_cast<char>(length & 0xFF);
        packet[3] = static_cast<char>(length >> 8);
    }
    burst += packet;
}

// About 64 KiB of what a busy map sends, with ids of every kind of row.
std::string MixedBurst(int* packets) {
    std::string burst;
    *packets = 0;
    for (int i = 0; burst.size() < 64 * 1024 - 1100; ++i) {
        switch (i % 10) {
        case 0: Append(burst, 0x86, 16, false); break;               // walk
        case 1: Append(burst, 0x8A, 29, false); break;               // action, decoded
        case 2: Append(burst, 0x8D, 8 + (i % 60), true); break;      // chat
        case 3: Append(burst, 0x13A, 4, false); break;               // inline
        case 4: Append(burst, 0x2DE, 6, false); break;               // inline
        case 5: Append(burst, 0x83, 2, false); break;                // ignored
        case 6: Append(burst, 0xA7E, 5 + 2 * (i % 20), true); break; // decoded with a count
        case 7: Append(burst, 0x9C, 9, false); break;
        case 8: Append(burst, 0x75, 12, true); break; // ignored, variable
        default: Append(burst, 0x991, i % 50 == 9 ? 4 + 34 * 29 : 4 + 34, true); break;
        }
        ++*packets;
    }
    return burst;
}

void BM_DispatchBurst64K(benchmark::State& state) {
    int packets = 0;
    const std::string burst = MixedBurst(&packets);
    CGameMode mode;
    CTesConnection& connection = GetConnection();
    connection.ResetQueues();
    long allocations = 0;
    const std::uint64_t routedBefore = g_gameDispatchCounters.routed;
    for (auto _ : state) {
        state.PauseTiming();
        connection.ResetQueues();
        connection.Unreceive(static_cast<int>(burst.size()), reinterpret_cast<const std::uint8_t*>(burst.data()));
        const long before = AllocationCount();
        SetCountAllocations(true);
        state.ResumeTiming();
        mode.DispatchPackets();
        state.PauseTiming();
        SetCountAllocations(false);
        allocations += AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["packets"] = packets;
    state.counters["routed/burst"] = benchmark::Counter(
        static_cast<double>(g_gameDispatchCounters.routed - routedBefore), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(burst.size());
    state.counters["allocs/burst"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    connection.ResetQueues();
}
BENCHMARK(BM_DispatchBurst64K)->Unit(benchmark::kMicrosecond);

} // namespace
