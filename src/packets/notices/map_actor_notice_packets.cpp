// The kind of map the player is on, and small changes to one actor in view: facing,
// effects, guild emblem, position, balloon style, the end of casting, emotions and
// devotion links.
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/chat_notice_packets.h"
#include "packets/services/actor_effects.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/map_property_mgr.h"
#include "world/world.h"

namespace {

// These are property keys, not bit numbers. In the mask read by OnMapProperty, key 9 is bit 2 and
// key 15 is bit 3.
constexpr int kGuildWarProperty = 9;
constexpr int kReducedEffectProperty = 15;
constexpr int kArenaMapMsg = 855;
constexpr DWORD kArenaMapColour = 0x009B9BFF;
constexpr int kDropMemberMarkMsg = 172;
constexpr int kCastCircleEffect = 1114;
constexpr int kDevotionEffect = 232;
constexpr int kDevotionTargets = 5;

// The map flags of the world: ranking display, guild war, map type 19 and map kind 2.
int* RankingFlag(CWorld& world) { return &world.mapKindFlag1; }
int* GuildWarFlag(CWorld& world) { return &world.mapKindFlag2; }
int* Key19Flag(CWorld& world) { return &world.mapKindFlag3; }
int* MapKind2Flag(CWorld& world) { return &world.mapKindFlag4; }

// Only ever raises a flag, and does nothing without a world. Passing an accessor instead of a
// pointer keeps the world check in this one place.
void SetFlag(CGameMode& mode, int* (*flag)(CWorld&)) {
    if (CWorld* world = mode.GetWorld()) {
        *flag(*world) = 1;
    }
}

// Looks the property up under the stored map id, so m_curMapId must be current before the call.
// Without a property manager the answer is 0.
int CurrentMapProperty(int key) {
    const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    return properties != nullptr ? properties->GetProperty(g_gameState.m_curMapId, key) : 0;
}

// The player for the own account id, else the actor in view.
CGameActor* NoticeActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->GetGameActor(static_cast<int>(id)) : nullptr;
}

// Only the world's actor list: never the player.
CGameActor* ListedActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr;
}

bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

} // namespace

void OnMapType(CGameMode& mode, CPacketReader& packet, int) {
    const int mapId = packet.I16(2);
    // Cleared first because the steps below can only set it to 1. Without this, the value of the
    // previous map would carry over.
    g_gameState.m_reducedEffectMap = 0;
    // Has to be stored before the property lookups below, which read it.
    g_gameState.m_curMapId = mapId;
    if (mapId == 5 || mapId == 6) {
        SetFlag(mode, RankingFlag);
    } else if (mapId != 11 && mapId != 12) {
        // Guild war wins over type 19. With property 9 set, id 19 raises the guild war flag and
        // reduces effects; with it at 0, id 19 raises its own flag and the ranking flag. Ids 5, 6,
        // 11 and 12 never get this far.
        if (CurrentMapProperty(kGuildWarProperty) != 0 || mapId == 8 || mapId == 18) {
            SetFlag(mode, GuildWarFlag);
            g_gameState.m_reducedEffectMap = 1;
        } else if (mapId == 19) {
            SetFlag(mode, Key19Flag);
            SetFlag(mode, RankingFlag);
        }
    }
    // Checked for every id, including those that skipped the branches above, and it can only turn
    // the reduction on.
    if (CurrentMapProperty(kReducedEffectProperty) != 0) {
        g_gameState.m_reducedEffectMap = 1;
    }
    // A replay's map entry brings its own status snapshot: its visuals are not applied again.
    CPlayer* player = mode.GetPlayer();
    if (player != nullptr && g_statusListRestored == 0) {
        CPlayer::RestoreStatusVisuals(player);
    }
}

// The packet brings a kind but no map id, so the property lookup uses the id stored by an earlier
// notice.
void OnMapKind(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.m_reducedEffectMap = 0;
    switch (packet.U16(2)) {
    case 1:
    case 5: SetFlag(mode, RankingFlag); break;
    case 2: SetFlag(mode, MapKind2Flag); break;
    case 3:
        SetFlag(mode, GuildWarFlag);
        g_gameState.m_reducedEffectMap = 1;
        break;
    case 4: {
        const std::string line = ServerMessageText(kArenaMapMsg);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kArenaMapColour, 0, 0);
        break;
    }
    default: break;
    }
    if (CurrentMapProperty(kReducedEffectProperty) != 0) {
        g_gameState.m_reducedEffectMap = 1;
    }
    if (g_clientInfo.ServiceType != 0) {
        // The properties may be cleared only after the lookup above, which still needs them.
        if (CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance()) {
            properties->Clear();
        }
    }
}

void OnActorEffect68(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = NoticeActor(mode, packet.U32(2))) {
        actor->SendMsg(nullptr, AM_ELITE_EFFECT, 0, 0, 0, 0);
    }
}

