/*
 * Draws the frame of a window from bitmap pieces and creates the standard controls that sit on it.
 * The drawing methods stretch a bar by repeating its middle piece between two fixed ends, and
 * return a height from which the caller can place what comes next. Button creation runs in two
 * steps, MakeStateButton for the bitmaps and size, then PlaceButton for position, id, tooltip and
 * parent. Where a width parameter is 0, the window's own width is used, so a caller passes one
 * only for a frame drawn at another width.
 */
#include "ui/windows/general/frame_wnd_helpers.h"

#include <algorithm>
#include <cstring>

#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kCaptionX = 18;
constexpr int kCaptionRise = 14;
constexpr COLORREF kCaptionShadow = 0xFFFFFF;
constexpr COLORREF kCaptionText = 0x000000;
constexpr int kCaptionSize = 12;
constexpr int kSysButtonY = 3;
constexpr int kBaseIconX = 3;
// The system buttons stand in steps of 14 from the right edge: in a window 280 wide, close is at
// 266 and minimise at 252.
constexpr int kCloseFromRight = 14;
constexpr int kMinimizeFromRight = 28;
// Chart cells of the plain body: frame and background.
constexpr int kFrameChip[2] = {14, 6};
// Column and row as handed to SkinChipColor, so the plain body takes its colours from the skin
// instead of fixed values.
constexpr int kBodyChip[2] = {2, 2};
constexpr int kBodyTopBand = 5;

// Copies of a tile across a span: the last one is drawn whole even when it runs over.
int TileCount(int span, int tileWidth) {
    // A tile width of 0 would divide by zero below, and a span of 0 or less leaves nothing to
    // fill.
    if (tileWidth <= 0 || span <= 0) {
        return 0;
    }
    // Division rounded up: a span of 100 with tiles 30 wide gives 129 / 30 = 4 copies, where plain
    // division would leave the last 10 pixels bare.
    return (span + tileWidth - 1) / tileWidth;
}

// A bitmap button with the three state bitmaps, made at its largest bitmap's size.
UIBitmapButton* MakeStateButton(const std::string& normal, const std::string& hover, const std::string& pressed) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    // Create comes after the three bitmaps because the largest width and height are taken from
    // them.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    return button;
}

UIBitmapButton* PlaceButton(UIWindow& window, UIBitmapButton* button, int id, int x, int y, const char* toolTip) {
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    // The button joins the window fully set up. The caller gets the pointer back to adjust it
    // further.
    window.AddChild(button);
    return button;
}

// These buttons have only two bitmaps, so hover and pressed share the "on" one.
UIBitmapButton* AddSystemButton(UIWindow& window, const char* off, const char* on, int id, int x, const char* toolTip) {
    UIBitmapButton* button = MakeStateButton(FramePiecePath(off), FramePiecePath(on), FramePiecePath(on));
    return PlaceButton(window, button, id, x, kSysButtonY, toolTip);
}

} // namespace

// The base is relative to the UI folder and has no extension.
UIBitmapButton* AddABStateButton(UIWindow& window, int id, int x, int y, const std::string& base, const char* toolTip) {
    const std::string path = std::string(kUIFolder) + base;
    UIBitmapButton* button = MakeStateButton(path + ".bmp", path + "_a.bmp", path + "_b.bmp");
    return PlaceButton(window, button, id, x, y, toolTip);
}

std::string FramePiecePath(const char* file) { return std::string(kUIFolder) + "basic_interface\\" + file; }

std::string ButtonBarPiecePath(const char* piece, int style) {
    std::string file = std::string("btnbar_") + piece;
    // Style 0 has no number in its file name, so digits are added only from style 1 upwards.
    if (style > 0) {
        file += std::to_string(style);
    }
    return FramePiecePath((file + ".bmp").c_str());
}

void MakeValidFileName(std::string& name) {
    // Byte by byte: the file layer takes every backslash and slash byte for a separator, the
    // second byte of a double-byte character too, so none may stay or the name leaves its folder.
    for (char& c : name) {
        // The stop at a null byte is needed because strchr also finds the terminator of its search
        // string: a null byte would count as forbidden and become '_'.
        if (c == '\0') {
            break;
        }
        if (std::strchr("\"*/:<>?\\|", c) != nullptr) {
            c = '_';
        }
    }
}

