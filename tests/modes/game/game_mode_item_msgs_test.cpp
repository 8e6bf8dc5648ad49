// The item and equipment requests and the held item: the packets as a scripted server
// receives them, the guards under a test clock, and where a held thing goes when dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/main_window.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "world/world.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

// Received() gives the sent packets as hex text, so expected bytes are put into the same form; a
// failed comparison then prints readable bytes.
std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }

// A bit of the wear location mask. Item() gives it to each record, and as a four-byte field in a
// request it appears as 2, 0, 0, 0.
constexpr std::uint32_t kWeaponLocation = 0x2;

// Makes an identified inventory record that can go to the weapon location. Fields not set here
// keep their defaults, so a test adds what it needs afterwards, such as wearLocation for a worn
// item or damaged for a broken one.
SItemRecord Item(int index, int itemId, int count) {
    SItemRecord r;
    r.index = index;
    r.SetItemId(itemId);
    r.count = count;
    r.identified = 1;
    r.type = 4;
    r.location = kWeaponLocation;
    return r;
}

// Fixture for the item requests. Messages are sent to a game mode connected to a scripted server;
// Received() hands over the bytes that arrived since it was last called, and TakeLines() does the
// same for chat lines with their colours. Call both after the set-up and before the part under
// test.
class ItemMsgTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        // Short texts stand in for the message table, so a test can tell by its words which
        // message was shown. The text of 3230 starts with a space because the number of seconds is
        // put in front of it.
        LoadMessages({{189, "equipment open"},
                      {657, "ammunition held"},
                      {663, "not while sitting"},
                      {690, "no inventory"},
                      {699, "damaged"},
                      {1696, "bar item"},
                      {1699, "trading"},
                      {3230, " seconds to wait"}});
    }
};