void OnPartyMemberMap(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t accountId = packet.U32(6);
    const std::string mapName(packet.Text(10, 16));
    // A member on the same map gets the party mark. One on another map loses both the mark and the
    // entry that the mode keeps under the account id.
    if (mapName == g_gameState.GetCurrentMap()) {
        mode.SetPartyMark(accountId, 1);
        return;
    }
    mode.SendMsg(kDropMemberMarkMsg, static_cast<std::intptr_t>(accountId), 0, 0, 0);
    mode.SetPartyMark(accountId, 0);
}

void OnActorGuildEmblem(CGameMode& mode, CPacketReader& packet, int) {
    // Searches the actor list only, so a notice carrying the own id does not reach the player's
    // emblem through this handler.
    if (CGameActor* actor = ListedActor(mode, packet.U32(2))) {
        actor->SetGuildEmblem(static_cast<int>(packet.U32(6)), packet.I16(10));
    }
}

void OnActorDirection(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* actor = NoticeActor(mode, packet.U32(2))) {
        // Directions are steps of 45 degrees, turned by half a circle: 0 gives 180, 2 gives 270
        // and 4 gives 360. The angle is not folded back, so 7 is stored as 495.
        actor->m_angle = static_cast<float>((packet.U8(8) + 4) * 45);
        actor->SendMsg(nullptr, AM_SET_DIRECTION, packet.I16(6), 0, 0, 0);
    }
}

void OnActorMotionTime(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const DWORD ms = packet.U32(6);
    if (CGameActor* actor = NoticeActor(mode, id)) {
        actor->SetMotionEndIn(ms);
    }
}

void OnActorPosition(CGameMode& mode, CPacketReader& packet, int) {
    CGameActor* actor = NoticeActor(mode, packet.U32(2));
    if (actor == nullptr) {
        return;
    }
    float x = 0.0f;
    float z = 0.0f;
    mode.CellToWorld(packet.I16(6), packet.I16(8), &x, &z);
    // The world needs no check here, because NoticeActor returns an actor only when there is a
    // world.
    const C3dAttr* attr = mode.GetWorld()->attr;
    // The packet gives only a cell. The height is taken from the ground at that point, or is 0
    // when no ground data is loaded.
    actor->m_pos = C3dVector{x, attr != nullptr ? attr->GetHeight(x, z) : 0.0f, z};
}

void OnBalloonStyle(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const std::uint16_t style = packet.U16(6);
    if (IsOwnId(id)) {
        // The own style lives in the game state and keeps only the low byte, so 0x0102 becomes
        // 0x02. Other actors keep all 16 bits.
        g_gameState.m_ownBalloonStyle = static_cast<std::uint8_t>(style & 0xFF);
    } else if (CGameActor* actor = ListedActor(mode, id)) {
        actor->m_chatStyle = style;
    }
}

void OnCastCancel(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    CGameActor* actor = NoticeActor(mode, id);
    if (actor == nullptr) {
        return;
    }
    actor->SendMsg(nullptr, AM_END_CAST_EFFECT, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AM_END_CAST_CIRCLE, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AM_HIDE_PROGRESS, 0, 0, 0, 0);
    // The circle effect is stopped by owner id for other actors only. The player gets just the
    // three messages above.
    if (!IsOwnId(id)) {
        StopOwnedParticleEffect(static_cast<int>(id), kCastCircleEffect);
    }
}

void OnEmotion(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // Tested before the lookup, so an excluded id shows no emotion even when its actor is in view.
    if (g_gameState.IsExcludedId(static_cast<std::int32_t>(id))) {
        return;
    }
    if (CGameActor* actor = NoticeActor(mode, id)) {
        actor->SendMsg(nullptr, AM_EMOTION, packet.U8(6), 0, 0, 0);
    }
}

void OnDevotion(CGameMode& mode, CPacketReader& packet, int) {
    // With effects switched off the whole notice is ignored: no links are added, and none are
    // removed.
    if (g_gameState.m_isEffectOn == 0) {
        return;
    }
    const std::uint32_t sourceId = packet.U32(2);
    CGameActor* source = NoticeActor(mode, sourceId);
    if (source == nullptr) {
        return;
    }
    // The packet replaces the whole set of links. An earlier notice can have hung up to five on
    // the source, so the removal runs once for each possible link.
    for (int i = 0; i < kDevotionTargets; ++i) {
        RemoveActorEffect(*source, kDevotionEffect);
    }
    for (int i = 0; i < kDevotionTargets; ++i) {
        // The five target ids are at offsets 6, 10, 14, 18 and 22. A zero is an empty place and is
        // skipped without ending the loop, so a later target still gets its link.
        const std::uint32_t targetId = packet.U32(6 + 4 * static_cast<std::size_t>(i));
        if (targetId == 0) {
            continue;
        }
        if (CTesEffect* link = source->LaunchEffect(kDevotionEffect, 0.0f, 0.0f, 0.0f, 0.0f)) {
            // The link's two ends as id slots (the beam reads the target back bit for bit);
            // the effect copies a whole vector, so the third value is there too and stays 0.
            const C3dVector ends{ActorIdToSlot(static_cast<std::int32_t>(sourceId)),
                                 ActorIdToSlot(static_cast<std::int32_t>(targetId)), 0.0f};
            link->HandleMsg(nullptr, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&ends), 0, 0, 0);
        }
    }
}
