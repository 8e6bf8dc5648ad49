/*
 * Runs sox and lame through the shell to make and decode sound files, and measures how far one
 * decode is from another. The makers return a path inside the caller's temporary folder, which is
 * good only as long as that folder lives, or an empty string when the tool fails. Decoding goes
 * through a raw file that is read back into interleaved 16-bit samples, the form the comparison
 * takes.
 */
#include "support/sound_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // A quote cannot be escaped inside single quotes, so it closes the string, adds an escaped
        // quote and opens it again: a'b becomes 'a'\''b'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

// A tool that is not installed also gives false, as the shell then exits with a nonzero status.
bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string SoxSynth(const TempDir& dir, const std::string& name, const std::string& format, double seconds,
                     const std::string& effects) {
    std::string path = dir.File(name);
    std::ostringstream command;
    // `format` and `effects` stay unquoted so that the shell splits them into separate options. -D
    // turns dither off, which keeps the samples repeatable.
    command << "sox -D -n " << format << " " << Quote(path) << " synth " << seconds << " " << effects << " vol 0.6";
    return RunTool(command.str()) ? path : "";
}

std::string SoxConvert(const TempDir& dir, const std::string& from, const std::string& name,
                       const std::string& encoding) {
    std::string path = dir.File(name);
    // sox applies options to the file named after them, so the encoding must stand right before
    // the output path.
    return RunTool("sox -D " + Quote(from) + " " + encoding + " " + Quote(path)) ? path : "";
}

std::string LameEncode(const TempDir& dir, const std::string& from, const std::string& name,
                       const std::string& options) {
    std::string path = dir.File(name);
    return RunTool("lame --quiet " + options + " " + Quote(from) + " " + Quote(path)) ? path : "";
}

std::vector<std::int16_t> SoxDecode(const TempDir& dir, const std::string& path) {
    // The name is fixed, so a second decode in the same folder overwrites the first; the samples
    // are in memory by then.
    std::string raw = dir.File("sox-decode.raw");
    std::vector<std::int16_t> samples;
    if (!RunTool("sox -D " + Quote(path) + " -t raw -e signed-integer -b 16 -L " + Quote(raw))) {
        return samples;
    }
    std::string bytes = ReadHostFile(raw);
    return PcmSamples(bytes.data(), 0, bytes.size());
}

std::string ReadHostFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::int16_t> PcmSamples(const void* image, std::size_t dataOffset, std::size_t dataBytes) {
    const auto* p = static_cast<const std::uint8_t*>(image) + dataOffset;
    // An odd last byte is dropped by the division.
    std::vector<std::int16_t> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives 65535, which the
        // cast turns into -1. Reading single bytes works at any alignment.
        samples[i] = static_cast<std::int16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    return samples;
}

AlignedDifference CompareAligned(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& reference,
                                 int channels, std::size_t maxOffsetFrames) {
    AlignedDifference best;
    double bestMean = -1;
    for (std::size_t offset = 0; offset <= maxOffsetFrames; ++offset) {
        // Moving by whole frames keeps the channels matched: in stereo, offset 3 starts at sample
        // 6.
        std::size_t start = offset * static_cast<std::size_t>(channels);
        if (start >= reference.size()) {
            break;
        }
        std::size_t count = std::min(decoded.size(), reference.size() - start);
        // A coarse pass over every 7th sample picks the offset; the full pass measures it.
        double sum = 0;
        std::size_t n = 0;
        // The step is odd, so in stereo the pass takes samples from both channels in turn.
        for (std::size_t i = 0; i < count; i += 7, ++n) {
            sum += std::abs(decoded[i] - reference[start + i]);
        }
        double mean = n ? sum / static_cast<double>(n) : 0;
        // A negative best means nothing was measured yet. On a tie the smaller offset stays.
        if (bestMean < 0 || mean < bestMean) {
            bestMean = mean;
            best.offsetFrames = offset;
        }
    }
    std::size_t start = best.offsetFrames * static_cast<std::size_t>(channels);
    // With either input empty this is 0 and the differences stay 0, so `compared` has to be read
    // along with them.
    std::size_t count = start < reference.size() ? std::min(decoded.size(), reference.size() - start) : 0;
    double squares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int diff = std::abs(decoded[i] - reference[start + i]);
        best.maxAbs = std::max(best.maxAbs, diff);
        squares += static_cast<double>(diff) * diff;
    }
    best.compared = count;
    best.rms = count ? std::sqrt(squares / static_cast<double>(count)) : 0;
    return best;
}

} // namespace testsupport
