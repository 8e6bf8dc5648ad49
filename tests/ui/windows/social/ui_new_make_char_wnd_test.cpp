// The character-creation window against a recording login mode: the name checks with
// their boxes and the requests each attempt ends in, the creation record and the request
// built from it, the race pictures by the service setting, the sex buttons, the hair style
// and colour wraps, turning, and the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "modes/character_record.h"
#include "modes/login/login_records.h"
#include "modes/login/login_requests.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/golden_image.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_new_make_char_wnd.h"

namespace {

using windowtest::LoginSideTest;

// The window's controls as it adds them: the arrows by command and value, the race
// pictures (one a makeable race), the two sex buttons (male first).
UIBitmapButton* Arrow(const UINewMakeCharWnd& window, int command, int value) {
    // Prev and next commands are shared by several arrows, so the id alone is not enough: the
    // value tells the turn, style and colour arrows apart. A pair that no child has gives null,
    // which Press turns into a test failure.
    for (UIBitmapButton* button : testsupport::ChildrenWithId<UIBitmapButton>(window, command)) {
        if (button->m_userValue == value) {
            return button;
        }
    }
    return nullptr;
}
// Goes by the order in which the window adds its pictures. An index past the end gives null
// instead of failing, and the second-race test relies on that to show that a picture is absent. A
// negative index becomes a huge unsigned number and gives null too.
UISlotBitmap* RacePicture(const UINewMakeCharWnd& window, int index) {
    const std::vector<UISlotBitmap*> races = testsupport::ChildrenOfType<UISlotBitmap>(window);
    return static_cast<std::size_t>(index) < races.size() ? races[static_cast<std::size_t>(index)] : nullptr;
}
// Unlike RacePicture, an index out of range throws here, since at() checks it. Index 0 is male and
// 1 female, the reverse of the sex values in the record, where 1 is male.
UIBmpRadioBtn* SexButton(const UINewMakeCharWnd& window, int index) {
    return testsupport::ChildrenWithId<UIBmpRadioBtn>(window, UINewMakeCharWnd::kCmdSex)
        .at(static_cast<std::size_t>(index));
}

// Gives every test the same start: both races allowed, an empty session and record, one forbidden
// word. The window reads its settings from globals, so a test changes those first and calls Make
// or TryName afterwards.
class NewMakeCharTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        RegisterSocialWindowClasses();
        // Each message id gets a text of its own, so the text of a box tells which check raised
        // it.
        LoadMessages({{20, "forbidden"},
                      {21, "too short"},
                      {190, "not ascii"},
                      {199, "blank at an end"},
                      {531, "too long"},
                      {2812, "tagged"}});
        // The word list has to be on disk before Load reads it. Its single word is the one inside
        // " villainy" in the name cases.
        m_env.WriteData("manner.txt", "villain\r\n");
        ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
        m_oldService = g_clientInfo.ServiceType;
        m_oldFelid = g_gameState.m_externalSettings.allowFelid;
        // Both race pictures exist unless a test sets this to 0 before making the window.
        g_gameState.m_externalSettings.allowFelid = 1;
        // A slot, sex or name left by an earlier test would otherwise show up in this one's
        // record.
        g_gameState.m_loginSession = SLoginSession();
        g_CharacterRecord = SCharacterRecord();
    }
    void TearDown() override {
        // These globals outlive the fixture, so the values saved in SetUp go back before the base
        // tears down.
        g_clientInfo.ServiceType = m_oldService;
        g_gameState.m_externalSettings.allowFelid = m_oldFelid;
        g_forbiddenWordFilter.Reset();
        g_CharacterRecord = SCharacterRecord();
        LoginSideTest::TearDown();
    }

    // The cast gives null when the manager returns no window or one of another type.
    UINewMakeCharWnd* Make() { return dynamic_cast<UINewMakeCharWnd*>(g_windowMgr.MakeWindow(WID_NEWMAKECHARWND)); }

    // The window made while the login mode runs, the name typed and the create button pressed.
    std::vector<Request> TryName(const std::string& name, UINewMakeCharWnd** made = nullptr) {
        // Returns the requests recorded while the lambda ran, those of opening the window
        // included. A failed ASSERT leaves the lambda alone, not the test, and the caller's
        // pointer then keeps its old value.
        return RunInMode([&] {
            UINewMakeCharWnd* window = Make();
            ASSERT_NE(window, nullptr);
            window->GetNameEdit()->SetText(name.c_str());
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            // Handed out so that the caller can ask, after the run, whether the attempt marked the
            // window for deletion.
            if (made != nullptr) {
                *made = window;
            }
        });
    }

    // Sends the window the arrow's own id as the command and its m_userValue as the value, the
    // pair that Arrow searches by. A null arrow fails the test before it is dereferenced.
    static void Press(UINewMakeCharWnd& window, UIBitmapButton* arrow) {
        ASSERT_NE(arrow, nullptr);
        window.SendMsg(arrow, UIM_COMMAND, arrow->GetId(), arrow->m_userValue, 0, 0);
    }

    DWORD m_oldService = 0;
    std::uint8_t m_oldFelid = 1;
};

