// Rasterisation rules of the OpenGL device, checked on small frames.
#include <gtest/gtest.h>

#include "d3d_harness.h"

namespace {

using testsupport::ColorNear;
using testsupport::D3DHarness;

// Far edges are exclusive: a quad from 2 to 6 fills pixels 2 to 5 in both directions, 16 in all,
// with no gap along the diagonal shared by its two triangles.
TEST(D3DRaster, QuadOnWholeCoordinatesCoversExactlyItsPixels) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    h.DrawQuad(2, 2, 6, 6, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y) {
        // Building the row as text makes a failure show which pixels were hit or missed.
        std::string row;
        for (int x = 0; x < 8; ++x) {
            row += h.Pixel(x, y) == 0xFFFFFFFF ? '#' : '.';
        }
        std::string expected = (y >= 2 && y < 6) ? "..####.." : "........";
        EXPECT_EQ(row, expected) << "row " << y;
    }
}

} // namespace

namespace {

using testsupport::TlVertex;

// Texel i is the grey with value i, for example 0xFF404040 at column 64, so any colour byte read
// back tells which column was sampled. The caller releases the texture.
IDirectDrawSurface7* RampTexture(D3DHarness& h) {
    std::vector<std::uint32_t> ramp(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        ramp[i] = 0xFF000000 | (i * 0x010101);
    }
    return h.MakeTexture(256, 1, D3DHarness::Format(4), ramp);
}

TEST(D3DRaster, InterpolationIsPerspectiveCorrectFromRhw) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 2));
    IDirectDrawSurface7* ramp = RampTexture(h);
    h.device->SetTexture(0, ramp);
    // Selecting the texture alone keeps the diffuse colour out of the result, so the pixel is the
    // ramp value itself.
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    // Left edge at rhw 1, right edge at rhw 0.25; u runs from 0 to 1.
    TlVertex v[4] = {
        {0, 0, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 0.5f},
        {8, 0, 0.5f, 0.25f, 0xFFFFFFFF, 0xFF000000, 1, 0.5f},
        {0, 2, 0.5f, 1.0f, 0xFFFFFFFF, 0xFF000000, 0, 0.5f},
        {8, 2, 0.5f, 0.25f, 0xFFFFFFFF, 0xFF000000, 1, 0.5f},
    };
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    ASSERT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX1, v, 4, 0), D3D_OK);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    for (int x = 1; x < 8; x += 2) {
        double t = x / 8.0;
        // This is u * rhw divided by rhw, both interpolated linearly. At x = 4, t is 0.5 and u is
        // 0.125 / 0.625 = 0.2, so column 51 is expected; plain linear interpolation would give
        // 128.
        double u = 0.25 * t / (0.25 * t + (1 - t)); // perspective-correct
        int expected = static_cast<int>(u * 256);
        int got = static_cast<int>(h.Pixel(x, 0) & 0xFF);
        // The margin of 2 covers rounding in the interpolation and the truncation of the expected
        // column.
        EXPECT_NEAR(got, expected, 2) << "x " << x;
    }
    // Unbound before the release, so that the device no longer refers to the texture.
    h.device->SetTexture(0, nullptr);
    ramp->Release();
}

