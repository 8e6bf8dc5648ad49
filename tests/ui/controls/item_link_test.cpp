// The item-link code: writing, splitting and reading back, and codes from other players.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "ui/controls/item_link.h"

namespace {

// The item table is global, so it is reset before and after each test and no entry leaks into the
// next one. The slot counts matter for writing: without cards the Knife gets three card groups,
// the Guard two, and the Apple with its 0 slots the full four.
class ItemLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetItemTextTables();
        AddItem(1201, "Knife", 3);
        AddItem(512, "Apple", 0);
        AddItem(2104, "Guard", 2);
        AddItem(4001, "Bouncy Card", 0);
        AddItem(900, "UNKNOWN item", 0);
    }
    void TearDown() override { ResetItemTextTables(); }

    static void AddItem(int id, const std::string& name, int slots) {
        ITEM_DESC& entry = g_itemDescTable[id];
        entry.identifiedDisplayName = name;
        entry.slotCount = slots;
    }

    // The slot count is no part of the record; the writer finds it in the table through the item
    // id. Cards, options and look id keep the record's defaults until a test sets them.
    static SItemRecord Item(std::uint32_t location, int type, int id, int refine) {
        SItemRecord item;
        item.location = location;
        item.type = type;
        item.SetItemId(id);
        item.refine = refine;
        return item;
    }

    // Reads a code in the two steps the real readers need: split into the field table, then
    // decode. The record is cleared in between, so whatever a code leaves out, such as the refine
    // level without a "%", does not keep an old value.
    static bool Decode(const std::string& code, SItemRecord& item) {
        ItemLinkFieldTable table;
        SplitItemLinkFields(code, table);
        item.Clear();
        return DecodeItemLink(table, item);
    }
};

TEST_F(ItemLinkTest, Base62NumbersHaveAtLeastTwoDigits) {
    // The digits run 0-9, a-z, A-Z with the highest place first: "jn" is 19 * 62 + 23 = 1201 and
    // "12x" is 3844 + 2 * 62 + 33 = 4001.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {{0, "00"},    {5, "05"},     {61, "0Z"},
                                                                      {62, "10"},   {100, "1C"},   {512, "8g"},
                                                                      {1201, "jn"}, {3844, "100"}, {4001, "12x"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(EncodeBase62(value), text) << value;
        EXPECT_EQ(DecodeBase62(text), static_cast<std::int32_t>(value)) << text;
    }
    EXPECT_EQ(DecodeBase62("5"), 5);
    EXPECT_EQ(DecodeBase62("1:"), 62) << "a character outside the digits counts 0 but keeps its place";
}

// A code starts with five digits of location, one character that is 1 for equipment, and the item
// id. Then come "%" with the refine level when it is not 0, "&" with the look id, one ")" per
// card, and the options. So "000021jn%07" is location 2, equipment, item 1201, refine 7.
TEST_F(ItemLinkTest, TheWorkedCodesAreWrittenAndReadBack) {
    SItemRecord refined = Item(2, 4, 1201, 7);
    SItemRecord apple = Item(0, 0, 512, 0);
    SItemRecord carded = Item(2, 5, 1201, 0);
    carded.cards[0] = 4001;
    carded.optionCount = 1;
    // The second member is written last: {1, 5, 0} becomes "+01,00-05".
    carded.options[0] = SItemOption{1, 5, 0};
    const std::vector<std::pair<SItemRecord, std::string>> cases = {
        {refined, "000021jn%07&00)00)00)00"},
        {apple, "0000008g&00)00)00)00)00"},
        {carded, "000021jn&00)12x)00)00)00+01,00-05"},
    };
    for (const auto& [item, code] : cases) {
        ASSERT_EQ(EncodeItemLink(item), code);
        SItemRecord back;
        ASSERT_TRUE(Decode(code, back)) << code;
        EXPECT_EQ(back.location, item.location) << code;
        EXPECT_EQ(back.GetItemId(), item.GetItemId()) << code;
        EXPECT_EQ(back.type, item.IsEquipType() ? 4 : 0) << "any equipment type reads as 4";
        EXPECT_EQ(back.refine, item.refine) << code;
        EXPECT_EQ(back.cards, item.cards) << code;
        EXPECT_EQ(back.optionCount, item.optionCount) << code;
        EXPECT_EQ(back.options, item.options) << code;
        EXPECT_EQ(back.identified, 1);
        // GetName gives the bare table name even for the refined Knife; the "+7" and "[3]" belong
        // to GetItemLinkName.
        EXPECT_EQ(back.GetName(), g_itemDescTable[item.GetItemId()].identifiedDisplayName.value());
    }
}

