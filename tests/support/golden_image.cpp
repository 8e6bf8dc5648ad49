/*
 * Compares a drawn picture with a stored fixture image and, when they differ, saves pictures that
 * show how. A surface is first copied into a Picture of 0xAARRGGBB pixels; MatchesGolden then
 * either rewrites the fixture, when the environment asks for it, or loads it and compares pixel by
 * pixel. The PNG encoder and decoder here share one row predictor, and the two must stay in step
 * for written fixtures to read back unchanged. Fixtures may also be BMP files, but pictures are
 * written as PNG.
 */
#include "support/golden_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "graphics/formats/bitmap_decode.h"
#include "graphics/screen_capture.h"

namespace testsupport {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger pictures are refused rather than decoded.
constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

void PutU32(std::string& out, std::uint32_t value) {
    // PNG stores its integers most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

std::uint32_t GetU32(const unsigned char* p) {
    // The bytes are widened before shifting, because a byte above 0x7F moved up 24 places would
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The length counts the data alone, while the checksum covers the type and the data; that is why
// the two are joined first.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Returns whichever neighbour is closest to a + b - c. Ties go to a, then b, and the PNG format
// fixes that order, so the comparisons cannot be rearranged. For a = 10, b = 20, c = 15 the
// estimate is 15, the distances are 5, 5 and 0, and the result is 15.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// The predictor of row filter `filter` for byte i (bpp bytes a pixel).
int Predict(int filter, const unsigned char* row, const unsigned char* previous, std::size_t i, int bpp) {
    // Stepping back bpp bytes reaches the same channel of the pixel to the left. Neighbours
    // outside the picture count as 0, in the first pixel of a row and, with `previous` null, in
    // the first row.
    const int left = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
    const int up = previous != nullptr ? previous[i] : 0;
    const int upLeft = previous != nullptr && i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
    switch (filter) {
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) / 2;
    case 4: return Paeth(left, up, upLeft);
    default: return 0;
    }
}

bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this one test also reports a file
    // that could not be opened.
    return static_cast<bool>(out);
}

// The result is the largest single channel difference, not a sum: 0xFF102030 against 0xFF132231
// gives 3. Alpha is the top byte, so stopping at 24 bits leaves it out.
int ChannelDifference(DWORD a, DWORD b, bool withAlpha) {
    int worst = 0;
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

// "<folder>/<stem>.<tag>.png" beside the fixture.
std::string Beside(const std::string& fixturePath, const char* tag) {
    std::filesystem::path path(fixturePath);
    return (path.parent_path() / (path.stem().string() + "." + tag + ".png")).string();
}

// Writes the picture beside the fixture, or in the temporary folder when the fixture's
// folder cannot take it; the path written, or "" when neither could.
std::string WriteBeside(const std::string& fixturePath, const char* tag, const Picture& picture) {
    const std::string path = Beside(fixturePath, tag);
    std::error_code error;
    // The error code keeps a failure from throwing; the write below then fails and the temporary
    // folder is tried.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (WritePictureFile(path, picture)) {
        return path;
    }
    const std::string fallback =
        (std::filesystem::temp_directory_path() / std::filesystem::path(path).filename()).string();
    return WritePictureFile(fallback, picture) ? fallback : std::string();
}

// Drops pictures left by an earlier failure, so that a passing comparison leaves none beside the
// fixture. A file that is not there is no error.
void RemoveBeside(const std::string& fixturePath) {
    std::error_code error;
    std::filesystem::remove(Beside(fixturePath, "actual"), error);
    std::filesystem::remove(Beside(fixturePath, "diff"), error);
}

bool UpdateRequested() {
    const char* value = std::getenv("TESSARAN_UPDATE_GOLDEN");
    // Unset, empty and "0" mean no; any other text, even "false", means yes.
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// Matching pixels as a dim grey of the expected picture, differing ones in red.
Picture DiffPicture(const Picture& expected, const Picture& actual, const GoldenOptions& options) {
    // Both pictures must have the same size, since one index serves both; MatchesGolden checks
    // that first.
    Picture diff{expected.width, expected.height, std::vector<DWORD>(expected.pixels.size())};
    for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
        const DWORD e = expected.pixels[i];
        if (ChannelDifference(e, actual.pixels[i], options.compareAlpha) > options.tolerance) {
            diff.pixels[i] = 0xFFFF0000;
        } else {
            // Dividing the sum of three channels by 12 gives a quarter of their average, so white
            // becomes 63 and the red stands out.
            const DWORD grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 12;
            diff.pixels[i] = 0xFF000000 | grey << 16 | grey << 8 | grey;
        }
    }
    return diff;
}

} // namespace

