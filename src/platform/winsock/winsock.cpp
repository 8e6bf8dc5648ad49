/*
 * Maps Winsock-shaped calls onto the posix helpers. A call checks its arguments, the helper does
 * the work and hands back a Winsock code, and Fail keeps that code for WSAGetLastError on the same
 * thread. The socket function refuses to open anything until WSAStartup has succeeded, while the
 * calls that take a socket don't look at the start-up count. LoadLibraryA and GetProcAddress hand
 * out this namespace's own send and recv as if a DLL exported them.
 */
#include "platform/winsock/winsock.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>

#include "platform/winsock/posix_socket.h"

namespace winsock {

namespace {

// One per thread, so a failure on one thread can't overwrite another's code. Successful calls
// don't clear it; read it only straight after a failed result.
thread_local int t_lastError = 0;

// Guards the start-up count and the three test settings below. It isn't recursive, so a function
// holding it must not call Started.
std::mutex g_mutex;
int g_startupCount = 0;
bool g_startupFails = false;
bool g_nonBlockingFails = false;
std::string g_missingProc;

// The one module the layer knows; its address is the module handle.
int g_socketModule = 0;

// The address of a static object is unique and non-null, so it serves as a handle; the integer's
// value is never read.
HMODULE SocketModuleHandle() { return reinterpret_cast<HMODULE>(&g_socketModule); }

bool Started() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_startupCount > 0;
}

// Returns SOCKET_ERROR so that callers can store the code and return in one statement. Functions
// with another failure value call it and return their own.
int Fail(int error) {
    t_lastError = error;
    return SOCKET_ERROR;
}

} // namespace

// Failures come back as the return value and leave the last error, the count and *data untouched.
int WSAStartup(WORD versionRequested, WSADATA* data) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_startupFails) {
        return WSASYSNOTREADY;
    }
    // The low byte is the major version: MAKEWORD(2, 2) passes, MAKEWORD(0, 9) doesn't.
    if (LOBYTE(versionRequested) < 1) {
        return WSAVERNOTSUPPORTED;
    }
    if (data != nullptr) {
        // Zeroing first also terminates both texts, since strncpy may fill at most size - 1 bytes.
        std::memset(data, 0, sizeof(*data));
        data->wVersion = MAKEWORD(1, 1);
        data->wHighVersion = MAKEWORD(2, 2);
        std::strncpy(data->szDescription, "POSIX sockets", sizeof(data->szDescription) - 1);
        std::strncpy(data->szSystemStatus, "Running", sizeof(data->szSystemStatus) - 1);
    }
    ++g_startupCount;
    return 0;
}

int WSACleanup() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Checked before the decrement so the count can't go below zero and make a later WSAStartup
    // look unbalanced.
    if (g_startupCount == 0) {
        t_lastError = WSANOTINITIALISED;
        return SOCKET_ERROR;
    }
    --g_startupCount;
    return 0;
}

int WSAGetLastError() { return t_lastError; }

SOCKET socket(int af, int type, int protocol) {
    if (!Started()) {
        Fail(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    // Only TCP over IPv4 is offered; protocol 0 means the default for the type, and 6 is TCP's own
    // number.
    if (af != AF_INET || type != SOCK_STREAM || (protocol != 0 && protocol != 6)) {
        Fail(WSAEINVAL);
        return INVALID_SOCKET;
    }
    int error = 0;
    int fd = posix::OpenTcp(&error);
    if (fd < 0) {
        Fail(error);
        return INVALID_SOCKET;
    }
    return fd;
}

int ioctlsocket(SOCKET s, long command, u_long* argument) {
    if (command != FIONBIO || argument == nullptr) {
        return Fail(WSAEINVAL);
    }
    {
        // The lock covers just the test setting and is released before the system call.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_nonBlockingFails) {
            return Fail(WSAENETDOWN);
        }
    }
    int error = 0;
    return posix::SetNonBlocking(s, *argument != 0, &error) < 0 ? Fail(error) : 0;
}

// Address and port are passed on as they are, so the caller must already have them in network
// order (htons for the port).
int connect(SOCKET s, const SOCKADDR_IN* address, int addressLength) {
    if (address == nullptr || addressLength < static_cast<int>(sizeof(SOCKADDR_IN))) {
        return Fail(WSAEFAULT);
    }
    if (address->sin_family != AF_INET) {
        return Fail(WSAEINVAL);
    }
    int error = 0;
    return posix::Connect(s, address->sin_addr.s_addr, address->sin_port, &error) < 0 ? Fail(error) : 0;
}

int closesocket(SOCKET s) {
    if (s < 0) {
        return Fail(WSAENOTSOCK);
    }
    int error = 0;
    return posix::Close(s, &error) < 0 ? Fail(error) : 0;
}

int send(SOCKET s, const char* buffer, int length, int /*flags*/) {
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return Fail(WSAEFAULT);
    }
    int error = 0;
    long n = posix::Send(s, buffer, static_cast<std::size_t>(length), &error);
    // The count can't exceed length, itself an int, so narrowing from long loses nothing.
    return n < 0 ? Fail(error) : static_cast<int>(n);
}

