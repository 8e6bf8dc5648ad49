// The window manager's life cycle: closing by id, late deletes, forgetting windows,
// show states, z-order and layers, the Escape order, deleting all windows, the
// script-placed windows, the basic information window's reopening, and small services.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/guild_info_store.h"
#include "platform/win32/win_registry.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "support/temp_dir.h"
#include "support/test_chat_window.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/window_factory_rows.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/items/ui_item_store_sub_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/social/ui_clan_wnd.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"
#include "ui/windows/social/ui_guild_skill_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"
#include "window_mgr_fixture.h"

namespace {

using testsupport::FakeMode;
using windowtest::WindowMgrTest;

// The chat window records what it is sent.
class WindowMgr : public WindowMgrTest {
protected:
    // The base fixture is set up first. The recording class is then registered for the chat, so
    // that tests can read back through Placeholder what the chat window was sent.
    void SetUp() override {
        WindowMgrTest::SetUp();
        testsupport::RegisterRecordingChatWindow();
    }
};

// A window that counts how often its layout is stored and that it is deleted.
class CountingWindow : public UIWindow {
public:
    // Both counters belong to the test and are written through these pointers, the first one in
    // the destructor. They must therefore outlive the window. `stores` may be null when a test
    // does not care about layouts, but `deletes` may not.
    explicit CountingWindow(int* deletes, int* stores = nullptr) : m_deletes(deletes), m_stores(stores) {}
    ~CountingWindow() override { ++*m_deletes; }
    void StoreInfo() override {
        if (m_stores != nullptr) {
            ++*m_stores;
        }
    }
    bool CanFocus() override { return focusable; }
    void OnSetFocus() override { ++focusGains; }
    void OnKillFocus() override { ++focusLosses; }

    bool focusable = false;
    int focusGains = 0;
    int focusLosses = 0;

private:
    int* m_deletes;
    int* m_stores;
};

// Copies the order into a vector so that it can be compared with a literal list. The first element
// is the id touched most recently.
std::vector<int> EscapeOrder() {
    const auto& order = g_windowMgr.GetEscapeOrder();
    return std::vector<int>(order.begin(), order.end());
}

// A higher index means nearer to the front, as windows raised to the top end up last in the list.
// A window that is not listed gives -1.
int IndexInList(const UIWindow* window) {
    const auto& list = g_windowMgr.GetZList();
    auto found = std::find(list.begin(), list.end(), window);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

TEST_F(WindowMgr, ClosingTheItemWindowClearsItsPointerItsReopenFlagAndItsEscapeEntry) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    ASSERT_NE(items, nullptr);
    // Making the window sets the reopen flag in the saved layout, which the basic information
    // window later reads to decide what to open again.
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_ITEM].show, 1);
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{WID_ITEMWND}));

    // Closing works in two steps. The id, the reopen flag and the Escape entry are cleared at
    // once, while the object stays listed and marked as pending until ProcessInput deletes it.
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_ITEMWND));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_ITEM].show, 0);
    EXPECT_TRUE(EscapeOrder().empty());
    EXPECT_TRUE(g_windowMgr.IsInZList(items)) << "still drawn until the next input pass";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(items));
    EXPECT_FALSE(g_windowMgr.IsWindowOpen(items));
    // The id no longer has a window, so a second close reports false even though the old object
    // still exists.
    EXPECT_FALSE(g_windowMgr.DeleteWindow(WID_ITEMWND));

    // A new one of the id can be made before the old one is gone.
    UIWindow* again = g_windowMgr.MakeWindow(WID_ITEMWND);
    // The old window is still alive at this point, so the two addresses are bound to differ and
    // the comparison is meaningful.
    EXPECT_NE(again, items);
    g_windowMgr.ProcessInput();
    // From here on `items` is a dead address. It may be compared with what the manager holds, but
    // not dereferenced.
    EXPECT_FALSE(g_windowMgr.HoldsReference(items));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), again);
}

TEST_F(WindowMgr, TheEscapeOrderKeepsEachIdOnceMostRecentFirstAndSkipsExemptIds) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    // Hidden first, so that the next request for the id has to show it again and not merely return
    // it.
    items->SetShow(0);
    g_windowMgr.MakeWindow(WID_STATUSWND);
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_ITEMWND), items) << "the same window";
    EXPECT_EQ(items->GetShow(), 1) << "shown again";
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{WID_ITEMWND, WID_STATUSWND}));
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_ITEM].show, 1);

    // The basic information window reopens 8 and 11 (their reopen flags are set) in that order.
    g_windowMgr.MakeWindow(WID_BASICINFOWND);
    g_windowMgr.MakeWindow(WID_MAKETARGETPROCESSWND);
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{WID_STATUSWND, WID_ITEMWND})) << "0 and 80 are exempt";

    // 80 closes, but reports false and was never in the order.
    EXPECT_FALSE(g_windowMgr.DeleteWindow(WID_MAKETARGETPROCESSWND));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MAKETARGETPROCESSWND), nullptr);

    // Ids without a window still enter the order: the touch comes first.
    for (int id : {5, 334, WID_NONE}) {
        EXPECT_EQ(g_windowMgr.MakeWindow(id), nullptr) << id;
    }
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{WID_NONE, 334, 5, WID_STATUSWND, WID_ITEMWND}));

    // One from the middle moves to the front; the others keep their order.
    EXPECT_EQ(g_windowMgr.MakeWindow(5), nullptr);
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{5, WID_NONE, 334, WID_STATUSWND, WID_ITEMWND}));
    // The item window already exists and stands last in the order. Asking for it again moves its
    // id to the front without a second entry.
    g_windowMgr.MakeWindow(WID_ITEMWND);
    EXPECT_EQ(EscapeOrder(), (std::vector<int>{WID_ITEMWND, 5, WID_NONE, 334, WID_STATUSWND}));
}

