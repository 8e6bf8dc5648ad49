// The item merge window: its snapped sizes and scroll ranges, the icon hit test, the Ctrl
// group selection with the real key state, the request and the cancel it sends, a second
// candidate list, and the server's list and result packets through the game dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/item_text_tables.h"
#include "held_connection.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "platform/win32/win_window.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "support/sdl_events.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/merge_item_wnd.h"

namespace {

using Bytes = std::vector<BYTE>;
using Indexes = std::vector<std::uint16_t>;
using testsupport::PacketBuilder;

// Most tests open the merge window with a list of inventory indexes, act on it by messages and
// mouse calls, and compare its boxes, its size, the chat or the bytes sent. The inventory, the
// item table and the chat lines are global, so SetUp fills the first two, TearDown clears the item
// table and Chat empties the lines it returns. A box's notify id is the inventory index of its
// candidate, which ties the window's cells to the carried stacks. The last two tests bring in the
// server's packets and a stored picture.
constexpr int kSunstone = 701;
constexpr int kFrostShard = 702;
constexpr int kEmberSeed = 703;
// A Win32 colour value with red in the low byte, unlike the picture colours further down, which
// have red above green and blue.
constexpr DWORD kRed = 0x0000FF;

// Pixels are stored row by row, so pixel (x, y) sits at y * w + x; Framed and the colour chart
// rely on that.
std::vector<DWORD> Plain(int w, int h, DWORD colour) {
    return std::vector<DWORD>(static_cast<std::size_t>(w * h), colour);
}

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    std::vector<DWORD> pixels = Plain(w, h, fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With a width or height of 1 every pixel counts as edge. In the stored picture the
            // edge makes a shift of a single pixel visible, which a plain block next to a similar
            // colour might hide.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// Clear comes first so that the fields not set here have defined values. The record is marked
// identified because the tests fill just the identified names in the item table.
SItemRecord Carried(int index, int itemId, int count) {
    SItemRecord item;
    item.Clear();
    item.index = index;
    item.SetItemId(itemId);
    item.count = count;
    item.identified = 1;
    return item;
}

// Three stacks of sunstones, two of frost shards and one ember seed; the server lists
// them mixed.
const Indexes kMixed = {10, 20, 11, 30, 12, 21};

// Fixture with a carried inventory and the window's texts in place. The connection and the main
// window are made on demand, by Connect and HoldCtrl, so tests that need neither do without them.
class MergeItemTest : public windowtest::LoginSideTest {
protected:
    // The base SetUp runs first, because the texts go into its client folder and the inventory
    // into the global game state.
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadTexts();
        g_itemDescTable[kSunstone].identifiedDisplayName = "Sunstone";
        g_itemDescTable[kFrostShard].identifiedDisplayName = "Frost Shard";
        g_itemDescTable[kEmberSeed].identifiedDisplayName = "Ember Seed";
        Carry();
    }
    void TearDown() override {
        // Ctrl is released while the main window still exists, since the release is a key event
        // sent to that window. This also covers a test that stopped at a failed assertion with the
        // key held.
        ReleaseCtrl();
        if (m_mainWindow) {
            DestroyMainWindow();
        }
        m_connection.reset();
        g_itemDescTable.clear();
        LoginSideTest::TearDown();
    }

    // The message table with the window's texts, written into the client folder in use.
    void LoadTexts(testsupport::ClientEnv* env = nullptr) {
        // The highest message number used is 2173, hence 2174 entries. A new text with a higher
        // number needs a larger array.
        const char* texts[2174] = {};
        texts[183] = "%s: %d ea";
        texts[2169] = "Merge 100%%";
        texts[2170] = "choose two or more";
        texts[2171] = "merged";
        texts[2172] = "merge refused";
        texts[2173] = "merge failed";
        std::string table;
        for (const char* text : texts) {
            // A text's number is its position in the file, so unused numbers are written as empty
            // entries: 183 of them stand before "%s: %d ea". Leaving them out would shift the
            // texts after them.
            table += std::string(text != nullptr ? text : "") + "#\r\n";
        }
        (env != nullptr ? *env : m_env).WriteData("msgStringTable.txt", table);
        // Loading follows the write, because the table is read from the file just made.
        LoadMsgStringTable();
    }

    // The sunstone stacks 10, 11 and 12 hold 5, 6 and 7, which makes 18 together, the merged count
    // used in later tests. The frost shards hold 2 and 3, the ember seed 1.
    static void Carry() {
        for (const int index : {10, 11, 12}) {
            g_gameState.AddInventoryItem(Carried(index, kSunstone, index - 5), false);
        }
        g_gameState.AddInventoryItem(Carried(20, kFrostShard, 2), false);
        g_gameState.AddInventoryItem(Carried(21, kFrostShard, 3), false);
        g_gameState.AddInventoryItem(Carried(30, kEmberSeed, 1), false);
    }

    void Connect() {
        m_connection = std::make_unique<socialtest::HeldConnection>();
        // A failed assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(m_connection->Connected());
    }
    // Needs Connect first, as m_connection is null until then. Bytes already taken do not come
    // back, so each check sees what was sent since the one before.
    Bytes Sent() { return m_connection->Take(); }

    // Made as the list handler makes it, given the list and drawn once (drawing places
    // the boxes of the visible cells).
    static CMergeItemWnd* Open(const Indexes& indexes) {
        // When a merge window is already open, MakeWindow hands back that same window and the new
        // list replaces its candidates. The result is null if the class made is not the real one.
        auto* window = dynamic_cast<CMergeItemWnd*>(g_windowMgr.MakeWindow(WID_MERGEITEMWND));
        if (window != nullptr) {
            // The list travels as a raw pointer and an element count in the message's integer
            // arguments.
            window->SendMsg(nullptr, CMergeItemWnd::UIM_SETCANDIDATES, reinterpret_cast<std::intptr_t>(indexes.data()),
                            static_cast<std::intptr_t>(indexes.size()), 0, 0);
            g_windowMgr.RenderWindows();
        }
        return window;
    }

    // The real key state: a Ctrl press or release through SDL and the message pump.
    void HoldCtrl(bool down) {
        // The main window is made once per test, at the first key event, and a release creates it
        // too if none exists yet.
        if (!m_mainWindow) {
            ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
            m_mainWindow = true;
        }
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, down, down ? KMOD_LCTRL : KMOD_NONE);
        MSG msg;
        // The queue is emptied completely, so the key event has been taken in before the caller
        // looks at the key state.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        m_ctrl = down;
    }
    // Does nothing when Ctrl is not held, so TearDown does not create a main window for tests that
    // never touched the keyboard.
    void ReleaseCtrl() {
        if (m_ctrl) {
            HoldCtrl(false);
        }
    }