// Each message is sent with its guards out of the way and compared byte for byte. The values have
// differing bytes, so a swapped or shortened field shows up: the account id 0x01020304 goes out as
// 4, 3, 2, 1 and the drop count 300 as 0x2C, 0x01.
TEST_F(ItemMsgTest, EachItemRequestGoesOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 0x01020304;
        g_gameState.AddInventoryItem(Item(5, 1201, 1), false);
        SItemRecord worn = Item(7, 1202, 1);
        worn.wearLocation = kWeaponLocation;
        g_gameState.SetEquipSlots(worn);
        int slots[3];
        // Taking off works by slot number, not by inventory index. The weapon location is turned
        // into its slots, the first of which holds the worn record, and the request then carries
        // that record's index, 7.
        CGameState::LocationToEquipSlots(kWeaponLocation, slots);
        SItemRecord materials[3];
        // Materials are sent as numbers read from their id texts, and the packet has room for
        // three. "1002x" shows that reading stops at the first character that is not a digit
        // (0x03EA), and an empty text gives 0, just as a call without materials does.
        materials[0].itemIdText = "1001";
        materials[1].itemIdText = "1002x";
        materials[2].itemIdText = "";
        SRepairRecord repair;
        repair.index = 0x0A0B;
        repair.itemId = 0x11223344;
        for (int i = 0; i < 17; ++i) {
            repair.rest[i] = static_cast<std::uint8_t>(0x40 + i);
        }
        // The repair packet has 2 bytes of packet id, 2 of index, 4 of item id and the 17
        // remaining record bytes unchanged, 25 in all. The cancelled repair keeps that length:
        // index 0xFFFF followed by 21 zero bytes.
        std::string repairBytes = Bytes({0xFD, 0x01, 0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11});
        for (int i = 0; i < 17; ++i) {
            repairBytes += static_cast<char>(0x40 + i);
        }
        SItemRecord aceItem = Item(9, 1203, 1);
        Received();
        // The lambdas run later, in the loop, and hold references to the records above; Ptr passes
        // a record's address as a message argument, so these locals must live until the loop is
        // done.
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"wear", [&] { mode.SendMsg(MM_EQUIP_ITEM, 5, 0x22, 0, 0); }, Bytes({0x98, 0x09, 5, 0, 0x22, 0, 0, 0})},
            {"plain wear", [&] { mode.SendMsg(MM_EQUIP_PLAIN, 5, 0x10, 0, 0); },
             Bytes({0x98, 0x09, 5, 0, 0x10, 0, 0, 0})},
            {"take off", [&] { EXPECT_EQ(mode.SendMsg(MM_TAKE_OFF_ITEM, slots[0], 0, 0, 0), 1); },
             Bytes({0xAB, 0x00, 7, 0})},
            {"use", [&] { mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0); }, Bytes({0xA7, 0x00, 5, 0, 4, 3, 2, 1})},
            {"drop", [&] { mode.SendMsg(MM_DROP_ITEM, 5, 300, 0, 0); }, Bytes({0x63, 0x03, 5, 0, 0x2C, 0x01})},
            {"identify", [&] { mode.SendMsg(MM_IDENTIFY_ITEM, 6, 0, 0, 0); }, Bytes({0x78, 0x01, 6, 0})},
            {"card targets", [&] { mode.SendMsg(MM_REQ_CARD_TARGETS, 8, 0, 0, 0); }, Bytes({0x7A, 0x01, 8, 0})},
            {"insert a card: b first", [&] { mode.SendMsg(MM_INSERT_CARD, 8, 3, 0, 0); },
             Bytes({0x7C, 0x01, 3, 0, 8, 0})},
            {"make with materials", [&] { mode.SendMsg(MM_MAKE_ITEM, 1750, Ptr(materials), 0, 0); },
             Bytes({0x8E, 0x01, 0xD6, 0x06, 0, 0, 0xE9, 0x03, 0, 0, 0xEA, 0x03, 0, 0, 0, 0, 0, 0})},
            {"make without", [&] { mode.SendMsg(MM_MAKE_ITEM, 1750, 0, 0, 0); },
             Bytes({0x8E, 0x01, 0xD6, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
            {"pick up", [&] { mode.SendMsg(MM_PICKUP_ITEM, 0x0A0B0C0D, 0, 0, 0); },
             Bytes({0x62, 0x03, 0x0D, 0x0C, 0x0B, 0x0A})},
            {"arrows", [&] { mode.SendMsg(MM_MAKE_ARROW, 1770, 0, 0, 0); }, Bytes({0xAE, 0x01, 0xEA, 0x06, 0, 0})},
            {"repair", [&] { mode.SendMsg(MM_REPAIR_ITEM, Ptr(&repair), 0, 0, 0); }, repairBytes},
            {"repair cancelled", [&] { mode.SendMsg(MM_REPAIR_ITEM, -1, 0, 0, 0); },
             Bytes({0xFD, 0x01, 0xFF, 0xFF}) + std::string(21, '\0')},
            {"refine", [&] { mode.SendMsg(MM_REFINE_WEAPON, 77, 0, 0, 0); }, Bytes({0x22, 0x02, 77, 0, 0, 0})},
            {"swap set apply", [&] { mode.SendMsg(MM_SWAP_SET_APPLY, 0, 0, 0, 0); }, Bytes({0x9C, 0x0A})},
            {"swap set item", [&] { mode.SendMsg(MM_ITEM_REQ_ACE, Ptr(&aceItem), 0, 0, 0); },
             Bytes({0xCE, 0x0A, 9, 0})},
        };
        for (const auto& c : cases) {
            // The cases share one game mode, and the server sends no answers. Each case therefore
            // starts with the time stamps far enough back and the pending flags cleared, or a
            // guard set off by one request would hold back the next.
            mode.m_lastEquipTime = m_clock.Now() - 5000;
            mode.m_lastTakeOffTime = m_clock.Now() - 5000;
            mode.m_useItemPending = 0;
            mode.m_dropItemPending = 0;
            mode.m_lastSwapTime = m_clock.Now() - 20000;
            c.send();
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
        EXPECT_EQ(mode.m_insertCardIndex, 8);
    });
}