TEST_F(NewMakeCharTest, TheNameChecksRunInTheirOrderWithTheirBoxesAndRequests) {
    // The three ways an attempt can end. Opening the window asks for the stored parameters, so
    // that request is in each list. A name can be stored although creation is refused, and
    // LM_MAKE_CHAR is what marks a real creation.
    const std::vector<int> stored = {LM_GET_MAKECHAR_PARAMS, LM_SET_CHAR_NAME, LM_SET_MAKECHAR_PARAMS};
    const std::vector<int> made = {LM_GET_MAKECHAR_PARAMS, LM_MAKE_CHAR, LM_SET_CHAR_NAME, LM_SET_MAKECHAR_PARAMS};
    const std::vector<int> nothing = {LM_GET_MAKECHAR_PARAMS};
    struct Case {
        const char* name;
        DWORD service;
        std::vector<std::string> boxes;
        std::vector<int> requests;
    };
    // Three bytes are too short and four pass. " villainy" raises two boxes in one attempt, so a
    // failed check need not stop the next. The two high bytes are refused under service 1 and
    // accepted under 0. "[gm" in any of the tried casings is refused without a box at offsets 0, 1
    // and 2, yet passes at offset 3. The letter after \xA1 must not be a hex digit, or it would
    // join the escape.
    const Case cases[] = {
        {"abc", 0, {"too short"}, stored},
        {"abcd", 0, {}, made},
        {"ab<NAVI>cd", 0, {"tagged"}, nothing},
        {" villainy", 0, {"forbidden", "blank at an end"}, stored},
        {"H\xB0\xA1ro", 1, {"not ascii"}, stored},
        {"H\xB0\xA1ro", 0, {}, made},
        {"[GmHero", 0, {}, nothing},
        {"x[gMHero", 0, {}, nothing},
        {"xy[gmHero", 0, {}, nothing},
        {"xyz[gmHero", 0, {}, made},
        {"theNORVALEfan", 0, {}, nothing},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // Texts from the case before would otherwise be counted in this one.
        ClearBoxTexts();
        UINewMakeCharWnd* window = nullptr;
        const auto requests = TryName(c.name, &window);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.name;
        // The right side is a vector comparison: the window is to close exactly in the cases that
        // expect a creation, and to stay open after any refusal.
        EXPECT_EQ(g_windowMgr.IsPendingDelete(window), c.requests == made) << c.name;
        // Whether the request is there at all was settled by the list above; this checks that the
        // name travels unchanged, leading blank included.
        if (const Request* named = Find(requests, LM_SET_CHAR_NAME)) {
            EXPECT_EQ(named->text, c.name);
        }
        // Must follow the IsPendingDelete check, which needs this case's window; the next case
        // then starts without one.
        g_windowMgr.Reset();
    }
}

TEST_F(NewMakeCharTest, ANameOf24BytesEmptiesTheEditAndStoresNothing) {
    UINewMakeCharWnd* window = nullptr;
    const std::string name(24, 'a');
    // TryName does not fit here: the edit's limit has to be raised before the text is set, or the
    // 24th byte would never get in, and the attempt goes through Enter instead of the create
    // button.
    const auto requests = RunInMode([&] {
        window = Make();
        // The edit takes 23 bytes; Enter copies what it holds.
        window->GetNameEdit()->m_maxLength = 64;
        window->GetNameEdit()->SetText(name.c_str());
        window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"too long"});
    EXPECT_EQ(MessagesOf(requests), std::vector<int>{LM_GET_MAKECHAR_PARAMS});
    EXPECT_EQ(window->GetNameEdit()->GetText(), "");
    EXPECT_EQ(window->GetRecord().name, name) << "Enter copied the name into the 24-byte field first";
}

