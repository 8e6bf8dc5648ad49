// A web page in a window of ours: the host window (a toplevel above the game window), the
// web view inside it and an address bar above the view. The browser engine that makes hosts
// is installed at start-up (BrowserEngine); without one no host is made and the browser
// windows do nothing. The engine runs on the main thread; the owner runs its pending events
// once a frame (RunPendingEvents).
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

#include <memory>
#include <string>

#include "platform/win32/win_types.h"
#include "platform/win32/win_window.h"

namespace platform::browser {

// Runs the toolkit's pending events without blocking; nothing without an engine.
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
// True for an address a page may navigate to: loadable ones and the engine's own in-page
// addresses (about, data, blob).
bool IsInPageAddress(const std::string& address);
// The line on standard error for a refused address.
void ReportRefusedAddress(const std::string& address);

class WebHost {
public:
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;
    // Sends WM_DESTROY and destroys the window and the view.
    virtual ~WebHost();

    // The web view; false when the toolkit or the engine can't start.
    virtual bool CreateControl() = 0;
    // The host window, titled (UTF-8), at (0, 0) of the screen, kept above the owner;
    // `proc` gets its messages (WM_CREATE before this returns).
    virtual bool CreateHostWindow(const std::string& title, int width, int height, HWND owner, WNDPROC proc) = 0;
    // The view into the host window, with the engine's requests answered as above.
    virtual bool AttachControl(NewWindowHandler newWindow) = 0;
    // Stops the engine's requests reaching the owner.
    virtual void DetachControl() = 0;
    // A bar of the band height holding a combo box with an entry named "addressbar", hidden.
    virtual bool CreateAddressBar(int bandHeight, AddressKeyHook keyHook) = 0;

    HWND Handle() const { return m_handle; }
    virtual HWND ControlHandle() const = 0;
    virtual HWND AddressBoxHandle() const = 0;
    // True for the host window and its parts.
    virtual bool IsOwnHandle(HWND handle) const = 0;
    // The host whose handle (or part's handle) this is, or null.
    static WebHost* FromHandle(HWND handle);
    // Calls the host's window procedure; 0 for an unknown handle.
    static LRESULT SendHostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    // Loads the address (UTF-8); false when it is refused or the engine has no view.
    virtual bool LoadAddress(const std::string& address) = 0;
    virtual void StopLoading() = 0;
    virtual std::string Title() const = 0;
    virtual std::string CurrentAddress() const = 0;
    virtual bool IsLoading() const = 0;

    virtual void ShowHostWindow(bool show) = 0;
    virtual bool IsHostWindowVisible() const = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;

    // The view's place: below `top`, `width` x `height` (the size the engine is asked for).
    virtual void PlaceControl(int top, int width, int height) = 0;
    virtual void SetControlVisible(bool visible) = 0;
    virtual bool IsControlVisible() const = 0;
    // The size last asked for, and the size the view was given by the last layout.
    virtual void GetControlRequest(int& width, int& height) const = 0;
    virtual void GetControlAllocation(int& width, int& height) const = 0;
    int GetControlTop() const { return m_controlTop; }

    virtual bool HasAddressBar() const = 0;
    virtual void ShowAddressBar(bool show) = 0;
    virtual bool IsAddressBarShown() const = 0;
    // The bar's height: the band height, or more when the box needs more.
    virtual int GetAddressBarClientHeight() const = 0;
    virtual void SizeAddressBar(int width) = 0;
    virtual void SetAddressText(const std::string& text) = 0;
    virtual std::string GetAddressText() const = 0;

    // The toolkit's objects (widget pointers) for tests.
    virtual void* NativeWindow() const = 0;
    virtual void* NativeView() const = 0;
    virtual void* NativeAddressBox() const = 0;

protected:
    WebHost() = default;
    // Calls the window procedure; nothing of the host is touched after the call (the
    // procedure may delete it).
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    // The host window is there: its handle answers FromHandle from now on.
    void Register(HWND handle, WNDPROC proc);
    void Unregister();

    HWND m_handle = nullptr;
    WNDPROC m_proc = nullptr;
    int m_controlTop = 0;
};

// A host of the installed engine, or null when no engine is installed.
std::unique_ptr<WebHost> CreateWebHost();

} // namespace platform::browser
