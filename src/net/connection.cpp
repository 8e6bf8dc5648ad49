/*
 * Runs one non-blocking TCP client connection through byte queues. The caller connects, polls
 * regularly to move bytes between socket and queues, and cuts whole packets out of the receive
 * queue. Sending rewrites the packet id with a key, queues the bytes and tries to flush at once,
 * unless sending is on hold or a not-before time is pending. A loss noticed outside a poll closes
 * the socket at once but is kept in a flag, so that the next poll reports it, once.
 */
#include "net/connection.h"

#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/packet_length_table.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/win_time.h"

using namespace winsock;

namespace {

// How often the flush step tries again after the readiness check itself failed.
constexpr int kSelectRetries = 3;

std::string FieldText(const char* field, std::size_t size) {
    std::string text;
    CByteReader(field, size).FixedString(text, size);
    return text;
}

// Address and port of a server record: a "host:port" domain text wins when it holds a colon;
// a host that cannot be looked up falls back to the address text. False when the text that
// is used does not parse.
bool ResolveServerAddress(const SServerAddress& record, IN_ADDR* address, WORD* port) {
    const std::string addressText = FieldText(record.address, sizeof(record.address));
    const std::string domain = FieldText(record.domain, sizeof(record.domain));
    bool haveAddress = false;
    bool havePort = false;
    // The last colon splits the text, so "host:6900" gives host and 6900. A failed lookup is not
    // final, but a bad port is; when the address text steps in for the host, the port from the
    // domain text still applies.
    const std::size_t colon = domain.rfind(':');
    if (!domain.empty() && colon != std::string::npos) {
        haveAddress = ResolveHost(domain.substr(0, colon).c_str(), address);
        if (!ParsePort(domain.substr(colon + 1).c_str(), port)) {
            return false;
        }
        havePort = true;
    }
    if (!haveAddress && !ParseAddress(addressText.c_str(), address)) {
        return false;
    }
    if (!havePort) {
        // The range is checked before the value is narrowed to 16 bits, where 65537 would turn
        // into 1.
        if (record.port < 1 || record.port > 65535) {
            return false;
        }
        *port = static_cast<WORD>(record.port);
    }
    return true;
}

// Errors that mean "try again later". WSAENOTCONN is among them because a non-blocking connect may
// still be under way when the first poll or send comes.
bool TransientSocketError(int error) { return error == WSAEWOULDBLOCK || error == WSAENOTCONN || error == WSAEINTR; }

} // namespace

CConnection::CConnection() {
    m_recvQueue.Init(kQueueSize);
    m_sendQueue.Init(kQueueSize);
    m_heldQueue.Init(kQueueSize);
}

CConnection::~CConnection() {
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
    }
}

// The receive queue is left alone, so packets that arrived before the close can still be read;
// unsent bytes are dropped.
void CConnection::Close() {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    m_sendQueue.Init(kQueueSize);
    m_heldQueue.Init(kQueueSize);
}

// True means the connect was started, not that the server has answered. On failure the previous
// connection is already gone.
bool CConnection::Connect(const SServerAddress& address) {
    // Ending the hold first gives held bytes a last try on the old socket. That flush may record a
    // loss, which is why the flag is cleared only afterwards.
    SetHoldSend(false);
    if (m_socket != INVALID_SOCKET) {
        Close();
    }
    m_lossUnreported = false;
    ResetQueues();

    IN_ADDR host{};
    WORD port = 0;
    if (!ResolveServerAddress(address, &host, &port)) {
        return false;
    }
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        return false;
    }
    winsock::u_long nonBlocking = 1;
    if (ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0) {
        ErrorMsg("Failed to setup select mode", MB_OK);
        Close();
        return false;
    }
    std::memset(&m_serverAddress, 0, sizeof(m_serverAddress));
    m_serverAddress.sin_family = AF_INET;
    m_serverAddress.sin_port = htons(port);
    m_serverAddress.sin_addr = host;
    // A non-blocking connect normally reports WSAEWOULDBLOCK while the handshake goes on, so that
    // counts as success.
    if (connect(m_socket, &m_serverAddress, sizeof(m_serverAddress)) == 0 || WSAGetLastError() == WSAEWOULDBLOCK) {
        return true;
    }
    Close();
    return false;
}

