/*
 * Creates and destroys the main window, starts the 3D device on it, and reacts to focus changes by
 * adjusting priority and the cursor clip. CreateMainWindow loads g_display first, because the
 * window's size and position derive from it; InitDevice3D needs that window and the same settings,
 * so it comes later. The process flags are plain globals, which ResetMainWindowState puts back to
 * their start values.
 */
#include "app/main_window.h"

#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "app/wnd_proc.h"
#include "foundation/error_msg.h"
#include "graphics/3d_device.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"

HWND g_hMainWnd = nullptr;
HINSTANCE g_hInstance = nullptr;
std::string g_programFolder;
int g_isAppActive = 1;
int g_restoreSurfaces = 0;
int g_sysQuit = 0;
DisplaySettings g_display;

namespace {

constexpr WORD kProgramIcon = 119;
constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

} // namespace

std::string GetCurrentFolder() {
    // With size 0 the call returns the length including the terminator, while the second call
    // returns it without. "C:\Game" needs 8 and writes 7, so the resize drops the terminator.
    // Should the folder become longer between the calls, written is not below needed and the
    // result is empty.
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) {
        return std::string();
    }
    std::string folder(needed, '\0');
    DWORD written = GetCurrentDirectoryA(needed, folder.data());
    folder.resize(written < needed ? written : 0);
    return folder;
}

void LoadDisplaySettings() {
    g_display.isFullScreen = g_gameState.GetOptionValue("ISFULLSCREENMODE", 0);
    g_display.width = g_gameState.GetOptionValue("WIDTH", 640);
    g_display.height = g_gameState.GetOptionValue("HEIGHT", 480);
    g_display.bitsPerPixel = g_gameState.GetOptionValue("BITPERPIXEL", 16);
    // In full-screen mode the client size keeps its earlier value, 640 x 480 at program start,
    // whatever WIDTH and HEIGHT say.
    if (g_display.isFullScreen == 0) {
        g_display.clientWidth = g_display.width;
        g_display.clientHeight = g_display.height;
    }
}

int ClampWindowPosition(int saved, int screen, int client) {
    // With a screen of 1920 and a client of 640 the limit is 1280: a saved 1500 becomes 640, 1280
    // stays and -20 becomes 0. A client larger than the screen makes the limit negative, so a
    // saved 0 is centred too: screen 600 and client 640 give -20.
    const int centred = (screen - client) / 2;
    if (saved > screen - client) {
        return centred;
    }
    return saved < 0 ? 0 : saved;
}

// The show command is ignored, as the window is shown with SW_SHOW. Returns 1, or 0 after a
// message box when the window can't be created.
int CreateMainWindow(HINSTANCE instance, int) {
    g_hInstance = instance;
    LoadDisplaySettings();
    const char* className = ShellProductName();
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);

    // AdjustWindowRect grows the client rectangle by the caption and borders, which makes left and
    // top negative; the outer size is therefore the difference of the edges, not right and bottom
    // alone.
    RECT outer{0, 0, g_display.clientWidth, g_display.clientHeight};
    AdjustWindowRect(&outer, kMainWindowStyle, FALSE);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int x =
        ClampWindowPosition(g_gameState.GetOptionValue("Window_XPos", (screenWidth - g_display.clientWidth) / 2),
                            screenWidth, g_display.clientWidth);
    const int y =
        ClampWindowPosition(g_gameState.GetOptionValue("Window_YPos", (screenHeight - g_display.clientHeight) / 2),
                            screenHeight, g_display.clientHeight);

    g_hMainWnd = CreateWindowA(className, className, kMainWindowStyle, x, y, outer.right - outer.left,
                               outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (g_hMainWnd == nullptr) {
        MessageBoxA(nullptr, "Window Creation Failed", "ERROR", MB_OK);
        return 0;
    }
    SetErrorBoxOwner(g_hMainWnd);
    ShowWindow(g_hMainWnd, SW_SHOW);
    UpdateWindow(g_hMainWnd);
    // Taken once here, so a later change of the current directory does not alter it.
    g_programFolder = GetCurrentFolder();
    return 1;
}

void DestroyMainWindow() {
    // Pumping comes before the test, so a change to g_hMainWnd made while messages are handled is
    // seen.
    PumpMessages();
    if (g_hMainWnd != nullptr) {
        // The clip rectangle belongs to the whole desktop, not to the window, so it is lifted
        // explicitly.
        ReleaseCursorClip();
        DestroyWindow(g_hMainWnd);
        g_hMainWnd = nullptr;
        SetErrorBoxOwner(nullptr);
    }
}

namespace {

// A GUID from the 16 bytes the settings store (little-endian fields, as Windows keeps them).
GUID GuidFromBytes(const BYTE* bytes) {
    GUID guid{};
    CByteReader reader(bytes, 16);
    reader.U32(guid.Data1);
    reader.U16(guid.Data2);
    reader.U16(guid.Data3);
    reader.Bytes(guid.Data4, sizeof(guid.Data4));
    return guid;
}

} // namespace

int InitDevice3D() {
    DDSURFACEDESC2 mode{};
    mode.dwWidth = static_cast<DWORD>(g_display.width);
    mode.dwHeight = static_cast<DWORD>(g_display.height);
    mode.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(g_display.bitsPerPixel);
    const DWORD flags = g_display.isFullScreen != 0 ? 7 : 6;
    const GUID driver = GuidFromBytes(g_setup.guidDriver);
    const GUID device = GuidFromBytes(g_setup.guidDevice);
    const HRESULT result = g_3dDevice.Init(g_hMainWnd, &driver, &device, &mode, flags);
    if (SUCCEEDED(result)) {
        g_3dDevice.CreateRenderer();
    }
    // The exact complement of SUCCEEDED, which holds for results of 0 and above.
    if (result < 0) {
        ErrorMsg("Cannot init d3d OR tpa file has problem.", MB_OK);
        return 0;
    }
    return 1;
}

void OnAppActivate(int active) {
    g_isAppActive = active;
    if (active != 0) {
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
        // The clip is set again on activation only for an exclusive mouse; the other branch does
        // not touch it.
        if (g_gameState.m_isMouseExclusive != 0) {
            ClipCursorToClient();
        }
    } else {
        SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);
    }
}

void ClipCursorToClient() {
    RECT client{};
    if (!GetClientRect(g_hMainWnd, &client)) {
        return;
    }
    // GetClientRect answers in client coordinates and ClipCursor wants screen ones, so both
    // corners are converted.
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(g_hMainWnd, &topLeft);
    ClientToScreen(g_hMainWnd, &bottomRight);
    RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    ClipCursor(&screen);
}

void ReleaseCursorClip() { ClipCursor(nullptr); }

bool IsAppActive() { return g_isAppActive == 1; }

void OpenHomePage(const char* address) {
    if (address == nullptr || address[0] == '\0') {
        return;
    }
    ShellExecuteA(g_hMainWnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenServiceClosePage() {
    constexpr DWORD kServiceWithClosePage = 11;
    if (ShellServiceType() == kServiceWithClosePage) {
        OpenHomePage(kService11HomePage);
    }
}

void ResetMainWindowState() {
    if (g_hMainWnd != nullptr) {
        platform::ResetWindowLayer();
    }
    g_hMainWnd = nullptr;
    SetErrorBoxOwner(nullptr);
    g_hInstance = nullptr;
    g_programFolder.clear();
    g_isAppActive = 1;
    g_restoreSurfaces = 0;
    g_sysQuit = 0;
    g_display = DisplaySettings{};
}
