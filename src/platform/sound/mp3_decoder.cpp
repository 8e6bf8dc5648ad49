/*
 * Wraps one libmpg123 handle that delivers interleaved 16-bit samples. Both ways of opening create
 * a fresh handle, attach the input and then fix the rate and channel count from the stream; a
 * failure on the way closes the handle again, so an existing handle between calls means a known
 * format. Reading goes on until the data ends, fails or changes format, which sets an end flag
 * that only a rewind or a new opening clears.
 */
#include "platform/sound/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>
#include <sys/types.h>

namespace platform::sound {

static_assert(sizeof(long) == sizeof(off_t), "the memory reader passes offsets as long");

void InitMpg123() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

Mp3Decoder::~Mp3Decoder() { Close(); }

// May be called repeatedly. The memory record is reset only after the handle is gone, because the
// handle reads through a pointer to it.
void Mp3Decoder::Close() {
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
    m_memory = Memory{};
    m_rate = 0;
    m_channels = 0;
    m_ended = false;
}

bool Mp3Decoder::Create() {
    Close();
    InitMpg123();
    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (!m_handle) {
        return false;
    }
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Sixteen-bit signed output at whatever rate and channel count the stream has.
    mpg123_format_none(m_handle);
    // All output formats were switched off above; allowing 16-bit samples at each supported rate,
    // mono and stereo, lets the stream's own format through without conversion.
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    return true;
}

bool Mp3Decoder::FixFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
        channels > 2 || encoding != MPG123_ENC_SIGNED_16) {
        Close();
        return false;
    }
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    return true;
}

bool Mp3Decoder::OpenFile(const std::string& hostPath) {
    if (!Create() || mpg123_open(m_handle, hostPath.c_str()) != MPG123_OK) {
        Close();
        return false;
    }
    return FixFormat();
}

long Mp3Decoder::ReadMemory(void* handle, void* buffer, std::size_t count) {
    auto* memory = static_cast<Memory*>(handle);
    // The position never exceeds the size, which SeekMemory also ensures, so the difference cannot
    // wrap. At the end 0 is returned, which libmpg123 takes as the end of the input.
    std::size_t n = std::min(count, memory->size - memory->pos);
    std::copy_n(memory->data + memory->pos, n, static_cast<std::uint8_t*>(buffer));
    memory->pos += n;
    return static_cast<long>(n);
}

long Mp3Decoder::SeekMemory(void* handle, long offset, int whence) {
    auto* memory = static_cast<Memory*>(handle);
    long base = whence == SEEK_SET   ? 0
                : whence == SEEK_CUR ? static_cast<long>(memory->pos)
                                     : static_cast<long>(memory->size);
    long target = base + offset;
    // A target equal to the size is allowed. With 1000 bytes, an offset of -128 from the end gives
    // 872; a target outside 0 to 1000 fails and leaves the position alone.
    if (target < 0 || target > static_cast<long>(memory->size)) {
        return -1;
    }
    memory->pos = static_cast<std::size_t>(target);
    return target;
}

bool Mp3Decoder::OpenMemory(const void* data, std::size_t size) {
    if (!data || !Create()) {
        return false;
    }
    // Set after Create, whose Close would wipe it. The handle keeps the address of this member, so
    // the decoder must stay where it is while open.
    m_memory = Memory{static_cast<const std::uint8_t*>(data), size, 0};
    if (mpg123_replace_reader_handle(m_handle, &Mp3Decoder::ReadMemory, &Mp3Decoder::SeekMemory, nullptr) !=
            MPG123_OK ||
        mpg123_open_handle(m_handle, &m_memory) != MPG123_OK) {
        Close();
        return false;
    }
    return FixFormat();
}

std::size_t Mp3Decoder::Read(std::uint8_t* out, std::size_t bytes) {
    if (!m_handle || m_ended) {
        return 0;
    }
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(m_channels);
    // Rounds down to whole frames: in stereo, a request for 1001 bytes becomes 1000.
    bytes -= bytes % frameBytes;
    std::size_t total = 0;
    while (total < bytes) {
        std::size_t done = 0;
        int result = mpg123_read(m_handle, out + total, bytes - total, &done);
        // Added before the result is judged, because samples can arrive together with an end or
        // error code.
        total += done;
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            // A notice that repeats the known format is ignored and reading continues.
            if (rate != m_rate || channels != m_channels) {
                m_ended = true; // one format per sound: a change ends it
                break;
            }
        } else if (result != MPG123_OK) {
            m_ended = true; // MPG123_DONE or an error
            break;
        } else if (done == 0) {
            m_ended = true;
            break;
        }
    }
    return total - total % frameBytes;
}

bool Mp3Decoder::Rewind() {
    if (!m_handle || mpg123_seek(m_handle, 0, SEEK_SET) < 0) {
        return false;
    }
    // Without this, Read would go on returning 0 after the end was reached once; a failed seek
    // leaves the flag as it was.
    m_ended = false;
    return true;
}

} // namespace platform::sound
