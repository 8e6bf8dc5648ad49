// Building the ground mesh from a ground file: cells and walls, surfaces with texture
// and lightmap coordinates, the indices the file may get wrong, and lit vertex colours.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"
#include "world/ground_fixture.h"
#include "world/weather.h"

namespace {

using testsupport::GndCell;
using testsupport::GndFile;
using testsupport::GndSurface;
using worldtest::FlatGround;
using worldtest::GroundTest;
using worldtest::Light;

constexpr float kCell = 10.0f;

GndSurface Surface(std::int16_t texture, std::uint16_t lightmap, std::uint32_t color) {
    return GndSurface{{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, texture, lightmap, color};
}

// The ARGB colour lit with factor f per channel: alpha 255, bytes truncated.
DWORD Lit(DWORD color, float r, float g, float b) {
    auto byte = [color](int shift, float f) {
        return static_cast<DWORD>(static_cast<int>(static_cast<float>((color >> shift) & 0xFF) * f)) << shift;
    };
    return 0xFF000000 | byte(16, r) | byte(8, g) | byte(0, b);
}

class GroundBuild : public GroundTest {};

TEST_F(GroundBuild, CellsHoldTheirCornersAndWallsExceptOnTheLastRowAndColumn) {
    // 3 x 2 cells (an odd width), each naming a top, a front and a side surface.
    GndFile file = FlatGround(3, 2, 0.0f);
    file.surfaces.clear();
    file.cells.clear();
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 3; ++k) {
            file.surfaces.push_back(Surface(0, 0, 0xFF000000u | static_cast<std::uint32_t>(i * 3 + k)));
        }
        const float base = -static_cast<float>(i);
        file.cells.push_back(GndCell{{base, base - 0.25f, base - 0.5f, base - 0.75f}, i * 3, i * 3 + 1, i * 3 + 2});
    }
    auto ground = Build(file);
    ASSERT_EQ(ground->width, 3);
    ASSERT_EQ(ground->height, 2);
    ASSERT_EQ(ground->cells.size(), 6u);
    ASSERT_EQ(ground->lightGrid.size(), 24u);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
            const SGroundCell& cell = *ground->GetCell(c, r);
            const int i = c + r * 3;
            // Width / 2 and height / 2 are whole numbers: 1 and 1.
            const float x0 = static_cast<float>(c - 1) * kCell;
            const float z0 = static_cast<float>(r - 1) * kCell;
            ASSERT_EQ(cell.top, &ground->surfaces[static_cast<std::size_t>(i * 3)]);
            const C3dVector expected[4] = {{x0, cell.h[0], z0},
                                           {x0 + kCell, cell.h[1], z0},
                                           {x0, cell.h[2], z0 + kCell},
                                           {x0 + kCell, cell.h[3], z0 + kCell}};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(cell.top->vertex[k].pos.x, expected[k].x);
                EXPECT_EQ(cell.top->vertex[k].pos.y, expected[k].y);
                EXPECT_EQ(cell.top->vertex[k].pos.z, expected[k].z);
                EXPECT_EQ(cell.water[k].x, expected[k].x);
                EXPECT_EQ(cell.water[k].y, 0.0f);
                EXPECT_EQ(cell.water[k].z, expected[k].z);
            }
            EXPECT_EQ(cell.h[0], -static_cast<float>(i));
            EXPECT_EQ(cell.top->fileColor, 0xFF000000u | static_cast<DWORD>(i * 3));
            EXPECT_EQ(cell.front != nullptr, r < 1) << "no front wall on the last row";
            EXPECT_EQ(cell.side != nullptr, c < 2) << "no side wall on the last column";
            EXPECT_EQ(cell.drawStamp, -1);
        }
    }
    // The front wall of cell (0, 0) joins its far edge to the near edge of cell (0, 1);
    // the side wall of cell (1, 0) its right edge to the left edge of cell (2, 0).
    const SGroundSurface& front = *ground->GetCell(0, 0)->front;
    const float fy[4] = {-0.5f, -0.75f, -3.0f, -3.25f};
    const float fx[4] = {-10.0f, 0.0f, -10.0f, 0.0f};
    const SGroundSurface& side = *ground->GetCell(1, 0)->side;
    const float sy[4] = {-1.75f, -1.25f, -2.5f, -2.0f};
    const float sz[4] = {0.0f, -10.0f, 0.0f, -10.0f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(front.vertex[k].pos.x, fx[k]) << k;
        EXPECT_EQ(front.vertex[k].pos.y, fy[k]) << k;
        EXPECT_EQ(front.vertex[k].pos.z, 0.0f) << k;
        EXPECT_EQ(side.vertex[k].pos.x, 10.0f) << k;
        EXPECT_EQ(side.vertex[k].pos.y, sy[k]) << k;
        EXPECT_EQ(side.vertex[k].pos.z, sz[k]) << k;
    }
}

