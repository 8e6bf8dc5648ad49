/*
 * Draws with the frame window helpers onto small windows and reads back single pixels, or creates
 * buttons and check boxes and reads back their properties. Piece bitmaps are given a marker colour
 * in their first column, so one scanned row shows where each visible piece starts and which piece
 * was drawn over another. A test must write its bitmaps before calling the helper that loads them,
 * and a bitmap it does not write serves as the missing-file case. The closing tests cover text
 * widths and the cleaning of file names.
 */
#include <gtest/gtest.h>

#include "platform/win32/code_page.h"

#include <string>
#include <vector>

#include "ui/controls/button_fixture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/frame_wnd_helpers.h"

namespace {

using buttontest::ButtonFixture;

// Marker colours: the first column of each frame piece.
constexpr DWORD kLeftMark = 0x110000;
constexpr DWORD kMidMark = 0x220000;
constexpr DWORD kRightMark = 0x330000;
// The fill differs from the three marker colours, so the scan in Starts passes over it.
constexpr DWORD kFill = 0x808080;

// The frame is created anew for each test. Tests that compare several sizes or styles create local
// frames instead, so that one drawing leaves no pixels in the next.
class FrameHelpersTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The width of 280 is the base of the expected button places: 280 - 14 = 266 for close and
        // 280 - 28 = 252 for minimise.
        m_frame.Create(280, 120);
    }

    // The marked pieces' starts in one row, as "L0 M5 R33".
    static std::string Starts(const UIWindow& window, int y) {
        // A piece whose first column was covered by a later one is absent from the result, which
        // is how the drawing order shows. The top byte is masked off because bitmap pixels read
        // back with 0xFF there, while the markers have 0.
        std::string starts;
        for (int x = 0; x < window.GetWidth(); ++x) {
            const DWORD pixel = PixelAt(window, x, y) & 0x00FFFFFF;
            const char* name = pixel == kLeftMark ? "L" : pixel == kMidMark ? "M" : pixel == kRightMark ? "R" : nullptr;
            if (name != nullptr) {
                starts += (starts.empty() ? "" : " ") + std::string(name) + std::to_string(x);
            }
        }
        return starts;
    }
    void WritePiece(const std::string& file, int width, int height, DWORD marker) {
        WriteMarkedBitmap("basic_interface\\" + file, width, height, kFill, marker);
    }

    UIFrameWnd m_frame;
};

TEST_F(FrameHelpersTest, TheTitleBarTilesItsMiddleByCeilingDivisionAfterTheRightPiece) {
    WritePiece(kTitleBarLeft, 5, 17, kLeftMark);
    WritePiece(kTitleBarMid, 7, 17, kMidMark);
    WritePiece(kTitleBarRight, 6, 17, kRightMark);
    // Middle tiles are drawn after the right piece and may cover it.
    const struct {
        // A width of 0 stands for the window's own width. At 40 the ends leave 40 - 5 - 6 = 29
        // pixels, so five tiles start at 5, 12, 19, 26 and 33; the last covers the right piece's
        // first column at 34 and no R is found. At 39 the four tiles end exactly at 33, where the
        // right piece begins. At 8 the right piece starts at 8 - 6 = 2, over the left one.
        int windowWidth, width;
        const char* starts;
    } cases[] = {
        {40, 0, "L0 M5 M12 M19 M26 M33"},  // 29 / 7 -> 5 tiles, the last over the right piece
        {39, 0, "L0 M5 M12 M19 M26 R33"},  // 28 / 7 -> 4 tiles
        {60, 39, "L0 M5 M12 M19 M26 R33"}, // the width given, not the window's
        {11, 0, "L0 R5"},                  // no room: no tile
        {8, 0, "L0 R2"},                   // narrower than its ends
    };
    for (const auto& c : cases) {
        UIFrameWnd frame;
        frame.Create(c.windowWidth, 30);
        // Neither base icon nor caption is drawn, so nothing but the pieces can touch the scanned
        // row.
        EXPECT_EQ(frame.DrawTitleBar(false, "", c.width), 17);
        EXPECT_EQ(Starts(frame, 5), c.starts) << c.windowWidth << " " << c.width;
    }
}

