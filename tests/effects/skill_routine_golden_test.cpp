// Effects held against fixtures under tests/fixtures/effects/: pictures of the cast
// circle of effect 54 and the shock burst of effect 16 on the OpenGL device, and text
// traces of what effects 0 and 1 queue in their first frames of the game mode.
// TESSARAN_UPDATE_GOLDEN=1 rewrites the fixtures (check them before committing).
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/game_actor.h"
#include "effects/golden_files.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace fxtest {
namespace {

using testsupport::GoldenOptions;

// Holds what skill effects draw against stored files, some as pictures and some as text. The
// picture tests write their textures, run a fixed number of frames and then call Matches, which
// draws the primitives alone and compares the surface within this tolerance. The trace test joins
// the text of three frames and compares it as a whole. Textures, random draws, frame counts and
// the draw size all shape the result, so changing one of them calls for new fixtures.
constexpr GoldenOptions kTolerance{3, 20, false};

class RoutinePictures : public RoutineTest {
protected:
    // The size is set in the constructor, before a test starts its game, and fixes the size of the
    // pictures compared.
    RoutinePictures() {
        m_drawWidth = 160;
        m_drawHeight = 120;
    }
    // Draws only the effect's primitives and holds the picture against the fixture.
    ::testing::AssertionResult Matches(CGameMode& mode, const char* fixture) {
        // The frames run so far have queued other things too. Clearing the lists and filling the
        // target with opaque black leaves the primitives rendered below as the picture's content.
        g_renderer->ClearLists();
        g_3dDevice.ClearTarget(0xFF000000);
        for (CEffectPrim* prim : Prims(mode)) {
            prim->Render(mode.GetView()->viewMatrix);
        }
        // Rendering the primitives fills the renderer's lists, and DrawFrame puts them on the
        // target, so it has to come before the comparison.
        EXPECT_TRUE(g_renderer->DrawFrame());
        return SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), FixturePath(fixture), kTolerance);
    }
};

TEST_F(RoutinePictures, TheCastCircleRingBands) {
    m_env.WriteData("texture\\effect\\ring_blue.tga", RoundTexture(0x4080FF));
    RunInGame(
        [&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            actor.LaunchEffect(54, 0.0f, 0.0f, 0.0f, 0.0f);
            for (int i = 0; i < 30; ++i) {
                Frame(mode, 1);
            }
            EXPECT_TRUE(Matches(mode, "effect_54_cast_circle.png"));
        },
        0.0f, -45.0f);
}

TEST_F(RoutinePictures, TheShockBurst) {
    std::vector<int> draws;
    // A fixed sequence within 0 to 32767 that looks random and repeats from run to run: 13, 7932,
    // 15851, 23770, 31689, and then 39608 wraps to 6840.
    for (int i = 0; i < 100; ++i) {
        draws.push_back((i * 7919 + 13) % 32768);
    }
    ScriptRandom(draws);
    m_env.WriteData("texture\\effect\\alpha_down.tga", RoundTexture(0xFFE0A0));
    m_env.WriteData("texture\\effect\\alpha_center.tga", RoundTexture(0xFFFFFF));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        actor.LaunchEffect(16, 0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 8; ++i) {
            Frame(mode, 1);
        }
        EXPECT_TRUE(Matches(mode, "effect_16_shock_burst.png"));
    });
}

TEST_F(RoutineTest, TheHitRingAndTheHitFlashTraces) {
    struct Case {
        int id;
        const char* fixture;
    };
    const Case cases[] = {{0, "effect_0_hit_ring_trace.txt"}, {1, "effect_1_hit_flash_trace.txt"}};
    m_env.WriteData("texture\\effect\\ring_blue.tga", WriteTga(2, 2, std::vector<DWORD>(4, 0xFF4080FF)));
    m_env.WriteData("texture\\effect\\lens1.tga", WriteTga(2, 2, std::vector<DWORD>(4, 0xFFFFFFFF)));
    m_env.WriteData("texture\\effect\\lens2.tga", WriteTga(2, 2, std::vector<DWORD>(4, 0xFFFFC080)));
    for (const Case& c : cases) {
        // The script is built anew for a case, so the trace of the second effect does not depend
        // on how many draws the first one took.
        std::vector<int> draws;
        for (int i = 0; i < 60; ++i) {
            draws.push_back((i * 4099 + 7) % 32768);
        }
        ScriptRandom(draws);
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            actor.m_angle = 30.0f;
            actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            std::string trace;
            for (int i = 0; i < 3; ++i) {
                Frame(mode, 1);
                // The frame number heads its part of the text, so a difference can be traced to
                // the frame where it begins.
                trace += "frame " + std::to_string(i) + "\n" + Trace(mode);
            }
            EXPECT_TRUE(TraceMatches(trace, c.fixture)) << c.id;
        });
        m_draws.clear(); // the flashes draw 56, the ring none
    }
}

} // namespace
} // namespace fxtest
