// The object part of a click: which actor, item or ground skill is under the mouse, the
// cursor over it, and the attack, skill, pick-up and talk requests a press makes.
#include <algorithm>
#include <iterator>

#include "actors/player.h"
#include "app/mouse.h"
#include "gamedata/guild_info_store.h"
#include "gamedata/skill_queries.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "net/tes_connection.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

using gamereq::HasWindow;

constexpr int kDeadState = 3;
constexpr int kStandState = 0;
constexpr int kSittingState = 6;
constexpr int kWarpPortalJob = 45;
constexpr int kPetObjectType = 7;
// Skills that work even while overweight.
constexpr int kCaptureSkill = 10000;
// Together with 10000, this id passes the weight test in RequestActionOn.
constexpr int kCaptureSkill2 = 40000;
constexpr int kAimHomunSkill = 231;
constexpr int kAimedSkillKindFive = 5;
// Sent low byte first, so the packet begins with 0x90 0x00.
constexpr std::uint16_t kTalkPacket = 0x90;
// Windows during which a click on a non-player character does not talk to it.
constexpr int kTalkBlockingWindows[] = {290, 302, 347, 348};
// Ground-skill unit kinds whose hover shows the attack cursor, and those a click acts on.
constexpr int kUnitHoverList[] = {141, 143, 144, 145, 147, 148, 149, 150, 151, 152, 153, 190, 191, 192, 193, 194, 203,
                                  210, 211, 212, 213, 214, 215, 216, 217, 218, 222, 229, 230, 231, 232, 233, 240, 264};
// Each kind here is also in the hover list. Kind 144 is only there: it can show the attack cursor,
// but a click does not act on it.
constexpr int kUnitClickList[] = {141, 143, 152, 218, 222, 230};
// How far beside its drawn box the pointer may rest and still hold a target.
constexpr float kStickyMargin = 20.0f;

bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

template <std::size_t N> bool Contains(const int (&list)[N], int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

void SendToPlayer(CPlayer* player, int message, std::int64_t a1 = 0, std::int64_t a2 = 0, std::int64_t a3 = 0) {
    if (player != nullptr) {
        player->SendMsg(nullptr, message, a1, a2, a3, 0);
    }
}

// True for the state of a fresh press and false while the button is held, which keeps a held
// button from repeating the request in each frame.
bool IsPressed(int state) { return state == CMouse::BUTTON_PRESSED; }

} // namespace

// Kinds 2 and 4 are the ones RequestActionOn casts on an actor; for other kinds the skill id is
// not looked at.
bool CGameMode::IsFriendlySkillAimed() const {
    return (m_skillTargetKind == 2 || m_skillTargetKind == 4) && IsFriendlyTargetSkill(m_skillTargetSkillId);
}

