// Shaped text: Arabic letters joined into their contextual forms, right-to-left runs put
// in visual order, Thai marks placed on their consonants, and measuring, drawing and
// character extents agreeing on one layout.
#include <gtest/gtest.h>

#include <hb.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi_test_dc.h"
#include "platform/gdi/face_catalog.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"
#include "support/font_face_info.h"

namespace {

using testsupport::TestDc;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kInk = 0x00000000;

// The glyph a face maps a character to, as HarfBuzz reads the face's own tables.
class HarfBuzzView {
public:
    explicit HarfBuzzView(HFONT font) {
        platform::gdi::FontFaceInfo info;
        if (!testsupport::GetFontFaceInfo(font, &info) || info.file.empty()) {
            return;
        }
        hb_blob_t* blob = hb_blob_create_from_file(info.file.c_str());
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(info.faceIndex));
        m_font = hb_font_create(face);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    ~HarfBuzzView() { hb_font_destroy(m_font); }
    HarfBuzzView(const HarfBuzzView&) = delete;
    HarfBuzzView& operator=(const HarfBuzzView&) = delete;

    unsigned Glyph(char32_t c) const {
        hb_codepoint_t glyph = 0;
        return m_font != nullptr && hb_font_get_nominal_glyph(m_font, c, &glyph) ? glyph : 0;
    }

private:
    hb_font_t* m_font = nullptr;
};

class TextLayout : public ::testing::Test {
protected:
    void TearDown() override { platform::gdi::ResetGdi(); }

    static HFONT Font(int height, const char* face, int charset) {
        return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, face);
    }

    static int Width(HDC dc, const std::u16string& text) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
        return size.cx;
    }

    // Where each UTF-16 unit lies on the line as TextOutW lays it out in the DC's font and
    // reading order.
    static std::vector<platform::gdi::CharExtent> Extents(HDC dc, const std::u16string& text) {
        platform::gdi::FontObject* font = platform::gdi::FontFromHandle(GetCurrentFont(dc));
        EXPECT_NE(font, nullptr);
        if (font == nullptr) {
            return {};
        }
        const bool rightToLeft = (GetTextAlign(dc) & TA_RTLREADING) != 0;
        return font->GetLayout(text.data(), static_cast<int>(text.size()), rightToLeft).extents;
    }

    // Draws the text at (x, 4) in black, without background.
    static void Draw(HFONT font, const std::u16string& text, TestDc* dc, int x = 4) {
        SelectObject(dc->Handle(), font);
        SetBkMode(dc->Handle(), TRANSPARENT);
        EXPECT_TRUE(TextOutW(dc->Handle(), x, 4, text.data(), static_cast<int>(text.size())));
    }
};

const std::u16string kBeh = u"\u0628";
const std::u16string kBehBeh = u"\u0628\u0628";

TEST_F(TextLayout, ArabicLettersJoinIntoTheirInitialAndFinalForms) {
    struct Case {
        const char* face;
        int charset;
    } cases[] = {
        {"Tahoma", ARABIC_CHARSET},             // what face kind 11 asks for
        {"Noto Sans CJK JP", SHIFTJIS_CHARSET}, // a face without Arabic: the letters come from another face
    };
    for (const Case& c : cases) {
        HFONT font = Font(-20, c.face, c.charset);
        ASSERT_NE(font, nullptr);
        TestDc dc(8, 8);
        SelectObject(dc.Handle(), font);
        // The word is narrower than its two letters standing alone.
        EXPECT_LT(Width(dc.Handle(), kBehBeh), 2 * Width(dc.Handle(), kBeh)) << c.face;

        platform::gdi::FontObject* object = platform::gdi::FontFromHandle(font);
        const platform::gdi::TextLayout& layout = object->GetLayout(kBehBeh.data(), 2, false);
        ASSERT_EQ(layout.glyphs.size(), 2u) << c.face;
        EXPECT_EQ(layout.glyphs[0].slot, layout.glyphs[1].slot);
        // The slot's face as a font of its own, to ask HarfBuzz for the forms.
        unsigned isolated = 0;
        const int slot = object->SlotFor(U'\u0628', &isolated);
        EXPECT_EQ(slot, layout.glyphs[0].slot);
        HFONT slotFont = slot == 0 ? font : nullptr;
        if (slot != 0) {
            platform::gdi::FaceLocation location;
            ASSERT_TRUE(platform::gdi::FindFaceForChar(U'\u0628', c.charset, false, false, &location));
            slotFont = Font(-20, location.family.c_str(), ARABIC_CHARSET);
        }
        const HarfBuzzView forms(slotFont);
        const unsigned initial = forms.Glyph(U'\uFE91');
        const unsigned final = forms.Glyph(U'\uFE90');
        ASSERT_NE(initial, 0u);
        ASSERT_NE(final, 0u);
        EXPECT_EQ(forms.Glyph(U'\u0628'), isolated);
        EXPECT_NE(initial, isolated);
        EXPECT_NE(final, isolated);
        // Right to left: the final form of the second letter is drawn first, on the left.
        EXPECT_EQ(layout.glyphs[0].glyphIndex, final) << c.face;
        EXPECT_EQ(layout.glyphs[1].glyphIndex, initial) << c.face;
    }
}