// Indices the file may get wrong leave out only that surface, texture or lightmap.
TEST_F(GroundBuild, BadIndicesLeaveOutOnlyWhatTheyName) {
    StartRecording();
    WriteTexture("ground\\grass01.bmp", 16, 16, 0xFF30A030);
    GndFile file = FlatGround(4, 1, 0.0f);
    file.surfaces[1].texture = 7;    // beyond the one texture
    file.surfaces[2].lightmap = 900; // beyond the one lightmap
    file.surfaces[3].texture = -2;   // negative
    file.cells[3].top = 55;          // beyond the surfaces
    file.cells[0].top = -1;          // none
    file.cells[1].top = 1;
    file.cells[2].top = 2;
    auto ground = Build(file);

    const SGroundCell& none = *ground->GetCell(0, 0);
    EXPECT_EQ(none.top, nullptr);
    EXPECT_EQ(none.color[0], 255);
    float low = 0.0f;
    float high = 0.0f;
    ground->GetCellHeightRange(0, 0, low, high);
    EXPECT_EQ(low, 999999.0f);
    EXPECT_EQ(high, -999999.0f);

    const SGroundCell& noTexture = *ground->GetCell(1, 0);
    ASSERT_NE(noTexture.top, nullptr);
    EXPECT_EQ(noTexture.top->texture, nullptr);
    EXPECT_EQ(noTexture.top->vertex[3].u, 1.0f) << "coordinates unscaled without a texture";
    EXPECT_NE(noTexture.top->lightmapTile, nullptr) << "its lightmap stays";

    const SGroundCell& noLightmap = *ground->GetCell(2, 0);
    ASSERT_NE(noLightmap.top, nullptr);
    EXPECT_NE(noLightmap.top->texture, nullptr) << "its texture stays";
    EXPECT_EQ(noLightmap.top->lightmapTile, nullptr);
    EXPECT_EQ(noLightmap.top->lightmapPage, nullptr);
    EXPECT_EQ(noLightmap.color[0], 255) << "no lightmap colours the cell";

    EXPECT_EQ(ground->GetCell(3, 0)->top, nullptr);
}

TEST_F(GroundBuild, TextureCoordinatesAreScaledToThePictureInsideThePaddedTexture) {
    StartRecording();
    WriteTexture("ground\\wide.bmp", 48, 24, 0xFF808080); // padded to 64 x 32
    GndFile file = FlatGround(1, 1, 0.0f);
    file.textures[0] = "ground\\wide.bmp";
    file.surfaces[0] = GndSurface{{0.0f, 1.0f, 0.25f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.75f}, 0, 0, 0xFFFFFFFF};
    auto ground = Build(file);
    const SGroundSurface& top = *ground->GetCell(0, 0)->top;
    ASSERT_NE(top.texture, nullptr);
    ASSERT_EQ(top.texture->GetWidth(), 64);
    ASSERT_EQ(top.texture->GetHeight(), 32);
    const float u[4] = {0.0f, 0.75f, 0.1875f, 0.375f};
    const float v[4] = {0.0f, 0.375f, 0.75f, 0.5625f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(top.vertex[k].u, u[k]) << k;
        EXPECT_FLOAT_EQ(top.vertex[k].v, v[k]) << k;
    }
}

