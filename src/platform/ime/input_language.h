// The user's input and interface language in their Windows shape, taken from the
// host's locale (LC_ALL, LC_MESSAGES, then LANG), and the Shift and Ctrl state.
#pragma once

#include "platform/win32/win_types.h"

struct HKL__;
using HKL = HKL__*;
using LANGID = WORD;

constexpr WORD PRIMARYLANGID(WORD langId) { return static_cast<WORD>(langId & 0x3FF); }
constexpr WORD SUBLANGID(WORD langId) { return static_cast<WORD>(langId >> 10); }

// The keyboard layout of a thread; its low word is the input language id.
HKL GetKeyboardLayout(DWORD threadId);
LANGID GetUserDefaultLangID();

namespace platform::ime {

// The language id of a locale name such as "ko_KR.UTF-8"; 0x0409 (English, US) for
// names it does not know.
LANGID LangIdFromLocale(const char* locale);

// True while Shift (0x10) or Ctrl (0x11) is held; false for other keys.
bool IsModifierKeyHeld(int virtualKey);

} // namespace platform::ime
