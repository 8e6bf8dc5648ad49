// The bounded packet reader and the per-id minimum: reads end at the packet's length,
// failed reads yield 0 and are counted, entry counts are capped three ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "packets/dispatch/packet_minimum.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/code_page.h"

namespace {

std::vector<BYTE> Bytes(const CByteWriter& writer) {
    return std::vector<BYTE>(writer.Data().begin(), writer.Data().end());
}

TEST(PacketReader, TypedReadsAreLittleEndianAndSignedFormsExtendTheSign) {
    CByteWriter w;
    // Offsets follow from the write order: words at 0 and 2, 32 bits at 4, 64 bits at 8, one byte
    // at 16. The values from offset 2 to 4 and at 16 have their top bit set, so signed and
    // unsigned reads of the same bytes must differ.
    w.U16(0x1234);
    w.U16(0xFFFE);
    w.U32(0x89ABCDEF);
    w.U64(0x0102030405060708ull);
    w.U8(0x80);
    const std::vector<BYTE> packet = Bytes(w);
    CPacketReader reader(packet.data(), packet.size());
    EXPECT_EQ(reader.Id(), 0x1234);
    // The stated 65534 is returned as it stands although the packet has 17 bytes; the bound on
    // reads is the size given to the constructor.
    EXPECT_EQ(reader.TotalLength(), 0xFFFE) << "a total length is read unsigned";
    EXPECT_EQ(reader.I16(2), -2);
    EXPECT_EQ(reader.U32(4), 0x89ABCDEFu);
    EXPECT_EQ(reader.I32(4), static_cast<std::int32_t>(0x89ABCDEF));
    EXPECT_EQ(reader.U64(8), 0x0102030405060708ull);
    EXPECT_EQ(reader.U8(16), 0x80);
    EXPECT_EQ(reader.I8(16), -128);
    EXPECT_EQ(reader.FailedReads(), 0);
}

// Reads that reach past the packet's length yield 0 even though the buffer behind the
// packet holds bytes of an earlier, longer packet.
TEST(PacketReader, ReadsPastTheLengthYieldZeroAndAreCounted) {
    // The fill is non-zero, so a read that leaked bytes from behind the six-byte packet could not
    // pass for a refused one.
    std::vector<BYTE> buffer(32, 0xAB);
    CPacketReader reader(buffer.data(), 6);
    struct Case {
        const char* what;
        std::uint64_t value;
    };
    // The reads run while this table is built, so all five failures are counted before the loop
    // starts. The last offset is the largest size_t: adding the field's two bytes wraps to 1,
    // which a plain offset + size check would accept.
    const Case cases[] = {
        {"u8 at the length", reader.U8(6)},
        {"u16 straddling the end", reader.U16(5)},
        {"u32 straddling the end", reader.U32(3)},
        {"u64 past the end", reader.U64(0)},
        {"u16 at a huge offset", reader.U16(static_cast<std::size_t>(-1))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, 0u) << c.what;
    }
    EXPECT_EQ(reader.FailedReads(), 5);
    EXPECT_EQ(reader.U16(4), 0xABAB) << "the last whole field still reads";
    EXPECT_EQ(reader.FailedReads(), 5);

    BYTE out[4] = {1, 2, 3, 4};
    // Bytes 4 and 5 exist, but the copy needs 4 to 7, so nothing is copied and the old contents of
    // out are cleared.
    EXPECT_FALSE(reader.Bytes(4, out, 4));
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(4, 0)) << "a failed copy leaves zeros";
    // Five bytes from 2 end at 7, past the length; four end exactly at 6 and are allowed. The
    // refused pointer and the failed copy bring the count from 5 to 7.
    EXPECT_EQ(reader.Pointer(2, 5), nullptr);
    EXPECT_NE(reader.Pointer(2, 4), nullptr);
    EXPECT_EQ(reader.FailedReads(), 7);
}

