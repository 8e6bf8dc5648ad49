/*
 * Covers the tables that turn job, weapon, shield and head numbers into names, sounds and scales,
 * and the rules that decide by job what is shown or allowed. The tables are filled by Init calls,
 * in part from functions in a Lua script that a test supplies, so the script and the service type
 * must be set before the matching Init call. Lookups outside a table answer a default or an empty
 * name. Most rule tests are lists of cases that pair a job with numbers on either side of a limit.
 */
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "foundation/lua_host.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::ScriptedGameStateTest;

// "초보자", "검사", "그랜드노비스" (novice, swordsman, grand novice)
const std::string kNovice = "\xC3\xCA\xBA\xB8\xC0\xDA";
// These names are written as bytes of the Korean code page, two per syllable, because the tables
// hold them in that encoding and not in UTF-8.
const std::string kSwordsman = "\xB0\xCB\xBB\xE7";
const std::string kGrandNovice = "\xB1\xD7\xB7\xA3\xB5\xE5\xB3\xEB\xBA\xF1\xBD\xBA";

class JobTables : public ScriptedGameStateTest {
protected:
    testsupport::ClientEnv m_env;
};

TEST_F(JobTables, JobNamesComeFromTheConstantsTheServiceVariantsAndTheScripts) {
    // The script fails for 1002 alone, so its neighbour 1001 shows that one failed call does not
    // stop the others.
    UseScript("function ReqJobName(id) if id == 1002 then error('no name') end return 'MOB_' .. id end");
    // The service type picks the name variants while the table is being built, so it has to be set
    // before InitJobNames.
    g_clientInfo.ServiceType = 2;
    State().InitJobNames();
    EXPECT_EQ(State().GetJobNameString(22), "Zuruvi") << "no name set";
    EXPECT_EQ(State().GetJobNameString(4018), "Chaser") << "the variant of service type 2";
    EXPECT_EQ(State().GetJobNameString(2), "Magician");
    EXPECT_EQ(State().GetJobNameString(4090), "Glyph Knight");
    EXPECT_EQ(State().GetJobNameString(1001), "MOB_1001") << "asked of the scripts";
    EXPECT_EQ(State().GetJobNameString(1002), "Zuruvi") << "a failed call keeps the default";
    EXPECT_EQ(State().GetJobNameString(4001), "Advanced Novice") << "not a scripted range";
    EXPECT_EQ(State().GetJobNameString(6005), "PIM2");
    EXPECT_EQ(State().GetJobNameString(6052), "MER_MIRABEL");
    EXPECT_EQ(State().GetJobNameString(6030), "\xB3\xB2\\\xC3\xA2\xBF\xEB\xBA\xB4"); // "남\창용병"
    EXPECT_EQ(State().GetJobNameString(-1), "Zuruvi") << "an id outside the table";
    EXPECT_EQ(State().GetJobNameString(32001), "Zuruvi");
}

TEST_F(JobTables, ServiceVariantsOfTypeOneAndSeven) {
    struct Case {
        int serviceType;
        int job;
        const char* name;
    };
    // The cases share one game state, so each InitJobNames must also undo the last variant: job 2
    // is "Mage" under type 1 and must be "Magician" again under type 7, although both types give
    // job 4011 the same name.
    const Case cases[] = {{0, 2, "Magician"}, {1, 2, "Mage"},      {1, 4011, "Forgelord"}, {7, 4011, "Forgelord"},
                          {7, 2, "Magician"}, {6, 14, "Defender"}, {0, 4018, "Stalker"},   {1, 4048, "Quanfa Master"}};
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = static_cast<DWORD>(c.serviceType);
        State().InitJobNames();
        EXPECT_EQ(State().GetJobNameString(c.job), c.name) << c.job << " under service type " << c.serviceType;
    }
}

