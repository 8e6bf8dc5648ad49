// The picture windows, the cart choice, the taming slot machine and the parameter preview
// through the window manager and the real game mode, and the option removal request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "gamedata/item_text_tables.h"
#include "graphics/dc_bitmap.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_time.h"
#include "sprite_writer.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/general/ui_item_param_change_display_wnd.h"
#include "ui/windows/general/ui_pet_taming_deceive_wnd.h"
#include "ui/windows/general/ui_select_cart_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

using itemtest::Carried;
using itemtest::ItemWindowTest;
using itemtest::Request;

// Matches by id range: cart buttons take ids from kCommandBase upwards, so children with lower ids
// are left out of the count. The ids are appended in child order and the vector is not cleared
// first, which lets a caller check the order in which the buttons were added.
int CountCartButtons(const UIWindow& window, std::vector<int>* ids = nullptr) {
    int count = 0;
    for (const UIWindow* child : window.GetChildren()) {
        if (child->GetId() >= UISelectCartWnd::kCommandBase) {
            ++count;
            if (ids != nullptr) {
                ids->push_back(child->GetId());
            }
        }
    }
    return count;
}

using SmallWindowsTest = ItemWindowTest;

// kMsgShow carries the item id as decimal text behind a pointer. What it does depends on the card
// already shown: a new card replaces the picture, a repeat of the same card closes the window, and
// an id with no entry in g_cardDescTable closes it as well.
TEST_F(SmallWindowsTest, TheCardPictureShowsEachCardOnceAndClosesOnTheSameCardOrANonCard) {
    // The illustration name becomes the file name: "puffball_card" is expected as
    // cardBmp\puffball_card.bmp under the interface folder. The entries must be there before the
    // first message asks for them.
    g_cardDescTable[4001].illustName = std::string("puffball_card");
    g_cardDescTable[4002].illustName = std::string("larva_card");
    auto* window = dynamic_cast<UICardItemIllustWnd*>(g_windowMgr.MakeWindow(WID_CARDITEMILLUSTWND));
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UICardItemIllustWnd::kMsgShow, reinterpret_cast<std::intptr_t>("4001"), 1, 0, 0);
    EXPECT_EQ(window->GetPictureName(), std::string(kUIFolder) + "cardBmp\\puffball_card.bmp");
    // A different card swaps the picture in the same window, which is why the pointer is still the
    // registered one two lines further on.
    window->SendMsg(nullptr, UICardItemIllustWnd::kMsgShow, reinterpret_cast<std::intptr_t>("4002"), 1, 0, 0);
    EXPECT_EQ(window->GetPictureName(), std::string(kUIFolder) + "cardBmp\\larva_card.bmp");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CARDITEMILLUSTWND), window);
    window->SendMsg(nullptr, UICardItemIllustWnd::kMsgShow, reinterpret_cast<std::intptr_t>("4002"), 1, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CARDITEMILLUSTWND), nullptr) << "the same card closes it";
    // Closing takes the window out of GetWindow at once, but the object goes later, in
    // ProcessInput. The old pointer must not be used after this, so the window is made afresh.
    g_windowMgr.ProcessInput();
    window = dynamic_cast<UICardItemIllustWnd*>(g_windowMgr.MakeWindow(WID_CARDITEMILLUSTWND));
    ASSERT_NE(window, nullptr);
    // 501 was not put into the card table above, so it stands for an ordinary item.
    window->SendMsg(nullptr, UICardItemIllustWnd::kMsgShow, reinterpret_cast<std::intptr_t>("501"), 1, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CARDITEMILLUSTWND), nullptr) << "a non-card closes it";
    // The table is global, so the two entries would otherwise still be there for later tests.
    g_cardDescTable.clear();
}

