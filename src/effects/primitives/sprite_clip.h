// The screen quad of one sprite-action clip drawn at a projected point.
#pragma once

#include "actors/sprite_quad.h"

struct CActClip;
struct CSprImage;

struct SpriteClipPlace {
    float sx, sy;    // the projected point
    float scale;     // screen pixels per sprite pixel at that depth (focal scale)
    float size;      // the part's own scale
    float viewDepth; // the point's depth in view space
    int screenWidth, screenHeight;
};

// Fills the quad's edges and depths (colour, angle and image are the caller's); false
// when the clip lies wholly off the screen.
bool PlaceSpriteClip(const CActClip& clip, const CSprImage& image, const SpriteClipPlace& place, CSpriteQuad* quad);
