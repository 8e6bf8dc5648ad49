// A TCP server on 127.0.0.1 (port chosen by the system) for protocol tests. The test drives it
// step by step (Accept, Send, Receive, Close, Reset), or hands it a script of steps that a
// background thread plays while the test polls the client. Every wait has a time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

constexpr int kServerTimeoutMs = 5000;

class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    std::uint16_t Port() const { return m_port; }

    // Accepts the next client (closing the previous one).
    bool Accept(int timeoutMs = kServerTimeoutMs);
    bool HasClient() const { return m_client >= 0; }
    // Writes all bytes to the client.
    bool Send(const std::string& bytes);
    // Reads exactly `count` bytes.
    bool Receive(std::size_t count, std::string* out, int timeoutMs = kServerTimeoutMs);
    // Reads what is there (at most `max` bytes), waiting up to `timeoutMs` for the first byte;
    // empty on a time-out. `closed` turns true once the client has closed its side.
    std::string ReceiveSome(std::size_t max, int timeoutMs, bool* closed);
    // Reads what arrives until nothing more comes for `quietMs`.
    std::string ReceiveAvailable(int quietMs = 50);
    // True once the client has closed its side (a read sees the end of the stream).
    bool WaitForClientClose(int timeoutMs = kServerTimeoutMs);
    // Closes the client connection normally, or with a reset.
    void Close();
    void Reset();
    // Stops accepting: further connects are refused.
    void StopListening();

    // A script step runs on the server thread; false stops the script as failed.
    using Step = std::function<bool(ScriptedServer&)>;
    static Step AcceptStep();
    static Step SendStep(std::string bytes);
    static Step ExpectStep(std::string bytes); // the next bytes from the client must be these
    static Step CloseStep();
    static Step ResetStep();

    // Plays the steps on a background thread; Wait returns whether every step succeeded.
    void Play(std::vector<Step> steps);
    bool Wait(int timeoutMs = kServerTimeoutMs);
    std::string Failure() const;

private:
    void Fail(const std::string& what);

    int m_listener = -1;
    int m_client = -1;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    bool m_done = true;
    bool m_ok = true;
    std::string m_failure;
};

// A loopback port that nothing listens on (bound once and released).
std::uint16_t UnusedLoopbackPort();

// Bytes the kernel holds for reading on a socket.
int PendingBytes(int fd);

// Waits until the socket is readable (data, end of stream or an error).
bool WaitReadable(int fd, int timeoutMs = kServerTimeoutMs);

// Hex text of bytes, for assertion messages.
std::string ToHex(const std::string& bytes);

} // namespace testsupport
