// What the short-cut bar and quick-slot tests share: the item windows' fixture (real game
// mode, carried items, a fake clock) with skill and hot-key scripts, known skills, the bar
// made by the factory and shown with the quick slots, and the cool-down manager.
#pragma once

#include <ostream>
#include <string>

#include "gamedata/skill_record.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/hud/short_cut_slots.h"
#include "ui/windows/hud/ui_quik_slot_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

// Slots in failure messages as {kind, id, level}.
inline void PrintTo(const SShortCutSlot& slot, std::ostream* out) {
    *out << "{" << int(slot.kind) << ", " << slot.id << ", " << slot.count << "}";
}

namespace shortcuttest {

// Skill 28 lets the player choose its level; the others use their own.
constexpr char kSkillScript[] = "function GetSkillIdName(id) return 'SK_' .. id end\n"
                                "function GetSkillName(id) return 'Skill ' .. id end\n"
                                "function GetLevelUseSpAmount(id, lv) return lv * 10 end\n"
                                "function IsLevelUseSkill(id) return id == 28 end\n"
                                "function GetHotKey(list, i) if list == 1 then return 112 + i, 0, 'F' .. (i + 1), '' "
                                "end return 0, 0, '', '' end\n"
                                "function GetWindowInfo(id) return 77, 34, 600, 0 end\n";

class ShortCutTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{183, "%s: %d ea"}, {184, "%s %s: %d ea"}, {1226, "Use %s?"}});
        UseScript(kSkillScript);
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    }
    void TearDown() override {
        CCooltimerMgr::DestroyInstance();
        ItemWindowTest::TearDown();
    }

    static void Learn(int skillId, int level) {
        SSkillRecord skill;
        skill.valid = 1;
        skill.skillId = skillId;
        skill.level = level;
        skill.cost = 10;
        skill.name = "Skill " + std::to_string(skillId);
        g_gameState.AddSkill(skill, false);
    }
    static void Put(int slot, std::uint8_t kind, std::uint32_t id, std::uint16_t level) {
        g_gameState.m_shortCutSlots[slot] = SShortCutSlot{kind, id, level};
    }
    // The bar shown with `rows` rows (the grip dragged down), at (100, 300).
    static UIShortCutWnd* Bar(int rows = 1) {
        g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 1);
        auto* bar = dynamic_cast<UIShortCutWnd*>(g_windowMgr.GetWindow(WID_SHORTCUTWND));
        if (bar != nullptr) {
            bar->Move(100, 300);
            bar->SendMsg(nullptr, UIM_RESIZE_DRAG, UIShortCutWnd::kGripDrag, bar->GetWidth(),
                         bar->GetHeight() + (rows - bar->GetRows()) * UIShortCutWnd::kRowHeight, 0);
            bar->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        return bar;
    }
    static UIQuikSlotWnd* QuickSlots() {
        auto* slots = dynamic_cast<UIQuikSlotWnd*>(g_windowMgr.GetWindow(WID_QUIKSLOTWND));
        if (slots != nullptr) {
            slots->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        return slots;
    }
    // A running cool-down of the skill that started now and lasts `duration`.
    void StartDelay(int skillId, std::uint32_t duration) {
        SSkillDelayInfo entry;
        entry.skillId = skillId;
        entry.duration = duration;
        entry.endTime = m_clock.Now() + duration;
        g_gameState.m_skillDelays.push_back(entry);
    }
    static const SSkillDelayInfo* Delay(int skillId) {
        for (const SSkillDelayInfo& entry : g_gameState.m_skillDelays) {
            if (entry.skillId == skillId) {
                return &entry;
            }
        }
        return nullptr;
    }
};

} // namespace shortcuttest
