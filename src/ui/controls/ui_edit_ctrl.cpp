/*
 * Keeps a one-line text in two places and moves it between them: the edit's own string, and the
 * language's input buffer while the edit has the focus. Gaining the focus fills the buffer, and
 * SyncFromInput copies text, caret and selection back, cuts them to the maximum length and adjusts
 * the scroll. Methods that read or change the text ask IsFocused first, because that decides which
 * copy is current. Caret, anchor and scroll are byte offsets, not character counts.
 */
#include "ui/controls/ui_edit_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/char_step.h"
#include "platform/win32/win_process.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kEditWindowKind = 2;
constexpr int kFontSize = 12;
// Room kept free at the right edge when the caret is kept in view.
constexpr int kRightMargin = 12;

int TextSize(const std::string& text) { return static_cast<int>(text.size()); }

} // namespace

UIEditCtrl::UIEditCtrl() { m_text.reserve(kDefaultMaxLength); }

// The link buttons are children and go with the child list.
UIEditCtrl::~UIEditCtrl() = default;

CLanguage* UIEditCtrl::Language() { return g_clientInfo.CurrentLanguage; }

int UIEditCtrl::Width(const std::string& text, int bytes) {
    // The count is capped to the text, and a count of zero stops here: the composition box passes
    // 0 to GetTextWidth to measure its whole string.
    bytes = std::min(bytes, TextSize(text));
    return bytes > 0 ? GetTextWidth(text.c_str(), bytes, 0, kFontSize) : 0;
}

const std::string& UIEditCtrl::MeasuredText(std::string& masked) const {
    if (m_passwordMask == 0) {
        return m_text;
    }
    // One mask character per byte keeps the byte offsets of caret and scroll valid for the mask
    // too. The result may refer to the caller's string, which must outlive it.
    masked.assign(m_text.size(), static_cast<char>(m_passwordMask & 0xFF));
    return masked;
}

// The language is part of the test, so callers that get true use Language() without a null check.
bool UIEditCtrl::IsFocused() const { return g_windowMgr.GetFocus() == this && Language() != nullptr; }

bool UIEditCtrl::CanFocus() { return m_disabled == 0; }

int UIEditCtrl::GetWindowKind() { return kEditWindowKind; }

void UIEditCtrl::OnSetFocus() {
    CLanguage* language = Language();
    if (language == nullptr) {
        return;
    }
    if (m_passwordMask != 0) {
        // Copies of a typed password may stay in freed memory: from the first one on the
        // process is kept out of core dumps.
        platform::KeepProcessOutOfCoreDumps();
    }
    language->ClearInput();
    language->ClearInput();
    language->InsertText(m_text);
    language->SetPasswordMode(m_passwordMask != 0);
    // Pasted text is cut to this field's room.
    language->SetMaxLength(std::max(m_maxLength, 0));
    // Anchor 0 with the caret at the end selects the whole text. It goes to the buffer if the
    // window manager already names this edit as focus, otherwise to the edit's own fields.
    if (IsFocused()) {
        language->SetSelection(0, TextSize(language->InputText));
    } else {
        m_anchor = 0;
        m_caret = TextSize(m_text);
    }
}

// The buffer holds this edit's text only while it is the focus window.
void UIEditCtrl::OnKillFocus() {
    if (IsFocused()) {
        SyncFromInput();
    }
    Invalidate();
}

void UIEditCtrl::OnLBtnDown(int, int) {
    if (m_disabled == 0) {
        g_windowMgr.SetFocus(this);
    }
}

void UIEditCtrl::OnMouseHover(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    OnMouseMove(x, y);
    if (m_tooltip.empty()) {
        return;
    }
    ShowToolTipAt(*this, m_tooltip, 10, -20);
}

int UIEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
        // The base handles the message before the buffer is emptied, so a handler reached from it
        // can still read the typed text. With m_keepInput set the text stays for the next entry.
        UIWindow::SendMsg(sender, message, a, b, c, d);
        if (m_keepInput == 0 && Language() != nullptr) {
            Language()->ClearInput();
        }
        return 0;
    case UIM_LINKCLICK:
        if (c != 0) {
            if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
                info->SendMsg(this, UIM_SHOWITEMINFO, c, 0, 0, 0);
            }
        }
        break;
    case UIM_INSERTNAVILINK:
        if (a != 0) {
            InsertNaviLink(reinterpret_cast<const char*>(a));
        }
        break;
    default: break;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UIEditCtrl::SetText(const char* text) {
    m_text = text != nullptr ? text : "";
    // Cutting comes before the hand-over, so the buffer receives the shortened text.
    ClampTextLength();
    if (IsFocused()) {
        CLanguage* language = Language();
        language->ClearInput();
        language->ClearInput();
        language->InsertText(m_text);
        language->SetSelection(0, TextSize(language->InputText));
    } else {
        m_anchor = 0;
        m_caret = TextSize(m_text);
    }
    // The edit is redrawn too: a parent's redraw only recomposes its children.
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

void UIEditCtrl::ClampTextLength() {
    const int limit = std::max(m_maxLength, 0);
    if (TextSize(m_text) <= limit) {
        return;
    }
    // With a limit of 5 and a double-byte character in the fifth and sixth bytes, the text is cut
    // to 4 bytes and one blank brings it back to 5.
    m_text.resize(FitToCharBoundary(m_text, static_cast<std::size_t>(limit), 0));
    m_text.append(static_cast<std::size_t>(limit) - m_text.size(), ' ');
}

const std::string& UIEditCtrl::GetText() {
    if (IsFocused()) {
        // Reading while focused also updates caret and scroll, since the pull goes through
        // SyncFromInput.
        SyncFromInput();
    }
    return m_text;
}

// The buffer may hold more than the field takes; the field never reports more.
int UIEditCtrl::GetTextLength() {
    if (IsFocused()) {
        return std::min(TextSize(Language()->InputText), std::max(m_maxLength, 0));
    }
    return TextSize(m_text);
}

void UIEditCtrl::SelectAll() {
    if (IsFocused()) {
        Language()->SetSelection(0, TextSize(Language()->InputText));
    } else {
        m_anchor = 0;
        m_caret = TextSize(m_text);
    }
}

void UIEditCtrl::MoveCaretToEnd() {
    if (IsFocused()) {
        const int length = TextSize(Language()->InputText);
        Language()->SetSelection(length, length);
    } else {
        m_anchor = m_caret = TextSize(m_text);
    }
}

void UIEditCtrl::SetBackColor(int red, int green, int blue) {
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
    Invalidate();
}

void UIEditCtrl::SetBorderColor(int red, int green, int blue) {
    m_borderRed = red;
    m_borderGreen = green;
    m_borderBlue = blue;
}

void UIEditCtrl::WipeText() {
    if (IsFocused()) {
        CLanguage* language = Language();
        // The bytes are overwritten while the string still has its length; clearing alone would
        // only drop the length and leave the characters in memory.
        std::fill(language->InputText.begin(), language->InputText.end(), '\0');
        language->ClearInput();
    }
    std::fill(m_text.begin(), m_text.end(), '\0');
    m_text.clear();
    m_anchor = 0;
    m_caret = 0;
    m_scroll = 0;
    Invalidate();
}

void UIEditCtrl::SetTextColor(int red, int green, int blue, int outline) {
    m_textColor = static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    m_outlineColor = outline;
    Invalidate();
}

void UIEditCtrl::SyncFromInput() {
    CLanguage* language = Language();
    if (language == nullptr) {
        return;
    }
    // The pull below overwrites m_caret, and KeepCaretInView needs the old value to tell which way
    // the caret moved.
    const int oldCaret = m_caret;
    language->GetDisplayText(m_text);
    language->GetSelection(m_anchor, m_caret);
    ClampTextLength();
    const int length = TextSize(m_text);
    bool clamped = false;
    // Clamping may have shortened the text below the buffer's caret. The corrected selection is
    // written back so that both sides agree: with a maximum of 10, a caret at 12 becomes 10 in
    // both.
    if (m_caret > length || m_anchor > length) {
        m_caret = std::min(m_caret, length);
        m_anchor = std::min(m_anchor, length);
        language->SetSelection(m_anchor, m_caret);
        clamped = true;
    }
    if (m_caret == 0) {
        m_scroll = 0;
        return;
    }
    if (std::abs(m_caret - m_anchor) >= length) {
        m_scroll = 0;
    }
    KeepCaretInView(oldCaret, clamped);
}

// Scrolls so that the caret stays inside the field after it moved.
void UIEditCtrl::KeepCaretInView(int oldCaret, bool clamped) {
    const int room = m_w - kRightMargin;
    std::string masked;
    const std::string& text = MeasuredText(masked);
    if (m_caret > oldCaret || clamped) {
        // The 3 extra pixels leave space for the caret itself.
        if (Width(text, m_caret) - Width(text, m_scroll) + 3 <= room) {
            return;
        }
        // The first character from which the rest of the text fits.
        const char* start = text.c_str();
        const char* end = start + text.size();
        const char* p = CharNextExA(0, start, 0);
        while (p < end && GetTextWidth(p, static_cast<int>(end - p), 0, kFontSize) > room - 3) {
            const char* next = CharNextExA(0, p, 0);
            // Stepping at least one byte guarantees that the loop ends even if CharNextExA does
            // not advance.
            p = next > p ? next : p + 1;
        }
        const int tail = static_cast<int>(end - std::min(p, end));
        const int stepped = m_scroll + (m_caret - oldCaret);
        const int fitted = m_caret - tail;
        // The unsigned comparison makes a negative candidate huge, so the other one wins. With 40
        // bytes of which the last 25 fit, a caret going from 39 to 40 at scroll 14 gives 15 for
        // both; with the caret at 10, fitted is -15 and stepped is taken.
        m_scroll = static_cast<unsigned>(stepped) < static_cast<unsigned>(fitted) ? stepped : fitted;
    } else if (m_caret < oldCaret) {
        if (Width(text, m_caret) + 3 < room && m_scroll > m_caret) {
            // The scroll goes back by as many bytes as the caret did: scroll 10 with a caret going
            // from 10 to 9 becomes 9.
            m_scroll = m_scroll - oldCaret + m_caret;
        }
        m_scroll = std::max(0, m_scroll);
    }
}
