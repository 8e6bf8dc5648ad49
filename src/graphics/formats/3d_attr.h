// The attribute grid of a map (".gat"): square cells centred on the world origin,
// each with four corner heights and a type read by the path finder.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/res.h"


// 20 bytes in the file: corner heights (low x low z, high x low z, low x high z,
// high x high z), then the type.
struct C3dAttrCell {
    float h[4];
    std::uint32_t type;
};

class C3dAttr : public CRes {
public:
    // World units per cell side; never read from the file.
    static constexpr int kDefaultCellSize = 5;
    // Bytes of one cell in the file.
    static constexpr int kCellFileSize = 20;

    CRes* Clone() const override { return new C3dAttr; }
    bool Load(const char* path) override;
    void Reset() override;

    // Empties the grid and makes width x height zeroed cells.
    void SetSize(int width, int height);

    const C3dAttrCell* GetCell(int column, int row) const;
    // The height interpolated inside the cell under (x, z); 0 outside the grid.
    float GetHeight(float x, float z) const;
    // Inside the grid and of a type other than 1 and 5.
    bool IsOpenCell(int column, int row) const;
    // The route guide's name for the same test: inside the grid, type neither 1 nor 5.
    bool IsWalkableCell(int column, int row) const { return IsOpenCell(column, row); }
    // The lowest and highest corner heights of the cells of the inclusive rectangle
    // that lie inside the grid; 999999 and -999999 when none does.
    void GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow, float& lowest,
                        float& highest) const;
    // The world x and z of the cell's low corner.
    void CellToWorld(int column, int row, float& x, float& z) const;

    // The cell under a world point; false outside the grid.
    bool WorldToCell(float x, float z, int& column, int& row) const;

    // Cells along x and along z.
    int GetGridWidth() const { return m_width; }
    int GetGridHeight() const { return m_height; }
    int GetCellSize() const { return m_cellSize; }
    void SetCellSize(int size) { m_cellSize = size; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_cellSize = kDefaultCellSize;
    std::vector<C3dAttrCell> m_cells;
};
