// The input method's windows: the candidate page, the composition box and the phonetic
// key strokes, as the window procedure makes and feeds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/wnd_proc.h"
#include "controls_fixture.h"
#include "image_writer.h"
#include "locale/language_tc.h"
#include "locale/ui_path.h"
#include "platform/ime/imm.h"
#include "ui/controls/ui_candidate_wnd.h"
#include "ui/controls/ui_composition_wnd.h"
#include "ui/controls/ui_key_stroke_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using controlstest::ControlsTest;

constexpr DWORD kBlueArrow = 0x709FFF; // pixels are 0x00RRGGBB
constexpr DWORD kGreyArrow = 0xD2D2D2;
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kBoxFill = 0xE0E0E0;
constexpr DWORD kSelection = 0x3366CC;
constexpr DWORD kStrokeEdge = 0x404040;

// Drops the top byte so a pixel read back, such as 0xFFE0E0E0, compares equal to a plain
// 0x00RRGGBB constant such as kBoxFill. Checks against 0xFFFF00FF use the raw pixel instead,
// because there the top byte takes part.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

class ImeWindowsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The skin's colour chart: box fill (2, 2), selection (6, 2), key-stroke edge (22, 2).
        std::vector<DWORD> chips(32 * 8, 0xFF808080);
        // Cells are stored row by row, 32 to a row, so cell (x, y) is element y * 32 + x; (22, 2)
        // is element 86. The grey in the other cells differs from the three test colours, so a
        // fill taken from a wrong cell does not pass for the right one.
        chips[2 * 32 + 2] = 0xFF000000 | kBoxFill;
        chips[2 * 32 + 6] = 0xFF000000 | kSelection;
        chips[2 * 32 + 22] = 0xFF000000 | kStrokeEdge;
        m_env.WriteData(std::string("texture\\") + kUIFolder + "colorchip.bmp", WriteBmp24(32, 8, chips));
    }

    // Sends the window the page of `count` candidates "w1".."wN" that holds `selected`,
    // as the window procedure builds it.
    UICandidateWnd* ShowPage(int selected, int count) {
        // The cast gives null when the manager makes no window or one of another class. A fatal
        // assertion cannot be used in a function that returns a value, so this one records the
        // failure and returns null, and each caller asserts on the result again.
        auto* window = dynamic_cast<UICandidateWnd*>(g_windowMgr.MakeWindow(WID_CANDIDATEWND));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return nullptr;
        }
        // For selected 11 of 20 the page starts at index 9, so the strings made below are "w10" to
        // "w18": the numbers in the strings count from 1, the indexes from 0.
        CandidatePage page = ComputeCandidatePage(selected, count);
        m_texts.clear();
        for (int i = 0; i < page.textCount; ++i) {
            m_texts.push_back("w" + std::to_string(page.start + i + 1));
        }
        // The pointers are taken after the last push_back, because growing the vector may move the
        // strings and leave earlier c_str() results dangling. Entries past the page's texts stay
        // null.
        const char* texts[UICandidateWnd::kPageSize] = {};
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            texts[i] = m_texts[i].c_str();
        }
        // The message carries two addresses as integers: first the array of string pointers, then
        // the page's record of ints. Both are locals here, so the send has to happen before this
        // function returns.
        window->SendMsg(nullptr, UIM_SETCANDIDATES, reinterpret_cast<std::intptr_t>(texts),
                        reinterpret_cast<std::intptr_t>(page.record), 0, 0);
        Draw(*window);
        return window;
    }

    // Looks at the full height of the window but just the columns [left, right), so a caller can
    // tell one label's span from the rest of the row.
    static int CountColour(const UIWindow& window, DWORD rgb, int left, int right) {
        int count = 0;
        for (int y = 0; y < window.GetHeight(); ++y) {
            for (int x = left; x < right; ++x) {
                count += Rgb(PixelAt(window, x, y)) == rgb ? 1 : 0;
            }
        }
        return count;
    }

    // Expected positions and sizes are built from measured text, not fixed numbers, so the checks
    // hold whatever widths the font gives.
    static int LabelWidth(const std::string& label) { return UIWindow::GetTextWidth(label.c_str(), 0, 0, 12); }

    // A member, so that the strings whose addresses were sent outlive ShowPage. The next ShowPage
    // call clears them.
    std::vector<std::string> m_texts;
};

