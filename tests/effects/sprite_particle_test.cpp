/*
 * Draws sprite particles into a recorded render queue and checks the primitives that arrive there.
 * The fixture writes one small sprite and action file, and a helper hands out particles already
 * bound to it. A test then sets the particle's fields directly, calls Render and reads the queue,
 * which keeps growing until ClearLists empties it. Motion, age and life are thus inputs chosen by
 * the test, not results of game ticks. The last test draws nothing and follows the resource locks
 * through freeing and reuse.
 */
#include <gtest/gtest.h>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"

namespace {

using fxtest::Project;

// Actions of the fixture sprite "spark".
enum {
    kTenMotions = 0,   // ten motions, one palette clip each
    kThreeMotions = 1, // three motions
    kGappedClips = 2,  // one motion: palette image 0, a clip without an image, palette image 1
    kTrueColour = 3,   // the 32-bit image: motion 0 plain, motion 1 mirrored with its own colour
    kActionCount = 4,
};

CActWriterMotion Motion(std::vector<CActClip> clips) {
    CActWriterMotion motion;
    for (const CActClip& clip : clips) {
        motion.clips.push_back(CActWriterClip{clip, 0, 0});
    }
    return motion;
}

// Type 0 picks a palette image and type 1 a 32-bit image, with the index counting within that
// type. So Clip(0, 1) is the 2 x 2 palette image and Clip(1, 0) the 20 x 10 one, while index -1
// means no image.
CActClip Clip(int type, int index, DWORD mirror = 0) {
    CActClip clip;
    clip.spriteType = type;
    clip.spriteIndex = index;
    clip.mirror = mirror;
    return clip;
}

class SpriteParticles : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartRecording();
        CSprWriter spr;
        RawPalette palette{};
        // A palette entry takes four bytes, red first, so index 1 starts at byte 4 and the green
        // of index 2 is byte 2 * 4 + 1 = 9.
        palette[4] = 0xFF; // index 1: red
        palette[9] = 0xFF; // index 2: green
        spr.SetPalette(palette);
        spr.AddPaletteImage(4, 2, std::vector<BYTE>(8, 1));
        spr.AddPaletteImage(2, 2, std::vector<BYTE>(4, 2));
        spr.Add32BitImage(20, 10, std::vector<DWORD>(200, 0xFF3060C0));
        CActWriterFile act;
        act.actions.resize(kActionCount);
        act.actions[kTenMotions].assign(10, Motion({Clip(0, 0)}));
        act.actions[kThreeMotions].assign(3, Motion({Clip(0, 0)}));
        act.actions[kGappedClips] = {Motion({Clip(0, 0), Clip(0, -1), Clip(0, 1)})};
        CActClip coloured = Clip(1, 0, 1);
        coloured.r = 10;
        coloured.g = 20;
        coloured.b = 30;
        coloured.a = 255;
        act.actions[kTrueColour] = {Motion({Clip(1, 0)}), Motion({coloured})};
        WriteSprite("spark", spr, act);
    }

    // The caller must hand the particle back with FreeParticle. The checks are EXPECT because
    // ASSERT returns without a value, which a function returning a pointer does not allow; after a
    // failed load the test therefore still goes on.
    CSpriteParticle* Spark(int renderFlags = 5) {
        CSpriteParticle* p = NewSpriteParticle(C3dVector{0.0f, 0.0f, 0.0f}, renderFlags);
        p->SetSprite("spark.spr");
        p->SetAction("spark.act");
        EXPECT_NE(p->m_spr, nullptr);
        EXPECT_NE(p->m_act, nullptr);
        return p;
    }
};

