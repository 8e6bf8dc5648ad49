// The game mode's receiving side: once a frame every whole packet from the connection (or,
// during playback, every due record of the replay file) goes to its route.
#include "packets/dispatch/game_mode_dispatch.h"

#include <cstring>
#include <memory>
#include <vector>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int MM_QUIT_PROMPT = 1;
constexpr int kRecordedStamp = '*';
constexpr int kRecTickMsg = 116;

void RunReplayHooks(CReplayMgr& replay) {
    if (replay.GetState() == REPLAY_PLAY) {
        if (UIWindow* control = g_windowMgr.GetWindow(WID_REPLAYCONTROLWND)) {
            control->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
    } else if (replay.GetState() == REPLAY_REC) {
        replay.WriteHeader(REPLAY_HEADER_CHECKPOINT);
        if (UIWindow* control = g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND)) {
            control->SendMsg(nullptr, kRecTickMsg, 0, 0, 0, 0);
        }
    }
}

// A handler that shows a modal box runs further frames whose dispatch runs inside the
// handler's own. Each level of that nesting frames its packets in a buffer of its own, so
// the outer handler's packet stays intact under its reader; the outermost level uses
// g_packetBuffer.
int g_dispatchDepth = 0;

BYTE* DispatchBuffer(int depth) {
    if (depth == 0) {
        return g_packetBuffer;
    }
    static std::vector<std::unique_ptr<BYTE[]>> nested;
    while (nested.size() < static_cast<std::size_t>(depth)) {
        nested.push_back(std::make_unique<BYTE[]>(kPacketBufferSize));
    }
    return nested[static_cast<std::size_t>(depth - 1)].get();
}

class DispatchLevel {
public:
    DispatchLevel() : m_buffer(DispatchBuffer(g_dispatchDepth)) { ++g_dispatchDepth; }
    ~DispatchLevel() { --g_dispatchDepth; }
    DispatchLevel(const DispatchLevel&) = delete;
    DispatchLevel& operator=(const DispatchLevel&) = delete;
    BYTE* Buffer() const { return m_buffer; }

private:
    BYTE* m_buffer;
};

// The next packet into `buffer`: its id and length; false when none is there.
bool TakeNextPacket(CReplayMgr* replay, bool playback, BYTE* buffer, WORD& packetId, int& length) {
    if (playback) {
        static std::vector<BYTE> record;
        if (replay == nullptr || !replay->NextPacket(record, packetId) || record.size() > kPacketBufferSize) {
            return false;
        }
        std::memcpy(buffer, record.data(), record.size());
        length = static_cast<int>(record.size());
        return true;
    }
    std::uint16_t received = 0;
    if (!GetConnection().GetNextPacket(buffer, &received)) {
        return false;
    }
    length = received;
    packetId = GetPacketId(buffer);
    if (replay != nullptr) {
        if (replay->GetState() == REPLAY_REC) {
            replay->WriteRecord(length, buffer, kRecordedStamp, 0);
        }
        replay->KeepLastPacket(packetId, length, buffer);
    }
    return true;
}

} // namespace

void CGameMode::DispatchPackets() {
    const DispatchLevel level;
    BYTE* const buffer = level.Buffer();
    std::memset(buffer, 0, kPacketBufferSize);
    const bool playback = g_isReplayPlayback != 0;
    if (!playback) {
        if (!GetConnection().Poll()) {
            if (CMode* current = g_modeMgr.GetCurMode()) {
                current->SendMsg(MM_QUIT_PROMPT, 0, 0, 0, 0);
            }
        }
        if (!TakeAccountGreeting()) {
            return;
        }
    }
    CReplayMgr* replay = GetReplayMgr();
    if (replay != nullptr) {
        RunReplayHooks(*replay);
    }
    for (;;) {
        WORD packetId = 0;
        int length = 0;
        if (!TakeNextPacket(replay, playback, buffer, packetId, length)) {
            if (replay != nullptr) {
                replay->EndSeek();
            }
            return;
        }
        RouteGamePacket(*this, buffer, length, playback ? EPacketSource::Replay : EPacketSource::Live);
    }
}