int UIFrameWnd::DrawTitleBar(bool baseIcon, const char* caption, int width) {
    if (width == 0) {
        width = m_w;
    }
    // The pieces' paths are fixed: built once, not in every frame.
    static const std::string leftPath = FramePiecePath(kTitleBarLeft);
    static const std::string middlePath = FramePiecePath(kTitleBarMid);
    static const std::string rightPath = FramePiecePath(kTitleBarRight);
    static const std::string baseIconPath = FramePiecePath(kSysBaseOff);
    const CBitmapRes* left = LoadUIBitmap(leftPath);
    const CBitmapRes* middle = LoadUIBitmap(middlePath);
    const CBitmapRes* right = LoadUIBitmap(rightPath);
    DrawBitmap(0, 0, left, false);
    DrawBitmap(width - BitmapWidth(right), 0, right, false);
    // The span is what remains between the end pieces: width 280 with ends of 12 each leaves 256
    // to tile.
    const int tiles = TileCount(width - BitmapWidth(right) - BitmapWidth(left), BitmapWidth(middle));
    for (int i = 0; i < tiles; ++i) {
        DrawBitmap(BitmapWidth(left) + i * BitmapWidth(middle), 0, middle, false);
    }
    const int height = BitmapHeight(middle);
    const char* text = caption != nullptr ? caption : "";
    // The caption's line is the bar: a cell taller than the room below the caption's place
    // (the service's language adds to the size) rises by the difference, so that its
    // descenders stay on the bar and are not covered by the body below it.
    const int cell = GetTextHeight(text, 0, 0, kCaptionSize);
    // With a bar 17 high, a cell of 12 gives min(3, 5) = 3, a cell of 16 gives min(3, 1) = 1, and
    // a cell of 20 would give -3, which is held at 0 so that the text does not start above the
    // window.
    const int top = std::max(0, std::min(height - kCaptionRise, height - cell));
    // The shadow is drawn first, one pixel right and down, so that the caption itself lies on top.
    TextOut(kCaptionX + 1, top + 1, text, 0, 0, kCaptionSize, kCaptionShadow);
    TextOut(kCaptionX, top, text, 0, 0, kCaptionSize, kCaptionText);
    if (baseIcon) {
        DrawBitmap(kBaseIconX, kSysButtonY, LoadUIBitmap(baseIconPath), true);
    }
    return height;
}

int UIFrameWnd::DrawButtonBar(int style, int width, int rows) {
    if (width == 0) {
        width = m_w;
    }
    // These paths depend on the style, so they are built on each call and not kept in statics as
    // for the title bar.
    const CBitmapRes* left = LoadUIBitmap(ButtonBarPiecePath("left", style));
    const CBitmapRes* middle = LoadUIBitmap(ButtonBarPiecePath("mid", style));
    const CBitmapRes* right = LoadUIBitmap(ButtonBarPiecePath("right", style));
    const int rowHeight = BitmapHeight(left);
    for (int row = 1; row <= rows; ++row) {
        // Rows are counted upwards from the bottom edge: with m_h 120 and pieces 21 high, row 1
        // starts at 99 and row 2 at 78.
        DrawBitmap(0, m_h - row * rowHeight, left, false);
    }
    for (int row = 1; row <= rows; ++row) {
        DrawBitmap(width - BitmapWidth(right), m_h - row * rowHeight, right, false);
    }
    // The end pieces are already drawn at this point; without a middle piece there is nothing to
    // tile and no height to report.
    if (middle == nullptr) {
        return 0;
    }
    const int tiles = TileCount(width - BitmapWidth(right) - BitmapWidth(left), BitmapWidth(middle));
    for (int row = 1; row <= rows; ++row) {
        for (int i = 0; i < tiles; ++i) {
            DrawBitmap(BitmapWidth(left) + i * BitmapWidth(middle), m_h - row * rowHeight, middle, false);
        }
    }
    // The height of a single row, whatever the number of rows, so a caller with several rows
    // multiplies it.
    return BitmapHeight(middle);
}

void UIFrameWnd::DrawBackground(int y, int width, const char* bitmapName) {
    // A named bitmap replaces the plain body entirely and ignores the width. Its name is used as
    // given, without the UI folder in front.
    if (bitmapName != nullptr && bitmapName[0] != '\0') {
        DrawBitmap(0, y, LoadUIBitmap(bitmapName), false);
        return;
    }
    if (width == 0) {
        width = m_w;
    }
    const DWORD frame = SkinChipColor(kFrameChip[0], kFrameChip[1]);
    const DWORD body = SkinChipColor(kBodyChip[0], kBodyChip[1]);
    DrawRoundBox(0, y, width, m_h - y, frame);
    // The band covers the rounding of the box's top corners, so the body meets the title bar with
    // straight edges. The next fill leaves only its outermost columns visible.
    FillRect(0, y, width, kBodyTopBand, frame);
    // With y 17, m_h 100 and width 280, the body fills columns 1 to 278 of rows 17 to 97. Row 98
    // is then filled two pixels in from each side, which keeps the lower corners round, and row 99
    // stays in the frame colour.
    FillRect(1, y, width - 2, m_h - y - 2, body);
    FillRect(2, m_h - 2, width - 4, 1, body);
}

