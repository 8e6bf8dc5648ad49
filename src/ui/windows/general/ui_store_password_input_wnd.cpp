/*
 * Turns button commands into typed digits, field checks and finally an answer to the current mode.
 * SendMsg sorts the commands; TypeDigit appends to the field that m_stage selects, and Finish
 * either moves the stage on or ends in Answer. Stage 0 is plain entry, stage 1 the current
 * password before a change, stage 2 the new password and stage 3 its confirmation. OnDraw also
 * builds and shuffles the buttons, so a redraw changes the digit layout while the typed text and
 * the stage survive. What was asked for is read through CurrentRequest from globals and is not
 * stored in the window, apart from m_registration.
 */
#include "ui/windows/general/ui_store_password_input_wnd.h"

#include <cstdlib>
#include <cstring>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleMsg = 1017;
constexpr int kLengthErrorMsg = 1011;
constexpr int kMismatchMsg = 1016;
// The three arrays below are indexed by field: 0 current, 1 new, 2 confirmation. Reordering one
// means reordering the others, since DrawFields walks them together.
constexpr int kLabelMsgs[3] = {1012, 1013, 1014};
constexpr int kLabelY[3] = {27, 63, 103};
constexpr int kBoxY[3] = {40, 78, 117};
constexpr int kFieldX = 110;
constexpr int kBoxWidth = 100;
constexpr int kBoxHeight = 16;
constexpr int kStarX = 112;
constexpr int kStarStep = 5;
constexpr int kButtonY = 146;
// Buttons are made at this position, outside the window, and wait there until BuildButtons places
// them.
constexpr int kOutOfSight = -100;
// One unit per typed digit, above the largest eight-digit number 99999999, so the digit count and
// the value never overlap.
constexpr int kLengthUnit = 100000000;
constexpr std::uint32_t kRangeTop = 999999999;
constexpr int kCharSelectSubState = 9;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0xE6E6E6;
constexpr COLORREF kLightGrey = 0xF0F0F0;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kCurrentBox = 0xFAC8AA;
constexpr COLORREF kNewBox = 0xFAE6C8;

// Both ends count: four and eight digits pass, three and an empty field do not.
bool ValidLength(const char* field) {
    const std::size_t length = std::strlen(field);
    return length >= UIStorePasswordInputWnd::kMinDigits && length <= UIStorePasswordInputWnd::kMaxDigits;
}

UIBitmapButton* MakeButton(UIWindow& window, const std::string& base, int id) {
    return AddStateButton(window, base, kOutOfSight, kOutOfSight, id, nullptr);
}

// The request type lives with whoever asked: the login session or the storage values.
void SetRequestType(int type) {
    if (g_modeMgr.GetLoginMode() != nullptr) {
        g_gameState.m_loginSession.passwordWndMode = type;
    } else {
        g_storePasswordMode = type;
    }
}

} // namespace

// The storage branch leaves seed at 0 and loginMixing and inLogin false, so MixNumber returns its
// number unchanged there. The range flag comes from the same global in both modes.
SPasswordRequest UIStorePasswordInputWnd::CurrentRequest() {
    SPasswordRequest request;
    request.range = g_storePasswordFamily != 0;
    if (g_modeMgr.GetLoginMode() != nullptr) {
        const SLoginSession& session = g_gameState.m_loginSession;
        request.inLogin = true;
        request.registration = session.newSecondPassword != 0;
        request.requestType = session.passwordWndMode;
        request.seed = session.secondPasswordValue;
        request.loginMixing = session.secondPassword != 0;
        return request;
    }
    request.registration = g_storePasswordIsNew != 0;
    request.requestType = g_storePasswordMode;
    return request;
}

