/*
 * Checks the item record on its own: setting and copying its fields, looking up its texts in the
 * item and card tables, sorting ids and types into groups, and turning it into tagged byte chunks
 * and back. Item() makes small records whose answers depend on the global tables the fixture
 * fills. FilledRecord() sets a value in every field, so that one lost in a copy or a round trip
 * breaks the comparison. The reading tests put buffers together by hand with Chunk() and compare
 * both the fields and the offset the reader answers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "platform/io/byte_writer.h"
#include "support/client_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Spelled as bytes of the double-byte Korean encoding, so the value does not hang on how this
// source file is saved. It is the resource name of the placeholder item.
const std::string kApple = "\xBB\xE7\xB0\xFA"; // "사과"

// Item 1201 (a sword with 2 slots), 1202 (a shield without slots), 501 (a potion) and
// the cards 4001 and 4002.
class ItemRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetItemTextTables();
        LoadItemTextTables(); // no files: only the placeholder entries
        // Entries go in after the load, which starts from emptied tables. Item 1202 gets none and
        // so has the placeholder's slot count.
        ITEM_DESC& sword = g_itemDescTable[1201];
        sword.identifiedDisplayName = "Sword";
        sword.unidentifiedDisplayName = "Blade";
        sword.identifiedResourceName = "sword_res";
        sword.unidentifiedResourceName = "blade_res";
        sword.identifiedDescription = {"A sword."};
        sword.unidentifiedDescription = {"Something sharp."};
        sword.slotCount = 2;
        g_itemDescTable[501].identifiedDisplayName = "Potion";
        g_cardDescTable[4001].prefixName = "Hard";
        g_cardDescTable[4002].postfixName = "of Power";
    }
    void TearDown() override { ResetItemTextTables(); }

    // Sets the identified flag, so lookups use the identified texts unless a test clears it; the
    // fields not named here keep their defaults.
    static SItemRecord Item(std::int32_t id, std::int32_t type, std::array<std::int32_t, 4> cards = {}) {
        SItemRecord record;
        record.SetItemId(id);
        record.type = type;
        record.cards = cards;
        record.identified = 1;
        return record;
    }

    testsupport::ClientEnv m_env;
};

// A record with a value in every field.
SItemRecord FilledRecord() {
    // Several values change if a field is read with the wrong width or sign: the negative index
    // and bind state, 0x8002 and 65000 above the signed 16-bit range, and 0xF0000001 above the
    // signed 32-bit range.
    SItemRecord record;
    record.type = 4;
    record.location = 0x8002;
    record.index = -3;
    record.wearLocation = 0x200;
    record.count = 7;
    record.price = 1000;
    record.salePrice = 900;
    record.cards = {4001, 0, -2, 65535};
    record.SetItemId(1201);
    record.name = "Named";
    record.identified = 1;
    record.damaged = 1;
    record.refine = 9;
    record.bindState = -2;
    record.expireTime = 0xF0000001;
    record.spareValue = 77;
    record.lookId = 13;
    record.placedInTab = 1;
    record.dragLocked = 1;
    record.listValues.specialPrice = 65000;
    // Set by hand, because SetOption fills a slot without touching the count.
    record.optionCount = 2;
    // The low 16 bits are the option's first value and the high 16 bits its second: 0x00050001 is
    // stored as {1, 5, 3}, and 0xFFFF0002 below as {2, -1, 4}.
    record.SetOption(0x00050001, 3, 0);
    record.SetOption(0xFFFF0002, 4, 1);
    return record;
}

// A chunk as the snapshot writers make it.
void Chunk(Bytes& out, std::uint16_t tag, const std::string& data) {
    // Makes a 6-byte header, tag and data length with the low byte first, and then the data. A
    // chunk with one 32-bit value is therefore 10 bytes long.
    CByteWriter writer;
    writer.U16(tag);
    writer.U32(static_cast<std::uint32_t>(data.size()));
    writer.Bytes(data);
    out.insert(out.end(), writer.Data().begin(), writer.Data().end());
}

std::string U32Bytes(std::uint32_t value) {
    CByteWriter writer;
    writer.U32(value);
    return writer.Data();
}

// ---- Values, setters and copies.

TEST_F(ItemRecordTest, ClearedRecordIsThePlaceholderItem) {
    SItemRecord record = FilledRecord();
    record.Clear();
    EXPECT_EQ(record, SItemRecord());
    EXPECT_TRUE(record.itemIdText.empty());
    // Clear empties the id text, and an empty text reads as id 0, which leads the lookups below to
    // the placeholder entry.
    EXPECT_EQ(record.GetItemId(), 0);
    std::string text;
    // The answer is the length of the text: "Unknown Item" has 12 bytes.
    EXPECT_EQ(record.GetUnidentifiedName(text), 12);
    EXPECT_EQ(text, "Unknown Item");
    EXPECT_EQ(record.GetResName(), kApple);
    EXPECT_EQ(record.GetDescription(), std::vector<std::string>{"Unknown Item"});
}

TEST_F(ItemRecordTest, ItemIdTravelsAsDecimalText) {
    struct Case {
        std::int32_t id;
        const char* text;
    };
    for (const Case& c : {Case{-5, "-5"}, Case{0, "0"}, Case{1201, "1201"}, Case{INT_MAX, "2147483647"},
                          Case{INT_MIN, "-2147483648"}}) {
        SItemRecord record;
        record.SetItemId(c.id);
        EXPECT_EQ(record.itemIdText, c.text);
        EXPECT_EQ(record.GetItemId(), c.id);
    }
    SItemRecord record;
    // Text that is no number reads as 0, and a number past the 32-bit range stops at INT_MAX
    // instead of wrapping round.
    for (const char* text : {"abc", "", "99999999999"}) {
        record.itemIdText = text;
        EXPECT_EQ(record.GetItemId(), std::string(text) == "99999999999" ? INT_MAX : 0) << text;
    }
}

TEST_F(ItemRecordTest, SettersIgnoreSlotsOutsideTheRecord) {
    SItemRecord record;
    // Valid card slots are 0 to 3. Slots -1 and 4 lie just outside and must change nothing, so
    // only 100 and 103 arrive.
    for (int slot : {-1, 0, 3, 4}) {
        record.SetCard(100 + slot, slot);
    }
    EXPECT_EQ(record.cards, (std::array<std::int32_t, 4>{100, 0, 0, 103}));

    // Valid option slots are 0 to 4. Slot 0 gets 0x00020002, stored as {2, 2, 9}, and slot 4 gets
    // 0x00020006, stored as {6, 2, 9}.
    for (int option : {-1, 0, 4, 5}) {
        record.SetOption(0x00020001u + static_cast<std::uint32_t>(option + 1), 9, option);
    }
    EXPECT_EQ(record.options[0], (SItemOption{2, 2, 9}));
    EXPECT_EQ(record.options[4], (SItemOption{6, 2, 9}));
    EXPECT_EQ(record.options[1], SItemOption());
    EXPECT_EQ(record.optionCount, 0); // the caller's

    record.SetOption(0x8000FFFFu, 255, 2);
    // Both halves are signed: 0xFFFF becomes -1 and 0x8000 becomes INT16_MIN. The third value
    // holds 255 without turning negative.
    EXPECT_EQ(record.options[2], (SItemOption{-1, INT16_MIN, 255}));
    // An empty text is refused with false; a given one becomes the name.
    EXPECT_FALSE(record.SetExtraText(""));
    EXPECT_TRUE(record.SetExtraText("Link"));
    EXPECT_EQ(record.GetName(), "Link");
}

TEST_F(ItemRecordTest, BriefShopEntryFillsPricesIndexTypeAndId) {
    // Starting from a filled record shows which fields the brief entry leaves alone.
    SItemRecord record = FilledRecord();
    record.SetFromBrief(ShopOfferEntry{5, 300, 250, 2, 1, "501"});
    EXPECT_EQ(record.index, 5);
    EXPECT_EQ(record.price, 300);
    EXPECT_EQ(record.salePrice, 250);
    EXPECT_EQ(record.type, 2);
    EXPECT_EQ(record.identified, 1);
    EXPECT_EQ(record.itemIdText, "501");
    EXPECT_EQ(record.count, 7); // other fields stay
    EXPECT_EQ(record.refine, 9);
}

TEST_F(ItemRecordTest, FullShopEntryCopiesOptionsOnlyForAUsableCount) {
    ShopListEntry entry;
    entry.index = 4;
    entry.price = 10;
    entry.secondPrice = 8;
    entry.count = 3;
    entry.type = 5;
    entry.refine = 6;
    entry.identified = 1;
    entry.itemIdText = "1201";
    entry.cards = {1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        entry.options[i] = SItemOption{static_cast<std::int16_t>(i + 1), 10, 1};
    }
    struct Case {
        std::int32_t count;
        std::int32_t kept;
    };
    // A count from 1 to 5 is taken as it is. With 6 or -1 the count becomes 0 and no option is
    // copied; it is not cut down to 5.
    for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{6, 0}, Case{-1, 0}, Case{0, 0}}) {
        SItemRecord record = FilledRecord();
        // The 99s mark old contents. Slots past the new count keep them, so a reader must go by
        // optionCount and not by what the slots hold.
        record.options.fill(SItemOption{99, 99, 99});
        entry.optionCount = c.count;
        record.SetFromFull(entry);
        EXPECT_EQ(record.optionCount, c.kept) << c.count;
        for (int i = 0; i < 5; ++i) {
            const SItemOption expected = i < c.kept ? entry.options[i] : SItemOption{99, 99, 99};
            EXPECT_EQ(record.options[i], expected) << c.count << " option " << i;
        }
        EXPECT_EQ(record.cards, entry.cards);
        EXPECT_EQ(record.salePrice, 8);
        EXPECT_EQ(record.refine, 6);
        EXPECT_EQ(record.lookId, 13u); // other fields stay
    }
}

TEST_F(ItemRecordTest, AssignCoreKeepsTheValuesTheListKeeps) {
    const SItemRecord source = FilledRecord();
    SItemRecord target;
    target.spareValue = 5;
    target.listValues.specialPrice = 12;
    target.AssignCore(source);

    // AssignCore leaves the spare value and the list values to the target. The expected record is
    // thus the source with the target's two values put back.
    SItemRecord expected = source;
    expected.spareValue = 5;
    expected.listValues.specialPrice = 12;
    EXPECT_EQ(target, expected);

    // A plain copy takes everything.
    SItemRecord copy(source);
    EXPECT_EQ(copy, source);
    // Assigning a record to itself must not lose its texts.
    copy.AssignCore(copy);
    EXPECT_EQ(copy, source);
}

TEST_F(ItemRecordTest, TableQueriesFollowTheIdentifiedFlag) {
    SItemRecord record = Item(1201, 4);
    EXPECT_EQ(record.GetResName(), "sword_res");
    EXPECT_EQ(record.GetDescription(), std::vector<std::string>{"A sword."});
    record.identified = 0;
    EXPECT_EQ(record.GetResName(), "blade_res");
    EXPECT_EQ(record.GetDescription(), std::vector<std::string>{"Something sharp."});
    // The slot count does not follow the flag: it is 2 although the record is now unidentified.
    EXPECT_EQ(record.GetSlotCount(), 2);
}

// ---- Predicates.

TEST_F(ItemRecordTest, PredicatesByTypeAndId) {
    // Runs past both ends of the equipment types, so the gaps count too: 10 and 16 to 20 are not
    // equipment.
    for (int type = -1; type <= 25; ++type) {
        const bool equip = type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15) || type == 21;
        EXPECT_EQ(Item(1, type).IsEquipType(), equip) << type;
    }
    struct Case {
        std::int32_t id;
        bool slotZeroOnly, material, exclusive, useEffect;
    };
    // The ids sit on both sides of each limit. Only slot zero counts for 9001 to 9499 and 10000 to
    // 10999, while 9000, 9500, 9999 and 11000 lie outside. Materials include 994, 997 and 1000,
    // but 1000 is not an exclusive one. The use effect covers 501 to 599.
    const Case cases[] = {
        {9000, false, false, false, false}, {9001, true, false, false, false},   {9499, true, false, false, false},
        {9500, false, false, false, false}, {9999, false, false, false, false},  {10000, true, false, false, false},
        {10999, true, false, false, false}, {11000, false, false, false, false}, {993, false, false, false, false},
        {994, false, true, true, false},    {997, false, true, true, false},     {998, false, false, false, false},
        {1000, false, true, false, false},  {500, false, false, false, false},   {501, false, false, false, true},
        {599, false, false, false, true},   {600, false, false, false, false},
    };
    for (const Case& c : cases) {
        const SItemRecord record = Item(c.id, 2);
        EXPECT_EQ(record.UsesSlotZeroOnly(), c.slotZeroOnly) << c.id;
        EXPECT_EQ(record.IsProcessMaterialId(), c.material) << c.id;
        EXPECT_EQ(record.IsExclusiveProcessMaterial(), c.exclusive) << c.id;
        EXPECT_EQ(record.IsUseEffectItem(), c.useEffect) << c.id;
    }
    // Only 254 and 255 in card slot 0 mark a named item; the neighbours 253 and 256 are ordinary
    // card values.
    for (std::int32_t mark : {253, 254, 255, 256}) {
        EXPECT_EQ(Item(1201, 4, {mark, 0, 0, 0}).IsNamedItem(), mark == 254 || mark == 255) << mark;
    }
}

TEST_F(ItemRecordTest, NamesSortByteWise) {
    SItemRecord a, b;
    a.name = "Zebra";
    // Bytes are compared as unsigned. Taken as signed, 0xB0 would be negative and sort before
    // "Zebra".
    b.name = "\xB0\xA1"; // a double-byte name sorts after every ASCII name
    EXPECT_TRUE(a.LessByName(b));
    EXPECT_FALSE(b.LessByName(a));
    a.name = "Sword";
    b.name = "Sword+";
    EXPECT_TRUE(a.LessByName(b));
    // A name is not less than itself, as a sort predicate requires; a name that begins another
    // comes first.
    EXPECT_FALSE(a.LessByName(a));
}

TEST_F(ItemRecordTest, HasCardsLooksPastSlotZeroOnlyForOrdinaryEquipment) {
    struct Case {
        const char* what;
        std::int32_t id, type;
        std::array<std::int32_t, 4> cards;
        bool expected;
    };
    // Ordinary equipment is searched in all four slots. Named items, ids such as 9100 where only
    // slot zero counts, and other types answer by slot 0 alone, so the 4001 in slot 1 does not
    // count for them.
    const Case cases[] = {
        {"equipment, card in slot 2", 1201, 4, {0, 0, 4001, 0}, true},
        {"equipment, no cards", 1201, 4, {0, 0, 0, 0}, false},
        {"named equipment, 254 not a card", 1201, 4, {254, 4001, 0, 0}, false},
        {"pet item, card in slot 1 only", 9100, 4, {0, 4001, 0, 0}, false},
        {"pet item, card in slot 0", 9100, 4, {4001, 0, 0, 0}, true},
        {"other type, card in slot 1 only", 501, 2, {0, 4001, 0, 0}, false},
        {"other type, card in slot 0", 501, 2, {4001, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Item(c.id, c.type, c.cards).HasCards(), c.expected) << c.what;
    }
    // An entry in the card table is all that makes an id a card, so the mark 254 counts once it
    // has one.
    g_cardDescTable[254];
    EXPECT_TRUE(Item(1201, 4, {254, 0, 0, 0}).HasCards()) << "254 itself a card";
}

TEST_F(ItemRecordTest, ExtraCardColourCountsCardsPastTheOwnSlots) {
    // Two own slots, cards in all four: slots 2 and 3 count.
    EXPECT_EQ(Item(1201, 4, {4001, 4002, 4001, 4002}).CountExtraCards(), 0x0000BFFFu);
    // Item 1201 has two own slots, so cards in slots 0 and 1 are not extra.
    EXPECT_EQ(Item(1201, 4, {4001, 4002, 0, 0}).CountExtraCards(), 0u);
    EXPECT_EQ(Item(1201, 4, {0, 0, 0, 4001}).CountExtraCards(), 0x00ADFF2Fu);
    EXPECT_EQ(Item(1201, 4, {0, 0, 7, 4001}).CountExtraCards(), 0x00ADFF2Fu) << "7 is no card";
    // The index is the number of extra cards. The answer is the colour for that number, not the
    // number itself, and 0 stands for none.
    const std::uint32_t colours[] = {0, 0x00ADFF2F, 0x0000BFFF, 0x00FFA500, 0x009400D3};
    std::array<std::int32_t, 4> cards{};
    for (int n = 1; n <= 4; ++n) {
        cards[n - 1] = 4001;
        // Without own slots each card is extra: the third round has three cards and expects
        // 0x00FFA500.
        EXPECT_EQ(Item(1202, 4, cards).CountExtraCards(), colours[n]) << n << " cards, no own slots";
    }
    // In a named item slots 2 and 3 hold the halves of the maker's id, so they are not counted,
    // even if a half equals a card's id.
    EXPECT_EQ(Item(1202, 4, {254, 0, 4001, 4001}).CountExtraCards(), 0u) << "named: no cards";
}

TEST_F(ItemRecordTest, CreatorIdJoinsTheTwoHalves) {
    // Card 2 is the low half and card 3 the high half: 2 + 1 * 65536 = 65538. When both are 0xFFFF
    // all 32 bits are set, which reads as -1.
    EXPECT_EQ(Item(1201, 4, {255, 0, 2, 1}).GetCreatorId(), 65538);
    EXPECT_EQ(Item(1201, 4, {255, 0, 0xFFFF, 0x7FFF}).GetCreatorId(), INT32_MAX);
    EXPECT_EQ(Item(1201, 4, {255, 0, 0xFFFF, 0xFFFF}).GetCreatorId(), -1);
}

// ---- Snapshot chunks.

TEST_F(ItemRecordTest, ChunksRoundTripTheWrittenFields) {
    const SItemRecord source = FilledRecord();
    Bytes bytes;
    bytes.push_back(0xEE); // chunks are appended after what is there
    source.WriteChunks(bytes);
    ASSERT_EQ(bytes[0], 0xEE);
    // The reader expects the begin chunk at the first byte, so the marker has to go before the
    // buffer is read back.
    bytes.erase(bytes.begin());

    // 18 headers, 7 numbers, the cards, the id, the name and the rest.
    EXPECT_EQ(bytes.size(), 18u * 6 + 7 * 4 + 16 + 4 + 5 + 1 + 1 + 4 + 2 + 4 + 4);
    // 0x0119 is tag 281, the begin chunk with no data. 0x011B is tag 283 with 4 bytes holding the
    // type, 4. The tail is tag 282, the end chunk, also empty.
    const Bytes head = {0x19, 0x01, 0, 0, 0, 0, 0x1B, 0x01, 4, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), head);
    const Bytes tail = {0x1A, 0x01, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), tail);

    SItemRecord read;
    // Preset because the reader must leave fields the chunks do not carry as they are, not clear
    // them.
    read.placedInTab = 1;
    read.spareValue = 4;
    EXPECT_EQ(read.ReadChunks(bytes.data(), bytes.size()), static_cast<int>(bytes.size()));

    // Tab flag, drag lock, spare value, list values and options are not in the chunks.
    SItemRecord expected = source;
    expected.placedInTab = 1;
    expected.dragLocked = 0;
    expected.spareValue = 4;
    expected.listValues = SItemListValues();
    expected.optionCount = 0;
    expected.options.fill(SItemOption());
    EXPECT_EQ(read, expected);
}

TEST_F(ItemRecordTest, ReadingRefusesABufferWithoutTheBeginChunk) {
    const SItemRecord source = FilledRecord();
    Bytes wrongStart;
    // A well-formed type chunk, but not the begin chunk, so nothing may be read from it. The
    // buffer below with a single byte does not even hold a whole tag.
    Chunk(wrongStart, 283, U32Bytes(5));
    const Bytes cut = {0x19};
    for (const Bytes& bytes : {Bytes(), wrongStart, cut}) {
        SItemRecord record = source;
        EXPECT_EQ(record.ReadChunks(bytes.data(), bytes.size()), -1);
        // A refusal leaves the record untouched: the begin chunk is checked before a field is
        // written.
        EXPECT_EQ(record, source);
    }
    SItemRecord record;
    EXPECT_EQ(record.ReadChunks(nullptr, 12), -1);
}

TEST_F(ItemRecordTest, ReadingAnswersTheOffsetItReached) {
    struct Case {
        const char* what;
        Bytes bytes;
        int expected;
    };
    // The reader stops behind the end chunk, at 6 + 10 + 6 = 22. The last chunk is left unread, so
    // the count stays 3 and does not become 9.
    Bytes endEarly;
    Chunk(endEarly, 281, "");
    Chunk(endEarly, 287, U32Bytes(3));
    Chunk(endEarly, 282, "");
    Chunk(endEarly, 287, U32Bytes(9)); // after the end: not read
    Bytes noEnd;
    Chunk(noEnd, 281, "");
    Chunk(noEnd, 287, U32Bytes(3));
    // Three bytes of a header follow 16 read ones. No chunk can be made of them, yet the answer is
    // 19, the end of the buffer.
    Bytes cutHeader = noEnd;
    cutHeader.insert(cutHeader.end(), {0x1F, 0x01, 4});
    // Four bytes are enough for the begin chunk, since its tag is whole; the answer is then the
    // buffer's size, not 6.
    const Case cases[] = {
        {"begin chunk alone", {0x19, 0x01, 0, 0, 0, 0}, 6},
        {"begin chunk cut short", {0x19, 0x01, 0, 0}, 4},
        {"end chunk", endEarly, 6 + 10 + 6},
        {"no end chunk", noEnd, 16},
        {"header cut by the end", cutHeader, 19},
    };
    for (const Case& c : cases) {
        SItemRecord record;
        EXPECT_EQ(record.ReadChunks(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
        // The two buffers of 6 bytes or fewer hold no count chunk, so the count keeps its default
        // of 0.
        EXPECT_EQ(record.count, c.bytes.size() > 6 ? 3 : 0) << c.what;
    }
}

TEST_F(ItemRecordTest, ChunksAreCutToTheirFieldAndToTheBuffer) {
    Bytes bytes;
    Chunk(bytes, 281, "");
    Chunk(bytes, 283, U32Bytes(4) + U32Bytes(0xDEADBEEF)); // longer than the field
    Chunk(bytes, 287, std::string("\x02\x01", 2));         // shorter: the low bytes only
    Chunk(bytes, 290, U32Bytes(11) + U32Bytes(12));        // two of four cards
    Chunk(bytes, 500, "skipped");                          // unknown tag
    Chunk(bytes, 292, std::string(300, 'n'));              // a name past its limit
    Chunk(bytes, 293, "");                                 // no byte: the flag stays
    Chunk(bytes, 285, U32Bytes(77));
    SItemRecord record;
    // The two bytes 02 01 overwrite only the low half of the count, which makes 0x7F000102. The
    // last two cards and the flag are preset for the same reason: to show what short data leaves
    // alone.
    record.count = 0x7F000000;
    record.cards = {1, 2, 3, 4};
    record.identified = 1;
    EXPECT_EQ(record.ReadChunks(bytes.data(), bytes.size()), static_cast<int>(bytes.size()));
    EXPECT_EQ(record.type, 4);
    EXPECT_EQ(record.count, 0x7F000102);
    EXPECT_EQ(record.cards, (std::array<std::int32_t, 4>{11, 12, 3, 4}));
    // A name is cut to 259 bytes, but the reader still moves on by the whole 300.
    EXPECT_EQ(record.name, std::string(259, 'n'));
    EXPECT_EQ(record.identified, 1);
    // The index comes last in the buffer. It arrives only if the reader skips long, short and
    // unknown chunks by the size in their headers, not by the size of the field.
    EXPECT_EQ(record.index, 77);

    // A chunk that claims more than the buffer holds takes what is there.
    Bytes overlong;
    Chunk(overlong, 281, "");
    CByteWriter header;
    header.U16(292);
    // Added to a 32-bit offset this size would wrap round to a small number, so it has to be
    // limited to the 9 bytes left.
    header.U32(0xFFFFFFF0);
    // The explicit length keeps the zero byte and the text behind it in the data; the name then
    // ends at that zero.
    header.Bytes(std::string("Tail\0rest", 9));
    overlong.insert(overlong.end(), header.Data().begin(), header.Data().end());
    EXPECT_EQ(record.ReadChunks(overlong.data(), overlong.size()), static_cast<int>(overlong.size()));
    EXPECT_EQ(record.name, "Tail");

    // A short id chunk is an id with zero upper bytes.
    Bytes shortId;
    Chunk(shortId, 281, "");
    // The bytes are 0x04B1 = 1201. Unlike the count above, which kept its old upper bytes, the id
    // starts from zero.
    Chunk(shortId, 291, std::string("\xB1\x04", 2));
    EXPECT_EQ(record.ReadChunks(shortId.data(), shortId.size()), static_cast<int>(shortId.size()));
    EXPECT_EQ(record.itemIdText, "1201");
}

} // namespace
