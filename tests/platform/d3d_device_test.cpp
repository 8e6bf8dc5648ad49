// The device's calls: merging of draws, checks, caps, enumerations, the recording
// device and textures made on another thread.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "d3d_harness.h"
#include "device_stats.h"
#include "platform/d3d/dd_object.h"
#include "platform/d3d/gl_context.h"

namespace {

using testsupport::D3DHarness;
using testsupport::TlVertex;
using namespace platform::d3d;

// Whether the device's context draws runs that differ only in the first stage's texture
// as one OpenGL draw (the software renderer does).
bool BatchesTextures(const D3DHarness& h) { return static_cast<DirectDrawObject*>(h.dd)->Gl()->BatchesTextures(); }

// Eight red quads, each 2 by 8 pixels, fill the top half and eight green ones the bottom half.
// Only the texture changes between the halves, so the number of OpenGL draws shows how far the
// calls were merged.
TEST(D3DDevice, RunsOfDrawsWithUnchangedStateBecomeOneOpenGlDraw) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(16, 16));
    IDirectDrawSurface7* red = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFFFF0000});
    IDirectDrawSurface7* green = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFF00FF00});
    // The stage passes its first argument on unchanged, by default the texture, so a pixel shows
    // the texel itself.
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The counters keep running, so the checks compare the difference between two snapshots.
    DeviceStats before = GetDeviceStats(h.device);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    h.device->SetTexture(0, red);
    for (int i = 0; i < 8; ++i) {
        h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE); // same value: no break
        h.Quad(static_cast<float>(i * 2), 0, static_cast<float>(i * 2 + 2), 8, 0xFFFFFFFF);
    }
    h.device->SetTexture(0, green);
    for (int i = 0; i < 8; ++i) {
        h.Quad(static_cast<float>(i * 2), 8, static_cast<float>(i * 2 + 2), 16, 0xFFFFFFFF);
    }
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    DeviceStats after = GetDeviceStats(h.device);
    EXPECT_EQ(after.drawCalls - before.drawCalls, 16u);
    // Without texture batching the change from red to green splits the run, which leaves one draw
    // for each texture.
    EXPECT_EQ(after.glDraws - before.glDraws, BatchesTextures(h) ? 1u : 2u);
    // These pixels lie in the first and last quad of each row, so a merged draw that lost either
    // end of its run would show.
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(15, 7), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(0, 8), 0xFF00FF00u);
    EXPECT_EQ(h.Pixel(14, 15), 0xFF00FF00u);
    h.device->SetTexture(0, nullptr);
    red->Release();
    green->Release();
}

// Seventeen textures, one pixel each, a render-state change after the twelfth: the draws
// share an OpenGL draw until the state changes or the batch's texture units run out.
TEST(D3DDevice, DrawsThatDifferOnlyInTheFirstTextureShareADrawUntilStateChangesOrUnitsRunOut) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(17, 1));
    if (!BatchesTextures(h)) {
        // The counts below hold only for a renderer that batches textures, and the skip leaves the
        // test here.
        GTEST_SKIP() << "the renderer draws each texture apart";
    }
    std::vector<IDirectDrawSurface7*> textures;
    for (std::uint32_t i = 0; i < 17; ++i) {
        // Each texture gets its own colour: red rises by 15 and blue falls by 15 per step, from
        // 0xFF0000FF for the first to 0xFFF0000F for the last. A quad drawn with the wrong texture
        // unit therefore shows up in its pixel.
        textures.push_back(h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFF000000u | (i * 15) << 16 | (255 - i * 15)}));
    }
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    const DeviceStats before = GetDeviceStats(h.device);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    for (int i = 0; i < 17; ++i) {
        if (i == 12) {
            // The harness set D3DCULL_NONE, so this is a real change and ends the batch. The quads
            // have to stay visible under the new mode, as their pixels are checked below.
            h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
        }
        h.device->SetTexture(0, textures[static_cast<std::size_t>(i)]);
        // Texture i paints column i; the second quad of each round repaints column 0 with the
        // first texture.
        h.Quad(static_cast<float>(i), 0, static_cast<float>(i + 1), 1, 0xFFFFFFFF);
        // A texture the batch holds already takes no new unit.
        h.device->SetTexture(0, textures[0]);
        h.Quad(0, 0, 1, 1, 0xFFFFFFFF);
    }
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    // Draws 1-12 (and the first texture), then 13-17 with the first: one draw each.
    EXPECT_EQ(GetDeviceStats(h.device).glDraws - before.glDraws, 2u);
    for (std::uint32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(h.Pixel(static_cast<int>(i), 0), 0xFF000000u | (i * 15) << 16 | (255 - i * 15)) << i;
    }
    // Without the state change the seventeenth texture finds every unit taken.
    ASSERT_EQ(h.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    // Taken after the cull mode is set back, so the count starts with no state change left to come
    // in this scene.
    const DeviceStats middle = GetDeviceStats(h.device);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    for (std::size_t i = 0; i < 17; ++i) {
        h.device->SetTexture(0, textures[i]);
        h.Quad(static_cast<float>(i), 0, static_cast<float>(i + 1), 1, 0xFFFFFFFF);
    }
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    // Together the two counts bound the batch size: twelve textures had to fit into one draw
    // above, while seventeen need two here, so a batch takes 12 to 16 textures.
    EXPECT_EQ(GetDeviceStats(h.device).glDraws - middle.glDraws, 2u);
    // The last texture is the one that no longer fitted, so its pixel shows that the second draw
    // took place with the right texture: 16 * 15 = 240 red and 255 - 240 = 15 blue.
    EXPECT_EQ(h.Pixel(16, 0), 0xFF000000u | 240u << 16 | 15u);
    h.device->SetTexture(0, nullptr);
    for (IDirectDrawSurface7* texture : textures) {
        texture->Release();
    }
}

