// The game mode's receiving side: once a frame every whole packet from the connection (or,
// during playback, every due record of the replay file) goes to its route.
#include "packets/dispatch/game_mode_dispatch.h"

#include <cstring>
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

// The next packet into g_packetBuffer: its id and length; false when none is there.
bool TakeNextPacket(CReplayMgr* replay, bool playback, WORD& packetId, int& length) {
    if (playback) {
        static std::vector<BYTE> record;
        if (replay == nullptr || !replay->NextPacket(record, packetId) || record.size() > kPacketBufferSize) {
            return false;
        }
        std::memcpy(g_packetBuffer, record.data(), record.size());
        length = static_cast<int>(record.size());
        return true;
    }
    std::uint16_t received = 0;
    if (!GetConnection().GetNextPacket(g_packetBuffer, &received)) {
        return false;
    }
    length = received;
    packetId = GetPacketId(g_packetBuffer);
    if (replay != nullptr) {
        if (replay->GetState() == REPLAY_REC) {
            replay->WriteRecord(length, g_packetBuffer, kRecordedStamp, 0);
        }
        replay->KeepLastPacket(packetId, length, g_packetBuffer);
    }
    return true;
}

} // namespace

void CGameMode::DispatchPackets() {
    std::memset(g_packetBuffer, 0, sizeof(g_packetBuffer));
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
        if (!TakeNextPacket(replay, playback, packetId, length)) {
            if (replay != nullptr) {
                replay->EndSeek();
            }
            return;
        }
        RouteGamePacket(*this, g_packetBuffer, length, playback ? EPacketSource::Replay : EPacketSource::Live);
    }
}
