// Chat of other actors, the echo of the player's own chat and coloured chat: the window
// the line goes to, the speaker's balloon, the block list, the hiding switches and the
// speakers of the yellow list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "../world/entry_test_actor.h"
#include "locale/client_info.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/test_chat_window.h"
#include "ui/framework/window_class_registry.h"

namespace {

using namespace noticetest;
using entrytest::AddKeepingActor;
using entrytest::SentMsg;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// These tests feed raw chat packets into a game mode and check where the text comes out. A line
// can land in the main chat window (read with TakeLines), in the chat-room window (read with
// TakeRoomLines), or as an AM_SAY message to the speaking actor, which is its balloon.
// PreparePlayer runs before the first Feed, and reading the lines empties them, so a later check
// sees just what came since. The block list, hiding switches and yellow list are globals that
// outlive a game mode, so TearDown puts them back.
constexpr std::uint32_t kSpeaker = 3000;

// The speaker's id comes first and the text runs on to the end of the packet, so the text length
// sets the packet length.
std::vector<BYTE> ActorChat(std::uint32_t speaker, const std::string& text) {
    return PacketBuilder(0x8D, true).U32(speaker).Text(text).Build();
}

class ActorChatPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // Registered before a test makes WID_CHATROOMWND, because TakeRoomLines reads messages
        // from a TestChatWindow alone; with another class its cast would give null and no lines.
        RegisterWindowClass("UIChatRoomWnd", [](int) -> UIWindow* { return new testsupport::TestChatWindow(); });
    }
    // The tests share one speaker id, so an id left in the block list or the yellow list would
    // change what the next test hears from 3000.
    void TearDown() override {
        g_gameState.m_optNoTalkMsg = 0;
        g_gameState.m_optNoTalkMsg2 = 0;
        g_clientInfo.YellowAids.clear();
        g_clientInfo.ServiceType = 0;
        g_gameState.m_excludedIds.clear();
        NoticeTest::TearDown();
    }
    // The lines the chat-room window was given since the last call.
    static std::vector<Line> TakeRoomLines() {
        std::vector<Line> lines;
        // The cast of a null window is null too, so without an open room the result is an empty
        // list.
        if (auto* room = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_CHATROOMWND))) {
            for (const auto& message : room->messages) {
                if (message.message == UIM_ADDCHATLINE) {
                    // The colour travels in b. The last field is set to 0 here, so expected room
                    // lines end in 0.
                    lines.push_back(Line{message.text, static_cast<DWORD>(message.b), 0});
                }
            }
            room->messages.clear();
        }
        return lines;
    }
    // Speakers write into this through the pointer given to AddKeepingActor. As a fixture member
    // it outlives the game mode of a test, but it must be cleared between cases.
    std::vector<SentMsg> m_sent;
};

TEST_F(ActorChatPackets, AnActorsChatIsShownOnlyWithinItsLengthBounds) {
    struct Case {
        std::size_t textBytes;
        bool shown;
    };
    // The bounds are tested from both sides: 0 and 362 bytes are dropped, 1 and 361 are shown.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{361, true}, Case{362, false}}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            entrytest::KeepingActor* speaker = AddKeepingActor(mode, kSpeaker, 1, &m_sent);
            Feed(mode, ActorChat(kSpeaker, std::string(c.textBytes, 'w')));
            const std::vector<Line> lines = TakeLines();
            // A failed ASSERT leaves just this lambda, which guards lines[0] below while the
            // remaining lengths still run.
            ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.textBytes;
            EXPECT_EQ(speaker->Of(AM_SAY).size(), c.shown ? 1u : 0u);
            if (c.shown) {
                EXPECT_EQ(lines[0], (Line{std::string(c.textBytes, 'w'), 0x00FFFFFF, 1}));
                EXPECT_EQ(speaker->Of(AM_SAY)[0].text, std::string(c.textBytes, 'w'));
            }
        });
    }
}

TEST_F(ActorChatPackets, AChatLineIsTextAndABlockedSpeakerIsNotHeard) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddKeepingActor(mode, kSpeaker, 1, &m_sent);
        // The percent signs must come out unchanged; a path that used the text as a format string
        // would read arguments that do not exist.
        Feed(mode, ActorChat(kSpeaker, "50%s off %n%d"));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"50%s off %n%d", 0x00FFFFFF, 1}}));
        g_gameState.m_excludedIds.push_back(static_cast<std::int32_t>(kSpeaker));
        m_sent.clear();
        Feed(mode, ActorChat(kSpeaker, "still here"));
        // Coloured chat is a separate packet, so the block list is checked for it as well.
        Feed(mode, PacketBuilder(0x2C1, true).U32(kSpeaker).U32(0xFF).Text("still here").Build());
        EXPECT_TRUE(TakeLines().empty());
        // The whole log is empty, so the blocked speaker's actor got no message of any kind.
        EXPECT_TRUE(m_sent.empty());
    });
}

