// The error box every subsystem uses for fatal and warning messages.
#pragma once

#include "platform/win32/message_box.h"

// Shows `text` in a box captioned "Error" over the main window; returns the button chosen.
int ErrorMsg(const char* text, UINT type = MB_OK);

// The window the box belongs to (the main window once it exists) and what runs before
// the box shows (bringing the desktop surface forward in full-screen mode). Start-up
// sets both; null clears them.
void SetErrorBoxOwner(HWND owner);
void SetErrorBoxPrepare(void (*prepare)());