TEST_F(JobTables, WithoutScriptsTheNameTablesKeepTheirDefaultsAndNoBoxShows) {
    // This script loads but defines none of the functions the tables ask for, so each table is
    // left with its defaults.
    UseScript("x = 1");
    State().InitJobNames();
    State().InitJobSpriteTables();
    State().InitWeaponHitSounds();
    EXPECT_TRUE(m_env.Boxes().Boxes().empty()) << "a missing function is not called once per entry";
    EXPECT_EQ(State().GetJobNameString(1001), "Zuruvi");
    EXPECT_EQ(State().GetAccessoryName(5), "_\xBA\xB4\xBE\xC6\xB8\xAE\xB8\xF0\xC0\xDA"); // "_병아리모자"
    EXPECT_EQ(State().GetAccessoryName(0), "");
    EXPECT_EQ(State().GetWeaponViewName(3), "");
    EXPECT_EQ(State().m_weaponHitSounds[7], "_hit_mace.wav");
}

TEST_F(JobTables, TheScriptsNameAccessoriesWeaponsAndWeaponSounds) {
    UseScript("function ReqAccName(id) return '_acc' .. id end\n"
              "function ReqWeaponName(id) return '_w' .. id end\n"
              "function ReqWeaponHitWaveName(id) if id == 4 then return '' end return 'hit' .. id .. '.wav' end");
    State().InitJobSpriteTables();
    State().InitWeaponHitSounds();
    EXPECT_EQ(State().GetAccessoryName(2999), "_acc2999");
    EXPECT_EQ(State().GetAccessoryName(0), "") << "entry 0 is never asked";
    EXPECT_EQ(State().GetWeaponViewName(104), "_w104");
    EXPECT_EQ(State().m_weaponHitSounds[3], "hit3.wav");
    EXPECT_EQ(State().m_weaponHitSounds[4], "_hit_mace.wav") << "an empty answer keeps the default";
}

TEST_F(JobTables, SpriteTablesAreFoldedAboveJob3950) {
    State().InitJobSpriteTables();
    struct Case {
        int job;
        std::string body;
        std::string sprite;
    };
    // Jobs 23 and 4045 have different body and sprite names, which proves that the two tables are
    // read separately.
    const Case cases[] = {{0, kNovice, kNovice},         {1, kSwordsman, kSwordsman}, {23, kGrandNovice, kNovice},
                          {4045, kGrandNovice, kNovice}, {4001, kNovice, kNovice},    {4999, kNovice, kNovice}};
    for (const Case& c : cases) {
        // Jobs above 3950 are lowered by 3950 to keep the tables short: 4001 becomes 51, while
        // 3950 itself stays. The getters expect this folded index and not the job number.
        const int index = CGameState::FoldJobIndex(c.job);
        EXPECT_EQ(State().GetJobBodyName(index), c.body) << c.job;
        EXPECT_EQ(State().GetJobSpriteName(index), c.sprite) << c.job;
    }
    EXPECT_EQ(CGameState::FoldJobIndex(3950), 3950);
    EXPECT_EQ(CGameState::FoldJobIndex(4001), 51);
    EXPECT_EQ(State().GetJobWeaponFolder(CGameState::FoldJobIndex(4219)), "summoner\\cart_summoner");
    EXPECT_EQ(State().GetJobPaletteName(CGameState::FoldJobIndex(4211)), "SHADEHAND");
    // 28050 is passed as a table index, not as a job, and it is the highest valid one.
    EXPECT_EQ(State().GetJobWeaponFolder(28050), kNovice + "\\" + kNovice) << "the last entry keeps the default";
    EXPECT_EQ(State().GetJobBodyName(28051), "") << "outside the table";
    EXPECT_EQ(State().GetSexFolderName(1), "\xB3\xB2");         // "남"
    EXPECT_EQ(State().GetShieldSuffix(1), "_\xB0\xA1\xB5\xE5"); // "_가드"
    EXPECT_EQ(State().GetShieldSuffix(5), "");
}

