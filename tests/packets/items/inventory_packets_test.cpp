// Inventory lists and item changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <iterator>

#include "item_packet_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packets.h"
#include "support/dispatch_harness.h"
#include "support/game_connection.h"
#include "support/game_routes.h"
#include "support/scripted_server.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Checks that inventory packets change the held and worn items and tell the player so. The fixture
// tests feed packets to a running game mode, then compare g_gameState with the chat lines and
// window messages that were recorded; these texts, loaded by message id, make each notice
// recognisable. Taking the recorded lines also empties them, so every check sees only what came
// since the last one. Two suites work without the fixture: one walks the route table, the other
// sends lists through the dispatcher to see what goes back to the server.
const std::map<int, std::string> kTexts = {
    {52, "too heavy"},       {53, "cannot carry"},      {153, "got %s %d"},      {220, "full"},
    {279, "no room"},        {1256, "%s: %d min left"}, {1257, "%s: hurry"},     {1258, "%s expired"},
    {1270, "%s: %d s left"}, {1300, "%s broke"},        {1301, "%s lost %s"},    {1302, "a weapon"},
    {1303, "armour"},        {1328, "%s is bound"},     {1418, "trade blocked"}, {1609, "dropped %s %d"},
    {2734, "mail returned"}, {3022, "limit"},
};

// Builds the oldest item-added packet, with 31 bytes after the id. The 16-bit field before the
// type stays 0, so a wear location seen after feeding it cannot come from the packet.
std::vector<BYTE> AddV1(std::uint16_t index, std::uint16_t amount, std::uint32_t itemId, BYTE type, BYTE result) {
    return PacketBuilder(0xA0)
        .U16(index)
        .U16(amount)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .U16(0)
        .U8(type)
        .U8(result)
        .Build();
}
// Has the 0xA0 fields followed by a 32-bit and a 16-bit zero, which makes 37 bytes after the id.
// The result keeps its offset and only the tail grows.
std::vector<BYTE> AddV3(std::uint16_t index, std::uint16_t amount, std::uint32_t itemId, BYTE type, BYTE result) {
    return PacketBuilder(0x2D4)
        .U16(index)
        .U16(amount)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .U16(0)
        .U8(type)
        .U8(result)
        .U32(0)
        .U16(0)
        .Build();
}
// Widens the field before the type from 16 to 32 bits, giving 39 bytes after the id. Type and
// result therefore sit two bytes later than in 0x2D4, and a reader using the older layout would
// take the wrong bytes.
std::vector<BYTE> AddV4(std::uint16_t index, std::uint16_t amount, std::uint32_t itemId, BYTE type, BYTE result) {
    return PacketBuilder(0x990)
        .U16(index)
        .U16(amount)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .U32(0)
        .U8(type)
        .U8(result)
        .U32(0)
        .U16(0)
        .Build();
}
// Extends the 0x990 layout by 25 + 1 + 2 = 28 zero bytes, 67 after the id in all. The fields up to
// the result keep the same offsets as in 0x990.
std::vector<BYTE> AddV6(std::uint16_t index, std::uint16_t amount, std::uint32_t itemId, BYTE type, BYTE result) {
    return PacketBuilder(0xA37)
        .U16(index)
        .U16(amount)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .U32(0)
        .U8(type)
        .U8(result)
        .U32(0)
        .U16(0)
        .Zeros(25)
        .U8(0)
        .U16(0)
        .Build();
}

class InventoryPackets : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        LoadMessages(kTexts);
    }
    // Takes the expected name from the item record itself, so the line checks hold whatever name
    // the client gives the id when no item table is loaded.
    static std::string Name(std::int32_t itemId) { return Item(0, itemId, 0, 1).GetDisplayName(); }
};

