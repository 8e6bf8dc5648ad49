/*
 * Turns a LOGFONTA into a sized face and serves cell metrics, one-bit glyphs, HarfBuzz fonts and
 * laid-out lines from it. The constructor picks a face, settles the pixel size and fills slot 0;
 * characters that face lacks add further slots at the same size later. Open faces are shared by
 * the fonts through one store, so each slot has its own FT_Size and activates it before rendering.
 * Fonts borrow these faces, which is why they must be destroyed before ResetFaceStore closes them.
 */
#include "platform/gdi/font_object.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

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
// Laid-out lines kept per font; more push all of them out.
constexpr std::size_t kMaxLayouts = 512;

// Handed out by reference for a slot out of range or a font without a face; its advance is 0 and
// it has no bitmap, so it neither draws nor moves the pen.
const Glyph kNoGlyph;

// Owns one FT_Face per file and index. Callers get a borrowed pointer that stays good until Reset
// and must not release it themselves.
class FaceStore {
public:
    ~FaceStore() { Reset(); }

    FT_Face Open(const FaceLocation& location) {
        // The index is part of the key because one collection file can hold several faces.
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
        // A face that fails to open is stored as null, so the same file is not tried again until
        // Reset. A failed library start returns earlier and stores nothing, so that one is
        // retried.
        m_faces[key] = face;
        return face;
    }

    void Reset() {
        // Faces go before the library: FT_Done_FreeType destroys the faces still open in it, and
        // releasing them afterwards would touch freed memory.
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
    // Allocated and not deleted, so no destructor closes the faces at exit while a font with
    // static lifetime may still have sizes to release.
    static auto* store = new FaceStore();
    return *store;
}

bool IsBoldFace(FT_Face face) {
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) {
        return true;
    }
    // Some heavy faces do not set the style flag, so the OS/2 weight is asked as well: a face of
    // weight 600 counts as bold and is not emboldened again.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->usWeightClass >= kBoldWeight;
}

// The face's cell: the Windows ascent and descent in font units.
void CellUnits(FT_Face face, double* ascent, double* descent) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. The next choice is the face's own
    // ascender and descender, the latter negative below the baseline and so negated, and the last
    // an 80 to 20 split of the em.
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

// The highest and lowest ink of the printable ASCII characters drawn one-bit at a size in
// pixels per em: pixels above the baseline, and below it.
void InkExtent(FT_Face face, double pixelsPerEm, int* above, int* below) {
    *above = 0;
    *below = 0;
    // Measuring uses a temporary size, so the sizes of other fonts on this shared face keep their
    // settings. Afterwards the face's current size is no longer theirs, which is why Render and
    // OpenSlot activate their own.
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) {
        return;
    }
    FT_Activate_Size(size);
    // Sizes are 26.6 fixed point, and at 72 dpi a point is a pixel: 13.5 pixels become 864. A size
    // that rounds to 0 is raised to 64, one pixel.
    const FT_F26Dot6 ppem = static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.0));
    if (FT_Set_Char_Size(face, 0, ppem > 0 ? ppem : 64, 72, 72) == 0) {
        for (char32_t c = 0x21; c < 0x7F; ++c) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            // Characters that are absent, fail to load or have no ink are skipped. A face with
            // none of the range reports 0 and 0, and FitCell then keeps its first size.
            if (index == 0 ||
                FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0 ||
                face->glyph->bitmap.rows == 0) {
                continue;
            }
            *above = std::max(*above, face->glyph->bitmap_top);
            *below = std::max(*below, static_cast<int>(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
        }
    }
    FT_Done_Size(size);
}

