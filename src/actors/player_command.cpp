// The local player's command follower: walks towards the pending command's target with
// move requests and sends the command's request once the target is within reach.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/item.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// One cell in every reach test, whatever the grid's own cell size.
constexpr float kCellUnits = 5.0f;
constexpr float kReachSlack = 5.5f;
constexpr DWORD kFastChaseGap = 450;
constexpr int kHugeModel = 1;

CGameMode* Mode() { return GetCurGameMode(); }

// Adds the slack to the range in world units: range 1 reaches 10.5 units and range 9 reaches 50.5.
// The limit itself still counts as within reach.
bool InReach(float distance, int range) { return distance <= static_cast<float>(range) * kCellUnits + kReachSlack; }

// The range in cells of a skill at a level, by the game mode's query.
int SkillRange(int skillId, int level) {
    // Without a game mode there is nothing to query, so the range falls back to one cell.
    const CGameMode* mode = Mode();
    return mode != nullptr ? mode->GetSkillAttackRange(skillId, level) : 1;
}

// How much nearer a target's body is than its centre, and how far a move next to it is
// pushed back.
void TargetSize(const CGameActor& target, float& reduce, int& push) {
    if (target.m_modelKind == kHugeModel) {
        reduce = 20.0f;
        push = 5;
        return;
    }
    // The reduction is in world units, the push in cells: a radius of 2 gives 12 units and 2
    // cells. A radius of 0 or less gives neither.
    const int r = target.GetLocationRadius();
    reduce = r > 0 ? static_cast<float>((r + 1) * 4) : 0.0f;
    push = r > 0 ? r : 0;
}

// Turns an offset into degrees from 0 up to 360, with 0 towards negative z and 90 towards positive
// x. An offset of (-1, 0) first yields -90 and is wrapped to 270, because PushCell's sectors
// expect no negative angles.
float Degrees(float dx, float dz) {
    float angle = std::atan2(dx, -dz) * 180.0f / 3.14159265f;
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

// Moves the cell by c along the compass sector the target lies in, seen from the player.
void PushCell(int cell[2], int c, float angle) {
    if (angle >= 340.0f || angle < 25.0f) {
        cell[1] += c;
    } else if (angle < 70.0f) {
        cell[0] += c;
        cell[1] += c;
    } else if (angle < 115.0f) {
        cell[0] += c;
    } else if (angle < 160.0f) {
        cell[0] += c;
        cell[1] -= c;
    } else if (angle < 205.0f) {
        cell[1] -= c;
    } else if (angle < 250.0f) {
        cell[0] -= c;
        cell[1] += c;
    } else if (angle < 295.0f) {
        cell[0] -= c;
    } else {
        cell[0] -= c;
        cell[1] -= c;
    }
}

bool SameCell(const int a[2], const int b[2]) { return a[0] == b[0] && a[1] == b[1]; }

// States 0, 1, 4 and those above 15 leave the player free to go on with a skill command. In the
// others the follower returns with the command still pending, so it is tried again on a later
// frame.
bool BusyForSkill(int state) { return state == 2 || state == 3 || (state >= 5 && state <= 15); }

// The cell range × 5 units from the point towards the player, moved off blocked cells.
void ApproachCell(const CGameMode& mode, const CPlayer& player, float x, float z, int range, int out[2]) {
    mode.StepAlongLine(x, z, player.m_pos.x, player.m_pos.z, &out[0], &out[1], range);
}

} // namespace

// Picks the follower for the pending command. Each follower dereferences the game mode and its
// world without a test of its own, so they depend on the check made here. Both attack commands,
// kAttackWalking and kAttackPresent, take the default branch.
void CPlayer::FollowCommand() {
    if (m_command < kAttackWalking || m_command > kGroundObject || Mode() == nullptr || Mode()->GetWorld() == nullptr) {
        return;
    }
    switch (m_command) {
    case kPickUp: FollowPickUp(); break;
    case kSkillOnActor: FollowSkillOnActor(); break;
    case kSkillOnCell: FollowSkillOnCell(); break;
    case kGroundObject: FollowGroundObject(); break;
    default: FollowAttack(); break;
    }
}