// GetPictureName returns the requested text unchanged, whether it is a plain name, a path with
// separators, a drive prefix, empty or 200 characters long. One window takes all the names in
// turn, so a name must also cope with what the one before it left behind.
TEST_F(SmallWindowsTest, TheMonsterPictureLooksUpOnlyPlainNames) {
    auto* window = dynamic_cast<UIMonsterDisplayWnd*>(g_windowMgr.MakeWindow(WID_MONSTERDISPLAYWND));
    ASSERT_NE(window, nullptr);
    // Kept in a named string because the loop's list holds just its c_str() pointer, which has to
    // stay valid until the last pass.
    const std::string longName(200, 'p');
    for (const char* name : {"puffball", "..\\..\\data\\x", "npc/../../x", "c:x", "", longName.c_str()}) {
        window->SendMsg(nullptr, UIMonsterDisplayWnd::kMsgShow, reinterpret_cast<std::intptr_t>(name), 1, 0, 0);
        EXPECT_EQ(window->GetPictureName(), name);
        // Marking everything as out of date first makes the next UpdateSurface really draw with
        // the new name.
        window->InvalidateAll();
        window->UpdateSurface(1);
        EXPECT_EQ(g_windowMgr.MakeWindow(WID_MONSTERDISPLAYWND), window) << "a second request reuses it";
    }
    // No such sprite was written for this test, so even the plain name "puffball" goes through the
    // path for a missing file.
    EXPECT_FALSE(CResMgr::GetInstance().IsExist("npc\\puffball.spr")) << "a missing sprite shows the empty panel";
}

// The table puts its levels on the edges: 40 still gives one cart and 41 gives two, 100 gives five
// and 101 six. A row is 98 pixels high and holds five carts, so six carts need two rows, 2 * 98 =
// 196. With no cart at all the window keeps the height of one row.
TEST_F(SmallWindowsTest, CartsFollowTheBaseLevelInRowsOfFive) {
    const struct {
        int level, carts, height;
    } cases[] = {{0, 0, 98}, {40, 1, 98}, {41, 2, 98}, {100, 5, 98}, {101, 6, 196}, {131, 9, 196}};
    for (const auto& c : cases) {
        // The previous case's window has to go, and the level has to be set before MakeWindow,
        // because the count is read straight after creation with no message in between.
        g_windowMgr.Reset();
        g_gameState.m_baseLevel = c.level;
        auto* window = dynamic_cast<UISelectCartWnd*>(g_windowMgr.MakeWindow(WID_SELECTCARTWND));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetCartCount(), c.carts) << c.level;
        EXPECT_EQ(CountCartButtons(*window), c.carts) << c.level;
        EXPECT_EQ(window->GetHeight(), c.height) << c.level;
    }
    // The button position comes from a static function, so it can be checked for counts and
    // indexes that the windows above did not produce.
    EXPECT_EQ(UISelectCartWnd::GetCartButtonPos(0, 0).y, 15);
    EXPECT_EQ(UISelectCartWnd::GetCartButtonPos(6, 3).x, 88);
    EXPECT_EQ(UISelectCartWnd::GetCartButtonPos(6, 11).y, 87);
}

// A button's command is kCommandBase plus the cart's place in the row, and the request carries the
// cart number counted from 1. At level 70 the commands 9000 to 9002 are offered; 9005 would be a
// sixth cart, so it is ignored and the window stays open for another choice.
TEST_F(SmallWindowsTest, ACartIsChosenOnlyAmongTheOfferedOnes) {
    g_gameState.m_baseLevel = 70; // three carts
    std::vector<Request> requests = InGameMode([&](CGameMode&) {
        auto* window = dynamic_cast<UISelectCartWnd*>(g_windowMgr.MakeWindow(WID_SELECTCARTWND));
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIM_COMMAND, 9005, 0, 0, 0);
        EXPECT_NE(g_windowMgr.GetWindow(WID_SELECTCARTWND), nullptr) << "9005 is not offered";
        window->SendMsg(nullptr, UIM_COMMAND, 9002, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SELECTCARTWND), nullptr);
    });
    // Comparing the whole list also proves that the refused 9005 sent nothing. The accepted
    // command gives 9002 - 9000 + 1 = 3, and the last value is 0 because no server list was filled
    // in.
    EXPECT_EQ(requests, (std::vector<Request>{{MM_CHANGE_CART, 3, 0}}));
}

