// Item service lists and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/skill/tes_effect.h"
#include "item_packet_fixture.h"
#include "packets/items/item_packets.h"
#include "support/recording_placeholder_wnd.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_placeholder_wnd.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_refining_wnd.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Feeds item service packets through the game mode and checks what reaches the windows, the chat,
// the player's effects and the held items. A test prepares the player, puts items into the global
// game state, feeds a packet and then takes the recorded window messages or chat lines. Taking
// empties the record, so each check sees only what came since the last one. The game state is
// global as well, which is why tests that loop over cases clear the part they use. A derived
// fixture swaps the recording windows for plain placeholders.
class ItemServicePackets : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        // Each id gets a different text, so a chat line or box text shows which message was
        // chosen. The entries with %s receive the item's name.
        LoadMessages({{424, "nothing to do"},
                      {491, "identified"},
                      {492, "not identified"},
                      {493, "card in"},
                      {494, "card failed"},
                      {498, "refined"},
                      {499, "refine failed"},
                      {813, "repaired"},
                      {814, "not repaired"},
                      {911, "made %s"},
                      {912, "lost %s"},
                      {913, "broke %s"},
                      {914, "kept %s"},
                      {1537, "refine lowered"}});
    }
    // Works on messages already taken, because TakeWindowMsgs empties the log: a test that needs
    // counts as well as values has to take once and keep the result.
    static int Count(const std::vector<WndMsg>& msgs, int message) {
        int count = 0;
        for (const WndMsg& msg : msgs) {
            count += msg.message == message ? 1 : 0;
        }
        return count;
    }
    // The rows (message 31) a service window got: their second values.
    static std::vector<std::intptr_t> Rows(const std::string& window) {
        std::vector<std::intptr_t> rows;
        // Taking the messages drops the others of this class too, so a second call returns only
        // rows sent later.
        for (const WndMsg& msg : TakeWindowMsgs(window)) {
            if (msg.message == 31) {
                rows.push_back(msg.b);
            }
        }
        return rows;
    }
    // Builds a list packet of 16-bit inventory indexes after the 4-byte id and length.
    static std::vector<BYTE> Indexes(WORD id, const std::vector<std::int16_t>& indexes) {
        PacketBuilder packet(id, true);
        for (std::int16_t index : indexes) {
            packet.I16(index);
        }
        return packet.Build();
    }
};

TEST_F(ItemServicePackets, IdentifyAndCardListsShowHeldItemsOnly) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(2, 1201, 4, 1), false);
        g_gameState.AddInventoryItem(Item(3, 1202, 4, 1), false);
        Feed(mode, Indexes(0x177, {}));
        const std::vector<WndMsg> empty = TakeWindowMsgs("UIItemIdentifyWnd");
        // This must stop the test, as the lines below index from the end of the list and need two
        // messages.
        ASSERT_GE(empty.size(), 2u);
        EXPECT_EQ(empty[empty.size() - 2].message, 75);
        EXPECT_EQ(empty.back().message, UIM_UPDATE) << "an empty list still shows the window";

        // Index 9 is not in the inventory and gets no row; the held ones keep the packet's order.
        Feed(mode, Indexes(0x177, {2, 9, 3}));
        EXPECT_EQ(Rows("UIItemIdentifyWnd"), (std::vector<std::intptr_t>{2, 3}));

        // The card's own index is not in the 0x17B packet. It is taken from the game mode and
        // passed to the window as the first value of message 77, so it has to be set before the
        // list arrives.
        mode.m_insertCardIndex = 14;
        Feed(mode, Indexes(0x17B, {3}));
        const std::vector<WndMsg> cards = TakeWindowMsgs("UIItemCompositionWnd");
        EXPECT_EQ(Count(cards, 77), 1);
        for (const WndMsg& msg : cards) {
            if (msg.message == 77) {
                EXPECT_EQ(msg.a, 14);
            }
            if (msg.message == 31) {
                EXPECT_EQ(msg.b, 3);
            }
        }
    });
}

