// The refining window through the real framework: items dropped into its slot, offers in
// each state, choosing materials and the protection, the refine request, the forge
// animation with its sounds, the result states and what the window offers after them,
// return, the resets from the window, the inventory and the game mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "refining_fixture.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "support/window_picture.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_refining_controls.h"

namespace {

using namespace refiningtest;
using itemtest::Request;

// Packets are compared as hex text in byte order, low byte first: a1 0a is 0x0AA1 and 02 00 is
// kKnifeIndex, 2. A change of that index must be carried into this string and the next by hand.
constexpr char kAddKnife[] = "a10a0200";
// After the header and the index comes the material id as four bytes: kOre is 984 = 0x03D8, so d8
// 03 00 00. One more byte, zero, ends the packet.
constexpr char kRefineWithOre[] = "a30a0200d803000000";
constexpr DWORD kRed = 1;

// Window tests that stand in for the server: SetState and SetMaterialList deliver by direct call
// what the result and offer packets would bring. The helpers set up the same starting offer, so
// slot 0 is the ore and slot 1 the rough ore in the tests that call Ready.
class RefiningWndTest : public RefiningTest {
protected:
    // The window in the ready state with the knife, four materials and a protection offer
    // of `protection` hammers; ore and rough ore carried.
    UIRefiningWnd* Ready(int protection = 0) {
        // The knife has to be carried before the offer is made, because an offer whose index the
        // inventory lacks leaves the slot as it was.
        CarryKnife();
        Carry(10, kOre, 3);
        Carry(11, kRough, 1);
        UIRefiningWnd* window = Open();
        if (window != nullptr) {
            // Four materials leave the fifth slot free for the protection. The last id is kHammer
            // + 1 = 6636, a different item from the hammer, and neither it nor kCheap is carried,
            // so those two slots cannot be chosen.
            Offer(*window, {{kOre, 90, 1000}, {kRough, 50, 2000}, {kCheap, 100, 10}, {kHammer + 1, 70, 5}}, protection);
        }
        // The result is null when the manager made no window, so callers assert on it before use.
        return window;
    }
    // Chooses the ore and sends the request, answered with result `code` and an offer.
    void RefineOre(UIRefiningWnd& window, int code, const std::vector<SRefineMaterial>& next, int protection = 0) {
        // Slot 0 is the ore only when the offer now in the window lists it first. Call this from
        // the ready state, since the refine request starts from there.
        Click(window, SlotX(0), kSlotY);
        window.OnProcess();
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // The second argument is the result held back until the animation ends. Codes 0 to 3 are
        // added to STATE_SUCCESS, so the four result states have to stay consecutive and in this
        // order.
        window.SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS + code);
        // This comes after the process state is set, so the offer waits with the result. Sent
        // before it, the offer would be taken at once, as in the ready state.
        window.SetMaterialList(kKnifeIndex, next, protection);
        RunAnimation(window);
    }
    static std::string NoticeText(UIRefiningWnd& window) { return window.GetNotice()->GetShownText(); }
};

// The window is centred on a 640 x 480 screen: x is (640 - 264) / 2 = 188 and y is (480 - 346) / 2
// = 67. The inventory then starts at x = 452 and shares the bottom edge at 413. With no item yet,
// the refine button is shown but disabled.
TEST_F(RefiningWndTest, TheManagerMakesTheRealWindowWithTheInventoryBesideIt) {
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetX(), (640 - 264) / 2);
    EXPECT_EQ(window->GetY(), (480 - 346) / 2);
    UIWindow* inventory = g_windowMgr.GetWindow(WID_ITEMWND);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetX(), window->GetX() + 264);
    EXPECT_EQ(inventory->GetY() + inventory->GetHeight(), window->GetY() + 346);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT);
    EXPECT_TRUE(window->GetRefineButton()->GetShow());
    EXPECT_TRUE(window->GetRefineButton()->IsDisabled());
    EXPECT_FALSE(window->GetReturnButton()->GetShow());
    EXPECT_FALSE(window->GetAgainButton()->GetShow());
}

// Each case drops the knife and compares the packet sent, the notice and the state. Only the
// unidentified knife is refused with a notice; the other refusals are silent.
TEST_F(RefiningWndTest, DropsAnnounceOnlyAnIdentifiedInventoryItemInTheSlotAndNotOneOfASwapSet) {
    ConnectServer();
    struct Case {
        const char* name;
        int source;
        int x, y;
        bool identified;
        bool inSwapSet;
        std::string packet;
        std::string notice;
    };
    // The source is the number given to BeginItemDrag, where 1 stands for the inventory. The
    // points test the slot's bounds: (155, 247) still counts as inside, while x = 108 at the
    // height of the slot does not.
    const Case cases[] = {
        {"inside the slot", 1, 130, 220, true, false, kAddKnife, ""},
        {"slot corner", 1, 155, 247, true, false, kAddKnife, ""},
        {"outside the slot", 1, 108, 220, true, false, "", ""},
        {"not from the inventory", 2, 130, 220, true, false, "", ""},
        {"unidentified", 1, 130, 220, false, false, "", "Cannot be refined"},
        {"in a swap set", 1, 130, 220, true, true, "", ""},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        g_gameState.ClearSwapEquipSet1();
        CarryKnife(c.identified);
        if (c.inSwapSet) {
            // The swap set gets a copy of the knife's own record with a wear location added, so
            // both carry the same index.
            SItemRecord worn = g_gameState.GetInventoryItem(kKnifeIndex);
            worn.wearLocation = 2;
            ASSERT_TRUE(g_gameState.PutSwapEquipSet1Item(worn));
        }
        // An ASSERT inside the lambda leaves only the lambda, not the test. The requests the mode
        // received come back as the result and are checked after it.
        const auto requests = InGameMode([&](CGameMode& mode) {
            Received(); // the mode's own start-up requests
            UIRefiningWnd* window = Open();
            ASSERT_NE(window, nullptr);
            mode.BeginItemDrag(c.source, g_gameState.GetInventoryItem(kKnifeIndex), 1, -1);
            window->OnDrop(c.x, c.y, &mode.m_drag);
            EXPECT_EQ(NoticeText(*window), c.notice) << c.name;
            EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT) << c.name << ": the server fills the slot";
            EXPECT_EQ(Received(), c.packet) << c.name;
            g_windowMgr.DeleteWindow(WID_REFININGWND);
        });
        // Checked first because back() on an empty vector is undefined.
        ASSERT_FALSE(requests.empty()) << c.name;
        // The drag is cancelled whether or not the drop was accepted, so a refused item does not
        // stay on the pointer.
        EXPECT_EQ(requests.back().message, MM_CANCEL_DRAG) << c.name;
    }
}

