// The item card (window 12) and the card of one card slot (window 82) through the window
// manager: a second right click on the same item, the view, book and preview buttons,
// the heights by options and panel, the card slots, the expiry and pet-egg lines, the
// facts of an inspected pet and the reset of an invalid layout entry on any screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "support/child_windows.h"
#include "support/window_picture.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

// The two book buttons (read, read aloud).
UIWindow* BookButton(const UIItemCollectionWnd& window, int i) {
    // Index 0 gives the first button and any other index the second. The result is a plain child
    // window, which is enough for reading its position.
    return testsupport::ChildWithId(window, i == 0 ? UIItemCollectionWnd::CMD_BOOK : UIItemCollectionWnd::CMD_BOOK2);
}

using itemtest::Carried;
using itemtest::ItemWindowTest;

// The ids are keys into the description tables that SetUp fills. The hat's 2220 appears again as a
// plain number in the script of the headgear test, so the two have to change together.
constexpr int kSword = 1101;
constexpr int kHat = 2220;
constexpr int kPotion = 501;
constexpr int kCard = 4001;
constexpr int kBook = 7001;
constexpr int kEgg = 9001;

// Fixture for the item cards. SetUp gives the items their descriptions and the messages their
// texts, Sword builds the carded weapon most tests use, and Show opens a card the way a right
// click does.
class ItemCardTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The two slots matter to the card slot test, which places a card in the fourth place,
        // beyond them.
        g_itemDescTable[kSword].slotCount = 2;
        g_itemDescTable[kSword].identifiedDisplayName = std::string("Sword");
        g_cardDescTable[kCard].prefixName = std::string("Sharp");
        g_itemDescTable[kSword].identifiedDescription = {"A plain sword.", "Attack 25"};
        g_itemDescTable[kPotion].identifiedDescription = {"Heals a little."};
        g_itemDescTable[kEgg].identifiedDescription = {"An egg."};
        g_cardDescTable[kCard].illustName = std::string("puffball_card");
        // An empty entry is enough: its presence in the table is what makes the item a book.
        g_bookItemTable[kBook] = {};
        // Message 1260 is a date format and its result goes into the line of message 1255. Message
        // 2865 likewise takes the pet's name, here "Hopper" or "Unknown".
        LoadMessages({{669, "Hopper"},
                      {1255, "Until %s"},
                      {1260, "%Y-%m-%d"},
                      {2865, "Pet: %s"},
                      {2866, "Unknown"},
                      {2922, "Preview"}});
    }
    void TearDown() override {
        g_itemDescTable.clear();
        g_cardDescTable.clear();
        g_bookItemTable.clear();
        ItemWindowTest::TearDown();
    }

    // The sword carries one card in the first place. Options are numbered from 1 and each has the
    // value 10, so Sword(2) has options 1 and 2. The count must fit the record's option array,
    // since nothing here limits it.
    static SItemRecord Sword(int options = 0) {
        SItemRecord item = Carried(3, kSword, 4, 1);
        item.location = 2;
        item.cards = {kCard, 0, 0, 0};
        item.optionCount = options;
        for (int i = 0; i < options; ++i) {
            item.options[static_cast<std::size_t>(i)] = SItemOption{static_cast<std::int16_t>(i + 1), 10, 0};
        }
        return item;
    }

    // Window `id` made as a right click makes it, shown the item.
    static UIItemCollectionWnd* Show(const SItemRecord& item, std::intptr_t beyond = 0,
                                     int id = WID_ITEMCOLLECTIONWND) {
        UIWindow* window = g_windowMgr.MakeWindow(id);
        if (window == nullptr) {
            return nullptr;
        }
        // The item goes over as an address. Callers may pass a temporary such as Show(Sword()),
        // which lives until the call has returned.
        window->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), beyond, 0, 0);
        // The window is looked up again instead of casting the pointer from above, because showing
        // the same item a second time closes the card. Show then gives null, and the test for the
        // second click relies on that.
        return dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(id));
    }
};

