// The party and the messenger's friend list.
#include "packets/social/party_packets.h"

#include <string>

#include "actors/game_actor.h"
#include "gamedata/item_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/social/social_lines.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using namespace social;

// Reads party and friend notices at fixed offsets and applies them to the game state, the windows,
// the chat and the actors. The member records in g_gameState tie the party handlers together: the
// list notice fills them, the setting notice removes from them, and the leader and item notices
// look names up in them and do nothing for an account that is not there. Both hit-point notices
// differ only in field width and end in one helper. Friends are kept in a list of their own.
constexpr std::size_t kNameField = 24;
constexpr std::size_t kMapField = 16;
constexpr std::size_t kMemberEntry = 46;
constexpr std::size_t kFriendEntry = 32;
constexpr std::size_t kPartyChatMin = 9;
constexpr std::size_t kPartyChatMax = 369;
constexpr int kMemberLeftMsg1 = 1872;
constexpr int kMemberLeftMsg2 = 1873;
constexpr int kPlayerLeftMsg = 84;
constexpr int kNewLeaderMsg = 1552;
constexpr int kItemObtainedMsg = 1276;
constexpr int kLeaderLineKind = 11;
constexpr int kPartyChatKind = 3;
constexpr int kItemLineKind = 8;
constexpr int kHpCommand = 34;
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kOwnChatColour = 0x0000C8FF;
constexpr DWORD kMemberChatColour = 0x00C8C8FF;

// Covers only what the 46-byte list entry holds. The character id, job and level are not set here.
SPartyMemberRecord MemberRecord(std::uint32_t accountId, std::string_view name, std::string_view mapName, int role,
                                int state) {
    SPartyMemberRecord record;
    record.firstValue = 1;
    record.accountId = static_cast<std::int32_t>(accountId);
    record.name = std::string(name);
    record.mapName = std::string(mapName);
    record.role = role;
    record.state = state;
    return record;
}

// The player has left the party: the party and its windows go.
void LeaveParty(CGameMode& mode) {
    // The handlers set this flag to 1 when the player holds role 0, so it must fall back to 0
    // together with the party.
    g_gameState.m_partyFlags = 0;
    g_gameState.ClearParty();
    g_gameState.m_partyName.clear();
    ShowChat();
    MessageLine(kPlayerLeftMsg, kCyan);
    g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    mode.SendMsg(gamemsg::MM_CLEAR_MEMBER_DOTS, 0, 0, 0, 0);
    if (g_windowMgr.GetWindow(WID_MEMORIALDUNWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND);
    }
    g_gameState.ClearMiniPartyInfo();
}

// The three displays are updated independently. A member out of sight has no actor and a closed
// messenger window is skipped, yet the mini party window is still told.
void ShowMemberHp(CGameMode& mode, std::uint32_t accountId, std::int32_t hp, std::int32_t maxHp) {
    if (CGameActor* actor = FindActorOrPlayer(mode, accountId)) {
        actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, hp, maxHp, 0, 0);
    }
    if (UIWindow* messenger = g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) {
        messenger->SendMsg(nullptr, UIM_COMMAND, kHpCommand, static_cast<std::intptr_t>(accountId), hp, maxHp);
    }
    g_windowMgr.SendToMiniPartyWindow(static_cast<int>(accountId), hp, maxHp);
}

} // namespace

void OnPartyList(CGameMode&, CPacketReader& packet, int) {
    g_gameState.ClearParty();
    g_gameState.m_partyName = std::string(packet.Text(4, kNameField));
    // Entries begin at 28, after the 4-byte header and the 24-byte party name. Each is 4 + 24 + 16
    // + 1 + 1 = 46 bytes, which puts the role at 44 and the state at 45.
    for (CPacketReader entry : packet.Entries(28, kMemberEntry)) {
        const std::uint32_t accountId = entry.U32(0);
        const int role = entry.U8(44);
        g_gameState.AddPartyMember(
            MemberRecord(accountId, entry.Text(4, kNameField), entry.Text(28, kMapField), role, entry.U8(45)));
        if (IsOwnAccount(accountId) && role == 0) {
            g_gameState.m_partyFlags = 1;
        }
    }
    g_gameState.RefreshFriendAndLists();
}

void OnPartySetting(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    const std::string name(packet.Text(6, kNameField));
    const int result = packet.U8(30);
    // Results 2 and 3 only print a red line. Returning here keeps the member in the list and the
    // mark on the actor.
    if (result == 2 || result == 3) {
        ShowChat();
        MessageLine(result == 2 ? kMemberLeftMsg1 : kMemberLeftMsg2, kRed);
        return;
    }
    if (result == 0 || result == 1) {
        // The id is looked up by name, so this must run before the record is removed on the next
        // line.
        mode.SendMsg(MM_REMOVE_MEMBER_MARK, g_gameState.GetPartyMemberIdByName(name), 0, 0, 0);
        g_gameState.RemovePartyMemberByName(name);
    }
    // The player is recognised by name, not by account id. This test and the mark reset below are
    // also reached by results above 3, which remove nobody.
    if (name == g_gameState.GetPlayerName()) {
        LeaveParty(mode);
    }
    g_gameState.RefreshFriendAndLists();
    if (CGameActor* actor = FindActorOrPlayer(mode, accountId)) {
        actor->m_partyMark = 0;
    }
}

