// The parts of one frame that the login and game modes share.
#pragma once

class CMode;

// Pumps the messages, updates the mouse and, after an activation, restores the
// device's surfaces.
void BeginModeFrame();

// Draws and presents the frame with the fade, the cursor and the screenshot,
// while the application is active; then expires the balloon text.
void RenderModeFrame(CMode& mode);
