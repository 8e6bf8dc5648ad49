// The single-quad effects: the thunder hit's wait and texture cycle and its owner rule,
// the head sign's offset towards the camera and its upright picture, and the swaying
// pocket that no type creates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/jovian_thunder_hit.h"
#include "effects/particles/rich_man_kim.h"
#include "effects/particles/soul_unity_effect.h"
#include "graphics/3d_device.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches or builds three effects drawn as one quad, steps Process by hand and compares the
// particle's fields, matrix and queued primitives with values worked out here. Textures and random
// draws are set up before RunInGame, because the effects use them once the game runs. Before a
// Render is counted, the renderer's lists are cleared, so Queued holds what that one call added.
// Two effects are launched on an owner number, and what happens to that owner decides how long
// they last; the third is built directly and driven by the test itself.
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;

// The order is the texture index: entry 0 is shown during the wait, and TextureIndex is held
// against these positions. The same list names the files to write, so the checks and the files
// cannot drift apart.
const char* const kThunderTextures[] = {
    "effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp", "effect\\thunder_ball_d.bmp",
    "effect\\thunder_ball_e.bmp",         "effect\\thunder_ball_f.bmp",
};

class SingleQuadTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(SingleQuadTest, TheThunderBallWaitsTenTicksThenCyclesItsFiveTextures) {
    for (const char* name : kThunderTextures) {
        WriteTexture(name, 4, 4, 0xFFFFFFFF);
    }
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* hit = Launch<CJovianThunderHit>(0, 1200, at);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->m_hitParticles.empty());
        ASSERT_EQ(hit->m_plasmaParticles.size(), 1u);
        const CParticle* ball = hit->m_plasmaParticles[0];
        EXPECT_EQ(ball->m_renderFlags, 515);
        EXPECT_EQ(ball->m_size, 7.5f);
        // The effect is moved after the launch, so the ball's x tells which place it uses: at.x
        // while it waits, at.x + 3 once it takes its place from the effect.
        hit->m_pos = C3dVector{at.x + 3.0f, at.y, at.z};
        // Ages -9 to -1: the ball keeps its first texture where it was launched, and is drawn.
        for (int tick = 1; tick <= 9; ++tick) {
            hit->Process();
            EXPECT_EQ(CJovianThunderHit::TextureIndex(*ball), 0) << tick;
            EXPECT_STREQ(ball->m_texture->GetName(), kThunderTextures[0]);
            EXPECT_EQ(ball->m_pos.x, at.x);
        }
        // The lists are emptied first, so the single queued primitive can come from this Render
        // alone. It proves that the ball is already drawn during the wait.
        g_renderer->ClearLists();
        hit->Render();
        EXPECT_EQ(Queued().size(), 1u);
        // The tenth tick brings age 0 and texture 1. From there the index moves on one a tick as
        // (age + 1) % 5: age 3 gives 4, age 4 wraps to 0, and age 6 gives 2.
        const int cycle[] = {1, 2, 3, 4, 0, 1, 2};
        for (const int index : cycle) {
            hit->Process();
            EXPECT_EQ(CJovianThunderHit::TextureIndex(*ball), index) << "age " << ball->m_age;
            EXPECT_STREQ(ball->m_texture->GetName(), kThunderTextures[index]);
        }
        // With the wait over, the ball stands at the effect's present place and 5 units higher, as
        // a smaller y is higher up.
        EXPECT_EQ(ball->m_pos.x, at.x + 3.0f);
        EXPECT_EQ(ball->m_pos.y, at.y - 5.0f);
        EXPECT_EQ(ball->m_transform.m[0][0], 7.5f);
    });
}

TEST_F(SingleQuadTest, TheThunderHitLastsAsLongAsItsOwnerNotItsDuration) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& owner = AddActor(mode, 500, at.x + 1.0f, at.z);
        ASSERT_NE(Launch<CJovianThunderHit>(500, 1200, at), nullptr);
        CEffectMgr& manager = *CEffectMgr::GetInstance();
        // Ten ticks more than the duration of 250. If the duration ended the effect, it would be
        // gone by now.
        for (int tick = 0; tick < 260; ++tick) {
            manager.ProcessEffects();
        }
        CEffect* hit = manager.FindEffect(500, 1200);
        ASSERT_NE(hit, nullptr) << "past its 250 ticks with the owner there";
        EXPECT_EQ(hit->m_duration, 250);
        // The actor object stays, but nothing answers to number 500 any more. That alone makes the
        // next ProcessEffects drop the effect, so the owner is found by its number.
        owner.m_id = 0;
        manager.ProcessEffects();
        EXPECT_EQ(manager.FindEffect(500, 1200), nullptr) << "gone at the next sweep";
    });
}

