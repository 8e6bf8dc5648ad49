// The renderer's projection against closed forms, the picking ray, the vertex fog factor
// and the fog and light states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/3d_intersect.h"
#include "foundation/3d_matrix.h"
#include "renderer_fixture.h"
#include "support/message_box_recorder.h"
#include "world/weather.h"

namespace {

// The fog word the renderer writes into a vertex of this rhw.
DWORD FogOf(float rhw) {
    // Everything but rhw starts at zero, so the returned word comes from WriteVertexFog alone.
    CScreenVertex vertex{};
    vertex.rhw = rhw;
    WriteVertexFog(&vertex, 1);
    return vertex.specular;
}

using testsupport::RendererTest;

C3dVector Vec(float x, float y, float z) {
    C3dVector v;
    v.Set(x, y, z);
    return v;
}

// Direct3D render states take a float as its raw bit pattern in a DWORD; 0.5f, for example, is
// sent as 0x3F000000. Copying the bytes gives that pattern, where a cast would round the value to
// 0.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof(d));
    return d;
}

// At 800 by 600 the screen centre is (400, 300) and the height is 0.75 of the width. The expected
// values below build on both.
class Projection : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        StartRecording(800, 600);
    }
};

TEST_F(Projection, ScreenSizeGivesTheFocalLengthsSlopesAndScales) {
    CRenderer& r = *g_renderer;
    // The angle is half of the 15 degree field of view. The tangent is rounded to float first, so
    // the expected values carry the same rounding as single-precision code.
    const double t1 = static_cast<double>(static_cast<float>(std::tan(0.13089966773986816)));
    EXPECT_NEAR(r.GetFocalY(), 300.0 / t1, 1e-2);
    EXPECT_NEAR(r.GetFocalY(), 2278.7, 0.05);
    // 400 * 0.75 is 300, so at this size both focal lengths are about 2278.7 and pixels are
    // square.
    EXPECT_NEAR(r.GetFocalX(), 400.0 / t1 * 0.75, 1e-2);
    EXPECT_FLOAT_EQ(r.GetAspect(), 0.75f);
    // This angle is 90 degrees less the half angle of 7.5, so the slope is about 7.596, the
    // reciprocal of the tangent above.
    EXPECT_NEAR(r.GetFarSlopeY(), std::tan(1.4398963451385498), 1e-4);
    EXPECT_NEAR(r.GetFarSlopeX(), std::tan(1.4398963451385498) * 0.75, 1e-4);
    EXPECT_FLOAT_EQ(r.GetXScale(), 1.25f);
    EXPECT_FLOAT_EQ(r.GetYScale(), 1.25f);
    EXPECT_EQ(r.GetHalfWidth(), 400);
    EXPECT_EQ(r.GetHalfHeight(), 300);
    // The scale follows the height alone: 600 * 1.34 / 768 is about 1.047.
    EXPECT_FLOAT_EQ(g_uiScale, 600 * 1.34f / 768);
    EXPECT_FLOAT_EQ(g_spriteDepthSlant, 0.16f / 1.25f);
    EXPECT_FLOAT_EQ(g_spriteDepthSlant2, 0.16f / 1.25f);
    EXPECT_FLOAT_EQ(r.ScaleByFocal(7.0f), r.GetFocalX());
    // Odd sizes: the halves are integer halves.
    r.SetScreenSize(801, 601);
    EXPECT_EQ(r.GetHalfWidth(), 400);
    EXPECT_EQ(r.GetHalfHeight(), 300);
    // The focal length follows the truncated half of 300 as well: a half of 300.5 would give about
    // 2282.5, far outside the tolerance.
    EXPECT_NEAR(r.GetFocalY(), 300.0 / t1, 1e-2);
}

TEST_F(Projection, DepthIsZeroAtTheNearPlaneAndOneAtTheFarPlane) {
    // The argument is the reciprocal of the view distance, so 1/10 stands for the near plane at 10
    // and 1/1500 for the far plane at 1500.
    EXPECT_NEAR(ComputeDepthFromRhw(1.0f / 10.0f), 0.0f, 1e-6);
    EXPECT_NEAR(ComputeDepthFromRhw(1.0f / 1500.0f), 1.0f, 1e-5);
    // Depth is not linear in distance. Halfway between the planes, at 755, it is 745 * (1500 /
    // 1490) / 755 = 750 / 755, or about 0.993.
    EXPECT_NEAR(ComputeDepthFromRhw(1.0f / 755.0f), (755.0 - 10.0) * (1500.0 / 1490.0) / 755.0, 1e-5);
}

