// CWorld: the object lists and their lookups, the tick, the exit and the map queries.
#include "world/world.h"

#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "effects/particles/effect_mgr.h"
#include "effects/primitives/effect_prim.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "state/game_state.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"

namespace {

template <class T> void Erase(std::vector<T*>& list, const void* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

} // namespace

CWorld::CWorld() {
    // No battleground score board until the server sends the scores.
    g_gameState.TeamScoreA = -1;
    g_gameState.TeamScoreB = -1;
}

CWorld::~CWorld() {
    WaitForModelLoader();
    delete ground;
    ground = nullptr;
    quadTree.Free();
}

CGameActor* CWorld::FindActor(int id) const {
    for (CGameActor* actor : actors) {
        if (actor->m_id == id) {
            return actor;
        }
    }
    return nullptr;
}

CGameActor* CWorld::GetGameActor(int id) const {
    if (player != nullptr && id == g_gameState.m_accountId) {
        return player;
    }
    return FindActor(id);
}

CItem* CWorld::FindItem(int id) const {
    for (CItem* item : items) {
        if (item->m_id == id) {
            return item;
        }
    }
    return nullptr;
}

CSkill* CWorld::FindGroundSkill(int id) const {
    for (CSkill* skill : groundSkills) {
        if (skill->m_unitId == id) {
            return skill;
        }
    }
    return nullptr;
}

bool CWorld::IsMarkedActor(int id) const {
    return std::find(markedActorIds.begin(), markedActorIds.end(), id) != markedActorIds.end();
}

void CWorld::CreatePlayer() {
    player = new CPlayer;
    objects.push_back(player);
}

void CWorld::Unlink(const CGameObject* object) {
    Erase(actors, object);
    Erase(items, object);
    Erase(groundSkills, object);
    if (player == object) {
        player = nullptr;
    }
}

void CWorld::RemoveObject(CGameObject* object) {
    auto found = std::find(objects.begin(), objects.end(), object);
    if (object == nullptr || found == objects.end()) {
        return;
    }
    // Out of the id lists before it goes, whatever the caller did with them.
    Unlink(object);
    if (m_walking != 0) {
        // The tick walking the list may still be inside this object's step: the slot is
        // emptied now and the object deleted when the walk is over.
        *found = nullptr;
        m_deleteAfterWalk.push_back(object);
        return;
    }
    objects.erase(found);
    delete object;
}

bool CWorld::RemoveActor(int id) {
    CGameActor* actor = FindActor(id);
    if (actor == nullptr) {
        return false;
    }
    Erase(actors, actor);
    RemoveObject(actor);
    return true;
}

bool CWorld::RemoveItem(int id) {
    CItem* item = FindItem(id);
    if (item == nullptr) {
        return false;
    }
    Erase(items, item);
    RemoveObject(item);
    return true;
}

bool CWorld::RemoveGroundSkill(int id) {
    CSkill* skill = FindGroundSkill(id);
    if (skill == nullptr) {
        return false;
    }
    if (skill->m_isKept == 0) {
        Erase(groundSkills, skill);
        RemoveObject(skill);
        // A new skill of the same id must not be taken for this one.
        deferredSkillIds.erase(std::remove(deferredSkillIds.begin(), deferredSkillIds.end(), id),
                               deferredSkillIds.end());
        return true;
    }
    if (std::find(deferredSkillIds.begin(), deferredSkillIds.end(), id) == deferredSkillIds.end()) {
        deferredSkillIds.push_back(id);
    }
    return false;
}

void CWorld::ClearObjects() {
    // The lists are emptied before anything is deleted: a destructor that looks an
    // object up (an effect asking whether its owner lives) must find nothing freed.
    std::vector<CGameObject*> old;
    old.swap(objects);
    player = nullptr;
    actors.clear();
    items.clear();
    groundSkills.clear();
    for (CGameObject*& object : old) {
        if (m_walking != 0) {
            if (object != nullptr) {
                m_deleteAfterWalk.push_back(object);
            }
            continue;
        }
        delete object;
    }
    if (CEffectMgr* effects = CEffectMgr::GetInstance()) {
        effects->RemoveAllEffects();
    }
    deferredSkillIds.clear();
}

bool CWorld::IsMarkingActors() { return g_gameState.m_homunPresent != 0; }

void CWorld::MarkActor(int id) {
    if (IsMarkingActors() && !IsMarkedActor(id)) {
        markedActorIds.push_back(id);
    }
}

void CWorld::PruneMarkedActors() {
    if (!IsMarkingActors()) {
        markedActorIds.clear();
        return;
    }
    markedActorIds.erase(std::remove_if(markedActorIds.begin(), markedActorIds.end(),
                                        [this](int id) { return FindActor(id) == nullptr; }),
                         markedActorIds.end());
}

std::vector<C3dModel*> CWorld::TakeLoadedModels() {
    std::lock_guard<std::mutex> guard(m_loadedLock);
    std::vector<C3dModel*> taken;
    taken.swap(m_loadedModels);
    return taken;
}

void CWorld::OnProcess() {
    for (C3dModel* model : TakeLoadedModels()) {
        models.push_back(model);
        quadTree.InsertModel(model, 0);
        --pendingModelCount;
    }

    ++m_walking;
    // By index: objects appended during the walk are reached in the same walk.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        CGameObject* object = objects[i];
        if (object == nullptr || object->OnProcess()) {
            continue;
        }
        // Removed during its own step: it is deleted after the walk.
        if (i >= objects.size() || objects[i] != object) {
            continue;
        }
        Unlink(object);
        objects[i] = nullptr;
        delete object;
    }
    --m_walking;
    if (m_walking == 0) {
        objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
        std::vector<CGameObject*> finished;
        finished.swap(m_deleteAfterWalk);
        for (CGameObject* object : finished) {
            delete object;
        }
    }

