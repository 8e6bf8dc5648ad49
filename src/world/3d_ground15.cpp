// C3dGround15: size, queries (heights, corners, colours, occluders) and the light grid.
#include "world/3d_ground15.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/3d_intersect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/texture.h"
#include "world/weather.h"

namespace {

// Start values for a minimum and maximum search. A cell without a top surface leaves them
// untouched, so its range comes back inverted, low above high, and BuildLightGrid then skips the
// cell.
constexpr float kNoLow = 999999.0f;
constexpr float kNoHigh = -999999.0f;
// A walkable surface more than this far above the ground mesh (a bridge, a model's top)
// keeps the neutral light.
constexpr float kAboveGround = 2.5f;

// floor(value), or -1 when the value has no cell number (not finite, or beyond an int).
int FloorToCell(double value) {
    const double floored = std::floor(value);
    // Written so that NaN fails the test too. It must come before the cast, because converting a
    // double outside the int range is undefined.
    if (!(floored >= static_cast<double>(INT_MIN) && floored <= static_cast<double>(INT_MAX))) {
        return -1;
    }
    return static_cast<int>(floored);
}

} // namespace

C3dGround15::~C3dGround15() { Reset(); }

// Cells hold pointers into surfaces, so the two are emptied together. Width, height and the
// lightmap atlas stay as they were, which is why GetCell also tests for an empty vector.
void C3dGround15::Reset() {
    cells.clear();
    surfaces.clear();
    lightGrid.clear();
    // BuildFromGnd took one lock for each texture in this list, so one release each balances it.
    for (CTexture* texture : m_lockedTextures) {
        texture->ReleaseLock();
    }
    m_lockedTextures.clear();
    ReleaseWaterFrames();
}

void C3dGround15::SetSize(int newWidth, int newHeight) {
    Reset();
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    // Reset has emptied the vectors, so these calls create fresh default entries instead of
    // keeping old ones. A ground of 100 x 80 gets 8000 cells and 32000 light entries, white until
    // BuildLightGrid or SetLightColor changes them.
    cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    lightGrid.resize(cells.size() * 4);
    waterFrameCounter = 0;
    wavePhase = 0;
}

SGroundCell* C3dGround15::GetCell(int col, int row) {
    if (col < 0 || col >= width || row < 0 || row >= height || cells.empty()) {
        return nullptr;
    }
    return &cells[static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
}

const SGroundCell* C3dGround15::GetCell(int col, int row) const {
    return const_cast<C3dGround15*>(this)->GetCell(col, row);
}

// The world origin lies on the low edge of column width / 2, as in BuildFromGnd. With width 100
// and cellSize 10, x = -5 gives -0.5 + 50 = 49.5, so column 49. Flooring sends a point just
// outside the low edge to -1, where truncation would give 0.
void C3dGround15::WorldToCell(float x, float z, int* col, int* row) const {
    *col = FloorToCell(static_cast<double>(x / cellSize) + width / 2);
    *row = FloorToCell(static_cast<double>(z / cellSize) + height / 2);
}

void C3dGround15::GetCellColor(float x, float, float z, int out[3]) const {
    int col = 0;
    int row = 0;
    WorldToCell(x, z, &col, &row);
    const SGroundCell* cell = GetCell(col, row);
    for (int i = 0; i < 3; ++i) {
        out[i] = cell != nullptr ? cell->color[i] : 255;
    }
}

bool C3dGround15::GetAttrCellQuad(int a, int b, C3dVector out[4]) const {
    // The sign is tested before halving because -1 / 2 is 0 in C++, which would pass as the first
    // ground cell.
    if (a < 0 || a / 2 >= width || b < 0 || b / 2 >= height || attr == nullptr) {
        return false;
    }
    const C3dAttrCell* cell = attr->GetCell(a, b);
    if (cell == nullptr) {
        return false;
    }
    const float x0 = static_cast<float>(a / 2 - width / 2) * cellSize;
    const float z0 = static_cast<float>(b / 2 - height / 2) * cellSize;
    for (int k = 0; k < 4; ++k) {
        out[k].Set(x0 + static_cast<float>(k & 1) * cellSize, cell->h[k], z0 + static_cast<float>(k >> 1) * cellSize);
    }
    return true;
}

bool C3dGround15::GetCellCorners(int x, int y, C3dVector out[4]) const {
    if (x < 0 || y < 0 || x >= 2 * width || y >= 2 * height) {
        return false;
    }
    return GetSubCellQuad(x, y, out);
}

bool C3dGround15::GetSubCellQuad(int a, int b, C3dVector out[4]) const {
    // An index equal to twice the size passes here and is left to the attribute grid to accept or
    // refuse; GetCellCorners is the stricter variant.
    if (a < 0 || a > 2 * width || b < 0 || b > 2 * height || attr == nullptr) {
        return false;
    }
    const C3dAttrCell* cell = attr->GetCell(a, b);
    if (cell == nullptr) {
        return false;
    }
    const float half = cellSize / 2.0f;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the x side and bit 1 the z side. With width 100 and cellSize 10, a =
        // 103 spans x from 15 to 20, while GetAttrCellQuad gives the whole ground cell, 10 to 20.
        out[k].Set(static_cast<float>(a - width + (k & 1)) * half, cell->h[k],
                   static_cast<float>(b - height + (k >> 1)) * half);
    }
    return true;
}

