// The password keypad: the shuffled keypad and its one set of buttons, the number of a
// field, the mixing with the seed, the stage machine and Cancel, against recording modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "modes/game/game_mode_social_ids.h"
#include "modes/login/login_mode.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/golden_image.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_store_password_input_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;
using Keypad = UIStorePasswordInputWnd;

// Works the password keypad by its commands and checks its layout, its numbers and the answers it
// sends. Ask sets the globals that hold the storage's request; in login mode the request lies in
// the session instead. Type and Press send the same commands as the buttons, so the tests need not
// know where the shuffle put a digit. Digits fill one field per stage: 0 the password alone, 1 the
// current one before a change, 2 the new one and 3 its confirmation. The last OK turns the fields
// into numbers, mixes them in login mode and sends them to the mode, where RunInMode records them.
class KeypadTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{1011, "Four to eight digits."}, {1016, "The passwords differ."}, {1017, "Password"}});
        // Type 3 asks for an existing password and is the default here; tests that set a new one
        // ask with type 2.
        Ask(3, false);
    }
    void TearDown() override {
        // These globals and the session outlive the window, so they are cleared lest the next test
        // start with this one's request.
        Ask(0, false);
        g_storePasswordFamily = 0;
        g_gameState.m_loginSession = SLoginSession{};
        LoginSideTest::TearDown();
    }

    // The storage's request as its packet handler leaves it.
    static void Ask(int type, bool registration) {
        g_storePasswordMode = type;
        g_storePasswordIsNew = registration ? 1 : 0;
    }
    static Keypad* Open() { return dynamic_cast<Keypad*>(g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND)); }
    // Only the characters 0 to 9 may be given, as each is turned into a command by its distance
    // from '0'.
    static void Type(Keypad* keypad, const std::string& digits) {
        for (char digit : digits) {
            keypad->SendMsg(nullptr, UIM_COMMAND, Keypad::CMD_DIGIT0 + (digit - '0'), 0, 0, 0);
        }
    }
    static void Press(Keypad* keypad, int command) { keypad->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0); }
    // Invalidate comes first so that UpdateSurface paints even when nothing has changed since the
    // last draw.
    static void Draw(Keypad* keypad) {
        keypad->Invalidate();
        keypad->UpdateSurface(1);
    }
};

TEST_F(KeypadTest, TheDigitButtonsTakeTenDifferentSlotsAndRStaysInPlace) {
    std::set<std::vector<int>> orders;
    for (unsigned seed : {1u, 2u, 3u, 99u, 12345u}) {
        // Removes the keypad of the seed before, so that Open builds a new one with the new seed.
        // The seed has to be set before Open for the same reason.
        g_windowMgr.Reset();
        std::srand(seed);
        Keypad* keypad = Open();
        ASSERT_NE(keypad, nullptr);
        Draw(keypad);
        std::set<std::pair<int, int>> taken;
        std::vector<int> order;
        for (int digit = 0; digit < 10; ++digit) {
            const std::vector<UIBitmapButton*> buttons =
                testsupport::ChildrenWithId<UIBitmapButton>(*keypad, Keypad::CMD_DIGIT0 + digit);
            ASSERT_EQ(buttons.size(), 1u) << "one button per digit";
            const UIBitmapButton* button = buttons[0];
            // Stays -1 when the button stands at none of the positions in kSlots, which the check
            // after the loop reports.
            int slot = -1;
            for (int s = 0; s < Keypad::kSlotCount; ++s) {
                if (button->GetX() == Keypad::kSlots[s][0] && button->GetY() == Keypad::kSlots[s][1]) {
                    slot = s;
                }
            }
            EXPECT_GE(slot, 0) << "digit " << digit << " at " << button->GetX() << "," << button->GetY();
            // insert reports false for a position already in the set, that is, when two digits lie
            // on top of each other.
            EXPECT_TRUE(taken.insert({button->GetX(), button->GetY()}).second) << "digit " << digit << " shares";
            order.push_back(slot);
        }
        orders.insert(order);
        EXPECT_EQ(keypad->GetRestartButton()->GetX(), Keypad::kRestartX);
        EXPECT_EQ(keypad->GetRestartButton()->GetY(), Keypad::kRestartY);
        EXPECT_EQ(keypad->GetRestartButton()->GetId(), Keypad::CMD_RESTART);
    }
    // Two seeds may happen to give the same order, so the test asks only for more than one order
    // among the five.
    EXPECT_GT(orders.size(), 1u) << "the order follows rand()";
}

