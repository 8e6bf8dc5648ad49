// The 15-bit key the connection XORs into every outgoing packet id: a linear congruential
// stepper. Multiplier and addend start at 0, so every key is 0 unless someone sets them.
#pragma once

#include <cstdint>

class CPacketIdKey {
public:
    // Creates the one key; false when a key exists already or memory runs out.
    static bool Create();
    // Deletes the key; nothing when there is none.
    static void Destroy();
    // The key, or null while there is none.
    static CPacketIdKey* GetInstance();

    // With reset: state, multiplier and addend become 0 and the result is 0.
    // Without: state = state * multiplier + addend; the result is bits 16 to 30 of the new state.
    int Next(bool reset);

    bool m_enabled = false;
    std::uint32_t m_state = 0;
    std::uint32_t m_multiplier = 0;
    std::uint32_t m_addend = 0;
};

// The key the connection applies to the next packet: 0 while no key exists.
int NextPacketIdKey();
