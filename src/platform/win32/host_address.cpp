/*
 * Looks up this machine's own host name and collects the IPv4 addresses it resolves to.
 */
#include "platform/win32/host_address.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

bool GetHostAddresses(std::vector<std::uint32_t>& out) {
    char name[256] = {};
    // One byte is held back so the zero-filled buffer stays terminated even if the name is cut.
    if (gethostname(name, sizeof(name) - 1) != 0) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Fixing one socket type keeps getaddrinfo from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) {
        return false;
    }
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
            sockaddr_in address{};
            std::memcpy(&address, entry->ai_addr, sizeof(address));
            out.push_back(address.sin_addr.s_addr);
        }
    }
    freeaddrinfo(found);
    return true;
}

} // namespace platform
