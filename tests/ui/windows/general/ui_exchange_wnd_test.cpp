// The trade window: the zell entry, locking and concluding, the buttons that drop away,
// drops from the inventory (one piece, a stack through the amount prompt, after the lock),
// the partner caption, the rows a damaged pet egg gives away, the window-state chunks and
// the mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "graphics/dc.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/test_chat_window.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

namespace {

using itemtest::Carried;

// The trade flags as the window's own replay snapshot gives them, by chunk tag.
std::map<WORD, std::int32_t> SnapshotFlags(UIExchangeWnd& window) {
    // The reader is given only a pointer and a size, so the bytes stay in a local vector for the
    // whole walk.
    const std::vector<BYTE> bytes = window.MakeSnapshot();
    CWndStateReader reader(bytes.data(), bytes.size(), UIExchangeWnd::kChunkBegin);
    std::map<WORD, std::int32_t> flags;
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // The two bounds pick the flag chunks by their tags, so the partner's name and the other
        // chunks are passed over. A tag added between the bounds would be copied as a 32-bit flag
        // too. A flag that is absent from the snapshot reads as 0 in the tests, because indexing a
        // map creates a zero.
        if (header.tag >= UIExchangeWnd::kChunkOwnLocked && header.tag <= UIExchangeWnd::kChunkCancelPressed) {
            CopyWndStateChunk(data, header.length, flags[header.tag]);
        }
    }
    return flags;
}
using itemtest::Request;

// A button in use stands at y 377 - 23 = 354. One that is taken away is moved 120 further down to
// 474 and stays a child of the window, so the tests tell the two states apart by GetY alone.
constexpr int kButtonsY = 377 - 23;
constexpr int kDroppedY = kButtonsY + 120;

// Fixture for the trade window. It names the three items the tests trade and puts the shared
// tables back afterwards. Most tests open the window through Open and, inside a game mode, compare
// the recorded requests after TradeRequests has filtered them.
class ExchangeWndTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        g_itemDescTable[1201].identifiedDisplayName = "Knife";
        g_itemDescTable[501].identifiedDisplayName = "Red Potion";
        g_itemDescTable[9001].identifiedDisplayName = "Egg";
    }
    void TearDown() override {
        // The description table and the service type are globals that outlive a test, so both are
        // put back before the base fixture takes down the rest.
        g_itemDescTable.clear();
        g_clientInfo.ServiceType = 0;
        ItemWindowTest::TearDown();
    }

    // The cast gives null both when no window was made and when it is of another type, so callers
    // check the result before using it.
    static UIExchangeWnd* Open() { return dynamic_cast<UIExchangeWnd*>(g_windowMgr.MakeWindow(WID_EXCHANGEWND)); }

    // The requests of the trade, without the drag's cancels.
    static std::vector<Request> TradeRequests(const std::vector<Request>& all) {
        // Five messages pass, in the order they were sent, and the rest of the game mode's traffic
        // is dropped. MM_CANCEL_DRAG is one of the five, which is why the drop test lists the
        // ended drags among its expected requests.
        std::vector<Request> out;
        for (const Request& r : all) {
            if (r.message == MM_EXCHANGE_ADD || r.message == MM_EXCHANGE_LOCK || r.message == MM_EXCHANGE_COMMIT ||
                r.message == MM_EXCHANGE_CANCEL || r.message == MM_CANCEL_DRAG) {
                out.push_back(r);
            }
        }
        return out;
    }
};

TEST_F(ExchangeWndTest, TheTypedZellIsOfferedWithinWhatThePlayerHolds) {
    struct Case {
        const char* typed;
        int held, offered, expected;
    };
    // The typed amount is added to what is already offered and the sum is kept between 0 and the
    // zell held: 300 typed on top of 200 gives 500, 5000 out of 1000 gives 1000, and -50 gives 0.
    // Text without a number counts as 0, and a number too large for 32 bits still ends at the 70
    // held.
    const Case cases[] = {
        {"-50", 1000, 0, 0},     {"5000", 1000, 0, 1000}, {"300", 1000, 0, 300},
        {"300", 1000, 200, 500}, {"abc", 1000, 0, 0},     {"99999999999", 70, 0, 70},
    };
    for (const Case& c : cases) {
        g_gameState.m_zell = c.held;
        g_gameState.m_myTradeZell = c.offered;
        const auto requests = TradeRequests(InGameMode([&](CGameMode&) {
            UIExchangeWnd* window = Open();
            // A failed ASSERT inside the lambda leaves only the lambda, so the comparison of the
            // requests after it still runs. This holds for the other tests that work inside a game
            // mode as well.
            ASSERT_NE(window, nullptr);
            window->GetZellEdit()->SetText(c.typed);
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
        }));
        // The zell goes out under index 0, where a dropped item carries its inventory index. The
        // offer has to come before the lock, so the order of the two requests is part of the
        // check.
        EXPECT_EQ(requests, (std::vector<Request>{{MM_EXCHANGE_ADD, 0, c.expected}, {MM_EXCHANGE_LOCK, 0, 0}}))
            << c.typed << " of " << c.held;
    }
}

