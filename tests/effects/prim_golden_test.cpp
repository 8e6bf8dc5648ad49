// Primitives held against fixtures under tests/fixtures/effects/: pictures of a
// sprite-particle trail and a turned screen quad on the OpenGL device, and text traces of
// what a bolt card, a screen ring and a kite queue in a frame of the game mode.
// TESSARAN_UPDATE_GOLDEN=1 rewrites the fixtures (check them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace fxtest {
namespace {

using testsupport::GoldenOptions;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr GoldenOptions kTolerance{3, 20, false};

std::string FixturePath(const std::string& name) { return std::string(TESSARAN_FIXTURE_DIR "/effects/") + name; }

// The trace against its text fixture, or the fixture rewritten on request.
::testing::AssertionResult TraceMatches(const std::string& trace, const std::string& name) {
    const std::string path = FixturePath(name);
    const char* update = std::getenv("TESSARAN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << trace;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ::testing::AssertionFailure() << "missing " << path;
    }
    std::stringstream expected;
    expected << file.rdbuf();
    if (expected.str() != trace) {
        return ::testing::AssertionFailure() << "trace differs from " << path << ":\n" << trace;
    }
    return ::testing::AssertionSuccess();
}

class PrimPictures : public PrimTest {
protected:
    ::testing::AssertionResult Matches(const char* fixture) {
        EXPECT_TRUE(g_renderer->DrawFrame());
        return SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), FixturePath(fixture), kTolerance);
    }
    // Steps the primitive `ticks` times as a frame with one tick does.
    static void Step(CEffectPrim* prim, int ticks) {
        g_logicTicksDue = 1;
        for (int i = 0; i < ticks; ++i) {
            prim->OnProcess();
        }
    }
};

TEST_F(PrimPictures, ASpriteParticleTrail) {
    StartDrawing(kWidth, kHeight);
    WriteSpark(3);
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 5);
        prim->SetSprite("spark.spr");
        prim->SetAction("spark.act");
        prim->m_duration = 1000;
        prim->m_partCount = 5;
        prim->m_flags = 0x1;
        prim->m_curSize = 3.0f;
        prim->m_matrix.MakeRotationY(DegToRad(90)); // along x
        prim->m_dist = 6.0f;
        prim->m_posOffset = C3dVector{-20.0f, 0.0f, 0.0f};
        prim->InitParts();
        Step(prim, 5);
        g_renderer->ClearLists();
        g_renderer->ClearScreen(1);
        prim->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("prim_sprite_trail.png"));
    });
}

TEST_F(PrimPictures, ATurnedScreenQuad) {
    StartDrawing(kWidth, kHeight);
    std::vector<DWORD> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pixels.push_back(y == 0 ? 0xFFFFFFFF : (x < 4 ? 0xFFFF8000 : 0xFF2040FF));
        }
    }
    m_env.WriteData("texture\\effect\\marked.bmp", WriteBmp24(8, 8, pixels));
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 0);
        m_effect->m_screenX = 80.0f;
        m_effect->m_screenY = 60.0f;
        prim->SetTexList(g_TexMgr.GetTexture("effect\\marked.bmp", 0));
        prim->m_width = 30.0f;
        prim->m_height = 20.0f;
        prim->m_angle3Speed = 30.0f;
        prim->m_alpha = 254.0f;
        Step(prim, 1);
        g_renderer->ClearLists();
        g_renderer->ClearScreen(1);
        prim->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("prim_screen_quad.png"));
    });
}

class PrimTraces : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
};

TEST_F(PrimTraces, ABoltCardFlyingThroughThreeTicks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 16);
        prim->m_matrix.MakeRotationY(DegToRad(90));
        prim->m_dist = 4.0f;
        prim->m_width = 6.0f;
        prim->m_height = 1.5f;
        prim->m_widthSpeed = 1.0f;
        prim->m_alpha = 200.0f;
        prim->m_redSpeed = -20;
        std::string trace;
        for (int i = 0; i < 3; ++i) {
            Frame(mode, 1);
            trace += Trace(mode);
        }
        EXPECT_TRUE(TraceMatches(trace, "bolt_card_trace.txt"));
    });
}

TEST_F(PrimTraces, AScreenRingAndAKite) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* ring = LaunchOn(mode, 4);
        m_effect->m_screenX = 100.0f;
        m_effect->m_screenY = 80.0f;
        ring->m_size = 90.0f;
        ring->m_scale = 30.0f;
        ring->m_maxSize = 8.0f;
        ring->m_alpha = 128.0f;
        CEffectPrim* kite = LaunchOn(mode, 2);
        m_effect->m_screenX = 200.0f;
        m_effect->m_screenY = 80.0f;
        kite->m_width = 16.0f;
        kite->m_height = 24.0f;
        kite->m_angle3 = 45.0f;
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "screen_ring_kite_trace.txt"));
    });
}

} // namespace
} // namespace fxtest
