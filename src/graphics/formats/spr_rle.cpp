#include "graphics/formats/spr_rle.h"

#include <algorithm>

namespace {

constexpr int kMaxRun = 255;

// Walks the stream; `put` receives (index, repeat) for every pixel group. Stops with
// false on a malformed stream or when the groups would pass `count` pixels.
template <class Put> bool WalkSprRle(const BYTE* stream, std::size_t length, std::size_t count, Put put) {
    std::size_t pos = 0;
    std::size_t pixels = 0;
    while (pos < length) {
        BYTE b = stream[pos++];
        std::size_t repeat = 1;
        if (b == 0) {
            if (pos >= length) {
                return false; // a zero byte without its count
            }
            BYTE n = stream[pos++];
            repeat = n == 0 ? 1 : n;
        }
        if (repeat > count - pixels) {
            return false;
        }
        put(pixels, b, repeat);
        pixels += repeat;
    }
    return pixels == count;
}

} // namespace

std::vector<BYTE> EncodeSprRle(const BYTE* indices, std::size_t count) {
    std::vector<BYTE> out;
    out.reserve(count / 2 + 16);
    int run = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BYTE b = indices[i];
        if (b == 0) {
            if (run == 0) {
                out.push_back(0);
                run = 1;
            } else if (++run == kMaxRun) {
                out.push_back(static_cast<BYTE>(run));
                run = 0;
            }
        } else {
            if (run > 0) {
                out.push_back(static_cast<BYTE>(run));
                run = 0;
            }
            out.push_back(b);
        }
    }
    if (run > 0) {
        out.push_back(static_cast<BYTE>(run));
    }
    return out;
}

bool DecodeSprRle(const BYTE* stream, std::size_t length, BYTE* out, std::size_t count) {
    return WalkSprRle(stream, length, count, [out](std::size_t at, BYTE index, std::size_t repeat) {
        for (std::size_t k = 0; k < repeat; ++k) {
            out[at + k] = index;
        }
    });
}

bool CheckSprRle(const BYTE* stream, std::size_t length, std::size_t count) {
    return WalkSprRle(stream, length, count, [](std::size_t, BYTE, std::size_t) {});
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
        m_run = ReadCount() - 1;
    }
    return b;
}

void CSprRleCursor::Skip(std::int64_t count) {
    while (count > 0) {
        if (m_run > 0) {
            const std::int64_t taken = std::min<std::int64_t>(static_cast<std::int64_t>(m_run), count);
            m_run -= static_cast<std::size_t>(taken);
            count -= taken;
        } else if (m_pos >= m_length) {
            return;
        } else if (m_stream[m_pos++] != 0) {
            --count;
        } else {
            m_run = ReadCount();
        }
    }
}

std::size_t CSprRleCursor::ReadCount() {
    const BYTE n = m_pos < m_length ? m_stream[m_pos++] : 1;
    return n == 0 ? 1 : n;
}

std::vector<BYTE> HalveSprImage(const BYTE* indices, int width, int height, bool halfWidth, bool halfHeight,
                                int* newWidth, int* newHeight) {
    const int w = halfWidth ? width / 2 : width;
    const int h = halfHeight ? height / 2 : height;
    const int stepX = halfWidth ? 2 : 1;
    const int stepY = halfHeight ? 2 : 1;
    std::vector<BYTE> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int i = 0; i < h; ++i) {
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