TEST_F(RefiningWndTest, AnOfferFillsTheSlotWithTheComposedNameAndAnEmptyOneKeepsTheOldOffer) {
    CarryKnife(true, 2);
    // A second carried item at index 3, needed at the end, where an offer for it replaces the
    // knife.
    Carry(3, 1202, 1);
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    Offer(*window, {{kOre, 90, 1000}}, 0);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_READY);
    EXPECT_EQ(window->GetItem().index, kKnifeIndex);
    EXPECT_EQ(window->GetItem().GetName(), "Knife [2 options]");
    EXPECT_EQ(window->GetChosenMaterial(), -1);

    const std::vector<SRefineMaterial> none;
    // An empty list is refused the same way for the knife's index and for -1: a red notice, with
    // the item and the one earlier material left in place.
    for (int index : {kKnifeIndex, -1}) {
        window->SetMaterialList(index, none, 0);
        EXPECT_EQ(NoticeText(*window), "Cannot be refined") << index;
        EXPECT_TRUE(window->GetNotice()->IsRed());
        EXPECT_EQ(window->GetItem().index, kKnifeIndex) << "the old item stays";
        EXPECT_EQ(window->GetMaterials().size(), 1u) << "the old offer stays";
    }
    // These lists are not empty, so here it is the index that fails: -1 is no index and 44 is not
    // carried. The knife stays in both cases.
    window->SetMaterialList(-1, std::vector<SRefineMaterial>{{kOre, 90, 1000}}, 0);
    EXPECT_EQ(window->GetItem().index, kKnifeIndex) << "no index, no item";
    window->SetMaterialList(44, std::vector<SRefineMaterial>{{kOre, 90, 1000}}, 0);
    EXPECT_EQ(window->GetItem().index, kKnifeIndex) << "an index the inventory lacks";
    window->SetMaterialList(3, std::vector<SRefineMaterial>{{kRough, 50, 10}}, 1);
    EXPECT_EQ(window->GetItem().index, 3) << "a new offer in state 1 replaces the item";
    EXPECT_EQ(window->GetProtectionCount(), 1);
}

// An offer of 300 is cut to its first five, ids 5000 to 5004, which fill all five slots and leave
// none for the protection.
TEST_F(RefiningWndTest, AnOfferKeepsAtMostFiveMaterials) {
    CarryKnife();
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    std::vector<SRefineMaterial> many;
    for (std::uint32_t i = 0; i < 300; ++i) {
        many.push_back({5000 + i, 50, 100});
    }
    Offer(*window, many, 1);
    ASSERT_EQ(window->GetMaterials().size(), 5u);
    EXPECT_EQ(window->GetMaterials()[4].itemId, 5004u);
    // The five kept materials are put in the inventory, because one that is not carried cannot be
    // chosen and the click below would prove nothing.
    for (int i = 0; i < 5; ++i) {
        Carry(20 + i, 5000 + i, 1);
    }
    // The fifth slot's centre is 34 + 49 * 4 = 230, so 250 lies 20 to the right of it and still
    // hits. At 254, 24 to the right, RefineSlotAt gives -1.
    Click(*window, 250, kSlotY);
    EXPECT_EQ(window->GetChosenMaterial(), 4) << "the fifth slot is a material";
    EXPECT_FALSE(window->IsProtectionOn());
    EXPECT_EQ(UIRefiningWnd::RefineSlotAt(254, kSlotY), -1) << "nothing past the fifth slot";
    // Nothing is compared here: drawing a full offer with its last slot chosen only has to run
    // through without reading past the five entries.
    window->InvalidateAll();
    window->UpdateSurface(1);
}

// The same click on the fifth slot is made with five and with four materials. Two hammers are
// carried and two are asked for, so the protection is refused in the first case only because a
// material holds the slot.
TEST_F(RefiningWndTest, TheFifthSlotIsTheProtectionOnlyBesideFewerMaterials) {
    CarryKnife();
    Carry(12, kHammer, 2);
    for (int i = 0; i < 5; ++i) {
        Carry(20 + i, 5000 + i, 1);
    }
    struct Case {
        int materials;
        int chosen;
        bool protection;
    };
    const Case cases[] = {{5, 4, false}, {4, -1, true}};
    for (const Case& c : cases) {
        UIRefiningWnd* window = Open();
        ASSERT_NE(window, nullptr);
        std::vector<SRefineMaterial> offer;
        for (int i = 0; i < c.materials; ++i) {
            offer.push_back({static_cast<std::uint32_t>(5000 + i), 50, 100});
        }
        Offer(*window, offer, 2);
        Click(*window, SlotX(4), kSlotY);
        EXPECT_EQ(window->GetChosenMaterial(), c.chosen) << c.materials;
        EXPECT_EQ(window->IsProtectionOn(), c.protection) << c.materials;
        // With five materials the chosen one has a chance of 50, yet no notice comes: the warning
        // depends on the id, and 5004 has none.
        EXPECT_EQ(NoticeText(*window), c.protection ? "Protection in use" : "") << c.materials;
        g_windowMgr.DeleteWindow(WID_REFININGWND);
        g_windowMgr.ProcessInput();
    }
}

