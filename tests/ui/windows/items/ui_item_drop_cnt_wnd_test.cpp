// The amount prompt: filled from the game mode's drag record, the purpose table with its
// edge cases, a drop whose record was cancelled first, and OK recorded into a replay and
// played back from the recorded command.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "platform/io/byte_reader.h"
#include "state/game_state.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

// A receiving window as the prompt sees it: it notes each UIM_DROPITEM with the count the
// drag record holds at that moment.
struct Heard {
    // Taken from GetId(), since one class plays all the receivers and nothing else tells them
    // apart.
    int windowId;
    std::intptr_t a;
    // Count and source are read from the drag record, not from the message. Both are -1 when the
    // active mode is no CGameMode, which differs from the 0 of a record whose drag has ended.
    int count;
    int source;
    bool operator==(const Heard&) const = default;
};
// A function static, so the windows made by the registry and the tests share one list. It outlives
// a test: SetUp empties it, and a test that counts drops in several rounds has to empty it between
// them.
std::vector<Heard>& HeardDrops() {
    static std::vector<Heard> heard;
    return heard;
}
// GoogleTest finds this by argument lookup and prints it when a comparison of Heard lists fails.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << "{window " << h.windowId << ", a " << h.a << ", count " << h.count << ", source " << h.source << "}";
}

// It swallows UIM_DROPITEM with a 0 result and leaves other messages to UIFrameWnd. The record has
// to be copied right here: OK ends the drag before the press returns, so a later look would show
// source 0.
class ReceivingWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        if (message == UIItemDropCntWnd::UIM_DROPITEM) {
            const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
            HeardDrops().push_back(
                {GetId(), a, mode != nullptr ? mode->m_drag.count : -1, mode != nullptr ? mode->m_drag.source : -1});
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
};

UIWindow* MakeReceiving(int) { return new ReceivingWnd(); }

// The fixture puts ReceivingWnd behind the window names the prompt may address, so a test sees
// which window was told and what the drag record held then.
class ItemDropCntWndTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // Text 1704 is the limit line, whose %d takes the limit. The four one-letter texts are the
        // captions of the inventory's tabs.
        LoadMessages({{1704, "at most %d at once"}, {1465, "I"}, {1471, "E"}, {2050, "W"}, {2051, "F"}});
        HeardDrops().clear();
        // Must run before a test makes any of these windows, as MakeWindow builds them from the
        // registered class.
        for (const char* name :
             {"UIItemPurchaseWnd", "UIItemSellWnd", "UIItemSellWnd2", "UIItemShopWnd", "UIItemShopWnd2",
              "UIExchangeWnd", "UIItemStoreWnd", "UIMerchantItemWnd", "UIMerchantShopMakeWnd",
              "UIMerchantMirrorItemWnd", "UIMerchantItemShopWnd", "UIMerchantItemPurchaseWnd", "UITsdexComposeWnd",
              "UInCashWnd", "UIParaItemPurchaseWnd", "UIParaItemShopWnd"}) {
            RegisterWindowClass(name, MakeReceiving);
        }
    }

    // Shows the prompt for the held item with the purpose, types the text and presses OK.
    static void Confirm(int purpose, const char* typed) {
        // The caller must have begun the drag already, because showing the prompt fills it from
        // the drag record. The purpose is sent after that, and a missing prompt ends just this
        // helper, not the calling test.
        g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
        UIItemDropCntWnd* prompt = Prompt();
        ASSERT_NE(prompt, nullptr);
        prompt->SendMsg(nullptr, UIItemDropCntWnd::UIM_SETPURPOSE, purpose, 0, 0, 0);
        // Replaces the count the prompt filled in, so the amount under test is the typed one.
        prompt->GetAmountEdit()->SetText(typed);
        // The three zeros are what a live press carries. A played back command has 100, the amount
        // and the purpose there.
        prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    }
};