bool ReadSurface(IDirectDrawSurface7* surface, Picture* picture) {
    if (surface == nullptr) {
        return false;
    }
    DDSURFACEDESC2 desc = {};
    // DirectDraw requires the structure's size to be set before the call.
    desc.dwSize = sizeof(desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        return false;
    }
    const CScreenImage screen = ScreenImageOf(desc);
    // The rows land in a vector of their own, so the surface can be unlocked before they are read.
    // The conversion itself needs the lock, as the description points at the surface's memory.
    const std::vector<BYTE> rows = ConvertScreenRows(screen, CScreenStamp{}, false);
    surface->Unlock(nullptr);
    picture->width = screen.width;
    picture->height = screen.height;
    picture->pixels.resize(static_cast<std::size_t>(screen.width) * screen.height);
    const std::size_t stride = ScreenRowSize(screen.width);
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            // Rows are `stride` bytes apart, and each pixel is stored blue, green, red. Alpha is
            // set to opaque whatever the surface held.
            const BYTE* p = rows.data() + y * stride + x * 3;
            picture->pixels[static_cast<std::size_t>(y) * screen.width + x] =
                0xFF000000 | static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
        }
    }
    return true;
}

std::string EncodePng(const Picture& picture) {
    // One pixel that is not opaque switches the whole picture to four channels. Otherwise alpha is
    // dropped, and DecodePng puts 0xFF back.
    const bool alpha =
        std::any_of(picture.pixels.begin(), picture.pixels.end(), [](DWORD p) { return (p >> 24) != 0xFF; });
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * bpp;
    std::vector<unsigned char> raw(rowBytes);
    std::vector<unsigned char> previous;
    std::string filtered;
    filtered.reserve((rowBytes + 1) * picture.height);
    std::vector<unsigned char> candidate(rowBytes);
    std::vector<unsigned char> best(rowBytes);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const DWORD p = picture.At(x, y);
            unsigned char* out = raw.data() + static_cast<std::size_t>(x) * bpp;
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            if (alpha) {
                out[3] = static_cast<unsigned char>(p >> 24);
            }
        }
        // The filter whose bytes, read as signed, sum smallest.
        int bestFilter = 0;
        // A negative cost means no filter has been tried yet, so filter 0 is taken first; a later
        // one must be strictly cheaper to replace it.
        long bestCost = -1;
        for (int filter = 0; filter <= 4; ++filter) {
            long cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The prediction uses unfiltered bytes, which the decoder will have rebuilt by
                // then, and the difference wraps modulo 256: a byte of 44 predicted as 100 is
                // stored as 200.
                const auto value = static_cast<unsigned char>(
                    raw[i] - Predict(filter, raw.data(), previous.empty() ? nullptr : previous.data(), i, bpp));
                candidate[i] = value;
                cost += value < 128 ? value : 256 - value;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                // After the swap `candidate` holds the former best row, which the next filter
                // overwrites in full.
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<char>(bestFilter));
        filtered.append(reinterpret_cast<const char*>(best.data()), rowBytes);
        previous = raw;
    }
    // Goes in as the buffer's capacity, the worst case for this input, and comes back as the
    // length actually used, to which the string is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(filtered.data()),
              static_cast<uLong>(filtered.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(picture.width));
    PutU32(header, static_cast<std::uint32_t>(picture.height));
    // Eight bits a channel, colour type 6 with alpha or 2 without, then the standard compression
    // and filter methods and no interlacing.
    header += {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    std::string png(reinterpret_cast<const char*>(kPngSignature), sizeof(kPngSignature));
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

bool DecodePng(const std::string& bytes, Picture* picture) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0) {
        return false;
    }
    std::size_t at = sizeof(kPngSignature);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bpp = 0;
    std::string packed;
    bool ended = false;
    // A chunk takes 12 bytes besides its data: length, type and checksum. The condition also keeps
    // the subtraction below from wrapping, so a false length is refused before anything past the
    // end is read.
    while (!ended && at + 12 <= bytes.size()) {
        const std::uint32_t length = GetU32(data + at);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const std::string type(bytes, at + 4, 4);
        const unsigned char* body = data + at + 8;
        // Chunks of types not handled below are skipped, but their checksum must still be right.
        if (GetU32(body + length) != crc32(0, data + at + 4, length + 4)) {
            return false;
        }
        if (type == "IHDR") {
            if (length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 ||
                body[12] != 0) {
                return false;
            }
            width = GetU32(body);
            height = GetU32(body + 4);
            bpp = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The compressed stream may be split over several chunks, so the parts are joined
            // before unpacking.
            packed.append(reinterpret_cast<const char*>(body), length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    // bpp is still 0 when no header chunk was seen. The pixel limit has to be checked here, before
    // the header's sizes decide how much memory is allocated.
    if (!ended || bpp == 0 || width == 0 || height == 0 || std::size_t{width} * height > kMaxPixels) {
        return false;
    }
    const std::size_t rowBytes = std::size_t{width} * bpp;
    // Each row carries one filter byte ahead of its pixels: 4 rows of 10 RGB pixels unpack to (30
    // + 1) * 4 = 124 bytes. A stream that unpacks to fewer is refused below.
    uLongf size = static_cast<uLongf>((rowBytes + 1) * height);
    std::vector<unsigned char> filtered(size);
    if (uncompress(filtered.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != filtered.size()) {
        return false;
    }
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->pixels.assign(std::size_t{width} * height, 0);
    std::vector<unsigned char> row(rowBytes);
    std::vector<unsigned char> previous;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* line = filtered.data() + y * (rowBytes + 1);
        const int filter = line[0];
        if (filter > 4) {
            return false;
        }
        // Must run from left to right, because Predict reads bytes of `row` rebuilt earlier in
        // this loop. The cast undoes the encoder's wrap: 200 stored with a prediction of 100 makes
        // 300, which becomes 44.
        for (std::size_t i = 0; i < rowBytes; ++i) {
            row[i] = static_cast<unsigned char>(
                line[1 + i] + Predict(filter, row.data(), previous.empty() ? nullptr : previous.data(), i, bpp));
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row.data() + std::size_t{x} * bpp;
            const DWORD alpha = bpp == 4 ? p[3] : 0xFF;
            picture->pixels[std::size_t{y} * width + x] =
                alpha << 24 | static_cast<DWORD>(p[0]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[2];
        }
        previous = row;
    }
    return true;
}

bool ReadPictureFile(const std::string& hostPath, Picture* picture) {
    std::string bytes;
    if (!ReadFile(hostPath, &bytes)) {
        return false;
    }
    // The leading bytes choose the format, not the file name's extension.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        CDecodedImage image;
        if (!DecodeBmp(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), false, &image)) {
            return false;
        }
        picture->width = image.width;
        picture->height = image.height;
        picture->pixels = std::move(image.pixels);
        return true;
    }
    return DecodePng(bytes, picture);
}

bool WritePictureFile(const std::string& hostPath, const Picture& picture) {
    return WriteFile(hostPath, EncodePng(picture));
}

::testing::AssertionResult MatchesGolden(const Picture& actual, const std::string& fixturePath,
                                         const GoldenOptions& options) {
    // Nothing is compared in this mode: the drawn picture becomes the fixture and the test passes
    // if it could be written.
    if (UpdateRequested()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(fixturePath).parent_path(), error);
        if (!WritePictureFile(fixturePath, actual)) {
            return ::testing::AssertionFailure() << "cannot write the golden image " << fixturePath;
        }
        RemoveBeside(fixturePath);
        return ::testing::AssertionSuccess() << "wrote " << fixturePath;
    }
    Picture expected;
    // A missing fixture and a damaged one are treated alike: the test fails, and the drawn picture
    // is saved for inspection.
    if (!ReadPictureFile(fixturePath, &expected)) {
        const std::string written = WriteBeside(fixturePath, "actual", actual);
        return ::testing::AssertionFailure() << "no readable golden image " << fixturePath << "; the picture is in "
                                             << written << " (TESSARAN_UPDATE_GOLDEN=1 writes the fixture)";
    }
    // This has to come before the loop below and DiffPicture, which use one index for both
    // pictures.
    if (expected.width != actual.width || expected.height != actual.height) {
        const std::string written = WriteBeside(fixturePath, "actual", actual);
        return ::testing::AssertionFailure()
               << "size " << actual.width << " x " << actual.height << ", golden " << expected.width << " x "
               << expected.height << "; the picture is in " << written;
    }
    int mismatches = 0;
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const int difference = ChannelDifference(expected.pixels[i], actual.pixels[i], options.compareAlpha);
        // A difference equal to the tolerance still matches. `worst` follows differences below it
        // too, and keeps the first pixel when several are equally bad.
        if (difference > options.tolerance) {
            ++mismatches;
        }
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    if (mismatches <= options.maxMismatches) {
        RemoveBeside(fixturePath);
        return ::testing::AssertionSuccess();
    }
    const std::string written = WriteBeside(fixturePath, "actual", actual);
    const std::string diff = WriteBeside(fixturePath, "diff", DiffPicture(expected, actual, options));
    std::ostringstream message;
    // The index is turned back into a column and a row: in a picture 100 wide, pixel 250 is at
    // (50, 2).
    message << mismatches << " pixels differ by more than " << options.tolerance << " (allowed "
            << options.maxMismatches << "); worst " << worst << " at (" << worstAt % expected.width << ", "
            << worstAt / expected.width << "): golden " << Hex(expected.pixels[worstAt]) << ", drawn "
            << Hex(actual.pixels[worstAt]) << "; see " << written << " and " << diff;
    return ::testing::AssertionFailure() << message.str();
}

::testing::AssertionResult SurfaceMatchesGolden(IDirectDrawSurface7* surface, const std::string& fixturePath,
                                                const GoldenOptions& options) {
    Picture picture;
    // Checked ahead of MatchesGolden, so an unreadable surface cannot replace the fixture in
    // update mode.
    if (!ReadSurface(surface, &picture)) {
        return ::testing::AssertionFailure() << "the surface cannot be read";
    }
    return MatchesGolden(picture, fixturePath, options);
}

} // namespace testsupport
