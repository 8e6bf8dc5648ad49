/*
 * Follows typed characters to tell whether input runs right to left, and while it does swaps the
 * targets of Home and End.
 */
#include "app/language_arb.h"

#include "platform/ime/input_language.h"

namespace {

constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyEnd = 0x23;
constexpr int kKeyHome = 0x24;

} // namespace

CLanguageARB::CLanguageARB() = default;

CLanguageARB::~CLanguageARB() = default;

void CLanguageARB::OnCharRTL(int code, LPARAM keyData) {
    const int byte = code & 0xFF;
    // Control codes leave the direction alone; 65 clears it, 199 sets it.
    if (byte >= 32) {
        RightToLeftInput = byte > 127;
    }
    OnChar(code, keyData);
}

void CLanguageARB::OnKeyDownRTL(int virtualKey, LPARAM keyData) {
    if (!RightToLeftInput || (virtualKey != kKeyHome && virtualKey != kKeyEnd)) {
        OnKeyDown(virtualKey, keyData);
        return;
    }
    const int target = virtualKey == kKeyEnd ? 0 : TextLength();
    // Shift moves only the caret, so Anchor keeps the selection's other end.
    if (platform::ime::IsModifierKeyHeld(kKeyShift)) {
        Caret = target;
    } else if (!platform::ime::IsModifierKeyHeld(kKeyControl)) {
        Caret = Anchor = target;
    }
}
