// The wind, slash and sonic blades and the lens flares: the blades each routine sets out,
// the actor id the following winds carry, and the entries that call them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Plays blade and flare effects on an actor and reads back the four layers of the primitives they
// launch. A test launches an effect, writes its target position and then runs its first tick,
// because the routine copies the target into the primitive at launch. Random values are scripted,
// and a script has to list its numbers in the order in which the routine draws them. The routines
// are looked at one by one first, then through the effect ids that call them, and at last through
// the game mode's own frames on a map.
constexpr float kX = 3.0f;
constexpr float kY = -2.0f;
constexpr float kZ = 4.0f;
// The backslash is escaped, so the 270 is plain text and not an octal escape. The last hex escape
// ends at the dot, which is no hex digit.
constexpr const char* kWind = "effect\\270\xB9\xD9\xB6\xF7.tga"; // "effect\270바람.tga"
constexpr const char* kPurple = "effect\\purpleslash.tga";

// The owner standing kY high.
CGameActor& Raised(CGameActor& actor) {
    // A height other than 0 lets the tests tell a blade placed relative to its owner from one
    // placed at a fixed height. The same actor is returned, so the call can wrap AddActor.
    actor.m_pos.y = kY;
    return actor;
}

// The blade layer's common start: in use, alpha 0, turning angle k.
void ExpectBlade(const PrimScratch& layer, int k, const std::string& what) {
    EXPECT_EQ(layer.kind, 1) << what;
    EXPECT_EQ(layer.alpha, 0) << what;
    EXPECT_EQ(layer.tilt, k) << what;
}

// Compares bytes and not numbers, because a target's y may hold the bits of an actor id. The id
// 2147483647 has the bits of a NaN, which as a float would not even equal itself.
bool SameBits(const C3dVector& a, const C3dVector& b) { return std::memcmp(&a, &b, sizeof(C3dVector)) == 0; }

// ---- Wind blade ----

TEST_F(RoutineTest, TheWindBladeTakesItsRadiusAndModesFromItsKind) {
    // Kinds 0 to 5 come in pairs that differ only in the side. The pair 2 and 3 is the narrow one,
    // with radius 6 in place of 25. Kinds outside 0 to 5 are treated as kind 2: both 7 and -1 give
    // side 0, look 2 and narrow 1.
    const struct {
        int kind;
        float radius;
        int side;
        int look;
        int narrow;
    } cases[] = {
        {0, 25.0f, 0, 0, 0}, {1, 25.0f, 1, 0, 0}, {2, 6.0f, 0, 2, 1}, {3, 6.0f, 1, 2, 1},
        {4, 25.0f, 0, 3, 0}, {5, 25.0f, 1, 3, 0}, {7, 6.0f, 0, 2, 1}, {-1, 6.0f, 0, 2, 1},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            // 553 serves only to get an effect object with an owner. Its entry is not run, so the
            // list holds nothing but what the direct calls below add.
            CTesEffect* effect = actor.LaunchEffect(553, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{20.0f, 7.0f, 30.0f};
            effect->EffectWindBlade(kWind, c.kind);
            // The second call stands for a later frame and must add nothing, so the size of 1
            // checked below covers both calls.
            effect->m_stateCnt = 1;
            effect->EffectWindBlade(kWind, c.kind);
            ASSERT_EQ(effect->m_primList.size(), 1u) << "frame 0 only";
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 122);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, 200);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture(kWind));
            EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
            EXPECT_FLOAT_EQ(p.m_pos.x, kX);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "kind " + std::to_string(c.kind) + " blade " + std::to_string(k);
                ExpectBlade(layer, k, what);
                EXPECT_EQ(layer.tick, 0) << what;
                EXPECT_FLOAT_EQ(layer.points[0].x, kX) << what;
                // The blades start 10 above the owner, up being -y: from -2 to -12.
                EXPECT_FLOAT_EQ(layer.points[0].y, kY - 10.0f) << what;
                EXPECT_FLOAT_EQ(layer.points[0].z, kZ) << what;
                EXPECT_EQ(layer.angle, 0) << what;
                EXPECT_FLOAT_EQ(layer.values[1], 2.0f) << what;
                EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
                EXPECT_EQ(layer.flags[0], 0) << what;
                EXPECT_EQ(layer.flags[1], 0) << what;
                EXPECT_EQ(layer.flags[2], c.side) << what;
                EXPECT_EQ(layer.flags[3], c.look) << what;
                EXPECT_EQ(layer.flags[4], c.narrow) << what;
            }
        }
    });
}

