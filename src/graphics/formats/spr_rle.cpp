/*
 * Converts palette images between plain index bytes and the run-length stream. One reading loop,
 * WalkSprRle, serves decoding, checking and refitting, and one writer, RunEncoder, serves encoding
 * and refitting, so these agree on how zero runs, short streams and overlong streams are treated.
 * CSprRleCursor reads the same format one pixel at a time and keeps its place between calls.
 * Halving works on plain indices, so a stream has to be decoded before it and encoded again after
 * it.
 */
#include "graphics/formats/spr_rle.h"

#include <algorithm>

namespace {

// The count is a single byte, so longer runs are split: 300 pixels of index 0 become 0, 255, 0,
// 45.
constexpr int kMaxRun = 255;

// Walks the stream as an image of exactly `count` pixels; `put` receives (first pixel,
// index, repeat) for every pixel group. Pixels the stream does not reach are index 0
// (a zero byte without its count stands for one pixel), and whatever would pass the
// image is cut. True when the stream filled the image exactly.
template <class Put> bool WalkSprRle(const BYTE* stream, std::size_t length, std::size_t count, Put put) {
    std::size_t pos = 0;
    std::size_t pixels = 0;
    bool exact = true;
    while (pos < length && pixels < count) {
        BYTE b = stream[pos++];
        std::size_t repeat = 1;
        if (b == 0) {
            if (pos < length) {
                BYTE n = stream[pos++];
                repeat = n == 0 ? 1 : n;
            } else {
                exact = false;
            }
        }
        // The loop condition keeps pixels below count, so the subtraction cannot wrap. With count
        // 10 and 8 pixels done, a run of 5 is cut to 2.
        if (repeat > count - pixels) {
            repeat = count - pixels;
            exact = false;
        }
        put(pixels, b, repeat);
        pixels += repeat;
    }
    if (pos < length) {
        exact = false;
    }
    if (pixels < count) {
        put(pixels, BYTE{0}, count - pixels);
        exact = false;
    }
    return exact;
}

// The encoder's rules, fed pixel groups.
class RunEncoder {
public:
    // Keeps a reference, so the vector must outlive the encoder. There is no flush on destruction:
    // the caller ends with EndRun, or a closing zero run would lack its count.
    explicit RunEncoder(std::vector<BYTE>& out) : m_out(out) {}

    void Put(BYTE index, std::size_t repeat) {
        if (index != 0) {
            EndRun();
            m_out.insert(m_out.end(), repeat, index);
            return;
        }
        // The zero byte goes out when a run opens and its count only when the run ends, which lets
        // a run grow over several calls: 5, 0, 0, 7 gives 5, 0, 2, 7.
        while (repeat > 0) {
            if (m_run == 0) {
                m_out.push_back(0);
                m_run = 1;
                --repeat;
                continue;
            }
            const std::size_t taken = std::min<std::size_t>(repeat, kMaxRun - m_run);
            m_run += static_cast<int>(taken);
            repeat -= taken;
            if (m_run == kMaxRun) {
                EndRun();
            }
        }
    }

    // Emits the count of a run still open.
    void EndRun() {
        if (m_run > 0) {
            m_out.push_back(static_cast<BYTE>(m_run));
            m_run = 0;
        }
    }

private:
    std::vector<BYTE>& m_out;
    // 0 when no run is open; between calls an open run holds 1 to 254, as 255 is written out at
    // once.
    int m_run = 0;
};

} // namespace

std::vector<BYTE> EncodeSprRle(const BYTE* indices, std::size_t count) {
    std::vector<BYTE> out;
    // Only a first guess: isolated zeros take two bytes each, so the vector may still grow.
    out.reserve(count / 2 + 16);
    RunEncoder encoder(out);
    for (std::size_t i = 0; i < count; ++i) {
        encoder.Put(indices[i], 1);
    }
    encoder.EndRun();
    return out;
}

// Writes all count bytes of out even when it returns false.
bool DecodeSprRle(const BYTE* stream, std::size_t length, BYTE* out, std::size_t count) {
    return WalkSprRle(stream, length, count,
                      [out](std::size_t at, BYTE index, std::size_t repeat) { std::fill_n(out + at, repeat, index); });
}

bool CheckSprRle(const BYTE* stream, std::size_t length, std::size_t count) {
    return WalkSprRle(stream, length, count, [](std::size_t, BYTE, std::size_t) {});
}

// Neighbouring zero runs merge on the way through: 0, 2, 0, 3 fitted to 5 pixels becomes 0, 5.
std::vector<BYTE> FitSprRle(const BYTE* stream, std::size_t length, std::size_t count) {
    std::vector<BYTE> out;
    RunEncoder encoder(out);
    WalkSprRle(stream, length, count,
               [&encoder](std::size_t, BYTE index, std::size_t repeat) { encoder.Put(index, repeat); });
    encoder.EndRun();
    return out;
}

BYTE CSprRleCursor::Next() {
    if (m_run > 0) {
        --m_run;
        return 0;
    }
    if (m_pos >= m_length) {
        return 0;
    }
    const BYTE b = m_stream[m_pos++];
    if (b == 0) {
        // The zero returned now is the run's first pixel, hence one less. ReadCount gives at least
        // 1, so m_run cannot wrap.
        m_run = ReadCount() - 1;
    }
    return b;
}

std::size_t CSprRleCursor::ReadCount() {
    const BYTE n = m_pos < m_length ? m_stream[m_pos++] : 1;
    return n == 0 ? 1 : n;
}

std::vector<BYTE> HalveSprImage(const BYTE* indices, int width, int height, bool halfWidth, bool halfHeight,
                                int* newWidth, int* newHeight) {
    // An odd last column is dropped: width 5 keeps columns 0 and 2, and width 1 leaves an empty
    // image.
    const int w = halfWidth ? width / 2 : width;
    const int h = halfHeight ? height / 2 : height;
    const int stepX = halfWidth ? 2 : 1;
    const int stepY = halfHeight ? 2 : 1;
    std::vector<BYTE> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int i = 0; i < h; ++i) {
        // Source rows are always a full width apart, also when the columns are halved.
        const BYTE* row = indices + static_cast<std::size_t>(i * stepY) * static_cast<std::size_t>(width);
        for (int j = 0; j < w; ++j) {
            out[static_cast<std::size_t>(i) * static_cast<std::size_t>(w) + static_cast<std::size_t>(j)] =
                row[j * stepX];
        }
    }
    *newWidth = w;
    *newHeight = h;
    return out;
}