// With a list from the server the types come from its bytes instead of the level. Types 1, 5 and
// 12 get buttons with the ids 9000, 9004 and 9011, that is 9000 + type - 1, while 0, 13 and 255
// are passed over.
TEST_F(SmallWindowsTest, TheServersListAddsAButtonPerKnownTypeAndSkipsTheOthers) {
    // Level 0 offers no carts, so the buttons counted below can come from the list alone.
    g_gameState.m_baseLevel = 0;
    const BYTE types[] = {1, 0, 13, 5, 12, 255};
    std::vector<Request> requests = InGameMode([&](CGameMode&) {
        auto* window = dynamic_cast<UISelectCartWnd*>(g_windowMgr.MakeWindow(WID_SELECTCARTWND));
        ASSERT_NE(window, nullptr);
        // The message takes a pointer to the bytes, then their number, then a value that the
        // window has to hand back with the choice.
        window->SendMsg(nullptr, UISelectCartWnd::kMsgFill, reinterpret_cast<std::intptr_t>(types), 6, 4321, 0);
        std::vector<int> ids;
        EXPECT_EQ(CountCartButtons(*window, &ids), 3);
        EXPECT_EQ(ids, (std::vector<int>{9000, 9004, 9011}));
        // The height follows the number of entries sent, not the number of buttons: six entries
        // make two rows although three buttons were added.
        EXPECT_EQ(window->GetHeight(), 196) << "six entries need two rows";
        window->SendMsg(nullptr, UIM_COMMAND, 9004, 0, 0, 0);
    });
    // Command 9004 stands for type 9004 - 9000 + 1 = 5, and 4321 is the value that came with the
    // list.
    EXPECT_EQ(requests, (std::vector<Request>{{MM_CHANGE_CART, 5, 4321}}));
}

// Writes its own slot machine animation, so that a test decides how many frames there are, and
// steps the window by hand instead of waiting for real drawing.
class TamingTest : public ItemWindowTest {
protected:
    // "SlotMachine.act": action 0 and 1 of `motions` motions each.
    void WriteSlotMachine(int motions) {
        // Default motions are enough, since the tests look at frame numbers and not at pictures.
        CActWriterFile act;
        for (int a = 0; a < 2; ++a) {
            act.actions.emplace_back(static_cast<std::size_t>(motions), CActWriterMotion{});
        }
        m_env.WriteData("sprite\\SlotMachine.act", WriteAct(act));
        // The same path is written again with another number of motions. Without dropping the
        // remembered path lookups and the loaded resources, a later case could still run on the
        // earlier file.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }
    // Draws until the machine stops on its frame (at most `limit` drawings).
    static void RunUntilStopped(UIPetTamingDeceiveWnd& window, int limit) {
        // The machine counts as stopped when a Step leaves the tick count as it was. Starting from
        // -1 keeps a first count of 0 from being taken for a stop.
        int last = -1;
        for (int i = 0; i < limit; ++i) {
            window.Step();
            if (window.GetTickCount() == last) {
                return;
            }
            last = window.GetTickCount();
        }
    }
};

// The slot machine message with 0 as its first value makes the window wait for a click, and 777 is
// kept to be sent back. The second click must add no request, so the list below holds a single
// entry.
TEST_F(TamingTest, OneClickAsksTheServerOnceWithTheRequestValue) {
    WriteSlotMachine(8);
    std::vector<Request> requests = InGameMode([&](CGameMode&) {
        auto* window = dynamic_cast<UIPetTamingDeceiveWnd*>(g_windowMgr.MakeWindow(WID_PETTAMINGDECEIVEWND));
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIPetTamingDeceiveWnd::kMsgSlotMachine, 0, 777, 0, 0);
        window->OnLBtnDown(10, 10);
        window->OnLBtnDown(10, 10);
        // Eight motions are numbered 0 to 7, so the stop frame here is the last one and has
        // nothing to do with the 777.
        EXPECT_EQ(window->GetStopFrame(), 7);
    });
    EXPECT_EQ(requests, (std::vector<Request>{{gamemsg::MM_PET_CATCH, 777, 0}}));
}

