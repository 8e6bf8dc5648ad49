/*
 * Holds one shared key object behind a file-local pointer; each NextPacketIdKey call moves its
 * state on a step, so a call made just to look uses up a key.
 */
#include "net/packet_id_key.h"

#include <new>

namespace {
CPacketIdKey* g_packetIdKey = nullptr;
}

bool CPacketIdKey::Create() {
    if (g_packetIdKey != nullptr) {
        return false;
    }
    CPacketIdKey* key = new (std::nothrow) CPacketIdKey;
    if (key == nullptr) {
        return false;
    }
    key->m_enabled = true;
    g_packetIdKey = key;
    return true;
}

void CPacketIdKey::Destroy() {
    delete g_packetIdKey;
    // Cleared so that a later Create can succeed.
    g_packetIdKey = nullptr;
}

CPacketIdKey* CPacketIdKey::GetInstance() { return g_packetIdKey; }

int CPacketIdKey::Next(bool reset) {
    if (reset) {
        m_state = 0;
        m_multiplier = 0;
        m_addend = 0;
        return 0;
    }
    // Unsigned arithmetic wraps modulo 2^32.
    m_state = m_state * m_multiplier + m_addend;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

int NextPacketIdKey() {
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    return key != nullptr ? key->Next(false) : 0;
}
