/*
 * Draws and times the refining window's notice line and its three buttons. The notice holds a
 * timed text over a permanent one, and OnProcess has to be called regularly to bring the permanent
 * text back once the deadline has passed. The buttons load bitmaps by file name, fit their size to
 * them and paint label, chance and cost on top in OnDraw. Return and again pick their bitmaps by
 * the success flag, so a change of that flag has to go through SetVariant, which reloads them.
 */
#include "ui/windows/items/ui_refining_controls.h"

#include <string>
#include <vector>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"

namespace {

constexpr char kRefiningFolder[] = "refining_verdant\\";
constexpr int kNoticeTextSize = 11;
constexpr int kNoticeTextX = 18;
// COLORREF keeps blue in the high byte and red in the low one: 0x2E15CA is red 0xCA, green 0x15,
// blue 0x2E.
constexpr COLORREF kNoticeRed = 0x2E15CA;
constexpr COLORREF kNoticePlain = 0xC4281C;
constexpr int kRefineLabelMsg = 2966;
constexpr int kReturnLabelMsg = 2973;
constexpr int kAgainLabelMsg = 3241;
constexpr int kChanceFormatMsg = 3285;
constexpr COLORREF kSuccessLabel = 0x0E1C1F;
constexpr COLORREF kLabel = 0x3E1B12;
constexpr COLORREF kDisabledLabel = 0x94644A;
constexpr COLORREF kAgainDisabledLabel = 0x6F4333;

std::string RefiningPath(const std::string& rest) { return std::string(kUIFolder) + kRefiningFolder + rest; }

// Without its pictures a button keeps a size of its own so that it still takes clicks.
constexpr int kFallbackWidth = 96;
constexpr int kFallbackHeight = 48;

void FitToBitmaps(UIBitmapButton& button) {
    // Call this after the bitmap names are set, since the size comes from the pictures. Width and
    // height fall back separately: a largest width of 0 gives 96 even when a height was found.
    const int width = button.GetLargestWidth() > 0 ? button.GetLargestWidth() : kFallbackWidth;
    const int height = button.GetLargestHeight() > 0 ? button.GetLargestHeight() : kFallbackHeight;
    button.Resize(width, height);
    button.Invalidate();
}

// The word becomes part of a file name, as in bt_refining_return_fail_normal.bmp, so it must match
// the bitmap files.
const char* VariantName(BYTE success) { return success != 0 ? "success" : "fail"; }

// A label centred on the button's width at the size given.
void CentredLabel(UIWindow& button, int y, const char* text, int size, COLORREF colour) {
    // Measured at the size it is drawn with, or the centring would be off: a 40-pixel label on a
    // 96-pixel button starts at x 28.
    const int width = UIWindow::GetTextWidth(text, 0, 0, size);
    button.TextOut((button.GetWidth() - width) / 2, y, text, 0, 0, size, colour);
}

} // namespace

// ---- notice line ----

UIRefining_Notice::UIRefining_Notice() = default;

UIRefining_Notice::~UIRefining_Notice() = default;

void UIRefining_Notice::InvalidateWithParent() {
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

void UIRefining_Notice::SetText(const char* text, DWORD duration, bool red) {
    m_red = red ? 1 : 0;
    m_shown = text != nullptr ? text : "";
    // The base class gets the same text so that both copies agree; OnDraw paints from m_shown.
    UIStaticText::SetText(m_shown.c_str(), 0);
    // A timed text leaves m_baseText and m_baseRed alone so that OnProcess can put them back. A
    // hidden notice is shown for the duration, and m_autoHide marks that it must be hidden again.
    if (duration != 0) {
        m_expireTime = timeGetTime() + duration;
        if (m_show == 0) {
            m_autoHide = 1;
            SetShow(1);
        }
    } else {
        // A permanent text shows at once, even over a running timed one. The old deadline stays
        // set, and when it passes OnProcess restores this same text.
        m_baseText = m_shown;
        m_baseRed = m_red;
    }
    InvalidateWithParent();
}

void UIRefining_Notice::Clear() {
    m_shown.clear();
    m_baseText.clear();
    m_red = 0;
    m_baseRed = 0;
    m_expireTime = 0;
    UIStaticText::SetText("", 0);
    InvalidateWithParent();
}

void UIRefining_Notice::OnProcess() {
    // An expire time of 0 means that no timed text is running. A text set at tick 10000 for 3000
    // ms still stands at 13000 and goes at 13001.
    if (m_expireTime == 0 || timeGetTime() <= m_expireTime) {
        return;
    }
    m_expireTime = 0;
    if (m_autoHide != 0) {
        m_autoHide = 0;
        SetShow(0);
    }
    m_shown = m_baseText;
    m_red = m_baseRed;
    UIStaticText::SetText(m_shown.c_str(), 0);
    InvalidateWithParent();
}

void UIRefining_Notice::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_shown.empty()) {
        return;
    }
    DrawBitmap(0, 3, LoadUIBitmap(RefiningPath("ico_notice.bmp")), true);
    std::vector<std::string> lines;
    WrapTextLines(m_shown, m_w - kNoticeTextX, 0, kNoticeTextSize, false, lines);
    const int count = static_cast<int>(lines.size());
    // The block of lines is centred at 11 pixels a line: in a notice 22 pixels high, one line
    // starts at y 5, two start at 0 and 11.
    for (int i = 0; i < count; ++i) {
        TextOut(kNoticeTextX, (m_h - kNoticeTextSize * count) / 2 + kNoticeTextSize * i,
                lines[static_cast<std::size_t>(i)].c_str(), 0, 0, kNoticeTextSize,
                m_red != 0 ? kNoticeRed : kNoticePlain);
    }
}

