/*
 * Writes nested layers, actions and motions depth first into one byte string, with a count before
 * each action list and each motion list.
 */
#include "support/imf_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

std::string WriteImf(const ImfFile& file) {
    CByteWriter out;
    WriteF32(out, file.version);
    out.I32(file.unused);
    // Three layers store 2 and an empty list stores -1, unlike the plain counts below.
    out.I32(static_cast<std::int32_t>(file.layers.size()) - 1); // the highest layer index
    for (const auto& layer : file.layers) {
        out.I32(static_cast<std::int32_t>(layer.size()));
        for (const auto& action : layer) {
            out.I32(static_cast<std::int32_t>(action.size()));
            for (const ImfMotion& motion : action) {
                out.I32(motion.priority);
                out.I32(motion.x);
                out.I32(motion.y);
            }
        }
    }
    return out.Data();
}

} // namespace testsupport
