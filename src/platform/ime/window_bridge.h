// Connects the input method to the window layer: text events go through the input
// context, key presses are taken while a composition is open.
#pragma once

#include <SDL.h>

#include "platform/win32/win_types.h"

namespace platform::ime {

// The window layer's text-input hook: sends the input method's messages to the window,
// in order; false for plain typing, which the layer turns into character messages.
bool WindowTextHook(HWND window, const SDL_Event& event);

// The window layer's key-down filter (VK_PROCESSKEY while composing).
int WindowKeyDownFilter(int virtualKey);

} // namespace platform::ime
