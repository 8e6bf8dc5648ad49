// A one-line prompt for a skill's new name; OK sends it to the current mode.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;

// Game-mode request of the rename prompt: a = skill id, b = the new name.
enum { MM_RENAME_SKILL = 98 };

class UISkillNameChangeWnd : public UIFrameWnd {
public:
    // a: the skill to rename. Shares its number with UIM_SETSKILLUSE of other windows.
    static constexpr int UIM_SETRENAMESKILL = 68;
    static constexpr int kMaxNameLength = 29;

    UISkillNameChangeWnd();
    ~UISkillNameChangeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetSkill() const { return m_skill; }
    const std::string& GetSkillName() const { return m_skillName; }
    UIEditCtrl* GetNameEdit() const { return m_nameEdit; }

private:
    void SetSkill(int skillId);
    void Confirm();

    UIEditCtrl* m_nameEdit = nullptr;
    int m_skill = -1;
    std::string m_skillName;
};
