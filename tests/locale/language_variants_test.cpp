/*
 * Checks the language objects that vary the base: the Traditional Chinese one, which gathers
 * Zhuyin keystrokes, the Arabic one, which swaps Home and End, and the Thai one, which steps
 * through text as the base does. Keys go in through OnImeKey, and the tests call
 * GetCompositionString before they look at the KeyStrokeText cells. In Arabic the last character
 * inserted through OnCharRTL decides which way Home and End go.
 */
#include <gtest/gtest.h>

#include <string>

#include "locale/client_info.h"
#include "locale/language_arb.h"
#include "locale/language_tc.h"
#include "locale/language_th.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_text_state.h"
#include "support/client_env.h"

namespace {

constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;

class LanguageVariants : public ::testing::Test {
protected:
    testsupport::ClientEnv m_env;
};

TEST_F(LanguageVariants, ZhuyinKeysFillTheirCells) {
    CLanguageTC tc;
    tc.OnImeKey('1');
    tc.OnImeKey('U');
    tc.OnImeKey('3');
    const char* shown = tc.GetCompositionString();
    // The four two-byte cells go by key class, not by typing order: 1 fills the first, U the
    // second and 3 the last, while the third stays zero. The explicit length of 8 keeps those
    // zeros in the expected string.
    EXPECT_EQ(tc.KeyStrokeText, std::string("\xA3\x74\xA3\xB8\0\0\xA3\xBE", 8));
    EXPECT_STREQ(shown, "\xA3\x74\xA3\xB8"); // the empty final cell ends the C string
    EXPECT_EQ(tc.GetCompositionLength(), 3);

    // Another initial replaces the first one.
    tc.OnImeKey('Q');
    tc.GetCompositionString();
    EXPECT_EQ(tc.KeyStrokeText, std::string("\xA3\x75\xA3\xB8\0\0\xA3\xBE", 8));
    EXPECT_EQ(tc.GetCompositionLength(), 3);

    // Backspace drops the last key typed.
    tc.OnImeKey(8);
    tc.GetCompositionString();
    // Q was typed last, so its cell empties although the tone's cell lies further right; the 1 it
    // replaced does not come back.
    EXPECT_EQ(tc.KeyStrokeText, std::string("\0\0\xA3\xB8\0\0\xA3\xBE", 8));
    EXPECT_EQ(tc.GetCompositionLength(), 2);
}

TEST_F(LanguageVariants, ZhuyinTableCoversTheKeyboard) {
    CLanguageTC tc;
    int phonetic = 0;
    for (const auto& entry : tc.PhoneticKeyTable) {
        phonetic += entry.keyClass < 4 ? 1 : 0;
    }
    EXPECT_EQ(phonetic, 41);
    EXPECT_EQ(tc.PhoneticKeyTable[0xBC].keyClass, 2);
    EXPECT_EQ(tc.PhoneticKeyTable[0xBC].symbol[1], 0xAE);
    EXPECT_EQ(tc.PhoneticKeyTable['7'].keyClass, 3);
    EXPECT_EQ(tc.PhoneticKeyTable['M'].symbol[1], 0xBA);
    EXPECT_EQ(tc.PhoneticKeyTable[' '].keyClass, 4);
}

TEST_F(LanguageVariants, ZhuyinCompositionSteps) {
    CLanguageTC tc;
    tc.OnImeKey(' ');
    EXPECT_EQ(tc.GetCompositionLength(), 0); // one non-phonetic key alone shows nothing
    tc.OnImeKey(0x0D);
    EXPECT_EQ(tc.KeyStrokes.size(), 1u); // non-phonetic keys replace each other
    tc.OnImeKey('1');
    tc.OnImeKey('U');
    // Of the keys typed, OnComposition leaves just the last one, and drops that too when, like the
    // space below, it is not phonetic.
    tc.OnComposition();
    ASSERT_EQ(tc.KeyStrokes.size(), 1u);
    EXPECT_EQ(tc.KeyStrokes[0], 'U');
    tc.OnImeKey(' ');
    tc.OnComposition();
    EXPECT_TRUE(tc.KeyStrokes.empty());
    tc.OnImeKey('1');
    tc.OnEndComposition();
    EXPECT_TRUE(tc.KeyStrokes.empty());
    tc.OnImeKey(8); // nothing to drop
    EXPECT_TRUE(tc.KeyStrokes.empty());
}

TEST_F(LanguageVariants, BaseCompositionStringIsTheKeyStrokeText) {
    CLanguage base;
    base.OnImeKey('1');
    EXPECT_STREQ(base.GetCompositionString(), "");
    EXPECT_EQ(base.GetCompositionLength(), 0);
}

TEST_F(LanguageVariants, ArabicInputSwapsHomeAndEnd) {
    CLanguageARB arb;
    arb.InsertText("abc");
    arb.SetSelection(1, 1);
    arb.OnKeyDownRTL(kEnd, 0);
    EXPECT_EQ(arb.Caret, 3); // left-to-right so far

    arb.OnCharRTL(0xC7, 0);
    EXPECT_TRUE(arb.RightToLeftInput);
    EXPECT_EQ(arb.InputText, "abc\xC7");
    arb.OnCharRTL(13, 0); // not inserted: the flag stays
    EXPECT_TRUE(arb.RightToLeftInput);
    arb.OnKeyDownRTL(kEnd, 0);
    EXPECT_EQ(arb.Caret, 0);
    EXPECT_EQ(arb.Anchor, 0);
    arb.OnKeyDownRTL(kHome, 0);
    EXPECT_EQ(arb.Caret, 4);
    EXPECT_EQ(arb.Anchor, 4);
    {
        testsupport::ScopedModifiers shift(KMOD_LSHIFT);
        arb.OnKeyDownRTL(kEnd, 0);
    }
    EXPECT_EQ(arb.Caret, 0);
    EXPECT_EQ(arb.Anchor, 4);
    {
        // With Ctrl held, Home does not go to 4 as it did above, and the caret stays at 0.
        testsupport::ScopedModifiers ctrl(KMOD_LCTRL);
        arb.OnKeyDownRTL(kHome, 0);
    }
    EXPECT_EQ(arb.Caret, 0);

    arb.OnCharRTL('z', 0);
    EXPECT_FALSE(arb.RightToLeftInput);
    arb.SetSelection(0, 0);
    arb.OnKeyDownRTL(kEnd, 0);
    EXPECT_EQ(arb.Caret, static_cast<int>(arb.InputText.size()));
}

TEST_F(LanguageVariants, ThaiStepsLikeTheBase) {
    g_clientInfo.CodePage = 874;
    CLanguageTH th;
    CLanguage base;
    const char* text = "\xA1\xD2\xC3";
    EXPECT_EQ(th.CharNext(text), base.CharNext(text));
    // 874 is a single-byte code page, so the step is one byte even for bytes above 7F.
    EXPECT_EQ(th.CharNext(text), text + 1);
}

} // namespace
