// The connection against a scripted server of ours on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "net/tes_connection.h"
#include "net_test_support.h"
#include "support/scripted_server.h"

namespace {

using nettest::FakeClock;
using nettest::FixedPacket;
using nettest::Loopback;
using nettest::PollUntil;
using nettest::SendString;
using nettest::Take;
using nettest::VariablePacket;
using nettest::WaitForReceived;
using testsupport::ScriptedServer;

class ConnectionSocketTest : public nettest::NetworkTest {
protected:
    // Connects the connection to the server and accepts it there.
    void Open(CConnection& connection, ScriptedServer& server) {
        // The ASSERT macros return from the function without a value, so this helper has to be
        // void.
        ASSERT_TRUE(server.IsListening());
        // Connect comes before Accept on the same thread, so it must return without waiting for
        // the server to accept. IsConnected is already true at that point.
        ASSERT_TRUE(connection.Connect(Loopback(server.Port())));
        ASSERT_TRUE(connection.IsConnected());
        ASSERT_TRUE(server.Accept());
        // The handshake is done once the socket takes a write; a zero-length poll is enough.
        ASSERT_TRUE(PollUntil(connection, [&] { return winsock::SelectWritable(connection.GetSocket()) == 1; }).done);
    }
};

TEST_F(ConnectionSocketTest, PacketSplitOverSeveralPollsIsReturnedOnce) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    const std::string first = FixedPacket(0x436, 19);
    const std::string second = VariablePacket(0x8D, std::string("\x01\x02\x03\x04", 4) + "hi all");
    const std::string stream = first + second;
    // One byte, then the rest of the header, then the body in pieces, then the next packet.
    const std::size_t cuts[] = {1, 4, 11, 19, 20, 22, stream.size()};
    std::size_t sent = 0;
    int taken = 0;
    for (std::size_t cut : cuts) {
        ASSERT_TRUE(server.Send(stream.substr(sent, cut - sent)));
        sent = cut;
        // Once the first packet has been taken, its 19 bytes are gone from the queue: after 22
        // bytes sent, only 3 are expected there.
        ASSERT_TRUE(WaitForReceived(connection, static_cast<int>(sent) - (taken == 0 ? 0 : 19)));
        const std::string packet = Take(connection);
        if (packet != "<none>") {
            EXPECT_EQ(packet, taken == 0 ? first : second) << "after " << sent << " bytes";
            ++taken;
            if (taken == 1) {
                EXPECT_EQ(sent, 19u); // the first packet comes out with its last byte, not before
            }
        }
    }
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(Take(connection), "<none>");
}

TEST_F(ConnectionSocketTest, StreamIsCutByTheLengthRules) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    std::string fixed = FixedPacket(0x2EB, 13);
    // The four packets add up to 13 + 12 + 9 + 12 = 46 bytes. If the 64 were believed, the first
    // Take would keep waiting for more and return nothing.
    fixed[2] = '\x40'; // a length field would say 64: ignored for a fixed-length id
    fixed[3] = '\x00';
    const std::string variable = VariablePacket(0x8D, std::string(4, '\x07') + "text");
    const std::string unknown = VariablePacket(0x8AE, "event");
    // All 12 bytes must come out as one packet. Cutting after 4 would leave "abcdefgh" to be read
    // as the start of the next packet.
    const std::string buildOnly = VariablePacket(0x2C0, "abcdefgh"); // 12 bytes, build size 4
    const std::string stream = fixed + variable + unknown + buildOnly;
    ASSERT_TRUE(server.Send(stream));
    ASSERT_TRUE(WaitForReceived(connection, static_cast<int>(stream.size())));
    EXPECT_EQ(Take(connection), fixed);
    EXPECT_EQ(Take(connection), variable);
    EXPECT_EQ(Take(connection), unknown);
    EXPECT_EQ(Take(connection), buildOnly);
    EXPECT_EQ(Take(connection), "<none>");

    // One, two and three bytes of a variable packet take nothing; the fourth still waits for the body.
    const std::string next = VariablePacket(0x8E, "later");
    // The whole packet is 9 bytes. The queue size is checked after each failed Take, because a
    // partial header must stay queued and not be consumed.
    for (std::size_t have = 1; have <= 4; ++have) {
        ASSERT_TRUE(server.Send(next.substr(have - 1, 1)));
        ASSERT_TRUE(WaitForReceived(connection, static_cast<int>(have)));
        EXPECT_EQ(Take(connection), "<none>");
        EXPECT_EQ(connection.GetReceiveQueue().GetSize(), static_cast<int>(have));
    }
    ASSERT_TRUE(server.Send(next.substr(4)));
    ASSERT_TRUE(WaitForReceived(connection, static_cast<int>(next.size())));
    EXPECT_EQ(Take(connection), next);
}

