// The water plane: its settings, the texture frames and their fallback, the wave phase,
// the quads queued in the ground pass, and the game mode stepping it once per logic tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "platform/jpeg/jpeg_file.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "world/ground_fixture.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using testsupport::GndFile;
using worldtest::FlatGround;
using worldtest::GroundTest;
using worldtest::LookAt;

// Fixture for the water tests. Quads are not read back as pixels: Render queues them in the
// renderer's translucent list, and the tests count them and read their vertices there. The y axis
// points down, so a smaller y is higher, and ground at y 10 lies under water at level 0.
class GroundWater : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartRecording(640, 480);
    }

    // Small JPEG frames of a water type, the first `count` of 32.
    void WriteWaterFrames(int type, int count) {
        // One grey image of 8 x 8 pixels, 3 bytes each, serves every frame: the tests tell frames
        // apart by texture name, never by content.
        const std::vector<std::uint8_t> bgr(8 * 8 * 3, 0x80);
        std::string jpeg;
        // A fatal assertion in a helper leaves only the helper, so after a failed encode the test
        // goes on without the files.
        ASSERT_TRUE(platform::jpeg::EncodeBgr(bgr.data(), 8, 8, 24, &jpeg));
        for (int frame = 0; frame < count; ++frame) {
            // The files lie under the texture folder, but a texture's own name leaves that folder
            // out, which is why TextureName can be compared with WaterImageName directly.
            m_env.WriteData("texture\\" + C3dGround15::WaterImageName(type, frame), jpeg);
        }
    }

    // The placeholder lets a ground without a texture fail a comparison with readable text instead
    // of dereferencing null.
    static std::string TextureName(const C3dGround15& ground) {
        return ground.waterTexture != nullptr ? ground.waterTexture->GetName() : std::string("(none)");
    }

    // Counts everything in the translucent list, so it equals the number of water quads only while
    // nothing else translucent has been queued since the lists were last emptied.
    std::size_t WaterQuads() const { return g_renderer->GetLists()[CRenderer::kTranslucent].size(); }

    // The eye is at y -200, which is above the plane because y points down. The upper side of the
    // water therefore faces this camera.
    const C3dMatrix m_view = LookAt(C3dVector{0.0f, -200.0f, -200.0f}, C3dVector{0.0f, 0.0f, 0.0f});
};

TEST_F(GroundWater, SettingsAreStoredWithTheSpeedsBroughtIntoRange) {
    // The wave speed keeps the remainder of a division by 360 with its sign: 400 gives 40, 360
    // gives 0 and -725 gives -5. An animation speed below 1 is stored as 1.
    struct Case {
        int animSpeed, waveSpeed;
        int storedAnim, storedWave;
    } cases[] = {{3, 400, 3, 40}, {3, -30, 3, -30}, {1, 360, 1, 0}, {7, -725, 7, -5}, {0, 2, 1, 2}, {-4, 2, 1, 2}};
    for (const Case& c : cases) {
        C3dGround15 ground;
        ground.SetWater(-2.5f, 6, c.animSpeed, 75, c.waveSpeed, 3.5f);
        EXPECT_EQ(ground.waterAnimSpeed, c.storedAnim) << c.animSpeed;
        EXPECT_EQ(ground.waveSpeed, c.storedWave) << c.waveSpeed;
        EXPECT_EQ(ground.waterLevel, -2.5f);
        EXPECT_EQ(ground.waterType, 6);
        EXPECT_EQ(ground.wavePitch, 75);
        EXPECT_EQ(ground.waveHeight, 3.5f);
    }
    C3dGround15 defaults;
    EXPECT_EQ(defaults.waterAnimSpeed, 3);
    EXPECT_EQ(defaults.wavePitch, 50);
    EXPECT_EQ(defaults.waveSpeed, 2);
    EXPECT_EQ(defaults.waveHeight, 1.0f);
    // Setting up a ground looks up no image; the texture stays null until it is asked for or the
    // water is stepped.
    EXPECT_EQ(defaults.waterTexture, nullptr);
}

