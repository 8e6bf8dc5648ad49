// The answers to the player's own social requests.
#include "packets/social/social_result_packets.h"

#include <string>

#include "modes/game/game_mode.h"
#include "packets/social/social_lines.h"
#include "packets/world/world_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using namespace social;

// Turns the server's answers to social requests into chat lines, and keeps the party and friend
// data in step with them. The result handlers read a code at a fixed offset, pick a message and a
// colour for it and hand the line to the social helpers; codes without a case add no line. A
// member or friend record is filled in full before it goes into the game state, and the lists are
// refreshed only after that.
constexpr std::size_t kNameField = 24;
constexpr std::size_t kMapField = 16;
constexpr std::size_t kFriendLineBytes = 127;
constexpr std::size_t kNoticeBytes = 79;
constexpr WORD kInviteResultLong = 0x2C5;
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kNoticeColour = 0x000032FF;
constexpr DWORD kRankingResultColour = 0x009B9BFF;

// A map name without its three-character ending when it is longer than four characters.
std::string MapStem(std::string name) {
    // The cut goes by length alone and leaves the dot: "town.gat" (8 characters) becomes "town."
    // (5), while a name of four characters or fewer is returned whole.
    if (name.size() > 4) {
        name.resize(name.size() - 3);
    }
    return name;
}

// The line of an invitation result; empty for results that show none.
struct SInviteLine {
    std::string text;
    DWORD colour = kRed;
};
SInviteLine InviteLine(std::uint32_t result, const std::string& name) {
    switch (result) {
    case 0: return {ServerMessageTextOf(80)};
    // Results 1 and 2 put the name in front of a plain message, while result 8 passes it as an
    // argument to a message used as a format, which also holds that line to kLineBytes.
    case 1: return {name + ServerMessageTextOf(2060)};
    case 2: return {name + ServerMessageTextOf(2061), kCyan};
    case 3: return {ServerMessageTextOf(83)};
    case 4: return {ServerMessageTextOf(608)};
    case 5: return {ServerMessageTextOf(1324)};
    case 7: return {ServerMessageTextOf(71)};
    case 8: return {Formatted(1388, {name})};
    case 9: return {ServerMessageTextOf(1871)};
    case 10: return {ServerMessageTextOf(3027)};
    case 11: return {ServerMessageTextOf(3226)};
    case 18: return {ServerMessageTextOf(3634)};
    // The empty text tells OnPartyInviteResult to add no line. Codes 6, 12 to 17 and everything
    // above 18 end here.
    default: return {};
    }
}

} // namespace

void OnPartyCreateResult(CGameMode&, CPacketReader& packet, int) {
    ShowChat();
    switch (packet.U8(2)) {
    case 0:
        MessageLine(77, kCyan);
        g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
        break;
    case 1: MessageLine(78, kRed); break;
    case 2: MessageLine(79, kRed); break;
    case 3: MessageLine(1387, kRed); break;
    default: break;
    }
}

void OnPartyInviteResult(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(2, kNameField));
    // The name fills bytes 2 to 25 in both forms, so the result starts at 26 in each; 0x2C5 only
    // widens it from one byte to four.
    const std::uint32_t result = packet.Id() == kInviteResultLong ? packet.U32(26) : packet.U8(26);
    ShowChat();
    const SInviteLine line = InviteLine(result, name);
    if (!line.text.empty()) {
        ChatLine(line.text, line.colour);
    }
}

void OnPartyMemberInfo(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.m_partyName = std::string(packet.Text(15, kNameField));
    SPartyMemberRecord record;
    record.firstValue = 1;
    record.accountId = packet.I32(2);
    record.name = std::string(packet.Text(39, kNameField));
    record.mapName = std::string(packet.Text(63, kMapField));
    record.role = packet.I32(6);
    record.state = packet.U8(14);
    // The player's own entry never removes a mark; it only sets the party flag, and only for role
    // 0.
    if (IsOwnAccount(packet.U32(2))) {
        if (record.role == 0) {
            g_gameState.m_partyFlags = 1;
        }
    } else if (record.state == 1 || MapStem(record.mapName) != MapStem(mode.GetWorldName())) {
        // The mark goes when the state is 1 or when the member's map is not the mode's world. Both
        // names lose their ending first, so two endings of one map do not count as different maps.
        mode.SendMsg(MM_REMOVE_MEMBER_MARK, static_cast<std::intptr_t>(packet.U32(2)), 0, 0, 0);
    }
    // This runs for the player and for others alike, and before the refresh, which has to find the
    // record in the game state.
    g_gameState.AddPartyMember(record);
    g_gameState.RefreshFriendAndLists();
}

void OnFriendAddResult(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(12, kNameField));
    ShowChat();
    // Only result 0 changes the friend list. The name is read ahead of the switch because results
    // 0, 1 and 3 all put it in their line.
    switch (packet.I16(2)) {
    case 0: {
        ChatLine(Formatted(821, {name}, kFriendLineBytes), kCyan);
        SPartyMemberRecord record;
        record.firstValue = 1;
        record.accountId = packet.I32(4);
        record.charId = packet.I32(8);
        record.name = name;
        record.state = 0;
        g_gameState.AddFriend(record);
        g_gameState.RefreshFriendWnd();
        break;
    }
    case 1: ChatLine(Formatted(822, {name}, kFriendLineBytes), kRed); break;
    case 2: MessageLine(819, kRed); break;
    case 3: ChatLine(Formatted(820, {name}, kFriendLineBytes), kRed); break;
    default: break;
    }
}

void OnSocialResultCD(CGameMode&, CPacketReader& packet, int) {
    ShowChat();
    ChatLine(ServerMessageTextOf(packet.U8(2) != 0 ? 151 : 152, kNoticeBytes), kNoticeColour);
}

void OnSocialResult11E(CGameMode&, CPacketReader& packet, int) {
    int message = 0;
    DWORD colour = kRed;
    switch (packet.U8(2)) {
    case 0:
        message = 217;
        colour = kCyan;
        break;
    case 1: message = 214; break;
    case 2: message = 216; break;
    case 3: message = 2535; break;
    // An unknown result leaves here, before message 0 could be looked up and shown.
    default: return;
    }
    const std::string text = ServerMessageTextOf(message);
    ChatLine(text, colour);
    // The message carries a bare pointer into text, which is valid only until this handler
    // returns.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), colour, 0, 0);
}

void OnSocialResult12C(CGameMode&, CPacketReader& packet, int) {
    const int result = packet.U8(2);
    if (result != 0 && result != 1) {
        return;
    }
    ShowChat();
    MessageLine(result == 0 ? 56 : 221, kRed);
}

void OnSocialResult216(CGameMode&, CPacketReader& packet, int) {
    switch (packet.U32(2)) {
    case 0: MessageLine(899, kRankingResultColour); break;
    case 1: MessageLine(900, kRankingResultColour); break;
    case 2: MessageLine(916, kRankingResultColour); break;
    default: break;
    }
}
