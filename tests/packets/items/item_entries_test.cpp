// Item entries built field by field as the wire lays them out, decoded back into records;
// list counts, option slots, flag bytes and the one-item notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/connection.h"
#include "packets/items/item_entries.h"
#include "support/packet_builder.h"

namespace {

using testsupport::PacketBuilder;

// Checks how item entries, list layouts, one-item notices and shop offers are decoded, using bytes
// written out by hand. A table pairs the bytes of each entry kind with the record they should
// give; the main test pads them to the kind's size, decodes them and compares field by field. The
// other tests call the decoders or the layout lookup directly. Two of them decode twice into the
// same record, so nothing of the first decode may survive the second. A field that a case leaves
// at its default is still compared, as zero or empty text.
struct Expected {
    std::int32_t index = 0;
    std::string id;
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::uint32_t location = 0;
    std::uint32_t wear = 0;
    std::uint8_t identified = 0;
    std::uint8_t damaged = 0;
    std::int32_t refine = 0;
    std::int32_t firstCard = 0;
    std::int32_t lastCard = 0;
    std::uint32_t expire = 0;
    std::int16_t bind = 0;
    std::uint32_t look = 0;
    std::uint8_t tab = 0;
    std::int32_t price = 0;
    std::int32_t options = 0;
};

// The checks are non-fatal, so one wrong offset shows all the fields it shifted, with `what`
// naming the case. Of the cards only slots 0 and 3 are compared, the two ends of the block. The
// one expected price is checked against both price and salePrice.
void ExpectRecord(const SItemRecord& r, const Expected& e, const char* what) {
    EXPECT_EQ(r.index, e.index) << what;
    EXPECT_EQ(r.itemIdText, e.id) << what;
    EXPECT_EQ(r.type, e.type) << what;
    EXPECT_EQ(r.count, e.count) << what;
    EXPECT_EQ(r.location, e.location) << what;
    EXPECT_EQ(r.wearLocation, e.wear) << what;
    EXPECT_EQ(r.identified, e.identified) << what;
    EXPECT_EQ(r.damaged, e.damaged) << what;
    EXPECT_EQ(r.refine, e.refine) << what;
    EXPECT_EQ(r.cards[0], e.firstCard) << what;
    EXPECT_EQ(r.cards[3], e.lastCard) << what;
    EXPECT_EQ(r.expireTime, e.expire) << what;
    EXPECT_EQ(r.bindState, e.bind) << what;
    EXPECT_EQ(r.lookId, e.look) << what;
    EXPECT_EQ(r.placedInTab, e.tab) << what;
    EXPECT_EQ(r.price, e.price) << what;
    EXPECT_EQ(r.salePrice, e.price) << what;
    EXPECT_EQ(r.optionCount, e.options) << what;
}

// Writes the four 32-bit card slots, 16 bytes from offset `at`, with ids only in the first and
// last. A decoder starting one slot late would find 0 where 4001 is expected.
PacketBuilder& Cards(PacketBuilder& b, std::size_t at) { return b.At(at).U32(4001).U32(0).U32(0).U32(4004); }

// Writes five option slots of 5 bytes (16-bit id, 16-bit value, one byte), 25 bytes from offset
// `at`. The second slot has a value but id 0 and the last two are all zero, so a decoded entry
// holds 2 options.
PacketBuilder& Options(PacketBuilder& b, std::size_t at) {
    return b.At(at).I16(7).I16(-3).U8(1).I16(0).I16(50).U8(2).I16(9).I16(12).U8(3).Zeros(10);
}

// One entry's bytes and the record expected from them. The bytes may be shorter than the kind's
// size, as the test fills the tail with zeros, but not longer.
struct EntryCase {
    const char* what;
    EItemEntry kind;
    std::vector<BYTE> bytes;
    Expected expected;
};

// Builds one case per entry kind. Where a later version only appends fields, the same builder is
// extended and built again; where fields move, a new builder starts. Offsets count from the start
// of the entry, with no packet id in front.
std::vector<EntryCase> EntryCases() {
    std::vector<EntryCase> cases;
    {
        // Index at 0, item id at 2, type at 6, identified at 7, count at 8 and worn location at 10
        // make 12 bytes. The count is signed and must come back as -2, while 0x8000 must stay
        // 32768 and not be sign-extended.
        auto b = PacketBuilder::Entry().I16(-1).U32(501).U8(0).U8(1).I16(-2).U16(0x8000);
        cases.push_back({"NormalV1",
                         EItemEntry::NormalV1,
                         b.Build(),
                         {.index = -1, .id = "501", .count = -2, .wear = 0x8000, .identified = 1}});
        // The cards take bytes 12 to 27, so the entry grows to 28 bytes.
        Cards(b, 12);
        cases.push_back({"NormalV2",
                         EItemEntry::NormalV2,
                         b.Build(),
                         {.index = -1,
                          .id = "501",
                          .count = -2,
                          .wear = 0x8000,
                          .identified = 1,
                          .firstCard = 4001,
                          .lastCard = 4004}});
        b.At(28).U32(1700000000u);
        cases.push_back({"NormalV3",
                         EItemEntry::NormalV3,
                         b.Build(),
                         {.index = -1,
                          .id = "501",
                          .count = -2,
                          .wear = 0x8000,
                          .identified = 1,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .expire = 1700000000u}});
    }
    {
        // The identified byte at 7 is gone, which moves the count to 7, the worn location to 9 and
        // the cards to 11; a flag byte at 31 ends the entry. With all bits set, identified and tab
        // must each be exactly 1, not the masked bit, and damaged must stay 0.
        auto b = PacketBuilder::Entry().I16(3).U32(502).U8(2).I16(30).U16(0);
        Cards(b, 11).At(27).U32(9).U8(0xFF);
        cases.push_back({"NormalV4, flags 0xFF",
                         EItemEntry::NormalV4,
                         b.Build(),
                         {.index = 3,
                          .id = "502",
                          .type = 2,
                          .count = 30,
                          .identified = 1,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .expire = 9,
                          .tab = 1}});
        // The worn location is 32 bits wide here, so the cards move from 11 to 13 and the flags
        // from 31 to 33. Flag 0x02 alone must give tab 1 and identified 0, which tells the two
        // bits apart.
        auto c = PacketBuilder::Entry().I16(4).U32(503).U8(3).I16(31).U32(0x200);
        Cards(c, 13).At(29).U32(10).U8(0x02);
        cases.push_back({"NormalV5, tab only",
                         EItemEntry::NormalV5,
                         c.Build(),
                         {.index = 4,
                          .id = "503",
                          .type = 3,
                          .count = 31,
                          .wear = 0x200,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .expire = 10,
                          .tab = 1}});
    }
    {
        // Equipment has no count on the wire; the decoder supplies the expected 1. Location is at
        // 8, worn location at 10, damaged at 12, refine at 13 and the cards at 14, which makes 30
        // bytes.
        auto b = PacketBuilder::Entry().I16(5).U32(1201).U8(4).U8(1).U16(0x02).U16(0x02).U8(1).U8(7);
        Cards(b, 14);
        const Expected v1{.index = 5,
                          .id = "1201",
                          .type = 4,
                          .count = 1,
                          .location = 2,
                          .wear = 2,
                          .identified = 1,
                          .damaged = 1,
                          .refine = 7,
                          .firstCard = 4001,
                          .lastCard = 4004};
        cases.push_back({"EquipV1", EItemEntry::EquipV1, b.Build(), v1});
        b.At(30).U32(77);
        // The expected record is copied and extended along with the bytes, so each later version
        // also checks the earlier fields again.
        Expected v2 = v1;
        v2.expire = 77;
        cases.push_back({"EquipV2", EItemEntry::EquipV2, b.Build(), v2});
        b.At(34).U16(1).U16(88);
        Expected v3 = v2;
        v3.bind = 1;
        v3.look = 88;
        cases.push_back({"EquipV3", EItemEntry::EquipV3, b.Build(), v3});
    }
    {
        // One flag byte at 36 replaces the separate identified and damaged bytes, so location
        // moves up to 7 and refine to 11. The entry is 37 bytes, one less than EquipV3.
        auto b = PacketBuilder::Entry().I16(6).U32(1202).U8(5).U16(0x10).U16(0).U8(9);
        Cards(b, 12).At(28).U32(5).U16(2).U16(90).U8(0xFF);
        cases.push_back({"EquipV4, flags 0xFF",
                         EItemEntry::EquipV4,
                         b.Build(),
                         {.index = 6,
                          .id = "1202",
                          .type = 5,
                          .count = 1,
                          .location = 0x10,
                          .identified = 1,
                          .damaged = 1,
                          .refine = 9,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .expire = 5,
                          .bind = 2,
                          .look = 90,
                          .tab = 1}});
        // 0x10000 does not fit in 16 bits, so reading either location at the old width would give
        // 0. The tab flag is 0x04 for equipment, not 0x02 as in normal entries.
        auto c = PacketBuilder::Entry().I16(7).U32(1203).U8(5).U32(0x10000).U32(0x10000).U8(10);
        Cards(c, 16).At(32).U32(6).U16(0).U16(91).U8(0x04);
        cases.push_back({"EquipV5, tab only",
                         EItemEntry::EquipV5,
                         c.Build(),
                         {.index = 7,
                          .id = "1203",
                          .type = 5,
                          .count = 1,
                          .location = 0x10000,
                          .wear = 0x10000,
                          .refine = 10,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .expire = 6,
                          .look = 91,
                          .tab = 1}});
        auto d = PacketBuilder::Entry().I16(8).U32(1204).U8(5).U32(1).U32(0).U8(11);
        // Byte 40 held the flags in EquipV5. If it were still read as flags, 0xEE would set the
        // tab bit and leave identified 0, and the expected record would not match.
        Cards(d, 16).At(32).U32(0).U16(0).U16(92).U8(0xEE);
        // The flags now follow the option block, which covers 41 to 65. 0x03 sets identified and
        // damaged and leaves tab 0.
        Options(d, 41).At(66).U8(0x03);
        cases.push_back({"EquipV6, byte 40 unread",
                         EItemEntry::EquipV6,
                         d.Build(),
                         {.index = 8,
                          .id = "1204",
                          .type = 5,
                          .count = 1,
                          .location = 1,
                          .identified = 1,
                          .damaged = 1,
                          .refine = 11,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .look = 92,
                          .options = 2}});
    }
    {
        // The price comes first, then the count before the index, and the type before the item id.
        // Location at 57 and look at 61 follow the options, for 63 bytes.
        auto b = PacketBuilder::Entry().U32(15000).I16(2).I16(12).U8(4).U32(1301).U8(1).U8(0).U8(3);
        Cards(b, 16);
        Options(b, 32).At(57).U32(0x22).U16(95);
        cases.push_back({"Store",
                         EItemEntry::Store,
                         b.Build(),
                         {.index = 12,
                          .id = "1301",
                          .type = 4,
                          .count = 2,
                          .location = 0x22,
                          .identified = 1,
                          .refine = 3,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .look = 95,
                          .price = 15000,
                          .options = 2}});
        // Index and count change places compared with Store: here 13 is the index and 3 the count.
        // The entry ends with the options at 57 bytes, so location and look are expected to be 0.
        auto c = PacketBuilder::Entry().U32(16000).I16(13).I16(3).U8(4).U32(1302).U8(0).U8(1).U8(4);
        Cards(c, 16);
        Options(c, 32);
        cases.push_back({"OwnStore",
                         EItemEntry::OwnStore,
                         c.Build(),
                         {.index = 13,
                          .id = "1302",
                          .type = 4,
                          .count = 3,
                          .damaged = 1,
                          .refine = 4,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .price = 16000,
                          .options = 2}});
        // Only price, count, type and item id are sent, 11 bytes. Index 2 is the position the test
        // hands to the decoder, and identified 1 is filled in by it.
        auto d = PacketBuilder::Entry().U32(300).I16(40).U8(3).U32(909);
        cases.push_back({"Buying",
                         EItemEntry::Buying,
                         d.Build(),
                         {.index = 2, .id = "909", .type = 3, .count = 40, .identified = 1, .price = 300}});
        // The count is unsigned here, so 65535 must not turn into -1. The type sits behind the
        // cards at 29, and the look at 30 comes before the bind state at 32. No index is sent
        // either, but unlike Buying the position is not used and the index stays 0.
        auto e = PacketBuilder::Entry().U16(65535).U32(1303).U8(1).U8(1).U8(5);
        Cards(e, 9).At(25).U32(0x100).U8(4).U16(96).U16(2);
        Options(e, 34);
        cases.push_back({"Mail",
                         EItemEntry::Mail,
                         e.Build(),
                         {.id = "1303",
                          .type = 4,
                          .count = 65535,
                          .location = 0x100,
                          .identified = 1,
                          .damaged = 1,
                          .refine = 5,
                          .firstCard = 4001,
                          .lastCard = 4004,
                          .bind = 2,
                          .look = 96,
                          .options = 2}});
    }
    return cases;
}

TEST(ItemEntries, EachKindBuiltAndDecodedBack) {
    for (const EntryCase& c : EntryCases()) {
        // This has to stop the test, because the resize below would cut off any excess and hide a
        // case that writes past its entry.
        ASSERT_LE(c.bytes.size(), GetItemEntrySize(c.kind)) << c.what << ": the case writes inside its entry";
        std::vector<BYTE> bytes = c.bytes;
        bytes.resize(GetItemEntrySize(c.kind), 0);
        // The reader spans this one entry only, so a read past its end shows up in FailedReads.
        CPacketReader entry(bytes.data(), bytes.size());
        SItemRecord record;
        record.name = "left over";
        record.spareValue = 9;
        DecodeItemEntry(c.kind, entry, record, 2);
        ExpectRecord(record, c.expected, c.what);
        EXPECT_EQ(record.name, "") << c.what << ": the record starts cleared";
        EXPECT_EQ(entry.FailedReads(), 0) << c.what;
    }
}

// The sizes stand in the order of the enumerator values, which the loop index is cast to; index 5,
// for example, is EquipV1 with 30 bytes. A kind inserted in the middle needs its size inserted at
// the same place.
TEST(ItemEntries, SizesOfTheKinds) {
    const std::size_t sizes[] = {12, 28, 32, 32, 34, 30, 34, 38, 37, 41, 67, 63, 57, 11, 59};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(GetItemEntrySize(static_cast<EItemEntry>(i)), sizes[i]) << i;
    }
}