TEST_F(FrameHelpersTest, TheTitleCaptionHasAWhiteShadowAndTheBaseIconIsKeyed) {
    WritePiece(kTitleBarMid, 4, 17, kMidMark);
    // A green icon whose top left pixel is the colour key. Drawn at (3, 3), its pixel (1, 1) lands
    // at (4, 4) and its keyed pixel at (3, 3).
    std::vector<DWORD> icon(10 * 10, 0x00FF00);
    icon[0] = 0xFF00FF;
    WriteUIBitmapPixels(std::string("basic_interface\\") + kSysBaseOff, 10, 10, icon);
    // The caption is located by searching for black and white, so the background must be neither.
    m_frame.ClearDC(0xFFFF00FF);
    EXPECT_EQ(m_frame.DrawTitleBar(true, "Inventory", 0), 17);
    const RECT black = BoundsOf(m_frame, 0x00000000);
    const RECT white = BoundsOf(m_frame, 0x00FFFFFF);
    ASSERT_NE(black.right, 0);
    EXPECT_GE(black.left, 18);
    EXPECT_GE(black.top, 17 - 14);
    // The bounds are exclusive at the right and bottom, so a shadow shifted by one pixel ends one
    // further than the text in both directions.
    EXPECT_EQ(white.right, black.right + 1) << "the shadow one pixel right";
    EXPECT_EQ(white.bottom, black.bottom + 1) << "and one down";
    EXPECT_EQ(PixelAt(m_frame, 4, 4), 0xFF00FF00u) << "base icon at (3, 3)";
    EXPECT_EQ(PixelAt(m_frame, 3, 3) & 0x00FFFFFF, kFill) << "its colour-key pixel lets the bar show";
}

TEST_F(FrameHelpersTest, WithoutAMiddlePieceTheTitleBarReturnsZero) {
    WritePiece(kTitleBarLeft, 5, 17, kLeftMark);
    // The left piece is drawn before the missing middle ends the call, so a result of 0 does not
    // mean that the window is untouched.
    EXPECT_EQ(m_frame.DrawTitleBar(false, "Caption", 0), 0);
    EXPECT_EQ(Starts(m_frame, 5), "L0");
}

TEST_F(FrameHelpersTest, TheButtonBarStacksRowsUpFromTheBottomByTheLeftPiecesHeight) {
    // Style 0 has no digit in its file names, while style 2 reads names such as btnbar_left2.bmp.
    // The three heights differ on purpose: rows 5 apart follow the left piece, and the result of 6
    // is the middle piece's height.
    for (int style : {0, 2}) {
        const std::string suffix = style == 0 ? "" : std::to_string(style);
        WritePiece("btnbar_left" + suffix + ".bmp", 4, 5, kLeftMark);
        WritePiece("btnbar_mid" + suffix + ".bmp", 3, 6, kMidMark);
        WritePiece("btnbar_right" + suffix + ".bmp", 4, 7, kRightMark);
    }
    UIFrameWnd frame;
    frame.Create(30, 60);
    EXPECT_EQ(frame.DrawButtonBar(0, 0, 2), 6);
    // The ends leave 30 - 4 - 4 = 22 pixels. The eighth tile starts at 4 + 7 * 3 = 25 and covers
    // the right piece's marker at 26.
    const std::string row = "L0 M4 M7 M10 M13 M16 M19 M22 M25"; // 22 / 3 -> 8 tiles over the right piece
    EXPECT_EQ(Starts(frame, 55), row) << "row 1 at 60 - 5";
    EXPECT_EQ(Starts(frame, 50), row) << "row 2 at 60 - 10";
    EXPECT_EQ(Starts(frame, 49), "") << "nothing above the rows";

    UIFrameWnd styled;
    styled.Create(30, 60);
    EXPECT_EQ(styled.DrawButtonBar(2, 20, 1), 6);
    EXPECT_EQ(Starts(styled, 56), "L0 M4 M7 M10 M13 R16") << "style 2 at width 20: 12 / 3 -> 4 tiles";

    UIFrameWnd none;
    none.Create(30, 60);
    // The result is the middle piece's height whatever the number of rows, so it stays 6 even when
    // no row is drawn.
    EXPECT_EQ(none.DrawButtonBar(0, 0, 0), 6);
    EXPECT_EQ(CountDrawn(none), 0) << "no rows: nothing drawn";
    EXPECT_EQ(none.DrawButtonBar(7, 0, 1), 0) << "missing middle";
}

