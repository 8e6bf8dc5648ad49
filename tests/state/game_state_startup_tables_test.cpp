/*
 * Writes small data files into a test environment, runs the start-up loaders on them and checks
 * the tables they leave in the game state. The text tables are fields ended by '#', gathered into
 * records whose size depends on the table. The world map table starts with a group count ended by
 * '@' and fills a whole table, per-group tables and group boxes from the same records.
 * LoadDataTables fills the tables at start-up, and ReloadLanguageTables reads the
 * language-dependent ones again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "locale/msg_str.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

class StartupTables : public GameStateTest {
protected:
    // Holds the data files a test writes. They have to be written before the loader that reads
    // them is called.
    testsupport::ClientEnv m_env;
};

TEST_F(StartupTables, PairTablesAreSortedByKeyAndAnOddLastFieldIsUnused) {
    // Fields pair up as key and value, and line breaks between them do not count. The file lists
    // b.rsw before a.rsw, so the expected order shows the sorting; c.rsw has no partner and is
    // dropped.
    m_env.WriteData("mapNameTable.txt", "b.rsw#Second#\r\na.rsw#First#\r\nc.rsw#");
    m_env.WriteData("mp3NameTable.txt", "harbor.rsw#bgm\\\\12.mp3#\r\n");
    EXPECT_TRUE(State().LoadMapNameTable());
    EXPECT_TRUE(State().LoadMp3NameTable());
    const CGameState::TextPairTable expected = {{"a.rsw", "First"}, {"b.rsw", "Second"}};
    EXPECT_EQ(State().m_mapNameTable, expected);
    EXPECT_EQ(State().GetMapDisplayName("a.rsw"), "First");
    // The literal stands for two backslashes, which the loader keeps as they are in the file.
    EXPECT_EQ(State().GetMapBgm("harbor.rsw"), "bgm\\\\12.mp3");
    EXPECT_TRUE(State().LoadMapNameTable());
    EXPECT_EQ(State().m_mapNameTable.size(), 2u) << "loaded anew, not appended";
}

TEST_F(StartupTables, AMissingTableLeavesItEmpty) {
    State().m_mapNameTable.emplace_back("old", "value");
    // With no file the loader answers false and its table is empty, so callers can look things up
    // without a special case.
    EXPECT_FALSE(State().LoadViewPointTable());
    EXPECT_FALSE(State().LoadMapPosTable());
    EXPECT_TRUE(State().m_viewPointTable.empty());
    EXPECT_TRUE(State().m_mapPosTable.empty());
}

TEST_F(StartupTables, ViewPointsNeedNineValuesAndAreSortedByName) {
    // A record is a name and nine values. alpha takes two values from its first line and seven
    // from the next; short finds just five before the end.
    m_env.WriteData("ViewPointTable.txt", "zeta#1#2#3#4#5#6#7#8#9#\r\n"
                                          "alpha#1#2#\r\n3#4#5#6#7#8#9#\r\n"
                                          "short#1#2#3#4#5#");
    ASSERT_TRUE(State().LoadViewPointTable());
    ASSERT_EQ(State().m_viewPointTable.size(), 2u) << "the record cut short by the end is dropped";
    EXPECT_EQ(State().m_viewPointTable[0].first, "alpha") << "a record may run over lines";
    EXPECT_EQ(State().m_viewPointTable[0].second.back(), "9");
    bool found = false;
    EXPECT_EQ(State().FindViewPoint("zeta", found).size(), 9u);
    EXPECT_TRUE(found);
}

TEST_F(StartupTables, WorldMapGroupsGetTheUnionOfTheirRectanglesAsBox) {
    // After the count, a record reads group, name, left, top, right, bottom. Group 0 joins
    // 10,20,30,40 and 5,25,15,60: the smaller left and top give 5 and 20, the larger right and
    // bottom give 30 and 60.
    m_env.WriteData("mapPosTable.txt", "2@\r\n"
                                       "0#harbor#10#20#30#40#\r\n"
                                       "0#forest#5#25#15#60#\r\n"
                                       "1#desert#100#100#120#110#\r\n");
    ASSERT_TRUE(State().LoadMapPosTable());
    EXPECT_EQ(State().m_mapPosGroupCount, 2);
    ASSERT_EQ(State().m_mapPosGroups.size(), 2u);
    EXPECT_EQ(State().m_mapPosGroups[0].size(), 2u);
    EXPECT_EQ(State().m_mapPosGroups[1].count("desert"), 1u);
    const CGameState::MapPosRect& box0 = State().m_mapPosGroupBoxes.at(0);
    EXPECT_EQ((std::vector<int>{box0.left, box0.top, box0.right, box0.bottom}), (std::vector<int>{5, 20, 30, 60}));
    const CGameState::MapPosRect& box1 = State().m_mapPosGroupBoxes.at(1);
    EXPECT_EQ((std::vector<int>{box1.left, box1.top, box1.right, box1.bottom}), (std::vector<int>{100, 100, 120, 110}));
    EXPECT_EQ(State().m_mapPosTable.at("harbor").used, 1);
}

TEST_F(StartupTables, AFirstGroupOfOneFilesItsFirstRecordUnderGroupZero) {
    // The group changes only once a box is pending, so the first record stays in group 0.
    m_env.WriteData("mapPosTable.txt", "3@\r\n1#harbor#1#2#3#4#\r\n1#forest#5#6#7#8#\r\n2#desert#9#9#9#9#\r\n");
    ASSERT_TRUE(State().LoadMapPosTable());
    // harbor names group 1 in the file but lands in group 0. Its box is then pending, so forest
    // moves on to group 1 and desert to group 2.
    EXPECT_EQ(State().m_mapPosGroups[0].count("harbor"), 1u);
    EXPECT_EQ(State().m_mapPosGroups[1].count("forest"), 1u);
    EXPECT_EQ(State().m_mapPosGroups[2].count("desert"), 1u);
}

TEST_F(StartupTables, GroupsPastTheCountAndImpossibleCountsKeepTheRestOfTheTable) {
    // The count of 1 leaves room for group 0 alone. The record of group 7 is still kept in the
    // whole table and gets a box, but no group table.
    m_env.WriteData("mapPosTable.txt", "1@\r\n0#harbor#1#2#3#4#\r\n7#far#5#6#7#8#\r\n");
    ASSERT_TRUE(State().LoadMapPosTable());
    EXPECT_EQ(State().m_mapPosGroups.size(), 1u);
    EXPECT_EQ(State().m_mapPosGroups[0].size(), 1u);
    EXPECT_EQ(State().m_mapPosTable.size(), 2u) << "the whole table keeps the record of the unknown group";
    EXPECT_EQ(State().m_mapPosGroupBoxes.count(7), 1u);

    State().m_mapPosGroupCount = -1;
    m_env.WriteData("mapPosTable.txt", "999999999@\r\n0#harbor#1#2#3#4#\r\n");
    // The load still succeeds: an unusable count costs the per-group tables, not the records.
    ASSERT_TRUE(State().LoadMapPosTable());
    EXPECT_TRUE(State().m_mapPosGroups.empty()) << "no room is made for an impossible count";
    EXPECT_EQ(State().m_mapPosTable.size(), 1u);
    State().m_mapPosGroupCount = -1;
    m_env.WriteData("mapPosTable.txt", "-4@\r\n0#harbor#1#2#3#4#\r\n");
    ASSERT_TRUE(State().LoadMapPosTable());
    EXPECT_TRUE(State().m_mapPosGroups.empty());
}

TEST_F(StartupTables, TheTableLoadFillsTheEffectTablesTalkDocumentsAndShortCutTextsAndTheReloadTheDocuments) {
    std::string messages;
    // Each message text carries its own id, so a text found later tells which message it came
    // from.
    for (int id = 0; id < kMsgStrCount; ++id) {
        messages += "M" + std::to_string(id) + "#\r\n";
    }
    m_env.WriteData("msgStringTable.txt", messages);
    m_env.WriteData("PetTalkTable.xml", "<monster_talk_table><jellop/></monster_talk_table>");
    State().LoadDataTables();
    EXPECT_EQ(State().GetSkillUserEffect(13), 15);
    EXPECT_NE(State().m_xmlPetTalk.FindChild("monster_talk_table"), nullptr);
    ASSERT_EQ(State().m_shortCutTexts.size(), 10u);
    EXPECT_EQ(State().m_shortCutTexts[0], "M544") << "taken from the message table of the same load";
    // 544 to 554 spans eleven ids for ten texts, so the ids are not one unbroken run and cannot be
    // computed as 544 plus the index.
    EXPECT_EQ(State().m_shortCutTexts[9], "M554");

    m_env.WriteData("PetTalkTable.xml", "<other/>");
    m_env.WriteData("mapNameTable.txt", "a.rsw#First#\r\n");
    // The reload replaces the pet talk document instead of adding to it: the old root is gone and
    // the new one is there.
    State().ReloadLanguageTables();
    EXPECT_EQ(State().m_xmlPetTalk.FindChild("monster_talk_table"), nullptr);
    EXPECT_NE(State().m_xmlPetTalk.FindChild("other"), nullptr);
    EXPECT_EQ(State().GetMapDisplayName("a.rsw"), "First");
}

} // namespace