// A total length above 32,767 is read unsigned: the list is whole, not empty.
TEST_F(ItemServicePackets, LongListsReadTheirLengthUnsigned) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(2, 1201, 4, 1), false);
        // The length is 4 + 16400 * 2 = 32804, which a signed 16-bit read would turn into -32732.
        // Only the very last index is held, so its row proves that the list was read to the end.
        std::vector<std::int16_t> indexes(16400, 9);
        indexes.back() = 2;
        Feed(mode, Indexes(0x177, indexes));
        EXPECT_EQ(Rows("UIItemIdentifyWnd"), (std::vector<std::intptr_t>{2}));

        // 1500 entries of 23 bytes plus the header make 34504, again above 32767. All name the
        // same item, and each must still get a row.
        PacketBuilder refine(0x221, true);
        for (int i = 0; i < 1500; ++i) {
            refine.I16(2).U32(1201).Zeros(17);
        }
        Feed(mode, refine.Build());
        EXPECT_EQ(Count(TakeWindowMsgs("UIWeaponRefineWnd"), 31), 1500);
    });
}

TEST_F(ItemServicePackets, EmptyMakeRepairAndRefineListsShowTheBox) {
    // Each body is one byte short of an entry, 15 of 16 for 0x18D and 22 of 23 for the other two,
    // so the remainder must count as an empty list.
    for (const WORD id : {0x18D, 0x1FC, 0x221}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The modal box is answered by a recording window, which sets the result from its
            // OnProcess each frame. The window must be open and the answer set before the packet
            // is fed, because the box runs while the packet is handled.
            g_windowMgr.MakeWindow(WID_OPENMAILBOXWND);
            BoxAnswer() = CMD_OK;
            Feed(mode, PacketBuilder(id, true).Zeros(id == 0x18D ? 15 : 22).Build());
            EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"nothing to do"})) << std::hex << id;
            // Also forgets the last box seen. A box is recorded only if its address differs from
            // that one, so a new box at a reused address would otherwise be missed.
            ClearBoxes();
        });
    }
}

TEST_F(ItemServicePackets, MakeRepairAndRefineListRows) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x18D, true).U32(998).Zeros(12).U32(999).Zeros(12).Build());
        std::vector<std::intptr_t> made;
        for (const WndMsg& msg : TakeWindowMsgs("UIMakeTargetListWnd")) {
            if (msg.message == 31) {
                // The make list puts the item id in the row's first value, while the inventory
                // lists above carry the index in the second.
                made.push_back(msg.a);
            }
        }
        EXPECT_EQ(made, (std::vector<std::intptr_t>{998, 999}));

        // Two whole entries of 23 bytes and 5 bytes left over give two rows.
        Feed(mode, PacketBuilder(0x1FC, true).Zeros(23).Zeros(23).Zeros(5).Build());
        EXPECT_EQ(Count(TakeWindowMsgs("UIItemRepairWnd"), 31), 2);

        Feed(mode, PacketBuilder(0x221, true).I16(5).U32(1201).Zeros(17).Build());
        for (const WndMsg& msg : TakeWindowMsgs("UIWeaponRefineWnd")) {
            if (msg.message == 31) {
                // A refine entry starts with the index, but the row carries the item id first and
                // the index second.
                EXPECT_EQ(msg.a, 1201);
                EXPECT_EQ(msg.b, 5);
            }
        }
    });
}

// The service windows not built yet are the running program's placeholders: rows that
// carry item ids or binary entries reach them without being read as texts.
class ItemServiceListsOnPlaceholders : public ItemServicePackets {
protected:
    // The base must run first, since it registers the recording classes that are cleared here.
    // Clearing takes the chat window's class away too, so that is registered again before the
    // plain placeholders are installed.
    void SetUp() override {
        ItemServicePackets::SetUp();
        ClearWindowClasses();
        testsupport::RegisterTestChatWindow();
        UIRecordingPlaceholderWnd::Install(false);
    }
    void TearDown() override {
        // Puts the recording placeholders back for later tests, before the base tears down.
        UIRecordingPlaceholderWnd::Install(true);
        ItemServicePackets::TearDown();
    }
};

