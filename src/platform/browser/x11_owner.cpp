/*
 * Ties a GTK window to the SDL window it belongs to by giving the desktop the SDL window's X11 id
 * as the owner.
 */
#include "platform/browser/x11_owner.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace platform::browser {

bool SetX11Owner(void* gtkWindow, SDL_Window* owner) {
    if (gtkWindow == nullptr || owner == nullptr) {
        return false;
    }
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the record, so it is set ahead of the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(owner, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
    if (foreign == nullptr) {
        return false;
    }
    GtkWidget* widget = GTK_WIDGET(gtkWindow);
    // A GTK toplevel has no GdkWindow before it is realized, so that is forced here.
    gtk_widget_realize(widget);
    gdk_window_set_transient_for(gtk_widget_get_window(widget), foreign);
    // The toolkit keeps a plain pointer to the owner: the window holds the reference.
    g_object_set_data_full(G_OBJECT(widget), "tessaran-owner", foreign, g_object_unref);
    return true;
}

} // namespace platform::browser