TEST_F(ConnectionSocketTest, AtMost2048BytesArrivePerPoll) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    ASSERT_TRUE(server.Send(std::string(5000, 'x')));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until all 5000 bytes are in the client's socket buffer. Otherwise a poll could fetch
    // fewer than 2048 simply because the rest had not arrived, and the exact sizes below would
    // depend on timing.
    while (testsupport::PendingBytes(connection.GetSocket()) < 5000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(testsupport::PendingBytes(connection.GetSocket()), 5000);
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 2048);
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 4096);
    // The third poll gets the remaining 904 bytes.
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 5000);
}

TEST_F(ConnectionSocketTest, SendWritesAtOnceAndPacketsArriveInOrder) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    const std::string a = FixedPacket(0x7D, 2);
    const std::string b = VariablePacket(0x8C, "chat line");
    EXPECT_TRUE(SendString(connection, a));
    EXPECT_TRUE(SendString(connection, b));
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0); // written without waiting for a poll
    std::string got;
    // No poll has run since Open, so these bytes can only have been written by the sends
    // themselves.
    ASSERT_TRUE(server.Receive(a.size() + b.size(), &got));
    EXPECT_EQ(got, a + b);
}

TEST_F(ConnectionSocketTest, HeldPacketsLeaveInOrderBehindTheEntryRequest) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    const std::string entry = FixedPacket(0x436, 19);
    const std::string held1 = FixedPacket(0x7D, 2);
    const std::string held2 = VariablePacket(0x8C, "waiting");
    EXPECT_TRUE(SendString(connection, entry));
    // Set after the entry request was sent, so that packet is already past the hold; only later
    // packets go to the held queue.
    connection.SetHoldSend(true);
    EXPECT_TRUE(SendString(connection, held1));
    EXPECT_TRUE(SendString(connection, held2));
    EXPECT_EQ(connection.GetHeldQueue().GetSize(), static_cast<int>(held1.size() + held2.size()));
    // A poll while holding must not release anything: the server then gets the 19 entry bytes and
    // no more.
    EXPECT_TRUE(connection.Poll());
    std::string got;
    ASSERT_TRUE(server.Receive(entry.size(), &got));
    EXPECT_EQ(got, entry);
    EXPECT_EQ(server.ReceiveAvailable(50), ""); // nothing else while holding

    // Ending the hold moves the packets on and writes them at once; no poll follows before the
    // server reads them.
    connection.SetHoldSend(false);
    EXPECT_EQ(connection.GetHeldQueue().GetSize(), 0);
    ASSERT_TRUE(server.Receive(held1.size() + held2.size(), &got));
    EXPECT_EQ(got, held1 + held2);
}

