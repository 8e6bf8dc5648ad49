/*
 * Creates the bar and picks the picture for a loading window. The place in the screen list is a
 * file-wide counter, so it outlives each window and the next one made carries on from there.
 * Progress arrives as UIM_LOADINGTEXT with a value held between 0 and 100. The window draws
 * nothing itself: the bar is a child and the picture goes to the window manager.
 */
#include "ui/windows/general/ui_loading_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr char kDefaultScreen[] = "loading00.jpg";
constexpr std::intptr_t kFullBar = 100;
int g_nextLoadingScreen = 0;

} // namespace

void UILoadingWnd::ResetNextScreen() { g_nextLoadingScreen = 0; }

void UILoadingWnd::OnCreate(int width, int height) {
    m_bar = new UIBarGraph2();
    m_bar->Create(width, height);
    m_bar->Move(0, 0);
    m_bar->SetValue(0);
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(22, 2, red, green, blue);
    m_bar->m_fillRed = red;
    m_bar->m_fillGreen = green;
    m_bar->m_fillBlue = blue;
    AddChild(m_bar);
    ChooseScreen();
}

void UILoadingWnd::ChooseScreen() {
    const std::vector<std::string>& screens = g_clientInfo.LoadingScreens;
    const int count = static_cast<int>(screens.size());
    m_screenPath.clear();
    if (g_gameState.m_fixedLoadingScreen != 0) {
        // The count test keeps the modulo from dividing by zero when the list is empty.
        if (count > 0) {
            m_screenPath = screens[static_cast<std::size_t>(std::rand() % count)];
        }
    } else if (g_nextLoadingScreen < count) {
        m_screenPath = screens[static_cast<std::size_t>(g_nextLoadingScreen)];
        ++g_nextLoadingScreen;
    } else {
        // The end of the list gives one turn to the default picture: with three screens,
        // successive windows show 0, 1, 2, the default, then 0 again.
        g_nextLoadingScreen = 0;
    }
    if (m_screenPath.empty()) {
        m_screenPath = UIFile(kDefaultScreen);
    }
    const CBitmapRes* image = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(m_screenPath.c_str()));
    g_windowMgr.SetCenterImage(image);
}

void UILoadingWnd::OnDraw() {}

int UILoadingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_LOADINGTEXT:
        // Before OnCreate there is no bar, and the value is dropped.
        if (m_bar != nullptr) {
            // Past 100 the fill would run over the bar's frame, and far past it the fill's
            // width no longer fits an int.
            m_bar->SetValue(static_cast<float>(std::clamp<std::intptr_t>(a, 0, kFullBar)));
            Invalidate();
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
