// The sprite-path builder on a recording stand-in of the game state's name tables; robe
// names come from a small script, robe and shield files from a data folder of the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/singletons.h"
#include "foundation/lua_host.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"
#include "support/client_env.h"
#include "support/fake_sprite_name_tables.h"

namespace {

using spritetest::Cp949;
using spritetest::FakeSpriteNameTables;

// Calls the path builder directly and compares the strings it returns. The words in the paths come
// from fake name tables that a test fills before it asks, robe names from a Lua script opened on
// demand, and robe or shield files from the test's own data folder. SetUp creates the single
// builder and installs the tables, and TearDown removes both. Expected texts are kept in UTF-8 and
// converted to code page 949, the encoding the builder answers in.
class UIResourceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CUIResourceMgr::CreateInstance());
        SetSpriteNameTables(&m_tables);
    }
    void TearDown() override {
        // Cleared before the fixture's members are destroyed, so the global pointer does not
        // outlive m_tables.
        SetSpriteNameTables(nullptr);
        CUIResourceMgr::DestroyInstance();
    }

    // Dereferences the instance without a check, so it may be used only while the builder exists.
    const CUIResourceMgr& Mgr() const { return *CUIResourceMgr::GetInstance(); }

    // A game file under the data folder; the path is UTF-8 here and code page 949 on disk.
    void WriteData(const std::string& utf8Path) { m_env.WriteData(Cp949(utf8Path), "x"); }

    // A script host with "ReqRobSprName" (and a count of its calls).
    void OpenRobeScript() {
        // Ids 1 and 2 have names, 4 gives an empty name, 5 raises an error, and any other id, such
        // as 3, gives nil.
        m_env.WriteFile("robes.lua", Cp949("calls = 0\n"
                                           "function ReqRobSprName(id)\n"
                                           "  calls = calls + 1\n"
                                           "  if id == 1 then return '천사날개' end\n"
                                           "  if id == 2 then return '망토' end\n"
                                           "  if id == 4 then return '' end\n"
                                           "  if id == 5 then error('no robe table') end\n"
                                           "  return nil\n"
                                           "end\n"));
        m_lua.Open();
        ASSERT_TRUE(m_lua.LoadScript("robes", false, true));
        m_tables.lua = &m_lua;
    }

    testsupport::ClientEnv m_env;
    FakeSpriteNameTables m_tables;
    CLuaHost m_lua;
};

struct PathCase {
    const char* what;
    // A callable lets builder methods with different parameters share one table; each row fixes
    // its own arguments.
    std::function<std::string(const CUIResourceMgr&)> build;
    const char* expected; // UTF-8; "" for no path
};

void ExpectPaths(const CUIResourceMgr& mgr, const std::vector<PathCase>& cases) {
    for (const PathCase& c : cases) {
        // A failed row is reported under its description and the remaining rows still run.
        EXPECT_EQ(c.build(mgr), Cp949(c.expected)) << c.what;
    }
}

