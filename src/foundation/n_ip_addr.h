// An IPv4 address kept in network byte order.
#pragma once

#include <cstdint>
#include <vector>

class NIPAddr {
public:
    NIPAddr() = default;
    explicit NIPAddr(std::uint32_t address) : m_address(address) {}
    explicit NIPAddr(const char* text);
    virtual ~NIPAddr() = default;

    void SetAddress(std::uint32_t address) { m_address = address; }
    void SetText(const char* text);
    std::uint32_t GetAddress() const { return m_address; }

    // The dotted-decimal text, in a buffer of the calling thread that the next call reuses.
    const char* ToString() const;

private:
    std::uint32_t m_address = 0;
};

// The address (network byte order) of an IPv4 text as inet_addr reads it:
// 1 to 4 parts in decimal, octal (leading 0) or hexadecimal (0x); 0xFFFFFFFF when invalid.
std::uint32_t ParseIPv4Address(const char* text);

// True for 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16 (address in network byte order).
bool IsPrivateAddress(std::uint32_t address);

// The first address of the list that is private (mode 0) or not private (mode 1); 0 when
// there is none, or for another mode.
std::uint32_t ChooseLocalAddress(const std::vector<std::uint32_t>& addresses, std::uint8_t mode);

// ChooseLocalAddress over this host's addresses; 0 also when the lookup fails.
std::uint32_t GetLocalAddress(std::uint8_t mode);
