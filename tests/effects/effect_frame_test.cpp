// Particle effects in the game mode's real frame: stepped once per logic tick before the
// world, drawn by the camera's pass, deleted when the renderer clears its lists; and the
// render-target window's effect delivering its quads to the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "gamedata/champion_monster_mgr.h"
#include "modes/game/game_mode.h"
#include "support/recording_effect.h"
#include "support/window_families.h"
#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::RecordingEffect;

constexpr int kTestType = 59001;

int Count(const RecordingEffect& effect, const char* call) {
    return static_cast<int>(std::count(effect.calls.begin(), effect.calls.end(), call));
}

// Adds the particle effect manager and a recording effect type to the game-mode fixture. The
// manager is created before the type is registered, and it is destroyed while the base fixture is
// still set up.
class EffectFrameTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        ASSERT_TRUE(testsupport::RegisterRecordingType(kTestType));
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
};

TEST_F(EffectFrameTest, EffectsStepOncePerTickAndDrawOncePerFrameAndGoAtTheFramesEnd) {
    RunInGame([this](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        auto* effect = static_cast<RecordingEffect*>(
            CEffectMgr::GetInstance()->LaunchEffect(0, kTestType, at.x, at.y, at.z, 0, -1));
        ASSERT_NE(effect, nullptr);
        // The expected numbers are running totals, not counts per frame. Three ticks give 3 steps
        // and 1 draw; a frame with no tick leaves the steps at 3 but draws again, making 2; one
        // more tick gives 4 steps and 3 draws.
        const struct {
            int ticks;
            int processed;
            int drawn;
        } frames[] = {{3, 3, 1}, {0, 3, 2}, {1, 4, 3}};
        for (const auto& f : frames) {
            Frame(mode, f.ticks);
            EXPECT_EQ(Count(*effect, "Process"), f.processed) << f.ticks << " ticks";
            EXPECT_EQ(Count(*effect, "Render"), f.drawn);
            EXPECT_EQ(effect->m_frame, f.processed);
        }
        // The effect is deleted during the next frame, so the pointer must not be used after it;
        // the checks ask the launch record and the manager instead.
        effect->alive = false;
        Frame(mode, 1);
        EXPECT_TRUE(RecordingEffect::Launched().empty()) << "deleted when the frame's lists were cleared";
        EXPECT_EQ(CEffectMgr::GetInstance()->GetQueuedCount(), 0u);
    });
}

TEST_F(EffectFrameTest, TheRenderTargetWindowReceivesTheQuadsOfItsEffect) {
    // The file has to exist before the window is made, because the window already holds its effect
    // right after MakeWindow. Layer 0 stays without keys, and layer 1 gets a default key and one
    // at frame 100.
    WriteStr("Arrows_Effect_finish\\pol.str", [] {
        testsupport::StrFile file;
        file.layers.resize(2);
        testsupport::StrKey first;
        testsupport::StrKey last;
        last.frame = 100;
        file.layers[1].keys = {first, last};
        return file;
    }());
    RunInGame([this](CGameMode& mode) {
        ClearWindowClasses();
        RegisterGameWindowFamilies();
        auto* window = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(WID_RENDERTARGETWND));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetEffects().size(), 1u);
        CEffect* effect = window->GetEffects().front();
        effect->m_pos = mode.GetWorld()->player->m_pos;
        // Steps and draws through the manager directly instead of through Frame, so the quads are
        // still pending when the window is asked for them.
        CEffectMgr::GetInstance()->ProcessEffects();
        CEffectMgr::GetInstance()->RenderEffects();
        EXPECT_FALSE(window->GetPendingQuads().empty()) << "the effect's quads go to the window";
        EXPECT_TRUE(Queued().empty()) << "and not to the frame lists";
        g_windowMgr.DeleteWindow(WID_RENDERTARGETWND);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(0, UIRenderTargetWnd::kEffectId), nullptr);
        g_windowMgr.Reset();
        ClearWindowClasses();
    });
}

// One champion entry carries two effect ids that take different routes: 998 is found in the
// particle manager under the actor's id, while 46 ends up in the actor's own effect list.
TEST_F(EffectFrameTest, AChampionsEffectsAreParticlesWhereRegisteredAndSkillEffectsElse) {
    CChampionMonsterMgr champions;
    champions.AddMonster(1500, 1.5f);
    champions.AddEffect(1500, 998);
    champions.AddEffect(1500, 46);
    // The test is about where the effects land, so the random numbers they draw are left
    // unscripted.
    AllowUnscriptedDraws();
    RunInGame([&champions, this](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        CGameActor& champion = AddActor(mode, 61, at.x + 2.0f, at.z);
        champions.AttachEffects(1500, &champion, 61);
        champions.AttachEffects(1500, nullptr, 61); // an entry without its actor starts nothing
        // No entry was added for 1501, so this call must add nothing; the size check below would
        // see a further skill effect on the actor.
        champions.AttachEffects(1501, &champion, 61);
        CEffect* particle = CEffectMgr::GetInstance()->FindEffect(61, 998);
        ASSERT_NE(particle, nullptr);
        EXPECT_FLOAT_EQ(particle->m_pos.x, champion.m_pos.x);
        // Exactly one skill effect also shows that 998 was not started a second time as a skill
        // effect.
        EXPECT_EQ(champion.GetEffects().size(), 1u);
        EXPECT_TRUE(champion.HasEffect(46));
        EXPECT_FALSE(champion.HasEffect(998));
    });
}

} // namespace
} // namespace fxtest
