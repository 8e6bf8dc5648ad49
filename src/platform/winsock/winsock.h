// The Winsock calls the connection makes, on POSIX sockets.
// Everything lives in namespace winsock: several names (socket, connect, send, recv) are
// also POSIX names, and these have Winsock's shapes and error codes, not POSIX's.
// Don't include this beside the POSIX socket headers: their macros (AF_INET, htons) clash.
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

namespace winsock {

using SOCKET = std::int32_t; // -1 when closed
using u_long = std::uint32_t;

constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr long FIONBIO = static_cast<long>(0x8004667EL);

// Error codes reported by WSAGetLastError.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};

// An IPv4 address in network byte order.
struct IN_ADDR {
    std::uint32_t s_addr;
};

// The 16-byte IPv4 socket address: family, port and address in network order, 8 zero bytes.
struct SOCKADDR_IN {
    std::int16_t sin_family;
    std::uint16_t sin_port;
    IN_ADDR sin_addr;
    char sin_zero[8];
};

// Library start-up and clean-up; counted, like Winsock's. Sockets need a started library.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

SOCKET socket(int af, int type, int protocol);
// Only FIONBIO is known: a non-zero argument makes the socket non-blocking.
int ioctlsocket(SOCKET s, long command, u_long* argument);
// A non-blocking connect that has started reports SOCKET_ERROR with WSAEWOULDBLOCK.
int connect(SOCKET s, const SOCKADDR_IN* address, int addressLength);
int closesocket(SOCKET s);
// Never raises SIGPIPE; a broken connection is an error result.
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);

// select() on one socket with a zero time-out: 1 when ready, 0 when not, SOCKET_ERROR on failure.
// A socket with a pending error or a closed peer counts as ready, so the next call reports it.
int SelectReadable(SOCKET s);
int SelectWritable(SOCKET s);

// Host name look-up (gethostbyname): the first IPv4 address of the name. Blocks while it resolves.
bool ResolveHost(const char* name, IN_ADDR* address);
// Strict dotted-quad address text (inet_addr without its silent 0xFFFFFFFF on bad input).
bool ParseAddress(const char* text, IN_ADDR* address);
// Decimal TCP port text, 1 to 65535, surrounding blanks allowed.
bool ParsePort(const char* text, WORD* port);
// Dotted text of an address (inet_ntoa); the text lives until the next call on this thread.
const char* inet_ntoa(IN_ADDR address);

inline std::uint16_t htons(std::uint16_t value) { return static_cast<std::uint16_t>((value << 8) | (value >> 8)); }
inline std::uint16_t ntohs(std::uint16_t value) { return htons(value); }

// The socket library as a loadable module: only "ws2_32.dll" is known, and it exports "send" and "recv".
using SendProc = int (*)(SOCKET, const char*, int, int);
using RecvProc = int (*)(SOCKET, char*, int, int);
using FARPROC = void (*)();
HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// Test hooks: make WSAStartup fail, make GetProcAddress miss one name (null for none),
// make FIONBIO fail. Each stays in force until changed.
void SetStartupFailsForTesting(bool fails);
void SetMissingProcForTesting(const char* name);
void SetNonBlockingFailsForTesting(bool fails);

} // namespace winsock
