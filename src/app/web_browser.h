// A web page opened from the game. No browser engine is embedded: each browser keeps its
// host window ("TSWebBrowser", hidden), its layout with the address bar, and the cursor
// rules of a page beside the game, and hands the page's address to the desktop's opener.
// Only http and https addresses are opened.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

class CWebBrowser {
public:
    static constexpr int kAddressBandHeight = 22;
    static constexpr std::size_t kMaxAddress = 512;
    static constexpr int kNavigateCommand = 1000;

    CWebBrowser();
    ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // The control, the host window, the site and the address bar; false at the first failure.
    bool Create(HWND parent, HINSTANCE instance, int width, int height);
    // Opens the page (multibyte text in the service code page); false for a refused address
    // or when no opener could be started.
    bool Navigate(const char* address);
    void ShowAddressBar(bool show);
    void Resize(int width, int height);
    // Once a frame.
    void Update();
    // The cursor rules, given whether the system cursor is over the game's main window.
    void UpdateCursor(bool overMainWindow);
    bool IsOwnWindow(HWND window) const;

    HWND GetHostWindow() const { return m_hostWindow; }
    int GetAddressBarHeight() const;
    bool IsAddressBarVisible() const { return m_addressBarVisible; }
    bool IsShown() const { return m_shown; }
    bool IsCursorShown() const { return m_cursorShown; }
    bool IsConfinementLifted() const { return m_confinementLifted; }
    int GetControlWidth() const { return m_controlWidth; }
    int GetControlHeight() const { return m_controlHeight; }
    int GetControlTop() const { return m_controlTop; }
    const std::string& GetAddressText() const { return m_addressText; }
    void SetAddressText(const char* text);

    // The browser whose host window this is, or null.
    static CWebBrowser* FromHostWindow(HWND window);

private:
    bool CreateBrowserControl();
    bool CreateHostWindow(HWND parent, HINSTANCE instance, int width, int height);
    bool AttachSite();
    bool CreateAddressBar(int width, int bandHeight);
    // Hands the pointer back to the game cursor when the system cursor is showing.
    void HideSystemCursor();

    bool m_hasControl = false;
    HWND m_hostWindow = nullptr;
    bool m_cursorShown = false;
    bool m_addressBarVisible = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_hasAddressBar = false;
    int m_rebarHeight = 0;
    int m_rebarWidth = 0;
    std::string m_addressText;
    int m_addressBarHeight = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    int m_controlTop = 0;
    bool m_confinementLifted = false;
    bool m_shown = false;
};

LRESULT WebBrowserWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The address box's keys: Enter navigates the active browser to the box's text.
LRESULT AddressBarEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
