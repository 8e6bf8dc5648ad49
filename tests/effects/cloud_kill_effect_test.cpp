// The two lingering clouds: the poison cloud of rising sprite puffs and a smoke carpet,
// and the cloud-kill of five quad groups restarted on the millisecond clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/particles/cloud_kill_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/new_cloud_kill_effect.h"
#include "effects/particles/sprite_particle.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Compares addresses only and never reads the particle, so it can be asked about one that has
// already gone back to the pool.
bool Contains(const std::vector<CSpriteParticle*>& list, const CSpriteParticle* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Takes the actor out of both world lists before deleting it, so neither list is left with a
// dangling pointer. The caller's own reference is dead afterwards.
void RemoveActor(CGameMode& mode, CGameActor* actor) {
    CWorld& world = *mode.GetWorld();
    std::erase(world.actors, actor);
    std::erase(world.objects, actor);
    delete actor;
}

class PoisonCloudTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

TEST_F(PoisonCloudTest, TheFirstTickSpawnsAPuffAndAFullCarpet) {
    CCloudKillEffect cloud;
    EXPECT_EQ(cloud.m_type, 1080);
    EXPECT_EQ(cloud.m_duration, 9999);
    cloud.m_pos = C3dVector{1.0f, 2.0f, 3.0f};
    // The puff's speed, then per blob: its turn, its push, its speed and its size.
    std::vector<int> draws = {4};
    // Six values of x times six of z (-10, -6, -2, 2, 6, 10) give 36 blobs, so the tick is
    // scripted with 1 + 36 * 4 = 145 draws. The puff's single draw has to come first: the numbers
    // are handed out in order, and a shifted list would give every later draw another meaning.
    for (int i = 0; i < 36; ++i) {
        draws.insert(draws.end(), {90, 1, 10, 80});
    }
    ScriptRandom(draws);
    cloud.Update(0);
    ASSERT_EQ(cloud.m_puffs.size(), 1u);
    ASSERT_EQ(cloud.m_groundPuffs.size(), 36u);

    const CSpriteParticle& puff = *cloud.m_puffs.front();
    // Half the start speed is lost over the puff's ten ticks: 0.3 / 10 * -0.5 = -0.015 a tick.
    EXPECT_FLOAT_EQ(puff.m_delayStep, 0.3f / 10.0f * -0.5f);
    EXPECT_FLOAT_EQ(puff.m_frameDelay, 0.3f - 0.015f) << "(20 + 4) / 80, slowed once";
    // The speed is slowed before it is applied, so the first move is 0.285 and not 0.3. Up is
    // towards smaller y, which gives 2 - 0.285 = 1.715.
    EXPECT_NEAR(puff.m_pos.y, 2.0f - 0.285f, 1e-5f) << "straight up";
    EXPECT_NEAR(puff.m_pos.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(puff.m_rotation, 3.0f);
    EXPECT_EQ(puff.m_alpha, 95);
    EXPECT_FLOAT_EQ(puff.m_size, 0.8f);
    EXPECT_EQ(puff.m_age, 1);

    // The blobs lie on the grid -10..10 by 4, each pushed 3 units along its turn (90 degrees: +x).
    std::vector<std::pair<float, float>> spots;
    for (const CSpriteParticle* blob : cloud.m_groundPuffs) {
        spots.emplace_back(blob->m_vec2.x, blob->m_vec2.z);
        EXPECT_EQ(blob->m_alpha, 25);
        EXPECT_FLOAT_EQ(blob->m_size, 70.0f / 170.0f);
        // The same slowdown spread over a blob's forty ticks: 0.4 / 40 * 0.5 = 0.005, leaving
        // 0.395 after the first.
        EXPECT_FLOAT_EQ(blob->m_frameDelay, 0.4f - 0.4f / 40.0f * 0.5f);
    }
    // The push adds 3 to x and leaves z alone: the grid point (-10, -10) lands on (-7, -10), its
    // neighbour (-6, -10) on (-3, -10) and the last one (10, 10) on (13, 10).
    EXPECT_NEAR(spots.front().first, -7.0f, 1e-5f);
    EXPECT_NEAR(spots.front().second, -10.0f, 1e-5f);
    EXPECT_NEAR(spots[1].first, -3.0f, 1e-5f) << "x runs inside z";
    EXPECT_NEAR(spots.back().first, 13.0f, 1e-5f);
    EXPECT_NEAR(spots.back().second, 10.0f, 1e-5f);
    cloud.ReleaseParticles();
    EXPECT_TRUE(cloud.m_puffs.empty());
}

TEST_F(PoisonCloudTest, PuffsLiveTenTicksAndBlobsFortyWithTheirAlphaRamps) {
    AllowUnscriptedDraws();
    CCloudKillEffect cloud;
    cloud.Update(0);
    CSpriteParticle* puff = cloud.m_puffs.front();
    CSpriteParticle* blob = cloud.m_groundPuffs.front();
    // The alpha gains 25 a tick up to 245, is held at 254 where the next step would give 270, and
    // then falls in two steps of 127.
    const int puffAlpha[] = {95, 120, 145, 170, 195, 220, 245, 254, 127, 0};
    std::vector<int> blobAlpha;
    // One Update has run before the loop, and each pass reads first and updates last. Pass number
    // frame therefore sees the result of the step taken at age frame - 1, and after the loop 41
    // updates have covered the cloud's frames 0 to 40.
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame <= 10) {
            EXPECT_EQ(puff->m_alpha, puffAlpha[frame - 1]) << "age " << frame - 1;
            if (frame == 9) {
                EXPECT_FLOAT_EQ(puff->m_work[3].f, -127.0f) << "at age 8 the rest of 254 over two ticks";
            }
        }
        blobAlpha.push_back(blob->m_alpha);
        if (frame < 15) { // the pool may hand the particle out again from frame 15 on
            EXPECT_EQ(Contains(cloud.m_puffs, puff), frame <= 10) << "stepped on ages 0..9";
        }
        cloud.Update(0);
    }
    EXPECT_FALSE(Contains(cloud.m_groundPuffs, blob)) << "returned when its age reaches 40";
    EXPECT_EQ(*std::max_element(blobAlpha.begin(), blobAlpha.end()), 254) << "capped below 255";
    EXPECT_EQ(blobAlpha[31], 254) << "age 31";
    // The fade step is 254 / 8 = 31.75, so age 32 shows 222.25 cut to 222, and the eighth step, at
    // age 39, reaches zero.
    EXPECT_EQ(blobAlpha[32], 222) << "age 32 starts an even fade over eight ticks";
    EXPECT_EQ(blobAlpha[39], 0);
    EXPECT_LE(cloud.m_puffs.size(), 3u);
    EXPECT_EQ(cloud.m_groundPuffs.size(), 4u * 36u) << "frames 9, 18, 27, 36; that of frame 0 is gone";
    cloud.ReleaseParticles();
}