    // A left click at the icon centre of the n-th visible cell.
    static void ClickCell(CMergeItemWnd& window, int n) {
        // Cells are 35 pixels apart in both directions and n counts from the first visible row.
        // With 5 columns, n = 4 gives (165, 32) and n = 5 wraps to (25, 67). The column count is
        // read from the window because resizing changes it.
        const int columns = window.GetColumns();
        window.OnLBtnDown(n % columns * 35 + 10 + 15, n / columns * 35 + 20 + 12);
    }

    // The result follows the order of the candidate list, not the order of the clicks: checking 11
    // after 21 in kMixed still gives {11, 21}.
    static Indexes Checked(const CMergeItemWnd& window) {
        Indexes checked;
        for (const UICheckBox* box : window.GetBoxes()) {
            if (box->GetCheck() != 0) {
                checked.push_back(static_cast<std::uint16_t>(box->m_notifyId));
            }
        }
        return checked;
    }

    // Returns the manager's chat lines, with " (red)" added to those in the error colour, and
    // clears them, so a second call shows just what came later.
    static std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        for (const auto& line : g_windowMgr.m_chatLines) {
            lines.push_back(line.text + (line.colour == kRed ? " (red)" : ""));
        }
        g_windowMgr.m_chatLines.clear();
        return lines;
    }

    // Null unless the test calls Connect.
    std::unique_ptr<socialtest::HeldConnection> m_connection;
    // Set once HoldCtrl has made the main window; TearDown destroys the window if it is set.
    bool m_mainWindow = false;
    // The last key state sent by HoldCtrl, so that a release is sent only when one is due.
    bool m_ctrl = false;
};