// Choosing a risky material shows a text picked by its id. A chance of 100 shows none, and a
// protection already on keeps its own notice in place of the warning.
TEST_F(RefiningWndTest, ChoosingWarnsByMaterialIdUnlessCertainOrProtected) {
    struct Case {
        std::uint32_t itemId;
        int chance;
        bool protectionOn;
        const char* warning;
    };
    // The ids near one another matter: 1000371 warns and 1000372 does not, so the warning goes by
    // listed ids and not by a range running on. The last two rows use the ore again, once certain
    // and once protected.
    const Case cases[] = {
        {984, 90, false, "Warning A"},
        {985, 90, false, "Warning A"},
        {1011, 90, false, "Warning A"},
        {7620, 90, false, "Warning A"},
        {1000336, 90, false, "Warning A"},
        {1000368, 90, false, "Warning A"},
        {1000371, 90, false, "Warning A"},
        {6223, 90, false, "Warning C"},
        {6224, 90, false, "Warning C"},
        {6225, 90, false, "Warning B"},
        {6327, 90, false, "Warning B"},
        {6911, 90, false, "Warning B"},
        {1000331, 90, false, "Warning B"},
        {1000334, 90, false, "Warning B"},
        {1000372, 90, false, ""},
        {984, 100, false, ""},
        {984, 90, true, "Protection in use"},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        CarryKnife();
        Carry(10, static_cast<int>(c.itemId), 1);
        Carry(12, kHammer, 1);
        UIRefiningWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The cast is needed because braces do not allow an int variable to narrow to the one-byte
        // chance. The single material leaves the fifth slot to the protection, which asks for the
        // one hammer carried.
        Offer(*window, {{c.itemId, static_cast<std::uint8_t>(c.chance), 100}}, 1);
        // The protection is switched on before the material is chosen, since the choice looks at
        // it when picking the notice.
        if (c.protectionOn) {
            Click(*window, SlotX(4), kSlotY);
        }
        Click(*window, SlotX(0), kSlotY);
        EXPECT_EQ(window->GetChosenMaterial(), 0) << c.itemId;
        EXPECT_EQ(NoticeText(*window), c.warning) << c.itemId << " at " << c.chance;
        // Warnings are not red; that look belongs to refusals such as too few hammers or too
        // little zell.
        EXPECT_FALSE(window->GetNotice()->IsRed()) << c.itemId;
        g_windowMgr.DeleteWindow(WID_REFININGWND);
        g_windowMgr.ProcessInput();
    }
}

// The offer asks for two hammers. With one the click is refused, with two it switches the
// protection on, and the next click switches it off again.
TEST_F(RefiningWndTest, AMaterialNotCarriedCannotBeChosenAndProtectionNeedsEnoughHammers) {
    UIRefiningWnd* window = Ready(2);
    ASSERT_NE(window, nullptr);
    Click(*window, SlotX(2), kSlotY);
    EXPECT_EQ(window->GetChosenMaterial(), -1) << "pebbles are not carried";

    // One hammer against the two asked for: the slot reacts with a red notice that has an expiry
    // time, and the protection stays off.
    Carry(12, kHammer, 1);
    Click(*window, SlotX(4), kSlotY);
    EXPECT_FALSE(window->IsProtectionOn());
    EXPECT_EQ(NoticeText(*window), "Not enough protection");
    EXPECT_TRUE(window->GetNotice()->IsRed());
    EXPECT_NE(window->GetNotice()->GetExpireTime(), 0u);

    // Carrying one more at the same index adds to the stack, 1 + 1 = 2, which is just enough.
    Carry(12, kHammer, 1);
    Click(*window, SlotX(4), kSlotY);
    EXPECT_TRUE(window->IsProtectionOn());
    EXPECT_EQ(NoticeText(*window), "Protection in use");
    Click(*window, SlotX(4), kSlotY);
    EXPECT_FALSE(window->IsProtectionOn());
    EXPECT_EQ(NoticeText(*window), "");
    // The base text is checked beside the shown one, so that no lasting message is left behind
    // once the protection is off.
    EXPECT_EQ(window->GetNotice()->GetBaseText(), "");
}

// The request is tried in three steps: without a choice, with a choice but one zell short, and
// with the exact cost. Only the last sends a packet, and only one.
TEST_F(RefiningWndTest, TheRequestNeedsAChoiceAndTheZellAndIsSentOnce) {
    ConnectServer();
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(Received(), "") << "no material chosen";
    EXPECT_FALSE(window->IsRequestPending());

    Click(*window, SlotX(0), kSlotY);
    // The button takes its enabled state and cost from the window's frame update, so a frame has
    // to run between the click and the checks.
    window->OnProcess();
    EXPECT_FALSE(window->GetRefineButton()->IsDisabled()) << "a valid choice enables the button";
    EXPECT_EQ(window->GetRefineButton()->m_cost, 1000u);

    // The ore costs 1000: 999 is refused with a notice and leaves no request pending, so the press
    // at exactly 1000 still goes through.
    g_gameState.m_zell = 999;
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(NoticeText(*window), "Not enough zell");
    EXPECT_TRUE(window->GetNotice()->IsRed());

    g_gameState.m_zell = 1000;
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    // The second press falls while the first request is pending and is dropped. Were it sent too,
    // Received() would hold more than the one packet.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(Received(), kRefineWithOre) << "the second press waits for the result";
    EXPECT_TRUE(window->IsRequestPending());
    // Sending does not start the animation. The window stays ready until the result puts it in the
    // process state.
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_READY);
}