UIBitmapButton* UIFrameWnd::AddBaseButton() {
    // With WID_NONE as its id the button carries no command of its own.
    return AddSystemButton(*this, kSysBaseOff, kSysBaseOn, WID_NONE, kBaseIconX, nullptr);
}

UIBitmapButton* UIFrameWnd::AddCloseButton(const char* toolTip, int width) {
    // The width must be the one the title bar was drawn with, or the button does not line up with
    // the bar's right end.
    const int right = width != 0 ? width : m_w;
    return AddSystemButton(*this, kSysCloseOff, kSysCloseOn, CMD_CLOSE, right - kCloseFromRight, toolTip);
}

UIBitmapButton* UIFrameWnd::AddMinimizeButton(const char* toolTip, int width) {
    const int right = width != 0 ? width : m_w;
    return AddSystemButton(*this, kSysMiniOff, kSysMiniOn, CMD_MINIMIZE, right - kMinimizeFromRight, toolTip);
}

UIBitmapButton* UIFrameWnd::AddBitmapButton123(int id, int x, int y, const char* baseName, const char* toolTip,
                                               bool inUIFolder) {
    // The test comes before anything is created, so a null name leaves the window unchanged.
    if (baseName == nullptr) {
        return nullptr;
    }
    // With inUIFolder false, baseName must already hold the whole path.
    const std::string base = (inUIFolder ? std::string(kUIFolder) : std::string()) + baseName;
    UIBitmapButton* button = MakeStateButton(base + "_1.bmp", base + "_2.bmp", base + "_3.bmp");
    return PlaceButton(*this, button, id, x, y, toolTip);
}

// Same build as AddBitmapButton123 but with the suffixes "_out", "_over" and "_press", and always
// under the UI folder.
UIBitmapButton* UIWindow::AddBitmapButton(int id, int x, int y, const char* baseName, const char* toolTip) {
    if (baseName == nullptr) {
        return nullptr;
    }
    const std::string base = std::string(kUIFolder) + baseName;
    UIBitmapButton* button = MakeStateButton(base + "_out.bmp", base + "_over.bmp", base + "_press.bmp");
    return PlaceButton(*this, button, id, x, y, toolTip);
}

UICheckBox* UIWindow::AddCheckBox(int id, int width, int height, const char* label, int x, int y, bool on,
                                  const char* toolTip, int labelSize, int labelColour, const char* onBitmap,
                                  const char* offBitmap) {
    auto* box = new UICheckBox();
    box->Create(width, height);
    // Named strings, not temporaries in the call, so that the pointers from c_str() stay valid
    // until SetBitmapsAndText returns.
    const std::string standardOn = std::string(kUIFolder) + kCheckBoxOn;
    const std::string standardOff = std::string(kUIFolder) + kCheckBoxOff;
    // Each bitmap falls back to the standard one separately. A bitmap given by the caller is used
    // as it is and needs its full path.
    box->SetBitmapsAndText(onBitmap != nullptr ? onBitmap : standardOn.c_str(),
                           offBitmap != nullptr ? offBitmap : standardOff.c_str(), label);
    box->Move(x, y);
    box->SetId(id);
    // Set before it has a parent, so the window hears nothing of it.
    box->SetCheck(on ? 1 : 0);
    box->SetToolTip(toolTip);
    box->m_labelSize = labelSize;
    box->m_labelColor = labelColour;
    AddChild(box);
    return box;
}

UICheckBox* UIWindow::AddCheckBoxFixed(int id, int width, int height, const char* label, int x, int y, bool on,
                                       const char* toolTip) {
    // The two null bitmaps select the standard check-box pictures.
    return AddCheckBox(id, width, height, label, x, y, on, toolTip, UICheckBox::kDefaultLabelSize,
                       UICheckBox::kDefaultLabelColor, nullptr, nullptr);
}

int UIWindow::GetStringWidth(const std::string& text, int length) {
    // Measured at the caption size of 12, so the result fits only text drawn at that size.
    return GetTextWidth(text.c_str(), length, 0, kCaptionSize);
}
