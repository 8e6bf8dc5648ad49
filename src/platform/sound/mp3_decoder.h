// MPEG audio to 16-bit samples through libmpg123, from a file or from memory.
// Gapless: the encoder's delay and padding are cut where the file records them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace platform::sound {

class Mp3Decoder {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Opens a host file, or bytes that stay valid while the decoder is used. False when
    // the data holds no MPEG audio frame.
    bool OpenFile(const std::string& hostPath);
    bool OpenMemory(const void* data, std::size_t size);
    void Close();

    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }

    // Fills up to `bytes` (whole frames) with interleaved 16-bit samples; returns the
    // bytes written, 0 at the end of the stream or on a decoding error.
    std::size_t Read(std::uint8_t* out, std::size_t bytes);
    // Back to the first sample.
    bool Rewind();

private:
    struct Memory {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::size_t pos = 0;
    };

    bool Create();
    bool FixFormat();
    static long ReadMemory(void* handle, void* buffer, std::size_t count);
    static long SeekMemory(void* handle, long offset, int whence);

    mpg123_handle_struct* m_handle = nullptr;
    Memory m_memory;
    int m_rate = 0;
    int m_channels = 0;
    bool m_ended = false;
};

// Starts libmpg123 once per process (thread-safe).
void InitMpg123();

} // namespace platform::sound
