/*
 * Builds the surroundings for tests of the menu bar and the attendance window: a small message
 * table, plain coloured pictures in place of the real art, a recording chat window and, on
 * request, a scripted server. SetUp writes the pictures and texts into the test's own environment,
 * and StartHarness writes them again into the harness's. Connect has to succeed before Sent is
 * used, because Sent reads from the server that Connect creates. The remaining helpers find icons,
 * click through the real mouse path and read back what was shown. TearDown returns the shared
 * globals and singletons to a blank state, so that one test does not colour the next.
 */
#include "menu_bar_fixture.h"

#include <utility>

#include "app/mouse.h"
#include "gamedata/check_attendance_mgr.h"
#include "gamedata/guild_info_store.h"
#include "image_writer.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "support/child_windows.h"
#include "support/game_connection.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"

namespace menubartest {

namespace {

// Each number is the text's line in the message table, counted from zero. It must stay below the
// 3500 lines WriteMessages makes room for; the highest here is 3473.
const std::vector<std::pair<int, std::string>> kTexts = {{103, "Friends"},
                                                         {104, "Equipment"},
                                                         {105, "Status"},
                                                         {106, "Items"},
                                                         {174, "Tips"},
                                                         {265, "Options"},
                                                         {283, "Skills"},
                                                         {1317, "Quests"},
                                                         {1689, "Booking"},
                                                         {2003, "Battle"},
                                                         {2350, "Record"},
                                                         {2353, "Navigation"},
                                                         {2646, "Achievements"},
                                                         {2859, "World map"},
                                                         {2992, "Finish refining first"},
                                                         {3045, "OK"},
                                                         {3134, "Guild"},
                                                         {3135, "Bank"},
                                                         {3136, "Mail"},
                                                         {3137, "Shop"},
                                                         {3465, "Attendance on %s"},
                                                         {3466, "%d/%d to %d/%d"},
                                                         {3467, "Day %d"},
                                                         {3468, "Check in for day %d now!"},
                                                         {3469, "%d days attended"},
                                                         {3470, "Days left"},
                                                         {3471, "days"},
                                                         {3472, "The event has ended"},
                                                         {3473, "Attendance"}};

// A square of the colour with a light frame two pixels wide.
std::vector<DWORD> Framed(int width, int height, DWORD colour) {
    // The frame is the same for all colours, so only the inside tells pictures apart: a 59 x 61
    // picture keeps 55 x 57 pixels of its colour. A side of four pixels or fewer would leave
    // nothing but frame.
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height, colour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) {
                pixels[static_cast<std::size_t>(y) * width + x] = 0xFFF0F0E8;
            }
        }
    }
    return pixels;
}

void Bitmap(testsupport::ClientEnv& env, const std::string& name, int width, int height,
            const std::vector<DWORD>& pixels) {
    env.WriteData("texture\\" + std::string(kUIFolder) + name, WriteBmp24(width, height, pixels));
}

// For pictures that need see-through pixels: the colours passed here have a top byte below FF,
// which a 24-bit bitmap could not hold.
void Texture(testsupport::ClientEnv& env, const std::string& name, int width, int height, DWORD colour) {
    env.WriteData("texture\\" + std::string(kUIFolder) + name,
                  WriteTga(width, height, std::vector<DWORD>(static_cast<std::size_t>(width) * height, colour)));
}

void WriteMessages(testsupport::ClientEnv& env) {
    // A text is found by its position, so the unused ids are written too, as empty entries;
    // leaving them out would shift all the texts after them.
    std::vector<std::string> lines(3500);
    for (const auto& [id, text] : kTexts) {
        lines[static_cast<std::size_t>(id)] = text;
    }
    std::string table;
    for (const std::string& line : lines) {
        // The # ends an entry, and an empty one is just that sign and the line break.
        table += line + "#\r\n";
    }
    env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
}

} // namespace

const std::vector<IconRow>& IconRows() {
    // Built on the first call and kept, so the returned reference stays good for the whole run.
    static const std::vector<IconRow> rows = {
        {"status", 181, true, true},
        {"equip", 184, true, false},
        {"item", 183, true, true},
        {"skill", 185, true, true},
        {"booking", 368, true, false},
        {"party", 188, true, false},
        {"guild", 362, true, false},
        {"battle", 365, true, false},
        {"quest", 350, true, false},
        {"map", 208, true, false},
        {"navigation", 419, true, false},
        {"option", 182, true, false},
        {"bank", 450, false, false},
        {"rec", 388, true, false},
        {"mail", 465, true, true},
        {"achievement", 462, true, true},
        {"tip", 500, true, false},
        {"shop", 501, true, false},
        {"keyboard", 359, false, false},
        {"sns", 507, false, false},
        {"attendance", 529, true, false},
        {"adventurerAgency", 533, false, false},
        {"repute", 556, false, false},
    };
    return rows;
}

