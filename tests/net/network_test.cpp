// Network start-up and the socket layer underneath the connection.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "net/network.h"
#include "net/tes_connection.h"
#include "net_test_support.h"
#include "support/message_box_recorder.h"
#include "support/scripted_server.h"

namespace {

// Start-up must both initialise the socket library and fetch the two entry points. Creating a
// socket before and after ShutdownNetwork shows that the library was really started and really
// released.
TEST(Network, StartsAndTakesTheEntryPoints) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(InitNetwork());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(GetNetworkSendProc(), &winsock::send);
    EXPECT_EQ(GetNetworkRecvProc(), &winsock::recv);
    const winsock::SOCKET s = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0);
    EXPECT_NE(s, winsock::INVALID_SOCKET);
    winsock::closesocket(s);
    ShutdownNetwork();
    // Cleaned up: no sockets any more.
    EXPECT_EQ(winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0), winsock::INVALID_SOCKET);
    EXPECT_EQ(winsock::WSAGetLastError(), winsock::WSANOTINITIALISED);
}

// The failure switch is turned off before the checks so that it cannot leak into later tests. The
// refused socket at the end shows that nothing was left started.
TEST(Network, StartUpFailureShowsItsBoxAndReturnsFalse) {
    testsupport::MessageBoxRecorder boxes;
    winsock::SetStartupFailsForTesting(true);
    EXPECT_FALSE(InitNetwork());
    winsock::SetStartupFailsForTesting(false);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Failed to load Winsock library!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
    EXPECT_EQ(winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0), winsock::INVALID_SOCKET);
}

// A missing entry point is not fatal: InitNetwork shows one box, still returns true and falls back
// to the linked function. The rest of the loop sends and receives real bytes to prove that the
// replacement works.
TEST(Network, MissingEntryPointIsReportedAndReplaced) {
    for (const char* name : {"send", "recv"}) {
        SCOPED_TRACE(name);
        testsupport::MessageBoxRecorder boxes;
        winsock::SetMissingProcForTesting(name);
        EXPECT_TRUE(InitNetwork());
        // The switch holds a name, so nullptr turns it off again.
        winsock::SetMissingProcForTesting(nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, std::string("GetProcAddress(\"") + name + "\") Failed.");
        EXPECT_EQ(boxes.Boxes()[0].caption, "Module Hooking Error");
        EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
        EXPECT_EQ(GetNetworkSendProc(), &winsock::send);
        EXPECT_EQ(GetNetworkRecvProc(), &winsock::recv);

        // The connection still works with the linked functions.
        testsupport::ScriptedServer server;
        CTesConnection connection;
        ASSERT_TRUE(connection.Connect(nettest::Loopback(server.Port())));
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(server.Send(nettest::FixedPacket(0x73, 11)));
        EXPECT_TRUE(nettest::WaitForReceived(connection, 11));
        EXPECT_TRUE(nettest::SendString(connection, nettest::FixedPacket(0x7D, 2)));
        std::string got;
        EXPECT_TRUE(server.Receive(2, &got));
        connection.Disconnect();
        // Each round needs its own start-up, because the entry points are fetched in InitNetwork.
        ShutdownNetwork();
    }
}

// The failure comes after the socket has been created, so Connect has to close it again, and
// IsConnected must not report a half-made connection.
TEST(Network, NonBlockingModeFailureShowsItsBoxAndClosesTheSocket) {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    CTesConnection connection;
    winsock::SetNonBlockingFailsForTesting(true);
    EXPECT_FALSE(connection.Connect(nettest::Loopback(server.Port())));
    winsock::SetNonBlockingFailsForTesting(false);
    EXPECT_FALSE(connection.IsConnected());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Failed to setup select mode");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    ShutdownNetwork();
}

// A port is a decimal number from 1 to 65535. Spaces and line ends around it are accepted, but
// signs, inner spaces and trailing letters are not. The eleven-digit case would overflow 32 bits
// and must be refused, not wrapped into range.
TEST(Winsock, PortTexts) {
    struct Case {
        const char* text;
        bool ok;
        WORD port;
    };
    const Case cases[] = {
        {"6900", true, 6900},     {" 80 ", true, 80}, {"1", true, 1},    {"65535", true, 65535},
        {"6900\r\n", true, 6900}, {"", false, 0},     {"0", false, 0},   {"65536", false, 0},
        {"-1", false, 0},         {"12ab", false, 0}, {"+80", false, 0}, {"99999999999", false, 0},
        {"8 0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 is a marker: a refused text must leave the output as it was.
        WORD port = 7;
        EXPECT_EQ(winsock::ParsePort(c.text, &port), c.ok);
        EXPECT_EQ(port, c.ok ? c.port : 7);
    }
}

// Only four decimal octets from 0 to 255 are accepted, without the short, hexadecimal or
// space-padded forms that some system parsers allow.
TEST(Winsock, AddressTexts) {
    winsock::IN_ADDR address{};
    ASSERT_TRUE(winsock::ParseAddress("192.168.1.20", &address));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
    EXPECT_EQ(bytes[0], 192); // network order: first octet first
    EXPECT_EQ(bytes[3], 20);
    EXPECT_STREQ(winsock::inet_ntoa(address), "192.168.1.20");
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4 ", "0x7f.0.0.1"}) {
        // Again a marker value, to show that a failed parse writes nothing.
        winsock::IN_ADDR untouched{0x12345678};
        EXPECT_FALSE(winsock::ParseAddress(bad, &untouched)) << bad;
        EXPECT_EQ(untouched.s_addr, 0x12345678u);
    }
    EXPECT_TRUE(winsock::ResolveHost("127.0.0.1", &address));
    EXPECT_STREQ(winsock::inet_ntoa(address), "127.0.0.1");
    EXPECT_FALSE(winsock::ResolveHost("", &address));
    // On a little-endian machine the conversion to network order swaps the two bytes.
    EXPECT_EQ(winsock::htons(0x1234), 0x3412);
}

