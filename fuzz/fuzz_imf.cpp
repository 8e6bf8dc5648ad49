// The layer-priority reader on any input, with its queries in and out of range.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/imf_res.h"

// Walks layers, actions and motions of a loaded file and puts three queries to each combination.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CImfRes imf;
    if (!imf.Load(fuzzsupport::WriteInput("fuzz.imf", data, size))) {
        return 0;
    }
    double sum = 0.0;
    int layers = imf.GetLayerCount();
    // Each level runs from -1 to its count inclusive: two layers give -1, 0, 1 and 2. The cap of
    // 64 per level keeps the nested loops finite in practice.
    for (int layer = -1; layer <= layers && layer < 64; ++layer) {
        int actions = imf.GetActionCount(layer);
        sum += imf.GetMaxMotionCount(layer);
        for (int action = -1; action <= actions && action < 64; ++action) {
            // Layer and action may already be out of range here, so the count queries are tested
            // with bad indices too.
            int motions = imf.GetMotionCount(layer, action);
            for (int motion = -1; motion <= motions && motion < 64; ++motion) {
                sum += static_cast<double>(imf.GetPriority(layer, action, motion));
                sum += static_cast<double>(imf.GetLayerInfo(layer, action, motion).x);
                sum += static_cast<double>(imf.GetLayerAtPriority(layer, action, motion));
            }
        }
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
