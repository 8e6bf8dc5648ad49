/*
 * Feeds small navigation tables to the script host and checks what the shared g_naviMgr holds
 * afterwards. Most tests start from FourMaps(), add or replace rows as script text and load the
 * result, then look up maps, links, NPCs and scrolls by name or number. Two tests append script
 * functions that raise errors, to see what a failing table or inner list leaves behind. The last
 * one loads twice, because a running guide and old search results belong to the tables they were
 * made from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/hud/navi_fixture.h"

namespace navitest {
namespace {

TEST_F(NaviTest, TablesBuildMapsWithTheirEntriesLinksAndScrolls) {
    testsupport::NaviTables tables = FourMaps();
    // The fixture's rows are plain text, so an added row has to bring its own leading comma. It
    // makes a fifth map.
    tables.maps += ", {'carvane', 'Carvane', 5001, 300, 150}";
    // Both rows name beta but different cells. The nines of the second must not end up in the
    // guard's values, which are compared with 1 to 9 below.
    tables.picks = "{'beta', 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {'beta', 11, 11, 9, 9, 9, 9, 9, 9, 9, 9, 9}";
    // Neither pass entry, 2 or 77, names a link of gamma, so the scroll is kept while its exit
    // list stays empty.
    tables.scrolls = "{'Gamma Scroll', 40, 602, 'gamma', 10, 10, {{2, 99}, {77, 1}}}";
    LoadTables(tables);
    ASSERT_EQ(g_naviMgr.GetMapCount(), 5);
    CNavi_ObjectList* alpha = g_naviMgr.FindMap("alpha");
    CNavi_ObjectList* beta = g_naviMgr.FindMap("beta");
    ASSERT_NE(alpha, nullptr);
    // Map names are matched with their case, so "Alpha" does not find "alpha".
    EXPECT_EQ(g_naviMgr.FindMap("Alpha"), nullptr);
    EXPECT_EQ(beta->GetOrdinal(), 1);
    EXPECT_EQ(beta->GetDisplayName(), "Beta Field");
    EXPECT_EQ(g_naviMgr.currentMap, g_naviMgr.FindMap("carvane"));

    const CNavi_Object* guard = beta->FindNpc(8, true);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(std::vector<int>(guard->GetPickValues(), guard->GetPickValues() + 9),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // front() on an empty list is undefined, so an empty copy has to stop the test here.
    ASSERT_FALSE(beta->CopyMonsters().empty());
    EXPECT_EQ(beta->CopyMonsters().front()->GetJobIdHigh(), 3);

    // "P" links the gates of one map, "E" the warp reached after arriving.
    const CNavi_Link* east = alpha->FindLink(1, true);
    ASSERT_EQ(east->DistCount(), 1);
    EXPECT_EQ(east->GetDists()[0], std::make_pair(alpha->FindLink(3, true), 14));
    ASSERT_EQ(east->GetExitDists().size(), 1u);
    EXPECT_EQ(east->GetExitDists()[0], std::make_pair(beta->FindLink(2, true), 25));

    const CNavi_Object* smith = g_naviMgr.FindMap("gamma")->FindNpc(7, true);
    ASSERT_EQ(smith->DistCount(), 2);
    EXPECT_EQ(smith->GetDists()[1], std::make_pair(alpha->FindLink(3, true), 21));

    CNavi_Link* scroll = g_naviMgr.FindScrollLink(40, true);
    ASSERT_NE(scroll, nullptr);
    // The same link is found by its number, 40 with true, and by its place in the list, 0 with
    // false.
    EXPECT_EQ(scroll, g_naviMgr.FindScrollLink(0, false));
    EXPECT_EQ(scroll->GetType(), 400);
    EXPECT_EQ(scroll->GetSourceMap(), nullptr);
    EXPECT_EQ(scroll->GetDestPosition(), std::make_pair(10, 10));
    // Only the pass entries naming a link of the destination map are kept.
    EXPECT_TRUE(scroll->GetExitDists().empty());
}

TEST_F(NaviTest, RowsNamingUnknownMapsAreSkipped) {
    testsupport::NaviTables tables = FourMaps();
    // The links and NPCs of FourMaps() stay in the script, so with no map rows they all name maps
    // that do not exist.
    tables.maps = "";
    tables.scrolls = "{'Lost Scroll', 41, 603, 'nowhere', 1, 1, {}}";
    tables.picks = "{'alpha', 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}";
    LoadTables(tables);
    EXPECT_EQ(g_naviMgr.GetMapCount(), 0);
    EXPECT_TRUE(g_naviMgr.scrollLinks.empty());
    EXPECT_EQ(g_naviMgr.currentMap, nullptr);

    tables = FourMaps();
    // Two ways for a link row to fail: the first has a known source but an unknown destination,
    // the second a source in the wrong case. Alpha must keep just its own two links.
    tables.links += ", {'alpha', 5, 200, 45, 'gate to nowhere', '', 1, 1, 'nowhere', 1, 1},"
                    "{'Alpha', 6, 200, 45, 'wrong case', '', 1, 1, 'beta', 1, 1}";
    tables.npcs += ", {'BETA', 9, 100, 1, 'Shouter', 'x', 1, 1}";
    tables.scrolls =
        "{'Lost Scroll', 41, 603, 'nowhere', 1, 1, {{1, 1}}}, {'Beta Scroll', 42, 604, 'beta', 5, 5, {{2, 3}}}";
    LoadTables(tables);
    EXPECT_EQ(g_naviMgr.FindMap("alpha")->LinkCount(), 2);
    EXPECT_EQ(g_naviMgr.FindMap("beta")->GetNpcs().size(), 1u);
    // Only the scroll to beta is left. Its pass entry {2, 3} names link 2 of beta and is therefore
    // kept, unlike the entries of the gamma scroll in the first test.
    ASSERT_EQ(g_naviMgr.scrollLinks.size(), 1u);
    EXPECT_EQ(g_naviMgr.scrollLinks[0]->GetExitDists().size(), 1u);
}

TEST_F(NaviTest, AFailingTableShowsItsBoxAndTheLoadGoesOn) {
    struct Case {
        std::string function;
        std::string caption;
        std::string text;
    };
    // The texts are compared byte for byte, down to the space that ends the PickNpc caption.
    const Case cases[] = {
        {"queryNavi_MapInfo", "Error", "Map \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_NpcInfo", "Error", "Npc \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_MobInfo", "Error", "\xB8\xF3\xBD\xBA\xC5\xCD \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_LinkInfo", "Error", "Link \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_PickNpc", "Error queryNavi_PickNpc ", "Failed to read Link lua 1"},
        {"queryNavi_Distance_Map", "Error",
         "\xBF\xF6\xC7\xC1 \xB1\xE6 \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_NpcDistance_Map", "Error",
         "Npc \xBF\xF6\xC7\xC1 \xB1\xE6 \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
        {"queryNavi_Scroll", "Error", "Scroll \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 1"},
    };
    for (const Case& c : cases) {
        testsupport::NaviTables tables = FourMaps();
        tables.picks = "{'beta', 10, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9}";
        // A later Lua definition replaces an earlier one of the same name, so appending the
        // function breaks this one table and leaves the others as they were.
        const std::string script = tables.Script() + "function " + c.function + "() error('broken') end\n";
        // The boxes of the previous case have to go, or the count of two below would not hold.
        m_env.Boxes().Clear();
        ASSERT_TRUE(testsupport::LoadNaviTables(m_env, m_host, script));
        // The script host's own box for the error, then the table's.
        ASSERT_EQ(m_env.Boxes().Boxes().size(), 2u) << c.function;
        EXPECT_EQ(m_env.Boxes().Boxes()[1].caption, c.caption);
        EXPECT_EQ(m_env.Boxes().Boxes()[1].text, c.text);
        // The scrolls come last: everything before them was read.
        if (c.function != "queryNavi_MapInfo") {
            EXPECT_EQ(g_naviMgr.GetMapCount(), 4) << c.function;
        }
    }
}

TEST_F(NaviTest, AlwaysFailingInnerCallsEndTheirLists) {
    testsupport::NaviTables tables = FourMaps();
    tables.scrolls = "{'Gamma Scroll', 40, 602, 'gamma', 10, 10, {}}";
    // These functions fill the lists inside a link, an NPC and a scroll. They fail on every call,
    // so the load must take an error as the end of the list instead of asking again.
    const std::string script = tables.Script() + "function queryNavi_Distance_Link() error('broken') end\n"
                                                 "function queryNavi_NpcDistance_Pass() error('broken') end\n"
                                                 "function queryNavi_Scroll_Pass() error('broken') end\n";
    ASSERT_TRUE(testsupport::LoadNaviTables(m_env, m_host, script));
    // With working functions this link has one distance and the NPC below has two, as the first
    // test shows.
    EXPECT_EQ(g_naviMgr.FindMap("alpha")->FindLink(1, true)->DistCount(), 0);
    EXPECT_EQ(g_naviMgr.FindMap("gamma")->FindNpc(7, true)->DistCount(), 0);
    EXPECT_EQ(g_naviMgr.scrollLinks.size(), 1u);
}

TEST_F(NaviTest, ReloadingTheTablesDropsTheGuideFirst) {
    LoadTables(FourMaps());
    // An ASSERT inside the lambda leaves only the lambda, so the check of the route after it is
    // what stops the test if no guide started.
    OnMap("alpha", 20, 20, [&](CGameMode&) { ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0)); });
    ASSERT_FALSE(g_naviMgr.route.empty());
    // The result refers to a map object of the first load, which is why it may not outlive the
    // reload.
    g_naviMgr.results.emplace_back(1, g_naviMgr.FindMap("beta"), -1, -1, "beta");
    LoadTables(FourMaps());
    EXPECT_TRUE(g_naviMgr.route.empty());
    EXPECT_TRUE(g_naviMgr.results.empty());
    EXPECT_EQ(g_naviMgr.GetTarget().entry, nullptr);
    EXPECT_EQ(g_naviMgr.GetGoalMap(), nullptr);
}

} // namespace
} // namespace navitest
