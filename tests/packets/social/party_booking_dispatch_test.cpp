// The party booking and store search windows on the real path: the game mode opens the
// booking list, the booking packets through the dispatch fill it and sound its alarm, a
// store search result packet makes the store search window with its rows, and the
// manager draws both.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "support/window_families.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_seek_party_list_wnd.h"
#include "ui/windows/hud/ui_serach_store_info_wnd.h"

namespace {

using testsupport::PacketBuilder;

// Any argument without a case of its own gets zeros, with nil where a name would stand, so each
// function returns the same number of values on both paths: 2, 6 and 4.
const char kScript[] = R"(
function queryRegionInfo(r)
  if r == 2 then return 2, "North" end
  return 0, nil
end
function queryMapInfo(r, m)
  if r == 2 and m == 1 then return 2, 1, "Port", 1, 2, 0 end
  return 0, 0, nil, 0, 0, 0
end
function GetWindowInfo(id)
  if id == 181 then return 440, 380, 100, 100 end
  return 0, 0, 0, 0
end
)";

// Puts one packet back into the connection's receive side and lets the mode dispatch it before
// returning, so a test can check the result on the next line. The copy gives Unreceive a writable
// buffer, as the argument is const.
void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// One 48-byte booking entry in region 1 (North), map 0.
PacketBuilder& AddEntry(PacketBuilder& packet, std::uint32_t id, const std::string& leader, std::int16_t level) {
    // The fields here take 4 + 24 + 4 + 2 + 1 + 1 = 36 bytes and the six 16-bit jobs below add 12,
    // which makes the 48. A change to either part shifts each later entry of a page.
    packet.U32(id).Fixed(leader, 24).U32(0).I16(level).U8(0).U8(1);
    // All six job slots must be written. Only the first holds a job, 1, and -1 fills the rest.
    for (int i = 0; i < 6; ++i) {
        packet.I16(i == 0 ? 1 : -1);
    }
    return packet;
}

// Registers the window classes, loads the Lua script and writes a message table, each of them
// global or reached through a global, so TearDown has to undo them. The tests call UseLua inside
// the game mode before they open a window.
class BookingDispatchTest : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        RegisterGameWindowFamilies();
        // The chat window is a recorder instead of a drawn window, which lets the alarm test count
        // and read the lines sent to it.
        RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("chat", 0); });
        m_lua.Open();
        ASSERT_EQ(luaL_dostring(m_lua.GetState(), kScript), 0);
        // The alarm's chat line, message 1753.
        std::string table;
        // The text is found by its position in the table, so 1753 filler lines (0 to 1752) must
        // come before it.
        for (int i = 0; i <= 1753; ++i) {
            table += std::string(i == 1753 ? "A new party!" : "-") + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }
    void TearDown() override {
        // m_lua dies with the fixture while g_gameState lives on, so the pointer has to go first.
        // The booking and search results are emptied for the same reason: the next test would
        // otherwise start with them.
        g_gameState.m_luaState = nullptr;
        g_gameState.m_partyBooking = CPartyBookingList();
        g_gameState.m_storeSearchResults.clear();
        ClearWindowClasses();
        // An empty file followed by a reload drops the long table, so its texts do not reach later
        // tests.
        m_env.WriteData("msgStringTable.txt", "");
        LoadMsgStringTable();
        GameModeTest::TearDown();
    }
    // Needs the script that SetUp ran, because LoadMapList asks this host for the regions and
    // maps.
    void UseLua() {
        g_gameState.m_luaState = &m_lua;
        g_gameState.m_partyBooking.LoadMapList(&m_lua);
    }
    CLuaHost m_lua;
};