// Only slots with an option id are copied, in wire order: 7, 0, 9 gives 7 and 9.
TEST(ItemEntries, OptionSlotsWithAnIdAreCopiedInWireOrder) {
    // The builder is first padded to EquipV6's 67 bytes; the options then overwrite 41 to 65 and
    // the rest stays zero.
    auto b = PacketBuilder::Entry().PadTo(67);
    Options(b, 41);
    const std::vector<BYTE> bytes = b.Build();
    SItemRecord record;
    DecodeItemEntry(EItemEntry::EquipV6, CPacketReader(bytes.data(), bytes.size()), record);
    ASSERT_EQ(record.optionCount, 2);
    EXPECT_EQ(record.options[0], (SItemOption{7, -3, 1}));
    // The third wire slot lands at index 1, as the slot with id 0 leaves no gap.
    EXPECT_EQ(record.options[1], (SItemOption{9, 12, 3}));
    EXPECT_EQ(record.options[2], SItemOption{});
}

// The count is the length after the 4-byte header divided by the 34 bytes of a NormalV5 entry,
// rounded down, and limited both by the bytes present and by the capacity passed in.
TEST(ItemEntries, ListCountsFollowTheLengthAndIgnoreARemainder) {
    const SItemListLayout* layout = FindItemListLayout(0x991);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->header, 4);
    EXPECT_EQ(layout->kind, EItemEntry::NormalV5);
    struct Case {
        std::size_t extra;
        std::size_t count;
    };
    // 33 bytes are one short of an entry and give 0; 34 * 3 + 33 = 135 bytes give 3, with the last
    // 33 ignored.
    for (const Case& c : {Case{0, 0}, Case{33, 0}, Case{34, 1}, Case{34 * 3 + 33, 3}}) {
        const std::vector<BYTE> packet = PacketBuilder(0x991, true).Zeros(c.extra).Build();
        CPacketReader reader(packet.data(), packet.size());
        EXPECT_EQ(ItemListEntries(reader, *layout).Count(), c.count) << c.extra;
    }
    // The length field claims nine entries (4 + 34 * 9 = 310) while only one follows, so the count
    // must come from the real size.
    const std::vector<BYTE> lying = PacketBuilder(0x991, true).Zeros(34).ForceLength(4 + 34 * 9).Build();
    CPacketReader reader(lying.data(), lying.size());
    EXPECT_EQ(ItemListEntries(reader, *layout).Count(), 1u) << "never more than the bytes there are";
    EXPECT_EQ(ItemListEntries(reader, *layout, 0).Count(), 0u) << "nor than the destination holds";
}

