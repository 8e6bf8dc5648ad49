// The sprite reader on any input, with and without halving, then the images' sizes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/spr_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzzsupport::WriteInput("fuzz.spr", data, size);
    double sum = 0.0;
    for (int halve = 0; halve < 2; ++halve) {
        g_halveSpriteWidth = halve != 0;
        g_halveSpriteHeight = halve != 0;
        CSprRes spr;
        if (spr.Load(path)) {
            for (const auto& image : spr.m_images[CSprRes::SPRITE_PALETTE]) {
                sum += image->GetFullWidth() + static_cast<double>(image->pixels.size());
            }
        }
    }
    fuzzsupport::Keep(sum);
    return 0;
}
