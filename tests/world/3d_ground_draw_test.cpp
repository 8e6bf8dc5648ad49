// The ground pass on the recording device: which lists the surfaces go to, with which
// textures, coordinates and colours; draw stamps, clipping and the clamped rectangle;
// occluders; the decals, the grid and the cell marker.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "image_writer.h"
#include "world/ground_fixture.h"
#include "world/weather.h"

namespace {

using testsupport::GatFile;
using testsupport::GndFile;
using worldtest::FlatGround;
using worldtest::GroundTest;
using worldtest::LookAt;

// Water far below every ground of these tests: no water quads.
constexpr float kNoWater = 1000.0f;

// Fixture for the draw tests. A test builds a ground, draws it through Render, RenderHalfAlpha or
// DrawSurface, then reads the quads queued in the renderer's lists. ClearLists empties those lists
// but does not start a new frame; Present does, and a repeated Render of the same cells needs
// both.
class GroundDraw : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartRecording(640, 480);
        WriteTexture("ground\\grass01.bmp", 32, 32, 0xFF20A020);
    }

    // A flat ground with a front and a side wall on cell (0, 0), without water.
    std::unique_ptr<C3dGround15> WalledGround(int width, int height) {
        GndFile file = FlatGround(width, height, 0.0f);
        // Both walls are copies of surface 0, so they share its texture and lightmap and differ
        // from the tops only in where the cell places them.
        for (int i = 0; i < 2; ++i) {
            file.surfaces.push_back(file.surfaces[0]);
        }
        // The wall indices rely on FlatGround giving one surface per cell: for 2 x 2 the tops are
        // surfaces 0 to 3, the front wall is 4 and the side wall 5. Adding surfaces before the
        // copies would shift these numbers.
        file.cells[0].front = width * height;
        file.cells[0].side = width * height + 1;
        auto ground = Build(file);
        ground->SetWater(kNoWater, 0, 3, 50, 2, 0.0f);
        return ground;
    }

    std::size_t Count(CRenderer::List list) const { return g_renderer->GetLists()[list].size(); }
    std::size_t TwoTexCount() const { return g_renderer->GetTwoTexLists()[CRenderer::kTwoTex].size(); }

    // Looks down on the middle of the map from above its near side.
    const C3dMatrix m_view = LookAt(C3dVector{0.0f, -200.0f, -200.0f}, C3dVector{0.0f, 0.0f, 0.0f});
};

// One combined quad per surface needs both switches on. With a single stage the lightmap becomes a
// second quad in its own list, so six surfaces give 6 + 6 entries; with lightmaps off only the six
// texture quads remain, whatever the device can do.
TEST_F(GroundDraw, SurfacesGoToTheListsOfTheDevicesPathAndLightmapSwitch) {
    auto ground = WalledGround(2, 2); // 4 tops and 2 walls
    const SCellRect all{0, 0, 1, 1};
    struct Case {
        BYTE twoStage;
        int lightmaps;
        std::size_t twoTex, texture, lightmap;
    } cases[] = {{1, 1, 6, 0, 0}, {0, 1, 0, 6, 6}, {1, 0, 0, 6, 0}, {0, 0, 0, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "two stages " << int(c.twoStage) << ", lightmaps " << c.lightmaps);
        g_TwoStageAdd = c.twoStage;
        g_LightmapOn = c.lightmaps;
        ground->Render(m_view, &all, false);
        EXPECT_EQ(TwoTexCount(), c.twoTex);
        EXPECT_EQ(Count(CRenderer::kGround), c.texture);
        EXPECT_EQ(Count(CRenderer::kGroundLight), c.lightmap);
        EXPECT_EQ(Count(CRenderer::kTranslucent), 0u) << "no water";
        // Clearing alone would leave the next case without quads: the cells carry this frame's
        // draw stamp and Render would skip them until Present moves the frame on.
        g_renderer->ClearLists();
        g_renderer->Present(false);
    }
}

