/*
 * Shows a web page and an optional address bar inside one GTK window and turns the toolkit's
 * signals into window messages for the owner's procedure. The view and the window are made apart;
 * AttachControl joins them and needs both, while the address bar needs just the window. Handlers
 * bound to a host take its pointer as data and are disconnected before it goes away. Addresses are
 * checked twice: LoadAddress vets what the owner asks for, and the policy handler vets where the
 * view then goes.
 */
#include "platform/browser/webkit_host.h"

#include <algorithm>

#include "platform/browser/gtk_toolkit.h"
#include "platform/browser/x11_owner.h"

// GLib defines TRUE and FALSE as macros: the toolkit comes after our own headers.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace platform::browser {
namespace {

GtkWidget* Widget(void* object) { return static_cast<GtkWidget*>(object); }

// Gives the virtual key for a GDK key value, or 0 for a key the owner is not told about. Both
// cases of a letter give one code, since virtual keys do not depend on Shift: GDK_KEY_c and
// GDK_KEY_C both become 'C' (67).
int VirtualKeyFromKeyval(guint keyval) {
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    }
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        return static_cast<int>(keyval - GDK_KEY_a) + 'A';
    }
    if ((keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) || (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)) {
        return static_cast<int>(keyval);
    }
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_Tab: return VK_TAB;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return VK_MENU;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return VK_CONTROL;
    default: return 0;
    }
}

// Packs a point as mouse messages carry it, x in the low word and y in the high word. Fractions
// are cut off, and the step through SHORT keeps the bits of negative coordinates: (300.7, -5)
// gives low word 300 and high word 0xFFFB.
LPARAM PackPoint(double x, double y) {
    return static_cast<LPARAM>(
        MAKELONG(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
}

std::string RequestAddress(WebKitNavigationAction* action) {
    WebKitURIRequest* request = action != nullptr ? webkit_navigation_action_get_request(action) : nullptr;
    const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    return uri != nullptr ? uri : "";
}

// Pulls the bar's box and button to the band height where the theme allows.
void InstallBarStyle() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "#addressbar entry, #addressbar button { min-height: 0; padding-top: 0; "
                                    "padding-bottom: 0; margin-top: 0; margin-bottom: 0; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

} // namespace

struct WebKitHost::Signals {
    static WebKitHost* Host(gpointer data) { return static_cast<WebKitHost*>(data); }

    // The owner decides what closing does; the toolkit destroys nothing by itself.
    static gboolean Delete(GtkWidget*, GdkEvent*, gpointer data) {
        Host(data)->Send(WM_CLOSE, 0, 0); // the host may be gone after this
        return TRUE;
    }

    // Runs before the focused widget sees the key, because the window gets key events first and
    // passes them on afterwards. TRUE keeps the key from the page and the address box; unmapped
    // keys pass without asking the owner.
    static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        int key = VirtualKeyFromKeyval(event->keyval);
        return key != 0 && Host(data)->Send(WM_KEYDOWN, static_cast<WPARAM>(key), 1) != 0;
    }

    static gboolean Enter(GtkWidget*, GdkEventCrossing* event, gpointer data) {
        Host(data)->Send(WM_NCHITTEST, 0, PackPoint(event->x_root, event->y_root));
        return FALSE;
    }

    static gboolean FocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
        Host(data)->Send(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return FALSE;
    }

    // Connected to both the view and the address entry; the point is relative to the event's own
    // window, not to the screen as in Enter. FALSE lets the page or the box handle the click as
    // well.
    static gboolean ChildButton(GtkWidget*, GdkEventButton* event, gpointer data) {
        Host(data)->Send(WM_PARENTNOTIFY, WM_LBUTTONDOWN, PackPoint(event->x, event->y));
        return FALSE;
    }

    static gboolean Configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
        WebKitHost* host = Host(data);
        // Configure events also come when the window is merely moved, so only a changed size is
        // passed on. The new size is stored before the message goes out, because the procedure may
        // delete the host. An 800 x 600 window sends 800 in the low word and 600 in the high word.
        if (event->width != host->m_clientWidth || event->height != host->m_clientHeight) {
            host->m_clientWidth = event->width;
            host->m_clientHeight = event->height;
            host->Send(
                WM_SIZE, 0,
                static_cast<LPARAM>(MAKELONG(static_cast<WORD>(event->width), static_cast<WORD>(event->height))));
        }
        return FALSE;
    }

    // Serves press and release alike. A press gets here only if KeyPress did not swallow it; the
    // host window handles no releases, so the hook can see a release without its press.
    static gboolean AddressKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        WebKitHost* host = Host(data);
        int key = VirtualKeyFromKeyval(event->keyval);
        if (key == 0 || host->m_keyHook == nullptr) {
            return FALSE;
        }
        UINT message = event->type == GDK_KEY_PRESS ? WM_KEYDOWN : WM_KEYUP;
        return host->m_keyHook(host->AddressBoxHandle(), message, static_cast<WPARAM>(key), 1) != 0;
    }

    // Judges new windows, navigations and responses in turn. TRUE means the decision has been made
    // here; FALSE leaves it to the engine.
    static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        WebKitHost* host = Host(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // No window of the engine's own: the owner opens one of its windows instead.
            auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
            std::string address = RequestAddress(webkit_navigation_policy_decision_get_navigation_action(navigation));
            webkit_policy_decision_ignore(decision);
            if (host->m_newWindow != nullptr) {
                host->m_newWindow(host->m_handle, address);
            }
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
            std::string address = RequestAddress(webkit_navigation_policy_decision_get_navigation_action(navigation));
            if (!IsInPageAddress(address)) {
                ReportRefusedAddress(address);
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        // The page a window shows comes from the web, whatever led to it.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        const gchar* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response));
        std::string address = uri != nullptr ? uri : "";
        // Narrower than the navigation check: a data address passes there, yet here it is refused
        // as the window's own page, while the same address in a frame is let through. about:blank
        // is excepted by its exact text.
        if (webkit_response_policy_decision_is_main_frame_main_resource(response) && address != "about:blank" &&
            !IsLoadableAddress(address)) {
            ReportRefusedAddress(address);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }

    // Pages save nothing to disk: every download is cancelled as it starts.
    static void DownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
        webkit_download_cancel(download);
    }

    static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
        WebKitHost* host = Host(data);
        if (host->m_newWindow != nullptr) {
            host->m_newWindow(host->m_handle, RequestAddress(action));
        }
        return nullptr;
    }

    // No context menu and no script dialog: the page goes on as if it was dismissed.
    static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
        return TRUE;
    }
    static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer) { return TRUE; }
};