TEST_F(KeypadTest, RepeatedDrawsAndResetsKeepOneSetOfButtons) {
    for (bool registration : {false, true}) {
        g_windowMgr.Reset();
        Ask(registration ? 2 : 3, registration);
        Keypad* keypad = Open();
        ASSERT_NE(keypad, nullptr);
        Draw(keypad);
        const std::size_t children = keypad->GetChildren().size();
        // Ten digits, R, OK, Cancel and Change.
        EXPECT_EQ(children, 14u);
        // While registering, Change is parked at a negative x but remains a child, so the count is
        // 14 in both rounds.
        const bool changeShown = keypad->GetChangeButton()->GetX() >= 0;
        EXPECT_EQ(changeShown, !registration) << "no Change while a new password is being set";
        for (int k = 0; k < 5; ++k) {
            Draw(keypad);
        }
        // Restarting and starting a change may reshuffle or move the buttons but must not add a
        // second set, just like the repeated draws above.
        Press(keypad, Keypad::CMD_RESTART);
        Press(keypad, Keypad::CMD_CHANGE);
        EXPECT_EQ(keypad->GetChildren().size(), children);
    }
}

// The number is the count of digits times 100000000 plus their value: "1234" gives 4 * 100000000 +
// 1234 = 400001234. The count keeps leading zeros apart, so "00001234" differs from "1234" and "0"
// from an empty field. The largest, 899999999 for eight nines, still fits a signed 32-bit integer.
TEST_F(KeypadTest, TheNumberOfAFieldCountsItsDigits) {
    const struct {
        const char* digits;
        std::uint32_t number;
    } cases[] = {
        {"", 0u},
        {"0", 100000000u},
        {"1234", 400001234u},
        {"0000", 400000000u},
        {"9999", 400009999u},
        {"00001234", 800001234u},
        {"99999999", 899999999u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Keypad::NumberOfField(c.digits), c.number) << c.digits;
    }
    EXPECT_EQ(Keypad::NumberOfField("00001234") - Keypad::NumberOfField("1234"), 400000000u);
}

TEST_F(KeypadTest, MixingWithTheSeedWrapsInThirtyTwoBits) {
    const std::uint32_t n = 400001234u;
    auto request = [](bool mixing, bool range, bool login, std::uint32_t seed) {
        SPasswordRequest r;
        r.loginMixing = mixing;
        r.range = range;
        r.inLogin = login;
        r.seed = seed;
        return r;
    };
    // With mixing the number is xored with the complement of the seed: 0xFFFFFF00 flips the low
    // eight bits. With range set, a result of 0 or one too large is dropped and the plain number
    // kept; the seed ~n gives n ^ n = 0. Login without mixing adds the seed modulo 2^32, so
    // 0xFFFFFFFF takes one away. Outside login the seed is ignored.
    const struct {
        const char* what;
        SPasswordRequest request;
        std::uint32_t mixed;
    } cases[] = {
        {"xor with the seed's complement", request(true, false, true, 0xFFFFFF00u), n ^ 0xFFu},
        {"xor giving a large number", request(true, false, true, 0u), ~n},
        {"range: too large keeps the number", request(true, true, true, 0u), n},
        {"range: zero keeps the number", request(true, true, true, ~n), n},
        {"range: inside is mixed", request(true, true, true, 0xFFFFFF00u), n ^ 0xFFu},
        {"login without mixing adds the seed", request(false, false, true, 1000u), n + 1000u},
        {"the sum wraps", request(false, false, true, 0xFFFFFFFFu), n - 1u},
        {"the game sends the number", request(false, true, false, 12345u), n},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Keypad::MixNumber(n, c.request), c.mixed) << c.what;
    }
}

