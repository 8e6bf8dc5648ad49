// What start-up and shut-down call in subsystems that join the program later: each
// entry may be null, and start-up then skips that call. The network and the main loop
// have their defaults; tests replace entries to watch the order or to stop early.
#pragma once

struct StartupServices {
    // Crash dumps: install the handler (false ends start-up) and remove it at the end.
    bool (*installCrashHandler)() = nullptr;
    void (*removeCrashHandler)() = nullptr;
    // The replay manager's state (start-up sets 1).
    void (*setReplayState)(int state) = nullptr;

    // The game state: the per-run reset; the start-up initialisation (item information,
    // options, embedded fonts), false when start-up must end (its box was shown); saving
    // the options at shut-down.
    void (*resetGameSession)() = nullptr;
    bool (*initGameState)() = nullptr;
    void (*saveOptionInfo)() = nullptr;

    // The window manager: window layout, every window, the centre image, the skin list.
    void (*loadUIRectInfo)() = nullptr;
    void (*saveUIRectInfo)() = nullptr;
    void (*deleteAllWindows)() = nullptr;
    void (*freeCenterImage)() = nullptr;
    void (*refreshSkinList)() = nullptr;

    // The shared guild-flag model, the texture manager, the device and its renderer.
    void (*loadGuildFlagModel)() = nullptr;
    void (*releaseTextures)() = nullptr;
    void (*releaseDevice)() = nullptr;

    // The intro movie.
    void (*playIntroMovie)(int onlyOnce) = nullptr;

    // The socket library (defaults: InitNetwork and ShutdownNetwork).
    bool (*initNetwork)() = nullptr;
    void (*shutdownNetwork)() = nullptr;

    // The main loop (default: the mode manager with the login mode and "login.rsw").
    void (*runMainLoop)() = nullptr;

    StartupServices();
};

StartupServices& GetStartupServices();
// Back to the defaults (tests).
void ResetStartupServices();
