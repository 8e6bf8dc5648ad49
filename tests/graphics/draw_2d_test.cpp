// 2D shapes queued as screen quads (alpha rules, lists, vertices, line geometry, dashes,
// the ground grid), the small helpers, and debug text drawn onto the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "graphics/3d_device.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/gdi/gdi_font.h"
#include "renderer_fixture.h"
#include "support/surface_pixels.h"

namespace {

class Draw2D : public testsupport::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        StartRecording(640, 480);
    }

    // This refers to the renderer's live list, so after ClearLists the same call shows what was
    // queued since.
    const std::vector<CRenderer::Entry>& Screen() const { return g_renderer->GetLists()[CRenderer::kScreen]; }

    // Corner i of the only quad in the screen list.
    const CScreenVertex& Corner(int i) const { return Screen().at(0).prim->vertices[i]; }
};

TEST_F(Draw2D, FillRectNeedsAlpha) {
    // Only the alpha byte decides: white with alpha 0 queues nothing, while alpha 1, the smallest
    // that shows, is enough.
    FillRect2D(0, 0, 10, 10, 0x00FFFFFF);
    EXPECT_TRUE(Screen().empty());
    FillRect2D(1, 2, 30, 40, 0x01FFFFFF);
    ASSERT_EQ(Screen().size(), 1u);
    const CRenderPrim* prim = Screen()[0].prim;
    EXPECT_EQ(prim->texture, &g_BlankTexture);
    EXPECT_EQ(prim->vertexCount, 4);
    EXPECT_EQ(prim->primitiveType, 5);
    // Corners run top left, top right, bottom left, bottom right. The third and fourth arguments
    // are a size, not a second corner: 1 + 30 gives 31 and 2 + 40 gives 42.
    const float expected[4][2] = {{1, 2}, {31, 2}, {1, 42}, {31, 42}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Corner(i).x, expected[i][0]);
        EXPECT_FLOAT_EQ(Corner(i).y, expected[i][1]);
        EXPECT_FLOAT_EQ(Corner(i).z, 0.000001f);
        EXPECT_FLOAT_EQ(Corner(i).rhw, 0.999999f);
        EXPECT_EQ(Corner(i).diffuse, 0x01FFFFFFu);
        EXPECT_EQ(Corner(i).specular, 0xFF000000u);
        EXPECT_EQ(Corner(i).u, 0.0f);
        EXPECT_EQ(Corner(i).v, 0.0f);
    }
}

TEST_F(Draw2D, BlendedRectGoesToTheBlendedList) {
    // The alpha rule is the same as for the plain rectangle, but a visible one lands in the
    // blended list and leaves the screen list empty.
    FillRect2DBlended(0, 0, 8, 8, 0x00112233);
    EXPECT_TRUE(g_renderer->GetLists()[CRenderer::kBlended].empty());
    FillRect2DBlended(5, 6, 8, 9, 0x80112233);
    EXPECT_TRUE(Screen().empty());
    const auto& blended = g_renderer->GetLists()[CRenderer::kBlended];
    ASSERT_EQ(blended.size(), 1u);
    const CRenderPrim* prim = blended[0].prim;
    EXPECT_EQ(prim->srcBlend, 5);  // SRCALPHA
    EXPECT_EQ(prim->destBlend, 6); // INVSRCALPHA
    EXPECT_EQ(prim->blendMode, 0u);
    // Corner 3 is the bottom right: 5 + 8 is 13 and 6 + 9 is 15.
    EXPECT_FLOAT_EQ(prim->vertices[3].x, 13.0f);
    EXPECT_FLOAT_EQ(prim->vertices[3].y, 15.0f);
    EXPECT_FLOAT_EQ(prim->vertices[0].rhw, 0.000001f);
    EXPECT_EQ(prim->vertices[2].diffuse, 0x80112233u);
}