// The width is columns * 35 + 20 and the height rows * 35 + 50, so 5 x 3 cells make 195 x 155 and
// 10 x 6 make 370 x 260. A dragged size is rounded down to whole cells: 264 is one pixel short of
// 7 columns and gives 230, while 265 gives 265.
TEST_F(MergeItemTest, EveryDraggedSizeSnapsToWholeCellsBetweenFiveByThreeAndTenBySix) {
    CMergeItemWnd* window = Open(kMixed);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 195) << "made 1 x 1, snapped at once";
    EXPECT_EQ(window->GetHeight(), 155);
    EXPECT_EQ(window->GetX(), 320);
    EXPECT_EQ(window->GetY(), 240);
    struct Case {
        int dragW, dragH;
        int w, h, columns, rows;
    };
    // The cases run on one window, so their order matters. A width of -50 is raised to five
    // columns, but a height of 0 or -20 leaves both sizes alone: the two cases after it keep 195 x
    // 260, although a width of 300 would have fitted 8 columns.
    const Case cases[] = {
        {1, 1, 195, 155, 5, 3},       {194, 154, 195, 155, 5, 3},  {230, 190, 230, 190, 6, 4},
        {264, 224, 230, 190, 6, 4},   {265, 225, 265, 225, 7, 5},  {370, 260, 370, 260, 10, 6},
        {1000, 900, 370, 260, 10, 6}, {-50, 300, 195, 260, 5, 6},  {300, 0, 195, 260, 5, 6},
        {300, -20, 195, 260, 5, 6},   {405, 120, 370, 155, 10, 3},
    };
    for (const Case& c : cases) {
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, CMergeItemWnd::kResizeMode, c.dragW, c.dragH, 0);
        EXPECT_EQ(window->GetWidth(), c.w) << c.dragW << " x " << c.dragH;
        EXPECT_EQ(window->GetHeight(), c.h) << c.dragW << " x " << c.dragH;
        EXPECT_EQ(window->GetColumns(), c.columns) << c.dragW << " x " << c.dragH;
        EXPECT_EQ(window->GetVisibleRows(), c.rows) << c.dragW << " x " << c.dragH;
    }
    // The last case left the window at 370 x 155, so if this mode were taken, the height would
    // become 260.
    window->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 370, 260, 0);
    EXPECT_EQ(window->GetWidth(), 370) << "another grip mode is not the window's";
    EXPECT_EQ(window->GetHeight(), 155);

    // The grip itself: pressed, dragged 80 x 40 pixels, it asks for 275 x 195 and the
    // window takes 265 x 190.
    window->SendMsg(nullptr, UIM_RESIZE_DRAG, CMergeItemWnd::kResizeMode, 195, 155, 0);
    UIResizer* grip = nullptr;
    for (UIWindow* child : window->GetChildren()) {
        if (auto* resizer = dynamic_cast<UIResizer*>(child)) {
            grip = resizer;
        }
    }
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->GetX(), 180);
    EXPECT_EQ(grip->GetY(), 140);
    // Pressed at (2, 2) and moved to (82, 42), the grip adds the difference to the size at the
    // press. Of the 275 x 195 asked for, (275 - 20) / 35 leaves 7 columns and (195 - 50) / 35
    // leaves 4 rows.
    grip->OnLBtnDown(2, 2);
    grip->OnMouseMove(82, 42);
    grip->OnLBtnUp(82, 42);
    EXPECT_EQ(window->GetWidth(), 265);
    EXPECT_EQ(window->GetHeight(), 190);
    // The grip keeps 15 pixels from the right and bottom edges: 265 - 15 and 190 - 15. The scroll
    // bar shares its left edge and grows with the window's height.
    EXPECT_EQ(grip->GetX(), 250);
    EXPECT_EQ(grip->GetY(), 175);
    EXPECT_EQ(window->GetScrollBar()->GetX(), 250);
    EXPECT_EQ(window->GetScrollBar()->GetY(), 17);
    EXPECT_EQ(window->GetScrollBar()->GetHeight(), 190 - 38);
}