TEST_F(WindowMgr, WindowFortyFiveIsExemptOnlyWhileNotShown) {
    // The test makes no window of id 145, which is the case in which that id is exempt. The
    // answers for 307 and 308 differ, so neighbouring ids must not be treated as a group.
    EXPECT_TRUE(g_windowMgr.IsEscapeExempt(145));
    EXPECT_FALSE(g_windowMgr.IsEscapeExempt(308));
    EXPECT_TRUE(g_windowMgr.IsEscapeExempt(307));
    EXPECT_FALSE(g_windowMgr.IsEscapeExempt(8));
}

TEST_F(WindowMgr, AWindowDeletedByAnyPathIsForgottenEverywhereAtOnce) {
    int deletes = 0;
    auto* window = new CountingWindow(&deletes);
    // The window covers 50 by 50 pixels from the origin, so the mouse at 10, 10 rests on it and it
    // becomes the hover window.
    window->Create(50, 50);
    g_windowMgr.AddWindow(window);
    RestMouseOn(10, 10);
    ASSERT_EQ(g_windowMgr.GetHover(), window);
    // Together with the hover and the list entry, these calls give the manager a reference of many
    // kinds: focus, capture, the queue of windows to redraw, a snap rectangle and a sub chat slot.
    // The deletion below has to clear them all.
    g_windowMgr.SetFocus(window);
    g_windowMgr.SetCapture(window);
    g_windowMgr.QueueInvalidate(window);
    g_windowMgr.UpdateSnapRect(window);
    g_windowMgr.SetSubChatWindow(2, window);
    ASSERT_TRUE(g_windowMgr.HoldsReference(window));

    delete window; // not through the manager at all
    EXPECT_EQ(deletes, 1);
    // The window's own destruction must tell the manager, since no manager call was made. A
    // reference left behind would be followed on the next input or drawing pass.
    EXPECT_FALSE(g_windowMgr.HoldsReference(window));
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_TRUE(g_windowMgr.GetSubChatWindows().empty());

    // A factory window deleted directly leaves its id and pointer free.
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    // The factory also remembers this window by its id. If that pointer stayed, the next
    // MakeWindow would hand out the deleted window instead of making one.
    delete items;
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    EXPECT_NE(g_windowMgr.MakeWindow(WID_ITEMWND), nullptr);
}

TEST_F(WindowMgr, AWindowQueuedTwiceIsDeletedOnce) {
    int deletes = 0;
    int stores = 0;
    auto* window = new CountingWindow(&deletes, &stores);
    g_windowMgr.AddWindow(window);
    g_windowMgr.DestroyWindowLater(window);
    // The second request must not add a second entry, or the same object would be deleted twice.
    // The two input passes below show that nothing is left over for the later one.
    g_windowMgr.DestroyWindowLater(window);
    g_windowMgr.ProcessInput();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(stores, 1) << "its layout is stored before it goes";
    EXPECT_TRUE(g_windowMgr.GetZList().empty());
}

TEST_F(WindowMgr, TheGuildWindowIsItsSavedTabUnderBothIdsAndClosingEitherForgetsBoth) {
    // A reference into the manager's saved layout, so writing to `guild` changes what the next
    // MakeWindow reads.
    UIWindowRect& guild = g_windowMgr.GetRectInfo()[RECT_GUILD];
    guild = UIWindowRect{};
    guild.x = 10;
    guild.y = 20;
    guild.w = 400;
    guild.h = 317;
    // The saved tab picks the class that is made: 3 gives the guild skill window. The position and
    // size above are filled in because an entry that is not valid is replaced by its defaults.
    guild.curTab = 3;
    UIWindow* tab = g_windowMgr.MakeWindow(WID_GUILDWND);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(dynamic_cast<UIGuildSkillWnd*>(tab), nullptr);
    EXPECT_EQ(tab->GetId(), WID_GUILDWND);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDWND), tab);
    // One object is registered under two ids, the general guild id and that of its tab. Closing it
    // under either must clear both, or the other would keep a pointer to a deleted window.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDSKILLWND), tab);

    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_GUILDSKILLWND));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDWND), nullptr) << "no id keeps the closed tab";
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_windowMgr.HoldsReference(tab));

    // An invalid guild entry starts again from its defaults: tab 0.
    guild.curTab = 9;
    UIWindow* first = g_windowMgr.MakeWindow(WID_GUILDWND);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<UIGuildInfoManageWnd*>(first), nullptr);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_GUILDWND));
    // This time the window was closed by the general id, and the tab's own id has to be free as
    // well.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND), nullptr);
}

TEST_F(WindowMgr, LayerFiveWindowsStayUnderTheOrdinaryOnes) {
    UIWindow* quest = g_windowMgr.MakeWindow(WID_QUESTDISPLAY);
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    ASSERT_NE(quest, nullptr);
    EXPECT_LT(IndexInList(quest), IndexInList(items));
    // This window goes in at the bottom of the list, but the layers are still sorted afterwards:
    // the quest display keeps index 0 and the new window gets index 1, below the item window.
    UIWindow* illust = g_windowMgr.MakeWindow(WID_ILLUSTWND);
    EXPECT_EQ(IndexInList(quest), 0) << "sorted below every layer-4 window";
    EXPECT_EQ(IndexInList(illust), 1) << "added at the bottom, above the layer-5 window";
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_QUESTDISPLAY), nullptr) << "X: no second one";
}

