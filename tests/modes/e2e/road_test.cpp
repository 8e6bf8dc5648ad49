// The thinnest road into a map: the login window's messages, the account server's
// acceptance, the character server's list, the map server's address and acceptance, and
// the game mode on the generated map, each request checked as the servers received it.
#include <gtest/gtest.h>

#include "app/mode_mgr.h"
#include "modes/login/login_requests.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/io/byte_reader.h"
#include "road_fixture.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalRequest;
using testsupport::LocalServerKind;

std::vector<std::uint16_t> Ids(const std::vector<LocalRequest>& requests) {
    std::vector<std::uint16_t> ids;
    for (const LocalRequest& request : requests) {
        ids.push_back(request.id);
    }
    return ids;
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(offset + static_cast<std::size_t>(i)));
    }
    return value;
}

class Road : public RoadTest {};

TEST_F(Road, FromTheLoginWindowIntoTheGeneratedMapAndItsKeepAlives) {
    testsupport::LocalServerSettings settings = UsualSettings();
    // A walkable cell away from the map's middle.
    settings.cellX = 45;
    settings.cellY = 38;
    settings.direction = 3;
    ASSERT_EQ(testsupport::testmap::TypeAt(settings.cellX, settings.cellY), 0u);
    StartServers(settings);
    // The ports the system hands out lie above 32767 here, as they usually do on Linux.
    const std::uint16_t charPort = m_servers->Port(LocalServerKind::Character);
    const std::uint16_t mapPort = m_servers->Port(LocalServerKind::Map);

    std::string location;
    bool mapLoaded = false;
    bool heldOnEntry = true;
    DWORD keepAliveAdvancedAt = 0;
    std::size_t keepAlivesBefore = 0;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            if (location.empty()) {
                location = mode.GetLocationText();
                mapLoaded = mode.IsMapLoaded() && mode.GetWorld()->player != nullptr;
                heldOnEntry = GetConnection().IsHoldingSend();
            }
            std::size_t keepAlives = 0;
            for (const LocalRequest& request : RequestsOf(LocalServerKind::Map)) {
                keepAlives += request.id == 0x360 ? 1 : 0;
            }
            if (keepAliveAdvancedAt == 0 && keepAlives >= 1) {
                keepAlivesBefore = keepAlives;
                Advance(CGameMode::kKeepAliveInterval + 1);
                keepAliveAdvancedAt = static_cast<DWORD>(m_frames);
            } else if (keepAliveAdvancedAt != 0 && keepAlives > keepAlivesBefore) {
                g_modeMgr.Quit();
            }
        });
    ASSERT_LT(m_frames, kMaxFrames) << "the road did not reach its end: " << Trace();
    EXPECT_TRUE(m_boxTexts.empty()) << m_boxTexts.front();

    // The sub-states of the usual road.
    EXPECT_EQ(SubStates(), (std::vector<int>{LS_LOGIN_INPUT, LS_ACCOUNT_CONNECT, LS_SERVER_LIST, LS_CHAR_CONNECT,
                                             LS_CHAR_SELECT, LS_CHAR_CHOSEN, LS_MAP_CONNECT}));
    EXPECT_GT(charPort, 0);
    EXPECT_GT(mapPort, 0);

    // Account server: the plain login request, its fields zero after their text.
    const auto account = RequestsOf(LocalServerKind::Account);
    ASSERT_EQ(Ids(account), (std::vector<std::uint16_t>{0x64}));
    std::string login = account[0].bytes;
    ASSERT_EQ(login.size(), static_cast<std::size_t>(CConnection::GetPacketSize(0x64)));
    EXPECT_EQ(U32At(login, 2), 20u);
    EXPECT_EQ(login.substr(6, 24), std::string("tove") + std::string(20, '\0'));
    EXPECT_EQ(login.substr(30, 24), std::string("pa55") + std::string(20, '\0'));
    EXPECT_EQ(static_cast<std::uint8_t>(login[54]), GetClientType(1, 0));
    EXPECT_EQ(login, BuildLogin(20, "tove", "pa55", GetClientType(1, 0), 1));
    EXPECT_EQ(m_passwordAfterLogin, "") << "the password stays in the login mode after its request";

    // Character server: the session ids the account server gave, then the chosen slot;
    // keep-alives may come between.
    const auto character = RequestsOf(LocalServerKind::Character);
    ASSERT_GE(character.size(), 2u);
    EXPECT_EQ(character.front().id, 0x275);
    std::uint8_t machine[16];
    MachineValue(machine);
    EXPECT_EQ(character.front().bytes, BuildEnterCharServer(static_cast<std::int32_t>(settings.accountId),
                                                            static_cast<std::int32_t>(settings.loginId1),
                                                            static_cast<std::int32_t>(settings.loginId2), 1, machine));
    EXPECT_EQ(character.back().id, 0x66);
    EXPECT_EQ(character.back().bytes, BuildSelectChar(kSlot));
    for (std::size_t i = 1; i + 1 < character.size(); ++i) {
        EXPECT_EQ(character[i].id, 0x187);
        EXPECT_EQ(character[i].bytes, BuildKeepAlive(static_cast<std::int32_t>(settings.accountId)));
    }
    EXPECT_EQ(m_servers->Connections(LocalServerKind::Account), 1);
    EXPECT_EQ(m_servers->Departures(LocalServerKind::Account), 1) << "the account connection is closed";

    // Map server: the entry with the ids echoed and the client's clock, then the map entry's
    // requests released from the held queue, then keep-alives.
    const auto map = RequestsOf(LocalServerKind::Map);
    ASSERT_GE(map.size(), 2u);
    const std::string entry = map[0].bytes;
    ASSERT_EQ(map[0].id, 0x436);
    const std::string expected = BuildEnterMapServer(static_cast<std::int32_t>(settings.accountId), kCharId,
                                                     static_cast<std::int32_t>(settings.loginId1), 0, 1);
    ASSERT_EQ(entry.size(), expected.size());
    EXPECT_EQ(entry.substr(0, 14), expected.substr(0, 14));
    EXPECT_EQ(entry.substr(18), expected.substr(18));
    std::vector<std::uint16_t> mapIds = Ids(map);
    // The entry, then the map entry's requests: map loaded, keep-alive, the guild window's
    // rights and page requests (the demo player leads a guild), cash shop list.
    ASSERT_GE(mapIds.size(), 6u);
    EXPECT_EQ(std::vector<std::uint16_t>(mapIds.begin(), mapIds.begin() + 4),
              (std::vector<std::uint16_t>{0x436, 0x7D, 0x360, 0x14D}));
    std::size_t next = 4;
    while (next < mapIds.size() && mapIds[next] == 0x14F) {
        ++next;
    }
    EXPECT_GT(next, 4u) << "at least one guild page is asked for";
    ASSERT_LT(next, mapIds.size());
    EXPECT_EQ(mapIds[next], 0x8C9);
    EXPECT_EQ(mapIds.back(), 0x360);
    for (const LocalRequest& request : map) {
        EXPECT_EQ(static_cast<int>(request.bytes.size()), CConnection::GetPacketSize(request.id)) << request.id;
    }

    // The game mode on the generated map, the player on the cell the server sent.
    EXPECT_TRUE(mapLoaded) << "the generated map is loaded with the player in it";
    EXPECT_EQ(location, "Location: testmap ( 45 , 38 )");
    EXPECT_FALSE(heldOnEntry) << "held sends are released";
    EXPECT_EQ(g_gameState.m_charId, kCharId);
    EXPECT_EQ(g_gameState.m_serverName, "velmora");
}