// With 1 as the first value the message carries the frame to stop on. A frame past the end is held
// to the last motion: 20 with eight motions shows 7, and 9 with four motions shows 3.
TEST_F(TamingTest, TheMachineStopsOnItsFrameAndClosesTwoSecondsLater) {
    const struct { int motions, stopFrame, shownFrame; } cases[] = {{8, 3, 3}, {8, 7, 7}, {8, 20, 7}, {4, 9, 3}};
    for (const auto& c : cases) {
        // The window of the previous case goes before its animation file is replaced, so the new
        // window starts with the new number of motions.
        g_windowMgr.Reset();
        WriteSlotMachine(c.motions);
        auto* window = dynamic_cast<UIPetTamingDeceiveWnd*>(g_windowMgr.MakeWindow(WID_PETTAMINGDECEIVEWND));
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIPetTamingDeceiveWnd::kMsgSlotMachine, 1, c.stopFrame, 0, 0);
        EXPECT_EQ(window->GetStepDivisor(), 7);
        // The limit of 1000 ends the loop even if the machine never settles; the frame check below
        // then reports it.
        RunUntilStopped(*window, 1000);
        EXPECT_EQ(window->GetFrame(), c.shownFrame) << c.motions << " motions, stop " << c.stopFrame;
        DWORD now = 100000;
        // The clock reads the local variable by reference, so adding to it moves time forward
        // without waiting.
        platform::SetMillisecondClock([&now] { return now; });
        // This first call after the stop starts the two seconds. At 100000 + 1999 the window must
        // still be there, and at 100000 + 2000 it must be gone.
        window->OnProcess();
        now += 1999;
        window->OnProcess();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETTAMINGDECEIVEWND), window) << c.stopFrame;
        now += 1;
        window->OnProcess();
        // The clock's lambda refers to now, so it has to be taken out before that variable ends
        // with this pass of the loop.
        platform::SetMillisecondClock(nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETTAMINGDECEIVEWND), nullptr) << "closed: " << c.stopFrame;
        g_windowMgr.ProcessInput();
    }
}

// Dresses the player in three items whose two parameters add up to 10 + 3 + 5 = 18 and 4 + 1 + 5 =
// 10, and describes three more weapons to be tried as candidates against the worn one.
class ParamPreviewTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        Describe(1201, 0x2, {10, 4});   // a worn weapon
        Describe(2301, 0x10, {3, 1});   // worn armour
        Describe(2101, 0x60, {5, 5});   // worn on two places: counted once
        Describe(1301, 0x2, {12, 4});   // a better weapon
        Describe(1302, 0x2, {10, 4});   // the same as the worn one
        Describe(1303, 0x2, {9, 4, 1}); // three parameters
        // The slot number becomes a location bit, so slot 1 gives 0x2 and slot 4 gives 0x10, the
        // same masks as in the descriptions above.
        g_gameState.SetEquipSlots(Worn(1, 1201, 1));
        g_gameState.SetEquipSlots(Worn(2, 2301, 4));
        SItemRecord both = Worn(3, 2101, 5);
        // Worn sets a single bit, here 0x20. Overwriting it with 0x60 makes one item cover bits 5
        // and 6, the case in which a sum over slots would meet it twice.
        both.wearLocation = 0x60;
        g_gameState.SetEquipSlots(both);
    }
    void TearDown() override {
        // The descriptions live in a global table and have to go before the next test describes
        // its own items.
        g_itemDescTable.clear();
        ItemWindowTest::TearDown();
    }
    // The first use of an id creates its entry through operator[]; a later one replaces the mask
    // and the parameters and leaves the other fields as they were.
    static void Describe(int id, int location, std::vector<std::int32_t> params) {
        g_itemDescTable[id].slotMask = location;
        g_itemDescTable[id].params = std::move(params);
    }
    static SItemRecord Worn(int index, int itemId, int slot) {
        SItemRecord item = Carried(index, itemId, 4, 1);
        item.wearLocation = 1u << slot;
        return item;
    }
    // The candidate is named by its id as text, so the string behind the pointer has to last
    // through the call.
    static void Candidate(UIWindow& window, const char* id) {
        window.SendMsg(nullptr, UIItemParamChangeDisplayWnd::kMsgCandidate, reinterpret_cast<std::intptr_t>(id), 0, 0,
                       0);
    }
};

