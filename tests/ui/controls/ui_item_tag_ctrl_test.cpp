// Item links put into text inputs with Shift+click: labels, their buttons, the link text
// that is sent, and the ways an item reaches the focused input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "platform/win32/win_window.h"
#include "support/client_env.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_class_registry.h"

namespace {

using controlstest::ControlsTest;

// A parent form that notes the item pointer of each link click and then lets the base class handle
// the message as usual. It stores pointers, not copies, so an entry is good only while its item
// lives.
class RecordingWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        if (message == UIM_LINKCLICK) {
            clicks.push_back(reinterpret_cast<const SItemRecord*>(c));
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<const SItemRecord*> clicks;
};

// A chat window whose input line is a real chat line.
class ChatWindow : public UIFrameWnd, public UIWindowHooks {
public:
    // Builds the line with the chat line's control id, which makes the input follow the rules for
    // the open chat, and hands it out through the GetChatInputLine hook.
    ChatWindow() {
        Create(500, 40);
        line = new UIChatEditCtrl();
        line->Create(460, 16);
        line->SetId(CTRL_CHAT_LINE);
        AddChild(line);
    }
    UIWindow* GetChatInputLine() override { return line; }
    UIChatEditCtrl* line;
};

// Gives each test a focused input inside a form and two known items: 1201, "Knife", with three
// slots, and 512, "Apple", with no slot count set.
class ItemTagTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The item tables are global; they are emptied before the two entries go in and again in
        // TearDown, so no test sees another's items.
        ResetItemTextTables();
        g_itemDescTable[1201].identifiedDisplayName = "Knife";
        g_itemDescTable[1201].slotCount = 3;
        g_itemDescTable[512].identifiedDisplayName = "Apple";
        m_form = new RecordingWindow();
        m_form->Create(320, 40);
        g_windowMgr.AddWindow(m_form);
        m_edit = new UIChatEditCtrl();
        m_edit->Create(300, 18);
        m_edit->Move(10, 5);
        // This id takes links at once. With the chat line's id the input would refuse them until
        // the chat is open for typing.
        m_edit->SetId(CTRL_WHISPER_INPUT);
        m_form->AddChild(m_edit);
        // Focus comes last, once the input has its place in the form, because Type and the key
        // helpers go to whichever input has the focus.
        Focus(m_edit);
    }
    void TearDown() override {
        ResetItemTextTables();
        ControlsTest::TearDown();
    }

    static SItemRecord Item(int id) {
        SItemRecord item;
        item.SetItemId(id);
        // Labels are built from the identified name, the one set in the table above.
        item.identified = 1;
        return item;
    }
    // Looks only at direct children and builds a new list on each call. Tests call it again after
    // a change, as the buttons can be removed.
    std::vector<UIItemTagButton*> Buttons(UIWindow& window) const {
        std::vector<UIItemTagButton*> buttons;
        for (UIWindow* child : window.GetChildren()) {
            if (auto* button = dynamic_cast<UIItemTagButton*>(child)) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
    void Key(int virtualKey) { Language().OnKeyDown(virtualKey, 0); }
    // Both ends at the same place make an empty selection, which is a plain caret.
    void Caret(int at) { Language().SetSelection(at, at); }

    RecordingWindow* m_form = nullptr;
    UIChatEditCtrl* m_edit = nullptr;
};

TEST_F(ItemTagTest, AnInsertedItemShowsALabelWithAButtonOverIt) {
    Type("see ");
    m_edit->InsertItemLink(Item(1201));
    // The button is looked up after a Draw, which gives the input the chance to place it over the
    // label.
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "see <Knife>");
    // Four characters of "see " and seven of "<Knife>".
    EXPECT_EQ(Language().Caret, 11) << "the caret ends after the label";
    const std::vector<UIItemTagButton*> buttons = Buttons(*m_edit);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetId(), 453);
    // The button starts where the text before the label ends, measured at size 12, plus a margin
    // of 2.
    EXPECT_EQ(buttons[0]->GetX(), UIWindow::GetTextWidth("see ", 0, 0, 12) + 2);
    EXPECT_EQ(buttons[0]->GetY(), m_edit->GetTextY() - 1);
    EXPECT_EQ(buttons[0]->GetToolTip(), "<Knife>");
    EXPECT_EQ(buttons[0]->GetNormalColor(), kChatTagColour);
    // The letters jn are the item id in base 62 with digits 0-9 and then a-z: j is 19, n is 23,
    // and 19 * 62 + 23 = 1201. Knife with its three slots has three groups after the first 00;
    // Apple below has four.
    EXPECT_EQ(m_edit->GetItemLinkText(), "see <ITEML>000000jn&00)00)00)00</ITEML>");
}

