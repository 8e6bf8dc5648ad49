// Every window is dressed on the demo folder: the gallery program makes every window of the
// factory's id list the way the client does, draws it headless and reports each picture it
// asked for and did not find, each message it looked up that the demo table leaves empty,
// each line of text that runs past (or is shortened to fit) the window or control it is
// drawn in, and each title bar without a title. Each such fault fails here by name, so that
// a new window brings its pictures and texts into the demo, sized to its controls. The gallery's pictures land in
// build/gallery for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gallery_sheet.h"
#include "support/golden_image.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_factory_rows.h"

namespace demotest {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t WindowsWithClasses() {
    std::size_t withClass = 0;
    for (int id = 0; id <= kMaxWindowId; ++id) {
        const WindowRow* row = FindWindowRow(id);
        withClass += row != nullptr && row->className != nullptr ? 1 : 0;
    }
    return withClass;
}

TEST(DemoWindows, EveryWindowFindsItsPicturesAndTextsInTheDemoFolder) {
    const std::string folder = std::string(TESSARAN_BUILD_DIR) + "/gallery";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command =
        std::string("\"") + TGALLERY_PATH + "\" \"" + folder + "\" 1024 768 2>\"" + folder + "/errors.log\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream report(ReadText(folder + "/report.txt"));
    std::string line;
    std::string window;
    std::size_t windows = 0;
    while (std::getline(report, line)) {
        if (line.rfind("  ", 0) != 0) {
            window = line.substr(0, line.find(" at "));
            ++windows;
            continue;
        }
        EXPECT_EQ(line.find("lacks file"), std::string::npos) << window << line;
        EXPECT_EQ(line.find("lacks message"), std::string::npos) << window << line;
        // Every line of text fits the window or control it is drawn in, whole and unshortened,
        // in the demo's fonts; every title bar carries a title.
        EXPECT_NE(line.rfind("  cuts ", 0), 0u) << window << line;
        EXPECT_EQ(line.find("shows no title"), std::string::npos) << window << line;
    }
    EXPECT_EQ(windows, WindowsWithClasses()) << "one report entry per window of the id list";
    EXPECT_TRUE(fs::exists(folder + "/contact_sheet.png"));
    EXPECT_TRUE(fs::exists(folder + "/025_WID_CHOOSESELLBUYWND.png"));
}

// Draws the gallery into a folder of this test process once (ctest runs each test in its own
// process, side by side) and reads back one window's picture.
class DemoWindowLooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string folder = Folder();
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string command = std::string("\"") + TGALLERY_PATH + "\" \"" + folder + "\" 1024 768 2>\"" + folder +
                                    "/errors.log\" >/dev/null";
        s_drawn = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(Folder()); }
    static std::string Folder() {
        return std::string(TESSARAN_BUILD_DIR) + "/gallery_looks/" + std::to_string(getpid());
    }
    static testsupport::Picture Shot(const std::string& name) {
        testsupport::Picture picture;
        EXPECT_TRUE(testsupport::DecodePng(ReadText(Folder() + "/" + name + ".png"), &picture)) << name;
        return picture;
    }
    // The colour as the game's screen shows it: each channel within the rounding of a screen of
    // fewer bits per channel.
    static bool ShownAs(DWORD pixel, DWORD colour) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > 8) {
                return false;
            }
        }
        return true;
    }
    static int CountColour(const testsupport::Picture& picture, int x0, int y0, int x1, int y1, DWORD colour) {
        int count = 0;
        for (int y = y0; y < y1 && y < picture.height; ++y) {
            for (int x = x0; x < x1 && x < picture.width; ++x) {
                count += ShownAs(picture.pixels[static_cast<std::size_t>(y) * picture.width + x], colour) ? 1 : 0;
            }
        }
        return count;
    }
    // Pixels of the rectangle darker than `luma` (0 .. 255, by the usual weights).
    static int CountDarker(const testsupport::Picture& picture, int x0, int y0, int x1, int y1, int luma) {
        int count = 0;
        for (int y = y0; y < y1 && y < picture.height; ++y) {
            for (int x = x0; x < x1 && x < picture.width; ++x) {
                const DWORD pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
                const int red = static_cast<int>(pixel >> 16 & 0xFF);
                const int green = static_cast<int>(pixel >> 8 & 0xFF);
                const int blue = static_cast<int>(pixel & 0xFF);
                count += (red * 299 + green * 587 + blue * 114) / 1000 < luma ? 1 : 0;
            }
        }
        return count;
    }
    static bool s_drawn;
};

