// The falling star sent to its owner's destination cell and creeping home, and the
// telekinesis hold that lifts its owner and sets it down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/particles/falling_star_effect.h"
#include "effects/particles/norvale_control_effect.h"
#include "effects/skill/effect_env.h"
#include "graphics/formats/3d_attr.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "support/camera_defaults.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::StrFile;
using testsupport::StrKey;

// Builds an animation of two layers. Layer 0 has no keys, and layer 1 runs from a default key to a
// second key at the given frame, so the argument sets how long it plays.
StrFile OneQuadFile(int frames) {
    StrFile file;
    file.layers.resize(2);
    StrKey last;
    last.frame = frames;
    file.layers[1].keys = {StrKey{}, last};
    return file;
}

class ActorStrEffects : public ParticleEffectTest {
protected:
    // The base fixture is set up first, then the two animation files are written before a test
    // starts its game. The sink stores a pointer to this fixture and notes wave names only,
    // dropping the position.
    void SetUp() override {
        ParticleEffectTest::SetUp();
        WriteStr("RL_falling_star\\Penne.str", OneQuadFile(600));
        WriteStr("WL_TELEKINESIS_INTENSE.str", OneQuadFile(30));
        fx::SetWaveSink([this](const char* wave, float, float, float) { m_heard.emplace_back(wave); });
    }
    // The sink is emptied first because it holds this fixture's pointer and would outlive m_heard.
    // The camera globals that a test changed go back to their defaults, so later tests don't
    // inherit them.
    void TearDown() override {
        fx::SetWaveSink({});
        testsupport::RestoreCameraDefaults();
        ParticleEffectTest::TearDown();
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    static float Ground(CGameMode& mode, const C3dVector& at) { return mode.GetWorld()->attr->GetHeight(at.x, at.z); }

    std::vector<std::string> m_heard;
};

TEST_F(ActorStrEffects, TheOwnersFastMoveSendsTheStarToTheDestinationCell) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        g_viewDistance = 310.0f;
        g_cameraMinDistance = 230.0f;
        const C3dVector at = PlayerPos(mode);
        CGameActor& owner = AddActor(mode, 70, at.x + 1.0f, at.z);
        owner.m_pos.y = -3.0f;
        auto* star = Launch<CFallingStarEffect>(70, 1140, owner.m_pos);
        ASSERT_NE(star, nullptr);
        ASSERT_NE(star->m_particle, nullptr);
        // The star isn't stepped between this message and the checks, so the owner's move message
        // alone has to carry both the effect and its particle to cell 5, 6.
        owner.SendMsg(nullptr, AM_FAST_MOVE, 5, 6, 0, 0);
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(5, 6, &x, &z);
        // The height is the owner's y plus a sixteenth of the camera range plus 10: -3 + 80 *
        // 0.0625 + 10 = 12. Both camera distances are set above so that the sum doesn't hang on
        // defaults.
        const float y = -3.0f + (310.0f - 230.0f) * 0.0625f + 10.0f;
        EXPECT_EQ(star->m_pos.x, x);
        EXPECT_EQ(star->m_pos.y, y);
        EXPECT_EQ(star->m_pos.z, z);
        EXPECT_EQ(star->m_particle->m_pos.x, x);
        EXPECT_EQ(star->m_particle->m_pos.y, y);
        EXPECT_EQ(star->m_particle->m_pos.z, z);
    });
}

