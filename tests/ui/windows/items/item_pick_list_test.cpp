// The repair, make-target and weapon-refine lists: rows from their list packets through
// the real game mode, OK and the double click answering alike, the repair request carrying
// its entry unchanged, the cancels, a second weapon list appending, and the replay state
// with its recorded selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_list_box.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_pick_list_wnd.h"
#include "ui/windows/items/ui_make_target_process_wnd.h"

namespace {

using itemtest::Request;
using testsupport::PacketBuilder;

// Supplies the item names and the list packets for the three pick lists. Feed sends a packet
// through the game mode's own dispatch, List finds the window it made, and ClickRow selects a row
// before the test answers.
class ItemPickListTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{424, "Nothing to choose"}, {425, "Make"}, {812, "Repair"}, {910, "Refine"}});
        // These are the item ids the packets below use. The unidentified name differs from the
        // identified one, so a row built from the wrong name fails the comparison.
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{
                 {1201, "Knife"}, {1202, "Cutter"}, {1203, "Main Gauche"}, {1001, "Star Dust"}}) {
            ITEM_DESC desc;
            desc.identifiedDisplayName = std::string(name);
            desc.unidentifiedDisplayName = std::string("Unknown");
            g_itemDescTable[id] = desc;
        }
    }
    // The replay link and the item tables are global. Without the reset, the playback state set by
    // the last test here would reach later tests.
    void TearDown() override {
        SetReplayUILink(ReplayUILink());
        ResetItemTextTables();
        ItemWindowTest::TearDown();
    }
    // A repair entry: index, item id, then 17 bytes of its own.
    static std::vector<BYTE> RepairEntry(std::int16_t index, std::uint32_t itemId, BYTE fill) {
        // An entry takes 2 + 4 + 17 = 23 bytes. The tail counts up from the fill, so 0x10 gives
        // 0x10 to 0x20, and a lost or shifted byte shows in the comparison.
        PacketBuilder entry = PacketBuilder::Entry();
        entry.I16(index).U32(itemId);
        for (int i = 0; i < 17; ++i) {
            entry.U8(static_cast<BYTE>(fill + i));
        }
        return entry.Build();
    }
    // The tails do not overlap (0x10 to 0x20, 0x40 to 0x50, 0x70 to 0x80), so bytes sent from the
    // wrong row are noticed. No entry's index equals its own row number either, which tells the
    // two apart.
    static std::vector<BYTE> RepairList() {
        return PacketBuilder(0x1FC, true)
            .Bytes(RepairEntry(2, 1201, 0x10))
            .Bytes(RepairEntry(5, 1202, 0x40))
            .Bytes(RepairEntry(7, 1203, 0x70))
            .Build();
    }
    // One entry of the same 23-byte size as a repair entry. The tail is zero because the tests
    // look only at the index and the name.
    static std::vector<BYTE> WeaponList(std::int16_t index, std::uint32_t itemId) {
        return PacketBuilder(0x221, true).I16(index).U32(itemId).Zeros(17).Build();
    }
    // Entries here are 4 + 12 = 16 bytes and start with the item id; they carry no index.
    static std::vector<BYTE> MakeList() {
        return PacketBuilder(0x18D, true).U32(1001).Zeros(12).U32(1201).Zeros(12).Build();
    }
    // Puts the bytes back into the connection as if they had just been received, then lets the
    // mode dispatch them, so the real packet handler makes the window. The copy is there because
    // the packet is const and the call is given a pointer to writable bytes.
    static void Feed(CGameMode& mode, const std::vector<BYTE>& packet) {
        std::vector<BYTE> copy = packet;
        GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
        mode.DispatchPackets();
    }
    // Gives null both when the window is not open and when it is not a pick list, so tests check
    // the result before using it.
    static UIItemPickListWnd* List(int id) { return dynamic_cast<UIItemPickListWnd*>(g_windowMgr.GetWindow(id)); }
    // Selects a row the way a click does.
    static void ClickRow(UIItemPickListWnd& window, int row) {
        // The point lies 3 pixels below the row's top edge: row 0 is pressed at y = 3, row 1 at
        // the row height plus 3.
        window.GetList()->OnLBtnDown(5, row * window.GetList()->m_rowHeight + 3);
    }
};

