// Code-page conversions for the service code pages, on iconv.
// Strings inside the client stay bytes in the service code page; these
// functions convert only at the platform edge (files, fonts, clipboard, titles).
#pragma once

#include <string>

#include "platform/win32/win_types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

// The current code page: the service code page once the client information set it.
UINT GetACP();

// MultiByteToWideChar and WideCharToMultiByte as the client calls them. A source
// length of -1 means "up to and including the terminating zero". A destination size
// of 0 asks for the needed size. Returns the count written (or needed), 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefaultChar);

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);
BOOL IsDBCSLeadByte(BYTE testChar);

namespace platform {

// Sets the code page GetACP and CP_ACP stand for.
void SetServiceCodePage(UINT codePage);

// True when the code page is one the client knows (the service code pages and UTF-8).
bool IsKnownCodePage(UINT codePage);

// Whole-string conversions. Bytes that don't convert become U+FFFD (to wide or UTF-8)
// or '?' (to the code page); the functions never fail on bad input.
std::u16string ToWide(const std::string& text, UINT codePage = CP_ACP);
std::string FromWide(const std::u16string& text, UINT codePage = CP_ACP);
std::string ToUtf8(const std::string& text, UINT codePage = CP_ACP);
std::string FromUtf8(const std::string& utf8, UINT codePage = CP_ACP);

} // namespace platform