// A positive height is the cell: the size whose cell (the face's ascent and descent) is the
// height, split as the face splits it. Hinting can put a glyph's ink a pixel past that split,
// or past the cell where it rounds the size up: the split then moves down to hold the lowest
// ink, and while the ink is still taller than the cell the size steps down to the next whole
// number of pixels per em.
void FitCell(FT_Face face, int height, double ascentUnits, double descentUnits, double unitsPerEm, FontFaceInfo* info) {
    // Height 16 with 1900 units up, 500 down and an em of 2048 gives 13.65 pixels per em, an
    // ascent of 13 and a descent of 3. Ink reaching 4 below moves the split to 12 and 4; if ink
    // also reaches 13 above, the size steps down to 13.
    double pixelsPerEm = height * unitsPerEm / (ascentUnits + descentUnits);
    for (;;) {
        int above = 0;
        int below = 0;
        InkExtent(face, pixelsPerEm, &above, &below);
        int ascent = static_cast<int>(std::lround(ascentUnits * pixelsPerEm / unitsPerEm));
        int descent = height - ascent;
        // The second test keeps at least one row for the ascent.
        if (below > descent && below < height) {
            descent = below;
            ascent = height - descent;
        }
        // At one pixel per em the split is accepted even if ink sticks out, which ends the loop.
        if (pixelsPerEm <= 1.0 || above <= ascent) {
            info->pixelsPerEm = pixelsPerEm;
            info->ascent = ascent;
            info->descent = descent;
            return;
        }
        // The small subtraction makes a size a hair above 13 count as 13 and go on to 12, instead
        // of being measured again at practically the same size.
        pixelsPerEm = std::max(1.0, std::ceil(pixelsPerEm - 1e-9) - 1.0);
    }
}

std::string FaceNameUtf8(const LOGFONTA& logFont) {
    const std::size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
    return platform::ToUtf8(std::string(logFont.lfFaceName, length), CharsetCodePage(logFont.lfCharSet));
}

// What HarfBuzz hands the advance function of a slot's shaping font.
struct SlotRef {
    FontObject* font;
    int slot;
};

// Advances in 26.6 pixels: the rounded advances of the rendered glyphs, as plain text
// output moves the pen, so that shaping keeps every unkerned line where it was.
hb_position_t ShapingAdvance(hb_font_t*, void* fontData, hb_codepoint_t glyph, void*) {
    const SlotRef* ref = static_cast<const SlotRef*>(fontData);
    return ref->font->GetGlyphAt(ref->slot, glyph).advance * 64;
}

