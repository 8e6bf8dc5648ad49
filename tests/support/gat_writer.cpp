/*
 * Serialises an attribute grid to bytes, header first and then four heights and a type per cell,
 * and builds flat grids to feed it.
 */
#include "support/gat_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

std::string WriteGat(const GatFile& file) {
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.U8(file.major);
    out.U8(file.minor);
    out.I32(file.width);
    out.I32(file.height);
    for (const GatCell& cell : file.cells) {
        for (float h : cell.h) {
            WriteF32(out, h);
        }
        out.U32(cell.type);
    }
    return out.Data();
}

GatFile MakeFlatGat(int width, int height, float h, std::uint32_t type) {
    GatFile file;
    file.width = width;
    file.height = height;
    // Each factor is widened first, so the product is not computed in int.
    file.cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), GatCell{{h, h, h, h}, type});
    return file;
}

} // namespace testsupport