TEST_F(GroundDraw, QuadsCarryTheProjectedCornersTheirTexturesAndCoordinates) {
    auto ground = WalledGround(2, 2);
    const SGroundSurface& top = *ground->GetCell(1, 1)->top;
    // A surface without its own page is drawn through the neutral page, and the comparison with
    // texture1 below would then not hold.
    ASSERT_NE(top.lightmapPage, nullptr);
    CScreenVertex expected[4];
    for (int k = 0; k < 4; ++k) {
        // The expected corners come from the renderer's own projection with the same matrix, which
        // is why x, y, z and rhw can be compared exactly rather than within a tolerance.
        g_renderer->ProjectVertex(top.vertex[k].pos, m_view, &expected[k]);
    }

    g_TwoStageAdd = 1;
    ground->DrawSurface(m_view, &top, true);
    ASSERT_EQ(TwoTexCount(), 1u);
    const CMultiTexPrim* two = g_renderer->GetTwoTexLists()[CRenderer::kTwoTex][0];
    EXPECT_EQ(two->texture0, top.texture);
    EXPECT_EQ(two->texture1, top.lightmapPage);
    ASSERT_EQ(two->vertexCount, 4);
    for (int k = 0; k < 4; ++k) {
        const CScreenVertex2& v = two->vertices[k];
        EXPECT_EQ(v.x, expected[k].x);
        EXPECT_EQ(v.y, expected[k].y);
        EXPECT_EQ(v.z, expected[k].z);
        EXPECT_EQ(v.rhw, expected[k].rhw);
        EXPECT_EQ(v.diffuse, top.vertex[k].color);
        EXPECT_EQ(v.specular, 0xFF000000u);
        // The first coordinate set belongs to the ground texture and the second to the lightmap;
        // checking one value of each shows that the sets are not swapped.
        EXPECT_EQ(v.u0, top.vertex[k].u);
        EXPECT_EQ(v.v1, top.vertex[k].lv);
    }
    g_renderer->ClearLists();

    // No Present is needed before this second draw: the stamp is honoured by the passes over a
    // rectangle, while DrawSurface queues its surface each time it is called.
    g_TwoStageAdd = 0;
    ground->DrawSurface(m_view, &top, true);
    ASSERT_EQ(Count(CRenderer::kGroundLight), 1u);
    ASSERT_EQ(Count(CRenderer::kGround), 1u);
    const CRenderPrim* light = g_renderer->GetLists()[CRenderer::kGroundLight][0].prim;
    const CRenderPrim* texture = g_renderer->GetLists()[CRenderer::kGround][0].prim;
    EXPECT_EQ(light->texture, top.lightmapPage);
    EXPECT_EQ(texture->texture, top.texture);
    // On the single-stage path each quad has just one coordinate set, so the lightmap quad must
    // carry lu and lv where the texture quad carries u and v.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(light->vertices[k].u, top.vertex[k].lu);
        EXPECT_EQ(light->vertices[k].v, top.vertex[k].lv);
        EXPECT_EQ(texture->vertices[k].u, top.vertex[k].u);
        EXPECT_EQ(texture->vertices[k].x, expected[k].x);
        EXPECT_EQ(texture->vertices[k].specular, 0xFF000000u);
    }
}

// Lightmaps switched on after a build without them, or a surface whose lightmap the file
// could not give: drawn through a page that leaves the ground as it is.
TEST_F(GroundDraw, ASurfaceWithoutALightmapDrawsThroughTheNeutralPage) {
    // The switch has to be off while the ground is built, so that its surfaces get no lightmap,
    // and on again before drawing, so that the lightmap path is taken.
    g_LightmapOn = 0;
    auto ground = WalledGround(1, 1);
    g_LightmapOn = 1;
    g_TwoStageAdd = 1;
    ground->DrawSurface(m_view, ground->GetCell(0, 0)->top, false);
    ASSERT_EQ(TwoTexCount(), 1u);
    CTexture* neutral = g_renderer->GetTwoTexLists()[CRenderer::kTwoTex][0]->texture1;
    ASSERT_NE(neutral, nullptr);
    EXPECT_EQ(neutral, ground->lightmapAtlas.GetNeutralPage());
    // The mask keeps one 16-bit texel of four bits each for brightness, red, green and blue:
    // 0xF000 is full brightness with nothing added to the colour.
    EXPECT_EQ(RawPixel(neutral->GetSurface(), 3, 3) & 0xFFFF, 0xF000u) << "brightness 15, no colour";
}

