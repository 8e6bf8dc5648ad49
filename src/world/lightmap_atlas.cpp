/*
 * Packs the ground's lightmaps into texture pages and records for each one where a surface finds
 * it. Build composes one page at a time in a memory block: PlaceTile copies a lightmap into its
 * place and fills the tile, then the block becomes a texture. The tiles are pointed at their pages
 * only after the last page has been made. What GetTile and GetNeutralPage return lasts until
 * Clear, which Build also calls first.
 */
#include "world/lightmap_atlas.h"

#include <algorithm>
#include <cstdint>

#include "graphics/formats/gnd_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace {

// Brightness 255 and no colour: the lightmap blend leaves the ground as it is.
constexpr DWORD kNeutralTexel = 0xFF000000;

// A lightmap holds 64 brightness bytes, then 64 R, G, B triples. Row 1, column 5 is texel 13: its
// brightness is byte 13 and its colour starts at byte 64 + 39 = 103.
DWORD Texel(const std::uint8_t* lightmap, int row, int column) {
    const int texel = row * CLightmapAtlas::kTileSize + column;
    const std::uint8_t* rgb = lightmap + 64 + texel * 3;
    return static_cast<DWORD>(lightmap[texel]) << 24 | static_cast<DWORD>(rgb[0]) << 16 |
           static_cast<DWORD>(rgb[1]) << 8 | rgb[2];
}

float Limit01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Writes lightmap `lightmap` into its 8 x 8 block of the page and fills the tile.
void PlaceTile(SLightmapTile& tile, const std::uint8_t* lightmap, int tileX, int tileY, DWORD* block) {
    constexpr int size = CLightmapAtlas::kTileSize;
    constexpr int page = CLightmapAtlas::kPageSize;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Block rows are a whole page wide: the tile at column 1, row 1 starts at texel 8 *
            // 256 + 8 = 2056.
            block[(tileY * size + row) * page + tileX * size + column] = Texel(lightmap, row, column);
        }
    }
    const std::uint8_t* centre = lightmap + 64 + (4 * size + 4) * 3;
    std::copy(centre, centre + 3, tile.centerColor);
    tile.samples[0] = Texel(lightmap, 1, 1);
    tile.samples[1] = Texel(lightmap, 1, 5);
    tile.samples[2] = Texel(lightmap, 5, 1);
    tile.samples[3] = Texel(lightmap, 5, 5);
    // The rectangle is inset one texel on each side so that filtering at its edge does not blend
    // in the neighbouring lightmap. Tile column 1 covers texels 8 to 15 and gets u from 9 / 256 to
    // 15 / 256.
    const float u0 = Limit01(static_cast<float>(tileX * size + 1) / page);
    const float v0 = Limit01(static_cast<float>(tileY * size + 1) / page);
    const float u1 = Limit01(static_cast<float>(tileX * size + 7) / page);
    const float v1 = Limit01(static_cast<float>(tileY * size + 7) / page);
    const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    std::copy(uv, uv + 8, tile.uv);
    tile.loaded = true;
}

} // namespace

void CLightmapAtlas::Clear() {
    tiles.clear();
    for (CTexture* page : pages) {
        delete page;
    }
    pages.clear();
    delete m_neutralPage;
    m_neutralPage = nullptr;
    tileCount = 0;
    pageCount = 0;
}

void CLightmapAtlas::Build(const CGndRes& gnd) {
    Clear();
    tileCount = std::max(gnd.GetLightmapCount(), 0);
    // Rounds up: 1,025 lightmaps need two pages.
    pageCount = (tileCount + kTilesPerPage - 1) / kTilesPerPage;
    tiles.resize(static_cast<std::size_t>(tileCount));
    std::vector<DWORD> block(static_cast<std::size_t>(kPageSize) * kPageSize);
    std::uint8_t lightmap[CGndRes::kLightmapSize];
    for (int p = 0; p < pageCount; ++p) {
        // Texels no readable tile covers leave the ground unchanged.
        std::fill(block.begin(), block.end(), kNeutralTexel);
        const int first = p * kTilesPerPage;
        const int last = std::min(first + kTilesPerPage, tileCount);
        for (int i = first; i < last; ++i) {
            const int e = i - first;
            if (gnd.GetLightmap(i, lightmap)) {
                PlaceTile(tiles[static_cast<std::size_t>(i)], lightmap, e % kTilesPerRow, e / kTilesPerRow,
                          block.data());
            }
        }
        // A null page is stored too, so that page p stays at index p for the lookup below.
        pages.push_back(CreateTextureFromPixels(kPageSize, kPageSize, block.data(), kPagePixelKind, 0));
    }
    for (int i = 0; i < tileCount; ++i) {
        tiles[static_cast<std::size_t>(i)].page = pages[static_cast<std::size_t>(i / kTilesPerPage)];
    }
}

SLightmapTile* CLightmapAtlas::GetTile(int index) {
    if (index < 0 || index >= static_cast<int>(tiles.size())) {
        return nullptr;
    }
    SLightmapTile& tile = tiles[static_cast<std::size_t>(index)];
    return tile.loaded ? &tile : nullptr;
}

// A failed creation leaves the pointer null, so the next call tries again.
CTexture* CLightmapAtlas::GetNeutralPage() {
    if (m_neutralPage == nullptr) {
        DWORD block[kTileSize * kTileSize];
        std::fill(std::begin(block), std::end(block), kNeutralTexel);
        m_neutralPage = CreateTextureFromPixels(kTileSize, kTileSize, block, kPagePixelKind, 0);
    }
    return m_neutralPage;
}
