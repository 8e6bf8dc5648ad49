// The states the renderer sends through the recording device: the fixed per-frame
// sequence of DrawAllLists for each ground path, the sixteen texture-stage blend modes,
// and the frame counter of Present.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/draw_2d.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"
#include "renderer_fixture.h"
#include "world/weather.h"

namespace {

using testsupport::RendererTest;
using Strings = std::vector<std::string>;

// The frame up to the ground (steps 1 to 5) with fog off and not dirty.
const Strings kFrameStart = {
    "BeginScene",
    "SetTextureStageState 0 18 3", // MIPFILTER = LINEAR
    "SetTextureStageState 0 1 4",
    "SetTextureStageState 0 4 4",
    "SetTextureStageState 1 1 1",
    "SetTextureStageState 1 4 1",
    "SetRenderState 28 0",
    "SetRenderState 24 207",
    "SetRenderState 15 1",
    "SetRenderState 27 0",
    "SetRenderState 7 1",
    "SetRenderState 14 1",
    "SetTexture 1 none", // stage 1 is not known to be empty at the start of a frame
    "SetRenderState 139 4294967295",
    "SetRenderState 22 2",
};

// The frame after the ground (steps 7 to 17), every list empty.
const Strings kFrameEnd = {
    "SetRenderState 41 0",
    "SetRenderState 139 0",
    "SetRenderState 22 1",
    "SetRenderState 24 1",
    "SetRenderState 27 1",
    // 9: glow without fog and depth writes
    "GetRenderState 28 0",
    "GetRenderState 14 1",
    "SetRenderState 28 0",
    "SetRenderState 14 0",
    "SetRenderState 19 2",
    "SetRenderState 20 2",
    "SetTextureStageState 0 11 0",
    "SetTextureStageState 1 1 1",
    "SetTextureStageState 1 4 1",
    "SetRenderState 28 0",
    "SetRenderState 14 1",
    // 10: overlay
    "SetRenderState 19 5",
    "SetRenderState 20 6",
    "SetRenderState 7 0",
    "SetRenderState 7 1",
    // 11: cut-out sprites twice
    "GetRenderState 14 1",
    "GetRenderState 15 1",
    "GetRenderState 24 1",
    "GetRenderState 25 7",
    "SetRenderState 15 1",
    "SetRenderState 14 1",
    "SetRenderState 24 255",
    "SetRenderState 25 7",
    "SetRenderState 14 0",
    "SetRenderState 24 255",
    "SetRenderState 25 2",
    "SetRenderState 14 1",
    "SetRenderState 15 1",
    "SetRenderState 24 1",
    "SetRenderState 25 7",
    // 12-16
    "SetRenderState 19 2",
    "SetRenderState 20 2",
    "SetRenderState 14 0",
    "SetRenderState 19 5",
    "SetRenderState 20 6",
    "SetRenderState 28 0",
    "SetRenderState 19 2",
    "SetRenderState 20 2",
    "SetRenderState 7 0",
    "SetRenderState 19 5",
    "SetRenderState 20 6",
    "SetRenderState 19 2",
    "SetRenderState 20 2",
    // 17
    "SetRenderState 19 5",
    "SetRenderState 20 6",
    "SetTextureStageState 0 18 1",
    "EndScene",
};

// Puts the step 6 calls given in ground between the two fixed parts, so a test spells out only
// what its ground path sends. The result is compared with the log as a whole: a call that is
// added, lost or moved fails the test, even if the final device state is the same.
Strings Frame(const Strings& ground) {
    Strings all = kFrameStart;
    all.insert(all.end(), ground.begin(), ground.end());
    all.insert(all.end(), kFrameEnd.begin(), kFrameEnd.end());
    return all;
}

// Recording starts only after the base fixture has set up the device and renderer, so the compared
// logs begin with the calls of the test itself.
class RendererStates : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        StartRecording();
    }
    void TearDown() override {
        // The flag is a global that outlives the test, and one test sets it to 0; without this
        // line, later tests would run on the one-stage ground path.
        g_TwoStageAdd = 1;
        RendererTest::TearDown();
    }
};

