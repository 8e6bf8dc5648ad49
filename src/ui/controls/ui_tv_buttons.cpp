/*
 * Supplies the clickable parts of a tree row, a text label and a bitmap button, each carrying the
 * node it stands for. Mouse events become messages to the parent window with that node as first
 * argument, and the parent decides what they mean. The label keeps its full caption apart from the
 * text it draws, so it can be shortened to the room available and restored later. Its pressed flag
 * separates a click on the label from a drag released over it.
 */
#include "ui/controls/ui_tv_buttons.h"

#include <cstdint>

#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kPlainMargin = 2;
constexpr int kFramedMargin = 4;

} // namespace

UITVTextButton::UITVTextButton() = default;

UITVTextButton::~UITVTextButton() = default;

int UITVTextButton::CaptionWidth() const { return GetTextWidth(m_caption.c_str(), 0, m_font, m_size, m_outlined != 0); }

// The margin goes on both dimensions: text 78 wide at size 12 gives 80 by 14 without a frame and
// 82 by 16 with one. An empty caption keeps the old size.
void UITVTextButton::FitToText() {
    if (m_caption.empty()) {
        return;
    }
    m_text = m_caption;
    const int margin = m_framed != 0 ? kFramedMargin : kPlainMargin;
    Resize(CaptionWidth() + margin, m_size + margin);
}

void UITVTextButton::SetCaption(const char* text) {
    UIButton::SetCaption(text);
    FitToText();
}

// Shortens the drawn text when the room is smaller than the label, otherwise goes back to the full
// caption at its natural width. Without a frame, a label 80 wide given 50 cuts the text to 48 and
// becomes 50 wide; given 158 later, it returns to 78 + 4 - 2 = 80.
void UITVTextButton::SetWidthClipped(int width, int height) {
    if (width == m_w || m_caption.empty()) {
        return;
    }
    m_text = m_caption;
    int margin = kFramedMargin;
    if (width < m_w) {
        m_text = UIFrameWnd::EllipsizeToWidth(m_caption, width - 2, m_font, m_size, m_outlined != 0);
        margin = kPlainMargin;
    } else {
        width = CaptionWidth();
    }
    Resize(width + margin - (m_framed != 0 ? 0 : 2), height);
}

void UITVTextButton::SetDropHighlight(bool on, COLORREF colour) {
    m_highlightText = on ? 1 : 0;
    m_highlightTextColor = colour;
    Invalidate();
}

void UITVTextButton::SetHighlight(bool on) {
    m_highlightBox = on ? 1 : 0;
    Invalidate();
}

void UITVTextButton::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    const int inset = m_framed != 0 ? 1 : 0;
    if (m_highlightBox != 0) {
        if (m_framed != 0) {
            DrawRoundBox(0, 0, m_w, m_h, m_frameColor);
        }
        if (m_filled != 0) {
            // The fill stays inside the frame when there is one, and the text is drawn over both.
            FillRect(inset, 1, m_w - 2 * inset, m_h - 2, m_fillColor);
        }
    }
    const COLORREF colour = m_highlightText != 0 ? m_highlightTextColor : m_textColor;
    if (m_outlined != 0) {
        TextOutOutline(inset + 1, 2, m_text.c_str(), 0, colour, m_outlineColor, m_font, m_size, true);
    } else {
        TextOut(inset + 1, 2, m_text.c_str(), 0, m_font, m_size, colour);
    }
}

// The label passes itself as sender, so the receiver can ask for its position.
void UITVTextButton::SendToParent(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, message, a, b, c, 0);
    }
}

void UITVTextButton::OnLBtnDown(int, int) {
    if (m_disabled != 0) {
        return;
    }
    m_state = STATE_PRESSED;
    Invalidate();
    if (m_parent != nullptr) {
        SendToParent(UIM_NODE_PRESS, reinterpret_cast<std::intptr_t>(m_node), 0, 0);
        // Marks this label as the one where the press began, which OnMouseMove and OnLBtnUp rely
        // on.
        m_pressed = 1;
    }
}

void UITVTextButton::OnLBtnDblClk(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    m_state = STATE_HOVER;
    SendToParent(UIM_NODE_DBLCLK, reinterpret_cast<std::intptr_t>(m_node), x, y);
    Invalidate();
}

void UITVTextButton::OnMouseMove(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    if (Contains(x, y)) {
        // Reports a hover once per entry, not on each move, and not from the label being pressed,
        // which cannot be its own drop target.
        if (m_state != STATE_HOVER) {
            m_state = STATE_HOVER;
            if (m_pressed == 0) {
                SendToParent(UIM_NODE_HOVER, reinterpret_cast<std::intptr_t>(m_node), 0, 0);
            }
        }
        return;
    }
    if (m_state != STATE_NORMAL) {
        m_state = STATE_NORMAL;
        Invalidate();
        // Both highlights end when the pointer leaves; the tree's layout sets them again where
        // they apply.
        m_highlightBox = 0;
        m_highlightText = 0;
    }
}

void UITVTextButton::OnSetCursor(int x, int y) { UIWindow::OnSetCursor(x, y); }

void UITVTextButton::OnLBtnUp(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    if (m_parent != nullptr) {
        // A release on the label that was pressed is a click; on any other label it means
        // something was dragged here.
        if (m_pressed != 0) {
            SendToParent(UIM_LINKCLICK, reinterpret_cast<std::intptr_t>(m_node), x, y);
        } else {
            SendToParent(UIM_NODE_DROP, reinterpret_cast<std::intptr_t>(m_node), 0, 0);
        }
    }
    m_pressed = 0;
    Invalidate();
}

void UITVTextButton::OnRBtnDown(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    SendToParent(UIM_TEXTBUTTON_RCLICK, reinterpret_cast<std::intptr_t>(m_node), x, y);
    Invalidate();
}

// Reports the same message as the press, through this class's own handler even if a subclass
// overrides it.
void UITVTextButton::OnRBtnUp(int x, int y) { UITVTextButton::OnRBtnDown(x, y); }

UITVBitmapButton::UITVBitmapButton() = default;

UITVBitmapButton::~UITVBitmapButton() = default;

// The node travels with the click, so the tree can toggle it without searching for the button's
// owner.
void UITVBitmapButton::OnLBtnUp(int x, int y) {
    ReleaseWith(UIM_BMPBUTTON_CLICK, x, y, reinterpret_cast<std::intptr_t>(m_node));
}

void UITVBitmapButton::OnRBtnDown(int, int) {
    if (m_disabled != 0) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_BMPBUTTON_RCLICK, reinterpret_cast<std::intptr_t>(m_node), 0, 0, 0);
    }
    Invalidate();
}

void UITVBitmapButton::OnRBtnUp(int x, int y) {
    ReleaseWith(UIM_BMPBUTTON_RCLICK, x, y, reinterpret_cast<std::intptr_t>(m_node));
}
