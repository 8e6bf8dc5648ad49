// The status window unfolded and the trade window with two items a side, over pictures
// of our own, held against tests/fixtures/ui/status_window.png and trade_window.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/guild_info_store.h"
#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/general/ui_status_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

using itemtest::Carried;

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    // The whole picture starts in the fill colour and the outermost pixels are then overwritten.
    // Rows lie one after another, so pixel (x, y) is at y * w + x; a picture one pixel wide or
    // high comes out entirely in the edge colour.
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// Supplies the texts, item descriptions and pictures for both windows, so the stored images depend
// on plain coloured frames and not on installed game art. Changing a size or colour here changes
// what the windows draw, and the stored images then no longer match.
class StatusTradeGoldenTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The messages and pictures must be in place before a test makes its window, because the
        // tests add none later.
        LoadMessages({{105, "Status"}, {206, "Trade"}, {1831, "Screenshot"}});
        const std::string ui = kUIFolder;
        const std::string basic = ui + "basic_interface\\";
        // The pictures differ in size and colour by their part in the window, so one used in the
        // wrong place shows up in the comparison.
        WriteBitmap(basic + "titlebar_fix.bmp", 280, 17, Framed(280, 17, 0xFF5068A0u, 0xFF304070u));
        WriteBitmap(basic + "statwin_bg.bmp", 280, 103, Framed(280, 103, 0xFFF0ECE0u, 0xFFB0A890u));
        WriteBitmap(basic + "arw_right.bmp", 8, 11, std::vector<DWORD>(8 * 11, 0xFF4080C0u));
        WriteBitmap(basic + "titlebar_fix2.bmp", 560, 17, Framed(560, 17, 0xFF5068A0u, 0xFF304070u));
        WriteBitmap(basic + "exchange_bg2.bmp", 560, 360, Framed(560, 360, 0xFFF0ECE0u, 0xFFB0A890u));
        for (const char* name : {"btn_ok", "btn_exchange", "btn_cancel"}) {
            WriteBitmap(ui + name + ".bmp", 42, 20, Framed(42, 20, 0xFF3050C0u, 0xFF102060u));
        }
        // The two names have different uses: the display name is the text to show, and the
        // resource name leads to the icon, "red_potion" to item\red_potion.bmp written below.
        ITEM_DESC potion;
        potion.identifiedDisplayName = std::string("Red Potion");
        potion.identifiedResourceName = std::string("red_potion");
        g_itemDescTable[501] = potion;
        ITEM_DESC knife;
        knife.identifiedDisplayName = std::string("Knife");
        knife.identifiedResourceName = std::string("knife");
        g_itemDescTable[1201] = knife;
        WriteBitmap(ui + "item\\red_potion.bmp", 24, 24, Framed(24, 24, 0xFFC03030u, 0xFF601818u));
        WriteBitmap(ui + "item\\knife.bmp", 24, 24, Framed(24, 24, 0xFF909090u, 0xFF404040u));
    }
    void TearDown() override {
        ResetItemTextTables();
        // The guild name set by the status test lives in a global store, so a new empty store
        // replaces it.
        g_guildInfoStore = CGuildInfoStore();
        ItemWindowTest::TearDown();
    }
};

// Fills the game state first and makes the window afterwards. The relayout message, the
// invalidation and the drawing then have to come in this order, since the picture is taken from
// the finished surface.
TEST_F(StatusTradeGoldenTest, TheUnfoldedStatusWindowLooksAsItDid) {
    // In each row the first number goes to parameter 13 + k, the second to the bonus and the third
    // to parameter 32 + k. The second row therefore sets parameter 14 to 120, its bonus to 15 and
    // parameter 33 to 13. The values mix one, two and three digits and bonuses of zero.
    const int stats[6][3] = {{99, 7, 10}, {120, 15, 13}, {1, 0, 2}, {45, 3, 5}, {30, 0, 4}, {9, 2, 2}};
    for (int k = 0; k < 6; ++k) {
        *g_gameState.FindParam(13 + k) = stats[k][0];
        g_gameState.m_statBonuses[k] = stats[k][1];
        *g_gameState.FindParam(32 + k) = stats[k][2];
    }
    g_gameState.m_statusPoints = 5;
    // Every parameter gets a value of its own, from 41 * 3 = 123 to 52 * 3 = 156, so two fields
    // shown in each other's place would change the picture.
    for (int n = 41; n <= 52; ++n) {
        *g_gameState.FindParam(n) = n * 3;
    }
    *g_gameState.FindParam(53) = 1500;
    g_guildInfoStore.m_guildName = "Lanterns";
    auto* window = dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND));
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIStatusWnd::UIM_RELAYOUT, 0, 0, 0, 0);
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/status_window.png", {3, 60, false}));
}

// The offers are put into the game state before the window exists, and the window must pick them
// up from there. The two sides hold the same kinds of item in opposite order with different
// amounts, so mixed-up sides cannot give the same picture.
TEST_F(StatusTradeGoldenTest, TheTradeWindowWithTwoItemsASideLooksAsItDid) {
    g_gameState.AddMyTradeItem(Carried(5, 1201, 4, 1));
    g_gameState.AddMyTradeItem(Carried(6, 501, 0, 12));
    // The partner's items carry -1 as their index because they have no place in the player's own
    // inventory.
    g_gameState.AddPartnerTradeItem(Carried(-1, 501, 0, 3));
    g_gameState.AddPartnerTradeItem(Carried(-1, 1201, 4, 1));
    g_gameState.m_myTradeZell = 1500;
    g_gameState.m_partnerTradeZell = 250000;
    auto* window = dynamic_cast<UIExchangeWnd*>(g_windowMgr.MakeWindow(WID_EXCHANGEWND));
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIExchangeWnd::UIM_SETPARTNER, reinterpret_cast<std::intptr_t>("Tove"), 0, 33, 0);
    // This lock message is sent for the partner alone; no message locks the player's own side.
    window->SendMsg(nullptr, UIExchangeWnd::UIM_PARTNERLOCKED, 0, 0, 0, 0);
    // The sizes are checked first, so a lost item fails with a plain number before the image
    // comparison is reached.
    ASSERT_EQ(window->GetOwnItems().size(), 2u);
    ASSERT_EQ(window->GetPartnerItems().size(), 2u);
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/trade_window.png", {3, 60, false}));
}

} // namespace
