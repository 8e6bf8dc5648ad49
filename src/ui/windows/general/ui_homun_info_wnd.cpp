/*
 * Shows the homunculus's data straight from g_gameState and turns the window's buttons into
 * game-mode requests. OnCreate builds the controls and ties the gauges to fields of the game
 * state, while OnDraw reads the remaining figures afresh at each paint. Commands arrive through
 * SendMsg, which records them for the replay and hands them to OnCommand. Feeding takes two steps:
 * the feed command opens a box kept in m_confirmBox, and its answer comes back later as another
 * command. Until then SendMsg drops messages from other senders. Rename and Release change the
 * game state themselves right after sending their request.
 */
#include "ui/windows/general/ui_homun_info_wnd.h"

#include <string>

#include "app/mode.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/companion_wnd_helpers.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

constexpr int kRenameCommand = CMD_OK;
constexpr int kAutoFeedCommand = CMD_CHECKBOX;
constexpr int kSkillCommand = 278;
constexpr int kFeedCommand = 279;
constexpr int kReleaseCommand = 280;
constexpr int kFeedRequest = 1;
constexpr int kReleaseRequest = 2;
constexpr int kNumberFont = 1;
constexpr int kNumberSize = 14;
constexpr int kDefaultHeight = 180;
// A bit mask within m_homunNameFlags: flags of 3 count as fixed, flags of 2 do not. Rename sets it
// with an OR, so the other bits survive.
constexpr std::uint8_t kNameFixed = 1;

void Label(UIWindow& window, int x, int y, const char* text, COLORREF colour = 0) {
    window.TextOut(x, y, text, 0, 0, 12, colour);
}

void Number(UIWindow& window, int x, int y, const std::string& text) {
    window.TextOut(x, y, text.c_str(), 0, kNumberFont, kNumberSize, 0);
}

void NumberRight(UIWindow& window, int x, int y, const std::string& text) {
    window.TextOutRight(x, y, text.c_str(), 0, kNumberFont, kNumberSize, 0);
}

std::string OfMaximum(int value, int maximum) { return std::to_string(value) + " / " + std::to_string(maximum); }

UIBarGraphPlayer* AddPlayerGauge(UIWindow& window, int x, int y, const int* value, const int* maximum) {
    auto* gauge = new UIBarGraphPlayer();
    gauge->Create(85, 9);
    gauge->Move(x, y);
    // The gauge receives addresses, not values, so both ints must outlive it; the callers pass
    // fields of the global game state.
    gauge->SetValueSource(value, maximum);
    window.AddChild(gauge);
    return gauge;
}

UIBarGraph4* AddGauge4(UIWindow& window, int x, int y, const int* value, const int* maximum, bool lowWarning) {
    auto* gauge = new UIBarGraph4();
    gauge->Create(102, 6);
    gauge->Move(x, y);
    gauge->SetValueSource(value, maximum);
    // The field has the opposite sense of the parameter: fullness passes true and stores 0,
    // experience passes false and stores 1.
    gauge->m_noLowColor = lowWarning ? 0 : 1;
    window.AddChild(gauge);
    return gauge;
}

} // namespace

UIHomunInfoWnd::~UIHomunInfoWnd() {
    if (m_confirmBox != nullptr) {
        // The box outlives this window until the deferred destruction runs, so it must let go of
        // its owner first; otherwise its answer could go to a window that no longer exists.
        m_confirmBox->ForgetOwner();
        g_windowMgr.DestroyWindowLater(m_confirmBox);
    }
}

// Picks the first band whose upper bound is not below the value, so the bounds are inclusive and
// must stay in ascending order. For example 250 gives 673, 251 gives 669 and 1000 gives 675;
// negative values and those above 1000 give 676.
int UIHomunInfoWnd::IntimacyMessage(int intimacy) {
    struct Band {
        int upTo, message;
    };
    static constexpr Band kBands[] = {{3, 1022},  {10, 1021}, {100, 672}, {250, 673},
                                      {750, 669}, {910, 674}, {1000, 675}};
    if (intimacy < 0) {
        return 676;
    }
    for (const Band& band : kBands) {
        if (intimacy <= band.upTo) {
            return band.message;
        }
    }
    return 676;
}

bool UIHomunInfoWnd::NameIsFixed() { return (g_gameState.m_homunNameFlags & kNameFixed) != 0; }