// The expectations fit a delay cut down to whole ticks: 2.9 acts as 2, so age 2 steps (2 % 2 = 0)
// and age 3 does not (3 % 2 = 1). A delay that cuts to 0 steps even at age 0, where a delay of 3
// does not.
TEST_F(SpriteParticles, TheMotionStepsWhenTheAgeIsAPositiveMultipleOfTheDelay) {
    struct Case {
        float delay;
        int age;
        bool steps;
    };
    const Case
        cases[] =
            {
                {3.0f, 0, false}, {3.0f, 1, false}, {3.0f, 2, false}, {3.0f, 3, true},
                {3.0f, 4, false}, {3.0f, 6, true},  {2.9f, 2, true},  {2.9f, 3, false},
                {0.0f, 0, true},  {0.0f, 7, true},  {0.5f, 1, true}, // a delay under one tick steps on every draw
            };
    RunInGame([&](CGameMode&) {
        CSpriteParticle* p = Spark();
        p->m_action = kTenMotions;
        for (const Case& c : cases) {
            // Set again for each case because a stepping draw leaves 5 behind. Motion 4 of ten is
            // far from the last, so the end mode cannot affect the result.
            p->m_motion = 4;
            p->m_frameDelay = c.delay;
            p->m_age = c.age;
            p->Render();
            EXPECT_EQ(p->m_motion, c.steps ? 5 : 4) << "delay " << c.delay << " age " << c.age;
        }
        FreeParticle(p);
    });
}

// One draw of a new particle already steps: END_ONCE goes from 1 to 2. A step from the last
// motion, 2, leads to 3, which END_LOOP turns into 0 and END_HOLD keeps at 2, while END_ONCE
// leaves 3, sets life to -1 and draws nothing. END_FROZEN does not step, so 1 stays 1.
TEST_F(SpriteParticles, PastTheLastMotionEachEndModeDoesItsOwnThing) {
    struct Case {
        int endMode;
        int startMotion;
        int motion;
        float life;
        std::size_t drawn;
    };
    const Case cases[] = {
        {CSpriteParticle::END_LOOP, 2, 0, 0.0f, 1}, {CSpriteParticle::END_ONCE, 2, 3, -1.0f, 0},
        {CSpriteParticle::END_ONCE, 1, 2, 0.0f, 1}, // the last motion itself still draws
        {CSpriteParticle::END_HOLD, 2, 2, 0.0f, 1}, {CSpriteParticle::END_FROZEN, 1, 1, 0.0f, 1},
    };
    RunInGame([&](CGameMode&) {
        for (const Case& c : cases) {
            CSpriteParticle* p = Spark();
            p->m_action = kThreeMotions;
            p->m_endMode = c.endMode;
            p->m_motion = c.startMotion;
            g_renderer->ClearLists();
            p->Render();
            EXPECT_EQ(p->m_motion, c.motion) << "mode " << c.endMode;
            EXPECT_EQ(p->m_life, c.life) << "mode " << c.endMode;
            EXPECT_EQ(Queued().size(), c.drawn) << "mode " << c.endMode;
            FreeParticle(p);
        }
    });
}

TEST_F(SpriteParticles, AClipWithoutAnImageIsSkippedAndLaterClipsLieSlightlyFurtherBack) {
    RunInGame([&](CGameMode&) {
        CSpriteParticle* p = Spark();
        p->m_action = kGappedClips;
        p->m_endMode = CSpriteParticle::END_FROZEN;
        p->Render();
        ASSERT_EQ(Queued().size(), 2u);
        const CScreenVertex& first = Queued()[0]->vertices[0];
        const CScreenVertex& third = Queued()[1]->vertices[0];
        EXPECT_NEAR(first.rhw, 1.0f / 101.0f, 1e-7f) << "clip 0 keeps its projected depth";
        // A clip's place in the list adds 0.00001 to rhw, and the skipped clip still uses up its
        // place, so clip 2 gets 2 * 0.00001. Counting only drawn clips would give 0.00001, far
        // outside the tolerance.
        EXPECT_NEAR(third.rhw - first.rhw, 0.00002f, 1e-7f) << "clip 2, two steps";
        // Depth has to follow the shifted rhw, or the two would disagree. For 1 / rhw = 101 the
        // formula gives about 0.907; it is 0 at a distance of 10 and 1 at 1500.
        EXPECT_NEAR(third.z, (1.0f / third.rhw - 10.0f) * (1500.0f / 1490.0f) * third.rhw, 1e-5f);

        g_renderer->ClearLists();
        p->m_depthBias = 0.25f;
        p->Render();
        ASSERT_EQ(Queued().size(), 2u);
        EXPECT_NEAR(Queued()[0]->vertices[0].rhw, 1.0f / 101.0f + 0.25f, 1e-6f);
        FreeParticle(p);
    });
}

