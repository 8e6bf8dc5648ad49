/*
 * Sends a feed request for the homunculus or the pet when its switch is on and its hunger value is
 * low, or a red chat line when an open window blocks it. Each Run notes the time, takes a fresh
 * snapshot of the game state and leaves the window test to Feed.
 */
#include "app/feeding_schedule.h"

#include <cstdint>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kRed = 0x0000FF;

// While the mail-compose or the trade window is open the player is told instead.
void Feed(int mailMsg, int tradeMsg, int request) {
    // The mail window is tested first, so with both windows open only its message appears.
    if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(mailMsg)), kRed, 0, 0);
    } else if (g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(tradeMsg)), kRed, 0, 0);
    } else if (CMode* gameMode = g_modeMgr.GetGameMode()) {
        gameMode->SendMsg(request, 1, 0, 0, 0);
    }
}

} // namespace

FeedingState GetFeedingState() {
    FeedingState state;
    state.hasHomun = g_gameState.m_homunId != -1;
    state.homunAutoFeed = g_gameState.m_homunSelfFeeding != 0;
    state.homunHunger = g_gameState.m_homunValue2;
    state.petId = g_gameState.m_petId;
    state.petAutoFeed = g_gameState.m_petAutoFeeding != 0;
    state.petHunger = g_gameState.m_petHunger;
    return state;
}

void CHomunSelfFeedingSchedule::Run(std::int64_t now) {
    m_lastRun = now;
    const FeedingState state = GetFeedingState();
    // A hunger value of 29 feeds, 30 does not.
    if (state.hasHomun && state.homunAutoFeed && state.homunHunger < kHomunFeedHunger) {
        Feed(3280, 3551, MM_HOMUN_COMMAND);
    }
}

void CPetAutoFeedingSchedule::Run(std::int64_t now) {
    m_lastRun = now;
    const FeedingState state = GetFeedingState();
    // Here 24 feeds and 25 does not.
    if (state.petId != -1 && state.petAutoFeed && state.petHunger < kPetFeedHunger) {
        Feed(2985, 3550, MM_PET_COMMAND);
    }
}
