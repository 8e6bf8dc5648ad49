// A web page in a window of ours, on WebKitGTK: the host window (a toplevel above the game
// window), the web view inside it and an address bar above the view. GTK runs on the main
// thread; the owner runs its pending events once a frame (RunPendingEvents).
//
// The host window talks to its owner with window messages, as a window procedure would get
// them: WM_CREATE, WM_SIZE (client size), WM_CLOSE (the user closed it; the owner decides),
// WM_DESTROY, WM_KEYDOWN (an answer other than 0 swallows the key), WM_NCHITTEST (the
// pointer came over the window), WM_NCLBUTTONDOWN (the window was activated) and
// WM_PARENTNOTIFY (a click in the page or the address bar). The handles are ours: they name
// the host and its parts, and are no windows of the window layer.
//
// Only http and https addresses load: anything else is refused with a line on standard
// error. The page gets no context menu, no script dialogs, no developer tools and no file
// access, and saves nothing to disk (downloads are cancelled); a request for a new window
// opens none but is handed to the owner.
#pragma once

#include <string>

#include "platform/win32/win_types.h"
#include "platform/win32/win_window.h"

namespace platform::browser {

// GTK on the calling thread, started once. False, for the rest of the run, when it can't
// start (no display): the browser is then unavailable and nothing else changes.
bool StartToolkit();
bool IsToolkitStarted();
// Runs the toolkit's pending events without blocking.
void RunPendingEvents();

// A page asked for a window of its own (link target or script); the address is UTF-8.
using NewWindowHandler = void (*)(HWND host, const std::string& address);
// The address box's key hook: WM_KEYDOWN and WM_KEYUP with the virtual key; an answer
// other than 0 takes the key from the box.
using AddressKeyHook = LRESULT (*)(HWND addressBox, UINT message, WPARAM virtualKey, LPARAM lParam);

// True for an address a browser window may load (http and https).
bool IsLoadableAddress(const std::string& address);
// The same, with a line on standard error for a refused address.
bool AcceptAddress(const std::string& address);

class WebHost {
public:
    WebHost();
    ~WebHost(); // sends WM_DESTROY and destroys the window and the view
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The web view; false when the toolkit or the engine can't start.
    bool CreateControl();
    // The host window, titled (UTF-8), at (0, 0) of the screen, kept above the owner;
    // `proc` gets its messages (WM_CREATE before this returns).
    bool CreateHostWindow(const std::string& title, int width, int height, HWND owner, WNDPROC proc);
    // The view into the host window, with the engine's requests answered as above.
    bool AttachControl(NewWindowHandler newWindow);
    // Stops the engine's requests reaching the owner.
    void DetachControl();
    // A bar of the band height holding a combo box with an entry named "addressbar", hidden.
    bool CreateAddressBar(int bandHeight, AddressKeyHook keyHook);

    HWND Handle() const { return m_handle; }
    HWND ControlHandle() const;
    HWND AddressBoxHandle() const;
    // True for the host window and its parts.
    bool IsOwnHandle(HWND handle) const;
    // The host whose handle (or part's handle) this is, or null.
    static WebHost* FromHandle(HWND handle);
    // Calls the host's window procedure; 0 for an unknown handle.
    static LRESULT SendHostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    // Loads the address (UTF-8); false when it is refused or the engine has no view.
    bool LoadAddress(const std::string& address);
    void StopLoading();
    std::string Title() const;
    std::string CurrentAddress() const;
    bool IsLoading() const;

    void ShowHostWindow(bool show);
    bool IsHostWindowVisible() const;
    void GetClientSize(int& width, int& height) const;

    // The view's place: below `top`, `width` x `height` (the size the engine is asked for).
    void PlaceControl(int top, int width, int height);
    void SetControlVisible(bool visible);
    bool IsControlVisible() const;
    // The size last asked for, and the size the view was given by the last layout.
    void GetControlRequest(int& width, int& height) const;
    void GetControlAllocation(int& width, int& height) const;
    int GetControlTop() const { return m_controlTop; }

    bool HasAddressBar() const { return m_bar != nullptr; }
    void ShowAddressBar(bool show);
    bool IsAddressBarShown() const;
    // The bar's height: the band height, or more when the box needs more.
    int GetAddressBarClientHeight() const;
    void SizeAddressBar(int width);
    void SetAddressText(const std::string& text);
    std::string GetAddressText() const;

    // The toolkit's objects (GtkWidget pointers) for tests.
    void* NativeWindow() const { return m_window; }
    void* NativeView() const { return m_view; }
    void* NativeAddressBox() const { return m_box; }

    // Signal handlers (the toolkit's callbacks reach the host through these).
    struct Signals;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_handle = nullptr;
    WNDPROC m_proc = nullptr;
    NewWindowHandler m_newWindow = nullptr;
    AddressKeyHook m_keyHook = nullptr;
    void* m_window = nullptr; // GtkWindow
    void* m_layout = nullptr; // GtkLayout: places the bar and the view
    void* m_view = nullptr;   // WebKitWebView
    void* m_bar = nullptr;    // GtkBox, the bar
    void* m_box = nullptr;    // GtkComboBoxText with its entry
    int m_bandHeight = 0;
    int m_controlTop = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_attached = false;
};

} // namespace platform::browser
