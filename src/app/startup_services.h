// What start-up and shut-down call in subsystems that are not part of the program yet:
// each entry may be null, and start-up then skips that call. Tests fill entries to watch
// the order.
#pragma once

struct StartupServices {
    // The replay manager's state (start-up sets 1).
    void (*setReplayState)(int state) = nullptr;

    // The game state: the per-run reset; the start-up initialisation (item information,
    // options, embedded fonts), false when start-up must end (its box was shown); saving
    // the options at shut-down.
    void (*resetGameSession)() = nullptr;
    bool (*initGameState)() = nullptr;
    void (*saveOptionInfo)() = nullptr;
};

StartupServices& GetStartupServices();
// Back to the defaults (tests).
void ResetStartupServices();