TEST_F(ImeWindowsTest, TheTwelfthOfTwentyCandidatesShowsTheSecondPageMarkedPerLanguage) {
    // One row per language type: whether page arrows appear, whether the selected label is red,
    // and whether the list is vertical. Type 0 has arrows but no red, so it marks no label in that
    // colour.
    const struct {
        DWORD languageType;
        bool arrows;
        bool redSelection;
        bool vertical;
    } cases[] = {
        {0, true, false, false},
        {2, false, false, true},
        {3, true, true, false},
        {4, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageType);
        g_clientInfo.LanguageType = c.languageType;
        // Each case starts with a reset manager, so the window is made afresh under the new
        // language type. The vertical flag is set after the reset and before ShowPage makes the
        // window.
        g_windowMgr.Reset();
        g_windowMgr.m_verticalCandidates = c.vertical ? 1 : 0;
        UICandidateWnd* window = ShowPage(11, 20);
        ASSERT_NE(window, nullptr);
        // With nine to a page, index 11 is on page 11 / 9 = 1 at row 11 % 9 = 2, and the last of
        // 20 candidates, index 19, is on page 2. Pages and rows count from 0, while the number in
        // front of a label counts from 1.
        EXPECT_EQ(window->GetCount(), 9);
        EXPECT_EQ(window->GetLabel(0), "1 w10");
        EXPECT_EQ(window->GetLabel(8), "9 w18");
        EXPECT_EQ(window->GetSelectedRow(), 2);
        EXPECT_EQ(window->GetPageIndex(), 1);
        EXPECT_EQ(window->GetLastPageIndex(), 2);

        int sum = 0;
        int widest = 0;
        for (int i = 0; i < 9; ++i) {
            // Each label takes its text width plus a gap of 8. A horizontal list adds these up, a
            // vertical one needs just the widest, and both add 22: nine labels 30 wide would give
            // 9 * 38 + 22 = 364 across.
            sum += LabelWidth(window->GetLabel(i)) + 8;
            widest = std::max(widest, LabelWidth(window->GetLabel(i)) + 8);
        }
        // The vertical list keeps at least its made size, 120 x 212, room for the page count.
        EXPECT_EQ(window->GetWidth(), c.vertical ? std::max(widest + 22, 120) : sum + 22);
        EXPECT_EQ(window->GetHeight(), c.vertical ? 212 : 34);

        const int w = window->GetWidth();
        if (c.arrows) {
            // Page 1 of pages 0 to 2 has neighbours on both sides, so both arrows are blue. The
            // right one is sampled at the same distance from its edge as the left one.
            EXPECT_EQ(Rgb(PixelAt(*window, 12, 18)), kBlueArrow) << "earlier pages";
            EXPECT_EQ(Rgb(PixelAt(*window, w - 12, 18)), kBlueArrow) << "later pages";
        } else {
            EXPECT_EQ(CountColour(*window, kBlueArrow, 0, w) + CountColour(*window, kGreyArrow, 0, w), 0);
        }
        // The third label is the marked one.
        int x3 = 14;
        // Labels start at x 14 and each advances by its width plus 8, so two steps reach the
        // third. x4 leaves out the gap after it, which makes [x3, x4) the text alone.
        for (int i = 0; i < 2; ++i) {
            x3 += LabelWidth(window->GetLabel(i)) + 8;
        }
        const int x4 = x3 + LabelWidth(window->GetLabel(2));
        if (!c.vertical) {
            EXPECT_EQ(CountColour(*window, kRed, x3, x4) > 0, c.redSelection);
            EXPECT_EQ(CountColour(*window, kRed, 0, x3) + CountColour(*window, kRed, x4, w), 0) << "no other red";
        } else {
            // A highlight 16 high behind row 2 (at y 52) from (8, 50).
            EXPECT_EQ(Rgb(PixelAt(*window, 8, 50)), kSelection);
            EXPECT_EQ(Rgb(PixelAt(*window, 8, 65)), kSelection);
            EXPECT_NE(Rgb(PixelAt(*window, 8, 49)), kSelection);
            EXPECT_NE(Rgb(PixelAt(*window, 8, 66)), kSelection) << "row 3 is not marked";
            EXPECT_EQ(Rgb(PixelAt(*window, 8 + LabelWidth(window->GetLabel(2)) + 3, 50)), kSelection);
            EXPECT_NE(Rgb(PixelAt(*window, 8 + LabelWidth(window->GetLabel(2)) + 4, 50)), kSelection);
            EXPECT_EQ(CountColour(*window, kRed, 0, w), 0);
        }
    }
}

