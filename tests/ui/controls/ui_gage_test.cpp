// Gauges, bar graphs and table cells: what each fills for its values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "controls_fixture.h"
#include "graphics/dc_bitmap.h"
#include "image_writer.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_gage.h"
#include "ui/controls/ui_table_box.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// A GDI colour word as the surface's 0xRRGGBB pixel.
DWORD Pixel(COLORREF colour) { return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF); }

// Pixels lie row by row, so x and y must be inside the window; the top byte is masked off.
DWORD At(UIWindow& window, int x, int y) {
    return window.GetSurface()->GetPixels()[y * window.GetWidth() + x] & 0xFFFFFF;
}

// The pixels of a colour along one row.
int CountRun(UIWindow& window, int y, COLORREF colour) {
    // Counts matches over the whole row, whether or not they touch each other.
    int count = 0;
    for (int x = 0; x < window.GetWidth(); ++x) {
        count += At(window, x, y) == Pixel(colour) ? 1 : 0;
    }
    return count;
}

// Gives each test a 300 x 200 parent window and a small colour chip picture whose sampled pixels
// differ from the grey around them.
class GageTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::vector<DWORD> chips(32 * 8, 0xFF808080);
        // Indexes are row * 32 + column, so this is row 2, column 26.
        chips[2 * 32 + 26] = 0xFF101010; // background
        chips[2 * 32 + 30] = 0xFF202020; // empty bar
        chips[6 * 32 + 2] = 0xFF00FF00;  // fill
        m_env.WriteData(std::string("texture\\") + kUIFolder + "colorchip.bmp", WriteBmp24(32, 8, chips));
        m_window = new UIWindow();
        m_window->Create(300, 200);
        g_windowMgr.AddWindow(m_window);
    }
    // Creates the control at its size before it joins the parent window. Tests keep the returned
    // pointer but never delete the control.
    template <class T> T* Make(int width, int height) {
        auto* control = new T();
        control->Create(width, height);
        m_window->AddChild(control);
        return control;
    }
    UIWindow* m_window = nullptr;
};

TEST_F(GageTest, APlayerGaugeFillsItsShareInTheColourOfItsLevel) {
    auto* gage = Make<UIPcGage>(60, 5);
    EXPECT_FALSE(gage->IsHitTestable());
    struct Case {
        int value, maximum, fill;
        COLORREF colour;
    };
    // The fill is 60 * value / maximum - 2, never below 0: 25 of 100 gives 15 - 2 = 13, while 1 of
    // 1000 gives 0 - 2 and so draws nothing. A maximum of 0 must not be divided by, and the
    // largest int must not overflow in the product. The low colour holds below a quarter, so 24
    // has it and 25 does not.
    for (const Case& c :
         {Case{24, 100, 60 * 24 / 100 - 2, gage->m_lowColor}, Case{25, 100, 13, gage->m_fullColor},
          Case{50, 100, 28, gage->m_fullColor}, Case{1, 1000, 0, gage->m_fullColor}, Case{5, 0, 0, gage->m_fullColor},
          Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 58, gage->m_fullColor}}) {
        gage->SetValue(c.value, c.maximum);
        Draw(*gage);
        // Row 2 is the middle of the five, clear of the border.
        EXPECT_EQ(CountRun(*gage, 2, c.colour), c.fill) << c.value << "/" << c.maximum;
    }
    EXPECT_EQ(At(*gage, 0, 0), Pixel(gage->m_backColor));
}

TEST_F(GageTest, AMonsterGaugeFillsAShareOfItsInnerWidth) {
    auto* gage = Make<UIMonsterGage>(60, 5);
    gage->SetValue(50, 100);
    Draw(*gage);
    // Here the share is taken of the inner 58 pixels: 58 * 50 / 100 = 29, where the player gauge
    // shows 28. For 10 of 100 the 5.8 is cut to 5.
    EXPECT_EQ(CountRun(*gage, 2, gage->m_fullColor), 29);
    gage->SetValue(10, 100);
    Draw(*gage);
    EXPECT_EQ(CountRun(*gage, 2, gage->m_lowColor), 5);
}

