// The notice icons, the call buttons and the item-obtained notice: what a click opens or
// sends, the notice's width, its replacement and its five seconds, clicks through it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_ncash_call_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"
#include "ui/windows/general/ui_notify_quest_wnd.h"
#include "ui/windows/general/ui_nquest_call_wnd.h"

namespace {

using windowtest::WindowMgrTest;

// The one command the icons and call buttons in these tests react to as a click.
constexpr int kClick = 181;

// Sends the button's command straight to the window instead of going through the mouse. On a null
// window the assertion leaves this helper only, not the calling test.
void Click(UIWindow* window) {
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, kClick, 0, 0, 0);
}

class NoticeIconsTest : public WindowMgrTest {};

TEST_F(NoticeIconsTest, TheLevelUpIconUnfoldsAFoldedStatusWindow) {
    UIWindow* status = g_windowMgr.MakeWindow(WID_STATUSWND);
    ASSERT_NE(status, nullptr);
    // Folds the status window to its title height of 17, so that the return to 120 after the click
    // can be seen.
    status->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    ASSERT_EQ(status->GetHeight(), 17);
    auto* icon = dynamic_cast<UINotifyLevelUpWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYLEVELUPWND));
    ASSERT_NE(icon, nullptr);
    Click(icon);
    // The click must unfold the existing window and not replace it, hence the comparison with the
    // earlier pointer.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_STATUSWND), status);
    EXPECT_EQ(status->GetHeight(), 120);

    Click(icon);
    EXPECT_EQ(status->GetHeight(), 120) << "an open status window stays open";
}

TEST_F(NoticeIconsTest, TheLevelUpIconGoesWhenItOpensTheStatusWindow) {
    UIWindow* icon = g_windowMgr.MakeWindow(WID_NOTIFYLEVELUPWND);
    ASSERT_NE(icon, nullptr);
    Click(icon);
    UIWindow* status = g_windowMgr.GetWindow(WID_STATUSWND);
    ASSERT_NE(status, nullptr);
    // Here no status window existed before the click, so the icon makes one, and it opens
    // unfolded.
    EXPECT_EQ(status->GetHeight(), 120);
    // The icon may be waiting for deletion or already be gone from the manager; the test accepts
    // either.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(icon) || g_windowMgr.GetWindow(WID_NOTIFYLEVELUPWND) == nullptr);
}

// The icon itself stays; the manager removes it when it makes the window it opens.
TEST_F(NoticeIconsTest, TheJobAndQuestIconsOpenTheirWindows) {
    struct Case {
        int icon;
        int opens;
    };
    for (const Case c :
         {Case{WID_NOTIFYJOBLEVELUPWND, WID_NEWSKILLLISTWND}, Case{WID_NOTIFYQUESTWND, WID_NEWQUESTWND}}) {
        UIWindow* icon = g_windowMgr.MakeWindow(c.icon);
        ASSERT_NE(icon, nullptr) << c.icon;
        EXPECT_EQ(icon->GetChildren().size(), 1u) << "one bitmap button";
        Click(icon);
        UIWindow* opened = g_windowMgr.GetWindow(c.opens);
        ASSERT_NE(opened, nullptr) << c.icon;
        // Existing is not enough: the window must also be in the manager's ordered list of
        // windows.
        EXPECT_TRUE(g_windowMgr.IsInZList(opened));
        // The icon is clicked again through the same pointer, which works because this click
        // leaves the window it opened in place.
        Click(icon);
        EXPECT_EQ(g_windowMgr.GetWindow(c.opens), opened) << "a second click brings the same window up";
        // Removes both windows, so that the next pair does not start with one already open.
        g_windowMgr.Reset();
    }
}

