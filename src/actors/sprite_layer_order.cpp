/*
 * Maps a drawing pass to a sprite layer by fixed arithmetic, except for two passes per direction
 * that are looked up in the priority table.
 */
#include "actors/sprite_layer_order.h"

#include "graphics/formats/imf_res.h"

namespace {

int TableLayer(const CImfRes* table, int priority, int action, int frame) {
    return table != nullptr ? table->GetLayerAtPriority(priority, action, frame) : -1;
}

} // namespace

int GetSpriteLayerForPass(const CImfRes* table, int pass, int direction, int action, int frame) {
    if (direction >= 2 && direction <= 5) {
        if (pass == 7) {
            return 7;
        }
        if (pass == 6 || pass == 5) {
            return TableLayer(table, pass - 5, action, frame);
        }
        // Passes 4 to 0 give layers 2 to 6.
        return 6 - pass;
    }
    if (pass == 7 || pass == 6) {
        return TableLayer(table, pass - 6, action, frame);
    }
    return 7 - pass;
}