void WriteFixtures(testsupport::ClientEnv& env) {
    WriteMessages(env);
    for (const IconRow& row : IconRows()) {
        // No picture is written for these rows, such as "bank", so a test that draws one would
        // have no bitmap to load.
        if (!row.hasIcon) {
            continue;
        }
        const std::string base = std::string("menu_icon\\bt_") + row.name;
        // The normal and pressed pictures are alike; colour only separates the plain icon from the
        // new one. "status" gets four files: bt_status, bt_status_press, bt_status_new and
        // bt_status_new_press.
        Bitmap(env, base + ".bmp", kIconSide, kIconSide, Framed(kIconSide, kIconSide, kPlainColour));
        Bitmap(env, base + "_press.bmp", kIconSide, kIconSide, Framed(kIconSide, kIconSide, kPlainColour));
        if (row.hasNewVariant) {
            Bitmap(env, base + "_new.bmp", kIconSide, kIconSide, Framed(kIconSide, kIconSide, kNewColour));
            Bitmap(env, base + "_new_press.bmp", kIconSide, kIconSide, Framed(kIconSide, kIconSide, kNewColour));
        }
    }
    // Three prefixes with three states give nine files, for example bt_menu_new_over.bmp. The
    // colour tells which kind of toggle is drawn, not which state it is in.
    const std::pair<const char*, DWORD> toggles[] = {
        {"bt_menu_", kToggleColour}, {"bt_menu_new_", kMarkedToggleColour}, {"bt_menu_close_", kCloseColour}};
    for (const auto& [prefix, colour] : toggles) {
        for (const char* state : {"normal", "over", "press"}) {
            Bitmap(env, std::string("menu_icon\\") + prefix + state + ".bmp", kToggleWidth, kToggleHeight,
                   Framed(kToggleWidth, kToggleHeight, colour));
        }
    }
    Texture(env, "menu_icon\\bg_menu.tga", 220, 180, 0xC0202830);

    // A plain sheet with one darker block, 110 wide and 60 high from (345, 280), so that the
    // background has a feature whose position can be seen.
    std::vector<DWORD> background(488 * 413, 0xFFF2E6CC);
    for (int y = 280; y < 340; ++y) {
        for (int x = 345; x < 455; ++x) {
            background[static_cast<std::size_t>(y) * 488 + x] = 0xFFD8C8A8;
        }
    }
    Bitmap(env, "check_attendance\\attendance_bg.bmp", 488, 413, background);
    // The slot pictures share one size and differ in colour, so the colour at a slot shows which
    // picture was used.
    Bitmap(env, "check_attendance\\bt_slot_a.bmp", 59, 61, Framed(59, 61, 0xFF70C070));
    Bitmap(env, "check_attendance\\bt_slot_b.bmp", 59, 61, Framed(59, 61, 0xFF40A040));
    Bitmap(env, "check_attendance\\bt_slot_press.bmp", 59, 61, Framed(59, 61, 0xFF206020));
    Bitmap(env, "check_attendance\\bt_ok_normal.bmp", 148, 26, Framed(148, 26, 0xFFB0B0B0));
    Bitmap(env, "check_attendance\\bt_ok_press.bmp", 148, 26, Framed(148, 26, 0xFF909090));
    Texture(env, "check_attendance\\bt_slot_off.tga", 59, 61, 0x80404040);
    Texture(env, "check_attendance\\bt_slot_complete.tga", 59, 61, 0x80C04040);
}

// Replaces the running attendance manager with one made after the script is written; an instance
// left from before would still hold its old event. The result is that of CreateInstance, so
// callers should check it.
bool MakeAttendanceEvent(testsupport::ClientEnv& env) {
    CCheckAttendanceMgr::DestroyInstance();
    // Day 4 has no reward; day 11 makes the count ten all the same.
    env.WriteFile("System/CheckAttendance.lub",
                  "InsertCheckAttendanceConfig(20261201, 20261231)\n"
                  "for day = 1, 11 do\n"
                  "  if day ~= 4 then InsertCheckAttendanceReward(day, tostring(500 + day), day * 2) end\n"
                  "end\n"
                  "function main() return true, 'good' end\n");
    return CCheckAttendanceMgr::CreateInstance();
}

