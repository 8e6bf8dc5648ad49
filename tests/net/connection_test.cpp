// Connection behaviour that needs no peer: framing of queued bytes, raw reads, sending on a
// closed socket, the drop flag and the packet-id key.
#include <gtest/gtest.h>

#include "net/reassembly_packet_mgr.h"
#include "net/tes_connection.h"
#include "net_test_support.h"
#include "support/scripted_server.h"

namespace {

using nettest::FixedPacket;
using nettest::Take;
using nettest::VariablePacket;

// Puts bytes straight into the receive queue through Unreceive, so the framing code sees them as
// if they had arrived and no socket is needed.
void Feed(CConnection& connection, const std::string& bytes) {
    // Bytes go in front of what is queued, so feed in reverse order of arrival.
    connection.Unreceive(static_cast<int>(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// A poll returns false only to report a loss, so on a connection that was never opened it returns
// true. The three bytes fed in must still be queued afterwards.
TEST(Connection, StartsClosedAndAPollOnItChangesNothing) {
    CConnection connection;
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.GetSocket(), winsock::INVALID_SOCKET);
    EXPECT_EQ(connection.GetReceiveQueue().GetCapacity(), 40960u);
    EXPECT_EQ(connection.GetSendQueue().GetCapacity(), 40960u);
    EXPECT_EQ(connection.GetHeldQueue().GetCapacity(), 40960u);
    Feed(connection, "xyz");
    EXPECT_TRUE(connection.Poll());
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 3);
    connection.Disconnect(); // nothing open: done all the same
    EXPECT_TRUE(connection.Poll());
}

// The two ids have table lengths 11 and 2, so the 13 queued bytes must come out as one packet of
// 11 and one of 2, with nothing left.
TEST(Connection, FixedLengthIdsAreCutAtTheirTableLength) {
    CConnection connection;
    std::string enter = FixedPacket(0x73, 11);
    enter[2] = '\xFF'; // bytes 2-3 mean nothing for a fixed-length id
    enter[3] = '\xFF';
    const std::string next = FixedPacket(0x1C7, 2);
    Feed(connection, enter + next);
    EXPECT_EQ(Take(connection), enter);
    EXPECT_EQ(Take(connection), next);
    EXPECT_EQ(Take(connection), "<none>");
}

// The length field counts the 4-byte header, so the four packets are 15, 12, 20 and 4 bytes long.
// An id missing from the table is handled like a variable one instead of being rejected.
TEST(Connection, VariableAndUnknownIdsAreCutAtTheirLengthField) {
    CConnection connection;
    const std::string chat = VariablePacket(0x8E, "hello there");
    const std::string unknown = VariablePacket(0x8AE, "ui event");
    const std::string buildOnly = VariablePacket(0x2BF, "0123456789abcdef"); // 20 bytes, not its build size 12
    // An empty body gives a length field of 4, the smallest value that is accepted.
    const std::string bare = VariablePacket(0x1DC, "");
    // The last byte is half an id. It has to stay queued until its other half arrives, which is
    // why one byte remains at the end.
    Feed(connection, chat + unknown + buildOnly + bare + "\x73");
    EXPECT_EQ(Take(connection), chat);
    EXPECT_EQ(Take(connection), unknown);
    EXPECT_EQ(Take(connection), buildOnly);
    EXPECT_EQ(Take(connection), bare);
    EXPECT_EQ(Take(connection), "<none>");
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 1);
}

// Data can stop anywhere in a packet, so a failed read must leave the queue as it was for a later
// attempt.
TEST(Connection, IncompleteHeadersAndPacketsConsumeNothing) {
    // The explicit sizes keep the embedded zero bytes, where a plain C string would end.
    const std::string cases[] = {
        std::string("\x73", 1),                     // one byte
        std::string("\x8E\x00", 2),                 // variable id, no length yet
        std::string("\x8E\x00\x09", 3),             // variable id, half a length
        std::string("\xAE\x08\x09", 3),             // unknown id, half a length
        FixedPacket(0x73, 11).substr(0, 10),        // fixed packet one byte short
        VariablePacket(0x8E, "hello").substr(0, 8), // variable packet one byte short
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testsupport::ToHex(bytes));
        CConnection connection;
        Feed(connection, bytes);
        // A marker value shows that a failed read does not write the length either.
        std::uint16_t length = 0xBEEF;
        std::uint8_t buffer[CConnection::kMaxPacketLength];
        EXPECT_FALSE(connection.GetNextPacket(buffer, &length));
        EXPECT_EQ(length, 0xBEEF);
        EXPECT_EQ(connection.GetReceiveQueue().GetSize(), static_cast<int>(bytes.size()));
    }
}