// Three kinds of items are set up: a normal one at index 2, unworn equipment at index 3 and a worn
// item at index 4. A normal list, even an empty one, may remove only the first kind.
TEST_F(InventoryPackets, ANormalListReplacesOnlyTheNonEquipmentPart) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(2, 501, 0, 3), false);
        g_gameState.AddInventoryItem(Item(3, 1201, 4, 1), false);
        SItemRecord worn = Item(4, 2301, 5, 1);
        worn.wearLocation = 0x10;
        g_gameState.SetEquipSlots(worn);

        Feed(mode, List(0xA3, {}));
        // Worn items live outside the inventory list, so only index 3 is counted here.
        ASSERT_EQ(g_gameState.GetInventoryCount(), 1);
        EXPECT_EQ(g_gameState.GetInventoryItemAt(0).index, 3);
        EXPECT_EQ(g_gameState.GetEquipSlotItem(4).index, 4) << "worn items stay";

        // The last argument holds the entry's flags: 3 leaves the item marked for the tab, 0
        // leaves it unidentified. Index 3 plus these two makes three entries.
        Feed(mode, List(0x991, {NormalV5(5, 502, 0, 7, 3), NormalV5(6, 503, 2, 2, 0)}));
        EXPECT_EQ(g_gameState.GetInventoryCount(), 3);
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 7);
        EXPECT_EQ(g_gameState.GetInventoryItem(5).placedInTab, 1);
        EXPECT_EQ(g_gameState.GetInventoryItem(6).identified, 0);
        Feed(mode, List(0xA3, {NormalV1(5, 502, 0, 4)}));
        EXPECT_EQ(g_gameState.GetInventoryCount(), 2) << "the normal part is replaced, not stacked";
        // The count is 4 and not 7 + 4 = 11, because the old entry is dropped before the list is
        // read.
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 4);
    });
}

// One equipment list spreads over several places: unworn items go to the inventory, location 0x10
// to equipment slot 4, 0x8000 to the ammunition index and 0x400 to slot 8. For 0xA4 that last one
// is an ordinary slot and the costume set is left alone; the other two ids put it in the costume
// set.
TEST_F(InventoryPackets, EquipmentListsFillTheInventoryAndTheWornSets) {
    struct Case {
        WORD id;
        bool costumes; // the id knows costume sets
    };
    const Case cases[] = {{0xA4, false}, {0x2D0, true}, {0x992, true}};
    for (const Case& c : cases) {
        // The checks inside the lambda do not print the id, so the trace names the failing row.
        SCOPED_TRACE(c.id);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.AddInventoryItem(Item(2, 501, 0, 3), false);
            g_gameState.AddInventoryItem(Item(3, 1201, 4, 1), false);
            SItemRecord costume = Item(9, 19500, 5, 1);
            costume.wearLocation = 0x400;
            // An already worn costume at index 9 shows which ids rebuild the costume set: it
            // survives 0xA4 and gives way to index 11 for the others.
            g_gameState.SetCostumeEquipSlots(costume);

            std::vector<std::vector<BYTE>> entries;
            if (c.id == 0x992) {
                entries = {EquipV5(7, 1202, 4, 2, 0), EquipV5(8, 2302, 5, 0x10, 0x10),
                           EquipV5(10, 1750, 10, 0x8000, 0x8000), EquipV5(11, 19501, 5, 0x400, 0x400)};
            } else {
                entries = {EquipV1(7, 1202, 4, 2, 0), EquipV1(8, 2302, 5, 0x10, 0x10),
                           EquipV1(10, 1750, 10, 0x8000, 0x8000), EquipV1(11, 19501, 5, 0x400, 0x400)};
                // 0x2D0 entries begin like those of 0xA4 but are 38 bytes long. Without the
                // padding, the second entry would be read from the wrong offset.
                if (c.id == 0x2D0) {
                    for (std::vector<BYTE>& entry : entries) {
                        entry.resize(38, 0); // EquipV3: expiry, bind state and view id follow
                    }
                }
            }
            Feed(mode, List(c.id, entries));
            EXPECT_FALSE(g_gameState.HasInventoryIndex(3)) << "the old equipment goes";
            EXPECT_TRUE(g_gameState.HasInventoryIndex(2)) << "other items stay";
            EXPECT_TRUE(g_gameState.HasInventoryIndex(7));
            EXPECT_EQ(g_gameState.GetEquipSlotItem(4).index, 8);
            EXPECT_FALSE(g_gameState.HasInventoryIndex(8));
            EXPECT_FALSE(g_gameState.HasInventoryIndex(10)) << "ammunition is worn, not listed";
            EXPECT_EQ(g_gameState.m_ammoIndex, 10);
            if (c.costumes) {
                EXPECT_EQ(g_gameState.GetCostumeEquipSlotItem(8).index, 11);
            } else {
                EXPECT_EQ(g_gameState.GetCostumeEquipSlotItem(8).index, 9) << "costumes are kept";
                EXPECT_EQ(g_gameState.GetEquipSlotItem(8).index, 11);
            }
        });
    }
}

