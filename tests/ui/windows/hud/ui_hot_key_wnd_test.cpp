// The hot-key window against hot-key scripts of the test's own: rows and pages, binding a
// pressed key (through the manager's key routing and the platform's modifier state),
// conflicts answered in a real message box, the rules of the special key, defaults, and
// saving through the scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win_window.h"
#include "support/sdl_events.h"
#include "support/test_chat_window.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/hud/ui_hot_key_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;

// Letter keys have their character as key code: Q is 81, as in the text "K81+17" below, and W is
// 87, the key that the script gives to the first hot key of the third list.
constexpr int kKeyQ = 'Q';
constexpr int kKeyW = 'W';
// In decimal this is 116, the form in which it turns up in the recorded changes.
constexpr int kF5 = 0x74;

// Three lists: the first of `first` entries bound to 'A'+i, the second of 40 entries (its
// hidden entries included), the third of 2. User bindings start as the defaults; a
// default's key text is "D" + key.
std::string HotKeyScript(int first) {
    // The script numbers lists from 1 and entries from 0, while the window counts tabs from 0, so
    // tab 0 is list 1. Ten first entries take keys 65 to 74 and forty take 65 to 104, which leaves
    // F5 (116) free in both. The default of entry i is key 112 + i in every list. Changes are
    // logged as list:entry:description:key:modifier, and a failing save raises its error before
    // the path is noted.
    return "lists = {{}, {}, {}}\n"
           "for i = 0, " +
           std::to_string(first - 1) +
           " do lists[1][i] = {65 + i, 0, 'k' .. i, 'first ' .. i} end\n"
           "for i = 0, 49 do lists[2][i] = {0, 0, '', 'second ' .. i} end\n"
           "lists[3][0] = {87, 0, 'W', 'third 0'}\n"
           "lists[3][1] = {0, 0, '', 'third 1'}\n"
           "sizes = {" +
           std::to_string(first) +
           ", 50, 2}\n"
           "function GetOriginalHotKeyListSize(list) return sizes[list] end\n"
           "function GetHotKey(list, i) local e = lists[list][i] if e == nil then return 0, 0, '', '' end "
           "return e[1], e[2], e[3], e[4] end\n"
           "function GetUserHotKeyInfo(list, i) return GetHotKey(list, i) end\n"
           "function GetOriginalHotKeyInfo(list, i) local e = lists[list][i] "
           "return 112 + i, 0, 'D' .. (112 + i), e[4] end\n"
           "function GetKeyDes(key, mod) return 'K' .. key .. '+' .. mod end\n"
           "function GetWindowInfo(id) return 440, 460, 20, 10 end\n"
           "changes = {}\n"
           "function ChangeUserHotKey(list, i, desc, key, mod) "
           "changes[#changes + 1] = list .. ':' .. i .. ':' .. desc .. ':' .. key .. ':' .. mod end\n"
           "saved = ''\nfailSave = false\n"
           "function SaveUserHotKeys(path) if failSave then error('disk full') end saved = path end\n";
}

