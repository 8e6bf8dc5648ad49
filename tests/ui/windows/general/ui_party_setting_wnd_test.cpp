// The party option window in its three layouts and the invitation window: what they
// show, who may change options, what OK and the radios send, the options arriving, the
// shared layout record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/windows/general/request_windows_fixture.h"
#include "ui/windows/general/ui_party_setting_wnd.h"

namespace {

// Radio `index` of option group `group` (0 experience share, 1 item pickup, 2 item share), in
// the order the window adds them; null for the experience share a window without it lacks.
UIRadioBtn* Radio(const UIPartySettingWnd* window, int group, int index) {
    // The window gives its radios no names to look up, so they are found by position. Six radios
    // are three groups of two; otherwise the experience share is missing and counting starts at
    // group 1. The second item share radio is (2 - 0) * 2 + 1 = 5 of six, or (2 - 1) * 2 + 1 = 3
    // of four.
    const std::vector<UIRadioBtn*> radios = testsupport::ChildrenOfType<UIRadioBtn>(*window);
    const int first = radios.size() == 6 ? 0 : 1;
    return group < first ? nullptr : radios.at(static_cast<std::size_t>((group - first) * 2 + index));
}

using namespace gamemsg;

// The window reads the party and its options from the global game state, so a test sets that state
// before it calls Make; the layout is chosen when the window is made.
class PartySettingWndTest : public windowtest::RequestWindowTest {
protected:
    void SetUp() override {
        RequestWindowTest::SetUp();
        LoadMessages({{294, "only the leader"}, {2072, "whom?"}, {2073, "no name"}, {2812, "no tags"}});
    }
    // The player in a party of two (leading it or not) with these options.
    static void JoinParty(bool leader, int exp, int pickup, int share) {
        // Cleared first so that repeated calls don't grow the party. A list that isn't empty is
        // what makes the window take the player as being in a party, and the flag alone tells
        // leader from member; the names are the same for both.
        g_gameState.m_partyList.clear();
        for (const char* name : {"Me", "Bob"}) {
            SPartyMemberRecord member;
            member.name = name;
            g_gameState.m_partyList.push_back(member);
        }
        g_gameState.m_partyFlags = leader ? 1 : 0;
        g_gameState.m_partyExpShare = exp;
        g_gameState.m_partyItemShare[0] = pickup;
        g_gameState.m_partyItemShare[1] = share;
    }
    static UIPartySettingWnd* Make(int id) { return dynamic_cast<UIPartySettingWnd*>(g_windowMgr.MakeWindow(id)); }
    static void Click(UIPartySettingWnd* window, int group, int index) {
        // Presses the radio directly, without going through the window's hit test. The group must
        // exist in the layout: Radio returns null for group 0 where the experience share is
        // missing.
        Radio(window, group, index)->OnLBtnDown(1, 1);
    }
};

TEST_F(PartySettingWndTest, TheLayoutFollowsThePartyAndTheWindowId) {
    struct Case {
        int id;
        bool inParty;
        bool leader;
        int width, height, offset;
        bool expRadios, nameEdit;
        int enabled; // of the pickup radios
    };
    // The layout with the experience share is 65 pixels higher than the one without (245 against
    // 180), and its item groups move down by the same amount (offset 70 against 5). The pickup
    // radios are off only for a plain member; outside a party the player is choosing options for a
    // new one.
    const Case cases[] = {
        {WID_PARTYSETTINGWND, false, false, 280, 180, 5, false, false, 1},
        {WID_PARTYSETTINGWND, true, true, 280, 245, 70, true, false, 1},
        {WID_PARTYSETTINGWND, true, false, 280, 245, 70, true, false, 0},
        {WID_PARTYSETTINGWND2, false, false, 130, 220, 50, false, true, 1},
    };
    for (const Case& c : cases) {
        // The party list is global, so the party of the case before has to go first.
        g_gameState.m_partyList.clear();
        if (c.inParty) {
            JoinParty(c.leader, 2, 1, 0);
        }
        UIPartySettingWnd* window = Make(c.id);
        ASSERT_NE(window, nullptr) << c.id;
        EXPECT_EQ(window->GetWidth(), c.width);
        EXPECT_EQ(window->GetHeight(), c.height);
        EXPECT_EQ(window->GetOffset(), c.offset);
        EXPECT_EQ(Radio(window, 0, 0) != nullptr, c.expRadios);
        EXPECT_EQ(window->GetNameEdit() != nullptr, c.nameEdit);
        // Positions follow the offset: the first pickup radio is at 5 + 37 = 42 without a party
        // and at 70 + 37 = 107 in one.
        EXPECT_EQ(Radio(window, 1, 0)->GetY(), c.offset + 37);
        EXPECT_EQ(Radio(window, 2, 1)->GetY(), c.offset + 122);
        EXPECT_EQ(Radio(window, 1, 0)->m_enabled, c.enabled);
        if (c.expRadios) {
            EXPECT_EQ(Radio(window, 0, 0)->m_enabled, c.leader ? 1 : 0);
            EXPECT_EQ(Radio(window, 0, 0)->GetState(), 1) << "experience share 2 shows as 0";
            EXPECT_EQ(Radio(window, 1, 1)->GetState(), 1);
        }
        if (c.nameEdit) {
            EXPECT_EQ(g_windowMgr.GetFocus(), window->GetNameEdit());
            EXPECT_EQ(window->GetNameEdit()->m_maxLength, 23);
        }
        g_windowMgr.DeleteWindow(c.id);
        // Three of the cases share one window id, so the old window is removed completely before
        // the next is made.
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(PartySettingWndTest, TheLeaderSendsOnlyChangedOptions) {
    JoinParty(true, 1, 0, 1);
    UIPartySettingWnd* window = Make(WID_PARTYSETTINGWND);
    // The window compares its choices with the options in the game state; when they are equal
    // there is nothing to tell the server, and OK only closes it.
    EXPECT_TRUE(InGame([&] { Command(window, CMD_OK); }).empty()) << "unchanged options send nothing";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND), nullptr) << "OK closes the window first";
    g_windowMgr.DeletePendingWindows();

    window = Make(WID_PARTYSETTINGWND);
    // Clicks change the window's own choices and the radios at once, while the messages wait for
    // OK. The capture around the clicks proves that none goes out early.
    const std::vector<Sent> clicks = InGame([&] {
        Click(window, 0, 0);
        Click(window, 1, 1);
    });
    EXPECT_TRUE(clicks.empty()) << "nothing goes out before OK";
    EXPECT_EQ(Radio(window, 0, 0)->GetState(), 1);
    EXPECT_EQ(Radio(window, 0, 1)->GetState(), 0);
    const std::vector<Sent> sent = InGame([&] { Command(window, CMD_OK); });
    ASSERT_EQ(Messages(sent), std::vector<int>{MM_PARTY_OPTIONS});
    // The message carries the three options together, the unchanged one too: experience share 0
    // and pickup 1 from the clicks, item share 1 as it was.
    EXPECT_EQ(sent[0].a, 0);
    EXPECT_EQ(sent[0].b, 1);
    EXPECT_EQ(sent[0].c, 1);
}

TEST_F(PartySettingWndTest, AMemberCannotChangeAnything) {
    JoinParty(false, 0, 0, 0);
    UIPartySettingWnd* window = Make(WID_PARTYSETTINGWND);
    // A member's radios are disabled, so a click would not get far. Sending the radio's command
    // straight to the window shows that the window itself refuses the change.
    window->SendMsg(Radio(window, 2, 1), UIM_COMMAND, UIPartySettingWnd::kRadioCommand, 1, 0, 0);
    EXPECT_EQ(Radio(window, 2, 0)->GetState(), 1) << "the option stays";
    EXPECT_EQ(Radio(window, 2, 1)->GetState(), 0);
    const std::vector<Line> lines = ChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "only the leader");
    EXPECT_EQ(lines[0].colour, 0xFFFF64);
    EXPECT_EQ(lines[0].kind, 9);
    EXPECT_TRUE(InGame([&] { Command(window, CMD_OK); }).empty());
}

