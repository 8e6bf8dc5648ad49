// Screen-space shapes queued as screen quads, and debug text on the back buffer.
#pragma once

#include "platform/win32/win_types.h"

// A rectangle filled with the colour (untextured); a colour with alpha 0 draws nothing.
void FillRect2D(int x, int y, int w, int h, DWORD colour);

// A line of text drawn straight onto the back buffer in the default face, size 12.
void DrawDebugText(int x, int y, const char* text, COLORREF colour);

// Where DrawDebugText draws (the text layer of the device connects it).
using DebugTextSink = void (*)(int x, int y, const char* text, COLORREF colour);
DebugTextSink SetDebugTextSink(DebugTextSink sink);
