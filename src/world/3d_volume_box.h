// A model's simple collision box: actors stand on it and cannot enter it. The model
// reader fills the leading fields from the file; the placed model adds the rest.
#pragma once

#include <cstdint>

struct C3dVolumeBox {
    float size[3] = {};     // half extents along the box axes
    float position[3] = {}; // in the model's own coordinates
    float rotation[3] = {}; // degrees about x, y and z
    std::uint32_t flag = 0; // 0: a box that actors stand on as a whole
};