TEST_F(ExchangeWndTest, OkLocksOnceAndTheEditLeavesOnlyWhenTheServerConfirms) {
    g_gameState.m_zell = 100;
    // The chat window is made before the trade so that it can record what it is sent when the lock
    // is confirmed.
    auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    UIEditCtrl* edit = nullptr;
    const auto requests = TradeRequests(InGameMode([&](CGameMode&) {
        UIExchangeWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The pointer is kept because GetZellEdit gives null after the confirmation, while the
        // control itself lives on as a child and still has to be examined.
        edit = window->GetZellEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetText(), "0");
        EXPECT_EQ(g_windowMgr.GetFocus(), edit);
        edit->SetText("40");
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(window->GetZellEdit(), edit) << "the edit stays until the server confirms";
        EXPECT_EQ(edit->GetY(), 330);
        // The second OK comes before any confirmation and must add nothing: the expected list
        // holds one offer of 40 and one lock.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // Cleared just before the confirmation, so that the count at the end covers only what the
        // confirmation and the steps after it send to the chat.
        chat->messages.clear();
        window->SendMsg(nullptr, UIExchangeWnd::UIM_OWNLOCKED, 0, 0, 0, 0);
        EXPECT_EQ(window->GetZellEdit(), nullptr);
        EXPECT_EQ(edit->GetParent(), window) << "still a child, out of sight";
        EXPECT_EQ(edit->GetY(), 500);
        EXPECT_NE(g_windowMgr.GetFocus(), edit);
        EXPECT_EQ(window->GetOkButton()->GetY(), kDroppedY);
        // With the edit gone, the zell command has nothing to work on and must pass without a
        // request.
        window->SendMsg(nullptr, UIM_COMMAND, UIExchangeWnd::CMD_ZELL, 0, 0, 0);
    }));
    EXPECT_EQ(requests, (std::vector<Request>{{MM_EXCHANGE_ADD, 0, 40}, {MM_EXCHANGE_LOCK, 0, 0}}));
    int focusRequests = 0;
    for (const auto& message : chat->messages) {
        focusRequests += message.message == 54 ? 1 : 0;
    }
    EXPECT_EQ(focusRequests, 1) << "the chat input takes the focus";
}

TEST_F(ExchangeWndTest, TheTradeButtonStandsOnlyWhileBothOffersAreLockedAndTradeIsNotPressed) {
    struct Step {
        int message;
        int okY, tradeY;
    };
    // The steps build on each other in one window, and message 0 checks the state just after
    // opening. The partner's lock alone changes no button. The own lock then drops OK to 474 and
    // raises Trade to 354, and pressing Trade drops that as well. Cancel stays at 354 throughout.
    const Step steps[] = {
        {0, kButtonsY, kDroppedY},
        {UIExchangeWnd::UIM_PARTNERLOCKED, kButtonsY, kDroppedY},
        {UIExchangeWnd::UIM_OWNLOCKED, kDroppedY, kButtonsY},
        {UIM_COMMAND, kDroppedY, kDroppedY}, // Trade pressed
    };
    const auto requests = TradeRequests(InGameMode([&](CGameMode&) {
        UIExchangeWnd* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetOkButton()->GetX(), 3);
        EXPECT_EQ(window->GetTradeButton()->GetX(), 260);
        EXPECT_EQ(window->GetCancelButton()->GetX(), 510);
        for (const Step& step : steps) {
            // A button press needs its command id as an argument, whereas the two lock messages
            // are sent bare.
            if (step.message == UIM_COMMAND) {
                window->SendMsg(nullptr, UIM_COMMAND, UIExchangeWnd::CMD_TRADE, 0, 0, 0);
            } else if (step.message != 0) {
                window->SendMsg(nullptr, step.message, 0, 0, 0, 0);
            }
            EXPECT_EQ(window->GetOkButton()->GetY(), step.okY) << step.message;
            EXPECT_EQ(window->GetTradeButton()->GetY(), step.tradeY) << step.message;
            EXPECT_EQ(window->GetCancelButton()->GetY(), kButtonsY);
        }
        // Trade is now pressed a second time and Cancel twice, yet the expected list has one
        // commit and one cancel, so repeated presses must be swallowed.
        window->SendMsg(nullptr, UIM_COMMAND, UIExchangeWnd::CMD_TRADE, 0, 0, 0);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
    }));
    EXPECT_EQ(requests, (std::vector<Request>{{MM_EXCHANGE_COMMIT, 0, 0}, {MM_EXCHANGE_CANCEL, 0, 0}}));
}

