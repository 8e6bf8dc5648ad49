/*
 * Keeps the cursor's display count and passes cursor requests to SDL once its video part is
 * running.
 */
#include "platform/win32/win_pointer.h"

#include <SDL.h>

#include "platform/win32/win_window.h"

namespace {

int g_displayCount = 0;
bool g_testWindowEnabled = false;
HWND g_testWindow = nullptr;

} // namespace

int ShowCursor(BOOL show) {
    // Calls nest: two hides from 0 give -2, and it takes two shows to make the cursor visible
    // again. Counting goes on even before SDL video starts.
    g_displayCount += show != FALSE ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(g_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return g_displayCount;
}

BOOL SetCursorPos(int x, int y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return FALSE;
    }
    return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

namespace platform {

bool IsCursorOverWindow(HWND window) {
    if (g_testWindowEnabled) {
        // With the override on, SDL is not asked, and a null test window means over no window.
        return window != nullptr && window == g_testWindow;
    }
    if (window == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    SDL_Window* focus = SDL_GetMouseFocus();
    return focus != nullptr && focus == SdlWindowFromHandle(window);
}

void SetCursorWindowForTest(HWND window, bool enabled) {
    g_testWindow = window;
    g_testWindowEnabled = enabled;
}

void ResetCursorDisplayCount() { g_displayCount = 0; }

} // namespace platform