// The actor the following winds are after: its id rides in the y of the target, all 32
// bits of it, so ids a float cannot count to still find their actor.
TEST_F(RoutineTest, TheFollowingWindsCarryTheTargetsIdBitForBit) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; turned into a float by
    // value it would become 16777216. 110000123 would likewise become 110000120. 77 covers the
    // other end, as its bits read as a float are a number just above 0.
    const struct {
        int id;
        bool listed; // an actor with that id stands in the world
    } targets[] = {{16777217, true}, {110000123, true}, {2147483647, true}, {16777219, false}, {77, true}};
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        CWorld& world = *mode.GetWorld();
        for (const auto& t : targets) {
            // 16777219 is given no actor, so the lookup at the end has to return null for it and
            // not some other actor with a near id.
            CGameActor* target = t.listed ? &AddActor(mode, t.id, 40.0f, 40.0f) : nullptr;
            for (int effectId : {553, 624, 621}) {
                const std::string what = std::to_string(effectId) + " after " + std::to_string(t.id);
                CTesEffect* effect = actor.LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
                // 621 launches one blade set per level and would launch none at level 0, which
                // would fail the check that the list is not empty.
                effect->HandleMsg(nullptr, EM_SET_LEVEL, 1, 0, 0);
                // x and z are odd values on purpose of being told apart: the whole vector must
                // arrive unchanged, not just the id in its y.
                effect->m_targetPos = C3dVector{12.5f, ActorIdToSlot(t.id), -3.0f};
                RunAt(*effect, 0);
                ASSERT_FALSE(effect->m_primList.empty()) << what;
                for (const CEffectPrim* p : effect->m_primList) {
                    EXPECT_TRUE(SameBits(p->m_offset, effect->m_targetPos)) << what;
                    EXPECT_EQ(ActorIdFromSlot(p->m_offset.y), t.id) << what;
                    EXPECT_EQ(CEffectPrim::SlotActor(p->m_offset.y), target) << what;
                }
            }
        }
        // The player's own id gives the player.
        if (world.player != nullptr) {
            CTesEffect* effect = actor.LaunchEffect(553, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{0.0f, ActorIdToSlot(g_gameState.m_accountId), 0.0f};
            RunAt(*effect, 0);
            EXPECT_EQ(CEffectPrim::SlotActor(effect->m_primList.front()->m_offset.y), world.player);
        }
    });
}

// ---- Wind gust ----

