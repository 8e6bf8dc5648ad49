/*
 * Converts text between code pages, UTF-16 and UTF-8 through iconv, in the shape of the Windows
 * calls and as string helpers. Each conversion resolves the code page, looks up its iconv name and
 * runs Convert, which replaces what it cannot map instead of stopping. The service code page is
 * shared by the whole process and stands in for CP_ACP; the iconv descriptors are kept per thread.
 */
#include "platform/win32/code_page.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

namespace {

// Atomic because threads may convert text while it is being set.
std::atomic<UINT> g_serviceCodePage{949};

UINT Resolve(UINT codePage) { return codePage == CP_ACP ? g_serviceCodePage.load() : codePage; }

// A null result marks an unsupported code page; the callers test for it before converting.
const char* IconvName(UINT codePage) {
    switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1145: return "IBM1145";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
    }
}

// iconv descriptors are not thread-safe: each thread keeps its own.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& entry : m_handles) {
            iconv_close(entry.second);
        }
    }

    iconv_t Get(const char* to, const char* from) {
        auto key = std::make_pair(std::string(to), std::string(from));
        auto it = m_handles.find(key);
        if (it != m_handles.end()) {
            // Puts a reused descriptor back in its initial state, so nothing left by an earlier
            // conversion affects this one.
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t handle = iconv_open(to, from);
        // A failed open is not stored, so it is tried again on the next call.
        if (handle == reinterpret_cast<iconv_t>(-1)) {
            return handle;
        }
        m_handles.emplace(std::move(key), handle);
        return handle;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> m_handles;
};

thread_local IconvCache t_iconv;

// Converts in, replacing each unconvertible input unit with `replacement` (already in the
// target encoding). Returns false when a replacement was needed.
bool Convert(const char* to, const char* from, const char* in, std::size_t inLen, std::size_t inUnit,
             const std::string& replacement, std::string& out) {
    out.clear();
    iconv_t handle = t_iconv.Get(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    bool clean = true;
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = inLen;
    char buffer[1024];
    while (true) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof(buffer);
        // iconv moves src and srcLeft forward itself, so the next pass goes on where this one
        // stopped. Empty input passes null here and ends as a clean, empty result.
        std::size_t rc = iconv(handle, srcLeft ? &src : nullptr, srcLeft ? &srcLeft : nullptr, &dst, &dstLeft);
        // Must come before the error checks: iconv may have written good output before it stopped.
        out.append(buffer, dst);
        if (rc != static_cast<std::size_t>(-1)) {
            if (srcLeft == 0) {
                // Flush any shift state.
                dst = buffer;
                dstLeft = sizeof(buffer);
                iconv(handle, nullptr, nullptr, &dst, &dstLeft);
                out.append(buffer, dst);
                return clean;
            }
            continue;
        }
        // The buffer is full, which is no fault of the text; the next pass starts with it empty.
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (truncated sequence): replace one unit and go on.
        clean = false;
        out += replacement;
        // A unit can be less than a character: UTF-8 cut after two bytes of a three-byte sequence
        // gives two replacements with a unit of 1. The minimum keeps srcLeft from wrapping when
        // less than a unit is left.
        std::size_t skip = srcLeft < inUnit ? srcLeft : inUnit;
        src += skip;
        srcLeft -= skip;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        if (srcLeft == 0) {
            return clean;
        }
    }
}

const std::string kWideReplacement("\xFD\xFF", 2); // U+FFFD in UTF-16LE
const std::string kUtf8Replacement("\xEF\xBF\xBD", 3);

// Empty text counts as ASCII, so the callers return it unchanged.
bool IsAscii(const char* text, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::u16string BytesToU16(const std::string& bytes) {
    // An odd last byte is dropped. The low byte comes first whatever the host's byte order: 00 AC
    // becomes U+AC00.
    std::u16string result(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return result;
}

std::string U16ToBytes(const char16_t* text, std::size_t len) {
    std::string bytes(len * 2, '\0');
    for (std::size_t i = 0; i < len; ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

std::size_t WideLength(const WCHAR* text) {
    std::size_t len = 0;
    while (text[len] != 0) {
        ++len;
    }
    return len;
}

} // namespace

UINT GetACP() { return g_serviceCodePage.load(); }

// Code pages outside these cases have no lead bytes. The ranges differ: 0xB0 leads a pair in 949
// but stands alone in 932.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE c) {
    switch (Resolve(codePage)) {
    case 932: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950: return c >= 0x81 && c <= 0xFE;
    default: return FALSE;
    }
}

BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen) {
    if (src == nullptr || dstLen < 0 || (dstLen > 0 && dst == nullptr) || srcLen < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* name = IconvName(Resolve(codePage));
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A length of -1 includes the terminator in the conversion and the result: "ab" gives 3. With
    // an explicit length, no terminator is added.
    std::size_t len = srcLen == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcLen);
    std::string bytes;
    bool clean = Convert("UTF-16LE", name, src, len, 1, kWideReplacement, bytes);
    // Without the flag, bad input is not an error and its replacements stay in the result.
    if (!clean && (flags & MB_ERR_INVALID_CHARS) != 0) {
        SetLastError(1113); // no mapping for the Unicode character
        return 0;
    }
    std::u16string wide = BytesToU16(bytes);
    // A zero dstLen asks for the size needed, in wide units; dst is not touched.
    if (dstLen == 0) {
        return static_cast<int>(wide.size());
    }
    // The size is checked before the copy, so dst is left unchanged when it is too small.
    if (wide.size() > static_cast<std::size_t>(dstLen)) {
        SetLastError(122); // insufficient buffer
        return 0;
    }
    std::memcpy(dst, wide.data(), wide.size() * sizeof(WCHAR));
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefaultChar) {
    if (src == nullptr || dstLen < 0 || (dstLen > 0 && dst == nullptr) || srcLen < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* name = IconvName(Resolve(codePage));
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t len = srcLen == -1 ? WideLength(src) + 1 : static_cast<std::size_t>(srcLen);
    std::string in = U16ToBytes(src, len);
    // The default text is inserted as it is, so it must already be in the target code page.
    std::string replacement = defaultChar != nullptr ? std::string(defaultChar) : std::string("?");
    std::string out;
    bool clean = Convert(name, "UTF-16LE", in.data(), in.size(), 2, replacement, out);
    // Set before the size checks, so a call that only asks for the size also reports replacements.
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = clean ? FALSE : TRUE;
    }
    if (dstLen == 0) {
        return static_cast<int>(out.size());
    }
    if (out.size() > static_cast<std::size_t>(dstLen)) {
        SetLastError(122);
        return 0;
    }
    std::memcpy(dst, out.data(), out.size());
    return static_cast<int>(out.size());
}

namespace platform {

void SetServiceCodePage(UINT codePage) {
    // CP_ACP must not be stored: Resolve would then return CP_ACP itself, which has no iconv name,
    // and conversions for the service code page would fail.
    if (IsKnownCodePage(codePage) && codePage != CP_ACP) {
        g_serviceCodePage.store(codePage);
    }
}

bool IsKnownCodePage(UINT codePage) { return IconvName(Resolve(codePage)) != nullptr; }

std::u16string ToWide(const std::string& text, UINT codePage) {
    const char* name = IconvName(Resolve(codePage));
    // An unknown code page gives empty text here and in FromWide, while ToUtf8 and FromUtf8 return
    // their input unchanged.
    if (name == nullptr) {
        return std::u16string();
    }
    std::string bytes;
    Convert("UTF-16LE", name, text.data(), text.size(), 1, kWideReplacement, bytes);
    return BytesToU16(bytes);
}

std::string FromWide(const std::u16string& text, UINT codePage) {
    const char* name = IconvName(Resolve(codePage));
    if (name == nullptr) {
        return std::string();
    }
    std::string in = U16ToBytes(text.data(), text.size());
    std::string out;
    Convert(name, "UTF-16LE", in.data(), in.size(), 2, "?", out);
    return out;
}

std::string ToUtf8(const std::string& text, UINT codePage) {
    // ASCII text skips iconv altogether, whatever the code page.
    if (IsAscii(text.data(), text.size())) {
        return text;
    }
    const char* name = IconvName(Resolve(codePage));
    if (name == nullptr) {
        return text;
    }
    std::string out;
    Convert("UTF-8", name, text.data(), text.size(), 1, kUtf8Replacement, out);
    return out;
}

std::string FromUtf8(const std::string& utf8, UINT codePage) {
    if (IsAscii(utf8.data(), utf8.size())) {
        return utf8;
    }
    const char* name = IconvName(Resolve(codePage));
    if (name == nullptr) {
        return utf8;
    }
    std::string out;
    // Characters missing from the target page become "?"; the result of Convert is not passed on,
    // so the caller is not told of the loss.
    Convert(name, "UTF-8", utf8.data(), utf8.size(), 1, "?", out);
    return out;
}

} // namespace platform
