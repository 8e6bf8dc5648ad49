// Received whispers (0x97, 0x9DE) and the answers to the player's own (0x9DF).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../notices/chat_line_records.h"
#include "../notices/notice_fixture.h"
#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_chat_ids.h"
#include "packets/notices/notice_balloons.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using Message = testsupport::TestChatWindow::Message;

// Whisper packets are fed to a running game mode, and the tests follow each text to where it ends
// up: the chat window, an open whisper window, the balloon, the log file or an away reply. An
// answer to the player's own whisper carries neither name nor text, so SendWhisper must run before
// a result is fed; the mode then builds the line from what it kept. The guild store, away switch,
// greeting counter and log path are globals that the fixture resets, since a value left over would
// change the outcome of later tests.
const std::map<int, std::string> kTexts = {
    {148, " is not here"},        {149, " refused"}, {150, " refuses all"}, {917, "looks like a friend"},
    {919, "looks like a member"}, {941, "[away] "},
};

// This form has no sender id, so the lines expected from it show none. The privileged mark is 32
// bits wide here and one byte in 0x9DE.
std::vector<BYTE> Whisper97(const std::string& name, const std::string& text, std::uint32_t privileged = 0) {
    return PacketBuilder(0x97, true).Fixed(name, 24).U32(privileged).Text(text).Build();
}
std::vector<BYTE> Whisper9DE(std::uint32_t id, const std::string& name, const std::string& text, BYTE privileged = 0) {
    return PacketBuilder(0x9DE, true).U32(id).Fixed(name, 24).U8(privileged).Text(text).Build();
}
// The partner's id is the only thing the answer says about the other side; it appears in the echo
// line of a delivered whisper.
std::vector<BYTE> Result(BYTE result, std::uint32_t partner) {
    return PacketBuilder(0x9DF).U8(result).U32(partner).Build();
}

// A whisper window that keeps the lines it is given.
class RecordingWhisperWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // Message 37 hands over a line: the text pointer in a, the colour in b and the kind in c.
        // Other messages are not recorded, and the base class still gets every one.
        if (message == 37) {
            lines.push_back({reinterpret_cast<const char*>(a), static_cast<DWORD>(b), static_cast<int>(c)});
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<Line> lines;
};

// The player whispers `text` to `target`: the text typed in the chat line, the game mode
// sends it and keeps both for the server's answer.
void SendWhisper(CGameMode& mode, const std::string& target, const std::string& text) {
    // The message below passes only the target, so the text has to be in the chat line before it
    // is sent.
    g_windowMgr.SetChatText(text);
    mode.SendMsg(gamechat::MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>(target.c_str()), 0, 0, 0);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(mode.m_lastWhisperTarget, target);
    ASSERT_EQ(mode.m_lastWhisperText, text);
}

// The away replies the mode was asked to send.
int Replies() {
    // Counting does not empty the record, so a test that checks several whispers must clear the
    // mode messages between them.
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == 11 ? 1 : 0;
    }
    return count;
}

class WhisperPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        LoadMessages(kTexts);
        char name[CGameState::kNameBufferSize] = "Tove";
        g_gameState.SetPlayerName(name);
        g_guildInfoStore = CGuildInfoStore();
        g_greetingsAwaited = 0;
        g_awayMessageSwitch = 0;
        // The chat window outlives a test: its name list starts empty.
        if (testsupport::TestChatWindow* chat = Chat()) {
            // Without this, partners from an earlier test would show up in the check that each
            // name is listed once.
            chat->targetNames.clear();
            chat->selection = -1;
        }
    }
    void TearDown() override {
        g_greetingsAwaited = 0;
        g_awayMessageSwitch = 0;
        // Undoes what KeepLog put in place, so that later tests do not go on writing to its file.
        g_clientInfo.AdminAids.clear();
        g_chatLogPath.clear();
        g_guildInfoStore = CGuildInfoStore();
        NoticeTest::TearDown();
    }
    // Only the name is filled in, because whispers are matched to friends by name. The id shown in
    // a friend's line comes from the packet.
    static void AddFriend(const std::string& name) {
        SPartyMemberRecord record;
        record.name = name;
        g_gameState.AddFriend(record);
    }
    static void AddMember(const std::string& name) {
        SGuildMemberInfo member;
        member.characterName = name;
        g_guildInfoStore.m_members.push_back(member);
    }
    // Chat-log lines are written to a file of the test's folder.
    void KeepLog() {
        // The log is switched on by three things together: the player's id among AdminAids, a
        // path, and the auto-save flag. The old file is removed so that lines from an earlier run
        // are not counted.
        g_clientInfo.AdminAids = {static_cast<DWORD>(kOwnId)};
        g_chatLogPath = (std::filesystem::current_path() / "whisper-log.txt").string();
        std::filesystem::remove(g_chatLogPath);
        g_gameState.m_autoChatSave = 1;
    }
    // The number of lines written to the chat log.
    static int LoggedLines() {
        // A file that does not exist yet reads as empty and gives 0, so the count can be taken
        // before the first line is written.
        std::ifstream file(g_chatLogPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    static std::string Glyphs(std::uint32_t id) { return CGameState::NumberToGlyphString(id); }
};

TEST_F(WhisperPackets, ChatLinesAreTaggedBySender) {
    struct Case {
        const char* why;
        std::vector<BYTE> packet;
        std::string line;
        int kind;
    };
    AddFriend("Annabel");
    AddMember("Morgana");
    // The tag and the kind are chosen separately. Friend or guild membership decides the wording,
    // and the privileged mark turns kind 2 into 22, so a privileged friend keeps the friend tag
    // with kind 22. The mark counts when it is not zero, as the 7 shows. An id of 0 is left out of
    // the line.
    const std::vector<Case> cases = {
        {"0x97 never shows an id", Whisper97("Bob", "hi"), "( From Bob ) : hi", 2},
        {"a stranger with id 0", Whisper9DE(0, "Bob", "hi"), "( From Bob ) : hi", 2},
        {"a stranger with an id", Whisper9DE(77, "Bob", "hi"), "( From Bob [" + Glyphs(77) + "] ) : hi", 2},
        {"a friend", Whisper9DE(5, "Annabel", "yo"), "[ Friend Annabel (" + Glyphs(5) + ") ] : yo", 2},
        {"a friend by 0x97", Whisper97("Annabel", "yo"), "[ Friend Annabel ] : yo", 2},
        {"a guild member", Whisper9DE(6, "Morgana", "hey"), "[ Member Morgana (" + Glyphs(6) + ") ] : hey", 2},
        {"a privileged sender", Whisper9DE(9, "GM", "rules", 1), "[ GM (" + Glyphs(9) + ") ] : rules", 22},
        {"a privileged friend stays a friend", Whisper97("Annabel", "x", 7), "[ Friend Annabel ] : x", 22},
        {"an empty text", PacketBuilder(0x97, true).Fixed("Bob", 24).U32(0).Build(), "( From Bob ) : ", 2},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // Each whisper gets its own time. The balloon's time then equals the current one only
            // if this very packet set it; a time left by an earlier case is at least 10 behind.
            m_clock.Advance(10);
            Feed(mode, c.packet);
            const std::vector<Message> messages = TakeMessages();
            const std::string speaker = c.line.find("Annabel") != std::string::npos   ? "Annabel"
                                        : c.line.find("Morgana") != std::string::npos ? "Morgana"
                                        : c.line.find("GM") != std::string::npos      ? "GM"
                                                                                      : "Bob";
            EXPECT_EQ(ChatLines(messages),
                      (std::vector<ChatLine>{{UIM_ADDCHATLINE, c.line, 0x0000FFFF, c.kind, speaker}}))
                << c.why;
            EXPECT_EQ(Shows(messages), 1) << c.why;
            EXPECT_EQ(mode.m_timedWindowBTime == m_clock.Now(), c.kind == 22)
                << c.why << ": the balloon only for privileged";
        }
        const std::vector<std::string>& names = Chat()->targetNames;
        // Bob whispers in four cases and Annabel in three, yet each is listed once, in the order
        // of first contact.
        EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Annabel", "Morgana", "GM"})) << "each partner once";
    });
}

TEST_F(WhisperPackets, ANameFieldWithoutItsZeroIsCutTo23Characters) {
    const std::string name(23, 'z');
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The 23 letters and the "y" fill all 24 bytes, so there is no closing zero. The last byte
        // is given up for it, and both the line and the speaker name lose the "y".
        Feed(mode, Whisper97(name + "y", "hi"));
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "( From " + name + " ) : hi", 0x0000FFFF, 2, name}}));
    });
}