TEST_F(MergeItemTest, TheScrollRangeFollowsTheCandidatesAndTheGridAndTheWheelStaysInIt) {
    struct Case {
        int candidates, width, height;
        int range, total;
    };
    // The totals fit candidates / columns + 1 in whole numbers, and 0 when there are fewer
    // candidates than columns. The range is the total less the visible rows, but not below 0: 16
    // in 5 columns make 4 rows and, with 3 visible, a range of 1; 40 make 9 and 6. In the 10 x 6
    // grid, 16 candidates need 2 rows and nothing scrolls.
    const Case cases[] = {
        {12, 195, 155, 0, 3}, {16, 195, 155, 1, 4}, {4, 195, 155, 0, 0},
        {16, 370, 260, 0, 2}, {40, 195, 155, 6, 9}, {40, 370, 155, 2, 5},
    };
    for (const Case& c : cases) {
        Indexes indexes;
        for (int i = 0; i < c.candidates; ++i) {
            indexes.push_back(static_cast<std::uint16_t>(100 + i));
        }
        CMergeItemWnd* window = Open(indexes);
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, CMergeItemWnd::kResizeMode, c.width, c.height, 0);
        EXPECT_EQ(window->GetMaxFirstRow(), c.range) << c.candidates << " in " << c.width;
        EXPECT_EQ(window->GetScrollBar()->GetRange(), c.range) << c.candidates << " in " << c.width;
        EXPECT_EQ(window->GetScrollBar()->GetTotal(), c.total) << c.candidates << " in " << c.width;
        EXPECT_EQ(window->GetScrollBar()->GetPage(), window->GetVisibleRows());
        // Closing the window after each case lets the next one start from a new window at the
        // smallest size, not from the size dragged here.
        g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
        g_windowMgr.ProcessInput();
    }

    // 40 candidates in 5 x 3: a turn towards the user scrolls 2 rows, the bar follows, and
    // neither the wheel nor the bar's arrows leave the range.
    Indexes forty;
    for (int i = 0; i < 40; ++i) {
        forty.push_back(static_cast<std::uint16_t>(100 + i));
    }
    CMergeItemWnd* window = Open(forty);
    ASSERT_NE(window, nullptr);
    window->OnWheel(-120);
    EXPECT_EQ(window->GetFirstRow(), 2);
    EXPECT_EQ(window->GetScrollBar()->GetPos(), 2);
    // Together with the first turn this asks for 10 rows, but the range ends at 6.
    for (int i = 0; i < 4; ++i) {
        window->OnWheel(-120);
    }
    EXPECT_EQ(window->GetFirstRow(), 6);
    // The scroll message carries a relative step, so -1 moves from row 6 to 5. The three turns
    // back would then reach -1, and the position stops at 0.
    window->SendMsg(window->GetScrollBar(), UIM_VSCROLL, -1, 0, 0, 0);
    EXPECT_EQ(window->GetFirstRow(), 5);
    window->OnWheel(120);
    window->OnWheel(120);
    window->OnWheel(120);
    EXPECT_EQ(window->GetFirstRow(), 0);
    // Scrolled by 2 rows, the first visible cell shows candidate 10.
    window->SendMsg(nullptr, UIM_VSCROLL, 2, 0, 0, 0);
    // Two rows of 5 columns are skipped, so the first cell holds number 10 of the list, whose
    // inventory index is 100 + 10. The point (25, 32) is the centre of that cell's icon.
    EXPECT_EQ(window->HitTestCell(25, 32), 110);
    // Twelve candidates fit: the wheel does nothing.
    g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
    g_windowMgr.ProcessInput();
    window = Open(Indexes(forty.begin(), forty.begin() + 12));
    window->OnWheel(-120);
    EXPECT_EQ(window->GetFirstRow(), 0);
}