// One draw of two textures: only the one with a colour key drops its key-coloured texels;
// the other's transparent texel is drawn.
TEST(D3DDevice, ATextureBatchKeysEachTextureByItsOwnColourKey) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(2, 1));
    // In a 5-6-5 format magenta is 0xF81F: red 31, green 0, blue 31. The texel thus equals the key
    // exactly and has to be dropped.
    IDirectDrawSurface7* keyed = h.MakeTexture(1, 1, D3DHarness::Format(2), {0xFFFF00FF}, true, 0xF81F);
    // Alpha is 0 but no key is set, so the red texel has to reach the target.
    IDirectDrawSurface7* plain = h.MakeTexture(1, 1, D3DHarness::Format(4), {0x00FF0000});
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Keying is on for both draws, so any difference between them comes from the textures and not
    // from the render state.
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    // The blue background shows where a texel was dropped.
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    const DeviceStats before = GetDeviceStats(h.device);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    h.device->SetTexture(0, keyed);
    h.Quad(0, 0, 1, 1, 0xFFFFFFFF);
    h.device->SetTexture(0, plain);
    h.Quad(1, 0, 2, 1, 0xFFFFFFFF);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(GetDeviceStats(h.device).glDraws - before.glDraws, BatchesTextures(h) ? 1u : 2u);
    EXPECT_EQ(h.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(h.Pixel(1, 0), 0xFFFF0000u);
    h.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
    h.device->SetTexture(0, nullptr);
    keyed->Release();
    plain->Release();
}

