/*
 * Draws the button strip over the minimap and turns its commands into changes elsewhere: the zoom
 * and the facility switch are kept in g_windowMgr, not in this window. OnCreate makes the fixed
 * buttons and then one disabled button per facility of the current map. A facility's index ties
 * the parts together: it is the key in m_facilityButtons, the offset of the button's id from
 * kFacilityIdBase and the argument of the town lookup. Messages place, show or hide single
 * facility buttons, and a click on one ends in StartFacilityGuide.
 */
#include "ui/windows/general/ui_minimap_zoom_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/mode_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kObjectCommand = 441;
constexpr int kPlusCommand = 205;
constexpr int kMinusCommand = 206;
constexpr int kMiniCommand = 178;
constexpr int kViewOnCommand = 443;
constexpr int kShowFacilityCommand = 442;
constexpr int kHideFacilityCommand = 444;
// Ids 1000 to 1999 leave room for facility indices 0 to 999.
constexpr int kLastFacilityCommand = 1999;
constexpr int kButtonRow = 128;
constexpr int kNoMinimapMessage = 2767;
constexpr DWORD kTransparent = 0xFFFF00FF;
constexpr COLORREF kCellShadow = 0x000000;
constexpr COLORREF kCellText = 0xFFFFFF;
constexpr int kCellTextSize = 12;
// Route guide to a cell of a map, walking and warping (options 5), without the window.
constexpr int kGuideToCell = 0;
constexpr int kGuideOptions = 5;
constexpr int kGuideJob = 1002;

struct StripButton {
    const char* name;
    int id;
    int fromRight; // 0: at x 1
    int toolTip;
};

constexpr StripButton kStripButtons[] = {
    {"object", kObjectCommand, 0, 2855}, {"plus", kPlusCommand, 55, 2856},     {"minus", kMinusCommand, 41, 2857},
    {"mini", kMiniCommand, 27, 2858},    {"viewon", kViewOnCommand, 13, 2859},
};

// The cast gives null when there is no game mode, so each caller tests the result.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

std::string WorldName() {
    const CGameMode* mode = GameMode();
    return mode != nullptr ? std::string(mode->GetWorldName()) : std::string();
}

// Without a town manager, or for a negative index, the result is a default record; its empty icon
// is what the callers test for.
STownInfo Facility(const std::string& world, int index) {
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    return towns != nullptr && index >= 0 ? towns->GetTownInfo(world, static_cast<std::uint32_t>(index)) : STownInfo{};
}

} // namespace

UIMinimapZoomWnd::UIMinimapZoomWnd() = default;

// Drops just the pointers; the buttons were handed over with AddChild and are not deleted here.
UIMinimapZoomWnd::~UIMinimapZoomWnd() { m_facilityButtons.clear(); }

// The step works out at zoom * 4/3: from 1 it goes to about 1.33, 1.78, 2.37 and 3.16, then stops
// at 4.
float UIMinimapZoomWnd::ZoomIn(float zoom) { return std::min(zoom + (zoom / 3.0f + zoom) * 0.25f, kMaxZoom); }

// Takes off a quarter, which undoes one ZoomIn step away from the limits: 3 goes to 4 and back to
// 3.
float UIMinimapZoomWnd::ZoomOut(float zoom) { return std::max(zoom - zoom * 0.25f, kMinZoom); }

void UIMinimapZoomWnd::OnCreate(int width, int) {
    for (const StripButton& button : kStripButtons) {
        // On a strip 128 wide, "plus" with 55 from the right lands at x 73.
        const int x = button.fromRight == 0 ? 1 : width - button.fromRight;
        const std::string base = std::string("minimap\\i_") + button.name;
        AddBitmapButton123(button.id, x, kButtonRow, base.c_str(), MsgStr(button.toolTip), true);
    }
    AddFacilityButtons();
}

void UIMinimapZoomWnd::AddFacilityButtons() {
    const std::string world = WorldName();
    // The number of facilities is not asked for: the first index with an empty icon ends the list,
    // so an entry without an icon also cuts off those behind it.
    for (int n = 0;; ++n) {
        const STownInfo info = Facility(world, n);
        if (info.icon.empty()) {
            break;
        }
        auto* button = new UIBitmapButton();
        for (int look : {UIBitmapButton::LOOK_NORMAL, UIBitmapButton::LOOK_HOVER, UIBitmapButton::LOOK_PRESSED}) {
            button->SetBitmapName(info.icon.c_str(), look);
        }
        // The size comes from the bitmaps named above, so Create has to follow them.
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(0, 0);
        button->SetId(kFacilityIdBase + n);
        button->SetToolTip(info.name.c_str());
        // The button stays disabled in the corner until a command enables it; kShowFacilityCommand
        // also gives it its real place.
        button->SetEnabled(false);
        AddChild(button);
        m_facilityButtons[n] = button;
    }
}

