// Viewed equipment and the equipment options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_packet_fixture.h"
#include "packets/items/item_packets.h"
#include "support/dispatch_harness.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_equip_wnd.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Builds equipment packets by hand, feeds them to a game mode and checks what they leave in
// g_gameState, the window manager and the notice lines. Header writes the viewed character's part
// of a list, and the item entries follow it. The option tests send one small packet each and read
// back the stored option with its notice. The state lives in globals, so tests seed the values
// they compare against before feeding. One test goes through the dispatch harness instead, to
// reach the real window class.
class ViewedEquipPackets : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        // Each id gets a text of its own, so a notice line tells which message was picked.
        LoadMessages({{1358, "equipment hidden"},
                      {1359, "equipment shown"},
                      {2579, "pet feeds"},
                      {2580, "pet fasts"},
                      {2978, "option off"},
                      {2979, "option on"},
                      {3282, "homunculus feeds"},
                      {3283, "homunculus fasts"}});
    }
};

// The header of the viewed-equipment lists: name, job, hair, four looks, two colours, sex.
std::vector<BYTE> Header(bool bodyStyle) {
    PacketBuilder header = PacketBuilder::Entry();
    header.Fixed("Ottilie", 24).I16(4010).I16(7).I16(1).I16(2).I16(3).I16(-4).I16(5).I16(6);
    // The body style stands between the colours and the sex byte. A reader that skipped it would
    // take its low byte, 0xFE, for the sex instead of 1.
    if (bodyStyle) {
        header.I16(-2);
    }
    return header.U8(1).Build();
}

TEST_F(ViewedEquipPackets, AListFillsTheViewedSetsAndTogglesTheWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Both sets start with a stale item, so the empty list below proves that a new list clears
        // the previous gear. Location 2 is slot 1, and costume location 0x400 is costume slot 8.
        SItemRecord old = Item(3, 1201, 4, 1);
        old.wearLocation = 2;
        g_gameState.SetViewedEquipSlots(old);
        old.wearLocation = 0x400;
        g_gameState.SetViewedCostumeEquipSlots(old);

        Feed(mode, List(0x997, {}, Header(false)));
        EXPECT_TRUE(g_gameState.GetViewedEquipSlotItem(1).itemIdText.empty());
        EXPECT_TRUE(g_gameState.GetViewedCostumeEquipSlotItem(8).itemIdText.empty());
        EXPECT_EQ(g_gameState.GetViewedName(), "Ottilie");
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedJob], 4010);
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedHairStyle], 7);
        // The fourth look is negative to check sign extension: read as unsigned it would be 65532.
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedFirstLook + 3], -4);
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedHairColor], 5);
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedClothesColor], 6);
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedSex], 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_EQUIPWND2), nullptr);

        // The last argument is where the item is worn. Item 7 fits location 0x10 but is worn at 0,
        // so slot 4 must stay empty.
        Feed(mode,
             List(0x997, {EquipV5(5, 1202, 4, 2, 2), EquipV5(6, 19500, 5, 0x400, 0x400), EquipV5(7, 2301, 5, 0x10, 0)},
                  Header(false)));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_EQUIPWND2), nullptr) << "a second answer closes the window";
        EXPECT_EQ(g_gameState.GetViewedEquipSlotItem(1).index, 5);
        EXPECT_EQ(g_gameState.GetViewedCostumeEquipSlotItem(8).index, 6);
        EXPECT_TRUE(g_gameState.GetViewedEquipSlotItem(4).itemIdText.empty()) << "not worn: skipped";

        // The window was closed by the second list, so this third one opens it again.
        Feed(mode, List(0xB03, {EquipV6(5, 1202, 4, 2, 2)}, Header(true)));
        EXPECT_NE(g_windowMgr.GetWindow(WID_EQUIPWND2), nullptr);
        EXPECT_EQ(g_gameState.m_viewedBodyStyle, -2);
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedSex], 1);
        EXPECT_EQ(g_gameState.GetViewedEquipSlotItem(1).index, 5);
    });
}

TEST_F(ViewedEquipPackets, TheViewedCharacterIsKeptInTheGameStateWithItsWholeNameField) {
    // The game state's viewed-character record is the one the equipment window draws and a
    // replay snapshot carries; a 24-character name without a terminator stays whole.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        PacketBuilder header = PacketBuilder::Entry();
        // The name fills all 24 bytes, so reading up to a terminator would run on into the job
        // field.
        header.Fixed("TwentyFourCharacterNames", 24).I16(4010).I16(7).I16(1).I16(2).I16(3).I16(-4).I16(5).I16(6);
        Feed(mode, List(0x997, {}, header.U8(0).Build()));
        EXPECT_EQ(g_gameState.GetViewedName(), "TwentyFourCharacterNames");
        EXPECT_EQ(g_gameState.m_viewedLook[CGameState::kViewedSex], 0);
        EXPECT_EQ(g_gameState.m_viewedBodyStyle, 0) << "only the newest list carries a body style";
    });
}