TEST_F(Projection, ProjectedVerticesFollowTheClosedForm) {
    C3dMatrix view;
    view.MakeRotationY(0.3f);
    // The translation is in the fourth row, as matrices here multiply row vectors from the right.
    view.m[3][0] = 5.0f;
    view.m[3][1] = -7.0f;
    view.m[3][2] = 40.0f;
    const C3dVector point = Vec(12.0f, -3.0f, 100.0f);
    // The expected values start from the point in view space, so what is checked is the
    // perspective step and not the matrix product.
    const C3dVector v = view.TransformPoint(point);
    CScreenVertex out{};
    // A marker value, there to show that ProjectVertex leaves the colour alone.
    out.diffuse = 0x12345678;
    g_renderer->ProjectVertex(point, view, &out);
    const float f = g_renderer->GetFocalX();
    EXPECT_NEAR(out.x, v.x / v.z * f + 400.0f, 1e-3);
    EXPECT_NEAR(out.y, v.y / v.z * g_renderer->GetFocalY() + 300.0f, 1e-3);
    EXPECT_FLOAT_EQ(out.rhw, 1.0f / v.z);
    EXPECT_FLOAT_EQ(out.z, ComputeDepthFromRhw(1.0f / v.z));
    EXPECT_EQ(out.diffuse, 0x12345678u); // only the position is written

    float sx = 0;
    float sy = 0;
    // ProjectPoint returns the rhw and hands the screen position back through the pointers; it has
    // to agree with ProjectVertex.
    EXPECT_FLOAT_EQ(g_renderer->ProjectPoint(point, view, &sx, &sy), 1.0f / v.z);
    EXPECT_FLOAT_EQ(sx, out.x);
    EXPECT_FLOAT_EQ(sy, out.y);

    // A point on the view axis lands on the centre.
    C3dMatrix identity;
    identity.MakeIdentity();
    // The distance of 10 is the near plane, so the depth has to be 0 as well.
    g_renderer->ProjectVertex(Vec(0, 0, 10.0f), identity, &out);
    EXPECT_FLOAT_EQ(out.x, 400.0f);
    EXPECT_FLOAT_EQ(out.y, 300.0f);
    EXPECT_NEAR(out.z, 0.0f, 1e-6);
}

TEST_F(Projection, TheRayThroughTheCentreIsTheCamerasThirdRow) {
    C3dMatrix camera;
    // Two rotations about different axes give a third row with no zero component, so a swapped or
    // negated axis would show.
    camera.MakeRotationX(0.4f);
    camera.RotateY(1.1f);
    const C3dVector origin = Vec(3, 4, 5);
    C3dRay ray{};
    // The length is set beforehand because ScreenToRay fills in only the origin and the direction;
    // a caller's length has to survive.
    ray.length = 77.0f;
    g_renderer->ScreenToRay(400, 300, origin, camera, &ray);
    C3dVector third = Vec(camera.m[2][0], camera.m[2][1], camera.m[2][2]);
    // The ray's direction has unit length, so the row is normalized before the comparison.
    third.Normalize();
    EXPECT_NEAR(ray.dir.x, third.x, 1e-6);
    EXPECT_NEAR(ray.dir.y, third.y, 1e-6);
    EXPECT_NEAR(ray.dir.z, third.z, 1e-6);
    EXPECT_EQ(ray.origin.x, 3.0f);
    EXPECT_EQ(ray.origin.z, 5.0f);
    EXPECT_EQ(ray.length, 77.0f);
}