TEST_F(ImeWindowsTest, TheVerticalListEndsItsPageCountAtX110) {
    g_clientInfo.LanguageType = 2;
    g_windowMgr.m_verticalCandidates = 1;
    UICandidateWnd* window = ShowPage(11, 20);
    ASSERT_NE(window, nullptr);
    // Only the page count "2 / 3" is drawn below the rows, right-aligned on x 110.
    const int width = LabelWidth("2 / 3");
    // Starts as an empty range, left at the far edge and right at 0, so if nothing is drawn there
    // the check that right exceeds left fails.
    int left = window->GetWidth();
    int right = 0;
    for (int y = 192; y < window->GetHeight(); ++y) {
        for (int x = 0; x < window->GetWidth(); ++x) {
            if (Rgb(PixelAt(*window, x, y)) != kBoxFill && PixelAt(*window, x, y) != 0xFFFF00FF) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    }
    EXPECT_GT(right, left);
    EXPECT_LE(right, 110);
    // A bound and not an exact position, because the ink of the glyphs may be narrower than the
    // measured text width.
    EXPECT_GE(left, 110 - width);
    EXPECT_EQ(window->GetPageIndex() + 1, 2);
    EXPECT_EQ(window->GetLastPageIndex() + 1, 3);
}

TEST_F(ImeWindowsTest, OnePageOfNineShowsGreyArrowsBothSides) {
    g_clientInfo.LanguageType = 0;
    UICandidateWnd* window = ShowPage(0, 9);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPageIndex(), 0);
    EXPECT_EQ(window->GetLastPageIndex(), 0);
    // Nine candidates fill page 0 exactly, and it is also the last page, so there is nowhere to go
    // on either side and both arrows are grey.
    EXPECT_EQ(Rgb(PixelAt(*window, 12, 18)), kGreyArrow);
    EXPECT_EQ(Rgb(PixelAt(*window, window->GetWidth() - 12, 18)), kGreyArrow);
}

TEST_F(ImeWindowsTest, OtherLanguagesDrawOnlyTheFrame) {
    g_clientInfo.LanguageType = 5;
    UICandidateWnd* window = ShowPage(3, 5);
    ASSERT_NE(window, nullptr);
    // Inside the 14-pixel border only the box fill.
    for (int y = 14; y < window->GetHeight() - 14; ++y) {
        // A fatal assertion stops at the first wrong pixel, so a bad fill does not report every
        // pixel of the box.
        for (int x = 14; x < window->GetWidth() - 14; ++x) {
            ASSERT_EQ(Rgb(PixelAt(*window, x, y)), kBoxFill) << x << "," << y;
        }
    }
}

// The page comes from the input method: counts, rows and pages outside the list mark
// nothing and read nothing beyond the nine strings.
TEST_F(ImeWindowsTest, PagesOutsideTheListDrawNothingOutOfRange) {
    g_clientInfo.LanguageType = 2;
    g_windowMgr.m_verticalCandidates = 1;
    auto* window = dynamic_cast<UICandidateWnd*>(g_windowMgr.MakeWindow(WID_CANDIDATEWND));
    ASSERT_NE(window, nullptr);
    // Exactly nine entries, the most a page holds, so a count of 40 taken as it stands would read
    // past the end. The null at index 1 stands for a missing string.
    const char* texts[9] = {"a", nullptr, "c", "d", "e", "f", "g", "h", "i"};
    // The first value of a record is the selected row and the last is the count, which is held to
    // 0 to 9: -5 gives 0 and 40 gives 9. A width of 0 in this table means that the width is not
    // compared.
    const struct {
        int record[4];
        int count, width;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 120}, {{0, 0, 0, -5}, 0, 120}, {{0, 0, 0, 40}, 9, 0},
        {{12, 7, -3, 9}, 9, 0}, {{-1, 0, 0, 2}, 2, 0},
    };
    for (const auto& c : cases) {
        window->SendMsg(nullptr, UIM_SETCANDIDATES, reinterpret_cast<std::intptr_t>(texts),
                        reinterpret_cast<std::intptr_t>(c.record), 0, 0);
        EXPECT_EQ(window->GetCount(), c.count);
        if (c.width != 0) {
            EXPECT_EQ(window->GetWidth(), c.width);
        }
        EXPECT_EQ(window->GetHeight(), 212);
        Draw(*window);
        // Rows 12 and -1 lie outside the list, and so does row 0 when the count is 0. The case
        // with count 40 has a valid row 0 and skips this check.
        if (c.record[0] < 0 || c.record[0] >= c.count) {
            EXPECT_EQ(CountColour(*window, kSelection, 0, window->GetWidth()), 0) << "no row is marked";
        }
    }
    // The labels are those of the last case, with a count of 2. A null string still gets its row
    // number, while an index outside the page gives a wholly empty label.
    EXPECT_EQ(window->GetLabel(1), "2 ") << "a missing string is empty";
    EXPECT_EQ(window->GetLabel(9), "");
    EXPECT_EQ(window->GetLabel(-1), "");
    // Without the strings or the values the message changes nothing.
    const int before = window->GetWidth();
    const int values[4] = {0, 0, 0, 1};
    // Each of the two sends leaves out one of the addresses, and neither may touch the window. A
    // count of 1 is given so that there would be something to apply.
    window->SendMsg(nullptr, UIM_SETCANDIDATES, 0, reinterpret_cast<std::intptr_t>(values), 0, 0);
    window->SendMsg(nullptr, UIM_SETCANDIDATES, reinterpret_cast<std::intptr_t>(texts), 0, 0, 0);
    EXPECT_EQ(window->GetWidth(), before);
}