// Start attaches a z-buffer by default, which the depth states below need. Each step builds on the
// depth left by the one before, so their order matters.
TEST(D3DRaster, DepthIsTheVertexZWhateverTheRhw) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    h.device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    h.device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    h.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    // Stores depth 0.5 with rhw 0.2. The next quad has z 0.6 and rhw 1, and only z may decide that
    // it fails LESSEQUAL.
    h.Quad(0, 0, 4, 4, 0xFFFF0000, 0, 0, 1, 1, 0.5f, 0.2f);
    h.Quad(0, 0, 4, 4, 0xFF00FF00, 0, 0, 1, 1, 0.6f, 1.0f); // behind: hidden
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFF0000u);
    // The same z at another rhw lies at the same depth.
    h.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_EQUAL);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    // Has z 0.5 again, now with rhw 1 instead of 0.2. EQUAL passes only on the identical stored
    // depth, so any influence of rhw would leave the pixel red.
    h.Quad(0, 0, 4, 4, 0xFF0000FF, 0, 0, 1, 1, 0.5f, 1.0f);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(1, 1), 0xFF0000FFu);
    // Without depth writes a nearer quad draws but leaves the depth.
    h.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    h.device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    h.Quad(0, 0, 4, 4, 0xFFFFFF00, 0, 0, 1, 1, 0.1f, 1.0f);
    // The stored depth is still 0.5, so 0.4 passes. Had the quad at 0.1 written its depth, this
    // one would be hidden and the pixel would stay yellow.
    h.Quad(0, 0, 4, 4, 0xFFFFFFFF, 0, 0, 1, 1, 0.4f, 1.0f);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFFFFFFu);
    // With the z-buffer off, the farthest quad draws over everything.
    h.device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    h.DrawQuad(0, 0, 4, 4, 0xFF00FFFF);
    EXPECT_EQ(h.Pixel(1, 1), 0xFF00FFFFu);
}

TEST(D3DRaster, CullingFollowsTheWindingSeenOnScreen) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    // Top-left, top-right, bottom-left: clockwise on a screen whose y grows downwards.
    TlVertex clockwise[3] = {
        {0, 0, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 0},
        {8, 0, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 0},
        {0, 8, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 0},
    };
    // Swapping the last two vertices reverses the winding but covers the same triangle, so one
    // sample point serves both.
    TlVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    // The mode names the winding that is removed: D3DCULL_CW drops clockwise triangles and keeps
    // the others.
    struct {
        DWORD mode;
        bool clockwiseDrawn;
        bool counterDrawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    for (const auto& c : cases) {
        h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode);
        for (bool cw : {true, false}) {
            // Cleared for every combination; otherwise white from an earlier draw would pass for a
            // triangle that was culled.
            ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
            ASSERT_EQ(h.device->BeginScene(), D3D_OK);
            ASSERT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX1, cw ? clockwise : counter, 3, 0),
                      D3D_OK);
            ASSERT_EQ(h.device->EndScene(), D3D_OK);
            EXPECT_EQ(h.Pixel(1, 1) == 0xFFFFFFFF, cw ? c.clockwiseDrawn : c.counterDrawn)
                << "mode " << c.mode << (cw ? " clockwise" : " counter-clockwise");
        }
    }
    // A strip's second triangle faces the same way as its first.
    h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF); // strip TL, TR, BL, BR: both triangles clockwise
    // The strip's triangles meet along x + y = 8, so (1, 1) lies in the first and (6, 6) in the
    // second. Checking both shows whether either half was culled by itself.
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(h.Pixel(6, 6), 0xFFFFFFFFu);
    h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    // With the opposite mode both halves must vanish, leaving the clear colour.
    EXPECT_EQ(h.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(h.Pixel(6, 6), 0xFF000000u);
}

