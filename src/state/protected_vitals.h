// The player's current and maximum HP and SP, kept masked so that a plain search of the
// process memory does not find them. Every store takes fresh masks.
#pragma once

#include <array>
#include <cstdint>

class CProtectedVitals {
public:
    enum Kind { HP, MAX_HP, SP, MAX_SP, KIND_COUNT };

    CProtectedVitals();

    // 0 for a value not stored since the last Clear.
    std::int32_t Get(Kind kind) const;
    void Set(Kind kind, std::int32_t value);
    // Forgets the four values and takes new masks.
    void Clear();

    // The store as it is kept: the seed, the four masks, the four stored words.
    static constexpr int kRawWordCount = 1 + 2 * KIND_COUNT;
    std::array<std::uint32_t, kRawWordCount> GetRawWords() const;
    // Takes a store back in that form (a seed of 0 becomes the first seed).
    void SetRawWords(const std::array<std::uint32_t, kRawWordCount>& words);

private:
    std::uint32_t NextMask();

    std::uint32_t m_seed;
    std::array<std::uint32_t, KIND_COUNT> m_masks{};
    std::array<std::uint32_t, KIND_COUNT> m_stored{};
};