bool DemoWindowLooks::s_drawn = false;

// The list's buttons show the emotion figure (the demo's yellow block) on the first page.
TEST_F(DemoWindowLooks, TheEmotionListShowsItsEmotionFiguresOnItsButtons) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture list = Shot("087_WID_EMOTIONLISTWND");
    constexpr DWORD kEmotionFill = 0xFFF0C040;
    EXPECT_GT(CountColour(list, 0, 17, list.width, list.height, kEmotionFill), 8 * 100);
}

// The server list, the mail composer and the mail list draw their top from a picture, which
// carries the title word in its title band, right of the base button.
TEST_F(DemoWindowLooks, WindowsTitledByTheirPictureShowATitleInTheirTitleBand) {
    ASSERT_TRUE(s_drawn);
    for (const char* name : {"002_WID_SELECTSERVERWND", "264_WID_TSDEXCOMPOSEWND", "263_WID_TSDEXINBOXWND"}) {
        const testsupport::Picture window = Shot(name);
        EXPECT_GT(CountColour(window, 18, 2, 60, 15, 0xFF000000), 10) << name;
    }
}

// The tip's body and its text share the skin's chip (2, 2): the demo's heading text gives the
// lines a dark ink, so they show on the light body right of the slot column (x 72 on).
TEST_F(DemoWindowLooks, TheTipOfTheDayWritesDarkTextOnItsLightBody) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture tip = Shot("038_WID_TIPOFTHEDAYWND");
    // The heading and the first tip line, whichever tip the window picked.
    EXPECT_GT(CountDarker(tip, 72, 22, 260, 60, 110), 60);
}

// The item slot picture covers its whole 32 x 32 cell, light: an empty bag is a grid of light
// cells, not gaps onto the bare window.
TEST_F(DemoWindowLooks, AnEmptyItemGridIsLightCells) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture items = Shot("008_WID_ITEMWND");
    ASSERT_GE(items.width, 40 + 7 * 32);
    EXPECT_EQ(CountDarker(items, 40, 17, 40 + 7 * 32, 17 + 10 * 32, 150), 0);
}

// The game opens the book window only with a book: the gallery hands it the demo's book,
// whose first line "%F0E4CC" colours the page, and the heading names it.
TEST_F(DemoWindowLooks, TheBookWindowShowsTheDemoBookOnItsColouredPage) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture book = Shot("106_WID_BOOKWND");
    constexpr DWORD kPageColour = 0xFFF0E4CC;
    const int page = (book.width - 2) * (book.height - 18 - 17);
    EXPECT_GT(CountColour(book, 1, 17, book.width - 1, book.height - 18, kPageColour), page * 3 / 4);
    EXPECT_GT(CountDarker(book, 30, 45, book.width - 30, 120, 110), 100) << "the page's text";
}