// "0012" gives 12 and a count of 4, so 400000012, while "12" gives 200000012. The largest result,
// 899999999 for eight nines, fits 32 bits. The text must hold digits only, as no character is
// checked.
std::uint32_t UIStorePasswordInputWnd::NumberOfField(const char* digits) {
    std::uint32_t number = 0;
    std::uint32_t count = 0;
    for (const char* p = digits; *p != '\0' && count < kMaxDigits; ++p, ++count) {
        number = number * 10 + static_cast<std::uint32_t>(*p - '0');
    }
    return number + kLengthUnit * count;
}

std::uint32_t UIStorePasswordInputWnd::MixNumber(std::uint32_t number, const SPasswordRequest& request) {
    if (request.loginMixing) {
        // XOR with the inverted seed can give any 32-bit value. With seed 0 the number 400001234
        // becomes 3894966061, which is above kRangeTop, so a range request gets the plain
        // 400001234 instead.
        const std::uint32_t mixed = number ^ ~request.seed;
        if (request.range && (mixed < 1 || mixed > kRangeTop)) {
            return number;
        }
        return mixed;
    }
    if (request.inLogin) {
        // Unsigned addition: a large seed wraps around modulo 2^32.
        return number + request.seed;
    }
    return number;
}

UIStorePasswordInputWnd::UIStorePasswordInputWnd() {
    m_registration = CurrentRequest().registration;
    // Without a password there is nothing to enter in the first field, so typing starts at the new
    // one. The flag is taken once here and stays fixed for the life of the window.
    if (m_registration) {
        m_stage = 2;
        m_lineY = m_fieldLineY[1];
    }
}

// No buttons are made here; the first OnDraw makes them through BuildButtons.
void UIStorePasswordInputWnd::OnCreate(int, int) {}

void UIStorePasswordInputWnd::BuildButtons() {
    // m_ok stands for the whole set: the buttons are created together once, and later calls only
    // move them.
    if (m_ok == nullptr) {
        m_ok = MakeButton(*this, UIFile("btn_ok"), CMD_OK);
        m_cancel = MakeButton(*this, UIFile("btn_cancel"), CMD_CANCEL);
        m_change = MakeButton(*this, UIFile("btn_change"), CMD_CHANGE);
        const std::string pad = UIFile("basic_interface\\btn_num");
        for (int digit = 0; digit < 10; ++digit) {
            m_digits[static_cast<std::size_t>(digit)] =
                MakeButton(*this, pad + std::to_string(digit), CMD_DIGIT0 + digit);
        }
        m_restart = MakeButton(*this, pad + "R", CMD_RESTART);
    }
    m_ok->Move(m_w - 91, kButtonY);
    m_cancel->Move(m_w - 46, kButtonY);
    if (m_registration) {
        // Nothing can be changed while the first password is being set, so the button stays out of
        // sight.
        m_change->Move(kOutOfSight, kOutOfSight);
    } else {
        m_change->Move(m_w - 210, kButtonY);
    }
    // Each digit draws random slots until it hits a free one. The search can end because there are
    // as many slots as digits; a shorter kSlots would leave the last digit looping forever. The R
    // button has its own fixed place outside the table.
    bool used[kSlotCount] = {};
    for (int k = 0; k < 10; ++k) {
        const int digit = (k + 1) % 10; // 1 ... 9, then 0
        int slot = std::rand() % kSlotCount;
        while (used[slot]) {
            slot = std::rand() % kSlotCount;
        }
        used[slot] = true;
        m_digits[static_cast<std::size_t>(digit)]->Move(kSlots[slot][0], kSlots[slot][1]);
    }
    m_restart->Move(kRestartX, kRestartY);
}

