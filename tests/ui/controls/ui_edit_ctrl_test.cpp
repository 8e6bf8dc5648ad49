// The one-line edit control on the shared input buffer of the current language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/wnd_proc.h"
#include "controls_fixture.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "platform/ime/sdl_text_input.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/win_window.h"
#include "support/clipboard_text.h"
#include "support/fake_mode.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_candidate_wnd.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_class_registry.h"
#include "support/navi_tables.h"

namespace {

using controlstest::ControlsTest;

// Puts an edit into a form window and checks it from three sides: the text it reports, the input
// buffer that the current language holds, and the pixels on its surface. Typed characters, keys
// and pasted text enter the buffer, and the focused edit shows what the buffer holds. The order of
// steps therefore matters: set the text, give the focus, place the selection, send the input,
// draw, then check. The fixture puts the edit's corner at screen point (110, 205), and the
// position tests count from there.
constexpr DWORD kSelection = 0x3366CC; // pixels are 0x00RRGGBB
// Two bytes for one character, so a length limit can fall between them. Texts are compared in
// these bytes, not in UTF-8.
const std::string kHan = "\xC7\xD1";   // 한 in code page 949

// Drops the top byte so that alpha does not matter in a comparison: 0xFF3366CC and 0x003366CC both
// give 0x3366CC.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// The first 0 sits where the selection test passes a byte count; here it stands for the whole
// string. The last two arguments are the same in both places, so the widths can be compared.
int Width(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, 12); }

using testsupport::GetClipboard;
using testsupport::PutClipboard;

// The navigation link the navigation windows send: name, x and y in two base-62 digits each.
std::string NaviLink(const std::string& name, const std::string& digits) {
    // The digits run 0-9 and then a-z, so "0a0b" means x = 0 * 62 + 10 = 10 and y = 11, and "g8"
    // means 16 * 62 + 8 = 1000.
    return "<NAVIL>" + name + digits + "</NAVIL>";
}

// A window that reads its edit's text when Enter reaches it.
class FormWindow : public UIWindow {
public:
    // The text is read during the call and not afterwards, because an edit with m_keepInput 0 is
    // already empty when its own SendMsg returns.
    int SendMsg(UIWindow* sender, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {
        messages.push_back(message);
        if (message == UIM_DEFAULT) {
            // A null sender or one that is not an edit gives null here and leaves readText as it
            // was.
            if (auto* edit = dynamic_cast<UIEditCtrl*>(sender)) {
                readText = edit->GetText();
            }
        }
        return 0;
    }
    std::vector<int> messages;
    std::string readText;
};

// Holds a 320 x 40 form with one 200 x 18 edit. The pixel tests rely on that size: columns run
// from 0 to 199 and rows from 0 to 17.
class EditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::vector<DWORD> chips(32 * 8, 0xFF808080);
        // Index 2 * 32 + 6 = 70 is row 2, column 6 of the picture, and the selection tests expect
        // its colour. The rest is grey, so a lookup that hits another pixel fails them.
        chips[2 * 32 + 6] = 0xFF000000 | kSelection;
        m_env.WriteData(std::string("texture\\") + kUIFolder + "colorchip.bmp", WriteBmp24(32, 8, chips));
        m_form = new FormWindow();
        m_form->Create(320, 40);
        // With the edit at (10, 5) inside the form, the edit's screen corner is (100 + 10, 200 +
        // 5) = (110, 205).
        m_form->Move(100, 200);
        g_windowMgr.AddWindow(m_form);
        m_edit = MakeEdit(200, 18);
    }

    // Edits made here share the place (10, 5) and so cover each other. That does no harm while
    // tests with a second edit look at surfaces, texts and focus and do not click by position.
    UIEditCtrl* MakeEdit(int width, int height) {
        auto* edit = new UIEditCtrl();
        edit->Create(width, height);
        edit->Move(10, 5);
        m_form->AddChild(edit);
        return edit;
    }

    // The edit with the focus and its text selected as the buffer holds it.
    void Edit(const std::string& text, int caret) {
        m_edit->SetText(text.c_str());
        Focus(m_edit);
        // Taking the focus selects the whole text, so without this step the next typed character
        // would replace it. Equal ends leave a plain caret and no selection.
        Language().SetSelection(caret, caret);
    }

    // Goes straight to the buffer, past the window manager and the edit's own SendMsg.
    void Key(int virtualKey) { Language().OnKeyDown(virtualKey, 0); }

    FormWindow* m_form = nullptr;
    UIEditCtrl* m_edit = nullptr;
};

