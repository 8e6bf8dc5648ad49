// What the world asks of the built ground: the lightmap atlas, lightmap samples and the
// light grid, heights and corners, cell colours and occluders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/3d_intersect.h"
#include "graphics/texture.h"
#include "world/ground_fixture.h"
#include "world/weather.h"

namespace {

using testsupport::GatFile;
using testsupport::GndFile;
using worldtest::FlatGround;
using worldtest::GroundTest;
using worldtest::NumberedLightmap;

// NumberedLightmap's brightness of texel (row, column) and its colour.
int Brightness(int row, int column) { return (row * 8 + column) * 4; }

// A flat ground whose surfaces all use NumberedLightmap(0).
GndFile NumberedGround(int width, int height) {
    GndFile file = FlatGround(width, height, 0.0f);
    file.rawLightmaps.clear();
    testsupport::AddGndLightmap(file, NumberedLightmap(0));
    return file;
}

class GroundQuery : public GroundTest {};

TEST_F(GroundQuery, TheAtlasPacks1024TilesToAPageAndSamplesTheirInner6x6Texels) {
    StartRecording();
    GndFile file = FlatGround(1, 1, 0.0f);
    file.rawLightmaps.clear();
    for (int i = 0; i < 1025; ++i) {
        testsupport::AddGndLightmap(file, NumberedLightmap(i));
    }
    auto gnd = LoadGround(file);
    CLightmapAtlas atlas;
    atlas.Build(*gnd);
    ASSERT_EQ(atlas.tileCount, 1025);
    ASSERT_EQ(atlas.pageCount, 2);
    ASSERT_EQ(atlas.pages.size(), 2u);
    ASSERT_NE(atlas.pages[1], nullptr);
    EXPECT_EQ(atlas.pages[1]->GetWidth(), 256);
    EXPECT_EQ(atlas.pages[1]->GetPixelKind(), 1);

    struct Case {
        int index;
        int page;
        float u0, v0, u1, v1;
    } cases[] = {
        {1024, 1, 1.0f / 256, 1.0f / 256, 7.0f / 256, 7.0f / 256},         // first tile of the second page
        {0, 0, 1.0f / 256, 1.0f / 256, 7.0f / 256, 7.0f / 256},            //
        {33, 0, 9.0f / 256, 9.0f / 256, 15.0f / 256, 15.0f / 256},         // column 1, row 1
        {1023, 0, 249.0f / 256, 249.0f / 256, 255.0f / 256, 255.0f / 256}, // the last of a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const SLightmapTile* tile = atlas.GetTile(c.index);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->page, atlas.pages[static_cast<std::size_t>(c.page)]);
        const float uv[8] = {c.u0, c.v0, c.u1, c.v0, c.u0, c.v1, c.u1, c.v1};
        for (int k = 0; k < 8; ++k) {
            EXPECT_FLOAT_EQ(tile->uv[k], uv[k]) << k;
        }
        EXPECT_EQ(tile->centerColor[0], 64);
        EXPECT_EQ(tile->centerColor[2], 200 + c.index % 50);
        const int at[4][2] = {{1, 1}, {1, 5}, {5, 1}, {5, 5}};
        for (int s = 0; s < 4; ++s) {
            const DWORD expected = static_cast<DWORD>(Brightness(at[s][0], at[s][1])) << 24 |
                                   static_cast<DWORD>(at[s][0] * 16) << 16 | static_cast<DWORD>(at[s][1] * 16) << 8 |
                                   static_cast<DWORD>(200 + c.index % 50);
            EXPECT_EQ(tile->samples[s], expected) << s;
        }
    }
    EXPECT_EQ(atlas.GetTile(1025), nullptr);
    EXPECT_EQ(atlas.GetTile(-1), nullptr);

    // Texel (row 2, column 3) of tile 33 on the page: 4 bits each of brightness, red,
    // green and blue.
    const int x = 8 + 3;
    const int y = 8 + 2;
    const DWORD texel = RawPixel(atlas.pages[0]->GetSurface(), x, y) & 0xFFFF;
    const DWORD expected = static_cast<DWORD>(Brightness(2, 3) >> 4) << 12 | (2 * 16 >> 4) << 8 | (3 * 16 >> 4) << 4 |
                           static_cast<DWORD>((200 + 33) >> 4);
    EXPECT_EQ(texel, expected);
}

// A lightmap whose record names a plane the file lacks is refused alone: its surfaces are
// drawn without a lightmap, the others keep theirs.
TEST_F(GroundQuery, AnUnreadableLightmapIsLeftOutAndTheOthersStay) {
    StartRecording();
    GndFile file = FlatGround(2, 1, 0.0f);
    file.minor = 9;
    file.rawLightmaps.clear();
    testsupport::AddGndLightmap(file, NumberedLightmap(0));
    testsupport::AddGndLightmap(file, NumberedLightmap(1));
    file.lightmapRecords[1][2] = 999; // no such plane
    file.surfaces[1].lightmap = 1;
    auto ground = Build(file);
    EXPECT_NE(ground->GetCell(0, 0)->top->lightmapTile, nullptr);
    EXPECT_EQ(ground->GetCell(1, 0)->top->lightmapTile, nullptr);
    EXPECT_EQ(ground->GetCell(1, 0)->top->lightmapPage, nullptr);
    EXPECT_EQ(ground->GetCell(1, 0)->color[0], 255);
    // Its place on the page leaves the ground unchanged.
    EXPECT_EQ(RawPixel(ground->lightmapAtlas.pages[0]->GetSurface(), 8 + 4, 4) & 0xFFFF, 0xF000u);
}

TEST_F(GroundQuery, LightmapSamplesFollowTheParityOfTheAttributeCell) {
    auto ground = Build(NumberedGround(2, 2));
    struct Case {
        int a, b;
        int row, column; // the texel, or -1 for none
    } cases[] = {
        {0, 0, 1, 1},    {1, 0, 1, 5},   {0, 1, 5, 1},   {3, 3, 5, 5},    {2, 1, 5, 1},
        {-1, 0, -1, -1}, {4, 0, -1, -1}, {0, 4, -1, -1}, {0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        BYTE s[4];
        ground->GetLightmapSample(c.a, c.b, &s[0], &s[1], &s[2], &s[3]);
        const int expected[4] = {c.row < 0 ? 255 : Brightness(c.row, c.column), c.row < 0 ? 255 : c.row * 16,
                                 c.row < 0 ? 255 : c.column * 16, c.row < 0 ? 255 : 200};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s[i], expected[i]) << c.a << "," << c.b << " byte " << i;
        }
    }
}

