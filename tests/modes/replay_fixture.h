// Replay tests: a fresh current folder with "Replay" in it, a fresh manager and file list,
// the game state reset, and a test clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "support/replay_fields.h"

namespace replaytest {

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("Replay");
        DestroyReplayMgr();
        DestroyReplayFileList();
        g_gameState.Reset();
        // The skill lists become the first records of a recording.
        g_gameState.m_playerSkills.clear();
        g_gameState.m_homunSkills.clear();
        g_gameState.m_mercSkills.clear();
        platform::SetMillisecondClock([this] { return m_now; });
    }
    void TearDown() override {
        DestroyReplayMgr();
        DestroyReplayFileList();
        g_gameState.Reset();
        platform::SetMillisecondClock(nullptr);
    }

    CReplayMgr& Mgr() { return *GetReplayMgr(); }

    // A new recording's header: stamps of 2026-12-14 10:20:30.
    void Session(CReplayMgr& mgr) {
        ASSERT_TRUE(mgr.SetSessionInfo(2026 | 12 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24,
                                       testsupport::ReplayNameField("Walker"),
                                       testsupport::ReplayMapField("lakeside.gat"), 7, 150, 180, 3, 1, 2, 1));
    }

    // Opens "Replay\<name>" for writing and writes the start: one chunk 3 of `chunk`, the
    // start header and the record stream's start, the clock at the current time.
    void StartFile(const std::string& name, const std::vector<BYTE>& chunk = {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        CReplayMgr& mgr = Mgr();
        Session(mgr);
        ASSERT_TRUE(mgr.Open("Replay\\" + name, REPLAY_OPEN_WRITE));
        ASSERT_TRUE(mgr.WriteChunk(3, chunk, REPLAY_CHUNK_APPEND));
        ASSERT_TRUE(mgr.WriteHeader(REPLAY_HEADER_START));
        mgr.BeginRecords();
        mgr.StartClock();
    }

    // A user-interface event packet (always recorded) with a marker byte.
    static std::vector<BYTE> Event(BYTE marker, std::size_t extra = 0) {
        std::vector<BYTE> packet = {0xAE, 0x08, 0x84, 0x03, 0, 0, marker};
        packet.resize(packet.size() + extra, marker);
        packet[4] = static_cast<BYTE>(packet.size());
        return packet;
    }

    // The bytes of a file under "Replay", and writing them back.
    static std::string Bytes(const std::string& name) {
        std::ifstream in("Replay/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string& name, const std::string& bytes) {
        std::ofstream("Replay/" + name, std::ios::binary) << bytes;
    }

    testsupport::ClientEnv m_env;
    DWORD m_now = 50000;
};

} // namespace replaytest