TEST_F(WindowMgr, BringToFrontWaitsForTheWorldMapAndTheCharacterMaking) {
    UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEMSHOPWND);
    UIWindow* sell = g_windowMgr.MakeWindow(WID_ITEMSELLWND);
    // The shop window was made before the sell window and so lies under it. Raising it swaps the
    // two, and this swapped order is what the later checks expect to stay.
    g_windowMgr.BringToFront(shop);
    EXPECT_GT(IndexInList(shop), IndexInList(sell));

    UIWindow* map = g_windowMgr.MakeWindow(WID_TSMAPWND);
    EXPECT_EQ(IndexInList(map), static_cast<int>(g_windowMgr.GetZList().size()) - 1);
    // As long as the world map exists, a request to raise an ordinary window is ignored without an
    // error, so the sell window remains below the shop.
    g_windowMgr.BringToFront(sell);
    EXPECT_LT(IndexInList(sell), IndexInList(shop)) << "the world map holds the order";
    UIWindow* navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
    // The world map cannot be raised over the navigation window either, so after both calls the
    // navigation window is still last in the list.
    g_windowMgr.BringToFront(map);
    g_windowMgr.BringToFront(navi);
    EXPECT_EQ(IndexInList(navi), static_cast<int>(g_windowMgr.GetZList().size()) - 1) << "only the navigation window";

    // The world map embeds the navigation window; its deletion brings it back.
    g_naviMgr.noWindow = true;
    navi->SetShow(0);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_TSMAPWND));
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_naviMgr.noWindow) << "told the map closed";
    EXPECT_EQ(navi->GetShow(), 1) << "laid out again";
    // The world map is gone by now, so it is the character making window that keeps the sell
    // window from being raised.
    g_windowMgr.MakeWindow(WID_MAKECHARWND);
    g_windowMgr.BringToFront(sell);
    EXPECT_LT(IndexInList(sell), IndexInList(shop));
}

TEST_F(WindowMgr, ExistingWindowsFollowTheirRows) {
    // What happens when a window already exists depends on its row in the factory. It may be
    // returned as it is, closed, refused, replaced or hidden, and the steps below go through these
    // cases.
    UIWindow* dropCount = g_windowMgr.MakeWindow(WID_ITEMDROPCNTWND);
    dropCount->SetShow(0);
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_ITEMDROPCNTWND), dropCount);
    EXPECT_EQ(dropCount->GetShow(), 0) << "returned unchanged";

    UIWindow* list = g_windowMgr.MakeWindow(WID_SEEKPARTYLISTWND);
    ASSERT_NE(list, nullptr);
    // The row works as a toggle, so null here means that the window was closed and not that making
    // it failed.
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SEEKPARTYLISTWND), nullptr) << "the second call closes it";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(list));

    g_windowMgr.MakeWindow(WID_SEEKPARTYWND);
    // Opening the booking window sets this flag and closing it clears the flag again. While it is
    // set, the factory refuses the member window.
    EXPECT_EQ(g_gameState.m_partyBooking.m_recruitWindowOpen, 1);
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND), nullptr) << "not while the booking window is open";
    g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
    EXPECT_EQ(g_gameState.m_partyBooking.m_recruitWindowOpen, 0);

    UIWindow* spells = g_windowMgr.MakeWindow(WID_SPELLLISTWND);
    UIWindow* newSpells = g_windowMgr.MakeWindow(WID_SPELLLISTWND);
    // The old list is only waiting for its deletion and still occupies its address, so a different
    // pointer proves that a new window was made.
    EXPECT_NE(newSpells, spells) << "a spell list is replaced";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(spells));

    UIWindow* subChat = g_windowMgr.MakeWindow(WID_SUBCHATHISWND);
    // The sub chat history is created hidden. It is shown by hand so that the second request has
    // something to change.
    EXPECT_EQ(subChat->GetShow(), 0);
    subChat->SetShow(1);
    g_windowMgr.MakeWindow(WID_SUBCHATHISWND);
    EXPECT_EQ(subChat->GetShow(), 0) << "hidden again";

    // A recording stand-in for the skill list shows each time the factory sets the mode.
    RegisterWindowClass("UISkillListWnd", [](int argument) -> UIWindow* {
        return new UIRecordingPlaceholderWnd("UISkillListWnd", argument);
    });
    UIWindow* skills = g_windowMgr.MakeWindow(WID_SKILLLISTWND2);
    // The first call sets the mode twice while it builds the window, and this one adds the third
    // entry without building another.
    g_windowMgr.MakeWindow(WID_SKILLLISTWND2);
    EXPECT_EQ(Placeholder(skills)->Events(), (std::vector<std::string>{"mode 1", "mode 1", "mode 1"}))
        << "before Create, after binding, and again for the existing window";
}

TEST_F(WindowMgr, ConditionalRowsMakeNothingWithoutWhatTheyWaitFor) {
    LoadMessages({{2380, "No vending here."}});
    // These windows show something that has to exist first, such as a pet or a dungeon. With
    // nothing of the kind in the game state, the factory returns null.
    for (int id : {WID_PETINFOWND, WID_HOMUNINFOWND, WID_MERINFOWND, WID_MEMORIALDUNWND}) {
        EXPECT_EQ(g_windowMgr.MakeWindow(id), nullptr) << id;
    }
    // Outside a vending map the chat says why.
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_MERCHANTITEMWND), nullptr);
    UIRecordingPlaceholderWnd* chat = Placeholder(WID_NEWCHATWND);
    ASSERT_NE(chat, nullptr);
    // The text is the one loaded above as message 2380, so the refusal is looked up in the message
    // table and not written into the factory.
    EXPECT_EQ(chat->TextsOf(UIM_ADDCHATLINE), (std::vector<std::string>{"No vending here."}));
    EXPECT_EQ(chat->Messages().back().b, 0xFF);

    // The dungeon's name is what allows the window. The stored position is then used to place it.
    g_gameState.m_memorialDunName = "Sunken Hall";
    g_gameState.m_memorialDunWndX = 30;
    g_gameState.m_memorialDunWndY = 40;
    UIWindow* dungeon = g_windowMgr.MakeWindow(WID_MEMORIALDUNWND);
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->GetX(), 30);
    EXPECT_EQ(dungeon->GetY(), 40);
    EXPECT_EQ(g_gameState.m_isMemorialDunWndOpen, 1);
    // Moved away from 30, 40, so that the values read after closing cannot be the ones stored
    // before.
    dungeon->Move(50, 60);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_MEMORIALDUNWND));
    // The window kept its place before it closed.
    EXPECT_EQ(g_gameState.m_memorialDunWndX, 50);
    EXPECT_EQ(g_gameState.m_memorialDunWndY, 60);
    EXPECT_EQ(g_gameState.m_isMemorialDunWndOpen, 0);
}

