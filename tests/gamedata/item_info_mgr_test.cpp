// The item information of "System\iteminfo.lub" and how it fills the item table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "gamedata/item_info_mgr.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "support/client_env.h"

namespace {

using Lines = std::vector<std::string>;

// Gives each test a new manager and emptied item tables. A test writes a Lua script, runs it with
// Load, and then looks at the message boxes, the record count, or what the records put into the
// item table.
class ItemInfoMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetItemTextTables();
        g_clientInfo.ServiceType = 1;
        ASSERT_TRUE(CItemInfoMgr::Create());
    }
    void TearDown() override {
        // Some tests have destroyed the manager themselves by now; a second Destroy must do
        // nothing.
        CItemInfoMgr::Destroy();
        ResetItemTextTables();
        // One test sets the global g_testServerFlag and does not clear it itself, so the
        // command-line values are reset after each test.
        ResetCommandLineValues();
    }

    void WriteItemInfo(const std::string& script, const char* file = "System/iteminfo.lub") {
        m_env.WriteFile(file, script);
    }
    // Needs a living manager: after Destroy the pointer is null, and Load and Info would both
    // dereference it.
    bool Load() { return GetItemInfoMgr()->LoadItemInfo(); }
    CItemInfoMgr& Info() { return *GetItemInfoMgr(); }
    // The item table entry the records give an item when the text tables load without item
    // scripts (the records' one use), or null when no record names the item.
    const ITEM_DESC* Filled(std::int32_t itemId) {
        // Each call reloads the tables, which ends the life of the entry returned before. Finish
        // with one result before asking for the next, as the first test does with the potion and
        // the knife.
        LoadItemTextTables();
        // Uses find, because a subscript would insert the missing entry and hide that no record
        // names the item.
        auto it = g_itemDescTable.find(itemId);
        return it != g_itemDescTable.end() ? &it->second : nullptr;
    }

    // Writes a table under the data folder, each line ended by CR LF.
    void Table(const std::string& name, std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        m_env.WriteData(name, text);
    }

    // Joins caption and text of the newest box with ": ", or gives an empty string when no box was
    // shown.
    std::string LastBox() const {
        const auto& boxes = m_env.Boxes().Boxes();
        return boxes.empty() ? std::string() : boxes.back().caption + ": " + boxes.back().text;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(ItemInfoMgrTest, RecordsCollectNamesNumbersAndLinesInCallOrder) {
    // The calls run while the script loads; then the first result of main() decides on success,
    // and the second is the text shown on failure. Either kind of call creates the record when its
    // id is new, so lines may come before the names.
    WriteItemInfo("AddItemIdentifiedDesc(501, 'Heals a little.')\n"
                  "AddItem(501, 'Red Bottle', 'bottle', 'Red Potion', 'red_potion', 0, 0)\n"
                  "AddItemUnidentifiedDesc(501, 'A red liquid.')\n"
                  "AddItemIdentifiedDesc(501, 'Weight: 7')\n"
                  "AddItem(501, 'Dark Bottle', 'dark', 'Dark Potion', 'dark_potion', 2.9, -3.7)\n"
                  "AddItem('1201', 'Blade', 'blade', 'Knife', 'knife', '3', 1)\n"
                  "AddItemUnidentifiedDesc(-4, 'no id is refused')\n"
                  "function main() return true, 'good' end\n");
    ASSERT_TRUE(Load());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());

    const ITEM_DESC* potion = Filled(501);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->unidentifiedDisplayName, "Dark Bottle") << "the second AddItem wins";
    EXPECT_EQ(potion->unidentifiedResourceName, "dark");
    EXPECT_EQ(potion->identifiedDisplayName, "Dark Potion");
    EXPECT_EQ(potion->identifiedResourceName, "dark_potion");
    // Fractions are cut toward zero, neither rounded nor floored: 2.9 becomes 2 and -3.7 becomes
    // -3.
    EXPECT_EQ(potion->slotCount, 2);
    EXPECT_EQ(potion->viewId, -3);
    // The second AddItem replaced names and numbers but left the collected lines alone, including
    // the one added before the first AddItem.
    EXPECT_EQ(potion->identifiedDescription, (Lines{"Heals a little.", "Weight: 7"}));
    EXPECT_EQ(potion->unidentifiedDescription, (Lines{"A red liquid."}));

    const ITEM_DESC* knife = Filled(1201);
    ASSERT_NE(knife, nullptr) << "numeric texts pass as numbers";
    EXPECT_EQ(knife->slotCount, 3);
    EXPECT_EQ(knife->viewId, 1);

    // A negative id is stored like another. This record came from a description line only, so its
    // names are empty and its numbers 0.
    const ITEM_DESC* bare = Filled(-4);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->identifiedDisplayName, "");
    EXPECT_EQ(bare->slotCount, 0);
    // Seven calls name just three ids: 501, 1201 and -4.
    EXPECT_EQ(Info().GetRecordCount(), 3u);
}

