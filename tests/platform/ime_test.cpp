/*
 * Feeds hand-built SDL text events to platform::ime::OnSdlEvent and checks both the window
 * messages it returns and what the Imm functions report afterwards. An editing event opens or
 * updates a composition, an input event commits it, and an empty editing event closes it. That
 * state lives behind free functions and outlasts a single call, so the order of events within a
 * test matters and the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ime/imm.h"
#include "platform/ime/sdl_text_input.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_window.h"

namespace {

// Whether a composition is open, as the window layer sees it: a key pressed now goes to the
// input method.
bool Composing() { return platform::ime::TranslateKeyDown('Z') == VK_PROCESSKEY; }

// The cursor in start counts characters, not bytes: a Hangul syllable takes three UTF-8 bytes but
// moves it by 1. The copy stops one byte short of the array in a zeroed event, so the text stays
// terminated, and longer text is cut.
SDL_Event Editing(const char* utf8, int start) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
    event.edit.start = start;
    event.edit.length = 0;
    return event;
}

SDL_Event Input(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// Keeps only the ids, in order, so a test can compare the whole sequence at once; lParam flags are
// checked separately.
std::vector<UINT> Messages(const platform::ime::ImeEventResult& result) {
    std::vector<UINT> ids;
    for (const auto& message : result.messages) {
        ids.push_back(message.message);
    }
    return ids;
}

// Asks for the length with a null buffer first, then fetches the text. Lengths are in bytes, so
// the string gets half as many UTF-16 units. Use it only for string indexes and with a context
// available: GCS_CURSORPOS returns a position, and an error code is not a length.
std::u16string CompositionW(DWORD index) {
    HIMC context = ImmGetContext(nullptr);
    LONG bytes = ImmGetCompositionStringW(context, index, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(bytes) / 2, u'\0');
    EXPECT_EQ(ImmGetCompositionStringW(context, index, text.data(), static_cast<DWORD>(bytes)), bytes);
    ImmReleaseContext(nullptr, context);
    return text;
}

class ImeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ime::SetContextAvailable(true);
        platform::ime::Reset();
        // Code page 949 fixes the byte counts the A functions give: a Hangul syllable is 2 bytes,
        // an ASCII letter 1.
        platform::SetServiceCodePage(949);
    }
    void TearDown() override {
        platform::ime::SetContextAvailable(true);
        platform::ime::Reset();
    }
};

TEST_F(ImeTest, CompositionStartsUpdatesAndCommits) {
    auto first = platform::ime::OnSdlEvent(Editing("\xE3\x85\x8E", 1)); // ㅎ
    EXPECT_TRUE(first.handled);
    EXPECT_EQ(Messages(first), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
    // An exact match: an update must not carry GCS_RESULTSTR, which would tell the window that
    // text was committed.
    EXPECT_EQ(first.messages[1].lParam, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS));
    EXPECT_TRUE(Composing());
    EXPECT_EQ(CompositionW(GCS_COMPSTR), u"\u314E");

    auto second = platform::ime::OnSdlEvent(Editing("\xED\x95\x9C", 1)); // 한
    // The composition is already open, so no second start message comes.
    EXPECT_EQ(Messages(second), (std::vector<UINT>{WM_IME_COMPOSITION}));
    EXPECT_EQ(CompositionW(GCS_COMPSTR), u"\uD55C");
    // The cursor position comes back as the return value itself, with no buffer involved.
    EXPECT_EQ(ImmGetCompositionStringW(ImmGetContext(nullptr), GCS_CURSORPOS, nullptr, 0), 1);

    auto commit = platform::ime::OnSdlEvent(Input("\xED\x95\x9C"));
    EXPECT_TRUE(commit.handled);
    // The result is announced before the end message, so a window can collect the text while it
    // handles WM_IME_COMPOSITION.
    EXPECT_EQ(Messages(commit), (std::vector<UINT>{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    EXPECT_NE(commit.messages[0].lParam & GCS_RESULTSTR, 0);
    // The result string stays readable after the composition has closed, while the composition
    // string is emptied.
    EXPECT_EQ(CompositionW(GCS_RESULTSTR), u"\uD55C");
    EXPECT_EQ(CompositionW(GCS_COMPSTR), u"");
    EXPECT_FALSE(Composing());

    // The A form converts to the service code page.
    char bytes[8] = {};
    // The return value counts bytes without a terminator, hence the explicit length of 2 in the
    // next check.
    EXPECT_EQ(ImmGetCompositionStringA(ImmGetContext(nullptr), GCS_RESULTSTR, bytes, sizeof(bytes)), 2);
    EXPECT_EQ(std::string(bytes, 2), "\xC7\xD1");
}

TEST_F(ImeTest, TypingWithoutCompositionIsLeftToCharacterMessages) {
    auto typed = platform::ime::OnSdlEvent(Input("a"));
    // Unhandled means the text reaches the window by the ordinary character route; a stored result
    // as well would offer the same letter twice.
    EXPECT_FALSE(typed.handled);
    EXPECT_TRUE(typed.messages.empty());
    EXPECT_EQ(CompositionW(GCS_RESULTSTR), u"");
}

TEST_F(ImeTest, EmptyEditingEndsAnOpenComposition) {
    // With nothing open an empty edit sends nothing, so an end message cannot come without a
    // start.
    EXPECT_TRUE(platform::ime::OnSdlEvent(Editing("", 0)).messages.empty());
    platform::ime::OnSdlEvent(Editing("k", 1));
    auto end = platform::ime::OnSdlEvent(Editing("", 0));
    EXPECT_EQ(Messages(end), (std::vector<UINT>{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
    EXPECT_FALSE(Composing());
    // The state is really closed: the same letter now counts as plain typing.
    EXPECT_FALSE(platform::ime::OnSdlEvent(Input("k")).handled);
}

TEST_F(ImeTest, CursorCountsCharactersIncludingSurrogatePairs) {
    // U+1F600 (two UTF-16 units) then 'x'; the cursor after both characters is 3 units.
    platform::ime::OnSdlEvent(Editing("\xF0\x9F\x98\x80x", 2));
    EXPECT_EQ(ImmGetCompositionStringW(ImmGetContext(nullptr), GCS_CURSORPOS, nullptr, 0), 3);
    // A cursor beyond the text is held at its end: 99 becomes 2 characters, which is 3 units.
    platform::ime::OnSdlEvent(Editing("\xF0\x9F\x98\x80x", 99));
    EXPECT_EQ(ImmGetCompositionStringW(ImmGetContext(nullptr), GCS_CURSORPOS, nullptr, 0), 3);
}

TEST_F(ImeTest, CursorInTheAnsiFormIsInBytes) {
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \x9C escape. The expected 3 is 2 bytes for the syllable plus 1 for the letter; the W form
    // would count 2.
    platform::ime::OnSdlEvent(Editing("\xED\x95\x9C"
                                      "a\xED\x95\x9C",
                                      2)); // 한a한, cursor after "한a"
    EXPECT_EQ(ImmGetCompositionStringA(ImmGetContext(nullptr), GCS_CURSORPOS, nullptr, 0), 3);
}

TEST_F(ImeTest, ExtendedEditingCarriesLongCompositions) {
    std::string longText(100, 'w');
    SDL_Event event{};
    event.type = SDL_TEXTEDITING_EXT;
    // The extended event carries a pointer instead of an array, so it can exceed the plain event's
    // fixed size. The string still owns the memory: it must outlive the call, and the handler must
    // not free it.
    event.editExt.text = longText.data();
    event.editExt.start = 100;
    platform::ime::OnSdlEvent(event);
    EXPECT_EQ(CompositionW(GCS_COMPSTR).size(), 100u);
}

TEST_F(ImeTest, SmallBufferGetsWholeCharactersOnly) {
    platform::ime::OnSdlEvent(Editing("abc", 3));
    WCHAR buffer[4] = {};
    // Five bytes hold two whole units and half of a third, so 4 bytes are written and the third
    // unit keeps its zero.
    EXPECT_EQ(ImmGetCompositionStringW(ImmGetContext(nullptr), GCS_COMPSTR, buffer, 5), 4);
    EXPECT_EQ(buffer[0], u'a');
    EXPECT_EQ(buffer[1], u'b');
    EXPECT_EQ(buffer[2], 0);
}

TEST_F(ImeTest, CancelDropsTheComposition) {
    platform::ime::OnSdlEvent(Editing("k", 1));
    HIMC context = ImmGetContext(nullptr);
    // The unknown action is tried while a composition is open, so the refusal is due to the action
    // and not to a lack of anything to cancel.
    EXPECT_FALSE(ImmNotifyIME(context, 0x99, CPS_CANCEL, 0));
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    EXPECT_FALSE(Composing());
    EXPECT_EQ(CompositionW(GCS_COMPSTR), u"");
}

TEST_F(ImeTest, KeysTakenDuringCompositionReportTheirVirtualKey) {
    EXPECT_EQ(platform::ime::TranslateKeyDown('A'), 'A');
    // When the input method did not take the last key there is no hidden key to report, and
    // VK_PROCESSKEY itself comes back.
    EXPECT_EQ(ImmGetVirtualKey(nullptr), static_cast<UINT>(VK_PROCESSKEY));
    platform::ime::OnSdlEvent(Editing("k", 1));
    EXPECT_EQ(platform::ime::TranslateKeyDown('U'), VK_PROCESSKEY);
    EXPECT_EQ(ImmGetVirtualKey(nullptr), static_cast<UINT>('U'));
}

TEST_F(ImeTest, NoContextMeansNoData) {
    platform::ime::SetContextAvailable(false);
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    // Each function reports failure in its own way: an error code, a size of 0, or FALSE.
    EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
    EXPECT_EQ(ImmGetCandidateListW(nullptr, 0, nullptr, 0), 0u);
    EXPECT_FALSE(ImmNotifyIME(nullptr, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
}

TEST_F(ImeTest, CandidateListIsEmptyUnlessTheHostGivesOne) {
    HIMC context = ImmGetContext(nullptr);
    EXPECT_EQ(ImmGetCandidateListW(context, 0, nullptr, 0), 0u);

    // The arguments are the candidates, the selected index and the page size. The message returned
    // depends on the previous list: none before gives open, one before gives change, and an empty
    // new list gives close.
    auto open = platform::ime::SetCandidates({u"\u4E2D", u"\u6587\u5B57"}, 1, 9);
    EXPECT_EQ(open.message, WM_IME_NOTIFY);
    EXPECT_EQ(open.wParam, IMN_OPENCANDIDATE);
    DWORD size = ImmGetCandidateListW(context, 0, nullptr, 0);
    ASSERT_GT(size, sizeof(CANDIDATELIST));
    std::vector<unsigned char> block(size);
    auto* list = reinterpret_cast<CANDIDATELIST*>(block.data());
    EXPECT_EQ(ImmGetCandidateListW(context, 0, list, size), size);
    // One list is kept, so index 1 finds nothing even though the buffer is large enough.
    EXPECT_EQ(ImmGetCandidateListW(context, 1, list, size), 0u);
    EXPECT_EQ(list->dwCount, 2u);
    EXPECT_EQ(list->dwSelection, 1u);
    EXPECT_EQ(list->dwPageSize, 9u);
    DWORD second = 0;
    // dwOffset is declared with a single element, so the second offset is read by its byte
    // distance from the start of the block.
    std::memcpy(&second, block.data() + offsetof(CANDIDATELIST, dwOffset) + sizeof(DWORD), sizeof(DWORD));
    // Two characters and a terminator take 6 bytes, which may end exactly at the block's end but
    // not beyond it.
    ASSERT_LT(second + 6, size + 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block.data() + second)), u"\u6587\u5B57");

    EXPECT_EQ(platform::ime::SetCandidates({u"x"}, 0, 9).wParam, IMN_CHANGECANDIDATE);
    EXPECT_EQ(platform::ime::SetCandidates({}, 0, 9).wParam, IMN_CLOSECANDIDATE);
    EXPECT_EQ(ImmGetCandidateListW(context, 0, nullptr, 0), 0u);
}

} // namespace
