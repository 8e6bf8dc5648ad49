// The game-mode messages that walk, talk to non-player characters, act and change the
// view: the requests as a scripted server receives them, their guards under a test clock,
// and the view changes.
#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "game_mode_fixture.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/login/login_mode.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using gamemodetest::GameModeTest;

// Takes ints so that byte values above 127 can be written without a narrowing error in the braces;
// each is cut to one char. A zero is kept as an ordinary byte, since the string carries its own
// length.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// Message arguments are integers, so structs, texts and floats travel as addresses. The object
// pointed to has to stay alive for the whole SendMsg call.
std::intptr_t Ptr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

// The game mode with its connection to a scripted server.
class MoveMsgWire : public GameModeTest {
protected:
    // The order matters: the network is up before the server is made, and the server exists before
    // the client connects to it. A failed ASSERT here skips the test body, but TearDown still
    // runs, so it has to cope with a half-built fixture.
    void SetUp() override {
        GameModeTest::SetUp();
        // Dropped before the connection is made, so that no key left by earlier use carries over.
        // The expected bytes below spell out the packet ids literally.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // Undoes SetUp in reverse: the client side closes first, then the server goes, then the
    // network, and the base fixture last. Resetting m_server is harmless even when SetUp stopped
    // before creating it.
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        GameModeTest::TearDown();
    }