TEST_F(ItemServiceListsOnPlaceholders, ListsOfItemIdsAndEntriesOpenTheirWindows) {
    struct Case {
        const char* what;
        std::vector<BYTE> packet;
        int windowId;
    };
    // A repair entry of 23 non-zero bytes: no terminator anywhere in the packet's tail.
    PacketBuilder repair(0x1FC, true);
    repair.I16(2).U32(501);
    // 17 bytes after the index and item id complete the 23-byte entry.
    for (int i = 0; i < 17; ++i) {
        repair.U8(0xFF);
    }
    const Case cases[] = {
        {"make list", PacketBuilder(0x18D, true).U32(501).Zeros(12).Build(), WID_MAKETARGETLISTWND},
        {"refine list", PacketBuilder(0x221, true).I16(2).U32(501).Zeros(17).Build(), WID_WEAPONREFINEWND},
        {"repair list", repair.Build(), WID_ITEMREPAIRWND},
        {"making-arrow list", PacketBuilder(0x1AD, true).U32(501).U32(1750).Build(), WID_MAKINGARROWLISTWND},
        {"making list", PacketBuilder(0x25A, true).I16(1).U32(501).Build(), WID_MAKINGARROWLISTWND},
    };
    // 4 bytes of header plus one 16-byte entry. The make list must stay the first case for this
    // check to hold.
    ASSERT_EQ(cases[0].packet.size(), 20u) << "the make list of one entry";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            UIWindow* window = g_windowMgr.GetWindow(c.windowId);
            ASSERT_NE(window, nullptr) << c.what;
            // The two casts together tell the kinds apart: the window must be a placeholder but
            // not the recording one.
            EXPECT_NE(dynamic_cast<UIPlaceholderWnd*>(window), nullptr) << c.what;
            EXPECT_EQ(dynamic_cast<UIRecordingPlaceholderWnd*>(window), nullptr) << c.what;
        }
    });
}

TEST_F(ItemServicePackets, IdentifyAndRepairResults) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SItemRecord unknown = Item(2, 1201, 4, 1);
        // The Item helper marks its items as identified, so the flag has to be cleared for the
        // packet to have something to change.
        unknown.identified = 0;
        g_gameState.AddInventoryItem(unknown, false);
        Feed(mode, PacketBuilder(0x179).I16(2).U8(0).Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(2).identified, 1);
        // Result 0 reports success and 1 failure, while 2 adds no line. The repair result follows
        // the same pattern, so six packets leave four lines.
        Feed(mode, PacketBuilder(0x179).I16(2).U8(1).Build());
        Feed(mode, PacketBuilder(0x179).I16(2).U8(2).Build());
        Feed(mode, PacketBuilder(0x1FE).U16(0).U8(0).Build());
        Feed(mode, PacketBuilder(0x1FE).U16(0).U8(1).Build());
        Feed(mode, PacketBuilder(0x1FE).U16(0).U8(2).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"identified", 0x00FFFF00, 0},
                                                  {"not identified", 0x000000FF, 0},
                                                  {"repaired", 0x00FFFF00, 0},
                                                  {"not repaired", 0x000000FF, 0}}));
    });
}

// A success puts the card's item id into the first slot that is 0 and takes one card from the
// stack, 2 to 1. A failure adds its line and leaves the stack alone.
TEST_F(ItemServicePackets, ComposedCardsFillTheFirstFreeSlot) {
    struct Case {
        std::array<std::int32_t, 4> before;
        std::array<std::int32_t, 4> after;
    };
    const Case cases[] = {
        {{4001, 0, 0, 0}, {4001, 4101, 0, 0}},
        {{4001, 4002, 4003, 4004}, {4001, 4002, 4003, 4004}}, // full: the card is used all the same
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The inventory is global, so items of the previous case would otherwise still be
            // there.
            g_gameState.ClearInventory();
            SItemRecord weapon = Item(2, 1201, 4, 1);
            weapon.cards = c.before;
            g_gameState.AddInventoryItem(weapon, false);
            g_gameState.AddInventoryItem(Item(3, 4101, 6, 2), false);
            Feed(mode, PacketBuilder(0x17D).I16(2).I16(3).U8(0).Build());
            EXPECT_EQ(g_gameState.GetInventoryItem(2).cards, c.after);
            EXPECT_EQ(g_gameState.GetInventoryItem(3).count, 1);
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{"card in", 0x00FFFF00, 0}}));

            Feed(mode, PacketBuilder(0x17D).I16(2).I16(3).U8(1).Build());
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{"card failed", 0x000000FF, 0}}));
            EXPECT_EQ(g_gameState.GetInventoryItem(3).count, 1);
        });
    }
}

