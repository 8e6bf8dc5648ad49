// GDI text: measuring and drawing checked against FreeType's own metrics and one-bit
// renderings, the DC text state, code-page conversion of the A forms and drawing
// into DirectDraw surfaces.
#include <gtest/gtest.h>

#include <string>

#include "d3d_harness.h"
#include "gdi_test_dc.h"
#include "platform/gdi/face_catalog.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win32/code_page.h"
#include "support/font_face_info.h"

namespace {

using testsupport::FreeTypeView;
using testsupport::TestDc;

// Equals the default fill of a TestDc, so counting it counts untouched pixels.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The tests leave the fonts they create undeleted and rely on the reset after each one. A test's
// local DCs and views are destroyed before TearDown runs, so ForgetDc has already been called for
// them by then.
class GdiText : public ::testing::Test {
protected:
    void TearDown() override { platform::gdi::ResetGdi(); }

    // A positive height asks for the whole cell, a negative one for the em size, and the cases use
    // both. The non-antialiased quality matters: the expected values come from one-bit renderings,
    // which smoothed glyphs could not match.
    static HFONT Font(int height, const char* face, int charset, int weight = FW_NORMAL, bool italic = false) {
        return CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, static_cast<DWORD>(charset),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
    }
};

TEST_F(GdiText, ExtentIsTheSumOfFreeTypeAdvancesAndTheCellHeight) {
    struct Case {
        int height;
        const char* face;
        int charset;
        std::u16string text;
    } cases[] = {
        {12, "DejaVu Sans", ANSI_CHARSET, u"Hello, world"},
        {-13, "DejaVu Sans", ANSI_CHARSET, u"iiiWWW 123"},
        {12, "Noto Sans CJK KR", HANGUL_CHARSET, u"\uD55C\uAE00 \uD14C\uC2A4\uD2B8"},
        {-16, "Noto Sans CJK JP", SHIFTJIS_CHARSET, u"\u3042\u3044\u3046abc"},
        {15, "Loma", THAI_CHARSET, u"\u0E01\u0E02\u0E03"},
    };
    // The expected width is built character by character from the face the font resolved to, then
    // compared with one call for the whole string. The texts stay within single UTF-16 units, so
    // looping over char16_t visits whole characters.
    for (const Case& c : cases) {
        HFONT font = Font(c.height, c.face, c.charset);
        ASSERT_NE(font, nullptr);
        FreeTypeView view(font);
        ASSERT_TRUE(view.ok) << c.face;
        int expected = 0;
        for (char16_t ch : c.text) {
            // Advance returns 0 for a missing glyph, which would quietly shorten the expected sum,
            // so the premise is checked first.
            ASSERT_TRUE(view.HasGlyph(ch)) << c.face;
            expected += view.Advance(ch);
        }
        TestDc dc(8, 8);
        SelectObject(dc.Handle(), font);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), c.text.data(), static_cast<int>(c.text.size()), &size));
        EXPECT_EQ(size.cx, expected) << c.face;
        platform::gdi::FontFaceInfo info;
        ASSERT_TRUE(testsupport::GetFontFaceInfo(font, &info));
        // The height depends on the font alone, not on which characters are measured.
        EXPECT_EQ(size.cy, info.ascent + info.descent);
        // Measuring writes nothing.
        EXPECT_EQ(dc.Count(kWhite), 64);
    }
}

