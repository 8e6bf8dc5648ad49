/*
 * Makes, finds and frees logical fonts, lists the font families of a charset and offers the
 * rounding helper MulDiv. An HFONT is the address of a FontObject used as a key: FontFromHandle
 * compares it with the default font and the shared table and never dereferences it, so an unknown
 * handle gives null. CreateFontA fills a LOGFONTA and hands it to CreateFontIndirectA, which
 * stores the font in the table that owns it until DeleteObject or ResetGdi.
 */
#include "platform/gdi/gdi_font.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/gdi/face_catalog.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi_text_state.h"
#include "platform/win32/ascii_case.h"
#include "platform/win32/code_page.h"

namespace platform::gdi {
namespace {

// Owns the font objects. The default font stays out of the map, so DeleteObject does not find its
// handle and returns FALSE for it.
struct FontTable {
    std::unordered_map<HFONT, std::unique_ptr<FontObject>> fonts;
    std::unique_ptr<FontObject> defaultFont;
};

// Never destroyed: global objects delete their fonts from their destructors at exit.
FontTable& Fonts() {
    static auto* table = new FontTable();
    return *table;
}

HFONT HandleOf(const FontObject* font) { return reinterpret_cast<HFONT>(const_cast<FontObject*>(font)); }

// The family name in the code page, when every character converts.
bool FamilyInCodePage(const std::string& utf8, UINT codePage, std::string* name) {
    *name = platform::FromUtf8(utf8, codePage);
    // A character the code page lacks does not survive the way back, so the comparison fails. A
    // family name in kanji, for example, does not pass for code page 1252.
    return platform::ToUtf8(*name, codePage) == utf8;
}

} // namespace

FontObject* FontFromHandle(HFONT font) {
    if (font == nullptr) {
        return nullptr;
    }
    FontTable& table = Fonts();
    if (table.defaultFont != nullptr && HandleOf(table.defaultFont.get()) == font) {
        return table.defaultFont.get();
    }
    auto it = table.fonts.find(font);
    return it != table.fonts.end() ? it->second.get() : nullptr;
}

HFONT GetDefaultFont() {
    FontTable& table = Fonts();
    // Made on first request, and made anew after ResetGdi has dropped it.
    if (table.defaultFont == nullptr) {
        LOGFONTA logFont{};
        logFont.lfHeight = 16;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        table.defaultFont = std::make_unique<FontObject>(logFont);
    }
    return HandleOf(table.defaultFont.get());
}

UINT CharsetCodePage(int charset) {
    // Charsets without a case of their own, ANSI_CHARSET and SYMBOL_CHARSET among them, use code
    // page 1252.
    switch (charset) {
    case DEFAULT_CHARSET: return CP_ACP;
    case SHIFTJIS_CHARSET: return 932;
    case HANGUL_CHARSET: return 949;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case VIETNAMESE_CHARSET: return 1258;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case RUSSIAN_CHARSET: return 1251;
    case THAI_CHARSET: return 874;
    case EASTEUROPE_CHARSET: return 1250;
    default: return 1252;
    }
}

void ResetGdi() {
    // DC states go first so that no DC is left with the handle of a freed font; the fonts then go
    // before the face store.
    ResetDcStates();
    FontTable& table = Fonts();
    table.fonts.clear();
    table.defaultFont.reset();
    ResetFaceStore();
    ResetFaceCatalog();
}

} // namespace platform::gdi

using platform::gdi::FontObject;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = static_cast<BYTE>(italic);
    logFont.lfUnderline = static_cast<BYTE>(underline);
    logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr) {
        // At most 31 bytes are copied into the zeroed array, so the last byte stays 0 and a longer
        // name is cut but still terminated.
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&logFont);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (logFont == nullptr) {
        return nullptr;
    }
    auto font = std::make_unique<FontObject>(*logFont);
    if (!font->IsValid()) {
        return nullptr;
    }
    // The handle has to be read before the move, since font.get() is null afterwards.
    HFONT handle = reinterpret_cast<HFONT>(font.get());
    platform::gdi::Fonts().fonts.emplace(handle, std::move(font));
    return handle;
}

BOOL DeleteObject(HFONT font) {
    auto& fonts = platform::gdi::Fonts().fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        return FALSE;
    }
    // Deselecting comes before the erase so that no DC state still names the font when its object
    // is destroyed.
    platform::gdi::DeselectFont(font);
    fonts.erase(it);
    return TRUE;
}

int GetObjectA(HFONT font, int size, LOGFONTA* logFont) {
    const FontObject* object = platform::gdi::FontFromHandle(font);
    if (object == nullptr) {
        return 0;
    }
    // Without a buffer, the call reports the size the caller has to provide.
    if (logFont == nullptr) {
        return static_cast<int>(sizeof(LOGFONTA));
    }
    // A smaller buffer receives just the leading bytes of the struct; a larger size is cut to the
    // struct's own.
    const int copied = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
    if (copied <= 0) {
        return 0;
    }
    std::memcpy(logFont, &object->GetLogFont(), static_cast<std::size_t>(copied));
    return copied;
}

int EnumFontFamiliesExA(HDC dc, const LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM param, DWORD flags) {
    (void)dc;
    (void)flags;
    if (logFont == nullptr || proc == nullptr) {
        return 0;
    }
    const BYTE charset = logFont->lfCharSet;
    const UINT codePage = platform::gdi::CharsetCodePage(charset);
    char wanted[LF_FACESIZE] = {};
    std::memcpy(wanted, logFont->lfFaceName, LF_FACESIZE - 1);
    int result = 1;
    for (const std::string& family : platform::gdi::ListFamilies(charset)) {
        std::string name;
        // Skips families whose name the A interface cannot carry: not convertible to the code
        // page, empty, or too long for lfFaceName with its terminator (31 bytes still fit, 32 do
        // not).
        if (!platform::gdi::FamilyInCodePage(family, codePage, &name) || name.empty() || name.size() >= LF_FACESIZE) {
            continue;
        }
        // An empty wanted name lets every family through.
        if (wanted[0] != '\0' && !platform::EqualIgnoringAsciiCase(name, wanted)) {
            continue;
        }
        LOGFONTA found{};
        found.lfWeight = FW_NORMAL;
        // DEFAULT_CHARSET is only a request for any charset, so the callback is given ANSI_CHARSET
        // in its place.
        found.lfCharSet = charset == DEFAULT_CHARSET ? ANSI_CHARSET : charset;
        std::memcpy(found.lfFaceName, name.c_str(), name.size());
        TEXTMETRICA metrics{};
        metrics.tmWeight = FW_NORMAL;
        metrics.tmCharSet = found.lfCharSet;
        // Both structs are locals of this pass, so the callback has to copy what it wants to keep.
        // Its last result becomes the return value, which is 1 when no family matched.
        result = proc(&found, &metrics, TRUETYPE_FONTTYPE, param);
        if (result == 0) {
            break;
        }
    }
    return result;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // The product of two 32-bit values fits in 64 bits, so it cannot overflow before the division.
    const long long product = static_cast<long long>(number) * numerator;
    long long quotient = product / denominator;
    const long long remainder = product % denominator;
    // Halves round away from zero.
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator))) {
        // Division truncates toward zero, so the correction moves one step away from it. The sign
        // comes from the operands because the quotient may be 0: -1 * 1 / 2 has quotient 0 and
        // remainder -1, and gives -1.
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    }
    // A result outside the int range gives -1, as a zero denominator does; -1 can also be a
    // genuine result.
    if (quotient > 0x7FFFFFFFLL || quotient < -0x80000000LL) {
        return -1;
    }
    return static_cast<int>(quotient);
}
