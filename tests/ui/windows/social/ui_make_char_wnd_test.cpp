// The character-making window driven against a recording login mode: the name check with
// its boxes and requests, the record it fills, the turning preview and the hair bars.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/forbidden_word_filter.h"
#include "modes/character_record.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/ui_make_char_wnd.h"

namespace {

using windowtest::LoginSideTest;

// Accepted names write into the global character record and the word filter is global too, so both
// are reset around each test.
class MakeCharTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{20, "forbidden"},
                      {21, "too short"},
                      {190, "not ascii"},
                      {199, "blank at an end"},
                      {531, "too long"},
                      {2812, "tagged"},
                      {3538, "mixed scripts"}});
        // The file has to exist before Load reads it. With this single word in the list, only
        // names that contain "villain" are forbidden.
        m_env.WriteData("manner.txt", "villain\r\n");
        ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
        g_CharacterRecord = SCharacterRecord();
    }
    void TearDown() override {
        g_forbiddenWordFilter.Reset();
        g_CharacterRecord = SCharacterRecord();
        LoginSideTest::TearDown();
    }

    // The window made by the factory while the login mode runs, its name typed and OK pressed.
    std::vector<Request> TryName(const std::string& name, UIMakeCharWnd** made = nullptr) {
        return RunInMode([&] {
            auto* window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND));
            window->GetNameEdit()->SetText(name.c_str());
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            if (made != nullptr) {
                *made = window;
            }
        });
    }
};

TEST_F(MakeCharTest, TheNameCheckShowsItsBoxesAndSendsWhatTheRulesSay) {
    struct Case {
        const char* name;
        DWORD serviceType;
        std::vector<std::string> boxes;
        std::vector<int> requests;
        bool closes;
    };
    // Three outcomes are possible. A name that breaks an ordinary rule is still handed over with
    // the parameters but no character is made; an accepted one adds LM_MAKE_CHAR ahead of them;
    // and some names stop the check early, so that only the request sent at creation is seen.
    const std::vector<int> nameAndParams = {LM_GET_MAKECHAR_PARAMS, LM_SET_CHAR_NAME, LM_SET_MAKECHAR_PARAMS};
    const std::vector<int> made = {LM_GET_MAKECHAR_PARAMS, LM_MAKE_CHAR, LM_SET_CHAR_NAME, LM_SET_MAKECHAR_PARAMS};
    const std::vector<int> nothing = {LM_GET_MAKECHAR_PARAMS};
    // The checks of the ordinary rules do not stop at the first hit: "villain" with two high bytes
    // and a blank under type 1 shows three boxes in a set order. "[gm" in either case is refused
    // when it starts at position 0, 1 or 2, and passes at position 3, as in "xyz[gmHero". High
    // bytes are refused under type 1 and taken under type 0, while type 14 refuses them only when
    // mixed with Latin letters.
    const Case cases[] = {
        {"abc", 0, {"too short"}, nameAndParams, false},
        {"Hero", 0, {}, made, true},
        {" Hero", 0, {"blank at an end"}, nameAndParams, false},
        {"Hero ", 0, {"blank at an end"}, nameAndParams, false},
        {"bigvillain", 0, {"forbidden"}, nameAndParams, false},
        {"H\xB0\xA1ro", 1, {"not ascii"}, nameAndParams, false},
        {"villain\xB0\xA1 ", 1, {"forbidden", "not ascii", "blank at an end"}, nameAndParams, false},
        {"H\xB0\xA1ro", 0, {}, made, true},
        {"ab<NAVI>cd", 0, {"tagged"}, nothing, false},
        {"abcdefghijklmnopqrstuvwx", 0, {"too long"}, nothing, false},
        {"[GM]Hero", 0, {}, nothing, false},
        {"x[gMHero", 0, {}, nothing, false},
        {"xy[gmHero", 0, {}, nothing, false},
        {"xyz[gmHero", 0, {}, made, true},
        {"NorvaleFan", 0, {}, nothing, false},
        {"mynorvale", 0, {}, nothing, false},
        {"Hero\xC0\xC1", 14, {"mixed scripts"}, nothing, false},
        {"\xC0\xC1\xC2\xC3", 14, {}, made, true},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.serviceType;
        // The list of boxes keeps growing over the cases, so its length is noted here and only the
        // boxes added after it are compared.
        const std::size_t boxesBefore = BoxTexts().size();
        UIMakeCharWnd* window = nullptr;
        const auto requests = TryName(c.name, &window);
        const std::vector<std::string> boxes(BoxTexts().begin() + static_cast<std::ptrdiff_t>(boxesBefore),
                                             BoxTexts().end());
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.name;
        EXPECT_EQ(g_windowMgr.IsPendingDelete(window), c.closes) << c.name;
        // When the name is sent, it goes out just as typed, so "Hero " keeps its blank. Cases that
        // stop early have no such request and skip this check.
        if (const Request* named = Find(requests, LM_SET_CHAR_NAME)) {
            EXPECT_EQ(named->text, c.name);
        }
        // The window pointer must not be used after this line.
        g_windowMgr.Reset();
    }
}