// The new refine level is stored for every result, even for 3, which has neither line nor effect.
// What differs is the display: without the refining window the handler adds the line and starts
// the effect itself, and with it the result is only handed to the window.
TEST_F(ItemServicePackets, RefineResultsWithAndWithoutTheRefiningWindow) {
    struct Case {
        std::int16_t result;
        const char* line; // without the window
        int effect;
    };
    const Case cases[] = {{0, "refined", 154}, {1, "refine failed", 155}, {2, "refine lowered", 155}, {3, nullptr, 0}};
    for (const Case& c : cases) {
        for (const bool window : {false, true}) {
            RunInGameMode([&](CGameMode& mode) {
                noticetest::RecordingPlayer* player = PreparePlayer(mode);
                g_gameState.ClearInventory();
                g_gameState.AddInventoryItem(Item(2, 1201, 4, 1), false);
                // Makes sure that the run without the window has none left open from an earlier
                // pass.
                g_windowMgr.DeleteWindow(WID_REFININGWND);
                if (window) {
                    ASSERT_NE(g_windowMgr.MakeWindow(WID_REFININGWND), nullptr);
                }
                Feed(mode, PacketBuilder(0x188).I16(c.result).I16(2).I16(7).Build());
                EXPECT_EQ(g_gameState.GetInventoryItem(2).refine, 7);
                auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(WID_REFININGWND));
                if (window) {
                    ASSERT_NE(refining, nullptr);
                    EXPECT_TRUE(TakeLines().empty()) << "the window adds its line after its animation";
                    EXPECT_EQ(refining->GetStateValue(), UIRefiningWnd::STATE_PROCESS) << c.result;
                    // The window's result states must follow STATE_SUCCESS in the order of the
                    // packet's results, as result 2 is expected to be STATE_SUCCESS + 2.
                    EXPECT_EQ(refining->GetResult(), UIRefiningWnd::STATE_SUCCESS + c.result) << c.result;
                    EXPECT_FALSE(player->HasEffect(154) || player->HasEffect(155)) << c.result;
                } else {
                    const std::vector<Line> lines =
                        c.line != nullptr ? std::vector<Line>{{c.line, 0x00FFFF00, 0}} : std::vector<Line>{};
                    EXPECT_EQ(TakeLines(), lines) << c.result;
                    if (c.effect != 0) {
                        EXPECT_TRUE(player->HasEffect(c.effect)) << c.result;
                    }
                }
            });
        }
    }
}

// Result 2 starts effect 305 and result 7 effect 306, neither with a chat line. Repeating a result
// removes the running effect first, so the player does not collect copies.
TEST_F(ItemServicePackets, ItemResultEffectsLeaveOneEffect) {
    RunInGameMode([&](CGameMode& mode) {
        noticetest::RecordingPlayer* player = PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x18F).U16(2).U32(501).Build());
        Feed(mode, PacketBuilder(0x18F).U16(2).U32(501).Build());
        int count = 0;
        for (const CTesEffect* effect : player->GetEffects()) {
            // The effect list may hold null entries, so each one is tested before its id is read.
            count += effect != nullptr && effect->m_effectId == 305 ? 1 : 0;
        }
        EXPECT_TRUE(player->HasEffect(305));
        EXPECT_EQ(player->Count(AM_REMOVE_EFFECT), 1) << "the first 305 goes before the second";
        EXPECT_EQ(count, 1);
        Feed(mode, PacketBuilder(0x18F).U16(7).U32(501).Build());
        EXPECT_TRUE(player->HasEffect(306));
        EXPECT_TRUE(TakeLines().empty());
    });
}

TEST_F(ItemServicePackets, ItemResultNotices) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Results 0 to 3 each have their own text and 4 adds none, so five packets give four
        // lines.
        for (std::uint32_t result = 0; result < 5; ++result) {
            Feed(mode, PacketBuilder(0x223).U32(result).U32(501).Build());
        }
        SItemRecord item;
        item.Clear();
        item.SetItemId(501);
        // The name comes from a record made with the same item id, so the expected lines do not
        // depend on what the item tables call it.
        const std::string name = item.GetDisplayName();
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"made " + name, 0x00FFFF00, 0},
                                                  {"lost " + name, 0x00CDCD00, 0},
                                                  {"broke " + name, 0x00C8C8FF, 0},
                                                  {"kept " + name, 0x00C8C8FF, 0}}));
    });
}