TEST_F(GdiText, LatinHangulAndJapaneseDrawOneGlyphPerCharacter) {
    // Plain text output neither kerns nor joins these scripts: every character is its own
    // glyph at the pen, kerning pairs and ligature candidates included.
    struct Case {
        int height;
        const char* face;
        int charset;
        std::u16string text;
    } cases[] = {
        {12, "DejaVu Sans", ANSI_CHARSET, u"AVAWAY To Ty fi fl ffi Wa L'x 1/2"},
        {-17, "DejaVu Sans", ANSI_CHARSET, u"Harbortown guard, level 42"},
        {13, "Noto Sans CJK KR", HANGUL_CHARSET, u"\uD56D\uAD6C \uACBD\uBE44\uBCD1 (\uB808\uBCA8 42)"},
        {-16, "Noto Sans CJK JP", SHIFTJIS_CHARSET,
         u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001\u300C\u304B\u306A\u300D\uFF01"},
    };
    // The same text is drawn twice into equal white buffers, once by the layer and once by
    // DrawPerCharacter, and the two must agree in every byte. A kerned pair or a joined "fi" would
    // shift or replace pixels and break the match.
    for (const Case& c : cases) {
        HFONT font = Font(c.height, c.face, c.charset);
        ASSERT_NE(font, nullptr);
        FreeTypeView view(font);
        ASSERT_TRUE(view.ok) << c.face;
        for (char16_t ch : c.text) {
            // DrawPerCharacter skips characters without a glyph, so a gap in the face would
            // otherwise show up as a confusing drawing mismatch.
            ASSERT_TRUE(view.HasGlyph(ch)) << c.face;
        }
        platform::gdi::FontFaceInfo info;
        ASSERT_TRUE(testsupport::GetFontFaceInfo(font, &info));
        TestDc drawn(400, 40);
        SelectObject(drawn.Handle(), font);
        // Opaque is the default mode and would fill the cell behind the text, which the reference
        // drawing does not do.
        SetBkMode(drawn.Handle(), TRANSPARENT);
        ASSERT_TRUE(TextOutW(drawn.Handle(), 3, 5, c.text.data(), static_cast<int>(c.text.size())));
        TestDc expected(400, 40);
        // Value 0 matches the black text colour a new DC starts with. The ascent moves the
        // baseline down from the same top-left corner that TextOutW is given.
        view.DrawPerCharacter(expected, 3, 5, info.ascent, c.text, 0);
        // Guards against two blank buffers comparing equal.
        EXPECT_GT(expected.Count(0), 100) << c.face;
        EXPECT_TRUE(drawn.bytes == expected.bytes) << c.face;
    }
}

TEST_F(GdiText, EmptyAndBadArgumentsOfTheExtent) {
    HFONT font = Font(12, "DejaVu Sans", ANSI_CHARSET);
    TestDc dc(4, 4);
    SelectObject(dc.Handle(), font);
    // Starting from 99 shows that the call writes both fields, even for an empty string.
    SIZE size{99, 99};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"", 0, &size));
    EXPECT_EQ(size.cx, 0);
    // An empty string still has the cell height, 12 here because the font was asked for with a
    // positive height.
    EXPECT_EQ(size.cy, 12);
    // Each of these calls breaks one argument only: a negative count, no text, no output, no DC.
    EXPECT_FALSE(GetTextExtentPoint32W(dc.Handle(), u"abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(dc.Handle(), nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(dc.Handle(), u"abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"abc", 3, &size));
}

TEST_F(GdiText, AbcWidthsAddUpToTheAdvanceAndMatchTheBitmap) {
    HFONT font = Font(-18, "DejaVu Sans", ANSI_CHARSET);
    FreeTypeView view(font);
    ASSERT_TRUE(view.ok);
    TestDc dc(4, 4);
    SelectObject(dc.Handle(), font);
    ABC widths[26] = {};
    ASSERT_TRUE(GetCharABCWidthsW(dc.Handle(), 'a', 'z', widths));
    for (int i = 0; i < 26; ++i) {
        const char32_t c = static_cast<char32_t>('a' + i);
        // A is the gap before the ink, B the ink width and C the gap after it. A bitmap 8 wide
        // that starts 1 pixel in, with an advance of 10, must give C = 1. C is signed, as ink may
        // reach past the advance.
        EXPECT_EQ(widths[i].abcA + static_cast<int>(widths[i].abcB) + widths[i].abcC, view.Advance(c));
        EXPECT_EQ(static_cast<int>(widths[i].abcB), view.BitmapWidth(c));
        EXPECT_EQ(widths[i].abcA, view.BitmapLeft(c));
    }
    // The space has no ink to measure, so it does not follow the loop's bitmap rule: its whole
    // advance is expected in B, with A and C zero.
    ABC space{};
    ASSERT_TRUE(GetCharABCWidthsW(dc.Handle(), ' ', ' ', &space));
    EXPECT_EQ(space.abcA, 0);
    EXPECT_EQ(static_cast<int>(space.abcB), view.Advance(' '));
    EXPECT_EQ(space.abcC, 0);
    // A range whose last character comes before its first is refused.
    EXPECT_FALSE(GetCharABCWidthsW(dc.Handle(), 'z', 'a', widths));
}