// A texture a waiting batch still draws: released by its owner, or written before the batch
// is drawn, its earlier draws keep the pixels they had.
TEST(D3DDevice, ATextureAWaitingBatchHoldsIsKeptAndWrittenOnlyAfterTheBatch) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 1));
    IDirectDrawSurface7* red = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFFFF0000});
    IDirectDrawSurface7* green = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFF00FF00});
    IDirectDrawSurface7* gone = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFFFFFF00});
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    h.device->SetTexture(0, gone);
    h.Quad(3, 0, 4, 1, 0xFFFFFFFF);
    h.device->SetTexture(0, red);
    // Red has already replaced this texture in stage 0, and here the test gives up its own
    // reference. Only the draw still waiting in the batch needs it now, and pixel 3 shows whether
    // it was kept.
    gone->Release();
    h.Quad(0, 0, 1, 1, 0xFFFFFFFF);
    h.device->SetTexture(0, green);
    h.Quad(1, 0, 2, 1, 0xFFFFFFFF);
    DDSURFACEDESC2 desc = {};
    // The waiting batch still has a quad to draw with this texture, although green is the one
    // bound now. Those draws have to go out before the new texel is written, or pixel 0 would turn
    // blue as well.
    ASSERT_EQ(red->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    *static_cast<std::uint32_t*>(desc.lpSurface) = 0xFF0000FF;
    red->Unlock(nullptr);
    // The same surface now holds a blue texel, so one texture has to give two colours within one
    // scene: red at pixel 0 and blue at pixel 2.
    h.device->SetTexture(0, red);
    h.Quad(2, 0, 3, 1, 0xFFFFFFFF);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(h.Pixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(h.Pixel(3, 0), 0xFFFFFF00u);
    h.device->SetTexture(0, nullptr);
    red->Release();
    green->Release();
}

// The texture stays bound throughout and no device call comes between the two quads. The lock on
// the surface is therefore the only sign that the first quad has to be drawn with the old texel.
TEST(D3DDevice, WritingABoundTextureBetweenDrawsKeepsEachDrawsPixels) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    IDirectDrawSurface7* texture = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFFFF0000});
    h.device->SetTexture(0, texture);
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    h.Quad(0, 0, 2, 4, 0xFFFFFFFF);
    DDSURFACEDESC2 desc = {};
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    *static_cast<std::uint32_t*>(desc.lpSurface) = 0xFF0000FF;
    texture->Unlock(nullptr);
    h.Quad(2, 0, 4, 4, 0xFFFFFFFF);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(3, 0), 0xFF0000FFu);
    h.device->SetTexture(0, nullptr);
    texture->Release();
}

// Draws a red quad through indices and a green one from part of a vertex buffer, and checks that
// indices and vertex ranges outside the data are refused.
TEST(D3DDevice, IndexedAndVertexBufferDrawsAndTwoTextureVertices) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(8, 8));
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    // Positions are already in pixels: top left, top right, bottom left and bottom right of a 4 by
    // 4 square.
    TlVertex quad[4] = {
        {0, 0, 0.5f, 1, 0xFFFF0000, 0xFF000000, 0, 0},
        {4, 0, 0.5f, 1, 0xFFFF0000, 0xFF000000, 1, 0},
        {0, 4, 0.5f, 1, 0xFFFF0000, 0xFF000000, 0, 1},
        {4, 4, 0.5f, 1, 0xFFFF0000, 0xFF000000, 1, 1},
    };
    // The second triangle runs 2, 1, 3 and not 1, 2, 3, which gives it the same winding as the
    // first, so a cull mode would treat both halves alike.
    WORD indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    EXPECT_EQ(h.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX1, quad, 4, indices, 6, 0), D3D_OK);
    // Index 4 is one past the four vertices, which is enough to refuse the whole call.
    WORD bad[3] = {0, 1, 4};
    EXPECT_EQ(h.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX1, quad, 4, bad, 3, 0),
              DDERR_INVALIDPARAMS);

    D3DVERTEXBUFFERDESC vbDesc = {sizeof(D3DVERTEXBUFFERDESC), D3DVBCAPS_WRITEONLY, D3DFVF_TLVERTEX2, 8};
    IDirect3DVertexBuffer7* vb = nullptr;
    ASSERT_EQ(h.d3d->CreateVertexBuffer(&vbDesc, &vb, 0), D3D_OK);
    void* data = nullptr;
    DWORD size = 0;
    ASSERT_EQ(vb->Lock(DDLOCK_WRITEONLY, &data, &size), D3D_OK);
    // A vertex with two texture coordinate pairs takes 40 bytes: four position floats (16), two
    // colours (8) and two pairs (16).
    EXPECT_EQ(size, 8u * 40u);
    auto* v = static_cast<testsupport::TlVertex2*>(data);
    for (int i = 0; i < 4; ++i) {
        // Only the upper four of the eight vertices are filled, with the quad moved by 4 in both
        // directions. The draw below has to start at vertex 4 to find them.
        v[4 + i] = {quad[i].x + 4, quad[i].y + 4, 0.5f, 1, 0xFF00FF00, 0xFF000000, 0, 0, 0, 0};
    }
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    EXPECT_EQ(h.device->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, vb, 4, 4, 0), D3D_OK);
    // Vertices 6 to 9 would be needed, but the buffer ends at 7.
    EXPECT_EQ(h.device->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, vb, 6, 4, 0), DDERR_INVALIDPARAMS);
    ASSERT_EQ(h.device->EndScene(), D3D_OK);
    EXPECT_EQ(h.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(6, 6), 0xFF00FF00u);
    // This pixel lies to the right of the red quad and above the green one, so it keeps the black
    // of the clear.
    EXPECT_EQ(h.Pixel(6, 1), 0xFF000000u);
    vb->Release();
}