TEST_F(NoticeIconsTest, EnterAndEscapeDoNothingOnTheIcons) {
    for (int id : {WID_NOTIFYLEVELUPWND, WID_NOTIFYJOBLEVELUPWND, WID_NOTIFYQUESTWND, WID_NQUESTCALLWND}) {
        UIWindow* icon = g_windowMgr.MakeWindow(id);
        ASSERT_NE(icon, nullptr) << id;
        // These are the messages for Enter and Escape. An icon must neither act on them, which the
        // missing status window confirms for the level-up icon, nor close on them.
        for (int key : {UIM_DEFAULT, UIM_CANCEL}) {
            icon->SendMsg(nullptr, key, 0, 0, 0, 0);
        }
        EXPECT_EQ(g_windowMgr.GetWindow(id), icon) << id;
        EXPECT_FALSE(g_windowMgr.IsPendingDelete(icon)) << id;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_STATUSWND), nullptr) << id;
    }
}

TEST_F(NoticeIconsTest, TheQuestCallButtonOpensTheQuestWindowOnce) {
    UIWindow* button = g_windowMgr.MakeWindow(WID_NQUESTCALLWND);
    Click(button);
    UIWindow* quests = g_windowMgr.GetWindow(WID_NEWQUESTWND);
    ASSERT_NE(quests, nullptr);
    // The second click has to find the open window again; a different pointer would mean that it
    // was made anew.
    Click(button);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NEWQUESTWND), quests);
}

// The cash call button sends its request to a server of the test's own.
class CashCallTest : public NoticeIconsTest {
protected:
    void SetUp() override {
        NoticeIconsTest::SetUp();
        // The packet key is dropped before connecting, as the tests compare the id bytes exactly
        // as they arrive at the server.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the connection goes first, then the server it talks
        // to, and the network last, once nothing uses it.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        NoticeIconsTest::TearDown();
    }
    std::string Sent() {
        // Sending is buffered, so it is flushed before the server is read. An empty string means
        // that the click sent nothing.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    // Held by pointer so that TearDown can destroy it before the network is shut down; a plain
    // member would live until the fixture itself is destroyed.
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(CashCallTest, TheCallSendsTheOpenRequestOnlyWhileNoShopIsOpen) {
    auto* button = dynamic_cast<UInCash_CallWnd*>(g_windowMgr.MakeWindow(WID_NCASHCALLWND));
    ASSERT_NE(button, nullptr);
    Click(button);
    // The request is only its two-byte id, 0x0844, low byte first.
    EXPECT_EQ(Sent(), std::string("\x44\x08", 2));
    // Either kind of shop window must hold the request back, so each is opened alone and tried.
    for (int shop : {WID_ITEMSHOPWND, WID_NCASHWND}) {
        ASSERT_NE(g_windowMgr.MakeWindow(shop), nullptr) << shop;
        Click(button);
        EXPECT_EQ(Sent(), "") << shop;
        g_windowMgr.DeleteWindow(shop);
        // DeleteWindow may only mark the shop, so the pending ones are removed at once. Otherwise
        // the old shop could still count as open for the next click.
        g_windowMgr.DeletePendingWindows();
    }
    Click(button);
    EXPECT_EQ(Sent(), std::string("\x44\x08", 2));
}

TEST_F(NoticeIconsTest, TheCashCallButtonResetsABadLayoutRecord) {
    auto* button = dynamic_cast<UInCash_CallWnd*>(g_windowMgr.MakeWindow(WID_NCASHCALLWND));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetRect(), nullptr);
    // The button hands out its layout record as const, and the test needs to write bad values into
    // that same record.
    UIWindowRect* rect = const_cast<UIWindowRect*>(button->GetRect());
    struct Case {
        int x, y, w, h;
        bool kept;
    };
    // The screen is 640 wide. A width of 0, a right edge at 620 + 51 = 671 and a y of -1 each make
    // the record bad, and only the first case is kept.
    const Case cases[] = {
        {100, 40, 51, 51, true}, {100, 40, 0, 51, false}, {620, 40, 51, 51, false}, {10, -1, 51, 51, false}};
    for (const Case& c : cases) {
        *rect = UIWindowRect{};
        rect->x = c.x, rect->y = c.y, rect->w = c.w, rect->h = c.h;
        // The address goes in as an integer. The button corrects the record itself as well as its
        // own position, which is why both are checked below.
        button->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(rect), 0, 0, 0);
        const int x = c.kept ? c.x : 640 - 187;
        const int y = c.kept ? c.y : 16;
        EXPECT_EQ(rect->x, x) << c.x << "," << c.y << "," << c.w;
        EXPECT_EQ(rect->y, y);
        // The good record uses 51 and the default is 50, so the width alone tells a kept record
        // from a reset one. The default place is 640 - 187 = 453 across and 16 down.
        EXPECT_EQ(rect->w, c.kept ? c.w : 50);
        EXPECT_EQ(button->GetX(), x);
        EXPECT_EQ(button->GetY(), y);
    }
    button->Move(30, 60);
    // StoreInfo writes the new position back into the record bound last, so the test reads it
    // through the same pointer.
    button->StoreInfo();
    EXPECT_EQ(rect->x, 30);
    EXPECT_EQ(rect->y, 60);
}

