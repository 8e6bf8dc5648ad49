// List boxes whose rows carry a colour, an id or a description (the title list's marks are
// drawn through the equipment window's test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "graphics/dc_bitmap.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// Checks list boxes whose rows carry extra data: a starting colour, an id to report, or a
// description shown in a balloon. The fixture hangs each box in an owner window that keeps the two
// values of every command it receives, so reports can be compared in order. Boxes are 64 high,
// four rows of 16, which ties each click or hover position to a row. Colour checks count matching
// pixels on the box's surface, so a box has to be drawn first.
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

// Counts the pixels of one 0xRRGGBB colour in a row band of a surface.
int CountColour(UIWindow& box, int top, int height, DWORD rgb) {
    // The index takes the surface to be exactly as wide as the box, and nothing checks the band,
    // so top + height must stay within the surface.
    const DWORD* pixels = box.GetSurface()->GetPixels();
    int count = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < box.GetWidth(); ++x) {
            count += (pixels[y * box.GetWidth() + x] & 0xFFFFFF) == rgb ? 1 : 0;
        }
    }
    return count;
}

class ListVariantsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_owner = new Owner();
        m_owner->Create(400, 300);
        g_windowMgr.AddWindow(m_owner);
    }
    // T can be any window class with Setup and SetId; the id comes back as the first value of the
    // box's commands.
    template <class T> T* Make(int id) {
        auto* box = new T();
        box->Setup(0, 0, 200, 64, 0); // four rows of 16
        box->SetId(id);
        m_owner->AddChild(box);
        return box;
    }
    Owner* m_owner = nullptr;
};

TEST_F(ListVariantsTest, EachRowStartsInItsOwnColour) {
    auto* box = Make<UIListBoxEx>(5);
    box->AddItem("first ^00FF00green", 0);
    // A row's colour has red in the low byte, while the pixels are 0xRRGGBB, so 0x0000FF here is
    // counted as 0xFF0000 below.
    box->AddItem("second row", 0x0000FF); // GDI red
    box->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
    Draw(*box);
    EXPECT_GT(CountColour(*box, 16, 16, 0xFF0000), 0) << "red, not the green the row before ended in";
    EXPECT_EQ(CountColour(*box, 16, 16, 0x00FF00), 0);
    EXPECT_EQ(box->GetRow(1).colour, 0x0000FFu);
}

TEST_F(ListVariantsTest, ADoubleClickReportsTheIdOrTheIndex) {
    auto* ids = Make<UIListBoxID>(7);
    for (int id : {100, 200, 300}) {
        ids->AddItem(("row " + std::to_string(id)).c_str(), id);
    }
    // 40 / 16 is row 2, the third row. The same click on both boxes reports 300 from the one with
    // ids and 2 from the other.
    ids->OnLBtnDown(5, 40);
    ids->OnLBtnDblClk(5, 40);
    auto* ex = Make<UIListBoxEx>(8);
    for (int i = 0; i < 3; ++i) {
        ex->AddItem("row", 0);
    }
    ex->OnLBtnDown(5, 40);
    ex->OnLBtnDblClk(5, 40);
    EXPECT_EQ(m_owner->commands, (std::vector<std::pair<int, int>>{{7, 300}, {8, 2}}));
}

TEST_F(ListVariantsTest, ClearingARowTableLeavesTheBarUntilTheNextRow) {
    auto* box = Make<UIListBoxEx>(5);
    for (int i = 0; i < 10; ++i) {
        box->AddItem("row", 0);
    }
    ASSERT_EQ(box->GetVertBar()->GetRange(), 6);
    box->ClearItems();
    EXPECT_EQ(box->GetRowCount(), 0);
    // 10 rows - 4 visible gave 6, and clearing does not work it out again. Code that reads the bar
    // right after ClearItems still sees the old range; adding one row brings it to 0.
    EXPECT_EQ(box->GetVertBar()->GetRange(), 6);
    box->AddItem("again", 0);
    EXPECT_EQ(box->GetVertBar()->GetRange(), 0);
}

TEST_F(ListVariantsTest, TheServerListShowsARowsDescription) {
    auto* servers = Make<UIServerListBox>(3);
    servers->AddItem("Chaos");
    servers->AddItem("Loki");
    servers->OnMouseHover(5, 5);
    EXPECT_EQ(servers->GetBalloon(), nullptr) << "no descriptions: nothing";
    // Descriptions are matched to rows by index: "busy" belongs to Chaos at y 5, the empty one to
    // Loki at y 20.
    servers->m_descriptions = {"busy", ""};
    servers->OnMouseHover(5, 5);
    UIColorTransBalloonText* balloon = servers->GetBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(g_windowMgr.IsWindowOpen(balloon));
    EXPECT_EQ(balloon->GetX(), 80);
    servers->OnMouseHover(5, 20);
    EXPECT_EQ(servers->GetBalloon(), nullptr) << "a row without a description removes it";
    // The box lets go of the balloon at once, but the window manager only marks it for deletion.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(balloon));
}

} // namespace
