// The name caches' requests as the server sees them: the program's connection is
// connected to a scripted server on 127.0.0.1, the millisecond clock is the test's, and
// each frame returns the ids of the 6-byte requests that arrived.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "support/scripted_server.h"

namespace actorstest {

// One request as it arrived: its packet id and the id it asks about.
struct WireRequest {
    std::uint16_t packetId = 0;
    std::uint32_t id = 0;
    bool operator==(const WireRequest&) const = default;
};

void PrintTo(const WireRequest& request, std::ostream* out);

class NameRequestTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetClock(DWORD now) { m_now = now; }
    DWORD Now() const { return m_now; }

    // The requests that reached the server since the last call; a byte count that is not
    // a whole number of requests is reported as one request with packet id 0.
    std::vector<WireRequest> Received();
    // The name caches' requests among everything that reached the server since the last
    // call, each packet framed by its length in the packet table; bytes the table cannot
    // frame end the list as one request with packet id 0 and their count.
    std::vector<WireRequest> ReceivedNameRequests();

    DWORD m_now = 100000;
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

} // namespace actorstest
