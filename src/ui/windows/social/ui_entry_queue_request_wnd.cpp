/*
 * Asks the player to accept or decline the selected queue and counts down the time for the answer.
 * OnProcess advances the clock and, when time runs out, sends the window its own cancel command,
 * so buttons and time-out alike go through SendMsg to Answer. Answer reports the choice to the
 * queue manager once, guarded by m_answered, and then closes the queue windows. If a modal box
 * prevents that, m_closePending makes OnProcess try again on later passes.
 */
#include "ui/windows/social/ui_entry_queue_request_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "packets/dispatch/server_message.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/entry_queue_window_parts.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr DWORD kAcceptColour = 0x64FFFF;
constexpr int kAccept = 1;
constexpr int kDecline = 2;

} // namespace

void UIEntryQueueRequestWnd::LayoutSelf() {
    Resize(kWidth, kHeight);
    AddBaseButton();
    AddCloseButton("", 0);
    Create(kWidth, kHeight);
    entryqueue::MoveToQueuePlace(*this);
    m_viewer = entryqueue::AddViewer(*this, 10, 22, 280, 305);
    const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    const SEntryQueueRecord* selected = queues != nullptr ? queues->GetSelectedQueue() : nullptr;
    // Without a manager or a selected queue the first line stays empty, and the fixed lines below
    // it are still shown.
    const std::string first = selected != nullptr ? CutLine(FormatMsgText(MsgStr(2126), {selected->displayName}),
                                                            SEntryQueueRecord::kTextBytes)
                                                  : std::string();
    for (const std::string& line : {first, std::string(MsgStr(2127)), std::string(), std::string(MsgStr(2128)),
                                    std::string(MsgStr(2129)), std::string(MsgStr(2130)), std::string(MsgStr(2131))}) {
        entryqueue::AddLine(*m_viewer, line);
    }
    entryqueue::AddButton(*this, "btn_ok", 209, 226, kOkCommand);
    entryqueue::AddButton(*this, "btn_cancel", 254, 226, kCancelCommand);
    m_countdown = new UIStaticText();
    m_countdown->Create(150, 20);
    m_countdown->Move(10, GetHeight() - 20);
    AddChild(m_countdown);
    // Shows the full time at once instead of leaving the label blank until the first step.
    ShowCountdown();
}

// The seconds wrap at 60, so 61000 ms gives 1. As the result never exceeds 59, kAnswerSeconds must
// not be larger than that, or the time-out would not be reached.
int UIEntryQueueRequestWnd::GetSeconds() const { return static_cast<int>(m_accumulatedMs / 1000 % 60); }

void UIEntryQueueRequestWnd::OnProcess() {
    // An answer given under a modal box closes the windows once the box is gone.
    if (m_closePending) {
        CloseQueueWindows();
        return;
    }
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32. Each step adds one fixed interval, so a long stall counts as a single step.
    if (now - m_lastStep > kIntervalMs) {
        m_accumulatedMs += kIntervalMs;
        m_lastStep = now;
        ShowCountdown();
        Invalidate();
    }
    // The time-out is decided here rather than when drawn, so that it comes also while
    // the window is not redrawn.
    if (GetSeconds() >= kAnswerSeconds && !m_answered) {
        // Going through SendMsg records the time-out for the replay just like a button press. It
        // stays the last statement because the answer can delete this window.
        SendMsg(this, UIM_COMMAND, kCancelCommand, 0, 0, 0);
    }
}

void UIEntryQueueRequestWnd::ShowCountdown() {
    if (m_countdown == nullptr) {
        return;
    }
    const int left = kAnswerSeconds - GetSeconds();
    const std::string text = CutLine(FormatMsgText(MsgStr(2134), {left}), SEntryQueueRecord::kTextBytes);
    m_countdown->SetText(text.c_str(), 0);
}

void UIEntryQueueRequestWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
}

void UIEntryQueueRequestWnd::Answer(int command) {
    // Set before anything is sent, so that a further command cannot produce a second answer.
    m_answered = true;
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    if (queues != nullptr) {
        queues->SendReadyAnswer(command == kOkCommand ? kAccept : kDecline);
    }
    // Set before the attempt to close; CloseQueueWindows clears it only when no modal box stands
    // in the way.
    m_closePending = true;
    CloseQueueWindows();
    // The window may already be deleted here, so only the parameter and constants are used, no
    // members.
    if (command == kOkCommand) {
        gamereq::ChatLine(2132, kAcceptColour);
    }
}

void UIEntryQueueRequestWnd::CloseQueueWindows() {
    // The manager refuses to close windows while a modal box is open.
    if (g_windowMgr.GetModalWindow() != nullptr) {
        return;
    }
    // Cleared before the deletions, since this window is itself one of those deleted.
    m_closePending = false;
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEREQUESTWND);
}

int UIEntryQueueRequestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    // Recorded ahead of the m_answered test, so commands that arrive after the answer are recorded
    // too, though they have no other effect.
    RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
    if (m_answered) {
        return 0;
    }
    // The title bar's close button declines, as the cancel button does.
    if (a == kOkCommand) {
        Answer(kOkCommand);
    } else if (a == kCancelCommand || a == CMD_CLOSE) {
        Answer(kCancelCommand);
    }
    return 0;
}