TEST_F(GroundDraw, ACellSharedByTwoLeavesIsDrawnOnceAFrame) {
    auto ground = WalledGround(3, 3);
    g_TwoStageAdd = 1;
    // Rectangles include their last column and row. The left one covers columns 0 and 1, the right
    // one columns 1 and 2, so the three cells of column 1 lie in both.
    const SCellRect left{0, 0, 1, 2};
    const SCellRect right{1, 0, 2, 2};
    ground->Render(m_view, &left, true);
    ground->Render(m_view, &right, true);
    // The left leaf gives six tops and the two walls of cell (0, 0); the right leaf adds only the
    // three tops of column 2, as column 1 is already stamped.
    EXPECT_EQ(TwoTexCount(), 9u + 2u) << "nine tops and the two walls, each once";
    EXPECT_EQ(ground->GetCell(1, 1)->drawStamp, g_renderer->GetFrameCount());
    g_renderer->ClearLists();
    g_renderer->Present(false);
    ground->Render(m_view, &right, true);
    // Only the right leaf is drawn in this frame: its six tops, column 1 included, and no walls,
    // since cell (0, 0) is outside it.
    EXPECT_EQ(TwoTexCount(), 6u) << "a new frame draws them again";
}

TEST_F(GroundDraw, RectanglesAreClampedToTheGround) {
    auto ground = WalledGround(3, 3); // an odd size: the map's leaves may name cell -1
    g_TwoStageAdd = 1;
    struct Case {
        SCellRect rect;
        std::size_t quads;
    } cases[] = {
        {{-1, -1, 5, 5}, 11u}, {{-4, 1, 0, 1}, 1u}, {{3, 0, 9, 9}, 0u}, {{2, 2, 1, 1}, 0u}, {{0, -5, 2, -1}, 0u},
    };
    // On this 3 x 3 ground (-1, -1, 5, 5) shrinks to columns and rows 0 to 2, nine tops and two
    // walls, and (-4, 1, 0, 1) to the single cell (0, 1). The other three are empty: one starts
    // past the last column, one has its ends reversed, and one ends before row 0.
    for (const Case& c : cases) {
        ground->Render(m_view, &c.rect, false);
        EXPECT_EQ(TwoTexCount(), c.quads) << c.rect.firstColumn << "," << c.rect.firstRow;
        g_renderer->ClearLists();
        g_renderer->Present(false);
    }
    // A null rectangle means nothing to draw, not the whole ground.
    ground->Render(m_view, nullptr, false);
    EXPECT_EQ(TwoTexCount(), 0u);
}

TEST_F(GroundDraw, ClippingDropsSurfacesWhollyBesideTheScreen) {
    auto ground = WalledGround(4, 1); // four tops and a side wall (one row: no front wall)
    g_TwoStageAdd = 1;
    // Far to the right of the ground: every surface projects left of the screen.
    const C3dMatrix aside = LookAt(C3dVector{400.0f, -60.0f, -60.0f}, C3dVector{400.0f, 0.0f, 0.0f});
    const SCellRect all{0, 0, 3, 0};
    ground->Render(aside, &all, true);
    EXPECT_EQ(TwoTexCount(), 0u);
    // The lists are still empty here, so only the frame has to advance; stamps left by the clipped
    // pass then cannot hold back the unclipped one.
    g_renderer->Present(false);
    ground->Render(aside, &all, false);
    EXPECT_EQ(TwoTexCount(), 5u) << "leaves wholly inside the view are drawn unclipped";
    // Every corner lies left of x 0, which confirms that the clipped pass dropped these surfaces
    // for their position and not for some other reason.
    for (const CMultiTexPrim* prim : g_renderer->GetTwoTexLists()[CRenderer::kTwoTex]) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_LT(prim->vertices[k].x, 0.0f);
        }
    }
    g_renderer->ClearLists();
    g_renderer->Present(false);
    ground->Render(m_view, &all, true);
    EXPECT_EQ(TwoTexCount(), 5u) << "in view";
}

