/*
 * Runs browser windows beside the game by driving a platform host object and routing its window
 * messages back to the right CWebBrowser. Create builds the host in steps, Navigate loads a page
 * and shows the window, and Update keeps the control's size and the cursor right each frame. The
 * window procedures find their object through a shared handle map and the window manager's
 * ActiveWebBrowser, so both must be cleared before an object goes. Enter in the address box
 * travels as a command message to the host window, which then navigates.
 */
#include "app/web_browser.h"

#include <map>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mouse.h"
#include "app/shell_info.h"
#include "platform/browser/web_host.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_pointer.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr UINT kWmCommand = 0x0111;
constexpr UINT kWmHelp = 0x0053;
constexpr int kVkF11 = 0x7A;

// Does not own the browsers: CreateHostWindow adds an entry and the destructor removes it.
std::map<HWND, CWebBrowser*> g_hosts;
CWebBrowser* g_creating = nullptr;

bool IsMouseExclusive() { return g_gameState.m_isMouseExclusive != 0; }

// The game cursor's place on the screen.
void MoveSystemCursorToGameCursor() {
    POINT point{g_mouse.GetXPos(), g_mouse.GetYPos()};
    // The game mouse is in client coordinates, while SetCursorPos takes screen coordinates.
    ClientToScreen(g_hMainWnd, &point);
    SetCursorPos(point.x, point.y);
}

// A page asked for a window of its own: the engine opens none; one of ours gets the page,
// at 70 % of the screen in each direction. An address no browser window loads opens none.
void OpenRequestedWindow(HWND, const std::string& address) {
    if (!platform::browser::AcceptAddress(address)) {
        return;
    }
    // Multiplying before dividing keeps the integer result from falling to zero: a width of 1024
    // gives 71680 / 100 = 716.
    int width = ModeScreenWidth() * CWebBrowser::kNewWindowPercent / 100;
    int height = ModeScreenHeight() * CWebBrowser::kNewWindowPercent / 100;
    if (CWebBrowser* opened = g_windowMgr.OpenWebBrowser(width, height)) {
        // The address arrives as UTF-8, but Navigate takes code page text and converts it back
        // itself.
        opened->Navigate(platform::FromUtf8(address).c_str());
    }
}

} // namespace

CWebBrowser::CWebBrowser() {
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Only a browser that finds the confinement on lifts it and later restores it. One created
    // while the flag is already 0 leaves it alone at both ends.
    if (IsMouseExclusive()) {
        g_gameState.m_isMouseExclusive = 0;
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
        g_gameState.m_isMouseExclusive = 1;
        SetFocus(g_hMainWnd);
        OnAppActivate(1);
    }
    HideSystemCursor();
    DetachSite();
    if (m_host != nullptr) {
        m_host->StopLoading();
    }
    // The entry goes before the host is reset, so messages sent while the window is being
    // destroyed no longer find this half-destroyed object in the map. After a failed Create the
    // handle is null and nothing is erased.
    g_hosts.erase(m_hostWindow);
    m_host.reset(); // the host window goes (WM_DESTROY)
    m_hostWindow = nullptr;
    // The address box reads this pointer on Enter, so it must not outlive the object.
    if (g_windowMgr.ActiveWebBrowser == this) {
        g_windowMgr.ActiveWebBrowser = nullptr;
    }
}

// Tries the exact host handle first, then asks each browser whether the window is one of its
// parts. The last resort is the browser now inside CreateHostWindow, which is null at other times.
CWebBrowser* CWebBrowser::FromHostWindow(HWND window) {
    auto found = g_hosts.find(window);
    if (found != g_hosts.end()) {
        return found->second;
    }
    for (auto& entry : g_hosts) {
        if (entry.second->IsOwnWindow(window)) {
            return entry.second;
        }
    }
    return g_creating;
}

bool CWebBrowser::Create(HWND parent, HINSTANCE, int width, int height) {
    // The order matters, because the later steps use the host made by the first. The chain stops
    // at the first failure, and what was already built stays until the destructor releases it.
    return CreateBrowserControl() && CreateHostWindow(parent, width, height) && AttachSite() &&
           CreateAddressBar(width, kAddressBandHeight);
}

bool CWebBrowser::CreateBrowserControl() {
    // No host without a browser engine: the window does nothing.
    std::unique_ptr<platform::browser::WebHost> host = platform::browser::CreateWebHost();
    if (host == nullptr || !host->CreateControl()) {
        return false;
    }
    m_host = std::move(host);
    return true;
}

bool CWebBrowser::CreateHostWindow(HWND parent, int width, int height) {
    g_creating = this; // WM_CREATE comes before the handle is known
    bool created =
        m_host->CreateHostWindow(platform::ToUtf8(ShellProductName()), width, height, parent, WebBrowserWndProc);
    g_creating = nullptr;
    if (!created) {
        return false;
    }
    m_hostWindow = m_host->Handle();
    // From here on the map answers lookups, in place of g_creating.
    g_hosts[m_hostWindow] = this;
    return true;
}

bool CWebBrowser::AttachSite() {
    if (!m_host->AttachControl(OpenRequestedWindow)) {
        return false;
    }
    int width = 0;
    int height = 0;
    m_host->GetClientSize(width, height);
    // Gives the control its first size; the address bar does not exist yet, so it takes no height
    // off.
    Resize(width, height);
    return true;
}

bool CWebBrowser::CreateAddressBar(int width, int bandHeight) {
    if (!m_host->CreateAddressBar(bandHeight, AddressBarEditProc)) {
        return false;
    }
    m_host->SizeAddressBar(width);
    m_host->ShowAddressBar(false);
    m_addressBarHeight = GetAddressBarHeight();
    return true;
}

