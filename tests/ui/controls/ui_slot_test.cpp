// Item pictures and the item and skill slots: what they draw, what a drop puts into them,
// and what their right clicks and tooltips show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "button_fixture.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/skill_record.h"
#include "modes/game/drag_record.h"
#include "state/game_state.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_basic_item_ctrl.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_collection_wnd.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;

// Checks the item picture and the item and skill slots through their public calls, with items,
// skills and bitmaps that the fixture sets up. An item reaches a slot by inventory index, by id or
// by a drop; the slot looks it up in g_gameState, and drawing, tooltip and right click then follow
// what was found. Calls that need a running game mode go through InMode, which returns the
// messages sent to that mode. Drawing is judged by background colours and by the columns that hold
// dark text. Item tables, inventory and skills are global state, so each test fills in what it
// needs.
constexpr DWORD kIconPixel = 0x0000FF00;
constexpr DWORD kSlotPixel = 0x00808080;
constexpr DWORD kNoItemPixel = 0x00A0A0C0;
// "사과" (apple).
const std::string kApple = "\xBB\xE7\xB0\xFA";

class SlotTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The identified potion has an icon file, but none is written for "bottle" or "helm". This
        // gap is deliberate: showing item 501 as unidentified has to fall back to the apple.
        ITEM_DESC potion;
        potion.identifiedDisplayName = std::string("Red Potion");
        potion.identifiedResourceName = std::string("red_potion");
        potion.unidentifiedResourceName = std::string("bottle");
        potion.unidentifiedDisplayName = std::string("Bottle");
        g_itemDescTable[501] = potion;
        ITEM_DESC helm = potion;
        helm.identifiedDisplayName = std::string("Helm");
        helm.identifiedResourceName = std::string("helm");
        g_itemDescTable[2220] = helm;
        WriteUIBitmap("item\\red_potion.bmp", 24, 24, kIconPixel);
        WriteUIBitmap("basic_interface\\itemwin_mid.bmp", 32, 32, kSlotPixel);
        WriteUIBitmap("ExMacro\\no_item.bmp", 32, 32, kNoItemPixel);
    }
    void TearDown() override {
        // g_itemDescTable is global, so the entries for 501 and 2220 would otherwise be visible to
        // the tests that follow.
        ResetItemTextTables();
        ButtonFixture::TearDown();
    }
    static SItemRecord Carried(int id, int index, int count, int type, std::uint32_t location) {
        SItemRecord item;
        item.SetItemId(id);
        item.index = index;
        item.count = count;
        item.type = type;
        item.location = location;
        item.identified = 1;
        return item;
    }
    // The game mode's record of a dragged item: its source and its inventory index.
    static SDragInfo ItemDrag(int index, int source) {
        SDragInfo drag;
        drag.kind = SDragInfo::kItem;
        drag.id = index;
        drag.source = source;
        return drag;
    }
    static DWORD Rgb(const UIWindow& w, int x, int y) { return PixelAt(w, x, y) & 0xFFFFFF; }
    // The columns [left, right) of the text pixels: every channel dark.
    static std::pair<int, int> DarkColumns(const UIWindow& w) {
        int left = w.GetWidth();
        int right = 0;
        for (int y = 0; y < w.GetHeight(); ++y) {
            for (int x = 0; x < w.GetWidth(); ++x) {
                const DWORD p = Rgb(w, x, y);
                if ((p & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p >> 16 & 0xFF) < 0x60) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        return {left, right};
    }
};

TEST_F(SlotTest, AnItemPictureTakesItsIconsSizeAndFallsBackToTheApple) {
    auto* picture = AddUnsized<UIStaticItem>();
    picture->SetItemById(501, true);
    EXPECT_EQ(picture->GetWidth(), 24);
    Redraw(*picture);
    EXPECT_EQ(Rgb(*picture, 3, 3), kIconPixel);

    // Written only now, after the first picture has found its own icon. Its 10 x 12 size differs
    // from the 24 x 24 icon, so the size alone tells which file the second picture used.
    WriteUIBitmap("item\\" + kApple + ".bmp", 10, 12, 0x00FF0000);
    auto* unknown = AddUnsized<UIStaticItem>();
    unknown->SetItemById(501, false);
    EXPECT_EQ(unknown->GetWidth(), 10) << "no picture of the unidentified bottle";
    EXPECT_EQ(unknown->GetHeight(), 12);

    auto* illustration = AddUnsized<UIStaticItem_Illust>();
    // The illustration looks in the collection folder and not in the item folder, though the
    // resource name is the same; the 60 rows can come only from this file.
    WriteUIBitmap("collection\\red_potion.bmp", 50, 60, 0x000000FF);
    illustration->SetItem(Carried(501, 0, 0, 0, 0));
    EXPECT_EQ(illustration->GetHeight(), 60);

    const auto shown = InMode([&](FakeMode& mode) {
        picture->OnMouseHover(1, 1);
        EXPECT_EQ(BalloonOf(mode).text, "Red Potion");
        picture->OnRBtnDown(1, 1);
    });
    // The manager returns a plain window, so the cast also checks the window's type. The ASSERT
    // has to stop the test on null, as the next line dereferences the pointer.
    auto* info = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetItem().GetItemId(), 501);
}

