// The actor messages: entries, walking, dying, speech, emotions, the sprites attached in
// the actor's slots, the windows above it, tints and markers.
#include <algorithm>
#include <cstring>
#include <string>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/falling_star_effect.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_gage.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "world/world.h"

namespace {

// The replay manager's state while a replay plays back.
constexpr int kReplayPlayback = 6;
constexpr int kProgressAnswerPacket = 0x2F1;

// Hands a window above the actor to the window manager for deletion and forgets it.
template <class T> void DestroyLater(T*& window) {
    if (window != nullptr) {
        g_windowMgr.DestroyWindowLater(window);
        window = nullptr;
    }
}

// Message arguments are plain 64-bit integers, so a record travels as its address and is cast back
// here. Nothing checks the type: the message number alone decides which T is right. A zero
// argument comes out as a null pointer, which the entry and move handlers test before reading the
// record.
template <class T> T* RecordOf(std::int64_t a) { return reinterpret_cast<T*>(static_cast<std::intptr_t>(a)); }

CGameMode* Mode() { return GetCurGameMode(); }

CWorld* World() {
    CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

// Falls back to the caller's value while there is no mode, world or attribute grid. The callers
// pass the actor's present y, so without a ground to measure the actor keeps its height.
float GroundHeight(float x, float z, float otherwise) {
    const CWorld* world = World();
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : otherwise;
}

// The cart sprite kinds by cart type: normal and small-body.
constexpr int kCartKinds[14][2] = {{21, 30}, {1, 25},  {16, 26}, {17, 27}, {18, 28}, {19, 29}, {45, 46},
                                   {47, 48}, {49, 50}, {51, 52}, {54, 55}, {56, 57}, {58, 59}, {65, 66}};

// Jobs not listed get kind 14, so a falcon message finds a sprite kind for whatever job the actor
// has. WargKind differs: its default means no sprite.
int FalconKind(int job) {
    switch (job) {
    case 4012: return 23;
    case 4034: return 24;
    case 4050: return 32;
    case 4051: return 33;
    case 4052: return 34;
    default: return 14;
    }
}

// 0 stands for a job without such a sprite, and AM_SHOW_WARG then shows nothing.
int WargKind(int job) {
    switch (job) {
    case 4056:
    case 4062:
    case 4084:
    case 4085: return 35;
    case 4098:
    case 4111: return 42;
    default: return 0;
    }
}

// A show message's slot and sprite kind; the hide messages of the same slots.
struct SlotShow {
    int message;
    int slot;
    int kind;
};
// These rows need nothing beyond ShowSprite and are shown as visible even on a hidden actor.
// Messages that also change the state, pick a kind by job or depend on visibility are handled in
// the switch of HandleSpriteMsg instead.
constexpr SlotShow kSlotShows[] = {
    {AM_SHOW_MARK_EMOTION8, SLOT_MARK_A, 2},
    {AM_SHOW_CURSE, SLOT_CURSE, 6},
    {AM_SHOW_STUN, SLOT_STUN, 8},
    {AM_SHOW_MARK_EMOTION10, SLOT_MARK_B, 9},
    {AM_SHOW_TEXT_MARK1, SLOT_TEXT_MARK1, 10},
    {AM_SHOW_TEXT_MARK2, SLOT_TEXT_MARK2, 11},
    {AM_SHOW_CURSOR_MARK, SLOT_CURSOR_MARK, 31},
    {AM_SHOW_EMOTION_MARK5, SLOT_MARK_C, 67},
};
struct SlotHide {
    int message;
    int slot;
};
// Several messages may clear one slot: the cart and the warg share SLOT_MOUNT, so either hide
// message removes whichever of the two is there. AM_HIDE_SLEEP is left out because it must also
// restore the actor's state.
constexpr SlotHide kSlotHides[] = {
    {AM_HIDE_FALCON, SLOT_COMPANION},
    {AM_HIDE_CART, SLOT_MOUNT},
    {AM_HIDE_WARG, SLOT_MOUNT},
    {AM_HIDE_MARK_EMOTION8, SLOT_MARK_A},
    {AM_HIDE_FROZEN, SLOT_FROZEN},
    {AM_HIDE_FROZEN2, SLOT_FROZEN},
    {AM_HIDE_CURSE, SLOT_CURSE},
    {AM_HIDE_STUN, SLOT_STUN},
    {AM_HIDE_MARK_EMOTION10, SLOT_MARK_B},
    {AM_HIDE_TEXT_MARK1, SLOT_TEXT_MARK1},
    {AM_HIDE_TEXT_MARK2, SLOT_TEXT_MARK2},
    {AM_HIDE_CURSOR_MARK, SLOT_CURSOR_MARK},
    {AM_HIDE_EMOTION_MARK5, SLOT_MARK_C},
};
// One-shot sprites kept in no slot.
struct OneShot {
    int message;
    int kind;
};
// Shown with slot -1, so the check for an occupied slot does not apply and several of the same
// kind can be on the actor at once.
constexpr OneShot kOneShots[] = {{AM_SMOKE_EFFECT, 5}, {AM_CRITICAL_MARK, 12}, {AM_LUCKY_MARK, 13}, {AM_BLUE_MARK, 22}};

} // namespace

// Offers the message to each group of handlers in turn. The first one that returns true ends the
// search and the result is 0; a message that none of them takes goes on to the base class, as does
// a number outside the actor range.
int CGameActor::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                        std::int64_t a4) {
    if (message < 0 || message >= AM_MESSAGE_COUNT) {
        return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
    // Hidden and cloaked actors other than the own character get sprites that are not drawn.
    const bool hidden = CGameState::OptionBit1(m_effectState) || CGameState::OptionBit2(m_effectState) ||
                        CGameState::OptionBit6(m_effectState);
    const bool visible = m_id == g_gameState.m_accountId || !hidden;
    // The order matters because || stops at the first handler that accepts. HandleSpriteMsg
    // refuses AM_EMOTION so that it reaches HandleEffectMsg, and a message added to two groups
    // would be seen by the earlier one only.
    if (HandleHitMsg(message, a1, a2, a3) || HandleEntryMsg(message, a1, a2) ||
        HandleMoveMsg(message, a1, a2, a3, a4) || HandleSpriteMsg(sender, message, visible) ||
        HandleWindowMsg(message, a1, a2, a3) || HandleEffectMsg(message, a1, a2, a3)) {
        return 0;
    }
    if (message == AM_STATE_CHANGE) {
        ChangeStatus(a1, a2, a3, a4);
        return 0;
    }
    return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
}

// Returns true for an entry message even when its record is null, so such a message is dropped
// here and not passed on to the other handlers or the base class.
bool CGameActor::HandleEntryMsg(std::int64_t message, std::int64_t a1, std::int64_t a2) {
    switch (message) {
    case AM_ENTRY_STAND:
        if (const auto* record = RecordOf<SActorEntryRecord>(a1)) {
            EnterStand(*record);
            // The emblem is set here and not in EnterStand because EnterSpawn also runs
            // EnterStand, and it sets an emblem for job 722 alone, from other fields of the
            // record.
            SetGuildEmblem(record->guildId, record->emblemVersion);
        }
        return true;
    case AM_ENTRY_SPAWN:
        if (auto* record = RecordOf<SActorEntryRecord>(a1)) {
            EnterSpawn(*record, a2);
        }
        return true;
    case AM_ENTRY_MOVE:
    case AM_ENTRY_MOVE2:
    case AM_ENTRY_MOVE_SUBCELL:
    case AM_ENTRY_MOVE_SUBCELL2:
        if (auto* record = RecordOf<SActorMoveEntryRecord>(a1)) {
            EnterMove(*record, message == AM_ENTRY_MOVE_SUBCELL || message == AM_ENTRY_MOVE_SUBCELL2);
        }
        return true;
    default: return false;
    }
}

// Places a standing actor from its record. It does not set the job or the speed; EnterSpawn does
// that before calling it.
void CGameActor::EnterStand(const SActorEntryRecord& record) {
    if (m_objectType >= 8 && m_objectType <= 10) {
        m_ownerId = record.ownerExtra;
    }
    if (CGameMode* mode = Mode()) {
        mode->CellToWorld(record.cellX, record.cellY, &m_pos.x, &m_pos.z);
    }
    // Has to follow CellToWorld, since the height is looked up at the new x and z.
    m_pos.y = GroundHeight(m_pos.x, m_pos.z, m_pos.y);
    m_angle = DirIndexToAngle(record.dir);
    m_areaX = record.areaX;
    m_areaY = record.areaY;
    m_entryValue = record.entryValue;
    m_cellX = record.cellX;
    m_cellY = record.cellY;
    SetOptionState(record.bodyState, static_cast<DWORD>(record.optionBits), static_cast<DWORD>(record.healthState),
                   true);
    SetState(ACTOR_STAND, 1);
}

// Sets up identity, job and speed, then lets EnterStand place the actor, and last adds what must
// override the standing state. The record is changed on the way: its job, and for job 722 its
// guild id and emblem version, are overwritten for the caller too.
void CGameActor::EnterSpawn(SActorEntryRecord& record, std::int64_t arrival) {
    m_id = record.id;
    record.job = GetMountedJob(record.job, static_cast<DWORD>(record.optionBits));
    SetNpcJob(record.job, record.sex, 0);
    m_moveSpeed = record.speed;
    EnterStand(record);
    const CReplayMgr* replay = GetReplayMgr();
    // Only a replay reads the posture here. This comes after EnterStand because that call ends by
    // putting the actor in ACTOR_STAND, which would undo the dead state or state 6.
    if (replay != nullptr && replay->GetState() == kReplayPlayback) {
        if (record.posture == 1) {
            SetState(ACTOR_DEAD, 1);
        } else if (record.posture == 2) {
            SetState(6, 1);
        }
    }
    m_entryExtra = record.extraState;
    if (record.job == 722) {
        // Joins two 16-bit halves into one guild id: high 2 and low 5 give 2 * 65536 + 5 = 131077.
        // The mask keeps the sign bits of a negative low half from overwriting the high half.
        record.guildId = static_cast<std::int32_t>(static_cast<std::uint32_t>(record.guildHigh722) << 16 |
                                                   (static_cast<std::uint32_t>(record.guildLow722) & 0xFFFF));
        record.emblemVersion = record.emblemVersion722;
        SetGuildEmblem(record.guildId, record.emblemVersion);
    }
    SetSignedMarkerEx(record.markerA, record.markerB);
    // Arrival 1 starts the actor white with an alpha of 0x44, about a quarter opaque. Arrival 2
    // plays an effect instead, but not for an actor whose option bit 6 is set, as that would give
    // away where a hidden actor stands.
    if (arrival == 1) {
        m_color = 0x44FFFFFF;
    } else if (arrival == 2 && !CGameState::OptionBit6(static_cast<std::uint32_t>(record.optionBits))) {
        LaunchEffect(344, 0, 0, 0, 0);
    }
}

// Brings in an actor that is already walking. With subCell the position is first set to the exact
// start point; without it m_pos is left as it was, and a failed path search also leaves the state
// alone.
void CGameActor::EnterMove(SActorMoveEntryRecord& record, bool subCell) {
    if (m_objectType >= 8 && m_objectType <= 10) {
        m_ownerId = record.ownerExtra;
    }
    m_moveSpeed = record.speed;
    // Must be set before FindPathTo, which stamps the points of the path starting from this tick.
    m_moveStartTick = static_cast<DWORD>(record.moveStartTick);
    record.job = GetMountedJob(record.job, static_cast<DWORD>(record.optionBits));
    m_entryValue = record.entryValue;
    SetNpcJob(record.job, record.sex, 1);
    SetOptionState(record.bodyState, static_cast<DWORD>(record.optionBits), static_cast<DWORD>(record.healthState),
                   true);
    m_entryExtra = record.extraState;
    SetGuildEmblem(record.guildId, record.emblemVersion);
    SetSignedMarkerEx(record.markerA, record.markerB);
    if (subCell) {
        if (CGameMode* mode = Mode()) {
            mode->CellToWorld(record.startX, record.startY, &m_pos.x, &m_pos.z);
        }
        const float size = static_cast<float>(CWorld::kAttrCellSize);
        // A cell has 16 sub-steps and 8 adds no offset. A subX of 12 moves the actor (12 - 8) /
        // 16, a quarter of a cell, along x; a subX of 0 moves it half a cell the other way.
        m_pos.x += static_cast<float>(record.subX - 8) * size / 16.0f;
        m_pos.z += static_cast<float>(record.subY - 8) * size / 16.0f;
        m_pos.y = GroundHeight(m_pos.x, m_pos.z, m_pos.y);
    }
    if (FindPathTo(record.startX, record.startY, record.subX, record.subY, record.goalX, record.goalY, record.speed)) {
        // While the actor walks, m_cellX and m_cellY hold the goal of the walk, not the cell it is
        // passing through. They change only once a path has been found.
        m_cellX = record.goalX;
        m_cellY = record.goalY;
        SetState(ACTOR_WALK, 1);
    } else if (subCell) {
        SetState(ACTOR_STAND, 1);
    }
}

bool CGameActor::HandleMoveMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                               std::int64_t a4) {
    switch (message) {
    case AM_MOVE:
        if (const auto* record = RecordOf<SActorMoveRecord>(a1)) {
            // FindPathTo reads this tick as the start of the walk, so it is stored first. If the
            // walk would already have ended by the server clock, FindPathTo replaces it with the
            // current tick.
            m_moveStartTick = static_cast<DWORD>(record->startTick);
            if (FindPathTo(record->startX, record->startY, record->subX, record->subY, record->goalX, record->goalY,
                           m_moveSpeed)) {
                m_cellX = record->goalX;
                m_cellY = record->goalY;
                SetState(ACTOR_WALK, 1);
            } else {
                SetState(ACTOR_STAND, 1);
            }
        }
        return true;
    case AM_STOP_AT_CELL:
        StopAtCell(static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(a3), static_cast<int>(a4));
        return true;
    case AM_FAST_MOVE:
        // The trail and the star are for player jobs only; the move itself below applies to every
        // actor. The star is given the destination cell at the actor's present height.
        if (IsPlayerJob(GetDisplayJob())) {
            if (CTesEffect* effect = LaunchEffect(166, 0, 0, 0, 0)) {
                effect->HandleMsg(this, EM_SET_LEVEL, 65535, 243, 100, 0);
            }
            CEffectMgr* particles = CEffectMgr::GetInstance();
            auto* star =
                particles != nullptr ? dynamic_cast<CFallingStarEffect*>(particles->FindEffect(m_id, 1140)) : nullptr;
            CGameMode* mode = Mode();
            if (star != nullptr && mode != nullptr) {
                float x = 0.0f;
                float z = 0.0f;
                mode->CellToWorld(static_cast<int>(a1), static_cast<int>(a2), &x, &z);
                star->SetDestination(x, m_pos.y, z);
            }
        }
        // Runs first because StopAtCell puts the actor into the walking or standing state, and the
        // action, motion mode and frozen flag set below have to be laid over that. The speed of 15
        // is the time per cell in milliseconds.
        SendMsg(this, AM_STOP_AT_CELL, a1, a2, 15, 0);
        SetActIndex(m_baseAction, 6, 1);
        m_motionMode = 7;
        m_isMotionFrozen = 1;
        return true;
    case AM_SET_CELL:
        m_cellX = static_cast<int>(a1);
        m_cellY = static_cast<int>(a2);
        if (CGameMode* mode = Mode()) {
            mode->CellToWorld(m_cellX, m_cellY, &m_pos.x, &m_pos.z);
        }
        return true;
    case AM_ATTACK_MOTION:
        SetState(ACTOR_ATTACK, 1);
        m_attackFrame = static_cast<float>(GetAttackFrameIndex());
        RegisterCell();
        m_motionStartTime = timeGetTime();
        m_motionMode = 4;
        m_speedFactor = 1.0f;
        // The direction is added to the base action from m_angle as it stands, so the actor must
        // already have been turned towards its target.
        m_curAction = m_baseAction + GetDirIndex(m_angle);
        DieIfLastHit();
        return true;
    case AM_VANISH:
        StartVanish();
        m_markerKind = 0;
        return true;
    case AM_VANISH_DEAD: VanishDead(); return true;
    case AM_DIE:
        if (m_state != ACTOR_DEAD) {
            SetState(ACTOR_DEAD, 1);
        }
        return true;
    // The dead state and the lying flag are cleared by hand first, so SetState starts from a
    // standing actor and not from a dead one.
    case AM_RESURRECT:
        m_state = ACTOR_STAND;
        m_isLying = 0;
        m_collectBounds = 1;
        if (CGameMode* mode = Mode()) {
            mode->m_actionPending = 0;
        }
        SetState(ACTOR_STAND, 1);
        return true;
    case AM_SET_TARGET: m_targetId = static_cast<int>(a1); return true;
    default: return false;
    }
}

