/*
 * Checks C3dAttr, a grid of cells that each hold a type and four corner heights. The tests
 * describe a grid as a GatFile, let WriteGat make the bytes and Load read them, then ask by column
 * and row or by world position. Cells are stored row by row, so cell (c, r) is at c + r * width,
 * and the grid is centred on the world origin with cells 5 units wide. Positions outside the grid
 * have fixed answers: a null cell, height 0, or not open.
 */
#include <gtest/gtest.h>

#include "foundation/3d_intersect.h"
#include "graphics/format_test_fixture.h"
#include "graphics/formats/3d_attr.h"
#include "platform/win32/code_page.h"
#include "support/gat_writer.h"

using formattest::FormatTest;
using testsupport::GatCell;
using testsupport::GatFile;
using testsupport::MakeFlatGat;
using testsupport::WriteGat;

namespace {

// The box shows its text in code page 949.
std::string OldVersionText() {
    // The literal is converted so that it compares byte for byte with the text the box recorded.
    return platform::FromUtf8(
        "Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 ZONEMAKER 에서 교정하세요", 949);
}

class AttrTest : public FormatTest {
protected:
    // Loads a grid written from `file` under "test.gat".
    bool LoadGat(const GatFile& file) {
        WriteData("test.gat", WriteGat(file));
        return m_attr.Load("test.gat");
    }
    // A 4 x 4 grid whose cell (c, r) has type c + 10 r and heights c, r, c + r, 1.
    static GatFile NumberedGrid() {
        // Types are unique because c stays below 10: cell (3, 2) has type 23, so swapped rows and
        // columns would show. The outer loop runs over the rows, which is the order of the cells
        // in the file.
        GatFile file;
        file.width = 4;
        file.height = 4;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                file.cells.push_back(GatCell{{float(c), float(r), float(c + r), 1.0f}, std::uint32_t(c + 10 * r)});
            }
        }
        return file;
    }

    C3dAttr m_attr;
};

TEST_F(AttrTest, VersionsOneZeroToOneTwoReadTheSameLayout) {
    for (std::uint8_t minor : {0, 1, 2}) {
        GatFile file = NumberedGrid();
        file.minor = minor;
        C3dAttr attr;
        WriteData("v.gat", WriteGat(file));
        ASSERT_TRUE(attr.Load("v.gat")) << int(minor);
        EXPECT_EQ(attr.GetGridWidth(), 4);
        EXPECT_EQ(attr.GetGridHeight(), 4);
        EXPECT_EQ(attr.GetCellSize(), 5);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                const C3dAttrCell* cell = attr.GetCell(c, r);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->type, std::uint32_t(c + 10 * r));
                EXPECT_EQ(cell->h[0], float(c));
                EXPECT_EQ(cell->h[1], float(r));
                EXPECT_EQ(cell->h[2], float(c + r));
                EXPECT_EQ(cell->h[3], 1.0f);
            }
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Valid indexes run from 0 to 3; 4 is the first one outside in either direction.
TEST_F(AttrTest, GetCellIsNullOutsideTheGrid) {
    ASSERT_TRUE(LoadGat(NumberedGrid()));
    EXPECT_EQ(m_attr.GetCell(-1, 0), nullptr);
    EXPECT_EQ(m_attr.GetCell(0, -1), nullptr);
    EXPECT_EQ(m_attr.GetCell(4, 0), nullptr);
    EXPECT_EQ(m_attr.GetCell(0, 4), nullptr);
    EXPECT_NE(m_attr.GetCell(3, 3), nullptr);
}

