#include "platform/gdi/font_object.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/fonts/embedded_faces.h"
#include "platform/gdi/face_catalog.h"
#include "platform/win32/code_page.h"

namespace platform::gdi {
namespace {

// A request of height 0 gets this cell height.
constexpr int kDefaultCellHeight = 16;
// Weight from which a face that is not bold is emboldened.
constexpr LONG kBoldWeight = 600;
// Horizontal shear of a synthetic italic (x += 0.2126 y), in 16.16.
constexpr FT_Fixed kItalicShear = 0x0366A;

class FaceStore {
public:
    ~FaceStore() { Reset(); }

    FT_Face Open(const FaceLocation& location) {
        const auto key = std::make_pair(location.file, location.index);
        auto it = m_faces.find(key);
        if (it != m_faces.end()) {
            return it->second;
        }
        if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return nullptr;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, location.file.c_str(), location.index, &face) != 0) {
            face = nullptr;
        }
        m_faces[key] = face;
        return face;
    }

    void Reset() {
        for (auto& entry : m_faces) {
            if (entry.second != nullptr) {
                FT_Done_Face(entry.second);
            }
        }
        m_faces.clear();
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
            m_library = nullptr;
        }
    }

private:
    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> m_faces;
};

FaceStore& Faces() {
    static auto* store = new FaceStore();
    return *store;
}

bool IsBoldFace(FT_Face face) {
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) {
        return true;
    }
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->usWeightClass >= kBoldWeight;
}

// The face's cell: the Windows ascent and descent in font units.
void CellUnits(FT_Face face, double* ascent, double* descent) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        *ascent = face->ascender;
        *descent = -face->descender;
    } else {
        *ascent = face->units_per_EM * 0.8;
        *descent = face->units_per_EM * 0.2;
    }
}

std::string FaceNameUtf8(const LOGFONTA& logFont) {
    const std::size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
    return platform::ToUtf8(std::string(logFont.lfFaceName, length), CharsetCodePage(logFont.lfCharSet));
}

} // namespace

ExtraFaceLookup& ExtraLookup() {
    static ExtraFaceLookup lookup = platform::FindEmbeddedFace;
    return lookup;
}

ExtraFaceLookup SetExtraFaceLookup(ExtraFaceLookup lookup) {
    const ExtraFaceLookup previous = ExtraLookup();
    ExtraLookup() = lookup;
    return previous;
}

FontObject::FontObject(const LOGFONTA& logFont) : m_logFont(logFont) {
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    const std::string name = FaceNameUtf8(m_logFont);
    const bool bold = m_logFont.lfWeight >= kBoldWeight;
    const bool italic = m_logFont.lfItalic != 0;

    FT_Face face = nullptr;
    if (!name.empty() && ExtraLookup() != nullptr) {
        face = ExtraLookup()(name);
        if (face != nullptr) {
            m_info.family = name;
        }
    }
    if (face == nullptr) {
        FaceLocation location;
        if (MatchFace(name, m_logFont.lfCharSet, bold, italic, &location) ||
            MatchFace(std::string(), DEFAULT_CHARSET, bold, italic, &location)) {
            face = Faces().Open(location);
            m_info.file = location.file;
            m_info.faceIndex = location.index;
            m_info.family = location.family;
        }
    }
    if (face == nullptr) {
        return;
    }

    double ascentUnits = 0;
    double descentUnits = 0;
    CellUnits(face, &ascentUnits, &descentUnits);
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    LONG height = m_logFont.lfHeight != 0 ? m_logFont.lfHeight : kDefaultCellHeight;
    if (height > 0) {
        m_info.pixelsPerEm = height * unitsPerEm / (ascentUnits + descentUnits);
        m_info.ascent = static_cast<int>(std::lround(ascentUnits * m_info.pixelsPerEm / unitsPerEm));
        m_info.descent = height - m_info.ascent;
    } else {
        m_info.pixelsPerEm = -static_cast<double>(height);
        m_info.ascent = static_cast<int>(std::lround(ascentUnits * m_info.pixelsPerEm / unitsPerEm));
        m_info.descent = static_cast<int>(std::lround(descentUnits * m_info.pixelsPerEm / unitsPerEm));
    }
    if (!OpenSlot(face, &m_primary)) {
        m_primary = Slot();
        return;
    }
    m_info.syntheticBold = m_primary.syntheticBold;
    m_info.syntheticItalic = m_primary.syntheticItalic;

    const double scale = m_info.pixelsPerEm / unitsPerEm;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m_averageWidth = os2 != nullptr && os2->xAvgCharWidth > 0
                         ? static_cast<int>(std::lround(os2->xAvgCharWidth * scale))
                         : static_cast<int>(std::lround(m_info.pixelsPerEm / 2));
    m_maxWidth = static_cast<int>(std::lround(face->max_advance_width * scale)) + (m_primary.syntheticBold ? 1 : 0);
}

