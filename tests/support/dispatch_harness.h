// Runs the game mode's packet dispatch on built packets: live ones through the connection's
// receive queue, or recorded ones from a replay file made for the test. The entry-queue
// packets go to a recording fake; message boxes are recorded by the client environment.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modes/game/game_mode.h"
#include "packets/services/entry_queue_packets.h"
#include "platform/win32/win_types.h"
#include "support/client_env.h"
#include "support/recording_entry_queue_packets.h"

namespace testsupport {

// Writes `records` into a replay file, plays it back and runs `mode`'s dispatch once with
// all of them due, as the game mode does while a replay plays. `advance` moves the test's
// clock on by the given milliseconds. Any replay manager in place is replaced. False when
// the file could not be made.
bool PlayBackThrough(CGameMode& mode, const std::vector<std::vector<BYTE>>& records,
                     const std::function<void(DWORD)>& advance);

class DispatchHarness {
public:
    DispatchHarness();
    ~DispatchHarness();
    DispatchHarness(const DispatchHarness&) = delete;
    DispatchHarness& operator=(const DispatchHarness&) = delete;

    CGameMode& Mode() { return m_mode; }
    ClientEnv& Env() { return m_env; }
    DWORD& Now() { return m_now; }

    // Bytes that arrived from the server, behind those already waiting.
    void Arrive(const std::vector<BYTE>& bytes);
    // Received bytes not yet taken.
    int Waiting() const;
    // One call of the dispatch.
    void Dispatch() { m_mode.DispatchPackets(); }
    // Writes `records` into a replay file, plays it back and runs the dispatch once with all
    // of them due. False when the file could not be made.
    bool PlayBack(const std::vector<std::vector<BYTE>>& records);

    // What the entry-queue receiver was given, in order.
    const std::deque<CRecordingEntryQueuePackets::SCall>& QueueCalls() const { return m_queue.GetCalls(); }
    CRecordingEntryQueuePackets& Queue() { return m_queue; }

private:
    ClientEnv m_env;
    DWORD m_now = 50000;
    CGameMode m_mode;
    CRecordingEntryQueuePackets m_queue;
};

} // namespace testsupport
