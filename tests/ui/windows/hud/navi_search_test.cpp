/*
 * Checks how the manager turns a typed query into results: sorting the query into a class, running
 * it over the loaded maps, ordering and grouping what was found, and selecting one result. It also
 * covers the parsers for cells, route options and saved destinations, and the result list written
 * to bytes and read back. The tests work on the global manager, whose label, kind, results and
 * groups carry over from one call to the next within a test. Tables have to be loaded before a
 * call that looks up a map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/hud/navi_fixture.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace navitest {
namespace {

// The kind is put in front of the name, so a map and a character with equal names would still be
// told apart.
std::vector<std::string> ResultNames() {
    std::vector<std::string> names;
    for (const SNaviSearchResult& r : g_naviMgr.results) {
        names.push_back(std::to_string(r.kind) + " " + r.name);
    }
    return names;
}

TEST_F(NaviTest, QueryClassesFollowTheFirstWord) {
    struct Case {
        std::vector<std::string> words;
        int queryClass;
        std::vector<std::string> after;
    };
    // A level query is rewritten into its two bounds: "$lv50" becomes 50 and 50, and an open
    // "$lv50~" runs up to 199. A lower bound of 0, an upper one of 201 and a reversed range are
    // refused. Class 0 stands for a "$" word that is not understood, and its words stay as they
    // were.
    const Case cases[] = {
        {{"carvane"}, 1, {"carvane"}},
        {{"$lv50"}, 3, {"50", "50"}},
        {{"$lv50~"}, 3, {"50", "199"}},
        {{"$lv10~20"}, 3, {"10", "20"}},
        {{"$lv0~5"}, 0, {"$lv0~5"}},
        {{"$lv30~20"}, 0, {"$lv30~20"}},
        {{"$lv10~201"}, 0, {"$lv10~201"}},
        {{"$lvx"}, 0, {"$lvx"}},
        {{"$lv"}, 0, {"$lv"}},
        {{"$all"}, 2, {"$all"}},
        {{"$$DB", "BAT"}, 4, {"$$DB", "BAT"}},
        {{"$other"}, 0, {"$other"}},
    };
    for (const Case& c : cases) {
        // ClassifyQuery changes the words in place, so it gets a copy and the case keeps its
        // original.
        std::vector<std::string> words = c.words;
        EXPECT_EQ(g_naviMgr.ClassifyQuery(words), c.queryClass) << c.words[0];
        EXPECT_EQ(words, c.after) << c.words[0];
    }
}

TEST_F(NaviTest, SearchesRunTheirClassOverEveryMap) {
    LoadTables(FourMaps());
    struct Case {
        std::string query;
        std::vector<std::string> results;
    };
    // "$$DB" takes exactly one name: with none or with two it finds nothing. "hall" is in neither
    // "gamma" nor "delta", so those maps are found by their other name.
    const Case cases[] = {
        {"smith", {"2 Smith"}},           {"$lv12", {"3 Bat"}}, {"$lv13~", {}},
        {"$$DB BAT", {"3 Bat"}},          {"$$DB", {}},         {"$$DB BAT x", {}},
        {"hall", {"1 gamma", "1 delta"}},
    };
    for (const Case& c : cases) {
        // Success means that the query could be run, not that something was found. "$lv13~"
        // returns true with an empty list.
        EXPECT_TRUE(g_naviMgr.SearchObjects(c.query, 0, g_naviMgr.results)) << c.query;
        EXPECT_EQ(ResultNames(), c.results) << c.query;
    }
    // A query without words fails and keeps the last results.
    EXPECT_FALSE(g_naviMgr.SearchObjects("   ", 0, g_naviMgr.results));
    EXPECT_FALSE(g_naviMgr.SearchObjects("", 0, g_naviMgr.results));
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"1 gamma", "1 delta"}));
}

TEST_F(NaviTest, ASearchSortsByNameAndGroupsByMapAndName) {
    testsupport::NaviTables tables = FourMaps();
    tables.npcs += ", {'alpha', 10, 100, 52, 'Guard', 'guard', 12, 12}";
    LoadTables(tables);
    // RunSearch takes its query text from the label.
    g_naviMgr.label = "a";
    ASSERT_TRUE(g_naviMgr.RunSearch());
    // Greatest name first (bytes compared unsigned: lower case above upper case).
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"1 gamma", "1 delta", "1 beta", "1 alpha", "2 Guard", "2 Guard",
                                                       "3 Bat", "3 Bat"}));
    // A group per map, the bat listed with beta joins it, the two guards share a group and
    // the bat by its own name stands alone.
    std::vector<std::vector<std::string>> groups;
    // Groups hold indices into the results, so they are valid only for the list they were made
    // from.
    for (const std::vector<int>& group : g_naviMgr.groups) {
        std::vector<std::string> names;
        for (int index : group) {
            names.push_back(g_naviMgr.GetResult(index).name);
        }
        groups.push_back(names);
    }
    EXPECT_EQ(groups, (std::vector<std::vector<std::string>>{
                          {"gamma"}, {"delta"}, {"beta", "Bat"}, {"alpha"}, {"Guard", "Guard"}, {"Bat"}}));

    g_naviMgr.searchKind = 2;
    // Regrouping for characters leaves one group, the two guards. The results themselves are
    // untouched, so all 8 are still there.
    g_naviMgr.GroupResults();
    EXPECT_EQ(g_naviMgr.groups.size(), 1u);
    EXPECT_EQ(g_naviMgr.GetResultCount(), 8);
}

TEST_F(NaviTest, StartingASearchShowsTheResultsInTheOpenNavigationWindow) {
    LoadTables(FourMaps());
    UIWindow* navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
    ASSERT_NE(navi, nullptr);
    // Kind 5 is refused.
    EXPECT_FALSE(g_naviMgr.StartSearch("smith", 5, false));
    ASSERT_TRUE(g_naviMgr.StartSearch("smith", 2, false));
    EXPECT_EQ(g_naviMgr.label, "smith");
    EXPECT_EQ(g_naviMgr.searchKind, 2);
    // The open window is maximised and lists the groups.
    auto* window = dynamic_cast<UINavigationV4Wnd*>(navi);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), UINavigationV4Wnd::kFullWidth);
    EXPECT_EQ(window->GetGroupList()->GetRows(), (std::vector<std::string>{"[1]Smith"}));
    // The selection needs a group and a member in it. The one group has a single member, so member
    // 0 is found and member 3 is not.
    g_naviMgr.currentGroup = 0;
    g_naviMgr.focusedMember = 0;
    ASSERT_TRUE(g_naviMgr.SelectFocusedResult());
    EXPECT_EQ(g_naviMgr.GetSelected().name, "Smith");
    g_naviMgr.focusedMember = 3;
    EXPECT_FALSE(g_naviMgr.SelectFocusedResult());
    // A failed selection also clears the earlier one, so Smith is no longer selected.
    EXPECT_EQ(g_naviMgr.GetSelected().kind, -1);
}

TEST_F(NaviTest, CellsAndRouteOptionsParseStrictly) {
    struct CellCase {
        std::string text;
        std::pair<int, int> cell;
    };
    // The pair -1, -1 reports a refused text, while 0/0 is a valid cell, so a caller must not test
    // for zero. 500 is accepted as a coordinate and 600 is not.
    for (const CellCase& c : {CellCase{"12/600", {-1, -1}}, CellCase{"-1/5", {-1, -1}}, CellCase{"12/", {-1, -1}},
                              CellCase{"/5", {-1, -1}}, CellCase{"12", {-1, -1}}, CellCase{"a/5", {-1, -1}},
                              CellCase{"0/0", {0, 0}}, CellCase{"500/17", {500, 17}}}) {
        EXPECT_EQ(CNaviMgr::ParseCellPair(c.text), c.cell) << c.text;
    }
    struct OptionCase {
        std::string text;
        bool ok;
        bool a, b, c;
    };
    // The text must have exactly three parts, each 0 or 1. An empty part, a fourth one or a 2 is
    // refused.
    for (const OptionCase& c :
         {OptionCase{"1/0/1", true, true, false, true}, OptionCase{"0/0/0", true, false, false, false},
          OptionCase{"1/2/0", false, false, false, false}, OptionCase{"1/0", false, false, false, false},
          OptionCase{"1/0/1/1", false, false, false, false}, OptionCase{"1//1", false, false, false, false}}) {
        bool a = false;
        bool b = false;
        bool cc = false;
        EXPECT_EQ(CNaviMgr::ParseRouteOptions(c.text, a, b, cc), c.ok) << c.text;
        // The outputs are compared only after success, so nothing is fixed about their values for
        // a refused text.
        if (c.ok) {
            EXPECT_EQ(std::make_tuple(a, b, cc), std::make_tuple(c.a, c.b, c.c)) << c.text;
        }
    }
}

TEST_F(NaviTest, SavedDestinationLinesBecomeCellResults) {
    LoadTables(FourMaps());
    struct Case {
        std::vector<std::string> words;
        bool ok;
        std::string text;
    };
    // The words after the cell become the result's text, each with a blank in front: "old" and
    // "well" give " old well". The map name is compared with case, so "Beta" fails.
    const Case cases[] = {
        {{"beta", "12/30", "old", "well"}, true, " old well"},
        {{"beta", "0/0"}, true, ""},
        {{"Beta", "12/30"}, false, ""},
        {{"beta", "12/600", "x"}, false, ""},
        {{"beta"}, false, ""},
    };
    for (const Case& c : cases) {
        // Each added line is appended, so without clearing the count of 1 below would fail.
        g_naviMgr.ClearResults();
        EXPECT_EQ(g_naviMgr.AddDestinationLine(c.words), c.ok) << c.words[0];
        if (c.ok) {
            ASSERT_EQ(g_naviMgr.GetResultCount(), 1);
            EXPECT_EQ(g_naviMgr.GetResult(0).name, c.text);
            EXPECT_EQ(g_naviMgr.GetResult(0).kind, 0);
        }
    }
    g_naviMgr.ClearResults();
    ASSERT_TRUE(g_naviMgr.AddDestinationLine({"alpha", "1/2"}));
    ASSERT_TRUE(g_naviMgr.AddDestinationLine({"beta", "3/4"}));
    // The flat grouping puts each result in a group of its own and returns the number of groups.
    EXPECT_EQ(g_naviMgr.GroupResultsFlat(), 2);
    EXPECT_EQ(g_naviMgr.groups, (std::vector<std::vector<int>>{{0}, {1}}));
}

TEST_F(NaviTest, ResultListBytesRoundTrip) {
    LoadTables(FourMaps());
    g_naviMgr.label = "a";
    ASSERT_TRUE(g_naviMgr.RunSearch());
    g_naviMgr.results.emplace_back(0, g_naviMgr.FindMap("beta"), 12, 30, " old well");
    // A result without an entry is not written, and not counted.
    g_naviMgr.results.emplace_back(2, nullptr, 1, 1, "ghost");
    const std::vector<std::string> before = ResultNames();
    const std::vector<BYTE> bytes = g_naviMgr.SerializeResults();
    ASSERT_GE(bytes.size(), 4u);
    // The list begins with its count, low byte first. It is one less than the number of results
    // because the ghost is left out.
    EXPECT_EQ(bytes[0], before.size() - 1);
    g_naviMgr.ClearResults();
    ASSERT_TRUE(g_naviMgr.LoadResultList(bytes.data(), bytes.size()));
    std::vector<std::string> expected = before;
    expected.pop_back();
    EXPECT_EQ(ResultNames(), expected);
    // Entry 4 is the guard, found again as the object with id 8 in beta's own list. The bytes
    // therefore lead back to the table's object.
    EXPECT_EQ(g_naviMgr.GetResult(4).entry, g_naviMgr.FindMap("beta")->FindNpc(8, true));
    EXPECT_FALSE(g_naviMgr.LoadResultList(bytes.data(), 0));
}

TEST_F(NaviTest, ResultListBytesWhoseLengthsLieKeepWhatWasRead) {
    LoadTables(FourMaps());
    g_naviMgr.results.emplace_back(1, g_naviMgr.FindMap("beta"), -1, -1, "beta");
    g_naviMgr.results.emplace_back(0, g_naviMgr.FindMap("alpha"), 3, 4, "spot");
    std::vector<BYTE> bytes = g_naviMgr.SerializeResults();
    struct Case {
        std::size_t patchAt; // offset of a 32-bit value to replace
        std::uint32_t value;
        std::size_t cut; // bytes kept
        std::vector<std::string> kept;
    };
    // The second record's length stands 76 bytes in, behind the four-byte count.
    const std::size_t secondLength = 4 + 40 + 32;
    // A count of 1000 ends with the two records that exist. A false length costs the second record
    // but not the first, whether it is a huge number or all ones, which is -1 when read as signed.
    // One missing byte also loses the second, and 20 bytes are too few for the first.
    const Case cases[] = {
        {0, 1000, bytes.size(), {"1 beta", "0 spot"}},
        {secondLength, 0x7FFFFFFF, bytes.size(), {"1 beta"}},
        {secondLength, 0xFFFFFFFF, bytes.size(), {"1 beta"}},
        {0, 2, bytes.size() - 1, {"1 beta"}},
        {0, 2, 20, {}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> lying = bytes;
        // Writes the value low byte first. This happens before the cut, while the vector still has
        // its full size.
        for (int k = 0; k < 4; ++k) {
            lying[c.patchAt + static_cast<std::size_t>(k)] = static_cast<BYTE>(c.value >> (8 * k));
        }
        lying.resize(c.cut);
        ASSERT_TRUE(g_naviMgr.LoadResultList(lying.data(), lying.size()));
        // Nothing is cleared between the cases, so this also shows that loading replaces the
        // earlier list.
        EXPECT_EQ(ResultNames(), c.kept) << c.patchAt << " " << c.value;
    }
}

} // namespace
} // namespace navitest
