#include "ui/framework/ui_placeholder_wnd.h"

#include <utility>

#include "app/mode.h"
#include "graphics/dc.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// GDI colours of the frame.
constexpr DWORD kEdgeColour = 0x00C8C8C8;

} // namespace

UIPlaceholderWnd::UIPlaceholderWnd(std::string className, int argument)
    : m_className(std::move(className)), m_argument(argument) {}

// Only the outline: a window that is not built yet must not hide the map or the windows
// behind it.
void UIPlaceholderWnd::OnDraw() {
    ClearDC(kDCColorKey);
    DrawBox(0, 0, m_w, m_h, kEdgeColour);
}

void UIPlaceholderWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

// What the arguments of other messages are depends on the window the class stands for:
// they are left alone.
int UIPlaceholderWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case UIM_BINDRECTINFO:
    case UIM_CHATROOM_BINDRECT:
        // Only an entry of the manager's layout is a rectangle; other first arguments are numbers.
        if (a != 0 && g_windowMgr.GetRectInfo().Holds(reinterpret_cast<const void*>(a))) {
            BindRect(reinterpret_cast<UIWindowRect*>(a));
        }
        break;
    case UIM_COMMAND:
        if (g_windowMgr.GetModalWindow() == this) {
            g_windowMgr.SetModalResult(static_cast<int>(a));
        }
        break;
    default: break;
    }
    return 0;
}

// A saved place is taken when the entry has this window's size and the window fits on
// the screen there; otherwise the entry gets the window's own place.
void UIPlaceholderWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    const int screenWidth = ModeScreenWidth();
    const int screenHeight = ModeScreenHeight();
    const bool fits = rect->w == m_w && rect->h == m_h && rect->x >= 0 && rect->x <= screenWidth - m_w &&
                      rect->y >= 0 && rect->y <= screenHeight - m_h;
    if (fits) {
        Move(rect->x, rect->y);
    } else {
        StoreInfo();
    }
}

void UIPlaceholderWnd::SizeSelf(int width, int height) { Create(width, height); }

void UIPlaceholderWnd::LayoutSelf() {
    Create(kOwnWidth, kOwnHeight);
    Move((ModeScreenWidth() - kOwnWidth) / 2, (ModeScreenHeight() - kOwnHeight) / 2);
}

void UIPlaceholderWnd::SetMiniPartyFriend(const std::string& name, int memberId) {
    m_friendName = name;
    m_memberId = memberId;
}
