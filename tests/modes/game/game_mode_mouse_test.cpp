// The game's mouse step on testmap, driven by real SDL events through the game frame:
// walking and turning on a click, the held-button repeat, attacks once and with Ctrl,
// the weight refusal, the ground skill, following and the cursor over what is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/mouse.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_model.h"
#include "world/3d_node.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using gamemodetest::PlayerRequest;
using gamemodetest::RecordingPlayer;

constexpr int kMonsterId = 9001;
// The mouse step goes by the job number: the cursor table below expects the attack cursor 5 for
// 1002, but 1 for job 100 and 7 for job 45.
constexpr int kMonsterJob = 1002;
constexpr RECT kMonsterBox{400, 100, 440, 160};

// The tests put a recording player into the world, send events and frames, and read the player's
// requests back by message with Of. The table tests add a new player in each row's Run, so a row
// counts its own requests alone.
class GameModeMouse : public gamemodetest::MouseWorldTest {
protected:
    // A left click at the point: press in one frame, release in the next.
    void Click(CGameMode& mode, POINT p) {
        // Each button event gets a frame of its own, so the mouse step sees the button down once
        // and then up. A test of a held button has to send the events itself.
        Move(p.x, p.y);
        Button(SDL_BUTTON_LEFT, true, p.x, p.y);
        Frame(mode);
        Button(SDL_BUTTON_LEFT, false, p.x, p.y);
        Frame(mode);
    }
    static POINT Centre(const RECT& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
};

// Each row checks the request that must come and the one that must not: without Shift the player
// at (40, 40) is told to walk to (43, 42), with Shift to face that cell.
TEST_F(GameModeMouse, AClickOnTheGroundWalksToTheCellAndWithShiftOnlyTurns) {
    const struct {
        bool shift;
        int sent, notSent;
    } cases[] = {{false, AM_CLICK_CELL, AM_FACE_CELL}, {true, AM_FACE_CELL, AM_CLICK_CELL}};
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            Frame(mode);
            if (c.shift) {
                Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
            }
            Click(mode, CellOnScreen(mode, 43, 42));
            EXPECT_EQ(player->Of(c.sent), (std::vector<PlayerRequest>{{c.sent, 43, 42, 0}})) << c.shift;
            EXPECT_TRUE(player->Of(c.notSent).empty()) << c.shift;
            Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
            Frame(mode);
        });
    }
}

// The NPC, shop and death notices set the flags that the click on the world reads: while
// the player talks with an NPC, chooses at a shop or lies dead a click does not walk; the
// closing of the shop windows and the revive notice let it walk again.
TEST_F(GameModeMouse, AClickOnTheGroundWaitsWhileAnNpcTalksAShopChoosesOrThePlayerIsDead) {
    using testsupport::PacketBuilder;
    struct Case {
        const char* what;
        std::vector<BYTE> blocking;
        std::vector<BYTE> release; // empty: the block stays
    };
    // The length field counts the whole packet: 2 bytes of id, 2 of length, 4 for the NPC's id and
    // 6 of text make 14. A text of another size needs another length.
    const std::vector<BYTE> npcText = PacketBuilder(0xB4).U16(14).U32(5001).Fixed("Hello!", 6).Build();
    const Case cases[] = {
        {"an NPC's text", npcText, {}},
        {"a shop's buy-or-sell choice", PacketBuilder(0xC4).U32(5002).Build(), {}},
        {"the player's death", {}, {}},
    };
    for (const Case& c : cases) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            std::vector<BYTE> blocking = c.blocking;
            std::vector<BYTE> release = c.release;
            // An empty blocking packet marks the death row. Its two notices carry the account id,
            // so they are built here, inside the run, and not in the table.
            if (blocking.empty()) {
                blocking = PacketBuilder(0x80).U32(static_cast<std::uint32_t>(g_gameState.m_accountId)).U8(1).Build();
                release = PacketBuilder(0x148).U32(static_cast<std::uint32_t>(g_gameState.m_accountId)).U16(0).Build();
            }
            // Puts the packet on the connection's receive side, so that the next frame handles it
            // like one from the server. That frame must come before the click, or the block is not
            // yet set.
            GetConnection().Unreceive(static_cast<int>(blocking.size()), blocking.data());
            Frame(mode);
            Click(mode, CellOnScreen(mode, 43, 42));
            EXPECT_TRUE(player->Of(AM_CLICK_CELL).empty()) << c.what;
            if (release.empty()) {
                // The shop and NPC windows' closing: the game windows go and the block with them.
                mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
            } else {
                GetConnection().Unreceive(static_cast<int>(release.size()), release.data());
            }
            Frame(mode);
            Click(mode, CellOnScreen(mode, 44, 42));
            // The two clicks aim at different cells, so this also shows that the blocked click to
            // (43, 42) is dropped and not made up for once the block has gone.
            EXPECT_EQ(player->Of(AM_CLICK_CELL), (std::vector<PlayerRequest>{{AM_CLICK_CELL, 44, 42, 0}})) << c.what;
        });
    }
}