TEST_F(PoisonCloudTest, AnOwnerLeavingStopsTheSmokeAndEndsTheCloudFiftyTicksLater) {
    AllowUnscriptedDraws();
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = GetCullingCenter();
        CGameActor* owner = &AddActor(mode, 700, at.x, at.z);
        CEffectMgr& effects = *CEffectMgr::GetInstance();
        auto* cloud = dynamic_cast<CCloudKillEffect*>(effects.LaunchEffect(700, 1080, at.x, at.y, at.z, 0, -1));
        // Launched with owner id 0 as a control: it goes through the same ticks as the first cloud
        // but has no owner whose absence could end it.
        auto* orphan = dynamic_cast<CCloudKillEffect*>(effects.LaunchEffect(0, 1080, at.x, at.y, at.z, 0, -1));
        ASSERT_NE(cloud, nullptr);
        ASSERT_NE(orphan, nullptr);
        // These twelve ticks handle frames 0 to 11, so the first one after the owner's removal is
        // frame 12.
        for (int tick = 0; tick < 12; ++tick) {
            effects.ProcessEffects();
        }
        RemoveActor(mode, owner);
        effects.ProcessEffects(); // frame 12 finds the owner gone
        EXPECT_FALSE(cloud->m_spawning);
        EXPECT_EQ(cloud->m_duration, 12 + 50);
        std::size_t smoke = cloud->m_puffs.size() + cloud->m_groundPuffs.size();
        int ticks = 0;
        // The cloud's lists are read only while the manager still holds it, hence the check ahead
        // of each pass. The cap of 100 ends the loop should the cloud never die.
        while (effects.IsLaunched(cloud) && ticks < 100) {
            const std::size_t before = cloud->m_puffs.size() + cloud->m_groundPuffs.size();
            EXPECT_LE(before, smoke) << "nothing new is spawned";
            smoke = before;
            effects.ProcessEffects();
            ++ticks;
        }
        // The tick at frame 12 leaves the counter at 13, 49 more bring it to 62, which equals the
        // duration, and the 50th sweeps the cloud.
        EXPECT_EQ(ticks, 50) << "dead at frame 62, swept on the tick after";
        EXPECT_TRUE(orphan->m_spawning) << "a cloud without an owner never winds down";
        EXPECT_EQ(orphan->m_duration, 9999);
        // Setting the counter by hand saves thousands of ticks and pins the limit: a frame equal
        // to the duration is already dead.
        orphan->m_frame = 9998;
        EXPECT_TRUE(orphan->IsAlive());
        orphan->m_frame = 9999;
        EXPECT_FALSE(orphan->IsAlive());
        effects.RemoveAllEffects();
    });
    CEffectMgr::DestroyInstance();
}

class CloudKillTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
    }
    // Init must have filled the ring list first, because front() on an empty list is undefined
    // behaviour.
    static CParticle* Ring(CNewCloudKillEffect& e) { return e.m_ringList.front(); }
};

TEST_F(CloudKillTest, InitBuildsTheFiveGroupsAndArmsBothTimers) {
    // Set before Init, which copies the clock into both reset times. A value other than zero shows
    // that they were really written.
    m_now = 777;
    CNewCloudKillEffect cloud;
    cloud.Init();
    EXPECT_EQ(cloud.m_type, 1196);
    EXPECT_EQ(cloud.m_ringList.size(), 1u);
    EXPECT_EQ(cloud.m_swirlList.size(), 100u);
    EXPECT_EQ(cloud.m_risingList.size(), 30u);
    EXPECT_EQ(cloud.m_lightningList.size(), 1u);
    EXPECT_EQ(cloud.m_cloudList.size(), 30u);
    EXPECT_EQ(cloud.m_ringResetTime, 777u);
    EXPECT_EQ(cloud.m_swirlResetTime, 777u);
    EXPECT_EQ(Ring(cloud)->m_age, 60);
    EXPECT_FLOAT_EQ(Ring(cloud)->m_size, 20.0f);
    const CParticle* bolt = cloud.m_lightningList.front();
    EXPECT_EQ(bolt->m_work[1].i, 50) << "the first flash cycle lasts 50 ticks";
    EXPECT_FLOAT_EQ(bolt->GetDepthBias(), 0.035f);
    for (const CParticle* p : cloud.m_risingList) {
        // An age at or below zero acts as a start delay, since a puff is drawn only once its age
        // is above 0. The range spreads the first appearance of the thirty puffs.
        EXPECT_LE(p->m_age, 0);
        EXPECT_GE(p->m_age, -70);
        EXPECT_LT(CNewCloudKillEffect::CellOf(p), 4);
    }
    for (const CParticle* p : cloud.m_swirlList) {
        EXPECT_LT(CNewCloudKillEffect::CellOf(p), 2);
        EXPECT_NEAR(std::hypot(p->m_offset.x, p->m_offset.z), 18.0f, 1e-3f);
    }
    cloud.ReleaseParticles();
    EXPECT_TRUE(cloud.m_swirlList.empty());
}

