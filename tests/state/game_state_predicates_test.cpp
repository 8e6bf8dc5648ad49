/*
 * Checks the questions the game state answers about jobs, items, hot keys, weapons, companions,
 * party members and actors. The static ones need only numbers and are driven by tables of inputs
 * and expected answers, chosen mostly at the edges of ranges. The others run on the GameStateTest
 * fixture, which supplies State(); questions about the world also need a RecordingLinks object,
 * which stands for the world and holds the actors placed in it. The last group combines player,
 * party and actor in one permission test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "state/recording_links.h"
#include "world/map_property_mgr.h"

namespace {

using statetest::FakeActor;
using statetest::GameStateTest;
using statetest::RecordingLinks;

using Ranges = std::vector<std::pair<int, int>>;

// Gives the expected answer for the range table: true when the value lies in at least one range,
// both ends included. An empty list gives false.
bool InAny(const Ranges& ranges, int value) {
    for (const auto& [low, high] : ranges) {
        if (value >= low && value <= high) {
            return true;
        }
    }
    return false;
}

// One row of the range table. The std::function lets a single loop call static members of the
// state by pointer, and the name goes into the failure text because the loop would otherwise not
// tell which row failed.
struct NumberPredicate {
    const char* name;
    std::function<bool(int)> test;
    Ranges trueFor; // inclusive
};

// Each range is probed at both ends and just outside them.
TEST(GameStatePredicates, NumberPredicatesHoldExactlyOnTheirRanges) {
    const NumberPredicate predicates[] = {
        {"IsSmallBodyJob",
         CGameState::IsSmallBodyJob,
         {{4023, 4045},
          {4096, 4112},
          {4158, 4182},
          {4191, 4191},
          {4193, 4196},
          {4205, 4210},
          {4220, 4220},
          {4222, 4238}}},
        {"IsItemTypeGroup21", CGameState::IsItemTypeGroup21, {{0, 2}, {18, 18}}},
        {"IsItemTypeGroup22", CGameState::IsItemTypeGroup22, {{4, 5}, {8, 9}, {11, 15}}},
        {"IsItemTypeGroup23", CGameState::IsItemTypeGroup23, {{3, 3}, {6, 7}, {10, 10}, {16, 17}, {19, 19}}},
        {"IsId1285To1287", CGameState::IsId1285To1287, {{1285, 1287}}},
        {"IsHomunculusJob", CGameState::IsHomunculusJob, {{6001, 6016}, {6048, 6052}}},
        {"IsLateHomunculusJob", CGameState::IsLateHomunculusJob, {{6048, 6052}}},
        {"IsJob8000To8060", CGameState::IsJob8000To8060, {{8000, 8060}}},
        {"IsJob6018To6052", CGameState::IsJob6018To6052, {{6018, 6052}}},
        {"IsJob6001To6052", CGameState::IsJob6001To6052, {{6001, 6052}}},
        {"IsJob8200Or8400Range", CGameState::IsJob8200Or8400Range, {{8200, 8241}, {8400, 8457}}},
        {"IsHomunSkillId", CGameState::IsHomunSkillId, {{8000, 8060}}},
        {"IsMercSkillId", CGameState::IsMercSkillId, {{8200, 8241}, {8400, 8457}}},
        {"IsPlayerJob2", CGameState::IsPlayerJob2, {{0, 30}, {4001, 5999}}},
        {"IsPetEggItem", CGameState::IsPetEggItem, {{9001, 9499}}},
        {"IsId2039Or2464", CGameState::IsId2039Or2464, {{2039, 2039}, {2464, 2464}}},
        {"IsJob4190To4193", CGameState::IsJob4190To4193, {{4190, 4193}}},
        {"IsJobSetA", CGameState::IsJobSetA, {{23, 23}, {4045, 4045}, {4128, 4128}, {4172, 4172}}},
        {"IsJobSetAOr4190",
         CGameState::IsJobSetAOr4190,
         {{23, 23}, {4045, 4045}, {4128, 4128}, {4172, 4172}, {4190, 4193}}},
        {"IsJobSetB", CGameState::IsJobSetB, {{4211, 4216}, {4223, 4224}, {4229, 4229}, {4231, 4232}, {4237, 4237}}},
        {"IsJob4217To4221", CGameState::IsJob4217To4221, {{4217, 4221}}},
    };
    for (const NumberPredicate& p : predicates) {
        for (const auto& [low, high] : p.trueFor) {
            // For {4023, 4045} this tries 4022, 4023, 4045 and 4046. The expectation is asked of
            // all ranges of the row, not just this one, so a neighbour that belonged to another
            // range would still be judged rightly. Ranges starting at 0 also try -1.
            for (int value : {low - 1, low, high, high + 1}) {
                EXPECT_EQ(p.test(value), InAny(p.trueFor, value)) << p.name << "(" << value << ")";
            }
        }
    }
}

TEST(GameStatePredicates, OnlyTheListedHotKeysOfListOneAreHidden) {
    const std::vector<int> hidden = {30, 36, 43, 45, 46, 48, 53, 54, 55, 56, 57, 58, 59, 60};
    // The loop runs past 60, the last hidden position, so entries beyond the table are covered
    // too. Lists 0 and 2 hide nothing, whatever the entry.
    for (int entry = 0; entry < 70; ++entry) {
        const bool listed = std::find(hidden.begin(), hidden.end(), entry) != hidden.end();
        EXPECT_EQ(CGameState::IsHiddenHotKey(1, entry), listed) << entry;
        EXPECT_FALSE(CGameState::IsHiddenHotKey(0, entry)) << entry;
        EXPECT_FALSE(CGameState::IsHiddenHotKey(2, entry)) << entry;
    }
}

TEST(GameStatePredicates, OnlyTheListedCostumeMasksCountNotTheirCombinations) {
    // The bits 0x400, 0x800 and 0x1000 count in all seven combinations, while 0x2000 and the
    // higher masks count only alone. That is why 0x2400 and 0x30000 are refused below although
    // each of their bits is accepted by itself: the mask has to be compared as a whole, not tested
    // for a bit.
    for (std::uint32_t mask : {0x400u, 0x800u, 0xC00u, 0x1000u, 0x1400u, 0x1800u, 0x1C00u, 0x2000u, 0x10000u, 0x20000u,
                               0x40000u, 0x80000u, 0x100000u, 0x200000u}) {
        EXPECT_TRUE(CGameState::IsCostumeOrShadowLocation(mask)) << std::hex << mask;
    }
    for (std::uint32_t mask : {0u, 0x1u, 0x200u, 0x400u | 0x2000u, 0x2400u, 0x30000u, 0x400000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(CGameState::IsCostumeOrShadowLocation(mask)) << std::hex << mask;
    }
}

// A job with its expected number. In the base job test that number is a job; the level test reuses
// the struct and puts a maximum level there.
struct JobCase {
    int job;
    int base;
};

TEST(GameStateBaseJob, VariantsMapToTheirBaseAndOtherJobsStay) {
    const JobCase cases[] = {
        {4190, 4190}, {4191, 4191}, {4211, 4211}, {7, 7},       {4192, 4190}, {13, 7},      {4199, 7},    {21, 14},
        {4094, 4054}, {4202, 4054}, {4095, 4060}, {4124, 0},    {4128, 23},   {4157, 4009}, {4158, 4023}, {4163, 4028},
        {4166, 4038}, {4171, 4043}, {4176, 4103}, {4180, 4107}, {4183, 4001}, {4189, 4007}, {4194, 4031}, {4196, 4033},
        {4231, 4211}, {4233, 4225}, {4237, 4229}, {4238, 4238}, {4113, 4113}, {-1, -1},     {0, 0},       {1001, 1001},
    };
    for (const JobCase& c : cases) {
        EXPECT_EQ(CGameState::GetBaseJob(c.job), c.base) << c.job;
    }
}

// One call must be enough to reach the base. For example 4192 gives 4190, and 4190 gives itself; a
// chain of two mappings in the table would fail here. The loop also covers negative and unmapped
// numbers.
TEST(GameStateBaseJob, ABaseJobIsNeverItselfAVariant) {
    for (int job = -5; job < 7000; ++job) {
        const int base = CGameState::GetBaseJob(job);
        EXPECT_EQ(CGameState::GetBaseJob(base), base) << job << " -> " << base;
    }
}

// Gives each level setting a number of its own, 1 to 5 for base levels and 11 to 18 for job
// levels, so a returned level tells which setting was read.
class GameStateLevels : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        SExternalSettings& s = State().m_externalSettings;
        s.baseLevel = 1;
        s.baseLevel3rd = 2;
        s.baseLevelExtend2 = 3;
        s.baseLevelUpperJob = 4;
        s.baseLevelFelid = 5;
        s.jobLevelNovice = 11;
        s.jobLevelGrandNovice = 12;
        s.jobLevelBase = 13;
        s.jobLevel2nd = 14;
        s.jobLevel3rd = 15;
        s.jobLevelExtend2 = 16;
        s.jobLevelUpperJob = 17;
        s.jobLevelFelid = 18;
    }
};

// The two lookups group jobs differently. Job 4222 gets the plain base level 1 but the job level
// 14, and job 4113 falls back to 1 right after 4112, the end of a group with 2.
TEST_F(GameStateLevels, MaximumLevelsComeFromTheFirstMatchingGroup) {
    const JobCase base[] = {{4054, 2}, {4112, 2}, {4190, 3}, {4193, 3}, {4211, 4}, {4237, 4},
                            {4217, 5}, {4221, 5}, {4053, 1}, {4113, 1}, {0, 1},    {4222, 1}};
    for (const JobCase& c : base) {
        EXPECT_EQ(State().GetMaxBaseLevel(c.job), c.base) << "base level of " << c.job;
    }
    // Order matters where groups overlap: 4045 lies in the small body range that starts at 4023,
    // yet it must give 12 and not the 11 of 4023.
    const JobCase job[] = {
        {4190, 16}, {4193, 16}, {4189, 13}, {4045, 12}, {23, 12},   {4128, 12}, {4008, 14}, {4022, 14},
        {24, 14},   {25, 14},   {4228, 14}, {4222, 14}, {0, 11},    {4023, 11}, {4001, 11}, {4054, 15},
        {4112, 15}, {4211, 17}, {4223, 17}, {4217, 18}, {4221, 18}, {1, 13},    {4229, 17}, {4218, 18},
    };
    for (const JobCase& c : job) {
        EXPECT_EQ(State().GetMaxJobLevel(c.job), c.base) << "job level of " << c.job;
    }
}

TEST(GameStatePredicates, DualWeaponTypeByTheClassesOfBothHands) {
    struct Case {
        int first;
        int second;
        int type;
    };
    // Three weapon classes show up here, with 1105, 1205 and 1305 as samples. Order counts: 1105
    // with 1305 gives 30, but 1305 with 1105 gives 6, the same as 1305 alone. An empty first hand
    // lets the second decide, as 0 with 1105 gives 2, while a first item of no class, such as
    // 2101, gives 0 whatever follows in these cases. The large ids probe class edges: 509999 and
    // 510000 belong to different classes and so give 28.
    const Case cases[] = {
        {0, 0, 0},          {0, 1105, 2},         {1305, 1105, 6},      {1105, 1305, 30}, {1105, 1205, 28},
        {1205, 1105, 28},   {1105, 1105, 26},     {1205, 1205, 25},     {1305, 1305, 27}, {1205, 1305, 29},
        {1305, 1205, 6},    {1205, 0, 1},         {1305, 0, 6},         {1105, 2101, 2},  {2101, 1105, 0},
        {13499, 28899, 28}, {500000, 519999, 28}, {520000, 0, 6},       {1149, 1150, 2},  {1099, 1100, 0},
        {0, 13000, 1},      {28700, 13400, 28},   {509999, 510000, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::GetDualWeaponType(c.first, c.second), c.type) << c.first << ", " << c.second;
    }
}

TEST_F(GameStateTest, CompanionTestsNeverMatchTheMissingId) {
    // The homunculus id starts at -1, meaning there is none. A plain comparison would therefore
    // accept -1 as the player's own companion, so the tests must refuse that id first.
    EXPECT_EQ(State().m_homunId, -1);
    EXPECT_FALSE(State().IsMyHomunculus(-1));
    EXPECT_FALSE(State().IsMyMercenary(-1));
    EXPECT_FALSE(State().IsMyThirdCompanion(-1));
    EXPECT_FALSE(State().IsMyCompanion(-1));

    State().m_homunId = 10;
    State().m_mercId = 20;
    State().m_petId = 30;
    State().m_elementalId = 40;
    for (int id : {10, 20, 30, 40}) {
        EXPECT_TRUE(State().IsMyCompanion(id)) << id;
    }
    EXPECT_FALSE(State().IsMyCompanion(50));
    EXPECT_TRUE(State().IsMyHomunculus(10));
    EXPECT_FALSE(State().IsMyHomunculus(20));
    EXPECT_TRUE(State().IsMyMercenary(20));
    // The third companion is the one in m_petId. The id in m_elementalId has no separate question
    // here and is recognised by IsMyCompanion only.
    EXPECT_TRUE(State().IsMyThirdCompanion(30));
    EXPECT_FALSE(State().IsMyThirdCompanion(40));
}

TEST_F(GameStateTest, PartyMembershipOptionallyAsksForOnlineMembers) {
    SPartyMemberRecord online;
    online.accountId = 100;
    online.name = "On";
    SPartyMemberRecord offline;
    offline.accountId = 200;
    offline.name = "Off";
    // A state of 1 marks the member as offline; the other record keeps its default state and
    // counts as online. A second argument of 1 asks for online members only, 0 accepts both.
    offline.state = 1;
    State().AddPartyMember(online);
    State().AddPartyMember(offline);
    EXPECT_TRUE(State().IsPartyMember(100, 0));
    EXPECT_TRUE(State().IsPartyMember(100, 1));
    EXPECT_TRUE(State().IsPartyMember(200, 0));
    EXPECT_FALSE(State().IsPartyMember(200, 1));
    EXPECT_FALSE(State().IsPartyMember(300, 0));
}

TEST_F(GameStateTest, StatusTrackingAndMapPropertyQuestions) {
    // The status list is a global, not a field of the state, yet ResetValues empties it as well.
    g_statusIconList.push_back({107, {}});
    g_statusIconList.push_back({5, {}});
    EXPECT_TRUE(State().HasStatus(5));
    EXPECT_TRUE(State().HasStatus(107));
    EXPECT_TRUE(State().HasStatus107());
    EXPECT_FALSE(State().HasStatus(6));

    EXPECT_FALSE(State().HasTrackedAchievements());
    STrackedAchievement tracked;
    tracked.id = 1200;
    State().m_trackedAchievements.push_back(tracked);
    EXPECT_TRUE(State().HasTrackedAchievements());
    EXPECT_TRUE(State().IsTrackedAchievement(1200));
    EXPECT_FALSE(State().IsTrackedAchievement(1201));

    EXPECT_EQ(State().GetMapProperty7(), 0) << "no property table yet";
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    State().m_curMapId = 3;
    // Each key gets 100 plus itself on map 3, for instance 107 for key 7, and 1 on map 4. An
    // answer from the wrong key or from a map other than m_curMapId would therefore stand out.
    const int keys[] = {7, 8, 19};
    for (int key : keys) {
        CMapPropertyMgr::GetInstance()->SetProperty(3, key, 100 + key);
        CMapPropertyMgr::GetInstance()->SetProperty(4, key, 1);
    }
    const int answers[] = {State().GetMapProperty7(), State().GetMapProperty8(), State().GetMapProperty19()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i], 100 + keys[i]) << "key " << keys[i];
    }
    State().ResetValues();
    EXPECT_EQ(State().GetMapProperty7(), 0) << "the value reset clears the map properties";
    EXPECT_FALSE(State().HasStatus(5)) << "and the active status list";
    // The property manager is a single shared instance, so it is destroyed here to keep its table
    // from reaching later tests.
    CMapPropertyMgr::DestroyInstance();
}

TEST_F(GameStateTest, WorldQuestionsGoToTheGameModesWorld) {
    // Without a world each question has a quiet answer: false, or nullptr for an actor. Id 0 is
    // refused even later, when a player exists.
    EXPECT_FALSE(State().IsPlayerActorId(0));
    EXPECT_FALSE(State().IsPlayerActorId(5)) << "no world";
    EXPECT_EQ(State().FindActor(5), nullptr);
    EXPECT_FALSE(State().IsMonsterActor(nullptr));

    RecordingLinks links;
    links.hasPlayer = true;
    links.playerId = 5;
    links.worldValue76 = 2;
    links.worldValue80 = 3;
    EXPECT_TRUE(State().IsPlayerActorId(5));
    EXPECT_FALSE(State().IsPlayerActorId(6));
    EXPECT_FALSE(State().IsPlayerActorId(0));
    EXPECT_EQ(State().GetWorldValue76(), 2);
    EXPECT_EQ(State().GetWorldValue80(), 3);

    struct Case {
        int displayJob;
        bool monster;
    };
    // The pairs sit on both sides of each edge: displayed jobs 1001 to 3998 and 20021 to 31999 are
    // monsters. Each case is placed under a fresh id, so no case meets the actor of an earlier
    // one.
    const Case cases[] = {{1000, false},  {1001, true},  {3998, true},  {3999, false},
                          {20020, false}, {20021, true}, {31999, true}, {32000, false}};
    std::uint32_t id = 100;
    for (const Case& c : cases) {
        FakeActor actor;
        actor.displayJob = c.displayJob;
        actor.job = 1002; // only the displayed job counts
        EXPECT_EQ(State().IsMonsterActor(links.Place(id++, actor)), c.monster) << c.displayJob;
    }
}

TEST_F(GameStateTest, TheDisplayedJobFollowsTheEffectStateBitsFirstRowFirst) {
    struct Case {
        int job;
        std::uint32_t bits;
        int shown;
    };
    // When several bits are set, the earlier rule for the job wins: 4054 with both 0x80000 and
    // 0x800000 shows 4080, and only 0x800000 alone shows 4088. A bit without a rule for the job
    // changes nothing, so 7 with 0x80000 stays 7 and job 1 keeps its number even with all bits
    // set.
    const Case cases[] = {
        {4054, 0x80000 | 0x800000, 4080},
        {4054, 0x800000, 4088},
        {4054, 0x4000000, 4094},
        {7, 0x20, 13},
        {7, 0x80000, 7},
        {4226, 0x8000, 4238},
        {4047, 0x8000, 4048},
        {4100, 0x400000, 4112},
        {4100, 0x200000, 4100},
        {1, 0xFFFFFFFF, 1},
    };
    for (const Case& c : cases) {
        State().m_job = c.job;
        State().m_effectState = c.bits;
        EXPECT_EQ(State().GetDisplayJob(), c.shown) << c.job << " with " << std::hex << c.bits;
    }
}

// The context menu's offer entry: the player's level, size and permission, then the
// actor: in the world, named in the party, of normal size, at most level 50.
class OfferToActor : public GameStateTest {
protected:
    // Sets up a case in which the offer is allowed, with both levels at their limits: 70 is the
    // lowest the player may have and 50 the highest for the actor. The party member and the actor
    // are matched through the name "Kid", so the two must stay the same.
    void SetUp() override {
        GameStateTest::SetUp();
        State().m_baseLevel = 70;
        State().m_job = 4008;
        State().m_offerFlag = 1;
        SPartyMemberRecord member;
        member.name = "Kid";
        State().AddPartyMember(member);
        m_kid.job = 1;
        m_kid.level = 50;
        m_kid.name = "Kid";
    }

    // Places the actor first, because the state looks it up by id. Calls that use the default id
    // put the new actor in the place of the previous one.
    bool Offer(const FakeActor& actor, std::uint32_t id = 150) {
        m_links.Place(id, actor);
        return State().CanOfferToActor(id);
    }

    RecordingLinks m_links;
    FakeActor m_kid;
};

TEST_F(OfferToActor, EveryConditionMustHold) {
    EXPECT_TRUE(Offer(m_kid));
    EXPECT_FALSE(State().CanOfferToActor(151)) << "no such actor";

    // Each variant starts as a copy of the allowed actor and changes a single field, so a refusal
    // can have only one cause.
    FakeActor old = m_kid;
    old.level = 51;
    EXPECT_FALSE(Offer(old));
    FakeActor stranger = m_kid;
    stranger.name = "Other";
    EXPECT_FALSE(Offer(stranger));
    FakeActor small = m_kid;
    small.job = 4025;
    EXPECT_FALSE(Offer(small)) << "the actor's job is of small body";
    FakeActor first = m_kid;
    first.job = 4010;
    EXPECT_FALSE(Offer(first)) << "the actor's job is 4001 to 4021";

    // The player's fields are changed one at a time and put back before the next check; otherwise
    // an earlier refusal would hide the later one.
    State().m_baseLevel = 69;
    EXPECT_FALSE(Offer(m_kid));
    State().m_baseLevel = 70;
    State().m_offerFlag = 0;
    EXPECT_FALSE(Offer(m_kid));
    State().m_offerFlag = 1;
    State().m_job = 4023;
    EXPECT_FALSE(Offer(m_kid)) << "the player is of small body";
}

TEST_F(OfferToActor, TheActorsJobIsTestedNotItsId) {
    // 4010 and 4030 would both be refused as jobs, as the test above and the small body range
    // show. As ids they must not matter, and the other way round a job of 4030 is refused under
    // the id 200000.
    EXPECT_TRUE(Offer(m_kid, 4010)) << "an id in the job range says nothing about the actor";
    EXPECT_TRUE(Offer(m_kid, 4030));
    FakeActor small = m_kid;
    small.job = 4030;
    EXPECT_FALSE(Offer(small, 200000));
}

} // namespace
