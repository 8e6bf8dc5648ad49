// The ground reader, its lightmap unpacking and its surface look-ups on any input.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/gnd_res.h"

// After a successful load, asks for lightmaps and texture names by index, then follows each cell
// to its surfaces and from there to their texture and lightmap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CGndRes gnd;
    if (!gnd.Load(fuzzsupport::WriteInput("fuzz.gnd", data, size))) {
        return 0;
    }
    std::uint8_t lightmap[CGndRes::kLightmapSize];
    unsigned sum = 0;
    // Starts at -1 and includes the count itself, so both invalid neighbours of the range are
    // tried. The cap bounds the work when a file declares a huge count.
    for (int i = -1; i <= gnd.GetLightmapCount() && i < 4096; ++i) {
        gnd.GetLightmap(i, lightmap);
        sum += lightmap[0] + lightmap[255];
    }
    for (int i = -1; i <= gnd.GetTextureCount() && i < 4096; ++i) {
        const char* name = gnd.GetTextureName(i);
        sum += name != nullptr ? static_cast<unsigned char>(name[0]) : 0u;
    }
    for (int row = -1; row <= gnd.GetHeight() && row < 512; ++row) {
        for (int column = -1; column <= gnd.GetWidth() && column < 512; ++column) {
            const CGndCell* cell = gnd.GetCell(column, row);
            if (cell == nullptr) {
                continue;
            }
            // These indices go to the getter unchecked, as do the surface's own texture and
            // lightmap indices below, so the getters must cope with any value.
            for (int index : {cell->top, cell->front, cell->side}) {
                const CGndSurface* surface = gnd.GetSurface(index);
                if (surface != nullptr) {
                    sum += gnd.GetTextureName(surface->textureIndex) != nullptr ? 1u : 0u;
                    sum += gnd.GetLightmap(surface->lightmapIndex, lightmap) ? 1u : 0u;
                }
            }
        }
    }
    fuzzsupport::Keep(static_cast<double>(sum));
    return 0;
}