TEST_F(ConnectionSocketTest, SendGateHoldsWritesUntilTheClockIsPastIt) {
    FakeClock clock(5000);
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    // The gate is at 5000 + 1000 = 6000, and writing starts only at a clock value after it.
    connection.SetSendNotBefore(clock.Now() + 1000);
    const std::string entry = FixedPacket(0x436, 19);
    EXPECT_TRUE(SendString(connection, entry));
    // The send succeeds but the packet waits in the ordinary send queue, not in the held queue.
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 19);
    clock.Set(6000); // equal to the gate: still waits
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 19);
    clock.Set(6001);
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0);
    std::string got;
    ASSERT_TRUE(server.Receive(entry.size(), &got));
    EXPECT_EQ(got, entry);
}

TEST_F(ConnectionSocketTest, SendGateSurvivesTheClockWrap) {
    FakeClock clock(0xFFFFFF00u);
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    // 0xFFFFFF00 + 0x3E8 overflows 32 bits and leaves 0x2E8.
    connection.SetSendNotBefore(clock.Now() + 1000); // wraps to 0x2E8
    EXPECT_TRUE(SendString(connection, FixedPacket(0x7D, 2)));
    // From here the gate is still 760 ticks ahead, 16 up to the wrap and 744 after it. A plain
    // "greater than" would open it too early; the signed difference, -760, gives the right order.
    clock.Set(0xFFFFFFF0u); // numerically above the gate, but earlier
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 2);
    clock.Set(0x2E8);
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 2);
    clock.Set(0x2E9);
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0);
    // A gate that has been passed never closes again, however far the clock runs.
    clock.Set(0x2E9 + 0x80000000u);
    // The clock is now 0x80000001 past the gate, which as a signed 32-bit difference is negative
    // and would look like a time before it. The connection therefore has to remember that the gate
    // was passed rather than compare again.
    EXPECT_TRUE(SendString(connection, FixedPacket(0x7D, 2)));
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0);
    std::string got;
    // The two 2-byte packets, one from each side of the jump.
    ASSERT_TRUE(server.Receive(4, &got));
}

TEST_F(ConnectionSocketTest, ServerCloseKeepsCompletePacketsUntilTheNextConnect) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    const std::string packet = FixedPacket(0x73, 11);
    // The extra byte is the start of a header that never completes, so it must stay behind when
    // the whole packet is taken.
    ASSERT_TRUE(server.Send(packet + "\x8E"));
    server.Close();
    const nettest::PollResult result = PollUntil(connection, [&] { return !connection.IsConnected(); });
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.losses, 1);
    EXPECT_TRUE(connection.Poll()); // the loss is reported once
    // Losing the connection does not empty the receive queue, so packets that arrived before the
    // close can still be handled.
    EXPECT_EQ(Take(connection), packet);
    EXPECT_EQ(Take(connection), "<none>");
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 1);

    // The same server accepts again, as Close ended only the accepted connection. The leftover
    // byte must be dropped by the new connect, or it would be read as the first byte of the new
    // stream.
    Open(connection, server);
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 0);
}

TEST_F(ConnectionSocketTest, ServerResetIsALoss) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    server.Reset();
    const nettest::PollResult result = PollUntil(connection, [&] { return !connection.IsConnected(); });
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.losses, 1);
    EXPECT_TRUE(connection.Poll());
}

// Resets the server side and waits until the client socket has seen it.
void ResetAndWait(ScriptedServer& server, CConnection& connection) {
    server.Reset();
    // A reset makes the socket readable. Waiting on the socket instead of calling Poll keeps the
    // connection from noticing the loss itself, so the next write is the first to meet the error.
    ASSERT_TRUE(testsupport::WaitReadable(connection.GetSocket()));
}

TEST_F(ConnectionSocketTest, FailedSendIsReportedByTheNextPollOnce) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    ResetAndWait(server, connection);
    EXPECT_TRUE(SendString(connection, FixedPacket(0x7D, 2))); // Send itself always reports success
    // The failed write closes the connection at once; only the report is put off until the next
    // poll.
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_FALSE(connection.Poll());
    EXPECT_TRUE(connection.Poll());
    EXPECT_TRUE(connection.Poll());
}