int recv(SOCKET s, char* buffer, int length, int /*flags*/) {
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return Fail(WSAEFAULT);
    }
    int error = 0;
    long n = posix::Receive(s, buffer, static_cast<std::size_t>(length), &error);
    // A result of 0 is not a failure: it is returned as 0 and leaves the last error alone.
    return n < 0 ? Fail(error) : static_cast<int>(n);
}

int SelectReadable(SOCKET s) {
    int error = 0;
    int ready = posix::PollOne(s, false, &error);
    return ready < 0 ? Fail(error) : ready;
}

int SelectWritable(SOCKET s) {
    int error = 0;
    int ready = posix::PollOne(s, true, &error);
    return ready < 0 ? Fail(error) : ready;
}

// *address is written only on success. Unlike ParseAddress, failure also sets the last error, even
// when address is null.
bool ResolveHost(const char* name, IN_ADDR* address) {
    std::uint32_t value = 0;
    if (address == nullptr || !posix::Resolve(name, &value)) {
        t_lastError = WSAHOST_NOT_FOUND;
        return false;
    }
    address->s_addr = value;
    return true;
}

bool ParseAddress(const char* text, IN_ADDR* address) {
    std::uint32_t value = 0;
    if (address == nullptr || !posix::ParseDotted(text, &value)) {
        return false;
    }
    address->s_addr = value;
    return true;
}

bool ParsePort(const char* text, WORD* port) {
    if (text == nullptr || port == nullptr) {
        return false;
    }
    const char* p = text;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    std::uint32_t value = 0;
    int digits = 0;
    // The cast matters because isdigit is undefined for negative values, which a plain char above
    // 127 can have.
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + static_cast<std::uint32_t>(*p - '0');
        // Testing after each digit keeps value small enough never to overflow: "65536" reaches
        // 6553, then 65536, and is refused.
        if (value > 65535) {
            return false;
        }
        ++digits;
        ++p;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
        ++p;
    }
    // Anything left after the trailing blanks refuses the text: "80 \r\n" gives 80, while "80a",
    // "8 0" and "0" fail and leave *port unchanged.
    if (digits == 0 || *p != '\0' || value == 0) {
        return false;
    }
    *port = static_cast<WORD>(value);
    return true;
}

const char* inet_ntoa(IN_ADDR address) {
    thread_local char text[16];
    posix::FormatDotted(address.s_addr, text, sizeof(text));
    return text;
}

HMODULE LoadLibraryA(const char* name) {
    if (name == nullptr || strcasecmp(name, "ws2_32.dll") != 0) {
        return nullptr;
    }
    return SocketModuleHandle();
}

// Names are matched with case, unlike the module name. The caller must cast the result back to
// SendProc or RecvProc before calling it.
FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module != SocketModuleHandle() || name == nullptr) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_missingProc == name) {
            return nullptr;
        }
    }
    if (std::strcmp(name, "send") == 0) {
        return reinterpret_cast<FARPROC>(&winsock::send);
    }
    if (std::strcmp(name, "recv") == 0) {
        return reinterpret_cast<FARPROC>(&winsock::recv);
    }
    return nullptr;
}

// Nothing is unloaded or counted, so function pointers fetched earlier keep working.
BOOL FreeLibrary(HMODULE module) { return module == SocketModuleHandle() ? TRUE : FALSE; }

void SetStartupFailsForTesting(bool fails) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_startupFails = fails;
}

void SetMissingProcForTesting(const char* name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A std::string can't be assigned from a null pointer, so null is replaced first.
    g_missingProc = name != nullptr ? name : "";
}

void SetNonBlockingFailsForTesting(bool fails) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_nonBlockingFails = fails;
}

} // namespace winsock
