/*
 * Plays the server side of a TCP connection on the loopback interface, with one client at a time.
 * Reads, writes and accepts first wait in poll with a time limit. The step factories wrap the
 * public methods as functions, which Play runs in order on a thread that leaves its outcome in
 * m_done, m_ok and m_failure under m_mutex. That mutex does not cover the sockets, so while a
 * script runs they belong to its thread, until Wait has joined it.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as "wait forever". A passed deadline
// therefore still gets one check that does not block.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Also true when poll reports an error or a hang-up, so the send or recv that follows is what
// tells the caller about it.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    for (;;) {
        int n = ::poll(&entry, 1, timeoutMs);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0;
    }
}

// Returns -1 on failure and leaves *port unchanged. Without listen the socket is only bound, which
// is enough to learn a free port.
int OpenLoopbackSocket(std::uint16_t* port, bool listen) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // The order matters: bind to port 0 makes the system choose a port, and getsockname can read
    // that number only afterwards.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || (listen && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

} // namespace

ScriptedServer::ScriptedServer() { m_listener = OpenLoopbackSocket(&m_port, true); }

// The thread is joined before the sockets close because its steps use them, and because destroying
// a joinable std::thread ends the program.
ScriptedServer::~ScriptedServer() {
    Wait(kServerTimeoutMs);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    Close();
    StopListening();
}

// The previous client is closed only once a new one has been accepted; after a time-out it stays
// connected.
bool ScriptedServer::Accept(int timeoutMs) {
    if (m_listener < 0 || !WaitFor(m_listener, POLLIN, timeoutMs)) {
        return false;
    }
    int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Close();
    m_client = fd;
    return true;
}

// One deadline covers the whole text, however many partial sends it takes.
bool ScriptedServer::Send(const std::string& bytes) {
    std::size_t sent = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kServerTimeoutMs);
    while (sent < bytes.size()) {
        if (m_client < 0 || !WaitFor(m_client, POLLOUT, RemainingMs(deadline))) {
            return false;
        }
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE, which would end the test program.
        ssize_t n = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

// On failure *out still gets the bytes that did arrive, which ExpectStep puts in its message.
bool ScriptedServer::Receive(std::size_t count, std::string* out, int timeoutMs) {
    std::string data;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (data.size() < count) {
        if (m_client < 0 || !WaitFor(m_client, POLLIN, RemainingMs(deadline))) {
            break;
        }
        char buffer[4096];
        // Asks for no more than is still missing, so later bytes stay in the socket for the next
        // call. For a count of 5000, a full first read of 4096 leaves 904 to ask for.
        std::size_t want = count - data.size() < sizeof(buffer) ? count - data.size() : sizeof(buffer);
        ssize_t n = ::recv(m_client, buffer, want, 0);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    if (out != nullptr) {
        *out = data;
    }
    return data.size() == count;
}

// Without a client, closed is true at once. Max must be above 0, since a recv of zero bytes
// returns 0 and would be taken for the end of the stream.
std::string ScriptedServer::ReceiveSome(std::size_t max, int timeoutMs, bool* closed) {
    *closed = m_client < 0;
    if (m_client < 0 || !WaitFor(m_client, POLLIN, timeoutMs)) {
        return std::string();
    }
    std::string data(max, '\0');
    ssize_t n = ::recv(m_client, data.data(), max, 0);
    if (n <= 0) {
        *closed = n == 0 || (errno != EINTR && errno != EAGAIN);
        return std::string();
    }
    data.resize(static_cast<std::size_t>(n));
    return data;
}

// The quiet time starts over after each chunk; the end of the stream or an error also stops the
// loop.
std::string ScriptedServer::ReceiveAvailable(int quietMs) {
    std::string data;
    while (m_client >= 0 && WaitFor(m_client, POLLIN, quietMs)) {
        char buffer[4096];
        ssize_t n = ::recv(m_client, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

// Data that arrives before the close is read and thrown away. A reset by the client counts as a
// close too.
bool ScriptedServer::WaitForClientClose(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_client >= 0 && WaitFor(m_client, POLLIN, RemainingMs(deadline))) {
        char buffer[4096];
        ssize_t n = ::recv(m_client, buffer, sizeof(buffer), 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            return true;
        }
        if (n < 0) {
            return false;
        }
    }
    return false;
}

void ScriptedServer::Close() {
    if (m_client >= 0) {
        ::close(m_client);
        m_client = -1;
    }
}

void ScriptedServer::Reset() {
    if (m_client >= 0) {
        // Lingering switched on with a time of 0 makes close drop unsent data and send a reset
        // instead of the normal shutdown.
        linger hard{1, 0};
        ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        Close();
    }
}

void ScriptedServer::StopListening() {
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

ScriptedServer::Step ScriptedServer::AcceptStep() {
    return [](ScriptedServer& server) { return server.Accept(); };
}

ScriptedServer::Step ScriptedServer::SendStep(std::string bytes) {
    return [bytes](ScriptedServer& server) { return server.Send(bytes); };
}

ScriptedServer::Step ScriptedServer::ExpectStep(std::string bytes) {
    return [bytes](ScriptedServer& server) {
        std::string got;
        if (!server.Receive(bytes.size(), &got) || got != bytes) {
            // Recorded before returning false, so that Play keeps this text and does not replace
            // it with its general "step N failed".
            server.Fail("expected " + ToHex(bytes) + ", got " + ToHex(got));
            return false;
        }
        return true;
    };
}

ScriptedServer::Step ScriptedServer::CloseStep() {
    return [](ScriptedServer& server) {
        server.Close();
        return true;
    };
}

ScriptedServer::Step ScriptedServer::ResetStep() {
    return [](ScriptedServer& server) {
        server.Reset();
        return true;
    };
}

// An earlier script is joined first, since assigning to a joinable std::thread ends the program.
// The flags are reset before the new thread starts, so a Wait right after Play cannot see the
// earlier script's m_done.
void ScriptedServer::Play(std::vector<Step> steps) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = false;
        m_ok = true;
        m_failure.clear();
    }
    m_thread = std::thread([this, steps = std::move(steps)] {
        bool ok = true;
        for (std::size_t i = 0; ok && i < steps.size(); ++i) {
            ok = steps[i](*this);
            if (!ok && Failure().empty()) {
                Fail("step " + std::to_string(i) + " failed");
            }
        }
        // Both results change under one lock, so whoever sees m_done also sees the final m_ok.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ok = ok;
        m_done = true;
    });
}

// False means either a failed script or a time-out; after a time-out the thread is still running
// and has not been joined. Before the first Play it returns true at once, because m_done and m_ok
// start out true.
bool ScriptedServer::Wait(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done) {
                break;
            }
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ok;
}

std::string ScriptedServer::Failure() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

void ScriptedServer::Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failure = what;
}

// Returns 0 if no socket could be opened.
std::uint16_t UnusedLoopbackPort() {
    std::uint16_t port = 0;
    int fd = OpenLoopbackSocket(&port, false);
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

// -1 means the query failed, as opposed to 0 for nothing waiting.
int PendingBytes(int fd) {
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

bool WaitReadable(int fd, int timeoutMs) { return WaitFor(fd, POLLIN, timeoutMs); }

std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, so that bytes from 0x80 up do not give a negative index: 0xa7 becomes index 10 and
    // then 7, written "a7".
    for (unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

} // namespace testsupport