// The order matters. WM_DESTROY goes out while the handle is registered and the widgets exist, so
// the procedure can still ask the host about itself. Then the handle and the signals are cut, so
// that nothing fired during the destruction reaches a half-gone host. A host refused at WM_CREATE
// sends no WM_DESTROY.
WebKitHost::~WebKitHost() {
    if (m_window != nullptr) {
        Send(WM_DESTROY, 0, 0);
    }
    Unregister();
    DetachControl();
    // The box belongs to the window's layout and dies with it, so its entry has to be reached
    // before the window is destroyed.
    if (m_box != nullptr) {
        g_signal_handlers_disconnect_by_data(gtk_bin_get_child(GTK_BIN(m_box)), this);
    }
    if (m_window != nullptr) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        gtk_widget_destroy(Widget(m_window));
    }
    if (m_view != nullptr) {
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(m_view));
        g_object_unref(m_view);
    }
}

bool WebKitHost::CreateControl() {
    if (m_view != nullptr) {
        return true;
    }
    if (!StartGtk()) {
        return false;
    }
    // The web context is shared by the views of all hosts, so the handler is connected once for
    // the program and takes no host pointer.
    static bool downloadsRefused = false;
    if (!downloadsRefused) {
        g_signal_connect(webkit_web_context_get_default(), "download-started", G_CALLBACK(Signals::DownloadStarted),
                         nullptr);
        downloadsRefused = true;
    }
    GtkWidget* view = webkit_web_view_new();
    if (view == nullptr) {
        return false;
    }
    // A new widget has a floating reference, which the layout would otherwise take over. Sinking
    // it makes the host an owner, so the view outlives the layout it sits in.
    m_view = g_object_ref_sink(view);
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    return true;
}

