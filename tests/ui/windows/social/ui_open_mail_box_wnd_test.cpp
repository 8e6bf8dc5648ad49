// The new-mail icon: its click opens and closes the inbox, and only prints a notice while
// the refining window is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../items/merchant_windows_fixture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_open_mail_box_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

class MailIconTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        RegisterSocialWindowClasses();
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        LoadMessages({{2992, "not while refining"}});
    }
    void TearDown() override {
        CTsdexSystemMgr::DestroyInstance();
        MerchantWindowTest::TearDown();
    }
    static void Click(UIOpenMailBoxWnd* icon) {
        icon->SendMsg(icon->GetButton(), UIM_COMMAND, UIOpenMailBoxWnd::kCmdToggleInbox, 0, 0, 0);
    }
};

// The window manager's deletion of the inbox takes the icon along, also when no inbox was
// open: each click is made on a fresh icon, as a new-mail notice would show it.
TEST_F(MailIconTest, ClicksToggleTheInbox) {
    Run([&](CGameMode&) {
        for (bool open : {true, false, true}) {
            auto* icon = dynamic_cast<UIOpenMailBoxWnd*>(g_windowMgr.MakeWindow(WID_OPENMAILBOXWND));
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(icon->GetButton(), nullptr);
            EXPECT_EQ(icon->GetButton()->GetId(), UIOpenMailBoxWnd::kCmdToggleInbox);
            Click(icon);
            EXPECT_EQ(dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.GetWindow(WID_TSDEXINBOXWND)) != nullptr, open);
        }
    });
}

TEST_F(MailIconTest, WhileRefiningOnlyANoticeIsPrinted) {
    Run([&](CGameMode&) {
        auto* icon = dynamic_cast<UIOpenMailBoxWnd*>(g_windowMgr.MakeWindow(WID_OPENMAILBOXWND));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(g_windowMgr.MakeWindow(WID_REFININGWND), nullptr);
        TakeChatLines();
        Click(icon);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXINBOXWND), nullptr);
        const auto lines = TakeChatLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::pair<std::string, DWORD>{"not while refining", 0x0000FF}),
                  1);
    });
}

} // namespace
