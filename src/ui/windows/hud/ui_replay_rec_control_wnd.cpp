/*
 * Runs one window in four modes whose children are all created at the start and are shown or put
 * away by moving them. Commands reach SendMsg, which sets m_mode, lets Layout place that mode's
 * children and asks the game mode to start or stop recording. The clock message makes UpdateClock
 * move the marker and renew the elapsed time. Ticked boxes are written to the replay manager or
 * the replay file list at once, so leaving the options needs no saving step.
 */
#include "ui/windows/hud/ui_replay_rec_control_wnd.h"

#include <cstdio>

#include "app/mode.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/replay_controls.h"

namespace {

constexpr int kStartCmd = 409;
constexpr int kStopCmd = 410;
constexpr int kNameCmd = 411;
constexpr int kOptionsCmd = 412;
constexpr int kBackCmd = 413;
constexpr int kCloseCmd = 414;
constexpr int kStorePlaceMsg = 87;
constexpr int kClockMsg = 116;
// SendMsg answers these with 0 before anything else, so neither its own switch nor the base class
// sees them.
constexpr int kIgnoredMsgs[] = {UIM_LINKCLICK, UIM_RESTORESTATE, 240};
constexpr int kOutside = -100;
constexpr int kWidth = 194;
// The window's whole height in every mode but the options, which add their panels below this head.
constexpr int kHeadHeight = 34;
constexpr int kOptionsHeight = 200;
constexpr int kRowY = 5;
constexpr int kMarkerX = 6;
constexpr int kClockX = 32;
constexpr int kClockY = 12;
constexpr int kOptionBoxWidth = 70;
constexpr int kFileBoxWidth = 150;
constexpr int kBoxHeight = 12;
constexpr int kInputWidth = 151;
constexpr int kInputHeight = 18;
constexpr int kInputMax = 80;
constexpr int kInputBack = 232;
constexpr DWORD kClockStepMs = 201;
// The quotient 1000 / 250 = 4 must equal kMarkers - 1, since UpdateClock uses it to pick one of
// the running markers.
constexpr DWORD kMarkerStepMs = 250;
constexpr int kLongClockHours = 100;
constexpr int kOptionsTitleMsg = 1971;
constexpr int kNamePromptMsg = 1972;
constexpr int kTaggedNameMsg = 2812;
// Option box i takes message 3077 + i, so the ten boxes use 3077 to 3086 and the file boxes follow
// from 3087.
constexpr int kFirstOptionMsg = 3077;
constexpr int kFirstFileFlagMsg = 3087;
constexpr int kMasterOption = 0;
constexpr int kAllOption = 9;
// Where option boxes 0 to 9 stand in the options mode; 4 and 8 are not shown.
constexpr POINT kOptionPlaces[UIReplayRECControlWnd::kOptions] = {{17, 63},
                                                                  {17, 81},
                                                                  {17, 99},
                                                                  {17, 117},
                                                                  {kOutside, kOutside},
                                                                  {104, 81},
                                                                  {104, 99},
                                                                  {104, 117},
                                                                  {kOutside, kOutside},
                                                                  {104, 63}};
// The rectangle a missing or unusable layout entry becomes.
constexpr int kDefaultRect[4] = {259, 230, 194, 34};

// The label is already a child of the window when it is returned, but it stands outside until
// Layout places it.
UIStaticText* MakeLabel(UIWindow& window, const char* text, int width) {
    auto* label = new UIStaticText();
    label->Create(width, kBoxHeight);
    label->Move(kOutside, kOutside);
    label->SetTextColor(255, 255, 255);
    label->SetText(text, 0);
    window.AddChild(label);
    return label;
}

} // namespace

