// The vertex-animated model reader on any input, lit in every shading.
#include <cstddef>
#include <cstdint>

#include "foundation/3d_matrix.h"
#include "fuzz_support.h"
#include "graphics/formats/3d_anim_model_res.h"

// Loads a vertex-animated model, lights each root node in shadings 0 to 3 at three frames, and
// sums the roots' corner colours for Keep.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C3dAnimModelRes model;
    if (!model.Load(fuzzsupport::WriteInput("fuzz.rsx", data, size))) {
        return 0;
    }
    const float diffuse[3] = {1.0f, 0.8f, 0.6f};
    const float ambient[3] = {0.2f, 0.2f, 0.2f};
    const C3dVector light{0.0f, 1.0f, 0.0f};
    // Unsigned, so adding many colours wraps instead of overflowing.
    std::uint32_t sum = 0;
    for (const auto& node : model.GetNodes()) {
        if (node->parent != nullptr) {
            continue; // lit through its root
        }
        for (int shading = 0; shading <= 3; ++shading) {
            // The first frame, the last and one past it: 10 frames give 0, 9 and 10, and a single
            // frame gives 0, 0 and 1.
            for (int frame : {0, model.GetFrameCount() - 1, model.GetFrameCount()}) {
                node->Light(g_identityMatrix, frame, light, diffuse, ambient, shading, 255);
            }
        }
        for (std::uint32_t colour : node->cornerColors) {
            sum += colour;
        }
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
