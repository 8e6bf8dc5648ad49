// The guild's information, members, positions, relations, expelled members and notice.
#include <string>

#include "actors/player.h"
#include "actors/player_name_dictionary.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/guild/guild_packets.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The last field read, the 24-byte name at 80, ends the entry: 80 + 24 = 104.
constexpr std::size_t kMemberEntrySize = 104;
constexpr std::size_t kTerritoryLength = 16;
constexpr DWORD kNoticeColour = 0x0080FFFF;
constexpr DWORD kResultColour = 0x002323FA;

CGuildInfoStore& Store() { return g_guildInfoStore; }

void Refresh() { g_windowMgr.UpdateGuildWindows(); }

// Added members, changed positions and added or removed relations are dropped while the flag of
// their tab is 0. The full lists are stored whatever the flag says.
bool Requested(int tab) { return Store().m_requested[tab] != 0; }

// The position name the map holds for the id; empty when it has none.
std::string PositionName(int positionId) {
    // Uses find because operator[] would add an empty name to the map for each unknown id.
    const auto found = Store().m_positionNames.find(positionId);
    return found != Store().m_positionNames.end() ? found->second : std::string();
}

// Offsets count from the start of the entry, so the same code serves the member list, whose
// entries begin at 4, and the single added member at 2. In an empty reader the numbers read as 0
// and the texts as empty.
SGuildMemberInfo ReadMember(const CPacketReader& entry) {
    SGuildMemberInfo member;
    member.accountId = static_cast<int>(entry.U32(0));
    member.characterId = static_cast<int>(entry.U32(4));
    member.headStyle = entry.I16(8);
    member.headPalette = entry.I16(10);
    member.sex = entry.I16(12);
    member.job = entry.I16(14);
    member.listNumber = entry.I16(16);
    member.points = static_cast<int>(entry.U32(18));
    member.online = static_cast<int>(entry.U32(22));
    member.positionId = static_cast<int>(entry.U32(26));
    CopyGuildText(member.memo, entry.Text(30, 50), kGuildMemoLength);
    CopyGuildText(member.characterName, entry.Text(80, 24), kGuildNameLength);
    return member;
}

// Leaves positionName to the caller: the position list takes it from the name map, while the
// position change packet carries it at offset 16 of the entry.
SGuildPositionInfo ReadPosition(const CPacketReader& entry) {
    SGuildPositionInfo position;
    position.positionId = static_cast<int>(entry.U32(0));
    // Three rights share one word at bits 0, 4 and 8; the other bits are ignored. For example,
    // 0x110 gives right1 = 0, right2 = 1 and right3 = 1.
    const std::uint32_t mode = entry.U32(4);
    position.right1 = static_cast<int>(mode & 1);
    position.right2 = static_cast<int>((mode >> 4) & 1);
    position.right3 = static_cast<int>((mode >> 8) & 1);
    position.numberA = static_cast<int>(entry.U32(8));
    position.numberB = static_cast<int>(entry.U32(12));
    return position;
}

// The online notice of a member whose name is known, and the member mark of one who left.
void AnnounceMemberStatus(CGameMode& mode, std::uint32_t accountId, std::uint32_t characterId, std::uint32_t online) {
    CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance();
    // Names are looked up by character id. Without a known name the notice is left out, but the
    // mark below is still handled.
    if (names != nullptr && names->HasName(characterId)) {
        const std::string name = names->GetName(characterId);
        // The message carries a bare pointer to a local string, valid only until this block ends,
        // so a receiver that keeps the text has to copy it.
        mode.SendMsg(MM_SHOW_NOTICE_TEXT, reinterpret_cast<std::intptr_t>(name.c_str()), online, 0, 0);
    }
    // The mark is addressed by account id, not by the character id used for the name.
    if (online == 0) {
        mode.SendMsg(gamemsg::MM_ERASE_MARK_DOT, accountId, 0, 0, 0);
    }
}

} // namespace

