// Swap-equipment set results and lists, refine materials and the swap result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/game/game_mode_msg_ids.h"
#include "store_packet_fixture.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

constexpr DWORD kRed = 0x000000FF;
// Colour of the lines for a successful put or removal; those lines also have kind 6, where the
// refusals use kRed and kind 0.
constexpr DWORD kSwapColour = 0x00C8FF00;
// In the first set the slot is the position of the mask's bit: 1 << 8 is 256 and 1 << 4 is 16. The
// costume mask is 1 << 10 yet belongs to slot 8, so the second set needs its own mapping.
constexpr std::uint32_t kHeadMask = 256;     // slot 8
constexpr std::uint32_t kCostumeMask = 1024; // the costume head: slot 8 of the second set
constexpr std::uint32_t kArmorMask = 16;     // slot 4

// Adds the two swap sets to the state that is cleared around each test, since StorePacketTest does
// not touch them. Tests put items in the inventory, feed results or lists that refer to them by
// index, and read the sets back through SlotIndex.
class SwapSetupPackets : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        // The texts 3143 and 3144 start with a space because they follow directly after the item's
        // name.
        LoadMessages({{3009, "busy"}, {3033, "put failed"}, {3040, "swap failed"}, {3143, " put"}, {3144, " removed"}});
        g_gameState.ClearSwapEquipSet1();
        g_gameState.ClearSwapEquipSet2();
    }
    void TearDown() override {
        g_gameState.ClearSwapEquipSet1();
        g_gameState.ClearSwapEquipSet2();
        StorePacketTest::TearDown();
    }
    // Gives the inventory index held in a slot, where 0 means empty; the test items therefore use
    // indices other than 0. Any set number but 1 reads the second set.
    static int SlotIndex(int set, unsigned slot) {
        return (set == 1 ? g_gameState.GetSwapEquipSet1Item(slot) : g_gameState.GetSwapEquipSet2Item(slot)).index;
    }
};

// Putting (0xA98) and removing (0xA9A) share this layout, so the id alone tells them apart.
std::vector<BYTE> SwapResult(WORD id, std::uint16_t index, std::uint32_t mask, std::uint16_t result) {
    return PacketBuilder(id).U16(index).U32(mask).U16(result).Build();
}

// Result 0 puts the item into the set that the mask belongs to and prints its name. Results 1 and
// 3 print a refusal and leave both sets empty.
TEST_F(SwapSetupPackets, PutResultsFillTheSetOfTheMaskOrShowTheirMessage) {
    struct Case {
        std::uint32_t mask;
        std::uint16_t result;
        int set; // 0: no set changes
        unsigned slot;
        std::string line;
        DWORD colour;
        int kind;
    };
    const Case cases[] = {
        {kHeadMask, 0, 1, 8, "@ put", kSwapColour, 6},
        {kCostumeMask, 0, 2, 8, "@ put", kSwapColour, 6},
        {kHeadMask, 3, 0, 8, "busy", kRed, 0},
        {kHeadMask, 1, 0, 8, "put failed", kRed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " result " << c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Without this the first case's item would still be in slot 8 of set 1 when the
            // costume case expects that slot to be empty.
            g_gameState.ClearSwapEquipSet1();
            g_gameState.ClearSwapEquipSet2();
            g_gameState.AddInventoryItem(Item(7, 2220, 5, 1), false);
            const std::string name = g_gameState.GetInventoryItem(7).GetDisplayName();
            Feed(mode, SwapResult(0xA98, 7, c.mask, c.result));
            // Both sets are checked in every case, so an item landing in the wrong set is caught
            // as well as one that is missing.
            EXPECT_EQ(SlotIndex(1, c.slot), c.set == 1 ? 7 : 0);
            EXPECT_EQ(SlotIndex(2, c.slot), c.set == 2 ? 7 : 0);
            // A leading @ is replaced by the item's display name, which is known only at run time:
            // "@ put" becomes the name followed by " put".
            const std::string text = c.line[0] == '@' ? name + c.line.substr(1) : c.line;
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{text, c.colour, c.kind}}));
        });
    }
}