// The limit counts bytes. In the first case 15 letters and a two-byte character make 17, so byte
// 16 would be half a character and a space takes its place. The fifth case does the same with 4
// bytes cut to 3. A limit of 0 leaves an empty text.
TEST_F(EditTest, TextsAreCutToTheMaximumLengthWithoutSplittingACharacter) {
    const struct {
        int maxLength;
        std::string text, expected;
    } cases[] = {
        {16, std::string(15, 'a') + kHan, std::string(15, 'a') + " "},
        {16, std::string(16, 'a'), std::string(16, 'a')},
        {16, std::string(20, 'a'), std::string(16, 'a')},
        {16, std::string(14, 'a') + kHan, std::string(14, 'a') + kHan},
        {3, kHan + kHan, kHan + " "},
        {0, "abc", ""},
    };
    for (const auto& c : cases) {
        // The limit has to be set first, since the cut happens inside SetText.
        m_edit->m_maxLength = c.maxLength;
        m_edit->SetText(c.text.c_str());
        EXPECT_EQ(m_edit->GetText(), c.expected) << c.text;
        // Anchor 0 and the caret at the end of the cut text mean that all of it is selected, even
        // without the focus.
        EXPECT_EQ(m_edit->GetAnchor(), 0);
        EXPECT_EQ(m_edit->GetCaret(), static_cast<int>(c.expected.size()));
    }
    // A focused edit hands the cut text to the buffer, all of it selected.
    m_edit->m_maxLength = 16;
    Focus(m_edit);
    m_edit->SetText((std::string(15, 'b') + kHan).c_str());
    EXPECT_EQ(Language().InputText, std::string(15, 'b') + " ");
    EXPECT_EQ(Language().Anchor, 0);
    EXPECT_EQ(Language().Caret, 16);
}

// Typing and pasting treat a character that does not fit in different ways. Typing fills the last
// byte with a space, while pasting leaves the character out.
TEST_F(EditTest, TypingAndPastingAreCutToTheMaximumLengthToo) {
    m_edit->m_maxLength = 8;
    Edit("", 0);
    Type("abcdefg");
    Type(kHan); // one byte left: the character does not fit
    EXPECT_EQ(m_edit->GetText(), "abcdefg ");
    EXPECT_EQ(m_edit->GetTextLength(), 8);
    // The field is full with 7 letters and the space, so further letters must not change its text
    // or its length.
    Type("xyz");
    EXPECT_EQ(m_edit->GetText(), "abcdefg ");
    EXPECT_EQ(m_edit->GetTextLength(), 8) << "the field never reports more than it takes";

    // Pasting keeps to the field's room in whole characters.
    Edit("abcde", 5);
    // Five letters leave room for 3 bytes. The "x" and the first two-byte character use them up,
    // so the second one is dropped whole and no space is added.
    PutClipboard("x" + kHan + kHan);
    Language().Paste();
    EXPECT_EQ(Language().InputText, "abcdex" + kHan);
    EXPECT_EQ(m_edit->GetText(), "abcdex" + kHan);
}

TEST_F(EditTest, FocusSelectsTheTextSoThatTypingReplacesIt) {
    m_edit->SetText("abc");
    Focus(m_edit);
    EXPECT_EQ(Language().InputText, "abc");
    EXPECT_EQ(Language().Anchor, 0);
    EXPECT_EQ(Language().Caret, 3);
    EXPECT_FALSE(Language().PasswordMode);
    // The whole of "abc" is selected at this point, so one typed letter leaves just that letter.
    Type("x");
    EXPECT_EQ(m_edit->GetText(), "x");

    // Losing the focus keeps the typed text; the next edit's text goes into the buffer.
    UIEditCtrl* other = MakeEdit(100, 18);
    other->SetText("second");
    // The buffer is shared, so this overwrites "x" in it. The first edit must have its own copy by
    // then, which the next checks prove.
    Focus(other);
    EXPECT_FALSE(m_edit->IsFocused());
    EXPECT_EQ(m_edit->GetText(), "x");
    EXPECT_EQ(Language().InputText, "second");
    Focus(nullptr);
    EXPECT_EQ(other->GetText(), "second");
}

