// The hide-the-interface hot key in the real game mode on a generated map: the status
// icons of the player go with the windows and come back with them, one copy at a time,
// however often the player cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "navi_fixture.h"
#include "net/tes_connection.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_trans_balloon_text.h"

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
    // The player's status icon effect when it has exactly one.
    static CTesEffect* TheStatusIcons(const CPlayer& player) {
        CTesEffect* found = nullptr;
        for (CTesEffect* effect : player.GetEffects()) {
            if (effect != nullptr && effect->m_effectId == kStatusIcons) {
                if (found != nullptr) {
                    return nullptr;
                }
                found = effect;
            }
        }
        return found;
    }
    static void Feed(CGameMode& mode, std::vector<BYTE> bytes) {
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
        mode.DispatchPackets();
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

TEST_F(InterfaceCycleRoadTest, TheArrowNoticeReachesTheStatusIconsThatCameBack) {
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        Press(kHideInterface); // marks
        Press(kHideInterface); // hides: the icons go
        ASSERT_EQ(StatusIconEffects(*player), 0);
        Press(kHideInterface); // shows: the icons come back
        CTesEffect* icons = TheStatusIcons(*player);
        ASSERT_NE(icons, nullptr);
        icons->m_level = 7;
        Feed(mode, testsupport::PacketBuilder(0x13C).I16(5).Build()); // arrows put on
        EXPECT_EQ(icons->m_level, 0) << "the arrow notice tells the icons that came back";
        EXPECT_EQ(player->GetStatusEffect(), icons);
    });
}

// A server announcement shows its balloon in the middle of the screen. Hiding the windows
// leaves it in sight, and it does not keep them hidden when the player brings them back.
TEST_F(InterfaceCycleRoadTest, AnAnnouncementBalloonStaysInSightWhileTheWindowsHideAndReturn) {
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        UIWindow* basic = g_windowMgr.GetWindow(WID_BASICINFOWND);
        ASSERT_NE(basic, nullptr);
        Press(kHideInterface); // marks the windows shown now
        std::vector<BYTE> announcement = testsupport::PacketBuilder(0x9A, true).Text("Maintenance soon").Build();
        GetConnection().Unreceive(static_cast<int>(announcement.size()), announcement.data());
        mode.DispatchPackets();
        const UITransBalloonText* balloon = mode.m_timedWindowB;
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(balloon->GetShow(), 1);

        Press(kHideInterface);
        ASSERT_EQ(g_windowMgr.GetInterfaceCycleState(), 2);
        EXPECT_EQ(basic->GetShow(), 0);
        EXPECT_EQ(balloon->GetShow(), 1) << "the announcement stays in sight";

        Press(kHideInterface);
        EXPECT_EQ(g_windowMgr.GetInterfaceCycleState(), 1) << "the balloon does not hold the windows back";
        EXPECT_EQ(basic->GetShow(), 1);
        EXPECT_EQ(balloon->GetShow(), 1);
    });
}

} // namespace