TEST_F(GageTest, ThreeBarsAndMissingSources) {
    // The gauge keeps pointers to these locals and reads them when it draws, so they must outlive
    // the draws and a change needs no new call.
    int hp = 50, hpMax = 100, sp = 100, spMax = 100, third = 100, thirdMax = 100;
    auto* gage = Make<UIPlayerGage>(60, 13);
    gage->m_kind = UIPlayerGage::kThreeBars;
    gage->SetHpSource(&hp, &hpMax);
    gage->SetThirdSource(&third, &thirdMax);
    // A colour the gauge doesn't use; wherever it is still there after Draw, nothing was painted.
    gage->ClearDC(0x00ABCDEF);
    Draw(*gage);
    EXPECT_EQ(At(*gage, 0, 0), Pixel(0x00ABCDEF)) << "a missing source: nothing drawn, not even the background";
    gage->SetSpSource(&sp, &spMax);
    Draw(*gage);
    // Each bar is three rows high with one row between: 1 to 3, 5 to 7 and 9 to 11. Checking the
    // first and last row of each proves its height.
    for (int y : {1, 5, 9}) {
        EXPECT_NE(At(*gage, 1, y), Pixel(gage->m_backColor)) << "a bar at " << y;
        EXPECT_NE(At(*gage, 1, y + 2), Pixel(gage->m_backColor));
    }
    EXPECT_EQ(CountRun(*gage, 9, gage->m_thirdColor), 58);
    hp = 150; // above the maximum: a full bar
    Draw(*gage);
    EXPECT_EQ(CountRun(*gage, 1, gage->m_fullColor), 58);
}

TEST_F(GageTest, AVitalsReaderIsAskedAtEveryDraw) {
    UIPlayerGage::SVitals vitals{25, 100, 100, 100};
    int reads = 0;
    auto* gage = Make<UIPlayerGage>(60, 9);
    // The reader captures by reference, so the later change of vitals.hp reaches the gauge without
    // another call.
    gage->SetVitalsReader([&] {
        ++reads;
        return vitals;
    });
    Draw(*gage);
    EXPECT_EQ(reads, 1);
    // The exact width isn't the point here; it only has to be less than the full 58.
    const int quarter = CountRun(*gage, 1, gage->m_fullColor);
    vitals.hp = 100;
    Draw(*gage);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(CountRun(*gage, 1, gage->m_fullColor), 58) << "the new value, not a copy of the old";
    EXPECT_LT(quarter, 58);
}

TEST_F(GageTest, BarGraphsDrawNothingForAValueAboveTheirMaximum) {
    int value = 50, maximum = 100;
    // A width of 102 leaves 100 inside the border, so the filled pixels equal the percentage.
    auto* graph = Make<UIBarGraph4>(102, 6);
    graph->ClearDC(0x00ABCDEF);
    Draw(*graph);
    EXPECT_EQ(At(*graph, 0, 0), Pixel(0x00ABCDEF)) << "no sources";
    graph->SetValueSource(&value, &maximum);
    Draw(*graph);
    EXPECT_NE(At(*graph, 0, 0), Pixel(0x00ABCDEF));
    value = 20;
    Draw(*graph);
    // In a COLORREF red is the low byte; Pixel swaps it to the surface's order.
    EXPECT_EQ(CountRun(*graph, 2, 0x0000FF), 20) << "below a quarter: red";

    auto* wide = Make<UIINT64BarGraph>(102, 6);
    wide->m_noLowColor = 1;
    // Each number comes as a low and a high 32-bit half: (0, 1) is 2^32 and (0, 2) is 2^33. Code
    // that dropped the high halves would see 0 of 0.
    wide->SetValues(0, 1, 0, 2); // 2^32 of 2^33
    EXPECT_EQ(wide->m_value, std::int64_t{1} << 32);
    Draw(*wide);
    EXPECT_EQ(CountRun(*wide, 2, 0x0000FF), 0);
    EXPECT_EQ(CountRun(*wide, 2, 0x0000FF00), 50) << "half of the inner width";
}

class SeekRecorder : public UIWindow {
public:
    // Stands in as the bar's parent and keeps the two values of each seek; it answers 0 to
    // everything and passes nothing to the base class.
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) override {
        if (message == UIM_REPLAYSEEK) {
            seeks.push_back({static_cast<int>(a), static_cast<int>(b)});
        }
        return 0;
    }
    std::vector<std::pair<int, int>> seeks;
};