// Packets that share an entry kind may start their entries at different offsets: NormalV5 begins
// at 28 in 0x9D2 but at 5 in 0xB09. An id without a fixed list layout gives a null pointer, which
// callers have to check.
TEST(ItemEntries, ListLayoutsOfTheListPackets) {
    struct Case {
        WORD id;
        std::uint16_t header;
        EItemEntry kind;
    };
    const Case cases[] = {{0xA3, 4, EItemEntry::NormalV1},   {0xA0D, 4, EItemEntry::EquipV6},
                          {0x9D2, 28, EItemEntry::NormalV5}, {0xA11, 28, EItemEntry::EquipV6},
                          {0xB09, 5, EItemEntry::NormalV5},  {0xB03, 47, EItemEntry::EquipV6},
                          {0x2D7, 45, EItemEntry::EquipV3},  {0x136, 8, EItemEntry::OwnStore},
                          {0xA91, 25, EItemEntry::Buying},   {0x800, 12, EItemEntry::Store}};
    for (const Case& c : cases) {
        const SItemListLayout* layout = FindItemListLayout(c.id);
        ASSERT_NE(layout, nullptr) << std::hex << c.id;
        EXPECT_EQ(layout->header, c.header) << std::hex << c.id;
        EXPECT_EQ(layout->kind, c.kind) << std::hex << c.id;
    }
    EXPECT_EQ(FindItemListLayout(0xA0), nullptr);
    EXPECT_EQ(FindItemListLayout(0x9EB), nullptr) << "mail entries lie after the mail text";
}

