/*
 * Divides its area into equal items along one axis, tracks the item under the pointer and reports
 * a click on it to a target window. Setup must come first, because it stores the item count, the
 * bitmap base name and the per-item flags that drawing and hit testing read. OnMouseMove and
 * OnLBtnUp both find their item through ItemAt, and OnDraw paints that item's own bitmap over the
 * background. The target, the menu's id and the flags arrive through SendMsg.
 */
#include "ui/controls/ui_img_menu.h"

#include <algorithm>
#include <cstdio>

#include "graphics/formats/bitmap_res.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kSetTarget = 83;
constexpr int kSetOwnId = 102;
constexpr int kSetIndent = 105;
constexpr int kSetDisabled = 106;
constexpr int kBorder = 3;
constexpr int kIndent = 3;
constexpr DWORD kBackground = 0x99A8AC;

} // namespace

UIImgMenu::~UIImgMenu() = default;

void UIImgMenu::Move(int x, int y) { UIWindow::Move(x, y); }

// Resets the indent and disabled flags, so flag messages sent before this call are lost. A
// negative count becomes 0, and both flag vectors keep exactly m_itemCount entries, which IndentOf
// and IsDisabled rely on for their bounds.
void UIImgMenu::Setup(bool horizontal, int itemCount, const char* baseName) {
    m_horizontal = horizontal ? 1 : 0;
    m_itemCount = std::max(0, itemCount);
    m_baseName = baseName != nullptr ? baseName : "";
    m_background = m_baseName + ".bmp";
    m_indent.assign(static_cast<std::size_t>(m_itemCount), 0);
    m_disabled.assign(static_cast<std::size_t>(m_itemCount), 0);
    Invalidate();
}

void UIImgMenu::Create(int width, int height, bool horizontal, int itemCount, const char* baseName) {
    Setup(horizontal, itemCount, baseName);
    // The border is added here and taken off again in ItemAt and OnDraw: a width of 100 gives a
    // window 103 wide whose items share 100 pixels.
    Resize(width + kBorder, height + kBorder);
    OnCreate(width + kBorder, height + kBorder);
    OnCreated(width + kBorder, height + kBorder);
}

int UIImgMenu::ItemAt(int x, int y) const {
    if (m_itemCount <= 0 || x <= 0 || x >= m_w - kBorder || y <= 0 || y >= m_h - kBorder) {
        return -1;
    }
    int item = 0;
    if (m_horizontal != 0) {
        const int itemWidth = (m_w - kBorder) / m_itemCount;
        if (itemWidth <= 0) {
            return -1;
        }
        item = x / itemWidth;
    } else {
        const int itemHeight = (m_h - kBorder) / m_itemCount;
        if (itemHeight <= 0) {
            return -1;
        }
        item = y / itemHeight;
    }
    // Integer division can leave spare pixels behind the last item, which the clamp gives to that
    // item. With 3 items over 100 pixels each is 33 wide, so x = 99 yields 3 and becomes 2.
    return std::min(item, m_itemCount - 1);
}

int UIImgMenu::IndentOf(int item) const {
    return item >= 0 && item < m_itemCount && m_indent[static_cast<std::size_t>(item)] != 0 ? kIndent : 0;
}

bool UIImgMenu::IsDisabled(int item) const {
    return item >= 0 && item < m_itemCount && m_disabled[static_cast<std::size_t>(item)] != 0;
}

void UIImgMenu::OnDraw() {
    FillRect(0, 0, m_w, m_h, kBackground);
    if (CBitmapRes* background = LoadUIBitmap(m_background)) {
        DrawBitmap(1, 1, background, false);
    }
    const int i = m_hoverItem;
    // The hover index may be -1 or left from a larger item count, so it is checked before use;
    // passing the check also means m_itemCount is above 0 for the divisions below.
    if (i < 0 || i >= m_itemCount || IsDisabled(i)) {
        return;
    }
    char suffix[32];
    // File names count from 0: item 2 of base name "menu" loads "menu_2.bmp".
    std::snprintf(suffix, sizeof(suffix), "_%d.bmp", i);
    CBitmapRes* item = LoadUIBitmap(m_baseName + suffix);
    if (item == nullptr) {
        return;
    }
    if (m_horizontal != 0) {
        m_itemWidth = (m_w - kBorder) / m_itemCount;
        DrawBitmap(IndentOf(i) + i * m_itemWidth + 1, 1, item, false);
    } else {
        m_itemHeight = (m_h - kBorder) / m_itemCount;
        DrawBitmap(1, i * m_itemHeight + IndentOf(i) + 1, item, false);
    }
}

void UIImgMenu::OnMouseMove(int x, int y) {
    const int item = ItemAt(x, y);
    if (item != m_hoverItem) {
        m_hoverItem = item;
        Invalidate();
    }
}

void UIImgMenu::OnMouseHover(int x, int y) { OnMouseMove(x, y); }

void UIImgMenu::OnSetCursor(int, int) { SetModeCursor(kCursorPointing); }

void UIImgMenu::OnLBtnUp(int x, int y) {
    m_hoverItem = ItemAt(x, y);
    if (m_hoverItem == -1 || IsDisabled(m_hoverItem)) {
        return;
    }
    // A missing target loses the pick, but the window kClosedOnPick is still deleted. The target
    // is told first, while that window still exists.
    if (UIWindow* target = g_windowMgr.GetWindow(m_targetId)) {
        target->SendMsg(nullptr, UIM_IMGMENU_PICK, m_hoverItem, m_id, 0, 0);
    }
    g_windowMgr.DeleteWindow(kClosedOnPick);
}

int UIImgMenu::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: Setup(a != 0, static_cast<int>(b), reinterpret_cast<const char*>(c)); return 0;
    case kSetTarget: m_targetId = static_cast<int>(a); return 0;
    case kSetOwnId: m_id = static_cast<int>(a); return 0;
    case kSetIndent:
    case kSetDisabled: {
        // Items are 1-based in these messages: a = 1 sets flag 0, while a = 0 gives -1 and is
        // ignored.
        const int item = static_cast<int>(a) - 1;
        if (item >= 0 && item < m_itemCount) {
            auto& flags = message == kSetIndent ? m_indent : m_disabled;
            flags[static_cast<std::size_t>(item)] = b != 0 ? 1 : 0;
        }
        return 0;
    }
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
