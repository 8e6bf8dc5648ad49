// The cart window through the real framework: made only where the map allows it, the
// count and weight colours, drops from the inventory and the storage, refused drags, Alt
// with the right button, the vending set-up holding the items, and the snapped size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_merchant_item_wnd.h"
#include "world/map_property_mgr.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

// Sets up the cart window tests with the texts they compare. OpenCart makes the window under a map
// property that allows it, and Moves reduces the recorded requests to the cart transfers.
class CartWindowTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{222, "Cart"}, {588, "ea"}, {2380, "no cart here"}});
    }
    // The property is written for the current map before the window is made, because the factory
    // gives null without it. Call it inside the InGameMode body when the test runs one. The cast
    // gives null for any other window class, so callers assert the result.
    static UIMerchantItemWnd* OpenCart() {
        AllowCartWindow();
        return dynamic_cast<UIMerchantItemWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMWND));
    }
    // Keeps the four transfer messages in the order they were sent, so drag cancels and other
    // requests do not disturb an exact comparison.
    static std::vector<Request> Moves(const std::vector<Request>& requests) {
        std::vector<Request> moves;
        for (const Request& r : requests) {
            if (r.message == MM_CART_PUT || r.message == MM_CART_TAKE || r.message == MM_STORE_TO_CART ||
                r.message == MM_CART_TO_STORE) {
                moves.push_back(r);
            }
        }
        return moves;
    }
};

TEST_F(CartWindowTest, AMapWithoutThePropertyMakesNoCartAndSaysSo) {
    if (CMapPropertyMgr::GetInstance() == nullptr) {
        CMapPropertyMgr::CreateInstance();
    }
    // An explicit 0 in the property that AllowCartWindow sets to 1.
    CMapPropertyMgr::GetInstance()->SetProperty(g_gameState.m_curMapId, 40, 0);
    // Lines from before are thrown away, so the last line read below comes from the refused
    // MakeWindow.
    TakeChatLines();
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_MERCHANTITEMWND), nullptr);
    const auto lines = TakeChatLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (std::pair<std::string, DWORD>{"no cart here", 255}));
}

// Checks both sides of the limit: 99 of 100 and 7999 of 8000 stay at 0x232323, while 100 of 100
// and 8000 of 8000 turn 0x0000FF, which is red because a COLORREF keeps red in its low byte.
TEST_F(CartWindowTest, TheCountAndTheWeightTurnRedAtTheirMaximum) {
    struct Case {
        int count, maxCount, weight, maxWeight;
        COLORREF countColour, weightColour;
    };
    const Case cases[] = {{99, 100, 7999, 8000, 0x232323, 0x232323}, {100, 100, 8000, 8000, 0x0000FF, 0x0000FF}};
    UIMerchantItemWnd* cart = OpenCart();
    ASSERT_NE(cart, nullptr);
    for (const Case& c : cases) {
        g_gameState.m_cartCount = c.count;
        g_gameState.m_cartMaxCount = c.maxCount;
        g_gameState.m_cartWeight = c.weight;
        g_gameState.m_cartMaxWeight = c.maxWeight;
        // The arguments are all zero, so the new numbers reach the window only through
        // g_gameState.
        cart->SendMsg(nullptr, UIMerchantItemWnd::UIM_SETCARTCOUNT, 0, 0, 0, 0);
        EXPECT_EQ(cart->CountColour(), c.countColour) << c.count;
        EXPECT_EQ(cart->WeightColour(), c.weightColour) << c.weight;
    }
}

