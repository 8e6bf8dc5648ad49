// A memory DC for tests of the GDI text layer: 32-bit pixels 0x00RRGGBB (or a 16-bit
// 5-6-5 store), known to the layer through a pixel source of its own. The FreeType
// helpers give what FreeType itself says of a face, to check the layer against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_text_state.h"

namespace testsupport {

class TestDc {
public:
    TestDc(int width, int height, std::uint32_t fill = 0x00FFFFFF, int bitsPerPixel = 32);
    ~TestDc();
    TestDc(const TestDc&) = delete;
    TestDc& operator=(const TestDc&) = delete;

    HDC Handle() const;
    std::uint32_t Pixel(int x, int y) const;
    // Pixels equal to the value.
    int Count(std::uint32_t value) const;
    // Pixels different from the value, and their bounding box.
    int CountOther(std::uint32_t value, RECT* box = nullptr) const;
    // Writes one 32-bit pixel; outside the DC nothing.
    void Put(int x, int y, std::uint32_t value);

    int width;
    int height;
    int bitsPerPixel;
    std::vector<std::uint8_t> bytes;
};

// FreeType's own view of a font's face at the font's size.
struct FreeTypeView {
    explicit FreeTypeView(HFONT font);
    ~FreeTypeView();
    bool ok = false;
    // Advance in whole pixels of the character with mono hinting; 0 when missing.
    int Advance(char32_t c);
    bool HasGlyph(char32_t c);
    // Set pixels of the character's one-bit rendering.
    int InkPixels(char32_t c);
    int BitmapWidth(char32_t c);
    int BitmapLeft(char32_t c);
    // Draws the text one character after the other, each from its own one-bit rendering at
    // the pen, the pen moving by the rounded advances: plain text without shaping.
    // (x, y) is the top-left corner of the cell whose ascent is given.
    void DrawPerCharacter(TestDc& dc, int x, int y, int ascent, const std::u16string& text, std::uint32_t value);
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;

private:
    bool Load(char32_t c, bool render);
    void* m_library = nullptr;
    void* m_face = nullptr;
};

} // namespace testsupport