TEST_F(WhisperPackets, LookAlikeNamesAreWarnedInBothLists) {
    AddFriend("Annika");
    AddMember("Morten");
    struct Case {
        std::string name;
        std::string warning;
    };
    // Each name has the length of the known one and differs in a single letter: "Annlka" for
    // "Annika", "Mortem" for "Morten". The warning goes to both lists before the whisper itself,
    // which is still shown.
    for (const Case& c : {Case{"Annlka", "looks like a friend"}, Case{"Mortem", "looks like a member"}}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Whisper97(c.name, "psst"));
            EXPECT_EQ(
                ChatLines(TakeMessages()),
                (std::vector<ChatLine>{{UIM_ADDCHATLINE, c.warning, 0x0000FFFF, 0, ""},
                                       {UIM_ADDCHATLINE2, c.warning, 0x0000FFFF, 0, ""},
                                       {UIM_ADDCHATLINE, "( From " + c.name + " ) : psst", 0x0000FFFF, 2, c.name}}))
                << c.name;
        });
    }
}

TEST_F(WhisperPackets, BlockedNamesAreDroppedUnlessPrivileged) {
    g_gameState.AddExcludedName("Pest");
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The away reply is switched on so that its absence means something: with the switch off,
        // the count of replies would be 0 anyway.
        g_awayMessageSwitch = 1;
        Feed(mode, Whisper97("Pest", "buy gold"));
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_EQ(mode.m_timedWindowB, nullptr);
        EXPECT_EQ(Replies(), 0) << "no away reply either";

        m_clock.Advance(10);
        // The same blocked name gets through once the privileged mark is set, and its text goes to
        // the balloon as well as to the chat window.
        Feed(mode, Whisper9DE(3, "Pest", "server restart", 1));
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{
                      {UIM_ADDCHATLINE, "[ Pest (" + Glyphs(3) + ") ] : server restart", 0x0000FFFF, 22, "Pest"}}));
        UITransBalloonText* balloon = mode.m_timedWindowB;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLine(0), "[ Pest (" + Glyphs(3) + ") ] : server restart");
        EXPECT_EQ(balloon->m_fontColor, 0x0000FFFFu);
        EXPECT_EQ(balloon->GetY(), 51);
        EXPECT_EQ(mode.m_timedWindowBTime, m_clock.Now());
    });
}

TEST_F(WhisperPackets, AnOpenWhisperWindowTakesTheLineAlone) {
    AddFriend("Ann");
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        auto* window = new RecordingWhisperWindow;
        g_windowMgr.AddWindow(window);
        g_windowMgr.RegisterWhisperWindow("Ann", window);
        Feed(mode, Whisper9DE(5, "Ann", "over here"));
        // In the whisper window the line is just name and text. Neither the friend tag nor the id
        // 5 appears, although Ann is a friend and the packet carries an id.
        EXPECT_EQ(window->lines, (std::vector<Line>{{"Ann : over here", 0x00222222, 2}}));
        EXPECT_TRUE(ChatLines(TakeMessages()).empty()) << "the chat window gets nothing";

        Feed(mode, Whisper9DE(5, "Ann", "<b>look", 1));
        ASSERT_NE(mode.m_timedWindowB, nullptr) << "a privileged one also shows the balloon";
        EXPECT_EQ(mode.m_timedWindowB->GetLine(0), "[ Ann ] : <b>look");
        // The name is registered with the global window manager, so it is taken out again before
        // other tests whisper with the same name.
        g_windowMgr.UnregisterWhisperWindow("Ann");
    });
}

TEST_F(WhisperPackets, TheAwayReplyAnswersEveryWhisperButAnotherReply) {
    g_gameState.m_awayMessageText = "back at six";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_awayMessageSwitch = 1;
        struct Case {
            std::string name;
            std::string text;
            bool answered;
        };
        // A reply is text 941 followed by the player's away text. An incoming whisper that begins
        // with text 941 is therefore taken for a reply and not answered; otherwise two players who
        // are both away would keep answering each other.
        const Case cases[] = {
            {"Bob", "hello?", true},
            {"Bob", "[away] gone fishing", false},
            {"Tove", "talking to myself", true}, // the own name shows nothing but is answered
        };
        for (const Case& c : cases) {
            // The reply count covers the whole record, and the target stays set after a reply.
            // Without clearing, the first whisper from Bob would be counted again in the second
            // case.
            gamemodetest::ModeMessages().clear();
            mode.m_lastWhisperTarget.clear();
            mode.m_lastWhisperText.clear();
            Feed(mode, Whisper97(c.name, c.text));
            EXPECT_EQ(Replies(), c.answered ? 1 : 0) << c.text;
            if (c.answered && c.name != "Tove") {
                EXPECT_EQ(mode.m_lastWhisperTarget, c.name);
                EXPECT_EQ(mode.m_lastWhisperText, "[away] back at six");
            }
        }
        // Drops the chat output of the three cases, so that the check below sees only the last
        // whisper.
        TakeMessages();
        g_awayMessageSwitch = 0;
        Feed(mode, Whisper97("Tove", "quiet"));
        EXPECT_TRUE(ChatLines(TakeMessages()).empty()) << "the own name shows nothing in the chat window";
    });
}