// Decides whether a press may act on the actor, which covers friendly skills as well as attacks.
// The rules are tried in order and the first that applies decides: monsters, guild war maps,
// Shift, then the map properties. A null actor gives false, so callers can pass the result of
// GetPlayer directly.
bool CGameMode::IsAttackable(CGameActor* actor, int hostile) {
    if (actor == nullptr || actor->m_state == kDeadState || m_world == nullptr) {
        return false;
    }
    const int job = actor->GetDisplayJob();
    const bool shift = m_shiftHeld;
    const bool skillAimed = m_skillTargetKind == 2 || m_skillTargetKind == 4;
    const bool friendlySkill = IsFriendlySkillAimed();
    const bool guildWar = m_world->IsGuildWarMap();
    const bool versus = m_world->IsPartyVersusMap();
    const int guildId = actor->GetGuildId();
    const bool ownSide = g_gameState.IsPlayerActorId(static_cast<std::uint32_t>(guildId));
    if (IsMonsterJob(job)) {
        if ((g_gameState.GetMapProperty8() != 0 || guildWar) && ownSide) {
            return false;
        }
        // This option makes a monster attackable whatever Shift says, but it comes after the
        // own-side test and cannot override it.
        if (g_gameState.m_optNoShift != 0) {
            return true;
        }
        // Shift turns the meaning round: a plain attack works without Shift and a friendly skill
        // needs it, so that neither hits a monster by mistake.
        return friendlySkill ? shift : !shift;
    }
    // Monsters have left by now, so any job that is not a player's is judged by the mercenary test
    // and the rest by party membership.
    const bool mercenary = !CGameState::IsPlayerJob(job);
    const auto notOwnOrParty = [&] {
        return mercenary ? !g_gameState.IsMyMercenary(actor->m_id) : !g_gameState.IsPartyMember(actor->m_id, 0);
    };
    if (guildWar) {
        const bool friendlyGuild = CGameState::IsOwnGuildId(guildId) || g_guildInfoStore.IsAllyGuild(guildId);
        const bool allySkill =
            skillAimed && (shift || g_gameState.m_optNoShift != 0) && IsShiftTargetSkill(m_skillTargetSkillId);
        // On a guild war map this line decides alone. Against the own or an allied guild Shift is
        // not enough: the aimed skill must be friendly, or be one that IsShiftTargetSkill accepts
        // together with Shift or the no-shift option.
        return !friendlyGuild || friendlySkill || allySkill;
    }
    // Exactly one of the two must hold. A plain attack with Shift passes, and so does a friendly
    // skill without it; a friendly skill with Shift goes on to the map rules.
    if ((shift && !friendlySkill) || (friendlySkill && !shift)) {
        return true;
    }
    if (g_gameState.GetMapProperty7() != 0) {
        return notOwnOrParty();
    }
    if (g_gameState.GetMapProperty8() != 0) {
        return !ownSide;
    }
    // The hostile value comes from the pick record, so on a party versus map the object under the
    // pointer has a say unless the map flag is set.
    if (versus && (hostile != 0 || g_gameState.m_mapFlag16 != 0)) {
        return notOwnOrParty();
    }
    return false;
}

// Sends the attack for kind 0, or the skill followed by its level for kinds 2 and 4; other kinds
// send nothing. The once value reaches the player only with a plain attack.
void CGameMode::RequestActionOn(int targetId, int once) {
    if (m_skillTargetSkillId != kCaptureSkill && IsOverweight() && m_skillTargetSkillId != kCaptureSkill2) {
        return;
    }
    CPlayer* player = GetPlayer();
    if (m_skillTargetKind == 0) {
        SendToPlayer(player, AM_ATTACK_ACTOR, targetId, once);
    } else if (m_skillTargetKind == 2 || m_skillTargetKind == 4) {
        SendToPlayer(player, AM_USE_SKILL_ON_ACTOR, targetId, m_skillTargetSkillId);
        SendToPlayer(player, AM_SET_SKILL_LEVEL, m_skillTargetLevel);
    }
}

// Aims the current skill at a party member by account id, with no pointer involved. It has to make
// the checks that hovering and IsAttackable make for a click.
void CGameMode::PickPartyMemberTarget(std::int32_t accountId) {
    constexpr int kAimAtActor = 2;
    constexpr int kAimAtAlly = 4;
    if ((m_skillTargetKind != kAimAtActor && m_skillTargetKind != kAimAtAlly) || m_world == nullptr) {
        return;
    }
    const bool own = accountId == g_gameState.m_accountId;
    // The player's own id is accepted for kind 4 alone, while another id must belong to a party
    // member. With kind 2 aimed, the own id therefore leaves here.
    if (own ? m_skillTargetKind != kAimAtAlly : !g_gameState.IsPartyMember(accountId, 1)) {
        return;
    }
    CGameActor* actor = m_world->GetGameActor(accountId);
    if (actor == nullptr || actor->m_state == kDeadState) {
        return;
    }
    // Reads the key directly, so the answer does not depend on when ProcessMouseInput last stored
    // m_shiftHeld.
    const bool shifted = KeyHeld(VK_SHIFT) || g_gameState.m_optNoShift != 0;
    if (m_skillTargetKind == kAimAtActor && !IsFriendlyTargetSkill(m_skillTargetSkillId) && !shifted) {
        return;
    }
    SendMsg(MM_SET_ACTION_PENDING, 1, 0, 0, 0);
    // Keeps the held button from walking until it is released, as AttackClick does.
    m_canClickWalk = 0;
    const bool repeat = KeyHeld(VK_CONTROL) || g_gameState.m_isNoCtrl != 0;
    // The two values are opposites: a repeated action passes 0 for once and sets the continuous
    // flag to 1.
    RequestActionOn(accountId, repeat ? 0 : 1);
    m_continuousAttack = repeat ? 1 : 0;
}