struct CallCase {
    const char* call;
    const char* answer; // what the call answers to the script
};

TEST_F(ItemInfoMgrTest, WronglyTypedCallsAnswerTheirTextAndStoreNothing) {
    // AddItem checks its arguments from the last to the first, so a bad 7th is reported even when
    // the 1st is bad too. The messages for arguments 1 to 6 add the item id, cut to a whole number
    // (501.8 gives 501), or 0 when the 1st is not a number. Arguments are counted from the end: in
    // AddItemIdentifiedDesc('line') the text is the 2nd and the 1st is lacking.
    const CallCase cases[] = {
        {"AddItem(501, 'a', 'b', 'c', 'd', 1, 'x')", "7th argment is must number"},
        {"AddItem({}, 'a', 'b', 'c', 'd', 1, 'x')", "7th argment is must number"},
        {"AddItem()", "7th argment is must number"},
        {"AddItem(501, 'a', 'b', 'c', 'd', 'x', 2)", "6th argment is must number [itemID:501]"},
        {"AddItem(501, 'a', 'b', 'c', {}, 1, 2)", "5th argment is must string [itemID:501]"},
        {"AddItem(501, 'a', 'b', {}, 'd', 1, 2)", "4th argment is must string [itemID:501]"},
        {"AddItem(501, 'a', {}, 'c', 'd', 1, 2)", "3th argment is must string [itemID:501]"},
        {"AddItem(501.8, {}, 'b', 'c', 'd', 1, 2)", "2nd argment is must string [itemID:501]"},
        {"AddItem({}, 'a', 'b', 'c', 'd', 1, 2)", "1st argment is must number [itemID:0]"},
        {"AddItem('x', 'a', 'b', 'c', 'd', 1, 2)", "1st argment is must number [itemID:0]"},
        {"AddItemUnidentifiedDesc(501, {})", "2nd argment is must string"},
        {"AddItemUnidentifiedDesc({}, {})", "2nd argment is must string"},
        {"AddItemUnidentifiedDesc({}, 'line')", "1st argment is must number"},
        {"AddItemIdentifiedDesc(501, nil)", "2nd argment is must string"},
        {"AddItemIdentifiedDesc('line')", "1st argment is must number"},
        {"AddItemIdentifiedDesc('x', 'line')", "1st argment is must number"},
    };
    for (const CallCase& c : cases) {
        // Without this, a load that showed no box would be compared with the box of the case
        // before.
        m_env.Boxes().Clear();
        // A refused call raises no Lua error; it returns a false value and its text, and the
        // script runs on. Passing both through main() turns them into a failed load whose box can
        // be compared.
        WriteItemInfo(std::string("local ok, text = ") + c.call + "\nfunction main() return ok, text end\n");
        EXPECT_FALSE(Load()) << c.call;
        EXPECT_EQ(LastBox(), std::string("CItemInfoMgr: error found :") + c.answer) << c.call;
        // The manager is shared by the whole loop, so the count would also show a record left by
        // an earlier case.
        EXPECT_EQ(Info().GetRecordCount(), 0u) << c.call;
    }
}

TEST_F(ItemInfoMgrTest, ExtraLeadingValuesAreIgnored) {
    // AddItem gets eight values here and uses the last seven, so the id is 7 and not 'extra'. The
    // line call skips the table in front in the same way. main() succeeds only if both calls did.
    WriteItemInfo("local a, b = AddItem('extra', 7, 'u', 'ur', 'i', 'ir', 1, 2)\n"
                  "local c, d = AddItemIdentifiedDesc({}, 7, 'line')\n"
                  "function main() return a and c, b .. d end\n");
    ASSERT_TRUE(Load()) << LastBox();
    const ITEM_DESC* item = Filled(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->identifiedDisplayName, "i");
    EXPECT_EQ(item->viewId, 2);
    EXPECT_EQ(item->identifiedDescription, (Lines{"line"}));
}

