/*
 * Turns the drawn window shots into PNG files, a shrunken sheet of them and a text report.
 * WriteGallery drives it: it walks the shots once, adding to the report in memory and writing a
 * PNG for each shot that has pixels, then has ContactSheet lay out the made windows. Single
 * windows and the sheet both pass through EncodePng and WriteBytes. The report is written last, so
 * a failure before that returns without it and leaves the PNGs already written in the folder.
 */
#include "gallery_sheet.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "demo/demo_images.h"

namespace gallery {

namespace {

// The contact sheet's cells: a window shrunk to fit the picture area, two label lines below.
constexpr int kCellWidth = 264;
constexpr int kPictureHeight = 200;
// Holds the two label lines, which DrawCell starts 2 and 12 pixels below the picture area.
constexpr int kLabelHeight = 22;
constexpr int kCellHeight = kPictureHeight + kLabelHeight;
constexpr int kColumns = 8;
constexpr std::uint32_t kSheetBack = 0xFF20242A;
constexpr std::uint32_t kLabelColour = 0xFFE8E8E8;
constexpr std::uint32_t kWarnColour = 0xFFFF7060;

void PutBigEndian(std::string& out, std::uint32_t value) {
    // Highest byte first, as PNG stores its integers: 264 (0x108) becomes 00 00 01 08.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

// The length counts the data alone, while the checksum covers the type and the data, so the two
// are joined before crc32 runs. The type must have four characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A file that cannot be opened leaves the stream failed, so the write does nothing and the result
// is false. Missing folders are not created here.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string FileName(const WindowShot& shot) {
    char number[8];
    // Padding to three digits keeps a listing by name in id order: id 7 gives "007_" and then the
    // name.
    std::snprintf(number, sizeof(number), "%03d", shot.id);
    return std::string(number) + "_" + shot.name + ".png";
}

// Nearest-pixel shrink by the smallest whole step that fits the cell, then drawn into it.
void DrawCell(std::vector<DWORD>& sheet, int sheetWidth, int left, int top, const WindowShot& shot, bool warn) {
    // A shot without pixels still gets its labels, over a blank picture area.
    if (!shot.pixels.empty()) {
        // Both divisions round up against a 256x192 area, which leaves a margin of at least 4
        // pixels inside the cell. A 280x120 window gives 2 and 1, so step 2 draws it as 140x60,
        // starting 62 pixels from the cell's left edge and 70 from its top.
        const int step = std::max({1, (shot.width + kCellWidth - 9) / (kCellWidth - 8),
                                   (shot.height + kPictureHeight - 9) / (kPictureHeight - 8)});
        const int width = shot.width / step;
        const int height = shot.height / step;
        const int x0 = left + (kCellWidth - width) / 2;
        const int y0 = top + (kPictureHeight - height) / 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                sheet[static_cast<std::size_t>(y0 + y) * sheetWidth + x0 + x] =
                    shot.pixels[static_cast<std::size_t>(y * step) * shot.width + x * step];
            }
        }
    }
    char number[8];
    std::snprintf(number, sizeof(number), "%d", shot.id);
    // The search from position 0 matches only at the start, so the prefix is dropped there and a
    // name without it stays whole.
    const std::string name = shot.name.rfind("WID_", 0) == 0 ? shot.name.substr(4) : shot.name;
    const std::uint32_t colour = warn ? kWarnColour : kLabelColour;
    demo::PaintWord(sheet, sheetWidth, left + 4, top + kPictureHeight + 2, number, colour, 1);
    demo::PaintWord(sheet, sheetWidth, left + 28, top + kPictureHeight + 2, name.c_str(), colour, 1);
    demo::PaintWord(sheet, sheetWidth, left + 4, top + kPictureHeight + 12,
                    (std::to_string(shot.width) + "X" + std::to_string(shot.height)).c_str(), colour, 1);
}

} // namespace

// The pixels must hold width times height entries, top row first; their alpha is dropped.
std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Every PNG row starts with its filter type, and 0 means the bytes are stored unfiltered.
        // This is the extra byte per row in the reserve above.
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<char>(pixel >> 16 & 0xFF));
            raw.push_back(static_cast<char>(pixel >> 8 & 0xFF));
            raw.push_back(static_cast<char>(pixel & 0xFF));
        }
    }
    // On the call this is the room in the buffer, and compress2 replaces it with the length it
    // used. The resize below needs that length to cut off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1A\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::vector<DWORD> ContactSheet(const std::vector<WindowShot>& shots, int* width, int* height) {
    std::vector<const WindowShot*> drawn;
    for (const WindowShot& shot : shots) {
        if (shot.made) {
            drawn.push_back(&shot);
        }
    }
    // Rounds up, so 9 windows take 2 rows. With none drawn the sheet still gets one blank row,
    // since a PNG may not have zero height.
    const int rows = (static_cast<int>(drawn.size()) + kColumns - 1) / kColumns;
    *width = kColumns * kCellWidth;
    *height = std::max(1, rows) * kCellHeight;
    std::vector<DWORD> sheet(static_cast<std::size_t>(*width) * *height, kSheetBack);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const WindowShot& shot = *drawn[i];
        // Running past the screen does not colour the label; only the report tells of it.
        const bool warn = !shot.missingFiles.empty() || !shot.missingTexts.empty() || shot.pixels.empty() ||
                          !shot.cutTexts.empty() || shot.untitled;
        // Cells fill left to right, then down: index 10 lands in column 2 of row 1, at 528,222.
        DrawCell(sheet, *width, static_cast<int>(i % kColumns) * kCellWidth,
                 static_cast<int>(i / kColumns) * kCellHeight, shot, warn);
    }
    return sheet;
}

bool WriteGallery(const std::string& folder, const std::vector<WindowShot>& shots, int screenWidth, int screenHeight,
                  std::string* error) {
    std::string report;
    for (const WindowShot& shot : shots) {
        report += std::to_string(shot.id) + " " + shot.name + " " + shot.className;
        // A window that was not made has no place, size or picture to report, so its entry ends
        // here.
        if (!shot.made) {
            report += ": not made\n";
            continue;
        }
        report += " at " + std::to_string(shot.x) + "," + std::to_string(shot.y) + " size " +
                  std::to_string(shot.width) + "x" + std::to_string(shot.height) + "\n";
        if (!FitsScreen(shot, screenWidth, screenHeight)) {
            report +=
                "  runs past the " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " screen\n";
        }
        if (shot.pixels.empty()) {
            report += "  has no back surface of its own\n";
        }
        for (const std::string& file : shot.missingFiles) {
            report += "  lacks file " + file + "\n";
        }
        for (int id : shot.missingTexts) {
            report += "  lacks message " + std::to_string(id) + "\n";
        }
        for (const std::string& cut : shot.cutTexts) {
            report += "  cuts " + cut + "\n";
        }
        if (shot.untitled) {
            report += "  shows no title in its title bar\n";
        }
        if (!shot.pixels.empty() &&
            !WriteBytes(folder + "/" + FileName(shot), EncodePng(shot.width, shot.height, shot.pixels))) {
            *error = "cannot write " + folder + "/" + FileName(shot);
            return false;
        }
    }
    int width = 0;
    int height = 0;
    // Must run before the encoding below, as it also sets the width and height used there.
    const std::vector<DWORD> sheet = ContactSheet(shots, &width, &height);
    if (!WriteBytes(folder + "/contact_sheet.png", EncodePng(width, height, sheet)) ||
        !WriteBytes(folder + "/report.txt", report)) {
        *error = "cannot write the contact sheet or the report into " + folder;
        return false;
    }
    return true;
}

} // namespace gallery