// Each case lists the bytes that may reach the server and the chat line that may appear; an empty
// string means none. Where a case sends two requests, the expected bytes show whether both or just
// the first got through.
TEST_F(ItemMsgTest, GuardsHoldRequestsBackUnderTheClock) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        g_gameState.AddInventoryItem(Item(5, 1201, 3), false);
        g_gameState.AddInventoryItem(Item(6, 12725, 3), false);
        g_gameState.AddInventoryItem(Item(11, 601, 3), false);
        SItemRecord inSet = Item(12, 1204, 1);
        inSet.wearLocation = kWeaponLocation;
        g_gameState.AddInventoryItem(inSet, false);
        // Item 12 is entered in the swap set at the weapon location. Adding it there again sends
        // nothing, while item 5, not yet in the set, does send its request for the same location.
        g_gameState.PutSwapEquipSet1Item(inSet);
        Received();
        TakeLines();
        const std::string wear5 = Hex(Bytes({0x98, 0x09, 5, 0, 2, 0, 0, 0}));
        const struct {
            const char* what;
            std::function<void()> send;
            std::string hex;
            std::string line;
        } cases[] = {
            {"two wear requests: the second within 2,000 ms",
             [&] {
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
                 // The limit is exact: 1,999 ms after the first request the second is refused, and
                 // in the next case 2,000 ms lets it through.
                 m_clock.Advance(1999);
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
             },
             wear5, ""},
            {"a wear 2,000 ms after the last",
             [&] {
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
                 m_clock.Advance(2000);
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
             },
             wear5 + wear5, ""},
            {"a drop within 2,000 ms of a wear",
             [&] {
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
                 m_clock.Advance(1000);
                 // Drop requests normally come from a held item. The drag is filled in by hand to
                 // show that a drop refused by the 2,000 ms guard still empties the hand.
                 mode.m_drag.source = 1;
                 mode.m_drag.id = 5;
                 mode.SendMsg(MM_DROP_ITEM, 5, 1, 0, 0);
                 EXPECT_EQ(mode.m_drag.source, 0) << "the held item is still let go";
             },
             wear5, ""},
            {"take-off of an empty slot",
             [&] {
                 // A take-off that finds no item returns 0 and leaves the time stamp alone, so it
                 // does not delay a real take-off that follows.
                 const DWORD before = mode.m_lastTakeOffTime;
                 EXPECT_EQ(mode.SendMsg(MM_TAKE_OFF_ITEM, 3, 0, 0, 0), 0);
                 EXPECT_EQ(mode.m_lastTakeOffTime, before);
             },
             "", ""},
            {"item 12725 while stoned",
             [&] {
                 // Item 12725 gets through in body state 1, while the next case shows an ordinary
                 // item refused in body state 4. The four zero bytes after the index are the
                 // account id, which is 0 here.
                 player->m_bodyState = 1;
                 mode.SendMsg(MM_USE_ITEM, 6, 0, 0, 0);
             },
             Hex(Bytes({0xA7, 0x00, 6, 0, 0, 0, 0, 0})), ""},
            {"another item while stoned",
             [&] {
                 player->m_bodyState = 4;
                 mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
             },
             "", ""},
            {"item 601 while sitting",
             [&] {
                 player->m_state = 6;
                 mode.SendMsg(MM_USE_ITEM, 11, 0, 0, 0);
             },
             "", "not while sitting"},
            {"a second use before the answer",
             [&] {
                 // The first use marks the request as pending. No answer arrives in this case, so
                 // the second is held back however much time passes.
                 mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
                 mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
             },
             Hex(Bytes({0xA7, 0x00, 5, 0, 0, 0, 0, 0})), ""},
            {"a swap-set item already in its place", [&] { mode.SendMsg(MM_SWAP_SET_ADD, 12, 2, 0, 0); }, "", ""},
            {"a swap-set item not yet in its place", [&] { mode.SendMsg(MM_SWAP_SET_ADD, 5, 2, 0, 0); },
             Hex(Bytes({0x97, 0x0A, 5, 0, 2, 0, 0, 0})), ""},
            {"306 nine seconds after 305",
             [&] {
                 // Applying the whole set starts a wait of 10 seconds. After 9,000 ms a single
                 // swap is refused and the line names the 1 second left; the next case shows that
                 // a single swap does not start such a wait.
                 mode.SendMsg(MM_SWAP_SET_APPLY, 0, 0, 0, 0);
                 m_clock.Advance(9000);
                 mode.SendMsg(MM_ITEM_REQ_ACE, Ptr(&inSet), 0, 0, 0);
             },
             Hex(Bytes({0x9C, 0x0A})), "1 seconds to wait"},
            {"305 right after 306: a single swap starts no wait",
             [&] {
                 mode.SendMsg(MM_ITEM_REQ_ACE, Ptr(&inSet), 0, 0, 0);
                 mode.SendMsg(MM_SWAP_SET_APPLY, 0, 0, 0, 0);
             },
             Hex(Bytes({0xCE, 0x0A, 12, 0})) + Hex(Bytes({0x9C, 0x0A})), ""},
            {"wearing while the trade is open",
             [&] {
                 g_windowMgr.MakeWindow(WID_EXCHANGEWND);
                 mode.SendMsg(MM_EQUIP_ITEM, 5, 2, 0, 0);
                 // The trade window is closed within the case because the loop resets times and
                 // states but no windows.
                 g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
             },
             "", "trading"},
        };
        for (const auto& c : cases) {
            mode.m_lastEquipTime = m_clock.Now() - 5000;
            mode.m_useItemPending = 0;
            mode.m_dropItemPending = 0;
            // Several cases change the player's body state or make the character sit; without this
            // reset their refusals would carry over to later cases.
            player->m_bodyState = 0;
            player->m_state = 0;
            mode.m_lastSwapTime = m_clock.Now() - 20000;
            c.send();
            EXPECT_EQ(Received(), c.hex) << c.what;
            const auto lines = TakeLines();
            if (c.line.empty()) {
                EXPECT_TRUE(lines.empty()) << c.what;
            } else {
                ASSERT_EQ(lines.size(), 1u) << c.what;
                EXPECT_EQ(lines[0].first, c.line) << c.what;
                // The waiting line has a colour of its own, 0xC8FF00; the other refusals use 0xFF.
                EXPECT_EQ(lines[0].second, c.line == "1 seconds to wait" ? 0xC8FF00u : 0xFFu) << c.what;
            }
        }
    });
}

