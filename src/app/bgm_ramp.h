// The music-volume ramps of the screen fades, each on a short-lived thread.
// A newer ramp makes the older ones stop at their next step; only the newest one
// waits, and only for older ramps that are already stopping, so ramps never wait on
// each other in a circle.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Starts a ramp to `target`: above 0 resumes the stream and moves the volume from where
// it stands to target; 0 lowers it from the current volume down to 1 and pauses the
// stream (nothing at volume 0). Steps of 10 ms. The main thread never waits for a ramp.
void StartBgmRamp(int target);

// Stops every ramp and waits until all of them have ended (before the sound manager
// goes away).
void StopBgmRamps();

// The body of one ramp thread; `generation` is the ramp's place in the start order.
void RampBGMVolumeThread(int target, unsigned generation);

// One ramp thread; `done` is set when its ramp has ended.
struct BgmRampThread {
    std::thread thread;
    std::atomic<bool> done{false};
};

// The ramp threads started and not yet joined, touched by the main thread only. A
// program that ends without destroying the sound manager still stops and joins its
// ramps on the way out.
struct BgmRampThreads {
    std::vector<std::unique_ptr<BgmRampThread>> list;
    ~BgmRampThreads();
};
extern BgmRampThreads g_bgmRamps;
