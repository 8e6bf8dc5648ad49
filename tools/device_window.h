// A hidden OpenGL-capable SDL window bound to an HWND of its own, for the Direct3D layer
// where no main window exists: the tests, the benchmarks and the window gallery start
// the 3D device on it.
#pragma once

#include <memory>

#include "platform/win32/win_types.h"

struct SDL_Window;

namespace platform::d3d {

class DeviceWindow {
public:
    // Null when SDL has no video (the reason goes to standard error).
    static std::unique_ptr<DeviceWindow> Create(int clientWidth, int clientHeight);
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    HWND Handle() const;
    SDL_Window* Window() const { return m_window; }
    // Moves the window on the desktop (client-area origin).
    void Move(int x, int y);

private:
    DeviceWindow() = default;
    SDL_Window* m_window = nullptr;
};

} // namespace platform::d3d