    // What the server receives of everything sent so far.
    std::string Received() {
        // Requests may still sit in the send buffer, so they are pushed out before the server
        // reads. What is returned is used up: the tests also call this just to discard earlier
        // traffic, so that the next call shows only what was sent in between.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

// Runs a table of messages against one connection and compares the full packet of each. Multi-byte
// fields go low byte first, which is why ids such as 0x01020304 are used: a swapped order shows at
// once as anything other than 04 03 02 01.
TEST_F(MoveMsgWire, EachRequestReachesTheServerFieldByField) {
    // Longer than the text packet admits. The expected length field is 0x0171, or 369: 8 bytes of
    // header and actor id plus 361 characters, so the last 39 of the 400 are cut off.
    const std::string longText(400, 'v');
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The number and text cases name actor 77, and a nonzero id is sent only when that actor
        // is in the world.
        AddActor(mode, 77, 0.0f, 0.0f);
        Received(); // what the map entry sent
        // Only the id has to be recognisable in the packet; the 100 does not appear among the
        // expected bytes.
        const SNpcContact contact{0x01020304, 100, 1};
        // Each send is a stored call, so it runs only after the loop has reset the guards. The
        // walk packs two 10-bit coordinates and four zero bits into three bytes: 150 is 0010010110
        // and 210 is 0011010010, together 25 8D 20. Argument order and packet order can differ:
        // choice passes the pick before the id but sends the id first, and turn sends 1 as two
        // bytes before the 3. A text's length counts the header without a terminating zero, so
        // "tove" gives 8 + 4 = 12.
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"walk to a packed cell", [&] { mode.SendMsg(MM_MOVE_TO, 150, 210, 0, 0); },
             Bytes({0x5F, 0x03, 0x25, 0x8D, 0x20})},
            {"talk", [&] { mode.SendMsg(MM_CONTACT_NPC, Ptr(&contact), 0, 0, 0); },
             Bytes({0x90, 0x00, 0x04, 0x03, 0x02, 0x01, 0x01})},
            {"next", [&] { mode.SendMsg(MM_NPC_NEXT, 0x01020304, 0, 0, 0); },
             Bytes({0xB9, 0x00, 0x04, 0x03, 0x02, 0x01})},
            {"choice", [&] { mode.SendMsg(MM_NPC_CHOOSE, 3, 0x01020304, 0, 0); },
             Bytes({0xB8, 0x00, 0x04, 0x03, 0x02, 0x01, 0x03})},
            {"number", [&] { mode.SendMsg(MM_NPC_INPUT_NUMBER, 77, 0x11223344, 0, 0); },
             Bytes({0x43, 0x01, 77, 0, 0, 0, 0x44, 0x33, 0x22, 0x11})},
            {"text, the second one wins", [&] { mode.SendMsg(MM_NPC_INPUT_TEXT, 77, Ptr("jellop"), Ptr("tove"), 0); },
             Bytes({0xD5, 0x01, 12, 0, 77, 0, 0, 0}) + "tove"},
            {"text of 400 bytes", [&] { mode.SendMsg(MM_NPC_INPUT_TEXT, 77, Ptr(longText.c_str()), 0, 0); },
             Bytes({0xD5, 0x01, 0x71, 0x01, 77, 0, 0, 0}) + std::string(361, 'v')},
            {"close", [&] { mode.SendMsg(MM_NPC_CLOSE, 0x01020304, 0, 0, 0); },
             Bytes({0x46, 0x01, 0x04, 0x03, 0x02, 0x01})},
            {"emotion", [&] { mode.SendMsg(MM_EMOTION, 5, 0, 0, 0); }, Bytes({0xBF, 0x00, 5})},
            {"status request", [&] { mode.SendMsg(MM_REQ_STATUS, 0, 0, 0, 0); }, Bytes({0xBA, 0x00})},
            {"status raise", [&] { mode.SendMsg(MM_RAISE_STATUS, 13, 1, 0, 0); }, Bytes({0xBB, 0x00, 13, 0, 1})},
            {"restart", [&] { mode.SendMsg(MM_RESTART, 1, 0, 0, 0); }, Bytes({0xB2, 0x00, 1})},
            {"action", [&] { mode.SendMsg(MM_REQ_ACTION, 7, 0x0A0B0C0D, 0, 0); },
             Bytes({0x37, 0x04, 0x0D, 0x0C, 0x0B, 0x0A, 7})},
            {"turn", [&] { mode.SendMsg(MM_CHANGE_DIR, 3, 1, 0, 0); }, Bytes({0x61, 0x03, 1, 0, 3})},
            {"stop attacking", [&] { mode.SendMsg(MM_STOP_ATTACK, 0, 0, 0, 0); }, Bytes({0x18, 0x01})},
            {"quit", [&] { mode.SendMsg(MM_REQ_QUIT, 0, 0, 0, 0); }, Bytes({0x8A, 0x01, 0, 0})},
        };
        for (const auto& c : cases) {
            // An earlier case may leave a request waiting for its answer, which would silently
            // hold back a later one. Clearing both flags makes the cases independent of their
            // order.
            mode.m_statusRequestPending = 0;
            mode.m_emotionPending = 0;
            // Puts the last emotion well beyond the gap of 2,500 ms that emotions have to keep.
            mode.m_lastEmotionTime = m_clock.Now() - 10000;
            c.send();
            // Compared as hex so that a mismatch in unprintable bytes can be read in the test
            // output.
            EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(c.bytes)) << c.what;
        }
    });
}

TEST_F(MoveMsgWire, RequestsForMissingActorsStayHome) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        mode.SendMsg(MM_NPC_INPUT_NUMBER, 78, 5, 0, 0);
        mode.SendMsg(MM_NPC_INPUT_TEXT, 78, Ptr("tove"), 0, 0);
        EXPECT_EQ(Received(), "") << "no actor 78 in the world";
        // The third argument is 0 here, so the first text is the one sent; the length is 8 + 2 =
        // 10.
        mode.SendMsg(MM_NPC_INPUT_TEXT, 0, Ptr("ok"), 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xD5, 0x01, 10, 0, 0, 0, 0, 0}) + "ok"))
            << "id 0 needs no actor";

        // Establishes the precondition of the walk below, which is expected to go only because
        // nothing blocks it.
        EXPECT_FALSE(mode.IsBlockingWindowOpen());
        mode.SendMsg(MM_MOVE_TO, 10, 10, 0, 0);
        // Two bytes of packet id and three of packed cell.
        EXPECT_EQ(Received().size(), 5u) << "without a blocking window the walk goes";
    });
}

