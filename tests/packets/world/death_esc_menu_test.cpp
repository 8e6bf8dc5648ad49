// The player's death notice through the game mode's dispatch opens the real Esc menu in its
// dead mode.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/player.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/packet_builder.h"
#include "support/window_families.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_esc_option_wnd.h"
#include "world_packet_fixture.h"

namespace {

using Esc = UIEscOptionWnd;

// The fixture registers the real window classes, so the notice builds a true Esc menu whose mode
// and height can be read. The account id matches the id in the notice, which makes the death the
// player's own.
class DeathEscMenuTest : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        RegisterGameWindowFamilies();
        g_gameState.m_accountId = 2000001;
    }
    void TearDown() override {
        // The status list is global, so a state 580 left in it would make a later death revivable.
        g_statusIconList.clear();
        // The other packet tests make the windows of unregistered classes.
        ClearWindowClasses();
        GameModeTest::TearDown();
    }
};

// The status list is the one input that differs between the cases. Without state 580 the menu is
// 70 high, and with it the menu takes the revivable mode and grows by 23 to 93.
TEST_F(DeathEscMenuTest, TheDeathNoticeOpensTheMenuInItsDeadMode) {
    const struct {
        const char* what;
        bool state580;
        int mode;
        int height;
    } cases[] = {
        {"no way to revive", false, Esc::kDead, 70},
        {"state 580 lets the player revive", true, Esc::kDeadRevivable, 93},
    };
    for (const auto& c : cases) {
        g_statusIconList.clear();
        if (c.state580) {
            g_statusIconList.push_back({580, {}});
        }
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            // A death toggles this window, so a menu left open by the earlier case would be closed
            // by the notice instead of opened.
            ASSERT_EQ(g_windowMgr.GetWindow(WID_ESCOPTIONWND), nullptr);
            worldpackets::Feed(mode, testsupport::PacketBuilder(0x80).U32(2000001).U8(1).Build());
            // The cast gives null both for a missing window and for one of another class, so the
            // assertion covers the two before the menu is used.
            auto* menu = dynamic_cast<Esc*>(g_windowMgr.GetWindow(WID_ESCOPTIONWND));
            ASSERT_NE(menu, nullptr) << c.what;
            EXPECT_EQ(menu->GetMode(), c.mode) << c.what;
            EXPECT_EQ(menu->GetHeight(), c.height) << c.what;
        });
    }
}

} // namespace