bool WebKitHost::CreateHostWindow(const std::string& title, int width, int height, HWND owner, WNDPROC proc) {
    if (!StartGtk() || m_window != nullptr) {
        return false;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (window == nullptr) {
        return false;
    }
    m_window = window;
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), std::max(width, 1), std::max(height, 1));
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_widget_add_events(window, GDK_ENTER_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
    // A layout puts its children at fixed points and does not take its own minimum size from them,
    // so the user can shrink the window below the size the view asks for.
    GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(window), layout);
    gtk_widget_show(layout);
    m_layout = layout;
    m_clientWidth = -1; // the first layout reports the size
    m_clientHeight = -1;
    if (!SetX11Owner(window, SdlWindowFromHandle(owner))) {
        // No owner the desktop knows of: the browser stays above every window instead.
        gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    }
    g_signal_connect(window, "delete-event", G_CALLBACK(Signals::Delete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(Signals::KeyPress), this);
    g_signal_connect(window, "enter-notify-event", G_CALLBACK(Signals::Enter), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(Signals::FocusIn), this);
    g_signal_connect(window, "configure-event", G_CALLBACK(Signals::Configure), this);

    // The host's own address serves as its handle. Registering comes before WM_CREATE, so that the
    // procedure can find the host by the handle while it answers.
    Register(reinterpret_cast<HWND>(this), proc);
    // An answer of -1 calls the creation off, as in Win32. Clearing m_window keeps the destructor
    // from sending WM_DESTROY and destroying the window a second time.
    if (Send(WM_CREATE, 0, 0) == -1) {
        Unregister();
        g_signal_handlers_disconnect_by_data(window, this);
        gtk_widget_destroy(window);
        m_window = nullptr;
        m_layout = nullptr;
        m_proc = nullptr;
        return false;
    }
    return true;
}

// Needs CreateControl and CreateHostWindow to have succeeded. While the view is attached, a
// further call just swaps the handler and fits the view to the client size again.
bool WebKitHost::AttachControl(NewWindowHandler newWindow) {
    if (m_view == nullptr || m_layout == nullptr) {
        return false;
    }
    m_newWindow = newWindow;
    if (!m_attached) {
        GtkWidget* view = Widget(m_view);
        gtk_layout_put(GTK_LAYOUT(m_layout), view, 0, 0);
        g_signal_connect(view, "decide-policy", G_CALLBACK(Signals::DecidePolicy), this);
        g_signal_connect(view, "create", G_CALLBACK(Signals::Create), this);
        g_signal_connect(view, "context-menu", G_CALLBACK(Signals::ContextMenu), this);
        g_signal_connect(view, "script-dialog", G_CALLBACK(Signals::ScriptDialog), this);
        g_signal_connect(view, "button-press-event", G_CALLBACK(Signals::ChildButton), this);
        m_attached = true;
    }
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    PlaceControl(m_controlTop, width, height);
    gtk_widget_show(Widget(m_view));
    return true;
}

void WebKitHost::DetachControl() {
    if (m_view != nullptr && m_attached) {
        g_signal_handlers_disconnect_by_data(m_view, this);
        m_attached = false;
    }
    m_newWindow = nullptr;
}

// Shows only the box and its entry; the bar around them stays hidden until ShowAddressBar. It lies
// at the top of the layout, where the view starts by default, so the owner makes room with
// PlaceControl.
bool WebKitHost::CreateAddressBar(int bandHeight, AddressKeyHook keyHook) {
    if (m_layout == nullptr || m_bar != nullptr) {
        return false;
    }
    InstallBarStyle();
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_name(bar, "rebar");
    GtkWidget* box = gtk_combo_box_text_new_with_entry();
    gtk_widget_set_name(box, "addressbar");
    // Keys and clicks go to the entry inside the combo box, so the handlers are connected there
    // and not to the box.
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(box));
    gtk_box_pack_start(GTK_BOX(bar), box, TRUE, TRUE, 0);
    gtk_widget_show(box);
    gtk_widget_show(entry);
    m_bandHeight = bandHeight;
    m_keyHook = keyHook;
    g_signal_connect(entry, "key-press-event", G_CALLBACK(Signals::AddressKey), this);
    g_signal_connect(entry, "key-release-event", G_CALLBACK(Signals::AddressKey), this);
    g_signal_connect(entry, "button-press-event", G_CALLBACK(Signals::ChildButton), this);
    gtk_layout_put(GTK_LAYOUT(m_layout), bar, 0, 0);
    m_bar = bar;
    m_box = box;
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    SizeAddressBar(width);
    return true;
}

HWND WebKitHost::ControlHandle() const { return reinterpret_cast<HWND>(m_view); }

HWND WebKitHost::AddressBoxHandle() const { return reinterpret_cast<HWND>(m_box); }

bool WebKitHost::IsOwnHandle(HWND handle) const {
    // Parts not made yet are null, so a null handle would match them without this check.
    if (handle == nullptr) {
        return false;
    }
    void* part = reinterpret_cast<void*>(handle);
    return handle == m_handle || part == m_view || part == m_bar || part == m_box;
}

