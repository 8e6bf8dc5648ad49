/*
 * Types keys into VietComposer and compares the text that reaches a window. PreFilter takes a key,
 * the current input mode turns it into a letter state, and the composer sends backspaces and
 * characters to TargetProc, which keeps the text in g_text. The table tests cover whole key
 * sequences in TELEX and VNI; the later ones look at states, history, the on/off switch, the
 * letter tables and the modes on their own. A target, a mode and the switched-on composer must be
 * in place before composing works.
 */
#include <gtest/gtest.h>

#include <string>

#include "locale/viet_composer.h"
#include "locale/viet_input_mode.h"
#include "platform/win32/win_window.h"

namespace {

// The target's text in code page 1258: a character is its letter byte and, when it has
// one, its tone-mark byte; a backspace removes one byte.
std::string g_text;

// Plays the part of a text field. The low byte of wParam is the letter and the high byte its tone
// mark, or 0 without one: 0xEC61 adds 'a' and then 0xEC. A backspace takes off one byte, so á
// needs two of them. The text is a global because a window procedure is a plain function without
// access to the fixture.
LRESULT TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == VietComposer::kCharMessage) {
        EXPECT_EQ(lParam, 1);
        if (wParam == VietComposer::kBackspace) {
            if (!g_text.empty()) {
                g_text.pop_back();
            }
        } else {
            g_text += static_cast<char>(wParam & 0xFF);
            if ((wParam >> 8) != 0) {
                g_text += static_cast<char>((wParam >> 8) & 0xFF);
            }
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class VietComposerTest : public ::testing::Test {
protected:
    VietComposerTest() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TargetProc;
        windowClass.lpszClassName = "VietTarget";
        RegisterClassA(&windowClass);
        m_target = CreateWindowExA(0, "VietTarget", "target", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        g_text.clear();
        m_composer.SetTarget(m_target);
        // Needed for composing; a composer that is off passes the keys on unchanged.
        m_composer.SetOn(true);
    }
    // Runs before the members are destroyed, so m_composer outlives the window layer for a moment.
    ~VietComposerTest() override { platform::ResetWindowLayer(); }

    // Starts every sequence from an empty composer. The text is cleared after Reset, so that
    // anything the reset might send is not counted. No message loop runs here, so a character must
    // reach TargetProc before PreFilter returns.
    std::string Type(int mode, const std::string& keys) {
        m_composer.SetMode(mode);
        m_composer.Reset(true);
        g_text.clear();
        for (char key : keys) {
            m_composer.PreFilter(static_cast<BYTE>(key));
        }
        return g_text;
    }

    HWND m_target = nullptr;
    VietComposer m_composer;
};

// Mode numbers as SetMode takes them; the ModeChoice test checks them against the classes.
constexpr int kVni = 0;
constexpr int kTelex = 1;

struct KeySequence {
    int mode;
    const char* keys;
    const char* text;
};

void PrintTo(const KeySequence& c, std::ostream* os) { *os << (c.mode == kTelex ? "TELEX " : "VNI ") << c.keys; }

class VietSequences : public VietComposerTest, public ::testing::WithParamInterface<KeySequence> {};

TEST_P(VietSequences, GiveTheText) {
    // Without a window the sequences would fail with misleading text, so this stops first.
    ASSERT_NE(m_target, nullptr);
    EXPECT_EQ(Type(GetParam().mode, GetParam().keys), GetParam().text);
}

// A tone or shape key rewrites the letter before it, and the same key pressed again at once takes
// the change back and is typed: "ass" goes a, á, a, as. With a tone in between it is only typed:
// "aasa" keeps the circumflex and tone and adds a. Some literals are in two parts because a hex
// escape swallows the hex digits after it, so a 'b' straight after \xEC would become part of the
// number.
INSTANTIATE_TEST_SUITE_P(Keys, VietSequences,
                         ::testing::Values(
                             // TELEX
                             KeySequence{kTelex, "as", "a\xEC"},     // á
                             KeySequence{kTelex, "ass", "as"},       // the tone taken back, then the key
                             KeySequence{kTelex, "af", "a\xCC"},     // à
                             KeySequence{kTelex, "asf", "a\xCC"},    // the acute replaced by the grave
                             KeySequence{kTelex, "aaw", "\xE3"},     // ă: the circumflex taken out first
                             KeySequence{kTelex, "owo", "\xF4"},     // ô
                             KeySequence{kTelex, "ow", "\xF5"},      // ơ
                             KeySequence{kTelex, "uw", "\xFD"},      // ư
                             KeySequence{kTelex, "ees", "\xEA\xEC"}, // ế
                             KeySequence{kTelex, "dd", "\xF0"},      // đ
                             KeySequence{kTelex, "DD", "\xD0"},      // Đ
                             KeySequence{kTelex, "Aj", "A\xF2"},     // Ạ
                             KeySequence{kTelex, "aaa", "aa"},       // a doubling taken back
                             KeySequence{kTelex, "asb",
                                         "a\xEC"
                                         "b"},                // a consonant ends the letter
                             KeySequence{kTelex, "ii", "ii"}, // no letter: the key is typed as itself
                             KeySequence{kTelex, "iw", "iw"}, KeySequence{kTelex, "ew", "ew"},
                             KeySequence{kTelex, "uu", "uu"},
                             KeySequence{kTelex, "aasa",
                                         "\xE2\xEC"
                                         "a"}, // no second circumflex
                             KeySequence{kTelex, "awsw",
                                         "\xE3\xEC"
                                         "w"},                // no second breve
                             KeySequence{kTelex, "ds", "ds"}, // no tone on d
                             // VNI
                             KeySequence{kVni, "o71", "\xF5\xEC"}, // ớ
                             KeySequence{kVni, "a12", "a\xCC"},    // à: the acute replaced
                             KeySequence{kVni, "o67", "\xF5"},     // ơ: the hat taken out first
                             KeySequence{kVni, "a8", "\xE3"},      // ă
                             KeySequence{kVni, "e6", "\xEA"},      // ê
                             KeySequence{kVni, "u7", "\xFD"},      // ư
                             KeySequence{kVni, "u77", "u7"},       // taken back
                             KeySequence{kVni, "d9", "\xF0"},      // đ
                             KeySequence{kVni, "a11", "a1"},
                             KeySequence{kVni, "a9", "a9"}, // 9 makes no letter on a vowel
                             KeySequence{kVni, "u6", "u6"}, KeySequence{kVni, "a5", "a\xF2"}, // ạ
                             KeySequence{kVni, "ab", "ab"}));

TEST_F(VietComposerTest, BackspacesMatchTheBytesOfTheReplacedCharacter) {
    // á (two bytes) becomes à: two backspaces, then the new character.
    EXPECT_EQ(Type(kTelex, "asf"), "a\xCC");
    // The last character sent, in the form that TargetProc takes apart: letter 0x61 in the low
    // byte, tone mark 0xCC in the high byte.
    EXPECT_EQ(m_composer.GetLastSent(), 0xCC61);
}

TEST_F(VietComposerTest, LongCompositionsKeepAShortHistory) {
    m_composer.SetMode(kTelex);
    m_composer.Reset(true);
    g_text.clear();
    // One letter and eleven tone keys. No tone key follows itself, so none is taken back; each
    // replaces the tone before it, and the last 's' leaves the acute.
    for (char key : std::string("asfrxjsfrxjs")) {
        m_composer.PreFilter(static_cast<BYTE>(key));
        EXPECT_LE(m_composer.GetHistoryCount(), VietComposer::kHistorySize);
    }
    EXPECT_EQ(g_text, "a\xEC");
    EXPECT_EQ(m_composer.GetState(), VietComposer::kComposing);
}

TEST_F(VietComposerTest, OffSendsKeysAsTheyAre) {
    m_composer.SetOn(false);
    m_composer.SetMode(kTelex);
    for (char key : std::string("as")) {
        m_composer.PreFilter(static_cast<BYTE>(key));
    }
    // The same keys give á while the composer is on.
    EXPECT_EQ(g_text, "as");
}

TEST_F(VietComposerTest, ControlAndAltTogetherSwitchTheComposer) {
    m_composer.SetOn(false);
    // Holding both keys together allows one switch. After both went down and Alt came up the
    // composer is on, and the later release of Ctrl must not turn it off again.
    m_composer.OnModifierKey(VK_CONTROL, true);
    m_composer.OnModifierKey(VK_MENU, true);
    m_composer.OnModifierKey(VK_MENU, false);
    EXPECT_TRUE(m_composer.IsOn());
    m_composer.OnModifierKey(VK_CONTROL, false);
    EXPECT_TRUE(m_composer.IsOn()) << "releasing the second key does not switch again";
    m_composer.OnModifierKey(VK_CONTROL, true);
    m_composer.OnModifierKey(VK_CONTROL, false);
    EXPECT_TRUE(m_composer.IsOn()) << "Ctrl alone does nothing";
    // Now Alt goes down first, which shows that the order does not matter and that the next chord
    // switches back.
    m_composer.OnModifierKey(VK_MENU, true);
    m_composer.OnModifierKey(VK_CONTROL, true);
    m_composer.OnModifierKey(VK_CONTROL, false);
    EXPECT_FALSE(m_composer.IsOn());
}

TEST_F(VietComposerTest, ModeChoice) {
    m_composer.SetMode(0);
    EXPECT_NE(dynamic_cast<VNIInputMode*>(m_composer.GetMode()), nullptr);
    m_composer.SetMode(1);
    EXPECT_NE(dynamic_cast<TELEXInputMode*>(m_composer.GetMode()), nullptr);
    // A number without a mode gives a null mode, so the composer has to cope with having none, as
    // the line with Type shows.
    m_composer.SetMode(7);
    EXPECT_EQ(m_composer.GetMode(), nullptr);
    EXPECT_EQ(Type(7, "as"), "as") << "without a mode the letters stay plain";
}

TEST_F(VietComposerTest, FeedWalksTheStates) {
    m_composer.SetMode(kTelex);
    // A letter that starts no vowel leaves the state alone. StartsVowel is more than a question:
    // for 'o' it moves the state to kVowelSeen, so it comes before Feed.
    EXPECT_FALSE(m_composer.StartsVowel('b'));
    EXPECT_EQ(m_composer.GetState(), VietComposer::kIdle);
    EXPECT_TRUE(m_composer.StartsVowel('o'));
    EXPECT_EQ(m_composer.GetState(), VietComposer::kVowelSeen);
    EXPECT_EQ(m_composer.Feed('o'), VietComposer::kComposing);
    // 41 is 6 * 6 + 5: letter 6, o, without a tone.
    EXPECT_EQ(m_composer.GetCurrent(), 41);
    EXPECT_FALSE(m_composer.IsReplacing());
    // 'w' is no vowel, but it can change the o being composed, so it is accepted here.
    EXPECT_TRUE(m_composer.StartsVowel('w'));
    EXPECT_EQ(m_composer.Feed('w'), VietComposer::kComposing);
    // 53 is 6 * 8 + 5, ơ without a tone. The key changed the letter instead of adding one, hence
    // IsReplacing, and the output has a high byte of 0 because there is no tone mark.
    EXPECT_EQ(m_composer.GetCurrent(), 53);
    EXPECT_TRUE(m_composer.IsReplacing());
    EXPECT_EQ(m_composer.GetOutput(), 0x00F5);
}

TEST(VietLetters, TablesOfSmallAndCapitalLetters) {
    // Up to 71 a number is 6 * letter + tone, where tone 5 means none: 0 is á and 5 is a. Letter
    // 10 with tone 3 is 63, ữ, with its mark 0xDE in the high byte and the letter 0xFD in the low
    // one. 72 and 73 are d and đ, which have no tones. Outside 0 to 73 the result is 0.
    EXPECT_EQ(viet::SmallLetter(0), 0xEC61);           // á
    EXPECT_EQ(viet::SmallLetter(5), 0x0061);           // a
    EXPECT_EQ(viet::SmallLetter(6 * 10 + 3), 0xDEFD);  // ữ
    EXPECT_EQ(viet::CapitalLetter(6 * 8 + 4), 0xF2D5); // Ợ
    EXPECT_EQ(viet::SmallLetter(72), 0x64);
    EXPECT_EQ(viet::SmallLetter(73), 0xF0);
    EXPECT_EQ(viet::CapitalLetter(73), 0xD0);
    EXPECT_EQ(viet::SmallLetter(74), 0);
    EXPECT_EQ(viet::SmallLetter(-1), 0);
    // Capital Y gives the same number as the small letter would, 6 * 11 + 5; the case is chosen
    // later by the table that is read. A letter without a state gives -1.
    EXPECT_EQ(viet::PlainLetterState('Y'), 71);
    EXPECT_EQ(viet::PlainLetterState('b'), -1);
}

TEST(VietModes, ApplyRulesDirectly) {
    TELEXInputMode telex;
    EXPECT_TRUE(telex.IsModifierKey('s', 0, 'a'));
    EXPECT_FALSE(telex.IsModifierKey('b', 0, 'a'));
    // 5 is a without a tone, and 's' moves it to 0, á. The same key on that state gives kUndo,
    // which is a signal and not a letter number.
    EXPECT_EQ(telex.Apply('s', 'a', 5), 0);
    EXPECT_EQ(telex.GetTone(), 0);
    EXPECT_EQ(telex.Apply('s', 'a', 0), viet::kUndo);
    EXPECT_EQ(telex.GetLastKey(), 127) << "undo resets the mode";

    VNIInputMode vni;
    EXPECT_TRUE(vni.IsModifierKey('9', 0, 'a'));
    EXPECT_FALSE(vni.IsModifierKey('0', 0, 'a'));
    EXPECT_EQ(vni.Apply('x', 'a', 5), 5) << "not a digit: unchanged";
    // 41 is plain o and 47 is ô; the shape is the distance between them, 6. The key '7' then
    // measures from plain o again and not from ô, so 53 - 41 = 12.
    EXPECT_EQ(vni.Apply('6', 'o', 41), 47);
    EXPECT_EQ(vni.GetShape(), 6);
    EXPECT_EQ(vni.Apply('7', 'o', 47), 53);
    EXPECT_EQ(vni.GetShape(), 12);
    EXPECT_EQ(vni.Apply('9', 'D', 72), viet::kLetterDStroke);
    vni.Reset();
    // No letter comes from 9 on a, and this value says so; in the table above "a9" stays as typed.
    EXPECT_EQ(vni.Apply('9', 'a', 5), viet::kNotApplicable);
}

} // namespace