TEST_F(MoveMsgWire, AWarpPortalTakesOneClickAndOtherCharactersEvery) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        Received();
        // Apart from the id, the two contacts differ only in the second field, 45 against 100, so
        // that field decides which click rule applies.
        const SNpcContact portal{0x500, 45, 0};
        const SNpcContact guide{0x501, 100, 0};
        mode.SendMsg(MM_CONTACT_NPC, Ptr(&portal), 0, 0, 0);
        // One millisecond short of five seconds, so the second click still falls within the hold.
        m_clock.Advance(4999);
        mode.SendMsg(MM_CONTACT_NPC, Ptr(&portal), 0, 0, 0);
        // One contact request is 7 bytes, so 7 means that exactly one of the two clicks was sent.
        EXPECT_EQ(Received().size(), 7u) << "the second click on the portal is dropped";
        EXPECT_EQ(mode.m_walkHoldFlag, 1);
        // The hold still carries the time of the first click, 4,999 ms ago: a dropped click does
        // not renew it.
        EXPECT_EQ(mode.m_walkHoldTime, m_clock.Now() - 4999);

        mode.m_walkHoldFlag = 0; // the input step lets go of the hold
        mode.SendMsg(MM_CONTACT_NPC, Ptr(&guide), 0, 0, 0);
        mode.SendMsg(MM_CONTACT_NPC, Ptr(&guide), 0, 0, 0);
        EXPECT_EQ(Received().size(), 14u) << "an ordinary character takes every click";
        // Contacting the ordinary character does not start a hold, which is why its second click
        // also gets through and makes 2 x 7 = 14 bytes.
        EXPECT_EQ(mode.m_walkHoldFlag, 0);
    });
}

TEST_F(MoveMsgWire, EmotionsWaitForTheAnswerAndMoreThanTwoAndAHalfSeconds) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Opens the time gap in advance, so that the refusal of 93 can only come from the number
        // itself.
        mode.m_lastEmotionTime = m_clock.Now() - 10000;
        Received();
        mode.SendMsg(MM_EMOTION, 93, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "93 is no emotion";
        mode.SendMsg(MM_EMOTION, 1, 0, 0, 0);
        EXPECT_EQ(Received().size(), 3u);
        // 3,000 ms is already more than the gap needs, so the silence that follows is due to the
        // missing answer alone.
        m_clock.Advance(3000);
        mode.SendMsg(MM_EMOTION, 2, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "the first one is not answered yet";

        mode.SendMsg(MM_EMOTION_DONE, 0, 0, 0, 0);
        const DWORD sent = mode.m_lastEmotionTime;
        // Measures from the recorded time instead of adding up the earlier steps, so the clock
        // lands exactly on 2,500 ms. The limit itself is still refused and one millisecond more is
        // accepted: the comparison is strict.
        m_clock.Advance(2500 - (m_clock.Now() - sent));
        mode.SendMsg(MM_EMOTION, 2, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "2,500 ms after the last one";
        m_clock.Advance(1);
        mode.SendMsg(MM_EMOTION, 2, 0, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xBF, 0x00, 2}))) << "2,501 ms after";
    });
}

// A raise made under the lock sends nothing yet still marks a request as pending. Unlocking does
// not release it: both raises and plain status requests stay held until the pending flag is
// cleared.
TEST_F(MoveMsgWire, AStatusRaiseWhileInputIsLockedWaitsForTheAnswer) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        mode.m_inputLocked = 1;
        mode.SendMsg(MM_RAISE_STATUS, 13, 1, 0, 0);
        mode.m_inputLocked = 0;
        mode.SendMsg(MM_RAISE_STATUS, 13, 1, 0, 0);
        mode.SendMsg(MM_REQ_STATUS, 0, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "the locked raise holds every status request";
        EXPECT_EQ(mode.m_statusRequestPending, 1);

        mode.m_statusRequestPending = 0; // the answer arrived
        // Uses 14 instead of 13, so the bytes show that this is the new request and not the locked
        // one sent late.
        mode.SendMsg(MM_RAISE_STATUS, 14, 1, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xBB, 0x00, 14, 0, 1})));
        mode.SendMsg(MM_RAISE_STATUS, 14, 1, 0, 0);
        EXPECT_EQ(Received(), "") << "one request until its answer";
    });
}

