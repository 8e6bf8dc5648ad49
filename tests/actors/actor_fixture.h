// What the actor tests share: a fake millisecond clock, sprite and action files written
// into the data folder, and a run of the real game mode with the test's body as its loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sprite_writer.h"
#include "support/client_env.h"

class CGameMode;

namespace actortest {

// The clock of timeGetTime while the object lives.
class FakeClock {
public:
    explicit FakeClock(DWORD start = 100000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(DWORD now) { m_now = now; }
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

private:
    DWORD m_now;
};

// An act file of `actions` actions with `motions` one-clip motions each, all with the
// delay; clip k of a motion shows image 0.
CActWriterFile SimpleAct(int actions, int motions, float delay);
// Writes "sprite\<name>.act" and "sprite\<name>.spr" (one palette image of the size).
void WriteSprite(const testsupport::ClientEnv& env, const std::string& name, const CActWriterFile& act, int width,
                 int height);

// While the object lives, the settings the game mode saves at a map exit go to the current
// folder: the registry file there, and the save folder the program makes at start-up.
class ScopedSaveFolder {
public:
    ScopedSaveFolder();
    ~ScopedSaveFolder();
    ScopedSaveFolder(const ScopedSaveFolder&) = delete;
    ScopedSaveFolder& operator=(const ScopedSaveFolder&) = delete;

private:
    std::string m_oldRegistry;
};

// A message the game mode was sent.
struct ModeMsg {
    int message;
    std::intptr_t a, b, c;
};

// Runs the body once inside the real game mode on the world `world` (which need not
// exist: the world is then empty but there), saving into the current folder.
void InGameMode(const std::function<void(CGameMode&)>& body, const char* world = "plain.rsw");
// The messages the game mode of the running InGameMode was sent so far.
std::vector<ModeMsg>& ModeMessages();

} // namespace actortest
