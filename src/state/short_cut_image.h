// The byte image of short-cut slots as a replay snapshot stores them: per slot a byte
// (kind), a u32 (id) and a u16 (count or level), little-endian, 7 bytes without padding.
// Slots 0 to 35 make the 252-byte bar block, slots 36 and 37 the 14-byte extra block.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win32/win_types.h"

struct SShortCutSlot;

constexpr std::size_t kShortCutSlotImageSize = 7;

std::vector<BYTE> MakeShortCutImage(const SShortCutSlot* slots, int count);
// Fills up to `count` slots from the image; a slot the bytes do not wholly hold is left as
// it was (the reader clears the block first).
void ReadShortCutImage(const BYTE* bytes, std::size_t size, SShortCutSlot* slots, int count);
