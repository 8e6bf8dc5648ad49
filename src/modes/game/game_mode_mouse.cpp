// The mouse-input step of the frame: the windows take the mouse first; what is left
// becomes the cursor and the player's requests (walk, turn, skill on a cell), and the
// follow step and the pointer mark over the followed or targeted actor.
#include <cmath>

#include "actors/player.h"
#include "app/mouse.h"
#include "foundation/3d_intersect.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_shop_cell.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/actor_pick_node.h"
#include "world/view.h"
#include "world/world.h"

// Runs the mouse part of a frame and turns what the windows leave over into cursor, walk, turn and
// skill requests. ProcessMouseInput lets the windows go first, picks the object under the pointer,
// and passes one result number through HandleObjectUnderMouse and then HandleGroundClick. In that
// number 0 is a free mouse, 1 a mouse already used, and 2 an object that still lets the ground
// click through. FollowStep and ShowPointerTarget work on the id held here, where 0 means nobody
// is followed. The previous mouse position is stored last, because the handlers compare against it
// to notice movement.
std::uint32_t g_followTargetId = 0;

namespace {

using gamereq::HasWindow;

constexpr DWORD kWalkRepeatMs = 600;
constexpr DWORD kWalkHoldResetMs = 5000;
constexpr DWORD kFollowStepMs = 1000;
constexpr DWORD kFollowLostMs = 10000;
constexpr int kSittingState = 6;
constexpr int kWarpPortalJob = 45;
constexpr int kBlockedType = 1;
constexpr int kCliffType = 5;
// Ground highlight colours of the cell-information switch by cell type.
constexpr DWORD kCellColourBlocked = 0xFEFF0000;
constexpr DWORD kCellColourCliff = 0xFEFFFF00;
constexpr DWORD kCellColourOther = 0x6600FFAA;
// The ground ray is followed in steps of this many world units, this far.
constexpr float kRayStep = 1.0f;
constexpr int kRayHalvings = 8;
constexpr float kRayReach = 4000.0f;

// The high bit is the key's state at this moment; the low bit of the result is ignored.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

void SendToPlayer(CPlayer* player, int message, std::int64_t a1 = 0, std::int64_t a2 = 0, std::int64_t a3 = 0) {
    if (player != nullptr) {
        player->SendMsg(nullptr, message, a1, a2, a3, 0);
    }
}

} // namespace

// Copies the entry into a record of its own, so the handlers do not hold a pointer into the pick
// node. With nothing under the pointer the record is returned with its defaults.
CGameMode::SPickRecord CGameMode::PickUnderMouse() const {
    SPickRecord pick;
    const PickingInfo* entry =
        g_actorPickNode.Pick(static_cast<float>(g_mouse.GetXPos()), static_cast<float>(g_mouse.GetYPos()));
    if (entry == nullptr) {
        return pick;
    }
    pick.picked = true;
    pick.id = entry->id;
    pick.job = entry->job;
    pick.kind = entry->kind;
    pick.hostile = entry->extra;
    pick.left = entry->left;
    pick.top = entry->top;
    pick.right = entry->right;
    pick.bottom = entry->bottom;
    return pick;
}