TEST_F(ExchangeWndTest, TheScreenshotNoteNamesThePartnerWhenTheBoxIsTicked) {
    LoadMessages({{1832, "trade with %s"}});
    std::vector<std::string> notes;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UIExchangeWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The name is passed as a pointer inside an integer argument, followed by the id 3 and the
        // level 40. It contains a format mark on purpose: the note must carry "Ann%s" unchanged,
        // so the name may be inserted as text but not read as a format.
        window->SendMsg(nullptr, UIExchangeWnd::UIM_SETPARTNER, reinterpret_cast<std::intptr_t>("Ann%s"), 3, 40, 0);
        window->GetScreenshotCheck()->SetCheck(1);
        window->SendMsg(nullptr, UIM_COMMAND, UIExchangeWnd::CMD_TRADE, 0, 0, 0);
        // The prefix is copied out while the game mode is still running. If no screenshot was
        // asked for, the list stays empty and the comparison below fails.
        if (mode.m_isScreenShot != 0) {
            notes.push_back(mode.m_screenShotPrefix);
        }
    });
    EXPECT_EQ(notes, std::vector<std::string>{"trade with Ann%s"});
}

TEST_F(ExchangeWndTest, DropsOfferOnePieceAtOnceAndAskForTheCountOfAStack) {
    g_gameState.AddInventoryItem(Carried(5, 1201, 4, 1), false);
    g_gameState.AddInventoryItem(Carried(6, 501, 0, 5), false);
    int purpose = -1;
    const auto requests = TradeRequests(InGameMode([&](CGameMode& mode) {
        UIExchangeWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // With the window at 40, 30, a drop at 140, 100 on the screen lands at 100, 70 within it.
        window->Move(40, 30);
        mode.BeginItemDrag(1, Carried(5, 1201, 4, 1), 1, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(140, 100, &mode.m_drag));

        // The pending mark is cleared by hand between the two offers, so that the second drop does
        // not start with an add still outstanding.
        mode.m_exchangeAddPending = 0;
        mode.BeginItemDrag(1, Carried(6, 501, 0, 5), 5, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(140, 100, &mode.m_drag));
        UIItemDropCntWnd* prompt = Prompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_NE(prompt->GetShow(), 0);
        // The prompt's state is read while the prompt is open and compared after the game mode has
        // ended.
        purpose = prompt->GetState();
        prompt->GetAmountEdit()->SetText("3");
        prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);

        // An item from elsewhere, and anything once the own offer is locked, only ends the drag.
        mode.BeginItemDrag(6, Carried(6, 501, 0, 5), 1, -1);
        g_windowMgr.DropAt(140, 100, &mode.m_drag);
        window->SendMsg(nullptr, UIExchangeWnd::UIM_OWNLOCKED, 0, 0, 0, 0);
        mode.BeginItemDrag(1, Carried(5, 1201, 4, 1), 1, -1);
        g_windowMgr.DropAt(140, 100, &mode.m_drag);
    }));
    EXPECT_EQ(purpose, 5);
    // The knife goes out at once as index 5, count 1. The potions go out as index 6 with the 3
    // typed into the prompt, not the 5 dragged. No further add may follow, so the drag from
    // elsewhere and the one after the lock show up only as cancels.
    const std::vector<Request> expected = {
        {MM_EXCHANGE_ADD, 5, 1}, {MM_CANCEL_DRAG, 0, 0}, {MM_EXCHANGE_ADD, 6, 3}, {MM_CANCEL_DRAG, 0, 0},
        {MM_CANCEL_DRAG, 0, 0},  {MM_CANCEL_DRAG, 0, 0}, {MM_CANCEL_DRAG, 0, 0},
    };
    EXPECT_EQ(requests, expected);
}