// m_rect is null until UIM_BINDRECTINFO has bound an entry.
void UIHomunInfoWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UIHomunInfoWnd::OnCreate(int width, int) {
    CGameState& state = g_gameState;
    AddCloseButton("", width);
    const bool present = state.m_homunJob != -1;
    // An unnamed homunculus takes its job's name. This is written to the game state before the
    // input is made, so the input and the drawn name both start from it.
    if (present && state.m_homunName[0] == '\0') {
        const std::string job = state.GetJobNameString(state.m_homunJob);
        state.SetHomunName(job.data(), job.size());
    }
    m_nameInput = AddCompanionNameInput(*this, 135, 22, !present || NameIsFixed(), present ? state.m_homunName : "");
    AddABStateButton(*this, kReleaseCommand, 187, 44, "btn_del", nullptr);
    AddABStateButton(*this, kSkillCommand, 232, 44, "btn_skill", nullptr);
    AddABStateButton(*this, kFeedCommand, 210, 105, "btn_feed", nullptr);
    m_renameButton = AddABStateButton(*this, kRenameCommand, 232, 21, "btn_rewrite", nullptr);
    // The button is moved away rather than left out, so m_renameButton is valid in either case and
    // Rename can move it without a test.
    if (NameIsFixed()) {
        m_renameButton->Move(kOutOfSight, kOutOfSight);
    }
    m_hpGauge = AddPlayerGauge(*this, 117, 73, &state.m_homunHp, &state.m_homunMaxHp);
    m_spGauge = AddPlayerGauge(*this, 117, 88, &state.m_homunSp, &state.m_homunMaxSp);
    m_expGauge = AddGauge4(*this, 101, 119, &state.m_homunExp, &state.m_homunMaxExp, false);
    m_fullnessGauge = AddGauge4(*this, 101, 145, &state.m_homunValue2, &state.m_homunMaxHunger, true);
    const std::string on = std::string(kUIFolder) + kCheckBoxOn;
    const std::string off = std::string(kUIFolder) + kCheckBoxOff;
    m_autoFeedBox = AddCheckBox(kAutoFeedCommand, 12, 12, "", 210, 142, state.m_homunSelfFeeding != 0, nullptr,
                                UICheckBox::kDefaultLabelSize, UICheckBox::kDefaultLabelColor, on.c_str(), off.c_str());
    SetDefaultCommand(CMD_CLOSE);
}

void UIHomunInfoWnd::OnDraw() {
    if (CBitmapRes* background = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\homuninfo_bg.bmp")) {
        DrawBitmap(0, 0, background, false);
    }
    FillRoundBox(0, m_h - 40, m_w, 40, 0xFFFFFF);
    const CGameState& state = g_gameState;
    Label(*this, 5, 2, MsgStr(936));
    Label(*this, 100, 24, MsgStr(407));
    Label(*this, 100, 47, MsgStr(408));
    Label(*this, 100, 105, MsgStr(1019));
    Label(*this, 100, 131, MsgStr(585));
    Label(*this, 100, 159, MsgStr(586));
    Label(*this, 140, 159, ":");
    // Seven values stand 18 pixels apart, from y 24 to y 132. The eighth follows separately at y
    // 150, the next step of the same column, because it is converted first: a stored 500 is shown
    // as (2000 - 500) / 10 = 150.
    for (int i = 0; i < 7; ++i) {
        NumberRight(*this, 79, 24 + 18 * i, std::to_string(state.m_homunValues[i]));
    }
    NumberRight(*this, 79, 150, std::to_string((2000 - state.m_homunValues[7]) / 10));
    if (NameIsFixed()) {
        // Once the name is fixed it is drawn here as text where the input stood, in green with a
        // dark copy one pixel to the right on top.
        Label(*this, 135, 24, state.m_homunName, 0xFF00);
        Label(*this, 136, 24, state.m_homunName, 0x1E1E1E);
    }
    Number(*this, 135, 47, std::to_string(state.m_homunLevel));
    // Job -1 means there is no homunculus, so the figures for HP, SP, experience, fullness and
    // intimacy are left out.
    if (state.m_homunJob == -1) {
        return;
    }
    Number(*this, 218, 70, OfMaximum(state.m_homunHp, state.m_homunMaxHp));
    Number(*this, 218, 85, OfMaximum(state.m_homunSp, state.m_homunMaxSp));
    NumberRight(*this, 200, 104, std::to_string(state.m_homunMaxExp));
    NumberRight(*this, 200, 130, OfMaximum(state.m_homunValue2, 100));
    Label(*this, 150, 159, MsgStr(IntimacyMessage(state.m_homunValue1)));
    Label(*this, 225, 136, MsgStr(3279));
    Label(*this, 8, 180, MsgStr(3284), 0xFF);
}

