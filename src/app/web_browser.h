// A web page shown inside the client: a host window of its own ("TSWebBrowser") above the
// game window, holding the browser engine's view and an address bar (hidden at first).
// While a browser lives, the system cursor shows over it and hides over the game, and the
// "MouseExclusive" confinement is lifted. Only http and https addresses load.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/win32/win_types.h"

namespace platform::browser {
class WebHost;
}

class CWebBrowser {
public:
    static constexpr int kAddressBandHeight = 22;
    static constexpr std::size_t kMaxAddress = 512;
    static constexpr int kNavigateCommand = 1000;
    // A page's own new window gets this share of the screen in each direction.
    static constexpr int kNewWindowPercent = 70;

    CWebBrowser();
    ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // The control, the host window, the site and the address bar; false at the first failure.
    bool Create(HWND parent, HINSTANCE instance, int width, int height);
    // Loads the page (multibyte text in the service code page) and shows the window; false
    // without a control or for a refused address.
    bool Navigate(const char* address);
    void ShowAddressBar(bool show);
    void Resize(int width, int height);
    // Once a frame.
    void Update();
    // The cursor rules for the window under the system cursor.
    void UpdateCursor();
    bool IsOwnWindow(HWND window) const;

    HWND GetHostWindow() const { return m_hostWindow; }
    int GetAddressBarHeight() const;
    bool IsAddressBarVisible() const { return m_addressBarVisible; }
    bool IsCursorShown() const { return m_cursorShown; }
    bool IsConfinementLifted() const { return m_confinementLifted; }
    int GetControlWidth() const { return m_controlWidth; }
    int GetControlHeight() const { return m_controlHeight; }
    // The address box's text in the service code page, at most kMaxAddress bytes.
    std::string GetAddressText() const;
    void SetAddressText(const char* text);
    // The engine's side of the window (page title, address, layout); null before Create.
    platform::browser::WebHost* GetHost() const { return m_host.get(); }

    // The browser whose host window (or part of it) this is, or null.
    static CWebBrowser* FromHostWindow(HWND window);

private:
    bool CreateBrowserControl();
    bool CreateHostWindow(HWND parent, int width, int height);
    bool AttachSite();
    bool CreateAddressBar(int width, int bandHeight);
    void DetachSite();
    // Hands the pointer back to the game cursor when the system cursor is showing.
    void HideSystemCursor();

    std::unique_ptr<platform::browser::WebHost> m_host;
    HWND m_hostWindow = nullptr;
    bool m_cursorShown = false;
    bool m_addressBarVisible = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_addressBarHeight = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    bool m_confinementLifted = false;
};

LRESULT WebBrowserWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The address box's keys: Enter navigates the active browser to the box's text.
LRESULT AddressBarEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