TEST_F(FrameHelpersTest, TheBodyBackgroundIsTheNamedBitmapOrTheSkinColours) {
    WriteChips({{{14, 6}, 0x0000AA}, {{2, 2}, 0x00AA00}});
    UIFrameWnd frame;
    frame.Create(40, 60);
    frame.DrawBackground(17, 0, "");
    // Skin colours read back with a top byte of 0, unlike the 0xFF of bitmap pixels and of the
    // untouched background. These checks compare the whole pixel, so the two constants must keep
    // that 0.
    const DWORD edge = 0x000000AA;
    const DWORD body = 0x0000AA00;
    EXPECT_EQ(PixelAt(frame, 0, 16), 0xFFFF00FFu) << "nothing above y";
    EXPECT_EQ(PixelAt(frame, 0, 17), edge) << "the top band's edge";
    EXPECT_EQ(PixelAt(frame, 1, 17), body);
    EXPECT_EQ(PixelAt(frame, 39, 30), edge) << "the frame's right side";
    EXPECT_EQ(PixelAt(frame, 20, 57), body);
    EXPECT_EQ(PixelAt(frame, 2, 58), body) << "the row above the bottom edge";
    EXPECT_EQ(PixelAt(frame, 20, 59), edge) << "the bottom edge";

    WriteUIBitmap("bg.bmp", 10, 10, 0x123456);
    UIFrameWnd pictured;
    pictured.Create(40, 60);
    pictured.DrawBackground(17, 0, UIName("bg.bmp").c_str());
    EXPECT_EQ(PixelAt(pictured, 0, 17), 0xFF123456u);
    // The bitmap is neither tiled nor stretched, and no skin colour is filled in around it: 10 *
    // 10 = 100 pixels.
    EXPECT_EQ(CountDrawn(pictured), 100) << "only the bitmap";
}

