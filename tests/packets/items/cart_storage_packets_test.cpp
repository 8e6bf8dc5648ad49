// Cart lists, storage lists, the store password and the typed item lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_packet_fixture.h"
#include "packets/items/item_packets.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_merchant_item_wnd.h"
#include "world/map_property_mgr.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;

// Checks how cart, storage and store password packets change the game state and the windows that
// show it. Each test starts a game mode, prepares the player and feeds built packets, then reads
// the outcome from g_gameState, the g_storePassword globals or the window manager. Cart lists and
// the typed starts for inventory and cart replace what was held, while storage lists add to it, so
// the order of packets decides the amounts a test expects. The storage helpers look the window up
// again on each use, because packets open and close it.
class CartStoragePackets : public ItemPacketTest {
protected:
    // The loaded texts differ from one another, so a password test can tell from a box's text
    // alone which message id was used; 1009, for example, shows up as "locked". The base SetUp
    // runs first, and the messages are put on top of what it prepares.
    void SetUp() override {
        ItemPacketTest::SetUp();
        LoadMessages({{7, "wrong password"},
                      {1008, "set a password?"},
                      {1009, "locked"},
                      {1010, "try again"},
                      {1015, "changed"}});
    }
    // A kept pointer could dangle once a packet closes the window, hence the lookup on every call.
    // Null means that no window of this type is open under the id.
    static UIItemStoreWnd* Storage() { return dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREWND)); }
    // Whether the storage window, drawn now, shows its contents rather than the waiting notice
    // (the notice hides the scroll bar).
    static bool ShowsContents() {
        // The scroll bar's visibility is settled while the window draws, so the forced redraw has
        // to come before GetShow; without it the answer would describe an earlier draw. Callers
        // need an open storage window.
        Storage()->InvalidateAll();
        Storage()->UpdateSurface(1);
        return Storage()->GetScrollBar()->GetShow() != 0;
    }
    // Yields a marker text when no window is open, so a missing window shows up as a failed
    // comparison instead of a null access.
    static std::string StorageTitle() {
        return Storage() != nullptr ? Storage()->GetTitle()->GetText() : std::string("(no window)");
    }
    // Item ids of the storage window's list (tab 0 unless changed).
    static std::vector<int> ShownIds() {
        // Keeps the order of the window's own list, which lets tests compare order as well as
        // content. The window must be open, and items that belong to another tab do not appear.
        std::vector<int> ids;
        for (const SItemRecord& item : Storage()->GetItemList()) {
            ids.push_back(item.GetItemId());
        }
        return ids;
    }
};

// Packet 0x121 carries weights ten times finer than the stored ones. The division drops the
// remainder toward zero: 19 becomes 1, -19 becomes -1 and a maximum of 9 becomes 0. The two counts
// are stored unscaled.
TEST_F(CartStoragePackets, CartFillLevelInTenths) {
    struct Case {
        std::int32_t weight, maxWeight, storedWeight, storedMax;
    };
    const Case cases[] = {{19, 80000, 1, 8000}, {-19, 9, -1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0x121).I16(12).I16(100).I32(c.weight).I32(c.maxWeight).Build());
            EXPECT_EQ(g_gameState.m_cartCount, 12);
            EXPECT_EQ(g_gameState.m_cartMaxCount, 100);
            EXPECT_EQ(g_gameState.m_cartWeight, c.storedWeight) << c.weight;
            EXPECT_EQ(g_gameState.m_cartMaxWeight, c.storedMax) << c.maxWeight;
        });
    }
}

// An open cart window takes its text from the same packet that updates the state, with the weights
// already divided: 50 and 80000 appear as 5/8000.
TEST_F(CartStoragePackets, TheFillLevelGoesToAnOpenCartWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The cart window opens only where the map allows vending.
        CMapPropertyMgr::CreateInstance();
        // The property must be set for the player's current map before MakeWindow, or no cart
        // window would be created and the assertion below would end the test.
        CMapPropertyMgr::GetInstance()->SetProperty(g_gameState.m_curMapId, 40, 1);
        auto* cart = dynamic_cast<UIMerchantItemWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMWND));
        ASSERT_NE(cart, nullptr);
        Feed(mode, PacketBuilder(0x121).I16(1).I16(100).I32(50).I32(80000).Build());
        EXPECT_STREQ(cart->GetCountText()->GetText(), "Num: 1/100 Weight: 5/8000");
        Feed(mode, PacketBuilder(0x12B).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMWND), nullptr) << "the cart goes";
        CMapPropertyMgr::DestroyInstance();
    });
}