hb_font_funcs_t* ShapingFuncs() {
    // Only the horizontal advance is replaced. HarfBuzz passes the other queries to the parent
    // font, so these functions belong on a sub font, as GetShapingFont sets them.
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(made, ShapingAdvance, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

// The face's tables for HarfBuzz: mapped from its file, or read through FreeType for a
// face of the program's own fonts.
hb_face_t* MakeShapingFace(FT_Face face, const std::string& file, int faceIndex) {
    if (!file.empty()) {
        hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
        hb_face_t* mapped = hb_face_create(blob, static_cast<unsigned>(faceIndex));
        hb_blob_destroy(blob);
        // HarfBuzz answers an unreadable file with an empty face, not null, so the glyph count
        // tells whether the mapping worked.
        if (hb_face_get_glyph_count(mapped) > 0) {
            return mapped;
        }
        hb_face_destroy(mapped);
    }
    // No destroy callback and no reference taken: the FT_Face has to stay open as long as the
    // returned face is in use.
    return hb_ft_face_create(face, nullptr);
}

} // namespace

ExtraFaceLookup& ExtraLookup() {
    static ExtraFaceLookup lookup = platform::FindEmbeddedFace;
    return lookup;
}

// Returns the former lookup so that a caller can put it back. Null turns the extra faces off, and
// fonts already made keep the face they have.
ExtraFaceLookup SetExtraFaceLookup(ExtraFaceLookup lookup) {
    const ExtraFaceLookup previous = ExtraLookup();
    ExtraLookup() = lookup;
    return previous;
}

// Order matters: the face comes first, then m_info.pixelsPerEm, which OpenSlot reads to size slot
// 0. Returning early leaves m_slots empty, and that is what IsValid reports.
FontObject::FontObject(const LOGFONTA& logFont) : m_logFont(logFont) {
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    const std::string name = FaceNameUtf8(m_logFont);
    const bool bold = m_logFont.lfWeight >= kBoldWeight;
    const bool italic = m_logFont.lfItalic != 0;

    FT_Face face = nullptr;
    // The extra faces come before the installed ones. Their m_info.file stays empty, which later
    // makes MakeShapingFace read the tables through FreeType.
    if (!name.empty() && ExtraLookup() != nullptr) {
        face = ExtraLookup()(name);
        if (face != nullptr) {
            m_info.family = name;
        }
    }
    if (face == nullptr) {
        FaceLocation location;
        // The second request drops the name and charset but keeps weight and slant, so an
        // unmatched name still gets some installed face.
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
    // A face that states no em size counts as 1000 units, since the divisions below need a value
    // above zero.
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    LONG height = m_logFont.lfHeight != 0 ? m_logFont.lfHeight : kDefaultCellHeight;
    if (height > 0) {
        FitCell(face, static_cast<int>(height), ascentUnits, descentUnits, unitsPerEm, &m_info);
    } else {
        // A negative height is the em itself, and the cell follows from it: -16 with 1900 units up
        // and 500 down in an em of 2048 gives 15 and 4, a cell of 19.
        m_info.pixelsPerEm = -static_cast<double>(height);
        m_info.ascent = static_cast<int>(std::lround(ascentUnits * m_info.pixelsPerEm / unitsPerEm));
        m_info.descent = static_cast<int>(std::lround(descentUnits * m_info.pixelsPerEm / unitsPerEm));
    }
    Slot primary;
    if (!OpenSlot(face, &primary)) {
        return;
    }
    primary.file = m_info.file;
    primary.faceIndex = m_info.faceIndex;
    m_slots.push_back(primary);
    m_info.syntheticBold = primary.syntheticBold;
    m_info.syntheticItalic = primary.syntheticItalic;

    const double scale = m_info.pixelsPerEm / unitsPerEm;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m_averageWidth = os2 != nullptr && os2->xAvgCharWidth > 0
                         ? static_cast<int>(std::lround(os2->xAvgCharWidth * scale))
                         : static_cast<int>(std::lround(m_info.pixelsPerEm / 2));
    // The extra pixel matches the one Render adds to each advance of an emboldened face.
    m_maxWidth = static_cast<int>(std::lround(face->max_advance_width * scale)) + (primary.syntheticBold ? 1 : 0);
}

// Releases the sizes and shaping fonts but not the faces, which belong to the store and must still
// be open here.
FontObject::~FontObject() {
    for (Slot& slot : m_slots) {
        if (slot.shaping != nullptr) {
            hb_font_destroy(slot.shaping);
        }
        if (slot.size != nullptr) {
            FT_Done_Size(slot.size);
        }
    }
}

UINT FontObject::GetCodePage() const { return CharsetCodePage(m_logFont.lfCharSet); }

// Leaves the slot untouched on failure. Synthetic styles are decided per face, so a fallback that
// is truly bold is not doubled even when slot 0 is.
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

int FontObject::FallbackSlot(char32_t character, unsigned* glyphIndex) {
    FaceLocation location;
    if (!FindFaceForChar(character, m_logFont.lfCharSet, m_logFont.lfWeight >= kBoldWeight, m_logFont.lfItalic != 0,
                         &location)) {
        return -1;
    }
    FT_Face face = Faces().Open(location);
    // Slot 0's face coming back is no help: SlotFor has already found that it lacks the character.
    if (face == nullptr || face == m_slots[0].face) {
        return -1;
    }
    const unsigned index = FT_Get_Char_Index(face, character);
    if (index == 0) {
        return -1;
    }
    *glyphIndex = index;
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        if (m_slots[i].face == face) {
            return static_cast<int>(i);
        }
    }
    Slot slot;
    if (!OpenSlot(face, &slot)) {
        return -1;
    }
    slot.file = location.file;
    slot.faceIndex = location.index;
    // Growing the vector can move the slots, so caches and SlotRef refer to a slot by number and
    // not by address.
    m_slots.push_back(slot);
    return static_cast<int>(m_slots.size()) - 1;
}

void FontObject::Render(const Slot& slot, unsigned glyphIndex, Glyph* glyph) const {
    FT_Face face = slot.face;
    // Another font on the same face may have left its own size current.
    FT_Activate_Size(slot.size);
    FT_Matrix shear = {0x10000, kItalicShear, 0, 0x10000};
    FT_Set_Transform(face, slot.syntheticItalic ? &shear : nullptr, nullptr);
    const FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    // The transform belongs to the shared face, so it is cleared before the error check; otherwise
    // other fonts would come out slanted.
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0) {
        return;
    }
    const FT_GlyphSlot rendered = face->glyph;
    const FT_Bitmap& bitmap = rendered->bitmap;
    // Rounds 26.6 to the nearest pixel: 480, which is 7.5 pixels, becomes 8.
    glyph->advance = static_cast<int>((rendered->advance.x + 32) >> 6);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.width > 0 && bitmap.rows > 0) {
        glyph->left = rendered->bitmap_left;
        glyph->top = rendered->bitmap_top;
        glyph->width = static_cast<int>(bitmap.width);
        glyph->rows = static_cast<int>(bitmap.rows);
        // Rows are packed to whole bytes, 9 pixels taking 2. FreeType's rows may be wider, hence
        // the copy row by row.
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

int FontObject::SlotFor(char32_t character, unsigned* glyphIndex) {
    *glyphIndex = 0;
    if (!IsValid()) {
        return 0;
    }
    *glyphIndex = FT_Get_Char_Index(m_slots[0].face, character);
    // Control characters are not searched for in other faces and stay at slot 0, index 0.
    if (*glyphIndex == 0 && character >= 0x20) {
        unsigned fallbackIndex = 0;
        const int slot = FallbackSlot(character, &fallbackIndex);
        if (slot > 0) {
            *glyphIndex = fallbackIndex;
            return slot;
        }
    }
    return 0;
}

bool FontObject::SlotHas(int slot, char32_t character) const {
    return slot >= 0 && slot < static_cast<int>(m_slots.size()) &&
           FT_Get_Char_Index(m_slots[static_cast<std::size_t>(slot)].face, character) != 0;
}

const Glyph& FontObject::GetGlyphAt(int slot, unsigned glyphIndex) {
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
        return kNoGlyph;
    }
    // The slot fills the high half: slot 2, glyph 5 gives 0x200000005.
    const std::uint64_t key = (static_cast<std::uint64_t>(slot) << 32) | glyphIndex;
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) {
        return it->second;
    }
    // The entry exists before rendering, so a glyph that fails to load is kept as an empty one and
    // not retried. References into an unordered_map survive rehashing, and m_charGlyphs relies on
    // that for its pointers.
    Glyph& glyph = m_glyphs[key];
    Render(m_slots[static_cast<std::size_t>(slot)], glyphIndex, &glyph);
    return glyph;
}

