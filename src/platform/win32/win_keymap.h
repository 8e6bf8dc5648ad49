// SDL keys to Windows virtual-key codes and PC (set 1) scan codes.
#pragma once

namespace platform {

struct KeyCode {
    int virtualKey; // 0 when the key has no virtual-key code
    int scanCode;   // PC scan code, set 1
    bool extended;  // the E0-prefixed keys (right Ctrl and Alt, arrows, the editing block ...)
};

// From an SDL scancode and keycode; letters and digits follow the keyboard layout
// (the keycode), every other key its position (the scancode).
KeyCode KeyCodeFromSdl(int sdlScancode, int sdlKeycode);

} // namespace platform