// A refused name leaves the typed text for correction, while a cancelled one puts the stored name
// back. An accepted name is sent and then stored at once, without waiting for a reply; with the
// flag set, OnDraw shows it as text, so the input and the button move out of sight.
void UIHomunInfoWnd::Rename() {
    const std::string name = m_nameInput->GetText();
    switch (AskRename(name, 938, 939)) {
    case RenameAnswer::Refused: return;
    case RenameAnswer::Cancelled:
        m_nameInput->SetText(g_gameState.m_homunName);
        m_nameInput->Invalidate();
        return;
    case RenameAnswer::Accepted: break;
    }
    // The request carries a pointer into the local name, which stays valid for the length of this
    // call.
    SendGameModeRequest(MM_HOMUN_RENAME, reinterpret_cast<std::intptr_t>(name.c_str()));
    g_gameState.SetHomunName(name.data(), name.size());
    g_gameState.m_homunNameFlags |= kNameFixed;
    m_nameInput->Move(kOutOfSight, kOutOfSight);
    m_renameButton->Move(kOutOfSight, kOutOfSight);
    Invalidate();
}

void UIHomunInfoWnd::Release() {
    if (g_windowMgr.ShowMessageBox(MsgStr(955), UIMessageBox::KIND_YESNO, 0, 0, 0, "message", 280, 120, 0) != CMD_YES) {
        return;
    }
    SendGameModeRequest(MM_HOMUN_COMMAND, kReleaseRequest);
    // The window is gone after this: only the game state is touched below.
    g_windowMgr.DeleteWindow(WID_HOMUNINFOWND);
    // The skill list goes with the homunculus window, since the homunculus it was opened for is
    // being released.
    g_windowMgr.DeleteWindow(WID_SKILLLISTWND);
    g_gameState.ClearVitalsA();
    g_gameState.m_homunPresent = 0;
}

void UIHomunInfoWnd::OnCommand(int command, std::intptr_t b) {
    switch (command) {
    case kRenameCommand: Rename(); break;
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_HOMUNINFOWND); break;
    // Only the request is sent here; m_homunSelfFeeding, from which OnCreate sets the box, is not
    // changed by this window.
    case kAutoFeedCommand: CGameState::SendOptionFlagKind3(b > 0 ? 1 : 0); break;
    case kSkillCommand:
        if (g_windowMgr.GetWindow(WID_SKILLLISTWND) != nullptr) {
            g_windowMgr.DeleteWindow(WID_SKILLLISTWND);
        } else {
            g_windowMgr.MakeWindow(WID_SKILLLISTWND);
        }
        break;
    case kFeedCommand: m_confirmBox = OpenFeedConfirmation(*this); break;
    case kReleaseCommand: Release(); break;
    case CMD_NORMALMB_ANSWER:
        // Cleared for every answer, not just yes: SendMsg would otherwise go on dropping messages,
        // and the destructor would use the old pointer.
        m_confirmBox = nullptr;
        if (b == CMD_YES) {
            FeedUnlessTrading(3551, MM_HOMUN_COMMAND);
        }
        break;
    default: break;
    }
}

int UIHomunInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // The box's own messages must pass, or its answer could never clear m_confirmBox. Everything
    // else is answered with 0 and lost, not kept for later.
    if (m_confirmBox != nullptr && sender != m_confirmBox) {
        return 0;
    }
    switch (message) {
    case UIM_DEFAULT: return 0;
    case UIM_BINDRECTINFO:
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        BindCompanionRect(*this, "UIHomunInfoWnd", m_rect, kDefaultHeight);
        return 0;
    case UIM_COMMAND:
        // Recorded before it runs, because closing or releasing deletes this window; nothing after
        // OnCommand may touch a member.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        OnCommand(static_cast<int>(a), b);
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
