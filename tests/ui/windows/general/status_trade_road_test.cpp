// The real path of the status and trade windows: server packets through the game mode's
// dispatch open and fill them, the player's drops and buttons answer with requests, and
// the window manager draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_exchange_accept_wnd.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/general/ui_status_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"

namespace {

using itemtest::Carried;
using itemtest::Request;
using testsupport::PacketBuilder;

// Feeds server packets into the connection and lets the game mode handle them, so that the windows
// are opened and filled by the same dispatch as in a running game. The helpers build the small
// answers that a trade needs more than once.
class StatusTradeRoadTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        g_itemDescTable[1201].identifiedDisplayName = "Knife";
        g_itemDescTable[501].identifiedDisplayName = "Red Potion";
    }
    void TearDown() override {
        g_itemDescTable.clear();
        ItemWindowTest::TearDown();
    }

    // The bytes arrive from the server and the game mode dispatches them.
    static void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
        // Unreceive wants a pointer it may write through, while the caller's bytes are const, so a
        // copy is handed over.
        std::vector<BYTE> copy = bytes;
        // The bytes are put back into the connection as if they had just been received.
        // Dispatching them in the same call means that the windows have already reacted when
        // Arrive returns.
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }
    // The index names what the server answers about: 5 is the inventory item added in the test,
    // and 0 is the zell.
    static std::vector<BYTE> AddResult(std::uint16_t index) { return PacketBuilder(0xEA).U16(index).U8(0).Build(); }
    static std::vector<BYTE> Locked(BYTE side) { return PacketBuilder(0xEC).U8(side).Build(); }
};

// The order is that of a real trade: request, acceptance, the player's item, the partner's item,
// zell with the lock, both lock reports, commit. Each request of the player is followed by the
// server's answer before the next step relies on it.
TEST_F(StatusTradeRoadTest, ATradeRunsFromTheRequestToTheCommitThroughTheRealWindows) {
    g_gameState.m_zell = 500;
    g_gameState.AddInventoryItem(Carried(5, 1201, 4, 1), false);
    // The values are collected while the mode runs and compared after it has ended, when the
    // window is already closed and can no longer be asked.
    struct Seen {
        std::string caption;
        std::size_t ownItems = 0, partnerItems = 0;
        std::int32_t ownZell = 0;
        int tradeButtonY = 0;
        int drawn = 0;
        bool closed = false;
    } seen;
    const std::vector<Request> requests = InGameMode([&](CGameMode& mode) {
        Arrive(mode, PacketBuilder(0xE5).Fixed("Tove", 24).Build());
        EXPECT_NE(g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND), nullptr) << "the request is asked first";
        // The answer packet alone opens the trade window; the test presses no button in the
        // question box. Its 4321 and 33 come back in the partner's caption.
        Arrive(mode, PacketBuilder(0x1F5).U8(3).U32(4321).I16(33).Build());
        auto* window = dynamic_cast<UIExchangeWnd*>(g_windowMgr.GetWindow(WID_EXCHANGEWND));
        // A failed ASSERT leaves just this lambda. The checks after InGameMode still run, on the
        // starting values of seen.
        ASSERT_NE(window, nullptr);
        seen.caption = window->PartnerCaption();

        // One piece dropped from the inventory; the server accepts it.
        window->Move(40, 30);
        mode.BeginItemDrag(1, g_gameState.GetInventoryItem(5), 1, -1);
        // The window was moved to (40, 30), so the drop at (140, 100) lands at (100, 70) inside
        // it.
        EXPECT_TRUE(g_windowMgr.DropAt(140, 100, &mode.m_drag));
        Arrive(mode, AddResult(5));
        // The partner offers two potions.
        Arrive(mode, PacketBuilder(0x80F).U32(501).U8(0).I32(2).U8(1).PadTo(30).Build());
        // The zell and the lock; the server takes the zell and reports both locks.
        window->GetZellEdit()->SetText("120");
        // OK sends two requests, first the 120 zell from the edit box as an offer with index 0 and
        // then the lock. The expected list at the end fixes that order.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        Arrive(mode, AddResult(0));
        // Both sides have to be reported as locked before the Trade button takes the position
        // checked below, 377 - 23 = 354.
        Arrive(mode, Locked(0));
        Arrive(mode, Locked(1));
        seen.ownItems = window->GetOwnItems().size();
        seen.partnerItems = window->GetPartnerItems().size();
        seen.ownZell = g_gameState.m_myTradeZell;
        seen.tradeButtonY = window->GetTradeButton()->GetY();
        g_windowMgr.RenderWindows();
        seen.drawn = CountDrawn(*window);

        window->SendMsg(nullptr, UIM_COMMAND, UIExchangeWnd::CMD_TRADE, 0, 0, 0);
        Arrive(mode, PacketBuilder(0xF0).U8(0).Build());
        g_windowMgr.OnProcess();
        seen.closed = g_windowMgr.GetWindow(WID_EXCHANGEWND) == nullptr;
    });
    EXPECT_EQ(seen.caption, "Tove  Lv33 (" + CGameState::NumberToGlyphString(4321) + ")");
    EXPECT_EQ(seen.ownItems, 1u);
    EXPECT_EQ(seen.partnerItems, 1u);
    EXPECT_EQ(seen.ownZell, 120);
    EXPECT_EQ(seen.tradeButtonY, 377 - 23) << "both offers locked: Trade stands";
    EXPECT_GT(seen.drawn, 0);
    EXPECT_TRUE(seen.closed);
    // The range test picks out the trade messages by number, so it relies on their ids lying
    // between MM_EXCHANGE_ADD and MM_EXCHANGE_COMMIT. Other requests made on the way are left out
    // of the comparison.
    std::vector<Request> trade;
    for (const Request& r : requests) {
        if (r.message >= MM_EXCHANGE_ADD && r.message <= MM_EXCHANGE_COMMIT) {
            trade.push_back(r);
        }
    }
    EXPECT_EQ(
        trade,
        (std::vector<Request>{
            {MM_EXCHANGE_ADD, 5, 1}, {MM_EXCHANGE_ADD, 0, 120}, {MM_EXCHANGE_LOCK, 0, 0}, {MM_EXCHANGE_COMMIT, 0, 0}}));
}

