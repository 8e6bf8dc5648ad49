// The clipboard and the global memory blocks it takes, in the shape the client calls them.
// Text goes to the desktop clipboard through SDL when SDL's video is running, and to an
// in-process clipboard otherwise (headless runs, tests). CF_TEXT is in the service code page.
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

using HGLOBAL = void*;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of the block on success.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays owned by the clipboard; valid until the clipboard is closed.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
