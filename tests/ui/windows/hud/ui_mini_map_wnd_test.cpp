// The map window through the real window framework: its geometry, the marks the game mode
// sends, the facility buttons from the town records, the check boxes and the stored
// record.
#include <gtest/gtest.h>

#include "foundation/res_mgr.h"
#include "mini_map_fixture.h"
#include "sprite_writer.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"
#include "support/fake_sprite_name_tables.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/framework/ui_rect_info.h"

namespace {

using minimaptest::MiniMapTest;
using Pos = std::pair<int, int>;

// Gives a window's position as one value, so that a failed check shows both coordinates together.
Pos At(const UIWindow* window) { return {window->GetX(), window->GetY()}; }

// Turns marks into plain pairs in list order, so a whole list can be compared at once, including
// its length.
std::vector<Pos> Positions(const std::vector<UIMiniMapWnd::MarkPos>& marks) {
    std::vector<Pos> out;
    for (const UIMiniMapWnd::MarkPos& mark : marks) {
        out.emplace_back(mark.x, mark.y);
    }
    return out;
}

TEST_F(MiniMapTest, TheGeometryFitsTheLongerSideAndCentresTheOther) {
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    struct Case {
        int w, h;
        float scale, xOffset, yBase;
        Pos cell10x20; // cell (10, 20) with offset 6
    };
    // The longer side fills 512 pixels: 512 / 200 = 2.56. The shorter side is centred, so 100
    // cells take 256 pixels and 128 are left on either side: x starts at 2 + 128 = 130 for a
    // narrow map, and the base rises to 531 - 128 = 403 for a low one.
    const Case cases[] = {
        {80, 80, 6.4f, 2.0f, 531.0f, {60, 397}},
        {200, 100, 2.56f, 2.0f, 403.0f, {21, 345}},
        {100, 200, 2.56f, 130.0f, 531.0f, {149, 473}},
        // No map loaded: every cell at the picture's bottom left corner.
        {0, 0, 0.0f, 2.0f, 531.0f, {-4, 525}},
    };
    for (const Case& c : cases) {
        map->ComputeGeometry(c.w, c.h);
        EXPECT_FLOAT_EQ(map->GetScale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(map->GetXOffset(), c.xOffset) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(map->GetYBase(), c.yBase) << c.w << "x" << c.h;
        // Cells count upwards from the base and the offset is taken from both axes. For 200x100, x
        // is 2 + 25.6 - 6 = 21.6 and y is 403 - 51.2 - 6 = 345.8, both cut to 21 and 345.
        EXPECT_EQ(Pos(map->CellToPixelX(10, 6), map->CellToPixelY(20, 6)), c.cell10x20) << c.w << "x" << c.h;
    }
}

TEST_F(MiniMapTest, EachMarkStandsAtItsCellWithItsOwnOffset) {
    UIMiniMapWnd* map = Open();
    // At this size cell (10, 20) lies at pixel 27.6, 351.8. Each position below is that point less
    // the mark's own offset, with the fraction cut.
    map->ComputeGeometry(200, 100);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETPLAYER, 10, 20, 0, 0);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETBOSS, 10, 20, 0, 0);
    // The count message sizes a list and the set message then fills one entry, so the count has to
    // come first. Entry 0 is left unset and must stay at -100, -100, off the map.
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 0, 2, 0, 0);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 0, 1, 10, 20);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 2, 1, 0, 0);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 2, 0, 10, 20);
    // The first two numbers pick the picture and the last two are the cell. Quest buttons get ids
    // from 2001 in the order they are added.
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_ADDQUEST, 1, 2, 10, 20);

    EXPECT_EQ(At(map->GetHeadButton()), Pos(14, 338)) << "offset 13";
    EXPECT_EQ(At(map->GetBossButton()), Pos(15, 339)) << "offset 12";
    EXPECT_EQ(Positions(map->GetMarks()[0]), (std::vector<Pos>{{-100, -100}, {21, 345}})) << "offset 6";
    // Entry 0 of the warp list was the town record's warp.
    EXPECT_EQ(Positions(map->GetMarks()[2]), (std::vector<Pos>{{19, 343}})) << "offset 8";
    ASSERT_EQ(map->GetQuestButtons().size(), 1u);
    EXPECT_EQ(At(map->GetQuestButtons().at(2001)), Pos(21, 345)) << "offset 6";
    EXPECT_EQ(map->GetQuestPositions().at(2001).x, 10);
    EXPECT_EQ(map->GetQuestPositions().at(2001).y, 20);
}

