// The demo's interface pictures keep every text readable: each text colour the windows take
// from the colour chip differs clearly from every chip colour it is drawn on, read through
// the client's own bitmap reader at the cells the windows read; the title bar carries its
// black caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo/demo_images.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"

namespace demotest {
namespace {

constexpr DWORD kBlack = 0xFF000000;

// A picture of the demo, decoded as the client decodes it.
bool ReadDemoPicture(const std::string& rest, CBitmapRes* bitmap) {
    std::vector<demo::DemoFile> files;
    demo::AddInterfaceImages(files);
    const std::string name = std::string(kUIFolder) + rest;
    for (const auto& [path, bytes] : files) {
        if (path == name) {
            return bitmap->LoadFromMemory(path.c_str(), reinterpret_cast<const BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()), false);
        }
    }
    return false;
}

// The relative luminance of a colour's red, green and blue.
double Luminance(DWORD colour) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16 & 0xFF) + 0.7152 * linear(colour >> 8 & 0xFF) + 0.0722 * linear(colour & 0xFF);
}

// The contrast ratio of two colours: 1 for the same, 21 for black on white.
double Contrast(DWORD a, DWORD b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text this far from its background reads; shapes (bars, frames) need less.
constexpr double kTextContrast = 3.5;
constexpr double kShapeContrast = 2.0;

struct Chip {
    int column;
    int row;
};

// A colour that is not taken from the chip (the fixed black of labels) has column -1.
struct ChipPair {
    Chip front;
    Chip back;
    double least;
    const char* where;
};

TEST(DemoColourChip, EveryTextColourDiffersClearlyFromTheBackgroundsItIsDrawnOn) {
    CBitmapRes chip;
    ASSERT_TRUE(ReadDemoPicture("colorchip.bmp", &chip));
    const Chip black{-1, -1};
    const ChipPair pairs[] = {
        {{2, 2}, {18, 2}, kTextContrast, "a message box's text on its text view"},
        {black, {18, 2}, kTextContrast, "a text view's own text, a colour button's caption"},
        {black, {6, 2}, kTextContrast, "selected text in fields, lists and the candidate list"},
        {black, {2, 2}, kTextContrast, "labels on a window body, a plain box, a combo list, an input window"},
        {{22, 2}, {2, 2}, kTextContrast, "the monster window's framed values"},
        {{2, 6}, {30, 2}, kShapeContrast, "a bar's fill on its empty track"},
        {{14, 6}, {2, 2}, kShapeContrast, "a window's frame around its body"},
        {{6, 6}, {2, 2}, kShapeContrast, "a combo list's frame around its rows"},
    };
    auto colour = [&](const Chip& cell) {
        return cell.column < 0 ? kBlack : chip.GetPixel(cell.column, cell.row) | 0xFF000000;
    };
    for (const ChipPair& pair : pairs) {
        const double contrast = Contrast(colour(pair.front), colour(pair.back));
        EXPECT_GE(contrast, pair.least) << pair.where << ": (" << pair.front.column << "," << pair.front.row << ") on ("
                                        << pair.back.column << "," << pair.back.row << ")";
    }
}

// The frame's caption is black with a white shadow one pixel off: the bar is light enough
// for the black, and every piece the title bar is drawn from is there at one height.
TEST(DemoColourChip, TheTitleBarCarriesABlackCaption) {
    int height = -1;
    for (const char* piece : {"titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp"}) {
        CBitmapRes bar;
        ASSERT_TRUE(ReadDemoPicture(std::string("basic_interface\\") + piece, &bar)) << piece;
        if (height < 0) {
            height = bar.GetHeight();
        }
        EXPECT_EQ(bar.GetHeight(), height) << piece;
        // The caption's middle row, away from the border lines.
        const DWORD fill = bar.GetPixel(bar.GetWidth() / 2, bar.GetHeight() / 2) | 0xFF000000;
        EXPECT_GE(Contrast(kBlack, fill), kTextContrast) << piece;
    }
    // The caption is written 14 pixels above the bar's foot, 12 pixels high: it fits.
    EXPECT_GE(height, 14);
}

// The wait, quit and restart boxes write their text in the chip's text colour on the
// message-box face; the default loading screen is there to be drawn behind the bar.
TEST(DemoSystemWindows, TheMessageBoxFaceCarriesItsTextAndTheLoadingScreenIsThere) {
    CBitmapRes chip;
    ASSERT_TRUE(ReadDemoPicture("colorchip.bmp", &chip));
    CBitmapRes face;
    ASSERT_TRUE(ReadDemoPicture("win_msgbox.bmp", &face));
    EXPECT_EQ(face.GetWidth(), 280);
    EXPECT_EQ(face.GetHeight(), 120);
    // Where the text view shows its first line.
    const DWORD body = face.GetPixel(140, 40) | 0xFF000000;
    EXPECT_GE(Contrast(chip.GetPixel(2, 2) | 0xFF000000, body), kTextContrast);
    std::vector<demo::DemoFile> files;
    demo::AddInterfaceImages(files);
    const std::string loading = std::string(kUIFolder) + "loading00.jpg";
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const demo::DemoFile& f) { return f.first == loading; });
    ASSERT_NE(found, files.end());
    CBitmapRes screen;
    ASSERT_TRUE(screen.LoadFromMemory(loading.c_str(), reinterpret_cast<const BYTE*>(found->second.data()),
                                      static_cast<DWORD>(found->second.size()), false));
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 480);
}

} // namespace
} // namespace demotest