// Moves the actor to a cell at its own pace, for knockbacks, slides and fast moves. A speed of 0
// selects a built-in pace and keeps the facing; any other speed is the milliseconds per cell. The
// restart flag is inverted on its way to SetState: 0 passes 1, anything else passes 0.
void CGameActor::StopAtCell(int x, int y, int speed, int restart) {
    m_moveStartTick = g_gameState.GetServerTick();
    int fromX = m_cellX;
    int fromY = m_cellY;
    // Sub-step 8 adds no offset within the cell. Together with the stored cell it is the starting
    // point when there is no mode to convert the real position.
    int subX = 8;
    int subY = 8;
    CGameMode* mode = Mode();
    if (mode != nullptr) {
        mode->WorldToSubCell(m_pos.x, m_pos.z, &fromX, &fromY, &subX, &subY);
    }
    // With speed 0 a cell takes 2 ms, or 55 ms while the actor is sliding. A speed of 15, as
    // AM_FAST_MOVE passes, is used unchanged.
    const int msPerCell = speed != 0 ? speed : (m_isSliding == 0 ? 2 : 55);
    if (!FindPathTo(fromX, fromY, subX, subY, x, y, msPerCell)) {
        g_gameState.ForgetCompanionMoves();
        SetState(ACTOR_STAND, restart == 0 ? 1 : 0);
        return;
    }
    m_cellX = x;
    m_cellY = y;
    if (mode != nullptr) {
        // The position is overwritten with the goal here, so WorldToSubCell and FindPathTo have to
        // come earlier: they need the place the actor started from.
        mode->CellToWorld(x, y, &m_pos.x, &m_pos.z);
    }
    m_pos.y = GroundHeight(m_pos.x, m_pos.z, m_pos.y);
    UnregisterCell();
    SetState(ACTOR_WALK, restart == 0 ? 1 : 0);
    if (speed == 0) {
        // StepWalk leaves the angle and the walk frame alone while m_keepAngle is set, so an actor
        // pushed backwards does not turn round. StepWalk clears this flag and m_isMotionFrozen
        // again when the path ends.
        m_keepAngle = 1;
    } else {
        m_keepAngle = 0;
        m_isMotionFrozen = 1;
    }
}

