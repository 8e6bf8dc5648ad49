// The text context: charset tags with the switch on and off, the font choice by language,
// measuring against the GDI layer, tagged drawing compared with plain drawing part by
// part, and Hangul in code page 949.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/dc_bitmap.h"
#include "graphics/font_cache.h"
#include "graphics/text_dc.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"

namespace {

// Keeps the client-information fields the text layer reads and puts them back.
class TextDcTest : public ::testing::Test {
protected:
    // The saving must come before the resets below it, or TearDown would put back the zeros. Each
    // test then starts with service 0, language type 0, tags off and no language object, whatever
    // ran before.
    void SetUp() override {
        // The values go in by position, in the member order of the struct at the end of the class.
        // The first two are both DWORD, so swapping them there would still compile and restore
        // them crosswise.
        saved = {g_clientInfo.ServiceType, g_clientInfo.LanguageType, g_clientInfo.UseCharsetTags,
                 g_clientInfo.CurrentLanguage};
        g_clientInfo.ServiceType = 0;
        g_clientInfo.LanguageType = 0;
        g_clientInfo.UseCharsetTags = false;
        g_clientInfo.CurrentLanguage = nullptr;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = saved.service;
        g_clientInfo.LanguageType = saved.language;
        g_clientInfo.UseCharsetTags = saved.tags;
        g_clientInfo.CurrentLanguage = saved.current;
        // One test inspects the cache's entries to see which charsets were used, so fonts from an
        // earlier test must not stay behind.
        g_fontCache.Release();
    }

    // Pixels of a bitmap context after drawing with a fresh text context.
    template <typename Draw> std::vector<DWORD> Render(int kind, int size, Draw draw) {
        // The size appears again in the copy at the end, where 160 * 24 pixels are taken. All
        // renders share it, so two results can be compared as whole vectors.
        CDCBitmap target(160, 24);
        // White paper and black text let Ink tell drawn pixels from the background.
        target.Clear(nullptr, 0xFFFFFFFF);
        CTextDC context;
        EXPECT_TRUE(context.Acquire(&target));
        context.SetFont(kind, size, false, false);
        context.SetTextColor(0x000000);
        draw(context);
        context.Release();
        // The pixels are copied because the bitmap is a local and its memory ends with this call.
        return std::vector<DWORD>(target.GetPixels(), target.GetPixels() + 160 * 24);
    }

    // Masks off the top byte and counts exact black. 0xFF000000 and 0x00000000 both count, while a
    // grey edge pixel such as 0x404040 does not.
    static int Ink(const std::vector<DWORD>& pixels) {
        int count = 0;
        for (DWORD p : pixels) {
            count += (p & 0xFFFFFF) == 0 ? 1 : 0;
        }
        return count;
    }

