// The object behind an HFONT: the face it resolved to at one pixel size, its cell
// metrics, its cache of rendered one-bit glyphs and of laid-out lines. Characters the
// face lacks come from another installed face at the same size (a slot of the font).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_font.h"
#include "platform/gdi/text_layout.h"

struct FT_FaceRec_;
struct FT_SizeRec_;
struct hb_font_t;

namespace platform::gdi {

// One rendered glyph: a one-bit bitmap (rows `pitch` bytes apart, most significant bit
// first) placed `left` pixels right of the pen and `top` pixels above the baseline.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    int strikes = 1; // 2 for a synthetic bold: drawn again one pixel to the right
    std::vector<unsigned char> bits;
};

class FontObject {
public:
    explicit FontObject(const LOGFONTA& logFont);
    ~FontObject();
    FontObject(const FontObject&) = delete;
    FontObject& operator=(const FontObject&) = delete;

    // False when no face could be found or sized.
    bool IsValid() const { return !m_slots.empty(); }
    const LOGFONTA& GetLogFont() const { return m_logFont; }
    const FontFaceInfo& GetInfo() const { return m_info; }
    int GetAscent() const { return m_info.ascent; }
    int GetDescent() const { return m_info.descent; }
    int GetCellHeight() const { return m_info.ascent + m_info.descent; }
    int GetAverageWidth() const { return m_averageWidth; }
    int GetMaxWidth() const { return m_maxWidth; }
    // The code page of the A functions for this font.
    UINT GetCodePage() const;

    // The glyph of a Unicode character, rendered on first use and kept.
    const Glyph& GetGlyph(char32_t character);

    // Slot 0 is the font's own face; the others are faces that had characters it lacks.
    // The slot that draws a character, and the character's glyph index there (0 when no
    // face has it: the own face's missing-glyph box).
    int SlotFor(char32_t character, unsigned* glyphIndex);
    bool SlotHas(int slot, char32_t character) const;
    // A glyph of a slot by index, rendered on first use and kept.
    const Glyph& GetGlyphAt(int slot, unsigned glyphIndex);
    // The slot's face for HarfBuzz, at the font's size; advances are those of GetGlyphAt.
    hb_font_t* GetShapingFont(int slot);

    // One line laid out in this font (see LayOutText); kept for the next call with the
    // same text, until many other lines pushed it out.
    const TextLayout& GetLayout(const char16_t* text, int length, bool rightToLeft);

private:
    struct Slot {
        FT_FaceRec_* face = nullptr;
        FT_SizeRec_* size = nullptr;
        bool syntheticBold = false;
        bool syntheticItalic = false;
        std::string file; // empty for a face of the program's own fonts
        int faceIndex = 0;
        hb_font_t* shaping = nullptr;
    };

    bool OpenSlot(FT_FaceRec_* face, Slot* slot) const;
    int FallbackSlot(char32_t character, unsigned* glyphIndex);
    void Render(const Slot& slot, unsigned glyphIndex, Glyph* glyph) const;

    LOGFONTA m_logFont;
    FontFaceInfo m_info;
    std::vector<Slot> m_slots;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs; // by slot and glyph index
    std::unordered_map<char32_t, const Glyph*> m_charGlyphs;
    std::unordered_map<std::u16string, TextLayout> m_layouts; // by text and direction
    std::u16string m_layoutKey;
    int m_averageWidth = 0;
    int m_maxWidth = 0;
};

// The font of a handle made by CreateFontIndirectA (or the default font), else null.
FontObject* FontFromHandle(HFONT font);

// Drops every font face this layer opened (fonts must be gone).
void ResetFaceStore();

} // namespace platform::gdi
