// The ground of a map (".gnd"): a grid of cells with corner heights, the textured
// surfaces on their tops and walls, texture names and 8 x 8 lightmaps. The file stays
// in memory while the resource lives; lightmaps are read from it on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/res.h"

// 40 bytes in the file. A texture or lightmap index outside its table means none:
// the surface is drawn without that texture or lightmap.
struct CGndSurface {
    float u[4]; // texture coordinates of the four corners
    float v[4];
    std::int16_t textureIndex;   // into the texture names
    std::uint16_t lightmapIndex; // into the lightmaps
    std::uint32_t color;         // handed to the mesh builder
};

// 28 bytes in the file. Surface indices outside 0..surface count - 1 mean none.
struct CGndCell {
    float h[4]; // corners (low x, low z), (high x, low z), (low x, high z), (high x, high z)
    std::int32_t top;
    std::int32_t front; // the wall towards the next row (higher z)
    std::int32_t side;  // the wall towards the next column (higher x)
};

class CGndRes : public CRes {
public:
    static constexpr int kLightmapSize = 256; // 64 intensities, then 64 RGB triples
    static constexpr int kPlaneSize = 40;     // 64 five-bit values
    static constexpr int kPlaneValues = 64;
    static constexpr float kDefaultCellSize = 10.0f;

    CRes* Clone() const override { return new CGndRes; }
    bool Load(const char* path) override;
    void Reset() override;

    // Fills 256 bytes with lightmap `index`: texel (column, row) has its intensity at
    // column + 8 * row and its colour at 64 + 3 * texel. False (zeroes) for an index
    // outside the lightmaps and for a lightmap whose record names a missing plane.
    bool GetLightmap(int index, std::uint8_t* destination) const;

    // A packed plane: value i in bits 5i..5i+4 counted from the top bit of the first
    // byte; unpacking gives each value times 8.
    static void UnpackPlane(const std::uint8_t* plane, std::uint8_t* values);
    static std::uint8_t GetPlaneValue(const std::uint8_t* plane, int index);
    // Stores the top five bits of `value` as value `index`.
    static void SetPlaneValue(std::uint8_t* plane, int index, std::uint8_t value);
    static void PackPlane(const std::uint8_t* values, std::uint8_t* plane);

    std::uint8_t GetMajor() const { return m_major; }
    std::uint8_t GetMinor() const { return m_minor; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    float GetCellSize() const { return m_cellSize; }
    int GetTextureCount() const { return static_cast<int>(m_textureNames.size()); }
    // The name of a texture, or null outside the list.
    const char* GetTextureName(int index) const;
    int GetLightmapCount() const { return m_lightmapCount; }
    int GetSurfaceCount() const { return static_cast<int>(m_surfaces.size()); }
    // The surface of an index, or null for "no surface".
    const CGndSurface* GetSurface(int index) const;
    // The cell at (column, row), or null outside the grid.
    const CGndCell* GetCell(int column, int row) const;

private:
    std::uint8_t m_major = 0;
    std::uint8_t m_minor = 0;
    int m_width = 0;
    int m_height = 0;
    float m_cellSize = kDefaultCellSize;
    int m_lightmapCount = 0;
    int m_planeCount = 0;
    std::vector<std::string> m_textureNames;
    const std::uint8_t* m_rawLightmaps = nullptr;   // version 1.7
    std::vector<std::int32_t> m_lightmapRecords;    // later versions: four plane indices each
    const std::uint8_t* m_lightmapPlanes = nullptr; // later versions
    std::vector<CGndSurface> m_surfaces;
    std::vector<CGndCell> m_cells;
    CFile m_file;
};
