// A memory DC with a 32-bit top-down DIB section (pixels 0x00RRGGBB) for tests of the
// GDI text layer, and FreeType's own view of a font's face to check the layer against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_text_state.h"

namespace testsupport {

class TestDc {
public:
    TestDc(int width, int height, std::uint32_t fill = 0x00FFFFFF);
    ~TestDc();
    TestDc(const TestDc&) = delete;
    TestDc& operator=(const TestDc&) = delete;

    HDC Handle() const { return m_dc; }
    std::uint32_t Pixel(int x, int y) const;
    // Pixels equal to the value.
    int Count(std::uint32_t value) const;
    // Pixels different from the value, and their bounding box.
    int CountOther(std::uint32_t value, RECT* box = nullptr) const;

    int width;
    int height;

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_pixels = nullptr;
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
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;

private:
    bool Load(char32_t c, bool render);
    void* m_library = nullptr;
    void* m_face = nullptr;
};

} // namespace testsupport
