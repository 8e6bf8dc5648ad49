// The font cache: the charset table (with faces past its end), the face-name rule, the
// cache keys, and the embedded faces' fixed font.
#include <gtest/gtest.h>

#include <string>

#include "graphics/font_cache.h"
#include "platform/gdi/gdi_font.h"
#include "platform/win32/code_page.h"
#include "support/font_face_info.h"

namespace {

// Gives each test its own empty cache and clears the GDI state after it, so no font handle carries
// over into the next test.
class FontCacheTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The cache goes first, so that its handles are deleted while GDI still knows them.
        // ResetGdi then clears what is left.
        cache.Release();
        platform::gdi::ResetGdi();
    }

    // Reads a font's description back from its handle. GetObjectA returns 0 for a handle that is
    // no longer valid, so the check reports a dead handle, and the caller then gets the zeroed
    // structure.
    LOGFONTA LogOf(HFONT font) {
        LOGFONTA logFont{};
        EXPECT_GT(GetObjectA(font, sizeof(logFont), &logFont), 0);
        return logFont;
    }

    CFontCache cache;
};

TEST(FaceTables, CharsetsOfEveryFaceKind) {
    const int expected[] = {129, 0, 128, 134, 136, 222, 162, 0, 0, 204, 163, 178};
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_EQ(GetFaceCharset(kind), expected[kind]) << kind;
    }
    // These kinds lie inside the table and hold 0, the same answer as a kind past its end, so a
    // charset of 0 does not tell whether a kind is known.
    for (int kind = 12; kind < kFaceCharsetCount; ++kind) {
        EXPECT_EQ(GetFaceCharset(kind), 0) << kind;
    }
    // Past the 24 entries of the table (embedded faces 24-28 and beyond): the default charset.
    for (int kind : {24, 25, 28, 29, 1000, -1}) {
        // The -1 shows that the lower bound is checked as well as the upper one.
        EXPECT_EQ(GetFaceCharset(kind), 0) << kind;
    }
}

TEST(FaceTables, FaceNames) {
    // The primary names are bytes in the code pages of their charsets.
    EXPECT_EQ(GetPrimaryFaceName(0), platform::FromUtf8("굴림", 949));
    EXPECT_STREQ(GetFallbackFaceName(0), "Gulim");
    EXPECT_EQ(GetPrimaryFaceName(2), platform::FromUtf8("ＭＳ Ｐゴシック", 932));
    EXPECT_EQ(GetPrimaryFaceName(3), platform::FromUtf8("宋体", 936));
    EXPECT_EQ(GetPrimaryFaceName(4), platform::FromUtf8("細明體", 950));
    EXPECT_STREQ(GetFallbackFaceName(4), "MingLiU");
    EXPECT_STREQ(GetPrimaryFaceName(11), "Tahoma");
    // Outside kinds 0 to 11 the primary name is a null pointer and not an empty string, so a
    // caller has to test for it.
    EXPECT_EQ(GetPrimaryFaceName(12), nullptr);
    EXPECT_EQ(GetPrimaryFaceName(-1), nullptr);
    // Listed by face kind from 20 on. The numbers in the file names do not run in step with the
    // kinds: kind 24 is Font09 and kind 25 is Font05, so a name cannot be computed from its kind.
    const char* embedded[] = {"Font01_10.eot", "Font02_10.eot", "Font03_10.eot", "Font04_10.eot", "Font09_10.eot",
                              "Font05_10.eot", "Font07_10.eot", "Font08_10.eot", "Font06_10.eot"};
    for (int kind = 20; kind <= 28; ++kind) {
        EXPECT_STREQ(GetEmbeddedFaceName(kind), embedded[kind - 20]);
    }
    EXPECT_EQ(GetEmbeddedFaceName(19), nullptr);
    EXPECT_EQ(GetEmbeddedFaceName(29), nullptr);
}

// Relies on the fonts of the test machine: DejaVu Sans and Noto Sans CJK KR have to be installed
// for these results.
TEST_F(FontCacheTest, TheFaceNameRuleTakesThePrimaryThenTheFallbackThenNone) {
    EXPECT_EQ(ChooseFaceName("DejaVu Sans", "Loma", ANSI_CHARSET), "DejaVu Sans");
    // Names match without regard to case, and the answer is the name as asked for, not as the
    // installed font spells it.
    EXPECT_EQ(ChooseFaceName("No Such Face", "dejavu sans", ANSI_CHARSET), "dejavu sans");
    EXPECT_EQ(ChooseFaceName("No Such Face", "Nor This", ANSI_CHARSET), "");
    // A family that exists, but not for the charset, does not count.
    EXPECT_EQ(ChooseFaceName("DejaVu Sans", "Noto Sans CJK KR", HANGUL_CHARSET), "Noto Sans CJK KR");
    // A null fallback is allowed and counts as a name that was not found.
    EXPECT_EQ(ChooseFaceName("DejaVu Sans", nullptr, HANGUL_CHARSET), "");
    // The names of the table: none is installed here.
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_EQ(ChooseFaceName(GetPrimaryFaceName(kind), GetFallbackFaceName(kind), GetFaceCharset(kind)), "")
            << kind;
    }
}

