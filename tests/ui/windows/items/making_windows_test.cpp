// The item making windows: materials dropped from the inventory into the three slots,
// the one-element-stone rule, dragging a piece back, OK and Cancel with the make request,
// a target made without materials, the pieces given back when the window goes another
// way, the result box, and a making round from its list packet.
#include <gtest/gtest.h>

#include "support/window_picture.h"

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "item_windows_fixture.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/window_picture.h"
#include "ui/controls/ui_list_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_pick_list_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_make_target_process_wnd.h"

namespace {

using itemtest::Carried;
using testsupport::PacketBuilder;

// A target that takes materials. kFire serves as a target too in one test, where it takes none.
constexpr int kTarget = 1201;
constexpr int kDust = 1000; // any number per window
constexpr int kFire = 994;  // element stones: one per window
constexpr int kWater = 995;

// Fixture for the making windows. Each test starts from the small inventory of Stock, drops pieces
// on the process window and compares three things: the ids in the slots, the counts left in the
// inventory and the bytes sent to the server.
class MakingWindowsTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{425, "Make"},
                      {426, " is made"},
                      {427, " needs"},
                      {428, " failed"},
                      {429, " made"},
                      {430, " could not be made"},
                      {431, " was made"}});
        ITEM_DESC knife;
        knife.identifiedDisplayName = std::string("Knife");
        g_itemDescTable[kTarget] = knife;
        Stock();
    }
    // Clears before it adds, so it can be called again between cases. Index 10 has 4 dust, 11 has
    // 2 fire stones, 12 has a single water stone, whose entry disappears once it is taken, and 13
    // has an item that is no material.
    static void Stock() {
        g_gameState.ClearInventory();
        g_gameState.AddInventoryItem(Carried(10, kDust, 3, 4), false);
        g_gameState.AddInventoryItem(Carried(11, kFire, 3, 2), false);
        g_gameState.AddInventoryItem(Carried(12, kWater, 3, 1), false);
        g_gameState.AddInventoryItem(Carried(13, 501, 0, 5), false);
    }
    void TearDown() override {
        ResetItemTextTables();
        ItemWindowTest::TearDown();
    }
    // Makes the window and then tells it the target, since a new window has none from its caller
    // yet. A null result is passed on for the test to assert.
    static UIMakeTargetProcessWnd* Make(int target) {
        auto* window = dynamic_cast<UIMakeTargetProcessWnd*>(g_windowMgr.MakeWindow(WID_MAKETARGETPROCESSWND));
        if (window != nullptr) {
            window->SendMsg(nullptr, UIM_SETSELECTION, target, 0, 0, 0);
        }
        return window;
    }
    // Looks the window up without making it, so null shows that it is closed.
    static UIMakeTargetProcessWnd* Process() {
        return dynamic_cast<UIMakeTargetProcessWnd*>(g_windowMgr.GetWindow(WID_MAKETARGETPROCESSWND));
    }
    // Drops the inventory piece at `index` (or a drag of another source) on the window.
    static void Drop(CGameMode& mode, UIMakeTargetProcessWnd& window, int index, int source = 1) {
        // The drag carries one piece whatever the entry's count is. All drops use the same point,
        // so the slot that gets filled depends on which is free and not on where the piece lands.
        mode.BeginItemDrag(source, g_gameState.GetInventoryItem(index), 1, -1);
        window.OnDrop(20, window.GetHeight() - 45, &mode.m_drag);
    }
    static std::vector<int> SlotIds(const UIMakeTargetProcessWnd& window) {
        std::vector<int> ids;
        for (const SItemRecord& slot : window.GetMaterials()) {
            // An index of 0 marks an empty slot, so the slot's item id is read only when a piece
            // is in it and an empty slot gives 0.
            ids.push_back(slot.index != 0 ? slot.GetItemId() : 0);
        }
        return ids;
    }
    static int Held(int index) { return g_gameState.GetInventoryItem(index).count; }
    static void Feed(CGameMode& mode, const std::vector<BYTE>& packet) {
        // Unreceive takes a writable pointer, hence the copy. The bytes are put back into the
        // connection's incoming data and then dispatched like received ones, so a connection must
        // exist first.
        std::vector<BYTE> copy = packet;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }
    static std::string MakePacket(std::uint32_t target, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The request carries the target and three material ids, with 0 for an empty slot. It is
        // returned as hex text to be compared with what Received gives.
        const std::vector<BYTE> bytes = PacketBuilder(0x18E).U32(target).U32(a).U32(b).U32(c).Build();
        return testsupport::ToHex(std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(MakingWindowsTest, ThreeDustFillTheSlotsAndAFourthIsRefused) {
    InGameMode([&](CGameMode& mode) {
        UIMakeTargetProcessWnd* window = Make(kTarget);
        ASSERT_NE(window, nullptr);
        // Four drops meet three slots: 4 - 3 = 1 dust stays in the inventory, and the refused drop
        // ends its drag like the others.
        for (int i = 0; i < 4; ++i) {
            Drop(mode, *window, 10);
            EXPECT_EQ(mode.m_drag.source, 0) << "every drop ends the drag";
        }
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kDust, kDust, kDust}));
        EXPECT_EQ(Held(10), 1) << "one piece taken per slot";
        for (const SItemRecord& slot : window->GetMaterials()) {
            EXPECT_EQ(slot.count, 1);
        }
    });
}