TEST_F(MiniMapTest, MarkMessagesOutsideTheListsChangeNothingAndACountOfZeroEmptiesAList) {
    UIMiniMapWnd* map = Open();
    map->ComputeGeometry(40, 40);
    // Two entries with only the first set: index 1 is the last valid one, so index 2 below is the
    // first past the end.
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 1, 2, 0, 0);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 1, 0, 5, 5);
    // Both lists are copied before the bad messages, so a message that lands in the wrong list is
    // noticed as well.
    const std::vector<Pos> guild = Positions(map->GetMarks()[1]);
    const std::vector<Pos> party = Positions(map->GetMarks()[0]);
    struct Case {
        const char* what;
        int message, a, b, c, d;
    };
    const Case cases[] = {
        {"a mark of list 3", UIMiniMapWnd::UIM_MINIMAP_SETMARK, 3, 0, 9, 9},
        {"an index past the list", UIMiniMapWnd::UIM_MINIMAP_SETMARK, 1, 2, 9, 9},
        {"a negative index", UIMiniMapWnd::UIM_MINIMAP_SETMARK, 1, -1, 9, 9},
        {"a negative list", UIMiniMapWnd::UIM_MINIMAP_SETMARK, -1, 0, 9, 9},
        {"a count for list 3", UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 3, 5, 0, 0},
        {"a negative count", UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        map->SendMsg(nullptr, c.message, c.a, c.b, c.c, c.d);
        EXPECT_EQ(Positions(map->GetMarks()[1]), guild) << c.what;
        EXPECT_EQ(Positions(map->GetMarks()[0]), party) << c.what;
    }
    // Zero is a valid count and empties the list, while -1 above was ignored.
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 1, 0, 0, 0);
    EXPECT_TRUE(map->GetMarks()[1].empty());
}

TEST_F(MiniMapTest, QuestMarksFollowTheirBoxOnlyWhenItIsClicked) {
    UIMiniMapWnd* map = Open();
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_ADDQUEST, 1, 2, 10, 10);
    UIBitmapButton* first = map->GetQuestButtons().at(2001);
    EXPECT_EQ(first->GetToolTip(), "M2752");
    EXPECT_EQ(first->GetWidth(), 8) << "sized to Quest_1_2.bmp";
    EXPECT_EQ(first->GetShow(), 1);

    map->GetCheckBox(UIMiniMapWnd::kQuestBox)->SetCheck(0);
    EXPECT_EQ(first->GetShow(), 0);
    // Added while the box is off, and still shown: the box sets the buttons that exist at the
    // moment it is clicked, and a new button does not ask it.
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_ADDQUEST, 1, 2, 12, 12);
    ASSERT_EQ(map->GetQuestButtons().count(2002), 1u);
    EXPECT_EQ(map->GetQuestButtons().at(2002)->GetShow(), 1) << "the box applies only when clicked";

    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_CLEARQUESTS, 0, 0, 0, 0);
    EXPECT_TRUE(map->GetQuestButtons().empty());
    EXPECT_TRUE(map->GetQuestPositions().empty());
    // The buttons are also children of the window, so emptying the two maps is not enough.
    // Facility buttons have ids from 1000, so any child from 2001 up would be a quest button left
    // behind.
    for (const UIWindow* child : map->GetChildren()) {
        EXPECT_LT(child->GetId(), 2001) << "no quest button left among the children";
    }
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_ADDQUEST, 1, 2, 12, 12);
    EXPECT_EQ(map->GetQuestButtons().count(2001), 1u) << "ids start again";
}

