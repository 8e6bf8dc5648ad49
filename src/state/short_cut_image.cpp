/*
 * Converts short-cut slots to and from their packed byte image, field by field, so that padding in
 * the slot structure never reaches the image. Both functions must keep the order kind, id, count.
 */
#include "state/short_cut_image.h"

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"

std::vector<BYTE> MakeShortCutImage(const SShortCutSlot* slots, int count) {
    CByteWriter writer;
    for (int i = 0; i < count; ++i) {
        writer.U8(slots[i].kind);
        writer.U32(slots[i].id);
        writer.U16(slots[i].count);
    }
    return std::vector<BYTE>(writer.Data().begin(), writer.Data().end());
}

void ReadShortCutImage(const BYTE* bytes, std::size_t size, SShortCutSlot* slots, int count) {
    // A null image is read as an empty one and changes no slot.
    CByteReader reader(bytes, bytes != nullptr ? size : 0);
    // Checking for a whole slot each time means 15 bytes fill two slots and leave the third
    // untouched.
    for (int i = 0; i < count && reader.Remaining() >= kShortCutSlotImageSize; ++i) {
        slots[i].kind = reader.U8();
        slots[i].id = reader.U32();
        slots[i].count = reader.U16();
    }
}