// A deliberate close is no loss, so a pending report is dropped too.
void CConnection::Disconnect() {
    if (m_socket != INVALID_SOCKET) {
        Close();
    }
    m_lossUnreported = false;
}

// Returns false once per loss and true while there is simply no connection, so true does not prove
// that a socket is open.
bool CConnection::Poll() {
    if (m_socket == INVALID_SOCKET) {
        if (m_lossUnreported) {
            m_lossUnreported = false;
            return false;
        }
        return true;
    }
    return Receive() && FlushSend();
}

bool CConnection::Receive() {
    // Neither an idle socket nor a failed readiness check counts as a loss. At most one chunk is
    // read per call.
    if (SelectReadable(m_socket) <= 0) {
        return true;
    }
    char buffer[kReceiveChunk];
    const int received = GetNetworkRecvProc()(m_socket, buffer, kReceiveChunk, 0);
    if (received > 0) {
        m_recvQueue.Write(received, buffer);
        return true;
    }
    if (received == SOCKET_ERROR && TransientSocketError(WSAGetLastError())) {
        return true;
    }
    // Reached on a hard error and also when recv returns 0, which is the peer's orderly shutdown.
    Close();
    return false;
}

bool CConnection::SendGateClosed() {
    if (!m_sendGateSet) {
        return false;
    }
    // The signed difference survives the wrap of the millisecond clock: now 0x10 and a limit of
    // 0xFFFFFFF0 give 32, so the gate opens. It is still closed in the very millisecond of the
    // limit.
    if (static_cast<std::int32_t>(timeGetTime() - m_sendNotBefore) <= 0) {
        return true;
    }
    // Forgetting the limit once it has passed keeps it from looking like a future time after the
    // clock has run on by half its range.
    m_sendGateSet = false;
    return false;
}

// True means the connection stands, not that the queue is empty; what is left goes out on a later
// poll or send. False means the socket has just been closed.
bool CConnection::FlushSend() {
    int selectFailures = 0;
    for (;;) {
        if (m_socket == INVALID_SOCKET || SendGateClosed() || m_sendQueue.GetSize() == 0) {
            return true;
        }
        const int ready = SelectWritable(m_socket);
        if (ready == SOCKET_ERROR) {
            if (++selectFailures >= kSelectRetries) {
                return true;
            }
            continue;
        }
        if (ready == 0) {
            return true;
        }
        const int sent = GetNetworkSendProc()(m_socket, reinterpret_cast<const char*>(m_sendQueue.GetReadPointer()),
                                              m_sendQueue.GetSize(), 0);
        if (sent > 0) {
            // The socket may take only part of the bytes, so just that part is dropped and the
            // loop offers the rest.
            m_sendQueue.Skip(sent);
            continue;
        }
        if (sent == 0 || TransientSocketError(WSAGetLastError())) {
            return true;
        }
        Close();
        return false;
    }
}

// False means no packet was delivered. The destination must have room for a whole packet, up to
// 65535 bytes when the length comes from the header, as no buffer size is passed.
bool CConnection::GetNextPacket(std::uint8_t* destination, std::uint16_t* length) {
    std::uint8_t header[4];
    if (destination == nullptr || !m_recvQueue.Peek(2, header)) {
        return false;
    }
    const int id = GetPacketId(header);
    int packetLength = 0;
    if (IsFixedLengthPacket(id)) {
        packetLength = GetPacketSize(id);
    } else {
        if (!m_recvQueue.Peek(4, header)) {
            return false;
        }
        // The length is little-endian and counts its own 4 header bytes: 0C 00 means 12 bytes in
        // all. Below 4 the next packet's start cannot be found, so all queues are emptied.
        packetLength = header[2] | (header[3] << 8);
        if (packetLength < 4) {
            ResetQueues();
            return false;
        }
    }
    if (!m_recvQueue.Read(packetLength, destination)) {
        return false;
    }
    if (length != nullptr) {
        *length = static_cast<std::uint16_t>(packetLength);
    }
    return true;
}

