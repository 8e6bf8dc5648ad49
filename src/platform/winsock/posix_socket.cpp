/*
 * Wraps POSIX calls for IPv4 TCP so that their failures read like Winsock's. The socket calls
 * return -1 on failure and store a Winsock error number through the error pointer, which success
 * leaves untouched; the address helpers do not report a number. Addresses and ports pass through
 * in network byte order. No state is kept between calls, so the caller holds the descriptor from
 * OpenTcp until Close.
 */
#include "platform/winsock/posix_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace winsock::posix {

namespace {

int ToWinsockError(int e) {
    switch (e) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, since duplicate case labels are an error.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
    case EINPROGRESS: return 10035; // a non-blocking connect that has started is "would block" on Winsock
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    // An unlisted errno becomes 10022, the same number as EINVAL.
    default: return 10022;
    }
}

// Reads errno, so it must run straight after the failed call, before another call can overwrite
// it.
int Fail(int* error) {
    *error = ToWinsockError(errno);
    return -1;
}

} // namespace

int OpenTcp(int* error) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? Fail(error) : fd;
}

int SetNonBlocking(int fd, bool on, int* error) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        return Fail(error);
    }
    // Starts from the current flags so that only O_NONBLOCK changes.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) < 0 ? Fail(error) : 0;
}

int Connect(int fd, std::uint32_t addressNetOrder, std::uint16_t portNetOrder, int* error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = portNetOrder;
    address.sin_addr.s_addr = addressNetOrder;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        return 0;
    }
    // On a non-blocking socket this is also the path of a connect still under way: -1 with 10035.
    // PollOne for writing then answers 1 once the attempt has ended, whether it succeeded or
    // failed.
    return Fail(error);
}

int Close(int fd, int* error) { return ::close(fd) < 0 ? Fail(error) : 0; }

long Send(int fd, const void* data, std::size_t length, int* error) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by default
    // ends the process; here it gives EPIPE, hence 10054. The count returned can be less than
    // length.
    ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    return n < 0 ? Fail(error) : static_cast<long>(n);
}

long Receive(int fd, void* data, std::size_t length, int* error) {
    // For a non-zero length, 0 means the peer has finished sending; it is not an error.
    ssize_t n = ::recv(fd, data, length, 0);
    return n < 0 ? Fail(error) : static_cast<long>(n);
}

int PollOne(int fd, bool forWriting, int* error) {
    // poll skips negative descriptors and would report "not ready" instead of an error.
    if (fd < 0) {
        *error = 10038;
        return -1;
    }
    pollfd entry{};
    entry.fd = fd;
    entry.events = forWriting ? POLLOUT : POLLIN;
    // The zero timeout makes this a check that returns at once.
    int n = ::poll(&entry, 1, 0);
    if (n < 0) {
        return Fail(error);
    }
    if (n == 0) {
        return 0;
    }
    // poll itself succeeds on a descriptor that is not open and tells of it only in revents.
    if (entry.revents & POLLNVAL) {
        *error = 10038;
        return -1;
    }
    // Errors and hang-ups count as ready: the following send or receive reports them.
    return (entry.revents & (entry.events | POLLERR | POLLHUP)) ? 1 : 0;
}

bool Resolve(const char* name, std::uint32_t* addressNetOrder) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0 || result == nullptr) {
        return false;
    }
    bool found = false;
    // The first IPv4 entry wins; if there is none, the output keeps its old value.
    for (addrinfo* entry = result; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            *addressNetOrder = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            found = true;
            break;
        }
    }
    ::freeaddrinfo(result);
    return found;
}

bool ParseDotted(const char* text, std::uint32_t* addressNetOrder) {
    in_addr address{};
    if (text == nullptr || ::inet_pton(AF_INET, text, &address) != 1) {
        return false;
    }
    *addressNetOrder = address.s_addr;
    return true;
}

void FormatDotted(std::uint32_t addressNetOrder, char* out, std::size_t size) {
    in_addr address{};
    address.s_addr = addressNetOrder;
    if (::inet_ntop(AF_INET, &address, out, static_cast<socklen_t>(size)) == nullptr && size > 0) {
        out[0] = '\0';
    }
}

} // namespace winsock::posix