void UIMinimapZoomWnd::OnDraw() {
    ClearDC(kTransparent);
    int x = 0;
    int y = 0;
    if (const CGameMode* mode = GameMode()) {
        mode->GetPlayerCell(&x, &y);
    }
    char text[40];
    std::snprintf(text, sizeof(text), " %d  %d", x, y);
    // The shadow goes down first, one pixel to the left, so that the white text covers it. Without
    // a game mode the cell reads 0 0.
    TextOut(19, kButtonRow, text, 0, 0, kCellTextSize, kCellShadow);
    TextOut(20, kButtonRow, text, 0, 0, kCellTextSize, kCellText);
}

void UIMinimapZoomWnd::OnLBtnDown(int, int) {}

int UIMinimapZoomWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case kMiniCommand:
        if (g_gameState.IsMinimapAllowed()) {
            ToggleMapWindow();
        } else {
            g_windowMgr.ShowMessageBox(MsgStr(kNoMinimapMessage), 0, 0, 0, 0, "message", 280, 120, 0);
        }
        return 0;
    case kPlusCommand: g_windowMgr.m_minimapZoom = ZoomIn(g_windowMgr.m_minimapZoom); return 0;
    case kMinusCommand: g_windowMgr.m_minimapZoom = ZoomOut(g_windowMgr.m_minimapZoom); return 0;
    case kObjectCommand:
        g_windowMgr.m_townInfoShown = g_windowMgr.m_townInfoShown != 0 ? 0 : 1;
        ShowAllFacilities(g_windowMgr.m_townInfoShown != 0);
        Invalidate();
        return 0;
    // b is the facility index, c and d the place for its button in screen coordinates.
    case kShowFacilityCommand:
        ShowFacility(static_cast<int>(b), true, static_cast<int>(c), static_cast<int>(d));
        Invalidate();
        return 0;
    case kHideFacilityCommand:
        ShowFacility(static_cast<int>(b), false, 0, 0);
        Invalidate();
        return 0;
    case kViewOnCommand:
        if (!g_windowMgr.DeleteWindow(WID_TSMAPWND)) {
            g_windowMgr.MakeWindow(WID_TSMAPWND);
        }
        return 0;
    default: break;
    }
    if (a >= kFacilityIdBase && a <= kLastFacilityCommand) {
        StartFacilityGuide(static_cast<int>(a - kFacilityIdBase));
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UIMinimapZoomWnd::ToggleMapWindow() {
    // DeleteWindow doubles as the test for an open window: when it reports that it removed none,
    // one is made.
    if (!g_windowMgr.DeleteWindow(WID_MINIMAPWND)) {
        g_windowMgr.MakeWindow(WID_MINIMAPWND);
    }
}

void UIMinimapZoomWnd::ShowAllFacilities(bool show) {
    for (const auto& [index, button] : m_facilityButtons) {
        button->SetEnabled(show);
    }
}

void UIMinimapZoomWnd::ShowFacility(int index, bool show, int screenX, int screenY) {
    const auto found = m_facilityButtons.find(index);
    if (found == m_facilityButtons.end()) {
        return;
    }
    found->second->SetEnabled(show);
    if (show) {
        // Children are placed relative to the window, so its origin is taken off: with the window
        // at (600, 20), screen point (650, 80) becomes (50, 60). Hiding leaves the old place as it
        // is.
        found->second->Move(screenX - m_x, screenY - m_y);
    }
}

void UIMinimapZoomWnd::StartFacilityGuide(int index) {
    std::string world = WorldName();
    const STownInfo info = Facility(world, index);
    // The id range is wider than the list of facilities, so an index without an entry is dropped
    // here.
    if (info.icon.empty()) {
        return;
    }
    // The lookup above needs the full world name, the guide gets it without its extension:
    // "town.rsw" becomes "town". A name without a dot is kept whole.
    world = world.substr(0, world.find('.'));
    g_naviMgr.StartGuide(world, kGuideToCell, kGuideOptions, true, info.x, info.y, kGuideJob);
}