TEST_F(MergeItemTest, AClickChecksACandidateOnlyWithinTenPixelsOfItsIconCentre) {
    CMergeItemWnd* window = Open(kMixed);
    ASSERT_NE(window, nullptr);
    struct Case {
        int x, y;
        int index;
    };
    // The first icon's centre is (25, 32) and the distance must be less than 10. Point (34, 32) is
    // 9 away and hits, (35, 32) is exactly 10 and misses. The area is round: (31, 40) is 6 across
    // and 8 down, again exactly 10, while (31, 39) hits. Point (60, 67) is the centre of the
    // seventh cell, which is empty with six candidates.
    const Case cases[] = {
        {25, 32, 10}, {34, 32, 10},  {35, 32, -1}, {15, 32, -1}, {16, 32, 10},  {31, 40, -1},
        {31, 39, 10}, {25, 22, -1},  {25, 23, 10}, {60, 32, 20}, {165, 32, 12}, {25, 67, 21},
        {60, 67, -1}, {192, 32, -1}, {8, 32, -1},  {25, 18, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->HitTestCell(c.x, c.y), c.index) << c.x << ", " << c.y;
        // The boxes are not reset between cases: (25, 32) checks candidate 10 and (34, 32)
        // unchecks it again. That is why the selection is compared with the one just before the
        // click and not with a fixed list.
        const Indexes before = Checked(*window);
        window->OnLBtnDown(c.x, c.y);
        const Indexes after = Checked(*window);
        if (c.index < 0) {
            EXPECT_EQ(after, before) << c.x << ", " << c.y << " selects nothing";
        } else {
            EXPECT_NE(after, before) << c.x << ", " << c.y << " flips its box";
        }
        window->OnLBtnUp(c.x, c.y);
    }
    // A box is placed under its icon.
    EXPECT_EQ(window->GetBoxes()[1]->GetX(), 45);
    EXPECT_EQ(window->GetBoxes()[1]->GetY(), 40);

    // Hovering shows the item's name and count, formatted from message 183.
    RunInMode([&] {
        window->OnMouseHover(60, 32);
        // The balloon belongs to the current mode, so the hover needs a running mode; that is why
        // this part sits inside RunInMode. An assertion that fails here leaves just the lambda.
        CMode* mode = g_modeMgr.GetCurMode();
        ASSERT_NE(mode, nullptr);
        ASSERT_NE(mode->m_balloon, nullptr);
        EXPECT_EQ(mode->m_balloon->GetLine(0), "Frost Shard: 2 ea");
    });
}

