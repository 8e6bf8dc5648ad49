// Real SDL events pushed into SDL's queue, for the window and message tests.
#pragma once

#include <SDL.h>

#include "platform/win32/win_types.h"

namespace testsupport {

// The SDL window id of a window handle (0 when unknown).
Uint32 WindowId(HWND window);

void PushKey(HWND window, SDL_Scancode scancode, SDL_Keycode keycode, bool down, Uint16 mod = KMOD_NONE,
             bool repeat = false);
void PushText(HWND window, const char* utf8);
void PushEditing(HWND window, const char* utf8, int start, int length);
void PushMotion(HWND window, int x, int y);
void PushButton(HWND window, Uint8 button, bool down, int x, int y);
void PushWheel(HWND window, int steps);
void PushWindowEvent(HWND window, Uint8 event, int data1 = 0, int data2 = 0);
void PushQuit();

} // namespace testsupport
