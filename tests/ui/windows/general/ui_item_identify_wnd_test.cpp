// The item-service lists: scrolling and hit testing, the requests of each member, replay
// selection, the window-state chunks through the game mode's own handler, and the spell
// list replacing an open one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

using gamemsg::MM_MAKING_SELECT;
using gamemsg::MM_PET_SELECT_EGG;
using itemtest::Carried;
using itemtest::Request;

constexpr int kOk = UIItemIdentifyWnd::kCmdOk;
constexpr int kCancel = UIItemIdentifyWnd::kCmdCancel;

// Fixture for the five item-service lists. The tests fill a list with Filled, choose a row with
// Pick, and compare the requests that OK or Cancel causes. ListPacket builds the raw list packets
// for the restore test.
class ItemServiceListTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The inventory holds indexes 10 to 15 with the ids 501 to 506, so index 12 is item 503.
        // The expected indexes and ids in the tests follow from this.
        for (int k = 0; k < 6; ++k) {
            g_gameState.AddInventoryItem(Carried(10 + k, 501 + k, 0, 1), false);
        }
    }
    void TearDown() override {
        // One test makes the link report a playback. The link is global, so it is emptied here to
        // keep later tests out of replay mode.
        SetReplayUILink({});
        ItemWindowTest::TearDown();
    }
    static UIItemIdentifyWnd* Open(int id) { return dynamic_cast<UIItemIdentifyWnd*>(g_windowMgr.MakeWindow(id)); }
    // A list of `count` inventory entries (indexes 10 upwards).
    static UIItemIdentifyWnd* Filled(int id, int count) {
        UIItemIdentifyWnd* window = Open(id);
        for (int k = 0; k < count; ++k) {
            // The lists read different arguments. The arrow list takes an item id from 501 upwards
            // and the spell list a skill id from 28 upwards, both in the first argument. The
            // others get 0 there and go by the inventory index in the second.
            const std::intptr_t a = id == WID_MAKINGARROWLISTWND ? 501 + k : id == WID_SPELLLISTWND ? 28 + k : 0;
            window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgAddListItem, a, 10 + k, 0, 0);
        }
        return window;
    }
    // The player clicks the list's row (one of the four visible rows).
    static void Pick(UIItemIdentifyWnd& window, int row) {
        // Rows begin at y 34, and the click lands 2 pixels inside the wanted one. Row and entry
        // agree only while the list is not scrolled, which the check below depends on.
        window.OnLBtnDown(50, 34 + row * UIItemIdentifyWnd::kRowHeight + 2);
        ASSERT_EQ(window.GetSelection(), row);
    }
    // Writes the id and the length with the low byte first, then two bytes for each index.
    // ListPacket(0x177, {13, 14}) is 8 bytes long and says so. A lengthField of 0 or more replaces
    // the true length, which lets a packet lie about its size. Indexes must stay below 256, as
    // their high byte is written as 0.
    static std::vector<BYTE> ListPacket(WORD id, std::initializer_list<int> indexes, int lengthField = -1) {
        std::vector<BYTE> bytes = {static_cast<BYTE>(id & 0xFF), static_cast<BYTE>(id >> 8), 0, 0};
        for (int index : indexes) {
            bytes.push_back(static_cast<BYTE>(index));
            bytes.push_back(0);
        }
        const int length = lengthField < 0 ? static_cast<int>(bytes.size()) : lengthField;
        bytes[2] = static_cast<BYTE>(length & 0xFF);
        bytes[3] = static_cast<BYTE>(length >> 8);
        return bytes;
    }
};