// 0x125 takes from the cart and 0xF6 from the storage, under the same rules. Each row starts with
// 5 pieces at index 4: taking 2 leaves 3, taking 5 or 7 removes the entry without going below
// zero, and naming index 9 changes nothing.
TEST_F(CartStoragePackets, CartAndStorageRemovals) {
    struct Case {
        WORD id;
        std::int32_t amount;
        std::int16_t index;
        std::int32_t left; // 0: the entry is gone
    };
    const Case cases[] = {{0x125, 2, 4, 3}, {0x125, 5, 4, 0}, {0x125, 7, 4, 0}, {0x125, 1, 9, 5},
                          {0xF6, 2, 4, 3},  {0xF6, 7, 4, 0},  {0xF6, 1, 9, 5}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            const bool cart = c.id == 0x125;
            g_gameState.ClearCart();
            g_gameState.ClearStorage();
            cart ? g_gameState.AddCartItem(Item(4, 501, 0, 5)) : g_gameState.AddStorageItem(Item(4, 501, 0, 5), false);
            // Cleared first so that the final check proves the packet set it. It becomes 1 even
            // for an index that is not held, so a removal without effect still lets the player
            // move items again.
            mode.m_itemMoveReady = 0;
            Feed(mode, PacketBuilder(c.id).I16(c.index).I32(c.amount).Build());
            const std::int32_t left = cart ? g_gameState.GetCartItemCount(4) : g_gameState.GetStorageItemCount(4);
            EXPECT_EQ(left, c.left) << std::hex << c.id << std::dec << " " << c.amount;
            EXPECT_EQ(cart ? g_gameState.GetCartCount() : g_gameState.GetStorageCount(), c.left != 0 ? 1 : 0);
            EXPECT_EQ(mode.m_itemMoveReady, 1);
        });
    }
}

// A list sent again replaces its half of the cart instead of doubling the amounts; entries
// of one list that repeat an index still add up.
TEST_F(CartStoragePackets, ACartListSentTwiceDoesNotDoubleTheCart) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Both entries use index 2, so within one list they add up to 5 + 3 = 8. Together with the
        // equipment entry at index 7 that makes two cart entries, in the first round and in the
        // second.
        const std::vector<BYTE> normal = List(0x123, {NormalV1(2, 501, 0, 5), NormalV1(2, 501, 0, 3)});
        const std::vector<BYTE> equipment = List(0x122, {EquipV1(7, 1201, 4, 2, 0)});
        for (int round = 0; round < 2; ++round) {
            Feed(mode, normal);
            Feed(mode, equipment);
            EXPECT_EQ(g_gameState.GetCartCount(), 2) << round;
            EXPECT_EQ(g_gameState.GetCartItemCount(2), 8) << round;
            EXPECT_EQ(g_gameState.GetCartItemCount(7), 1) << round;
        }
        // A newer list id with another entry layout replaces the same half that 0x123 filled:
        // index 2 disappears although this list only names index 3.
        Feed(mode, List(0x993, {NormalV5(3, 502, 0, 1)}));
        EXPECT_EQ(g_gameState.GetCartItemCount(2), 0) << "the normal half is replaced";
        EXPECT_EQ(g_gameState.GetCartItemCount(7), 1) << "the equipment half stays";
    });
}

// 0x12B ends the cart and 0xF8 the storage. Each empties its item list; the cart does so with no
// cart window open, and 0xF8 also closes the storage window.
TEST_F(CartStoragePackets, CartOffAndStorageClosed) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddCartItem(Item(2, 501, 0, 5));
        Feed(mode, PacketBuilder(0x12B).Build());
        EXPECT_EQ(g_gameState.GetCartCount(), 0) << "the cart empties with its window closed";

        g_gameState.AddStorageItem(Item(2, 501, 0, 5), false);
        g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
        Feed(mode, PacketBuilder(0xF8).Build());
        EXPECT_EQ(g_gameState.GetStorageCount(), 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSTOREWND), nullptr);
    });
}

