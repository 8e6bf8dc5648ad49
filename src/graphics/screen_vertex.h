// The pre-transformed vertices every screen-space draw uses, and the two small
// initialisers the drawing code fills them with.
#pragma once

#include "platform/win32/win_types.h"

// Vertex format 0x1C4: screen position, depth 0..1, rhw, diffuse and specular
// (whose alpha is the fog factor), one texture-coordinate pair. 32 bytes.
struct CScreenVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    DWORD specular;
    float u, v;

    void Set(float px, float py, float pz, float prhw, DWORD pdiffuse, DWORD pspecular, float pu, float pv) {
        x = px;
        y = py;
        z = pz;
        rhw = prhw;
        diffuse = pdiffuse;
        specular = pspecular;
        u = pu;
        v = pv;
    }
};
static_assert(sizeof(CScreenVertex) == 32, "the screen vertex is 32 bytes");

// Vertex format 0x2C4: as above with a second pair for texture stage 1. 40 bytes.
struct CScreenVertex2 {
    float x, y, z, rhw;
    DWORD diffuse;
    DWORD specular;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(CScreenVertex2) == 40, "the two-texture screen vertex is 40 bytes");

// One (u, v) pair.
struct CTexCoord {
    float u, v;

    void Set(float pu, float pv) {
        u = pu;
        v = pv;
    }
};

constexpr DWORD kScreenVertexFormat = 0x1C4;
constexpr DWORD kScreenVertex2Format = 0x2C4;
