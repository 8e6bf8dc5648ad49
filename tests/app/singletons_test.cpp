/*
 * Checks the start-up table that makes the program's managers one after another and releases them
 * in reverse. CreateSingletons walks the steps until one fails and reports either "good" or the
 * name of the failing step; ReleaseSingletons then undoes only what that run made. The managers
 * are global, so Existing reads their state through the accessors and TearDown releases them after
 * each test. The last test swaps in a small table of logging functions to make the exact order
 * visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player_name_dictionary.h"
#include "app/config_mgr.h"
#include "app/singletons.h"
#include "app/time_scheduler.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/sprite_particle.h"
#include "foundation/lua_host.h"
#include "gamedata/champion_monster_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/quest_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "net/packet_id_key.h"
#include "sprites/sprite_data_info_mgr.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "ui/framework/tag_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "world/map_property_mgr.h"

namespace {

// Whether each manager of the program's table exists, in creation order.
std::vector<bool> Existing() {
    // The order matters, because tests address entries by position: index 5 is the time scheduler.
    // The two loading steps have no object and so no entry, which leaves 17 of the 19 steps.
    // CPacketIdKey stands where the table names its step CReassemblyPacketMgr::CreateInstance().
    return {
        CConfigMgr::GetInstance() != nullptr,      CPacketIdKey::GetInstance() != nullptr,
        CEffectMgr::GetInstance() != nullptr,      CEffectMemoryMgr::GetInstance() != nullptr,
        CEntryQueueMgr::GetInstance() != nullptr,  CTimeScheduler::GetInstance() != nullptr,
        CUIResourceMgr::GetInstance() != nullptr,  CTownInfoMgr::GetInstance() != nullptr,
        CCooltimerMgr::GetInstance() != nullptr,   CQuestMgr::GetInstance() != nullptr,
        CClanInfoMgr::GetInstance() != nullptr,    CChampionMonsterMgr::GetInstance() != nullptr,
        GetSpriteDataInfoMgr() != nullptr,         CMapPropertyMgr::GetInstance() != nullptr,
        CTsdexSystemMgr::GetInstance() != nullptr, CPlayerNameDictionary::GetInstance() != nullptr,
        CTagMgr::GetInstance() != nullptr,
    };
}

std::vector<std::string> BoxTexts(const testsupport::MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) {
        texts.push_back(box.caption + ": " + box.text);
    }
    return texts;
}

class Singletons : public ::testing::Test {
protected:
    // Runs even when an assertion ends a test early, and does no harm after a test that has
    // released everything itself.
    void TearDown() override { ReleaseSingletons(); }

    testsupport::ClientEnv m_env;
};

TEST_F(Singletons, TheStepsComeInTheirFixedOrder) {
    std::size_t count = 0;
    const SingletonStep* steps = GetSingletonSteps(&count);
    const std::vector<std::string> expected = {
        "CConfigMgr::CreateInstance()",
        "CReassemblyPacketMgr::CreateInstance()",
        "CEffectMgr::CreateInstance()",
        "CEffectMemoryMgr::CreateInstance()",
        "CEntryQueueMgr::CreateInstance()",
        "CTimeScheduler::CreateInstance()",
        "CUIResourceMgr::CreateInstance()",
        "CTownInfoMgr::CreateInstance()",
        "CCooltimerMgr::CreateInstance()",
        "CQuestMgr::CreateInstance()",
        "CQuestMgr::setQuestLuaData()",
        "CClanInfoMgr::CreateInstance()",
        "CChampionMonsterMgr::CreateInstance()",
        "CSpriteDataInfoMgr::Create()",
        "CMapPropertyMgr::CreateInstance()",
        "CGameState::LoadMapInfoTable()",
        "CTsdexSystemMgr::CreateInstance()",
        "CPlayerNameDictionary::CreateInstance()",
        "CTagMgr::CreateInstance()",
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists up to count.
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(steps[i].name, expected[i]) << i;
        // Only the two loading steps make nothing to release.
        EXPECT_EQ(steps[i].release == nullptr, i == 10 || i == 15) << i;
    }
}

TEST_F(Singletons, EveryManagerIsMadeAndReleasedAndMissingTablesOnlyShowTheirBoxes) {
    // No data files are written for this test, so it shows that a missing table leads to a message
    // box and not to a failed creation.
    const SingletonResult result = CreateSingletons();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.text, "good");
    EXPECT_EQ(Existing(), std::vector<bool>(17, true));
    EXPECT_EQ(GetSpriteDataInfoMgr()->GetEntryCount(), 175u);

    const std::vector<std::string> texts = BoxTexts(m_env.Boxes());
    // The boxes follow the order of the steps: two for the town table, two for the champion
    // monster table and one for the map table.
    ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("CTownInfoMgr: cannot open"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Towninfo.lub"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "Error: TownInfo file Init");
    EXPECT_NE(texts[2].find("ChampionMonsterMgr: cannot open"), std::string::npos) << texts[2];
    EXPECT_EQ(texts[3], "Error: ChampionMonster file Init");
    EXPECT_EQ(texts[4], "Error: Load MapInfoTable Failed!");

    ReleaseSingletons();
    EXPECT_EQ(Existing(), std::vector<bool>(17, false));
}

TEST_F(Singletons, TheParticlePoolsServeFromStartUpUntilTheirRelease) {
    // Before start-up there are no pools to draw from, and the result is null rather than a crash;
    // the same holds after the release at the end.
    EXPECT_EQ(NewParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0), nullptr);
    ASSERT_TRUE(CreateSingletons().ok);
    CParticle* particle = NewSpriteParticle(C3dVector{1.0f, 2.0f, 3.0f}, 5);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->m_kind, 1);
    FreeParticle(particle);
    // The freed particle turns up in the pool at index 1, the same number as its m_kind, so
    // freeing hands it back for reuse.
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetPools()[1]->GetFreeCount(), 1u);
    ReleaseSingletons();
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    EXPECT_EQ(NewSpriteParticle(C3dVector{0.0f, 0.0f, 0.0f}, 5), nullptr);
}

TEST_F(Singletons, TheQuestScriptsRunInTheGameStatesLuaHost) {
    // Stands in for the quest script. queryEpisode returns the entry's number, its name from the
    // list and a picture name.
    m_env.WriteData("LuaFiles514\\lua files\\quest\\Quest_function.lua",
                    "new_Quest_list = { 'first', 'second' }\n"
                    "function queryEpisode(list, e) return e, new_Quest_list[e], 'picture' end\n"
                    "function queryChapter(list, e, c) return e, c, nil end\n");
    CLuaHost host;
    host.Open();
    // Has to be set before CreateSingletons, because the quest manager takes its Lua host while it
    // is being made. The global is cleared right after the call so that it does not outlast the
    // local host.
    g_gameState.m_luaState = &host;
    const SingletonResult result = CreateSingletons();
    g_gameState.m_luaState = nullptr;
    ASSERT_TRUE(result.ok);
    const CQuestMgr* quests = CQuestMgr::GetInstance();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->GetLuaHost(), &host);
    EXPECT_EQ(quests->GetEpisodeCount(6), 2);
    // Episodes count from 0 here while Lua lists count from 1, so index 1 is the script's second
    // entry.
    EXPECT_EQ(CQuestMgr::GetInstance()->GetEpisodeInfo(6, 1).name, "second");
    ASSERT_NE(CClanInfoMgr::GetInstance(), nullptr);
    EXPECT_FALSE(CClanInfoMgr::GetInstance()->m_inClan);
    // The quest manager still holds a pointer to the local host, so it has to go before the host
    // leaves scope; TearDown would come too late.
    ReleaseSingletons();
}

TEST_F(Singletons, AManagerThatCannotBeMadeStopsCreationAndNamesItsStep) {
    ASSERT_TRUE(CTimeScheduler::CreateInstance()); // a second one cannot be made
    const SingletonResult result = CreateSingletons();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "CTimeScheduler::CreateInstance()");
    std::vector<bool> expected(17, false);
    // Positions 0 to 4 were made by this run, and position 5 is the scheduler made beforehand.
    // Nothing after the failing step exists.
    for (int i = 0; i < 6; ++i) {
        expected[i] = true;
    }
    EXPECT_EQ(Existing(), expected);

    ReleaseSingletons();
    expected.assign(17, false);
    expected[5] = true; // the scheduler made before start-up is not start-up's to release
    EXPECT_EQ(Existing(), expected);
    // ReleaseSingletons leaves this one alone, so without this line it would survive into the next
    // test and make its creation fail.
    CTimeScheduler::DestroyInstance();
}

// Shared by the functions below, which are plain function pointers in the table and cannot carry
// state of their own. Clear it before each run.
std::vector<std::string> g_log;

// The comma expression logs the call first and then yields the value after it as the step's
// result.
bool MakeFirst() { return g_log.push_back("make first"), true; }
bool MakeSecond() { return g_log.push_back("make second"), true; }
bool LoadOnly() { return g_log.push_back("load"), true; }
bool MakeThird() { return g_log.push_back("make third"), true; }
bool FailFourth() { return g_log.push_back("fail fourth"), false; }
bool MakeFifth() { return g_log.push_back("make fifth"), true; }
void ReleaseFirst() { g_log.push_back("release first"); }
void ReleaseSecond() { g_log.push_back("release second"); }
void ReleaseThird() { g_log.push_back("release third"); }
void ReleaseFourth() { g_log.push_back("release fourth"); }
void ReleaseFifth() { g_log.push_back("release fifth"); }

TEST_F(Singletons, ReleaseRunsInExactlyTheReverseOrderOfWhatWasMade) {
    // The fourth step fails on purpose. Its own release must not run, as it made nothing, and the
    // fifth step must be neither made nor released. The loading step has no release function and
    // has to be skipped on the way back.
    const SingletonStep steps[] = {
        {"First()", MakeFirst, ReleaseFirst},    {"Second()", MakeSecond, ReleaseSecond},
        {"Load()", LoadOnly, nullptr},           {"Third()", MakeThird, ReleaseThird},
        {"Fourth()", FailFourth, ReleaseFourth}, {"Fifth()", MakeFifth, ReleaseFifth},
    };
    g_log.clear();
    const SingletonResult result = CreateSingletons(steps, 6);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "Fourth()");
    ReleaseSingletons();
    EXPECT_EQ(g_log, (std::vector<std::string>{"make first", "make second", "load", "make third", "fail fourth",
                                               "release third", "release second", "release first"}));

    g_log.clear();
    // A count of 4 ends the run before the failing step, so the same table now succeeds.
    EXPECT_TRUE(CreateSingletons(steps, 4).ok);
    ReleaseSingletons();
    ReleaseSingletons(); // nothing is released twice
    EXPECT_EQ(g_log, (std::vector<std::string>{"make first", "make second", "load", "make third", "release third",
                                               "release second", "release first"}));
}

} // namespace
