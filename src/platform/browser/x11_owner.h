// Makes a GTK window the owned window of an SDL window (kept above it by the desktop) when
// both live on the same X display.
#pragma once

struct SDL_Window;

namespace platform::browser {

// False when the owner is no X11 window of the toolkit's display (offscreen, Wayland).
bool SetX11Owner(void* gtkWindow, SDL_Window* owner);

} // namespace platform::browser
