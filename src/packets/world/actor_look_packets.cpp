// Look, state, cell and parameter changes of actors and the player, and chat-room titles
// above their owners.
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Applies changes of look, state, cell and parameters to actors already in view, and puts
// chat-room titles above their owners. A look change is read into one SLookChange; for the own
// account it first updates g_gameState and then the actor, which reads the stored body palette
// back, so that order must hold. State changes likewise store the player's values before the actor
// is told. The enum values are the type byte of the look packet, so they must not be renumbered;
// 10 has no entry and is ignored.
enum ELookType {
    kLookJob = 0,
    kLookHead = 1,
    kLookWeapon = 2,
    kLookAccessoryBottom = 3,
    kLookAccessoryTop = 4,
    kLookAccessoryMid = 5,
    kLookHeadPalette = 6,
    kLookBodyPalette = 7,
    kLookShield = 8,
    kLookExtra = 9,
    kLookClearHeadgear = 11,
    kLookExtraA = 12,
    kLookExtraB = 13,
};

constexpr int kParamKind4 = 4;
// The longest title taken from the packet, in bytes.
constexpr std::size_t kChatRoomTitleBytes = 60;

// One look change in either form. The older form leaves second at 0. InFirstJobRange needs the
// newer form: value 4003 with second 0 passes, but with second 1 it does not, since the pair then
// stands for a larger number.
struct SLookChange {
    bool newer = false;
    int type = 0;
    std::int32_t value = 0;
    std::int32_t second = 0;
    // Types 0 and 2 of the newer form compare both values as one 64-bit number.
    bool InFirstJobRange() const { return newer && second == 0 && value >= 4001 && value <= 4007; }
};

// These jobs can hold a weapon in the second hand, so ChangeActorLook passes the second value on
// for them.
bool IsDualWieldJob(int job) {
    return job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101;
}

// Stores the own player's look and touches no actor, so it works even while the player object does
// not exist.
void ChangePlayerLook(const SLookChange& look) {
    CGameState& gs = g_gameState;
    switch (look.type) {
    case kLookJob:
        // Palettes 0 and 1 follow the job, while 2 and above are kept. With palette 0, newer job
        // 4003 gives 1 and a later change to job 7 gives 0 again; palette 5 stays 5 through both.
        if (gs.m_bodyPalette < 2) {
            gs.m_bodyPalette = look.InFirstJobRange() ? 1 : 0;
        }
        // The newer form skips SetJob when the job is unchanged; the older form always calls it.
        if (!look.newer || look.value != gs.m_job) {
            gs.SetJob(look.value);
        }
        break;
    case kLookHead: gs.m_headStyle = look.value; break;
    case kLookWeapon:
        gs.m_weapon = look.value;
        gs.m_secondHand = look.second;
        // Class -1 means the second item is not a weapon, so it is stored as the shield. With an
        // empty main hand the stored shield is left as it was.
        if (look.newer && gs.m_weapon != 0 && CGameState::GetItemWeaponClass(look.second) == -1) {
            gs.m_shield = look.second;
        }
        break;
    case kLookAccessoryBottom: gs.m_accessoryBottom = look.value; break;
    case kLookAccessoryTop: gs.m_accessoryTop = look.value; break;
    case kLookAccessoryMid: gs.m_accessoryMid = look.value; break;
    case kLookHeadPalette: gs.m_headPalette = look.value; break;
    case kLookBodyPalette: gs.m_bodyPalette = look.value; break;
    case kLookShield:
        // The newer form brings the shield with the weapon change, so its separate shield type is
        // ignored here and in ChangeActorLook.
        if (!look.newer) {
            gs.m_shield = look.value;
        }
        break;
    case kLookClearHeadgear:
        if (look.newer) {
            gs.m_accessoryBottom = gs.m_accessoryTop = gs.m_accessoryMid = 0;
            gs.m_robe = 0;
        }
        break;
    case kLookExtraA:
        if (look.newer) {
            gs.m_robe = look.value;
        }
        break;
    case kLookExtraB:
        if (look.newer) {
            gs.m_bodyStyle = look.value;
        }
        break;
    // kLookExtra ends up here, because only the actor keeps that value.
    default: break;
    }
}