// Each successful start-up needs its own clean-up. After two starts and one clean-up sockets still
// work, the second clean-up ends that, and a third is an error.
TEST(Winsock, StartupIsCounted) {
    winsock::WSADATA data{};
    ASSERT_EQ(winsock::WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    ASSERT_EQ(winsock::WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(winsock::WSACleanup(), 0);
    const winsock::SOCKET s = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0);
    EXPECT_NE(s, winsock::INVALID_SOCKET); // one start-up still in force
    winsock::closesocket(s);
    EXPECT_EQ(winsock::WSACleanup(), 0);
    EXPECT_EQ(winsock::WSACleanup(), winsock::SOCKET_ERROR);
    EXPECT_EQ(winsock::WSAGetLastError(), winsock::WSANOTINITIALISED);
}

TEST(Winsock, ClosedSocketsReportErrorsNotSignals) {
    winsock::WSADATA data{};
    ASSERT_EQ(winsock::WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(winsock::SelectReadable(winsock::INVALID_SOCKET), winsock::SOCKET_ERROR);
    EXPECT_EQ(winsock::SelectWritable(winsock::INVALID_SOCKET), winsock::SOCKET_ERROR);
    {
        // Writing into a connection the peer has reset is an error result, never SIGPIPE.
        testsupport::ScriptedServer server;
        // This socket stays in blocking mode, so connect returns only once the connection is made
        // and the result can be compared with 0.
        winsock::SOCKET s = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0);
        winsock::SOCKADDR_IN address{};
        address.sin_family = winsock::AF_INET;
        address.sin_port = winsock::htons(server.Port());
        ASSERT_TRUE(winsock::ParseAddress("127.0.0.1", &address.sin_addr));
        ASSERT_EQ(winsock::connect(s, &address, sizeof(address)), 0); // blocking connect
        ASSERT_TRUE(server.Accept());
        server.Reset();
        // The reset has to arrive before the first send, or the sends could succeed into the local
        // buffer. A reset makes the socket readable, so waiting for that is enough.
        ASSERT_TRUE(testsupport::WaitReadable(s));
        const std::string data(64 * 1024, 'x');
        int result = 0;
        // One send may still be accepted before the error shows, so up to four are tried and the
        // loop stops at the first failure.
        for (int i = 0; i < 4 && result != winsock::SOCKET_ERROR; ++i) {
            result = winsock::send(s, data.data(), static_cast<int>(data.size()), 0);
        }
        EXPECT_EQ(result, winsock::SOCKET_ERROR);
        // The error code must be the same whichever of the sends meets the reset.
        EXPECT_EQ(winsock::WSAGetLastError(), winsock::WSAECONNRESET);
        winsock::closesocket(s);
    }
    EXPECT_EQ(winsock::WSACleanup(), 0);
}

// A connect on a non-blocking socket may finish at once on the loopback or still be under way, so
// both results pass. When it has not finished, the error must be WSAEWOULDBLOCK, which callers
// treat as pending and not as a failure.
TEST(Winsock, NonBlockingConnectReportsWouldBlockOrSucceeds) {
    winsock::WSADATA data{};
    ASSERT_EQ(winsock::WSAStartup(MAKEWORD(1, 1), &data), 0);
    testsupport::ScriptedServer server;
    winsock::SOCKET s = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0);
    winsock::u_long on = 1;
    ASSERT_EQ(winsock::ioctlsocket(s, winsock::FIONBIO, &on), 0);
    // Commands other than the non-blocking switch are refused.
    EXPECT_EQ(winsock::ioctlsocket(s, 0x1234, &on), winsock::SOCKET_ERROR);
    winsock::SOCKADDR_IN address{};
    address.sin_family = winsock::AF_INET;
    address.sin_port = winsock::htons(server.Port());
    ASSERT_TRUE(winsock::ParseAddress("127.0.0.1", &address.sin_addr));
    const int result = winsock::connect(s, &address, sizeof(address));
    if (result != 0) {
        EXPECT_EQ(winsock::WSAGetLastError(), winsock::WSAEWOULDBLOCK);
    }
    char byte = 0;
    // The server sends nothing, so whether or not the connect has finished, the read must report
    // that it would block. A return of 0 would mean that the peer had closed.
    EXPECT_EQ(winsock::recv(s, &byte, 1, 0), winsock::SOCKET_ERROR); // nothing to read yet
    EXPECT_EQ(winsock::WSAGetLastError(), winsock::WSAEWOULDBLOCK);
    winsock::closesocket(s);
    EXPECT_EQ(winsock::WSACleanup(), 0);
}

// The module name is matched without regard to case. Other libraries, names that are not offered
// such as "select", and a null module all give nullptr and do not crash.
TEST(Winsock, OnlyTheSocketModuleIsKnown) {
    EXPECT_EQ(winsock::LoadLibraryA("kernel32.dll"), nullptr);
    HMODULE module = winsock::LoadLibraryA("WS2_32.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(winsock::GetProcAddress(module, "send"), nullptr);
    EXPECT_EQ(winsock::GetProcAddress(module, "select"), nullptr);
    EXPECT_EQ(winsock::GetProcAddress(nullptr, "send"), nullptr);
    EXPECT_EQ(winsock::FreeLibrary(module), TRUE);
}

} // namespace
