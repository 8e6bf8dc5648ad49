/*
 * Shows the composing text of an input method in a box that grows in steps with it. SendMsg stores
 * the text, fits the width and asks for a redraw; OnDraw paints what was stored.
 */
#include "ui/controls/ui_composition_wnd.h"

#include "ui/framework/ui_messages.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kStep = 28;
constexpr int kMinWidth = 34;
constexpr int kHeight = 34;

// The text width plus 20, raised to a multiple of 28, at least 34.
int BoxWidth(int textWidth) {
    // A text 50 pixels wide needs 70, which is raised to 84. A width of 0 gives 20, then 28, and
    // ends at the minimum of 34.
    int width = textWidth + 20;
    if (width % kStep != 0) {
        width += kStep - width % kStep;
    }
    return width < kMinWidth ? kMinWidth : width;
}

} // namespace

UICompositionWnd::~UICompositionWnd() = default;

void UICompositionWnd::OnCreate(int, int) {}

int UICompositionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_SETCOMPOSITION) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == 0) {
        return 0;
    }
    m_text = reinterpret_cast<const char*>(a);
    const int width = BoxWidth(GetTextWidth(m_text.c_str(), 0, 0, kFontSize));
    if (width != m_w) {
        Resize(width, kHeight);
    }
    Invalidate();
    return 0;
}

void UICompositionWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    TextOut(10, 12, m_text.c_str(), 0, 0, kFontSize, 0x00000000);
}
