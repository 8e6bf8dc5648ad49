// The primitive records the renderer queues for a frame.
#pragma once

#include "foundation/3d_matrix.h"
#include "graphics/screen_vertex.h"
#include "platform/d3d/d3d_interfaces.h"

class CTexture;
class CDeviceVertexBuffer;

// One primitive: screen vertices, a stage-0 texture and how it blends.
struct CRenderPrim {
    CScreenVertex* vertices = nullptr;
    int vertexCount = 0;         // 0: nothing is drawn
    CTexture* texture = nullptr; // null: untextured
    WORD* indices = nullptr;
    int indexCount = 0; // 0: a non-indexed draw
    BYTE flag = 0;
    int srcBlend = 0;  // used by the per-record blend lists only
    int destBlend = 0; // same
    DWORD blendMode = 0;
    int primitiveType = 4; // D3DPT_TRIANGLELIST; screen quads are strips (5)

    // Draws the record at once, as a list entry is drawn, without binding its texture.
    void DrawNow(IDirect3DDevice7* device) const;
};

// A record with four vertices of its own, in strip order top-left, top-right,
// bottom-left, bottom-right.
struct CScreenQuad : CRenderPrim {
    CScreenVertex quad[4];
};

// A primitive with two textures (stage 0 and stage 1) and two coordinate pairs.
struct CMultiTexPrim {
    CScreenVertex2* vertices = nullptr;
    int vertexCount = 0;
    WORD* indices = nullptr;
    int indexCount = 0;
    CTexture* texture0 = nullptr;
    CTexture* texture1 = nullptr;
    int primitiveType = 5;
};

// A two-texture record with four vertices of its own, in strip order.
struct CMultiTexQuad : CMultiTexPrim {
    CScreenVertex2 quad[4];
};

// A mesh drawn from a device vertex buffer under its own world matrix.
struct CModelPrim {
    C3dMatrix world;
    CDeviceVertexBuffer* vertexBuffer = nullptr;
    int startVertex = 0;
    int vertexCount = 0;
    WORD* indices = nullptr;
    int indexCount = 0;
    CTexture* texture = nullptr;
};

// Triangle block handed to CRenderer::AddTriangle: three vertices, then the texture and
// the two blend factors. The caller keeps it unchanged until the frame is drawn.
struct CRenderTriangle {
    CScreenVertex vertices[3];
    CTexture* texture = nullptr;
    int srcBlend = 0;
    int destBlend = 0;
};
