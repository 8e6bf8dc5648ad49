// Packed positions and walks, job folding, forced sexes and stacking statuses, with the
// worked values of the wire format.
#include <gtest/gtest.h>

#include <vector>

#include "packets/dispatch/packet_field_readers.h"

namespace {

TEST(PacketFieldReaders, PackedPositions) {
    struct Case {
        std::vector<BYTE> bytes;
        int x, y, dir;
    };
    // Bits run from high to low: ten for x, ten for y, four for dir. For 0x12 0x34 0x56, x is 0x12
    // * 4 + 0 = 72, y is 0x34 * 16 + 5 = 837 and dir is 6. The last two rows set only bits beside
    // a field border.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF}, 1023, 1023, 15}, {{0x00, 0x00, 0x00}, 0, 0, 0},  {{0x12, 0x34, 0x56}, 72, 837, 6},
        {{0x00, 0xC0, 0x00}, 3, 0, 0},        {{0x00, 0x00, 0xF0}, 0, 15, 0},
    };
    for (const Case& c : cases) {
        // No field can decode to -1, so an output left unwritten fails even in the all-zero row.
        int x = -1, y = -1, dir = -1;
        DecodePackedPosition(c.bytes.data(), x, y, dir);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(dir, c.dir);
    }
}

TEST(PacketFieldReaders, PackedMoves) {
    // The first 20 bits match the position above; x1 is 6 * 64 + 30 = 414, y1 is 0x09A = 154, and
    // the last byte splits into 11 and 12.
    const BYTE bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    int x0, y0, x1, y1, subX, subY;
    DecodePackedMove(bytes, x0, y0, x1, y1, subX, subY);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1, subX, subY}), std::vector<int>({72, 837, 414, 154, 11, 12}));
    const BYTE all[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    DecodePackedMove(all, x0, y0, x1, y1, subX, subY);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1, subX, subY}), std::vector<int>({1023, 1023, 1023, 1023, 15, 15}));
}

TEST(PacketFieldReaders, PackedFieldsAtAnOffsetStayInsideThePacket) {
    const std::vector<BYTE> packet{0x86, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    CPacketReader reader(packet.data(), packet.size());
    const SPackedPosition position = ReadPackedPosition(reader, 2);
    EXPECT_EQ(position.x, 72);
    EXPECT_EQ(position.y, 837);
    EXPECT_EQ(position.dir, 6);
    const SPackedMove move = ReadPackedMove(reader, 2);
    EXPECT_EQ(move.x1, 414);
    EXPECT_EQ(move.subY, 12);
    EXPECT_EQ(reader.FailedReads(), 0);
    // Six bytes from offset 3 would end at 9 in an 8-byte packet. The whole move is refused as one
    // failed read, not one per field.
    const SPackedMove past = ReadPackedMove(reader, 3);
    EXPECT_EQ(past.x0, 0);
    EXPECT_EQ(past.subY, 0);
    EXPECT_EQ(reader.FailedReads(), 1);
}

TEST(PacketFieldReaders, BaseJobs) {
    struct Case {
        int job, base;
    };
    // No single offset fits: 4225 and 4226 drop by 179, 4227 by 178. Ids without a mapping, -1 and
    // 4230 among them, come back unchanged.
    const Case cases[] = {{4226, 4047}, {13, 13},   {4001, 0},    {4023, 0},    {4096, 7}, {4108, 17},  {4191, 23},
                          {4229, 24},   {4224, 25}, {4225, 4046}, {4227, 4049}, {21, 21},  {22, 22},    {4014, 4014},
                          {4036, 4036}, {0, 0},     {25, 25},     {4022, 4022}, {-1, -1},  {4230, 4230}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetBaseJob(c.job), c.base) << c.job;
    }
}

TEST(PacketFieldReaders, SexForJobs) {
    struct Case {
        int job, sex, result;
    };
    // Neighbouring ids can force opposite results, as 19 and 20 do; 7 and 4001 keep the sex passed
    // in.
    const Case cases[] = {{4104, 0, 1}, {19, 0, 1}, {4075, 0, 1}, {20, 1, 0},  {4105, 1, 0},
                          {4043, 1, 0}, {7, 0, 0},  {7, 1, 1},    {4001, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetSexForJob(c.job, c.sex), c.result) << c.job;
    }
}

TEST(PacketFieldReaders, StackingStatuses) {
    EXPECT_TRUE(IsStackingStatus(40));
    EXPECT_TRUE(IsStackingStatus(42));
    // 41 lies between the two stacking ids, so a range check would fail here.
    for (int id : {0, 39, 41, 43, 253}) {
        EXPECT_FALSE(IsStackingStatus(id)) << id;
    }
}

} // namespace