// The clock is moved by hand. A frame advances only when more than 100 ms have passed, and the
// result's state, sound and chat line are held until the fourteenth step.
TEST_F(RefiningWndTest, TheForgeAnimationStepsEveryIntervalWithItsSoundsAndLoopsOnTheResult) {
    StartSound();
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    Click(*window, SlotX(0), kSlotY);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    // Empties the chat lines gathered so far, so that the later checks see only what the animation
    // and the result add.
    TakeChatLines();
    window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS);
    window->SetMaterialList(kKnifeIndex, std::vector<SRefineMaterial>{{kOre, 90, 1000}}, 0);

    Advance(100);
    window->OnProcess();
    EXPECT_EQ(window->GetFrame(), 0) << "100 ms is not yet later than the interval";
    // The first round comes 201 ms after the start and still moves one frame, so a late call does
    // not catch up. The interval then counts from that step, which makes 101 ms enough for each
    // following one.
    for (int frame = 1; frame <= 13; ++frame) {
        Advance(101);
        window->OnProcess();
        ASSERT_EQ(window->GetFrame(), frame);
        // WavePlayed stays true once a wave has been loaded, hence >= and not ==. The first sound
        // starts at frame 7, the second at frame 12.
        EXPECT_EQ(WavePlayed("bs_refine_1.wav"), frame >= 7) << frame;
        EXPECT_EQ(WavePlayed("bs_refine_2.wav"), frame >= 12) << frame;
        EXPECT_TRUE(TakeChatLines().empty()) << "the result waits for the animation";
    }
    EXPECT_FALSE(WavePlayed("bs_refine_success.wav"));
    // This is the fourteenth step: it does not show a frame 14 of the process but switches to the
    // result, which brings its sound and its chat line.
    Advance(101);
    window->OnProcess();
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_SUCCESS) << "after 14 steps";
    EXPECT_TRUE(WavePlayed("bs_refine_success.wav"));
    EXPECT_FALSE(WavePlayed("bs_refine_failed.wav"));
    EXPECT_EQ(TakeChatLines(), (std::vector<std::pair<std::string, DWORD>>{{"Refined!", 0xFFFF00}}));

    std::vector<int> frames;
    for (int i = 0; i < 22; ++i) {
        Advance(101);
        window->OnProcess();
        frames.push_back(window->GetFrame());
    }
    // The first 17 entries are the run up to the loop and are skipped. The remaining five of the
    // 22 must stay at 13 or above, and the highest frame seen at all is 16.
    EXPECT_EQ(*std::min_element(frames.begin() + 17, frames.end()), 13) << "success loops from frame 13";
    EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 16);

    // The failed state is entered directly, with no result to wait for, to watch its own loop.
    window->SetState(UIRefiningWnd::STATE_FAILED, UIRefiningWnd::RESULT_NONE);
    frames.clear();
    for (int i = 0; i < 30; ++i) {
        Advance(101);
        window->OnProcess();
        frames.push_back(window->GetFrame());
    }
    // Failure ends in a loop of two frames, 18 and 19. The order compared depends on the 30 steps:
    // one step more or less would end on 19.
    EXPECT_EQ(std::vector<int>(frames.end() - 4, frames.end()), (std::vector<int>{19, 18, 19, 18}));
}

