// The actor of the user's own character. It draws and animates as every player character
// does; what it adds is the client side of the user's commands: the one pending command
// (attack, pick up, skill on an actor, a cell or a ground skill), the walk towards its
// target through move requests, the request sent on arrival, the walk started ahead of the
// server's answer, turning to a clicked cell and the visuals of the active statuses.
#pragma once

#include "actors/pc.h"

class CTesEffect;

// The player's own actor messages (the ids no other actor takes).
enum {
    AM_REQUEST_ATTACK_REPEAT = 40,
    AM_USE_SKILL_ON_ACTOR = 41, // a1: target id, a2: skill id
    AM_SEND_SKILL_REQUEST = 42,
    AM_USE_SKILL_ON_CELL = 65, // a1: skill id, a2, a3: cell
    AM_SEND_GROUND_SKILL_REQUEST = 66,
    AM_SET_SKILL_LEVEL = 90,    // a1: level
    AM_REQUEST_MOVE = 91,       // a1, a2: cell
    AM_COMMAND_STORE_USE = 103, // a1: ground-skill id, a2: record (second value skill, fourth level), a3: mode
    AM_END_PATH = 149,
};

// Set once the status visuals of the map were restored; a map entry clears it.
extern BYTE s_statusVisualsRestored;

class CPlayer : public CPc {
public:
    // The pending command.
    enum Command { kNone, kAttackWalking, kPickUp, kSkillOnActor, kSkillOnCell, kAttackPresent, kGroundObject };
    // The game-mode requests the player sends.
    enum {
        kMmPointerHover = 5,
        kMmSetClickHold = 26,
        kMmUseSkillOnActor = 69,
        kMmUseSkillOnCell = 70,
        kMmStopAttack = 73,
        kMmGetTargetingSkill = 95,
        kMmPickUpItem = 136,
        kMmReqAction = 137,
        kMmRequestMove = 138,
        kMmChangeDirection = 139,
    };
    // The record of kMmUseSkillOnCell and of the ground-skill text windows.
    struct SGroundSkillUse {
        int skillId, x, y, level;
    };
    // Minimum ms between two move requests, between chase moves and between arrival attacks.
    static constexpr DWORD kMoveRequestGap = 350;
    static constexpr DWORD kAttackRequestGap = 1200;

    // Stands on the game state's start cell, facing its direction, with the character's
    // look, speed and option words; restores the status visuals unless done for the map.
    CPlayer();
    ~CPlayer() override;

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    bool ProcessCommon() override;
    void SetState(int state, int flag) override;
    // The player is never in the game mode's cell index.
    void RegisterCell() override {}
    void UnregisterCell() override {}

    // Re-applies the visuals of the player's active statuses to the actor (the player).
    static void RestoreStatusVisuals(CGameActor* actor);

    // The command follower, once per frame.
    void FollowCommand();

    // The actor's cell under its position.
    void GetCurrentCell(int& x, int& y) const;
    // Tells the route guide each new cell the player reaches.
    void ReportCellToGuide();
    // The status effect; once it has left the effect list (hiding the interface takes it away)
    // the one launched again takes its place. Null while there is none.
    CTesEffect* GetStatusEffect();

    int m_lastMoveReqCell[2] = {-1, -1};
    DWORD m_lastAttackReqTime = 0;
    DWORD m_goalTime = 0;
    int m_command = kNone;
    int m_goalPending = 0;
    int m_attackMode = 0;
    int m_requestSent = 0;
    int m_clickDeferred = 0;
    int m_commandTarget = 0;
    int m_requestCount = 0;
    DWORD m_lastChaseTime = 0;
    DWORD m_lastMoveReqTime = 0;
    int m_skillId = 0;
    int m_skillLevel = 0;
    int m_groundCell[2] = {0, 0};
    int m_deferredCell[2] = {-1, -1};
    // The cell last told to the route guide.
    int m_guideCell[2] = {-1, -1};
    // The actor the player's current action aims at; 0 when none.
    int m_actionTargetId = 0;

private:
    CTesEffect* m_statusEffect = nullptr; // the effect list's

    bool IsSitting() const { return m_state == 6; }
    bool IsConcealed() const { return (m_effectState & 0x2) != 0; }
    void SendSelf(std::int64_t message, std::int64_t a1 = 0, std::int64_t a2 = 0);
    void RequestMoveTo(int x, int y);
    // Remembers the approach cell as the last one asked for, then asks to move there.
    void RequestMoveToApproach(const int cell[2]);
    void FaceCell(int x, int y);
    void SendGroundSkillRequest();

    void FollowPickUp();
    void FollowSkillOnActor();
    void FollowSkillOnCell();
    void FollowGroundObject();
    void FollowAttack();
    void ArriveForAttack();
};