// DecodeItemAdd fills the record and returns the packet's result byte, 0 in the first notice and 6
// in the second.
TEST(ItemEntries, InventoryAddNotices) {
    // 0xA0: u16 index 65535 and amount 65535 stay unsigned; type 16 is worn as ammunition.
    auto b = PacketBuilder(0xA0).U16(65535).U16(65535).U32(1750).U8(1).U8(0).U8(0);
    Cards(b, 13).At(29).U16(0x8000).U8(16).U8(0);
    std::vector<BYTE> packet = b.Build();
    SItemRecord record;
    EXPECT_EQ(DecodeItemAdd(EItemAdd::InventoryV1, CPacketReader(packet.data(), packet.size()), record), 0);
    EXPECT_EQ(record.index, 65535);
    EXPECT_EQ(record.count, 65535);
    EXPECT_EQ(record.itemIdText, "1750");
    EXPECT_EQ(record.type, 16);
    EXPECT_EQ(record.location, 0x8000u);
    EXPECT_EQ(record.wearLocation, 0x8000u);
    EXPECT_EQ(record.cards[3], 4004);

    // 0xA37: options, the extra-tab byte, the look and the result byte at 34.
    auto c = PacketBuilder(0xA37).U16(2).U16(3).U32(1751).U8(1).U8(0).U8(2);
    Cards(c, 13).At(29).U32(0x10).U8(4).U8(6).U32(55).U16(1);
    Options(c, 41).At(66).U8(1).U16(97);
    packet = c.Build();
    // Comparing with the connection's packet size proves that the bytes built here cover the whole
    // packet.
    ASSERT_EQ(static_cast<int>(packet.size()), CConnection::GetPacketSize(0xA37));
    EXPECT_EQ(DecodeItemAdd(EItemAdd::InventoryV6, CPacketReader(packet.data(), packet.size()), record), 6);
    EXPECT_EQ(record.type, 4);
    // Type 4 is not ammunition, so its location 0x10 is not copied to the worn location. The
    // 0x8000 left by the first decode must be gone as well.
    EXPECT_EQ(record.wearLocation, 0u);
    EXPECT_EQ(record.expireTime, 55u);
    EXPECT_EQ(record.bindState, 1);
    EXPECT_EQ(record.optionCount, 2);
    // Byte 66 is a plain tab value in this notice, so 1 means tab; in an EquipV6 entry the same
    // offset holds flags, where bit 0 means identified.
    EXPECT_EQ(record.placedInTab, 1);
    EXPECT_EQ(record.lookId, 97u);
}

