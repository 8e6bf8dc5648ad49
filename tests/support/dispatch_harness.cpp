/*
 * Feeds built packets to the game mode's dispatch, either by putting bytes into the connection's
 * receive queue or by recording them to a replay file and playing that back. Both ways share
 * global state (connection, replay manager, game state, entry-queue receiver), which is cleared
 * before and after each harness. Time comes from the harness's own counter, so it moves only when
 * a test moves it.
 */
#include "support/dispatch_harness.h"

#include "modes/replay/replay_mgr.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/replay_fields.h"

namespace testsupport {

namespace {

// A fresh connection: closed, empty queues, no loss left to report. Routed server changes
// open sockets that must not outlive the test.
void ResetDispatchState() {
    DestroyConnection();
    g_awaitAccountGreeting = 0;
    g_isReplayPlayback = 0;
    DestroyReplayMgr();
    g_gameState.Reset();
    SetEntryQueuePackets(nullptr);
}

} // namespace

DispatchHarness::DispatchHarness() {
    platform::SetMillisecondClock([this] { return m_now; });
    std::filesystem::create_directories("Replay");
    ResetDispatchState();
    // Has to follow the reset, which clears the receiver.
    SetEntryQueuePackets(&m_queue);
}

DispatchHarness::~DispatchHarness() {
    // Runs before the members are destroyed, so the global receiver no longer points at m_queue
    // when it goes. The clock, which captures this, is removed next for the same reason.
    ResetDispatchState();
    platform::SetMillisecondClock(nullptr);
}

void DispatchHarness::Arrive(const std::vector<BYTE>& bytes) {
    const CPacketQueue& queue = GetConnection().GetReceiveQueue();
    std::vector<BYTE> all(static_cast<std::size_t>(queue.GetSize()));
    if (!all.empty()) {
        GetConnection().Recv(all.data(), static_cast<int>(all.size()), true);
    }
    all.insert(all.end(), bytes.begin(), bytes.end());
    // Unreceive gets old and new bytes as one block, so the order holds: 4 waiting and 6 new go in
    // as 10, the waiting ones first.
    GetConnection().Unreceive(static_cast<int>(all.size()), all.data());
}

int DispatchHarness::Waiting() const { return GetConnection().GetReceiveQueue().GetSize(); }

bool PlayBackThrough(CGameMode& mode, const std::vector<std::vector<BYTE>>& records,
                     const std::function<void(DWORD)>& advance) {
    std::filesystem::create_directories("Replay");
    DestroyReplayMgr();
    CReplayMgr& recorder = *GetReplayMgr();
    // The date is packed with the year in the low sixteen bits, then month and day.
    if (!recorder.SetSessionInfo(2026 | 12 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24,
                                 testsupport::ReplayNameField("Tove"), testsupport::ReplayMapField("plain.gat"), 0, 10,
                                 10, 0, 0, 0, 0) ||
        !recorder.Open("Replay\\harness.rrf", REPLAY_OPEN_WRITE) || !recorder.WriteHeader(REPLAY_HEADER_START)) {
        return false;
    }
    recorder.BeginRecords();
    recorder.StartClock();
    recorder.SetState(REPLAY_REC);
    for (const std::vector<BYTE>& record : records) {
        recorder.WriteRecord(static_cast<int>(record.size()), record.data(), '*', 0);
    }
    // Time moves only after the last record is written, so the records share one clock reading and
    // the total comes to 10 ms.
    advance(10);
    recorder.StampTotalTime();
    recorder.SetState(REPLAY_IDLE);
    recorder.Close();
    DestroyReplayMgr();

    // A new manager, so playback knows only what the file holds.
    CReplayMgr& player = *GetReplayMgr();
    if (!player.Open("Replay\\harness.rrf", REPLAY_OPEN_READ)) {
        return false;
    }
    player.SetState(REPLAY_PLAY);
    g_isReplayPlayback = 1;
    player.Rewind();
    // Far beyond the 10 ms recorded, so one dispatch finds every record due.
    player.m_playClock = 1000000;
    mode.DispatchPackets();
    g_isReplayPlayback = 0;
    DestroyReplayMgr();
    return true;
}

bool DispatchHarness::PlayBack(const std::vector<std::vector<BYTE>>& records) {
    // Moves the same counter that the constructor's clock reads.
    return PlayBackThrough(m_mode, records, [this](DWORD ms) { m_now += ms; });
}

} // namespace testsupport