TEST_F(GdiText, GlyphsAreDrawnInOneColourWithoutSoftEdges) {
    HFONT font = Font(-20, "DejaVu Sans", ANSI_CHARSET);
    FreeTypeView view(font);
    ASSERT_TRUE(view.ok);
    TestDc dc(120, 40, 0x00FF00FF); // the magenta key as background
    SelectObject(dc.Handle(), font);
    SetBkMode(dc.Handle(), TRANSPARENT);
    // The three bytes differ so that swapped channels show: the COLORREF is 0x00563412 while the
    // stored pixel must be 0x00123456.
    SetTextColor(dc.Handle(), RGB(0x12, 0x34, 0x56)); // COLORREF: red in the low byte
    ASSERT_TRUE(TextOutW(dc.Handle(), 10, 5, u"Ag", 2));
    // Adding the two counts works only while the glyphs do not overlap; a shared pixel would be
    // counted twice here but once in the DC.
    const int ink = view.InkPixels('A') + view.InkPixels('g');
    EXPECT_GT(ink, 20);
    EXPECT_EQ(dc.Count(0x00123456), ink);
    // Text and background together must make up all 4800 pixels, so a single blended edge pixel
    // would make the sum fall short.
    EXPECT_EQ(dc.Count(0x00FF00FF) + ink, 120 * 40); // nothing in between
    RECT box{};
    dc.CountOther(0x00FF00FF, &box);
    platform::gdi::FontFaceInfo info;
    ASSERT_TRUE(testsupport::GetFontFaceInfo(font, &info));
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + info.ascent + info.descent);
    // Allows the ink to pass the summed advances by one pixel.
    EXPECT_LE(box.right, 10 + view.Advance('A') + view.Advance('g') + 1);
}

TEST_F(GdiText, OpaqueModeFillsTheTextCellFirst) {
    HFONT font = Font(16, "DejaVu Sans", ANSI_CHARSET);
    TestDc dc(100, 30, 0x00000000);
    SelectObject(dc.Handle(), font);
    EXPECT_EQ(GetBkMode(dc.Handle()), OPAQUE); // the default
    // Blue cell, white text and black surroundings are three distinct values, so each pixel can be
    // assigned to the cell, the glyphs or the untouched rest.
    SetBkColor(dc.Handle(), RGB(0, 0, 0xFF));
    SetTextColor(dc.Handle(), RGB(0xFF, 0xFF, 0xFF));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"Box", 3, &size));
    ASSERT_TRUE(TextOutW(dc.Handle(), 4, 6, u"Box", 3));
    RECT box{};
    const int touched = dc.CountOther(0x00000000, &box);
    // Neither blue nor white equals the black fill, so every pixel of the cell counts as changed
    // and the total must be the full area measured above.
    EXPECT_EQ(touched, size.cx * size.cy);
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 4 + size.cx);
    // 16 is the requested cell height; the box's edges are exclusive, so no extra pixel is added.
    EXPECT_EQ(box.bottom, 6 + 16);
    EXPECT_GT(dc.Count(0x00FFFFFF), 0);
    // Rules out any third colour inside the cell.
    EXPECT_EQ(dc.Count(0x000000FF) + dc.Count(0x00FFFFFF), touched);
}

TEST_F(GdiText, DrawingIsClippedToTheDc) {
    HFONT font = Font(-24, "DejaVu Sans", ANSI_CHARSET);
    TestDc dc(10, 10);
    SelectObject(dc.Handle(), font);
    SetBkMode(dc.Handle(), TRANSPARENT);
    // The positions run from above and left of the 10x10 DC to beyond its far corner. A start at
    // 40 lies wholly outside, and the call must still succeed there: clipping is not an error.
    for (int x : {-30, -5, 3, 8, 40}) {
        for (int y : {-30, -10, 0, 5, 40}) {
            EXPECT_TRUE(TextOutW(dc.Handle(), x, y, u"WWW", 3));
        }
    }
    EXPECT_GT(dc.Count(0x00000000), 0);
    // All 100 pixels must hold either the text colour or the background after the 25 overlapping
    // draws.
    EXPECT_EQ(dc.Count(0x00000000) + dc.Count(kWhite), 100);
}

TEST_F(GdiText, HangulInCodePage949IsDrawnWithItsGlyphs) {
    // "굴림" is not installed: the font falls back to a face with Hangul.
    const std::string face = platform::FromUtf8("\xEA\xB5\xB4\xEB\xA6\xBC", 949);
    HFONT font = Font(12, face.c_str(), HANGUL_CHARSET);
    ASSERT_NE(font, nullptr);
    FreeTypeView view(font);
    ASSERT_TRUE(view.ok);
    const char text[] = "\xC7\xD1\xB1\xDB"; // "한글" in code page 949
    TestDc dc(60, 20);
    SelectObject(dc.Handle(), font);
    SetBkMode(dc.Handle(), TRANSPARENT);
    SetTextColor(dc.Handle(), RGB(0, 0, 0));
    // The A forms count bytes, not characters: 4 bytes here make two Hangul syllables.
    ASSERT_TRUE(TextOutA(dc.Handle(), 2, 2, text, 4));
    const int ink = view.InkPixels(U'\uD55C') + view.InkPixels(U'\uAE00');
    EXPECT_GT(view.InkPixels(U'\uD55C'), 10);
    // The view is opened from the same font handle, so it reads the face that the fallback chose
    // and the ink can be compared without knowing its name.
    EXPECT_EQ(dc.Count(0x00000000), ink);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc.Handle(), text, 4, &size));
    EXPECT_EQ(size.cx, view.Advance(U'\uD55C') + view.Advance(U'\uAE00'));
    EXPECT_EQ(size.cy, 12);
}