TEST_F(ItemTagTest, AnInputTakesAtMostThreeLinksWithinItsLength) {
    for (int i = 0; i < 4; ++i) {
        m_edit->InsertItemLink(Item(512));
        Draw(*m_edit);
    }
    EXPECT_EQ(m_edit->GetText(), "<Apple><Apple><Apple>") << "the fourth link is refused";
    EXPECT_EQ(Buttons(*m_edit).size(), 3u);

    // Tags and text are cleared separately, tags first, to start the second half with an empty
    // input.
    m_edit->ClearItemTags();
    m_edit->SetText("");
    Focus(m_edit);
    m_edit->m_maxLength = 10;
    // The input is focused again after its limit changes, before any typing.
    Focus(m_edit);
    Type("abcd");
    m_edit->InsertItemLink(Item(512));
    // Four typed characters and the seven of "<Apple>" make 11, over the limit of 10. The whole
    // link is refused, not cut.
    EXPECT_EQ(m_edit->GetText(), "abcd") << "the label would pass the maximum length";
    EXPECT_TRUE(Buttons(*m_edit).empty());
}

TEST_F(ItemTagTest, TheChatVariantTakesLinksOnlyInAnOpenChatInput) {
    m_edit->SetId(CTRL_CHAT_LINE);
    m_edit->InsertItemLink(Item(512));
    EXPECT_EQ(m_edit->GetText(), "") << "the chat line is not open for typing";
    g_windowMgr.SetChatInputActive(true);
    m_edit->InsertItemLink(Item(512));
    EXPECT_EQ(m_edit->GetText(), "<Apple>");
    // This flag lives in the global window manager, so it is put back for the tests that follow.
    g_windowMgr.SetChatInputActive(false);
}

// A broken bracket at the caret takes the whole label and its button with it.
TEST_F(ItemTagTest, DeletingABracketRemovesTheWholeLabel) {
    struct Case {
        const char* what;
        int caret;
        bool backspace;
    };
    // In "ab<Apple>cd" the brackets stand at 2 and 8. Backspace removes the character before the
    // caret and Delete the one after it, so carets 9 and 8 both hit the closing bracket, and 3 and
    // 2 both hit the opening one.
    for (const Case& c : {Case{"backspace after >", 9, true}, Case{"delete before >", 8, false},
                          Case{"backspace after <", 3, true}, Case{"delete before <", 2, false}}) {
        m_edit->ClearItemTags();
        m_edit->SetText("");
        Focus(m_edit);
        Type("ab");
        m_edit->InsertItemLink(Item(512));
        Type("cd");
        Draw(*m_edit);
        ASSERT_EQ(m_edit->GetText(), "ab<Apple>cd");
        Caret(c.caret);
        if (c.backspace) {
            // Backspace arrives as a character, while Delete arrives as a key press.
            Language().OnChar(VK_BACK, 0);
        } else {
            Key(VK_DELETE);
        }
        // The checks wait for two draws; by then the rest of the label, its button and the emptied
        // manager must all be gone.
        Draw(*m_edit);
        Draw(*m_edit);
        EXPECT_EQ(m_edit->GetText(), "abcd") << c.what;
        EXPECT_TRUE(Buttons(*m_edit).empty()) << c.what;
        EXPECT_EQ(m_edit->GetItemTags(), nullptr) << c.what << ": the manager goes with its last tag";
    }
}

TEST_F(ItemTagTest, TheCaretJumpsOverALabelInItsDirection) {
    Type("ab");
    m_edit->InsertItemLink(Item(512));
    Type("cd");
    Draw(*m_edit);
    Caret(2);
    // One step right from 2 lands at 3, inside the label, and the caret goes on to its end at 9.
    // One step left from 9 lands at 8 and goes back to 2.
    Key(VK_RIGHT);
    Draw(*m_edit);
    EXPECT_EQ(Language().Caret, 9) << "from the left: behind the label";
    Key(VK_LEFT);
    Draw(*m_edit);
    EXPECT_EQ(Language().Caret, 2) << "from the right: in front of it";
}

TEST_F(ItemTagTest, TheSentTextCarriesEachLinkInLabelOrder) {
    Type("a ");
    // The same item goes in twice, so each of two equal labels must still get its own link.
    m_edit->InsertItemLink(Item(1201));
    Type(" b ");
    m_edit->InsertItemLink(Item(1201));
    Type(" c");
    Draw(*m_edit);
    const std::string code = "<ITEML>000000jn&00)00)00)00</ITEML>";
    EXPECT_EQ(m_edit->GetItemLinkText(), "a " + code + " b " + code + " c");
    // Editing the text between the labels keeps both links.
    Caret(static_cast<int>(m_edit->GetText().find(" b ")) + 2);
    Type("x");
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetItemLinkText(), "a " + code + " bx " + code + " c");
    m_edit->ClearItemTags();
    // Without tags the link text is empty, so a sender can't use it in place of the plain text.
    EXPECT_EQ(m_edit->GetItemLinkText(), "");
    EXPECT_TRUE(Buttons(*m_edit).empty());
}