// Walks through the scene states: a draw or an end needs an open scene, and a second begin is
// refused while one is open. Bad arguments are then tried inside the scene, so that the error
// comes from the argument and not from a closed scene.
TEST(D3DDevice, RefusesDrawsOutsideASceneAndUnknownPrimitives) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    TlVertex v[3] = {};
    EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX1, v, 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(h.device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(h.device->BeginScene(), D3D_OK);
    EXPECT_EQ(h.device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(h.device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX1, v, 2, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(h.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x142, v, 3, 0), DDERR_INVALIDPARAMS);
    // The limits are exclusive: the count itself is refused as a state, and below as a stage.
    EXPECT_EQ(h.device->SetRenderState(D3DRENDERSTATE_COUNT, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(h.device->SetTextureStageState(D3DTEXTURESTAGES, D3DTSS_COLOROP, 1), DDERR_INVALIDPARAMS);
    // Success here shows that the refused calls, the second BeginScene among them, left the scene
    // open.
    EXPECT_EQ(h.device->EndScene(), D3D_OK);
}

// Sets values and reads them back through the matching getters; nothing is drawn, so no scene is
// opened.
TEST(D3DDevice, StoresStatesTransformsAndLights) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    DWORD value = 0;
    h.device->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
    h.device->GetRenderState(D3DRENDERSTATE_FOGENABLE, &value);
    EXPECT_EQ(value, 1u);
    h.device->GetRenderState(D3DRENDERSTATE_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE)); // set by the harness
    D3DMATRIX m = {};
    m.m[3][2] = 7.0f;
    ASSERT_EQ(h.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &m), D3D_OK);
    D3DMATRIX back = {};
    ASSERT_EQ(h.device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &back), D3D_OK);
    EXPECT_EQ(back.m[3][2], 7.0f);
    D3DLIGHT7 light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dvDirection = {0, -1, 0};
    ASSERT_EQ(h.device->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(h.device->LightEnable(0, TRUE), D3D_OK);
    D3DLIGHT7 stored = {};
    ASSERT_EQ(h.device->GetLight(0, &stored), D3D_OK);
    EXPECT_EQ(stored.dvDirection.y, -1.0f);
}

// Covers what a program asks before it picks formats: the caps with and without an override, the
// texture formats in their order, and the depth formats by content.
TEST(D3DDevice, CapsCanBeOverriddenAndFormatsAreEnumerated) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    D3DDEVICEDESC7 caps = {};
    ASSERT_EQ(h.device->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_FOGVERTEX, D3DPRASTERCAPS_FOGVERTEX);
    EXPECT_NE(caps.dwTextureOpCaps & D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR, 0u);
    EXPECT_EQ(caps.dwTextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP, 0u);
    EXPECT_GE(caps.wMaxTextureBlendStages, 2);
    EXPECT_GE(caps.dwMaxTextureWidth, 256u);
    // The function edits the description the device reports. It also takes effect on a device that
    // already exists, as the next GetCaps shows.
    SetCapsOverride([](D3DDEVICEDESC7& d) { d.dwMaxTextureWidth = 128; });
    ASSERT_EQ(h.device->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dwMaxTextureWidth, 128u);

    std::vector<DDPIXELFORMAT> formats;
    // A lambda without captures converts to the plain function pointer the call expects, so the
    // vector has to travel through the context pointer.
    auto collect = [](DDPIXELFORMAT* f, void* context) -> HRESULT {
        static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*f);
        return D3DENUMRET_OK;
    };
    ASSERT_EQ(h.device->EnumTextureFormats(collect, &formats), D3D_OK);
    // The order is part of the check: one alpha bit, four alpha bits, no alpha with five red bits
    // on top, then eight alpha bits.
    ASSERT_EQ(formats.size(), 4u);
    EXPECT_EQ(formats[0].dwRGBAlphaBitMask, 0x8000u);
    EXPECT_EQ(formats[1].dwRGBAlphaBitMask, 0xF000u);
    EXPECT_EQ(formats[2].dwRBitMask, 0xF800u);
    EXPECT_EQ(formats[2].dwFlags & DDPF_ALPHAPIXELS, 0u);
    EXPECT_EQ(formats[3].dwRGBAlphaBitMask, 0xFF000000u);
    formats.clear();
    // The cancel value ends the enumeration after the first format, so the list holds one entry
    // instead of four.
    auto first = [](DDPIXELFORMAT* f, void* context) -> HRESULT {
        static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*f);
        return D3DENUMRET_CANCEL;
    };
    h.device->EnumTextureFormats(first, &formats);
    EXPECT_EQ(formats.size(), 1u);

    formats.clear();
    ASSERT_EQ(h.d3d->EnumZBufferFormats(IID_IDirect3DHALDevice, collect, &formats), D3D_OK);
    ASSERT_EQ(formats.size(), 3u);
    int sixteen = 0;
    int stencil = 0;
    // The order of the depth formats is left open; only the totals count, one with 16 bits and one
    // with a stencil.
    for (const DDPIXELFORMAT& f : formats) {
        EXPECT_NE(f.dwFlags & DDPF_ZBUFFER, 0u);
        sixteen += f.dwZBufferBitDepth == 16;
        stencil += (f.dwFlags & DDPF_STENCILBUFFER) != 0;
    }
    EXPECT_EQ(sixteen, 1);
    EXPECT_EQ(stencil, 1);
}