// The light factors multiply red, green and blue, and the result is cut down to a whole number:
// 0xFF * 0.5 = 127.5 gives 0x7F, 0x80 * 0.25 gives 0x20, and 0x40 * 0.999 = 63.9 gives 0x3F. An
// occluder skips the tint and has its alpha replaced by 0x80, unless g_IgnoreOccluders is set.
TEST_F(GroundDraw, ColoursAreTintedByTheLightAndOccludersStopHidingThePlayer) {
    GndFile file = FlatGround(1, 1, 0.0f);
    auto ground = Build(file);
    ground->SetWater(kNoWater, 0, 3, 50, 2, 0.0f);
    SGroundSurface& top = *ground->GetCell(0, 0)->top;
    // The colour is changed on the built surface, which works because the tint is applied at each
    // draw and not stored back; all four cases start from this same value.
    top.vertex[0].color = 0xC0FF8040;
    g_Weather.result[0] = 0.5f;
    g_Weather.result[1] = 0.25f;
    g_Weather.result[2] = 0.999f;
    g_TwoStageAdd = 1;
    struct Case {
        int occluded;
        int ignore;
        DWORD color;
    } cases[] = {
        {0, 0, 0xC07F203F}, // tinted, alpha kept
        {1, 0, 0x80FF8040}, // half alpha, untinted
        {1, 1, 0xC07F203F}, // the player's state lets it hide him: tinted
        {0, 1, 0xC07F203F},
    };
    for (const Case& c : cases) {
        top.occluded = c.occluded;
        g_IgnoreOccluders = c.ignore;
        ground->DrawSurface(m_view, &top, false);
        ASSERT_EQ(TwoTexCount(), 1u);
        EXPECT_EQ(g_renderer->GetTwoTexLists()[CRenderer::kTwoTex][0]->vertices[0].diffuse, c.color)
            << c.occluded << " " << c.ignore;
        g_renderer->ClearLists();
    }
}

TEST_F(GroundDraw, TheHalfAlphaPassDrawsTexturesOnlyAtHalfAlpha) {
    auto ground = WalledGround(2, 1);
    // Heights grow downwards, so -100 puts the water above the ground at 0, where an ordinary pass
    // would have reason to draw it.
    ground->SetWater(-100.0f, 0, 3, 50, 2, 0.0f); // water above everything: still none here
    ground->GetCell(0, 0)->top->vertex[2].color = 0xFF123456;
    const SCellRect all{0, 0, 1, 0};
    ground->RenderHalfAlpha(m_view, &all, true);
    EXPECT_EQ(Count(CRenderer::kGround), 3u) << "two tops and the side wall";
    EXPECT_EQ(Count(CRenderer::kGroundLight), 0u);
    EXPECT_EQ(Count(CRenderer::kTranslucent), 0u);
    EXPECT_EQ(TwoTexCount(), 0u);
    bool found = false;
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kGround]) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(entry.prim->vertices[k].diffuse >> 24, 0x80u);
            // The marked colour is looked for on any corner, so the test does not depend on the
            // order of quads or vertices: 0xFF123456 must come out as 0x80123456, with only the
            // alpha changed.
            found = found || entry.prim->vertices[k].diffuse == 0x80123456;
        }
    }
    EXPECT_TRUE(found);
    g_renderer->ClearLists();
    // Without a Present this is still the same frame, so the half alpha pass both sets the draw
    // stamp and obeys it.
    ground->RenderHalfAlpha(m_view, &all, true);
    EXPECT_EQ(Count(CRenderer::kGround), 0u) << "drawn this frame already";
}

