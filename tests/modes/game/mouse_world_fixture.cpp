/*
 * Puts game mode on a small generated map so that tests can drive it with mouse and key events and
 * see what the player object was asked to do. Run enters the mode and calls the test body, which
 * places a player and pickable actors, pushes input and calls Frame to let time pass. The screen
 * boxes of the actors are kept in m_picks and copied into the global pick node. The window,
 * renderer, mouse and minimap marks are global state, so tear-down puts them back.
 */
#include "mouse_world_fixture.h"

#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "app/mouse.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/recording_placeholder_wnd.h"
#include "support/sdl_events.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/actor_pick_node.h"
#include "world/view.h"
#include "world/world.h"

namespace gamemodetest {

int RecordingPlayer::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2,
                             std::int64_t a3, std::int64_t a4) {
    // Recorded before the base class acts, so a request comes ahead of those it causes in turn.
    // The sender and the fourth argument are not kept.
    requests.push_back(PlayerRequest{message, a1, a2, a3});
    return CPlayer::SendMsg(sender, message, a1, a2, a3, a4);
}

// Returns copies in the order of arrival; an empty result means that the message was never sent.
std::vector<PlayerRequest> RecordingPlayer::Of(std::int64_t message) const {
    std::vector<PlayerRequest> found;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(found),
                 [message](const PlayerRequest& request) { return request.message == message; });
    return found;
}

void MouseWorldTest::SetUp() {
    GameModeTest::SetUp();
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    m_renderer.SetScreenSize(640, 480);
    g_renderer = &m_renderer;
    // Windows an earlier test left (a chat window of its own class) would take this
    // test's chat lines.
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    g_isAppActive = 1;
    g_mouse.Reset();
}

void MouseWorldTest::TearDown() {
    g_followTargetId = 0;
    g_countdownOn = 0;
    g_countdownValue = 0;
    g_countdownKind = 0;
    g_timeAttackStart = 0;
    g_tempMinimapMarks.clear();
    g_lastArrowMarkCell[0] = g_lastArrowMarkCell[1] = 0;
    g_lastStyle5MarkCell[0] = g_lastStyle5MarkCell[1] = 0;
    g_windowMgr.Reset();
    // The renderer is a member of the fixture, so the global pointer must not outlive the test.
    g_renderer = nullptr;
    g_mouse.Reset();
    ResetMainWindowState();
    platform::ResetWindowLayer();
    GameModeTest::TearDown();
}

void MouseWorldTest::Run(const std::function<void(CGameMode&)>& body, const char* world) {
    m_picks.clear();
    // Back to hand-made boxes; while this flag is set, PutPicks leaves the pick node alone.
    m_drawnPicks = false;
    g_actorPickNode.Clear();
    // A press in this run is never the second half of a double click of the last one.
    m_clock.Advance(1000);
    RunInGameMode(
        [&](CGameMode& mode) {
            // The stand-in windows of the map entry would take the mouse: hidden, the world
            // alone is under it.
            for (UIWindow* window : g_windowMgr.GetZList()) {
                if (dynamic_cast<UIRecordingPlaceholderWnd*>(window) != nullptr) {
                    window->SetShow(0);
                }
            }
            body(mode);
        },
        world);
}

RecordingPlayer* MouseWorldTest::AddPlayer(CGameMode& mode, int cellX, int cellY) {
    auto* player = new RecordingPlayer;
    player->m_id = g_gameState.m_accountId;
    mode.CellToWorld(cellX, cellY, &player->m_pos.x, &player->m_pos.z);
    player->m_pos.y = mode.GetWorld()->GetHeightAt(player->m_pos);
    mode.GetWorld()->player = player;
    mode.GetWorld()->objects.push_back(player);
    // The view's current and wanted points are set alike, so it starts at rest on the player. The
    // matrices are then rebuilt so that CellOnScreen is right before the first frame.
    mode.GetView()->at = mode.GetView()->destAt = player->m_pos;
    mode.GetView()->UpdateMatrices();
    return player;
}

CGameActor* MouseWorldTest::AddPickable(CGameMode& mode, int id, int job, const RECT& box, int cellX, int cellY,
                                        int kind) {
    float x = 0.0f;
    float z = 0.0f;
    mode.CellToWorld(cellX, cellY, &x, &z);
    CGameActor* actor = AddActor(mode, id, x, z);
    actor->m_job = job;
    actor->m_baseJob = job;
    actor->m_cellX = cellX;
    actor->m_cellY = cellY;
    // The screen point is the middle of the box's lower edge: left 100 and right 140 give 120. It
    // comes from the box and not from projecting the cell, so a test can place the two
    // independently.
    actor->m_screenX = (box.left + box.right) / 2;
    actor->m_screenY = box.bottom;
    AddPick(id, job, kind, box);
    return actor;
}

void MouseWorldTest::AddPick(int id, int job, int kind, const RECT& box) {
    m_picks.push_back(Pick{id, job, kind, box});
    PutPicks();
}

void MouseWorldTest::PutPicks() {
    if (m_drawnPicks) {
        return;
    }
    // The node is rebuilt from the whole list each time, so repeated calls leave no doubled
    // entries.
    g_actorPickNode.Clear();
    for (const Pick& pick : m_picks) {
        auto entry = std::make_unique<PickingInfo>();
        entry->left = static_cast<float>(pick.box.left);
        entry->top = static_cast<float>(pick.box.top);
        entry->right = static_cast<float>(pick.box.right);
        entry->bottom = static_cast<float>(pick.box.bottom);
        // All boxes get the same depth, so depth does not rank one above another where they
        // overlap.
        entry->depthA = entry->depthB = 100.0f;
        entry->id = pick.id;
        entry->job = pick.job;
        entry->kind = pick.kind;
        g_actorPickNode.Insert(std::move(entry));
    }
}

// The clock moves first so that the update sees the new time. The boxes are put back last, so that
// they are in place for the next input whatever the update did to the node.
void MouseWorldTest::Frame(CGameMode& mode, DWORD ms) {
    m_clock.Advance(ms);
    mode.OnUpdate();
    PutPicks();
}

// Needs up-to-date view matrices. The ground height is included, as a cell on a slope would
// otherwise land elsewhere on the screen; fractions of a pixel are dropped.
POINT MouseWorldTest::CellOnScreen(CGameMode& mode, int cellX, int cellY) {
    C3dVector point{0.0f, 0.0f, 0.0f};
    mode.CellToWorld(cellX, cellY, &point.x, &point.z);
    point.y = mode.GetWorld()->GetHeightAt(point);
    float x = 0.0f;
    float y = 0.0f;
    m_renderer.ProjectPoint(point, mode.GetView()->viewMatrix, &x, &y);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

// Pushes an event for the main window and does not update the mode; the test calls Frame for that.
void MouseWorldTest::Move(int x, int y) { testsupport::PushMotion(g_hMainWnd, x, y); }

void MouseWorldTest::Button(Uint8 button, bool down, int x, int y) {
    testsupport::PushButton(g_hMainWnd, button, down, x, y);
}

void MouseWorldTest::Key(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
    testsupport::PushKey(g_hMainWnd, scancode, keycode, down);
}

} // namespace gamemodetest