// Each case goes from a sent request through the animation to a result, then checks what the
// window allows next. The inputs are the result code, the zell left, the new offer and the
// hammers; any one of them can disable the again button.
TEST_F(RefiningWndTest, EachResultShowsItsLineAndButtonsAndWhatStopsAnotherTry) {
    struct Case {
        const char* name;
        int code;
        int zell;
        std::vector<SRefineMaterial> next;
        int hammers;    // carried before the result
        int protection; // offered with the result
        bool protectionOn;
        bool oreUsedUp;
        std::string notice;
        bool againEnabled;
        int chosen;
    };
    // The same four ids as in Ready, in another order and with new chances. This still counts as
    // the same offer, and the choice follows the ore by its id from slot 0 to slot 1.
    const std::vector<SRefineMaterial> same = {
        {kRough, 55, 2000}, {kOre, 95, 1000}, {kCheap, 100, 10}, {kHammer + 1, 70, 5}};
    // Two of the four materials are missing here, so the offer counts as changed and the choice is
    // dropped, although the ore is still in it.
    const std::vector<SRefineMaterial> changed = {{kOre, 95, 1000}, {kRough, 55, 2000}};
    const std::vector<Case> cases = {
        {"success", 0, 100000, same, 0, 0, false, false, "", true, 1},
        {"item gone", 1, 100000, {}, 0, 0, false, false, "Cannot be refined", false, -1},
        {"lowered", 2, 100000, same, 0, 0, false, false, "", true, 1},
        {"failed", 3, 100000, same, 0, 0, false, false, "", true, 1},
        {"zell short", 0, 999, same, 0, 0, false, false, "Not enough zell again", false, 1},
        {"protection gone", 0, 100000, same, 2, 0, true, false, "The offer changed", false, 1},
        {"hammers short", 0, 100000, same, 2, 3, true, false, "Not enough protection again", false, 1},
        {"hammers kept", 0, 100000, same, 2, 2, true, false, "Protection in use", true, 1},
        {"no offer left", 0, 100000, {}, 0, 0, false, false, "Cannot be refined", false, -1},
        {"offer changed", 0, 100000, changed, 0, 0, false, false, "The offer changed", false, -1},
        {"ore used up", 0, 100000, same, 0, 0, false, true, "Material used up", false, 1},
    };
    // Indexed by the result code, so its order must match the codes. Codes 1 and 3 share one text.
    const char* lines[] = {"Refined!", "Refining failed.", "Refining failed and went down.", "Refining failed."};
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        UIRefiningWnd* window = Ready(c.protectionOn ? 2 : 0);
        ASSERT_NE(window, nullptr) << c.name;
        if (c.hammers > 0) {
            Carry(12, kHammer, c.hammers);
            Click(*window, SlotX(4), kSlotY);
            ASSERT_TRUE(window->IsProtectionOn()) << c.name;
        }
        // Ready carries three ore at index 10; removing all three means the click below chooses
        // nothing and the first CMD_OK sends nothing.
        if (c.oreUsedUp) {
            g_gameState.RemoveInventoryCount(10, 3);
        }
        // The request itself needs 1000 zell, so the short case starts with 1000 and drops to 999
        // only after it has been sent, as if the cost had been paid.
        g_gameState.m_zell = c.zell < 1000 ? 1000 : c.zell;
        Click(*window, SlotX(0), kSlotY);
        window->OnProcess();
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        if (c.oreUsedUp) {
            ASSERT_EQ(window->GetChosenMaterial(), -1) << "none carried, none chosen";
            // Chosen before the last piece went.
            Carry(10, kOre, 1);
            Click(*window, SlotX(0), kSlotY);
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            // The last ore goes while the request is pending. The choice survives at its new slot,
            // but the again button stays disabled because no ore is carried for another try.
            g_gameState.RemoveInventoryCount(10, 1);
        }
        ASSERT_TRUE(window->IsRequestPending()) << c.name;
        g_gameState.m_zell = c.zell;
        TakeChatLines();
        window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS + c.code);
        // The index is the knife's in every case, so the offer is kept for the end of the
        // animation. An empty list there gives the cannot-be-refined notice.
        window->SetMaterialList(kKnifeIndex, c.next, c.protection);
        RunAnimation(*window);
        EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_SUCCESS + c.code) << c.name;
        EXPECT_EQ(TakeChatLines(), (std::vector<std::pair<std::string, DWORD>>{{lines[c.code], 0xFFFF00}})) << c.name;
        EXPECT_FALSE(window->IsRequestPending()) << c.name;
        EXPECT_EQ(NoticeText(*window), c.notice) << c.name;
        EXPECT_FALSE(window->GetRefineButton()->GetShow()) << c.name;
        EXPECT_TRUE(window->GetReturnButton()->GetShow()) << c.name;
        EXPECT_TRUE(window->GetAgainButton()->GetShow()) << c.name;
        // Both buttons carry a flag that is 1 only for code 0; a lowered item and a failed one
        // that stays both give 0.
        EXPECT_EQ(window->GetAgainButton()->m_success, c.code == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(window->GetReturnButton()->m_success, c.code == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(!window->GetAgainButton()->IsDisabled(), c.againEnabled && c.code != 1) << c.name;
        EXPECT_EQ(window->GetChosenMaterial(), c.chosen) << c.name;
        if (c.againEnabled) {
            EXPECT_EQ(window->GetAgainButton()->m_cost, 1000u) << c.name;
            EXPECT_EQ(window->GetAgainButton()->GetToolTip(), "Ore") << c.name;
        }
        // The chance must be the new offer's 95 and not the 90 shown at the first try. This holds
        // even where the again button is disabled.
        if (c.chosen == 1) {
            EXPECT_EQ(window->GetAgainButton()->m_chance, 95) << c.name << ": the chosen material's chance";
        }
        // The protection stays on only if the new offer can be met: two hammers cover two, but not
        // three, and an offer of zero withdraws it.
        if (c.hammers > 0) {
            EXPECT_EQ(window->IsProtectionOn(), c.againEnabled) << c.name;
        }
        g_windowMgr.DeleteWindow(WID_REFININGWND);
        g_windowMgr.ProcessInput();
    }
}

// Again repeats the refine from a result state without a new click. Return depends on the result:
// after a success the item and its latest offer stay, after the item is gone the window starts
// over.
TEST_F(RefiningWndTest, AgainSendsTheNextRequestAndReturnGoesBackByTheResult) {
    ConnectServer();
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    RefineOre(*window, 0, {{kOre, 90, 1000}, {kRough, 50, 2000}, {kCheap, 100, 10}, {kHammer + 1, 70, 5}});
    EXPECT_EQ(Received(), kRefineWithOre);
    // No slot is clicked before this: the ore chosen in the first round is kept because the result
    // brought the same four materials.
    window->SendMsg(nullptr, UIM_COMMAND, UIRefiningWnd::CMD_REFINE_AGAIN, 0, 0, 0);
    EXPECT_EQ(Received(), kRefineWithOre) << "again is a second refine";
    window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS);
    window->SetMaterialList(kKnifeIndex, std::vector<SRefineMaterial>{{kOre, 90, 1000}}, 0);
    RunAnimation(*window);

    window->SendMsg(nullptr, UIM_COMMAND, UIRefiningWnd::CMD_REFINE_RETURN, 0, 0, 0);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_READY) << "after a success";
    EXPECT_EQ(window->GetItem().index, kKnifeIndex);
    EXPECT_EQ(window->GetMaterials().size(), 1u);
    // Return clears the choice, so the ore has to be clicked again before the next request;
    // RefineOre does that below.
    EXPECT_EQ(window->GetChosenMaterial(), -1);
    EXPECT_TRUE(window->GetRefineButton()->GetShow());
    EXPECT_FALSE(window->GetReturnButton()->GetShow());

    // The single material left by the last offer is the ore, so slot 0 is still right. Code 1 with
    // an empty offer means the knife is gone.
    RefineOre(*window, 1, {});
    EXPECT_EQ(Received(), kRefineWithOre);
    window->SendMsg(nullptr, UIM_COMMAND, UIRefiningWnd::CMD_REFINE_RETURN, 0, 0, 0);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT) << "after the item went";
    // Index 0 stands for an empty slot in the window's item.
    EXPECT_EQ(window->GetItem().index, 0);
    EXPECT_TRUE(window->GetMaterials().empty());
}