TEST_F(WindowMgr, ShowStatesOfTheWindowsThatKeepOne) {
    // Hiding a chat window that does not exist makes it first, because its hidden state has to be
    // kept somewhere.
    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_NEWCHATWND, 0));
    UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND);
    ASSERT_NE(chat, nullptr) << "made when missing";
    EXPECT_EQ(chat->GetShow(), 0);
    EXPECT_EQ(g_windowMgr.m_chatShown, 0);

    // The result tells nothing about success here: it is false although the window is made and
    // raised.
    EXPECT_FALSE(g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1));
    ASSERT_NE(g_windowMgr.GetWindow(WID_ITEMDROPCNTWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetZList().back(), g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) << "raised";

    // The shortcut bar and the quick slots are placed by the script, so without this function
    // neither could be made.
    UseScript("function GetWindowInfo(id) return 77, 34, 0, 0 end");
    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 0));
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_SHORTCUT].show, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SHORTCUTWND)->GetShow(), 0);
    ASSERT_NE(g_windowMgr.GetWindow(WID_QUIKSLOTWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_QUIKSLOTWND)->GetShow(), 0) << "the quick slots follow the bar";

    // Hiding the skill description while it is closed has nothing to do, so no window is made for
    // it. Showing it does make one.
    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_SKILLDESCRIBEWND, 0));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND), nullptr) << "not made to be hidden";
    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_SKILLDESCRIBEWND, 1));
    EXPECT_NE(g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND), nullptr);

    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_MINIMAPWND, 1)) << "no minimap: nothing to show";
    // The item window keeps no show state of its own, so the request is turned down and nothing is
    // made.
    EXPECT_FALSE(g_windowMgr.SetWindowShow(WID_ITEMWND, 1));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);

    // During playback the replay's display options decide.
    testsupport::ReplayRecorder playback(7);
    // Switches off the chat option and leaves the others on. The request to show the chat then
    // reports false and the chat stays hidden as it was, while the shortcut bar obeys.
    playback.SetOptionBytes([](int index) { return index == kReplayShowChat ? 0 : 1; });
    EXPECT_FALSE(g_windowMgr.SetWindowShow(WID_NEWCHATWND, 1));
    EXPECT_EQ(chat->GetShow(), 0);
    EXPECT_TRUE(g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 1));
}

TEST_F(WindowMgr, KeepingTheChatAtAMapChangeSparesItsTabsAndEveryWindowWhosePointerIsKept) {
    int tabDeletes = 0;
    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    // The tabs are plain windows without a factory id. Their slots in the sub chat table are what
    // marks them as part of the chat.
    auto* tabA = new CountingWindow(&tabDeletes);
    auto* tabB = new CountingWindow(&tabDeletes);
    g_windowMgr.AddWindow(tabA);
    g_windowMgr.AddWindow(tabB);
    g_windowMgr.SetSubChatWindow(0, tabA);
    g_windowMgr.SetSubChatWindow(1, tabB);
    UIWindow* history = g_windowMgr.MakeWindow(WID_SUBCHATHISWND);
    UIWindow* history2 = g_windowMgr.MakeWindow(WID_SUBCHATHISWND2);
    UIWindow* mini = g_windowMgr.MakeWindow(WID_SUBCHATMINIWND);
    g_windowMgr.MakeWindow(WID_ITEMWND);
    g_windowMgr.MakeWindow(WID_EXCHANGEWND);
    // Opens a whisper window through the manager's message interface. The name travels as an
    // address inside an integer argument.
    g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>("Mira"), 0, 0, 0);
    g_gameState.m_memorialDunName = "Sunken Hall";
    UIWindow* dungeon = g_windowMgr.MakeWindow(WID_MEMORIALDUNWND);
    dungeon->Move(70, 80);
    // Two snap rectangles are registered, one for a window that stays and one for a window that
    // goes. Exactly one must be left afterwards.
    g_windowMgr.UpdateSnapRect(chat);
    g_windowMgr.UpdateSnapRect(dungeon);

    g_windowMgr.DeleteAllWindowsKeepChat();
    // Written in the order in which the windows were made. The survivors must keep their places
    // relative to each other, not merely still be listed.
    const std::vector<UIWindow*> kept = {chat, tabA, tabB, history, history2, mini};
    EXPECT_EQ(g_windowMgr.GetZList(), kept);
    EXPECT_EQ(tabDeletes, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND), chat);
    // A pointer kept by id must belong to a window that was spared. Deleting the history window
    // while its id still answered would leave a dangling pointer.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SUBCHATHISWND), history) << "kept pointers refer to kept windows";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SUBCHATMINIWND), mini);
    EXPECT_EQ(g_windowMgr.GetSubChatWindows().size(), 2u);
    EXPECT_EQ(g_windowMgr.GetWhisperWindowCount(), 0u);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetSnapRects().size(), 1u);
    EXPECT_EQ(g_gameState.m_memorialDunWndX, 70) << "the dungeon window's place is kept for its return";
    EXPECT_EQ(g_gameState.m_memorialDunWndY, 80);

    // Without a chat window everything goes.
    g_windowMgr.DeleteWindow(WID_NEWCHATWND);
    g_windowMgr.DeleteAllWindowsKeepChat();
    EXPECT_TRUE(g_windowMgr.GetZList().empty());
    EXPECT_EQ(tabDeletes, 2);
}

