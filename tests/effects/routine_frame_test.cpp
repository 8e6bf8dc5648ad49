// The frame the effect routines share: frame tests and the frames without a tick, the
// restart rule, the standard launch and its textures, band layers, values carried in
// the target point, and sounds heard from the player's place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// A plain cast of NaN or of a float outside the int range is undefined in C++, so ToInt has to
// settle those cases itself. 2147483648.0f is 2 to the 31st, one more than the largest int, and is
// held at kMax, while -2147483648.0f is exactly kMin and still fits.
TEST(RoutineFrameValueTest, FloatsReadAsIntegersTruncateHoldTheRangeAndNaNIsZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        float value;
        int expected;
    } cases[] = {
        {0.0f, 0},
        {3.9f, 3},
        {-3.9f, -3},
        {359.0f, 359},
        {1.0e10f, kMax},
        {-1.0e10f, kMin},
        {2147483648.0f, kMax},
        {-2147483648.0f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fx::ToInt(c.value), c.expected) << c.value;
    }
}

// Only x carries the count: 12.75 is cut to 12, and the large y values have no effect. A NaN in x
// reads as 0, the same answer ToInt gives.
TEST(RoutineFrameValueTest, TheTargetPointCarriesACountInX) {
    CTesEffect effect;
    effect.m_targetPos = C3dVector{12.75f, 4099.0f, -8.0f};
    EXPECT_EQ(fx::CarriedCount(effect), 12);
    effect.m_targetPos = C3dVector{std::nanf(""), 1.0e20f, 0.0f};
    EXPECT_EQ(fx::CarriedCount(effect), 0);
}

// At the restart frame the counter goes back to 0 with or without the endless flag; the flag only
// decides whether the duration becomes endless or stays at 300. One frame earlier nothing changes,
// even for an endless effect, and the return value tells the caller which of the two happened.
TEST(RoutineFrameValueTest, TheRestartRuleBeginsAgainOnlyAtItsFrame) {
    const struct {
        int frame;
        bool endless;
        bool restarted;
        int frameAfter;
        int durationAfter;
    } cases[] = {
        {fx::kRestartFrame, true, true, 0, fx::kEndlessDuration},
        {fx::kRestartFrame, false, true, 0, 300},
        {fx::kRestartFrame - 1, true, false, fx::kRestartFrame - 1, 300},
        {0, true, false, 0, 300},
    };
    for (const auto& c : cases) {
        CTesEffect effect;
        effect.m_duration = 300;
        effect.m_stateCnt = c.frame;
        EXPECT_EQ(fx::ApplyRestart(effect, c.endless), c.restarted) << c.frame;
        EXPECT_EQ(effect.m_stateCnt, c.frameAfter);
        EXPECT_EQ(effect.m_duration, c.durationAfter);
    }
}

// InFrames includes both ends, so 30 to 30 matches the single frame 30, while BeforeFrame excludes
// its limit. IsNoTickEffect looks at an effect id and does not depend on the counter.
TEST(RoutineFrameValueTest, FrameTestsReadTheCounter) {
    CTesEffect effect;
    effect.m_stateCnt = 30;
    EXPECT_TRUE(fx::AtFrame(effect, 30));
    EXPECT_FALSE(fx::AtFrame(effect, 0));
    EXPECT_TRUE(fx::BeforeFrame(effect, 31));
    EXPECT_FALSE(fx::BeforeFrame(effect, 30));
    EXPECT_TRUE(fx::InFrames(effect, 30, 30));
    EXPECT_TRUE(fx::InFrames(effect, 25, 55));
    EXPECT_FALSE(fx::InFrames(effect, 31, 55));
    EXPECT_TRUE(fx::IsNoTickEffect(488));
    EXPECT_FALSE(fx::IsNoTickEffect(339));
}