// The servers serve the next client once the last one has left: a refused login, then the
// login window tries again and the road reaches the map.
TEST_F(Road, AfterARefusalTheSameServersTakeTheNextLogin) {
    testsupport::LocalServerSettings settings = UsualSettings();
    settings.SetFault(testsupport::RoadStep::Login, testsupport::StepFault::Refuse);
    settings.refuseCode = 1;
    StartServers(settings);
    int loginEntries = 0;
    bool inGame = false;
    Run(
        [&](CLoginMode& mode) {
            if (m_justEnteredState() && mode.m_subState == LS_LOGIN_INPUT && ++loginEntries == 2) {
                m_servers->SetFault(testsupport::RoadStep::Login, testsupport::StepFault::None);
            }
            Drive(mode);
        },
        [&](CGameMode& mode) {
            inGame = mode.IsMapLoaded();
            g_modeMgr.Quit();
        });
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    EXPECT_TRUE(inGame);
    EXPECT_EQ(m_boxTexts, std::vector<std::string>{"m267(1)"});
    EXPECT_EQ(m_servers->Connections(LocalServerKind::Account), 2);
    EXPECT_EQ(Ids(RequestsOf(LocalServerKind::Account)), (std::vector<std::uint16_t>{0x64, 0x64}));
    EXPECT_EQ(loginEntries, 2);
}

} // namespace
} // namespace e2etest
