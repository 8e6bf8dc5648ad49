/*
 * Drives the local player's actor inside a running game mode on a generated map, and checks the
 * state it ends in and the messages it sends to the mode. Commands go in through SendMsg; where
 * one has to be carried out step by step, the test calls FollowCommand and reads the requests back
 * with Sent. Server input takes another road: its packets are put into the connection and
 * dispatched by the mode. The tests share the global game state, the status list and a clock they
 * advance by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actor_msg_fixture.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/item.h"
#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/map_generator.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_ground.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;
using testsupport::PacketBuilder;
namespace testmap = testsupport::testmap;

class PlayerTest : public ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        // The generated map files have to be in the test's data before InGameMode enters
        // testmap.rsw, or there is nothing to load.
        for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        // The player built on map entry takes this as its m_id, and the option packet below
        // carries the same number, which marks it as meant for the own character.
        g_gameState.m_accountId = 2000001;
        g_gameState.m_startCellX = testmap::kStartX;
        g_gameState.m_startCellY = testmap::kStartY;
        g_gameState.m_startDir = 2;
        g_statusIconList.clear();
        g_gameState.SetCurrentMap("testmap", 7);
    }
    void TearDown() override {
        // These globals outlive the test; a poisoned or blind flag left set would reach the next
        // one.
        g_statusIconList.clear();
        g_isPoisoned = 0;
        g_IgnoreOccluders = 0;
        ActorMsgTest::TearDown();
    }

    // The bytes arrive from the server and the game mode dispatches them.
    static void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
        std::vector<BYTE> copy = bytes;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }
    // The server moves the player to another cell of the same map.
    static void WarpWithinTheMap(CGameMode& mode) {
        Feed(mode, PacketBuilder(0x91).Fixed("testmap.gat", 16).I16(testmap::kStartX).I16(testmap::kStartY).Build());
    }
    // The server's option state of the own character: nothing stoned, poisoned or hidden.
    static void OwnOptionState(CGameMode& mode) {
        Feed(mode, PacketBuilder(0x229).U32(2000001).I16(0).I16(0).U32(0).U8(0).Build());
    }

    // A fresh player of the map, standing on the start cell.
    static CPlayer* NewPlayer(CGameMode& mode) {
        CWorld* world = mode.GetWorld();
        // The old player leaves the world and the pointer is cleared before CreatePlayer, so that
        // the world does not hold two. A new player reads the game state as it is now: a start
        // direction set just before this call takes effect, although the map was entered with
        // another.
        if (world->player != nullptr) {
            world->RemoveObject(world->player);
            world->player = nullptr;
        }
        world->CreatePlayer();
        return world->player;
    }
    static CItem* AddItem(CGameMode& mode, int id, int cellX, int cellY) {
        auto* item = new CItem;
        item->m_id = id;
        mode.CellToWorld(cellX, cellY, &item->m_pos.x, &item->m_pos.z);
        // The item goes into both lists, since items are kept apart as well as among the general
        // objects. The world holds the pointer from here on, and no test deletes it.
        mode.GetWorld()->objects.push_back(item);
        mode.GetWorld()->items.push_back(item);
        return item;
    }
    static void Cell(CGameMode& mode, const CRenderObject& object, int& x, int& y) {
        mode.WorldToCell(object.m_pos.x, object.m_pos.z, &x, &y);
    }
};

// Looks at the player the map entry itself builds, not one from NewPlayer. Its angle follows from
// the start direction of 2 in SetUp: 2 × 45 + 180 = 270.
TEST_F(PlayerTest, TheMapsPlayerIsTheLocalPlayerWithItsStatusEffect) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            CPlayer* player = mode.GetPlayer();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->m_id, 2000001);
            EXPECT_FLOAT_EQ(player->m_angle, 270.0f);
            EXPECT_EQ(player->m_isPlayerChar, 1);
            ASSERT_NE(player->GetStatusEffect(), nullptr);
            EXPECT_EQ(player->GetStatusEffect()->m_effectId, 164);
            EXPECT_EQ(CountEffects(*player, 164), 1);
        },
        "testmap.rsw");
}

// A map entry clears the restored mark: the player the next warp builds shows the visuals of
// the statuses, and then, as the warp cleared the mark again, the first option state of the
// own character shows them once more, and only once.
TEST_F(PlayerTest, AWarpWithinTheMapBuildsAPlayerWithItsStatusVisuals) {
    g_statusIconList.push_back({2, {}});     // tint 166
    g_statusIconList.push_back({339, {10}}); // a value of 10 shows nothing
    g_statusIconList.push_back({339, {3}});  // 760
    g_statusIconList.push_back({5000, {}});  // not in the table
    g_statusIconList.push_back({75, {}});    // 38
    actortest::InGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            EXPECT_EQ(s_statusVisualsRestored, 0) << "the map entry clears the mark";
            WarpWithinTheMap(mode);
            // The warp built another player, so the pointer is fetched after it; one taken before
            // would name the former actor.
            CPlayer* player = mode.GetPlayer();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(CountEffects(*player, 164), 1);
            EXPECT_EQ(CountEffects(*player, 166), 1);
            EXPECT_EQ(CountEffects(*player, 760), 1);
            EXPECT_EQ(CountEffects(*player, 767), 0);
            EXPECT_EQ(CountEffects(*player, 38), 1);
            EXPECT_EQ(s_statusVisualsRestored, 0) << "and the warp's set-up clears it again";
            OwnOptionState(mode);
            // One 166 came with the build and one with the option state, which found the mark at 0
            // and set it to 1; the next option state finds 1 and adds nothing.
            EXPECT_EQ(CountEffects(*player, 166), 2);
            EXPECT_EQ(s_statusVisualsRestored, 1);
            OwnOptionState(mode);
            EXPECT_EQ(CountEffects(*player, 166), 2) << "once per clearing";
            EXPECT_EQ(CountEffects(*player, 38), 1) << "a replaced effect stays single";
        },
        "testmap.rsw");
}

// When the map's notice already brought the visuals back, the player of a warp starts without
// them; the first option state of the own character after the warp shows them.
TEST_F(PlayerTest, AfterAWarpTheFirstOwnOptionStateBringsTheStatusVisualsBack) {
    g_statusIconList.push_back({2, {}}); // tint 166
    actortest::InGameMode(
        [&](CGameMode& mode) {
            // The notice sets the mark to 1 before the warp, so the new player gets no 166. The
            // warp then clears the mark, which lets the first option state add one; the second
            // finds the mark set again and the count stays at 1.
            Feed(mode, PacketBuilder(0x1D6).I16(3).Build());
            EXPECT_EQ(s_statusVisualsRestored, 1);
            WarpWithinTheMap(mode);
            CPlayer* player = mode.GetPlayer();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(CountEffects(*player, 166), 0) << "built while the mark was set";
            OwnOptionState(mode);
            EXPECT_EQ(CountEffects(*player, 166), 1);
            OwnOptionState(mode);
            EXPECT_EQ(CountEffects(*player, 166), 1);
        },
        "testmap.rsw");
}

// The character record's condition is the player's on every map: its pose and tint, and the
// flags the own character's condition keeps.
TEST_F(PlayerTest, ThePlayerEntersTheMapInTheRecordsBodyAndHealthState) {
    // Body and health are separate values, and health can hold several bits: 0x81 | 0x02 is 0x83,
    // where the tint is 0xC83232 and not the 0xFF32FF of the poisoned case, yet the poisoned flag
    // is still set.
    const struct {
        const char* what;
        int body;
        int health;
        DWORD rgb;
        int frozen;
        BYTE poisoned;
        int blind;
    } cases[] = {
        {"well", 0, 0, 0xFFFFFF, 0, 0, 0},
        {"stone", 1, 0, 0x404040, 1, 0, 0},
        {"frozen", 2, 0, 0x0080FF, 1, 0, 0},
        {"poisoned", 0, 0x80, 0xFF32FF, 0, 1, 0},
        {"cursed and poisoned", 0, 0x81 | 0x02, 0xC83232, 0, 1, 0},
        {"blind", 0, 0x10, 0xFFFFFF, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Set before the mode starts, because the player takes both from the record while the map
        // is entered; each case enters the map anew.
        g_gameState.m_bodyState = c.body;
        g_gameState.m_healthState = c.health;
        actortest::InGameMode(
            [&](CGameMode& mode) {
                CPlayer* player = mode.GetPlayer();
                ASSERT_NE(player, nullptr) << c.what;
                EXPECT_EQ(player->m_bodyState, c.body) << c.what;
                EXPECT_EQ(player->m_healthState, static_cast<DWORD>(c.health)) << c.what;
                EXPECT_EQ(player->m_color & 0xFFFFFF, c.rgb) << c.what;
                EXPECT_EQ(player->m_isMotionFrozen, c.frozen) << c.what;
                EXPECT_EQ(g_isPoisoned, c.poisoned) << c.what;
                EXPECT_EQ(g_IgnoreOccluders, c.blind) << c.what;
                EXPECT_EQ(player->HasEffect(335), c.poisoned == 1) << c.what;
            },
            "testmap.rsw");
        // Cleared between cases so that the next one starts from 0: the blind case follows two
        // poisoned ones and expects no poison.
        g_isPoisoned = 0;
        g_IgnoreOccluders = 0;
    }
}

TEST_F(PlayerTest, AFreshPlayerStandsOnTheStartCellFacingItsDirection) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            // Changed after the map entry, which used 2, so the angle below can only come from the
            // new player.
            g_gameState.m_startDir = 5;
            CPlayer* player = NewPlayer(mode);
            int x = 0;
            int y = 0;
            Cell(mode, *player, x, y);
            EXPECT_EQ(x, testmap::kStartX);
            EXPECT_EQ(y, testmap::kStartY);
            EXPECT_EQ(player->m_lastMoveReqCell[0], testmap::kStartX);
            EXPECT_FLOAT_EQ(player->m_angle, 45.0f); // 5 × 45 + 180, less 360
            EXPECT_EQ(player->m_state, ACTOR_STAND);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, MoveRequestsInside350MsAreDropped) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            // Each request names its own cell, so the result tells which ones passed. The second
            // comes exactly 350 ms after the first and is dropped; the third comes at 351 and
            // passes, so a dropped request does not start the wait again.
            player->SendMsg(nullptr, AM_REQUEST_MOVE, 41, 40, 0, 0);
            m_clock.Advance(350);
            player->SendMsg(nullptr, AM_REQUEST_MOVE, 42, 40, 0, 0);
            m_clock.Advance(1);
            player->SendMsg(nullptr, AM_REQUEST_MOVE, 43, 40, 0, 0);
            const auto sent = Sent(CPlayer::kMmRequestMove);
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0].a, 41);
            EXPECT_EQ(sent[1].a, 43);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, AClickWhileAttackingWaitsForTheAttackToEnd) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            player->m_state = ACTOR_ATTACK;
            player->SendMsg(nullptr, AM_CLICK_CELL, 44, 40, 0, 0);
            player->SendMsg(nullptr, AM_CLICK_CELL, 45, 41, 0, 0); // replaces the kept cell
            EXPECT_TRUE(Sent(CPlayer::kMmRequestMove).empty());
            EXPECT_EQ(player->m_clickDeferred, 1);
            // Leaving the attack state sends the kept click. Only the later one is left, cell 45,
            // 41, and the kept cell then goes back to -1.
            player->SetState(ACTOR_STAND, 1);
            const auto sent = Sent(CPlayer::kMmRequestMove);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].a, 45);
            EXPECT_EQ(sent[0].b, 41);
            EXPECT_EQ(player->m_clickDeferred, 0);
            EXPECT_EQ(player->m_deferredCell[0], -1);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, AnAttackTargetAtTheEdgeOfReachIsAttackedAndOneFartherIsApproached) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            g_gameState.m_attackRange = 1;
            CPlayer* player = NewPlayer(mode);
            CGameActor* target = AddActor(mode, 7001, 1002);
            for (const float extra : {0.0f, 0.01f}) {
                actortest::ModeMessages().clear();
                target->m_pos = player->m_pos;
                // An attack range of 1 gives a reach of 1 × 5 + 5.5 = 10.5 world units. At 10.5
                // the player attacks; at 10.51 it asks for a move instead.
                target->m_pos.x += 1.0f * 5.0f + 5.5f + extra;
                mode.WorldToCell(target->m_pos.x, target->m_pos.z, &target->m_cellX, &target->m_cellY);
                // Longer than the 350 ms between moves and the 1200 ms between attacks, so neither
                // wait from the round before can hide a request. The fields reset below do the
                // same for the remembered cell and the sent request.
                m_clock.Advance(2000);
                player->m_lastMoveReqCell[0] = -1;
                player->m_lastMoveReqCell[1] = -1;
                player->m_requestSent = 0;
                player->SendMsg(nullptr, AM_ATTACK_ACTOR, 7001, 0, 0, 0);
                player->FollowCommand();
                const auto attacks = Sent(CPlayer::kMmReqAction);
                const auto moves = Sent(CPlayer::kMmRequestMove);
                if (extra == 0.0f) {
                    ASSERT_EQ(attacks.size(), 1u);
                    EXPECT_EQ(attacks[0].a, 7); // repeated attack
                    EXPECT_EQ(attacks[0].b, 7001);
                    EXPECT_TRUE(moves.empty());
                } else {
                    EXPECT_TRUE(attacks.empty());
                    EXPECT_EQ(moves.size(), 1u);
                }
            }
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, AnArrivedAttackAsksOncePer1200Ms) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            CGameActor* target = AddActor(mode, 7002, 1002);
            target->m_pos = player->m_pos;
            m_clock.Advance(1300);
            player->SendMsg(nullptr, AM_ATTACK_ACTOR, 7002, 0, 0, 0);
            player->FollowCommand();
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmReqAction).size(), 1u);
            // A chase resets the request, but the 1200 ms still hold.
            player->SendMsg(nullptr, AM_CHASE_TARGET, 7002, 0, 0, 0);
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmReqAction).size(), 1u);
            // This is 1201 ms after the first action, as the clock has not moved since; the
            // command is still held, so FollowCommand alone asks again.
            m_clock.Advance(1201);
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmReqAction).size(), 2u);
            EXPECT_EQ(player->m_requestCount, 1);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, PickingUpAnItemTwoCellsAwayWalksNextToItTurnsAndAsksOnce) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            AddItem(mode, 555, testmap::kStartX + 2, testmap::kStartY);
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 555, 0, 0, 0);
            // SendMsg stored the command and this call takes its first step: it asks for a walk to
            // the cell beside the item, start + 1, not to the item's own cell at start + 2. The
            // walk itself is not played; the position is set by hand afterwards.
            player->FollowCommand();
            auto moves = Sent(CPlayer::kMmRequestMove);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].a, testmap::kStartX + 1);
            EXPECT_EQ(moves[0].b, testmap::kStartY);
            // Arrived next to it.
            mode.CellToWorld(testmap::kStartX + 1, testmap::kStartY, &player->m_pos.x, &player->m_pos.z);
            player->FollowCommand();
            const auto pickUps = Sent(CPlayer::kMmPickUpItem);
            ASSERT_EQ(pickUps.size(), 1u);
            EXPECT_EQ(pickUps[0].a, 555);
            EXPECT_EQ(Sent(CPlayer::kMmChangeDirection).size(), 1u);
            EXPECT_EQ(player->m_command, CPlayer::kNone);
            // The item id is remembered: a second command asks nothing.
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 555, 0, 0, 0);
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmPickUpItem).size(), 1u);
            // A second item beside it is asked for once too.
            AddItem(mode, 557, testmap::kStartX + 2, testmap::kStartY);
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 557, 0, 0, 0);
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmPickUpItem).size(), 2u);
            // The server says the first left the ground: its request is forgotten, the other's
            // kept. An item of the same id dropped again is asked for anew.
            Feed(mode, PacketBuilder(0xA1).U32(555).Build());
            // The old item must be out of the world before one with the same id is added, or a
            // search by id could find the wrong one.
            EXPECT_EQ(mode.GetWorld()->FindItem(555), nullptr);
            AddItem(mode, 555, testmap::kStartX + 2, testmap::kStartY);
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 555, 0, 0, 0);
            player->FollowCommand();
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 557, 0, 0, 0);
            player->FollowCommand();
            const auto again = Sent(CPlayer::kMmPickUpItem);
            // Requests add up over the test: 555, 557, then 555 again. The repeated 557 added
            // none, which shows that only the id in the packet was forgotten.
            ASSERT_EQ(again.size(), 3u);
            EXPECT_EQ(again[2].a, 555);
            // A gone item cancels the command.
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 556, 0, 0, 0);
            player->FollowCommand();
            EXPECT_EQ(player->m_command, CPlayer::kNone);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, AGroundSkillInReachAsksAtOnce) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            // The level comes in a message of its own and is set before the skill is used; the
            // message below carries only the skill id and the cell.
            player->SendMsg(nullptr, AM_SET_SKILL_LEVEL, 3, 0, 0, 0);
            player->SendMsg(nullptr, AM_USE_SKILL_ON_CELL, 89, testmap::kStartX + 1, testmap::kStartY, 0);
            player->FollowCommand();
            const auto sent = Sent(CPlayer::kMmUseSkillOnCell);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(player->m_command, CPlayer::kNone);
            // The trap skill asks for its text in a window instead.
            player->SendMsg(nullptr, AM_USE_SKILL_ON_CELL, 125, testmap::kStartX + 1, testmap::kStartY, 0);
            player->FollowCommand();
            EXPECT_EQ(Sent(CPlayer::kMmUseSkillOnCell).size(), 1u);
            EXPECT_NE(g_windowMgr.GetWindow(WID_TALKBOXTRAPINPUTWND), nullptr);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, SittingIgnoresCommandsAndConcealedTakesOnlyTheListedSkills) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            AddActor(mode, 7003, 1002);
            // This is the sitting state. Both commands below are turned down by SendMsg itself, so
            // m_command stays kNone without a call to FollowCommand.
            player->m_state = 6;
            player->SendMsg(nullptr, AM_ATTACK_ACTOR, 7003, 0, 0, 0);
            player->SendMsg(nullptr, AM_PICK_UP_ITEM, 1, 0, 0, 0);
            EXPECT_EQ(player->m_command, CPlayer::kNone);
            // Back to standing, or the sitting rule would refuse the skills and hide what
            // concealment does.
            player->m_state = ACTOR_STAND;
            player->m_effectState = 0x2;
            player->SendMsg(nullptr, AM_USE_SKILL_ON_ACTOR, 7003, 28, 0, 0);
            EXPECT_EQ(player->m_command, CPlayer::kNone);
            player->SendMsg(nullptr, AM_USE_SKILL_ON_ACTOR, 7003, 592, 0, 0);
            EXPECT_EQ(player->m_command, CPlayer::kSkillOnActor);
            // A refused command leaves the one before it in place: m_command still holds the skill
            // on the actor from the message above.
            player->SendMsg(nullptr, AM_USE_SKILL_ON_CELL, 592, 1, 1, 0); // not for cells
            EXPECT_EQ(player->m_command, CPlayer::kSkillOnActor);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, DeathHidesThePointerPlaysItsEffectOnceAndFreezesTheState) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            const auto launchers = [&] {
                int n = 0;
                for (CGameObject* object : mode.GetWorld()->objects) {
                    n += dynamic_cast<CDummyEffectLauncher*>(object) != nullptr ? 1 : 0;
                }
                return n;
            };
            // The map may hold launchers of its own, so the check below is on the difference.
            const int before = launchers();
            player->SetState(ACTOR_DEAD, 1);
            EXPECT_EQ(player->m_state, ACTOR_DEAD);
            // Death is final here: repeating it adds no second effect or pointer message, and the
            // request to stand is ignored.
            player->SetState(ACTOR_DEAD, 1);
            player->SetState(ACTOR_STAND, 1);
            EXPECT_EQ(player->m_state, ACTOR_DEAD);
            EXPECT_EQ(launchers(), before + 1);
            const auto hover = Sent(CPlayer::kMmPointerHover);
            ASSERT_EQ(hover.size(), 1u);
            EXPECT_EQ(hover[0].a, 0);
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, FacingACellTurnsHeadThenBody) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            // One turn to check. The k in the table is the body angle less the target's angle, in
            // steps of 45 and wrapped to 0..7. For body 0 and offset 3, 3 the target lies at 135
            // degrees, so k = -135 / 45 = -3, which wraps to 5; the head goes to 2 and the body to
            // 135 - 45 = 90. Head 1 looks to the side of smaller angles, head 2 to that of larger
            // ones, and 0 straight ahead.
            struct Case {
                float body;
                int dx, dy;
                int headBefore;
                int head;
                float bodyAfter;
            };
            // Cell y grows with world z; facing 0 looks towards -z, 90 towards +x.
            const Case cases[] = {
                {0.0f, 0, -3, 0, 0, 0.0f},   // straight ahead (k = 0)
                {45.0f, 0, -3, 0, 1, 45.0f}, // k = 1: the head turns only
                {45.0f, 0, -3, 1, 0, 0.0f},  // a second time the body follows
                {90.0f, 0, -3, 0, 1, 45.0f}, // k = 2: head 1, body h + 45
                {180.0f, 0, -3, 2, 0, 0.0f}, // k = 4: behind, the body turns fully
                {0.0f, 3, 3, 0, 2, 90.0f},   // k = 5: head 2, body h - 45
                {0.0f, 3, 0, 0, 2, 45.0f},   // k = 6
                {45.0f, 3, 0, 0, 2, 45.0f},  // k = 7: the head turns only
                {45.0f, 3, 0, 2, 0, 90.0f},  // a second time the body follows
            };
            for (const Case& c : cases) {
                actortest::ModeMessages().clear();
                player->m_angle = c.body;
                player->m_headDir = c.headBefore;
                player->SendMsg(nullptr, AM_FACE_CELL, testmap::kStartX + c.dx, testmap::kStartY + c.dy, 0, 0);
                EXPECT_EQ(player->m_headDir, c.head) << c.body << " " << c.dx << "," << c.dy;
                EXPECT_NEAR(player->m_angle, c.bodyAfter, 0.01f) << c.body << " " << c.dx << "," << c.dy;
                const auto sent = Sent(CPlayer::kMmChangeDirection);
                ASSERT_EQ(sent.size(), 1u);
                // The sent direction reverses the start formula: 45 degrees gives (45 + 180) / 45
                // = 5, and 90 gives 6. It is worked out from the table's angle, not the measured
                // one, because the cast cuts fractions: 44.99 would become 44 and give 4.
                EXPECT_EQ(sent[0].a, ((static_cast<int>(c.bodyAfter) + 180) / 45) % 8);
                EXPECT_EQ(sent[0].b, c.head);
            }
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, AMoveGoalStartsTheWalkAfterHalfTheRoundTrip) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            // Half of 100 is 50 ms, and the wait must be exceeded: at 50 the goal is still
            // pending, at 51 the walk starts.
            g_gameState.m_averagePing = 100;
            CPlayer* player = NewPlayer(mode);
            player->SendMsg(nullptr, AM_SET_MOVE_GOAL, testmap::kStartX + 3, testmap::kStartY, 0, 0);
            m_clock.Advance(50);
            player->OnProcess();
            EXPECT_EQ(player->m_goalPending, 1);
            EXPECT_EQ(player->m_state, ACTOR_STAND);
            m_clock.Advance(1);
            player->OnProcess();
            EXPECT_EQ(player->m_goalPending, 0);
            EXPECT_EQ(player->m_state, ACTOR_WALK);
            // The cell is already the goal when the walk starts, three cells ahead of where the
            // player set out.
            EXPECT_EQ(player->m_cellX, testmap::kStartX + 3);
        },
        "testmap.rsw");
}

// 0xAB8 ends the player's own walk: the path it was following is dropped.
TEST_F(PlayerTest, TheServersEndOfWalkDropsThePlayersPath) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            // Half of 0 leaves no wait, but the limit has to be passed, so the clock still moves
            // by 1 ms before OnProcess.
            g_gameState.m_averagePing = 0;
            CPlayer* player = NewPlayer(mode);
            player->SendMsg(nullptr, AM_SET_MOVE_GOAL, testmap::kStartX + 3, testmap::kStartY, 0, 0);
            m_clock.Advance(1);
            player->OnProcess();
            ASSERT_EQ(player->m_state, ACTOR_WALK);
            // Without a path to drop, the check after the packet would pass whatever the packet
            // did.
            ASSERT_FALSE(player->m_path.GetCells().empty());
            Feed(mode, PacketBuilder(0xAB8).Build());
            EXPECT_TRUE(player->m_path.GetCells().empty());
        },
        "testmap.rsw");
}

TEST_F(PlayerTest, TheAmmunitionIndexReachesThePlayersStatusEffect) {
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = NewPlayer(mode);
            CTesEffect* effect = player->GetStatusEffect();
            ASSERT_NE(effect, nullptr);
            // A value other than 0, so that the 0 below shows the message arrived.
            effect->m_level = 7;
            g_gameState.SetAmmoIndex(5);
            EXPECT_EQ(effect->m_level, 0); // message 44 with 0 and 1
            // Once the effect has left the list nothing reaches it.
            player->SendMsg(nullptr, AM_REMOVE_EFFECT, 164, 0, 0, 0);
            EXPECT_EQ(player->GetStatusEffect(), nullptr);
            // With the effect gone from the player, this call has to get through without one; it
            // also sets the index to 0 again.
            g_gameState.SetAmmoIndex(0);
        },
        "testmap.rsw");
}

} // namespace