TEST_F(UIResourceMgrTest, PathsAreTheFixedFormatsFilledWithTheTablesWords) {
    m_tables.jobSprite[22] = "결혼";
    // Job ids above 3950 are looked up by what is left after subtracting 3950, so 4005 uses index
    // 55 and 4218 uses 268.
    m_tables.jobSprite[55] = "하이아콜";
    // Palette files have job words of their own. The two words for index 55 differ on purpose, so
    // a path taken from the wrong table would show.
    m_tables.jobPalette[55] = "하이아콜팔";
    // Without a costume, palettes 0 and 1 may be changed by job: 0 becomes 1 for 4001 and 4005,
    // while 1 becomes 0 for 7, 4000 and 4008 but stays 1 for 4007. Palette 3 stays, and with a
    // costume the given number is kept.
    m_tables.jobPalette[7] = "기사";
    m_tables.weapon[2] = "_단검";
    // Item id 500 leads to weapon 2 and so to the word set above. The glow then adds its own
    // ending, _검광 for 0 and _발광 for 1.
    m_tables.realWeapon[500] = 2;
    // Used when a display item is passed; -1 means there is none. The race depends on the method:
    // for job 268, GetWeaponPath2 with this item gives the Felid folder, while GetWeaponPath gives
    // the human one.
    m_tables.weaponByItem[1201] = "_나이프";
    m_tables.accessory[5] = "_리본";
    // This word must not appear in any expected path. Accessory 185 is drawn as hair and takes its
    // number from the head style and sex: style 3 of a male gives _가발7.
    m_tables.accessory[185] = "_머리띠";
    using M = const CUIResourceMgr&;
    // In most calls the first argument picks the ending, 0 for .act and 1 for .spr, and sex 0 is
    // female, 1 male. GetHeadPalettePath instead starts with the head style. There style 0 stands
    // for the job's default: job 9 defaults to style 1, which for a male is head 2, so the file is
    // 머리2_남_4.pal. Felid styles skip that mapping; 1 to 6 are used as they are, and 0 or 9 become
    // 6.
    ExpectPaths(
        Mgr(),
        {
            {"male human body of job 0", [](M m) { return m.GetBodyPath2(1, 0, 1, 0); },
             "인간족\\몸통\\남\\초보자_남.spr"},
            {"the same with costume 2", [](M m) { return m.GetBodyPath2(1, 0, 1, 2); },
             "인간족\\몸통\\남\\costume_2\\초보자_남_2.spr"},
            {"job ids above 3950 share the lower words", [](M m) { return m.GetBodyPath2(0, 4005, 0, 0); },
             "인간족\\몸통\\여\\하이아콜_여.act"},
            {"Felid body", [](M m) { return m.GetBodyPath2(1, 4218, 0, 0); }, "펠리드족\\몸통\\여\\summoner_여.spr"},
            {"the race of a job index is that of the index above 3950",
             [](M m) { return m.GetBodyPath2(0, 268, 1, 0); }, "펠리드족\\몸통\\남\\summoner_남.act"},
            {"wedding body in the character's race", [](M m) { return m.GetBodyPath(0, 4218, 22, 1, 0); },
             "펠리드족\\몸통\\남\\결혼_남.act"},
            {"the body's job index is used as given", [](M m) { return m.GetBodyPath(1, 0, 55, 1, 0); },
             "인간족\\몸통\\남\\하이아콜_남.spr"},

            {"palette 0 of job 4005 becomes 1", [](M m) { return m.GetBodyPalettePath(4005, 1, 0, 0); },
             "몸\\하이아콜팔_남_1.pal"},
            {"palette 1 of job 7 becomes 0", [](M m) { return m.GetBodyPalettePath(7, 1, 1, 0); }, "몸\\기사_남_0.pal"},
            {"palette 0 of job 4001 becomes 1", [](M m) { return m.GetBodyPalettePath(4001, 1, 0, 0); },
             "몸\\초보자_남_1.pal"},
            {"palette 1 of job 4007 stays 1", [](M m) { return m.GetBodyPalettePath(4007, 0, 1, 0); },
             "몸\\초보자_여_1.pal"},
            {"palette 1 of job 4008 becomes 0", [](M m) { return m.GetBodyPalettePath(4008, 0, 1, 0); },
             "몸\\초보자_여_0.pal"},
            {"palette 1 of job 4000 becomes 0", [](M m) { return m.GetBodyPalettePath(4000, 0, 1, 0); },
             "몸\\초보자_여_0.pal"},
            {"palette 3 stays", [](M m) { return m.GetBodyPalettePath(4005, 0, 3, 0); }, "몸\\하이아콜팔_여_3.pal"},
            {"a costume keeps palette 0", [](M m) { return m.GetBodyPalettePath(4005, 0, 0, 2); },
             "몸\\costume_2\\하이아콜팔_여_0_2.pal"},
            {"a costume keeps palette 1", [](M m) { return m.GetBodyPalettePath(7, 1, 1, 3, 0); },
             "몸\\costume_3\\기사_남_1_3.pal"},

            {"head palette of style 0 takes the job's default", [](M m) { return m.GetHeadPalettePath(0, 2, 1, 4); },
             "머리\\머리7_남_4.pal"},
            {"other jobs default to style 1", [](M m) { return m.GetHeadPalettePath(0, 9, 1, 4); },
             "머리\\머리2_남_4.pal"},
            {"a Felid head palette outside 1-6 takes 6", [](M m) { return m.GetHeadPalettePath(9, 4218, 0, 2); },
             "펠리드족\\머리\\머리6_여_2.pal"},
            {"Felid head palette", [](M m) { return m.GetHeadPalettePath(3, 4220, 1, 2); },
             "펠리드족\\머리\\머리3_남_2.pal"},

            {".imf takes its own job word", [](M m) { return m.GetImfPath(23, 0); }, "초보자_여.imf"},
            {".imf with a head style", [](M m) { return m.GetImfPath(4218, 1, 5); }, "summoner_남.imf"},

            {"weapon glow 1", [](M m) { return m.GetWeaponPath(0, 1, 1, 2, -1, 1); },
             "인간족\\검사\\검사_남_단검_발광.act"},
            {"weapon glow 0 through the real weapon id", [](M m) { return m.GetWeaponPath(1, 1, 0, 500, -1, 0); },
             "인간족\\검사\\검사_여_단검_검광.spr"},
            {"weapon", [](M m) { return m.GetWeaponPath2(1, 268, 0, 2, -1); },
             "인간족\\summoner\\summoner_여_단검.spr"},
            {"a display item's weapon in the race of the job above 3950",
             [](M m) { return m.GetWeaponPath2(1, 268, 0, 0, 1201); }, "펠리드족\\summoner\\summoner_여_나이프.spr"},
            {"a display item's glow in the race of the job as passed",
             [](M m) { return m.GetWeaponPath(0, 268, 1, 0, 1201, 0); },
             "인간족\\summoner\\summoner_남_나이프_검광.act"},
            {"out-parameter form",
             [](M m) {
                 // The string starts with other text, so a builder that appended or left it alone
                 // would fail the row.
                 std::string out = "old";
                 return m.GetWeaponPath2(out, 0, 0, 1, 2, -1);
             },
             "인간족\\초보자\\초보자_남_단검.act"},

            {"accessory", [](M m) { return m.GetAccessoryPath(0, 0, 1, 0, 5); }, "악세사리\\남\\남_리본.act"},
            {"accessory with the default word", [](M m) { return m.GetAccessoryPath(1, 0, 0, 0, 77); },
             "악세사리\\여\\여_병아리모자.spr"},
            {"hair accessory with head style 27", [](M m) { return m.GetAccessoryPath(1, 0, 0, 27, 185); },
             "악세사리\\여\\여_가발27.spr"},
            {"hair accessory takes the sex's head word", [](M m) { return m.GetAccessoryPath(0, 4218, 1, 3, 185); },
             "악세사리\\남\\남_가발7.act"},
        });
}