void CGameMode::ProcessMouseInput() {
    g_mouse.Update();
    int ui = g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    UpdateOverlays();
    ExpireBalloonText();
    RightButtonCamera();
    WheelCamera(ui);
    RequestEmblems();
    // From here on 2 counts as a free mouse. WheelCamera comes earlier and still sees the raw
    // value.
    if (ui == 2) {
        ui = 0;
    }
    const int wheel = g_mouse.GetWheel();
    // While a skill is aimed the wheel changes its level, unless the wheel was marked as taken.
    // The mark is cleared below in every frame, so it holds for one pass.
    if (m_skillTargetKind != 0 && g_gameState.m_wheelTakenMark == 0 && wheel != 0) {
        SendMsg(wheel > 0 ? MM_SKILL_LEVEL_UP : MM_SKILL_LEVEL_DOWN, 1, 0, 0, 0);
    }
    g_gameState.m_wheelTakenMark = 0;
    const int mouseX = g_mouse.GetXPos();
    const int mouseY = g_mouse.GetYPos();
    CPlayer* player = GetPlayer();
    if (g_mouse.GetLBtn() == CMouse::BUTTON_RELEASED) {
        SendToPlayer(player, AM_COMMAND_RELEASE);
        SendMsg(MM_DROP_HELD, mouseX, mouseY, 0, 0);
        if (HasWindow(WID_MENUWND)) {
            g_windowMgr.DeleteWindow(WID_MENUWND);
        }
        // An attack or follow press sets this to 0 so that keeping the button down does not turn
        // into a walk; letting go allows walking again.
        m_canClickWalk = 1;
    }
    // Read once per frame, ahead of the handlers: IsAttackable, HandleAttackTarget and
    // HandleGroundClick all rely on this value.
    m_shiftHeld = KeyHeld(VK_SHIFT);
    const SPickRecord pick = PickUnderMouse();
    if (!HasWindow(WID_EXCHANGEWND)) {
        OpenActorMenu(pick, ui);
    }
    SnapAimCursor(pick, ui);
    MarkOccludingModels();
    int result = ui;
    if (shopcell::IsWaitingForCell(*this)) {
        // The set-up waits for the cell its shop stands on: the click is its own.
        int x = 0;
        int y = 0;
        if (PickGroundCell(&x, &y)) {
            shopcell::MarkCell(*this, x, y);
            // The cell is marked wherever the ray meets the ground, but only a press that no
            // window took places the shop.
            if (ui == 0 && g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED) {
                shopcell::PlaceShopAtCell(x, y);
            }
        }
        result = 1;
    } else if (m_inputLocked == 0 && m_clickBlocked == 0 && !HasWindow(WID_EXCHANGEWND) &&
               !HasWindow(WID_ITEMSTOREWND)) {
        // Objects come first: their result of 1 keeps the ground step from walking or casting on
        // the same press.
        result = HandleGroundClick(HandleObjectUnderMouse(ui, pick));
        ShowPointerTarget();
    } else if (pick.picked && ui == 0) {
        ShowHoverBalloon(pick.id);
    }
    const DWORD now = timeGetTime();
    if (g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED) {
        // A press in the world minimises the navigation window while its box asks so.
        if (ui == 0) {
            g_windowMgr.PollNavigationWindow();
        }
        // Sent after the click handlers, which still need the aimed skill's kind, id and level for
        // this press.
        SendMsg(MM_END_SKILL_AIM, 0, 0, 0, 0);
        // The unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x100
        // it gives 0x200, which is 512 ms.
        if (now - m_walkHoldTime > kWalkHoldResetMs) {
            m_walkHoldFlag = 0;
        }
        // Restarts the repeat clock, so the first repeated walk comes more than 600 ms after the
        // press.
        m_lastWalkRequestTime = now;
    }
    const CReplayMgr* replay = GetReplayMgr();
    if ((replay == nullptr || replay->GetState() != REPLAY_PLAY_STOP) && g_gameState.m_optStateInfo != 0) {
        UpdateStatusInfoBalloon(mouseX, mouseY);
    }
    // Cursors are set here only for a free mouse; any other result keeps the cursor chosen by the
    // handler or window. A held right button keeps it too, unless a skill is aimed.
    if (m_skillTargetKind != 0 && result == 0) {
        SetCursor(10);
    } else if (result == 0 && g_mouse.GetRBtn() != CMouse::BUTTON_HELD) {
        SetCursor(0);
    }
    m_prevMouseX = mouseX;
    m_prevMouseY = mouseY;
}