TEST_F(ItemPickListTest, TheListPacketsMakeTheRealWindowsWithANameRowPerEntry) {
    InGameMode([&](CGameMode& mode) {
        Feed(mode, RepairList());
        Feed(mode, WeaponList(3, 1202));
        Feed(mode, MakeList());
        UIItemPickListWnd* repair = List(WID_ITEMREPAIRWND);
        UIItemPickListWnd* weapon = List(WID_WEAPONREFINEWND);
        UIItemPickListWnd* make = List(WID_MAKETARGETLISTWND);
        ASSERT_NE(repair, nullptr);
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(make, nullptr);
        // Rows keep the order of the packet entries and show the identified names.
        EXPECT_EQ(repair->GetList()->GetRows(), (std::vector<std::string>{"Knife", "Cutter", "Main Gauche"}));
        EXPECT_EQ(weapon->GetList()->GetRows(), (std::vector<std::string>{"Cutter"}));
        EXPECT_EQ(make->GetList()->GetRows(), (std::vector<std::string>{"Star Dust", "Knife"}));
        EXPECT_EQ(repair->GetWidth(), 280);
        EXPECT_EQ(repair->GetHeight(), 150);
        EXPECT_EQ(repair->GetList()->GetX(), 12);
        // The list is 256 wide and starts at 12, so it ends at 268 and leaves the same 12 pixels
        // on the right.
        EXPECT_EQ(repair->GetList()->GetWidth(), 280 - 24);
        EXPECT_EQ(repair->GetDefaultCommand(), CMD_OK);
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(repair->IsInvalidated()) << "drawn";
    });
}

// Each list is answered twice on a fresh connection, first by OK and then by a double click. The
// bytes sent and the chosen target are kept per way and must be equal.
TEST_F(ItemPickListTest, ADoubleClickOnARowAnswersAsOkWithThatRow) {
    struct Case {
        const char* name;
        std::vector<BYTE> packet;
        int windowId;
    };
    const Case cases[] = {
        {"repair", RepairList(), WID_ITEMREPAIRWND},
        {"weapon", PacketBuilder(0x221, true).I16(3).U32(1201).Zeros(17).I16(9).U32(1202).Zeros(17).Build(),
         WID_WEAPONREFINEWND},
        {"make", MakeList(), WID_MAKETARGETLISTWND},
    };
    for (const Case& c : cases) {
        std::vector<std::string> answers[2];
        int targets[2] = {0, 0};
        for (int way = 0; way < 2; ++way) {
            ConnectServer();
            InGameMode([&](CGameMode& mode) {
                // Drains what was sent before the packet, so the next Received call returns the
                // answer alone.
                Received();
                Feed(mode, c.packet);
                UIItemPickListWnd* window = List(c.windowId);
                ASSERT_NE(window, nullptr) << c.name;
                if (way == 0) {
                    ClickRow(*window, 1);
                    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                } else {
                    // The press of the double click selects the row, the double click answers.
                    ClickRow(*window, 1);
                    window->GetList()->OnLBtnDblClk(5, window->GetList()->m_rowHeight + 3);
                }
                answers[way].push_back(Received());
                EXPECT_EQ(g_windowMgr.GetWindow(c.windowId), nullptr) << c.name << " closes";
                // This window matters for the make list, which hands its choice on to it. Where it
                // does not exist the target stays 0 both times, so the comparison below still
                // holds. The closed list's position is read before the input pass that follows.
                if (auto* process =
                        dynamic_cast<UIMakeTargetProcessWnd*>(g_windowMgr.GetWindow(WID_MAKETARGETPROCESSWND))) {
                    targets[way] = process->GetTarget();
                    EXPECT_EQ(process->GetX(), window->GetX()) << "on the list's place";
                    EXPECT_EQ(process->GetY(), window->GetY());
                }
                g_windowMgr.ProcessInput();
            });
            DestroyConnection();
        }
        EXPECT_EQ(answers[0], answers[1]) << c.name;
        EXPECT_EQ(targets[0], targets[1]) << c.name;
        if (c.windowId == WID_WEAPONREFINEWND) {
            // The packet id 0x0222 and the 32-bit index 9 are both little-endian, giving 2202 and
            // 09000000. The index comes from the second entry and is not the row number 1.
            EXPECT_EQ(answers[0], (std::vector<std::string>{"2202"
                                                            "09000000"}))
                << "the second row's index";
        }
        if (c.windowId == WID_MAKETARGETLISTWND) {
            EXPECT_EQ(targets[0], 1201);
            EXPECT_EQ(answers[0], (std::vector<std::string>{""})) << "the list itself sends nothing";
        }
    }
}