int CConnection::GetPacketSize(int packetId) {
    if (packetId == 0x2BF) {
        return 12;
    }
    if (packetId == 0x2C0) {
        return 4;
    }
    const int size = g_packetLengthTable.GetLengthInfo(packetId).second;
    // At least the two id bytes are always consumed, so a table entry of zero or less cannot stall
    // the stream.
    return size <= 2 ? 2 : size;
}

// With 10 bytes queued and 16 asked for, an exact read returns 0 and leaves the queue as it is,
// while any other returns 10.
int CConnection::Recv(void* destination, int length, bool exact) {
    if (destination == nullptr || length <= 0) {
        return 0;
    }
    const int queued = m_recvQueue.GetSize();
    if (exact && queued < length) {
        return 0;
    }
    const int count = length < queued ? length : queued;
    return m_recvQueue.Read(count, destination) ? count : 0;
}

void CConnection::LoseConnection() {
    Close();
    m_lossUnreported = true;
}

void CConnection::QueueOutgoing(int length, const std::uint8_t* bytes) {
    // Held bytes count too, since they move to the send queue later. The sum is 64 bits wide so
    // that it cannot overflow.
    const long long queued = static_cast<long long>(m_sendQueue.GetSize()) + m_heldQueue.GetSize();
    CPacketQueue& queue = m_holdSend ? m_heldQueue : m_sendQueue;
    // A server that has stopped reading would let the queues grow without end.
    if (queued + length > kMaxOutgoingBytes || !queue.Write(length, bytes)) {
        LoseConnection();
        return;
    }
    if (!m_holdSend && !FlushSend()) {
        // The failed flush has already closed the socket, so only the report remains to be
        // recorded.
        m_lossUnreported = true;
    }
}

// The id is changed in the caller's buffer: 0x0085 with key 0x1234 becomes 0x12B1, stored as B1
// 12. Sending the same buffer again would key it twice. The result only says that the arguments
// were usable; a missing or lost connection still gives true.
bool CConnection::Send(int length, std::uint8_t* packet) {
    if (length < 2 || packet == nullptr) {
        return false;
    }
    // The key is taken before the socket check, so a send without a connection uses one as well.
    const std::uint16_t keyed = static_cast<std::uint16_t>(GetPacketId(packet) ^ NextPacketIdKey());
    packet[0] = static_cast<std::uint8_t>(keyed & 0xFF);
    packet[1] = static_cast<std::uint8_t>(keyed >> 8);
    if (m_socket == INVALID_SOCKET) {
        return true;
    }
    QueueOutgoing(length, packet);
    return true;
}

void CConnection::SetHoldSend(bool hold) {
    m_holdSend = hold;
    if (hold) {
        return;
    }
    while (m_heldQueue.GetSize() > 0) {
        const int held = m_heldQueue.GetSize();
        // Held bytes join behind those queued before the hold, which keeps the sending order. They
        // are copied before the skip gives up the memory the pointer refers to.
        m_sendQueue.Write(held, m_heldQueue.GetReadPointer());
        m_heldQueue.Skip(held);
        if (!FlushSend()) {
            m_lossUnreported = true;
            return;
        }
    }
}

// The time is on the timeGetTime clock. Sends are still queued meanwhile, and no timer fires: the
// bytes leave with the first flush after it.
void CConnection::SetSendNotBefore(DWORD time) {
    m_sendNotBefore = time;
    m_sendGateSet = true;
}

void CConnection::ResetQueues() {
    m_recvQueue.Init(kQueueSize);
    m_sendQueue.Init(kQueueSize);
    m_heldQueue.Init(kQueueSize);
}

// The bytes go in front of the queue and are read next, so several pieces must be returned last
// one first.
void CConnection::Unreceive(int length, const std::uint8_t* bytes) {
    if (length <= 0 || bytes == nullptr) {
        return;
    }
    m_recvQueue.Prepend(length, bytes);
}

std::uint16_t GetPacketId(const std::uint8_t* packet) {
    return static_cast<std::uint16_t>(packet[0] | (packet[1] << 8));
}