TEST_F(SingleQuadTest, TheHeadSignSitsFifteenOrTwentyUnitsUpAlongTheCamerasTilt) {
    // The offset has a fixed length, 15 units or 20 with the costume, and is split by the camera's
    // latitude. At -45 degrees, 15 gives about 10.61 up and 10.61 along z, and 20 gives about
    // 14.14 each; at 0 it points straight up.
    const struct {
        float latitude;
        int costume;
        double y;
        double z;
    } cases[] = {
        {-45.0f, 0, -15.0 * std::cos(45 * kRadPerDeg), 15.0 * std::sin(45 * kRadPerDeg)},
        {-45.0f, 1, -20.0 * std::cos(45 * kRadPerDeg), 20.0 * std::sin(45 * kRadPerDeg)},
        {0.0f, 0, -15.0, 0.0},
    };
    // The latitude is an argument of RunInGame, so a case needs a game of its own.
    for (const auto& c : cases) {
        RunInGame(
            [&](CGameMode& mode) {
                const C3dVector at = PlayerPos(mode);
                CGameActor& owner = AddActor(mode, 500, at.x + 1.0f, at.z);
                owner.SetCostumeFlag(c.costume);
                auto* sign = Launch<CSoulUnityEffect>(500, 1222, at);
                ASSERT_NE(sign, nullptr);
                ASSERT_EQ(sign->m_particles.size(), 1u);
                const CParticle* p = sign->m_particles.front();
                EXPECT_EQ(p->m_size, 2.5f);
                EXPECT_FLOAT_EQ(p->m_depthBias, 0.035f);
                sign->Process();
                const C3dMatrix& m = p->m_transform;
                EXPECT_NEAR(m.m[3][0], at.x, 1e-4) << c.latitude << "/" << c.costume;
                EXPECT_NEAR(m.m[3][1], at.y + c.y, 1e-4) << c.latitude << "/" << c.costume;
                EXPECT_NEAR(m.m[3][2], at.z + c.z, 1e-4) << c.latitude << "/" << c.costume;
                // The length of the matrix's first row across x and z is the width, whichever way
                // the quad is turned, so the check does not depend on the camera's heading.
                EXPECT_NEAR(std::hypot(m.m[0][0], m.m[0][2]), 2.5, 1e-5) << "sized 2.5";
                EXPECT_EQ(p->m_age, 0);
            },
            0.0f, c.latitude);
    }
}

TEST_F(SingleQuadTest, TheHeadSignDrawsItsImageUprightAndEndsWithoutItsOwner) {
    WriteTexture("effect\\soul_unity\\soul_unity.bmp", 20, 12, 0xFFFFFFFF);
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        // No actor 500 is added, so the sign runs without an owner. It falls back to the 15 units
        // of an owner without the costume, and still processes and renders although IsAlive is
        // false.
        auto* sign = Launch<CSoulUnityEffect>(500, 1222, at);
        ASSERT_NE(sign, nullptr);
        sign->Process();
        EXPECT_NEAR(sign->m_particles.front()->m_transform.m[3][1], at.y - 15.0f, 1e-4) << "no owner: no costume";
        g_renderer->ClearLists();
        sign->Render();
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), 1u);
        const CTexture* texture = sign->m_particles.front()->m_texture;
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->GetImageHeight(), 12);
        // Texture coordinates are fractions of the texture's own size, which need not equal the 20
        // by 12 image. In a texture 16 high with no texel offset, the image's bottom edge would
        // lie at 12 / 16 = 0.75.
        const float height = static_cast<float>(texture->GetHeight());
        const float width = static_cast<float>(texture->GetWidth());
        EXPECT_FLOAT_EQ(queued[0]->vertices[0].v, (12.0f + g_TexelOffset.v) / height) << "top corners: image bottom";
        EXPECT_FLOAT_EQ(queued[0]->vertices[2].v, g_TexelOffset.v / height);
        EXPECT_FLOAT_EQ(queued[0]->vertices[1].u, (20.0f + g_TexelOffset.u) / width);
        EXPECT_FALSE(sign->IsAlive()) << "launched on an owner nobody answers to";
    });
}

TEST_F(SingleQuadTest, ThePocketHangsAboveItsPositionAndSwingsByTheCosine) {
    ScriptRandom({3, 100});
    RunInGame([&](CGameMode& mode) {
        // The pocket does not go through the effect manager, so the test makes the calls in their
        // order: position, Init, Process, Render, and ReleaseParticles at the end.
        CRichManKim pocket;
        EXPECT_EQ(pocket.m_type, 279);
        EXPECT_FALSE(CEffectMgr::GetInstance()->IsRegisteredType(279)) << "no type creates it";
        pocket.m_pos = PlayerPos(mode);
        pocket.Init();
        ASSERT_EQ(pocket.m_particles.size(), 1u);
        const CParticle* p = pocket.m_particles[0];
        EXPECT_EQ(p->m_work[3].f, -8.0f);
        EXPECT_EQ(pocket.m_swingIndex, 100);
        EXPECT_EQ(p->m_alpha, 200);
        EXPECT_EQ(p->m_red, 200);
        ASSERT_NE(p->m_texture, nullptr);
        EXPECT_STREQ(p->m_texture->GetName(), "effect\\pocket.bmp");
        pocket.Process();
        // Process advances the swing index from 100 to 101 before it takes the cosine. With cos
        // 101 = -0.191, the offset becomes -8 + 0.0153 = -7.985 and the width 2 - 0.0006 = 1.9994.
        const double c = std::cos(101 * kRadPerDeg);
        EXPECT_EQ(pocket.m_swingIndex, 101);
        EXPECT_NEAR(p->m_work[3].f, -8.0 - c * 0.08, 1e-5);
        EXPECT_NEAR(p->m_work[4].f, c * 0.003, 1e-6);
        // Widened by the swing, 5 high, turned upside down about x, lifted by the offset.
        EXPECT_NEAR(p->m_transform.m[0][0], 2.0 + c * 0.003, 1e-5);
        EXPECT_NEAR(p->m_transform.m[1][1], -5.0, 1e-5);
        EXPECT_NEAR(p->m_transform.m[3][1], -8.0 - c * 0.08, 1e-5);
        EXPECT_EQ(p->m_age, 1);
        g_renderer->ClearLists();
        pocket.Render();
        EXPECT_EQ(Queued().size(), 1u);
        pocket.ReleaseParticles();
        EXPECT_TRUE(pocket.m_particles.empty());
    });
}

} // namespace
} // namespace fxtest