// A character whose record says it is stoned is stoned on the map: it uses no item until the
// server's option state frees it.
TEST_F(ItemMsgTest, ACharacterEnteringTheMapStonedUsesNoItemUntilFreed) {
    // The state is set before the game mode starts, because CreatePlayer takes the character's
    // body state from this record. The assignment at the end of the test puts the global back to 0
    // for the tests that follow.
    g_gameState.m_bodyState = 1;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 2000001;
        mode.GetWorld()->CreatePlayer();
        g_gameState.AddInventoryItem(Item(5, 1201, 3), false);
        Received();
        mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "stoned";
        // The fields are account id, body state, a second state, the option bits and one last
        // byte. The account id must be the one set above for the packet to apply to this
        // character; 2000001 is 0x1E8481, the 0x81, 0x84, 0x1E, 0 in the use request.
        std::vector<BYTE> freed = testsupport::PacketBuilder(0x229).U32(2000001).I16(0).I16(0).U32(0).U8(0).Build();
        GetConnection().Unreceive(static_cast<int>(freed.size()), freed.data());
        mode.DispatchPackets();
        mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0xA7, 0x00, 5, 0, 0x81, 0x84, 0x1E, 0})));
    });
    g_gameState.m_bodyState = 0;
}

// A use request the server left unanswered while the character was held (stone, frozen,
// stunned, asleep) or hidden no longer blocks the next one once the server frees it.
TEST_F(ItemMsgTest, LeavingAHeldOrHiddenStateLetsTheNextItemUseGo) {
    // Four cases hold the character through the body state and one hides it through option bit
    // 0x2. Leaving either kind of state has to release the pending use, so each case goes through
    // the same steps: use, held, refused, freed, use again.
    const struct {
        const char* what;
        std::int16_t body;
        std::uint32_t option;
    } cases[] = {
        {"stone", 1, 0}, {"frozen", 2, 0}, {"stunned", 3, 0}, {"asleep", 4, 0}, {"hidden", 0, 0x2},
    };
    // Puts a state packet into the connection. It takes effect at the next DispatchPackets, so
    // each call must be followed by one before the next item use.
    const auto state = [](std::int16_t body, std::uint32_t option) {
        std::vector<BYTE> bytes =
            testsupport::PacketBuilder(0x229).U32(2000001).I16(body).I16(0).U32(option).U8(0).Build();
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
    };
    const std::string useRequest = Hex(Bytes({0xA7, 0x00, 5, 0, 0x81, 0x84, 0x1E, 0}));
    for (const auto& c : cases) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            g_gameState.m_accountId = 2000001;
            mode.GetWorld()->CreatePlayer();
            g_gameState.AddInventoryItem(Item(5, 1201, 3), false);
            Received();
            mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
            EXPECT_EQ(Received(), useRequest) << c.what;
            // The server holds the character and drops the request; a second press waits.
            state(c.body, c.option);
            mode.DispatchPackets();
            mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
            EXPECT_EQ(Received(), "") << c.what << ": the first request is still waited for";
            // Zero in both the body state and the option frees the character. No answer to the
            // first use was ever delivered, so it is this change of state that ends the waiting.
            state(0, 0);
            mode.DispatchPackets();
            mode.SendMsg(MM_USE_ITEM, 5, 0, 0, 0);
            EXPECT_EQ(Received(), useRequest) << c.what << ": freed, the character uses the item";
        });
    }
}