// Actions 0 and 7 are refused, each with a line for the chat, while action 2 still goes out.
TEST_F(MoveMsgWire, ARestrictedPlayerSendsNoPlainActionButOthers) {
    // Builds entries 0 to 1885, each ended by # and a line break. All but the last are a dash, so
    // finding "not now" in the chat proves that entry 1885 was looked up.
    m_env.WriteData("msgStringTable.txt", [] {
        std::string table;
        for (int i = 0; i <= 1885; ++i) {
            table += (i == 1885 ? std::string("not now") : std::string("-")) + "#\r\n";
        }
        return table;
    }());
    LoadMsgStringTable();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        mode.GetWorld()->player->m_skillRestricted = 1;
        g_windowMgr.DeleteWindow(WID_NEWCHATWND); // the lines wait for the chat window
        // Emptied so that the count of 2 below covers just the two refused actions.
        g_windowMgr.m_chatLines.clear();
        Received();
        mode.SendMsg(MM_REQ_ACTION, 0, 55, 0, 0);
        mode.SendMsg(MM_REQ_ACTION, 7, 55, 0, 0);
        EXPECT_EQ(Received(), "");
        ASSERT_EQ(g_windowMgr.m_chatLines.size(), 2u);
        EXPECT_EQ(g_windowMgr.m_chatLines[0].text, "not now");
        EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0xFFu);
        mode.SendMsg(MM_REQ_ACTION, 2, 55, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0x37, 0x04, 55, 0, 0, 0, 2})));
    });
}

TEST_F(MoveMsgWire, TheQuitPromptClosesTheConnectionAsksAndReturnsToTheLogin) {
    // Entries count from 0, so the text of the prompt is entry 2.
    m_env.WriteData("msgStringTable.txt", "-#\r\n-#\r\nconnection lost#\r\n");
    LoadMsgStringTable();
    // Starts from a different state, so that the later check for the login input proves a change.
    g_firstLoginState = LS_CHAR_SELECT;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_sysQuit = 1; // the box answers at once
        mode.SendMsg(MM_QUIT_PROMPT, 0, 0, 0, 0);
        // Put back right after the message, so that the quit flag does not reach anything that
        // runs later.
        g_sysQuit = 0;
        EXPECT_TRUE(m_server->WaitForClientClose()) << "the socket is closed first";
        EXPECT_EQ(mode.m_walkHoldFlag, 1);
        EXPECT_EQ(mode.m_walkHoldTime, m_clock.Now());
        // The pointer is only used to read the caption and text; the cast gives null for any other
        // kind of window, and the ASSERT then ends the lambda before it is used.
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCaption(), "message");
        EXPECT_EQ(box->GetTextFormat(), "connection lost");
        std::vector<int> numbers;
        for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
            numbers.push_back(m.message);
        }
        // Guards the end() - 2 below, which would be out of range with fewer than two messages.
        // Only the last two are compared, so whatever was sent on entering the map does not
        // matter.
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(std::vector<int>(numbers.end() - 2, numbers.end()), (std::vector<int>{1, 141}));
        EXPECT_EQ(g_firstLoginState, LS_LOGIN_INPUT);
        EXPECT_EQ(mode.m_isRunning, 0);
    });
}

// What the run below saw; static, since a statement checked for its failures may not read
// the test's locals.
struct UnansweredPromptRun {
    int polls = 0;
    int result = 0;
    std::string boxText;
};
UnansweredPromptRun g_unansweredPrompt;

