// Every test program builds recording placeholders for the window classes nobody
// registered, so tests can read what the game asked of those windows.
#include "support/recording_placeholder_wnd.h"

namespace {

const bool g_installed = [] {
    UIRecordingPlaceholderWnd::Install(true);
    return true;
}();

} // namespace
