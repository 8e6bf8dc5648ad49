// Writes layer-priority files (".imf") for tests and sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ImfMotion {
    std::int32_t priority;
    std::int32_t x;
    std::int32_t y;
};

struct ImfFile {
    float version = 1.01f;
    std::int32_t unused = 0;
    // layers[layer][action][motion]
    std::vector<std::vector<std::vector<ImfMotion>>> layers;
};

std::string WriteImf(const ImfFile& file);

} // namespace testsupport