TEST_F(RendererStates, AnEmptyFrameWithLightmapsOffSendsTheFixedSequence) {
    g_LightmapOn = 0;
    ASSERT_TRUE(g_renderer->DrawFrame());
    // With lightmaps off and nothing queued, step 6 sends no call at all, not even a state change,
    // so the two fixed parts follow each other directly.
    EXPECT_EQ(Log(), Frame({}));
}

TEST_F(RendererStates, LightmapsOnWithTwoStagesDrawTheTwoTextureListWithoutTheGroundLists) {
    g_LightmapOn = 1;
    g_TwoStageAdd = 1;
    // Both records are queued but must leave no trace: a draw from either would show up as vertex
    // format 452 in the exact comparison below.
    g_renderer->AddPrimitive(Quad(1, 0.5f), 0x800);  // ground: not drawn on this path
    g_renderer->AddPrimitive(Quad(2, 0.5f), 0x1000); // ground light: not drawn either
    // The renderer hands out the record and the test fills in both textures and all four vertices
    // before queueing it.
    CMultiTexQuad* two = g_renderer->AllocMultiTexQuad();
    two->texture0 = nullptr;
    two->texture1 = nullptr;
    for (auto& v : two->quad) {
        v = CScreenVertex2{3, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0xFF000000, 0, 0, 0, 0};
    }
    g_renderer->AddTwoTexPrim(two);
    ASSERT_TRUE(g_renderer->DrawFrame());
    // The vertex format tells the two record kinds apart: 708 is 4 + 64 + 128 + 512, position,
    // diffuse, specular and two texture coordinate sets, while 452 has 256 for a single set. Stage
    // 1 was already emptied at the start of the frame, so the null texture1 adds no second
    // SetTexture 1. Stage 1 is switched off again afterwards because the later steps expect one
    // stage.
    EXPECT_EQ(Log(), Frame({"SetRenderState 41 0", "SetTextureStageState 1 1 18", "SetTexture 0 none",
                            "DrawPrimitive 5 708 4", "SetRenderState 41 1", "SetTextureStageState 1 1 1"}));
}

TEST_F(RendererStates, LightmapsOnWithOneStageBlendTheGroundLightOverTheGround) {
    g_LightmapOn = 1;
    g_TwoStageAdd = 0;
    g_renderer->AddPrimitive(Quad(1, 0.5f), 0x800);
    g_renderer->AddPrimitive(Quad(2, 0.5f), 0x1000);
    ASSERT_TRUE(g_renderer->DrawFrame());
    // The ground goes out first with the states of the frame start; then blending is turned on
    // with source ONE (2) and destination SRCALPHA (5) for the light. The second draw has no
    // SetTexture of its own, since the null texture is still bound. The last five calls undo the
    // changes, among them the alpha reference, which goes from 207 to 1 and back to 207.
    EXPECT_EQ(Log(), Frame({"SetTexture 0 none", "DrawPrimitive 5 452 4", "SetRenderState 41 0",
                            "SetTextureStageState 0 1 2", "SetTextureStageState 0 4 2", "SetRenderState 27 1",
                            "SetRenderState 24 1", "SetRenderState 19 2", "SetRenderState 20 5",
                            "DrawPrimitive 5 452 4", "SetRenderState 41 1", "SetTextureStageState 0 1 4",
                            "SetTextureStageState 0 4 4", "SetRenderState 27 0", "SetRenderState 24 207"}));
    // Both draws read the same in the log above, so only the x of their vertices proves that the
    // ground (x1) comes before the light (x2).
    EXPECT_EQ(Draws(), (Strings{"DrawPrimitive 5 452 4 x1", "DrawPrimitive 5 452 4 x2"}));
}

