// The particle effect base: culling, the tick, scheduled sounds and quakes, script
// parameters, and the shared helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect.h"
#include "effects/skill/effect_env.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Process only counts, so the tests can tell ticks that ran from ticks that culling held back. The
// type passed to the base is -1 because these effects are built directly and not through the
// registry.
class CountingEffect : public CEffect {
public:
    CountingEffect() : CEffect(-1) {}
    void Process() override { ++processed; }
    int processed = 0;
};

class BaseEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        // The sink records sounds instead of playing them. It captures the fixture, so TearDown
        // clears it before the fixture goes away; a later sound would otherwise write into a
        // destroyed object.
        fx::SetWaveSink([this](const char* name, float x, float y, float z) {
            m_waves.push_back(Wave{name, x, y, z});
        });
    }
    void TearDown() override {
        fx::SetWaveSink(nullptr);
        EffectTest::TearDown();
    }

    struct Wave {
        std::string name;
        float x;
        float y;
        float z;
    };
    std::vector<Wave> m_waves;
};

TEST_F(BaseEffectTest, AnEffectIsCulledFrom130UnitsOn) {
    RunInGame([](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        const struct {
            float dx;
            float dz;
            bool culled;
        } cases[] = {{129.99f, 0.0f, false}, {130.0f, 0.0f, true}, {0.0f, -130.0f, true}, {NAN, 0.0f, true}};
        // The limit itself is culled: 129.99 is in range and 130 is not, on either axis and in
        // either direction. A NaN position must be culled too, which a plain test for distance >=
        // 130 would not do, since comparisons with NaN are false.
        for (const auto& c : cases) {
            CountingEffect effect;
            effect.m_pos = C3dVector{player.x + c.dx, player.y, player.z + c.dz};
            EXPECT_EQ(effect.UpdateCulling(), c.culled) << c.dx;
            EXPECT_EQ(effect.m_culled != 0, c.culled);
            EXPECT_EQ(effect.IsInRange(), !c.culled);
        }
    });
}

TEST_F(BaseEffectTest, ASoundDueAtFrame10PlaysOnTheEleventhProcessedTickHoweverLongItWasCulled) {
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CountingEffect effect;
        // The frame counter starts at 0 and grows once for each processed tick, so frame 10 is
        // reached on tick 11. Five ticks cover frames 0 to 4, the 40 culled ones add nothing, five
        // more cover 5 to 9, and the next one plays the sound.
        effect.AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\ping.wav", 10, -4.0f);
        effect.AddScheduledEvent(EFFECT_EVENT_WAVE, nullptr, 10, 0.0f); // plays nothing
        effect.m_pos = C3dVector{player.x + 3.0f, player.y, player.z - 2.0f};
        for (int tick = 0; tick < 5; ++tick) {
            effect.Update(0);
        }
        effect.m_pos.x = player.x + 500.0f;
        for (int tick = 0; tick < 40; ++tick) {
            effect.Update(0);
        }
        EXPECT_EQ(effect.m_frame, 5) << "a culled effect does not age";
        effect.m_pos.x = player.x + 3.0f;
        for (int tick = 0; tick < 5; ++tick) {
            effect.Update(0);
        }
        EXPECT_TRUE(m_waves.empty());
        effect.Update(0);
        ASSERT_EQ(m_waves.size(), 1u);
        EXPECT_EQ(m_waves[0].name, "effect\\ping.wav");
        // The sink receives a position relative to the player: the effect stands 3 and -2 units
        // away, and the height is the event's own offset of -4, as both share the same y.
        EXPECT_FLOAT_EQ(m_waves[0].x, 3.0f);
        EXPECT_FLOAT_EQ(m_waves[0].y, -4.0f);
        EXPECT_FLOAT_EQ(m_waves[0].z, -2.0f);
        EXPECT_EQ(effect.processed, 11);
        effect.Update(0);
        EXPECT_EQ(m_waves.size(), 1u) << "an event fires once";
    });
}

