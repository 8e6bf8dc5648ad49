// A 32-bit float appended to a byte writer as its little-endian bits: the data-file
// writers of the tests, tools and demo world write the formats' float fields with it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/io/byte_writer.h"

inline void WriteF32(CByteWriter& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    out.U32(bits);
}