TEST_F(RendererStates, EachListIsDrawnAtItsPlaceInTheSequence) {
    g_LightmapOn = 0;
    // One record per list, queued in reverse of the drawing order.
    const struct {
        int flags;
        // The x coordinate serves as a tag: it is the expected place in the drawing order and
        // comes back at the end of each Draws() entry. The flags in combination choose the list,
        // so 0x201 is drawn at place 11, but with 0x8 added it moves up to place 5.
        float x;
    } records[] = {
        {0x1 | 0x2 | 0x200, 12}, {0x201, 11}, {0x5, 10},  {0x3, 9}, {0x1, 8}, {0x1 | 0x2 | 0x100, 7}, {0x101, 6},
        {0x1 | 0x200 | 0x8, 5},  {0xD, 4},    {0x800, 2}, {0, 1}};
    // Queueing runs from x12 down to x1, so a renderer that simply drew in queue order would give
    // the reverse of the expected list.
    for (const auto& r : records) {
        g_renderer->AddPrimitive(Quad(r.x, 0.5f), r.flags);
    }
    ASSERT_TRUE(g_renderer->DrawFrame());
    Strings xs;
    for (const std::string& d : Draws()) {
        // Keeps what follows the last space, for example "x6" from "DrawPrimitive 5 452 4 x6".
        xs.push_back(d.substr(d.rfind(' ') + 1));
    }
    // Cut-out sprites (x6) are drawn twice: solid texels, then translucent ones.
    EXPECT_EQ(xs, (Strings{"x1", "x2", "x4", "x5", "x6", "x6", "x7", "x8", "x9", "x10", "x11", "x12"}));
}

TEST_F(RendererStates, TheCutOutPassesDrawSolidTexelsWithDepthThenTheRestWithout) {
    g_renderer->AddPrimitive(Quad(6, 0.5f), 0x101);
    ASSERT_TRUE(g_renderer->DrawFrame());
    const Strings log = Log();
    std::vector<std::size_t> draws;
    for (std::size_t i = 0; i < log.size(); ++i) {
        // A match at position 0 is a prefix test, so state calls are passed over and only the
        // positions of the draws are collected.
        if (log[i].rfind("DrawPrimitive", 0) == 0) {
            draws.push_back(i);
        }
    }
    // Stops the test here on any other count, because the slices below index draws[0] and draws[1]
    // without a further check.
    ASSERT_EQ(draws.size(), 2u);
    // Before the first: alpha test on, depth writes on, ref 255, GREATEREQUAL.
    EXPECT_EQ(Strings(log.begin() + static_cast<long>(draws[0]) - 5, log.begin() + static_cast<long>(draws[0])),
              (Strings{"SetRenderState 15 1", "SetRenderState 14 1", "SetRenderState 24 255", "SetRenderState 25 7",
                       "SetTexture 0 none"}));
    // Everything between the two draws is compared, so the texture must not be bound again. With
    // reference 255, comparison 7 (GREATEREQUAL) passes only alpha 255 and comparison 2 (LESS)
    // passes only 0 to 254. Each texel is therefore drawn in exactly one pass, and the translucent
    // ones leave the depth buffer alone.
    EXPECT_EQ(Strings(log.begin() + static_cast<long>(draws[0]) + 1, log.begin() + static_cast<long>(draws[1])),
              (Strings{"SetRenderState 14 0", "SetRenderState 24 255", "SetRenderState 25 2"}));
}

