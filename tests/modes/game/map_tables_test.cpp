// The per-map look-ups: instance names, clear colours, sky effects and the fog colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/game/map_tables.h"

namespace {

TEST(MapTables, InstanceNamesKeepTheLastCharacterOfTheirPrefix) {
    const struct {
        const char* name;
        const char* normalised;
    } cases[] = {
        {"0011@def02.rsw", "1@def02.rsw"},             // "@" at 4: three characters go
        {"1@def02.rsw", "1@def02.rsw"},                // "@" at 1: unchanged
        {"abc@x.rsw", "abc@x.rsw"},                    // "@" at 3: unchanged
        {"sorel.rsw", "sorel.rsw"},                    // no "@"
        {"a@b0011@tower.rsw", "a@b1@tower.rsw"},       // the last "@" counts
        {"verylongmapname_01.rsw", "verylongmapname"}, // cut to 15
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetNormalizedMapName(c.name), c.normalised) << c.name;
    }
    // A null name is answered like an empty one.
    EXPECT_EQ(GetNormalizedMapName(nullptr), "");
}

TEST(MapTables, ClearColoursComeFromTheFirstMatchingRowThenTheTowerAndCrackChecks) {
    const struct {
        const char* name;
        std::uint32_t color;
    } cases[] = {
        {"sorel.rsw", 0xFF99CCFF},
        {"2009viz_07.rsw", 0xFF99CCFF},
        {"jadecrest.rsw", 0xFF6699CC},
        {"tower_boss.rsw", 0xFFE0D5C2},
        {"brg_dun01.rsw", 0xFF290086},
        {"brg_fild01.rsw", 0xFF0F3A93},
        {"vesta02.rsw", 0xFF061523},
        {"brg_fild02.rsw", 0xFF13003B},
        {"5@tower.rsw", 0xFF330033},
        {"0015@tower.rsw", 0xFF330033},
        {"0011@mist.rsw", 0xFF290086},
        {"t_crack.rsw", 0xFF172A48},
        {"velmora.rsw", 0},
        {"sorel", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMapClearColor(c.name), c.color) << c.name;
    }
}

// The switch does not silence every map: "t_crack.rsw" keeps its kinds with effects off, and
// "xmas_fild01.rsw" then asks for the snow to stop. The fireworks of "sunreach.rsw" need the
// switch and the service type as well: type 8 gives them, type 0 does not.
TEST(MapTables, SkyEffectsFollowTheMapRulesAndTheEffectSwitch) {
    const struct {
        const char* name;
        bool effectsOn;
        std::uint32_t serviceType;
        // Compared in order, so 11 must come before 9 for "t_crack.rsw".
        std::vector<int> kinds;
        int snow;
        bool fireworks;
    } cases[] = {
        {"mgt_fild07.rsw", true, 0, {0}, SMapSkyPlan::SNOW_NONE, false},
        {"sorel.rsw", true, 0, {1}, SMapSkyPlan::SNOW_NONE, false},
        {"0011@def02.rsw", true, 0, {1}, SMapSkyPlan::SNOW_NONE, false},
        {"1@def02.rsw", true, 0, {1}, SMapSkyPlan::SNOW_NONE, false},
        {"sorel.rsw", false, 0, {}, SMapSkyPlan::SNOW_NONE, false},
        {"viz01.rsw", true, 0, {2}, SMapSkyPlan::SNOW_NONE, false},
        {"ferrum.rsw", true, 0, {3}, SMapSkyPlan::SNOW_NONE, false},
        {"airplane_01.rsw", true, 0, {4}, SMapSkyPlan::SNOW_NONE, false},
        {"dsr_fild22b.rsw", true, 0, {5}, SMapSkyPlan::SNOW_NONE, false},
        {"d_mond03.rsw", true, 0, {9}, SMapSkyPlan::SNOW_NONE, false},
        {"t_crack.rsw", false, 0, {11, 9}, SMapSkyPlan::SNOW_NONE, false},
        {"first_sp.rsw", true, 0, {15}, SMapSkyPlan::SNOW_NONE, false},
        {"xmas.rsw", true, 0, {}, SMapSkyPlan::SNOW_START, false},
        {"xmas_fild01.rsw", false, 0, {}, SMapSkyPlan::SNOW_STOP, false},
        {"0016@tower.rsw", true, 0, {7}, SMapSkyPlan::SNOW_NONE, false},
        {"6@tower.rsw", true, 0, {7}, SMapSkyPlan::SNOW_NONE, false},
        {"0015@tower.rsw", true, 0, {8}, SMapSkyPlan::SNOW_NONE, false},
        {"5@tower.rsw", true, 0, {8}, SMapSkyPlan::SNOW_NONE, false},
        {"0016@tower.rsw", false, 0, {}, SMapSkyPlan::SNOW_NONE, false},
        {"0011@mist.rsw", true, 0, {9}, SMapSkyPlan::SNOW_NONE, false},
        {"sunreach.rsw", true, 8, {}, SMapSkyPlan::SNOW_NONE, true},
        {"sunreach.rsw", true, 0, {}, SMapSkyPlan::SNOW_NONE, false},
        {"sunreach.rsw", false, 9, {}, SMapSkyPlan::SNOW_NONE, false},
        {"velmora.rsw", true, 0, {}, SMapSkyPlan::SNOW_NONE, false},
    };
    for (const auto& c : cases) {
        const SMapSkyPlan plan = GetMapSkyPlan(c.name, c.effectsOn, c.serviceType);
        EXPECT_EQ(plan.kinds, c.kinds) << c.name << " effects " << c.effectsOn;
        EXPECT_EQ(plan.snow, c.snow) << c.name;
        EXPECT_EQ(plan.fireworks, c.fireworks) << c.name << " service " << c.serviceType;
    }
}

// Each character after the prefix multiplies the value by 16 and adds its digit. "0x1g2" runs 1,
// 0x10, 0x102, as the g adds 0. With nine digits the leading 1 is shifted out of the 32 bits and
// 0x23456789 is left. A field with nothing after the prefix, or too short to have one, gives 0.
TEST(MapTables, FogColoursReadHexAfterTheirPrefixInUnsignedArithmetic) {
    const struct {
        const char* field;
        std::uint32_t color;
    } cases[] = {
        {"0x336699", 0x336699},
        {"0xFFaa0B", 0xFFAA0B},
        {"0x", 0},
        {"0", 0},
        {"", 0},
        {"0x1g2", 0x102}, // a non-digit counts 0 and keeps its place
        {"0xFFFFFFFF", 0xFFFFFFFF},
        {"0x123456789", 0x23456789}, // digits past the eighth fall off
        {"0x00000000000000000001", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFogColor(c.field), c.color) << c.field;
    }
    EXPECT_EQ(ParseFogColor(nullptr), 0u);
}

} // namespace
