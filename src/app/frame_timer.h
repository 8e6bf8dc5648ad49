// The logic-tick timer of the game frame: whole tick periods since the last call,
// the remainder carried. All arithmetic is unsigned 32-bit, so the wrap of the
// millisecond counter does not disturb it.
#pragma once

#include "platform/win32/win_types.h"

// start = now; period = 1000 / frames per second (integer division; 60 gives 16 ms).
void SetFrameRate(int framesPerSecond);

// start = now.
void ResetFrameTimer();

// The "/skip" switch: while it is 0 every frame counts exactly one period.
extern int g_optSkip;

// n = (now - start) / period; start advances by n * period (1 while g_optSkip is 0).
DWORD GetElapsedFrames();

// Frames are drawn every pass of the loop.
bool IsRenderFrame();
