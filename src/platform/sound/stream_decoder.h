// Sources of a music stream: a PCM wave file read as it plays, or MPEG audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::sound {

class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    // Fills up to `bytes` (whole frames); 0 at the end.
    virtual std::size_t Read(std::uint8_t* out, std::size_t bytes) = 0;
    // Back to the first frame.
    virtual bool Rewind() = 0;

    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    int Bits() const { return m_bits; }
    int FrameBytes() const { return m_channels * m_bits / 8; }

protected:
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 16;
};

// Opens a host file: a PCM wave of 8 or 16 bits, mono or stereo, or MPEG audio (plain
// or inside a RIFF wave). Null when it is neither or cannot be read.
std::unique_ptr<StreamDecoder> OpenStreamDecoder(const std::string& hostPath);

} // namespace platform::sound
