/*
 * Turns the playback buttons into requests to the game mode and shows the replay manager's clock,
 * speed and place. Pressing play or pause only sends the request; the two buttons change places
 * when UIM_REPLAY_SWAPBUTTONS comes back. UIM_UPDATE rebuilds the labels and the two numbers the
 * progress bar reads, and UIM_REPLAYSEEK carries the wanted and the present position to Seek.
 */
#include "ui/windows/hud/ui_replay_control_wnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "actors/player.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/replay_controls.h"

namespace {

constexpr int kStopCmd = 392;
constexpr int kLeaveCmd = 393;
constexpr int kFasterCmd = 394;
constexpr int kSlowerCmd = 395;
constexpr int kPlayCmd = 390;
constexpr int kPauseCmd = 391;
constexpr int kPlayX = 5;
constexpr int kRowY = 89;
// Children that are not shown are moved to this coordinate, left of and above the window, and stay
// in the child list.
constexpr int kOutside = -100;
constexpr int kBarX = 5;
constexpr int kBarY = 72;
constexpr int kBarWidth = 188;
constexpr int kBarHeight = 11;
constexpr int kLabelX = 8;
constexpr int kLabelWidth = 188;
constexpr int kLabelHeight = 14;
constexpr int kLabelY[UIReplayControlWnd::kLabels] = {26, 40, kOutside, 54};
constexpr int kLabelColour[3] = {100, 100, 200};
constexpr int kTimeMsg = 1955;
constexpr int kHotKeyGroup = 1;
constexpr int kPlayHotKey = 39;
constexpr int kFasterHotKey = 40;
constexpr int kSlowerHotKey = 41;
constexpr int kMsgNoSeek = 240;

// The comparison is made unsigned, before the cast, so a value above INT_MAX becomes INT_MAX and
// not a negative number.
int ClampToInt(DWORD value) { return static_cast<int>(std::min<DWORD>(value, static_cast<DWORD>(INT_MAX))); }

} // namespace

// The speed is compared exactly, which works because the listed speeds are powers of two and have
// exact float values. For example 2.0 is entry 3 and gives 1959; a speed between two entries gives
// 1963.
int ReplaySpeedMessage(float speed) {
    static const float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
    for (int i = 0; i < 7; ++i) {
        if (speed == kSpeeds[i]) {
            return 1956 + i;
        }
    }
    return 1963;
}

void UIReplayControlWnd::OnCreate(int, int) {
    m_stopButton = AddReplayImageButton(*this, new UIBitmapButton(), "replay_stop_", 101, kRowY, kStopCmd, nullptr);
    m_leaveButton = AddReplayImageButton(*this, new UIBitmapButton(), "replay_end_", 149, kRowY, kLeaveCmd, nullptr);
    // Play and pause share one hot key, so this text serves as the tip of both buttons.
    const std::string playTip = g_gameState.GetHotKey(kHotKeyGroup, kPlayHotKey).text;
    m_fasterButton = AddReplayImageButton(*this, new UIBitmapButton(), "replay_speedadd_", 53, kRowY, kFasterCmd,
                                          g_gameState.GetHotKey(kHotKeyGroup, kFasterHotKey).text.c_str());
    m_slowerButton = AddReplayImageButton(*this, new UIBitmapButton(), "replay_speedmin_", 53, 111, kSlowerCmd,
                                          g_gameState.GetHotKey(kHotKeyGroup, kSlowerHotKey).text.c_str());
    m_playButton = static_cast<UIReplayButton*>(
        AddReplayImageButton(*this, new UIReplayButton(), "replay_start_", kPlayX, kRowY, kPlayCmd, playTip.c_str()));
    // Pause starts outside the window, which matches m_running being 0; SwapPlayPause relies on
    // the two agreeing.
    m_pauseButton = static_cast<UIReplayButton*>(AddReplayImageButton(*this, new UIReplayButton(), "replay_pause_",
                                                                      kOutside, kOutside, kPauseCmd, playTip.c_str()));
    m_progress = new UIReplayBarGraph();
    m_progress->Create(kBarWidth, kBarHeight);
    m_progress->Move(kBarX, kBarY);
    m_progress->m_noLowColor = 1;
    // The bar gets the addresses of the two members, so RebuildLabels moves it just by writing
    // them. They must stay valid for as long as the bar uses them.
    m_progress->SetValueSource(&m_played, &m_total);
    AddChild(m_progress);
    for (int i = 0; i < kLabels; ++i) {
        m_labels[i] = new UIStaticText();
        m_labels[i]->Create(kLabelWidth, kLabelHeight);
        // The third label is created like the others but stands outside the window, and
        // RebuildLabels gives it no text.
        m_labels[i]->Move(i == 2 ? kOutside : kLabelX, kLabelY[i]);
        m_labels[i]->SetTextColor(kLabelColour[0], kLabelColour[1], kLabelColour[2]);
        AddChild(m_labels[i]);
    }
    RebuildLabels();
}