TEST_F(Projection, ARayThroughAPixelProjectsBackOntoThatPixel) {
    C3dMatrix camera;
    camera.MakeRotationX(-0.5f);
    camera.RotateY(0.7f);
    camera.m[3][0] = 10.0f;
    camera.m[3][1] = -20.0f;
    camera.m[3][2] = 30.0f;
    C3dMatrix view;
    // The view matrix is the inverse of the camera matrix. The shortcut for orthogonal matrices
    // suffices because the camera consists of rotations and a translation only.
    view.InvertOrthogonal(camera);
    const C3dVector origin = Vec(camera.m[3][0], camera.m[3][1], camera.m[3][2]);
    // Two opposite corners and two pixels off the axes catch a wrong sign or scale in either
    // direction, which the centre pixel alone would not show.
    for (const auto& pixel : {std::pair<int, int>{0, 0}, {799, 599}, {123, 456}, {650, 80}}) {
        C3dRay ray{};
        g_renderer->ScreenToRay(pixel.first, pixel.second, origin, camera, &ray);
        EXPECT_NEAR(ray.dir.Length(), 1.0f, 1e-5);
        // A point 500 units along the ray is projected back; any distance in front of the camera
        // should land on the same pixel.
        C3dVector far = origin;
        far.x += ray.dir.x * 500.0f;
        far.y += ray.dir.y * 500.0f;
        far.z += ray.dir.z * 500.0f;
        float sx = 0;
        float sy = 0;
        g_renderer->ProjectPoint(far, view, &sx, &sy);
        EXPECT_NEAR(sx, pixel.first, 0.05) << pixel.first << "," << pixel.second;
        EXPECT_NEAR(sy, pixel.second, 0.05) << pixel.first << "," << pixel.second;
    }
}

TEST_F(Projection, TheFogFactorRunsFromNearToFarInsideTheFogRange) {
    // The fog range is given as fractions of the distance from near to far plane, so 0 to 1 spans
    // 10 to 1500.
    g_fogParams.start = 0.0f;
    g_fogParams.end = 1.0f;
    EXPECT_EQ(FogOf(1.0f / 10.0f), 255u << 24);
    EXPECT_EQ(FogOf(1.0f / 1500.0f), 0u);
    // The factor sits in the top byte and falls linearly with distance, unlike the depth value:
    // (755 - 10) / 1490 is 0.5, and 255 * 0.5 = 127.5 is cut to 127.
    EXPECT_EQ(FogOf(1.0f / 755.0f), 127u << 24);
    EXPECT_EQ(FogOf(1.0f / 2.0f), 255u << 24); // nearer than the near plane: clamped
    EXPECT_EQ(FogOf(1.0f / 5000.0f), 0u);      // beyond the far plane: clamped
    // A range from 0.25 to 0.75: full before a quarter of the depth, none after three quarters.
    g_fogParams.start = 0.25f;
    g_fogParams.end = 0.75f;
    EXPECT_EQ(FogOf(1.0f / (10.0f + 1490.0f * 0.2f)), 255u << 24);
    // The fraction 0.5 is the middle of this range: (0.75 - 0.5) / (0.75 - 0.25) = 0.5, which
    // again gives 127.
    EXPECT_EQ(FogOf(1.0f / (10.0f + 1490.0f * 0.5f)), 127u << 24);
    EXPECT_EQ(FogOf(1.0f / (10.0f + 1490.0f * 0.8f)), 0u);
    // Start equal to end: the plain depth fraction.
    g_fogParams.start = 0.5f;
    // An empty range would mean a division by zero, so the range is left out of account: the
    // fraction 0.25 gives 0.75 * 255 = 191.25, cut to 191.
    g_fogParams.end = 0.5f;
    EXPECT_EQ(FogOf(1.0f / (10.0f + 1490.0f * 0.25f)), 191u << 24);
    // A vertex without a usable rhw gets a defined value.
    EXPECT_EQ(FogOf(std::nanf("")), 255u << 24);
    // A zero rhw means an infinite distance, so the result is the same as beyond the far plane.
    EXPECT_EQ(FogOf(0.0f), 0u);
}

