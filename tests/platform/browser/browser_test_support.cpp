/*
 * Drives the browser windows from tests and looks at them from outside. The pump functions repeat
 * the window manager's browser update until a condition holds or time runs out, so that work
 * started by a key or a script can take effect. The remaining functions turn opaque pointers into
 * toolkit, SDL or X11 objects and report 0 when no X11 window can be found.
 */
#include "browser_test_support.h"

#include <chrono>
#include <thread>

#include "ui/framework/ui_window_mgr.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace testsupport {

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0.
bool PumpBrowsersUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        g_windowMgr.UpdateWebBrowsers();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void PumpBrowsersFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The extra second keeps the timeout from ending the wait before the condition does.
    PumpBrowsersUntil([&] { return std::chrono::steady_clock::now() >= end; }, milliseconds + 1000);
}

bool SendKey(void* widget, unsigned keyval, bool press) {
    GtkWidget* target = static_cast<GtkWidget*>(widget);
    GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // The event owns a reference to its window, which gdk_event_free releases; without the added
    // one the widget's window would lose its own.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(target)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gboolean taken = gtk_widget_event(target, event);
    gdk_event_free(event);
    return taken != FALSE;
}

void RunScript(void* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

int CountToolkitWindows() {
    GList* windows = gtk_window_list_toplevels();
    int count = 0;
    for (GList* item = windows; item != nullptr; item = item->next) {
        count += gtk_widget_get_visible(GTK_WIDGET(item->data)) ? 1 : 0;
    }
    // Frees the list alone, as the windows in it still belong to the toolkit.
    g_list_free(windows);
    return count;
}

unsigned long X11OwnerOf(void* gtkWindow) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
        return 0;
    }
    Window owner = 0;
    if (XGetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &owner) == 0) {
        return 0;
    }
    return owner;
}

unsigned long X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query, which fails otherwise.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

} // namespace testsupport
