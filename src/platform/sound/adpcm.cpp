/*
 * Decodes two block-based 4-bit sound formats, IMA and Microsoft ADPCM, into interleaved 16-bit
 * samples. Each block starts with a header that resets the state of every channel, so blocks
 * decode independently of each other. The public functions check the format, work out the frames
 * per block, walk the data block by block and finally cut the result to the declared length. The
 * block functions append to the output and rely on the caller for a complete header and a valid
 * channel count.
 */
#include "platform/sound/adpcm.h"

#include <algorithm>

#include "platform/io/byte_reader.h"

namespace platform::sound {
namespace {

// Sizes the state arrays in the block decoders; UsableFormat turns away formats with more
// channels.
constexpr int kMaxChannels = 8;

const int kImaSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                           25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                           88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                           307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                           1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                           3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                           12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Small nibbles lower the step index by one and large ones raise it by up to 8. The sign bit has
// no influence, so both halves are equal.
const int kImaIndexStep[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Factors in 1/256 units: 230 shrinks delta to about 0.9 of its value, 768 triples it. The
// predictor coefficients below use the same scale, with 256 as 1.0.
const int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
const int kMsStandardCoefs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// The index must stay within 0 to 88, the bounds of kImaSteps; the header reader and Decode both
// clamp it.
struct ImaChannel {
    int predictor = 0;
    int index = 0;

    // Adds up the step fractions picked by the low three bits, with bit 3 as the sign. From
    // predictor 0 and index 0, nibble 7 uses step 7: 0 + 7 + 3 + 1 = 11, and the index becomes 8.
    std::int16_t Decode(int nibble) {
        int step = kImaSteps[index];
        int diff = step >> 3;
        if (nibble & 4) {
            diff += step;
        }
        if (nibble & 2) {
            diff += step >> 1;
        }
        if (nibble & 1) {
            diff += step >> 2;
        }
        predictor = Clamp16((nibble & 8) ? predictor - diff : predictor + diff);
        index = std::clamp(index + kImaIndexStep[nibble], 0, 88);
        return static_cast<std::int16_t>(predictor);
    }
};

struct MsChannel {
    int coef1 = 0;
    int coef2 = 0;
    int delta = 0;
    int sample1 = 0;
    int sample2 = 0;

    // Predicts from the last two samples and corrects by the signed nibble times delta. With
    // coefficients 256 and 0, sample1 100 and delta 16, nibble 15 counts as -1 and gives 84; delta
    // would fall to 14 but is held at 16.
    std::int16_t Decode(int nibble) {
        int predicted = (sample1 * coef1 + sample2 * coef2) >> 8;
        int signedNibble = nibble - ((nibble & 8) << 1);
        int sample = Clamp16(predicted + signedNibble * delta);
        delta = std::max((kMsAdapt[nibble] * delta) >> 8, 16);
        sample2 = sample1;
        sample1 = sample;
        return static_cast<std::int16_t>(sample);
    }
};

// Frames per block given in the format's extra bytes, 0 when absent.
std::uint32_t DeclaredFramesPerBlock(const WaveFormat& format) {
    if (format.extra.size() < 2) {
        return 0;
    }
    return static_cast<std::uint32_t>(format.extra[0] | (format.extra[1] << 8));
}

// In frames per channel. Without a declared length the limit is the largest size_t, which the data
// never reaches.
std::size_t FrameLimit(const WaveImage& wave) { return wave.hasFact ? wave.factSamples : static_cast<std::size_t>(-1); }

void DecodeImaBlock(const std::uint8_t* block, std::size_t bytes, int channels, std::size_t framesPerBlock,
                    std::vector<std::int16_t>& out) {
    ImaChannel state[kMaxChannels];
    std::size_t header = 4 * static_cast<std::size_t>(channels);
    CByteReader reader(block, bytes);
    for (int c = 0; c < channels; ++c) {
        state[c].predictor = reader.I16();
        state[c].index = std::clamp<int>(reader.U8(), 0, 88);
        reader.Skip(1);
    }
    // Division drops an incomplete group at the end of a short block. A mono block of 256 bytes
    // has 63 groups, so 1 + 63 * 8 = 505 frames, the first taken straight from the header.
    std::size_t groups = (bytes - header) / header; // 4 bytes (8 nibbles) per channel each
    std::size_t frames = std::min(framesPerBlock, 1 + groups * 8);
    std::size_t first = out.size();
    out.resize(first + frames * channels);
    for (int c = 0; c < channels; ++c) {
        out[first + c] = static_cast<std::int16_t>(state[c].predictor);
    }
    for (std::size_t g = 0; g < groups; ++g) {
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t* bytes4 = block + header + (g * channels + c) * 4;
            for (int n = 0; n < 8; ++n) {
                std::size_t frame = 1 + g * 8 + n;
                // The low nibble of each byte comes first, the reverse of the order in
                // DecodeMsBlock.
                int nibble = (n & 1) ? (bytes4[n / 2] >> 4) : (bytes4[n / 2] & 0x0F);
                std::int16_t sample = state[c].Decode(nibble);
                // The last group may run past the declared frame count; those samples are decoded
                // but not stored.
                if (frame < frames) {
                    out[first + frame * channels + c] = sample;
                }
            }
        }
    }
}

// The header groups its fields by kind, not by channel, hence one loop for each: 1 + 2 + 2 + 2 = 7
// bytes a channel. A predictor number outside the table returns false before `out` is changed.
bool DecodeMsBlock(const std::uint8_t* block, std::size_t bytes, int channels, std::size_t framesPerBlock,
                   const std::vector<std::pair<int, int>>& coefs, std::vector<std::int16_t>& out) {
    MsChannel state[kMaxChannels];
    CByteReader reader(block, bytes);
    for (int c = 0; c < channels; ++c) {
        std::uint8_t predictor = reader.U8();
        if (predictor >= coefs.size()) {
            return false;
        }
        state[c].coef1 = coefs[predictor].first;
        state[c].coef2 = coefs[predictor].second;
    }
    for (int c = 0; c < channels; ++c) {
        state[c].delta = reader.I16();
    }
    for (int c = 0; c < channels; ++c) {
        state[c].sample1 = reader.I16();
    }
    for (int c = 0; c < channels; ++c) {
        state[c].sample2 = reader.I16();
    }
    // A mono block of 256 bytes leaves 249 data bytes, or 498 nibbles, so 500 frames with the two
    // from the header.
    std::size_t nibbles = (bytes - 7 * static_cast<std::size_t>(channels)) * 2;
    std::size_t frames = std::min(framesPerBlock, 2 + nibbles / channels);
    std::size_t first = out.size();
    out.resize(first + frames * channels);
    for (int c = 0; c < channels; ++c) {
        // sample2 is the older of the two header samples, so it goes out first. The second is
        // written only if the declared count leaves room for it.
        out[first + c] = static_cast<std::int16_t>(state[c].sample2);
        if (frames > 1) {
            out[first + channels + c] = static_cast<std::int16_t>(state[c].sample1);
        }
    }
    const std::uint8_t* data = block + 7 * channels;
    for (std::size_t i = 2 * channels; i < frames * channels; ++i) {
        std::size_t n = i - 2 * channels; // nibble number, high nibble first
        int nibble = (n & 1) ? (data[n / 2] & 0x0F) : (data[n / 2] >> 4);
        out[first + i] = state[i % channels].Decode(nibble);
    }
    return true;
}

// A block must be larger than its header: this keeps the subtractions in the callers from wrapping
// and guarantees that their loops advance.
bool UsableFormat(const WaveImage& wave, std::size_t headerPerChannel) {
    const WaveFormat& f = wave.format;
    return f.channels >= 1 && f.channels <= kMaxChannels && f.blockAlign > headerPerChannel * f.channels;
}

} // namespace

bool DecodeImaAdpcm(const WaveImage& wave, std::vector<std::int16_t>& out) {
    out.clear();
    if (!UsableFormat(wave, 4)) {
        return false;
    }
    const int channels = wave.format.channels;
    const std::size_t blockAlign = wave.format.blockAlign;
    const std::size_t header = 4 * static_cast<std::size_t>(channels);
    std::size_t framesPerBlock = 1 + (blockAlign - header) / header * 8;
    if (std::uint32_t declared = DeclaredFramesPerBlock(wave.format); declared > 0) {
        framesPerBlock = std::min<std::size_t>(framesPerBlock, declared);
    }
    const std::size_t limit = FrameLimit(wave);
    // The last block may be shorter than blockAlign and is decoded as far as it goes, provided
    // that its header is complete.
    for (std::size_t pos = 0; pos + header <= wave.dataSize && out.size() / channels < limit; pos += blockAlign) {
        std::size_t bytes = std::min<std::size_t>(blockAlign, wave.dataSize - pos);
        DecodeImaBlock(wave.data + pos, bytes, channels, framesPerBlock, out);
    }
    // Without a declared length the product wraps, but with at most 8 channels it stays within 8
    // of the largest size_t, so nothing is cut.
    out.resize(std::min(out.size(), limit * channels));
    return true;
}

bool DecodeMsAdpcm(const WaveImage& wave, std::vector<std::int16_t>& out) {
    out.clear();
    if (!UsableFormat(wave, 7)) {
        return false;
    }
    const int channels = wave.format.channels;
    const std::size_t blockAlign = wave.format.blockAlign;
    const std::size_t header = 7 * static_cast<std::size_t>(channels);
    std::size_t framesPerBlock = 2 + (blockAlign - header) * 2 / channels;
    std::vector<std::pair<int, int>> coefs;
    const std::vector<std::uint8_t>& extra = wave.format.extra;
    if (extra.size() >= 4) {
        if (std::uint32_t declared = DeclaredFramesPerBlock(wave.format); declared > 0) {
            framesPerBlock = std::min<std::size_t>(framesPerBlock, declared);
        }
        CByteReader reader(extra.data() + 2, extra.size() - 2);
        std::uint16_t count = reader.U16();
        // Stops at the end of the extra bytes even when the count promises more pairs. The two
        // reads are separate statements because the evaluation order of function arguments is not
        // fixed.
        for (std::uint16_t i = 0; i < count && reader.Remaining() >= 4; ++i) {
            int c1 = reader.I16();
            int c2 = reader.I16();
            coefs.emplace_back(c1, c2);
        }
    }
    if (coefs.empty()) {
        for (const auto& pair : kMsStandardCoefs) {
            coefs.emplace_back(pair[0], pair[1]);
        }
    }
    const std::size_t limit = FrameLimit(wave);
    for (std::size_t pos = 0; pos + header <= wave.dataSize && out.size() / channels < limit; pos += blockAlign) {
        std::size_t bytes = std::min<std::size_t>(blockAlign, wave.dataSize - pos);
        if (!DecodeMsBlock(wave.data + pos, bytes, channels, framesPerBlock, coefs, out)) {
            // The blocks decoded before it are kept, and the function still returns true.
            break; // a damaged block ends the sound
        }
    }
    out.resize(std::min(out.size(), limit * channels));
    return true;
}

} // namespace platform::sound