// The storage window's tab strip (its left 20 columns) names each of its seven bands with a
// word whose letters reach across most of the strip, not in letters of a few pixels.
TEST_F(DemoWindowLooks, TheStorageTabsNameTheirBandsInLettersAcrossTheStrip) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture store = Shot("033_WID_ITEMSTOREWND");
    constexpr DWORD kTabInk = 0xFF202830;
    constexpr int kStrip = 20;
    int words = 0;
    int lastInkRow = -100;
    int left = kStrip;
    int right = -1;
    for (int y = 17; y < store.height; ++y) {
        bool ink = false;
        for (int x = 0; x < kStrip; ++x) {
            if (ShownAs(store.pixels[static_cast<std::size_t>(y) * store.width + x], kTabInk)) {
                ink = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (ink) {
            words += y - lastInkRow > 3 ? 1 : 0;
            lastInkRow = y;
        }
    }
    EXPECT_EQ(words, 7) << "one word a band";
    EXPECT_GE(right - left + 1, 12) << "the letters' height across the strip";
}

// The character selection's page ball is a round ball beside the word PAGE, on the row where
// the window puts it (y 182, the middle of the 576-pixel window for one page).
TEST_F(DemoWindowLooks, TheCharacterSelectionsPageBallIsARoundBallBesideItsLabel) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture select = Shot("277_WID_NEWSELECTCHARWND");
    ASSERT_GE(select.width, 576);
    constexpr DWORD kBall = 0xFF5A7896;
    const auto at = [&](int x, int y) { return select.pixels[static_cast<std::size_t>(y) * select.width + x]; };
    EXPECT_TRUE(ShownAs(at(288, 187), kBall)) << "the ball's middle";
    EXPECT_FALSE(ShownAs(at(283, 182), kBall)) << "a corner of its square stays the window's";
    EXPECT_GT(CountColour(select, 220, 182, 280, 192, kBall), 20) << "the word PAGE left of it";
}

// The world map draws the demo's world picture through the renderer's screen list, under its
// surface: the gallery's picture is the frame a player sees, sea and island and all.
TEST_F(DemoWindowLooks, TheWorldMapShowsTheWorldPictureItDrawsThroughTheScreenList) {
    ASSERT_TRUE(s_drawn);
    const testsupport::Picture map = Shot("140_WID_TSMAPWND");
    // The demo world picture's sea and the lighter of its grass shades.
    constexpr DWORD kSea = 0xFF2E5C8A;
    constexpr DWORD kGrass = 0xFF4E8A45;
    const int body = map.width * (map.height - 17);
    EXPECT_GT(CountColour(map, 0, 17, map.width, map.height, kSea), body / 10);
    EXPECT_GT(CountColour(map, 0, 17, map.width, map.height, kGrass), body / 10);
}

TEST(DemoWindows, TheGalleryPngReadsBackAsDrawn) {
    const std::vector<DWORD> pixels = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFFA0B0C0, 0xFF405060, 0xFF708090};
    testsupport::Picture picture;
    ASSERT_TRUE(testsupport::DecodePng(gallery::EncodePng(3, 2, pixels), &picture));
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, pixels);
}

// Each drawn window gets a cell; a window wider than a cell is shrunk by a whole step into it;
// a window the factory did not make gets none.
TEST(DemoWindows, TheContactSheetShowsEachDrawnWindowInACell) {
    gallery::WindowShot wide;
    wide.id = 1;
    wide.name = "WID_WIDE";
    wide.made = true;
    wide.width = 600;
    wide.height = 20;
    wide.pixels.assign(600 * 20, 0xFF00FF00);
    gallery::WindowShot absent;
    absent.id = 2;
    absent.name = "WID_ABSENT";
    int width = 0;
    int height = 0;
    const std::vector<DWORD> sheet = gallery::ContactSheet({wide, absent}, &width, &height);
    ASSERT_EQ(sheet.size(), static_cast<std::size_t>(width) * height);
    // One row of cells; the 600-pixel window shrinks by 3 to 200 pixels, centred in its cell.
    EXPECT_EQ(height, 222);
    int green = 0;
    for (int x = 0; x < 264; ++x) {
        green += sheet[static_cast<std::size_t>(100) * width + x] == 0xFF00FF00 ? 1 : 0;
    }
    EXPECT_EQ(green, 200);
    EXPECT_NE(sheet[static_cast<std::size_t>(100) * width + 264 + 132], 0xFF00FF00) << "the second cell stays empty";
}

} // namespace
} // namespace demotest
