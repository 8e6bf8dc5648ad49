// Thrown items (the set-up of every type, the flight, the landing, the far throw, the
// throw at distance 0, the launch between two actors) and the whirling item.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/rotate_item_effect.h"
#include "effects/particles/throw_item_effect.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Drives CThrowItemEffect and CRotateItemEffect inside a running game and checks their state tick
// by tick. PlaceActors has to run first, because Throw and the checks go through the two actor
// pointers the fixture holds. An effect then starts from a direct launch, from a server packet
// pushed through the dispatch, or from the game mode's launch between two actors. Tests that call
// Update themselves know the exact tick count, while those that call Frame leave the ticking to
// the game. Heights grow downwards, so a start 8 units up is y - 8.
constexpr int kThrower = 81;
constexpr int kTarget = 82;

class ThrownItems : public ParticleEffectTest {
protected:
    // The thrower at the player's place and the target `distance` units along +x.
    void PlaceActors(CGameMode& mode, float distance) {
        // AddActor takes x and z alone, so the heights are copied over afterwards. With both
        // actors level, `distance` is the whole separation and flight times can be worked out from
        // it. Standing at the player's place also keeps the effects from being culled, as happens
        // to a whirl 300 units away.
        const C3dVector at = mode.GetWorld()->player->m_pos;
        m_thrower = &AddActor(mode, kThrower, at.x, at.z);
        m_thrower->m_pos.y = at.y;
        m_target = &AddActor(mode, kTarget, at.x + distance, at.z);
        m_target->m_pos.y = at.y;
    }
    // A param of -1 leaves the type its default look, and a target of 0 names no actor, so the
    // item is aimed at its own point. m_thrower is dereferenced here without a check.
    CThrowItemEffect* Throw(int type, int param = -1, int target = kTarget) {
        return Launch<CThrowItemEffect>(kThrower, type, m_thrower->m_pos, target, param);
    }

    // Borrowed from the mode given to PlaceActors: null before that call, replaced by the next
    // one, and meant for use within the same RunInGame.
    CGameActor* m_thrower = nullptr;
    CGameActor* m_target = nullptr;
};

