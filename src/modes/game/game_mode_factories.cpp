// The world objects the game mode makes for the actors and the effects: attached sprites
// and emotion bubbles, projectiles, plant attacks and corpses.
#include <string>

#include "actors/3d_granny_game_actor.h"
#include "actors/arrow_effect.h"
#include "actors/corpse.h"
#include "actors/granny_corpse3d.h"
#include "actors/granny_pc.h"
#include "actors/msg_effect.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "foundation/lua_host.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

// 이팩트\emotion: the emotion sheet.
constexpr const char* kEmotionSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr";
constexpr const char* kEmotionAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.act";
constexpr int kLastSpriteKind = 67;

// What an attached-sprite kind shows: its sheet (null: none known to the client yet),
// its act and how the sprite behaves (the effect kind of the attached sprite).
struct SpriteKind {
    const char* spr;
    const char* act;
    int action;
    int behaviour;
};

SpriteKind KindOf(int kind) {
    const SpriteKind none{nullptr, nullptr, 0, 26};
    switch (kind) {
    case 2: return {kEmotionSprite, kEmotionAction, 8, 26};
    case 9: return {kEmotionSprite, kEmotionAction, 10, 26};
    case 67: return {kEmotionSprite, kEmotionAction, 5, 26};
    case 3: return {nullptr, nullptr, 0, 5};
    case 4:
    case 5: return {nullptr, nullptr, kind == 4 ? 1 : 0, 6};
    case 6:
    case 7:
    case 8: return {nullptr, nullptr, 0, kind + 2};
    case 10:
    case 11: return {nullptr, nullptr, kind - 9, 12 == kind ? 2 : 26};
    case 12:
    case 13: return {nullptr, nullptr, kind - 10, 2};
    case 22: return {nullptr, nullptr, 0, 2};
    case 31: return {nullptr, nullptr, 10, 26};
    case 14:
    case 23:
    case 24:
    case 32:
    case 33:
    case 34: return {nullptr, nullptr, 0, 18};
    case 35:
    case 42: return {nullptr, nullptr, 0, 27};
    default: break;
    }
    if (kind >= 36 && kind <= 41) {
        return {kEmotionSprite, kEmotionAction, 80 + kind - 36, 26};
    }
    // Carts of every type follow on the ground.
    if (kind == 1 || (kind >= 16 && kind <= 21) || (kind >= 25 && kind <= 30) || (kind >= 45 && kind <= 59) ||
        kind == 65 || kind == 66) {
        return {nullptr, nullptr, 0, 3};
    }
    return none;
}

CMsgEffect* SetUpSprite(CWorld* world, const C3dVector* position, int ownerId, int behaviour, const SSpriteNames& names,
                        int action) {
    auto* sprite = new CMsgEffect;
    sprite->SendMsg(nullptr, AM_SET_OWNER, ownerId, behaviour, 0, 0);
    sprite->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(position),
                    names.spr != nullptr ? reinterpret_cast<std::intptr_t>(&names) : 0, action, 0);
    world->objects.push_back(sprite);
    return sprite;
}

} // namespace

bool CGameMode::AddToWorld(CGameObject* object) {
    if (m_world == nullptr) {
        delete object;
        return false;
    }
    m_world->objects.push_back(object);
    return true;
}

CMsgEffect* CGameMode::MakeAttachedSprite(int spriteKind, const C3dVector* position, int ownerId, int visible) {
    // The kind comes from callers that take it from server values: an unknown one makes nothing.
    if (m_world == nullptr || spriteKind < 0 || spriteKind > kLastSpriteKind) {
        return nullptr;
    }
    const SpriteKind kind = KindOf(spriteKind);
    CMsgEffect* sprite =
        SetUpSprite(m_world, position, ownerId, kind.behaviour, SSpriteNames{kind.spr, kind.act}, kind.action);
    sprite->m_drawEnabled = visible != 0 ? 1 : 0;
    sprite->m_sheetKind = spriteKind;
    return sprite;
}

CMsgEffect* CGameMode::MakeEmotion(const C3dVector* position, int emotion, int ownerId) {
    if (m_world == nullptr) {
        return nullptr;
    }
    int action = emotion;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunction("GetEmotionAction", "d>d", emotion, &action);
    }
    // The lasting emotion stays until it is removed; the others play once.
    const int behaviour = emotion == 34 ? 37 : 1;
    return SetUpSprite(m_world, position, ownerId, behaviour, SSpriteNames{kEmotionSprite, kEmotionAction}, action);
}

CMsgEffect* CGameMode::MakeMissText(const C3dVector* position, DWORD colour, int ownerId) {
    if (m_world == nullptr) {
        return nullptr;
    }
    CMsgEffect* miss = SetUpSprite(m_world, position, ownerId, 13, SSpriteNames{nullptr, nullptr}, 0);
    miss->m_color = colour;
    return miss;
}

void CGameMode::LaunchArrow(const C3dVector* start, int targetId, float delay, int shooterJob) {
    if (targetId == 0 || m_world == nullptr || start == nullptr) {
        return;
    }
    auto* arrow = new CArrowEffect;
    m_world->objects.push_back(arrow);
    arrow->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(start), targetId,
                   reinterpret_cast<std::intptr_t>(&delay), shooterJob);
}

void CGameMode::LaunchMandraAttack(int targetId, int attackerJob, float delay) {
    if (m_world == nullptr) {
        return;
    }
    auto* attack = new CMandraAttackEffect;
    m_world->objects.push_back(attack);
    attack->SendMsg(nullptr, AM_LAUNCH_EFFECT, targetId, reinterpret_cast<std::intptr_t>(&delay), attackerJob, 0);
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
    if (CNpc::IsNpcRange(job) || job > 1000) {
        return NewNpc(job);
    }
    return nullptr;
}

const SNpcMark* CGameMode::FindNpcMark(int id) const {
    const auto it = m_npcMarks.find(id);
    return it != m_npcMarks.end() ? &it->second : nullptr;
}