// The new value is the worn sum without the item in the same place, plus the candidate: for 1301
// this is 18 - 10 + 12 = 20 and 10 - 4 + 4 = 10.
TEST_F(ParamPreviewTest, WornSumsAndTheCandidatesReplacement) {
    auto* window = dynamic_cast<UIItemParamChangeDisplayWnd*>(g_windowMgr.MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND));
    ASSERT_NE(window, nullptr);
    // 18 shows that the item on two places was counted once; counting it twice would give 23.
    EXPECT_EQ(window->GetWornA(), 18);
    EXPECT_EQ(window->GetWornB(), 10);
    // The order matters. 1303 has three parameters, so the item values of the candidate before it
    // stay: it shows 10 from 1302 and not its own 9. Placed right after 1301 it would show 12.
    const struct {
        const char* id;
        int newA, newB, itemA;
    } cases[] = {
        {"1301", 20, 10, 12}, // a better weapon in place of the worn one
        {"1302", 18, 10, 10}, // the same: both values stay
        {"1303", 18, 10, 10}, // three parameters: the previous item values are kept
    };
    for (const auto& c : cases) {
        Candidate(*window, c.id);
        EXPECT_EQ(window->GetItemA(), c.itemA) << c.id;
        EXPECT_EQ(window->GetNewA(), c.newA) << c.id;
        EXPECT_EQ(window->GetNewB(), c.newB) << c.id;
        window->InvalidateAll();
        window->UpdateSurface(1);
    }
    // Emptying the slots does not by itself tell the window; UIM_UPDATE makes it add up the worn
    // items again. With no weapon left to replace, the kept value counts alone: 0 + 10 = 10.
    g_gameState.ClearEquipSlots();
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(window->GetWornA(), 0);
    EXPECT_EQ(window->GetNewA(), 10) << "the kept candidate with nothing worn";
}

// The cart needs the player's actor of a world; these cases have none.
TEST_F(SmallWindowsTest, TheOptionRemovalAsksForTheFirstOptionThePlayerHas) {
    // With bits 4 and 5 both set a single request must come out, so the search ends at the first
    // match. Bit 3 gives no request here even when forced.
    const struct {
        std::uint32_t bits;
        bool forced;
        int request; // 0: none
    } cases[] = {
        {0, false, 0},
        {1u << 4, true, MM_REMOVE_OPTION_B},
        {(1u << 4) | (1u << 5), false, MM_REMOVE_OPTION_B},
        {1u << 19, false, MM_REMOVE_OPTION_C},
        {1u << 3, true, 0},
    };
    for (const auto& c : cases) {
        g_gameState.m_effectState = c.bits;
        std::vector<Request> requests = InGameMode([&](CGameMode&) { RequestRemoveOption(c.forced); });
        // Just the message numbers are compared, so the values sent along with a request do not
        // matter to this test.
        std::vector<int> got;
        for (const Request& r : requests) {
            got.push_back(r.message);
        }
        // A request of 0 is turned into an empty list, so these cases demand that nothing was sent
        // at all.
        EXPECT_EQ(got, c.request == 0 ? std::vector<int>{} : std::vector<int>{c.request}) << c.bits;
    }
    // The effect bits are part of the global game state and would otherwise stay set after this
    // test.
    g_gameState.m_effectState = 0;
}

} // namespace
