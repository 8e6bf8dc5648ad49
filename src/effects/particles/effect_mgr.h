// The particle-effect manager: owns every particle effect, makes them by type id through
// its registry of allocators, keeps them by owner key, steps them once per logic tick,
// draws them once per frame and deletes the stopped ones at the end of the drawn frame.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CAllocator;
class CEffect;
struct SEffectTypeRow;

class CEffectMgr {
public:
    // Effect type ids the manager launches at most.
    static constexpr int kMaxType = 60000;
    // The hat effects are this id plus their 1-based table index.
    static constexpr int kHatTypeBase = 2344;

    CEffectMgr();
    virtual ~CEffectMgr();
    CEffectMgr(const CEffectMgr&) = delete;
    CEffectMgr& operator=(const CEffectMgr&) = delete;

    // False when the instance exists already, could not be made or its registry could
    // not be filled (nothing of it is kept then).
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEffectMgr* GetInstance();

    // The registry's fixed table; tests may put another in its place (nullopt restores
    // the built-in one).
    static std::span<const SEffectTypeRow> GetTypeTable();
    static void SetTypeTable(std::optional<std::span<const SEffectTypeRow>> rows);

    bool IsOk() const { return m_isRegistered; }

    // Fills the registry from the type table and the script's hat table.
    bool RegisterAllocators();
    // Takes the allocator; false (and the allocator deleted) when the id is present.
    bool AddAllocator(int type, CAllocator* allocator);
    bool IsRegisteredType(int type) const { return m_allocators.count(type) != 0; }
    CEffect* CreateByType(int type);

    // A new (or, for an m_unique effect of the owner, the running) effect; null when the
    // type is refused or nothing could be made. targetKey 0: no target; param -1: the
    // class's own m_param.
    CEffect* LaunchEffect(int ownerKey, int type, float x, float y, float z, int targetKey, int param);
    void RegisterEffect(int ownerKey, CEffect* effect);

    CEffect* FindEffect(int ownerKey, int type) const;
    bool HasEffect(int ownerKey, int type) const { return FindEffect(ownerKey, type) != nullptr; }
    // The index-th placed effect of one of the four map-definition types, or null.
    CEffect* GetTypedEffect(int type, unsigned index) const;

    void StopEffect(int ownerKey, int type);
    // Queues the effect once; `removeFromOwner` false is for the tick's sweep, which
    // drops the list entry itself.
    void StopEffectObject(CEffect* effect, bool removeFromOwner);
    void QueueOwnerEffects(int ownerKey);
    void RemoveAllEffects();
    // Releases and deletes the queued effects; the renderer calls it once per drawn frame.
    void FlushDeleted();
    void AddToTypeIndex(CEffect* effect);

    // One logic tick of every effect: the dead leave, the rest step.
    void ProcessEffects();
    // Draws every visible effect.
    void RenderEffects();
    // Applies the current map's effect definitions (its "Lua Files\EffectTool\" script)
    // to the placed effects of the four indexed types; the argument is not used.
    void LoadMapEffectInfo(int);
    // Whether the script state holds the map's version or emitter global already (the
    // path is not used).
    bool IsMapEffectInfoLoaded(const std::string& path, const std::string& mapName);
    // The reading functions of the format versions 0 and 1, and of version 2.
    void ReadMapEffectInfoV1(const std::string& mapName);
    void ReadMapEffectInfoV2(const std::string& mapName);

    // Effects waiting for deletion, and the owner lists by owner key.
    std::size_t GetQueuedCount() const { return m_deleteQueue.size(); }
    const std::map<int, std::list<CEffect*>>& GetOwnerEffects() const { return m_ownerEffects; }
    // Whether the effect is in an owner list (compared by address only).
    bool IsLaunched(const CEffect* effect) const;

private:
    static bool IsIndexedType(int type);
    void DropFromOwner(CEffect* effect);
    void DropFromTypeIndex(CEffect* effect);

    bool m_isRegistered = false;
    std::map<int, CAllocator*> m_allocators;
    std::map<int, std::list<CEffect*>> m_ownerEffects;
    std::vector<CEffect*> m_deleteQueue;
    std::map<int, std::vector<CEffect*>> m_typeIndex;
    const CEffect* m_sweeping = nullptr; // the effect the tick's sweep is looking at
};
