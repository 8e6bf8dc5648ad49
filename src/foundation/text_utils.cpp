/*
 * Formats, parses, splits and converts text, and passes it to the clipboard. The number formatters
 * print plain digits and share one grouping step, and most of the case functions share one byte
 * walk that steps over double-byte pairs. Conversions between the ANSI code page and UTF-8 go
 * through UTF-16 in two steps. Bad or null input mostly ends in an empty or zero result rather
 * than an error, but some functions need a valid pointer.
 */
#include "foundation/text_utils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"

std::string& FormatString(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatStringV(out, format, args);
    va_end(args);
    return out;
}

// Tries a stack buffer first and formats a second time only when the text needs 512 bytes or more.
// Arguments must not point into `out`, which is resized before that second pass.
std::string& FormatStringV(std::string& out, const char* format, va_list args) {
    char small[512];
    va_list again;
    // The first vsnprintf uses up `args`, so the second pass needs its own copy, taken beforehand.
    va_copy(again, args);
    int needed = std::vsnprintf(small, sizeof(small), format, args);
    if (needed < 0) {
        out.clear();
    } else if (static_cast<std::size_t>(needed) < sizeof(small)) {
        out.assign(small, static_cast<std::size_t>(needed));
    } else {
        out.resize(static_cast<std::size_t>(needed));
        // The size passed includes the terminator, which lands on the string's own closing null.
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return out;
}

namespace {

// Groups the digits of a decimal text; a leading minus sign stays in front of the digits.
char* GroupDigits(const char* plain, char* buffer, std::size_t size) {
    // There is no room even for a terminator, so nothing is written.
    if (buffer == nullptr || size == 0) {
        return buffer;
    }
    std::string grouped;
    const char* digits = plain;
    if (*digits == '-') {
        grouped += '-';
        ++digits;
    }
    std::size_t n = std::strlen(digits);
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5. The test on i keeps 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    // One byte is kept for the terminator: with a size of 6, "1,234,567" is cut to "1,234".
    std::size_t length = grouped.size() < size ? grouped.size() : size - 1;
    std::memcpy(buffer, grouped.data(), length);
    buffer[length] = '\0';
    return buffer;
}

bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Shifts the single-byte letters that `pick` accepts by `delta`, skipping double-byte pairs.
void ShiftSingleBytes(std::string& text, bool (*pick)(unsigned char), int delta) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The byte after is skipped unseen because a trail byte can have the value of an ASCII
        // letter, and shifting it would turn the pair into another character.
        if (c >= 0x80 || c == 0) {
            i += 2; // lead byte and its trail byte; a lead byte at the end ends the walk
            continue;
        }
        if (pick(c)) {
            text[i] = static_cast<char>(c + delta);
        }
        ++i;
    }
}

} // namespace

char* FormatNumber(std::int32_t value, char* buffer, std::size_t size) {
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char plain[16];
    std::snprintf(plain, sizeof(plain), "%d", value);
    return GroupDigits(plain, buffer, size);
}

char* FormatNumber64(std::int64_t value, char* buffer, std::size_t size) {
    char plain[32];
    std::snprintf(plain, sizeof(plain), "%lld", static_cast<long long>(value));
    return GroupDigits(plain, buffer, size);
}

std::int32_t ParseDecimalClamped(const char* text) {
    // strtoll itself stops at the 64-bit limits, so even an overlong number arrives here with the
    // right sign: 3000000000 ends as 2147483647. Text without a number gives 0; null is not
    // allowed.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::int32_t ParseGroupedNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // Fewer than four characters cannot hold a digit group, so they are read directly, sign
    // included.
    if (std::strlen(text) < 4) {
        return std::atoi(text);
    }
    std::string kept;
    // Nine digits always fit an int: "1,234,567,890" is read as 123456789.
    for (const char* p = text; *p != '\0' && kept.size() < 9; ++p) {
        if (*p != ',' && *p != '-') {
            kept += *p;
        }
    }
    return std::atoi(kept.c_str());
}

std::string FormatHexBytes(const char* bytes) {
    std::string out;
    if (bytes == nullptr) {
        return out;
    }
    char item[16];
    for (const char* p = bytes; *p != '\0'; ++p) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would print 0xe9 as
        // 0xffffffe9.
        std::snprintf(item, sizeof(item), p == bytes ? "0x%02x" : ", 0x%02x", static_cast<unsigned char>(*p));
        out += item;
    }
    return out;
}

void UnescapeText(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end, is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'r' || next == 'n' || next == '"') {
                out += next == 'r' ? '\r' : (next == 'n' ? '\n' : '"');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    text.swap(out);
}

