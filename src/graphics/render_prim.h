// The primitive records the renderer queues for a frame.
#pragma once

#include "graphics/screen_vertex.h"

class CTexture;

// One primitive: screen vertices, a stage-0 texture and how it blends.
struct CRenderPrim {
    CScreenVertex *vertices = nullptr;
    int vertexCount = 0;         // 0: nothing is drawn
    CTexture *texture = nullptr; // null: untextured
    WORD *indices = nullptr;
    int indexCount = 0; // 0: a non-indexed draw
    BYTE flag = 0;
    int srcBlend = 0;
    int destBlend = 0;
    DWORD blendMode = 0;
    int primitiveType = 4; // D3DPT_TRIANGLELIST; screen quads are strips (5)
};

// A record with four vertices of its own, in strip order top-left, top-right,
// bottom-left, bottom-right.
struct CScreenQuad : CRenderPrim {
    CScreenVertex quad[4];
};