TEST_F(GroundWater, NamesHoldTypesOfAnyLength) {
    // The type is written without padding and the frame with two digits, so type 0 with frame 7
    // ends in 007, and type -3 with frame 0 ends in -300.
    EXPECT_EQ(C3dGround15::WaterImageName(0, 7), "\xBF\xF6\xC5\xCD\\water007.jpg");
    EXPECT_EQ(C3dGround15::WaterImageName(123456, 31), "\xBF\xF6\xC5\xCD\\water12345631.jpg");
    EXPECT_EQ(C3dGround15::WaterImageName(-3, 0), "\xBF\xF6\xC5\xCD\\water-300.jpg");
    EXPECT_EQ(C3dGround15::WaterImageName(0, 5), testsupport::WaterFrameName(5));
}

TEST_F(GroundWater, ThirtyTwoFramesOfThreeTicksEachThenTheCycleRepeats) {
    WriteWaterFrames(0, 32);
    C3dGround15 ground;
    ground.SetWater(0.0f, 0, 3, 50, 2, 1.0f);
    // Asking for a texture when there is none runs one step, so the counter already stands at 1
    // here. The image is the counter divided by the animation speed: 1 / 3 is image 0.
    ASSERT_NE(ground.GetWaterTexture(), nullptr);
    EXPECT_EQ(ground.waterFrameCounter, 1) << "the first texture asked for steps once";
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(0, 0));
    // 94 more steps bring the counter to 95, and 95 / 3 is image 31, the last one. The next step
    // would make 96 = 32 x 3, so the counter returns to 0.
    for (int tick = 1; tick < 95; ++tick) {
        ground.UpdateWater();
    }
    EXPECT_EQ(ground.waterFrameCounter, 95);
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(0, 31));
    ground.UpdateWater();
    EXPECT_EQ(ground.waterFrameCounter, 0);
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(0, 0));
    // An animation speed of 0 would divide by zero: every tick is a frame.
    ground.SetWater(0.0f, 0, 0, 50, 2, 1.0f);
    // SetWater leaves the counter alone, so it runs from 0 to 2, and at the stored speed of 1 that
    // is image 2.
    ground.UpdateWater();
    ground.UpdateWater();
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(0, 2));
}

TEST_F(GroundWater, TypesWithoutImagesBorrowTheImagesOfTheTypeModulo8) {
    // One file per type is enough: a single step puts the counter at 1, which at speed 3 still
    // shows frame 0.
    WriteWaterFrames(1, 1);
    WriteWaterFrames(4, 1);
    struct Case {
        int type;
        int imagesOf;
    } cases[] = {{9, 1}, {1, 1}, {12, 4}, {17, 1}};
    // Types 9 and 17 both leave 1 when divided by 8, and 12 leaves 4. Type 1 has images of its own
    // and uses them.
    for (const Case& c : cases) {
        C3dGround15 ground;
        ground.SetWater(0.0f, c.type, 3, 50, 2, 1.0f);
        ground.UpdateWater();
        EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(c.imagesOf, 0)) << c.type;
    }
    // No images at all: the texture cache's stand-in is drawn.
    C3dGround15 dry;
    // Type 3 modulo 8 is 3 again, so the fallback finds no file either.
    dry.SetWater(0.0f, 3, 3, 50, 2, 1.0f);
    CTexture* texture = dry.GetWaterTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_LE(texture->GetImageWidth(), 1);
}

