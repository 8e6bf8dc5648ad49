/*
 * Gives tests a DC held in plain memory and a FreeType reference to compare its contents with. A
 * TestDc enters its own address, used as the HDC, in a process-wide map; the pixel source looks
 * the handle up there and passes on a pointer to the buffer, so text drawn by the layer lands in
 * the bytes that Pixel and Count read. FreeTypeView opens the font's face file at the same pixel
 * size. Its measuring and drawing methods go through Load, which leaves the glyph in the face's
 * single slot, so a result must be read before the next Load.
 */
#include "gdi_test_dc.h"
#include "support/font_face_info.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace testsupport {
namespace {

// Built on first use. The map does not own the DCs: the TestDc constructor and destructor add and
// remove the entries.
std::map<HDC, TestDc*>& Dcs() {
    static std::map<HDC, TestDc*> dcs;
    return dcs;
}

// Returns false and leaves the output untouched for a handle that has no live TestDc.
bool TestDcPixels(HDC dc, platform::gdi::DcPixels* pixels) {
    auto it = Dcs().find(dc);
    if (it == Dcs().end()) {
        return false;
    }
    TestDc* test = it->second;
    pixels->bits = test->bytes.data();
    // Rows are packed without padding, 80 bytes for a 40-pixel row at 16 bits. Pixel and Put index
    // with the same layout, so all three must change together.
    pixels->pitch = test->width * test->bitsPerPixel / 8;
    pixels->width = static_cast<DWORD>(test->width);
    pixels->height = static_cast<DWORD>(test->height);
    pixels->bitsPerPixel = static_cast<DWORD>(test->bitsPerPixel);
    if (test->bitsPerPixel == 16) {
        pixels->redMask = 0xF800;
        pixels->greenMask = 0x07E0;
        pixels->blueMask = 0x001F;
    } else {
        pixels->redMask = pixels->greenMask = pixels->blueMask = 0;
    }
    return true;
}

} // namespace

TestDc::TestDc(int w, int h, std::uint32_t fill, int bpp) : width(w), height(h), bitsPerPixel(bpp) {
    const int bytesPerPixel = bpp / 8;
    bytes.resize(static_cast<std::size_t>(w) * h * bytesPerPixel);
    for (int i = 0; i < w * h; ++i) {
        // Copies only the first bytes of the 32-bit value: at 16 bits on a little-endian machine
        // that is its low half. Depths above 32 bits would read past it.
        std::memcpy(bytes.data() + static_cast<std::size_t>(i) * bytesPerPixel, &fill, bytesPerPixel);
    }
    Dcs()[Handle()] = this;
    platform::gdi::AddDcPixelSource(TestDcPixels);
}

// A later TestDc may be built at the same address and so get the same handle; dropping the text
// state here keeps it from inheriting old colours or fonts.
TestDc::~TestDc() {
    Dcs().erase(Handle());
    platform::gdi::ForgetDc(Handle());
}

HDC TestDc::Handle() const { return reinterpret_cast<HDC>(const_cast<TestDc*>(this)); }

// Unlike Put this does no bounds check. The value starts at zero so that a 16-bit pixel compares
// cleanly with a 32-bit constant.
std::uint32_t TestDc::Pixel(int x, int y) const {
    const int bytesPerPixel = bitsPerPixel / 8;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel, bytesPerPixel);
    return value;
}

int TestDc::Count(std::uint32_t value) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            count += Pixel(x, y) == value ? 1 : 0;
        }
    }
    return count;
}

int TestDc::CountOther(std::uint32_t value, RECT* box) const {
    int count = 0;
    // Starts inside out so the first differing pixel sets every edge. Right and bottom are
    // exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}. With no difference the box stays
    // {width, height, -1, -1}.
    RECT bounds{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Pixel(x, y) != value) {
                ++count;
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        }
    }
    if (box != nullptr) {
        *box = bounds;
    }
    return count;
}

void TestDc::Put(int x, int y, std::uint32_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const int bytesPerPixel = bitsPerPixel / 8;
    std::memcpy(bytes.data() + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel, &value, bytesPerPixel);
}

// An early return leaves ok false. Each handle is stored as soon as it exists, so the destructor
// frees whatever was opened.
FreeTypeView::FreeTypeView(HFONT font) {
    platform::gdi::FontFaceInfo info;
    if (!testsupport::GetFontFaceInfo(font, &info) || info.file.empty()) {
        return;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return;
    }
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, info.file.c_str(), info.faceIndex, &face) != 0) {
        return;
    }
    m_face = face;
    unitsPerEm = face->units_per_EM;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 13.5 pixels per em becomes 864.
    ok = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(info.pixelsPerEm * 64)), 72, 72) == 0;
}

// The face goes first, because closing the library also destroys the faces it still holds.
FreeTypeView::~FreeTypeView() {
    if (m_face != nullptr) {
        FT_Done_Face(static_cast<FT_Face>(m_face));
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

bool FreeTypeView::Load(char32_t c, bool render) {
    FT_Face face = static_cast<FT_Face>(m_face);
    // Index 0 is the missing-glyph box; refusing it keeps that box out of the expected widths and
    // ink.
    if (face == nullptr || FT_Get_Char_Index(face, c) == 0) {
        return false;
    }
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | (render ? FT_LOAD_RENDER : 0);
    return FT_Load_Char(face, c, flags) == 0;
}

bool FreeTypeView::HasGlyph(char32_t c) {
    return m_face != nullptr && FT_Get_Char_Index(static_cast<FT_Face>(m_face), c) != 0;
}

int FreeTypeView::Advance(char32_t c) {
    if (!Load(c, false)) {
        return 0;
    }
    // Rounds 1/64 pixels to the nearest whole: 480 (7.5) gives 8, 470 gives 7.
    return static_cast<int>((static_cast<FT_Face>(m_face)->glyph->advance.x + 32) >> 6);
}

int FreeTypeView::InkPixels(char32_t c) {
    if (!Load(c, true)) {
        return 0;
    }
    const FT_Bitmap& bitmap = static_cast<FT_Face>(m_face)->glyph->bitmap;
    int count = 0;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // One bit per pixel, leftmost in the high bit: column 10 is mask 0x20 of the row's
            // second byte.
            const unsigned char byte = bitmap.buffer[row * bitmap.pitch + column / 8];
            count += (byte & (0x80 >> (column % 8))) != 0 ? 1 : 0;
        }
    }
    return count;
}

int FreeTypeView::BitmapWidth(char32_t c) {
    return Load(c, true) ? static_cast<int>(static_cast<FT_Face>(m_face)->glyph->bitmap.width) : 0;
}

void FreeTypeView::DrawPerCharacter(TestDc& dc, int x, int y, int ascent, const std::u16string& text,
                                    std::uint32_t value) {
    int pen = x;
    for (char16_t c : text) {
        // A character that fails to load is skipped without moving the pen, so callers check
        // HasGlyph first.
        if (!Load(c, true)) {
            continue;
        }
        const FT_GlyphSlot glyph = static_cast<FT_Face>(m_face)->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                if ((bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8))) != 0) {
                    // bitmap_top counts up from the baseline: with y 5, ascent 12 and bitmap_top 9
                    // the first row lands on 8.
                    dc.Put(pen + glyph->bitmap_left + static_cast<int>(column),
                           y + ascent - glyph->bitmap_top + static_cast<int>(row), value);
                }
            }
        }
        pen += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
}

int FreeTypeView::BitmapLeft(char32_t c) {
    return Load(c, true) ? static_cast<FT_Face>(m_face)->glyph->bitmap_left : 0;
}

} // namespace testsupport
