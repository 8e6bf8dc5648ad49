// The global character record: the character-list entry of the character being made or
// chosen, with its slot number and sex beside it. The make-character window fills it and
// the login mode builds its make-character request from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/win_types.h"

struct SCharacterRecord {
    static constexpr std::size_t kSize = 152;
    // Offsets of the entry's fields that windows read.
    static constexpr std::size_t kSlotOffset = 118;

    BYTE bytes[kSize] = {};
    std::int16_t slot = 0;
    BYTE sex = 0;
};

extern SCharacterRecord g_CharacterRecord;
