// The NPC number and text input dialogs: the number read as atoi does (held at the 32-bit
// limits), the line lengths, Enter and Esc, forbidden words, typed link tags and links
// from the edit and from Shift-clicked items, and the replayed answer.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "npc_windows_fixture.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"

namespace {

constexpr std::intptr_t kNpc = 7300;
// "임시" (temporary).
constexpr char kPlaceholderAnswer[] = "\xC0\xD3\xBD\xC3";

// Prepares what the dialogs look up: message texts, a forbidden word list with one word, the name
// of item 512 and an open chat to catch the refusals. The word filter and the item tables are
// global, so they are reset before and after each test.
class NpcEditDialogTest : public windowtest::NpcWindowTest {
protected:
    void SetUp() override {
        NpcWindowTest::SetUp();
        LoadMessages({{14, "mind your words"}, {2730, "finish the mail first"}, {3042, "no link tags"}});
        // The list has to be on disk before Load reads it. "villain" is its one word, and
        // AForbiddenWordTurnsTheLineRedAndKeepsTheDialog relies on it.
        m_env.WriteData("manner.txt", "villain\r\n");
        g_forbiddenWordFilter.Reset();
        ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
        ResetItemTextTables();
        // Has to match Apple(), which is item 512 with the identified flag set. The link label
        // "<Red Apple>" is made from this name.
        g_itemDescTable[512].identifiedDisplayName = "Red Apple";
        OpenChat();
    }
    void TearDown() override {
        g_forbiddenWordFilter.Reset();
        ResetItemTextTables();
        NpcWindowTest::TearDown();
    }
    // Opens the dialog and gives it its NPC, which the answers carry as their first value. The
    // check is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a
    // value.
    UINpcEditDialogWnd* Number() {
        auto* dialog = dynamic_cast<UINpcEditDialogWnd*>(g_windowMgr.MakeWindow(WID_NPCEDITDIALOGWND));
        EXPECT_NE(dialog, nullptr);
        Send(dialog, UINpcEditDialogWnd::UIM_NPCEDIT_SETNPC, kNpc);
        return dialog;
    }
    UINpcTextEditDialogWnd* Text() {
        auto* dialog = dynamic_cast<UINpcTextEditDialogWnd*>(g_windowMgr.MakeWindow(WID_NPCTEXTEDITDIALOGWND));
        EXPECT_NE(dialog, nullptr);
        Send(dialog, UINpcEditDialogWnd::UIM_NPCEDIT_SETNPC, kNpc);
        return dialog;
    }
    static SItemRecord Apple() {
        SItemRecord item;
        item.SetItemId(512);
        item.identified = 1;
        return item;
    }
    // The surface is marked invalid first so that UpdateSurface has something to draw. The tests
    // need the drawing itself: it is when the dialog compares its line with the link label and
    // drops a link whose label is gone.
    static void Draw(UIWindow* window) {
        window->InvalidateAll();
        window->UpdateSurface(1);
    }
    static std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const ChatLine& line : ChatLines()) {
            // Joins text and colour so that one comparison covers both. The colour is written in
            // decimal, so red, 0x0000FF, shows as "mind your words/255".
            texts.push_back(line.text + "/" + std::to_string(line.colour));
        }
        return texts;
    }
};

TEST_F(NpcEditDialogTest, TheDialogsOpenWithTheirLineFocusedAndSelected) {
    struct Case {
        int id;
        int width;
        int maxLength;
        const char* text;
        int editId;
    };
    const Case cases[] = {
        {WID_NPCEDITDIALOGWND, 176, 12, "0", -1},
        {WID_NPCTEXTEDITDIALOGWND, 346, 70, "", CTRL_NPC_TEXT_INPUT},
    };
    for (const Case& c : cases) {
        // One cast serves both ids because the text dialog derives from the number dialog.
        auto* dialog = dynamic_cast<UINpcEditDialogWnd*>(g_windowMgr.MakeWindow(c.id));
        ASSERT_NE(dialog, nullptr) << c.id;
        EXPECT_EQ(dialog->GetWidth(), c.width);
        EXPECT_EQ(dialog->GetHeight(), 46);
        UIEditCtrl* edit = dialog->GetEdit();
        EXPECT_EQ(edit->m_maxLength, c.maxLength);
        EXPECT_EQ(edit->GetText(), c.text);
        // The line takes the dialog's width less 77 pixels: 99 of 176 and 269 of 346.
        EXPECT_EQ(edit->GetWidth(), c.width - 77);
        // An editId of -1 in the table means that the id isn't checked for that dialog.
        if (c.editId >= 0) {
            EXPECT_EQ(edit->GetId(), c.editId);
        }
        EXPECT_EQ(g_windowMgr.GetFocus(), edit);
        EXPECT_EQ(dialog->GetNpcId(), 0xFFFFFFFFu) << "no NPC before message 28";
        EXPECT_EQ(dialog->GetDefaultCommand(), CMD_OK);
        EXPECT_EQ(dialog->GetCancelCommand(), 559);
        g_windowMgr.DeleteWindow(c.id);
    }
    EXPECT_STREQ(UINpcEditDialogWnd::Caption(), "Input number ");
}

