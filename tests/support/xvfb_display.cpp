/*
 * Runs Xvfb as a child process and points the environment at it. Start forks, lets the server pick
 * its display number and waits for that number on a pipe; the environment changes after it has
 * arrived. Stop puts the saved variables back and ends and reaps the child, and the destructor
 * calls it too.
 */
#include "support/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

constexpr int kStartTimeoutMs = 15000;

// Reads the display number Xvfb writes once it accepts clients.
bool ReadDisplayNumber(int fd, std::string& number) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        // Waits in slices of 100 ms so the deadline is checked again; a timeout and an interrupted
        // poll both lead to another try.
        if (poll(&entry, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        ssize_t got = read(fd, &c, 1);
        // The pipe has ended, as when the server exits before it is ready.
        if (got <= 0) {
            return false;
        }
        if (c == '\n') {
            return !number.empty();
        }
        number += c;
    }
    return false;
}

} // namespace

XvfbDisplay::~XvfbDisplay() { Stop(); }

bool XvfbDisplay::Start(std::string* error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        *error = "no pipe";
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        *error = "no fork";
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM); // no server left behind by a test that crashed
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // The child inherits the write end, since pipe() does not mark it close-on-exec, and
        // passes its number on the command line.
        std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached when execlp failed; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    // With this copy left open, the read above would never see the end of the pipe when the child
    // dies.
    close(pipeFds[1]);
    // Set before the wait, so that Stop can end a child that never became ready.
    m_pid = pid;
    std::string number;
    bool ready = ReadDisplayNumber(pipeFds[0], number);
    close(pipeFds[0]);
    if (!ready) {
        *error = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    m_name = ":" + number;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND", "NO_AT_BRIDGE"}) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, apart from one set to an empty text, so that it
        // can be unset again.
        m_savedEnvironment.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("DISPLAY", m_name.c_str(), 1);
    // The toolkit talks to this server only.
    unsetenv("WAYLAND_DISPLAY");
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    return true;
}

void XvfbDisplay::RestoreEnvironment() {
    for (const auto& [name, value] : m_savedEnvironment) {
        if (value.has_value()) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    m_savedEnvironment.clear();
}

void XvfbDisplay::Stop() {
    RestoreEnvironment();
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    // Up to 100 waits of 20 ms, about 2 seconds, before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace testsupport
