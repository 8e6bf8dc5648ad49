/*
 * Checks how a line typed into the chat becomes a command code, a result and up to three
 * arguments. BuildChatCommands fills a sorted table of words, FindChatCommand looks a single word
 * up in it, and ParseChatCommand takes a whole line apart. Some commands also act at once, by
 * setting the chat text, flipping a switch or sending a message to the game mode. The server type
 * decides which words enter the table, so it must be set before the table is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "state/chat_command_words.h"
#include "state/recording_links.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "support/fake_sprite_name_tables.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using statetest::GameStateTest;

// These tests change global client settings, modes and the window manager, so the fixture puts
// them back around each test.
class ChatCommands : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        g_windowMgr.Reset();
    }
    void TearDown() override {
        // Client info is global, so an edition or service type chosen by one test would otherwise
        // change the words and results of the next.
        g_clientInfo.ServerType = 0;
        g_clientInfo.ServiceType = 0;
        testsupport::ClearFakeModes();
        g_windowMgr.Reset();
        GameStateTest::TearDown();
    }
    // The message table with `texts` at their numbers.
    void LoadMessages(const std::vector<std::pair<int, std::string>>& texts) {
        // A text is found by its line number, so the file needs a line for each number from 0 up
        // to the largest one asked for. Numbers 544 and 566 give 567 lines, and those without a
        // text hold "-".
        int last = 0;
        for (const auto& [id, text] : texts) {
            last = std::max(last, id);
        }
        std::vector<std::string> lines(static_cast<std::size_t>(last) + 1, "-");
        for (const auto& [id, text] : texts) {
            lines[static_cast<std::size_t>(id)] = text;
        }
        std::string file;
        for (const std::string& line : lines) {
            // Each entry ends with "#" and a line break, fillers included, to keep the numbering
            // intact.
            file += line + "#\r\n";
        }
        // The file has to be written before the load that reads it.
        m_env.WriteData("msgStringTable.txt", file);
        LoadMsgStringTable();
    }

    // What one call to ParseChatCommand gave back: its return value, the code and the three
    // argument slots it may fill.
    struct Parsed {
        int result;
        int code;
        std::string args[3];
    };
    Parsed Parse(const char* line) {
        // The code starts at -7, which no command uses here, so a test can see when the parser
        // left it unset.
        Parsed parsed{0, -7, {}};
        parsed.result = State().ParseChatCommand(line, parsed.code, parsed.args);
        return parsed;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(ChatCommands, TheTableHoldsEveryWordSortedWithTheFirstCodeOfARepeatedWordInFront) {
    // Two of the command words come from the message table, so the texts must be loaded before the
    // commands are built.
    LoadMessages({{544, "/\xB0\xA1\xC0\xA7\xB9\xD9\xC0\xA7"}, {566, "/thanks"}}); // /가위바위
    State().BuildChatCommands();
    EXPECT_EQ(State().m_chatCommands.size(), 295u);
    // Lowers ASCII letters only. The bytes of Hangul words lie outside A to Z and stay as they
    // are, as a two-byte character must not be changed by half.
    auto lowered = [](std::string word) {
        for (char& ch : word) {
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
        }
        return word;
    };
    // The order ignores ASCII case, and equal neighbours are allowed, since a word may be listed
    // more than once.
    EXPECT_TRUE(std::is_sorted(State().m_chatCommands.begin(), State().m_chatCommands.end(),
                               [&](const auto& a, const auto& b) { return lowered(a.first) < lowered(b.first); }));
    struct Case {
        const char* word;
        int code;
    } cases[] = {
        {"/help", 14},
        {"/\xA4\xB8", 6},
        {"/sit", 22},
        {"/\xBE\xC9\xB1\xE2", 22},
        {"/\xB0\xA1\xC0\xA7\xB9\xD9\xC0\xA7", 29}, // /ㅈ, /앉기, /가위바위
        {"/thanks", 77},
        {"/noctrl", 109},
        {"/monsterhp", 213},
        {"/nosuch", 3},
        {"/hel", 3},
        {"/wkwmd", 35},
        {"/WKWMD", 35},
        {"/eka", 33},
        {"/rlqma", 31},
    };
    // Code 3 stands for an unknown word. "/hel" gets it as well, so the beginning of a word is not
    // a match, while "/wkwmd" and "/WKWMD" both give 35.
    for (const Case& c : cases) {
        EXPECT_EQ(State().FindChatCommand(c.word), c.code) << c.word;
    }
}

TEST_F(ChatCommands, TheGuildEditionHasNoShiftAndCtrlSwitches) {
    // Must come before the build, which reads it to choose the words.
    g_clientInfo.ServerType = 3;
    State().BuildChatCommands();
    // Four fewer than the 295 of the full table: /ns, /noshift, /nc and /noctrl are left out.
    EXPECT_EQ(State().m_chatCommands.size(), 291u);
    EXPECT_EQ(State().FindChatCommand("/noctrl"), 3);
    EXPECT_EQ(State().FindChatCommand("/ns"), 3);
}

TEST_F(ChatCommands, TheCommandListIsBuiltAnewEachTime) {
    State().BuildChatCommands();
    ASSERT_EQ(State().m_commandListEntries.size(), 20u);
    EXPECT_EQ(State().m_commandListEntries.front(), (std::pair<std::string, int>{"/quanfa", 152}));
    EXPECT_EQ(State().m_commandListEntries.back(), (std::pair<std::string, int>{"/hunting", 169}));
    // A second build must leave 20 entries, not 40, in this separate list.
    State().BuildChatCommands();
    EXPECT_EQ(State().m_commandListEntries.size(), 20u) << "built anew, not appended";
}

TEST_F(ChatCommands, LinesAreParsedIntoCodesAndArguments) {
    State().BuildChatCommands();
    // Names of 24 and 25 bytes both have to arrive whole, so the parser does not shorten a name at
    // that length.
    const std::string name24(24, 'n');
    const std::string name25(25, 'n');
    const std::string exLine24 = "/ex " + name24;
    const std::string exLine25 = "/ex " + name25;
    struct Case {
        std::string line;
        // For commands that carry a message, this is the offset where the message starts. In "/b
        // shout it" the word takes 2 bytes and the spaces 2 more, hence 4; "/kill now" gives 6.
        // Ordinary text and plain looked-up words give 0. Lines with their arguments split off
        // give -1, as do blank ones.
        int result;
        // Ordinary text has code 0 and an unknown or malformed command has 3. The arguments can
        // decide the code: "/deal" takes exactly one name, so none or two give 3, and "/ex" is 15
        // alone but 18 with a name.
        int code;
        // How words are split depends on the command. "/mm" needs both coordinates, or both become
        // "0"; "/gc" keeps its inner double space; "/red" joins the words with a space after each
        // one; "/shift" drops those past the third.
        std::vector<std::string> args;
    } cases[] = {
        {"hello there", 0, 0, {}},
        {"/HELP", 0, 14, {}},
        {"/Help me", 0, 14, {}},
        {"/\xA4\xB8", 0, 6, {}}, // /ㅈ
        {"/Wkwmd", 0, 35, {}},
        {"/wKWMD", 0, 35, {}},
        {"/b  shout it", 4, 1, {}},
        {"/kill now", 6, 4, {}},
        {"/\xC6\xC4\xB6\xF5\xB8\xBB hi", 8, 102, {}}, // /파란말 hi
        {"/deal", 0, 3, {}},
        {"/deal Trader", -1, 25, {"Trader"}},
        {"/deal two words", 0, 3, {}},
        {"/mm harbor", -1, 49, {"harbor", "0", "0"}},
        {"/mm harbor 10 20", -1, 49, {"harbor", "10", "20"}},
        {"/mm harbor 10", -1, 49, {"harbor", "0", "0"}},
        {"/gc", 0, 3, {}},
        {"/gc hello  guild", -1, 57, {"hello  guild"}},
        {"/ex Bad Name", -1, 18, {"Bad Name"}},
        {exLine24, -1, 18, {name24}},
        {exLine25, -1, 18, {name25}},
        {"/ex", 0, 15, {}},
        {"/red a b", -1, 20, {"a b "}},
        {"/item red potion", -1, 48, {"red potion"}},
        {"/item \"red potion\"", -1, 48, {"red potion"}},
        {"/cmt a b c", -1, 63, {"a", "b", "c"}},
        {"/shift x y", -1, 96, {"x", "y"}},
        {"/shift a b c d e", -1, 96, {"a", "b", "c"}},
        {"/showname", 0, 108, {}},
        {"/web site.example", -1, 208, {"site.example"}},
        {"/web http://x", -1, 208, {"http:"}},
        {"/navi harbor 5/7", -1, 209, {"harbor", "5/7"}},
        {"/navi2 harbor 5/7 1/0/1", -1, 210, {"harbor", "5/7", "1/0/1"}},
        {"/navix harbor 5/7", 0, 3, {}},
        {"/naviopen", -1, 217, {}},
        {"/nocosplay", -1, 239, {}},
        {"/nocosplayer", 0, 3, {}},
        {"/sit", 0, 22, {}},
        {"/sit // a comment", 0, 22, {}},
        {"/unknownword", 0, 3, {}},
        {"   ", -1, 3, {}},
        {"//", -1, 3, {}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.line.c_str());
        EXPECT_EQ(parsed.result, c.result) << c.line;
        EXPECT_EQ(parsed.code, c.code) << c.line;
        // All three slots are compared, so one that a case does not list must be empty.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(parsed.args[i], i < c.args.size() ? c.args[i] : "") << c.line << " argument " << i;
        }
    }
    int code = 0;
    // A null line is answered with -1 and code 3 before the arguments are touched, which is why
    // their array may be null here too.
    EXPECT_EQ(State().ParseChatCommand(nullptr, code, nullptr), -1);
    EXPECT_EQ(code, 3);
}

TEST_F(ChatCommands, TheShiftAndCtrlWordsAreUnknownOnTheGuildEdition) {
    g_clientInfo.ServerType = 3;
    State().BuildChatCommands();
    for (const char* word : {"/ns", "/noshift", "/nc", "/noctrl"}) {
        EXPECT_EQ(Parse(word).code, 3) << word;
    }
    // The setting alone is not enough: the table holds the words chosen by its last build, so it
    // is built again before the word is expected back.
    g_clientInfo.ServerType = 0;
    State().BuildChatCommands();
    EXPECT_EQ(Parse("/ns").code, 105);
}

// The Hangul words of the header are the code-page-949 bytes of these words.
TEST_F(ChatCommands, TheHangulWordsAreCodePage949Bytes) {
    // Pairs the raw bytes of a constant with the same word in readable UTF-8, so a mistyped byte
    // shows up as a difference.
    struct Case {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {chatwords::kBroadcastB, "/ㅠ"},
        {chatwords::kLocalBroadcast, "/ㅣㅠ"},
        {chatwords::kNameBroadcast, "/ㅜㅠ"},
        {chatwords::kNameLocalBroadcast, "/ㅟㅠ"},
        {chatwords::kBlueBroadcast, "/파란말"},
        {chatwords::kLocalBlueBroadcast, "/지역파란말"},
        {chatwords::kVolume, "/ㅍ"},
        {chatwords::kMusicVolume, "/ㅠㅍ"},
        {chatwords::kBlock, "/차단"},
        {chatwords::kUnblock, "/해제"},
        {chatwords::kDeal, "/거래"},
        {chatwords::kExchange, "/교환"},
        {chatwords::kDealKeys, "/ㅇㄷ미"},
        {chatwords::kGuild, "/길드"},
        {chatwords::kBreakGuild, "/해체"},
        {chatwords::kOrganize, "/결성"},
        {chatwords::kRecruit, "/파티모집"},
        {chatwords::kBooking, "/모집리스트"},
        {chatwords::kMonster, "/몬스터"},
        {chatwords::kItem, "/아이템"},
        {chatwords::kMapMove, "/맵이동"},
        {chatwords::kExpel, "/제명"},
        {chatwords::kEmblem, "/엠블렘"},
        {chatwords::kEmblem2, "/앰블렘"},
        {chatwords::kFont, "/폰트"},
        {chatwords::kPlayTime, "/요금"},
        {chatwords::kShowName, "/이름표시"},
        {chatwords::kInvite, "/초대"},
        {chatwords::kGuildInvite, "/길드초대"},
        {chatwords::kCall, "/호출"},
        {chatwords::kChangeDress, "/환복"},
    };
    for (const Case& c : cases) {
        // The readable word is converted to code page 949 and compared byte by byte. Wrapping the
        // constant in a string compares contents, not pointers.
        EXPECT_EQ(std::string(c.bytes), spritetest::Cp949(c.utf8)) << c.utf8;
    }
    // The table's words: each of these with its code.
    struct TableCase {
        // Several words may share a code, as /주먹 and /바위 do with 40, so the table is checked word
        // by word and not code by code.
        const char* utf8;
        int code;
    } words[] = {
        {"/접속자", 6},
        {"/누구", 6},
        {"/ㅈ", 6},
        {"/좨", 6},
        {"/음악", 7},
        {"/ㅠ흐", 7},
        {"/이펙트", 8},
        {"/좌표", 9},
        {"/장소", 9},
        {"/나ㅑㅔ", 10},
        {"/효과음", 11},
        {"/ㅗ", 14},
        {"/차단", 15},
        {"/차단전부", 16},
        {"/해제전부", 17},
        {"/서기", 21},
        {"/ㄴㅅ뭉", 21},
        {"/앉기", 22},
        {"/냣", 22},
        {"/채팅방", 23},
        {"/촘ㅅ", 23},
        {"/ㅂ", 24},
        {"/탈퇴", 27},
        {"/ㄱ", 31},
        {"/가위", 39},
        {"/주먹", 40},
        {"/바위", 40},
        {"/보", 41},
        {"/샤ㅔ", 42},
        {"/기억", 43},
        {"/나ㅑㅣㅣ누메", 45},
        {"/스킬스냅", 45},
        {"/누메", 46},
        {"/스냅", 46},
        {"/ㅑㅅ드누메", 47},
        {"/아이템스냅", 47},
        {"/갈무리", 51},
        {"/ㄳ", 66},
        {"/하하", 69},
        {"/ㅇ", 69},
        {"/원츄", 72},
        {"/ㅊ", 72},
        {"/ㅎ", 74},
        {"/ㅊㅊ", 77},
        {"/킥", 81},
        {"/ㅋ", 81},
        {"/케케", 81},
        {"/끄덕", 85},
        {"/이모션", 86},
        {"/ㅉ", 123},
        {"/부", 127},
        {"/엠", 129},
        {"/ㅊㅋ", 133},
        {"/피", 134},
        {"/자동응답", 153},
        {"/한숨", 156},
        {"/시끌시끌", 158},
        {"/ㅗㅈ", 163},
        {"/호문지능", 164},
        {"/러브", 171},
        {"/용병지능", 174},
        {"/초대수락", 182},
        {"/초대거부", 183},
        {"/장비공개", 185},
        {"/전장", 186},
        {"/흠", 187},
        {"/멍", 188},
        {"/웁", 189},
        {"/웩", 190},
        {"/탈력", 191},
        {"/공황", 192},
        {"/위스퍼", 193},
        {"/상태정보", 201},
        {"/ㅡㅐㅜㄴㅅㄷ고ㅔ", 213},
    };
    State().BuildChatCommands();
    for (const TableCase& w : words) {
        // The converted word is a temporary that lives until the end of the full expression, long
        // enough for the lookup to read its pointer.
        EXPECT_EQ(State().FindChatCommand(spritetest::Cp949(w.utf8).c_str()), w.code) << w.utf8;
    }
}

TEST_F(ChatCommands, TheFeeCommandIsNoCommandForServiceType3) {
    EXPECT_EQ(Parse("/\xBF\xE4\xB1\xDD").code, 101); // /요금
    g_clientInfo.ServerType = 3;
    EXPECT_EQ(Parse("/\xBF\xE4\xB1\xDD").code, 101) << "the server type does not matter";
    g_clientInfo.ServerType = 0;
    // Here the service type matters, not the server type. The line gives result 0 and the code
    // variable is not written, so a caller has to set it beforehand.
    g_clientInfo.ServiceType = 3;
    const Parsed parsed = Parse("/\xBF\xE4\xB1\xDD"); // /요금
    EXPECT_EQ(parsed.result, 0);
    EXPECT_EQ(parsed.code, -7) << "no code is set";
}

TEST_F(ChatCommands, TheHiCommandSetsTheChatTextAndStatRaisesAskTheGameMode) {
    EXPECT_EQ(Parse("/hi Friend some more").args[0], "Friend");
    // The first word becomes the argument, while all the words go into the chat text with a space
    // after each, hence the one at the end.
    EXPECT_EQ(g_windowMgr.GetChatText(), "Friend some more ");
    g_windowMgr.SetChatText("kept");
    EXPECT_EQ(Parse("/hi").args[0], "");
    EXPECT_EQ(g_windowMgr.GetChatText(), "kept") << "without words the chat text stays";
    // Collects the messages that reach the game mode while the function runs. "/dex+" without a
    // number sends none, so four lines leave three messages.
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        const Parsed parsed = Parse("/dex+ 5");
        EXPECT_EQ(parsed.code, 137);
        EXPECT_EQ(parsed.result, 0);
        EXPECT_EQ(Parse("/dex+").code, 3) << "without a number it is looked up";
        Parse("/luk+ 2");
        Parse("/vit+ 1");
    });
    // Stops the test on a wrong count, as the loop below indexes three entries.
    ASSERT_EQ(messages.size(), 3u);
    // Each row holds the stat's number and the amount, in the order the commands ran: "/dex+ 5"
    // sends 17 and 5.
    const int expected[3][2] = {{17, 5}, {18, 2}, {15, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].message, 30);
        EXPECT_EQ(messages[i].a, expected[i][0]);
        EXPECT_EQ(messages[i].b, expected[i][1]);
    }
}

TEST_F(ChatCommands, TheReducedEffectCommandTogglesTheSwitch) {
    // Text 698 supplies the second word for this command, while the other two are the messages for
    // the switch going on and off.
    LoadMessages({{687, "effects reduced"},
                  {688, "effects back"},
                  {698, "/\xC0\xCC\xC6\xE5\xC6\xAE\xC1\xD9\xC0\xCC\xB1\xE2"}}); // /이펙트줄이기
    EXPECT_EQ(Parse("/mineffect").result, 0);
    EXPECT_EQ(State().m_minEffect, 1);
    // The localized word flips the same switch as "/mineffect", so it goes from 1 back to 0.
    const Parsed second = Parse("/\xC0\xCC\xC6\xE5\xC6\xAE\xC1\xD9\xC0\xCC\xB1\xE2"); // /이펙트줄이기
    EXPECT_EQ(second.code, 20);
    EXPECT_EQ(State().m_minEffect, 0);
}

} // namespace
