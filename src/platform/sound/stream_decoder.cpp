/*
 * Chooses a decoder for a music file by looking at its contents, not its name. A RIFF wave is
 * searched for its format and data; PCM then plays straight from the open file, while MPEG audio,
 * wrapped or plain, is opened again by path through Mp3Decoder. Callers see one interface either
 * way: Read until it gives 0, then Rewind to repeat.
 */
#include "platform/sound/stream_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/io/byte_reader.h"
#include "platform/sound/mp3_decoder.h"
#include "platform/sound/mss.h"
#include "platform/sound/riff_wave.h"

namespace platform::sound {
namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

class PcmStreamDecoder : public StreamDecoder {
public:
    // The format must have a frame size above zero, as it is used as a divisor; OpenStreamDecoder
    // lets through only 8 or 16 bits with 1 or 2 channels.
    PcmStreamDecoder(FilePtr file, const WaveFormat& format, long dataOffset, std::size_t dataSize)
        : m_file(std::move(file)), m_dataOffset(dataOffset), m_dataSize(dataSize) {
        m_rate = static_cast<int>(format.rate);
        m_channels = format.channels;
        m_bits = format.bits;
        // Drops a partial last frame: 1003 bytes of 16-bit stereo become 1000.
        m_dataSize -= m_dataSize % static_cast<std::size_t>(FrameBytes());
        // The search for chunks left the file position elsewhere, so this also makes the first
        // seek to the data.
        Rewind();
    }

    std::size_t Read(std::uint8_t* out, std::size_t bytes) override {
        // Limiting the read to the rest of the data keeps chunks that follow it from being played
        // as sound.
        bytes = std::min(bytes - bytes % static_cast<std::size_t>(FrameBytes()), m_dataSize - m_pos);
        std::size_t got = std::fread(out, 1, bytes, m_file.get());
        got -= got % static_cast<std::size_t>(FrameBytes());
        m_pos += got;
        return got;
    }

    bool Rewind() override {
        m_pos = 0;
        return std::fseek(m_file.get(), m_dataOffset, SEEK_SET) == 0;
    }

private:
    FilePtr m_file;
    long m_dataOffset;
    std::size_t m_dataSize;
    std::size_t m_pos = 0;
};

class Mp3StreamDecoder : public StreamDecoder {
public:
    bool Open(const std::string& hostPath) {
        if (!m_decoder.OpenFile(hostPath)) {
            return false;
        }
        m_rate = m_decoder.Rate();
        m_channels = m_decoder.Channels();
        m_bits = 16;
        return true;
    }
    std::size_t Read(std::uint8_t* out, std::size_t bytes) override { return m_decoder.Read(out, bytes); }
    bool Rewind() override { return m_decoder.Rewind(); }

private:
    Mp3Decoder m_decoder;
};

// Walks the chunks of a RIFF WAVE file for "fmt " and "data"; the data's size is cut to
// what the file holds.
bool FindWaveChunks(std::FILE* file, long fileSize, WaveFormat& format, long& dataOffset, std::size_t& dataSize) {
    bool haveFormat = false;
    long pos = 12;
    // The file's real length is the limit here; the size in the RIFF header is not looked at.
    while (pos + 8 <= fileSize) {
        std::uint8_t header[8];
        if (std::fseek(file, pos, SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8) {
            return false;
        }
        std::uint32_t size = CByteReader(header + 4, 4).U32();
        long body = pos + 8;
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            // At most 1024 bytes are read, so a huge declared size cannot cause a huge allocation.
            // The file already stands at the chunk body after the header read.
            std::vector<std::uint8_t> chunk(std::min<std::size_t>(size, 1024));
            if (std::fread(chunk.data(), 1, chunk.size(), file) != chunk.size() ||
                !ParseFormatChunk(chunk.data(), static_cast<std::uint32_t>(chunk.size()), format)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            dataOffset = body;
            // A declared size of 5000 in a file of 1044 bytes with the data at 44 gives 1000.
            dataSize = std::min<std::size_t>(size, static_cast<std::size_t>(fileSize - body));
            // The search ends at the data, so a "fmt " chunk must come before it.
            return haveFormat;
        }
        pos = body + static_cast<long>(size) + static_cast<long>(size & 1);
    }
    return false;
}

} // namespace

std::unique_ptr<StreamDecoder> OpenStreamDecoder(const std::string& hostPath) {
    FilePtr file(std::fopen(hostPath.c_str(), "rb"));
    if (!file) {
        return nullptr;
    }
    std::uint8_t head[12] = {};
    std::size_t got = std::fread(head, 1, sizeof(head), file.get());
    // A file shorter than 12 bytes fails this test and goes on to the MPEG path.
    if (IsRiffWave(head, got)) {
        std::fseek(file.get(), 0, SEEK_END);
        long fileSize = std::ftell(file.get());
        WaveFormat format;
        long dataOffset = 0;
        std::size_t dataSize = 0;
        if (!FindWaveChunks(file.get(), fileSize, format, dataOffset, dataSize)) {
            return nullptr;
        }
        std::uint16_t tag = EffectiveTag(format);
        if (tag == WAVE_FORMAT_PCM) {
            bool usable = (format.bits == 8 || format.bits == 16) && (format.channels == 1 || format.channels == 2);
            return usable ? std::make_unique<PcmStreamDecoder>(std::move(file), format, dataOffset, dataSize) : nullptr;
        }
        if (tag != WAVE_FORMAT_MPEG && tag != WAVE_FORMAT_MPEGLAYER3) {
            return nullptr;
        }
    }
    // Reached by files that are not RIFF waves and by waves with an MPEG tag. The handle is closed
    // first because the decoder opens the path itself.
    file.reset();
    auto mp3 = std::make_unique<Mp3StreamDecoder>();
    if (!mp3->Open(hostPath)) {
        return nullptr;
    }
    return mp3;
}

} // namespace platform::sound