TEST_F(CloudKillTest, TheRingRestartsOnlyOnceFiveSecondsHavePassedAlsoAcrossTheWrap) {
    // The second start lies 4096 ms before the 32-bit clock wraps, so start + 5000 comes out as
    // 904. Only an unsigned difference between now and the reset time still yields 5000 there;
    // comparing the two times directly would fail.
    for (const DWORD start : {DWORD{100000}, DWORD{0xFFFFF000}}) {
        SCOPED_TRACE(start);
        m_now = start;
        CNewCloudKillEffect cloud;
        cloud.Init();
        for (int tick = 0; tick < 61; ++tick) {
            cloud.Process();
        }
        EXPECT_EQ(CNewCloudKillEffect::StateOf(Ring(cloud)), 1) << "hidden after its 60 ticks";
        m_now = start + 5000;
        cloud.Process();
        EXPECT_EQ(CNewCloudKillEffect::StateOf(Ring(cloud)), 1) << "exactly five seconds is not yet past";
        EXPECT_EQ(cloud.m_ringResetTime, start);
        // The mark passes within this tick; the timer takes a fresh reading afterwards.
        m_now = start + 5001;
        DWORD clock = m_now;
        // Each reading returns the next number, so the test can tell a reading kept from the start
        // of the tick from one taken later. The lambda holds a reference to the local clock, so
        // the fixed clock has to be put back before this pass of the loop ends.
        platform::SetMillisecondClock([&clock] { return clock++; });
        cloud.Process();
        platform::SetMillisecondClock([this] { return m_now; });
        EXPECT_EQ(CNewCloudKillEffect::StateOf(Ring(cloud)), 0);
        EXPECT_EQ(Ring(cloud)->m_alpha, 255) << "restarted before the update";
        EXPECT_EQ(Ring(cloud)->m_age, 59);
        EXPECT_NE(cloud.m_ringResetTime, start + 5001) << "not the reading of the tick's start";
        // Both timers take their own reading, the ring's directly before the swirl's, so they
        // differ by exactly one.
        EXPECT_EQ(cloud.m_ringResetTime - (start + 5001), cloud.m_swirlResetTime - (start + 5001) - 1);
        for (const CParticle* p : cloud.m_swirlList) {
            EXPECT_EQ(p->m_alpha, 252) << "swirl refreshed to 255, then one update";
        }
        cloud.ReleaseParticles();
    }
}

TEST_F(CloudKillTest, ACulledCloudKeepsRealTimeAndRestartsOnItsFirstTickBack) {
    CNewCloudKillEffect cloud;
    cloud.Init();
    // The clock stands still during these ticks, so the ring runs out and hides without its
    // restart coming due.
    for (int tick = 0; tick < 70; ++tick) {
        cloud.Update(0);
    }
    ASSERT_EQ(CNewCloudKillEffect::StateOf(Ring(cloud)), 1);
    cloud.m_pos = C3dVector{1000.0f, 0.0f, 0.0f};
    // Six seconds pass while the cloud is far away, more than the five a restart needs. The ten
    // culled updates must not use that up, or the tick after the return would have nothing to
    // restart.
    m_now += 6000;
    for (int tick = 0; tick < 10; ++tick) {
        cloud.Update(0);
    }
    EXPECT_EQ(cloud.m_frame, 70) << "nothing advances while culled";
    EXPECT_EQ(CNewCloudKillEffect::StateOf(Ring(cloud)), 1);
    cloud.m_pos = C3dVector{0.0f, 0.0f, 0.0f};
    cloud.Update(0);
    EXPECT_EQ(Ring(cloud)->m_alpha, 255);
    EXPECT_EQ(cloud.m_ringResetTime, m_now);
    EXPECT_EQ(cloud.m_swirlResetTime, m_now);
    cloud.ReleaseParticles();
}