// The length includes the 4-byte header, so a field of 0 to 3 cannot belong to any packet. Taking
// 0 as valid would consume nothing and leave the reader at the same place for good.
TEST(Connection, LengthFieldBelowFourIsAFramingError) {
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        CConnection connection;
        // The header is built byte by byte because its zero bytes would cut a string literal
        // short.
        std::string bad = "\x8E";
        bad += '\0';
        bad += static_cast<char>(field);
        bad += '\0';
        // A well-formed packet follows the bad one. After a bad length the next packet boundary is
        // unknown, so these 11 bytes must go as well.
        Feed(connection, bad + FixedPacket(0x73, 11));
        EXPECT_EQ(Take(connection), "<none>");
        EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 0); // the queues were reset
        EXPECT_EQ(Take(connection), "<none>");
    }
}

// 65535 is the most a 16-bit length can hold: 65531 bytes of body and 4 of header. It also exceeds
// the 40960 bytes the receive queue starts with, so the queue has to take in more than its first
// capacity.
TEST(Connection, LongestPacketsFitTheBuffer) {
    CConnection connection;
    const std::string body(65535 - 4, 'z');
    const std::string big = VariablePacket(0x8E, body);
    ASSERT_EQ(big.size(), 65535u);
    Feed(connection, big);
    EXPECT_EQ(Take(connection), big);
}

// The length pointer is optional. With nullptr the packet is still copied out and its id can be
// read from the buffer.
TEST(Connection, GetNextPacketWithoutLengthPointer) {
    CConnection connection;
    Feed(connection, FixedPacket(0x1DB, 2));
    std::uint8_t buffer[CConnection::kMaxPacketLength];
    EXPECT_TRUE(connection.GetNextPacket(buffer, nullptr));
    EXPECT_EQ(GetPacketId(buffer), 0x1DB);
}

// With the last argument true, Recv is all or nothing: it returns 0 and takes nothing if fewer
// bytes are queued than asked for. With false it takes what there is, so asking for 8 with one
// byte left returns 1.
TEST(Connection, RawReadsExactAndPartial) {
    CConnection connection;
    Feed(connection, "abc");
    char out[8] = {};
    EXPECT_EQ(connection.Recv(out, 4, true), 0); // too few: nothing taken
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 3);
    EXPECT_EQ(connection.Recv(out, 2, true), 2);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(connection.Recv(out, 8, false), 1);
    EXPECT_EQ(out[0], 'c');
    EXPECT_EQ(connection.Recv(out, 8, false), 0);
}

// Lengths are signed, so zero and negative values must be turned away before they reach the
// queues. Send also refuses 1, because a packet needs at least its 2-byte id.
TEST(Connection, NonPositiveLengthsAreRefused) {
    CConnection connection;
    Feed(connection, "abcd");
    char out[8] = {};
    EXPECT_EQ(connection.Recv(out, 0, false), 0);
    EXPECT_EQ(connection.Recv(out, -3, true), 0);
    connection.Unreceive(-2, reinterpret_cast<const std::uint8_t*>("zz"));
    connection.Unreceive(0, reinterpret_cast<const std::uint8_t*>("zz"));
    EXPECT_EQ(connection.GetReceiveQueue().GetSize(), 4);
    std::uint8_t packet[4] = {0x73, 0x00, 1, 2};
    EXPECT_FALSE(connection.Send(1, packet));
    EXPECT_FALSE(connection.Send(-5, packet));
    EXPECT_EQ(packet[0], 0x73);
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0);
    // The first four bytes come back in order, so none of the refused calls removed or inserted
    // anything.
    EXPECT_EQ(connection.Recv(out, 4, true), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
}

