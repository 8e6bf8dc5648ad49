/*
 * Checks the drawing calls of UIWindow by painting into a small surface and reading the pixels
 * back. The fixture makes a fresh 60 x 40 window for each test, and a pixel that still holds the
 * colour key counts as not drawn. Helpers that search, count or bound the drawn pixels look at the
 * whole surface, so a test clears it to the key before the next picture it measures that way.
 * Colours go in as GDI words with red in the low byte and come back with red in the third byte,
 * which is why red and blue have two constants each. Text is checked through measured widths,
 * bounds and colours, not through exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "graphics/dc.h"
#include "graphics/formats/bitmap_res.h"
#include "support/ui_harness.h"
#include "ui/framework/ui_window.h"

namespace {

constexpr DWORD kKey = kDCColorKey;
constexpr COLORREF kRed = 0x0000FF;  // GDI order
constexpr COLORREF kBlue = 0xFF0000; // GDI order
constexpr DWORD kRedPixel = 0x00FF0000;
constexpr DWORD kBluePixel = 0x000000FF;

class UIWindowDrawTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        m_window.Create(60, 40);
    }
    // The pixels of one row as '#' (drawn) and '.' (colour key).
    std::string Row(int y, int from, int to) const {
        std::string row;
        // The end column is left out: Row(10, 9, 16) gives the seven columns 9 to 15.
        for (int x = from; x < to; ++x) {
            row += PixelAt(m_window, x, y) == kKey ? '.' : '#';
        }
        return row;
    }
    bool Has(DWORD pixel) const {
        for (int y = 0; y < m_window.GetHeight(); ++y) {
            for (int x = 0; x < m_window.GetWidth(); ++x) {
                // The top byte is masked off, so a colour is found whatever its alpha. The direct
                // PixelAt comparisons in the tests include that byte.
                if ((PixelAt(m_window, x, y) & 0x00FFFFFF) == pixel) {
                    return true;
                }
            }
        }
        return false;
    }

    UIWindow m_window;
};

TEST_F(UIWindowDrawTest, FillsAreClippedToTheSurfaceAndBoxesAreOnePixelOutlines) {
    // The arguments are x, y, width and height. Columns -5 to 2 and rows -5 to 1 leave 3 x 2 = 6
    // pixels inside; the second fill keeps columns 55 to 59 and rows 35 to 39, which is 25.
    m_window.FillRect(-5, -5, 8, 7, kRed);
    EXPECT_EQ(PixelAt(m_window, 0, 0), kRedPixel);
    EXPECT_EQ(PixelAt(m_window, 2, 1), kRedPixel);
    EXPECT_EQ(PixelAt(m_window, 3, 1), kKey);
    EXPECT_EQ(PixelAt(m_window, 2, 2), kKey);
    m_window.FillRect(55, 35, 50, 50, kBlue);
    EXPECT_EQ(PixelAt(m_window, 59, 39), kBluePixel);
    EXPECT_EQ(CountDrawn(m_window), 6 + 25);

    m_window.ClearDC(kKey);
    // The box covers columns 10 to 14 and rows 10 to 13. The rows are read from column 9 to 15, so
    // a line one pixel too long on either side would show.
    m_window.DrawBox(10, 10, 5, 4, kRed);
    EXPECT_EQ(Row(10, 9, 16), ".#####.");
    EXPECT_EQ(Row(11, 9, 16), ".#...#.");
    EXPECT_EQ(Row(13, 9, 16), ".#####.");
    EXPECT_EQ(Row(14, 9, 16), ".......");
    UIWindow none; // no surface: nothing happens
    none.FillRect(0, 0, 5, 5, kRed);
    none.DrawBox(0, 0, 5, 5, kRed);
}

TEST_F(UIWindowDrawTest, ARoundBoxCutsThreePixelsAtEachCorner) {
    m_window.DrawRoundBox(0, 0, 10, 10, kRed);
    // Each corner is open for three pixels along both of its sides, five in all: three in the
    // outer row and one in each of the next two rows. The filled box below has the same outline.
    const std::vector<std::string> expected = {
        "...####...", ".##....##.", ".#......#.", "#........#", "#........#",
        "#........#", "#........#", ".#......#.", ".##....##.", "...####...",
    };
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(Row(y, 0, 10), expected[y]) << "row " << y;
    }
    m_window.ClearDC(kKey);
    m_window.FillRoundBox(0, 0, 10, 10, kRed);
    EXPECT_EQ(Row(0, 0, 10), "...####...");
    EXPECT_EQ(Row(1, 0, 10), ".########.");
    EXPECT_EQ(Row(5, 0, 10), "##########");
}

TEST_F(UIWindowDrawTest, TrianglesFillTheirInsideWhicheverWayTheyTurn) {
    // The long side runs along x + y = 20, so (9, 9) with 18 lies inside and (11, 11) with 22
    // outside.
    m_window.FillTriangle(0, 0, 20, 0, 0, 20, kRed);
    EXPECT_EQ(PixelAt(m_window, 1, 1), kRedPixel);
    EXPECT_EQ(PixelAt(m_window, 9, 9), kRedPixel);
    EXPECT_EQ(PixelAt(m_window, 11, 11), kKey) << "beyond the hypotenuse";
    EXPECT_EQ(PixelAt(m_window, 21, 0), kKey);
    m_window.FillTriangle(40, 0, 40, 20, 59, 0, kBlue); // the other winding
    EXPECT_EQ(PixelAt(m_window, 41, 1), kBluePixel);
    // At row 30 this triangle spans about columns 10 to 80, so (30, 30) must be filled although
    // all three corners lie off the surface.
    m_window.FillTriangle(-10, -10, 100, -10, 45, 100, kBlue); // past every edge: clipped
    EXPECT_EQ(PixelAt(m_window, 30, 30), kBluePixel);
}

TEST_F(UIWindowDrawTest, BitmapsAreCopiedKeyedOrNotAndTintedCopiesAreMadeOnce) {
    CBitmapRes bitmap;
    bitmap.Create(2, 2);
    // Pixels are stored row by row: the key is at (1, 0) and white at (1, 1).
    bitmap.m_data = {0xFF102030, kKey, 0xFF000000, 0xFFFFFFFF};
    EXPECT_EQ(m_window.DrawBitmap(5, 5, &bitmap, true), 1);
    EXPECT_EQ(PixelAt(m_window, 5, 5), 0xFF102030u);
    EXPECT_EQ(PixelAt(m_window, 6, 5), kKey);
    // An untouched surface holds the key already, so a skipped key pixel and a copied one look
    // alike. Red underneath tells them apart: the keyed copy leaves it, the plain copy overwrites
    // it.
    m_window.FillRect(6, 5, 1, 1, kRed);
    m_window.DrawBitmap(5, 5, &bitmap, true);
    EXPECT_EQ(PixelAt(m_window, 6, 5), kRedPixel) << "keyed: the key pixel is skipped";
    m_window.DrawBitmap(5, 5, &bitmap, false);
    EXPECT_EQ(PixelAt(m_window, 6, 5), kKey);
    EXPECT_EQ(m_window.DrawBitmap(0, 0, nullptr, true), 0);

    // Each source pixel becomes a 2 x 2 block, so (21, 21) still shows source (0, 0) and (23, 23)
    // shows source (1, 1).
    m_window.DrawBitmapScaled(20, 20, 4, 4, &bitmap, false);
    EXPECT_EQ(PixelAt(m_window, 21, 21), 0xFF102030u);
    EXPECT_EQ(PixelAt(m_window, 23, 23), 0xFFFFFFFFu);

    // Grey for tint 0 (raised to 120), then red 200 for tint 1 reuses the grey copy.
    m_window.DrawBitmapTinted(0, 0, 0, &bitmap, true, false);
    EXPECT_EQ(PixelAt(m_window, 0, 0), 0xFF787878u);
    EXPECT_EQ(PixelAt(m_window, 1, 1), 0xFFFFFFFFu);
    m_window.DrawBitmapTinted(1, 0, 0, &bitmap, true, false);
    EXPECT_EQ(PixelAt(m_window, 0, 0), 0xFF787878u) << "the existing copy is used whatever its tint";
    // The last argument forces a new copy. Without it the bitmap's first tinted copy is used
    // again, so a caller that changes the tint has to pass true.
    m_window.DrawBitmapTinted(1, 0, 0, &bitmap, true, true);
    EXPECT_EQ(PixelAt(m_window, 0, 0), 0xFFC86464u) << "rebuilt: red 200, others raised to 100";
}

TEST_F(UIWindowDrawTest, TextIsPlacedLeftRightCentredAndWithShadowAndOutline) {
    const char* text = "Hi";
    const int width = UIWindow::GetTextWidth(text, 0, 0, 12);
    ASSERT_GT(width, 4);
    m_window.TextOut(5, 5, text, 0, 0, 12, kRed);
    RECT drawn = DrawnBounds(m_window);
    EXPECT_GE(drawn.left, 5);
    EXPECT_LE(drawn.right, 5 + width + 1);
    EXPECT_TRUE(Has(kRedPixel));

    m_window.ClearDC(kKey);
    m_window.TextOutRight(50, 5, text, 0, 0, 12, kRed);
    drawn = DrawnBounds(m_window);
    EXPECT_LE(drawn.right, 51) << "ends at the right x";
    EXPECT_GE(drawn.left, 50 - width);

    m_window.ClearDC(kKey);
    // Centred in 60 columns from x 0, so the middle should be 30. The 3 pixels of play allow for
    // blank columns around the glyphs.
    m_window.TextOutCentered(0, 5, text, 60, 0, 12, kRed);
    drawn = DrawnBounds(m_window);
    EXPECT_NEAR((drawn.left + drawn.right) / 2.0, 30.0, 3.0);

    m_window.ClearDC(kKey);
    m_window.TextOut(5, 5, text, 0, 0, 12, kRed);
    // The same text without decoration is the reference: a shadow may add one pixel on the right
    // and at the bottom only, an outline one pixel on all four sides.
    const RECT plain = DrawnBounds(m_window);
    m_window.ClearDC(kKey);
    m_window.TextOutShadow(5, 5, text, 0, kRed, kBlue, 0, 12);
    drawn = DrawnBounds(m_window);
    EXPECT_EQ(drawn.right, plain.right + 1);
    EXPECT_EQ(drawn.bottom, plain.bottom + 1);
    EXPECT_TRUE(Has(kBluePixel));
    EXPECT_TRUE(Has(kRedPixel));

    m_window.ClearDC(kKey);
    m_window.TextOutOutline(5, 5, text, 0, kRed, kBlue, 0, 12);
    drawn = DrawnBounds(m_window);
    EXPECT_EQ(drawn.left, plain.left - 1);
    EXPECT_EQ(drawn.top, plain.top - 1);
    EXPECT_EQ(drawn.right, plain.right + 1);
    EXPECT_EQ(drawn.bottom, plain.bottom + 1);

    m_window.ClearDC(kKey);
    m_window.TextOut(5, 5, nullptr, 0, 0, 12, kRed);
    m_window.TextOut(5, 5, "", 0, 0, 12, kRed);
    EXPECT_EQ(CountDrawn(m_window), 0);
}

TEST_F(UIWindowDrawTest, ColourCodedTextSwitchesColourAndHandsTheLastColourBack) {
    // The colour is passed by reference as both start colour and result. A code is written red
    // first, so ^0000FF comes back as the GDI word 0xFF0000, which is kBlue.
    COLORREF colour = 0;
    m_window.ColorTextOut(2, 2, "^FF0000ab^0000FFcd", 0, colour, 0, 12, false);
    EXPECT_EQ(colour, kBlue);
    EXPECT_TRUE(Has(kRedPixel));
    EXPECT_TRUE(Has(kBluePixel));
    const RECT coded = DrawnBounds(m_window);
    m_window.ClearDC(kKey);
    m_window.TextOut(2, 2, "abcd", 0, 0, 12, kRed);
    const RECT plain = DrawnBounds(m_window);
    EXPECT_NEAR(coded.right, plain.right, 2) << "codes take no room";

    // The next line continues in the colour in force.
    m_window.ClearDC(kKey);
    // This text has no code of its own, so its blue can only come from the value the first call
    // left in colour.
    m_window.ColorTextOut(2, 2, "xy", 0, colour, 0, 12, false);
    EXPECT_TRUE(Has(kBluePixel));
    EXPECT_FALSE(Has(kRedPixel));

    m_window.ClearDC(kKey);
    colour = kRed;
    m_window.ColorTextOutRight(50, 2, "^0000FFab", 0, colour, 0, 12);
    EXPECT_LE(DrawnBounds(m_window).right, 51);
    EXPECT_EQ(colour, kBlue);

    m_window.ClearDC(kKey);
    colour = kRed;
    m_window.ColorTextOutOutline(5, 5, "ab^00FF00cd", 0, colour, kBlue, 0, 12, false);
    // Green is the middle byte, so its GDI word and its pixel value are the same number. The blue
    // found below comes from the outline, as no text part is blue.
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_TRUE(Has(kBluePixel));
    EXPECT_TRUE(Has(0x0000FF00));
}

TEST_F(UIWindowDrawTest, RichLinesAlignStopPastTheWidthAndWrappedTextReportsItsHeight) {
    // The sequence ^/b is taken whole as a code, which leaves "abcd" to be seen; that is why the
    // plain "abcd" below has the same width. It does not bring back the base colour either: "cd"
    // stays red and no blue appears.
    const int width = UIWindow::MeasureRichLine("^FF0000ab^/bcd", 0, 12, false);
    EXPECT_EQ(m_window.DrawRichLine(2, 2, "^FF0000ab^/bcd", 0, 0, 0, 12, kBlue, false), width);
    EXPECT_TRUE(Has(kRedPixel));
    EXPECT_FALSE(Has(kBluePixel));

    m_window.ClearDC(kKey);
    EXPECT_EQ(m_window.DrawRichLine(50, 2, "abcd", 0, 2, 0, 12, kRed, false), width);
    EXPECT_LE(DrawnBounds(m_window).right, 51) << "alignment 2 ends at x";

    m_window.ClearDC(kKey);
    const int first = UIWindow::GetTextWidth("a", 0, 0, 12);
    // The limit is the width of "a". That character only reaches it, "b" passes it and is still
    // drawn, and the line stops there, so the result lies between the two widths.
    const int reached = m_window.DrawRichLine(2, 2, "abcd", first, 0, 0, 12, kRed, false);
    EXPECT_GT(reached, first) << "the character that passes the width is still drawn";
    EXPECT_LT(reached, width);

    const int one = UIWindow::GetTextWidth("m", 0, 0, 12);
    // Two characters fit in a row, so "mmmm" takes two rows: one step of 12 + 3 and a last row of
    // 12 give 27. The spacing is not added after the last row.
    EXPECT_EQ(m_window.DrawWrappedText(0, 0, "mmmm", one * 2, 3, 0, 0, 12, kRed, false), 1 * (12 + 3) + 12);
    EXPECT_EQ(m_window.DrawWrappedText(0, 0, "", 30, 3, 0, 0, 12, kRed, false), 0);
}

TEST_F(UIWindowDrawTest, VerticalTextStacksCharactersInOneColumn) {
    // The fixture's 40 rows are replaced by 120, so the bottom edge does not cut the column of
    // three characters.
    m_window.Resize(30, 120);
    m_window.TextOutVertical(2, 0, "WiW", 0, 0, 12, kRed);
    const RECT drawn = DrawnBounds(m_window);
    EXPECT_LE(drawn.right - drawn.left, UIWindow::GetTextWidth("W", 0, 0, 12) + 1);
    // Glyphs leave blank rows above and below, so the drawn pixels are only required to span two
    // text heights, while the computed height is exactly three.
    EXPECT_GE(drawn.bottom - drawn.top, 2 * UIWindow::GetTextHeight("W", 0, 0, 12));
    EXPECT_EQ(UIWindow::GetVerticalTextHeight("WiW", 0, 0, 12), 3 * UIWindow::GetTextHeight("W", 0, 0, 12));
}

} // namespace
