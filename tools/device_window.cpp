#include "device_window.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/d3d/d3d_window.h"
#include "platform/win32/quit_request.h"

namespace platform::d3d {

std::unique_ptr<DeviceWindow> DeviceWindow::Create(int clientWidth, int clientHeight) {
    // Video and the OpenGL library stay loaded once a device window was made: loading the
    // driver again for every window is slow, and unloading it loses track of its memory.
    static const bool ready = [] {
        if (!platform::InitVideoSubsystem()) {
            std::fprintf(stderr, "DeviceWindow: no video: %s\n", SDL_GetError());
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            std::fprintf(stderr, "DeviceWindow: no OpenGL: %s\n", SDL_GetError());
        }
        return true;
    }();
    if (!ready) {
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Tessaran", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                                          clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "DeviceWindow: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<DeviceWindow> result(new DeviceWindow());
    result->m_window = window;
    BindWindow(result->Handle(), window);
    return result;
}

DeviceWindow::~DeviceWindow() {
    UnbindWindow(Handle());
    SDL_DestroyWindow(m_window);
}

HWND DeviceWindow::Handle() const { return reinterpret_cast<HWND>(const_cast<DeviceWindow*>(this)); }

void DeviceWindow::Move(int x, int y) { SDL_SetWindowPosition(m_window, x, y); }

} // namespace platform::d3d