TEST(D3DDevice, RenderTargetsCanBeSwitchedToATextureAndBack) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    IDirectDrawSurface7* back = nullptr;
    // GetRenderTarget hands out a reference of its own, which is released at the end of the test.
    ASSERT_EQ(h.device->GetRenderTarget(&back), D3D_OK);
    EXPECT_EQ(back, h.target);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 2;
    desc.dwHeight = 2;
    desc.ddpfPixelFormat = D3DHarness::Format(4);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    IDirectDrawSurface7* offscreen = nullptr;
    ASSERT_EQ(h.dd->CreateSurface(&desc, &offscreen, nullptr), DD_OK);
    ASSERT_EQ(h.device->SetRenderTarget(offscreen, 0), D3D_OK);
    D3DVIEWPORT7 viewport = {};
    h.device->GetViewport(&viewport);
    // No viewport was set since the switch, so the width of 2 shows that the new target brought
    // its own size; the harness started with 4.
    EXPECT_EQ(viewport.dwWidth, 2u);
    ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    // Covers only the left column, so pixel (1, 1) keeps the cleared value. The 0x80 has to come
    // back unchanged, as this target stores alpha.
    h.DrawQuad(0, 0, 1, 2, 0x80FF0000);
    EXPECT_EQ(h.PixelOf(offscreen, 0, 0), 0x80FF0000u);
    EXPECT_EQ(h.PixelOf(offscreen, 1, 1), 0x00000000u);
    ASSERT_EQ(h.device->SetRenderTarget(back, 0), D3D_OK);
    // A surface without 3D caps can't be a target.
    IDirectDrawSurface7* plain = h.MakeTexture(2, 2, D3DHarness::Format(4), {0, 0, 0, 0});
    EXPECT_EQ(h.device->SetRenderTarget(plain, 0), DDERR_INVALIDPARAMS);
    plain->Release();
    offscreen->Release();
    back->Release();
}