TEST_F(NewMakeCharTest, AnAcceptedNameFillsTheCurrentRecordThatTheRequestIsBuiltFrom) {
    // The first six are the attributes, the seventh the hair palette and the eighth the head
    // style. They are set before the window opens, because it asks for them at that moment.
    const int params[8] = {9, 8, 7, 6, 5, 4, 3, 5};
    std::copy(std::begin(params), std::end(params), m_makeCharParams);
    g_gameState.m_loginSession.chosenSlot = 2;
    g_gameState.m_loginSession.sessionSex = 0;
    const auto requests = TryName("Hero");
    const CHARACTER_INFO made = CharacterFromRecord(g_CharacterRecord);
    EXPECT_EQ(made.name, "Hero");
    EXPECT_EQ(made.slot, 2);
    EXPECT_EQ(made.sex, 0);
    EXPECT_EQ(made.headStyle, 5);
    EXPECT_EQ(made.headPalette, 0) << "the template's palette is not taken";
    EXPECT_EQ(made.job, 0);
    EXPECT_EQ(made.hp, 100);
    EXPECT_EQ(made.maxHp, 100);
    EXPECT_EQ(made.sp, 100);
    EXPECT_EQ(made.maxSp, 100);
    EXPECT_EQ(made.baseLevel, 1);
    EXPECT_EQ(made.value74, 1);
    const BYTE stats[6] = {9, 8, 7, 6, 5, 4};
    EXPECT_TRUE(std::equal(std::begin(stats), std::end(stats), made.attributes));
    const std::string packet = BuildMakeChar(g_CharacterRecord);
    // Two bytes come before the name, whose field is 24 bytes long, so the slot lands at 2 + 24 =
    // 26. The sex is the last byte, at 35.
    ASSERT_EQ(packet.size(), 36u);
    // The explicit length keeps the NUL in the expected string, so the check also covers the end
    // of the name.
    EXPECT_EQ(packet.substr(2, 5), std::string("Hero\0", 5));
    EXPECT_EQ(packet[26], 2) << "slot";
    EXPECT_EQ(packet[29], 5) << "head style";
    EXPECT_EQ(packet[35], 0) << "sex";
    const Request* stored = Find(requests, LM_SET_MAKECHAR_PARAMS);
    ASSERT_NE(stored, nullptr);
    // The seventh number went in as 3 and comes back as 0, the palette the record really holds;
    // the other seven return as they came.
    EXPECT_EQ(stored->text, "9,8,7,6,5,4,0,5");
}

TEST_F(NewMakeCharTest, TheSecondRaceExistsOnlyWhereTheServiceMakesIt) {
    g_gameState.m_externalSettings.allowFelid = 0;
    UINewMakeCharWnd* window = Make();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(RacePicture(*window, 0), nullptr);
    EXPECT_EQ(RacePicture(*window, 1), nullptr);
    // Pictures are added when the window is made, so the new setting needs a new window.
    g_windowMgr.Reset();

    g_gameState.m_externalSettings.allowFelid = 1;
    window = Make();
    ASSERT_NE(RacePicture(*window, 1), nullptr);
    // For race pictures state 0 means marked and 1 unmarked, the opposite of the sex buttons,
    // where 1 is pressed.
    EXPECT_EQ(RacePicture(*window, 0)->GetState(), 0) << "the first race starts marked";
    EXPECT_EQ(RacePicture(*window, 1)->GetState(), 1);
    RacePicture(*window, 1)->OnLBtnDown(2, 2);
    EXPECT_EQ(window->GetRaceIndex(), 1);
    EXPECT_EQ(window->GetRecord().job, UINewMakeCharWnd::kFelidJob);
    EXPECT_EQ(RacePicture(*window, 1)->GetState(), 0);
    EXPECT_EQ(RacePicture(*window, 0)->GetState(), 1);
    RacePicture(*window, 0)->OnLBtnDown(2, 2);
    EXPECT_EQ(window->GetRecord().job, 0);
    // A race picture's double click is not a creation.
    window->GetNameEdit()->SetText("Hero");
    // The name typed above would pass the checks, so an empty list shows that the double click
    // itself asks for nothing. The window was made outside the run, which keeps its opening
    // request out of the list.
    const auto requests = RunInMode([&] { RacePicture(*window, 0)->OnLBtnDblClk(2, 2); });
    EXPECT_TRUE(requests.empty());
}

