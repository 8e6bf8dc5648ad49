// Data-driven checks over the whole routing table: kinds and their counts, the spans of
// routed ids, every row's minimum, built handlers fed exactly their minimum, one byte short
// refused, the decoded rows' values, and the list of handlers still to build.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gamedata/guild_info_store.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/inline_packets.h"
#include "packets/dispatch/packet_minimum.h"
#include "support/dispatch_harness.h"
#include "support/game_routes.h"
#include "support/packet_builder.h"

namespace {

using testsupport::PacketBuilder;

// A packet of `length` bytes of the row's id: zeros, or random bytes, with the id at 0 and,
// for a variable id, the length at 2.
std::vector<BYTE> PacketOfLength(WORD id, std::size_t length, std::mt19937* random) {
    std::vector<BYTE> bytes(std::max<std::size_t>(length, 2), 0);
    if (random != nullptr) {
        for (BYTE& b : bytes) {
            b = static_cast<BYTE>((*random)() & 0xFF);
        }
    }
    bytes[0] = static_cast<BYTE>(id & 0xFF);
    bytes[1] = static_cast<BYTE>(id >> 8);
    if (!IsFixedLengthPacket(id) && bytes.size() >= 4) {
        bytes[2] = static_cast<BYTE>(length & 0xFF);
        bytes[3] = static_cast<BYTE>(length >> 8);
    }
    bytes.resize(length);
    return bytes;
}

TEST(GameRoutes, KindsAndCountsOfTheTable) {
    std::map<EGameRouteKind, int> kinds;
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        ++kinds[route.kind];
    }
    EXPECT_EQ(testsupport::AllGameRoutes().size(), 694u);
    EXPECT_EQ(kinds[EGameRouteKind::Handler] + kinds[EGameRouteKind::Decoded] + kinds[EGameRouteKind::ReplayOnly], 557);
    EXPECT_EQ(kinds[EGameRouteKind::Decoded], 45);
    EXPECT_EQ(kinds[EGameRouteKind::ReplayOnly], 1);
    EXPECT_EQ(kinds[EGameRouteKind::Inline], 10);
    EXPECT_EQ(kinds[EGameRouteKind::Probe], 84);
    EXPECT_EQ(kinds[EGameRouteKind::Ignored], 43);
}

TEST(GameRoutes, EveryRoutedIdLiesInTheSpansAndLooksUpToItsOwnRow) {
    struct Span {
        WORD first;
        WORD last;
    };
    const Span spans[] = {{0x73, 0x20A},  {0x20E, 0x20E}, {0x214, 0x2F2},
                          {0x43D, 0x442}, {0x446, 0x446}, {0x7D8, 0xB9A}};
    // Every id looks up to the row of that id, or to none; the rows are distinct.
    std::set<const SGameRoute*> rows;
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        const SGameRoute* route = FindGameRoute(static_cast<WORD>(id));
        if (route == nullptr) {
            continue;
        }
        EXPECT_EQ(route->id, id) << std::hex << id;
        EXPECT_TRUE(rows.insert(route).second) << std::hex << id;
        bool inside = false;
        for (const Span& span : spans) {
            inside = inside || (id >= span.first && id <= span.last);
        }
        EXPECT_TRUE(inside) << std::hex << id;
    }
    EXPECT_EQ(rows.size(), 694u);
    for (WORD id : {0x00, 0x72, 0x20F, 0x43C, 0xB9B, 0x7FFF, 0x8000, 0x808A, 0xFFFF}) {
        EXPECT_EQ(FindGameRoute(id), nullptr) << std::hex << id;
    }
}

// Every row has a minimum from the length table (only the replay record, which the table
// does not hold, keeps its own), and the table frames the id as the row expects.
TEST(GameRoutes, EveryRoutedIdHasItsMinimum) {
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        const CPacketLengthInfo* info = g_packetLengthTable.Find(route.id);
        if (route.kind == EGameRouteKind::ReplayOnly) {
            EXPECT_EQ(info, nullptr) << "the replay record stays out of the length table";
            EXPECT_EQ(GetRouteMinimum(route), 6);
            continue;
        }
        ASSERT_NE(info, nullptr) << std::hex << route.id;
        EXPECT_EQ(route.minimum, 0) << std::hex << route.id << ": one source for each minimum";
        EXPECT_EQ(GetRouteMinimum(route), info->minimumLength) << std::hex << route.id;
        EXPECT_GE(GetRouteMinimum(route), info->length == -1 ? 4 : 2) << std::hex << route.id;
        EXPECT_EQ(info->replayFlag, 1) << std::hex << route.id << ": a packet the map server sends";
        if (route.kind == EGameRouteKind::Probe) {
            EXPECT_EQ(info->length, 2) << std::hex << route.id << ": probes carry no fields";
        }
    }
}