TEST_F(KeypadTest, ANinthDigitIsRefusedWithABox) {
    Keypad* keypad = nullptr;
    RunInMode(
        [&] {
            keypad = Open();
            ASSERT_NE(keypad, nullptr);
            Type(keypad, "12345678");
            // Eight digits are allowed, so the box must come with the ninth and not before.
            EXPECT_TRUE(BoxTexts().empty());
            Type(keypad, "9");
            // The ninth digit is dropped and the eight before it stay, unlike a refused OK, which
            // empties its field.
            EXPECT_STREQ(keypad->GetCurrentPassword(), "12345678");
            EXPECT_EQ(keypad->GetDigitsTyped(), 8);
        },
        MODE_GAME);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Four to eight digits."}));
}

TEST_F(KeypadTest, TheStagesLeadToTheAnswerOrBackWithTheirBoxes) {
    struct Step {
        std::string digits;
        int command; // pressed after the digits; 0: none
    };
    struct Case {
        const char* what;
        bool registration;
        std::vector<Step> steps;
        std::vector<std::string> boxes;
        bool answered;
        std::intptr_t first, type, second;
        int stage;           // when not answered
        const char* current; // when not answered
    };
    const int OK = CMD_OK;
    const int CHANGE = Keypad::CMD_CHANGE;
    const int R = Keypad::CMD_RESTART;
    const std::string len = "Four to eight digits.";
    const std::string differ = "The passwords differ.";
    // An OK on fewer than four digits shows the length box and keeps the stage; a confirmation
    // that differs goes back to stage 2. Registering starts at stage 2 and has no current
    // password, so its first number is 0. In "change" the stages run 1, 2, 3 and the answer has
    // type 2 with 400001111 for "1111". R goes back to where the round began: stage 1 in a change,
    // 2 when registering, 0 otherwise.
    const Case cases[] = {
        {"enter", false, {{"1234", OK}}, {}, true, 400001234, 3, 0, 0, nullptr},
        {"enter with Enter", false, {{"0042", Keypad::CMD_ENTER}}, {}, true, 400000042, 3, 0, 0, nullptr},
        {"too short", false, {{"123", OK}}, {len}, false, 0, 0, 0, 0, ""},
        {"register", true, {{"5678", OK}, {"5678", OK}}, {}, true, 0, 2, 400005678, 0, nullptr},
        {"register mismatch", true, {{"5678", OK}, {"5679", OK}}, {differ}, false, 0, 0, 0, 2, ""},
        {"change",
         false,
         {{"", CHANGE}, {"1111", OK}, {"22222", OK}, {"22222", OK}},
         {},
         true,
         400001111,
         2,
         500022222,
         0,
         nullptr},
        {"change, new too short keeps the current",
         false,
         {{"", CHANGE}, {"1111", OK}, {"22", OK}, {"2222", OK}, {"2222", OK}},
         {len},
         true,
         400001111,
         2,
         400002222,
         0,
         nullptr},
        {"change, confirmation too short",
         false,
         {{"", CHANGE}, {"1111", OK}, {"2222", OK}, {"2", OK}},
         {len},
         false,
         0,
         0,
         0,
         3,
         "1111"},
        {"R in stage 0 stays", false, {{"12", R}}, {}, false, 0, 0, 0, 0, ""},
        {"R after a change", false, {{"", CHANGE}, {"1111", OK}, {"", R}}, {}, false, 0, 0, 0, 1, ""},
        {"R while registering", true, {{"5678", OK}, {"5", R}}, {}, false, 0, 0, 0, 2, ""},
    };
    for (const Case& c : cases) {
        // Neither a window nor a box text may carry over, since each case compares the full list
        // of boxes.
        g_windowMgr.Reset();
        ClearBoxTexts();
        Ask(c.registration ? 2 : 3, c.registration);
        Keypad* keypad = nullptr;
        const auto requests = RunInMode(
            [&] {
                keypad = Open();
                ASSERT_NE(keypad, nullptr);
                EXPECT_EQ(keypad->GetStage(), c.registration ? 2 : 0);
                for (const Step& step : c.steps) {
                    Type(keypad, step.digits);
                    if (step.command != 0) {
                        Press(keypad, step.command);
                    }
                }
                // An answer closes the keypad at once, without OnProcess. Only an unanswered case
                // may go on to read keypad, which would otherwise point to a closed window.
                EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND) == nullptr, c.answered) << c.what;
                if (!c.answered) {
                    EXPECT_EQ(keypad->GetStage(), c.stage) << c.what;
                    // The line marks the field being typed: stages 0 and 1 share the first at 40,
                    // the new password is at 80 and the confirmation at 119.
                    EXPECT_EQ(keypad->GetLineY(), c.stage < 2 ? 40 : c.stage == 2 ? 80 : 119) << c.what;
                    EXPECT_STREQ(keypad->GetCurrentPassword(), c.current) << c.what;
                    EXPECT_STREQ(keypad->GetNewPassword(), "") << c.what;
                    EXPECT_STREQ(keypad->GetConfirmation(), "") << c.what;
                    EXPECT_EQ(keypad->GetDigitsTyped(), 0) << c.what;
                }
            },
            MODE_GAME);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        if (!c.answered) {
            EXPECT_EQ(Find(requests, gamemsg::MM_STORE_PASSWORD), nullptr) << c.what;
            continue;
        }
        // Exactly one message is wanted, so an answer sent twice fails as well as one not sent.
        ASSERT_EQ(MessagesOf(requests), std::vector<int>{gamemsg::MM_STORE_PASSWORD}) << c.what;
        EXPECT_EQ(requests[0].a, c.first) << c.what;
        EXPECT_EQ(requests[0].b, c.type) << c.what;
        // A change begins as type 3 and is answered as type 2, and the global has to follow.
        EXPECT_EQ(g_storePasswordMode, c.type) << c.what;
    }
}

