// Emblem files through CEmblemRes: whatever the bytes, a 24 x 24 emblem results.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "graphics/formats/emblem_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    CEmblemRes emblem;
    emblem.LoadFromData(data, static_cast<DWORD>(size));
    if (emblem.m_bitmap.m_width > 24 || emblem.m_bitmap.m_height > 24 || emblem.m_bitmap.GetData() == nullptr) {
        std::abort();
    }
    return 0;
}
