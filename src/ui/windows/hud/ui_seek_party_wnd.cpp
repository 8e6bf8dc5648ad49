/*
 * Shows the player's running recruitment: its level range, an animated picture and a clock of the
 * time since registration. OnProcess drives both picture and clock from the tick count, and OnDraw
 * paints their current state. Level and start time come from g_gameState.m_partyBooking, so they
 * must be set there before the window is made.
 */
#include "ui/windows/hud/ui_seek_party_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/party_booking_support.h"
#include "ui/windows/hud/ui_job_list_wnd.h"

namespace {

constexpr int kTitleMsg = 1754;
constexpr int kTypeCount = 5;
// The highest frame index of each type, not a count: type 2 runs from 0 to 17, which is 18
// pictures.
constexpr int kLastFrames[kTypeCount] = {5, 5, 17, 11, 11};
constexpr int kTitleHeight = 17;

// The picture name of a type: "마스코트" (mascot) for types 2 and 3.
const char* TypeName(int type) {
    switch (type) {
    case 0:
    case 1: return "mascot_a";
    case 2:
    case 3: return "\xB8\xB6\xBD\xBA\xC4\xDA\xC6\xAE";
    default: return "mascot_c";
    }
}

} // namespace

// Counts from the registration and not from the opening of the window, so a reopened window
// carries on. The unsigned subtraction stays right when the tick count wraps to 0.
UISeekPartyWnd::UISeekPartyWnd() : m_elapsed(GetTickCount() - g_gameState.m_partyBooking.m_registeredTime) {}

// An unknown type gets 0, which holds the animation on its first frame.
int UISeekPartyWnd::LastFrameOf(int type) { return type >= 0 && type < kTypeCount ? kLastFrames[type] : 0; }

std::string UISeekPartyWnd::PicturePath(int type, int frame) {
    char name[256];
    // The 0 before each type number is fixed text, so the pattern suits one-digit types: type 2
    // lies in type_02. The frame number has no padding.
    std::snprintf(name, sizeof(name), "basic_interface\\seekparty\\type_0%d\\seekparty_%s_0%d_%d.bmp", type,
                  TypeName(type), type, frame);
    return std::string(kUIFolder) + name;
}

std::string UISeekPartyWnd::ClockText(DWORD elapsed) {
    const DWORD seconds = elapsed / 1000;
    char text[32];
    // 3725000 ms are 3725 seconds and print as 01:02:05. The hours field also wraps, back to 00
    // after 59.
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600 % 60),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

void UISeekPartyWnd::OnCreate(int width, int height) {
    const int level = g_gameState.m_partyBooking.m_recruitLevel;
    // The upper end is capped at the highest level: with a span of s, a level closer than s to the
    // maximum shows the maximum.
    const int high = std::min(partybooking::MaxLevel(), level + partybooking::kLevelSpan);
    m_title = FormatMsgText("%s - %d~%d", {MsgStr(kTitleMsg), level, high});
    auto* title = new UIStaticText();
    title->Create(width - 32, 15);
    title->Move(16, 2);
    title->SetText(m_title.c_str(), 0);
    AddChild(title);
    AddCloseButton("", 0);
    AddMinimizeButton("", 0);
    m_cancel = AddStateButton(*this, UIFile("btn_cancel"), width - 46, height - 24, CMD_CLOSE);
    m_rewrite = AddStateButton(*this, UIFile("btn_rewrite"), width - 92, height - 24, kRewrite);
    m_type = std::rand() % kTypeCount;
    m_lastStep = GetTickCount();
}

void UISeekPartyWnd::OnProcess() {
    const DWORD now = GetTickCount();
    if (now - m_lastStep <= kFramePeriod) {
        return;
    }
    // Returns to frame 0 after the last one, so type 0 runs 0 to 5 and starts over.
    m_frame = m_frame >= LastFrameOf(m_type) ? 0 : m_frame + 1;
    m_elapsed += kFramePeriod;
    m_lastStep = now;
    Invalidate();
}

void UISeekPartyWnd::OnDraw() {
    DrawTitleBar(true, "", 0);
    FillRect(0, kTitleHeight, m_w, m_h - 38, SkinChipColor(2, 2));
    if (!m_folded) {
        const std::string picture = PicturePath(m_type, m_frame);
        // A missing picture leaves the plain background in place.
        if (CResMgr::GetInstance().IsExist(picture)) {
            DrawBitmap(1, 18, LoadPlainBitmap(picture), true);
        }
    }
    DrawButtonBar(2, 0, 1);
    // Drawn in the folded state too, so the clock stays readable; m_h keeps it at the bottom edge
    // in both heights.
    TextOut(10, m_h - 20, ClockText(m_elapsed).c_str(), 0, 0, 12, 0);
}

int UISeekPartyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    if (message == UIM_BINDRECTINFO) {
        partybooking::BindRect(*this, "UISeekPartyWnd", m_rect, a);
        return 0;
    }
    if (message == UIM_COMMAND) {
        switch (a) {
        case CMD_CLOSE:
            // Closing withdraws the recruitment on the server. Like the other commands here, this
            // one then goes on to UIFrameWnd::SendMsg and does not return early.
            gamereq::SendIdOnly(kCancelPacket);
            g_windowMgr.DeleteWindow(WID_JOBLISTWND);
            break;
        case CMD_MINIMIZE: ToggleFold(); break;
        case kRewrite:
            // The cast gives null if no window was made or it has another type, and the fill is
            // then skipped.
            if (auto* jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.MakeWindow(WID_JOBLISTWND))) {
                jobs->FillJobCheckBoxes();
            }
            break;
        default: break;
        }
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

void UISeekPartyWnd::ToggleFold() {
    if (!m_folded) {
        m_unfoldedHeight = m_h;
        Resize(m_w, kFoldedHeight);
    } else {
        Resize(m_w, m_unfoldedHeight);
    }
    m_folded = !m_folded;
    // Must follow Resize, because the buttons are placed from the new m_h.
    PlaceButtons();
    Invalidate();
}

// Repeats the offsets used in OnCreate, so the two places must change together.
void UISeekPartyWnd::PlaceButtons() {
    if (m_cancel != nullptr) {
        m_cancel->Move(m_w - 46, m_h - 24);
    }
    if (m_rewrite != nullptr) {
        m_rewrite->Move(m_w - 92, m_h - 24);
    }
}

void UISeekPartyWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }
