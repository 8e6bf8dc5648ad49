// The chat window's files: the tab-table file byte for byte and read back through the
// start-up scripts' callbacks, and the chat logs of every tab and separate window.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell_wiring.h"
#include "chat_window_fixture.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"

namespace {

using chattest::ChatWindowTest;

// Reads in binary mode, so that CRLF can be checked byte for byte. A file that does not exist
// gives an empty string, so a test that looks for content also notices a missing file.
std::string ReadHostFile(const std::string& gamePath) {
    std::ifstream in(platform::MapPath(gamePath), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Option names count from 1 and array indexes from 0, so {0, 21} sets option1 and option22 to 1
// and the other twenty to 0.
std::string Options(std::initializer_list<int> on) {
    std::string out;
    for (int k = 1; k <= 22; ++k) {
        const bool set = std::find(on.begin(), on.end(), k - 1) != on.end();
        out += "\toption" + std::to_string(k) + " = " + (set ? "1" : "0") + ",\r\n";
    }
    return out;
}

TEST_F(ChatWindowTest, TheTabTableFileHoldsTwoDockedTabsAndOneSeparateWindowByteForByte) {
    // Docked tabs come first in the file and the separate window carries on the numbering as
    // ChatSubWnd_3. Docked tabs have zero for place and size, state "On" and the name in long
    // brackets, while the separate window has its own rectangle, state "Off" and a quoted name.
    AddTab(true, Tab("Main", {0, 21}));
    AddTab(true, Tab("Party", {1}));
    AddTab(false, Tab("Trade", {4}, 120, 340, 312, 106));
    g_gameState.m_canDragWnd = 1;
    ASSERT_TRUE(UINewChatWnd::WriteTabTableFile());
    const std::string expected = "CanDragWnd = 1\r\n\r\n"
                                 "ChatSubWnd_1 = {\r\n\tXPos = 0,\r\n\tYPos = 0,\r\n\tWidth = 0,\r\n\tHeight = 0,\r\n"
                                 "\tTabState = \"On\",\r\n\tTabName = [[Main]],\r\n" +
                                 Options({0, 21}) +
                                 "}\r\n\r\n"
                                 "ChatSubWnd_2 = {\r\n\tXPos = 0,\r\n\tYPos = 0,\r\n\tWidth = 0,\r\n\tHeight = 0,\r\n"
                                 "\tTabState = \"On\",\r\n\tTabName = [[Party]],\r\n" +
                                 Options({1}) +
                                 "}\r\n\r\n"
                                 "ChatSubWnd_3 = {\r\n\tXPos = 120,\r\n\tYPos = 340,\r\n\tWidth = 312,\r\n"
                                 "\tHeight = 106,\r\n\tTabState = \"Off\",\r\n\tTabName = \"Trade\",\r\n" +
                                 Options({4}) + "}\r\n\r\n";
    EXPECT_EQ(ReadHostFile("SaveData\\ChatWndInfo_U.lua"), expected);

    // A second write with another value replaces the file rather than adding to it, so the new
    // setting is found at the very start.
    g_gameState.m_canDragWnd = 2;
    ASSERT_TRUE(UINewChatWnd::WriteTabTableFile());
    EXPECT_EQ(ReadHostFile("SaveData\\ChatWndInfo_U.lua").substr(0, 18), "CanDragWnd = 0\r\n\r\n")
        << "only exactly 1 is written as 1";
}

TEST_F(ChatWindowTest, TheChatWindowWritesTheFileWhenItGoes) {
    AddTab(true, Tab("Main", {0}));
    ASSERT_NE(MakeChat(), nullptr);
    // Renamed after the chat window was made, so the new name can only reach the file if the write
    // happens when the window goes.
    g_gameState.m_chatTabs.Find(true, 0)->TabName = "Renamed";
    // Resetting the manager takes the chat window down. The test itself does not call the write.
    g_windowMgr.Reset();
    EXPECT_NE(ReadHostFile("SaveData\\ChatWndInfo_U.lua").find("TabName = [[Renamed]]"), std::string::npos);
}

// The default tab script of the data: it hands every saved table to the callbacks.
constexpr char kTabScript[] = R"(
for i = 1, 12 do
    local t = _G["ChatSubWnd_" .. i]
    if type(t) == "table" then
        local key = SetSubChatWndList(t.TabState, t.TabName, t.XPos, t.YPos, t.Width, t.Height)
        for k = 1, 22 do
            SetSubChatWndOption(t.TabState, key, k, t["option" .. k] or 0)
        end
    end
end
)";

// Saves the tab tables, empties them and fills them again from the file through Lua. The callbacks
// the tab script calls are installed after the base set-up and removed before the base clean-up.
class TabTableReadBack : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        InstallStartupLinks();
    }
    void TearDown() override {
        RemoveStartupLinks();
        ChatWindowTest::TearDown();
    }
    // Writes the tables, empties them and runs the saved file and the tab script as
    // start-up does.
    void WriteAndReadBack() {
        ASSERT_TRUE(UINewChatWnd::WriteTabTableFile());
        // Emptied, so that tabs found later can only come from the file.
        g_gameState.m_chatTabs.Clear();
        CLuaHost lua;
        lua.Open();
        // The saved file runs first because it defines the ChatSubWnd_ tables, which the tab
        // script then reads from _G in the same Lua state.
        ASSERT_TRUE(lua.LoadScript("SaveData\\ChatWndInfo_U", false, true, CLuaHost::ScriptAccess::Restricted))
            << ReadHostFile("SaveData\\ChatWndInfo_U.lua");
        // luaL_dostring returns 0 on success and otherwise leaves its error text on top of the
        // stack, which is printed here.
        ASSERT_EQ(luaL_dostring(lua.GetState(), kTabScript), 0) << lua_tostring(lua.GetState(), -1);
    }
};

