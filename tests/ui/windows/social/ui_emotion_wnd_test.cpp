// The emotion list and the chat short-cut window: pages and hover rows over the emotions a
// data script names, a click into the focused short-cut line or the chat line, a double
// click performing the emotion, the short-cut texts saved to the registry and read back,
// and the key labels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell_info.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/social/ui_emotion_list_wnd.h"
#include "ui/windows/social/ui_emotion_wnd.h"

namespace {

// Row r of the short-cut texts window: its edit line and its key label.
UIEditCtrl2* ShortCutLine(const UIEmotionWnd& window, int r) {
    return testsupport::ChildrenOfType<UIEditCtrl2>(window).at(static_cast<std::size_t>(r));
}

UIStaticText* ShortCutLabel(const UIEmotionWnd& window, int r) {
    return testsupport::ChildrenOfType<UIStaticText>(window).at(static_cast<std::size_t>(r));
}

// Emotions named by index: "/e<i>"; the last performed index is kept in `performed`.
std::string EmotionScript(const std::string& count) {
    return "performed = -1\n"
           "function GetEmotionOrderListSize() return " +
           count +
           " end\n"
           "function GetEmotionActionByWndIdx(i) if i == 3 then return -1 end return i + 1 end\n"
           "function GetEmotionMsg(i) return '/e' .. i end\n"
           "function ReqEmotionByIndex(i) performed = i end\n"
           "function Performed() return performed end\n";
}

std::string ShortCut(int index) { return g_gameState.m_shortCutTexts.at(static_cast<std::size_t>(index)); }

class EmotionTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        SetScreen(800, 600);
        LoadMessages({{542, "Emotions"}, {574, "Short cuts"}, {1053, "Prev"}, {1054, "Next"}});
        m_oldRegistry = platform::GetRegistryFile();
        m_registry =
            (std::filesystem::temp_directory_path() / ("emotion_registry_" + std::to_string(::getpid()) + ".ini"))
                .string();
        std::filesystem::remove(m_registry);
        platform::SetRegistryFile(m_registry);
        g_gameState.m_shortCutTexts.assign(CGameState::kShortCutTextCount, "default");
    }
    void TearDown() override {
        platform::SetRegistryFile(m_oldRegistry);
        std::filesystem::remove(m_registry);
        WindowMgrTest::TearDown();
    }
    static UIEmotionListWnd* OpenList() {
        return dynamic_cast<UIEmotionListWnd*>(g_windowMgr.MakeWindow(WID_EMOTIONLISTWND));
    }
    static UIEmotionWnd* OpenShortCuts() { return dynamic_cast<UIEmotionWnd*>(g_windowMgr.MakeWindow(WID_EMOTIONWND)); }
    int Performed() {
        int index = -2;
        EXPECT_TRUE(g_gameState.m_luaState->CallFunction("Performed", ">d", &index));
        return index;
    }
    // The cell of a page position in window coordinates, a few pixels inside it.
    static void Hover(UIEmotionListWnd& list, int position) {
        const int columns = (list.GetWidth() - 11) / 47;
        list.OnMouseMove(11 + (position % columns) * 47 + 5, 28 + (position / columns) * 47 + 5);
    }

    std::string m_oldRegistry;
    std::string m_registry;
};