TEST_F(SpriteParticles, AClipIsPlacedBySpritePixelsAtASeventhOfAWorldUnit) {
    RunInGame([&](CGameMode&) {
        CSpriteParticle* p = Spark(0x101);
        p->m_action = kTenMotions;
        p->m_endMode = CSpriteParticle::END_FROZEN;
        p->Render();
        ASSERT_EQ(Queued().size(), 1u);
        const CActClip& clip = p->m_act->GetMotion(kTenMotions, 0)->clips[0];
        // The 4 x 2 image spans x .. x + 4 and y .. y + 2 sprite pixels; on a 320 x 240
        // screen both focal lengths are equal.
        const float x = static_cast<float>(clip.x);
        const float y = static_cast<float>(clip.y);
        const CScreenVertex* v = Queued()[0]->vertices;
        // Corner 0 is the top left and corner 3 the bottom right. The top edge takes the larger y,
        // and the quad measures 4 / 7 by 2 / 7 of a world unit.
        const fxtest::ScreenPoint topLeft = Project(x / 7.0f, (y + 2.0f) / 7.0f, 1.0f);
        const fxtest::ScreenPoint bottomRight = Project((x + 4.0f) / 7.0f, y / 7.0f, 1.0f);
        EXPECT_NEAR(v[0].x, topLeft.x, 1e-3f);
        EXPECT_NEAR(v[0].y, topLeft.y, 1e-3f);
        EXPECT_NEAR(v[3].x, bottomRight.x, 1e-3f);
        EXPECT_NEAR(v[3].y, bottomRight.y, 1e-3f);
        EXPECT_EQ(Queued()[0]->srcBlend, 5);
        EXPECT_EQ(Queued()[0]->destBlend, 6) << "flags other than 5 blend by inverse source alpha";
        FreeParticle(p);
    });
}

TEST_F(SpriteParticles, TextureAndUVsComeFromTheImageOrTheSpriteCacheAndMirroringSwapsU) {
    RunInGame([&](CGameMode&) {
        CSpriteParticle* p = Spark(5);
        p->m_endMode = CSpriteParticle::END_FROZEN;
        p->m_action = kTrueColour;
        p->Render();
        p->m_motion = 1;
        p->Render();
        p->m_action = kTenMotions;
        p->m_motion = 0;
        p->Render();
        ASSERT_EQ(Queued().size(), 3u);

        const CSprImage* trueColour = p->m_spr->GetSprite(1, 0);
        ASSERT_NE(trueColour->texture, nullptr);
        // The texture may be larger than the image, so the far edge is the image's share of it: in
        // a texture 32 wide it would be 20 / 32 = 0.625, not 1.
        const float u1 = 20.0f / static_cast<float>(trueColour->texture->GetWidth());
        const float v1 = 10.0f / static_cast<float>(trueColour->texture->GetHeight());
        const CRenderPrim* plain = Queued()[0];
        const CRenderPrim* mirrored = Queued()[1];
        EXPECT_EQ(plain->texture, trueColour->texture);
        EXPECT_EQ(plain->destBlend, 2) << "render flags 5 blend additively";
        EXPECT_FLOAT_EQ(plain->vertices[0].u, 0.0f);
        EXPECT_FLOAT_EQ(plain->vertices[1].u, u1);
        EXPECT_FLOAT_EQ(plain->vertices[0].v, v1) << "the top corners take the image's bottom";
        EXPECT_FLOAT_EQ(plain->vertices[2].v, 0.0f);
        EXPECT_FLOAT_EQ(mirrored->vertices[0].u, u1);
        EXPECT_FLOAT_EQ(mirrored->vertices[1].u, 0.0f);

        const CRenderPrim* cached = Queued()[2];
        CTexRect rect{};
        // The cache is searched by image and palette together. The same call fills rect with the
        // image's part of the page, so the page is checked before rect is used.
        CTexture* page = g_renderer->FindCachedSpriteImage(p->m_spr->GetSprite(0, 0), p->m_spr->m_palette, &rect);
        ASSERT_NE(page, nullptr) << "the palette image went into the sprite cache";
        EXPECT_EQ(cached->texture, page);
        EXPECT_FLOAT_EQ(cached->vertices[0].u, rect.u0);
        EXPECT_FLOAT_EQ(cached->vertices[3].u, rect.u1);
        EXPECT_FLOAT_EQ(cached->vertices[0].v, rect.v1);
        EXPECT_FLOAT_EQ(cached->vertices[3].v, rect.v0);
        FreeParticle(p);
    });
}

