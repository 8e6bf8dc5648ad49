// The ground pass of a frame: per cell its water, top surface and walls, projected,
// clipped, tinted by the weather's light and queued with texture and lightmap; the cell
// decals, the grid and the cell marker.
#include <algorithm>

#include "graphics/3d_device.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "world/3d_ground15.h"
#include "world/weather.h"

namespace {

// The texture and lightmap quads of one surface go to separate renderer lists when they are not
// drawn as a single two-texture quad.
constexpr int kGroundTextureList = 0x800;
constexpr int kGroundLightmapList = 0x1000;
constexpr int kBlendedList = 1;
constexpr int kSrcAlpha = 5;
constexpr int kInvSrcAlpha = 6;
constexpr DWORD kSpecular = 0xFF000000;
// 128 of 255, already placed in the alpha byte, so it can be ORed in once the old alpha is masked
// off.
constexpr DWORD kOccluderAlpha = 0x80000000;
// Screen depth pulled towards the eye so that a decal wins against the ground under it.
constexpr float kDecalDepthBias = 0.000030517578f; // 2^-15
// Far larger than the decal bias, so at equal depth a cell texture ends up nearer to the eye than
// a decal.
constexpr float kCellTextureDepthBias = 0.10003052f;
constexpr CTexCoord kWholeTexture[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// True when the projected quad lies wholly beside the screen.
bool IsOffScreen(const CScreenVertex (&v)[4], const CRenderer& renderer) {
    // Compares the quad's bounding box with the screen, so a quad that is partly visible is kept.
    // On a screen 800 wide, x from 790 to 830 stays and 800 to 830 is dropped.
    float minX = v[0].x;
    float maxX = v[0].x;
    float minY = v[0].y;
    float maxY = v[0].y;
    for (const CScreenVertex& p : v) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return minX >= static_cast<float>(renderer.GetWidth()) || maxX < 0.0f ||
           minY >= static_cast<float>(renderer.GetHeight()) || maxY < 0.0f;
}

// A colour byte times a light factor, truncated (and kept within the byte).
DWORD ScaleByte(DWORD color, int shift, float factor) {
    const float value = static_cast<float>((color >> shift) & 0xFF) * factor;
    // A byte of 200 times 1.5 is 300 and is held at 255. A negative or NaN product gives 0, which
    // also keeps the cast to int within range.
    const int byte = value > 0.0f ? std::min(static_cast<int>(value), 255) : 0;
    return static_cast<DWORD>(byte) << shift;
}

// The corner colour as drawn: an occluder keeps its colour at half alpha, anything else
// keeps its alpha and is tinted by the weather's combined light.
DWORD DrawnColor(const SGroundSurface& surface, int corner) {
    // The stored vertex colour is left alone and tinted anew for each draw, so a change in the
    // weather's light needs no rebuild.
    const DWORD color = surface.vertex[corner].color;
    if (g_IgnoreOccluders == 0 && surface.occluded != 0) {
        return (color & 0x00FFFFFF) | kOccluderAlpha;
    }
    const float* light = g_Weather.result;
    return (color & 0xFF000000) | ScaleByte(color, 16, light[0]) | ScaleByte(color, 8, light[1]) |
           ScaleByte(color, 0, light[2]);
}

void SetQuadVertex(CScreenVertex& out, const CScreenVertex& at, DWORD color, float u, float v) {
    out = CScreenVertex{at.x, at.y, at.z, at.rhw, color, kSpecular, u, v};
}

// Sets the texture and resets the blend mode. The four vertices are left to the caller, and so are
// the blend factors, which the decals set themselves.
CScreenQuad* AllocQuad(CRenderer& renderer, CTexture* texture) {
    CScreenQuad* quad = renderer.AllocScreenQuad();
    quad->texture = texture;
    quad->blendMode = 0;
    return quad;
}

// The texture's share of its padded size.
float ImageScaleU(const CTexture* texture) {
    // A missing texture or a width of 0 gives 1, so the coordinates pass through unscaled and
    // nothing is divided by zero.
    return texture != nullptr && texture->GetWidth() > 0
               ? static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth())
               : 1.0f;
}

float ImageScaleV(const CTexture* texture) {
    return texture != nullptr && texture->GetHeight() > 0
               ? static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight())
               : 1.0f;
}

} // namespace