TEST_F(TabTableReadBack, HostileNamesComeBackExactlyAndNothingElseRuns) {
    // These names would upset a careless quoting. "]]" closes a long bracket early, "]=]" closes
    // the next level too, and "end]" would run into the closing bracket. Lua also turns a CRLF
    // inside long brackets into a single line feed, which would change the name.
    const std::vector<std::string> docked = {"plain",      "a]]b",          "end]",  "]]",         "x]=]y]]",
                                             "[[nested]]", "line\r\nbreak", "\"q\"", "back\\slash"};
    // Tries to close both a quoted string and a long bracket and then to call os.exit(). If that
    // ran, the test program would end.
    const std::string undocked = "\"]] os.exit() --\\\n";
    for (const std::string& name : docked) {
        AddTab(true, Tab(name, {2}));
    }
    AddTab(false, Tab(undocked, {3}, 5, 6, 300, 95));
    WriteAndReadBack();
    // Nine docked tabs and one separate window fill the limit of ten exactly.
    ASSERT_EQ(g_gameState.m_chatTabs.Count(true), static_cast<int>(docked.size()));
    for (std::size_t i = 0; i < docked.size(); ++i) {
        const ChatTabInfo* info = g_gameState.m_chatTabs.Find(true, static_cast<int>(i));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->TabName, docked[i]);
        // Option 2 was set and option 3 was not, so a shift by one between the array and the
        // numbers in the file would fail here.
        EXPECT_EQ(info->options[2], 1) << docked[i];
        EXPECT_EQ(info->options[3], 0) << docked[i];
    }
    ASSERT_EQ(g_gameState.m_chatTabs.Count(false), 1);
    const ChatTabInfo* window = g_gameState.m_chatTabs.Find(false, 0);
    EXPECT_EQ(window->TabName, undocked);
    EXPECT_EQ(window->XPos, 5);
    EXPECT_EQ(window->YPos, 6);
    EXPECT_EQ(window->options[3], 1);
}

TEST_F(TabTableReadBack, TheStartUpCallbacksKeepTheLimitOfTen) {
    for (int i = 0; i < 10; ++i) {
        // Even numbers are docked and odd ones separate, five of each.
        AddTab(i % 2 == 0, Tab("T" + std::to_string(i), {0}));
    }
    ASSERT_TRUE(UINewChatWnd::WriteTabTableFile());
    // The saved file holds ten tables. An eleventh is added by hand, and the tab script would pass
    // it on because it tries numbers up to 12.
    std::string text = ReadHostFile("SaveData\\ChatWndInfo_U.lua");
    text +=
        "ChatSubWnd_11 = { TabState = \"On\", TabName = \"eleventh\", XPos = 0, YPos = 0, Width = 0, Height = 0 }\r\n";
    m_env.WriteFile("SaveData/ChatWndInfo_U.lua", text);
    g_gameState.m_chatTabs.Clear();
    CLuaHost lua;
    lua.Open();
    ASSERT_TRUE(lua.LoadScript("SaveData\\ChatWndInfo_U", false, true, CLuaHost::ScriptAccess::Restricted));
    ASSERT_EQ(luaL_dostring(lua.GetState(), kTabScript), 0) << lua_tostring(lua.GetState(), -1);
    // The extra tab asks to be docked, so the docked count staying at 5 shows that it was turned
    // away and did not push out another.
    EXPECT_EQ(g_gameState.m_chatTabs.Total(), 10);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(true), 5);
}

TEST_F(ChatWindowTest, AFailedWriteKeepsThePreviousFile) {
    AddTab(true, Tab("Main", {0}));
    ASSERT_TRUE(UINewChatWnd::WriteTabTableFile());
    const std::string before = ReadHostFile("SaveData\\ChatWndInfo_U.lua");
    // A folder in the way of the temporary file makes the write fail.
    ASSERT_NE(CreateDirectoryA("SaveData\\ChatWndInfo_U.lua.tmp", nullptr), 0);
    // Changes the data, so that a write that got through would leave a different file.
    g_gameState.m_chatTabs.Find(true, 0)->TabName = "Changed";
    EXPECT_FALSE(UINewChatWnd::WriteTabTableFile());
    EXPECT_EQ(ReadHostFile("SaveData\\ChatWndInfo_U.lua"), before);
    // Clears the way for later writes to the temporary name.
    RemoveDirectoryA("SaveData\\ChatWndInfo_U.lua.tmp");
}

