// The exchange with another player: the request answers, offer results, the partner's
// offers and the closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "store_packet_fixture.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Red sits in the low byte of the colour word, so 0x000000FF is pure red.
constexpr DWORD kRed = 0x000000FF;

// The base SetUp runs before the messages are loaded. Most texts spell out their own message id,
// so an expected line such as "m70" proves which id the handler picked. Message 1708 takes a %s so
// that the name put into it is checked too.
class ExchangePackets : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        LoadMessages({{69, "m69"},
                      {70, "m70"},
                      {71, "m71"},
                      {72, "m72"},
                      {73, "m73"},
                      {74, "m74"},
                      {1708, "%s is busy"},
                      {1938, "m1938"},
                      {1939, "m1939"}});
    }
};

// The player puts an inventory item (index 0: zell) on the table: the game mode sends the
// offer and waits for its result.
void Offer(CGameMode& mode, std::int32_t index, std::int32_t amount) {
    // The index selects the kind of offer: 4 means the inventory item at index 4, and 0 means that
    // the amount is zell.
    mode.SendMsg(MM_EXCHANGE_ADD, index, amount, 0, 0);
    // ASSERT_EQ needs a function returning void, and a failure here leaves Offer but not the test
    // that called it, which then runs on to its own checks.
    ASSERT_EQ(mode.m_exchangeAddPending, 1);
}

// Counts over the whole recorded log without emptying it, so a number expected late in a test
// includes the messages of its earlier steps.
int CountMode(int message) {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

TEST_F(ExchangePackets, AcceptingTwiceLeavesOneExchangeWindowWithEmptiedSlots) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The handlers take the partner's name from this text slot and not from the answer
        // packets, which carry no name.
        mode.m_commandTexts[2] = "Bob";
        // Both sides of the table are filled first, so the zero counts further down prove that
        // accepting an exchange empties what an earlier one left behind.
        g_gameState.AddMyTradeItem(Item(4, 501, 0, 2));
        g_gameState.AddPartnerTradeItem(Item(-1, 502, 0, 1));
        g_gameState.SetPartnerTradeZell(50);
        // Result 3 accepts the request. 0x1F5 adds two values, 5 and 40, which reach the window in
        // message 50; 0xE7 has the result byte alone, so the same message then carries zeros.
        Feed(mode, PacketBuilder(0x1F5).U8(3).U32(5).I16(40).Build());
        Feed(mode, PacketBuilder(0xE7).U8(3).Build());
        EXPECT_EQ(mode.m_isTrading, 1);
        EXPECT_EQ(CountMode(MM_CLOSE_GAME_WINDOWS), 2);
        EXPECT_EQ(g_gameState.CountMyTradeItems() + g_gameState.CountPartnerTradeItems(), 0);
        EXPECT_EQ(g_gameState.m_partnerTradeZell, 0);
        EXPECT_NE(g_windowMgr.GetWindow(WID_EXCHANGEWND), nullptr);
        // Each accept made the window anew and told it the partner.
        std::vector<WndMsg> partner;
        for (const WndMsg& msg : TakeMsgs(WID_EXCHANGEWND, {50})) {
            // The second field is replaced by 0 to keep it out of the comparison. The name itself
            // is compared through PartnerNames below.
            partner.push_back({msg.message, 0, msg.b, msg.c});
        }
        EXPECT_EQ(partner, (std::vector<WndMsg>{{50, 0, 5, 40}, {50, 0, 0, 0}}));
        EXPECT_EQ(PartnerNames(), (std::vector<std::string>{"Bob", "Bob"}));
        EXPECT_TRUE(TakeLines().empty());
    });
}