// The lengths that the packet layouts fix for the disputed rows.
TEST(GameRoutes, LengthsOfTheDisputedRows) {
    struct Case {
        int id;
        int kind;
        int value;
    };
    const Case cases[] = {{0x150, 1, 110}, {0x16C, 1, 43}, {0x2EC, 1, 71}, {0x7F7, 0, 73},
                          {0x7F8, 0, 66},  {0x7F9, 0, 67}, {0x8AE, -1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(g_packetLengthTable.GetLengthInfo(c.id), std::make_pair(c.kind, c.value)) << std::hex << c.id;
    }
}

// Decoded rows: every field lies inside the row's minimum, so a packet of exactly that
// length decodes without a failed read, with zeros and with random bytes.
TEST(GameRoutes, DecodedRowsReadOnlyInsideTheirMinimum) {
    std::mt19937 random(59);
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        if (route.kind != EGameRouteKind::Decoded) {
            continue;
        }
        for (std::mt19937* fill : {static_cast<std::mt19937*>(nullptr), &random}) {
            const std::vector<BYTE> bytes =
                PacketOfLength(route.id, static_cast<std::size_t>(GetRouteMinimum(route)), fill);
            CPacketReader reader(bytes.data(), bytes.size());
            SPacketArgs args;
            ASSERT_TRUE(DecodePacketArgs(route, reader, args)) << std::hex << route.id;
            EXPECT_EQ(args.count, route.fields.size());
            EXPECT_EQ(reader.FailedReads(), 0) << std::hex << route.id;
        }
    }
}

TEST(GameRoutes, DecodedValuesComeInTheHandlersOrder) {
    // 0x8A: 32-bit at 2, 6, 10, 14 and 18, s16 at 22, u16 at 24, byte at 26, s16 at 27, 0.
    const std::vector<BYTE> action = PacketBuilder(0x8A)
                                         .U32(1001)
                                         .U32(2002)
                                         .U32(0xFFFFFFFFu)
                                         .U32(400)
                                         .U32(500)
                                         .I16(-6)
                                         .U16(0xFFF0)
                                         .U8(8)
                                         .I16(-9)
                                         .Build();
    CPacketReader reader(action.data(), action.size());
    SPacketArgs args;
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0x8A), reader, args));
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < args.count; ++i) {
        values.push_back(args[i].value);
    }
    EXPECT_EQ(values, (std::vector<std::int64_t>{1001, 2002, 0xFFFFFFFF, 400, 500, -6, 0xFFF0, 8, -9, 0}));

    // 0x8C8 passes the byte at 26 last; 0x8CD passes version 1.
    const std::vector<BYTE> action2 = PacketBuilder(0x8C8).At(26).U8(3).U16(77).U8(4).U32(5).Build();
    CPacketReader reader2(action2.data(), action2.size());
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0x8C8), reader2, args));
    EXPECT_EQ(args[6].value, 77);
    EXPECT_EQ(args[7].value, 4);
    EXPECT_EQ(args[8].value, 5);
    EXPECT_EQ(args[9].value, 3);
    CPacketReader fix(action2.data(), 10);
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0x8CD), fix, args));
    EXPECT_EQ(args[3].value, 1);
}

TEST(GameRoutes, DecodedCountsTextsAndBlocksStayInsideThePacket) {
    // 0xA7E: byte at 4, count = (length - 5) / 2, pointer to 5; a spare byte is ignored.
    const std::vector<BYTE> setup = PacketBuilder(0xA7E, true).U8(9).U16(11).U16(22).U16(33).U8(0xEE).Build();
    CPacketReader reader(setup.data(), setup.size());
    SPacketArgs args;
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0xA7E), reader, args));
    EXPECT_EQ(args[0].value, 9);
    EXPECT_EQ(args[1].value, 3);
    EXPECT_EQ(args[2].block.Length(), 7u);
    EXPECT_EQ(args[2].block.U16(4), 33);

    // A stated length above the bytes there are counts only what is there.
    const std::vector<BYTE> lying = PacketBuilder(0xA7E, true).U8(1).U16(5).ForceLength(0xFFFF).Build();
    CPacketReader lyingReader(lying.data(), lying.size());
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0xA7E), lyingReader, args));
    EXPECT_EQ(args[1].value, 1);

    // 0xA89: the text from 37 ends at the first zero or the packet's end.
    const std::vector<BYTE> look = PacketBuilder(0xA89).At(37).Text("brightling").PadTo(61).Build();
    CPacketReader lookReader(look.data(), look.size());
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0xA89), lookReader, args));
    EXPECT_EQ(args[14].text, "brightling");
    const std::vector<BYTE> full = PacketBuilder(0xA89).At(37).Text(std::string(24, 'x')).Build();
    CPacketReader fullReader(full.data(), full.size());
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0xA89), fullReader, args));
    EXPECT_EQ(args[14].text, std::string(24, 'x'));

    // 0xB13: two byte runs, 7..22 and 23..47.
    const std::vector<BYTE> collection = PacketBuilder(0xB13).At(7).Text("duskling").PadTo(48).Build();
    CPacketReader collectionReader(collection.data(), collection.size());
    ASSERT_TRUE(DecodePacketArgs(*FindGameRoute(0xB13), collectionReader, args));
    EXPECT_EQ(args[3].block.Length(), 16u);
    EXPECT_EQ(args[3].block.Text(0, 16), "duskling");
    EXPECT_EQ(args[4].block.Length(), 25u);
    EXPECT_EQ(collectionReader.FailedReads(), 0);
}

