// Combo boxes. The drop-down lists (UIComboBox, UIComboBoxEx with row colours, UIComboBoxID
// with row ids and extra values) live in the pop-up choice windows 26 and 260 or under a
// combo control: the highlight follows the mouse, a click reports the row and closes the
// pop-up. The combo controls (UIComboBoxDefWnd, UIComboBox_BmpWnd, UINewComboBoxCtrl) show
// the chosen text with a drop button (id 262) that opens the list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_list_box_variants.h"

class UIBitmapButton;
class UIStaticText;

// What the three drop-down lists share over their list base.
template <class Base> class UIComboList : public Base {
public:
    // No window: the list reports to its parent.
    static constexpr int kNoTarget = 355;

    void Resize(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void UpdateScrollBar() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int m_targetId = kNoTarget;

protected:
    // The value and extra value a choice reports.
    virtual void ChoiceOf(std::intptr_t& value, std::intptr_t& extra);
    virtual COLORREF RowColour(int row) const;
    virtual void AddComboRow(std::intptr_t a, std::intptr_t b, std::intptr_t c);
    // To the target window, else (when `parentToo`) the parent.
    void Report(bool parentToo);
    int RowCount() const { return static_cast<int>(this->m_rows.size()); }
};

class UIComboBox : public UIComboList<UIListBox> {};

class UIComboBoxEx : public UIComboList<UIListBoxEx> {
protected:
    COLORREF RowColour(int row) const override;
    void AddComboRow(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;
};

class UIComboBoxID : public UIComboList<UIListBoxID> {
public:
    void ClearItems() override;
    // The extra value of a row, or null when it was added without one.
    const std::int32_t* GetExtra(int row) const;

protected:
    void ChoiceOf(std::intptr_t& value, std::intptr_t& extra) override;
    void AddComboRow(std::intptr_t a, std::intptr_t b, std::intptr_t c) override;

    std::map<int, std::int32_t> m_extras;
};

class UIComboBoxDefWnd : public UIWindow {
public:
    static constexpr int kButtonId = 262;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void AddText(const std::string& text, COLORREF colour);
    void Select(int row);
    void ClearItems();

    UIBitmapButton* GetButton() const { return m_button; }
    UIComboBoxEx* GetList() const { return m_list; }

    BYTE m_plain = 0;
    int m_interiorRed = 255;
    int m_interiorGreen = 255;
    int m_interiorBlue = 255;
    int m_borderRed = 0;
    int m_borderGreen = 0;
    int m_borderBlue = 0;
    int m_listHeight = 40;

protected:
    // The button of the given bitmaps, the list and the text.
    void MakeParts(int width, const std::string& out, const std::string& over, const std::string& press);
    void Toggle();
    void ShowRow(int row);
    COLORREF Interior() const;

    UIBitmapButton* m_button = nullptr;
    UIComboBoxEx* m_list = nullptr;
    UIStaticText* m_text = nullptr;
    BYTE m_open = 0;
};

class UIComboBox_BmpWnd : public UIComboBoxDefWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // In place of Create: the size, the button's bitmaps (base + "_out.bmp" ...) and the
    // background bitmap.
    void Setup(int width, int height, const std::string& buttonBase, const std::string& background);

    std::string m_backgroundName;
};

class UINewComboBoxCtrl : public UIWindow {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void AddRow(const std::string& text) { m_rows.push_back(text); }
    void SetRowText(int row, const std::string& text);
    void ClearItems();
    std::string GetText() const;
    bool IsOpen() const { return m_open != 0; }
    int GetSelected() const { return m_selected; }

    BYTE m_noBorder = 0;
    int m_fillRed = 255;
    int m_fillGreen = 255;
    int m_fillBlue = 255;
    int m_borderRed = 0;
    int m_borderGreen = 0;
    int m_borderBlue = 0;

private:
    UIBitmapButton* m_button = nullptr;
    UIStaticText* m_text = nullptr;
    BYTE m_open = 0;
    int m_selected = 0;
    std::vector<std::string> m_rows;
};