TEST_F(EmotionTest, FortyNineEmotionsFillTwoPagesAndTheSecondEndsAtNineteen) {
    UseScript(EmotionScript("49"));
    UIEmotionListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    // The emotion buttons, one a sprite button, in the order of the emotion table.
    const std::vector<UISpriteButton*> buttons = testsupport::ChildrenOfType<UISpriteButton>(*list);
    ASSERT_EQ(buttons.size(), 49u);
    EXPECT_EQ(list->GetCount(), 49);
    EXPECT_EQ(list->GetPages(), 2);
    // Page 1: the first 30 laid out from (11, 28) in rows of 47; the rest hidden.
    EXPECT_EQ(buttons[0]->GetX(), 11);
    EXPECT_EQ(buttons[0]->GetY(), 28);
    EXPECT_EQ(buttons[1]->GetX(), 58);
    const int columns = (list->GetWidth() - 11) / 47;
    EXPECT_EQ(buttons[columns]->GetY(), 28 + 47);
    EXPECT_EQ(buttons[30]->GetX(), -100);
    EXPECT_EQ(buttons[2]->m_action, 3);
    EXPECT_EQ(buttons[3]->m_action, 0); // a negative answer keeps the default action
    EXPECT_EQ(list->GetPreviousButton()->GetX(), -100);
    EXPECT_GT(list->GetNextButton()->GetX(), 0);

    list->SendMsg(list->GetNextButton(), UIM_LINKCLICK, UIEmotionListWnd::CMD_NEXT, 0, 0, 0);
    EXPECT_EQ(list->GetPage(), 2);
    EXPECT_EQ(buttons[30]->GetX(), 11);
    EXPECT_EQ(buttons[0]->GetX(), -100);
    EXPECT_EQ(list->GetNextButton()->GetX(), -100);
    EXPECT_GT(list->GetPreviousButton()->GetX(), 0);
    Hover(*list, 18);
    EXPECT_EQ(list->GetHover(), 18);
    for (int position : {19, 25, 29}) {
        Hover(*list, position);
        EXPECT_EQ(list->GetHover(), -1) << position;
    }
    // No page past the last.
    list->SendMsg(nullptr, UIM_LINKCLICK, UIEmotionListWnd::CMD_NEXT, 0, 0, 0);
    EXPECT_EQ(list->GetPage(), 2);
}

TEST_F(EmotionTest, TheHoverRowStartsWhereTheRowsAreDrawn) {
    UseScript(EmotionScript("49"));
    UIEmotionListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    const int columns = (list->GetWidth() - 11) / 47;
    const struct {
        int x, y, hover;
    } cases[] = {
        {15, 30, 0},                     // the first row's top edge
        {15, 28 + 47 - 1, 0},            // the first row's last line
        {15, 28 + 47, columns},          // the second row's top
        {15, 22, -1},                    // above the rows
        {5, 40, -1},                     // left of the rows
        {11 + 47 * columns + 2, 40, -1}, // right of the last column
    };
    for (const auto& c : cases) {
        list->OnMouseMove(c.x, c.y);
        EXPECT_EQ(list->GetHover(), c.hover) << c.x << ", " << c.y;
    }
}

TEST_F(EmotionTest, ABadCountGivesNoEmotions) {
    for (const char* count : {"-3", "'many'", "nil"}) {
        UseScript(EmotionScript(count));
        UIEmotionListWnd* list = OpenList();
        ASSERT_NE(list, nullptr) << count;
        EXPECT_EQ(list->GetCount(), 0) << count;
        EXPECT_EQ(list->GetPages(), 0) << count;
        list->OnMouseMove(15, 30);
        EXPECT_EQ(list->GetHover(), -1) << count;
        g_windowMgr.DeleteWindow(WID_EMOTIONLISTWND);
    }
}

TEST_F(EmotionTest, AClickFillsTheFocusedShortCutLineOrElseTheChatLine) {
    UseScript(EmotionScript("49"));
    UIEmotionListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->GetChatEdit(), nullptr);

    // No short-cut window: the chat line takes the text.
    Hover(*list, 4);
    list->OnLBtnDown(20, 40);
    EXPECT_EQ(chat->GetChatEdit()->GetText(), "/e4");

    // The short-cut window focuses its first line: that line takes it.
    UIEmotionWnd* shortCuts = OpenShortCuts();
    ASSERT_NE(shortCuts, nullptr);
    g_windowMgr.SetFocus(ShortCutLine(*shortCuts, 3));
    Hover(*list, 7);
    list->OnLBtnDown(20, 40);
    EXPECT_EQ(ShortCutLine(*shortCuts, 3)->GetText(), "/e7");
    EXPECT_EQ(chat->GetChatEdit()->GetText(), "/e4");

    // Open but none of its lines focused: nothing changes.
    g_windowMgr.SetFocus(nullptr);
    Hover(*list, 9);
    list->OnLBtnDown(20, 40);
    for (int r = 0; r < UIEmotionWnd::kLines; ++r) {
        EXPECT_NE(ShortCutLine(*shortCuts, r)->GetText(), "/e9") << r;
    }
    EXPECT_EQ(chat->GetChatEdit()->GetText(), "/e4");
}