TEST_F(FrameHelpersTest, TheSystemBoxDrawsAtItsPlace) {
    for (const char* piece : {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"}) {
        WriteMarkedBitmap(std::string("sysbox_") + piece + ".bmp", 14, 14, kFill, kMidMark);
    }
    WriteChips({{{2, 2}, 0x0000AA}});
    UIFrameWnd drawn;
    drawn.Create(100, 80);
    drawn.DrawSysBox(10, 5, 60, 50);
    ASSERT_GT(CountDrawn(drawn), 0);
    // Pixel (0, 0) lies well outside the box and serves as the sample of an undrawn pixel.
    EXPECT_EQ(PixelAt(drawn, 9, 5) & 0x00FFFFFF, PixelAt(drawn, 0, 0) & 0x00FFFFFF) << "nothing left of the box";
    EXPECT_EQ(PixelAt(drawn, 10, 5) & 0x00FFFFFF, kMidMark) << "corner at the place";
    // With 14-pixel pieces around a 60 by 50 box at (10, 5), the inside spans columns 24 to 55 and
    // rows 19 to 40, so (30, 30) is clear of the border.
    EXPECT_EQ(PixelAt(drawn, 30, 30), 0x000000AAu) << "inside filled with the chip colour";
}

TEST_F(FrameHelpersTest, TitleBarButtonsSitAtTheRightOfA280PixelWindow) {
    WriteUIBitmap(std::string("basic_interface\\") + kSysCloseOff, 11, 11, 0x0000FF);
    WriteUIBitmap(std::string("basic_interface\\") + kSysCloseOn, 12, 11, 0x00FF00);
    WriteUIBitmap(std::string("basic_interface\\") + kSysMiniOff, 11, 11, 0x0000FF);
    WriteUIBitmap(std::string("basic_interface\\") + kSysMiniOn, 11, 11, 0x00FF00);
    WriteUIBitmap(std::string("basic_interface\\") + kSysBaseOff, 9, 9, 0x0000FF);
    WriteUIBitmap(std::string("basic_interface\\") + kSysBaseOn, 9, 10, 0x00FF00);
    // The buttons are created while this table is initialised, in the order of its rows. A width
    // of 0 places them by the window's width, and 100 gives 100 - 14 = 86. The sizes are the
    // larger of the two states: close is 11 wide at rest and 12 lit, so 12.
    const struct {
        const char* name;
        UIBitmapButton* button;
        int x, id, width, height;
        const char* tip;
        const char* hoverFile;
    } cases[] = {
        {"close", m_frame.AddCloseButton("ESC", 0), 266, CMD_CLOSE, 12, 11, "ESC", kSysCloseOn},
        {"minimise", m_frame.AddMinimizeButton("Alt+M", 0), 252, CMD_MINIMIZE, 11, 11, "Alt+M", kSysMiniOn},
        {"close at 100", m_frame.AddCloseButton("", 100), 86, CMD_CLOSE, 12, 11, "", kSysCloseOn},
        {"base", m_frame.AddBaseButton(), 3, WID_NONE, 9, 10, "", kSysBaseOn},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.name;
        EXPECT_EQ(c.button->GetParent(), &m_frame) << c.name;
        EXPECT_EQ(c.button->GetX(), c.x) << c.name;
        EXPECT_EQ(c.button->GetY(), 3) << c.name;
        EXPECT_EQ(c.button->GetId(), c.id) << c.name;
        EXPECT_EQ(c.button->GetWidth(), c.width) << c.name;
        EXPECT_EQ(c.button->GetHeight(), c.height) << c.name;
        EXPECT_EQ(c.button->GetToolTip(), c.tip) << c.name;
        // Hover and pressed share the lit bitmap, hence the same file for states 1 and 2.
        EXPECT_EQ(c.button->GetBitmapName(1), FramePiecePath(c.hoverFile)) << c.name;
        EXPECT_EQ(c.button->GetBitmapName(2), FramePiecePath(c.hoverFile)) << c.name;
    }
    // A second close button does not replace the first: two close, one minimise and one base.
    EXPECT_EQ(m_frame.GetChildren().size(), 4u);
}

TEST_F(FrameHelpersTest, BitmapButtonsFollowTheirNamingRules) {
    WriteUIBitmap("btn_ok_out.bmp", 40, 18, 0x0000FF);
    WriteUIBitmap("btn_ok_over.bmp", 42, 18, 0x00FF00);
    WriteUIBitmap("btn_ok_press.bmp", 40, 20, 0xFF0000);
    UIBitmapButton* ok = m_parent.AddBitmapButton(CMD_OK, 200, 90, "btn_ok", "Enter");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetParent(), &m_parent);
    // Width and height are each the largest over the three states, here 42 from the hover bitmap
    // and 20 from the pressed one.
    EXPECT_EQ(ok->GetWidth(), 42);
    EXPECT_EQ(ok->GetHeight(), 20);
    EXPECT_EQ(ok->GetX(), 200);
    EXPECT_EQ(ok->GetId(), CMD_OK);
    EXPECT_EQ(ok->GetToolTip(), "Enter");
    EXPECT_EQ(ok->GetBitmapName(2), UIName("btn_ok_press.bmp"));
    EXPECT_EQ(m_parent.AddBitmapButton(1, 0, 0, nullptr, "x"), nullptr);

    WriteUIBitmap("tab_1.bmp", 30, 15, 0x0000FF);
    WriteUIBitmap("tab_3.bmp", 31, 15, 0x0000FF);
    // The last argument chooses whether the name is looked up in the interface folder, as here, or
    // used as given. Without tab_2.bmp the width still comes from the wider of the two files
    // found, 31.
    UIBitmapButton* inFolder = m_frame.AddBitmapButton123(7, 1, 2, "tab", "Tab", true);
    EXPECT_EQ(inFolder->GetBitmapName(0), UIName("tab_1.bmp"));
    EXPECT_EQ(inFolder->GetBitmapName(1), "") << "a missing state bitmap is left out";
    EXPECT_EQ(inFolder->GetWidth(), 31);
    m_env.WriteData("texture\\loose_1.bmp", std::string());
    UIBitmapButton* outside = m_frame.AddBitmapButton123(8, 1, 2, "loose", nullptr, false);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->GetBitmapName(0), "") << "the name is taken as it is; an empty file is no bitmap";
    WriteBitmap("plain_1.bmp", 5, 6, std::vector<DWORD>(30, 0));
    UIBitmapButton* plain = m_frame.AddBitmapButton123(9, 1, 2, "plain", nullptr, false);
    EXPECT_EQ(plain->GetBitmapName(0), "plain_1.bmp");
    EXPECT_EQ(plain->GetWidth(), 5);
    EXPECT_EQ(m_frame.AddBitmapButton123(1, 0, 0, nullptr, nullptr, true), nullptr);
}