// The request is the id 0x01FD, sent as fd01, followed by the 23 bytes of the entry: 0500 for
// index 5, b2040000 for item 1202, then 0x40 to 0x50.
TEST_F(ItemPickListTest, TheSecondRepairRowIsSentWithItsEntryUnchanged) {
    ConnectServer();
    InGameMode([&](CGameMode& mode) {
        Received();
        Feed(mode, RepairList());
        UIItemPickListWnd* window = List(WID_ITEMREPAIRWND);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetRowCount(), 3);
        ClickRow(*window, 1);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        const std::vector<BYTE> entry = RepairEntry(5, 1202, 0x40);
        EXPECT_EQ(Received(), "fd01" + testsupport::ToHex(std::string(entry.begin(), entry.end())));
    });
}

TEST_F(ItemPickListTest, CancelAndOkOnAnEmptyListSendTheirRefusals) {
    struct Case {
        const char* name;
        int windowId;
        int command;
        std::string packet;
    };
    // Two hex digits make a byte, so 32 zeros stand for 16 bytes.
    const std::string zeros16(32, '0');
    // A refusal keeps the size of a normal request. For repair, the index is ffff (-1), followed
    // by 42 digits, the 21 zero bytes of item id and tail. For the weapon list, the 32-bit index
    // is -1. OK on an empty make list is the exception: it closes the window and sends nothing.
    const Case cases[] = {
        {"repair cancel", WID_ITEMREPAIRWND, CMD_CANCEL, "fd01ffff" + std::string(42, '0')},
        {"repair empty OK", WID_ITEMREPAIRWND, CMD_OK, "fd01ffff" + std::string(42, '0')},
        {"weapon cancel", WID_WEAPONREFINEWND, CMD_CANCEL, "2202ffffffff"},
        {"weapon empty OK", WID_WEAPONREFINEWND, CMD_OK, "2202ffffffff"},
        {"make cancel", WID_MAKETARGETLISTWND, CMD_CANCEL, "8e01" + zeros16},
        {"make empty OK", WID_MAKETARGETLISTWND, CMD_OK, ""},
    };
    for (const Case& c : cases) {
        ConnectServer();
        InGameMode([&](CGameMode&) {
            Received();
            // Made directly and not through a packet, so the list has no rows and OK has nothing
            // selected.
            UIWindow* window = g_windowMgr.MakeWindow(c.windowId);
            ASSERT_NE(window, nullptr) << c.name;
            window->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            EXPECT_EQ(Received(), c.packet) << c.name;
            EXPECT_EQ(g_windowMgr.GetWindow(c.windowId), nullptr) << c.name << " closes";
            g_windowMgr.ProcessInput();
        });
        DestroyConnection();
    }
}

TEST_F(ItemPickListTest, ASecondWeaponListAppendsAndASecondRepairListReplaces) {
    InGameMode([&](CGameMode& mode) {
        Feed(mode, WeaponList(3, 1201));
        Feed(mode, WeaponList(4, 1203));
        UIItemPickListWnd* weapon = List(WID_WEAPONREFINEWND);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetList()->GetRows(), (std::vector<std::string>{"Knife", "Main Gauche"}));
        // The indexes grow together with the rows, so the second row still answers with its own
        // index 4.
        EXPECT_EQ(dynamic_cast<UIWeaponRefineWnd*>(weapon)->GetIndexes(), (std::vector<int>{3, 4}));

        Feed(mode, RepairList());
        // A single entry after a list of three: only its row may remain.
        Feed(mode, PacketBuilder(0x1FC, true).Bytes(RepairEntry(9, 1201, 0)).Build());
        UIItemPickListWnd* repair = List(WID_ITEMREPAIRWND);
        ASSERT_NE(repair, nullptr);
        EXPECT_EQ(repair->GetList()->GetRows(), (std::vector<std::string>{"Knife"}));
    });
}