TEST_F(ExchangePackets, RequestResultsShowTheirMessages) {
    struct Case {
        WORD id;
        BYTE result;
        std::vector<Line> lines;
    };
    // Result 3 is left out because it opens the window, which the test above covers. Result 5
    // shows the busy line for 0x1F5 but nothing for 0xE7, and 0x1F5 with result 6 is silent as
    // well.
    const Case cases[] = {
        {0xE7, 0, {{"m70", kRed, 0}}},
        {0xE7, 1, {{"m71", kRed, 0}}},
        {0xE7, 2, {{"m72", kRed, 0}}},
        {0xE7, 4, {{"m69", kRed, 0}}},
        {0xE7, 5, {}},
        {0x1F5, 5, {{"Bob is busy", kRed, 0}}},
        {0x1F5, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " result " << int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            mode.m_commandTexts[2] = "Bob";
            PacketBuilder packet(c.id);
            packet.U8(c.result);
            // Both packets start with the result byte, but 0x1F5 is six bytes longer and has to be
            // fed at its full length.
            if (c.id == 0x1F5) {
                packet.U32(5).I16(40);
            }
            Feed(mode, packet.Build());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(mode.m_isTrading, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_EXCHANGEWND), nullptr);
        });
    }
}

// An offer that is refused must leave everything where it was. The inventory count stays 5 because
// sending the offer takes nothing away; the items move when result 0 arrives.
TEST_F(ExchangePackets, OfferResultsClearThePendingFlagAndShowTheirMessages) {
    struct Case {
        BYTE result;
        std::vector<Line> lines;
    };
    const Case cases[] = {{1, {{"m73", kRed, 0}}}, {2, {}}, {3, {{"m1938", kRed, 0}}}, {4, {{"m1939", kRed, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // g_gameState is a global and not a part of the mode, so each case sets up the
            // inventory itself instead of relying on what the case before left.
            g_gameState.ClearInventory();
            g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
            Offer(mode, 4, 2);
            Feed(mode, PacketBuilder(0xEA).U16(4).U8(c.result).Build());
            EXPECT_EQ(mode.m_exchangeAddPending, 0);
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(g_gameState.CountMyTradeItems(), 0);
            EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
        });
    }
}

TEST_F(ExchangePackets, AnAcceptedOfferMovesTheItemOrTheZellToTheTable) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        // Set to 0 by hand so that the 1 expected after the answer can come from nowhere but the
        // handling of the offer.
        mode.m_itemMoveReady = 0;
        Offer(mode, 4, 2);
        // The answer names the index and the result but no amount. The amount 2 is therefore what
        // the client kept from its own offer, and the inventory goes from 5 to 3.
        Feed(mode, PacketBuilder(0xEA).U16(4).U8(0).Build());
        EXPECT_EQ(g_gameState.GetMyTradeSlot(0).index, 4);
        EXPECT_EQ(g_gameState.GetMyTradeSlot(0).count, 2);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 3);
        EXPECT_EQ(mode.m_itemMoveReady, 1);

        // Two zell offers: each lowers the zell and adds to what lies on the table.
        g_gameState.m_zell = 1000;
        // Index 0 selects the zell. The first offer gives 1000 - 100 = 900 with 100 on the table,
        // the second 900 - 300 = 600 with 100 + 300 = 400.
        Offer(mode, 0, 100);
        Feed(mode, PacketBuilder(0xEA).U16(0).U8(0).Build());
        EXPECT_EQ(g_gameState.m_zell, 900);
        EXPECT_EQ(g_gameState.m_myTradeZell, 100);
        Offer(mode, 0, 300);
        Feed(mode, PacketBuilder(0xEA).U16(0).U8(0).Build());
        EXPECT_EQ(g_gameState.m_zell, 600);
        EXPECT_EQ(g_gameState.m_myTradeZell, 400);
        // Zell takes no item slot, so the table still holds the one item from the first offer.
        EXPECT_EQ(g_gameState.CountMyTradeItems(), 1);
    });
}

TEST_F(ExchangePackets, APartnerOfferOfMinusOneCancelsAndIsStillRecorded) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The count is a signed 32-bit field, which is how -1 can arrive. It is stored unchanged
        // in the record, beside index -1, as the partner's item has no place in the own inventory.
        Feed(mode, PacketBuilder(0x80F).U32(501).U8(0).I32(-1).U8(1).U8(0).U8(0).Zeros(16).Build());
        EXPECT_EQ(CountMode(MM_EXCHANGE_CANCEL), 1);
        const SItemRecord offered = g_gameState.GetPartnerTradeSlot(0);
        EXPECT_EQ(offered.GetItemId(), 501);
        EXPECT_EQ(offered.count, -1);
        EXPECT_EQ(offered.index, -1);

        // Item id 0 marks zell: the count 300 becomes the partner's zell and no second item slot
        // is filled. 0xA09 is the longer form, with 25 more bytes after the part it shares with
        // 0x80F.
        Feed(mode, PacketBuilder(0xA09).U32(0).U8(0).I32(300).U8(1).U8(0).U8(0).Zeros(16).Zeros(25).Build());
        EXPECT_EQ(g_gameState.m_partnerTradeZell, 300);
        // Still the one cancel from the first offer, since the log is not emptied between the two
        // packets.
        EXPECT_EQ(CountMode(MM_EXCHANGE_CANCEL), 1);
        EXPECT_EQ(g_gameState.CountPartnerTradeItems(), 1);
    });
}