TEST_F(Projection, FogFactorsAreWrittenOnlyWithVertexFog) {
    g_fogParams.start = 0.0f;
    g_fogParams.end = 1.0f;
    // Each quad starts with a recognizable specular colour, so a test can tell an untouched vertex
    // from one whose fog factor was written.
    auto quad = [](float rhw) {
        CScreenQuad* q = g_renderer->AllocScreenQuad();
        for (auto& v : q->quad) {
            v = CScreenVertex{0, 0, 0.5f, rhw, 0xFFFFFFFF, 0xFF123456, 0, 0};
        }
        return q;
    };
    // Before SetFog the renderer has not asked the device: specular colours stay.
    CScreenQuad* before = quad(1.0f / 1500.0f);
    g_renderer->AddPrimitive(before, 0x1);
    EXPECT_EQ(before->quad[0].specular, 0xFF123456u);

    g_renderer->SetFog(1); // the device offers vertex fog
    EXPECT_EQ(g_renderer->IsVertexFog(), 1);
    CScreenQuad* fogged = quad(1.0f / 1500.0f);
    // At the far plane the factor is 0. The whole word becomes 0, so the colour bits are
    // overwritten along with the top byte.
    g_renderer->AddPrimitive(fogged, 0x1);
    for (const auto& v : fogged->quad) {
        EXPECT_EQ(v.specular, 0u);
    }
    CMultiTexQuad* two = g_renderer->AllocMultiTexQuad();
    for (auto& v : two->quad) {
        // An rhw of 0.1 is the near plane, where the factor is 255; a specular with a zero top
        // byte makes the write visible.
        v = CScreenVertex2{0, 0, 0.5f, 0.1f, 0xFFFFFFFF, 0x00ABCDEF, 0, 0, 0, 0};
    }
    g_renderer->AddTwoTexPrim(two);
    EXPECT_EQ(two->quad[3].specular, 255u << 24);

    // A device without vertex fog: AddPrimitive and AddTwoTexPrim leave the colours,
    // AddTwoTexAlphaPrim writes the factors all the same.
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& caps) { caps.dpcTriCaps.dwRasterCaps &= ~0x80u; });
    // The device's capabilities are read in SetFog, so the override takes effect only with this
    // second call.
    g_renderer->SetFog(1);
    EXPECT_EQ(g_renderer->IsVertexFog(), 0);
    CScreenQuad* plain = quad(1.0f / 1500.0f);
    g_renderer->AddPrimitive(plain, 0);
    EXPECT_EQ(plain->quad[2].specular, 0xFF123456u);
    CMultiTexQuad* two2 = g_renderer->AllocMultiTexQuad();
    for (auto& v : two2->quad) {
        v = CScreenVertex2{0, 0, 0.5f, 0.1f, 0xFFFFFFFF, 0x00ABCDEF, 0, 0, 0, 0};
    }
    g_renderer->AddTwoTexPrim(two2);
    EXPECT_EQ(two2->quad[0].specular, 0x00ABCDEFu);
    CMultiTexQuad* alpha = g_renderer->AllocMultiTexQuad();
    for (auto& v : alpha->quad) {
        v = CScreenVertex2{0, 0, 0.5f, 0.1f, 0xFFFFFFFF, 0x00ABCDEF, 0, 0, 0, 0};
    }
    g_renderer->AddTwoTexAlphaPrim(alpha);
    EXPECT_EQ(alpha->quad[1].specular, 255u << 24);
}

// Queued triangles get their fog factors by the time the frame reads its lists, however
// many were queued and in whatever runs; runs dropped by ClearLists are never touched again.
TEST_F(Projection, QueuedTrianglesCarryTheirFogWhenTheFrameIsDrawn) {
    g_fogParams.start = 0.0f;
    g_fogParams.end = 1.0f;
    g_renderer->SetFog(1);
    ASSERT_EQ(g_renderer->IsVertexFog(), 1);
    // Every vertex lies 7 units behind the one before, across triangles too. For the 45 triangles
    // from 15 on, the last depth is 15 + 134 * 7 = 953, so all stay between the planes and no
    // factor is clamped.
    auto make = [](std::size_t count, float firstDepth) {
        std::vector<CRenderTriangle> triangles(count);
        for (std::size_t t = 0; t < count; ++t) {
            for (int i = 0; i < 3; ++i) {
                const float depth = firstDepth + static_cast<float>(t * 3 + static_cast<std::size_t>(i)) * 7.0f;
                triangles[t].vertices[i] = CScreenVertex{0, 0, 0.5f, 1.0f / depth, 0xFFFFFFFF, 0xFF123456, 0, 0};
            }
        }
        return triangles;
    };
    {
        std::vector<CRenderTriangle> dropped = make(5, 20.0f);
        g_renderer->AddTriangles(dropped.data(), 5, 0);
        // The renderer queues pointers to the caller's triangles. These are destroyed at the end
        // of this block, so the frame below must no longer hold or write to them.
        g_renderer->ClearLists();
    }
    // 1 + 2 + ... + 9 = 45 triangles in runs of one to nine.
    std::vector<CRenderTriangle> queued = make(45, 15.0f);
    // The runs start at 0, 1, 3, 6 and so on up to 36, and the last one of nine ends exactly at
    // 45. The array has to live until the frame is drawn.
    for (int first = 0, run = 1; first < 45; first += run, ++run) {
        g_renderer->AddTriangles(queued.data() + first, run, 0);
    }
    // What the frame reads: the entries and the vertices they point at, as they are then.
    struct Seen {
        std::size_t entries = 0;
        std::vector<DWORD> speculars;
    } seen;
    // The listener is a plain function with a context pointer, so the lambda captures nothing and
    // reaches the result through its second argument.
    CRenderer::SetFrameListener(
        [](const CRenderer& renderer, void* out) {
            auto* seen = static_cast<Seen*>(out);
            for (int list = 0; list < CRenderer::kListCount; ++list) {
                for (const CRenderer::Entry& entry : renderer.GetLists()[list]) {
                    ++seen->entries;
                    for (int i = 0; i < entry.prim->vertexCount; ++i) {
                        seen->speculars.push_back(entry.prim->vertices[i].specular);
                    }
                }
            }
        },
        &seen);
    g_renderer->DrawFrame();
    // The listener holds the address of a local variable and has to be removed before the test
    // ends.
    CRenderer::SetFrameListener(nullptr, nullptr);
    // Each triangle becomes an entry of its own, whatever run it came in.
    EXPECT_EQ(seen.entries, 45u);
    std::vector<DWORD> expected;
    for (const CRenderTriangle& triangle : queued) {
        for (const CScreenVertex& vertex : triangle.vertices) {
            // The same factor worked out one vertex at a time, in queue order, is the reference
            // for the batches.
            expected.push_back(FogOf(vertex.rhw));
        }
    }
    EXPECT_EQ(seen.speculars, expected);
    // Guards against a comparison of equal constants: the first vertex, at 15, gets 254 and the
    // last, at 953, gets 93.
    EXPECT_NE(expected.front(), expected.back());
}

