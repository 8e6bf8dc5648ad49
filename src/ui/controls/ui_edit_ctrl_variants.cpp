/*
 * Each variant overrides a few steps of the base edit control and passes the rest back to it.
 * Enter arrives as UIM_DEFAULT, which either moves the focus or becomes a UIM_COMMAND for the
 * parent. The drawing variants set up their own background or placeholder and then use the shared
 * DrawText. Text and caret exist both in the members and, for the focused field, in the language
 * object's input buffer, so code that changes them has to keep the two in step.
 */
#include "ui/controls/ui_edit_ctrl_variants.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "locale/language.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kBitmapEditBack = 0xFFFFFFFF;
constexpr int kBitmapTextY = 3;
constexpr int kTextLeft = 3;
constexpr int kFontSize = 12;

} // namespace

int UIEditCtrl2::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    if (message != UIM_DEFAULT) {
        return UIEditCtrl::SendMsg(sender, message, a, b, c, d);
    }
    // From the last sibling the focus wraps round to the first, so Enter cycles through the
    // fields.
    if (g_windowMgr.IsFocusLastSibling(g_windowMgr.GetFocus())) {
        g_windowMgr.FocusFirstSibling();
    } else {
        g_windowMgr.FocusNextSibling();
    }
    // Goes straight to UIWindow, past the edit control's own handling of the message.
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UIEditCtrl2::SetCaretPos(int position) {
    const int length = static_cast<int>(m_text.size());
    // Out-of-range positions are cut: in a text of 5 bytes, 99 becomes 5 and -1 becomes 0.
    const int p = std::clamp(position, 0, length);
    m_anchor = m_caret = p;
    if (CLanguage* language = Language()) {
        language->SetSelection(p, p);
    }
}

int UIEditCtrlVarId::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    if (message == UIM_DEFAULT) {
        if (m_parent != nullptr) {
            // The parent learns only the id and has to read the text from the field itself.
            m_parent->SendMsg(this, UIM_COMMAND, m_id, 0, 0, 0);
        }
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, message, a, b, c, d);
}

// Leaving the field reports it as Enter does, also when the text did not change.
void UIEditCtrlVarId::OnKillFocus() {
    if (IsFocused()) {
        // Must come before the report below, so that a parent reading the field in its handler
        // finds the typed text.
        SyncFromInput();
    }
    Invalidate();
    SendMsg(this, UIM_DEFAULT, 0, 0, 0, 0);
}

void UIEditCtrlVarId::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}

void UIEditCtrlVarId::SetText(const char* text) {
    UIEditCtrl::SetText(text);
    Invalidate();
}

void UIEditCtrlWheel::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}

// A picture that does not load leaves the control at its size.
void UIBitmapEditCtrl::SetBitmap(const std::string& name) {
    // The name is kept even if loading fails, since OnDraw loads the picture by name each time.
    m_bitmapName = name;
    if (const CBitmapRes* bitmap = LoadUIBitmap(name)) {
        m_w = bitmap->GetWidth();
        m_h = bitmap->GetHeight();
    }
}

void UIBitmapEditCtrl::OnDraw() {
    ClearDC(kBitmapEditBack);
    DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName), false);
    // A fixed text height replaces the one the base computes from m_textYOffset.
    m_textY = kBitmapTextY;
    DrawText();
}

void UIEditCtrl4::OnSetFocus() {
    // Emptied before the base handler runs, so each entry into the field drops the text it held.
    m_text.clear();
    UIEditCtrl::OnSetFocus();
}

void UIEditCtrl4::DrawText() {
    // The placeholder is only painted here and never enters m_text, so reading the field still
    // gives an empty text.
    if (!IsFocused() && m_outlineColor == -1 && m_placeholderFlag == 1 && m_text.empty()) {
        TextOut(kTextLeft, m_textY, m_placeholderText.c_str(), 0, 0, kFontSize,
                static_cast<COLORREF>(m_placeholderColor));
        LayoutLinkButtons();
        return;
    }
    UIEditCtrl::DrawText();
}

void UIEditCtrl4::AppendPlaceholderText(const std::string& text) {
    m_placeholderText += text;
    // The whole collected placeholder becomes the field's real text, replacing what was there:
    // "ab" and then "cd" leave "abcd". It ends up selected from start to end, in the input buffer
    // with the focus and in the members without it.
    m_text = m_placeholderText;
    ClampTextLength();
    if (IsFocused()) {
        CLanguage* language = Language();
        language->ClearInput();
        language->ClearInput();
        language->InsertText(m_text);
        language->SetSelection(0, static_cast<int>(language->InputText.size()));
    } else {
        m_anchor = 0;
        m_caret = static_cast<int>(m_text.size());
    }
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}
