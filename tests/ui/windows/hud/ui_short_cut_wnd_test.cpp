// The short-cut bar and the quick slots through the real window framework: hit tests,
// drops and drags through the game mode, the refresh from the game state's table, using a
// slot by its content, rows, and the manager's hot keys reaching a slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "short_cut_fixture.h"
#include "support/dispatch_harness.h"
#include "support/fake_mode.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/hud/short_cut_slots.h"
#include "ui/windows/items/ui_item_base_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;
using shortcuttest::ShortCutTest;
using testsupport::FakeMode;

// Drives the short-cut bar and the quick slots by hit tests, drags, messages and hot keys. Tests
// fill g_gameState.m_shortCutSlots with Put() and then open the bar, whose refresh turns that
// table into the slots GetSlots() returns; the two can differ, so several tests check both. Drags
// run in a real game mode, because it holds the drag and handles a drop over no window. Using a
// slot runs in a fake mode that notes the requests it is sent and answers message boxes. Inventory
// items and skills must be in the game state before the refresh, or their slots show empty.
constexpr std::uint8_t kItem = 0;
// The first value of a slot, followed by its id and level: {kSkill, 28, 3} is skill 28 at level 3.
// Item slots have 0 as their level.
constexpr std::uint8_t kSkill = 1;

// Runs the body in a fake game mode that answers a message box with yes or no; the
// requests the mode was sent, and whether a box asked.
std::vector<Request> InFakeGame(const std::function<void()>& body, bool answerYes, bool* asked) {
    std::vector<Request> requests;
    testsupport::FakeModeScript script;
    script.body = [&](FakeMode&) { body(); };
    // Keeps the message and its first two parameters. These are copied as plain values, so a
    // pointer among them should be read while the message is handled, not from the returned list.
    script.onMessage = [&](FakeMode&, const FakeMode::Message& m) { requests.push_back({m.message, m.a, m.b}); };
    script.update = [&](FakeMode&) {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        // Answers the last message box only while it is the modal window, so another modal window
        // is not sent the command.
        if (box != nullptr && g_windowMgr.GetModalWindow() == box) {
            // The flag is set to true but not to false here, so the caller must clear it before
            // each run. A null pointer means the caller does not care.
            if (asked != nullptr) {
                *asked = true;
            }
            box->SendMsg(nullptr, UIM_COMMAND, answerYes ? CMD_YES : CMD_NO, 0, 0, 0);
        }
        g_windowMgr.ProcessInput();
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    // Taken away again after the run, so that a later InGameMode() gets the real game mode.
    testsupport::ClearFakeModes();
    return requests;
}

// The item events (0x8AE, sub-id 901) of a recording file, in order.
std::vector<std::vector<BYTE>> RecordedItemEvents(const std::string& path) {
    constexpr WORD kUIEvent = 0x8AE;
    constexpr int kItemEvent = 901;
    std::vector<std::vector<BYTE>> events;
    CReplayMgr file;
    if (!file.Open(path, REPLAY_OPEN_READ)) {
        // A file that cannot be opened gives an empty list, which the caller's check of the event
        // count then reports.
        return events;
    }
    file.SetState(REPLAY_PLAY);
    file.Rewind();
    // With the play clock at the largest 32-bit signed value the recorded times hold no packet
    // back, so the loop reads through to the end without waiting.
    file.m_playClock = 0x7FFFFFFF;
    std::vector<BYTE> packet;
    WORD id = 0;
    while (file.NextPacket(packet, id)) {
        // The size is tested first so that bytes 2 and 3 can be read. They hold the sub-id with
        // the low byte first: 0x85 and 0x03 give 133 + 768 = 901.
        if (id == kUIEvent && packet.size() > 6 && (packet[2] | packet[3] << 8) == kItemEvent) {
            events.push_back(packet);
        }
    }
    return events;
}

std::int32_t I32At(const std::vector<BYTE>& bytes, std::size_t at) {
    // Low byte first: C2 01 00 00 gives 194 + 256 = 450. The top byte is made unsigned before its
    // shift, so that a negative value does not shift into the sign bit of an int. at() throws when
    // the packet is too short.
    return static_cast<std::int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

TEST_F(ShortCutTest, StartUpRegistrationReplacesThePlaceholdersOfBothBars) {
    UIShortCutWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWidth(), 280);
    EXPECT_EQ(bar->GetRows(), 1);
    ASSERT_NE(bar->GetGrip(), nullptr);
    // The grip sits 15 from the right edge, here at 280 - 15 = 265.
    EXPECT_EQ(bar->GetGrip()->GetX(), bar->GetWidth() - 15);
    EXPECT_NE(QuickSlots(), nullptr) << "shown with the bar";
}

TEST_F(ShortCutTest, HitTestsFindColumnsAndRowsAndMissTheEdgesAndGaps) {
    UIShortCutWnd* bar = Bar(2);
    ASSERT_EQ(bar->GetRows(), 2);
    struct Case {
        int x, y;
        int column;
        int hoveredRow;
        int page;
    };
    // Columns repeat every 29 and rows every 33. x 30 is still column 0, 31 falls in the gap and
    // 33 is already column 1. At y 65 the column and page of row 1 are still found although no row
    // is hovered, and at 66 nothing is hit.
    const Case cases[] = {
        {10, 10, 0, 0, 0},
        {30, 10, 0, 0, 0},
        {31, 10, -1, 0, 0},
        {33, 10, 1, 0, 0},
        {261, 10, 8, 0, 0},
        {262, 10, -1, -1, 0},
        {3, 10, -1, -1, 0},
        {10, 3, -1, -1, 0},
        {10, 40, 0, 1, 1},
        {10, 62, 0, 1, 1},
        {10, 65, 0, -1, 1},
        {10, 66, -1, -1, 0},
        // The gap below row 0: the page is row 0's, no row is hovered.
        {10, 35, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // HitTestSlot() writes the page as well as returning the column. Starting from 0 shows
        // that a 1 came from this hit and not from the case before.
        g_gameState.m_shortCutPage = 0;
        EXPECT_EQ(bar->HitTestSlot(c.x, c.y), c.column) << c.x << "," << c.y;
        EXPECT_EQ(bar->GetHoveredRow(), c.hoveredRow) << c.x << "," << c.y;
        EXPECT_EQ(g_gameState.m_shortCutPage, c.page) << c.x << "," << c.y;
    }
    // Slot 10 is 1 * 9 + 1, so it lies in row 1, column 1. Slot 18 would open row 2, which a bar
    // of two rows does not have, and its x is -1.
    EXPECT_EQ(bar->GetSlotPos(10).x, 34);
    EXPECT_EQ(bar->GetSlotPos(10).y, 37);
    EXPECT_EQ(bar->GetSlotPos(18).x, -1) << "row 2 is not shown";

    UIQuikSlotWnd* slots = QuickSlots();
    ASSERT_NE(slots, nullptr);
    // Each entry is x, y and the expected slot. There are two quick slots, so x 60, where a third
    // would be, misses.
    const int quick[][3] = {{10, 10, 0}, {31, 10, -1}, {40, 10, 1}, {40, 24, -1}, {40, -1, -1}, {60, 10, -1}};
    for (const auto& c : quick) {
        EXPECT_EQ(slots->HitTestSlot(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    }
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(1), 34);
}

TEST_F(ShortCutTest, SkillDropsMoveTheSameLevelDuplicateAnotherAndEmptyTheSlotWhenDraggedOff) {
    Learn(28, 5);
    // Gives skill 28 a level that can be chosen. Without it the refresh would replace the saved
    // level 3 with the skill's own level 5.
    g_gameState.SetSkillUseLevel(28, 1);
    Put(0, kSkill, 28, 3);
    InGameMode([&](CGameMode& mode) {
        UIShortCutWnd* bar = Bar();
        // Slot 0 dragged to column 4: moved.
        mode.BeginSkillDrag(shortcut::kFromShortCut, 28, "SK_28", 3, 0);
        // The drop point is on the screen: with the bar's left edge at 100, x 226 is 126 in the
        // bar, which is 10 into column 4.
        EXPECT_TRUE(g_windowMgr.DropAt(100 + 4 * 29 + 10, 310, &mode.m_drag));
        EXPECT_EQ(bar->GetSlots()[0], SShortCutSlot());
        EXPECT_EQ(bar->GetSlots()[4], (SShortCutSlot{kSkill, 28, 3}));
        // From the skill list at another level onto column 5: a second slot.
        mode.BeginSkillDrag(3, 28, "SK_28", 5, -1);
        // Level 5 differs from the 3 in slot 4, so the drop adds a slot instead of moving that
        // one. The -1 says that the drag did not start from a bar slot.
        g_windowMgr.DropAt(100 + 5 * 29 + 10, 310, &mode.m_drag);
        EXPECT_EQ(bar->GetSlots()[4], (SShortCutSlot{kSkill, 28, 3}));
        EXPECT_EQ(bar->GetSlots()[5], (SShortCutSlot{kSkill, 28, 5}));
        // Slot 5 dragged off the bar: emptied.
        mode.BeginSkillDrag(shortcut::kFromShortCut, 28, "SK_28", 5, 5);
        mode.SendMsg(MM_DROP_HELD, 620, 300, 0, 0); // over no window
        EXPECT_EQ(bar->GetSlots()[5], SShortCutSlot());
        // The emptied slot must reach the game state's table too, or the next refresh would bring
        // the skill back.
        EXPECT_EQ(g_gameState.m_shortCutSlots[5], SShortCutSlot());
        // An unknown skill is not taken.
        mode.BeginSkillDrag(3, 99, "SK_99", 1, -1);
        g_windowMgr.DropAt(100 + 6 * 29 + 10, 310, &mode.m_drag);
        EXPECT_EQ(bar->GetSlots()[6], SShortCutSlot());
    });
}

// While a replay is recorded, the skill dragged off the bar and the potion let go on it are
// both written as the bar's item events; played back, the bar loses the skill and takes
// the potion as it did.
TEST_F(ShortCutTest, DropsOffAndOnTheBarAreRecordedAndPlayedBackToTheSameSlots) {
    Learn(28, 5);
    Put(0, kSkill, 28, 3);
    g_gameState.AddInventoryItem(Carried(4, 501, 0, 1), false);
    std::filesystem::create_directories("Replay");
    // The replay manager and file list are global. They are dropped before and after the test so
    // that it neither starts from nor leaves behind an old recording state.
    DestroyReplayMgr();
    DestroyReplayFileList();
    constexpr POINT kOffTheBar{620, 450};
    // Relative to the bar, unlike kOffTheBar, which is a screen point. The recorded events hold
    // the points in these same forms.
    const POINT onColumn2{2 * 29 + 10, 10};
    std::vector<std::vector<BYTE>> events;
    SShortCutSlot recorded[2];
    SShortCutSlot played[2];
    InGameMode([&](CGameMode& mode) {
        UIShortCutWnd* bar = Bar();
        UIItemWnd* inventory = OpenInventory();
        // A failed ASSERT here leaves the lambda and not the test, so the checks after
        // InGameMode() still run; the event count is what stops them.
        ASSERT_NE(inventory, nullptr);
        inventory->Move(360, 60);
        GetReplayFileList()->SetName("bar");
        mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
        ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
        PressAt(bar->GetX() + 10, bar->GetY() + 10);
        ReleaseAt(mode, kOffTheBar.x, kOffTheBar.y);
        PressAt(inventory->GetX() + UIItemBaseWnd::kGridLeft + 16, inventory->GetY() + UIItemBaseWnd::kGridTop + 16);
        ReleaseAt(mode, bar->GetX() + onColumn2.x, bar->GetY() + onColumn2.y);
        // Copied while the bar is in use, since the comparison happens after the game mode has
        // ended.
        recorded[0] = bar->GetSlots()[0];
        recorded[1] = bar->GetSlots()[2];
        // The recording is stopped before its file is read back.
        mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
        events = RecordedItemEvents("Replay\\bar.rrf");

        // The bar as it was when the recording began, then the recorded events played.
        Put(0, kSkill, 28, 3);
        g_gameState.m_shortCutSlots[2] = SShortCutSlot();
        // Makes the bar take over the restored table. Otherwise its own slots would still show the
        // result of the recording and the playback would prove nothing.
        bar->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        // Waiting during playback moves the test's clock on instead of taking real time.
        ASSERT_TRUE(testsupport::PlayBackThrough(mode, events, [this](DWORD ms) { m_clock.Advance(ms); }));
        played[0] = bar->GetSlots()[0];
        played[1] = bar->GetSlots()[2];
    });
    DestroyReplayMgr();
    DestroyReplayFileList();
    EXPECT_EQ(recorded[0], SShortCutSlot()) << "the skill left the bar";
    EXPECT_EQ(recorded[1], (SShortCutSlot{kItem, 501, 0})) << "the potion took column 2";
    ASSERT_EQ(events.size(), 2u);
    // The last value is the skill's id for the first event but the item's inventory index, 4, for
    // the second; the slot that results holds the item id 501.
    const struct {
        int window, x, y, source, id;
    } expected[] = {
        {WID_SHORTCUTWND, kOffTheBar.x, kOffTheBar.y, shortcut::kFromShortCut, 28},
        {WID_SHORTCUTWND, onColumn2.x, onColumn2.y, 1, 4},
    };
    // After the first 6 bytes come five 32-bit values, at 6, 10, 14, 18 and 22.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(I32At(events[i], 6), expected[i].window) << i;
        EXPECT_EQ(I32At(events[i], 10), expected[i].x) << i << ": the point as the bar was given it";
        EXPECT_EQ(I32At(events[i], 14), expected[i].y) << i;
        EXPECT_EQ(I32At(events[i], 18), expected[i].source) << i;
        EXPECT_EQ(I32At(events[i], 22), expected[i].id) << i;
    }
    EXPECT_EQ(played[0], recorded[0]) << "played back, the skill leaves the bar again";
    EXPECT_EQ(played[1], recorded[1]) << "played back, the potion takes column 2 again";
}

TEST_F(ShortCutTest, ItemDropsTakeUsableIdentifiedItemsAndAnItemDraggedOffStays) {
    struct Case {
        const char* name;
        int type;
        std::uint32_t location;
        bool identified;
        int source;
        bool taken;
    };
    const Case cases[] = {
        {"potion", 0, 0, true, 1, true},         {"arrow", 10, 0, true, 1, true},
        {"weapon", 4, 2, true, 1, true},         {"weapon without place", 4, 0, true, 1, false},
        {"unidentified", 0, 0, false, 1, false}, {"card", 6, 0, true, 1, false},
        {"etc", 3, 0, true, 1, false},           {"from storage", 0, 0, true, shortcut::kFromStorage, false},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        // The id follows from the type, so the arrow is 710. The potion and the storage item share
        // 700, which is why the slot is emptied before each drop: a leftover would look like a
        // fresh take.
        SItemRecord item = Carried(9, 700 + c.type, c.type, 2);
        item.location = c.location;
        item.identified = c.identified ? 1 : 0;
        g_gameState.AddInventoryItem(item, false);
        g_gameState.m_shortCutSlots[2] = SShortCutSlot();
        InGameMode([&](CGameMode& mode) {
            Bar();
            mode.BeginItemDrag(c.source, item, 2, -1);
            g_windowMgr.DropAt(100 + 2 * 29 + 10, 310, &mode.m_drag);
        });
        const SShortCutSlot expected = c.taken ? SShortCutSlot{kItem, 700u + c.type, 0} : SShortCutSlot();
        EXPECT_EQ(g_gameState.m_shortCutSlots[2], expected) << c.name;
    }
    // A bar item dragged off the bar is kept.
    g_gameState.ClearInventory();
    g_gameState.AddInventoryItem(Carried(9, 710, 10, 2), false);
    Put(2, kItem, 710, 0);
    InGameMode([&](CGameMode& mode) {
        UIShortCutWnd* bar = Bar();
        // The item has to be carried for the refresh to show it, and the press below needs a
        // filled slot to start a drag.
        ASSERT_EQ(bar->GetSlots()[2].id, 710u);
        bar->OnLBtnDown(2 * 29 + 10, 10);
        EXPECT_EQ(mode.m_drag.source, shortcut::kFromShortCut);
        mode.SendMsg(MM_DROP_HELD, 620, 300, 0, 0); // over no window
        // The same gesture empties a skill slot; an item stays where it was.
        EXPECT_EQ(bar->GetSlots()[2].id, 710u);
    });
}

TEST_F(ShortCutTest, TheRefreshDropsMissingItemsAndKeepsChosenLevelsWithinTheSkills) {
    Learn(28, 5);
    Learn(5, 7);
    g_gameState.SetSkillUseLevel(28, 1);
    g_gameState.AddInventoryItem(Carried(3, 501, 0, 4), false);
    Put(0, kItem, 502, 0);  // not carried
    Put(1, kItem, 501, 0);  // carried
    Put(2, kSkill, 28, 10); // above the skill's level 5
    Put(3, kSkill, 5, 2);   // its level is the skill's own
    Put(4, kSkill, 77, 1);  // not known
    Put(UIQuikSlotWnd::kFirstTableSlot, kSkill, 28, 10);
    UIShortCutWnd* bar = Bar();
    UIQuikSlotWnd* slots = QuickSlots();
    ASSERT_NE(slots, nullptr);
    // Saved level 10 is cut to the skill's 5, and skill 5, with no level to choose, shows its own
    // 7 instead of the saved 2. The item that is not carried and the unknown skill show as empty
    // slots.
    const SShortCutSlot shown[] = {{}, {kItem, 501, 0}, {kSkill, 28, 5}, {kSkill, 5, 7}, {}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar->GetSlots()[i], shown[i]) << i;
    }
    EXPECT_EQ(g_gameState.m_shortCutSlots[0], (SShortCutSlot{kItem, 502, 0})) << "the table keeps the entry";
    EXPECT_EQ(g_gameState.m_shortCutSlots[2], (SShortCutSlot{kSkill, 28, 5})) << "the bar stores the level it shows";
    EXPECT_EQ(slots->GetSlots()[0], (SShortCutSlot{kSkill, 28, 10})) << "the quick slot keeps the saved level";
}

TEST_F(ShortCutTest, UsingASlotPicksTheSkillOrUsesOrWearsTheItemByType) {
    Learn(28, 5);
    struct Case {
        const char* name;
        int type;
        std::uint32_t location;
        std::uint32_t worn;
        bool answerYes;
        bool asks;
        std::vector<Request> requests;
    };
    // Requests name the item by its inventory index 9, not by its id 800. The order counts for the
    // worn arrow: the take-off request must come before the one that equips it.
    const std::vector<Case> cases = {
        {"potion", 0, 0, 0, true, false, {{MM_USE_ITEM, 9, 0}}},
        {"arrow worn", 10, 0x8000, 0x8000, true, false, {{MM_TAKE_OFF_ITEM, 15, 0}, {MM_EQUIP_PLAIN, 9, 0x8000}}},
        {"arrow carried", 10, 0x8000, 0, true, false, {}},
        {"cash item, yes", 18, 0, 0, true, true, {{MM_USE_ITEM, 9, 0}}},
        {"cash item, no", 18, 0, 0, false, true, {}},
        {"weapon", 4, 2, 0, true, false, {{MM_EQUIP_ITEM, 9, 2}}},
        {"weapon worn", 4, 2, 2, true, false, {}},
        {"card", 6, 0, 0, true, false, {}},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        SItemRecord item = Carried(9, 800, c.type, 1);
        item.location = c.location;
        item.wearLocation = c.worn;
        g_gameState.AddInventoryItem(item, false);
        Put(0, kItem, 800, 0);
        UIShortCutWnd* bar = Bar();
        // Declared anew for each case because InFakeGame() does not set it back to false.
        bool asked = false;
        const auto requests =
            InFakeGame([&] { bar->SendMsg(nullptr, UIM_USESHORTCUT, 0, 0, 0, 0); }, c.answerYes, &asked);
        EXPECT_EQ(requests, c.requests) << c.name;
        EXPECT_EQ(asked, c.asks) << c.name;
    }
    // A negative manner from the server's notice (parameter 4): the cash item is not used.
    g_gameState.ClearInventory();
    g_gameState.AddInventoryItem(Carried(9, 800, 18, 1), false);
    std::vector<BYTE> manner = testsupport::PacketBuilder(0xB0).U16(4).I32(-1).Build();
    // Puts the built packet into the connection's incoming bytes, so that DispatchPackets()
    // handles it as if the server had sent it.
    GetConnection().Unreceive(static_cast<int>(manner.size()), manner.data());
    CGameMode().DispatchPackets();
    bool asked = false;
    // The answer would be yes, so the empty list shows that the use was stopped before the
    // question, not by it.
    EXPECT_TRUE(InFakeGame([&] { Bar()->SendMsg(nullptr, UIM_USESHORTCUT, 0, 0, 0, 0); }, true, &asked).empty());
    EXPECT_FALSE(asked);
    Put(10, kSkill, 28, 3);
    UIShortCutWnd* bar = Bar(2);
    std::vector<int> levels;
    // A script of its own, because the first parameter of MM_SKILL_PICK points to a skill record,
    // which has to be read while the message is handled.
    testsupport::FakeModeScript script;
    script.body = [&](FakeMode&) { bar->SendMsg(nullptr, UIM_USESHORTCUT, 1, 1, 0, 0); };
    script.onMessage = [&](FakeMode&, const FakeMode::Message& m) {
        if (m.message == MM_SKILL_PICK) {
            levels.push_back(static_cast<int>(m.b));
            EXPECT_EQ(reinterpret_cast<const SSkillRecord*>(m.a)->skillId, 28);
        }
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    testsupport::ClearFakeModes();
    // Slot 10 was saved at level 3, but this test sets no use level for skill 28, so its own 5
    // goes out.
    EXPECT_EQ(levels, std::vector<int>{5}) << "a skill without a chosen level is used at its own";
}

TEST_F(ShortCutTest, RowsStepFromTheButtonFollowTheGripAndASmallSavedHeightKeepsOneRow) {
    UIShortCutWnd* bar = Bar();
    // The row button: up to four, then back to one and hidden.
    for (int expected : {2, 3, 4, 1}) {
        bar->SendMsg(nullptr, UIM_RESIZE_DRAG, UIShortCutWnd::kRowButton, 34, 0, 0);
        EXPECT_EQ(bar->GetRows(), expected);
        EXPECT_EQ(bar->GetHeight(), expected * 33);
    }
    EXPECT_EQ(bar->GetShow(), 0);
    // The step from four rows back to one has just hidden the bar; it is shown again for the grip
    // cases.
    g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 1);
    // The grip: less than a row changes nothing; a height of -1 counts as one row.
    struct Case {
        int height;
        int rows;
    };
    // The cases build on one another. 65 is 32 more than one row and changes nothing, 66 makes two
    // rows, and 200 stops at four. From 132, a height of 112 is less than a row away and keeps
    // four rows, though 112 / 33 is 3; 99 then gives three.
    for (const Case& c :
         {Case{33 + 32, 1}, Case{33 + 33, 2}, Case{200, 4}, Case{132 - 20, 4}, Case{132 - 33, 3}, Case{-1, 1}}) {
        bar->SendMsg(nullptr, UIM_RESIZE_DRAG, UIShortCutWnd::kGripDrag, 280, c.height, 0);
        EXPECT_EQ(bar->GetRows(), c.rows) << c.height;
        EXPECT_EQ(bar->GetGrip()->GetY(), bar->GetHeight() - 15);
    }
    // A saved height below one row restores one row, not none.
    UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_SHORTCUT];
    for (const Case& c : {Case{20, 1}, Case{99, 3}}) {
        saved = UIWindowRect();
        saved.x = 40;
        saved.y = 50;
        saved.w = 280;
        // 20 / 33 would be no rows and has to become one; 99 / 33 is exactly three.
        saved.h = c.height;
        bar->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&saved), 0, 0, 0);
        EXPECT_EQ(bar->GetRows(), c.rows) << c.height;
        EXPECT_GE(bar->GetHeight(), 33) << c.height;
        EXPECT_EQ(bar->GetX(), 40);
    }
    // The close command hides the bar.
    bar->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(bar->GetShow(), 0);
    bar->Move(12, 34);
    // Writes to the record bound last through UIM_BINDRECTINFO, which is why that step has to come
    // first.
    bar->StoreInfo();
    EXPECT_EQ(saved.x, 12);
    EXPECT_EQ(saved.h, bar->GetHeight());
}

