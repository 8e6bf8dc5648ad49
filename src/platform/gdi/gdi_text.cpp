/*
 * Draws text into a DC's pixel memory and measures it in the selected font. The A functions
 * convert their bytes to UTF-16 and call the W functions; TextOutW and GetTextExtentPoint32W both
 * take the line from LayOut, so a drawn line is as wide as its measurement. TextOutW looks up the
 * font and the pixels, fills the background in OPAQUE mode, and passes each placed glyph to
 * DrawGlyph, which sets pixels through a PixelWriter that clips to the DC. Colours are packed into
 * the DC's pixel format once per call, before any pixel is written.
 */
#include "platform/gdi/gdi_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi_text_state.h"
#include "platform/win32/code_page.h"

using platform::gdi::DcPixels;
using platform::gdi::FontObject;
using platform::gdi::Glyph;
using platform::gdi::TextLayout;

namespace {

FontObject* SelectedFont(HDC dc) { return platform::gdi::FontFromHandle(GetCurrentFont(dc)); }

// The reading order is part of the layout request, so changing TA_RTLREADING on the DC changes
// both measuring and drawing.
const TextLayout& LayOut(HDC dc, FontObject* font, LPCWSTR text, int length) {
    return font->GetLayout(text, length, (GetTextAlign(dc) & TA_RTLREADING) != 0);
}

// Gives the position of the lowest set bit, or 32 for an empty mask. A shift by 32 would be
// undefined, which is why PackChannel returns early for a zero mask.
int CountTrailingZeros(DWORD mask) {
    int shift = 0;
    while (shift < 32 && (mask & (1u << shift)) == 0) {
        ++shift;
    }
    return shift;
}

int CountBits(DWORD mask) {
    int bits = 0;
    // Each step clears the lowest set bit, so the loop runs once per set bit.
    for (; mask != 0; mask &= mask - 1) {
        ++bits;
    }
    return bits;
}

// Scales an 8-bit channel to the width of its mask and moves it into place. For mask 0xF800, 5
// bits wide and starting at bit 11, the value 255 becomes 255 >> 3 = 31, then 31 << 11 = 0xF800.
// Channels wider than 8 bits are filled from the top, with zeros in the low bits.
DWORD PackChannel(unsigned value, DWORD mask) {
    if (mask == 0) {
        return 0;
    }
    const int bits = CountBits(mask);
    const unsigned reduced = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
    return (static_cast<DWORD>(reduced) << CountTrailingZeros(mask)) & mask;
}

// A COLORREF (0x00BBGGRR) as a pixel of the DC's format.
DWORD PackColour(const DcPixels& pixels, COLORREF colour) {
    const unsigned red = colour & 0xFF;
    const unsigned green = (colour >> 8) & 0xFF;
    const unsigned blue = (colour >> 16) & 0xFF;
    // Without masks the pixel is 0x00RRGGBB, so red and blue trade places: COLORREF 0x000000FF,
    // pure red, becomes 0x00FF0000.
    if (pixels.redMask == 0 && pixels.greenMask == 0 && pixels.blueMask == 0) {
        return (red << 16) | (green << 8) | blue;
    }
    return PackChannel(red, pixels.redMask) | PackChannel(green, pixels.greenMask) | PackChannel(blue, pixels.blueMask);
}

// Writes one packed pixel value at clipped positions. It keeps a reference to the DcPixels, which
// therefore has to outlive the writer.
class PixelWriter {
public:
    PixelWriter(const DcPixels& pixels, DWORD value) : m_pixels(pixels), m_value(value) {}

    void Put(int x, int y) const {
        // Glyphs may lie partly or wholly outside the DC. This check is what keeps them from
        // writing past the bitmap, so it has to come before the row address is formed.
        if (x < 0 || y < 0 || x >= static_cast<int>(m_pixels.width) || y >= static_cast<int>(m_pixels.height)) {
            return;
        }
        // The offset is computed in the signed pointer-difference type, so a large y times the
        // pitch is not limited to the 32-bit range on 64-bit builds.
        unsigned char* row =
            static_cast<unsigned char*>(m_pixels.bits) + static_cast<std::ptrdiff_t>(y) * m_pixels.pitch;
        switch (m_pixels.bitsPerPixel) {
        case 16: {
            const WORD value = static_cast<WORD>(m_value);
            // Copied as bytes, so the row needs no particular alignment.
            std::memcpy(row + x * 2, &value, 2);
            break;
        }
        case 24:
            // Three-byte pixels are stored low byte first, which is blue when the value is
            // 0x00RRGGBB.
            row[x * 3] = static_cast<unsigned char>(m_value);
            row[x * 3 + 1] = static_cast<unsigned char>(m_value >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(m_value >> 16);
            break;
        // Depths other than 16, 24 and 32 draw nothing.
        case 32: std::memcpy(row + x * 4, &m_value, 4); break;
        default: break;
        }
    }

    void Fill(int left, int top, int right, int bottom) const {
        // Only the part inside the DC is visited.
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, static_cast<int>(m_pixels.width));
        bottom = std::min(bottom, static_cast<int>(m_pixels.height));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                Put(x, y);
            }
        }
    }

private:
    const DcPixels& m_pixels;
    DWORD m_value;
};

