// testmap's ground drawn on the OpenGL device from above: lightmaps, the water in the
// depression, the walls of the plateau and the ridge, the hole, a grid cell and a marker.
// The picture is held against tests/fixtures/world/testmap_ground.png.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/3d_device.h"
#include "graphics/formats/3d_world_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "support/golden_image.h"
#include "support/map_generator.h"
#include "world/ground_fixture.h"
#include "world/weather.h"

namespace {

using worldtest::GroundTest;
using namespace testsupport;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Channel differences the software rasteriser may show between machines.
constexpr GoldenOptions kTolerance{3, 40, false};

class GroundGolden : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartWithRenderer(kWidth, kHeight);
        for (const auto& [path, bytes] : MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
    }

    // The map loaded as the world does: ground, attribute grid, light grid, water.
    void LoadTestmap() {
        ASSERT_TRUE(m_world.Load("testmap.rsw"));
        ASSERT_TRUE(m_gnd.Load(m_world.GetGroundName().c_str()));
        ASSERT_TRUE(m_attr.Load(m_world.GetAttrName().c_str()));
        const float* diffuse = m_world.GetDiffuseCol();
        const float* ambient = m_world.GetAmbientCol();
        m_ground = std::make_unique<C3dGround15>();
        m_ground->BuildFromGnd(&m_gnd, m_world.GetLightDir(), C3dVector{diffuse[0], diffuse[1], diffuse[2]},
                               C3dVector{ambient[0], ambient[1], ambient[2]});
        m_ground->SetAttr(&m_attr);
        m_ground->BuildLightGrid();
        m_ground->SetWater(m_world.GetWaterLevel(), m_world.GetWaterType(), m_world.GetWaterAnimSpeed(),
                           static_cast<int>(m_world.GetWavePitch()), static_cast<int>(m_world.GetWaveSpeed()),
                           m_world.GetWaveHeight());
        g_Weather.UpdateLight();
    }

    // One frame of the whole ground with a grid cell and a marker, left in the back buffer.
    void DrawFrame() {
        const C3dMatrix view = worldtest::LookAt(C3dVector{-10.0f, -780.0f, -760.0f}, C3dVector{0.0f, 0.0f, 0.0f});
        g_3dDevice.ClearTarget(0xFF000000);
        const SCellRect all{0, 0, testmap::kGroundSize - 1, testmap::kGroundSize - 1};
        m_ground->Render(view, &all, true);
        for (int b = testmap::kStartY - 2; b <= testmap::kStartY + 2; ++b) {
            for (int a = testmap::kStartX - 2; a <= testmap::kStartX + 2; ++a) {
                m_ground->DrawGrid(view, a, b, 0xFFFFFFFF);
            }
        }
        m_ground->DrawAreaTexture(view, testmap::kStartX + 6, testmap::kStartY, 0xC0FF4040,
                                  g_TexMgr.GetTexture("grid.tga", 0));
        ASSERT_TRUE(g_renderer->DrawFrame());
    }

    void TearDown() override {
        m_ground.reset();
        GroundTest::TearDown();
    }

    C3dWorldRes m_world;
    CGndRes m_gnd;
    C3dAttr m_attr;
    std::unique_ptr<C3dGround15> m_ground;
};

TEST_F(GroundGolden, TestmapsGroundMatchesTheGoldenImage) {
    LoadTestmap();
    DrawFrame();
    EXPECT_TRUE(SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), TESSARAN_FIXTURE_DIR "/world/testmap_ground.png",
                                     kTolerance));
}

// Texture and lightmap in one pass or in two: the same picture.
TEST_F(GroundGolden, TheTwoPassGroundLooksLikeTheOnePassGround) {
    LoadTestmap();
    ASSERT_EQ(g_TwoStageAdd, 1) << "the device draws texture and lightmap in one pass";
    DrawFrame();
    Picture onePass;
    ASSERT_TRUE(ReadSurface(g_3dDevice.GetRenderTarget(), &onePass));
    g_renderer->Present(false); // a new frame: every cell is drawn again
    g_TwoStageAdd = 0;
    DrawFrame();
    Picture twoPass;
    ASSERT_TRUE(ReadSurface(g_3dDevice.GetRenderTarget(), &twoPass));
    int differing = 0;
    for (std::size_t i = 0; i < onePass.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((onePass.pixels[i] >> shift) & 0xFF);
            const int b = static_cast<int>((twoPass.pixels[i] >> shift) & 0xFF);
            if (std::abs(a - b) > 4) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LT(differing, kWidth * kHeight / 200);
}

} // namespace