TEST_F(GameModeMouse, AHeldButtonWalksAgainOnlyOnceMoreThan600MsHavePassed) {
    Run([&](CGameMode& mode) {
        RecordingPlayer* player = AddPlayer(mode, 40, 40);
        Frame(mode);
        const POINT p = CellOnScreen(mode, 44, 40);
        Move(p.x, p.y);
        Button(SDL_BUTTON_LEFT, true, p.x, p.y);
        Frame(mode);
        ASSERT_EQ(player->Of(AM_CLICK_CELL).size(), 1u) << "the press walks";
        // Time counts from the last walk: 300 + 300 makes 600 ms, which is not enough, and 1 ms
        // more walks. Then the count starts over: 16 + 584 is 600 again, and the next 1 ms brings
        // the third walk.
        const struct {
            DWORD after;
            std::size_t walks;
        } steps[] = {{300, 1}, {300, 1}, {1, 2}, {16, 2}, {584, 2}, {1, 3}};
        for (const auto& step : steps) {
            Frame(mode, step.after);
            EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), step.walks) << step.after;
        }
        Button(SDL_BUTTON_LEFT, false, p.x, p.y);
        // Either wait is longer than 600 ms, so a button still taken for held would walk again.
        Frame(mode, 700);
        Frame(mode, 700);
        EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), 3u) << "released: no more walking";
    });
}

TEST_F(GameModeMouse, APressOnAMonsterAttacksOnceAndWithCtrlKeepsAttackingUntilTheNextPress) {
    for (const bool ctrl : {false, true}) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            AddPickable(mode, kMonsterId, kMonsterJob, kMonsterBox);
            Frame(mode);
            if (ctrl) {
                Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
            }
            Move(Centre(kMonsterBox).x, Centre(kMonsterBox).y);
            Frame(mode);
            EXPECT_EQ(mode.m_cursorType, 5) << "an attackable monster";
            Button(SDL_BUTTON_LEFT, true, Centre(kMonsterBox).x, Centre(kMonsterBox).y);
            Frame(mode);
            // The third field is 1 for a single attack and 0 with Ctrl, where the mode's
            // m_continuousAttack is set instead. One request is expected in either case.
            EXPECT_EQ(player->Of(AM_ATTACK_ACTOR),
                      (std::vector<PlayerRequest>{{AM_ATTACK_ACTOR, kMonsterId, ctrl ? 0 : 1, 0}}));
            EXPECT_EQ(mode.m_continuousAttack, ctrl ? 1 : 0);
            EXPECT_EQ(mode.m_actionPending, 1);
            Button(SDL_BUTTON_LEFT, false, Centre(kMonsterBox).x, Centre(kMonsterBox).y);
            Frame(mode);
            EXPECT_TRUE(player->Of(AM_CLICK_CELL).empty()) << "the press that attacks does not walk";
            Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
            if (ctrl) {
                // Ctrl is up again by now, so this is a plain press on the ground. It clears the
                // pending action, and the attack count stays at the first one.
                Click(mode, CellOnScreen(mode, 38, 42));
                EXPECT_EQ(mode.m_actionPending, 0) << "a later press stops the attacks";
                EXPECT_EQ(player->Of(AM_ATTACK_ACTOR).size(), 1u);
            }
        });
    }
}

