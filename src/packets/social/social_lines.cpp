// Chat lines, message boxes and actor look-ups the social handlers share.
#include "packets/social/social_lines.h"

#include "actors/game_actor.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/items/item_packet_support.h"
#include "packets/dispatch/server_message.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace social {

// Wraps the window manager, the message table and the world for the social handlers, so that a
// handler passes little more than a message id, a colour or an actor id. Text comes from
// ServerMessageText or FormatServerMessage and goes on through ChatLine. The actor look-ups return
// null while the mode has no world, so callers have to check for it.
void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

void ChatLine(const std::string& text, DWORD colour, int kind) { itempackets::AddLine(text, colour, kind); }

void MessageLine(int messageId, DWORD colour, int kind) {
    ChatLine(ServerMessageText(static_cast<std::uint32_t>(messageId)), colour, kind);
}

std::string ServerMessageTextOf(int messageId, std::size_t maxBytes) {
    return ServerMessageText(static_cast<std::uint32_t>(messageId), maxBytes);
}

std::string Formatted(int messageId, std::initializer_list<MsgArg> args, std::size_t maxBytes) {
    return FormatServerMessage(static_cast<std::uint32_t>(messageId), args, maxBytes);
}

void MessageBox(int messageId) { g_windowMgr.ShowMessageBox(MsgStr(messageId), 0, 1, 0, 0, "message", 280, 120, 0); }

CGameActor* FindActorOrPlayer(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->GetGameActor(static_cast<int>(id)) : nullptr;
}

CGameActor* FindListedActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr;
}

// The unsigned id is converted to signed before the comparison, so an id with its top bit set,
// such as 0xFFFFFFFF, is compared as the negative number with the same bits.
bool IsOwnAccount(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

} // namespace social