TEST_F(TextLayout, ArabicInCodePage1256IsMeasuredAndDrawnJoined) {
    HFONT font = Font(-20, "Tahoma", ARABIC_CHARSET);
    TestDc dc(80, 40);
    SelectObject(dc.Handle(), font);
    SIZE one{};
    SIZE two{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc.Handle(), "\xC8", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32A(dc.Handle(), "\xC8\xC8", 2, &two));
    EXPECT_LT(two.cx, 2 * one.cx);
    EXPECT_GT(two.cx, one.cx / 2);
    // The background box of the drawn word is the measured one.
    SetBkColor(dc.Handle(), RGB(0, 0, 0xFF));
    ASSERT_TRUE(TextOutA(dc.Handle(), 5, 3, "\xC8\xC8", 2));
    RECT box{};
    dc.CountOther(kWhite, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 5 + two.cx);
    EXPECT_EQ(box.bottom - box.top, two.cy);
}

TEST_F(TextLayout, RunsAreOrderedAsTheSystemOrdersThem) {
    // Units of the text from left to right as drawn, each starting where the one before
    // ends (the line is covered without gaps or overlaps).
    struct Case {
        const char* what;
        std::u16string text;
        bool rightToLeft;
        std::vector<int> visual;
        std::vector<int> rightToLeftUnits;
    } cases[] = {
        {"an Arabic run between Latin words, reversed in place",
         u"abc \u0628\u0627\u0628 \u0628\u0628 xyz",
         false,
         {0, 1, 2, 3, 9, 8, 7, 6, 5, 4, 10, 11, 12, 13},
         {4, 5, 6, 7, 8, 9}},
        // Digits after Arabic letters are Arabic numbers: they keep their order and stand
        // on the Arabic run's left, between it and the Latin.
        {"Latin, Arabic, digits", u"abc\u0628\u0628123", false, {0, 1, 2, 5, 6, 7, 4, 3}, {3, 4}},
        {"Latin and digits alone", u"abc 123", false, {0, 1, 2, 3, 4, 5, 6}, {}},
        {"a right-to-left paragraph", u"abc \u0628\u0628", true, {5, 4, 3, 0, 1, 2}, {3, 4, 5}},
    };
    HFONT font = Font(-16, "DejaVu Sans", ANSI_CHARSET);
    for (const Case& c : cases) {
        TestDc dc(8, 8);
        SelectObject(dc.Handle(), font);
        SetTextAlign(dc.Handle(), c.rightToLeft ? TA_RTLREADING : TA_LEFT);
        const auto extents = Extents(dc.Handle(), c.text);
        ASSERT_EQ(extents.size(), c.text.size()) << c.what;
        std::vector<int> visual(c.text.size());
        for (std::size_t i = 0; i < visual.size(); ++i) {
            visual[i] = static_cast<int>(i);
        }
        std::sort(visual.begin(), visual.end(), [&](int a, int b) { return extents[a].left < extents[b].left; });
        EXPECT_EQ(visual, c.visual) << c.what;
        int edge = 0;
        for (int unit : visual) {
            EXPECT_EQ(extents[unit].left, edge) << c.what << ", unit " << unit;
            EXPECT_GT(extents[unit].right, extents[unit].left) << c.what << ", unit " << unit;
            const bool rightToLeft =
                std::find(c.rightToLeftUnits.begin(), c.rightToLeftUnits.end(), unit) != c.rightToLeftUnits.end();
            EXPECT_EQ(extents[unit].rightToLeft, rightToLeft) << c.what << ", unit " << unit;
            edge = extents[unit].right;
        }
        EXPECT_EQ(edge, Width(dc.Handle(), c.text)) << c.what;
    }
}