TEST_F(JobTables, HeadNumbersOfBothSexesAndTheFelid) {
    State().InitJobSpriteTables();
    // The same head 2 gives "1" for sex 1 and "4" for sex 0, so the two sexes need separate
    // tables. Heads past the end, such as 43, answer an empty name.
    EXPECT_EQ(State().GetHeadNumber(1, 2), "1");
    EXPECT_EQ(State().GetHeadNumber(0, 2), "4");
    EXPECT_EQ(State().GetHeadNumber(0, 12), "8");
    EXPECT_EQ(State().GetHeadNumber(1, 42), "42");
    EXPECT_EQ(State().GetHeadNumber(1, 43), "");
    EXPECT_EQ(State().GetFelidHeadNumber(0, 0), "1");
    EXPECT_EQ(State().GetFelidHeadNumber(1, 6), "6");
    EXPECT_EQ(State().GetFelidHeadNumber(1, 7), "");
}

TEST_F(JobTables, HitSoundsAndShadowScales) {
    // Both tables must be filled before they are read. Job 4036 has the same 1.0 that an id
    // outside the table gets.
    State().InitJobHitSounds();
    State().InitShadowScales();
    EXPECT_EQ(State().GetJobHitWaveName(7), "player_metal.wav");
    EXPECT_EQ(State().GetJobHitWaveName(4223), "player_wooden_male.wav");
    EXPECT_EQ(State().GetJobHitWaveName(4), "player_clothes.wav");
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(1078), 0.0f);
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(4084), 2.0f);
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(1401), 1.6f);
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(4033), 0.82f);
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(4036), 1.0f);
    EXPECT_FLOAT_EQ(State().GetFloatTableValue(40000), 1.0f) << "outside the table";
}

