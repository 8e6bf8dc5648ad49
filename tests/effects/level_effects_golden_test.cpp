// Pictures of a level-99 aura ring and a level-150 bubble ring on the OpenGL device,
// held against PNG fixtures under tests/fixtures/effects/.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/level150_effect.h"
#include "effects/particles/level99_effect.h"
#include "effects/particles/ribbon_segment.h"
#include "graphics/3d_device.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"

namespace {

using namespace testsupport;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr GoldenOptions kTolerance{3, 20, false};

// A 16 x 8 image whose colour runs from red on the left to green on the right, with a
// white top row: shows how the ribbon spreads its texture and which edge is on top.
std::vector<DWORD> Ramp(int width, int height) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DWORD green = static_cast<DWORD>(x * 255 / (width - 1));
            pixels.push_back(y == 0 ? 0xFFFFFFFFu : 0xFF000000u | (255 - green) << 16 | green << 8 | 0x20);
        }
    }
    return pixels;
}

class LevelEffectPictures : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartDrawing(kWidth, kHeight);
    }
    void WriteRamp(const std::string& gamePath) {
        m_env.WriteData("texture\\" + gamePath, WriteTga(16, 8, Ramp(16, 8)));
    }
    ::testing::AssertionResult Matches(const char* fixture) {
        EXPECT_TRUE(g_renderer->DrawFrame());
        return SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                    std::string(TESSARAN_FIXTURE_DIR "/effects/") + fixture, kTolerance);
    }
};

TEST_F(LevelEffectPictures, ALevel99AuraRing) {
    WriteRamp("effect\\ring_blue.tga");
    RunInGame(
        [&](CGameMode&) {
            g_3dDevice.ClearTarget(0xFF000000);
            CLevel99Effect aura;
            aura.m_pos = C3dVector{0.0f, 6.0f, 15.0f};
            aura.Init();
            // Only the first ring, seen after a few turns.
            for (int tick = 0; tick < 10; ++tick) {
                aura.Process();
            }
            for (int i = 1; i < 22; ++i) {
                DrawRibbonSegment(aura.m_ribbons[i], i, -1, 0);
            }
            EXPECT_TRUE(Matches("level99_ring.png"));
            aura.ReleaseParticles();
        },
        0.0f, 0.0f);
}

TEST_F(LevelEffectPictures, ALevel150BubbleRing) {
    for (int frame = 1; frame <= 27; ++frame) {
        char name[40];
        std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", frame);
        WriteRamp(name);
    }
    RunInGame(
        [&](CGameMode&) {
            g_3dDevice.ClearTarget(0xFF000000);
            CLevel150Effect rings;
            rings.m_type = 1183; // white, alpha blended
            rings.m_pos = C3dVector{0.0f, 12.0f, 80.0f};
            rings.Init();
            rings.Process();
            // Only the first bubble ring: draw it alone.
            std::vector<CParticle*> all = rings.m_bubbles;
            rings.m_bubbles.assign(all.begin(), all.begin() + 22);
            std::vector<CParticle*> shocks = rings.m_shocks;
            rings.m_shocks.clear();
            rings.Render();
            EXPECT_TRUE(Matches("level150_bubble_ring.png"));
            rings.m_bubbles = all;
            rings.m_shocks = shocks;
            rings.ReleaseParticles();
        },
        0.0f, 0.0f);
}

} // namespace