TEST_F(Projection, LinearFogStatesAreSentOnceAfterSetFog) {
    g_fogParams.color = 0xFF8090A0;
    g_fogParams.density = 0.5f;
    g_fogParams.start = 0.1f;
    g_fogParams.end = 0.6f;
    g_LightmapOn = 0;
    g_renderer->SetFog(1);
    // SetFog sends only the switch itself. The remaining fog states wait for the next DrawFrame.
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetRenderState 28 1"}));
    EXPECT_EQ(g_fogParams.mode, 3);
    EXPECT_EQ(g_fogParams.rangeFog, 1);
    // The log has to be empty here so that the indices below count from the start of the frame.
    ClearCalls();
    ASSERT_TRUE(g_renderer->DrawFrame());
    const std::vector<std::string> log = Log();
    // Start and end are sent as distances, not fractions: 0.1 * 1490 + 10 = 159 and 0.6 * 1490 +
    // 10 = 904. The colour 0xFF8090A0 appears in decimal as 4286615712.
    const std::vector<std::string> expected = {
        "BeginScene",
        "SetTextureStageState 0 18 3",
        "SetTransform 1",
        "SetTransform 2",
        "SetTransform 3",
        "SetRenderState 34 4286615712",
        "SetRenderState 36 " + std::to_string(Bits(0.1f * 1490.0f + 10.0f)),
        "SetRenderState 37 " + std::to_string(Bits(0.6f * 1490.0f + 10.0f)),
        "SetRenderState 38 " + std::to_string(Bits(0.5f)),
        "SetRenderState 35 0",
        "SetRenderState 140 3",
        "SetRenderState 48 1",
        "SetTextureStageState 0 1 4",
    };
    // The size must be checked first, as the next line takes that many entries from the log. Only
    // this opening part of the frame is compared.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 28 1"), log.end()); // step 3: fog on
    // The projection the fog uses: 15 degrees, the aspect, near 10 and far 1,500.
    D3DMATRIX projection{};
    Device()->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    const double cot = 1.0 / std::tan(0.2617994 / 2);
    EXPECT_NEAR(projection.m[0][0], cot * 0.75, 1e-3);
    EXPECT_NEAR(projection.m[1][1], cot, 1e-3);
    // With this scale and the offset in the fourth row, a distance of 10 gives depth 0 and 1500
    // gives 1, the same mapping as ComputeDepthFromRhw.
    EXPECT_NEAR(projection.m[2][2], 1500.0 / 1490.0, 1e-5);
    EXPECT_EQ(projection.m[2][3], 1.0f);
    EXPECT_NEAR(projection.m[3][2], -10.0 * 1500.0 / 1490.0, 1e-4);
    EXPECT_EQ(projection.m[3][3], 0.0f);
    D3DMATRIX world{};
    Device()->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    EXPECT_EQ(world.m[0][0], 1.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
    // Not again in the next frame.
    ClearCalls();
    ASSERT_TRUE(g_renderer->DrawFrame());
    // Entries 0 and 1 open the scene; the first state after the set-up follows at once, so
    // transforms and fog states were left out.
    EXPECT_EQ(Log()[2], "SetTextureStageState 0 1 4");
}

TEST_F(Projection, FogOffOrWithoutVertexFogSendsNoFogSetUp) {
    g_renderer->SetFog(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetRenderState 28 0"}));
    ClearCalls();
    ASSERT_TRUE(g_renderer->DrawFrame());
    EXPECT_EQ(Log()[2], "SetTextureStageState 0 1 4"); // no transform, no fog state
    EXPECT_EQ(g_renderer->IsFogEnabled(), 0);

    // Linear fog on a device without vertex fog switches it off in the set-up.
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& caps) { caps.dpcTriCaps.dwRasterCaps &= ~0x80u; });
    g_renderer->SetFog(1);
    ClearCalls();
    ASSERT_TRUE(g_renderer->DrawFrame());
    const std::vector<std::string> log = Log();
    // Entries 0 to 4 are the scene start, one texture stage state and the three transforms. The
    // fog colour then goes out as 0 and fog is switched off, with no start, end or density in
    // between.
    EXPECT_EQ(log[5], "SetRenderState 34 0");
    EXPECT_EQ(log[6], "SetRenderState 28 0");
    EXPECT_EQ(log[7], "SetTextureStageState 0 1 4");
}