TEST_F(MergeItemTest, CtrlClickChecksTheWholeKindOrClearsEverything) {
    struct Case {
        const char* name;
        bool ctrl;
        Indexes before;
        int clicked; // visible cell
        Indexes after;
        bool onBox = false; // the click lands on the check box under the icon
    };
    // Cells 0 to 5 of kMixed hold 10, 20, 11, 30, 12 and 21. A plain click flips one box and
    // leaves the rest. With Ctrl, a kind that was not fully checked becomes the whole selection,
    // even if the clicked box was already checked; a kind that was fully checked leaves nothing
    // selected. So {10, 11} with a click on 10 becomes {10, 11, 12}, and {10, 11, 12} becomes
    // empty.
    const Case cases[] = {
        {"plain click", false, {20}, 2, {20, 11}},
        {"ctrl checks the kind", true, {}, 2, {10, 11, 12}},
        {"ctrl replaces another kind", true, {20, 21}, 0, {10, 11, 12}},
        {"ctrl on the last checked of a full kind clears all", true, {10, 11, 12}, 2, {}},
        {"ctrl unchecking one of a partial kind fills it", true, {10, 11}, 0, {10, 11, 12}},
        {"ctrl on a kind of one", true, {10, 20}, 3, {30}},
        {"ctrl on a box checks its kind", true, {30}, 1, {20, 21}, true},
        {"plain click on a box", false, {30}, 1, {20, 30}, true},
    };
    for (const Case& c : cases) {
        CMergeItemWnd* window = Open(kMixed);
        ASSERT_NE(window, nullptr);
        for (const std::uint16_t index : c.before) {
            for (UICheckBox* box : window->GetBoxes()) {
                if (box->m_notifyId == index) {
                    // Checked directly instead of by a click, so the starting selection does not
                    // depend on the behaviour under test.
                    box->SetCheck(1);
                }
            }
        }
        HoldCtrl(c.ctrl);
        // Confirms that the key event reached the state read by GetAsyncKeyState; without this, a
        // failure in the selection could not be told from a lost key event.
        EXPECT_EQ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0, c.ctrl) << c.name;
        if (c.onBox) {
            // The press goes straight to the check box, not through the window's hit test, and has
            // to follow the same Ctrl rule. The cell number serves as the box number because the
            // window is not scrolled.
            window->GetBoxes()[static_cast<std::size_t>(c.clicked)]->OnLBtnDown(2, 2);
        } else {
            ClickCell(*window, c.clicked);
        }
        EXPECT_EQ(Checked(*window), c.after) << c.name;
        // Released before the next case, so a plain click never starts with Ctrl still down.
        ReleaseCtrl();
        g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(MergeItemTest, CtrlSelectionReachesCandidatesScrolledOutOfView) {
    // Sixteen candidates in 5 x 3 cells: the last sunstone stack sits in the fourth row.
    Indexes indexes = {10, 11};
    for (int i = 0; i < 13; ++i) {
        indexes.push_back(static_cast<std::uint16_t>(200 + i));
        // Each filler gets a kind of its own, 704 to 716, so none of them can join the sunstone
        // selection.
        g_gameState.AddInventoryItem(Carried(200 + i, kEmberSeed + 1 + i, 1), false);
    }
    indexes.push_back(12);
    CMergeItemWnd* window = Open(indexes);
    ASSERT_NE(window, nullptr);
    // Sixteen candidates need a fourth row and three are visible. The window stays at the top, so
    // stack 12, the sixteenth, is out of sight when Ctrl selects it.
    ASSERT_EQ(window->GetMaxFirstRow(), 1);
    HoldCtrl(true);
    ClickCell(*window, 0);
    EXPECT_EQ(Checked(*window), (Indexes{10, 11, 12}));
}

TEST_F(MergeItemTest, OkNeedsTwoCheckedAndSendsThemInTheServersOrder) {
    Connect();
    CMergeItemWnd* window = Open(kMixed);
    ASSERT_NE(window, nullptr);
    // Cell 4 holds stack 12. One checked box is not enough, so OK sends nothing and answers with a
    // red line.
    ClickCell(*window, 4);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Chat(), (std::vector<std::string>{"choose two or more (red)"}));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERGEITEMWND), window) << "the window stays";

    ClickCell(*window, 0);
    ClickCell(*window, 1);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    // The packet is the command 0x096E and its whole length, 10, followed by the three indexes,
    // each in two bytes with the low byte first. The clicks came as 12, 10, 20, but the list order
    // 10, 20, 12 is sent. Stacks of two different kinds go out together.
    EXPECT_EQ(Sent(), (Bytes{0x6E, 0x09, 10, 0, 10, 0, 20, 0, 12, 0}));
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERGEITEMWND), window) << "open until the result";

    for (const int command : {CMD_CANCEL, CMD_CLOSE}) {
        window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        // Both commands send the two bytes of 0x0974 and nothing more; the boxes checked above do
        // not appear in it.
        EXPECT_EQ(Sent(), (Bytes{0x74, 0x09})) << command;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERGEITEMWND), nullptr) << command;
        g_windowMgr.ProcessInput();
        // Opened again because the command has just closed it; the next command needs a window to
        // act on.
        window = Open(kMixed);
        ASSERT_NE(window, nullptr);
    }
}

