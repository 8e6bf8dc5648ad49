// The world objects the game mode makes for the actors: corpses, and actors by job.
#include <string>

#include "actors/3d_granny_game_actor.h"
#include "actors/corpse.h"
#include "actors/granny_corpse3d.h"
#include "actors/granny_pc.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

// Makes corpses and actors and puts objects into the world's list. AddToWorld takes over the
// object it is given: with no world it deletes it, so the pointer must not be used after false.
// The corpse makers add their object themselves and return null without a world. NewActorForJob
// and NewNpc only allocate, leaving the caller to add the result.
bool CGameMode::AddToWorld(CGameObject* object) {
    if (m_world == nullptr) {
        delete object;
        return false;
    }
    m_world->objects.push_back(object);
    return true;
}

CCorpse* CGameMode::MakeCorpse(const C3dVector& position, const char* actName, const char* sprName, int action,
                               int frame, float angle) {
    if (m_world == nullptr) {
        return nullptr;
    }
    auto* corpse = new CCorpse;
    corpse->m_pos = position;
    if (actName != nullptr) {
        corpse->SetAction(actName);
    }
    if (sprName != nullptr) {
        corpse->SetSprite(sprName);
    }
    // Base and current action start out the same, so the corpse does not begin in one action with
    // another as its base.
    corpse->m_baseAction = action;
    corpse->m_curAction = action;
    corpse->m_curFrame = frame;
    corpse->m_angle = angle;
    m_world->objects.push_back(corpse);
    return corpse;
}

CGrannyCorpse3d* CGameMode::MakeGrannyCorpse(float x, float y, float z, float facing, const char* modelName) {
    if (m_world == nullptr) {
        return nullptr;
    }
    auto* corpse = new CGrannyCorpse3d(modelName);
    corpse->m_pos = C3dVector{x, y, z};
    corpse->m_modelFacing = facing;
    m_world->objects.push_back(corpse);
    return corpse;
}

CGameActor* CGameMode::NewNpc(int job) {
    const std::string sprite = g_gameState.GetJobNameString(job);
    // The job's name string decides the class: one containing ".gr2" is itself passed on as the
    // model name.
    if (sprite.find(".gr2") != std::string::npos) {
        return new C3dGrannyGameActor(sprite.c_str());
    }
    return new CNpc;
}

CGameActor* CGameMode::NewActorForJob(int job) {
    if (IsPlayerJob(job)) {
        // A player job whose sprite name is a ".gr2" model is drawn as 3D models.
        if (g_gameState.GetJobNameString(job).find(".gr2") != std::string::npos) {
            return new CGrannyPc;
        }
        return new CPc;
    }
    // Player jobs were taken above. Job 1001 and up gets an actor even outside the NPC range,
    // while 1000 outside that range gives null, which callers must handle.
    if (CNpc::IsNpcRange(job) || job > 1000) {
        return NewNpc(job);
    }
    return nullptr;
}