// The expected bytes are written out, so this test does not lean on the Cp949 helper that the
// other expectations go through.
TEST_F(UIResourceMgrTest, PathsAreCodePage949Bytes) {
    // 인간족\몸통\남\초보자_남.spr
    EXPECT_EQ(Mgr().GetBodyPath2(1, 0, 1, 0),
              "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xB3\xB2\\\xC3\xCA\xBA\xB8\xC0\xDA_\xB3\xB2.spr");
    // 펠리드족\머리\머리6_여_2.pal
    EXPECT_EQ(Mgr().GetHeadPalettePath(0, 4219, 0, 2),
              "\xC6\xE7\xB8\xAE\xB5\xE5\xC1\xB7\\\xB8\xD3\xB8\xAE\\\xB8\xD3\xB8\xAE"
              "6_\xBF\xA9_2.pal");
}

TEST_F(UIResourceMgrTest, HeadStylesWithoutAHeadAreCorrectedInTheCallersVariable) {
    // `corrected` is the style left in the caller's variable, which is not the number in the path.
    // Human styles 0 to 42 are kept and others become 13; Felid styles 1 to 6 are kept and others
    // become 6. The human head number then depends on sex: style 2 stays 2 in the variable but
    // gives head 1 for a male and 4 for a female.
    struct Case {
        int job, sex, style, corrected;
        const char* expected;
    } cases[] = {
        {4218, 1, 7, 6, "펠리드족\\머리통\\남\\6_남.act"}, {4218, 0, 0, 6, "펠리드족\\머리통\\여\\6_여.act"},
        {4217, 1, 3, 3, "펠리드족\\머리통\\남\\3_남.act"}, {0, 1, 50, 13, "인간족\\머리통\\남\\13_남.act"},
        {0, 0, -1, 13, "인간족\\머리통\\여\\13_여.act"},   {0, 1, 42, 42, "인간족\\머리통\\남\\42_남.act"},
        {0, 1, 2, 2, "인간족\\머리통\\남\\1_남.act"},      {0, 0, 2, 2, "인간족\\머리통\\여\\4_여.act"},
        {0, 5, 4, 4, "인간족\\머리통\\남\\5_남.act"}, // any sex but 0 is male
    };
    for (const Case& c : cases) {
        // The style is passed by reference and may be overwritten, so each row works on a copy.
        int style = c.style;
        EXPECT_EQ(Mgr().GetHeadPath(0, c.job, c.sex, style), Cp949(c.expected)) << c.job << " " << c.style;
        EXPECT_EQ(style, c.corrected) << c.job << " " << c.style;
    }
    int style = 2;
    EXPECT_EQ(Mgr().GetHeadPath(1, 0, 1, style), Cp949("인간족\\머리통\\남\\1_남.spr"));
}

