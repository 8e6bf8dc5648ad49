// Palette files through CPaletteRes::Load.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/palette_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    CPaletteRes palette;
    palette.Load(fuzzsupport::WriteDataFile("palette\\fuzz.pal", data, size));
    return 0;
}
