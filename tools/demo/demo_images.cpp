#include "demo/demo_images.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

#include "demo/demo_sprites.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "platform/jpeg/jpeg_file.h"

namespace demo {

namespace {
// A 5 x 7 pixel alphabet for the few words painted into the demo's pictures.
const char* Glyph(char letter) {
    switch (letter) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " ####    #     ###     #    #####  ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
    case 'W': return "#   ##   ##   ## # ## # ##### #   #";
    case 'E': return "######    #    #### #    #    #####";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'X': return "#   ##   # # #   #   # # #   ##   #";
    case '0': return " ### #   ##  ### # ###  ##   # ### ";
    case '1': return "  #   ##    #    #    #    #   ### ";
    case '2': return " ### #   #    #   #   #   #   #####";
    case '3': return "#####   #   #     #     ##   # ### ";
    case '4': return "   #   ##  # # #  # #####   #    # ";
    case '5': return "######    ####     #    ##   # ### ";
    case '6': return "  ##  #   #    #### #   ##   # ### ";
    case '7': return "#####    #   #   #   #    #    #   ";
    case '8': return " ### #   ##   # ### #   ##   # ### ";
    case '9': return " ### #   ##   # ####    #   #  ##  ";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    case 'G': return " ### #   ##    #  ###   ##   # ### ";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'Q': return " ### #   ##   ##   ## # ##  #  ## #";
    case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
    case 'J': return "  ###   #    #    #    ##   # ### ";
    case 'Z': return "#####    #   #   #   #   #    #####";
    case '_': return "                              #####";
    case '+': return "       #    #  #####  #    #       ";
    case '<': return "   #   #   #   #     #     #     #";
    case '>': return " #     #     #     #   #   #   #   ";
    case '-': return "                ###                ";
    default: return "                                   ";
    }
}

// Paints the word at (x, y) in the colour, `scale` pixels a glyph pixel.
} // namespace

void PaintWord(std::vector<DWORD>& pixels, int width, int x, int y, const char* word, std::uint32_t colour, int scale) {
    for (int i = 0; word[i] != '\0'; ++i) {
        const char* glyph = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(word[i]))));
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (glyph[row * 5 + column] != '#') {
                    continue;
                }
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + i * (5 * scale + 1) + column * scale + dx;
                        const int py = y + row * scale + dy;
                        const std::size_t at = static_cast<std::size_t>(py) * width + px;
                        if (px >= 0 && px < width && py >= 0 && at < pixels.size()) {
                            pixels[at] = colour;
                        }
                    }
                }
            }
        }
    }
}

void PaintWordTurned(std::vector<DWORD>& pixels, int width, int x, int y, const char* word, std::uint32_t colour,
                     int letterWidth, int letterHeight) {
    const int height = static_cast<int>(pixels.size()) / width;
    for (int i = 0; word[i] != '\0'; ++i) {
        const char* glyph = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(word[i]))));
        // Along the line (up the picture) the letter's columns, across it (rightwards) its rows.
        for (int along = 0; along < letterWidth; ++along) {
            const int column = along * 5 / letterWidth;
            for (int across = 0; across < letterHeight; ++across) {
                const int row = across * 7 / letterHeight;
                if (glyph[row * 5 + column] != '#') {
                    continue;
                }
                const int px = x + across;
                const int py = y - i * (letterWidth + 1) - along;
                if (px >= 0 && px < width && py >= 0 && py < height) {
                    pixels[static_cast<std::size_t>(py) * width + px] = colour;
                }
            }
        }
    }
}

namespace {

// Panel colours (ARGB).
constexpr std::uint32_t kWindowFill = 0xFFE8E2D0;
constexpr std::uint32_t kTitleFill = 0xFF5A7896;
constexpr std::uint32_t kButtonFill = 0xFF6E8CAA;
constexpr std::uint32_t kMarkFill = 0xFFB4D2F0;
constexpr std::uint32_t kClosedFill = 0xFF7A7A7A;
constexpr std::uint32_t kBalloonFill = 0xFF3C6E50;
// A button's looks: normal, hover, pressed, disabled.
constexpr const char* kLookSuffixes[][4] = {
    {"", "_a", "_b", nullptr},               // "name.bmp", "name_a.bmp", "name_b.bmp"
    {"_out", "_over", "_press", "_disable"}, // the character-selection window's names
};

std::uint32_t Shade(std::uint32_t colour, int percent) {
    auto channel = [&](int shift) {
        const int value = static_cast<int>(colour >> shift & 0xFF) * percent / 100;
        return static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

std::vector<DWORD> Fill(int width, int height, std::uint32_t fill, bool border) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(width * height), fill);
    if (border) {
        const std::uint32_t edge = Shade(fill, 55);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                    pixels[static_cast<std::size_t>(y * width + x)] = edge;
                }
            }
        }
    }
    return pixels;
}

// A round ball `size` pixels wide on the background: a ring of the colour, or full.
std::vector<DWORD> Ball(int size, std::uint32_t background, std::uint32_t colour, bool full) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(size * size), background);
    const double middle = (size - 1) / 2.0;
    const double outer = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - middle, y - middle);
            if (distance <= outer && (full || distance >= outer - 1.6)) {
                pixels[static_cast<std::size_t>(y * size + x)] = colour;
            }
        }
    }
    return pixels;
}

// A width x height fill with a border a shade darker.
std::string Panel(int width, int height, std::uint32_t fill) {
    return WriteBmp24(width, height, Fill(width, height, fill, true));
}

std::string UIName(const std::string& rest) { return std::string(kUIFolder) + rest; }

void AddPanel(std::vector<DemoFile>& files, const std::string& rest, int width, int height, std::uint32_t fill) {
    files.emplace_back(UIName(rest), Panel(width, height, fill));
}

// The looks of one button, each in its own shade: lighter under the pointer, darker pressed,
// grey while disabled; a label, when given, in white across the middle.
// A window body whose picture carries its own title band with the word in it.
// The title band across the top of a window's picture (rows 1 to 16, the title bars' colour)
// with the title in black where the frame pieces write theirs.
void PaintTitleBand(std::vector<DWORD>& pixels, int width, const char* title) {
    for (int y = 1; y < 17; ++y) {
        std::fill(pixels.begin() + y * width + 1, pixels.begin() + y * width + width - 1, 0xFFA8BED4);
    }
    PaintWord(pixels, width, 20, 5, title, 0xFF000000, 1);
}

void AddTitledBody(std::vector<DemoFile>& files, const std::string& rest, int width, int height, const char* title) {
    std::vector<DWORD> body = Fill(width, height, kWindowFill, true);
    PaintTitleBand(body, width, title);
    files.emplace_back(UIName(rest), WriteBmp24(width, height, body));
}

// The windows whose whole picture carries their title band, and the title in it.
struct TitledPicture {
    const char* name;
    int width;
    int height;
    const char* title;
};
constexpr TitledPicture kTitledPictures[] = {
    {"login_interface\\win_service.bmp", 280, 200, "SERVER"},
    {"basic_interface\\nc_background4.bmp", 640, 512, "CASH SHOP"},
};

void AddTitledPictures(std::vector<DemoFile>& files) {
    for (const TitledPicture& picture : kTitledPictures) {
        AddTitledBody(files, picture.name, picture.width, picture.height, picture.title);
    }
}

void AddButton(std::vector<DemoFile>& files, const std::string& base, int naming, int width, int height,
               std::uint32_t fill, bool withDisabled, const char* label = nullptr) {
    auto picture = [&](std::uint32_t colour) {
        std::vector<DWORD> pixels = Fill(width, height, colour, true);
        if (label != nullptr) {
            const int length = static_cast<int>(std::char_traits<char>::length(label));
            PaintWord(pixels, width, (width - length * 6 + 1) / 2, (height - 7) / 2, label, 0xFFFFFFFF, 1);
        }
        return WriteBmp24(width, height, pixels);
    };
    const int shades[3] = {100, 125, 70};
    for (int look = 0; look < 3; ++look) {
        files.emplace_back(UIName(base + kLookSuffixes[naming][look] + ".bmp"), picture(Shade(fill, shades[look])));
    }
    if (withDisabled && kLookSuffixes[naming][3] != nullptr) {
        files.emplace_back(UIName(base + kLookSuffixes[naming][3] + ".bmp"), picture(kClosedFill));
    }
}

// The login screens' background: twelve tiles of one picture (a sky over a field), a tape
// along its bottom and four ribbon pieces, in both tile sets the client picks from.
void AddLoginBackground(std::vector<DemoFile>& files) {
    constexpr int kTile = 64;
    for (const char* prefix : {"t_", "t2_"}) {
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 4; ++column) {
                std::vector<DWORD> pixels;
                for (int y = 0; y < kTile; ++y) {
                    const int depth = (row - 1) * kTile + y; // 0 .. 191 down the whole picture
                    const std::uint32_t colour =
                        depth < 120 ? Shade(0xFF7AA8D8, 100 - depth / 4) : Shade(0xFF5A9A4A, 120 - (depth - 120) / 3);
                    for (int x = 0; x < kTile; ++x) {
                        pixels.push_back(colour);
                    }
                }
                // "배경" (background) in the service code page.
                const std::string name = std::string(prefix) + "\xB9\xE8\xB0\xE6" + std::to_string(row) + "-" +
                                         std::to_string(column) + ".bmp";
                files.emplace_back(UIName(name), WriteBmp24(kTile, kTile, pixels));
            }
        }
    }
    for (int k = 1; k <= 4; ++k) {
        // "테입" (tape).
        files.emplace_back(UIName("t_\xC5\xD7\xC0\xD4" + std::to_string(k) + ".tga"),
                           WriteTga(64, 16, Fill(64, 16, 0xC0283C50, false)));
        // A ribbon: a pale band down the middle of a see-through piece.
        std::vector<DWORD> ribbon;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ribbon.push_back(x >= 13 && x < 19 ? 0xA0F0E6C8 : 0x00000000);
            }
        }
        files.emplace_back(UIName("t_r" + std::to_string(k) + ".tga"), WriteTga(32, 32, ribbon));
    }
}

// The skin's colour chip: two rows of eight 4 x 4 cells; the windows read the middle of a
// cell. Each text colour differs clearly from every colour it is drawn on: dark text (black,
// the frame colour) on the light body and highlight, light text (the body colour, in
// message boxes) and black text both on the mid-tone text-view background.
void AddColourChip(std::vector<DemoFile>& files) {
    constexpr int kCell = 4;
    constexpr int kColumns = 8;
    constexpr int kRows = 2;
    constexpr std::uint32_t kBody = 0xFFF4F0E4;      // (2,2): window bodies, boxes; message-box text
    constexpr std::uint32_t kHighlight = 0xFFB4D2F0; // (6,2): selections, a pressed colour button
    constexpr std::uint32_t kViewBack = 0xFF5A7896;  // (18,2): text views, a colour button's face
    constexpr std::uint32_t kInk = 0xFF2C3C4C;       // (22,2), (26,2): frames, framed labels
    constexpr std::uint32_t kTrack = 0xFFD8D8D8;     // (30,2): an empty bar
    constexpr std::uint32_t kBar = 0xFF3C78C8;       // (2,6): a bar's fill
    constexpr std::uint32_t kFrame = 0xFF46607A;     // (6,6), (14,6), (20,6): window frames, rules
    constexpr std::uint32_t cells[kRows][kColumns] = {
        {kBody, kHighlight, kBody, kBody, kViewBack, kInk, kInk, kTrack},
        {kBar, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame},
    };
    std::vector<DWORD> chip;
    for (int y = 0; y < kRows * kCell; ++y) {
        for (int x = 0; x < kColumns * kCell; ++x) {
            chip.push_back(cells[y / kCell][x / kCell]);
        }
    }
    files.emplace_back(UIName("colorchip.bmp"), WriteBmp24(kColumns * kCell, kRows * kCell, chip));
}