TEST_F(WindowMgr, DeletingAllWindowsStoresEachLayoutAndLeavesNothing) {
    int deletes = 0;
    int stores = 0;
    g_windowMgr.AddWindow(new CountingWindow(&deletes, &stores));
    g_windowMgr.AddWindowBottom(new CountingWindow(&deletes, &stores));
    // This window is known to the manager through the delete queue alone. It has to be deleted and
    // have its layout stored like the two in the list, which makes three of each.
    auto* unlisted = new CountingWindow(&deletes, &stores);
    g_windowMgr.DestroyWindowLater(unlisted); // queued but never listed
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    // Focus is given to a factory window, so that both the focus pointer and the pointer kept for
    // the id have to be cleared.
    g_windowMgr.SetFocus(items);
    g_windowMgr.DeleteAllWindows();
    EXPECT_EQ(deletes, 3);
    EXPECT_EQ(stores, 3);
    EXPECT_TRUE(g_windowMgr.GetZList().empty());
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
}

TEST_F(WindowMgr, ClosingSomeIdsDoesMoreThanClosing) {
    // Runs the closings with a game mode that records what it receives. Only the first of the
    // three windows is made, yet closing any of the three ids sends its message.
    std::vector<FakeMode::Message> sent = testsupport::RunInFakeMode(MODE_GAME, [](FakeMode&) {
        g_windowMgr.MakeWindow(WID_ITEMPURCHASEWND);
        g_windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
        g_windowMgr.DeleteWindow(WID_PARAITEMPURCHASEWND);
        g_windowMgr.DeleteWindow(WID_PETEGGLISTWND);
    });
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].message, 292);
    EXPECT_EQ(sent[1].message, 293);
    EXPECT_EQ(sent[2].message, 146);
    EXPECT_EQ(sent[2].a, -1);

    // The storage window hears which sub window closed: it unchecks that box.
    auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.MakeWindow(WID_ITEMSTOREWND));
    ASSERT_NE(storage, nullptr);
    // Categories count from 0 and sub windows from 1, so the box at offset 2 belongs to sub window
    // 3, whose GetCategory gives 2.
    auto* box = testsupport::ChildWithId<UICheckBox>(*storage, UIItemStoreWnd::CMD_FIRST_CATEGORY + 2);
    ASSERT_NE(box, nullptr);
    box->SetCheck(1);
    auto* sub = dynamic_cast<UIItemStoreSubWnd*>(g_windowMgr.GetWindow(WID_ITEMSTORESUBWND3));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetCategory(), 2);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_ITEMSTORESUBWND3));
    EXPECT_EQ(box->GetCheck(), 0);
    // The closed sub window is really deleted here. If the storage window still held its pointer,
    // checking the box again would reach a dead object instead of opening a new window.
    g_windowMgr.ProcessInput();
    box->SetCheck(1);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMSTORESUBWND3), nullptr) << "the storage window forgot the closed one";

    // Closing the mail inbox takes its notice along and clears the menu icon's mail mark.
    g_windowMgr.MakeWindow(WID_TSDEXINBOXWND);
    UIWindow* notice = g_windowMgr.MakeWindow(WID_OPENMAILBOXWND);
    auto* menu = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(WID_MENUICONWND));
    ASSERT_NE(menu, nullptr);
    // Puts a mark on the menu icon, so that closing the inbox has something to clear.
    menu->SendMsg(nullptr, UIM_COMMAND, UIMenuIconWnd::CMD_MENU_NEWMARK, 465, 1, 0);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND));
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(notice));
    EXPECT_TRUE(menu->GetMarks().empty());

    // The mail composer gives the pending items back; the reader only drops them.
    for (std::int32_t index : {1, 2}) {
        SItemRecord attached;
        attached.index = index;
        attached.SetItemId(500 + index);
        attached.count = index * 10;
        g_gameState.PutPendingItem(attached);
    }
    // Giving the items back depends on a composer window being open. The id alone is not enough,
    // and the call reports false.
    EXPECT_FALSE(g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND));
    EXPECT_EQ(g_gameState.CountPendingItems(), 2) << "without a composer nothing is given back";
    EXPECT_EQ(g_gameState.GetInventoryItem(1).count, 0);
    g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND));
    EXPECT_EQ(g_gameState.GetInventoryItem(1).count, 10);
    EXPECT_EQ(g_gameState.GetInventoryItem(2).count, 20);
    EXPECT_EQ(g_gameState.CountPendingItems(), 0);
    // A copy of the first item becomes pending while the inventory keeps its 10. Closing the
    // reader empties the pending list, and the count stays at 10.
    g_gameState.PutPendingItem(g_gameState.GetInventoryItem(1));
    g_windowMgr.MakeWindow(WID_TSDEXCONTENTSWND);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND));
    EXPECT_EQ(g_gameState.CountPendingItems(), 0);
    EXPECT_EQ(g_gameState.GetInventoryItem(1).count, 10) << "the reader gives nothing back";

    // The messenger tab closes the messenger and the drag window.
    UIWindow* messenger = g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
    int dragDeletes = 0;
    auto* drag = new CountingWindow(&dragDeletes);
    g_windowMgr.SetDragWindow(drag);
    // No window has been made under the tab's own id, and the call still succeeds because it
    // closes the messenger group window and the drag window in its place.
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_MESSENGERTABWND));
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(messenger));
    // The manager lets go of the drag window immediately, but the object itself is deleted in the
    // next input pass, as the counter shows below.
    EXPECT_EQ(g_windowMgr.GetDragWindow(), nullptr);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(dragDeletes, 1);

    // No replay control window: nothing to close, no crash.
    EXPECT_FALSE(g_windowMgr.DeleteWindow(WID_REPLAYCONTROLWND));
}

