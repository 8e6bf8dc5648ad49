// The particle-effect manager: the singleton that start-up creates before the particle
// memory pools. The effect catalogue, its allocators and the per-map definitions join it
// with the particle effects.
#pragma once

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

private:
    bool m_isRegistered = false;
};
