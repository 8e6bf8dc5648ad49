// C3dGround15::BuildFromGnd: cells, surfaces with texture and lightmap coordinates, the
// lightmap atlas, and vertex colours lit from smoothed corner normals.
#include <algorithm>
#include <vector>

#include "graphics/formats/gnd_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "world/3d_ground15.h"
#include "world/weather.h"

namespace {

// The normals of one cell during the build: its top's two triangles (C0, C1, C2) and
// (C1, C3, C2), its front wall and its side wall.
struct SCellNormals {
    // The normals stay zero where a surface is missing, so adding them to a neighbour's corner sum
    // changes nothing.
    C3dVector n1{0.0f, 0.0f, 0.0f};
    C3dVector n2{0.0f, 0.0f, 0.0f};
    C3dVector front{0.0f, 0.0f, 0.0f};
    C3dVector side{0.0f, 0.0f, 0.0f};
};

// Bit flags, so that one mask can name either top triangle or both.
enum : unsigned { kN1 = 1, kN2 = 2 };

// A neighbour whose triangle normals join a corner's sum when its corner `corner`
// has exactly this cell's height there.
struct SNeighbour {
    int dc;
    int dr;
    // The neighbour's own number for the shared point, which differs from this cell's number for
    // it.
    int corner;
    unsigned normals;
};

struct SCornerRule {
    // The cell's own triangles that touch the corner: corners 1 and 2 lie on the diagonal and
    // belong to both, corner 0 to the first and corner 3 to the second.
    unsigned own;
    SNeighbour neighbours[3];
};

// Indexed by corner. For corner 0, the cell one row back meets the point with its corner 2 and the
// cell one column back with its corner 1, both on the diagonal, so both triangles count. The
// diagonal neighbour meets it with corner 3, which its second triangle alone touches.
constexpr SCornerRule kCornerRules[4] = {
    {kN1, {{0, -1, 2, kN1 | kN2}, {-1, 0, 1, kN1 | kN2}, {-1, -1, 3, kN2}}},
    {kN1 | kN2, {{1, 0, 0, kN1}, {0, -1, 3, kN2}, {1, -1, 2, kN1 | kN2}}},
    {kN1 | kN2, {{-1, 0, 3, kN2}, {0, 1, 0, kN1}, {-1, 1, 1, kN1 | kN2}}},
    {kN2, {{1, 0, 2, kN1 | kN2}, {0, 1, 1, kN1 | kN2}, {1, 1, 0, kN1}}},
};

// The cells whose top file colour each corner takes: this, right, below, lower right.
constexpr int kTopColorCells[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Front wall: corners 0 and 2 below, 1 and 3 lower right. Side wall: corners 0 and 2
// lower right, 1 and 3 right.
constexpr int kFrontColorCells[4][2] = {{0, 1}, {1, 1}, {0, 1}, {1, 1}};
// Follows the order in which the side wall's corners are laid out: 0 and 2 at the row's far edge
// z1, 1 and 3 at its near edge z0.
constexpr int kSideColorCells[4][2] = {{1, 1}, {1, 0}, {1, 1}, {1, 0}};

void AddNormals(C3dVector& sum, const SCellNormals& normals, unsigned which) {
    if (which & kN1) {
        sum.Add(normals.n1);
    }
    if (which & kN2) {
        sum.Add(normals.n2);
    }
}

C3dVector Normalised(float x, float y, float z) {
    C3dVector v{x, y, z};
    v.Normalize();
    return v;
}

// The texture's share of its padded size, 1 for no texture.
float ImageScale(int image, int texture) {
    // An image 200 wide in a texture 256 wide gives 0.78125. A size of 0 gives 1 and avoids a
    // division by zero.
    return texture > 0 ? static_cast<float>(image) / static_cast<float>(texture) : 1.0f;
}

// A cell the ground file does not give: flat, without surfaces.
const CGndCell kMissingCell{{0.0f, 0.0f, 0.0f, 0.0f}, -1, -1, -1};

// The result is a reference either into the file's data or to the constant above, so callers can
// read heights without a null check, also past the edge of the file's grid.
const CGndCell& SourceCell(const CGndRes& gnd, int c, int r) {
    const CGndCell* cell = gnd.GetCell(c, r);
    return cell != nullptr ? *cell : kMissingCell;
}

// The doubling is done in int, so 100 becomes 200 and 200 is held at 255 instead of wrapping.
BYTE DoubledByte(BYTE value) { return static_cast<BYTE>(std::min(value * 2, 255)); }

// Lights the three bytes of an ARGB file colour with a normal: alpha 255.
class CCornerLight {
public:
    CCornerLight(const C3dVector& direction, const C3dVector& diffuse, const C3dVector& ambient)
        : m_direction(direction), m_diffuse(diffuse), m_ambient(ambient) {}

    // With diffuse 0.5, d = 0.5 and ambient 0.5 the factor is 0.75, so a file byte of 200 becomes
    // 150. A normal facing away from the direction leaves the ambient part alone.
    DWORD Light(const C3dVector& normal, DWORD fileColor) const {
        float d = normal.Dot(m_direction);
        if (!(d > 0.0f)) {
            d = 0.0f; // also a normal that could not be normalised
        }
        const float factors[3] = {Factor(m_diffuse.x, d, m_ambient.x), Factor(m_diffuse.y, d, m_ambient.y),
                                  Factor(m_diffuse.z, d, m_ambient.z)};
        DWORD color = 0xFF000000;
        for (int i = 0; i < 3; ++i) {
            // Shifts of 16, 8 and 0 pair the x, y and z factors with red, green and blue.
            const int shift = 16 - 8 * i;
            const auto byte = static_cast<float>((fileColor >> shift) & 0xFF);
            // The factor lies between 0 and 1, so the product stays within its byte and cannot
            // spill into the next channel.
            color |= static_cast<DWORD>(static_cast<int>(byte * factors[i])) << shift;
        }
        return color;
    }

private:
    // diffuse x d + ambient, at most 1 (and, for a negative colour in the file, at least 0).
    static float Factor(float diffuse, float d, float ambient) {
        const float value = std::min(diffuse * d + ambient, 1.0f);
        return value > 0.0f ? value : 0.0f;
    }

    C3dVector m_direction;
    C3dVector m_diffuse;
    C3dVector m_ambient;
};

} // namespace

// Works in two passes. The first fills cells, surfaces and normals; the second lights the
// vertices. They cannot be merged, because a corner needs the normals and file colours of cells to
// the right and below, which the first pass has not reached yet.
void C3dGround15::BuildFromGnd(const CGndRes* gnd, const C3dVector& lightDir, const C3dVector& diffuse,
                               const C3dVector& ambient) {
    if (gnd == nullptr) {
        // SetSize releases the old textures and cells but does not touch the atlas, so that is
        // cleared separately.
        SetSize(0, 0);
        lightmapAtlas.Clear();
        return;
    }
    // Comes first because its Reset gives up the previous map's locks and surfaces. The normals
    // are then sized from the cells it made, so both share one index.
    SetSize(gnd->GetWidth(), gnd->GetHeight());
    std::vector<SCellNormals> normals(cells.size());
    cellSize = gnd->GetCellSize();
    const bool lightmaps = g_LightmapOn != 0;
    if (lightmaps) {
        lightmapAtlas.Build(*gnd);
    } else {
        lightmapAtlas.Clear();
    }
    // Sized once for the whole build. The cells keep pointers into this vector, so growing it
    // later would leave them dangling.
    surfaces.assign(static_cast<std::size_t>(gnd->GetSurfaceCount()), SGroundSurface{});
    // One texture per name of the file, fetched on first use and locked while the ground
    // holds it, so that the cache's sweep of unused textures cannot free it under the map.
    std::vector<CTexture*> textures(static_cast<std::size_t>(gnd->GetTextureCount()), nullptr);
    auto textureOf = [&](int index) -> CTexture* {
        const char* name = gnd->GetTextureName(index);
        // Returning on a missing name also keeps such an index from reaching the textures vector.
        if (name == nullptr) {
            return nullptr;
        }
        CTexture*& texture = textures[static_cast<std::size_t>(index)];
        if (texture == nullptr) {
            texture = g_TexMgr.GetTexture(name, 0);
            // Two names can lead to the same texture object. Searching the list keeps it to one
            // lock, matching the single release in Reset.
            if (std::find(m_lockedTextures.begin(), m_lockedTextures.end(), texture) == m_lockedTextures.end()) {
                texture->AddLock();
                m_lockedTextures.push_back(texture);
            }
        }
        return texture;
    };

    // Fills surface `index` from its record with the four corner positions.
    auto fill = [&](int index, const C3dVector(&corners)[4]) -> SGroundSurface* {
        const CGndSurface* record = gnd->GetSurface(index);
        if (record == nullptr) {
            return nullptr;
        }
        // A surface sits at the same index as its record in the file.
        SGroundSurface& surface = surfaces[static_cast<std::size_t>(index)];
        surface.fileColor = record->color;
        surface.texture = textureOf(record->textureIndex);
        // The file's coordinates refer to the image, which may fill just part of the texture.
        // Scaled by 200 / 256, u = 1 lands on the image's edge at 0.78125 instead of in the
        // padding.
        const float scaleU = surface.texture != nullptr
                                 ? ImageScale(surface.texture->GetImageWidth(), surface.texture->GetWidth())
                                 : 1.0f;
        const float scaleV = surface.texture != nullptr
                                 ? ImageScale(surface.texture->GetImageHeight(), surface.texture->GetHeight())
                                 : 1.0f;
        // Without a tile the page stays null too, and DrawSurface puts the neutral page in its
        // place.
        surface.lightmapTile = lightmaps ? lightmapAtlas.GetTile(record->lightmapIndex) : nullptr;
        surface.lightmapPage = surface.lightmapTile != nullptr ? surface.lightmapTile->page : nullptr;
        for (int k = 0; k < 4; ++k) {
            SGroundVertex& vertex = surface.vertex[k];
            vertex.pos = corners[k];
            vertex.u = record->u[k] * scaleU;
            vertex.v = record->v[k] * scaleV;
            // The tile stores its coordinates as u, v pairs, so corner 3 reads entries 6 and 7.
            vertex.lu = surface.lightmapTile != nullptr ? surface.lightmapTile->uv[2 * k] : 0.0f;
            vertex.lv = surface.lightmapTile != nullptr ? surface.lightmapTile->uv[2 * k + 1] : 0.0f;
        }
        return &surface;
    };

    const float s = cellSize;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const CGndCell& source = SourceCell(*gnd, c, r);
            SGroundCell& cell = *GetCell(c, r);
            SCellNormals& n = normals[static_cast<std::size_t>(c + r * width)];
            // The integer halving must match WorldToCell, or lookups would land in the wrong cell.
            // With width 100 and s = 10, column 0 runs from x = -500 to -490.
            const float x0 = static_cast<float>(c - width / 2) * s;
            const float x1 = x0 + s;
            const float z0 = static_cast<float>(r - height / 2) * s;
            const float z1 = z0 + s;
            const float* h = source.h;
            std::copy(h, h + 4, cell.h);
            // The height 0 is a placeholder until the water is drawn; x and z are final here.
            cell.water[0].Set(x0, 0.0f, z0);
            cell.water[1].Set(x1, 0.0f, z0);
            cell.water[2].Set(x0, 0.0f, z1);
            cell.water[3].Set(x1, 0.0f, z1);

            const C3dVector topCorners[4] = {{x0, h[0], z0}, {x1, h[1], z0}, {x0, h[2], z1}, {x1, h[3], z1}};
            cell.top = fill(source.top, topCorners);
            if (cell.top != nullptr) {
                // A cell without a lightmap tile keeps its default colour of 255, 255, 255.
                if (cell.top->lightmapTile != nullptr) {
                    for (int i = 0; i < 3; ++i) {
                        cell.color[i] = DoubledByte(cell.top->lightmapTile->centerColor[i]);
                    }
                }
                // The cross product of two triangle edges written out. Flat ground gives (0, 1,
                // 0); with s = 10 and h[1] ten above h[0] and h[2] in value, it is (-100, 100, 0)
                // before normalising.
                n.n1 = Normalised(s * (h[0] - h[1]), s * s, s * (h[0] - h[2]));
                n.n2 = Normalised(s * (h[2] - h[3]), s * s, s * (h[1] - h[3]));
            }
            // The last row has no next row to join, so it gets no front wall; the last column
            // likewise gets no side wall.
            if (r < height - 1) {
                const float* g = SourceCell(*gnd, c, r + 1).h;
                // The wall spans the gap between this cell's far edge (h[2], h[3]) and the near
                // edge of the next row's cell (g[0], g[1]).
                const C3dVector corners[4] = {{x0, h[2], z1}, {x1, h[3], z1}, {x0, g[0], z1}, {x1, g[1], z1}};
                cell.front = fill(source.front, corners);
                if (cell.front != nullptr) {
                    // The first pair of corners decides the facing for the whole wall; equal
                    // heights give +1.
                    n.front.Set(0.0f, 0.0f, g[0] > h[2] ? -1.0f : 1.0f);
                }
            }
            if (c < width - 1) {
                const float* k = SourceCell(*gnd, c + 1, r).h;
                // Corners 0 and 1 follow this cell's edge from z1 to z0, and 2 and 3 follow the
                // next column's edge the same way. kSideColorCells depends on this order.
                const C3dVector corners[4] = {{x1, h[3], z1}, {x1, h[1], z0}, {x1, k[2], z1}, {x1, k[0], z0}};
                cell.side = fill(source.side, corners);
                if (cell.side != nullptr) {
                    cell.drawStamp = -1;
                    n.side.Set(k[0] > h[1] ? -1.0f : 1.0f, 0.0f, 0.0f);
                }
            }
        }
    }

    // Vertex colours.
    const CCornerLight light(lightDir, diffuse, ambient);
    auto fileColorAt = [this](int c, int r) -> DWORD {
        const SGroundCell* cell = GetCell(c, r);
        // Outside the grid, or over a cell without a top, the file colour is 0, so Light turns
        // such a corner black.
        return cell != nullptr && cell->top != nullptr ? cell->top->fileColor : 0;
    };
    auto normalsAt = [&normals, this](int c, int r) -> const SCellNormals& {
        // Has no range check; a caller must first know that the cell exists, as the neighbour loop
        // does through GetCell.
        return normals[static_cast<std::size_t>(c + r * width)];
    };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            SGroundCell& cell = *GetCell(c, r);
            const SCellNormals& n = normalsAt(c, r);
            if (cell.top != nullptr) {
                for (int corner = 0; corner < 4; ++corner) {
                    const SCornerRule& rule = kCornerRules[corner];
                    C3dVector sum{0.0f, 0.0f, 0.0f};
                    AddNormals(sum, n, rule.own);
                    for (const SNeighbour& next : rule.neighbours) {
                        const SGroundCell* other = GetCell(c + next.dc, r + next.dr);
                        // Exact equality smooths the light across joined ground and keeps a hard
                        // edge at a cliff. If this cell's corner 1 is at 5, the right neighbour
                        // joins when its corner 0 is also at 5, but not at 0.
                        if (other != nullptr && other->h[next.corner] == cell.h[corner]) {
                            AddNormals(sum, normalsAt(c + next.dc, r + next.dr), next.normals);
                        }
                    }
                    sum.Normalize();
                    const int* from = kTopColorCells[corner];
                    // The point's colour comes from the cell whose corner 0 lies there. The cells
                    // around a point therefore agree on its file colour, and the tint runs across
                    // cell borders without a seam.
                    cell.top->vertex[corner].color = light.Light(sum, fileColorAt(c + from[0], r + from[1]));
                }
            }
            if (cell.front != nullptr) {
                for (int corner = 0; corner < 4; ++corner) {
                    const int* from = kFrontColorCells[corner];
                    // A wall is lit with one flat normal, so its shading varies through the file
                    // colours of the neighbouring tops alone.
                    cell.front->vertex[corner].color = light.Light(n.front, fileColorAt(c + from[0], r + from[1]));
                }
            }
            if (cell.side != nullptr) {
                for (int corner = 0; corner < 4; ++corner) {
                    const int* from = kSideColorCells[corner];
                    cell.side->vertex[corner].color = light.Light(n.side, fileColorAt(c + from[0], r + from[1]));
                }
            }
        }
    }
}
