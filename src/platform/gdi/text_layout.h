// One line of text laid out as the system's text output draws it: cut into runs of one
// direction (the Unicode bidirectional algorithm, by FriBidi), one script and one face,
// each run shaped by HarfBuzz (Arabic joining, Thai marks on their consonants), and the
// runs put in visual order. Runs of scripts that plain text output does not shape
// (Latin, Cyrillic, Greek, Hangul, Japanese, Chinese) are neither kerned nor ligated:
// there every character keeps its own glyph and advance.
#pragma once

#include <vector>

namespace platform::gdi {

struct Glyph;
class FontObject;

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    int slot = 0;            // the font's face slot (FontObject::SlotFor)
    unsigned glyphIndex = 0; // the glyph's index in that face
    int x = 0;               // the glyph's pen position, right of the line's origin
    int y = 0;               // how far the glyph is raised above the baseline
};

// Where one UTF-16 unit of the text lies on the line, from the line's origin; a unit of
// a right-to-left run begins at its right edge.
struct CharExtent {
    int left = 0;
    int right = 0;
    bool rightToLeft = false;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs; // left to right
    std::vector<CharExtent> extents; // one per UTF-16 unit, in the text's order
    int width = 0;
};

// Lays out the text in the font. The paragraph is left-to-right (right-to-left runs are
// reversed in place) unless rightToLeft is set.
void LayOutText(FontObject& font, const char16_t* text, int length, bool rightToLeft, TextLayout* layout);

} // namespace platform::gdi