// Gives 0, 0 outside the grid, but the inverted start values for a cell inside it that has no top.
void C3dGround15::GetCellHeightRange(int col, int row, float& min, float& max) {
    const SGroundCell* cell = GetCell(col, row);
    if (cell == nullptr) {
        min = max = 0.0f;
        return;
    }
    min = kNoLow;
    max = kNoHigh;
    if (cell->top != nullptr) {
        for (const SGroundVertex& corner : cell->top->vertex) {
            min = std::min(min, corner.pos.y);
            max = std::max(max, corner.pos.y);
        }
    }
}

void C3dGround15::GetRectHeightRange(const SCellRect* rect, float& min, float& max) {
    min = max = 0.0f;
    // The rectangle must span at least two columns and two rows; otherwise the range stays 0, 0.
    // With both end cells inside the grid, those between are inside as well, so the loop needs no
    // null check on GetCell.
    if (rect == nullptr || GetCell(rect->firstColumn, rect->firstRow) == nullptr ||
        GetCell(rect->lastColumn, rect->lastRow) == nullptr || rect->lastColumn <= rect->firstColumn ||
        rect->lastRow <= rect->firstRow) {
        return;
    }
    min = kNoLow;
    max = kNoHigh;
    for (int row = rect->firstRow; row <= rect->lastRow; ++row) {
        for (int col = rect->firstColumn; col <= rect->lastColumn; ++col) {
            const SGroundSurface* top = GetCell(col, row)->top;
            if (top == nullptr) {
                continue;
            }
            for (const SGroundVertex& corner : top->vertex) {
                min = std::min(min, corner.pos.y);
                max = std::max(max, corner.pos.y);
            }
        }
    }
}

void C3dGround15::MarkOccluders(const C3dRay& ray, int col, int row, float maxDistance) {
    SGroundCell* cell = GetCell(col, row);
    if (cell == nullptr) {
        return;
    }
    for (SGroundSurface* surface : {cell->top, cell->front, cell->side}) {
        if (surface == nullptr) {
            continue;
        }
        const SGroundVertex* c = surface->vertex;
        float u = 0.0f;
        float v = 0.0f;
        float t = 0.0f;
        // The two triangles together cover the quad. A hit counts when it is nearer than
        // maxDistance. The mark is set and not cleared here; DrawnColor reads it to draw the
        // surface at half alpha.
        if (IntersectRayTriangle(ray, c[0].pos, c[1].pos, c[2].pos, u, v, t) && t < maxDistance) {
            surface->occluded = 1;
        } else if (IntersectRayTriangle(ray, c[1].pos, c[3].pos, c[2].pos, u, v, t) && t < maxDistance) {
            surface->occluded = 1;
        }
    }
}

