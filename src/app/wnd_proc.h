// The main window's procedure and the per-frame message pump.
#pragma once

#include "platform/win32/win_types.h"

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Removes and dispatches every waiting message; never waits. Returns 0.
int PumpMessages();
