// Bitmap buttons with text on the face: UIBmpTextButton draws one caption in a style per
// look; UIBmpTextButton2 draws a list of text items and greys them while disabled.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"

class UIBmpTextButton : public UIBitmapButton {
public:
    UIBmpTextButton();
    ~UIBmpTextButton() override;

    // Clears the surface, draws the look's bitmap and the caption in two passes.
    void OnDraw() override;

    // Adds a style for the look unless one exists (the first one stays). x or y
    // kCentreCaption centres the caption as it and the button's size are now.
    void SetTextStyle(int look, int size, int colour, bool bold, bool shadow, int x, int y);
    const std::vector<UICaptionStyle>& GetTextStyles() const { return m_styles; }

    std::string m_caption;

private:
    std::vector<UICaptionStyle> m_styles;
};

class UIBmpTextButton2 : public UIBitmapButton {
public:
    struct TextItem {
        std::string text;
        int x = 0;
        int y = 0;
        int size = 12;
        BYTE bold = 0;
        int colour = 0;
        BYTE shadow = 0;
    };

    UIBmpTextButton2();
    ~UIBmpTextButton2() override;

    // A disabled button takes state 3; then the bitmap and every text item.
    void OnDraw() override;

    // Replaces item `index` when it exists, else appends one.
    void SetTextItem(const char* text, int index, int size, int colour, bool bold, bool shadow, int x, int y);
    // Item `index`'s text and values; an empty text and the values untouched out of range.
    std::string GetTextItem(int index, int* size, int* colour, bool* bold, bool* shadow, int* x, int* y) const;
    // Replaces only the text of item `index` when it exists; redraws in every case.
    void SetTextItemText(const char* text, int index);
    int GetTextItemCount() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<TextItem> m_items;
};
