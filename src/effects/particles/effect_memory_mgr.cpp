/*
 * Recycles particles through one pool per kind, so that effects can spawn and drop them without
 * going to the heap each time. The New functions take a particle from the pool of their kind and
 * write that kind into it; FreeParticle reads it back to find the same pool. A particle therefore
 * has to keep its m_kind while it is out. One global manager owns the pools, and before it is
 * created or after it is destroyed the New functions return null and FreeParticle does nothing.
 */
#include "effects/particles/effect_memory_mgr.h"

#include <cstdio>
#include <new>

#include "effects/particles/ez2str_particle.h"
#include "effects/particles/multi_tex_particle.h"
#include "effects/particles/particle.h"
#include "effects/particles/sprite_particle.h"
#include "platform/win32/message_box.h"

// The pool's mark on a particle that waits in its free list.
class CParticlePoolAccess {
public:
    static bool IsInPool(const CParticle& particle) { return particle.m_inPool; }
    static void SetInPool(CParticle& particle, bool inPool) { particle.m_inPool = inPool; }
};

namespace {

CEffectMemoryMgr* g_instance = nullptr;

// A first-in, first-out free list over a ring that only grows: once it holds as many
// particles as were ever out at once, taking and giving back allocate nothing.
template <class T> class CEffectMemoryPool : public IEffectMemoryPool {
public:
    CEffectMemoryPool() = default;
    // Deletes just the waiting particles, walking from the head around the ring; those handed out
    // are not in it.
    ~CEffectMemoryPool() override {
        for (std::size_t i = 0; i < m_count; ++i) {
            delete m_ring[(m_head + i) % m_ring.size()];
        }
    }
    CEffectMemoryPool(const CEffectMemoryPool&) = delete;
    CEffectMemoryPool& operator=(const CEffectMemoryPool&) = delete;

    CParticle* Alloc() override {
        // A new particle is made only when none waits. Its position and flags are placeholders
        // that NewOfKind overwrites.
        if (m_count == 0) {
            T* made = new (std::nothrow) T(C3dVector{0.0f, 0.0f, 0.0f}, -1);
            return made;
        }
        T* particle = m_ring[m_head];
        m_ring[m_head] = nullptr;
        m_head = (m_head + 1) % m_ring.size();
        --m_count;
        // The mark has to be cleared on the way out, or the next Free would refuse the particle.
        CParticlePoolAccess::SetInPool(*particle, false);
        particle->Reset();
        return particle;
    }

    bool Free(CParticle* particle) override {
        // A particle entered twice would later be handed to two effects at once, so one that is
        // already waiting is refused.
        if (CParticlePoolAccess::IsInPool(*particle)) {
            return false;
        }
        // Growing a full ring first also covers the empty one at the start, where the modulo below
        // would divide by zero.
        if (m_count == m_ring.size()) {
            Grow();
        }
        // The cast relies on the caller choosing the pool by the particle's own kind; the pool
        // does not check the class.
        m_ring[(m_head + m_count) % m_ring.size()] = static_cast<T*>(particle);
        ++m_count;
        CParticlePoolAccess::SetInPool(*particle, true);
        return true;
    }

    std::size_t GetFreeCount() const override { return m_count; }

private:
    // Doubles the ring, the waiting particles first in their order.
    void Grow() {
        // The sizes go 16, 32, 64. The waiting particles are unrolled to start at slot 0, because
        // their wrapped places depend on the old size: with 16 waiting and the head at 10, slots
        // 10 to 15 come first, then 0 to 9.
        std::vector<T*> ring(m_ring.empty() ? 16 : m_ring.size() * 2, nullptr);
        for (std::size_t i = 0; i < m_count; ++i) {
            ring[i] = m_ring[(m_head + i) % m_ring.size()];
        }
        m_ring.swap(ring);
        m_head = 0;
    }

    std::vector<T*> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

IEffectMemoryPool* MakePool(int kind) {
    switch (kind) {
    case PARTICLE_QUAD: return new (std::nothrow) CEffectMemoryPool<CParticle>;
    case PARTICLE_SPRITE: return new (std::nothrow) CEffectMemoryPool<CSpriteParticle>;
    case PARTICLE_STR: return new (std::nothrow) CEffectMemoryPool<CEZ2STRParticle>;
    case PARTICLE_MULTITEX: return new (std::nothrow) CEffectMemoryPool<CMultiTexParticle>;
    default: return nullptr;
    }
}

// The factories' common part: the particle with the kind, position and flags written.
CParticle* NewOfKind(int kind, const C3dVector& pos, int renderFlags) {
    CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
    if (pools == nullptr) {
        return nullptr;
    }
    CParticle* particle = pools->Alloc(kind);
    if (particle == nullptr) {
        return nullptr;
    }
    // Written after Alloc, since a reused particle has just been Reset.
    particle->m_kind = kind;
    particle->m_pos = pos;
    particle->m_renderFlags = renderFlags;
    return particle;
}

} // namespace

CEffectMemoryMgr::~CEffectMemoryMgr() {
    for (IEffectMemoryPool* pool : m_pools) {
        delete pool;
    }
}

// Also returns false when an instance exists already; that one is kept.
bool CEffectMemoryMgr::CreateInstance() {
    if (g_instance != nullptr) {
        return false;
    }
    auto* made = new (std::nothrow) CEffectMemoryMgr;
    if (made == nullptr) {
        return false;
    }
    g_instance = made;
    made->m_ready = made->InitPools();
    if (!made->m_ready) {
        // The destructor deletes the pools made before the failure.
        delete made;
        g_instance = nullptr;
        return false;
    }
    return true;
}

void CEffectMemoryMgr::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CEffectMemoryMgr* CEffectMemoryMgr::GetInstance() { return g_instance; }

bool CEffectMemoryMgr::InitPools() {
    for (int kind = 0; kind < PARTICLE_KIND_COUNT; ++kind) {
        // The kind is the index into m_pools, so each pool has to be added at its own number. A
        // second call on a filled manager stops here at kind 0.
        if (m_pools.size() != static_cast<std::size_t>(kind)) {
            MessageBoxA(nullptr, "Input sequence is incorrect.", "CEffectMemoryMgr error", MB_OK);
            return false;
        }
        IEffectMemoryPool* pool = MakePool(kind);
        if (pool == nullptr) {
            return false;
        }
        m_pools.push_back(pool);
    }
    return true;
}

CParticle* CEffectMemoryMgr::Alloc(int kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= m_pools.size()) {
        return nullptr;
    }
    return m_pools[kind]->Alloc();
}