TEST_F(ItemInfoMgrTest, FailedLoadsAreShownUnderTheCaptionAndKeepWhatWasStored) {
    // No script has been written yet, so this is the case of a lacking file; the box names it.
    EXPECT_FALSE(Load());
    EXPECT_NE(LastBox().find("CItemInfoMgr: "), std::string::npos);
    EXPECT_NE(LastBox().find("iteminfo.lub"), std::string::npos) << LastBox();

    // AddItem has run by the time error() stops the script. The load fails, but its record stays:
    // nothing is rolled back.
    WriteItemInfo("AddItem(501, 'a', 'b', 'c', 'd', 1, 2)\nerror('broken')\n");
    EXPECT_FALSE(Load());
    EXPECT_NE(LastBox().find("broken"), std::string::npos) << LastBox();
    EXPECT_NE(Filled(501), nullptr);

    // nil counts as a failure just like false, and main's second result follows "error found :".
    WriteItemInfo("function main() return nil, 'bad data' end\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(LastBox(), "CItemInfoMgr: error found :bad data");
}

TEST_F(ItemInfoMgrTest, TheTestServerReadsOnlyItsOwnFile) {
    // This script would load well, yet the load below fails: with the flag set, the ordinary file
    // does not serve as a fallback.
    WriteItemInfo("AddItem(501, 'a', 'b', 'c', 'd', 1, 2)\nfunction main() return true, 'good' end\n");
    g_testServerFlag = 1;
    EXPECT_FALSE(Load());
    EXPECT_NE(LastBox().find("iteminfo_Vim.lub"), std::string::npos) << LastBox();
    EXPECT_EQ(Info().GetRecordCount(), 0u);

    WriteItemInfo("AddItem(9, 'a', 'b', 'c', 'd', 1, 2)\nfunction main() return true, 'good' end\n",
                  "System/iteminfo_Vim.lub");
    ASSERT_TRUE(Load());
    EXPECT_NE(Filled(9), nullptr);
    // The ordinary file is not read in addition to the test server's either.
    EXPECT_EQ(Filled(501), nullptr);
}

TEST_F(ItemInfoMgrTest, OneManagerAtATime) {
    CItemInfoMgr* first = GetItemInfoMgr();
    // A second Create answers false and leaves the running manager, with its records, in place.
    EXPECT_FALSE(CItemInfoMgr::Create());
    EXPECT_EQ(GetItemInfoMgr(), first);
    CItemInfoMgr::Destroy();
    EXPECT_EQ(GetItemInfoMgr(), nullptr);
    CItemInfoMgr::Destroy();
    EXPECT_TRUE(CItemInfoMgr::Create());
    EXPECT_EQ(GetItemInfoMgr()->GetRecordCount(), 0u);
}

// Without "item.txt" and "eventItem.txt" the Lua records name the items over the event
// tables, add their lines after the event lines and give slots and view numbers; the
// resource-name tables come later and win.
TEST_F(ItemInfoMgrTest, WithoutItemScriptsTheRecordsFillTheItemTable) {
    // The items differ in their sources: 501 is in the records and the event tables, 1201 in the
    // records and the resource-name table, 909 in an event table only, and 2000 has only a
    // description line.
    WriteItemInfo("AddItem(501, 'Red Bottle', 'bottle', 'Red Potion', 'red_potion', 0, 0)\n"
                  "for i = 1, 3 do AddItemIdentifiedDesc(501, 'lua line ' .. i) end\n"
                  "AddItemUnidentifiedDesc(501, 'unknown liquid')\n"
                  "AddItem(1201, 'Blade', 'blade', 'Knife', 'knife', 3, 1)\n"
                  "AddItemIdentifiedDesc(2000, 'lines only')\n"
                  "function main() return true, 'good' end\n");
    ASSERT_TRUE(Load());
    Table("EventIdNum2ItemDisplayNameTable.txt", {"501#Event_Potion#", "909#Jellopy#"});
    Table("EventIdNum2itemDescTable.txt", {"501", "event line 1", "event line 2"});
    Table("IdNum2ItemResNameTable.txt", {"1201#table_knife#"});
    LoadItemTextTables();

    const ITEM_DESC& potion = GetItemDescById(501);
    EXPECT_EQ(potion.identifiedDisplayName, "Red Potion");
    EXPECT_EQ(potion.identifiedResourceName, "red_potion");
    EXPECT_EQ(potion.unidentifiedDisplayName, "Red Bottle");
    EXPECT_EQ(potion.unidentifiedResourceName, "bottle");
    // Description lines are appended, while names are replaced: two event lines and then three
    // from the Lua loop.
    EXPECT_EQ(potion.identifiedDescription,
              (Lines{"event line 1", "event line 2", "lua line 1", "lua line 2", "lua line 3"}));
    EXPECT_EQ(potion.unidentifiedDescription, (Lines{"unknown liquid"}));

    const ITEM_DESC& knife = GetItemDescById(1201);
    // The resource-name table replaces the identified name only; the unidentified one still comes
    // from the record.
    EXPECT_EQ(knife.identifiedResourceName, "table_knife");
    EXPECT_EQ(knife.unidentifiedResourceName, "blade");
    EXPECT_EQ(knife.slotCount, 3);
    EXPECT_EQ(knife.viewId, 1);

    EXPECT_EQ(GetItemDescById(909).identifiedDisplayName, "Jellopy") << "event-only items keep their names";
    const ITEM_DESC& linesOnly = GetItemDescById(2000);
    EXPECT_EQ(linesOnly.identifiedDisplayName, "") << "a record without names gives empty names";
    EXPECT_EQ(linesOnly.unidentifiedResourceName, "");

    // A reload copies the records again into the emptied table.
    LoadItemTextTables();
    // Still 5 lines and not more: the table was emptied before the reload, and the records were
    // not used up by the first one.
    EXPECT_EQ(GetItemDescById(501).identifiedDescription.size(), 5u);

    // The table's entries hold copies of the texts: they outlive the manager. (An entry
    // itself lasts until the next reload empties the table, so it is looked up again.)
    CItemInfoMgr::Destroy();
    ASSERT_EQ(GetItemInfoMgr(), nullptr);
    const ITEM_DESC& kept = GetItemDescById(501);
    EXPECT_EQ(kept.identifiedDisplayName, "Red Potion");
    EXPECT_EQ(kept.identifiedDescription.back(), "lua line 3");
    EXPECT_EQ(GetItemDescById(1201).slotCount, 3);
}

TEST_F(ItemInfoMgrTest, AnItemScriptKeepsTheRecordsOutOfTheItemTable) {
    WriteItemInfo("AddItem(501, 'u', 'ur', 'Lua Potion', 'ir', 2, 5)\n"
                  "AddItem(7000, 'u', 'ur', 'Lua Only', 'ir', 1, 1)\n"
                  "function main() return true, 'good' end\n");
    ASSERT_TRUE(Load());
    // Names item 501 only, yet its presence shuts out the records for the whole table, item 7000
    // included.
    Table("item.txt", {"501#", "Red_Potion#", "From the script.#", "idenitfied equal unidentified#"});
    LoadItemTextTables();

    EXPECT_EQ(GetItemDescById(501).identifiedDisplayName, "Red Potion");
    // The record's 2 slots are not merged into the script's entry.
    EXPECT_EQ(GetItemDescById(501).slotCount, 0);
    EXPECT_EQ(g_itemDescTable.count(7000), 0u);
    // The lookup answers an unknown id with the placeholder entry; the count above is what shows
    // that 7000 is not in the table.
    EXPECT_EQ(GetItemDescById(7000).identifiedDisplayName, "Unknown Item");
}

TEST_F(ItemInfoMgrTest, WithoutAManagerTheTextTablesLoadAlone) {
    // From here GetItemInfoMgr() returns null, which the table loader has to accept. The event
    // name then stands, with its underscore turned into a blank.
    CItemInfoMgr::Destroy();
    Table("EventIdNum2ItemDisplayNameTable.txt", {"501#Event_Potion#"});
    LoadItemTextTables();
    EXPECT_EQ(GetItemDescById(501).identifiedDisplayName, "Event Potion");
}

} // namespace