// Adds an attribute grid of 4 x 4 cells over a ground of 2 x 2 cells, so attribute cells are 5
// units wide and ground cells 10.
class GroundDecal : public GroundDraw {
protected:
    void SetUp() override {
        GroundDraw::SetUp();
        // A 12 x 12 grid image in a 16 x 16 texture.
        m_env.WriteData("texture\\grid.tga", WriteTga(12, 12, std::vector<DWORD>(144, 0xFFFFFFFF)));
        m_ground = WalledGround(2, 2); // x and z from -10 to 10
        GatFile grid = testsupport::MakeFlatGat(4, 4, 0.0f, 0);
        for (std::size_t i = 0; i < grid.cells.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                // Every corner of the grid gets its own height, so a quad taking the wrong cell or
                // corner fails: cell 5 has -5, -5.25, -5.5 and -5.75, and cell 6 starts at -6.
                // Quarters are exact in a float.
                grid.cells[i].h[k] = -static_cast<float>(i) - 0.25f * static_cast<float>(k);
            }
        }
        m_attr = LoadAttr(grid);
        m_ground->SetAttr(m_attr.get());
    }
    void TearDown() override {
        // The ground uses the attribute grid through a raw pointer, and m_attr, declared after
        // m_ground, would be destroyed first. Releasing the ground here keeps that pointer valid
        // for its whole life.
        m_ground.reset();
        GroundDraw::TearDown();
    }

    const C3dAttrCell* AttrCell(int a, int b) const { return m_attr->GetCell(a, b); }

    // The one quad of the blended list: its corners against the projected points.
    void ExpectQuad(const C3dVector (&corner)[4], float depthBias, DWORD color) {
        // Exactly one quad is expected, so callers must clear the lists between two checks.
        ASSERT_EQ(Count(CRenderer::kTranslucent), 1u);
        const CRenderPrim* quad = g_renderer->GetLists()[CRenderer::kTranslucent][0].prim;
        ASSERT_EQ(quad->vertexCount, 4);
        EXPECT_EQ(quad->srcBlend, 5);
        EXPECT_EQ(quad->destBlend, 6);
        for (int k = 0; k < 4; ++k) {
            CScreenVertex at{};
            g_renderer->ProjectVertex(corner[k], m_view, &at);
            EXPECT_FLOAT_EQ(quad->vertices[k].x, at.x) << k;
            EXPECT_FLOAT_EQ(quad->vertices[k].y, at.y) << k;
            // The bias is subtracted because a smaller z is nearer to the viewer; it keeps the
            // quad in front of the ground it lies on.
            EXPECT_FLOAT_EQ(quad->vertices[k].z, at.z - depthBias) << k;
            EXPECT_EQ(quad->vertices[k].diffuse, color) << k;
        }
    }

    std::unique_ptr<C3dGround15> m_ground;
    std::unique_ptr<C3dAttr> m_attr;
};

// Each attribute cell is one quarter of its ground cell: odd a the right half, odd b the
// far half; its own heights.
TEST_F(GroundDecal, TheGridCoversTheAttributeCellsQuarterOfTheGroundCell) {
    struct Case {
        int a, b;
        float x0, z0; // the quarter's near left corner
    } cases[] = {{3, 0, 5.0f, -10.0f}, {0, 0, -10.0f, -10.0f}, {2, 3, 0.0f, 5.0f}, {1, 1, -5.0f, -5.0f}};
    // The near left corner is -10 + 5 * a in x and -10 + 5 * b in z: cell (3, 0) starts at (5,
    // -10), the right near quarter of ground cell (1, 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        m_ground->DrawGrid(m_view, c.a, c.b, 0x66FF0000);
        const float* h = AttrCell(c.a, c.b)->h;
        const C3dVector corner[4] = {
            {c.x0, h[0], c.z0}, {c.x0 + 5.0f, h[1], c.z0}, {c.x0, h[2], c.z0 + 5.0f}, {c.x0 + 5.0f, h[3], c.z0 + 5.0f}};
        ExpectQuad(corner, 0.000030517578f, 0x66FF0000);
        const CRenderPrim* quad = g_renderer->GetLists()[CRenderer::kTranslucent][0].prim;
        EXPECT_EQ(quad->texture, g_TexMgr.GetTexture("grid.tga", 0));
        // The image fills 12 of the texture's 16 texels each way, so its far edge lies at 12 / 16
        // = 0.75 and not at 1.
        const float u[4] = {0.0f, 0.75f, 0.0f, 0.75f};
        const float v[4] = {0.0f, 0.0f, 0.75f, 0.75f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(quad->vertices[k].u, u[k]) << k;
            EXPECT_FLOAT_EQ(quad->vertices[k].v, v[k]) << k;
        }
        g_renderer->ClearLists();
    }
}