TEST_F(Draw2D, TexturedRectanglesAndImages) {
    CTexture* texture = g_TexMgr.CreateTexture(40, 20, 0); // 64 x 32 holding a 40 x 20 image
    ASSERT_NE(texture, nullptr);
    // A null texture falls back to the blank one. Of the four calls here the third has alpha 0 and
    // queues nothing, hence three entries below.
    DrawTexRect2D(0, 0, 4, 4, 0xFFFFFFFF, nullptr);
    DrawTexRect2D(0, 0, 4, 4, 0xFFFFFFFF, texture);
    DrawTexRect2D(0, 0, 4, 4, 0x00FFFFFF, texture);
    // The offset is in texels and is added to both ends of the image's range before the division
    // by the texture size.
    g_TexelOffset = STexelOffset{0.5f, 0.25f};
    DrawTexImage2D(10.5f, 20.0f, 40.0f, 20.0f, 0xFFFFFFFF, texture);
    ASSERT_EQ(Screen().size(), 3u);
    EXPECT_EQ(Screen()[0].prim->texture, &g_BlankTexture);
    EXPECT_EQ(Screen()[1].prim->texture, texture);
    // A textured rectangle spans the whole texture, padding included, whereas the image call stops
    // at the edge of the 40 x 20 picture.
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Screen()[1].prim->vertices[i].u, uv[i][0]);
        EXPECT_EQ(Screen()[1].prim->vertices[i].v, uv[i][1]);
    }
    const CScreenVertex* image = Screen()[2].prim->vertices;
    EXPECT_FLOAT_EQ(image[0].x, 10.5f);
    EXPECT_FLOAT_EQ(image[3].x, 50.5f);
    EXPECT_FLOAT_EQ(image[3].y, 40.0f);
    EXPECT_FLOAT_EQ(image[0].u, 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(image[0].v, 0.25f / 32.0f);
    // The right edge is (40 + 0.5) / 64 and the bottom edge (20 + 0.25) / 32, so the padding
    // beyond the image is not shown.
    EXPECT_FLOAT_EQ(image[3].u, 40.5f / 64.0f);
    EXPECT_FLOAT_EQ(image[3].v, 20.25f / 32.0f);
    // The offset is a global, so it is put back to zero for the tests that follow.
    g_TexelOffset = STexelOffset{0.0f, 0.0f};
    delete texture;
}

TEST_F(Draw2D, QuadsSitAtDepthPointEight) {
    // The corners are deliberately uneven, so a quad rebuilt from its bounding box would not
    // match.
    const C2dVector corners[4] = {{1, 2}, {9, 3}, {0, 8}, {10, 9}};
    DrawQuad2D(corners, nullptr, 0xFF102030);
    ASSERT_EQ(Screen().size(), 1u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Corner(i).x, corners[i].x);
        EXPECT_EQ(Corner(i).y, corners[i].y);
        EXPECT_FLOAT_EQ(Corner(i).z, 0.8f);
        EXPECT_FLOAT_EQ(Corner(i).rhw, 1.0f);
    }
    EXPECT_EQ(Corner(3).u, 1.0f);
    EXPECT_EQ(Corner(3).v, 1.0f);
}