TEST_F(ExchangePackets, TheClosingReturnsTheOwnItemsAndDeletesBothWindows) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        Feed(mode, PacketBuilder(0xE7).U8(3).Build());
        ASSERT_NE(g_windowMgr.GetWindow(WID_EXCHANGEWND), nullptr);
        Offer(mode, 4, 2);
        Feed(mode, PacketBuilder(0xEA).U16(4).U8(0).Build());
        ASSERT_EQ(g_gameState.GetInventoryItem(4).count, 3);
        // Another player's request is waiting in its accept box, and a second offer is
        // still unanswered when the exchange closes.
        Feed(mode, PacketBuilder(0xE5).Fixed("Wren", 24).Build());
        ASSERT_NE(g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND), nullptr);
        // No 0xEA follows this offer, so the pending flag is still 1 when the closing arrives. If
        // the closing left it set, the client would go on waiting for an answer to an exchange
        // that is over.
        Offer(mode, 0, 10);
        Feed(mode, PacketBuilder(0xEE).Build());
        EXPECT_EQ(mode.m_isTrading, 0);
        EXPECT_EQ(mode.m_exchangeAddPending, 0);
        EXPECT_EQ(CountMode(MM_CANCEL_DRAG), 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EXCHANGEWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND), nullptr);
        // The 3 items left in the inventory and the 2 on the table make 5 again.
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"m74", kRed, 0}}));
        // A second closing gives nothing back twice.
        Feed(mode, PacketBuilder(0xEE).Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
    });
}

// The server's answers that may follow a cancel: the item's count and the zell, both
// as absolute values.
std::vector<BYTE> ItemChanged(std::uint16_t index, std::uint16_t count, std::uint32_t itemId) {
    // The tests vary the index, the count and the item id. The other fields are fixed and fill the
    // packet to its length.
    return PacketBuilder(0x2D4)
        .U16(index)
        .U16(count)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .U16(0)
        .U8(0)
        .U8(3)
        .U32(0)
        .U16(0)
        .Build();
}
std::vector<BYTE> ZellParam(std::int32_t zell) { return PacketBuilder(0xB1).U16(20).I32(zell).Build(); }

