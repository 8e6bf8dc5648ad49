// The map-placed effects: the flipbook quad, the animated emitter's texture sets and the
// chimney smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/animated_emitter_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/evils_paw_effect.h"
#include "effects/particles/smoke_effect.h"
#include "effects/particles/sprite_particle.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"

namespace fxtest {
namespace {

// "이팩트\굴뚝연기" (code page 949)
const std::string kSmokeSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xB1\xBC\xB6\xD2\xBF\xAC\xB1\xE2";

// The first number runs over 1 and 2 and the second from 1 to 10, giving twenty images, "1-1" to
// "2-10".
std::string FlipImage(int i, int j) { return "effect\\" + std::to_string(i) + "-" + std::to_string(j) + ".tga"; }

class PlacedEffectsTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    // A small distinct image per name, so that each name has a texture of its own.
    void WriteTextures(const std::vector<std::string>& names) {
        // The colour goes up by 0x10 per name. The twentieth is 0xFF000140: the sum has carried
        // from blue into green and is still distinct.
        DWORD color = 0xFF000010;
        for (const std::string& name : names) {
            const std::string bytes = name.ends_with(".tga") ? WriteTga(2, 2, std::vector<DWORD>(4, color))
                                                             : WriteBmp24(2, 2, std::vector<DWORD>(4, color));
            m_env.WriteData("texture\\" + name, bytes);
            color += 0x10;
        }
    }
    // Looks the name up in the texture manager; tests compare the pointer with the one a particle
    // holds.
    static CTexture* Texture(const std::string& name) { return g_TexMgr.GetTexture(name.c_str(), 0); }
};

TEST_F(PlacedEffectsTest, TheFlipbookHoldsEachImageSixTicksAndWrapsAfter120) {
    std::vector<std::string> names;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 10; ++j) {
            names.push_back(FlipImage(i, j));
        }
    }
    WriteTextures(names);
    // The effect is driven directly and not by the manager, so the test itself has to call Process
    // and, at the end, ReleaseParticles.
    CEvilsPawEffect paw;
    paw.Init();
    ASSERT_EQ(paw.m_quads.size(), 1u);
    ASSERT_EQ(paw.m_flipImages, names);
    CParticle* quad = paw.m_quads[0];
    EXPECT_EQ(quad->m_alpha, 255);
    EXPECT_FLOAT_EQ(quad->m_size, 50.0f);
    EXPECT_EQ(quad->m_destBlend, 6);
    std::vector<std::string> shown;
    // Twenty images of six ticks make 120; the six further ticks show the first image again after
    // the wrap.
    for (int tick = 0; tick < 126; ++tick) {
        paw.Process();
        for (const std::string& name : names) {
            if (quad->m_texture == Texture(name)) {
                shown.push_back(name);
            }
        }
    }
    // A tick whose texture matched no name, or two names at once, would change this count. It has
    // to hold before the loop below indexes the vector by tick.
    ASSERT_EQ(shown.size(), 126u) << "one known image a tick";
    for (int tick = 0; tick < 126; ++tick) {
        // Tick 5 still gives image 0, tick 6 gives image 1, tick 119 image 19, and tick 120 gives
        // 20 % 20 = 0.
        EXPECT_EQ(shown[tick], names[(tick / 6) % 20]) << "tick " << tick;
    }
    EXPECT_EQ(quad->m_age, 126);
    EXPECT_TRUE(paw.IsAlive());
    paw.ReleaseParticles();
    EXPECT_TRUE(paw.m_quads.empty());
}

TEST_F(PlacedEffectsTest, ADelayOfZeroAfterUpdateEmittersFlipsEveryTickFromTheFirstImage) {
    CEvilsPawEffect paw;
    paw.Init();
    for (int tick = 0; tick < 9; ++tick) {
        paw.Process();
    }
    // Nine ticks are past the first hold of six and short of the second, so the index stands at 1
    // and the reset to 0 below can be seen.
    ASSERT_EQ(paw.m_flipIndex, 1);
    paw.m_flipDelay = 0;
    paw.m_quadSize = 20;
    // An odd value, so that finding 255 afterwards proves UpdateEmitters set the alpha again.
    paw.m_quads[0]->m_alpha = 3;
    paw.UpdateEmitters();
    EXPECT_EQ(paw.m_flipIndex, 0);
    EXPECT_FLOAT_EQ(paw.m_quads[0]->m_size, 20.0f);
    EXPECT_EQ(paw.m_quads[0]->m_alpha, 255);
    for (int tick = 1; tick <= 25; ++tick) {
        paw.Process();
        // With no delay the index moves on every call: 19 at tick 19, 0 at tick 20 and 5 at tick
        // 25.
        EXPECT_EQ(paw.m_flipIndex, tick % 20);
    }
    paw.ReleaseParticles();
}

