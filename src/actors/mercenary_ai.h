// The host of one companion's AI script (the homunculus's or the mercenary's). It owns a
// Lua state with a few safe libraries, loads the user-replaceable script, publishes the
// companion functions (world queries and requests that become packets) and calls the
// script's global AI with the companion's id at most once per 140 ms. Scripts are user
// files: they get no os or io library, no native modules, no loader that takes
// precompiled chunks (scripts and the files they include are read as source text), and a
// bounded number of instructions per call.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/n_lua_state.h"
#include "platform/win32/win_types.h"

struct lua_State;

class CMercenaryAI {
public:
    enum Kind { kHomunculus = 0, kMercenary = 1 };
    static constexpr DWORD kRunInterval = 140;
    // Instructions one call of the script (or the loading of its chunk) may run.
    static constexpr int kInstructionLimit = 2000000;
    // A script that failed to load is tried again after this long, not every frame.
    static constexpr DWORD kLoadRetryMs = 3000;
    static constexpr const char* kErrorCaption = "AI.lua error";
    static constexpr const char* kTraceFile = "TraceAI.txt";

    explicit CMercenaryAI(int kind);
    virtual ~CMercenaryAI();
    CMercenaryAI(const CMercenaryAI&) = delete;
    CMercenaryAI& operator=(const CMercenaryAI&) = delete;

    // 0 loaded; 1 no path; 2 no state could be made; 3 the script failed (shown in a box;
    // the state is closed and the next load waits kLoadRetryMs).
    int LoadScript(const char* path);
    // One frame of the companion; 1 when the script failed (its state is then closed).
    int Process(int id);
    void Close();
    void SetEnemy(int id);
    // Whether a load may be tried now (no recent failure).
    bool MayLoad() const;

    // The script of a companion kind by the user-script options.
    static const char* ScriptPath(int kind);

    // The packets of the callbacks (little-endian, at their table lengths).
    static void SendMove(std::uint32_t id, int x, int y);
    static void SendAttack(std::uint32_t id, std::uint32_t target);
    static void SendMoveToOwner(std::uint32_t id);

    lua_State* L = nullptr;
    DWORD waitStart = 0;
    DWORD waitDuration = 0;
    int kind;
    DWORD lastRun = 0;
    DWORD lastAttack = 0; // time of the last attack request
    DWORD loadFailTime = 0;
    int loadFailed = 0;

private:
    void ShowError();
    bool OpenSandbox();
    void RegisterFunctions();

    NLuaState m_lua;
};