// The 11-byte packet is fed second but read first, with the earlier 2-byte packet intact behind
// it.
TEST(Connection, UnreceivePutsBytesBeforeTheUnreadOnes) {
    CConnection connection;
    Feed(connection, FixedPacket(0x1C7, 2));
    const std::string first = FixedPacket(0x73, 11);
    Feed(connection, first);
    EXPECT_EQ(Take(connection), first);
    EXPECT_EQ(Take(connection), FixedPacket(0x1C7, 2));
}

// Send takes its key from a process-wide object that the packet manager creates. Both are cleared
// first because a leftover of either would make CreateInstance fail. Destroying the manager in
// TearDown also destroys its key.
class KeyedConnection : public ::testing::Test {
protected:
    void SetUp() override {
        CReassemblyPacketMgr::DestroyInstance();
        CPacketIdKey::Destroy();
        ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    }
    void TearDown() override { CReassemblyPacketMgr::DestroyInstance(); }
};

// Send overwrites the id in the caller's buffer and returns true even with no socket open. A
// caller that reuses a buffer therefore has to write the id again.
TEST_F(KeyedConnection, SendKeysTheIdInPlaceEvenWhenClosed) {
    CTesConnection connection;
    std::uint8_t packet[4] = {0x73, 0x00, 0xAA, 0xBB};
    EXPECT_TRUE(connection.Send(4, packet));
    EXPECT_EQ(packet[0], 0x73); // key 0: unchanged
    EXPECT_EQ(packet[1], 0x00);

    CPacketIdKey* key = CPacketIdKey::GetInstance();
    // With a multiplier of 1 the state just grows by the addend, and the key is its upper half:
    // 0x12340000 >> 16 is 0x1234. The id then becomes 0x73 ^ 0x1234 = 0x1247.
    key->m_multiplier = 1;
    key->m_addend = 0x12340000; // first key 0x1234, second 0x2468
    EXPECT_TRUE(connection.Send(4, packet));
    EXPECT_EQ(GetPacketId(packet), 0x73 ^ 0x1234);
    EXPECT_EQ(packet[2], 0xAA);                        // only the id word is keyed
    EXPECT_EQ(connection.GetSendQueue().GetSize(), 0); // closed: the packet is lost
    // The first Send ran with multiplier and addend 0 and left the state at 0, so this value is
    // exactly one step.
    EXPECT_EQ(key->m_state, 0x12340000u);
}

// A dropped packet still reports success but must not use up a key, so the key sequence counts
// only packets that were really keyed.
TEST_F(KeyedConnection, DropFlagLeavesThePacketAndTheKeyAlone) {
    CTesConnection connection;
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    key->m_multiplier = 1;
    // Each step adds 1 to the upper half of the state. The first packet sent after the flag is
    // cleared must get key 1; key 2 would mean that the dropped one had stepped the state.
    key->m_addend = 0x10000;
    connection.SetDropFlag(true);
    std::uint8_t packet[2] = {0x7D, 0x00};
    EXPECT_TRUE(connection.Send(2, packet));
    EXPECT_EQ(GetPacketId(packet), 0x7D);
    EXPECT_EQ(key->m_state, 0u);
    connection.SetDropFlag(false);
    EXPECT_TRUE(connection.Send(2, packet));
    EXPECT_EQ(GetPacketId(packet), 0x7D ^ 1);
    EXPECT_EQ(key->m_state, 0x10000u);
}

// A connection made after DestroyConnection starts with default settings, so the drop flag set on
// the first does not carry over. The last call leaves no shared connection behind for other tests.
TEST(Connection, TheProgramHasOneConnectionThatCanBeRemade) {
    CTesConnection& first = GetConnection();
    EXPECT_EQ(&GetConnection(), &first);
    first.SetDropFlag(true);
    DestroyConnection();
    CTesConnection& second = GetConnection();
    EXPECT_FALSE(second.GetDropFlag());
    DestroyConnection();
}

} // namespace
