/*
 * Validates a saved window place, repairs it if needed and moves the window there.
 */
#include "ui/windows/social/keep_place_rect.h"

#include <algorithm>

#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

UIWindowRect* BindRectKeepingPlace(UIWindow& window, std::intptr_t entry, const char* className, UIRectKind kind) {
    auto* rect = reinterpret_cast<UIWindowRect*>(entry);
    if (rect == nullptr) {
        return nullptr;
    }
    // Reads the entry anew at each call, so the second test judges what the reset left.
    const auto valid = [&] {
        return IsWindowRectValid(className, *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                                 g_windowMgr.GetRectInfo());
    };
    if (!valid()) {
        g_windowMgr.ResetRectInfo(kind);
    }
    if (!valid()) {
        *rect = UIWindowRect{};
        // The size is set first because the clamping subtracts it: a 300-wide window at x 600 on
        // an 800-wide UI gets x 500, and one wider than the UI gets 0.
        rect->w = window.GetWidth();
        rect->h = window.GetHeight();
        // The made place can run past a small screen's edge; the window is kept whole on it.
        rect->x = std::max(0, std::min(window.GetX(), g_windowMgr.GetUIWidth() - rect->w));
        rect->y = std::max(0, std::min(window.GetY(), g_windowMgr.GetUIHeight() - rect->h));
    }
    window.Move(rect->x, rect->y);
    return rect;
}
