#include "platform/browser/gtk_toolkit.h"

#include <cstdio>

#include <gtk/gtk.h>

namespace platform::browser {
namespace {

enum class Toolkit { NotTried, Started, Failed };
Toolkit g_toolkit = Toolkit::NotTried;

// Pending events run per call at most: a page that floods the loop can't stall a frame.
constexpr int kMaxEventsPerRun = 500;

} // namespace

bool StartGtk() {
    if (g_toolkit != Toolkit::NotTried) {
        return g_toolkit == Toolkit::Started;
    }
    // The client's own locale stays as it is (numbers are read with the C locale).
    gtk_disable_setlocale();
    // The same display server as the game window where both are there, so that it can own the browser.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(nullptr, nullptr)) {
        g_toolkit = Toolkit::Failed;
        std::fprintf(stderr, "web browser: no display for the browser engine; pages are not shown\n");
        return false;
    }
    g_toolkit = Toolkit::Started;
    return true;
}

void RunGtkEvents() {
    if (g_toolkit != Toolkit::Started) {
        return;
    }
    for (int i = 0; i < kMaxEventsPerRun && g_main_context_pending(nullptr); ++i) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

} // namespace platform::browser
