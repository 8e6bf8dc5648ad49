/*
 * Draws the label of an item link and turns a left press on it into one of two actions. A plain
 * press reports the link to the parent, and a press with Shift held copies the item into the
 * focused input. Both use the button's own m_item, so the record must be filled before the button
 * is clicked.
 */
#include "ui/controls/ui_item_tag_button.h"

#include <cstdint>

#include "platform/ime/input_language.h"
#include "platform/win32/win_types.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kShiftKey = 0x10;

} // namespace

UIItemTagButton::UIItemTagButton() { m_id = CMD_LINK_ITEM; }

SItemRecord& UIItemTagButton::SetItem(const SItemRecord& item) {
    m_item.AssignCore(item);
    return m_item;
}

void UIItemTagButton::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    if (m_outlined != 0) {
        TextOutOutline(1, m_textY, m_shownText.c_str(), 0, m_currentColor, m_outlineColor, m_font, m_size, true);
    } else {
        TextOut(1, m_textY, m_shownText.c_str(), 0, m_font, m_size, m_currentColor);
    }
    if (m_underlined != 0) {
        FillRect(0, m_h - 1, m_w, 1, m_currentColor);
    }
}

void UIItemTagButton::OnLBtnDown(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    // Shift is tested before the position and ends the handler in every case, so a Shift-click
    // neither changes the button state nor reaches the parent, even when an unidentified item or a
    // missing focus prevents the insertion.
    if (platform::ime::IsModifierKeyHeld(kShiftKey)) {
        if (g_windowMgr.GetFocus() != nullptr && m_item.identified != 0) {
            InsertItemLinkIntoFocus(m_item);
        }
        return;
    }
    if (Contains(x, y)) {
        m_state = STATE_PRESSED;
        if (m_parent != nullptr) {
            // The parent receives a pointer to this button's record, which is valid no longer than
            // the button itself.
            m_parent->SendMsg(this, UIM_LINKCLICK, CMD_LINK_ITEM, m_userValue, reinterpret_cast<std::intptr_t>(&m_item),
                              0);
        }
    } else {
        m_state = STATE_NORMAL;
    }
    Invalidate();
}

// Labels that show the whole name need no tooltip; the hover stays with the button.
void UIItemTagButton::OnMouseHover(int x, int y) {
    if (m_caption == "<" + m_toolTip + ">") {
        OnMouseMove(x, y);
        return;
    }
    UIButton::OnMouseHover(x, y);
}