void UIReplayControlWnd::OnDraw() {
    DrawBitmap(0, 0, LoadUIBitmap(UIFile("replay_interface\\replay_base.bmp")), false);
}

// Both times are cut to whole seconds and split into hours, minutes and seconds: 3725000 ms is
// 3725 s, shown as 1, 62 % 60 = 2 and 5. Without a current game mode the place label is emptied.
void UIReplayControlWnd::RebuildLabels() {
    CReplayMgr* replay = GetReplayMgr();
    m_played = ClampToInt(replay->m_playClock);
    m_total = ClampToInt(replay->m_header.totalTime);
    const int played = m_played / 1000;
    const int total = m_total / 1000;
    m_labels[0]->SetText(FormatMsgText(MsgStr(kTimeMsg), {played / 3600, played / 60 % 60, played % 60, total / 3600,
                                                          total / 60 % 60, total % 60})
                             .c_str(),
                         0);
    m_labels[1]->SetText(MsgStr(ReplaySpeedMessage(replay->m_speed)), 0);
    const CGameMode* game = GetCurGameMode();
    m_labels[3]->SetTextShortened(game != nullptr ? game->GetLocationText().c_str() : "");
    Invalidate();
}

// A plain toggle that does not ask the replay manager whether playback runs. One message must
// therefore come for each change between playing and paused, or the wrong button shows.
void UIReplayControlWnd::SwapPlayPause() {
    if (m_running == 0) {
        m_playButton->Move(kOutside, kOutside);
        m_pauseButton->Move(kPlayX, kRowY);
        m_running = 1;
    } else {
        m_pauseButton->Move(kOutside, kOutside);
        m_playButton->Move(kPlayX, kRowY);
        m_running = 0;
    }
    InvalidateAll();
}

// Both arguments are in per mille of the whole length. Dividing the length by 1000 before
// multiplying keeps the product within 32 bits, at the cost of the part below a second: with
// 600500 ms and a target of 995, the time is 600 * 990 = 594000 ms.
void UIReplayControlWnd::Seek(int target, int played) {
    if (target <= played) {
        return; // no seeking backwards
    }
    CReplayMgr* replay = GetReplayMgr();
    const DWORD time = replay->m_header.totalTime / 1000 * static_cast<DWORD>(std::min(target, kMaxSeekPerMille));
    // Feeding restarts at the last map change before the target: the maps, chat and effects
    // before it are not played again.
    replay->Seek(time);
    replay->BeginSeek(time);
}

int UIReplayControlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    case UIM_COMMAND:
        switch (a) {
        case kPlayCmd: SendGameModeRequest(MM_REPLAY_PLAY); break;
        case kPauseCmd: SendGameModeRequest(MM_REPLAY_PAUSE); break;
        case kStopCmd:
            SendGameModeRequest(MM_REPLAY_RESTART);
            GetReplayMgr()->m_speed = 1.0f;
            break;
        case kLeaveCmd:
            // The removal is put off because this handler is still running inside the window.
            g_windowMgr.DestroyWindowLater(this);
            SendGameModeRequest(MM_REPLAY_EXIT);
            GetReplayMgr()->m_speed = 1.0f;
            break;
        case kFasterCmd:
        case kSlowerCmd:
            SendGameModeRequest(a == kFasterCmd ? MM_REPLAY_FASTER : MM_REPLAY_SLOWER);
            // The labels are rebuilt after the request because the speed text is read from the
            // replay manager.
            SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
            break;
        default: break;
        }
        return 0;
    case UIM_REPLAY_SWAPBUTTONS: SwapPlayPause(); return 0;
    case UIM_UPDATE: RebuildLabels(); return 0;
    case UIM_REPLAYSEEK: Seek(static_cast<int>(a), static_cast<int>(b)); return 0;
    // Both messages are answered here and do not reach the base class.
    case UIM_LINKCLICK:
    case kMsgNoSeek: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