// An attack on another player needs both a map of type 8 and a different guild; each row without
// an attack lacks one of the two.
TEST_F(GameModeMouse, AfterTheMapTypeNoticeOfAGuildWarMapAClickAttacksAnotherGuildsPlayer) {
    constexpr int kOwnGuild = 70;
    constexpr int kPlayerId = 9101;
    constexpr RECT kPlayerBox{300, 100, 340, 160};
    struct Case {
        const char* what;
        std::vector<std::int16_t> mapTypes; // 0x1D6 notices, in order
        int guild;                          // the other player's
        std::size_t attacks;
    };
    const Case cases[] = {
        {"an open map", {3}, 71, 0},
        {"a ranking map, then a guild-war map", {5, 8}, 71, 1},
        {"a guild-war map", {8}, 71, 1},
        {"a guild-war map, the own guild", {8}, kOwnGuild, 0},
    };
    for (const Case& c : cases) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            player->m_guildId = kOwnGuild;
            // Each notice gets its own frame, so they are handled in order and the last one
            // decides: 5 followed by 8 lets the attack through.
            for (const std::int16_t mapType : c.mapTypes) {
                std::vector<BYTE> notice = testsupport::PacketBuilder(0x1D6).I16(mapType).Build();
                GetConnection().Unreceive(static_cast<int>(notice.size()), notice.data());
                Frame(mode);
            }
            AddPickable(mode, kPlayerId, 1, kPlayerBox)->m_guildId = c.guild;
            Frame(mode);
            const POINT p = Centre(kPlayerBox);
            Move(p.x, p.y);
            Frame(mode);
            EXPECT_EQ(mode.m_cursorType, c.attacks != 0 ? 5 : 0) << c.what;
            Button(SDL_BUTTON_LEFT, true, p.x, p.y);
            Frame(mode);
            Button(SDL_BUTTON_LEFT, false, p.x, p.y);
            Frame(mode);
            // Round brackets make this a vector of c.attacks copies. With 0 it is empty, so the
            // same comparison demands that no attack was asked for.
            const std::vector<PlayerRequest> expected(c.attacks, PlayerRequest{AM_ATTACK_ACTOR, kPlayerId, 1, 0});
            EXPECT_EQ(player->Of(AM_ATTACK_ACTOR), expected) << c.what;
        });
    }
}

TEST_F(GameModeMouse, OverweightRefusesTheAttackButNotTheCaptureSkill) {
    const struct {
        int aimKind, skill;
        std::size_t attacks, skills;
    } cases[] = {{0, 0, 0, 0}, {2, 5, 0, 0}, {2, 10000, 0, 1}};
    // A message table whose text 307 is the weight message.
    std::string table;
    // A text's number is its place in the table, counted from 0: the 307 empty lines take 0 to
    // 306, so "Too heavy" becomes text 307.
    for (int i = 0; i < 307; ++i) {
        table += "#\r\n";
    }
    m_env.WriteData("msgStringTable.txt", table + "Too heavy#\r\n");
    LoadMsgStringTable();
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            g_gameState.m_weight = 90;
            g_gameState.m_maxWeight = 100;
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            AddPickable(mode, kMonsterId, kMonsterJob, kMonsterBox);
            Frame(mode);
            // Kind 0 means no skill is aimed, so the click is a plain attack; kind 2 aims at an
            // actor and turns the same click into a skill use, which the weight stops for skill 5
            // but not for 10000.
            mode.m_skillTargetKind = c.aimKind;
            mode.m_skillTargetSkillId = c.skill;
            mode.m_skillTargetLevel = 1;
            Move(Centre(kMonsterBox).x, Centre(kMonsterBox).y);
            Frame(mode);
            // Counts the weight message among the lines the chat window recorded; without a chat
            // window the count is 0.
            const auto weightLines = [] {
                const auto* chat = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
                const std::vector<std::string> lines =
                    chat != nullptr ? chat->TextsOf(UIM_ADDCHATLINE) : std::vector<std::string>{};
                return std::count(lines.begin(), lines.end(), "Too heavy");
            };
            // Counted before the click, so that a line already in the chat does not affect the
            // comparison.
            const auto before = weightLines();
            Click(mode, Centre(kMonsterBox));
            EXPECT_EQ(player->Of(AM_ATTACK_ACTOR).size(), c.attacks) << c.skill;
            EXPECT_EQ(player->Of(AM_USE_SKILL_ON_ACTOR).size(), c.skills) << c.skill;
            EXPECT_EQ(weightLines() - before, c.skills == 0 ? 1 : 0) << "the weight message, " << c.skill;
        });
    }
}