TEST_F(MakingWindowsTest, OneElementStoneGoesWithDustAndASecondIsRefusedEvenWithASlotFree) {
    InGameMode([&](CGameMode& mode) {
        UIMakeTargetProcessWnd* window = Make(kTarget);
        ASSERT_NE(window, nullptr);
        Drop(mode, *window, 11);
        // Two slots are still free here, so the refusal comes from the stone already slotted. The
        // water stone must stay in the inventory.
        Drop(mode, *window, 12);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kFire, 0, 0})) << "a second stone";
        EXPECT_EQ(Held(12), 1);
        Drop(mode, *window, 13);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kFire, 0, 0})) << "not a material";
        // The dust itself would be accepted; the drag source 6 is what gets it refused.
        Drop(mode, *window, 10, 6);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kFire, 0, 0})) << "not from the inventory";
        // After the three refusals the two free slots still take dust, so a refused drop uses up
        // no slot.
        Drop(mode, *window, 10);
        Drop(mode, *window, 10);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kFire, kDust, kDust}));
    });
}

TEST_F(MakingWindowsTest, DraggingAPieceBackEmptiesTheLastSlotWithItsItemFirst) {
    InGameMode([&](CGameMode& mode) {
        UIMakeTargetProcessWnd* window = Make(kTarget);
        UIItemWnd* inventory = OpenInventory();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(inventory, nullptr);
        // The slots now hold dust, fire and dust, with 4 - 2 = 2 dust left. Dust stands in two
        // slots so that the test can tell which of them is emptied.
        Drop(mode, *window, 10);
        Drop(mode, *window, 11);
        Drop(mode, *window, 10);
        ASSERT_EQ(Held(10), 2);
        window->OnLBtnDown(20, window->GetHeight() - 45);
        EXPECT_EQ(mode.m_drag.source, 14) << "the first slot's piece is held";
        EXPECT_EQ(mode.m_drag.name, std::to_string(kDust));
        // The piece was picked up from the first slot, but the last slot with the same id is the
        // one emptied. The remaining pieces stay in the front slots and leave no gap.
        inventory->OnDrop(40, 40, &mode.m_drag);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kDust, kFire, 0})) << "the third slot went";
        EXPECT_EQ(Held(10), 3);
        // The id is passed as the address of a text. One that no slot holds changes nothing.
        window->SendMsg(nullptr, UIMakeTargetProcessWnd::UIM_REMOVEMATERIAL, reinterpret_cast<std::intptr_t>("7777"), 0,
                        0, 0);
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{kDust, kFire, 0})) << "no slot holds it";
    });
}

