/*
 * Drives SDL text events through the input method layer into the current language object and
 * checks what ends up in its text, composition and candidate list. An event goes into OnSdlEvent,
 * which gives back window messages; these are handed in order to ProcessImeMessage, which stores
 * the composition or result as bytes of the service's code page. The language object comes from a
 * client info file, so UseService has to run before anything else in a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/ime/ime_state.h"
#include "platform/ime/imm.h"
#include "platform/ime/sdl_text_input.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_window.h"
#include "support/client_env.h"

namespace {

// Whether a composition is open, as the window layer sees it: a key pressed now goes to the
// input method.
bool Composing() { return platform::ime::TranslateKeyDown('Z') == VK_PROCESSKEY; }

SDL_Event Editing(const std::string& utf8, int start) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    // The event starts zeroed and the copy leaves the last byte alone, so the text stays
    // terminated. Anything longer than SDL's fixed array is cut.
    std::strncpy(event.edit.text, utf8.c_str(), sizeof(event.edit.text) - 1);
    event.edit.start = start;
    return event;
}

SDL_Event Input(const std::string& utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8.c_str(), sizeof(event.text.text) - 1);
    return event;
}

// The text-input path of the client: SDL events through the input method layer to the
// current language object, as the window procedure passes them on.
class TextInputFlow : public ::testing::Test {
protected:
    void UseService(const char* word) {
        m_env.WriteData("clientinfo.xml", std::string("<clientinfo><servicetype>") + word +
                                              "</servicetype><servertype>primary</servertype>"
                                              "<connection/></clientinfo>");
        LoadClientInfo("clientinfo.xml");
        // A failed assertion returns from this helper only, not from the calling test.
        ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
    }

    CLanguage& Language() { return *g_clientInfo.CurrentLanguage; }

    // Returns false when the event was left to character messages.
    bool Feed(const SDL_Event& event) {
        platform::ime::ImeEventResult result = platform::ime::OnSdlEvent(event);
        for (const auto& message : result.messages) {
            bool handled = false;
            Language().ProcessImeMessage(nullptr, message.message, message.wParam, message.lParam, handled);
            EXPECT_TRUE(handled);
        }
        return result.handled;
    }

    void Deliver(const platform::ime::ImeMessage& message) {
        bool handled = false;
        Language().ProcessImeMessage(nullptr, message.message, message.wParam, message.lParam, handled);
        EXPECT_TRUE(handled);
    }

    std::string Display() {
        std::string text;
        Language().GetDisplayText(text);
        return text;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(TextInputFlow, KoreanCompositionReachesTheTextInCodePage949) {
    UseService("korea");
    Language().InsertText("ab");
    Language().SetSelection(1, 1);
    EXPECT_TRUE(Feed(Editing("\xE3\x85\x8E", 1))); // ㅎ
    EXPECT_EQ(Language().CompositionText, "\xA4\xBE");
    EXPECT_EQ(Language().CompositionCursor, 1);
    // The composition is shown at the caret, between a and b, while InputText keeps only the
    // committed text. The literal is split because a hex escape takes in every hex digit that
    // follows, and b is one.
    EXPECT_EQ(Display(), "a\xA4\xBE"
                         "b");
    EXPECT_EQ(Language().InputText, "ab");

    EXPECT_TRUE(Feed(Editing("\xED\x95\x9C", 1))); // 한
    EXPECT_EQ(Display(), "a\xC7\xD1"
                         "b");
    EXPECT_TRUE(Feed(Input("\xED\x95\x9C")));
    EXPECT_EQ(Language().InputText, "a\xC7\xD1"
                                    "b");
    EXPECT_EQ(Language().CompositionText, "");
    // The caret stood at 1 and moves past the two bytes of the committed character.
    EXPECT_EQ(Language().Caret, 3);
    EXPECT_EQ(Display(), "a\xC7\xD1"
                         "b");
}

TEST_F(TextInputFlow, StartingACompositionReplacesTheSelection) {
    UseService("japan");
    Language().InsertText("abcd");
    Language().SetSelection(1, 3);
    Feed(Editing("\xE3\x81\x82", 1)); // あ
    // Bytes 1 to 3, the letters bc, go as soon as the composition starts, not when the result
    // arrives.
    EXPECT_EQ(Language().InputText, "ad");
    Feed(Input("\xE6\x97\xA5")); // 日
    EXPECT_EQ(Language().InputText, "a\x93\xFA"
                                    "d");
}

TEST_F(TextInputFlow, PlainTypingIsLeftToCharacterMessages) {
    UseService("america");
    // With no composition open the event is refused and inserts nothing; the letter comes in
    // through OnChar, so handling both would double it.
    EXPECT_FALSE(Feed(Input("q")));
    EXPECT_EQ(Language().InputText, "");
    Language().OnChar('q', 0);
    EXPECT_EQ(Language().InputText, "q");
}

TEST_F(TextInputFlow, LongCompositionsAreCutAndLongResultsInsertedWhole) {
    UseService("korea");
    std::string utf8;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        utf8 += "\xED\x95\x9C";
        expected += "\xC7\xD1";
    }
    // The detail functions are called directly because 600 bytes of UTF-8 would not fit the text
    // array of an SDL event. In code page 949 the same 200 characters take 400 bytes, of which the
    // composition keeps 256, or 128 characters.
    for (const auto& message : platform::ime::detail::OnCompositionText(utf8, 200)) {
        Deliver(message);
    }
    // The composition keeps to 256 bytes of whole characters.
    EXPECT_EQ(Language().CompositionText, expected.substr(0, 256));
    bool handled = false;
    for (const auto& message : platform::ime::detail::OnCommittedText(utf8, handled)) {
        Deliver(message);
    }
    EXPECT_TRUE(handled);
    EXPECT_EQ(Language().InputText, expected); // 400 bytes, nothing cut or overrun
    EXPECT_EQ(Language().Caret, 400);
}

TEST_F(TextInputFlow, CancelledCompositionLeavesTheTextAlone) {
    UseService("korea");
    Language().InsertText("ab");
    Feed(Editing("\xE3\x85\x8E", 1));
    EXPECT_TRUE(Composing());
    // Clearing has to close the host's composition too, not just empty the fields, or the next key
    // would still go to the input method.
    Language().ClearInput();
    EXPECT_FALSE(Composing());
    EXPECT_EQ(Display(), "");
    // The host's next update starts a new composition.
    Feed(Editing("\xE3\x85\x8E", 1));
    EXPECT_EQ(Display(), "\xA4\xBE");
    Feed(Editing("", 0));
    EXPECT_EQ(Display(), "");
}

TEST_F(TextInputFlow, WithoutAContextTheReadsGiveNothing) {
    UseService("korea");
    // The stale value shows that a failed read empties the composition rather than leaving the old
    // text on screen.
    Language().CompositionText = "zz";
    platform::ime::SetContextAvailable(false);
    Deliver({WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR)});
    EXPECT_EQ(Language().CompositionText, "");
    Language().CompositionText = "zz";
    Deliver({WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_RESULTSTR)});
    EXPECT_EQ(Language().CompositionText, "");
    EXPECT_EQ(Language().InputText, "");
    Language().CandidateCount = 4;
    Deliver({WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0});
    EXPECT_EQ(Language().CandidateCount, 0);
}

TEST_F(TextInputFlow, CandidatesAsTheHostGivesThem) {
    UseService("taiwan");
    // SDL gives none: opening the list finds nothing.
    Deliver({WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0});
    EXPECT_EQ(Language().CandidateCount, 0);

    std::vector<std::u16string> candidates;
    for (int i = 0; i < 12; ++i) {
        // Entry 1 is two Chinese characters, the others are single letters counted from a, so
        // entry 11 is l.
        candidates.push_back(i == 1 ? std::u16string(u"\u4E2D\u6587") : std::u16string(1, u'a' + i));
    }
    Deliver(platform::ime::SetCandidates(candidates, 10, 12));
    EXPECT_EQ(Language().CandidateCount, 12);
    EXPECT_EQ(Language().CandidateSelection, 10);
    // The 12 passed as the last argument comes out as a page size of 9.
    EXPECT_EQ(Language().CandidatePageSize, 9);
    EXPECT_STREQ(Language().GetCandidateString(1), "\xA4\xA4\xA4\xE5"); // in Big5
    EXPECT_STREQ(Language().GetCandidateString(11), "l");
    EXPECT_STREQ(Language().GetCandidateString(12), "");
    EXPECT_STREQ(Language().GetCandidateString(-1), "");

    // Each call replaces the whole list: the count falls from 12 to 1 and then to 0.
    Deliver(platform::ime::SetCandidates({u"z"}, 0, 9));
    EXPECT_EQ(Language().CandidateCount, 1);
    Deliver(platform::ime::SetCandidates({}, 0, 9));
    EXPECT_EQ(Language().CandidateCount, 0);
}

TEST_F(TextInputFlow, LongCandidatesAreCutInsideTheBuffer) {
    UseService("korea");
    Deliver(platform::ime::SetCandidates({std::u16string(300, u'\uD55C')}, 0, 9));
    std::string text = Language().GetCandidateString(0);
    // 300 characters would take 600 bytes; 254 bytes are 127 whole double-byte characters, so the
    // cut leaves no lone lead byte.
    EXPECT_EQ(text.size(), 254u);
    EXPECT_EQ(text.substr(0, 2), "\xC7\xD1");
}

} // namespace
