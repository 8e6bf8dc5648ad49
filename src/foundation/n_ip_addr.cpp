/*
 * Reads IPv4 text into a 32-bit address, writes it back as text and picks one of the host's
 * addresses by whether it is private. Parsing builds the value in host order and swaps it to
 * network order as its last step. Printing and the range tests swap back first, so shifts and
 * comparisons here work on host order while callers hold network order.
 */
#include "foundation/n_ip_addr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32/host_address.h"

namespace {

constexpr std::uint32_t kNoAddress = 0xFFFFFFFF;

// Network order keeps the first octet in the first byte in memory.
std::uint32_t NetworkToHost(std::uint32_t address) {
    unsigned char bytes[4];
    std::memcpy(bytes, &address, sizeof(bytes));
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

std::uint32_t HostToNetwork(std::uint32_t value) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                              static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    std::uint32_t address = 0;
    std::memcpy(&address, bytes, sizeof(address));
    return address;
}

bool IsDigitOf(char c, int base) {
    if (base == 16) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    // Base 8 ends at '7', so "08" stops after its zero and the 8 left over makes ParseIPv4Address
    // refuse the text.
    return c >= '0' && c < static_cast<char>('0' + base);
}

// One part of an address; false when it has no digits or does not fit 32 bits.
bool ParsePart(const char*& p, std::uint32_t& value) {
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    const char* start = p;
    std::uint64_t total = 0;
    while (IsDigitOf(*p, base)) {
        // Setting bit 0x20 folds A-F onto a-f, so 'B' and 'b' both give 11.
        int digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
        total = total * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Tested after each digit, so the 64-bit total stays far too small to wrap however long
        // the text is.
        if (total > 0xFFFFFFFFull) {
            return false;
        }
        ++p;
    }
    value = static_cast<std::uint32_t>(total);
    return p != start || base == 8 || base == 16; // "0" is a part, "0x" reads as 0 like inet_aton
}

} // namespace

std::uint32_t ParseIPv4Address(const char* text) {
    if (text == nullptr) {
        return kNoAddress;
    }
    std::uint32_t parts[4] = {};
    int count = 0;
    const char* p = text;
    while (true) {
        // The count is tested first, so "1.2.3.4." fails here and parts[4] is not written.
        if (count == 4 || !ParsePart(p, parts[count])) {
            return kNoAddress;
        }
        ++count;
        if (*p != '.') {
            break;
        }
        ++p;
    }
    if (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') {
        return kNoAddress;
    }
    std::uint32_t value = 0;
    switch (count) {
    case 1: value = parts[0]; break;
    case 2:
        if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) {
            return kNoAddress;
        }
        value = (parts[0] << 24) | parts[1];
        break;
    case 3:
        if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) {
            return kNoAddress;
        }
        value = (parts[0] << 24) | (parts[1] << 16) | parts[2];
        break;
    default:
        if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFF || parts[3] > 0xFF) {
            return kNoAddress;
        }
        value = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
        break;
    }
    return HostToNetwork(value);
}

NIPAddr::NIPAddr(const char* text) : m_address(ParseIPv4Address(text)) {}

void NIPAddr::SetText(const char* text) { m_address = ParseIPv4Address(text); }

const char* NIPAddr::ToString() const {
    thread_local char text[16];
    std::uint32_t value = NetworkToHost(m_address);
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                  value & 0xFF);
    return text;
}

bool IsPrivateAddress(std::uint32_t address) {
    std::uint32_t value = NetworkToHost(address);
    return (value >= 0x0A000000 && value <= 0x0AFFFFFF) || (value >= 0xAC100000 && value <= 0xAC1FFFFF) ||
           (value >= 0xC0A80000 && value <= 0xC0A8FFFF);
}

std::uint32_t ChooseLocalAddress(const std::vector<std::uint32_t>& addresses, std::uint8_t mode) {
    if (mode > 1) {
        return 0;
    }
    for (std::uint32_t address : addresses) {
        if (IsPrivateAddress(address) == (mode == 0)) {
            return address;
        }
    }
    return 0;
}

std::uint32_t GetLocalAddress(std::uint8_t mode) {
    if (mode > 1) {
        return 0;
    }
    std::vector<std::uint32_t> addresses;
    if (!platform::GetHostAddresses(addresses)) {
        return 0;
    }
    return ChooseLocalAddress(addresses, mode);
}
