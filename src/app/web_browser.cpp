#include "app/web_browser.h"

#include <cstring>
#include <map>

#include "app/main_window.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "platform/win32/win_pointer.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr const char* kHostClass = "TSWebBrowser";
constexpr DWORD kOverlappedWindow = 0x00CF0000;
constexpr UINT kWmCommand = 0x0111;
constexpr UINT kWmHelp = 0x0053;
constexpr int kVkF11 = 0x7A;

std::map<HWND, CWebBrowser*> g_hosts;
CWebBrowser* g_creating = nullptr;

bool IsMouseExclusive() { return g_gameState.GetOptionValue("MouseExclusive", 0) != 0; }

// The game cursor's place on the screen.
void MoveSystemCursorToGameCursor() {
    POINT point{g_mouse.GetXPos(), g_mouse.GetYPos()};
    ClientToScreen(g_hMainWnd, &point);
    SetCursorPos(point.x, point.y);
}

} // namespace

CWebBrowser::CWebBrowser() {
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (IsMouseExclusive()) {
        g_gameState.SetOptionValue("MouseExclusive", 0);
        ReleaseCursorClip();
        g_mouse.SetX(g_mouse.GetXPos());
        g_mouse.SetY(g_mouse.GetYPos());
        m_confinementLifted = true;
        MoveSystemCursorToGameCursor();
    }
}

CWebBrowser::~CWebBrowser() {
    if (m_confinementLifted) {
        MoveSystemCursorToGameCursor();
        g_gameState.SetOptionValue("MouseExclusive", 1);
        SetFocus(g_hMainWnd);
        OnAppActivate(1);
    }
    HideSystemCursor();
    m_hasControl = false;
    if (m_hostWindow != nullptr) {
        HWND host = m_hostWindow;
        m_hostWindow = nullptr;
        DestroyWindow(host);
        g_hosts.erase(host);
    }
    if (g_windowMgr.ActiveWebBrowser == this) {
        g_windowMgr.ActiveWebBrowser = nullptr;
    }
}

CWebBrowser* CWebBrowser::FromHostWindow(HWND window) {
    auto found = g_hosts.find(window);
    if (found != g_hosts.end()) {
        return found->second;
    }
    return g_creating;
}

bool CWebBrowser::Create(HWND parent, HINSTANCE instance, int width, int height) {
    return CreateBrowserControl() && CreateHostWindow(parent, instance, width, height) && AttachSite() &&
           CreateAddressBar(width, kAddressBandHeight);
}

bool CWebBrowser::CreateBrowserControl() {
    // The desktop's opener stands in for the control: pages open in the user's browser.
    m_hasControl = true;
    return true;
}

bool CWebBrowser::CreateHostWindow(HWND parent, HINSTANCE instance, int width, int height) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WebBrowserWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(119));
    windowClass.lpszClassName = kHostClass;
    RegisterClassA(&windowClass); // already registered by an earlier browser is fine
    g_creating = this;
    m_hostWindow = CreateWindowExA(0, kHostClass, ShellProductName(), WS_POPUP | kOverlappedWindow, 0, 0, width, height,
                                   parent, nullptr, instance, nullptr);
    g_creating = nullptr;
    if (m_hostWindow == nullptr) {
        return false;
    }
    g_hosts[m_hostWindow] = this;
    return true;
}

bool CWebBrowser::AttachSite() {
    RECT client{};
    GetClientRect(m_hostWindow, &client);
    Resize(client.right - client.left, client.bottom - client.top);
    return true;
}

bool CWebBrowser::CreateAddressBar(int width, int bandHeight) {
    m_hasAddressBar = true;
    m_rebarWidth = width;
    m_rebarHeight = bandHeight;
    m_addressBarHeight = GetAddressBarHeight();
    return true;
}

int CWebBrowser::GetAddressBarHeight() const { return m_addressBarVisible ? m_rebarHeight + 4 : 0; }

void CWebBrowser::SetAddressText(const char* text) {
    m_addressText = text != nullptr ? text : "";
    if (m_addressText.size() > kMaxAddress) {
        m_addressText.resize(kMaxAddress);
    }
}

bool CWebBrowser::Navigate(const char* address) {
    if (!m_hasControl || address == nullptr) {
        return false;
    }
    m_shown = true;
    SetAddressText(address);
    HINSTANCE result = ShellExecuteA(g_hMainWnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::uintptr_t>(result) > 32;
}

void CWebBrowser::Resize(int width, int height) {
    if (!m_hasControl) {
        return;
    }
    m_controlWidth = width == m_screenWidth ? width - 1 : width;
    int fullHeight = height == m_screenHeight ? height - 1 : height;
    m_controlHeight = fullHeight - GetAddressBarHeight();
    if (m_hasAddressBar) {
        m_rebarWidth = width;
    }
}

void CWebBrowser::ShowAddressBar(bool show) {
    if (!m_hasControl) {
        return;
    }
    m_addressBarVisible = show;
    if (!m_hasAddressBar) {
        return;
    }
    m_controlTop = GetAddressBarHeight();
    RECT client{};
    GetClientRect(m_hostWindow, &client);
    Resize(client.right - client.left, client.bottom - client.top);
}

void CWebBrowser::Update() {
    if (!m_shown) {
        return;
    }
    UpdateCursor(platform::IsCursorOverWindow(g_hMainWnd));
}

void CWebBrowser::UpdateCursor(bool overMainWindow) {
    if (overMainWindow) {
        HideSystemCursor();
        return;
    }
    if (!m_cursorShown) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        g_mouse.Center();
        g_mouse.SetX(-100);
        g_mouse.SetY(-100);
        g_mouse.ResetButtons();
        ShowCursor(TRUE);
        m_cursorShown = true;
    }
}

void CWebBrowser::HideSystemCursor() {
    if (m_cursorShown) {
        SetCursor(nullptr);
        g_mouse.ResetButtons();
        ShowCursor(FALSE);
        m_cursorShown = false;
    }
}

bool CWebBrowser::IsOwnWindow(HWND window) const { return window != nullptr && window == m_hostWindow; }

LRESULT WebBrowserWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWebBrowser* browser = CWebBrowser::FromHostWindow(window);
    switch (message) {
    case WM_CREATE:
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_PARENTNOTIFY: g_windowMgr.ActiveWebBrowser = browser; break;
    case WM_SIZE:
        if (browser != nullptr) {
            browser->Resize(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        }
        break;
    case WM_CLOSE:
        // The browser and its window go; nothing is left for the default procedure.
        g_windowMgr.CloseWebBrowser(window);
        return 0;
    case WM_DESTROY: SetFocus(g_hMainWnd); break;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F1) || wParam == static_cast<WPARAM>(kVkF11)) {
            return 1;
        }
        break;
    case kWmHelp: return 1;
    case kWmCommand:
        if (LOWORD(wParam) == CWebBrowser::kNavigateCommand && browser != nullptr) {
            std::string address = browser->GetAddressText();
            browser->Navigate(address.c_str());
        }
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT AddressBarEditProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_RETURN)) {
        if (CWebBrowser* active = g_windowMgr.ActiveWebBrowser) {
            SendMessageA(active->GetHostWindow(), kWmCommand, CWebBrowser::kNavigateCommand, 0);
        }
        return 0;
    }
    // Key-up and character of Enter are swallowed; the box has no other keys of its own.
    return 0;
}