// Ids from the server outside the name tables give no path; no key outside its table
// reaches the tables (the fake fails the test on one).
TEST_F(UIResourceMgrTest, IdsOutsideTheTablesGiveNoPathAndNeverReachATable) {
    // A key inside the table with an empty word also gives no path, rather than a file name
    // lacking its last part.
    m_tables.accessory[9] = "";
    // The item id itself is found, but the weapon it leads to is out of range. The result of the
    // first lookup has to be checked before it is used as the next key.
    m_tables.realWeapon[7] = 105;
    m_tables.shieldKind[2101] = 7;
    // Job 1 may show both the item and its kind, so the row for kind 7 does not come out empty for
    // want of permission.
    m_tables.shownShields = {{1, 2101}, {1, 7}};
    using M = const CUIResourceMgr&;
    // The limits are tried from both sides and in both forms of a job: id 32001 less 3950 is index
    // 28051, so the two body rows reach the same missing index. Sex and extension accept 0 and 1
    // here; -1 and 2 give nothing.
    ExpectPaths(Mgr(),
                {
                    {"accessory 0", [](M m) { return m.GetAccessoryPath(0, 0, 1, 0, 0); }, ""},
                    {"hair accessory, head style 28", [](M m) { return m.GetAccessoryPath(0, 0, 1, 28, 185); }, ""},
                    {"hair accessory, head style -1", [](M m) { return m.GetAccessoryPath(0, 0, 1, -1, 185); }, ""},
                    {"an empty accessory word", [](M m) { return m.GetAccessoryPath(0, 0, 1, 0, 9); }, ""},
                    {"accessory 3000", [](M m) { return m.GetAccessoryPath(0, 0, 1, 0, 3000); }, ""},
                    {"accessory -3", [](M m) { return m.GetAccessoryPath(0, 0, 1, 0, -3); }, ""},
                    {"accessory of sex 2", [](M m) { return m.GetAccessoryPath(0, 0, 2, 0, 5); }, ""},
                    {"body of job index 28051", [](M m) { return m.GetBodyPath(0, 0, 28051, 0, 0); }, ""},
                    {"body of job id 32001", [](M m) { return m.GetBodyPath2(0, 32001, 0, 0); }, ""},
                    {"body of job -1", [](M m) { return m.GetBodyPath2(0, -1, 0, 0); }, ""},
                    {"body of sex 2", [](M m) { return m.GetBodyPath2(0, 0, 2, 0); }, ""},
                    {"extension 2", [](M m) { return m.GetBodyPath2(2, 0, 0, 0); }, ""},
                    {"extension -1", [](M m) { return m.GetAccessoryPath(-1, 0, 0, 0, 5); }, ""},
                    {"body palette of job -5", [](M m) { return m.GetBodyPalettePath(-5, 0, 0, 0); }, ""},
                    {"body palette of sex 3", [](M m) { return m.GetBodyPalettePath(0, 3, 0, 0); }, ""},
                    {"human head palette of style 43", [](M m) { return m.GetHeadPalettePath(43, 0, 0, 1); }, ""},
                    {"human head palette of style -2", [](M m) { return m.GetHeadPalettePath(-2, 0, 0, 1); }, ""},
                    {"head palette of sex 2", [](M m) { return m.GetHeadPalettePath(1, 0, 2, 1); }, ""},
                    {".imf of job 40000", [](M m) { return m.GetImfPath(40000, 0); }, ""},
                    {".imf of sex -1", [](M m) { return m.GetImfPath(0, -1); }, ""},
                    {"weapon of job value 28051", [](M m) { return m.GetWeaponPath2(0, 28051, 0, 2, -1); }, ""},
                    {"weapon of job value -1", [](M m) { return m.GetWeaponPath(0, -1, 0, 2, -1, 0); }, ""},
                    {"glow 2", [](M m) { return m.GetWeaponPath(0, 0, 0, 2, -1, 2); }, ""},
                    {"real weapon id 105", [](M m) { return m.GetWeaponPath2(0, 0, 0, 7, -1); }, ""},
                    {"weapon id -4", [](M m) { return m.GetWeaponPath2(0, 0, 0, -4, -1); }, ""},
                    {"weapon of sex 2", [](M m) { return m.GetWeaponPath2(0, 0, 2, 2, -1); }, ""},
                    {"shield of job -1", [](M m) { return m.GetShieldPath(0, -1, 0, 2101); }, ""},
                    {"shield of sex 2", [](M m) { return m.GetShieldPath(0, 1, 2, 2101); }, ""},
                    {"shield kind 7", [](M m) { return m.GetShieldPath(0, 1, 1, 2101); }, ""},
                });
}