// Finds the cell where the mouse ray enters the ground. Returns false without touching the outputs
// when there is no world, view, renderer or grid, or when the ray meets no ground within its
// reach.
bool CGameMode::PickGroundCell(int* cellX, int* cellY) const {
    if (m_world == nullptr || m_view == nullptr || g_renderer == nullptr || GetAttrWidth() <= 0) {
        return false;
    }
    C3dRay ray{};
    g_renderer->ScreenToRay(g_mouse.GetXPos(), g_mouse.GetYPos(), m_view->eye, m_view->invViewMatrix, &ray);
    // Heights grow downwards: the ray meets the ground where it first goes below it. The
    // crossing found in coarse steps is narrowed down by halving.
    const auto pointAt = [&ray](float t) {
        return C3dVector{ray.origin.x + ray.dir.x * t, ray.origin.y + ray.dir.y * t, ray.origin.z + ray.dir.z * t};
    };
    // Besides testing the point, this writes its cell into x and y; the result at the end relies
    // on that.
    const auto onGrid = [this](const C3dVector& point, int* x, int* y) {
        WorldToCell(point.x, point.z, x, y);
        return *x >= 0 && *y >= 0 && *x < GetAttrWidth() && *y < GetAttrHeight();
    };
    const auto below = [this](const C3dVector& point) { return point.y >= m_world->GetHeightAt(point); };
    int x = 0;
    int y = 0;
    for (float t = kRayStep; t < kRayReach; t += kRayStep) {
        const C3dVector point = pointAt(t);
        // Points off the grid are skipped and do not end the search, since a ray may start outside
        // the map and enter it further on.
        if (!onGrid(point, &x, &y) || !below(point)) {
            continue;
        }
        // If the crossing shows at t = 120, it lies between 119 and 120. Eight halvings narrow
        // that to 1/256 of a unit, and high stays on the ground side throughout.
        float low = t - kRayStep;
        float high = t;
        for (int i = 0; i < kRayHalvings; ++i) {
            const float middle = (low + high) * 0.5f;
            (below(pointAt(middle)) ? high : low) = middle;
        }
        if (onGrid(pointAt(high), &x, &y)) {
            *cellX = x;
            *cellY = y;
            return true;
        }
    }
    return false;
}

// Uses the mouse on the ground cell: a companion's command, a cell skill, the cell marker, or a
// turn or walk. Returns 1 when a command or skill took the press, and otherwise the result it was
// given, even after a walk.
int CGameMode::HandleGroundClick(int result) {
    // Kinds 2 to 4 are not cast on a cell, so while one is aimed the ground neither casts nor
    // walks.
    if (m_skillTargetKind >= 2 && m_skillTargetKind <= 4) {
        return result;
    }
    const int left = g_mouse.GetLBtn();
    const bool skillOnCell = m_skillTargetKind == 1 && left == CMouse::BUTTON_PRESSED && (result == 0 || result == 2);
    const bool mayWalk = !skillOnCell && !KeyHeld(VK_CONTROL) && m_walkHoldFlag == 0 && (result == 0 || result == 2) &&
                         m_drag.source == 0;
    const DWORD now = timeGetTime();
    // A fresh press walks at once unless the right button is held. A held button asks again after
    // more than 600 ms: with the last request at 1000, the time 1600 is too early and 1601 is due.
    const bool walkDue = left == CMouse::BUTTON_HELD
                             ? now - m_lastWalkRequestTime > kWalkRepeatMs && m_canClickWalk != 0
                             : left == CMouse::BUTTON_PRESSED && g_mouse.GetRBtn() != CMouse::BUTTON_HELD;
    const bool aiPress = IsAiCommandPress() && (result == 0 || result == 2);
    // The cell under the mouse is looked for only when something needs it.
    if (!aiPress && !skillOnCell && !(mayWalk && (walkDue || g_cellMarkerSwitch != 0))) {
        return result;
    }
    int x = 0;
    int y = 0;
    if (!PickGroundCell(&x, &y)) {
        return result;
    }
    // A press that commands a companion's script is its own: it neither walks nor casts.
    if (aiPress && GiveAiCommandOnCell(x, y)) {
        return 1;
    }
    CPlayer* player = GetPlayer();
    if (skillOnCell) {
        SendToPlayer(player, AM_USE_SKILL_ON_CELL, m_skillTargetSkillId, x, y);
        SendToPlayer(player, AM_SET_SKILL_LEVEL, m_skillTargetLevel);
        return 1;
    }
    if (g_cellMarkerSwitch != 0) {
        const int type = GetCellType(x, y);
        m_cursorCellX = x;
        m_cursorCellY = y;
        m_cursorCellColor = type == kBlockedType ? kCellColourBlocked
                            : type == kCliffType ? kCellColourCliff
                                                 : kCellColourOther;
        m_isCursorCellHidden = type == kCliffType ? 1 : 0;
    }
    // Reached without a walk when the cell was needed just for the marker.
    if (!walkDue) {
        return result;
    }
    // Set before the checks below, so a held button over a cell that cannot be reached also waits
    // for the next interval.
    m_lastWalkRequestTime = now;
    // With Shift, in a chat room or sitting, the player turns towards the cell and stays in place.
    if (m_shiftHeld || HasWindow(WID_CHATROOMWND) || (player != nullptr && player->m_state == kSittingState)) {
        SendToPlayer(player, AM_FACE_CELL, x, y);
        return result;
    }
    // FindApproachCell receives the addresses and may put another cell into x and y, so the
    // request below must use them after this test.
    if (!CanMoveToCell(x, y) && !FindApproachCell(&x, &y)) {
        return result;
    }
    if (HasWindow(WID_MENUWND)) {
        g_windowMgr.DeleteWindow(WID_MENUWND);
    }
    SendToPlayer(player, AM_CLICK_CELL, x, y);
    return result;
}