TEST_F(GameModeMouse, AnAimedGroundSkillSendsOneRequestPerPressAndThatPressDoesNotWalk) {
    Run([&](CGameMode& mode) {
        RecordingPlayer* player = AddPlayer(mode, 40, 40);
        Frame(mode);
        mode.m_skillTargetKind = 1;
        mode.m_skillTargetSkillId = 21;
        mode.m_skillTargetLevel = 3;
        const POINT p = CellOnScreen(mode, 42, 43);
        Move(p.x, p.y);
        Frame(mode);
        EXPECT_EQ(mode.m_cursorType, 10) << "a skill aimed at the ground";
        Click(mode, p);
        // The skill and its cell go in one request, the level in another. They are read back
        // separately, so the order between the two is not checked here.
        EXPECT_EQ(player->Of(AM_USE_SKILL_ON_CELL), (std::vector<PlayerRequest>{{AM_USE_SKILL_ON_CELL, 21, 42, 43}}));
        EXPECT_EQ(player->Of(AM_SET_SKILL_LEVEL), (std::vector<PlayerRequest>{{AM_SET_SKILL_LEVEL, 3, 0, 0}}));
        EXPECT_TRUE(player->Of(AM_CLICK_CELL).empty());
        EXPECT_EQ(mode.m_skillTargetKind, 0) << "the press ends the aiming";
    });
}

TEST_F(GameModeMouse, FollowingWalksOncePerSecondAndEndsTenSecondsAfterTheTargetLeft) {
    Run([&](CGameMode& mode) {
        RecordingPlayer* player = AddPlayer(mode, 40, 40);
        // The tiny box in the screen's corner keeps the target away from the mouse at (10, 400),
        // so the walks come from following alone.
        AddPickable(mode, kMonsterId, 0, RECT{0, 0, 1, 1}, 45, 41);
        Move(10, 400);
        Frame(mode);
        g_followTargetId = kMonsterId;
        // A walk needs more than a second since the last one: 1001 ms brings the first, 500 more
        // bring none, and the next 501 make 1001 again.
        Frame(mode, 1001);
        Frame(mode, 500);
        EXPECT_EQ(player->Of(AM_CLICK_CELL), (std::vector<PlayerRequest>{{AM_CLICK_CELL, 45, 41, 0}}));
        Frame(mode, 501);
        EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), 2u);
        // The pointer mark stands on the followed actor.
        const CGameActor* target = mode.GetWorld()->FindActor(kMonsterId);
        const auto& messages = gamemodetest::ModeMessages();
        // Searched from the end, so the newest of the two mark messages counts; it must be a 4,
        // carrying the target's position cut to whole numbers.
        const auto mark = std::find_if(messages.rbegin(), messages.rend(),
                                       [](const gamemodetest::ModeMsg& m) { return m.message == 4 || m.message == 5; });
        ASSERT_NE(mark, messages.rend());
        EXPECT_EQ(mark->message, 4);
        EXPECT_EQ(mark->a, static_cast<std::intptr_t>(target->m_pos.x));
        EXPECT_EQ(mark->b, static_cast<std::intptr_t>(target->m_pos.z));
        // The pick goes together with the actor, so nothing of the target is left to find. Its id
        // stays in g_followTargetId until the time is up.
        mode.GetWorld()->RemoveActor(kMonsterId);
        ClearPicks();
        // 10,000 ms is still within the limit, and the 1 ms after it ends the following. The walk
        // count of 2 at the end shows that no walk was asked for while the target was gone.
        Frame(mode, 10000);
        EXPECT_EQ(g_followTargetId, static_cast<std::uint32_t>(kMonsterId)) << "10,000 ms: still following";
        Frame(mode, 1);
        EXPECT_EQ(g_followTargetId, 0u);
        EXPECT_EQ(player->Of(AM_CLICK_CELL).size(), 2u);
    });
}