TEST_F(MakingWindowsTest, OkKeepsThePiecesForTheServerAndCancelGivesEveryOneBack) {
    // `packet` is the full request expected, and the two counts are what the inventory holds once
    // the window is gone.
    struct Case {
        int command;
        std::string packet;
        int dustHeld;
        int fireHeld;
    };
    // After OK the slotted pieces stay out of the inventory, 4 - 1 = 3 dust and 2 - 1 = 1 fire.
    // After Cancel both are back, and the request carries zeros, the target included.
    const Case cases[] = {{CMD_OK, MakePacket(kTarget, kFire, kDust, 0), 3, 1},
                          {CMD_CANCEL, MakePacket(0, 0, 0, 0), 4, 2}};
    for (const Case& c : cases) {
        ConnectServer();
        InGameMode([&](CGameMode& mode) {
            // Reads away what was sent so far, so that the next call returns the make request
            // alone.
            Received();
            UIMakeTargetProcessWnd* window = Make(kTarget);
            ASSERT_NE(window, nullptr);
            // Fire goes in before dust, and the request must list the ids in that order of slots.
            Drop(mode, *window, 11);
            Drop(mode, *window, 10);
            window->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(Received(), c.packet) << c.command;
            EXPECT_EQ(Process(), nullptr) << c.command;
            // The window can no longer be found at this point, but the counts are read only after
            // the window manager has finished with it.
            g_windowMgr.ProcessInput();
            EXPECT_EQ(Held(10), c.dustHeld) << c.command;
            EXPECT_EQ(Held(11), c.fireHeld) << c.command;
        });
        DestroyConnection();
        // The inventory was changed by this case, so it is filled again for the next one.
        Stock();
    }
}

TEST_F(MakingWindowsTest, ATargetMadeWithoutMaterialsShowsNoSlotsAndSendsZeroIds) {
    ConnectServer();
    InGameMode([&](CGameMode& mode) {
        Received();
        // An element stone is itself the target here, and it is made without materials.
        UIMakeTargetProcessWnd* window = Make(kFire);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->TakesMaterials());
        Drop(mode, *window, 10);
        // A window with slots ends the drag even when it refuses the piece; without slots it must
        // leave the drag alone.
        EXPECT_EQ(mode.m_drag.source, 1) << "the drop is ignored, not even cancelled";
        EXPECT_EQ(SlotIds(*window), (std::vector<int>{0, 0, 0}));
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(Received(), MakePacket(kFire, 0, 0, 0));
    });
}

TEST_F(MakingWindowsTest, PiecesStillSlottedGoBackWhenTheWindowIsDeletedAnotherWay) {
    InGameMode([&](CGameMode& mode) {
        UIMakeTargetProcessWnd* window = Make(kTarget);
        ASSERT_NE(window, nullptr);
        Drop(mode, *window, 10);
        Drop(mode, *window, 12);
        ASSERT_EQ(Held(10), 3);
        ASSERT_FALSE(g_gameState.HasInventoryIndex(12)) << "the last water stone left the list";
        // Neither OK nor Cancel is sent, so giving the pieces back has to happen as part of the
        // deletion.
        g_windowMgr.DeleteWindow(WID_MAKETARGETPROCESSWND);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(Held(10), 4);
        // Taking the single water stone removed its whole entry, so the return has to create the
        // entry again at index 12 and not just raise a count.
        EXPECT_EQ(Held(12), 1) << "back in the list";
    });
}