namespace {

// The guild information both packet forms share.
void ReadGuildInfo(const CPacketReader& packet) {
    CGuildInfoStore& store = Store();
    store.SetGuildName(packet.Text(46, 24));
    store.SetMasterName(packet.Text(70, 24));
    // Needs the master name set just above. OnGuildMyInfo writes the same flag from a byte of its
    // packet, so the packet handled last decides.
    store.m_isMaster = store.m_masterName == g_gameState.GetPlayerName() ? 1 : 0;
    CopyGuildText(store.m_thirdName, packet.Text(94, kTerritoryLength), kTerritoryLength);
    store.m_guildId = static_cast<int>(packet.U32(2));
    store.m_guildValue1 = static_cast<int>(packet.U32(6));
    store.m_memberCount = static_cast<int>(packet.U32(10));
    store.m_maxMembers = static_cast<int>(packet.U32(14));
    store.m_guildValue2 = static_cast<int>(packet.U32(18));
    store.m_guildValue3 = static_cast<int>(packet.U32(22));
    // The four bytes at 26, between the previous field and this one, are not stored.
    store.m_guildValue5 = static_cast<int>(packet.U32(30));
    store.m_markX = static_cast<int>(packet.U32(34));
    store.m_markY = static_cast<int>(packet.U32(38));
    store.m_emblemVersion = static_cast<int>(packet.U32(42));
}

} // namespace

void OnGuildInfo(CGameMode&, CPacketReader& packet, int) {
    ReadGuildInfo(packet);
    Refresh();
}

void OnGuildInfoOnline(CGameMode&, CPacketReader& packet, int) {
    ReadGuildInfo(packet);
    // Copies the member count just read from offset 10, so it has to follow ReadGuildInfo.
    Store().m_onlineCount = Store().m_memberCount;
    Refresh();
}

void OnGuildInfoResult(CGameMode&, CPacketReader& packet, int) {
    // Result 1 only redraws the information window if it exists; 2 to 4 each add one message line,
    // and other values do nothing.
    switch (packet.U8(2)) {
    case 1:
        if (UIWindow* info = g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND)) {
            info->Invalidate();
        }
        break;
    case 2: itempackets::AddMessageLine(685, {}, kResultColour, 0); break;
    case 3: itempackets::AddMessageLine(686, {}, kResultColour, 0); break;
    case 4: itempackets::AddMessageLine(694, {}, kResultColour, 0); break;
    default: break;
    }
}

void OnGuildMemberList(CGameMode&, CPacketReader& packet, int) {
    CPacketEntries entries = packet.Entries(4, kMemberEntrySize);
    // Counts the whole entries that arrived, not a number stated in the packet: 212 bytes give
    // (212 - 4) / 104 = 2 members.
    Store().m_memberCount = static_cast<int>(entries.Count());
    // The packet replaces the whole list, so the old members go first; otherwise those no longer
    // in the guild would stay.
    Store().ClearMembers();
    for (CPacketReader entry : entries) {
        Store().AddMember(ReadMember(entry));
    }
    // Runs once after the loop, when the list is complete.
    Store().UpdateMemberShares();
    Refresh();
}

void OnGuildMemberAdd(CGameMode&, CPacketReader& packet, int) {
    if (!Requested(GUILD_TAB_MEMBERS)) {
        return;
    }
    const SGuildMemberInfo member = ReadMember(packet.Sub(2, kMemberEntrySize));
    Store().AddMember(member);
    // Stored under the character id, the key AnnounceMemberStatus uses, so a later status packet
    // can announce this member by name.
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
        names->Insert(static_cast<std::uint32_t>(member.characterId), member.characterName);
    }
    Store().UpdateMemberShares();
    Refresh();
}

