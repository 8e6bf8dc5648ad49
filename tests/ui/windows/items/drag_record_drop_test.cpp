// One drag record: what the game mode holds is what a control dropped on receives. An item
// and a skill begun by the game mode go through the manager's drop to the item and skill
// slots, which read the record's own fields.
#include <gtest/gtest.h>

#include "gamedata/skill_record.h"
#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_item_ctrl.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using itemtest::Carried;

class DragRecordDropTest : public itemtest::ItemWindowTest {};

TEST_F(DragRecordDropTest, AnItemAndASkillHeldByTheGameModeLandInTheSlotsTheyAreDroppedOn) {
    g_gameState.AddInventoryItem(Carried(5, 1201, 4, 1), false);
    g_gameState.AddInventoryItem(Carried(6, 501, 0, 3), false);
    SSkillRecord skill;
    skill.valid = 1;
    skill.skillId = 28;
    skill.level = 10;
    skill.cost = 40;
    g_gameState.AddSkill(skill, false);
    struct Result {
        int itemId = 0;
        int skillId = -1;
        int skillLevel = 0;
        int heldAfter = -1;
    } result;
    InGameMode([&](CGameMode& mode) {
        auto* frame = new UIFrameWnd();
        frame->Create(200, 100);
        frame->Move(300, 200);
        auto* itemSlot = new UIBasicItemCtrl();
        itemSlot->Create(32, 32);
        itemSlot->Move(10, 10);
        itemSlot->SetSourceWindow(1); // items dragged out of the inventory
        frame->AddChild(itemSlot);
        auto* skillSlot = new UIBasicSkillCtrl();
        skillSlot->Create(32, 32);
        skillSlot->Move(60, 10);
        frame->AddChild(skillSlot);
        g_windowMgr.AddWindow(frame);

        // An item from elsewhere is refused; one from the inventory is taken by its index.
        mode.BeginItemDrag(6, Carried(5, 1201, 4, 1), 1, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(315, 215, &mode.m_drag));
        EXPECT_EQ(itemSlot->GetItem().GetItemId(), 0);
        mode.BeginItemDrag(1, Carried(5, 1201, 4, 1), 1, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(315, 215, &mode.m_drag));
        result.itemId = itemSlot->GetItem().GetItemId();

        // A skill lands with the level it was dragged at; an item is no skill.
        mode.BeginItemDrag(1, Carried(6, 501, 0, 3), 3, -1);
        g_windowMgr.DropAt(365, 215, &mode.m_drag);
        EXPECT_EQ(skillSlot->GetSkillId(), -1);
        mode.BeginSkillDrag(7, 28, "SM_BASH", 3, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(365, 215, &mode.m_drag));
        result.skillId = skillSlot->GetSkillId();
        result.skillLevel = skillSlot->GetLevel();
        result.heldAfter = mode.m_drag.source;
    });
    EXPECT_EQ(result.itemId, 1201);
    EXPECT_EQ(result.skillId, 28);
    EXPECT_EQ(result.skillLevel, 3);
    EXPECT_EQ(result.heldAfter, 0) << "the slot ends the drag";
}

} // namespace