// The column is (x + 10) / 5 cut toward zero. So -10.5 gives -0.1 and still counts as column 0,
// and the grid is left only at -15, where the result is -1. At the high end 10 gives 4, which is
// outside. Outside columns are reported as -1, while the row is still worked out.
TEST_F(AttrTest, WorldPointsMapToCellsByTruncation) {
    ASSERT_TRUE(LoadGat(NumberedGrid()));
    struct Case {
        float x;
        int column;
    } cases[] = {{-10.0f, 0}, {9.9f, 3}, {-10.5f, 0}, {-5.0f, 1}, {0.0f, 2}, {-15.0f, -1}, {10.0f, -1}};
    for (const Case& c : cases) {
        int column = 0;
        int row = 0;
        bool inside = m_attr.WorldToCell(c.x, 0.0f, column, row);
        EXPECT_EQ(inside, c.column >= 0) << c.x;
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, 2) << c.x;
        if (c.column >= 0) {
            EXPECT_EQ(m_attr.GetCell(column, row)->type, std::uint32_t(c.column + 20)) << c.x;
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Heights 0 and 1 are the left and right corners at the low z edge, 2 and 3 those at the high z
// edge. The value is interpolated along z on both sides first and then along x.
TEST_F(AttrTest, HeightIsInterpolatedInsideTheCell) {
    GatFile file = MakeFlatGat(4, 4, 0.0f, 0);
    file.cells[2 + 2 * 4] = GatCell{{0.0f, 10.0f, 0.0f, 10.0f}, 0}; // spans x 0..5, z 0..5
    file.cells[3 + 2 * 4] = GatCell{{10.0f, 10.0f, 10.0f, 10.0f}, 0};
    file.cells[1 + 1 * 4] = GatCell{{1.0f, 3.0f, 5.0f, 11.0f}, 0}; // spans x -5..0, z -5..0
    ASSERT_TRUE(LoadGat(file));
    EXPECT_FLOAT_EQ(m_attr.GetHeight(2.5f, 2.5f), 5.0f);
    EXPECT_FLOAT_EQ(m_attr.GetHeight(0.0f, 1.0f), 0.0f);
    // The left side is 0 and the right side 10, so the height is 10 * 4.999 / 5.
    EXPECT_NEAR(m_attr.GetHeight(4.999f, 1.0f), 9.998f, 1e-4f);
    EXPECT_FLOAT_EQ(m_attr.GetHeight(5.0f, 1.0f), 10.0f); // the next cell's low edge
    // left = 1 + (5 - 1) * 2 / 5, right = 3 + (11 - 3) * 2 / 5, height = left + (right - left) / 5.
    EXPECT_FLOAT_EQ(m_attr.GetHeight(-4.0f, -3.0f), 3.32f);
    // The points at x = -15 and z = 10 lie just outside the grid, where the height is 0.
    EXPECT_EQ(m_attr.GetHeight(-15.0f, 0.0f), 0.0f);
    EXPECT_EQ(m_attr.GetHeight(0.0f, 10.0f), 0.0f);
}

// Types 1 and 5 are closed and the other four tested are open. The grid has a single row, so row 1
// is outside and counts as closed.
TEST_F(AttrTest, OpenCellsAreInsideAndNeitherTypeOneNorFive) {
    GatFile file = MakeFlatGat(6, 1, 0.0f, 0);
    for (int c = 0; c < 6; ++c) {
        file.cells[c].type = std::uint32_t(c);
    }
    ASSERT_TRUE(LoadGat(file));
    const bool expected[] = {true, false, true, true, true, false};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(m_attr.IsOpenCell(c, 0), expected[c]) << c;
        EXPECT_EQ(m_attr.IsWalkableCell(c, 0), expected[c]) << c;
    }
    EXPECT_FALSE(m_attr.IsWalkableCell(-1, 0));
    EXPECT_FALSE(m_attr.IsOpenCell(-1, 0));
    EXPECT_FALSE(m_attr.IsOpenCell(6, 0));
    EXPECT_FALSE(m_attr.IsOpenCell(0, 1));
}

// Both corners of the rectangle are included, and it is clipped to the grid. In the first range
// the highest value is 2 + 2 = 4 from cell (2, 2), and the lowest is the constant 1.
TEST_F(AttrTest, HeightRangeCoversTheCellsInsideTheRectangle) {
    ASSERT_TRUE(LoadGat(NumberedGrid()));
    float low = 0.0f;
    float high = 0.0f;
    m_attr.GetHeightRange(1, 1, 2, 2, low, high);
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(high, 4.0f);
    m_attr.GetHeightRange(-5, -5, 0, 0, low, high); // only cell (0, 0) is inside
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 1.0f);
    m_attr.GetHeightRange(2, 3, 9, 9, low, high);
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(high, 6.0f);
    // With no cell in range the two start values remain, so low is above high; callers can tell an
    // empty result by that.
    m_attr.GetHeightRange(5, 5, 8, 8, low, high);
    EXPECT_EQ(low, 999999.0f);
    EXPECT_EQ(high, -999999.0f);
    m_attr.GetHeightRange(2, 2, 1, 1, low, high); // an empty rectangle
    EXPECT_EQ(low, 999999.0f);
    EXPECT_EQ(high, -999999.0f);
}

TEST_F(AttrTest, CellToWorldUsesIntegerHalves) {
    GatFile file = MakeFlatGat(5, 3, 0.0f, 0);
    ASSERT_TRUE(LoadGat(file));
    float x = 0.0f;
    float z = 0.0f;
    m_attr.CellToWorld(0, 0, x, z);
    EXPECT_EQ(x, -10.0f); // (0 - 5/2) * 5
    EXPECT_EQ(z, -5.0f);  // (0 - 3/2) * 5
    m_attr.CellToWorld(4, 2, x, z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(z, 5.0f);
    // The world mapping of an odd width is half a cell off that convention.
    int column = 0;
    int row = 0;
    ASSERT_TRUE(m_attr.WorldToCell(-10.0f, -5.0f, column, row));
    EXPECT_EQ(column, 0); // (-10 + 12.5) / 5
    EXPECT_EQ(row, 0);    // (-5 + 7.5) / 5
}

// A missing file is reported with the same text as a wrong magic, one box for each failed load.
TEST_F(AttrTest, WrongMagicAndMissingFilesFailWithTheOldVersionBox) {
    GatFile file = NumberedGrid();
    file.magic = "KWAX";
    EXPECT_FALSE(LoadGat(file));
    EXPECT_FALSE(m_attr.Load("missing.gat"));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{OldVersionText(), OldVersionText()}));
}

