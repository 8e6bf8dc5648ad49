/*
 * Edits text through the language object directly and checks typing, caret movement, selection,
 * clipboard use and the code page and path lookups. Caret and anchor are byte offsets into
 * InputText; the selection is the range between them in either order, and the arrow keys,
 * Backspace and Delete step by whole characters. Many results also depend on state outside the
 * object: the service code page, the global client info, the modifier keys, the locale and the
 * clipboard. Tests set these before the call that reads them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <memory>
#include <string>

#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/ime/imm.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"
#include "support/client_env.h"
#include "support/clipboard_text.h"

namespace {

// Backspace goes to OnChar as a character code, while the other keys go to OnKeyDown as
// virtual-key codes.
constexpr int kBack = 0x08;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;

using testsupport::GetClipboard;
using testsupport::PutClipboard;

class LanguageTest : public ::testing::Test {
protected:
    // A base language object editing `text` in `codePage`, caret and anchor at `caret`.
    CLanguage& Edit(UINT codePage, const std::string& text, int caret) {
        platform::SetServiceCodePage(codePage);
        // Each call replaces the object, so a reference from an earlier call dangles; tests finish
        // with one before asking for the next.
        m_language = std::make_unique<CLanguage>();
        m_language->InputCodePage = codePage;
        m_language->InsertText(text);
        m_language->SetSelection(caret, caret);
        return *m_language;
    }

    testsupport::ClientEnv m_env;
    std::unique_ptr<CLanguage> m_language;
};

struct DbcsCase {
    UINT codePage;
    std::string text; // a double-byte character between two letters: "a" + XX YY + "b"
};

// Names a failing case by code page and character, such as cp949_c7d1. The casts to unsigned char
// keep bytes above 7F from being sign-extended into the result.
void PrintTo(const DbcsCase& c, std::ostream* os) {
    *os << "cp" << c.codePage << "_" << std::hex
        << (static_cast<unsigned>(static_cast<unsigned char>(c.text[1])) << 8 | static_cast<unsigned char>(c.text[2]));
}

class DoubleByteEditing : public LanguageTest, public ::testing::WithParamInterface<DbcsCase> {};

TEST_P(DoubleByteEditing, BackspaceAndDeleteTakeWholeCharacters) {
    const DbcsCase& c = GetParam();
    const std::string dbcs = c.text.substr(1, 2);

    // Caret 3 lies just behind the double-byte character, which takes bytes 1 and 2; deleting one
    // byte would leave a lone lead byte in the text.
    CLanguage& back = Edit(c.codePage, c.text, 3);
    back.OnChar(kBack, 0);
    EXPECT_EQ(back.InputText, "ab");
    EXPECT_EQ(back.Caret, 1);

    CLanguage& del = Edit(c.codePage, c.text, 1);
    del.OnKeyDown(kDelete, 0);
    EXPECT_EQ(del.InputText, "ab");
    EXPECT_EQ(del.Caret, 1);

    // From 4 the steps land on 3 and then 1, passing over offset 2 in the middle of the character,
    // and the step right goes back to 3.
    CLanguage& walk = Edit(c.codePage, c.text, 4);
    walk.OnKeyDown(kLeft, 0);
    walk.OnKeyDown(kLeft, 0);
    EXPECT_EQ(walk.Caret, 1);
    walk.OnKeyDown(kRight, 0);
    EXPECT_EQ(walk.Caret, 3);
    EXPECT_EQ(walk.Anchor, 3);

    // Backspace after a character whose trail byte looks like ASCII deletes both bytes.
    CLanguage& tail = Edit(c.codePage, dbcs + dbcs, 4);
    // The byte before the caret does not tell a single-byte from a double-byte character: in 83 5C
    // 83 5C the last 5C is a trail byte, though alone it is a backslash.
    tail.OnChar(kBack, 0);
    EXPECT_EQ(tail.InputText, dbcs);
}

// Each code page has one character with a high trail byte and one with a trail byte in the ASCII
// range, 41 or 5C.
INSTANTIATE_TEST_SUITE_P(CodePages, DoubleByteEditing,
                         ::testing::Values(DbcsCase{949, "a\xC7\xD1"
                                                         "b"},
                                           DbcsCase{949, "a\x81\x41"
                                                         "b"},
                                           DbcsCase{932, "a\x93\xFA"
                                                         "b"},
                                           DbcsCase{932, "a\x83\x5C"
                                                         "b"},
                                           DbcsCase{950, "a\xA4\xA4"
                                                         "b"},
                                           DbcsCase{950, "a\xA5\x5C"
                                                         "b"}));

TEST_F(LanguageTest, CodePageZeroStepsInTheServiceCodePage) {
    CLanguage& language = Edit(949, "a\xC7\xD1", 3);
    // Zero means that the service code page is used, and a later change to it counts at once:
    // under 949 the caret goes from 3 to 1, under 1252 from 3 to 2.
    language.InputCodePage = 0;
    language.OnKeyDown(kLeft, 0);
    EXPECT_EQ(language.Caret, 1);
    platform::SetServiceCodePage(1252);
    language.SetSelection(3, 3);
    language.OnKeyDown(kLeft, 0);
    EXPECT_EQ(language.Caret, 2);
}

TEST_F(LanguageTest, BackspaceAndDeleteEdges) {
    CLanguage& language = Edit(949, "hello", 0);
    language.OnChar(kBack, 0);
    EXPECT_EQ(language.InputText, "hello");
    language.SetSelection(1, 4);
    language.OnChar(kBack, 0);
    EXPECT_EQ(language.InputText, "ho"); // the selection only
    EXPECT_EQ(language.Caret, 1);
    language.SetSelection(2, 2);
    language.OnKeyDown(kDelete, 0);
    EXPECT_EQ(language.InputText, "ho"); // at the end nothing goes
    // A selection made backwards, with the anchor at 2 and the caret at 0, is deleted like a
    // forward one.
    language.SetSelection(2, 0);
    language.OnKeyDown(kDelete, 0);
    EXPECT_EQ(language.InputText, "");
}

TEST_F(LanguageTest, TypingReplacesTheSelectionAndIgnoresControlCodes) {
    CLanguage& language = Edit(949, "abcdef", 0);
    language.SetSelection(4, 1);
    language.OnChar('X', 0);
    EXPECT_EQ(language.InputText, "aXef");
    EXPECT_EQ(language.Caret, 2);
    EXPECT_EQ(language.Anchor, 2);
    for (int code : {9, 10, 13, 27, 1, 31, 0}) {
        language.OnChar(code, 0);
    }
    EXPECT_EQ(language.InputText, "aXef");
    language.OnChar(0xC7, 0); // double-byte characters come byte by byte
    language.OnChar(0xD1, 0);
    EXPECT_EQ(language.InputText, "aX\xC7\xD1"
                                  "ef");
    EXPECT_EQ(language.InsertText("!!"), 6);
}

TEST_F(LanguageTest, SelectionAndCaretAreClamped) {
    CLanguage& language = Edit(949, "0123456789", 0);
    language.SetSelection(-5, 999);
    EXPECT_EQ(language.Anchor, 0);
    EXPECT_EQ(language.Caret, 10);

    // A caret set out of range by hand is clamped before use.
    language.Caret = language.Anchor = 50;
    language.InsertText("x");
    EXPECT_EQ(language.InputText, "0123456789x");
    EXPECT_EQ(language.Caret, 11);
    language.Caret = language.Anchor = 40;
    language.OnChar(kBack, 0);
    EXPECT_EQ(language.InputText, "0123456789");
    language.Caret = 99;
    language.CaretNextChar();
    EXPECT_EQ(language.Caret, 10);
    language.Caret = -3;
    language.CaretPrevChar();
    EXPECT_EQ(language.Caret, 0);

    std::string shown;
    language.CompositionText = "ZZ";
    language.Caret = 70;
    language.GetDisplayText(shown);
    EXPECT_EQ(shown, "0123456789ZZ");
}

TEST_F(LanguageTest, MoveCaretByBytes) {
    CLanguage& language = Edit(949, "abcdef", 1);
    language.MoveCaretRight(3);
    EXPECT_EQ(language.Caret, 4);
    EXPECT_EQ(language.Anchor, 4);
    language.MoveCaretRight(5); // would pass the end: stays
    EXPECT_EQ(language.Caret, 4);
    language.MoveCaretLeft(9);
    EXPECT_EQ(language.Caret, 4);
    language.MoveCaretLeft(4);
    EXPECT_EQ(language.Caret, 0);
    // The caret is first brought back to 6, the length of the text; the move to 7 is then refused.
    language.Caret = 20;
    language.MoveCaretRight(1);
    EXPECT_EQ(language.Caret, 6);
    language.Caret = -2;
    language.MoveCaretLeft(1);
    EXPECT_EQ(language.Caret, 0);
    {
        testsupport::ScopedModifiers shift(KMOD_LSHIFT);
        language.MoveCaretRight(2);
    }
    EXPECT_EQ(language.Caret, 2);
    EXPECT_EQ(language.Anchor, 0); // Shift extends the selection
}

TEST_F(LanguageTest, KeysWithShift) {
    CLanguage& language = Edit(949,
                               "ab\xC7\xD1"
                               "cd",
                               2);
    // Only the caret moves while Shift is held: the anchor stays at 2 even when Home takes the
    // caret past it.
    testsupport::ScopedModifiers shift(KMOD_LSHIFT);
    language.OnKeyDown(kRight, 0);
    EXPECT_EQ(language.Caret, 4);
    EXPECT_EQ(language.Anchor, 2);
    language.OnKeyDown(kEnd, 0);
    EXPECT_EQ(language.Caret, 6);
    EXPECT_EQ(language.Anchor, 2);
    language.OnKeyDown(kHome, 0);
    EXPECT_EQ(language.Caret, 0);
    EXPECT_EQ(language.Anchor, 2);
    language.OnKeyDown(kLeft, 0);
    EXPECT_EQ(language.Caret, 0);
}

TEST_F(LanguageTest, HomeAndEndWithoutShift) {
    CLanguage& language = Edit(949, "abc", 1);
    language.OnKeyDown(kEnd, 0);
    EXPECT_EQ(language.Caret, 3);
    EXPECT_EQ(language.Anchor, 3);
    language.OnKeyDown(kHome, 0);
    EXPECT_EQ(language.Caret, 0);
    EXPECT_EQ(language.Anchor, 0);
}

TEST_F(LanguageTest, CopyCutAndPasteThroughTheClipboard) {
    CLanguage& language = Edit(949, "one \xC7\xD1 two", 0);
    language.SetSelection(4, 6);
    {
        testsupport::ScopedModifiers ctrl(KMOD_LCTRL);
        language.OnKeyDown('C', 0);
    }
    EXPECT_EQ(GetClipboard(), "\xC7\xD1");
    {
        testsupport::ScopedModifiers ctrl(KMOD_LCTRL);
        language.OnKeyDown('X', 0);
    }
    EXPECT_EQ(language.InputText, "one  two");
    language.SetSelection(0, 3);
    {
        testsupport::ScopedModifiers ctrl(KMOD_LCTRL);
        language.OnKeyDown('V', 0);
    }
    EXPECT_EQ(language.InputText, "\xC7\xD1  two");
    {
        testsupport::ScopedModifiers shift(KMOD_LSHIFT);
        language.OnKeyDown(kInsert, 0);
    }
    EXPECT_EQ(language.InputText, "\xC7\xD1\xC7\xD1  two");
    // Bytes 4 to 6 are the two spaces left by the cut; Shift+Delete cuts them like Ctrl+X, so they
    // replace the clipboard text.
    language.SetSelection(4, 6);
    {
        testsupport::ScopedModifiers shift(KMOD_LSHIFT);
        language.OnKeyDown(kDelete, 0);
    }
    EXPECT_EQ(language.InputText, "\xC7\xD1\xC7\xD1two");
    EXPECT_EQ(GetClipboard(), "  ");
}

TEST_F(LanguageTest, CopyOfAnEmptySelectionLeavesTheClipboard) {
    PutClipboard("keep");
    CLanguage& language = Edit(949, "abc", 1);
    // With caret and anchor equal there is nothing to copy, and Copy must not empty the clipboard
    // first.
    language.Copy();
    EXPECT_EQ(GetClipboard(), "keep");
}

TEST_F(LanguageTest, PasswordCopyGivesStars) {
    CLanguage& language = Edit(949, "secret\xC7\xD1word", 0);
    language.SetPasswordMode(true);
    // Bytes 3 to 8 are ret and one Korean character: five bytes, so five stars, one for each byte
    // and not for each character. Cut removes the real bytes.
    language.SetSelection(3, 8);
    language.Copy();
    EXPECT_EQ(GetClipboard(), "*****");
    language.Cut();
    EXPECT_EQ(language.InputText, "secword");
}

TEST_F(LanguageTest, PasteDropsControlCharactersAndKeepsToTheMaximumLength) {
    PutClipboard("a\tb\r\nc\x01"
                 "d");
    CLanguage& language = Edit(949, "xy", 1);
    language.Paste();
    // Tab, carriage return, line feed and code 1 are dropped; the four letters left move the caret
    // from 1 to 5.
    EXPECT_EQ(language.InputText, "xabcdy");
    EXPECT_EQ(language.Caret, 5);

    PutClipboard("\xC7\xD1\xC7\xD1\xC7\xD1");
    CLanguage& limited = Edit(949, "12345", 5);
    limited.SetMaxLength(10);
    limited.Paste();
    EXPECT_EQ(limited.InputText, "12345\xC7\xD1\xC7\xD1"); // 9 bytes: the third character would not fit whole
    // Replacing all 9 bytes frees the whole 10, so the six pasted bytes fit. The room is counted
    // as if the selection were already gone.
    limited.SetSelection(0, 9);
    limited.Paste();
    EXPECT_EQ(limited.InputText, "\xC7\xD1\xC7\xD1\xC7\xD1"); // the selection makes room
    limited.SetSelection(6, 6);
    limited.SetMaxLength(6);
    limited.Paste();
    EXPECT_EQ(limited.InputText, "\xC7\xD1\xC7\xD1\xC7\xD1");
}

TEST_F(LanguageTest, PasteWithAnEmptyClipboardChangesNothing) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    CLanguage& language = Edit(949, "abc", 0);
    // Bytes 0 to 2 are selected and must survive: the selection may go only when there is
    // something to paste.
    language.SetSelection(0, 2);
    language.Paste();
    EXPECT_EQ(language.InputText, "abc");
}

TEST_F(LanguageTest, ClearInputEmptiesEverythingAndCancelsTheComposition) {
    CLanguage& language = Edit(949, "abc", 2);
    language.CompositionText = "x";
    language.KeyStrokeText = "k";
    language.CandidateCount = 3;
    language.ClearInput();
    EXPECT_EQ(language.InputText, "");
    EXPECT_EQ(language.CompositionText, "");
    EXPECT_EQ(language.KeyStrokeText, "");
    EXPECT_EQ(language.Caret, 0);
    EXPECT_EQ(language.Anchor, 0);
    EXPECT_EQ(language.CandidateCount, 0);
}

TEST_F(LanguageTest, SmallSelectionHelpers) {
    CLanguage& language = Edit(949, "abcdef", 5);
    // Setting just the anchor selects 2 to 5 with the caret at the far end; collapsing brings the
    // anchor to the caret, not the caret to the anchor.
    language.Anchor = 2;
    int low = 0;
    int high = 0;
    language.GetSelectionRange(low, high);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 5);
    language.CollapseSelection();
    EXPECT_EQ(language.Anchor, 5);
    language.MoveCaretToEnd();
    EXPECT_EQ(language.Caret, 6);
    EXPECT_EQ(language.Anchor, 6);
}

TEST_F(LanguageTest, ConstructionReadsLocaleAndClientInfo) {
    struct Case {
        const char* locale;
        WORD uiLangId;
        const char* folder;
    };
    // Korean gets the English id 9 and folder rather than one of its own.
    for (const Case& c :
         {Case{"de_DE.UTF-8", 7, "german\\"}, Case{"it_IT", 16, "italian\\"}, Case{"pt_BR", 22, "portuguese\\"},
          Case{"tr_TR", 31, "turkish\\"}, Case{"ko_KR", 9, "english\\"}}) {
        testsupport::ScopedLocale locale(c.locale);
        CLanguage language;
        EXPECT_EQ(language.UiLangId, c.uiLangId) << c.locale;
        EXPECT_EQ(language.LanguageFolder, c.folder) << c.locale;
    }

    testsupport::ScopedLocale korean("ko_KR.UTF-8");
    g_clientInfo.CodePage = 932;
    // A fresh temporary is built for each check because the client info is read during
    // construction. Without charset tags its code page counts; with them the keyboard's language,
    // 0x0412, gives 949; service type 15 overrides both with 1258.
    EXPECT_EQ(CLanguage().InputCodePage, 932u);
    EXPECT_EQ(CLanguage().KeyboardLangId, 0x0412);
    g_clientInfo.UseCharsetTags = true;
    EXPECT_EQ(CLanguage().InputCodePage, 949u); // follows the keyboard's language
    g_clientInfo.ServiceType = 15;
    EXPECT_EQ(CLanguage().InputCodePage, 1258u);
}

TEST_F(LanguageTest, InputLanguageChangeSetsTheInputCodePage) {
    CLanguage& language = Edit(949, "", 0);
    bool handled = false;
    g_clientInfo.UseCharsetTags = true;
    // The language arrives in the last parameter: Japanese, 0x0411, gives 932 while tags are on.
    // With tags off, below, the client's code page 1251 is taken even though the language is
    // Korean.
    language.ProcessImeMessage(nullptr, WM_INPUTLANGCHANGE, 0, 0x0411, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(language.KeyboardLangId, 0x0411);
    EXPECT_EQ(language.InputCodePage, 932u);
    g_clientInfo.UseCharsetTags = false;
    g_clientInfo.CodePage = 1251;
    language.ProcessImeMessage(nullptr, WM_INPUTLANGCHANGE, 0, 0x0412, handled);
    EXPECT_EQ(language.InputCodePage, 1251u);

    // The flag is still true from the call before, so this also shows that a message not dealt
    // with here sets it to false.
    language.ProcessImeMessage(nullptr, 0x0100, 0, 0, handled);
    EXPECT_FALSE(handled);
}

TEST_F(LanguageTest, LangCodePrefix) {
    CLanguage& language = Edit(949, "", 0);
    language.UiLangId = 9;
    language.KeyboardLangId = 0x0419;
    EXPECT_STREQ(language.GetLangCodePrefix(true), "");
    g_clientInfo.UseCharsetTags = true;
    // The prefix is a bar and the charset in two hex digits: English gives charset 0, Russian
    // gives 204, which is cc. The argument chooses the interface language when true and the
    // keyboard's when false.
    EXPECT_STREQ(language.GetLangCodePrefix(true), "|00");
    EXPECT_STREQ(language.GetLangCodePrefix(false), "|cc");
}

TEST_F(LanguageTest, LocalizedPaths) {
    CLanguage& language = Edit(949, "", 0);
    language.LanguageFolder = "german\\";
    m_env.WriteData("german\\table.txt", "t");
    m_env.WriteData("texture\\german\\pic.bmp", "b");

    g_clientInfo.ServiceType = 2;
    // The localized copy exists, but with service type 2 the plain name comes back; type 1 gives
    // the copy.
    EXPECT_STREQ(language.GetLocalizedPath("table.txt"), "table.txt");
    g_clientInfo.ServiceType = 1;
    EXPECT_STREQ(language.GetLocalizedPath("table.txt"), "german\\table.txt");
    // The file lies under texture, yet the path returned leaves that folder out.
    EXPECT_STREQ(language.GetLocalizedPath("pic.bmp"), "german\\pic.bmp");
    EXPECT_STREQ(language.GetLocalizedPath("other.txt"), "other.txt");
    EXPECT_STREQ(language.GetLocalizedPath("pic.spr"), "pic.spr");
    std::string tooLong(300, 'x');
    EXPECT_STREQ(language.GetLocalizedPath(tooLong.c_str()), tooLong.c_str());
    // The shared buffer may be passed back in.
    const char* first = language.GetLocalizedPath("table.txt");
    // The argument points into the buffer that also receives the result. No german folder exists
    // inside german, so the path stays as it is.
    EXPECT_STREQ(language.GetLocalizedPath(first), "german\\table.txt");
}

TEST(LanguageTables, CharsetsAndCodePages) {
    struct Case {
        WORD langId;
        BYTE charset;
        UINT codePage;
    };
    // For Chinese the primary language is not enough: 0x0404 and 0x0C04 give the traditional set,
    // 950, while 0x0804 and 0x1004 give the simplified one, 936.
    for (const Case& c :
         {Case{0x0401, 178, 1256}, Case{0x0419, 204, 1251}, Case{0x0404, 136, 950}, Case{0x0804, 134, 936},
          Case{0x0C04, 136, 950}, Case{0x1004, 134, 936}, Case{0x0408, 161, 1253}, Case{0x0415, 238, 1250},
          Case{0x040D, 177, 1255}, Case{0x0411, 128, 932}, Case{0x0412, 129, 949}, Case{0x041E, 222, 874},
          Case{0x041F, 162, 1254}, Case{0x0425, 186, 1257}, Case{0x042A, 163, 1258}, Case{0x0409, 0, 1252},
          Case{0x0407, 0, 1252}}) {
        EXPECT_EQ(LangIdToCharset(c.langId), c.charset) << std::hex << c.langId;
        EXPECT_EQ(LangIdToCodePage(c.langId), c.codePage) << std::hex << c.langId;
    }
    EXPECT_EQ(CharsetToCodePage(255), 1252u);
}

TEST_F(LanguageTest, CharNextFollowsTheClientCodePage) {
    CLanguage& language = Edit(949, "", 0);
    const char* text = "\x93\xFA"
                       "a";
    // The object's own InputCodePage stays 949, where 93 is a lead byte as well; the single step
    // under 1252 shows that the client's code page decides.
    g_clientInfo.CodePage = 932;
    EXPECT_EQ(language.CharNext(text), text + 2);
    g_clientInfo.CodePage = 1252;
    EXPECT_EQ(language.CharNext(text), text + 1);
}

} // namespace