bool C3dGround15::ClampRect(const SCellRect* rect, SCellRect* clamped) const {
    if (rect == nullptr || cells.empty()) {
        return false;
    }
    // With 100 columns, -5 to 12 becomes 0 to 12, while 105 to 120 becomes 105 to 99 and the final
    // test reports it as empty.
    clamped->firstColumn = std::max(rect->firstColumn, 0);
    clamped->firstRow = std::max(rect->firstRow, 0);
    clamped->lastColumn = std::min(rect->lastColumn, width - 1);
    clamped->lastRow = std::min(rect->lastRow, height - 1);
    return clamped->firstColumn <= clamped->lastColumn && clamped->firstRow <= clamped->lastRow;
}

void C3dGround15::Render(const C3dMatrix& view, const SCellRect* rect, bool clip) {
    SCellRect area{};
    if (g_renderer == nullptr || !ClampRect(rect, &area)) {
        return;
    }
    const int frame = g_renderer->GetFrameCount();
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int col = area.firstColumn; col <= area.lastColumn; ++col) {
            SGroundCell& cell = *GetCell(col, row);
            // The stamp keeps a cell from being queued twice in a frame when rectangles overlap.
            // RenderHalfAlpha shares it, so whichever pass reaches a cell first decides how it is
            // drawn in that frame.
            if (cell.drawStamp == frame) {
                continue;
            }
            cell.drawStamp = frame;
            // Water is queued just for cells that have a top surface, and ahead of that surface.
            if (cell.top != nullptr) {
                QueueWater(view, cell, col, row);
                DrawSurface(view, cell.top, clip);
            }
            if (cell.front != nullptr) {
                DrawSurface(view, cell.front, clip);
            }
            if (cell.side != nullptr) {
                DrawSurface(view, cell.side, clip);
            }
        }
    }
}

// Walks the cells as Render does, but queues no water and draws the surfaces through
// DrawSurfaceHalfAlpha.
void C3dGround15::RenderHalfAlpha(const C3dMatrix& view, const SCellRect* rect, bool clip) {
    SCellRect area{};
    if (g_renderer == nullptr || !ClampRect(rect, &area)) {
        return;
    }
    const int frame = g_renderer->GetFrameCount();
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        for (int col = area.firstColumn; col <= area.lastColumn; ++col) {
            SGroundCell& cell = *GetCell(col, row);
            if (cell.drawStamp == frame) {
                continue;
            }
            cell.drawStamp = frame;
            for (const SGroundSurface* surface : {cell.top, cell.front, cell.side}) {
                if (surface != nullptr) {
                    DrawSurfaceHalfAlpha(view, surface, clip);
                }
            }
        }
    }
}