TEST_F(ExchangeWndTest, ThePartnerCaptionFollowsTheIdAndTheService) {
    UIExchangeWnd* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        int id, service;
        std::string caption;
    };
    // An id of 0 or below leaves the bare name. A positive id adds the level, and the id in glyphs
    // follows unless the service is 6. The expected glyphs come from the same converter, so this
    // test covers the choice of parts and not the glyphs themselves.
    const Case cases[] = {
        {0, 0, "Bob"},
        {-4, 0, "Bob"},
        {1234, 6, "Bob  Lv12"},
        {1234, 0, "Bob  Lv12 (" + CGameState::NumberToGlyphString(1234) + ")"},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = static_cast<DWORD>(c.service);
        window->SendMsg(nullptr, UIExchangeWnd::UIM_SETPARTNER, reinterpret_cast<std::intptr_t>("Bob"), c.id, 12, 0);
        EXPECT_EQ(window->PartnerCaption(), c.caption) << c.id << " / " << c.service;
    }
}

TEST_F(ExchangeWndTest, ADamagedPetEggGivesItsRowToTheNextEntryInDrawingAndHitTest) {
    SItemRecord egg = Carried(7, 9001, 7, 1);
    // The egg stays in the list of own items, as the size of 2 below confirms. Only its row is
    // given up, so a row number and a list index no longer agree once such an egg comes first.
    egg.damaged = 1;
    g_gameState.AddMyTradeItem(egg);
    g_gameState.AddMyTradeItem(Carried(8, 1201, 4, 1));
    SItemRecord partnerItem = Carried(-1, 501, 0, 4);
    g_gameState.AddPartnerTradeItem(partnerItem);
    UIExchangeWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetOwnItems().size(), 2u);
    struct Case {
        int x, y, itemId;
    };
    // At 100, 30 the first own row answers with the knife, the second entry, and the row below it
    // is empty. At 400, 30 lies the partner's item. The last three points fall left of the rows,
    // above them and below them, and give an empty item with id 0.
    const Case cases[] = {
        {100, 30, 1201}, {100, 60, 0}, {400, 30, 501}, {3, 30, 0}, {100, 19, 0}, {100, 377 - 40, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->HitTestItem(c.x, c.y).GetItemId(), c.itemId) << c.x << ", " << c.y;
    }
    window->UpdateSurface(1);
    // Counts the pixels that differ from the colour key in a strip 14 high, from x 48 to 249. For
    // top 29 that is y 29 to 42. The second row's strip starts 30 lower, at 59, and must be blank.
    auto inkIn = [&](int top) {
        int ink = 0;
        for (int y = top; y < top + 14; ++y) {
            for (int x = 48; x < 250; ++x) {
                ink += PixelAt(*window, x, y) != kDCColorKey ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(inkIn(29), 0) << "the second entry's name in the first row";
    EXPECT_EQ(inkIn(59), 0) << "nothing in the second row";
}

TEST_F(ExchangeWndTest, TheChunksBringPartnerAndLocksBack) {
    g_windowMgr.MakeWindow(WID_NEWCHATWND);
    UIExchangeWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIExchangeWnd::UIM_SETPARTNER, reinterpret_cast<std::intptr_t>("Cara"), 77, 55, 0);
    window->SendMsg(nullptr, UIExchangeWnd::UIM_OWNLOCKED, 0, 0, 0, 0);
    // The cancel is pressed so that the snapshot carries a set flag besides the own lock, while
    // the partner's lock and the OK flag stay 0.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
    const std::vector<BYTE> snapshot = window->MakeSnapshot();
    // The old window is deleted and the manager given its turn before the next Open, so that the
    // values read later come from the snapshot and not from the window that made it.
    g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
    g_windowMgr.OnProcess();

    // Added after the snapshot was taken, so the item cannot come from the snapshot's bytes.
    g_gameState.AddPartnerTradeItem(Carried(-1, 501, 0, 4));
    window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                    static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    EXPECT_EQ(window->GetPartnerName(), "Cara");
    EXPECT_EQ(window->GetPartnerId(), 77);
    EXPECT_EQ(window->GetPartnerLevel(), 55);
    std::map<WORD, std::int32_t> flags = SnapshotFlags(*window);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkOwnLocked], 1);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkPartnerLocked], 0);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkOkPressed], 0);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkCancelPressed], 1);
    EXPECT_EQ(window->GetZellEdit(), nullptr) << "restoring the lock acts as the confirmation";
    EXPECT_EQ(window->GetPartnerItems().size(), 1u) << "the end chunk refreshes the lists";

    // A name longer than the buffer is cut; a chunk that runs past the bytes ends the restore.
    std::vector<BYTE> bytes;
    AppendWndStateChunk(bytes, MakeWndStateChunk(UIExchangeWnd::kChunkBegin, nullptr, 0));
    // Of the 300 characters 259 must remain, which leaves one place of a 260-byte buffer for the
    // terminator.
    const std::string longName(300, 'n');
    AppendWndStateChunk(bytes, MakeWndStateChunk(UIExchangeWnd::kChunkPartnerName, longName.data(), 300));
    // The header still announces 4 bytes while only 2 follow. The value would have been 1, so a
    // partner lock that stays 0 proves the chunk was not applied.
    std::vector<BYTE> cut = MakeWndStateChunk(UIExchangeWnd::kChunkPartnerLocked, "\x01\0\0\0", 4);
    cut.resize(cut.size() - 2);
    AppendWndStateChunk(bytes, cut);
    window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(bytes.data()),
                    static_cast<std::intptr_t>(bytes.size()), 0, 0);
    EXPECT_EQ(window->GetPartnerName(), std::string(259, 'n'));
    EXPECT_EQ(SnapshotFlags(*window)[UIExchangeWnd::kChunkPartnerLocked], 0);

    // A list that does not begin with the trade's tag is ignored.
    std::vector<BYTE> other;
    AppendWndStateChunk(other, MakeWndStateChunk(20500, nullptr, 0));
    AppendWndStateChunk(other, MakeWndStateChunk(UIExchangeWnd::kChunkPartnerName, "Zed", 3));
    window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(other.data()),
                    static_cast<std::intptr_t>(other.size()), 0, 0);
    // The name chunk in this list is sound in itself, yet the name from the previous restore must
    // remain.
    EXPECT_EQ(window->GetPartnerName(), std::string(259, 'n'));
}

