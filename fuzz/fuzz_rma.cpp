// The model-action reader on any input, then its queries.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/rma_res.h"

// Queries the model-action reader even when the load fails, since the result of Load is not
// tested.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CRmaRes rma;
    rma.Load(fuzzsupport::WriteInput("fuzz.rma", data, size));
    double sum = 0.0;
    // Starts at -1 and ends one past the last action, so bad indexes are queried too.
    for (int a = -1; a <= static_cast<int>(rma.m_actions.size()); ++a) {
        sum += static_cast<double>(rma.GetFirstValue(a)) + rma.GetFirstListValue(a) + rma.GetRsxName(a)[0];
    }
    fuzzsupport::Keep(sum);
    return 0;
}
