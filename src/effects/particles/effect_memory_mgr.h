// The particle memory pools: one free list per particle kind, first in, first out. A
// particle taken from a pool is reset and handed out again instead of being made anew;
// particles go back to the heap only when the pools are destroyed at shut-down. The
// manager is created right after the effect manager and destroyed right before it.
// Effects use the factories and FreeParticle below, never the manager itself.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/3d_vector.h"

class CParticle;
class CSpriteParticle;
class CEZ2STRParticle;
class CMultiTexParticle;

// One pool of particles of one class.
class IEffectMemoryPool {
public:
    virtual ~IEffectMemoryPool() = default;
    virtual CParticle* Alloc() = 0;
    // False when the particle is in this pool already.
    virtual bool Free(CParticle* particle) = 0;
    // Particles waiting in the free list.
    virtual std::size_t GetFreeCount() const = 0;
};

class CEffectMemoryMgr {
public:
    virtual ~CEffectMemoryMgr();
    CEffectMemoryMgr(const CEffectMemoryMgr&) = delete;
    CEffectMemoryMgr& operator=(const CEffectMemoryMgr&) = delete;

    // False when the instance exists already, could not be made or its pools could not
    // be set up (the instance is then deleted again).
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEffectMemoryMgr* GetInstance();

    // Makes the four pools in kind order; before each, the list must hold exactly the
    // pools of the kinds below it, else a box says so and the result is false (the pools
    // made so far stay).
    bool InitPools();
    bool IsReady() const { return m_ready; }

    // A particle of the kind (reset when recycled, new when the pool is empty); null for
    // an unknown kind or when memory runs out.
    CParticle* Alloc(int kind);
    // Puts the particle at the back of its kind's free list, unreset. A particle that is
    // in a free list already is refused (and reported), so it is never handed out twice.
    void Free(int kind, CParticle* particle);

    // The pool of kind k is element k.
    const std::vector<IEffectMemoryPool*>& GetPools() const { return m_pools; }
    // Frees refused so far because the particle was in its pool already.
    int GetRefusedFrees() const { return m_refusedFrees; }

private:
    CEffectMemoryMgr() = default;

    bool m_ready = false;
    std::vector<IEffectMemoryPool*> m_pools; // the pool of kind k is element k
    int m_refusedFrees = 0;
};

// A particle of kind 0, 1, 2 or 3 at the position with the render flags, or null when
// the pools do not exist or cannot supply one (the caller then skips the particle).
CParticle* NewParticle(const C3dVector& pos, int renderFlags);
CSpriteParticle* NewSpriteParticle(const C3dVector& pos, int renderFlags);
CEZ2STRParticle* NewStrParticle(const C3dVector& pos, int renderFlags);
CMultiTexParticle* NewMultiTexParticle(const C3dVector& pos, int renderFlags);
// Gives the particle back to the pool of its kind. Not to be used afterwards.
void FreeParticle(CParticle* particle);