TEST_F(ItemServiceListTest, FiveEntriesScrollByOneRowAndFourDoNot) {
    UIItemIdentifyWnd* window = Filled(WID_ITEMIDENTIFYWND, 5);
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->GetScrollBar()->GetRange(), 0);
    // Four rows are visible, so five entries leave 5 - 4 = 1 position to scroll. With four entries
    // nothing is left and the wheel must not move the top.
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 1);
    EXPECT_EQ(window->GetScrollBar()->GetPage(), 4);
    EXPECT_EQ(window->GetScrollBar()->GetTotal(), 5);
    window->OnWheel(-120);
    EXPECT_EQ(window->GetTop(), 1) << "the wheel asks for 3 rows; the top is clamped";
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -1);
    EXPECT_EQ(window->GetTop(), 0);

    // Making the same list again gives the window that is already open, so the old entries have to
    // be cleared first for the count to come out as 4 and not 9.
    window->SendMsg(nullptr, UIM_CLEARLIST, 0, 0, 0, 0);
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    UIItemIdentifyWnd* four = Filled(WID_ITEMIDENTIFYWND, 4);
    EXPECT_EQ(four, window);
    EXPECT_EQ(four->GetEntryCount(), 4);
    EXPECT_EQ(four->GetScrollBar()->GetRange(), 0);
    four->OnWheel(-120);
    EXPECT_EQ(four->GetTop(), 0);
}

TEST_F(ItemServiceListTest, ClicksSelectTheRowUnderThemAndNothingBelowTheLastRow) {
    UIItemIdentifyWnd* window = Filled(WID_ITEMIDENTIFYWND, 5);
    // With the top at 1, the first visible row stands for entry 1.
    window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgScroll, 1, 0, 0, 0);
    struct Case {
        int x, y, selection;
    };
    // Rows are 32 high: y 34 to 65 is the first, 66 starts the second, and 161 is the last pixel
    // of the fourth, which holds entry 4. Sideways, 186 is the last x inside the list. Points
    // outside give -1.
    const Case cases[] = {{50, 40, 1}, {50, 65, 1},  {50, 66, 2},   {50, 161, 4}, {50, 162, -1},
                          {3, 40, -1}, {186, 40, 1}, {187, 40, -1}, {50, 33, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(window->HitTestRow(c.x, c.y), c.selection) << c.x << "," << c.y;
    }
    // y 100 lies in the third visible row, since (100 - 34) / 32 is 2, and the scrolled row makes
    // it entry 3. The click at 170 is below the rows and takes the selection away instead of
    // keeping it.
    window->OnLBtnDown(50, 100);
    EXPECT_EQ(window->GetSelection(), 3);
    window->OnLBtnDown(50, 170);
    EXPECT_EQ(window->GetSelection(), -1);
}

TEST_F(ItemServiceListTest, EnterMeansOkInTheIdentifyAndCompositionListsOnly) {
    struct Case {
        int id;
        bool enterAnswers;
    };
    const Case cases[] = {{WID_ITEMIDENTIFYWND, true},
                          {WID_ITEMCOMPOSITIONWND, true},
                          {WID_MAKINGARROWLISTWND, false},
                          {WID_PETEGGLISTWND, false},
                          {WID_SPELLLISTWND, false}};
    for (const Case& c : cases) {
        std::vector<Request> requests = InGameMode([&](CGameMode&) {
            UIItemIdentifyWnd* window = Filled(c.id, 2);
            Pick(*window, 0);
            // The cancel message comes first and must neither close a list nor send anything. If
            // it did, the window check or the number of requests below would be wrong.
            window->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
            window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(c.id) == nullptr, c.enterAnswers) << c.id;
            // Lists that did not answer are still open here. Reset removes them without a request,
            // so the pet egg list counts 0 as well.
            g_windowMgr.Reset();
        });
        EXPECT_EQ(requests.size(), c.enterAnswers ? 1u : 0u) << c.id;
    }
}

