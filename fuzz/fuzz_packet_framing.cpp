// The connection's packet framing and its receive queue on any byte stream, checked against
// a plain copy of the bytes that should be queued. The input is a list of steps: a step byte
// (its low two bits pick the step) and the step's operand bytes:
//   0 n bytes    n + 1 bytes arrive from the server
//   1            whole packets are taken until none is complete
//   2 n          a raw read of n bytes (all or nothing when bit 2 of the step byte is set)
//   3 n bytes    n + 1 bytes are put back in front of the received ones
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "net/connection.h"
#include "net/packet_length_table.h"

namespace {

class FramingConnection : public CConnection {
public:
    void Arrive(const std::uint8_t* bytes, int length) { m_recvQueue.Write(length, bytes); }
};

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

int LengthField(const std::string& queued) {
    return static_cast<std::uint8_t>(queued[2]) | (static_cast<std::uint8_t>(queued[3]) << 8);
}

// Takes packets as the dispatches do; each must be the front of the queued bytes and cut by
// the length rules. A length field below 4 is the one reason to drop everything.
double TakePackets(FramingConnection& connection, std::string& queued) {
    static std::uint8_t packet[CConnection::kMaxPacketLength];
    double sum = 0.0;
    for (;;) {
        std::uint16_t length = 0;
        if (!connection.GetNextPacket(packet, &length)) {
            const int left = connection.GetReceiveQueue().GetSize();
            if (left != static_cast<int>(queued.size())) {
                Check(left == 0 && queued.size() >= 4);
                Check(!IsFixedLengthPacket(GetPacketId(reinterpret_cast<const std::uint8_t*>(queued.data()))));
                Check(LengthField(queued) < 4);
                queued.clear();
            }
            return sum;
        }
        Check(length >= 2 && length <= queued.size());
        Check(std::memcmp(packet, queued.data(), length) == 0);
        const int id = GetPacketId(packet);
        Check(IsFixedLengthPacket(id) ? length == CConnection::GetPacketSize(id) : length == LengthField(queued));
        queued.erase(0, length);
        sum += length + packet[length - 1];
    }
}

double RawRead(FramingConnection& connection, std::string& queued, int count, bool exact) {
    std::uint8_t buffer[256];
    const int got = connection.Recv(buffer, count, exact);
    const int expected = (count < 1 || (exact && static_cast<int>(queued.size()) < count))
                             ? 0
                             : std::min(count, static_cast<int>(queued.size()));
    Check(got == expected);
    Check(std::memcmp(buffer, queued.data(), static_cast<std::size_t>(got)) == 0);
    queued.erase(0, static_cast<std::size_t>(got));
    return got;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FramingConnection connection;
    std::string queued;
    double sum = 0.0;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t step = data[at++];
        const int operand = (step & 3) != 1 && at < size ? data[at++] : 0;
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(operand) + 1, size - at);
        switch (step & 3) {
        case 0:
            connection.Arrive(data + at, static_cast<int>(count));
            queued.append(reinterpret_cast<const char*>(data + at), count);
            at += count;
            break;
        case 1: sum += TakePackets(connection, queued); break;
        case 2: sum += RawRead(connection, queued, operand, (step & 4) != 0); break;
        default:
            connection.Unreceive(static_cast<int>(count), data + at);
            queued.insert(0, reinterpret_cast<const char*>(data + at), count);
            at += count;
            break;
        }
        Check(connection.GetReceiveQueue().GetSize() == static_cast<int>(queued.size()));
    }
    sum += TakePackets(connection, queued);
    fuzzsupport::Keep(sum);
    return 0;
}