// The pet's egg is an equipment entry of type 7 whose last argument says whether the pet is out.
// Only an egg with that mark moves m_petEggIndex, so the first list leaves the 4 set beforehand
// although it names index 6.
TEST_F(InventoryPackets, AnOutPetEggSetsTheEggIndex) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_petEggIndex = 4;
        Feed(mode, List(0xA4, {EquipV1(6, 9001, 7, 0, 0, 0)}));
        EXPECT_EQ(g_gameState.m_petEggIndex, 4) << "an egg whose pet is home";
        Feed(mode, List(0xA4, {EquipV1(6, 9001, 7, 0, 0, 1)}));
        EXPECT_EQ(g_gameState.m_petEggIndex, 6);
    });
}

// With result 0 the amount is what was gained: it is added to the entry at that index, printed as
// a line and passed to the obtain window.
TEST_F(InventoryPackets, AddedItemsAreListedAndAnnounced) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The window has to exist before the packets arrive, so that the empty message list for
        // 0xA0 and the single message for 0x990 say something about the ids.
        g_windowMgr.MakeWindow(WID_MENUICONWND);
        Feed(mode, AddV1(5, 3, 501, 0, 0));
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 3);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"got " + Name(501) + " 3", 0x00FFFF00, 5}}));
        const std::vector<WndMsg> obtained = TakeWindowMsgs("UINotifyItemObtainWnd");
        // The checks count back from the end, since earlier messages to the window do not matter;
        // this guard keeps those positions within the list.
        ASSERT_GE(obtained.size(), 3u);
        EXPECT_EQ(obtained[obtained.size() - 3].message, 76);
        EXPECT_EQ(obtained[obtained.size() - 3].a, 1);
        EXPECT_EQ(obtained[obtained.size() - 2].message, 36);
        EXPECT_EQ(obtained[obtained.size() - 2].a, 0) << "not money";
        EXPECT_EQ(obtained[obtained.size() - 2].b, 3);
        EXPECT_EQ(obtained.back().message, 34);
        EXPECT_TRUE(TakeWindowMsgs("UIMenuIconWnd").empty()) << "0xA0 marks no menu icon";

        Feed(mode, AddV4(5, 2, 501, 0, 0));
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 5) << "the same index adds up";
        EXPECT_EQ(TakeWindowMsgs("UIMenuIconWnd"), (std::vector<WndMsg>{{UIM_COMMAND, 275, 183, 1}}));

        // AddV1 sends 0 in the location field, so 0x8000 is derived from the item type 16 and not
        // read from the packet.
        Feed(mode, AddV1(6, 40, 1750, 16, 0));
        EXPECT_EQ(g_gameState.GetInventoryItem(6).wearLocation, 0x8000u);
    });
}

// With result 3 the amount is the new total. The player had 5 and now has 8, so the line and the
// obtain window both report 3.
TEST_F(InventoryPackets, AChangedItemShowsTheDifferenceAndEndsATrade) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(5, 501, 0, 5), false);
        mode.m_isTrading = 1;
        Feed(mode, AddV3(5, 8, 501, 0, 3));
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 8);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"got " + Name(501) + " 3", 0x00FFFF00, 5}}));
        const std::vector<WndMsg> obtained = TakeWindowMsgs("UINotifyItemObtainWnd");
        ASSERT_GE(obtained.size(), 2u);
        EXPECT_EQ(obtained[obtained.size() - 2].b, 3);
        EXPECT_EQ(mode.m_isTrading, 0);

        // Nothing is held at index 9, so the difference is the whole amount and the item is added
        // with 4 pieces.
        Feed(mode, AddV3(9, 4, 502, 0, 3));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"got " + Name(502) + " 4", 0x00FFFF00, 5}})) << "not listed";
        EXPECT_EQ(g_gameState.GetInventoryItem(9).count, 4);
    });
}