TEST_F(RoutineTest, TheWindGustLaunchesOneBladeSetPerLevelWithAlternatingSides) {
    // Level 0 is the empty case: no blades and no draws, but still the sound.
    for (int level : {0, 3}) {
        std::vector<int> draws;
        for (int i = 0; i < level; ++i) {
            for (int k = 0; k < 4; ++k) {
                // Two draws per blade, first the one for the radius and then the one for
                // values[1]. Set by set and blade by blade, this is the order in which the routine
                // must ask for them.
                draws.insert(draws.end(), {3 * i + k, 30 - 5 * k});
            }
        }
        ScriptRandom(draws);
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
            CTesEffect* effect = actor.LaunchEffect(621, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->HandleMsg(nullptr, EM_SET_LEVEL, level, 0, 0);
            // Set after the launch and before the first tick, since the blades take their copy of
            // the target on tick 0.
            effect->m_targetPos = C3dVector{9.0f, ActorIdToSlot(16777217), 9.0f};
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 3), level == 0 ? "" : "0:125x3") << level;
            EXPECT_EQ(TakeSounds(), "0:effect\\\xC7\xB3\xC0\xCE.wav") << "the sound plays at any level";
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            for (int i = 0; i < static_cast<int>(prims.size()); ++i) {
                const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
                EXPECT_EQ(p.GetTexSlot(0), fx::Texture(kWind));
                EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
                EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& layer = p.m_scratch[k];
                    const std::string what = "set " + std::to_string(i) + " blade " + std::to_string(k);
                    ExpectBlade(layer, k, what);
                    EXPECT_EQ(layer.tick, 0) << what;
                    // The radius runs from 10 to 15 in steps of 0.5. Blade 3 of set 2 draws 9 and
                    // gets 14.5.
                    EXPECT_FLOAT_EQ(layer.radius, 10.0f + 0.5f * static_cast<float>((3 * i + k) % 11)) << what;
                    // The range is 1 to 3 in steps of 0.1. Blade 0 draws 30, and 30 % 21 = 9 gives
                    // 1.9; blade 2 draws 20 and gets the full 3.0.
                    EXPECT_FLOAT_EQ(layer.values[1], 1.0f + 0.1f * static_cast<float>((30 - 5 * k) % 21)) << what;
                    EXPECT_FLOAT_EQ(layer.points[0].y, kY - 10.0f) << what;
                    EXPECT_EQ(layer.angle, 0) << what;
                    // The sides alternate from set to set, so level 3 gives 0, 1, 0.
                    EXPECT_EQ(layer.flags[2], i % 2) << what;
                    EXPECT_EQ(layer.flags[3], 1) << what;
                }
            }
        });
        // All scripted numbers must have been used: 8 per level, and none at level 0.
        ASSERT_EQ(RandomLeft(), 0u);
    }
}

// ---- Wind cross ----

TEST_F(RoutineTest, TheWindCrossLaunchesFiveBladeSetsAroundTheEffect) {
    // One centre per frame: the owner's place first, then 5 to either side along x, then 5 to
    // either side along z.
    const float centres[5][2] = {{kX, kZ}, {kX + 5, kZ}, {kX - 5, kZ}, {kX, kZ + 5}, {kX, kZ - 5}};
    std::vector<int> draws;
    for (int frame = 0; frame < 5; ++frame) {
        for (int k = 0; k < 4; ++k) {
            // The first draw sets the height of a blade and the second its angle. Both go past
            // their ranges of 5 and 360, so that the wrap is tested as well.
            draws.insert(draws.end(), {frame + k, 100 * k + frame + 300});
        }
    }
    ScriptRandom(draws);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        CTesEffect* effect = actor.LaunchEffect(624, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_targetPos = C3dVector{1.0f, ActorIdToSlot(110000123), 2.0f};
        // Runs three ticks longer than there are centres, to show that the launches stop after
        // tick 4.
        EXPECT_EQ(Launches(*effect, 8), "0:126 1:126 2:126 3:126 4:126");
        EXPECT_EQ(TakeSounds(), "1:effect\\t_\xB9\xD9\xB6\xF7\xB9\xE6\xC3\xE2.wav");
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 5u);
        for (int frame = 0; frame < 5; ++frame) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(frame)];
            EXPECT_EQ(p.m_frameCount, 1);
            EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "frame " + std::to_string(frame) + " blade " + std::to_string(k);
                ExpectBlade(layer, k, what);
                // The blades start at -3, -2, -1 and 0, so the last blade leads and the others
                // follow a tick apart.
                EXPECT_EQ(layer.tick, k - 3) << what;
                EXPECT_FLOAT_EQ(layer.radius, 20.0f) << what;
                EXPECT_FLOAT_EQ(layer.points[0].x, centres[frame][0]) << what;
                EXPECT_FLOAT_EQ(layer.points[0].z, centres[frame][1]) << what;
                // Up to 4 is taken off the lift of 10. Blade 3 of frame 4 draws 7, and 7 % 5 = 2
                // puts it at -2 - 10 + 2 = -10.
                EXPECT_FLOAT_EQ(layer.points[0].y, kY - 10.0f + static_cast<float>((frame + k) % 5)) << what;
                // For the same blade the second draw is 604, which wraps to 244.
                EXPECT_EQ(layer.angle, (100 * k + frame + 300) % 360) << what;
                EXPECT_FLOAT_EQ(layer.values[1], 1.5f) << what;
                EXPECT_EQ(layer.flags[0], 0) << what;
                EXPECT_EQ(layer.flags[3], 1) << what;
            }
        }
    });
}