TEST_F(KeypadTest, TheLoginModeMixesWithItsOwnSeed) {
    // The session's mark picks the way the seed is used. When it is set, the seed 0xFFFFFF00 gives
    // 400001234 ^ 0xFF; when it is 0, the seed is added: 400001234 + 1000 = 400002234.
    const struct {
        const char* what;
        std::uint8_t newerForm; // the session's second-password mark
        std::uint32_t seed;
        std::intptr_t sent;
    } cases[] = {
        {"the newer form mixes", 1, 0xFFFFFF00u, static_cast<std::int32_t>(400001234u ^ 0xFFu)},
        {"the older form adds", 0, 1000u, 400002234},
    };
    for (const auto& c : cases) {
        g_windowMgr.Reset();
        SLoginSession& session = g_gameState.m_loginSession;
        session.secondPassword = c.newerForm;
        session.secondPasswordValue = c.seed;
        session.passwordWndMode = 3;
        session.newSecondPassword = 0;
        const auto requests = RunInMode([&] {
            Keypad* keypad = Open();
            ASSERT_NE(keypad, nullptr);
            Type(keypad, "1234");
            Press(keypad, CMD_OK);
        });
        // In login the answer goes out as LM_SECOND_PASSWORD, not as the MM_STORE_PASSWORD of the
        // game.
        const Request* answer = Find(requests, LM_SECOND_PASSWORD);
        ASSERT_NE(answer, nullptr) << c.what;
        EXPECT_EQ(answer->a, c.sent) << c.what;
        EXPECT_EQ(answer->b, 3) << c.what;
    }
}