// For the player's own homunculus or mercenary it closes the info and skill windows and clears the
// pending command. The homunculus then goes on to die like other actors, while the mercenary
// returns before that step.
void CGameActor::VanishDead() {
    if (g_gameState.IsMyHomunculus(m_id)) {
        g_windowMgr.DeleteWindow(WID_HOMUNINFOWND);
        g_windowMgr.DeleteWindow(WID_SKILLLISTWND);
        g_gameState.ClearHomunculusCommand();
        g_gameState.m_homunPresent = 0;
    } else if (g_gameState.IsMyMercenary(m_id)) {
        g_windowMgr.DeleteWindow(WID_MERINFOWND);
        g_windowMgr.DeleteWindow(WID_SKILLLISTWND2);
        g_gameState.ClearMercenaryCommand();
        g_gameState.m_mercPresent = 0;
        return;
    }
    // A non-player actor with messages still queued is only marked, so the hits already on their
    // way can be shown before it falls. Players, and actors with an empty queue, die at once.
    if (HasQueuedMessages() && !IsPlayerJob(GetDisplayJob())) {
        m_dieAfterHits = 1;
    } else {
        SendMsg(this, AM_DIE, 0, 0, 0, 0);
    }
}

// Searches the three tables first and then the switch, which holds the messages that need more
// than a slot and a kind. The visible flag affects only the frozen and thaw sprites.
bool CGameActor::HandleSpriteMsg(CGameObject* sender, std::int64_t message, bool visible) {
    for (const SlotShow& show : kSlotShows) {
        if (show.message == message) {
            ShowSprite(show.slot, show.kind, 1);
            return true;
        }
    }
    for (const SlotHide& hide : kSlotHides) {
        if (hide.message == message) {
            HideSprite(hide.slot);
            return true;
        }
    }
    for (const OneShot& shot : kOneShots) {
        if (shot.message == message) {
            ShowSprite(-1, shot.kind, 1);
            return true;
        }
    }
    switch (message) {
    case AM_SHOW_FROZEN: ShowSprite(SLOT_FROZEN, 3, visible ? 1 : 0); return true;
    case AM_THAW_EFFECT: ShowSprite(-1, 4, visible ? 1 : 0); return true;
    case AM_SHOW_SLEEP:
        // ShowSprite returns null when the slot is taken, so a repeated sleep message does not
        // enter state 10 a second time.
        if (ShowSprite(SLOT_SLEEP, 7, 1) != nullptr) {
            SetState(10, 1);
        }
        return true;
    case AM_HIDE_SLEEP:
        // Without a sleep sprite the message does nothing. Otherwise a stray one would throw an
        // actor that is not asleep back into its previous state.
        if (m_slots[SLOT_SLEEP] != nullptr) {
            HideSprite(SLOT_SLEEP);
            SetState(m_prevState, 1);
        }
        return true;
    case AM_SHOW_FALCON:
        if (CMsgEffect* falcon = ShowSprite(SLOT_COMPANION, FalconKind(GetDisplayJob()), 1)) {
            falcon->m_speedFactor = 6.0f;
        }
        return true;
    case AM_SHOW_CART: ShowCart(); return true;
    case AM_SHOW_WARG:
        if (const int kind = WargKind(GetDisplayJob()); kind != 0) {
            ShowSprite(SLOT_MOUNT, kind, 1);
        }
        return true;
    // The sender is the sprite that has ended, not another actor; DropAttached looks it up by its
    // address.
    case AM_MSG_EFFECT_ENDED: DropAttached(sender); return true;
    case AM_EMOTION: return false;
    default: return false;
    }
}

