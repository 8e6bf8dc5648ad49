// The memorial-dungeon window: the waiting queue, the dungeon's times, its end.
#include "packets/notices/memorial_notice_packets.h"

#include <string>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The 61 bytes from offset 2 end just before offset 63, where both handlers that store the name
// read their next field.
constexpr std::size_t kNameBytes = 61;
constexpr DWORD kMemorialColour = 0x0064FFFF;
constexpr int kMsgQueueLeft = 1345;
constexpr int kMsgDungeonClosed = 1349;
constexpr int kBoxKeepsGame = 258;
constexpr int kStateQueue = 0;
constexpr int kStateSecondTime = 1;
constexpr int kStateFirstTime = 2;

void StoreName(const CPacketReader& packet) { g_gameState.m_memorialDunName = std::string(packet.Text(2, kNameBytes)); }

void SendUpdate(UIWindow* window) {
    if (window != nullptr) {
        window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void UpdateWindow() { SendUpdate(g_windowMgr.MakeWindow(WID_MEMORIALDUNWND)); }

// Made and updated, unless the dungeon stays without a second time while the player has
// closed the window.
void ApplyUpdateRule(int before) {
    // `before` has to be read ahead of SetStateByTime, which overwrites the state. A change from
    // state 1 to 2 still makes the window; only 2 to 2 with the open flag at 0 is skipped.
    if (before == kStateFirstTime && g_gameState.m_memorialState == kStateFirstTime &&
        g_gameState.m_isMemorialDunWndOpen == 0) {
        return;
    }
    UpdateWindow();
}

// The window goes, and with it the values it showed.
void CloseWindow() {
    g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND);
    g_gameState.m_memorialDunName.clear();
    g_gameState.ClearMemorialValues();
}

// The state follows from the second time alone: 0 gives state 2, any other value gives state 1.
void SetStateByTime(std::uint32_t secondTime) {
    g_gameState.m_memorialTime2 = secondTime;
    g_gameState.m_memorialState = secondTime != 0 ? kStateSecondTime : kStateFirstTime;
}

} // namespace

void OnMemorialQueue(CGameMode&, CPacketReader& packet, int) {
    StoreName(packet);
    g_gameState.m_memorialQueuePos = packet.I16(63);
    g_gameState.m_memorialState = kStateQueue;
    UpdateWindow();
}

void OnMemorialQueuePosition(CGameMode&, CPacketReader& packet, int) {
    const int position = packet.I16(2);
    // Stored before the window is requested, so if no window comes back the position has changed
    // but the state has not.
    g_gameState.m_memorialQueuePos = position;
    UIWindow* window = g_windowMgr.MakeWindow(WID_MEMORIALDUNWND);
    if (window == nullptr) {
        return;
    }
    if (position < 0) {
        // This deletes the window made above, so `window` must not be used after it.
        CloseWindow();
        itempackets::AddMessageLine(kMsgQueueLeft, {}, kMemorialColour, 0);
        return;
    }
    g_gameState.m_memorialState = kStateQueue;
    SendUpdate(window);
}

void OnMemorialInfo(CGameMode&, CPacketReader& packet, int) {
    const int before = g_gameState.m_memorialState;
    StoreName(packet);
    g_gameState.m_memorialTime1 = packet.U32(63);
    SetStateByTime(packet.U32(67));
    ApplyUpdateRule(before);
}

void OnMemorialState(CGameMode&, CPacketReader& packet, int) {
    const int before = g_gameState.m_memorialState;
    // Kind 0 means the dungeon goes on with a new second time; the first time is not in this
    // packet and stays as it was.
    const std::uint32_t kind = packet.U32(2);
    SetStateByTime(packet.U32(6));
    if (kind == 0) {
        ApplyUpdateRule(before);
        return;
    }
    CloseWindow();
    // Kinds 1 to 3 pick messages 1346 to 1348, so kind 2 shows 1347. A higher kind closes the
    // window without a line.
    if (kind >= 1 && kind <= 3) {
        itempackets::AddMessageLine(static_cast<int>(1345 + kind), {}, kMemorialColour, 0);
    }
}

void OnMemorialClose(CGameMode& mode, CPacketReader&, int) {
    // An existing window is the condition for everything below; without one the connection stays
    // up and no box appears.
    if (g_windowMgr.GetWindow(WID_MEMORIALDUNWND) == nullptr) {
        return;
    }
    CloseWindow();
    // The connection is dropped before the box is shown, so its answer decides only whether the
    // game mode is told to return to the login.
    GetConnection().Disconnect();
    const std::string text = ServerMessageText(kMsgDungeonClosed);
    if (g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 1, 0, "message", 280, 120, 0) != kBoxKeepsGame) {
        mode.SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0, 0);
    }
}