void UIStorePasswordInputWnd::DrawFields() {
    for (int k = 0; k < 3; ++k) {
        // The current field is greyed during registration, the other two during plain entry. In
        // change mode none is greyed.
        const bool greyed = k == 0 ? m_registration : !m_registration && !m_changeMode;
        const COLORREF first = greyed ? kLightGrey : kGrey;
        const COLORREF second = greyed ? kGrey : kBlack;
        TextOutBold(kFieldX, kLabelY[k], MsgStr(kLabelMsgs[k]), first, second, 0, 0, 12);
        const COLORREF box = greyed ? kGrey : k == 0 ? kCurrentBox : kNewBox;
        FillRect(kFieldX, kBoxY[k], kBoxWidth, kBoxHeight, box);
    }
    // The white inside is drawn one pixel in from the box, which leaves the box colour as a frame
    // and marks the field as open for typing.
    WhiteOut(kBoxY[0] + 1);
    if (m_registration) {
        WhiteOut(kBoxY[1] + 1);
    }
    // The stars of the field being typed survive a redraw.
    for (int k = 0; k < m_digitsTyped; ++k) {
        // Star k sits five pixels after the one before it: the third is at 112 + 5 * 2 = 122, the
        // same place TypeDigit gave it through m_caretOffset.
        TextOut(kStarX + kStarStep * k, m_lineY, "*", 0, 0, 12, kBlack);
    }
}

void UIStorePasswordInputWnd::OnDraw() {
    DrawBackground(DrawTitleBar(true, MsgStr(kTitleMsg), 0), 0, nullptr);
    DrawButtonBar(2, 0, 1);
    BuildButtons();
    DrawFields();
}

void UIStorePasswordInputWnd::WhiteOut(int y) { FillRect(kFieldX + 1, y, kBoxWidth - 2, kBoxHeight - 2, kWhite); }

// Stages 0 and 1 share the current field; they differ only in what Finish does next.
char* UIStorePasswordInputWnd::StageField() {
    switch (m_stage) {
    case 2: return m_new;
    case 3: return m_confirm;
    default: return m_current;
    }
}

void UIStorePasswordInputWnd::TypeDigit(int digit) {
    if (m_digitsTyped + 1 > kMaxDigits) {
        ShowOkBox(MsgStr(kLengthErrorMsg));
        return;
    }
    char* field = StageField();
    const std::size_t length = std::strlen(field);
    // This check protects the buffer: the field holds eight digits and the terminator, so length
    // may be at most 7 when a digit is written. It measures the text itself, since m_digitsTyped
    // is reset by GoTo without touching the text.
    if (length >= kMaxDigits) {
        ShowOkBox(MsgStr(kLengthErrorMsg));
        return;
    }
    ++m_digitsTyped;
    field[length] = static_cast<char>('0' + digit);
    field[length + 1] = '\0';
    // The star is drawn straight onto the window, which avoids a redraw and the new shuffle that
    // comes with it.
    TextOut(kStarX + m_caretOffset, m_lineY, "*", 0, 0, 12, kBlack);
    m_caretOffset += kStarStep;
}

void UIStorePasswordInputWnd::GoTo(int stage) {
    m_stage = stage;
    m_lineY = stage == 0 || stage == 1 ? m_fieldLineY[0] : m_fieldLineY[stage - 1];
    m_digitsTyped = 0;
    m_caretOffset = 0;
}

void UIStorePasswordInputWnd::ClearAll() {
    m_current[0] = '\0';
    m_new[0] = '\0';
    m_confirm[0] = '\0';
}

// The counters are cleared before OnDraw, which would otherwise draw stars for the erased digits.
// The digits are shuffled again as a side effect.
void UIStorePasswordInputWnd::Reset() {
    m_digitsTyped = 0;
    m_caretOffset = 0;
    ClearAll();
    OnDraw();
}

void UIStorePasswordInputWnd::Answer(std::uint32_t second) {
    const SPasswordRequest request = CurrentRequest();
    // During registration m_current is empty, so its number before mixing is 0.
    const std::uint32_t first = MixNumber(NumberOfField(m_current), request);
    SendModeRequest(MSG_ANSWER, static_cast<std::int32_t>(first), request.requestType,
                    static_cast<std::int32_t>(second));
    g_windowMgr.DeleteWindow(WID_STOREPASSWORDINPUTWND);
}