TEST_F(ConnectionSocketTest, FailedReleaseOfHeldPacketsIsReportedByTheNextPollOnce) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    connection.SetHoldSend(true);
    EXPECT_TRUE(SendString(connection, FixedPacket(0x7D, 2)));
    ResetAndWait(server, connection);
    // Here the write that fails is the one made by ending the hold. Its failure has to be kept for
    // Poll, and the held packet is dropped.
    connection.SetHoldSend(false);
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.GetHeldQueue().GetSize(), 0);
    EXPECT_FALSE(connection.Poll());
    EXPECT_TRUE(connection.Poll());
}

TEST_F(ConnectionSocketTest, DisconnectForgetsAnUnreportedLoss) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    ResetAndWait(server, connection);
    SendString(connection, FixedPacket(0x7D, 2));
    // Without this call the next poll would return false, as in the failed send test above; a
    // deliberate disconnect clears the pending report.
    connection.Disconnect();
    EXPECT_TRUE(connection.Poll());
}

TEST_F(ConnectionSocketTest, RefusedConnectIsALossAndClosesTheSocket) {
    CTesConnection connection;
    const std::uint16_t port = testsupport::UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    // Both outcomes are valid: the system may refuse during the call, or the refusal may show up
    // only in a later poll, where it counts as one loss.
    if (!connection.Connect(Loopback(port))) {
        EXPECT_FALSE(connection.IsConnected()); // refused at once
        return;
    }
    const nettest::PollResult result = PollUntil(connection, [&] { return !connection.IsConnected(); });
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.losses, 1);
}

TEST_F(ConnectionSocketTest, ANewConnectClosesTheOldOne) {
    ScriptedServer first;
    ScriptedServer second;
    CTesConnection connection;
    Open(connection, first);
    // Connects again without a Disconnect in between, so closing the first socket is up to
    // Connect.
    Open(connection, second);
    EXPECT_TRUE(first.WaitForClientClose());
    EXPECT_TRUE(connection.IsConnected());
}

// Holds only borrowed pointers, so the strings behind them must outlive the table.
struct BadTarget {
    const char* address;
    int port;
    const char* domain;
};

TEST_F(ConnectionSocketTest, UnparsableAddressesAndPortsFailAndCloseTheSocket) {
    ScriptedServer server;
    const std::string goodPort = std::to_string(server.Port());
    // These four are named variables, not temporaries, because the table keeps their c_str()
    // pointers until the loop ends.
    const std::string hostNoPort = "127.0.0.1:";
    const std::string hostBadPort = "127.0.0.1:" + goodPort + "x";
    const std::string hostZeroPort = "127.0.0.1:0";
    // Above 65535: cut down to 16 bits it would become port 4464, so the range has to be checked
    // before narrowing.
    const std::string hostBigPort = "127.0.0.1:70000";
    // The first seven entries spoil the record's address or port. The last four keep both valid
    // and spoil only the port in the domain text, which shows that a bad domain port is an error
    // and does not fall back to the record's.
    const BadTarget cases[] = {
        {"", server.Port(), ""},
        {"not an address", server.Port(), ""},
        {"127.0.0.256", server.Port(), ""},
        {"255.255.255.255x", server.Port(), ""},
        {"127.0.0.1", 0, ""},
        {"127.0.0.1", 65536, ""},
        {"127.0.0.1", -1, ""},
        {"127.0.0.1", server.Port(), hostNoPort.c_str()},
        {"127.0.0.1", server.Port(), hostBadPort.c_str()},
        {"127.0.0.1", server.Port(), hostZeroPort.c_str()},
        {"127.0.0.1", server.Port(), hostBigPort.c_str()},
    };
    for (const BadTarget& target : cases) {
        SCOPED_TRACE(std::string(target.address) + " " + std::to_string(target.port) + " " + target.domain);
        CTesConnection connection;
        // Each case begins with a working connection, so that the failed connect has an old socket
        // to close.
        Open(connection, server);
        EXPECT_FALSE(connection.Connect(Loopback(target.port, target.address, target.domain)));
        EXPECT_FALSE(connection.IsConnected());
        EXPECT_TRUE(server.WaitForClientClose()); // the previous connection was closed
    }
}