// The actor's half of a look change. Types that only the newer form knows are ignored when they
// arrive in the older one.
void ChangeActorLook(CGameActor& actor, const SLookChange& look, bool self) {
    switch (look.type) {
    case kLookJob:
        actor.SetJob(look.value);
        // Takes the palette that ChangePlayerLook has just settled, and must come before the
        // palette refresh below. Other actors have no stored palette to take.
        if (self && look.InFirstJobRange()) {
            actor.SetBodyPalette(g_gameState.m_bodyPalette);
        }
        actor.UpdateHeadSprite();
        actor.UpdateHeadPalette();
        actor.UpdateBodyPalette();
        break;
    case kLookHead:
        actor.SetHead(look.value);
        actor.UpdateHeadSprite();
        actor.UpdateHeadPalette();
        break;
    case kLookWeapon:
        // The older form has no second value, so each weapon change also sets the shield to 0.
        if (!look.newer) {
            actor.SetWeaponShield(look.value, 0);
            break;
        }
        // For job 12 the second value goes through as it is. For a job that is not listed, weapon
        // 1201 gives 0 and weapon -1 gives -1.
        actor.UpdateWeaponShield(look.value,
                                 IsDualWieldJob(actor.GetDisplayJob()) ? look.second : (look.value < 0 ? -1 : 0));
        // A second value of 0 takes the shield off, and a non-weapon item becomes the shield. A
        // real second weapon leaves the shield untouched.
        if (look.second == 0 || CGameState::GetItemWeaponClass(look.second) == -1) {
            actor.SetShield(look.second);
        }
        break;
    case kLookAccessoryBottom: actor.SetAccessory1(look.value); break;
    case kLookAccessoryTop: actor.SetAccessory2(look.value); break;
    case kLookAccessoryMid: actor.SetAccessory3(look.value); break;
    case kLookHeadPalette: actor.SetHeadPalette(look.value); break;
    case kLookBodyPalette: actor.SetBodyPalette(look.value); break;
    case kLookShield:
        if (!look.newer) {
            actor.SetShield(look.value);
        }
        break;
    case kLookExtra:
        if (look.newer) {
            actor.SetAppearanceExtra(look.value);
        }
        break;
    case kLookClearHeadgear:
        if (look.newer) {
            actor.SetAccessory1(0);
            actor.SetAccessory2(0);
            actor.SetAccessory3(0);
            actor.SetRobe(0, 0);
        }
        break;
    case kLookExtraA:
        if (look.newer) {
            actor.SetRobe(look.value, 0);
        }
        break;
    case kLookExtraB:
        if (look.newer) {
            actor.SetBodyVariant(look.value, 1);
        }
        break;
    default: break;
    }
}

// The player for the own account id, else the world's actor.
CGameActor* FindTarget(CGameMode& mode, std::int32_t id) {
    if (id == g_gameState.m_accountId) {
        return mode.GetPlayer();
    }
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(id) : nullptr;
}

} // namespace

void OnLookChange(CGameMode& mode, CPacketReader& packet, int version) {
    const std::int32_t id = packet.I32(2);
    SLookChange look;
    look.newer = version == 2;
    look.type = packet.U8(6);
    // The older form has a single byte at 7; the newer one has two 32-bit numbers at 7 and 11.
    look.value = look.newer ? packet.I32(7) : packet.U8(7);
    look.second = look.newer ? packet.I32(11) : 0;
    const bool self = id == g_gameState.m_accountId;
    if (self) {
        ChangePlayerLook(look);
    }
    CGameActor* actor = FindTarget(mode, id);
    if (actor == nullptr) {
        // An id that is no actor may be a ground skill. Only the job type is passed on to it, with
        // the value as its new kind.
        if (!self && look.type == kLookJob && mode.GetWorld() != nullptr) {
            if (CSkill* skill = mode.GetWorld()->FindGroundSkill(id)) {
                skill->SendMsg(nullptr, AM_SKILL_UNIT_CHANGE, look.value, 0, 0, 0);
            }
        }
        return;
    }
    ChangeActorLook(*actor, look, self);
}

