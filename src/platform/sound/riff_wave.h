// RIFF WAVE images: reading the header chunks and writing 16-bit PCM images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sound {

struct WaveFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::vector<std::uint8_t> extra; // the bytes after cbSize, when present
};

struct WaveImage {
    WaveFormat format;
    const std::uint8_t* data = nullptr; // the "data" chunk
    std::uint32_t dataSize = 0;
    bool hasFact = false;
    std::uint32_t factSamples = 0;
};

constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

// Reads a RIFF WAVE image of `size` bytes (kUnknownSize: trust the RIFF size). Fails
// when the RIFF size runs past the image, when a chunk runs past the RIFF, or when the
// "fmt " or "data" chunk is missing or malformed.
bool ParseWave(const void* image, std::size_t size, WaveImage& out);

// Reads the body of a "fmt " chunk; false when it is too short or names no channel,
// rate or block size.
bool ParseFormatChunk(const std::uint8_t* chunk, std::uint32_t size, WaveFormat& out);

// True when the bytes begin with "RIFF" .... "WAVE".
bool IsRiffWave(const void* image, std::size_t size);

// The MPEG audio layer (1 to 3) of a plain MPEG audio file (an ID3v2 tag may come
// first), or 0 when the bytes do not begin with an MPEG audio frame.
int MpegLayer(const void* data, std::size_t size);

// The wave format tag for a WAVE_FORMAT_EXTENSIBLE sub-format, else the tag itself.
std::uint16_t EffectiveTag(const WaveFormat& format);

// The 44-byte header of a 16-bit PCM wave image with `dataBytes` of samples.
std::string PcmWaveHeader(int channels, std::uint32_t rate, std::uint32_t dataBytes);
constexpr std::size_t kPcmWaveHeaderSize = 44;

} // namespace platform::sound