// The cache frees textures nobody asked for in 15 seconds; the ground asks once, at the
// build, and draws them every frame after.
TEST_F(GroundBuild, TheGroundsTexturesStayLoadedWhileTheGroundLives) {
    StartRecording();
    WriteTexture("ground\\grass01.bmp", 16, 16, 0xFF30A030);
    DWORD now = 1000;
    platform::SetMillisecondClock([&now] { return now; });
    auto ground = Build(FlatGround(3, 3, 0.0f));
    CTexture* texture = ground->GetCell(2, 2)->top->texture;
    ASSERT_EQ(g_TexMgr.Find("ground\\grass01.bmp"), texture);
    EXPECT_EQ(texture->GetLockCount(), 1) << "locked once for all nine surfaces";
    now += 60000;
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(g_TexMgr.Find("ground\\grass01.bmp"), texture);

    ground->BuildFromGnd(LoadGround(FlatGround(1, 1, 0.0f)).get(), C3dVector{0, 1, 0}, C3dVector{1, 1, 1},
                         C3dVector{0, 0, 0});
    EXPECT_EQ(texture->GetLockCount(), 1) << "a new build gives the old locks back";
    ground.reset();
    EXPECT_EQ(texture->GetLockCount(), 0);
    now += 60000;
    g_TexMgr.UnloadUnused();
    EXPECT_EQ(g_TexMgr.Find("ground\\grass01.bmp"), nullptr);
    platform::SetMillisecondClock(nullptr);
}

TEST_F(GroundBuild, LightmapsGiveTileCoordinatesAndTheDoubledCentreColour) {
    StartRecording();
    GndFile file = FlatGround(2, 1, 0.0f);
    file.rawLightmaps.clear();
    for (int i = 0; i < 40; ++i) {
        testsupport::AddGndLightmap(file, worldtest::NumberedLightmap(i));
    }
    file.surfaces[1].lightmap = 33; // tile column 1, row 1 of the page
    auto ground = Build(file);
    const SGroundCell& cell = *ground->GetCell(1, 0);
    ASSERT_NE(cell.top->lightmapTile, nullptr);
    EXPECT_EQ(cell.top->lightmapTile, &ground->lightmapAtlas.tiles[33]);
    EXPECT_EQ(cell.top->lightmapPage, ground->lightmapAtlas.pages[0]);
    const float low = 9.0f / 256.0f;
    const float high = 15.0f / 256.0f;
    const float expected[8] = {low, low, high, low, low, high, high, high};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(cell.top->vertex[k].lu, expected[2 * k]) << k;
        EXPECT_FLOAT_EQ(cell.top->vertex[k].lv, expected[2 * k + 1]) << k;
    }
    // Texel (4, 4): colour (64, 64, 233), doubled and limited.
    EXPECT_EQ(cell.color[0], 128);
    EXPECT_EQ(cell.color[1], 128);
    EXPECT_EQ(cell.color[2], 255);

    g_LightmapOn = 0;
    auto unlit = Build(file);
    EXPECT_TRUE(unlit->lightmapAtlas.tiles.empty());
    EXPECT_EQ(unlit->GetCell(1, 0)->top->lightmapTile, nullptr);
    EXPECT_EQ(unlit->GetCell(1, 0)->top->lightmapPage, nullptr);
    EXPECT_EQ(unlit->GetCell(1, 0)->color[2], 255);
}