// In the ready state an offer for index 3 would replace the item. During the animation it is
// dropped because the knife is shown, and the result then finds no offer at all.
TEST_F(RefiningWndTest, AnOfferDuringTheAnimationCountsOnlyForTheShownItem) {
    Carry(3, 1202, 1);
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    Click(*window, SlotX(0), kSlotY);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS);
    window->SetMaterialList(3, std::vector<SRefineMaterial>{{kOre, 90, 1000}}, 0);
    RunAnimation(*window);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_SUCCESS);
    EXPECT_TRUE(window->GetMaterials().empty()) << "the offer for index 3 was not kept";
    EXPECT_EQ(NoticeText(*window), "Cannot be refined");
}

// Emptying the slot ends the pending request on the window's side, but its result can still come.
// That late result must not bring back the knife or the offer of the earlier round.
TEST_F(RefiningWndTest, ADoubleClickWhileARequestIsPendingLeavesNothingToTryAgain) {
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    // A first round leaves its offer applied.
    RefineOre(*window, 0, {{kOre, 90, 1000}});
    window->SendMsg(nullptr, UIM_COMMAND, UIRefiningWnd::CMD_REFINE_RETURN, 0, 0, 0);
    ASSERT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_READY);
    Click(*window, SlotX(0), kSlotY);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    ASSERT_TRUE(window->IsRequestPending());
    window->OnLBtnDblClk(130, 220);
    EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT);
    EXPECT_FALSE(window->IsRequestPending());
    EXPECT_EQ(window->GetItem().index, 0);
    // The result of the request still arrives.
    window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS);
    // No SetMaterialList goes before this, so the result ends without a new offer. Only a leftover
    // from the first round could fill the slot.
    RunAnimation(*window);
    EXPECT_EQ(window->GetChosenMaterial(), -1);
    EXPECT_TRUE(window->GetAgainButton()->IsDisabled());
    EXPECT_EQ(window->GetItem().index, 0) << "the emptied slot stays empty: the first round's offer is spent";
    EXPECT_TRUE(window->GetMaterials().empty());
    // Draws the result state with neither item nor materials; it only has to run through.
    window->InvalidateAll();
    window->UpdateSurface(1);
}

// The item goes both ways: a double click in the inventory offers it to the refining window, and a
// drag out of the slot, dropped on the inventory or on no window, empties the slot again.
TEST_F(RefiningWndTest, TheInventoryHandsItsDoubleClickedItemAndTakesBackTheWindowsItem) {
    ConnectServer();
    CarryKnife();
    SItemRecord knife = g_gameState.GetInventoryItem(kKnifeIndex);
    // The location 2 is also the last value of the equip request searched for at the end. Change
    // one without the other and that check would pass without proving anything.
    knife.location = 2;
    knife.placedInTab = 1;
    g_gameState.UpdateInventoryItem(knife, 0);
    const auto requests = InGameMode([&](CGameMode& mode) {
        Received(); // the mode's own start-up requests
        UIRefiningWnd* window = Open();
        UIItemWnd* inventory = dynamic_cast<UIItemWnd*>(g_windowMgr.GetWindow(WID_ITEMWND));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(inventory, nullptr);
        inventory->SendMsg(nullptr, UIM_TAB_CHANGED, 3, 0, 0, 0);
        inventory->OnLBtnDblClk(56, 33);
        EXPECT_EQ(Received(), kAddKnife) << "a double click offers the item to the refining window";

        // The double click only asked the server, so the slot is still empty; this offer plays the
        // answer and gives the drag something to pick up.
        Offer(*window, {{kOre, 90, 1000}}, 0);
        window->OnLBtnDown(130, 220);
        EXPECT_EQ(mode.m_drag.source, 28) << "the window's item is dragged out";
        inventory->OnDrop(40, 40, &mode.m_drag);
        EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT) << "dropped on the inventory";
        EXPECT_EQ(window->GetItem().index, 0);

        // The drop on the inventory emptied the slot, so it is filled again before the second
        // drag.
        Offer(*window, {{kOre, 90, 1000}}, 0);
        window->OnLBtnDown(130, 220);
        ASSERT_EQ(mode.m_drag.source, 28);
        // The point (5, 470) lies left of both windows: the refining window starts at x = 188 and
        // the inventory at 452.
        mode.SendMsg(MM_DROP_HELD, 5, 470, 0, 0);
        EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_WAIT) << "dropped outside every window";
        EXPECT_EQ(window->GetItem().index, 0);
    });
    EXPECT_TRUE(std::find(requests.begin(), requests.end(), Request{MM_EQUIP_ITEM, kKnifeIndex, 2}) == requests.end())
        << "not worn while the window is open";
}

// The close packet is the header alone, a4 0a for 0x0AA4. It belongs to the two commands; a
// deletion through the manager removes the window without telling the server.
TEST_F(RefiningWndTest, CancelAndCloseSendTheClosePacketOtherDeletionsDoNot) {
    ConnectServer();
    for (int command : {CMD_CANCEL, CMD_CLOSE}) {
        UIRefiningWnd* window = Open();
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        EXPECT_EQ(Received(), "a40a") << command;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_REFININGWND), nullptr) << command;
        g_windowMgr.ProcessInput();
    }
    ASSERT_NE(Open(), nullptr);
    g_windowMgr.DeleteWindow(WID_REFININGWND);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(Received(), "");
}