TEST_F(MiniMapTest, TownRecordsBecomeFacilityButtonsAndWarpsMarks) {
    UIMiniMapWnd* map = Open();
    ASSERT_NE(map, nullptr);
    // Without a game mode no map size is known: every cell stands at (2, 531).
    const std::map<int, UIBitmapButton*>& facilities = map->GetFacilityButtons();
    // The keys are the record numbers, so the warp at record 1 leaves a gap between 0 and 2, and
    // the ids follow as 1000 plus the key.
    ASSERT_EQ(facilities.size(), 2u) << "the warp record makes no button";
    EXPECT_EQ(facilities.at(0)->GetId(), 1000);
    EXPECT_EQ(facilities.at(0)->GetToolTip(), "Tool Shop");
    EXPECT_EQ(facilities.at(0)->GetWidth(), 10) << "sized to its icon";
    EXPECT_EQ(facilities.at(2)->GetId(), 1002);
    EXPECT_EQ(facilities.at(2)->GetToolTip(), "Inn");
    EXPECT_EQ(At(facilities.at(2)), Pos(-4, 525));
    // The town record's warp is placed with offset 6, so it stands at 2 - 6 and 531 - 6. A warp
    // set by message takes offset 8 instead.
    EXPECT_EQ(Positions(map->GetMarks()[2]), (std::vector<Pos>{{-4, 525}}));

    // One box switches all facility buttons together, the shop and the inn alike.
    map->GetCheckBox(UIMiniMapWnd::kFacilityBox)->SetCheck(0);
    EXPECT_EQ(facilities.at(0)->GetShow(), 0);
    EXPECT_EQ(facilities.at(2)->GetShow(), 0);
    map->GetCheckBox(UIMiniMapWnd::kFacilityBox)->SetCheck(1);
    EXPECT_EQ(facilities.at(0)->GetShow(), 1);
}

TEST_F(MiniMapTest, AnUnusableRecordIsResetAndTheThreeFlagsAreWrittenBack) {
    // A reference into the window manager's own table, so the test sees what the window writes
    // back and can prepare what the next one reads.
    UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_MINIMAP];
    saved = UIWindowRect{};
    // Both coordinates are off the screen, so the window opens at its default place, 1024 - 536 =
    // 488 and 190, and corrects the record at once.
    saved.x = 5000;
    saved.y = -3;
    saved.w = 516;
    saved.h = 559;
    UIMiniMapWnd* map = Open();
    EXPECT_EQ(At(map), Pos(1024 - 536, 190));
    EXPECT_EQ(saved.x, 1024 - 536);
    // The record started with its default values; after the reset all three flags must be on.
    EXPECT_EQ(saved.showQuest + saved.showNpc + saved.showMember, 3);
    g_windowMgr.DeleteWindow(WID_MINIMAPWND);
    g_windowMgr.ProcessInput();

    // The record is changed only after the first window is gone, so nothing that window does while
    // closing can overwrite it. The flags are mixed so that two swapped boxes would show.
    saved.x = 100;
    saved.y = 50;
    saved.showQuest = 0;
    saved.showNpc = 1;
    saved.showMember = 0;
    map = Open();
    EXPECT_EQ(At(map), Pos(100, 50));
    EXPECT_EQ(map->GetCheckBox(UIMiniMapWnd::kQuestBox)->GetCheck(), 0);
    EXPECT_EQ(map->GetCheckBox(UIMiniMapWnd::kFacilityBox)->GetCheck(), 1);
    EXPECT_EQ(map->GetCheckBox(UIMiniMapWnd::kMemberBox)->GetCheck(), 0);

    // The member and facility boxes are turned against their stored values, so the checks after
    // StoreInfo can only pass if the present state was written. The facility box is the one stored
    // in showNpc.
    map->GetCheckBox(UIMiniMapWnd::kMemberBox)->SetCheck(1);
    map->GetCheckBox(UIMiniMapWnd::kFacilityBox)->SetCheck(0);
    map->Move(120, 60);
    map->StoreInfo();
    EXPECT_EQ(Pos(saved.x, saved.y), Pos(120, 60));
    EXPECT_EQ(Pos(saved.w, saved.h), Pos(516, 559));
    EXPECT_EQ(saved.showQuest, 0);
    EXPECT_EQ(saved.showNpc, 0);
    EXPECT_EQ(saved.showMember, 1);
}

TEST_F(MiniMapTest, AMissingHeadSpriteLeavesATinyButtonOffTheMap) {
    UIMiniMapWnd* map = Open();
    UIHeadsprButton* head = map->GetHeadButton();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetId(), UIMiniMapWnd::kHeadId);
    EXPECT_EQ(head->GetToolTip(), "M2750");
    // Without a sprite there is still a button, 2 by 2 pixels. Other code can therefore use the
    // head button without asking whether a picture was found, and it waits at -100, -100 until a
    // player position arrives.
    EXPECT_EQ(Pos(head->GetWidth(), head->GetHeight()), Pos(2, 2));
    EXPECT_EQ(At(head), Pos(-100, -100));
}

