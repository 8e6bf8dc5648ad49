/*
 * Lets the player set the music and effects volumes and switch each kind of sound on or off.
 * CSoundMgr holds the real settings; the window keeps copies of the two volumes for its bars.
 * ChangeVolume and TakeSwitch carry the player's input to the manager, and Refresh reads the
 * manager's state back on UIM_UPDATE. The window's place lives in a UIWindowRect handed over by
 * UIM_BINDRECTINFO, which StoreInfo later writes to.
 */
#include "ui/windows/general/ui_option_wnd.h"

#include <algorithm>

#include "app/sound_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleBand = 16;
constexpr int kBarX = 58;
constexpr int kMusicBarY = 21;
constexpr int kEffectsBarY = 40;
constexpr int kBarSpace = 101;
constexpr int kBoxFromRight = 43;
constexpr int kMusicBoxY = 22;
constexpr int kSoundBoxY = 41;
constexpr int kBoxWidth = 26;
constexpr int kBoxHeight = 12;
constexpr int kScrollStep = 10;
constexpr int kBoxLabelMsg = 3089;
constexpr int kTitleMsg = 1485;
constexpr int kMusicMsg = 1495;
constexpr int kEffectsMsg = 1496;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

UIScrollBar* AddVolumeBar(UIWindow& window, int y, int length, int volume) {
    auto* bar = new UIScrollBar();
    bar->Setup(kBarX, y, UIScrollBar::kHorizontal, length);
    // Volumes run from 0 to kMaxVolume, which makes kMaxVolume + 1 values.
    bar->SetRange(UIOptionWnd::kMaxVolume, 1, UIOptionWnd::kMaxVolume + 1);
    bar->SetPos(volume);
    window.AddChild(bar);
    return bar;
}

// A box keeps its 26 pixels, or grows to hold its label whole.
void HoldLabel(UICheckBox* box) {
    if (box == nullptr) {
        return;
    }
    box->FitToLabel();
    // Checked after FitToLabel: a box fitted to 18 pixels goes back to 26, one fitted to 40 keeps
    // its 40.
    if (box->GetWidth() < kBoxWidth) {
        box->Resize(kBoxWidth, kBoxHeight);
    }
}

void RedrawCommandList() {
    if (UIWindow* list = g_windowMgr.GetWindow(WID_COMMANDLISTWND)) {
        list->Invalidate();
    }
}

} // namespace

void UIOptionWnd::OnCreate(int width, int height) {
    AddBaseButton();
    AddCloseButton("Alt+O", 0);
    // StoreInfo saves this height as orgHeight, whatever height the window has by then.
    m_fullHeight = height;
    m_musicVolume = CSoundMgr::GetStreamVolume();
    m_effectsVolume = CSoundMgr::GetSoundVolume();
    m_musicBar = AddVolumeBar(*this, kMusicBarY, width - kBarSpace, m_musicVolume);
    m_effectsBar = AddVolumeBar(*this, kEffectsBarY, width - kBarSpace, m_effectsVolume);
    // Both boxes send the same CMD_CHECKBOX, so TakeSwitch tells them apart by the sender's
    // pointer.
    m_musicBox = AddCheckBoxFixed(CMD_CHECKBOX, kBoxWidth, kBoxHeight, MsgStr(kBoxLabelMsg), width - kBoxFromRight,
                                  kMusicBoxY, CSoundMgr::IsMusicOn(), nullptr);
    m_soundBox = AddCheckBoxFixed(CMD_CHECKBOX, kBoxWidth, kBoxHeight, MsgStr(kBoxLabelMsg), width - kBoxFromRight,
                                  kSoundBoxY, CSoundMgr::IsEffectsOn(), nullptr);
    HoldLabel(m_musicBox);
    HoldLabel(m_soundBox);
}

void UIOptionWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    DrawBackground(kTitleBand + 1, 0, nullptr);
    // The white copy lies one pixel to the right and below and must be drawn first, or it would
    // cover the black title.
    TextOut(17, 4, MsgStr(kTitleMsg), 0, 0, 12, kWhite);
    TextOut(16, 3, MsgStr(kTitleMsg), 0, 0, 12, kBlack);
    TextOut(18, 20, MsgStr(kMusicMsg), 0, 0, 12, kBlack);
    TextOut(18, 40, MsgStr(kEffectsMsg), 0, 0, 12, kBlack);
}

void UIOptionWnd::OnLBtnDown(int x, int y) {
    // Only the title band drags the window.
    if (y > kTitleBand) {
        return;
    }
    UIFrameWnd::OnLBtnDown(x, y);
}

