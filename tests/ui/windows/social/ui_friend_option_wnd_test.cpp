// The friend options: its three switches set the game state's whisper values at once,
// a caption wider than the window is cut for its box, and the friend list opens it docked
// at its right edge.
#include <gtest/gtest.h>

#include <string>

#include "state/game_state.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_friend_option_wnd.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"

namespace {

class FriendOptionTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        SetScreen(800, 600);
        LoadMessages({{102, "Friends"},
                      {103, "Party"},
                      {355, "Friend options"},
                      {359, "Open for friends"},
                      {361, std::string(200, 'w')},
                      {362, "Play a sound"}});
    }
    static UIFriendOptionWnd* Open() {
        return dynamic_cast<UIFriendOptionWnd*>(g_windowMgr.MakeWindow(WID_FRIENDOPTIONWND));
    }
};

TEST_F(FriendOptionTest, TheBoxesShowAndSetTheWhisperSwitches) {
    g_gameState.m_isShowWhisperWnd = 0;
    g_gameState.m_isShowWhisperWnd_Friend = 1;
    g_gameState.m_isPlayWhisperOpenSound = 0;
    UIFriendOptionWnd* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetOthersBox()->GetCheck(), 0);
    EXPECT_EQ(options->GetFriendsBox()->GetCheck(), 1);
    EXPECT_EQ(options->GetSoundBox()->GetCheck(), 0);
    EXPECT_EQ(options->GetOthersBox()->GetY(), 21);
    EXPECT_EQ(options->GetFriendsBox()->GetY(), 37);
    EXPECT_EQ(options->GetSoundBox()->GetY(), 53);
    // The others caption is wider than the window: its box is cut to width - 15.
    EXPECT_EQ(options->GetOthersBox()->GetWidth(), options->GetWidth() - 15);

    const struct {
        UICheckBox* box;
        int state;
        int others, friends, sound;
    } steps[] = {
        {options->GetOthersBox(), 1, 1, 1, 0},
        {options->GetSoundBox(), 1, 1, 1, 1},
        {options->GetFriendsBox(), 0, 1, 0, 1},
        {options->GetOthersBox(), 0, 0, 0, 1},
    };
    for (const auto& step : steps) {
        step.box->SetCheck(step.state);
        EXPECT_EQ(g_gameState.m_isShowWhisperWnd, step.others);
        EXPECT_EQ(g_gameState.m_isShowWhisperWnd_Friend, step.friends);
        EXPECT_EQ(g_gameState.m_isPlayWhisperOpenSound, step.sound);
    }
    // Closing keeps the values.
    options->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
    EXPECT_EQ(g_gameState.m_isPlayWhisperOpenSound, 1);
    options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetSoundBox()->GetCheck(), 1);
}

TEST_F(FriendOptionTest, TheFriendListTogglesItDockedAtItsRight) {
    g_windowMgr.ResetRectInfo(RECT_MESSENGERGROUP);
    g_windowMgr.GetRectInfo()[RECT_MESSENGERGROUP].radio = 0;
    g_windowMgr.MakeWindow(WID_MESSENGERTABWND);
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCurrentTab(), UIMessengerGroupWnd::kFriendTab);
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    UIWindow* options = g_windowMgr.GetWindow(WID_FRIENDOPTIONWND);
    ASSERT_NE(dynamic_cast<UIFriendOptionWnd*>(options), nullptr);
    // Asked for 2 pixels right of the list; a frame window's move snaps onto a neighbour's edge.
    EXPECT_NEAR(options->GetX(), list->GetX() + list->GetWidth() + 1, 1);
    EXPECT_EQ(options->GetY(), list->GetY());
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
    // Locked: the button does nothing.
    UIMessengerGroupWnd::s_partyWndLock = 1;
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    UIMessengerGroupWnd::s_partyWndLock = 0;
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
}

} // namespace
