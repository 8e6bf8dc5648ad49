// The X display's loss. Xlib's own answer is exit() from inside the call that found it,
// in the middle of a frame: the objects ended at exit would then be torn down under the
// frame that still uses them.
#pragma once

namespace platform {

// With SDL's X11 video started, a lost display connection ends the program at once: one
// line on the standard error and exit status 1, without the exit-time teardown. False
// when the video is not X11 or the handler could not be set.
bool InstallDisplayLossHandler();

} // namespace platform
