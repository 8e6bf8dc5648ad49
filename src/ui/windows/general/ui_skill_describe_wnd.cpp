/*
 * Shows one skill's description in a box that grows or shrinks with the text. UIM_SHOWDETAIL leads
 * to ShowSkill, which fetches the text through the Lua host, hands it to the viewer and then sizes
 * both viewer and window from the resulting rows. OnCreate must have run first, as it makes the
 * viewer and the close button. The last skill id is remembered so that a repeated request doesn't
 * rebuild the text.
 */
#include "ui/windows/general/ui_skill_describe_wnd.h"

#include <string>

#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kUnknownSkill[] = "Unknown Skill";
constexpr int kUnknownWrap = 33;

// The description from the scripts; false when they cannot give one.
bool FetchDescription(int skillId, int flag, std::string& text) {
    // The script gets the player's job, the skill id and the flag, and returns one string. The
    // output text is left untouched on failure, so the caller can put its own fallback in.
    CLuaHost* lua = g_gameState.m_luaState;
    std::string description;
    if (lua == nullptr ||
        !lua->CallFunction("GetSkillDescript", "ddd>s", g_gameState.m_job, skillId, flag, &description)) {
        return false;
    }
    CLanguage* language = g_clientInfo.CurrentLanguage;
    text = FormatMsgText("%s%s", {language != nullptr ? language->GetLangCodePrefix(true) : "", description});
    return true;
}

} // namespace

UISkillDescribeWnd::UISkillDescribeWnd() = default;

UISkillDescribeWnd::~UISkillDescribeWnd() = default;

void UISkillDescribeWnd::OnCreate(int width, int height) {
    // No skill is shown yet; with -1 here the first request for skill 0 isn't mistaken for a
    // repeat.
    m_shownSkill = -1;
    m_viewer = new UITextViewer();
    m_viewer->Setup(3, 3, width - 6, height - 6, 0);
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    m_viewer->SetBackColor(red, green, blue);
    m_viewer->Invalidate();
    AddChild(m_viewer);
    m_closeButton = AddCloseButton("ESC", width);
}

void UISkillDescribeWnd::OnDraw() {
    ClearDC(0xFFFF00FF);
    // The white box sits 2 pixels inside the grey one, which leaves a grey rim.
    DrawRoundBox(0, 0, m_w, m_h, 0xC3C3C3);
    DrawRoundBox(2, 2, m_w - 4, m_h - 4, 0xFFFFFF);
}

bool UISkillDescribeWnd::HasBackdrop(RECT*) { return true; }

void UISkillDescribeWnd::DrawBackdrop() {}

int UISkillDescribeWnd::ShowSkill(int skillId, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    if (m_closeButton != nullptr) {
        // Done before the repeat check, so a second request for the same skill can still hide or
        // restore the button. Hiding just moves it outside the window.
        if (d != 0) {
            m_closeButton->Move(-100, -100);
        } else {
            m_closeButton->Move(m_w - 14, 3);
        }
    }
    if (skillId == m_shownSkill) {
        return -1;
    }
    m_shownSkill = skillId;
    if (m_viewer == nullptr) {
        return 0;
    }
    m_viewer->ClearItems();
    // The script flag is 1 only for the exact combination b = 0, c = 0, d = 1; another nonzero d
    // hides the button but passes 0.
    const int flag = b == 0 && c == 0 && d == 1 ? 1 : 0;
    std::string text;
    if (FetchDescription(skillId, flag, text)) {
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 1);
    } else {
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(kUnknownSkill), kUnknownWrap, 0, 0);
    }
    // Rows are counted after the text is added. Five rows give a viewer height of 94 and a window
    // height of 100; the 6 pixels between them are the 3-pixel margins set in OnCreate.
    const int lines = static_cast<int>(m_viewer->GetRows().size());
    m_viewer->Resize(m_viewer->GetWidth(), lines * kLineHeight + 4);
    Resize(m_w, lines * kLineHeight + 10);
    Invalidate();
    g_windowMgr.BringToFront(this);
    return 0;
}

int UISkillDescribeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
        }
        return 0;
    case UIM_SHOWDETAIL: return ShowSkill(static_cast<int>(a), b, c, d);
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