TEST_F(ItemServiceListTest, EachMemberAnswersOkCancelAndAVanishedEntry) {
    struct Case {
        int id;
        int command;
        int selection;
        Request sent;
        bool closes;
        bool shrinks = false; // the list is filled again with one entry after the click
    };
    // Row 1 is the second entry and stands for index 11, item 502 or skill 29, depending on the
    // list. Refusals differ too: the spell list sends 0, the others listed here -1. The shrunken
    // composition list has no entry left under the selection, so its OK sends what Cancel sends.
    // After OK the pet egg list stays open.
    const Case cases[] = {
        {WID_ITEMIDENTIFYWND, kOk, 1, {MM_IDENTIFY_ITEM, 11, 0}, true},
        {WID_ITEMIDENTIFYWND, kCancel, 1, {MM_IDENTIFY_ITEM, -1, 0}, true},
        {WID_ITEMCOMPOSITIONWND, kOk, 1, {MM_INSERT_CARD, 11, 15}, true},
        {WID_ITEMCOMPOSITIONWND, kOk, 1, {MM_INSERT_CARD, -1, -1}, true, true},
        {WID_ITEMCOMPOSITIONWND, kCancel, 1, {MM_INSERT_CARD, -1, -1}, true},
        {WID_MAKINGARROWLISTWND, kOk, 1, {MM_MAKE_ARROW, 502, 0}, true},
        {WID_MAKINGARROWLISTWND, kCancel, 1, {MM_MAKE_ARROW, -1, 0}, true},
        {WID_PETEGGLISTWND, kOk, 1, {MM_PET_SELECT_EGG, 11, 0}, false},
        {WID_SPELLLISTWND, kOk, 1, {MM_AUTO_SPELL, 29, 0}, true},
        {WID_SPELLLISTWND, kCancel, 1, {MM_AUTO_SPELL, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const std::vector<Request> requests = InGameMode([&](CGameMode&) {
            UIItemIdentifyWnd* window = Filled(c.id, 2);
            // Sent to every list for simplicity. Only the composition requests carry the card's
            // index 15.
            window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgSetCompositionCard, 15, 0, 0, 0);
            if (c.id == WID_MAKINGARROWLISTWND) {
                window->SendMsg(nullptr, 34, 2, 0, 0, 0); // the arrow list
            }
            Pick(*window, c.selection);
            // The selection is made first and the list refilled afterwards with a single entry, so
            // that OK meets a selected row that no longer exists.
            if (c.shrinks) {
                window->SendMsg(nullptr, UIM_CLEARLIST, 0, 0, 0, 0);
                window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgAddListItem, 0, 10, 0, 0);
            }
            window->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(c.id) == nullptr, c.closes) << c.id << " " << c.command;
            g_windowMgr.Reset();
        });
        EXPECT_EQ(requests, std::vector<Request>{c.sent}) << c.id << " " << c.command << " " << c.selection;
    }
}

TEST_F(ItemServiceListTest, OkWithoutSelectionSendsNothingAndTheEggListOnlyCloses) {
    for (int id : {WID_ITEMIDENTIFYWND, WID_ITEMCOMPOSITIONWND, WID_MAKINGARROWLISTWND, WID_SPELLLISTWND}) {
        const std::vector<Request> requests = InGameMode([&](CGameMode&) {
            Filled(id, 2)->SendMsg(nullptr, UIM_COMMAND, kOk, 0, 0, 0);
            // An OK without a selection must leave the list open, so that the player can still
            // choose.
            EXPECT_NE(g_windowMgr.GetWindow(id), nullptr) << id;
            g_windowMgr.Reset();
        });
        EXPECT_EQ(requests, std::vector<Request>{}) << id;
    }
    const std::vector<Request> requests = InGameMode([&](CGameMode&) {
        Filled(WID_PETEGGLISTWND, 2)->SendMsg(nullptr, UIM_COMMAND, kCancel, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETEGGLISTWND), nullptr);
    });
    // Only the manager's own refusal when the egg list closes.
    EXPECT_EQ(requests, (std::vector<Request>{{MM_PET_SELECT_EGG, -1, 0}}));
}

TEST_F(ItemServiceListTest, ListKindsArePassedOn) {
    const std::vector<Request> requests = InGameMode([&](CGameMode&) {
        UIItemIdentifyWnd* making = Filled(WID_MAKINGARROWLISTWND, 2);
        // Only the low 16 bits count, so 0x10005 arrives as kind 5. The kind also decides the
        // request: kind 2 led to MM_MAKE_ARROW in the test above, while 5 leads to
        // MM_MAKING_SELECT and is sent along.
        making->SendMsg(nullptr, 34, 0x10005, 0, 0, 0);
        Pick(*making, 0);
        making->SendMsg(nullptr, UIM_COMMAND, kOk, 0, 0, 0);
        UIItemIdentifyWnd* spells = Filled(WID_SPELLLISTWND, 2);
        // A spell list with kind 3 answers with MM_SELECT_SKILL and the kind. Without a kind the
        // same row is answered with MM_AUTO_SPELL.
        spells->SendMsg(nullptr, UIItemIdentifyWnd::kMsgSetListKind, 3, 0, 0, 0);
        Pick(*spells, 1);
        spells->SendMsg(nullptr, UIM_COMMAND, kOk, 0, 0, 0);
    });
    EXPECT_EQ(requests, (std::vector<Request>{{MM_MAKING_SELECT, 501, 5}, {MM_SELECT_SKILL, 29, 3}}));
}