class ItemNoticeTest : public NoticeIconsTest {
protected:
    void SetUp() override {
        NoticeIconsTest::SetUp();
        // Time stands still unless a test moves m_now, so the five seconds can be checked without
        // waiting.
        platform::SetMillisecondClock([this] { return m_now; });
    }
    void TearDown() override {
        // The clock function holds a pointer to this fixture, so it must be taken out before the
        // fixture is destroyed.
        platform::SetMillisecondClock({});
        NoticeIconsTest::TearDown();
    }
    static UINotifyItemObtainWnd* Notice() {
        return dynamic_cast<UINotifyItemObtainWnd*>(g_windowMgr.MakeWindow(WID_NOTIFYITEMOBTAINWND));
    }
    // The values go in order: whether it is money, the amount, and the item id text as an address.
    // A money notice passes null for the id.
    static void Show(UINotifyItemObtainWnd* notice, int money, int amount, const char* itemId) {
        notice->SendMsg(nullptr, UINotifyItemObtainWnd::kMsgObtainNotice, money, amount,
                        reinterpret_cast<std::intptr_t>(itemId), 0);
    }

    DWORD m_now = 1000;
};

TEST_F(ItemNoticeTest, TheWidthFollowsTheSentence) {
    struct Case {
        int textWidth, width;
    };
    // All four widths are multiples of 28, and they agree with adding 80 and rounding down to such
    // a multiple: 58 + 80 = 138 gives 112, and 10 + 80 = 90 gives 84.
    for (const Case c : {Case{200, 280}, Case{10, 84}, Case{0, 56}, Case{58, 112}}) {
        EXPECT_EQ(UINotifyItemObtainWnd::WidthForText(c.textWidth), c.width) << c.textWidth;
    }
    // An empty message leaves no sentence, so the notice has the width for text width 0, which is
    // 56, and not 0.
    LoadMessages({{153, ""}});
    UINotifyItemObtainWnd* notice = Notice();
    ASSERT_NE(notice, nullptr);
    Show(notice, 0, 1, "501");
    EXPECT_EQ(notice->GetText(), "");
    EXPECT_EQ(notice->GetWidth(), 56) << "an empty sentence";
    EXPECT_EQ(notice->GetHeight(), 32);
}