// The balloon belongs to the game mode, so the test runs inside one. It is placed from the slot
// hovered and not from the pointer.
TEST_F(RefiningWndTest, HoverNamesTheMaterialAboveItsSlotInTheReadyStateOnly) {
    InGameMode([&](CGameMode& mode) {
        UIRefiningWnd* window = Ready();
        ASSERT_NE(window, nullptr);
        window->OnMouseHover(SlotX(1), kSlotY);
        ASSERT_NE(mode.m_balloon, nullptr);
        ASSERT_FALSE(mode.m_balloon->GetLines().empty());
        EXPECT_EQ(mode.m_balloon->GetLines()[0], "Rough Ore");
        // Slot i starts at 11 + 49 * i, so slot 1 gives 60, which is 23 left of its centre at 83.
        EXPECT_EQ(mode.m_balloon->GetX(), window->GetX() + 11 + 49);
        EXPECT_EQ(mode.m_balloon->GetY(), window->GetY() + 35);
        Click(*window, SlotX(0), kSlotY);
        // This point is the separate slot that shows the chosen material, which is why the ore has
        // to be clicked first.
        window->OnMouseHover(90, 160);
        EXPECT_EQ(mode.m_balloon->GetLines()[0], "Ore") << "the chosen-material slot";
        EXPECT_EQ(mode.m_balloon->GetY(), window->GetY() + 130);
    });
}

TEST_F(RefiningWndTest, RightClickShowsTheInformationOfTheSlotUnderThePointer) {
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    Click(*window, SlotX(1), kSlotY);
    window->OnRBtnUp(SlotX(1), kSlotY);
    UIWindow* info = g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND);
    ASSERT_NE(info, nullptr) << "the material's information";
    // The information window is removed so that the null check for the empty point cannot be met
    // by the old one.
    g_windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
    g_windowMgr.ProcessInput();
    window->OnRBtnUp(20, 200);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr) << "an empty point";
    window->OnRBtnUp(130, 220);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr) << "the item slot";
}

} // namespace

namespace {

using testsupport::PacketBuilder;

// The whole round goes through packets: open, drop, offer, request, result, next offer and a
// second request. The windows are driven and drawn by the manager, so this also covers the
// handlers that the direct calls in the other tests pass by.
TEST_F(RefiningWndTest, ARefineRunsFromTheOpenPacketThroughTheRealDispatchAndIsDrawn) {
    InGameMode([&](CGameMode& mode) {
        testsupport::DispatchHarness harness;
        // The harness starts on a fresh connection: the server is reached through it.
        ConnectServer();
        CarryKnife();
        Carry(10, kOre, 3);
        g_gameState.m_zell = 5000;
        harness.Arrive(PacketBuilder(0xAA0).Build());
        harness.Dispatch();
        UIRefiningWnd* window = Window();
        ASSERT_NE(window, nullptr) << "made by the open packet";
        UIWindow* inventory = g_windowMgr.GetWindow(WID_ITEMWND);
        ASSERT_NE(inventory, nullptr);
        EXPECT_EQ(inventory->GetX(), window->GetX() + window->GetWidth()) << "the inventory beside it";

        mode.BeginItemDrag(1, g_gameState.GetInventoryItem(kKnifeIndex), 1, -1);
        window->OnDrop(130, 220, &mode.m_drag);
        EXPECT_EQ(Received(), kAddKnife);

        // The fields are the item index, the protection count, then for each material its id,
        // chance and cost: here the knife, no protection, and ore at 90 for 1000.
        const auto offer = PacketBuilder(0xAA2, true).I16(kKnifeIndex).U8(0).U32(kOre).U8(90).U32(1000).Build();
        harness.Arrive(offer);
        harness.Dispatch();
        ASSERT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_READY);
        Click(*window, SlotX(0), kSlotY);
        g_windowMgr.OnProcess();
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(Received(), kRefineWithOre);
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(window->IsInvalidated()) << "drawn";

        // The result packet holds code 0, the knife's index and its new refine level 1. The level
        // reaches the inventory at once, while the window still plays the animation.
        harness.Arrive(PacketBuilder(0x188).I16(0).I16(kKnifeIndex).I16(1).Build());
        // The next offer follows right behind the result and is handled in the same dispatch, so
        // it arrives in the process state and is held until the animation ends.
        harness.Arrive(offer);
        harness.Dispatch();
        EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_PROCESS);
        EXPECT_EQ(g_gameState.GetInventoryItem(kKnifeIndex).refine, 1);
        // The animation takes 14 steps; the limit of 20 ends the loop should the window never
        // leave the process state.
        for (int frame = 0; frame < 20 && window->GetStateValue() == UIRefiningWnd::STATE_PROCESS; ++frame) {
            // Time comes from the harness here, and 101 ms is just over the interval, so each pass
            // moves one frame.
            harness.Now() += 101;
            g_windowMgr.OnProcess();
            g_windowMgr.RenderWindows();
        }
        EXPECT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_SUCCESS);
        EXPECT_TRUE(window->GetReturnButton()->GetShow());
        EXPECT_FALSE(window->GetAgainButton()->IsDisabled());
        window->SendMsg(nullptr, UIM_COMMAND, UIRefiningWnd::CMD_REFINE_AGAIN, 0, 0, 0);
        EXPECT_EQ(Received(), kRefineWithOre) << "a second try from the result";
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(window->IsInvalidated()) << "drawn";
    });
}