TEST_F(FontCacheTest, EntriesAreKeyedByAllFiveFields) {
    HFONT font = cache.GetFont(0, 12, 129, false, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.GetFont(0, 12, 129, false, false), font);
    EXPECT_EQ(cache.GetEntries().size(), 1u);
    // Each of the next five requests differs from the first in exactly one field. If the key left
    // that field out, the request would get the first font back, and the pairwise comparison below
    // would find two equal handles.
    const HFONT italic = cache.GetFont(0, 12, 129, false, true);
    const HFONT bold = cache.GetFont(0, 12, 129, true, false);
    const HFONT larger = cache.GetFont(0, 13, 129, false, false);
    const HFONT otherCharset = cache.GetFont(0, 12, 0, false, false);
    const HFONT otherKind = cache.GetFont(1, 12, 129, false, false);
    const HFONT fonts[] = {font, italic, bold, larger, otherCharset, otherKind};
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            EXPECT_NE(fonts[i], fonts[j]) << i << " " << j;
        }
    }
    ASSERT_EQ(cache.GetEntries().size(), 6u);
    // Entries stand in the order they were first asked for, so index 1 is the italic request.
    const CFontCache::Entry& entry = cache.GetEntries()[1];
    EXPECT_EQ(entry.faceKind, 0);
    EXPECT_EQ(entry.size, 12);
    EXPECT_EQ(entry.charset, 129);
    EXPECT_EQ(entry.bold, 0);
    EXPECT_EQ(entry.italic, 1);
    EXPECT_EQ(entry.font, italic);
    // Asking again after other fonts were added still finds the old entry, and the count stays at
    // 6.
    EXPECT_EQ(cache.GetFont(0, 12, 129, false, true), italic);
    EXPECT_EQ(cache.GetEntries().size(), 6u);
}

TEST_F(FontCacheTest, SystemFontsAreMadeAsAsked) {
    const LOGFONTA logFont = LogOf(cache.GetFont(3, 15, 134, true, true));
    // The size is passed on as a positive height, which GDI takes as the height of the character
    // cell. The embedded faces below use a negative one, which means the height of the characters
    // themselves.
    EXPECT_EQ(logFont.lfHeight, 15);
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 0);
    EXPECT_EQ(logFont.lfCharSet, 134);
    EXPECT_EQ(logFont.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(logFont.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_STREQ(logFont.lfFaceName, ""); // neither "宋体" nor "SimSun" is installed: the default face
    EXPECT_EQ(LogOf(cache.GetFont(1, 12, 0, false, false)).lfWeight, FW_NORMAL);
    // The default face of a charset still has its glyphs.
    platform::gdi::FontFaceInfo info;
    // With an empty face name the charset alone decides which font is used, so the family found
    // must be one that covers Korean.
    ASSERT_TRUE(testsupport::GetFontFaceInfo(cache.GetFont(0, 12, 129, false, false), &info));
    EXPECT_NE(info.family.find("CJK"), std::string::npos) << info.family;
}

TEST_F(FontCacheTest, EmbeddedFacesIgnoreSizeStyleAndCharset) {
    // The two requests describe the same font, yet size and style are still part of the key, so
    // they get two handles and two entries.
    const HFONT small = cache.GetFont(25, 10, 129, false, false);
    const HFONT large = cache.GetFont(25, 20, 129, true, true);
    EXPECT_NE(small, large);
    EXPECT_EQ(cache.GetEntries().size(), 2u);
    for (HFONT font : {small, large}) {
        const LOGFONTA logFont = LogOf(font);
        EXPECT_EQ(logFont.lfHeight, -13);
        EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
        EXPECT_EQ(logFont.lfItalic, 0);
        EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(logFont.lfOutPrecision, OUT_RASTER_PRECIS);
        EXPECT_EQ(logFont.lfQuality, PROOF_QUALITY);
        EXPECT_STREQ(logFont.lfFaceName, "Font05_10.eot");
    }
}

TEST_F(FontCacheTest, ReleaseDeletesEveryHandle) {
    // One system font and one embedded face, so that both ways of making a font are covered by the
    // release.
    const HFONT a = cache.GetFont(1, 12, 0, false, false);
    const HFONT b = cache.GetFont(20, 12, 0, false, false);
    // TearDown calls Release a second time, so it must also work on a cache that is already empty.
    // Handles obtained before the call are dead afterwards, which GetObjectA reports with 0.
    cache.Release();
    EXPECT_TRUE(cache.GetEntries().empty());
    LOGFONTA logFont{};
    EXPECT_EQ(GetObjectA(a, sizeof(logFont), &logFont), 0);
    EXPECT_EQ(GetObjectA(b, sizeof(logFont), &logFont), 0);
}

// Kinds 20 to 28 get their own face. The neighbours 19 and 29, as well as 0, fall back to the face
// of kind 22.
TEST_F(FontCacheTest, MakeEmbeddedFontUsesFaceKind22ForOtherKinds) {
    struct Case {
        int kind;
        const char* face;
    } cases[] = {{20, "Font01_10.eot"}, {28, "Font06_10.eot"}, {22, "Font03_10.eot"},
                 {0, "Font03_10.eot"},  {19, "Font03_10.eot"}, {29, "Font03_10.eot"}};
    for (const Case& c : cases) {
        HFONT font = MakeEmbeddedFont(c.kind);
        ASSERT_NE(font, nullptr);
        const LOGFONTA logFont = LogOf(font);
        EXPECT_STREQ(logFont.lfFaceName, c.face) << c.kind;
        EXPECT_EQ(logFont.lfHeight, -13);
        // A font made directly does not enter a cache, so the caller has to delete it.
        EXPECT_EQ(DeleteObject(font), TRUE);
    }
}

} // namespace