TEST_F(GroundDecal, DecalsTakeTheirCoordinatesAndTheCellTextureLiesFurtherForward) {
    CTexture* texture = g_TexMgr.GetTexture("grid.tga", 0);
    const CTexCoord uv[4] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    const float* h = AttrCell(1, 2)->h;
    const C3dVector corner[4] = {{-5.0f, h[0], 0.0f}, {0.0f, h[1], 0.0f}, {-5.0f, h[2], 5.0f}, {0.0f, h[3], 5.0f}};
    m_ground->DrawCellDecal(m_view, 1, 2, 0xAA9999FF, texture, uv);
    ExpectQuad(corner, 0.000030517578f, 0xAA9999FF);
    // The caller's coordinates are relative to the image and get scaled to the texture: 1.0 * 0.75
    // = 0.75 for u and 0.5 * 0.75 = 0.375 for v.
    EXPECT_FLOAT_EQ(g_renderer->GetLists()[CRenderer::kTranslucent][0].prim->vertices[3].u, 0.75f);
    EXPECT_FLOAT_EQ(g_renderer->GetLists()[CRenderer::kTranslucent][0].prim->vertices[3].v, 0.375f);
    g_renderer->ClearLists();
    m_ground->DrawCellTexture(m_view, 1, 2, 0x70FFFFFF, texture, uv);
    // Same corners as the decal, but with 0.1 more bias, so a cell texture wins over a decal on
    // the same cell.
    ExpectQuad(corner, 0.10003052f, 0x70FFFFFF);
    g_renderer->ClearLists();
    // Off the grid nothing is drawn.
    for (auto [a, b] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, 4}, std::pair{0, -1}}) {
        m_ground->DrawCellDecal(m_view, a, b, 0xFFFFFFFF, texture, uv);
        m_ground->DrawGrid(m_view, a, b, 0xFFFFFFFF);
    }
    EXPECT_EQ(Count(CRenderer::kTranslucent), 0u);
}

// The area texture covers the cell and its eight neighbours, each corner at the height of
// the neighbour's corner, a little in front of the ground.
TEST_F(GroundDecal, TheAreaTextureCoversTheCellAndItsNeighbours) {
    CTexture* texture = g_TexMgr.GetTexture("grid.tga", 0);
    // The four heights come from four different cells, numbered a + 4 * b: corner 0 of cell 0 is
    // 0, corner 1 of cell 2 is -2.25, corner 2 of cell 8 is -8.5 and corner 3 of cell 10 is
    // -10.75.
    m_ground->DrawAreaTexture(m_view, 1, 1, 0xFFFFFFFF, texture);
    // Cell (1, 1) spans x -5..0, z -5..0; its neighbours reach 5 further on each side.
    const C3dVector corner[4] = {{-10.0f, AttrCell(0, 0)->h[0], -10.0f},
                                 {5.0f, AttrCell(2, 0)->h[1], -10.0f},
                                 {-10.0f, AttrCell(0, 2)->h[2], 5.0f},
                                 {5.0f, AttrCell(2, 2)->h[3], 5.0f}};
    ExpectQuad(corner, 0.10003052f, 0xFFFFFFFF);
    EXPECT_EQ(g_renderer->GetLists()[CRenderer::kTranslucent][0].prim->texture, texture);
    g_renderer->ClearLists();
    // With the middle cell itself off the grid nothing is queued, although some of its neighbours
    // exist.
    m_ground->DrawAreaTexture(m_view, -1, 0, 0xFFFFFFFF, texture);
    EXPECT_EQ(Count(CRenderer::kTranslucent), 0u);
}

} // namespace