TEST_F(ThrownItems, EachSetUpGivesItsLifetimeArcSizeColourSpeedAndBlend) {
    // The quads column counts the copies too: 981 has 8 kunai of 4 quads each, hence 32. param is
    // the variant, which sets the tint of the potions and, for variant 6, also the blend, where
    // destBlend is 2 instead of 6.
    struct Case {
        int type;
        int param;
        std::size_t quads;
        int lifetime;
        float arc;
        float size;
        int red, green, blue;
        float rotation;
        float speed;
        int destBlend;
        int startDelay;
        // Equals the whole steps that fit in the 50 units, plus one: speed 2 gives 25 + 1 = 26,
        // speed 3 gives 16 + 1 = 17, speed 1.5 gives 33 + 1 = 34. Changing the distance in
        // PlaceActors changes this column.
        int flightTicks;
    };
    // The target is 50 units away.
    const Case cases[] = {
        {298, -1, 4, 300, 30, 1.5f, 135, 255, 135, 0, 2.0f, 6, 0, 26},
        {299, -1, 4, 300, 30, 1.5f, 255, 135, 135, 0, 2.0f, 6, 0, 26},
        {299, 2, 4, 300, 30, 1.5f, 255, 205, 135, 0, 2.0f, 6, 0, 26},
        {541, 3, 4, 300, 30, 1.5f, 255, 255, 135, 0, 2.0f, 6, 0, 26},
        {914, 4, 4, 300, 30, 1.5f, 255, 255, 255, 0, 2.0f, 6, 0, 26},
        {299, 5, 4, 300, 30, 1.5f, 135, 135, 255, 0, 2.0f, 6, 0, 26},
        {299, 6, 4, 300, 30, 1.5f, 255, 255, 255, 0, 2.0f, 2, 0, 26},
        {299, 9, 4, 300, 30, 1.5f, 255, 255, 255, 0, 2.0f, 6, 0, 26},
        {308, -1, 4, 300, 10, 1.0f, 255, 255, 255, 0, 2.0f, 6, 0, 26},
        {539, -1, 4, 300, 1, 1.5f, 255, 255, 255, 0, 2.0f, 6, 5, 26},
        {980, -1, 4, 300, 1, 1.5f, 255, 255, 255, 0, 2.0f, 6, 10, 26},
        {600, -1, 4, 200, 1, 2.0f, 255, 200, 255, 330, 3.0f, 6, 0, 17},
        {616, -1, 4, 200, 1, 2.0f, 255, 200, 255, 330, 3.0f, 6, 0, 17},
        {983, -1, 4, 200, 1, 2.0f, 255, 200, 255, 330, 1.0f, 6, 0, 51},
        {981, -1, 32, 200, 1, 3.0f, 255, 200, 255, 330, 1.5f, 6, 0, 34},
        {982, -1, 40, 200, 10, 2.5f, 255, 200, 0, 330, 2.0f, 6, 0, 26},
    };
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        for (const Case& c : cases) {
            // The returned pointer is used rather than FindEffect, because the table launches 299
            // several times for one owner and a lookup by owner and type could not tell those
            // effects apart.
            CThrowItemEffect* effect = Throw(c.type, c.param);
            ASSERT_NE(effect, nullptr) << c.type;
            ASSERT_EQ(effect->m_particles.size(), c.quads) << c.type;
            EXPECT_EQ(effect->m_duration, c.lifetime) << c.type;
            EXPECT_EQ(effect->m_arcHeight, c.arc) << c.type;
            EXPECT_EQ(effect->m_startDelay, c.startDelay) << c.type;
            EXPECT_EQ(effect->m_flightTicks, c.flightTicks) << c.type;
            for (const CParticle* quad : effect->m_particles) {
                EXPECT_EQ(quad->m_size, c.size) << c.type;
                EXPECT_EQ(quad->m_red, c.red) << c.type << " variant " << c.param;
                EXPECT_EQ(quad->m_green, c.green) << c.type << " variant " << c.param;
                EXPECT_EQ(quad->m_blue, c.blue) << c.type << " variant " << c.param;
                // Read before the first Update, since an item may turn in flight: type 308 gains
                // 45 degrees a tick.
                EXPECT_EQ(quad->m_rotation, c.rotation) << c.type;
                EXPECT_FLOAT_EQ(quad->m_speed, c.speed) << c.type;
                EXPECT_EQ(quad->m_destBlend, c.destBlend) << c.type << " variant " << c.param;
                EXPECT_EQ(quad->m_alpha, 255);
                EXPECT_EQ(quad->m_offset.y, m_thrower->m_pos.y - 8.0f) << "the head starts 8 up";
            }
        }
    });
}

TEST_F(ThrownItems, TheKunaiRingSpreadsAroundTheThrowerWhoTurnsWithIt) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        CThrowItemEffect* ring = Throw(981);
        ASSERT_NE(ring, nullptr);
        for (int item = 0; item < 8; ++item) {
            // The quads of one item lie next to each other, so item n starts at index 4 * n. Its
            // direction is kept as whole degrees in m_work[0], and 8 directions 45 degrees apart
            // close the circle.
            EXPECT_EQ(ring->m_particles[4 * item]->m_work[0].i, 45 * item) << "item " << item;
        }
        // Starting from 10 instead of 0 shows that the turn is added to the angle the thrower
        // already has: 10 + 45 = 55, then 100.
        m_thrower->m_angle = 10.0f;
        ring->Update(kThrower);
        EXPECT_EQ(m_thrower->m_angle, 55.0f);
        ring->Update(kThrower);
        EXPECT_EQ(m_thrower->m_angle, 100.0f);
    });
}