TEST_F(CartWindowTest, DropsOfOneGoAtOnceAndStacksAskFirst) {
    struct Case {
        int source, count;
        bool prompt;
        std::vector<Request> sent;
    };
    // The two numbers in a request are the item's index and the amount. A single item sends 1
    // without asking; the stack of 10 asks, and the 3 typed below is sent instead of 10. Source 2
    // gets neither a prompt nor a request.
    const Case cases[] = {
        {1, 1, false, {{MM_CART_PUT, 4, 1}}},
        {1, 10, true, {{MM_CART_PUT, 4, 3}}},
        {6, 1, false, {{MM_STORE_TO_CART, 4, 1}}},
        {2, 1, false, {}},
    };
    for (const Case& c : cases) {
        bool prompted = false;
        int held = -1;
        const auto requests = InGameMode([&](CGameMode& mode) {
            // A prompt from an earlier case may still exist. Hiding it means that a visible prompt
            // after the drop was shown by that drop.
            if (Prompt() != nullptr) {
                Prompt()->SetShow(0);
            }
            g_gameState.ClearInventory();
            g_gameState.AddInventoryItem(Carried(4, 501, 0, 10), false);
            g_gameState.ClearStorage();
            g_gameState.AddStorageItem(Carried(4, 501, 0, 10), false);
            UIMerchantItemWnd* cart = OpenCart();
            ASSERT_NE(cart, nullptr);
            mode.BeginItemDrag(c.source, Carried(4, 501, 0, c.count), c.count, -1);
            // The manager is given the mode's own record, not a copy, so the source read at the
            // end of the body shows whether the drop ended the drag.
            g_windowMgr.DropAt(cart->GetX() + 60, cart->GetY() + 30, &mode.m_drag);
            prompted = Prompt() != nullptr && Prompt()->GetShow() != 0;
            if (prompted) {
                Prompt()->GetAmountEdit()->SetText("3");
                Prompt()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            }
            held = mode.m_drag.source;
        });
        EXPECT_EQ(prompted, c.prompt) << c.source << " x " << c.count;
        EXPECT_EQ(Moves(requests), c.sent) << c.source << " x " << c.count;
        EXPECT_EQ(held, 0) << "the drag ends";
    }
}

TEST_F(CartWindowTest, AltWithTheRightButtonPrefersTheStorageAndTheVendingSetupHoldsTheCart) {
    struct Case {
        bool storage, inventory, vending;
        std::vector<Request> sent;
    };
    // The whole stack moves at once: index 2, amount 6. With both windows open the storage wins,
    // and with the storage shut the stack goes to the inventory. The vending set-up blocks the
    // move even though both targets are open.
    const Case cases[] = {
        {true, true, false, {{MM_CART_TO_STORE, 2, 6}}},
        {false, true, false, {{MM_CART_TAKE, 2, 6}}},
        {true, true, true, {}},
    };
    for (const Case& c : cases) {
        int picked = -1;
        const auto requests = InGameMode([&](CGameMode& mode) {
            // Windows opened by the previous case are removed, so each case has only those its
            // flags ask for.
            for (int id : {WID_ITEMSTOREWND, WID_ITEMWND, WID_MERCHANTSHOPMAKEWND}) {
                g_windowMgr.DeleteWindow(id);
            }
            g_windowMgr.ProcessInput();
            g_gameState.ClearCart();
            g_gameState.AddCartItem(Carried(2, 501, 0, 6));
            UIMerchantItemWnd* cart = OpenCart();
            ASSERT_NE(cart, nullptr);
            if (c.storage) {
                g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
            }
            if (c.inventory) {
                OpenInventory();
            }
            if (c.vending) {
                g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
            }
            mode.m_itemMoveReady = 1;
            HoldKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
            cart->OnRBtnDown(50, 30);
            ReleaseKeys();
            // Cancels any drag before the left press, so the source read afterwards tells of that
            // press alone: 9 for an item picked up from the cart, 0 for nothing held. Moves leaves
            // this request out.
            mode.SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
            cart->OnLBtnDown(50, 30);
            picked = mode.m_drag.source;
        });
        EXPECT_EQ(Moves(requests), c.sent) << c.storage << c.inventory << c.vending;
        EXPECT_EQ(picked, c.vending ? 0 : 9) << "the vending set-up holds the cart's items";
    }
}

// Neither requested size is taken as it is: the width of 250 becomes 280 with 7 columns, and the
// height of 300 becomes 216 with 5 rows.
TEST_F(CartWindowTest, AResizeSnapsToTheGrid) {
    UIMerchantItemWnd* cart = OpenCart();
    ASSERT_NE(cart, nullptr);
    cart->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 250, 300, 0);
    EXPECT_EQ(cart->GetWidth(), 280);
    EXPECT_EQ(cart->GetHeight(), 216);
    EXPECT_EQ(cart->GetColumnCount(), 7);
    EXPECT_EQ(cart->GetRowCount(), 5);
}

} // namespace