TEST_F(WindowMgr, ScriptPlacedWindowsTakeTheScriptsPlaceUnlessAClosedOneFits) {
    SetScreen(800, 600);
    // The script returns a width, a height and a position. The 512 and 384 become 400 and 300, the
    // middle of an 800 by 600 screen just as they are of 1024 by 768.
    UseScript("function GetWindowInfo(id) return 280, 34, 512, 384 end");
    // Quick slots that record their binding and leave the place as the factory set it.
    RegisterWindowClass("UIQuikSlotWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIQuikSlotWnd", 0); });
    UIWindow* slots = g_windowMgr.MakeWindow(WID_QUIKSLOTWND);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetX(), 400);
    EXPECT_EQ(slots->GetY(), 300);
    EXPECT_EQ(g_windowMgr.MakeScriptPlacedWindow(WID_QUIKSLOTWND), slots) << "an existing one is returned";
    // The second request returned the existing window and must not bind it again, so the count
    // stays at one.
    EXPECT_EQ(Placeholder(slots)->CountMessages(UIM_BINDRECTINFO), 1) << "the quick slots are bound";

    // A closed window reopens where it was closed.
    const auto closeAt = [](int id, int x, int y) {
        UIWindow* window = g_windowMgr.MakeWindow(id);
        ASSERT_NE(window, nullptr) << id;
        // The qualified call goes past any override of Move in the window's class, so that the
        // position is exactly the one given.
        window->UIWindow::Move(x, y);
        g_windowMgr.DeleteWindow(id);
        // Finishes the deletion without an input pass, so that the next MakeWindow works from the
        // remembered position and not beside an old window.
        g_windowMgr.DeletePendingWindows();
        ASSERT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
    };
    closeAt(WID_HOTKEYWND, 40, 20);
    UIWindow* hotKeys = g_windowMgr.MakeWindow(WID_HOTKEYWND);
    ASSERT_NE(hotKeys, nullptr);
    EXPECT_EQ(hotKeys->GetX(), 40);
    EXPECT_EQ(hotKeys->GetY(), 20);

    closeAt(WID_BUTTONSOFBASICWND, 790, 20); // would leave the screen
    UIWindow* buttons = g_windowMgr.MakeWindow(WID_BUTTONSOFBASICWND);
    ASSERT_NE(buttons, nullptr);
    // At x 790 only 10 pixels are left to the right edge of the screen. The remembered place is
    // dropped and the script's place is used, which is 400 as for the quick slots.
    EXPECT_EQ(buttons->GetX(), 400);

    // The script would answer for this id too, but no window belongs to it, so the result is null.
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SCRIPTSLOT158), nullptr);
    UseScript("function GetWindowInfo(id) return 100000, 34, 0, 0 end");
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SERACHSTOREINFOWND), nullptr) << "a size the script cannot mean";
    // The flag for an open store search must not be set when the window could not be made.
    EXPECT_EQ(g_gameState.m_isStoreSearchOpen, 0);
    UseScript("GetWindowInfo = nil");
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SERACHSTOREINFOWND), nullptr) << "the call fails";
}

TEST_F(WindowMgr, TheBasicInformationWindowReopensWhatTheLayoutSaysWasOpen) {
    // A reference to the live layout. The flags must be set before the basic information window is
    // made, because that is when they are read.
    UIRectInfo& layout = g_windowMgr.GetRectInfo();
    layout[RECT_ITEM].show = 1;
    layout[RECT_QUEST].show = 1;
    layout[RECT_SHORTCUT].show = 0;
    STrackedAchievement tracked;
    // One tracked achievement is enough for the tracing window to be opened along with the others.
    tracked.id = 4;
    g_gameState.m_trackedAchievements.push_back(tracked);
    UIWindow* basic = g_windowMgr.MakeWindow(WID_BASICINFOWND);
    ASSERT_NE(basic, nullptr);
    // The basic information window is the anchor to which others snap, and the reopened item
    // window has been added to the same snap manager.
    EXPECT_TRUE(g_snapMgr.IsAnchorWindow(dynamic_cast<UIFrameWnd*>(basic)));
    EXPECT_TRUE(g_snapMgr.HasWindow(dynamic_cast<UIFrameWnd*>(g_windowMgr.GetWindow(WID_ITEMWND))));
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(WID_NEWQUESTWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_EQUIPWND), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ACHTRACINGWND), nullptr);
    UIWindow* menu = g_windowMgr.GetWindow(WID_MENUICONWND);
    ASSERT_NE(menu, nullptr);
    // The bar stands 4 pixels above the place it is moved to.
    EXPECT_EQ(menu->GetY(), basic->GetY() + basic->GetHeight() - 4) << "the menu icons stand under it";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND)->GetShow(), 1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SHORTCUTWND)->GetShow(), 0);
    // The drop count window is made together with the rest but stays hidden until it is needed.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)->GetShow(), 0);
}

