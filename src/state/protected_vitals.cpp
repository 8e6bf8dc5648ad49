#include "state/protected_vitals.h"

#include "platform/win32/win_time.h"

namespace {

constexpr std::uint32_t kFirstSeed = 0x9E3779B9u;

} // namespace

// The game state is a global built before the entry function: nothing here may ask the
// clock or any other object yet. Every value reads 0 until it is stored.
CProtectedVitals::CProtectedVitals() : m_seed(kFirstSeed) {}

std::uint32_t CProtectedVitals::NextMask() {
    // xorshift32: a seed other than 0 never becomes 0.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return m_seed;
}

std::int32_t CProtectedVitals::Get(Kind kind) const {
    return static_cast<std::int32_t>(m_stored[kind] ^ m_masks[kind]);
}

void CProtectedVitals::Set(Kind kind, std::int32_t value) {
    m_masks[kind] = NextMask();
    m_stored[kind] = static_cast<std::uint32_t>(value) ^ m_masks[kind];
}

void CProtectedVitals::Clear() {
    m_seed ^= timeGetTime();
    if (m_seed == 0) {
        m_seed = kFirstSeed;
    }
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        m_masks[kind] = NextMask();
        m_stored[kind] = m_masks[kind];
    }
}

std::array<std::uint32_t, CProtectedVitals::kRawWordCount> CProtectedVitals::GetRawWords() const {
    std::array<std::uint32_t, kRawWordCount> words{};
    words[0] = m_seed;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        words[1 + kind] = m_masks[kind];
        words[1 + KIND_COUNT + kind] = m_stored[kind];
    }
    return words;
}

void CProtectedVitals::SetRawWords(const std::array<std::uint32_t, kRawWordCount>& words) {
    m_seed = words[0] != 0 ? words[0] : kFirstSeed;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        m_masks[kind] = words[1 + kind];
        m_stored[kind] = words[1 + KIND_COUNT + kind];
    }
}
