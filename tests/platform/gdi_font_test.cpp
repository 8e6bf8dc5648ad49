// GDI fonts: face choice through fontconfig, cell and em heights against the face's own
// metrics, enumeration by charset, and the font objects' life.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi_test_dc.h"
#include "platform/fonts/embedded_faces.h"
#include "platform/gdi/face_catalog.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win32/code_page.h"
#include "support/font_face_info.h"

namespace {

using testsupport::FreeTypeView;
using testsupport::TestDc;

// Checks how a requested font becomes a real face and size: by installed name, by charset when the
// name is missing, or from a face registered in memory. Fonts are made with CreateFontA and judged
// by the resolved face's data, by FreeType's view of the font and by the ink it leaves in a test
// bitmap. The expected names and files are those of fonts installed on the machine, such as DejaVu
// and Noto CJK. Every fixture test ends with a GDI reset, so most fonts are not deleted one by
// one; a test that registers a face resets earlier, before removing it.
class GdiFont : public ::testing::Test {
protected:
    void TearDown() override { platform::gdi::ResetGdi(); }
};

// The sign of the height matters: positive asks for a cell height, negative for an em size.
// Antialiasing is turned off, and the width is left to the face.
HFONT MakeFont(int height, const char* face, int charset, int weight = FW_NORMAL, bool italic = false) {
    return CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
}

// A failed lookup is reported but does not stop the test, so this can also be used inside a
// failure message.
std::string FamilyOf(HFONT font) {
    platform::gdi::FontFaceInfo info;
    EXPECT_TRUE(testsupport::GetFontFaceInfo(font, &info));
    return info.family;
}

// Exact halves move away from zero: 5 * 1 / 2 = 2.5 gives 3, and -7 * 3 / -2 = 10.5 gives 11. A
// zero divisor or a result too big for an int gives -1. 0x7FFFFFFF * 2 / 2 must still come out
// exactly, so the product needs more than 32 bits.
TEST(GdiMulDiv, RoundsHalvesAwayFromZeroAndRefusesZero) {
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {13, 72, 72, 13}, {5, 1, 2, 3},    {-5, 1, 2, -3},         {7, 3, 2, 11},
        {1, 1, 3, 0},     {2, 1, 3, 1},    {10, 10, 0, -1},        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
        {-7, 3, -2, 11},  {7, -3, 2, -11}, {0x7FFFFFFF, 4, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

// The default charset maps to the system code page and no language. A value outside the named
// charsets, like 77, falls back to 1252, also without a language.
TEST(GdiCharsets, CodePagesAndLanguages) {
    struct Case {
        int charset;
        UINT codePage;
        const char* language;
    } cases[] = {
        {ANSI_CHARSET, 1252, "en"},
        {DEFAULT_CHARSET, CP_ACP, ""},
        {SHIFTJIS_CHARSET, 932, "ja"},
        {HANGUL_CHARSET, 949, "ko"},
        {GB2312_CHARSET, 936, "zh-cn"},
        {CHINESEBIG5_CHARSET, 950, "zh-tw"},
        {GREEK_CHARSET, 1253, "el"},
        {TURKISH_CHARSET, 1254, "tr"},
        {VIETNAMESE_CHARSET, 1258, "vi"},
        {HEBREW_CHARSET, 1255, "he"},
        {ARABIC_CHARSET, 1256, "ar"},
        {BALTIC_CHARSET, 1257, "lt"},
        {RUSSIAN_CHARSET, 1251, "ru"},
        {THAI_CHARSET, 874, "th"},
        {EASTEUROPE_CHARSET, 1250, "pl"},
        {SYMBOL_CHARSET, 1252, ""},
        {77, 1252, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::gdi::CharsetCodePage(c.charset), c.codePage) << c.charset;
        EXPECT_STREQ(platform::gdi::CharsetLanguage(c.charset), c.language) << c.charset;
    }
}

// Carries the results out of the enumeration callback. Both lists grow together, one entry per
// call, and a negative stopAfter means no limit.
struct Enumerated {
    std::vector<std::string> names;
    std::vector<int> charsets;
    int stopAfter = -1;
};

int CollectFamily(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD type, LPARAM param) {
    auto* out = reinterpret_cast<Enumerated*>(param);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    out->names.emplace_back(logFont->lfFaceName);
    out->charsets.push_back(logFont->lfCharSet);
    // Zero ends the enumeration. With stopAfter 2 the first call returns 1 and the second returns
    // 0, so exactly two names are kept.
    return out->stopAfter >= 0 && static_cast<int>(out->names.size()) >= out->stopAfter ? 0 : 1;
}

Enumerated Enumerate(int charset, const char* face = "", int stopAfter = -1) {
    LOGFONTA query{};
    query.lfCharSet = static_cast<BYTE>(charset);
    // Cuts a long name to the field and always terminates it. An empty name asks for all families.
    std::snprintf(query.lfFaceName, LF_FACESIZE, "%s", face);
    Enumerated out;
    out.stopAfter = stopAfter;
    // The callback runs before this call returns, so passing the address of a local is fine.
    EnumFontFamiliesExA(nullptr, &query, CollectFamily, reinterpret_cast<LPARAM>(&out), 0);
    return out;
}

// Compares exactly, including case, so the tests also pin the spelling in which a family is
// reported.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

TEST_F(GdiFont, FamiliesAreEnumeratedByTheLanguageOfTheCharset) {
    const Enumerated hangul = Enumerate(HANGUL_CHARSET);
    EXPECT_TRUE(Contains(hangul.names, "Noto Sans CJK KR"));
    EXPECT_FALSE(Contains(hangul.names, "DejaVu Sans")); // no Hangul in it
    // Each entry must carry the charset that was asked for, not another one the face also
    // supports.
    for (int charset : hangul.charsets) {
        EXPECT_EQ(charset, HANGUL_CHARSET);
    }
    const Enumerated thai = Enumerate(THAI_CHARSET);
    EXPECT_TRUE(Contains(thai.names, "Loma"));
    EXPECT_FALSE(Contains(thai.names, "Noto Sans CJK KR"));
    const Enumerated latin = Enumerate(ANSI_CHARSET);
    EXPECT_TRUE(Contains(latin.names, "DejaVu Sans"));
    const Enumerated all = Enumerate(DEFAULT_CHARSET);
    EXPECT_TRUE(Contains(all.names, "DejaVu Sans"));
    EXPECT_TRUE(Contains(all.names, "Loma"));
    // The default charset filters nothing out, so its list is at least as long as the Korean and
    // Thai lists together.
    EXPECT_GE(all.names.size(), hangul.names.size() + thai.names.size());
}

TEST_F(GdiFont, EnumerationFiltersByFaceNameIgnoringCaseAndStopsOnZero) {
    const Enumerated one = Enumerate(ANSI_CHARSET, "dejavu sans");
    ASSERT_EQ(one.names.size(), 1u);
    EXPECT_EQ(one.names[0], "DejaVu Sans");
    // The family exists but has no Hangul: name and charset must both match.
    EXPECT_TRUE(Enumerate(HANGUL_CHARSET, "DejaVu Sans").names.empty());
    EXPECT_TRUE(Enumerate(ANSI_CHARSET, "No Such Face Anywhere").names.empty());
    // Many more families are installed, so exactly two shows that the callback's zero was obeyed.
    EXPECT_EQ(Enumerate(DEFAULT_CHARSET, "", 2).names.size(), 2u);
}

TEST_F(GdiFont, AnInstalledFaceIsUsedByName) {
    HFONT font = MakeFont(-20, "DejaVu Sans", ANSI_CHARSET);
    ASSERT_NE(font, nullptr);
    platform::gdi::FontFaceInfo info;
    ASSERT_TRUE(testsupport::GetFontFaceInfo(font, &info));
    EXPECT_EQ(info.family, "DejaVu Sans");
    EXPECT_NE(info.file.find("DejaVuSans.ttf"), std::string::npos) << info.file;
    HFONT bold = MakeFont(-20, "dejavu sans", ANSI_CHARSET, FW_BOLD);
    ASSERT_TRUE(testsupport::GetFontFaceInfo(bold, &info));
    // The real bold file is chosen, found here by a lower-case name, so no artificial bold is
    // needed.
    EXPECT_NE(info.file.find("DejaVuSans-Bold.ttf"), std::string::npos) << info.file;
    EXPECT_FALSE(info.syntheticBold);
}

TEST_F(GdiFont, AMissingFaceFallsBackToAFaceOfTheCharset) {
    // "굴림" in code page 949: not installed here.
    const std::string gulim = platform::FromUtf8("\xEA\xB5\xB4\xEB\xA6\xBC", 949);
    // Two syllables of two bytes each in this code page; any other size means the conversion
    // failed.
    ASSERT_EQ(gulim.size(), 4u);
    struct Case {
        std::string face;
        int charset;
        char32_t sample;
    } cases[] = {
        {gulim, HANGUL_CHARSET, U'\uD55C'},
        {"Gulim", HANGUL_CHARSET, U'\uAC00'},
        {"MS Gothic", SHIFTJIS_CHARSET, U'\u3042'},
        {"SimSun", GB2312_CHARSET, U'\u4E2D'},
        {"MingLiU", CHINESEBIG5_CHARSET, U'\u9AD4'},
        {"Tahoma", THAI_CHARSET, U'\u0E01'},
        {"Arial", RUSSIAN_CHARSET, U'\u0416'},
        {"Arial", ANSI_CHARSET, U'A'},
        {"", HANGUL_CHARSET, U'\uAC00'},
    };
    for (const Case& c : cases) {
        HFONT font = MakeFont(12, c.face.c_str(), c.charset);
        ASSERT_NE(font, nullptr) << c.face;
        FreeTypeView view(font);
        ASSERT_TRUE(view.ok) << c.face;
        // Only the presence of a typical character is required, not a certain family, since the
        // fallback depends on what is installed. The empty name has to work the same way.
        EXPECT_TRUE(view.HasGlyph(c.sample)) << c.face << " resolved to " << FamilyOf(font);
    }
}

TEST_F(GdiFont, PositiveHeightIsTheCellAndNegativeTheEm) {
    for (const char* face : {"DejaVu Sans", "Noto Sans CJK KR", "Loma"}) {
        for (int height : {12, 13, 16, 25}) {
            HFONT cell = MakeFont(height, face, DEFAULT_CHARSET);
            HFONT em = MakeFont(-height, face, DEFAULT_CHARSET);
            ASSERT_NE(cell, nullptr);
            ASSERT_NE(em, nullptr);
            FreeTypeView view(cell);
            ASSERT_TRUE(view.ok);
            ASSERT_GT(view.winAscent + view.winDescent, 0);
            platform::gdi::FontFaceInfo cellInfo;
            platform::gdi::FontFaceInfo emInfo;
            ASSERT_TRUE(testsupport::GetFontFaceInfo(cell, &cellInfo));
            ASSERT_TRUE(testsupport::GetFontFaceInfo(em, &emInfo));
            EXPECT_EQ(cellInfo.family, face);
            // Ascent and descent must add up to the requested height exactly, even when the em had
            // to be rounded or reduced.
            EXPECT_EQ(cellInfo.ascent + cellInfo.descent, height) << face;
            // The size whose cell is the height, or a whole size below it where the glyphs'
            // ink needs it.
            const double exact = height * static_cast<double>(view.unitsPerEm) / (view.winAscent + view.winDescent);
            // The small margin absorbs floating-point error only; the em may be up to 3 pixels
            // smaller but not larger.
            EXPECT_LE(cellInfo.pixelsPerEm, exact + 1e-9) << face << " " << height;
            EXPECT_GE(cellInfo.pixelsPerEm, exact - 3) << face << " " << height;
            EXPECT_DOUBLE_EQ(emInfo.pixelsPerEm, height);
            // With a negative height the em is exact, and each part is rounded on its own. At 1000
            // units per em, an ascent of 880 and height -25 give 22.
            EXPECT_EQ(emInfo.ascent, std::lround(view.winAscent * static_cast<double>(height) / view.unitsPerEm));
            EXPECT_EQ(emInfo.descent, std::lround(view.winDescent * static_cast<double>(height) / view.unitsPerEm));
            // Only metrics are read here, so a tiny bitmap will do.
            TestDc dc(4, 4);
            SelectObject(dc.Handle(), cell);
            TEXTMETRICA metrics{};
            ASSERT_TRUE(GetTextMetricsA(dc.Handle(), &metrics));
            EXPECT_EQ(metrics.tmHeight, height);
            EXPECT_EQ(metrics.tmAscent, cellInfo.ascent);
        }
    }
}

// Text drawn at the top of a cell of a positive height stays inside it, descenders and all:
// the ink of "g", "y" and the brackets ends above the cell's bottom, and reaches below the
// baseline (the descenders are there, not squashed away).
TEST_F(GdiFont, GlyphsOfAPositiveHeightLieInsideTheirCell) {
    struct Case {
        const char* face;
        int charset;
        int weight;
    } cases[] = {
        {"DejaVu Sans", ANSI_CHARSET, FW_NORMAL},
        {"DejaVu Sans", ANSI_CHARSET, FW_BOLD},
        {"Noto Sans CJK KR", HANGUL_CHARSET, FW_NORMAL},
        {"Loma", THAI_CHARSET, FW_NORMAL},
    };
    // Blank rows above and below the cell. Ink that leaves the cell lands there and is noticed
    // instead of being clipped away by the bitmap's edge.
    constexpr int kTop = 6;
    for (const Case& c : cases) {
        for (int height = 8; height <= 32; ++height) {
            HFONT font = MakeFont(height, c.face, c.charset, c.weight);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(FamilyOf(font), c.face);
            TestDc dc(480, height + 2 * kTop);
            SelectObject(dc.Handle(), font);
            SetTextColor(dc.Handle(), 0x000000);
            SetBkMode(dc.Handle(), TRANSPARENT);
            TEXTMETRICA metrics{};
            ASSERT_TRUE(GetTextMetricsA(dc.Handle(), &metrics));
            ASSERT_EQ(metrics.tmHeight, height);
            // Mixes capitals, descenders and brackets, so the text reaches towards both ends of
            // the cell.
            const std::u16string text = u"Begin your Wayfarers log gjpqy|([{}])$@";
            ASSERT_TRUE(TextOutW(dc.Handle(), 2, kTop, text.data(), static_cast<int>(text.size())));
            RECT ink{};
            // Gathers the bounding box of all pixels that are not white; with none at all, the box
            // would say nothing.
            ASSERT_GT(dc.CountOther(0x00FFFFFF, &ink), 0) << c.face << " " << height;
            EXPECT_GE(ink.top, kTop) << c.face << " at height " << height << " draws above its cell";
            // The bottom is exclusive: the cell's rows run from kTop to kTop + height - 1, so
            // equality is still inside.
            EXPECT_LE(ink.bottom, kTop + height) << c.face << " at height " << height << " draws below its cell";
            // The baseline lies tmAscent rows below the top. Ink past it proves that the
            // descenders were drawn.
            EXPECT_GT(ink.bottom, kTop + metrics.tmAscent) << c.face << " at height " << height << ": no descender";
        }
        // Drops the 25 fonts of this case before the next face; the DCs that used them are already
        // gone.
        platform::gdi::ResetGdi();
    }
}

TEST_F(GdiFont, BoldAndItalicAreSynthesisedOnlyWhereTheFaceLacksThem) {
    // A face with one plain style: DejaVu Sans' regular file, registered alone.
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    bool exists = false;
    // Registered under a name of its own, so the installed bold and oblique files of the same
    // family can't be picked for it.
    HANDLE reference = platform::RegisterEmbeddedFace("Plain Only", bytes, &exists);
    ASSERT_NE(reference, nullptr);
    HFONT plain = MakeFont(-16, "Plain Only", ANSI_CHARSET);
    HFONT bold = MakeFont(-16, "Plain Only", ANSI_CHARSET, FW_BOLD);
    HFONT italic = MakeFont(-16, "Plain Only", ANSI_CHARSET, FW_NORMAL, true);

    // The first three rows share a single regular file, so each missing style has to be made up.
    // The rest come from installed families, where only a style without a file may be synthetic.
    struct Case {
        HFONT font;
        const char* family;
        bool syntheticBold;
        bool syntheticItalic;
    } cases[] = {
        {plain, "Plain Only", false, false},
        {bold, "Plain Only", true, false},
        {italic, "Plain Only", false, true},
        // Installed faces: DejaVu Sans has a bold file, Garuda an oblique one, and no CJK
        // face has an italic.
        {MakeFont(-16, "DejaVu Sans", ANSI_CHARSET, FW_BOLD), "DejaVu Sans", false, false},
        {MakeFont(-16, "Garuda", THAI_CHARSET, FW_NORMAL, true), "Garuda", false, false},
        {MakeFont(-16, "Noto Sans CJK KR", HANGUL_CHARSET, FW_NORMAL, true), "Noto Sans CJK KR", false, true},
    };
    for (const Case& c : cases) {
        platform::gdi::FontFaceInfo info;
        ASSERT_TRUE(testsupport::GetFontFaceInfo(c.font, &info)) << c.family;
        EXPECT_EQ(info.family, c.family);
        EXPECT_EQ(info.syntheticBold, c.syntheticBold) << c.family;
        EXPECT_EQ(info.syntheticItalic, c.syntheticItalic) << c.family;
    }

    // A synthetic bold is one pixel wider per character and strikes every glyph twice.
    TestDc dc(200, 40);
    SelectObject(dc.Handle(), plain);
    SIZE plainSize{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"Text", 4, &plainSize));
    SelectObject(dc.Handle(), bold);
    SIZE boldSize{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"Text", 4, &boldSize));
    // Four characters, one extra pixel each. The height stays the same because the second strike
    // is shifted sideways only.
    EXPECT_EQ(boldSize.cx, plainSize.cx + 4);
    EXPECT_EQ(boldSize.cy, plainSize.cy);
    // Fonts go before their face.
    platform::gdi::ResetGdi();
    EXPECT_TRUE(platform::RemoveEmbeddedFace(reference));
}

TEST_F(GdiFont, ObjectsKeepTheirLogFontAndDeleteOnce) {
    // The name belongs to no installed face. The font works with another one, but the stored
    // description below keeps the name as it was asked for.
    HFONT font = MakeFont(-13, "Font01_10.eot", DEFAULT_CHARSET, FW_NORMAL);
    ASSERT_NE(font, nullptr); // an unknown face still gives a font
    LOGFONTA logFont{};
    EXPECT_EQ(GetObjectA(font, sizeof(logFont), &logFont), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_STREQ(logFont.lfFaceName, "Font01_10.eot");
    EXPECT_EQ(logFont.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_EQ(DeleteObject(font), TRUE);
    // The first delete ends the handle: a second one fails, and reading the object copies nothing.
    EXPECT_EQ(DeleteObject(font), FALSE);
    EXPECT_EQ(GetObjectA(font, sizeof(logFont), &logFont), 0);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(GdiFont, AFaceNameLongerThanTheFieldIsCut) {
    HFONT font = MakeFont(-13, "A face name that is far too long for the field", ANSI_CHARSET);
    LOGFONTA logFont{};
    ASSERT_GT(GetObjectA(font, sizeof(logFont), &logFont), 0);
    // The name has 46 characters and the field holds LF_FACESIZE, so one place less remains beside
    // the terminator.
    EXPECT_EQ(std::string(logFont.lfFaceName).size(), static_cast<std::size_t>(LF_FACESIZE - 1));
}

TEST_F(GdiFont, ExtraFacesAreAskedFirst) {
    // The lookup is a plain function pointer and its lambda can't capture, so the flag has to be
    // static. It is cleared again for repeated runs in one process.
    static bool asked = false;
    asked = false;
    const platform::gdi::ExtraFaceLookup previous =
        platform::gdi::SetExtraFaceLookup([](const std::string& family) -> FT_FaceRec_* {
            asked = family == "Font02_10.eot";
            // Null means the lookup has no such face, and the search continues among the installed
            // ones.
            return nullptr;
        });
    HFONT font = MakeFont(-13, "Font02_10.eot", DEFAULT_CHARSET);
    // Put back before the checks, so a failure doesn't leave the lookup in place for later tests.
    // It also means the question must be asked during CreateFontA.
    platform::gdi::SetExtraFaceLookup(previous);
    EXPECT_TRUE(asked);
    EXPECT_NE(font, nullptr); // none there: an installed face
}

TEST_F(GdiFont, EmbeddedFacesAreUsedByTheirFamilyName) {
    // A face of the program's own fonts, registered under its font file's name.
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    bool exists = false;
    HANDLE reference = platform::RegisterEmbeddedFace("Font01_10.eot", bytes, &exists);
    ASSERT_NE(reference, nullptr);
    HFONT font = MakeFont(-13, "Font01_10.eot", DEFAULT_CHARSET);
    platform::gdi::FontFaceInfo info;
    ASSERT_TRUE(testsupport::GetFontFaceInfo(font, &info));
    EXPECT_EQ(info.family, "Font01_10.eot");
    // The face comes from memory, so there is no file to report.
    EXPECT_TRUE(info.file.empty());
    EXPECT_DOUBLE_EQ(info.pixelsPerEm, 13.0);
    // It measures like the same font installed.
    HFONT installed = MakeFont(-13, "DejaVu Serif", ANSI_CHARSET);
    // Nothing is drawn, so the size of the bitmap does not matter for the two measurements.
    TestDc dc(4, 4);
    SIZE embeddedSize{};
    SIZE installedSize{};
    SelectObject(dc.Handle(), font);
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"Embedded text", 13, &embeddedSize));
    SelectObject(dc.Handle(), installed);
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Handle(), u"Embedded text", 13, &installedSize));
    // Same font data and same em, so the way the face was supplied must not affect the measured
    // width or height.
    EXPECT_EQ(embeddedSize.cx, installedSize.cx);
    EXPECT_EQ(embeddedSize.cy, installedSize.cy);
    // Fonts go before their face.
    platform::gdi::ResetGdi();
    EXPECT_TRUE(platform::RemoveEmbeddedFace(reference));
}

TEST_F(GdiFont, CharactersAFaceLacksAreFoundInAnotherFace) {
    platform::gdi::FaceLocation face;
    ASSERT_TRUE(platform::gdi::FindFaceForChar(U'\uAC00', HANGUL_CHARSET, false, false, &face));
    // Only a part of the name is checked, since several CJK families hold this syllable.
    EXPECT_NE(face.family.find("CJK"), std::string::npos) << face.family;
    ASSERT_TRUE(platform::gdi::FindFaceForChar(U'\u0E01', THAI_CHARSET, false, false, &face));
    // A private-use code point that no installed face is expected to hold: the search has to fail
    // and not settle for a face without the glyph.
    EXPECT_FALSE(platform::gdi::FindFaceForChar(U'\U0010FFFD', DEFAULT_CHARSET, false, false, &face));
}

} // namespace
