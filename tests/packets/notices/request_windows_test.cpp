// Whispers, trade requests and party invitations arriving from the server open the real
// whisper window and accept boxes, which draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notice_fixture.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_accept_boxes.h"
#include "ui/windows/general/ui_whisper_wnd.h"

namespace {

using testsupport::PacketBuilder;

// Feeds request packets to a game mode and follows them to the real windows they open, checking
// the rows, the values kept for the answer and that each window paints itself. The fixture
// registers the real window classes and loads the two message texts that the boxes put after the
// sender's name, so this setup must come before a packet is fed.
class RequestWindows : public noticetest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        RegisterGeneralWindowClasses();
        LoadMessages({{93, " asks to trade"}, {94, " asks you in"}});
    }
    // Rendering must come first: a drawn window has a surface and is no longer marked for redraw.
    // A null window counts as not drawn.
    static bool Drawn(UIWindow* window) {
        g_windowMgr.RenderWindows();
        return window != nullptr && !window->IsInvalidated() && window->GetSurface() != nullptr;
    }
    static std::vector<std::string> Rows(UIWindow* box) {
        return dynamic_cast<UIChooseSellBuyWnd*>(box)->GetTextView()->GetRows();
    }
};

TEST_F(RequestWindows, AWhisperOpensTheWhisperWindowThroughTheManager) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // With this option on, the whisper goes to its own window and leaves no line in the chat.
        g_gameState.m_isShowWhisperWnd = 1;
        Feed(mode, PacketBuilder(0x97, true).Fixed("Rin", 24).U32(0).Text("hello").Build());
        auto* window = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Rin"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetHistory()->GetRows(), std::vector<std::string>{"Rin : hello"});
        EXPECT_EQ(window->GetHistory()->GetRowColors(), std::vector<COLORREF>{UIWhisperWnd::kOtherLineColour});
        EXPECT_TRUE(TakeLines().empty()) << "the whisper window took the line";
        EXPECT_TRUE(Drawn(window));

        // This layout puts a 32-bit number before the name. The window keeps it as the partner's
        // code in glyph form, so 77 is compared after the same conversion.
        Feed(mode, PacketBuilder(0x9DE, true).U32(77).Fixed("Ove", 24).U8(0).Text("psst").Build());
        auto* second = dynamic_cast<UIWhisperWnd*>(g_windowMgr.GetWhisperWindow("Ove"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetPartnerCode(), CGameState::NumberToGlyphString(77));
    });
}

TEST_F(RequestWindows, ATradeRequestAndAPartyInvitationOpenTheirBoxes) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x1F4).Fixed("Bob", 24).U32(1234).U16(50).Build());
        UIWindow* trade = g_windowMgr.GetWindow(WID_EXCHANGEACCEPTWND);
        ASSERT_NE(dynamic_cast<UIExchangeAcceptWnd*>(trade), nullptr);
        // The name goes in brackets before message 93, and the second row ends with the 50 from
        // the packet as the level.
        EXPECT_EQ(Rows(trade), (std::vector<std::string>{"(Bob) asks to trade", "PN : ATRE     Lv.50"}));
        EXPECT_TRUE(Drawn(trade));

        Feed(mode, PacketBuilder(0xFE).U32(9).Fixed("Wolves", 24).Build());
        UIWindow* party = g_windowMgr.GetWindow(WID_JOINPARTYACCEPTWND);
        ASSERT_NE(dynamic_cast<UIJoinPartyAcceptWnd*>(party), nullptr);
        EXPECT_EQ(Rows(party), std::vector<std::string>{"(Wolves) asks you in"});
        // The 9 at the head of the packet is kept as the box's value.
        EXPECT_EQ(dynamic_cast<UIExchangeAcceptWnd*>(party)->GetValue(), 9);
        EXPECT_TRUE(Drawn(party));
    });
}

} // namespace
