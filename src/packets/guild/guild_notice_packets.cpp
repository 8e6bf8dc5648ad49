// What happens to the guild and its members, the results of the player's guild requests,
// requests from other guilds and guild chat.
#include <algorithm>
#include <string>

#include "actors/player.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/guild/guild_packets.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Turns guild packets into changes to the guild state, window actions and chat lines. The handlers
// read their fields at fixed byte offsets, then update g_gameState, g_guildInfoStore or the
// windows. When the packet names the player, the leave and expel handlers take down the local
// guild state and return early; for another member they drop that member and print who and why.
// Join and alliance requests share one helper that fills an accept window, and four result packets
// share one table lookup. Colours hold red in the lowest byte, so 0x0000FFFF is red plus green,
// which is yellow.
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kGuildChatColour = 0x00B4FFB4;
constexpr int kGuildKind = 4;
constexpr std::size_t kReasonLength = 40;
// Counts the text bytes after the 4-byte header, so OnGuildChat takes total lengths from 5 to 365.
constexpr std::size_t kLongestChat = 361;
constexpr int kInviteMsg = 73;
constexpr int kAllyMsg = 74;

// One result cell: the message and its colour; message 0 shows nothing.
struct SResultLine {
    int message;
    DWORD colour;
};
constexpr int kResultCount = 6;
using ResultRow = SResultLine[kResultCount];
// The packet's result byte is the index into a row: in this one, result 3 gives message 405 in
// yellow. A result above 5 needs a larger kResultCount as well as a new cell.
constexpr ResultRow kCreateResults = {{374, kCyan},   {375, kYellow},  {376, kYellow},
                                      {405, kYellow}, {2687, kYellow}, {}};
constexpr ResultRow kJoinResults = {{378, kRed}, {379, kRed}, {380, kCyan}, {381, kRed}, {2090, kRed}, {}};
constexpr ResultRow kAllyResults = {{394, kYellow}, {395, kYellow}, {396, kCyan},
                                    {397, kYellow}, {398, kYellow}, {1717, kYellow}};
constexpr ResultRow kOpposeResults = {{495, kCyan}, {496, kRed}, {497, kRed}, {1718, kRed}, {}, {}};

// A message whose text comes back empty adds no line. The kind is the guild's unless the caller
// passes another, as OnGuildDissolveResult does for result 1.
void MessageLine(int message, DWORD colour, int kind = kGuildKind) {
    const std::string text = ServerMessageText(static_cast<std::uint32_t>(message), itempackets::kLineBytes);
    if (!text.empty()) {
        itempackets::AddLine(text, colour, kind);
    }
}

// The player is out of the guild: the guild window closes.
void LeaveGuildWindow(int message) {
    g_gameState.m_guildId = 0;
    g_windowMgr.DeleteWindow(WID_GUILDWND);
    MessageLine(message, kRed);
}

void RemoveListedMember(const std::string& name) {
    // Until the members tab has been requested, the store's member list is left alone.
    if (g_guildInfoStore.m_requested[GUILD_TAB_MEMBERS] != 0) {
        g_guildInfoStore.RemoveMemberByName(name);
    }
}

void AskToJoin(CPacketReader& packet, int windowId, int message) {
    // The window gets a raw pointer to this string, so it must stay alive until SendMsg returns;
    // the pointer is no longer valid once this function ends.
    const std::string name(packet.Text(6, 24));
    if (UIWindow* window = g_windowMgr.MakeWindow(windowId)) {
        window->SendMsg(nullptr, message, static_cast<std::intptr_t>(packet.U32(2)),
                        reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0);
    }
}

} // namespace

void OnGuildMemberLeft(CGameMode& mode, CPacketReader& packet, int) {
    const std::string name(packet.Text(2, 24));
    if (name == g_gameState.GetPlayerName()) {
        g_guildInfoStore.Reset();
        LeaveGuildWindow(489);
        if (CPlayer* player = itempackets::Player(mode)) {
            player->SetGuildEmblem(0, 0);
        }
        mode.SendMsg(gamemsg::MM_CLEAR_MARK_DOTS, 0, 0, 0, 0);
        return;
    }
    RemoveListedMember(name);
    itempackets::AddMessageLine(364, {name}, kYellow, kGuildKind);
    // The reason gets a line of its own. It follows the 24-byte name that starts at byte 2, hence
    // offset 26.
    itempackets::AddMessageLine(365, {std::string(packet.Text(26, kReasonLength))}, kYellow, kGuildKind);
}

