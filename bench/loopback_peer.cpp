/*
 * Listens on loopback in the constructor, takes one client in Accept and closes what was opened in
 * the destructor. Accept blocks until a client connects to Port().
 */
#include "loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackPeer::LoopbackPeer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::listen(m_listener, 1) == 0 &&
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // Read back because binding port 0 lets the system choose; stays 0 if a step failed.
        m_port = ntohs(address.sin_port);
    }
}

LoopbackPeer::~LoopbackPeer() {
    if (m_client >= 0) {
        ::close(m_client);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}

void LoopbackPeer::Accept() { m_client = ::accept(m_listener, nullptr, nullptr); }
