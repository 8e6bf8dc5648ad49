// Fixed header fields of a replay recording, built from a short text (zero-padded), for the
// calls that take the fields whole.
#pragma once

#include <cstddef>
#include <cstring>

#include "modes/replay/replay_mgr.h"

namespace testsupport {

template <std::size_t N> struct SReplayField {
    using Array = char[N];
    char bytes[N] = {};
    explicit SReplayField(const char* text) { std::strncpy(bytes, text, N); }
    operator const Array&() const { return bytes; }
};

inline SReplayField<SReplayHeader::kNameSize> ReplayNameField(const char* text) {
    return SReplayField<SReplayHeader::kNameSize>(text);
}
inline SReplayField<SReplayHeader::kMapSize> ReplayMapField(const char* text) {
    return SReplayField<SReplayHeader::kMapSize>(text);
}

} // namespace testsupport