TEST_F(GroundWater, TheFramesAreLookedUpOncePerTypeAndHeldUntilTheTypeChangesOrTheGroundResets) {
    WriteWaterFrames(0, 32);
    WriteWaterFrames(1, 32);
    C3dGround15 ground;
    ground.SetWater(0.0f, 0, 1, 50, 2, 1.0f);
    std::vector<CTexture*> frames;
    // At speed 1 each step changes the image. The counter moves before the image is chosen, so
    // frames[0] is image 1 and the last entry is image 0.
    for (int tick = 0; tick < C3dGround15::kWaterFrames; ++tick) {
        ground.UpdateWater();
        frames.push_back(ground.waterTexture);
        EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(0, (tick + 1) % C3dGround15::kWaterFrames));
    }
    for (CTexture* frame : frames) {
        EXPECT_EQ(frame->GetLockCount(), 1) << frame->GetName() << ": held while the water runs";
    }
    // The 33rd step puts the counter back at 1. Comparing pointers, not names, shows that the same
    // texture objects are reused.
    ground.UpdateWater();
    EXPECT_EQ(ground.waterTexture, frames[0]) << "the next cycle draws the same textures";

    // The field is written directly, without SetWater, so the step itself has to notice that the
    // type differs from the one its frames belong to. The counter runs on from 1 to 2, hence image
    // 2.
    ground.waterType = 1;
    ground.UpdateWater();
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(1, 2)) << "a new type is looked up at its next step";
    for (CTexture* frame : frames) {
        // Letting go only lowers the lock count; the textures stay in the cache, so the old
        // pointers can still be read here.
        EXPECT_EQ(frame->GetLockCount(), 0) << frame->GetName() << ": the old type's frames are let go";
    }
    CTexture* held = ground.waterTexture;
    EXPECT_EQ(held->GetLockCount(), 1);
    // SetSize resets the animation but keeps the water type, so the next step shows image 1 of
    // type 1.
    ground.SetSize(1, 1);
    EXPECT_EQ(held->GetLockCount(), 0) << "a reset lets the frames go";
    ground.UpdateWater();
    EXPECT_EQ(TextureName(ground), C3dGround15::WaterImageName(1, 1));
    EXPECT_EQ(ground.waterTexture->GetLockCount(), 1) << "and the next step holds them again";
}

TEST_F(GroundWater, ThePhaseAdvancesByTheWaveSpeedAndWrapsAbove180) {
    C3dGround15 ground;
    ground.SetWater(0.0f, 0, 3, 50, 20, 1.0f);
    // 170 + 20 is 190, which is above 180, so a whole turn is taken off and -170 remains.
    ground.wavePhase = 170;
    ground.UpdateWater();
    EXPECT_EQ(ground.wavePhase, -170);
    ground.UpdateWater();
    EXPECT_EQ(ground.wavePhase, -150);

    C3dGround15 falling;
    falling.SetWater(0.0f, 0, 3, 50, -30, 1.0f);
    std::vector<int> phases;
    for (int i = 0; i < 4; ++i) {
        falling.UpdateWater();
        phases.push_back(falling.wavePhase);
    }
    EXPECT_EQ(phases, (std::vector<int>{-30, -60, -90, -120})) << "a falling phase does not wrap at -180";
    // With the four steps above this makes 100004 steps of -30, or -3000120 degrees in all. The
    // phase must stay bounded and still be that angle give or take whole turns, so that the wave
    // does not jump.
    for (int i = 0; i < 100000; ++i) {
        falling.UpdateWater();
    }
    EXPECT_GE(falling.wavePhase, -360) << "but never runs out of range";
    EXPECT_EQ(((falling.wavePhase - (-30 * 100004)) % 360 + 360) % 360, 0) << "the same angle a whole turn on";

    // SetSize starts the animation again.
    falling.SetSize(1, 1);
    EXPECT_EQ(falling.wavePhase, 0);
    EXPECT_EQ(falling.waterFrameCounter, 0);
}