TEST_F(ImeWindowsTest, CandidatesFedToTheInputMethodReachTheCandidateWindow) {
    g_clientInfo.LanguageType = 0;
    std::vector<std::u16string> candidates;
    for (int i = 0; i < 20; ++i) {
        // Twenty one-character candidates with consecutive code points, so the one at index 9 is
        // 0xD55C + 9 = 0xD565.
        candidates.push_back(std::u16string(1, static_cast<char16_t>(0xD55C + i)));
    }
    // SetCandidates returns the message to deliver; passing it to the window procedure is what
    // makes the window. This covers the whole path, where ShowPage sends the page to the window
    // directly.
    const platform::ime::ImeMessage open = platform::ime::SetCandidates(candidates, 11, 9);
    EXPECT_EQ(WndProc(nullptr, open.message, open.wParam, open.lParam), 0);
    auto* window = dynamic_cast<UICandidateWnd*>(g_windowMgr.GetWindow(WID_CANDIDATEWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCount(), 9);
    EXPECT_EQ(window->GetSelectedRow(), 2);
    EXPECT_EQ(window->GetPageIndex(), 1);
    EXPECT_EQ(window->GetLastPageIndex(), 2);
    // The tenth candidate, U+D565, in code page 949.
    EXPECT_EQ(window->GetLabel(0), std::string("1 ") + Language().GetCandidateString(9));
    // Two bytes for the number and space, and two for the character in code page 949.
    EXPECT_EQ(window->GetLabel(0).size(), 4u);

    // An empty list yields the message that closes the page, after which the manager no longer
    // finds the window.
    const platform::ime::ImeMessage close = platform::ime::SetCandidates({}, 0, 9);
    WndProc(nullptr, close.message, close.wParam, close.lParam);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CANDIDATEWND), nullptr);
}

TEST_F(ImeWindowsTest, TheCompositionBoxGrowsInStepsOf28) {
    auto* window = dynamic_cast<UICompositionWnd*>(g_windowMgr.MakeWindow(WID_COMPOSITIONWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 34);
    EXPECT_EQ(window->GetX(), 0);
    // Texts of several widths: the box is the text width + 20 raised to a multiple of
    // 28, at least 34.
    for (const std::string& text :
         std::vector<std::string>{"", "i", "abcd", "\xC7\xD1\xB1\xDB", "composition", std::string(40, 'm')}) {
        window->SendMsg(nullptr, UIM_SETCOMPOSITION, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        const int need = LabelWidth(text) + 20;
        const int width = window->GetWidth();
        EXPECT_EQ(window->GetCompositionText(), text);
        EXPECT_EQ(window->GetHeight(), 34);
        EXPECT_GE(width, std::max(need, 34)) << text;
        // Above 34 the width must be the next multiple of 28, so it exceeds the need by less than
        // 28. At or below 34 two results are possible: a need of 20 rises to 28 and is lifted to
        // 34, but a need of 30 rises to 56.
        if (need > 34) {
            EXPECT_EQ(width % 28, 0) << text;
            EXPECT_LT(width - need, 28) << text;
        } else {
            EXPECT_TRUE(width == 34 || width == 56) << text;
        }
    }
    // The box still holds the last text of the loop, the forty letters, which is what the next
    // check compares with.
    window->SendMsg(nullptr, UIM_SETCOMPOSITION, 0, 0, 0, 0);
    EXPECT_EQ(window->GetCompositionText(), std::string(40, 'm')) << "a null text is ignored";
    // The text stands at (10, 12), over the box.
    window->SendMsg(nullptr, UIM_SETCOMPOSITION, reinterpret_cast<std::intptr_t>("XX"), 0, 0, 0);
    Draw(*window);
    int textLeft = window->GetWidth();
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < window->GetWidth(); ++x) {
            const DWORD pixel = PixelAt(*window, x, y);
            if (pixel != 0xFFFF00FF && Rgb(pixel) != kBoxFill) {
                textLeft = std::min(textLeft, x);
            }
        }
    }
    // The text starts at x 10, but a glyph's ink may begin a little to the right of that, so a few
    // pixels are allowed. With no ink at all textLeft stays at the window width, at least 34, and
    // the upper check fails.
    EXPECT_GE(textLeft, 10);
    EXPECT_LT(textLeft, 14);
}