TEST_F(NewMakeCharTest, HairStyleAndColourWrapByRace) {
    struct Case {
        int race;
        int start;
        int command;
        int expected;
    };
    const int prev = UINewMakeCharWnd::kCmdPrev;
    const int next = UINewMakeCharWnd::kCmdNext;
    // Race 0 has styles 1 to 23 and race 1 has 1 to 6, both wrapping at each end. The third case
    // of each race is a plain step: for race 1, 3 going back to 2 also shows that choosing the
    // race leaves the style alone.
    const Case styles[] = {{0, 1, prev, 23}, {0, 23, next, 1}, {0, 7, next, 8},
                           {1, 1, prev, 6},  {1, 6, next, 1},  {1, 3, prev, 2}};
    for (const Case& c : styles) {
        m_makeCharParams[7] = c.start;
        UINewMakeCharWnd* window = nullptr;
        // Made inside the mode so that the request for stored parameters is answered and the start
        // style reaches the record.
        RunInMode([&] { window = Make(); });
        RacePicture(*window, c.race)->OnLBtnDown(2, 2);
        Press(*window, Arrow(*window, c.command, UINewMakeCharWnd::kArrowStyle));
        EXPECT_EQ(window->GetRecord().headStyle, c.expected) << "race " << c.race << " from " << c.start;
        g_windowMgr.Reset();
    }
    UINewMakeCharWnd* window = Make();
    Press(*window, Arrow(*window, prev, UINewMakeCharWnd::kArrowColour));
    EXPECT_EQ(window->GetRecord().headPalette, 8) << "below 0 comes 8";
    // The preview figure has to follow the record, or the player would see another colour than the
    // one sent.
    EXPECT_EQ(window->GetPreview().hairColor, 8);
    Press(*window, Arrow(*window, next, UINewMakeCharWnd::kArrowColour));
    EXPECT_EQ(window->GetRecord().headPalette, 0) << "above 8 comes 0";
    Press(*window, Arrow(*window, next, UINewMakeCharWnd::kArrowColour));
    EXPECT_EQ(window->GetRecord().headPalette, 1);
}

TEST_F(NewMakeCharTest, AMaleStartsWithStyle14InsteadOf13) {
    struct Case {
        int sex;
        int stored;
        int expected;
    };
    // The last two cases bound the rule: a female keeps 13, and a male with 12 keeps 12, so the
    // change needs both the sex and that one style.
    for (const Case& c : {Case{1, 13, 14}, Case{0, 13, 13}, Case{1, 12, 12}}) {
        g_gameState.m_loginSession.sessionSex = c.sex;
        m_makeCharParams[7] = c.stored;
        UINewMakeCharWnd* window = nullptr;
        RunInMode([&] { window = Make(); });
        EXPECT_EQ(window->GetRecord().headStyle, c.expected) << "sex " << c.sex << " style " << c.stored;
        EXPECT_EQ(SexButton(*window, c.sex == 1 ? 0 : 1)->GetState(), 1) << "the account's sex starts pressed";
        g_windowMgr.Reset();
    }
}

TEST_F(NewMakeCharTest, TheSexButtonsSwitchTheRecordsSex) {
    // Read when the window is made, so it is set first; starting as male makes the first press on
    // the female button a real change.
    g_gameState.m_loginSession.sessionSex = 1;
    UINewMakeCharWnd* window = Make();
    UIBmpRadioBtn* male = SexButton(*window, 0);
    UIBmpRadioBtn* female = SexButton(*window, 1);
    female->OnLBtnDown(1, 1);
    EXPECT_EQ(window->GetRecord().sex, 0);
    EXPECT_EQ(female->GetState(), 1);
    EXPECT_EQ(male->GetState(), 0);
    female->OnLBtnDown(1, 1);
    EXPECT_EQ(female->GetState(), 1) << "pressing the pressed button changes nothing";
    male->OnLBtnDown(1, 1);
    EXPECT_EQ(window->GetRecord().sex, 1);
}

