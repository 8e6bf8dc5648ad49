/*
 * Turns the route held by g_naviMgr into list rows. OnCreate makes the list and fills it, and
 * SendMsg fills it again on an update or a command other than close. Each fill clears the list
 * first, so rows never pile up.
 */
#include "ui/windows/hud/ui_navigation_ruide_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "platform/win32/code_page.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kTitleMsg = 3204;
constexpr int kCloseTipMsg = 3045;
constexpr int kListHeight = 293;
constexpr int kListX = 2;
constexpr int kListY = 20;
constexpr DWORD kBackColor = 0xCCCCCC;
constexpr int kStartKind = 100;
constexpr int kStepKind = 200;
constexpr int kTargetKind = 300;
// A row is formatted into 50 bytes: 49 and the terminator.
constexpr std::size_t kRowBytes = 49;

// The row text cut on a whole character to fit its buffer.
std::string FitRow(const std::string& text) {
    if (text.size() <= kRowBytes) {
        return text;
    }
    // The cut respects the code page: when a two-byte character would straddle byte 49, it is
    // dropped whole and the row ends at 48 bytes.
    return text.substr(0, FitToCharBoundary(text, kRowBytes, GetACP()));
}

// A null map gives an empty name, so a step without one still shows its cell.
std::string MapNameOf(const CNavi_ObjectList* map) { return map != nullptr ? map->GetName() : std::string(); }

} // namespace

void UINavigationRuideWnd::OnCreate(int width, int) {
    AddCloseButton(MsgStr(kCloseTipMsg), width);
    m_list = new UIListBox_NaviSearch();
    m_list->SetBackColor(255, 255, 255);
    m_list->SetId(kListId);
    m_list->Create(width - 4, kListHeight);
    m_list->Move(kListX, kListY);
    AddChild(m_list);
    // Comes last because FillRouteList does nothing until m_list is set.
    FillRouteList();
}

void UINavigationRuideWnd::FillRouteList() {
    if (m_list == nullptr) {
        return;
    }
    m_list->ClearItems();
    const int steps = g_naviMgr.GetRouteStepCount();
    for (int i = 0; i < steps; ++i) {
        const CNavi_Link* step = g_naviMgr.GetRouteStep(i);
        if (step == nullptr) {
            // A skipped step keeps its index, so the start icon can only go to step 0.
            continue;
        }
        const auto [x, y] = step->GetPosition();
        const std::string row = FormatMsgText("%s (%d %d)", {MapNameOf(step->GetMap()), x, y});
        m_list->AddItem(FitRow(row).c_str(), i == 0 ? kStartKind : kStepKind);
    }
    const CNavi_ObjectList* destination = g_naviMgr.GetDestinationMap();
    if (destination == nullptr) {
        return;
    }
    const auto [x, y] = g_naviMgr.GetDestinationCell();
    // An x below 1 means there is no cell to show: (0, 5) gives the map name alone, (1, 5) gives
    // the name and "(1 5)".
    const std::string row = x >= 1 ? FormatMsgText("%s (%d %d)", {MapNameOf(destination), x, y})
                                   : FormatMsgText("%s", {MapNameOf(destination)});
    m_list->AddItem(FitRow(row).c_str(), kTargetKind);
}

void UINavigationRuideWnd::OnDraw() {
    // Painted first, so that the title, background and button bar lie over it.
    FillRect(0, 0, m_w, m_h, kBackColor);
    const int title = DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(title, 0, nullptr);
    DrawButtonBar(0, 0, 1);
}

int UINavigationRuideWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t,
                                  std::intptr_t) {
    if (message != UIM_COMMAND && message != UIM_UPDATE) {
        return 0;
    }
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        // The window is gone: nothing of it may be touched after this.
        g_windowMgr.DeleteWindow(WID_NAVIGATIONRUIDEWND);
        return 0;
    }
    // Commands other than close, such as a click in the list, also end here and just rebuild the
    // rows.
    FillRouteList();
    Invalidate();
    return 0;
}
