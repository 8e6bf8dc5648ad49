// Text traces of what the telling members of the later effect families queue in the
// game mode's frames, held against fixtures under tests/fixtures/effects/.
// TESSARAN_UPDATE_GOLDEN=1 rewrites the fixtures (check them before committing).
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "effects/golden_files.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"

namespace fxtest {
namespace {

struct TraceCase {
    int id;
    int level;
    float targetZ;
    int framesBefore; // frames stepped before the traced ones
    int tracedFrames;
    const char* fixture;
};

TEST_F(RoutineTest, TheTellingMembersTraces) {
    const TraceCase cases[] = {
        {27, 0, -30.0f, 0, 3, "effect_27_ice_trail_trace.txt"},
        {170, 0, 0.0f, 7, 2, "effect_170_magnum_rings_trace.txt"},
        {220, 0, 0.0f, 15, 3, "effect_220_tint_aura_trace.txt"},
        {79, 0, 0.0f, 0, 2, "effect_79_spike_burst_trace.txt"},
        {99, 0, 0.0f, 0, 2, "effect_99_flash_burst_trace.txt"},
        {115, 2, 0.0f, 36, 4, "effect_115_blitz_strikes_trace.txt"},
        {164, 0, 0.0f, 0, 1, "effect_164_status_column_trace.txt"},
    };
    const std::vector<DWORD> white(4, 0xFFFFFFFF);
    for (const char* name : {"ice.tga", "ring_yellow.tga", "alpha_down.tga", "ac_center2.tga", "stone.bmp",
                             "thunder_center.bmp", "alpha_center.tga", "magic_green.tga", "white02.bmp",
                             "\xB4\xEB\xC6\xF8\xB9\xDF.tga", "\xB9\xCE\xC3\xB8\xBC\xBA\xB0\xA8\xBC\xD2.tga"}) {
        m_env.WriteData(std::string("texture\\effect\\") + name, WriteTga(2, 2, white));
    }
    // The view holds still: the traces do not depend on shakes.
    const int quake = g_gameState.m_optQuake;
    g_gameState.m_optQuake = 0;
    SStatusIconEntry slowed;
    slowed.statusId = 13;
    for (const TraceCase& c : cases) {
        // The player's own column shows the list too: only the column's case has one.
        g_statusIconList.clear();
        if (c.id == 164) {
            g_statusIconList = {slowed};
        }
        std::vector<int> draws;
        for (int i = 0; i < 4000; ++i) {
            draws.push_back((i * 4099 + 7) % 32768);
        }
        ScriptRandom(draws);
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            actor.m_angle = 30.0f;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, c.targetZ, 0.0f);
            ASSERT_NE(effect, nullptr) << c.id;
            if (c.level != 0) {
                effect->HandleMsg(nullptr, EM_SET_LEVEL, c.level, 0, 0);
            }
            for (int i = 0; i < c.framesBefore; ++i) {
                Frame(mode, 1);
            }
            std::string trace;
            for (int i = 0; i < c.tracedFrames; ++i) {
                Frame(mode, 1);
                trace += "frame " + std::to_string(c.framesBefore + i) + "\n" + Trace(mode);
            }
            EXPECT_TRUE(TraceMatches(trace, c.fixture)) << c.id;
        });
        m_draws.clear();
    }
    g_statusIconList.clear();
    g_gameState.m_optQuake = quake;
}

} // namespace
} // namespace fxtest