// Each result code is sent through four packet versions, and a null text means that this version
// stays silent. Code 7 is understood from 0x2D4 on and code 8 from 0x990 on, while 9 is unknown to
// all four. None of these results may add the item, even though the packet names one.
TEST_F(InventoryPackets, ResultsThatOnlyTellThePlayerPerVersion) {
    struct Case {
        int result;
        const char* v1; // 0xA0
        const char* v3; // 0x2D4
        const char* v4; // 0x990
        const char* v6; // 0xA37
    };
    const Case cases[] = {
        {1, "cannot carry", "cannot carry", "cannot carry", "cannot carry"},
        {2, "too heavy", "too heavy", "too heavy", "too heavy"},
        {4, "full", "full", "full", "full"},
        {5, "no room", "no room", "no room", "no room"},
        {6, "cannot carry", "cannot carry", "cannot carry", "cannot carry"},
        {7, nullptr, "trade blocked", "trade blocked", "trade blocked"},
        {8, nullptr, nullptr, "limit", "limit"},
        {9, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            const BYTE result = static_cast<BYTE>(c.result);
            const std::vector<std::pair<std::vector<BYTE>, const char*>> versions = {
                {AddV1(5, 1, 501, 0, result), c.v1},
                {AddV3(5, 1, 501, 0, result), c.v3},
                {AddV4(5, 1, 501, 0, result), c.v4},
                {AddV6(5, 1, 501, 0, result), c.v6},
            };
            for (const auto& [packet, text] : versions) {
                // All versions share one game mode, so the lines are taken after each packet;
                // otherwise one version's text would be counted for the next.
                Feed(mode, packet);
                const std::vector<Line> expected =
                    text == nullptr ? std::vector<Line>{} : std::vector<Line>{{text, 0x000000FF, 0}};
                // The first two bytes hold the packet id with the low byte first: 0x37 and 0x0A
                // give 0xA37 in the failure text.
                EXPECT_EQ(TakeLines(), expected) << c.result << " " << std::hex << packet[0] + packet[1] * 256;
            }
            EXPECT_EQ(g_gameState.GetInventoryCount(), 0) << c.result;
        });
    }
}

// 0xAF takes pieces from an index and prints what went. It also ends a pending item use, even when
// the amount is 0 and nothing is removed.
TEST_F(InventoryPackets, RemovalsAndTheirLines) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(5, 501, 0, 5), false);
        // Goes through the mode's own message instead of setting the flag, so the pending state is
        // the one that real use of an item creates.
        mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
        ASSERT_EQ(mode.m_useItemPending, 1) << "the player used the item";
        Feed(mode, PacketBuilder(0xAF).U16(5).I16(0).Build());
        EXPECT_TRUE(TakeLines().empty()) << "amount 0 shows nothing";
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 5);
        EXPECT_EQ(mode.m_useItemPending, 0);

        Feed(mode, PacketBuilder(0xAF).U16(5).I16(2).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"dropped " + Name(501) + " 2", 0x00FFFF00, 5}}));
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 3);

        Feed(mode, PacketBuilder(0xAF).U16(8).I16(2).Build());
        EXPECT_TRUE(TakeLines().empty()) << "an index not held";
    });
}

// 0x7FA takes an item away and restores what depended on it. Losing the egg at index 6 resets the
// pet's egg index and job to -1, moving items is allowed again, and an open mail composition is
// closed with its own line. No "dropped" line appears, unlike with 0xAF.
TEST_F(InventoryPackets, RemoveNotifyReturnsThePetAndClosesTheMailComposition) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(6, 9001, 7, 1), false);
        g_gameState.m_petEggIndex = 6;
        g_gameState.m_petJob = 1002;
        mode.m_itemMoveReady = 0;
        g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND);
        // Only messages sent while the packet is handled may count, because the check at the end
        // expects exactly one.
        gamemodetest::ModeMessages().clear();
        Feed(mode, PacketBuilder(0x7FA).U16(0).U16(6).I16(1).Build());
        EXPECT_FALSE(g_gameState.HasInventoryIndex(6));
        EXPECT_EQ(g_gameState.m_petEggIndex, -1);
        EXPECT_EQ(g_gameState.m_petJob, -1);
        EXPECT_EQ(mode.m_itemMoveReady, 1);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND), nullptr);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"mail returned", 0x0064FFFF, 0}}));
        EXPECT_EQ(worldpackets::CountModeMsgs(294, 0), 1);
    });
}