void AddLoginWindows(std::vector<DemoFile>& files) {
    files.emplace_back(UIName("bgi_temp.bmp"), Panel(640, 480, 0xFF3C5A46));
    // The login window names its two fields beside them.
    std::vector<DWORD> login = Fill(280, 120, kWindowFill, true);
    PaintTitleBand(login, 280, "LOGIN");
    PaintWord(login, 280, 3, 31, "ACCOUNT", kTitleFill);
    PaintWord(login, 280, 2, 63, "PASSWORD", kTitleFill);
    // The check box right of the account field keeps the account name.
    PaintWord(login, 280, 248, 38, "SAVE", kTitleFill, 1);
    files.emplace_back(UIName("login_interface\\win_login.bmp"), WriteBmp24(280, 120, login));
    AddTitledPictures(files);
    AddPanel(files, "login_interface\\chk_saveon.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, "login_interface\\chk_saveoff.bmp", 12, 12, 0xFFF0F0F0);
    AddButton(files, "login_interface\\btn_connect", 0, 42, 20, kButtonFill, false, "OK");
    AddButton(files, "login_interface\\btn_exit", 0, 42, 20, 0xFFAA6E6E, false, "EXIT");
    AddButton(files, "replay_interface\\btn_replay", 0, 42, 20, 0xFF8C8C6E, false, "REPLAY");
    AddButton(files, "btn_ok", 0, 42, 20, kButtonFill, false, "OK");
    AddButton(files, "btn_cancel", 0, 42, 20, 0xFFAA6E6E, false, "BACK");
    // The page buttons of paged windows.
    AddButton(files, "btn_next", 0, 42, 20, kButtonFill, false, "NEXT");
    AddButton(files, "btn_back", 0, 42, 20, kButtonFill, false, "BACK");
    AddColourChip(files);
}

// One piece of a horizontal band: a border line along the top and the bottom, and down the
// left or the right end when the piece is that end.
std::string BandPiece(int width, int height, std::uint32_t fill, bool leftEnd, bool rightEnd) {
    std::vector<DWORD> pixels = Fill(width, height, fill, false);
    const std::uint32_t edge = Shade(fill, 55);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y == 0 || y == height - 1 || (leftEnd && x == 0) || (rightEnd && x == width - 1)) {
                pixels[static_cast<std::size_t>(y * width + x)] = edge;
            }
        }
    }
    return WriteBmp24(width, height, pixels);
}

// The frame pieces every plain window shares: the title bar (light, under a black caption),
// the button bars, the base, close and minimise buttons, and the system box of the input
// windows.
void AddFramePieces(std::vector<DemoFile>& files) {
    constexpr std::uint32_t kTitleBar = 0xFFA8BED4;
    constexpr int kTitleHeight = 17;
    const std::string basic = "basic_interface\\";
    files.emplace_back(UIName(basic + "titlebar_left.bmp"), BandPiece(12, kTitleHeight, kTitleBar, true, false));
    files.emplace_back(UIName(basic + "titlebar_mid.bmp"), BandPiece(12, kTitleHeight, kTitleBar, false, false));
    files.emplace_back(UIName(basic + "titlebar_right.bmp"), BandPiece(12, kTitleHeight, kTitleBar, false, true));
    // Style 0 and style 2 of the button bar.
    for (const char* style : {"", "2"}) {
        for (const char* piece : {"left", "mid", "right"}) {
            files.emplace_back(UIName(basic + "btnbar_" + piece + style + ".bmp"),
                               WriteBmp24(20, 21, Fill(20, 21, Shade(kWindowFill, 85), false)));
        }
    }
    AddPanel(files, basic + "sys_base_off.bmp", 11, 11, 0xFF6E8CAA);
    AddPanel(files, basic + "sys_base_on.bmp", 11, 11, 0xFF9AB4CE);
    AddPanel(files, basic + "sys_close_off.bmp", 11, 11, 0xFFB45050);
    AddPanel(files, basic + "sys_close_on.bmp", 11, 11, 0xFFE07070);
    AddPanel(files, basic + "sys_mini_off.bmp", 11, 11, 0xFF7A9A6A);
    AddPanel(files, basic + "sys_mini_on.bmp", 11, 11, 0xFFA0C090);
    // The system box: 14 x 14 corner and side pieces of the body colour with a frame line
    // along their outer sides, and the small corners of the rounded lists.
    constexpr std::uint32_t kBoxFill = 0xFFF4F0E4;
    const std::uint32_t edge = Shade(kBoxFill, 55);
    const struct {
        const char* name;
        bool top, bottom, left, right;
    } pieces[] = {
        {"lu", true, false, true, false},  {"mu", true, false, false, false}, {"ru", true, false, false, true},
        {"lm", false, false, true, false}, {"rm", false, false, false, true}, {"ld", false, true, true, false},
        {"md", false, true, false, false}, {"rd", false, true, false, true},
    };
    for (const auto& piece : pieces) {
        std::vector<DWORD> pixels = Fill(14, 14, kBoxFill, false);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 14; ++x) {
                if ((piece.top && y == 0) || (piece.bottom && y == 13) || (piece.left && x == 0) ||
                    (piece.right && x == 13)) {
                    pixels[static_cast<std::size_t>(y * 14 + x)] = edge;
                }
            }
        }
        files.emplace_back(UIName(basic + "sysbox_" + piece.name + ".bmp"), WriteBmp24(14, 14, pixels));
        // The notices look for the same pieces at the top of the interface folder.
        files.emplace_back(UIName(std::string("sysbox_") + piece.name + ".bmp"), WriteBmp24(14, 14, pixels));
    }
    // The cash shop's call button.
    AddPanel(files, basic + "nc_cashshop.bmp", 40, 40, 0xFFD2A03C);
    // The sides of the item-like windows (the notice), 20 x 8 tiles of the frame colour.
    for (const char* side : {"left", "right"}) {
        files.emplace_back(UIName(basic + "itemwin_" + side + ".bmp"),
                           WriteBmp24(20, 8, Fill(20, 8, Shade(kWindowFill, 85), false)));
    }
    // One item slot: a light 32 x 32 cell with a thin rim, under icons and dark text alike.
    constexpr int kSlot = 32;
    std::vector<DWORD> slot = Fill(kSlot, kSlot, 0xFFECE6D6, false);
    for (int i = 0; i < kSlot; ++i) {
        slot[static_cast<std::size_t>(i)] = slot[static_cast<std::size_t>(i * kSlot)] = Shade(0xFFECE6D6, 82);
    }
    files.emplace_back(UIName(basic + "itemwin_mid.bmp"), WriteBmp24(kSlot, kSlot, slot));
    for (const char* corner : {"lu", "ru", "ld", "rd"}) {
        files.emplace_back(UIName(basic + "sysboxs_" + corner + ".bmp"), WriteBmp24(4, 4, Fill(4, 4, kBoxFill, false)));
    }
}

// The scroll bars of lists and text views: 13-pixel arrow buttons and track tiles, and a
// thumb of 4-pixel pieces, darker than the track so that it shows.
void AddScrollBars(std::vector<DemoFile>& files) {
    constexpr int kTile = 13;
    constexpr int kStep = 4;
    constexpr std::uint32_t kTrack = 0xFFD0D4DA;
    constexpr std::uint32_t kArrow = 0xFF8CA0B4;
    constexpr std::uint32_t kThumb = 0xFF5A7896;
    // Vertical (0) and horizontal (1): the two arrow ends, then the thumb's two ends.
    const char* ends[2][4] = {{"up", "down", "bar_up", "bar_down"}, {"left", "right", "bar_left", "bar_right"}};
    for (int across = 0; across < 2; ++across) {
        const std::string name = "scroll" + std::to_string(across);
        for (int end = 0; end < 2; ++end) {
            AddPanel(files, name + ends[across][end] + ".bmp", kTile, kTile, kArrow);
        }
        files.emplace_back(UIName(name + "mid.bmp"), WriteBmp24(kTile, kTile, Fill(kTile, kTile, kTrack, false)));
        const int width = across == 0 ? kTile : kStep;
        const int height = across == 0 ? kStep : kTile;
        for (const char* piece : {ends[across][2], ends[across][3], "bar_mid"}) {
            files.emplace_back(UIName(name + piece + ".bmp"),
                               WriteBmp24(width, height, Fill(width, height, kThumb, false)));
        }
    }
}

void AddCharacterSelection(std::vector<DemoFile>& files) {
    const std::string folder = "select_character\\";
    // The background names the window in its top band and labels the detail texts the window
    // lays over it: two columns of six from (111, 201) every 17 pixels, 156 apart, and the
    // map at (111, 309).
    constexpr int kWidth = 576;
    std::vector<DWORD> select = Fill(kWidth, 358, kWindowFill, true);
    PaintWord(select, kWidth, 12, 6, "CHARACTERS", kTitleFill, 1);
    const char* labels[] = {"NAME", "JOB", "LEVEL", "EXP", "HP", "SP", "STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    for (int j = 0; j < 12; ++j) {
        PaintWord(select, kWidth, j / 6 * 156 + 70, j % 6 * 17 + 205, labels[j], kTitleFill, 1);
    }
    PaintWord(select, kWidth, 70, 313, "MAP", kTitleFill, 1);
    // The row of page balls (from the middle, y 182) and the count of characters and slots the
    // window writes at (477, 182).
    PaintWord(select, kWidth, 230, 184, "PAGE", kTitleFill, 1);
    PaintWord(select, kWidth, 442, 184, "SLOTS", kTitleFill, 1);
    files.emplace_back(UIName(folder + "bg_select_character.bmp"), WriteBmp24(kWidth, 358, select));
    AddPanel(files, folder + "select_mark.bmp", 126, 140, kMarkFill);
    AddPanel(files, folder + "slot_closed.bmp", 84, 60, kClosedFill);
    AddPanel(files, folder + "balloon.bmp", 92, 40, kBalloonFill);
    // The page balls are round: a ring for another page, a full ball for the page shown.
    files.emplace_back(UIName(folder + "page_ball_empty.bmp"),
                       WriteBmp24(10, 10, Ball(10, kWindowFill, kTitleFill, false)));
    files.emplace_back(UIName(folder + "page_ball_fill.bmp"),
                       WriteBmp24(10, 10, Ball(10, kWindowFill, kTitleFill, true)));
    AddButton(files, folder + "btn_add", 1, 24, 24, 0xFF50A050, false, "+");
    AddButton(files, folder + "btn_ok", 1, 42, 20, kButtonFill, true, "OK");
    AddButton(files, folder + "btn_delete", 1, 42, 20, 0xFFAA6E6E, true, "DELETE");
    AddButton(files, folder + "btn_delete_reserve", 1, 48, 20, 0xFFAA8C6E, false, "RESERVE");
    AddButton(files, folder + "btn_delete_cancel", 1, 42, 20, 0xFF8CAA6E, false, "KEEP");
    AddButton(files, folder + "btn_payinfo", 1, 42, 20, 0xFF8C8C6E, false, "PAY");
    AddButton(files, folder + "chr_arrow_l", 1, 13, 24, kButtonFill, false, "<");
    AddButton(files, folder + "chr_arrow_r", 1, 13, 24, kButtonFill, false, ">");
    AddPanel(files, "Add_Ons.bmp", 16, 16, 0xFFE0C040);
}