TEST_F(Projection, OtherFogModesWithoutVertexFogShowTheMessageEveryTime) {
    // Clearing bit 0x80 of the triangle raster capabilities makes the device report that it has no
    // vertex fog.
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& caps) { caps.dpcTriCaps.dwRasterCaps &= ~0x80u; });
    testsupport::MessageBoxRecorder boxes;
    g_renderer->SetFog(1);
    // The mode has to be changed after SetFog, which leaves it at 3, and before DrawFrame, which
    // sends it.
    g_fogParams.mode = 1;
    g_fogParams.density = 0.25f;
    ClearCalls();
    ASSERT_TRUE(g_renderer->DrawFrame());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Your graphic accelerator does not support fog effect.");
    const std::vector<std::string> log = Log();
    EXPECT_EQ(log[6], "SetRenderState 38 " + std::to_string(Bits(0.25f)));
    EXPECT_EQ(log[7], "SetTextureStageState 0 1 4"); // no range fog without vertex fog
    // Another SetFog makes the next frame run the fog set-up again, and with it the message, so
    // the count goes from one to two.
    g_renderer->SetFog(1);
    g_fogParams.mode = 1;
    ASSERT_TRUE(g_renderer->DrawFrame());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(Projection, TheDirectionalLightPointsAgainstTheGivenDirection) {
    // The arguments are the direction, the diffuse colour and the ambient colour. Their components
    // differ, so a swapped argument or channel would show.
    g_renderer->SetDirectionalLight(Vec(0.0f, -1.0f, 0.5f), Vec(0.8f, 0.7f, 0.6f), Vec(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetLight 0 3", "LightEnable 0 1"}));
    D3DLIGHT7 light{};
    ASSERT_EQ(Device()->GetLight(0, &light), 0);
    EXPECT_EQ(light.dcvDiffuse.r, 0.8f);
    EXPECT_EQ(light.dcvDiffuse.b, 0.6f);
    // Both alpha values are set to 255, although the colour channels run from 0 to 1.
    EXPECT_EQ(light.dcvDiffuse.a, 255.0f);
    EXPECT_EQ(light.dcvAmbient.g, 0.3f);
    EXPECT_EQ(light.dcvAmbient.a, 255.0f);
    EXPECT_EQ(light.dcvSpecular.r, 0.0f);
    EXPECT_EQ(light.dvPosition.x, 0.0f);
    // The given direction (0, -1, 0.5) is stored negated, as (0, 1, -0.5).
    EXPECT_EQ(light.dvDirection.y, 1.0f);
    EXPECT_EQ(light.dvDirection.z, -0.5f);
}

} // namespace
