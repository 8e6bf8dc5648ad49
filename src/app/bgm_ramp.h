// The music-volume ramps of the screen fades, each on a short-lived thread.
// A newer ramp makes the older ones stop at their next step; only the newest one
// waits, and only for older ramps that are already stopping, so ramps never wait on
// each other in a circle.
#pragma once

// Starts a ramp to `target`: above 0 resumes the stream and moves the volume from where
// it stands to target; 0 lowers it from the current volume down to 1 and pauses the
// stream (nothing at volume 0). Steps of 10 ms. The main thread never waits for a ramp.
void StartBgmRamp(int target);

// Stops every ramp and waits until all of them have ended (before the sound manager
// goes away).
void StopBgmRamps();

// Ramp threads started and not yet ended.
int RunningBgmRampCount();

// The body of one ramp thread; `generation` is the ramp's place in the start order.
void RampBGMVolumeThread(int target, unsigned generation);
