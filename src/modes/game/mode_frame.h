// The parts of one frame that the login and game modes share.
#pragma once

class CMode;

// Pumps the messages, restores the device's surfaces after an activation (and redraws
// every window), updates the mouse, routes it to the windows (deleting the windows
// queued for it first) and runs their per-frame processing. The result tells whether the
// mouse is over the interface: 0 no, 1 yes, 2 over a window that lets clicks through.
int BeginModeFrame();

// Draws the windows over the frame, then presents it with the fade, the cursor and the
// screenshot, while the application is active; then expires the balloon text.
void RenderModeFrame(CMode& mode);