void MenuBarTest::SetUp() {
    LoginSideTest::SetUp();
    // The open flag belongs to the class and outlives each bar, so it is cleared here and again in
    // TearDown.
    UIMenuIconWnd::SetOpen(false);
    // Must come before the chat window is made below, so that MakeWindow builds the recording one
    // that ChatLines reads from.
    testsupport::RegisterRecordingChatWindow();
    WriteFixtures(m_env);
    m_chat = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
}

void MenuBarTest::TearDown() {
    // The server and connection go before the network is shut down, and the base fixture goes
    // last. Tests that never called Connect or StartHarness pass through here too, where resetting
    // an empty pointer does nothing.
    m_server.reset();
    DestroyConnection();
    ShutdownNetwork();
    m_harness.reset();
    UIMenuIconWnd::SetOpen(false);
    CCheckAttendanceMgr::DestroyInstance();
    CEntryQueueMgr::DestroyInstance();
    g_guildInfoStore = CGuildInfoStore();
    g_mouse.Reset();
    LoginSideTest::TearDown();
}

void MenuBarTest::StartHarness() {
    m_harness = std::make_unique<testsupport::DispatchHarness>();
    // The harness has an environment of its own, and the files SetUp wrote went into a different
    // one.
    WriteFixtures(m_harness->Env());
}

void MenuBarTest::Connect() {
    // Drops any key left by an earlier connection before a new one starts; Id builds plain ids
    // with no key applied to them.
    CPacketIdKey::Destroy();
    ASSERT_TRUE(InitNetwork());
    m_server = std::make_unique<testsupport::ScriptedServer>();
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
}

std::string MenuBarTest::Sent() {
    // Requests may still be queued on the client's side, and without the flush the server would
    // miss them. The bytes come back raw, not as hex.
    GetConnection().FlushSend();
    return m_server->ReceiveAvailable(50);
}

std::vector<std::string> MenuBarTest::ChatLines() const {
    return m_chat != nullptr ? m_chat->TextsOf(UIM_ADDCHATLINE) : std::vector<std::string>{};
}

// Low byte first, to be compared with the start of what Sent returns: 0x0A08 gives the bytes 08
// 0A.
std::string MenuBarTest::Id(int id) { return std::string{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)}; }

UIMenuIconWnd* MenuBarTest::MakeBar() {
    // The bar is not made directly: making the basic info window is expected to bring it along.
    // The result is null if it did not.
    g_windowMgr.MakeWindow(WID_BASICINFOWND);
    return dynamic_cast<UIMenuIconWnd*>(g_windowMgr.GetWindow(WID_MENUICONWND));
}

bool MenuBarTest::OffersCheckIn(const UICheckAttendanceWnd& window) {
    const std::vector<std::string> lines = window.GetStatusLines();
    // Matches the start of text 3468, "Check in for day %d now!". Searching backwards from
    // position 0 can only match at the very start, so the words further along a line do not count.
    return !lines.empty() && lines.front().rfind("Check in", 0) == 0;
}

UIMenuIcon* MenuBarTest::Icon(const UIMenuIconWnd& bar, int command) {
    const std::vector<UIMenuIcon*> icons = testsupport::ChildrenWithId<UIMenuIcon>(bar, command);
    // The first child with this command is taken as the plain icon; NewIcon relies on the second
    // one, so the order in which the bar adds them matters.
    return icons.empty() ? nullptr : icons.front();
}

UIMenuIcon* MenuBarTest::NewIcon(const UIMenuIconWnd& bar, int command) {
    const std::vector<UIMenuIcon*> icons = testsupport::ChildrenWithId<UIMenuIcon>(bar, command);
    return icons.size() < 2 ? nullptr : icons[1];
}

void MenuBarTest::ClickAt(int x, int y) {
    // Press and release each get a full round of mouse update and input processing. Feeding both
    // before a single round could hide the press from the windows.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        g_mouse.SetRawPosition(x, y);
        g_mouse.OnMessage(nullptr, message, 0, 0);
        g_mouse.Update();
        g_windowMgr.ProcessInput();
    }
}

} // namespace menubartest
