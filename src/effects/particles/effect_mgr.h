// The particle-effect manager: the singleton that start-up creates before the particle
// memory pools. The effect catalogue, its allocators and the per-map definitions join it
// with the particle effects.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "foundation/3d_vector.h"

class C3dMatrix;
class CGameObject;

class CEffectMgr {
public:
    CEffectMgr();
    virtual ~CEffectMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEffectMgr* GetInstance();

    bool IsOk() const { return m_isRegistered; }

    // Releases and deletes the effects queued for deletion and empties the queue; the
    // renderer calls it once per drawn frame. Effects are queued only once the particle
    // effects exist, so the queue is empty until then.
    void FlushDeleted();

    // Whether a particle effect type of the id exists. The particle catalogue registers
    // its types; until it exists there are none.
    bool IsRegisteredType(int type) const { return m_types.count(type) != 0; }
    void RegisterType(int type) { m_types.insert(type); }
    // Starts a particle effect of the type at the position (owner may be null; duration
    // -1: as long as the effect lasts). Until the particle effects exist the request is
    // only kept.
    void LaunchEffect(CGameObject* owner, int type, const C3dVector& position, int parameter, int duration);
    struct SLaunch;
    // The owner's running effect of the type (owner ids are the render objects' server
    // ids, 0 without an owner), or null.
    SLaunch* FindEffect(int ownerId, int type);
    // Ends the owner's effect of the type; false when there was none.
    bool StopEffect(int ownerId, int type);
    // Queues every effect for deletion and flushes the queue (map exit).
    void RemoveAllEffects();
    // The current map's own effect definitions (its script under "Lua Files\EffectTool\").
    void LoadMapEffectTool(const char* mapName);
    // Draws every effect once per frame.
    void Render(const C3dMatrix& view);

    struct SLaunch {
        CGameObject* owner;
        int ownerId;
        int type;
        C3dVector position;
        int parameter;
        int duration;
        int extraParameter; // -1: none
    };
    const std::vector<SLaunch>& GetLaunches() const { return m_launches; }
    const std::string& GetEffectToolMap() const { return m_effectToolMap; }
    int GetRenderCount() const { return m_renderCount; }

private:
    bool m_isRegistered = false;
    std::set<int> m_types;
    std::vector<SLaunch> m_launches;
    std::string m_effectToolMap;
    int m_renderCount = 0;
};