void OnActorState(CGameMode& mode, CPacketReader& packet, int version) {
    const std::int32_t id = packet.I32(2);
    const std::int32_t bodyState = packet.I16(6);
    const std::int32_t healthState = packet.I16(8);
    // Version 1 has a 16-bit option, so the flag follows at 10 + 2 = 12; the 32-bit option of
    // later versions moves it to 10 + 4 = 14.
    const std::int32_t option = version == 1 ? packet.I16(10) : packet.I32(10);
    const std::int32_t flag = packet.U8(version == 1 ? 12 : 14);
    if (id == g_gameState.m_accountId) {
        // Called while g_gameState still holds the previous states. Version 1 does not touch the
        // icons.
        if (version != 1) {
            mode.UpdateStateIcons(bodyState, healthState);
        }
        g_gameState.m_bodyState = bodyState;
        g_gameState.m_healthState = healthState;
        g_gameState.m_effectState = static_cast<std::uint32_t>(option);
        // The window is told only after the new state is stored, so a redraw sees the current
        // values.
        if (UIWindow* equip = g_windowMgr.GetWindow(WID_EQUIPWND)) {
            equip->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
        // Below 1 the player has no cart to show, so its contents and its window go together.
        if (g_gameState.m_equipWndValue < 1) {
            g_gameState.ClearCart();
            g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
        }
    }
    CGameActor* actor = FindTarget(mode, id);
    if (actor == nullptr) {
        return;
    }
    // The order differs from the packet: option comes before health state. The array is a local,
    // so its address is valid only during this message.
    std::int32_t record[4] = {bodyState, option, healthState, flag};
    actor->SendMsg(nullptr, AM_SET_BODY_STATE, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(record)), 0, 0,
                   0);
}

// The cell numbers are cut to signed 16 bits, while the last argument is passed on at full width.
void OnActorCellFix(CGameMode& mode, const SPacketArgs& args) {
    CGameActor* actor = FindTarget(mode, static_cast<std::int32_t>(args[0].value));
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_STOP_AT_CELL, static_cast<std::int16_t>(args[1].value),
                       static_cast<std::int16_t>(args[2].value), 0, args[3].value);
    }
}

void OnActorParam(CGameMode& mode, CPacketReader& packet, int) {
    // Looks only among the world's actors; the own account id is not redirected to the player as
    // in FindTarget.
    CGameActor* actor = mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(packet.I32(2)) : nullptr;
    if (actor != nullptr && packet.U16(6) == kParamKind4) {
        actor->SetParam4(packet.I32(8));
    }
}

void OnChatRoomEntry(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t ownerId = packet.U32(4);
    const std::uint32_t roomId = packet.U32(8);
    // Recorded before the owner is looked up, so the room's owner is known even when that actor is
    // not in view.
    mode.m_chatRoomOwners[roomId] = ownerId;
    CGameActor* owner = mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(static_cast<int>(ownerId)) : nullptr;
    if (owner == nullptr) {
        return;
    }
    SChatRoomRecord room;
    // The title fills the rest of the packet from byte 17 and is copied into the record, cut at 60
    // bytes.
    room.title = std::string(packet.RestText(17, kChatRoomTitleBytes));
    room.type = packet.U8(16);
    room.memberLimit = packet.U16(12);
    room.memberCount = packet.U16(14);
    room.roomId = static_cast<int>(roomId);
    owner->SendMsg(nullptr, AM_SHOW_CHAT_ROOM_TITLE, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&room)),
                   0, 0, 0);
}
