/*
 * Reads and writes RIFF WAVE data held in memory, and recognises plain MPEG audio. ParseWave
 * checks the outer header, walks the chunks and hands the "fmt " body to ParseFormatChunk;
 * EffectiveTag then tells which encoding that format means. No sample data is copied: the parsed
 * image points into the caller's memory, which must outlive it. MpegLayer works apart from this,
 * on frame headers alone.
 */
#include "platform/sound/riff_wave.h"

#include <algorithm>
#include <cstring>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace platform::sound {
namespace {

constexpr std::uint16_t kTagExtensible = 0xFFFE;

bool HasId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

} // namespace

bool ParseFormatChunk(const std::uint8_t* chunk, std::uint32_t size, WaveFormat& out) {
    if (size < 16) {
        return false;
    }
    CByteReader reader(chunk, size);
    out.tag = reader.U16();
    out.channels = reader.U16();
    out.rate = reader.U32();
    out.byteRate = reader.U32();
    out.blockAlign = reader.U16();
    out.bits = reader.U16();
    out.extra.clear();
    std::uint16_t extraSize = 0;
    if (reader.Remaining() >= 2 && reader.U16(extraSize)) {
        // The announced count is cut to what the chunk holds: a 20-byte chunk that announces 22
        // extra bytes has 2 left after the count, so 2 are kept.
        std::size_t count = std::min<std::size_t>(extraSize, reader.Remaining());
        out.extra.assign(reader.Current(), reader.Current() + count);
    }
    return out.channels > 0 && out.rate > 0 && out.blockAlign > 0;
}

bool IsRiffWave(const void* image, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(image);
    return image && size >= 12 && HasId(p, "RIFF") && HasId(p + 8, "WAVE");
}

bool ParseWave(const void* image, std::size_t size, WaveImage& out) {
    // With an unknown size only the 12 header bytes are checked here; the RIFF size then sets the
    // limit.
    if (!IsRiffWave(image, size == kUnknownSize ? 12 : size)) {
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(image);
    std::uint32_t riffSize = 0;
    CByteReader(p + 4, 4).U32(riffSize);
    // The RIFF size leaves out its own 8-byte header, and must cover at least the four bytes of
    // "WAVE".
    std::size_t riffEnd = std::size_t{8} + riffSize;
    if (riffSize < 4 || (size != kUnknownSize && riffEnd > size)) {
        return false;
    }
    out = WaveImage{};
    bool haveFormat = false;
    bool haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        std::uint32_t chunkSize = 0;
        CByteReader(p + pos + 4, 4).U32(chunkSize);
        const std::uint8_t* body = p + pos + 8;
        // The subtraction cannot wrap, because the loop condition has already shown that pos + 8
        // fits.
        if (chunkSize > riffEnd - pos - 8) {
            return false; // a chunk running past the RIFF
        }
        // The first "fmt " and the first "data" chunk count; later ones are stepped over like
        // unknown chunks.
        if (HasId(p + pos, "fmt ") && !haveFormat) {
            if (!ParseFormatChunk(body, chunkSize, out.format)) {
                return false;
            }
            haveFormat = true;
        } else if (HasId(p + pos, "data") && !haveData) {
            out.data = body;
            out.dataSize = chunkSize;
            haveData = true;
        } else if (HasId(p + pos, "fact") && chunkSize >= 4) {
            out.hasFact = true;
            CByteReader(body, 4).U32(out.factSamples);
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        pos += std::size_t{8} + chunkSize + (chunkSize & 1);
    }
    return haveFormat && haveData;
}

std::uint16_t EffectiveTag(const WaveFormat& format) {
    if (format.tag == kTagExtensible && format.extra.size() >= 8) {
        // valid bits (2), channel mask (4), then the sub-format GUID whose first two bytes are the tag
        return static_cast<std::uint16_t>(format.extra[6] | (format.extra[7] << 8));
    }
    return format.tag;
}

int MpegLayer(const void* data, std::size_t size) {
    static const int kBitrates[2][3][16] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
                                             {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
                                             {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
                                            {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}}};
    // Indexed by the raw version bits; the zero row belongs to version 1, which is rejected before
    // the rate is used as a divisor.
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t pos = 0;
    if (size >= 10 && std::memcmp(p, "ID3", 3) == 0) {
        // The tag size holds 7 bits per byte: 00 00 02 01 gives 2 * 128 + 1 = 257, so the audio
        // begins at 267 after the 10-byte tag header. A flagged footer adds 10 more.
        std::size_t tag = (std::size_t{p[6]} & 0x7F) << 21 | (std::size_t{p[7]} & 0x7F) << 14 |
                          (std::size_t{p[8]} & 0x7F) << 7 | (std::size_t{p[9]} & 0x7F);
        pos = 10 + tag + ((p[5] & 0x10) ? 10 : 0);
    }
    // One frame header, and the next one too when the data holds it.
    int layer = 0;
    for (int frame = 0; frame < 2; ++frame) {
        if (pos + 4 > size) {
            return frame == 0 ? 0 : layer;
        }
        const std::uint8_t* h = p + pos;
        int version = (h[1] >> 3) & 3; // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
        int thisLayer = 4 - ((h[1] >> 1) & 3);
        int bitrateIndex = h[2] >> 4;
        int rateIndex = (h[2] >> 2) & 3;
        // These checks must precede the table lookups, which would otherwise meet layer 4 or the
        // unusable entries. A second frame of another layer means that the first match was chance.
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || thisLayer == 4 || bitrateIndex == 15 ||
            rateIndex == 3 || (frame == 1 && thisLayer != layer)) {
            return 0;
        }
        layer = thisLayer;
        int kbps = kBitrates[version == 3 ? 0 : 1][layer - 1][bitrateIndex];
        int rate = kRates[version][rateIndex];
        int padding = (h[2] >> 1) & 1;
        if (kbps == 0) {
            return layer; // free format: no length to step over
        }
        std::size_t length = 0;
        // Layer 1 counts its padding in units of 4 bytes, the others in single bytes. MPEG-1 layer
        // 3 at 128 kbps and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        if (layer == 1) {
            length = static_cast<std::size_t>((12 * kbps * 1000 / rate + padding) * 4);
        } else if (layer == 3 && version != 3) {
            length = static_cast<std::size_t>(72 * kbps * 1000 / rate + padding);
        } else {
            length = static_cast<std::size_t>(144 * kbps * 1000 / rate + padding);
        }
        pos += length;
    }
    return layer;
}

std::string PcmWaveHeader(int channels, std::uint32_t rate, std::uint32_t dataBytes) {
    CByteWriter w;
    w.Bytes("RIFF", 4);
    // 36 is the 44-byte header less the 8 bytes that the RIFF size leaves out.
    w.U32(36 + dataBytes);
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(channels));
    w.U32(rate);
    w.U32(rate * static_cast<std::uint32_t>(channels) * 2);
    w.U16(static_cast<std::uint16_t>(channels * 2));
    w.U16(16);
    w.Bytes("data", 4);
    w.U32(dataBytes);
    return w.Data();
}

} // namespace platform::sound