// The server's notice through the game's dispatch.
void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    // The parameter is const, so a copy supplies the writable buffer passed to Unreceive.
    // DispatchPackets runs straight after, so the effect can be looked up as soon as Feed returns.
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// The skill effect notice throws each potion in its variant's tint: skill 446 the berserk
// potion (541) and skill 2481 the spore bomb (914) in white, skill 231 the potion (299) in
// the colour of its level, level 6 adding its light instead of blending it.
TEST_F(ThrownItems, TheSkillEffectNoticeThrowsEachPotionInItsVariantsTint) {
    const struct {
        int skill, level, type;
        int red, green, blue;
        int destBlend;
    } cases[] = {
        {446, 1, 541, 255, 255, 255, 6}, {2481, 1, 914, 255, 255, 255, 6}, {231, 1, 299, 255, 135, 135, 6},
        {231, 2, 299, 255, 205, 135, 6}, {231, 5, 299, 135, 135, 255, 6},  {231, 6, 299, 255, 255, 255, 2},
    };
    for (const auto& c : cases) {
        // Each row gets its own game run. Four rows throw type 299 from the same owner, and the
        // lookup below goes by owner and type alone.
        RunInGame([&](CGameMode& mode) {
            PlaceActors(mode, 50.0f);
            // The target's id precedes the thrower's in this packet. The lookup under kThrower and
            // the m_targetId check below together pin that order.
            Feed(mode, testsupport::PacketBuilder(0x11A)
                           .U16(static_cast<std::uint16_t>(c.skill))
                           .I16(static_cast<std::int16_t>(c.level))
                           .U32(kTarget)
                           .U32(kThrower)
                           .U8(1)
                           .Build());
            auto* potion = dynamic_cast<CThrowItemEffect*>(CEffectMgr::GetInstance()->FindEffect(kThrower, c.type));
            ASSERT_NE(potion, nullptr) << c.skill << " level " << c.level;
            EXPECT_EQ(potion->m_targetId, kTarget);
            for (const CParticle* quad : potion->m_particles) {
                EXPECT_EQ(quad->m_red, c.red) << c.skill << " level " << c.level;
                EXPECT_EQ(quad->m_green, c.green) << c.skill << " level " << c.level;
                EXPECT_EQ(quad->m_blue, c.blue) << c.skill << " level " << c.level;
                EXPECT_EQ(quad->m_destBlend, c.destBlend) << c.skill << " level " << c.level;
            }
        });
    }
}

// The effect notice throws the kunai ring around the thrower, who turns while the lead
// kunai shows and stands still once it has faded, though the ring lives on.
TEST_F(ThrownItems, TheKunaiRingThrowerStopsTurningOnceTheLeadKunaiHasFaded) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        Feed(mode, testsupport::PacketBuilder(0x1F3).U32(kThrower).U32(981).Build());
        auto* ring = dynamic_cast<CThrowItemEffect*>(CEffectMgr::GetInstance()->FindEffect(kThrower, 981));
        ASSERT_NE(ring, nullptr);
        const CParticle* lead = ring->m_particles[0];
        int turns = 0;
        int frames = 0;
        // The limit of 100 frames ends the loop if the kunai never fades, and the assertion after
        // it then reports this. Angles are compared frame by frame because turns of 45 degrees
        // come back to the same heading after eight.
        for (; lead->m_alpha > 0 && frames < 100; ++frames) {
            const float before = m_thrower->m_angle;
            Frame(mode, 1);
            turns += m_thrower->m_angle != before ? 1 : 0;
        }
        ASSERT_LT(frames, 100) << "the lead kunai fades";
        EXPECT_GT(turns, 0) << "the thrower turned while it flew";
        const float still = m_thrower->m_angle;
        for (int frame = 0; frame < 30; ++frame) {
            Frame(mode, 1);
            EXPECT_EQ(m_thrower->m_angle, still) << "frame " << frame << " after the fade";
        }
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(kThrower, 981), ring) << "the ring lives on";
    });
}