// The flag of 0x908 is stored inverted: 0 puts the item in the tab and 1 takes it out. An index
// that is not held must not create an entry.
TEST_F(InventoryPackets, TheTabFlagAndTheBoundNotice) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(5, 501, 0, 5), false);
        Feed(mode, PacketBuilder(0x908).U16(5).U8(0).Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(5).placedInTab, 1);
        Feed(mode, PacketBuilder(0x908).U16(5).U8(1).Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(5).placedInTab, 0);
        Feed(mode, PacketBuilder(0x908).U16(7).U8(0).Build());
        EXPECT_FALSE(g_gameState.HasInventoryIndex(7));

        // Two notices are fed but one line is expected, since index 7 is not held and has no item
        // to name.
        Feed(mode, PacketBuilder(0x2D3).U16(5).Build());
        Feed(mode, PacketBuilder(0x2D3).U16(7).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{Name(501) + " is bound", 0x006EFFFF, 0}}));
    });
}

// Below 60 seconds the notice counts seconds; from there on it counts whole minutes rounded down,
// so 119 still reads 1 minute. Exactly one minute left adds the "hurry" line, which is gone again
// at 120 seconds.
TEST_F(InventoryPackets, ItemTimeNoticesCountMinutes) {
    struct Case {
        std::int32_t seconds;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {59, {": 59 s left"}},
        {60, {": 1 min left", ": hurry"}},
        {119, {": 1 min left", ": hurry"}},
        {120, {": 2 min left"}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0x298).U32(501).I32(c.seconds).Build());
            // No item table is loaded: the item's name is empty.
            std::vector<std::string> first;
            // Every notice is sent under two message kinds. Collecting them apart shows that both
            // received the same texts in the same order, which a single list could not prove.
            std::vector<std::string> second;
            for (const auto& message : TakeMessages()) {
                if (message.message == UIM_ADDCHATLINE || message.message == UIM_ADDCHATLINE2) {
                    EXPECT_EQ(static_cast<DWORD>(message.b), 0x0000FFFFu);
                    (message.message == UIM_ADDCHATLINE ? first : second).push_back(message.text);
                }
            }
            EXPECT_EQ(first, c.texts) << c.seconds;
            EXPECT_EQ(second, c.texts) << c.seconds;
        });
    }
}

// An expiry takes one piece and not the whole stack, so 2 become 1.
TEST_F(InventoryPackets, AnEndedItemLeavesTheInventory) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(5, 501, 0, 2), false);
        Feed(mode, PacketBuilder(0x299).U16(5).U32(501).Build());
        EXPECT_EQ(g_gameState.GetInventoryItem(5).count, 1);
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        // " expired" is 8 characters long. Comparing only the end of the line keeps the check
        // independent of the item's name.
        EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - 8), " expired");
    });
}

// 0x2BB names an equipment location and an account. The player's own damage names the worn item,
// while a party member's line uses the member's name with a general word for the kind of
// equipment.
TEST_F(InventoryPackets, DamagedEquipmentOfThePlayerAndOfPartyMembers) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SItemRecord weapon = Item(8, 1201, 4, 1);
        weapon.wearLocation = 2;
        // The item has to be worn at location 2: the packet carries no item id, so the name in the
        // line comes from the equipment slot.
        g_gameState.SetEquipSlots(weapon);
        SPartyMemberRecord member;
        member.accountId = static_cast<std::int32_t>(noticetest::kMemberId);
        member.name = "Ilse";
        // The member's name is found through this record by account id, which is why the
        // stranger's packet below gives no line.
        g_gameState.AddPartyMember(member);

        Feed(mode, PacketBuilder(0x2BB).U16(2).I32(noticetest::kOwnId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(16).I32(noticetest::kOwnId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(32).U32(noticetest::kMemberId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(16).U32(noticetest::kMemberId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(4).U32(noticetest::kMemberId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(2).U32(noticetest::kStrangerId).Build());
        Feed(mode, PacketBuilder(0x2BB).U16(0).I32(noticetest::kOwnId).Build());
        // Seven packets give three lines. The player's 16 has nothing worn there, and the member's
        // 4, the stranger and location 0 are silent, whereas the member's 32 and 16 read as a
        // weapon and as armour.
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{Name(1201) + " broke", 0x000000FF, 12},
                                                  {"Ilse lost a weapon", 0x000000FF, 12},
                                                  {"Ilse lost armour", 0x000000FF, 12}}));
    });
}

} // namespace

