// The ground's lightmaps packed 1,024 to a 256 x 256 texture page: 8 x 8 texels each, of
// which a surface samples the inner 6 x 6. A texel's alpha is the brightness that darkens
// the ground, its colour the light added to it.
#pragma once

#include <vector>

#include "platform/win32/win_types.h"

class CGndRes;
class CTexture;

struct SLightmapTile {
    BYTE centerColor[3] = {}; // R, G, B of the texel at row 4, column 4
    CTexture* page = nullptr; // the atlas page holding the tile
    float uv[8] = {};         // U0, V0 .. U3, V3 for surface corners 0 to 3
    // ARGB (alpha = brightness) of the texels at rows 1 and 5, columns 1 and 5:
    // (1, 1), (1, 5), (5, 1), (5, 5).
    DWORD samples[4] = {};
    // The ground file gave the lightmap; an unreadable one is drawn as no lightmap.
    bool loaded = false;
};

class CLightmapAtlas {
public:
    static constexpr int kTileSize = 8;
    static constexpr int kPageSize = 256;
    static constexpr int kTilesPerRow = kPageSize / kTileSize;
    static constexpr int kTilesPerPage = kTilesPerRow * kTilesPerRow;
    // Pixel kind of the pages: four bits each of alpha, red, green and blue.
    static constexpr int kPagePixelKind = 1;

    CLightmapAtlas() = default;
    ~CLightmapAtlas() { Clear(); }
    CLightmapAtlas(const CLightmapAtlas&) = delete;
    CLightmapAtlas& operator=(const CLightmapAtlas&) = delete;

    // Clears the atlas, then makes one tile per lightmap of the ground and the pages
    // that hold them. A page the device cannot make stays null.
    void Build(const CGndRes& gnd);
    // Empties the tiles and deletes every page.
    void Clear();

    // The tile of a lightmap index, or null when the index is outside the tiles or the
    // ground could not give that lightmap.
    SLightmapTile* GetTile(int index);
    // A small page of texels that leave the ground unchanged (brightness 255, no added
    // colour), for surfaces drawn without a lightmap while lightmaps are on; made on
    // first use, null when the device cannot make it.
    CTexture* GetNeutralPage();

    std::vector<SLightmapTile> tiles;
    std::vector<CTexture*> pages; // owned
    int tileCount = 0;
    int pageCount = 0;

private:
    CTexture* m_neutralPage = nullptr;
};