TEST_F(MakeCharTest, TaggedAndOverlongNamesEmptyTheField) {
    for (const char* name : {"ab<ITEM>cd", "abcdefghijklmnopqrstuvwx"}) {
        UIMakeCharWnd* window = nullptr;
        TryName(name, &window);
        EXPECT_EQ(window->GetNameEdit()->GetText(), "") << name;
        g_windowMgr.Reset();
    }
    UIMakeCharWnd* window = nullptr;
    // The contrast to the loop above: a name of three letters is refused as well, but the player
    // can go on typing from it.
    TryName("abc", &window);
    EXPECT_EQ(window->GetNameEdit()->GetText(), "abc") << "a short name stays";
}

TEST_F(MakeCharTest, AnAcceptedNameFillsTheGlobalRecordWithTheParametersAndTheSlot) {
    // The order is six stats, the hair colour and the hair style. The sixth stat is 0x104, so that
    // cutting it to a byte shows: the record must hold 4.
    const int params[8] = {9, 8, 7, 6, 5, 0x104, 3, 5};
    std::copy(std::begin(params), std::end(params), m_makeCharParams);
    // The slot is set before the window is made, and has to survive the filling of the record,
    // which otherwise gets new contents.
    g_CharacterRecord.bytes[SCharacterRecord::kSlotOffset] = 2;
    g_gameState.SetSex(1);
    const auto requests = TryName("Hero");
    // The record is checked as raw bytes at fixed offsets, so moving a field inside it breaks
    // these lines even when the names still compile.
    const BYTE* record = g_CharacterRecord.bytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 88)), "Hero");
    const BYTE stats[6] = {9, 8, 7, 6, 5, 4};
    EXPECT_EQ(std::memcmp(record + 112, stats, 6), 0) << "the low byte of each stat";
    EXPECT_EQ(record[118], 2) << "the slot";
    EXPECT_EQ(record[66], 5) << "the hair style";
    // The parameters offered colour 3, yet the record holds 0.
    EXPECT_EQ(record[84], 0) << "the hair colour starts at the sprite's own";
    EXPECT_EQ(record[50], 100);
    EXPECT_EQ(record[58], 100);
    EXPECT_EQ(record[60], 100);
    EXPECT_EQ(record[72], 1);
    EXPECT_EQ(record[74], 1);
    EXPECT_EQ(g_CharacterRecord.sex, 1);
    const Request* params2 = Find(requests, LM_SET_MAKECHAR_PARAMS);
    ASSERT_NE(params2, nullptr);
    // These are the values of the record and not the parameters as they came: the sixth stat is 4
    // and not 260, and the colour is 0 and not 3.
    EXPECT_EQ(params2->text, "9,8,7,6,5,4,0,5") << "the stats, the record's hair colour and hair style";
}

