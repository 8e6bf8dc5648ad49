// The effect factories of the manager's type registry: one allocator object per effect
// type id, each making a default-constructed effect of its class.
#pragma once

#include <new>

class CEffect;

class CAllocator {
public:
    virtual ~CAllocator() = default;
    // A new effect, not yet known to the manager; null when memory runs out.
    virtual CEffect* Create() = 0;
};

template <class T> class CEffectAllocator : public CAllocator {
public:
    CEffect* Create() override { return new (std::nothrow) T; }
};

// One row of the registry's table: the type ids first..last create the class that
// `make` builds allocators for.
struct SEffectTypeRow {
    int first;
    int last;
    CAllocator* (*make)();
};

template <class T> CAllocator* MakeEffectAllocator() { return new (std::nothrow) CEffectAllocator<T>; }