TEST_F(UIResourceMgrTest, WithoutNameTablesThereIsNoPath) {
    SetSpriteNameTables(nullptr);
    // GetHeadPath takes the style by reference, so it needs a variable and not a plain number.
    int style = 3;
    EXPECT_EQ(Mgr().GetBodyPath2(0, 0, 1, 0), "");
    EXPECT_EQ(Mgr().GetHeadPath(0, 0, 1, style), "");
    EXPECT_EQ(Mgr().GetImfPath(0, 1), "");
    EXPECT_EQ(Mgr().GetWeaponPath(0, 0, 1, 2, -1, 0), "");
    EXPECT_EQ(Mgr().GetRobePath(1, 0, 1, 1), "");
    // The fake records the questions it is asked. An empty record shows that the builder kept no
    // pointer to the tables removed above.
    EXPECT_TRUE(m_tables.calls.empty());
}

TEST_F(UIResourceMgrTest, ARobesSharedSpriteServesEveryJobWhileItsActionIsPerJob) {
    OpenRobeScript();
    // A sprite named after its own folder is the shared one. Robe 1 has it and robe 2 does not, so
    // robe 2's .spr path falls back to the form with sex and job.
    WriteData("sprite\\로브\\천사날개\\천사날개.spr");
    // The alternative set of job 0 points to job id 4124, and 4124 less 3950 gives index 174,
    // whose word is set next.
    m_tables.specialJob[0] = 4124;
    m_tables.jobSprite[174] = "여름초보자";
    using M = const CUIResourceMgr&;
    ExpectPaths(
        Mgr(),
        {
            {"shared sprite", [](M m) { return m.GetRobePath(1, 0, 1, 1); }, "sprite\\로브\\천사날개\\천사날개.spr"},
            {"shared sprite, other job and sex", [](M m) { return m.GetRobePath(1, 4218, 0, 1); },
             "sprite\\로브\\천사날개\\천사날개.spr"},
            {"action per job and sex", [](M m) { return m.GetRobePath(0, 0, 1, 1); },
             "sprite\\로브\\천사날개\\남\\초보자_남.act"},
            {"no shared sprite", [](M m) { return m.GetRobePath(1, 1, 0, 2); }, "sprite\\로브\\망토\\여\\검사_여.spr"},
            {"alternative sprite set", [](M m) { return m.GetRobePath(0, 0, 1, 2, true); },
             "sprite\\로브\\망토\\남\\여름초보자_남.act"},
            {"out-parameter form",
             [](M m) {
                 std::string out = "old";
                 return m.GetRobePath(out, 1, 0, 0, 2);
             },
             "sprite\\로브\\망토\\여\\초보자_여.spr"},
            {"a nil name", [](M m) { return m.GetRobePath(0, 0, 1, 3); }, ""},
            {"an empty name", [](M m) { return m.GetRobePath(0, 0, 1, 4); }, ""},
            {"sex 2", [](M m) { return m.GetRobePath(0, 0, 2, 2); }, ""},
        });
    EXPECT_EQ(Mgr().QueryRobeSprName(2), Cp949("망토"));
    // A nil or empty robe name is an ordinary "no robe" and raises no message box, unlike the
    // script error further down.
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());

    // Robe ids of 0 or less ask nothing.
    const int calls = m_lua.GetGlobalNumber("calls");
    EXPECT_EQ(Mgr().GetRobePath(0, 0, 1, 0), "");
    EXPECT_EQ(Mgr().GetRobePath(1, 0, 1, -2), "");
    EXPECT_EQ(m_lua.GetGlobalNumber("calls"), calls);

    // A failing script shows its error and draws no robe.
    EXPECT_EQ(Mgr().GetRobePath(1, 0, 1, 5), "");
    // An ASSERT, because the lines below index the first box and need it to exist.
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "ReqRobSprName");
    EXPECT_NE(m_env.Boxes().Boxes()[0].text.find("no robe table"), std::string::npos);

    // Tables without a script host give no robe path, even for robe 2, which had one above.
    m_tables.lua = nullptr;
    EXPECT_EQ(Mgr().GetRobePath(0, 0, 1, 2), "");
}

