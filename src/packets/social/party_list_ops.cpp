// Party lists and members, value effects on actors and the bonus-rate lines.
#include "packets/social/party_list_ops.h"

#include <algorithm>
#include <limits>

#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/services/actor_effects.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Applies already unpacked party, effect and rate fields to the shared game state and to actors in
// the world. Both party routes build their records with one helper before handing them to
// g_gameState: the list route empties the party and refills it, while the single-member route
// leaves the other members in place. A value effect goes to one actor and, for two effect ids,
// also changes the player's own points. The rate lines are only composed and returned as text,
// with nothing shown here.
constexpr std::size_t kPartyNameBytes = 24;
constexpr std::size_t kLineBytes = 255;
constexpr int kNumberKind = 114;

// Cuts the field to 24 bytes first and then at the first zero byte. Without a zero byte, find
// returns npos and the whole cut field is kept, so a name filling all 24 bytes needs no
// terminator.
std::string PartyName(std::string_view field) {
    field = field.substr(0, std::min(field.size(), kPartyNameBytes));
    return std::string(field.substr(0, field.find('\0')));
}

// The unsigned ids are stored as signed values with the same bits, so 0xFFFFFFFF becomes -1.
// IsOwnId casts the same way, which keeps comparisons with the signed account id consistent. Job
// and level share the small values array, job first.
SPartyMemberRecord MakeRecord(std::uint32_t accountId, std::uint32_t charId, const std::string& name,
                              const std::string& mapName, std::int32_t role, std::uint8_t state, std::uint16_t job,
                              std::uint16_t level) {
    SPartyMemberRecord record;
    record.firstValue = 1;
    record.accountId = static_cast<std::int32_t>(accountId);
    record.charId = static_cast<std::int32_t>(charId);
    record.name = name;
    record.mapName = mapName;
    record.role = role;
    record.state = state;
    record.values[0] = static_cast<std::int16_t>(job);
    record.values[1] = static_cast<std::int16_t>(level);
    record.lastValue = 0;
    return record;
}

bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

// A map name without its three-character ending when it is longer than four characters.
std::string MapStem(std::string name) {
    // Three characters go but the dot stays: "field.gat" becomes "field.". That is enough for
    // comparing two names that both went through here; it is not a clean base name.
    if (name.size() > 4) {
        name.resize(name.size() - 3);
    }
    return name;
}

struct SValueNumber {
    int effectId;
    DWORD colour;
};
constexpr SValueNumber kValueNumbers[] = {
    {331, 0xFF00FF00}, {332, 0xFF0000FF}, {657, 0xFF00FF00}, {658, 0xFF0000FF}, {659, 0xFFFF0000},
    {660, 0xFFFF00FF}, {661, 0xFF000000}, {662, 0xFFFFFFFF}, {663, 0xFFFFFF00}, {664, 0xFFFF55B1},
};

// The sum of two points values held at the bounds of 32 bits instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
    // The addition is done in 64 bits because signed 32-bit overflow is undefined. For example,
    // 2147483647 plus 1 gives 2147483648 here and is then clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string RateLine(int messageId, std::int32_t rate, const std::string& name, std::int32_t bonus) {
    // Scales thousandths to whole units, so 150000 becomes 150.0. The message text receives its
    // arguments in the order rate, name, bonus.
    const float rateValue = static_cast<float>(rate) * 0.001f;
    const float bonusValue = static_cast<float>(bonus) * 0.001f;
    return FormatServerMessage(static_cast<std::uint32_t>(messageId),
                               {static_cast<double>(rateValue), name, static_cast<double>(bonusValue)}, kLineBytes);
}

} // namespace

// Offsets count from the start of the entry. The fields lie back to back: 4 + 4 + 24 + 16 + 1 + 1
// + 2 + 2 = 54 bytes, which is kSize, so a new field means changing both.
SPartyMemberEntry ReadPartyMemberEntry(const CPacketReader& entry) {
    SPartyMemberEntry member;
    member.accountId = entry.U32(0);
    member.charId = entry.U32(4);
    member.name = std::string(entry.Text(8, 24));
    member.mapName = std::string(entry.Text(32, 16));
    member.role = entry.U8(48);
    member.state = entry.U8(49);
    member.job = entry.U16(50);
    member.level = entry.U16(52);
    return member;
}

