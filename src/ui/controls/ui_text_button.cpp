/*
 * Keeps two copies of a button's text: m_caption is the full text that gets measured, and
 * m_shownText is what OnDraw paints, possibly shortened. SetText fills both and creates the button
 * at a rough size, after which the fitting methods measure the caption and resize it. Mouse moves
 * switch m_currentColor and m_state, and releases go through ReleaseWith, which reports to the
 * parent.
 */
#include "ui/controls/ui_text_button.h"

#include <cstring>

#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr unsigned kEstimateMargin = 12;
constexpr unsigned kOutlineMargin = 4;
constexpr int kFitMargin = 2;

} // namespace

UITextButton::UITextButton() = default;

UITextButton::~UITextButton() = default;

void UITextButton::SetText(const char* text, COLORREF colour, int font, int size, bool outlined, bool underlined) {
    m_caption = text != nullptr ? text : "";
    m_shownText = m_caption;
    m_normalColor = colour;
    // Hover starts equal to the normal colour, so a caller that wants a different one must set
    // m_hoverColor after this call.
    m_hoverColor = colour;
    m_currentColor = colour;
    m_font = font;
    m_size = size;
    m_outlined = outlined ? 1 : 0;
    m_underlined = underlined ? 1 : 0;
    // Only an estimate from the byte count: 10 bytes at size 12 give 10 * 12 / 2 + 12 = 72, or 76
    // when outlined.
    unsigned width = static_cast<unsigned>(m_caption.size()) * static_cast<unsigned>(size) / 2 + kEstimateMargin;
    if (outlined) {
        width += kOutlineMargin;
    }
    Create(static_cast<int>(width), size + kFitMargin);
}

int UITextButton::CaptionWidth() const { return GetTextWidth(m_caption.c_str(), 0, m_font, m_size, m_outlined != 0); }

void UITextButton::FitToTextMargin(int extra) {
    if (m_caption.empty()) {
        return;
    }
    m_shownText = m_caption;
    Resize(CaptionWidth() + kFitMargin, m_size + extra);
}

void UITextButton::FitToText() { FitToTextMargin(kFitMargin); }

void UITextButton::SetTextClipped(int width, int height) {
    if (m_caption.empty()) {
        return;
    }
    // Fitting first restores the full caption, so a button shortened earlier can grow back. m_w
    // then includes the margin of 2, and height is used only if the caption has to be shortened.
    FitToText();
    if (m_w > width) {
        m_shownText = UIFrameWnd::EllipsizeToWidth(m_caption, width, m_font, m_size, m_outlined != 0);
        Resize(width, height);
    }
}

void UITextButton::CenterIn(int width, int height) {
    // The offset is added to the current position, so a second call moves a smaller button again.
    Move(m_x + static_cast<int>((width - m_w) * 0.5), m_y + static_cast<int>((height - m_h) * 0.5));
}

void UITextButton::AddLinkField(const char* text) { m_linkFields.emplace_back(text != nullptr ? text : ""); }

std::string UITextButton::GetLinkField(int index) const {
    if (index < 0 || index >= GetLinkFieldCount()) {
        return std::string();
    }
    return m_linkFields[static_cast<std::size_t>(index)];
}

void UITextButton::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    if (m_outlined != 0) {
        TextOutOutline(1, 1, m_shownText.c_str(), 0, m_currentColor, m_outlineColor, m_font, m_size, true);
    } else {
        TextOut(1, 1, m_shownText.c_str(), 0, m_font, m_size, m_currentColor);
    }
    if (m_underlined != 0) {
        FillRect(0, m_h - 1, m_w, 1, m_currentColor);
    }
}

void UITextButton::OnMouseMove(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    const int state = StateAt(x, y);
    m_currentColor = state == STATE_NORMAL ? m_normalColor : m_hoverColor;
    // Redraws only when the state changes, not on every pointer move.
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
}

void UITextButton::OnMouseHover(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->OnMouseHover(x + m_x, y + m_y);
    }
    UIButton::OnMouseHover(x, y);
}

void UITextButton::ReleaseWith(int message, int x, int y) {
    // A release counts only for the button that holds the capture. Outside its bounds it just
    // resets the state; inside, the parent is told before the capture is given up, so the button
    // must still exist when SendMsg returns.
    if (m_disabled != 0 || !HoldsCapture()) {
        return;
    }
    if (!Contains(x, y)) {
        m_state = STATE_NORMAL;
    } else {
        m_state = STATE_HOVER;
        if (m_parent != nullptr) {
            m_parent->SendMsg(this, message, m_id, m_userValue, 0, 0);
        }
    }
    Invalidate();
    ReleaseCapture();
}

void UITextButton::OnLBtnUp(int x, int y) { ReleaseWith(UIM_LINKCLICK, x, y); }

void UITextButton::OnRBtnDown(int, int) {
    if (m_disabled != 0) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_TEXTBUTTON_RCLICK, m_id, m_userValue, 0, 0);
    }
    Invalidate();
}

void UITextButton::OnRBtnUp(int x, int y) { ReleaseWith(UIM_TEXTBUTTON_RCLICK, x, y); }
