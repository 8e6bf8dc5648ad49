/*
 * Translates an SDL key event's two codes into a Windows virtual key, a PC scan code and the
 * extended flag. The physical position is resolved first: letters and the digit row by arithmetic,
 * other keys by a linear search of a constant table. The layout's keycode may then replace the
 * virtual key, while scan code and flag keep describing the position. There is no state, so calls
 * are independent of each other.
 */
#include "platform/win32/win_keymap.h"

#include <SDL.h>

#include "platform/win32/win_window.h"

namespace {

// One physical key. The search goes by scancode, which must therefore be unique in the table; the
// other values may repeat. Both Shift keys give VK_SHIFT and differ only in scan code, 0x2A and
// 0x36.
struct Entry {
    SDL_Scancode scancode;
    int virtualKey;
    int scanCode;
    // Separates keys that share a scan code: 0x1C is Return without it and keypad Enter with it,
    // and 0x47 is keypad 7 or Home.
    bool extended;
};

// Keys whose virtual-key code follows their position on a US layout.
constexpr Entry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false},
    {SDL_SCANCODE_F10, VK_F1 + 9, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false},
    {SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_LANG1, VK_HANGUL, 0x72, false},
    {SDL_SCANCODE_LANG2, VK_HANJA, 0x71, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
};

// Scan codes of the letter keys by position (A..Z) and of the digit row (1..9, 0).
constexpr int kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

} // namespace

namespace platform {

// A key found nowhere keeps scan code 0 and a false flag, and its virtual key is 0 too unless the
// keycode is a letter.
KeyCode KeyCodeFromSdl(int sdlScancode, int sdlKeycode) {
    KeyCode code{0, 0, false};
    // Relies on SDL numbering A to Z without gaps. Q is 16 places after A, so it takes
    // kLetterScan[16], which is 0x10.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        code.scanCode = kLetterScan[sdlScancode - SDL_SCANCODE_A];
        code.virtualKey = 'A' + (sdlScancode - SDL_SCANCODE_A);
    } else if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0) {
        // SDL orders this row 1 to 9 and then 0, as the scan codes do: 1 gives 0x02 and 0, nine
        // places on, gives 0x0B.
        code.scanCode = 0x02 + (sdlScancode - SDL_SCANCODE_1);
        // 0 needs its own case, since '1' + 9 would be ':' and not a digit.
        code.virtualKey = sdlScancode == SDL_SCANCODE_0 ? '0' : '1' + (sdlScancode - SDL_SCANCODE_1);
    } else {
        for (const Entry& entry : kKeys) {
            if (entry.scancode == sdlScancode) {
                code.virtualKey = entry.virtualKey;
                code.scanCode = entry.scanCode;
                code.extended = entry.extended;
                break;
            }
        }
    }
    // Letters and digits take the layout's meaning, as Windows' virtual keys do.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z') {
        // On a French layout the key in the Q position sends 'a', so the virtual key becomes 'A'
        // while the scan code stays 0x10. A layout whose keycodes are not Latin letters misses
        // this range and keeps the code set from the position.
        code.virtualKey = sdlKeycode - 'a' + 'A';
    } else if (sdlKeycode >= '0' && sdlKeycode <= '9' && code.virtualKey >= '0' && code.virtualKey <= 'Z') {
        code.virtualKey = sdlKeycode;
    }
    return code;
}

} // namespace platform
