// The map window with its marks and two memos and the minimap strip, drawn in the real
// game mode on a generated map over bitmaps of our own, held against
// tests/fixtures/ui/mini_map_window.png and minimap_strip.png.
#include <gtest/gtest.h>

#include <string>

#include "mini_map_fixture.h"
#include "support/window_picture.h"
#include "ui/windows/general/ui_minimap_zoom_wnd.h"

namespace {

using minimaptest::Fill;
using minimaptest::MiniMapTest;

// Adds the title bar, check box and strip button skins to the map fixture, and the navigation
// tables that OnMap needs for "alpha". Solid colours make a misplaced part easy to see in the
// picture.
class MiniMapGolden : public MiniMapTest {
protected:
    void SetUp() override {
        MiniMapTest::SetUp();
        LoadTables(navitest::FourMaps());
        const std::string ui = kUIFolder;
        const std::string basic = ui + "basic_interface\\";
        WriteBitmap(basic + "titlebar_left.bmp", 12, 17, Fill(12, 17, 0xFF304070));
        WriteBitmap(basic + "titlebar_mid.bmp", 20, 17, Fill(20, 17, 0xFF5068A0));
        WriteBitmap(basic + "titlebar_right.bmp", 12, 17, Fill(12, 17, 0xFF304070));
        WriteBitmap(basic + "sys_close_off.bmp", 11, 11, Fill(11, 11, 0xFFE0E0E0));
        WriteBitmap(basic + "sys_close_on.bmp", 11, 11, Fill(11, 11, 0xFFFFFFFF));
        WriteBitmap(ui + "checkbox_1.bmp", 10, 10, Fill(10, 10, 0xFF20A020));
        WriteBitmap(ui + "checkbox_0.bmp", 10, 10, Fill(10, 10, 0xFF808080));
        // One colour for each of the five names below, matched by position; a sixth name without a
        // sixth colour would read past the end.
        const DWORD colours[] = {0xFFC03030, 0xFF30C030, 0xFF3030C0, 0xFFC0C030, 0xFF30C0C0};
        int i = 0;
        for (const char* name : {"object", "plus", "minus", "mini", "viewon"}) {
            for (const char* state : {"_1", "_2", "_3"}) {
                // The three states of a button share a colour, so the picture does not depend on
                // which state is drawn.
                WriteBitmap(ui + "minimap\\i_" + name + state + ".bmp", 12, 12, Fill(12, 12, colours[i]));
            }
            ++i;
        }
    }
};

TEST_F(MiniMapGolden, TheMapWindowWithItsMarksAndTwoMemos) {
    // Written before the window is opened, which then shows both memos. One line is split by tabs
    // and the other by spaces, and the comma belongs to the memo's text.
    WriteMemos("300\t80\tmeet here\r\n60 400 north, camp\r\n");
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        UIMiniMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // The count comes before the marks it makes room for: two of kind 0 take the indexes 0 and
        // 1, and the single one of kind 1 takes 0.
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 0, 2, 0, 0);
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 0, 0, 8, 30);
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 0, 1, 12, 28);
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARKCOUNT, 1, 1, 0, 0);
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETMARK, 1, 0, 30, 30);
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_SETBOSS, 28, 10, 0, 0);
        // 1 and 2 fit the quest bitmap the fixture writes, Quest_1_2.bmp.
        map->SendMsg(nullptr, UIMiniMapWnd::UIM_MINIMAP_ADDQUEST, 1, 2, 10, 12);
        // Checked before the picture, so a memo that failed to load is reported as such and not as
        // a mismatch of pixels.
        ASSERT_EQ(Memos(*map).size(), 2u);
        map->InvalidateAll();
        map->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*map),
                                               TESSARAN_FIXTURE_DIR "/ui/mini_map_window.png", {3, 60, false}));
    });
}

TEST_F(MiniMapGolden, TheStripWithOneFacilityPlacedAndThePlayersCell) {
    OnMap("alpha", 12, 34, [&](CGameMode&) {
        auto* strip = dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(WID_MINIMAPZOOMWND));
        ASSERT_NE(strip, nullptr);
        // The position is in screen coordinates: the strip's own place is added, so the facility
        // lands 60 and 50 from its corner wherever the strip opens.
        strip->SendMsg(nullptr, UIM_COMMAND, 442, 2, strip->GetX() + 60, strip->GetY() + 50);
        strip->InvalidateAll();
        strip->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*strip),
                                               TESSARAN_FIXTURE_DIR "/ui/minimap_strip.png", {3, 40, false}));
    });
}

} // namespace
