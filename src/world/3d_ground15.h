// The ground mesh built from a ground file (CGndRes) and the map light: one cell per
// ground cell with its corner heights, its top surface and the walls towards the next
// column and row; the lightmap atlas; lit vertex colours; a light grid per attribute cell
// that tints the actors; the water plane; and the per-frame pass that queues the visible
// cells, the cell decals and the grid for the renderer.
#pragma once

#include <string>
#include <vector>

#include "world/3d_ground.h"

struct CScreenVertex;

// A corner of a surface.
struct SGroundVertex {
    C3dVector pos;
    DWORD color = 0; // ARGB, lit
    float u = 0.0f;  // texture
    float v = 0.0f;
    float lu = 0.0f; // lightmap
    float lv = 0.0f;
};

// A quad drawn as a strip of the triangles (C0, C1, C2) and (C1, C3, C2).
struct SGroundSurface {
    SGroundVertex vertex[4];
    CTexture* texture = nullptr;      // from the texture cache; null for a texture the file lacks
    CTexture* lightmapPage = nullptr; // null while lightmaps are off or the surface has none
    SLightmapTile* lightmapTile = nullptr;
    DWORD fileColor = 0;
    int occluded = 0; // set by MarkOccluders, kept while the map is loaded
};

struct SGroundCell {
    float h[4] = {};
    C3dVector water[4] = {}; // corners at the water's height, rewritten when drawn
    SGroundSurface* top = nullptr;
    SGroundSurface* side = nullptr;  // the face towards the next column
    SGroundSurface* front = nullptr; // the face towards the next row
    int drawStamp = -1;              // renderer frame at which the cell was last drawn
    BYTE color[3] = {255, 255, 255}; // R, G, B
};

// Light factors of one attribute cell.
struct SLightColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

class C3dGround15 : public C3dGround {
public:
    // The water's texture frames cycle through this many images.
    static constexpr int kWaterFrames = 32;

    C3dGround15() = default;
    ~C3dGround15() override;

    void SetSize(int width, int height) override;
    void BuildFromGnd(const CGndRes* gnd, const C3dVector& lightDir, const C3dVector& diffuse,
                      const C3dVector& ambient) override;
    void Reset() override;
    void RenderHalfAlpha(const C3dMatrix& view, const SCellRect* rect, bool clip) override;
    void Render(const C3dMatrix& view, const SCellRect* rect, bool clip) override;
    void GetCellHeightRange(int col, int row, float& min, float& max) override;
    void GetRectHeightRange(const SCellRect* rect, float& min, float& max) override;
    void MarkOccluders(const C3dRay& ray, int col, int row, float maxDistance) override;
    bool HasMesh() const override { return true; }
    void BuildLightGrid() override;
    int GetLightColor(int a, int b, float& r, float& g, float& bl) override;
    void DrawGrid(const C3dMatrix& view, int a, int b, DWORD color) override;
    void DrawCellTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture,
                         const CTexCoord* uv) override;
    void DrawAreaTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture) override;

    // The cell under a world point; not range-checked (a point the grid cannot number
    // gives -1).
    void WorldToCell(float x, float z, int* col, int* row) const;
    // The colour of the cell under (x, z); 255, 255, 255 outside the grid.
    void GetCellColor(float x, float y, float z, int out[3]) const;
    // The corners of ground cell (a/2, b/2) with the attribute cell's heights.
    bool GetAttrCellQuad(int a, int b, C3dVector out[4]) const;
    // The attribute cell's own corners (half a ground cell wide) with its heights.
    bool GetSubCellQuad(int a, int b, C3dVector out[4]) const;
    // The same for a cell inside the grid only: false for a negative index, one at or
    // beyond twice the ground's size, or a cell the attribute grid lacks.
    bool GetCellCorners(int x, int y, C3dVector out[4]) const;
    // The lightmap texel that lies in the quarter of the ground cell's lightmap under
    // attribute cell (a, b); 255 in each output where there is none.
    void GetLightmapSample(int a, int b, BYTE* alpha, BYTE* r, BYTE* g, BYTE* bl) const;
    void SetLightColor(int a, int b, float r, float g, float bl);

    // The water (see 3d_ground15_water.cpp).
    void SetWater(float level, int type, int animSpeed, int pitch, int speed, float height);
    void UpdateWater();
    CTexture* GetWaterTexture();
    // "<water folder>\water<type><frame, two digits>.jpg".
    static std::string WaterImageName(int type, int frame);

    // One surface projected, tinted and queued with its texture and lightmap.
    void DrawSurface(const C3dMatrix& view, const SGroundSurface* surface, bool clip);
    void DrawSurfaceHalfAlpha(const C3dMatrix& view, const SGroundSurface* surface, bool clip);
    // A texture laid on attribute cell (a, b).
    void DrawCellDecal(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture, const CTexCoord* uv);

    SGroundCell* GetCell(int col, int row);
    const SGroundCell* GetCell(int col, int row) const;

    std::vector<SGroundSurface> surfaces;
    std::vector<SLightColor> lightGrid; // (2 x width) x (2 x height), index a + b x 2 x width
    std::vector<SGroundCell> cells;     // width x height, index col + row x width

private:
    void QueueWater(const C3dMatrix& view, SGroundCell& cell, int col, int row);
    void QueueDecal(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture, const CTexCoord* uv,
                    float depthBias);
    // The rectangle limited to the grid; false when nothing of it lies inside.
    bool ClampRect(const SCellRect* rect, SCellRect* clamped) const;

    // The surfaces' textures, each locked once until the ground is reset.
    std::vector<CTexture*> m_lockedTextures;
    // The water's texture of each frame, looked up when the water first steps with its
    // type and locked until the type changes or the ground is reset.
    void LookUpWaterFrames();
    void ReleaseWaterFrames();
    std::vector<CTexture*> m_waterFrames;
    int m_waterFramesType = 0;
};
