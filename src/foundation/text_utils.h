// Small text and number helpers shared across the client: printf-style formatting,
// grouped numbers, hexadecimal texts, double-byte aware case conversion, code-page
// conversions and the clipboard. None keeps state between calls.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win_types.h"

// Formats into `out` (any length) and returns it.
std::string& FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same with the arguments of a variadic caller; `args` is used up.
std::string& FormatStringV(std::string& out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

// Decimal text of `value` with a "," before every group of three digits, written into
// `buffer` of `size` bytes; a text that does not fit is cut and always terminated.
char* FormatNumber(std::int32_t value, char* buffer, std::size_t size);
char* FormatNumber64(std::int64_t value, char* buffer, std::size_t size);

// The decimal number at the start of `text` (strtoll rules), limited to the int range.
std::int32_t ParseDecimalClamped(const char* text);

// A number written with "," groups (and "-" signs removed), cut to 9 digits.
std::int32_t ParseGroupedNumber(const char* text);

// "0x%02x, 0x%02x, ..." of a zero-terminated byte string; null gives "".
std::string FormatHexBytes(const char* bytes);

// Replaces the escapes \r, \n and \" by the characters they stand for.
void UnescapeText(std::string& text);

// Lower-cases A-Z bytes, stepping over double-byte characters (a byte of 0x80 and up,
// or zero, together with the byte after it).
void MakeLowerDBCS(std::string& text);
// Lower-cases A-Z bytes that are whole characters of `codePage` (CP_ACP: the service code
// page): the trail byte of a double-byte character stays. Unlike the form above, a letter
// after a single-byte character of 0x80 and up (accented Latin, Cyrillic, half-width kana)
// is lowered too.
void MakeLowerDBCS(std::string& text, UINT codePage);
void MakeLowerDBCSList(std::list<std::string>& texts);
void MakeUpperDBCSList(std::list<std::string>& texts);

// The words of a typed command line: ASCII white space separates words, a run in double
// quotes is one word without its quotes, and "//" outside quotes ends the line. A word
// keeps at most kMaxCommandWord bytes (a longer one is cut, never splitting a double-byte
// character).
constexpr std::size_t kMaxCommandWord = 1023;
std::vector<std::string> SplitCommandWords(const char* line);

// Code-page conversions. The wide string stands for a BSTR; failure gives an empty string.
std::u16string MultiByteToBSTR(UINT codePage, const char* text);
std::string& WideToMultiByte(std::string& out, UINT codePage, const WCHAR* text);
std::string ToUTF8(const char* text);
std::string FromUTF8(const char* text);

// Puts a non-empty text on the clipboard as CF_TEXT; true when the clipboard could be opened.
bool CopyTextToClipboard(const std::string& text);

// True for a plain file name: not empty, no folder separator, no "..", no drive.
bool IsPlainFileName(std::string_view name);