    struct {
        DWORD service;
        DWORD language;
        bool tags;
        CLanguage* current;
    } saved{};
};

// With the switch on, the result is the index of the first bar followed by two hex digits that all
// lie within the length, otherwise the length itself. "AB|81CD" with length 5 gives 2, as the tag
// ends exactly there, but with length 4 it gives 4. In "|x|12" the first bar fails and the second,
// at 2, is taken. A zero byte ends the search, so "AB\0|81" gives 6, and a length of -1 comes back
// unchanged.
TEST_F(TextDcTest, FindTextTagWithTagsOnAndOff) {
    struct Case {
        const char* text;
        int length;
        int on;  // with UseCharsetTags on
        int off; // off: always the length
    } cases[] = {
        {"AB|81CD", 7, 2, 7}, {"|81", 3, 0, 3},     {"AB|8", 4, 4, 4},    {"AB|", 3, 3, 3},
        {"AB|8g12", 7, 7, 7}, {"A|fFx", 5, 1, 5},   {"AB|81CD", 4, 4, 4}, {"AB|81CD", 5, 2, 5},
        {"|x|12", 5, 2, 5},   {"AB\0|81", 6, 6, 6}, {"", 0, 0, 0},        {"AB|81", -1, -1, -1},
    };
    for (const Case& c : cases) {
        g_clientInfo.UseCharsetTags = true;
        EXPECT_EQ(FindTextTag(c.text, c.length), c.on) << c.text << " " << c.length;
        g_clientInfo.UseCharsetTags = false;
        EXPECT_EQ(FindTextTag(c.text, c.length), c.off) << c.text << " " << c.length;
    }
}

TEST_F(TextDcTest, CharsetTagStartColourTagsAndHexDigits) {
    g_clientInfo.UseCharsetTags = true;
    // The switch works the other way round from FindTextTag: here a well-formed tag is reported
    // while UseCharsetTags is off and refused while it is on.
    EXPECT_FALSE(IsCharsetTagStart("|81abc"));
    g_clientInfo.UseCharsetTags = false;
    EXPECT_TRUE(IsCharsetTagStart("|81abc"));
    EXPECT_TRUE(IsCharsetTagStart("|81"));
    EXPECT_FALSE(IsCharsetTagStart("|8"));
    EXPECT_FALSE(IsCharsetTagStart("x|81"));
    EXPECT_FALSE(IsCharsetTagStart("|8z"));

    const char colour[] = "^FF00aaText";
    // The second argument points one past the last usable character. A colour tag is a caret and
    // six hex digits, seven characters, so an end at 7 just fits and an end at 6 cuts off the last
    // digit.
    EXPECT_TRUE(IsColourTag(colour, colour + 7));
    EXPECT_TRUE(IsColourTag(colour, colour + 11));
    EXPECT_FALSE(IsColourTag(colour, colour + 6));
    EXPECT_FALSE(IsColourTag("^FF00aG", nullptr));
    // The end leaves room for all seven characters, so the G in the sixth digit's place is what
    // makes this fail.
    const char bad[] = "^FF00aGxx";
    EXPECT_FALSE(IsColourTag(bad, bad + 9));
    const char noCaret[] = "FF00aa00";
    EXPECT_FALSE(IsColourTag(noCaret, noCaret + 8));

    for (int c = 0; c < 256; ++c) {
        // strchr also matches the terminating zero of its string, so without the test for c != 0
        // the byte 0 would be expected to be a hex digit.
        const bool hex = std::strchr("0123456789abcdefABCDEF", c) != nullptr && c != 0;
        EXPECT_EQ(IsHexDigit(static_cast<BYTE>(c)), hex) << c;
    }
    // The first digit counts sixteen times the second and both letter cases are read: "fF" is 15 *
    // 16 + 15 = 255.
    EXPECT_EQ(HexTagValue("81"), 0x81);
    EXPECT_EQ(HexTagValue("fF"), 0xFF);
    EXPECT_EQ(HexTagValue("0a"), 10);
    EXPECT_EQ(HexTagValue("DE"), 0xDE);
}

TEST_F(TextDcTest, FontChoiceByLanguageTypeServiceAndUserLanguage) {
    CLanguage language;
    // Columns run language type, service, user language, then the kind and size asked for, then
    // the kind, size and charset expected. Kind 0 is the one the language settings replace. For
    // example, type 1 with service 0 and user language 9 turns kind 0 size 12 into kind 1 size 15,
    // while service 6 gives kind 8 size 14.
    struct Case {
        DWORD languageType;
        DWORD service;
        WORD userLanguage;
        int kind, size;
        int wantKind, wantSize, wantCharset;
    } cases[] = {
        {1, 6, 9, 0, 12, 8, 14, 0},
        {1, 14, 9, 0, 12, 9, 15, 204},
        {1, 0, 31, 0, 12, 6, 15, 162},
        {1, 0, 9, 0, 12, 1, 15, 0},
        {2, 0, 9, 0, 12, 2, 12, 128},
        {3, 0, 9, 0, 12, 3, 12, 134},
        {4, 0, 9, 0, 12, 4, 12, 136},
        {5, 0, 9, 0, 12, 5, 15, 222},
        {6, 12, 31, 0, 12, 7, 13, 0},
        {6, 18, 31, 0, 12, 6, 15, 162},
        {6, 18, 9, 0, 12, 7, 13, 0},
        {6, 3, 9, 0, 12, 7, 15, 0},
        {7, 0, 9, 0, 12, 10, 15, 163},
        {11, 0, 9, 0, 12, 11, 15, 178},
        {0, 0, 9, 0, 12, 0, 12, 129},
        {8, 0, 9, 0, 12, 0, 12, 129},
        {9, 0, 9, 0, 12, 0, 12, 129},
        {10, 0, 9, 0, 12, 0, 12, 129},
        {12, 0, 9, 0, 12, 0, 12, 129},
        // Other kinds keep their size; embedded faces take kind 0's charset with language type 0.
        {1, 0, 9, 3, 12, 3, 12, 134},
        {0, 0, 9, 20, 12, 20, 12, 129},
        {0, 0, 9, 28, 12, 28, 12, 129},
        {1, 0, 9, 21, 12, 21, 12, 0},
        // Past the 24 entries of the charset table: the default charset.
        {1, 0, 9, 25, 12, 25, 12, 0},
        {5, 0, 9, 28, 12, 28, 12, 0},
        {0, 0, 9, 15, 12, 15, 12, 0},
    };
    for (const Case& c : cases) {
        g_clientInfo.LanguageType = c.languageType;
        g_clientInfo.ServiceType = c.service;
        language.UiLangId = c.userLanguage;
        // The pointer refers to a local of this test, so it must not outlive the test. It is
        // cleared after the loop, and TearDown puts the saved one back.
        g_clientInfo.CurrentLanguage = &language;
        CTextDC context;
        // No bitmap is acquired here: the choice of face, size and charset can be made and read
        // back without a device context.
        context.SetFont(c.kind, c.size, true, false);
        EXPECT_EQ(context.GetFaceKind(), c.wantKind) << c.languageType << "/" << c.service << "/" << c.userLanguage;
        EXPECT_EQ(context.GetSize(), c.wantSize) << c.languageType << "/" << c.service;
        EXPECT_EQ(context.GetCharset(), c.wantCharset) << c.languageType << "/" << c.service << " kind " << c.kind;
        EXPECT_TRUE(context.IsBold());
        EXPECT_FALSE(context.IsItalic());
    }
    // Without a language object the user language counts as none.
    g_clientInfo.CurrentLanguage = nullptr;
    g_clientInfo.LanguageType = 1;
    g_clientInfo.ServiceType = 0;
    CTextDC context;
    // This matches the row for type 1, service 0 and user language 9, where the size grows by 3:
    // 10 becomes 13.
    context.SetFont(0, 10, false, true);
    EXPECT_EQ(context.GetFaceKind(), 1);
    EXPECT_EQ(context.GetSize(), 13);
    EXPECT_TRUE(context.IsItalic());
}

TEST_F(TextDcTest, AcquireSetsTransparentAndReleaseRestoresTheFont) {
    CDCBitmap target(16, 16);
    HDC dc = nullptr;
    ASSERT_TRUE(target.GetDC(&dc));
    // The font selected before the text context touches the device context is the one that Release
    // has to put back.
    HFONT before = GetCurrentFont(dc);
    {
        CTextDC context;
        ASSERT_TRUE(context.Acquire(&target));
        EXPECT_EQ(context.GetHDC(), dc);
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
        context.SetFont(1, 14, false, false);
        // The check below needs a font to be selected by now, and measuring with a real string
        // makes sure of it.
        context.MeasureText("abc", 3, 0);
        EXPECT_NE(GetCurrentFont(dc), before);
        context.Release();
        EXPECT_EQ(context.GetHDC(), nullptr);
        context.Release(); // nothing held: nothing happens
    }
    EXPECT_EQ(GetCurrentFont(dc), before);
    CTextDC none;
    // A null bitmap is refused with false, and the context is left without a device context.
    EXPECT_FALSE(none.Acquire(nullptr));
    EXPECT_EQ(none.GetHDC(), nullptr);
}

TEST_F(TextDcTest, MeasureTextMatchesTheFontsExtent) {
    CDCBitmap target(16, 16);
    CTextDC context;
    ASSERT_TRUE(context.Acquire(&target));
    context.SetFont(1, 14, false, false);
    const SIZE measured = context.MeasureText("Label 42", 8, 0);
    // The arguments are kind, size, charset, bold and italic. They must repeat the SetFont call
    // and the charset passed to MeasureText, or the direct GDI measure would use another font.
    HFONT font = g_fontCache.GetFont(1, 14, 0, false, false);
    SelectObject(context.GetHDC(), font);
    SIZE direct{};
    ASSERT_TRUE(GetTextExtentPoint32W(context.GetHDC(), u"Label 42", 8, &direct));
    EXPECT_EQ(measured.cx, direct.cx);
    EXPECT_EQ(measured.cy, direct.cy);
    // The height of the line equals the size asked for in SetFont, 14.
    EXPECT_EQ(measured.cy, 14);
    // A zero length, a negative length and a null text each give an empty size.
    EXPECT_EQ(context.MeasureText("Label", 0, 0).cx, 0);
    EXPECT_EQ(context.MeasureText("Label", -3, 0).cy, 0);
    EXPECT_EQ(context.MeasureText(nullptr, 3, 0).cx, 0);
}

// For an italic font the width is built from the ABC widths of the single characters, not from the
// text extent. The C width, the space after a glyph, is not part of the sum.
TEST_F(TextDcTest, ItalicWidthIsTheSumOfAAndBWidths) {
    CDCBitmap target(16, 16);
    CTextDC context;
    ASSERT_TRUE(context.Acquire(&target));
    context.SetFont(1, 16, false, true);
    const SIZE measured = context.MeasureText("fly", 3, 0);
    SelectObject(context.GetHDC(), g_fontCache.GetFont(1, 16, 0, false, true));
    LONG expected = 0;
    for (char c : std::string("fly")) {
        ABC abc{};
        // The character value is passed straight on as a wide character code, which holds because
        // the letters are plain ASCII.
        ASSERT_TRUE(GetCharABCWidthsW(context.GetHDC(), static_cast<UINT>(c), static_cast<UINT>(c), &abc));
        // abcB is unsigned while abcA may be negative for a glyph that leans to the left, so the
        // cast keeps the sum signed.
        expected += abc.abcA + static_cast<LONG>(abc.abcB);
    }
    EXPECT_EQ(measured.cx, expected);
}

TEST_F(TextDcTest, TaggedTextDrawsEachPartInItsCharsetSideBySide) {
    g_clientInfo.UseCharsetTags = true;
    const char* text = "AB|81CD|86EF";
    // The length 12 covers three texts of two characters and two tags of three. The tags choose
    // the charset and take no room in the picture.
    const std::vector<DWORD> tagged = Render(1, 14, [&](CTextDC& c) { c.DrawTaggedText(3, 2, text, 12); });
    const std::vector<DWORD> parts = Render(1, 14, [](CTextDC& c) {
        // The widths are measured with the same charset as the drawing, because each part starts
        // where the one before it ends: 3, then 3 + ab, then 3 + ab + cd.
        const int ab = c.MeasureText("AB", 2, 0).cx;
        const int cd = c.MeasureText("CD", 2, 0x81).cx;
        c.DrawText(3, 2, "AB", 2, 0);
        c.DrawText(3 + ab, 2, "CD", 2, 0x81);
        c.DrawText(3 + ab + cd, 2, "EF", 2, 0x86);
    });
    // Two blank pictures would also be equal, so the comparison means something once there is ink.
    EXPECT_GT(Ink(tagged), 20);
    EXPECT_EQ(tagged, parts);
    // Each charset got its own font.
    bool charsets[3] = {false, false, false};
    for (const CFontCache::Entry& entry : g_fontCache.GetEntries()) {
        charsets[0] |= entry.charset == 0;
        charsets[1] |= entry.charset == 0x81;
        charsets[2] |= entry.charset == 0x86;
    }
    EXPECT_TRUE(charsets[0] && charsets[1] && charsets[2]);
}

TEST_F(TextDcTest, TagsOffDrawTheBarAndDigitsAsText) {
    const char* text = "AB|81CD";
    const std::vector<DWORD> tagged = Render(1, 14, [&](CTextDC& c) { c.DrawTaggedText(0, 0, text, 7); });
    const std::vector<DWORD> plain = Render(1, 14, [&](CTextDC& c) { c.DrawText(0, 0, text, 7, 0); });
    EXPECT_EQ(tagged, plain);
    // The bar and the two digits must add ink of their own compared with the four letters alone.
    EXPECT_GT(Ink(plain), Ink(Render(1, 14, [](CTextDC& c) { c.DrawText(0, 0, "ABCD", 4, 0); })));
}

// With tags on: where the tags of a text fall (leading, trailing, adjacent, malformed),
// drawing shows each part in its charset side by side, and both measures agree with it.
TEST_F(TextDcTest, TaggedTextPartsDrawnAndMeasuredAlike) {
    constexpr int kContext = -1; // the context's charset
    struct Part {
        const char* text;
        int charset;
    };
    // The parts are what should be seen, from left to right. Text before the first tag keeps the
    // context's charset. A tag with nothing after it makes no part, and of two adjacent tags the
    // last one counts, so "|81|86EF" is just EF in 0x86. A malformed tag stays as text in the
    // charset in force, and its bar does not hide a good tag behind it: "||81CD" is a bar, then CD
    // in 0x81.
    struct Case {
        const char* text;
        int length;
        std::vector<Part> parts;
    } cases[] = {
        {"|81CD", 5, {{"CD", 0x81}}},
        {"|00Hello", 8, {{"Hello", 0}}}, // the prefix a language puts before typed text
        {"AB|81", 5, {{"AB", kContext}}},
        {"AB|81CD|86EF", 12, {{"AB", kContext}, {"CD", 0x81}, {"EF", 0x86}}},
        {"|81|86EF", 8, {{"EF", 0x86}}},
        {"AB|81|86", 8, {{"AB", kContext}}},
        {"|81", 3, {}},
        {"|81|86", 6, {}},
        {"AB|8", 4, {{"AB|8", kContext}}},
        {"|8", 2, {{"|8", kContext}}},
        {"|", 1, {{"|", kContext}}},
        {"AB|G1CD", 7, {{"AB|G1CD", kContext}}},
        {"||81CD", 6, {{"|", kContext}, {"CD", 0x81}}},
        {"|8|81CD", 7, {{"|8", kContext}, {"CD", 0x81}}},
        {"|81CD|8", 7, {{"CD|8", 0x81}}},
        {"|81CD|", 6, {{"CD|", 0x81}}},
        {"A|81B", 3, {{"A|8", kContext}}}, // the length cuts the tag
        {"|81AB\0|86CD", 11, {{"AB", 0x81}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, static_cast<std::size_t>(c.length)));
        g_clientInfo.UseCharsetTags = true;
        const std::vector<DWORD> tagged =
            Render(1, 14, [&](CTextDC& dc) { dc.DrawTaggedText(3, 2, c.text, c.length); });
        // Filled inside the drawing below and used twice: its width so far is the pen position of
        // the next part, and at the end it is the size expected from MeasureTaggedText.
        SIZE expected{0, 0};
        const std::vector<DWORD> parts = Render(1, 14, [&](CTextDC& dc) {
            for (const Part& part : c.parts) {
                // The context's own charset is known once Render has set the font, so the marker
                // is replaced here and not in the table.
                const int charset = part.charset == kContext ? dc.GetCharset() : part.charset;
                const int length = static_cast<int>(std::strlen(part.text));
                dc.DrawText(3 + expected.cx, 2, part.text, length, charset);
                const SIZE size = dc.MeasureText(part.text, length, charset);
                expected.cx += size.cx;
                // Widths add up while the height is that of the tallest part. With no parts both
                // stay 0.
                expected.cy = std::max(expected.cy, size.cy);
            }
        });
        EXPECT_EQ(tagged, parts);
        // Texts made of tags alone must leave the bitmap blank.
        EXPECT_EQ(Ink(tagged) > 0, !c.parts.empty());

        CDCBitmap target(16, 16);
        CTextDC context;
        ASSERT_TRUE(context.Acquire(&target));
        // Kind, size and style repeat those passed to Render, since the expected size was measured
        // there.
        context.SetFont(1, 14, false, false);
        const SIZE measured = context.MeasureTaggedText(c.text, c.length);
        EXPECT_EQ(measured.cx, expected.cx);
        EXPECT_EQ(measured.cy, expected.cy);
    }
}

TEST_F(TextDcTest, TaggedTextStopsAtTheTerminatingZero) {
    g_clientInfo.UseCharsetTags = true;
    // Exactly as long as the text: a length past its end must not read beyond it.
    const std::string stored = "AB|81CD";
    // The vector holds the seven characters and the zero, nothing more, so a memory checker can
    // notice a read past the zero.
    std::vector<char> exact(stored.begin(), stored.end());
    exact.push_back('\0');
    CDCBitmap target(16, 16);
    CTextDC context;
    ASSERT_TRUE(context.Acquire(&target));
    context.SetFont(1, 14, false, false);
    EXPECT_EQ(context.MeasureTaggedText(exact.data(), 400).cx, context.MeasureTaggedText(exact.data(), 7).cx);
    context.Release();
    const std::vector<DWORD> long1 = Render(1, 14, [&](CTextDC& c) { c.DrawTaggedText(0, 0, exact.data(), 400); });
    const std::vector<DWORD> exact1 = Render(1, 14, [&](CTextDC& c) { c.DrawTaggedText(0, 0, exact.data(), 7); });
    EXPECT_EQ(long1, exact1);
}

TEST_F(TextDcTest, HangulInCodePage949IsDrawnWithGlyphs) {
    // Language type 0: face kind 0 with charset 129 (Hangul).
    const char hangul[] = "\xC7\xD1\xB1\xDB";
    const std::vector<DWORD> drawn = Render(0, 12, [&](CTextDC& c) {
        EXPECT_EQ(c.GetCharset(), 129);
        c.DrawText(2, 2, hangul, 4, c.GetCharset());
    });
    // Two control characters in the same font serve as a control picture: the Hangul must look
    // different from what characters without a letter shape produce.
    const std::vector<DWORD> unknown = Render(0, 12, [&](CTextDC& c) { c.DrawText(2, 2, "\x01\x02", 2, 129); });
    EXPECT_GT(Ink(drawn), 30);
    EXPECT_NE(drawn, unknown);
    CDCBitmap target(16, 16);
    CTextDC context;
    ASSERT_TRUE(context.Acquire(&target));
    context.SetFont(0, 12, false, false);
    HFONT font = g_fontCache.GetFont(0, 12, 129, false, false);
    SelectObject(context.GetHDC(), font);
    SIZE direct{};
    ASSERT_TRUE(GetTextExtentPoint32W(context.GetHDC(), u"\uD55C\uAE00", 2, &direct));
    EXPECT_EQ(context.MeasureText(hangul, 4, 129).cx, direct.cx);
    // Guards the equality above, which two zero widths would also satisfy.
    EXPECT_GT(direct.cx, 10);
}

} // namespace
