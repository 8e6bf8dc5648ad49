/*
 * Checks that the pet and homun feeding switches change the game state and announce each change in
 * chat, that the feeding schedules read the same state, and that a switch request goes out as the
 * expected bytes. The first fixture writes a message table for the chat lines. The second builds
 * on it with a network connection to a scripted server, so its setup and teardown wrap those of
 * the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/feeding_schedule.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/client_env.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"

namespace {

using statetest::GameStateTest;

class FeedingSwitches : public GameStateTest {
protected:
    // A row's position is its message number, so the loop writes filler rows up to 3283 and gives
    // four of them readable text. For example, i = 2580 yields "pet starves". The file must exist
    // before LoadMsgStringTable reads it.
    void SetUp() override {
        GameStateTest::SetUp();
        std::string table;
        for (int i = 0; i <= 3283; ++i) {
            table += (i == 2579   ? std::string("pet feeds")
                      : i == 2580 ? std::string("pet starves")
                      : i == 3282 ? std::string("homun feeds")
                      : i == 3283 ? std::string("homun starves")
                                  : std::string("-")) +
                     "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    testsupport::ClientEnv m_env;
    statetest::RecordingWindows m_windows;
};

TEST_F(FeedingSwitches, OnlyOneSwitchesOnAndEachChangeIsAnnounced) {
    State().SetPetAutoFeeding(1);
    EXPECT_EQ(State().m_petAutoFeeding, 1);
    // A value of 2 is stored as 0, so the field holds a plain on or off state and not the raw
    // argument.
    State().SetPetAutoFeeding(2);
    EXPECT_EQ(State().m_petAutoFeeding, 0);
    State().SetHomunSelfFeeding(1);
    EXPECT_EQ(State().m_homunSelfFeeding, 1);
    EXPECT_EQ(m_windows.Take(), (std::vector<std::string>{"chat pet feeds 6619135 0", "chat pet starves 6619135 0",
                                                          "chat homun feeds 6619135 0"}));
}

TEST_F(FeedingSwitches, TheSchedulesReadTheCompanionsOfTheGameState) {
    State().m_petId = 12;
    State().m_petHunger = 20;
    State().SetPetAutoFeeding(1);
    State().m_homunId = -1;
    const FeedingState state = GetFeedingState();
    EXPECT_EQ(state.petId, 12);
    EXPECT_TRUE(state.petAutoFeed);
    EXPECT_EQ(state.petHunger, 20);
    EXPECT_FALSE(state.hasHomun);
}

// The request as the server receives it, on a connection to a scripted server.
class FeedingRequest : public FeedingSwitches {
protected:
    // A failed ASSERT here skips the test body, but gtest still runs TearDown, possibly with
    // m_server still null.
    void SetUp() override {
        FeedingSwitches::SetUp();
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        // Requests leave at once only once the handshake is done.
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // Undoes SetUp in reverse: the connection goes before the server it talks to, and the network
    // layer goes after both.
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        FeedingSwitches::TearDown();
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(FeedingRequest, TheSwitchRequestCarriesTheKindAndTheStateAndChangesNothing) {
    State().SendOptionFlagKind3(1);
    State().SendOptionFlagKind2(0);
    GetConnection().FlushSend();
    // Two ten-byte requests are expected: the bytes D8 02, then the kind and the state as four
    // little-endian bytes each, so 03 00 00 00 01 00 00 00 is kind 3 switched to 1. The explicit
    // length 20 is needed because a plain literal would end at its first zero byte.
    const std::string bytes = m_server->ReceiveAvailable(50);
    EXPECT_EQ(bytes, std::string("\xD8\x02\x03\x00\x00\x00\x01\x00\x00\x00"
                                 "\xD8\x02\x02\x00\x00\x00\x00\x00\x00\x00",
                                 20));
    EXPECT_EQ(State().m_homunSelfFeeding, 0) << "only the server's answer sets the switch";
}

} // namespace
