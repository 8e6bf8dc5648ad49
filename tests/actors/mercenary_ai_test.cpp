/*
 * Exercises CMercenaryAI, which runs the Lua scripts of the homunculus and the mercenary. A
 * typical test writes a script file, builds the world in a game mode, loads the script, moves the
 * clock by at least the run interval, calls Process and reads the script's globals back as the
 * results. Others go through CNpc::OnProcess, which makes the host, loads the script and runs it
 * on successive frames. The ids in g_gameState tell which actor is the player and which are the
 * companions, and map notices affect whom a script may see.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "actor_msg_fixture.h"
#include "actors/mercenary_ai.h"
#include "actors/npc.h"
#include "actors/player.h"
#include "foundation/lua_host.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/message_box_recorder.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

constexpr int kPlayerId = 2000001;
constexpr int kHomunId = 3000001;
constexpr int kMercId = 3000002;

// The server's map notice (0x1D6 map type or 0x199 map kind) through the game mode's dispatch.
void FeedMapNotice(CGameMode& mode, WORD packetId, std::int16_t value) {
    // The packet is put into the connection's receive side and handled by the normal dispatch, so
    // the map rules change as they do in play. Tests call this before Process, since the script's
    // answers depend on the map.
    std::vector<BYTE> bytes = testsupport::PacketBuilder(packetId).I16(value).Build();
    GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
    mode.DispatchPackets();
}
constexpr WORD kMapType = 0x1D6;
constexpr WORD kMapKind = 0x199;

class MercenaryAiTest : public ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        // Actors are matched to their roles by these ids. The folder is made here because an
        // ofstream creates files but no directories.
        g_gameState.m_accountId = kPlayerId;
        g_gameState.m_homunId = kHomunId;
        g_gameState.m_mercId = kMercId;
        std::filesystem::create_directories("AI/USER_AI");
    }
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before a host loads it. Writing again replaces the old script.
    static void WriteScript(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Reads a number the script left behind. Anything not convertible to a number gives -12345,
    // which no test expects, so a missing global cannot pass for 0 or -1. The host must have an
    // open state, and the pop keeps its stack level.
    static double Global(CMercenaryAI& host, const char* name) {
        lua_getglobal(host.L, name);
        const double value = lua_isnumber(host.L, -1) ? lua_tonumber(host.L, -1) : -12345.0;
        lua_pop(host.L, 1);
        return value;
    }
    static bool IsNil(CMercenaryAI& host, const char* name) {
        lua_getglobal(host.L, name);
        const bool nil = lua_isnil(host.L, -1);
        lua_pop(host.L, 1);
        return nil;
    }
    // The boxes of the AI host (the game mode's start may show others).
    std::vector<testsupport::MessageBoxRecorder::Box> AiBoxes() const {
        std::vector<testsupport::MessageBoxRecorder::Box> found;
        for (const auto& box : m_boxes.Boxes()) {
            if (box.caption == CMercenaryAI::kErrorCaption) {
                found.push_back(box);
            }
        }
        return found;
    }
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(MercenaryAiTest, ScriptsRunWithoutOsIoOrNativeModules) {
    // The script turns each check into 1 or 0 because Global reads numbers: 0 means the library or
    // function is absent.
    WriteScript("AI/AI.lua", "function AI(id) seen = id end\n"
                             "hasOs = os ~= nil and 1 or 0\nhasIo = io ~= nil and 1 or 0\n"
                             "hasLoadlib = package.loadlib ~= nil and 1 or 0\n");
    CMercenaryAI host(CMercenaryAI::kHomunculus);
    ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    EXPECT_EQ(Global(host, "hasOs"), 0.0);
    EXPECT_EQ(Global(host, "hasIo"), 0.0);
    EXPECT_EQ(Global(host, "hasLoadlib"), 0.0);
    EXPECT_EQ(host.LoadScript(nullptr), 1);
}

// Precompiled Lua of a script, made with the full library the client never gives scripts.
std::string Precompiled(const std::string& source) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "string");
    // string.dump gets the compiled but not executed function as its one argument, and the call
    // leaves the bytecode string on top of the stack.
    lua_getfield(L, -1, "dump");
    EXPECT_EQ(luaL_loadstring(L, source.c_str()), 0);
    EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
    std::size_t size = 0;
    const char* bytes = lua_tolstring(L, -1, &size);
    // Copied with its length, because bytecode may contain zero bytes, and before lua_close frees
    // the string.
    std::string chunk(bytes, size);
    lua_close(L);
    return chunk;
}

TEST_F(MercenaryAiTest, APrecompiledScriptIsRefusedWithTheScriptErrorBox) {
    const std::string chunk = Precompiled("function AI(id) escaped = 1 end escaped = 1");
    // Lua marks precompiled chunks by a leading escape character. The second variant puts a line
    // starting with # in front, which Lua's file loader skips, so a test of the file's first byte
    // alone would miss the chunk.
    ASSERT_EQ(chunk[0], '\033');
    for (const std::string& file : {chunk, "#!/usr/bin/lua\n" + chunk}) {
        WriteScript("AI/AI.lua", file);
        m_boxes.Clear();
        CMercenaryAI host(CMercenaryAI::kHomunculus);
        EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 3);
        EXPECT_EQ(host.L, nullptr);
        ASSERT_EQ(AiBoxes().size(), 1u);
        EXPECT_EQ(AiBoxes()[0].text, "./AI/AI.lua: precompiled chunks are not accepted\n");
    }
}

TEST_F(MercenaryAiTest, ScriptsIncludeSourceFilesButNoPrecompiledOnesAndHaveNoChunkLoaders) {
    WriteScript("AI/Util.lua", "utilLoaded = 1\nreturn 7\n");
    WriteScript("AI/Const.lua", "constLoaded = 1\n");
    WriteScript("AI/Evil.lua", Precompiled("escaped = 1"));
    // The dot in a required name becomes a directory separator, so with this path 'AI.Const' finds
    // ./AI/Const.lua. The refused files are tried under pcall, so their errors become values the
    // script can test and the load still ends with 0.
    WriteScript("AI/AI.lua", "function AI(id) end\n"
                             "fromDofile = dofile('./AI/Util.lua')\n"
                             "package.path = './?.lua'\n"
                             "require 'AI.Const'\n"
                             "local ok, err = pcall(dofile, './AI/Evil.lua')\n"
                             "dofileRefused = (not ok and string.find(err, 'precompiled', 1, true)) and 1 or 0\n"
                             "ok, err = pcall(require, 'AI.Evil')\n"
                             "requireRefused = (not ok and string.find(err, 'precompiled', 1, true)) and 1 or 0\n"
                             "loaders = (loadstring or load or loadfile or string.dump) and 1 or 0\n");
    CMercenaryAI host(CMercenaryAI::kHomunculus);
    ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0) << (AiBoxes().empty() ? "" : AiBoxes()[0].text);
    EXPECT_EQ(Global(host, "utilLoaded"), 1.0);
    EXPECT_EQ(Global(host, "fromDofile"), 7.0);
    EXPECT_EQ(Global(host, "constLoaded"), 1.0);
    EXPECT_EQ(Global(host, "dofileRefused"), 1.0);
    EXPECT_EQ(Global(host, "requireRefused"), 1.0);
    // Both refused attempts named a chunk that sets this global, so nil shows that neither ran.
    EXPECT_TRUE(IsNil(host, "escaped"));
    EXPECT_EQ(Global(host, "loaders"), 0.0);
}

TEST_F(MercenaryAiTest, AFailedLoadShowsOneBoxAndWaitsBeforeTheNextTry) {
    WriteScript("AI/AI.lua", "this is not lua");
    actortest::InGameMode([&](CGameMode& mode) {
        auto* homun = new CNpc;
        homun->m_id = kHomunId;
        mode.GetWorld()->objects.push_back(homun);
        mode.GetWorld()->actors.push_back(homun);
        homun->OnProcess(); // makes the host
        ASSERT_NE(homun->GetHomunAi(), nullptr);
        EXPECT_EQ(homun->GetMercAi(), nullptr);
        homun->OnProcess(); // loads and fails
        ASSERT_EQ(AiBoxes().size(), 1u);
        EXPECT_EQ(AiBoxes()[0].caption, CMercenaryAI::kErrorCaption);
        EXPECT_EQ(AiBoxes()[0].text.back(), '\n');
        // The clock has not moved since the failure, so these frames fall inside the retry wait
        // and must not show another box.
        for (int frame = 0; frame < 5; ++frame) {
            homun->OnProcess();
        }
        EXPECT_EQ(AiBoxes().size(), 1u);
        // Mended script, after the wait: loaded, then run.
        WriteScript("AI/AI.lua", "function AI(id) calls = (calls or 0) + 1 end");
        // Two waits follow one another: the retry delay since the failed load, then the run
        // interval since the load that worked. The frame that loads does not run AI, so calls is 1
        // and not 2.
        m_clock.Advance(CMercenaryAI::kLoadRetryMs);
        homun->OnProcess();
        ASSERT_NE(homun->GetHomunAi()->L, nullptr);
        m_clock.Advance(CMercenaryAI::kRunInterval);
        homun->OnProcess();
        EXPECT_EQ(Global(*homun->GetHomunAi(), "calls"), 1.0);
        EXPECT_EQ(AiBoxes().size(), 1u);
    });
}

TEST_F(MercenaryAiTest, AScriptThatNeverEndsIsStoppedAndItsStateClosed) {
    // Loading just defines AI, so it succeeds; the endless loop begins in Process. The host breaks
    // it off, returns 1, closes its state so that L is null, and reports it in one box.
    WriteScript("AI/AI.lua", "function AI(id) while true do end end");
    actortest::InGameMode([&](CGameMode& mode) {
        AddActor(mode, kHomunId, 6001);
        CMercenaryAI host(CMercenaryAI::kHomunculus);
        ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
        m_clock.Advance(CMercenaryAI::kRunInterval);
        EXPECT_EQ(host.Process(kHomunId), 1);
        EXPECT_EQ(host.L, nullptr);
        ASSERT_EQ(AiBoxes().size(), 1u);
    });
}

TEST_F(MercenaryAiTest, TheScriptRunsAtMostEvery140Ms) {
    WriteScript("AI/AI_M.lua", "function AI(id) calls = (calls or 0) + 1; last = id end");
    actortest::InGameMode([&](CGameMode& mode) {
        AddActor(mode, kMercId, 6020);
        CMercenaryAI host(CMercenaryAI::kMercenary);
        ASSERT_EQ(host.LoadScript("./AI/AI_M.lua"), 0);
        // The interval is counted from the load and then from the last run. A call at 139 ms does
        // nothing, and one more millisecond makes exactly 140, which is enough.
        m_clock.Advance(140);
        host.Process(kMercId);
        m_clock.Advance(139);
        host.Process(kMercId);
        EXPECT_EQ(Global(host, "calls"), 1.0);
        m_clock.Advance(1);
        host.Process(kMercId);
        EXPECT_EQ(Global(host, "calls"), 2.0);
        EXPECT_EQ(Global(host, "last"), static_cast<double>(kMercId));
    });
}

TEST_F(MercenaryAiTest, QueriesOfTheWorldAndTheCommandRecords) {
    // Answers go into globals for the test to read. GetMsg is asked twice in one run, which shows
    // that the first call uses the pending message up.
    WriteScript("AI/AI.lua", "function AI(id)\n"
                             "  local actors = GetActors(); n = #actors; first = actors[1]; lastActor = actors[n]\n"
                             "  v2 = GetV(2, 77); v0 = GetV(0, id); v3 = GetV(3, 999)\n"
                             "  x, y = GetV(1, id)\n"
                             "  local m = GetMsg(id); kind1 = m[1]; mx = m[2]; my = m[3]\n"
                             "  local again = GetMsg(id); kind2 = again[1]; extra2 = again[2]\n"
                             "end\n");
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* homun = AddActor(mode, kHomunId, 6001);
        // GetV(1, id) turns this world position back into a cell, so the script must see 12 and
        // 34.
        mode.CellToWorld(12, 34, &homun->m_pos.x, &homun->m_pos.z);
        // Record 0 belongs to the homunculus, record 1 to the mercenary. Reading it sets kind to 0
        // and leaves x at 20, so the kind alone tells whether a message waits; an empty one
        // reaches the script with no fields after its kind.
        homun->GetExtraRecordA(0) = SAIMsg{1, 20, 21, 0, 0, 0};
        CMercenaryAI host(CMercenaryAI::kHomunculus);
        ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
        m_clock.Advance(140);
        ASSERT_EQ(host.Process(kHomunId), 0);
        EXPECT_EQ(Global(host, "n"), 2.0);
        EXPECT_EQ(Global(host, "first"), static_cast<double>(kHomunId));
        EXPECT_EQ(Global(host, "lastActor"), static_cast<double>(kPlayerId));
        EXPECT_EQ(Global(host, "v2"), 77.0);
        EXPECT_EQ(Global(host, "v0"), static_cast<double>(kPlayerId));
        // No actor has id 999, and this query answers that with -1, while query 2 simply gives
        // back the equally unknown id 77.
        EXPECT_EQ(Global(host, "v3"), -1.0);
        EXPECT_EQ(Global(host, "x"), 12.0);
        EXPECT_EQ(Global(host, "y"), 34.0);
        EXPECT_EQ(Global(host, "kind1"), 1.0);
        EXPECT_EQ(Global(host, "mx"), 20.0);
        EXPECT_EQ(Global(host, "my"), 21.0);
        EXPECT_EQ(Global(host, "kind2"), 0.0);
        EXPECT_TRUE(IsNil(host, "extra2"));
        EXPECT_EQ(homun->GetExtraRecordA(0).kind, 0);
        EXPECT_EQ(homun->GetExtraRecordA(0).x, 20); // the other fields stay
    });
}

TEST_F(MercenaryAiTest, OnAGuildMapTheHomunculusSeesOwnAndAlliedGuildsOnly) {
    WriteScript("AI/AI.lua", "function AI(id)\n"
                             "  ownX = GetV(1, 4101); allyX = GetV(1, 4102); otherX = GetV(1, 4103)\n"
                             "end\n");
    // Relation 0 is an ally and 1 is not: guild 8 may be seen and guild 9 not. The store is
    // global; an ASSERT inside the lambda returns from the lambda alone, so the reset at the end
    // still runs.
    g_guildInfoStore = CGuildInfoStore();
    g_guildInfoStore.m_relations.push_back(SGuildRelationInfo{8, 0, "tove"});
    g_guildInfoStore.m_relations.push_back(SGuildRelationInfo{9, 1, "jellop"});
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        player->m_guildId = 7;
        FeedMapNotice(mode, kMapType, 8); // a guild-war map
        AddActor(mode, kHomunId, 6001);
        // Actors 4101 to 4103 get guilds 7, 8 and 9 and stand in columns 40, 41 and 42. The script
        // therefore reads 40 for the own guild, 41 for the ally and -1 for the third, whose 42
        // stays hidden.
        const int guilds[] = {7, 8, 9};
        for (int i = 0; i < 3; ++i) {
            CGameActor* other = AddActor(mode, 4101 + i, 1);
            other->m_guildId = guilds[i];
            mode.CellToWorld(40 + i, 50, &other->m_pos.x, &other->m_pos.z);
        }
        CMercenaryAI host(CMercenaryAI::kHomunculus);
        ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
        m_clock.Advance(140);
        ASSERT_EQ(host.Process(kHomunId), 0);
        EXPECT_EQ(Global(host, "ownX"), 40.0);
        EXPECT_EQ(Global(host, "allyX"), 41.0) << "an allied guild";
        EXPECT_EQ(Global(host, "otherX"), -1.0) << "a guild of another relation";
    });
    g_guildInfoStore = CGuildInfoStore();
}

TEST_F(MercenaryAiTest, OnATeamMapTheHomunculusSeesItsOwnTeamOnly) {
    WriteScript("AI/AI.lua", "function AI(id) sameX = GetV(1, 4111); otherX = GetV(1, 4112) end\n");
    // The same actors are asked about on both kinds of map. Type 19 has teams, so the actor of
    // team 2 answers with column 40; under type 3 equal teams count for nothing and both answers
    // are -1.
    for (const bool teamMap : {false, true}) {
        actortest::InGameMode([&](CGameMode& mode) {
            CPlayer* player = EnsurePlayer(mode);
            const std::int32_t words[4] = {0, 0, 0, 2}; // the player's own team in the extra word
            player->SendMsg(nullptr, AM_SET_BODY_STATE, reinterpret_cast<std::intptr_t>(words), 0, 0, 0);
            FeedMapNotice(mode, kMapType, teamMap ? 19 : 3);
            AddActor(mode, kHomunId, 6001);
            const BYTE teams[] = {2, 3};
            for (int i = 0; i < 2; ++i) {
                CGameActor* other = AddActor(mode, 4111 + i, 1);
                // The team of another actor is read from this byte; the player's comes from the
                // fourth body-state word.
                other->m_entryExtra = teams[i];
                mode.CellToWorld(40 + i, 50, &other->m_pos.x, &other->m_pos.z);
            }
            CMercenaryAI host(CMercenaryAI::kHomunculus);
            ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
            m_clock.Advance(140);
            ASSERT_EQ(host.Process(kHomunId), 0);
            EXPECT_EQ(Global(host, "sameX"), teamMap ? 40.0 : -1.0) << teamMap;
            EXPECT_EQ(Global(host, "otherX"), -1.0) << teamMap;
        });
    }
}

TEST_F(MercenaryAiTest, ASkillCellLiesTheSkillsRangeFromTheTargetTowardTheCompanion) {
    WriteScript("AI/AI.lua", "function AI(id)\n"
                             "  ax, ay = GetV(13, 4201, 5010, 1)\n"
                             "  bx, by = GetV(13, 4201)\n"
                             "  px, py = GetV(13, " +
                                 std::to_string(kPlayerId) +
                                 ", 5010, 1)\n"
                                 "end\n");
    SSkillRecord skill;
    skill.valid = 1;
    skill.skillId = 5010;
    skill.level = 1;
    skill.range = 2; // with no state script: 2 + 1 - 0 = 3 cells
    g_gameState.m_playerSkills.push_back(skill);
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    actortest::InGameMode(
        [&](CGameMode& mode) {
            CPlayer* player = EnsurePlayer(mode);
            mode.CellToWorld(40, 30, &player->m_pos.x, &player->m_pos.z);
            CGameActor* homun = AddActor(mode, kHomunId, 6001);
            // Homunculus and target share row 45, ten columns apart, so the three cells are
            // counted along the row alone: 50 - 3 = 47, and ay stays 45.
            mode.CellToWorld(40, 45, &homun->m_pos.x, &homun->m_pos.z);
            CGameActor* target = AddActor(mode, 4201, 1002);
            mode.CellToWorld(50, 45, &target->m_pos.x, &target->m_pos.z);
            // In the team-map test unmarked actors answer -1 on a plain map; marking the monster
            // keeps it among those the homunculus may ask about.
            mode.GetWorld()->markedActorIds.push_back(4201);
            CMercenaryAI host(CMercenaryAI::kHomunculus);
            ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
            m_clock.Advance(140);
            ASSERT_EQ(host.Process(kHomunId), 0);
            EXPECT_EQ(Global(host, "ax"), 47.0);
            EXPECT_EQ(Global(host, "ay"), 45.0);
            EXPECT_EQ(Global(host, "bx"), 50.0) << "no skill: the target's own cell";
            EXPECT_EQ(Global(host, "px"), 40.0) << "the player's cell is never moved";
        },
        "testmap.rsw");
    g_gameState.m_playerSkills.clear();
}

TEST_F(MercenaryAiTest, WhatCountsAsAMonsterByJobKindAndTheMapsVersusRules) {
    // One row is one actor under one map rule. kind goes into m_objectType, guild into m_guildId
    // and option into m_effectState. The job alone does not decide, since 1002 gives 1 or 0
    // depending on kind, option and map.
    struct Case {
        const char* what;
        int job;
        int kind;
        int guild;
        DWORD option;
        WORD notice; // 0: none, else the map notice with its value
        std::int16_t value;
        double expected;
    } cases[] = {
        {"a monster", 1002, 5, 0, 0, 0, 0, 1},
        {"a hidden monster", 1002, 5, 0, 0x2, 0, 0, 0},
        {"a companion-kind monster job", 1002, 9, 0, 0, kMapType, 5, 0},
        {"a summon on an open map", 1002, 7, 0, 0, 0, 0, 0},
        {"a summon on a party-versus map", 1002, 7, 0, 0, kMapType, 5, 1},
        {"a player character on an open map", 1, 0, 0, 0, 0, 0, 0},
        {"a player character on a party-versus map", 1, 0, 0, 0, kMapType, 6, 1},
        {"a player character on a map of kind 2", 1, 0, 0, 0, kMapKind, 2, 1},
        {"a player of another guild on a guild map", 1, 0, 9, 0, kMapType, 8, 1},
        {"a player of the own guild on a guild map", 1, 0, 7, 0, kMapKind, 3, 0},
        {"a non-player character", 111, 6, 0, 0, kMapType, 18, 0},
    };
    WriteScript("AI/AI.lua", "function AI(id) answer = IsMonster(4301) end");
    for (const Case& c : cases) {
        actortest::InGameMode([&](CGameMode& mode) {
            // The player is in guild 7 in every row, so guild 9 is foreign and guild 7 is the own
            // one.
            EnsurePlayer(mode)->m_guildId = 7;
            if (c.notice != 0) {
                // The notice is sent before the script runs, and each row starts a game mode of
                // its own, so a row's map rule is set apart from the others.
                FeedMapNotice(mode, c.notice, c.value);
            }
            AddActor(mode, kHomunId, 6001);
            CGameActor* other = AddActor(mode, 4301, c.job);
            other->m_objectType = c.kind;
            other->m_guildId = c.guild;
            other->m_effectState = c.option;
            CMercenaryAI host(CMercenaryAI::kHomunculus);
            ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
            m_clock.Advance(140);
            ASSERT_EQ(host.Process(kHomunId), 0);
            EXPECT_EQ(Global(host, "answer"), c.expected) << c.what;
        });
    }
}

// The mercenary's record (0x29B): its eighth statistic is the attack delay, value D the
// attack range.
std::vector<BYTE> MercRecord(std::int16_t attackDelay, std::int16_t range) {
    // The calls write the fields in wire order, so inserting or swapping one shifts what lies
    // behind it. After the id come seven statistics of 10, which puts attackDelay eighth, and
    // range is the last field.
    testsupport::PacketBuilder b(0x29B);
    b.I32(kMercId);
    for (int i = 0; i < 7; ++i) {
        b.I16(10);
    }
    b.I16(attackDelay).Fixed("Cal", 24).I16(42).I32(900).I32(1000).I32(80).I32(120).U32(1800000000u);
    b.I16(0).U32(70000).U32(80000).I16(range);
    return b.Build();
}

// The homunculus's full record (0x22E): its eighth combat value is the attack delay.
std::vector<BYTE> HomunRecord(std::int16_t attackDelay) {
    // Seven filler values of 10 put attackDelay in eighth place here too. No range is passed in,
    // which fits the fixed reach of 1.0 in the table below.
    testsupport::PacketBuilder b(0x22E);
    b.Fixed("Lif", 24).U8(0).I16(10).I16(50).I16(500).U32(0);
    for (int i = 0; i < 7; ++i) {
        b.I16(10);
    }
    b.I16(attackDelay).I16(300).I16(300).I16(50).I16(50).U32(0).U32(100).I16(0).I16(0);
    return b.Build();
}

void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// The companions' records give the attack interval (two attacks inside it ask once) and
// the range the script compares distances with; the homunculus's reach is one cell.
TEST_F(MercenaryAiTest, TheRecordsGiveTheCompanionsAttackIntervalAndRange) {
    const struct {
        const char* what;
        int kind;
        int id;
        const char* script;
        std::vector<BYTE> record;
        DWORD interval;
        double range;
    } cases[] = {
        {"mercenary", CMercenaryAI::kMercenary, kMercId, "AI/AI_M.lua", MercRecord(500, 3), 500, 3.0},
        {"homunculus", CMercenaryAI::kHomunculus, kHomunId, "AI/AI.lua", HomunRecord(700), 700, 1.0},
    };
    for (const auto& c : cases) {
        // Reset clears what the former round's record left in the game state, so the ids from
        // SetUp are stored anew after it.
        g_gameState.Reset();
        g_gameState.m_accountId = kPlayerId;
        g_gameState.m_homunId = kHomunId;
        g_gameState.m_mercId = kMercId;
        // The target is the player: the homunculus may act on it without a mark.
        WriteScript(c.script, "function AI(id) job = GetV(7, id); range = GetV(4, id); Attack(id, " +
                                  std::to_string(kPlayerId) + "); Attack(id, " + std::to_string(kPlayerId) + ") end");
        actortest::InGameMode([&](CGameMode& mode) {
            EnsurePlayer(mode);
            AddActor(mode, c.id, c.kind == CMercenaryAI::kMercenary ? 6020 : 6001);
            Feed(mode, c.record);
            CMercenaryAI host(c.kind);
            ASSERT_EQ(host.LoadScript((std::string("./") + c.script).c_str()), 0) << c.what;
            m_clock.Advance(140);
            ASSERT_EQ(host.Process(c.id), 0) << c.what;
            EXPECT_EQ(IsNil(host, "job"), c.kind == CMercenaryAI::kMercenary) << c.what;
            EXPECT_EQ(Global(host, "range"), c.range) << c.what;
            const DWORD first = host.lastAttack;
            EXPECT_EQ(first, m_clock.Now()) << c.what;
            // For the mercenary, 400 ms after the attack the script runs again, as 140 ms have
            // passed, but 400 is less than 500, so lastAttack stays. Another 150 ms makes 550 and
            // the attack goes out. For the homunculus the sums are 600 and 750 against 700.
            m_clock.Advance(c.interval - 100);
            host.Process(c.id);
            EXPECT_EQ(host.lastAttack, first) << c.what << ": inside the interval";
            m_clock.Advance(150);
            host.Process(c.id);
            EXPECT_EQ(host.lastAttack, m_clock.Now()) << c.what << ": after it";
        });
    }
}

TEST_F(MercenaryAiTest, TheTraceIsAppendedOnceForARepeatedText) {
    // The trace calls stand outside AI, so they run during LoadScript and no Process call is
    // needed.
    WriteScript("AI/AI.lua", "TraceAI('tove sleeps'); TraceAI('tove sleeps'); TraceAI('tove wakes')\n"
                             "function AI(id) end");
    std::ofstream(CMercenaryAI::kTraceFile) << "older line\r\n";
    g_gameState.m_isTraceAI = 1;
    CMercenaryAI host(CMercenaryAI::kHomunculus);
    ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    std::stringstream text;
    text << std::ifstream(CMercenaryAI::kTraceFile).rdbuf();
    const std::string content = text.str();
    EXPECT_EQ(content.rfind("older line\r\n", 0), 0u);
    // Equal first and last positions mean there is no second copy. The three line ends are then
    // the older line, one 'sleeps' and one 'wakes'.
    EXPECT_EQ(content.find("tove sleeps"), content.rfind("tove sleeps"));
    EXPECT_NE(content.find("tove wakes"), std::string::npos);
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 3);
}

// Hot keys 126 and 127 (H and J here) clear the companion's pending command and hand its
// actor the AI request {9, 0, 0, 0, 0, 0} when its script is loaded; the homunculus's key
// also clears the marked actors. Neither acts while its companion is not present.
TEST_F(MercenaryAiTest, TheCompanionHotKeysResetTheCommandAndAskTheLoadedScript) {
    WriteScript("AI/AI.lua", "function AI(id) end");
    WriteScript("AI/AI_M.lua", "function AI(id) end");
    // A separate Lua state serves the key lookup: 72 is 'H' and 74 is 'J', and other keys give -1.
    // The game state holds a pointer to this local host, so it must go back to null before the
    // test returns.
    CLuaHost keys;
    keys.Open();
    ASSERT_EQ(luaL_dostring(keys.GetState(), "function GetBehaviorOfHotKey(key, mod) if key == 72 then return 126 "
                                             "end if key == 74 then return 127 end return -1 end"),
              0);
    g_gameState.m_luaState = &keys;
    // The target and the move flag are nonzero, so a reset to 0 is visible.
    const SCompanionCommand pending{4101, 30, 31, 1, {0, 0}};
    actortest::InGameMode([&](CGameMode& mode) {
        CWorld& world = *mode.GetWorld();
        CNpc* companions[2] = {new CNpc, new CNpc};
        companions[0]->m_id = kHomunId;
        companions[1]->m_id = kMercId;
        for (CNpc* npc : companions) {
            world.objects.push_back(npc);
            world.actors.push_back(npc);
        }
        companions[0]->OnProcess(); // makes the homunculus's host
        companions[0]->OnProcess(); // and loads its script; the mercenary's stays unloaded
        companions[1]->OnProcess();
        ASSERT_TRUE(companions[0]->HasActiveUserAI());
        ASSERT_FALSE(companions[1]->HasActiveUserAI());

        g_gameState.m_homunCommand = pending;
        // m_homunPresent is not set yet, so the key changes neither the command nor the record,
        // although the script is loaded.
        g_windowMgr.OnKeyDown('H', 0, 1);
        EXPECT_EQ(g_gameState.m_homunCommand.targetId, 4101) << "no homunculus present: nothing happens";
        EXPECT_EQ(companions[0]->GetExtraRecordA(0).kind, 0);

        g_gameState.m_homunPresent = 1;
        world.MarkActor(4101);
        ASSERT_TRUE(world.IsMarkedActor(4101));
        g_windowMgr.OnKeyDown('H', 0, 1);
        EXPECT_EQ(g_gameState.m_homunCommand.targetId, 0);
        EXPECT_EQ(g_gameState.m_homunCommand.moveFlag, 0);
        EXPECT_EQ(companions[0]->GetExtraRecordA(0).kind, 9);
        EXPECT_FALSE(world.IsMarkedActor(4101)) << "the homunculus's key clears the marks";

        g_gameState.m_mercCommand = pending;
        world.MarkActor(4101);
        g_gameState.m_mercPresent = 1;
        // The two effects are separate: the command is reset although no script is loaded, while
        // the record stays at kind 0. The second press, after the load, delivers kind 9 into
        // record 1.
        g_windowMgr.OnKeyDown('J', 0, 1);
        EXPECT_EQ(g_gameState.m_mercCommand.targetId, 0);
        EXPECT_EQ(companions[1]->GetExtraRecordA(1).kind, 0) << "its script is not loaded";
        companions[1]->OnProcess();
        ASSERT_TRUE(companions[1]->HasActiveUserAI());
        g_windowMgr.OnKeyDown('J', 0, 1);
        EXPECT_EQ(companions[1]->GetExtraRecordA(1).kind, 9);
        EXPECT_TRUE(world.IsMarkedActor(4101)) << "the mercenary's key leaves the marks";
    });
    g_gameState.m_luaState = nullptr;
}

} // namespace