TEST_F(EditTest, EnterLetsTheParentReadTheTextAndThenEmptiesTheBuffer) {
    // With m_keepInput 0 the buffer and the edit are empty after Enter, and with 1 both still hold
    // "hello". The parent reads the full text in both cases.
    for (BYTE keep : {0, 1}) {
        m_edit->m_keepInput = keep;
        Edit("hello", 5);
        // Clears what the previous round and the focus change may have left, so that the list
        // shows exactly what Enter sends.
        m_form->messages.clear();
        m_edit->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(m_form->messages, std::vector<int>{UIM_DEFAULT});
        EXPECT_EQ(m_form->readText, "hello");
        EXPECT_EQ(Language().InputText, keep != 0 ? "hello" : "") << int(keep);
        EXPECT_EQ(m_edit->GetText(), keep != 0 ? "hello" : "");
    }
    // Esc goes to the parent as well; other messages stop at the edit.
    m_form->messages.clear();
    m_edit->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
    // The result 0 tells the caller that the edit did not take the key, and the form's list must
    // not show the message either.
    EXPECT_EQ(m_edit->SendMsg(nullptr, UIM_KEYDOWN, VK_LEFT, 0, 0, 0), 0) << "the buffer handles the key";
    EXPECT_EQ(m_form->messages, std::vector<int>{UIM_CANCEL});
}

// The mask counts bytes: "ab" and one two-byte character are 4 bytes, so the field must look
// exactly like a plain one holding "****". Both are drawn before either has the focus, which keeps
// caret and selection out of the comparison.
TEST_F(EditTest, APasswordShowsOneMaskPerByteAndCopiesMasks) {
    UIEditCtrl* plain = MakeEdit(200, 18);
    plain->SetText("****");
    m_edit->m_passwordMask = '*';
    m_edit->SetText(("ab" + kHan).c_str());
    Draw(*m_edit);
    Draw(*plain);
    // Without this check two blank fields would also compare as equal.
    ASSERT_GT(CountDrawn(*m_edit), 0);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(PixelAt(*m_edit, x, y), PixelAt(*plain, x, y)) << x << "," << y;
        }
    }
    Focus(m_edit);
    EXPECT_TRUE(Language().PasswordMode);
    Language().SetSelection(0, 4);
    Language().Copy();
    // The clipboard gets the four masks in place of the real text.
    EXPECT_EQ(GetClipboard(), "****");
}

TEST_F(EditTest, ADisabledEditIsDarkerAndTakesNoFocus) {
    m_edit->SetBackColor(20, 100, 200);
    m_edit->m_disabled = 1;
    Draw(*m_edit);
    // Green drops from 100 to 70 and blue from 200 to 170, while the red value 20 stays as it is.
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 5, 5)), 0x1446AAu) << "20, 70, 170";
    EXPECT_FALSE(m_edit->CanFocus());
    // A click is the way the focus would arrive, so it must leave the focus empty while the edit
    // is disabled. The same click succeeds below once m_disabled is 0.
    m_edit->OnLBtnDown(3, 3);
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);

    m_edit->m_disabled = 0;
    // The surface keeps its old pixels until the next draw, so changing the flag alone would not
    // bring the colour back.
    Draw(*m_edit);
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 5, 5)), 0x1464C8u);
    m_edit->OnLBtnDown(3, 3);
    EXPECT_EQ(g_windowMgr.GetFocus(), m_edit);

    // Without fill-all a one-pixel border in the border colour surrounds the background.
    m_edit->m_fillAll = 0;
    m_edit->SetBorderColor(1, 2, 3);
    Draw(*m_edit);
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 0, 0)), 0x010203u);
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 199, 17)), 0x010203u);
    // The border is at (0, 0) and (199, 17), the two outer corners, and (1, 1) already shows the
    // background, so it is one pixel thick.
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 1, 1)), 0x1464C8u);
}

