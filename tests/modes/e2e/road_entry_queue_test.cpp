// The battleground queue on the real road: the main button bar's battleground button opens
// the entry-queue window on the list the script gave the manager, the player picks a field
// and applies alone (the confirmation answered yes), the map server's notices go through the
// game mode's dispatch into the manager and its windows, the button then asks for the
// status, the ready notice opens the ready window, and its OK leaves as the ready answer.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "foundation/lua_host_links.h"
#include "modes/game/game_mode.h"
#include "road_fixture.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_entry_queue_list_box.h"
#include "ui/windows/social/ui_entry_queue_request_wnd.h"
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"
#include "ui/windows/social/ui_entry_queue_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalRequest;
using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

// Copies by range, so zero bytes inside a packet survive; a conversion through a C string would
// cut the packet at the first zero.
std::string Bytes(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Builds a name field of exactly 24 bytes for the expected packets. The text is cut to 23 bytes
// first, so a zero always ends it: "crag_siege" gives its 10 letters and 14 zeros.
std::string Field(const std::string& text) {
    std::string field = text.substr(0, 23);
    field.resize(24, '\0');
    return field;
}

// Guards each frame of the road in game mode. The world is checked for null before its player is
// read, and frames before the player exists are let pass without moving the step on.
bool IsPlaying(CGameMode& mode) {
    return mode.IsMapLoaded() && mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr;
}

// A button's press: the command it hands its window. (The road's folder has no button
// pictures, so the buttons have no size for the mouse to hit.)
void Click(UIWindow& button) {
    // A button without a parent has nobody to take the command, so the click does nothing.
    if (UIWindow* parent = button.GetParent()) {
        parent->SendMsg(&button, UIM_COMMAND, button.GetId(), 0, 0, 0);
    }
}

// Looks at direct children only and returns the first match. The cast comes before the id check,
// so another kind of control with the same id is passed over. Callers must handle null.
UIBitmapButton* ChildButton(const UIWindow& window, int id) {
    for (UIWindow* child : window.GetChildren()) {
        auto* button = dynamic_cast<UIBitmapButton*>(child);
        if (button != nullptr && button->GetId() == id) {
            return button;
        }
    }
    return nullptr;
}

// The two sizes of 10 for crag_siege add up to the total of 20 checked at the end. Picking
// fen_duel by mistake would give 3 + 3 = 6, so the total also shows which field was chosen.
// Windows other than 182 get four zeros from GetWindowInfo.
const char* const kListScript = R"(function ReadEntryQueueList()
  AddEntryQueue(4, "fen_duel", "Fen Duel", 3, 3, 0, 0, 0, 0, 1, 10, 0, "", "", "", "the fen", "fen.bmp")
  AddEntryQueue(6, "crag_siege", "Crag Siege", 10, 10, 0, 0, 0, 0, 0, 0, 0, "", "", "", "the crag", "crag.bmp")
end
-- The main button bar is placed by script: one row of buttons under the basic window.
function GetWindowInfo(id)
  if id == 182 then return 220, 22, 0, 134 end
  return 0, 0, 0, 0
end
)";

// Replaces the Lua host links and the queue manager instance, both shared outside the fixture, so
// TearDown has to put them back for the tests that follow.
class RoadEntryQueue : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        m_oldLinks = GetLuaHostLinks();
        // Changes a copy of the current links, so the others stay as they were and the saved set
        // remains untouched for TearDown.
        LuaHostLinks links = m_oldLinks;
        links.addEntryQueue = CEntryQueueMgr::LuaAddEntryQueue;
        SetLuaHostLinks(links);
        UseScript(kListScript);
        // Comes after the link and the script, so AddEntryQueue and the list function are both in
        // place when the manager is created. A failure here skips the test body, but gtest still
        // runs TearDown.
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the manager goes while the links it was created with are
        // still set.
        CEntryQueueMgr::DestroyInstance();
        SetLuaHostLinks(m_oldLinks);
        RoadTest::TearDown();
    }
    // The first request of this id the map server got, or empty.
    std::string MapRequest(std::uint16_t id) const {
        // An empty result means the request has not arrived yet, and the steps below poll on that.
        // Since the first match wins, a second request with the same id would not be seen.
        for (const LocalRequest& request : RequestsOf(LocalServerKind::Map)) {
            if (request.id == id) {
                return request.bytes;
            }
        }
        return std::string();
    }

    LuaHostLinks m_oldLinks;
};