TEST(PacketReader, FixedTextStopsAtTheFirstZeroAndNeverLeavesItsField) {
    CByteWriter w;
    w.U16(0x95);
    w.FixedString("tove", 8);
    w.Bytes(std::string("velmoraXY"));
    const std::vector<BYTE> packet = Bytes(w);
    CPacketReader reader(packet.data(), packet.size());
    EXPECT_EQ(reader.Text(2, 8), "tove");
    EXPECT_EQ(reader.Text(10, 7), "velmora") << "a full field has no zero: it ends with the field";
    // The packet has 19 bytes and this field would need 20. It is refused whole, not shortened to
    // the seven bytes that are there.
    EXPECT_EQ(reader.Text(12, 8), "") << "a field reaching past the packet is refused";
    EXPECT_EQ(reader.FailedReads(), 1);
}

TEST(PacketReader, RestTextEndsAtTheLengthOrTheFirstZero) {
    // The fill has no zero, so only the reader's length of 18 can stop the first text.
    std::vector<BYTE> buffer(40, 'z');
    const std::string text = "jellop says hi";
    std::copy(text.begin(), text.end(), buffer.begin() + 4);
    CPacketReader reader(buffer.data(), 4 + text.size());
    EXPECT_EQ(reader.RestText(4), text) << "bytes behind the packet are not taken";
    EXPECT_EQ(reader.RestText(4 + text.size()), "") << "an offset at the end is an empty text";
    EXPECT_EQ(reader.FailedReads(), 0);
    // One byte past the end is a failed read, while the end itself, just above, is not.
    EXPECT_EQ(reader.RestText(5 + text.size()), "");
    EXPECT_EQ(reader.FailedReads(), 1);

    // Offset 10 is the space after "jellop", six bytes into the text.
    buffer[10] = 0;
    EXPECT_EQ(CPacketReader(buffer.data(), 4 + text.size()).RestText(4), "jellop");
}

// The cut keeps a two-byte character of the service code page whole.
TEST(PacketReader, RestTextCutKeepsDoubleByteCharactersWhole) {
    // The code page is set outside this test's own objects, so it is put back at the end. EXPECT
    // failures do not leave the test, which keeps that call reachable.
    const UINT saved = GetACP();
    platform::SetServiceCodePage(949);
    // "ab" then two Hangul syllables (B0 A1, B0 A2), then "c".
    const std::vector<BYTE> packet{0, 0, 0, 0, 'a', 'b', 0xB0, 0xA1, 0xB0, 0xA2, 'c'};
    struct Case {
        std::size_t limit;
        std::string expected;
    };
    // Limits count bytes from offset 4. Limit 3 would end on the lead byte B0 and limit 5 on the
    // second one, so each drops that byte. The last literal is split because "\xA2c" would read c
    // as another hex digit.
    const Case cases[] = {
        {2, "ab"},
        {3, "ab"},
        {4, "ab\xB0\xA1"},
        {5, "ab\xB0\xA1"},
        {6, "ab\xB0\xA1\xB0\xA2"},
        {100, "ab\xB0\xA1\xB0\xA2"
              "c"},
    };
    for (const Case& c : cases) {
        CPacketReader reader(packet.data(), packet.size());
        EXPECT_EQ(reader.RestText(4, c.limit), c.expected) << "limit " << c.limit;
    }
    platform::SetServiceCodePage(saved);
}

TEST(PacketReader, EntryCountIsTheSmallestOfRoomStatedCountAndCapacity) {
    std::vector<BYTE> buffer(64, 0);
    struct Case {
        const char* what;
        std::size_t length;
        std::size_t stated;
        std::size_t capacity;
        std::size_t expected;
    };
    // Entries take 10 bytes after a 4-byte header. Length 43 leaves 39, so three entries and nine
    // spare bytes. Length 3 must give 0, since an unsigned 3 - 4 would wrap to a huge room.
    const Case cases[] = {
        {"length at the header", 4, CPacketReader::kNoLimit, CPacketReader::kNoLimit, 0},
        {"length below the header", 3, CPacketReader::kNoLimit, CPacketReader::kNoLimit, 0},
        {"a remainder is ignored", 4 + 3 * 10 + 9, CPacketReader::kNoLimit, CPacketReader::kNoLimit, 3},
        {"the packet states fewer", 4 + 5 * 10, 2, CPacketReader::kNoLimit, 2},
        {"the packet states more", 4 + 5 * 10, 90, CPacketReader::kNoLimit, 5},
        {"the destination holds fewer", 4 + 5 * 10, CPacketReader::kNoLimit, 4, 4},
    };
    for (const Case& c : cases) {
        CPacketReader reader(buffer.data(), c.length);
        EXPECT_EQ(reader.EntryCount(4, 10, c.stated, c.capacity), c.expected) << c.what;
        EXPECT_EQ(reader.Entries(4, 10, c.stated, c.capacity).Count(), c.expected) << c.what;
    }
}

