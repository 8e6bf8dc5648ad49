// The ground every map stands on: a textured, lit height field of square cells, with the
// water plane that belongs to it. C3dGround is the interface; C3dGround15 is the one
// implementation, and callers hold a C3dGround* and call through it.
#pragma once

#include <cstdint>

#include "foundation/3d_vector.h"
#include "graphics/screen_vertex.h"
#include "platform/win32/win_types.h"
#include "world/lightmap_atlas.h"

class C3dAttr;
class C3dMatrix;
class CGndRes;
class CTexture;
struct C3dRay;

// An inclusive rectangle of ground cells.
struct SCellRect {
    std::int32_t firstColumn;
    std::int32_t firstRow;
    std::int32_t lastColumn;
    std::int32_t lastRow;
};

// Raised by the actor code while the local player is blinded (health bit 0x10): the
// ground then draws dimmed and occluding surfaces as usual. The game mode clears it at a
// map's start.
// (g_LightmapOn lives with the weather; the device's g_TwoStageAdd says whether texture
// and lightmap draw in one pass.)
extern int g_IgnoreOccluders;

class C3dGround {
public:
    static constexpr float kDefaultCellSize = 10.0f;

    C3dGround() = default;
    virtual ~C3dGround() = default;
    C3dGround(const C3dGround&) = delete;
    C3dGround& operator=(const C3dGround&) = delete;

    virtual void SetSize(int width, int height) = 0;
    // Builds the mesh from the ground file and the map light (direction, diffuse and
    // ambient colours, 0..1).
    virtual void BuildFromGnd(const CGndRes* gnd, const C3dVector& lightDir, const C3dVector& diffuse,
                              const C3dVector& ambient) = 0;
    virtual void Reset() = 0;
    virtual void RenderHalfAlpha(const C3dMatrix& view, const SCellRect* rect, bool clip) = 0;
    virtual void Render(const C3dMatrix& view, const SCellRect* rect, bool clip) = 0;
    virtual void GetCellHeightRange(int col, int row, float& min, float& max) = 0;
    virtual void GetRectHeightRange(const SCellRect* rect, float& min, float& max) = 0;
    virtual void MarkOccluders(const C3dRay& ray, int col, int row, float maxDistance) = 0;
    virtual bool HasMesh() const = 0;
    virtual void BuildLightGrid() = 0;
    // The light factors of an attribute cell; 1 when they were written.
    virtual int GetLightColor(int a, int b, float& r, float& g, float& bl) = 0;
    virtual void DrawGrid(const C3dMatrix& view, int a, int b, DWORD color) = 0;
    virtual void DrawCellTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture,
                                 const CTexCoord* uv) = 0;
    // The texture over the ground around attribute cell (a, b): the cell and its eight
    // neighbours, each corner at the height of the nearest cell corner.
    virtual void DrawAreaTexture(const C3dMatrix& view, int a, int b, DWORD color, CTexture* texture) = 0;

    // Set by the world after the build; not owned.
    void SetAttr(C3dAttr* grid) { attr = grid; }

    C3dAttr* attr = nullptr;
    int width = 0; // cells
    int height = 0;
    float cellSize = kDefaultCellSize;
    CLightmapAtlas lightmapAtlas;

    // Water settings and animation state.
    float waterLevel = 0.0f;
    int waterAnimSpeed = 3; // ticks per texture frame
    int wavePitch = 50;     // degrees of phase between neighbouring cell diagonals
    int waveSpeed = 2;      // degrees per tick
    int waterType = 0;      // the image set
    float waveHeight = 1.0f;
    CTexture* waterTexture = nullptr; // from the texture cache
    int waterFrameCounter = 0;
    int wavePhase = 0; // degrees
};
