// The inventory with a full tab and a stack count, and the amount prompt, over pictures of
// our own, held against tests/fixtures/ui/inventory_full_tab.png and amount_prompt.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "item_windows_fixture.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

using itemtest::Carried;

class ItemWindowsGoldenTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{106, "Inventory"}, {1465, "I"}, {1471, "E"}, {2050, "W"}, {2051, "F"}});
        ITEM_DESC potion;
        potion.identifiedDisplayName = std::string("Red Potion");
        potion.identifiedResourceName = std::string("red_potion");
        potion.unidentifiedResourceName = std::string("red_potion");
        potion.unidentifiedDisplayName = std::string("Red Potion");
        g_itemDescTable[501] = potion;
        const std::string ui = kUIFolder;
        WriteBitmap(ui + "basic_interface\\itemwin_mid.bmp", 32, 32, Framed(32, 32, 0xFFD8D0C0u, 0xFFA09880u));
        WriteBitmap(ui + "basic_interface\\itemwin_left.bmp", 20, 8, std::vector<DWORD>(20 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "basic_interface\\itemwin_right.bmp", 4, 8, std::vector<DWORD>(4 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "item\\red_potion.bmp", 24, 24, Framed(24, 24, 0xFFC03030u, 0xFF601818u));
        WriteBitmap(ui + "btn_ok.bmp", 42, 20, Framed(42, 20, 0xFF3050C0u, 0xFF102060u));
    }
    void TearDown() override {
        ResetItemTextTables();
        ItemWindowTest::TearDown();
    }
    // A w x h picture of one colour with a one-pixel edge of another.
    static std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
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
};

TEST_F(ItemWindowsGoldenTest, TheInventoryWithAFullTabAndAStackCountLooksAsItDid) {
    for (int i = 1; i <= 21; ++i) {
        g_gameState.AddInventoryItem(Carried(i, 501, 0, i == 1 ? 250 : i), false);
    }
    UIItemWnd* inventory = OpenInventory();
    ASSERT_NE(inventory, nullptr);
    inventory->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 166, 0);
    ASSERT_EQ(inventory->GetRowCount() * inventory->GetColumnCount(), 21) << "the tab fills the grid";
    inventory->InvalidateAll();
    inventory->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*inventory),
                                           TESSARAN_FIXTURE_DIR "/ui/inventory_full_tab.png", {3, 60, false}));
}

TEST_F(ItemWindowsGoldenTest, TheAmountPromptLooksAsItDid) {
    UIItemDropCntWnd* prompt = nullptr;
    InGameMode([&](CGameMode& mode) {
        mode.BeginItemDrag(6, Carried(8, 501, 0, 7), 7, -1);
        g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
        prompt = Prompt();
        ASSERT_NE(prompt, nullptr);
        prompt->InvalidateAll();
        prompt->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*prompt),
                                               TESSARAN_FIXTURE_DIR "/ui/amount_prompt.png", {3, 40, false}));
    });
    EXPECT_NE(prompt, nullptr);
}

} // namespace