namespace {

// The actor a hover or an earlier press made the click or attack target stays the target
// while the pointer rests on it, or just beside it as it steps away. A press on another
// object, or one where the target is no longer drawn, is for what is under the pointer.
void DropStickyTargetsOffThePointer(CGameMode& mode, const CGameMode::SPickRecord& pick) {
    // Both ids are members held by pointer, so clearing one here changes the mode itself.
    for (std::uint32_t* target : {&mode.m_clickTargetId, &mode.m_attackTargetId}) {
        if (*target == 0) {
            continue;
        }
        // With an object under the pointer only the same id keeps the target, however near the old
        // one is. With none, the target holds within 20 units of its drawn box.
        const bool keep = pick.picked
                              ? pick.id == static_cast<int>(*target)
                              : g_actorPickNode.IsNear(static_cast<int>(*target), static_cast<float>(g_mouse.GetXPos()),
                                                       static_cast<float>(g_mouse.GetYPos()), kStickyMargin);
        if (!keep) {
            *target = 0;
        }
    }
}

// The attack click on an attackable actor: once, or on and on with Ctrl or "/noctrl".
void AttackClick(CGameMode& mode, CGameActor* actor) {
    mode.SendMsg(MM_SET_ACTION_PENDING, 1, 0, 0, 0);
    // ShowPointerTarget reads this id while an action is pending, so the attacked actor gets the
    // pointer mark and balloon.
    mode.m_pickupTargetId = static_cast<std::uint32_t>(actor->m_id);
    mode.m_canClickWalk = 0;
    // A non-zero world value forces a single attack even with Ctrl or the option set.
    const bool single = g_gameState.GetWorldValue76() != 0 || (!KeyHeld(VK_CONTROL) && g_gameState.m_isNoCtrl == 0);
    mode.RequestActionOn(actor->m_id, single ? 1 : 0);
    mode.m_continuousAttack = single ? 0 : 1;
}

} // namespace

// Handles the object side of a frame and returns the number HandleGroundClick goes by. A pending
// action is dealt with first, then the remembered click target, then the attack target, and last a
// new object under the pointer. While an attack runs on, the remembered targets are passed over.
int CGameMode::HandleObjectUnderMouse(int ui, const SPickRecord& pick) {
    // Kind 1 is aimed at the ground, so objects must not take that press from HandleGroundClick.
    if (HasWindow(WID_COLLECTIONSYSTEMWND) || m_skillTargetKind == 1 || m_world == nullptr) {
        return ui;
    }
    m_world->PruneMarkedActors();
    const int left = g_mouse.GetLBtn();
    const bool moved = g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY;
    if (m_actionPending != 0) {
        SetCursor(5);
        // A new press asks for the pending state to end. Otherwise the mouse counts as free over
        // an object, so hovering goes on while the attack repeats.
        if (m_continuousAttack != 0) {
            if (IsPressed(left)) {
                SendMsg(MM_SET_ACTION_PENDING, 0, 0, 0, 0);
            } else {
                SetCursor(0);
                if (pick.picked) {
                    ui = 0;
                }
            }
        } else {
            // After a single attack the held button returns 1, which keeps the ground step from
            // using it.
            if (left == CMouse::BUTTON_HELD) {
                return 1;
            }
            // With nothing under the pointer and no remembered target, the single action has
            // nothing left to wait for.
            if (!pick.picked && m_attackTargetId == 0 && m_clickTargetId == 0) {
                m_actionPending = 0;
            }
        }
    }
    if (m_actionPending == 0 && !pick.picked) {
        // Targets are forgotten only when the mouse moves without a press. A resting pointer keeps
        // them, so an actor that steps away can still be hit.
        if (!(m_continuousAttack != 0 || IsPressed(left) || !moved)) {
            m_attackTargetId = 0;
            m_clickTargetId = 0;
        }
        return ui;
    }
    DropStickyTargetsOffThePointer(*this, pick);
    if (m_continuousAttack == 0 && m_clickTargetId != 0) {
        // Kind 3 returns a free mouse, so a press on it goes to the ground even while a target is
        // remembered.
        if (pick.picked && pick.kind == 3) {
            SetCursor(0);
            return 0;
        }
        if (pick.picked && pick.kind == 4) {
            SetCursor(0);
            ShowHoverBalloon(pick.id);
            return HandlePickedObject(pick, ui);
        }
        if (CGameActor* target = m_world->FindActor(static_cast<int>(m_clickTargetId))) {
            int result = ui;
            HandleClickTarget(result, pick, target);
            return result;
        }
        // The actor has left the world, so its id is dropped before a later frame looks it up
        // again.
        m_clickTargetId = 0;
        return ui;
    }
    if (m_continuousAttack == 0 && m_attackTargetId != 0) {
        if (CGameActor* target = m_world->FindActor(static_cast<int>(m_attackTargetId))) {
            int result = ui;
            HandleAttackTarget(result, pick, target);
            return result;
        }
        m_attackTargetId = 0;
        return ui;
    }
    if (pick.picked && ui == 0) {
        ShowHoverBalloon(pick.id);
        return HandlePickedObject(pick, 0);
    }
    return ui;
}

