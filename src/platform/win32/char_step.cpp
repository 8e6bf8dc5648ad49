/*
 * Steps forward by testing for a lead byte, and backward by repeating forward steps from the start
 * of the text.
 */
#include "platform/win32/char_step.h"

#include "platform/win32/code_page.h"

LPSTR CharNextExA(WORD codePage, LPCSTR current, DWORD) {
    if (current == nullptr) {
        return nullptr;
    }
    if (*current == '\0') {
        return const_cast<LPSTR>(current);
    }
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(*current)) && current[1] != '\0') {
        return const_cast<LPSTR>(current + 2);
    }
    return const_cast<LPSTR>(current + 1);
}

LPSTR CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags) {
    if (start == nullptr || current == nullptr || current <= start) {
        return const_cast<LPSTR>(start);
    }
    LPCSTR position = start;
    while (*position != '\0') {
        LPCSTR next = CharNextExA(codePage, position, flags);
        // Stops at the last character that begins before current. If current points at a trail
        // byte, that is the start of its own character.
        if (next >= current) {
            break;
        }
        position = next;
    }
    return const_cast<LPSTR>(position);
}
