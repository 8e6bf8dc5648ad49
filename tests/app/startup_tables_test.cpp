// The tables start-up loads into its managers: town information, champion monsters,
// sprite actions and the map information table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/champion_monster_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "locale/client_info.h"
#include "platform/win32/code_page.h"
#include "sprites/sprite_data_info_mgr.h"
#include "state/map_info_table.h"
#include "support/client_env.h"
#include "world/map_property_mgr.h"

namespace {

// Gives each test fresh town, champion and map property managers and removes them afterwards. The
// sprite table is left out of SetUp because its test checks creation itself. m_env is a member, so
// the test environment exists before SetUp runs and outlasts TearDown.
class StartupTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a missing manager. TearDown still runs.
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
        ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    }
    void TearDown() override {
        CTownInfoMgr::DestroyInstance();
        CChampionMonsterMgr::DestroyInstance();
        CMapPropertyMgr::DestroyInstance();
        // Runs after every test although one test alone creates this table, so Destroy has to
        // accept having nothing to destroy.
        CSpriteDataInfoMgr::Destroy();
    }

    void WriteTownInfo(const std::string& script) { m_env.WriteFile("System/Towninfo.lub", script); }
    CTownInfoMgr& Towns() { return *CTownInfoMgr::GetInstance(); }
    CChampionMonsterMgr& Champions() { return *CChampionMonsterMgr::GetInstance(); }

    // Joins the caption and text of the newest box, so one comparison checks both. An empty result
    // means that no box was shown since the last Clear.
    std::string LastBox() const {
        const auto& boxes = m_env.Boxes().Boxes();
        return boxes.empty() ? std::string() : boxes.back().caption + ": " + boxes.back().text;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(StartupTables, TownInformationKeepsEachMapsFacilitiesInOrder) {
    // The AddTownInfo calls run as the script's top level is executed; main then reports the
    // outcome as a flag and a text. The third row passes its coordinates as '7' and 9.9 to
    // exercise number conversion.
    WriteTownInfo("AddTownInfo('harbortown', 'Tool Shop', 120, 85, 0)\n"
                  "AddTownInfo('harbortown', 'North Gate', 10, 200, 8)\n"
                  "AddTownInfo('hillvillage', 'Inn', '7', 9.9, 5)\n"
                  "function main() return true, 'good' end\n");
    ASSERT_TRUE(Towns().LoadTable());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());

    // Asked for with the .rsw ending here and without it below: both forms reach the records
    // stored under 'harbortown'.
    const STownInfo shop = Towns().GetTownInfo("harbortown.rsw", 0);
    EXPECT_EQ(shop.kind, 0);
    EXPECT_EQ(shop.name, "Tool Shop");
    EXPECT_EQ(shop.x, 120);
    EXPECT_EQ(shop.y, 85);
    // The script's last argument selects the picture: 0 gives Store.bmp and 8 gives warp.bmp. The
    // folder is spelled in byte escapes, so the expected bytes do not depend on the encoding of
    // this source.
    EXPECT_EQ(shop.icon, "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\Store.bmp");
    EXPECT_EQ(Towns().GetTownInfo("harbortown", 1).icon,
              "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\Information\\warp.bmp");
    const STownInfo inn = Towns().GetTownInfo("hillvillage", 0);
    EXPECT_EQ(inn.x, 7) << "numeric strings pass and numbers are truncated";
    EXPECT_EQ(inn.y, 9);

    // Three ways to miss: index 2 is one past harbortown's two records, the map is unknown, or the
    // index is the largest 32-bit value, which is what -1 turns into when unsigned. Each yields a
    // placeholder with -1 numbers and empty strings.
    for (const STownInfo& missing : {Towns().GetTownInfo("harbortown", 2), Towns().GetTownInfo("nowhere", 0),
                                     Towns().GetTownInfo("harbortown", 0xFFFFFFFFu)}) {
        EXPECT_EQ(missing.kind, -1);
        EXPECT_EQ(missing.x, -1);
        EXPECT_EQ(missing.y, -1);
        EXPECT_TRUE(missing.name.empty());
        EXPECT_TRUE(missing.icon.empty());
    }
}

// One script with the box it should raise. An empty box string also means that LoadTable should
// succeed.
struct LoadCase {
    const char* script;
    const char* box;
};