// Returns the new sprite, or null when the slot is occupied, there is no mode, or the sprite could
// not be made. Callers use null to skip their follow-up. A slot of -1 keeps the sprite in
// m_attachedTexts alone.
CMsgEffect* CGameActor::ShowSprite(int slot, int spriteKind, int visible) {
    if (slot >= 0 && m_slots[slot] != nullptr) {
        return nullptr;
    }
    CGameMode* mode = Mode();
    CMsgEffect* sprite = mode != nullptr ? mode->MakeAttachedSprite(spriteKind, &m_pos, m_id, visible) : nullptr;
    if (sprite == nullptr) {
        return nullptr;
    }
    m_attachedTexts.push_back(sprite);
    sprite->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
    if (slot >= 0) {
        m_slots[slot] = sprite;
    }
    return sprite;
}

// Empties the slot before telling the sprite, so a new one can take its place at once. The old
// sprite stays in m_attachedTexts until it reports its end through AM_MSG_EFFECT_ENDED.
void CGameActor::HideSprite(int slot) {
    if (CMsgEffect* sprite = m_slots[slot]) {
        m_slots[slot] = nullptr;
        sprite->SendMsg(this, AM_DETACH, 0, 0, 0, 0);
    }
}

// Refuses a sprite already in the list. DropAttached erases a single entry, so a duplicate would
// leave a pointer behind after the sprite had ended.
void CGameActor::AdoptAttached(CMsgEffect* sprite) {
    if (sprite != nullptr &&
        std::find(m_attachedTexts.begin(), m_attachedTexts.end(), sprite) == m_attachedTexts.end()) {
        m_attachedTexts.push_back(sprite);
    }
}