const Glyph& FontObject::GetGlyph(char32_t character) {
    auto it = m_charGlyphs.find(character);
    if (it != m_charGlyphs.end()) {
        return *it->second;
    }
    unsigned index = 0;
    const int slot = SlotFor(character, &index);
    const Glyph& glyph = IsValid() ? GetGlyphAt(slot, index) : kNoGlyph;
    m_charGlyphs[character] = &glyph;
    return glyph;
}

hb_font_t* FontObject::GetShapingFont(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
        return nullptr;
    }
    Slot& entry = m_slots[static_cast<std::size_t>(slot)];
    if (entry.shaping == nullptr) {
        hb_face_t* face = MakeShapingFace(entry.face, entry.file, entry.faceIndex);
        hb_font_t* parent = hb_font_create(face);
        hb_face_destroy(face);
        // HarfBuzz works in 26.6 here too, so its positions match ShapingAdvance: 13.65 pixels per
        // em give a scale of 874.
        const int scale = static_cast<int>(std::lround(m_info.pixelsPerEm * 64.0));
        hb_font_set_scale(parent, scale, scale);
        entry.shaping = hb_font_create_sub_font(parent);
        hb_font_destroy(parent);
        hb_font_set_funcs(entry.shaping, ShapingFuncs(), new SlotRef{this, slot},
                          [](void* data) { delete static_cast<SlotRef*>(data); });
    }
    return entry.shaping;
}

const TextLayout& FontObject::GetLayout(const char16_t* text, int length, bool rightToLeft) {
    m_layoutKey.assign(text, static_cast<std::size_t>(length > 0 ? length : 0));
    // The direction is the key's last unit in both cases, so the same text has separate entries
    // for each direction.
    m_layoutKey.push_back(rightToLeft ? u'\1' : u'\0');
    auto it = m_layouts.find(m_layoutKey);
    if (it != m_layouts.end()) {
        return it->second;
    }
    if (m_layouts.size() >= kMaxLayouts) {
        // This ends the life of every layout returned before, so a caller must not hold one across
        // another GetLayout call.
        m_layouts.clear();
    }
    TextLayout& layout = m_layouts[m_layoutKey];
    LayOutText(*this, text, length, rightToLeft, &layout);
    return layout;
}

void ResetFaceStore() { Faces().Reset(); }

} // namespace platform::gdi