TEST_F(MakingWindowsTest, TheResultBoxFollowsEachSuccessFlagAndClosesOnAnyCommand) {
    auto* result = dynamic_cast<UIMakeTargetResultWnd*>(g_windowMgr.MakeWindow(WID_MAKETARGETRESULTWND));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetWidth(), 280);
    EXPECT_EQ(result->GetHeight(), 120);
    // Sends one result to the same window and returns its freshly drawn pixels, so results can be
    // compared with each other without a stored image.
    const auto shown = [&](int success) {
        result->SendMsg(nullptr, UIM_SETSELECTION, kTarget, success, 0, 0);
        result->InvalidateAll();
        result->UpdateSurface(1);
        return testsupport::WindowPicture(*result).pixels;
    };
    const std::vector<DWORD> made = shown(1);
    EXPECT_EQ(result->GetItemId(), kTarget);
    const std::vector<DWORD> failed = shown(0);
    EXPECT_NE(made, failed) << "the failure lines differ from the success lines";
    // Success and failure alternate on one window, so lines left over from the result before would
    // make these pictures differ from the first ones.
    EXPECT_EQ(shown(1), made) << "a later success is shown as one";
    EXPECT_EQ(shown(0), failed) << "a later failure is shown as one";
    // The number belongs to no button the test knows: the box closes on any command.
    result->SendMsg(nullptr, UIM_COMMAND, 559, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MAKETARGETRESULTWND), nullptr);
}

TEST_F(MakingWindowsTest, TheReplayStateKeepsTheTargetButNotTheMaterials) {
    InGameMode([&](CGameMode& mode) {
        UIMakeTargetProcessWnd* window = Make(kTarget);
        ASSERT_NE(window, nullptr);
        Drop(mode, *window, 10);
        const std::vector<BYTE> state = window->MakeSnapshot();
        // One dust is slotted, yet the state has just 6 + 10 + 6 = 22 bytes, so there is no record
        // for materials in it.
        ASSERT_EQ(state.size(), 6u + 10u + 6u) << "begin, the target, end";
        // Cancel gives the dust back and closes the window, so the one made below is a new window.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        g_windowMgr.ProcessInput();
        // Made directly and not through Make, so the target checked below can come only from the
        // restored state.
        auto* restored = dynamic_cast<UIMakeTargetProcessWnd*>(g_windowMgr.MakeWindow(WID_MAKETARGETPROCESSWND));
        ASSERT_NE(restored, nullptr);
        restored->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(state.data()),
                          static_cast<std::intptr_t>(state.size()), 0, 0);
        EXPECT_EQ(restored->GetTarget(), kTarget);
        EXPECT_EQ(SlotIds(*restored), (std::vector<int>{0, 0, 0}));
        // Saving the restored window again gives the same bytes, so nothing of the state is lost
        // or added on the way.
        EXPECT_EQ(restored->MakeSnapshot(), state);
    });
}

TEST_F(MakingWindowsTest, AMakingRoundRunsFromTheListPacketToTheMakeRequest) {
    // The material lines for the target are put in the table before the packet arrives, so they
    // are there when the windows open.
    g_metalProcessTable[kTarget] = {"Star Dust x1", "Iron x2"};
    ConnectServer();
    InGameMode([&](CGameMode& mode) {
        Received();
        // Two entries, each an id followed by 12 zero bytes. The wanted target is the second one.
        Feed(mode, PacketBuilder(0x18D, true).U32(1001).Zeros(12).U32(kTarget).Zeros(12).Build());
        auto* list = dynamic_cast<UIMakeTargetListWnd*>(g_windowMgr.GetWindow(WID_MAKETARGETLISTWND));
        ASSERT_NE(list, nullptr);
        // Row 1 is the second entry. A window that ignored the selection and took the first row
        // would open with 1001 and fail the target check below.
        list->GetList()->SendMsg(nullptr, UIM_SETSELECTION, 1, 0, 0, 0);
        list->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MAKETARGETLISTWND), nullptr);
        UIMakeTargetProcessWnd* window = Process();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTarget(), kTarget);
        Drop(mode, *window, 10);
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(window->IsInvalidated()) << "drawn";
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // One slot was filled, so the request has the dust id first and 0 for the two empty slots.
        EXPECT_EQ(Received(), MakePacket(kTarget, kDust, 0, 0));
    });
}

} // namespace