TEST_F(WindowMgr, ALowMemoryMachineAtFullDetailIsOfferedTheDetailWindow) {
    // The window is offered when four conditions hold together. The first row meets them all, and
    // each later row breaks exactly one: the memory flag, the automatic opening, the sprite mode
    // or the texture mode.
    const struct {
        int lowMemory;
        int autoOpen;
        int spriteMode;
        int textureMode;
        bool offered;
    } cases[] = {
        {1, 1, 2, 2, true}, {0, 1, 2, 2, false}, {1, 0, 2, 2, false}, {1, 1, 1, 2, false}, {1, 1, 2, 0, false},
    };
    // The display settings are global and the loop overwrites them, so they are kept here and
    // written back at the end.
    const DisplaySettings saved = g_display;
    for (const auto& c : cases) {
        g_gameState.m_isLowMemory = c.lowMemory;
        g_gameState.m_bAutoOpenDetailWindowIfLowMemory = c.autoOpen;
        g_display.spriteMode = c.spriteMode;
        g_display.textureMode = c.textureMode;
        ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_DETAILLEVELWND) != nullptr, c.offered)
            << c.lowMemory << c.autoOpen << c.spriteMode << c.textureMode;
        // Both windows have to be gone before the next row. A detail window left from the first
        // row would be taken for an offer in the second.
        g_windowMgr.DeleteWindow(WID_DETAILLEVELWND);
        g_windowMgr.DeleteWindow(WID_BASICINFOWND);
        g_windowMgr.DeletePendingWindows();
    }
    g_display = saved;
    g_gameState.m_isLowMemory = 0;
    g_gameState.m_bAutoOpenDetailWindowIfLowMemory = 1;
}

TEST(IntToStringTest, CutsToTheLastDigitsAndKeepsTheMinusSign) {
    // With 0 digits the number is written as it is. A positive count pads with zeros or cuts from
    // the left, so 12345 with 3 gives 345, and the sign is not counted. At most 10 digits are
    // written, as 7 with 12 shows. INT_MIN is included because its positive value does not fit
    // into an int.
    const struct {
        int value, digits;
        const char* text;
    } cases[] = {
        {5, 0, "5"},
        {-5, 0, "-5"},
        {123, 5, "00123"},
        {-123, 5, "-00123"},
        {12345, 3, "345"},
        {-12345, 3, "-345"},
        {7, 12, "0000000007"},
        {INT_MIN, 0, "-2147483648"},
        {INT_MIN, 12, "-2147483648"},
        {0, 1, "0"},
        {2147483647, 4, "3647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToString(c.value, c.digits), c.text) << c.value << " " << c.digits;
    }
}

TEST_F(WindowMgr, TheReplayFlagTableAnswersByWordAndId) {
    // Each row holds the answer without a replay and the answer during playback. Under word 3 the
    // ids 15 and 315 change from 1 to 0 while 8 does not. Words 0 and 8 and the ids -1 and 355
    // show that values without an entry give 0.
    const struct {
        int word, id, idle, playback;
    } cases[] = {
        {3, 15, 1, 0},  {3, 8, 1, 1},   {3, 315, 1, 0}, {5, 8, 1, 1}, {5, 9, 0, 0},   {6, 203, 1, 1}, {6, 145, 1, 1},
        {7, 322, 1, 1}, {7, 323, 0, 0}, {0, 8, 0, 0},   {8, 8, 0, 0}, {3, 355, 0, 0}, {3, -1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g_windowMgr.GetReplayWindowFlag(c.word, c.id), c.idle) << c.word << "/" << c.id;
    }
    // From here to the end of the test the manager sees a replay being played. The same rows are
    // asked again, now against the last column.
    testsupport::ReplayRecorder playback(7);
    for (const auto& c : cases) {
        EXPECT_EQ(g_windowMgr.GetReplayWindowFlag(c.word, c.id), c.playback) << c.word << "/" << c.id << " playing";
    }
}

TEST_F(WindowMgr, ARecordingNotesOpenedItemAndNavigationWindowsAndClosedSpecialOnes) {
    testsupport::ReplayRecorder recorder(2);
    g_windowMgr.MakeWindow(WID_ITEMWND);
    g_windowMgr.MakeWindow(WID_ITEMWND); // not made again: nothing recorded
    // No window of id 315 was made, but the request to close it is recorded all the same. Closing
    // the item window on the next line adds nothing, which leaves two records.
    g_windowMgr.DeleteWindow(315);
    g_windowMgr.DeleteWindow(WID_ITEMWND);
    const auto& records = recorder.Records();
    ASSERT_EQ(records.size(), 2u);
    // The length of 10 is given explicitly because the bytes contain zeros, at which a plain C
    // string would end.
    EXPECT_EQ(records[0].bytes, std::string("\xAE\x08\x8D\x03\x0A\x00\x08\x00\x00\x00", 10));
    EXPECT_EQ(records[0].stampKind, 42);
    EXPECT_EQ(records[1].bytes, std::string("\xAE\x08\x92\x03\x0A\x00\x3B\x01\x00\x00", 10));

    // The recording's options can switch the records off.
    recorder.SetOptionBytes([](int index) { return index == 8 ? 0 : 1; });
    // Opening a navigation window would normally be recorded. With the option off the count stays
    // at the two records from before.
    g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
    EXPECT_EQ(recorder.Records().size(), 2u);
}

TEST_F(WindowMgr, SkillUseLevelsComeFromTheRegistryForLevelUseSkillsOnly) {
    testsupport::TempDir folder;
    // The registry is kept in a file whose path is global. The test points it to a temporary
    // folder and puts the old path back at the end.
    const std::string registry = platform::GetRegistryFile();
    platform::SetRegistryFile(folder.Path() + "/registry.ini");
    // Three skills count as level-use skills: 5, 8200 and 8457. The first gets a real name and the
    // others a name built from the id, and these names become part of the registry values.
    UseScript(R"(
        function IsLevelUseSkill(id) return id == 5 or id == 8200 or id == 8457 end
        function GetSkillIdName(id)
            if id == 5 then return "SM_BASH" end
            return "SK_" .. id
        end)");
    // The character slot is added to the end of the value's name, so skill 5 is looked up as
    // SM_BASH3 and skill 8457 as SK_84573.
    g_gameState.m_loginSession.chosenSlot = 3;
    g_gameState.SetSkillUseLevel(5, 4);

    g_windowMgr.LoadSkillUseLevelInfo();
    EXPECT_EQ(g_gameState.GetSkillUseLevel(5), 4) << "no key: nothing read, nothing changed";

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Norvale Soft\\Tessaran\\SkillUseLevelInfo", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto put = [key](const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    };
    put("SM_BASH3", 5);
    put("SM_BASH2", 8); // another character's
    // A value that matches skill 6 and slot 3 exactly. The script does not list 6 as a level-use
    // skill, so the 9 must not be taken over.
    put("SK_63", 9);
    put("SK_84573", 2);
    // Two bytes where a DWORD of four is expected. The value exists under the right name, and only
    // its size makes it unusable.
    const WORD shortValue = 7;
    RegSetValueExA(key, "SK_82003", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&shortValue), sizeof(shortValue));
    RegCloseKey(key);
    // Set to 3 beforehand, so that the 0 checked below shows a reset and not a level that was
    // never set.
    g_gameState.SetSkillUseLevel(6, 3);

    g_windowMgr.LoadSkillUseLevelInfo();
    EXPECT_EQ(g_gameState.GetSkillUseLevel(5), 5) << "this character's value, named by the skill's id name";
    EXPECT_EQ(g_gameState.GetSkillUseLevel(6), 0) << "not a level-use skill, whatever the registry holds";
    EXPECT_EQ(g_gameState.GetMercSkillUseLevel(8200), 0) << "a value of the wrong size reads as none";
    EXPECT_EQ(g_gameState.GetMercSkillUseLevel(8457), 2) << "the last id of the third table";
    EXPECT_EQ(g_gameState.GetSkillUseLevel(5395), 0) << "between the tables";
    platform::SetRegistryFile(registry);
}

