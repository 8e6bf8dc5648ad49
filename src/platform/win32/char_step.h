// Stepping through multibyte text one character at a time, as CharNextExA and
// CharPrevExA do: a lead byte of the code page and the byte after it form one
// character. Code page 0 stands for the service code page.
#pragma once

#include "platform/win32/win_types.h"

// The position of the next character; `current` itself at the terminating zero.
// A lead byte followed by the terminator counts as one byte.
LPSTR CharNextExA(WORD codePage, LPCSTR current, DWORD flags);

// The position of the character before `current`, found by walking from `start`;
// `start` when `current` is at or before it.
LPSTR CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags);