TEST_F(ConnectionSocketTest, DomainTextWithPortWinsAndWithoutColonIsIgnored) {
    ScriptedServer server;
    {
        // The record's own address and port are bogus; the domain text names the server.
        CTesConnection connection;
        const std::string domain = "127.0.0.1:" + std::to_string(server.Port());
        ASSERT_TRUE(connection.Connect(Loopback(1, "0.0.0.0", domain.c_str())));
        EXPECT_TRUE(server.Accept());
    }
    {
        // A host that cannot be looked up (here: none) falls back to the address text, with the domain's port.
        CTesConnection connection;
        // Nothing stands before the colon, so there is no host name to look up, but the port after
        // it still replaces the record's port 1.
        const std::string domain = ":" + std::to_string(server.Port());
        ASSERT_TRUE(connection.Connect(Loopback(1, "127.0.0.1", domain.c_str())));
        EXPECT_TRUE(server.Accept());
    }
    {
        // No colon: the domain text is ignored.
        CTesConnection connection;
        ASSERT_TRUE(connection.Connect(Loopback(server.Port(), "127.0.0.1", "example")));
        EXPECT_TRUE(server.Accept());
    }
}

// What Send sends: a large chat packet.
const std::string kBigPacket = VariablePacket(0x8C, std::string(60000, 'x'));
// Size of kBigPacket on the wire: 60000 bytes of text and the 4-byte header.
constexpr int kBig = 60004;

TEST_F(ConnectionSocketTest, AServerThatStopsReadingIsALossAtTheQueueLimit) {
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    // The server never reads: the socket buffers fill, then the send queue.
    long long sent = 0;
    int largest = 0;
    // The cap of 256 MiB ends the loop if the limit never takes effect; the assertion after it
    // then fails with the amount sent.
    while (connection.IsConnected() && sent < (256LL << 20)) {
        EXPECT_TRUE(SendString(connection, kBigPacket));
        sent += kBig;
        // Losing the connection empties the queue, so the last size would read 0; the maximum
        // keeps the fullest state seen before that.
        largest = std::max(largest, connection.GetSendQueue().GetSize());
    }
    ASSERT_FALSE(connection.IsConnected()) << sent << " bytes sent";
    EXPECT_LE(largest, CConnection::kMaxOutgoingBytes);
    // The queue must have come within one packet of the limit. At or below limit - kBig another
    // packet would still have fitted, and the connection would have been closed too early.
    EXPECT_GT(largest, CConnection::kMaxOutgoingBytes - kBig);
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0);
    EXPECT_FALSE(connection.Poll()); // reported once
    EXPECT_TRUE(connection.Poll());
    EXPECT_TRUE(SendString(connection, kBigPacket)); // a closed connection loses the packet quietly
    EXPECT_TRUE(connection.Poll());
    EXPECT_TRUE(server.WaitForClientClose());
}