// Load returns true for a version it does not read, so the return value alone does not say that a
// grid was loaded; the size has to be looked at as well.
TEST_F(AttrTest, UnsupportedVersionsAreShownAndKeepTheGridAsItWas) {
    GatFile small = MakeFlatGat(2, 3, 4.0f, 7);
    for (auto version : {std::pair<int, int>{1, 3}, {2, 0}, {0, 2}}) {
        SCOPED_TRACE(testing::Message() << version.first << "." << version.second);
        GatFile file = NumberedGrid();
        file.major = std::uint8_t(version.first);
        file.minor = std::uint8_t(version.second);
        WriteData("v.gat", WriteGat(file));
        // A new grid stays empty.
        C3dAttr fresh;
        EXPECT_TRUE(fresh.Load("v.gat"));
        EXPECT_EQ(fresh.GetGridWidth(), 0);
        EXPECT_EQ(fresh.GetGridHeight(), 0);
        EXPECT_EQ(fresh.GetCell(0, 0), nullptr);
        // A grid read before keeps its cells.
        WriteData("small.gat", WriteGat(small));
        // The grid from small.gat must survive the second Load, so the version has to be checked
        // before the old cells are given up.
        C3dAttr reused;
        ASSERT_TRUE(reused.Load("small.gat"));
        EXPECT_TRUE(reused.Load("v.gat"));
        EXPECT_EQ(reused.GetGridWidth(), 2);
        EXPECT_EQ(reused.GetGridHeight(), 3);
        ASSERT_NE(reused.GetCell(1, 2), nullptr);
        EXPECT_EQ(reused.GetCell(1, 2)->type, 7u);
        EXPECT_EQ(reused.GetCell(1, 2)->h[0], 4.0f);
    }
    // Three versions, each loaded into a fresh and a reused grid, give six boxes.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(6, "C3dAttr::Unsupported Version"));
}

TEST_F(AttrTest, FilesShorterThanTheirCellsFail) {
    GatFile file = NumberedGrid();
    std::string bytes = WriteGat(file);
    // A cell takes 20 bytes, four heights and the type, so the second cut drops exactly the last
    // cell. The next one leaves the header alone, and the last two end inside the header.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() - 20, std::size_t(14), std::size_t(10), std::size_t(5)}) {
        WriteData("cut.gat", bytes.substr(0, cut));
        C3dAttr attr;
        EXPECT_FALSE(attr.Load("cut.gat")) << cut;
    }
    // The product of -4 and -4 is 16, just the number of cells present, so the signs must be
    // checked before the sizes are multiplied.
    file.width = -4;
    file.height = -4;
    EXPECT_FALSE(LoadGat(file));
    // In 32 bits this product would wrap around to 1, which the file could satisfy, so the cell
    // count needs a wider type or a check against overflow.
    file.width = 0x7FFFFFFF;
    file.height = 0x7FFFFFFF;
    EXPECT_FALSE(LoadGat(file));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AttrTest, EmptyGridsLoadAndAnswerOutside) {
    ASSERT_TRUE(LoadGat(MakeFlatGat(0, 0, 0.0f, 0)));
    EXPECT_EQ(m_attr.GetCell(0, 0), nullptr);
    EXPECT_EQ(m_attr.GetHeight(0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(m_attr.IsOpenCell(0, 0));
}

// A loop over the rows would run about two billion times for nothing, so an empty width has to end
// the search early. The rectangle's last row is also the grid's last row, so clipping does not
// shorten it.
TEST_F(AttrTest, AGridWithoutCellsInOneDirectionAnswersAtOnce) {
    GatFile file;
    file.width = 0;
    file.height = 0x7FFFFFFF; // no cells, but a vast number of rows
    ASSERT_TRUE(LoadGat(file));
    float low = 0.0f;
    float high = 0.0f;
    m_attr.GetHeightRange(-1, -1, 0x7FFFFFFE, 0x7FFFFFFE, low, high);
    EXPECT_EQ(low, 999999.0f);
    EXPECT_EQ(high, -999999.0f);
    EXPECT_EQ(m_attr.GetHeight(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(m_attr.GetCell(0, 5), nullptr);
}

TEST_F(AttrTest, ResetEmptiesTheGridAndSetSizeMakesZeroedCells) {
    ASSERT_TRUE(LoadGat(NumberedGrid()));
    m_attr.Reset();
    EXPECT_EQ(m_attr.GetGridWidth(), 0);
    EXPECT_EQ(m_attr.GetCell(0, 0), nullptr);
    // The width comes first: cell (1, 2) is the last one of the new grid, and column 2 is already
    // outside.
    m_attr.SetSize(2, 3);
    ASSERT_NE(m_attr.GetCell(1, 2), nullptr);
    EXPECT_EQ(m_attr.GetCell(1, 2)->type, 0u);
    EXPECT_EQ(m_attr.GetCell(1, 2)->h[3], 0.0f);
    EXPECT_EQ(m_attr.GetCell(2, 0), nullptr);
}

} // namespace
