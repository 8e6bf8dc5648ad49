// Model action descriptions through CRmaRes, then its queries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "graphics/formats/rma_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    CRmaRes rma;
    rma.ReadText(std::string(reinterpret_cast<const char*>(data), size));
    volatile unsigned sink = 0;
    for (int a = -1; a <= static_cast<int>(rma.m_actions.size()); ++a) {
        sink = sink + static_cast<unsigned>(rma.GetFirstValue(a)) + static_cast<unsigned>(rma.GetFirstListValue(a)) +
               static_cast<unsigned char>(rma.GetRsxName(a)[0]);
    }
    return 0;
}