// The key window needs no behaviour of its own, so every message goes to the default handling.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Fixture that supplies the hot-key scripts and message texts, and a plain window that receives
// the modifier key events. Ordinary keys go straight to the window manager instead.
class HotKeyWindow : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.lpszClassName = "HotKeyTestKeys";
        RegisterClassA(&windowClass);
        m_keys = CreateWindowA("HotKeyTestKeys", "keys", WS_CAPTION, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_keys, nullptr);
        // Most of these texts come back in the assertions. In 1489 the placeholder takes the
        // description of the hot key that holds the key, and in 1707 the folder comes before the
        // file.
        LoadMessages({{1486, "Press a key"},
                      {1487, "A modifier alone"},
                      {1488, "Not allowed"},
                      {1489, "Taken by %s. Replace?"},
                      {1518, "none"},
                      {1707, "Saved in %s\\%s"}});
        // Ten first entries fit on one page. Tests that need paging load a longer list before they
        // make the window.
        UseScript(HotKeyScript(10));
    }

    void TearDown() override {
        DestroyWindow(m_keys);
        LoginSideTest::TearDown();
    }

    // A modifier held or let go as the platform sees it: a real key event, retrieved.
    void Hold(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
        testsupport::PushKey(m_keys, scancode, keycode, down);
        MSG msg;
        // The event has to be taken from the queue before the modifier counts as held. Each hold
        // needs a matching release, or the modifier would still be down for the next key or test.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }

    // Runs the body in a game mode with the hot-key window made the way the game makes it.
    void WithWindow(const std::function<void(UIHotKeyWnd&)>& body) {
        // Each run makes the window anew.
        g_windowMgr.Reset();
        RunInMode(
            [&] {
                // The reference handed to the body is good only while the window is open. After
                // the OK command a body must ask the manager for the window instead of using the
                // reference.
                auto* window = dynamic_cast<UIHotKeyWnd*>(g_windowMgr.MakeWindow(WID_HOTKEYWND));
                ASSERT_NE(window, nullptr);
                body(*window);
            },
            MODE_GAME);
    }

    // Clicks row `row` of the page (left column 0-17, right column 18-35).
    static void ClickRow(UIHotKeyWnd& window, int row) {
        // The row's place is worked out as the window lays it out: the grid starts at y 40, rows
        // are 20 high and the click lands 5 below the row's top. Row 30 is the thirteenth of the
        // right column, so it is clicked at y 40 + 12 * 20 + 5 = 285, ten pixels right of the
        // middle.
        const int x = row < UIHotKeyWnd::kRowsPerColumn ? 10 : window.GetWidth() / 2 + 10;
        const int y = 17 + 20 + 3 + (row % UIHotKeyWnd::kRowsPerColumn) * 20 + 5;
        window.OnLBtnDown(x, y);
    }

    // Evaluates an expression in the scripts' own state and gives it as text, numbers included. An
    // expression that fails gives an empty string, the same as one whose value is empty.
    std::string Lua(const char* expression) {
        std::string value;
        const std::string chunk = std::string("return tostring(") + expression + ")";
        if (luaL_dostring(m_lua.GetState(), chunk.c_str()) == 0) {
            // The text is copied before the pop, because Lua may free its string once it is off
            // the stack.
            value = lua_tostring(m_lua.GetState(), -1);
            lua_pop(m_lua.GetState(), 1);
        }
        return value;
    }
    // The chat lines waiting for the chat window, joined.
    static std::string ChatText() {
        std::string text;
        for (const auto& line : g_windowMgr.m_chatLines) {
            text += line.text;
        }
        return text;
    }
    // Reads the log of ChangeUserHotKey calls in the order they were made. Lua arrays start at 1,
    // so the loop does too.
    std::vector<std::string> Changes() {
        std::vector<std::string> changes;
        const int count = std::stoi(Lua("#changes"));
        for (int i = 1; i <= count; ++i) {
            changes.push_back(Lua(("changes[" + std::to_string(i) + "]").c_str()));
        }
        return changes;
    }

    // Made anew in SetUp and destroyed in TearDown, so each test has its own.
    HWND m_keys = nullptr;
};

// A page holds two columns of 18 rows. A tab of 36 entries therefore fits and reports no pages at
// all, 37 entries need a second page, and 73 need a third for the last one.
TEST_F(HotKeyWindow, TabsPageAtThirtySixRows) {
    struct Case {
        int entries;
        bool paged;
        int pages;
    };
    for (const Case& c : {Case{36, false, 0}, Case{37, true, 2}, Case{40, true, 2}, Case{73, true, 3}}) {
        UseScript(HotKeyScript(c.entries));
        WithWindow([&](UIHotKeyWnd& window) {
            // Another tab is chosen first, because choosing the tab that is already open does not
            // set up its pages again.
            window.SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
            window.SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
            EXPECT_EQ(window.IsPaged(), c.paged) << c.entries;
            EXPECT_EQ(window.GetPageCount(), c.pages) << c.entries;
            // On the first page the right arrow works exactly when there is a further page, and
            // the left one never does.
            EXPECT_EQ(window.GetRightArrow()->IsDisabled(), !c.paged) << c.entries;
            EXPECT_TRUE(window.GetLeftArrow()->IsDisabled());
        });
    }
}