TEST_F(NpcEditDialogTest, TheNumberIsReadAsAtoiDoesAndHeldAtThe32BitLimits) {
    struct Case {
        const char* typed;
        std::intptr_t value;
    };
    // Blanks and one sign may come first, then digits up to the first other character: "12abc"
    // gives 12, "0x1F" stops at the x and gives 0, and "abc" has no digits and gives 0. Values
    // beyond 32 bits stop at the nearer limit, so 2147483648 becomes 2147483647.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"  -42", -42},
        {"+7", 7},
        {"999999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"0x1F", 0},
    };
    for (const Case& c : cases) {
        UINpcEditDialogWnd* dialog = Number();
        dialog->GetEdit()->SetText(c.typed);
        // The longest inputs have exactly 12 characters. Were one cut short, the case would test
        // another number than the table says, so the text is read back first.
        ASSERT_EQ(dialog->GetEdit()->GetText(), c.typed) << "the line holds twelve characters";
        const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
        ASSERT_EQ(sent.size(), 1u) << c.typed;
        EXPECT_EQ(sent[0].message, MM_NPC_INPUT_NUMBER);
        EXPECT_EQ(sent[0].a, kNpc);
        // The message value is wider than the number, so it is cut to 32 signed bits before the
        // comparison; -42 then compares as -42 however the upper bits were filled.
        EXPECT_EQ(static_cast<std::int32_t>(sent[0].b), c.value) << c.typed;
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(dialog));
        // Lets the manager finish with the closed dialog before the next case opens its own.
        g_windowMgr.ProcessInput();
    }
}

TEST_F(NpcEditDialogTest, AnEmptyLineOrEscAnswersNothing) {
    // Both dialogs are made before the loop starts, so they are open side by side. The casts give
    // the list a single element type, as the two functions return different pointer types.
    for (UINpcEditDialogWnd* dialog :
         {static_cast<UINpcEditDialogWnd*>(Number()), static_cast<UINpcEditDialogWnd*>(Text())}) {
        // A line that both dialogs would accept, so that Esc sending nothing can't be put down to
        // an empty line.
        dialog->GetEdit()->SetText("5");
        std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_CANCEL); });
        EXPECT_TRUE(sent.empty()) << "Esc does nothing";
        dialog->GetEdit()->SetText("");
        sent = InGame([&] { Send(dialog, UIM_COMMAND, CMD_OK); });
        EXPECT_TRUE(sent.empty()) << "OK on an empty line does nothing";
        EXPECT_FALSE(g_windowMgr.IsPendingDelete(dialog));
    }
}

TEST_F(NpcEditDialogTest, AForbiddenWordTurnsTheLineRedAndKeepsTheDialog) {
    UINpcTextEditDialogWnd* dialog = Text();
    // The word stands in the middle of a sentence, so the filter has to search the line and not
    // just compare it whole. The dialog stays open with its text in red, and the player can
    // correct it.
    dialog->GetEdit()->SetText("the villain did it");
    const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialog->GetEdit()->GetTextColor(), 0x0000FFu) << "red";
    EXPECT_EQ(ChatTexts(), std::vector<std::string>{"mind your words/255"});
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(dialog));
}

TEST_F(NpcEditDialogTest, TypedLinkTagsEmptyTheLine) {
    // A whole tag pair isn't needed for the refusal: the second and the fourth text hold only a
    // closing tag. Unlike a forbidden word, a typed tag clears the line.
    for (const char* typed : {"<ITEM>512</ITEM>", "see </ITEM>", "<ITEML>0abc</ITEML>", "a </ITEML> b"}) {
        UINpcTextEditDialogWnd* dialog = Text();
        dialog->GetEdit()->SetText(typed);
        const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_COMMAND, CMD_OK); });
        EXPECT_TRUE(sent.empty()) << typed;
        EXPECT_EQ(dialog->GetEdit()->GetText(), "") << typed;
        EXPECT_FALSE(g_windowMgr.IsPendingDelete(dialog));
    }
    // One refusal line for each of the four texts, gathered over the whole loop.
    EXPECT_EQ(ChatTexts(), std::vector<std::string>(4, "no link tags/255"));
}