void AddCharacterCreation(std::vector<DemoFile>& files) {
    const std::string folder = "make_character\\";
    AddPanel(files, folder + "bg_create_character.bmp", 576, 358, kWindowFill);
    AddPanel(files, folder + "select_mark_cha_create.bmp", 96, 140, kMarkFill);
    AddPanel(files, folder + "badge_new.bmp", 24, 12, 0xFFE0C040);
    AddButton(files, folder + "btn_create", 1, 84, 20, kButtonFill, false, "CREATE");
    AddButton(files, folder + "btn_gender_m", 1, 36, 18, 0xFF6E8CAA, false, "M");
    AddButton(files, folder + "btn_gender_f", 1, 36, 18, 0xFFAA6E8C, false, "F");
    AddButton(files, folder + "chr_arrow_rotate_l", 1, 20, 20, kButtonFill, false, "<");
    AddButton(files, folder + "chr_arrow_rotate_r", 1, 20, 20, kButtonFill, false, ">");
    AddButton(files, folder + "arrow_box_l", 1, 14, 16, kButtonFill, false, "<");
    AddButton(files, folder + "arrow_box_r", 1, 14, 16, kButtonFill, false, ">");
}

// The system message windows: the message-box face the wait, quit and restart boxes draw
// (a dark title band over the mid-tone body the box's light text goes on), the choice buttons of the
// quit and restart boxes, and the default loading screen.
void AddSystemWindows(std::vector<DemoFile>& files) {
    // The body in the text views' mid-tone, which the light message-box text reads on.
    std::vector<DWORD> face = Fill(280, 120, kTitleFill, true);
    for (int y = 1; y < 17; ++y) {
        for (int x = 1; x < 279; ++x) {
            face[static_cast<std::size_t>(y * 280 + x)] = Shade(kTitleFill, 70);
        }
    }
    files.emplace_back(UIName("win_msgbox.bmp"), WriteBmp24(280, 120, face));
    const char* choices[] = {"esc_01", "esc_02", "esc_03", "esc_04"};
    const char* labels[] = {"CHARACTER", "CANCEL", "EXIT", "RESTART"};
    for (int i = 0; i < 4; ++i) {
        const char* suffixes[] = {"a", "b", "c"};
        const int shades[] = {100, 125, 70};
        for (int look = 0; look < 3; ++look) {
            std::vector<DWORD> pixels = Fill(222, 22, Shade(kButtonFill, shades[look]), true);
            const int length = static_cast<int>(std::char_traits<char>::length(labels[i]));
            PaintWord(pixels, 222, (222 - length * 6 + 1) / 2, 7, labels[i], 0xFFFFFFFF, 1);
            files.emplace_back(UIName(std::string(choices[i]) + suffixes[look] + ".bmp"), WriteBmp24(222, 22, pixels));
        }
    }
    // A dusk sky over a field, with the word across its middle.
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    std::vector<DWORD> screen(static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y) {
        const std::uint32_t colour =
            y < 320 ? Shade(0xFF4060A0, 60 + y * 40 / 320) : Shade(0xFF3C5A46, 100 - (y - 320) / 8);
        std::fill(screen.begin() + y * kWidth, screen.begin() + (y + 1) * kWidth, colour);
    }
    PaintWord(screen, kWidth, (kWidth - 7 * 12) / 2, 200, "LOADING", 0xFFFFFFFF, 2);
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kWidth * kHeight * 3));
    for (std::size_t i = 0; i < screen.size(); ++i) {
        bgr[i * 3] = static_cast<std::uint8_t>(screen[i] & 0xFF);
        bgr[i * 3 + 1] = static_cast<std::uint8_t>(screen[i] >> 8 & 0xFF);
        bgr[i * 3 + 2] = static_cast<std::uint8_t>(screen[i] >> 16 & 0xFF);
    }
    std::string jpeg;
    if (platform::jpeg::EncodeBgr(bgr.data(), kWidth, kHeight, kWidth * 3, &jpeg)) {
        files.emplace_back(UIName("loading00.jpg"), jpeg);
    }
}

