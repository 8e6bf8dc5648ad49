// The Input Method Manager calls the client makes, in their Windows shape. The host's
// text input (SDL's text-editing and text-input events, see sdl_text_input.h) feeds one
// input context for the process: the composition string, its cursor, the last result
// string and, when the host reports one, a candidate list.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "platform/win32/win_window.h"

// Window messages of the input method not used by the window layer itself.
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;

// WM_IME_COMPOSITION lParam bits and ImmGetCompositionString indexes.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;

// WM_IME_NOTIFY commands.
constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;

// ImmNotifyIME actions and values.
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CANCEL = 0x0004;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// A candidate list record: the header, then dwCount offsets (from the record's start)
// of zero-terminated UTF-16 strings that follow in the same block.
struct CANDIDATELIST {
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};

constexpr DWORD IME_CAND_READ = 0x0001;

// The input context of the window, or null when the host has no text input.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);

// GCS_COMPSTR and GCS_RESULTSTR copy the string (UTF-16, or bytes in the service code
// page for the A form) and return its size in bytes; a buffer size of 0 asks for the size.
// GCS_CURSORPOS returns the cursor position (characters, or bytes for the A form).
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);

// The size of candidate list `index` in bytes, 0 when there is none; fills `list` when
// `bufferBytes` holds it.
DWORD ImmGetCandidateListW(HIMC context, DWORD index, CANDIDATELIST* list, DWORD bufferBytes);

// NI_COMPOSITIONSTR with CPS_CANCEL drops the composition (also in the host's input method).
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);

// The key behind the last VK_PROCESSKEY key-down, VK_PROCESSKEY when unknown.
UINT ImmGetVirtualKey(HWND window);

namespace platform::ime {

// A window message the input method produced, for the window procedure.
struct ImeMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// For the window layer's key-downs: while a composition is open the key is taken by the
// input method and VK_PROCESSKEY is returned (ImmGetVirtualKey then gives the key);
// otherwise the key comes back unchanged.
int TranslateKeyDown(int virtualKey);

// Candidates as far as the host reports them (SDL 2 reports none). Stores the list and
// returns the WM_IME_NOTIFY message to deliver: open or change, or close for an empty list.
ImeMessage SetCandidates(const std::vector<std::u16string>& candidates, int selection, int pageSize);

// Whether ImmGetContext hands out a context (on by default).
void SetContextAvailable(bool available);

// Drops all input-method state (composition, result, candidates, keys).
void Reset();

} // namespace platform::ime
