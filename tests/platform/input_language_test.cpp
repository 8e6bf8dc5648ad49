/*
 * Checks how the host's locale turns into Windows language ids and how text converts in the code
 * pages those languages use. Two parameterised suites run tables of cases, one for locale names
 * and one for round trips through a code page, and a single test changes LC_ALL to see the user
 * language and keyboard layout follow it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>

#include "platform/ime/input_language.h"
#include "platform/win32/code_page.h"

namespace {

struct LocaleCase {
    const char* locale;
    LANGID langId;
};

// GoogleTest finds this by argument type and uses it to print a case; the empty locale gets a word
// so it stays visible.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << (*c.locale ? c.locale : "empty"); }

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, MapsToTheWindowsLanguageId) {
    EXPECT_EQ(platform::ime::LangIdFromLocale(GetParam().locale), GetParam().langId);
}

// An encoding or @ suffix does not affect the result. The language part must match in full: "it"
// gives 0x0410, but "ita" falls back to 0x0409 just as "C" and the empty name do.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleLanguage,
                         ::testing::Values(LocaleCase{"ko_KR.UTF-8", 0x0412}, LocaleCase{"ja_JP", 0x0411},
                                           LocaleCase{"zh_TW.UTF-8", 0x0404}, LocaleCase{"zh_CN.UTF-8", 0x0804},
                                           LocaleCase{"de_DE@euro", 0x0407}, LocaleCase{"pt_BR", 0x0416},
                                           LocaleCase{"it", 0x0410}, LocaleCase{"ita", 0x0409}, LocaleCase{"C", 0x0409},
                                           LocaleCase{"", 0x0409}));

TEST(InputLanguage, KeyboardLayoutAndUserLanguageFollowTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells unset from empty.
    std::string previous = saved != nullptr ? saved : "";
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x041F);
    EXPECT_EQ(LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0))), 0x041F);
    // The primary language is the low ten bits: 0x041F & 0x3FF = 0x1F = 31.
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), 31);
    if (saved != nullptr) {
        setenv("LC_ALL", previous.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// The input code pages a keyboard language can select convert both ways.
struct CodePageCase {
    UINT codePage;
    std::string bytes;
    std::u16string wide;
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << "cp" << c.codePage; }

class InputCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(InputCodePages, RoundTrip) {
    const CodePageCase& c = GetParam();
    EXPECT_EQ(platform::ToWide(c.bytes, c.codePage), c.wide);
    EXPECT_EQ(platform::FromWide(c.wide, c.codePage), c.bytes);
}

// Each case is a single byte above 0x7F, where the code page decides the character; ASCII bytes
// would pass in any of them.
INSTANTIATE_TEST_SUITE_P(Windows, InputCodePages,
                         ::testing::Values(CodePageCase{1250, "\x8A", u"\u0160"}, CodePageCase{1253, "\xC1", u"\u0391"},
                                           CodePageCase{1254, "\xD0", u"\u011E"}, CodePageCase{1255, "\xE0", u"\u05D0"},
                                           CodePageCase{1257, "\xC0", u"\u0104"}));

} // namespace
