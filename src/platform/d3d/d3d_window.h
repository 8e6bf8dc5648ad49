// How the layer finds the SDL window behind an HWND: the window layer's own windows
// (created with SDL_WINDOW_OPENGL) are found directly; DeviceWindow makes and binds a
// window of its own where no main window exists (tests, tools, benchmarks).
#pragma once

#include <memory>

#include "platform/win32/win_types.h"

struct SDL_Window;

namespace platform::d3d {

void BindWindow(HWND window, SDL_Window* sdlWindow);
void UnbindWindow(HWND window);
SDL_Window* FindBoundWindow(HWND window);

// The client area of a bound window: {0, 0, width, height}; false when not bound.
bool GetWindowClientRect(HWND window, RECT* rect);
// A client-area point converted to desktop coordinates; false when not bound.
bool WindowClientToScreen(HWND window, POINT* point);
// Full screen: the window covers the display at the given mode size (or leaves full screen).
bool SetWindowFullScreen(HWND window, bool fullScreen, DWORD width, DWORD height);
// The bounds of all displays together, in desktop coordinates.
RECT GetDesktopRect();

// A hidden OpenGL-capable SDL window bound to an HWND of its own.
class DeviceWindow {
public:
    // Null when SDL has no video (the reason goes to standard error).
    static std::unique_ptr<DeviceWindow> Create(int clientWidth, int clientHeight);
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    HWND Handle() const;
    SDL_Window* Window() const { return m_window; }
    void Move(int x, int y);

private:
    DeviceWindow() = default;
    SDL_Window* m_window = nullptr;
};

} // namespace platform::d3d
