// Map entry, map change, the move to another map server and the server time.
#include <algorithm>
#include <string>
#include <string_view>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/services/general_windows.h"
#include "packets/world/world_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Brings the client into a map and keeps its clock in line with the server. The start cell and the
// current map name live in the shared game state: the handlers write them first, and
// SwitchToCurrentMap then builds the world file name from that map name. A change to another map
// switches the mode, while a change within the same map rebuilds the running mode in place. A move
// to another map server is handed to the mode whole.
constexpr WORD kEnterMapOkWithStyle = 0x2EB;
constexpr WORD kChangeMapServerWithHost = 0xAC7;
constexpr int kGameModeType = 1;
constexpr int kRecordControlEnd = 87;
constexpr int kMapChangeWaitMessage = 121;
constexpr std::size_t kMapFileField = 16;
constexpr std::size_t kExtensionSize = 4;
constexpr std::size_t kHostField = 128;

// A recording ends at a map change; a playback notes it.
void NoteMapChangeForReplay() {
    CReplayMgr* replay = GetReplayMgr();
    if (replay == nullptr) {
        return;
    }
    if (replay->GetState() == REPLAY_REC) {
        // The state leaves REPLAY_REC before the control window is told and deleted, so a second
        // map change doesn't end the recording again.
        replay->SetState(REPLAY_REC_MAPCHANGE);
        if (UIWindow* control = g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND)) {
            control->SendMsg(nullptr, kRecordControlEnd, 0, 0, 0, 0);
        }
        g_windowMgr.DeleteWindow(WID_REPLAYRECCONTROLWND);
    } else if (replay->GetState() == REPLAY_PLAY) {
        replay->SetState(REPLAY_PLAY_MAPCHANGE);
    }
}

bool SwitchToCurrentMap() {
    // A current map of "town" gives "town.rsw".
    const std::string world = std::string(g_gameState.GetCurrentMap()) + ".rsw";
    return g_modeMgr.Switch(kGameModeType, world.c_str());
}

// The first status entry of the two map-bound statuses leaves the player's list.
void DropMapBoundStatus() {
    const auto bound = std::find_if(g_statusIconList.begin(), g_statusIconList.end(),
                                    [](const SStatusIconEntry& e) { return e.statusId == 200 || e.statusId == 201; });
    if (bound != g_statusIconList.end()) {
        g_statusIconList.erase(bound);
    }
}

} // namespace

void OnEnterMapOk(CGameMode&, CPacketReader& packet, int) {
    const bool withStyle = packet.Id() == kEnterMapOkWithStyle;
    // Only the packet form with the style byte notes the map change for a replay; the shorter form
    // has no byte 11 to read either.
    if (withStyle) {
        NoteMapChangeForReplay();
    }
    g_gameState.SetServerTick(packet.U32(2));
    const SPackedPosition start = ReadPackedPosition(packet, 6);
    g_gameState.m_startCellX = start.x;
    g_gameState.m_startCellY = start.y;
    g_gameState.m_startDir = start.dir;
    if (withStyle) {
        g_gameState.m_ownBalloonStyle = packet.U8(11);
    }
    SwitchToCurrentMap();
    // The hold on sending is lifted last, after the start cell is stored and the switch requested.
    GetConnection().SetHoldSend(false);
}

void OnMapChange(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.m_startCellX = packet.I16(18);
    g_gameState.m_startCellY = packet.I16(20);
    // The name without its extension; one too short for an extension leaves nothing.
    const std::string_view file = packet.Text(2, kMapFileField);
    // "town.gat" has 8 characters, so the first 4 remain: "town". "abc" is shorter than an
    // extension and gives an empty name.
    const std::string name(file.size() >= kExtensionSize ? file.substr(0, file.size() - kExtensionSize)
                                                         : std::string_view());
    NoteMapChangeForReplay();
    if (name != g_gameState.GetCurrentMap()) {
        // Must come before the switch, which reads the map name back from the game state.
        g_gameState.SetCurrentMap(name.data(), name.size());
        SwitchToCurrentMap();
        ShowWaitWindow(kMapChangeWaitMessage);
        g_gameState.ClearBuyingStoreState();
    } else {
        // The mode lives on here, so it needs its own copy of the new cell before its objects are
        // rebuilt.
        mode.m_startCellX = g_gameState.m_startCellX;
        mode.m_startCellY = g_gameState.m_startCellY;
        mode.RebuildWorldObjects();
        mode.ResetForMap();
        mode.FadeOut(0);
    }
    DropMapBoundStatus();
    // The items are returned before the clear, which would otherwise leave nothing to return.
    g_gameState.ReturnPendingItems();
    g_gameState.ClearPendingItems();
}

void OnChangeMapServer(CGameMode& mode, CPacketReader& packet, int) {
    const std::string mapFile(packet.Text(2, kMapFileField));
    const std::string host(packet.Id() == kChangeMapServerWithHost ? packet.Text(28, kHostField) : std::string_view());
    mode.ChangeMapServer(mapFile.c_str(), packet.I16(18), packet.I16(20), packet.U32(22), packet.U16(26), host.c_str());
}

void OnServerTime(CGameMode& mode, CPacketReader& packet, int) {
    const DWORD serverTime = packet.U32(2);
    // The first answer sets the clock outright as there is no earlier one to correct; later
    // answers only adjust it.
    if (mode.m_serverTimeAnswers == 0) {
        g_gameState.SetServerTick(serverTime);
    } else {
        g_gameState.AdjustServerTick(serverTime);
    }
    ++mode.m_serverTimeAnswers;
    // The sample is the time since the keep-alive: sent at 1000 and answered at 1080 gives 80 ms.
    g_gameState.AddPingSample(timeGetTime() - mode.m_keepAliveTime);
}