TEST_F(SlotTest, AnItemSlotDrawsItsItemWithTheCountOnAnOutline) {
    g_gameState.AddInventoryItem(Carried(501, 7, 5, 0, 0), false);
    auto* slot = AddControl<UIBasicItemCtrl>(0, 0, 32, 32);
    slot->SetItemByIndex(7, true);
    Redraw(*slot);
    // The 24 x 24 icon at (4, 0) covers columns 4 to 27 and rows 0 to 23. Point (1, 30) is
    // therefore background, and (5, 1) is inside the icon.
    EXPECT_EQ(Rgb(*slot, 1, 30), kSlotPixel);
    EXPECT_EQ(Rgb(*slot, 5, 1), kIconPixel) << "the icon at (4, 0)";
    EXPECT_GE(DarkColumns(*slot).first, 18) << "the count from x 18";
    EXPECT_LT(DarkColumns(*slot).first, 24);

    // The helm is described in the table but is not in the inventory. The slot still holds the
    // item, with index 0, and shows this by the other background and by leaving out the count.
    slot->SetItemById(2220, true);
    EXPECT_EQ(slot->GetItem().index, 0) << "not carried";
    Redraw(*slot);
    EXPECT_EQ(Rgb(*slot, 1, 30), kNoItemPixel);
    EXPECT_EQ(DarkColumns(*slot).second, 0) << "no count";

    slot->OnLBtnDblClk(1, 1);
    EXPECT_EQ(slot->GetItem().GetItemId(), 0);
    Redraw(*slot);
    EXPECT_EQ(Rgb(*slot, 5, 1), kSlotPixel);
    slot->SetEmptyTooltip("drop an item here");
    EXPECT_EQ(slot->GetTooltip(), "drop an item here");
}

// An item has to be carried, come from the right source and pass both filters, where -1 switches a
// filter off. A refused drop leaves the slot empty, yet the drag is cancelled exactly once in
// every case, or it would go on after the release.
TEST_F(SlotTest, AnItemSlotTakesOnlyItemsFromItsSourceThatPassItsFilters) {
    g_gameState.AddInventoryItem(Carried(501, 3, 2, 0, 0), false);
    g_gameState.AddInventoryItem(Carried(2220, 4, 1, 5, 0x100), false);
    auto* slot = AddControl<UIBasicItemCtrl>(0, 0, 32, 32);
    slot->SetSourceWindow(0x102);
    struct Case {
        int typeFilter, locationFilter, index, window, takenId;
    };
    // Index 3 has type 0 and index 4 has type 5. Filter 22 takes type 5 but not type 0, 21 takes
    // type 0, and 5 takes its own type. The location filter is a set of bits: 0x200 shares none
    // with the helm's 0x100, while 0x300 does.
    for (const Case& c : {Case{-1, -1, 3, 2, 501}, Case{-1, -1, 3, 9, 0}, Case{22, -1, 3, 2, 0},
                          Case{22, -1, 4, 2, 2220}, Case{21, -1, 3, 2, 501}, Case{-1, 0x200, 4, 2, 0},
                          Case{-1, 0x300, 4, 2, 2220}, Case{5, -1, 4, 2, 2220}, Case{-1, -1, 99, 2, 0}}) {
        // A double click empties the slot, so an item taken in the previous case cannot pass for
        // the result of this one.
        slot->OnLBtnDblClk(0, 0);
        slot->SetTypeFilter(c.typeFilter);
        slot->SetLocationFilter(c.locationFilter);
        const SDragInfo drag = ItemDrag(c.index, c.window);
        const auto sent = InMode([&](FakeMode&) { slot->OnDrop(1, 1, &drag); });
        EXPECT_EQ(slot->GetItem().GetItemId(), c.takenId) << c.typeFilter << " " << c.locationFilter << " " << c.index;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message, MM_CANCEL_DRAG);
    }
}

TEST_F(SlotTest, AnItemSlotsTooltipAndRightClickFollowItsItem) {
    // Only the first format matches the expected "2 ea" text. A carried item shows its count,
    // while the helm, which is not carried, shows its name alone.
    LoadMessages({{183, "%s %d ea"}, {2551, "%s [%d] %d ea"}});
    g_gameState.AddInventoryItem(Carried(501, 3, 2, 0, 0), false);
    auto* slot = AddControl<UIBasicItemCtrl>(0, 0, 32, 32);
    InMode([&](FakeMode& mode) {
        slot->OnRBtnDown(1, 1);
        slot->OnMouseHover(1, 1);
        EXPECT_FALSE(BalloonOf(mode).shown) << "an empty slot with no empty tooltip";
    });
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr);
    slot->SetItemById(501, true);
    EXPECT_EQ(slot->GetItem().index, 3);
    EXPECT_EQ(slot->GetTooltip(), slot->GetItem().GetDisplayName() + " 2 ea");
    slot->SetItemById(2220, true);
    EXPECT_EQ(slot->GetTooltip(), slot->GetItem().GetDisplayName());
    // Being carried is not required for the right click: the information window opens for the helm
    // too, whereas the empty slot above opened none.
    InMode([&](FakeMode&) { slot->OnRBtnDown(1, 1); });
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr);
}

