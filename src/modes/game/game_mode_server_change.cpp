// The move to another map server: forget the old server, connect to the new one, announce
// the player and wait behind the wait window for the map entry.
#include <cstdio>
#include <cstring>

#include "actors/player.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/login/login_requests.h"
#include "modes/replay/replay_mgr.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/services/general_windows.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr DWORD kFirstSendDelay = 1000;
constexpr int kWaitMessage = 122;
constexpr int kConnectFailedMessage = 1;
constexpr int kKeepGameAnswer = 258;

void FillAddress(SServerAddress& out, std::uint32_t ipv4, std::uint16_t port, const char* hostText) {
    // The lowest byte is printed first, so 0x04030201 gives 1, 2, 3 and 4 in that order.
    std::snprintf(out.address, sizeof(out.address), "%u.%u.%u.%u", ipv4 & 0xFF, (ipv4 >> 8) & 0xFF, (ipv4 >> 16) & 0xFF,
                  ipv4 >> 24);
    out.port = port;
    const char* host = hostText != nullptr ? hostText : "";
    // The length stops one byte short of the field, which leaves room for the terminator. A null
    // host gives an empty domain.
    const std::size_t length = strnlen(host, sizeof(out.domain) - 1);
    std::memcpy(out.domain, host, length);
    out.domain[length] = '\0';
}

} // namespace

void CGameMode::ChangeMapServer(const char* mapName, int cellX, int cellY, std::uint32_t ipv4, std::uint16_t port,
                                const char* hostText) {
    m_nameCardHolder.Clear();
    g_gameState.ClearBuyingStoreState();
    g_gameState.ClearInventoryAndEquipment();
    g_gameState.ClearParty();
    // Without a map name the current map stays, while the start cell below is replaced in either
    // case.
    if (mapName != nullptr) {
        g_gameState.SetCurrentMapFromFile(mapName, std::strlen(mapName));
    }
    g_gameState.m_startCellX = cellX;
    g_gameState.m_startCellY = cellY;
    // A reference into the stored login session, so filling it also updates what the session
    // remembers as its map server.
    SServerAddress& address = g_gameState.m_loginSession.mapServer;
    FillAddress(address, ipv4, port, hostText);
    CTesConnection& connection = GetConnection();
    // The old connection is closed before the playback check, so it ends on each path through this
    // method.
    connection.Disconnect();
    g_statusIconList.clear();
    m_walkHoldFlag = 1;
    m_walkHoldTime = timeGetTime();
    if (CPlayer* player = GetPlayer()) {
        player->SendMsg(nullptr, AM_STOP, 0, 0, 0, 0);
    }
    // A playback has no server to reach; it shows the wait window and skips the connection and the
    // announcement.
    if (g_isReplayPlayback != 0) {
        ShowWaitWindow(kWaitMessage);
        return;
    }
    if (!connection.Connect(address)) {
        // Clears up the failed attempt before the box opens. Only answer 258 keeps the player in
        // the game mode, still unconnected; any other answer goes back to the login.
        connection.Disconnect();
        const int answer =
            g_windowMgr.ShowMessageBox(MsgStr(kConnectFailedMessage), 1, 0, 0, 0, "message", 280, 120, 0);
        if (answer != kKeepGameAnswer) {
            SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0, 0);
        }
        return;
    }
    // The packet id key is moved on after the connection is made and before the first packet for
    // the new server is built.
    if (CPacketIdKey* key = CPacketIdKey::GetInstance()) {
        key->Next(true);
    }
    // Nothing is to go out for the first second, so this has to be set before the announcement is
    // handed over.
    connection.SetSendNotBefore(timeGetTime() + kFirstSendDelay);
    SendLoginPacket(BuildEnterMapServer(g_gameState.m_accountId, g_gameState.m_charId,
                                        g_gameState.m_loginSession.loginId1, timeGetTime(), g_gameState.GetSex()));
    // The hold starts only after the announcement has been handed over, so it does not stand in
    // that packet's way.
    connection.SetHoldSend(true);
    ShowWaitWindow(kWaitMessage);
}
