// How the layer finds the SDL window behind an HWND: the window layer's own windows
// (created with SDL_WINDOW_OPENGL) are found directly; other windows are bound to an
// HWND of their own (the tests', tools' and benchmarks' device windows).
#pragma once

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

} // namespace platform::d3d
