// The one vertex layout the OpenGL device streams: both pre-transformed client
// formats are widened to it (a single texture-coordinate pair is repeated).
#pragma once

#include <cstdint>

namespace platform::d3d {

struct GlVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(GlVertex) == 40, "GlVertex is streamed as 40-byte records");

} // namespace platform::d3d