TEST_F(ShortCutTest, TheRowKeyShowsAHiddenBarFirstAndThenStepsItsRows) {
    // The script returns the same behaviour for whatever key it is given, so the 4 passed below
    // has no meaning of its own.
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 117 end");
    UIShortCutWnd* bar = Bar();
    g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 0);
    g_windowMgr.ProcessHotKey(4);
    EXPECT_EQ(bar->GetShow(), 1);
    // The press that shows the bar must not step it as well, so it still has one row.
    EXPECT_EQ(bar->GetRows(), 1);
    g_windowMgr.ProcessHotKey(4);
    EXPECT_EQ(bar->GetRows(), 2);
}

TEST_F(ShortCutTest, TheManagersHotKeysUseTheSlotOfTheirRowAndColumn) {
    g_gameState.AddInventoryItem(Carried(9, 501, 0, 1), false);
    g_gameState.AddInventoryItem(Carried(11, 502, 0, 1), false);
    Put(3, kItem, 501, 0);
    Put(9 + 2, kItem, 502, 0);
    Bar(2);
    UseScript("function GetBehaviorOfHotKey(key, modifier) return nextBehaviour end");
    const auto requests = InFakeGame(
        [this] {
            // 3 is row 0, column 3 and 9 + 2 = 11 is row 1, column 2, which needs the second row
            // opened above. Slot 5 is empty and must add no request.
            for (int behaviour : {3, 9 + 2, 5}) {
                // Changes just the global that the script function reads when it is called, so the
                // function itself need not be defined again.
                UseScript("nextBehaviour = " + std::to_string(behaviour));
                g_windowMgr.ProcessHotKey(4);
            }
        },
        true, nullptr);
    EXPECT_EQ(requests, (std::vector<Request>{{MM_USE_ITEM, 9, 0}, {MM_USE_ITEM, 11, 0}}));
}

