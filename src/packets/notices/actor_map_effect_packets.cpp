// Short notices on actors, the map and effects: attack range, revive, ground skill texts,
// cell types, held actors, counter effects, skill area marks, map marks, illustrations,
// the partner's name and the party-list packets of the newer block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "effects/particles/effect.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/notices/effect_notice_packets.h"
#include "packets/services/actor_effects.h"
#include "packets/services/effect_notice_services.h"
#include "packets/social/party_list_ops.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_script.h"
#include "world/world.h"

namespace {

// Applies short packets to actors, map cells, map marks and the party list. Most handlers look up
// an actor or the player, return or skip that step when it is missing, and pass the decoded fields
// on as a message or an effect. The skill area mark goes furthest: it asks the state script for a
// size, limits that to the map grid and lays one plane on each cell. The party handlers only
// translate byte layouts into entries and leave the merging to ApplyPartyList and
// ApplyPartyMember. For pictures and party lists the version argument is a byte size, not a
// revision number.
constexpr int kGroundSkillTextMsg = 7;
// The same id as the default sphere in actor_effect_packets.cpp, so removing or testing it here
// also concerns a sphere launched there.
constexpr int kCounterEffect = 228;
constexpr int kEffect347 = 347;
constexpr int kAreaMarkType = 1114;
constexpr int kRemoveMapMark = 2;
// About 27.8 hours, so in practice the motion lasts until the packet that releases the actor.
constexpr DWORD kHeldMs = 99999999;
constexpr int kHeldShade = 64;
constexpr int kFullShade = 255;

CGameActor* GameActor(CGameMode& mode, std::uint32_t id) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->GetGameActor(static_cast<int>(id)) : nullptr;
}

bool IsOwnId(std::uint32_t id) { return static_cast<std::int32_t>(id) == g_gameState.m_accountId; }

bool IsHidden(const CGameActor& actor) {
    return CGameState::OptionBit1(actor.m_effectState) || CGameState::OptionBit2(actor.m_effectState);
}

// Only the duration differs between holding and releasing. The release plays the same motion for 1
// ms, which replaces the long one and ends almost at once.
void HoldMotion(CGameActor& actor, DWORD ms) { actor.PlaySpecialMotion(96, 4, 4, 96, 4, 1, ms, 0); }

} // namespace

bool IsPlainPictureName(std::string_view name) {
    // Path separators, drive colons and parent steps are refused, so the name cannot lead out of
    // the picture folder by itself. "a.bmp" passes, "x/a.bmp" and "..a" do not; an empty name
    // passes too.
    return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

int ClampAreaSide(int side, int gridSide) {
    // std::clamp needs its lower bound not to exceed the upper one, so a missing grid is answered
    // with 0 before the call. With a grid side of 200, a side of -3 becomes 1 and 500 becomes 200.
    if (gridSide < 1) {
        return 0;
    }
    return std::clamp(side, 1, gridSide);
}

void OnAttackRangeNotice(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t targetId = packet.U32(2);
    g_gameState.m_attackRange = packet.I16(14);
    if (CGameActor* target = GameActor(mode, targetId)) {
        // Both actors are put on the cells named in the packet before the chase message, so that
        // the chase starts from those positions. The chase is sent even when the target was not
        // found.
        target->SendMsg(nullptr, AM_SET_CELL, packet.I16(6), packet.I16(8), 0, 0);
    }
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_SET_CELL, packet.I16(10), packet.I16(12), 0, 0);
        player->SendMsg(nullptr, AM_CHASE_TARGET, targetId, 0, 0, 0);
    }
}

void OnRevive(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    CWorld* world = mode.GetWorld();
    if (CGameActor* actor = world != nullptr ? world->FindActor(static_cast<int>(id)) : nullptr) {
        actor->SendMsg(nullptr, AM_RESURRECT, 0, 0, 0, 0);
    }
    // For the player's own revival the click and input blocks are lifted as well, even if no
    // player object exists.
    if (IsOwnId(id)) {
        if (CPlayer* player = mode.GetPlayer()) {
            player->SendMsg(nullptr, AM_RESURRECT, 0, 0, 0, 0);
        }
        mode.m_clickBlocked = 0;
        mode.m_inputLocked = 0;
    }
    const auto accountId = static_cast<std::int32_t>(id);
    // An account id of 0 in the result means that the id belongs to no party member. This step
    // does not depend on the actor being found, so a member out of sight is updated too.
    if (g_gameState.GetPartyMemberById(accountId).accountId != 0) {
        g_gameState.SetPartyMemberLastValue(accountId, 0);
        g_gameState.RefreshFriendAndLists();
    }
}