TEST_F(MakeCharTest, AFemaleCharacterNeverGetsHairStyle13) {
    // The style comes from the mode's parameters, so it has to be set before the window is made
    // inside the run.
    m_makeCharParams[7] = 13;
    g_gameState.SetSex(1);
    UIMakeCharWnd* window = nullptr;
    RunInMode([&] { window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND)); });
    EXPECT_EQ(window->GetHairStyle(), 14);
    // Bar positions count from 0 and styles from 1, so the replaced style 14 stands at position
    // 13.
    EXPECT_EQ(window->GetStyleBar()->GetPos(), 13);
}

TEST_F(MakeCharTest, TheArrowsTurnThePreviewRoundItsEightDirections) {
    auto* window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND));
    // Turning right counts down and wraps from 0 to 7, and turning left counts up and wraps from 7
    // to 0. Eight turns to the left therefore end where they began.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_TURN_RIGHT, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentAction(), 7);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_TURN_LEFT, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentAction(), 0);
    for (int i = 0; i < 8; ++i) {
        window->SendMsg(nullptr, UIM_COMMAND, CMD_TURN_LEFT, 0, 0, 0);
    }
    EXPECT_EQ(window->GetCurrentAction(), 0);
}

TEST_F(MakeCharTest, TheHairBarsStayInTheirRangesAndSetStyleAndColour) {
    m_makeCharParams[7] = 5;
    UIMakeCharWnd* window = nullptr;
    RunInMode([&] { window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND)); });
    UIScrollBar* colour = window->GetColourBar();
    // The bar is passed as the sender, which is how the window tells the colour bar from the style
    // bar. The bar is already at its left end, so the position stays 0, but the message still sets
    // the colour.
    window->SendMsg(colour, UIM_SCROLLLEFT, 0, 0, 0, 0);
    EXPECT_EQ(colour->GetPos(), 0);
    EXPECT_EQ(window->GetPreview().hairColor, 1) << "the first position is colour 1, not the sprite's own";
    EXPECT_EQ(window->GetRecord()[84], 1);
    // Twelve steps are more than the bar has, so it must stop at position 7, which is colour 8.
    for (int i = 0; i < 12; ++i) {
        window->SendMsg(colour, UIM_HSCROLL, 1, 0, 0, 0);
    }
    EXPECT_EQ(colour->GetPos(), 7);
    EXPECT_EQ(window->GetPreview().hairColor, 8);
    UIScrollBar* style = window->GetStyleBar();
    // Style 5 from the parameters stands at position 4, and one step to the right gives position 5
    // and style 6.
    EXPECT_EQ(style->GetPos(), 4);
    window->SendMsg(style, UIM_SCROLLRIGHT, 0, 0, 0, 0);
    EXPECT_EQ(window->GetHairStyle(), 6);
    EXPECT_EQ(window->GetRecord()[66], 6);
    // Thirty steps to the left run past the start, so the position must stop at 0 and the style at
    // 1.
    for (int i = 0; i < 30; ++i) {
        window->SendMsg(style, UIM_HSCROLL, -1, 0, 0, 0);
    }
    EXPECT_EQ(style->GetPos(), 0);
    EXPECT_EQ(window->GetHairStyle(), 1);
}

TEST_F(MakeCharTest, EnterIsOkAndCancelGoesBackToCharacterSelection) {
    UIMakeCharWnd* window = nullptr;
    auto requests = RunInMode([&] {
        window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND));
        EXPECT_EQ(g_windowMgr.GetFocus(), window->GetNameEdit());
        window->GetNameEdit()->SetText("Hero");
        // The message goes to the edit field and not to the window, so the test also covers the
        // way from the field to the OK command.
        window->GetNameEdit()->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    });
    EXPECT_NE(Find(requests, LM_MAKE_CHAR), nullptr);
    requests = RunInMode([&] {
        window = dynamic_cast<UIMakeCharWnd*>(g_windowMgr.MakeWindow(WID_MAKECHARWND));
        // UIM_CANCEL is what Esc sends and CMD_CANCEL is the button's command. Only the second one
        // may close the window.
        window->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsWindowOpen(window)) << "Esc does nothing";
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
    });
    const Request* back = Find(requests, LM_REQUEST);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->a, 10004);
}

} // namespace
