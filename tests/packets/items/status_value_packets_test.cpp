// Status values, item use and equip results, and the hot-key list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_packet_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/items/item_packets.h"
#include "state/game_state_windows.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Stands in for the game state's window hooks and only counts refresh requests, so a test can
// check how many a packet causes without real dynamic windows.
class CountingWindows : public CGameStateWindows {
public:
    void RefreshDynamicWindows() override { ++refreshes; }
    int refreshes = 0;
};

// Loads the three message texts the equip and take-off tests compare against, and installs the
// counting hooks for the length of each test.
class StatusValuePackets : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        LoadMessages({{170, " is worn"}, {372, "cannot wear"}, {1953, "not now"}});
        // The game state gets a plain pointer to a fixture member, so it must be taken back before
        // the fixture is destroyed; TearDown does this.
        SetGameStateWindows(&m_windows);
    }
    void TearDown() override {
        // Detach before m_windows goes away, or the global game state would be left with a
        // dangling pointer.
        SetGameStateWindows(nullptr);
        ItemPacketTest::TearDown();
    }
    // Counts the messages numbered 35 sent to the status window since the last take. Taking them
    // empties the record, so each call reports only what came after the previous one; call it once
    // per step.
    static int StatusRedraws() {
        int count = 0;
        for (const WndMsg& msg : TakeWindowMsgs("UIStatusWnd")) {
            count += msg.message == 35 ? 1 : 0;
        }
        return count;
    }
    CountingWindows m_windows;
};

// Feeds one full status block and checks where each group of values lands, how often the windows
// refresh and that the status window redraws once.
TEST_F(StatusValuePackets, TheStatusBlockStoresEveryValue) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_STATUSWND);
        // Drops the messages caused by making the window, so the redraw count below belongs to the
        // packet alone.
        TakeWindowMsgs("UIStatusWnd");
        PacketBuilder packet(0xBD);
        // The body is one signed 16-bit point count, six byte pairs of value and cost, then
        // fourteen signed 16-bit values: 2 + 12 + 28 = 42 bytes. The negative count shows that the
        // sign is kept.
        packet.I16(-48);
        for (int stat = 0; stat < 6; ++stat) {
            packet.U8(static_cast<BYTE>(90 + stat)).U8(static_cast<BYTE>(2 + stat));
        }
        // Runs from 0 * 100 - 300 = -300 to 13 * 100 - 300 = 1000, so the first and last slots
        // checked below differ in sign and size.
        for (int value = 0; value < 14; ++value) {
            packet.I16(static_cast<std::int16_t>(value * 100 - 300));
        }
        // Preparing the player may already have refreshed windows; start from zero just before the
        // packet.
        m_windows.refreshes = 0;
        Feed(mode, packet.Build());
        EXPECT_EQ(g_gameState.m_statusPoints, -48);
        // The pairs are split over two ranges: values 90 to 95 go to parameters 13 to 18, costs 2
        // to 7 to parameters 32 to 37.
        for (int stat = 0; stat < 6; ++stat) {
            EXPECT_EQ(g_gameState.m_params[13 + stat], 90 + stat);
            EXPECT_EQ(g_gameState.m_params[32 + stat], 2 + stat);
        }
        EXPECT_EQ(g_gameState.m_combatValues[0], -300);
        EXPECT_EQ(g_gameState.m_combatValues[13], 1000);
        // One refresh per stored value: 1 point count + 12 values and costs + 14 combat values =
        // 27. Storing a value twice or skipping one changes this number.
        EXPECT_EQ(m_windows.refreshes, 27);
        EXPECT_EQ(StatusRedraws(), 1);
    });
}

// Covers the single-cost packet 0xBE and the raise answer 0xBC, whose status number decides which
// field is written and whether the status window redraws.
TEST_F(StatusValuePackets, CostsAndRaiseResults) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_STATUSWND);
        TakeWindowMsgs("UIStatusWnd");
        Feed(mode, PacketBuilder(0xBE).U16(33).U8(9).Build());
        EXPECT_EQ(g_gameState.m_params[33], 9);
        EXPECT_EQ(StatusRedraws(), 1);
        // A value other than the 9 in the packet, so an unwanted write to number 40 would show.
        // The redraw is still expected although nothing is stored.
        g_gameState.m_params[40] = 5;
        Feed(mode, PacketBuilder(0xBE).U16(40).U8(9).Build());
        EXPECT_EQ(g_gameState.m_params[40], 5) << "only costs are stored";
        EXPECT_EQ(StatusRedraws(), 1);

        struct Case {
            std::uint16_t number;
            BYTE success;
            std::int32_t* slot;
            std::int32_t stored; // the slot afterwards
            int redraws;
        };
        // Start each slot at 1, so that a refused raise (stays 1) and an accepted one (becomes 77)
        // can be told apart. Rows one and two share parameter 14 and depend on this order.
        g_gameState.m_params[14] = 1;
        g_gameState.m_combatValues[1] = 1;
        g_gameState.m_jobLevel = 1;
        const Case cases[] = {
            {14, 0, &g_gameState.m_params[14], 1, 0},
            {14, 1, &g_gameState.m_params[14], 77, 1},
            {42, 1, &g_gameState.m_combatValues[1], 77, 0},
            {55, 1, &g_gameState.m_jobLevel, 77, 0},
        };
        for (const Case& c : cases) {
            // The player raises the status; the answer ends the request.
            mode.SendMsg(MM_RAISE_STATUS, c.number, 1, 0, 0);
            // Without a pending request the check for 0 after the answer would pass without
            // proving anything.
            ASSERT_EQ(mode.m_statusRequestPending, 1);
            Feed(mode, PacketBuilder(0xBC).U16(c.number).U8(c.success).U8(77).Build());
            EXPECT_EQ(mode.m_statusRequestPending, 0);
            EXPECT_EQ(*c.slot, c.stored) << c.number;
            EXPECT_EQ(StatusRedraws(), c.redraws) << c.number;
        }
        // Checked after the loop: the row for number 55, which moves the job level from 1 to 77,
        // is the one expected to open this window.
        EXPECT_NE(g_windowMgr.GetWindow(WID_NOTIFYJOBLEVELUPWND), nullptr);
    });
}

