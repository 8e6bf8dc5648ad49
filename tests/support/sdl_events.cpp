/*
 * Builds SDL events by hand and puts them in SDL's own queue, where code that polls SDL meets them
 * like real input. Each builder starts from a zeroed event, fills in the fields of its kind and
 * hands it to one shared helper, which stamps the time and queues it. All but the quit event carry
 * an SDL window id looked up from the window handle. Fields that a builder does not set stay zero.
 */
#include "support/sdl_events.h"

#include <cstring>

#include "platform/win32/win_window.h"

namespace testsupport {

namespace {

// SDL copies the event into its queue, so the callers can pass a local variable that ends right
// after the call.
void Push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

} // namespace

Uint32 WindowId(HWND window) {
    SDL_Window* sdl = platform::SdlWindowFromHandle(window);
    // SDL gives no window the id 0, so an event for an unknown handle belongs to no window.
    return sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
}

void PushKey(HWND window, SDL_Scancode scancode, SDL_Keycode keycode, bool down, Uint16 mod, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId(window);
    // The type and the state both come from `down`, so a reader of either one sees the same press
    // or release.
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    Push(event);
}

void PushText(HWND window, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId(window);
    // SDL 2 has 32 bytes here, so at most 31 are copied, and the zeroed last byte ends the string.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    Push(event);
}

void PushEditing(HWND window, const char* utf8, int start, int length) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = WindowId(window);
    std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
    // These go in as given and are not adjusted when the text above is cut.
    event.edit.start = start;
    event.edit.length = length;
    Push(event);
}

void PushMotion(HWND window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId(window);
    // Only the absolute position is set; the relative movement and the button mask stay 0.
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushButton(HWND window, Uint8 button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Press and release both count as a single click, whatever came before them.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushWheel(HWND window, int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId(window);
    // Positive steps scroll away from the user, given the normal direction set below.
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void PushWindowEvent(HWND window, Uint8 windowEvent, int data1, int data2) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId(window);
    event.window.event = windowEvent;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

} // namespace testsupport