// The hours are padded to three digits, not cut to them: 3725000 ms gives "001:02:05", and the
// largest DWORD gives "1193:02:47", which still fits the buffer.
std::string ReplayClockText(DWORD elapsedMs) {
    const DWORD seconds = elapsedMs / 1000;
    char text[32];
    std::snprintf(text, sizeof(text), "%03u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Creates the children of all modes outside the window and fills the boxes from the stored
// settings. Layout comes last because it uses nearly all of these pointers without checking them.
void UIReplayRECControlWnd::OnCreate(int, int) {
    const auto tip = [](int id) { return MsgStr(id); };
    m_startButton = static_cast<UIReplayButton*>(
        AddReplayImageButton(*this, new UIReplayButton(), "btn_start_", kOutside, kOutside, kStartCmd, tip(1977)));
    m_stopButton = static_cast<UIReplayButton*>(
        AddReplayImageButton(*this, new UIReplayButton(), "btn_stop_", kOutside, kOutside, kStopCmd, tip(1978)));
    m_nameButton =
        AddReplayImageButton(*this, new UIBitmapButton(), "btn_start_", kOutside, kOutside, kNameCmd, tip(1979));
    m_optionsButton =
        AddReplayImageButton(*this, new UIBitmapButton(), "btn_save_", kOutside, kOutside, kOptionsCmd, tip(1980));
    m_backButton =
        AddReplayImageButton(*this, new UIBitmapButton(), "btn_setup_", kOutside, kOutside, kBackCmd, tip(1981));
    m_closeButton =
        AddReplayImageButton(*this, new UIBitmapButton(), "btn_close_", kOutside, kOutside, kCloseCmd, tip(1982));
    for (int i = 0; i < kMarkers; ++i) {
        m_markers[i] = new UIStaticBitmap();
        m_markers[i]->SetBitmap(
            UIFile(("replay_interface\\replay_recrun_" + std::to_string(i + 1) + ".bmp").c_str()).c_str());
        m_markers[i]->Create(m_markers[i]->GetWidth(), m_markers[i]->GetHeight());
        m_markers[i]->Move(kOutside, kOutside);
        AddChild(m_markers[i]);
    }
    m_clock = MakeLabel(*this, "000:00:00", 50);
    m_optionsTitle = MakeLabel(*this, MsgStr(kOptionsTitleMsg), 80);
    CReplayMgr* replay = GetReplayMgr();
    for (int i = 0; i < kOptions; ++i) {
        m_options[i] = replay->m_header.options[i] != 0 ? 1 : 0;
        m_optionBoxes[i] = AddCheckBoxFixed(CMD_CHECKBOX, kOptionBoxWidth, kBoxHeight, MsgStr(kFirstOptionMsg + i),
                                            kOutside, kOutside, m_options[i] != 0, nullptr);
    }
    CReplayFileList* files = GetReplayFileList();
    // Flag 0 is custom naming and flag 1 is the refusal of duplicates; OnCheckBox relies on the
    // same order.
    m_fileFlags[0] = files->m_customNaming != 0 ? 1 : 0;
    m_fileFlags[1] = files->m_refuseDuplicates != 0 ? 1 : 0;
    for (int i = 0; i < kFileFlags; ++i) {
        m_fileBoxes[i] = AddCheckBoxFixed(CMD_CHECKBOX, kFileBoxWidth, kBoxHeight, MsgStr(kFirstFileFlagMsg + i),
                                          kOutside, kOutside, m_fileFlags[i] != 0, nullptr);
    }
    m_nameInput = new UIEditCtrl();
    m_nameInput->Create(kInputWidth, kInputHeight);
    m_nameInput->Move(kOutside, kOutside);
    m_nameInput->m_maxLength = kInputMax;
    m_nameInput->SetBackColor(kInputBack, kInputBack, kInputBack);
    // The prompt is put in as ordinary text and selected, so that typing replaces it. After a name
    // has been accepted, ConfirmName leaves the input empty instead.
    m_nameInput->SetText(MsgStr(kNamePromptMsg));
    m_nameInput->SelectAll();
    AddChild(m_nameInput);
    Layout();
}

// Puts away every child, whatever mode it belongs to, so Layout only has to place what the new
// mode shows.
void UIReplayRECControlWnd::HideAll() {
    for (UIWindow* child : m_children) {
        child->Move(kOutside, kOutside);
    }
}

// Starts from the head size with no child in place, so the result depends on m_mode alone and not
// on the mode before. Call it after each change of m_mode.
void UIReplayRECControlWnd::Layout() {
    Resize(kWidth, kHeadHeight);
    HideAll();
    switch (m_mode) {
    case MODE_READY:
    case MODE_RECORDING:
        (m_mode == MODE_READY ? static_cast<UIWindow*>(m_startButton) : m_stopButton)->Move(110, kRowY);
        m_optionsButton->Move(136, kRowY);
        m_closeButton->Move(162, kRowY);
        m_clock->Move(kClockX, kClockY);
        m_markers[0]->Move(kMarkerX, kRowY);
        if (m_mode == MODE_RECORDING) {
            // The clock text is next renewed a full kClockStepMs after this moment.
            m_lastClockUpdate = timeGetTime();
        }
        break;
    case MODE_OPTIONS:
        Resize(kWidth, kOptionsHeight);
        // The last marker belongs to the options mode; UpdateClock runs only through the four
        // before it.
        m_markers[kMarkers - 1]->Move(kMarkerX, kRowY);
        m_backButton->Move(162, kRowY);
        m_optionsTitle->Move(42, kClockY);
        for (int i = 0; i < kOptions; ++i) {
            m_optionBoxes[i]->Move(kOptionPlaces[i].x, kOptionPlaces[i].y);
        }
        m_fileBoxes[0]->Move(17, 160);
        m_fileBoxes[1]->Move(17, 178);
        break;
    case MODE_FILE_NAME:
        m_nameButton->Move(162, kRowY);
        m_nameInput->Move(7, 8);
        // The input takes the keyboard at once, and ConfirmName gives the focus up again.
        g_windowMgr.SetFocus(m_nameInput);
        break;
    default: break;
    }
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
}

void UIReplayRECControlWnd::OnDraw() {
    // The rounded box drawn next leaves the corners uncovered, so they keep this colour.
    ClearDC(0xFFFF00FF);
    FillRoundBox(0, 0, m_w, kHeadHeight, 0xF5B899);
    DrawRoundBox(0, 0, m_w, kHeadHeight, 0x945A63);
    // Each inner frame lies one pixel further in on all sides, so its width and height shrink by
    // two: 32, 30, 28.
    DrawBox(1, 1, m_w - 2, 32, 0xF7C6AD);
    DrawBox(2, 2, m_w - 4, 30, 0xFFFFFF);
    DrawBox(3, 3, m_w - 6, 28, 0xAD7B84);
    if (m_mode == MODE_OPTIONS) {
        // Two white panels on a grey ground, one for the option boxes and one for the file boxes.
        // They end at 38 + 95 = 133 and 138 + 57 = 195, which leaves five pixels of grey between
        // them and below.
        FillRect(0, kHeadHeight, m_w, m_h - kHeadHeight, 0xDEDEDE);
        FillRect(4, 38, m_w - 8, 95, 0xFFFFFF);
        FillRect(4, 138, m_w - 8, 57, 0xFFFFFF);
        TextOutOutline(10, 42, MsgStr(1973), 0, 0x7F3C00, 0xFFFFFF, 0, 12);
        TextOutOutline(10, 142, MsgStr(1974), 0, 0x7F3C00, 0xFFFFFF, 0, 12);
    }
}

// Stores the head size even while the taller options are open, so the saved rectangle does not
// depend on the mode. Nothing is stored until UIM_BINDRECTINFO has supplied a rectangle.
void UIReplayRECControlWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = kWidth;
        m_rect->h = kHeadHeight;
    }
}