// Result 1 is the case to watch: it prints the busy line and yet empties the slot. Result 2 keeps
// the item and prints nothing.
TEST_F(SwapSetupPackets, RemoveResultsEmptyTheSlotsOfTheMask) {
    struct Case {
        std::uint32_t mask;
        std::uint16_t result;
        bool removed;
        std::string line;
        DWORD colour;
        int kind;
    };
    const Case cases[] = {
        {kHeadMask, 0, true, "@ removed", kSwapColour, 6},
        {kCostumeMask, 0, true, "@ removed", kSwapColour, 6},
        {kHeadMask, 1, true, "busy", kRed, 0},
        {kHeadMask, 2, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " result " << c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.AddInventoryItem(Item(7, 2220, 5, 1), false);
            // Fills the slot through the put packet; the line it prints is then dropped so that
            // only the removal's output is compared.
            Feed(mode, SwapResult(0xA98, 7, c.mask, 0));
            TakeLines();
            const int set = c.mask == kCostumeMask ? 2 : 1;
            // Without a filled slot the later check for 0 would pass even if the removal did
            // nothing.
            ASSERT_EQ(SlotIndex(set, 8), 7);
            Feed(mode, SwapResult(0xA9A, 7, c.mask, c.result));
            EXPECT_EQ(SlotIndex(set, 8), c.removed ? 0 : 7);
            const std::string name = g_gameState.GetInventoryItem(7).GetDisplayName();
            // One case has no line at all, so emptiness is tested before the first character is
            // looked at.
            const std::string text = !c.line.empty() && c.line[0] == '@' ? name + c.line.substr(1) : c.line;
            std::vector<Line> expected;
            if (!c.line.empty()) {
                expected.push_back({text, c.colour, c.kind});
            }
            EXPECT_EQ(TakeLines(), expected);
        });
    }
}

// Each entry is an inventory index and a mask, 6 bytes together. With no entries the packet
// consists of its header alone.
std::vector<BYTE> SwapList(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& entries) {
    PacketBuilder packet(0xA9B, true);
    for (const auto& [index, mask] : entries) {
        packet.U16(index).U32(mask);
    }
    return packet.Build();
}

TEST_F(SwapSetupPackets, TheWholeListStopsAtAMissingItem) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(7, 2220, 5, 1), false);
        g_gameState.AddInventoryItem(Item(9, 2301, 4, 1), false);
        g_gameState.AddInventoryItem(Item(11, 19500, 5, 1), false);
        // Occupies slot 4 beforehand. The list never manages to fill that slot, so finding it
        // empty afterwards proves that the old sets were cleared before the entries were read.
        Feed(mode, SwapResult(0xA98, 9, kArmorMask, 0));
        ASSERT_EQ(SlotIndex(1, 4), 9);

        // The second entry names an item the player does not have.
        Feed(mode, SwapList({{7, kHeadMask}, {40, kArmorMask}, {11, kCostumeMask}}));
        // Item 7 comes before the missing index 40 and is kept. Item 11 is in the inventory, but
        // its entry comes after the gap and is not reached.
        EXPECT_EQ(SlotIndex(1, 8), 7);
        EXPECT_EQ(SlotIndex(1, 4), 0) << "the sets were emptied first";
        EXPECT_EQ(SlotIndex(2, 8), 0) << "the entry after the missing item is not read";

        // An empty list and the clearing notice leave both sets empty.
        Feed(mode, SwapList({}));
        EXPECT_EQ(SlotIndex(1, 8) + SlotIndex(2, 8), 0);
        // Fills slot 8 again so that the clearing notice has something to remove.
        Feed(mode, SwapList({{7, kHeadMask}}));
        Feed(mode, PacketBuilder(0xAC8).Build());
        EXPECT_EQ(SlotIndex(1, 8), 0);
    });
}

