/*
 * Paints buttons from shared skin parts instead of pictures of their own. Each OnDraw picks its
 * look from the inherited state: UIBasicButton puts caps and repeated middle pieces under a
 * caption, UIColorButton fills a framed rectangle, and UINoneVisibleButton leaves just the colour
 * key. SetText must give UIBasicButton its width and caption, while UIColorButton draws the
 * inherited caption.
 */
#include "ui/controls/ui_basic_button.h"

#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/skin_mgr.h"

namespace {

constexpr int kBasicButtonHeight = 20;
constexpr int kPieceWidth = 6;
constexpr int kCaptionSize = 12;

// Chart cells of the colour button: hover and pressed face, normal face, frame.
constexpr int kActiveChip[2] = {6, 2};
constexpr int kNormalChip[2] = {18, 2};
constexpr int kFrameChip[2] = {22, 2};
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

std::string FacePiece(const char* look, const char* piece) {
    return std::string(kUIFolder) + "basic_interface\\btn_" + look + "_" + piece + ".bmp";
}

UIColorButton::Rgb ReadChip(const int (&cell)[2]) {
    UIColorButton::Rgb colour{};
    g_skinMgr.GetColorChip(cell[0], cell[1], colour.red, colour.green, colour.blue);
    return colour;
}

} // namespace

// SetText resizes with the current height, so this one lasts until something else changes it.
UIBasicButton::UIBasicButton() { m_h = kBasicButtonHeight; }

UIBasicButton::~UIBasicButton() = default;

bool UIBasicButton::SetText(int width, const char* text) {
    if (text == nullptr) {
        return false;
    }
    Resize(width, m_h);
    m_text = text;
    if (width < GetTextWidth(m_text.c_str(), 0, 0, kCaptionSize)) {
        return false;
    }
    Invalidate();
    return true;
}

void UIBasicButton::OnDraw() {
    ClearDC(kControlColorKey);
    const char* look = "out";
    // Disabled outranks hover and pressed, here and for the caption below.
    if (m_disabled != 0) {
        look = "disable";
    } else if (m_state == STATE_HOVER) {
        look = "over";
    } else if (m_state == STATE_PRESSED) {
        look = "press";
    }
    DrawBitmap(0, 0, LoadUIBitmap(FacePiece(look, "left")), false);
    CBitmapRes* middle = LoadUIBitmap(FacePiece(look, "mid"));
    // The last piece is set flush against the right cap and may overlap its neighbour, so any
    // width closes without a gap: 50 gives 7 pieces, six at 6 to 36 and the last at 38.
    const int pieces = (m_w - 2 * kPieceWidth) / kPieceWidth + 1;
    for (int i = 1; i <= pieces; ++i) {
        DrawBitmap(i < pieces ? kPieceWidth * i : m_w - 2 * kPieceWidth, 0, middle, false);
    }
    DrawBitmap(m_w - kPieceWidth, 0, LoadUIBitmap(FacePiece(look, "right")), false);
    int captionLook = m_state == STATE_HOVER || m_state == STATE_PRESSED ? m_state : STATE_NORMAL;
    if (m_disabled != 0) {
        captionLook = 3;
    }
    DrawLookCaption(*this, captionLook, nullptr, m_text);
    if (m_redrawParent != 0 && m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

UINoneVisibleButton::UINoneVisibleButton() = default;

UINoneVisibleButton::~UINoneVisibleButton() = default;

void UINoneVisibleButton::OnDraw() { ClearDC(kControlColorKey); }

// The face colours are read once, here; the frame colour is asked for at every draw.
UIColorButton::UIColorButton() : m_activeColor(ReadChip(kActiveChip)), m_normalColor(ReadChip(kNormalChip)) {}

UIColorButton::~UIColorButton() = default;

void UIColorButton::OnDraw() {
    ClearDC(SkinChipColor(kFrameChip[0], kFrameChip[1]));
    // Every state other than normal gets the active face.
    const Rgb& face = m_state == STATE_NORMAL ? m_normalColor : m_activeColor;
    FillRect(1, 1, m_w - 2, m_h - 2, RgbColorWord(face.red, face.green, face.blue));
    const int textWidth = GetTextWidth(m_caption.c_str(), 0, 0, kCaptionSize);
    const int x = (m_w - textWidth) / 2;
    const int y = (m_h - kCaptionSize) / 2;
    const int shift = m_state == STATE_PRESSED ? 1 : 0;
    // The white copy goes first, one pixel right and down, so the black text lies over it.
    // Pressing shifts both by one pixel.
    TextOut(x + 1 + shift, y + 1 + shift, m_caption.c_str(), 0, 0, kCaptionSize, kWhite);
    TextOut(x + shift, y + shift, m_caption.c_str(), 0, 0, kCaptionSize, kBlack);
}