TEST_F(GameModeMouse, TheCursorTellsWhatIsUnderTheMouse) {
    // A job of -1 leaves nothing under the mouse. Kind 0 is an actor, 1 an item and 3 an object
    // without action. Aim kind 2 changes the cursor from 0 to 10 over nothing and from 5 to 11
    // over a monster.
    const struct {
        const char* what;
        int job, kind, aimKind;
        int cursor;
    } cases[] = {
        {"nothing", -1, 0, 0, 0},
        {"nothing, a skill aimed", -1, 0, 2, 10},
        {"an item", 512, 1, 0, 9},
        {"a non-player character", 100, 0, 0, 1},
        {"a warp portal", 45, 0, 0, 7},
        {"a monster", kMonsterJob, 0, 0, 5},
        {"a monster, a skill aimed", kMonsterJob, 0, 2, 11},
        {"another player", 0, 0, 0, 0},
        {"a no-action object", 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            if (c.job >= 0 && c.kind == 0) {
                AddPickable(mode, kMonsterId, c.job, kMonsterBox);
            } else if (c.job >= 0) {
                AddPick(kMonsterId, c.job, c.kind, kMonsterBox);
            }
            mode.m_skillTargetKind = c.aimKind;
            mode.m_skillTargetSkillId = c.aimKind != 0 ? 5 : 0;
            Move(Centre(kMonsterBox).x, Centre(kMonsterBox).y);
            Frame(mode);
            Frame(mode);
            EXPECT_EQ(mode.m_cursorType, c.cursor) << c.what;
        });
    }
}

// Vertices the frame queued with the half-transparent alpha of an occluding model.
int HalfTransparentVertices(const CRenderer& renderer) {
    int count = 0;
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const CRenderer::Entry& entry : renderer.GetLists()[static_cast<CRenderer::List>(list)]) {
            for (int v = 0; entry.prim->vertices != nullptr && v < entry.prim->vertexCount; ++v) {
                // The alpha is the top byte of the colour: 0x80FFFFFF shifted right by 24 leaves
                // 0x80 and counts, 0xFFFFFFFF leaves 0xFF and does not.
                count += (entry.prim->vertices[v].diffuse >> 24) == 0x80 ? 1 : 0;
            }
        }
    }
    return count;
}