// Creates textures on a second thread and draws on the first. The threads never overlap: each one
// is joined before the test goes on, so the pointer needs no lock.
TEST(D3DDevice, TexturesMadeOnAnotherThreadAreUploadedByTheOwner) {
    D3DHarness h;
    ASSERT_TRUE(h.Start(4, 4));
    IDirectDrawSurface7* texture = nullptr;
    std::thread loader([&] {
        texture = h.MakeTexture(2, 2, D3DHarness::Format(0), {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
        // A second texture made and dropped there: its GL objects are freed by the owner later.
        IDirectDrawSurface7* dropped = h.MakeTexture(1, 1, D3DHarness::Format(4), {0xFFFFFFFF});
        dropped->Release();
    });
    loader.join();
    ASSERT_NE(texture, nullptr);
    h.device->SetTexture(0, texture);
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(h.Pixel(2, 2), 0xFFFF0000u);
    // Released on another thread while the owner still has it bound elsewhere: fine.
    h.device->SetTexture(0, nullptr);
    // The last reference the test holds is dropped away from the thread that draws. The draw that
    // follows, with no texture bound, shows that the device still works.
    std::thread releaser([&] { texture->Release(); });
    releaser.join();
    h.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    h.DrawQuad(0, 0, 4, 4, 0xFF00FF00);
    EXPECT_EQ(h.Pixel(2, 2), 0xFF00FF00u);
}

// Runs a short frame on the recording back end and compares its log with the expected text. The
// log holds the calls on the device in order, getters included, while the setup calls on the
// DirectDraw and Direct3D objects don't appear in it.
TEST(D3DDevice, RecordingDeviceLogsEveryCallInOrder) {
    SetBackend(Backend::Recording);
    void* object = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
    auto* dd = static_cast<IDirectDraw7*>(object);
    // Not a real window: the handle is only passed to SetCooperativeLevel and has to be non-null
    // there.
    HWND fake = reinterpret_cast<HWND>(0x1234);
    // DirectDraw wants the cooperative level before it creates surfaces.
    ASSERT_EQ(dd->SetCooperativeLevel(fake, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    IDirectDrawSurface7* target = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &target, nullptr), DD_OK);
    IDirect3D7* d3d = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), DD_OK);
    IDirect3DDevice7* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);

    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
    device->SetTexture(0, target);
    device->BeginScene();
    TlVertex v[4] = {};
    // Marks the second vertex so that the recorded copy can be checked at a known offset.
    v[1].x = 1.5f;
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX1, v, 4, 0);
    device->EndScene();
    DWORD value = 0;
    device->GetRenderState(D3DRENDERSTATE_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));

    const std::vector<RecordedCall>* calls = GetRecordedCalls(device);
    ASSERT_NE(calls, nullptr);
    std::vector<std::string> text;
    for (const RecordedCall& call : *calls) {
        text.push_back(call.ToString());
    }
    // Enumerators are logged as numbers: 22 is the cull mode and 1 its value NONE, 18 is
    // MODULATEALPHA_ADDCOLOR, 5 is the triangle strip, and 452 is the vertex format passed to
    // DrawPrimitive.
    std::vector<std::string> expected = {"SetRenderState 22 1", "SetTextureStageState 1 1 18", "SetTexture 0 texture",
                                         "BeginScene",          "DrawPrimitive 5 452 4",       "EndScene",
                                         "GetRenderState 22 1"};
    EXPECT_EQ(text, expected);
    // Entry 4 is the DrawPrimitive call; it keeps the vertex data itself, four vertices of 32
    // bytes.
    ASSERT_EQ((*calls)[4].vertices.size(), 4u * 32u);
    float x = 0;
    // x comes first in a vertex, so the second vertex's x starts at byte 32. Copying it out avoids
    // reading a float through a byte pointer.
    std::memcpy(&x, (*calls)[4].vertices.data() + 32, sizeof(x));
    EXPECT_EQ(x, 1.5f);
    // The text only says "texture"; the pointer tells which surface was bound.
    EXPECT_EQ((*calls)[2].object, target);
    ClearRecordedCalls(device);
    EXPECT_TRUE(GetRecordedCalls(device)->empty());
    device->SetTexture(0, nullptr);

    device->Release();
    d3d->Release();
    target->Release();
    // Zero is reached only because the device, the Direct3D object and the surface were released
    // before, so this release has to come last.
    EXPECT_EQ(dd->Release(), 0u);
    ResetLayer();
}

// A surface holds a reference to the DirectDraw object that made it, so a program may release the
// two in either order.
TEST(D3DDevice, DirectDrawLivesWhileItsSurfacesDo) {
    SetBackend(Backend::Recording);
    void* object = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
    auto* dd = static_cast<IDirectDraw7*>(object);
    dd->SetCooperativeLevel(reinterpret_cast<HWND>(1), DDSCL_NORMAL);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* surface = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    EXPECT_EQ(dd->Release(), 1u); // the surface still holds it
    // This also ends the surface's hold on the DirectDraw object, so neither pointer may be used
    // after it.
    EXPECT_EQ(surface->Release(), 0u);
    // The other interface identifiers are refused.
    EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirect3D7, nullptr), E_NOINTERFACE);
    ResetLayer();
}

} // namespace