TEST_F(KeypadTest, CancelEndsTheLoginStepOrGoesBackToTheCharacterChoice) {
    // Cancel closes the keypad in every case; what follows depends on the mode. In login the
    // session's mark sends the cancel message, and sub-state 9 without the mark opens the
    // character choice; state 4 does neither. In the game the mark has no effect.
    const struct {
        const char* what;
        int mode;
        int subState;
        std::uint8_t loginMixing;
        bool cancelsStep;
        bool characterChoice;
    } cases[] = {
        {"login step", MODE_LOGIN, 0, 1, true, false},
        {"character choice", MODE_LOGIN, 9, 0, false, true},
        {"login, another state", MODE_LOGIN, 4, 0, false, false},
        {"game", MODE_GAME, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        g_windowMgr.Reset();
        g_gameState.m_loginSession.secondPassword = c.loginMixing;
        bool choice = false;
        const auto requests = RunInMode(
            [&] {
                Keypad* keypad = Open();
                ASSERT_NE(keypad, nullptr);
                Press(keypad, CMD_CANCEL);
                EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND), nullptr) << c.what;
                // Looked up while the mode is still running, as its windows need not outlast it.
                choice = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND) != nullptr;
            },
            c.mode, c.subState);
        EXPECT_EQ(Find(requests, Keypad::MSG_CANCEL_LOGIN_STEP) != nullptr, c.cancelsStep) << c.what;
        EXPECT_EQ(choice, c.characterChoice) << c.what;
    }
}

// tests/fixtures/ui/keypad_window.png: the keypad with rand() seeded, three digits typed.
TEST_F(KeypadTest, TheKeypadLooksAsItDid) {
    const std::string pad = std::string(kUIFolder) + "basic_interface\\btn_num";
    // Each digit its own shade, with a white bar as long as the digit is large.
    for (int digit = 0; digit <= 10; ++digit) {
        const std::string name = digit == 10 ? "R" : std::to_string(digit);
        // The shade grows by a fixed step per digit: 3 gives 0x302010 + 3 * 0x101808 = 0x605028.
        // Even index 10 gives 0xD11060, so the sum never reaches the alpha byte.
        std::vector<DWORD> face(26 * 26, 0xFF000000u | static_cast<DWORD>(0x302010 + 0x101808 * digit));
        // The bar lies in row 12 from x 3 and is two pixels wide per digit: none for 0, 14 for 7
        // and 20 for R, which ends at x 22 and stays inside the 26 pixels of the row.
        for (int x = 3; x < 3 + 2 * digit; ++x) {
            face[static_cast<std::size_t>(12 * 26 + x)] = 0xFFFFFFFFu;
        }
        // All three bitmaps of a button are alike, so the picture does not depend on the state a
        // button is drawn in.
        for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"}) {
            WriteBitmap(pad + name + suffix, 26, 26, face);
        }
    }
    for (const char* button : {"btn_ok", "btn_cancel", "btn_change"}) {
        for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"}) {
            WriteBitmap(std::string(kUIFolder) + button + suffix, 40, 18, std::vector<DWORD>(40 * 18, 0xFF5070A0u));
        }
    }
    LoadMessages({{1012, "Password"}, {1013, "New"}, {1014, "Again"}, {1017, "Storage password"}});
    // Must come before Open, so that the shuffle is the one in the stored picture. Another C
    // library's rand() may give another order for the same seed.
    std::srand(2026);
    Keypad* keypad = Open();
    ASSERT_NE(keypad, nullptr);
    keypad->InvalidateAll();
    keypad->UpdateSurface(1);
    Type(keypad, "123");
    // No Invalidate comes before this update: typing has to mark the window itself, or the digits
    // would be missing from the picture.
    keypad->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*keypad),
                                           TESSARAN_FIXTURE_DIR "/ui/keypad_window.png", {3, 40, false}));
}

} // namespace