// Unlike cart lists, storage lists never clear what came before. 0x996 carries a 24-byte name
// ahead of its entries and opens the window even when it has no entries.
TEST_F(CartStoragePackets, StorageListsOpenTheWindowAndJoin) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, List(0x996, {}, PacketBuilder::Entry().Fixed("Vaultkeep", 24).Build()));
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMSTOREWND), nullptr);
        EXPECT_EQ(StorageTitle(), "Vaultkeep");
        EXPECT_EQ(g_gameState.GetStorageCount(), 0);

        Feed(mode, List(0x996, {EquipV5(9, 1201, 4, 2, 0)}, std::vector<BYTE>(24, 0)));
        EXPECT_EQ(StorageTitle(), "Vaultkeep") << "an empty name keeps the title";
        EXPECT_EQ(g_gameState.GetStorageItemCount(9), 1);

        Feed(mode, List(0xA5, {NormalV1(2, 501, 0, 5), NormalV1(3, 502, 0, 1)}));
        Feed(mode, List(0xA5, {NormalV1(2, 501, 0, 4)}));
        // The three entries are indices 9, 2 and 3, and index 2 holds 5 + 4 = 9. The equipment at
        // index 9 counts here but is missing from ShownIds below, because tab 0 does not list it.
        EXPECT_EQ(g_gameState.GetStorageCount(), 3);
        EXPECT_EQ(g_gameState.GetStorageItemCount(2), 9) << "two lists join";
        EXPECT_EQ(ShownIds(), (std::vector<int>{501, 502})) << "the window shows the joined list";
    });
}

// 0x23A leaves the password family at 0 and 0x2AA sets it to 1, even when the request ends in the
// "locked" box. Kind 0 asks first: answering no keeps the window shut, yet mode 2 and the
// new-password flag are set all the same. Kind 3 has no effect.
TEST_F(CartStoragePackets, PasswordRequests) {
    struct Case {
        WORD id;
        std::uint16_t kind;
        int answer;
        const char* box; // null: none
        bool window;
        int passwordMode;
        int isNew;
        int family;
    };
    const Case cases[] = {
        {0x23A, 0, CMD_YES, "set a password?", true, 2, 1, 0}, {0x23A, 0, CMD_NO, "set a password?", false, 2, 1, 0},
        {0x2AA, 1, CMD_YES, nullptr, true, 3, 0, 1},           {0x2AA, 8, CMD_YES, "locked", false, 0, 0, 1},
        {0x23A, 3, CMD_YES, nullptr, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_OPENMAILBOXWND); // answers the boxes
            BoxAnswer() = c.answer;
            Feed(mode, PacketBuilder(c.id).U16(c.kind).Build());
            const std::vector<std::string> boxes =
                c.box != nullptr ? std::vector<std::string>{c.box} : std::vector<std::string>{};
            EXPECT_EQ(BoxTexts(), boxes) << c.kind;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND) != nullptr, c.window) << c.kind;
            EXPECT_EQ(g_storePasswordMode, c.passwordMode) << c.kind;
            EXPECT_EQ(g_storePasswordIsNew, c.isNew) << c.kind;
            EXPECT_EQ(g_storePasswordFamily, c.family) << c.kind;
            ClearBoxes();
            // The password state is global. The "locked" row expects mode 0 right after a row that
            // ended with mode 3, so nothing may carry over from one case to the next.
            ResetStorageWindowState();
        });
    }
}

// Results 4 and 5 show a box and leave the password window open in mode 3. Result 6 closes it
// silently, 7 and 8 show a box and keep the mode, and 9 changes nothing.
TEST_F(CartStoragePackets, PasswordResults) {
    struct Case {
        std::uint16_t result;
        const char* box;
        bool window; // the password window is open afterwards
        int passwordMode;
        int family;
    };
    const Case cases[] = {
        {4, "changed", true, 3, 1},        {5, "try again", true, 3, 1}, {6, nullptr, false, 9, 0},
        {7, "wrong password", true, 9, 1}, {8, "locked", true, 9, 0},    {9, nullptr, true, 9, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_OPENMAILBOXWND);
            BoxAnswer() = CMD_OK;
            // 9 is a value that no row's result sets, so reading 9 afterwards means the mode was
            // left alone.
            g_storePasswordMode = 9;
            g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
            Feed(mode, PacketBuilder(0x2AC).U16(c.result).U16(0).Build());
            const std::vector<std::string> boxes =
                c.box != nullptr ? std::vector<std::string>{c.box} : std::vector<std::string>{};
            EXPECT_EQ(BoxTexts(), boxes) << c.result;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND) != nullptr, c.window) << c.result;
            EXPECT_EQ(g_storePasswordMode, c.passwordMode) << c.result;
            EXPECT_EQ(g_storePasswordFamily, c.family) << c.result;
            ClearBoxes();
            ResetStorageWindowState();
        });
    }
}