// Moves the marker on each call but renews the text only every kClockStepMs. It does not look at
// m_mode and always puts a marker in the window, so its message is meant for the recording mode.
void UIReplayRECControlWnd::UpdateClock() {
    const DWORD now = timeGetTime();
    for (int i = 0; i < kMarkers - 1; ++i) {
        m_markers[i]->Move(kOutside, kOutside);
    }
    // The marker follows the system clock, not the recording's start: at 12730 ms the rest is 730,
    // and 730 / 250 picks marker 2.
    m_markers[(now % 1000) / kMarkerStepMs]->Move(kMarkerX, kRowY);
    // Unsigned subtraction keeps the difference right when timeGetTime wraps round to zero, after
    // about 49.7 days.
    if (now - m_lastClockUpdate < kClockStepMs) {
        return;
    }
    const DWORD elapsed = now - GetReplayMgr()->m_baseTime;
    m_clock->SetText(ReplayClockText(elapsed).c_str(), 0);
    if (elapsed / 1000 / 3600 == kLongClockHours) {
        m_clock->Move(124, 47);
    }
    InvalidateAll();
    m_lastClockUpdate = now;
}

// Checks the typed name, hands it to the file list and asks for the recording. A refused name
// leaves the mode and the text as they are, so the player can correct it.
void UIReplayRECControlWnd::ConfirmName() {
    std::string name = m_nameInput->GetText();
    if (name.empty()) {
        ShowOkBox(MsgStr(kNamePromptMsg));
        return;
    }
    if (HasTextTag(name)) {
        ShowOkBox(MsgStr(kTaggedNameMsg));
        return;
    }
    // A typed name names a file in the replay folder and nothing else.
    MakeValidFileName(name);
    // The name is set before the start request, so that it is already in the file list when
    // recording begins.
    GetReplayFileList()->SetName(name);
    g_windowMgr.KillFocus();
    m_nameInput->SetText("");
    SendGameModeRequest(MM_REPLAY_REC_START);
    // The mode changes only if the replay manager has left its idle state; if the start failed,
    // the window goes on asking for a name.
    if (GetReplayMgr()->GetState() != REPLAY_IDLE) {
        m_mode = MODE_RECORDING;
        Layout();
    }
}

// Hands over all ten options together, so the linked boxes that OnCheckBox changed go along with
// the one that was clicked.
void UIReplayRECControlWnd::StoreOptions() { GetReplayMgr()->SetRecordOptions(m_options, kOptions); }