TEST_F(UIResourceMgrTest, AShieldFallsBackFromItsItemFileToItsKindFileAndOnlyWhereTheJobShowsIt) {
    // Items 2101 and 2102 share kind 3 and item 2103 has kind 2. The item id appears in an item
    // file's name, while a kind file carries a word for the kind.
    m_tables.shieldKind[2101] = 3;
    m_tables.shieldKind[2102] = 3;
    m_tables.shieldKind[2103] = 2;
    // Pairs of a job and an item id or a kind. Job 0 has kind 3 but not item 2102, and still gets
    // the kind file for that item. Job 4 has item 2101 but not its kind, and gets nothing; job 2
    // has no pair at all.
    m_tables.shownShields = {{1, 2101}, {1, 2102}, {1, 2103}, {1, 3}, {1, 2}, {4, 2101}, {0, 3}};
    // The files lie below sprite\, but the returned shield paths leave that folder out, whereas
    // robe paths include it.
    WriteData("sprite\\방패\\검사\\검사_남_2101_방패.spr");
    WriteData("sprite\\방패\\검사\\검사_남_쉴드.spr");
    // Job 0 has its kind file only as .act and job 1 only as .spr. Asking for job 1's .act
    // therefore gives no path: the file is looked for with the requested ending, and the other one
    // does not stand in for it.
    WriteData("sprite\\방패\\초보자\\초보자_남_쉴드.act");
    using M = const CUIResourceMgr&;
    ExpectPaths(Mgr(), {
                           {"item file", [](M m) { return m.GetShieldPath(1, 1, 1, 2101); },
                            "방패\\검사\\검사_남_2101_방패.spr"},
                           {"kind file when the item file is missing",
                            [](M m) { return m.GetShieldPath(1, 1, 1, 2102); }, "방패\\검사\\검사_남_쉴드.spr"},
                           {"kind file of another job", [](M m) { return m.GetShieldPath(0, 0, 1, 2102); },
                            "방패\\초보자\\초보자_남_쉴드.act"},
                           {"no kind file", [](M m) { return m.GetShieldPath(1, 1, 1, 2103); }, ""},
                           {"no kind file for the action", [](M m) { return m.GetShieldPath(0, 1, 1, 2102); }, ""},
                           {"the job cannot show the kind", [](M m) { return m.GetShieldPath(0, 4, 1, 2101); }, ""},
                           {"the job cannot show the item", [](M m) { return m.GetShieldPath(1, 2, 1, 2101); }, ""},
                       });
}

TEST_F(UIResourceMgrTest, CreatingASecondInstanceKeepsTheFirst) {
    CUIResourceMgr* first = CUIResourceMgr::GetInstance();
    // The refusal must leave the existing builder in place, since pointers to it may already be
    // held, as `first` is here.
    EXPECT_FALSE(CUIResourceMgr::CreateInstance());
    EXPECT_EQ(CUIResourceMgr::GetInstance(), first);
    CUIResourceMgr::DestroyInstance();
    EXPECT_EQ(CUIResourceMgr::GetInstance(), nullptr);
    // Destroying with no instance left is allowed. TearDown relies on this when a test has already
    // destroyed the builder.
    CUIResourceMgr::DestroyInstance();
    // After a destroy the builder can be created again, so the refusal above depends on a living
    // instance and not on an earlier creation.
    EXPECT_TRUE(CUIResourceMgr::CreateInstance());
}

// Runs without the fixture, whose SetUp would have created the builder already; here
// CreateSingletons has to do it.
TEST(UIResourceMgrStartUp, TheSingletonSequenceMakesTheBuilderAndReleasesIt) {
    testsupport::ClientEnv env;
    FakeSpriteNameTables tables;
    SetSpriteNameTables(&tables);
    ASSERT_TRUE(CreateSingletons().ok);
    ASSERT_NE(CUIResourceMgr::GetInstance(), nullptr);
    // A real path shows that the builder made by the sequence works with the installed tables:
    // 4218 is index 268, the summoner word.
    EXPECT_EQ(CUIResourceMgr::GetInstance()->GetImfPath(4218, 0), Cp949("summoner_여.imf"));
    ReleaseSingletons();
    EXPECT_EQ(CUIResourceMgr::GetInstance(), nullptr);
    // The tables are a local of this test, so the global pointer is cleared before they go out of
    // scope.
    SetSpriteNameTables(nullptr);
}

} // namespace
