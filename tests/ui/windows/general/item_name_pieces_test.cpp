// Item names in pieces: the word order of each kind of item and service, the crafter piece
// and its colour, and names longer than any fixed buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/player_name_dictionary.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/item_name_pieces.h"

namespace {

using Cards = std::array<std::int32_t, 4>;
// The two halves travel in separate cards: 0x00030002 & 0xFFFF puts 2 in card 2, and the shift by
// 16 puts 3 in card 3. The dictionary is keyed by the joined value.
constexpr std::int32_t kMaker = 0x00030002; // cards 2 and 3 of a named item

// Item 1201 is a sword with 3 slots, 501 a potion; card 4001 gives the prefix "Hard",
// 4002 the postfix "of Power"; the maker 0x30002 is "Smith".
class ItemNamePiecesTest : public windowtest::WindowMgrTest {
protected:
    // The text tables, the name dictionary and the client info are globals, so the state is built
    // from a reset here and undone in TearDown. Service 1 is the starting order of words, and the
    // table test overwrites it for each case.
    void SetUp() override {
        WindowMgrTest::SetUp();
        LoadMessages({{450, "Neutral "}, {452, "Fire "}, {459, "Strong "}, {581, "Unknown"}, {756, "Marked "}});
        ResetItemTextTables();
        LoadItemTextTables();
        Name(1201, "Sword", "Blade").slotCount = 3;
        Name(501, "Potion", "Flask");
        g_cardDescTable[4001].prefixName = "Hard";
        g_cardDescTable[4002].postfixName = "of Power";
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
        CPlayerNameDictionary::GetInstance()->Insert(kMaker, "Smith");
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override {
        CPlayerNameDictionary::DestroyInstance();
        ResetItemTextTables();
        g_clientInfo.ServiceType = 0;
        WindowMgrTest::TearDown();
    }
    // Returns the table's own record by reference, so a caller can set more fields in place, as
    // SetUp does with slotCount. A second call for the same id replaces both names, which the
    // long-name test relies on.
    static ITEM_DESC& Name(std::int32_t id, const char* identified, const char* unidentified) {
        ITEM_DESC& desc = g_itemDescTable[id];
        desc.identifiedDisplayName = identified;
        desc.unidentifiedDisplayName = unidentified;
        return desc;
    }
    static SItemRecord Item(std::int32_t id, std::int32_t type, std::int32_t refine, Cards cards, bool known = true) {
        SItemRecord record;
        record.SetItemId(id);
        record.type = type;
        record.refine = refine;
        record.cards = cards;
        record.identified = known ? 1 : 0;
        return record;
    }
    // Packs two values into card 1: Named(255, 1, 5) gives 1 | (5 << 8) = 0x501, which the tests
    // expect to read as "Fire " and "Strong ". The element has to stay below 256 or it would run
    // into the crumbs.
    static Cards Named(std::int32_t mark, std::int32_t element, std::int32_t crumbs) {
        return {mark, element | (crumbs << 8), kMaker & 0xFFFF, kMaker >> 16};
    }

    struct Composed {
        std::vector<std::string> pieces;
        std::string crafter; // the piece at the crafter start, empty without one
        COLORREF colour = 0;
    };
    // Composes into an empty text and cuts it at the reported ends. Each end is an offset into the
    // whole text and also the start of the next piece: "+4 ", "Hard ", "Sword", " of Power", "
    // [3]" has the ends 3, 8, 13, 22 and 26.
    static Composed Compose(const SItemRecord& item, bool extraSplit, bool withSlots, UIWindow* window = nullptr) {
        Composed out;
        std::string text;
        std::vector<int> ends;
        int pos = 0;
        int crafterStart = -1;
        EXPECT_EQ(ComposeItemName(window, item, out.colour, ends, text, pos, crafterStart, extraSplit, withSlots), 1);
        EXPECT_EQ(pos, static_cast<int>(text.size()));
        int start = 0;
        for (int end : ends) {
            // An end before its start would turn into a huge length once cast to size_t, so the
            // order is checked before the cut.
            EXPECT_GE(end, start);
            out.pieces.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
            // A crafter start of -1 matches no piece, which leaves the crafter empty. If an empty
            // piece shares the offset with the next one, the later piece wins.
            if (start == crafterStart) {
                out.crafter = out.pieces.back();
            }
            start = end;
        }
        return out;
    }
};

TEST_F(ItemNamePiecesTest, ThePiecesFollowTheKindOfItemAndTheService) {
    using V = std::vector<std::string>;
    // An empty string in a row is a piece that has an end but no text, so it counts in the
    // comparison. The unidentified row carries a refine of 7, a card and slots, yet expects the
    // bare unidentified name. In card 0, 254 and 255 select the two crafted layouts, and services
    // 12 and 14 move the item name forward.
    const struct {
        const char* what;
        SItemRecord item;
        DWORD service;
        bool extraSplit, withSlots;
        V pieces;
    } cases[] = {
        {"unidentified", Item(1201, 4, 7, {4001, 0, 0, 0}, false), 1, false, true, V{"Blade"}},
        {"marked prefix", Item(1201, 4, 0, {0, 0, 0, 1}, true), 1, false, false, V{"Marked ", "Sword"}},
        {"crafted, refined", Item(501, 2, 3, {254, 0, kMaker & 0xFFFF, kMaker >> 16}), 1, false, false,
         V{"+3 ", "Smith", "Neutral ", "Potion"}},
        {"crafted on service 12", Item(501, 2, 0, {254, 0, kMaker & 0xFFFF, kMaker >> 16}), 12, false, false,
         V{"Potion", "Neutral ", "Smith"}},
        {"cards with slots", Item(1201, 4, 4, {4001, 4002, 0, 0}), 1, false, true,
         V{"+4 ", "Hard ", "Sword", " of Power", " [3]"}},
        {"cards without slots", Item(1201, 4, 0, {4001, 0, 0, 0}), 1, false, false, V{"Hard ", "Sword", ""}},
        {"named weapon", Item(1201, 4, 0, Named(255, 1, 5)), 1, false, false, V{"Strong ", "Smith", "Fire ", "Sword"}},
        {"named weapon, split", Item(1201, 4, 0, Named(255, 1, 5)), 1, true, false,
         V{"Strong ", "Smith", "", "Fire ", "Sword"}},
        {"named weapon on 12", Item(1201, 4, 0, Named(255, 1, 5)), 12, false, false,
         V{"Sword", "Fire ", "Strong ", "Smith"}},
        {"named weapon on 14", Item(1201, 4, 0, Named(255, 1, 5)), 14, true, false,
         V{"Strong ", "Sword", "Fire ", "Smith", ""}},
        {"plain weapon", Item(1201, 4, 0, {0, 0, 0, 0}), 1, false, true, V{"Sword", " [3]"}},
        {"other type", Item(501, 2, 0, {0, 0, 0, 0}), 1, false, true, V{"Potion", ""}},
    };
    for (const auto& c : cases) {
        // The word order depends on this global, so it has to be set before the name is composed.
        // TearDown puts it back to 0.
        g_clientInfo.ServiceType = c.service;
        const Composed composed = Compose(c.item, c.extraSplit, c.withSlots);
        EXPECT_EQ(composed.pieces, c.pieces) << c.what;
    }
}

TEST_F(ItemNamePiecesTest, ANameLongerThanAnyFixedBufferIsKeptWhole) {
    const std::string longName(600, 'L');
    Name(1201, longName.c_str(), "Blade");
    g_cardDescTable[4001].prefixName = std::string(300, 'P');
    std::string text = "kept";
    std::vector<int> ends;
    // The write position starts behind the four letters of "kept", so the composer has to append
    // to the text and leave what stands before it alone.
    int pos = 4;
    int crafterStart = -1;
    COLORREF colour = 0;
    ComposeItemName(nullptr, Item(1201, 4, 1000000, {4001, 4001, 4001, 4001}), colour, ends, text, pos, crafterStart,
                    false, true);
    EXPECT_EQ(text.compare(0, 4, "kept"), 0);
    EXPECT_NE(text.find(longName), std::string::npos);
    // The prefix of 300 and the name of 600 make 900 letters by themselves; "kept" and the refine
    // text push the size past that, so a cut anywhere in them would show.
    EXPECT_GT(text.size(), 900u);
    // The ends count from the start of the whole text, including "kept", and not from the position
    // where composing began.
    EXPECT_EQ(ends.back(), static_cast<int>(text.size()));
    // Card 0 holds an ordinary card and no crafting mark, so the crafter start keeps the -1 it
    // came in with.
    EXPECT_EQ(crafterStart, -1);
}

} // namespace