TEST_F(ImeWindowsTest, TheCompositionWidthOfTheWorkedCase) {
    auto* window = dynamic_cast<UICompositionWnd*>(g_windowMgr.MakeWindow(WID_COMPOSITIONWND));
    ASSERT_NE(window, nullptr);
    // A text 30 pixels wide: 50 raised to 56.
    std::string text;
    // Tries runs of 1 to 30 of each letter until one measures 30 pixels. Both loops test the
    // width, so the text found is kept and not overwritten by the next letter.
    for (char c = 'a'; c <= 'z' && LabelWidth(text) != 30; ++c) {
        for (int n = 1; n <= 30 && LabelWidth(text) != 30; ++n) {
            text = std::string(static_cast<std::size_t>(n), c);
        }
    }
    ASSERT_EQ(LabelWidth(text), 30) << "no text of 30 pixels in this font";
    window->SendMsg(nullptr, UIM_SETCOMPOSITION, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    EXPECT_EQ(window->GetWidth(), 56);
}

TEST_F(ImeWindowsTest, KeyStrokesAreDrawnForTraditionalChineseOnly) {
    auto language = std::make_unique<CLanguageTC>();
    // The reference is taken before the pointer is moved into the fixture. The move hands over
    // ownership but leaves the object where it is, so tc stays valid until the language is
    // replaced.
    CLanguageTC& tc = *language;
    UseLanguage(std::move(language));
    // An initial and a final: cells 0 and 2 hold symbols, 1 and 3 are empty.
    tc.OnImeKey('1');
    tc.OnImeKey('8');
    ASSERT_EQ(tc.GetCompositionLength(), 2);

    g_clientInfo.LanguageType = 4;
    UIWindow* window = g_windowMgr.MakeWindow(WID_KEYSTROKEWND);
    ASSERT_NE(dynamic_cast<UIKeyStrokeWnd*>(window), nullptr);
    ASSERT_EQ(window->GetWidth(), 60);
    Draw(*window);
    EXPECT_EQ(Rgb(PixelAt(*window, 0, 0)), kStrokeEdge);
    EXPECT_EQ(Rgb(PixelAt(*window, 59, 17)), kStrokeEdge);
    EXPECT_EQ(Rgb(PixelAt(*window, 1, 1)), kBoxFill);
    // Ink in the columns of symbols 0 (x 2..15) and 2 (x 30..43), none in 1 and 3.
    auto ink = [&](int left, int right) {
        int count = 0;
        for (int y = 1; y < 17; ++y) {
            for (int x = left; x < right; ++x) {
                count += Rgb(PixelAt(*window, x, y)) != kBoxFill ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(ink(2, 16), 0);
    EXPECT_EQ(ink(17, 29), 0);
    EXPECT_GT(ink(30, 44), 0);
    EXPECT_EQ(ink(45, 59), 0);

    g_clientInfo.LanguageType = 0;
    // Made directly and not through the manager, while the same language with its two key strokes
    // is still current. The language type is thus the one input that changed, and it alone leaves
    // the window undrawn.
    UIKeyStrokeWnd other;
    other.Create(60, 18);
    Draw(other);
    EXPECT_EQ(CountDrawn(other), 0) << "other language types leave the window empty";
}

// A language whose key strokes are a short plain string: only the whole symbols there
// are drawn.
TEST_F(ImeWindowsTest, TheKeyStrokeWindowReadsOnlyTheSymbolsPresent) {
    // Three bytes: one whole two-byte symbol, then a lone first byte with no second. Reading a
    // pair at the second cell would run past the text.
    Language().KeyStrokeText = "\xA3\x74\xA3";
    g_clientInfo.LanguageType = 4;
    UIWindow* window = g_windowMgr.MakeWindow(WID_KEYSTROKEWND);
    ASSERT_NE(window, nullptr);
    Draw(*window);
    int ink = 0;
    for (int y = 1; y < 17; ++y) {
        // Starts at x 16, just past the first symbol's cell at x 2 to 15, and stops before the
        // frame at x 59, so ink here could come only from a later cell.
        for (int x = 16; x < 59; ++x) {
            ink += Rgb(PixelAt(*window, x, y)) != kBoxFill ? 1 : 0;
        }
    }
    EXPECT_EQ(ink, 0) << "the half symbol after the first is not drawn";
}

} // namespace