// The light of an attribute cell: the mean of five samples (the cell and its four
// neighbours), brightness / 255 plus colour / 128, scaled down when above 1.
TEST_F(GroundQuery, TheLightGridMixesFiveSamplesAndStaysNeutralAboveTheMesh) {
    GndFile file = NumberedGround(3, 3);
    file.cells[8].top = -1; // cell (2, 2): no lightmap samples there
    auto ground = Build(file);
    GatFile grid = testsupport::MakeFlatGat(6, 6, 0.0f, 0);
    grid.cells[0 + 5 * 6].h[0] = grid.cells[0 + 5 * 6].h[1] = -12.0f; // (0, 5): a bridge above the ground
    grid.cells[0 + 5 * 6].h[2] = grid.cells[0 + 5 * 6].h[3] = -12.0f;
    auto attr = LoadAttr(grid);
    ground->SetAttr(attr.get());
    ground->BuildLightGrid();

    // Expected light from the five samples, each (brightness, red, green, blue).
    auto expected = [](std::initializer_list<std::array<int, 4>> samples) {
        float sum[4] = {};
        for (const auto& s : samples) {
            for (int i = 0; i < 4; ++i) {
                sum[i] += static_cast<float>(s[i]);
            }
        }
        const float base = sum[0] / 5.0f / 255.0f;
        float light[3] = {sum[1] / 5.0f / 128.0f + base, sum[2] / 5.0f / 128.0f + base, sum[3] / 5.0f / 128.0f + base};
        const float largest = std::max({light[0], light[1], light[2]});
        for (float& l : light) {
            l = largest > 1.0f ? l / largest : l;
        }
        return std::array<float, 3>{light[0], light[1], light[2]};
    };
    auto texel = [](int row, int column) {
        return std::array<int, 4>{Brightness(row, column), row * 16, column * 16, 200};
    };
    const std::array<int, 4> none{255, 255, 255, 255};
    struct Case {
        int a, b;
        std::array<float, 3> light;
    } cases[] = {
        // Inside: the cell (even, even) takes texel (1, 1), above and below (5, 1), beside (1, 5).
        {2, 2, expected({texel(1, 1), texel(5, 1), texel(5, 1), texel(1, 5), texel(1, 5)})},
        // The corner: the neighbours above and to the left lie outside.
        {0, 0, expected({texel(1, 1), none, texel(5, 1), texel(1, 5), none})},
        // Above the cell without a top: (4, 4) gives no sample.
        {4, 3, expected({texel(5, 1), texel(1, 1), none, texel(5, 5), texel(5, 5)})},
        {4, 4, {1.0f, 1.0f, 1.0f}}, // no top: no mesh under the cell
        {0, 5, {1.0f, 1.0f, 1.0f}}, // the bridge
    };
    for (const Case& c : cases) {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        EXPECT_EQ(ground->GetLightColor(c.a, c.b, r, g, b), 1);
        EXPECT_FLOAT_EQ(r, c.light[0]) << c.a << "," << c.b;
        EXPECT_FLOAT_EQ(g, c.light[1]) << c.a << "," << c.b;
        EXPECT_FLOAT_EQ(b, c.light[2]) << c.a << "," << c.b;
    }
    // Outside the grid the light is neutral.
    for (auto [a, b] : {std::pair{6, 0}, std::pair{0, 6}, std::pair{-1, 0}}) {
        float r = 0.0f;
        float g = 0.0f;
        float bl = 0.0f;
        EXPECT_EQ(ground->GetLightColor(a, b, r, g, bl), 1);
        EXPECT_EQ(r + g + bl, 3.0f) << a << "," << b;
    }
    // SetLightColor writes inside the grid only.
    ground->SetLightColor(1, 1, 0.5f, 0.25f, 0.125f);
    ground->SetLightColor(6, 0, 0.0f, 0.0f, 0.0f);
    ground->SetLightColor(0, 99, 0.0f, 0.0f, 0.0f);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ground->GetLightColor(1, 1, r, g, b);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(ground->lightGrid.size(), 36u);
}