TEST_F(ItemServiceListTest, ACardThatIsNotCarriedLeavesTheTitle) {
    LoadMessages({{522, "Compose"}});
    auto* window = dynamic_cast<UIItemCompositionWnd*>(Open(WID_ITEMCOMPOSITIONWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Compose");
    // Index 77 is not in the inventory, so there is no name to add to the title. The index is
    // remembered all the same.
    window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgSetCompositionCard, 77, 0, 0, 0);
    EXPECT_EQ(window->GetTitle(), "Compose");
    EXPECT_EQ(window->GetCard(), 77);
    window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgSetCompositionCard, 12, 0, 0, 0);
    EXPECT_EQ(window->GetTitle(), "Compose (" + g_gameState.GetInventoryItem(12).GetDisplayName() + ")");
}

TEST_F(ItemServiceListTest, DuringPlaybackTheSelectionComesFromTheRecord) {
    // The game mode's start makes the replay manager, which installs its own link: made first.
    GetReplayMgr();
    SetReplayUILink({[] { return kReplayStatePlaybackFirst; }, nullptr, nullptr});
    const std::vector<Request> requests = InGameMode([&](CGameMode&) {
        UIItemIdentifyWnd* identify = Filled(WID_ITEMIDENTIFYWND, 3);
        identify->OnLBtnDown(50, 40);
        EXPECT_EQ(identify->GetSelection(), -1) << "the mouse does not select";
        // In a playback the recorded row comes with the command. The identify list reads it from
        // the argument before the last: 2 means the third entry, index 12. The making list below
        // reads the last argument: 1 means its second entry, item 502.
        identify->SendMsg(nullptr, UIM_COMMAND, kOk, 0, 2, 0);
        UIItemIdentifyWnd* making = Filled(WID_MAKINGARROWLISTWND, 3);
        making->SendMsg(nullptr, 34, 2, 0, 0, 0);
        making->SendMsg(nullptr, UIM_COMMAND, kOk, 0, 0, 1);
    });
    EXPECT_EQ(requests, (std::vector<Request>{{MM_IDENTIFY_ITEM, 12, 0}, {MM_MAKE_ARROW, 502, 0}}));
}

TEST_F(ItemServiceListTest, AListRoundTripsThroughItsChunksAndTheListHandler) {
    struct Case {
        int id;
        WORD begin;
    };
    for (const Case c : {Case{WID_ITEMIDENTIFYWND, 22300}, Case{WID_ITEMCOMPOSITIONWND, 22350}}) {
        InGameMode([&](CGameMode&) {
            UIItemIdentifyWnd* window = Open(c.id);
            // The indexes are deliberately out of order. Entry 1 must be index 11 after the
            // restore, which shows that the order is kept and not sorted.
            for (int index : {13, 11, 14}) {
                window->SendMsg(nullptr, UIItemIdentifyWnd::kMsgAddListItem, 0, index, 0, 0);
            }
            const std::vector<BYTE> snapshot = window->MakeSnapshot();
            ASSERT_GE(snapshot.size(), 2u);
            // A snapshot opens with the begin tag, low byte first, and each kind of list has its
            // own.
            EXPECT_EQ(snapshot[0] | snapshot[1] << 8, c.begin);
            window->SendMsg(nullptr, UIM_CLEARLIST, 0, 0, 0, 0);
            window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                            static_cast<std::intptr_t>(snapshot.size()), 0, 0);
            // The window is fetched again by its id, because the restore runs through the game
            // mode's handler and the earlier pointer need not be the window that is open
            // afterwards.
            auto* restored = dynamic_cast<UIItemIdentifyWnd*>(g_windowMgr.GetWindow(c.id));
            ASSERT_NE(restored, nullptr);
            ASSERT_EQ(restored->GetEntryCount(), 3) << c.id;
            SItemRecord item;
            ASSERT_TRUE(restored->GetItemAt(1, item));
            EXPECT_EQ(item.index, 11);
            // A second snapshot must equal the first byte for byte, so nothing may be lost or
            // added on the way.
            EXPECT_EQ(restored->MakeSnapshot(), snapshot);
            g_windowMgr.Reset();
        });
    }
}

