// This host's own IPv4 addresses, as gethostname and gethostbyname give them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Appends the addresses (network byte order) in the order the lookup returns them;
// false when the host name or the lookup fails.
bool GetHostAddresses(std::vector<std::uint32_t>& out);

} // namespace platform