TEST_F(ActorChatPackets, InAChatRoomTheLineGoesToTheRoomWithoutABalloon) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        entrytest::KeepingActor* speaker = AddKeepingActor(mode, kSpeaker, 1, &m_sent);
        g_windowMgr.MakeWindow(WID_CHATROOMWND);
        // Drops whatever the window was sent while it was being made.
        TakeRoomLines();
        Feed(mode, ActorChat(kSpeaker, "hush"));
        Feed(mode, PacketBuilder(0x8E, true).Text("mine").Build());
        // In the room, another member's line and the player's own differ by colour: 0x00222222
        // against 0x00007800.
        EXPECT_EQ(TakeRoomLines(), (std::vector<Line>{{"hush", 0x00222222, 0}, {"mine", 0x00007800, 0}}));
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_TRUE(speaker->Of(AM_SAY).empty());
    });
}

TEST_F(ActorChatPackets, TheHidingSwitchesKeepOnlyTheBalloonExceptForYellowSpeakers) {
    struct Case {
        int switch1, switch2;
        bool yellow;
        DWORD service;
        bool line;
        DWORD colour;
    };
    // Either switch alone hides a plain speaker's line. A yellow speaker's line passes even with
    // both set, and its colour follows the service type: 0, 5 and 10 give three different colours.
    const Case cases[] = {
        {1, 0, false, 0, false, 0},        {0, 1, false, 0, false, 0},         {1, 1, true, 0, true, 0x0000FFFF},
        {0, 0, true, 5, true, 0x00FFFF00}, {1, 0, true, 10, true, 0x001D8DFF},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            entrytest::KeepingActor* speaker = AddKeepingActor(mode, kSpeaker, 1, &m_sent);
            g_gameState.m_optNoTalkMsg = c.switch1;
            g_gameState.m_optNoTalkMsg2 = c.switch2;
            g_clientInfo.ServiceType = c.service;
            if (c.yellow) {
                g_clientInfo.YellowAids.push_back(kSpeaker);
            }
            Feed(mode, ActorChat(kSpeaker, "hey"));
            const std::vector<Line> lines = TakeLines();
            ASSERT_EQ(lines.size(), c.line ? 1u : 0u);
            if (c.line) {
                EXPECT_EQ(lines[0], (Line{"hey", c.colour, 1}));
            }
            EXPECT_EQ(speaker->Of(AM_SAY).size(), 1u) << "the balloon shows in every case";
            // TearDown runs after the whole table, so the list is emptied here to keep the speaker
            // from staying yellow in the next case. The switches and the service type are
            // overwritten at the start of a case.
            g_clientInfo.YellowAids.clear();
        });
    }
}

TEST_F(ActorChatPackets, ThePlayersOwnChatIsEchoedWithinItsBounds) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{361}, std::size_t{362}}) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            // The echo carries no speaker id; its balloon goes to the player's own actor.
            Feed(mode, PacketBuilder(0x8E, true).Text(std::string(bytes, 'e')).Build());
            const bool shown = bytes <= 361;
            const std::vector<Line> lines = TakeLines();
            ASSERT_EQ(lines.size(), shown ? 1u : 0u) << bytes;
            if (shown) {
                EXPECT_EQ(lines[0], (Line{std::string(bytes, 'e'), 0x0000FF00, 1}));
            }
            EXPECT_EQ(player->Count(AM_SAY), shown ? 1 : 0);
        });
    }
}

TEST_F(ActorChatPackets, ColouredChatIsCutTo255BytesAndKeepsItsColour) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        entrytest::KeepingActor* speaker = AddKeepingActor(mode, kSpeaker, 1, &m_sent);
        // This switch hid the plain line in the table above, but the coloured line below still
        // appears.
        g_gameState.m_optNoTalkMsg = 1;
        Feed(mode, PacketBuilder(0x2C1, true).U32(kSpeaker).U32(0x00123456).Text(std::string(300, 'c')).Build());
        // Of 300 bytes the first 255 are kept, and the balloon gets the same cut text. The colour
        // is passed on as sent, in a2 for the balloon.
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{std::string(255, 'c'), 0x00123456, 0}}));
        ASSERT_EQ(speaker->Of(AM_SAY).size(), 1u);
        EXPECT_EQ(speaker->Of(AM_SAY)[0].text, std::string(255, 'c'));
        EXPECT_EQ(speaker->Of(AM_SAY)[0].a2, 0x00123456);
    });
}

} // namespace