// A successful swap prints nothing and requests the action again only if the player is not idle.
// Results 1 and 5 each print a refusal.
TEST_F(SwapSetupPackets, TheSwapResultRepeatsTheActionOnlyWhileThePlayerActs) {
    RunInGameMode([&](CGameMode& mode) {
        noticetest::RecordingPlayer* player = PreparePlayer(mode);
        player->m_state = 0;
        // The target is set while the player is idle, so the missing request in the first half is
        // due to the state and not to the lack of a target.
        player->m_actionTargetId = 3000;
        Feed(mode, PacketBuilder(0xA9D).U16(0).Build());
        EXPECT_EQ(noticetest::NoticeTest::TakeLines().size(), 0u);
        int requests = 0;
        for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
            requests += msg.message == MM_REQ_ACTION ? 1 : 0;
        }
        EXPECT_EQ(requests, 0) << "the player stands idle";

        player->m_state = 1;
        Feed(mode, PacketBuilder(0xA9D).U16(0).Build());
        std::vector<gamemodetest::ModeMsg> sent;
        for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
            if (msg.message == MM_REQ_ACTION) {
                sent.push_back(msg);
            }
        }
        // The log still covers the first packet, but that one was shown to add no request, so this
        // single one comes from the second.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].a, 3);
        // The request goes to the stored target, 3000.
        EXPECT_EQ(sent[0].b, 3000);

        Feed(mode, PacketBuilder(0xA9D).U16(1).Build());
        Feed(mode, PacketBuilder(0xA9D).U16(5).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"busy", kRed, 0}, {"swap failed", kRed, 0}}));
    });
}

// Builds an offer whose values follow from the position: entry 1 has id 6001, count 11 and price
// 2000. The count is a single byte and wraps from entry 246 on, which does not matter to tests
// that look at the first five.
std::vector<BYTE> Materials(std::int16_t index, BYTE value, int count) {
    PacketBuilder packet(0xAA2, true);
    packet.I16(index).U8(value);
    for (int i = 0; i < count; ++i) {
        packet.U32(6000 + static_cast<std::uint32_t>(i))
            .U8(static_cast<BYTE>(10 + i))
            .U32(1000 * static_cast<std::uint32_t>(i + 1));
    }
    return packet.Build();
}

// The packet fills a refining window that is already open but never opens one itself. A refused
// offer must leave the contents of the earlier one as they were.
TEST_F(SwapSetupPackets, RefineMaterialsReachOnlyAnOpenRefiningWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SItemRecord knife = Item(5, 1201, 4, 1);
        g_gameState.AddInventoryItem(knife, false);
        Feed(mode, Materials(5, 2, 2));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_REFININGWND), nullptr) << "not made here";

        // The cast gives access to the real window's getters; it works because the fixture
        // registers the real class under this name.
        auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.MakeWindow(WID_REFININGWND));
        ASSERT_NE(refining, nullptr);
        Feed(mode, Materials(5, 2, 2));
        EXPECT_EQ(refining->GetStateValue(), UIRefiningWnd::STATE_READY);
        EXPECT_EQ(refining->GetItem().index, 5);
        // This is the byte that follows the index in the packet.
        EXPECT_EQ(refining->GetProtectionCount(), 2);
        EXPECT_EQ(refining->GetMaterials(), (std::vector<SRefineMaterial>{{6000, 10, 1000}, {6001, 11, 2000}}));
        Feed(mode, Materials(-1, 0, 1));
        EXPECT_EQ(refining->GetItem().index, 5) << "the index is signed: -1 is no item";
        // Still the two materials of the earlier offer; the refused packet carried only one.
        EXPECT_EQ(refining->GetMaterials().size(), 2u);
    });
}

// The counts are chosen around the range of a byte: cut to 8 bits, 256 would become 0, 261 would
// become 5 and 300 would become 44. All three must give the first five entries, ids 6000 to 6004,
// and a ready window.
TEST_F(SwapSetupPackets, AnOfferClaimingHundredsOfEntriesGivesTheWindowTheFirstFive) {
    for (int count : {256, 261, 300}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.AddInventoryItem(Item(5, 1201, 4, 1), false);
            auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.MakeWindow(WID_REFININGWND));
            ASSERT_NE(refining, nullptr);
            Feed(mode, Materials(5, 0, count));
            EXPECT_EQ(refining->GetStateValue(), UIRefiningWnd::STATE_READY) << count;
            ASSERT_EQ(refining->GetMaterials().size(), 5u) << count;
            EXPECT_EQ(refining->GetMaterials().front().itemId, 6000u) << count;
            EXPECT_EQ(refining->GetMaterials().back().itemId, 6004u) << count;
        });
    }
}

} // namespace
