// Connection costs per frame: an idle poll, cutting a burst of packets, the length look-up.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "loopback_peer.h"
#include "net/network.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"

namespace {

// Writes the id low byte first, so 0x8A becomes 8A 00, and fills the rest with a constant. The
// length is not stored in the packet, so the reader has to know it from the id. Needs a length of
// at least 2.
void AppendFixed(std::string& burst, int id, int length) {
    std::string packet(static_cast<std::size_t>(length), '\x5A');
    packet[0] = static_cast<char>(id & 0xFF);
    packet[1] = static_cast<char>(id >> 8);
    burst += packet;
}

// Bytes 2 and 3 carry the whole packet's length, the four header bytes included, low byte first:
// 1000 is 0x3E8 and becomes E8 03. Needs a length of at least 4.
void AppendVariable(std::string& burst, int id, int length) {
    std::string packet(static_cast<std::size_t>(length), 'c');
    packet[0] = static_cast<char>(id & 0xFF);
    packet[1] = static_cast<char>(id >> 8);
    packet[2] = static_cast<char>(length & 0xFF);
    packet[3] = static_cast<char>(length >> 8);
    burst += packet;
}

// About 64 KiB of what a busy map sends: moves, actions, chat, and an occasional long list.
std::string MixedBurst(int* packets) {
    std::string burst;
    *packets = 0;
    // The last packet starts below 64436 bytes and none is longer than 1000, so the burst stays
    // under 65536.
    for (int i = 0; burst.size() < 64 * 1024 - 1100; ++i) {
        switch (i % 8) {
        case 0: AppendFixed(burst, 0x86, 16); break;
        case 1: AppendFixed(burst, 0x8A, 29); break;
        case 2: AppendVariable(burst, 0x8D, 8 + (i % 60)); break;
        case 3: AppendFixed(burst, 0x80, 7); break;
        case 4: AppendFixed(burst, 0x7F, 6); break;
        case 5: AppendVariable(burst, 0x8AE, 40); break; // not in the table
        case 6: AppendFixed(burst, 0x9C, 9); break;
        // i % 8 == 7 and i % 50 == 7 meet at i = 7, 207, 407, so one in 25 of these packets is the
        // long one.
        default: AppendVariable(burst, 0x8E, i % 50 == 7 ? 1000 : 20); break;
        }
        ++*packets;
    }
    return burst;
}

void BM_IdlePoll(benchmark::State& state) {
    InitNetwork();
    LoopbackPeer peer;
    CTesConnection connection;
    SServerAddress address{};
    std::strcpy(address.address, "127.0.0.1");
    address.port = peer.Port();
    connection.Connect(address);
    // Connect can come first on this single thread because the kernel completes the handshake from
    // the listen backlog. The peer sends nothing, so the polls find no data.
    peer.Accept();
    for (auto _ : state) {
        benchmark::DoNotOptimize(connection.Poll());
    }
    connection.Disconnect();
    ShutdownNetwork();
}
BENCHMARK(BM_IdlePoll);

// Feeds the burst in through Unreceive, so framing is measured without a socket.
void BM_GetNextPacketBurst(benchmark::State& state) {
    int count = 0;
    const std::string burst = MixedBurst(&count);
    CTesConnection connection;
    {
        // The counter must see allocations, or a zero below would mean nothing.
        const long before = AllocationCount();
        SetCountAllocations(true);
        std::vector<int>* probe = new std::vector<int>(4);
        SetCountAllocations(false);
        delete probe;
        // Two are expected: the vector object and its buffer of four ints.
        if (AllocationCount() - before < 2) {
            state.SkipWithError("allocation counter is not active");
            return;
        }
    }
    std::vector<std::uint8_t> buffer(65536);
    std::uint16_t length = 0;
    long packets = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        connection.Unreceive(static_cast<int>(burst.size()), reinterpret_cast<const std::uint8_t*>(burst.data()));
        // Read after the refill, so that only allocations made while cutting packets are counted.
        const long before = AllocationCount();
        SetCountAllocations(true);
        state.ResumeTiming();
        while (connection.GetNextPacket(buffer.data(), &length)) {
            ++packets;
        }
        state.PauseTiming();
        SetCountAllocations(false);
        allocations += AllocationCount() - before;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(burst.size()));
    state.counters["packets"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["allocs_per_packet"] =
        packets > 0 ? static_cast<double>(allocations) / static_cast<double>(packets) : 0.0;
    // A wrong length for one id would shift the packets after it and change the total.
    if (packets != static_cast<long>(count) * static_cast<long>(state.iterations())) {
        state.SkipWithError("burst was not cut into its packets");
    }
}
BENCHMARK(BM_GetNextPacketBurst);

void BM_LengthTableLookup(benchmark::State& state) {
    std::vector<int> ids(4096);
    std::uint32_t x = 12345;
    for (int& id : ids) {
        // A fixed seed gives the same ids on each run. The shift drops the low bits, which repeat
        // quickly in such a generator; the ids fall in 0 to 0xBFF.
        x = x * 1103515245u + 12345u;
        id = static_cast<int>((x >> 8) % 0xC00);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_packetLengthTable.GetLengthInfo(ids[i]));
        // The mask wraps 4095 back to 0 and works because the table size is a power of two.
        i = (i + 1) & 4095;
    }
}
BENCHMARK(BM_LengthTableLookup);

} // namespace
