/*
 * Feeds small "#"-separated text files to the game state's table loaders and checks the tables
 * they fill and the lookups that read them. A test writes the file into the environment, calls one
 * loader and then inspects the state's public table or asks a question such as IsMinimapAllowed.
 * Apart from the buying store list, which keeps file order, the tables shown come out sorted by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

class TextTables : public GameStateTest {
protected:
    testsupport::ClientEnv m_env;
};

TEST_F(TextTables, BuyingStoreItemsInFileOrder) {
    // The comment row adds no id, and the ids keep their file order instead of being sorted.
    m_env.WriteData("BuyingStoreItemList.txt", "// items\r\n909#\r\n501#\r\n7#\r\n");
    EXPECT_TRUE(State().LoadBuyingStoreItemList());
    EXPECT_EQ(State().m_buyingStoreItemIds, (std::vector<std::int32_t>{909, 501, 7}));
    EXPECT_TRUE(State().IsBuyingStoreItem(501));
    EXPECT_FALSE(State().IsBuyingStoreItem(502));
}

TEST_F(TextTables, MapObjectLightsAreSortedAndOnlyOffSwitchesOff) {
    // Only the exact lower-case word "off" gives 0. Both "1" and "OFF" count as on.
    m_env.WriteData("mapObjLightTable.txt", "torch#off#\r\nlamp#on#\r\nbeacon#1#\r\ncandle#OFF#\r\n");
    EXPECT_TRUE(State().LoadMapObjLightTable());
    const std::vector<std::pair<std::string, std::uint8_t>> expected = {
        {"beacon", 1}, {"candle", 1}, {"lamp", 1}, {"torch", 0}};
    EXPECT_EQ(State().m_mapObjLightTable, expected);
}

TEST_F(TextTables, MinimapExceptionsDecideWhetherTheMinimapShows) {
    m_env.WriteData("ExceptionMinimapNameTable.txt", "zmap#\r\namap#\r\n");
    EXPECT_TRUE(State().LoadExceptionMinimapNames());
    EXPECT_EQ(State().m_exceptionMinimapNames, (std::vector<std::string>{"amap", "zmap"}));
    State().SetCurrentMap("amap", 4);
    EXPECT_FALSE(State().IsMinimapAllowed());
    State().SetCurrentMap("AMAP", 4);
    EXPECT_TRUE(State().IsMinimapAllowed()) << "the comparison is exact";
    // Instance maps compare by their normalised name: "0123@zmap" is "3@zmap".
    State().m_exceptionMinimapNames.push_back("3@zmap");
    State().SetCurrentMap("0123@zmap", 9);
    EXPECT_FALSE(State().IsMinimapAllowed());
    // Here the "@" is at index 3, so the name stays "123@zmap" and does not equal the entry
    // "3@zmap".
    State().SetCurrentMap("123@zmap", 8);
    EXPECT_TRUE(State().IsMinimapAllowed()) << "an \"@\" below index 4 keeps the name";
}

TEST_F(TextTables, FogRecordsOfTwoLinesAreSortedByMap) {
    // A record is a map name with four values, which are kept as text and not converted to
    // numbers.
    m_env.WriteData("fogParameterTable.txt", "prt#1#2#3#4#\r\nmoc#5#6#7#8#\r\n");
    ASSERT_TRUE(State().LoadFogParameterTable());
    ASSERT_EQ(State().m_fogParameterTable.size(), 2u);
    EXPECT_EQ(State().m_fogParameterTable[0].first, "moc");
    EXPECT_EQ(State().m_fogParameterTable[0].second, (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(State().m_fogParameterTable[1].second, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(TextTables, AFogRecordEndsAtItsLine) {
    // "short" has two values and "half" one. A reader that ran on past the line end would fill
    // "short" up with "moc" and "5" and lose the good record behind it. Both line endings are
    // accepted, and "last" counts although no line end follows it.
    m_env.WriteData("fogParameterTable.txt", "short#1#2#\r\nmoc#5#6#7#8#\nhalf#9#\nlast#1#2#3#4#");
    ASSERT_TRUE(State().LoadFogParameterTable());
    ASSERT_EQ(State().m_fogParameterTable.size(), 2u) << "the short records are dropped, the others kept";
    EXPECT_EQ(State().m_fogParameterTable[0].first, "last");
    EXPECT_EQ(State().m_fogParameterTable[1].first, "moc");
    EXPECT_EQ(State().m_fogParameterTable[1].second, (std::vector<std::string>{"5", "6", "7", "8"}));
}

// False tells the caller that the file was not there. For the indoor table the answer says nothing
// about that, so only the empty list shows it.
TEST_F(TextTables, MissingFilesGiveEmptyTables) {
    EXPECT_FALSE(State().LoadFogParameterTable());
    EXPECT_FALSE(State().LoadBuyingStoreItemList());
    EXPECT_FALSE(State().LoadMapObjLightTable());
    EXPECT_FALSE(State().LoadExceptionMinimapNames());
    EXPECT_TRUE(State().LoadIndoorRswTable()) << "this loader always answers true";
    EXPECT_TRUE(State().m_indoorMaps.empty());
}

TEST_F(TextTables, IndoorMapsAreSortedAndFoundByInstanceName) {
    m_env.WriteData("indoorRswTable.txt", "prt_in.rsw#\r\nad_in.rsw#\r\n");
    EXPECT_TRUE(State().LoadIndoorRswTable());
    EXPECT_EQ(State().m_indoorMaps, (std::vector<std::string>{"ad_in.rsw", "prt_in.rsw"}));
    EXPECT_TRUE(State().IsIndoorMap("prt_in.rsw"));
    EXPECT_FALSE(State().IsIndoorMap("prt_fild.rsw"));
}

} // namespace
