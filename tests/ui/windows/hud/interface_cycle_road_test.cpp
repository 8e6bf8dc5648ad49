// The hide-the-interface hot key in the real game mode on a generated map: the status
// icons of the player go with the windows and come back with them, one copy at a time,
// however often the player cycles.
#include <gtest/gtest.h>

#include <string>

#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "navi_fixture.h"

namespace {

constexpr int kHideInterface = 116;
constexpr int kStatusIcons = 164;

class InterfaceCycleRoadTest : public navitest::NaviTest {
protected:
    void SetUp() override {
        NaviTest::SetUp();
        LoadTables(navitest::FourMaps());
    }
    // The key of the behaviour, through the manager's hot-key routing.
    void Press(int behaviour) {
        UseScript("function GetBehaviorOfHotKey(key, modifier) return " + std::to_string(behaviour) + " end");
        g_windowMgr.ProcessHotKey(4);
    }
    static int StatusIconEffects(const CPlayer& player) {
        int count = 0;
        for (const CTesEffect* effect : player.GetEffects()) {
            if (effect != nullptr && effect->m_effectId == kStatusIcons) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(InterfaceCycleRoadTest, TheStatusIconsHideWithTheWindowsAndComeBackOnce) {
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        const CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(StatusIconEffects(*player), 1) << "the player enters the map with its status icons";
        Press(kHideInterface); // marks the windows shown now
        ASSERT_EQ(g_windowMgr.GetInterfaceCycleState(), 1);
        for (int round = 0; round < 3; ++round) {
            Press(kHideInterface);
            ASSERT_EQ(g_windowMgr.GetInterfaceCycleState(), 2) << round;
            EXPECT_EQ(StatusIconEffects(*player), 0) << "hidden with everything else, round " << round;
            Press(kHideInterface);
            ASSERT_EQ(g_windowMgr.GetInterfaceCycleState(), 1) << round;
            EXPECT_EQ(StatusIconEffects(*player), 1) << "back once, round " << round;
        }
    });
}

} // namespace