void CPlayer::FollowPickUp() {
    CGameMode& mode = *Mode();
    const CItem* item = mode.GetWorld()->FindItem(m_commandTarget);
    // An item that is gone from the world ends the command, otherwise it would stay pending with
    // no target.
    if (item == nullptr) {
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    int p[2];
    GetCurrentCell(p[0], p[1]);
    int i[2];
    mode.WorldToCell(item->m_pos.x, item->m_pos.z, &i[0], &i[1]);
    int a[2] = {i[0], i[1]};
    // Only the walking goal is moved off a blocked cell. The range test and the facing below keep
    // using the item's own cell.
    mode.StepAwayFromBlockedCell(p[0], p[1], &a[0], &a[1]);
    if (m_state >= 1 && m_state <= 15) {
        return;
    }
    if (!CGameMode::IsWithinCellRange(p[0], p[1], i[0], i[1], 1)) {
        // This runs every frame, so a request goes out only when the goal differs from the last
        // one asked for. Otherwise the same move would be sent again and again while the player
        // waits.
        if (!SameCell(a, m_lastMoveReqCell)) {
            RequestMoveToApproach(a);
        }
        return;
    }
    SendSelf(AM_FACE_CELL, i[0], i[1]);
    const auto itemId = static_cast<std::uint32_t>(m_commandTarget);
    // An item id already pending is not asked for a second time. The command is cancelled either
    // way, so one click leads to at most one request.
    if (!mode.IsPendingId(itemId) && mode.AddPendingId(itemId)) {
        mode.SendMsg(kMmPickUpItem, m_commandTarget, 0, 0, 0);
    }
    SendSelf(AM_CANCEL_COMMAND);
}

void CPlayer::FollowSkillOnActor() {
    CGameMode& mode = *Mode();
    // The player's own id resolves to this actor directly instead of through the world's lookup,
    // which lets a skill be aimed at oneself.
    CGameActor* target =
        m_commandTarget == g_gameState.m_accountId ? this : mode.GetWorld()->FindActor(m_commandTarget);
    if (target == nullptr) {
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    const int range = SkillRange(m_skillId, m_skillLevel);
    int a[2];
    ApproachCell(mode, *this, target->m_pos.x, target->m_pos.z, range, a);
    if (BusyForSkill(m_state)) {
        return;
    }
    float reduce = 0.0f;
    int push = 0;
    TargetSize(*target, reduce, push);
    // Measures to the edge of the target's body rather than its centre, so large targets come
    // within reach sooner. With a radius of 2, a centre 20 units away counts as 8.
    const float distance = std::max(0.0f, DistanceTo3D(target->m_pos.x, target->m_pos.y, target->m_pos.z) - reduce);
    int p[2];
    GetCurrentCell(p[0], p[1]);
    // Standing on the last requested cell counts as arrival even if the distance test fails.
    // Without this, a player whose approach cell lies slightly out of reach would stand there
    // forever, since the same cell is not requested twice.
    if (InReach(distance, range) || SameCell(m_lastMoveReqCell, p)) {
        SendSelf(AM_SEND_SKILL_REQUEST);
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    if (SameCell(a, m_lastMoveReqCell) || m_state == ACTOR_ATTACK) {
        return;
    }
    // The cell is remembered before it is pushed, because the next frame compares its own unpushed
    // approach cell with it. Storing the pushed cell would make the two differ and send a new move
    // request each frame.
    m_lastMoveReqCell[0] = a[0];
    m_lastMoveReqCell[1] = a[1];
    PushCell(a, push, Degrees(target->m_pos.x - m_pos.x, target->m_pos.z - m_pos.z));
    RequestMoveTo(a[0], a[1]);
}

void CPlayer::FollowSkillOnCell() {
    CGameMode& mode = *Mode();
    const int range = SkillRange(m_skillId, m_skillLevel);
    float cx = 0.0f;
    float cz = 0.0f;
    mode.CellToWorld(m_groundCell[0], m_groundCell[1], &cx, &cz);
    int a[2];
    ApproachCell(mode, *this, cx, cz, range, a);
    if (BusyForSkill(m_state)) {
        return;
    }
    // Passing the player's own height leaves only the horizontal distance, so a slope between
    // player and cell does not shorten the reach.
    const float distance = DistanceTo3D(cx, m_pos.y, cz);
    int p[2];
    GetCurrentCell(p[0], p[1]);
    if (InReach(distance, range) || SameCell(m_lastMoveReqCell, p)) {
        SendSelf(AM_SEND_GROUND_SKILL_REQUEST);
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    if (!SameCell(a, m_lastMoveReqCell) && m_state != ACTOR_ATTACK) {
        RequestMoveToApproach(a);
    }
}

void CPlayer::RequestMoveToApproach(const int cell[2]) {
    m_lastMoveReqCell[0] = cell[0];
    m_lastMoveReqCell[1] = cell[1];
    RequestMoveTo(cell[0], cell[1]);
}

void CPlayer::FollowGroundObject() {
    CGameMode& mode = *Mode();
    const CSkill* object = mode.GetWorld()->FindGroundSkill(m_commandTarget);
    if (object == nullptr) {
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    int range = SkillRange(m_skillId, m_skillLevel);
    // When the mode reports no targeting skill, a short range is raised to at least 5 cells, or to
    // the attack range if that is longer. An attack range of 1 gives 5, one of 9 gives 9. Skill
    // 124 keeps its own range.
    if (mode.SendMsg(kMmGetTargetingSkill, 0, 0, 0, 0) == 0 && range < 5 && m_skillId != 124) {
        range = std::max(g_gameState.m_attackRange, 5);
    }
    float cx = 0.0f;
    float cz = 0.0f;
    mode.CellToWorld(object->m_cellX, object->m_cellY, &cx, &cz);
    int a[2];
    ApproachCell(mode, *this, cx, cz, range, a);
    if (BusyForSkill(m_state)) {
        return;
    }
    const float distance = DistanceTo3D(cx, m_pos.y, cz);
    int p[2];
    GetCurrentCell(p[0], p[1]);
    const int kind = object->GetDisplayJob();
    const bool pickable = kind == 141 || kind == 143 || kind == 152;
    if (InReach(distance, range) || SameCell(m_lastMoveReqCell, p)) {
        // With no skill chosen, these kinds of object are attacked, and the command can stay
        // pending for further attacks. All other cases send the skill request once and end the
        // command.
        if ((pickable || kind == 218 || kind == 222 || kind == 230) && m_skillId == 0) {
            ArriveForAttack();
        } else {
            SendSelf(AM_SEND_SKILL_REQUEST);
            SendSelf(AM_CANCEL_COMMAND);
        }
        return;
    }
    // An attack in progress holds back a new walk, except towards the pickable kinds.
    if (SameCell(a, m_lastMoveReqCell) || (m_state == ACTOR_ATTACK && !pickable)) {
        return;
    }
    RequestMoveToApproach(a);
}

void CPlayer::FollowAttack() {
    CGameMode& mode = *Mode();
    const CGameActor* target = mode.GetWorld()->FindActor(m_commandTarget);
    if (target == nullptr) {
        SendSelf(AM_CANCEL_COMMAND);
        return;
    }
    // A dead target sends nothing but does not cancel the command here; that happens once the
    // actor can no longer be found.
    if (target->m_state == ACTOR_DEAD) {
        return;
    }
    const int job = GetDisplayJob();
    const int s = m_state;
    bool busy;
    // The display job decides which states allow an attack or a chase. The first two groups may
    // also act in states 7 and 8, the rest only in 0, 1 and 4. States above 15 count as busy
    // except for the second group.
    if (job == 16 || job == 4017 || job == 4039) {
        busy = !(s == 0 || s == 1 || s == 4 || s == 7 || s == 8);
    } else if ((job >= 4046 && job <= 4300) || job == 24 || job == 25) {
        busy = s == 2 || s == 3 || s == 5 || s == 6 || (s >= 9 && s <= 15);
    } else {
        busy = !(s == 0 || s == 1 || s == 4);
    }
    if (busy) {
        return;
    }
    float reduce = 0.0f;
    int push = 0;
    TargetSize(*target, reduce, push);
    const float distance = DistanceTo3D(target->m_pos.x, target->m_pos.y, target->m_pos.z) - reduce;
    const int range = g_gameState.m_attackRange;
    int p[2];
    GetCurrentCell(p[0], p[1]);
    if (InReach(distance, range) || SameCell(m_lastMoveReqCell, p)) {
        ArriveForAttack();
        return;
    }
    float aimX = target->m_pos.x;
    float aimZ = target->m_pos.z;
    // This command heads for the world position of the target's cell instead of its current
    // position. The reach test above still uses the current position.
    if (m_command == kAttackWalking) {
        mode.CellToWorld(target->m_cellX, target->m_cellY, &aimX, &aimZ);
    }
    int a[2];
    ApproachCell(mode, *this, aimX, aimZ, range, a);
    // With a last chase at 10000 ms, kAttackPresent may move again after 11200 and kAttackWalking
    // after 10450. The gap limits requests when a moving target changes the approach cell from
    // frame to frame.
    const DWORD gap = m_command == kAttackPresent ? kAttackRequestGap : kFastChaseGap;
    const DWORD now = timeGetTime();
    if (now > m_lastChaseTime + gap && m_state != ACTOR_ATTACK && m_requestSent == 0 &&
        !SameCell(a, m_lastMoveReqCell)) {
        m_lastChaseTime = now;
        RequestMoveToApproach(a);
    }
}

void CPlayer::ArriveForAttack() {
    if (m_attackMode == 2) {
        SendSelf(AM_CANCEL_COMMAND);
    }
    const DWORD now = timeGetTime();
    // The followers call this on every frame within reach, so both conditions are needed to keep
    // requests apart: none outstanding, and more than 1200 ms since the last one. Setting
    // m_requestSent also stops FollowAttack from chasing.
    if (m_requestSent == 0 && now > m_lastAttackReqTime + kAttackRequestGap) {
        m_lastAttackReqTime = now;
        ++m_requestCount;
        m_requestSent = 1;
        SendSelf(m_attackMode == 2 ? static_cast<int>(AM_REQUEST_ATTACK) : static_cast<int>(AM_REQUEST_ATTACK_REPEAT));
    }
}
