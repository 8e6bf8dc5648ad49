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
    std::uint32_t slot; // the batch's texture unit of the first stage, where textures are batched
};
static_assert(sizeof(GlVertex) == 44, "GlVertex is streamed as 44-byte records");

} // namespace platform::d3d