TEST_F(GameModeMouse, AModelBetweenTheCameraAndThePlayerTurnsHalfTransparentForOneFrame) {
    for (const bool seeThrough : {false, true}) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            // The crate lies beyond the near radius of the start cell: the loader thread
            // makes it, and the frame takes it into the world only once the thread is done.
            mode.GetWorld()->WaitForModelLoader();
            Frame(mode);
            C3dModel* crate = nullptr;
            // The crate is found by its place: its box must cover the point (20, 20) in x and z.
            // If several do, the last one is taken.
            for (C3dModel* model : mode.GetWorld()->models) {
                if (model->boxMin.x <= 20.0f && model->boxMax.x >= 20.0f && model->boxMin.z <= 20.0f &&
                    model->boxMax.z >= 20.0f) {
                    crate = model;
                }
            }
            ASSERT_NE(crate, nullptr);
            crate->seeThrough = seeThrough ? 1 : 0;
            // The ray aims 23 lines above the player's screen point: put that point under
            // the crate's middle, as the next frame's mouse step reads it.
            float x = 0.0f;
            float y = 0.0f;
            m_renderer.ProjectPoint(C3dVector{20.0f, -5.0f, 20.0f}, mode.GetView()->viewMatrix, &x, &y);
            player->m_screenX = static_cast<int>(x);
            player->m_screenY = static_cast<int>(y) + 23;
            // Called directly first, to see the mark by itself. The mark is wiped again below, so
            // that the frame has to set it anew before it draws.
            mode.MarkOccludingModels();
            EXPECT_EQ(crate->root->occluded, seeThrough ? 1 : 0);
            crate->root->occluded = 0;

            // Starts at -1 so that a failure's output tells a listener that never ran from a frame
            // without such vertices, which gives 0.
            int drawn = -1;
            CRenderer::SetFrameListener([](const CRenderer& renderer,
                                           void* out) { *static_cast<int*>(out) = HalfTransparentVertices(renderer); },
                                        &drawn);
            player->m_screenX = static_cast<int>(x);
            player->m_screenY = static_cast<int>(y) + 23;
            // Without a device no frame is presented and the frame count stays; the crate
            // is drawn again as in a new frame.
            crate->drawStamp = -1;
            Frame(mode);
            // The listener writes to the local variable drawn, so it must be removed before this
            // run ends.
            CRenderer::SetFrameListener(nullptr, nullptr);
            EXPECT_EQ(drawn > 0, seeThrough) << drawn;
            EXPECT_EQ(crate->root->occluded, 0) << "drawing clears the mark";
        });
    }
}

} // namespace

namespace {

// The pick is made by id, without a mouse. Skill 28 reaches the member under aim 2 and 4, but
// skill 5 under aim 2 does not; being offline, dead or outside the party stops even the ally
// skill.
TEST_F(GameModeMouse, APartyMemberPickedFromAWindowTakesTheAimedSkillByTheAimAndTheMember) {
    constexpr int kMemberId = 2000002;
    constexpr int kStrangerId = 2000009;
    const struct {
        const char* what;
        int aim, skill;
        int member;
        int memberState; // 0 online, 1 offline
        bool dead;
        int target; // 0: nothing asked of the player
    } cases[] = {
        {"nothing aimed", 0, 0, kMemberId, 0, false, 0},
        {"a ground skill aimed", 1, 21, kMemberId, 0, false, 0},
        {"an ally skill", 4, 28, kMemberId, 0, false, kMemberId},
        {"an attack skill that also helps", 2, 28, kMemberId, 0, false, kMemberId},
        {"an attack skill without Shift", 2, 5, kMemberId, 0, false, 0},
        {"an ally skill on an offline member", 4, 28, kMemberId, 1, false, 0},
        {"an ally skill on a dead member", 4, 28, kMemberId, 0, true, 0},
        {"an ally skill on somebody outside the party", 4, 28, kStrangerId, 0, false, 0},
    };
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            SPartyMemberRecord member;
            member.firstValue = 1;
            member.accountId = kMemberId;
            member.name = "Bram";
            member.state = c.memberState;
            g_gameState.AddPartyMember(member);
            CGameActor* bram = AddPickable(mode, kMemberId, 0, RECT{0, 0, 1, 1}, 42, 42);
            // The stranger stands in the world too, so that row is refused for not being in the
            // party and not for want of an actor.
            AddPickable(mode, kStrangerId, 0, RECT{2, 2, 3, 3}, 43, 43);
            bram->m_state = c.dead ? 3 : 0;
            mode.m_skillTargetKind = c.aim;
            mode.m_skillTargetSkillId = c.skill;
            mode.m_skillTargetLevel = 2;
            mode.PickPartyMemberTarget(c.member);
            const std::vector<PlayerRequest> uses = player->Of(AM_USE_SKILL_ON_ACTOR);
            ASSERT_EQ(uses.size(), c.target != 0 ? 1u : 0u) << c.what;
            if (c.target != 0) {
                EXPECT_EQ(uses[0], (PlayerRequest{AM_USE_SKILL_ON_ACTOR, c.target, c.skill, 0})) << c.what;
                EXPECT_EQ(player->Of(AM_SET_SKILL_LEVEL).size(), 1u) << c.what;
            }
        });
    }
}