// ---- Wind slash, slash fan, purple and sonic slashes ----

TEST_F(RoutineTest, TheWindSlashStaggersItsBladesAFrameApart) {
    // One draw per blade, for the height alone. The 8 lies past the range and counts as 8 % 5 = 3,
    // which gives blade 3 the lift of 7 listed below.
    ScriptRandom({0, 1, 2, 8});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        CTesEffect* effect = actor.LaunchEffect(547, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_targetPos = C3dVector{50.0f, 0.0f, 60.0f};
        // Twelve ticks, because the sound comes only at tick 10, long after the launch.
        EXPECT_EQ(Launches(*effect, 12), "0:119");
        EXPECT_EQ(TakeSounds(), "10:effect\\T_\xB9\xD9\xB6\xF7\xB8\xB6\xB9\xFD.wav");
        const CEffectPrim& p = *effect->m_primList.front();
        EXPECT_EQ(p.GetTexSlot(0), fx::Texture(kWind));
        EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
        const float lifts[4] = {10.0f, 9.0f, 8.0f, 7.0f};
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& layer = p.m_scratch[k];
            ExpectBlade(layer, k, "blade " + std::to_string(k));
            EXPECT_EQ(layer.tick, k - 3);
            EXPECT_FLOAT_EQ(layer.radius, 20.0f);
            EXPECT_FLOAT_EQ(layer.points[0].y, kY - lifts[k]);
            EXPECT_FLOAT_EQ(layer.values[1], 0.8f);
            EXPECT_EQ(layer.angle, 0);
        }
    });
}

TEST_F(RoutineTest, TheSlashFanPassesItsModeOnUnchanged) {
    const struct {
        int id;
        // 99 is no ordinary mode like 0 and 1; it shows that the number reaches the blades without
        // being limited.
        int mode;
        const char* sounds;
    } cases[] = {
        {551, 0, ""},
        {555, 1, "0:effect\\T_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav"},
        {1204, 99, ""},
    };
    // With the draws at 3 each blade is lifted 10 - 3 = 7, the height checked below.
    DrawsAlways(3);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{-8.0f, 1.0f, 6.0f};
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 3), "0:120") << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            // The fan is launched without a texture, so its count of frames is 0 and there is no
            // slot to compare.
            EXPECT_EQ(p.m_frameCount, 0) << "no texture";
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, effect->m_duration);
            EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                ExpectBlade(layer, k, std::to_string(c.id));
                EXPECT_EQ(layer.flags[0], c.mode) << c.id;
                EXPECT_EQ(layer.tick, k - 3);
                EXPECT_FLOAT_EQ(layer.radius, 0.0f);
                EXPECT_FLOAT_EQ(layer.points[0].y, kY - 7.0f);
                EXPECT_FLOAT_EQ(layer.values[1], 0.8f);
            }
        }
    });
}

