/*
 * Turns elapsed milliseconds into whole logic ticks; SetFrameRate starts the clock, and until then
 * the period of 0 gives no ticks, or one with skipping off.
 */
#include "app/frame_timer.h"

#include "platform/win32/win_time.h"

namespace {

struct FrameTimer {
    DWORD start = 0;
    DWORD period = 0;
};

FrameTimer g_frameTimer;

} // namespace

void SetFrameRate(int framesPerSecond) {
    g_frameTimer.start = timeGetTime();
    g_frameTimer.period = framesPerSecond > 0 ? static_cast<DWORD>(1000 / framesPerSecond) : 0;
}

void ResetFrameTimer() { g_frameTimer.start = timeGetTime(); }

int g_optSkip = 1;

DWORD GetElapsedFrames() {
    if (g_frameTimer.period == 0) {
        return g_optSkip != 0 ? 0 : 1;
    }
    DWORD elapsed = timeGetTime() - g_frameTimer.start;
    DWORD frames = elapsed / g_frameTimer.period;
    // With a period of 16, 50 ms give 3 frames; start moves by 48 and 2 ms carry over.
    g_frameTimer.start += frames * g_frameTimer.period;
    // Without "/skip" every frame runs exactly one tick.
    return g_optSkip != 0 ? frames : 1;
}

bool IsRenderFrame() { return true; }