    const std::vector<int> deferred = deferredSkillIds;
    for (int id : deferred) {
        RemoveGroundSkill(id);
    }
}

void CWorld::OnExit() {
    WaitForModelLoader();
    quadTree.Free();
    ClearObjects();
    // The map's primitives are gone: their blocks go back to the heap.
    CEffectPrim::ReleasePool();
    for (C3dModel* model : TakeLoadedModels()) {
        delete model;
    }
    pendingModelCount = 0;
    for (C3dModel* model : models) {
        delete model;
    }
    models.clear();
    delete ground;
    ground = nullptr;
    ForgetMap();
    CResMgr::GetInstance().UnloadUnused();
    g_TexMgr.UnloadUnused();
}

void CWorld::ForgetMap() {
    if (attr != nullptr) {
        attr->Unlock();
        attr = nullptr;
    }
    if (m_worldRes != nullptr) {
        m_worldRes->Unlock();
        m_worldRes = nullptr;
    }
    resQuadTree = nullptr;
}

void CWorld::BuildQuadTree() { quadTree.Build(ground, attr, models, resQuadTree); }

// ---- map queries

template <class Fn> bool CWorld::ForSolidModels(float x, float z, Fn fn) const {
    if (quadTree.children[0] == nullptr) {
        return false;
    }
    CQuadTreeNode* leaf = const_cast<CQuadTreeNode&>(quadTree).FindLeaf(x, z);
    for (C3dModel* model : leaf->models) {
        if (model->IsSolid() && fn(*model)) {
            return true;
        }
    }
    return false;
}

float CWorld::GetHeightAt(const C3dVector& point) const {
    if (attr == nullptr) {
        return 0.0f;
    }
    float height = attr->GetHeight(point.x, point.z);
    if (height != point.y) {
        ForSolidModels(point.x, point.z, [&](C3dModel& model) {
            model.GetBoxHeight(point, &height);
            return false;
        });
    }
    return height;
}