// Works on the remembered click target. If the pointer is on it, the usual handling applies; if it
// has stepped aside, a press without Alt still attacks it, provided IsAttackable agrees.
void CGameMode::HandleClickTarget(int& result, const SPickRecord& pick, CGameActor* actor) {
    const int left = g_mouse.GetLBtn();
    if (pick.picked && pick.id == actor->m_id) {
        // The target is still under the mouse: the usual hover and press handling.
        result = HandlePickedObject(pick, result);
    } else if (IsPressed(left) && !KeyHeld(VK_MENU) && IsAttackable(actor, pick.hostile)) {
        AttackClick(*this, actor);
        result = 1;
    }
    const bool moved = g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY;
    const bool stillOver = pick.picked && pick.id == actor->m_id;
    // Letting go of the button forgets the target, and so does moving off it with the button up. A
    // continuous attack keeps it.
    if (m_continuousAttack == 0 &&
        (left == CMouse::BUTTON_RELEASED || (moved && left == CMouse::BUTTON_UP && !stillOver))) {
        m_clickTargetId = 0;
    }
    ShowHoverBalloon(static_cast<int>(m_clickTargetId));
    // Tested after the balloon, so a target that has just died still shows its balloon in this
    // frame.
    if (actor->m_state == kDeadState) {
        m_clickTargetId = 0;
    }
}

// Works on the remembered attack target: a companion's command takes the press first, then a left
// press attacks, and a right press with Shift starts following.
void CGameMode::HandleAttackTarget(int& result, const SPickRecord& pick, CGameActor* actor) {
    const bool attackable = IsAttackable(actor, pick.hostile);
    if (GiveAiCommandOnActor(actor->m_id)) {
        // The press was a companion's command: it neither attacks nor follows.
        result = 1;
    } else {
        if (attackable) {
            result = 1;
            if (IsPressed(g_mouse.GetLBtn()) && !KeyHeld(VK_MENU)) {
                AttackClick(*this, actor);
            }
        }
        if (IsPressed(g_mouse.GetRBtn()) && m_shiftHeld) {
            if (IsOverweight()) {
                // An overweight player does not start following. This also leaves before the
                // movement check, so the target stays remembered.
                return;
            }
            SendMsg(MM_SET_ACTION_PENDING, 1, 0, 0, 0);
            // FollowStep takes over from this id and drops it as soon as the left button is used.
            g_followTargetId = static_cast<std::uint32_t>(actor->m_id);
            m_canClickWalk = 0;
        }
    }
    // Movement drops the target. HandlePickedObject sets it again if the pointer is still on an
    // attackable actor.
    if (g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY) {
        m_attackTargetId = 0;
    }
    ShowHoverBalloon(static_cast<int>(m_attackTargetId));
}

