// MD5 digests (RFC 1321).
#pragma once

#include <cstdint>

class CMd5 {
public:
    CMd5() { Init(); }

    void Init();
    // Digests more bytes; a length of 0 or less does nothing.
    void Update(const void* data, int length);
    // Writes the 16-byte digest and starts over, so the object is ready for a new message.
    void Final(std::uint8_t digest[16]);
    // The compression of one 64-byte block at any address into the state.
    void Transform(const std::uint8_t* block);

private:
    std::uint32_t m_countLow = 0;
    std::uint32_t m_countHigh = 0;
    std::uint32_t m_state[4] = {};
    std::uint8_t m_buffer[64] = {};
};
