// Sprites: palette images and 32-bit images with the sprite's converted palette.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/win_types.h"

class CTexture;

struct CSprImage {
    SHORT width = 0;
    SHORT height = 0;
    SHORT halfWidth = 0;
    SHORT halfHeight = 0;
    CTexture* texture = nullptr; // 32-bit images
    std::vector<BYTE> pixels;    // palette images, run-length encoded
};

class CSprRes {
  public:
    // The image lists: palette images and 32-bit images.
    enum { SPRITE_PALETTE = 0, SPRITE_32BIT = 1 };

    CSprRes();
    virtual ~CSprRes();

    // The image of a list by index, or null.
    const CSprImage* GetSprite(int type, int index) const;
    // Appends an image to a list and returns it.
    CSprImage* AddImage(int type);

    DWORD m_palette[256] = {};
    std::vector<std::unique_ptr<CSprImage>> m_images[2];
    int m_paletteImageCount = 0;
};