// Three cancelling packets, each with three orders of the follow-up packets, give nine runs that
// must all end with 5 items and 1000 zell.
TEST_F(ExchangePackets, ACancelGivesTheOfferedItemsAndZellBackOnce) {
    struct Case {
        const char* name;
        std::vector<BYTE> cancel;
    };
    const Case cases[] = {{"closed 0xEE", PacketBuilder(0xEE).Build()},
                          {"failed 0xF0", PacketBuilder(0xF0).U8(1).Build()},
                          {"cancelled 0xF1", PacketBuilder(0xF1).Build()}};
    // With Nothing the client has to restore the offer by itself. With ItemPacketsAfter the
    // absolute values arrive on top of the restored ones. With ItemPacketsBefore they are already
    // right when the cancel comes, and adding the offer again would give 7 items and 1300 zell.
    enum class Follow { Nothing, ItemPacketsAfter, ItemPacketsBefore };
    for (const Case& c : cases) {
        for (Follow follow : {Follow::Nothing, Follow::ItemPacketsAfter, Follow::ItemPacketsBefore}) {
            SCOPED_TRACE(std::string(c.name) + " follow " + std::to_string(static_cast<int>(follow)));
            RunInGameMode([&](CGameMode& mode) {
                PreparePlayer(mode);
                g_gameState.ClearInventory();
                g_gameState.ClearMyTrade();
                g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
                g_gameState.m_zell = 1000;
                Feed(mode, PacketBuilder(0xE7).U8(3).Build());
                ASSERT_EQ(mode.m_isTrading, 1);
                Offer(mode, 4, 2);
                Feed(mode, PacketBuilder(0xEA).U16(4).U8(0).Build());
                Offer(mode, 0, 300);
                Feed(mode, PacketBuilder(0xEA).U16(0).U8(0).Build());
                // The offers must have been taken off first, 5 - 2 = 3 and 1000 - 300 = 700, or
                // the restored values below would prove nothing.
                ASSERT_EQ(g_gameState.GetInventoryItem(4).count, 3);
                ASSERT_EQ(g_gameState.m_zell, 700);

                if (follow == Follow::ItemPacketsBefore) {
                    Feed(mode, ItemChanged(4, 5, 501));
                    Feed(mode, ZellParam(1000));
                }
                Feed(mode, c.cancel);
                if (follow == Follow::ItemPacketsAfter) {
                    Feed(mode, ItemChanged(4, 5, 501));
                    Feed(mode, ZellParam(1000));
                }
                EXPECT_EQ(mode.m_isTrading, 0);
                EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
                EXPECT_EQ(g_gameState.m_zell, 1000);
                EXPECT_EQ(g_gameState.CountMyTradeItems(), 0);
                EXPECT_EQ(g_gameState.m_myTradeZell, 0);

                // A second cancel gives nothing back again.
                Feed(mode, c.cancel);
                EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
                EXPECT_EQ(g_gameState.m_zell, 1000);
            });
        }
    }
}

TEST_F(ExchangePackets, ACompletedExchangeKeepsTheGivenItemsAndZellWithThePartner) {
    // After 0xF0 result 0 the server sends the new zell (and may remove or add items): the
    // items and zell that went to the partner do not come back.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.ClearInventory();
        g_gameState.ClearMyTrade();
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        g_gameState.m_zell = 1000;
        Feed(mode, PacketBuilder(0xE7).U8(3).Build());
        Offer(mode, 4, 2);
        Feed(mode, PacketBuilder(0xEA).U16(4).U8(0).Build());
        Offer(mode, 0, 300);
        Feed(mode, PacketBuilder(0xEA).U16(0).U8(0).Build());
        ASSERT_EQ(g_gameState.GetInventoryItem(4).count, 3);

        // Result 0 is the completed trade, while result 1 in the test above is a failed one. The
        // table is emptied in both, but here its contents are not given back.
        Feed(mode, PacketBuilder(0xF0).U8(0).Build());
        EXPECT_EQ(mode.m_isTrading, 0);
        EXPECT_EQ(g_gameState.CountMyTradeItems(), 0);
        EXPECT_EQ(g_gameState.m_myTradeZell, 0);

        // 750 differs from both 700, the zell left after the offer, and 1000, the zell before it,
        // so the check shows that the server's value was taken over.
        Feed(mode, ZellParam(750));
        // Removes 1 from index 4: 3 - 1 = 2. Had the two traded items come back, the count would
        // be 4.
        Feed(mode, PacketBuilder(0xAF).U16(4).U16(1).Build());
        EXPECT_EQ(g_gameState.m_zell, 750);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 2);
    });
}

TEST_F(ExchangePackets, AnItemRemovedDuringATradeCountsFromTheRestoredInventory) {
    // A removal during a trade first ends it: the offer comes back, then the server's
    // removal applies once.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.ClearInventory();
        g_gameState.ClearMyTrade();
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        Feed(mode, PacketBuilder(0xE7).U8(3).Build());
        Offer(mode, 4, 2);
        Feed(mode, PacketBuilder(0xEA).U16(4).U8(0).Build());
        ASSERT_EQ(g_gameState.GetInventoryItem(4).count, 3);
        // The offer returns first, 3 + 2 = 5, and the removal then leaves 5 - 2 = 3. Taking 2 from
        // the reduced count would leave 1. As the count was also 3 before the packet, the trade
        // flag and the empty table are checked along with it.
        Feed(mode, PacketBuilder(0xAF).U16(4).U16(2).Build());
        EXPECT_EQ(mode.m_isTrading, 0);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 3);
        EXPECT_EQ(g_gameState.CountMyTradeItems(), 0);
    });
}

} // namespace