TEST_F(GroundQuery, WithLightmapsOffTheLightGridStaysNeutral) {
    g_LightmapOn = 0;
    auto ground = Build(NumberedGround(2, 2));
    auto attr = LoadAttr(testsupport::MakeFlatGat(4, 4, 0.0f, 0));
    ground->SetAttr(attr.get());
    ground->BuildLightGrid();
    for (const SLightColor& light : ground->lightGrid) {
        EXPECT_EQ(light.r + light.g + light.b, 3.0f);
    }
}

TEST_F(GroundQuery, HeightRangesOfCellsAndRectangles) {
    GndFile file = FlatGround(4, 3, 0.0f);
    for (int i = 0; i < 12; ++i) {
        testsupport::GndCell& cell = file.cells[static_cast<std::size_t>(i)];
        cell.h[0] = static_cast<float>(i);
        cell.h[3] = -static_cast<float>(i);
    }
    file.cells[5].top = -1; // (1, 1)
    auto ground = Build(file);
    struct CellCase {
        int col, row;
        float low, high;
    } cells[] = {{2, 1, -6.0f, 6.0f},
                 {1, 1, 999999.0f, -999999.0f},
                 {-1, 0, 0.0f, 0.0f},
                 {4, 0, 0.0f, 0.0f},
                 {0, 3, 0.0f, 0.0f}};
    for (const CellCase& c : cells) {
        float low = 1.0f;
        float high = 1.0f;
        ground->GetCellHeightRange(c.col, c.row, low, high);
        EXPECT_EQ(low, c.low) << c.col << "," << c.row;
        EXPECT_EQ(high, c.high) << c.col << "," << c.row;
    }
    struct RectCase {
        SCellRect rect;
        float low, high;
    } rects[] = {
        {{0, 0, 3, 2}, -11.0f, 11.0f}, {{1, 0, 2, 1}, -6.0f, 6.0f}, // (1, 1) without a top adds nothing
        {{2, 0, 2, 2}, 0.0f, 0.0f},                                 // one column wide
        {{0, 1, 3, 1}, 0.0f, 0.0f},                                 // one row high
        {{0, 0, 4, 2}, 0.0f, 0.0f},                                 // beyond the grid
        {{-1, 0, 3, 2}, 0.0f, 0.0f},
    };
    for (const RectCase& c : rects) {
        float low = 1.0f;
        float high = 1.0f;
        ground->GetRectHeightRange(&c.rect, low, high);
        EXPECT_EQ(low, c.low) << c.rect.firstColumn << "," << c.rect.firstRow << " " << c.rect.lastColumn;
        EXPECT_EQ(high, c.high) << c.rect.firstColumn << "," << c.rect.firstRow << " " << c.rect.lastColumn;
    }
}

