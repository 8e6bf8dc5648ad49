// Actors driven by server packets through the game mode's dispatch: speech balloons, the
// head direction of standing entries and the timed motion of state 7.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/corpse.h"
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

// SetUp makes this the account id, so packets with this id concern the own player; kOtherId stands
// for somebody else.
constexpr std::uint32_t kOwnId = 2000000;
constexpr std::uint32_t kOtherId = 700;

// Adds to the shared actor fixture a fresh window manager, an own account id and a way to feed
// server packets. Balloons and the chat window live in that manager, so it is reset before and
// after each test.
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
        // Unreceive is given a pointer to writable bytes, so it gets a copy and the caller's
        // packet stays as it was. Dispatch follows at once, and a test can check the result as
        // soon as Feed returns.
        std::vector<BYTE> copy = bytes;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }

    // The newest standing entry of a player character of job 1.
    static std::vector<BYTE> StandEntry(std::uint32_t id, int headDir, int posture) {
        BYTE pos[3] = {};
        EncodePosDir(30, 31, 2, pos);
        // The packet is first padded to its 84 bytes, then single fields are written at their
        // offsets: the id at 5, the job at 23, the head direction at 45, the packed cell and
        // direction at 63 and the posture at 68.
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
        // The file has to be written before the load call, which reads the table into global
        // state.
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }
};

// Gives null both when no actor has the id and when the actor is of another type, so callers
// assert on it before use.
CPc* EnteredPc(CGameMode& mode, std::uint32_t id) {
    return dynamic_cast<CPc*>(mode.GetWorld()->FindActor(static_cast<int>(id)));
}

// Only the first line is returned. A missing balloon and a balloon without lines both read as an
// empty text.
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
        // The id has to match before the packets come, since the style packet names its target by
        // this id.
        player->m_id = static_cast<int>(kOwnId);
        Feed(mode, StandEntry(kOtherId, 0, 0));
        CPc* other = EnteredPc(mode, kOtherId);
        ASSERT_NE(other, nullptr);

        // The style 0x0103 has 1 in its high byte and 3 in its low byte, and the balloon uses the
        // 3. The style comes before the speech, so the balloon is made with it.
        Feed(mode, PacketBuilder(0x2EF).U32(kOwnId).U16(0x0103).Build());
        Feed(mode, PacketBuilder(0x2EF).U32(kOtherId).U16(5).Build());
        // The packet for the own speech holds no id, unlike the one for others below; the client
        // has to know whose balloon it is.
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
    // Each # ends one entry and counting starts at 0: three empty entries come first, so "the
    // north gate" is number 3, the one the <MSG> tag asks for.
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
            // The game mode may or may not have opened the chat window already, so each case
            // brings it into the state it needs, and the assertion below confirms it.
            if (c.chatWindow && g_windowMgr.GetWindow(WID_NEWCHATWND) == nullptr) {
                g_windowMgr.MakeWindow(WID_NEWCHATWND);
            }
            if (!c.chatWindow) {
                g_windowMgr.DeleteWindow(WID_NEWCHATWND);
            }
            ASSERT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND) != nullptr, c.chatWindow);
            Feed(mode, StandEntry(kOtherId, 0, 0));
            // Both cases feed the same text. With the chat window the tag is replaced by the table
            // entry; without it the tag stays in the balloon as it came.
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
    // Posture 0 gives the standing state and posture 2 gives state 6. The head directions 2 and 1
    // differ from 0, so a value that was never taken from the packet would show.
    const Case cases[] = {{2, 0, ACTOR_STAND}, {1, 2, 6}, {0, 0, ACTOR_STAND}};
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            Feed(mode, StandEntry(kOtherId, c.headDir, c.posture));
            CPc* pc = EnteredPc(mode, kOtherId);
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->m_state, c.state) << "posture " << c.posture;
            EXPECT_EQ(pc->m_headDir, c.headDir) << "posture " << c.posture;
            // In these postures the frame picks the head direction and not a step of an animation,
            // so the two numbers have to agree.
            EXPECT_EQ(pc->m_curFrame, c.headDir) << "posture " << c.posture;
        });
    }
}

TEST_F(ActorRoadTest, AWalkingEntryTurnsTheHeadStraight) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The actor first stands with head direction 2, so the 0 checked at the end is a change
        // made by the walking entry and not a starting value.
        Feed(mode, StandEntry(kOtherId, 2, 0));
        BYTE walk[6] = {};
        // Packs a walk from cell (30, 31) to cell (33, 31) into six bytes.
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
    // With the costume off the skill gives state 7; with it on the actor stays standing.
    const Case cases[] = {{0, 7}, {1, ACTOR_STAND}};
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            Feed(mode, StandEntry(kOtherId, 0, 0));
            // The second character is the target named in the skill packet.
            Feed(mode, StandEntry(kOtherId + 1, 0, 0));
            // Status 613 is the riding costume.
            Feed(mode, PacketBuilder(0x196).U16(613).U32(kOtherId).U8(static_cast<std::uint8_t>(c.costume)).Build());
            CPc* pc = EnteredPc(mode, kOtherId);
            ASSERT_NE(pc, nullptr);
            // If the status packet had not been taken, the case with the costume would test
            // nothing, so this is asserted before the skill is fed.
            ASSERT_EQ(pc->m_ridingCostume, c.costume);
            // Skill 708 puts its caster into state 7.
            Feed(mode, PacketBuilder(0x1DE).U16(708).U32(kOtherId).U32(kOtherId + 1).PadTo(33).Build());
            EXPECT_EQ(pc->m_state, c.state) << "costume " << c.costume;
        });
    }
}