void CWebBrowser::DetachSite() {
    if (m_host != nullptr) {
        m_host->DetachControl();
    }
}

int CWebBrowser::GetAddressBarHeight() const {
    if (!m_addressBarVisible || m_host == nullptr || !m_host->HasAddressBar()) {
        return 0;
    }
    // A visible bar with a client height of 22 counts as 26, while a hidden or missing one counts
    // as 0 and leaves the whole height to the page.
    return m_host->GetAddressBarClientHeight() + 4;
}

std::string CWebBrowser::GetAddressText() const {
    if (m_host == nullptr) {
        return {};
    }
    std::string text = platform::FromUtf8(m_host->GetAddressText());
    if (text.size() > kMaxAddress) {
        text.resize(kMaxAddress);
    }
    return text;
}

void CWebBrowser::SetAddressText(const char* text) {
    if (m_host != nullptr) {
        m_host->SetAddressText(platform::ToUtf8(text != nullptr ? text : ""));
    }
}

bool CWebBrowser::Navigate(const char* address) {
    if (m_host == nullptr || address == nullptr) {
        return false;
    }
    bool loading = m_host->LoadAddress(platform::ToUtf8(address));
    // The window appears and the box takes the address even when the load is refused; the result
    // reports the load alone.
    m_host->ShowHostWindow(true);
    m_host->SetControlVisible(true);
    SetAddressText(address);
    return loading;
}

void CWebBrowser::Resize(int width, int height) {
    if (m_host == nullptr) {
        return;
    }
    // A side that equals the full screen loses one pixel, each side judged by itself. On a 1920 by
    // 1080 screen, a client area of that size with the bar hidden gives a control of 1919 by 1079;
    // a bar height of 26 makes it 1919 by 1053.
    m_controlWidth = width == m_screenWidth ? width - 1 : width;
    int fullHeight = height == m_screenHeight ? height - 1 : height;
    m_controlHeight = fullHeight - GetAddressBarHeight();
    m_host->PlaceControl(m_host->GetControlTop(), m_controlWidth, m_controlHeight);
    if (m_host->HasAddressBar()) {
        // The bar gets the full client width, without the one-pixel cut.
        m_host->SizeAddressBar(width);
    }
}

void CWebBrowser::ShowAddressBar(bool show) {
    if (m_host == nullptr) {
        return;
    }
    // Must be set before the placement below, because GetAddressBarHeight reads it. It is kept
    // even when there is no bar.
    m_addressBarVisible = show;
    if (!m_host->HasAddressBar()) {
        return;
    }
    m_host->SetControlVisible(false);
    m_host->ShowAddressBar(show);
    // Moves the control's top edge to just under the bar, or to 0 when the bar is hidden. Resize
    // keeps whatever top it finds, so this has to come first; Resize then corrects the height.
    m_host->PlaceControl(GetAddressBarHeight(), m_controlWidth, m_controlHeight);
    int width = 0;
    int height = 0;
    m_host->GetClientSize(width, height);
    Resize(width, height);
    m_host->SetControlVisible(true);
}

void CWebBrowser::Update() {
    if (m_host == nullptr || !m_host->IsHostWindowVisible()) {
        return;
    }
    // The control keeps the size it was given.
    int width = 0;
    int height = 0;
    m_host->GetControlRequest(width, height);
    // Places the control again only when the reported size differs from the one Resize stored.
    if (width != m_controlWidth || height != m_controlHeight) {
        m_host->PlaceControl(m_host->GetControlTop(), m_controlWidth, m_controlHeight);
    }
    UpdateCursor();
}

void CWebBrowser::UpdateCursor() {
    if (platform::IsCursorOverWindow(g_hMainWnd)) {
        HideSystemCursor();
        return;
    }
    // ShowCursor works on a counter, so the flag allows one increment per change and
    // HideSystemCursor takes it back once. Without it, each frame would raise the count further.
    if (!m_cursorShown) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        g_mouse.Center();
        // Leaves the game cursor outside the client area while the system cursor is in use.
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

bool CWebBrowser::IsOwnWindow(HWND window) const { return m_host != nullptr && m_host->IsOwnHandle(window); }

LRESULT WebBrowserWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Can be null, so the cases that use the object check it first. During WM_CREATE it comes from
    // g_creating.
    CWebBrowser* browser = CWebBrowser::FromHostWindow(window);
    switch (message) {
    case WM_CREATE:
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    // Creating, hovering over or clicking a host window makes its browser the one that Enter in an
    // address box will navigate.
    case WM_PARENTNOTIFY: g_windowMgr.ActiveWebBrowser = browser; break;
    case WM_SIZE:
        if (browser != nullptr) {
            // The low word holds the width and the high word the height: 0x02580320 means 800 by
            // 600.
            browser->Resize(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        }
        break;
    // The object is gone after this call, so nothing may use the browser pointer past it.
    case WM_CLOSE:
        // The browser and its window go.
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
    // 0: the toolkit's own handling follows.
    return 0;
}

LRESULT AddressBarEditProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    // For messages other than keys wParam may equal VK_RETURN by chance; the last line lets those
    // through with 0.
    if (wParam != static_cast<WPARAM>(VK_RETURN)) {
        return 0; // the box's own editing
    }
    if (message == WM_KEYDOWN) {
        if (CWebBrowser* active = g_windowMgr.ActiveWebBrowser) {
            // The command goes to the active browser's host window, where WebBrowserWndProc reads
            // the box's text and navigates. With no active browser, Enter is still taken.
            platform::browser::WebHost::SendHostMessage(active->GetHostWindow(), kWmCommand,
                                                        CWebBrowser::kNavigateCommand, 0);
        }
        return 1;
    }
    // Key-up and the character of Enter are taken too.
    return message == WM_KEYUP || message == WM_CHAR ? 1 : 0;
}