TEST_F(BookingDispatchTest, BookingPacketsFillTheListTheGameModeOpened) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UseLua();
        // The chat window must exist before the alarm goes off, or there would be no recorder to
        // receive the line.
        auto* chat = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
        ASSERT_NE(chat, nullptr);
        mode.SendMsg(gamemsg::MM_OPEN_BOOKING_LIST, 0, 0, 0, 0);
        auto* list = dynamic_cast<UISeekPartyListWnd*>(g_windowMgr.GetWindow(WID_SEEKPARTYLISTWND));
        ASSERT_NE(list, nullptr);
        // The alarm is ticked before any packet arrives, so both the page and the later single
        // entry meet it switched on.
        list->GetAlarmBox()->SetCheckQuiet(1);
        PacketBuilder page(0x805, true);
        page.U8(0);
        // Seven entries with ids 10 to 16, and the new one below makes eight, which is enough for
        // the list to scroll.
        for (std::uint32_t i = 0; i < 7; ++i) {
            AddEntry(page, 10 + i, "Lead" + std::to_string(i), 20);
        }
        Feed(mode, page.Build());
        EXPECT_EQ(g_gameState.m_partyBooking.m_entries.size(), 7u);
        // Counted after the page, so the expected + 1 belongs to the 0x809 entry alone, whatever
        // the page itself added.
        const int lines = chat->CountMessages(UIM_ADDCHATLINE);
        PacketBuilder fresh(0x809);
        AddEntry(fresh, 40, "Newer", 30);
        Feed(mode, fresh.Build());
        EXPECT_EQ(g_gameState.m_partyBooking.m_entries.count(40), 1u) << "the list window took it";
        EXPECT_EQ(chat->CountMessages(UIM_ADDCHATLINE), lines + 1) << "its alarm";
        EXPECT_EQ(chat->TextsOf(UIM_ADDCHATLINE).back(), "A new party!");
        g_windowMgr.RenderWindows();
        EXPECT_NE(list->GetSurface(), nullptr);
        // The scroll state is brought up to date with the eight entries before it is read.
        list->UpdateScrollBar();
        EXPECT_TRUE(list->IsScrolling());
    });
}

// 0x80A gives a listed recruitment new jobs, 0x80B takes one off the board; an id the
// board does not hold changes nothing.
TEST_F(BookingDispatchTest, BoardChangesAndRemovalsReachTheOpenList) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UseLua();
        mode.SendMsg(gamemsg::MM_OPEN_BOOKING_LIST, 0, 0, 0, 0);
        ASSERT_NE(g_windowMgr.GetWindow(WID_SEEKPARTYLISTWND), nullptr);
        PacketBuilder page(0x805, true);
        page.U8(0);
        AddEntry(page, 10, "Lead0", 20);
        AddEntry(page, 11, "Lead1", 20);
        Feed(mode, page.Build());
        // A reference into the global state, so it shows what each later packet does without being
        // fetched again.
        auto& entries = g_gameState.m_partyBooking.m_entries;
        ASSERT_EQ(entries.size(), 2u);
        // This must be a copy, since the packet rewrites the text. Both entries were built with
        // the same jobs, so it also serves as the expected text of entry 11.
        const std::string before = entries.at(10).jobs;

        const std::int16_t jobs[6] = {2, 3, -1, -1, -1, -1};
        PacketBuilder change(0x80A);
        change.U32(10);
        for (std::int16_t job : jobs) {
            change.I16(job);
        }
        Feed(mode, change.Build());
        // The expected text comes from the same formatter that the list class offers, so the
        // comparison with the old text below is what proves that the jobs really changed.
        EXPECT_EQ(entries.at(10).jobs, CPartyBookingList::MakeJobText(jobs));
        EXPECT_NE(entries.at(10).jobs, before);
        EXPECT_EQ(entries.at(11).jobs, before);

        // Id 11 is listed and goes, id 99 is not and must leave entry 10 alone, so one entry
        // remains.
        Feed(mode, PacketBuilder(0x80B).U32(11).Build());
        Feed(mode, PacketBuilder(0x80B).U32(99).Build());
        EXPECT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.count(10), 1u);
    });
}

TEST_F(BookingDispatchTest, AStoreSearchResultPacketMakesTheWindowWithItsRows) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UseLua();
        // This packet makes the window, which has to be there before the results arrive for the
        // pointer below to be valid.
        Feed(mode, PacketBuilder(0x83A).U16(5).U8(0).Build());
        auto* search = dynamic_cast<UISerachStoreInfoWnd*>(g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND));
        ASSERT_NE(search, nullptr);
        PacketBuilder results(0x836, true);
        results.U8(1).U8(0).U8(4);
        for (std::uint32_t i = 0; i < 2; ++i) {
            // The header is 2 bytes of id, 2 of length and the 3 bytes above, so the rows start at
            // 7 and 148. The fields written come to 99 bytes and PadTo fills the other 42 of the
            // 141.
            const std::size_t start = 7 + i * 141;
            results.At(start).U32(100 + i).U32(9000 + i).Fixed("Shop", 80).I32(501).U8(0).U32(1500).U16(3);
            results.PadTo(start + 141);
        }
        Feed(mode, results.Build());
        ASSERT_EQ(g_gameState.m_storeSearchResults.size(), 2u);
        EXPECT_EQ(g_gameState.m_storeSearchResults[1].sellerId, 9001u);
        // The point goes through the window's real layout, so moving the list or changing its row
        // height means choosing another point.
        EXPECT_NE(search->GetItemAt(30, 130), nullptr) << "the second row";
        g_windowMgr.RenderWindows();
        EXPECT_NE(search->GetSurface(), nullptr);
    });
}

} // namespace
