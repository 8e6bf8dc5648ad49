// The object behind an HFONT: the face it resolved to at one pixel size, its cell
// metrics and its cache of rendered one-bit glyphs. Characters the face lacks come from
// another installed face at the same size.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_font.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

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
    bool IsValid() const { return m_primary.face != nullptr; }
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

private:
    struct Slot {
        FT_FaceRec_* face = nullptr;
        FT_SizeRec_* size = nullptr;
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };

    bool OpenSlot(FT_FaceRec_* face, Slot* slot) const;
    Slot* FallbackSlot(char32_t character, unsigned* glyphIndex);
    void Render(const Slot& slot, unsigned glyphIndex, Glyph* glyph) const;

    LOGFONTA m_logFont;
    FontFaceInfo m_info;
    Slot m_primary;
    std::vector<Slot> m_fallbacks;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    int m_averageWidth = 0;
    int m_maxWidth = 0;
};

// The font of a handle made by CreateFontIndirectA (or the default font), else null.
FontObject* FontFromHandle(HFONT font);

// Drops every font face this layer opened (fonts must be gone).
void ResetFaceStore();

} // namespace platform::gdi