// The list arriving through the real dispatch makes the other player's equipment window,
// which draws the viewed character's look.
TEST_F(ViewedEquipPackets, TheDispatchedListMakesTheViewedEquipmentWindowThatDrawsTheViewedLook) {
    // The test casts the window to UIEquipWnd, so a factory for the real class is registered
    // before the list arrives.
    RegisterWindowClass("UIEquipWnd", [](int) -> UIWindow* { return new UIEquipWnd(); });
    testsupport::DispatchHarness h;
    h.Arrive(List(0x997, {EquipV5(5, 2220, 4, 0x100, 0x100)}, Header(false)));
    h.Dispatch();
    auto* window = dynamic_cast<UIEquipWnd*>(g_windowMgr.GetWindow(WID_EQUIPWND2));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMode(), 1);
    EXPECT_EQ(window->GetHeight(), 167);
    // The look is compared after a render pass, since the claim is about what the window draws.
    g_windowMgr.RenderWindows();
    EXPECT_EQ(window->GetLook()[UIEquipWnd::kJob], 4010);
    EXPECT_EQ(window->GetLook()[UIEquipWnd::kHeadStyle], 7);
    EXPECT_EQ(window->GetLook()[UIEquipWnd::kSex], 1);
    EXPECT_EQ(window->GetLook()[UIEquipWnd::kBodyPalette], 6);
    EXPECT_EQ(window->GetLook()[UIEquipWnd::kHeadPalette], 5);
    EXPECT_EQ(window->HitTestSlot(10, UIEquipWnd::kTopOffset + 20).index, 5) << "the viewed upper head gear";
    // Lists toggle this window, so one left open could be closed by the first list of a later
    // test.
    g_windowMgr.DeleteWindow(WID_EQUIPWND2);
    g_windowMgr.ProcessInput();
}

TEST_F(ViewedEquipPackets, ConfigOptionsByKind) {
    struct Case {
        std::uint32_t kind;
        std::int32_t value;
        std::vector<Line> lines;
    };
    // Kind 1 reads 1 as on but 5 as off, while kind 0 shows for 5 and hides for 0. Kind 4 gives no
    // line and changes none of the four fields.
    const Case cases[] = {
        {0, 5, {{"equipment shown", 0x0064FFFF, 0}}},
        {0, 0, {{"equipment hidden", 0x0064FFFF, 0}}},
        {1, 5, {{"option off", 0x0064FFFF, 0}}},
        {1, 1, {{"option on", 0x0064FFFF, 0}}},
        {2, 3, {{"pet feeds", 0x0064FFFF, 0}}},
        {2, -1, {{"pet fasts", 0x0064FFFF, 0}}},
        {3, 1, {{"homunculus feeds", 0x0064FFFF, 0}}},
        {3, 0, {{"homunculus fasts", 0x0064FFFF, 0}}},
        {4, 1, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // 9 and 7 occur in no case, so a field that still holds them was not written.
            g_gameState.m_equipOpen = 9;
            g_gameState.m_petAutoFeeding = 7;
            g_gameState.m_homunSelfFeeding = 7;
            g_gameState.m_configOption1 = 9;
            Feed(mode, PacketBuilder(0x2D9).U32(c.kind).I32(c.value).Build());
            EXPECT_EQ(TakeLines(), c.lines) << c.kind << " " << c.value;
            EXPECT_EQ(g_gameState.m_equipOpen, c.kind == 0 ? c.value : 9);
            EXPECT_EQ(g_gameState.m_configOption1, c.kind == 1 ? c.value : 9);
            // Kinds 2 and 3 store a flag, so 3 becomes 1 and -1 becomes 0; kinds 0 and 1 store the
            // value as sent.
            EXPECT_EQ(g_gameState.m_petAutoFeeding, c.kind == 2 ? (c.value > 0 ? 1 : 0) : 7);
            EXPECT_EQ(g_gameState.m_homunSelfFeeding, c.kind == 3 ? (c.value > 0 ? 1 : 0) : 7);
        });
    }
}

TEST_F(ViewedEquipPackets, TheEquipOpenOptionRefreshesTheOwnEquipmentWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_EQUIPWND);
        // Drops the messages from making the window, so that the last one read below comes from
        // the packet.
        TakeWindowMsgs("UIEquipWnd");
        Feed(mode, PacketBuilder(0x2DA).U8(1).Build());
        EXPECT_EQ(g_gameState.m_equipOpen, 1);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"equipment shown", 0x0064FFFF, 0}}));
        EXPECT_EQ(TakeWindowMsgs("UIEquipWnd").back(), (WndMsg{UIM_UPDATE, 0, 0, 0}));
    });
}

} // namespace
