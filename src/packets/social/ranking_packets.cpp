// Ranking numbers, member marks and small actor notices.
#include "packets/social/ranking_packets.h"

#include <string>

#include "actors/actor_name_card_holder.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/skill/tes_effect.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/social/social_lines.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/map_property_mgr.h"
#include "world/world.h"

namespace {

using namespace social;

// Applies ranking, map position, gauge, job and name-card notices to the actors they name, mostly
// by sending messages to the actor or the game mode. Ranking is the part that remembers something:
// the player's previous rank in m_rankValues is compared with the new one to choose a chat line
// and a sound, and g_timeAttackStart holds the time at which rank one was reached. Handlers that
// look up an actor do nothing when it is not found.
constexpr std::size_t kNameField = 24;
constexpr int kRankingProperty = 17;
constexpr int kRankEffect = 159;
constexpr int kShownRanks = 10;
constexpr int kEnteredTopMsg = 582;
constexpr int kLeftTopMsg = 583;
constexpr int kDynamicNpcMsg = 2631;
constexpr int kGaugeSteps = 20;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kDynamicNpcColour = 0x0064FFFF;
constexpr const char* kRankSound = "effect\\number_change.wav";

// The player's own rank changed: the rank-one time, the line when the player enters or
// leaves the shown ranks, the sound, and the stored numbers.
void ChangeOwnRank(CPlayer& player, int rank, int total) {
    // Slot 1 holds the last rank and slot 0 the total. The old rank must be read before both are
    // overwritten at the end, as every decision here compares old with new.
    const int stored = player.m_rankValues[1];
    if (rank == 1) {
        // The clock starts only on arrival at rank one, so repeated notices with rank 1 do not
        // restart it. Any other rank resets it to 0.
        if (stored != 1) {
            g_timeAttackStart = timeGetTime();
        }
    } else {
        g_timeAttackStart = 0;
    }
    if (rank != stored) {
        int message = 0;
        // Going from 12 to 9 gives the entering line and from 10 to 11 the leaving line. A move
        // from 5 to 3 stays inside the shown ranks and has no line, but still plays the sound.
        if (stored > kShownRanks && rank <= kShownRanks) {
            message = kEnteredTopMsg;
        } else if (stored <= kShownRanks && rank > kShownRanks) {
            message = kLeftTopMsg;
        }
        if (message != 0) {
            ChatLine(Formatted(message, {g_gameState.GetPlayerName(), rank}), kYellow);
        }
        CSoundMgr::PlayWave(kRankSound, player.m_pos.x, 0.0f, player.m_pos.z, 250, 40, 1.0f);
    }
    player.m_rankValues[0] = total;
    player.m_rankValues[1] = rank;
}

// One of the three option bits is enough to count as hidden. The test is used for other actors
// only, not for the player.
bool IsHidden(const CGameActor& actor) {
    const std::uint32_t state = actor.m_effectState;
    return CGameState::OptionBit2(state) || CGameState::OptionBit1(state) || CGameState::OptionBit6(state);
}

} // namespace

bool IsRankingDisplayActive(CGameMode& mode) {
    const CWorld* world = mode.GetWorld();
    // The world's flag decides at once when set. Without a world, or with the flag at zero, the
    // property of the current map is asked, and a missing property manager means no ranking.
    if (world != nullptr && world->mapKindFlag1 != 0) {
        return true;
    }
    const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    return properties != nullptr && properties->GetProperty(g_gameState.m_curMapId, kRankingProperty) != 0;
}