TEST_F(StartupTables, EveryLoadFailureIsShownUnderTheManagersCaption) {
    // A rejected AddTownInfo returns a false value and a message, which main passes on as its own
    // result. A call without arguments complains about the 5th, so the last argument is checked
    // before the others. The second result of main must be a string even on success, but 0 passes
    // because Lua accepts numbers as strings. The message spelling is compared exactly.
    const LoadCase cases[] = {
        {"function main() return true end", "CTownInfoMgr: second return value is not string..."},
        {"function main() return nil, 'map list broken' end", "CTownInfoMgr: error found :map list broken"},
        {"local ok, text = AddTownInfo('harbortown', 'Gate', 1, 2, 'x')\n"
         "function main() return ok, text end",
         "CTownInfoMgr: error found :5th argment is must number"},
        {"local ok, text = AddTownInfo('harbortown', 'Gate', {}, 2, 3)\n"
         "function main() return ok, text end",
         "CTownInfoMgr: error found :3th argment is must number"},
        {"local ok, text = AddTownInfo(1, {}, 1, 2, 3)\nfunction main() return ok, text end",
         "CTownInfoMgr: error found :2nd argment is must string"},
        {"local ok, text = AddTownInfo()\nfunction main() return ok, text end",
         "CTownInfoMgr: error found :5th argment is must number"},
        {"function main() return true, 0 end", ""},
    };
    for (const LoadCase& c : cases) {
        // Without this, the last case, which expects no box, would find the one left by the case
        // before it.
        m_env.Boxes().Clear();
        WriteTownInfo(c.script);
        EXPECT_EQ(Towns().LoadTable(), c.box[0] == '\0') << c.script;
        EXPECT_EQ(LastBox(), c.box) << c.script;
    }
}

TEST_F(StartupTables, RecordsStoredBeforeAFailureStay) {
    // The first call stores its record, then error() aborts the script before any main is defined.
    // The load fails but nothing is rolled back, so a caller can find a partly filled table after
    // a false result.
    WriteTownInfo("AddTownInfo('harbortown', 'Tool Shop', 1, 2, 0)\nerror('broken data')\n");
    EXPECT_FALSE(Towns().LoadTable());
    EXPECT_NE(LastBox().find("broken data"), std::string::npos) << LastBox();
    EXPECT_EQ(Towns().GetTownInfo("harbortown", 0).name, "Tool Shop");
}

TEST_F(StartupTables, AMissingDataFileShowsLuasTextNamingIt) {
    // No script has been written in this test, so opening the file is what fails. LastBox sees the
    // newest box alone, hence each manager is checked right after its own load.
    EXPECT_FALSE(Towns().LoadTable());
    EXPECT_NE(LastBox().find("Towninfo.lub"), std::string::npos) << LastBox();
    EXPECT_FALSE(Champions().LoadTable());
    EXPECT_NE(LastBox().find("ChampionMonsterMgr: cannot open"), std::string::npos) << LastBox();
}

TEST_F(StartupTables, ChampionMonstersKeepTheirFirstScaleAndTheirEffects) {
    // Monster 1002 is added twice and keeps 1.5, while its repeated effect 300 is stored twice.
    // Monster 1003 gets an effect but no AddItem, so it stays unknown. The bad AddItem call does
    // not stop the load: its message is kept in check and main still returns true.
    m_env.WriteFile("System/monster_size_effect_new.lub",
                    "AddItem(1002, 1.5)\nAddItem(1002, 9)\nAddEffect(1002, 300)\nAddEffect(1002, 300)\n"
                    "AddEffect(1003, 7)\n"
                    "local ok, text = AddItem('a', 'b')\n"
                    "check = text\n"
                    "function main() return true, check end\n");
    ASSERT_TRUE(Champions().LoadTable());
    EXPECT_TRUE(Champions().HasMonster(1002));
    EXPECT_FLOAT_EQ(Champions().GetScale(1002), 1.5f);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(Champions().Find(1002), nullptr);
    EXPECT_EQ(Champions().Find(1002)->m_effectIds, (std::vector<std::int32_t>{300, 300}));
    EXPECT_FALSE(Champions().HasMonster(1003)) << "an effect alone makes no record";
    // An unknown monster has scale 0, not 1, so a caller that multiplies by the scale should ask
    // HasMonster first.
    EXPECT_FLOAT_EQ(Champions().GetScale(1003), 0.0f);

    // Replaces the earlier script. Both arguments are wrong and the 2nd is the one reported, so
    // here too checking starts from the last.
    m_env.WriteFile("System/monster_size_effect_new.lub",
                    "local ok, text = AddEffect('a', 'b')\nfunction main() return ok, text end\n");
    EXPECT_FALSE(Champions().LoadTable());
    EXPECT_EQ(LastBox(), "ChampionMonsterMgr: error found :2nd argment is must number");
}