// Dispatches until the closed server is noticed; nobody answers the quit prompt it brings.
void DispatchUntilTheServerIsGone() {
    // The record is global and keeps its values between runs, so it starts afresh here.
    g_unansweredPrompt = UnansweredPromptRun();
    gamemodetest::RunInGameMode([](CGameMode& mode) {
        // Looks through the recorded mode messages for the quit prompt, which is the sign that the
        // loss was noticed.
        const auto prompted = [] {
            for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
                if (m.message == MM_QUIT_PROMPT) {
                    return true;
                }
            }
            return false;
        };
        // The close reaches the client with some delay, so packets are dispatched repeatedly with
        // a short pause. The cap of 500 rounds ends the loop after a second or a little more if
        // the prompt never comes.
        while (!prompted() && g_unansweredPrompt.polls < 500) {
            ++g_unansweredPrompt.polls;
            mode.DispatchPackets();
            SDL_Delay(2);
        }
        if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox())) {
            // Kept as a string so that the text can be checked after the game mode has ended.
            g_unansweredPrompt.boxText = box->GetTextFormat();
        }
        g_unansweredPrompt.result = g_windowMgr.GetModalResult();
    });
}

// The test's game mode watches its modal boxes: the quit prompt of a lost connection with
// nobody to answer fails the test and is cancelled, instead of running frames forever.
TEST_F(MoveMsgWire, AQuitPromptNobodyAnswersFailsTheTestInsteadOfWaiting) {
    m_env.WriteData("msgStringTable.txt", "-#\r\n-#\r\nconnection lost#\r\n");
    LoadMsgStringTable();
    // Closed before the mode starts, so the dispatch loop meets a connection that is already going
    // away.
    m_server->Close();
    // Passes only if the statement yields exactly one non-fatal failure and its text contains this
    // wording; no failure, or a second one, fails this test.
    EXPECT_NONFATAL_FAILURE(DispatchUntilTheServerIsGone(), "nobody to answer it: \"connection lost\"");
    EXPECT_LT(g_unansweredPrompt.polls, 500) << "the loss was noticed";
    EXPECT_EQ(g_unansweredPrompt.boxText, "connection lost");
    EXPECT_EQ(g_unansweredPrompt.result, CMD_CANCEL);
    int returns = 0;
    for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
        // Counts instead of searching, so that a return sent twice would also be caught.
        returns += m.message == MM_RETURN_TO_LOGIN ? 1 : 0;
    }
    EXPECT_EQ(returns, 1) << "a cancelled prompt returns to the login";
}

// The check for an existing extension ignores case: a name ending in .BMP is stored unchanged, and
// only the bare name gains .bmp.
TEST_F(GameModeTest, TheIllustrationNameGetsItsExtensionOnce) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        const struct {
            const char* name;
            int kind;
            const char* stored;
        } cases[] = {{"velmora_guard", 2, "velmora_guard.bmp"},
                     {"velmora_guard.BMP", 0, "velmora_guard.BMP"},
                     {"tove.bmp", 1, "tove.bmp"}};
        for (const auto& c : cases) {
            mode.SendMsg(MM_SET_ILLUST, Ptr(c.name), c.kind, 0, 0);
            EXPECT_EQ(mode.m_illustName, c.stored) << c.name;
            EXPECT_EQ(mode.m_illustKind, c.kind);
        }
        // Set by hand so that the closing message has something to clear; the kind is still 1 from
        // the last case.
        mode.m_clickBlocked = 1;
        mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_clickBlocked, 0);
        EXPECT_EQ(mode.m_illustKind, -1) << "closing the game windows drops the illustration";
    });
}