TEST_F(NpcEditDialogTest, AShiftClickedItemGoesOutAsTheLink) {
    UINpcTextEditDialogWnd* dialog = Text();
    dialog->GetEdit()->SetText("trade ");
    // The link goes in at the caret, so the caret has to stand after "trade " for the label to
    // follow it.
    dialog->GetEdit()->MoveCaretToEnd();
    // Names no dialog: the link reaches this one only because its line has the focus since
    // opening.
    InsertItemLinkIntoFocus(Apple());
    ASSERT_NE(dialog->GetLinkManager(), nullptr) << "the focused line's routing reaches the dialog";
    EXPECT_EQ(dialog->GetEdit()->GetText(), "trade <Red Apple>");
    EXPECT_EQ(HooksOf(dialog)->GetItemTagHostEdit(), dialog->GetEdit());
    Draw(dialog);
    ASSERT_NE(dialog->GetLinkManager(), nullptr) << "a line with its label keeps the link";
    const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_NPC_INPUT_TEXT);
    EXPECT_EQ(sent[0].a, kNpc);
    // textB carries the line as the player sees it, and textC the same line with the label
    // replaced by the encoded item.
    EXPECT_EQ(sent[0].textB, "trade <Red Apple>");
    // rfind with position 0 looks only at the start of the string, so this checks that textC
    // begins with the prefix.
    EXPECT_EQ(sent[0].textC.rfind("trade <ITEML>", 0), 0u) << sent[0].textC;
    EXPECT_NE(sent[0].textC.find("</ITEML>"), std::string::npos);
}

TEST_F(NpcEditDialogTest, DeletingTheLabelByHandDropsTheLinkManager) {
    UINpcTextEditDialogWnd* dialog = Text();
    dialog->InsertItemLink(Apple());
    ASSERT_NE(dialog->GetLinkManager(), nullptr);
    // Overwrites the label in the edit without telling the link manager, which is still there
    // until the next drawing notices the difference.
    dialog->GetEdit()->SetText("just words");
    Draw(dialog);
    EXPECT_EQ(dialog->GetLinkManager(), nullptr);
    const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].textB, "just words");
    EXPECT_EQ(sent[0].textC, "<null>") << "no link";
}

// A link can come from two places, the edit's own link text or the dialog's link manager. The
// answer has one field for it, textC, so either source alone is sent and both together are refused
// as if a tag had been typed.
TEST_F(NpcEditDialogTest, LinksFromTheEditAndFromTheManagerAtOnceEmptyTheLine) {
    const std::string navi = "<NAVIL>harbor0a0b</NAVIL>";
    // The edit's own link alone goes out as the link.
    UINpcTextEditDialogWnd* dialog = Text();
    // The message carries a bare pointer to the string, so navi has to outlive the call.
    Send(dialog->GetEdit(), UIM_INSERTNAVILINK, reinterpret_cast<std::intptr_t>(navi.c_str()));
    Draw(dialog);
    ASSERT_FALSE(dialog->GetEdit()->GetLinkText().empty());
    std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].textC, dialog->GetEdit()->GetLinkText());
    g_windowMgr.ProcessInput();

    dialog = Text();
    Send(dialog->GetEdit(), UIM_INSERTNAVILINK, reinterpret_cast<std::intptr_t>(navi.c_str()));
    dialog->InsertItemLink(Apple());
    Draw(dialog);
    // Checks after the drawing that both links are still held; otherwise the refusal below could
    // have another cause.
    ASSERT_NE(dialog->GetLinkManager(), nullptr);
    ASSERT_FALSE(dialog->GetEdit()->GetLinkText().empty());
    sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialog->GetEdit()->GetText(), "");
    EXPECT_EQ(ChatTexts(), std::vector<std::string>{"no link tags/255"});
}

TEST_F(NpcEditDialogTest, APlaybackInStateSevenAnswersThePlaceholderText) {
    UINpcTextEditDialogWnd* dialog = Text();
    dialog->GetEdit()->SetText("my secret");
    // Has to exist while Enter is handled, since the dialog looks at the playback state when it
    // answers. The typed text is then replaced by the fixed placeholder.
    testsupport::ReplayRecorder player(7);
    const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_DEFAULT); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].textB, kPlaceholderAnswer);
}

TEST_F(NpcEditDialogTest, TheMailComposerHoldsTheNumberDialogsMessages) {
    // The dialog gets its NPC before the composer opens, because from then on even the NPC message
    // is refused. The id therefore stays 7300 and doesn't become 99.
    UINpcEditDialogWnd* dialog = Number();
    ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND), nullptr);
    Send(dialog, UINpcEditDialogWnd::UIM_NPCEDIT_SETNPC, 99);
    const std::vector<Sent> sent = InGame([&] { Send(dialog, UIM_COMMAND, CMD_OK); });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialog->GetNpcId(), static_cast<std::uint32_t>(kNpc));
    // Two lines, one for the refused NPC message and one for the refused OK.
    EXPECT_EQ(ChatTexts(), std::vector<std::string>(2, "finish the mail first/" + std::to_string(0x64FFFF)));
}

} // namespace