TEST_F(ThrownItems, TheOrbFollowsTheThrowersSpheresAndWithoutAThrowerIsBare) {
    WriteTexture("effect\\FireOrb.bmp", 4, 4, 0xFFFF0000);
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        // Both fields have to be set before the throw, since the set-up reads them to choose the
        // texture and the number of quads.
        m_thrower->m_levelFxKind = 3;
        m_thrower->m_levelFxValue = 3;
        CThrowItemEffect* orbs = Throw(989);
        ASSERT_NE(orbs, nullptr);
        ASSERT_EQ(orbs->m_particles.size(), 3u) << "one quad per sphere";
        for (const CParticle* orb : orbs->m_particles) {
            ASSERT_NE(orb->m_texture, nullptr);
            EXPECT_STREQ(orb->m_texture->GetName(), "effect\\FireOrb.bmp");
            EXPECT_EQ(orb->m_destBlend, 2) << "additive";
            EXPECT_EQ(orb->m_offset.y, m_thrower->m_pos.y - 15.0f);
            EXPECT_EQ(orb->m_work[0].i, 0) << "all on one path";
        }
        EXPECT_EQ(orbs->m_arcHeight, 0.0f);
        EXPECT_EQ(orbs->m_duration, 200);

        // Owner 0 stands for no thrower, so there are no spheres to copy: the set-up falls back to
        // four untextured quads with a lifetime of 60 instead of 200.
        CThrowItemEffect* bare = Launch<CThrowItemEffect>(0, 989, m_thrower->m_pos, kTarget);
        ASSERT_NE(bare, nullptr);
        ASSERT_EQ(bare->m_particles.size(), 4u);
        EXPECT_EQ(bare->m_particles[0]->m_texture, nullptr);
        EXPECT_EQ(bare->m_duration, 60);
        bare->Update(0);
        EXPECT_EQ(bare->m_particles[0]->m_alpha, 235) << "fades at once";
    });
}

TEST_F(ThrownItems, FlasksWaitOutTheirStartDelay) {
    const struct {
        int type;
        int delay;
    } cases[] = {{539, 5}, {980, 10}};
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        for (const auto& c : cases) {
            CThrowItemEffect* flask = Throw(c.type);
            ASSERT_NE(flask, nullptr);
            const CParticle* item = flask->m_particles[0];
            const C3dVector start = item->m_offset;
            // During the delay the item neither moves nor gets a transform, so the matrix is still
            // the identity after the last waiting tick.
            for (int tick = 0; tick < c.delay; ++tick) {
                flask->Update(kThrower);
            }
            EXPECT_EQ(item->m_offset.x, start.x) << c.type << " waits";
            EXPECT_TRUE(item->m_transform.IsIdentity());
            flask->Update(kThrower);
            EXPECT_FLOAT_EQ(item->m_offset.x, start.x + 2.0f) << c.type;
            // The tick count runs on during the delay, so the first moving tick uses the delay as
            // its place on the arc. The division is in integers: 180 * 5 / 26 = 34 degrees and 180
            // * 10 / 26 = 69. The arc height of both types is 1, so the sine needs no factor.
            const float arc = SinDeg(180 * c.delay / 26);
            EXPECT_FLOAT_EQ(item->m_transform.m[3][1], start.y - arc) << "already part way along its arc";
        }
    });
}

TEST_F(ThrownItems, TheQuadsOfAnItemTrailOneStepApartAndFadeAfterLanding) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        CThrowItemEffect* stone = Throw(308);
        ASSERT_NE(stone, nullptr);
        stone->Update(kThrower);
        stone->Update(kThrower);
        const auto& quads = stone->m_particles;
        EXPECT_EQ(quads[0]->m_alpha, 255);
        EXPECT_EQ(quads[1]->m_alpha, 105);
        EXPECT_EQ(quads[2]->m_alpha, 80);
        EXPECT_EQ(quads[3]->m_alpha, 55);
        EXPECT_FLOAT_EQ(quads[0]->m_offset.x, m_thrower->m_pos.x + 4.0f);
        EXPECT_EQ(quads[0]->m_rotation, 90.0f) << "45 degrees a tick";
        EXPECT_EQ(quads[3]->m_rotation, 90.0f);
        // Runs up to and including the tick for frame 28. Frame 27 gives 27 / 26 = 1.038, still
        // below 1.05, so the lead quad has faded just once, from 255 to 235, while the first copy
        // has gone from 105 to 65.
        while (stone->m_frame <= 28) {
            stone->Update(kThrower);
        }
        // t = 28 / 26 is past 1.05: landed and fading.
        EXPECT_EQ(quads[0]->m_alpha, 235);
        EXPECT_EQ(quads[1]->m_alpha, 65);
    });
}

