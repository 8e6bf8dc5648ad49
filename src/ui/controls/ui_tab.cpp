/*
 * Hit-tests and draws two kinds of vertical bitmap tab strip. A press is mapped by TabAtY to an
 * index, stored in m_state, and reported to the parent when it differs from the current selection.
 * SendMsg writes m_state without that report, so a parent can set the tab without hearing its own
 * change back. UITab divides its height evenly between tabs, while UIBitmapTab works from the
 * bitmap heights it recorded when the tabs were added.
 */
#include "ui/controls/ui_tab.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"

namespace {

// The parent messages of the bitmap tab strip.
constexpr int kRemoveAllTabs = 75;
constexpr int kAddTab = 78;

constexpr const char* kPictureSets[] = {"basic_interface\\tab_itm_%02d.bmp", "basic_interface\\tab_cmd_%02d.bmp",
                                        "basic_interface\\tab_que_%02d.bmp", "basic_interface\\tab_itm_ex_%02d.bmp"};

} // namespace

UITab::~UITab() = default;

std::string UITab::PictureName() const {
    if (m_pictureSet < 0 || m_pictureSet >= static_cast<int>(std::size(kPictureSets))) {
        return {};
    }
    char name[64];
    std::snprintf(name, sizeof(name), kPictureSets[m_pictureSet], m_state + 1);
    return std::string(kUIFolder) + name;
}

void UITab::OnDraw() {
    const std::string name = PictureName();
    if (CBitmapRes* bitmap = name.empty() ? nullptr : LoadUIBitmap(name)) {
        DrawBitmap(0, 0, bitmap, false);
    }
}

int UITab::TabAtY(int y) const {
    if (m_tabCount <= 0) {
        return -1;
    }
    const int band = m_h / m_tabCount;
    // A strip with fewer pixels than tabs gives a band of 0, which would divide by zero below.
    if (band <= 0) {
        return -1;
    }
    // The division drops a remainder, so the last rows can fall past the last band: height 100
    // with 3 tabs gives bands of 33, and y 99 would be index 3 without the clamp to 2.
    return std::clamp(y / band, 0, m_tabCount - 1);
}

void UITab::OnLBtnDown(int, int y) {
    if (m_parent == nullptr) {
        return;
    }
    const int index = TabAtY(y);
    if (index < 0 || index == m_state) {
        return;
    }
    // Stored before the report, so a parent that reads the state while handling the message sees
    // the new tab.
    m_state = index;
    Invalidate();
    m_parent->SendMsg(this, UIM_TAB_CHANGED, index, 0, 0, 0);
}

int UITab::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message == UIM_DRAG_BEGIN) {
        m_state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}

UIBitmapTab::~UIBitmapTab() = default;

// Replaced by hand rather than through printf, so a stray conversion in the format cannot read a
// missing argument. With 'b', "t_%c_%c" becomes "t_b_%c", and a lone % at the end is copied.
std::string UIBitmapTab::FormatTabName(const std::string& format, char letter) {
    std::string name;
    bool placed = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[i + 1];
            if (next == '%') {
                name += '%';
                ++i;
                continue;
            }
            if (next == 'c' && !placed) {
                name += letter;
                placed = true;
                ++i;
                continue;
            }
        }
        name += format[i];
    }
    return name;
}

void UIBitmapTab::AddTab(const char* format) {
    if (format == nullptr) {
        return;
    }
    // The 'a' picture must load or no tab is added. Its height is kept for TabAtY, which therefore
    // needs no bitmap.
    if (CBitmapRes* bitmap = LoadUIBitmap(FormatTabName(format, 'a'))) {
        m_tabs.push_back({bitmap->GetHeight(), format});
    }
}

// Heights add up over the pictures that load, but the width comes from the last tab alone. With no
// tabs the size stays as it was.
void UIBitmapTab::FitToTabs() {
    if (m_tabs.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        CBitmapRes* bitmap = LoadUIBitmap(FormatTabName(m_tabs[i].nameFormat, 'a'));
        if (bitmap == nullptr) {
            if (i + 1 == m_tabs.size()) {
                width = 0;
            }
            continue;
        }
        height += bitmap->GetHeight();
        if (i + 1 == m_tabs.size()) {
            width = bitmap->GetWidth();
        }
    }
    Resize(width, height);
}

void UIBitmapTab::OnDraw() {
    int y = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const char letter = static_cast<int>(i) == m_state ? 'b' : 'a';
        if (CBitmapRes* bitmap = LoadUIBitmap(FormatTabName(m_tabs[i].nameFormat, letter))) {
            DrawBitmap(0, y, bitmap, false);
            y += bitmap->GetHeight();
        }
    }
}

// Walks the running bottom edge: heights 20 and 30 put y 25 in tab 1 and y 50 in none.
int UIBitmapTab::TabAtY(int y) const {
    int bottom = 0;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        bottom += m_tabs[i].height;
        if (y < bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void UIBitmapTab::OnLBtnDown(int, int y) {
    if (m_parent == nullptr) {
        return;
    }
    const int index = TabAtY(y);
    if (index < 0 || index == m_state) {
        return;
    }
    m_state = index;
    Invalidate();
    m_parent->SendMsg(this, UIM_TAB_CHANGED, index, 0, 0, 0);
}

void UIBitmapTab::OnDrop(int x, int y, const SDragInfo* drag) {
    if (m_parent != nullptr) {
        m_parent->OnDrop(x, y, drag);
    }
}

int UIBitmapTab::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case UIM_DRAG_BEGIN:
        m_state = static_cast<int>(a);
        Invalidate();
        break;
    case UIM_RESIZE_DRAG: FitToTabs(); break;
    case kRemoveAllTabs:
        m_tabs.clear();
        Invalidate();
        break;
    case kAddTab: AddTab(reinterpret_cast<const char*>(a)); break;
    default: break;
    }
    return 0;
}
