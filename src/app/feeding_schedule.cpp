#include "app/feeding_schedule.h"

#include <cstdint>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

FeedingStateSource g_source = nullptr;

constexpr DWORD kRed = 0x0000FF;

// While the mail-compose or the trade window is open the player is told instead.
void Feed(int mailMsg, int tradeMsg, int request) {
    if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(mailMsg)), kRed, 0, 0);
    } else if (g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(tradeMsg)), kRed, 0, 0);
    } else if (CMode* gameMode = g_modeMgr.GetGameMode()) {
        gameMode->SendMsg(request, 1, 0, 0, 0);
    }
}

} // namespace

void SetFeedingStateSource(FeedingStateSource source) { g_source = source; }

FeedingState GetFeedingState() { return g_source != nullptr ? g_source() : FeedingState{}; }

void CHomunSelfFeedingSchedule::Run(std::int64_t now) {
    m_lastRun = now;
    const FeedingState state = GetFeedingState();
    if (state.hasHomun && state.homunAutoFeed && state.homunHunger < kHomunFeedHunger) {
        Feed(3280, 3551, MM_HOMUN_COMMAND);
    }
}

void CPetAutoFeedingSchedule::Run(std::int64_t now) {
    m_lastRun = now;
    const FeedingState state = GetFeedingState();
    if (state.petId != -1 && state.petAutoFeed && state.petHunger < kPetFeedHunger) {
        Feed(2985, 3550, MM_PET_COMMAND);
    }
}