TEST_F(JobTables, SecondAttackActionByJobGroupSexAndClass) {
    // The value called right is a weapon class here, and the last argument 0 means no second item.
    // Some groups also depend on the sex: job 0 with class 1 is true for sex 0 and false for sex
    // 1, while class 23 is true for sex 1.
    struct Case {
        int job;
        int sex;
        int right;
        bool expected;
    };
    const Case cases[] = {
        {3, 0, 11, false},   {3, 0, 1, true},    {0, 0, 1, true},   {0, 1, 1, false},    {0, 1, 23, true},
        {7, 0, 5, true},     {7, 0, 6, false},   {9, 1, 1, true},   {9, 0, 1, false},    {9, 0, 10, true},
        {12, 0, 27, true},   {12, 0, 17, false}, {15, 0, 0, true},  {24, 0, 19, true},   {25, 0, 22, true},
        {4050, 0, 1, false}, {10, 0, 7, true},   {16, 1, 23, true}, {4104, 0, 11, true}, {8, 0, 15, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(State().UsesSecondAttackAction(c.job, c.sex, c.right, 0), c.expected)
            << "job " << c.job << " sex " << c.sex << " class " << c.right;
    }
}

TEST_F(JobTables, SecondAttackActionTurnsItemIdsIntoClassesAndAsksTheScripts) {
    ITEM_DESC dagger;
    dagger.viewId = 16;
    ITEM_DESC sword;
    sword.viewId = 2;
    // Numbers such as 1101 are item ids and go through this table to their view id: 1101 becomes
    // class 2 and 1201 becomes class 16.
    g_itemDescTable[1201] = dagger;
    g_itemDescTable[1101] = sword;
    // Job 12 with two hand items: the class of the pair (28 for these two) decides.
    EXPECT_TRUE(State().UsesSecondAttackAction(12, 0, 1101, 1201));
    EXPECT_FALSE(State().UsesSecondAttackAction(12, 0, 1101, 0)) << "one item: its own class 2";
    EXPECT_TRUE(State().UsesSecondAttackAction(12, 0, 1201, 0)) << "class 16";

    // Other ids are returned unchanged. The function is defined only now, so the checks above used
    // their classes without a script.
    UseScript("function GetRealWeaponId(id) if id == 30 then return 11 end return id end");
    EXPECT_TRUE(State().UsesSecondAttackAction(6, 0, 30, 0)) << "the script maps class 30 to 11";
    // The item table is global, so the two entries are removed before other tests run.
    ResetItemTextTables();
}

TEST_F(JobTables, ShieldPictureByItemOrViewId) {
    struct Case {
        int job;
        int shield;
        bool expected;
    };
    // Small numbers are view ids and numbers such as 2001 are item ids. Neighbouring values mark
    // the limit of a job: job 0 shows 1 but not 2, job 4 shows 2 but not 3, and job 7 shows 4 but
    // not 5.
    const Case cases[] = {{13, 2001, false}, {7, 2001, true}, {4219, 2500, false}, {0, 1, true},
                          {0, 2, false},     {7, 4, true},    {7, 5, false},       {4, 2, true},
                          {4, 3, false},     {4218, 3, true}, {15, 1, false},      {4085, 2001, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::IsShieldShownForJob(c.job, c.shield), c.expected) << c.job << " / " << c.shield;
    }
}

TEST_F(JobTables, WeaponCheckByJobGroupAndFlag) {
    struct Case {
        int job;
        int weaponClass;
        int flag;
        bool expected;
    };
    // The flag can reverse an answer: job 0 may use class 23 with flag 0 but not with flag 1.
    // Class 28 for job 12 is the class of a pair of hand items, not of a single weapon.
    const Case cases[] = {{0, 23, 0, true},    {0, 23, 1, false}, {1, 9, 0, true},     {1, 10, 0, false},
                          {4051, 40, 1, true}, {24, 17, 0, true}, {4047, 15, 0, true}, {4218, 1, 0, true},
                          {4218, 2, 0, false}, {12, 28, 0, true}, {18, 10, 0, true},   {3, 2, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CGameState::IsWeaponAllowedForJob(c.job, c.weaponClass, c.flag), c.expected)
            << c.job << " class " << c.weaponClass << " flag " << c.flag;
    }
}

TEST_F(JobTables, JobPredicatesAndTheAlternativeSprite) {
    // The accepted ids are not one block: 45 and 19998 count, while 1000 between them does not.
    EXPECT_TRUE(CGameState::IsNpcJob(45));
    EXPECT_FALSE(CGameState::IsNpcJob(1000));
    EXPECT_TRUE(CGameState::IsNpcJob(19998));
    EXPECT_TRUE(CGameState::IsListedJobA(4186));
    EXPECT_FALSE(CGameState::IsListedJobA(4190));
    EXPECT_TRUE(CGameState::IsListedJobB(20));
    EXPECT_EQ(CGameState::GetSpecialJobSprite(4047), 4123);
    EXPECT_EQ(CGameState::GetSpecialJobSprite(4048), 4123);
    EXPECT_EQ(CGameState::GetSpecialJobSprite(4238), 4234);
    // A job without an alternative sprite gets its own number back, so callers can use the result
    // directly.
    EXPECT_EQ(CGameState::GetSpecialJobSprite(13), 13);
}

TEST_F(JobTables, CharacterBasicsStoreMountedJobsAsTheirBaseJob) {
    // The last pair is a job that is stored as it is, which shows that only listed jobs are
    // replaced.
    const std::pair<int, int> cases[] = {{13, 7}, {4093, 4060}, {4238, 4226}, {4048, 4047}, {4055, 4055}};
    for (const auto& [job, stored] : cases) {
        State().SetCharacterBasics(job, 1, 9, "Aria");
        EXPECT_EQ(State().m_job, stored) << job;
    }
    EXPECT_EQ(State().m_sex, 1);
    EXPECT_EQ(State().GetPlayerName(), "Aria");
    // The 100 characters are cut to leave room for the closing zero in the name buffer. The
    // temporary string is gone after this statement, so the name checked next must be the state's
    // own copy.
    State().SetCharacterBasics(0, 0, 0, std::string(100, 'n').c_str());
    EXPECT_EQ(State().GetPlayerName().size(), CGameState::kNameBufferSize - 1);
}

} // namespace
