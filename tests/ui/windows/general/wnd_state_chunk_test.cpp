// Window-state chunks: building and joining them, and reading a window's list back with
// every length checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/general/wnd_state_chunk.h"

namespace {

// Tag of the begin chunk. The end chunk uses the next number, 4201, and the values in these tests
// go from 4202 up. 4200 is 0x1068 and is stored as the bytes 68 10.
constexpr WORD kBegin = 4200;

// Copies the characters without a closing zero, since a chunk carries its own length.
std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

// A window's list: begin chunk, the value chunks, end chunk.
std::vector<BYTE> List(const std::vector<std::vector<BYTE>>& values) {
    // Begin and end are bare six-byte headers, so a list without values is 12 bytes long.
    std::vector<BYTE> list = MakeWndStateChunk(kBegin, nullptr, 0);
    for (const auto& value : values) {
        AppendWndStateChunk(list, value);
    }
    AppendWndStateChunk(list, MakeWndStateChunk(kBegin + 1, nullptr, 0));
    return list;
}

// Valid and ended are separate results: a list can begin correctly and still break off before its
// end chunk.
struct Read {
    std::vector<std::pair<WORD, std::vector<BYTE>>> values;
    bool valid;
    bool ended;
};

// Validity is known once the reader is made, but whether the end was reached can be asked only
// after the walk, because Next returns false both at the end chunk and at damage. The values are
// copied, so the result outlives the list.
Read ReadAll(const std::vector<BYTE>& list) {
    CWndStateReader reader(list.data(), list.size(), kBegin);
    Read read{{}, reader.IsValid(), false};
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        read.values.emplace_back(header.tag, std::vector<BYTE>(data, data + header.length));
    }
    read.ended = reader.ReachedEnd();
    return read;
}

TEST(WndStateChunkTest, AChunkIsItsTagItsLengthAndItsDataLittleEndian) {
    const std::int32_t value = 0x01020304;
    const std::vector<BYTE> chunk = MakeWndStateChunk(0x1234, &value, sizeof(value));
    // Two bytes of tag, four of length, then the data: 0x01020304 is stored as 4, 3, 2, 1.
    EXPECT_EQ(chunk, (std::vector<BYTE>{0x34, 0x12, 4, 0, 0, 0, 4, 3, 2, 1}));
    EXPECT_EQ(MakeWndStateChunk(7, nullptr, 0), (std::vector<BYTE>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MakeWndStateChunkFromVector(7, Bytes("ab")), (std::vector<BYTE>{7, 0, 2, 0, 0, 0, 'a', 'b'}));
    std::vector<BYTE> joined = {9};
    AppendWndStateChunk(joined, MakeWndStateChunk(7, nullptr, 0));
    // The one byte already there plus a six-byte header.
    EXPECT_EQ(joined.size(), 7u);
    SWndStateChunkHeader header;
    ASSERT_TRUE(header.Read(chunk.data(), chunk.size(), 0));
    EXPECT_EQ(header.tag, 0x1234);
    EXPECT_EQ(header.length, 4u);
    // The chunk has ten bytes, so offset 5 leaves five, one too few for a header.
    EXPECT_FALSE(header.Read(chunk.data(), chunk.size(), chunk.size() - 5)) << "six bytes are needed";
}

TEST(WndStateChunkTest, AListIsReadValueByValueUpToItsEndChunk) {
    const std::int32_t money = 5000;
    const Read read =
        ReadAll(List({MakeWndStateChunk(kBegin + 2, &money, 4), MakeWndStateChunkFromVector(kBegin + 3, Bytes("Mira")),
                      MakeWndStateChunkFromVector(9999, Bytes("someone else's"))}));
    ASSERT_TRUE(read.valid);
    EXPECT_TRUE(read.ended);
    ASSERT_EQ(read.values.size(), 3u) << "an unknown tag is handed over and skipped by its length";
    EXPECT_EQ(read.values[1].second, Bytes("Mira"));
    EXPECT_EQ(read.values[2].first, 9999);

    const Read empty = ReadAll(List({}));
    EXPECT_TRUE(empty.ended) << "twelve bytes: nothing to restore, but the list is finished";
    EXPECT_TRUE(empty.values.empty());
}

TEST(WndStateChunkTest, AForeignOrDamagedListIsIgnoredOrReadOnlyAsFarAsItHolds) {
    std::vector<BYTE> foreign = List({});
    // Changes the low byte of the begin tag, 0x68, so the list no longer starts with the expected
    // number.
    foreign[0] = 1;
    EXPECT_FALSE(ReadAll(foreign).valid);
    EXPECT_FALSE(ReadAll({0x68}).valid) << "too short for a header";

    // A value whose length runs past the end stops the walk there: no end chunk.
    std::vector<BYTE> cut = MakeWndStateChunk(kBegin, nullptr, 0);
    AppendWndStateChunk(cut, MakeWndStateChunk(kBegin + 2, "ok", 2));
    std::vector<BYTE> huge = MakeWndStateChunk(kBegin + 3, "xy", 2);
    // Bytes 2 to 5 hold the length, which becomes 0xFFFFFFFF. The data would start at offset 20,
    // and 20 + 0xFFFFFFFF wraps to 19 in 32 bits, so a check by 32-bit addition would let it
    // through.
    huge[2] = 0xFF;
    huge[3] = 0xFF;
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    AppendWndStateChunk(cut, huge);
    // The end chunk is present, but the walk stops at the value before it.
    AppendWndStateChunk(cut, MakeWndStateChunk(kBegin + 1, nullptr, 0));
    const Read read = ReadAll(cut);
    EXPECT_TRUE(read.valid);
    EXPECT_FALSE(read.ended);
    ASSERT_EQ(read.values.size(), 1u);
    EXPECT_EQ(read.values[0].second, Bytes("ok"));

    // A header cut in half ends it too.
    std::vector<BYTE> half = MakeWndStateChunk(kBegin, nullptr, 0);
    // 6A 10 is the tag 4202 without its four length bytes.
    half.push_back(0x6A);
    half.push_back(0x10);
    EXPECT_FALSE(ReadAll(half).ended);
}

TEST(WndStateChunkTest, ValuesAreCopiedIntoTheirFieldsNeverPastThem) {
    std::int32_t field = 0x7F7F7F7F;
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CopyWndStateChunk(eight, 8, field);
    // Eight bytes were offered and the field took the first four.
    EXPECT_EQ(field, 0x04030201);
    CopyWndStateChunk(eight, 2, field);
    EXPECT_EQ(field, 0x04030201) << "the same low bytes";
    // New bytes make the partial copy visible: the low half changes to BBAA and the high half
    // keeps 0403.
    const BYTE two[2] = {0xAA, 0xBB};
    CopyWndStateChunk(two, 2, field);
    EXPECT_EQ(field, 0x0403BBAA) << "only the bytes given";
    std::int16_t small = 0;
    CopyWndStateChunk(eight, 8, small);
    EXPECT_EQ(small, 0x0201);

    const std::string longText(400, 'n');
    // Text is cut to 259 characters and stops at the first zero byte. A null pointer gives an
    // empty text whatever length comes with it.
    EXPECT_EQ(WndStateChunkText(reinterpret_cast<const BYTE*>(longText.data()), 400).size(), 259u);
    EXPECT_EQ(WndStateChunkText(reinterpret_cast<const BYTE*>("ab\0cd"), 5), "ab");
    EXPECT_EQ(WndStateChunkText(nullptr, 5), "");
}

} // namespace
