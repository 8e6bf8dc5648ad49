// The hardware address of this host's first network adapter (loopback left out).
#pragma once

#include <cstdint>

namespace platform {

// The six bytes of the first adapter in name order that has a non-zero address; false
// when there is none or the system cannot be asked.
bool GetAdapterAddress(std::uint8_t out[6]);

} // namespace platform