// The wave runs along the cell diagonals: corner (i, k) of the grid stands at
// level + height x sin(pitch x (i + k - 1) + phase).
TEST_F(GroundWater, TheWaveRunsAlongTheDiagonalsAndIsDrawnWhereItStandsAboveTheGround) {
    WriteWaterFrames(0, 1);
    auto ground = Build(FlatGround(4, 3, 0.0f));
    ground->GetCell(2, 2)->top = nullptr; // no water without a top
    ground->SetWater(0.0f, 0, 3, 50, 2, 2.0f);
    // That step also advances the phase, so it has to come before the phase is set; the frame is
    // then drawn with exactly 30.
    ground->GetWaterTexture(); // the first texture steps the water once
    ground->wavePhase = 30;
    const SCellRect all{0, 0, 3, 2};
    ground->Render(m_view, &all, false);

    // Height on diagonal k. The value is 1 at k = 0, about -1.53 at k = 4 and about -1.97 at k =
    // 5; negative values stand above the ground.
    auto wave = [](int k) { return 2.0f * SinDeg(50 * k + 30); };
    std::size_t expectedQuads = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (c == 2 && r == 2) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
            // The choice rests on the diagonal through corners 1 and 2 alone. Cell 0,0 has its
            // corner 0 at wave(-1), about -0.68 and so above the ground, yet it is not drawn.
            const bool drawn = wave(c + r) < 0.0f; // above the ground at y 0
            if (!drawn) {
                EXPECT_EQ(ground->GetCell(c, r)->water[0].y, 0.0f) << "not drawn: not written";
                continue;
            }
            ++expectedQuads;
            const SGroundCell& cell = *ground->GetCell(c, r);
            // Corner 1 is one step along x, corner 2 one step along z and corner 3 both, so
            // corners 1 and 2 share a diagonal and a height.
            EXPECT_FLOAT_EQ(cell.water[0].y, wave(c + r - 1));
            EXPECT_FLOAT_EQ(cell.water[1].y, wave(c + r));
            EXPECT_FLOAT_EQ(cell.water[2].y, wave(c + r));
            EXPECT_FLOAT_EQ(cell.water[3].y, wave(c + r + 1));
        }
    }
    // These bounds make sure the loop met both drawn and undrawn cells. 11 is the 12 cells less
    // the one without a top.
    ASSERT_GT(expectedQuads, 0u);
    ASSERT_LT(expectedQuads, 11u);
    ASSERT_EQ(WaterQuads(), expectedQuads);
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kTranslucent]) {
        const CRenderPrim* quad = entry.prim;
        EXPECT_EQ(quad->texture, ground->GetWaterTexture());
        for (int k = 0; k < 4; ++k) {
            // White at alpha 0x90, so the image keeps its colours and the ground shows through.
            EXPECT_EQ(quad->vertices[k].diffuse, 0x90FFFFFFu);
        }
    }
}

TEST_F(GroundWater, QuadsTileTheImageOverFourByFourCells) {
    auto ground = Build(FlatGround(6, 1, 10.0f)); // below the water everywhere
    ground->SetWater(0.0f, 0, 3, 50, 2, 0.0f);
    const SCellRect all{0, 0, 5, 0};
    ground->Render(m_view, &all, false);
    ASSERT_EQ(WaterQuads(), 6u);
    std::vector<float> u0;
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kTranslucent]) {
        const CScreenVertex* v = entry.prim->vertices;
        EXPECT_FLOAT_EQ(v[1].u - v[0].u, 0.25f);
        EXPECT_FLOAT_EQ(v[2].v - v[0].v, 0.25f);
        EXPECT_EQ(v[0].v, 0.0f) << "row 0";
        u0.push_back(v[0].u);
    }
    // Sorting keeps the test independent of the order in which the renderer lists the quads.
    std::sort(u0.begin(), u0.end());
    EXPECT_EQ(u0, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.25f, 0.5f, 0.75f})) << "columns 0..5 modulo 4";
    for (int c = 0; c < 6; ++c) {
        for (int k = 0; k < 4; ++k) {
            // With a wave height of 0 the pitch and phase no longer matter.
            EXPECT_EQ(ground->GetCell(c, 0)->water[k].y, 0.0f) << "a calm plane at the level";
        }
    }
}

TEST_F(GroundWater, CalmWaterIsDrawnOnlyWhereTheGroundDipsBelowIt) {
    GndFile file = FlatGround(3, 1, 0.0f);
    // Corner 3 at y 6 is lower than the level of 5, while every other corner at y 0 is higher. One
    // low corner is enough to draw the whole cell.
    file.cells[1].h[3] = 6.0f; // one corner of cell 1 dips below the level
    auto ground = Build(file);
    ground->SetWater(5.0f, 0, 3, 50, 2, 0.0f);
    const SCellRect all{0, 0, 2, 0};
    ground->Render(m_view, &all, false);
    ASSERT_EQ(WaterQuads(), 1u);
    EXPECT_EQ(ground->GetCell(1, 0)->water[0].y, 5.0f);
}

