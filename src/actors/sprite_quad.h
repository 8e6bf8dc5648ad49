// The screen-space records of sprite-layer drawing: one layer's quad, its whole-pixel
// rectangle, the box of all drawn layers, and the camera values the layers are placed
// with. Screen pixels throughout; depths are reciprocal w (larger is nearer).
#pragma once

#include "platform/win32/win_types.h"

struct CSprImage;

struct CSpriteQuad {
    float top = 0.0f;
    float left = 0.0f; // the larger x for a mirrored clip
    float bottom = 0.0f;
    float right = 0.0f;
    float bottomDepth = 0.0f;
    float topDepth = 0.0f;
    DWORD color = 0xFFFFFFFF;
    float rotation = 0.0f; // degrees
    const CSprImage* image = nullptr;

    // Top and bottom out by f, the horizontal edges outwards by f (mirroring kept).
    void Expand(float f);
};

struct CLayerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The screen box of the layers drawn for one object, for picking.
struct CScreenBox {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float depth = 0.0f;

    // Empty: minima at the screen size, maxima 0.
    void Reset(int screenWidth, int screenHeight, float rhw);
    void Union(const CSpriteQuad& quad);
};

// What the camera and the renderer publish for sprite placement in this frame.
struct CSpriteCamera {
    float distance = 400.0f; // the camera distance D; decoration offsets scale by 400 / D
    float kUp = 0.0f;        // depth slope of upright sprites
    float kLie = 0.0f;       // depth slope of lying sprites
    float sLayer = 0.0f;     // depth step per layer
    float sScale = 0.0f;     // depth step per unit of projected scale
    float refScale = 1.34f;  // screen height x 1.34 / 768
    float xScale = 1.0f;     // screen width / 640
    int width = 640;
    int height = 480;

    // 400 / D.
    float Zoom() const { return distance != 0.0f ? 400.0f / distance : 1.0f; }
};
