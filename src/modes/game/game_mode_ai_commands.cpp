// The player's mouse commands to the homunculus's and the mercenary's AI scripts: the Alt
// presses on an actor or on the ground, and a companion's skill aimed and pressed. The
// script reads them through GetMsg (carried out now) and GetResMsg (queued with Shift).
#include "actors/game_actor.h"
#include "app/mouse.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// Turns mouse presses, held keys and the currently aimed skill into SAIMsg orders stored on a
// companion. GiveAiCommandOnActor and GiveAiCommandOnCell work out a slot, let
// CommandableCompanion resolve it to an actor and return whether the press was used. An attack
// without Shift takes two presses, remembered per slot in m_aiPendingTarget, which
// IsCompanionMarked also reads. The two slot numbers index that array, so they must stay 0 and 1.
constexpr int kHomunculus = 0;
constexpr int kMercenary = 1;
constexpr int kMoveCommand = 1;
constexpr int kAttackCommand = 3;
constexpr int kSkillOnActorCommand = 7;
constexpr int kSkillOnCellCommand = 8;
constexpr int kAimAtCell = 1;
constexpr int kTargetCursor = 11;

bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// True for the pressed state alone; BUTTON_HELD is a separate state and does not count, so holding
// the button is not taken as a new press.
bool IsPressed(int state) { return state == CMouse::BUTTON_PRESSED; }

// The companion an Alt press commands: the right button the homunculus, the left one the
// mercenary; -1 without Alt or a press.
int AltPressSlot() {
    if (!KeyHeld(VK_MENU)) {
        return -1;
    }
    if (IsPressed(g_mouse.GetRBtn())) {
        return kHomunculus;
    }
    return IsPressed(g_mouse.GetLBtn()) ? kMercenary : -1;
}

// The companion whose skill is aimed, or -1.
int SkillSlot(int skillId) {
    if (CGameState::IsHomunSkillId(skillId)) {
        return kHomunculus;
    }
    return CGameState::IsMercSkillId(skillId) ? kMercenary : -1;
}

// Treats a slot other than kHomunculus as the mercenary, so an unchecked -1 must not come here;
// CommandableCompanion tests the slot first.
bool IsPresent(int slot) { return (slot == kHomunculus ? g_gameState.m_homunPresent : g_gameState.m_mercPresent) != 0; }

} // namespace

// Accepts the -1 of SkillSlot and AltPressSlot and answers null, so callers need no check of their
// own. A non-null result also proves that m_world is set and that the slot is a valid index.
CGameActor* CGameMode::CommandableCompanion(int slot) const {
    if ((slot != kHomunculus && slot != kMercenary) || !IsPresent(slot) || m_world == nullptr) {
        return nullptr;
    }
    CGameActor* companion = m_world->FindActor(slot == kHomunculus ? g_gameState.m_homunId : g_gameState.m_mercId);
    return companion != nullptr && companion->HasActiveUserAI() ? companion : nullptr;
}

bool CGameMode::GiveAiCommandOnActor(int targetId) {
    const bool actorSkill = m_skillTargetKind == 2 || m_skillTargetKind == 4;
    if (actorSkill && IsPressed(g_mouse.GetLBtn())) {
        const int slot = SkillSlot(m_skillTargetSkillId);
        // Without a commandable companion the press is not used up here but goes on to the Alt
        // check below.
        if (CGameActor* companion = CommandableCompanion(slot)) {
            SAIMsg command;
            command.kind = kSkillOnActorCommand;
            command.skillLevel = m_skillTargetLevel;
            command.skillId = m_skillTargetSkillId;
            command.targetId = targetId;
            companion->SetExtraRecordA(slot, command);
            return true;
        }
    }
    const int slot = AltPressSlot();
    CGameActor* companion = CommandableCompanion(slot);
    if (companion == nullptr) {
        return false;
    }
    SAIMsg attack;
    attack.kind = kAttackCommand;
    attack.targetId = targetId;
    // A queued attack needs no second press and leaves the pending target as it was.
    if (m_shiftHeld) {
        companion->SetExtraRecordB(slot, attack);
        return true;
    }
    // The first press on actor 1500 marks it and stores 1500; the second finds 1500 here, gives
    // the order and resets the entry to 0. A press on 1600 in between replaces the entry, so 1500
    // needs two presses again.
    if (m_aiPendingTarget[slot] == targetId) {
        companion->SetExtraRecordA(slot, attack);
        m_aiPendingTarget[slot] = 0;
        return true;
    }
    m_world->MarkActor(targetId);
    SetCursor(kTargetCursor);
    m_aiPendingTarget[slot] = targetId;
    return true;
}

// Looks at the keys, buttons and aimed skill, not at whether a companion can obey.
// GiveAiCommandOnCell may therefore still return false after this returned true.
bool CGameMode::IsAiCommandPress() const {
    const bool mercSkillOnCell = m_skillTargetKind == kAimAtCell && CGameState::IsMercSkillId(m_skillTargetSkillId) &&
                                 IsPressed(g_mouse.GetLBtn());
    return mercSkillOnCell || AltPressSlot() != -1;
}

bool CGameMode::GiveAiCommandOnCell(int cellX, int cellY) {
    SAIMsg command;
    command.x = cellX;
    command.y = cellY;
    // Both ways out of this block return, so while a skill is aimed at a cell an Alt press gives
    // no move order.
    if (m_skillTargetKind == kAimAtCell) {
        CGameActor* companion = CGameState::IsMercSkillId(m_skillTargetSkillId) && IsPressed(g_mouse.GetLBtn())
                                    ? CommandableCompanion(kMercenary)
                                    : nullptr;
        if (companion == nullptr) {
            return false;
        }
        command.kind = kSkillOnCellCommand;
        command.skillLevel = m_skillTargetLevel;
        command.skillId = m_skillTargetSkillId;
        companion->SetExtraRecordA(kMercenary, command);
        return true;
    }
    const int slot = AltPressSlot();
    CGameActor* companion = CommandableCompanion(slot);
    if (companion == nullptr) {
        return false;
    }
    // A move goes out on the first press, unlike an attack; Shift only chooses the queue over the
    // immediate order.
    command.kind = kMoveCommand;
    if (m_shiftHeld) {
        companion->SetExtraRecordB(slot, command);
    } else {
        companion->SetExtraRecordA(slot, command);
    }
    return true;
}

bool CGameMode::IsCompanionMarked(int actorId) const {
    const bool homunMark = CWorld::IsMarkingActors() && m_world != nullptr && m_world->IsMarkedActor(actorId);
    // Zero stands for no pending target, so actor id 0 must be ruled out or it would match an
    // empty entry. The presence test keeps a target left over from a departed mercenary from
    // showing as marked.
    const bool mercMark = IsPresent(kMercenary) && actorId != 0 && m_aiPendingTarget[kMercenary] == actorId;
    return homunMark || mercMark;
}