TEST_F(PartySettingWndTest, OutsideAPartyOkCreatesOne) {
    // Set before Make, because the window takes its starting choices from the game state. Pickup
    // is never clicked here, so the 1 in the message's second value can only come from this line;
    // the third comes from the click on item share.
    g_gameState.m_partyItemShare[0] = 1;
    UIPartySettingWnd* window = Make(WID_PARTYSETTINGWND);
    Click(window, 2, 1);
    const std::vector<Sent> sent = InGame([&] { Command(window, CMD_OK); });
    ASSERT_EQ(Messages(sent), std::vector<int>{MM_PARTY_MAKE});
    EXPECT_EQ(sent[0].a, 0);
    EXPECT_EQ(sent[0].b, 1);
    EXPECT_EQ(sent[0].c, 1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND), nullptr);
}

TEST_F(PartySettingWndTest, TheCreationLayoutWantsAPlainName) {
    struct Case {
        const char* name;
        std::string line; // the refusal, empty when the party is made
    };
    const Case cases[] = {{"", "no name"}, {"<ITEM>x</ITEM>", "no tags"}, {"Wolves", ""}};
    for (const Case& c : cases) {
        // Each round counts its own refusal, so lines from the round before must not remain.
        ClearChatLines();
        UIPartySettingWnd* window = Make(WID_PARTYSETTINGWND2);
        ASSERT_NE(window, nullptr);
        window->GetNameEdit()->SetText(c.name);
        const std::vector<Sent> sent = InGame([&] { Command(window, CMD_OK); });
        if (c.line.empty()) {
            // The name goes out first in its own message, and the options follow. The extra
            // parentheses keep the preprocessor from splitting the macro's arguments at the comma
            // inside the braces.
            ASSERT_EQ(Messages(sent), (std::vector<int>{MM_PARTY_MAKE_UI2, MM_PARTY_MAKE}));
            EXPECT_EQ(sent[0].text, c.name);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND2), nullptr);
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            ASSERT_EQ(ChatLines().size(), 1u);
            EXPECT_EQ(ChatLines()[0].text, c.line);
            EXPECT_EQ(ChatLines()[0].colour, 0xFF);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND2), window) << "the window stays open";
        }
    }
}

TEST_F(PartySettingWndTest, ArrivingOptionsCloseTheNoPartyLayoutAndUpdateTheOthers) {
    UIPartySettingWnd* alone = Make(WID_PARTYSETTINGWND);
    // Options can arrive only once there is a party, so a window laid out for creating one from
    // the outside has lost its purpose and closes itself.
    alone->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYSETTINGWND), nullptr);
    g_windowMgr.DeletePendingWindows();

    for (int id : {WID_PARTYSETTINGWND, WID_PARTYSETTINGWND2}) {
        if (id == WID_PARTYSETTINGWND) {
            // The party has to exist before Make here, or this id would get the layout that closes
            // on the update. The creation layout is made without a party and still stays open.
            JoinParty(true, 0, 0, 0);
        } else {
            g_gameState.m_partyList.clear();
        }
        UIPartySettingWnd* window = Make(id);
        // The state changes after the window is made, and the update message carries no values:
        // the window has to read the new options from the game state.
        g_gameState.m_partyExpShare = 1;
        g_gameState.m_partyItemShare[0] = 1;
        g_gameState.m_partyItemShare[1] = 1;
        window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(id), window) << id;
        EXPECT_EQ(Radio(window, 1, 1)->GetState(), 1) << id;
        EXPECT_EQ(Radio(window, 2, 0)->GetState(), 0) << id;
        // Null for the creation layout, which has no experience share.
        if (UIRadioBtn* exp = Radio(window, 0, 1)) {
            EXPECT_EQ(exp->GetState(), 1);
        }
        g_windowMgr.DeleteWindow(id);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(PartySettingWndTest, TheSharedRecordPlacesOnlyTheLayoutOfItsSize) {
    // A reference to the manager's own record, so the checks at the end of the loop see what the
    // closing window wrote into it.
    UIWindowRect& record = g_windowMgr.GetRectInfo()[RECT_PARTYSETTING];
    struct Case {
        int recordW, recordH;
        int id;
        bool inParty;
        int wantX, wantY;
    };
    // The three layouts share one record, and its size tells which of them stored it. Only a
    // window of exactly that size takes the position: a record of 280 by 245 doesn't place the 280
    // by 180 layout, which opens at its default of (280, 246) instead.
    const Case cases[] = {
        {280, 245, WID_PARTYSETTINGWND, true, 50, 60},     {280, 245, WID_PARTYSETTINGWND, false, 280, 246},
        {280, 180, WID_PARTYSETTINGWND, false, 50, 60},    {130, 220, WID_PARTYSETTINGWND2, false, 50, 60},
        {280, 180, WID_PARTYSETTINGWND2, false, 280, 246},
    };
    for (const Case& c : cases) {
        // Filled in anew for each case, since the window of the case before has written its own
        // position and size here.
        record.x = 50;
        record.y = 60;
        record.w = c.recordW;
        record.h = c.recordH;
        g_gameState.m_partyList.clear();
        if (c.inParty) {
            JoinParty(true, 0, 0, 0);
        }
        UIPartySettingWnd* window = Make(c.id);
        EXPECT_EQ(window->GetX(), c.wantX) << c.recordH << " " << c.id;
        EXPECT_EQ(window->GetY(), c.wantY);
        window->Move(33, 44);
        // Read before the window is closed; the pointer must not be used once pending windows are
        // deleted.
        const int width = window->GetWidth();
        const int height = window->GetHeight();
        Command(window, CMD_CANCEL);
        EXPECT_EQ(g_windowMgr.GetWindow(c.id), nullptr);
        g_windowMgr.DeletePendingWindows();
        EXPECT_EQ(record.x, 33) << "stored when the window goes";
        EXPECT_EQ(record.w, width);
        EXPECT_EQ(record.h, height);
    }
}