void OnGuildMemberPosition(CGameMode&, CPacketReader& packet, int) {
    // The loop keeps the temporary range alive until it ends, which the iterators need because
    // they point back to it. Each entry is three 32-bit values, and the windows refresh once for
    // all of them.
    for (CPacketReader entry : packet.Entries(4, 12)) {
        Store().SetMemberPosition(static_cast<int>(entry.U32(0)), static_cast<int>(entry.U32(4)),
                                  static_cast<int>(entry.U32(8)));
    }
    Refresh();
}

void OnGuildMemberStatus(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    const std::uint32_t characterId = packet.U32(6);
    const std::uint32_t online = packet.U32(10);
    // The stored state changes before the notice is sent, so whatever the notice sets off finds
    // the new value.
    Store().SetMemberOnline(static_cast<int>(accountId), static_cast<int>(online));
    AnnounceMemberStatus(mode, accountId, characterId, online);
}

// The first three fields lie where OnGuildMemberStatus has them; three signed 16-bit values follow
// at 14, 16 and 18.
void OnGuildMemberStatus2(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(2);
    const std::uint32_t characterId = packet.U32(6);
    const std::uint32_t online = packet.U32(10);
    Store().UpdateMemberLook(static_cast<int>(online), static_cast<int>(characterId), packet.I16(14), packet.I16(16),
                             packet.I16(18));
    AnnounceMemberStatus(mode, accountId, characterId, online);
}

void OnGuildPositionList(CGameMode&, CPacketReader& packet, int) {
    // Replaces the list even when the packet holds no whole entry.
    Store().m_positions.clear();
    for (CPacketReader entry : packet.Entries(4, 16)) {
        SGuildPositionInfo position = ReadPosition(entry);
        // These 16-byte entries carry no name, so it comes from the map. An id whose name has not
        // arrived yet gets an empty one.
        position.positionName = PositionName(position.positionId);
        Store().m_positions.push_back(position);
    }
    Refresh();
}

void OnGuildPositionChange(CGameMode&, CPacketReader& packet, int) {
    if (!Requested(GUILD_TAB_POSITIONS)) {
        return;
    }
    for (CPacketReader entry : packet.Entries(4, 40)) {
        SGuildPositionInfo position = ReadPosition(entry);
        CopyGuildText(position.positionName, entry.Text(16, 24), kGuildNameLength);
        // Kept in the map as well as in the position itself, so that a later position list, which
        // has no names, finds the new one.
        Store().m_positionNames[position.positionId] = position.positionName;
        Store().UpdatePosition(position);
    }
    Refresh();
}

void OnGuildPositionNames(CGameMode&, CPacketReader& packet, int) {
    for (CPacketReader entry : packet.Entries(4, 28)) {
        // operator[] adds an id that is new and the text goes straight into the map. Names already
        // copied into m_positions are not touched by this loop.
        CopyGuildText(Store().m_positionNames[static_cast<int>(entry.U32(0))], entry.Text(4, 24), kGuildNameLength);
    }
    Refresh();
}

void OnGuildRelationList(CGameMode&, CPacketReader& packet, int) {
    // The packet carries the full set of relations, so the old ones are dropped first;
    // OnGuildRelationAdd appends to this same list.
    Store().m_relations.clear();
    for (CPacketReader entry : packet.Entries(4, 32)) {
        SGuildRelationInfo relation;
        relation.kind = static_cast<int>(entry.U32(0));
        relation.guildId = static_cast<int>(entry.U32(4));
        CopyGuildText(relation.guildName, entry.Text(8, 24), kGuildNameLength);
        Store().m_relations.push_back(relation);
    }
    Refresh();
}

void OnGuildRelationAdd(CGameMode&, CPacketReader& packet, int) {
    if (!Requested(GUILD_TAB_INFO)) {
        return;
    }
    SGuildRelationInfo relation;
    relation.kind = static_cast<int>(packet.U32(2));
    relation.guildId = static_cast<int>(packet.U32(6));
    CopyGuildText(relation.guildName, packet.Text(10, 24), kGuildNameLength);
    // Appends without looking for an entry of the same guild and kind.
    Store().m_relations.push_back(relation);
    Refresh();
}