TEST_F(ShortCutTest, TheBalloonNamesTheHotKeyTheSkillAndItsCost) {
    Learn(28, 5);
    Learn(2039, 1);
    g_gameState.AddInventoryItem(Carried(9, 501, 0, 4), false);
    Put(0, kSkill, 28, 3);
    Put(1, kSkill, 2039, 1);
    Put(2, kItem, 501, 0);
    UIShortCutWnd* bar = Bar();
    struct Case {
        int column;
        const char* text;
    };
    // Slot 0 was saved at level 3, but no use level is set for the skill, so the balloon names its
    // own level 5. An empty slot still shows its key.
    for (const Case& c : {Case{0, "F1 Skill 28 Use Lv 5 (Sp : 50)"}, Case{1, "F2 Skill 2039 Use Lv 1 (Sp : 10%)"},
                          Case{2, "F3 "}, Case{3, "F4"}}) {
        std::string shown;
        testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode& mode) {
            bar->OnMouseHover(c.column * 29 + 10, 10);
            // Read while the mode is running, since the balloon belongs to it. With no balloon the
            // text stays empty and the check below fails.
            if (mode.m_balloon != nullptr) {
                for (const std::string& line : mode.m_balloon->GetLines()) {
                    shown += line;
                }
            }
        });
        if (c.column == 2) {
            // rfind() from position 0 tests for a prefix: the item's balloon must begin with its
            // key, and the text after that is left open.
            EXPECT_EQ(shown.rfind(c.text, 0), 0u) << shown;
        } else {
            EXPECT_EQ(shown, c.text);
        }
        EXPECT_EQ(bar->GetHoveredColumn(), c.column);
    }
}

} // namespace