TEST_F(PlacedEffectsTest, TheQuadSitsFortyUnitsAboveTheEffectUpsideDownAndScaled) {
    CEvilsPawEffect paw;
    paw.m_pos = C3dVector{5.0f, 2.0f, -7.0f};
    paw.Init();
    paw.Process();
    const CParticle& quad = *paw.m_quads[0];
    EXPECT_FLOAT_EQ(quad.m_pos.x, 5.0f);
    // World y grows downwards, so forty units above y = 2 is 2 - 40 = -38.
    EXPECT_FLOAT_EQ(quad.m_pos.y, -38.0f);
    EXPECT_FLOAT_EQ(quad.m_pos.z, -7.0f);
    // Without a camera the tilt is 0: the size, turned half around z.
    EXPECT_NEAR(quad.m_transform.m[0][0], -50.0f, 1e-3f);
    // A half turn around z multiplies x and y by cos 180 = -1, hence the size of 50 with its sign
    // changed; z is neither scaled nor turned.
    EXPECT_NEAR(quad.m_transform.m[1][1], -50.0f, 1e-3f);
    EXPECT_NEAR(quad.m_transform.m[2][2], 1.0f, 1e-5f);
    paw.ReleaseParticles();
}

TEST_F(PlacedEffectsTest, AnAnimatedParticleOfSetOneShowsItsFiveImagesEightTicksEach) {
    WriteTextures({"EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp"});
    CAnimatedEmitterEffect emitter;
    EXPECT_EQ(emitter.m_type, 1073);
    EXPECT_EQ(emitter.m_particleCount, 4);
    EXPECT_FLOAT_EQ(emitter.m_rateMax, 3.0f);
    EXPECT_FLOAT_EQ(emitter.m_velocityMin.x, -3.0f);
    EXPECT_EQ(emitter.m_textureName, "smoke2.bmp") << "the emitter's other defaults stay";
    // One particle and single-valued ranges: only the set is drawn.
    emitter.m_particleCount = 1;
    emitter.m_lifeMin = emitter.m_lifeMax = 4.0f;
    emitter.m_sizeMin = emitter.m_sizeMax = 10.0f;
    emitter.m_velocityMin = emitter.m_velocityMax = C3dVector{0.0f, 0.0f, 0.0f};
    emitter.m_rateMin = emitter.m_rateMax = 60.0f;
    // The second scripted draw picks the texture set, as 3 % 2 = 1. The pick happens in the first
    // Update and not in Init, which is why the field is still 0 before the loop and 1 after age 0.
    ScriptRandom({0, 3});
    emitter.Init();
    CParticle* p = emitter.m_particles.at(0);
    EXPECT_FLOAT_EQ(p->m_work[3].f, 0.0f);
    // The five entries of the set use three files, a, b, c, a, b. The sixth letter is the wrap
    // back to the start at age 40.
    const char* expected[] = {"a", "b", "c", "a", "b", "a"};
    for (int age = 0; age < 48; ++age) {
        emitter.Update(0);
        if (age == 0) {
            EXPECT_FLOAT_EQ(p->m_work[3].f, 1.0f) << "3 % 2";
        }
        EXPECT_EQ(p->m_texture, Texture(std::string("EFFECT\\plazma_") + expected[age / 8] + ".bmp")) << age;
    }
    EXPECT_EQ(emitter.m_textureSets[0][4], "EFFECT\\shockwave_e.bmp");
    ScriptRandom({0, 1, 0, 1});
    emitter.SetParticleCount(2);
    emitter.UpdateEmitters();
    // Sets appended to instead of refilled would hold ten names here.
    EXPECT_EQ(emitter.m_textureSets[0].size(), 5u) << "a rebuild fills the sets anew";
    EXPECT_EQ(emitter.m_textureSets[1].size(), 5u);
    emitter.ReleaseParticles();
}