// Unlike the inventory notice, the cart notice has a signed index, so 0xFFFF reads as -1, and a
// 32-bit count, so 70000 comes through whole.
TEST(ItemEntries, CartStorageAndTradeNotices) {
    auto b = PacketBuilder(0x124).I16(-1).U32(70000).U32(601).U8(1).U8(1).U8(2);
    Cards(b, 15);
    std::vector<BYTE> packet = b.Build();
    ASSERT_EQ(static_cast<int>(packet.size()), CConnection::GetPacketSize(0x124));
    SItemRecord record;
    DecodeItemAdd(EItemAdd::CartStorageV1, CPacketReader(packet.data(), packet.size()), record);
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.count, 70000);
    EXPECT_EQ(record.type, 0) << "the oldest cart notice carries no type";
    EXPECT_EQ(record.refine, 2);

    // The trade notice starts with the item id and has no index field; the record's index is
    // expected to be -1. The amount is 32 bits wide at offset 7.
    auto c = PacketBuilder(0xA09).U32(0).U8(0).I32(5000).U8(0).U8(0).U8(0);
    Cards(c, 14);
    Options(c, 30);
    packet = c.Build();
    ASSERT_EQ(static_cast<int>(packet.size()), CConnection::GetPacketSize(0xA09));
    DecodeItemAdd(EItemAdd::TradeV2, CPacketReader(packet.data(), packet.size()), record);
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.itemIdText, "0") << "item 0 is zell";
    EXPECT_EQ(record.count, 5000);
    EXPECT_EQ(record.optionCount, 2);
}