TEST_F(BaseEffectTest, AQuakeAtFrame0ShakesTheViewOnTheFirstProcessedTick) {
    RunInGame([](CGameMode& mode) {
        // The quake option is global state. It is switched on so that the event can shake the
        // view, and put back to 0 at the end so that later tests do not inherit it.
        g_gameState.m_optQuake = 1;
        CountingEffect effect;
        effect.m_pos = mode.GetWorld()->player->m_pos;
        effect.AddScheduledEvent(EFFECT_EVENT_QUAKE, nullptr, 0, 0.0f);
        effect.AddScheduledEvent(7, "effect\\ping.wav", 0, 0.0f); // an unknown kind does nothing
        effect.Update(0);
        EXPECT_NE(mode.GetView()->isShaking, 0);
        EXPECT_EQ(mode.GetView()->shakeDuration, 650);
        g_gameState.m_optQuake = 0;
    });
}

TEST_F(BaseEffectTest, WithoutAPlayerSoundsAreHeardFromTheCullingCentre) {
    RunInGame([this](CGameMode& mode) {
        // The player is taken out of the world and the pointer cleared as well, so that nothing
        // reaches it through the old pointer. The culling centre then falls back to the world
        // position of the start cell, and sounds are measured from there.
        mode.GetWorld()->RemoveObject(mode.GetWorld()->player);
        mode.GetWorld()->player = nullptr;
        const C3dVector fallback = GetCullingCenter();
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(g_gameState.m_startCellX, g_gameState.m_startCellY, &x, &z);
        EXPECT_FLOAT_EQ(fallback.x, x);
        EXPECT_FLOAT_EQ(fallback.z, z);
        CountingEffect effect;
        effect.m_pos = C3dVector{fallback.x + 6.0f, fallback.y, fallback.z + 1.0f};
        effect.AddScheduledEvent(EFFECT_EVENT_WAVE, "effect\\ping.wav", 0, 0.0f);
        effect.Update(0);
        ASSERT_EQ(m_waves.size(), 1u);
        EXPECT_FLOAT_EQ(m_waves[0].x, 6.0f);
        EXPECT_FLOAT_EQ(m_waves[0].z, 1.0f);
    });
}

TEST_F(BaseEffectTest, TheTickFollowsTheOwnerAndTheTargetIsTakenOnlyWhenFound) {
    RunInGame([this](CGameMode& mode) {
        const C3dVector player = mode.GetWorld()->player->m_pos;
        CGameActor& owner = AddActor(mode, 31, player.x + 4.0f, player.z);
        CountingEffect effect;
        effect.SetOwner(31);
        // No actor has id 32, so the target stays 0. Id 77 is found only because the account id is
        // set to it for the length of the call.
        effect.SetTarget(32);
        EXPECT_EQ(effect.m_targetId, 0);
        g_gameState.m_accountId = 77;
        effect.SetTarget(77);
        g_gameState.m_accountId = 0;
        EXPECT_EQ(effect.m_targetId, 77) << "the player answers to its own id";
        effect.Update(31);
        EXPECT_FLOAT_EQ(effect.m_pos.x, owner.m_pos.x);
        EXPECT_TRUE(effect.IsAlive());
        mode.GetWorld()->RemoveActor(31);
        // Once the owner is gone, a tick keeps the last position but the effect no longer counts
        // as alive. Owner 0 means no owner, which brings it back to alive.
        effect.Update(31);
        EXPECT_FLOAT_EQ(effect.m_pos.x, player.x + 4.0f) << "an owner not found leaves the position";
        EXPECT_FALSE(effect.IsAlive());
        effect.SetOwner(0);
        EXPECT_TRUE(effect.IsAlive()) << "an effect without owner never dies of it";
    });
}

TEST(EffectBase, TheScriptParametersStartAtZeroAndStoreByNumber) {
    CountingEffect effect;
    EXPECT_EQ(effect.m_info16, 0.0f);
    EXPECT_EQ(effect.m_info17, 0);
    EXPECT_EQ(effect.m_outOfRange, 0);
    for (const float value : effect.m_info21to41) {
        EXPECT_EQ(value, 0.0f);
    }
    const struct {
        int number;
        double value;
    } cases[] = {{16, 2.5}, {42, -1.25}, {17, 3.9}, {18, 4.7}, {19, -2.5}, {20, 8.1}, {21, 6.6}, {41, 1.5}, {43, 9.0}};
    // Number 43 has no word among those checked and must do no harm. Whole-number words cut
    // towards zero, so -2.5 gives -2 and 3.9 gives 3, while 16 and 42 keep the fraction.
    for (const auto& c : cases) {
        effect.SetInfo(c.number, c.value);
    }
    EXPECT_FLOAT_EQ(effect.m_info16, 2.5f);
    EXPECT_FLOAT_EQ(effect.m_info42, -1.25f);
    EXPECT_EQ(effect.m_info17, 3);
    EXPECT_FLOAT_EQ(effect.m_info18, 4.0f);
    EXPECT_EQ(effect.m_info19, -2);
    EXPECT_EQ(effect.m_info20, 8);
    EXPECT_FLOAT_EQ(effect.m_info21to41[0], 6.0f);
    EXPECT_FLOAT_EQ(effect.m_info21to41[20], 1.0f);
}