TEST_F(EditTest, TypingPastTheRightEdgeScrollsAndHomeScrollsBack) {
    UIEditCtrl* narrow = MakeEdit(60, 18);
    Focus(narrow);
    // Drawing after each letter checks the scroll at every length and not just at the end. After
    // 26 letters the alphabet starts again, so i = 26 types "a".
    for (int i = 0; i < 30; ++i) {
        Type(std::string(1, static_cast<char>('a' + i % 26)));
        Draw(*narrow);
        const std::string text = narrow->GetText();
        // The caret, drawn at 3 + its offset from the scrolled-out text, stays in the field.
        const int scrolled = narrow->GetScroll() > 0 ? Width(text.substr(0, narrow->GetScroll())) : 0;
        // GetScroll is a byte offset into the text, so its width has to be taken off. If the text
        // up to the caret were 90 pixels wide and 40 of them scrolled out, the caret would stand
        // at 3 + 90 - 40 = 53.
        const int caretX = 3 + Width(text.substr(0, narrow->GetCaret())) - scrolled;
        EXPECT_GE(caretX, 3) << i;
        EXPECT_LT(caretX, 60) << i;
    }
    // Makes sure the text was long enough to scroll, since otherwise the loop would prove nothing.
    EXPECT_GT(narrow->GetScroll(), 0);
    Key(VK_HOME);
    Draw(*narrow);
    EXPECT_EQ(narrow->GetCaret(), 0);
    EXPECT_EQ(narrow->GetScroll(), 0);
}

TEST_F(EditTest, TheCaretBlinksInHalfSeconds) {
    Edit("ab", 2);
    auto caretInk = [&] {
        int ink = 0;
        // Looks at five columns, from 2 left of the caret's place to 2 right of it.
        const int x = 3 + Width("ab") - 2;
        for (int y = 0; y < 18; ++y) {
            for (int dx = 0; dx < 5; ++dx) {
                ink += Rgb(PixelAt(*m_edit, x + dx, y)) != 0xFFFFFF ? 1 : 0;
            }
        }
        return ink;
    };
    SetNow(1000); // 1000 / 500 = 2: the caret phase
    Draw(*m_edit);
    const int on = caretInk();
    // 1500 / 500 = 3, an odd phase, in which the caret is hidden.
    SetNow(1500);
    Draw(*m_edit);
    const int off = caretInk();
    // The columns can also hold pixels of the letter "b", so the counts are compared and the
    // hidden one is not expected to be 0.
    EXPECT_GT(on, off);
}

// A chat window whose input line is an edit of the test.
class ChatWindow : public UIFrameWnd, public UIWindowHooks {
public:
    // The window manager learns through this hook which edit is the chat line, and the test needs
    // that for IsChatInputFocused to be true.
    UIWindow* GetChatInputLine() override { return line; }
    UIWindow* line = nullptr;
};

// The chat window's input line shows no caret while the chat line is closed for typing.
TEST_F(EditTest, TheChatLineShowsItsCaretOnlyWhileOpenForTyping) {
    // Must come before MakeWindow, which then builds the test's own window for this id. The
    // dynamic_cast below gives null if some other class was built.
    RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new ChatWindow(); });
    auto* chat = dynamic_cast<ChatWindow*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    auto* line = new UIEditCtrl();
    line->Create(200, 18);
    chat->AddChild(line);
    chat->line = line;
    line->SetText("ab");
    Focus(line);
    Language().SetSelection(2, 2);
    ASSERT_TRUE(g_windowMgr.IsChatInputFocused());
    auto caretInk = [&] {
        // Fixes the time in the visible half of the blink, so a missing caret can only come from
        // the closed chat line.
        SetNow(1000);
        Draw(*line);
        int ink = 0;
        const int x = 3 + Width("ab") - 2;
        for (int y = 0; y < 18; ++y) {
            for (int dx = 0; dx < 5; ++dx) {
                ink += Rgb(PixelAt(*line, x + dx, y)) != 0xFFFFFF ? 1 : 0;
            }
        }
        return ink;
    };
    g_windowMgr.SetChatInputActive(false);
    EXPECT_FALSE(line->CanShowCaret());
    const int closed = caretInk();
    g_windowMgr.SetChatInputActive(true);
    EXPECT_TRUE(line->CanShowCaret());
    EXPECT_GT(caretInk(), closed);
    // Any other edit shows it either way.
    g_windowMgr.SetChatInputActive(false);
    Focus(m_edit);
    EXPECT_TRUE(m_edit->CanShowCaret());
}