// Two reasons for not sending a wear request, told apart by the time stamp. A damaged item in the
// target slot refuses it and leaves the stamp as it was; a confirmation opens a window and sets
// the stamp although nothing has been sent yet.
TEST_F(ItemMsgTest, AWornDamagedItemAndAConfirmedItemSendNoWearRequest) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        SItemRecord worn = Item(7, 1202, 1);
        worn.wearLocation = kWeaponLocation;
        worn.damaged = 1;
        g_gameState.SetEquipSlots(worn);
        SItemRecord asked = Item(5, 1201, 1);
        asked.equipConfirmType = 1;
        g_gameState.AddInventoryItem(asked, false);
        Received();
        TakeLines();
        const DWORD stamp = mode.m_lastEquipTime;
        mode.SendMsg(MM_EQUIP_ITEM, 5, kWeaponLocation, 0, 0);
        EXPECT_EQ(Received(), "");
        const auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, "damaged");
        EXPECT_EQ(mode.m_lastEquipTime, stamp) << "refused: no time stamp";

        // With the worn item repaired the damage check passes, and the same call now gets as far
        // as the confirmation asked for by equipConfirmType.
        worn.damaged = 0;
        g_gameState.SetEquipSlots(worn);
        mode.SendMsg(MM_EQUIP_ITEM, 5, kWeaponLocation, 0, 0);
        EXPECT_EQ(Received(), "") << "the confirmation window sends the request itself";
        EXPECT_NE(g_windowMgr.GetWindow(WID_YOURITEMWND), nullptr);
        EXPECT_EQ(mode.m_lastEquipTime, m_clock.Now());
    });
}

// ---- The held item and skill ----

TEST_F(ItemMsgTest, AnInventoryItemDroppedOnTheWorld) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Item(5, 1201, 1), false);
        g_gameState.AddInventoryItem(Item(6, 1202, 4), false);
        // Drops from the inventory need the item window to be open; with it closed they end in a
        // chat line, as the next test shows. The count window is made beforehand so that the test
        // can find it.
        g_windowMgr.MakeWindow(WID_ITEMWND);
        g_windowMgr.MakeWindow(WID_ITEMDROPCNTWND);
        Received();

        mode.BeginItemDrag(1, g_gameState.GetInventoryItem(5), 1, 0);
        EXPECT_EQ(mode.m_drag.name, "1201");
        // The point (-5000, -5000) lies outside every window, so the drop goes to the world.
        mode.SendMsg(MM_DROP_HELD, -5000, -5000, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x63, 0x03, 5, 0, 1, 0}))) << "a count of 1 goes at once";
        EXPECT_EQ(mode.m_drag.source, 0);

        // The first drop still waits for its answer, which does not come here. Clearing the flag
        // lets the second drop through.
        mode.m_dropItemPending = 0;
        mode.BeginItemDrag(1, g_gameState.GetInventoryItem(6), 4, 1);
        mode.SendMsg(MM_DROP_HELD, -5000, -5000, 0, 0);
        EXPECT_EQ(Received(), "") << "more than one: the count window asks first";
        UIWindow* counter = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND);
        ASSERT_NE(counter, nullptr);
        EXPECT_NE(counter->GetShow(), 0);
        // The item stays held while the count window asks. This message gives just the number, 3
        // of the 4 held, and the index 6 in the packet comes from the held item.
        mode.SendMsg(MM_DROP_HELD_COUNT, 3, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x63, 0x03, 6, 0, 3, 0})));
    });
}