// Builds the expected calls of each mode from a few shared pieces, then compares them with the
// full log. The order counts too: stage 0 coordinate index, stage 0 states, stage 1 states.
TEST_F(RendererStates, BlendModesSetTheirStageStates) {
    // Stage 0 default: ARG1 texture, MODULATE, ARG2 diffuse, alpha SELECTARG2 of diffuse.
    auto def = [](DWORD arg1, DWORD op) {
        return Strings{"SetTextureStageState 0 2 " + std::to_string(arg1),
                       "SetTextureStageState 0 1 " + std::to_string(op), "SetTextureStageState 0 3 0",
                       "SetTextureStageState 0 4 3", "SetTextureStageState 0 6 0"};
    };
    auto textureAlpha = [](DWORD op) {
        return Strings{"SetTextureStageState 0 2 2", "SetTextureStageState 0 1 " + std::to_string(op),
                       "SetTextureStageState 0 3 0", "SetTextureStageState 0 5 2", "SetTextureStageState 0 4 2"};
    };
    const Strings off = {"SetTextureStageState 1 1 1", "SetTextureStageState 1 4 1"};
    auto stage1 = [](DWORD arg1, DWORD op) {
        return Strings{"SetTextureStageState 1 11 1",
                       "SetTextureStageState 1 2 " + std::to_string(arg1),
                       "SetTextureStageState 1 1 " + std::to_string(op),
                       "SetTextureStageState 1 3 1",
                       "SetTextureStageState 1 5 2",
                       "SetTextureStageState 1 4 2"};
    };
    // Takes the stage 0 part by value, so adding to it leaves the shared pieces such as
    // mode7Stage0 unchanged.
    auto join = [](Strings a, const Strings& b) {
        a.insert(a.begin(), "SetTextureStageState 0 11 0");
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Operation 2 (SELECTARG1) reads only the first argument, so this mode sets no ARG2 for stage
    // 0 and has four calls where the other pieces have five.
    const Strings mode7Stage0 = {"SetTextureStageState 0 2 2", "SetTextureStageState 0 1 2",
                                 "SetTextureStageState 0 5 2", "SetTextureStageState 0 4 2"};
    // The index is the mode number. Modes 0 to 4 switch stage 1 off, modes 5 to 15 use it, and
    // modes 1 and 2 are expected to send the same calls.
    const Strings expected[16] = {
        join({}, off),
        join(textureAlpha(4), off),
        join(textureAlpha(4), off),
        join(def(2, 7), off),                // ADD
        join(def(2, 13), off),               // BLENDTEXTUREALPHA
        join(def(2, 4), stage1(2, 4)),       // MODULATE
        join(def(0x12, 4), stage1(0x12, 4)), // texture complemented
        join(mode7Stage0, stage1(0x22, 4)),  // texture with alpha replicated
        join(textureAlpha(4), stage1(2, 7)), // ADD
        join(def(2, 4), stage1(2, 13)),      // BLENDTEXTUREALPHA
        join(def(2, 4), stage1(2, 12)),      // BLENDDIFFUSEALPHA
        join(def(2, 4), stage1(2, 7)),       // ADD
        join(def(2, 4), stage1(0x12, 7)),    // complemented ADD
        join(textureAlpha(7), stage1(2, 4)), // stage 0 ADD, stage 1 MODULATE
        join(def(2, 4), stage1(2, 5)),       // MODULATE2X
        join(def(2, 4), stage1(2, 8)),       // ADDSIGNED
    };
    for (DWORD mode = 0; mode < 16; ++mode) {
        // Clearing before each mode leaves only that mode's calls in the log. Mode 2 directly
        // follows the identical mode 1 and must still send its whole list, so SetBlendMode does
        // not skip states that are already set.
        ClearCalls();
        g_renderer->SetBlendMode(mode);
        EXPECT_EQ(Log(), expected[mode]) << "mode " << mode;
    }
    // 16 is the first value past the table. Modes out of range must send nothing, which leaves the
    // stages as the last valid mode set them.
    for (DWORD mode : {16u, 255u, 0xFFFFFFFFu}) {
        ClearCalls();
        g_renderer->SetBlendMode(mode);
        EXPECT_TRUE(Log().empty()) << "mode " << mode;
    }
}

TEST_F(RendererStates, BlendedRecordsApplyTheirModeAndTheGlowListEndsOnModeZero) {
    g_LightmapOn = 0;
    CScreenQuad* glow = Quad(1, 0.5f);
    // The record carries its own blend mode and factors; the checks below expect all of them to
    // reach the device just before its draw.
    glow->blendMode = 5;
    glow->srcBlend = D3DBLEND_SRCALPHA;
    glow->destBlend = D3DBLEND_ONE;
    g_renderer->AddPrimitive(glow, 0xD);
    ASSERT_TRUE(g_renderer->DrawFrame());
    const Strings log = Log();
    // Only one record is queued, so the first draw found is the glow. Looking back from it gives
    // the order for a blended record: mode states, then source and destination factors, then the
    // texture.
    auto draw = std::find(log.begin(), log.end(), "DrawPrimitive 5 452 4");
    ASSERT_NE(draw, log.end());
    EXPECT_EQ(*(draw - 1), "SetTexture 0 none");
    EXPECT_EQ(*(draw - 2), "SetRenderState 20 2");
    EXPECT_EQ(*(draw - 3), "SetRenderState 19 5");
    EXPECT_EQ(*(draw - 4), "SetTextureStageState 1 4 2"); // the last state of mode 5
    // Then mode 0 puts stage 1 off again.
    EXPECT_EQ(Strings(draw + 1, draw + 4),
              (Strings{"SetTextureStageState 0 11 0", "SetTextureStageState 1 1 1", "SetTextureStageState 1 4 1"}));
}

// Both records use the same texture, yet each draw must be preceded by its own binding of stages 0
// and 1; the stage states are set once for the whole list.
TEST_F(RendererStates, TwoTextureTranslucentRecordsSetTheirStagesAndBindEveryRecord) {
    g_LightmapOn = 0;
    CTexture texture(8, 8, 0);
    for (int i = 0; i < 2; ++i) {
        CMultiTexQuad* q = g_renderer->AllocMultiTexQuad();
        q->texture0 = &texture;
        q->texture1 = &texture;
        for (auto& v : q->quad) {
            v = CScreenVertex2{static_cast<float>(i), 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0, 0};
        }
        g_renderer->AddTwoTexAlphaPrim(q);
    }
    ASSERT_TRUE(g_renderer->DrawFrame());
    const Strings log = Log();
    // This search finds step 7 only because lightmaps are off: the one-stage ground path sends the
    // same call earlier in the frame.
    auto start = std::find(log.begin(), log.end(), "SetRenderState 27 1"); // step 7's last state
    ASSERT_NE(start, log.end());
    const Strings expected = {
        "SetTextureStageState 0 1 2",  "SetTextureStageState 0 2 2",  "SetTextureStageState 0 4 2",
        "SetTextureStageState 0 5 2",  "SetTextureStageState 1 1 4",  "SetTextureStageState 1 2 2",
        "SetTextureStageState 1 3 1",  "SetTextureStageState 1 4 4",  "SetTextureStageState 1 5 2",
        "SetTextureStageState 1 6 1",  "SetTextureStageState 2 1 1",  "SetTextureStageState 2 4 1",
        "SetTextureStageState 0 12 1", "SetTextureStageState 1 12 3", "SetTexture 0 texture",
        "SetTexture 1 texture",        "DrawPrimitive 5 708 4",       "SetTexture 0 texture",
        "SetTexture 1 texture",        "DrawPrimitive 5 708 4",       "SetTextureStageState 0 1 4",
        "SetTextureStageState 0 2 2",  "SetTextureStageState 0 4 4",  "SetTextureStageState 0 5 2",
        "SetTextureStageState 1 1 1",  "SetTextureStageState 1 4 1",  "SetTextureStageState 0 12 3",
        "SetTextureStageState 1 12 4", "SetTexture 1 none",           "GetRenderState 28 0",
    };
    // The slice starts right after step 7 and ends with the first query of step 9, so it also
    // proves that the list restores its stages and empties stage 1 without any stray call in
    // between.
    EXPECT_EQ(Strings(start + 1, start + 1 + static_cast<long>(expected.size())), expected);
}

TEST_F(RendererStates, PresentCountsFramesAndReadsTheBackBufferFromItsDescription) {
    // Static, because the clock lambda has no capture and can only read a variable with static
    // storage.
    static DWORD now = 5000;
    platform::SetMillisecondClock([] { return now; });
    // The fixture has already started a device, so it is stopped here and a new one is started
    // with a 16-bit desktop format. The clock is replaced before the renderer is made, so its
    // first second begins at 5000.
    StopDevice();
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    platform::d3d::SetDesktopFormat(platform::d3d::DisplayFormat::R5G6B5);
    ASSERT_EQ(StartDevice(100, 50, platform::d3d::DisplayFormat::R5G6B5), 0);
    ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
    EXPECT_EQ(g_renderer->GetPixelKind(), 2);
    EXPECT_EQ(g_renderer->GetBackBufferBits(), 0);
    g_renderer->Present(false);
    // The presents fall at 5000, 5400, 5999 and 6000. At 5999 three frames are counted but the
    // rate is still 0; at 6000 the rate becomes 3, without the frame that closes the second, while
    // the frame count runs on to 4.
    now += 400;
    g_renderer->Present(true);
    now += 599; // 999 ms since the renderer was made
    g_renderer->Present(true);
    EXPECT_EQ(g_renderer->GetFrameCount(), 3);
    EXPECT_EQ(g_renderer->GetFramesPerSecond(), 0);
    now += 1; // a full second: the count of that second becomes the rate
    g_renderer->Present(true);
    EXPECT_EQ(g_renderer->GetFramesPerSecond(), 3);
    EXPECT_EQ(g_renderer->GetFrameCount(), 4);
    EXPECT_EQ(g_renderer->GetBackBufferBits(), 16);
    // 100 pixels of 2 bytes need 200 bytes a row; the surface may pad its rows, so only the lower
    // bound is checked.
    EXPECT_GE(g_renderer->GetBackBufferPitch(), 200);
    platform::SetMillisecondClock(nullptr);
}

TEST_F(RendererStates, ClearsGoThroughTheDevice) {
    g_renderer->SetBackgroundColor(0xFF405060);
    g_renderer->ClearToBackground();
    // 4282404960 is 0xFF405060 in decimal, and flags 3 are target (1) plus depth buffer (2), so
    // one call clears both.
    EXPECT_EQ(Log(), (Strings{"Clear 3 4282404960"}));
}

TEST_F(RendererStates, SaveTargetAndRestoreFromCopyKeepThePicture) {
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    auto fill = [target](DWORD colour) {
        DDBLTFX fx{};
        // DirectDraw requires the structure size to be filled in before the call.
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = colour;
        target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    };
    fill(0x00112233);
    g_renderer->SaveTarget();
    // Overwriting with white, and checking that it took effect, means the colour found at the end
    // can only come from the saved copy. The mask leaves the top byte out of the comparison.
    fill(0x00FFFFFF);
    EXPECT_EQ(RawPixel(target, 5, 5) & 0xFFFFFF, 0xFFFFFFu);
    g_renderer->RestoreFromCopy();
    EXPECT_EQ(RawPixel(target, 5, 5) & 0xFFFFFF, 0x112233u);
}

TEST_F(RendererStates, RecordsDrawAtOnce) {
    CScreenVertex vertices[6] = {};
    CRenderPrim prim;
    prim.vertices = vertices;
    prim.vertexCount = 6;
    prim.texture = nullptr;
    Device()->BeginScene();
    // Without indices all six vertices go out as a list of two triangles. Once indices are set,
    // the same record takes the indexed call, with 6 vertices and 3 indices. Neither draw logs a
    // SetTexture for the null texture.
    prim.DrawNow(Device());
    WORD indices[3] = {0, 1, 2};
    prim.indices = indices;
    prim.indexCount = 3;
    prim.DrawNow(Device());
    Device()->EndScene();
    EXPECT_EQ(Log(), (Strings{"BeginScene", "DrawPrimitive 4 452 6", "DrawIndexedPrimitive 4 452 6 3", "EndScene"}));
}

// At namespace scope because the text sink below is a lambda without captures and needs a place to
// collect its lines.
std::vector<std::string> g_debugLines;

TEST_F(RendererStates, StatsShowTheSparePagesAndTheFrameRate) {
    static DWORD now = 49000;
    platform::SetMillisecondClock([] { return now; });
    // Two presents a second apart start a new second at 50,000 whenever the counter began.
    g_renderer->Present(false);
    now = 50000;
    g_renderer->Present(false);
    g_debugLines.clear();
    DebugTextSink old = SetDebugTextSink([](int x, int y, const char* text, COLORREF colour) {
        g_debugLines.push_back(std::to_string(x) + "," + std::to_string(y) + " " + text + " " + std::to_string(colour));
    });
    for (int i = 0; i < 30; ++i) {
        g_renderer->Present(false);
    }
    // The 30 presents all fall at 50,000, so half a second later the rate is 30 / 0.5 = 60.0. The
    // present that opened the second is not counted, as 31 would read 62.0.
    now += 500;
    g_renderer->DrawStats();
    // The 50 unused pages come to 6553600, which is 131072 each. Colour 16777215 is white, and
    // 65535 is full red and green in a COLORREF, which is yellow.
    EXPECT_EQ(g_debugLines,
              (Strings{"0,0 Total : 0 - 0 16777215", "0,16 Unused : 50 - 6553600 16777215", "600,466 60.0 fps 65535"}));
    // The sink and the clock are global, so both are put back before the next test runs.
    SetDebugTextSink(old);
    platform::SetMillisecondClock(nullptr);
}

} // namespace