// The effect belongs to item ids 501 to 599 inclusive, so the table holds both ends and their
// neighbours 500 and 600. A failed use keeps the count at 5 and plays nothing.
TEST_F(StatusValuePackets, UseItemResultsLowerTheCountAndShowTheEffect) {
    struct Case {
        std::int32_t itemId;
        BYTE success;
        std::int32_t left;
        bool effect;
    };
    const Case cases[] = {
        {501, 1, 2, true}, {599, 1, 2, true}, {500, 1, 2, false}, {600, 1, 2, false}, {501, 0, 5, false}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            noticetest::RecordingPlayer* player = PreparePlayer(mode);
            // The inventory is global and index 4 is reused by each case, so what the previous
            // case left must go first.
            g_gameState.ClearInventory();
            g_gameState.AddInventoryItem(Item(4, c.itemId, 0, 5), false);
            mode.SendMsg(MM_USE_ITEM, 4, 0, 0, 0);
            ASSERT_EQ(mode.m_useItemPending, 1) << "the player used the item";
            // The 2 is the amount left, not the amount used: a stack of 5 becomes 2, where
            // subtracting would give 3.
            Feed(mode, PacketBuilder(0xA8).U16(4).I16(2).U8(c.success).Build());
            EXPECT_EQ(g_gameState.GetInventoryItem(4).count, c.left) << c.itemId;
            EXPECT_EQ(player->Count(AM_USE_ITEM_EFFECT), c.effect ? 1 : 0) << c.itemId;
            // The pending mark is cleared after a failed use too; otherwise the mode would go on
            // waiting for an answer.
            EXPECT_EQ(mode.m_useItemPending, 0);
        });
    }
}

// Packet 0x1C8 also names the user, so the same inventory index can refer to somebody else's item.
// The pending mark and the stack may change only when the user is the player.
TEST_F(StatusValuePackets, NewerUseItemResultsOfThePlayerAndOfOthers) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* other = AddActor(mode, 3000, 10.0f, 10.0f);
        g_gameState.AddInventoryItem(Item(4, 607, 0, 5), false);
        mode.SendMsg(MM_USE_ITEM, 4, 0, 0, 0);
        ASSERT_EQ(mode.m_useItemPending, 1) << "the player used the item";
        // Index 4 matches the player's own stack on purpose: ignoring the user id would cut it
        // from 5 to 1.
        Feed(mode, PacketBuilder(0x1C8).U16(4).U32(607).U32(3000).I16(1).U8(1).Build());
        EXPECT_EQ(mode.m_useItemPending, 1) << "another player's use leaves the marks";
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 5);
        EXPECT_TRUE(other->HasEffect(211)) << "the effect plays on the user";

        Feed(mode, PacketBuilder(0x1C8).U16(4).U32(607).I32(noticetest::kOwnId).I16(3).U8(1).Build());
        EXPECT_EQ(mode.m_useItemPending, 0);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 3);
    });
}