TEST_F(Draw2D, LineGeometry) {
    // A line of no length has no direction to widen across, so nothing is queued.
    DrawLine2D(10, 10, 10, 10, 3, nullptr, 0xFFFFFFFF);
    EXPECT_TRUE(Screen().empty());
    DrawLine2D(0, 0, 10, 0, 2, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(Screen().size(), 1u);
    // The thickness goes to each side of the line, so 2 covers y from -2 to 2. Corners 0 and 1 sit
    // at the start of the line, 2 and 3 at its end.
    const float horizontal[4][2] = {{0, -2}, {0, 2}, {10, -2}, {10, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).x, horizontal[i][0], 1e-5);
        EXPECT_NEAR(Corner(i).y, horizontal[i][1], 1e-5);
    }
    // Corner reads the first entry in the list, so the earlier line has to go before the next one
    // is looked at.
    g_renderer->ClearLists();
    DrawLine2D(5, 0, 5, 20, 3, nullptr, 0xFFFFFFFF);
    // The first corner of each pair is offset by the direction turned a quarter: (0, 1) becomes
    // (1, 0), giving 5 + 3 = 8 first and 5 - 3 = 2 second.
    const float vertical[4][2] = {{8, 0}, {2, 0}, {8, 20}, {2, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).x, vertical[i][0], 1e-5);
        EXPECT_NEAR(Corner(i).y, vertical[i][1], 1e-5);
    }
    g_renderer->ClearLists();
    // A diagonal line is 2t wide across its direction.
    DrawLine2D(0, 0, 30, 40, 5, nullptr, 0xFFFFFFFF);
    // The direction is (0.6, 0.8), so the start corners are (4, -3) and (-4, 3), which lie 10
    // apart.
    const float width = std::hypot(Corner(1).x - Corner(0).x, Corner(1).y - Corner(0).y);
    EXPECT_NEAR(width, 10.0f, 1e-4);
    // A dot product of zero with the line's direction shows that the end is cut square.
    EXPECT_NEAR((Corner(1).x - Corner(0).x) * 30 + (Corner(1).y - Corner(0).y) * 40, 0.0f, 1e-3);
}

TEST_F(Draw2D, DashesAreFollowedByHalfGapsWhileTheyFit) {
    // Dashes start every 1.5 dash lengths and are drawn only if they end within the line. With a
    // dash of 10 the second runs from 15 to 25, so a length of 25 takes it and 24 does not. A dash
    // of 0 draws nothing, as it would never advance along the line.
    struct Case {
        float length;
        float dash;
        std::vector<float> starts;
    } cases[] = {
        {30, 10, {0, 15}}, {25, 10, {0, 15}}, {24, 10, {0}}, {9, 10, {}}, {40, 10, {0, 15, 30}}, {30, 0, {}},
    };
    for (const Case& c : cases) {
        g_renderer->ClearLists();
        DrawDashedLine2D(100, 50, 100 + c.length, 50, c.dash, 1, nullptr, 0xFFFFFFFF);
        ASSERT_EQ(Screen().size(), c.starts.size()) << c.length << " " << c.dash;
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            const CScreenVertex* v = Screen()[i].prim->vertices;
            EXPECT_NEAR(v[0].x, 100 + c.starts[i], 1e-4);
            // Corner 2 is at the far end of the dash, so this checks its length as well as its
            // start.
            EXPECT_NEAR(v[2].x, 100 + c.starts[i] + c.dash, 1e-4);
        }
    }
}

TEST_F(Draw2D, GroundGridJoinsProjectedNeighbours) {
    C3dAttr ground;
    ground.SetSize(4, 4);
    C3dMatrix view;
    view.MakeIdentity();
    view.m[3][2] = 200.0f; // the points lie 200 units in front of the camera
    DrawGroundGrid(ground, view, 0.0f, 0.0f, 3, 2, 0xFF00FF00);
    // 3 x 2 points: 2 x 2 horizontal and 3 vertical joins.
    ASSERT_EQ(Screen().size(), 7u);
    // The points are 5 apart and centred on the given position, so the first row starts at x = -5,
    // z = -2.5. Each one takes the ground height there less 2.5.
    C3dVector first{-5.0f, ground.GetHeight(-5.0f, -2.5f) - 2.5f, -2.5f};
    C3dVector second{0.0f, ground.GetHeight(0.0f, -2.5f) - 2.5f, -2.5f};
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    g_renderer->ProjectPoint(first, view, &x0, &y0);
    g_renderer->ProjectPoint(second, view, &x1, &y1);
    const CScreenVertex* line = Screen()[0].prim->vertices;
    // The two corners at each end lie evenly about the line, so their mean is the projected point
    // whatever the thickness.
    EXPECT_NEAR((line[0].x + line[1].x) / 2, x0, 1e-3);
    EXPECT_NEAR((line[0].y + line[1].y) / 2, y0, 1e-3);
    EXPECT_NEAR((line[2].x + line[3].x) / 2, x1, 1e-3);
    EXPECT_NEAR((line[2].y + line[3].y) / 2, y1, 1e-3);
    EXPECT_EQ(line[0].diffuse, 0xFF00FF00u);
    // Behind the camera nothing is joined.
    g_renderer->ClearLists();
    // The same grid now lies 200 units behind the camera, where its points cannot be projected.
    view.m[3][2] = -200.0f;
    DrawGroundGrid(ground, view, 0.0f, 0.0f, 3, 2, 0xFF00FF00);
    EXPECT_TRUE(Screen().empty());
}

