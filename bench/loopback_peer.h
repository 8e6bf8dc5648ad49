// The server side of one loopback TCP connection, for benchmarks. Kept apart from the
// Winsock-shaped layer, whose names clash with the POSIX socket headers.
#pragma once

#include <cstdint>

class LoopbackPeer {
public:
    LoopbackPeer(); // listens on 127.0.0.1, port chosen by the system
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t Port() const { return m_port; }
    void Accept();

private:
    int m_listener = -1;
    int m_client = -1;
    std::uint16_t m_port = 0;
};