void OnGuildMemberExpelled(CGameMode& mode, CPacketReader& packet, int) {
    const std::string name(packet.Text(2, 24));
    if (name == g_gameState.GetPlayerName()) {
        g_guildInfoStore.m_guildId = 0;
        LeaveGuildWindow(490);
        mode.SendMsg(gamemsg::MM_CLEAR_MARK_DOTS, 0, 0, 0, 0);
        return;
    }
    // The fields lie back to back: the name takes bytes 2 to 25, the reason 26 to 65 and the
    // second name 66 to 89.
    SGuildBanishInfo expelled;
    expelled.characterName = name;
    expelled.reason = std::string(packet.Text(26, kReasonLength));
    expelled.secondName = std::string(packet.Text(66, 24));
    RemoveListedMember(name);
    itempackets::AddMessageLine(370, {name}, kYellow, kGuildKind);
    itempackets::AddMessageLine(371, {expelled.reason}, kYellow, kGuildKind);
    g_guildInfoStore.AddEntry(expelled);
}

void OnGuildDissolveResult(CGameMode&, CPacketReader& packet, int) {
    switch (packet.U32(2)) {
    case 0:
        g_guildInfoStore.Reset();
        g_gameState.m_guildId = 0;
        g_windowMgr.DeleteWindow(WID_GUILDWND);
        MessageLine(400, kYellow);
        break;
    case 1: MessageLine(401, kYellow, 0); break;
    case 2: MessageLine(402, kYellow); break;
    default: break;
    }
}

void OnGuildTextNotice(CGameMode&, CPacketReader& packet, int) {
    itempackets::AddMessageLine(367, {std::string(packet.Text(2, 40))}, kYellow, kGuildKind);
}

void OnGuildResult(CGameMode&, CPacketReader& packet, int) {
    const ResultRow* row = nullptr;
    switch (packet.Id()) {
    case 0x167: row = &kCreateResults; break;
    case 0x169:
        row = &kJoinResults;
        // Sent before the result is looked up, so the chat is shown even for a result without a
        // message.
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        break;
    case 0x173: row = &kAllyResults; break;
    case 0x181: row = &kOpposeResults; break;
    default: return;
    }
    const BYTE result = packet.U8(2);
    // The range test must come first, as a result of 6 or more would read past the end of the row.
    if (result < kResultCount && (*row)[result].message != 0) {
        MessageLine((*row)[result].message, (*row)[result].colour);
    }
}

void OnGuildInviteRequest(CGameMode&, CPacketReader& packet, int) {
    AskToJoin(packet, WID_JOINGUILDACCEPTWND, kInviteMsg);
}

void OnGuildAllyRequest(CGameMode&, CPacketReader& packet, int) { AskToJoin(packet, WID_ALLYGUILDACCEPTWND, kAllyMsg); }

void OnGuildChat(CGameMode& mode, CPacketReader& packet, int) {
    const std::size_t total = packet.TotalLength();
    // The lower bound also keeps the unsigned total - 4 from wrapping round to a huge number.
    if (total < 5 || total - 4 > kLongestChat) {
        return;
    }
    // Never past the bytes that arrived, whatever the packet states.
    const std::size_t there = packet.Length() > 4 ? packet.Length() - 4 : 0;
    const std::string text(packet.Text(4, std::min(total - 4, there)));
    // Hidden guild chat stops here, so it does not reach the chat log either.
    if (g_gameState.m_hideGuildChat != 0) {
        return;
    }
    itempackets::AddLine(text, kGuildChatColour, kGuildKind);
    if (g_gameState.m_autoChatSave != 0) {
        mode.WriteChatLog(text.c_str());
    }
}
