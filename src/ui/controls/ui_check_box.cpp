/*
 * Draws a check box, flips it on a click and reports the change to the parent. A click goes
 * through SetCheck, which lets SetCheckQuiet store the state and request the redraw, and then
 * sends UIM_COMMAND; a second message follows when m_notify is set. The setters and the click all
 * stop at m_disabled, so the state stays frozen while the box is disabled. Both bitmap names have
 * to be set before anything is drawn.
 */
#include "ui/controls/ui_check_box.h"

#include "graphics/formats/bitmap_res.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"

namespace {

// Shared by FitToLabel and OnDraw, so the measured width matches the place where the label is
// drawn.
constexpr int kLabelGap = 3;
constexpr int kMeasureSize = 12;

} // namespace

UICheckBox::UICheckBox() { m_id = CMD_CHECKBOX; }

UICheckBox::~UICheckBox() = default;

// Any state other than 0 counts as checked.
const std::string& UICheckBox::CurrentBitmapName() const { return m_state != 0 ? m_checkedBitmap : m_uncheckedBitmap; }

void UICheckBox::SetBitmapsAndText(const char* checkedName, const char* uncheckedName, const char* label) {
    m_checkedBitmap = checkedName != nullptr ? checkedName : "";
    m_uncheckedBitmap = uncheckedName != nullptr ? uncheckedName : "";
    // Loaded once here so that the drawing finds them cached.
    LoadSetupBitmap(m_checkedBitmap);
    LoadSetupBitmap(m_uncheckedBitmap);
    m_label = label != nullptr ? label : "";
}

void UICheckBox::SetBitmaps(const char* checkedName, const char* uncheckedName) {
    m_checkedBitmap = checkedName != nullptr ? checkedName : "";
    m_uncheckedBitmap = uncheckedName != nullptr ? uncheckedName : "";
    // If the checked bitmap does not load, the old size stays.
    if (const CBitmapRes* checked = LoadUIBitmap(m_checkedBitmap)) {
        m_w = checked->GetWidth();
        m_h = checked->GetHeight();
    }
    LoadUIBitmap(m_uncheckedBitmap);
}

void UICheckBox::SetCheckQuiet(int state) {
    if (m_disabled != 0) {
        return;
    }
    m_state = state;
    Invalidate();
    GetRootWindow()->Invalidate();
}

void UICheckBox::SetCheck(int state) {
    if (m_disabled != 0) {
        return;
    }
    SetCheckQuiet(state);
    // The state is already stored, so the parent may read it from the message or through GetCheck.
    // The message goes out even if the state did not change.
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMMAND, m_id, m_state, 0, 0);
    }
}

void UICheckBox::FitToLabel() {
    if (m_label.empty()) {
        return;
    }
    // A label 50 wide beside a bitmap 13 wide gives 50 + 13 + 3 = 66.
    const CBitmapRes* bitmap = LoadUIBitmap(CurrentBitmapName());
    const int width =
        GetTextWidth(m_label.c_str(), 0, 0, kMeasureSize) + (bitmap != nullptr ? bitmap->GetWidth() : 0) + kLabelGap;
    if (width != m_w) {
        Resize(width, m_h);
    }
}

void UICheckBox::SetToolTip(const char* text) {
    if (text != nullptr) {
        m_toolTip = text;
    }
}

void UICheckBox::SetHidden(bool hidden) {
    m_hidden = hidden ? 1 : 0;
    SetShow(hidden ? 0 : 1);
    Invalidate();
}

void UICheckBox::OnDraw() {
    if (m_checkedBitmap.empty() || m_uncheckedBitmap.empty()) {
        return;
    }
    // A disabled box is wiped to the colour key, while a hidden one returns with its surface
    // untouched.
    if (m_disabled != 0) {
        ClearDC(kControlColorKey);
        return;
    }
    if (m_hidden != 0) {
        return;
    }
    const CBitmapRes* bitmap = LoadUIBitmap(CurrentBitmapName());
    const int bitmapWidth = bitmap != nullptr ? bitmap->GetWidth() : 0;
    if (bitmap != nullptr) {
        // Centres the bitmap vertically: one 12 high in a box 20 high starts at y 4.
        DrawBitmap(0, (m_h - bitmap->GetHeight()) / 2, bitmap, false);
    }
    if (!m_label.empty()) {
        TextOut(bitmapWidth + kLabelGap, 0, m_label.c_str(), 0, 0, m_labelSize, static_cast<COLORREF>(m_labelColor));
    }
}

void UICheckBox::OnLBtnDown(int, int) {
    if (m_disabled != 0 || IsReplayPlayingBack()) {
        return;
    }
    SetCheck(m_state == 0 ? 1 : 0);
    // This comes after UIM_COMMAND, so the parent has already been told the new state.
    if (m_notify != 0 && m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_CHECKBOX_NOTIFY, m_notifyId, 0, 0, 0);
    }
}

void UICheckBox::OnMouseHover(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    OnMouseMove(x, y);
    ShowToolTipAt(*this, m_toolTip, 0, kToolTipOffsetY);
}

void UICheckBox::OnSetCursor(int, int) {
    if (m_disabled == 0) {
        SetModeCursor(kCursorPointing);
    }
}
