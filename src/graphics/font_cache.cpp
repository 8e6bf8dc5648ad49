/*
 * Maps face kinds to GDI fonts and keeps the handles for reuse. GetFont searches its entries for
 * the exact request; on a miss, embedded kinds go through a fixed LOGFONTA, while other kinds have
 * a face name chosen from those installed for the charset. The cache owns the handles GetFont
 * returns, and they stay valid until Release or destruction, whereas a MakeEmbeddedFont handle
 * belongs to its caller.
 */
#include "graphics/font_cache.h"

#include <cstring>

#include "platform/gdi/gdi_font.h"
#include "platform/win32/ascii_case.h"

// Being a global, it deletes any fonts still cached when the program's static objects are
// destroyed.
CFontCache g_fontCache;

namespace {

struct SystemFace {
    int charset;
    const char* primary; // in the face's own language, bytes in the charset's code page
    const char* fallback;
};

// Face kinds 0-11. The primary names of kinds 0-4: "굴림" in code page 949,
// "ＭＳ Ｐゴシック" in 932, "宋体" in 936 and "細明體" in 950.
constexpr SystemFace kSystemFaces[] = {
    {HANGUL_CHARSET, "\xB1\xBC\xB8\xB2", "Gulim"},
    {ANSI_CHARSET, "Arial", "Arial"},
    {SHIFTJIS_CHARSET, "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "MS Gothic"},
    {GB2312_CHARSET, "\xCB\xCE\xCC\xE5", "SimSun"},
    {CHINESEBIG5_CHARSET, "\xB2\xD3\xA9\xFA\xC5\xE9", "MingLiU"},
    {THAI_CHARSET, "Tahoma", "Tahoma"},
    {TURKISH_CHARSET, "Arial", "Arial"},
    {ANSI_CHARSET, "Verdana", "Verdana"},
    {ANSI_CHARSET, "Verdana", "Verdana"},
    {RUSSIAN_CHARSET, "Arial", "Arial"},
    {VIETNAMESE_CHARSET, "Arial", "Arial"},
    {ARABIC_CHARSET, "Tahoma", "Tahoma"},
};
constexpr int kSystemFaceCount = static_cast<int>(sizeof(kSystemFaces) / sizeof(kSystemFaces[0]));

// Face kinds 20-28.
constexpr const char* kEmbeddedFaces[] = {
    "Font01_10.eot", "Font02_10.eot", "Font03_10.eot", "Font04_10.eot", "Font09_10.eot",
    "Font05_10.eot", "Font07_10.eot", "Font08_10.eot", "Font06_10.eot",
};

// The face that MakeEmbeddedFont uses for a kind outside 20-28.
constexpr int kDefaultEmbeddedFace = 22;

struct FamilySearch {
    const char* name;
    bool found;
};

// Called by GDI for each enumerated font, with the FamilySearch passed through param. Returning 0
// stops the enumeration at the first match and 1 continues it.
int MatchFamily(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM param) {
    auto* search = reinterpret_cast<FamilySearch*>(param);
    if (platform::EqualIgnoringAsciiCase(logFont->lfFaceName, search->name)) {
        search->found = true;
        return 0;
    }
    return 1;
}

// True when a font family of that name (bytes in the charset's code page) exists for the charset.
bool FamilyExists(const std::string& name, int charset) {
    LOGFONTA query{};
    query.lfCharSet = static_cast<BYTE>(charset);
    FamilySearch search{name.c_str(), false};
    EnumFontFamiliesExA(nullptr, &query, MatchFamily, reinterpret_cast<LPARAM>(&search), 0);
    return search.found;
}

// The kind must be 20-28: for others GetEmbeddedFaceName returns null, which strncpy cannot read.
LOGFONTA EmbeddedLogFont(int faceKind) {
    LOGFONTA logFont{};
    // Works out to -13; a negative height asks GDI for the character height rather than the cell
    // height.
    logFont.lfHeight = -MulDiv(13, 72, 72);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_RASTER_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = PROOF_QUALITY;
    // Copies at most LF_FACESIZE - 1 bytes into a zeroed structure, so the name stays terminated.
    std::strncpy(logFont.lfFaceName, GetEmbeddedFaceName(faceKind), LF_FACESIZE - 1);
    return logFont;
}

bool IsEmbeddedFace(int faceKind) { return faceKind >= kFirstEmbeddedFace && faceKind <= kLastEmbeddedFace; }

} // namespace

int GetFaceCharset(int faceKind) {
    // The table's entries 12-23 are 0; kinds outside it take the default charset 0
    // instead of reading past its end.
    if (faceKind < 0 || faceKind >= kFaceCharsetCount || faceKind >= kSystemFaceCount) {
        return ANSI_CHARSET;
    }
    return kSystemFaces[faceKind].charset;
}

const char* GetPrimaryFaceName(int faceKind) {
    return faceKind >= 0 && faceKind < kSystemFaceCount ? kSystemFaces[faceKind].primary : nullptr;
}

const char* GetFallbackFaceName(int faceKind) {
    return faceKind >= 0 && faceKind < kSystemFaceCount ? kSystemFaces[faceKind].fallback : nullptr;
}

const char* GetEmbeddedFaceName(int faceKind) {
    // The table position is the kind minus 20, and file numbers do not follow it: kind 24 gives
    // entry 4, "Font09_10.eot".
    return IsEmbeddedFace(faceKind) ? kEmbeddedFaces[faceKind - kFirstEmbeddedFace] : nullptr;
}

std::string ChooseFaceName(const char* primary, const char* fallback, int charset) {
    for (const char* face : {primary, fallback}) {
        if (face == nullptr || face[0] == '\0') {
            continue;
        }
        // The name must exist for this charset; a family installed only for others does not count.
        if (FamilyExists(face, charset)) {
            return face;
        }
    }
    return std::string();
}

CFontCache::~CFontCache() { Release(); }

HFONT CFontCache::GetFont(int faceKind, int size, int charset, bool bold, bool italic) {
    const BYTE boldFlag = bold ? 1 : 0;
    const BYTE italicFlag = italic ? 1 : 0;
    // The key is the request as given, even for embedded kinds that ignore most of it: kind 22 at
    // sizes 12 and 14 makes two entries with identical fonts.
    for (const Entry& entry : m_entries) {
        if (entry.faceKind == faceKind && entry.size == size && entry.charset == charset && entry.bold == boldFlag &&
            entry.italic == italicFlag) {
            return entry.font;
        }
    }
    HFONT font = nullptr;
    if (IsEmbeddedFace(faceKind)) {
        // Size, weight, slant and charset of the request do not apply to these faces.
        const LOGFONTA logFont = EmbeddedLogFont(faceKind);
        font = CreateFontIndirectA(&logFont);
    } else {
        const std::string face = ChooseFaceName(GetPrimaryFaceName(faceKind), GetFallbackFaceName(faceKind), charset);
        // The size goes to GDI unchanged, so a positive value is a cell height and a negative one
        // a character height.
        font = CreateFontA(size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italicFlag, 0, 0, static_cast<DWORD>(charset),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face.c_str());
    }
    // A failure is not stored, so the next identical request tries again.
    if (font != nullptr) {
        m_entries.push_back(Entry{faceKind, size, charset, boldFlag, italicFlag, font});
    }
    return font;
}

void CFontCache::Release() {
    for (const Entry& entry : m_entries) {
        // No cached font may still be selected into a device context here, and handles given out
        // earlier are dead afterwards.
        DeleteObject(entry.font);
    }
    m_entries.clear();
}

HFONT MakeEmbeddedFont(int faceKind) {
    // The kind is replaced before the call because EmbeddedLogFont needs one with a name.
    const LOGFONTA logFont = EmbeddedLogFont(IsEmbeddedFace(faceKind) ? faceKind : kDefaultEmbeddedFace);
    return CreateFontIndirectA(&logFont);
}