void CEffectMemoryMgr::Free(int kind, CParticle* particle) {
    if (particle == nullptr || kind < 0 || static_cast<std::size_t>(kind) >= m_pools.size()) {
        return;
    }
    // A refused free is counted and reported but changes nothing else, so the particle keeps its
    // single place in the pool.
    if (!m_pools[kind]->Free(particle)) {
        ++m_refusedFrees;
        std::fprintf(stderr, "CEffectMemoryMgr: particle of kind %d freed twice; the second free is ignored\n", kind);
    }
}

CParticle* NewParticle(const C3dVector& pos, int renderFlags) { return NewOfKind(PARTICLE_QUAD, pos, renderFlags); }

CSpriteParticle* NewSpriteParticle(const C3dVector& pos, int renderFlags) {
    // The cast holds because MakePool gives this kind a pool that builds CSpriteParticle; the two
    // functions below rely on the same pairing.
    return static_cast<CSpriteParticle*>(NewOfKind(PARTICLE_SPRITE, pos, renderFlags));
}

CEZ2STRParticle* NewStrParticle(const C3dVector& pos, int renderFlags) {
    return static_cast<CEZ2STRParticle*>(NewOfKind(PARTICLE_STR, pos, renderFlags));
}

CMultiTexParticle* NewMultiTexParticle(const C3dVector& pos, int renderFlags) {
    return static_cast<CMultiTexParticle*>(NewOfKind(PARTICLE_MULTITEX, pos, renderFlags));
}

void FreeParticle(CParticle* particle) {
    CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
    if (particle == nullptr || pools == nullptr) {
        return;
    }
    pools->Free(particle->m_kind, particle);
}
