// The real path of the notices, the item-service lists and the cash shop: server packets
// through the game mode's dispatch make the real windows, and the window manager draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/general/ui_ncash_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

using itemtest::Carried;
using testsupport::PacketBuilder;

class NoticeServiceRoadTest : public itemtest::ItemWindowTest {
protected:
    // The name and the message format are the two halves of the notice text checked below: "%s %d
    // got" with item 501 and a count of 3 gives "Red Potion 3 got".
    void SetUp() override {
        ItemWindowTest::SetUp();
        g_itemDescTable[501].identifiedDisplayName = "Red Potion";
        LoadMessages({{153, "%s %d got"}});
    }
    // The item table outlives the test, so the name added in SetUp is cleared before the base
    // fixture is taken down.
    void TearDown() override {
        g_itemDescTable.clear();
        ItemWindowTest::TearDown();
    }
    // Puts the bytes into the connection's receive side and lets the mode dispatch them, so the
    // handlers run as they do for server data. The copy supplies the writable buffer that
    // Unreceive is given.
    static void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
        std::vector<BYTE> copy = bytes;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }
};

TEST_F(NoticeServiceRoadTest, ServerPacketsMakeTheRealWindowsAndTheManagerDrawsThem) {
    // Items are carried at indexes 7 and 9 only. The packet below names 7, 8 and 9, so the list
    // has to drop 8 and keep two entries.
    g_gameState.AddInventoryItem(Carried(7, 1201, 4, 1), false);
    g_gameState.AddInventoryItem(Carried(9, 1202, 4, 1), false);
    InGameMode([&](CGameMode& mode) {
        Arrive(mode, PacketBuilder(0x177, true).U16(7).U16(8).U16(9).Build());
        auto* identify = dynamic_cast<UIItemIdentifyWnd*>(g_windowMgr.GetWindow(WID_ITEMIDENTIFYWND));
        ASSERT_NE(identify, nullptr);
        EXPECT_EQ(identify->GetEntryCount(), 2) << "index 8 is not carried";

        Arrive(mode, PacketBuilder(0x845).U32(1500).U32(0).Build());
        auto* shop = dynamic_cast<UInCashWnd*>(g_windowMgr.GetWindow(WID_NCASHWND));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetCashPoints(), 1500);

        // The first fields are index 5, count 3 and item id 501; the count and the id come back in
        // the notice.
        Arrive(mode,
               PacketBuilder(0xA0).U16(5).U16(3).U32(501).U8(1).U8(0).U8(0).Zeros(16).U16(0).U8(0).U8(0).Build());
        auto* notice = dynamic_cast<UINotifyItemObtainWnd*>(g_windowMgr.GetWindow(WID_NOTIFYITEMOBTAINWND));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetText(), "Red Potion 3 got");
        EXPECT_EQ(notice->GetItem().count, 3);

        Arrive(mode, PacketBuilder(0xB0).U16(11).U32(12).Build());
        EXPECT_NE(dynamic_cast<UINotifyLevelUpWnd*>(g_windowMgr.GetWindow(WID_NOTIFYLEVELUPWND)), nullptr);

        // Drawing comes last because the surfaces checked next are the result of the manager's
        // pass over the open windows.
        g_windowMgr.RenderWindows();
        EXPECT_NE(identify->GetSurface(), nullptr);
        EXPECT_NE(shop->GetSurface(), nullptr);
    });
}

} // namespace