// The clip's alpha is 255, so multiplying by the particle's alpha and dividing by 255 gives the
// particle's alpha back, of which the low byte is kept: 510 is 0x1FE and becomes 0xFE, and -255
// ends in 0x01.
TEST_F(SpriteParticles, Bit0x200TakesTheClipsColourWithTheAlphasMultiplied) {
    struct Case {
        DWORD flags;
        int alpha;
        DWORD diffuse;
    };
    const Case cases[] = {
        {0, 255, 0xFF204060},                        // the particle's own colour
        {PARTICLE_FLAG_CLIP_COLOR, 255, 0xFF0A141E}, // the clip's
        {PARTICLE_FLAG_CLIP_COLOR, 0, 0x000A141E},
        {PARTICLE_FLAG_CLIP_COLOR, 510, 0xFE0A141E},  // the low byte, not spilled
        {PARTICLE_FLAG_CLIP_COLOR, -255, 0x010A141E}, // the low byte of -255
    };
    RunInGame([&](CGameMode&) {
        CSpriteParticle* p = Spark();
        p->m_action = kTrueColour;
        p->m_endMode = CSpriteParticle::END_FROZEN;
        p->SetColor(0x20, 0x40, 0x60);
        for (const Case& c : cases) {
            p->m_motion = 1;
            p->m_flags = c.flags;
            p->m_alpha = c.alpha;
            g_renderer->ClearLists();
            p->Render();
            ASSERT_EQ(Queued().size(), 1u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Queued()[0]->vertices[i].diffuse, c.diffuse) << c.flags << " " << c.alpha;
            }
        }
        FreeParticle(p);
    });
}

TEST_F(SpriteParticles, AnActionTheFileLacksOrAMissingResourceDrawsNothing) {
    RunInGame([&](CGameMode&) {
        // kActionCount is 4, the first action past the end. The cast is needed because the braced
        // list must hold a single type for the loop to deduce it.
        for (int action : {static_cast<int>(kActionCount), 99, -1}) {
            CSpriteParticle* p = Spark();
            p->m_action = action;
            p->m_motion = 0;
            p->Render();
            EXPECT_TRUE(Queued().empty()) << action;
            EXPECT_EQ(p->m_motion, 0) << action;
            FreeParticle(p);
        }
        CSpriteParticle* p = NewSpriteParticle(C3dVector{0.0f, 0.0f, 0.0f}, 5);
        p->SetSprite("spark.spr");
        p->SetAction("missing.act");
        EXPECT_EQ(p->m_act, nullptr);
        p->Render();
        EXPECT_TRUE(Queued().empty());
        FreeParticle(p);
    });
}

TEST_F(SpriteParticles, HeldResourcesAreLockedOnceAndGivenBackOnReuse) {
    CSpriteParticle* p = Spark();
    CSprRes* spr = p->m_spr;
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->GetLockCount(), 1);
    p->SetSprite("spark.spr");
    EXPECT_EQ(spr->GetLockCount(), 1) << "the old lock is given back before the new one is taken";
    FreeParticle(p);
    EXPECT_EQ(spr->GetLockCount(), 1) << "a returned particle is not reset";
    // The freed particle has to be the next one handed out, or the checks below would say nothing
    // about its lock. Taking it again, not freeing it, is what releases the resource.
    ASSERT_EQ(NewSpriteParticle(C3dVector{0.0f, 0.0f, 0.0f}, 5), p);
    EXPECT_EQ(p->m_spr, nullptr);
    EXPECT_EQ(spr->GetLockCount(), 0);
    FreeParticle(p);
}

} // namespace