// All boxes send the same command, so the sender's pointer tells which one was clicked. File boxes
// are handled first and leave the recording options alone; an option box may change others before
// the whole set is stored.
void UIReplayRECControlWnd::OnCheckBox(UIWindow* sender, int state) {
    const BYTE on = state != 0 ? 1 : 0;
    for (int i = 0; i < kFileFlags; ++i) {
        if (sender == m_fileBoxes[i]) {
            CReplayFileList* files = GetReplayFileList();
            (i == 0 ? files->m_customNaming : files->m_refuseDuplicates) = on;
            m_fileFlags[i] = on;
            return;
        }
    }
    int box = -1;
    for (int i = 0; i < kOptions; ++i) {
        if (sender == m_optionBoxes[i]) {
            box = i;
        }
    }
    if (box < 0) {
        return;
    }
    // Ticking this box ticks 0 to 8, and its own value is set below. Unticking it leaves the
    // others as they are.
    if (box == kAllOption) {
        if (state == 1) {
            for (int i = 0; i < kAllOption; ++i) {
                m_options[i] = 1;
                m_optionBoxes[i]->SetCheck(1);
            }
        }
    } else if (box == kMasterOption) {
        // Unticking the master box clears 1 to 9, the "all" box included. Ticking it changes no
        // other box.
        if (state == 0) {
            for (int i = 1; i < kOptions; ++i) {
                m_options[i] = 0;
                m_optionBoxes[i]->SetCheck(0);
            }
        }
    } else {
        // A single option needs the master, so ticking one ticks box 0 as well.
        if (state == 1 && m_optionBoxes[kMasterOption]->GetCheck() == 0) {
            m_options[kMasterOption] = 1;
            m_optionBoxes[kMasterOption]->SetCheck(1);
        }
        // With one option off, "all" no longer holds: if all ten are on and box 3 is unticked,
        // boxes 3 and 9 go off and the other eight stay on.
        if (state == 0 && m_optionBoxes[kAllOption]->GetCheck() != 0) {
            m_options[kAllOption] = 0;
            m_optionBoxes[kAllOption]->SetCheck(0);
        }
    }
    m_options[box] = on;
    StoreOptions();
}

int UIReplayRECControlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    for (int ignored : kIgnoredMsgs) {
        if (message == ignored) {
            return 0;
        }
    }
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: return SendDefaultOrCancelCommand(message);
    // Takes the rectangle that StoreInfo will write to later; null unbinds it. An unusable one is
    // overwritten with the default, not just passed over. Only its position is applied, as the
    // size comes from Layout.
    case UIM_BINDRECTINFO: {
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        if (m_rect == nullptr) {
            return 0;
        }
        if (m_rect->w <= 0 || m_rect->h <= 0 ||
            !IsWindowRectValid("UIReplayRECControlWnd", *m_rect, ModeScreenWidth(), ModeScreenHeight(),
                               g_windowMgr.GetRectInfo(), false)) {
            m_rect->x = kDefaultRect[0];
            m_rect->y = kDefaultRect[1];
            m_rect->w = kDefaultRect[2];
            m_rect->h = kDefaultRect[3];
        }
        Move(m_rect->x, m_rect->y);
        return 0;
    }
    case UIM_UPDATE: InvalidateAll(); return 0;
    case kStorePlaceMsg:
        GetReplayMgr()->m_recWndX = m_x;
        GetReplayMgr()->m_recWndY = m_y;
        return 0;
    case kClockMsg: UpdateClock(); return 0;
    case UIM_COMMAND:
        switch (a) {
        case kStartCmd:
            // With custom naming on, no recording starts yet: the window first shows the name
            // input, and ConfirmName sends the request. Otherwise the request goes out here.
            if (GetReplayFileList()->m_customNaming != 0) {
                m_mode = MODE_FILE_NAME;
            } else {
                m_mode = MODE_RECORDING;
                SendGameModeRequest(MM_REPLAY_REC_START);
            }
            Layout();
            break;
        case kStopCmd:
            m_mode = MODE_READY;
            Layout();
            SendGameModeRequest(MM_REPLAY_REC_STOP);
            break;
        case kNameCmd: ConfirmName(); break;
        case kOptionsCmd:
            m_mode = MODE_OPTIONS;
            Layout();
            break;
        // The ticks were stored as they were made, so going back neither saves nor undoes
        // anything.
        case kBackCmd:
            m_mode = MODE_READY;
            Layout();
            break;
        case kCloseCmd:
            m_mode = MODE_READY;
            g_windowMgr.DeleteWindow(WID_REPLAYRECCONTROLWND);
            break;
        // The sender is the clicked box and b carries its new state.
        case CMD_CHECKBOX: OnCheckBox(sender, static_cast<int>(b)); break;
        default: break;
        }
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