// In each case nothing is sent and the hand is empty afterwards. What differs is the reply: a chat
// line, a message box for the equipped ammunition, or nothing visible, marked here by a null line.
TEST_F(ItemMsgTest, DropsThatTheWorldDoesNotTake) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Item(5, 1201, 1), false);
        g_gameState.AddInventoryItem(Item(8, 1750, 30), false);
        g_gameState.SetAmmoIndex(8);
        g_windowMgr.MakeWindow(WID_ITEMWND);
        Received();
        TakeLines();
        const struct {
            const char* what;
            std::function<void()> prepare;
            int source;
            int index;
            const char* line;
        } cases[] = {
            {"within 2,000 ms of a wear", [&] { mode.m_lastEquipTime = m_clock.Now() - 1999; }, 1, 5, nullptr},
            {"the trade window open", [&] { g_windowMgr.MakeWindow(WID_EXCHANGEWND); }, 1, 5, nullptr},
            {"the equipment window open", [&] { g_windowMgr.MakeWindow(WID_EQUIPWND); }, 1, 5, "equipment open"},
            {"the equipped ammunition", [] {}, 1, 8, nullptr},
            {"an item from the short-cut bar", [] {}, 7, 5, "bar item"},
            {"the item window closed", [] { g_windowMgr.DeleteWindow(WID_ITEMWND); }, 1, 5, "no inventory"},
        };
        for (const auto& c : cases) {
            mode.m_lastEquipTime = m_clock.Now() - 5000;
            c.prepare();
            mode.BeginItemDrag(c.source, g_gameState.GetInventoryItem(c.index), 1, 0);
            // A message box normally waits for the player's click. With the quit flag set it
            // returns at once, so the ammunition case cannot block; the flag is cleared right
            // after the drop to keep it from affecting anything else.
            g_sysQuit = 1; // a box answers at once
            mode.SendMsg(MM_DROP_HELD, -5000, -5000, 0, 0);
            g_sysQuit = 0;
            EXPECT_EQ(Received(), "") << c.what;
            EXPECT_EQ(mode.m_drag.source, 0) << c.what;
            const auto lines = TakeLines();
            if (c.line == nullptr) {
                EXPECT_TRUE(lines.empty()) << c.what;
            } else {
                ASSERT_EQ(lines.size(), 1u) << c.what;
                EXPECT_EQ(lines[0].first, c.line) << c.what;
            }
            g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
            g_windowMgr.DeleteWindow(WID_EQUIPWND);
        }
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        ASSERT_NE(box, nullptr) << "the ammunition shows its box";
        EXPECT_EQ(box->GetTextFormat(), "ammunition held");
        EXPECT_EQ(box->GetCaption(), "message");
    });
}

// The skill is dragged from source 7, the short-cut bar. An item dropped from there shows a line,
// but a skill is just let go. Kind 1 marks the held thing as a skill, and its resource name is a
// folder prefix followed by the skill's name.
TEST_F(ItemMsgTest, ASkillDroppedOutsideTheShortCutBarLeavesIt) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.BeginSkillDrag(7, 28, "AL_HEAL", 3, 4);
        EXPECT_EQ(mode.m_drag.kind, 1);
        EXPECT_EQ(mode.m_drag.level, 3);
        EXPECT_EQ(mode.m_drag.resourceName, "\xBE\xC6\xC0\xCC\xC5\xDB\\AL_HEAL");
        TakeLines();
        mode.SendMsg(MM_DROP_HELD, -5000, -5000, 0, 0);
        EXPECT_EQ(mode.m_drag.source, 0);
        EXPECT_TRUE(TakeLines().empty()) << "a skill shows no line";
    });
}

} // namespace