// The cost is an unsigned 32-bit number and the zell a signed one. Read as signed, 0x80000000
// would be -2147483648, less than any zell, and the request would go out.
TEST_F(RefiningWndTest, ACostPastTwoToTheThirtyFirstIsAboveEveryZellThroughTheDispatch) {
    struct Case {
        std::uint32_t cost;
        std::int32_t zell;
        bool sent;
    };
    // The largest zell, 0x7FFFFFFF, pays a cost of the same value but not one a single unit
    // higher. The small pair shows the same edge: 4999 fails against 5000, and 5000 passes.
    const Case cases[] = {{0x80000000u, 0x7FFFFFFF, false},
                          {0xFFFFFFFFu, 0x7FFFFFFF, false},
                          {0x7FFFFFFFu, 0x7FFFFFFF, true},
                          {5000u, 4999, false},
                          {5000u, 5000, true}};
    InGameMode([&](CGameMode& mode) {
        testsupport::DispatchHarness harness;
        ConnectServer();
        CarryKnife();
        Carry(10, kOre, 3);
        for (const Case& c : cases) {
            harness.Arrive(PacketBuilder(0xAA0).Build());
            harness.Dispatch();
            UIRefiningWnd* window = Window();
            ASSERT_NE(window, nullptr);
            mode.BeginItemDrag(1, g_gameState.GetInventoryItem(kKnifeIndex), 1, -1);
            window->OnDrop(130, 220, &mode.m_drag);
            EXPECT_EQ(Received(), kAddKnife);
            // A certain material: choosing it shows no warning.
            harness.Arrive(PacketBuilder(0xAA2, true).I16(kKnifeIndex).U8(0).U32(kOre).U8(100).U32(c.cost).Build());
            harness.Dispatch();
            g_gameState.m_zell = c.zell;
            Click(*window, SlotX(0), kSlotY);
            g_windowMgr.OnProcess();
            EXPECT_EQ(window->GetRefineButton()->m_cost, c.cost) << "the whole cost is shown";
            // The notice must be empty before the press, so that a notice after it can only come
            // from the zell check.
            ASSERT_EQ(NoticeText(*window), "") << c.cost;
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            EXPECT_EQ(Received(), c.sent ? kRefineWithOre : "") << c.cost;
            EXPECT_EQ(window->IsRequestPending(), c.sent) << c.cost;
            // The harness's fresh client has no message texts: the notice shows the placeholder.
            EXPECT_EQ(NoticeText(*window).empty(), c.sent) << c.cost << ": the not-enough-zell notice";
            g_windowMgr.DeleteWindow(WID_REFININGWND);
            g_windowMgr.ProcessInput();
            // Drained so that the next case compares only its own packets.
            Received();
        }
    });
}

// Pictures of our own for the refining window's golden images.
class RefiningGoldenTest : public RefiningTest {
protected:
    // The base fixture is set up first; the pictures are then written before the test body opens
    // the window that loads them.
    void SetUp() override {
        RefiningTest::SetUp();
        const std::string ui = std::string(kUIFolder);
        const std::string folder = ui + "refining_verdant\\";
        Write(folder + "bg_refiningB_ready_00.bmp", 262, 300, 0xFFD8C8A8u, 0xFF806040u);
        Write(folder + "bg_refining_success_00.bmp", 262, 300, 0xFFE8E0B0u, 0xFFA08020u);
        // The inside of the selection frame is left in the key colour, so the material's icon
        // stays visible under it.
        Write(folder + "slot_select_blue0.bmp", 47, 53, 0xFF4070E0u, 0xFF2040A0u, true);
        Write(folder + "bt_refining_normal.bmp", 96, 46, 0xFF905030u, 0xFF502010u);
        Write(folder + "bt_refining_press.bmp", 96, 46, 0xFF804020u, 0xFF502010u);
        Write(folder + "bt_refining_disable.bmp", 96, 46, 0xFF909090u, 0xFF505050u);
        // The two loops write four files, from bt_refining_return_success_normal.bmp to
        // bt_refining_again_success_press.bmp.
        for (const char* kind : {"return", "again"}) {
            for (const char* look : {"normal", "press"}) {
                Write(folder + "bt_refining_" + kind + "_success_" + look + ".bmp", 100, 50, 0xFF70B070u, 0xFF306030u);
            }
        }
        Write(folder + "ico_notice.bmp", 14, 14, 0xFF3060C0u, 0xFF102040u);
        // The icon names carry the item ids, so these three cover the knife, the ore and the rough
        // ore offered in the golden test.
        Write(ui + "item\\icon_1201.bmp", 24, 24, 0xFFC0C0D0u, 0xFF404060u);
        Write(ui + "item\\icon_984.bmp", 24, 24, 0xFF6090F0u, 0xFF203070u);
        Write(ui + "item\\icon_1010.bmp", 24, 24, 0xFFB08050u, 0xFF503010u);
    }
    // A w x h picture of one colour with an edge of another; `hollow` leaves the inside keyed.
    void Write(const std::string& name, int w, int h, DWORD fill, DWORD edge, bool hollow = false) {
        // The pixels lie row by row, so point (x, y) is at y * w + x. 0xFFFF00FF is the magenta
        // treated as see-through.
        std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), hollow ? 0xFFFF00FFu : fill);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The edge is two pixels wide on each side: a 14 x 14 picture keeps 10 x 10 of its
                // fill.
                if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
                    pixels[static_cast<std::size_t>(y * w + x)] = edge;
                }
            }
        }
        WriteBitmap(name, w, h, pixels);
    }
    static void Snap(UIWindow& window) {
        // The window is marked as changed first, so the picture is redrawn from its current state.
        window.InvalidateAll();
        window.UpdateSurface(1);
    }
};

// Two pictures are compared with stored ones: the ready window with the ore chosen, and the
// success. The offers are fixed, so a change of texts, layout or test pictures shows up here.
TEST_F(RefiningGoldenTest, TheChosenMaterialAndTheSuccessLookAsTheyDid) {
    CarryKnife();
    Carry(10, kOre, 3);
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    Offer(*window, {{kOre, 90, 1000}, {kRough, 50, 2000}}, 0);
    Click(*window, SlotX(0), kSlotY);
    window->OnProcess();
    Snap(*window);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/refining_chosen_material.png", {3, 60, false}));

    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    window->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS);
    window->SetMaterialList(kKnifeIndex, std::vector<SRefineMaterial>{{kOre, 90, 1000}, {kRough, 50, 2000}}, 0);
    // It stops as soon as the process state is left, so the success is drawn at the same point of
    // its own loop in each run.
    RunAnimation(*window);
    // Asserted before the comparison, so a window stuck in the animation fails here and not as a
    // puzzling picture difference.
    ASSERT_EQ(window->GetStateValue(), UIRefiningWnd::STATE_SUCCESS);
    Snap(*window);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/refining_success.png", {3, 60, false}));
}

} // namespace
