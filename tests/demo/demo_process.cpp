#include "demo_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "demo/demo_world.h"

namespace demotest {

DemoServerProcess::DemoServerProcess(const std::string& program, const std::string& folder) : m_folder(folder) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(folder) / "data" / demo::kClientInfoName, ignored);
    m_pid = fork();
    if (m_pid == 0) {
        execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

DemoServerProcess::~DemoServerProcess() { Stop(); }

bool DemoServerProcess::WaitForClientInfo(int timeoutMs) const {
    const auto path = std::filesystem::path(m_folder) / "data" / demo::kClientInfoName;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (std::filesystem::exists(path)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int DemoServerProcess::Stop() {
    if (m_pid <= 0) {
        return -1;
    }
    kill(m_pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 5000; waited += 20) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return -1;
}

} // namespace demotest