TEST_F(EmotionTest, ADoubleClickPerformsTheEmotionOfThePage) {
    UseScript(EmotionScript("49"));
    UIEmotionListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, UIM_LINKCLICK, UIEmotionListWnd::CMD_NEXT, 0, 0, 0);
    Hover(*list, 5);
    list->OnLBtnDblClk(20, 40);
    EXPECT_EQ(Performed(), 35);
    Hover(*list, 25); // past the last emotion
    list->OnLBtnDblClk(20, 40);
    EXPECT_EQ(Performed(), 35);
}

TEST_F(EmotionTest, ShortCutTextsAreSavedAndReadBackWholeAtFiftyBytes) {
    g_gameState.m_shortCutTexts = {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"};
    UIEmotionWnd* shortCuts = OpenShortCuts();
    ASSERT_NE(shortCuts, nullptr);
    EXPECT_EQ(ShortCutLine(*shortCuts, 2)->GetText(), "/c");
    const std::string fifty(50, 'x');
    ShortCutLine(*shortCuts, 0)->SetText(fifty.c_str());
    ShortCutLine(*shortCuts, 1)->SetText("");
    ShortCutLine(*shortCuts, 9)->SetText("/bye");
    shortCuts->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    // An emptied line keeps the game state's text for this run.
    EXPECT_EQ(ShortCut(0), fifty);
    EXPECT_EQ(ShortCut(1), "/b");
    EXPECT_EQ(ShortCut(9), "/bye");

    platform::ReloadRegistry();
    g_gameState.LoadShortCutTexts();
    EXPECT_EQ(ShortCut(0), fifty);
    EXPECT_EQ(ShortCut(9), "/bye");
    EXPECT_EQ(ShortCut(2), "/c");
}

TEST_F(EmotionTest, LabelsNameTheAltKeysOrTheHotKeyTexts) {
    UIEmotionWnd* shortCuts = OpenShortCuts();
    ASSERT_NE(shortCuts, nullptr);
    EXPECT_STREQ(ShortCutLabel(*shortCuts, 0)->GetText(), "Alt + 1");
    EXPECT_STREQ(ShortCutLabel(*shortCuts, 8)->GetText(), "Alt + 9");
    EXPECT_STREQ(ShortCutLabel(*shortCuts, 9)->GetText(), "Alt + 0");
    g_windowMgr.DeleteWindow(WID_EMOTIONWND);

    UseScript("function GetHotKey(group, index)\n"
              "  if group == 3 and index == 4 then return 53, 1, 'Ctrl+5', 'Chat short cut 5' end\n"
              "  return 0, 0, '', ''\n"
              "end\n");
    shortCuts = OpenShortCuts();
    ASSERT_NE(shortCuts, nullptr);
    EXPECT_STREQ(ShortCutLabel(*shortCuts, 4)->GetText(), "Ctrl+5");
    EXPECT_STREQ(ShortCutLabel(*shortCuts, 3)->GetText(), "Alt + 4");
}

TEST_F(EmotionTest, TheListButtonTogglesTheEmotionList) {
    UseScript(EmotionScript("3"));
    UIEmotionWnd* shortCuts = OpenShortCuts();
    ASSERT_NE(shortCuts, nullptr);
    shortCuts->SendMsg(nullptr, UIM_COMMAND, UIEmotionWnd::CMD_LIST, 0, 0, 0);
    EXPECT_NE(dynamic_cast<UIEmotionListWnd*>(g_windowMgr.GetWindow(WID_EMOTIONLISTWND)), nullptr);
    shortCuts->SendMsg(nullptr, UIM_COMMAND, UIEmotionWnd::CMD_LIST, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_EMOTIONLISTWND), nullptr);
}

// The list's made place (y = 400 scaled - 60) runs past the bottom at every screen height;
// with no saved place it opens whole on the screen, as near that place as fits.
TEST_F(EmotionTest, TheListOpensWholeOnTheScreenAtEachSize) {
    UseScript(EmotionScript("3"));
    for (auto [width, height] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        SetScreen(width, height);
        g_windowMgr.DeleteWindow(WID_EMOTIONLISTWND);
        g_windowMgr.GetRectInfo()[RECT_EMOTIONLIST] = UIWindowRect{}; // no place kept from the last size
        UIEmotionListWnd* list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetY() + list->GetHeight(), height) << width << " x " << height;
        EXPECT_EQ(list->GetX(), 185 + (width - 640) / 2) << width << " x " << height;
        EXPECT_EQ(list->GetHeight(), 330);
    }
}

} // namespace