TEST_F(PartySettingWndTest, TheInvitationStaysOpenForTheNextName) {
    auto* window = dynamic_cast<UIPartyInvitationToWnd*>(g_windowMgr.MakeWindow(WID_PARTYINVITATIONTOWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 150);
    EXPECT_EQ(g_windowMgr.GetFocus(), window->GetInviteEdit());
    // OK on an empty line sends nothing and only asks for a name; the window stays.
    EXPECT_TRUE(InGame([&] { Command(window, CMD_OK); }).empty());
    ASSERT_EQ(ChatLines().size(), 1u);
    EXPECT_EQ(ChatLines()[0].text, "whom?");
    // Both names go through the same window without reopening it, which is the point of keeping it
    // open after an invitation.
    for (const char* name : {"Bob", "Ann"}) {
        window->GetInviteEdit()->SetText(name);
        const std::vector<Sent> sent = InGame([&] { Command(window, CMD_OK); });
        ASSERT_EQ(Messages(sent), std::vector<int>{MM_PARTY_INVITE_NAME});
        EXPECT_EQ(sent[0].text, name);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYINVITATIONTOWND), window);
    }
    // Enter arrives as the default message, and this window gives it no command, so only the OK
    // command sends the name.
    EXPECT_TRUE(InGame([&] { window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); }).empty()) << "no default command";
    Command(window, CMD_CANCEL);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYINVITATIONTOWND), nullptr);
}

} // namespace