TEST_F(FrameHelpersTest, CheckBoxesStartCheckedWithoutTellingTheWindow) {
    UICheckBox* box = m_parent.AddCheckBox(250, 100, 14, "Sound", 10, 20, true, "Sound on", 11, 0x0000FF,
                                           UIName("my_on.bmp").c_str(), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), &m_parent);
    // The initial check is applied while the box has no parent, so creating a checked box must not
    // look like a click to its window.
    EXPECT_TRUE(m_parent.Messages().empty()) << "set before the box joined the window";
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(box->GetId(), 250);
    EXPECT_EQ(box->GetWidth(), 100);
    EXPECT_EQ(box->GetHeight(), 14);
    EXPECT_EQ(box->GetX(), 10);
    EXPECT_EQ(box->GetLabel(), "Sound");
    EXPECT_EQ(box->GetToolTip(), "Sound on");
    EXPECT_EQ(box->m_labelSize, 11);
    EXPECT_EQ(box->m_labelColor, 0x0000FF);
    EXPECT_EQ(box->GetCheckedBitmap(), UIName("my_on.bmp"));
    // A null bitmap name selects the default picture for that state only; the checked one keeps
    // the name given.
    EXPECT_EQ(box->GetUncheckedBitmap(), UIName(kCheckBoxOff));

    UICheckBox* fixed = m_parent.AddCheckBoxFixed(251, 80, 14, "Music", 10, 40, false, nullptr);
    EXPECT_EQ(fixed->GetCheck(), 0);
    EXPECT_EQ(fixed->GetCheckedBitmap(), UIName(kCheckBoxOn));
    EXPECT_EQ(fixed->m_labelSize, 12);
    EXPECT_EQ(fixed->m_labelColor, 0);
    fixed->OnLBtnDown(1, 1);
    ASSERT_EQ(m_parent.Messages().size(), 1u) << "clicks are reported once it belongs to the window";
    EXPECT_EQ(m_parent.Messages()[0].a, 251);
}

TEST_F(FrameHelpersTest, StringWidthsMeasureTheFirstBytesAtTheInterfaceFont) {
    // The second argument is a count of bytes, and 0 means the whole string. A count beyond the
    // end, as with the empty string, adds nothing.
    EXPECT_EQ(UIWindow::GetStringWidth("Hello", 3), UIWindow::GetTextWidth("Hel", 0, 0, 12));
    EXPECT_EQ(UIWindow::GetStringWidth("Hello", 0), UIWindow::GetTextWidth("Hello", 0, 0, 12));
    EXPECT_EQ(UIWindow::GetStringWidth("", 4), 0);
}

TEST(MakeValidFileName, ReplacesTheNineForbiddenCharactersByteByByte) {
    // The second case holds each of the nine characters once and so gives nine underscores. In the
    // sixth, 0x7C is the second byte of a pair and is also the code of the bar, so both it and the
    // real bar after it are replaced.
    const struct {
        std::string in, out;
    } cases[] = {
        {"ab:cd?ef", "ab_cd_ef"},
        {"\"*/:<>?\\|", "_________"},
        {"Tom's log.txt", "Tom's log.txt"},
        // A trail byte equal to a separator would still split the path: it goes too.
        {"\xB0\\\xB1", "\xB0_\xB1"},
        {"\x81\\..\\..\\x", "\x81_.._.._x"},
        {"\xC7\xD1:\xB1\x7C|", "\xC7\xD1_\xB1__"},
        {"end\xB0", "end\xB0"},
    };
    // In code page 949 the bytes 0xB0 and 0x81 are lead bytes. Setting it shows that the
    // replacement still looks at each byte by itself instead of skipping the one after a lead
    // byte.
    platform::SetServiceCodePage(949);
    for (const auto& c : cases) {
        std::string name = c.in;
        MakeValidFileName(name);
        EXPECT_EQ(name, c.out);
    }
}

} // namespace
