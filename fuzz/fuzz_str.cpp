// The effect-animation reader on any input, with every key and texture look-up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "graphics/formats/ezeffect_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CEZeffectRes effect;
    if (!effect.Load(fuzzsupport::WriteInput("fuzz.str", data, size))) {
        return 0;
    }
    float sum = 0.0f;
    // Runs one step outside the range on both sides: with 2 layers it asks for -1, 0, 1 and 2.
    for (int layer = -1; layer <= effect.GetLayerCount(); ++layer) {
        const CEZeffectLayer* entry = effect.GetLayer(layer);
        if (entry == nullptr) {
            // Without a layer the texture look-up is still called, so it meets the bad layer index
            // as well.
            effect.GetTexture(layer, 0);
            continue;
        }
        for (int k = 0; k < entry->keyCount; ++k) {
            sum += entry->keys[k].x + entry->keys[k].color[3];
        }
        for (int i = -1; i <= entry->texCount; ++i) {
            effect.GetTexture(layer, i);
            effect.GetTextureInFolder(layer, i, "fuzz\\");
        }
        // Reads every name slot, whatever texCount says, so each must hold a terminated string.
        for (const char* name : entry->texNames) {
            sum += static_cast<float>(std::strlen(name));
        }
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
