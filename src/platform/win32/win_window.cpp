/*
 * Runs a Win32-style window and message layer on top of SDL. PeekMessageA polls SDL, the Translate
 * functions turn its events into queued messages and update the key and mouse state, and
 * DispatchMessageA passes a message to the window's procedure. SendMessageA and several window
 * calls skip the queue and call the procedure directly. What the procedure leaves to
 * DefWindowProcA gets the default handling, such as closing or setting the cursor. All state sits
 * in one WindowLayer without a lock, so these calls belong on a single thread.
 */
#include "platform/win32/win_window.h"

#include "platform/ime/window_bridge.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/code_page.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_keymap.h"
#include "platform/win32/win_time.h"

// Completes the type declared in win_types.h. `sdl` may be null, as it is for the arrow until
// video is ready; SetCursor then leaves SDL's current cursor shape as it is.
struct HCURSOR__ {
    SDL_Cursor* sdl = nullptr;
};
struct HICON__ {
    int unused = 0;
};
struct HGDIOBJ__ {
    int stockObject = 0;
};

namespace {

// `name` is the owned copy used for lookup; the string pointers inside `data` are cleared at
// registration because they belong to the caller.
struct WindowClass {
    std::string name;
    WNDCLASSA data;
};

// The address of this object serves as the HWND. `sdl` is a bare pointer, so whoever erases a
// Window must call SDL_DestroyWindow first. The procedure and cursor are copied from the class, so
// unregistering the class does not affect open windows.
struct Window {
    SDL_Window* sdl = nullptr;
    Uint32 sdlId = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    bool minimized = false;
    HCURSOR classCursor = nullptr;
};

// A fixed ring of messages: posting and pumping never allocate.
class MessageRing {
public:
    bool PushBack(const MSG& msg) {
        if (m_count == m_items.size()) {
            return false;
        }
        // The write position is worked out from head and count. With head 1020 and count 10, the
        // message goes to slot (1020 + 10) % 1024 = 6.
        m_items[(m_head + m_count) % m_items.size()] = msg;
        ++m_count;
        return true;
    }
    bool PushFront(const MSG& msg) {
        if (m_count == m_items.size()) {
            return false;
        }
        // Steps the head back by one. Adding size - 1 avoids going below zero in unsigned
        // arithmetic: from head 0 it gives 1023.
        m_head = (m_head + m_items.size() - 1) % m_items.size();
        m_items[m_head] = msg;
        ++m_count;
        return true;
    }
    std::size_t Count() const { return m_count; }
    MSG& At(std::size_t i) { return m_items[(m_head + i) % m_items.size()]; }
    // Closes the gap by moving later messages one place forward, which keeps their order. `i` must
    // be less than Count(), and references from At() to this or later places then show other
    // messages.
    void RemoveAt(std::size_t i) {
        for (std::size_t j = i; j + 1 < m_count; ++j) {
            At(j) = At(j + 1);
        }
        --m_count;
    }
    void Clear() {
        m_head = 0;
        m_count = 0;
    }

private:
    std::array<MSG, 1024> m_items{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

// Key, button and mouse values change while SDL events are translated, not when the resulting
// messages are read, so they can be ahead of the message being handled.
struct WindowLayer {
    std::vector<WindowClass> classes;
    std::vector<std::unique_ptr<Window>> windows;
    MessageRing queue;
    std::array<bool, 256> keyDown{};
    bool videoReady = false;
    HWND focus = nullptr;
    HWND active = nullptr;
    HCURSOR cursor = nullptr;
    bool clipped = false;
    RECT clip{};
    DWORD priority = NORMAL_PRIORITY_CLASS;
    POINT mouse{}; // client coordinates of the window the mouse was last over
    HWND mouseWindow = nullptr;
    WPARAM buttons = 0;
    bool altAlone = false;
    bool failNextWindow = false;
    platform::TextInputHook textHook = platform::ime::WindowTextHook;
    platform::KeyDownFilter keyDownFilter = platform::ime::WindowKeyDownFilter;
    platform::MessageTrace trace = nullptr;
};

// Built on first use, so it is ready whichever function is called first.
WindowLayer& Layer() {
    static WindowLayer layer;
    return layer;
}

HCURSOR__ g_arrowCursor;
HICON__ g_appIcon;
HGDIOBJ__ g_blackBrush{BLACK_BRUSH};

HWND ToHandle(Window* window) { return reinterpret_cast<HWND>(window); }

// Compares the handle with the live windows and never dereferences it, so the handle of a
// destroyed window gives null here.
Window* FromHandle(HWND handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    for (const auto& window : Layer().windows) {
        if (ToHandle(window.get()) == handle) {
            return window.get();
        }
    }
    return nullptr;
}

HWND WindowForSdlId(Uint32 id) {
    WindowLayer& layer = Layer();
    for (const auto& window : layer.windows) {
        if (window->sdlId == id) {
            return ToHandle(window.get());
        }
    }
    // Events pushed without a window (or for a window that is gone) go to the first one.
    return layer.windows.empty() ? nullptr : ToHandle(layer.windows.front().get());
}

// The result points into the class vector, so it must not be kept across a call that registers or
// unregisters a class.
const WindowClass* FindClass(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const WindowClass& entry : Layer().classes) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Starts SDL video once, on the first window or screen size query. The hints are set before that
// start, and a failed start leaves videoReady false so the next call tries again.
bool EnsureVideo() {
    WindowLayer& layer = Layer();
    if (!layer.videoReady) {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Compositions longer than 31 bytes arrive whole.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        if (!platform::InitVideoSubsystem()) {
            return false;
        }
        // The OpenGL library stays loaded for the whole run: SDL would otherwise unload
        // it with the last OpenGL window, and the driver keeps allocations of its own.
        // Without OpenGL the windows are made without it.
        SDL_GL_LoadLibrary(nullptr);
        layer.videoReady = true;
    }
    return true;
}

// Every direct or dispatched call to a window procedure goes through here. A handle that is null
// or no longer alive gives 0. The procedure may destroy its own window, so `window` must not be
// used after the call.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->proc == nullptr) {
        return 0;
    }
    WindowLayer& layer = Layer();
    if (layer.trace != nullptr) {
        MSG msg{hwnd, message, wParam, lParam, timeGetTime(), {}};
        layer.trace(msg);
    }
    return window->proc(hwnd, message, wParam, lParam);
}

// Adds the window's position to the last client position reported by an SDL event, so it moves on
// only when events are pumped. Without a known window the stored point is returned as it is.
POINT CursorScreenPos() {
    WindowLayer& layer = Layer();
    POINT pt = layer.mouse;
    if (Window* window = FromHandle(layer.mouseWindow)) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        pt.x += x;
        pt.y += y;
    }
    return pt;
}