TEST(PacketReader, EntriesAreSubReadersBoundedToOneEntryWhoseFailuresCountInTheParent) {
    CByteWriter w;
    w.U16(0xA3);
    w.U16(0);
    for (std::uint16_t i = 0; i < 3; ++i) {
        w.U16(static_cast<std::uint16_t>(100 + i));
        w.U32(7000u + i);
    }
    w.U8(0xEE); // spare byte
    // The length is patched after the last write so that it includes the spare byte: 4 + 3 * 6 + 1
    // = 23.
    w.PatchU16(2, static_cast<std::uint16_t>(w.Size()));
    const std::vector<BYTE> packet = Bytes(w);
    CPacketReader reader(packet.data(), packet.size());
    std::vector<std::uint32_t> seen;
    // Each entry is held by value, yet its failed read still reaches the parent's count.
    for (CPacketReader entry : reader.Entries(4, 6)) {
        EXPECT_EQ(entry.Length(), 6u);
        seen.push_back(entry.U16(0) * 100000u + entry.U32(2));
        // Byte 5 belongs to the entry but byte 6 does not, so each pass adds one failure.
        EXPECT_EQ(entry.U16(5), 0) << "the next entry's bytes are outside this one";
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{10007000u, 10107001u, 10207002u}));
    EXPECT_EQ(reader.FailedReads(), 3);

    // Offset 21 plus 4 passes the 23 bytes, so the result is an empty reader. The refusal counts
    // in the parent only; the read inside counts in both, giving 3 + 1 + 1 = 5.
    CPacketReader outside = reader.Sub(packet.size() - 2, 4);
    EXPECT_EQ(outside.Length(), 0u);
    EXPECT_EQ(outside.U8(0), 0);
    EXPECT_EQ(outside.FailedReads(), 1);
    EXPECT_EQ(reader.FailedReads(), 5) << "the refused block and the read inside it";
}

TEST(PacketReader, AnEmptyReaderFailsEveryRead) {
    // A null buffer overrides the stated 40 bytes: the length becomes 0, so reads are refused
    // before the pointer is used.
    CPacketReader reader(nullptr, 40);
    EXPECT_EQ(reader.Length(), 0u);
    EXPECT_EQ(reader.U32(0), 0u);
    EXPECT_EQ(reader.Text(0, 4), "");
    EXPECT_EQ(reader.FailedReads(), 2);
}

// Minimums come from the length table: a fixed id's length, a variable id's fixed part,
// and 4 for an id the table does not give.
TEST(PacketMinimum, ComesFromTheLengthTable) {
    struct Case {
        int id;
        int minimum;
    };
    // The smallest minimum here is 2, so minimum - 1 below stays positive and the cast to size_t
    // cannot wrap.
    const Case cases[] = {{0x73, 11}, {0x8D, 8}, {0x8E, 4}, {0x1C7, 2}, {0x9C5, 1042}, {0x8AE, 4}, {0x20, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetPacketMinimum(c.id), c.minimum) << std::hex << c.id;
        EXPECT_TRUE(MeetsPacketMinimum(c.id, static_cast<std::size_t>(c.minimum))) << std::hex << c.id;
        EXPECT_FALSE(MeetsPacketMinimum(c.id, static_cast<std::size_t>(c.minimum - 1))) << std::hex << c.id;
    }
    // The length comes first and the minimum second; swapped arguments would turn the second check
    // true.
    EXPECT_TRUE(MeetsMinimumLength(6, 6));
    EXPECT_FALSE(MeetsMinimumLength(5, 6));
}

} // namespace