TEST_F(ItemServiceListTest, AChunkWhosePacketLiesIsSkippedAndTheRestRestored) {
    InGameMode([&](CGameMode&) {
        UIItemIdentifyWnd* window = Open(WID_ITEMIDENTIFYWND);
        std::vector<BYTE> chunks;
        AppendWndStateChunk(chunks, MakeWndStateChunk(22300, nullptr, 0));
        // Inner length larger than the chunk, an odd length, another packet's id, then a sound one.
        for (const std::vector<BYTE>& packet : {ListPacket(0x177, {10, 11}, 40), ListPacket(0x177, {10}, 7),
                                                ListPacket(0x17B, {12}), ListPacket(0x177, {13, 14})}) {
            std::vector<BYTE> data = packet;
            // Picks out the packet with the stated length 7, which is only 6 bytes long. One more
            // byte makes the statement true, so that it is turned down for its odd length and not
            // for running past the chunk. The packet with the other id also has 6 bytes but states
            // 6, so it is left alone.
            if (data.size() == 6 && packet[2] == 7) {
                data.push_back(0);
            }
            AppendWndStateChunk(chunks, MakeWndStateChunkFromVector(22303, data));
        }
        AppendWndStateChunk(chunks, MakeWndStateChunk(22301, nullptr, 0));
        window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(chunks.data()),
                        static_cast<std::intptr_t>(chunks.size()), 0, 0);
        auto* restored = dynamic_cast<UIItemIdentifyWnd*>(g_windowMgr.GetWindow(WID_ITEMIDENTIFYWND));
        ASSERT_NE(restored, nullptr);
        // Only the last packet counts. Indexes 10, 11 and 12 from the packets before it must not
        // appear, and those packets must not end the restore either.
        ASSERT_EQ(restored->GetEntryCount(), 2);
        SItemRecord item;
        restored->GetItemAt(0, item);
        EXPECT_EQ(item.index, 13);
    });
}

TEST_F(ItemServiceListTest, TheMakingListRoundTripsItsIdsAndKind) {
    auto* window = dynamic_cast<UIMakingArrowListWnd*>(Filled(WID_MAKINGARROWLISTWND, 3));
    window->SendMsg(nullptr, 34, 7, 0, 0, 0);
    const std::vector<BYTE> snapshot = window->MakeSnapshot();
    // The first window is gone before the new one opens, so the entries and the kind can only come
    // from the snapshot.
    g_windowMgr.Reset();
    auto* fresh = dynamic_cast<UIMakingArrowListWnd*>(Open(WID_MAKINGARROWLISTWND));
    ASSERT_NE(fresh, nullptr);
    fresh->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                   static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    EXPECT_EQ(fresh->GetEntryCount(), 3);
    EXPECT_EQ(fresh->GetKind(), 7);
    SItemRecord item;
    ASSERT_TRUE(fresh->GetItemAt(2, item));
    // The third entry was added as 501 + 2 = 503. This list keeps item ids, so it is the id that
    // has to survive.
    EXPECT_EQ(item.GetItemId(), 503);
}

TEST_F(ItemServiceListTest, ASpellListReplacesAnOpenOne) {
    UIItemIdentifyWnd* first = Filled(WID_SPELLLISTWND, 3);
    ASSERT_NE(first, nullptr);
    auto* second = dynamic_cast<UISpellListWnd*>(g_windowMgr.MakeWindow(WID_SPELLLISTWND));
    ASSERT_NE(second, nullptr);
    // The spell list is not reused the way the identify list is. The first window is only marked
    // for deletion at this point, so its address is still taken and the comparison of the pointers
    // is meaningful.
    EXPECT_NE(second, first);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(first));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SPELLLISTWND), second);
    // The new list starts empty: the three skills of the first one must not carry over.
    EXPECT_TRUE(second->GetSkillIds().empty());
}

} // namespace
