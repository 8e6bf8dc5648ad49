/*
 * Tests the global g_Weather: which effects it launches on the world's player, when a remembered
 * effect holds back the next start, and how its light changes with each update. Tests that need a
 * world call InGame, which stores the test's lambda in g_body and runs the mode manager. The
 * factory then makes a BodyGameMode, whose Run puts a RecordingPlayer into the world, calls the
 * lambda and quits. Launches land in the fixture's LaunchRecord through g_record, which must be
 * set, or set to null, before the mode runs. The pure light tests need no mode: they set fields of
 * g_Weather and call UpdateLight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "actors/player.h"
#include "app/mode_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "platform/d3d/d3d_layer.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "support/device_fixture.h"
#include "support/map_generator.h"
#include "world/actor_pick_node.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// What the recording players saw: the effects launched, in order.
struct LaunchRecord {
    std::vector<int> launches;
    // Starts true and is only ever and-ed, so one launch with a nonzero offset or angle leaves it
    // false for the rest of the test. Clearing launches does not reset it.
    bool offsetsZero = true;
};

// A world player that records the effects launched on it and holds them until dropped.
class RecordingPlayer : public CPlayer {
public:
    // The record is kept by reference and must outlive the player; the tests use a fixture member
    // for it.
    explicit RecordingPlayer(LaunchRecord& record) : m_record(record) {}

    // Each effect sits in two lists: m_made owns it for the player's lifetime, while m_held is
    // what HasEffectObject searches. Drop removes it from m_held alone, so a pointer kept by
    // g_Weather or by a test still points to a live object after the effect has ended.
    CTesEffect* LaunchEffect(int effectId, float dx, float dy, float dz, float angle) override {
        m_record.launches.push_back(effectId);
        m_record.offsetsZero = m_record.offsetsZero && dx == 0.0f && dy == 0.0f && dz == 0.0f && angle == 0.0f;
        auto effect = std::make_unique<CTesEffect>();
        effect->m_effectId = effectId;
        effect->SetDuration(duration);
        // The raw pointer has to be stored before the next line, which moves the object away and
        // leaves the local pointer null.
        m_held.push_back(effect.get());
        m_made.push_back(std::move(effect));
        return m_held.back();
    }
    bool HasEffectObject(const CTesEffect* effect) const override {
        // Compares addresses without following the pointer, so it can be asked about an effect
        // that has already been dropped.
        return std::find(m_held.begin(), m_held.end(), effect) != m_held.end();
    }
    // The effect ended: the player's list lets it go.
    void Drop(const CTesEffect* effect) { m_held.erase(std::find(m_held.begin(), m_held.end(), effect)); }

    // Frames given to every launched effect. 1000 is well above the 300 at which a remembered
    // effect blocks a new start, so a fresh effect does not hold back the next one.
    int duration = 1000;

private:
    LaunchRecord& m_record;
    std::vector<std::unique_ptr<CTesEffect>> m_made;
    std::vector<CTesEffect*> m_held;
};

// A game mode whose frame loop is the test's body, with a recording player in its
// world unless the test takes the player away.
std::function<void(CGameMode&)> g_body;
// Null makes Run add no recording player, which leaves the world with its own player or with none.
LaunchRecord* g_record = nullptr;
// Set again by each Run so that a test body can reach the player, for instance to drop an effect.
// It does not own the player.
RecordingPlayer* g_player = nullptr;

class BodyGameMode : public CGameMode {
public:
    // The player is in place before the body runs, and Quit comes after it, so the mode manager
    // leaves its loop after one pass and InGame returns to the test.
    int Run() override {
        g_player = nullptr;
        if (g_record != nullptr) {
            g_player = new RecordingPlayer(*g_record);
            GetWorld()->objects.push_back(g_player);
            GetWorld()->player = g_player;
        }
        g_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
};

// The factory gets nothing but the mode type, so the body and the record have to reach the new
// mode through globals.
CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

// Takes head by value and appends to that copy. Repeat({301}, 297, 160) gives 161 ids: one 301,
// then 160 times 297.
std::vector<int> Repeat(std::vector<int> head, int id, int count) {
    head.insert(head.end(), static_cast<std::size_t>(count), id);
    return head;
}

class WeatherTest : public testsupport::DeviceTest {
protected:
    void SetUp() override {
        InitTrigTables();
        // g_Weather outlives the tests, so a fresh value is assigned to drop the map table, the
        // remembered effect and the light of the test before.
        g_Weather = CWeather();
        g_gameState.Reset();
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(MakeBodyMode);
        g_record = &m_player;
    }
    void TearDown() override {
        // The modes go first, while g_body and g_record are still set, and the base class comes
        // last. Clearing g_body also drops a lambda that may hold references to locals of the
        // finished test.
        g_modeMgr.Reset();
        g_gameState.Reset();
        g_Weather = CWeather();
        g_actorPickNode.Clear();
        g_body = nullptr;
        g_record = nullptr;
        g_player = nullptr;
        DeviceTest::TearDown();
    }

    // Enters `world` in the game mode and runs `body` as its frame loop.
    void InGame(const char* world, std::function<void(CGameMode&)> body) {
        g_body = std::move(body);
        // A test may call InGame many times and every run ends with Quit, so the manager is reset
        // before each run and then given its factory again.
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(MakeBodyMode);
        g_modeMgr.Run(MODE_GAME, world);
    }
    // No test writes plain.rsw into the data folder: the world's player comes from Run here, not
    // from a loaded map.
    void InGame(std::function<void(CGameMode&)> body) { InGame("plain.rsw", std::move(body)); }

    testsupport::ClientEnv m_env;
    LaunchRecord m_player;
};

// Entries for one map start in the order they were added, so xmas.rsw gives 162 and then 163. The
// match is case-sensitive for both the map and the weather name: "Xmas.rsw" and "Snow" start
// nothing. "rain" launches no effect, and "pokjuk" launches 161.
TEST_F(WeatherTest, ApplyForMapStartsEveryWeatherListedForTheMap) {
    g_Weather.AddMapWeather("xmas.rsw", "snow");
    g_Weather.AddMapWeather("other.rsw", "snow");
    g_Weather.AddMapWeather("xmas.rsw", "sakura");
    g_Weather.AddMapWeather("case.rsw", "Snow");
    g_Weather.AddMapWeather("fire.rsw", "pokjuk");
    g_Weather.AddMapWeather("rain.rsw", "rain");
    struct Case {
        const char* map;
        std::vector<int> launches;
    };
    const Case cases[] = {
        {"xmas.rsw", {162, 163}},
        {"other.rsw", {162}},
        {"case.rsw", {}},
        {"Xmas.rsw", {}},
        {"rain.rsw", {}},
        {"nowhere.rsw", {}},
        {"fire.rsw", Repeat({301}, 297, 160)},
    };
    for (const Case& c : cases) {
        InGame([&](CGameMode&) {
            // The effect remembered from the case before belonged to a player of an earlier world,
            // so each case begins without it.
            g_Weather.ForgetEffect();
            m_player.launches.clear();
            g_Weather.ApplyForMap(c.map);
            EXPECT_EQ(m_player.launches, c.launches) << c.map;
        });
    }
    // Covers the launches of all the cases, because clearing the launch list leaves this flag as
    // it is.
    EXPECT_TRUE(m_player.offsetsZero);
}

TEST_F(WeatherTest, TheWeatherOptionOffStartsNothing) {
    g_Weather.AddMapWeather("xmas.rsw", "snow");
    // The table entry stays in place while the option is off; the second half of the test shows
    // that the same entry works once the option is on again.
    g_gameState.m_isEffectOn = 0;
    InGame([&](CGameMode&) { g_Weather.ApplyForMap("xmas.rsw"); });
    EXPECT_TRUE(m_player.launches.empty());
    g_gameState.m_isEffectOn = 1;
    InGame([&](CGameMode&) { g_Weather.ApplyForMap("xmas.rsw"); });
    EXPECT_EQ(m_player.launches, (std::vector<int>{162}));
}

TEST_F(WeatherTest, TheGameModesMapEntryAppliesTheMapsWeatherOnTheWorldsPlayer) {
    // The backend has to be chosen before StartWithRenderer, which creates the renderer on it.
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    StartWithRenderer(320, 240);
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        // Only the world file gets the new name. The ground and attribute files keep theirs, since
        // the world file still refers to them by those names.
        m_env.WriteData(path == "testmap.rsw" ? "snowfield.rsw" : path, bytes);
    }
    // A map the game mode has no snow rule of its own for: only the table starts the snow.
    g_Weather.AddMapWeather("snowfield.rsw", "snow");
    g_record = nullptr; // the world's own player
    // Reads the ids from the real player's effect list, because no RecordingPlayer exists here to
    // fill the launch record.
    auto launched = [](CGameMode& mode) {
        std::vector<int> ids;
        for (const auto& effect : mode.GetPlayer()->GetEffects()) {
            // The player's own status effect (164) is not the weather's.
            if (effect->m_effectId != 164) {
                ids.push_back(effect->m_effectId);
            }
        }
        return ids;
    };
    InGame("snowfield.rsw", [&](CGameMode& mode) {
        // An ASSERT inside a lambda returns from the lambda alone; the lines after InGame still
        // run.
        ASSERT_TRUE(mode.IsMapLoaded());
        EXPECT_EQ(launched(mode), (std::vector<int>{162}));
        ASSERT_NE(g_Weather.effect, nullptr);
        EXPECT_EQ(g_Weather.effect->m_effectId, 162);
        EXPECT_EQ(g_Weather.effectOwner, mode.GetPlayer());
        // The remembered effect is about to end as the map is left.
        g_Weather.effect->m_stateCnt = g_Weather.effect->GetDuration() - 10;
    });
    EXPECT_EQ(g_Weather.effect, nullptr) << "forgotten with the world's player";
    EXPECT_EQ(g_Weather.effectOwner, nullptr);
    // The effect was left with 10 frames to go, which would block a new snow if it were still
    // remembered. A 162 on the second entry therefore shows that leaving the map cleared it.
    InGame("snowfield.rsw", [&](CGameMode& mode) { EXPECT_EQ(launched(mode), (std::vector<int>{162})); });
}

// The map table stays empty in this test, so the 162 can come only from the game mode's own rule
// for xmas.rsw. Exactly one is expected.
TEST_F(WeatherTest, TheGameModesOwnSnowRuleStartsTheSnowOnAMapTheTableDoesNotList) {
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    StartWithRenderer(320, 240);
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path == "testmap.rsw" ? "xmas.rsw" : path, bytes);
    }
    g_record = nullptr; // the world's own player
    InGame("xmas.rsw", [&](CGameMode& mode) {
        ASSERT_TRUE(mode.IsMapLoaded());
        std::vector<int> ids;
        for (const auto& effect : mode.GetPlayer()->GetEffects()) {
            // The player's own status effect (164) is not the weather's.
            if (effect->m_effectId != 164) {
                ids.push_back(effect->m_effectId);
            }
        }
        EXPECT_EQ(ids, (std::vector<int>{162}));
        ASSERT_NE(g_Weather.effect, nullptr);
        EXPECT_EQ(g_Weather.effect->m_effectId, 162);
    });
}

// Frames left are the duration minus m_stateCnt. With a duration of 1000, a count of 699 leaves
// 301 and a new effect starts, while a count of 700 leaves 300 and nothing does. An effect past
// its end, at -5, still blocks as long as it is remembered.
TEST_F(WeatherTest, AnEffectAboutToEndBlocksANewStart) {
    struct Case {
        int framesLeft;
        bool starts;
    };
    const Case cases[] = {{1000, true}, {301, true}, {300, false}, {1, false}, {0, false}, {-5, false}};
    for (const Case& c : cases) {
        InGame([&](CGameMode&) {
            // Without this the effect of an earlier case, set close to its end, could block the
            // sakura that this case needs as its first effect.
            g_Weather.ForgetEffect();
            g_Weather.StartSakura();
            CTesEffect* first = g_Weather.effect;
            ASSERT_NE(first, nullptr);
            first->m_stateCnt = first->GetDuration() - c.framesLeft;
            // Drops the sakura's own launch so that the size below counts the snow alone.
            m_player.launches.clear();
            g_Weather.StartSnow();
            EXPECT_EQ(m_player.launches.size(), c.starts ? 1u : 0u) << c.framesLeft;
            EXPECT_EQ(g_Weather.effect != first, c.starts) << "the new effect is remembered in its place";
        });
    }
}

TEST_F(WeatherTest, StopEffectLeaves300FramesAndTheNextSnowWaitsForTheEnd) {
    InGame([&](CGameMode&) {
        g_Weather.StopEffect(); // nothing remembered: nothing happens
        g_Weather.StartSnow();
        CTesEffect* snow = g_Weather.effect;
        ASSERT_NE(snow, nullptr);
        snow->m_stateCnt = 40;
        g_Weather.StopEffect();
        // Stopping does not end the effect at once: it sets the duration to the current count plus
        // 300, here 40 + 300 = 340.
        EXPECT_EQ(snow->GetDuration(), 340);
        g_Weather.StartSnow();
        EXPECT_EQ(m_player.launches.size(), 1u) << "at most 300 frames left";

        // The effect ends; the next light update notices and forgets it.
        g_player->Drop(snow);
        // Drop frees nothing, and the snow object still reads 40 of 340 frames. Its end shows only
        // in the player's HasEffectObject, so the update has to ask the player to find out.
        g_Weather.UpdateLight();
        EXPECT_EQ(g_Weather.effect, nullptr);
        g_Weather.StartSnow();
        EXPECT_EQ(m_player.launches, (std::vector<int>{162, 162}));

        // Called while the snow runs normally, a second snow starts.
        g_Weather.StartSnow();
        EXPECT_EQ(m_player.launches.size(), 3u);
    });
}

// The index acts as an unsigned byte: 256 wraps to 0 and gives 229, 265 wraps to 9 and gives 945,
// -241 wraps to 15 and gives 1145, and -1 becomes 255, which has no effect.
TEST_F(WeatherTest, MapEffectsByIndex) {
    struct Case {
        int index;
        int effect; // 0: none
    };
    const Case cases[] = {{0, 229}, {1, 230}, {2, 233},   {3, 515},   {4, 516}, {5, 592},    {6, 0},
                          {7, 697}, {8, 698}, {9, 945},   {10, 1045}, {11, 0},  {14, 0},     {15, 1145},
                          {16, 0},  {255, 0}, {256, 229}, {265, 945}, {-1, 0},  {-241, 1145}};
    for (const Case& c : cases) {
        InGame([&](CGameMode&) {
            g_Weather.ForgetEffect();
            m_player.launches.clear();
            g_Weather.StartMapEffect(c.index);
            EXPECT_EQ(m_player.launches, c.effect != 0 ? std::vector<int>{c.effect} : std::vector<int>{}) << c.index;
        });
    }
    InGame([&](CGameMode&) {
        g_Weather.ForgetEffect();
        m_player.launches.clear();
        g_Weather.StartEffect333();
        EXPECT_EQ(m_player.launches, (std::vector<int>{333}));
    });
}

TEST_F(WeatherTest, FireworksAreNeitherGuardedNorRemembered) {
    InGame([&](CGameMode&) {
        g_Weather.StartSnow();
        CTesEffect* snow = g_Weather.effect;
        // No frames left would block a guarded start such as StartSnow. All 161 firework launches
        // must still come through, and the snow must stay the remembered effect.
        snow->m_stateCnt = snow->GetDuration(); // a remembered effect at its end
        g_Weather.StartFireworks();
        EXPECT_EQ(m_player.launches, Repeat({162, 301}, 297, 160));
        EXPECT_EQ(g_Weather.effect, snow);
    });
}

TEST_F(WeatherTest, WithoutAPlayerNothingStarts) {
    // Run adds no player when the record is null, and this test writes no xmas.rsw. Every start
    // must then return without launching or remembering anything.
    g_record = nullptr; // and the map does not load: the world has none
    g_Weather.AddMapWeather("xmas.rsw", "snow");
    g_Weather.AddMapWeather("xmas.rsw", "pokjuk");
    InGame("xmas.rsw", [](CGameMode&) {
        g_Weather.StartSnow();
        g_Weather.StartMapEffect(1);
    });
    EXPECT_EQ(g_Weather.effect, nullptr);
    EXPECT_EQ(g_Weather.effectOwner, nullptr);
    // Outside the game mode there is no world either.
    g_Weather.StartSakura();
    g_Weather.StartFireworks();
    EXPECT_TRUE(m_player.launches.empty());
}

TEST_F(WeatherTest, DarkeningFadesRedAndGreenToHalfAndTheLightClimbsBack) {
    // A limit below 1 lets the end of the climb be told apart from the starting value.
    g_Weather.lightLimit[0] = g_Weather.lightLimit[1] = g_Weather.lightLimit[2] = 0.9f;
    g_Weather.StartDarkness();
    // Each update takes off 0.005, so 100 frames lower 1.0 by 0.5.
    for (int frame = 0; frame < 100; ++frame) {
        g_Weather.UpdateLight();
    }
    EXPECT_NEAR(g_Weather.light[0], 0.5f, 1e-4) << "100 frames from 1.0";
    for (int frame = 0; frame < 20; ++frame) {
        g_Weather.UpdateLight();
    }
    // Rounding over 100 steps can leave the light a hair above 0.5, and then one more step is
    // taken, down to about 0.495. The tolerance allows for that single step.
    EXPECT_NEAR(g_Weather.light[0], 0.5f, 0.0051f) << "0.5 or one step below";
    EXPECT_LE(g_Weather.light[1], 0.5f + 1e-6f);
    EXPECT_FLOAT_EQ(g_Weather.light[2], 1.0f) << "blue keeps its value";

    g_Weather.StopDarkness();
    const float before = g_Weather.light[0];
    g_Weather.UpdateLight();
    EXPECT_NEAR(g_Weather.light[0] - before, 0.005f, 1e-6);
    // The climb from about 0.5 to 0.9 needs some 80 steps of 0.005. The other frames show that the
    // light stays there, at most one step above the limit.
    for (int frame = 0; frame < 200; ++frame) {
        g_Weather.UpdateLight();
    }
    EXPECT_NEAR(g_Weather.light[0], 0.9f, 0.0051f) << "back at its limit";
    EXPECT_GE(g_Weather.light[0], 0.9f);
    EXPECT_FLOAT_EQ(g_Weather.light[2], 1.0f) << "at 1 it gains no more";
}

TEST_F(WeatherTest, LightningFlashesRedAndGreenEveryThreeFramesFor1000Frames) {
    // Light and limit of blue are equal, so neither the climb back nor the flash has a reason to
    // move it.
    g_Weather.light[2] = 0.7f;
    g_Weather.lightLimit[2] = 0.7f;
    g_Weather.isLightning = 1;
    g_Weather.lightningFrame = 0;
    int changes = 0;
    float last = g_Weather.light[0];
    for (int frame = 1; frame <= 1001; ++frame) {
        ASSERT_EQ(g_Weather.isLightning, 1) << frame;
        g_Weather.UpdateLight();
        // The whole-number division changes the value every third frame: frames 1 and 2 give 0.2,
        // frames 3 to 5 give 1.0, frames 6 to 8 give 0.2 again.
        const float expected = (frame / 3) % 2 == 0 ? 0.2f : 1.0f;
        ASSERT_FLOAT_EQ(g_Weather.light[0], expected) << frame;
        ASSERT_FLOAT_EQ(g_Weather.light[1], expected) << frame;
        ASSERT_FLOAT_EQ(g_Weather.light[2], 0.7f) << frame;
        changes += g_Weather.light[0] != last ? 1 : 0;
        last = g_Weather.light[0];
    }
    EXPECT_EQ(g_Weather.isLightning, 0) << "the 1001st frame ends it, still flashing";
    EXPECT_EQ(g_Weather.lightningFrame, 1001);
    // One change on frame 1, from 1.0 to 0.2, and one on each multiple of three from 3 to 999,
    // which makes 333 more.
    EXPECT_EQ(changes, 334);
}

// The expected vectors have length 1000 and an angle of 90 degrees plus one for every 8 frames:
// frame 80 gives 100, and frame 1001 gives 90 + 125 = 215. x is the cosine and y the negated sine.
TEST_F(WeatherTest, TheLightDirectionTurnsWithTheLightning) {
    struct Case {
        int frame;
        float x, y;
    };
    const Case cases[] = {
        {0, 0.0f, -1000.0f},
        {80, -173.648f, -984.808f},  // 100 degrees
        {1001, -819.152f, 573.576f}, // 215 degrees, where a finished lightning leaves it
    };
    for (const Case& c : cases) {
        g_Weather.lightningFrame = c.frame;
        const C3dVector direction = GetLightDirection(g_Weather);
        EXPECT_NEAR(direction.x, c.x, 0.05f) << c.frame;
        EXPECT_NEAR(direction.y, c.y, 0.05f) << c.frame;
        EXPECT_FLOAT_EQ(direction.z, 0.0f);
    }
}

// The expected value is ambient + light - ambient * light: 0.3 + 0.5 - 0.15 = 0.65. It stays
// within 1 without clamping, as 1.0 with 0.2 shows.
TEST_F(WeatherTest, TheResultCombinesAmbientAndLight) {
    const float cases[][3] = {{0.3f, 0.5f, 0.65f}, {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 1.0f}};
    for (const auto& c : cases) {
        g_Weather = CWeather();
        for (int i = 0; i < 3; ++i) {
            g_Weather.ambient[i] = c[0];
            g_Weather.light[i] = c[1];
            // With the limit equal to the light, the update does not first raise the light by a
            // step of 0.005, which the tolerance of 1e-6 would not forgive.
            g_Weather.lightLimit[i] = c[1];
        }
        g_Weather.UpdateLight();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(g_Weather.result[i], c[2], 1e-6) << c[0] << " with " << c[1];
        }
    }
}

TEST_F(WeatherTest, TheGameModesFrameStepsTheLightAndClearsThePickTree) {
    InGame([&](CGameMode& mode) {
        EXPECT_TRUE(g_actorPickNode.HasChildren()) << "the map entry builds the tree over the screen";
        auto stale = std::make_unique<PickingInfo>();
        // Reaches far beyond the screen, so an entry left over from an earlier frame would be easy
        // to hit if the tree were not cleared.
        stale->right = stale->bottom = 10000.0f;
        stale->depthA = 1.0f;
        g_actorPickNode.Insert(std::move(stale));
        g_Weather.StartDarkness();
        for (int frame = 0; frame < 3; ++frame) {
            mode.OnUpdate();
        }
        // Three updates of 0.005 each: 1.0 - 0.015.
        EXPECT_NEAR(g_Weather.light[0], 0.985f, 1e-5) << "one light step per frame";
        EXPECT_FALSE(g_actorPickNode.HasChildren()) << "cleared before the frame is drawn";
        EXPECT_EQ(g_actorPickNode.GetEntryCount(), 0u);
        EXPECT_EQ(mode.GetPickedEntry(), nullptr) << "nothing was drawn this frame";
    });
}

} // namespace