// A buy entry carries two prices, a type byte and the item id, 13 bytes; index -1 and identified 1
// are supplied by the decoder. A sell entry carries the inventory index and two prices, 10 bytes.
TEST(ItemEntries, ShopOffers) {
    const std::vector<BYTE> buy = PacketBuilder::Entry().I32(1000).I32(900).U8(0).U32(512).Build();
    const ShopOfferEntry offer = DecodeShopBuyEntry(CPacketReader(buy.data(), buy.size()));
    EXPECT_EQ(offer.index, -1);
    EXPECT_EQ(offer.price, 1000);
    EXPECT_EQ(offer.secondPrice, 900);
    EXPECT_EQ(offer.identified, 1);
    EXPECT_EQ(offer.itemIdText, "512");
    const std::vector<BYTE> sell = PacketBuilder::Entry().I16(14).I32(50).I32(60).Build();
    const SShopSellEntry entry = DecodeShopSellEntry(CPacketReader(sell.data(), sell.size()));
    EXPECT_EQ(entry.inventoryIndex, 14);
    EXPECT_EQ(entry.price, 50);
    EXPECT_EQ(entry.raisedPrice, 60);
}

// A short entry decodes what it holds and counts the rest as failed reads.
TEST(ItemEntries, ATruncatedEntryReadsNothingBeyondItself) {
    std::vector<BYTE> bytes(20, 0xFF);
    // The reader gets 6 of the 20 bytes, just the index and the item id. The bytes behind are
    // 0xFF, so reading on would give type 255 instead of 0.
    CPacketReader entry(bytes.data(), 6);
    SItemRecord record;
    DecodeItemEntry(EItemEntry::EquipV1, entry, record);
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.itemIdText, "-1") << "the id field lies inside";
    EXPECT_EQ(record.type, 0);
    EXPECT_EQ(record.cards[0], 0);
    EXPECT_GT(entry.FailedReads(), 0);
}

} // namespace
