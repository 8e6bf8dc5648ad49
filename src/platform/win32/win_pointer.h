// The system cursor beyond what the window layer does: its display count, its position on
// the screen, and whether it is over one of our windows.
#pragma once

#include "platform/win32/win_types.h"

// Win32's display count: the cursor shows while the count is 0 or more. Returns the new count.
int ShowCursor(BOOL show);
// Moves the system cursor to a point on the screen (where the host allows it).
BOOL SetCursorPos(int x, int y);

namespace platform {

// True when the system cursor is over the window (over the client area of its SDL window).
bool IsCursorOverWindow(HWND window);

// Replaces the answer of IsCursorOverWindow with the window given (tests); null restores it.
void SetCursorWindowForTest(HWND window, bool enabled);

// The display count back to 0 (tests).
void ResetCursorDisplayCount();

} // namespace platform