namespace {

bool IsCommandSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'; }

// Appends one character of the line (two bytes for a lead byte with its trail) to the
// word while it fits; answers the bytes taken from the line.
std::size_t TakeWordChar(const char* at, std::string& word) {
    // The check on the second byte keeps a lead byte at the end of the line from taking the
    // terminator as its trail, which would carry the caller past the end.
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(*at)) != 0 && at[1] != '\0' ? 2 : 1;
    if (word.size() + width <= kMaxCommandWord) {
        word.append(at, width);
    }
    // The width is returned even when the character was not stored, so the caller still moves past
    // the excess of a long word.
    return width;
}

} // namespace

// Each outer pass skips white space and collects one word. The line say "a b"c //x gives the two
// words say and a bc.
std::vector<std::string> SplitCommandWords(const char* line) {
    std::vector<std::string> words;
    if (line == nullptr) {
        return words;
    }
    const char* at = line;
    while (true) {
        while (IsCommandSpace(*at)) {
            ++at;
        }
        if (*at == '\0' || (at[0] == '/' && at[1] == '/')) {
            return words;
        }
        std::string word;
        bool quoted = false;
        bool ended = false;
        while (*at != '\0') {
            if (*at == '"') {
                // Quotes only switch the mode and do not end a word, so quoted and unquoted parts
                // join up. An empty pair gives an empty word, and an unclosed quote runs to the
                // end of the line.
                quoted = !quoted;
                ++at;
            } else if (!quoted && IsCommandSpace(*at)) {
                break;
            } else if (!quoted && at[0] == '/' && at[1] == '/') {
                // A comment directly after a word still lets that word be stored before the
                // function returns.
                ended = true;
                break;
            } else {
                at += TakeWordChar(at, word);
            }
        }
        words.push_back(word);
        if (ended) {
            return words;
        }
    }
}

void MakeLowerDBCS(std::string& text) { ShiftSingleBytes(text, IsAsciiUpper, 32); }

void MakeLowerDBCS(std::string& text, UINT codePage) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte with nothing after it is treated as a single byte; it is no ASCII letter, so
        // it stays unchanged.
        if (IsDBCSLeadByteEx(codePage, c) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (IsAsciiUpper(c)) {
            text[i] = static_cast<char>(c + 32);
        }
        ++i;
    }
}

void MakeLowerDBCSList(std::list<std::string>& texts) {
    for (std::string& text : texts) {
        ShiftSingleBytes(text, IsAsciiUpper, 32);
    }
}

void MakeUpperDBCSList(std::list<std::string>& texts) {
    for (std::string& text : texts) {
        ShiftSingleBytes(text, IsAsciiLower, -32);
    }
}

std::u16string MultiByteToBSTR(UINT codePage, const char* text) {
    if (text == nullptr) {
        return {};
    }
    int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        return {};
    }
    // The first call only measures. Because the length is passed explicitly, no terminator is
    // counted or written.
    int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    int written = MultiByteToWideChar(codePage, 0, text, length, wide.data(), needed);
    wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

std::string& WideToMultiByte(std::string& out, UINT codePage, const WCHAR* text) {
    out.clear();
    if (text == nullptr) {
        return out;
    }
    int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    if (length == 0) {
        return out;
    }
    int needed = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return out;
    }
    out.resize(static_cast<std::size_t>(needed));
    // The last two arguments must stay null, since Windows rejects them for CP_UTF8.
    int written = WideCharToMultiByte(codePage, 0, text, length, out.data(), needed, nullptr, nullptr);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string ToUTF8(const char* text) {
    std::u16string wide = MultiByteToBSTR(CP_ACP, text);
    std::string out;
    return WideToMultiByte(out, CP_UTF8, wide.c_str());
}

std::string FromUTF8(const char* text) {
    std::u16string wide = MultiByteToBSTR(CP_UTF8, text);
    std::string out;
    // Characters that the ANSI code page lacks cannot survive this step; Windows puts a substitute
    // in their place.
    return WideToMultiByte(out, CP_ACP, wide.c_str());
}

bool CopyTextToClipboard(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    // The clipboard requires movable memory. The extra zeroed byte serves as the terminator, as
    // only the text itself is copied in.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (block == nullptr) {
        return false;
    }
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; after a failure it is
    // still ours.
    if (SetClipboardData(CF_TEXT, block) == nullptr) {
        GlobalFree(block);
    }
    CloseClipboard();
    return true;
}

bool IsPlainFileName(std::string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return false;
    }
    return name.find_first_of("/\\:") == std::string_view::npos;
}