TEST_F(ItemNoticeTest, AnItemNoticeAndAMoneyNotice) {
    LoadMessages({{153, "%s %d got"}, {327, "%s zell"}});
    UINotifyItemObtainWnd* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // The value 5 is sent on purpose: anything but zero must count as identified, as the name
    // compared below comes from a record with identified set to 1.
    notice->SendMsg(nullptr, UINotifyItemObtainWnd::kMsgSetIdentified, 5, 0, 0, 0);
    Show(notice, 0, 3, "501");
    EXPECT_EQ(notice->GetIconName(), "501");
    SItemRecord named;
    named.itemIdText = "501";
    named.identified = 1;
    EXPECT_EQ(notice->GetText(), named.GetDisplayName() + " 3 got") << "named as identified";
    EXPECT_EQ(notice->GetWidth(),
              UINotifyItemObtainWnd::WidthForText(UIWindow::GetTextWidth(notice->GetText().c_str(), 0, 0, 12)));

    // The money notice follows an item notice in the same window, so it must also clear the
    // earlier icon name. The amount is grouped by thousands and put into message 327 as text.
    Show(notice, 1, 1234567, nullptr);
    EXPECT_EQ(notice->GetIconName(), "") << "money has no item icon";
    EXPECT_EQ(notice->GetText(), "1,234,567 zell");
}

TEST_F(ItemNoticeTest, ASentenceWithMoreValuesThanItsArgumentsIsNotRead) {
    // The notice supplies a name and a count, but this sentence asks for two more texts.
    // Formatting it would read arguments that were never passed, so neither that nor the raw
    // pattern may show up.
    LoadMessages({{153, "%s %d %s %s"}});
    UINotifyItemObtainWnd* notice = Notice();
    Show(notice, 0, 2, "501");
    EXPECT_EQ(notice->GetText().find("%s"), std::string::npos);
}

TEST_F(ItemNoticeTest, ANoticeIsReplacedInPlaceAndGoesFiveSecondsAfterTheLast) {
    LoadMessages({{153, "%s %d"}});
    UINotifyItemObtainWnd* notice = Notice();
    Show(notice, 0, 1, "501");
    // The first notice is shown at 1000 and the second at 5000, which starts the five seconds
    // again.
    m_now += 4000;
    EXPECT_EQ(Notice(), notice) << "the next notice reuses the window";
    Show(notice, 0, 2, "502");
    EXPECT_EQ(notice->GetIconName(), "502");
    // At 10000 exactly five seconds have passed and the notice still stands. It goes only when
    // more than 5000 have passed, at 10001.
    m_now += 5000;
    notice->OnProcess();
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(notice)) << "five seconds after the second notice, not the first";
    m_now += 1;
    notice->OnProcess();
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(notice) || g_windowMgr.GetWindow(WID_NOTIFYITEMOBTAINWND) == nullptr);
}

TEST_F(ItemNoticeTest, ClicksPassThroughTheNotice) {
    UIWindow* below = g_windowMgr.MakeWindow(WID_STATUSWND);
    ASSERT_NE(below, nullptr);
    below->Move(0, 0);
    UINotifyItemObtainWnd* notice = Notice();
    ASSERT_NE(notice, nullptr);
    notice->Move(10, 10);
    // The notice is put on top over the point 20, 20, so that the status window can be hit there
    // only if the notice lets the click through.
    g_windowMgr.BringToFront(notice);
    // A null result is how a window says that the point is not its own; the manager then goes on
    // to the window below.
    EXPECT_EQ(notice->HitTest(20, 20), nullptr);
    EXPECT_EQ(g_windowMgr.HitTest(20, 20), below);
}

TEST_F(ItemNoticeTest, TheItemRecordSetsTheDrawnItem) {
    UINotifyItemObtainWnd* notice = Notice();
    SItemRecord item;
    item.itemIdText = "1201";
    item.count = 7;
    item.refine = 4;
    // The record's address is sent as an integer. The three fields checked differ from each other,
    // so a mix-up between them would show.
    notice->SendMsg(nullptr, UINotifyItemObtainWnd::kMsgItemRecord, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    EXPECT_EQ(notice->GetItem().itemIdText, "1201");
    EXPECT_EQ(notice->GetItem().count, 7);
    EXPECT_EQ(notice->GetItem().refine, 4);
    // A null address must be ignored, keeping the item set before.
    notice->SendMsg(nullptr, UINotifyItemObtainWnd::kMsgItemRecord, 0, 0, 0, 0);
    EXPECT_EQ(notice->GetItem().count, 7) << "no record changes nothing";
}

} // namespace
