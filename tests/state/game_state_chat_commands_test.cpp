#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "state/recording_links.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using statetest::GameStateTest;

class ChatCommands : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        g_windowMgr.Reset();
    }
    void TearDown() override {
        g_clientInfo.ServerType = 0;
        g_clientInfo.ServiceType = 0;
        testsupport::ClearFakeModes();
        g_windowMgr.Reset();
        GameStateTest::TearDown();
    }
    // The message table with `texts` at their numbers.
    void LoadMessages(const std::vector<std::pair<int, std::string>>& texts) {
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
            file += line + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", file);
        LoadMsgStringTable();
    }

    struct Parsed {
        int result;
        int code;
        std::string args[3];
    };
    Parsed Parse(const char* line) {
        Parsed parsed{0, -7, {}};
        parsed.result = State().ParseChatCommand(line, parsed.code, parsed.args);
        return parsed;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(ChatCommands, TheTableHoldsEveryWordSortedWithTheFirstCodeOfARepeatedWordInFront) {
    LoadMessages({{544, "/\xB0\xA1\xC0\xA7\xB9\xD9\xC0\xA7"}, {566, "/thanks"}}); // /가위바위
    State().BuildChatCommands();
    EXPECT_EQ(State().m_chatCommands.size(), 295u);
    EXPECT_TRUE(std::is_sorted(State().m_chatCommands.begin(), State().m_chatCommands.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(State().FindChatCommand(c.word), c.code) << c.word;
    }
}

TEST_F(ChatCommands, TheGuildEditionHasNoShiftAndCtrlSwitches) {
    g_clientInfo.ServerType = 3;
    State().BuildChatCommands();
    EXPECT_EQ(State().m_chatCommands.size(), 291u);
    EXPECT_EQ(State().FindChatCommand("/noctrl"), 3);
    EXPECT_EQ(State().FindChatCommand("/ns"), 3);
}

TEST_F(ChatCommands, CommandListAndWindowShortcutsFollowTheService) {
    State().BuildChatCommands();
    ASSERT_EQ(State().m_commandListEntries.size(), 20u);
    EXPECT_EQ(State().m_commandListEntries.front(), (std::pair<std::string, int>{"/quanfa", 152}));
    EXPECT_EQ(State().m_commandListEntries.back(), (std::pair<std::string, int>{"/hunting", 169}));
    ASSERT_EQ(State().m_windowShortcuts.size(), 17u);
    EXPECT_EQ(State().m_windowShortcuts[1], (std::pair<std::string, int>{"Status", 'A'}));
    EXPECT_EQ(State().m_windowShortcutKeys[16], "Alt + J");
    g_clientInfo.ServiceType = 12;
    State().BuildChatCommands();
    EXPECT_EQ(State().m_windowShortcuts[1], (std::pair<std::string, int>{"Atributos", 'A'}));
    EXPECT_EQ(State().m_windowShortcuts.size(), 17u) << "built anew, not appended";
}

TEST_F(ChatCommands, LinesAreParsedIntoCodesAndArguments) {
    State().BuildChatCommands();
    struct Case {
        const char* line;
        int result;
        int code;
        std::vector<std::string> args;
    } cases[] = {
        {"hello there", 0, 0, {}},
        {"/HELP", -1, 14, {}},
        {"/b  shout it", 4, 1, {}},
        {"/kill now", 6, 4, {}},
        {"/\xC6\xC4\xB6\xF5\xB8\xBB hi", 8, 102, {}}, // /파란말 hi
        {"/deal", -1, 3, {}},
        {"/deal Trader", -1, 25, {"Trader"}},
        {"/deal two words", -1, 3, {}},
        {"/mm harbor", -1, 49, {"harbor", "0", "0"}},
        {"/mm harbor 10 20", -1, 49, {"harbor", "10", "20"}},
        {"/mm harbor 10", -1, 49, {"harbor", "0", "0"}},
        {"/gc hello  guild", -1, 57, {"hello  guild"}},
        {"/ex Bad Name", -1, 18, {"Bad Name"}},
        {"/ex", -1, 15, {}},
        {"/red a b", -1, 20, {"a b "}},
        {"/item red potion", -1, 48, {"red potion"}},
        {"/cmt a b c", -1, 63, {"a", "b", "c"}},
        {"/shift x y", -1, 96, {"x", "y"}},
        {"/showname", 0, 108, {}},
        {"/web http://x", 0, 208, {"http://x"}},
        {"/navi harbor 5", -1, 209, {"harbor", "5"}},
        {"/naviopen", -1, 217, {}},
        {"/nocosplay", -1, 239, {}},
        {"/sit", -1, 22, {}},
        {"/unknownword", -1, 3, {}},
        {"   ", -1, 3, {}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(parsed.result, c.result) << c.line;
        EXPECT_EQ(parsed.code, c.code) << c.line;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(parsed.args[i], i < c.args.size() ? c.args[i] : "") << c.line << " argument " << i;
        }
    }
    int code = 0;
    EXPECT_EQ(State().ParseChatCommand(nullptr, code, nullptr), -1);
    EXPECT_EQ(code, 3);
}

TEST_F(ChatCommands, TheFeeCommandIsNoCommandOnTheGuildEdition) {
    EXPECT_EQ(Parse("/\xBF\xE4\xB1\xDD").code, 101); // /요금
    g_clientInfo.ServerType = 3;
    const Parsed parsed = Parse("/\xBF\xE4\xB1\xDD"); // /요금
    EXPECT_EQ(parsed.result, 0);
    EXPECT_EQ(parsed.code, -7) << "no code is set";
}

TEST_F(ChatCommands, TheHiCommandLeavesTheWhisperNameAndStatRaisesAskTheGameMode) {
    EXPECT_EQ(Parse("/hi Friend some more").args[0], "Friend");
    EXPECT_EQ(g_windowMgr.GetLastWhisperName(), "some more ");
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        const Parsed parsed = Parse("/dex+ 5");
        EXPECT_EQ(parsed.code, 137);
        EXPECT_EQ(parsed.result, 0);
        EXPECT_EQ(Parse("/dex+").code, 3) << "without a number it is looked up";
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, 30);
    EXPECT_EQ(messages[0].a, 17);
    EXPECT_EQ(messages[0].b, 5);
}

TEST_F(ChatCommands, TheReducedEffectCommandTogglesBothSwitches) {
    LoadMessages({{687, "effects reduced"},
                  {688, "effects back"},
                  {698, "/\xC0\xCC\xC6\xE5\xC6\xAE\xC1\xD9\xC0\xCC\xB1\xE2"}}); // /이펙트줄이기
    EXPECT_EQ(Parse("/mineffect").result, 0);
    EXPECT_EQ(State().m_minEffect, 1);
    EXPECT_EQ(State().m_minEffect2, 1);
    const Parsed second = Parse("/\xC0\xCC\xC6\xE5\xC6\xAE\xC1\xD9\xC0\xCC\xB1\xE2"); // /이펙트줄이기
    EXPECT_EQ(second.code, 20);
    EXPECT_EQ(State().m_minEffect, 0);
    EXPECT_EQ(State().m_minEffect2, 0);
}

} // namespace