// Monsters facing four ways die on the server's word: each leaves a corpse that lies in the
// action it died in, on that action's last frame (every action of the sheet has its own
// number of frames), and the monster itself leaves the world.
TEST_F(ActorRoadTest, ACorpseLiesInTheActionItsMonsterDiedInOnItsLastFrame) {
    CActWriterFile act = actortest::SimpleAct(104, 1, 1.0f);
    for (std::size_t a = 0; a < act.actions.size(); ++a) {
        // Each of the eight directions gets its own length, from 2 to 9 frames. Action 67 has 67 %
        // 8 + 2 = 5 frames, so its last frame is 4, which is the action % 8 + 1 expected below. A
        // corpse that took the frame count of another direction would fail.
        act.actions[a].resize(a % 8 + 2, act.actions[a].front());
    }
    actortest::WriteSprite(m_env, "dying", act, 8, 8);
    actortest::InGameMode([&](CGameMode& mode) {
        const float angles[] = {0.0f, 100.0f, 190.0f, 280.0f};
        // A corpse is matched to its monster by place: the x values 0, 10, 20 and 30 differ, and
        // they are compared exactly as float keys.
        std::map<float, int> lastAction; // by the monster's x
        for (int i = 0; i < 4; ++i) {
            CGameActor* monster = AddActor(mode, 900 + i, 1002);
            monster->SetSprite("dying.spr");
            monster->SetAction("dying.act");
            monster->m_pos = C3dVector{10.0f * static_cast<float>(i), 0.0f, 0.0f};
            monster->m_angle = angles[i];
            monster->SetState(ACTOR_STAND, 1);
            // The packet sets the dead state at once, but the monster stays in the world until its
            // fall has played.
            Feed(mode, PacketBuilder(0x80).U32(static_cast<std::uint32_t>(900 + i)).U8(1).Build());
            ASSERT_EQ(monster->m_state, ACTOR_DEAD);
        }
        CWorld& world = *mode.GetWorld();
        // Searches the world anew at each call, because every step may add corpses to the object
        // list.
        auto corpses = [&] {
            std::vector<CCorpse*> found;
            for (CGameObject* object : world.objects) {
                if (auto* corpse = dynamic_cast<CCorpse*>(object)) {
                    found.push_back(corpse);
                }
            }
            return found;
        };
        // Frame by frame until every monster has fallen and its corpse has had a frame.
        for (int frame = 0; frame < 400 && (corpses().size() < 4 || world.FindActor(900) != nullptr); ++frame) {
            // Read before the step, since the step may delete the monster. The last value kept for
            // each x is therefore the action it was in when it vanished.
            for (int i = 0; i < 4; ++i) {
                if (const CGameActor* monster = world.FindActor(900 + i)) {
                    lastAction[monster->m_pos.x] = monster->m_curAction;
                }
            }
            // The clock moves 24 ms per frame, so the bound of 400 frames allows 9.6 seconds of
            // game time before the loop gives up.
            m_clock.Advance(24);
            world.OnProcess();
        }
        // One more step gives a corpse made in the loop's last step a frame of its own before it
        // is checked.
        world.OnProcess();
        const std::vector<CCorpse*> found = corpses();
        ASSERT_EQ(found.size(), 4u);
        std::set<int> directions;
        for (const CCorpse* corpse : found) {
            // Checked first because the lookup on the next line would add a 0 for an unknown place
            // and hide the mismatch.
            ASSERT_EQ(lastAction.count(corpse->m_pos.x), 1u);
            const int action = lastAction[corpse->m_pos.x];
            directions.insert(action % 8);
            // Actions come in blocks of eight directions: 67 / 8 * 8 is 64, the start of the
            // block, and 67 % 8 is direction 3 within it.
            EXPECT_EQ(action / 8 * 8, 64) << "the dead action";
            EXPECT_EQ(corpse->m_curAction, action) << corpse->m_pos.x;
            EXPECT_EQ(corpse->m_curFrame, action % 8 + 1) << "the last of its frames";
            EXPECT_EQ(corpse->m_isLying, 1);
        }
        // Guards the test itself: if the monsters had all died in one direction, the checks above
        // would cover only one action and one frame count.
        EXPECT_GE(directions.size(), 3u) << "the monsters died facing different ways";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(world.FindActor(900 + i), nullptr);
        }
    });
}

} // namespace
