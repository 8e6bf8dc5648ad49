/*
 * Starts other programs through posix_spawn behind the Win32 calls and lets callers wait for them
 * and read their exit codes. CreateProcessA splits the command line, maps the paths, spawns the
 * child and hands out a ProcessObject as the process handle; waiting on it and GetExitCodeProcess
 * both collect the child through the same waitpid step. The last two functions act on the running
 * process itself: one rewrites the arguments the system shows, the other turns off core dumps.
 */
#include "platform/win32/win_process.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/path_map.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_time.h"

extern char** environ;

namespace {

class ProcessObject : public platform::KernelObject {
public:
    explicit ProcessObject(pid_t pid) : m_pid(pid) {}

    bool Wait(DWORD timeoutMs) override {
        // waitpid can collect a child only once, so a finished process is answered from m_done
        // without asking the system again.
        if (m_done) {
            return true;
        }
        if (timeoutMs == INFINITE) {
            return Reap(0);
        }
        // Polls about once a millisecond and looks at the child before testing the limit: a
        // timeout of 0 makes one check and no sleep, a timeout of 2 makes three checks and two
        // sleeps.
        for (DWORD waited = 0;; waited += 1) {
            if (Reap(WNOHANG)) {
                return true;
            }
            if (waited >= timeoutMs) {
                return false;
            }
            Sleep(1);
        }
    }

    DWORD ExitCode() {
        if (!m_done) {
            Reap(WNOHANG);
        }
        return m_done ? m_exitCode : STILL_ACTIVE;
    }

    DWORD Pid() const { return static_cast<DWORD>(m_pid); }

private:
    bool Reap(int options) {
        int status = 0;
        pid_t result;
        do {
            result = waitpid(m_pid, &status, options);
        } while (result < 0 && errno == EINTR);
        // With WNOHANG the result is 0 while the child still runs, and it is -1 on failure; both
        // leave m_done unset.
        if (result != m_pid) {
            return false;
        }
        m_done = true;
        // A child that returned 3 reports 3; one ended by a signal has no exit status and reports
        // 1.
        m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
        return true;
    }

    pid_t m_pid;
    bool m_done = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

void SetErrorFromSpawn(int error) {
    switch (error) {
    case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
    case EACCES:
    case EPERM: SetLastError(ERROR_ACCESS_DENIED); break;
    case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); break;
    }
}

} // namespace

namespace platform {

std::vector<std::string> SplitCommandLine(const char* commandLine) {
    std::vector<std::string> arguments;
    if (commandLine == nullptr) {
        return arguments;
    }
    const char* p = commandLine;
    while (true) {
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        std::string argument;
        bool quoted = false;
        // Quotes are dropped and only switch grouping, so they may stand inside a word: a"b c"d
        // gives the one argument ab cd, and "" gives an empty argument. A backslash is special
        // only right before a quote; elsewhere it is kept, as Windows paths need.
        for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '\\' && p[1] == '"') {
                argument += '"';
                ++p;
            } else if (*p == '"') {
                quoted = !quoted;
            } else {
                argument += *p;
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

} // namespace platform

BOOL CreateProcessA(const char* applicationName, char* commandLine, void*, void*, BOOL inheritHandles, DWORD, void*,
                    const char* currentDirectory, STARTUPINFOA*, PROCESS_INFORMATION* processInformation) {
    std::vector<std::string> arguments = platform::SplitCommandLine(commandLine);
    std::string program = applicationName != nullptr ? applicationName : (arguments.empty() ? "" : arguments[0]);
    if (program.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (arguments.empty()) {
        arguments.push_back(program);
    }
    std::string path = platform::MapPath(program);
    if (path.find('/') == std::string::npos) {
        path = "./" + path;
    }
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must stay unchanged until the
    // spawn is done.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = currentDirectory != nullptr ? platform::MapPath(currentDirectory) : std::string();
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    if (!inheritHandles) {
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetErrorFromSpawn(error);
        return FALSE;
    }
    auto* process = new ProcessObject(pid);
    if (processInformation != nullptr) {
        processInformation->hProcess = process;
        processInformation->hThread = nullptr;
        processInformation->dwProcessId = process->Pid();
        processInformation->dwThreadId = 0;
    } else {
        delete process;
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    auto* object = platform::ObjectAs<ProcessObject>(process);
    if (object == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

namespace platform {

bool ShowArgumentsAs(int argc, char** argv, const char* line) {
    if (argc < 1 || argv == nullptr || argv[0] == nullptr || line == nullptr) {
        return false;
    }
    char* const start = argv[0];
    char* end = start + std::strlen(start) + 1;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != end) {
            return false;
        }
        end += std::strlen(argv[i]) + 1;
    }
    const std::size_t area = static_cast<std::size_t>(end - start);
    const std::size_t length = std::strlen(line);
    // For the arguments prog, -p and x the area is 5 + 3 + 2 = 10 bytes, so a line of up to 9
    // characters fits with its zero.
    if (length + 1 > area) {
        return false;
    }
    // memmove allows line to point into the area itself. The old argument strings are gone
    // afterwards, so whatever is needed from argv must be copied before this function is called.
    std::memmove(start, line, length);
    start[length] = '\0';
    // With a last byte that is not zero, the system takes the area for a rewritten title
    // and shows it up to the first zero byte: nothing of the old arguments' lengths shows.
    std::memset(start + length + 1, ' ', area - length - 1);
    if (area > length + 1) {
        start[area - 1] = ' ';
    }
    return true;
}

void KeepProcessOutOfCoreDumps() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

} // namespace platform
