// The attribute-grid reader and its queries on any input.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/3d_attr.h"

// Loads the bytes as a grid, then samples heights and converts points to cells and back along one
// diagonal. A rejected input ends early, and the results are added up and passed to Keep.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C3dAttr attr;
    if (!attr.Load(fuzzsupport::WriteInput("fuzz.gat", data, size))) {
        return 0;
    }
    int width = attr.GetGridWidth();
    int height = attr.GetGridHeight();
    float size5 = static_cast<float>(attr.GetCellSize());
    float sum = 0.0f;
    // Steps 0 to 10 span the grid's width centred on zero, and the others fall outside it. With
    // width 100 and cell size 5, step 0 gives x = -250, step 10 gives 250 and step 12 gives 350.
    for (int step = -2; step <= 12; ++step) {
        float x =
            (static_cast<float>(width) * 0.1f * static_cast<float>(step) - static_cast<float>(width) * 0.5f) * size5;
        float z =
            (static_cast<float>(height) * 0.1f * static_cast<float>(step) - static_cast<float>(height) * 0.5f) * size5;
        sum += attr.GetHeight(x, z);
        int column = 0;
        int row = 0;
        if (attr.WorldToCell(x, z, column, row)) {
            const C3dAttrCell* cell = attr.GetCell(column, row);
            sum += (cell != nullptr ? 1.0f : 0.0f) + (attr.IsOpenCell(column, row) ? 1.0f : 0.0f);
            float cx = 0.0f;
            float cz = 0.0f;
            attr.CellToWorld(column, row, cx, cz);
            sum += cx + cz;
        }
    }
    float low = 0.0f;
    float high = 0.0f;
    // Both corners lie just outside the valid cell indices.
    attr.GetHeightRange(-1, -1, width, height, low, high);
    fuzzsupport::Keep(static_cast<double>(sum + low + high));
    return 0;
}