// Goes the whole way from a storage drag to the request: the drop on the inventory opens the
// prompt, its field shows the dragged count, and OK sends MM_STORE_TAKE with the typed amount cut
// to the stack.
TEST_F(ItemDropCntWndTest, AStorageStackOfSevenShowsSevenAndMovesAtMostWhatTheStorageHolds) {
    SItemRecord stack = Carried(8, 501, 0, 7);
    struct Case {
        const char* typed;
        std::vector<Request> requests;
    };
    // Of the stack of 7 at index 8, typing 10 takes 7, typing 3 takes 3, and typing 0 sends no
    // request at all.
    for (const Case& c : {Case{"10", {{MM_STORE_TAKE, 8, 7}}}, Case{"3", {{MM_STORE_TAKE, 8, 3}}}, Case{"0", {}}}) {
        std::string shown;
        std::string name;
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                // The storage list arrives after the map entry, which empties the last map's.
                g_gameState.AddStorageItem(stack, false);
                UIItemWnd* inventory = OpenInventory();
                // The manager's drop goes by screen position, so the inventory has to lie in front
                // at that point.
                g_windowMgr.BringToFront(inventory);
                mode.BeginItemDrag(6, stack, 7, -1);
                // The offset 60, 40 lies in the first grid cell, which starts at 40, 17 and is 32
                // wide and high.
                g_windowMgr.DropAt(inventory->GetX() + 60, inventory->GetY() + 40, &mode.m_drag);
                UIItemDropCntWnd* prompt = Prompt();
                ASSERT_NE(prompt, nullptr);
                ASSERT_NE(prompt->GetShow(), 0);
                // Read before SetText below overwrites it; this is the count taken over from the
                // drag.
                shown = prompt->GetAmountEdit()->GetText();
                name = prompt->GetItemNameText()->GetText();
                EXPECT_EQ(g_windowMgr.GetFocus(), prompt->GetAmountEdit());
                prompt->GetAmountEdit()->SetText(c.typed);
                prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                EXPECT_EQ(prompt->GetShow(), 0) << "OK hides the prompt";
                EXPECT_EQ(mode.m_drag.source, 0) << "and ends the drag";
            },
            false);
        EXPECT_EQ(shown, "7");
        EXPECT_EQ(name, stack.GetDisplayName());
        EXPECT_EQ(requests, c.requests) << "typed " << c.typed;
    }
}

// One row per edge case, run in a game mode of its own. A row names the requests, the receiving
// windows told and the chat line expected, and an empty entry means that nothing of that kind may
// happen.
TEST_F(ItemDropCntWndTest, EachPurposeLimitsTheAmountAndTellsItsWindow) {
    // The inventory holds 4 at index 4 and the cart 2 at index 9. These counts, not the dragged
    // ones, explain the limits in the trade and cart rows.
    g_gameState.AddInventoryItem(Carried(4, 501, 0, 4), false);
    g_gameState.AddCartItem(Carried(9, 503, 0, 2));
    SItemRecord offer = Carried(4, 501, 0, 3);
    struct Case {
        const char* name;
        int purpose, source;
        SItemRecord item;
        // The count given to the drag record, which may differ from the item's own: the ground
        // rows drag 5 of a record that says 4.
        int dragged;
        const char* typed;
        std::vector<Request> requests;
        std::vector<Heard> heard;
        std::string line;
    };
    const SItemRecord inv = Carried(4, 501, 0, 4);
    // Purposes treat bad amounts differently. On the ground, 6 of 5 is refused, while trade cuts 9
    // to 4 and the purchase list cuts 10 to 3. Storage raises 0 or text to 1. Purchase cuts 45000
    // to 30000 and says so, but the cash shop refuses 150 outright with its line. Limited stock
    // passes the typed 45000 as the argument and 30000 in the record. A purchase list amount of 0
    // cancels the record first, so the window still hears, with count and source 0.
    const std::vector<Case> cases = {
        {"drop 3 of 5 on the ground", 0, 1, inv, 5, "3", {{MM_DROP_HELD_COUNT, 3, 0}, {MM_DROP_ITEM, 4, 3}}, {}, ""},
        {"drop more than held", 0, 1, inv, 5, "6", {}, {}, ""},
        {"drop abc", 0, 1, inv, 5, "abc", {}, {}, ""},
        {"purchase 45000", 1, 3, offer, 1, "45000", {}, {{WID_ITEMPURCHASEWND, 0, 30000, 3}}, "at most 30000 at once"},
        {"purchase 0", 1, 3, offer, 1, "0", {}, {}, ""},
        {"purchase list 10 of 3", 3, 4, offer, 3, "10", {}, {{WID_ITEMSHOPWND, 0, 3, 4}}, ""},
        {"purchase list 0: cancelled first", 3, 4, offer, 3, "0", {}, {{WID_ITEMSHOPWND, 0, 0, 0}}, ""},
        {"trade 9 of 4", 5, 1, inv, 4, "9", {}, {{WID_EXCHANGEWND, 0, 4, 1}}, ""},
        {"trade of an item not carried", 5, 1, Carried(40, 501, 0, 4), 4, "2", {}, {}, ""},
        {"storage 0 moves 1", 7, 1, inv, 4, "0", {}, {{WID_ITEMSTOREWND, 0, 1, 1}}, ""},
        {"storage abc moves 1", 7, 1, inv, 4, "abc", {}, {{WID_ITEMSTOREWND, 0, 1, 1}}, ""},
        {"storage from the cart", 7, 9, Carried(9, 503, 0, 2), 2, "5", {}, {{WID_ITEMSTOREWND, 0, 2, 9}}, ""},
        {"storage from elsewhere", 7, 6, Carried(6, 502, 0, 5), 5, "5", {}, {}, ""},
        {"cash shop 150", 19, 3, offer, 1, "150", {}, {}, "at most 100 at once"},
        {"cash shop 99", 19, 3, offer, 1, "99", {}, {{WID_NCASHWND, 0, 99, 3}}, ""},
        {"limited stock 45000",
         21,
         3,
         offer,
         1,
         "45000",
         {},
         {{WID_PARAITEMPURCHASEWND, 45000, 30000, 3}},
         "at most 30000 at once"},
        {"purpose 23", 23, 1, inv, 4, "2", {}, {}, ""},
    };
    for (const Case& c : cases) {
        HeardDrops().clear();
        TakeChatLines();
        bool hidden = false;
        std::vector<std::pair<std::string, DWORD>> lines;
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                // The storage and shop lists arrive after the map entry, which empties the last map's.
                g_gameState.AddStorageItem(Carried(6, 502, 0, 5), false);
                g_gameState.AddPurchaseItem(offer);
                // All six receivers exist in every row, so comparing the whole list also proves
                // that the other five heard nothing.
                for (int id : {WID_ITEMPURCHASEWND, WID_ITEMSHOPWND, WID_EXCHANGEWND, WID_ITEMSTOREWND, WID_NCASHWND,
                               WID_PARAITEMPURCHASEWND}) {
                    g_windowMgr.MakeWindow(id);
                }
                // Drops what the mode's start and the new windows may have written, leaving just
                // the prompt's line to count.
                TakeChatLines();
                mode.BeginItemDrag(c.source, c.item, c.dragged, -1);
                Confirm(c.purpose, c.typed);
                lines = TakeChatLines();
                hidden = Prompt()->GetShow() == 0;
                EXPECT_EQ(mode.m_drag.source, 0) << c.name;
            },
            false);
        EXPECT_TRUE(hidden) << c.name;
        // The mode may send other requests of its own; the comparison covers the two that drop an
        // item on the ground.
        std::vector<Request> moves;
        for (const Request& r : requests) {
            if (r.message == MM_DROP_HELD_COUNT || r.message == MM_DROP_ITEM) {
                moves.push_back(r);
            }
        }
        EXPECT_EQ(moves, c.requests) << c.name;
        EXPECT_EQ(HeardDrops(), c.heard) << c.name;
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0].first);
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0].first, c.line) << c.name;
            // The mask leaves out the top byte, so the colour alone is compared.
            EXPECT_EQ(lines[0].second & 0xFFFFFF, 0x0000FFu) << c.name;
        }
    }
}