TEST_F(GdiText, CharactersTheFaceLacksComeFromAnotherFace) {
    HFONT font = Font(-16, "DejaVu Sans", ANSI_CHARSET);
    platform::gdi::FaceLocation fallback;
    // Asks the catalogue which face supplies the character, then builds a font of that family at
    // the same height. Its advance and ink are what the first font must produce for the borrowed
    // glyph.
    ASSERT_TRUE(platform::gdi::FindFaceForChar(U'\uAC00', ANSI_CHARSET, false, false, &fallback));
    HFONT same = Font(-16, fallback.family.c_str(), DEFAULT_CHARSET);
    FreeTypeView fallbackView(same);
    ASSERT_TRUE(fallbackView.ok);
    FreeTypeView primaryView(font);
    // The test means something only if the selected face itself lacks the character.
    ASSERT_FALSE(primaryView.HasGlyph(U'\uAC00'));
    TestDc dc(40, 30);
    SelectObject(dc.Handle(), font);
    SetBkMode(dc.Handle(), TRANSPARENT);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"\uAC00", 1, &size));
    EXPECT_EQ(size.cx, fallbackView.Advance(U'\uAC00'));
    ASSERT_TRUE(TextOutW(dc.Handle(), 0, 0, u"\uAC00", 1));
    EXPECT_EQ(dc.Count(0x00000000), fallbackView.InkPixels(U'\uAC00'));
}

// Each case pairs bytes with the Unicode text they stand for, and both forms must measure the
// same. The charset alone decides the conversion: DejaVu Sans appears twice, and the bytes C6 E0
// read as Cyrillic under the Russian charset but would be accented Latin letters under the ANSI
// one.
TEST_F(GdiText, TheAFormsConvertWithTheFontsCharset) {
    struct Case {
        const char* face;
        int charset;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"Noto Sans CJK JP", SHIFTJIS_CHARSET, "\x82\xA0\x82\xA2", u"\u3042\u3044"},
        {"Noto Sans CJK SC", GB2312_CHARSET, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
        {"Loma", THAI_CHARSET, "\xA1\xA2", u"\u0E01\u0E02"},
        {"DejaVu Sans", RUSSIAN_CHARSET, "\xC6\xE0", u"\u0416\u0430"},
        {"DejaVu Sans", ANSI_CHARSET, "caf\xE9", u"caf\u00E9"},
    };
    for (const Case& c : cases) {
        HFONT font = Font(-14, c.face, c.charset);
        TestDc dc(4, 4);
        SelectObject(dc.Handle(), font);
        SIZE narrow{};
        SIZE wide{};
        ASSERT_TRUE(GetTextExtentPoint32A(dc.Handle(), c.bytes.data(), static_cast<int>(c.bytes.size()), &narrow));
        ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), c.wide.data(), static_cast<int>(c.wide.size()), &wide));
        EXPECT_EQ(narrow.cx, wide.cx) << c.face;
        // Two zero widths would also be equal, so a real width is required.
        EXPECT_GT(narrow.cx, 0);
    }
}