// Forty entries make one full page and a second with four rows. Pages are counted from 1, and a
// request past the last page changes nothing.
TEST_F(HotKeyWindow, PagesTurnWithTheArrowsAndTheSameTabOnlyDisablesThem) {
    UseScript(HotKeyScript(40));
    WithWindow([&](UIHotKeyWnd& window) {
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
        window.SendMsg(nullptr, UIM_COMMAND, UIHotKeyWnd::kNextPageCommand, 0, 0, 0);
        EXPECT_EQ(window.GetPage(), 2);
        EXPECT_FALSE(window.GetLeftArrow()->IsDisabled());
        EXPECT_TRUE(window.GetRightArrow()->IsDisabled());
        window.SendMsg(nullptr, UIM_COMMAND, UIHotKeyWnd::kNextPageCommand, 0, 0, 0);
        EXPECT_EQ(window.GetPage(), 2) << "no page past the last";

        // Page 2 holds entries 36 to 39: its first row binds entry 36.
        ClickRow(window, 0);
        ASSERT_EQ(window.GetSelectedRow(), 0);
        g_windowMgr.OnKeyDown(kF5, 0, 1);
        // Pending bindings are kept per tab and keyed by the hot key's number, not by its visible
        // row. Row 0 of page 2 must therefore appear as 36.
        ASSERT_EQ(window.GetPending()[0].count(36), 1u);
        EXPECT_EQ(window.GetPending()[0].at(36).text2, "first 36");

        // Choosing the open tab again leaves page and selection alone but switches off both
        // arrows, although the tab still has two pages.
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
        EXPECT_EQ(window.GetPage(), 2) << "the same tab keeps its page";
        EXPECT_EQ(window.GetSelectedRow(), 0) << "and its selection";
        EXPECT_TRUE(window.GetLeftArrow()->IsDisabled());
        EXPECT_TRUE(window.GetRightArrow()->IsDisabled());
    });
}

// A tab left on its second page: the next tab opens on its first, so a clicked row is the
// hot key drawn there, its own key is its own and a new key binds it.
TEST_F(HotKeyWindow, AnotherTabOpensOnItsFirstPageAndItsRowsBindThemselves) {
    WithWindow([&](UIHotKeyWnd& window) {
        // The second tab shows 44 hot keys, enough for a second page, so its page number could
        // carry over to the short first tab.
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
        window.SendMsg(nullptr, UIM_COMMAND, UIHotKeyWnd::kNextPageCommand, 0, 0, 0);
        ASSERT_EQ(window.GetPage(), 2);
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
        EXPECT_EQ(window.GetPage(), 1);
        EXPECT_FALSE(window.IsPaged());

        // Row 1 holds key 65 + 1, which is 'B'. If the page number had carried over, this row
        // would mean entry 37, and pressing 'B' would look like a conflict.
        ClickRow(window, 1);
        g_windowMgr.OnKeyDown('B', 0, 1);
        EXPECT_TRUE(window.GetPending()[0].empty()) << "'B' is the row's own key";
        EXPECT_TRUE(BoxTexts().empty()) << "and nobody is asked to give it up";
        g_windowMgr.OnKeyDown(kF5, 0, 1);
        // Exactly one pending entry, under number 1, shows that no other hot key was touched.
        ASSERT_EQ(window.GetPending()[0].size(), 1u);
        ASSERT_EQ(window.GetPending()[0].count(1), 1u);
        EXPECT_EQ(window.GetPending()[0].at(1).key, kF5);
        EXPECT_EQ(window.GetPending()[0].at(1).text2, "first 1");
    });
}

// The first tab, selected before the page arrows exist, pages as any other.
TEST_F(HotKeyWindow, AFirstTabOfMoreThanOnePageOpensPaged) {
    UseScript(HotKeyScript(40));
    WithWindow([&](UIHotKeyWnd& window) {
        // Checked straight after creation, with no tab message sent, so this is the state that the
        // window's own set-up produces.
        EXPECT_TRUE(window.IsPaged());
        EXPECT_EQ(window.GetPageCount(), 2);
        EXPECT_FALSE(window.GetRightArrow()->IsDisabled());
        window.SendMsg(nullptr, UIM_COMMAND, UIHotKeyWnd::kNextPageCommand, 0, 0, 0);
        ClickRow(window, 0);
        g_windowMgr.OnKeyDown(kF5, 0, 1);
        ASSERT_EQ(window.GetPending()[0].count(36), 1u) << "page 2 starts at entry 36";
        EXPECT_EQ(window.GetPending()[0].at(36).key, kF5);
    });
}