// Action 1 writes the card into the numbered slot, 2 and 3 empty that slot, and 4 changes nothing.
// Slot numbers outside 0 to 3 are ignored, as 4 and -1 show. Unlike composing, the slot is not
// searched for: slot 3 is filled although slot 2 is empty.
TEST_F(ItemServicePackets, EquipCardSlotsByNumber) {
    struct Case {
        std::int16_t slot;
        BYTE action;
        std::array<std::int32_t, 4> cards;
    };
    const Case cases[] = {
        {0, 1, {4200, 4002, 0, 0}}, {3, 1, {4001, 4002, 0, 4200}}, {1, 2, {4001, 0, 0, 0}},     {1, 3, {4001, 0, 0, 0}},
        {1, 4, {4001, 4002, 0, 0}}, {4, 1, {4001, 4002, 0, 0}},    {-1, 1, {4001, 4002, 0, 0}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearEquipSlots();
            SItemRecord weapon = Item(2, 1201, 4, 1);
            weapon.wearLocation = 2;
            weapon.cards = {4001, 4002, 0, 0};
            g_gameState.SetEquipSlots(weapon);
            Feed(mode, PacketBuilder(0xA3F).I16(2).I16(c.slot).U32(4200).U8(c.action).Build());
            // Worn location 2 is bit 1, so the weapon sits in equip slot 1.
            EXPECT_EQ(g_gameState.GetEquipSlotItem(1).cards, c.cards) << c.slot << " " << int(c.action);
            Feed(mode, PacketBuilder(0xA3F).I16(4).I16(0).U32(4200).U8(1).Build());
            EXPECT_TRUE(g_gameState.GetEquipSlotItem(2).itemIdText.empty()) << "an empty slot stays empty";
        });
    }
}

// The packet names an item only by index, which may be in the inventory, worn, or worn as a
// costume. The test puts one item in each place and expects the new values wherever the index is
// found.
TEST_F(ItemServicePackets, ItemCollectionKeepsTheOptionsWithIds) {
    const std::vector<BYTE> options =
        PacketBuilder::Entry().Zeros(10).I16(7).I16(30).U8(1).Zeros(5).I16(9).I16(-5).U8(2).Build();
    const auto collection = [&](std::uint16_t index) {
        return PacketBuilder(0xB13).U16(index).U8(1).U16(9).U32(4001).U32(0).U32(0).U32(4004).Bytes(options).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(2, 1201, 4, 1), false);
        SItemRecord worn = Item(3, 1202, 4, 1);
        worn.wearLocation = 2;
        g_gameState.SetEquipSlots(worn);
        SItemRecord costume = Item(4, 19500, 5, 1);
        // Location 0x400 belongs to costume slot 8, so the slot number is not simply the bit's
        // position, which is 10.
        costume.wearLocation = 0x400;
        g_gameState.SetCostumeEquipSlots(costume);
        // The information window is opened beforehand so that the packets have a window to report
        // to.
        g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND);

        Feed(mode, collection(2));
        const SItemRecord item = g_gameState.GetInventoryItem(2);
        EXPECT_EQ(item.damaged, 1);
        EXPECT_EQ(item.refine, 9);
        EXPECT_EQ(item.cards, (std::array<std::int32_t, 4>{4001, 0, 0, 4004}));
        ASSERT_EQ(item.optionCount, 2);
        EXPECT_EQ(item.options[0], (SItemOption{7, 30, 1}));
        EXPECT_EQ(item.options[1], (SItemOption{9, -5, 2}));

        Feed(mode, collection(3));
        EXPECT_EQ(g_gameState.GetEquipSlotItem(1).refine, 9);
        EXPECT_EQ(g_gameState.GetEquipSlotItem(1).optionCount, 2);
        Feed(mode, collection(4));
        EXPECT_EQ(g_gameState.GetCostumeEquipSlotItem(8).refine, 9);
        const int before = g_gameState.GetInventoryCount();
        Feed(mode, collection(8));
        EXPECT_EQ(g_gameState.GetInventoryCount(), before) << "an index held nowhere changes no list";
        std::vector<WndMsg> shown;
        for (const WndMsg& msg : TakeWindowMsgs("UIItemCollectionWnd")) {
            if (msg.message == UIM_SHOWITEMINFO) {
                shown.push_back(msg);
            }
        }
        // One message for each of the four packets, including index 8, which no list holds.
        EXPECT_EQ(shown.size(), 4u) << "the information window gets the record every time";
    });
}

} // namespace