TEST_F(ItemCardTest, AnUnidentifiedItemShowsItsUnidentifiedDescription) {
    g_itemDescTable[kSword].unidentifiedDescription = {"An unknown blade."};
    SItemRecord unidentified = Sword();
    unidentified.identified = 0;
    UIItemCollectionWnd* card = Show(unidentified);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetViewer()->GetRows(), (std::vector<std::string>{"An unknown blade."}));
}

TEST_F(ItemCardTest, TheSameItemTwiceClosesTheCardAndAnotherReplacesItInPlace) {
    UIItemCollectionWnd* card = Show(Sword());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetViewer()->GetRows(), (std::vector<std::string>{"A plain sword.", "Attack 25"}));
    // The serial is kept because the pointer may not be used once the window is gone. Looking it
    // up after ProcessInput shows that the window really was removed and not just hidden.
    const int serial = card->GetSerial();
    UIItemCollectionWnd* again = Show(Carried(4, kPotion, 0, 3));
    ASSERT_EQ(again, card) << "the content is replaced in the same window";
    EXPECT_EQ(again->GetViewer()->GetRows(), (std::vector<std::string>{"Heals a little."}));
    EXPECT_EQ(Show(Carried(4, kPotion, 0, 3)), nullptr) << "a second right click on it closes the card";
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr);
}

TEST_F(ItemCardTest, AnItemLinkClickedInATextOpensTheCard) {
    auto viewer = std::make_unique<UITextViewer>();
    viewer->Setup(0, 0, 200, 100, 0);
    viewer->Create(200, 100);
    const std::string text = "<ITEM>Potion<INFO>501,0</INFO></ITEM> is here";
    // Adding the text makes one button for the link. The id 501 inside the INFO part is what has
    // to reach the card, not the visible word.
    viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    ASSERT_EQ(viewer->GetLinkButtons().size(), 1u);
    UITextButton* button = viewer->GetLinkButtons()[0];
    // The click is sent with the button's own id, by which the viewer finds the link that belongs
    // to it.
    viewer->SendMsg(button, UIM_LINKCLICK, button->GetId(), 0, 0, 0);
    auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetItem().GetItemId(), kPotion);
    EXPECT_EQ(card->GetViewer()->GetRows(), (std::vector<std::string>{"Heals a little."}));
}

TEST_F(ItemCardTest, HeightsFollowThePanelAndTheOptionsUpTo450) {
    SItemRecord unidentified = Sword(2);
    unidentified.identified = 0;
    // `height` is what the card opens with and `least` what it shrinks to. Two options add 58: 175
    // becomes 233. The unidentified sword opens at the plain 120, but its options still count for
    // the least height, 120 + 58 = 178.
    const struct {
        const char* what;
        SItemRecord item;
        int height, least;
    } cases[] = {
        {"a plain item", Carried(4, kPotion, 0, 3), 120, 120},
        {"a weapon without options", Sword(0), 175, 175},
        {"a weapon with two options", Sword(2), 233, 233},
        {"an unidentified weapon keeps the plain height", unidentified, 120, 178},
    };
    for (const auto& c : cases) {
        // Each case starts without windows, so that the size reached by the last drag cannot carry
        // over into the next card.
        g_windowMgr.Reset();
        UIItemCollectionWnd* card = Show(c.item);
        ASSERT_NE(card, nullptr) << c.what;
        EXPECT_EQ(card->GetHeight(), c.height) << c.what;
        // Heights far outside the range are asked for, 5000 and then 10, to reach both ends: the
        // upper limit is 450 for all four items, the lower one depends on the item.
        card->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 5000, 0);
        EXPECT_EQ(card->GetHeight(), 450) << c.what;
        card->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 10, 0);
        EXPECT_EQ(card->GetHeight(), c.least) << c.what << ": the least height";
    }
}

