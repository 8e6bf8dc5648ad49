// A frame of the game mode on testmap, drawn on the OpenGL device: the map loaded with
// its near models at once and its far ones from the loader thread (their textures made
// there), the camera following the player as he walks. The picture is held against
// tests/fixtures/world/testmap_frame.png.
#include <gtest/gtest.h>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "support/golden_image.h"
#include "support/map_generator.h"
#include "world/ground_fixture.h"
#include "world/model_fixture.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using namespace testsupport;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr GoldenOptions kTolerance{3, 40, false};

class GameFrameGolden : public worldtest::GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartWithRenderer(kWidth, kHeight);
        for (const auto& [path, bytes] : MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        platform::SetMillisecondClock([this] { return m_now; });
        SetFrameRate(60);
    }
    void TearDown() override {
        platform::SetMillisecondClock(nullptr);
        GroundTest::TearDown();
    }

    DWORD m_now = 900000;
};

TEST_F(GameFrameGolden, TheCameraFollowsThePlayerOverTestmapWithAllItsModels) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(mode.IsMapLoaded());
        CWorld& world = *mode.GetWorld();
        EXPECT_EQ(world.models.size(), 3u) << "the near models at once";
        world.WaitForModelLoader();
        // The player walks towards the south-east crate; the camera eases after him.
        CPlayer& player = *mode.GetPlayer();
        player.m_pos = C3dVector{160.0f, 0.0f, -115.0f};
        CView& view = *mode.GetView();
        view.destLongitude = 160.0f;
        view.destDistance = 220.0f;
        for (int frame = 0; frame < 40; ++frame) {
            m_now += 16 * 3;
            mode.OnUpdate();
        }
        EXPECT_EQ(world.models.size(), 5u) << "the far models arrived";
        EXPECT_NEAR(view.at.x, 160.0f, 0.1f);
        EXPECT_NEAR(view.at.z, -115.0f, 0.1f);
        EXPECT_NEAR(view.longitude, 160.0f, 0.1f);

        g_3dDevice.ClearTarget(0xFF000000);
        view.Render();
        ASSERT_TRUE(g_renderer->DrawFrame());
        EXPECT_TRUE(SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), TESSARAN_FIXTURE_DIR "/world/testmap_frame.png",
                                         kTolerance));
    });
}

} // namespace
