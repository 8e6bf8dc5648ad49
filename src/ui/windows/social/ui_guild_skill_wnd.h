// The guild window's skill page: the guild's skills seven rows at a time with icon, name,
// level and cost, and the guild's unspent points. The master raises a skill by one level,
// members use a learned skill, and the right-click menu opens a skill's description.
#pragma once

#include <string>
#include <vector>

#include "gamedata/skill_record.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_guild_wnd.h"

class UIBitmapButton;

class UIGuildSkillWnd : public UIGuildWnd {
public:
    static constexpr int kMaxRows = 7;
    static constexpr int kRowHeight = 34;
    static constexpr int CMD_FIRST_LEVEL_UP = 228;
    static constexpr int UIM_USE_SKILL = 58;
    static constexpr int kDescribeCode = 3;

    int GetTabIndex() const override { return 3; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    int HitTestRow(int x, int y) const override;

    // "Lv : %d" with the level ("Nv : %d" in service type 12).
    static std::string LevelText(int level);
    SSkillRecord GetSkillAt(int index) const;
    SSkillRecord GetVisibleSkill(int row) const;
    void PlaceRowButtons();

    const std::vector<SSkillRecord>& GetSkills() const { return m_skills; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }

protected:
    int ListCount() const override { return static_cast<int>(m_skills.size()); }

private:
    void Refill();
    void OpenMenu();
    void UseSkill(const SSkillRecord& skill);
    void DrawRow(const SSkillRecord& skill, int index, int row);

    std::vector<SSkillRecord> m_skills;
    SSkillRecord m_usedSkill;
    UIBitmapButton* m_levelUpButtons[kMaxRows] = {};
    std::vector<SMenuItem> m_menuItems;
};