class GameRoutesThroughTheDispatch : public ::testing::Test {
protected:
    testsupport::DispatchHarness m_h;
};

// Each built row fed exactly its minimum (zeros, then random bytes) reads nothing past the
// packet; one byte shorter is a framing error that reaches no handler.
TEST_F(GameRoutesThroughTheDispatch, BuiltRowsAtTheirMinimumAndOneByteShort) {
    std::mt19937 random(5959);
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        if (!route.IsBuilt()) {
            continue;
        }
        const std::size_t minimum = static_cast<std::size_t>(GetRouteMinimum(route));
        const EPacketSource source =
            route.kind == EGameRouteKind::ReplayOnly ? EPacketSource::Replay : EPacketSource::Live;
        for (std::mt19937* fill : {static_cast<std::mt19937*>(nullptr), &random}) {
            const std::vector<BYTE> bytes = PacketOfLength(route.id, minimum, fill);
            const std::uint64_t failed = g_gameDispatchCounters.failedReads;
            EXPECT_TRUE(RouteGamePacket(m_h.Mode(), bytes.data(), static_cast<int>(bytes.size()), source))
                << std::hex << route.id;
            EXPECT_EQ(g_gameDispatchCounters.failedReads, failed) << std::hex << route.id;
        }
        const std::vector<BYTE> shortOne = PacketOfLength(route.id, minimum - 1, nullptr);
        const int errors = g_packetFramingErrors;
        const std::size_t calls = m_h.QueueCalls().size();
        EXPECT_FALSE(RouteGamePacket(m_h.Mode(), shortOne.data(), static_cast<int>(shortOne.size()), source))
            << std::hex << route.id;
        EXPECT_EQ(g_packetFramingErrors, errors + 1) << std::hex << route.id;
        EXPECT_EQ(m_h.QueueCalls().size(), calls) << std::hex << route.id;
    }
    g_guildInfoStore = CGuildInfoStore();
}

// Rows whose handler is not built yet consume their packet without resetting anything, and
// the test lists them by topic.
TEST_F(GameRoutesThroughTheDispatch, RowsNotBuiltYetConsumeTheirPacketAndAreListed) {
    std::map<EPacketTopic, std::vector<WORD>> notBuilt;
    std::size_t count = 0;
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        if (route.IsBuilt()) {
            continue;
        }
        notBuilt[route.topic].push_back(route.id);
        ++count;
        const std::vector<BYTE> bytes =
            PacketOfLength(route.id, static_cast<std::size_t>(GetRouteMinimum(route)), nullptr);
        const std::uint64_t before = g_gameDispatchCounters.notBuilt;
        m_h.Arrive(PacketBuilder(0x90E).Build());
        const EPacketSource source =
            route.kind == EGameRouteKind::ReplayOnly ? EPacketSource::Replay : EPacketSource::Live;
        EXPECT_TRUE(RouteGamePacket(m_h.Mode(), bytes.data(), static_cast<int>(bytes.size()), source))
            << std::hex << route.id;
        EXPECT_EQ(g_gameDispatchCounters.notBuilt, before + 1) << std::hex << route.id;
        EXPECT_EQ(m_h.Waiting(), 2) << std::hex << route.id << ": the queues are kept";
        GetConnection().ResetQueues();
    }
    EXPECT_FALSE(notBuilt.count(EPacketTopic::Dispatch)) << "the dispatch's own rows are all built";
    EXPECT_FALSE(notBuilt.count(EPacketTopic::EntryQueue)) << "the entry-queue rows go to their receiver";
    std::cout << "Handlers still to build: " << count << " ids\n";
    for (const auto& [topic, ids] : notBuilt) {
        std::cout << "  topic " << static_cast<int>(topic) << ":";
        for (WORD id : ids) {
            std::cout << " 0x" << std::hex << std::uppercase << id << std::dec;
        }
        std::cout << "\n";
    }
}

} // namespace
