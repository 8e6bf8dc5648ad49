// Particle effects in the game mode's frame on testmap: one step per elapsed logic tick,
// none in a frame without a tick, and every effect gone when the mode leaves the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "game_mode_fixture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/recording_effect.h"
#include "world/world.h"

namespace {

using testsupport::RecordingEffect;

// Runs a game mode on a generated testmap with a hand-advanced clock and counts the steps of one
// recording effect launched at the player's position. The fixture writes the map files and sets
// the frame rate, and Frame moves the clock and reports how many logic ticks the update ran. The
// count of Process calls has to match those ticks, and no launched effect may remain once the mode
// has ended.
constexpr int kTestType = 59002;

class GameModeParticles : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        SetFrameRate(60);
        g_optSkip = 1;
        for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
    }
    // The difference of the mode's own tick counter gives the ticks run by this one update,
    // including time left over from earlier calls.
    DWORD Frame(CGameMode& mode, DWORD ms) {
        m_clock.Advance(ms);
        const DWORD before = mode.GetTickCountRun();
        mode.OnUpdate();
        return mode.GetTickCountRun() - before;
    }
};

TEST_F(GameModeParticles, EffectsStepOncePerElapsedTickAndNotInAFrameWithoutOne) {
    testsupport::ScopedRecordingEffects particles({kTestType});
    m_clock.Advance(5000);
    gamemodetest::RunInGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            ASSERT_NE(mode.GetWorld()->player, nullptr);
            const C3dVector at = mode.GetWorld()->player->m_pos;
            auto* effect = static_cast<RecordingEffect*>(
                CEffectMgr::GetInstance()->LaunchEffect(0, kTestType, at.x, at.y, at.z, 0, -1));
            ASSERT_NE(effect, nullptr);
            const auto processed = [effect] {
                return static_cast<DWORD>(std::count(effect->calls.begin(), effect->calls.end(), "Process"));
            };
            // At a rate of 60 the running totals of 50, 52 and 68 ms give 3, 3 and 4 ticks, so the
            // remainder has to carry over between frames.
            EXPECT_EQ(Frame(mode, 50), 3u);
            EXPECT_EQ(processed(), 3u);
            EXPECT_EQ(Frame(mode, 2), 0u);
            EXPECT_EQ(processed(), 3u) << "no step without a tick";
            EXPECT_EQ(Frame(mode, 16), 1u);
            EXPECT_EQ(processed(), 4u);
        },
        "testmap.rsw");
    // Checked after the mode has ended but while the recording scope is still open.
    EXPECT_TRUE(RecordingEffect::Launched().empty()) << "leaving the mode removes every effect";
}

} // namespace
