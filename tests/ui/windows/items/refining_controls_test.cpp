// The refining window's notice line and buttons: timed texts over a visible and a hidden
// notice, a permanent text set during a timed one, an empty notice drawing nothing, and the
// refine button's cost shown only while it is enabled.
#include <gtest/gtest.h>

#include <string>

#include "foundation/res_mgr.h"
#include "locale/ui_path.h"
#include "refining_fixture.h"
#include "support/window_picture.h"
#include "ui/windows/items/ui_refining_controls.h"

namespace {

using namespace refiningtest;

// Opens the window once for each test and keeps pointers to it and its notice. The asserts in
// SetUp are fatal, so a test body does not run with a null pointer.
class RefiningControlsTest : public RefiningTest {
protected:
    void SetUp() override {
        RefiningTest::SetUp();
        m_window = Open();
        ASSERT_NE(m_window, nullptr);
        m_notice = m_window->GetNotice();
        ASSERT_NE(m_notice, nullptr);
    }
    // Pixels of the control's surface that are not the colour key.
    static int Drawn(const UIWindow& control) {
        const testsupport::Picture picture = testsupport::WindowPicture(control);
        int drawn = 0;
        for (DWORD pixel : picture.pixels) {
            // The mask drops the alpha byte, so the colour key counts as undrawn whatever its
            // alpha is.
            drawn += (pixel & 0xFFFFFF) != 0xFF00FF ? 1 : 0;
        }
        return drawn;
    }
    // Counts pure white pixels in a rectangle whose right and bottom edges are excluded. These two
    // edges are clipped to the picture, but left and top are not, so they must not be negative.
    static int WhiteIn(const UIWindow& control, int left, int top, int right, int bottom) {
        const testsupport::Picture picture = testsupport::WindowPicture(control);
        int white = 0;
        for (int y = top; y < bottom && y < picture.height; ++y) {
            for (int x = left; x < right && x < picture.width; ++x) {
                white += (picture.At(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        }
        return white;
    }
    // 5001 is one more than the longest time used in these tests, and a text ends only when the
    // clock is past its end. Moving the clock changes nothing by itself; OnProcess is what notices
    // it.
    void Expire() {
        Advance(5001);
        m_notice->OnProcess();
    }

    UIRefiningWnd* m_window = nullptr;
    UIRefining_Notice* m_notice = nullptr;
};

TEST_F(RefiningControlsTest, ATimedTextBringsBackThePermanentTextAndKeepsAVisibleNoticeShown) {
    // A time of 0 makes the text permanent. It is set first so that the timed text has something
    // to bring back.
    m_notice->SetText("Protection in use", 0, false);
    m_notice->SetText("Not enough zell", 3000, true);
    EXPECT_EQ(m_notice->GetShownText(), "Not enough zell");
    EXPECT_TRUE(m_notice->IsRed());
    // The clock now stands exactly on the end, which still belongs to the timed text.
    Advance(3000);
    m_notice->OnProcess();
    EXPECT_EQ(m_notice->GetShownText(), "Not enough zell") << "not later than the end yet";
    Expire();
    EXPECT_EQ(m_notice->GetShownText(), "Protection in use");
    EXPECT_FALSE(m_notice->IsRed());
    EXPECT_TRUE(m_notice->GetShow()) << "it was visible before";
    // Zero means that no timed text is running.
    EXPECT_EQ(m_notice->GetExpireTime(), 0u);
}

TEST_F(RefiningControlsTest, ATimedTextShowsAHiddenNoticeAndHidesItAgain) {
    // Hidden by hand first, so the notice has to remember that the timed text was what made it
    // visible.
    m_notice->SetShow(0);
    m_notice->SetText("Cannot be refined", 3000, true);
    EXPECT_TRUE(m_notice->GetShow());
    Expire();
    EXPECT_FALSE(m_notice->GetShow());
    EXPECT_EQ(m_notice->GetShownText(), "");
    // Shown again by hand: a later timed text does not hide it.
    m_notice->SetShow(1);
    // The notice is visible when this text arrives, so the hidden state remembered for the first
    // one must not be used again.
    m_notice->SetText("Cannot be refined", 3000, true);
    Expire();
    EXPECT_TRUE(m_notice->GetShow());
}

TEST_F(RefiningControlsTest, APermanentTextDuringATimedOneShowsAtOnceAndStays) {
    // The order is the reverse of the first test: the permanent text comes while the timed one is
    // still running and must also end its red colour.
    m_notice->SetText("Not enough zell", 5000, true);
    m_notice->SetText("Warning A", 0, false);
    EXPECT_EQ(m_notice->GetShownText(), "Warning A");
    EXPECT_FALSE(m_notice->IsRed());
    // The time of the replaced text passes here, and it must neither bring an older text back nor
    // clear the new one.
    Expire();
    EXPECT_EQ(m_notice->GetShownText(), "Warning A");
    EXPECT_FALSE(m_notice->IsRed());
}

TEST_F(RefiningControlsTest, AnEmptyNoticeDrawsNothing) {
    WriteBitmap(std::string(kUIFolder) + "refining_verdant\\ico_notice.bmp", 14, 14,
                std::vector<DWORD>(14 * 14, 0xFF2050A0u));
    m_notice->SetText("Cannot be refined", 0, true);
    m_notice->UpdateSurface(1);
    // Shows that the notice draws something with a text, so the zero below cannot come from a
    // control that never draws.
    EXPECT_GT(Drawn(*m_notice), 0);
    // With no text the icon must go as well, since a single icon pixel would make the count
    // positive.
    m_notice->SetText("", 0, false);
    m_notice->UpdateSurface(1);
    EXPECT_EQ(Drawn(*m_notice), 0);
}

TEST_F(RefiningControlsTest, TheRefineButtonShowsItsCostOnlyWhileEnabled) {
    const std::string folder = std::string(kUIFolder) + "refining_verdant\\";
    for (const char* name : {"bt_refining_normal.bmp", "bt_refining_press.bmp", "bt_refining_disable.bmp"}) {
        // The fill contains no white, so white pixels found later can only come from the text of
        // the cost.
        WriteBitmap(folder + name, 96, 44, std::vector<DWORD>(96 * 44, 0xFF604020u));
    }
    UIRefining_BtnRefining* button = m_window->GetRefineButton();
    // The window was opened in SetUp, before these files existed, so the button has to load them
    // again. The width check proves that it did.
    button->LoadBitmaps();
    ASSERT_EQ(button->GetWidth(), 96);
    button->m_cost = 88888;
    button->SetDisabledLook(false);
    button->UpdateSurface(1);
    // The right edge 84 is excluded, so the last column counted is x 83.
    EXPECT_GT(WhiteIn(*button, 0, 26, 84, 42), 0) << "the cost right-aligned to x 83";
    button->SetDisabledLook(true);
    button->UpdateSurface(1);
    // The whole button is searched this time, so a cost drawn in another place would be found too.
    EXPECT_EQ(WhiteIn(*button, 0, 0, 96, 44), 0);
}

TEST_F(RefiningControlsTest, TheResultButtonsLoadTheBitmapsOfTheirVariant) {
    const std::string folder = std::string(kUIFolder) + "refining_verdant\\";
    for (const char* kind : {"return", "again"}) {
        for (const char* variant : {"success", "fail"}) {
            for (const char* look : {"normal", "press"}) {
                // The two variants differ in width, so the width of a button tells which bitmap it
                // really loaded, beyond the name it reports.
                const int width = std::string(variant) == "success" ? 110 : 100;
                WriteBitmap(folder + "bt_refining_" + kind + "_" + variant + "_" + look + ".bmp", width, 50,
                            std::vector<DWORD>(static_cast<std::size_t>(width) * 50, 0xFF406080u));
            }
        }
    }
    CResMgr::GetInstance().UnloadAll(); // the window looked for them before they were written
    UIRefining_BtnAgain* again = m_window->GetAgainButton();
    UIRefining_BtnReturn* back = m_window->GetReturnButton();
    // The failure variant is checked first and the success variant after it on the same buttons,
    // so the switch has to replace both the names and the loaded size.
    again->SetVariant(false);
    back->SetVariant(false);
    EXPECT_EQ(again->GetBitmapName(UIBitmapButton::LOOK_NORMAL), folder + "bt_refining_again_fail_normal.bmp");
    EXPECT_EQ(back->GetBitmapName(UIBitmapButton::LOOK_PRESSED), folder + "bt_refining_return_fail_press.bmp");
    EXPECT_EQ(again->GetWidth(), 100);
    again->SetVariant(true);
    back->SetVariant(true);
    EXPECT_EQ(again->GetBitmapName(UIBitmapButton::LOOK_PRESSED), folder + "bt_refining_again_success_press.bmp");
    EXPECT_EQ(back->GetBitmapName(UIBitmapButton::LOOK_NORMAL), folder + "bt_refining_return_success_normal.bmp");
    EXPECT_EQ(back->GetWidth(), 110);
}

} // namespace
