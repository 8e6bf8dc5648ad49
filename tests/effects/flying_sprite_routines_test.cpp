// Flying sprites and sprite rings: the frames each id launches on, the flight set-up
// towards the target, the actions, colours and alphas, the ring's placement, the looping
// picture that restarts itself, and flights and drawings through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

const std::string kSpriteFolder = "\xC0\xCC\xC6\xD1\xC6\xAE\\"; // the effect sprite folder
const std::string kFist = kSpriteFolder + "\xB3\xB2_\xB7\xCE\xC4\xCF\xC6\xAE\xC6\xDD\xC4\xA1";

class FlyingSpriteTest : public RoutineTest {
protected:
    // A sprite of 16 actions with two frames each under the name given.
    void WriteSpriteNamed(const std::string& name) {
        CSprWriter spr;
        spr.AddPaletteImage(4, 4, std::vector<BYTE>(16, 1));
        CActWriterFile act;
        CActWriterMotion motion;
        CActClip clip;
        clip.spriteIndex = 0;
        motion.clips = {CActWriterClip{clip, 0, 0}};
        act.actions = std::vector<std::vector<CActWriterMotion>>(16, std::vector<CActWriterMotion>(2, motion));
        WriteSprite(name, spr, act);
    }

    static std::vector<CEffectPrim*> PrimsWithId(const CGameMode& mode, int primId) {
        std::vector<CEffectPrim*> out;
        for (CEffectPrim* prim : Prims(mode)) {
            if (prim->m_primId == primId) {
                out.push_back(prim);
            }
        }
        return out;
    }
};

bool EndsWith(const char* text, const std::string& tail) {
    const std::string s = text != nullptr ? text : "";
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "first, ..., last" one launch of `primId` a tick.
std::string EachTick(std::initializer_list<int> ticks, const char* primId) {
    std::string out;
    for (int tick : ticks) {
        out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + primId;
    }
    return out;
}

TEST_F(FlyingSpriteTest, EachIdLaunchesOnItsFrames) {
    struct Case {
        int id;
        std::string launches; // ticks 0..19
        bool follows;
    } cases[] = {
        {806, EachTick({0, 2, 4, 6}, "5"), false},
        {935, EachTick({0, 2, 4, 6}, "5"), false},
        {891, EachTick({0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15}, "5"), false},
        {913, EachTick({0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15}, "5"), false},
        {363, "0:5", true},
        {545, "0:5", true},
        {901, "0:167 1:167", true},
        {941, "0:167 1:167", true},
        {1240, "0:168", true},
        {851, EachTick({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "152"), true},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 4.0f, 4.0f);
            DrawsAlways(1);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr) << c.id;
            effect->m_duration = 200;
            actor.m_pos.x = 9.0f; // the owner moves after the launch
            EXPECT_EQ(Launches(*effect, 20), c.launches) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, c.follows ? 9.0f : 4.0f) << c.id;
        });
    }
}

// The fist flies from the effect to the target in 20 frames, 15 above the ground; the
// first draws in the action file's colours, the others fainter.
TEST_F(FlyingSpriteTest, RocketPunchesFlyAtTheTargetWithFainterAfterImages) {
    WriteSpriteNamed(kFist);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        CTesEffect* effect = actor.LaunchEffect(806, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_targetPos = {30.0f, 0.0f, 40.0f};
        for (int tick = 0; tick <= 6; ++tick) {
            RunAt(*effect, tick);
        }
        const std::vector<CEffectPrim*> fists = PrimsOf(*effect);
        ASSERT_EQ(fists.size(), 4u);
        const float alphas[] = {-1.0f, 60.0f, 40.0f, 20.0f};
        for (std::size_t i = 0; i < fists.size(); ++i) {
            const CEffectPrim& fist = *fists[i];
            EXPECT_EQ(fist.m_duration, 20);
            EXPECT_EQ(fist.m_flags & 0x100u, 0x100u);
            EXPECT_EQ(fist.m_flags & 0x200u, i == 0 ? 0x200u : 0u) << i;
            EXPECT_FLOAT_EQ(fist.m_posOffset.y, -15.0f);
            EXPECT_NEAR(fist.m_dist, -50.0f / 20.0f, 1e-4f) << "the distance in 20 frames";
            EXPECT_GE(fist.CRenderObject::m_angle, 0.0f);
            EXPECT_FLOAT_EQ(fist.m_curSize, 1.0f);
            EXPECT_EQ(fist.m_frameDelay, 1);
            EXPECT_EQ(fist.m_renderFlag, 1) << "the default list";
            EXPECT_TRUE(EndsWith(fist.GetSprName(), ".spr"));
            if (i > 0) {
                EXPECT_FLOAT_EQ(fist.m_alpha, alphas[i]) << i;
            }
            // The heading runs from the effect to the target.
            const C3dVector step = fist.m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, fist.m_dist});
            EXPECT_NEAR(step.x, 30.0f / 20.0f, 1e-2f) << "turned by whole degrees";
            EXPECT_NEAR(step.z, 40.0f / 20.0f, 1e-2f);
        }
    });
}