// With the light straight along the flat ground's normal, full diffuse and no ambient,
// every corner keeps a file colour: its own cell's, the right, the lower and the
// lower-right cell's; missing cells give black.
TEST_F(GroundBuild, AFlatGroundUnderAStraightLightKeepsTheFileColoursOfItsNeighbours) {
    GndFile file = FlatGround(3, 3, 0.0f);
    for (int i = 0; i < 9; ++i) {
        file.surfaces[static_cast<std::size_t>(i)].color = 0x10203040u + static_cast<std::uint32_t>(i) * 0x00010101u;
    }
    file.cells[4].top = -1; // the middle cell has no top: its colour is black to others
    auto ground = Build(file);
    auto fileColor = [](int c, int r) -> DWORD {
        if (c > 2 || r > 2 || (c == 1 && r == 1)) {
            return 0xFF000000;
        }
        return 0xFF203040u + static_cast<DWORD>(c + r * 3) * 0x00010101u;
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const SGroundCell& cell = *ground->GetCell(c, r);
            if (cell.top == nullptr) {
                continue;
            }
            EXPECT_EQ(cell.top->vertex[0].color, fileColor(c, r)) << c << "," << r;
            EXPECT_EQ(cell.top->vertex[1].color, fileColor(c + 1, r)) << c << "," << r;
            EXPECT_EQ(cell.top->vertex[2].color, fileColor(c, r + 1)) << c << "," << r;
            EXPECT_EQ(cell.top->vertex[3].color, fileColor(c + 1, r + 1)) << c << "," << r;
        }
    }
}

// A ground flat on the left and rising at 45 degrees on the right: at the fold the corner
// normals average the three flat and three sloped triangles that meet there; a step in
// the heights keeps the two sides apart.
TEST_F(GroundBuild, CornerNormalsAverageTheTrianglesThatMeetAtTheSameHeight) {
    const Light light{{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.25f}, {0.0f, 0.1f, 0.0f}};
    const DWORD white = 0xFFFFFFFF;
    auto shade = [&light, white](C3dVector normal) {
        normal.Normalize();
        const float d = std::max(normal.Dot(light.direction), 0.0f);
        return Lit(white, std::min(light.diffuse.x * d + light.ambient.x, 1.0f),
                   std::min(light.diffuse.y * d + light.ambient.y, 1.0f),
                   std::min(light.diffuse.z * d + light.ambient.z, 1.0f));
    };
    const C3dVector flat{0.0f, 1.0f, 0.0f};
    const float a = std::sqrt(0.5f);
    const C3dVector slope{a, a, 0.0f}; // rising towards +x: heights fall (y grows downwards)

    for (float step : {0.0f, -3.0f}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Columns 0-2 flat at 0; columns 3-5 start at `step` and rise by one cell per column.
        GndFile file = FlatGround(6, 3, 0.0f);
        for (int r = 0; r < 3; ++r) {
            for (int c = 3; c < 6; ++c) {
                GndCell& cell = file.cells[static_cast<std::size_t>(c + r * 6)];
                const float left = step - static_cast<float>(c - 3) * kCell;
                cell.h[0] = cell.h[2] = left;
                cell.h[1] = cell.h[3] = left - kCell;
            }
        }
        auto ground = Build(file, light);
        // Middle row: the fold is corner 1 of cell (2, 1) and corner 0 of cell (3, 1).
        const DWORD foldLeft = ground->GetCell(2, 1)->top->vertex[1].color;
        const DWORD foldRight = ground->GetCell(3, 1)->top->vertex[0].color;
        if (step == 0.0f) {
            C3dVector mixed{3 * flat.x + 3 * slope.x, 3 * flat.y + 3 * slope.y, 0.0f};
            EXPECT_EQ(foldLeft, shade(mixed));
            EXPECT_EQ(foldRight, shade(mixed));
        } else {
            EXPECT_EQ(foldLeft, shade(flat));
            EXPECT_EQ(foldRight, shade(slope));
        }
        EXPECT_EQ(ground->GetCell(1, 1)->top->vertex[3].color, shade(flat)) << "inside the flat part";
        EXPECT_EQ(ground->GetCell(4, 1)->top->vertex[0].color, shade(slope)) << "inside the slope";
    }
}

