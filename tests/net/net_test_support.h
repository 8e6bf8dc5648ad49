// Helpers of the connection tests: the network started for a test, a clock the test moves,
// polling until something happens, and packet builders.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "net/connection.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "platform/win32/win_time.h"
#include "support/message_box_recorder.h"

namespace nettest {

// Starts the network without a packet key, so a key left by an earlier test cannot change the ids
// that are sent. A test that wants keys has to create them itself.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
    }
    void TearDown() override {
        ShutdownNetwork();
        CPacketIdKey::Destroy();
    }

    // As a member it exists before SetUp runs, so boxes raised by InitNetwork are recorded too.
    testsupport::MessageBoxRecorder m_boxes;
};

// Replaces the global millisecond clock for as long as the object lives. The hook holds a pointer
// to this object, so it must not be copied, and the destructor takes the hook out before the
// object is gone.
class FakeClock {
public:
    explicit FakeClock(DWORD start) : m_now(start) {
        platform::SetMillisecondClock([this] { return m_now; });
    }
    ~FakeClock() { platform::SetMillisecondClock(nullptr); }
    void Set(DWORD now) { m_now = now; }
    DWORD Now() const { return m_now; }

private:
    DWORD m_now;
};

// The record starts zeroed and each copy stops one byte short of its field, so the texts stay
// terminated and longer ones are cut.
inline SServerAddress Loopback(int port, const char* address = "127.0.0.1", const char* domain = "") {
    SServerAddress record{};
    std::strncpy(record.address, address, sizeof(record.address) - 1);
    record.port = port;
    std::strncpy(record.domain, domain, sizeof(record.domain) - 1);
    return record;
}

// Polls until `done` holds or the time runs out; counts the polls that reported a loss.
struct PollResult {
    bool done = false;
    int losses = 0;
};

// Polls before the first test of `done`, so at least one poll happens, and tests `done` before the
// deadline, so success on the last poll still counts. A loss does not end the loop.
inline PollResult PollUntil(CConnection& connection, const std::function<bool()>& done, int timeoutMs = 5000) {
    PollResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!connection.Poll()) {
            ++result.losses;
        }
        if (done()) {
            result.done = true;
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline bool WaitForReceived(CConnection& connection, int count) {
    return PollUntil(connection, [&] { return connection.GetReceiveQueue().GetSize() >= count; }).done;
}

// A fixed-length packet: the id, then `length - 2` filler bytes starting at `fill`.
inline std::string FixedPacket(int id, int length, char fill = 'a') {
    // The length must be at least 2, because both id bytes are written without a check.
    std::string p(static_cast<std::size_t>(length), '\0');
    p[0] = static_cast<char>(id & 0xFF);
    p[1] = static_cast<char>(id >> 8);
    for (int i = 2; i < length; ++i) {
        // The filler depends on the byte's index: with the default fill, byte 2 is 'c' and byte 10
        // is 'k'. Shifted or swapped bytes therefore show up in a comparison.
        p[static_cast<std::size_t>(i)] = static_cast<char>(fill + i);
    }
    return p;
}

// A variable-length packet: id, 16-bit total length, then the body.
inline std::string VariablePacket(int id, const std::string& body) {
    // The total includes the 4-byte header, so "hello" gives 9, stored low byte first as 09 00. A
    // body may have at most 65531 bytes, or the total no longer fits 16 bits.
    const int length = static_cast<int>(body.size()) + 4;
    std::string p;
    p += static_cast<char>(id & 0xFF);
    p += static_cast<char>(id >> 8);
    p += static_cast<char>(length & 0xFF);
    p += static_cast<char>(length >> 8);
    return p + body;
}

inline std::string Take(CConnection& connection) {
    std::uint8_t buffer[CConnection::kMaxPacketLength];
    std::uint16_t length = 0;
    if (!connection.GetNextPacket(buffer, &length)) {
        return "<none>";
    }
    return std::string(reinterpret_cast<const char*>(buffer), length);
}

// The packet is taken by value because Send keys the id in place. The caller's string keeps the
// plain id.
inline bool SendString(CConnection& connection, std::string packet) {
    return connection.Send(static_cast<int>(packet.size()), reinterpret_cast<std::uint8_t*>(packet.data()));
}

} // namespace nettest
