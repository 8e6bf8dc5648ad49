// The basic information window in both layouts and the short-cut bar with its slots, over
// bitmaps of our own, held against tests/fixtures/ui/basic_info_*.png and short_cut_bar.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "short_cut_fixture.h"
#include "support/window_picture.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"

namespace {

using shortcuttest::ShortCutTest;

// One solid colour, so the pixel order does not matter; width x height must match the size handed
// to WriteBitmap with it.
std::vector<DWORD> Fill(int width, int height, DWORD colour) {
    return std::vector<DWORD>(static_cast<std::size_t>(width * height), colour);
}

// Adds skins, message texts and a fixed character to the short-cut fixture. They are in place
// before a test makes its window, so the golden pictures depend on these values alone and a change
// to one of them means new pictures.
class HudBarsGolden : public ShortCutTest {
protected:
    void SetUp() override {
        ShortCutTest::SetUp();
        const std::string ui = kUIFolder;
        WriteBitmap(ui + "basic_interface\\basewin_bg2.bmp", 220, 134, Fill(220, 134, 0xFFE8E4DC));
        WriteBitmap(ui + "basic_interface\\shortitem_bg.bmp", 280, 33, Fill(280, 33, 0xFFC8D0DC));
        WriteBitmap(ui + "item\\SK_28.bmp", 24, 24, Fill(24, 24, 0xFF3070C0));
        WriteBitmap(ui + "item\\SK_5.bmp", 24, 24, Fill(24, 24, 0xFFC05030));
        LoadMessages({{238, "Basic Info"},
                      {1992, "Weight : %d / %d"},
                      {1995, "Base Lv. %d"},
                      {1996, "Job Lv. %d"},
                      {1997, "Zell : %s"},
                      {3068, "HP"},
                      {3069, "SP"},
                      {3070, "Lv"},
                      {3071, "Job"},
                      {3072, "Exp"}});
        g_gameState.m_externalSettings.baseLevel = 99;
        g_gameState.m_externalSettings.jobLevelNovice = 10;
        g_gameState.StorePlayerName("Brannhold");
        // One entry, so 0 is the only job number that has a name here.
        g_gameState.m_jobNames.assign(1, "Novice");
        g_gameState.m_baseLevel = 12;
        g_gameState.m_jobLevel = 7;
        // 1234 of 10000 is 12.34 percent, a value that shows how the fraction is handled.
        g_gameState.m_exp = 1234;
        g_gameState.m_nextExp = 10000;
        g_gameState.SetMaxHp(100);
        // 24 of 100 is just under a quarter, while SP below is three quarters, so the two bars
        // differ clearly in length.
        g_gameState.SetHp(24);
        g_gameState.SetMaxSp(40);
        g_gameState.SetSp(30);
        // Message 1997 takes a %s, so the amount reaches it as text and not as a number.
        g_gameState.m_zell = 1234567;
        g_gameState.m_weight = 620;
        g_gameState.m_maxWeight = 1000;
    }
};

TEST_F(HudBarsGolden, TheBasicWindowInBothLayouts) {
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASICINFOWND));
    ASSERT_NE(basic, nullptr);
    // The same window goes through both heights in turn, so the second picture also shows that the
    // switch leaves nothing of the tall layout behind.
    for (int height : {134, 55}) {
        basic->ApplyLayoutMode(height);
        basic->InvalidateAll();
        basic->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*basic),
                                               TESSARAN_FIXTURE_DIR "/ui/basic_info_" + std::to_string(height) + ".png",
                                               {3, 40, false}))
            << height;
    }
}

TEST_F(HudBarsGolden, TheShortCutBarWithTwoRowsAndACoolDownRunning) {
    Learn(28, 5);
    Learn(5, 3);
    g_gameState.AddInventoryItem(itemtest::Carried(9, 501, 0, 12), false);
    // Slots count from 0 with nine to a row: 9 + 4 is the fifth slot of the second row, which is
    // why the bar is opened with two rows. The second argument is 1 for the skills and 0 for the
    // item.
    Put(0, 1, 28, 5);
    Put(2, 0, 501, 0);
    Put(9 + 4, 1, 5, 3);
    UIShortCutWnd* bar = Bar(2);
    ASSERT_NE(bar, nullptr);
    StartDelay(28, 4000);
    // 1000 of 4000 ms have gone, so the gauge is a quarter through and still running when the bar
    // is painted.
    m_clock.Advance(1000);
    bar->InvalidateAll();
    bar->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*bar),
                                           TESSARAN_FIXTURE_DIR "/ui/short_cut_bar.png", {3, 40, false}));
    // The gauge waits in the manager's list until a flush, so it is counted here apart from the
    // picture. Skill 5 has no delay running and adds none.
    EXPECT_EQ(CCooltimerMgr::GetInstance()->WindowPrimitiveCount(), 1u) << "the running gauge over slot 0";
}

} // namespace
