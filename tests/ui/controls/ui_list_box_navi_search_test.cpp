// The navigation lists' box: icons by row kind, six rows a wheel notch with extra rows at
// the end, a click reported at once and a double click that does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

class Owner : public UIWindow {
public:
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) override {
        if (message == UIM_COMMAND) {
            commands.push_back({static_cast<int>(a), static_cast<int>(b)});
        }
        return 0;
    }
    std::vector<std::pair<int, int>> commands;
};

class NaviSearchListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_owner = new Owner();
        m_owner->Create(400, 300);
        g_windowMgr.AddWindow(m_owner);
    }

    // A white list of `height` pixels (16 a row) with rows "row 0" ... of kind 0.
    UIListBox_NaviSearch* Make(int height, int rows, int extraRows = 0) {
        auto* list = new UIListBox_NaviSearch();
        list->m_extraRows = extraRows;
        list->SetId(325);
        list->Create(200, height);
        m_owner->AddChild(list);
        list->ClearItems(); // no row selected
        for (int i = 0; i < rows; ++i) {
            list->AddItem(("row " + std::to_string(i)).c_str(), 0);
        }
        return list;
    }

    void WriteIcon(const std::string& name, DWORD argb) {
        m_env.WriteData(std::string("texture\\") + kUIFolder + "navigation_interface3\\" + name,
                        WriteBmp24(8, 8, std::vector<DWORD>(64, argb)));
    }

    // The first column of a row band that is neither white nor the right edge line.
    static int FirstInk(const UIWindow& list, int row) {
        for (int x = 0; x < list.GetWidth() - 1; ++x) {
            for (int y = row * 16; y < row * 16 + 15; ++y) {
                if ((PixelAt(list, x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    return x;
                }
            }
        }
        return -1;
    }

    Owner* m_owner = nullptr;
};

TEST_F(NaviSearchListTest, RowsCarryTheIconOfTheirKind) {
    const struct {
        int kind;
        DWORD icon; // 0: no icon
        int textFrom;
    } cases[] = {
        {1, 0xFF110000, 14},
        {2, 0xFF220000, 14},
        {3, 0xFF330000, 14},
        {100, 0xFF440000, 14},
        {200, 0xFF550000, 14},
        {300, 0xFF660000, 14},
        {7, 0, 14}, // another positive kind: no icon, the text still moves on
        {0, 0, 3},
        {-1, 0, 3},
    };
    const char* names[] = {"icon_list_map.bmp",   "icon_list_npc.bmp",   "icon_list_mob.bmp",
                           "icon_list_Start.bmp", "icon_list_Riute.bmp", "icon_list_Target.bmp"};
    for (int i = 0; i < 6; ++i) {
        WriteIcon(names[i], cases[i].icon);
    }
    auto* list = Make(16 * 9, 0);
    for (const auto& c : cases) {
        list->AddItem("W", c.kind);
    }
    Draw(*list);
    for (int row = 0; row < 9; ++row) {
        const auto& c = cases[row];
        if (c.icon != 0) {
            EXPECT_EQ(PixelAt(*list, 3, row * 16) & 0xFFFFFF, c.icon & 0xFFFFFF) << c.kind;
            EXPECT_EQ(PixelAt(*list, 10, row * 16 + 7) & 0xFFFFFF, c.icon & 0xFFFFFF) << c.kind;
            // The text after the icon.
            bool ink = false;
            for (int x = 14; x < 30 && !ink; ++x) {
                for (int y = row * 16; y < row * 16 + 15; ++y) {
                    ink = ink || (PixelAt(*list, x, y) & 0xFFFFFF) != 0xFFFFFF;
                }
            }
            EXPECT_TRUE(ink) << c.kind;
        } else {
            const int first = FirstInk(*list, row);
            EXPECT_GE(first, c.textFrom) << c.kind;
            EXPECT_LT(first, c.textFrom + 4) << c.kind;
        }
    }
    EXPECT_EQ(list->GetRowKinds().size(), 9u);
    list->ClearItems();
    EXPECT_TRUE(list->GetRowKinds().empty());
    EXPECT_TRUE(list->GetRows().empty());
}

TEST_F(NaviSearchListTest, AMissingIconIsSkipped) {
    auto* list = Make(32, 0);
    list->AddItem("W", 100);
    Draw(*list);
    EXPECT_GE(FirstInk(*list, 0), 14) << "no picture, the text still after its place";
}

TEST_F(NaviSearchListTest, AListThatFitsDoesNotScrollAndOneRowMoreScrollsByOne) {
    auto* fits = Make(80, 5);
    EXPECT_EQ(fits->GetVertBar()->GetRange(), 0);
    EXPECT_EQ(fits->GetVertBar()->GetRange(), 0);
    fits->OnWheel(-120);
    EXPECT_EQ(fits->GetTopRow(), 0);

    auto* more = Make(80, 6);
    EXPECT_GT(more->GetVertBar()->GetRange(), 0);
    EXPECT_EQ(more->GetVertBar()->GetRange(), 1);
    more->OnWheel(-120); // six rows asked, one possible
    EXPECT_EQ(more->GetTopRow(), 1);
    EXPECT_EQ(more->GetVertBar()->GetPos(), 1);
    more->OnWheel(120);
    EXPECT_EQ(more->GetTopRow(), 0);
}

TEST_F(NaviSearchListTest, TheWheelMovesSixRowsAndPagesMoveOneLessThanShown) {
    auto* list = Make(80, 20, 2); // five rows shown, two extra at the end
    EXPECT_EQ(list->GetVertBar()->GetRange(), 15 + 2);
    const struct {
        int message;
        std::intptr_t a;
        int top, change;
    } steps[] = {
        {UIM_VSCROLL, 6, 6, 6},  {UIM_PAGEDOWN, 0, 10, 4},
        {UIM_VSCROLL, 6, 16, 6}, {UIM_VSCROLL, 6, 17, 1}, // clamped at 20 + 2 - 5
        {UIM_PAGEUP, 0, 13, -4}, {UIM_VSCROLL, -20, 0, -13},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(list->SendMsg(nullptr, s.message, s.a, 0, 0, 0), s.change) << s.message << " " << s.a;
        EXPECT_EQ(list->GetTopRow(), s.top);
    }
    list->OnWheel(-120);
    EXPECT_EQ(list->GetTopRow(), 6);
    // The extra rows leave blank space at the end: three of the five rows are drawn.
    list->SendMsg(nullptr, UIM_VSCROLL, 20, 0, 0, 0);
    Draw(*list);
    EXPECT_GE(FirstInk(*list, 2), 0);
    EXPECT_EQ(FirstInk(*list, 3), -1);
}

TEST_F(NaviSearchListTest, AClickReportsTheRowAtOnceAndADoubleClickNothing) {
    auto* list = Make(80, 3);
    list->OnLBtnDown(20, 20);
    EXPECT_EQ(m_owner->commands, (std::vector<std::pair<int, int>>{{325, 1}}));
    EXPECT_EQ(list->GetSelected(), 1);
    list->OnLBtnDblClk(20, 20);
    EXPECT_EQ(m_owner->commands.size(), 1u);
    list->OnLBtnDown(20, 70); // below the rows
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_EQ(m_owner->commands.size(), 1u);
}

} // namespace