class SkillSlotTest : public SlotTest {
protected:
    void AddPlayerSkill(int id, int level, int cost) {
        SSkillRecord record;
        record.valid = 1;
        record.skillId = id;
        record.level = level;
        record.cost = cost;
        g_gameState.AddSkill(record, false);
    }
    static SDragInfo SkillDrag(int id, int level) {
        SDragInfo drag;
        drag.kind = SDragInfo::kSkill;
        drag.id = id;
        drag.level = level;
        return drag;
    }
};

// Skill 29 is known but at level 0, 404 is not known at all, and the item drag has the id of a
// usable skill but the wrong kind. The accepted drop comes last because nothing empties the slot
// between the cases.
TEST_F(SkillSlotTest, ASkillSlotTakesOnlyASkillThePlayerCanUse) {
    AddPlayerSkill(28, 10, 40);
    AddPlayerSkill(29, 0, 40);
    auto* slot = AddControl<UIBasicSkillCtrl>(0, 0, 32, 32);
    struct Case {
        SDragInfo drag;
        int skill;
    };
    const SDragInfo itemDrag = ItemDrag(28, 0);
    for (const Case& c :
         {Case{SkillDrag(29, 1), -1}, Case{SkillDrag(404, 1), -1}, Case{itemDrag, -1}, Case{SkillDrag(28, 3), 28}}) {
        const auto sent = InMode([&](FakeMode&) { slot->OnDrop(1, 1, &c.drag); });
        EXPECT_EQ(slot->GetSkillId(), c.skill) << c.drag.id;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message, MM_CANCEL_DRAG);
    }
    // The level is the one from the drag, 3, and not the player's own 10.
    EXPECT_EQ(slot->GetLevel(), 3);
    slot->OnLBtnDblClk(1, 1);
    EXPECT_EQ(slot->GetSkillId(), -1);
}

TEST_F(SkillSlotTest, ASkillSlotDrawsTheLevelAtItsRightEdgeAndTheNoSkillPictureWhenEmpty) {
    AddPlayerSkill(28, 10, 40);
    WriteUIBitmap("basic_interface\\no_skill.bmp", 32, 32, 0x00FF0000);
    auto* slot = AddControl<UIBasicSkillCtrl>(0, 0, 32, 32);
    Redraw(*slot);
    EXPECT_EQ(Rgb(*slot, 5, 5), 0x00FF0000u);
    // Level 0 stands for the player's own level, so the slot draws "10".
    slot->SetSkill(28, 0);
    Redraw(*slot);
    const auto ownLevel = DarkColumns(*slot);
    // The text must end within the last 3 pixels of the 32 and start no further left than its own
    // width allows. A left-aligned number would fail both.
    EXPECT_GT(ownLevel.second, 32 - 3);
    EXPECT_GT(ownLevel.first, 32 - UIWindow::GetTextWidth("10", 0, 0, 11) - 3) << "right-aligned";
    slot->SetSkill(28, 3);
    Redraw(*slot);
    EXPECT_GT(DarkColumns(*slot).first, ownLevel.first) << "3 is narrower than 10";
}

TEST_F(SkillSlotTest, TheTooltipShowsThePercentCostOfTheTwoPercentSkills) {
    AddPlayerSkill(2039, 1, 5);
    AddPlayerSkill(28, 1, 5);
    auto* slot = AddControl<UIBasicSkillCtrl>(0, 0, 32, 32);
    EXPECT_EQ(slot->GetTooltip(), "");
    // Level 0 again means the player's level, here 1, which appears in the text as "Lv 1". The
    // "%)" that closes the cost is what sets 2039 apart from skill 28, although both have a cost
    // of 5.
    slot->SetSkill(2039, 0);
    EXPECT_NE(slot->GetTooltip().find("%)"), std::string::npos) << slot->GetTooltip();
    EXPECT_NE(slot->GetTooltip().find(" Use Lv 1 (Sp : "), std::string::npos);
    slot->SetSkill(28, 0);
    EXPECT_EQ(slot->GetTooltip().find("%)"), std::string::npos);

    InMode([&](FakeMode&) { slot->OnRBtnDown(4, 6); });
    UIWindow* description = g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND);
    ASSERT_NE(description, nullptr);
    // The description opens beside the pointer, 24 pixels to the right and at the same height:
    // with the slot at (100, 50) on the screen, a click at (4, 6) gives (128, 56).
    EXPECT_EQ(description->GetX(), 100 + 4 + 24);
    EXPECT_EQ(description->GetY(), 50 + 6);
}

} // namespace