// Selects bytes 1 to 4, the letters "bcd". With tags on, three marker bytes stand before the text,
// so the left edge is measured over 3 + 1 = 4 bytes and the right edge over 3 + 4 = 7.
TEST_F(EditTest, TheSelectionIsFilledAndTheLanguageMarkerShiftsIt) {
    for (bool tags : {false, true}) {
        g_clientInfo.UseCharsetTags = tags;
        Edit("abcdef", 0);
        Language().SetSelection(1, 4);
        Draw(*m_edit);
        const std::string shown = std::string(Language().GetLangCodePrefix(false)) + "abcdef";
        const int marker = tags ? 3 : 0;
        ASSERT_EQ(shown.size(), 6u + marker);
        const int left = 3 + UIWindow::GetTextWidth(shown.c_str(), marker + 1, 0, 12);
        const int right = 3 + UIWindow::GetTextWidth(shown.c_str(), marker + 4, 0, 12);
        EXPECT_EQ(Rgb(PixelAt(*m_edit, left, 0)), kSelection) << tags;
        // The pixel before the left edge and the one at the right edge must stay unfilled, so the
        // fill covers left up to but not including right.
        EXPECT_NE(Rgb(PixelAt(*m_edit, left - 1, 0)), kSelection) << tags;
        EXPECT_EQ(Rgb(PixelAt(*m_edit, right - 1, 17)), kSelection) << tags;
        EXPECT_NE(Rgb(PixelAt(*m_edit, right, 17)), kSelection) << tags;
    }
}

// The start is raised to column 3 and the end is x + width, at most 200. For {2, 10} the end is 12
// and the start 3, which leaves 9 pixels. The expected right value is one past the last filled
// column.
TEST_F(EditTest, ASelectionFillStaysInsideTheField) {
    const struct {
        int x, width, left, right;
    } cases[] = {
        {0, 10, 3, 10},     // starts at 3, 3 pixels shorter
        {2, 10, 3, 12},     // one pixel shorter
        {50, 500, 50, 200}, // clipped at the right edge
        {200, 5, 0, 0},     // at the right edge: nothing
        {10, 0, 0, 0},      // no width: nothing
    };
    for (const auto& c : cases) {
        // Wipes the fill of the previous case, which would otherwise be counted again.
        m_edit->ClearDC(0xFFFFFF);
        m_edit->FillSelection(c.x, c.width);
        int left = 0;
        int right = 0;
        for (int x = 0; x < 200; ++x) {
            if (Rgb(PixelAt(*m_edit, x, 9)) == kSelection) {
                // While right is still 0 no filled pixel has been seen, so left is set once, at
                // the first one. A case without a fill leaves both at 0, as the table expects.
                left = right == 0 ? x : left;
                right = x + 1;
            }
        }
        EXPECT_EQ(left, c.left) << c.x;
        EXPECT_EQ(right, c.right) << c.x;
        if (right != 0) {
            EXPECT_EQ(Rgb(PixelAt(*m_edit, left, 0)), kSelection);
            EXPECT_EQ(Rgb(PixelAt(*m_edit, left, 17)), kSelection) << "the full height";
        }
    }
}

// Typed text from the input method reaches the edit in the service code page, the
// composition at the caret, and the candidate window stands below the composed text.
TEST_F(EditTest, CompositionFromTheLanguageReachesTheEditAndPlacesTheCandidates) {
    Edit("ab", 1);
    auto feed = [](const SDL_Event& event) {
        // Takes the path of real input: the SDL event becomes window messages, and the window
        // procedure hands them to the language.
        for (const auto& message : platform::ime::OnSdlEvent(event).messages) {
            WndProc(nullptr, message.message, message.wParam, message.lParam);
        }
    };
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    // Three UTF-8 bytes go in, and the edit must show the two bytes A4 BE of code page 949.
    std::strcpy(editing.edit.text, "\xE3\x85\x8E"); // ㅎ
    editing.edit.start = 1;
    feed(editing);
    // The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape before it.
    EXPECT_EQ(m_edit->GetText(), "a\xA4\xBE"
                                 "b");

    // The candidate window goes under the start of the composition, the key-stroke window
    // under its end: edit (110, 205), height 18.
    auto* candidates = dynamic_cast<UICandidateWnd*>(g_windowMgr.MakeWindow(WID_CANDIDATEWND));
    ASSERT_NE(candidates, nullptr);
    UIWindow* strokes = g_windowMgr.MakeWindow(WID_KEYSTROKEWND);
    ASSERT_NE(strokes, nullptr);
    SetNow(1000);
    // Both windows have to exist before this draw, since drawing the edit is what places them.
    Draw(*m_edit);
    const int xs = Width("a");
    EXPECT_EQ(candidates->GetX(), 110 + xs);
    EXPECT_EQ(candidates->GetY(), 205 + 18 + 6);
    // The composition ends after "a" and its own two bytes, so the width up to there gives the
    // place.
    EXPECT_EQ(strokes->GetX(), 110 + Width("a\xA4\xBE"));
    EXPECT_EQ(strokes->GetY(), 205 + 18 + 6);
    // The composed character blinks highlighted.
    EXPECT_EQ(Rgb(PixelAt(*m_edit, 3 + xs, 0)), kSelection);

    // Near the bottom it goes above the edit, near the right edge it keeps on screen.
    m_form->Move(600, 460);
    Draw(*m_edit);
    EXPECT_EQ(candidates->GetX(), 640 - candidates->GetWidth());
    // 465 + 18 + 6 = 489 would be the place below the edit. Taking off 18 + height + 12 puts the
    // window's lower edge at 459, which is 6 pixels above the edit's top.
    EXPECT_EQ(candidates->GetY(), 465 + 18 + 6 - (18 + candidates->GetHeight() + 12));

    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::strcpy(input.text.text, "\xED\x95\x9C"); // 한
    feed(input);
    EXPECT_EQ(m_edit->GetText(), "a" + kHan + "b");
    // The finished character replaces the composition after "a", so the caret stands at 1 + 2 = 3.
    EXPECT_EQ(Language().Caret, 3);
}