TEST_F(ActorStrEffects, TheStarCreepsHomeAndStaysPutWhenAlreadyThere) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* star = Launch<CFallingStarEffect>(0, 1140, at);
        ASSERT_NE(star, nullptr);
        CEZ2STRParticle* particle = star->m_particle;
        ASSERT_NE(particle, nullptr);
        // The star is on its home place, so the way home has length zero. Dividing by that length
        // would give values that aren't finite, which the checks below would catch.
        star->Process();
        EXPECT_EQ(particle->m_pos.x, at.x) << "at home: no direction, no step";
        EXPECT_EQ(particle->m_pos.z, at.z);
        EXPECT_TRUE(std::isfinite(particle->m_pos.y));

        // The star is put 5 units from home, which makes the direction home (0.6, 0.8). One step
        // of 0.09 then moves x by 0.054 and z by 0.072. Effect and particle hold separate
        // positions, so both are set.
        star->m_pos = C3dVector{at.x - 3.0f, at.y, at.z - 4.0f};
        particle->m_pos = star->m_pos;
        star->Process();
        EXPECT_NEAR(particle->m_pos.x, at.x - 3.0f + 0.6f * 0.09f, 1e-5f);
        EXPECT_NEAR(particle->m_pos.z, at.z - 4.0f + 0.8f * 0.09f, 1e-5f);
        EXPECT_EQ(particle->m_age, 2);

        // A second Init takes the current place as the new home, hence at.x - 3, and keeps the
        // particle it has instead of taking another.
        star->Init();
        EXPECT_EQ(star->m_particle, particle) << "a second Init restarts the same animation";
        EXPECT_EQ(star->m_homePos.x, at.x - 3.0f);
        EXPECT_TRUE(star->IsAlive());
        particle->m_life = -1.0f;
        EXPECT_FALSE(star->IsAlive()) << "the animation has ended";
    });
}

TEST_F(ActorStrEffects, TheHoldLiftsItsOwnerTwentyUnitsAndSetsItDownWithASound) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& owner = AddActor(mode, 71, at.x + 2.0f, at.z);
        auto* hold = Launch<CNorvaleControlEffect>(71, 1201, owner.m_pos);
        ASSERT_NE(hold, nullptr);
        ASSERT_NE(hold->m_particle, nullptr);
        EXPECT_EQ(hold->m_particle->m_loop, 1);
        const float ground = Ground(mode, owner.m_pos);
        // The lift grows by half a unit a tick and reaches 20 at tick 40, so the last five ticks
        // show that it stays there. Negative y is up, which is why the limit is taken with
        // std::max: tick 10 gives -5, tick 45 gives -20.
        for (int tick = 1; tick <= 45; ++tick) {
            hold->Update(71);
            const float lift = std::max(-0.5f * static_cast<float>(tick), -20.0f);
            EXPECT_FLOAT_EQ(owner.m_pos.y, ground + lift) << tick;
        }
        EXPECT_EQ(hold->m_particle->m_age, 45);
        hold->ReleaseParticles();
        EXPECT_FLOAT_EQ(owner.m_pos.y, ground) << "set back on the ground";
        EXPECT_EQ(m_heard, std::vector<std::string>{"effect\\t_\xB0\xF8\xB0\xDD\xB7\xC2.wav"});
        EXPECT_EQ(hold->m_particle, nullptr);
    });
}

TEST_F(ActorStrEffects, ACulledHoldDoesNotRiseAndAReleaseWithoutTheOwnerIsSilent) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        // At 200 units from the player the hold is culled, and its updates then leave the owner's
        // height alone.
        CGameActor& owner = AddActor(mode, 72, at.x + 200.0f, at.z);
        auto* hold = Launch<CNorvaleControlEffect>(72, 1201, owner.m_pos);
        ASSERT_NE(hold, nullptr);
        const float y = owner.m_pos.y;
        for (int tick = 0; tick < 5; ++tick) {
            hold->Update(72);
        }
        EXPECT_EQ(hold->m_culled, 1);
        EXPECT_EQ(owner.m_pos.y, y);

        // Read before the release, so that the difference of one shows the particle going back to
        // its pool.
        const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_STR]->GetFreeCount();
        // With its id changed the owner can no longer be found as 72. The release then skips the
        // sound but still has to give up its particle.
        owner.m_id = 0;
        hold->ReleaseParticles();
        EXPECT_TRUE(m_heard.empty());
        EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_STR]->GetFreeCount(), freeBefore + 1);
    });
}

} // namespace
} // namespace fxtest