TEST_F(GameModeMouse, TheOwnIdTakesOnlyASkillAimedAtAlliesAndTheListSelectionKeepsItsLastRow) {
    Run([&](CGameMode& mode) {
        RecordingPlayer* player = AddPlayer(mode, 40, 40);
        mode.m_skillTargetKind = 2;
        mode.m_skillTargetSkillId = 28;
        // Aim 2 with skill 28 is accepted for a party member in the test above, but not for the
        // player's own id.
        mode.PickPartyMemberTarget(g_gameState.m_accountId);
        EXPECT_TRUE(player->Of(AM_USE_SKILL_ON_ACTOR).empty());
        mode.m_skillTargetKind = 4;
        mode.PickPartyMemberTarget(g_gameState.m_accountId);
        ASSERT_EQ(player->Of(AM_USE_SKILL_ON_ACTOR).size(), 1u);
        EXPECT_EQ(player->Of(AM_USE_SKILL_ON_ACTOR)[0].a1, g_gameState.m_accountId);
    });
}

} // namespace

// While a skill is aimed, the level number snaps to a monster when the skill snap is on,
// and to a ground item when the item snap is on.
TEST_F(GameModeMouse, TheAimedLevelNumberSnapsToMonstersAndItemsAsTheSnapOptionsSay) {
    constexpr int kItemId = 9100;
    constexpr RECT kItemBox{100, 300, 140, 340};
    // Aim kinds 2 and 4 follow skillSnap over a monster, kind 1 follows plainSnap, and the item
    // follows itemSnap. The rows that expect no snap have a different option switched on, which
    // shows that the wrong one is not read.
    const struct {
        const char* what;
        int aimKind;
        int skillSnap;
        int plainSnap;
        int itemSnap;
        RECT box;
        bool snapped;
    } cases[] = {
        {"actor skill with the skill snap", 2, 1, 0, 0, kMonsterBox, true},
        {"actor skill without the skill snap", 4, 0, 1, 0, kMonsterBox, false},
        {"ground skill takes the plain snap", 1, 0, 1, 0, kMonsterBox, true},
        {"ground skill without the plain snap", 1, 1, 0, 0, kMonsterBox, false},
        {"ground item with the item snap", 2, 0, 0, 1, kItemBox, true},
        {"ground item without the item snap", 2, 1, 0, 0, kItemBox, false},
    };
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            AddPickable(mode, kMonsterId, kMonsterJob, kMonsterBox);
            // The item is a pick of kind 1 with no actor behind it. Its box does not overlap the
            // monster's, so the mouse is over one of them at a time.
            AddPick(kItemId, 0, 1, kItemBox);
            g_gameState.m_monsterSnapOn_Skill = c.skillSnap;
            g_gameState.m_monsterSnapOn_NoSkill = c.plainSnap;
            g_gameState.m_isItemSnap = c.itemSnap;
            Frame(mode);
            mode.m_skillTargetKind = c.aimKind;
            mode.m_skillTargetSkillId = 5;
            mode.m_skillTargetLevel = 1;
            // Five pixels in from the corner and so off the centre: at the centre the offset would
            // be 0 with or without the snap.
            Move(c.box.left + 5, c.box.top + 5);
            Frame(mode);
            const POINT centre = Centre(c.box);
            // The offset runs from the mouse to the box's centre. For the monster the mouse is at
            // (405, 105) and the centre at (420, 130), giving 15 and 25; for the item both parts
            // are 15.
            EXPECT_EQ(mode.m_cursorOffsetX, c.snapped ? static_cast<float>(centre.x - c.box.left - 5) : 0.0f) << c.what;
            EXPECT_EQ(mode.m_cursorOffsetY, c.snapped ? static_cast<float>(centre.y - c.box.top - 5) : 0.0f) << c.what;
        });
    }
}