TEST_F(EditTest, AHoveredEditShowsItsTooltipAboveItsCorner) {
    m_edit->m_tooltip = "Your name";
    UITransBalloonText* balloon = nullptr;
    testsupport::FakeModeScript script;
    // The hover runs inside a mode because the balloon belongs to it. A failed ASSERT leaves just
    // this lambda, so the clean-up after Run still takes place.
    script.body = [&](testsupport::FakeMode& mode) {
        m_edit->OnMouseHover(50, 5);
        balloon = mode.m_balloon;
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(balloon->GetLines().size(), 1u);
        EXPECT_EQ(balloon->GetLines()[0], "Your name");
        EXPECT_EQ(balloon->GetX(), 110 + 10) << "10 right of the edit, whatever the mouse";
        EXPECT_EQ(balloon->GetY(), 205 - 20);
        EXPECT_EQ(balloon->m_fontColor, 0xFFFFFFu);

        m_edit->m_disabled = 1;
        // Moves the balloon away first, so that a hover which still placed it would show in its x.
        balloon->Move(0, 0);
        m_edit->OnMouseHover(50, 5);
        EXPECT_EQ(balloon->GetX(), 0) << "a disabled edit shows nothing";
    };
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    // The script refers to variables of this test, so it has to be gone before they are.
    testsupport::ClearFakeModes();
}

TEST_F(EditTest, AClickedItemLinkOpensTheItemInformation) {
    int record = 0;
    m_edit->SendMsg(nullptr, UIM_LINKCLICK, 453, 0, reinterpret_cast<std::intptr_t>(&record), 0);
    // GetWindow just looks the window up, so finding it shows that the click opened it.
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
    // The address is handed on as it came, so a plain int can serve as the record.
    EXPECT_EQ(info->Messages().back().a, reinterpret_cast<std::intptr_t>(&record));
    m_edit->SendMsg(nullptr, UIM_LINKCLICK, 1, 0, 0, 0);
    EXPECT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1) << "a link without an item opens nothing";
}

TEST_F(EditTest, TheReplayRecorderReadsTheEditsOfAWindow) {
    testsupport::ReplayRecorder recorder;
    m_form->SetId(1); // a window whose edit texts are recorded
    m_edit->SetText("walker");
    EXPECT_EQ(m_edit->GetWindowKind(), 2);
    EXPECT_GT(m_form->RecordReplayEditTexts(), 14);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(recorder.Records().empty());
    EXPECT_NE(recorder.Records().back().bytes.find("walker"), std::string::npos);
}

class NaviLinkTest : public EditTest {
protected:
    std::vector<UIWindow*> Buttons() const { return m_edit->GetLinkButtons(); }
    static std::string LinkCode(UIWindow* button) {
        auto* link = dynamic_cast<UINaviLinkButton*>(button);
        // A button of another class yields a text that no link code equals, so the comparison
        // fails with a readable message.
        return link != nullptr ? link->GetLinkCode() : "<not a link button>";
    }
    void Insert(const std::string& link) {
        // The string travels as a bare pointer, which is valid because the caller's string lives
        // until this call is over.
        m_edit->SendMsg(nullptr, UIM_INSERTNAVILINK, reinterpret_cast<std::intptr_t>(link.c_str()), 0, 0, 0);
        Draw(*m_edit);
    }
};

