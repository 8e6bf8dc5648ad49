// What the skill handlers need of the actors, the effects and the HUD: the acting actor by
// id, the monster skill motion, effect positions, the particle casting effects and the
// cool-down gauges over the bar slots.
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

class C3dVector;
class CAbleToMakeEffect;
class CGameActor;
class CGameMode;
class CTesEffect;
struct SSkillDelayInfo;

// The player for the own account id (when the world has one), else the actor in view.
CGameActor* FindSkillActor(CGameMode& mode, std::uint32_t id);

// The monster's skill motion from the monster skill table: the action number (-1 when the
// table has none) and the loop type.
void LookUpMonsterAction(const CGameActor& monster, int skillId, int& action, int& loopType);
// Sets the act index (action - 1) * 8 for a found action; false when the table has none.
bool PlayMonsterSkillMotion(CGameActor& monster, int skillId);

// Sends a skill effect the position it aims at (effect message 14); nothing for null.
void GiveEffectPosition(CTesEffect* effect, CAbleToMakeEffect* owner, const C3dVector& position);

// The world position of a cell's centre on the ground (height 0 off the loaded ground).
C3dVector CellGroundPosition(CGameMode& mode, int cellX, int cellY);

// Plays a sound of a skill at the listener.
void PlaySkillSound(const char* fileName);

// Sets the actor's motion speed factor when it is positive.
void SetActorMotionSpeed(CGameActor& actor, float factor);

// Particle effects of an owner id: whether the manager makes the type, the running
// effect's initialisation run again (false when none runs), and a launch at a position
// without a target, lasting until stopped (false when nothing was made).
bool IsParticleEffectType(int type);
bool RestartParticleEffect(int ownerId, int type);
bool LaunchParticleEffect(int ownerId, int type, const C3dVector& position);

// The clock of the cool-down notices (the replay's clock while one plays back).
DWORD SkillDelayNow();
// Gauges over every bar slot (short-cut bar, then quick-slot bar) that holds the entry's
// skill: duration, started at `now` with `elapsed` ms already run. With `firstOnly`, only
// the first matching slot gets one.
void AddSkillDelayGauges(SSkillDelayInfo& entry, std::uint32_t duration, DWORD now, std::uint32_t elapsed,
                         bool firstOnly);
// Whether the cool-down list holds an entry of the skill.
bool HasSkillDelay(int skillId);
