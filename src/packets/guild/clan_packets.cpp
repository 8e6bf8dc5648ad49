// The player's clan: its information, leaving it, its member counts and clan chat.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "actors/player.h"
#include "gamedata/clan_info_mgr.h"
#include "modes/game/game_mode.h"
#include "packets/guild/guild_packets.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr std::size_t kClanNameField = 24;
// The ally names start here, right after the ally count at 72 and the antagonist count at 73.
constexpr std::size_t kRelationsAt = 74;
constexpr std::size_t kChatAt = 28;
constexpr std::size_t kLongestChatField = 220;
constexpr DWORD kClanChatColour = 0x00B4B4FF;
constexpr int kClanChatKind = 20;

// `count` names of 24 bytes from `offset`; names that lie past the packet are left out.
std::vector<std::string_view> ReadNames(const CPacketReader& packet, std::size_t offset, std::size_t count) {
    std::vector<std::string_view> names;
    const std::size_t room = packet.EntryCount(offset, kClanNameField, count);
    for (std::size_t i = 0; i < room; ++i) {
        // The view points into the packet buffer, not into the temporary entry reader, so it stays
        // valid after this statement.
        names.push_back(packet.Entry(offset, kClanNameField, i).Text(0, kClanNameField));
    }
    return names;
}

} // namespace

void OnClanInfo(CGameMode&, CPacketReader& packet, int) {
    CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    if (clan == nullptr) {
        return;
    }
    const std::size_t allies = packet.U8(72);
    const std::size_t antagonists = packet.U8(73);
    const std::vector<std::string_view> allyNames = ReadNames(packet, kRelationsAt, allies);
    // The antagonists start after the stated number of allies, not after the names that could be
    // read. With 2 allies that is 74 + 2 * 24 = 122.
    const std::vector<std::string_view> antagonistNames =
        ReadNames(packet, kRelationsAt + allies * kClanNameField, antagonists);
    clan->SetClanInfo(static_cast<std::int32_t>(packet.U32(4)), packet.Text(8, 24), packet.Text(32, 24),
                      packet.Text(56, 16), allyNames, antagonistNames);
    g_windowMgr.UpdateClanWindow();
}

void OnClanLeave(CGameMode& mode, CPacketReader&, int) {
    if (CClanInfoMgr* clan = CClanInfoMgr::GetInstance()) {
        clan->Reset();
    }
    if (CPlayer* player = itempackets::Player(mode)) {
        player->SetClan(0, 0);
    }
    g_windowMgr.UpdateClanWindow();
}

void OnClanMemberCount(CGameMode&, CPacketReader& packet, int) {
    if (CClanInfoMgr* clan = CClanInfoMgr::GetInstance()) {
        clan->m_onlineMembers = packet.U16(2);
    }
}

void OnClanChat(CGameMode&, CPacketReader& packet, int) {
    const std::size_t total = packet.TotalLength();
    // The first test keeps the subtraction from wrapping. Stated lengths from 28 to 248 pass; a
    // longer one drops the line instead of cutting it.
    if (total < kChatAt || total - kChatAt > kLongestChatField) {
        return;
    }
    // Never past the bytes that arrived, whatever the packet states.
    const std::size_t there = packet.Length() > kChatAt ? packet.Length() - kChatAt : 0;
    // The smallest of three limits wins: a stated length of 248 gives 220 bytes, the cap makes it
    // 219, and a packet of which only 100 bytes arrived gives 72.
    const std::size_t field = std::min({total - kChatAt, kLongestChatField - 1, there});
    const std::string text(packet.Text(kChatAt, field));
    // Clan chat has no switch of its own here: the setting that hides guild chat hides it too.
    if (g_gameState.m_hideGuildChat == 0) {
        itempackets::AddLine(text, kClanChatColour, kClanChatKind);
    }
}
