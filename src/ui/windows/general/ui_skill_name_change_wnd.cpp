/*
 * Asks for a new name for one skill and sends it off as a mode request. UIM_SETRENAMESKILL stores
 * the skill and puts its present name in the edit field; CMD_OK runs Confirm, which closes the
 * window whether or not a request went out. The skill must be set after OnCreate, which resets it
 * to none.
 */
#include "ui/windows/general/ui_skill_name_change_wnd.h"

#include "gamedata/skill_queries.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

UISkillNameChangeWnd::UISkillNameChangeWnd() = default;

UISkillNameChangeWnd::~UISkillNameChangeWnd() = default;

void UISkillNameChangeWnd::OnCreate(int width, int height) {
    m_nameEdit = new UIEditCtrl();
    // The field and the button share the width: at 280 the field runs from 15 to 218 and the
    // button starts at 225.
    m_nameEdit->Create(width - 77, 16);
    m_nameEdit->Move(15, 22);
    m_nameEdit->m_maxLength = kMaxNameLength;
    m_nameEdit->SetBackColor(232, 232, 232);
    m_nameEdit->SetText("");
    AddChild(m_nameEdit);
    g_windowMgr.SetFocus(m_nameEdit);
    m_nameEdit->SelectAll();
    AddStateButton3(*this, UIFile("btn_ok.bmp"), UIFile("btn_ok_a.bmp"), UIFile("btn_ok_b.bmp"), width - 55,
                    height - 32, CMD_OK);
    // -1 means no skill has been set, and Confirm then sends nothing.
    m_skill = -1;
    SetDefaultCommand(CMD_OK);
}

void UISkillNameChangeWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    TextOut(15, 6, m_skillName.c_str(), 0, 0, 12, 0);
}

void UISkillNameChangeWnd::SetSkill(int skillId) {
    m_skill = skillId;
    m_skillName = QuerySkillName(skillId);
    if (m_nameEdit != nullptr) {
        m_nameEdit->SetText(m_skillName.c_str());
        g_windowMgr.SetFocus(m_nameEdit);
        // With the old name selected, typing replaces it.
        m_nameEdit->SelectAll();
    }
    Invalidate();
}

void UISkillNameChangeWnd::Confirm() {
    if (m_skill != -1 && m_nameEdit != nullptr && !m_nameEdit->GetText().empty()) {
        // The request carries a bare pointer, so this local copy keeps the characters alive for
        // the length of the call.
        const std::string name = m_nameEdit->GetText();
        SendModeRequest(MM_RENAME_SKILL, m_skill, reinterpret_cast<std::intptr_t>(name.c_str()));
    }
    g_windowMgr.DeleteWindow(WID_SKILLNAMECHANGEWND);
}

int UISkillNameChangeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_SETRENAMESKILL: SetSkill(static_cast<int>(a)); return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            Confirm();
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