void ApplyPartyList(CGameMode&, std::string_view partyName, const std::vector<SPartyMemberEntry>& members) {
    // Clearing has to come before the loop, which only adds. An empty member list therefore leaves
    // a named party without members.
    g_gameState.ClearParty();
    g_gameState.m_partyName = PartyName(partyName);
    for (const SPartyMemberEntry& entry : members) {
        g_gameState.AddPartyMember(MakeRecord(entry.accountId, entry.charId, entry.name, entry.mapName, entry.role,
                                              entry.state, entry.job, entry.level));
        // Role 0 is the leader's. Only the player's own entry may set the flag, since another
        // member's role says nothing about the player.
        if (IsOwnId(entry.accountId) && entry.role == 0) {
            g_gameState.m_partyFlags = 1;
        }
    }
    g_gameState.LoadMiniPartyInfo();
    g_gameState.RefreshFriendAndLists();
}

void ApplyPartyMember(CGameMode& mode, const SPartyMemberUpdate& member) {
    const SPartyMemberRecord record = MakeRecord(member.accountId, member.charId, member.name, member.mapName,
                                                 member.role, member.state, member.job, member.level);
    g_gameState.m_partyName = PartyName(member.partyName);
    if (IsOwnId(member.accountId)) {
        if (member.role == 0) {
            g_gameState.m_partyFlags = 1;
        }
    } else if (member.state == 1 || MapStem(member.mapName) != MapStem(mode.GetWorldName())) {
        mode.SendMsg(MM_REMOVE_MEMBER_MARK, static_cast<std::intptr_t>(member.accountId), 0, 0, 0);
    }
    // Any nonzero byte is stored as 1, so a 2 also counts as switched on.
    g_gameState.m_partyItemShare[0] = member.itemPickup != 0 ? 1 : 0;
    g_gameState.m_partyItemShare[1] = member.itemShare != 0 ? 1 : 0;
    g_gameState.AddPartyMember(record);
    g_gameState.RefreshFriendAndLists();
    mode.SetPartyMark(member.accountId, 1);
}

void ShowActorValueEffect(CGameMode& mode, std::uint32_t actorId, int effectId, std::uint32_t numberLow,
                          std::uint32_t numberHigh) {
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        return;
    }
    const bool isPlayer = IsOwnId(actorId);
    // The player is taken straight from the world instead of being searched for by id. If the
    // actor is missing, the points below stay unchanged too.
    CGameActor* actor = isPlayer ? world->player : world->FindActor(static_cast<int>(actorId));
    if (actor == nullptr) {
        return;
    }
    // Only the low half counts for the points, read as signed: 0xFFFFFFFB takes away 5.
    const auto amount = static_cast<std::int32_t>(numberLow);
    if (isPlayer && effectId == 331) {
        g_gameState.SetHp(SaturatingAdd(g_gameState.GetHp(), amount));
    } else if (isPlayer && effectId == 332) {
        g_gameState.SetSp(SaturatingAdd(g_gameState.GetSp(), amount));
    }
    for (const SValueNumber& row : kValueNumbers) {
        if (row.effectId == effectId) {
            // The high half is widened before the shift, because shifting a 32-bit value by 32 is
            // undefined. High 1 and low 0 give 4294967296; a negative number needs 0xFFFFFFFF in
            // the high half.
            const auto number = static_cast<std::int64_t>(static_cast<std::uint64_t>(numberHigh) << 32 | numberLow);
            actor->SendMsg(nullptr, AM_SHOW_NUMBER, number, row.colour, kNumberKind, 0);
            break;
        }
    }
    // Runs for ids outside the table as well; those just show no number.
    LaunchActorEffect(*actor, effectId);
}

BonusRateLines BuildBonusRateLines(std::int32_t expRate, std::int32_t deathRate, std::int32_t dropRate,
                                   const CPacketReader& entry) {
    const std::string name = g_gameState.GetPlayerName();
    BonusRateLines lines;
    lines.deathPenalty = RateLine(3537, deathRate, name, entry.I32(5));
    lines.drop = RateLine(3536, dropRate, name, entry.I32(9));
    lines.experience = RateLine(3535, expRate, name, entry.I32(1));
    return lines;
}