void OnSkillObjectText(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    CSkill* ground = world != nullptr ? world->FindGroundSkill(static_cast<int>(packet.U32(2))) : nullptr;
    if (ground != nullptr) {
        // The copy gives the text a terminating zero, which the view does not promise. The pointer
        // sent below is valid only until this block ends.
        const std::string text(packet.Text(6, 80));
        ground->SendMsg(nullptr, kGroundSkillTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
}

void OnCellTypeChange(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    C3dAttr* attr = world != nullptr ? world->attr : nullptr;
    const int x = packet.I16(2);
    const int y = packet.I16(4);
    // Cells run from 0 to width - 1 and height - 1. The coordinates are signed, so negative ones
    // must be refused as well.
    if (attr == nullptr || x < 0 || y < 0 || x >= attr->GetGridWidth() || y >= attr->GetGridHeight()) {
        return;
    }
    // The grid is the world's own (not const); the reader hands its cells out read-only.
    if (auto* cell = const_cast<C3dAttrCell*>(attr->GetCell(x, y))) {
        cell->type = static_cast<std::uint32_t>(packet.I16(6));
    }
}

void OnActorHold(CGameMode& mode, CPacketReader& packet, int) {
    CGameActor* first = GameActor(mode, packet.U32(2));
    CGameActor* second = GameActor(mode, packet.U32(6));
    if (packet.U32(10) != 0) {
        // Holding needs both actors, and nothing changes if one is missing. Both are darkened, but
        // only the first has its motion held.
        if (first != nullptr && second != nullptr) {
            HoldMotion(*first, kHeldMs);
            first->SetColor(-1, kHeldShade, kHeldShade, kHeldShade);
            second->SetColor(-1, kHeldShade, kHeldShade, kHeldShade);
        }
        return;
    }
    // Release treats each actor on its own, so one that has left does not keep the other dark or
    // held.
    if (first != nullptr) {
        HoldMotion(*first, 1);
        first->SetColor(-1, kFullShade, kFullShade, kFullShade);
    }
    if (second != nullptr) {
        second->SetColor(-1, kFullShade, kFullShade, kFullShade);
    }
}

void OnActorEffect347(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // An id of 0 is dropped before the lookup, so it does not reach GetGameActor.
    if (g_gameState.m_isEffectOn == 0 || id == 0) {
        return;
    }
    if (CGameActor* actor = GameActor(mode, id)) {
        LaunchActorEffect(*actor, kEffect347);
    }
}

void OnActorCounterEffect(CGameMode& mode, CPacketReader& packet, int) {
    if (g_gameState.m_isEffectOn == 0) {
        return;
    }
    CGameActor* actor = GameActor(mode, packet.U32(2));
    if (actor == nullptr) {
        return;
    }
    if (IsHidden(*actor)) {
        RemoveActorEffect(*actor, kCounterEffect);
    }
    CTesEffect* effect = nullptr;
    // Mode 0 restarts the effect, and mode 1 launches it only when the actor does not have it yet.
    // Other modes return without setting a count.
    switch (packet.U16(8)) {
    case 0:
        RemoveActorEffect(*actor, kCounterEffect);
        effect = actor->LaunchEffect(kCounterEffect, 0.0f, 0.0f, 0.0f, 0.0f);
        break;
    case 1:
        if (!actor->HasEffect(kCounterEffect)) {
            effect = actor->LaunchEffect(kCounterEffect, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        break;
    default: return;
    }
    PointEffectAt(effect, C3dVector{static_cast<float>(packet.I16(6)), 0.0f, 0.0f});
}

void OnSkillAreaMark(CGameMode& mode, const SPacketArgs& args) {
    CGameActor* actor = g_gameState.FindActor(static_cast<std::uint32_t>(args[0].value));
    if (actor == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    // The script function takes two integers and gives back two, the width and height in cells.
    // Without an answer no mark is launched.
    if (!AskStateScript(g_gameState.m_luaState, "GetSkillScale", "dd>dd", static_cast<int>(args[1].value),
                        static_cast<int>(args[2].value), &width, &height)) {
        return;
    }
    CEffect* mark = LaunchParticle(actor->m_id, kAreaMarkType, C3dVector{0.0f, 0.0f, 0.0f}, 0, -1);
    if (mark == nullptr) {
        return;
    }
    const CWorld* world = mode.GetWorld();
    const C3dAttr* attr = world != nullptr ? world->attr : nullptr;
    // The script's sides are kept inside the grid, so a bad answer cannot run away.
    width = ClampAreaSide(width, attr != nullptr ? attr->GetGridWidth() : 0);
    height = ClampAreaSide(height, attr != nullptr ? attr->GetGridHeight() : 0);
    // The arguments are wider than a cell coordinate, so only their low 16 bits are used, with
    // sign.
    const int centreX = static_cast<std::int16_t>(args[3].value);
    const int centreY = static_cast<std::int16_t>(args[4].value);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            float x = 0.0f;
            float z = 0.0f;
            // Halving rounds down, so an odd side is centred and an even side reaches one cell
            // further toward the lower side. Around centre 100, width 5 covers 98 to 102 and width
            // 4 covers 98 to 101.
            mode.CellToWorld(centreX - width / 2 + i, centreY - height / 2 + j, &x, &z);
            AddParticleWarningPlane(*mark, C3dVector{x, attr->GetHeight(x, z), z});
        }
    }
    // The last argument is a duration in milliseconds, counted from now.
    SetParticleEndTime(*mark, timeGetTime() + static_cast<DWORD>(args[5].value));
}

void OnActorCellNotice(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    // The own player comes from the mode and other actors from the game state.
    CGameActor* actor = IsOwnId(id) ? static_cast<CGameActor*>(mode.GetPlayer()) : g_gameState.FindActor(id);
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_FAST_MOVE, packet.I16(6), packet.I16(8), 0, 0);
    }
}

void OnMapMark(CGameMode& mode, CPacketReader& packet, int) {
    const int number = packet.U8(18);
    const std::uint32_t kind = packet.U32(6);
    if (kind == kRemoveMapMark) {
        mode.EraseBlinkMark(number);
        return;
    }
    // A mark with the same number is overwritten in place, including its start time.
    SBlinkMark& mark = mode.m_blinkMarks[number];
    mark.x = static_cast<int>(packet.U32(10));
    mark.y = static_cast<int>(packet.U32(14));
    mark.permanent = static_cast<int>(kind);
    // The packet's colour gets its top byte set: 0x00123456 becomes 0xFF123456.
    mark.color = packet.U32(19) | 0xFF000000u;
    mark.time = timeGetTime();
}

void OnIllustration(CGameMode& mode, CPacketReader& packet, int version) {
    const std::size_t field = static_cast<std::size_t>(version);
    const std::string name(packet.Text(2, field));
    if (!IsPlainPictureName(name)) {
        return;
    }
    // The version is the width of the name field, so the position byte follows directly after it:
    // a width of 20 puts it at offset 22. A position of 255 is passed on as -1.
    const int position = packet.U8(2 + field);
    mode.SendMsg(MM_SET_ILLUST, reinterpret_cast<std::intptr_t>(name.c_str()), position == 255 ? -1 : position, 0, 0);
}

void OnPartnerName(CGameMode& mode, CPacketReader& packet, int) {
    const std::string_view name = packet.Text(2, sizeof(mode.m_coupleName));
    // The whole buffer is cleared first, so a shorter name leaves nothing of the old one.
    std::memset(mode.m_coupleName, 0, sizeof(mode.m_coupleName));
    std::memcpy(mode.m_coupleName, name.data(), name.size());
}

void OnPartyListWide(CGameMode& mode, CPacketReader& packet, int version) {
    const std::size_t size = static_cast<std::size_t>(version);
    const std::string partyName(packet.Text(4, 24));
    std::vector<SPartyMemberEntry> members;
    // Entries start at 28, after the 4-byte head and the 24-byte party name. The version is the
    // size of one entry and also decides which of the two layouts is read.
    for (const CPacketReader entry : packet.Entries(28, size)) {
        if (size == SPartyMemberEntry::kSize) {
            members.push_back(ReadPartyMemberEntry(entry));
            continue;
        }
        // The short entry has no character id: its bytes 4 on are the long entry's 8 on.
        SPartyMemberEntry member;
        member.accountId = entry.U32(0);
        member.name = std::string(entry.Text(4, 24));
        member.mapName = std::string(entry.Text(28, 16));
        member.role = entry.U8(44);
        member.state = entry.U8(45);
        member.job = entry.U16(46);
        member.level = entry.U16(48);
        members.push_back(member);
    }
    ApplyPartyList(mode, partyName, members);
}

void OnPartyMemberAdd(CGameMode& mode, CPacketReader& packet, int) {
    SPartyMemberUpdate member;
    // The fields are not read in packet order: the party name fills 23 to 46, the member's name 47
    // to 70, the map name 71 to 86, and the two item settings follow at 87 and 88.
    member.name = std::string(packet.Text(47, 24));
    member.accountId = packet.U32(2);
    member.mapName = std::string(packet.Text(71, 16));
    member.role = static_cast<std::int32_t>(packet.U32(10));
    member.state = packet.U8(22);
    member.job = packet.U16(14);
    member.level = packet.U16(16);
    member.partyName = std::string(packet.Text(23, 24));
    member.itemPickup = packet.U8(87);
    member.itemShare = packet.U8(88);
    member.charId = packet.U32(6);
    ApplyPartyMember(mode, member);
}

void OnActorValueChange(CGameMode& mode, CPacketReader& packet, int) {
    // Here the packet carries both 32-bit halves of the value, the lower at 10 and the upper at
    // 14, so no sign has to be extended as in OnActorValueEffect.
    ShowActorValueEffect(mode, packet.U32(2), static_cast<int>(packet.U32(6)), packet.U32(10), packet.U32(14));
}
