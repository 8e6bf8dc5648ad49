#include "state/protected_vitals.h"

#include "platform/win32/win_time.h"

namespace {

constexpr std::uint32_t kFirstSeed = 0x9E3779B9u;
constexpr int kSeed = CProtectedVitals::KIND_COUNT;  // the slot choice that holds the seed
constexpr int kMasks = CProtectedVitals::KIND_COUNT; // the block that holds the masks

} // namespace

// The game state is a global built before the entry function: nothing here may ask the
// clock or any other object yet. Every value reads 0 until it is stored.
CProtectedVitals::CProtectedVitals() { m_slotChoices[kSeed] = kFirstSeed; }

std::uint32_t CProtectedVitals::NextMask() {
    // xorshift32: a seed other than 0 never becomes 0.
    std::uint32_t& seed = m_slotChoices[kSeed];
    if (seed == 0) {
        seed = kFirstSeed;
    }
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

std::int32_t CProtectedVitals::Get(Kind kind) const {
    const std::uint32_t stored = m_blocks[kind][m_slotChoices[kind] % kBlockWords];
    return static_cast<std::int32_t>(stored ^ m_blocks[kMasks][kind]);
}

void CProtectedVitals::Set(Kind kind, std::int32_t value) {
    Block& block = m_blocks[kind];
    for (std::uint32_t& word : block) {
        word = NextMask();
    }
    const std::uint32_t mask = NextMask();
    const std::uint32_t slot = NextMask() % kBlockWords;
    m_slotChoices[kind] = slot;
    m_blocks[kMasks][kind] = mask;
    block[slot] = static_cast<std::uint32_t>(value) ^ mask;
}

void CProtectedVitals::Clear() {
    m_slotChoices[kSeed] ^= timeGetTime();
    for (std::uint32_t& word : m_blocks[kMasks]) {
        word = NextMask();
    }
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        Set(static_cast<Kind>(kind), 0);
    }
}
