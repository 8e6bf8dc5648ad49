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

} // namespace demotest