// Removes an ended sprite from the list and from any slot that still points to it, so that
// HideSprite cannot message it later. The pointer is only compared, not read, and one that is not
// in the list is ignored.
void CGameActor::DropAttached(const CGameObject* sprite) {
    const auto found = std::find(m_attachedTexts.begin(), m_attachedTexts.end(), sprite);
    if (found == m_attachedTexts.end()) {
        return;
    }
    for (CMsgEffect*& slot : m_slots) {
        if (slot == sprite) {
            slot = nullptr;
        }
    }
    m_attachedTexts.erase(found);
}

void CGameActor::ShowCart() {
    if (CGameState::OptionBit1(m_effectState) || CGameState::OptionBit2(m_effectState) ||
        m_slots[SLOT_MOUNT] != nullptr) {
        return;
    }
    const int job = GetDisplayJob();
    // The jobs of this set use row 0 whatever the cart type. For other jobs the type is the row:
    // type 3 gives kind 17, or 27 for a small-body job.
    const int row = CGameState::IsJobSetAOr4190(job) ? 0 : m_cartType;
    // The cart type comes from the server: a row outside the table shows nothing.
    if (row < 0 || row >= static_cast<int>(std::size(kCartKinds))) {
        return;
    }
    ShowSprite(SLOT_MOUNT, kCartKinds[row][CGameState::IsSmallBodyJob(job) ? 1 : 0], 1);
}

// Shows an emotion bubble above the actor. Numbers above 92 have no bubble: the mode is only told
// that the request is done. Ordinary bubbles use no slot and may overlap.
void CGameActor::Emotion(int emotion) {
    CGameMode* mode = Mode();
    if (mode == nullptr) {
        return;
    }
    if (emotion > 92) {
        mode->SendMsg(MM_EMOTION_REQUEST_DONE, 0, 0, 0, 0);
        return;
    }
    // Emotion 34 is kept in a slot until it is removed by message, so a second one is refused
    // while the first is still there.
    const bool persistent = emotion == 34;
    if (persistent && m_slots[SLOT_EMOTION] != nullptr) {
        return;
    }
    CMsgEffect* bubble = mode->MakeEmotionEffect(&m_pos, emotion, m_id);
    if (bubble == nullptr) {
        return;
    }
    if (persistent) {
        m_slots[SLOT_EMOTION] = bubble;
    }
    m_attachedTexts.push_back(bubble);
    bubble->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
}

