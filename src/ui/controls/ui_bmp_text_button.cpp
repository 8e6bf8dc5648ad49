/*
 * Draws text over the button bitmaps in two ways. UIBmpTextButton keeps one style per look, fixes
 * centred positions when the style is added, and hands the matching style and the caption to a
 * shared drawing helper. UIBmpTextButton2 keeps a list of items, centres them again on each draw,
 * and takes the shadow and text offsets from a table indexed by the state. In both, the bitmap
 * goes down first so that the text stays on top.
 */
#include "ui/controls/ui_bmp_text_button.h"

namespace {

constexpr int kDisabledState = 3;

struct ItemPass {
    COLORREF shadow;
    int shadowShift;
    int textShift;
};

// Shadow colour and shifts of the text items by state 0 to 3.
constexpr ItemPass kItemPasses[4] = {
    {0xD7D7D7, 1, 0},
    {0xC7A796, 1, 0},
    {0xFFFFFF, 0, 1},
    {0xD7D7D7, 1, 0},
};
constexpr COLORREF kGreyedItemText = 0xADADAD;

int Centred(int value, int span, int measured) {
    // Half of the space left over, cut toward zero: a span of 100 and a text of 37 give 31. A text
    // wider than its span starts at a negative offset.
    return value == kCentreCaption ? static_cast<int>((span - measured) * 0.5) : value;
}

} // namespace

UIBmpTextButton::UIBmpTextButton() = default;

UIBmpTextButton::~UIBmpTextButton() = default;

void UIBmpTextButton::SetTextStyle(int look, int size, int colour, bool bold, bool shadow, int x, int y) {
    if (FindCaptionStyle(m_styles, look) != nullptr) {
        return;
    }
    UICaptionStyle style;
    style.look = look;
    style.size = size;
    style.colour = colour;
    style.bold = bold ? 1 : 0;
    style.shadow = shadow ? 1 : 0;
    style.x = x;
    style.y = y;
    CentreCaptionStyle(style, *this, m_caption);
    m_styles.push_back(style);
}

void UIBmpTextButton::OnDraw() {
    ClearDC(kControlColorKey);
    const int look = m_disabled != 0 ? LOOK_DISABLED : m_state;
    if (m_disabled != 0) {
        // There is no fallback to the state's bitmap here, unlike in NameForState: the disabled
        // name is used even when it is empty.
        DrawBitmap(0, 0, LoadUIBitmap(m_names[LOOK_DISABLED]), false);
    } else {
        DrawStateBitmap();
    }
    DrawLookCaption(*this, look, FindCaptionStyle(m_styles, look), m_caption);
    RedrawParentWhenAsked();
}

UIBmpTextButton2::UIBmpTextButton2() = default;

UIBmpTextButton2::~UIBmpTextButton2() = default;

void UIBmpTextButton2::SetTextItem(const char* text, int index, int size, int colour, bool bold, bool shadow, int x,
                                   int y) {
    TextItem item;
    item.text = text != nullptr ? text : "";
    item.size = size;
    item.colour = colour;
    item.bold = bold ? 1 : 0;
    item.shadow = shadow ? 1 : 0;
    item.x = x;
    item.y = y;
    // With three items, index 1 overwrites the second, while index 7 appends at index 3, so the
    // new item's index can differ from the one passed in.
    if (index >= 0 && index < GetTextItemCount()) {
        m_items[static_cast<std::size_t>(index)] = item;
    } else {
        m_items.push_back(item);
    }
}

std::string UIBmpTextButton2::GetTextItem(int index, int* size, int* colour, bool* bold, bool* shadow, int* x,
                                          int* y) const {
    if (index < 0 || index >= GetTextItemCount()) {
        return std::string();
    }
    const TextItem& item = m_items[static_cast<std::size_t>(index)];
    if (size != nullptr) {
        *size = item.size;
    }
    if (colour != nullptr) {
        *colour = item.colour;
    }
    if (bold != nullptr) {
        *bold = item.bold != 0;
    }
    if (shadow != nullptr) {
        *shadow = item.shadow != 0;
    }
    if (x != nullptr) {
        *x = item.x;
    }
    if (y != nullptr) {
        *y = item.y;
    }
    return item.text;
}

void UIBmpTextButton2::SetTextItemText(const char* text, int index) {
    if (index >= 0 && index < GetTextItemCount()) {
        m_items[static_cast<std::size_t>(index)].text = text != nullptr ? text : "";
    }
    Invalidate();
}

void UIBmpTextButton2::OnDraw() {
    if (m_disabled != 0) {
        // The steps below test the state and not m_disabled, so this is what selects the last
        // table row and the grey text.
        m_state = kDisabledState;
    }
    UIBitmapButton::OnDraw();
    // SetState stores any number, so the range is checked before the state indexes the four-row
    // table.
    if (m_state < STATE_NORMAL || m_state > kDisabledState) {
        return;
    }
    const ItemPass& pass = kItemPasses[m_state];
    for (const TextItem& item : m_items) {
        if (item.text.empty()) {
            continue;
        }
        const bool bold = item.bold != 0;
        const int x = Centred(item.x, m_w, GetTextWidth(item.text.c_str(), 0, 0, item.size, bold));
        const int y = Centred(item.y, m_h, GetTextHeight(item.text.c_str(), 0, 0, item.size, bold));
        const COLORREF colour = m_state == kDisabledState ? kGreyedItemText : static_cast<COLORREF>(item.colour);
        if (item.shadow == 1) {
            // The shadow goes first so that the text covers it. For an item at (10, 5) it normally
            // lies at (11, 6) under text at (10, 5); while pressed the two swap places.
            TextOut(x + pass.shadowShift, y + pass.shadowShift, item.text.c_str(), 0, 0, item.size, pass.shadow, bold);
        }
        TextOut(x + pass.textShift, y + pass.textShift, item.text.c_str(), 0, 0, item.size, colour, bold);
    }
}