void OnGuildRelationRemove(CGameMode&, CPacketReader& packet, int) {
    if (!Requested(GUILD_TAB_INFO)) {
        return;
    }
    // The store refreshes the windows only when a relation went.
    Store().RemoveRelation(static_cast<int>(packet.U32(2)), static_cast<int>(packet.U32(6)));
}

void OnGuildBanishList(CGameMode&, CPacketReader& packet, int) {
    Store().m_banished.clear();
    // An entry is two 24-byte names and a 40-byte reason, 88 bytes in all, so a packet of 180
    // bytes gives (180 - 4) / 88 = 2 entries.
    for (CPacketReader entry : packet.Entries(4, 88)) {
        SGuildBanishInfo banished;
        CopyGuildText(banished.characterName, entry.Text(0, 24), kGuildNameLength);
        CopyGuildText(banished.secondName, entry.Text(24, 24), kGuildNameLength);
        CopyGuildText(banished.reason, entry.Text(48, 40), kGuildBanishReasonLength);
        Store().m_banished.push_back(banished);
    }
    Refresh();
}

void OnGuildMyInfo(CGameMode& mode, CPacketReader& packet, int) {
    const int guildId = static_cast<int>(packet.U32(2));
    // Uses the bit places of ReadPosition for the first two rights: 0x11 sets both, 0x10 only the
    // second. Bit 8 is not read here.
    const std::uint32_t modeWord = packet.U32(10);
    Store().m_guildId = guildId;
    Store().m_right1 = static_cast<int>(modeWord & 1);
    Store().m_right2 = static_cast<int>((modeWord >> 4) & 1);
    Store().m_isMaster = packet.U8(14);
    // The program-wide guild id the chat input and the player's actor read.
    g_gameState.m_guildId = guildId;
    // The ids and rights are stored before this test, so they hold even when there is no player
    // actor to carry the emblem.
    if (CPlayer* player = itempackets::Player(mode)) {
        player->SetGuildEmblem(guildId, static_cast<int>(packet.U32(6)));
    }
}

void OnGuildEmblem(CGameMode& mode, CPacketReader& packet, int) {
    const int guildId = static_cast<int>(packet.U32(4));
    const int emblemId = static_cast<int>(packet.U32(8));
    // The bytes there are, whatever the packet states; the game state refuses oversized ones.
    const std::size_t size = packet.Length() > 12 ? packet.Length() - 12 : 0;
    // Emblems of other guilds are saved too; only the rest of the handler is for the player's own
    // guild. A packet shorter than 12 bytes passes a null pointer with size 0.
    g_gameState.SaveGuildEmblem(packet.Pointer(12, size), static_cast<std::uint32_t>(size), guildId, emblemId);
    // The test for 0 keeps a packet with guild id 0 from matching a store that also holds 0.
    if (guildId == 0 || guildId != Store().m_guildId) {
        return;
    }
    Store().m_emblemVersion = emblemId;
    if (CPlayer* player = itempackets::Player(mode)) {
        player->SetGuildEmblem(guildId, emblemId);
    }
    // Told last, after the store and the actor have the new emblem id, so an update of the window
    // can read current values.
    if (UIWindow* info = g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND)) {
        info->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void OnGuildNotice(CGameMode&, CPacketReader& packet, int) {
    Store().SetNotice(packet.Text(2, kGuildNoticeSubjectLength), packet.Text(62, kGuildNoticeTextLength));
    // The notice is stored whatever this setting says; only the chat lines depend on it, and they
    // need exactly 1.
    if (g_gameState.m_friendStateNotice != 1) {
        return;
    }
    // Reads the texts back from the store, subject first. The list holds pointers because a braced
    // list of strings would copy both texts.
    for (const std::string* text : {&Store().m_noticeSubject, &Store().m_noticeText}) {
        if (!text->empty()) {
            itempackets::AddLine("[ " + *text + " ]", kNoticeColour, 0);
        }
    }
}