bool CGameActor::HandleEffectMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    switch (message) {
    case AM_EMOTION: Emotion(static_cast<int>(a1)); return true;
    case AM_REMOVE_PERSISTENT_EMOTION:
        if (CMsgEffect* emotion = m_slots[SLOT_EMOTION]) {
            if (CWorld* world = World()) {
                world->DeleteMsgEffect(emotion);
            }
        }
        return true;
    case AM_USE_ITEM_EFFECT: LaunchEffect(7, 0, 0, 0, 0); return true;
    case AM_ELITE_EFFECT:
        if (CTesEffect* effect = LaunchEffect(68, 0, 0, 0, 0)) {
            effect->HandleMsg(this, AM_ATTACH, 0, 0, 0, 0);
        }
        return true;
    case AM_DODGE_EFFECT: LaunchEffect(336, 0, 0, 0, 0); return true;
    case AM_SHADOW_EFFECT_ON: LaunchEffect(790, 0, 0, 0, 0); return true;
    case AM_SHADOW_EFFECT_OFF: SendMsg(this, AM_REMOVE_EFFECT, 790, 0, 0, 0); return true;
    case AM_SET_BODY_STATE:
        // The argument points to four 32-bit values in fixed order: body state, option bits,
        // health state and the extra entry value. The sender must supply all four, as no length is
        // passed.
        if (const auto* words = RecordOf<const std::int32_t>(a1)) {
            SetOptionState(words[0], static_cast<DWORD>(words[1]), static_cast<DWORD>(words[2]), false);
            m_entryExtra = words[3];
        }
        return true;
    case AM_SET_TINT: SetTint(static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(a3)); return true;
    case AM_CLEAR_TINT:
        // SetTint takes an all-zero saved colour to mean that nothing is saved, so clearing it
        // here lets the next tint save the actor's colour again.
        std::fill(std::begin(m_savedColor), std::end(m_savedColor), BYTE{0});
        m_isTinted = 0;
        return true;
    case AM_MARKER_EFFECT_A:
    case AM_MARKER_EFFECT_B:
    case AM_MARKER_EFFECT_C:
    case AM_MARKER_EFFECT_D: MarkerEffect(static_cast<int>(message)); return true;
    default: return false;
    }
}

// Colours the actor fully opaque and remembers its colour from before the first tint. Only the low
// byte of each component counts, so 256 acts as 0.
void CGameActor::SetTint(int r, int g, int b) {
    m_isTinted = 1;
    // Saves only when nothing is saved yet; a second tint would otherwise store the first one as
    // the original. The bytes are kept as alpha, red, green, blue: 0xFF102030 becomes 255, 16, 32,
    // 48.
    if (std::all_of(std::begin(m_savedColor), std::end(m_savedColor), [](BYTE v) { return v == 0; })) {
        m_savedColor[0] = static_cast<BYTE>(m_color >> 24);
        m_savedColor[1] = static_cast<BYTE>(m_color >> 16);
        m_savedColor[2] = static_cast<BYTE>(m_color >> 8);
        m_savedColor[3] = static_cast<BYTE>(m_color);
    }
    m_tintColor[0] = 255;
    m_tintColor[1] = static_cast<BYTE>(r);
    m_tintColor[2] = static_cast<BYTE>(g);
    m_tintColor[3] = static_cast<BYTE>(b);
    m_color = 0xFF000000u | static_cast<DWORD>(r & 0xFF) << 16 | static_cast<DWORD>(g & 0xFF) << 8 |
              static_cast<DWORD>(b & 0xFF);
}

bool CGameActor::HandleWindowMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    switch (message) {
    case AM_SAY: Say(RecordOf<const char>(a1), a2); return true;
    case AM_SHOW_PROGRESS: ShowProgress(static_cast<DWORD>(a1)); return true;
    case AM_HIDE_PROGRESS: HideProgress(); return true;
    case AM_MONSTER_GAUGE: MonsterGauge(a1, a2, a3); return true;
    case AM_SHOW_CHAT_ROOM_TITLE: ShowChatRoomTitle(a1); return true;
    // Both shop titles go through one routine, which takes the member pointer by reference and
    // fills it on first use. The 0 or 1 is handed to the window's constructor to tell the selling
    // title from the buying one.
    case AM_SHOW_SHOP_TITLE: ShowShopTitle(m_shopTitle, 0, a1, a2); return true;
    case AM_SHOW_BUYING_TITLE: ShowShopTitle(m_buyingTitle, 1, a1, a2); return true;
    case AM_HIDE_CHAT_ROOM_TITLE: DestroyLater(m_chatRoomTitle); return true;
    case AM_HIDE_SHOP_TITLE: DestroyLater(m_shopTitle); return true;
    case AM_HIDE_BUYING_TITLE: DestroyLater(m_buyingTitle); return true;
    default: return false;
    }
}

int CGameActor::GetBalloonStyle() const {
    // The own character's style is the one the server gave the player.
    return IsSelf() ? g_gameState.m_ownBalloonStyle : m_chatStyle;
}

