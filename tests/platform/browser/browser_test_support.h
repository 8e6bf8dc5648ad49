// Helpers of the browser tests: running the engine until something happens, and input
// delivered to the toolkit's widgets as the desktop would deliver it.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace testsupport {

// Runs the window manager's per-frame browser update (which runs the engine's events) until
// `done` answers true; false when that took longer than `timeoutMs`.
bool PumpBrowsersUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Runs the updates for a while.
void PumpBrowsersFor(int milliseconds);

// A key press (or release) with the GDK key value at a realized widget (GtkWidget*); true
// when a handler took it.
bool SendKey(void* widget, unsigned keyval, bool press = true);

// Runs a script in the page of a web view (WebKitWebView*), as the user's own action.
void RunScript(void* view, const std::string& script);

// Top-level windows of the toolkit.
int CountToolkitWindows();

// The X window a toolkit window (GtkWindow*) is kept above by the desktop, and the X window
// of one of the game's windows (an SDL window); 0 when there is none.
unsigned long X11OwnerOf(void* gtkWindow);
unsigned long X11WindowOf(SDL_Window* window);

} // namespace testsupport