// The marker "<harbor 10,11>" has 14 characters, so after "go " the caret stands at 3 + 14 = 17.
// GetLinkText puts the full link code back where the text shows the marker.
TEST_F(NaviLinkTest, ALinkIsShownAsAMarkerWithAButtonOverIt) {
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    EXPECT_EQ(m_edit->GetText(), "go <harbor 10,11>");
    EXPECT_EQ(Language().Caret, 17);
    ASSERT_EQ(Buttons().size(), 1u);
    UIWindow* button = Buttons()[0];
    EXPECT_EQ(button->GetId(), CMD_LINK_NAVI);
    EXPECT_EQ(button->GetParent(), m_edit);
    EXPECT_EQ(LinkCode(button), NaviLink("harbor", "0a0b"));
    EXPECT_EQ(button->GetX(), Width("go ") + 2);
    EXPECT_EQ(button->GetY(), m_edit->GetTextY() - 1);
    EXPECT_EQ(m_edit->GetLinkText(), "go " + NaviLink("harbor", "0a0b"));

    // Text typed after the marker follows the link code in the link text.
    Type(" now");
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetLinkText(), "go " + NaviLink("harbor", "0a0b") + " now");
}

TEST_F(NaviLinkTest, TheButtonOverTheMarkerIsANavigationLinkThatStartsTheRouteGuide) {
    testsupport::ScopedNaviMaps maps({"harbor"});
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    ASSERT_EQ(Buttons().size(), 1u);
    auto* link = dynamic_cast<UINaviLinkButton*>(Buttons()[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetText(), "<harbor 10,11>");
    // A COLORREF keeps red in the low byte, so this is red 240, green 104 and blue 158.
    EXPECT_EQ(link->GetNormalColor(), static_cast<COLORREF>(240 | 104 << 8 | 158 << 16));
    link->OnLBtnDown(1, 1);
    EXPECT_EQ(g_naviMgr.GetSelected().name, "harbor 10,11");
}

TEST_F(NaviLinkTest, AClickOnTheMarkerThroughTheInputPassReachesTheLinkButton) {
    testsupport::ScopedNaviMaps maps({"harbor"});
    Edit("go ", 3);
    Insert(NaviLink("harbor", "g80b"));
    ASSERT_EQ(Buttons().size(), 1u);
    UIWindow* link = Buttons()[0];
    // Screen point of the button's (2, 2): form (100, 200) + edit (10, 5) + its place.
    const int x = 100 + 10 + link->GetX() + 2;
    const int y = 200 + 5 + link->GetY() + 2;
    // Move, press and release each get their own mouse update and input pass. The move comes
    // first, so the button is already under the mouse when the press arrives.
    g_mouse.SetRawPosition(x, y);
    g_mouse.Update();
    g_windowMgr.ProcessInput();
    g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
    g_mouse.Update();
    g_windowMgr.ProcessInput();
    g_mouse.OnMessage(nullptr, WM_LBUTTONUP, 0, 0);
    g_mouse.Update();
    g_windowMgr.ProcessInput();
    // The mouse object is global, so its state would otherwise carry over into the next test.
    g_mouse.Reset();
    EXPECT_EQ(g_naviMgr.GetSelected().kind, 1) << "x 1000 stands for the whole map";
    EXPECT_EQ(g_naviMgr.GetSelected().name, "harbor");
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "a link press takes no capture";
    EXPECT_EQ(m_edit->GetText(), "go <harbor 1000,11>") << "the press does not reach the text under it";
}

TEST_F(NaviLinkTest, WordsAroundALinkStayAroundItsMarker) {
    Edit("", 0);
    Insert("see " + NaviLink("harbor", "0a0b") + " there");
    EXPECT_EQ(m_edit->GetText(), "see <harbor 10,11> there");
    ASSERT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(LinkCode(Buttons()[0]), NaviLink("harbor", "0a0b"));
    // The words before and after come back unchanged, and the marker between them turns into the
    // code again.
    EXPECT_EQ(m_edit->GetLinkText(), "see " + NaviLink("harbor", "0a0b") + " there");
}

TEST_F(NaviLinkTest, ASecondLinkReplacesTheFirstInPlace) {
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    Type(" now");
    Insert(NaviLink("cave", "g8g8")); // both coordinates 1000: the name alone
    EXPECT_EQ(m_edit->GetText(), "go <cave> now");
    ASSERT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(LinkCode(Buttons()[0]), NaviLink("cave", "g8g8"));
    EXPECT_EQ(m_edit->GetLinkText(), "go " + NaviLink("cave", "g8g8") + " now");
    int links = 0;
    // Counts the children as well as the button list, because the first link's button must be gone
    // from the edit itself.
    for (UIWindow* child : m_edit->GetChildren()) {
        links += child->GetId() == CMD_LINK_NAVI ? 1 : 0;
    }
    EXPECT_EQ(links, 1);
}

TEST_F(NaviLinkTest, ALinkThatDoesNotFitChangesNothing) {
    // The first text takes 3 + 14 = 17 of the 24 bytes. A refused link must leave the text, the
    // button and the link code as they were.
    m_edit->m_maxLength = 24;
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    ASSERT_EQ(Buttons().size(), 1u);
    Insert(NaviLink("lighthouse", "0a0b"));
    EXPECT_EQ(m_edit->GetText(), "go <harbor 10,11>");
    ASSERT_EQ(Buttons().size(), 1u) << "the earlier link stays";
    EXPECT_EQ(m_edit->GetLinkText(), "go " + NaviLink("harbor", "0a0b"));

    // A text without link tags replaces the text and the links.
    Insert("plain words");
    EXPECT_EQ(m_edit->GetText(), "plain words");
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(NaviLinkTest, BackspaceAfterTheMarkerRemovesTheWholeMarker) {
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    // Backspace alone takes one character, here the ">". After the draw the other 13 characters of
    // the marker must be gone too, from the edit and from the buffer.
    Type("\b");
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "go ");
    EXPECT_EQ(Language().InputText, "go ");
    EXPECT_TRUE(Buttons().empty());
    EXPECT_TRUE(m_edit->GetChildren().empty());

    // Delete before the "<" does the same from the other side.
    Insert(NaviLink("harbor", "0a0b"));
    Language().SetSelection(3, 3);
    Key(VK_DELETE);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "go ");
    EXPECT_TRUE(Buttons().empty());
}