// The two packets number their results differently: 1 means worn for 0xAA, but 0 does for 0x8D0.
// Some refusals print a line, while 3 for 0xAA and 2 for 0x8D0 stay silent.
TEST_F(StatusValuePackets, EquipResultsPerVersion) {
    struct Case {
        WORD id;
        BYTE result;
        bool worn;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {0xAA, 1, true, {}},
        {0xAA, 0, false, {{"cannot wear", 0x000000FF, 6}}},
        {0xAA, 2, false, {{"cannot wear", 0x000000FF, 6}}},
        {0xAA, 3, false, {}},
        {0x8D0, 0, true, {}},
        {0x8D0, 1, false, {{"not now", 0x000000FF, 6}}},
        {0x8D0, 2, false, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearInventory();
            g_gameState.ClearEquipSlots();
            g_gameState.AddInventoryItem(Item(6, 1201, 4, 1), false);
            mode.m_lastEquipTime = 0;
            // The fields are inventory index, wear location, look id and result. Location 2 is bit
            // 1, which is why equip slot 1 is read below.
            Feed(mode, PacketBuilder(c.id).U16(6).U16(2).U16(13).U8(c.result).Build());
            // The time is set back 2000 from the clock for refused results as well as accepted
            // ones.
            EXPECT_EQ(mode.m_lastEquipTime, m_clock.Now() - 2000);
            const SItemRecord worn = g_gameState.GetEquipSlotItem(1);
            EXPECT_EQ(worn.index == 6, c.worn) << std::hex << c.id << std::dec << " " << int(c.result);
            std::vector<Line> lines = c.lines;
            if (c.worn) {
                EXPECT_EQ(worn.lookId, 13u);
                // Wearing moves the item: it must leave the inventory when it enters the slot, or
                // it would exist twice.
                EXPECT_FALSE(g_gameState.HasInventoryIndex(6));
                lines.push_back({Item(6, 1201, 4, 1).GetDisplayName() + " is worn", 0x00C8FF00, 6});
            }
            EXPECT_EQ(TakeLines(), lines) << std::hex << c.id << std::dec << " " << int(c.result);
        });
    }
}

// Success is 1 for 0xAC and 0 for 0x8D1. A success with location 0 takes nothing off, and location
// 0x400 addresses the costume slots instead of the normal ones.
TEST_F(StatusValuePackets, TakeOffResultsPerVersion) {
    struct Case {
        WORD id;
        BYTE result;
        std::uint16_t location;
        bool takenOff;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {0xAC, 1, 2, true, {}},
        {0xAC, 0, 2, false, {}},
        {0xAC, 1, 0, false, {}},
        {0x8D1, 0, 2, true, {}},
        {0x8D1, 1, 2, false, {{"not now", 0x000000FF, 6}}},
        {0x8D1, 0, 0x400, true, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearInventory();
            g_gameState.ClearEquipSlots();
            g_gameState.ClearCostumeEquipSlots();
            SItemRecord worn = Item(6, 1201, 4, 1);
            // The case with location 0 still wears the item at 2, so there is something that must
            // stay on.
            worn.wearLocation = c.location == 0x400 ? 0x400 : 2;
            worn.wearLocation == 0x400 ? g_gameState.SetCostumeEquipSlots(worn) : g_gameState.SetEquipSlots(worn);
            Feed(mode, PacketBuilder(c.id).U16(6).U16(c.location).U8(c.result).Build());
            EXPECT_EQ(mode.m_lastTakeOffTime, m_clock.Now() - 2000);
            EXPECT_EQ(g_gameState.HasInventoryIndex(6), c.takenOff) << std::hex << c.id << " " << c.location;
            std::vector<Line> lines = TakeLines();
            // A successful take-off prints one line of its own. Only its presence is checked, then
            // it is dropped so that the rest can be compared with the table.
            if (c.takenOff) {
                ASSERT_EQ(lines.size(), 1u) << "the game state's take-off line";
                lines.clear();
            }
            EXPECT_EQ(lines, c.lines);
        });
    }
}

// 0x2B9 carries 27 keys and 0x7D9 carries 38, and both go into the same 38 slots.
TEST_F(StatusValuePackets, HotKeyListsFillTheirSlots) {
    for (const WORD id : {0x2B9, 0x7D9}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Fill the slots with a value no packet entry holds, so a slot that is neither written
            // nor cleared stands out.
            for (SShortCutSlot& slot : g_gameState.m_shortCutSlots) {
                slot = SShortCutSlot{1, 99, 9};
            }
            const std::size_t slots = id == 0x7D9 ? 38 : 27;
            PacketBuilder packet(id);
            // Each entry takes 1 + 4 + 2 = 7 bytes, and its values follow from its position, so a
            // shifted read shows up in the slot comparison.
            for (std::size_t i = 0; i < slots; ++i) {
                packet.U8(static_cast<BYTE>(i % 2))
                    .U32(static_cast<std::uint32_t>(500 + i))
                    .U16(static_cast<std::uint16_t>(i));
            }
            Feed(mode, packet.Build());
            // Goes over all 38 slots even for the short list: slot 30 must be empty after 0x2B9
            // but hold {0, 530, 30} after 0x7D9.
            for (std::size_t i = 0; i < 38; ++i) {
                const SShortCutSlot expected =
                    i < slots ? SShortCutSlot{static_cast<std::uint8_t>(i % 2), static_cast<std::uint32_t>(500 + i),
                                              static_cast<std::uint16_t>(i)}
                              : SShortCutSlot{};
                EXPECT_EQ(g_gameState.m_shortCutSlots[i], expected) << std::hex << id << std::dec << " slot " << i;
            }
        });
    }
}

} // namespace
