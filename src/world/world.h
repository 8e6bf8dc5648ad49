// The loaded map as one object: the objects that stand in it (the player, the other
// actors, the items on the ground, the ground skills, the map's effect and sound
// emitters), the ground mesh, the placed models with the visibility quadtree over them,
// and the attribute grid. The game mode steps it once per logic tick; the camera draws it.
#pragma once

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/3d_vector.h"
#include "graphics/formats/3d_world_res.h"
#include "platform/win32/win_types.h"
#include "world/quad_tree_node.h"

class C3dAttr;
class C3dGround15;
class C3dModel;
class CGameActor;
class CGameMode;
class CGameObject;
class CItem;
class CPlayer;
class CSkill;

class CWorld {
public:
    // World units per attribute cell, whatever the file says.
    static constexpr int kAttrCellSize = 5;
    // Models nearer than this to the start are placed before the map shows.
    static constexpr float kNearModelRadius = 200.0f;

    CWorld();
    // Deletes the ground when it is still set and frees the quadtree; the objects and the
    // models are deleted by OnExit.
    virtual ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Lookups, front to back; the first match wins.
    CGameActor* FindActor(int id) const;
    // The player for the player's own id, else FindActor.
    CGameActor* GetGameActor(int id) const;
    CItem* FindItem(int id) const;
    CSkill* FindGroundSkill(int id) const;
    bool IsMarkedActor(int id) const;

    // A new player, kept in `player` and appended to `objects`.
    void CreatePlayer();
    // Deletes the object when it is in `objects` (later, when a tick is walking the
    // list), first taking it out of the id lists and the player.
    void RemoveObject(CGameObject* object);
    // Deletes a free object (an attached sprite) when it is in `objects`.
    void DeleteMsgEffect(CGameObject* object) { RemoveObject(object); }
    bool RemoveActor(int id);
    bool RemoveItem(int id);
    // False while the skill asks to stay: its id is tried again every tick.
    bool RemoveGroundSkill(int id);
    // Empties the lists, then deletes every object (map exit, re-entry of the same map).
    // The rule of every removal: no list names an object while it is being deleted.
    void ClearObjects();

    // The actor-marking switch: the player marks targets for the homunculus while the
    // player's own homunculus is present (its entry and information notices set that,
    // its leaving clears it), as its script acts on marked actors.
    static bool IsMarkingActors();
    // Marked actors, while the marking switch is on.
    void MarkActor(int id);
    void ClearMarkedActors() { markedActorIds.clear(); }
    void PruneMarkedActors();

    // One logic tick: the models the loader has finished enter the quadtree, every object
    // steps (finished ones are deleted), the deferred ground skills are tried again.
    void OnProcess();
    // Leaves the map: waits for the loader, frees the quadtree, the objects, the models
    // and the ground, gives back the map's resources and unloads the unused ones.
    void OnExit();

    // Loads the map the game mode names; false (after one message box) when the world,
    // attribute or ground file is missing or unusable, the world then as empty as before.
    bool LoadMap();
    // The map's effect and sound emitters.
    void AddMapObjects();
    // Waits for the loader to end, then forgets what it had still to do.
    void WaitForModelLoader();
    // The quadtree over the ground with the models placed so far.
    void BuildQuadTree();

    // Map queries over the attribute grid and the solid models.
    float GetHeightAt(const C3dVector& point) const;

    // The versus rules of the map, read from its flags.
    bool IsPartyVersusMap() const { return mapKindFlag1 != 0 || mapKindFlag4 != 0; }
    bool IsGuildWarMap() const { return mapKindFlag2 != 0; }
    bool IsTeamMap() const { return mapKindFlag3 != 0; }

    CGameMode* gameMode = nullptr;
    std::vector<CGameObject*> objects; // owned; null entries are objects deleted during a walk
    std::vector<CGameActor*> actors;
    std::vector<CItem*> items;
    std::vector<CSkill*> groundSkills;
    C3dGround15* ground = nullptr; // owned
    CPlayer* player = nullptr;
    C3dAttr* attr = nullptr;       // the resource cache's, held locked while the map is loaded
    std::vector<C3dModel*> models; // owned
    std::atomic<LONG> pendingModelCount{0};
    // The map flags the map-type and map-property notices set to 1 (0 when the world is made).
    // 1: ranking map, players are opponents unless in the own party (other actors' names
    //    may be hidden); 2: guild war, players are opponents unless in the own or an allied
    //    guild (guild emblems are shown); 3: map type 19, actors of the player's team byte
    //    are allies (no guild emblems even with the second); 4: map kind 2, players are
    //    opponents unless in the own party.
    int mapKindFlag1 = 0;
    int mapKindFlag2 = 0;
    int mapKindFlag3 = 0;
    int mapKindFlag4 = 0;
    CQuadTreeNode quadTree;
    const CQuadTreeNode* resQuadTree = nullptr; // the world resource's
    std::vector<int> deferredSkillIds;
    std::vector<int> markedActorIds;

    // The map light of the last load.
    C3dVector lightDir{0.0f, 1.0f, 0.0f};
    C3dVector diffuse{1.0f, 1.0f, 1.0f};
    C3dVector ambient{0.0f, 0.0f, 0.0f};

private:
    friend DWORD ModelLoaderThread(void* parameter);

    // The models the loader finished, waiting for the main thread.
    std::vector<C3dModel*> TakeLoadedModels();
    // Unlinks the object from the id lists and the player.
    void Unlink(const CGameObject* object);
    // The solid models of the leaf holding (x, z).
    template <class Fn> bool ForSolidModels(float x, float z, Fn fn) const;
    // Undoes a load that stopped part way.
    void ForgetMap();
    void LoadModelsNear(const C3dVector& start);
    void StartModelLoader();
    void ShowLoadingStep(int step);

    char m_mapName[40] = {};
    C3dWorldRes* m_worldRes = nullptr; // held locked while the map is loaded
    int m_walking = 0;                 // a tick is walking `objects`
    std::vector<CGameObject*> m_deleteAfterWalk;

    // The loader thread and what it shares with the main thread.
    HANDLE m_loaderThread = nullptr;
    std::vector<std::pair<float, C3dWorldModelInfo>> m_farModels; // the loader's own while it runs
    std::mutex m_loadedLock;
    std::vector<C3dModel*> m_loadedModels;
    int m_lastLoadingStep = -1;
};

// The loader thread: places the far models, nearest first, and hands each to the world.
DWORD ModelLoaderThread(void* parameter);