TEST_F(NewMakeCharTest, TheTurnArrowsStepRoundEightDirections) {
    UINewMakeCharWnd* window = Make();
    UIBitmapButton* left = Arrow(*window, UINewMakeCharWnd::kCmdPrev, UINewMakeCharWnd::kArrowTurn);
    UIBitmapButton* right = Arrow(*window, UINewMakeCharWnd::kCmdNext, UINewMakeCharWnd::kArrowTurn);
    // Right counts down and left counts up: from the starting 0, one step right wraps to 7 and one
    // step left returns to 0.
    Press(*window, right);
    EXPECT_EQ(window->GetDirection(), 7);
    Press(*window, left);
    EXPECT_EQ(window->GetDirection(), 0);
    // Seven steps left go from 0 to 7 without wrapping; the eighth, below, closes the circle.
    for (int i = 0; i < 7; ++i) {
        Press(*window, left);
    }
    EXPECT_EQ(window->GetDirection(), 7);
    Press(*window, left);
    EXPECT_EQ(window->GetDirection(), 0);
}

TEST_F(NewMakeCharTest, TheCloseButtonGoesBackToSelection) {
    UINewMakeCharWnd* window = nullptr;
    const auto requests = RunInMode([&] {
        window = Make();
        // The name edit has the focus from the start, so the player can type without clicking it.
        EXPECT_EQ(g_windowMgr.GetFocus(), window->GetNameEdit());
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
    });
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
    const Request* back = Find(requests, LM_REQUEST);
    ASSERT_NE(back, nullptr);
    // LM_REQUEST is a general message; its first argument says which change of screen is wanted.
    EXPECT_EQ(back->a, LMREQ_CHAR_SELECT);
}

// tests/fixtures/ui/new_make_char_window.png: the window with both races, its texts and
// controls, each picture in a shade of its own.
TEST_F(NewMakeCharTest, TheCreationWindowLooksAsItDid) {
    const std::string folder = std::string(kUIFolder) + "make_character\\";
    // Writes a bitmap of one colour. The pictures must all be on disk before the window is made
    // and drawn further down.
    const auto plain = [&](const std::string& name, int width, int height, DWORD colour) {
        WriteBitmap(folder + name, width, height, std::vector<DWORD>(static_cast<std::size_t>(width * height), colour));
    };
    plain("bg_create_character.bmp", 576, 358, 0xFFD8D0C0u);
    // The race mark: a frame around the race's picture, see-through inside.
    std::vector<DWORD> mark(96 * 140, 0xFFFF00FFu);
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 96; ++x) {
            // The frame is two pixels wide: columns 0, 1, 94 and 95, rows 0, 1, 138 and 139.
            if (x < 2 || x >= 94 || y < 2 || y >= 138) {
                mark[static_cast<std::size_t>(y * 96 + x)] = 0xFF3060C0u;
            }
        }
    }
    WriteBitmap(folder + "select_mark_cha_create.bmp", 96, 140, mark);
    plain("badge_new.bmp", 24, 12, 0xFFE0C040u);
    struct Button {
        const char* base;
        int width, height;
        DWORD colour;
    };
    const Button buttons[] = {{"btn_create", 84, 20, 0xFF5070A0u},         {"btn_gender_m", 36, 18, 0xFF6E8CAAu},
                              {"btn_gender_f", 36, 18, 0xFFAA6E8Cu},       {"chr_arrow_rotate_l", 20, 20, 0xFF408040u},
                              {"chr_arrow_rotate_r", 20, 20, 0xFF408040u}, {"arrow_box_l", 14, 16, 0xFF804040u},
                              {"arrow_box_r", 14, 16, 0xFF804040u}};
    for (const Button& button : buttons) {
        for (const char* look : {"_out.bmp", "_over.bmp"}) {
            plain(std::string(button.base) + look, button.width, button.height, button.colour);
        }
        // Pressed: darker, which shows the pressed sex button.
        plain(std::string(button.base) + "_press.bmp", button.width, button.height, (button.colour >> 1) & 0xFF7F7F7Fu);
    }
    LoadMessages({{3016, "New character"},
                  {3017, "The first race walks the old roads of the valley."},
                  {3018, "Felid"},
                  {3019, "New race"},
                  {3020, "Choose a name, a race and a look."},
                  {3021, "The second race is quick and keen of ear."}});
    UINewMakeCharWnd* window = nullptr;
    RunInMode([&] { window = Make(); });
    ASSERT_NE(window, nullptr);
    // Marks everything for redrawing and then draws it, so that the picture compared below holds
    // the finished window.
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/new_make_char_window.png", {3, 40, false}));
}

} // namespace
