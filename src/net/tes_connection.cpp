/*
 * Creates the single shared connection on demand and frees it on request; Send reports success
 * without forwarding anything while the drop flag is set.
 */
#include "net/tes_connection.h"

#include <memory>

namespace {
std::unique_ptr<CTesConnection> g_connection;
}

bool CTesConnection::Send(int length, std::uint8_t* packet) {
    if (m_dropFlag) {
        return true;
    }
    return CConnection::Send(length, packet);
}

CTesConnection& GetConnection() {
    if (!g_connection) {
        g_connection = std::make_unique<CTesConnection>();
    }
    return *g_connection;
}

void DestroyConnection() { g_connection.reset(); }
