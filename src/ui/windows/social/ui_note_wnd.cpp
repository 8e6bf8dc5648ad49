/*
 * Shows one message from the string table as wrapped text in a panel with a close button. OnCreate
 * builds the button and the text area; message 34 then makes SendMsg look the text up and hand it
 * to the area, which builds a fresh label for it. The text area must exist by then, so a message
 * 34 that comes before OnCreate sets nothing. Mouse presses on the text are passed up to the note,
 * shifted into its frame.
 */
#include "ui/windows/social/ui_note_wnd.h"

#include "locale/msg_str.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_static_text_lf.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kPaper = 0xF7F7F7;
constexpr DWORD kOutline = 0xC8C8C8;
constexpr int kCloseCaptionMsg = 3045;
constexpr int kCloseWidth = 60;
constexpr int kCloseHeight = 20;
constexpr int kLabelHeight = 12;
// The label leaves room for the bar on its right.
constexpr int kBarRoom = 13;
// The text area's point in the note's frame, for dragging by the text.
constexpr int kDragShiftX = 23;
constexpr int kDragShiftY = 27;
constexpr int kWheelPixels = 12;
// Window message 34 carries the note's message id.
constexpr int kSetTextMsg = 34;

} // namespace

// ---- the text area ----

void UINoteWnd_Scroll::SetText(const std::string& text) {
    if (m_label != nullptr) {
        // The old label has to leave before m_label is overwritten, or nothing here could reach it
        // to take it out of the scrolled content.
        RemoveScrolledChild(m_label, true);
    }
    m_label = new UIStaticText_LF();
    m_label->Create(GetWidth() - kBarRoom, kLabelHeight);
    m_label->Move(0, 0);
    m_label->SetText(text);
    AddScrolledChild(m_label);
    for (UIScrollBar* bar : {GetHorzBar(), GetVertBar()}) {
        if (bar != nullptr) {
            bar->SetShow(0);
        }
    }
    Invalidate();
}

void UINoteWnd_Scroll::OnDraw() { ClearDC(kPaper); }

void UINoteWnd_Scroll::OnLBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x + kDragShiftX, y + kDragShiftY);
    }
}

void UINoteWnd_Scroll::OnLBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnUp(x + kDragShiftX, y + kDragShiftY);
    }
}

void UINoteWnd_Scroll::OnWheel(int delta) {
    if (IsVertBarShown()) {
        // Only the sign of delta counts: each wheel event asks for a fixed 12 pixels, +12 for a
        // negative delta and -12 otherwise.
        SendMsg(GetVertBar(), UIM_VSCROLL, delta < 0 ? kWheelPixels : -kWheelPixels, 0, 0, 0);
    }
}

// ---- the note ----

void UINoteWnd::OnCreate(int width, int height) {
    auto* close = new UIBasicButton();
    close->Create(kCloseWidth, kCloseHeight);
    close->SetText(kCloseWidth, MsgStr(kCloseCaptionMsg));
    close->Move(width - 68, height - 26);
    close->SetId(CMD_CLOSE);
    AddChild(close);
    // A note of 200 by 150 gets a text area of 165 by 91, and SetText then makes the label 152
    // wide.
    m_scroll = new UINoteWnd_Scroll(width - 35, height - 59);
    m_scroll->Move(16, 16);
    AddChild(m_scroll);
}

void UINoteWnd::OnDraw() {
    ClearDC(kColourKey);
    FillRoundBox(0, 0, m_w, m_h, kWhite);
    DrawRoundBox(2, 2, m_w - 4, m_h - 4, kOutline);
    FillRect(8, 8, m_w - 16, m_h - 38, kPaper);
}

int UINoteWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_NOTEWND);
    } else if (message == kSetTextMsg && m_scroll != nullptr) {
        m_scroll->SetText(MsgStr(static_cast<int>(a)));
        Invalidate();
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}