namespace {

// Every row of the item topics has its handler.
TEST(ItemPacketRoutes, EveryItemRowIsBuilt) {
    const EPacketTopic topics[] = {
        EPacketTopic::InventoryLists,  EPacketTopic::CartLists,          EPacketTopic::StorageItemLists,
        EPacketTopic::TypedItemLists,  EPacketTopic::CartStorageNotices, EPacketTopic::StorageCountMarket,
        EPacketTopic::ViewedEquipment, EPacketTopic::ItemServices,       EPacketTopic::StatusValuesItemUse,
    };
    int rows = 0;
    // Goes over the whole route table and keeps the rows whose topic is listed above, so a row
    // without a handler is reported with its id.
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        if (std::find(std::begin(topics), std::end(topics), route.topic) != std::end(topics)) {
            ++rows;
            EXPECT_TRUE(route.IsBuilt()) << std::hex << route.id;
        }
    }
    // Without the exact total, the loop would also pass if a topic lost its rows. The number has
    // to follow whenever a row is added to or removed from these topics.
    EXPECT_EQ(rows, 107);
}

} // namespace

namespace {

// 0x992 and 0xA0D switch the pet's auto-feeding off at the server when the out pet is no
// auto-feeding pet (no pet table is loaded here: none is).
TEST(InventoryAutoFeed, AnOutPetThatCannotFeedItselfSwitchesFeedingOff) {
    struct Case {
        WORD id;
        std::uint8_t feeding;
        bool request;
    };
    const Case cases[] = {{0x992, 1, true}, {0x992, 0, false}, {0xA4, 1, false}};
    for (const Case& c : cases) {
        testsupport::DispatchHarness h;
        ASSERT_TRUE(InitNetwork());
        testsupport::ScriptedServer server;
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
        // Holding keeps outgoing bytes in a queue where they can be counted and read. It must be
        // on before the list is dispatched, or the request would leave before the check.
        GetConnection().SetHoldSend(true);
        g_gameState.m_petAutoFeeding = c.feeding;
        // The two layouts mark a pet that is out differently: 0x03 in the newer flags byte, 1 in
        // the older entry. Both must lead to egg index 6.
        const std::vector<BYTE> egg = c.id == 0x992 ? EquipV5(6, 9001, 7, 0, 0, 0x03) : EquipV1(6, 9001, 7, 0, 0, 1);
        h.Arrive(List(c.id, {egg}));
        h.Dispatch();
        EXPECT_EQ(g_gameState.m_petEggIndex, 6);
        const int held = GetConnection().GetHeldQueue().GetSize();
        if (c.request) {
            // The request is 10 bytes: the id 0x2D8 with its low byte first, then the 32-bit
            // values 2 and 0.
            ASSERT_EQ(held, 10) << std::hex << c.id;
            BYTE request[10] = {};
            ASSERT_TRUE(GetConnection().GetHeldQueue().Peek(10, request));
            EXPECT_EQ(std::vector<BYTE>(request, request + 10),
                      (std::vector<BYTE>{0xD8, 0x02, 2, 0, 0, 0, 0, 0, 0, 0}));
        } else {
            EXPECT_EQ(held, 0) << std::hex << c.id << " " << int(c.feeding);
        }
        // Every case opens its own network and connection, so holding, game state, connection and
        // network are undone in this order before the next one starts. A feeding flag or egg index
        // left over would blur the next row.
        GetConnection().SetHoldSend(false);
        g_gameState.Reset();
        DestroyConnection();
        ShutdownNetwork();
    }
}

} // namespace
