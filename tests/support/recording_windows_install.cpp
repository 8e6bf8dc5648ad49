// Every test program builds recording placeholders for the window classes nobody
// registered, and hands the window operations not built yet to recording stand-ins, so
// tests can read what the game asked of the windows.
#include "packets/services/mail_window_services.h"
#include "support/recording_placeholder_wnd.h"

namespace {

const bool g_installed = [] {
    UIRecordingPlaceholderWnd::Install(true);
    SetMailWindowServices(&GetMailWindowStandIn());
    return true;
}();

} // namespace