void OnPartyLeaderChange(CGameMode&, CPacketReader& packet, int) {
    const auto oldLeader = static_cast<std::int32_t>(packet.U32(2));
    const auto newLeader = static_cast<std::int32_t>(packet.U32(6));
    const SPartyMemberRecord leader = g_gameState.GetPartyMemberById(newLeader);
    // An unknown account shows itself by a record with another id or without a name. Leaving
    // before any role changes keeps the old leader in place.
    if (leader.accountId != newLeader || leader.name.empty()) {
        return;
    }
    // The old leader is lowered first and the new one raised second. Should both ids be the same,
    // the last write wins and that member ends with role 0.
    g_gameState.SetPartyMemberRole(oldLeader, 1);
    g_gameState.SetPartyMemberRole(newLeader, 0);
    // Written in both directions, so a player who hands over the lead loses the flag as well.
    g_gameState.m_partyFlags = newLeader == g_gameState.m_accountId ? 1 : 0;
    ChatLine(Formatted(kNewLeaderMsg, {leader.name}), kYellow, kLeaderLineKind);
    g_gameState.RefreshFriendAndLists();
}

void OnPartyChat(CGameMode& mode, CPacketReader& packet, int) {
    // The text starts at byte 8, so the limits of 9 and 369 allow 1 to 361 bytes of it.
    if (packet.Length() < kPartyChatMin || packet.Length() > kPartyChatMax) {
        return;
    }
    const std::uint32_t speaker = packet.U32(4);
    const std::string text(packet.RestText(8));
    // This address is valid only until the handler returns, because the text is a local string. A
    // receiver of AM_SAY must copy whatever it wants to keep.
    const auto say = reinterpret_cast<std::intptr_t>(text.c_str());
    if (IsOwnAccount(speaker)) {
        ChatLine(text, kOwnChatColour, kPartyChatKind);
        if (CGameActor* player = FindActorOrPlayer(mode, speaker)) {
            player->SendMsg(nullptr, AM_SAY, say, 0, 0, 0);
        }
    } else {
        // Only another member's line calls ShowChat; the player's own line is added without it.
        // Their speech also goes through FindListedActor, so a speaker who is not found still
        // appears in the chat.
        ShowChat();
        ChatLine(text, kMemberChatColour, kPartyChatKind);
        if (CGameActor* actor = FindListedActor(mode, speaker)) {
            actor->SendMsg(nullptr, AM_SAY, say, 0, 0, 0);
        }
    }
    if (g_gameState.m_autoChatSave != 0) {
        mode.WriteChatLog(text.c_str());
    }
}

void OnPartyHp(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    if (g_gameState.IsMyMercenary(static_cast<std::int32_t>(accountId))) {
        return;
    }
    // Both fields are signed 16-bit values at 6 and 8, so neither can exceed 32767.
    ShowMemberHp(mode, accountId, packet.I16(6), packet.I16(8));
}

void OnPartyHpLong(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    if (g_gameState.IsMyCompanion(static_cast<std::int32_t>(accountId))) {
        return;
    }
    // The same two values as in OnPartyHp, but 32 bits wide, which moves the maximum from offset 8
    // to 10.
    ShowMemberHp(mode, accountId, packet.I32(6), packet.I32(10));
}

void OnPartyItemObtained(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    const auto id = static_cast<std::int32_t>(accountId);
    // Only other members' finds are announced. The membership test also means that the name looked
    // up further down belongs to a listed member.
    if (IsOwnAccount(accountId) || !g_gameState.IsPartyMember(id, 0)) {
        return;
    }
    // A temporary record, filled only so that GetDisplayName can compose the item's name from its
    // id, cards and refinement. It is never added to an inventory here.
    SItemRecord item;
    item.Clear();
    item.type = packet.U8(31);
    item.location = packet.U16(29);
    item.SetItemId(static_cast<std::int32_t>(packet.U32(6)));
    item.index = static_cast<std::int32_t>(packet.U32(6));
    item.wearLocation = 0;
    for (int slot = 0; slot < SItemRecord::kCardSlots; ++slot) {
        // Card ids are 4 bytes each from offset 13: slot 0 at 13, slot 1 at 17, slot 2 at 21.
        item.SetCard(static_cast<std::int32_t>(packet.U32(13 + 4 * static_cast<std::size_t>(slot))), slot);
    }
    item.identified = packet.U8(10);
    item.damaged = packet.U8(11);
    item.refine = packet.U8(12);
    const std::string member = g_gameState.GetPartyMemberById(id).name;
    ChatLine(Formatted(kItemObtainedMsg, {member, item.GetDisplayName()}), kCyan, kItemLineKind);
}

void OnFriendList(CGameMode&, CPacketReader& packet, int) {
    g_gameState.ClearFriendList();
    if (packet.Length() == 4) {
        return;
    }
    for (CPacketReader entry : packet.Entries(4, kFriendEntry)) {
        SPartyMemberRecord record;
        record.firstValue = 1;
        record.accountId = entry.I32(0);
        record.charId = entry.I32(4);
        record.name = std::string(entry.Text(8, kNameField));
        // The 32-byte entry is used up by two ids and the name and carries no state, so each
        // friend starts with state 1. OnFriendState changes it later.
        record.state = 1;
        g_gameState.AddFriend(record);
    }
    g_gameState.RefreshFriendWnd();
}

void OnFriendState(CGameMode&, CPacketReader& packet, int) {
    // The window is refreshed only when the call returns nonzero.
    if (g_gameState.SetFriendOnlineState(packet.I32(2), packet.I32(6), packet.U8(10)) != 0) {
        g_gameState.RefreshFriendWnd();
    }
}
