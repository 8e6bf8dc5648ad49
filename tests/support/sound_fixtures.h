// Sound fixtures made by standard tools (sox, lame) and comparisons with sox's decode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

// Runs a shell command quietly; true when it exits with 0.
bool RunTool(const std::string& command);

// Makes `name` in the folder with sox from a synthesised signal: `format` holds sox's
// output options (for example "-r 22050 -c 1 -b 16"), `effects` its synth chain.
// Returns the host path, or "" when sox failed.
std::string SoxSynth(const TempDir& dir, const std::string& name, const std::string& format, double seconds,
                     const std::string& effects = "sine 300-2400 sine 440");

// Re-encodes a wave with sox (`encoding` such as "-e ima-adpcm" or "-e ms-adpcm").
std::string SoxConvert(const TempDir& dir, const std::string& from, const std::string& name,
                       const std::string& encoding);

// Encodes a wave to MP3 with lame (`options` such as "-b 96").
std::string LameEncode(const TempDir& dir, const std::string& from, const std::string& name,
                       const std::string& options = "");

// sox's own decode of a file to 16-bit signed little-endian samples, no dither.
std::vector<std::int16_t> SoxDecode(const TempDir& dir, const std::string& path);

// The whole content of a host file.
std::string ReadHostFile(const std::string& path);

// Interleaved 16-bit samples of a PCM wave image (after a 44-byte header).
std::vector<std::int16_t> PcmSamples(const void* image, std::size_t dataOffset, std::size_t dataBytes);

struct AlignedDifference {
    std::size_t offsetFrames = 0; // frames skipped at the start of the reference
    std::size_t compared = 0;     // samples compared
    int maxAbs = 0;
    double rms = 0;
};

// Finds where `decoded` best lines up inside `reference` (a decoder without gapless
// support keeps the encoder delay in front), within `maxOffsetFrames`, and measures the
// difference over the overlap.
AlignedDifference CompareAligned(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& reference,
                                 int channels, std::size_t maxOffsetFrames);

} // namespace testsupport