TEST(EffectBase, AngleOfVector2D) {
    const struct {
        float x;
        float y;
        float degrees;
    } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45}, {0, 0, 0}};
    // Angles run from 0 up to 360 degrees, so (0, -1) gives 270 and not -90. The zero vector has
    // no direction and gives 0.
    for (const auto& c : cases) {
        EXPECT_NEAR(AngleOfVector2D(c.x, c.y), c.degrees, 0.001f) << c.x << ", " << c.y;
    }
}

TEST(EffectBase, RandomFloatStepCoversTheSpanInTenths) {
    int next = 0;
    // A counter replaces the random source, so the 200 draws are repeatable and more than enough
    // to meet each of at most 41 steps. From -2 to 2 there are 40 tenths and both ends count,
    // which makes 41 values.
    CRenderObject::SetRandomSource([&next] { return next++; });
    const struct {
        float a;
        float b;
        float low;
        float high;
        int values;
    } cases[] = {{-2.0f, 2.0f, -2.0f, 2.0f, 41}, {2.0f, -1.0f, 2.0f, 5.0f, 31}, {0.15f, 0.35f, 0.1f, 0.3f, 3}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // The distance between the ends is added to the first one, so 2 and -1 give 2 to 5.
            // Ends that are not whole tenths are cut down, so 0.15 and 0.35 give 0.1, 0.2 and 0.3.
            const float value = RandomFloatStep(c.a, c.b);
            EXPECT_GE(value, c.low - 1e-4f);
            EXPECT_LE(value, c.high + 1e-4f);
            seen.insert(static_cast<int>(std::lround(value * 10.0f)));
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.values) << c.a << " .. " << c.b;
    }
    const int before = next;
    EXPECT_EQ(RandomFloatStep(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(next, before) << "equal ends draw nothing";
    // The source refers to a local variable of this test, so it has to be taken out before the
    // test returns.
    CRenderObject::SetRandomSource(nullptr);
}

TEST(EffectBase, TableNamesDropTheFirstAt) {
    EXPECT_EQ(BuildEffectTableName("3@cave"), "_3cave_Effect");
    EXPECT_EQ(BuildEffectTableName("a@b@c"), "_ab@c_Effect");
    EXPECT_EQ(BuildEmitterInfoTableName("prt"), "_prt_emitterInfo");
    EXPECT_EQ(BuildInfoTableName("3@cave", "magicfloorInfo"), "_3cave_magicfloorInfo");
}

TEST(EffectBase, TheEffectMapKeyKeepsOneCharacterOfALongPrefix) {
    const struct {
        const char* file;
        const char* key;
    } cases[] = {{"abc.rsw", "abc"}, {"0123@cave.rsw", "3@cave"}, {"012@cave.rsw", "012@cave"},
                 {"@x.rsw", "@x"},   {"ab12345@d.rsw", "ab15@d"}, {"a.b.rsw", "a"}};
    // The name is cut at the first dot. With four or more characters before the @, the three in
    // front of the last one drop out: "0123@cave" becomes "3@cave" and "ab12345@d" becomes
    // "ab15@d". Three or fewer stay as they are.
    for (const auto& c : cases) {
        EXPECT_EQ(EffectMapKey(c.file), c.key) << c.file;
    }
}

TEST_F(BaseEffectTest, TheEffectMapNameIsTheCurrentMapsKey) {
    RunInGame([](CGameMode&) { EXPECT_EQ(GetEffectMapName(), "fxmap"); });
}

} // namespace
} // namespace fxtest