TEST_F(ItemTagTest, ALabelScrolledOutOnTheLeftHidesItsButton) {
    m_edit->InsertItemLink(Item(512));
    Type(std::string(60, 'w'));
    Draw(*m_edit);
    // "<Apple>" has seven characters, so a scroll beyond 7 means the label is completely out of
    // view.
    ASSERT_GT(m_edit->GetScroll(), 7);
    ASSERT_EQ(Buttons(*m_edit).size(), 1u);
    // The button is kept but moved to 1000, far outside the input's width of 300, so that it can
    // come back with its label.
    EXPECT_EQ(Buttons(*m_edit)[0]->GetX(), 1000);
}

TEST_F(ItemTagTest, WhileAMailIsWrittenElsewhereBrokenLabelsStay) {
    Type("ab");
    m_edit->InsertItemLink(Item(512));
    Draw(*m_edit);
    ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND), nullptr);
    // The new window may have changed the focus, so it is set back to the input before the key is
    // sent.
    Focus(m_edit);
    Caret(9);
    // With the caret at 9 this takes away the closing bracket, the same break that removes the
    // whole label in the test above.
    Language().OnChar(VK_BACK, 0);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "ab<Apple") << "the mail body does not have the focus: no repair";
}

TEST_F(ItemTagTest, ClickingALinkButtonShowsTheItemAndShiftInsertsItAgain) {
    m_edit->InsertItemLink(Item(1201));
    Draw(*m_edit);
    UIItemTagButton* button = Buttons(*m_edit).at(0);
    button->OnLBtnDown(2, 2);
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr) << "the edit opens the item information window";
    ASSERT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
    // The first value of the message points to the item record; it is read here while the tag
    // behind it still exists.
    const auto* shown = reinterpret_cast<const SItemRecord*>(info->Messages().back().a);
    EXPECT_EQ(shown->GetItemId(), 1201);

    // Shift counts as held until the end of the test, so the second click on the same button is a
    // Shift+click.
    testsupport::ScopedModifiers shift(KMOD_SHIFT);
    button->OnLBtnDown(2, 2);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "<Knife><Knife>");
    // Still one message: with Shift the click inserts the item instead of showing it.
    EXPECT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
}

TEST_F(ItemTagTest, TheFocusedInputDecidesWhereAShiftClickedItemGoes) {
    // The chat window's line.
    RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new ChatWindow(); });
    // The manager builds the window through the class registered above, so the cast finds the
    // test's own ChatWindow.
    auto* chat = dynamic_cast<ChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    Focus(chat->line);
    // The chat line refuses links while this is off, even with the focus.
    g_windowMgr.SetChatInputActive(true);
    InsertItemLinkIntoFocus(Item(512));
    EXPECT_EQ(chat->line->GetText(), "<Apple>");
    g_windowMgr.SetChatInputActive(false);

    // The NPC dialog and the mail compose window, as the factory makes them.
    struct Case {
        int windowId;
        int controlId;
    };
    for (const Case& c :
         {Case{WID_NPCTEXTEDITDIALOGWND, CTRL_NPC_TEXT_INPUT}, Case{WID_TSDEXCOMPOSEWND, CTRL_MAIL_BODY}}) {
        auto* window = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(c.windowId));
        ASSERT_NE(window, nullptr);
        auto* input = new UIEditCtrl();
        input->Create(100, 18);
        // Each window is paired with the control id that its focused input must carry.
        input->SetId(c.controlId);
        window->AddChild(input);
        Focus(input);
        InsertItemLinkIntoFocus(Item(1201));
        ASSERT_FALSE(window->Events().empty()) << c.windowId;
        // The placeholder notes the call it receives, so this shows that the item went to the
        // window and with which id.
        EXPECT_EQ(window->Events().back(), "item link 1201") << c.windowId;
    }

    // Any other focus takes nothing.
    Focus(m_form);
    InsertItemLinkIntoFocus(Item(512));
    // Still the single label from the start: neither the two dialogs nor the focused form sent
    // anything to the chat line.
    EXPECT_EQ(chat->line->GetText(), "<Apple>");
}

