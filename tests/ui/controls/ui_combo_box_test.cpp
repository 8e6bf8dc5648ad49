// Combo boxes: the drop-down lists of the pop-up choice windows and the combo controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "support/child_windows.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

// The text the combo control shows in its box.
std::string Shown(const UIComboBoxDefWnd& combo) {
    // Takes the first static text child as the box; at() throws if there is none instead of
    // reading past the end.
    return testsupport::ChildrenOfType<UIStaticText>(combo).at(0)->GetText();
}

using controlstest::ControlsTest;

// Stands in for the window that holds a combo control and logs what it is told. a and b are kept
// as plain numbers, so a pointer sent in them is neither followed nor copied.
class Owner : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t,
                std::intptr_t) override {
        got.push_back({sender, message, a, b});
        return 0;
    }
    struct Got {
        UIWindow* sender;
        int message;
        std::intptr_t a, b;
    };
    int Count(int message) const {
        return static_cast<int>(
            std::count_if(got.begin(), got.end(), [&](const Got& g) { return g.message == message; }));
    }
    std::vector<Got> got;
};

// Windows are made with new and handed to g_windowMgr or to a parent window; the tests do not
// delete them themselves.
class ComboTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_owner = new Owner();
        m_owner->Create(400, 300);
        g_windowMgr.AddWindow(m_owner);
    }
    // A list inside the pop-up choice window, as the factory makes that window.
    template <class T> T* PopupList(int windowId) {
        UIWindow* popup = g_windowMgr.MakeWindow(windowId);
        auto* list = new T();
        list->Setup(0, 0, 120, 64, 0);
        // From here on the popup is the list's parent, and so the place where a click's report
        // arrives.
        popup->AddChild(list);
        return list;
    }
    template <class T> static void Rows(T* list, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            // The text pointer travels as an integer in a.
            list->SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        }
    }
    Owner* m_owner = nullptr;
};

TEST_F(ComboTest, AClickReportsToThePopupWindowAndClosesIt) {
    auto* list = PopupList<UIComboBox>(WID_COMBOBOXWND);
    Rows(list, {"one", "two", "three"});
    auto* popup = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    // Rows are 16 high, so y 20 falls in row 1. y 60 below would be row 3, and the last of the
    // three rows is 2.
    list->OnMouseMove(5, 20);
    EXPECT_EQ(list->GetSelected(), 1) << "the highlight follows the mouse";
    list->OnMouseMove(5, 60);
    EXPECT_EQ(list->GetSelected(), -1) << "below the rows: none";
    // The click works out its own row, 36 / 16 = 2, although the highlight was just cleared to -1.
    list->OnLBtnUp(5, 36);
    ASSERT_EQ(popup->CountMessages(UIM_COMBO_SELCHANGE), 1);
    EXPECT_EQ(popup->Messages().back().a, 2);
    // Closing only marks the window for deletion, so popup can still be used here.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(popup));
}

TEST_F(ComboTest, EnterReportsOnlyToATargetAndStillCloses) {
    auto* list = PopupList<UIComboBox>(WID_COMBOBOXWND);
    Rows(list, {"one", "two"});
    auto* popup = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    list->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    list->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(popup->CountMessages(UIM_COMBO_SELCHANGE), 0) << "target 355: nobody";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(popup));

    // The target window is made before Enter is sent, so the report has somewhere to go.
    UIWindow* target = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND);
    auto* second = PopupList<UIComboBox>(WID_COMBOBOXIDWND);
    Rows(second, {"a", "b", "c"});
    // Names the receiver by window id; the report then goes there.
    second->SendMsg(nullptr, UIM_COMBO_SETTARGET, WID_ITEMCOLLECTIONWND, 0, 0, 0);
    // Row 9 of three rows is pulled back to the last one, 2.
    second->SendMsg(nullptr, UIM_SETSELECTION, 9, 0, 0, 0);
    EXPECT_EQ(second->GetSelected(), 2) << "clamped into the rows";
    second->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    auto* recorded = dynamic_cast<UIRecordingPlaceholderWnd*>(target);
    ASSERT_EQ(recorded->CountMessages(UIM_COMBO_SELCHANGE), 1);
    EXPECT_EQ(recorded->Messages().back().a, 2);
}