TEST_F(ItemCardTest, OnlyACardShowsTheViewButtonWhichOpensItsIllustration) {
    SItemRecord card = Carried(5, kCard, 6, 1);
    UIItemCollectionWnd* window = Show(card);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetViewButton()->GetY(), 6);
    window->SendMsg(nullptr, UIM_COMMAND, UIItemCollectionWnd::CMD_VIEW, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_CARDITEMILLUSTWND), nullptr);
    Show(Sword());
    // The button is not deleted but moved out of the window, here by 100 from 6 to -94. Tests
    // therefore look at its position instead of checking for null.
    EXPECT_EQ(window->GetViewButton()->GetY(), -94);
    g_windowMgr.Reset();
    window = Show(card, 1, WID_COMBINEDCARDITEMCOLLECTIONWND);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetOwnWindowId(), WID_COMBINEDCARDITEMCOLLECTIONWND);
    EXPECT_EQ(window->GetViewButton()->GetY(), -100) << "a card past the item's own slots";
}

TEST_F(ItemCardTest, CardSlotsAreHitByTheirColumnsAndOpenTheCombinedCard) {
    UIItemCollectionWnd* window = Show(Sword());
    ASSERT_NE(window, nullptr);
    // The card row lies at the foot of the card, so the points are measured from the current
    // height: 10 above the edge is inside the row and 30 above it is not.
    const int bottom = window->GetHeight() - 10;
    int bx = 0;
    int by = 0;
    EXPECT_EQ(window->HitTestCardSlot(15, bottom, bx, by), 0);
    EXPECT_EQ(window->HitTestCardSlot(40, bottom, bx, by), -1) << "an empty slot";
    EXPECT_EQ(window->HitTestCardSlot(15, window->GetHeight() - 30, bx, by), -1) << "above the card row";
    // The right click opens window 82 with an item built from the card's id alone. Its type has to
    // be set to 6 for it to be treated as a card.
    window->OnRBtnDown(15, bottom);
    auto* combined = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_COMBINEDCARDITEMCOLLECTIONWND));
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->GetItem().GetItemId(), kCard);
    EXPECT_EQ(combined->GetItem().type, 6);
    // A card past the two slots of the sword still counts: an equipment has four.
    SItemRecord extra = Sword();
    extra.cards = {0, 0, 0, kCard};
    Show(extra);
    EXPECT_EQ(window->HitTestCardSlot(90, bottom, bx, by), 3);
    SItemRecord named = Sword();
    // With 255 in the first place the same card in the fourth place no longer counts, because the
    // sword's own slots are only the first two.
    named.cards = {255, 0, 0, kCard};
    Show(named);
    EXPECT_EQ(window->HitTestCardSlot(90, bottom, bx, by), -1) << "a named item has only its own slots";
}

TEST_F(ItemCardTest, TheExpiryComesFirstAndAPetEggNamesItsPet) {
    SItemRecord rental = Sword();
    rental.expireTime = 86400 * 365;
    UIItemCollectionWnd* window = Show(rental);
    ASSERT_NE(window, nullptr);
    const std::time_t when = rental.expireTime;
    char day[32];
    // The expected day is computed in local time, as the result near midnight depends on the time
    // zone. The expiry lies 365 days after the start of 1970, so a fixed date would fail in some
    // zones.
    std::strftime(day, sizeof(day), "%Y-%m-%d", std::localtime(&when));
    ASSERT_FALSE(window->GetViewer()->GetRows().empty());
    EXPECT_EQ(window->GetViewer()->GetRows().front(), std::string("Until ") + day);

    SItemRecord egg = Carried(6, kEgg, 7, 1);
    // The third card value selects the pet: 3 leads to "Hopper", while 9 has no known pet and
    // gives "Unknown".
    egg.cards = {0, 0, 3, 0};
    Show(egg);
    EXPECT_EQ(window->GetViewer()->GetRows(), (std::vector<std::string>{"An egg.", "Pet: Hopper"}));
    egg.cards = {0, 0, 9, 1};
    Show(egg);
    EXPECT_EQ(window->GetViewer()->GetRows().back(), "Pet: Unknown");
}

