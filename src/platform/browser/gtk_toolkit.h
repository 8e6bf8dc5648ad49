// GTK on the main thread for the browser engine.
#pragma once

namespace platform::browser {

// Starts GTK once; false, for the rest of the run, when it can't start (no display).
bool StartGtk();
// Runs GTK's pending events without blocking.
void RunGtkEvents();

} // namespace platform::browser