// Does nothing until BindRect has supplied a rect.
void UIOptionWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    StoreWindowRect(m_rect, *this);
    m_rect->orgHeight = m_fullHeight;
}

// Keeps the pointer, not a copy, so the rect must outlive its use here; null unbinds it. An
// unusable rect is filled with the defaults in place, so its owner sees them too. Only the
// position is applied to the window, not the stored size.
void UIOptionWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsWindowRectValid("UIOptionWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        // The default place follows the screen as the window manager's making place does.
        rect->x = ScreenCenterX(kDefaultX);
        rect->y = ScaleToScreenHeight(kDefaultY);
        rect->w = kWidth;
        rect->h = kHeight;
        rect->orgHeight = kHeight;
        rect->show = 0;
    }
    Move(rect->x, rect->y);
}

// Returns the change that really took place after clamping, which can be smaller than the one
// asked for: from volume 4, a step left ends at 0 and returns -4. A sender that is neither of the
// two bars gives 0.
int UIOptionWnd::ChangeVolume(UIScrollBar* bar, int message, std::intptr_t change) {
    if (bar == nullptr || (bar != m_musicBar && bar != m_effectsBar)) {
        return 0;
    }
    // A reference, so that storing the new value below updates the member of the bar in question.
    int& volume = bar == m_musicBar ? m_musicVolume : m_effectsVolume;
    const int old = volume;
    int next = old;
    if (message == UIM_SCROLLLEFT) {
        next = old - kScrollStep;
    } else if (message == UIM_SCROLLRIGHT) {
        next = old + kScrollStep;
    } else {
        // The change is cut down before the cast, so it fits an int and the sum cannot overflow.
        // Nothing is lost by this, as a change greater than kMaxVolume reaches the end of the
        // range from any valid volume.
        next = old + static_cast<int>(std::clamp<std::intptr_t>(change, -kMaxVolume - 1, kMaxVolume + 1));
    }
    next = std::clamp(next, 0, kMaxVolume);
    volume = next;
    bar->SetPos(next);
    bar->Invalidate();
    Invalidate();
    if (bar == m_musicBar) {
        CSoundMgr::SetStreamVolume(next);
        // Saves the value read back from the manager, not the one just requested.
        CSoundMgr::SetSavedStreamVolume(CSoundMgr::GetStreamVolume());
    } else {
        CSoundMgr::SetSoundVolume(next);
        CSoundMgr::Set3DSoundVolume(next);
    }
    return next - old;
}

void UIOptionWnd::TakeSwitch(UIWindow* box, bool on) {
    // The null test is needed because a null sender would equal a box pointer that is not yet set.
    if (box == m_soundBox && box != nullptr) {
        CSoundMgr::SetEffectsOn(on);
    } else if (box == m_musicBox && box != nullptr) {
        // The switch is set before the request goes out, so the game mode can already read the new
        // state.
        CSoundMgr::SetMusicOn(on);
        SendGameModeRequest(MM_TOGGLE_BGM);
    } else {
        // For an unknown sender nothing changed, so the command list is not redrawn.
        return;
    }
    RedrawCommandList();
}

// The bars and boxes may still be null, so each is tested before it is updated.
void UIOptionWnd::Refresh() {
    m_musicVolume = CSoundMgr::GetStreamVolume();
    m_effectsVolume = CSoundMgr::GetSoundVolume();
    if (m_musicBar != nullptr) {
        m_musicBar->SetPos(m_musicVolume);
        m_musicBar->Invalidate();
    }
    if (m_effectsBar != nullptr) {
        m_effectsBar->SetPos(m_effectsVolume);
        m_effectsBar->Invalidate();
    }
    if (m_musicBox != nullptr) {
        m_musicBox->SetCheckQuiet(CSoundMgr::IsMusicOn() ? 1 : 0);
    }
    if (m_soundBox != nullptr) {
        m_soundBox->SetCheckQuiet(CSoundMgr::IsEffectsOn() ? 1 : 0);
    }
    Invalidate();
}

int UIOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_OPTIONWND);
        } else if (a == CMD_CHECKBOX) {
            TakeSwitch(sender, b != 0);
        }
        return 0;
    case UIM_HSCROLL:
    case UIM_SCROLLLEFT:
    // A sender that is no scroll bar becomes null in the cast, and ChangeVolume answers 0. The
    // value in a counts only for UIM_HSCROLL; the other two move by kScrollStep.
    case UIM_SCROLLRIGHT: return ChangeVolume(dynamic_cast<UIScrollBar*>(sender), message, a);
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE: Refresh(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