TEST_F(ItemCardTest, TheBookButtonsShowForAHeldBookAndTheHeadgearPreviewButtonForAHat) {
    SItemRecord book = Carried(8, kBook, 3, 1);
    SItemRecord hat = Carried(9, kHat, 4, 1);
    hat.location = 0x100;
    InGameMode([&](CGameMode&) {
        // The book has to be in the inventory before it is shown, since the buttons appear for a
        // book the player holds.
        g_gameState.AddInventoryItem(book, false);
        UIItemCollectionWnd* window = Show(book);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(BookButton(*window, 0)->GetY(), 6);
        EXPECT_EQ(BookButton(*window, 1)->GetY(), 6);
        EXPECT_NE(window->GetBookAnimationStart(), 0u) << "the second button turns its pages";
        EXPECT_EQ(window->GetPreviewButton(), nullptr);
        Show(hat);
        EXPECT_EQ(BookButton(*window, 0)->GetY(), 6) << "not held: the buttons stay";
        ASSERT_NE(window->GetPreviewButton(), nullptr);
        EXPECT_EQ(window->GetPreviewButton()->GetY(), 117);
        EXPECT_GE(window->GetHeight(), 172);
        UseScript("function IsEffectHatItem(id) return id == 2220 end");
        // The sword is shown in between because showing the hat twice in a row would close the
        // card. The second showing is needed for the new script function to be asked.
        Show(Sword());
        Show(hat);
        EXPECT_EQ(window->GetPreviewButton(), nullptr) << "an effect hat is not previewed";
    });
}

TEST_F(ItemCardTest, ACardedWeaponLooksAsItDid) {
    // Option 1 gets the first text and option 2 the second, so with the value 10 the card reads
    // "Attack +10" and "Speed +10%". The texts are part of the stored picture and cannot change
    // without it.
    UseScript("function GetVarOptionName(id) if id == 1 then return 'Attack +%d' end return 'Speed +%d%%' end");
    UIItemCollectionWnd* window = Show(Sword(2));
    ASSERT_NE(window, nullptr);
    // Everything is marked as changed first, so that the picture shows a complete drawing and not
    // one left over from an earlier state.
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/item_card_carded_weapon.png", {3, 60, false}));
}

TEST_F(ItemCardTest, AnInvalidEntryPutsTheCardOnAWideLowScreen) {
    // The middle screen is the hard case: it is wide but only 300 high, so a position that suits
    // the width can still put the card below the edge.
    for (const auto& [w, h] : {std::pair{640, 480}, {1600, 300}, {1024, 768}}) {
        SetScreen(w, h);
        for (int id : {WID_ITEMCOLLECTIONWND, WID_COMBINEDCARDITEMCOLLECTIONWND}) {
            // The reset comes before the layout entry is written and the window is made after it,
            // because the entry has to be in place when the window takes its position from it.
            g_windowMgr.Reset();
            g_windowMgr.GetRectInfo()
                .rects[id == WID_ITEMCOLLECTIONWND ? RECT_ITEMCOLLECTION : RECT_COMBINEDCARDITEMCOLLECTION] =
                UIWindowRect{-5, 9000, 280, 120};
            UIWindow* window = g_windowMgr.MakeWindow(id);
            ASSERT_NE(window, nullptr);
            EXPECT_GE(window->GetY(), 0) << w << "x" << h << " " << id;
            EXPECT_LE(window->GetY() + window->GetHeight(), h) << w << "x" << h << " " << id;
            EXPECT_GE(window->GetX(), 0);
            EXPECT_LE(window->GetX() + window->GetWidth(), w);
        }
    }
}

} // namespace