void C3dGround15::DrawSurface(const C3dMatrix& view, const SGroundSurface* surface, bool clip) {
    if (g_renderer == nullptr || surface == nullptr) {
        return;
    }
    CRenderer& renderer = *g_renderer;
    CScreenVertex at[4];
    for (int k = 0; k < 4; ++k) {
        renderer.ProjectVertex(surface->vertex[k].pos, view, &at[k]);
    }
    // Tested before anything is allocated, so a rejected surface takes no quad from the renderer.
    // With clip false the test is skipped and the surface is queued wherever it lands.
    if (clip && IsOffScreen(at, renderer)) {
        return;
    }
    // Worked out once, because without two-stage drawing the same colours go into both the
    // lightmap quad and the texture quad.
    DWORD colors[4];
    for (int k = 0; k < 4; ++k) {
        colors[k] = DrawnColor(*surface, k);
    }
    // A surface without a lightmap of its own (lightmaps switched on after the build, or a
    // lightmap the file could not give) is drawn through a page that changes nothing.
    auto lightmapPage = [this, surface] {
        return surface->lightmapPage != nullptr ? surface->lightmapPage : lightmapAtlas.GetNeutralPage();
    };
    // With two-stage drawing, one quad carries both textures and both sets of coordinates, and the
    // function ends here. Otherwise the lightmap and the texture become two quads, or one when
    // lightmaps are off.
    if (g_TwoStageAdd != 0 && g_LightmapOn != 0) {
        CMultiTexQuad* quad = renderer.AllocMultiTexQuad();
        for (int k = 0; k < 4; ++k) {
            const SGroundVertex& corner = surface->vertex[k];
            quad->quad[k] = CScreenVertex2{at[k].x,   at[k].y,  at[k].z,  at[k].rhw, colors[k],
                                           kSpecular, corner.u, corner.v, corner.lu, corner.lv};
        }
        quad->texture0 = surface->texture;
        quad->texture1 = lightmapPage();
        renderer.AddTwoTexPrim(quad);
        return;
    }
    if (g_LightmapOn != 0) {
        // Uses the same projected corners as the texture quad below, so the two cover each other
        // exactly; the coordinates are those of the lightmap.
        CScreenQuad* light = AllocQuad(renderer, lightmapPage());
        for (int k = 0; k < 4; ++k) {
            SetQuadVertex(light->quad[k], at[k], colors[k], surface->vertex[k].lu, surface->vertex[k].lv);
        }
        renderer.AddPrimitive(light, kGroundLightmapList);
    }
    CScreenQuad* quad = AllocQuad(renderer, surface->texture);
    for (int k = 0; k < 4; ++k) {
        SetQuadVertex(quad->quad[k], at[k], colors[k], surface->vertex[k].u, surface->vertex[k].v);
    }
    renderer.AddPrimitive(quad, kGroundTextureList);
}

// Takes the colours as lit by BuildFromGnd: neither the weather's tint, the lightmap nor the
// occluder mark plays a part, and the alpha is replaced.
void C3dGround15::DrawSurfaceHalfAlpha(const C3dMatrix& view, const SGroundSurface* surface, bool clip) {
    if (g_renderer == nullptr || surface == nullptr) {
        return;
    }
    CRenderer& renderer = *g_renderer;
    CScreenVertex at[4];
    for (int k = 0; k < 4; ++k) {
        renderer.ProjectVertex(surface->vertex[k].pos, view, &at[k]);
    }
    if (clip && IsOffScreen(at, renderer)) {
        return;
    }
    CScreenQuad* quad = AllocQuad(renderer, surface->texture);
    for (int k = 0; k < 4; ++k) {
        const SGroundVertex& corner = surface->vertex[k];
        SetQuadVertex(quad->quad[k], at[k], (corner.color & 0x00FFFFFF) | kOccluderAlpha, corner.u, corner.v);
    }
    renderer.AddPrimitive(quad, kGroundTextureList);
}

void C3dGround15::DrawCellDecal(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture,
                                const CTexCoord* uv) {
    QueueDecal(view, a, b, color, texture, uv, kDecalDepthBias);
}

void C3dGround15::DrawCellTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture,
                                  const CTexCoord* uv) {
    QueueDecal(view, a, b, color, texture, uv, kCellTextureDepthBias);
}

void C3dGround15::DrawGrid(const C3dMatrix& view, int a, int b, DWORD color) {
    // The texture is asked for by name on each call, so no pointer is held that would need a lock.
    DrawCellDecal(view, a, b, color, g_TexMgr.GetTexture("grid.tga", 0), kWholeTexture);
}

