#include "ui/windows/social/keep_place_rect.h"

#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

UIWindowRect* BindRectKeepingPlace(UIWindow& window, std::intptr_t entry, const char* className, UIRectKind kind) {
    auto* rect = reinterpret_cast<UIWindowRect*>(entry);
    if (rect == nullptr) {
        return nullptr;
    }
    const auto valid = [&] {
        return IsWindowRectValid(className, *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                                 g_windowMgr.GetRectInfo());
    };
    if (!valid()) {
        g_windowMgr.ResetRectInfo(kind);
    }
    if (!valid()) {
        *rect = UIWindowRect{};
        rect->x = window.GetX();
        rect->y = window.GetY();
        rect->w = window.GetWidth();
        rect->h = window.GetHeight();
    }
    window.Move(rect->x, rect->y);
    return rect;
}