// An empty field is not the same as a bad number: under purpose 7 the text abc still moves 1, but
// with no text OK does nothing, so the player can go on typing.
TEST_F(ItemDropCntWndTest, AnEmptyFieldKeepsThePromptOpenAndTheDragHeld) {
    // Starts at a value no drag has, so the check below fails if the body did not run.
    int source = -1;
    const auto requests = InGameMode([&](CGameMode& mode) {
        mode.BeginItemDrag(1, Carried(4, 501, 0, 4), 4, -1);
        Confirm(7, "");
        EXPECT_NE(Prompt()->GetShow(), 0);
        source = mode.m_drag.source;
    });
    EXPECT_EQ(source, 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(ItemDropCntWndTest, ALongLimitLineIsCutOnAWholeCharacter) {
    // 198 single bytes, then a double-byte character that would end past byte 199.
    std::string text(198, 'a');
    // The character takes bytes 199 and 200, so a cut at 199 would keep half of it. Both bytes
    // must go, leaving 198. The space also ends the hex escape in the literal.
    text += "\xB0\xA1 %d";
    LoadMessages({{1704, text}});
    std::vector<std::pair<std::string, DWORD>> lines;
    InGameMode([&](CGameMode& mode) {
        TakeChatLines();
        mode.BeginItemDrag(3, Carried(4, 501, 0, 1), 1, -1);
        // Typing exactly 30000 is already enough to bring the limit line for purpose 21.
        Confirm(21, "30000");
        lines = TakeChatLines();
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, std::string(198, 'a'));
}

// Two rounds: the first records a live OK and checks the stored command, the second sends such a
// command in the playback state. In both the receiving window must hear the amount.
TEST_F(ItemDropCntWndTest, OkIsRecordedIntoAReplayAndPlayedBackFromTheRecordedCommand) {
    // The game mode's start makes the replay manager, which installs its own link: made
    // first, it leaves the recorders' links standing.
    GetReplayMgr();
    g_gameState.AddInventoryItem(Carried(4, 501, 0, 9), false);
    {
        // Scoped so that this recorder is gone before the playback one below is made.
        testsupport::ReplayRecorder recorder;
        InGameMode([&](CGameMode& mode) {
            g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
            mode.BeginItemDrag(1, Carried(4, 501, 0, 9), 9, -1);
            Confirm(7, "5");
        });
        // The window command records (event 900) among what was recorded.
        std::vector<std::vector<int>> commands;
        for (const auto& written : recorder.Records()) {
            // A record starts with three 16-bit values: packet, event and length. A window command
            // follows with five 32-bit ones. The event is tested first, so other events are passed
            // over without reading their payload as a command.
            CByteReader reader(written.bytes.data(), written.bytes.size());
            std::uint16_t packet = 0, event = 0, length = 0;
            ASSERT_TRUE(reader.U16(packet) && reader.U16(event) && reader.U16(length));
            EXPECT_EQ(packet, kReplayUIEventPacket);
            std::int32_t id = 0, command = 0, mark = 0, amount = 0, purpose = 0;
            if (event == 900 && reader.I32(id) && reader.I32(command) && reader.I32(mark) && reader.I32(amount) &&
                reader.I32(purpose)) {
                commands.push_back({id, command, mark, amount, purpose});
            }
        }
        // 100 marks the command as carrying its own values; 5 is the typed amount and 7 the
        // purpose.
        EXPECT_EQ(commands, (std::vector<std::vector<int>>{{WID_ITEMDROPCNTWND, CMD_OK, 100, 5, 7}}));
    }
    EXPECT_EQ(HeardDrops(), (std::vector<Heard>{{WID_ITEMSTOREWND, 0, 5, 1}}));
    // Without this the drop heard while recording would be counted with the played back one.
    HeardDrops().clear();
    {
        testsupport::ReplayRecorder player(kReplayStatePlaybackFirst);
        // Neither 0 nor 1, so the check below cannot pass unless the flag was really read.
        BYTE held = 9;
        InGameMode([&](CGameMode& mode) {
            g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
            mode.BeginItemDrag(1, Carried(4, 501, 0, 9), 9, -1);
            // Set by hand here; the played back OK has to clear it as well as end the drag.
            mode.m_keepDragInReplay = 1;
            g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
            // The field says 9 and the purpose is unset: the command carries 2 and purpose 7.
            Prompt()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 100, 2, 7);
            held = mode.m_keepDragInReplay;
            EXPECT_EQ(mode.m_drag.source, 0);
        });
        EXPECT_EQ(held, 0) << "the hold-drag flag is cleared";
        // A command that is being played back must not be recorded again.
        EXPECT_TRUE(player.Records().empty());
    }
    // The amount is the 2 from the command, not the 9 in the field.
    EXPECT_EQ(HeardDrops(), (std::vector<Heard>{{WID_ITEMSTOREWND, 0, 2, 1}}));
    // Undoes the GetReplayMgr call at the top, so the manager does not live on into later tests.
    DestroyReplayMgr();
}

// Purpose 6 moves storage and cart items into the inventory. An amount of 0 or less cancels the
// drag record first and no request follows.
TEST_F(ItemDropCntWndTest, AnInventoryDropWhoseRecordWasCancelledFirstMovesNothing) {
    g_gameState.AddStorageItem(Carried(6, 502, 0, 5), false);
    g_gameState.AddCartItem(Carried(9, 503, 0, 2));
    struct Case {
        int source;
        SItemRecord item;
        const char* typed;
        std::vector<Request> requests;
    };
    // The last row is the counterpart: 8 typed for a cart stack of 2 is cut to 2 and does send its
    // request.
    for (const Case& c :
         {Case{6, Carried(6, 502, 0, 5), "0", {}}, Case{6, Carried(6, 502, 0, 5), "-4", {}},
          Case{9, Carried(9, 503, 0, 2), "0", {}}, Case{9, Carried(9, 503, 0, 2), "8", {{MM_CART_TAKE, 9, 2}}}}) {
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                OpenInventory();
                mode.BeginItemDrag(c.source, c.item, c.item.count, -1);
                Confirm(6, c.typed);
            },
            false);
        // Keeps just the two take requests, so others sent while the mode runs do not matter.
        std::vector<Request> moves;
        for (const Request& r : requests) {
            if (r.message == MM_STORE_TAKE || r.message == MM_CART_TAKE) {
                moves.push_back(r);
            }
        }
        EXPECT_EQ(moves, c.requests) << c.source << " " << c.typed;
    }
}

} // namespace