// ---- refine button ----

UIRefining_BtnRefining::UIRefining_BtnRefining() = default;

UIRefining_BtnRefining::~UIRefining_BtnRefining() = default;

void UIRefining_BtnRefining::LoadBitmaps() {
    SetBitmapName(RefiningPath("bt_refining_normal.bmp").c_str(), LOOK_NORMAL);
    SetBitmapName(RefiningPath("bt_refining_normal.bmp").c_str(), LOOK_HOVER);
    SetBitmapName(RefiningPath("bt_refining_press.bmp").c_str(), LOOK_PRESSED);
    SetBitmapName(RefiningPath("bt_refining_disable.bmp").c_str(), LOOK_DISABLED);
    FitToBitmaps(*this);
}

void UIRefining_BtnRefining::SetDisabledLook(bool disabled) {
    m_disabled = disabled ? 1 : 0;
    Invalidate();
}

void UIRefining_BtnRefining::OnDraw() {
    ClearDC(kControlColorKey);
    DrawStateBitmap();
    const int down = m_state == STATE_PRESSED ? 1 : 0;
    const char* label = MsgStr(kRefineLabelMsg);
    const int width = GetTextWidth(label, 0, 0, 13);
    TextOut((m_w - width) / 2, 11 + down, label, 0, 0, 12, m_disabled != 0 ? kDisabledLabel : kLabel);
    // The cost is right-aligned to end at x 83, so a 30-pixel number starts at 53. The disabled
    // look leaves it out.
    if (m_disabled == 0) {
        const std::string cost = std::to_string(m_cost);
        TextOut(83 - GetStringWidth(cost, 0), 28 + down, cost.c_str(), 0, 0, 12, 0xFFFFFF);
    }
}

// ---- return button ----

UIRefining_BtnReturn::UIRefining_BtnReturn() = default;

UIRefining_BtnReturn::~UIRefining_BtnReturn() = default;

void UIRefining_BtnReturn::LoadBitmaps() {
    const std::string variant = VariantName(m_success);
    SetBitmapName(RefiningPath("bt_refining_return_" + variant + "_normal.bmp").c_str(), LOOK_NORMAL);
    SetBitmapName(RefiningPath("bt_refining_return_" + variant + "_normal.bmp").c_str(), LOOK_HOVER);
    SetBitmapName(RefiningPath("bt_refining_return_" + variant + "_press.bmp").c_str(), LOOK_PRESSED);
    FitToBitmaps(*this);
}

void UIRefining_BtnReturn::SetVariant(bool success) {
    m_success = success ? 1 : 0;
    LoadBitmaps();
}

void UIRefining_BtnReturn::OnDraw() {
    ClearDC(kControlColorKey);
    DrawStateBitmap();
    const int down = m_state == STATE_PRESSED ? 1 : 0;
    CentredLabel(*this, 14 + down, MsgStr(kReturnLabelMsg), 12, m_success != 0 ? kSuccessLabel : kLabel);
}

// ---- again button ----

UIRefining_BtnAgain::UIRefining_BtnAgain() = default;

UIRefining_BtnAgain::~UIRefining_BtnAgain() = default;

void UIRefining_BtnAgain::LoadBitmaps() {
    const std::string variant = VariantName(m_success);
    SetBitmapName(RefiningPath("bt_refining_again_" + variant + "_normal.bmp").c_str(), LOOK_NORMAL);
    SetBitmapName(RefiningPath("bt_refining_again_" + variant + "_normal.bmp").c_str(), LOOK_HOVER);
    SetBitmapName(RefiningPath("bt_refining_again_" + variant + "_press.bmp").c_str(), LOOK_PRESSED);
    FitToBitmaps(*this);
}

void UIRefining_BtnAgain::SetVariant(bool success) {
    m_success = success ? 1 : 0;
    LoadBitmaps();
}

void UIRefining_BtnAgain::SetDisabledLook(bool disabled) {
    // A button held down at this moment gives up the mouse capture and goes back to normal, or it
    // would stay pressed while looking disabled.
    if (disabled && HoldsCapture()) {
        ReleaseCapture();
        m_state = STATE_NORMAL;
    }
    m_disabled = disabled ? 1 : 0;
    Invalidate();
}

void UIRefining_BtnAgain::OnDraw() {
    ClearDC(kControlColorKey);
    DrawStateBitmap();
    const int down = m_state == STATE_PRESSED ? 1 : 0;
    const char* label = MsgStr(kAgainLabelMsg);
    // The disabled look has the label alone at y 14. Otherwise the label moves up to 9 to make
    // room for the chance at 22 and the cost at 38.
    if (m_disabled != 0) {
        CentredLabel(*this, 14 + down, label, 12, m_success != 0 ? kSuccessLabel : kAgainDisabledLabel);
        return;
    }
    CentredLabel(*this, 9 + down, label, 12, m_success != 0 ? kSuccessLabel : kLabel);
    const std::string chance = FormatMsgText(MsgStr(kChanceFormatMsg), {static_cast<int>(m_chance)});
    CentredLabel(*this, 22 + down, chance.c_str(), 11, 0x000000);
    const std::string cost = std::to_string(m_cost);
    CentredLabel(*this, 38 + down, cost.c_str(), 11, 0xFFFFFF);
}
