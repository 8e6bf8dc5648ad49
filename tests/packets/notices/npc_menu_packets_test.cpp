// An NPC's choice menu, the end of a conversation and the item-making window's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc_notice_fixture.h"
#include "packets/notices/npc_menu_packets.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;

// Checks the order and content of the window messages that menu, close and item-list packets
// cause. On top of the window classes recorded by the base fixture, SetUp registers two more,
// after the base has cleared the log. Tests that open a window by hand and then read its messages
// clear WindowLog before Feed, so that only the packet's messages are compared. Splitting is also
// tested directly through SplitMenuChoices, without a game mode.
class NpcMenuPackets : public NpcNoticeTest {
protected:
    void SetUp() override {
        NpcNoticeTest::SetUp();
        NPCTEST_RECORD("UIChooseWnd");
        NPCTEST_RECORD("UIMakingArrowListWnd");
    }
};

std::vector<BYTE> Menu(std::uint32_t npcId, const std::string& text) {
    return PacketBuilder(0xB7, true).U32(npcId).Text(text).Build();
}

// Builds the expected sequence: one 27 per choice, then a single 28 with the NPC id.
// Choices({"Buy", "Sell"}, 9) gives 27 "Buy", 27 "Sell" and 28 with 9; an empty list still gives
// the closing 28.
std::vector<WndMsg> Choices(std::initializer_list<const char*> texts, std::intptr_t npcId) {
    std::vector<WndMsg> msgs;
    for (const char* text : texts) {
        msgs.push_back({27, 0, 0, 0, 0, text});
    }
    msgs.push_back({28, npcId, 0, 0, 0, ""});
    return msgs;
}

TEST_F(NpcMenuPackets, MenuChoicesAreSplitWithoutEmptyOnes) {
    struct Case {
        std::string text;
        std::vector<WndMsg> sent;
    };
    // A colon separates choices, and empty pieces at the front, in the middle or at the end are
    // dropped. An empty text therefore sends no choice, only the closing message.
    const Case cases[] = {
        {"Buy:Sell", Choices({"Buy", "Sell"}, 9)},
        {"Buy::Sell", Choices({"Buy", "Sell"}, 9)},
        {"Buy:Sell:", Choices({"Buy", "Sell"}, 9)},
        {":Buy:::Sell::", Choices({"Buy", "Sell"}, 9)},
        {"", Choices({}, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Starting from 0 makes sure that the 1 checked below comes from the menu packet.
            mode.m_clickBlocked = 0;
            g_windowMgr.MakeWindow(WID_CHOOSEWND);
            WindowLog().clear();
            Feed(mode, Menu(9, c.text));
            EXPECT_EQ(mode.m_clickBlocked, 1);
            EXPECT_EQ(TakeWindowMsgs("UIChooseWnd", {27, 28}), c.sent);
            EXPECT_NE(g_windowMgr.GetWindow(WID_CHOOSEWND), nullptr);
        });
    }
}

TEST_F(NpcMenuPackets, AnOversizedMenuKeepsOnlyWholeChoicesWithinTheBuffer) {
    const std::string first(2000, 'a');
    struct Case {
        std::string text;
        std::vector<std::string> choices;
    };
    const std::string whole(46, 'b'); // ends at byte 2046: a separator falls on 2047
    // The first text is 2000 + 1 + 100 = 2101 bytes, so its second choice runs past the bound and
    // is dropped whole instead of being shown shortened. In the second row the separator on byte
    // 2047 shows that the 46 b's are complete, so they stay and only the c's are lost.
    const Case cases[] = {
        {first + ":" + std::string(100, 'b'), {first}},                      // cut in the second choice
        {first + ":" + whole + ":" + std::string(10, 'c'), {first, whole}},  // the bound on a separator
        {first + ":" + std::string(46, 'b'), {first, std::string(46, 'b')}}, // 2,047 bytes: all kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(SplitMenuChoices(c.text), c.choices);
    }
    // The same cut seen through a real packet: one choice survives, and the closing 28 still
    // follows it.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Menu(3, first + ":" + std::string(100, 'b')));
        const std::vector<WndMsg> sent = TakeWindowMsgs("UIChooseWnd", {27, 28});
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].text, first);
        EXPECT_EQ(sent[1].message, 28);
    });
}

TEST_F(NpcMenuPackets, MenuTellsAnOpenDialog) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
        WindowLog().clear();
        Feed(mode, Menu(9, "Yes:No"));
        // A menu sends the dialog 32 alone. Message 63 is asked for as well, because a close
        // packet sends it after 32.
        EXPECT_EQ(TakeWindowMsgs("UISayDialogWnd", {32, 63}), (std::vector<WndMsg>{{32, 0, 0, 0, 0, ""}}));
    });
}

TEST_F(NpcMenuPackets, CloseWithTheDialogOpenOnlyTellsTheDialog) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
        g_windowMgr.MakeWindow(WID_CHOOSEWND);
        // Set to 1 by hand, so that the check below can tell a flag left alone from one that was
        // cleared.
        mode.m_clickBlocked = 1;
        WindowLog().clear();
        Feed(mode, PacketBuilder(0xB6).U32(9).Build());
        EXPECT_EQ(TakeWindowMsgs("UISayDialogWnd", {32, 63}),
                  (std::vector<WndMsg>{{32, 0, 0, 0, 0, ""}, {63, 0, 0, 0, 0, ""}}));
        // While the dialog is open, the close packet neither unblocks clicks nor removes the menu
        // window.
        EXPECT_EQ(mode.m_clickBlocked, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_CHOOSEWND), nullptr);
    });
}

TEST_F(NpcMenuPackets, CloseWithoutTheDialogEndsTheConversation) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_CHOOSEWND);
        mode.m_clickBlocked = 1;
        Feed(mode, PacketBuilder(0xB6).U32(9).Build());
        // With no dialog window to tell, the packet itself unblocks clicks and removes the menu.
        EXPECT_EQ(mode.m_clickBlocked, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSEWND), nullptr);
    });
}

TEST_F(NpcMenuPackets, MakingListsFillTheMakingWindow) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<WndMsg> sent;
    };
    // In 0x1AD the ids come first and the count-like 34 message with 2 last; the single byte left
    // over after two ids makes no third item, and an empty list still sends 75 and 34. In 0x25A a
    // signed 16-bit number leads and is sent ahead of the items, with -3 staying negative.
    const Case cases[] = {
        {PacketBuilder(0x1AD, true).U32(1750).U32(1751).U8(0).Build(),
         {{75, 0, 0, 0, 0, ""}, {31, 1750, 0, 0, 0, ""}, {31, 1751, 0, 0, 0, ""}, {34, 2, 0, 0, 0, ""}}},
        {PacketBuilder(0x1AD, true).Build(), {{75, 0, 0, 0, 0, ""}, {34, 2, 0, 0, 0, ""}}},
        {PacketBuilder(0x25A, true).I16(-3).U32(998).Build(),
         {{75, 0, 0, 0, 0, ""}, {34, -3, 0, 0, 0, ""}, {31, 998, 0, 0, 0, ""}}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, c.packet);
            EXPECT_EQ(TakeWindowMsgs("UIMakingArrowListWnd", {31, 34, 75}), c.sent);
        });
    }
}

} // namespace
