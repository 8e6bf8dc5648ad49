// A model's simple collision box: actors stand on it and cannot enter it. The model
// reader fills the leading fields from the file; a placed model copies the box and adds
// its corners in the world and its two matrices.
#pragma once

#include <cstdint>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"

struct C3dVolumeBox {
    float size[3] = {};     // half extents along the box axes
    float position[3] = {}; // in the model's own coordinates
    float rotation[3] = {}; // degrees about x, y and z
    // The corners in the world, in the order (-,-,-), (+,-,-), (+,+,-), (-,+,-),
    // (-,-,+), (+,-,+), (+,+,+), (-,+,+) (signs of x, y and z).
    C3dVector corners[8] = {};
    C3dMatrix boxToModel = g_identityMatrix;
    // Non-zero: only the top of the box counts (a point inside is lifted onto it); 0: a
    // box that actors stand on as a whole.
    std::uint32_t flag = 0;
};

// The placed model's name for the same record.
using SVolumeBox = C3dVolumeBox;
