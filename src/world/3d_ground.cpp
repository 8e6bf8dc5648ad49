#include "world/3d_ground.h"

#include "graphics/formats/3d_attr.h"

int g_IgnoreOccluders = 0;

bool C3dGround::GetCellQuad(C3dVector out[4], int a, int b) {
    const C3dAttrCell* cell = attr != nullptr ? attr->GetCell(a, b) : nullptr;
    if (cell == nullptr) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        out[k].y = cell->h[k];
    }
    return true;
}