// Sets the cursor and sends the request for the object under the pointer, by kind. A held left
// button mostly returns 2, which lets a walk already under way continue across objects. Kinds
// above 4 and a missing world change nothing.
int CGameMode::HandlePickedObject(const SPickRecord& pick, int ui) {
    if (!pick.picked || pick.kind > 4 || m_world == nullptr) {
        return ui;
    }
    if (pick.id == g_gameState.m_accountId) {
        // Her own figure changes no cursor; a left press still uses a friendly skill aimed
        // at her, as a press on another character does.
        CPlayer* own = GetPlayer();
        if (IsPressed(g_mouse.GetLBtn()) && !KeyHeld(VK_MENU) && IsAttackable(own, pick.hostile)) {
            // IsAttackable refuses null, so the player exists when this is reached.
            AttackClick(*this, own);
            return 1;
        }
        return ui;
    }
    const int left = g_mouse.GetLBtn();
    const int right = g_mouse.GetRBtn();
    const bool pressed = IsPressed(left) || IsPressed(right);
    const bool skillAimed = m_skillTargetKind != 0;
    CPlayer* player = GetPlayer();
    if (pick.kind == 1) {
        SetCursor(9);
        // A press that aims a skill must not pick up the item as well.
        if (IsPressed(left) && !skillAimed) {
            SendToPlayer(player, AM_PICK_UP_ITEM, pick.id);
        }
        return left == CMouse::BUTTON_HELD ? 2 : 1;
    }
    if (pick.kind == 2) {
        // The aiming state as the player reads it: kind, skill id, range, level.
        const std::int32_t aim[4] = {m_skillTargetKind, m_skillTargetSkillId, m_skillTargetRange, m_skillTargetLevel};
        const bool kindFive = m_skillTargetKind == kAimedSkillKindFive;
        // The world value chooses the list: with it set, kind 144 gets cursor 5, and without it
        // cursor 0.
        const bool hover = g_gameState.GetWorldValue76() != 0 ? Contains(kUnitHoverList, pick.job)
                                                              : Contains(kUnitClickList, pick.job);
        SetCursor(kindFive ? 10 : (hover ? 5 : 0));
        if (pressed && kindFive) {
            // The address of the local array is passed, so it is valid only during this call.
            SendToPlayer(player, AM_COMMAND_STORE_USE, pick.id, reinterpret_cast<std::intptr_t>(aim), 0);
        } else if (pressed && Contains(kUnitClickList, pick.job) &&
                   !(m_skillTargetSkillId >= 215 && m_skillTargetSkillId <= 218)) {
            // Not reached while the aimed skill id lies from 215 to 218: those presses leave the
            // unit alone.
            SendMsg(MM_SET_ACTION_PENDING, 1, 0, 0, 0);
            m_canClickWalk = 0;
            const bool continuous = KeyHeld(VK_CONTROL) || g_gameState.m_isNoCtrl != 0;
            // The last argument is 1 for a single use and 0 for a repeated one, the reverse of the
            // flag stored below.
            SendToPlayer(player, AM_COMMAND_STORE_USE, pick.id, reinterpret_cast<std::intptr_t>(aim),
                         continuous ? 0 : 1);
            m_continuousAttack = continuous ? 1 : 0;
        }
        return left == CMouse::BUTTON_HELD ? 2 : 1;
    }
    if (pick.kind == 3) {
        SetCursor(0);
        return left == CMouse::BUTTON_HELD ? 2 : 0;
    }
    CGameActor* actor = m_world->FindActor(pick.id);
    // The pick record carries just an id, and the world may not know that actor.
    if (actor == nullptr) {
        return ui;
    }
    const int job = pick.job;
    if (job == kWarpPortalJob) {
        SetCursor(7);
        // The result 2 lets HandleGroundClick take the press, so a click on the portal walks to
        // it.
        return 2;
    }
    if (CGameState::IsNpcJob(job)) {
        SetCursor(1);
        // Either button talks, but only from standing or sitting and with none of the blocking
        // windows open.
        if (pressed && player != nullptr && (player->m_state == kStandState || player->m_state == kSittingState) &&
            std::none_of(std::begin(kTalkBlockingWindows), std::end(kTalkBlockingWindows),
                         [](int id) { return HasWindow(id); })) {
            int x = 0;
            int y = 0;
            WorldToCell(actor->m_pos.x, actor->m_pos.z, &x, &y);
            SendToPlayer(player, AM_FACE_CELL, x, y);
            BYTE packet[7] = {};
            packet[0] = static_cast<BYTE>(kTalkPacket & 0xFF);
            packet[1] = static_cast<BYTE>(kTalkPacket >> 8);
            const auto id = static_cast<std::uint32_t>(actor->m_id);
            for (int i = 0; i < 4; ++i) {
                // The id goes low byte first: 0x01020304 is written as 04 03 02 01 in bytes 2 to
                // 5.
                packet[2 + i] = static_cast<BYTE>(id >> (8 * i));
            }
            packet[6] = 1;
            // The length comes from the packet table, so the 7-byte buffer (2 for the id, 4 for
            // the actor, 1 for the last byte) must agree with it.
            GetConnection().Send(CConnection::GetPacketSize(kTalkPacket), packet);
        }
        return left == CMouse::BUTTON_HELD ? 2 : 1;
    }
    int result = ui;
    bool attackable = false;
    if (CGameState::IsHomunculusJob(job) && pick.kind == 4) {
        const bool battle = m_world->IsPartyVersusMap() || m_world->IsGuildWarMap() || g_gameState.m_mapFlag16 != 0;
        const bool foreign = !g_gameState.IsMyHomunculus(actor->m_id);
        SetCursor(0);
        // A homunculus of kind 4 becomes a click target here and gets no attack from this method,
        // because attackable stays false. HandleClickTarget may attack it later, when the pointer
        // is off it.
        if (m_skillTargetSkillId == kAimHomunSkill || (battle && foreign)) {
            SetCursor(battle && foreign ? 5 : 11);
            m_clickTargetId = static_cast<std::uint32_t>(actor->m_id);
            result = 1;
        }
    } else {
        attackable = IsAttackable(actor, pick.hostile);
        const bool pet = actor->m_objectType == kPetObjectType;
        if (attackable) {
            SetCursor(skillAimed ? 11 : (pet && IsMonsterJob(job) ? 0 : 5));
            // Remembering the actor sends later frames through HandleAttackTarget, unless a click
            // target is set too, as that one is tested first.
            m_attackTargetId = static_cast<std::uint32_t>(actor->m_id);
            result = 1;
        } else {
            SetCursor(skillAimed ? 10 : 0);
        }
        // A button held over a monster overrides the 1 set above, so a held walk is not stopped by
        // monsters passing under the pointer.
        if (IsMonsterJob(job) && (left == CMouse::BUTTON_HELD || right == CMouse::BUTTON_HELD)) {
            result = 2;
        }
    }
    // The idle pointer chooses the target in advance, so a later press still finds it after the
    // actor has moved a little.
    if (left == CMouse::BUTTON_UP && m_actionPending == 0) {
        m_clickTargetId = static_cast<std::uint32_t>(actor->m_id);
    }
    // Comes before the attack, so a press that commands a companion does not also make the player
    // strike.
    if (GiveAiCommandOnActor(actor->m_id)) {
        return 1;
    }
    if (IsMonsterJob(job) && IsPressed(right) && KeyHeld(VK_MENU)) {
        m_world->MarkActor(actor->m_id);
    }
    // Alt is left out here because a press with Alt has other uses, such as the monster mark
    // above.
    if (attackable && IsPressed(left) && !KeyHeld(VK_MENU)) {
        AttackClick(*this, actor);
        result = 1;
    }
    return result;
}