TEST(D3DRaster, ViewportClipsDrawsAndClears) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    // Done while the viewport is still the whole target, so that pixels outside the later viewport
    // have a known colour.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    D3DVIEWPORT7 viewport = {2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(h.device->SetViewport(&viewport), D3D_OK);
    // Passing no rectangles clears the viewport, not the surface: x 2 with width 4 covers pixels 2
    // to 5.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(h.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(h.Pixel(2, 2), 0xFF0000FFu);
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    // Samples on both sides of the edges: columns 1 and 6 lie just outside the viewport, while 5
    // is the last one inside.
    EXPECT_EQ(h.Pixel(1, 4), 0xFF000000u);
    EXPECT_EQ(h.Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(h.Pixel(6, 5), 0xFF000000u);
    // Rectangles are clipped to the viewport too.
    D3DRECT rect = {0, 0, 3, 3};
    ASSERT_EQ(h.device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    // The rectangle spans 0 to 3 with its far edges exclusive, so all it shares with the viewport
    // is pixel (2, 2).
    EXPECT_EQ(h.Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(h.Pixel(3, 3), 0xFFFFFFFFu);
    // A viewport larger than the target is refused.
    D3DVIEWPORT7 tooLarge = {4, 0, 8, 8, 0.0f, 1.0f};
    // Its width fits the target but not from x 4, as 4 + 8 = 12 exceeds 8.
    EXPECT_EQ(h.device->SetViewport(&tooLarge), DDERR_INVALIDPARAMS);
}

// A draw leaves the viewport's scissor and its vertex arrays set up for the next draw:
// copies, fills and clears that come after it still reach the whole surface.
TEST(D3DRaster, CopiesFillsAndClearsAfterAViewportDrawReachTheWholeTarget) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    D3DVIEWPORT7 viewport = {2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(h.device->SetViewport(&viewport), D3D_OK);
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    // These two checks establish that the small viewport really clipped the draw; without that,
    // the corner tests below would prove nothing.
    ASSERT_EQ(h.Pixel(3, 3), 0xFFFFFFFFu);
    ASSERT_EQ(h.Pixel(0, 0), 0xFF000000u);

    IDirectDrawSurface7* source =
        h.MakeTexture(8, 8, D3DHarness::Format(4), std::vector<std::uint32_t>(64, 0xFF00FF00));
    ASSERT_NE(source, nullptr);
    // The viewport is still the inner 4 x 4 area. A copy confined to it would leave the corners
    // black instead of green.
    ASSERT_EQ(h.target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF00FF00u) << "a copy";
    EXPECT_EQ(h.Pixel(7, 7), 0xFF00FF00u);
    source->Release();

    // Drawing again puts the draw's state back in place before the fill, as it was before the
    // copy.
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    // A raw pixel value with no alpha bits; the X8R8G8B8 target reads back with alpha 0xFF.
    fx.dwFillColor = 0x000000FF;
    ASSERT_EQ(h.target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF0000FFu) << "a fill";
    EXPECT_EQ(h.Pixel(7, 7), 0xFF0000FFu);

    // Draws through the small viewport once more, so the clear below has to follow the newly set
    // viewport and not the one the last draw used.
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    D3DVIEWPORT7 whole = {0, 0, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(h.device->SetViewport(&whole), D3D_OK);
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u) << "a clear of the whole viewport";
    EXPECT_EQ(h.Pixel(3, 3), 0xFFFF0000u);
    h.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFFFFFFu) << "and a draw in it";
    EXPECT_EQ(h.Pixel(7, 7), 0xFFFFFFFFu);
}

TEST(D3DRaster, SixteenBitTargetsStoreTheirOwnFormat) {
    // The display format is fixed in Start, so each format gets a harness of its own, destroyed at
    // the end of its pass.
    for (auto format : {platform::d3d::DisplayFormat::R5G6B5, platform::d3d::DisplayFormat::X1R5G5B5,
                        platform::d3d::DisplayFormat::B5G6R5}) {
        D3DHarness h;
        ASSERT_TRUE(h.Start(4, 4, format));
        ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        h.DrawQuad(0, 0, 2, 4, 0xFFFF0000);
        h.DrawQuad(2, 0, 4, 4, 0xFF0000FF);
        DDSURFACEDESC2 desc = {};
        ASSERT_EQ(h.target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        // Reads the top row as raw 16-bit words, without the ARGB conversion of Pixel, so that the
        // stored bits themselves are checked.
        const auto* row = static_cast<const std::uint16_t*>(desc.lpSurface);
        // Full red sets all the red bits and no others, so the raw word equals the surface's red
        // mask, 0xF800 for R5G6B5. Column 3 does the same for blue.
        EXPECT_EQ(row[0], desc.ddpfPixelFormat.dwRBitMask) << static_cast<int>(format);
        EXPECT_EQ(row[3], desc.ddpfPixelFormat.dwBBitMask) << static_cast<int>(format);
        h.target->Unlock(nullptr);
    }
}

} // namespace