// The grid begins at x 3 and y 40, and each row is 20 high, so y 220 is row 9 and y 240 would be
// row 10. A place in the grid without a hot key gives -1, just like a place outside it.
TEST_F(HotKeyWindow, RowsAreHitInBothColumnsAndNowhereElse) {
    WithWindow([&](UIHotKeyWnd& window) {
        const int w = window.GetWidth();
        EXPECT_EQ(window.HitTestRow(3, 40), 0);
        EXPECT_EQ(window.HitTestRow(2, 40), -1) << "left of the grid";
        EXPECT_EQ(window.HitTestRow(w - 2, 40), -1) << "right of the grid";
        EXPECT_EQ(window.HitTestRow(10, 39), -1) << "over the tabs";
        EXPECT_EQ(window.HitTestRow(10, 40 + 9 * 20), 9);
        EXPECT_EQ(window.HitTestRow(10, 40 + 10 * 20), -1) << "below the ten hot keys of the tab";
        EXPECT_EQ(window.HitTestRow(w / 2 + 1, 40), -1) << "the right column starts at row 18";
    });
}

TEST_F(HotKeyWindow, APressedKeyBindsTheSelectedRowAndEscapeUnbindsIt) {
    WithWindow([&](UIHotKeyWnd& window) {
        // With no row selected the key has nothing to bind, so nothing becomes pending.
        g_windowMgr.OnKeyDown(kKeyQ, 0, 1);
        EXPECT_TRUE(window.GetPending()[0].empty()) << "no row selected";

        ClickRow(window, 2);
        EXPECT_EQ(window.GetBalloon()->GetShow(), 1);
        EXPECT_EQ(window.GetBalloon()->GetLines(), std::vector<std::string>{"Press a key"});
        // Ctrl has to be down while Q arrives, because the modifier is taken from the platform's
        // state and not from the key message. It is let go before the checks, so that Escape comes
        // alone later on.
        Hold(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        g_windowMgr.OnKeyDown(kKeyQ, 0, 1);
        Hold(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
        ASSERT_EQ(window.GetPending()[0].count(2), 1u);
        // A copy, since the Escape below changes the pending entry that it came from.
        const SHotKeyInfo bound = window.GetPending()[0].at(2);
        EXPECT_EQ(bound.key, kKeyQ);
        // The modifier is stored as its own key code, 17 for Ctrl, which is the second number in
        // the script's text "K81+17".
        EXPECT_EQ(bound.enable, VK_CONTROL);
        EXPECT_EQ(bound.text, "K81+17") << "the key text comes from the script";
        EXPECT_EQ(bound.text2, "first 2") << "the description stays";
        EXPECT_EQ(window.GetEntry(0, 2).binding.key, kKeyQ) << "the pending binding is shown";

        // No new click is needed: the row stays selected after a binding. Unbinding leaves a
        // pending entry with key 0 instead of removing it, so the cleared key is itself a change
        // waiting for OK.
        g_windowMgr.OnKeyDown(VK_ESCAPE, 0, 1);
        const SHotKeyInfo unbound = window.GetPending()[0].at(2);
        EXPECT_EQ(unbound.key, 0);
        EXPECT_EQ(unbound.enable, 0);
        EXPECT_EQ(unbound.text, "");
        EXPECT_EQ(unbound.text2, "first 2");
    });
}

TEST_F(HotKeyWindow, AModifierAloneOrTheRowsOwnKeyChangesNothing) {
    WithWindow([&](UIHotKeyWnd& window) {
        ClickRow(window, 1);
        // A modifier by itself is refused with a new balloon text in another colour, and the row
        // stays selected for the next key.
        g_windowMgr.OnKeyDown(VK_SHIFT, 0, 1);
        EXPECT_TRUE(window.GetPending()[0].empty());
        EXPECT_EQ(window.GetBalloon()->GetLines(), std::vector<std::string>{"A modifier alone"});
        EXPECT_EQ(window.GetBalloon()->m_fontColor, 0xFFFFu);

        g_windowMgr.OnKeyDown('B', 0, 1);
        EXPECT_TRUE(window.GetPending()[0].empty()) << "'B' is already the row's own key";
        EXPECT_TRUE(BoxTexts().empty()) << "and nobody is asked";
    });
}

TEST_F(HotKeyWindow, AKeyHeldByAnotherHotKeyIsTakenOnlyAfterYes) {
    // The answers are used in order: the first press is refused and the second accepted.
    PlanAnswers({CMD_NO, CMD_YES});
    WithWindow([&](UIHotKeyWnd& window) {
        ClickRow(window, 0);
        // W belongs to the first hot key of the third list, so the search for a holder must reach
        // beyond the open tab.
        g_windowMgr.OnKeyDown(kKeyW, 0, 1);
        EXPECT_TRUE(window.GetPending()[0].empty());
        EXPECT_TRUE(window.GetPending()[2].empty()) << "no: both bindings stay";

        // The same row is still selected after the refusal. Yes makes two changes pending at once:
        // the former holder loses its key in tab 2 and the selected row gains it in tab 0.
        g_windowMgr.OnKeyDown(kKeyW, 0, 1);
        ASSERT_EQ(window.GetPending()[2].count(0), 1u);
        EXPECT_EQ(window.GetPending()[2].at(0).key, 0) << "yes: the other hot key is unbound";
        EXPECT_EQ(window.GetPending()[2].at(0).text2, "third 0");
        ASSERT_EQ(window.GetPending()[0].count(0), 1u);
        EXPECT_EQ(window.GetPending()[0].at(0).key, kKeyW);
    });
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Taken by third 0. Replace?", "Taken by third 0. Replace?"}));
}

// Hot key 31 of the second list sits on visible row 30 (entry 30 is hidden).
TEST_F(HotKeyWindow, TheSpecialKeyTakesOnlyReservedKeysAloneOrSpaceWithAModifier) {
    // Each case gives the key, the modifier held with it, whether it is bound, and the balloon
    // text left at the end. F5 and Enter alone are accepted and leave the prompt standing, while Q
    // is refused both alone and with Shift.
    struct Case {
        int key;
        SDL_Scancode held; // SDL_SCANCODE_UNKNOWN: none
        SDL_Keycode heldCode;
        bool bound;
        const char* balloon;
    };
    const Case cases[] = {
        {VK_SPACE, SDL_SCANCODE_UNKNOWN, 0, false, "A modifier alone"},
        {VK_SPACE, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false, "Not allowed"},
        {0x90, SDL_SCANCODE_UNKNOWN, 0, false, "A modifier alone"},
        {kKeyQ, SDL_SCANCODE_UNKNOWN, 0, false, "Not allowed"},
        {kKeyQ, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, "Not allowed"},
        {kF5, SDL_SCANCODE_UNKNOWN, 0, true, "Press a key"},
        {VK_RETURN, SDL_SCANCODE_UNKNOWN, 0, true, "Press a key"},
    };
    for (const Case& c : cases) {
        WithWindow([&](UIHotKeyWnd& window) {
            window.SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
            ClickRow(window, 30);
            // Makes sure the click hit the special key. Were another entry hidden or shown above
            // it, row 30 would be a different hot key and the checks below would prove nothing.
            ASSERT_EQ(window.GetEntry(1, 30).id, 31);
            const bool holds = c.held != SDL_SCANCODE_UNKNOWN;
            if (holds) {
                Hold(c.held, c.heldCode, true);
            }
            g_windowMgr.OnKeyDown(c.key, 0, 1);
            // Released inside the same case, so that the next case does not start with the
            // modifier still down.
            if (holds) {
                Hold(c.held, c.heldCode, false);
            }
            EXPECT_EQ(window.GetPending()[1].count(31), c.bound ? 1u : 0u) << c.key << " " << c.held;
            EXPECT_EQ(window.GetBalloon()->GetLines(), std::vector<std::string>{c.balloon}) << c.key;
        });
    }
}

// Reset reaches all three tabs, not just the open one, and clears the selection. It only makes the
// defaults pending, so Cancel can still drop them.
TEST_F(HotKeyWindow, ResetMakesTheDefaultsPendingAndCancelDropsThem) {
    WithWindow([&](UIHotKeyWnd& window) {
        ClickRow(window, 1);
        window.SendMsg(nullptr, UIM_COMMAND, UIHotKeyWnd::kResetCommand, 0, 0, 0);
        EXPECT_EQ(window.GetSelectedRow(), -1);
        EXPECT_EQ(window.GetPending()[0].size(), 10u);
        // The script lists 50 entries for this tab. Six of them are hidden, which leaves 44.
        EXPECT_EQ(window.GetPending()[1].size(), 44u) << "hidden hot keys stay out";
        EXPECT_EQ(window.GetPending()[2].size(), 2u);
        // The default key is 112 plus the entry's number, so entry 1 gets 113 and the text "D113".
        EXPECT_EQ(window.GetEntry(2, 1).binding.key, 113);
        EXPECT_EQ(window.GetEntry(2, 1).binding.text, "D113");

        window.SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        for (int tab = 0; tab < UIHotKeyWnd::kTabCount; ++tab) {
            EXPECT_TRUE(window.GetPending()[tab].empty()) << tab;
        }
        EXPECT_EQ(window.GetEntry(2, 1).binding.key, 0) << "the binding in force again";
    });
}

TEST_F(HotKeyWindow, OkHandsThePendingBindingsToTheScriptsInOrderAndConfirmsTheSavedFile) {
    WithWindow([&](UIHotKeyWnd& window) {
        // The changes are made in the order list 3 entry 1, list 1 entry 3, list 1 entry 1. The
        // script must still receive them sorted by list and then by entry, so this order differs
        // from the expected one on purpose.
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
        ClickRow(window, 1);
        g_windowMgr.OnKeyDown(kF5, 0, 1);
        window.SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
        ClickRow(window, 3);
        g_windowMgr.OnKeyDown(kF5 + 1, 0, 1);
        ClickRow(window, 1);
        g_windowMgr.OnKeyDown(kF5 + 2, 0, 1);
        // Empties the waiting lines so that the confirmation is the first one, whose colour is
        // checked at the end.
        g_windowMgr.m_chatLines.clear();
        // OK closes the window, so the reference must not be used after this.
        window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_HOTKEYWND), nullptr);
    });
    EXPECT_EQ(Changes(), (std::vector<std::string>{"1:1:first 1:118:0", "1:3:first 3:117:0", "3:1:third 1:116:0"}));
    EXPECT_EQ(Lua("saved"), "SaveData\\UserKeys.lua");
    const std::string line = ChatText();
    // The expected ending is 22 characters long. A shorter line would make the subtraction below
    // wrap round, so the length is a fatal check.
    ASSERT_GE(line.size(), 22u) << line;
    EXPECT_EQ(line.rfind("Saved in ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 22), "/SaveData/UserKeys.lua")
        << "the folder first, then the file, as this platform writes paths";
    EXPECT_EQ(g_windowMgr.m_chatLines.front().colour, 0xFFFFu);
}

TEST_F(HotKeyWindow, OkWithoutChangesStillSavesButAFailedSaveIsNeverConfirmed) {
    for (bool fail : {false, true}) {
        // This chunk sets just two variables. The functions from the script loaded in SetUp stay
        // in place, and clearing the saved path keeps the first round's result out of the second.
        UseScript(std::string("failSave = ") + (fail ? "true" : "false") + "\nsaved = ''\n");
        g_windowMgr.m_chatLines.clear();
        WithWindow([&](UIHotKeyWnd& window) { window.SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0); });
        EXPECT_TRUE(Changes().empty());
        // A failing save raises its error before it stores the path, so the variable stays empty.
        // The window must survive that error and still close.
        EXPECT_EQ(Lua("saved"), fail ? "" : "SaveData\\UserKeys.lua");
        EXPECT_EQ(ChatText().empty(), fail) << "confirmed only when the file was written";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_HOTKEYWND), nullptr);
    }
}

TEST_F(HotKeyWindow, TheChatModeBoxSetsTheOptionAndOpensTheChatInputWhenCleared) {
    // Registered before the chat window is made, so that the manager creates the test's version,
    // which counts how often its input is opened.
    testsupport::RegisterTestChatWindow();
    WithWindow([&](UIHotKeyWnd& window) {
        auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
        ASSERT_NE(chat, nullptr);
        ASSERT_EQ(window.GetChatModeBox()->GetCheck(), 1) << "on as the option is";
        // Clearing the box takes effect at once, without OK: the option goes off and the chat
        // input opens.
        window.GetChatModeBox()->SetCheck(0);
        EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 0);
        EXPECT_EQ(chat->inputOpened, 1);
        window.GetChatModeBox()->SetCheck(1);
        EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 1);
        // Still 1 after the box is set again, so the input opens on clearing and not on every
        // change.
        EXPECT_EQ(chat->inputOpened, 1);
    });
}

} // namespace