TEST_F(MergeItemTest, ASecondListReplacesTheFirst) {
    CMergeItemWnd* window = Open(kMixed);
    ASSERT_NE(window, nullptr);
    // Something is checked in the first list so that a selection surviving the second one would
    // show up below.
    ClickCell(*window, 0);
    const Indexes second = {21, 20};
    // The same window is returned, so the pointer from the first Open stays in use.
    EXPECT_EQ(Open(second), window);
    EXPECT_EQ(window->GetCandidateCount(), 2);
    ASSERT_EQ(window->GetBoxes().size(), 2u);
    EXPECT_EQ(window->GetBoxes()[0]->m_notifyId, 21);
    int boxes = 0;
    for (const UIWindow* child : window->GetChildren()) {
        boxes += dynamic_cast<const UICheckBox*>(child) != nullptr ? 1 : 0;
    }
    // Counting the children as well as GetBoxes finds old boxes that were dropped from the list
    // but still hang under the window.
    EXPECT_EQ(boxes, 2) << "the first list's boxes are gone";
    EXPECT_TRUE(Checked(*window).empty());
    EXPECT_EQ(window->HitTestCell(95, 32), -1) << "the third cell is empty now";
}

TEST_F(MergeItemTest, AMergedCountReplacesTheEntrysCountAndAnIndexNoLongerHeldAddsNothing) {
    CMergeItemWnd* window = Open(kMixed);
    ASSERT_NE(window, nullptr);
    const int entries = g_gameState.GetInventoryCount();
    // The message carries the index and the new count. Stack 11 held 6 and ends with 18, not 24:
    // the count is set, not added. The item kind and the number of entries stay as they were.
    window->SendMsg(nullptr, UIM_UPDATE, 11, 18, 0, 0);
    EXPECT_EQ(g_gameState.GetInventoryItem(11).count, 18);
    EXPECT_EQ(g_gameState.GetInventoryItem(11).GetItemId(), kSunstone);
    EXPECT_EQ(g_gameState.GetInventoryCount(), entries);
    // Nothing is carried at index 99, and the update must not create an entry there. Looking it up
    // still returns a record, with a count of 0.
    window->SendMsg(nullptr, UIM_UPDATE, 99, 40, 0, 0);
    EXPECT_EQ(g_gameState.GetInventoryCount(), entries) << "no empty entry appears at 99";
    EXPECT_EQ(g_gameState.GetInventoryItem(99).count, 0);
}