TEST_F(RoutineTest, TheStandardLaunchFillsEveryTextureSlotAndSetsTheBands) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = actor.LaunchEffect(367, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // An odd value set after the launch shows that the primitive takes its duration from the
        // effect as it stands now.
        effect->m_duration = 123;
        CEffectPrim* prim = fx::LaunchStandard(*effect, 60, "effect\\no_such_texture.tga");
        ASSERT_NE(prim, nullptr);
        EXPECT_EQ(effect->m_curPrim, prim);
        EXPECT_EQ(prim->m_primId, 60);
        EXPECT_EQ(prim->m_renderFlag, 5);
        EXPECT_EQ(prim->m_duration, 123);
        ASSERT_EQ(prim->m_texCount, 1);
        EXPECT_NE(prim->m_texList[0], nullptr) << "a name that does not load still fills its slot";
        EXPECT_EQ(prim->m_texList[0], g_TexMgr.GetTexture("effect\\no_such_texture.tga", 0));

        // Filling starts again at slot 0, so the count becomes 3 and not 4. A null name gets the
        // shared blank texture, which keeps the later names in their own slots.
        fx::FillTextures(*prim, {"effect\\a.tga", nullptr, "effect\\ring_blue.tga"});
        ASSERT_EQ(prim->m_texCount, 3);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_NE(prim->m_texList[slot], nullptr) << slot;
        }
        EXPECT_EQ(prim->m_texList[1], &g_BlankTexture);

        fx::SetBand(prim->m_scratch[1], fx::Band{315, 25.0f, 90, 120, 4.1f, 55}, 1400);
        // Two fields that the band values do not cover are dirtied between two identical calls.
        // The second call has to clear them, otherwise a reused layer would carry old state into
        // its new band.
        prim->m_scratch[1].values[7] = 3.0f;
        prim->m_scratch[1].flags[20] = 1;
        fx::SetBand(prim->m_scratch[1], fx::Band{315, 25.0f, 90, 120, 4.1f, 55}, 1400);
        const PrimScratch& band = prim->m_scratch[1];
        EXPECT_EQ(band.kind, 1);
        EXPECT_EQ(band.tick, 0);
        EXPECT_EQ(band.arc, 315);
        EXPECT_FLOAT_EQ(band.height, 25.0f);
        EXPECT_EQ(band.angle, 90);
        EXPECT_EQ(band.alpha, 120);
        EXPECT_FLOAT_EQ(band.radius, 4.1f);
        EXPECT_EQ(band.tilt, 55);
        EXPECT_EQ(band.param, 1400);
        EXPECT_FLOAT_EQ(band.points[0].y, 0.0f);
        EXPECT_FLOAT_EQ(band.values[7], 0.0f);
        EXPECT_EQ(band.flags[20], 0);

        prim->m_scratch[2].kind = 1;
        prim->m_scratch[3].kind = 1;
        // The number is the first layer to switch off: layers 2 and 3 go dark and layer 1 keeps
        // running.
        fx::SwitchOffLayers(*prim, 2);
        EXPECT_EQ(prim->m_scratch[1].kind, 1);
        EXPECT_EQ(prim->m_scratch[2].kind, 0);
        EXPECT_EQ(prim->m_scratch[3].kind, 0);
    });
}

TEST_F(RoutineTest, TheStandardLaunchGivesNullWhenNoPrimitiveComes) {
    // Outside a game there is no world: the launch fails and the caller goes on.
    CTesEffect effect;
    effect.m_duration = 40;
    EXPECT_EQ(fx::LaunchStandard(effect, 23, "effect\\ring_blue.tga"), nullptr);
    // A failed launch leaves no half-made primitive behind, neither as the current one nor in the
    // list.
    EXPECT_EQ(effect.m_curPrim, nullptr);
    EXPECT_TRUE(effect.m_primList.empty());
}

// The sink receives x and z as offsets from the player, here 10 and -4. The height is the value
// passed in, -150, and the effect's own y of 7 is not used.
TEST_F(RoutineTest, SoundsAreHeardFromThePlayersPlace) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        std::vector<float> heard;
        fx::SetWaveSink([&](const char*, float x, float y, float z) { heard = {x, y, z}; });
        CTesEffect effect;
        effect.m_pos = C3dVector{player.x + 10.0f, 7.0f, player.z - 4.0f};
        fx::SoundAtEffect(effect, "effect\\EF_Portal.wav", -150.0f);
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_FLOAT_EQ(heard[0], 10.0f);
        EXPECT_FLOAT_EQ(heard[1], -150.0f);
        EXPECT_FLOAT_EQ(heard[2], -4.0f);
        // The lambda holds a reference to a local vector, so it is removed before that vector goes
        // out of scope. TearDown would clear it too late.
        fx::SetWaveSink({});
    });
}

// The frames a watched routine saw, as the real game frame calls it.
std::vector<int> g_seenFrames;
// Takes the routine's place in its slot and notes the counter on each call, so g_seenFrames shows
// both how often the routine ran and which frame it saw.
bool SeeFrame(CTesEffect& effect, const EffectCall&) {
    g_seenFrames.push_back(effect.m_stateCnt);
    return true;
}

// The five frames bring 1, 0, 0, 2 and 0 ticks. The unlisted id runs once per tick, three times in
// all. The listed id also runs once in each frame without a tick, so it gets 1 + 1 + 1 + 2 + 1 = 6
// calls, and its counter moves on each time.
TEST_F(RoutineTest, AListedIdCountsRenderedFramesWithoutATickAndAnyOtherOnlyTicks) {
    // 441 is on the every-rendered-frame list, 367 is not; both last 60 frames.
    const struct {
        int id;
        const char* slot;
        const char* expected;
    } cases[] = {
        {441, "routine 441", "0 1 2 3 4 5"},
        {367, "routine 367", "0 1 2"},
    };
    for (const auto& c : cases) {
        const int slot = fx::FindEffectSlot(c.slot);
        ASSERT_GE(slot, 0) << c.slot;
        const EffectSlotFn previous = fx::ReplaceEffectSlot(slot, SeeFrame);
        g_seenFrames.clear();
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            ASSERT_NE(actor.LaunchEffect(c.id, 0, 0, 0, 0), nullptr);
            for (int ticks : {1, 0, 0, 2, 0}) {
                Frame(mode, ticks);
            }
        });
        // The slot is put back after the game has ended, so no effect can still call the old entry
        // in between. A failed assertion inside the lambda leaves only the lambda, so this line is
        // reached all the same.
        fx::ReplaceEffectSlot(slot, previous);
        std::string seen;
        for (int frame : g_seenFrames) {
            seen += (seen.empty() ? "" : " ") + std::to_string(frame);
        }
        EXPECT_EQ(seen, c.expected) << c.id;
    }
}

} // namespace
} // namespace fxtest