// The window is open before the packets arrive, so the test covers the refresh of an existing
// window and not just its first layout.
TEST_F(StatusTradeRoadTest, StatusPacketsUpdateTheOpenStatusWindow) {
    struct Seen {
        int firstButtonX = 0;
        int afterPointsX = 0;
        std::int32_t strength = 0;
        int drawn = 0;
    } seen;
    InGameMode([&](CGameMode& mode) {
        auto* window = dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUSWND));
        ASSERT_NE(window, nullptr);
        // Status points 0, strength 12 costing 2, the rest 1 costing 2.
        PacketBuilder status(0xBD);
        status.I16(0);
        // Six pairs of bytes, value then cost, in the order of the parameters from 13 on; the
        // first pair gives parameter 13 the value 12. The rest of the 44 bytes is padding.
        for (int k = 0; k < 6; ++k) {
            status.U8(k == 0 ? 12 : 1).U8(2);
        }
        Arrive(mode, status.PadTo(44).Build());
        seen.strength = *g_gameState.FindParam(13);
        // With 0 points and a cost of 2 the raise button is moved to a negative x, outside the
        // window, and not removed. That is why it can still be found by its id.
        seen.firstButtonX =
            testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + 0)->GetX();
        // Three points now cover the cost of 2, so the same button has to come back to x = 79.
        Arrive(mode, PacketBuilder(0xB0).U16(9).I32(3).Build());
        seen.afterPointsX =
            testsupport::ChildWithId<UIBitmapButton>(*window, UIStatusWnd::kFirstRaiseCommand + 0)->GetX();
        g_windowMgr.RenderWindows();
        seen.drawn = CountDrawn(*window);
    });
    EXPECT_EQ(seen.strength, 12);
    EXPECT_EQ(seen.firstButtonX, -261);
    EXPECT_EQ(seen.afterPointsX, 79) << "new status points lay the raise buttons out again";
    EXPECT_GT(seen.drawn, 0);
}

// A trade request from a character id of ten digits shows the code line with eight letters,
// the id's last eight digits.
TEST_F(StatusTradeRoadTest, ATradeRequestFromATenDigitIdShowsEightCodeLetters) {
    // The digits turn into letters one by one: 1 to 9 give A, T, R, E, S, N, V, O, L and 0 gives
    // K. For 4000000001 the last eight digits are 00000001, hence KKKKKKKA. The nine digits of
    // 123456789 all stay and give nine letters.
    struct Case {
        std::uint32_t id;
        const char* line;
    };
    for (const Case c : {Case{4000000001u, "PN : KKKKKKKA     Lv.99"}, Case{1000000000u, "PN : KKKKKKKK     Lv.99"},
                         Case{123456789u, "PN : ATRESNVOL     Lv.99"}}) {
        InGameMode([&](CGameMode& mode) {
            Arrive(mode, PacketBuilder(0x1F4).Fixed("Tove", 24).U32(c.id).I16(99).Build());
            auto* box = dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND));
            ASSERT_NE(box, nullptr);
            const std::vector<std::string> rows = box->GetTextView()->GetRows();
            // Stops before rows[1] is read if the code line is missing or was broken into a
            // further row.
            ASSERT_EQ(rows.size(), 2u) << c.id << ": the code line fits on its own row";
            EXPECT_EQ(rows[1], c.line);
            // The box goes before the next case, so that a later lookup cannot find the one with
            // the previous id.
            g_windowMgr.DeleteWindow(WID_EXCHANGEACCEPTWND);
        });
    }
}

} // namespace