// Shows a line of speech in the actor's balloon. An existing balloon is reused, so a new line
// replaces the old one and starts its display time again. Text that is empty once the tags are
// translated leaves the present balloon alone.
void CGameActor::Say(const char* text, std::int64_t colour) {
    if (text == nullptr) {
        return;
    }
    std::string shown(text);
    // Item links and message tags read as the chat window shows them.
    if (g_windowMgr.GetWindow(WID_NEWCHATWND) != nullptr) {
        shown = UINewChatWnd::ConvertDisplayText(shown);
    }
    shown = CTagMgr::TranslateTags(shown);
    if (shown.empty()) {
        return;
    }
    m_balloonTime = timeGetTime();
    if (m_balloonWnd == nullptr) {
        m_balloonWnd = new UITransBalloonText;
        m_balloonWnd->Create(8, 8);
        g_windowMgr.AddWindowBottom(m_balloonWnd);
    }
    m_balloonWnd->m_fontSelector = static_cast<short>(GetBalloonStyle());
    m_balloonWnd->SetText(shown.c_str(), '#');
    // A colour of 0 means that none was given and leaves the balloon's colours as they are.
    if (colour != 0) {
        m_balloonWnd->m_fontColor = static_cast<COLORREF>(colour);
        m_balloonWnd->m_bgFontColor = 0;
    }
    // Measured after SetText so that the size fits the new text. UpdateAttachedWindows uses these
    // stored values on later frames to keep the balloon centred: 100 wide at screen x 400 puts its
    // left edge at 350.
    m_balloonWidth = m_balloonWnd->GetWidth();
    m_balloonHeight = m_balloonWnd->GetHeight();
    m_balloonWnd->Move(m_screenX - m_balloonWidth / 2, m_screenY - ScaleToScreenHeight(110));
}

void CGameActor::ShowChatRoomTitle(std::int64_t room) {
    if (m_chatRoomTitle == nullptr) {
        m_chatRoomTitle = new UIChatRoomTitle;
        m_chatRoomTitle->Create(140, 34);
        g_windowMgr.AddWindowBottom(m_chatRoomTitle);
    }
    // The room's packet handler passes what the title reads: the room record.
    m_chatRoomTitle->SendMsg(nullptr, UIM_BINDRECTINFO, static_cast<std::intptr_t>(room), m_chatStyle, 0, 0);
    // Half of the 140 width given to Create, which centres the title on the actor.
    m_chatRoomTitle->Move(m_screenX - 70, m_screenY - ScaleToScreenHeight(110));
}

void CGameActor::ShowShopTitle(UIMerchantShopTitle*& title, int buying, std::int64_t text, std::int64_t colour) {
    if (title == nullptr) {
        title = new UIMerchantShopTitle(buying);
        title->Create(140, 34);
        g_windowMgr.AddWindowBottom(title);
    }
    title->SendMsg(nullptr, UIM_BINDRECTINFO, static_cast<std::intptr_t>(text), static_cast<std::intptr_t>(colour), 0,
                   0);
    title->SendMsg(nullptr, UIM_SETSHOPOWNER, m_id, 0, 0, 0);
    title->Move(m_screenX - 70, m_screenY - ScaleToScreenHeight(110));
}

// Starts the progress bar, or restarts it from now if one is already showing. Only the two times
// are set here; UpdateAttachedWindows fills the bar and closes it when the time is up.
void CGameActor::ShowProgress(DWORD duration) {
    if (m_progressGage == nullptr) {
        // Computed once, on the first gauge, in whole pixels: a screen height of 600 gives 600 *
        // 81 / 480 = 101.
        static const float k = static_cast<float>(ModeScreenHeight() * 81 / 480);
        m_progressGage = new UIRechargeGage;
        m_progressGage->Create(60, 6);
        m_progressGage->Move(m_screenX - 30, m_screenY - static_cast<int>(m_screenScale * k));
        g_windowMgr.AddWindowBottom(m_progressGage);
    }
    const DWORD now = timeGetTime();
    m_progressEnd = now + duration;
    m_progressStart = now;
}

// Closes the bar and, for the own character, sends the server the answer it is waiting for.
// Without a bar it returns at once, so a second call cannot send the answer twice.
void CGameActor::HideProgress() {
    if (m_progressGage == nullptr) {
        return;
    }
    g_windowMgr.DestroyWindowLater(m_progressGage);
    m_progressGage = nullptr;
    if (!IsSelf()) {
        return;
    }
    if (g_gameState.m_progressAnswerPending == 1) {
        const int length = g_packetLengthTable.GetLengthInfo(kProgressAnswerPacket).second;
        // The packet is just its number with the low byte first, 0xF1 then 0x02. The length is
        // capped at 2 so that Send never reads past this array, whatever the table says.
        std::uint8_t packet[2] = {kProgressAnswerPacket & 0xFF, kProgressAnswerPacket >> 8};
        GetConnection().Send(std::min(length, 2), packet);
    }
    g_gameState.m_progressAnswerPending = 0;
}

void CGameActor::MonsterGauge(std::int64_t hp, std::int64_t maxHp, std::int64_t rebuild) {
    // A value of -1 for either number is the request to remove the gauge, not a health value.
    if (hp == -1 || maxHp == -1) {
        if (m_monsterGage != nullptr) {
            g_windowMgr.DestroyWindowLater(m_monsterGage);
            m_monsterGage = nullptr;
        }
        return;
    }
    if (rebuild == 1 && m_monsterGage != nullptr) {
        g_windowMgr.DestroyWindowLater(m_monsterGage);
        m_monsterGage = nullptr;
    }
    if (m_monsterGage == nullptr) {
        m_monsterGage = new UIMonsterGage;
        m_monsterGage->Create(60, 5);
        g_windowMgr.AddWindowBottom(m_monsterGage);
    }
    m_monsterGage->SetValue(static_cast<int>(hp), static_cast<int>(maxHp));
    PlaceMonsterGauge();
}

// The gauge must exist: both callers check or create it first. It is centred on the actor and
// placed below its screen point by a distance that grows with the actor's scale.
void CGameActor::PlaceMonsterGauge() {
    m_monsterGage->Move(m_screenX - m_monsterGage->GetWidth() / 2,
                        m_screenY + static_cast<int>(m_screenScale * static_cast<float>(ScaleToScreenHeight(12))));
}