TEST_F(GdiText, DcStateStartsAtTheDefaultsAndIsForgotten) {
    TestDc dc(4, 4);
    HDC handle = dc.Handle();
    EXPECT_EQ(GetTextColor(handle), 0x000000u);
    EXPECT_EQ(GetBkColor(handle), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(handle), OPAQUE);
    HFONT initial = GetCurrentFont(handle);
    EXPECT_EQ(initial, platform::gdi::GetDefaultFont());
    // Setters return the value they replace, so each call also checks that the one before it was
    // stored.
    EXPECT_EQ(SetTextColor(handle, 0x123456), 0x000000u);
    EXPECT_EQ(SetTextColor(handle, 0x654321), 0x123456u);
    EXPECT_EQ(SetBkMode(handle, TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and must leave the current mode alone, as the next line confirms.
    EXPECT_EQ(SetBkMode(handle, 7), 0);
    EXPECT_EQ(GetBkMode(handle), TRANSPARENT);
    EXPECT_EQ(GetTextAlign(handle), TA_LEFT);
    EXPECT_EQ(SetTextAlign(handle, TA_RTLREADING), TA_LEFT);
    EXPECT_EQ(GetTextAlign(handle), TA_RTLREADING);
    EXPECT_EQ(SetTextAlign(nullptr, TA_RTLREADING), GDI_ERROR);

    HFONT font = Font(12, "DejaVu Sans", ANSI_CHARSET);
    // Selecting returns the font that was selected before; going back and forth shows that both
    // handles stay valid while unselected.
    EXPECT_EQ(SelectObject(handle, font), initial);
    EXPECT_EQ(SelectObject(handle, initial), font);
    EXPECT_EQ(SelectObject(handle, font), initial);
    // Selecting null fails without dropping the current font.
    EXPECT_EQ(SelectObject(handle, nullptr), nullptr);
    EXPECT_EQ(GetCurrentFont(handle), font);
    // Deleting a selected font puts the DC back on its default font.
    EXPECT_EQ(DeleteObject(font), TRUE);
    EXPECT_EQ(GetCurrentFont(handle), initial);

    // The TestDc is still alive here, so this shows that the text state is kept apart from the
    // pixels: after forgetting, the same handle reads as new.
    platform::gdi::ForgetDc(handle);
    EXPECT_EQ(GetTextColor(handle), 0x000000u);
    EXPECT_EQ(GetBkMode(handle), OPAQUE);
    EXPECT_EQ(GetTextAlign(handle), TA_LEFT);
}

TEST_F(GdiText, AnUnknownDcDrawsNothing) {
    int notADc = 0;
    // The address of a local variable gives a non-null handle that no TestDc has registered, which
    // tests a different path from the null handle below.
    HDC handle = reinterpret_cast<HDC>(&notADc);
    EXPECT_FALSE(TextOutW(handle, 0, 0, u"x", 1));
    EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"x", 1));
    // No destructor does this for a made-up handle, and a later TestDc could sit at the same stack
    // address.
    platform::gdi::ForgetDc(handle);
}

TEST_F(GdiText, SixteenBitTargetsGetThePackedTextColour) {
    HFONT font = Font(-16, "DejaVu Sans", ANSI_CHARSET);
    FreeTypeView view(font);
    TestDc dc(40, 24, 0, 16);
    SelectObject(dc.Handle(), font);
    SetBkMode(dc.Handle(), TRANSPARENT);
    SetTextColor(dc.Handle(), RGB(0xFF, 0x80, 0x08));
    ASSERT_TRUE(TextOutW(dc.Handle(), 2, 2, u"H", 1));
    // Red, green and blue keep 5, 6 and 5 bits: 0xF800, 0x0400 and 0x0001 combine to 0xFC01. The
    // blue value 0x08 is the smallest that survives losing three bits, so a dropped channel would
    // show.
    const std::uint32_t packed = (0xFF >> 3) << 11 | (0x80 >> 2) << 5 | (0x08 >> 3);
    EXPECT_EQ(dc.Count(packed), view.InkPixels('H'));
}

TEST_F(GdiText, SurfaceDcsOfDirectDrawTakeText) {
    // Here the handle comes from a DirectDraw surface instead of a TestDc, so the text has to
    // reach pixels that the map of test DCs knows nothing about.
    testsupport::D3DHarness harness;
    ASSERT_TRUE(harness.Start(64, 32));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 64;
    desc.dwHeight = 32;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(harness.dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    // A new surface has no defined contents; filling it with black keeps leftover pixels from
    // being counted as green.
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);

    HFONT font = Font(-16, "DejaVu Sans", ANSI_CHARSET);
    FreeTypeView view(font);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0xFF, 0));
    ASSERT_TRUE(TextOutW(dc, 1, 1, u"Hi", 2));
    // The DC is released before the pixels are read back, since a surface stays locked to other
    // access while its DC is out.
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    // The released DC's state is gone.
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    platform::gdi::ForgetDc(dc);

    int green = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The top byte carries no colour, so it is masked off before the comparison.
            green += (harness.PixelOf(surface, x, y) & 0x00FFFFFF) == 0x0000FF00 ? 1 : 0;
        }
    }
    EXPECT_EQ(green, view.InkPixels('H') + view.InkPixels('i'));
    // Gives back the reference from CreateSurface while the harness that owns the DirectDraw
    // object still exists.
    surface->Release();
}

} // namespace