TEST_F(WhisperPackets, WhispersAreLoggedWhenTheLogIsKept) {
    KeepLog();
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Whisper97("Bob", "note this"));
        Feed(mode, Whisper97("Tove", "not this"));
        // One line for two whispers: the one under the player's own name is not logged.
        EXPECT_EQ(LoggedLines(), 1);
    });
}

TEST_F(WhisperPackets, ResultsShowEchoesAndFailures) {
    AddFriend("Ann");
    struct Case {
        BYTE result;
        std::string target;
        ChatLine line;
        int shows;
        int logged;
    };
    // Results 1 to 3 pick texts 148 to 150. An unlisted code such as 9 shows the same line as 1
    // but is logged, as a delivered whisper is, while 1 to 3 are not. Only delivery brings up the
    // chat.
    const std::vector<Case> cases = {
        {0, "Bob", {UIM_ADDCHATLINE, "( To Bob (" + Glyphs(44) + ") ) : hi there", 0x0000FFFF, 2, "Bob"}, 1, 1},
        {0, "Ann", {UIM_ADDCHATLINE, "[ To Ann (" + Glyphs(44) + ") ] : hi there", 0x0000FFFF, 2, "Ann"}, 1, 1},
        {1, "Bob", {UIM_ADDCHATLINE, "(Bob) is not here", 0x0000FFFF, 2, ""}, 0, 0},
        {2, "Bob", {UIM_ADDCHATLINE, "(Bob) refused", 0x0000FFFF, 2, ""}, 0, 0},
        {3, "Bob", {UIM_ADDCHATLINE, "(Bob) refuses all", 0x0000FFFF, 2, ""}, 0, 0},
        {9, "Bob", {UIM_ADDCHATLINE, "(Bob) is not here", 0x0000FFFF, 2, ""}, 0, 1},
    };
    KeepLog();
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SendWhisper(mode, c.target, "hi there");
            TakeMessages();
            // The log file is started once for all cases and keeps growing, so each case compares
            // the count before and after its own packet.
            const int logged = LoggedLines();
            Feed(mode, Result(c.result, 44));
            const std::vector<Message> messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), std::vector<ChatLine>{c.line}) << int(c.result);
            EXPECT_EQ(Shows(messages), c.shows) << int(c.result);
            EXPECT_EQ(LoggedLines() - logged, c.logged) << int(c.result);
        });
    }
}

TEST_F(WhisperPackets, TheQuietCounterHidesGreetingAnswersOnly) {
    KeepLog();
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SendWhisper(mode, "Bob", "hi");
        TakeMessages();
        const int logged = LoggedLines();
        // One whisper serves all four results. The counter goes from 3 to 2 with result 0 and to 1
        // with result 1, both without a line. Results 2 and 9 then leave it at 1 and do show
        // theirs, which proves that a counter above zero does not hide them.
        g_greetingsAwaited = 3;
        Feed(mode, Result(0, 0));
        EXPECT_EQ(g_greetingsAwaited, 2);
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        EXPECT_EQ(LoggedLines(), logged + 1) << "the echo is still logged";
        Feed(mode, Result(1, 0));
        EXPECT_EQ(g_greetingsAwaited, 1);
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        Feed(mode, Result(2, 0));
        EXPECT_EQ(g_greetingsAwaited, 1) << "a refusal is always shown";
        EXPECT_EQ(ChatLines(TakeMessages()).size(), 1u);
        Feed(mode, Result(9, 0));
        EXPECT_EQ(g_greetingsAwaited, 1);
        EXPECT_EQ(ChatLines(TakeMessages()).size(), 1u);
    });
}

TEST_F(WhisperPackets, TheEchoGoesToThePartnersWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        auto* window = new RecordingWhisperWindow;
        g_windowMgr.AddWindow(window);
        g_windowMgr.RegisterWhisperWindow("Bob", window);
        SendWhisper(mode, "Bob", "see you");
        TakeMessages();
        Feed(mode, Result(0, 12));
        // The echo names the player, not the partner, and has a colour of its own: 0x00007800,
        // where a received line has 0x00222222. The partner's id 12 is not shown.
        EXPECT_EQ(window->lines, (std::vector<Line>{{"Tove : see you", 0x00007800, 2}}));
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        g_windowMgr.UnregisterWhisperWindow("Bob");
    });
}

} // namespace