TEST_F(RoutineTest, ThePurpleSlashesOf409StartAtEightAnglesEachWithItsOwnDelay) {
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) {
        // Five draws per slash. The first is the delay, which its four blades share; the other
        // four are 0. A routine that drew in another order would give the wrong delays below.
        draws.insert(draws.end(), {i, 0, 0, 0, 0});
    }
    ScriptRandom(draws);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        CTesEffect* effect = actor.LaunchEffect(409, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_targetPos = C3dVector{5.0f, 5.0f, 5.0f};
        EXPECT_EQ(Launches(*effect, 3), "0:92x8");
        EXPECT_EQ(TakeSounds(), "0:effect\\\xB8\xDE\xC5\xD7\xBF\xC0 \xBE\xEE\xBD\xE4\xC6\xAE.wav");
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        for (int i = 0; i < 8; ++i) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture(kPurple));
            // The target is set to 5, 5, 5 above, so an offset of 0 shows that it was left out and
            // not just empty.
            EXPECT_TRUE(SameBits(p.m_offset, C3dVector{0.0f, 0.0f, 0.0f})) << "the purple slash has no goal";
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "slash " + std::to_string(i) + " blade " + std::to_string(k);
                ExpectBlade(layer, k, what);
                // The delay wraps at 6, so slashes 6 and 7 start together with 0 and 1. Blade 3 of
                // slash 7 starts at 3 - 1 - 28 = -26.
                EXPECT_EQ(layer.tick, k - i % 6 - 28) << what;
                // Eight slashes 45 degrees apart, from 0 to 315, go once round.
                EXPECT_EQ(layer.angle, 45 * i) << what;
                EXPECT_FLOAT_EQ(layer.radius, 20.0f) << what;
                EXPECT_FLOAT_EQ(layer.values[1], 0.8f) << what;
                for (int f = 0; f < 5; ++f) {
                    EXPECT_EQ(layer.flags[f], 0) << what;
                }
            }
        }
    });
}

TEST_F(RoutineTest, TheSonicSlashTakesTheFourWaveTexturesForKind1) {
    // 733 and 720 are two ids that pass the same kind and textures; 361 is the plain case with a
    // single texture.
    const struct {
        int id;
        int kind;
        std::vector<const char*> textures;
    } cases[] = {
        {361, 0, {kPurple}},
        {733,
         1,
         {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga", "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"}},
        {720,
         1,
         {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga", "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"}},
    };
    // A draw of 2 takes 2 off the lift of 10, which gives the 8 checked below.
    DrawsAlways(2);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{30.0f, 0.0f, 0.0f};
            TakeSounds();
            // The sound comes at tick 20, so the window has to be longer than the launch alone
            // would need.
            EXPECT_EQ(Launches(*effect, 22), "0:86") << c.id;
            EXPECT_EQ(TakeSounds(), "20:effect\\\xB1\xE2\xB0\xF8\xC6\xF7.wav") << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            // An ASSERT, because the loop after it reads one slot for each expected texture.
            ASSERT_EQ(p.m_frameCount, static_cast<int>(c.textures.size())) << c.id;
            for (std::size_t t = 0; t < c.textures.size(); ++t) {
                EXPECT_EQ(p.GetTexSlot(static_cast<int>(t)), fx::Texture(c.textures[t])) << c.id;
            }
            EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                ExpectBlade(layer, k, std::to_string(c.id));
                // The blades wait 28 ticks and come in one tick apart, blade 3 first, as its start
                // of -25 is nearest to 0.
                EXPECT_EQ(layer.tick, k - 28);
                EXPECT_FLOAT_EQ(layer.points[0].y, kY - 8.0f);
                EXPECT_EQ(layer.flags[0], 0);
                EXPECT_EQ(layer.flags[1], c.kind) << c.id;
            }
        }
    });
}

// ---- Lens flares ----

