// The texture manager, as far as the device uses it: making textures of a size and kind.
// The cache by file name belongs with the rest of the texture manager.
#pragma once

#include "platform/d3d/d3d_interfaces.h"

class CTexture;

class CTexMgr {
  public:
    // A new texture of that size and pixel kind; with a source surface, the texture
    // takes it (or, for kind 5, builds a bump map from it).
    CTexture *CreateTexture(int width, int height, int pixelKind, IDirectDrawSurface7 *source = nullptr);
};

extern CTexMgr g_TexMgr;