TEST_F(ExchangeWndTest, TheManagersReplaySnapshotBringsTheTradeBack) {
    UIExchangeWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIExchangeWnd::UIM_SETPARTNER, reinterpret_cast<std::intptr_t>("Dana"), 12, 70, 0);
    window->SendMsg(nullptr, UIExchangeWnd::UIM_PARTNERLOCKED, 0, 0, 0, 0);
    const std::vector<BYTE> snapshot = g_windowMgr.MakeReplaySnapshot();
    g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
    g_windowMgr.OnProcess();
    // This makes sure that the window found further down was made by ApplyReplaySnapshot and is
    // not the one that was deleted.
    ASSERT_EQ(g_windowMgr.GetWindow(WID_EXCHANGEWND), nullptr);
    g_windowMgr.ApplyReplaySnapshot(snapshot);
    window = dynamic_cast<UIExchangeWnd*>(g_windowMgr.GetWindow(WID_EXCHANGEWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPartnerName(), "Dana");
    // "Dana  Lv70" is exactly 10 characters long, so the cut leaves out whatever the caption adds
    // for the id.
    EXPECT_EQ(window->PartnerCaption().substr(0, 10), "Dana  Lv70");
    std::map<WORD, std::int32_t> flags = SnapshotFlags(*window);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkPartnerLocked], 1);
    EXPECT_EQ(flags[UIExchangeWnd::kChunkOwnLocked], 0);
}

TEST_F(ExchangeWndTest, TheWheelDoesNothingAndARightClickOpensTheItemCard) {
    g_gameState.AddPartnerTradeItem(Carried(-1, 501, 0, 4));
    // The requests are taken unfiltered here: neither the wheel nor a right click may send
    // anything at all.
    const auto requests = InGameMode([&](CGameMode&) {
        UIExchangeWnd* window = Open();
        ASSERT_NE(window, nullptr);
        window->OnWheel(120);
        window->OnWheel(-120);
        EXPECT_EQ(window->GetPartnerItems().size(), 1u);
        window->OnRBtnDown(100, 30);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr) << "no own item there";
        window->OnRBtnDown(400, 30);
    });
    EXPECT_TRUE(requests.empty());
    auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetItem().GetItemId(), 501) << "the card shows the partner's item";
}

} // namespace