// The action follows the angle from the target to the effect plus the camera's longitude.
TEST_F(FlyingSpriteTest, TheFistsActionFollowsTheViewAngle) {
    std::int16_t base = 0;
    AngleFromVectorByTable(0.0f - 30.0f, 0.0f - 0.0f, &base);
    struct Case {
        int seen; // the angle the camera sees
        int action;
    } cases[] = {{45, 0}, {0, 0}, {89, 0}, {90, 6}, {135, 6}, {180, 4}, {269, 4}, {270, 2}, {359, 2}};
    for (const Case& c : cases) {
        const float longitude = static_cast<float>((c.seen - base + 720) % 360);
        RunInGame(
            [&](CGameMode& mode) {
                CGameActor& actor = AddActor(mode, 5);
                CTesEffect* effect = actor.LaunchEffect(806, 0, 0, 0, 0);
                ASSERT_NE(effect, nullptr);
                effect->m_targetPos = {30.0f, 0.0f, 0.0f};
                RunAt(*effect, 0);
                EXPECT_EQ(PrimsOf(*effect).at(0)->m_curAction, c.action) << c.seen;
            },
            longitude);
    }
}

// Through the game mode's frame: a fist whose target lies within 3 units ends on its
// first frame; one aimed far keeps flying.
TEST_F(FlyingSpriteTest, ARocketPunchAtItsTargetEndsOnItsFirstFrame) {
    WriteSpriteNamed(kFist);
    struct Case {
        float targetX;
        std::size_t fistsLeft;
    } cases[] = {{2.0f, 0}, {60.0f, 1}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(806, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_targetPos = {c.targetX, 0.0f, 0.0f};
            Frame(mode, 1);
            Frame(mode, 1);
            EXPECT_EQ(PrimsWithId(mode, 5).size(), c.fistsLeft) << c.targetX;
        });
    }
}

// The green fists: one colour, alphas 200, 120, 40 and -40; the last after-image packs
// its alpha clamped to 0 (invisible), not as its low byte.
TEST_F(FlyingSpriteTest, GreenFistsFadeAndTheLastDrawsInvisible) {
    WriteSpriteNamed(kFist);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(935, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_targetPos = {0.0f, 0.0f, 80.0f};
        for (int tick = 0; tick <= 6; ++tick) {
            RunAt(*effect, tick);
        }
        const std::vector<CEffectPrim*> fists = PrimsOf(*effect);
        ASSERT_EQ(fists.size(), 4u);
        const float alphas[] = {200.0f, 120.0f, 40.0f, -40.0f};
        const std::uint32_t packed[] = {200, 120, 40, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            const CEffectPrim& fist = *fists[i];
            EXPECT_FLOAT_EQ(fist.m_alpha, alphas[i]);
            EXPECT_EQ(fist.m_red, 105);
            EXPECT_EQ(fist.m_green, 255);
            EXPECT_EQ(fist.m_blue, 105);
            EXPECT_EQ(fist.m_parts[0].color >> 24, packed[i]) << i;
            EXPECT_EQ(fist.m_parts[0].color & 0xFFFFFFu, 0x69FF69u);
        }
        // A step of the last after-image keeps it invisible.
        ASSERT_TRUE(fists[3]->OnProcess());
        EXPECT_EQ(fists[3]->m_parts[0].color >> 24, 0u);
    });
}

