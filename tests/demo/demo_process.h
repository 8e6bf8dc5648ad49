// The demo server program as a child process of the test, stopped by its process id.
#pragma once

#include <string>
#include <sys/types.h>

namespace demotest {

class DemoServerProcess {
public:
    DemoServerProcess(const std::string& program, const std::string& folder);
    ~DemoServerProcess();
    DemoServerProcess(const DemoServerProcess&) = delete;
    DemoServerProcess& operator=(const DemoServerProcess&) = delete;

    // Waits until the server has written the folder's client information.
    bool WaitForClientInfo(int timeoutMs) const;
    // SIGTERM, then the exit status (-1 when it did not end by itself in time).
    int Stop();
    pid_t Pid() const { return m_pid; }

private:
    std::string m_folder;
    pid_t m_pid = -1;
};

// A plain TCP client of 127.0.0.1.
class LoopbackClient {
public:
    explicit LoopbackClient(int port);
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool Connected() const { return m_connected; }
    bool Send(const std::string& bytes);
    // What arrives within the time; `closed` turns true when the server closed its side.
    std::string Receive(int timeoutMs, bool* closed);

private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace demotest