// ---- chat logs ----

class ChatLogTest : public ChatWindowTest {
protected:
    // Four tabs for the logs: a normal one, one without a name, one whose name looks like a path,
    // and a separate window. They exist before the chat window is made, and the two lines sent
    // afterwards show up in the logs of the main tab and the separate window.
    void SetUp() override {
        ChatWindowTest::SetUp();
        AddTab(true, Tab("Main", {0}));
        AddTab(true, Tab("", {0}));
        AddTab(true, Tab("a/b\\..\\c", {0}));
        AddTab(false, Tab("Trade", {0}, 10, 10, 300, 95));
        m_chat = MakeChat();
        ASSERT_NE(m_chat, nullptr);
        m_chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>("first line"), 0xFFFFFF, 0, 0);
        m_chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>("second line"), 0xFFFFFF, 0, 0);
    }
    // Cuts a full path down to the part from the Chat folder on, where + 1 skips the leading
    // backslash. If the folder is not in the path, npos + 1 is 0 and the whole path comes back, so
    // the comparison fails with a readable value.
    static std::string Tail(const std::string& path) { return path.substr(path.rfind("\\Chat\\") + 1); }

    UINewChatWnd* m_chat = nullptr;
};

TEST_F(ChatLogTest, EachSaveTakesTheNextFreeNameInsideTheChatFolder) {
    // Three files per save for four tabs, because the one without a name gets no log. Slash and
    // backslash become '_' while dots stay, so "a/b\..\c" turns into "a_b_.._c" and cannot lead
    // out of the folder.
    const std::vector<std::vector<std::string>> expected = {
        {"Chat\\Chat_Main.txt", "Chat\\Chat_a_b_.._c.txt", "Chat\\Chat_Trade.txt"},
        {"Chat\\Chat_Main_001.txt", "Chat\\Chat_a_b_.._c_001.txt", "Chat\\Chat_Trade_001.txt"},
        {"Chat\\Chat_Main_002.txt", "Chat\\Chat_a_b_.._c_002.txt", "Chat\\Chat_Trade_002.txt"},
    };
    for (const auto& round : expected) {
        std::vector<std::string> tails;
        for (const std::string& path : m_chat->SaveChatLogs()) {
            tails.push_back(Tail(path));
        }
        EXPECT_EQ(tails, round);
    }
    // The main log of the first save was written before a confirmation line had been added, so it
    // holds just the two lines.
    EXPECT_EQ(ReadHostFile("Chat\\Chat_Main.txt"), "first line\r\nsecond line\r\n");
    // rfind with position 0 tests whether the text starts this way, which leaves room for what
    // comes after.
    EXPECT_EQ(ReadHostFile("Chat\\Chat_Trade_002.txt").rfind("first line\r\nsecond line\r\n", 0), 0u)
        << "the confirmations of the earlier saves follow";
    const std::vector<std::string> rows = ChatLines(m_chat);
    ASSERT_FALSE(rows.empty());
    // The separate window is saved last, so its confirmation is the last row.
    EXPECT_NE(rows.back().find("Chat_Trade_002.txt is Saved."), std::string::npos) << rows.back();
    EXPECT_EQ(m_chat->GetBoxes()[0]->GetRowColors().back(), 0x00FF00u);
}

TEST_F(ChatLogTest, TheManagersSaveRequestWritesTheLogs) {
    g_windowMgr.SendMsg(UIMGR_SAVECHATLOG, 0, 0, 0, 0);
    // The request gives back no paths, so the file itself is the proof: a missing one would read
    // as empty.
    EXPECT_FALSE(ReadHostFile("Chat\\Chat_Main.txt").empty());
}

TEST_F(ChatLogTest, TheSearchForAFreeNameEnds) {
    CreateDirectoryA("Chat", nullptr);
    m_env.WriteFile("Chat/Chat_Main.txt", "taken");
    // With the plain name and the numbers 001 to 999 taken, no three-digit name is left for this
    // tab and the search has to give up.
    for (int k = 1; k <= 999; ++k) {
        char name[40];
        std::snprintf(name, sizeof(name), "Chat/Chat_Main_%03d.txt", k);
        m_env.WriteFile(name, "taken");
    }
    std::vector<std::string> tails;
    for (const std::string& path : m_chat->SaveChatLogs()) {
        tails.push_back(Tail(path));
    }
    EXPECT_EQ(tails, (std::vector<std::string>{"Chat\\Chat_a_b_.._c.txt", "Chat\\Chat_Trade.txt"}))
        << "the full tab is skipped, the others are written";
}

} // namespace