void CGameActor::UpdateHpGauge() {
    if (m_monsterGage == nullptr) {
        return;
    }
    const auto bits = static_cast<std::uint32_t>(m_effectState);
    if (g_gameState.m_isShowMonsterHp == 0 || CGameState::OptionBit1(bits) || CGameState::OptionBit2(bits) ||
        CGameState::OptionBit6(bits)) {
        // The gauge is hidden and not destroyed, so it comes back with its last values when the
        // option is switched on or the monster reveals itself.
        m_monsterGage->SetShow(0);
        return;
    }
    m_monsterGage->SetShow(1);
    // A dead monster's gauge is emptied here without waiting for a health message. The test for a
    // nonzero value makes this happen once and not on every update.
    if (m_state == ACTOR_DEAD && m_monsterGage->m_value1 != 0) {
        m_monsterGage->SetValue(0, m_monsterGage->m_max1);
    }
    PlaceMonsterGauge();
}

// Keeps the windows above the actor in step with its screen position and closes those whose time
// has run out. The height h shrinks with the actor: on a 600-pixel screen k is 101, and a scale of
// 0.5 gives 50.
void CGameActor::UpdateAttachedWindows() {
    static const int k = ModeScreenHeight() * 81 / 480;
    const int h = static_cast<int>(m_screenScale * static_cast<float>(k));
    // Only the balloon and the progress gauge run on the clock.
    const DWORD now = m_balloonWnd != nullptr || m_progressGage != nullptr ? timeGetTime() : 0;
    if (m_balloonWnd != nullptr) {
        // The signed difference stays right when the millisecond clock wraps to 0. A balloon
        // started at 0xFFFFFF00 ends at 4744 after the wrap; at 1000 the difference is -3744, so
        // it is still shown.
        if (static_cast<int>(now - (m_balloonTime + 5000)) < 0) {
            // Keeps the balloon on the screen with at most 3 pixels over an edge. On a 1024-pixel
            // screen a balloon 100 wide stays between -3 and 927.
            const int x = std::min(ModeScreenWidth() - m_balloonWnd->GetWidth() + 3,
                                   std::max(m_screenX - m_balloonWidth / 2, -3));
            const int y = std::min(ModeScreenHeight() - m_balloonWnd->GetHeight() + 3,
                                   std::max(m_screenY - h - m_balloonHeight, -3));
            m_balloonWnd->Move(x, y);
        } else {
            g_windowMgr.DestroyWindowLater(m_balloonWnd);
            m_balloonWnd = nullptr;
        }
    }
    if (m_chatRoomTitle != nullptr) {
        m_chatRoomTitle->Move(m_screenX - 70, m_screenY - h - 17);
    }
    for (UIMerchantShopTitle* title : {m_shopTitle, m_buyingTitle}) {
        if (title != nullptr) {
            title->Move(m_screenX - 70, m_screenY - h - 34);
        }
    }
    if (m_progressGage != nullptr) {
        if (static_cast<int>(now - m_progressEnd) >= 0) {
            // The message clears m_progressGage through HideProgress, so the gauge must not be
            // used after it in this branch. State 8 ends together with the bar.
            SendMsg(this, AM_HIDE_PROGRESS, 0, 0, 0, 0);
            if (m_state == 8) {
                SetState(ACTOR_STAND, 0);
            }
        } else {
            // A duration too large for a signed int comes out negative and is replaced by 1. Zero
            // does not reach this point, because such a bar has already expired above. With a
            // total of 5000 and 1250 ms passed, the bar stands at a quarter.
            int total = static_cast<int>(m_progressEnd - m_progressStart);
            if (total < 0) {
                total = 1;
            }
            m_progressGage->Move(m_screenX - 30, m_screenY - h);
            m_progressGage->SetValue(std::min(total, static_cast<int>(now - m_progressStart)), total);
        }
    }
}

// Lets go of every window and sprite of the actor. The pointers are cleared after the windows are
// queued for deletion, so a second call finds nothing to destroy.
void CGameActor::DestroyWindows() {
    for (UIWindow* window :
         {static_cast<UIWindow*>(m_balloonWnd), static_cast<UIWindow*>(m_progressGage),
          static_cast<UIWindow*>(m_monsterGage), static_cast<UIWindow*>(m_chatRoomTitle),
          static_cast<UIWindow*>(m_shopTitle), static_cast<UIWindow*>(m_buyingTitle), m_emblemWnd, m_wordDisplayWnd}) {
        if (window != nullptr) {
            g_windowMgr.DestroyWindowLater(window);
        }
    }
    m_balloonWnd = nullptr;
    m_progressGage = nullptr;
    m_monsterGage = nullptr;
    m_chatRoomTitle = nullptr;
    m_shopTitle = nullptr;
    m_buyingTitle = nullptr;
    m_emblemWnd = nullptr;
    m_wordDisplayWnd = nullptr;
    std::list<CMsgEffect*> attached;
    // The list is moved to a local one and the slots are emptied before the sprites are told. A
    // sprite that answers with AM_MSG_EFFECT_ENDED then finds the member list empty, and
    // DropAttached returns without erasing from the list being walked here.
    attached.swap(m_attachedTexts);
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    for (CMsgEffect* sprite : attached) {
        sprite->SendMsg(this, AM_OWNER_GONE, 0, 0, 0, 0);
    }
}