TEST_F(GroundQuery, WorldPointsToCellsAndCellColours) {
    StartRecording();
    GndFile file = NumberedGround(3, 2); // x from -10 to 20, z from -10 to 10
    auto ground = Build(file);
    ground->GetCell(2, 1)->color[0] = 7;
    struct Case {
        float x, z;
        int col, row;
        int red;
    } cases[] = {
        {0.0f, 0.0f, 1, 1, 128},  {-10.0f, -10.0f, 0, 0, 128}, {19.9f, 9.9f, 2, 1, 7},
        {20.0f, 0.0f, 3, 1, 255}, {-10.5f, 0.0f, -1, 1, 255},  {0.0f, -12.0f, 1, -1, 255},
    };
    for (const Case& c : cases) {
        int col = 0;
        int row = 0;
        ground->WorldToCell(c.x, c.z, &col, &row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.z;
        EXPECT_EQ(row, c.row) << c.x << "," << c.z;
        int color[3] = {};
        ground->GetCellColor(c.x, 123.0f, c.z, color);
        EXPECT_EQ(color[0], c.red) << c.x << "," << c.z;
    }
}

TEST_F(GroundQuery, CornersOfAttributeCells) {
    GndFile file = FlatGround(2, 2, -1.0f); // x and z from -10 to 10
    file.cells[3].top = -1;
    auto ground = Build(file);
    GatFile grid = testsupport::MakeFlatGat(4, 4, 0.0f, 0);
    testsupport::GatCell& cell = grid.cells[1 + 2 * 4]; // (1, 2)
    cell.h[0] = 1.0f;
    cell.h[1] = 2.0f;
    cell.h[2] = 3.0f;
    cell.h[3] = 4.0f;
    auto attr = LoadAttr(grid);

    C3dVector quad[4];
    EXPECT_FALSE(ground->GetAttrCellQuad(1, 2, quad)) << "no attribute grid yet";
    ground->SetAttr(attr.get());

    ASSERT_TRUE(ground->GetAttrCellQuad(1, 2, quad)); // ground cell (0, 1)
    const float attrX[4] = {-10.0f, 0.0f, -10.0f, 0.0f};
    const float attrZ[4] = {0.0f, 0.0f, 10.0f, 10.0f};
    C3dVector sub[4];
    ASSERT_TRUE(ground->GetSubCellQuad(1, 2, sub));
    const float subX[4] = {-5.0f, 0.0f, -5.0f, 0.0f};
    const float subZ[4] = {0.0f, 0.0f, 5.0f, 5.0f};
    C3dVector whole[4];
    ASSERT_TRUE(ground->GetAttrCellQuad(1, 2, whole));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(whole[k].x, attrX[k]) << k;
        EXPECT_EQ(whole[k].z, attrZ[k]) << k;
        EXPECT_EQ(whole[k].y, static_cast<float>(k + 1)) << k;
        EXPECT_EQ(sub[k].x, subX[k]) << k;
        EXPECT_EQ(sub[k].z, subZ[k]) << k;
        EXPECT_EQ(sub[k].y, static_cast<float>(k + 1)) << k;
    }
    // Refusals outside the grid.
    for (auto [a, b] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, 4}, std::pair{0, -1}}) {
        EXPECT_FALSE(ground->GetAttrCellQuad(a, b, whole)) << a << "," << b;
    }
    EXPECT_TRUE(ground->GetAttrCellQuad(3, 3, whole));
    EXPECT_FALSE(ground->GetSubCellQuad(5, 0, sub));
    // The cell corners of the effects: the attribute cell's own corners, inside the grid only.
    C3dVector corners[4];
    ASSERT_TRUE(ground->GetCellCorners(1, 2, corners));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(corners[k].x, sub[k].x) << k;
        EXPECT_EQ(corners[k].y, sub[k].y) << k;
        EXPECT_EQ(corners[k].z, sub[k].z) << k;
    }
    EXPECT_TRUE(ground->GetCellCorners(3, 3, corners));
    for (auto [a, b] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 4}, std::pair{4, 4}}) {
        EXPECT_FALSE(ground->GetCellCorners(a, b, corners)) << a << "," << b;
    }
}