void C3dGround15::QueueDecal(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture, const CTexCoord* uv,
                             float depthBias) {
    C3dVector corner[4];
    // A cell the attribute grid lacks draws nothing. A null texture is let through, since the
    // scale helpers below accept it.
    if (g_renderer == nullptr || uv == nullptr || !GetAttrCellQuad(a, b, corner)) {
        return;
    }
    // Keep the attribute cell's half of the ground cell in x, then in z.
    const float keepX = (a & 1) != 0 ? corner[1].x : corner[0].x;
    // The kept edges are copied out before the loop, because the loop changes the corners they
    // come from.
    const float keepZ = (b & 1) != 0 ? corner[2].z : corner[0].z;
    for (C3dVector& p : corner) {
        // Moves the far corners halfway towards the kept edge. For a ground cell from x = 10 to
        // 20, an odd a keeps 20 and pulls 10 to 15, and an even a keeps 10 and pulls 20 to 15. The
        // heights stay as they are, since they already belong to the attribute cell.
        if ((a & 1) != 0 ? p.x < keepX : p.x > keepX) {
            p.x = (p.x + keepX) * 0.5f;
        }
        if ((b & 1) != 0 ? p.z < keepZ : p.z > keepZ) {
            p.z = (p.z + keepZ) * 0.5f;
        }
    }
    CScreenQuad* quad = AllocQuad(*g_renderer, texture);
    const float scaleU = ImageScaleU(texture);
    const float scaleV = ImageScaleV(texture);
    for (int k = 0; k < 4; ++k) {
        CScreenVertex at{};
        g_renderer->ProjectVertex(corner[k], view, &at);
        // Applied after projection, so it shifts the depth alone and the decal stays in place on
        // the screen.
        at.z -= depthBias;
        SetQuadVertex(quad->quad[k], at, color, uv[k].u * scaleU, uv[k].v * scaleV);
    }
    // Ordinary alpha blending: the alpha of the colour passed in sets how strongly the decal
    // covers the ground.
    quad->srcBlend = kSrcAlpha;
    quad->destBlend = kInvSrcAlpha;
    g_renderer->AddPrimitive(quad, kBlendedList);
}

// Lays one texture over the 3 x 3 attribute cells around (a, b). With width 100 and cellSize 10, a
// = 103 spans x from 15 to 20 and the quad runs from 10 to 25.
void C3dGround15::DrawAreaTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture) {
    C3dVector centre[4];
    if (g_renderer == nullptr || !GetSubCellQuad(a, b, centre)) {
        return;
    }
    const float half = cellSize / 2.0f;
    C3dVector corner[4];
    for (int k = 0; k < 4; ++k) {
        const int dx = (k & 1) != 0 ? 1 : -1;
        const int dz = (k >> 1) != 0 ? 1 : -1;
        C3dVector outer[4];
        // Corner k is the outermost corner of the neighbour diagonal to it, so the quad follows
        // the ground's height there.
        if (GetSubCellQuad(a + dx, b + dz, outer)) {
            corner[k] = outer[k];
        } else {
            // Without that neighbour the corner lands on the same x and z, but takes its height
            // from the centre cell's own corner.
            corner[k].Set(centre[k].x + dx * half, centre[k].y, centre[k].z + dz * half);
        }
    }
    CScreenQuad* quad = AllocQuad(*g_renderer, texture);
    const float scaleU = ImageScaleU(texture);
    const float scaleV = ImageScaleV(texture);
    for (int k = 0; k < 4; ++k) {
        CScreenVertex at{};
        g_renderer->ProjectVertex(corner[k], view, &at);
        at.z -= kCellTextureDepthBias;
        // The whole image is stretched once over the area, with the padding cut off by the scales.
        SetQuadVertex(quad->quad[k], at, color, kWholeTexture[k].u * scaleU, kWholeTexture[k].v * scaleV);
    }
    quad->srcBlend = kSrcAlpha;
    quad->destBlend = kInvSrcAlpha;
    g_renderer->AddPrimitive(quad, kBlendedList);
}