void CGameMode::FollowStep() {
    if (g_followTargetId == 0) {
        return;
    }
    // Any left button state other than up ends the following, including the release.
    if (g_mouse.GetLBtn() != CMouse::BUTTON_UP) {
        g_followTargetId = 0;
        return;
    }
    const DWORD now = timeGetTime();
    const CGameActor* target = m_world != nullptr ? m_world->FindActor(static_cast<int>(g_followTargetId)) : nullptr;
    if (target == nullptr) {
        // The second timer holds when the target was last found. A target that vanishes is waited
        // for, and given up after more than 10000 ms.
        if (now - static_cast<DWORD>(m_followTimers[1]) > kFollowLostMs) {
            g_followTargetId = 0;
        }
        return;
    }
    m_followTimers[1] = static_cast<int>(now);
    // The first timer limits requests to one per interval of more than 1000 ms, while the
    // last-seen time above is refreshed on every call.
    if (now - static_cast<DWORD>(m_followTimers[0]) <= kFollowStepMs) {
        return;
    }
    m_followTimers[0] = static_cast<int>(now);
    int x = 0;
    int y = 0;
    WorldToCell(target->m_pos.x, target->m_pos.z, &x, &y);
    CPlayer* player = GetPlayer();
    // A player who sits or is in a chat room just turns to the target; the following itself goes
    // on.
    if (HasWindow(WID_CHATROOMWND) || (player != nullptr && player->m_state == kSittingState)) {
        SendToPlayer(player, AM_FACE_CELL, x, y);
        return;
    }
    if (!CanMoveToCell(x, y) && !FindApproachCell(&x, &y)) {
        return;
    }
    if (HasWindow(WID_MENUWND)) {
        g_windowMgr.DeleteWindow(WID_MENUWND);
    }
    SendToPlayer(player, AM_CLICK_CELL, x, y);
}

void CGameMode::ShowPointerTarget() {
    // The followed actor goes before the target of the last attack, which counts only while an
    // action is pending.
    std::uint32_t target = g_followTargetId;
    if (target == 0 && m_actionPending != 0) {
        target = m_pickupTargetId;
    }
    if (target == 0) {
        SendMsg(MM_POINTER_NOTIFY, 0, 0, 0, 0);
        return;
    }
    CGameActor* actor = m_world != nullptr ? m_world->FindActor(static_cast<int>(target)) : nullptr;
    if (actor == nullptr) {
        return;
    }
    m_balloonStale[1] = 0;
    MakeTargetBalloon(actor);
    // A warp portal gets its balloon but no pointer mark. For other actors the mark is sent as
    // world x and z, cut to whole numbers.
    if (actor->GetDisplayJob() == kWarpPortalJob) {
        SendMsg(MM_POINTER_NOTIFY, 0, 0, 0, 0);
    } else {
        SendMsg(MM_POINTER_SET_POS, static_cast<int>(actor->m_pos.x), static_cast<int>(actor->m_pos.z), 0, 0);
    }
}
