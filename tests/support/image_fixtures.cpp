/*
 * Drives ImageMagick's convert and identify through the shell and reads the result back as ARGB
 * words, so that a test can hold another decode against ImageMagick's. Decoding takes two runs:
 * identify gives the size, then convert writes raw RGBA bytes into the test's folder, and the two
 * must agree on the byte count. The channel comparison reduces two pixel lists to one number.
 */
#include "support/image_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/sound_fixtures.h"

namespace testsupport {
namespace {

// A quote inside the text closes the string, adds an escaped quote and opens it again: a'b becomes
// 'a'\''b'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Everything a command prints on standard output.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

} // namespace

std::string MagickMake(const TempDir& dir, const std::string& arguments, const std::string& name,
                       const std::string& format) {
    const std::string path = dir.File(name);
    const std::string target = format.empty() ? path : format + ":" + path;
    return RunTool("convert " + arguments + " " + Quote(target)) ? path : "";
}

bool MagickDecode(const TempDir& dir, const std::string& path, MagickImage* image) {
    std::istringstream size(CommandOutput("identify -format '%w %h' " + Quote(path)));
    // When identify fails it prints no size, so the extraction fails here.
    if (!(size >> image->width >> image->height)) {
        return false;
    }
    const std::string raw = dir.File("magick-decode.rgba");
    // ImageMagick keeps a Targa file's rows in stored order and marks the orientation;
    // -auto-orient applies it, so that the first stored row of a bottom-left file is the bottom one.
    if (!RunTool("convert " + Quote(path) + " -auto-orient -depth 8 " + Quote("rgba:" + raw))) {
        return false;
    }
    const std::string bytes = ReadHostFile(raw);
    const std::size_t count = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    // Four bytes a pixel: a 2x3 image must give exactly 24, or the loop below would read past the
    // end or misplace pixels.
    if (bytes.size() != count * 4) {
        return false;
    }
    image->pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const BYTE*>(bytes.data()) + i * 4;
        // Bytes 10 20 30 FF (R, G, B, A) become 0xFF102030.
        image->pixels[i] =
            static_cast<DWORD>(p[3]) << 24 | static_cast<DWORD>(p[0]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[2];
    }
    return true;
}

int MaxChannelDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, bool withAlpha) {
    if (a.size() != b.size()) {
        return -1;
    }
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Alpha sits in bits 24 to 31, so stopping at 24 leaves it out.
        for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
            const int d = std::abs(static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF));
            most = d > most ? d : most;
        }
    }
    return most;
}

} // namespace testsupport
