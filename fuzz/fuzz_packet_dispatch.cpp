// Random packets of routed ids through the game mode's routing step, and random entries
// through the item decoders. The input is a list of packets: 2 bytes pick a routed row,
// 2 bytes give the packet's length (up to 1,024; the length field of a variable id holds
// it unless bit 15 is set), 1 byte the source (live or replay), then the packet's bytes
// after its id. A built row fed a packet at least its minimum must read nothing past it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "modes/game/game_mode.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "support/game_routes.h"
#include "packets/dispatch/packet_minimum.h"
#include "packets/items/item_entries.h"

namespace {

constexpr std::size_t kMaxLength = 1024;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

double DecodeEntries(const std::vector<std::uint8_t>& bytes) {
    double sum = 0.0;
    SItemRecord record;
    for (int kind = 0; kind < static_cast<int>(EItemEntry::Count); ++kind) {
        const std::size_t size = GetItemEntrySize(static_cast<EItemEntry>(kind));
        CPacketReader entry(bytes.data(), std::min(size, bytes.size()));
        DecodeItemEntry(static_cast<EItemEntry>(kind), entry, record, 1);
        Check(record.optionCount >= 0 && record.optionCount <= SItemRecord::kMaxOptions);
        Check(bytes.size() < size || entry.FailedReads() == 0);
        sum += record.count + record.optionCount;
    }
    for (int kind = 0; kind < static_cast<int>(EItemAdd::Count); ++kind) {
        CPacketReader packet(bytes.data(), bytes.size());
        sum += DecodeItemAdd(static_cast<EItemAdd>(kind), packet, record);
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteInput("packets.bin", data, 0);
    static CGameMode* mode = new CGameMode();
    const auto routes = testsupport::AllGameRoutes();
    std::vector<std::uint8_t> packet;
    double sum = 0.0;
    std::size_t at = 0;
    while (at + 5 <= size) {
        const SGameRoute& route = *routes[(data[at] | (data[at + 1] << 8)) % routes.size()];
        const unsigned lengthWord = data[at + 2] | (data[at + 3] << 8);
        const EPacketSource source = (data[at + 4] & 1) != 0 ? EPacketSource::Replay : EPacketSource::Live;
        at += 5;
        const std::size_t length = std::max<std::size_t>(2, (lengthWord & 0x7FFF) % (kMaxLength + 1));
        packet.assign(length, 0);
        packet[0] = static_cast<std::uint8_t>(route.id & 0xFF);
        packet[1] = static_cast<std::uint8_t>(route.id >> 8);
        const std::size_t body = std::min(length - 2, size - at);
        std::copy(data + at, data + at + body, packet.begin() + 2);
        at += body;
        if (!IsFixedLengthPacket(route.id) && length >= 4 && (lengthWord & 0x8000) == 0) {
            packet[2] = static_cast<std::uint8_t>(length & 0xFF);
            packet[3] = static_cast<std::uint8_t>(length >> 8);
        }
        const std::uint64_t failed = g_gameDispatchCounters.failedReads;
        const bool routed = RouteGamePacket(*mode, packet.data(), static_cast<int>(length), source);
        const bool longEnough = static_cast<int>(length) >= GetRouteMinimum(route);
        const bool reachable = route.kind != EGameRouteKind::ReplayOnly || source == EPacketSource::Replay;
        Check(routed == (longEnough && reachable));
        Check(!route.IsBuilt() || g_gameDispatchCounters.failedReads == failed);
        if (route.kind == EGameRouteKind::Decoded) {
            CPacketReader reader(packet.data(), length);
            SPacketArgs args;
            Check(DecodePacketArgs(route, reader, args));
            Check(!longEnough || reader.FailedReads() == 0);
            sum += static_cast<double>(args.count);
        }
        sum += DecodeEntries(packet);
    }
    GetConnection().ResetQueues();
    fuzzsupport::Keep(sum);
    return 0;
}