// Draws a one-bit glyph with its origin at penX on the baseline. glyph.top counts upwards from the
// baseline while rows run downwards, hence the subtraction.
void DrawGlyph(const PixelWriter& writer, const Glyph& glyph, int penX, int baseline) {
    const int left = penX + glyph.left;
    const int top = baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* bits = glyph.bits.data() + static_cast<std::size_t>(row) * glyph.pitch;
        for (int column = 0; column < glyph.width; ++column) {
            // Bits are packed with the leftmost pixel in the highest bit: column 10 is tested in
            // byte 1 with mask 0x80 >> 2 = 0x20.
            if ((bits[column >> 3] & (0x80 >> (column & 7))) == 0) {
                continue;
            }
            // Each set pixel is repeated to the right, once per strike, which thickens the
            // strokes. With 2 strikes a stem 1 pixel wide becomes 2 wide, and the glyph's ink
            // grows by 1 pixel.
            for (int strike = 0; strike < glyph.strikes; ++strike) {
                writer.Put(left + column + strike, top + row);
            }
        }
    }
}

std::u16string ToWideForFont(const FontObject* font, LPCSTR text, int length) {
    if (text == nullptr || length <= 0) {
        return std::u16string();
    }
    return platform::ToWide(std::string(text, static_cast<std::size_t>(length)), font->GetCodePage());
}

} // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
    DcPixels pixels;
    FontObject* font = SelectedFont(dc);
    // These checks come before the one for empty text, so a DC without a font or pixels fails even
    // when there is nothing to draw.
    if (font == nullptr || !platform::gdi::GetDcPixels(dc, &pixels) || pixels.bits == nullptr) {
        return FALSE;
    }
    if (text == nullptr || length <= 0) {
        return TRUE;
    }
    const TextLayout& layout = LayOut(dc, font, text, length);
    if (GetBkMode(dc) == OPAQUE) {
        const PixelWriter background(pixels, PackColour(pixels, GetBkColor(dc)));
        // The box spans the laid-out advance and the cell height. It is filled before the glyphs
        // so that it does not cover them; ink that overhangs the box gets no background.
        background.Fill(x, y, x + layout.width, y + font->GetCellHeight());
    }
    const PixelWriter writer(pixels, PackColour(pixels, GetTextColor(dc)));
    const int baseline = y + font->GetAscent();
    for (const platform::gdi::PlacedGlyph& placed : layout.glyphs) {
        // placed.y counts upwards from the baseline, so it is subtracted.
        DrawGlyph(writer, *placed.glyph, x + placed.x, baseline - placed.y);
    }
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    const FontObject* font = SelectedFont(dc);
    if (font == nullptr) {
        return FALSE;
    }
    const std::u16string wide = ToWideForFont(font, text, length);
    // The converted length is passed on, since a multi-byte character takes several bytes but may
    // become a single unit.
    return TextOutW(dc, x, y, wide.data(), static_cast<int>(wide.size()));
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) {
    FontObject* font = SelectedFont(dc);
    if (font == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) {
        return FALSE;
    }
    // Empty text has width 0 but still the full cell height.
    size->cx = length > 0 ? LayOut(dc, font, text, length).width : 0;
    size->cy = font->GetCellHeight();
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
    const FontObject* font = SelectedFont(dc);
    if (font == nullptr || length < 0 || (text == nullptr && length > 0)) {
        return FALSE;
    }
    const std::u16string wide = ToWideForFont(font, text, length);
    return GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), size);
}

// In both branches A + B + C equals the glyph's advance. With left 1, width 5, 2 strikes and
// advance 8, A is 1, B is 5 + 2 - 1 = 6 and C is 8 - 1 - 6 = 1. The caller's array needs last -
// first + 1 entries.
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths) {
    FontObject* font = SelectedFont(dc);
    if (font == nullptr || widths == nullptr || last < first) {
        return FALSE;
    }
    for (UINT c = first; c <= last; ++c) {
        const Glyph& glyph = font->GetGlyph(c);
        ABC& abc = widths[c - first];
        if (glyph.width == 0) {
            // A blank glyph is all box.
            abc.abcA = 0;
            abc.abcB = static_cast<UINT>(glyph.advance > 0 ? glyph.advance : 0);
            // Zero for a normal blank; a negative advance ends up here because B is unsigned.
            abc.abcC = glyph.advance - static_cast<int>(abc.abcB);
        } else {
            abc.abcA = glyph.left;
            abc.abcB = static_cast<UINT>(glyph.width + glyph.strikes - 1);
            abc.abcC = glyph.advance - abc.abcA - static_cast<int>(abc.abcB);
        }
        // When last is the largest UINT, ++c would wrap to 0 and the loop would not end.
        if (c == 0xFFFFFFFFu) {
            break;
        }
    }
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    const FontObject* font = SelectedFont(dc);
    if (font == nullptr || metrics == nullptr) {
        return FALSE;
    }
    const LOGFONTA& logFont = font->GetLogFont();
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = font->GetCellHeight();
    metrics->tmAscent = font->GetAscent();
    metrics->tmDescent = font->GetDescent();
    // The part of the cell height beyond the em size, with the em rounded to the nearest pixel.
    metrics->tmInternalLeading = font->GetCellHeight() - static_cast<LONG>(font->GetInfo().pixelsPerEm + 0.5);
    metrics->tmAveCharWidth = font->GetAverageWidth();
    metrics->tmMaxCharWidth = font->GetMaxWidth();
    // Weight, italic and charset are reported as requested in the LOGFONTA, not as the resolved
    // face has them. Weight 0 means no preference and is reported as normal.
    metrics->tmWeight = logFont.lfWeight != 0 ? logFont.lfWeight : FW_NORMAL;
    metrics->tmOverhang = 0;
    metrics->tmItalic = logFont.lfItalic != 0 ? 1 : 0;
    metrics->tmCharSet = logFont.lfCharSet;
    return TRUE;
}
