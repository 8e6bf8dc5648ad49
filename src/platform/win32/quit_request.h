// A request to end the program that comes from outside its window: SIGTERM or SIGINT. The
// signal handler only records it; the message pump hands it to the main window as a close,
// and a blocking box asked for while it stands answers at once instead of waiting.
#pragma once

namespace platform {

// Takes SIGTERM and SIGINT (the handlers found are kept for RemoveQuitSignals); false when a
// handler could not be set.
bool InstallQuitSignals();
void RemoveQuitSignals();

// What the signal handler does; callable from any thread.
void RequestQuit();
bool IsQuitRequested();
// True once per request: the message pump's cue to close the main window.
bool TakeQuitNotice();
// Forgets a request (a new run of the program's loop, or a test).
void ClearQuitRequest();

// Starts SDL's video (and events) without SDL's own SIGTERM and SIGINT handlers: the signals
// are InstallQuitSignals' alone, and a program that never installs them keeps the defaults.
// On X11 a lost display ends the program at once (InstallDisplayLossHandler).
bool InitVideoSubsystem();

} // namespace platform
