// What start-up and shut-down call in subsystems that are not part of the program yet:
// each entry may be null, and start-up then skips that call. Tests fill entries to watch
// the order.
#pragma once

struct StartupServices {
    // The game state: saving the options at shut-down.
    void (*saveOptionInfo)() = nullptr;
};

StartupServices& GetStartupServices();
// Back to the defaults (tests).
void ResetStartupServices();