// Runs as a small state machine, called once a frame. Each step makes one move and returns, so the
// packets can travel before the next step looks for their effect; a step whose condition is not
// met simply tries again next frame.
TEST_F(RoadEntryQueue, TheButtonBarOpensTheQueueAndTheServersNoticesLeadToTheReadyAnswer) {
    StartServers(UsualSettings());
    m_answer = [](const std::string&) { return static_cast<int>(CMD_YES); };
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    // Steps 0 to 5 are the road itself. Values 8 and 9 mark a missing button or window, and like 6
    // they reach the default branch, which quits.
    int step = 0;
    bool answeredWindowsClosed = false;
    // Starts at -1 so that a road which never reached the answer cannot pass for a real waiting
    // value.
    int waitingAfterAnswer = -1;
    std::vector<std::string> rows;
    bool queueWindowClosed = false;
    std::uint32_t standByTotal = 0;
    std::uint32_t standByFigure = 0;
    int standByDrawn = 0;
    int readyDrawn = 0;
    std::string apply;
    std::string status;
    std::string answer;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            // Windows are looked up afresh each frame instead of being kept, because the road
            // opens and closes them between steps.
            auto* bar = dynamic_cast<UIButtonsOfBasicWnd*>(g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND));
            if (bar == nullptr) {
                bar = dynamic_cast<UIButtonsOfBasicWnd*>(g_windowMgr.MakeWindow(WID_BUTTONSOFBASICWND));
            }
            UIBitmapButton* battle = bar != nullptr ? bar->GetButton(UIButtonsOfBasicWnd::kBattleField) : nullptr;
            switch (step) {
            case 0: {
                if (battle == nullptr) {
                    // Records the failure and lets the next frame quit. An ASSERT here would leave
                    // only this lambda, not the test, so the check is made after Run.
                    step = 8;
                    return;
                }
                Click(*battle);
                auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND));
                if (window == nullptr) {
                    step = 9;
                    return;
                }
                rows = window->GetList()->GetRows();
                // The second field, then apply alone; the confirmation is answered yes.
                UIEntryQueueListBox* list = window->GetList();
                // One row height plus 2 pixels down lies just inside the second row, crag_siege.
                list->OnLBtnDown(5, list->m_rowHeight + 2);
                list->OnLBtnUp(5, list->m_rowHeight + 2);
                if (UIBitmapButton* alone = ChildButton(*window, 0)) {
                    Click(*alone);
                }
                ++step;
                return;
            }
            case 1:
                apply = MapRequest(0x8D7);
                if (apply.empty()) {
                    return;
                }
                // Both notices go out in one push: the first reports the application's result, the
                // second carries the figure 3 that the next step waits for.
                m_servers->Push(LocalServerKind::Map,
                                Bytes(PacketBuilder(0x8D8).U8(1).Fixed("crag_siege", 24).Build()) +
                                    Bytes(PacketBuilder(0x8D9).Fixed("crag_siege", 24).U32(3).Build()));
                ++step;
                return;
            case 2: {
                auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND));
                // The window alone is not enough: it may be open before the second notice has set
                // its figure.
                if (standBy == nullptr || standBy->GetWaitingFigure() != 3) {
                    return;
                }
                standByTotal = standBy->GetPlayerTotal();
                standByFigure = standBy->GetWaitingFigure();
                queueWindowClosed = g_windowMgr.GetWindow(WID_ENTRYQUEUEWND) == nullptr;
                // Pressed again while waiting, the button asks for the status.
                Click(*battle);
                ++step;
                return;
            }
            case 3:
                status = MapRequest(0x90A);
                if (status.empty()) {
                    return;
                }
                // The match name sent here must come back in the ready answer, next to the field's
                // name.
                m_servers->Push(LocalServerKind::Map,
                                Bytes(PacketBuilder(0x8DF).Fixed("crag_siege", 24).Fixed("crag-match-2", 24).Build()));
                ++step;
                return;
            case 4: {
                auto* ready = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND));
                UIWindow* standBy = g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND);
                if (ready == nullptr || standBy == nullptr) {
                    return;
                }
                // Draws now, so both windows can be counted in this frame, before the OK below
                // closes them.
                g_windowMgr.RenderWindows();
                standByDrawn = CountDrawn(*standBy);
                readyDrawn = CountDrawn(*ready);
                if (UIBitmapButton* ok = ChildButton(*ready, 0)) {
                    Click(*ok);
                }
                ++step;
                return;
            }
            case 5:
                answer = MapRequest(0x8E0);
                if (!answer.empty()) {
                    // Looked at only once the server has the answer, so the OK has been handled by
                    // then.
                    answeredWindowsClosed = g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND) == nullptr &&
                                            g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND) == nullptr;
                    waitingAfterAnswer = queues.m_waiting;
                    g_modeMgr.Quit();
                }
                return;
            default: g_modeMgr.Quit(); return;
            }
        });
    // Checked first, so a stalled road is reported with its step and not as a row of unequal
    // values.
    ASSERT_LT(m_frames, kMaxFrames) << "the road did not reach its end at step " << step << ": " << Trace();
    ASSERT_NE(step, 8) << "the button bar has no battleground button";
    ASSERT_NE(step, 9) << "the button bar did not open the entry-queue window";
    EXPECT_EQ(rows, (std::vector<std::string>{"Fen Duel", "Crag Siege"}));
    // The id 0x8D7 with its low byte first, then 01 00, then the 24-byte name: 28 bytes. The
    // explicit length 4 keeps the final zero, which a plain literal would lose.
    EXPECT_EQ(apply, std::string("\xD7\x08\x01\x00", 4) + Field("crag_siege")) << "applied alone for the picked field";
    EXPECT_TRUE(queueWindowClosed) << "the waiting status closes the entry-queue window";
    EXPECT_EQ(standByTotal, 20u) << "both team sizes of the picked field";
    EXPECT_EQ(standByFigure, 3u);
    EXPECT_EQ(status, std::string("\x0A\x09", 2) + Field("crag_siege"));
    EXPECT_GT(standByDrawn, 0);
    EXPECT_GT(readyDrawn, 0);
    // 2 bytes of id, the answer byte 1 and two 24-byte names: 51 bytes.
    EXPECT_EQ(answer, std::string("\xE0\x08\x01", 3) + Field("crag_siege") + Field("crag-match-2"));
    EXPECT_TRUE(answeredWindowsClosed) << "OK closes the ready and the stand-by windows";
    EXPECT_EQ(waitingAfterAnswer, 1) << "an accepted match keeps the player waiting until the server's result";
}

} // namespace
} // namespace e2etest