// The sprite-path builder on name tables of our own while the object lives.
struct ScopedSpritePaths {
    // The resource manager is created before the tables are set, and the destructor undoes the two
    // in the opposite order.
    ScopedSpritePaths() {
        CUIResourceMgr::CreateInstance();
        SetSpriteNameTables(&tables);
    }
    ~ScopedSpritePaths() {
        // The global pointer leads into this object, so it must be cleared before the member
        // tables are destroyed, which happens right after this body.
        SetSpriteNameTables(nullptr);
        CUIResourceMgr::DestroyInstance();
        // Drops the resources loaded during the test, so that a later test does not find this head
        // sprite in the cache.
        CResMgr::GetInstance().UnloadAll();
    }
    spritetest::FakeSpriteNameTables tables;
};

TEST_F(MiniMapTest, ThePlayersHeadSpriteSizesTheHeadButtonToItsFirstImage) {
    ScopedSpritePaths paths;
    g_gameState.m_job = 0;
    g_gameState.m_sex = 1;
    g_gameState.m_headStyle = 2;
    // The argument chooses the file: 1 gives the path of the sprite and 0 that of its actions.
    const std::string spritePath = g_gameState.GetMyHeadPath(1);
    const std::string actPath = g_gameState.GetMyHeadPath(0);
    ASSERT_FALSE(spritePath.empty());
    CSprWriter sprite(0x201);
    // The two images differ in size, 9x7 and 4x4, so the button's size tells which one was used.
    // The pixel counts must match: 63 and 16 bytes.
    sprite.AddPaletteImage(9, 7, std::vector<BYTE>(63, 1));
    sprite.AddPaletteImage(4, 4, std::vector<BYTE>(16, 2));
    m_env.WriteData("sprite\\" + spritePath, sprite.Write());
    CActWriterClip first;
    first.clip.spriteIndex = 0;
    CActWriterClip head;
    head.clip.spriteIndex = 1;
    CActWriterMotion motion;
    // The motion draws both images. The second clip is there to show that the button still takes
    // the size of image 0.
    motion.clips = {first, head};
    CActWriterFile act;
    act.version = 0x101;
    act.actions.push_back({motion});
    m_env.WriteData("sprite\\" + actPath, WriteAct(act));
    // Both caches may remember that these files were absent, so they are cleared after the writing
    // and before the window opens.
    platform::ClearPathCache();
    CResMgr::GetInstance().UnloadAll();

    UIMiniMapWnd* map = Open();
    UIHeadsprButton* button = map->GetHeadButton();
    EXPECT_EQ(Pos(button->GetWidth(), button->GetHeight()), Pos(9, 7));
    map->ComputeGeometry(40, 40);
    map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETPLAYER, 20, 20, 0, 0);
    // With 40 cells the scale is 12.8, so cell 20 is 256 pixels in: 2 + 256 - 13 = 245 and 531 -
    // 256 - 13 = 262.
    EXPECT_EQ(At(button), Pos(245, 262));
}

TEST_F(MiniMapTest, TheBottomBarHoldsTheThreeCheckedBoxesAndTheMemoButton) {
    UIMiniMapWnd* map = Open();
    struct Case {
        int id, x, label;
    };
    // Each case gives the box's id, its x and the message of its label; the tooltip is the message
    // after it, so 2742 goes with 2743.
    for (const Case& c : {Case{350, 20, 2742}, Case{183, 120, 2744}, Case{362, 220, 2746}}) {
        const UICheckBox* box = map->GetCheckBox(c.id);
        ASSERT_NE(box, nullptr) << c.id;
        EXPECT_EQ(At(box), Pos(c.x, 559 - 19)) << c.id;
        EXPECT_EQ(box->GetCheck(), 1) << c.id;
        EXPECT_EQ(box->GetLabel(), "M" + std::to_string(c.label)) << c.id;
        EXPECT_EQ(box->GetToolTip(), "M" + std::to_string(c.label + 1)) << c.id;
    }
    // The memo button is looked for among the children by its command id. The flag makes the test
    // fail when there is none, since the checks inside the loop would then not run at all.
    bool memoButton = false;
    for (const UIWindow* child : map->GetChildren()) {
        if (child->GetId() == UIMiniMapWnd::kMemoCommand) {
            memoButton = true;
            EXPECT_EQ(At(child), Pos(516 - 120, 559 - 23));
            EXPECT_EQ(child->GetWidth(), 16);
        }
    }
    EXPECT_TRUE(memoButton);
}

} // namespace