TEST_F(GageTest, TheReplayBarSeeksOnlyInLongRecordings) {
    auto* owner = new SeekRecorder();
    owner->Create(200, 20);
    g_windowMgr.AddWindow(owner);
    // Built by hand instead of with Make, because its parent has to be the recorder.
    auto* bar = new UIReplayBarGraph();
    bar->Create(188, 11);
    owner->AddChild(bar);
    bar->OnLBtnUp(93, 5);
    int position = 100000;
    int length = 299999;
    bar->SetValueSource(&position, &length);
    bar->OnLBtnUp(93, 5);
    EXPECT_TRUE(owner->seeks.empty()) << "no sources, then a short recording";
    // The first length that allows seeking, one more than the length refused above.
    length = 300000;
    bar->OnLBtnUp(93, 5);
    ASSERT_EQ(owner->seeks.size(), 1u);
    // Both values are in thousandths: the click is 93 * 1000 / 186 = 500 of the inner width, and
    // the played part is 100000 * 1000 / 300000 = 333 of the length.
    EXPECT_EQ(owner->seeks[0], (std::pair<int, int>{500, 333}));
    length = 0;
    bar->OnLBtnUp(93, 5);
    EXPECT_EQ(owner->seeks.size(), 1u) << "a length of 0 asks for nothing";
}

// The replay window's bar and the control's own description agree: the time shows only
// for recordings longer than the seek minimum and only ahead of the played part.
TEST_F(GageTest, TheReplayBarShowsTheHoveredTimeOnlyPastTheSeekMinimum) {
    // The texts are found by their line number, so the table needs 1977 lines to reach index 1976;
    // the others stay empty.
    std::vector<std::string> lines(1977);
    lines[1975] = "T %.0f %d:%02d:%02d";
    lines[1976] = "P %.0f";
    std::string table;
    for (const std::string& line : lines) {
        table += line + "#\r\n";
    }
    m_env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
    auto* bar = Make<UIReplayBarGraph>(100, 11);
    int position = 150000;
    int length = 300000;
    bar->SetValueSource(&position, &length);
    struct Case {
        int length, x;
        const char* text;
    };
    // The position stays at 150000 ms. At 300001 ms, x = 90 of 100 is 270000 ms, or 0:04:30, and x
    // = 10 lies in the played half, so only the percentage shows. A length of exactly 300000
    // already allows seeking but does not yet show the time. In two hours the position is 2
    // percent, and x = 75 is 1:30:00.
    for (const Case& c : {Case{300000, 90, "P 50"}, Case{300001, 90, "T 50 0:04:30"}, Case{300001, 10, "P 50"},
                          Case{7200000, 75, "T 2 1:30:00"}}) {
        length = c.length;
        std::string shown;
        // The balloon belongs to the fake mode, so its text is copied out while that mode runs. A
        // failed ASSERT leaves only the lambda; shown then stays empty and the check below fails
        // too.
        testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
            bar->OnMouseHover(c.x, 5);
            ASSERT_NE(mode.m_balloon, nullptr);
            for (const std::string& line : mode.m_balloon->GetLines()) {
                shown += line;
            }
        });
        EXPECT_EQ(shown, c.text) << c.length << " at " << c.x;
    }
    // The table is global, so the short test texts must not stay for later tests.
    ResetMsgStringTable();
}

TEST_F(GageTest, TableCellsCoverTheWindowWithSeams) {
    auto* table = Make<UIWindow>(100, 50);
    // Three columns of 100 / 3 = 33 and two rows of 25: the last cell starts at 66, 25 and ends at
    // 99, which leaves one column of pixels over.
    MakeTableCells(*table, 3, 2);
    ASSERT_EQ(table->GetChildren().size(), 6u);
    const UIWindow* last = table->GetChildren().back();
    EXPECT_EQ(last->GetX(), 66);
    EXPECT_EQ(last->GetY(), 25);
    EXPECT_EQ(last->GetWidth(), 33);
    EXPECT_EQ(last->GetHeight(), 25);
    auto* cell = dynamic_cast<TableBox*>(table->GetChildren().front());
    ASSERT_NE(cell, nullptr);
    cell->SetFillColor(0x000000FF);
    Draw(*cell);
    EXPECT_EQ(At(*cell, 1, 1), 0xFF0000u);
    EXPECT_EQ(At(*cell, 0, 0), 0xFF00FFu) << "the margin keeps the colour key";
}

} // namespace
