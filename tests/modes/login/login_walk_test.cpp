// The whole login against scripted account, character and map servers, through the login
// mode's own loop and frames: the login window's messages, the account server's table, the
// chosen character server's list, the chosen character, the map server's address and its
// acceptance, which hands over to the game mode.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/player.h"
#include "locale/client_info.h"
#include "login_dispatch_fixture.h"
#include "modes/login/login_requests.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"

namespace logintest {
namespace {

// A clock that moves one millisecond a reading: far from every time-out, and the fade at
// the loop's end still ends.
DWORD g_clock = 500000;
DWORD SlowClock() { return g_clock++; }

class LoginWalk : public LoginDispatchTest {
protected:
    void SetUp() override {
        LoginDispatchTest::SetUp();
        platform::SetMillisecondClock(SlowClock);
    }
    void TearDown() override {
        platform::SetMillisecondClock(nullptr);
        LoginDispatchTest::TearDown();
    }
};

TEST_F(LoginWalk, FromTheLoginWindowToTheGameModeOverThreeServers) {
    using Server = testsupport::ScriptedServer;
    g_clientInfo.ServiceType = 1;
    g_clientInfo.ClientVersion = 20;
    g_clientInfo.ServerAddress = "127.0.0.1";
    g_clientInfo.ServerPort = std::to_string(m_server->Port());

    SServerEntry charServer;
    charServer.address = 0x0100007F;
    charServer.port = m_server->Port();
    charServer.name = "velmora";
    CByteWriter accepted;
    accepted.U32(0x1111);
    accepted.U32(2000001);
    accepted.U32(0x2222);
    accepted.U32(0);
    accepted.FixedString("", 26);
    accepted.U8(1);
    charServer.Write(accepted);

    CHARACTER_INFO tove;
    tove.charId = 150001;
    tove.slot = 1;
    tove.job = 7;
    tove.baseLevel = 12;
    tove.name = "tove";
    tove.lastMap = "jellop.gat";
    CByteWriter list;
    list.Bytes(std::string(3, '\0'));
    tove.Write(list);

    CByteWriter mapInfo;
    mapInfo.U16(0x71);
    mapInfo.U32(150001);
    mapInfo.FixedString("jellop.gat", 16);
    mapInfo.U32(0x0100007F);
    mapInfo.U16(m_server->Port());

    CByteWriter entered;
    entered.U16(0x73);
    entered.U32(42);
    entered.Bytes(std::string("\x19\x0C\x86\x00\x00", 5));

    std::uint8_t machine[16];
    MachineValue(machine);
    const std::string greetingAndList = std::string("\x81\x84\x1E\x00", 4) + Variable(0x6B, list.Data());
    m_server->Play({
        Server::AcceptStep(),
        Server::ExpectStep(BuildLogin(20, "tove", "pa55", GetClientType(1, 0), 1)),
        Server::SendStep(Variable(0xAC9, accepted.Data())),
        Server::AcceptStep(),
        Server::ExpectStep(BuildEnterCharServer(2000001, 0x1111, 0x2222, 1, machine)),
        Server::SendStep(greetingAndList),
        Server::ExpectStep(BuildSelectChar(1)),
        Server::SendStep(mapInfo.Data()),
        Server::AcceptStep(),
        // The map-server entry carries the client's clock at +14.
        [](Server& server) {
            const std::string expected = BuildEnterMapServer(2000001, 150001, 0x1111, 0, 1);
            std::string got;
            return server.Receive(expected.size(), &got) && got.substr(0, 14) == expected.substr(0, 14) &&
                   got.substr(18) == expected.substr(18);
        },
        Server::SendStep(entered.Data()),
    });

    // What sub-state 12 resets: the memorial window's flag, the cash shop's category and the
    // mark of the status visuals restored on the last map.
    g_gameState.m_isMemorialDunWndOpen = 1;
    s_statusVisualsRestored = 1;
    const std::string cashKey = std::string(kClientRegistryRoot) + "\\AuraCash";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, cashKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD five = 5;
    RegSetValueExA(key, "CASH_CATEGORY", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&five), sizeof(five));
    RegCloseKey(key);

    // Each character of the account keeps its own short-cut bar: slot 1's is the one loaded.
    const std::string barKey = std::string(kClientRegistryRoot) + "\\ShortcutItem\\velmora";
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, barKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, text] :
         {std::pair<const char*, const char*>{"SITEM010", "Slot zero item"}, {"SITEM011", "Slot one item"}}) {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1));
    }
    RegCloseKey(key);

    std::vector<int> seen;
    RunLoginLoop(LS_LOGIN_INPUT, [&](CLoginMode& mode) {
        if (seen.empty() || seen.back() != mode.m_subState) {
            seen.push_back(mode.m_subState);
        } else {
            return;
        }
        switch (mode.m_subState) {
        case LS_LOGIN_INPUT: // what the login window sends
            mode.SendMsg(LM_SET_ACCOUNT, reinterpret_cast<std::intptr_t>("tove"), 0, 0, 0);
            mode.SendMsg(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>("pa55"), 0, 0, 0);
            mode.SendMsg(LM_START_LOGIN, 0, 0, 0, 0);
            break;
        case LS_SERVER_LIST: mode.SendMsg(LM_CHOOSE_SERVER, 0, 0, 0, 0); break;
        case LS_CHAR_SELECT: // what the character-selection window does
            g_gameState.m_loginSession.chosenSlot = 1;
            mode.SendMsg(LM_REQUEST, LMREQ_CHAR_CHOSEN, 0, 0, 0);
            break;
        default: break;
        }
    });
    EXPECT_TRUE(m_server->Wait()) << m_server->Failure();
    EXPECT_EQ(seen, (std::vector<int>{LS_LOGIN_INPUT, LS_ACCOUNT_CONNECT, LS_SERVER_LIST, LS_CHAR_CONNECT,
                                      LS_CHAR_SELECT, LS_CHAR_CHOSEN, LS_MAP_CONNECT}));
    EXPECT_EQ(m_gameWorld, "jellop.rsw");
    EXPECT_EQ(g_gameState.m_charId, 150001);
    // The character chosen in slot 1 is the one whose values the game starts with.
    EXPECT_EQ(g_gameState.m_loginSession.chosenSlot, 1);
    EXPECT_EQ(g_gameState.m_baseLevel, 12);
    EXPECT_EQ(g_gameState.m_job, 7);
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[0], "Slot one item");
    EXPECT_EQ(g_gameState.m_serverName, "velmora");
    EXPECT_LT(m_frames, kMaxFrames);
    EXPECT_EQ(g_gameState.m_isMemorialDunWndOpen, 0);
    EXPECT_EQ(s_statusVisualsRestored, 0);
    DWORD category = 5;
    DWORD size = sizeof(category);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, cashKey.c_str(), 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    RegQueryValueExA(key, "CASH_CATEGORY", nullptr, nullptr, reinterpret_cast<BYTE*>(&category), &size);
    RegCloseKey(key);
    EXPECT_EQ(category, 0u);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

} // namespace
} // namespace logintest