// The volley: three bursts aimed straight, 5 degrees one way and 5 the other, fading
// within each burst; the sound plays at the listener on frame 5.
TEST_F(FlyingSpriteTest, TheFireballVolleyAimsItsThreeBurstsApart) {
    struct Case {
        int id;
        int blues[3][3];
    } cases[] = {
        {891, {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}}},
        {913, {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}}},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            std::vector<std::string> heard;
            fx::SetWaveSink([&](const char* wave, float x, float, float z) {
                heard.push_back(std::to_string(m_tick) + ":" + wave + "@" + std::to_string(static_cast<int>(x)) + "," +
                                std::to_string(static_cast<int>(z)));
            });
            CGameActor& actor = AddActor(mode, 5, 20.0f, 20.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_targetPos = {20.0f, 0.0f, 80.0f}; // facing 180: no turn wraps
            for (int tick = 0; tick < 16; ++tick) {
                RunAt(*effect, tick);
            }
            fx::SetWaveSink({});
            EXPECT_EQ(heard, (std::vector<std::string>{"5:effect\\EF_FireBall.wav@0,0"}));
            const std::vector<CEffectPrim*> balls = PrimsOf(*effect);
            ASSERT_EQ(balls.size(), 12u);
            const float straight = balls[0]->m_angle;
            const int turns[] = {0, -5, 5};
            const float alphas[] = {200.0f, 160.0f, 120.0f, 80.0f};
            for (std::size_t i = 0; i < balls.size(); ++i) {
                const CEffectPrim& ball = *balls[i];
                const std::size_t burst = i / 4;
                EXPECT_NEAR(ball.m_angle, straight - static_cast<float>(turns[burst]), 1e-3f) << i;
                float facing = 180.0f + ball.m_angle;
                facing = facing < 0.0f ? facing + 360.0f : facing;
                EXPECT_NEAR(ball.CRenderObject::m_angle, facing, 1e-3f) << i;
                EXPECT_FLOAT_EQ(ball.m_alpha, alphas[i % 4]) << i;
                EXPECT_EQ(ball.m_red, c.blues[burst][0]) << c.id << " " << i;
                EXPECT_EQ(ball.m_green, c.blues[burst][1]);
                EXPECT_EQ(ball.m_blue, c.blues[burst][2]);
                EXPECT_EQ(ball.m_flags & 0x120u, 0x120u);
                EXPECT_EQ(ball.m_renderFlag, 5);
                EXPECT_EQ(ball.m_duration, 20);
                EXPECT_NEAR(ball.m_dist, -3.0f, 1e-4f);
                EXPECT_EQ(ball.m_curAction, 0);
            }
        });
    }
}

TEST_F(FlyingSpriteTest, EventSpritesPickSpriteActionAndDelayByKind) {
    const std::string heart = kSpriteFolder + "heartday";
    const std::string heart05 = kSpriteFolder + "05heartday";
    const std::string fast = kSpriteFolder + "fast";
    const std::string ts2 = kSpriteFolder + "ts2effect";
    for (const std::string& name : {heart, heart05, fast, ts2}) {
        WriteSpriteNamed(name);
    }
    struct Case {
        int id;
        std::string sprite;
        int action;
        int delay;
        int renderFlag;
    } cases[] = {{363, heart, 0, 2, 1},  {364, heart, 1, 2, 1},   {509, heart05, 0, 4, 1},
                 {519, fast, 0, 4, 1}, {545, ts2, 0, 4, 0x201}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            EXPECT_EQ(TakeSounds(), "0:effect\\heartday.wav");
            const CEffectPrim& sprite = *PrimsOf(*effect).at(0);
            EXPECT_TRUE(EndsWith(sprite.GetSprName(), c.sprite.substr(kSpriteFolder.size()) + ".spr")) << c.id;
            EXPECT_EQ(sprite.m_curAction, c.action) << c.id;
            EXPECT_EQ(sprite.m_frameDelay, c.delay) << c.id;
            EXPECT_EQ(sprite.m_renderFlag, c.renderFlag) << c.id;
            EXPECT_EQ(sprite.m_flags & 0x200u, 0x200u);
            EXPECT_EQ(sprite.m_duration, effect->m_duration);
            EXPECT_EQ(sprite.m_isLoop, 0);
        });
    }
}

// Two frames of four sprites: eight on a circle of radius 5, 45 degrees apart.
TEST_F(FlyingSpriteTest, TheSpriteRingSetsEightSpritesOnACircle) {
    struct Case {
        int id;
        int look;
        const char* sprite;
    } cases[] = {{901, 0, "m_ef03.spr"}, {923, 1, "m_ef03.spr"}, {941, 4, "m_ef05.spr"}};
    WriteSpriteNamed(kSpriteFolder + "m_ef03");
    WriteSpriteNamed(kSpriteFolder + "m_ef05");
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            RunAt(*effect, 1);
            const std::vector<CEffectPrim*> rings = PrimsOf(*effect);
            ASSERT_EQ(rings.size(), 2u);
            for (int f = 0; f < 2; ++f) {
                const CEffectPrim& ring = *rings[static_cast<std::size_t>(f)];
                EXPECT_TRUE(EndsWith(ring.GetSprName(), c.sprite)) << c.id;
                EXPECT_EQ(ring.m_renderFlag, 5);
                EXPECT_EQ(ring.m_flags & 0x200u, 0x200u);
                EXPECT_EQ(ring.m_frameDelay, 4);
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& layer = ring.m_scratch[k];
                    const int spin = 45 * (4 * f + k);
                    EXPECT_EQ(layer.kind, 1);
                    EXPECT_EQ(layer.angle, spin);
                    EXPECT_NEAR(layer.points[0].x, CosDeg(spin) * 5.0f, 1e-5f) << spin;
                    EXPECT_NEAR(layer.points[0].z, SinDeg(spin) * 5.0f, 1e-5f) << spin;
                    EXPECT_FLOAT_EQ(layer.points[0].y, -5.0f);
                    EXPECT_FLOAT_EQ(layer.values[0], 0.3f);
                    EXPECT_EQ(layer.flags[0], c.look) << c.id;
                }
            }
        });
    }
}