bool WebKitHost::LoadAddress(const std::string& address) {
    if (m_view == nullptr) {
        return false;
    }
    // AcceptAddress reports a refusal itself. True from here on means the load was started; the
    // page arrives later, and IsLoading tells how it stands.
    if (!AcceptAddress(address)) {
        return false;
    }
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_view), address.c_str());
    return true;
}

void WebKitHost::StopLoading() {
    if (m_view != nullptr) {
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(m_view));
    }
}

std::string WebKitHost::Title() const {
    const gchar* title = m_view != nullptr ? webkit_web_view_get_title(WEBKIT_WEB_VIEW(m_view)) : nullptr;
    return title != nullptr ? title : "";
}

std::string WebKitHost::CurrentAddress() const {
    const gchar* uri = m_view != nullptr ? webkit_web_view_get_uri(WEBKIT_WEB_VIEW(m_view)) : nullptr;
    return uri != nullptr ? uri : "";
}

bool WebKitHost::IsLoading() const { return m_view != nullptr && webkit_web_view_is_loading(WEBKIT_WEB_VIEW(m_view)); }

void WebKitHost::ShowHostWindow(bool show) {
    if (m_window == nullptr) {
        return;
    }
    if (show) {
        gtk_window_present(GTK_WINDOW(m_window));
    } else {
        gtk_widget_hide(Widget(m_window));
    }
}

bool WebKitHost::IsHostWindowVisible() const { return m_window != nullptr && gtk_widget_get_visible(Widget(m_window)); }

void WebKitHost::GetClientSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (m_window != nullptr) {
        gtk_window_get_size(GTK_WINDOW(m_window), &width, &height);
    }
}

// Stores the place even when no view is attached, so AttachControl can use the top later. Negative
// sizes become 0, because GTK reads -1 in a size request as no request: a height of 20 less a bar
// of 28 gives 0, not -8.
void WebKitHost::PlaceControl(int top, int width, int height) {
    m_controlTop = top;
    m_controlWidth = std::max(width, 0);
    m_controlHeight = std::max(height, 0);
    if (m_view == nullptr || !m_attached) {
        return;
    }
    gtk_layout_move(GTK_LAYOUT(m_layout), Widget(m_view), 0, top);
    gtk_widget_set_size_request(Widget(m_view), m_controlWidth, m_controlHeight);
}

void WebKitHost::SetControlVisible(bool visible) {
    if (m_view != nullptr) {
        gtk_widget_set_visible(Widget(m_view), visible);
        // A size asked for while hidden is laid out once shown.
        gtk_widget_queue_resize(Widget(m_view));
    }
}

bool WebKitHost::IsControlVisible() const { return m_view != nullptr && gtk_widget_get_visible(Widget(m_view)); }

void WebKitHost::GetControlRequest(int& width, int& height) const {
    width = 0;
    height = 0;
    // This is the request and not the size on screen; the two can differ until the next layout.
    if (m_view != nullptr) {
        gtk_widget_get_size_request(Widget(m_view), &width, &height);
    }
}

void WebKitHost::GetControlAllocation(int& width, int& height) const {
    width = m_view != nullptr ? gtk_widget_get_allocated_width(Widget(m_view)) : 0;
    height = m_view != nullptr ? gtk_widget_get_allocated_height(Widget(m_view)) : 0;
}

void WebKitHost::ShowAddressBar(bool show) {
    if (m_bar != nullptr) {
        gtk_widget_set_visible(Widget(m_bar), show);
    }
}

bool WebKitHost::IsAddressBarShown() const { return m_bar != nullptr && gtk_widget_get_visible(Widget(m_bar)); }

int WebKitHost::GetAddressBarClientHeight() const {
    if (m_bar == nullptr) {
        return 0;
    }
    gint minimum = 0;
    gint natural = 0;
    // The theme may need more than the band: with a band of 22 and a box minimum of 28 the result
    // is 28.
    gtk_widget_get_preferred_height(Widget(m_box), &minimum, &natural);
    return std::max(m_bandHeight, minimum);
}

void WebKitHost::SizeAddressBar(int width) {
    if (m_bar != nullptr) {
        gtk_widget_set_size_request(Widget(m_bar), std::max(width, 0), m_bandHeight);
    }
}

void WebKitHost::SetAddressText(const std::string& text) {
    if (m_box != nullptr) {
        gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(m_box))), text.c_str());
    }
}

std::string WebKitHost::GetAddressText() const {
    if (m_box == nullptr) {
        return {};
    }
    const gchar* text = gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(m_box))));
    return text != nullptr ? text : "";
}

} // namespace platform::browser