void OnActorRanking(CGameMode& mode, CPacketReader& packet, int) {
    if (!IsRankingDisplayActive(mode)) {
        return;
    }
    const std::uint32_t id = packet.U32(2);
    const int rank = packet.I32(6);
    const int total = packet.I32(10);
    CGameActor* actor = nullptr;
    if (IsOwnAccount(id)) {
        CPlayer* player = mode.GetPlayer();
        if (player == nullptr) {
            return;
        }
        // Runs before the admin check below, so the player's chat line, sound and stored numbers
        // do not depend on that check.
        ChangeOwnRank(*player, rank, total);
        actor = player;
    } else {
        actor = FindListedActor(mode, id);
        if (actor == nullptr || IsHidden(*actor)) {
            return;
        }
    }
    if (IsAdminAid(static_cast<DWORD>(id)) && !g_gameState.IsListedAccountKind7(7)) {
        return;
    }
    actor->SendMsg(nullptr, AM_SET_RANK_VALUE, total, rank, 0, 0);
    // The old effect is removed for every rank, before a new one may start. This keeps effects
    // from piling up and also clears it from an actor that falls to rank 11 or lower.
    actor->SendMsg(nullptr, AM_REMOVE_EFFECT, kRankEffect, 0, 0, 0);
    if (rank <= kShownRanks) {
        if (CTesEffect* effect = actor->LaunchEffect(kRankEffect, 0.0f, 0.0f, 0.0f, 0.0f)) {
            // The rank itself is passed as the effect's level, so one effect id serves all ten
            // shown ranks.
            effect->HandleMsg(nullptr, EM_SET_LEVEL, rank, 0, 0, 0);
        }
    }
}

void OnMemberPosition(CGameMode& mode, CPacketReader& packet, int) {
    mode.SendMsg(gamemsg::MM_SET_MEMBER_DOT, static_cast<std::intptr_t>(packet.U32(2)), packet.I16(6), packet.I16(8),
                 0);
}

void OnMemberPosition2(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // The player gets no mark dot from this notice. OnMemberPosition makes no such test and uses a
    // different message.
    if (IsOwnAccount(id)) {
        return;
    }
    mode.SendMsg(gamemsg::MM_SET_MARK_DOT, static_cast<std::intptr_t>(id), packet.I16(6), packet.I16(8), 0);
}

void OnActorJobChange(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = FindActorOrPlayer(mode, packet.U32(2))) {
        // The job is read at offset 7; the byte at 6, after the actor id, is not used.
        actor->SetNpcJob(packet.I32(7), 0, 0);
    }
}

void OnActorHp(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = FindActorOrPlayer(mode, packet.U32(2))) {
        actor->SendMsg(nullptr, AM_MONSTER_GAUGE, packet.I32(6), packet.I32(10), 0, 0);
    }
}

void OnActorHpStep(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = FindActorOrPlayer(mode, packet.U32(2))) {
        // Sends the same message as OnActorHp, with a step out of 20 in place of real points: step
        // 5 fills a quarter of the gauge.
        actor->SendMsg(nullptr, AM_MONSTER_GAUGE, packet.I8(6), kGaugeSteps, 0, 0);
    }
}

void OnActorNameCardTitle(CGameMode& mode, const SPacketArgs& args) {
    const auto actorId = static_cast<std::uint32_t>(args[0].value);
    const auto titleId = static_cast<std::int32_t>(args[5].value);
    // Only the player's own card changes the title the player wears; every card shows its title.
    if (IsOwnAccount(actorId)) {
        g_gameState.m_titleId = titleId;
    }
    CActorNameCard card;
    // Each text block runs on to the end of the packet, so the 24-byte limit is what separates a
    // name from the fields behind it.
    card.name = std::string(args[1].block.Text(0, kNameField));
    card.partyName = std::string(args[2].block.Text(0, kNameField));
    card.guildName = std::string(args[3].block.Text(0, kNameField));
    card.guildPositionName = std::string(args[4].block.Text(0, kNameField));
    card.titleName = g_gameState.GetTitleString(titleId);
    mode.GetNameCardHolder().SetNameCard(actorId, card);
}

void OnDynamicNpcResult(CGameMode&, CPacketReader& packet, int) {
    std::string text;
    // Codes other than 1, 2 and 3 return without a chat line.
    switch (packet.U32(2)) {
    case 3: text = ServerMessageTextOf(kDynamicNpcMsg, kLineBytes); break;
    case 2: text = "dynamic npc not found "; break;
    case 1: text = "dynamic npc create error found(unknown) "; break;
    default: return;
    }
    ChatLine(text, kDynamicNpcColour);
}

void OnRankingIgnored(CGameMode&, CPacketReader&, int) {}