// The looping picture and its effect start again one frame before the end, so both run
// until the owner goes; through the game mode's frame.
TEST_F(FlyingSpriteTest, TheDigitalSpaceRunsUntilItsOwnerGoes) {
    WriteSpriteNamed(kSpriteFolder + "digital_space\\digital_space");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(1240, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_duration = 10;
        Frame(mode, 1);
        const std::vector<CEffectPrim*> pictures = PrimsWithId(mode, 168);
        ASSERT_EQ(pictures.size(), 1u);
        const CEffectPrim& picture = *pictures[0];
        EXPECT_EQ(picture.m_renderFlag, 0x209);
        EXPECT_EQ(picture.m_frameDelay, 8);
        EXPECT_EQ(picture.m_isLoop, 1);
        EXPECT_TRUE(EndsWith(picture.GetSprName(), "digital_space.spr"));
        for (int i = 0; i < 35; ++i) {
            Frame(mode, 1);
        }
        const std::vector<CTesEffect*> effects = Effects(mode);
        EXPECT_NE(std::find(effects.begin(), effects.end(), effect), effects.end()) << "the effect outlives its duration";
        EXPECT_EQ(PrimsWithId(mode, 168).size(), 1u) << "and so does its picture";
        EXPECT_LT(effect->m_stateCnt, 10);
    });
}

// Another argument launches the picture without a sprite: it draws nothing.
TEST_F(FlyingSpriteTest, ALoopingPictureWithoutASpriteDrawsNothing) {
    WriteSpriteNamed(kSpriteFolder + "digital_space\\digital_space");
    m_mapEffectEmitter = false;
    for (int id : {1240, 7}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(1240, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_stateCnt = 1; // past the entry's own launch
            Frame(mode, 1);
            const std::size_t without = m_drawn.size();
            effect->m_stateCnt = 0;
            effect->EffectDigitalSpace(id);
            effect->m_stateCnt = 3;
            ASSERT_EQ(PrimsWithId(mode, 168).size(), 1u);
            Frame(mode, 1);
            EXPECT_EQ(m_drawn.size() > without, id == 1240) << id;
        });
    }
}

TEST_F(FlyingSpriteTest, ForestmaidsDrawTwelveWanderAnglesPerLayer) {
    WriteSpriteNamed("\xB8\xF3\xBD\xBA\xC5\xCD\\forestmaid");
    for (int id : {851, 852}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            std::vector<int> draws;
            for (int i = 0; i < 48; ++i) {
                draws.push_back(i * 7);
            }
            ScriptRandom(draws);
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u);
            const CEffectPrim& maid = *PrimsOf(*effect).at(0);
            EXPECT_EQ(maid.m_primId, 152);
            EXPECT_EQ(maid.m_renderFlag, 0x201);
            EXPECT_FLOAT_EQ(maid.m_curSize, 0.3f);
            EXPECT_FLOAT_EQ(maid.m_alpha, 0.0f);
            EXPECT_EQ(maid.m_frameDelay, 8);
            EXPECT_EQ(maid.m_curAction, 0);
            EXPECT_TRUE(EndsWith(maid.GetSprName(), "forestmaid.spr"));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = maid.m_scratch[k];
                EXPECT_EQ(layer.kind, 1);
                EXPECT_FLOAT_EQ(layer.radius, 2.0f);
                EXPECT_EQ(layer.flags[0], id == 851 ? 0 : 2);
                for (int i = 0; i < 12; ++i) {
                    EXPECT_FLOAT_EQ(layer.values[i], static_cast<float>((12 * k + i) * 7)) << k << " " << i;
                }
            }
        });
    }
}

} // namespace
} // namespace fxtest
