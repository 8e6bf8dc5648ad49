/*
 * Runs the game mode against a scripted server so that a test can compare the bytes it sends.
 * SetUp opens the connection that Received later flushes and reads back as hex, so a derived
 * fixture must run it before its own steps. LoadMessages and TakeLines serve the text side: the
 * first supplies the message table, the second collects the chat lines that result.
 */
#include "request_wire.h"

#include "locale/msg_str.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "support/game_connection.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace gamemodetest {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

void RequestWireTest::SetUp() {
    GameModeTest::SetUp();
    testsupport::RegisterTestChatWindow();
    CPacketIdKey::Destroy();
    ASSERT_TRUE(InitNetwork());
    m_server = std::make_unique<testsupport::ScriptedServer>();
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
}

// The client's connection goes before the server it talks to, and the network is shut down after
// both.
void RequestWireTest::TearDown() {
    DestroyConnection();
    m_server.reset();
    ShutdownNetwork();
    ResetMsgStringTable();
    GameModeTest::TearDown();
    // The test's chat window goes with its class.
    g_windowMgr.Reset();
    ClearWindowClasses();
}

// Queued sends must be flushed first, or the server would not have them yet.
std::string RequestWireTest::Received() {
    GetConnection().FlushSend();
    return testsupport::ToHex(m_server->ReceiveAvailable(50));
}

void RequestWireTest::LoadMessages(const std::map<int, std::string>& texts) {
    std::string table;
    // The map is sorted, so its last key is the highest id. Rows are found by position, so ids
    // 1011 and 1017 alone still need 1018 rows. An empty map writes the single row 0.
    const int last = texts.empty() ? 0 : texts.rbegin()->first;
    for (int i = 0; i <= last; ++i) {
        auto it = texts.find(i);
        table += (it != texts.end() ? it->second : std::string("-")) + "#\r\n";
    }
    m_env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
}

std::vector<std::pair<std::string, DWORD>> RequestWireTest::TakeLines() {
    std::vector<std::pair<std::string, DWORD>> lines;
    // Lines that waited in the manager come before those the window has already received.
    for (const auto& line : g_windowMgr.m_chatLines) {
        lines.emplace_back(line.text, line.colour);
    }
    g_windowMgr.m_chatLines.clear();
    if (auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
        for (const auto& message : chat->messages) {
            if (message.message == UIM_ADDCHATLINE) {
                lines.emplace_back(message.text, static_cast<DWORD>(message.b));
            }
        }
        chat->messages.clear();
    } else {
        // A chat window of another class keeps its lines to itself: the next lines wait
        // for the test's chat window instead.
        g_windowMgr.DeleteWindow(WID_NEWCHATWND);
    }
    // Registered again because a test may have registered another chat window class since SetUp.
    testsupport::RegisterTestChatWindow();
    return lines;
}

} // namespace gamemodetest