FontObject::~FontObject() {
    if (m_primary.size != nullptr) {
        FT_Done_Size(m_primary.size);
    }
    for (Slot& slot : m_fallbacks) {
        if (slot.size != nullptr) {
            FT_Done_Size(slot.size);
        }
    }
}

UINT FontObject::GetCodePage() const { return CharsetCodePage(m_logFont.lfCharSet); }

bool FontObject::OpenSlot(FT_FaceRec_* face, Slot* slot) const {
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) {
        return false;
    }
    FT_Activate_Size(size);
    const FT_F26Dot6 ppem = static_cast<FT_F26Dot6>(std::lround(m_info.pixelsPerEm * 64.0));
    if (FT_Set_Char_Size(face, 0, ppem > 0 ? ppem : 64, 72, 72) != 0) {
        FT_Done_Size(size);
        return false;
    }
    slot->face = face;
    slot->size = size;
    slot->syntheticBold = m_logFont.lfWeight >= kBoldWeight && !IsBoldFace(face);
    slot->syntheticItalic = m_logFont.lfItalic != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return true;
}

FontObject::Slot* FontObject::FallbackSlot(char32_t character, unsigned* glyphIndex) {
    FaceLocation location;
    if (!FindFaceForChar(character, m_logFont.lfCharSet, m_logFont.lfWeight >= kBoldWeight, m_logFont.lfItalic != 0,
                         &location)) {
        return nullptr;
    }
    FT_Face face = Faces().Open(location);
    if (face == nullptr || face == m_primary.face) {
        return nullptr;
    }
    const unsigned index = FT_Get_Char_Index(face, character);
    if (index == 0) {
        return nullptr;
    }
    for (Slot& slot : m_fallbacks) {
        if (slot.face == face) {
            *glyphIndex = index;
            return &slot;
        }
    }
    Slot slot;
    if (!OpenSlot(face, &slot)) {
        return nullptr;
    }
    m_fallbacks.push_back(slot);
    *glyphIndex = index;
    return &m_fallbacks.back();
}

void FontObject::Render(const Slot& slot, unsigned glyphIndex, Glyph* glyph) const {
    FT_Face face = slot.face;
    FT_Activate_Size(slot.size);
    FT_Matrix shear = {0x10000, kItalicShear, 0, 0x10000};
    FT_Set_Transform(face, slot.syntheticItalic ? &shear : nullptr, nullptr);
    const FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0) {
        return;
    }
    const FT_GlyphSlot rendered = face->glyph;
    const FT_Bitmap& bitmap = rendered->bitmap;
    glyph->advance = static_cast<int>((rendered->advance.x + 32) >> 6);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.width > 0 && bitmap.rows > 0) {
        glyph->left = rendered->bitmap_left;
        glyph->top = rendered->bitmap_top;
        glyph->width = static_cast<int>(bitmap.width);
        glyph->rows = static_cast<int>(bitmap.rows);
        glyph->pitch = (glyph->width + 7) / 8;
        glyph->bits.resize(static_cast<std::size_t>(glyph->pitch) * glyph->rows);
        for (int row = 0; row < glyph->rows; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::memcpy(glyph->bits.data() + static_cast<std::size_t>(row) * glyph->pitch, source, glyph->pitch);
        }
        if (std::all_of(glyph->bits.begin(), glyph->bits.end(), [](unsigned char b) { return b == 0; })) {
            // No ink (a blank): no box either.
            const int advance = glyph->advance;
            *glyph = Glyph();
            glyph->advance = advance;
        }
    }
    if (slot.syntheticBold) {
        glyph->advance += 1;
        glyph->strikes = 2;
    }
}

const Glyph& FontObject::GetGlyph(char32_t character) {
    auto it = m_glyphs.find(character);
    if (it != m_glyphs.end()) {
        return it->second;
    }
    Glyph& glyph = m_glyphs[character];
    if (!IsValid()) {
        return glyph;
    }
    const Slot* slot = &m_primary;
    unsigned index = FT_Get_Char_Index(m_primary.face, character);
    if (index == 0 && character >= 0x20) {
        unsigned fallbackIndex = 0;
        if (const Slot* fallback = FallbackSlot(character, &fallbackIndex)) {
            slot = fallback;
            index = fallbackIndex;
        }
    }
    Render(*slot, index, &glyph);
    return glyph;
}

void ResetFaceStore() { Faces().Reset(); }

} // namespace platform::gdi