// A ray from the camera to the player marks the surfaces it crosses before the player.
TEST_F(GroundQuery, OccludersAreTheSurfacesTheRayCrossesWithinTheDistance) {
    GndFile file = FlatGround(2, 1, -20.0f); // a roof at y -20 over x -10..0, z 0..10
    file.surfaces.push_back(file.surfaces[0]);
    file.cells[0].side = 2;
    file.cells[1].h[0] = file.cells[1].h[2] = 0.0f; // the wall between the two cells
    file.cells[1].h[1] = file.cells[1].h[3] = 0.0f;
    auto ground = Build(file);
    struct Case {
        C3dVector origin;
        C3dVector dir;
        int col;
        float maxDistance;
        bool top;
        bool side;
    } cases[] = {
        {{-8.0f, -100.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0, 100.0f, true, false},  // through the first triangle
        {{-2.0f, -100.0f, 8.0f}, {0.0f, 1.0f, 0.0f}, 0, 100.0f, true, false},  // through the second
        {{-8.0f, -100.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 0, 60.0f, false, false},  // the player stands above it
        {{-20.0f, -10.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, 0, 100.0f, false, true},  // through the wall only
        {{-8.0f, -100.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, 5, 100.0f, false, false}, // a cell outside the grid
    };
    for (const Case& c : cases) {
        auto fresh = Build(file);
        C3dRay ray{c.origin, c.dir, 1000.0f};
        fresh->MarkOccluders(ray, c.col, 0, c.maxDistance);
        EXPECT_EQ(fresh->GetCell(0, 0)->top->occluded, c.top ? 1 : 0) << c.origin.x << " " << c.maxDistance;
        EXPECT_EQ(fresh->GetCell(0, 0)->side->occluded, c.side ? 1 : 0) << c.origin.x << " " << c.maxDistance;
    }
}

} // namespace
