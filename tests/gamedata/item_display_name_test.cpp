/*
 * Builds item records by hand and checks the display name composed from them, both whole and in
 * its single pieces. The fixture loads the message table, empties and reloads the item text
 * tables, adds its own items and cards, and then creates the maker dictionary. The tests change
 * one of these sources or the service type and ask a record for its text again. Expected strings
 * carry message numbers, such as M446, so a failed comparison shows which message was picked.
 * These sources are global state, so the teardown destroys the dictionary and empties the item
 * text tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "actors/player_name_dictionary.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "support/client_env.h"

namespace {

using Cards = std::array<std::int32_t, 4>;

// The two halves differ on purpose of the check: joined the wrong way round they would give
// 0x20003, an id the dictionary does not hold.
constexpr std::int32_t kMaker = 0x00030002; // cards 2 and 3 of a named item: 2, 3

// Every message reads "M<id>" unless given; item 1201 is a sword with 3 slots, 1202 a
// shield without slots, 2634 a ring, 501 a potion; card 4001 gives the prefix "Hard",
// 4002 the postfix "of Power", 4003 no word; the maker 0x30002 is called "Smith".
class ItemDisplayNameTest : public ::testing::Test {
protected:
    // The items and cards are added after LoadItemTextTables, because a load starts from emptied
    // tables and would drop them.
    void SetUp() override {
        LoadMessages({});
        ResetItemTextTables();
        LoadItemTextTables();
        Name(1201, "Sword", "Blade").slotCount = 3;
        Name(1202, "Shield", "Board");
        Name(2634, "Ring", "Band");
        Name(501, "Potion", "Potion");
        g_cardDescTable[4001].prefixName = "Hard";
        g_cardDescTable[4002].postfixName = "of Power";
        // The bare subscript inserts a default entry. Being in the table is what makes an id a
        // card, even with both words empty.
        g_cardDescTable[4003]; // a card without words
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        CPlayerNameDictionary::GetInstance()->Insert(kMaker, "Smith");
        // TearDown does not put the service type back, so it is set here before each test; the
        // order of a named item's pieces depends on it.
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override {
        // MakerNotKnownYetShowsMessage581 has already destroyed the dictionary when this runs, so
        // the call must bear being repeated.
        CPlayerNameDictionary::DestroyInstance();
        ResetItemTextTables();
    }

    // Writes one text for each id from 0 up to kMsgStrCount, with no number beside it: the
    // position is the id, so a left-out line would shift the ones after it. Each call rewrites the
    // whole file, which turns texts given to an earlier call back into "M<id>".
    void LoadMessages(const std::map<int, std::string>& texts) {
        std::string table;
        for (int id = 0; id < kMsgStrCount; ++id) {
            auto it = texts.find(id);
            table += (it != texts.end() ? it->second : "M" + std::to_string(id)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    // Creates or renames the entry and returns the live one, not a copy, so a caller can set
    // further fields. Fields other than the two names keep their values.
    static ITEM_DESC& Name(std::int32_t id, const char* identified, const char* unidentified) {
        ITEM_DESC& desc = g_itemDescTable[id];
        desc.identifiedDisplayName = identified;
        desc.unidentifiedDisplayName = unidentified;
        return desc;
    }

    static SItemRecord Item(std::int32_t id, std::int32_t type, std::int32_t refine, Cards cards) {
        SItemRecord record;
        record.SetItemId(id);
        record.type = type;
        record.refine = refine;
        record.cards = cards;
        record.identified = 1;
        return record;
    }

    // A named item: element and star-crumb bytes in card 1, the maker in cards 2 and 3.
    static Cards Named(std::int32_t mark, std::int32_t element, std::int32_t crumbs) {
        // Named(255, 3, 10) gives card 1 the value 3 | 0x0A00 = 0x0A03, card 2 the value 2 and
        // card 3 the value 3.
        return {mark, element | (crumbs << 8), kMaker & 0xFFFF, kMaker >> 16};
    }

    testsupport::ClientEnv m_env;
};

// For a named item, service 1 puts crumbs, maker, element, item; service 12 puts item, element,
// crumbs, maker; service 14 puts crumbs, item, element, maker.
TEST_F(ItemDisplayNameTest, NamesInTheServiceOrder) {
    struct Case {
        const char* what;
        DWORD service;
        SItemRecord record;
        const char* expected;
    };
    // Keeps its refine level and cards, so the first case shows that an unidentified item hides
    // both.
    SItemRecord unidentified = Item(1201, 4, 7, {4001, 4001, 0, 0});
    unidentified.identified = 0;
    // Two, three and four equal cards bring messages 446, 447 and 448 before or after their word;
    // a single card brings none. Cards {4001, 4001, 4002, 0} thus give "M446 Hard" before the name
    // and a plain "of Power" after it. With {0, 0, 0, 1} message 756 takes the place of both the
    // refine level 3 and the slot count.
    const Case cases[] = {
        {"unidentified: its name only", 1, unidentified, "Blade"},
        {"refined, two equal prefix cards and a postfix card", 1, Item(1201, 4, 7, {4001, 4001, 4002, 0}),
         "+7 M446 Hard Sword of Power [3]"},
        {"four equal prefix cards", 1, Item(1201, 4, 0, {4001, 4001, 4001, 4001}), "M448 Hard Sword [3]"},
        {"three equal postfix cards", 1, Item(1201, 5, 0, {4002, 4002, 0, 4002}), "Sword of Power M447 [3]"},
        {"equal cards apart are counted together", 1, Item(1201, 4, 0, {4001, 4002, 4001, 0}),
         "M446 Hard Sword of Power [3]"},
        {"equipment without slots or cards", 1, Item(1202, 4, 0, {}), "Shield"},
        {"refined equipment without slots", 1, Item(1202, 4, 4, {}), "+4 Shield"},
        {"equipment with slots, no cards", 1, Item(1201, 4, 0, {}), "Sword [3]"},
        {"a card without a word", 1, Item(1201, 4, 0, {4003, 0, 0, 0}), "Sword [3]"},
        {"other type, refined", 1, Item(501, 2, 5, {}), "Potion"},
        {"other type, named", 1, Item(501, 2, 5, Named(255, 3, 10)), "Potion"},
        {"slots 0, 0, 0, 1", 1, Item(1201, 4, 3, {0, 0, 0, 1}), "M756Sword"},
        {"named equipment", 1, Item(1201, 4, 0, Named(255, 3, 10)), "M460SmithM451Sword"},
        {"named equipment", 12, Item(1201, 4, 0, Named(255, 3, 10)), "SwordM451M460Smith"},
        {"named equipment", 14, Item(1201, 4, 0, Named(255, 3, 10)), "M460SwordM451Smith"},
        {"named, refined, no slot count", 1, Item(1201, 4, 2, Named(255, 1, 5)), "+2 M459SmithM452Sword"},
        {"254 without element or crumbs", 1, Item(1201, 4, 2, Named(254, 0, 0)), "+2 SmithM450Sword"},
        {"254 without element or crumbs", 12, Item(1201, 4, 0, Named(254, 0, 0)), "SwordM450Smith"},
        {"254 without element, other type", 14, Item(501, 2, 0, Named(254, 0, 0)), "PotionM450Smith"},
        {"element 0 of item 2634", 1, Item(2634, 4, 0, Named(255, 0, 15)), "M461SmithM2976Ring"},
        {"no element or crumb word", 1, Item(1201, 4, 0, Named(255, 5, 7)), "SmithSword"},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        EXPECT_EQ(c.record.GetDisplayName(), c.expected) << c.what << ", service " << c.service;
    }
}

TEST_F(ItemDisplayNameTest, ElementAndStarCrumbWords) {
    const std::pair<std::int32_t, const char*> elements[] = {{0, "M450"}, {1, "M452"}, {2, "M454"}, {3, "M451"},
                                                             {4, "M453"}, {5, ""},     {255, ""}};
    // One string serves the whole test, so an empty answer also proves that older text is cleared:
    // element 5 follows "M453" and must leave nothing.
    std::string text = "old";
    for (const auto& [element, word] : elements) {
        // The return value is the length of the text in bytes, 4 for "M450" and 0 for no word.
        EXPECT_EQ(Item(1201, 4, 0, Named(255, element, 0)).GetElementText(text), static_cast<int>(std::strlen(word)));
        EXPECT_EQ(text, word) << element;
    }
    const std::pair<std::int32_t, const char*> crumbs[] = {{0, ""}, {5, "M459"}, {10, "M460"}, {15, "M461"}, {20, ""}};
    for (const auto& [count, word] : crumbs) {
        EXPECT_EQ(Item(1201, 4, 0, Named(255, 4, count)).GetStarCrumbText(text), static_cast<int>(std::strlen(word)));
        EXPECT_EQ(text, word) << count;
    }
    // Items 2634 and 2635 have message 2976 for element 0, where other items get 450.
    EXPECT_EQ(Item(2635, 4, 0, Named(255, 0, 0)).GetElementText(text), 5);
    EXPECT_EQ(text, "M2976");
}

TEST_F(ItemDisplayNameTest, MakerNotKnownYetShowsMessage581) {
    SItemRecord record = Item(1201, 4, 0, Named(255, 9, 0));
    // Only the low half changes, so the maker id becomes 77 + 3 * 65536 = 196685, the key inserted
    // below.
    record.cards[2] = 77; // another maker
    EXPECT_EQ(record.GetDisplayName(), "M581Sword");
    CPlayerNameDictionary::GetInstance()->Insert(77 + (3 << 16), "Later");
    // The record was not touched in between: the maker is looked up anew whenever the name is
    // composed.
    EXPECT_EQ(record.GetDisplayName(), "LaterSword");

    // Without a dictionary, and with message 581 empty, the maker adds nothing.
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(record.GetDisplayName(), "M581Sword");
    LoadMessages({{581, ""}});
    std::string text = "old";
    EXPECT_EQ(record.GetCreatorNameText(text), 0);
    EXPECT_EQ(record.GetDisplayName(), "Sword");
}

TEST_F(ItemDisplayNameTest, MissingNamesAndEmptyMessages) {
    // An id without an entry shows the placeholder; a name the table lacks is a blank.
    EXPECT_EQ(Item(7777, 2, 0, {}).GetDisplayName(), "Unknown Item");
    // Unlike 7777 this id is found, with empty names, and so shows a blank instead of the
    // placeholder.
    g_itemDescTable[7778];
    EXPECT_EQ(Item(7778, 2, 0, {}).GetDisplayName(), " ");
    SItemRecord hidden = Item(7778, 2, 0, {});
    hidden.identified = 0;
    EXPECT_EQ(hidden.GetDisplayName(), " ");

    // Empty count words leave just the card word.
    LoadMessages({{446, ""}, {756, ""}});
    // The blank after the count word is added apart from the message, so it stays at the front
    // when message 446 is empty.
    EXPECT_EQ(Item(1201, 4, 0, {4001, 4001, 0, 0}).GetDisplayName(), " Hard Sword [3]");
    EXPECT_EQ(Item(1201, 4, 0, {0, 0, 0, 1}).GetDisplayName(), "Sword");
}

TEST_F(ItemDisplayNameTest, MessageTextIsAFormatThatReadsNoArguments) {
    // %s and %d yield nothing and %% yields one percent sign, which leaves the 4 bytes "[%] ".
    LoadMessages({{756, "[%s%d%%] "}});
    std::string text;
    EXPECT_EQ(Item(1201, 4, 0, {0, 0, 0, 1}).FormatSpecialPrefix(text), 4);
    EXPECT_EQ(text, "[%] ");
}

TEST_F(ItemDisplayNameTest, SlotCountPieceLeavesTheTextAloneWithoutSlots) {
    std::string text = "kept";
    // An answer of 0 here means the text was not written, whereas GetElementText clears it. A
    // caller must not take the string for this item's piece.
    EXPECT_EQ(Item(1202, 4, 0, {}).FormatSlotCount(text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Item(1201, 4, 0, {}).FormatSlotCount(text), 4);
    EXPECT_EQ(text, " [3]");
    // The plus is written before a negative number too, and a blank follows: 5 bytes in all.
    EXPECT_EQ(Item(1201, 4, -12, {}).FormatRefine(text), 5);
    EXPECT_EQ(text, "+-12 ");
}

TEST_F(ItemDisplayNameTest, LongWordsAreKeptWhole) {
    const std::string longWord(120, 'w');
    for (std::int32_t card = 5001; card <= 5004; ++card) {
        g_cardDescTable[card].prefixName = longWord + std::to_string(card);
    }
    // Only the names are replaced; the slot count 3 from SetUp stays and gives the " [3]" at the
    // end.
    Name(1201, std::string(200, 's').c_str(), "Blade");
    // Four different cards bring no count word. The name is 4 + 4 * 125 + 200 + 4 = 708 bytes
    // long, so no piece or total may be cut at a smaller buffer size.
    const SItemRecord record = Item(1201, 4, 10, {5001, 5002, 5003, 5004});
    std::string expected = "+10 ";
    for (std::int32_t card = 5001; card <= 5004; ++card) {
        expected += longWord + std::to_string(card) + " ";
    }
    expected += std::string(200, 's') + " [3]";
    EXPECT_EQ(record.GetDisplayName(), expected);
}

} // namespace
