// Writes attribute grids (".gat") for tests and sample maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GatCell {
    float h[4]; // (low x, low z), (high x, low z), (low x, high z), (high x, high z)
    std::uint32_t type;
};

struct GatFile {
    std::string magic = "KWAT";
    std::uint8_t major = 1;
    std::uint8_t minor = 2;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<GatCell> cells; // written as given, row by row
};

std::string WriteGat(const GatFile& file);

// A flat width x height grid at one height, every cell of one type.
GatFile MakeFlatGat(int width, int height, float h, std::uint32_t type);

} // namespace testsupport
