#include "ui/windows/general/ui_menu_wnd.h"

#include <algorithm>

#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr char kSeparator[] = "-";

bool IsSeparator(const std::string& slot) { return slot == kSeparator; }

void DrawCorner(UIWindow& window, const char* name, bool right, bool bottom) {
    const CBitmapRes* bitmap = LoadUIBitmap(UIFile(name));
    if (bitmap == nullptr) {
        return;
    }
    const int x = right ? window.GetWidth() - bitmap->GetWidth() : 0;
    const int y = bottom ? window.GetHeight() - bitmap->GetHeight() : 0;
    window.DrawBitmap(x, y, bitmap, true);
}

} // namespace

UIMenuWnd::UIMenuWnd() = default;

UIMenuWnd::~UIMenuWnd() = default;

void UIMenuWnd::Move(int x, int y) {
    // Opens to the left of and above the point near the right and bottom edges.
    if (x > g_windowMgr.GetUIWidth() - m_w) {
        x -= m_w + 2;
    }
    if (y > g_windowMgr.GetUIHeight() - m_h) {
        y -= m_h + 2;
    }
    UIWindow::Move(x, y);
}

void UIMenuWnd::OnCreate(int, int) {}

void UIMenuWnd::OnDraw() {
    ClearDC(SkinChipColor(6, 6));
    FillRect(1, 1, m_w - 2, m_h - 2, SkinChipColor(2, 2));
    DrawCorner(*this, "basic_interface\\sysboxs_lu.bmp", false, false);
    DrawCorner(*this, "basic_interface\\sysboxs_ld.bmp", false, true);
    DrawCorner(*this, "basic_interface\\sysboxs_ru.bmp", true, false);
    DrawCorner(*this, "basic_interface\\sysboxs_rd.bmp", true, true);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (IsSeparator(m_slots[i])) {
            FillRect(0, kSlotHeight * slot + 2, m_w, 1, SkinChipColor(14, 6));
            continue;
        }
        // The second half of an entry draws over the first.
        const bool repeats = i > 0 && m_slots[i] == m_slots[i - 1];
        const int y = kSlotHeight * (repeats ? slot - 1 : slot) + 1;
        if (slot == m_hoverSlot) {
            FillRect(3, y, m_w - 6, kTextSize, SkinChipColor(6, 2));
        }
        TextOut(3, y, m_slots[i].c_str(), 0, 0, kTextSize, 0);
    }
}

int UIMenuWnd::HitTestSlot(int x, int y) const {
    if (m_slots.empty() || x < 0 || y < 0 || x >= m_w || y >= m_h) {
        return -1;
    }
    return std::clamp(y / kSlotHeight, 0, static_cast<int>(m_slots.size()) - 1);
}

int UIMenuWnd::EntryOfSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || IsSeparator(m_slots[static_cast<std::size_t>(slot)])) {
        return -1;
    }
    const int separators = static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.begin() + slot, [](const std::string& s) { return IsSeparator(s); }));
    return (slot - separators) / 2;
}

void UIMenuWnd::TrackHover(int x, int y) {
    const int slot = HitTestSlot(x, y);
    if (slot != m_hoverSlot) {
        m_hoverSlot = slot;
        Invalidate();
    }
}

// The menu never moves under the pointer: a press held on it and slid to another entry
// only moves the hover bar, and the release chooses the entry under it.
void UIMenuWnd::OnMouseMove(int x, int y) { TrackHover(x, y); }

void UIMenuWnd::OnMouseHover(int x, int y) { TrackHover(x, y); }

void UIMenuWnd::OnLBtnUp(int x, int y) {
    // A press on the menu may have taken the capture for a drag: give it back first.
    UIFrameWnd::OnLBtnUp(x, y);
    m_hoverSlot = HitTestSlot(x, y);
    const int entry = EntryOfSlot(m_hoverSlot);
    if (entry < 0) {
        return;
    }
    // A mini party window owns its menu by its grid slot, kept as the key.
    UIWindow* owner = m_ownerCode == kOwnerScriptWindow ? g_windowMgr.FindMiniPartyWindowBySlot(m_scriptKey)
                                                        : g_windowMgr.GetWindow(m_ownerCode);
    if (owner != nullptr) {
        owner->SendMsg(this, UIM_MENU_CHOICE, entry, 0, 0, 0);
    } else if (m_ownerCode == kOwnerMode) {
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            mode->SendMsg(gamemsg::MM_MENU_PICK, entry, 0, 0, 0);
        }
    }
    g_windowMgr.DeleteWindow(WID_MENUWND);
}

void UIMenuWnd::Fit() {
    if (m_slots.empty()) {
        // Nothing to show: keep the surface as it is rather than a zero-height one.
        Invalidate();
        return;
    }
    int width = kMinTextWidth;
    for (const std::string& slot : m_slots) {
        width = std::max(width, GetTextWidth(slot.c_str(), 0, 0, kTextSize));
    }
    Resize(width + 6, static_cast<int>(m_slots.size()) * m_slotPitch / 2);
    Invalidate();
}

int UIMenuWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_ADDITEM: {
        const char* text = reinterpret_cast<const char*>(a);
        const std::string entry = text != nullptr ? text : "";
        m_slots.push_back(entry);
        m_slots.push_back(entry);
        Invalidate();
        return 0;
    }
    case UIM_MENU_SEPARATOR:
        m_slots.emplace_back(kSeparator);
        Invalidate();
        return 0;
    case UIM_MENU_FIT: Fit(); return 0;
    case UIM_CLEARLIST:
        m_slots.clear();
        m_hoverSlot = -1;
        return 0;
    case UIM_MENU_SETOWNER:
        m_ownerCode = static_cast<int>(a);
        m_scriptKey = static_cast<int>(b);
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