TEST_F(ConnectionSocketTest, TheLimitCountsSentAndHeldBytesTogetherAndBurstsBelowItArrive) {
    FakeClock clock(5000);
    ScriptedServer server;
    CTesConnection connection;
    Open(connection, server);
    // With the send gate closed nothing reaches the socket: every byte stays queued.
    connection.SetSendNotBefore(clock.Now() + 1000);
    // One packet fewer than the limit can hold, so the filling below stays under it. The first
    // half goes to the send queue and the rest, after the hold is set, to the held queue.
    const int below = CConnection::kMaxOutgoingBytes / kBig - 1;
    std::string expected;
    for (int i = 0; i < below / 2; ++i) {
        ASSERT_TRUE(SendString(connection, kBigPacket));
        expected += kBigPacket;
    }
    connection.SetHoldSend(true);
    for (int i = below / 2; i < below; ++i) {
        ASSERT_TRUE(SendString(connection, kBigPacket));
        expected += kBigPacket;
    }
    ASSERT_TRUE(connection.IsConnected());
    EXPECT_EQ(connection.GetSendQueue().GetSize() + connection.GetHeldQueue().GetSize(),
              static_cast<int>(expected.size()));

    // Everything below the limit arrives in order once the gate opens and the hold ends.
    std::string got;
    // The server has to read while this thread polls, since the socket buffers may not take the
    // whole burst. The thread writes got, so nothing here may look at it before the join.
    std::thread reader([&] { server.Receive(expected.size(), &got, 20000); });
    // The gate is opened before the hold ends, so the release finds the way to the socket free and
    // the held packets follow those already queued.
    clock.Set(6001);
    connection.SetHoldSend(false);
    const nettest::PollResult drained = PollUntil(
        connection, [&] { return connection.GetSendQueue().GetSize() == 0; }, 20000);
    reader.join();
    EXPECT_TRUE(drained.done);
    EXPECT_EQ(drained.losses, 0);
    // Compares inside EXPECT_TRUE so that a failure prints the two sizes instead of both huge
    // strings.
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " bytes";

    // Held bytes count with the ones waiting to be sent.
    clock.Set(7000);
    // A new gate at 8000 closes the way to the socket again, so the packets sent next stay in the
    // send queue.
    connection.SetSendNotBefore(clock.Now() + 1000);
    for (int i = 0; i < below / 2; ++i) {
        ASSERT_TRUE(SendString(connection, kBigPacket));
    }
    connection.SetHoldSend(true);
    int held = 0;
    // Only the held queue grows in this loop. If the send queue were not counted, the connection
    // would survive well beyond the point checked below.
    while (connection.IsConnected() && held < CConnection::kMaxOutgoingBytes) {
        EXPECT_TRUE(SendString(connection, kBigPacket));
        held = std::max(held, connection.GetHeldQueue().GetSize());
    }
    EXPECT_FALSE(connection.IsConnected());
    // The send queue still held its (below / 2) packets when the held queue was fullest, so the
    // sum is the total the limit applies to.
    EXPECT_LE(held + (below / 2) * kBig, CConnection::kMaxOutgoingBytes);
    EXPECT_EQ(connection.GetHeldQueue().GetSize(), 0);
    EXPECT_FALSE(connection.Poll());
    EXPECT_TRUE(connection.Poll());
}

TEST_F(ConnectionSocketTest, ScriptedExchange) {
    ScriptedServer server;
    CTesConnection connection;
    const std::string request = FixedPacket(0x436, 19);
    const std::string answer = FixedPacket(0x73, 11);
    // The script is given to the server before the client connects, and its steps run while this
    // thread sends and polls.
    server.Play({ScriptedServer::AcceptStep(), ScriptedServer::ExpectStep(request), ScriptedServer::SendStep(answer),
                 ScriptedServer::CloseStep()});
    ASSERT_TRUE(connection.Connect(Loopback(server.Port())));
    // Sent straight after Connect, without waiting for the socket to become writable as Open does;
    // if the handshake is still running, the polls below have to push the request out.
    EXPECT_TRUE(SendString(connection, request));
    std::string got = "<none>";
    const nettest::PollResult result = PollUntil(connection, [&] {
        // Taking the packet is part of the condition, so got keeps it when polling stops; a second
        // Take afterwards would find it gone.
        got = Take(connection);
        return got != "<none>";
    });
    EXPECT_TRUE(result.done);
    EXPECT_EQ(got, answer);
    EXPECT_TRUE(server.Wait()) << server.Failure();
}

} // namespace
