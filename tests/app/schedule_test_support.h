// What the timed-task tests share: a wall clock the test sets, a message table whose
// texts name their ids, and a game mode that exists while a test body runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/client_env.h"

namespace scheduletest {

// The wall clock, in seconds, for as long as the object lives.
class FakeWallClock {
public:
    explicit FakeWallClock(std::int64_t seconds);
    ~FakeWallClock();
    FakeWallClock(const FakeWallClock&) = delete;
    FakeWallClock& operator=(const FakeWallClock&) = delete;

    void Set(std::int64_t seconds);
    void Advance(std::int64_t seconds) { Set(Now() + seconds); }
    std::int64_t Now() const;
};

// Writes "msgStringTable.txt" with "M<id>" for every id except the given texts, and loads it.
void LoadMessageTable(testsupport::ClientEnv& env, const std::vector<std::pair<int, std::string>>& texts);

struct ModeMessage {
    int message;
    std::intptr_t a;
};

// Runs `body` while a game mode is the current mode; returns the messages it was sent.
std::vector<ModeMessage> RunInGameMode(const std::function<void()>& body);

} // namespace scheduletest
