// The demo world's player shops as the client reads them: the pedlar's answers and the
// own shop's opening and sale go through the client's real dispatch into the shop windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/demo_map_session.h"
#include "demo/demo_map_world.h"
#include "demo/demo_pedlar.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/items/ui_merchant_item_log_wnd.h"

namespace {

using testsupport::PacketBuilder;

std::string Bytes(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

class DemoPlayerShopsTest : public windowtest::WindowMgrTest {};

TEST_F(DemoPlayerShopsTest, ThePedlarsListOpensHerShopAndASaleInTheOwnShopIsLogged) {
    std::unique_ptr<demo::DemoMapWorld> world = demo::MakeDemoMapWorld(118);
    world->Enter();
    testsupport::DispatchHarness harness;
    const auto arrive = [&](const std::string& bytes) {
        harness.Arrive(std::vector<BYTE>(bytes.begin(), bytes.end()));
        harness.Dispatch();
    };
    arrive(world->Handle(Bytes(PacketBuilder(0x7D))));

    // The sign's click asks for her shop: the answer opens the shop and the selection.
    arrive(world->Handle(Bytes(PacketBuilder(0x130).U32(demo::kPedlarId))));
    ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND), nullptr);
    ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND), nullptr);
    ASSERT_EQ(g_gameState.GetVendingCount(), 3);
    EXPECT_EQ(g_gameState.GetVendingItemAt(0).GetItemId(), 512);
    EXPECT_EQ(g_gameState.GetVendingItemAt(0).count, 12);
    EXPECT_EQ(g_gameState.GetVendingItemAt(0).price, 22);

    // The own shop: set up from the cart the invitation brings, opened, and sold from.
    arrive(world->Handle(Bytes(PacketBuilder(0x8C, true).Text("Tove : open my shop"))));
    EXPECT_NE(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND), nullptr);
    ASSERT_EQ(g_gameState.GetCartItem(2).GetItemId(), 909) << "the cart the shop is set up from";
    arrive(world->Handle(
        Bytes(PacketBuilder(0x1B2, true).Fixed("Tove's odds and ends", 80).U8(1).U16(2).U16(2).U32(300))));
    ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND), nullptr) << "the opening shows the own shop";
    ASSERT_EQ(g_gameState.GetMyShopCount(), 1);
    arrive(world->Advance(demo::kOwnShopBuyerMs + 100));
    auto* log = dynamic_cast<UIMerchantItemLogWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMLOGWND));
    ASSERT_NE(log, nullptr) << "the sale is logged";
    ASSERT_EQ(log->GetRows().size(), 1u);
    EXPECT_EQ(g_gameState.GetMyShopItem(2).count, 1) << "one of two sold";
}

} // namespace