TEST_F(WindowMgr, FocusGoesToTheFirstFocusableChildInsideItsWindow) {
    int deletes = 0;
    auto* back = new CountingWindow(&deletes);
    back->Create(100, 100);
    auto* parked = new CountingWindow(&deletes);
    parked->focusable = true;
    // The child can take the focus and comes first, but its x is 0. The other child at x 5 is the
    // one chosen.
    parked->Move(0, 10); // at the edge: not taken
    auto* edit = new CountingWindow(&deletes);
    edit->focusable = true;
    edit->Move(5, 10);
    back->AddChild(parked);
    back->AddChild(edit);
    g_windowMgr.AddWindow(back);
    auto* old = new CountingWindow(&deletes);
    g_windowMgr.AddWindow(old);
    // The focus can be set directly on a window whose CanFocus returns false. It has to lose it
    // exactly once when the edit takes over.
    g_windowMgr.SetFocus(old);
    g_windowMgr.FocusFirstEditCtrl();
    EXPECT_EQ(g_windowMgr.GetFocus(), edit);
    EXPECT_EQ(edit->focusGains, 1);
    EXPECT_EQ(old->focusLosses, 1);
    // The windows write to the local `deletes` when they are destroyed, so the manager is reset
    // while that counter still exists.
    g_windowMgr.Reset();
}

TEST_F(WindowMgr, WindowsAreFoundBySerial) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    UIWindow* status = g_windowMgr.MakeWindow(WID_STATUSWND);
    // The child is not in the manager's own list. Finding it means that the search goes down into
    // the children of the listed windows.
    auto* child = new UIWindow();
    status->AddChild(child);
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(items->GetSerial()), items);
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(child->GetSerial()), child);
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(-4), nullptr);
}

TEST_F(WindowMgr, GuildAndClanWindowsGetTheirUpdates) {
    // The guild store and the clan manager are global. Both start empty here and are cleared again
    // at the end, so that nothing is carried from one test to another.
    g_guildInfoStore = CGuildInfoStore();
    CClanInfoMgr::DestroyInstance();
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND));
    auto* members = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(WID_GUILDMEMBERMANAGEWND));
    auto* clan = dynamic_cast<UIClanInfoManageWnd*>(g_windowMgr.MakeWindow(WID_CLANINFOMANAGEWND));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(members, nullptr);
    ASSERT_NE(clan, nullptr);
    // What the packets change before they ask for the updates.
    g_guildInfoStore.m_guildId = 5;
    g_guildInfoStore.m_emblemVersion = 3;
    g_guildInfoStore.AddMember(SGuildMemberInfo());
    CClanInfoMgr::GetInstance()->SetClanInfo(2, "Wardens", "Iris", "hall.gat", {}, {});
    EXPECT_TRUE(clan->GetEmblemName().empty());
    g_windowMgr.UpdateGuildWindows();
    g_windowMgr.UpdateClanWindow();
    // The file name is built from the guild id 5 and the emblem version 3 set above, which shows
    // that both reached the window.
    EXPECT_EQ(info->GetEmblemFileName(), g_gameState.GetEmblemFileName(5, 3));
    EXPECT_EQ(members->GetMembers().size(), 1u);
    EXPECT_FALSE(clan->GetEmblemName().empty());
    g_guildInfoStore = CGuildInfoStore();
    CClanInfoMgr::DestroyInstance();
}

} // namespace