// The ink pixels of a laid-out glyph, relative to the line's origin on the baseline
// (y grows downwards), as TextOutW draws them.
std::vector<std::pair<int, int>> InkOf(const platform::gdi::PlacedGlyph& placed) {
    std::vector<std::pair<int, int>> ink;
    const platform::gdi::Glyph& glyph = *placed.glyph;
    for (int row = 0; row < glyph.rows; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if ((glyph.bits[static_cast<std::size_t>(row * glyph.pitch + column / 8)] & (0x80 >> (column % 8))) != 0) {
                ink.emplace_back(placed.x + glyph.left + column, row - glyph.top - placed.y);
            }
        }
    }
    return ink;
}

// True when every pixel of the upper ink lies above all pixels of the lower ink in its
// column (and so touches none of them).
bool LiesAbove(const std::vector<std::pair<int, int>>& upper, const std::vector<std::pair<int, int>>& lower) {
    for (const auto& [x, y] : upper) {
        for (const auto& [lx, ly] : lower) {
            if (lx == x && ly <= y) {
                return false;
            }
        }
    }
    return !upper.empty() && !lower.empty();
}

TEST_F(TextLayout, ThaiMarksSitAboveTheirConsonantInOneAdvance) {
    struct Case {
        const char* what;
        std::u16string text;
    } cases[] = {
        {"ko kai, sara ii, mai ek", u"\u0E01\u0E35\u0E48"},
        {"po pla (tall), mai ek: the mark moves clear of the stem", u"\u0E1B\u0E48"},
        {"po pla (tall), sara ii, mai ek", u"\u0E1B\u0E35\u0E48"},
    };
    for (const char* face : {"Tahoma", "Loma", "Garuda"}) {
        HFONT font = Font(-24, face, THAI_CHARSET);
        ASSERT_NE(font, nullptr);
        TestDc dc(8, 8);
        SelectObject(dc.Handle(), font);
        platform::gdi::FontObject* object = platform::gdi::FontFromHandle(font);
        for (const Case& c : cases) {
            EXPECT_EQ(Width(dc.Handle(), c.text), Width(dc.Handle(), c.text.substr(0, 1))) << face << ": " << c.what;
            const auto extents = Extents(dc.Handle(), c.text);
            for (std::size_t i = 1; i < c.text.size(); ++i) {
                EXPECT_EQ(extents[i].left, extents[i].right) << c.what; // marks take no width of their own
            }
            const platform::gdi::TextLayout& layout =
                object->GetLayout(c.text.data(), static_cast<int>(c.text.size()), false);
            ASSERT_EQ(layout.glyphs.size(), c.text.size()) << face << ": " << c.what;
            auto below = InkOf(layout.glyphs[0]);
            for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
                const auto mark = InkOf(layout.glyphs[i]);
                EXPECT_TRUE(LiesAbove(mark, below)) << face << ": " << c.what << ", mark " << i;
                below.insert(below.end(), mark.begin(), mark.end());
            }
        }
    }
}

TEST_F(TextLayout, MixedLinesDrawWhereTheirExtentsSay) {
    // Each character drawn alone at its extent's left edge makes the same pixels as the
    // line, unless a neighbour changes its shape: the Latin letters and the isolated
    // Arabic letters here keep theirs.
    HFONT font = Font(-16, "DejaVu Sans", ANSI_CHARSET);
    const std::u16string text = u"ab \u0628 \u062F cd";
    TestDc line(120, 30);
    Draw(font, text, &line);
    const auto extents = Extents(line.Handle(), text);
    TestDc pieces(120, 30);
    for (std::size_t i = 0; i < text.size(); ++i) {
        Draw(font, text.substr(i, 1), &pieces, 4 + extents[i].left);
    }
    EXPECT_GT(line.Count(kInk), 50);
    EXPECT_TRUE(line.bytes == pieces.bytes);
    EXPECT_GT(extents[3].left, extents[5].left); // the Arabic letters in reverse
}

} // namespace