// Table keys are code page 949 bytes, while the names in this test are written as UTF-8, so they
// must be converted before a lookup can match.
std::string Key(const char* utf8) { return platform::FromUtf8(utf8, 949); }

TEST_F(StartupTables, TheSpriteActionTableHoldsItsBuiltInCounts) {
    // The first call succeeds because the fixture creates no sprite table; the second returns
    // false because one already exists.
    ASSERT_TRUE(CSpriteDataInfoMgr::Create());
    EXPECT_FALSE(CSpriteDataInfoMgr::Create());
    CSpriteDataInfoMgr& table = *GetSpriteDataInfoMgr();
    EXPECT_EQ(table.GetFrameCount(Key("초보자_남.act"), 0), 0) << "empty before the load";
    ASSERT_TRUE(table.LoadTable());
    EXPECT_EQ(table.GetEntryCount(), 175u);

    struct CountCase {
        const char* key;
        int index;
        int count;
    };
    // Pairs of neighbouring indices pin down where counts change or lists end: the first file has
    // 6 at index 103 and 0 at 104. A negative index, an unlisted file and the ending .ACT also
    // give 0, so names are matched by exact case. The two quote marks in some names are part of
    // the key and select a separate, longer list.
    const CountCase cases[] = {
        {"초보자_남.act", 0, 3},         {"초보자_남.act", 8, 8},         {"초보자_남.act", 103, 6},
        {"초보자_남.act", 104, 0},       {"초보자_남.act", -1, 0},        {"로드나이트_남''.act", 96, 12},
        {"로드나이트_남''.act", 104, 8}, {"로드나이트_남''.act", 111, 8}, {"로드나이트_남''.act", 112, 0},
        {"로드나이트_남.act", 96, 6},    {"로드나이트_남.act", 104, 0},   {"미케닉_남.act", 6, 3},
        {"미케닉_남.act", 7, 8},         {"별투사융합_여.act", 30, 3},    {"별투사융합_여.act", 31, 4},
        {"팔라딘_남.act", 72, 2},        {"팔라딘_남.act", 79, 2},        {"하이위저드_남.act", 75, 3},
        {"위저드_여.act", 40, 4},        {"스토커_여.act", 96, 5},        {"초보자_남.ACT", 0, 0},
        {"궁수_남.act", 0, 0},           {"민스트럴_여.act", 0, 0},       {"궁수_여.act", 0, 3},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(table.GetFrameCount(Key(c.key), c.index), c.count) << c.key << " " << c.index;
    }
    // The key is the bare file name; with a folder in front it is not found.
    EXPECT_EQ(table.GetFrameCount("sprite\\" + Key("초보자_남.act"), 0), 0);
    EXPECT_FALSE(table.IsFrameCountDifferent(Key("검사_남.act"), 8, 8));
    EXPECT_TRUE(table.IsFrameCountDifferent(Key("검사_남.act"), 8, 7));
    // The same numbers give true for a listed file, but a file without an entry is not reported as
    // different.
    EXPECT_FALSE(table.IsFrameCountDifferent("none.act", 8, 7));
    // Loading again leaves 175 entries rather than doubling them.
    EXPECT_TRUE(table.LoadTable());
    EXPECT_EQ(table.GetEntryCount(), 175u);
    EXPECT_EQ(table.GetFrameCount(Key("미케닉_남.act"), 7), 8);
    CSpriteDataInfoMgr::Destroy();
    CSpriteDataInfoMgr::Destroy();
    // Creation alone does not fill the table, so the new one has no entries until LoadTable is
    // called.
    ASSERT_TRUE(CSpriteDataInfoMgr::Create());
    EXPECT_EQ(GetSpriteDataInfoMgr()->GetEntryCount(), 0u);
}

// Builds one table line of consecutive numbers with no trailing blank: Row(100) starts 100 101
// 102.
std::string Row(int first) {
    std::string row;
    for (int column = 0; column < kMapInfoColumns; ++column) {
        row += std::to_string(first + column) + (column + 1 < kMapInfoColumns ? " " : "");
    }
    return row;
}

