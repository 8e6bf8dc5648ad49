// Writes grounds (".gnd") for tests and sample maps, with raw (1.7) or plane-packed
// (1.8 and later) lightmaps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GndSurface {
    float u[4];
    float v[4];
    std::int16_t texture;
    std::uint16_t lightmap;
    std::uint32_t color;
};

struct GndCell {
    float h[4];
    std::int32_t top;
    std::int32_t front;
    std::int32_t side;
};

using GndLightmap = std::array<std::uint8_t, 256>; // 64 intensities, then 64 RGB triples
using GndPlane = std::array<std::uint8_t, 40>;     // 64 five-bit values

struct GndFile {
    std::string magic = "KWGN";
    std::uint8_t major = 1;
    std::uint8_t minor = 7;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float cellSize = 10.0f;
    std::int32_t nameLength = 80;
    std::vector<std::string> textures;
    std::vector<GndLightmap> rawLightmaps;                    // minor 7
    std::vector<std::array<std::int32_t, 4>> lightmapRecords; // later minors: plane indices
    std::vector<GndPlane> planes;                             // later minors
    std::vector<GndSurface> surfaces;
    std::vector<GndCell> cells;
};

std::string WriteGnd(const GndFile& file);

// Packs 64 values, keeping the top five bits of each, most significant bit first.
GndPlane PackGndPlane(const std::uint8_t* values);

// Adds a lightmap in the file's form: raw for minor 7, else four new planes
// (intensity, red, green, blue; texels listed column by column) and their record.
void AddGndLightmap(GndFile& file, const GndLightmap& lightmap);

// A flat width x height ground: one texture, one lightmap, a top surface per cell.
GndFile MakeFlatGnd(int width, int height, std::uint8_t minor);

} // namespace testsupport