TEST_F(PlacedEffectsTest, SmokeShowsNothingForFiftyTicksThenARandomNumberOfRisingPuffs) {
    CSprWriter spr;
    spr.AddPaletteImage(4, 4, std::vector<BYTE>(16, 1));
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    act.actions = {std::vector<CActWriterMotion>(4, motion)};
    WriteSprite(kSmokeSprite, spr, act);
    // The manager has to exist before the body launches through it, and it is destroyed after the
    // mode has ended.
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([this](CGameMode&) {
        // Placed at the culling centre, so that distance cannot be the reason why nothing is drawn
        // in the first fifty ticks.
        const C3dVector at = GetCullingCenter();
        auto* smoke =
            dynamic_cast<CSmokeEffect*>(CEffectMgr::GetInstance()->LaunchEffect(0, 44, at.x, at.y, at.z, 0, -1));
        ASSERT_NE(smoke, nullptr);
        ASSERT_EQ(smoke->m_puffs.size(), 4u);
        EXPECT_EQ(smoke->m_puffs[2]->m_data[1], 2);
        for (int tick = 0; tick < 50; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
            CEffectMgr::GetInstance()->RenderEffects();
            // The lists are not cleared between ticks, so an empty result also covers the ticks
            // before.
            ASSERT_TRUE(Queued().empty()) << "tick " << tick;
        }
        // Each puff draws its speed, its two angles, then the visible count (1 to 4).
        ScriptRandom({2, 15, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
        CEffectMgr::GetInstance()->ProcessEffects();
        // Four values go to each of the four puffs, and each respawn overwrites the shared count.
        // The last draw, 12, therefore decides, and it gives 2.
        EXPECT_EQ(smoke->m_visibleCount, 2);
        CSpriteParticle& puff = *smoke->m_puffs[0];
        EXPECT_FLOAT_EQ(puff.m_frameDelay, 0.5f);
        EXPECT_EQ(puff.m_age, 1);
        EXPECT_EQ(puff.m_alpha, 255);
        CEffectMgr::GetInstance()->RenderEffects();
        EXPECT_EQ(Queued().size(), 2u) << "two of the four puffs";
        // The puff has been respawned but not yet seen to move; this further tick is the one that
        // shows its first step.
        CEffectMgr::GetInstance()->ProcessEffects();
        // Tilted 90 degrees from the level: straight up (y grows downwards) by the speed.
        EXPECT_NEAR(puff.m_offset.y, -0.5f, 1e-4f);
        EXPECT_NEAR(std::hypot(puff.m_offset.x, puff.m_offset.z), 0.0f, 1e-4f);
        EXPECT_NEAR(puff.m_transform.m[3][1], -9.5f, 1e-4f) << "drawn nine units up plus its offset";
        EXPECT_FLOAT_EQ(puff.m_rotation, 0.75f);
        // Two calls came before, so these 34 bring the total since the respawn to 36, by which
        // point the alpha has lost 15 of its 255.
        for (int tick = 2; tick < 36; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        EXPECT_EQ(puff.m_alpha, 240) << "fading from age 35";
    });
    CEffectMgr::DestroyInstance();
}

TEST_F(PlacedEffectsTest, VisibleCountFourComesOnlyFromTheTopStep) {
    CSmokeEffect smoke;
    smoke.Init();
    const struct {
        int draw;
        int visible;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {29, 3}, {30, 4}, {31, 1}};
    // The values follow draw % 31 / 10 + 1 in whole numbers: 0 to 9 give 1, 29 gives 3, 30 alone
    // gives 4, and 31 wraps round to 1. Four puffs are thus ten times rarer than any other count.
    for (const auto& c : cases) {
        // The first three values feed the speed and the two angles; the fourth is the draw under
        // test.
        ScriptRandom({0, 0, 0, c.draw});
        smoke.RespawnPuff(smoke.m_puffs[0]);
        EXPECT_EQ(smoke.m_visibleCount, c.visible) << c.draw;
    }
    smoke.ReleaseParticles();
}

// An effect with no owner set stays alive by itself. With an owner, its life depends on finding
// that actor.
TEST_F(PlacedEffectsTest, SmokeWithAnOwnerEndsWhenTheOwnerIsGone) {
    RunInGame([this](CGameMode& mode) {
        AddActor(mode, 77, 0.0f, 0.0f);
        CSmokeEffect owned;
        owned.SetOwner(77);
        CSmokeEffect placed;
        EXPECT_TRUE(owned.IsAlive());
        EXPECT_TRUE(placed.IsAlive());
        // No actor 78 was added, so pointing the effect at it stands for an owner that has left,
        // without removing actor 77.
        owned.SetOwner(78);
        EXPECT_FALSE(owned.IsAlive());
    });
}

} // namespace
} // namespace fxtest
