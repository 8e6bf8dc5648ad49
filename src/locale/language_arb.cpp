/*
 * Remembers the direction of the last printable character typed and lets it decide where Home and
 * End put the caret; other keys and all characters go on to the base class.
 */
#include "locale/language_arb.h"

#include "platform/ime/input_language.h"
#include "platform/win32/win_window.h"

CLanguageARB::CLanguageARB() = default;

CLanguageARB::~CLanguageARB() = default;

void CLanguageARB::OnCharRTL(int code, LPARAM keyData) {
    const int byte = code & 0xFF;
    // Control codes such as backspace (8) leave the direction as it was.
    if (byte >= 32) {
        RightToLeftInput = byte > 127;
    }
    OnChar(code, keyData);
}

void CLanguageARB::OnKeyDownRTL(int virtualKey, LPARAM keyData) {
    if (!RightToLeftInput || (virtualKey != VK_HOME && virtualKey != VK_END)) {
        OnKeyDown(virtualKey, keyData);
        return;
    }
    const int target = virtualKey == VK_END ? 0 : TextLength();
    if (platform::ime::IsModifierKeyHeld(VK_SHIFT)) {
        // Anchor stays put, so the selection stretches from it to the target.
        Caret = target;
    } else if (!platform::ime::IsModifierKeyHeld(VK_CONTROL)) {
        Caret = Anchor = target;
    }
}
