#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/hud/navi_fixture.h"

namespace navitest {
namespace {

TEST_F(NaviTest, CellsMapOntoTheSquareMapPicture) {
    const CNavi_ObjectList wide(0, "wide", "", 300, 150, 5001);
    const CNavi_ObjectList tall(1, "tall", "", 100, 200, 5001);
    const CNavi_ObjectList square(2, "square", "", 126, 126, 5001);
    struct Case {
        const CNavi_ObjectList* map;
        int x, y;
        std::pair<int, int> pixel;
    };
    const Case cases[] = {
        {&wide, 0, 0, {0, 95}},
        {&tall, 0, 0, {31, 126}},
        {&square, 10, 20, {10, 106}},
        {nullptr, 1, 1, {-1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNaviMgr::CellToPicturePixel(c.map, c.x, c.y, 126), c.pixel) << c.x << "," << c.y;
    }
}

TEST_F(NaviTest, InfoRowsShowTheWholeTextInElevenCharacterRows) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"abc", {"[abc]"}},
        {"0123456789", {"[0123456789]"}},
        {"0123456789a", {"[0123456789", "a]"}},
        // 23 characters and the bracket: three rows, the last character kept.
        {"abcdefghijklmnopqrstuvw", {"[abcdefghij", "klmnopqrstu", "vw]"}},
        {"\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1",
         {"[\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", "\xB0\xA1\xB0\xA1]"}},
    };
    for (const Case& c : cases) {
        g_naviMgr.infoLines.clear();
        EXPECT_EQ(g_naviMgr.AddWrappedInfoLines(2, 141, 46, c.text), static_cast<int>(c.rows.size()));
        std::vector<std::string> rows;
        for (const SNaviInfoLine& line : g_naviMgr.infoLines) {
            rows.push_back(line.text);
            EXPECT_EQ(line.y, 46 + 14 * static_cast<int>(rows.size() - 1));
            EXPECT_EQ(line.textColor, 0xDCDCDCu);
        }
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST_F(NaviTest, AMonsterPreviewDecodesItsAttributeWord) {
    testsupport::NaviTables tables = FourMaps();
    // Level 33; element 40 (digit 0, level 2); race 3; size 2; a boss.
    tables.mobs = "{'beta', 9, 301, 1040, 'Ogre', 'OGRE', 33, 40 * 65536 + 2 * 256 + 3}";
    LoadTables(tables);
    g_naviMgr.results.emplace_back(3, g_naviMgr.FindMap("beta")->FindMonsterByName("Ogre"), 33, 0, "Ogre");
    ASSERT_TRUE(g_naviMgr.SelectResult(0));
    std::vector<std::string> rows;
    for (const SNaviInfoLine& line : g_naviMgr.infoLines) {
        rows.push_back(std::to_string(line.y) + " " + line.text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"46 [Ogre]", "77 Lv. 33", "93 neutral 2", "109 M2278", "125 M2274",
                                              "149 M2230"}));
    EXPECT_EQ(g_naviMgr.infoLines.back().textColor, 0xC8C8C8u);
    EXPECT_EQ(g_naviMgr.previewKind, 2);
}

TEST_F(NaviTest, APreviewOfAnInteriorShowsNoMark) {
    LoadTables(FourMaps());
    ASSERT_TRUE(g_naviMgr.StartGuideToPosition("gamma", 12, 13));
    EXPECT_EQ(g_naviMgr.GetSelected().name, "gamma 12,13");
    EXPECT_EQ(g_naviMgr.guideMode, 1);
    EXPECT_EQ(g_naviMgr.previewKind, 1);
    EXPECT_EQ(std::make_pair(g_naviMgr.previewMarkX, g_naviMgr.previewMarkY), std::make_pair(-1, -1));
    EXPECT_NE(g_naviMgr.previewPicture, nullptr);
    // The guide opens the navigation window, shown and fading in.
    UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
    ASSERT_NE(navi, nullptr);
    EXPECT_EQ(navi->GetShow(), 1);
    EXPECT_EQ(navi->GetTargetAlpha(), 255u);
    EXPECT_FALSE(g_naviMgr.noWindow);
    ASSERT_TRUE(g_naviMgr.StartGuideToPosition("beta", CNaviMgr::kWholeMap, 0));
    EXPECT_EQ(g_naviMgr.GetSelected().kind, 1);
    EXPECT_FALSE(g_naviMgr.StartGuideToPosition("Beta", 1, 1));
}

TEST_F(NaviTest, StepTextsDescribeTheCurrentStepOrTheGoal) {
    LoadTables(FourMaps());
    OnMap("alpha", 27, 20, [&](CGameMode&) { ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0)); });
    EXPECT_EQ(g_naviMgr.GetStepText(), "alpha 20 30...");
    EXPECT_EQ(g_naviMgr.GetStepPosText(), "alpha 20 30");
    EXPECT_EQ(g_naviMgr.GetStepMapTitle(), "Alpha Field");
    EXPECT_EQ(g_naviMgr.GetGoalLinkText(), ">.gamma");
    EXPECT_EQ(g_naviMgr.GetGoalChatText(), "[M3585] gamma");
    g_naviMgr.SetGoal(g_naviMgr.FindMap("gamma"), 7, 8);
    EXPECT_EQ(g_naviMgr.GetGoalLinkText(), ">.gamma 7 8");
    EXPECT_EQ(g_naviMgr.GetGoalChatText(), "[M3585] -> gamma 7 8");
}

} // namespace
} // namespace navitest
