// Sprite files (".spr"): palette images kept run-length encoded, 32-bit images kept
// as textures, and the file's palette converted for drawing.
#pragma once

#include <memory>
#include <vector>

#include "foundation/res.h"

class CByteReader;
class CTexture;

// Sprite-halving switches (the "SPRITEMODE" option): images loaded while a switch is
// on are kept at half width or half height.
extern bool g_halveSpriteWidth;
extern bool g_halveSpriteHeight;

struct CSprImage {
    SHORT width = 0;  // as kept (halved when the half-width switch was on at load)
    SHORT height = 0; // as kept
    SHORT halfWidth = 0;
    SHORT halfHeight = 0;
    CTexture* texture = nullptr; // 32-bit images
    std::vector<BYTE> pixels;    // palette images: the run-length stream

    // The size before halving: the kept size, doubled when halved at load.
    int GetFullWidth() const { return width * (halfWidth + 1); }
    int GetFullHeight() const { return height * (halfHeight + 1); }
};

class CSprRes : public CRes {
public:
    // The image lists; a clip's sprite type picks one.
    enum { SPRITE_PALETTE = 0, SPRITE_32BIT = 1 };

    CSprRes();
    ~CSprRes() override;

    CRes* Clone() const override { return new CSprRes(); }
    bool Load(const char* path) override;
    // Releases the images and their textures; the palette and the palette image count stay.
    void Reset() override;

    // The image of a list by index, or null for a list or index out of range.
    const CSprImage* GetSprite(int type, int index) const;
    // Appends an empty image to a list and returns it (null for an unknown list).
    CSprImage* AddImage(int type);

    DWORD m_palette[256] = {};
    std::vector<std::unique_ptr<CSprImage>> m_images[2];
    int m_paletteImageCount = 0;

private:
    // Each appends one image; false when its bytes run past the file (nothing added).
    bool ReadPaletteImage(CByteReader& reader, int version);
    bool Read32BitImage(CByteReader& reader);
};