TEST_F(CloudKillTest, PuffsFadedOutStartAgainWithoutADelayAndAreDrawnFromTheNextTick) {
    RunInGame([&](CGameMode&) {
        CNewCloudKillEffect cloud;
        cloud.Init();
        CParticle* rising = cloud.m_risingList.front();
        CParticle* puff = cloud.m_cloudList.front();
        // Puts both particles near the end of their fade, with so little alpha left that the next
        // Process finishes it and starts them again.
        for (CParticle* p : {rising, puff}) {
            p->m_age = 5;
            p->m_alpha = 2;
            p->m_work[24].i = 1; // fading out
        }
        rising->m_alpha = 1;
        cloud.Process();
        EXPECT_EQ(rising->m_age, 0);
        EXPECT_EQ(rising->m_alpha, 0);
        EXPECT_EQ(CNewCloudKillEffect::StateOf(rising), 0);
        EXPECT_EQ(puff->m_age, 0);
        EXPECT_EQ(CNewCloudKillEffect::StateOf(puff), 0);
        EXPECT_GE(puff->m_work[0].i, 150) << "a new maximum alpha";
        EXPECT_LE(puff->m_work[0].i, 199);

        // Only particles past age 0 are drawn: count them against the queued quads.
        const auto shown = [&] {
            int count = 0;
            for (const CParticle* p : cloud.m_risingList) {
                count += p->m_age > 0 ? 1 : 0;
            }
            for (const CParticle* p : cloud.m_cloudList) {
                count += p->m_age > 0 ? 1 : 0;
            }
            for (const CParticle* p : cloud.m_swirlList) {
                // The state reads differently by group: 0 means visible for the swirls and the
                // ring, but for the lightning it is a countdown that shows while above 0.
                count += CNewCloudKillEffect::StateOf(p) == 0 ? 1 : 0;
            }
            count += CNewCloudKillEffect::StateOf(Ring(cloud)) == 0 ? 1 : 0;
            count += CNewCloudKillEffect::StateOf(cloud.m_lightningList.front()) > 0 ? 1 : 0;
            return count;
        };
        // The lists are emptied before each Render so that Queued holds the quads of that one
        // call.
        g_renderer->ClearLists();
        cloud.Render();
        const std::vector<CRenderPrim*> first = Queued();
        EXPECT_EQ(std::find(first.begin(), first.end(), &rising->m_prim), first.end()) << "age 0: not drawn";
        EXPECT_EQ(static_cast<int>(first.size()), shown());
        cloud.Process();
        g_renderer->ClearLists();
        cloud.Render();
        const std::vector<CRenderPrim*> queued = Queued();
        EXPECT_NE(std::find(queued.begin(), queued.end(), &rising->m_prim), queued.end()) << "age 1: drawn";
        // The rising puff reads cell c of the atlas's top row.
        const float cell = static_cast<float>(CNewCloudKillEffect::CellOf(rising));
        // The row has four cells, each a quarter wide and high: cell 2 runs from u 0.5 to 0.75 and
        // down to v 0.25. Corners 0 and 3 are opposite ones, so they fix the whole rectangle.
        EXPECT_FLOAT_EQ(rising->m_prim.quad[0].u, cell / 4.0f);
        EXPECT_FLOAT_EQ(rising->m_prim.quad[3].u, (cell + 1.0f) / 4.0f);
        EXPECT_FLOAT_EQ(rising->m_prim.quad[3].v, 0.25f);
        cloud.ReleaseParticles();
    });
}

TEST_F(CloudKillTest, TheLightningFlashesNineTicksAndCyclesAfterFiftyThenTenToFiftyNine) {
    CNewCloudKillEffect cloud;
    cloud.Init();
    CParticle* bolt = cloud.m_lightningList.front();
    std::vector<int> cycle;
    int visible = 0;
    int resets = 0;
    // Twenty cycles of at most 59 ticks come to 1180, so 2000 is a bound that only a stuck cycle
    // would reach.
    for (int tick = 0; tick < 2000 && resets < 20; ++tick) {
        const int ageBefore = bolt->m_age;
        cloud.Process();
        // A restart sets the age to 0 and the update in the same Process makes it 1. The very
        // first tick also ends at age 1 but comes from 0, so it is left out. The age before the
        // restart is the length of the cycle that just ended.
        if (bolt->m_age == 1 && ageBefore != 0) {
            cycle.push_back(ageBefore);
            const int life = bolt->m_work[1].i;
            EXPECT_GE(life, 10);
            EXPECT_LE(life, 59);
            EXPECT_GE(bolt->m_size, 10.0f);
            EXPECT_LE(bolt->m_size, 14.0f);
            ++resets;
        }
        // Only the first cycle is counted, since the restart tick has already raised resets. The
        // alpha follows the countdown, from 9 * 25 = 225 down to 25, and is 0 while hidden.
        if (resets == 0) {
            visible += CNewCloudKillEffect::StateOf(bolt) > 0 ? 1 : 0;
            EXPECT_EQ(bolt->m_alpha, CNewCloudKillEffect::StateOf(bolt) * 25);
        }
    }
    ASSERT_FALSE(cycle.empty());
    EXPECT_EQ(cycle.front(), 50) << "the first cycle";
    EXPECT_EQ(visible, 9) << "countdown 9 .. 1";
    cloud.ReleaseParticles();
}

} // namespace
} // namespace fxtest