TEST_F(ThrownItems, AtDistanceZeroTheHeightStaysAndBeyondReachTheItemFadesWhereItStands) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 400.0f);
        CThrowItemEffect* ring = Throw(981, -1, 0);
        ASSERT_NE(ring, nullptr);
        // A distance of 0 still gives one tick (0 steps plus one), so the progress along the arc
        // has no zero divisor and the heights below stay finite.
        EXPECT_EQ(ring->m_flightTicks, 1) << "the ring's own point is its target";
        ring->Update(kThrower);
        for (const CParticle* quad : ring->m_particles) {
            EXPECT_EQ(quad->m_offset.y, m_thrower->m_pos.y - 8.0f);
            EXPECT_TRUE(std::isfinite(quad->m_transform.m[3][1]));
        }
        // Quad 8 is the first quad of item 2, whose direction is 2 * 45 = 90 degrees; 1.5 is the
        // ring's speed, so this is one step outwards.
        EXPECT_FLOAT_EQ(ring->m_particles[8]->m_offset.x, m_thrower->m_pos.x + CosDeg(90) * 1.5f);

        CThrowItemEffect* knife = Throw(600);
        ASSERT_NE(knife, nullptr);
        // 400 / 3 is about 133 steps, more than the 99 allowed. A flight of 0 ticks marks a target
        // out of reach: the item does not move and loses 20 alpha from its first tick.
        EXPECT_EQ(knife->m_flightTicks, 0) << "400 units are beyond 99 steps of 3";
        const C3dVector start = knife->m_particles[0]->m_offset;
        knife->Update(kThrower);
        EXPECT_EQ(knife->m_particles[0]->m_offset.x, start.x);
        EXPECT_EQ(knife->m_particles[0]->m_alpha, 235);
    });
}

TEST_F(ThrownItems, StartSoundsPlayOnTheFirstTick) {
    std::vector<std::string> heard;
    fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        for (const int type : {298, 613, 914, 308}) {
            Throw(type)->Update(kThrower);
        }
    });
    // The sink holds a reference to the local `heard`, so it has to be removed before the test
    // returns, or a later sound would write to a dead vector.
    fx::SetWaveSink({});
    // The waves are listed in launch order. Four throws yield three of them, so at least one type
    // is silent on its first tick.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "_heal_effect.wav", "effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav",
                         "effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav"}));
}

TEST_F(ThrownItems, AFlameFlaskLaunchedBetweenTwoActorsBringsTheAcidFlask) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        ASSERT_TRUE(mode.LaunchEffectBetween(539, m_thrower, m_target, -1));
        CEffectMgr& manager = *CEffectMgr::GetInstance();
        auto* flame = dynamic_cast<CThrowItemEffect*>(manager.FindEffect(kThrower, 539));
        auto* acid = dynamic_cast<CThrowItemEffect*>(manager.FindEffect(kThrower, 980));
        ASSERT_NE(flame, nullptr);
        ASSERT_NE(acid, nullptr);
        EXPECT_EQ(flame->m_targetId, kTarget);
        EXPECT_EQ(acid->m_targetId, kTarget);
        EXPECT_EQ(flame->m_startDelay, 5);
        EXPECT_EQ(acid->m_startDelay, 10);
        // Twelve frames outlast both delays, 5 and 10, but end well before a landing at 26. At one
        // tick a frame the flame flask has made 7 steps and the acid flask 2, so both have moved
        // and the flame is ahead.
        for (int frame = 0; frame < 12; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_GT(acid->m_particles[0]->m_offset.x, m_thrower->m_pos.x) << "both fly in the game's frame";
        EXPECT_GT(flame->m_particles[0]->m_offset.x, acid->m_particles[0]->m_offset.x);
    });
}