// The marker fills positions 3 to 17. Right from 3 would give 4 and left from 17 would give 16,
// both inside it, so the caret moves on to the end it was heading for. The anchor follows, so no
// selection appears.
TEST_F(NaviLinkTest, TheCaretPassesOverAMarkerInItsDirection) {
    Edit("go ", 3);
    Insert(NaviLink("harbor", "0a0b"));
    Type(" now");
    const int start = 3;
    const int end = start + static_cast<int>(std::string("<harbor 10,11>").size());
    Language().SetSelection(start, start);
    Key(VK_RIGHT);
    Draw(*m_edit);
    EXPECT_EQ(Language().Caret, end) << "right into the marker lands after it";
    EXPECT_EQ(Language().Anchor, end);
    Key(VK_LEFT);
    Draw(*m_edit);
    EXPECT_EQ(Language().Caret, start) << "left into it lands before it";

    // While a mail is being written the rules hold only in its body.
    g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND);
    Key(VK_RIGHT);
    Draw(*m_edit);
    // Position 4 is inside the marker and stays, because this edit is not the mail's body.
    EXPECT_EQ(Language().Caret, start + 1);
}

TEST_F(NaviLinkTest, ALongNameIsShortenedToHalfTheFieldAndKeepsItsButton) {
    const std::string name(60, 'n');
    Edit("", 0);
    Insert(NaviLink(name, "0102"));
    const std::string text = m_edit->GetText();
    ASSERT_EQ(text.front(), '<');
    ASSERT_EQ(text.back(), '>');
    EXPECT_NE(text.find("..."), std::string::npos);
    // Takes off the two brackets and measures what is between them against 100, half of the
    // field's 200 pixels.
    EXPECT_LE(Width(text.substr(1, text.size() - 2)), 100);
    ASSERT_EQ(Buttons().size(), 1u);
    // A second draw must still recognise the shortened marker as the link's and keep its button.
    // The link text carries the full name of 60 letters.
    Draw(*m_edit);
    EXPECT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(m_edit->GetLinkText(), NaviLink(name, "0102"));
}

} // namespace