void UIStorePasswordInputWnd::Finish() {
    switch (m_stage) {
    case 0:
    case 1:
        if (!ValidLength(m_current)) {
            ShowOkBox(MsgStr(kLengthErrorMsg));
            GoTo(m_stage);
            Reset();
        } else if (m_stage == 0) {
            // Plain entry has no second number, so 0 is sent, unmixed.
            Answer(0);
        } else {
            // The current password is kept for Answer; only the two later fields are emptied.
            GoTo(2);
            m_new[0] = '\0';
            m_confirm[0] = '\0';
            WhiteOut(kBoxY[1] + 1);
        }
        return;
    case 2:
        if (!ValidLength(m_new)) {
            // The current password stays: an answer sent later still carries it.
            ShowOkBox(MsgStr(kLengthErrorMsg));
            GoTo(2);
            m_new[0] = '\0';
            m_confirm[0] = '\0';
            WhiteOut(kBoxY[1] + 1);
        } else {
            GoTo(3);
            m_confirm[0] = '\0';
            WhiteOut(kBoxY[2] + 1);
        }
        return;
    case 3:
        if (!ValidLength(m_confirm)) {
            ShowOkBox(MsgStr(kLengthErrorMsg));
            GoTo(3);
            m_new[0] = '\0';
            m_confirm[0] = '\0';
            WhiteOut(kBoxY[2] + 1);
        } else if (std::strcmp(m_new, m_confirm) != 0) {
            ShowOkBox(MsgStr(kMismatchMsg));
            // A mismatch goes back to the new password, since either entry may be the mistyped
            // one. The confirmation box is painted over whole, which removes its stars and its
            // white inside until stage 3 opens it again.
            GoTo(2);
            m_new[0] = '\0';
            m_confirm[0] = '\0';
            WhiteOut(kBoxY[1] + 1);
            FillRect(kFieldX, kBoxY[2], kBoxWidth, kBoxHeight, kNewBox);
        } else {
            Answer(MixNumber(NumberOfField(m_confirm), CurrentRequest()));
        }
        return;
    default: return;
    }
}

void UIStorePasswordInputWnd::Cancel() {
    // The request is read before the window goes, because it decides what follows: the login step
    // is told of the cancel, while character selection gets its window back.
    const SPasswordRequest request = CurrentRequest();
    g_windowMgr.DeleteWindow(WID_STOREPASSWORDINPUTWND);
    if (request.inLogin && request.loginMixing) {
        SendModeRequest(MSG_CANCEL_LOGIN_STEP);
        return;
    }
    const CMode* mode = g_modeMgr.GetCurMode();
    if (mode != nullptr && mode->m_subState == kCharSelectSubState) {
        g_windowMgr.MakeWindow(WID_NEWSELECTCHARWND);
    }
}

int UIStorePasswordInputWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                     std::intptr_t d) {
    if (message == UIM_COMMAND) {
        const int id = static_cast<int>(a);
        if (id == CMD_OK || id == CMD_ENTER) {
            Finish();
        } else if (id == CMD_CANCEL) {
            Cancel();
        } else if (id == CMD_CHANGE) {
            // The type must be stored before Answer runs, as CurrentRequest reads it back from
            // there. m_changeMode is set before Reset so that its redraw shows the new fields as
            // open.
            SetRequestType(2);
            m_changeMode = true;
            GoTo(1);
            Reset();
        } else if (id >= CMD_DIGIT0 && id < CMD_DIGIT0 + 10) {
            TypeDigit(id - CMD_DIGIT0);
        } else if (id == CMD_RESTART) {
            // Restart returns to the first stage of the running task: 0 for plain entry, 2 for
            // registration, 1 for a change, even from its confirmation.
            GoTo(m_stage == 0 ? 0 : m_registration ? 2 : 1);
            Reset();
        }
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
