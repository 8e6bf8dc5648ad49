// The player's current and maximum HP and SP, kept masked so that a plain search of the
// process memory does not find them. Every store takes fresh masks and a fresh place.
#pragma once

#include <array>
#include <cstdint>

class CProtectedVitals {
public:
    enum Kind { HP, MAX_HP, SP, MAX_SP, KIND_COUNT };

    // The store's form: five slot choices and five blocks of twelve words. Value k lies in
    // block k at the word its slot choice names, masked by word k of the last block; the
    // last slot choice is the seed of the masks and of the noise around them.
    static constexpr int kSlotCount = KIND_COUNT + 1;
    static constexpr int kBlockWords = 12;
    using Block = std::array<std::uint32_t, kBlockWords>;

    CProtectedVitals();

    // 0 for a value not stored since the last Clear.
    std::int32_t Get(Kind kind) const;
    void Set(Kind kind, std::int32_t value);
    // Forgets the four values and takes new masks.
    void Clear();

    // The store as it is kept, which the replay snapshot copies as it stands.
    std::array<std::uint32_t, kSlotCount>& SlotChoices() { return m_slotChoices; }
    std::array<Block, kSlotCount>& Blocks() { return m_blocks; }

private:
    std::uint32_t NextMask();

    std::array<std::uint32_t, kSlotCount> m_slotChoices{};
    std::array<Block, kSlotCount> m_blocks{};
};