// The list and result packets through the game dispatch: the list makes the window, which
// the manager draws; each result closes it, and a merge gives the entry its new count.
TEST_F(MergeItemTest, TheServersListMakesTheWindowAndEachResultClosesIt) {
    struct Case {
        BYTE result;
        std::vector<std::string> chat;
        int count; // of stack 10 afterwards
    };
    // Result 0 sets stack 10 to the merged 18, the sum of 5, 6 and 7. Results 1 and 2 each write
    // their own red line, and 3 closes the window without a word; in these three the stack keeps
    // its 5.
    const Case cases[] = {
        {0, {"merged"}, 18}, {1, {"merge refused (red)"}, 5}, {2, {"merge failed (red)"}, 5}, {3, {}, 5}};
    for (const Case& c : cases) {
        testsupport::DispatchHarness harness;
        // The harness runs a fresh client in a folder of its own: the texts and the
        // inventory again, there.
        LoadTexts(&harness.Env());
        Carry();
        harness.Arrive(PacketBuilder(0x096D, true).U16(10).U16(11).U16(12).Build());
        harness.Dispatch();
        auto* window = dynamic_cast<CMergeItemWnd*>(g_windowMgr.GetWindow(WID_MERGEITEMWND));
        ASSERT_NE(window, nullptr) << int(c.result);
        EXPECT_EQ(window->GetCandidateCount(), 3);
        g_windowMgr.RenderWindows();
        EXPECT_GT(CountDrawn(*window), 0);
        EXPECT_EQ(window->GetBoxes()[2]->m_disabled, 0) << "a held candidate's box is live";

        // Drops any lines written before the result arrives, so the comparison below sees the
        // result's line alone.
        Chat();
        // The count of 18 is in the packet for every result, so the failing cases show that it is
        // ignored unless the result is 0.
        harness.Arrive(PacketBuilder(0x096F).U16(10).U16(18).U8(c.result).Build());
        harness.Dispatch();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERGEITEMWND), nullptr) << int(c.result);
        EXPECT_EQ(Chat(), c.chat) << int(c.result);
        EXPECT_EQ(g_gameState.GetInventoryItem(10).count, c.count) << int(c.result);
        EXPECT_EQ(g_gameState.GetInventoryItem(10).GetItemId(), kSunstone) << int(c.result);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(MergeItemTest, TheWindowWithFiveCandidatesTwoCheckedLooksAsItDid) {
    // The pictures and the items' resource names are all in place before Open, which makes the
    // window and draws it for the first time.
    const std::string ui(kUIFolder);
    const std::string parts = ui + "basic_interface\\";
    // The body colour: chip (2, 2) of the skin's colour chart.
    std::vector<DWORD> chips = Plain(32, 8, 0xFF808080u);
    chips[2 * 32 + 2] = 0xFFE4E8F0u;
    m_env.WriteData("texture\\" + ui + "colorchip.bmp", WriteBmp24(32, 8, chips));
    WriteBitmap(parts + "titlebar_left.bmp", 12, 17, Plain(12, 17, 0xFF506890u));
    WriteBitmap(parts + "titlebar_mid.bmp", 5, 17, Plain(5, 17, 0xFF7088B0u));
    WriteBitmap(parts + "titlebar_right.bmp", 12, 17, Plain(12, 17, 0xFF506890u));
    WriteBitmap(parts + "btnbar_left2.bmp", 12, 30, Plain(12, 30, 0xFFC8CCD8u));
    WriteBitmap(parts + "btnbar_mid2.bmp", 5, 30, Plain(5, 30, 0xFFD8DCE8u));
    WriteBitmap(parts + "btnbar_right2.bmp", 12, 30, Plain(12, 30, 0xFFC8CCD8u));
    WriteBitmap(parts + "itemwin_mid.bmp", 34, 34, Framed(34, 34, 0xFFE8E8F0u, 0xFFA0A0B8u));
    WriteBitmap(parts + "sys_close_off.bmp", 11, 11, Plain(11, 11, 0xFFC04040u));
    WriteBitmap(parts + "sys_close_on.bmp", 11, 11, Plain(11, 11, 0xFFE06060u));
    // Each button needs three pictures, one with no suffix and one each for "_a" and "_b".
    for (const char* state : {"", "_a", "_b"}) {
        WriteBitmap(ui + "btn_ok" + state + ".bmp", 42, 20, Framed(42, 20, 0xFF4080C0u, 0xFF204060u));
        WriteBitmap(ui + "btn_cancel" + state + ".bmp", 42, 20, Framed(42, 20, 0xFFC08040u, 0xFF604020u));
    }
    WriteBitmap(ui + "btn_resize.bmp", 16, 16, Framed(16, 16, 0xFF909090u, 0xFF505050u));
    WriteBitmap(ui + "checkbox_0.bmp", 12, 12, Framed(12, 12, 0xFFFFFFFFu, 0xFF404040u));
    WriteBitmap(ui + "checkbox_1.bmp", 12, 12, Framed(12, 12, 0xFF40A040u, 0xFF404040u));
    const struct {
        int id;
        const char* name;
        DWORD colour;
    } icons[] = {{kSunstone, "sunstone", 0xFFE0B040u},
                 {kFrostShard, "frost_shard", 0xFF80C0F0u},
                 {kEmberSeed, "ember_seed", 0xFFE06030u}};
    for (const auto& icon : icons) {
        // The resource name links an item id to its picture: the file has the same name in the
        // item folder.
        g_itemDescTable[icon.id].identifiedResourceName = icon.name;
        WriteBitmap(ui + "item\\" + icon.name + ".bmp", 24, 24, Framed(24, 24, icon.colour, 0xFF302010u));
    }
    CMergeItemWnd* window = Open({10, 20, 11, 30, 12});
    ASSERT_NE(window, nullptr);
    // Cells 0 and 2 hold stacks 10 and 11, both sunstones, so the picture shows checked and
    // unchecked boxes side by side.
    ClickCell(*window, 0);
    ClickCell(*window, 2);
    // Open has already drawn the window once, before the clicks, so it is drawn again in full for
    // the comparison.
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/merge_item_window.png", {3, 80, false}));
}

} // namespace