TEST_F(RoutineTest, TheLensFlaresSetTheirFlecksFromTheirDrawsAndLiftTheEffect) {
    const struct {
        bool small;
        int mode;
        // The delays sit at the edges of their ranges. For the large flare 24 is the greatest and
        // 25 wraps to 0; for the small one these are 9 and 10.
        std::vector<int> draws; // per fleck: tilt, arc, delay
        // A fleck starts at -10 less its delay for the large flare and at -20 less its delay for
        // the small one. The draw of 7 thus gives -17 and -27.
        int ticks[4];
        float growth;
        float second;
        int span;
    } cases[] = {
        {false, 2, {10, 20, 0, 30, 400, 24, 359, 0, 25, 1, 1, 7}, {-10, -34, -10, -17}, 3.0f, 0.7f, 24},
        {true, 2, {10, 20, 0, 30, 400, 9, 359, 0, 10, 1, 1, 7}, {-20, -29, -20, -27}, 2.0f, 1.0f, 16},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.small ? 276 : 262, 0.0f, 0.0f, 0.0f, 0.0f);
            // Scripted after the launch, so that the twelve numbers are kept for the launcher
            // called next, three for each of its four flecks.
            ScriptRandom(c.draws);
            if (c.small) {
                effect->EffectLensFlareSmall("effect\\lens2.tga", c.mode);
            } else {
                effect->EffectLensFlare("effect\\alpha_center.tga", c.mode);
            }
            ASSERT_EQ(RandomLeft(), 0u);
            EXPECT_FLOAT_EQ(effect->m_pos.y, kY - 9.0f) << "the effect rises 9 after the launch";
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 44);
            // The primitive keeps the owner's height of -2, while the effect itself is at -11,
            // because the lift comes after the primitive has been placed.
            EXPECT_FLOAT_EQ(p.m_pos.y, kY);
            EXPECT_FLOAT_EQ(p.m_curSize, 1.0f);
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture(c.small ? "effect\\lens2.tga" : "effect\\alpha_center.tga"));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = (c.small ? "small " : "") + std::string("fleck ") + std::to_string(k);
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_FLOAT_EQ(layer.radius, -10.0f) << what;
                EXPECT_EQ(layer.tilt, c.draws[3 * k] % 360) << what;
                // A draw of 400 wraps to 40.
                EXPECT_EQ(layer.arc, c.draws[3 * k + 1] % 360) << what;
                EXPECT_EQ(layer.tick, c.ticks[k]) << what;
                EXPECT_EQ(layer.alpha, 0) << what;
                EXPECT_EQ(layer.flags[0], c.mode) << what;
                EXPECT_EQ(layer.flags[1], c.span) << what;
                EXPECT_EQ(layer.flags[2], 0) << what;
                EXPECT_FLOAT_EQ(layer.values[0], c.growth) << what;
                EXPECT_FLOAT_EQ(layer.values[1], c.second) << what;
            }
            // Later frames neither launch nor follow the owner.
            effect->m_stateCnt = 1;
            // The large launcher is called for the small flare too; on frame 1 it has to leave the
            // list and the height alone, so the lift of 9 is not added a second time.
            effect->EffectLensFlare("effect\\alpha_center.tga", c.mode);
            EXPECT_EQ(effect->m_primList.size(), 1u);
            EXPECT_FLOAT_EQ(effect->m_pos.y, kY - 9.0f);
        }
    });
}

// ---- The entries ----

TEST_F(RoutineTest, EachBladeAndFlareIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    // Some rows end before the sound of their id: 361 would play at tick 20 but is watched for 3
    // ticks, so its text is empty.
    const struct {
        int id;
        int ticks;
        const char* launches;
        const char* sounds;
    } cases[] = {
        {553, 3, "0:122x2", ""},
        {769, 3, "0:122x2", ""},
        {1206, 3, "0:122x2", ""},
        {624, 6, "0:126 1:126 2:126 3:126 4:126", "1:effect\\t_\xB9\xD9\xB6\xF7\xB9\xE6\xC3\xE2.wav"},
        {547, 12, "0:119", "10:effect\\T_\xB9\xD9\xB6\xF7\xB8\xB6\xB9\xFD.wav"},
        {551, 3, "0:120", ""},
        {1204, 3, "0:120", ""},
        {409, 3, "0:92x8", "0:effect\\\xB8\xDE\xC5\xD7\xBF\xC0 \xBE\xEE\xBD\xE4\xC6\xAE.wav"},
        {361, 3, "0:86", ""},
        {262, 3, "0:44x20", ""},
        {266, 3, "0:44x24", ""},
        {276, 3, "0:44x20", ""},
        {889, 7, "0:44x20", "5:effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"},
    };
    // The draws are fixed, as this test is about which calls an entry makes and not about the
    // values they draw.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << c.id;
            TakeSounds();
            EXPECT_EQ(Launches(*effect, c.ticks), c.launches) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
        }
        // The kinds and textures each id's calls pass.
        const struct {
            int id;
            // One number per primitive in launch order, so the length of the list checks the count
            // too: 266 launches 24 flares where the other flare ids launch 20.
            std::vector<int> looks; // flags[3] of the blade sets, or the flare's mode
            const char* texture;
        } kinds[] = {
            {553, {0, 0}, kWind},
            {769,
             {2, 2},
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB8\xB6\xBB\xE7\xB9\xAB\xB3\xD7.bmp"},
            {1206, {3, 3}, kWind},
            {262, std::vector<int>(20, 0), "effect\\alpha_center.tga"},
            {266, std::vector<int>(24, 1), "effect\\lens1.tga"},
            {889, std::vector<int>(20, 2), "effect\\alpha_center.tga"},
            {276, std::vector<int>(20, 2), "effect\\lens2.tga"},
        };
        for (const auto& k : kinds) {
            CTesEffect* effect = actor.LaunchEffect(k.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            std::vector<int> looks;
            std::vector<int> sides;
            for (const CEffectPrim* p : effect->m_primList) {
                EXPECT_EQ(p->GetTexSlot(0), fx::Texture(k.texture)) << k.id;
                // Flares (primitive 44) keep their mode in flags[0] and blade sets keep their look
                // in flags[3], so the id decides which one is read.
                looks.push_back(p->m_primId == 44 ? p->m_scratch[0].flags[0] : p->m_scratch[0].flags[3]);
                sides.push_back(p->m_scratch[0].flags[2]);
            }
            EXPECT_EQ(looks, k.looks) << k.id;
            if (effect->m_primList.front()->m_primId == 122) {
                // An entry with primitive 122 launches its two sets as a pair, side 0 and then
                // side 1. This goes for 553, 769 and 1206.
                EXPECT_EQ(sides, (std::vector<int>{0, 1})) << k.id;
            }
        }
    });
}

