/*
 * Keeps a mutex-guarded table from HWND to SDL window and answers window and desktop geometry
 * through it. The calls that take a window, apart from binding and unbinding, first look it up in
 * the table and then ask the window layer, so a binding takes precedence. Window positions and
 * display bounds share SDL's desktop coordinates, which lets DirectDrawObject place a window
 * within its primary surface.
 */
#include "platform/d3d/d3d_window.h"

#include "platform/win32/win_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::d3d {

namespace {

std::mutex& BindingMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call only with BindingMutex held; the map has no lock of its own.
std::map<HWND, SDL_Window*>& Bindings() {
    static std::map<HWND, SDL_Window*> bindings;
    return bindings;
}

} // namespace

void BindWindow(HWND window, SDL_Window* sdlWindow) {
    std::lock_guard<std::mutex> lock(BindingMutex());
    Bindings()[window] = sdlWindow;
}

void UnbindWindow(HWND window) {
    std::lock_guard<std::mutex> lock(BindingMutex());
    Bindings().erase(window);
}

SDL_Window* FindBoundWindow(HWND window) {
    {
        // The inner scope releases the lock before the window layer is asked, so its code never
        // runs under this mutex.
        std::lock_guard<std::mutex> lock(BindingMutex());
        auto it = Bindings().find(window);
        if (it != Bindings().end()) {
            return it->second;
        }
    }
    // Windows of the window layer need no binding.
    return platform::SdlWindowFromHandle(window);
}

bool GetWindowClientRect(HWND window, RECT* rect) {
    SDL_Window* sdlWindow = FindBoundWindow(window);
    if (sdlWindow == nullptr || rect == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    *rect = {0, 0, width, height};
    return true;
}

bool WindowClientToScreen(HWND window, POINT* point) {
    SDL_Window* sdlWindow = FindBoundWindow(window);
    if (sdlWindow == nullptr || point == nullptr) {
        return false;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    point->x += x;
    point->y += y;
    return true;
}

bool SetWindowFullScreen(HWND window, bool fullScreen, DWORD width, DWORD height) {
    SDL_Window* sdlWindow = FindBoundWindow(window);
    if (sdlWindow == nullptr) {
        return false;
    }
    if (!fullScreen) {
        return SDL_SetWindowFullscreen(sdlWindow, 0) == 0;
    }
    SDL_DisplayMode mode{};
    mode.w = static_cast<int>(width);
    mode.h = static_cast<int>(height);
    // The zeroed format and refresh rate in the mode express no preference.
    SDL_SetWindowSize(sdlWindow, mode.w, mode.h);
    SDL_SetWindowDisplayMode(sdlWindow, &mode);
    SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN);
    return true;
}

RECT GetDesktopRect() {
    RECT desktop = {0, 0, 0, 0};
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        // An empty width marks that no display has been taken yet; the first one replaces the
        // rectangle, as merging with the zero origin could stretch it.
        if (desktop.right == desktop.left) {
            desktop = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
            continue;
        }
        // Displays spanning -1280 to 0 and 0 to 1920 give left -1280 and right 1920.
        desktop.left = std::min<LONG>(desktop.left, bounds.x);
        desktop.top = std::min<LONG>(desktop.top, bounds.y);
        desktop.right = std::max<LONG>(desktop.right, bounds.x + bounds.w);
        desktop.bottom = std::max<LONG>(desktop.bottom, bounds.y + bounds.h);
    }
    // Without a readable display a fixed size is used, since a primary surface of zero size would
    // be refused.
    if (desktop.right == desktop.left) {
        desktop = {0, 0, 1024, 768};
    }
    return desktop;
}

} // namespace platform::d3d