TEST_F(ComboTest, IdRowsReportTheirIdAndExtraValue) {
    auto* list = PopupList<UIComboBoxID>(WID_COMBOBOXIDWND);
    // Declared outside the calls so that the address passed with the row stays valid until the end
    // of the test.
    const std::int32_t extra = 77;
    list->SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>("with"), 500,
                  reinterpret_cast<std::intptr_t>(&extra), 0);
    list->SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>("without"), 600, 0, 0);
    auto* popup = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXIDWND));
    list->OnLBtnUp(5, 4);
    // The first click already closed the popup, but deletion is only pending, so the list still
    // answers a second one.
    list->OnLBtnUp(5, 20);
    ASSERT_EQ(popup->CountMessages(UIM_COMBO_SELCHANGE), 2);
    const auto& messages = popup->Messages();
    // The two reports are the last messages, so size() - 2 is the row clicked first.
    EXPECT_EQ(messages[messages.size() - 2].a, 500);
    ASSERT_NE(messages[messages.size() - 2].b, 0);
    // b holds the address of the extra value, not the value itself, and is 0 for a row added
    // without one.
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(messages[messages.size() - 2].b), 77);
    EXPECT_EQ(messages.back().a, 600);
    EXPECT_EQ(messages.back().b, 0);
    EXPECT_EQ(*list->GetExtra(0), 77);
    EXPECT_EQ(list->GetExtra(1), nullptr);
}

TEST_F(ComboTest, TheComboControlOpensClosesAndReports) {
    auto* combo = new UIComboBoxDefWnd();
    // The amount the control grows by when open, on top of its closed height.
    combo->m_listHeight = 67;
    combo->Create(150, 18);
    m_owner->AddChild(combo);
    for (const char* text : {"zero", "one", "two"}) {
        combo->AddText(text, 0);
    }
    EXPECT_EQ(Shown(*combo), "(NO SELECT)");
    const int closed = combo->GetHeight();
    // Plays the part of the drop-down button: the control opens when a command arrives with that
    // button's id.
    combo->SendMsg(nullptr, UIM_COMMAND, UIComboBoxDefWnd::kButtonId, 0, 0, 0);
    EXPECT_EQ(combo->GetHeight(), closed + 67) << "open: the list hangs below";
    // The owner hears of each change of height: once for opening and once more for closing below.
    EXPECT_EQ(m_owner->Count(UIM_REFRESHITEMS), 1);
    // 2 * 16 + 3 = 35, which is three pixels into row 2.
    combo->GetList()->OnLBtnUp(5, 2 * 16 + 3);
    EXPECT_EQ(Shown(*combo), "two");
    EXPECT_EQ(combo->GetHeight(), closed) << "closed again";
    EXPECT_EQ(m_owner->Count(UIM_REFRESHITEMS), 2);
    ASSERT_EQ(m_owner->Count(UIM_COMBO_SELCHANGE), 1);
    // The control passes the choice on under its own name, so the owner sees the combo as sender
    // and not the inner list.
    EXPECT_EQ(m_owner->got.back().sender, combo);
    EXPECT_EQ(m_owner->got.back().a, 2);
    combo->SendMsg(nullptr, UIM_COMBO_SELCHANGE, -1, 0, 0, 0);
    EXPECT_EQ(m_owner->Count(UIM_COMBO_SELCHANGE), 1) << "a negative row is ignored";
    // Changes the shown text like a choice does but stays silent, so an owner can set a row
    // without being told about it.
    combo->SendMsg(nullptr, UIM_COMBO_SHOWROW, 1, 0, 0, 0);
    EXPECT_EQ(Shown(*combo), "one");
    EXPECT_EQ(m_owner->Count(UIM_COMBO_SELCHANGE), 1) << "showing a row reports nothing";
}

// The control over window 26 needs nothing of the window but its messages and its target.
TEST_F(ComboTest, TheNewComboControlFillsThePopupWindow) {
    auto* combo = new UINewComboBoxCtrl();
    combo->Create(100, 18);
    combo->Move(30, 40);
    m_owner->AddChild(combo);
    combo->AddRow("red");
    combo->AddRow("blue");
    combo->SendMsg(nullptr, UIM_COMMAND, UIComboBoxDefWnd::kButtonId, 0, 0, 0);
    auto* popup = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    ASSERT_NE(popup, nullptr);
    // The rows are held by the control and sent to the popup when it opens, in the order they were
    // added.
    EXPECT_EQ(popup->TextsOf(UIM_COMBO_ADDROW), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(popup->CountMessages(UIM_SETSELECTION), 1);
    // The popup is told to answer to the control, which is how the choice finds its way back.
    EXPECT_EQ(popup->GetChoiceTarget(), combo);
    // 58 is the control's y of 40 plus its height of 18, so the popup hangs directly under it.
    EXPECT_EQ(popup->GetY(), 40 + 18);
    // The recording popup makes no choice of its own, so the test sends the answer in its place.
    combo->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 1, 0, 0, 0);
    EXPECT_EQ(combo->GetText(), "blue");
    EXPECT_EQ(combo->GetSelected(), 1);
    ASSERT_EQ(m_owner->Count(UIM_COMBO_SELCHANGE), 1);
    combo->OnLBtnDblClk(1, 1);
    EXPECT_EQ(m_owner->Count(UIM_COMBO_DBLCLK), 1);
    // A double click reports the row already selected, here 1.
    EXPECT_EQ(m_owner->got.back().a, 1);
}

} // namespace
