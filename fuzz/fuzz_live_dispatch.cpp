// Server packets of every routed id to the live game: the client headless on the demo map
// with its player, windows and world (LiveGame), the packets arriving in the connection's
// receive queue and framed by the connection as the game's own dispatch takes them.
//
// The input: 4 bytes of box answers (bit n answers the n-th box OK), then steps. A step is
// 2 bytes choosing a routed row (by its index, modulo the row count; bit 15: a second of
// game time passes and a new receive starts before this packet), 2 bytes of length, then
// the packet's bytes after its id (zeros past the input's end). A fixed-length id gets its
// table length; a variable one the length (at least 4) written into its length field.
// With bit 15 of the length set, the packet is that many bytes as they came (length field
// untouched, so the framing may cut the stream elsewhere).
//
// TESSARAN_FUZZ_SKIP_IDS="0x18d,0x221" leaves those ids out (for a crash recorded but not
// yet mended); unset by default. No handler may read past a packet the dispatch routed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "live_game.h"
#include "net/connection.h"
#include "net/packet_length_table.h"
#include "packets/dispatch/game_packet_routes.h"
#include "support/game_routes.h"

namespace {

constexpr std::size_t kMaxLength = 0x7FFF;

std::set<WORD> ReadSkippedIds() {
    std::set<WORD> ids;
    const char* text = std::getenv("TESSARAN_FUZZ_SKIP_IDS");
    std::stringstream list(text != nullptr ? text : "");
    std::string item;
    while (std::getline(list, item, ',')) {
        if (!item.empty()) {
            ids.insert(static_cast<WORD>(std::strtoul(item.c_str(), nullptr, 0)));
        }
    }
    return ids;
}

std::vector<fuzzsupport::LiveGame::Segment> MakeSegments(const std::uint8_t* data, std::size_t size) {
    static const std::set<WORD> skipped = ReadSkippedIds();
    const auto routes = testsupport::AllGameRoutes();
    std::vector<fuzzsupport::LiveGame::Segment> segments(1);
    std::size_t at = 0;
    while (at + 4 <= size) {
        const unsigned rowWord = data[at] | (data[at + 1] << 8);
        const unsigned lengthWord = data[at + 2] | (data[at + 3] << 8);
        at += 4;
        const WORD id = routes[(rowWord & 0x7FFF) % routes.size()]->id;
        std::size_t length = 0;
        const bool raw = (lengthWord & 0x8000) != 0;
        if (raw) {
            length = std::max<std::size_t>(2, lengthWord & 0x7FFF);
        } else if (IsFixedLengthPacket(id)) {
            length = static_cast<std::size_t>(CConnection::GetPacketSize(id));
        } else {
            length = std::clamp<std::size_t>(lengthWord, 4, kMaxLength);
        }
        std::vector<BYTE> packet(length, 0);
        packet[0] = static_cast<BYTE>(id & 0xFF);
        packet[1] = static_cast<BYTE>(id >> 8);
        const std::size_t body = std::min(length - 2, size - at);
        std::copy(data + at, data + at + body, packet.begin() + 2);
        at += body;
        if (!raw && !IsFixedLengthPacket(id)) {
            packet[2] = static_cast<BYTE>(length & 0xFF);
            packet[3] = static_cast<BYTE>(length >> 8);
        }
        if (skipped.count(id) != 0) {
            continue;
        }
        if ((rowWord & 0x8000) != 0 && !segments.back().bytes.empty()) {
            segments.emplace_back().pauseBefore = true;
        }
        std::vector<BYTE>& bytes = segments.back().bytes;
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    return segments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::LiveGame& game = fuzzsupport::LiveGame::Get();
    if (size < 4) {
        return 0;
    }
    const std::uint32_t answers = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const std::uint64_t failed = g_gameDispatchCounters.failedReads;
    game.Receive(MakeSegments(data + 4, size - 4), answers);
    if (g_gameDispatchCounters.failedReads != failed) {
        std::fprintf(stderr, "a handler read past the end of a routed packet\n");
        std::abort();
    }
    fuzzsupport::Keep(static_cast<double>(game.FramesRun()));
    return 0;
}