// A typed storage transfer is a start (0xB08), item packets (0xB09) and an end (0xB0B). Items
// enter g_gameState as they arrive, but the window keeps its old list and the waiting notice until
// an end with failure 0.
TEST_F(CartStoragePackets, TypedStorageListsAreMarkedCompleteAtTheEnd) {
    // Two entries for index 2 add up to 5 + 1 = 6. The 10 zero bytes after them must not change
    // that total.
    const std::vector<BYTE> items =
        PacketBuilder(0xB09, true).U8(2).Bytes(NormalV5(2, 501, 0, 5)).Bytes(NormalV5(2, 501, 0, 1)).Zeros(10).Build();
    struct Case {
        BYTE failure;
        bool complete;
    };
    const Case cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearStorage();
            g_gameState.AddStorageItem(Item(7, 503, 0, 1), false);
            Feed(mode, PacketBuilder(0xB08, true).U8(2).Build());
            ASSERT_NE(Storage(), nullptr);
            const std::vector<int> before = ShownIds();
            Feed(mode, items);
            EXPECT_EQ(g_gameState.GetStorageItemCount(2), 6);
            EXPECT_EQ(g_gameState.GetStorageItemCount(7), 1) << "the storage is not emptied";
            EXPECT_EQ(ShownIds(), before) << "refreshed only at the end";
            EXPECT_FALSE(ShowsContents());
            Feed(mode, PacketBuilder(0xB0B).U8(2).U8(c.failure).Build());
            // The refreshed list starts with 503, which was held before the transfer, followed by
            // the new 501. After a failed end the window still shows the list taken before the
            // items came.
            EXPECT_EQ(ShownIds(), c.complete ? (std::vector<int>{503, 501}) : before);
            EXPECT_EQ(ShowsContents(), c.complete);
        });
    }
}

// The byte after the start's header picks the target: 0 inventory, 1 cart, 2 and 3 the storage
// window. Type 4 has no target, so its start and its items are both ignored.
TEST_F(CartStoragePackets, TypedListStartsByType) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0xB08, true).U8(3).Text("Guild box").Build());
        EXPECT_EQ(StorageTitle(), "Guild box");
        // The window has to be gone first, otherwise the next check could not tell an ignored
        // start from one that opened it.
        g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
        Feed(mode, PacketBuilder(0xB08, true).U8(2).Text(std::string(25, 'n')).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSTOREWND), nullptr) << "25 name bytes: ignored";

        g_gameState.AddInventoryItem(Item(2, 501, 0, 5), false);
        g_gameState.AddCartItem(Item(3, 502, 0, 5));
        Feed(mode, PacketBuilder(0xB08, true).U8(4).Build());
        Feed(mode, PacketBuilder(0xB09, true).U8(4).Bytes(NormalV5(5, 501, 0, 5)).Build());
        EXPECT_EQ(g_gameState.GetInventoryCount(), 1) << "type 4 changes nothing";
        EXPECT_EQ(g_gameState.GetCartCount(), 1);
        EXPECT_FALSE(g_gameState.HasInventoryIndex(5));

        // The inventory is emptied by the start itself, before any item arrives, whereas a storage
        // start keeps the old items.
        Feed(mode, PacketBuilder(0xB08, true).U8(0).Build());
        EXPECT_EQ(g_gameState.GetInventoryCount(), 0);
        Feed(mode, PacketBuilder(0xB09, true).U8(0).Bytes(NormalV5(5, 501, 0, 5)).Build());
        Feed(mode, PacketBuilder(0xB0A, true)
                       .U8(0)
                       .Bytes(EquipV6(6, 1201, 4, 2, 0))
                       .Bytes(EquipV6(8, 2301, 5, 0x10, 0x10))
                       .Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 5);
        EXPECT_TRUE(g_gameState.HasInventoryIndex(6));
        // Location 0x10 is bit 4, so the worn item with index 8 is found in equipment slot 4,
        // while the unworn one with index 6 stays in the inventory.
        EXPECT_EQ(g_gameState.GetEquipSlotItem(4).index, 8);

        Feed(mode, PacketBuilder(0xB08, true).U8(1).Build());
        EXPECT_EQ(g_gameState.GetCartCount(), 0);
        Feed(mode, PacketBuilder(0xB0A, true).U8(1).Bytes(EquipV6(6, 1201, 4, 2, 0)).Build());
        EXPECT_EQ(g_gameState.GetCartItemCount(6), 1);
    });
}

} // namespace