TEST_F(StartupTables, TheMapInformationTableFillsThirtyRowsOfTwentySevenNumbers) {
    std::string text = "// map properties\r\n";
    // Each number encodes its place as row * 100 + column, so 2926 belongs to row 29, column 26,
    // and a shift by a single number would show. The 31st line is one more than the reader should
    // take.
    for (int row = 0; row < 31; ++row) {
        text += Row(row * 100) + "\r\n";
    }
    CMapPropertyMgr& properties = *CMapPropertyMgr::GetInstance();
    ReadMapInfoTable(text.data(), text.size(), properties);
    EXPECT_EQ(properties.GetProperty(0, 0), 0);
    EXPECT_EQ(properties.GetProperty(0, 26), 26);
    EXPECT_EQ(properties.GetProperty(29, 0), 2900);
    EXPECT_EQ(properties.GetProperty(29, 26), 2926);
    // If the line were read this would be 3000; 0 is what an unset property returns.
    EXPECT_EQ(properties.GetProperty(30, 0), 0) << "the 31st line is not read";
}

TEST_F(StartupTables, MapInformationNumbersMayBeSpreadAndCommented) {
    // A line break does not start a new row: 3 lands in column 2, right after 1 and 2. The block
    // comment swallows 99, 98 and 97 across two lines. The word x7 still takes up a column, with
    // value 0, so -6 comes sixth.
    const std::string text = "1 2//note\r\n3\t/* 99 98\r\n 97 */ 4 x7 -6\r\n";
    CMapPropertyMgr& properties = *CMapPropertyMgr::GetInstance();
    ReadMapInfoTable(text.data(), text.size(), properties);
    const int expected[] = {1, 2, 3, 4, 0, -6};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(properties.GetProperty(0, column), expected[column]) << column;
    }
    EXPECT_EQ(properties.GetProperty(0, 6), 0);
}

// Only blanks, tabs and CR (with the byte after it) part numbers: a lone LF stays inside
// the number, whose value ends there. The text's last byte is never read.
TEST_F(StartupTables, ALoneLineFeedDoesNotPartNumbersAndTheLastByteIsNotRead) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // In the first text "5\n6" is one number worth 5, so 6 is lost and 7 takes column 1. In "5 6
    // 7" the 7 is the unread last byte, in "5 6 78" the 8 is cut off, and in "5 6 7 " just the
    // blank is lost. A single byte yields no number.
    const Case cases[] = {
        {"5\n6 7\r\n", {5, 7}}, {"5 6\n\n7 8\r\n", {5, 6, 8}}, {"5 6 7", {5, 6}},
        {"5 6 78", {5, 6, 7}},  {"5 6 7 ", {5, 6, 7}},         {"9", {}},
    };
    for (const Case& c : cases) {
        CMapPropertyMgr& properties = *CMapPropertyMgr::GetInstance();
        properties.Clear();
        for (int column = 0; column < 4; ++column) {
            // An unset property reads 0, just like a stored 0, so -1 marks the columns that the
            // reader left alone.
            properties.SetProperty(0, column, -1);
        }
        ReadMapInfoTable(c.text, std::string(c.text).size(), properties);
        for (int column = 0; column < 4; ++column) {
            const int want = column < static_cast<int>(c.values.size()) ? c.values[column] : -1;
            EXPECT_EQ(properties.GetProperty(0, column), want) << c.text << " column " << column;
        }
    }
}

TEST_F(StartupTables, AMissingMapInformationTableIsReportedOnlyUnderServiceTypeZero) {
    CMapPropertyMgr& properties = *CMapPropertyMgr::GetInstance();
    // Column 40 lies beyond the table's columns, yet the manager stores it, and a second write
    // replaces the first.
    properties.SetProperty(3, 40, 1);
    properties.SetProperty(3, 40, 2);
    EXPECT_EQ(properties.GetProperty(3, 40), 2);
    EXPECT_EQ(properties.GetProperty(3, 41), 0);

    // The file does not exist yet. Under service type zero the failure shows a box and leaves the
    // old properties in place.
    EXPECT_FALSE(LoadMapInfoTable());
    EXPECT_EQ(LastBox(), "Error: Load MapInfoTable Failed!");
    EXPECT_EQ(properties.GetProperty(3, 40), 2);

    m_env.Boxes().Clear();
    // With another service type the same failure is silent but empties the properties, so a false
    // result does not tell whether the old values survive.
    g_clientInfo.ServiceType = 1;
    EXPECT_FALSE(LoadMapInfoTable());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
    EXPECT_EQ(properties.GetProperty(3, 40), 0) << "cleared";

    m_env.WriteData("MapInfoTable.scp", Row(10) + "\r\n");
    EXPECT_TRUE(LoadMapInfoTable());
    EXPECT_EQ(properties.GetProperty(0, 3), 13);
    // A second CreateInstance is refused and must not disturb the loaded manager: column 3 still
    // holds 10 + 3.
    EXPECT_FALSE(CMapPropertyMgr::CreateInstance());
    EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(0, 3), 13);
}

} // namespace
