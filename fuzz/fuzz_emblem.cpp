// The emblem reader on any input: whatever the bytes, a 24 x 24 emblem results.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "graphics/formats/emblem_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CEmblemRes emblem;
    if (!emblem.Load(fuzzsupport::WriteInput("fuzz.ebm", data, size)) || emblem.m_bitmap.m_width > 24 ||
        emblem.m_bitmap.m_height > 24 || emblem.m_bitmap.GetData() == nullptr) {
        std::abort();
    }
    fuzzsupport::Keep(emblem.m_bitmap.GetPixel(0, 0));
    return 0;
}
