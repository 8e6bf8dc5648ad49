// What the game-mode tests share: a clean client with a fake millisecond clock, and a
// run of the real game mode through the mode manager with the test's body as its loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win_types.h"
#include "support/client_env.h"

class CGameMode;
class CGameActor;

namespace gamemodetest {

// The clock of timeGetTime while the object lives.
class FakeClock {
public:
    explicit FakeClock(DWORD start = 100000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

private:
    DWORD m_now;
};

// A message the running game mode was sent.
struct ModeMsg {
    int message;
    std::intptr_t a, b, c, d;
};

// Runs OnInit(world), the body in place of the run loop, then OnExit, through the mode
// manager. The world need not exist: it is then empty but there.
void RunInGameMode(const std::function<void(CGameMode&)>& body, const char* world = "plain.rsw");
// The messages the game mode of the running RunInGameMode was sent so far.
std::vector<ModeMsg>& ModeMessages();
// Run at every frame of the running RunInGameMode's mode (also the frames a modal box
// runs, so that a test can answer it); emptied when RunInGameMode returns.
std::function<void(CGameMode&)>& FrameHook();

class GameModeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A game actor of the id at the position in the world's object and actor lists.
    static CGameActor* AddActor(CGameMode& mode, int id, float x, float z);

    testsupport::ClientEnv m_env;
    FakeClock m_clock;

private:
    std::string m_oldRegistry;
};

} // namespace gamemodetest