TEST_F(GroundWater, WaterOfType4IsOpaqueInTheAmbientColourUnlessOccludersAreIgnored) {
    auto ground = Build(FlatGround(1, 1, 10.0f));
    ground->SetWater(0.0f, 4, 3, 50, 2, 0.0f);
    // Each ambient part is multiplied by 255 and cut off, not rounded: 0.5 gives 127 (7F), 0.25
    // gives 63 (3F) and 1.0 gives 255 (FF).
    g_Weather.ambient[0] = 0.5f;
    g_Weather.ambient[1] = 0.25f;
    g_Weather.ambient[2] = 1.0f;
    const SCellRect all{0, 0, 0, 0};
    struct Case {
        int type;
        int ignore;
        DWORD color;
    } cases[] = {{4, 0, 0xFF7F3FFF}, {4, 1, 0x90FFFFFF}, {3, 0, 0x90FFFFFF}};
    for (const Case& c : cases) {
        ground->waterType = c.type;
        g_IgnoreOccluders = c.ignore;
        ground->Render(m_view, &all, false);
        ASSERT_EQ(WaterQuads(), 1u);
        EXPECT_EQ(g_renderer->GetLists()[CRenderer::kTranslucent][0].prim->vertices[2].diffuse, c.color) << c.type;
        // The lists are emptied after each case; otherwise the quads would add up and entry 0
        // would still be the first case's.
        g_renderer->ClearLists();
        g_renderer->Present(false);
    }
}

TEST_F(GroundWater, OnlyTheSideFacingTheCameraIsDrawn) {
    auto ground = Build(FlatGround(2, 2, 10.0f));
    ground->SetWater(0.0f, 0, 3, 50, 2, 0.0f);
    const SCellRect all{0, 0, 1, 1};
    // An eye at y +200 is underneath the plane and sees only its back, so nothing may be queued.
    const C3dMatrix fromBelow = LookAt(C3dVector{0.0f, 200.0f, -200.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    ground->Render(fromBelow, &all, false);
    EXPECT_EQ(WaterQuads(), 0u);
    g_renderer->Present(false);
    ground->Render(m_view, &all, false);
    EXPECT_EQ(WaterQuads(), 4u);
}

// ---- the game mode steps the water once per logic tick

std::function<void(CGameMode&)> g_body;

// Lets a test body run inside a mode started by the real mode manager, in place of the game loop.
// The body is a global because the factory receives nothing but a mode type.
class BodyGameMode : public CGameMode {
public:
    int Run() override {
        g_body(*this);
        // Ends the manager's loop, so that g_modeMgr.Run returns to the test after one pass.
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

TEST_F(GroundWater, TheGameModeStepsTheWaterOncePerElapsedTick) {
    DWORD now = 100000;
    // The clock reads the local variable by reference: adding to it moves time on, and no real
    // waiting takes place.
    platform::SetMillisecondClock([&now] { return now; });
    SetFrameRate(60); // 16 ms a tick
    // Set to 1 beforehand so that the check in the body proves the map start clears it.
    g_IgnoreOccluders = 1;
    g_body = [&](CGameMode& mode) {
        EXPECT_EQ(g_IgnoreOccluders, 0) << "cleared when the map starts";
        mode.GetWorld()->ground = new C3dGround15; // the world's, deleted with it
        C3dGround15& ground = *mode.GetGround();
        // 83 ms hold five ticks of 16 ms and leave 3 ms over. Five steps at the default wave speed
        // of 2 make a phase of 10.
        now += 16 * 5 + 3;
        mode.OnUpdate();
        EXPECT_EQ(ground.waterFrameCounter, 5);
        EXPECT_EQ(ground.wavePhase, 10);
        // 3 ms left over and 10 more make 13, short of a tick. The 6 ms added next bring it to 19,
        // which is one tick.
        now += 10;
        mode.OnUpdate(); // no tick due
        EXPECT_EQ(ground.waterFrameCounter, 5);
        now += 6;
        mode.OnUpdate();
        EXPECT_EQ(ground.waterFrameCounter, 6);
        EXPECT_EQ(mode.GetTickCountRun(), 6u);
    };
    g_gameState.Reset();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, "testmap.rsw");
    g_modeMgr.Reset();
    g_gameState.Reset();
    // The body and the clock both refer to locals of this test, so both are taken out before those
    // go out of scope.
    g_body = nullptr;
    platform::SetMillisecondClock(nullptr);
}

} // namespace
