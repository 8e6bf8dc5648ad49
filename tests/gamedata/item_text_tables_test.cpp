/*
 * Each test writes small text tables into the data folder of a ClientEnv, loads them with one
 * LoadItemTextTables call and checks what the lookup functions return for single ids. The loaded
 * tables are global, so the fixture resets them before and after each test, and files have to be
 * written before the load that should see them. The tests cover how the item script, the event
 * tables and the card, quest and book tables combine, what cut or missing rows leave behind, and
 * what a second load replaces. Name search and the base name of an item record run on the same
 * loaded tables.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "support/client_env.h"

namespace {

using Lines = std::vector<std::string>;

// "item.txt 스크립트를 확인해주세요."
const std::string kItemScriptError = "item.txt \xBD\xBA\xC5\xA9\xB8\xB3\xC6\xAE\xB8\xA6 "
                                     "\xC8\xAE\xC0\xCE\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.";
// The EUC-KR bytes are spelled out, so the comparison does not depend on the encoding this source
// is saved in. It is the resource name expected for ids that no table lists.
const std::string kApple = "\xBB\xE7\xB0\xFA"; // "사과"

class ItemTextTablesTest : public ::testing::Test {
protected:
    // Service type 1 keeps event description lines as they are written. With 0 they would be
    // unscrambled on reading, which one test below switches on for itself.
    void SetUp() override {
        ResetItemTextTables();
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override { ResetItemTextTables(); }

    // Writes a table under the data folder, each line ended by CR LF.
    void Table(const std::string& name, std::initializer_list<std::string> lines) {
        // An empty list gives an empty file, which the reload test uses to take the rows out of a
        // table that was filled before.
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        m_env.WriteData(name, text);
    }

    // Returns a copy, so each call shows the boxes recorded up to that moment.
    std::vector<testsupport::MessageBoxRecorder::Box> Boxes() const { return m_env.Boxes().Boxes(); }

    testsupport::ClientEnv m_env;
};

TEST_F(ItemTextTablesTest, ItemScriptGivesNamesAndBothDescriptions) {
    // A record is an id, a name, description lines up to one that ends with '#', then the same two
    // parts for the unidentified item. The fixed line in record 501 stands in for the second half
    // and copies the first. Its spelling is part of the file format and must match letter for
    // letter. Underscores in names become spaces.
    Table("item.txt", {"501#", "Red_Potion#", "A small potion.", "Restores HP.", "#", "idenitfied equal unidentified#",
                       "1201#", "Knife#", "A short blade.#", "Unknown_Blade#", "Looks sharp.", "#"});
    LoadItemTextTables();

    const ITEM_DESC& potion = GetItemDescById(501);
    EXPECT_EQ(potion.identifiedDisplayName, "Red Potion");
    EXPECT_EQ(potion.unidentifiedDisplayName, "Red Potion");
    // A group ended by a lone '#' line ends in an empty line.
    EXPECT_EQ(potion.identifiedDescription, (Lines{"A small potion.", "Restores HP.", ""}));
    EXPECT_EQ(potion.unidentifiedDescription, potion.identifiedDescription);

    const ITEM_DESC& knife = GetItemDescById(1201);
    EXPECT_EQ(knife.identifiedDisplayName, "Knife");
    // A group whose last line ends with '#' has no empty line.
    EXPECT_EQ(knife.identifiedDescription, (Lines{"A short blade."}));
    EXPECT_EQ(knife.unidentifiedDisplayName, "Unknown Blade");
    EXPECT_EQ(knife.unidentifiedDescription, (Lines{"Looks sharp.", ""}));
    // No resource table was written, so the field stays absent. The placeholder resource name
    // belongs to unknown ids and is not filled into listed items.
    EXPECT_FALSE(knife.identifiedResourceName.has_value());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ItemTextTablesTest, EventItemScriptOverridesNamesAndAddsLines) {
    Table("item.txt", {"501#", "Red_Potion#", "Old line.#", "idenitfied equal unidentified#"});
    // The two scripts combine differently for names and text: a later name replaces the earlier
    // one, while later lines are appended. "Old line." had already been copied to the unidentified
    // side, so each side then grows by its own new line.
    Table("eventItem.txt", {"501#", "Festival_Potion#", "New line.#", "Wrapped_Potion#", "Shake it.#"});
    LoadItemTextTables();

    const ITEM_DESC& potion = GetItemDescById(501);
    EXPECT_EQ(potion.identifiedDisplayName, "Festival Potion");
    EXPECT_EQ(potion.identifiedDescription, (Lines{"Old line.", "New line."}));
    EXPECT_EQ(potion.unidentifiedDisplayName, "Wrapped Potion");
    EXPECT_EQ(potion.unidentifiedDescription, (Lines{"Old line.", "Shake it."}));
}

struct CutCase {
    const char* name;
    std::string tail; // what follows a whole item 501
    // True when exactly one error box is expected, false when there must be none.
    bool complains;
};

TEST_F(ItemTextTablesTest, ScriptCutShortComplainsOnceAndKeepsLoading) {
    // The cases cut the second record at successive points. The loader complains until the
    // unidentified name has been read; after that point, a missing last description or stray text
    // passes silently.
    const CutCase cases[] = {
        {"after the id", "502#\r\n", true},
        {"after the name", "502#\r\nCut_Name#\r\n", true},
        {"inside the description", "502#\r\nCut_Name#\r\nline\r\n", true},
        {"before the unidentified part", "502#\r\nCut_Name#\r\nline#\r\n", true},
        {"unidentified name without lines", "502#\r\nCut_Name#\r\nline#\r\nHidden#\r\n", false},
        {"text after the last mark", "502#\r\nCut_Name#\r\nline#\r\nHidden#\r\ntrailing", false},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment lives through the whole loop, so boxes of the previous case would
        // otherwise be counted again.
        m_env.Boxes().Clear();
        // Written directly instead of through Table, because the last case needs a file whose
        // final line has no line end.
        m_env.WriteData("item.txt", "501#\r\nRed_Potion#\r\nFine.#\r\nidenitfied equal unidentified#\r\n" + c.tail);
        Table("IdNum2ItemResNameTable.txt", {"501#red_potion#"});
        LoadItemTextTables();

        // This has to be an ASSERT, since the next lines index the first box.
        ASSERT_EQ(Boxes().size(), c.complains ? 1u : 0u);
        if (c.complains) {
            EXPECT_EQ(Boxes()[0].text, kItemScriptError);
            EXPECT_EQ(Boxes()[0].caption, "Error");
        }
        const ITEM_DESC& potion = GetItemDescById(501);
        EXPECT_EQ(potion.identifiedDisplayName, "Red Potion");
        EXPECT_EQ(potion.unidentifiedDescription, (Lines{"Fine."}));
        // The tables after the script are still read.
        EXPECT_EQ(potion.identifiedResourceName, "red_potion");
        // The cut item keeps its entry even when nothing but its id was read.
        EXPECT_EQ(g_itemDescTable.count(502), 1u);
    }
}

TEST_F(ItemTextTablesTest, WithoutItemScriptsEventTablesNameAndGroupTheItems) {
    // The tables with "IdNum" in their names fill the identified side, the others the unidentified
    // side. Name rows hold id and name on one line, whereas the description tables put the id on a
    // line of its own.
    Table("EventNum2ItemDisplayNameTable.txt", {"501#Unknown_Bottle#"});
    Table("EventIdNum2ItemDisplayNameTable.txt", {"501#Red_Potion#", "502#Blue_Potion#"});
    // Traced through: "501" opens a group, "Drink it#" loses its mark and the empty line is
    // dropped. "502" opens the next group, but "1234" consists of digits too and opens another at
    // once, so 502 ends up with no lines.
    Table("EventIdNum2itemDescTable.txt",
          {"Before any id", "501", "Restores HP.", "Drink it#", "", "502", "1234", "Counted under 1234"});
    Table("EventNum2itemDescTable.txt", {"501", "A bottle."});
    LoadItemTextTables();

    const ITEM_DESC& red = GetItemDescById(501);
    EXPECT_EQ(red.identifiedDisplayName, "Red Potion");
    EXPECT_EQ(red.unidentifiedDisplayName, "Unknown Bottle");
    EXPECT_EQ(red.identifiedDescription, (Lines{"Restores HP.", "Drink it"}));
    EXPECT_EQ(red.unidentifiedDescription, (Lines{"A bottle."}));
    // A digits-only line starts a group instead of being shown.
    EXPECT_TRUE(GetItemDescById(502).identifiedDescription.empty());
    EXPECT_EQ(GetItemDescById(1234).identifiedDescription, (Lines{"Counted under 1234"}));
    // Lines before any id belong to item 0, which also carries the placeholder.
    EXPECT_EQ(GetItemDescById(0).identifiedDescription, (Lines{"Before any id", "Unknown Item"}));
    // An absent item.txt is a normal case; the error box is kept for a script that breaks off
    // inside a record.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ItemTextTablesTest, EventDescriptionsAreUnscrambledForServiceTypeZero) {
    g_clientInfo.ServiceType = 0;
    // Only the letters differ between this line and the expected text. The id line, the space and
    // the full stop come through unchanged, so the id is still recognised as the start of a group.
    Table("EventIdNum2itemDescTable.txt", {"501", "Ebhaq fgbar."});
    LoadItemTextTables();
    EXPECT_EQ(GetItemDescById(501).identifiedDescription, (Lines{"Round stone."}));
}

TEST_F(ItemTextTablesTest, ItemScriptShutsOutEventNamesButNotResourceNames) {
    Table("item.txt", {"501#", "Red_Potion#", "Fine.#", "idenitfied equal unidentified#"});
    // Once item.txt has supplied items, the event name and description tables are ignored as a
    // whole. Item 777, which only the event table lists, therefore gets no entry at all.
    Table("EventIdNum2ItemDisplayNameTable.txt", {"501#Event_Potion#", "777#Event_Only#"});
    Table("EventIdNum2itemDescTable.txt", {"501", "Event line."});
    Table("IdNum2ItemResNameTable.txt", {"501#red_potion#"});
    LoadItemTextTables();

    EXPECT_EQ(GetItemDescById(501).identifiedDisplayName, "Red Potion");
    EXPECT_EQ(GetItemDescById(501).identifiedDescription, (Lines{"Fine."}));
    EXPECT_EQ(GetItemDescById(501).identifiedResourceName, "red_potion");
    EXPECT_EQ(g_itemDescTable.count(777), 0u);
}

TEST_F(ItemTextTablesTest, ResourceSlotAndParameterTables) {
    // Rows in any order; a later row of the same id wins.
    Table("Num2ItemResNameTable.txt", {"502#box#", "501#bottle#", "504#crate#", "502#carton#"});
    Table("IdNum2ItemResNameTable.txt", {"501#red_potion#", "502#blue_box#"});
    // This table goes over the plain one: 501 changes from "red_potion" to "festival_potion",
    // while 502, which it does not list, keeps "blue_box".
    Table("EventIdNum2ItemResNameTable.txt", {"501#festival_potion#"});
    Table("itemSlotTable.txt", {"501#12#", "502#many#", "503#"});
    // Parameter rows add up instead of replacing each other, so the two rows of 501 give 1, 2, 3,
    // 4 in file order. The row of 502 has one value where two are needed, and its 5 is dropped
    // with it.
    Table("itemParamTable.txt", {"501#1#2#", "501#3#4#", "502#5#"});
    LoadItemTextTables();

    const ITEM_DESC& potion = GetItemDescById(501);
    EXPECT_EQ(potion.unidentifiedResourceName, "bottle");
    EXPECT_EQ(potion.identifiedResourceName, "festival_potion");
    EXPECT_EQ(potion.slotMask, 12);
    EXPECT_EQ(potion.params, (std::vector<std::int32_t>{1, 2, 3, 4}));

    const ITEM_DESC& box = GetItemDescById(502);
    EXPECT_EQ(box.unidentifiedResourceName, "carton");
    EXPECT_EQ(GetItemDescById(504).unidentifiedResourceName, "crate");
    EXPECT_EQ(box.identifiedResourceName, "blue_box");
    EXPECT_EQ(box.slotMask, 0); // not a number
    // Rows that the file cuts short are left out.
    EXPECT_TRUE(box.params.empty());
    // The table is asked directly, because GetItemDescById would answer with the shared default
    // and hide that the entry is missing.
    EXPECT_EQ(g_itemDescTable.count(503), 0u);
}

TEST_F(ItemTextTablesTest, CardTablesGiveIllustrationsAndWords) {
    // Being listed here is what makes an id a card; the other card tables only add details.
    Table("CardItemNameTable.txt", {"4001#", "4002#", "4003#"});
    Table("Num2CardIllustNameTable.txt", {"4001#bouncy#"});
    Table("CardPrefixNameTable.txt", {"4001#Lucky#", "4002#of_Power#"});
    // The postfix table holds ids without words. For a listed id the word read from the prefix
    // table moves over to the postfix, so "of_Power" changes sides for 4002 and its prefix becomes
    // empty. Card words keep their underscores, unlike item names.
    Table("CardPostfixNameTable.txt", {"4002#", "4003#"});
    LoadItemTextTables();

    const CARD_DESC& lucky = GetCardEntryById(4001);
    EXPECT_EQ(lucky.illustName, "bouncy");
    EXPECT_EQ(lucky.prefixName, "Lucky");
    EXPECT_FALSE(lucky.postfixName.has_value());

    const CARD_DESC& power = GetCardEntryById(4002);
    // An empty string and an absent value are different results here: the comparison would fail if
    // the prefix were absent.
    EXPECT_EQ(power.prefixName, "");
    EXPECT_EQ(power.postfixName, "of_Power");
    EXPECT_FALSE(power.illustName.has_value());

    // Listed as a postfix card without a word: the postfix stays absent.
    const CARD_DESC& bare = GetCardEntryById(4003);
    EXPECT_EQ(bare.prefixName, "");
    EXPECT_FALSE(bare.postfixName.has_value());

    EXPECT_TRUE(IsCardItem(4001) && IsCardItem(4002) && IsCardItem(4003));
    EXPECT_FALSE(IsCardItem(501));
}

TEST_F(ItemTextTablesTest, BookQuestAndMetalProcessTables) {
    Table("BookItemNameTable.txt", {"7001#", "7002#"});
    // A quest row needs five fields after its id. Row 1001 has two, so it is dropped whole and not
    // even its title is kept. Titles keep their underscores.
    Table("questID2display.txt", {"1000#Find_the_Cat#cat.bmp#cat_big.bmp#Go find it.#Cat found?#", "1001#Cut#a#"});
    // Grouped like the event descriptions: digits alone start a group, a closing '#' is cut off
    // and lines before the first id go to id 0.
    Table("MetalProcessItemList.txt", {"Loose line", "10", "Iron Ore", "Steel#", "20", "Gold"});
    LoadItemTextTables();

    EXPECT_TRUE(IsBookItem(7001));
    EXPECT_TRUE(IsBookItem(7002));
    EXPECT_FALSE(IsBookItem(7003));

    const QUEST_DISPLAY& cat = GetQuestDisplayEntryById(1000);
    EXPECT_EQ(cat.title, "Find_the_Cat");
    EXPECT_EQ(cat.iconName, "cat.bmp");
    EXPECT_EQ(cat.imageName, "cat_big.bmp");
    EXPECT_EQ(cat.description, "Go find it.");
    EXPECT_EQ(cat.summary, "Cat found?");
    const QUEST_DISPLAY& cut = GetQuestDisplayEntryById(1001);
    EXPECT_FALSE(cut.title.has_value());
    EXPECT_FALSE(cut.summary.has_value());

    EXPECT_EQ(GetMetalProcessEntryById(0), (Lines{"Loose line"}));
    EXPECT_EQ(GetMetalProcessEntryById(10), (Lines{"Iron Ore", "Steel"}));
    EXPECT_EQ(GetMetalProcessEntryById(20), (Lines{"Gold"}));
    // An unknown id gives an empty list here, not a placeholder text.
    EXPECT_TRUE(GetMetalProcessEntryById(30).empty());
}

TEST_F(ItemTextTablesTest, UnknownIdsGetThePlaceholdersOnceAcrossReloads) {
    LoadItemTextTables();
    // The second load is the point of this test: were the default entry not cleared first, its
    // description would hold "Unknown Item" twice.
    LoadItemTextTables();

    const ITEM_DESC& unknown = GetItemDescById(12345);
    EXPECT_EQ(unknown.identifiedDisplayName, "Unknown Item");
    EXPECT_EQ(unknown.unidentifiedDisplayName, "Unknown Item");
    EXPECT_EQ(unknown.identifiedResourceName, kApple);
    EXPECT_EQ(unknown.unidentifiedResourceName, kApple);
    EXPECT_EQ(unknown.identifiedDescription, (Lines{"Unknown Item"}));
    EXPECT_EQ(unknown.unidentifiedDescription, (Lines{"Unknown Item"}));
    // Addresses are compared, because unknown ids, negative ones included, share one default
    // object.
    EXPECT_EQ(&GetItemDescById(-1), &unknown);

    // The default card has empty words, whereas a listed card without words has absent ones.
    // Getting this default does not make the id a card.
    const CARD_DESC& card = GetCardEntryById(9999);
    EXPECT_EQ(card.illustName, "sorry");
    EXPECT_EQ(card.prefixName, "");
    EXPECT_EQ(card.postfixName, "");
    EXPECT_FALSE(IsCardItem(9999));
}

TEST_F(ItemTextTablesTest, RealItemZeroTakesThePlaceholderAndTheDefaultCopiesIt) {
    // When the files define item 0, the placeholder is written into that entry: names are
    // replaced, the description line is appended. The default for unknown ids is then a copy of
    // it, so 777 shows "Zero line." as well.
    Table("item.txt", {"0#", "Zero#", "Zero line.#", "idenitfied equal unidentified#"});
    LoadItemTextTables();
    EXPECT_EQ(GetItemDescById(0).identifiedDisplayName, "Unknown Item");
    EXPECT_EQ(GetItemDescById(0).identifiedDescription, (Lines{"Zero line.", "Unknown Item"}));
    EXPECT_EQ(GetItemDescById(777).identifiedDescription, (Lines{"Zero line.", "Unknown Item"}));

    // Reloaded without item 0, the default holds the placeholder alone, not the old copy.
    Table("item.txt", {"501#", "Red_Potion#", "Fine.#", "idenitfied equal unidentified#"});
    LoadItemTextTables();
    // Without a row for item 0 the default lives outside the table, and loading does not insert an
    // entry for it.
    EXPECT_EQ(g_itemDescTable.count(0), 0u);
    EXPECT_EQ(GetItemDescById(777).identifiedDescription, (Lines{"Unknown Item"}));
}

TEST_F(ItemTextTablesTest, ReloadReplacesEveryTable) {
    Table("item.txt", {"501#", "Red_Potion#", "Fine.#", "idenitfied equal unidentified#"});
    Table("CardItemNameTable.txt", {"4001#"});
    Table("questID2display.txt", {"1000#Cat#a#b#c#d#"});
    LoadItemTextTables();
    const ITEM_DESC& before = GetItemDescById(501);
    // The next load drops entry 501, so the name is copied out while the reference can still be
    // used.
    const std::string name = *before.identifiedDisplayName;

    Table("item.txt", {"502#", "Blue_Potion#", "Fine.#", "idenitfied equal unidentified#"});
    Table("CardItemNameTable.txt", {"4002#"});
    Table("questID2display.txt", {});
    LoadItemTextTables();

    EXPECT_EQ(name, "Red Potion");
    EXPECT_EQ(g_itemDescTable.count(501), 0u);
    EXPECT_EQ(GetItemDescById(502).identifiedDisplayName, "Blue Potion");
    EXPECT_FALSE(IsCardItem(4001));
    EXPECT_TRUE(IsCardItem(4002));
    EXPECT_FALSE(GetQuestDisplayEntryById(1000).title.has_value());
}

// One search and the ids it must return. The vectors are compared in order, so the ids are listed
// ascending.
struct SearchCase {
    const char* query;
    bool cardsOnly;
    bool partial;
    std::vector<std::int32_t> ids;
};

TEST_F(ItemTextTablesTest, FindItemIdsByNameSearchesIdentifiedNamesAndCardWords) {
    // Item 501 has a different unidentified name and 503 has an empty identified one, so a search
    // that looked at the wrong side would find "Bottle" or "Secret".
    Table("item.txt", {"501#",
                       "Red_Potion#",
                       "x#",
                       "Bottle#",
                       "y#",
                       "502#",
                       "Red_Herb#",
                       "x#",
                       "idenitfied equal unidentified#",
                       "503#",
                       "#",
                       "x#",
                       "Red_Secret#",
                       "y#",
                       "4001#",
                       "Bouncy_Card#",
                       "x#",
                       "idenitfied equal unidentified#",
                       "4002#",
                       "Orc_Card#",
                       "x#",
                       "idenitfied equal unidentified#"});
    Table("CardItemNameTable.txt", {"4001#", "4002#"});
    // The word of 4002 becomes its postfix through the next table, so finding "Power" shows that
    // postfixes are searched as well as prefixes.
    Table("CardPrefixNameTable.txt", {"4001#Lucky#", "4002#of Power#"});
    Table("CardPostfixNameTable.txt", {"4002#"});
    LoadItemTextTables();

    // An exact search needs the whole name, so "Red" finds nothing until partial matching is on.
    // The empty query matches every item with a name, which leaves out 503.
    const SearchCase cases[] = {
        {"Red Potion", false, false, {501}},
        {"Red", false, true, {501, 502}},
        {"Red", false, false, {}},
        {"Lucky", false, false, {4001}},
        {"Power", true, true, {4002}},
        {"Card", true, true, {4001, 4002}},
        {"Red", true, true, {}},
        // Unidentified names are never searched, and an empty name never matches.
        {"Bottle", false, true, {}},
        {"Secret", false, true, {}},
        {"", false, true, {501, 502, 4001, 4002}},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(FindItemIdsByName(c.query, c.cardsOnly, c.partial), c.ids)
            << c.query << " cards " << c.cardsOnly << " partial " << c.partial;
    }
    // A null query finds nothing even with partial matching on, unlike the empty string above.
    EXPECT_TRUE(FindItemIdsByName(nullptr, false, true).empty());
}

TEST_F(ItemTextTablesTest, BaseNameIsTheIdentifiedNameOrABlank) {
    Table("item.txt", {"501#", "Red_Potion#", "x#", "Bottle#", "y#"});
    // The resource table alone creates entry 600, so the lookup finds a listed item without a name
    // and not the default, whose name would be "Unknown Item".
    Table("Num2ItemResNameTable.txt", {"600#crate#"});
    LoadItemTextTables();
    const auto baseName = [](std::int32_t id) {
        SItemRecord item;
        item.SetItemId(id);
        std::string name;
        item.GetBaseName(name);
        return name;
    };
    EXPECT_EQ(baseName(501), "Red Potion");
    EXPECT_EQ(baseName(600), " "); // listed, but without a name
}

} // namespace
