// A client whose X display goes away ends at once with its line and status 1; the
// exit-time teardown (which would run under the frame that found the loss) never runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/win32/quit_request.h"
#include "support/xvfb_display.h"

namespace {

constexpr char kUp[] = "video up\n";
constexpr char kTornDown[] = "exit-time teardown ran\n";
constexpr int kWaitMs = 15000;

void Say(const char* text) {
    const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(written);
}

// The child: the client's video start on the display, then frames until the display goes.
[[noreturn]] void RunVideoUntilTheDisplayGoes(int errorFd) {
    dup2(errorFd, STDERR_FILENO);
    // Video an earlier test left started (on another driver) is ended first.
    while (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::atexit([] { Say(kTornDown); });
    if (!platform::InitVideoSubsystem()) {
        Say(SDL_GetError());
        _exit(3);
    }
    SDL_Window* window = SDL_CreateWindow("loss", 0, 0, 64, 64, 0);
    if (window == nullptr) {
        Say(SDL_GetError());
        _exit(4);
    }
    Say(kUp);
    for (int i = 0; i < kWaitMs / 10; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    _exit(5); // the loss was never noticed
}

// Reads what the child wrote until `until` appears, the pipe closes or the time runs out.
std::string ReadUntil(int fd, const std::string& until, int timeoutMs) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

TEST(DisplayLoss, ALostDisplayEndsTheClientAtOnceWithItsLineAndStatusOne) {
    testsupport::XvfbDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(&error)) << error;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        RunVideoUntilTheDisplayGoes(pipeFds[1]);
    }
    close(pipeFds[1]);
    std::string text = ReadUntil(pipeFds[0], kUp, kWaitMs);
    ASSERT_NE(text.find(kUp), std::string::npos) << "the child's video did not start: " << text;

    display.Stop();
    text += ReadUntil(pipeFds[0], "\x01", kWaitMs); // everything, until the child's end
    close(pipeFds[0]);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < kWaitMs / 20 && ended == 0; ++i) {
        ended = waitpid(child, &status, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the client did not end after its display went: " << text;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ": "
                                   << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("The connection to the display was lost; the client ends."), std::string::npos) << text;
    EXPECT_EQ(text.find(kTornDown), std::string::npos) << text;
}

} // namespace