// What the mail compose window and the NPC dialog do with their own managers.
class OwnedTagHost : public UIFrameWnd, public UIWindowHooks {
public:
    // Takes an edit that the caller has already sized and placed, gives it its id and makes it a
    // child of the window.
    OwnedTagHost(int editId, UIEditCtrl* body) : edit(body) {
        Create(300, 200);
        edit->SetId(editId);
        AddChild(edit);
    }
    // Names the edit whose labels this window hosts. The buttons then become children of the
    // window, next to the edit, so their positions must include the edit's own offset.
    UIWindow* GetItemTagHostEdit() override { return edit; }
    UIEditCtrl* edit;
};

// The parameter is there only to fit the signature that RegisterWindowClass takes.
UIWindow* MakeNpcDialog(int) {
    auto* edit = new UIEditCtrl();
    edit->Create(200, 18);
    edit->Move(20, 30);
    return new OwnedTagHost(CTRL_NPC_TEXT_INPUT, edit);
}

UIWindow* MakeComposeWindow(int) {
    auto* body = new UITsdexEditCtrl3();
    // A line is 14 pixels high, so 42 holds three.
    body->Create(120, 42); // three lines
    body->Move(10, 20);
    return new OwnedTagHost(CTRL_MAIL_BODY, body);
}

TEST_F(ItemTagTest, TheNpcDialogPlacesItsButtonsInsideItself) {
    RegisterWindowClass("UINpcTextEditDialogWnd", MakeNpcDialog);
    auto* dialog = dynamic_cast<OwnedTagHost*>(g_windowMgr.MakeWindow(WID_NPCTEXTEDITDIALOGWND));
    ASSERT_NE(dialog, nullptr);
    UIEditCtrl* edit = dialog->edit;
    Focus(edit);
    // Here the test owns the manager, where UIChatEditCtrl keeps one of its own; the test
    // therefore has to call the insert and refresh steps itself.
    UIItemTagOnMegaPhone manager;
    Type("hi ");
    ASSERT_TRUE(InsertTaggedItem(manager, *edit, Item(512), kChatTagColour));
    // Inserting puts the label into the text; this refresh comes before the button and the link
    // text are checked.
    ASSERT_TRUE(RefreshItemTags(manager, *edit));
    const std::vector<UIItemTagButton*> buttons = Buttons(*dialog);
    ASSERT_EQ(buttons.size(), 1u);
    // The edit stands at 20, 30 in the dialog: X adds the width of "hi " and 2, and Y is 30 + 1.
    EXPECT_EQ(buttons[0]->GetX(), 20 + UIWindow::GetTextWidth("hi ", 0, 0, 12) + 2);
    EXPECT_EQ(buttons[0]->GetY(), 31);
    // The letters 8g are 8 * 62 + 16 = 512.
    EXPECT_EQ(manager.m_linkText, "hi <ITEML>0000008g&00)00)00)00)00</ITEML>");
    edit->SetText("");
    Focus(edit);
    RefreshItemTags(manager, *edit);
    EXPECT_TRUE(Buttons(*dialog).empty()) << "the label is gone: so is its button";
    // The first refresh after the text was emptied drops the button; this one finds nothing to
    // keep and says so with false.
    EXPECT_FALSE(RefreshItemTags(manager, *edit)) << "no tag left: the owner deletes the manager";
}

TEST_F(ItemTagTest, TheMailBodyPlacesButtonsByItsWrappedLines) {
    RegisterWindowClass("UITsdexComposeWnd", MakeComposeWindow);
    auto* compose = dynamic_cast<OwnedTagHost*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND));
    ASSERT_NE(compose, nullptr);
    auto* body = dynamic_cast<UIEditCtrl3*>(compose->edit);
    Focus(body);
    UIItemTagOnMail manager;
    Type("first");
    body->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); // Enter breaks the line
    Type("second ");
    ASSERT_TRUE(InsertTaggedItem(manager, *body, Item(512), kMailTagColour));
    Focus(body);
    // The caret goes to the end of the text, away from the label, before the body is drawn.
    Language().SetSelection(static_cast<int>(Language().InputText.size()),
                            static_cast<int>(Language().InputText.size()));
    Draw(*body);
    // The manager works from the lines it was last given, so it gets them after the Draw and
    // before the refresh; old lines would put the button on the wrong row.
    manager.SetLines(body->GetLines());
    ASSERT_EQ(body->GetLines().size(), 2u) << body->GetText();
    ASSERT_TRUE(RefreshItemTags(manager, *body));
    const std::vector<UIItemTagButton*> buttons = Buttons(*compose);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetY(), 20 + 14) << "the label stands on the second line";
    // Only the text before the label on its own line counts, so "first" adds nothing to X: the
    // body's 10, the margin of 2 and the width of "second ".
    EXPECT_EQ(buttons[0]->GetX(), 10 + 2 + UIWindow::GetTextWidth("second ", 0, 0, 12));
    EXPECT_EQ(buttons[0]->GetNormalColor(), kMailTagColour);
}

} // namespace