// Walls are lit with a normal facing the lower side; their corners take the file colours
// of the cells below and beside them.
TEST_F(GroundBuild, WallsFaceTheirLowerSideAndTakeTheirNeighboursColours) {
    GndFile file = FlatGround(2, 2, 0.0f);
    file.cells[0].h[2] = file.cells[0].h[3] = -5.0f; // cell (0, 0) stands above the next row at its far edge
    file.cells[1].h[0] = file.cells[1].h[2] = -5.0f; // cell (1, 0) stands above cell (0, 0) at its near edge
    for (std::size_t i = 0; i < 4; ++i) {
        file.surfaces[i].color = 0xFF101010u * static_cast<std::uint32_t>(i + 1) | 0xFF000000u;
        file.surfaces.push_back(Surface(0, 0, 0xFFFFFFFF));
    }
    file.cells[0].front = 4;
    file.cells[0].side = 5;
    const Light light{{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.25f, 0.25f, 0.25f}};
    auto ground = Build(file, light);
    const SGroundSurface& front = *ground->GetCell(0, 0)->front;
    const SGroundSurface& side = *ground->GetCell(0, 0)->side;
    const DWORD below = 0xFF303030;      // cell (0, 1)
    const DWORD lowerRight = 0xFF404040; // cell (1, 1)
    const DWORD right = 0xFF202020;      // cell (1, 0)
    // Front: the next row is lower (g0 = 0 > h2 = -5), so it faces -z, away from the light.
    const DWORD frontColors[4] = {Lit(below, 0.25f, 0.25f, 0.25f), Lit(lowerRight, 0.25f, 0.25f, 0.25f),
                                  Lit(below, 0.25f, 0.25f, 0.25f), Lit(lowerRight, 0.25f, 0.25f, 0.25f)};
    // Side: the next column's k0 = -5 is not below h1 = 0, so it faces +x: across the light.
    const DWORD sideColors[4] = {Lit(lowerRight, 0.25f, 0.25f, 0.25f), Lit(right, 0.25f, 0.25f, 0.25f),
                                 Lit(lowerRight, 0.25f, 0.25f, 0.25f), Lit(right, 0.25f, 0.25f, 0.25f)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(front.vertex[k].color, frontColors[k]) << k;
        EXPECT_EQ(side.vertex[k].color, sideColors[k]) << k;
    }
    // Turned towards the light, the front wall is fully lit.
    auto facing = Build(file, Light{{0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, {0.25f, 0.25f, 0.25f}});
    EXPECT_EQ(facing->GetCell(0, 0)->front->vertex[0].color, below);
}

TEST_F(GroundBuild, AMissingGroundOrAZeroCellSizeBuildsWithoutHarm) {
    auto ground = std::make_unique<C3dGround15>();
    ground->BuildFromGnd(nullptr, C3dVector{0, 1, 0}, C3dVector{1, 1, 1}, C3dVector{0, 0, 0});
    EXPECT_EQ(ground->width, 0);
    EXPECT_TRUE(ground->cells.empty());

    GndFile file = FlatGround(2, 2, 0.0f);
    file.cellSize = 0.0f;
    auto flat = Build(file);
    int col = 0;
    int row = 0;
    flat->WorldToCell(3.0f, -4.0f, &col, &row);
    EXPECT_EQ(col, -1) << "a point the grid cannot number lies outside it";
    int color[3] = {};
    flat->GetCellColor(3.0f, 0.0f, -4.0f, color);
    EXPECT_EQ(color[0], 255);
    EXPECT_EQ(flat->GetCell(0, 0)->top->vertex[0].color & 0xFF000000u, 0xFF000000u);
}

} // namespace
