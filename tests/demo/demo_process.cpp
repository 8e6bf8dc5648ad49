/*
 * Runs the demo server as a forked child and talks to it over a loopback TCP socket. The
 * constructor deletes the client information file before the fork, WaitForClientInfo polls for its
 * return, and Stop ends and reaps the child. m_pid is positive only while a child is left to reap,
 * so the destructor can follow an explicit Stop.
 */
#include "demo_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "demo/demo_world.h"

namespace demotest {

DemoServerProcess::DemoServerProcess(const std::string& program, const std::string& folder) : m_folder(folder) {
    std::error_code ignored;
    // A file left by an earlier server of this folder would make WaitForClientInfo return true too
    // early.
    std::filesystem::remove(std::filesystem::path(folder) / "data" / demo::kClientInfoName, ignored);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A test process that aborts takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal will come; the changed parent id
        // shows it.
        if (getppid() != parent) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers inherited from the test
        // process.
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
    // Covers a failed fork and a repeated call: kill with -1 would signal every process it may.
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

LoopbackClient::LoopbackClient(int port) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

LoopbackClient::~LoopbackClient() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool LoopbackClient::Send(const std::string& bytes) {
    return m_connected && write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string LoopbackClient::Receive(int timeoutMs, bool* closed) {
    std::string bytes;
    *closed = false;
    pollfd wait{m_fd, POLLIN, 0};
    // The first wait lasts the caller's timeout, later ones 100 ms, so silence ends the answer on
    // a connection that stays open.
    while (m_connected && poll(&wait, 1, timeoutMs) > 0) {
        char buffer[1024];
        const ssize_t got = read(m_fd, buffer, sizeof(buffer));
        if (got <= 0) {
            *closed = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The rest of an answer follows closely.
        timeoutMs = 100;
    }
    return bytes;
}

} // namespace demotest
