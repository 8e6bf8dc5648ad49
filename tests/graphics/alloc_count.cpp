/*
 * Replaces the program's global operator new and delete so that a test can tell how many heap
 * allocations a stretch of code makes. The new forms go through one helper, which bumps a shared
 * atomic counter while the switch is on and then calls malloc. Turning the switch on does not
 * reset the total, so a test compares the values before and after.
 */
#include "alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Every replaced form allocates with malloc and frees with free, so memory never
// passes between this family and another (the sanitizers check the pairing).
void* Allocate(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which the throwing forms would take for a failure, so a size of 0
    // asks for 1 byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

namespace testsupport {

void SetCountAllocations(bool on) { g_counting.store(on, std::memory_order_relaxed); }

long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

} // namespace testsupport

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