TEST_F(GameModeTest, TheCameraShakesByTheDurationCodeWhileTheQuakeOptionIsOn) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CView* view = mode.GetView();
        // Code 1 gives a short shake of 200. Any other code is the duration itself with a floor of
        // 650: 0, 300 and 649 are raised to 650, while 1000 stays.
        const struct {
            int code;
            int duration;
        } cases[] = {{1, 200}, {0, 650}, {300, 650}, {649, 650}, {650, 650}, {1000, 1000}};
        for (const auto& c : cases) {
            // Cleared for each code, so a shake left from the previous case cannot pass for a new
            // one.
            view->isShaking = 0;
            mode.SendMsg(MM_QUAKE_VIEW, c.code, 0, 0, 0);
            EXPECT_EQ(view->isShaking, 1) << c.code;
            EXPECT_EQ(view->shakeDuration, c.duration) << c.code;
            EXPECT_FLOAT_EQ(view->shakeAmp[0], 1.0f);
            EXPECT_FLOAT_EQ(view->shakeAmp[1], 0.24f);
            EXPECT_FLOAT_EQ(view->shakeAmp[2], 0.2f);
        }
        // Differ from the defaults checked above, and are passed as three separate addresses, not
        // as one array.
        const float amplitudes[3] = {2.0f, 0.5f, 0.25f};
        mode.SendMsg(MM_SET_QUAKE, Ptr(&amplitudes[0]), Ptr(&amplitudes[1]), Ptr(&amplitudes[2]), 0);
        EXPECT_FLOAT_EQ(view->shakeAmp[0], 2.0f);
        EXPECT_FLOAT_EQ(view->shakeAmp[2], 0.25f);

        view->isShaking = 0;
        g_gameState.m_optQuake = 0;
        // The same code started a shake in the table above, so the option is the only thing that
        // can stop it here.
        mode.SendMsg(MM_QUAKE_VIEW, 1000, 0, 0, 0);
        EXPECT_EQ(view->isShaking, 0) << "the quake option is off";
    });
}

TEST_F(GameModeTest, TheMusicMessageFollowsTheMusicSwitch) {
    g_setup.soundMode = 1; // the null output plays
    // Created after the sound mode is set, and checked below to be running in a nonzero mode, as
    // the music names mean little without it.
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CSoundMgr* sound = CSoundMgr::GetInstance();
        ASSERT_NE(sound->GetSoundMode(), 0);
        // Stops what is playing first, so that the name found after the message shows the message
        // started it.
        CSoundMgr::StopBGM();
        CSoundMgr::SetMusicOn(true);
        mode.SendMsg(MM_TOGGLE_BGM, 0, 0, 0, 0);
        EXPECT_EQ(sound->GetMusicName(), "bgm\\01.mp3") << "on: the music the map entry kept";
        CSoundMgr::SetMusicOn(false);
        mode.SendMsg(MM_TOGGLE_BGM, 0, 0, 0, 0);
        EXPECT_EQ(sound->GetMusicName(), "") << "off: stopped";
    });
    // The sound manager and the settings are global, so both are put back for the tests that
    // follow.
    CSoundMgr::DestroyInstance();
    ResetSetupSettings();
}

TEST_F(GameModeTest, ActorCellsStayInIdOrderAndAStopMovesTheActorsOneEntry) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Inserted out of order on purpose; the comparison below expects 10, 20, 30.
        for (const int id : {30, 10, 20, 40}) {
            mode.SendMsg(MM_SET_ACTOR_CELL, id, id + 1, id + 2, 0);
        }
        // A second cell for a known id replaces the first, so actor 20 goes from (21, 22) to (5,
        // 6) without a duplicate entry.
        mode.SendMsg(MM_SET_ACTOR_CELL, 20, 5, 6, 0);
        mode.SendMsg(MM_ERASE_ACTOR_CELL, 40, 0, 0, 0);
        // Erasing an id that has no entry changes nothing.
        mode.SendMsg(MM_ERASE_ACTOR_CELL, 99, 0, 0, 0);
        std::vector<std::pair<int, std::pair<int, int>>> cells(mode.m_actorCells.begin(), mode.m_actorCells.end());
        const std::vector<std::pair<int, std::pair<int, int>>> expected = {
            {10, {11, 12}}, {20, {5, 6}}, {30, {31, 32}}};
        EXPECT_EQ(cells, expected);
        EXPECT_TRUE(mode.IsCellOccupied(5, 6));
        EXPECT_FALSE(mode.IsCellOccupied(21, 22)) << "the stop moved actor 20's entry";
    });
}