TEST(Draw2DHelpers, VectorsAnglesAndTheBlankTexture) {
    C2dVector v{3, 4};
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    const C2dVector sum = v.Add(C2dVector{1, -1});
    EXPECT_EQ(sum.x, 4.0f);
    EXPECT_EQ(sum.y, 3.0f);
    const C2dVector difference = v.Sub(C2dVector{1, 1});
    EXPECT_EQ(difference.x, 2.0f);
    EXPECT_EQ(difference.y, 3.0f);
    const C2dVector scaled = v.Scale(2);
    EXPECT_EQ(scaled.x, 6.0f);
    EXPECT_EQ(scaled.y, 8.0f);
    EXPECT_FLOAT_EQ(DegreesToRadians(180.0f), 3.141592f);
    EXPECT_FLOAT_EQ(DegreesToRadians(90.0f), 3.141592f / 2);
    EXPECT_NEAR(UnitVectorAngle(0.0f, 1.0f), 3.141592f / 2, 1e-5);
    // Angles below the x axis come back as a positive turn, 2 pi - pi / 2 here, rather than as -pi
    // / 2.
    EXPECT_NEAR(UnitVectorAngle(0.0f, -1.0f), 6.283184f - 3.141592f / 2, 1e-5);
    EXPECT_NEAR(UnitVectorAngle(1.0f, 0.0f), 0.0f, 1e-6);
    EXPECT_EQ(GetBlankTexture(), &g_BlankTexture);
}

// Debug lines go to the sink when one is set.
struct DebugLine {
    int x, y;
    std::string text;
    COLORREF colour;
};
std::vector<DebugLine> g_lines;
// The text is copied into a string, so a recorded line does not depend on the caller's buffer
// after the call.
void RecordLine(int x, int y, const char* text, COLORREF colour) { g_lines.push_back({x, y, text, colour}); }

TEST_F(Draw2D, DebugTextIsDrawnOntoTheBackBuffer) {
    // The render target stands in when the device has no separate back buffer.
    IDirectDrawSurface7* back =
        g_3dDevice.GetBackBuffer() != nullptr ? g_3dDevice.GetBackBuffer() : g_3dDevice.GetRenderTarget();
    ASSERT_NE(back, nullptr);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    // A black start lets the pixel counts below tell text from background.
    fx.dwFillColor = 0;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);

    g_lines.clear();
    SetDebugTextSink(RecordLine);
    DrawDebugText(4, 5, "12.0 fps", 0x00FFFF);
    // Clearing the sink sends the next debug text to the surface again.
    SetDebugTextSink(nullptr);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].text, "12.0 fps");
    EXPECT_EQ(testsupport::CountOf(back, 0x00FFFF00), 0); // the sink took it

    // A COLORREF keeps red in its low byte, so 0x00FFFF is yellow, which the pixel count names as
    // 0x00FFFF00 with red on top.
    DrawDebugText(4, 5, "12.0 fps", 0x00FFFF); // COLORREF: red and green
    const int yellow = testsupport::CountOf(back, 0x00FFFF00);
    EXPECT_GT(yellow, 20);
    // Black and yellow together account for all 307,200 pixels, so no blended shade was written.
    EXPECT_EQ(testsupport::CountOf(back, 0) + yellow, 640 * 480); // one colour, no soft edges
    // A null text has to be accepted; there is no result to check.
    DrawDebugText(0, 0, nullptr, 0xFFFFFF);
    platform::gdi::ResetGdi();
}

} // namespace
