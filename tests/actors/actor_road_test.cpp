// Actors driven by server packets through the game mode's dispatch: speech balloons, the
// head direction of standing entries and the timed motion of state 7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using testsupport::PacketBuilder;

constexpr std::uint32_t kOwnId = 2000000;
constexpr std::uint32_t kOtherId = 700;

class ActorRoadTest : public actortest::ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        g_windowMgr.Reset();
        g_gameState.m_accountId = static_cast<std::int32_t>(kOwnId);
    }
    void TearDown() override {
        g_windowMgr.Reset();
        ActorMsgTest::TearDown();
    }

    // The bytes arrive from the server and the game mode dispatches them.
    static void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
        std::vector<BYTE> copy = bytes;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }

    // The newest standing entry of a player character of job 1.
    static std::vector<BYTE> StandEntry(std::uint32_t id, int headDir, int posture) {
        BYTE pos[3] = {};
        EncodePosDir(30, 31, 2, pos);
        return PacketBuilder(0x9FF, true)
            .PadTo(84)
            .At(5)
            .U32(id)
            .At(23)
            .I16(1)
            .At(45)
            .I16(static_cast<std::int16_t>(headDir))
            .At(63)
            .Bytes(std::vector<BYTE>(pos, pos + 3))
            .At(68)
            .U8(static_cast<std::uint8_t>(posture))
            .Build();
    }

    void LoadMessages(const std::string& table) {
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }
};

CPc* EnteredPc(CGameMode& mode, std::uint32_t id) {
    return dynamic_cast<CPc*>(mode.GetWorld()->FindActor(static_cast<int>(id)));
}

std::string BalloonText(const CGameActor& actor) {
    const UITransBalloonText* balloon = actor.GetBalloon();
    if (balloon == nullptr || balloon->GetLines().empty()) {
        return "";
    }
    return balloon->GetLines().front();
}

TEST_F(ActorRoadTest, TheOwnBalloonStyleIsTheOneTheServerGaveThePlayerAndOthersKeepTheirOwn) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        player->m_id = static_cast<int>(kOwnId);
        Feed(mode, StandEntry(kOtherId, 0, 0));
        CPc* other = EnteredPc(mode, kOtherId);
        ASSERT_NE(other, nullptr);

        Feed(mode, PacketBuilder(0x2EF).U32(kOwnId).U16(0x0103).Build());
        Feed(mode, PacketBuilder(0x2EF).U32(kOtherId).U16(5).Build());
        Feed(mode, PacketBuilder(0x8E, true).Text("me : hello").Build());
        Feed(mode, PacketBuilder(0x8D, true).U32(kOtherId).Text("you : hi").Build());

        EXPECT_EQ(BalloonText(*player), "me : hello");
        EXPECT_EQ(player->GetBalloonStyle(), 3) << "the low byte of the own style";
        EXPECT_EQ(player->m_chatStyle, 0) << "the player keeps no second copy";
        EXPECT_EQ(BalloonText(*other), "you : hi");
        EXPECT_EQ(other->GetBalloonStyle(), 5);
    });
}

TEST_F(ActorRoadTest, BalloonTextsReadAsTheChatWindowShowsThemWhileItExists) {
    LoadMessages("#\r\n#\r\n#\r\nthe north gate#\r\n");
    struct Case {
        bool chatWindow;
        const char* shown;
    };
    const Case cases[] = {
        {true, "you : meet at the north gate"},
        {false, "you : meet at <MSG>3</MSG>"},
    };
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            if (c.chatWindow && g_windowMgr.GetWindow(WID_NEWCHATWND) == nullptr) {
                g_windowMgr.MakeWindow(WID_NEWCHATWND);
            }
            if (!c.chatWindow) {
                g_windowMgr.DeleteWindow(WID_NEWCHATWND);
            }
            ASSERT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND) != nullptr, c.chatWindow);
            Feed(mode, StandEntry(kOtherId, 0, 0));
            Feed(mode, PacketBuilder(0x8D, true).U32(kOtherId).Text("you : meet at <MSG>3</MSG>").Build());
            CPc* other = EnteredPc(mode, kOtherId);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(BalloonText(*other), c.shown) << "chat window " << c.chatWindow;
        });
    }
}

TEST_F(ActorRoadTest, AStandingOrSittingEntryShowsItsHeadDirection) {
    struct Case {
        int headDir, posture, state;
    };
    const Case cases[] = {{2, 0, ACTOR_STAND}, {1, 2, 6}, {0, 0, ACTOR_STAND}};
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            Feed(mode, StandEntry(kOtherId, c.headDir, c.posture));
            CPc* pc = EnteredPc(mode, kOtherId);
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->m_state, c.state) << "posture " << c.posture;
            EXPECT_EQ(pc->m_headDir, c.headDir) << "posture " << c.posture;
            EXPECT_EQ(pc->m_curFrame, c.headDir) << "posture " << c.posture;
        });
    }
}

TEST_F(ActorRoadTest, AWalkingEntryTurnsTheHeadStraight) {
    actortest::InGameMode([&](CGameMode& mode) {
        Feed(mode, StandEntry(kOtherId, 2, 0));
        BYTE walk[6] = {};
        EncodeMove(30, 31, 33, 31, 8, 8, walk);
        Feed(mode, PacketBuilder(0x9FD, true)
                       .PadTo(90)
                       .At(5)
                       .U32(kOtherId)
                       .At(23)
                       .I16(1)
                       .At(49)
                       .I16(2)
                       .At(67)
                       .Bytes(std::vector<BYTE>(walk, walk + 6))
                       .Build());
        CPc* pc = EnteredPc(mode, kOtherId);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->m_headDir, 0);
    });
}

TEST_F(ActorRoadTest, TheSkillPoseOfState7IsIgnoredWhileTheRidingCostumeIsOn) {
    struct Case {
        int costume, state;
    };
    const Case cases[] = {{0, 7}, {1, ACTOR_STAND}};
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            Feed(mode, StandEntry(kOtherId, 0, 0));
            Feed(mode, StandEntry(kOtherId + 1, 0, 0));
            // Status 613 is the riding costume.
            Feed(mode, PacketBuilder(0x196).U16(613).U32(kOtherId).U8(static_cast<std::uint8_t>(c.costume)).Build());
            CPc* pc = EnteredPc(mode, kOtherId);
            ASSERT_NE(pc, nullptr);
            ASSERT_EQ(pc->m_ridingCostume, c.costume);
            // Skill 708 puts its caster into state 7.
            Feed(mode, PacketBuilder(0x1DE).U16(708).U32(kOtherId).U32(kOtherId + 1).PadTo(33).Build());
            EXPECT_EQ(pc->m_state, c.state) << "costume " << c.costume;
        });
    }
}

} // namespace