TEST_F(GameModeTest, SmallStateMessagesSetTheirMembers) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.SendMsg(MM_SET_ACTOR_CELL, 7, 12, 34, 0);
        const std::vector<std::pair<int, std::pair<int, int>>> one = {{7, {12, 34}}};
        const std::vector<std::pair<int, std::pair<int, int>>> cells(mode.m_actorCells.begin(),
                                                                     mode.m_actorCells.end());
        EXPECT_EQ(cells, one);
        mode.SendMsg(MM_ERASE_ACTOR_CELL, 7, 0, 0, 0);
        mode.SendMsg(MM_ERASE_ACTOR_CELL, 8, 0, 0, 0);
        EXPECT_TRUE(mode.m_actorCells.empty());

        mode.m_attackTargetId = 5;
        mode.m_clickTargetId = 6;
        // The flag works in one direction only: setting it leaves both targets alone, while
        // clearing it also zeroes the attack and click targets.
        mode.SendMsg(MM_SET_ACTION_PENDING, 1, 0, 0, 0);
        EXPECT_EQ(mode.m_actionPending, 1);
        EXPECT_EQ(mode.m_attackTargetId, 5u) << "setting keeps the targets";
        mode.SendMsg(MM_SET_ACTION_PENDING, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_actionPending, 0);
        EXPECT_EQ(mode.m_attackTargetId, 0u);
        EXPECT_EQ(mode.m_clickTargetId, 0u);

        mode.m_emotionPending = 1;
        mode.SendMsg(MM_EMOTION_DONE, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_emotionPending, 0);
    });
}

TEST_F(GameModeTest, TheGaugeUnderThePlayerComesAndGoes) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        player->m_screenX = 300;
        player->m_screenY = 200;
        // The message is a toggle, so the test first makes sure that no gauge exists; otherwise
        // the next call would remove one instead of creating it.
        if (mode.m_playerGauge != nullptr) {
            mode.SendMsg(MM_TOGGLE_HP_GAUGE, 0, 0, 0, 0); // the one the map entry made
            ASSERT_EQ(mode.m_playerGauge, nullptr);
        }
        mode.SendMsg(MM_TOGGLE_HP_GAUGE, 0, 0, 0, 0);
        // Kept because the mode drops its own pointer on the second toggle, and the window manager
        // is asked about this one afterwards.
        UIWindow* gauge = mode.m_playerGauge;
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->GetWidth(), 60);
        EXPECT_EQ(gauge->GetHeight(), 9);
        // Centred under the player: 300 - 60 / 2 = 270.
        EXPECT_EQ(gauge->GetX(), 270);
        EXPECT_TRUE(g_windowMgr.IsInZList(gauge));
        EXPECT_EQ(g_windowMgr.GetZList().front(), gauge) << "at the bottom of the list";
        mode.SendMsg(MM_TOGGLE_HP_GAUGE, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_playerGauge, nullptr);
        // The window is only queued for deletion at this point, so the mode's pointer has to be
        // null already. The old pointer is passed for lookup and not dereferenced here.
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(gauge));
    });
}

TEST_F(GameModeTest, ReturningToTheLoginStartsAtTheLoginInput) {
    // Both globals start at values other than the expected ones, so the checks below show that the
    // message itself resets them.
    g_firstLoginState = LS_CHAR_SELECT;
    g_awaitAccountGreeting = 1;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_isRunning, 0) << "the switch ends the game mode's loop";
        EXPECT_EQ(g_firstLoginState, LS_LOGIN_INPUT);
        EXPECT_EQ(g_awaitAccountGreeting, 0);
    });
}

} // namespace