// Takes a snapshot of each list, restores it into a newly made window and expects the same rows
// and the same snapshot, although a malformed row chunk was slipped in.
TEST_F(ItemPickListTest, TheReplayStateRebuildsTheRowsAndTakesOnlyWholeRowChunks) {
    InGameMode([&](CGameMode& mode) {
        Feed(mode, RepairList());
        Feed(mode, WeaponList(3, 1202));
        Feed(mode, MakeList());
        for (int id : {WID_ITEMREPAIRWND, WID_WEAPONREFINEWND, WID_MAKETARGETLISTWND}) {
            UIItemPickListWnd* recorded = List(id);
            ASSERT_NE(recorded, nullptr) << id;
            std::vector<BYTE> state = recorded->MakeSnapshot();
            const std::vector<std::string> rows = recorded->GetList()->GetRows();
            // The recorded window has to go first, so that the restored one starts without its
            // rows. The state and the rows were copied out beforehand.
            g_windowMgr.DeleteWindow(id);
            g_windowMgr.ProcessInput();
            UIItemPickListWnd* restored = dynamic_cast<UIItemPickListWnd*>(g_windowMgr.MakeWindow(id));
            ASSERT_NE(restored, nullptr);
            // A row chunk one byte short is no row; the end chunk stops the walk.
            std::vector<BYTE> broken(state.begin(), state.end() - 6);
            const BYTE beginTag[2] = {state[0], state[1]};
            // The row tag is worked out from the window's own first tag, read low byte first, plus
            // 2. This lets one loop serve all three windows without naming their tags.
            const WORD rowTag = static_cast<WORD>((beginTag[0] | beginTag[1] << 8) + 2);
            // A chunk is a 2-byte tag, a 4-byte length and the data. This one declares and carries
            // 3 bytes. It stands before the end chunk, since anything after that would not be
            // read.
            broken.insert(broken.end(),
                          {static_cast<BYTE>(rowTag & 0xFF), static_cast<BYTE>(rowTag >> 8), 3, 0, 0, 0, 1, 2, 3});
            // Puts back the 6-byte end chunk that was cut off above.
            broken.insert(broken.end(), state.end() - 6, state.end());
            restored->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(broken.data()),
                              static_cast<std::intptr_t>(broken.size()), 0, 0);
            EXPECT_EQ(restored->GetList()->GetRows(), rows) << id;
            // Compared with the original state and not with the altered bytes: the short chunk
            // must leave no trace.
            EXPECT_EQ(restored->MakeSnapshot(), state) << id;
        }
    });
}

TEST_F(ItemPickListTest, DuringPlaybackOkUsesTheRecordedSelectionAndOneOutsideTheListSelectsNothing) {
    // The game mode's start makes the replay manager, which installs its own link: made first.
    GetReplayMgr();
    ReplayUILink link;
    // Makes the windows see a playback in progress, so OK takes its row from the command and not
    // from the list.
    link.state = [] { return kReplayStatePlaybackFirst; };
    SetReplayUILink(link);
    struct Case {
        std::intptr_t recorded;
        std::string packet;
    };
    // The three rows have the indexes 3, 9 and 4. A recorded 2 therefore sends 4 and a recorded 0
    // sends 3. Both 5 and -1 lie outside the list, so nothing is sent and the window stays open.
    const Case cases[] = {{2, "220204000000"}, {0, "220203000000"}, {5, ""}, {-1, ""}};
    for (const Case& c : cases) {
        ConnectServer();
        InGameMode([&](CGameMode& mode) {
            Received();
            Feed(mode, PacketBuilder(0x221, true)
                           .I16(3)
                           .U32(1201)
                           .Zeros(17)
                           .I16(9)
                           .U32(1202)
                           .Zeros(17)
                           .I16(4)
                           .U32(1203)
                           .Zeros(17)
                           .Build());
            UIItemPickListWnd* window = List(WID_WEAPONREFINEWND);
            ASSERT_NE(window, nullptr);
            // Selects the row with index 9, which no case expects: an answer with 9 would mean
            // that the live selection was used.
            ClickRow(*window, 1);
            window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, c.recorded);
            EXPECT_EQ(Received(), c.packet) << c.recorded;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_WEAPONREFINEWND) == nullptr, !c.packet.empty()) << c.recorded;
            // A case that sends nothing leaves its window open, and a further weapon list would
            // append its rows to that window.
            g_windowMgr.DeleteWindow(WID_WEAPONREFINEWND);
            g_windowMgr.ProcessInput();
        });
        DestroyConnection();
    }
}

} // namespace
