// The main loop: creates the requested mode, runs it until it stops, destroys it
// and creates the next one, until the user quits.
#pragma once

#include "platform/win32/win_types.h"

class CMode;

enum { MODE_LOGIN = 0, MODE_GAME = 1 };

class CModeMgr {
public:
    // Makes the mode of a type; null for a type that has no mode.
    using ModeFactory = CMode* (*)(int type);

    CModeMgr();
    ~CModeMgr();

    void Run(int type, const char* worldName);
    // Stops the current mode's loop; the next mode is `type` with the world name.
    // False (nothing changed) for a world name longer than 39 bytes.
    bool Switch(int type, const char* worldName);
    void Quit();

    CMode* GetGameMode() const;
    CMode* GetLoginMode() const;
    CMode* GetCurMode() const { return m_curMode; }
    int GetCurModeType() const { return m_curModeType; }
    const char* GetWorldName() const { return m_world; }
    const char* GetNextWorldName() const { return m_nextWorld; }
    int IsRunning() const { return m_isRunning; }

    // Replaces how modes are made (tests); null restores the login and game modes.
    void SetModeFactory(ModeFactory factory) { m_factory = factory; }
    // Back to the state at program start (tests).
    void Reset();

private:
    int m_isRunning = 1;
    CMode* m_curMode = nullptr;
    char m_world[40] = {};
    char m_nextWorld[40] = {};
    int m_curModeType = 0;
    int m_nextModeType = 0;
    ModeFactory m_factory = nullptr;
};

extern CModeMgr g_modeMgr;

// Copies a world name into a 40-byte field: at most 39 bytes and the terminator.
void CopyWorldName(char (&field)[40], const char* name);