TEST_F(RoutineTest, TheBladeAndFlareIdsPlayOnTestmapThroughTheGameModesFrame) {
    // The whole game runs here and may draw in an order no script could foresee, so draws are
    // allowed without one.
    AllowUnscriptedDraws();
    const struct {
        int id;
        int primId;
        // 624 launches one set on each of its first five ticks, so six frames are needed to see
        // all 5. For 621 the count of 2 is the level set below.
        int count; // after six frames of one tick
    } cases[] = {{553, 122, 2}, {621, 125, 2}, {624, 126, 5}, {547, 119, 1}, {551, 120, 1},
                 {409, 92, 8},  {361, 86, 1},  {262, 44, 20}, {276, 44, 20}};
    RunOnMap(
        testsupport::MakeTestmap(), "testmap.rsw",
        [&](CGameMode& mode) {
            const C3dVector at = mode.GetWorld()->player->m_pos;
            CGameActor& actor = AddActor(mode, 700, at.x, at.z);
            // The id is again one that a float cannot hold, now carried through a full frame of
            // the game.
            CGameActor& target = AddActor(mode, 16777217, at.x + 30.0f, at.z + 20.0f);
            for (const auto& c : cases) {
                CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
                ASSERT_NE(effect, nullptr) << c.id;
                effect->HandleMsg(nullptr, EM_SET_LEVEL, 2, 0, 0);
                // All ids get the target in this form. Where y is read as a plain height, the bits
                // of 16777217 make a number of about 2.4e-38, which is as good as 0.
                effect->m_targetPos = C3dVector{target.m_pos.x, ActorIdToSlot(target.m_id), target.m_pos.z};
                for (int frame = 0; frame < 6; ++frame) {
                    Frame(mode, 1);
                }
                int count = 0;
                for (const CEffectPrim* p : Prims(mode)) {
                    // The mode also holds the primitives of effects launched earlier in this loop,
                    // so the count goes by owner as well as by primitive id.
                    if (p->m_master == effect && p->m_primId == c.primId) {
                        ++count;
                        for (const PrimScratch& layer : p->m_scratch) {
                            EXPECT_TRUE(std::isfinite(layer.points[0].x) && std::isfinite(layer.points[0].z)) << c.id;
                        }
                    }
                }
                EXPECT_EQ(count, c.count) << c.id;
                // Six frames of one tick must step the effect exactly six times, neither skipping
                // a tick nor running one twice.
                EXPECT_EQ(effect->m_stateCnt, 6) << c.id;
            }
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
}

} // namespace
} // namespace fxtest