// Queues a message; false (the message is dropped) when the queue is full.
bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{hwnd, message, wParam, lParam, timeGetTime(), CursorScreenPos()};
    return Layer().queue.PushBack(msg);
}

// The mask keeps the index within the 256 entries for whatever key code a caller passes.
bool KeyHeld(int vk) { return Layer().keyDown[static_cast<std::size_t>(vk & 0xFF)]; }

void SetKey(int vk, bool down) { Layer().keyDown[static_cast<std::size_t>(vk & 0xFF)] = down; }

// Tells left from right by the physical key; 0 means the key is not one of these modifiers.
int SideKey(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    default: return 0;
    }
}

// The generic key stays down while either side is held: releasing left Shift with right Shift
// still down keeps VK_SHIFT set.
void UpdateGenericModifiers() {
    SetKey(VK_SHIFT, KeyHeld(VK_LSHIFT) || KeyHeld(VK_RSHIFT));
    SetKey(VK_CONTROL, KeyHeld(VK_LCONTROL) || KeyHeld(VK_RCONTROL));
    SetKey(VK_MENU, KeyHeld(VK_LMENU) || KeyHeld(VK_RMENU));
}

WPARAM MouseKeyFlags() {
    WPARAM flags = Layer().buttons;
    if (KeyHeld(VK_SHIFT))
        flags |= MK_SHIFT;
    if (KeyHeld(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// Goes through SHORT so that negative coordinates survive as 16-bit two's complement: (-1, 5)
// packs to 0x0005FFFF. The reader must take each half as signed.
LPARAM PackPoint(int x, int y) {
    return static_cast<LPARAM>(
        MAKELONG(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
}

// Updates the key table first, then works out the message from the new state. The table gets the
// real key even when the filter reports another one in the message.
void TranslateKey(HWND hwnd, const SDL_KeyboardEvent& key) {
    platform::KeyCode code = platform::KeyCodeFromSdl(key.keysym.scancode, key.keysym.sym);
    const bool down = key.type == SDL_KEYDOWN;
    // Windows keeps Print Screen's press for itself: the window sees only the release.
    if (code.virtualKey == 0 || (down && code.virtualKey == VK_SNAPSHOT)) {
        return;
    }
    // Must be read before the table changes, since it supplies the "was already down" bit.
    const bool wasDown = KeyHeld(code.virtualKey);
    int side = SideKey(key.keysym.scancode);
    if (side != 0) {
        SetKey(side, down);
        UpdateGenericModifiers();
    } else {
        SetKey(code.virtualKey, down);
    }
    const bool alt = KeyHeld(VK_MENU) || (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = KeyHeld(VK_CONTROL) || (key.keysym.mod & KMOD_CTRL) != 0;
    // Alt alone makes a key a system key, but Alt with Ctrl does not, because that pair is AltGr
    // and types ordinary characters. F10 counts as a system key by itself.
    const bool system = (alt && !ctrl) || code.virtualKey == VK_F10;
    // Another key pressed while Alt is down means that releasing Alt should no longer count as a
    // lone Alt tap.
    if (down && code.virtualKey != VK_MENU) {
        Layer().altAlone = false;
    }

    // Win32 layout: repeat count in the low word, scan code in bits 16 to 23, extended key in 24,
    // Alt in 29, previously down in 30, release in 31. For scan code 0x1E without Alt, a first
    // press gives 0x001E0001 and the release 0xC01E0001.
    DWORD lParam = 1u | (static_cast<DWORD>(code.scanCode & 0xFF) << 16);
    if (code.extended)
        lParam |= 1u << 24;
    if (alt && !ctrl)
        lParam |= 1u << 29;
    if (down) {
        if (key.repeat != 0 || wasDown)
            lParam |= 1u << 30;
    } else {
        lParam |= (1u << 30) | (1u << 31);
    }
    UINT message;
    int reported = code.virtualKey;
    if (down) {
        message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // Only ordinary presses pass the filter, which may replace the key code; system keys and
        // releases keep their own.
        if (!system && Layer().keyDownFilter != nullptr) {
            reported = Layer().keyDownFilter(code.virtualKey);
        }
    } else {
        // When Alt itself is released the table may already show it as up, so `system` can be
        // false; the extra test still makes it a system message.
        message = (system || code.virtualKey == VK_MENU) ? WM_SYSKEYUP : WM_KEYUP;
    }
    Post(hwnd, message, static_cast<WPARAM>(reported), static_cast<LPARAM>(lParam));
}

// Offers text input and composition events to the hook first; a true result ends the handling. Of
// the rest, only finished text becomes character messages.
void TranslateText(HWND hwnd, const SDL_Event& event) {
    WindowLayer& layer = Layer();
    if (layer.textHook != nullptr && layer.textHook(hwnd, event)) {
        return;
    }
    if (event.type != SDL_TEXTINPUT) {
        return;
    }
    // Characters typed with Alt (and not AltGr, which is Ctrl+Alt) are system characters.
    const bool system = KeyHeld(VK_MENU) && !KeyHeld(VK_CONTROL);
    std::string bytes = platform::FromUtf8(event.text.text, CP_ACP);
    // Each byte in the ANSI code page is a message of its own, so a double-byte character arrives
    // as two. The cast through unsigned char keeps a byte such as 0xE9 from turning negative in
    // wParam.
    for (char c : bytes) {
        Post(hwnd, system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
             1 | (system ? 1 << 29 : 0));
    }
}

void TranslateMouseButton(HWND hwnd, const SDL_MouseButtonEvent& button) {
    WindowLayer& layer = Layer();
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    UINT message = 0;
    WPARAM flag = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        flag = MK_LBUTTON;
        break;
    case SDL_BUTTON_RIGHT:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        flag = MK_RBUTTON;
        break;
    case SDL_BUTTON_MIDDLE:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        flag = MK_MBUTTON;
        break;
    default: return;
    }
    // Changed before MouseKeyFlags() is read, so a press message includes its own button and a
    // release message does not.
    layer.buttons = down ? (layer.buttons | flag) : (layer.buttons & ~flag);
    layer.mouse = {button.x, button.y};
    layer.mouseWindow = hwnd;
    Post(hwnd, message, MouseKeyFlags(), PackPoint(button.x, button.y));
}

// Turns SDL window events into messages. `closed` tells the rest of the same pump that a WM_CLOSE
// was already posted.
void TranslateWindowEvent(HWND hwnd, const SDL_WindowEvent& event, bool& closed) {
    WindowLayer& layer = Layer();
    Window* window = FromHandle(hwnd);
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        layer.active = hwnd;
        layer.focus = hwnd;
        Post(hwnd, WM_NCACTIVATE, TRUE, 0);
        Post(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        Post(hwnd, WM_IME_SETCONTEXT, TRUE, static_cast<LPARAM>(0xC000000F));
        Post(hwnd, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Cleared only if they still name this window, so a late loss event does not wipe out
        // focus that has moved to another one.
        if (layer.active == hwnd)
            layer.active = nullptr;
        if (layer.focus == hwnd)
            layer.focus = nullptr;
        // Keys and buttons let go in another window might never be reported here, so nothing is
        // left marked as held.
        layer.keyDown.fill(false);
        layer.buttons = 0;
        Post(hwnd, WM_NCACTIVATE, FALSE, 0);
        Post(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        Post(hwnd, WM_IME_SETCONTEXT, FALSE, static_cast<LPARAM>(0xC000000F));
        Post(hwnd, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED: Post(hwnd, WM_MOVE, 0, PackPoint(event.data1, event.data2)); break;
    case SDL_WINDOWEVENT_EXPOSED: Post(hwnd, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (window != nullptr)
            window->minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (window != nullptr)
            window->minimized = false;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // The pointer left the client area: the system cursor belongs to whatever is under it.
        Post(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
             static_cast<LPARAM>(MAKELONG(HTNOWHERE, WM_MOUSEMOVE)));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closed = true;
        Post(hwnd, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}

void TranslateEvent(const SDL_Event& event, bool& closed) {
    WindowLayer& layer = Layer();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(WindowForSdlId(event.key.windowID), event.key); break;
    case SDL_TEXTINPUT: TranslateText(WindowForSdlId(event.text.windowID), event); break;
    case SDL_TEXTEDITING: TranslateText(WindowForSdlId(event.edit.windowID), event); break;
    case SDL_TEXTEDITING_EXT: TranslateText(WindowForSdlId(event.editExt.windowID), event); break;
    // Records the position before posting, because Post stamps each message with
    // CursorScreenPos(). WM_SETCURSOR goes first so that the shape is settled before the move is
    // handled.
    case SDL_MOUSEMOTION: {
        HWND hwnd = WindowForSdlId(event.motion.windowID);
        layer.mouse = {event.motion.x, event.motion.y};
        layer.mouseWindow = hwnd;
        Post(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(MAKELONG(HTCLIENT, WM_MOUSEMOVE)));
        Post(hwnd, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(event.motion.x, event.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateMouseButton(WindowForSdlId(event.button.windowID), event.button); break;
    case SDL_MOUSEWHEEL: {
        HWND hwnd = WindowForSdlId(event.wheel.windowID);
        int steps = event.wheel.y;
        // A flipped direction means the system has reversed the wheel values, so the sign is
        // turned back.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            steps = -steps;
        }
        if (steps == 0) {
            break;
        }
        POINT pt = CursorScreenPos();
        WORD delta = static_cast<WORD>(static_cast<SHORT>(steps * WHEEL_DELTA));
        // Unlike the other mouse messages, this one carries screen coordinates. The signed
        // distance is in the high word of wParam and the key flags are in the low word.
        Post(hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(MouseKeyFlags()), delta)),
             PackPoint(pt.x, pt.y));
        break;
    }
    case SDL_WINDOWEVENT: TranslateWindowEvent(WindowForSdlId(event.window.windowID), event.window, closed); break;
    case SDL_QUIT:
        // SDL follows the closing of the last window with SDL_QUIT; the flag stops that from
        // posting a second WM_CLOSE in the same pump.
        if (!closed && !layer.windows.empty()) {
            Post(ToHandle(layer.windows.front().get()), WM_CLOSE, 0, 0);
        }
        break;
    default: break;
    }
}

// A quit request from a signal closes the main window, as the desktop's quit does.
void PostQuitNotice() {
    WindowLayer& layer = Layer();
    // The window test comes first, so the notice is not taken while there is no window to receive
    // WM_CLOSE.
    if (!layer.windows.empty() && platform::TakeQuitNotice()) {
        Post(ToHandle(layer.windows.front().get()), WM_CLOSE, 0, 0);
    }
}

void PumpSdlEvents() {
    PostQuitNotice();
    if (!Layer().videoReady) {
        return;
    }
    SDL_Event event;
    bool closed = false;
    while (SDL_PollEvent(&event) != 0) {
        TranslateEvent(event, closed);
    }
}

// A filter of 0 to 0 means no filter. WM_QUIT ignores the window argument but is held back by a
// message range, so a loop that reads only some messages does not see it.
bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg.message == WM_QUIT) {
        return filterMin == 0 && filterMax == 0;
    }
    if (hwnd != nullptr && msg.hwnd != hwnd) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return msg.message >= filterMin && msg.message <= filterMax;
}

void EnterMenuLoop(HWND hwnd) {
    // No system menu is drawn: the loop is entered and left at once.
    CallProc(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    CallProc(hwnd, WM_EXITMENULOOP, FALSE, 0);
}

// Carries out system commands by calling other functions here or the window procedure. Moving and
// sizing only send the enter and exit messages, back to back.
LRESULT DefSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* window = FromHandle(hwnd);
    // The low four bits of a system command are not part of the command: 0xF012 is handled as
    // 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: CallProc(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MAXIMIZE:
        if (window != nullptr)
            SDL_MaximizeWindow(window->sdl);
        break;
    case SC_MOVE:
    case SC_SIZE:
        CallProc(hwnd, WM_ENTERSIZEMOVE, 0, 0);
        CallProc(hwnd, WM_EXITSIZEMOVE, 0, 0);
        break;
    case SC_KEYMENU:
        if (lParam == VK_SPACE)
            EnterMenuLoop(hwnd);
        break;
    case SC_MOUSEMENU: EnterMenuLoop(hwnd); break;
    default: break;
    }
    return 0;
}

} // namespace

// Returns 0 for missing data or a name that is already registered. The first class registered gets
// 0xC001.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    WindowLayer& layer = Layer();
    if (FindClass(windowClass->lpszClassName) != nullptr) {
        return 0;
    }
    WindowClass entry{windowClass->lpszClassName, *windowClass};
    // These pointers belong to the caller and may not outlive the call; lookups use the copied
    // name.
    entry.data.lpszClassName = nullptr;
    entry.data.lpszMenuName = nullptr;
    layer.classes.push_back(entry);
    return static_cast<ATOM>(0xC000 + layer.classes.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
    WindowLayer& layer = Layer();
    for (auto it = layer.classes.begin(); it != layer.classes.end(); ++it) {
        if (className != nullptr && it->name == className) {
            layer.classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// Leaves the rectangle unchanged because SDL window sizes measure the client area, without a frame
// to add.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect != nullptr ? TRUE : FALSE; }

// Creates the SDL window, adds it to the list and only then sends WM_CREATE, since CallProc finds
// windows through that list. WM_CREATE carries no creation data: lParam is 0 and the last argument
// is ignored.
HWND CreateWindowExA(DWORD, const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, void*) {
    WindowLayer& layer = Layer();
    const WindowClass* found = FindClass(className);
    if (found == nullptr || !EnsureVideo()) {
        return nullptr;
    }
    // The forced failure is used up only by a call that has passed the class and video checks.
    if (layer.failNextWindow) {
        layer.failNextWindow = false;
        return nullptr;
    }
    std::string utf8Title = platform::ToUtf8(title != nullptr ? title : "");
    int sx = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
    int sy = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
    Uint32 flags = (style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The 3D device draws with OpenGL into this window; fall back to a plain window
    // where the driver has no OpenGL.
    SDL_Window* sdl = SDL_CreateWindow(utf8Title.c_str(), sx, sy, width, height, flags | SDL_WINDOW_OPENGL);
    if (sdl == nullptr) {
        sdl = SDL_CreateWindow(utf8Title.c_str(), sx, sy, width, height, flags);
    }
    if (sdl == nullptr) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->sdl = sdl;
    window->sdlId = SDL_GetWindowID(sdl);
    window->proc = found->data.lpfnWndProc;
    window->style = style;
    window->classCursor = found->data.hCursor;
    // Taken before the move below, which empties `window`; the object itself stays at the same
    // address.
    HWND hwnd = ToHandle(window.get());
    layer.windows.push_back(std::move(window));
    SDL_StartTextInput();
    // -1 from WM_CREATE refuses the window. It is then destroyed in the normal way, so the
    // procedure also gets WM_DESTROY.
    if (CallProc(hwnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

HWND CreateWindowA(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowExA(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
    if (FromHandle(hwnd) == nullptr) {
        return FALSE;
    }
    // Sent while the window is still in the list, so the procedure can still use its handle. The
    // list is searched afresh afterwards because the procedure may have changed it.
    CallProc(hwnd, WM_DESTROY, 0, 0);
    WindowLayer& layer = Layer();
    for (auto it = layer.windows.begin(); it != layer.windows.end(); ++it) {
        if (ToHandle(it->get()) == hwnd) {
            if (layer.clipped) {
                SDL_SetWindowMouseRect((*it)->sdl, nullptr);
                layer.clipped = false;
            }
            SDL_DestroyWindow((*it)->sdl);
            layer.windows.erase(it);
            break;
        }
    }
    // Drops messages left for the dead window. Going backwards means a removal does not shift
    // entries still to be checked. WM_QUIT has no window and so stays queued.
    for (std::size_t i = layer.queue.Count(); i > 0; --i) {
        if (layer.queue.At(i - 1).hwnd == hwnd) {
            layer.queue.RemoveAt(i - 1);
        }
    }
    if (layer.focus == hwnd)
        layer.focus = nullptr;
    if (layer.active == hwnd)
        layer.active = nullptr;
    if (layer.mouseWindow == hwnd)
        layer.mouseWindow = nullptr;
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr ? TRUE : FALSE; }

// Returns whether the window was visible before the call, which is why the flags are read first.
// Commands without a case of their own simply show the window.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0 ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE: SDL_HideWindow(window->sdl); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_ShowWindow(window->sdl);
        SDL_MinimizeWindow(window->sdl);
        window->minimized = true;
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(window->sdl);
        window->minimized = false;
        break;
    default:
        SDL_ShowWindow(window->sdl);
        // Makes the window active at once if none is, without waiting for SDL's focus event.
        if (Layer().active == nullptr) {
            Layer().active = hwnd;
        }
        break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    if (FromHandle(hwnd) == nullptr) {
        return FALSE;
    }
    // Paints at once through the procedure, whereas InvalidateRect queues a WM_PAINT for the
    // message loop.
    CallProc(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) { return FromHandle(hwnd) != nullptr ? TRUE : FALSE; }

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (FromHandle(hwnd) == nullptr) {
        return FALSE;
    }
    Post(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // The stored flag follows ShowWindow immediately, while SDL's own flag also covers a change
    // whose event has not been pumped yet.
    return (window->minimized || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    SDL_SetWindowTitle(window->sdl, platform::ToUtf8(text != nullptr ? text : "").c_str());
    return TRUE;
}

// Returns the window that had focus before. A null or unknown handle changes nothing, so this
// cannot be used to clear the focus.
HWND SetFocus(HWND hwnd) {
    WindowLayer& layer = Layer();
    HWND previous = layer.focus;
    Window* window = FromHandle(hwnd);
    if (window == nullptr || previous == hwnd) {
        return previous;
    }
    SDL_RaiseWindow(window->sdl);
    // Stored before the messages are sent, so GetFocus() inside either handler already gives the
    // new window.
    layer.focus = hwnd;
    if (previous != nullptr) {
        CallProc(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return Layer().focus; }

HWND GetActiveWindow() { return Layer().active; }

HWND GetForegroundWindow() { return Layer().active; }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = {0, 0, w, h};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = {x, y, x + w, y + h};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || point == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || point == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x -= x;
    point->y -= y;
    return TRUE;
}

// Knows only the size of the first display's desktop; other indexes, or a failed query, give 0.
// May start SDL video if nothing has yet.
int GetSystemMetrics(int index) {
    if (!EnsureVideo()) {
        return 0;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    switch (index) {
    case SM_CXSCREEN: return mode.w;
    case SM_CYSCREEN: return mode.h;
    default: return 0;
    }
}

// Never waits. It first takes in pending SDL events, then returns the oldest message that matches.
// Without PM_REMOVE the message stays queued and the same call finds it again.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    PumpSdlEvents();
    WindowLayer& layer = Layer();
    for (std::size_t i = 0; i < layer.queue.Count(); ++i) {
        const MSG& queued = layer.queue.At(i);
        if (!Matches(queued, hwnd, filterMin, filterMax)) {
            continue;
        }
        if (msg != nullptr) {
            *msg = queued;
        }
        if ((removeFlags & PM_REMOVE) != 0) {
            // Must follow the copy above: `queued` refers to a slot in the ring that this
            // overwrites when later messages move up.
            layer.queue.RemoveAt(i);
        }
        return TRUE;
    }
    return FALSE;
}

// Makes characters only for control keys; printable text comes from SDL's text events through
// TranslateText. System key presses return TRUE without producing a character.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    if (msg->message != WM_KEYDOWN) {
        return TRUE;
    }
    int ch = 0;
    switch (static_cast<int>(msg->wParam)) {
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = 0x09; break;
    case VK_RETURN: ch = 0x0D; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
        // Ctrl with a letter gives its control code: Ctrl+A is 1 and Ctrl+Z is 26. With Alt also
        // held it would be AltGr, so no code is made.
        if (KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU) && msg->wParam >= 'A' && msg->wParam <= 'Z') {
            ch = static_cast<int>(msg->wParam) - 'A' + 1;
        }
        break;
    }
    if (ch != 0) {
        // Put at the front so that the character is read right after its key press, ahead of
        // messages already waiting. It keeps the key message's time and position.
        MSG charMsg{msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt};
        Layer().queue.PushFront(charMsg); // a full queue drops the character
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && FromHandle(hwnd) == nullptr) {
        return FALSE;
    }
    return Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallProc(hwnd, message, wParam, lParam);
}

// Queued without a window, behind messages already posted, so those are read first by a loop that
// uses no filter.
void PostQuitMessage(int exitCode) { Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// Window procedures pass on what they do not handle. Follow-up commands go back through CallProc,
// so the procedure can still step in: Alt+F4 becomes WM_SYSCOMMAND, then WM_CLOSE, and only the
// default for that destroys the window.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowLayer& layer = Layer();
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
        if ((lParam & (1 << 29)) != 0 && wParam == static_cast<WPARAM>(VK_F4)) {
            CallProc(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if ((lParam & (1 << 29)) != 0 && wParam == static_cast<WPARAM>(VK_SPACE)) {
            CallProc(hwnd, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
        } else if (wParam == static_cast<WPARAM>(VK_MENU) && (lParam & (1 << 30)) == 0) {
            layer.altAlone = true;
        }
        return 0;
    case WM_SYSKEYUP:
        if ((wParam == static_cast<WPARAM>(VK_MENU) || wParam == static_cast<WPARAM>(VK_F10)) && layer.altAlone) {
            layer.altAlone = false;
            // A lone Alt tap passes 0 instead of VK_SPACE, so the default handling does not enter
            // the menu loop, though the procedure still sees the command.
            CallProc(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCOMMAND: return DefSysCommand(hwnd, wParam, lParam);
    case WM_SETCURSOR: {
        Window* window = FromHandle(hwnd);
        // Over the client area the class cursor is used if there is one. Elsewhere, including the
        // HTNOWHERE message posted when the pointer leaves, it is the arrow.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && window != nullptr && window->classCursor != nullptr) {
            SetCursor(window->classCursor);
        } else {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        }
        return TRUE;
    }
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return 1;
    default: return 0;
    }
}

// The 0x8000 bit makes the SHORT negative while the key is down. Left and right buttons come from
// the mouse state and everything else from the key table; the toggle bit is not reported.
SHORT GetKeyState(int virtualKey) {
    if (virtualKey == VK_LBUTTON)
        return (Layer().buttons & MK_LBUTTON) != 0 ? static_cast<SHORT>(0x8000) : 0;
    if (virtualKey == VK_RBUTTON)
        return (Layer().buttons & MK_RBUTTON) != 0 ? static_cast<SHORT>(0x8000) : 0;
    return KeyHeld(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

// Not a live reading: the state moves on only when PeekMessageA pumps events, so a loop that polls
// this without pumping sees no change.
SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

HCURSOR LoadCursorA(HINSTANCE, const char*) {
    // The SDL cursor can be made only once video is up. An earlier call returns the same address
    // with `sdl` empty, and a later call fills it in for holders of that handle too.
    if (g_arrowCursor.sdl == nullptr && Layer().videoReady) {
        g_arrowCursor.sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    return &g_arrowCursor;
}

HICON LoadIconA(HINSTANCE, const char*) { return &g_appIcon; }

// Null hides the pointer and any other cursor shows it. The choice is remembered even before video
// is ready, but SDL is not told then.
HCURSOR SetCursor(HCURSOR cursor) {
    WindowLayer& layer = Layer();
    HCURSOR previous = layer.cursor;
    layer.cursor = cursor;
    if (layer.videoReady) {
        if (cursor == nullptr) {
            SDL_ShowCursor(SDL_DISABLE);
        } else {
            if (cursor->sdl != nullptr) {
                SDL_SetCursor(cursor->sdl);
            }
            SDL_ShowCursor(SDL_ENABLE);
        }
    }
    return previous;
}

HCURSOR GetCursor() { return Layer().cursor; }

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return FALSE;
    }
    *point = CursorScreenPos();
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    WindowLayer& layer = Layer();
    Window* window = layer.windows.empty() ? nullptr : layer.windows.front().get();
    if (rect == nullptr) {
        if (window != nullptr) {
            SDL_SetWindowMouseRect(window->sdl, nullptr);
        }
        layer.clipped = false;
        return TRUE;
    }
    if (window == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    // SDL wants the area relative to the window and as a size. With the window at (100, 50), the
    // screen rectangle 110, 60, 210, 160 becomes x 10, y 10, 100 wide and 100 high.
    SDL_Rect area{rect->left - x, rect->top - y, rect->right - rect->left, rect->bottom - rect->top};
    SDL_SetWindowMouseRect(window->sdl, &area);
    layer.clipped = true;
    // Kept in screen coordinates, the form in which GetClipCursor hands it back.
    layer.clip = *rect;
    return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    WindowLayer& layer = Layer();
    if (layer.clipped) {
        *rect = layer.clip;
    } else {
        *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return TRUE;
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &g_blackBrush : nullptr; }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

BOOL SetPriorityClass(HANDLE, DWORD priorityClass) {
    // Only remembered for GetPriorityClass; the scheduling of the process does not change.
    Layer().priority = priorityClass;
    return TRUE;
}

DWORD GetPriorityClass(HANDLE) { return Layer().priority; }

namespace platform {

// Returns the hook it replaces so that the caller can put it back later. Null turns the hook off.
TextInputHook SetTextInputHook(TextInputHook hook) {
    TextInputHook old = Layer().textHook;
    Layer().textHook = hook;
    return old;
}

KeyDownFilter SetKeyDownFilter(KeyDownFilter filter) {
    KeyDownFilter old = Layer().keyDownFilter;
    Layer().keyDownFilter = filter;
    return old;
}

MessageTrace SetMessageTrace(MessageTrace trace) {
    MessageTrace old = Layer().trace;
    Layer().trace = trace;
    return old;
}

// The window layer keeps ownership: the pointer is good only until DestroyWindow or
// ResetWindowLayer, and the caller must not destroy it.
SDL_Window* SdlWindowFromHandle(HWND hwnd) {
    Window* window = FromHandle(hwnd);
    return window != nullptr ? window->sdl : nullptr;
}

// Drops windows without sending WM_DESTROY, so no procedure runs during the reset. SDL video stays
// started, and the text hook and key filter return to their defaults.
void ResetWindowLayer() {
    WindowLayer& layer = Layer();
    for (auto& window : layer.windows) {
        SDL_DestroyWindow(window->sdl);
    }
    layer.windows.clear();
    layer.classes.clear();
    layer.queue.Clear();
    layer.keyDown.fill(false);
    layer.focus = nullptr;
    layer.active = nullptr;
    layer.cursor = nullptr;
    layer.clipped = false;
    layer.priority = NORMAL_PRIORITY_CLASS;
    layer.mouse = {};
    layer.mouseWindow = nullptr;
    layer.buttons = 0;
    layer.altAlone = false;
    // The handle's address stays the same; LoadCursorA makes a new SDL cursor when next called.
    if (g_arrowCursor.sdl != nullptr) {
        SDL_FreeCursor(g_arrowCursor.sdl);
        g_arrowCursor.sdl = nullptr;
    }
    layer.failNextWindow = false;
    layer.textHook = platform::ime::WindowTextHook;
    layer.keyDownFilter = platform::ime::WindowKeyDownFilter;
}

void FailNextWindowCreation() { Layer().failNextWindow = true; }

} // namespace platform
