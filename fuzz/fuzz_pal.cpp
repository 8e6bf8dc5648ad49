// The palette reader on any input.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/palette_res.h"

// Loads any bytes as a palette file and reads entry 255 only when the load succeeds; rejected
// input ends quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CPaletteRes palette;
    if (palette.Load(fuzzsupport::WriteInput("fuzz.pal", data, size))) {
        fuzzsupport::Keep(palette.m_palette[255]);
    }
    return 0;
}