TEST_F(ItemLinkTest, CardGroupsFollowTheSlotCountUnlessACardIsIn) {
    SItemRecord guard = Item(0x20, 4, 2104, 0);
    EXPECT_EQ(EncodeItemLink(guard), "0000w1xW&00)00)00") << "slot count 2, no cards: two groups";
    guard.cards[0] = 4001;
    EXPECT_EQ(EncodeItemLink(guard), "0000w1xW&00)12x)00)00)00") << "a card: four groups";
    guard.lookId = 62;
    guard.optionCount = 2;
    // -1 goes out as 65535 and must be sign-extended from 16 bits on reading, while 200 has to
    // come back unchanged.
    guard.options[0] = SItemOption{-1, -2, 200};
    guard.options[1] = SItemOption{7, 8, 9};
    SItemRecord back;
    ASSERT_TRUE(Decode(EncodeItemLink(guard), back));
    EXPECT_EQ(back.lookId, 62u);
    EXPECT_EQ(back.options[0], (SItemOption{-1, -2, 200})) << "negative values travel in their low 16 bits";
    EXPECT_EQ(back.options[1], (SItemOption{7, 8, 9}));
}

// Codes as other clients might send them.
TEST_F(ItemLinkTest, ReadingForeignCodes) {
    // The members after decodes are compared only for codes that decode; in the refused rows they
    // are fillers.
    struct Case {
        std::string code;
        bool decodes;
        int refine;
        std::array<std::int32_t, 4> cards;
        int optionCount;
    };
    const std::vector<Case> cases = {
        {"0000", false, 0, {}, 0},                                   // too short
        {"00000", false, 0, {}, 0},                                  // item 0 is not known
        {"0000008g", true, 0, {}, 0},                                // no card group at all
        {"0000008g+01,02-03", true, 0, {}, 0},                       // options without cards are not read
        {"000021jn%07%09&00)00", true, 9, {}, 0},                    // the second refine level wins
        {"000021j n\x85&00)12x)00", true, 0, {4001, 0, 0, 0}, 0},    // blanks and high bytes skipped
        {"000000ew&00)00", false, 0, {}, 0},                         // "unknown item" in any case
        {"000021jn&00)01)02)03)04)05)06", true, 0, {1, 2, 3, 4}, 0}, // cards past the fourth ignored
        {"000021jn&00)00)00)00)00+1,0-1+2,0-2+3,0-3+4,0-4+5,0-5+6,0-6", true, 0, {}, 5},
    };
    for (const Case& c : cases) {
        SItemRecord item;
        EXPECT_EQ(Decode(c.code, item), c.decodes) << c.code;
        if (!c.decodes) {
            continue;
        }
        EXPECT_EQ(item.refine, c.refine) << c.code;
        EXPECT_EQ(item.cards, c.cards) << c.code;
        EXPECT_EQ(item.optionCount, c.optionCount) << c.code;
    }
}

TEST_F(ItemLinkTest, HandMadeCountsNeverReachPastTheTable) {
    // A card count from the "(" leader: the option count must still lie in the table.
    const std::vector<std::pair<std::string, bool>> counts = {
        {"000021jn&00)00(43", true}, {"000021jn&00)00(44", false}, {"000021jn&00)00(4GFfc2", false}};
    // "(43" is 4 * 62 + 3 = 251 cards, the highest count that still decodes, and "(44" is 252.
    // "(4GFfc2" is 4294967294, which is -2 as a signed 32-bit number, so a check against the upper
    // end alone would let it through.
    for (const auto& [code, decodes] : counts) {
        SItemRecord item;
        EXPECT_EQ(Decode(code, item), decodes) << code;
    }
    // More values than the table holds.
    std::string code = "000021jn&00";
    // Together with the options below this asks for far more than 260 fields. The split has to
    // stop at the table's size, and the decoder has to notice that the option count would lie
    // behind it.
    for (int i = 0; i < 400; ++i) {
        code += ")01";
    }
    for (int i = 0; i < 200; ++i) {
        code += "+01,02-03";
    }
    ItemLinkFieldTable table;
    SplitItemLinkFields(code, table);
    ASSERT_EQ(table.fields.size(), 260u);
    SItemRecord item;
    item.Clear();
    EXPECT_FALSE(DecodeItemLink(table, item)) << "400 cards leave no field for the option count";
}

TEST_F(ItemLinkTest, TheNameOfALinkAndItsLabel) {
    std::string name;
    ASSERT_TRUE(GetItemLinkName("000021jn%07&00)00)00)00", name));
    EXPECT_EQ(name, "+7 Knife [3]");
    // The id part names no item in the table, so there is no name to give.
    EXPECT_FALSE(GetItemLinkName("00000zz", name));
    // At 400 the name fits and only gains its brackets; at 81 it is shortened, and the dots go
    // inside the closing bracket.
    EXPECT_EQ(MakeItemLinkLabel("Knife", 400), "<Knife>");
    const std::string cut = MakeItemLinkLabel("A rather long item name for a narrow box", 81);
    EXPECT_EQ(cut.substr(cut.size() - 4), "...>") << cut;
    // An opening or a closing tag alone is enough. The tag name must match in full, so "<ITEM>"
    // and "<NAVI>" without the L do not count.
    EXPECT_TRUE(ContainsItemLinkTag("see <ITEML>00"));
    EXPECT_TRUE(ContainsItemLinkTag("00</ITEML>"));
    EXPECT_FALSE(ContainsItemLinkTag("<ITEM>x</ITEM>"));
    EXPECT_TRUE(ContainsNaviLinkTag("<NAVIL>prt0101</NAVIL>"));
    EXPECT_FALSE(ContainsNaviLinkTag("<NAVI>prt</NAVI>"));
}

} // namespace
