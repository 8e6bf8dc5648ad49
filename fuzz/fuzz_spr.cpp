// Sprite files through CSprRes::Load, with and without halving.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/spr_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    const char* path = fuzzsupport::WriteDataFile("sprite\\fuzz.spr", data, size);
    for (int halve = 0; halve < 2; ++halve) {
        g_halveSpriteWidth = halve != 0;
        g_halveSpriteHeight = halve != 0;
        CSprRes spr;
        spr.Load(path);
    }
    return 0;
}