// The sound and detail options' check boxes, the tip's close button, the keypad's digits and
// its Change button, the command list's lamps and the drop-down button of the lists.
void AddOptionWindows(std::vector<DemoFile>& files) {
    AddPanel(files, "checkbox_1.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, "checkbox_0.bmp", 12, 12, 0xFFF0F0F0);
    AddButton(files, "btn_close", 0, 42, 20, 0xFFAA6E6E, false, "CLOSE");
    AddButton(files, "btn_change", 0, 42, 20, kButtonFill, false, "EDIT");
    for (int digit = 0; digit <= 10; ++digit) {
        const std::string label = digit == 10 ? "R" : std::to_string(digit);
        AddButton(files, "basic_interface\\btn_num" + label, 0, 26, 26, kButtonFill, false, label.c_str());
    }
    AddPanel(files, "basic_interface\\grp_online.bmp", 12, 12, 0xFF50C050);
    AddPanel(files, "basic_interface\\grp_offline.bmp", 12, 12, 0xFF8C8C8C);
    const char* looks[] = {"a", "b", "c"};
    const int shades[] = {100, 125, 70};
    for (int look = 0; look < 3; ++look) {
        AddPanel(files, std::string("basic_interface\\txtbox_btn_") + looks[look] + ".bmp", 16, 16,
                 Shade(kButtonFill, shades[look]));
    }
}

// The chat window's small buttons, input bar, icons and the mini strip's cells, and the
// filter window's on and off marks.
void AddChatWindow(std::vector<DemoFile>& files) {
    const std::string basic = "basic_interface\\";
    const struct {
        const char* name;
        std::uint32_t fill;
    } buttons[] = {{"stickoff", 0xFF6E8CAA},
                   {"stickon", 0xFF8CAA6E},
                   {"battle_option", 0xFF50A050},
                   {"battle_option2", 0xFFC0A040},
                   {"wnd_mini", 0xFFAA6E6E}};
    for (const auto& button : buttons) {
        AddPanel(files, basic + button.name + "_a.bmp", 11, 11, button.fill);
        AddPanel(files, basic + button.name + "_b.bmp", 11, 11, Shade(button.fill, 125));
    }
    files.emplace_back(UIName(basic + "dialog_bg.bmp"), WriteBmp24(600, 24, Fill(600, 24, 0xFFD8D0C0, true)));
    AddPanel(files, basic + "dialog_mid.bmp", 4, 20, 0xFF8C8C8C);
    const int shades[3] = {100, 125, 70};
    for (int look = 0; look < 3; ++look) {
        AddPanel(files, basic + "dialog_btn" + std::to_string(look) + ".bmp", 12, 16, Shade(kButtonFill, shades[look]));
    }
    AddPanel(files, basic + "chatmode_on.bmp", 12, 9, 0xFF40C040);
    AddPanel(files, basic + "chatmode_off.bmp", 12, 9, 0xFFC04040);
    AddPanel(files, basic + "unlock_dragwnd.bmp", 9, 9, 0xFFE0E060);
    AddPanel(files, basic + "lock_dragwnd.bmp", 9, 9, 0xFF606060);
    AddPanel(files, "btn_resize.bmp", 14, 14, kButtonFill);
    const struct {
        const char* name;
        const char* word;
        std::uint32_t fill;
    } cells[] = {{"st_a.tga", "ST", 0xFF5A7896},
                 {"st_b.tga", "ST", 0xFF7A7A7A},
                 {"bt_a.tga", "BT", 0xFF5A7896},
                 {"bt_b.tga", "BT", 0xFF7A7A7A}};
    for (const auto& cell : cells) {
        std::vector<DWORD> pixels = Fill(32, 32, cell.fill, true);
        PaintWord(pixels, 32, 10, 12, cell.word, 0xFFFFFFFF, 1);
        files.emplace_back(UIName(basic + cell.name), WriteTga(32, 32, pixels));
    }
}

// The basic information window's full-layout background and gauges, the short-cut bar's
// row, the quick slots and the stand-in icon of a skill without its own.
// The world map's party faces (its picture is the map maker's, painted from the map).
void AddWorldMap(std::vector<DemoFile>& files) {
    files.emplace_back(UIName("worldview_interface\\wv_face1.bmp"), Panel(16, 16, 0xFFE8AE23));
    files.emplace_back(UIName("worldview_interface\\wv_face.bmp"), Panel(16, 16, 0xFF7EE2F7));
    // The dungeon marker and its selected look, which the window asks for as it opens.
    files.emplace_back(UIName("worldview_interface\\wv_dunPos.bmp"), Panel(12, 12, 0xFF8A5A2E));
    files.emplace_back(UIName("worldview_interface\\wv_dunSelect.bmp"), Panel(12, 12, 0xFFE8C040));
}

void AddHudBars(std::vector<DemoFile>& files) {
    const std::string basic = "basic_interface\\";
    files.emplace_back(UIName(basic + "basewin_bg2.bmp"), WriteBmp24(220, 134, Fill(220, 134, 0xFFE8E4DC, true)));
    files.emplace_back(UIName(basic + "shortitem_bg.bmp"), WriteBmp24(280, 33, Fill(280, 33, 0xFFC8D0DC, true)));
    files.emplace_back(UIName(basic + "quickslot.bmp"), WriteBmp24(77, 34, Fill(77, 34, 0xFFC8D0DC, true)));
    // The HP and SP gauges: the trough and the blue and red pieces of the fill.
    files.emplace_back(UIName(basic + "gze_bg1.bmp"), WriteBmp24(135, 9, Fill(135, 9, 0xFF606060, true)));
    const struct {
        const char* colour;
        std::uint32_t fill;
    } fills[] = {{"blue", 0xFF4070D0}, {"red", 0xFFD04040}};
    for (const auto& fill : fills) {
        for (const char* piece : {"_left.bmp", "_mid.bmp", "_right.bmp"}) {
            AddPanel(files, basic + "gze" + fill.colour + piece, 4, 9, fill.fill);
        }
    }
    std::vector<DWORD> icon = Fill(24, 24, 0xFF3070C0, true);
    PaintWord(icon, 24, 4, 8, "SK", 0xFFFFFFFF, 1);
    files.emplace_back(UIName("item\\am_ragetoss.bmp"), WriteBmp24(24, 24, icon));
}

// The navigation window's own buttons, each with a short word, its search field, combo
// frame, bottom band and the marks of the route picture.
void AddNavigationWindowPieces(std::vector<DemoFile>& files) {
    const std::string folder = "navigation_interface3\\";
    const struct {
        const char* base;
        int width;
        const char* word;
    } buttons[] = {
        {"btn_close", 12, "X"},      {"btn_maximize", 12, "+"},           {"btn_roadlistwnd", 30, "LST"},
        {"btn_share", 120, "SHARE"}, {"btn_getdirections", 120, "ROUTE"}, {"btn_Navidata_Open", 30, "FILE"},
        {"btn_searchbar", 26, "GO"},
    };
    for (const auto& b : buttons) {
        for (const char* look : {"_normal.bmp", "_over.bmp", "_press.bmp"}) {
            std::vector<DWORD> pixels = Fill(b.width, 14, look[1] == 'n' ? 0xFF5A7896 : 0xFF7A98B6, false);
            PaintWord(pixels, b.width, 2, 3, b.word, 0xFFFFFFFF, 1);
            files.emplace_back(UIName(folder + b.base + look), WriteBmp24(b.width, 14, pixels));
        }
    }
    for (int style = 1; style <= 8; ++style) {
        for (const char* look : {"_normal.bmp", "_over.bmp", "_press.bmp"}) {
            std::vector<DWORD> pixels = Fill(30, 18, Shade(0xFF5A7896, 60 + 5 * (style - 1)), false);
            const char digit[2] = {static_cast<char>('0' + style), 0};
            PaintWord(pixels, 30, 12, 5, digit, 0xFFFFFFFF, 1);
            files.emplace_back(UIName(folder + "btn_roadIocn_select" + std::to_string(style) + look),
                               WriteBmp24(30, 18, pixels));
        }
    }
    files.emplace_back(UIName(folder + "bg_search.bmp"), WriteBmp24(113, 18, Fill(113, 18, 0xFFFFFFFF, false)));
    files.emplace_back(UIName(folder + "bg_combo.bmp"), WriteBmp24(61, 18, Fill(61, 18, 0xFFE8E8E8, false)));
    files.emplace_back(UIName(folder + "bg_down.bmp"), WriteBmp24(272, 24, Fill(272, 24, 0xFFB4C0CC, false)));
    files.emplace_back(UIName(folder + "bg_dot.bmp"), WriteBmp24(128, 190, Fill(128, 190, 0xFFF4F4F4, false)));
    for (const char* name : {"bt_back.bmp", "bt_back_on.bmp"}) {
        std::vector<DWORD> pixels = Fill(22, 18, name[7] == '.' ? 0xFF5A7896 : 0xFF7A98B6, false);
        PaintWord(pixels, 22, 8, 5, "<", 0xFFFFFFFF, 1);
        files.emplace_back(UIName(folder + name), WriteBmp24(22, 18, pixels));
    }
    files.emplace_back(UIName(folder + "ico_destination.bmp"), WriteBmp24(16, 21, Fill(16, 21, 0xFFD04040, false)));
    files.emplace_back(UIName(folder + "ico_location.bmp"), WriteBmp24(18, 17, Fill(18, 17, 0xFF40B040, false)));
    files.emplace_back(UIName(folder + "icon_mouse.bmp"), WriteBmp24(16, 20, Fill(16, 20, 0xFFE8E8E8, true)));
    files.emplace_back(UIName(folder + "back.bmp"), WriteBmp24(32, 32, Fill(32, 32, 0xFF303840, false)));
    for (const char* look : {"_out.bmp", "_over.bmp", "_press.bmp"}) {
        std::vector<DWORD> pixels = Fill(13, 18, 0xFF8CA0B4, true);
        PaintWord(pixels, 13, 4, 5, "V", 0xFFFFFFFF, 1);
        files.emplace_back(UIName(folder + "dropdown_on" + look), WriteBmp24(13, 18, pixels));
    }
    for (const char* name : {"NaviHelp_off.bmp", "NaviHelp_on.bmp"}) {
        std::vector<DWORD> pixels = Fill(12, 12, name[10] == 'f' ? 0xFF5A7896 : 0xFF7A98B6, false);
        PaintWord(pixels, 12, 3, 2, "?", 0xFFFFFFFF, 1);
        files.emplace_back(UIName(std::string("navigation_interface\\") + name), WriteBmp24(12, 12, pixels));
    }
}

// The route guide's companions: the route list's row icons and slim scroll bar, and the
// road-icon picker's eight icons with its highlight frame.
void AddNavigationPieces(std::vector<DemoFile>& files) {
    const std::string folder = "navigation_interface3\\";
    const struct {
        const char* name;
        int width, height;
        std::uint32_t fill;
    } pieces[] = {
        {"icon_list_map.bmp", 9, 9, 0xFF50A050},    {"icon_list_npc.bmp", 9, 9, 0xFFC0A040},
        {"icon_list_mob.bmp", 9, 9, 0xFFC05050},    {"icon_list_Start.bmp", 9, 9, 0xFF40B040},
        {"icon_list_Riute.bmp", 9, 9, 0xFF4070C0},  {"icon_list_Target.bmp", 9, 9, 0xFFD04040},
        {"Navi_scroll_up.bmp", 7, 7, 0xFF8CA0B4},   {"Navi_scroll_mid.bmp", 7, 7, 0xFFD0D4DA},
        {"Navi_scroll_down.bmp", 7, 7, 0xFF8CA0B4}, {"Navi_bar_up.bmp", 7, 3, 0xFF5A7896},
        {"Navi_bar_down.bmp", 7, 3, 0xFF5A7896},    {"Navi_bar_mid.bmp", 7, 3, 0xFF5A7896},
    };
    for (const auto& piece : pieces) {
        files.emplace_back(UIName(folder + piece.name),
                           WriteBmp24(piece.width, piece.height, Fill(piece.width, piece.height, piece.fill, false)));
    }
    // Eight icons of 31 x 31 in two rows under the title bar, numbered.
    std::vector<DWORD> icons = Fill(158, 85, 0xFFE8E4DC, false);
    for (int i = 0; i < 8; ++i) {
        const int left = 11 + 36 * (i % 4);
        const int top = (i < 4 ? 25 : 63) - 17;
        for (int y = top; y < top + 29; ++y) {
            for (int x = left; x < left + 31; ++x) {
                icons[static_cast<std::size_t>(y) * 158 + x] = Shade(0xFF5A7896, 60 + 5 * i);
            }
        }
        const char digit[2] = {static_cast<char>('1' + i), 0};
        PaintWord(icons, 158, left + 12, top + 10, digit, 0xFFFFFFFF, 1);
    }
    files.emplace_back(UIName(folder + "bg_roadIocn_select.bmp"), WriteBmp24(158, 85, icons));
    std::vector<DWORD> frame = Fill(33, 33, 0xFFFF00FF, false);
    for (int k = 0; k < 33; ++k) {
        for (int edge : {0, 1, 31, 32}) {
            frame[static_cast<std::size_t>(edge) * 33 + k] = frame[static_cast<std::size_t>(k) * 33 + edge] =
                0xFFE0C040;
        }
    }
    files.emplace_back(UIName(folder + "img_roadIocn_bg_select.bmp"), WriteBmp24(33, 33, frame));
}

// The main button bar's icons (two letters on a tile each, in three shades), and the
// buttons and pictures of the party booking and store search windows.
void AddButtonBarAndBooking(std::vector<DemoFile>& files) {
    constexpr int kIcon = 22;
    const struct {
        const char* base;
        const char* looks[3];
        const char* label;
    } icons[] = {
        {"basic_interface\\info", {"1", "2", "3"}, "IN"},
        {"basic_interface\\skill", {"1", "2", "3"}, "SK"},
        {"basic_interface\\item", {"1", "2", "3"}, "IT"},
        {"basic_interface\\map", {"1", "2", "3"}, "WR"},
        {"basic_interface\\party", {"1", "2", "3"}, "PT"},
        {"basic_interface\\guild", {"1", "2", "3"}, "CL"},
        {"basic_interface\\quest", {"1", "2", "3"}, "TA"},
        {"basic_interface\\option", {"1", "2", "3"}, "OP"},
        {"basic_interface\\booking", {"1", "2", "3"}, "BK"},
        {"replay_interface\\rec", {"1", "2", "3"}, "RC"},
        {"basic_interface\\btn_battle_field", {"1", "2", "3"}, "BT"},
        {"navigation_interface\\btn_Navigation", {"_a", "_b", "_c"}, "NA"},
        {"basic_interface\\btn_status", {"_a", "_b", "_c"}, "ST"},
        {"basic_interface\\tsdexsystem\\verdant\\mail", {"_1", "_2", "_3"}, "PO"},
        {"TS_menu_icon\\achievement", {"_1", "_2", "_3"}, "AC"},
    };
    const int shades[3] = {100, 125, 70};
    for (const auto& icon : icons) {
        for (int look = 0; look < 3; ++look) {
            std::vector<DWORD> pixels = Fill(kIcon, kIcon, Shade(0xFF4A6E96, shades[look]), true);
            PaintWord(pixels, kIcon, 5, 8, icon.label, 0xFFFFFFFF, 1);
            files.emplace_back(UIName(std::string(icon.base) + icon.looks[look] + ".bmp"),
                               WriteBmp24(kIcon, kIcon, pixels));
        }
    }
    AddButton(files, "btn_find", 0, 42, 20, kButtonFill, false, "SEEK");
    AddButton(files, "btn_rewrite", 0, 42, 20, kButtonFill, false, "EDIT");
    AddButton(files, "battle_field\\btn_help", 0, 26, 20, kButtonFill, false, "I");
    std::vector<DWORD> whisper = Fill(26, 20, 0xFF6E8CAA, true);
    PaintWord(whisper, 26, 1, 6, "TALK", 0xFFFFFFFF, 1);
    files.emplace_back(UIName("basic_interface\\direct_chat.bmp"), WriteBmp24(26, 20, whisper));
    std::vector<DWORD> more = Fill(504, 36, 0xFFE8E4DC, true);
    PaintWord(more, 504, 230, 14, "NEXT", kTitleFill, 1);
    files.emplace_back(UIName("basic_interface\\more_info.bmp"), WriteBmp24(504, 36, more));
}

// The storage window's Sort and Find buttons, its category tab strip (the selected band
// lighter), its waiting notice and the storage and cart footers' icons; the shops' Buy.
void AddStorageAndShopWindows(std::vector<DemoFile>& files) {
    AddButton(files, "btn_sort", 0, 42, 20, kButtonFill, false, "SORT");
    AddButton(files, "btn_find", 0, 42, 20, kButtonFill, false, "FIND");
    AddButton(files, "btn_buy", 0, 42, 20, 0xFF50A050, false, "BUY");
    constexpr int kTabs = 7;
    constexpr int kStripWidth = 20;
    constexpr int kStripHeight = 209;
    // Each band names its category top to bottom in up to three letters: all items, usable,
    // gear, weapons, cards, costumes, other.
    const char* const kBandWords[kTabs] = {"ALL", "USE", "EQ", "WPN", "CRD", "CST", "ETC"};
    for (int selected = 0; selected < kTabs; ++selected) {
        std::vector<DWORD> pixels = Fill(kStripWidth, kStripHeight, 0xFF8890A8, true);
        const int band = kStripHeight / kTabs;
        for (int y = selected * band + 2; y < (selected + 1) * band - 2; ++y) {
            for (int x = 2; x < kStripWidth - 2; ++x) {
                pixels[static_cast<std::size_t>(y * kStripWidth + x)] = 0xFFE8E0C8;
            }
        }
        // The words turned to read up the strip, their letters twice the alphabet's height
        // across the strip, each word in the middle of its band.
        constexpr int kLetterWidth = 7;
        constexpr int kLetterHeight = 14;
        for (int tab = 0; tab < kTabs; ++tab) {
            const int letters = static_cast<int>(std::strlen(kBandWords[tab]));
            const int length = letters * (kLetterWidth + 1) - 1;
            const int bottom = tab * band + (band + length) / 2 - 1;
            PaintWordTurned(pixels, kStripWidth, (kStripWidth - kLetterHeight) / 2, bottom, kBandWords[tab], 0xFF202830,
                            kLetterWidth, kLetterHeight);
        }
        char name[64];
        std::snprintf(name, sizeof(name), "basic_interface\\tab_itm_ex_%02d.bmp", selected + 1);
        files.emplace_back(UIName(name), WriteBmp24(kStripWidth, kStripHeight, pixels));
    }
    AddPanel(files, "basic_interface\\notice_zuruvi.bmp", 64, 48, 0xFFD2A03C);
    AddPanel(files, "inventory\\icon_num.bmp", 10, 10, 0xFFE0C060);
    AddPanel(files, "inventory\\icon_weight.bmp", 12, 10, 0xFF60A0E0);
}

// The guild window's buttons, the storage log's direction marks, the notice view's scroll
// arrows, and the clan window's picture and emblem.
// The icons on the signs above player shops: a vending shop's and a buying store's.
void AddPlayerShopSigns(std::vector<DemoFile>& files) {
    AddPanel(files, "shop.bmp", 16, 16, 0xFFE0A030);
    AddPanel(files, "buyingshop.bmp", 16, 16, 0xFF30A0E0);
}

void AddGuildAndClanWindows(std::vector<DemoFile>& files) {
    AddButton(files, "btn_edit", 0, 42, 20, kButtonFill, false, "EDIT");
    AddButton(files, "btn_send", 0, 42, 20, kButtonFill, false, "SEND");
    AddButton(files, "btn_use", 0, 42, 20, kButtonFill, false, "USE");
    const char* const ups[] = {"a", "b", "c"};
    const int shades[3] = {100, 125, 70};
    for (int look = 0; look < 3; ++look) {
        std::vector<DWORD> up = Fill(16, 16, Shade(0xFF4A8C5A, shades[look]), true);
        PaintWord(up, 16, 2, 4, "UP", 0xFFFFFFFF, 1);
        files.emplace_back(UIName(std::string("basic_interface\\skill_up_") + ups[look] + ".bmp"),
                           WriteBmp24(16, 16, up));
    }
    // The arrows of the small scroll bar the guild notice's text view shows.
    AddPanel(files, "basic_interface\\dialscr_up.bmp", 10, 10, 0xFF8CA0B4);
    AddPanel(files, "basic_interface\\dialscr_down.bmp", 10, 10, 0xFF8CA0B4);
    AddPanel(files, "basic_interface\\in.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, "basic_interface\\out.bmp", 12, 12, 0xFFB05050);
    std::vector<DWORD> illust = Fill(120, 140, 0xFFD8D0B8, true);
    PaintWord(illust, 120, 30, 64, "WARDENS", kTitleFill, 1);
    files.emplace_back(UIName("clan_system\\clan_illust01.bmp"), WriteBmp24(120, 140, illust));
    std::vector<DWORD> emblem = Fill(24, 24, 0xFF2050B0, true);
    PaintWord(emblem, 24, 9, 8, "W", 0xFFF0D020, 1);
    files.emplace_back(UIName("clan_system\\clan_emblem01.bmp"), WriteBmp24(24, 24, emblem));
}

// The friends and party list: its ten command buttons (1 and 3 disabled), the strip under
// them, the job icons, the crown, the status marks, the member counter's back and the mini
// windows' backgrounds in their three widths.
void AddPartyWindows(std::vector<DemoFile>& files) {
    const char* const labels[10] = {"AD", "WSP", "BL", "OPT", "EX", "UN", "LK", "NEW", "OUT", "ADD"};
    for (int i = 0; i < 10; ++i) {
        char base[32];
        std::snprintf(base, sizeof(base), "basic_interface\\mesbtn_%02d", i + 1);
        if (i == 0 || i == 2) {
            std::vector<DWORD> off = Fill(24, 20, kClosedFill, true);
            files.emplace_back(UIName(std::string(base) + "_disable.bmp"), WriteBmp24(24, 20, off));
        } else {
            AddButton(files, base, 0, 24, 20, kButtonFill, false, labels[i]);
        }
    }
    AddPanel(files, "basic_interface\\mesbtn_left.bmp", 7, 24, 0xFFC8CCD8);
    AddPanel(files, "basic_interface\\mesbtn_mid.bmp", 7, 24, 0xFFD8DCE8);
    AddPanel(files, "basic_interface\\mesbtn_right.bmp", 7, 24, 0xFFC8CCD8);
    const std::string party = "verdantparty\\";
    AddButton(files, party + "btn_titlebar_maximum", 1, 11, 11, kButtonFill, false);
    for (const char* name : {"icon_jobs_0.bmp", "icon_jobs_4046.bmp"}) {
        std::vector<DWORD> icon = Fill(24, 24, 0xFF6A8CB4, true);
        PaintWord(icon, 24, 6, 8, "PC", 0xFFFFFFFF, 1);
        files.emplace_back(UIName(party + name), WriteBmp24(24, 24, icon));
    }
    AddPanel(files, party + "icon_jobs_0_die.bmp", 24, 24, 0xFF8C8C8C);
    AddPanel(files, party + "ico_partyCrown.bmp", 12, 8, 0xFFE0B020);
    AddPanel(files, party + "icon_party_on.bmp", 10, 10, 0xFF50C050);
    AddPanel(files, party + "icon_party_me.bmp", 10, 10, 0xFF5080E0);
    AddPanel(files, party + "icon_party_off.bmp", 10, 10, 0xFF8C8C8C);
    AddPanel(files, party + "bg_partymember.bmp", 40, 14, 0xFF6A7890);
    const struct {
        const char* name;
        int width;
    } backs[] = {
        {"img_partymini_bg.tga", 174}, {"img_partymini_bg_mini.tga", 101}, {"img_partymini_bg_maxmini.tga", 64}};
    for (const auto& back : backs) {
        files.emplace_back(UIName(party + back.name), WriteTga(back.width, 52, Fill(back.width, 52, 0x80304050, true)));
    }
}

// The refining window: one picture per state and frame (the frames a shade apart), its
// buttons in both result variants, the slot frames and the notice icon.
void AddRefiningWindow(std::vector<DemoFile>& files) {
    const std::string folder = "refining_verdant\\";
    struct Pictures {
        const char* format;
        int frames;
        std::uint32_t fill;
    };
    const Pictures pictures[] = {
        {"bg_refining_wait_%02d.bmp", 4, 0xFFB4A888},     {"bg_refiningA_ready_%02d.bmp", 3, 0xFFC8B890},
        {"bg_refiningB_ready_%02d.bmp", 3, 0xFFC8B890},   {"bg_refiningA_process_%02d.bmp", 9, 0xFFD0A070},
        {"bg_refiningB_process_%02d.bmp", 9, 0xFFD0A070}, {"bg_refining_process_%02d.bmp", 14, 0xFFE0B060},
        {"bg_refining_success_%02d.bmp", 17, 0xFFE8E0A0}, {"bg_refining_fail_%02d.bmp", 20, 0xFFA8A8B8},
    };
    for (const Pictures& picture : pictures) {
        for (int frame = 0; frame < picture.frames; ++frame) {
            char name[64];
            std::snprintf(name, sizeof(name), picture.format, frame);
            AddPanel(files, folder + name, 262, 300, Shade(picture.fill, 100 - 2 * (frame % 5)));
        }
    }
    // The window writes the buttons' words over them.
    AddPanel(files, folder + "bt_refining_normal.bmp", 96, 46, 0xFFB07040);
    AddPanel(files, folder + "bt_refining_press.bmp", 96, 46, Shade(0xFFB07040, 70));
    AddPanel(files, folder + "bt_refining_disable.bmp", 96, 46, kClosedFill);
    for (const char* kind : {"return", "again"}) {
        for (const char* variant : {"success", "fail"}) {
            const std::uint32_t fill = std::string(variant) == "success" ? 0xFF80C080 : 0xFFC09080;
            const std::string base = folder + "bt_refining_" + kind + "_" + variant;
            AddPanel(files, base + "_normal.bmp", 100, 48, fill);
            AddPanel(files, base + "_press.bmp", 100, 48, Shade(fill, 70));
        }
    }
    for (int slot = 0; slot < 5; ++slot) {
        AddPanel(files, folder + "slot_select_blue" + std::to_string(slot) + ".bmp", 47, 53, 0xFF90B0F0);
    }
    AddPanel(files, folder + "slot_select_red.bmp", 47, 53, 0xFFF0A0A0);
    AddPanel(files, folder + "ico_notice.bmp", 14, 14, 0xFF3060C0);
}

// Buttons whose looks are named by the given suffixes ("_a", "_b" ...), each look a shade apart,
// the label in white across the middle.
void AddLooks(std::vector<DemoFile>& files, const std::string& base, std::initializer_list<const char*> suffixes,
              int width, int height, std::uint32_t fill, const char* label) {
    const int shades[] = {100, 125, 70, 85};
    int look = 0;
    for (const char* suffix : suffixes) {
        const bool disabled = std::string(suffix).find("dis") != std::string::npos;
        std::vector<DWORD> pixels = Fill(width, height, disabled ? kClosedFill : Shade(fill, shades[look % 4]), true);
        if (label != nullptr) {
            const int length = static_cast<int>(std::char_traits<char>::length(label));
            PaintWord(pixels, width, (width - length * 6 + 1) / 2, (height - 7) / 2, label, 0xFFFFFFFF, 1);
        }
        files.emplace_back(UIName(base + suffix + ".bmp"), WriteBmp24(width, height, pixels));
        ++look;
    }
}

// The mail windows: list and letter bodies, tax and weight boxes, the money icon, the item
// slots, the list tabs, the search marks and the buttons.
void AddMailPictures(std::vector<DemoFile>& files) {
    const std::string folder = "basic_interface\\tsdexsystem\\verdant\\";
    // The list and the composer are drawn from the window's top: their pictures carry the title band.
    AddTitledBody(files, folder + "bg_tsdex_list.bmp", 309, 416, "MAIL");
    AddTitledBody(files, folder + "bg_tsdex_read.bmp", 300, 400, "MAIL");
    AddPanel(files, folder + "bg_tax.bmp", 120, 18, 0xFFF4F0E4);
    AddPanel(files, folder + "bg_weight.bmp", 120, 18, 0xFFF4F0E4);
    std::vector<DWORD> zell = Fill(14, 14, 0xFFE0B020, true);
    PaintWord(zell, 14, 5, 4, "Z", 0xFF5A4010, 1);
    files.emplace_back(UIName(folder + "icon_zell.bmp"), WriteBmp24(14, 14, zell));
    AddPanel(files, folder + "shadow_item_off.bmp", 32, 32, 0xFFD8D4CC);
    AddPanel(files, folder + "shadow_item_on.bmp", 32, 32, 0xFFB4D2F0);
    AddPanel(files, folder + "checkbox_off.bmp", 12, 12, 0xFFF0F0F0);
    AddPanel(files, folder + "checkbox_on.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, folder + "checkbox_search_off.bmp", 12, 12, 0xFFF0F0F0);
    AddPanel(files, folder + "checkbox_search_on.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, folder + "img_notice.bmp", 14, 14, 0xFF3060C0);
    AddPanel(files, folder + "icon_noti_gotmail.bmp", 43, 43, 0xFFD09030);
    const struct {
        const char* name;
        int width;
        const char* label;
    } buttons[] = {{"btn_write", 50, "WRITE"},
                   {"btn_search", 50, "FIND"},
                   {"btn_refresh", 24, "R"},
                   {"btn_prev", 20, "<"},
                   {"btn_next", 20, "NEXT"},
                   {"btn_listtab_empty", 60, nullptr},
                   {"btn_confirm_id_empty", 50, nullptr}};
    for (const auto& button : buttons) {
        const int width = button.label != nullptr && std::string(button.label) == "NEXT" ? 28 : button.width;
        AddLooks(files, folder + button.name, {"_out", "_over", "_press"}, width, 20, kButtonFill, button.label);
    }
}

// The figures windows show: the reading book, the carts of the cart choice (the plain one and
// its eight kinds), and the slot machines of the taming and collection windows.
void AddWindowFigures(std::vector<DemoFile>& files) {
    const struct {
        std::string name;
        int width;
        int height;
        std::uint32_t fill;
    } figures[] = {
        {"sprite\\book\\\xC3\xA5\xC0\xD0\xB1\xE2", 60, 80, 0xFFB08850}, // "책읽기" (reading)
        {"sprite\\slotmachine", 90, 90, 0xFFC05050},
        {"sprite\\collection_slotmachine", 90, 90, 0xFF5080C0},
    };
    for (const auto& figure : figures) {
        files.emplace_back(figure.name + ".spr",
                           BlockSprite(figure.width, figure.height, figure.fill, Shade(figure.fill, 55)));
        files.emplace_back(figure.name + ".act",
                           StillAct(8, 4, figure.width, figure.height, 0, -figure.height / 2, CActAnchor{}));
    }
    // "이팩트\손수레" (effect\cart), then its kinds 1 to 8.
    const std::string cart = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9";
    for (int kind = 0; kind <= 8; ++kind) {
        const std::string name = cart + (kind == 0 ? std::string() : std::to_string(kind));
        const std::uint32_t fill = Shade(0xFF8A5A30, 80 + kind * 5);
        files.emplace_back(name + ".spr", BlockSprite(40, 28, fill, Shade(fill, 55)));
        files.emplace_back(name + ".act", StillAct(8, 1, 40, 28, 0, -14, CActAnchor{}));
    }
}

// A window body whose labels are painted in, as the status and companion windows expect
// from their pictures: each label in dark ink at its place (picture coordinates).
struct PaintedLabel {
    int x;
    int y;
    const char* text;
};

std::string LabelledBody(int width, int height, std::initializer_list<PaintedLabel> labels, const char* title) {
    std::vector<DWORD> pixels = Fill(width, height, kWindowFill, true);
    if (title != nullptr) {
        for (int y = 1; y < 17; ++y) {
            std::fill(pixels.begin() + y * width + 1, pixels.begin() + (y + 1) * width - 1, 0xFFA8BED4);
        }
        PaintWord(pixels, width, 8, 5, title, 0xFF000000, 1);
    }
    for (const PaintedLabel& label : labels) {
        PaintWord(pixels, width, label.x, label.y, label.text, 0xFF2C3C4C, 1);
    }
    return WriteBmp24(width, height, pixels);
}

// The status window's body under its fixed title bar: the six stats beside their values and
// raise buttons, the attack and defence columns, the status points and the guild.
void AddLabelledBodies(std::vector<DemoFile>& files) {
    const std::string basic = "basic_interface\\";
    // Values stand at window rows 22 + 16 k; the body starts 17 pixels down.
    files.emplace_back(UIName(basic + "statwin_bg.bmp"), LabelledBody(280, 103,
                                                                      {{4, 7, "STR"},
                                                                       {4, 23, "AGI"},
                                                                       {4, 39, "VIT"},
                                                                       {4, 55, "INT"},
                                                                       {4, 71, "DEX"},
                                                                       {4, 87, "LUK"},
                                                                       {112, 6, "ATK"},
                                                                       {112, 22, "MATK"},
                                                                       {112, 38, "HIT"},
                                                                       {112, 54, "CRIT"},
                                                                       {200, 6, "DEF"},
                                                                       {200, 22, "MDEF"},
                                                                       {200, 38, "FLEE"},
                                                                       {200, 54, "ASPD"},
                                                                       {200, 70, "POINTS"},
                                                                       {112, 86, "GUILD"}},
                                                                      nullptr));
    // The companion windows draw this from their top: the title band, then eight values at
    // x 79 (rows 24 + 18 i, the eighth at 150) and the HP and SP bars at rows 70 and 85.
    files.emplace_back(UIName(basic + "homuninfo_bg.bmp"), LabelledBody(280, 208,
                                                                        {{8, 27, "ATK"},
                                                                         {8, 45, "MATK"},
                                                                         {8, 63, "HIT"},
                                                                         {8, 81, "CRIT"},
                                                                         {8, 99, "DEF"},
                                                                         {8, 117, "MDEF"},
                                                                         {8, 135, "FLEE"},
                                                                         {8, 153, "ASPD"},
                                                                         {100, 73, "HP"},
                                                                         {100, 88, "SP"}},
                                                                        ""));
    files.emplace_back(UIName(basic + "quest_window.bmp"), LabelledBody(350, 375, {}, "QUEST"));
}

// The pictures the remaining windows draw: the Esc and revive choices, the replay windows'
// controls, the shop, trade, equipment, status, companion, quest, cash-shop and mail windows'
// buttons and bodies.
void AddWindowDressing(std::vector<DemoFile>& files) {
    const std::string basic = "basic_interface\\";
    // The Esc menu's and the revive box's choices, as wide as the other choices.
    const struct {
        const char* name;
        const char* label;
    } choices[] = {{"esc_05", "REVIVE"}, {"esc_06", "GRAPHICS"}, {"esc_07", "SOUND"},
                   {"esc_08", "KEYS"},   {"esc_09", "QUIT"},     {"esc_10", "SAVE POINT"}};
    for (const auto& choice : choices) {
        AddLooks(files, choice.name, {"a", "b", "c"}, 222, 22, kButtonFill, choice.label);
    }
    std::vector<DWORD> revive = Fill(280, 143, kTitleFill, true);
    files.emplace_back(UIName("win_msgbox1.bmp"), WriteBmp24(280, 143, revive));
    // Plain buttons named "name", "name_a", "name_b" (and "_dis" where a window greys them).
    const struct {
        const char* name;
        const char* label;
        std::uint32_t fill;
        bool disabled;
    } buttons[] = {
        {"btn_sell", "SELL", 0xFFC8A050, false},   {"btn_exchange", "TRADE", kButtonFill, true},
        {"btn_view", "VIEW", kButtonFill, false},  {"btn_del", "DEL", 0xFFAA6E6E, false},
        {"btn_feed", "FEED", 0xFF50A050, false},   {"btn_skill", "SKILL", kButtonFill, false},
        {"btn_fired", "FIRE", 0xFFAA6E6E, false},  {"btn_apply", "APPLY", 0xFF50A050, false},
        {"btn_reset", "RESET", 0xFFAA8C6E, false}, {"replay_interface\\btn_loginmode", "LOGIN", kButtonFill, false}};
    for (const auto& button : buttons) {
        if (button.disabled) {
            AddLooks(files, button.name, {"", "_a", "_b", "_dis"}, 42, 20, button.fill, button.label);
        } else {
            AddLooks(files, button.name, {"", "_a", "_b"}, 42, 20, button.fill, button.label);
        }
    }
    AddLooks(files, "btn_ok", {"_dis"}, 42, 20, kButtonFill, "OK");
    AddLooks(files, basic + "btn_close", {"", "_a", "_b"}, 42, 20, 0xFFAA6E6E, "CLOSE");
    AddLooks(files, basic + "stick", {"off", "on"}, 11, 11, kButtonFill, nullptr);
    // The plain buttons drawn from three pieces in four looks.
    for (const char* look : {"out", "over", "press", "disable"}) {
        const std::uint32_t fill = std::string(look) == "disable" ? kClosedFill
                                   : std::string(look) == "press" ? Shade(kButtonFill, 70)
                                   : std::string(look) == "over"  ? Shade(kButtonFill, 125)
                                                                  : kButtonFill;
        files.emplace_back(UIName(basic + "btn_" + look + "_left.bmp"), BandPiece(6, 20, fill, true, false));
        files.emplace_back(UIName(basic + "btn_" + look + "_mid.bmp"), BandPiece(6, 20, fill, false, false));
        files.emplace_back(UIName(basic + "btn_" + look + "_right.bmp"), BandPiece(6, 20, fill, false, true));
    }
    // The replay windows: the player's base and controls, the recorder's buttons and lamps,
    // the replay list's body.
    AddPanel(files, "replay_interface\\replay_base.bmp", 197, 138, 0xFF46607A);
    const struct {
        const char* name;
        const char* label;
    } replay[] = {{"replay_interface\\replay_start_", "PLAY"},  {"replay_interface\\replay_pause_", "II"},
                  {"replay_interface\\replay_stop_", "STOP"},   {"replay_interface\\replay_end_", "END"},
                  {"replay_interface\\replay_speedadd_", "UP"}, {"replay_interface\\replay_speedmin_", "DN"},
                  {"replay_interface\\btn_start_", "REC"},      {"replay_interface\\btn_stop_", "STOP"},
                  {"replay_interface\\btn_save_", "OPT"},       {"replay_interface\\btn_setup_", "BACK"},
                  {"replay_interface\\btn_close_", "X"}};
    for (const auto& control : replay) {
        AddLooks(files, control.name, {"a", "b"}, 24, 20, kButtonFill, control.label);
    }
    for (int lamp = 1; lamp <= 5; ++lamp) {
        AddPanel(files, "replay_interface\\replay_recrun_" + std::to_string(lamp) + ".bmp", 12, 20,
                 Shade(0xFFD04040, 60 + lamp * 10));
    }
    AddPanel(files, "replay_interface\\win_replaycelect1.bmp", 280, 311, kWindowFill);
    // Window bodies below their title bars.
    const struct {
        const char* name;
        int width;
        int height;
    } bodies[] = {{"basic_interface\\chatwin0_bg.bmp", 280, 103},   {"basic_interface\\equipwin_bg.bmp", 280, 150},
                  {"basic_interface\\equipwin_bg2.bmp", 280, 150},  {"basic_interface\\exchange_bg2.bmp", 560, 360},
                  {"basic_interface\\collection_bg.bmp", 280, 120},

                  {"login_interface\\win_make2.bmp", 150, 269},     {"login_interface\\change_name.bmp", 184, 105},
                  {"equip_preview\\bg_mounting2.bmp", 280, 243},    {"achievement_re\\bg_tab.bmp", 102, 405}};
    for (const auto& body : bodies) {
        AddPanel(files, body.name, body.width, body.height, kWindowFill);
    }
    // Fixed title bars of the equipment, status and trade windows.
    files.emplace_back(UIName(basic + "titlebar_fix.bmp"), BandPiece(280, 17, 0xFFA8BED4, true, true));
    files.emplace_back(UIName(basic + "titlebar_fix2.bmp"), BandPiece(560, 17, 0xFFA8BED4, true, true));
    // The item store's third button bar.
    for (const char* piece : {"left", "mid", "right"}) {
        files.emplace_back(UIName(basic + "btnbar_" + piece + "3.bmp"),
                           WriteBmp24(20, 21, Fill(20, 21, Shade(kWindowFill, 85), false)));
    }
    // Small marks and arrows.
    const struct {
        const char* name;
        int width;
        int height;
        std::uint32_t fill;
        const char* label;
    } marks[] = {{"radiobtn_off.bmp", 12, 12, 0xFFF0F0F0, nullptr},
                 {"radiobtn_on.bmp", 12, 12, 0xFF50A050, nullptr},
                 {"basic_interface\\btn_items_off.bmp", 24, 20, kButtonFill, "IT"},
                 {"basic_interface\\btn_items_on.bmp", 24, 20, Shade(kButtonFill, 125), "IT"},
                 {"basic_interface\\btn_off.bmp", 24, 20, 0xFFAA6E6E, "OFF"},
                 {"basic_interface\\item_invert.bmp", 24, 24, 0xFFB4D2F0, nullptr},
                 {"basic_interface\\arw_left.bmp", 12, 12, 0xFF8CA0B4, "<"},
                 {"basic_interface\\arw_right.bmp", 12, 12, 0xFF8CA0B4, ">"},
                 {"basic_interface\\no_skill.bmp", 24, 24, 0xFFB0B0B0, nullptr},
                 {"basic_interface\\bt_shopinfo.bmp", 20, 20, kButtonFill, "I"},
                 {"basic_interface\\lv_up_off.bmp", 43, 43, 0xFFD09030, "LV"},
                 {"basic_interface\\lv_up_on.bmp", 43, 43, Shade(0xFFD09030, 125), "LV"},
                 {"basic_interface\\quest_off.bmp", 43, 43, 0xFF5A7896, "QS"},
                 {"basic_interface\\quest_on.bmp", 43, 43, Shade(0xFF5A7896, 125), "QS"},
                 {"basic_interface\\nc_quest_on.bmp", 43, 43, 0xFF5A7896, "QS"},
                 {"basic_interface\\que_close_off.bmp", 11, 11, 0xFFB45050, nullptr},
                 {"basic_interface\\que_close_on.bmp", 11, 11, 0xFFE07070, nullptr},
                 {"basic_interface\\world_close_off.bmp", 20, 20, 0xFFB45050, "X"},
                 {"basic_interface\\world_close_on.bmp", 20, 20, 0xFFE07070, "X"},
                 {"basic_interface\\nc_firstpage.bmp", 12, 14, kButtonFill, "<<"},
                 {"basic_interface\\nc_prevpage.bmp", 12, 14, kButtonFill, "<"},
                 {"basic_interface\\nc_nextpage.bmp", 12, 14, kButtonFill, ">"},
                 {"basic_interface\\nc_lastpage.bmp", 12, 14, kButtonFill, ">>"},
                 {"inventory\\item_drop_lock_on.bmp", 12, 12, 0xFFD04040, nullptr},
                 {"inventory\\item_drop_lock_off.bmp", 12, 12, 0xFF50A050, nullptr},
                 {"login_interface\\name-edit.bmp", 120, 18, 0xFFFFFFFF, nullptr},
                 {"questitem\\shortcut_1.bmp", 40, 16, kButtonFill, "GO"},
                 {"img_next.bmp", 24, 24, kButtonFill, ">"},
                 {"anibackground.bmp", 116, 116, 0xFFE8E4DC, nullptr},
                 {"sysboxs_ld.bmp", 4, 4, 0xFFF4F0E4, nullptr},
                 {"sysboxs_rd.bmp", 4, 4, 0xFFF4F0E4, nullptr},
                 {"achievement_re\\tab_out.bmp", 102, 24, 0xFFD8DCE8, nullptr},
                 {"achievement_re\\tab_press.bmp", 102, 24, 0xFFB4D2F0, nullptr},
                 {"navigation_interface\\navisearch_a.bmp", 20, 18, kButtonFill, "GO"},
                 {"navigation_interface\\navisearch_b.bmp", 20, 18, Shade(kButtonFill, 125), "GO"},
                 {"navigation_interface\\navisearch_c.bmp", 20, 18, Shade(kButtonFill, 70), "GO"}};
    for (const auto& mark : marks) {
        std::vector<DWORD> pixels = Fill(mark.width, mark.height, mark.fill, true);
        if (mark.label != nullptr) {
            const int length = static_cast<int>(std::char_traits<char>::length(mark.label));
            PaintWord(pixels, mark.width, (mark.width - length * 6 + 1) / 2, (mark.height - 7) / 2, mark.label,
                      0xFFFFFFFF, 1);
        }
        files.emplace_back(UIName(mark.name), WriteBmp24(mark.width, mark.height, pixels));
    }
    AddLooks(files, "achievement_re\\btn_receive", {"_out", "_over", "_press", "_disable"}, 80, 22, 0xFF50A050,
             "RECEIVE");
    AddLooks(files, basic + "que_btn", {"_a", "_b", "_c"}, 60, 20, kButtonFill, "OK");
    // The command list's and the quest window's tab strips (the selected band lighter).
    const struct {
        const char* format;
        int tabs;
        int height;
    } strips[] = {{"basic_interface\\tab_cmd_%02d.bmp", 2, 89}, {"basic_interface\\tab_que_%02d.bmp", 2, 94}};
    for (const auto& strip : strips) {
        for (int selected = 0; selected < strip.tabs; ++selected) {
            std::vector<DWORD> pixels = Fill(20, strip.height, 0xFF8890A8, true);
            const int band = strip.height / strip.tabs;
            for (int y = selected * band + 2; y < (selected + 1) * band - 2; ++y) {
                for (int x = 2; x < 18; ++x) {
                    pixels[static_cast<std::size_t>(y * 20 + x)] = 0xFFE8E0C8;
                }
            }
            char name[64];
            std::snprintf(name, sizeof(name), strip.format, selected + 1);
            files.emplace_back(UIName(name), WriteBmp24(20, strip.height, pixels));
        }
    }
    // The cash shop's category tabs, named in the service code page: the chosen look ("a") and
    // the plain one ("b").
    const struct {
        const char* name;
        const char* label;
    } tabs[] = {{"\xBD\xC5\xB1\xD4", "NEW"},                  // "신규" (new)
                {"\xC0\xCE\xB1\xE2", "HOT"},                  // "인기" (popular)
                {"\xC7\xD1\xC1\xA4", "LIMITED"},              // "한정" (limited)
                {"\xC0\xD3\xB4\xEB\xC0\xE5\xBA\xF1", "RENT"}, // "임대장비" (rented gear)
                {"\xBF\xB5\xB1\xB8\xC0\xE5\xBA\xF1", "GEAR"}, // "영구장비" (lasting gear)
                {"\xB9\xF6\xC7\xC1", "BUFF"},                 // "버프" (buffs)
                {"\xC8\xB8\xBA\xB9", "HEAL"},                 // "회복" (healing)
                {"\xB1\xE2\xC5\xB8", "OTHER"},                // "기타" (other)
                {"\xB0\xCB\xBB\xF6", "FOUND"}};               // "검색" (search)
    for (const auto& tab : tabs) {
        AddLooks(files, basic + tab.name, {"a", "b"}, 80, 40, 0xFF8C6EAA, tab.label);
    }
    // The clan window's picture.
    std::vector<DWORD> illust = Fill(120, 140, 0xFFD8D0B8, true);
    PaintWord(illust, 120, 42, 64, "CLAN", kTitleFill, 1);
    // "펫_포주루비".
    files.emplace_back(UIName("illust\\\xC6\xEA_\xC6\xF7\xC1\xD6\xB7\xE7\xBA\xF1.bmp"), WriteBmp24(120, 140, illust));
    AddMailPictures(files);
    AddWindowFigures(files);
    AddLabelledBodies(files);
}
} // namespace

// The minimap strip's five buttons, the map window's marks and memo buttons, the memo
// editor's button and the facility icons of the town records.
void AddMiniMapPieces(std::vector<DemoFile>& files) {
    const char* const strip[] = {"object", "plus", "minus", "mini", "viewon"};
    const char* const letters[] = {"F", "I", "O", "T", "W"};
    for (int i = 0; i < 5; ++i) {
        const std::string base = std::string("minimap\\i_") + strip[i];
        for (const char* look : {"_1", "_2", "_3"}) {
            std::vector<DWORD> pixels = Fill(12, 12, look[1] == '2' ? 0xFF6A8CB4 : 0xFF46648C, true);
            PaintWord(pixels, 12, 3, 3, letters[i], 0xFFFFFFFF, 1);
            files.emplace_back(UIName(base + look + ".bmp"), WriteBmp24(12, 12, pixels));
        }
    }
    for (const char* look : {"_1", "_2", "_3"}) {
        files.emplace_back(UIName(std::string("minimap\\memo_ready") + look + ".bmp"), Panel(40, 16, 0xFFD8C060));
        files.emplace_back(UIName(std::string("minimap\\memo_ok") + look + ".bmp"), Panel(40, 18, 0xFF60A060));
        files.emplace_back(UIName(std::string("minimap\\memopoint") + look + ".bmp"), Panel(8, 8, 0xFFE04040));
        files.emplace_back(UIName(std::string("minimap\\boss") + look + ".bmp"), Panel(10, 10, 0xFF202020));
    }
    files.emplace_back(UIName("minimap\\warp.bmp"), Panel(10, 10, 0xFF9040C0));
    files.emplace_back(UIName("minimap\\Party.bmp"), Panel(8, 8, 0xFF40C060));
    files.emplace_back(UIName("minimap\\guild.bmp"), Panel(8, 8, 0xFFE0C030));
    files.emplace_back(UIName("Information\\Store.bmp"), Panel(12, 12, 0xFF3070D0));
    files.emplace_back(UIName("Information\\Inn.bmp"), Panel(12, 12, 0xFFD07030));
    files.emplace_back(UIName("Information\\warp.bmp"), Panel(12, 12, 0xFF9040C0));
}

// The quest window's frame, information page and check box; the achievement window's
// backgrounds and marks; the battleground windows' buttons and pictures.
void AddJournalWindows(std::vector<DemoFile>& files) {
    // The skill list's and the quest window's top and bottom bands, light under their black
    // captions; the windows lay the middle piece every 5 pixels, so it is 5 wide, seamless.
    const struct {
        const char* stem;
        int height;
        std::uint32_t fill;
    } bands[] = {{"skill_upbar_", 18, 0xFFA8BED4}, {"skill_botbar_", 30, 0xFFC8CCD8}};
    for (const auto& band : bands) {
        const std::string stem = std::string("basic_interface\\") + band.stem;
        files.emplace_back(UIName(stem + "left.bmp"), BandPiece(12, band.height, band.fill, true, false));
        files.emplace_back(UIName(stem + "mid.bmp"), BandPiece(5, band.height, band.fill, false, false));
        files.emplace_back(UIName(stem + "right.bmp"), BandPiece(12, band.height, band.fill, false, true));
    }
    AddPanel(files, "basic_interface\\questInfoBackGround.bmp", 383, 370, 0xFFF4EEE0);
    AddPanel(files, "questitem\\questInfoBackGround_NO.bmp", 383, 370, 0xFFD8D4CC);
    AddPanel(files, "basic_interface\\grp_leader.bmp", 12, 12, 0xFF50A050);
    AddPanel(files, "basic_interface\\grp_stun.bmp", 12, 12, 0xFFE0E0E0);
    AddPanel(files, "basic_interface\\txtdown_btn_a.bmp", 12, 12, 0xFF8CA0B4);
    AddPanel(files, "basic_interface\\txtup_btn_a.bmp", 12, 12, 0xFF5A7896);
    const struct {
        const char* name;
        int width;
        int height;
        std::uint32_t fill;
    } achievement[] = {
        {"bg_upper", 760, 46, 0xFFDCE4EC},
        {"bg_summary", 648, 404, 0xFFF4EEE0},
        {"bg_list", 320, 405, 0xFFF4EEE0},
        {"bg_detail", 328, 405, 0xFFF8F4EA},
        {"list_pin", 12, 12, 0xFFC05050},
        {"badge_complete", 40, 16, 0xFF50A050},
        {"list_rewardbox_default", 50, 20, 0xFFB0B0B0},
        {"list_rewardbox_not_receive", 50, 20, 0xFFE0B040},
        {"upper_trophy", 30, 30, 0xFFE0B040},
        {"detail_stamp", 50, 30, 0xFF50A050},
        {"detail_bullet", 4, 4, 0xFF905030},
        {"reward_item", 40, 40, 0xFFE8D8B0},
        {"reward_title", 40, 40, 0xFFB0C8E8},
        {"reward_buff", 40, 40, 0xFFC8E8B0},
    };
    for (const auto& picture : achievement) {
        AddPanel(files, std::string("achievement_re\\") + picture.name + ".bmp", picture.width, picture.height,
                 picture.fill);
    }
    AddButton(files, "battle_field\\apply_individual", 0, 88, 20, kButtonFill, false, "ALONE");
    AddButton(files, "battle_field\\apply_party", 0, 88, 20, kButtonFill, false, "PARTY");
    AddButton(files, "battle_field\\apply_guild", 0, 88, 20, kButtonFill, false, "GUILD");
    AddButton(files, "cancel_waiting", 0, 70, 20, 0xFFAA6E6E, false, "CANCEL");
    std::vector<DWORD> mire = Fill(180, 110, 0xFF4E7A5A, true);
    PaintWord(mire, 180, 66, 48, "DUEL", 0xFFFFFFFF, 2);
    files.emplace_back(UIName("battle_field\\mire.bmp"), WriteBmp24(180, 110, mire));
    std::vector<DWORD> ridge = Fill(180, 110, 0xFF7A6A4E, true);
    PaintWord(ridge, 180, 60, 48, "SIEGE", 0xFFFFFFFF, 2);
    files.emplace_back(UIName("battle_field\\ridge.bmp"), WriteBmp24(180, 110, ridge));
}

// The menu-icon bar: a labelled picture per icon (a warm one for its "new" look), its three
// toggles and the panel behind the open bar; the attendance calendar's pictures.
void AddMenuIconsAndAttendance(std::vector<DemoFile>& files) {
    struct Icon {
        const char* name;
        const char* label;
        bool marked;
    };
    const Icon icons[] = {
        {"status", "ST", true},  {"status_felid", "ST", true}, {"equip", "EQ", false},     {"item", "IT", true},
        {"skill", "SK", true},   {"booking", "BK", false},     {"party", "PT", false},     {"guild", "GD", false},
        {"battle", "BT", false}, {"quest", "QS", false},       {"map", "MP", false},       {"navigation", "NV", false},
        {"option", "OP", false}, {"rec", "RC", false},         {"mail", "ML", true},       {"achievement", "AC", true},
        {"tip", "TP", false},    {"shop", "SH", false},        {"attendance", "AT", false}};
    auto icon = [](std::uint32_t fill, const char* label) {
        std::vector<DWORD> pixels = Fill(36, 36, fill, true);
        PaintWord(pixels, 36, 12, 14, label, 0xFFFFFFFF, 1);
        return WriteBmp24(36, 36, pixels);
    };
    for (const Icon& entry : icons) {
        const std::string base = std::string("menu_icon\\bt_") + entry.name;
        files.emplace_back(UIName(base + ".bmp"), icon(kButtonFill, entry.label));
        files.emplace_back(UIName(base + "_press.bmp"), icon(Shade(kButtonFill, 70), entry.label));
        if (entry.marked) {
            files.emplace_back(UIName(base + "_new.bmp"), icon(0xFFD09030, entry.label));
            files.emplace_back(UIName(base + "_new_press.bmp"), icon(Shade(0xFFD09030, 70), entry.label));
        }
    }
    const struct {
        const char* base;
        const char* label;
        std::uint32_t fill;
    } toggles[] = {{"menu_icon\\bt_menu_", "MENU", kButtonFill},
                   {"menu_icon\\bt_menu_new_", "NEW", 0xFFD09030},
                   {"menu_icon\\bt_menu_close_", "CLOSE", kClosedFill}};
    const char* const looks[] = {"normal", "over", "press"};
    const int shades[3] = {100, 125, 70};
    for (const auto& toggle : toggles) {
        for (int look = 0; look < 3; ++look) {
            std::vector<DWORD> pixels = Fill(64, 18, Shade(toggle.fill, shades[look]), true);
            PaintWord(pixels, 64, 4, 5, toggle.label, 0xFFFFFFFF, 1);
            files.emplace_back(UIName(std::string(toggle.base) + looks[look] + ".bmp"), WriteBmp24(64, 18, pixels));
        }
    }
    files.emplace_back(UIName("menu_icon\\bg_menu.tga"), WriteTga(220, 184, Fill(220, 184, 0xC0283C50, false)));

    // The calendar's body, with a dark badge under the white count of days left (54 x 26 at
    // (368, 306)).
    std::vector<DWORD> calendar = Fill(488, 413, kWindowFill, true);
    PaintTitleBand(calendar, 488, "ATTENDANCE");
    for (int y = 306; y < 332; ++y) {
        std::fill(calendar.begin() + y * 488 + 368, calendar.begin() + y * 488 + 422, kTitleFill);
    }
    files.emplace_back(UIName("check_attendance\\attendance_bg.bmp"), WriteBmp24(488, 413, calendar));
    AddPanel(files, "check_attendance\\bt_slot_a.bmp", 59, 61, 0xFF8CC88C);
    AddPanel(files, "check_attendance\\bt_slot_b.bmp", 59, 61, 0xFF5AA05A);
    AddPanel(files, "check_attendance\\bt_slot_press.bmp", 59, 61, 0xFF3C783C);
    AddPanel(files, "check_attendance\\bt_ok_normal.bmp", 148, 26, kMarkFill);
    AddPanel(files, "check_attendance\\bt_ok_press.bmp", 148, 26, Shade(kMarkFill, 80));
    files.emplace_back(UIName("check_attendance\\bt_slot_off.tga"), WriteTga(59, 61, Fill(59, 61, 0x80404040, false)));
    files.emplace_back(UIName("check_attendance\\bt_slot_complete.tga"),
                       WriteTga(59, 61, Fill(59, 61, 0x80C04040, false)));
}

// ---- The Esc menu's other rows, the shop choice's SELL, and the replay windows: the list on
// the login screen, the recording bar and the playback controls.

// A labelled button in the looks "<base>a.bmp" (normal and hover) and "<base>b.bmp" (pressed).
void AddTwoLookButton(std::vector<DemoFile>& files, const std::string& base, int width, int height, std::uint32_t fill,
                      const char* label) {
    const char* const looks[] = {"a", "b"};
    const int shades[] = {100, 70};
    for (int look = 0; look < 2; ++look) {
        std::vector<DWORD> pixels = Fill(width, height, Shade(fill, shades[look]), true);
        const int length = static_cast<int>(std::char_traits<char>::length(label));
        PaintWord(pixels, width, (width - length * 6 + 1) / 2, (height - 7) / 2, label, 0xFFFFFFFF, 1);
        files.emplace_back(UIName(base + looks[look] + ".bmp"), WriteBmp24(width, height, pixels));
    }
}

void AddMenuShopAndReplayButtons(std::vector<DemoFile>& files) {
    const struct {
        const char* base;
        const char* label;
    } rows[] = {{"esc_05", "REVIVE"},   {"esc_06", "GRAPHICS"}, {"esc_07", "SOUND"},
                {"esc_08", "HOT KEYS"}, {"esc_09", "QUIT"},     {"esc_10", "SAVE POINT"}};
    const char* const suffixes[] = {"a", "b", "c"};
    const int shades[] = {100, 125, 70};
    for (const auto& row : rows) {
        for (int look = 0; look < 3; ++look) {
            std::vector<DWORD> pixels = Fill(222, 22, Shade(kButtonFill, shades[look]), true);
            const int length = static_cast<int>(std::char_traits<char>::length(row.label));
            PaintWord(pixels, 222, (222 - length * 6 + 1) / 2, 7, row.label, 0xFFFFFFFF, 1);
            files.emplace_back(UIName(std::string(row.base) + suffixes[look] + ".bmp"), WriteBmp24(222, 22, pixels));
        }
    }
    AddButton(files, "btn_sell", 0, 42, 20, 0xFFAA8C50, false, "SELL");

    // The replay list: the facts of the chosen file over the list, the button row below.
    std::vector<DWORD> list = Fill(280, 311, kWindowFill, true);
    for (int y = 1; y < 17; ++y) {
        for (int x = 1; x < 279; ++x) {
            list[static_cast<std::size_t>(y * 280 + x)] = kTitleFill;
        }
    }
    PaintWord(list, 280, 6, 5, "REPLAYS", 0xFFFFFFFF, 1);
    files.emplace_back(UIName("replay_interface\\win_replaycelect1.bmp"), WriteBmp24(280, 311, list));
    AddButton(files, "replay_interface\\btn_Loginmode", 0, 42, 20, kButtonFill, false, "LOGIN");

    // The recording bar: start, stop, the options and back, close; the turning marker.
    AddTwoLookButton(files, "replay_interface\\btn_start_", 24, 24, 0xFFC04040, "REC");
    AddTwoLookButton(files, "replay_interface\\btn_stop_", 24, 24, 0xFF404040, "END");
    AddTwoLookButton(files, "replay_interface\\btn_save_", 24, 24, kButtonFill, "OPT");
    AddTwoLookButton(files, "replay_interface\\btn_setup_", 24, 24, kButtonFill, "BK");
    AddTwoLookButton(files, "replay_interface\\btn_close_", 24, 24, 0xFFAA6E6E, "X");
    for (int step = 1; step <= 5; ++step) {
        std::vector<DWORD> marker = Fill(24, 24, 0xFFF5B899, false);
        for (int y = 8; y < 16; ++y) {
            for (int x = 2 + 3 * step; x < 6 + 3 * step; ++x) {
                marker[static_cast<std::size_t>(y * 24 + x)] = 0xFFC04040;
            }
        }
        files.emplace_back(UIName("replay_interface\\replay_recrun_" + std::to_string(step) + ".bmp"),
                           WriteBmp24(24, 24, marker));
    }

    // The hot-key window's RESET and page arrows (the skill and status windows' arrows too),
    // the status window's title and body, and the command list's two tab strips.
    AddButton(files, "btn_reset", 0, 42, 20, kButtonFill, false, "RESET");
    for (const bool left : {true, false}) {
        std::vector<DWORD> arrow = Fill(12, 12, kButtonFill, true);
        for (int y = 3; y < 9; ++y) {
            const int reach = 3 - std::abs(y - 5) + (y > 5 ? 1 : 0);
            for (int x = 0; x <= reach; ++x) {
                arrow[static_cast<std::size_t>(y * 12 + (left ? 4 + x : 7 - x))] = 0xFFFFFFFF;
            }
        }
        files.emplace_back(UIName(left ? "basic_interface\\arw_left.bmp" : "basic_interface\\arw_right.bmp"),
                           WriteBmp24(12, 12, arrow));
    }
    for (int selected = 0; selected < 2; ++selected) {
        std::vector<DWORD> strip = Fill(20, 89, 0xFF8890A8, true);
        for (int y = selected * 44 + 2; y < (selected + 1) * 44 - 2; ++y) {
            for (int x = 2; x < 18; ++x) {
                strip[static_cast<std::size_t>(y * 20 + x)] = 0xFFE8E0C8;
            }
        }
        files.emplace_back(UIName("basic_interface\\tab_cmd_0" + std::to_string(selected + 1) + ".bmp"),
                           WriteBmp24(20, 89, strip));
    }

    // The playback controls.
    files.emplace_back(UIName("replay_interface\\replay_base.bmp"), Panel(197, 138, kWindowFill));
    const struct {
        const char* base;
        const char* label;
    } controls[] = {{"replay_start_", "PLAY"}, {"replay_pause_", "II"},      {"replay_stop_", "STOP"},
                    {"replay_end_", "END"},    {"replay_speedadd_", "FAST"}, {"replay_speedmin_", "SLOW"}};
    for (const auto& control : controls) {
        AddTwoLookButton(files, std::string("replay_interface\\") + control.base, 44, 20, kButtonFill, control.label);
    }
}

// Two blocks may draw a picture of one name; the archive keeps the first.
void KeepFirstOfEachName(std::vector<DemoFile>& files) {
    std::set<std::string> seen;
    std::vector<DemoFile> kept;
    kept.reserve(files.size());
    for (DemoFile& file : files) {
        std::string key = file.first;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (seen.insert(key).second) {
            kept.push_back(std::move(file));
        }
    }
    files = std::move(kept);
}

void AddInterfaceImages(std::vector<DemoFile>& files) {
    AddLoginBackground(files);
    AddLoginWindows(files);
    AddFramePieces(files);
    AddScrollBars(files);
    AddCharacterSelection(files);
    AddCharacterCreation(files);
    AddSystemWindows(files);
    AddOptionWindows(files);
    AddChatWindow(files);
    AddHudBars(files);
    AddNavigationPieces(files);
    AddNavigationWindowPieces(files);
    AddButtonBarAndBooking(files);
    AddWorldMap(files);
    AddStorageAndShopWindows(files);
    AddPlayerShopSigns(files);
    AddMiniMapPieces(files);
    AddGuildAndClanWindows(files);
    AddRefiningWindow(files);
    AddJournalWindows(files);
    AddMenuIconsAndAttendance(files);
    AddPartyWindows(files);
    // The labelled buttons first: the dressing below adds only what is still missing.
    AddMenuShopAndReplayButtons(files);
    AddWindowDressing(files);
    KeepFirstOfEachName(files);
    // The mark a screenshot carries.
    files.emplace_back("scr_logo.bmp", Panel(48, 12, kTitleFill));
}

} // namespace demo
