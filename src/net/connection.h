// The one TCP connection to the game servers: a non-blocking IPv4 socket with a send, a
// receive and a held-send queue, polled once a frame from the main thread. Incoming bytes
// are cut into whole packets by the packet length table.
#pragma once

#include <cstdint>

#include "net/packet_queue.h"
#include "platform/winsock/winsock.h"

// Where to connect: the caller fills it from the client information or a server's redirect.
struct SServerAddress {
    char address[16]; // dotted IPv4 text, zero-terminated
    std::int32_t port;
    char domain[129]; // optional; "host:port" replaces address and port when it holds a colon
};

class CConnection {
public:
    static constexpr int kQueueSize = 40960;
    static constexpr int kReceiveChunk = 2048;     // at most this many bytes are read per poll
    static constexpr int kMaxPacketLength = 65535; // GetNextPacket's buffer must hold this many
    // Bytes waiting to leave (send and held-send queues together) past which the server is
    // taken to have stopped reading: the connection is closed as lost. No session queues
    // anything near this; a map-server entry holds a few kilobytes at most.
    static constexpr int kMaxOutgoingBytes = 8 * 1024 * 1024;

    CConnection();
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Opens a connection; true when the attempt has started. Closes an open one first.
    // False, with the socket closed, when the address or port does not parse or the connect fails.
    bool Connect(const SServerAddress& address);
    // Closes the socket if it is open; the received bytes stay.
    void Disconnect();

    // One receive step and one flush step; false only when the connection was lost in this
    // call, or once after a loss inside Send or SetHoldSend.
    bool Poll();
    bool Receive();
    bool FlushSend();

    // Takes the next whole packet (at most kMaxPacketLength bytes) and stores its length.
    // False when none is complete. A length field below 4 is a framing error: every queue is
    // reset and the result is false.
    bool GetNextPacket(std::uint8_t* destination, std::uint16_t* length);

    // The length to build an outgoing packet of this id with, or to cut a fixed-length one at.
    static int GetPacketSize(int packetId);

    // Raw read of the receive queue. With exact: all `length` bytes or none (0); otherwise
    // up to `length`. A length below 1 reads nothing.
    int Recv(void* destination, int length, bool exact);

    // Keys the packet id in place, queues the packet and writes what the socket takes. True
    // unless the length is below 2 (refused, untouched); a closed socket loses the packet. A
    // packet that would take the queued bytes past kMaxOutgoingBytes closes the connection,
    // which the next Poll reports.
    bool Send(int length, std::uint8_t* packet);

    // Holding queues every Send in the held-send queue; ending it releases them in order.
    void SetHoldSend(bool hold);
    bool IsHoldingSend() const { return m_holdSend; }

    // Nothing is written to the socket until the clock is past this time (set by the game mode
    // after a map-server connect). Compared wrap-safely; a passed gate stays open.
    void SetSendNotBefore(DWORD time);
    DWORD GetSendNotBefore() const { return m_sendNotBefore; }

    void ResetQueues();
    // Puts bytes back in front of the unread received bytes.
    void Unreceive(int length, const std::uint8_t* bytes);

    winsock::SOCKET GetSocket() const { return m_socket; }
    bool IsConnected() const { return m_socket != winsock::INVALID_SOCKET; }

    const CPacketQueue& GetSendQueue() const { return m_sendQueue; }
    const CPacketQueue& GetReceiveQueue() const { return m_recvQueue; }
    const CPacketQueue& GetHeldQueue() const { return m_heldQueue; }

protected:
    void Close();
    bool SendGateClosed();
    void QueueOutgoing(int length, const std::uint8_t* bytes);
    // Closes the socket for a loss that the next Poll reports.
    void LoseConnection();

    winsock::SOCKET m_socket = winsock::INVALID_SOCKET;
    winsock::SOCKADDR_IN m_serverAddress{};
    bool m_holdSend = false;
    DWORD m_sendNotBefore = 0;
    bool m_sendGateSet = false;
    bool m_lossUnreported = false;
    CPacketQueue m_sendQueue;
    CPacketQueue m_recvQueue;
    CPacketQueue m_heldQueue;
};

// The 16-bit little-endian id at the start of a packet.
std::uint16_t GetPacketId(const std::uint8_t* packet);