TEST_F(ThrownItems, TheWhirlingItemTurnsItsOwnerWithTheCopiesTrailing) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        auto* whirl = Launch<CRotateItemEffect>(kThrower, 984, m_thrower->m_pos);
        ASSERT_NE(whirl, nullptr);
        ASSERT_EQ(whirl->m_items.size(), 4u);
        for (int tick = 0; tick < 5; ++tick) {
            whirl->Update(kThrower);
        }
        EXPECT_TRUE(whirl->m_items[0]->m_transform.IsIdentity()) << "still for five ticks";
        EXPECT_EQ(m_thrower->m_angle, 0.0f);
        whirl->Update(kThrower);
        // The item starts at 360 degrees and its first 18 degree step wraps to 18. The copies
        // trail it by 5 degrees each and have the same alphas as the trail of a thrown item.
        const float turns[] = {18, 13, 8, 3};
        const int alphas[] = {255, 105, 80, 55};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(whirl->m_items[i]->m_rotation, turns[i]) << i;
            EXPECT_EQ(whirl->m_items[i]->m_alpha, alphas[i]) << i;
            // These offsets are relative to the owner, on a circle of radius 13, unlike those of a
            // thrown item, which include the thrower's position.
            EXPECT_FLOAT_EQ(whirl->m_items[i]->m_offset.x, CosDeg(static_cast<int>(turns[i])) * 13.0f);
            EXPECT_EQ(whirl->m_items[i]->m_offset.y, -8.0f);
        }
        EXPECT_EQ(m_thrower->m_angle, 18.0f);
        // 19 more steps bring the item to 0 degrees and its copies below it.
        for (int tick = 0; tick < 19; ++tick) {
            whirl->Update(kThrower);
        }
        EXPECT_EQ(whirl->m_items[0]->m_rotation, 0.0f);
        EXPECT_EQ(whirl->m_items[1]->m_rotation, -5.0f);
        // The rotation of a copy may go below 0, but the table lookup wraps: -5 matches 355
        // degrees, and the third copy's -15 matches 345.
        EXPECT_FLOAT_EQ(whirl->m_items[1]->m_offset.x, CosDeg(355) * 13.0f);
        EXPECT_FLOAT_EQ(whirl->m_items[3]->m_offset.z, SinDeg(345) * 13.0f);
        while (whirl->IsAlive()) {
            whirl->Update(kThrower);
        }
        EXPECT_EQ(whirl->m_frame, 60);
    });
}

TEST_F(ThrownItems, AWhirlWithoutItsOwnerStillTurnsAndACulledOneWaits) {
    RunInGame([&](CGameMode& mode) {
        PlaceActors(mode, 50.0f);
        auto* alone = Launch<CRotateItemEffect>(0, 984, m_thrower->m_pos);
        ASSERT_NE(alone, nullptr);
        for (int tick = 0; tick < 6; ++tick) {
            alone->Update(0);
        }
        EXPECT_EQ(alone->m_items[0]->m_rotation, 18.0f);
        EXPECT_EQ(m_thrower->m_angle, 0.0f);

        const C3dVector far{m_thrower->m_pos.x + 300.0f, m_thrower->m_pos.y, m_thrower->m_pos.z};
        auto* culled = Launch<CRotateItemEffect>(0, 984, far);
        ASSERT_NE(culled, nullptr);
        for (int tick = 0; tick < 10; ++tick) {
            culled->Update(0);
        }
        // A culled whirl is not aged at all, so it would still have its full life if it came into
        // view. The rotation of 360 is the untouched starting value, before the first step wraps
        // it.
        EXPECT_EQ(culled->m_frame, 0);
        EXPECT_EQ(culled->m_items[0]->m_age, 0);
        EXPECT_EQ(culled->m_items[0]->m_rotation, 360.0f);
    });
}

} // namespace
} // namespace fxtest