void C3dGround15::GetLightmapSample(int a, int b, BYTE* alpha, BYTE* r, BYTE* g, BYTE* bl) const {
    *alpha = *r = *g = *bl = 255;
    if (a < 0 || a / 2 >= width || b < 0 || b / 2 >= height) {
        return;
    }
    const SGroundCell* cell = GetCell(a / 2, b / 2);
    if (cell == nullptr || cell->top == nullptr || cell->top->lightmapTile == nullptr) {
        return;
    }
    // Picks the quarter by the low bits: a = 5, b = 2 is ground cell (2, 1), sample 1. The sample
    // is packed as ARGB.
    const DWORD sample = cell->top->lightmapTile->samples[(a & 1) + 2 * (b & 1)];
    *alpha = static_cast<BYTE>(sample >> 24);
    *r = static_cast<BYTE>(sample >> 16);
    *g = static_cast<BYTE>(sample >> 8);
    *bl = static_cast<BYTE>(sample);
}

void C3dGround15::BuildLightGrid() {
    // Needs the cells and lightmap tiles of BuildFromGnd. When it leaves here, the grid keeps the
    // values it had.
    if (g_LightmapOn == 0 || !HasMesh() || lightGrid.empty()) {
        return;
    }
    const int gridWidth = 2 * width;
    for (int b = 0; b < 2 * height; ++b) {
        for (int a = 0; a < gridWidth; ++a) {
            const C3dAttrCell* attrCell = attr != nullptr ? attr->GetCell(a, b) : nullptr;
            const float average =
                attrCell != nullptr ? (attrCell->h[0] + attrCell->h[1] + attrCell->h[2] + attrCell->h[3]) / 4.0f : 0.0f;
            float low = 0.0f;
            float high = 0.0f;
            GetCellHeightRange(a / 2, b / 2, low, high);
            // Heights grow downwards, so a smaller average is higher up. With low = 0, an average
            // of -6 is below -2.5 and the entry is left unchanged.
            if (average < low - kAboveGround) {
                continue;
            }
            // The cell and its four direct neighbours are averaged to soften the steps between
            // samples. A neighbour without a sample counts as 255 in each channel.
            const int around[5][2] = {{a, b}, {a, b - 1}, {a, b + 1}, {a + 1, b}, {a - 1, b}};
            float sum[4] = {};
            for (const auto& at : around) {
                BYTE s[4];
                GetLightmapSample(at[0], at[1], &s[0], &s[1], &s[2], &s[3]);
                for (int i = 0; i < 4; ++i) {
                    sum[i] += s[i];
                }
            }
            const float base = sum[0] / 5.0f / 255.0f;
            float light[3];
            for (int i = 0; i < 3; ++i) {
                // A colour byte of 128 counts as full light, and the averaged alpha is added on
                // top. Averages of alpha 102, red 64 and green 128 give 0.4, then red 0.9 and
                // green 1.4.
                light[i] = sum[i + 1] / 5.0f / 128.0f + base;
            }
            const float largest = std::max({light[0], light[1], light[2]});
            // Dividing all three by the largest keeps their proportions, where clamping would
            // shift the hue: 0.9 and 1.4 become about 0.64 and 1.
            if (largest > 1.0f) {
                for (float& value : light) {
                    value /= largest;
                }
            }
            lightGrid[static_cast<std::size_t>(a + b * gridWidth)] = SLightColor{light[0], light[1], light[2]};
        }
    }
}

// Returns 1 in every case; a cell outside the grid or an empty grid gives white.
int C3dGround15::GetLightColor(int a, int b, float& r, float& g, float& bl) {
    r = g = bl = 1.0f;
    if (a >= 0 && a / 2 < width && b >= 0 && b / 2 < height && !lightGrid.empty()) {
        const SLightColor& light = lightGrid[static_cast<std::size_t>(a + b * 2 * width)];
        r = light.r;
        g = light.g;
        bl = light.b;
    }
    return 1;
}

void C3dGround15::SetLightColor(int a, int b, float r, float g, float bl) {
    if (a < 0 || a / 2 >= width || b < 0 || b / 2 >= height || lightGrid.empty()) {
        return;
    }
    lightGrid[static_cast<std::size_t>(a + b * 2 * width)] = SLightColor{r, g, bl};
}
