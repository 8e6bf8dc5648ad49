/*
 * Reads a map's attribute grid from its file and answers height and type queries by cell or by
 * world position. The cells lie row by row in one array, which must hold at least width x height
 * of them, because lookups are bounded by those two sizes alone. World queries first shift the
 * point by half the grid's extent, since the grid is centred on the origin, and then divide by the
 * cell size.
 */
#include "graphics/formats/3d_attr.h"

#include <algorithm>
#include <cstring>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "platform/io/byte_reader.h"

namespace {

C3dAttr s_prototype;
// The registration takes the prototype's address, so the prototype is defined first: globals of
// one file are constructed in order of definition.
CResTypeRegistration s_registration("gat", &s_prototype);

// "Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 ZONEMAKER 에서 교정하세요"
// in code page 949.
constexpr const char* kOldVersionText =
    "Block Attr \xC0\xCC \xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 \xBF\xBE\xB9\xF6\xC1\xAF\xC0\xC7 GAT "
    "\xC6\xC4\xC0\xCF\xC0\xD4\xB4\xCF\xB4\xD9. \xBB\xF5 \xB9\xF6\xC1\xAF\xC0\xC7 ZONEMAKER \xBF\xA1\xBC\xAD "
    "\xB1\xB3\xC1\xA4\xC7\xCF\xBC\xBC\xBF\xE4";

// The grid index of a shifted coordinate: trunc(shifted / size), or -1 outside 0..count-1.
int ToIndex(float shifted, float size, int count) {
    // With size 5 and 10 cells, a shifted 12 gives 2.4 and cell 2, while 50 gives 10 and is
    // rejected. The range test is negated as a whole so that a NaN quotient also yields -1 and
    // never reaches the cast.
    float index = shifted / size;
    // A quotient in (-1, 0) truncates to 0 and still lies in the first cell.
    if (!(index > -1.0f && index < static_cast<float>(count))) {
        return -1;
    }
    return static_cast<int>(index);
}

} // namespace

bool C3dAttr::Load(const char* path) {
    CFile file;
    file.Open(path, 0, true, false); // a missing file reads as an empty magic
    CByteReader reader(file.GetData(), file.GetSize());
    char magic[4] = {};
    reader.Bytes(magic, sizeof(magic));
    if (std::memcmp(magic, "KWAT", 4) != 0) {
        ErrorMsg(kOldVersionText);
        return false;
    }
    std::uint8_t major = reader.U8();
    std::uint8_t minor = reader.U8();
    if (!reader.Ok()) {
        return false;
    }
    // An unknown version is shown, yet the load succeeds with the grid as it was.
    if (major != 1 || minor > 2) {
        ErrorMsg("C3dAttr::Unsupported Version");
        return true;
    }
    std::int32_t width = reader.I32();
    std::int32_t height = reader.I32();
    // The signs are checked before the casts, because a negative size would become a huge unsigned
    // one. The product is taken in 64 bits, where two such sizes cannot overflow.
    if (!reader.Ok() || width < 0 || height < 0 ||
        !HasRecords(reader, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height), kCellFileSize)) {
        return false;
    }
    // The rejections above return before this point, so they leave the previous grid in place.
    SetSize(width, height);
    for (C3dAttrCell& cell : m_cells) {
        for (float& h : cell.h) {
            reader.F32(h);
        }
        reader.U32(cell.type);
    }
    return reader.Ok();
}

// Zero sizes are enough to empty the grid, since the queries test them before touching m_cells.
// The cell size is kept.
void C3dAttr::Reset() {
    m_width = 0;
    m_height = 0;
}

void C3dAttr::SetSize(int width, int height) {
    Reset();
    m_cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), C3dAttrCell{});
    m_width = width;
    m_height = height;
}

const C3dAttrCell* C3dAttr::GetCell(int column, int row) const {
    if (column < 0 || column >= m_width || row < 0 || row >= m_height) {
        return nullptr;
    }
    return &m_cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * m_width];
}

// For width 10 and size 5 the shift is 25, so x = 0 gives column 5 and x = -25 gives column 0.
// Both outputs are written even on failure, with -1 for an axis that lies outside.
bool C3dAttr::WorldToCell(float x, float z, int& column, int& row) const {
    float size = static_cast<float>(m_cellSize);
    column = ToIndex(x + static_cast<float>(m_width) * size * 0.5f, size, m_width);
    row = ToIndex(z + static_cast<float>(m_height) * size * 0.5f, size, m_height);
    return column >= 0 && row >= 0;
}

float C3dAttr::GetHeight(float x, float z) const {
    int column = 0;
    int row = 0;
    if (!WorldToCell(x, z, column, row)) {
        return 0.0f;
    }
    float size = static_cast<float>(m_cellSize);
    float shiftedX = x + static_cast<float>(m_width) * size * 0.5f;
    float shiftedZ = z + static_cast<float>(m_height) * size * 0.5f;
    const C3dAttrCell& cell = m_cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * m_width];
    float dx = shiftedX - static_cast<float>(column) * size;
    float dz = shiftedZ - static_cast<float>(row) * size;
    // Heights are interpolated along z on the low-x and high-x edges, then along x between them.
    // With corners 0, 10, 0, 10 and dx 2.5 of size 5, left is 0, right is 10 and the result is 5.
    float left = cell.h[0] + (cell.h[2] - cell.h[0]) * dz / size;
    float right = cell.h[1] + (cell.h[3] - cell.h[1]) * dz / size;
    return left + (right - left) * dx / size;
}

bool C3dAttr::IsOpenCell(int column, int row) const {
    const C3dAttrCell* cell = GetCell(column, row);
    return cell != nullptr && cell->type != 1 && cell->type != 5;
}

void C3dAttr::GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow, float& lowest,
                             float& highest) const {
    lowest = 999999.0f;
    highest = -999999.0f;
    int c0 = std::max(firstColumn, 0);
    int c1 = std::min(lastColumn, m_width - 1);
    int r0 = std::max(firstRow, 0);
    int r1 = std::min(lastRow, m_height - 1);
    if (c0 > c1 || r0 > r1) {
        return; // nothing of the rectangle lies inside (or the grid has no cells)
    }
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const C3dAttrCell& cell =
                m_cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * m_width];
            for (float h : cell.h) {
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
    }
}

void C3dAttr::CellToWorld(int column, int row, float& x, float& z) const {
    // With width 10 and size 5, column 0 gives -25 and column 5 gives 0. The cell is not checked
    // against the grid.
    x = static_cast<float>((column - m_width / 2) * m_cellSize);
    z = static_cast<float>((row - m_height / 2) * m_cellSize);
}
