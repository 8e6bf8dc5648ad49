// What the party booking window tests share: a region and map script of our own, the
// booking messages, a connection to a scripted server that shows the requests sent, and
// booking entries made the way the packets make them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/party_booking_list.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/windows/login_side_fixture.h"

namespace bookingtest {

// Regions 1 "All", 2 "North" (three maps) and 3 "South" (one map); the help text; the
// store search window's place.
inline const char kScript[] = R"(
function queryRegionInfo(r)
  local names = {"All", "North", "South"}
  if names[r] then return r, names[r] end
  return 0, nil
end
function queryMapInfo(r, m)
  local maps = {[2] = {"Port", "Hill", "Lake"}, [3] = {"Cave"}}
  if maps[r] and maps[r][m] then return r, m, maps[r][m], m, r, 0 end
  return 0, 0, nil, 0, 0, 0
end
function GetPartyBookingHelp(n)
  return helpText
end
helpText = "Find a party here."
function GetWindowInfo(id)
  if id == 181 then return 440, 380, 100, 100 end
  return 0, 0, 0, 0
end
)";

class BookingTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        UseScript(kScript);
        g_gameState.m_partyBooking = CPartyBookingList();
        g_gameState.m_partyBooking.LoadMapList(g_gameState.m_luaState);
        g_gameState.m_externalSettings.baseLevel3rd = 175;
        std::vector<std::pair<int, std::string>> texts = {{1753, "A new party!"},
                                                          {1754, "Wanted"},
                                                          {1765, "Found:"},
                                                          {1766, "Any"},
                                                          {1767, "No job left"},
                                                          {1768, "Tick a job"},
                                                          {1769, "Six at most, not %d"},
                                                          {1770, "Digits only"},
                                                          {2601, "Levels 1 to %d"}};
        for (int job = 1; job <= 63; ++job) {
            texts.emplace_back(job <= 4 ? 1711 + job : 1624 + job, "Job" + std::to_string(job));
        }
        for (int group = 1; group <= 8; ++group) {
            texts.emplace_back(1754 + group, "Group" + std::to_string(group));
        }
        LoadMessages(texts);
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        SetSeekPartyListFinder(nullptr);
        g_gameState.m_partyBooking = CPartyBookingList();
        LoginSideTest::TearDown();
    }

    // The bytes sent since the last call.
    std::string Sent() {
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    // An entry in region 1 (the list's "North"), map 0, with its level and jobs.
    static SPartyBookingEntry Entry(std::uint32_t id, const std::string& leader, std::int16_t level,
                                    std::vector<std::int16_t> jobs = {1}) {
        SPartyBookingEntry entry;
        entry.id = id;
        entry.leaderName = leader;
        entry.level = level;
        entry.region = 1;
        entry.mapIndex = 0;
        for (std::size_t i = 0; i < jobs.size() && i < 6; ++i) {
            entry.jobs[i] = jobs[i];
        }
        return entry;
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

// Little-endian bytes of 16-bit values.
inline std::string Words(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    return bytes;
}

inline std::string Dword(std::uint32_t v) { return Words({static_cast<int>(v & 0xFFFF), static_cast<int>(v >> 16)}); }

} // namespace bookingtest
