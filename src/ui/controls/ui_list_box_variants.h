// List boxes whose rows carry a value: UIListBoxEx (a colour per row), UIListBoxID (an id
// per row, reported by a double click), UIListBoxTitle (title ids, newly gained titles
// marked) and UIServerListBox (a balloon with the row's description on hover).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/ui_list_box.h"

class UIColorTransBalloonText;

// The row-table boxes keep the list box's rows as their texts and a value beside each.
class UIListBoxEx : public UIListBox {
public:
    struct Row {
        std::string text;
        COLORREF colour = 0;
    };

    void Resize(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void AddItem(const char* text) override { AddItem(text, 0); }
    void ClearItems() override;

    void AddItem(const char* text, COLORREF colour);
    Row GetRow(int row) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

protected:
    std::vector<COLORREF> m_colours;
};

class UIListBoxID : public UIListBox {
public:
    void Resize(int width, int height) override;
    void OnLBtnDblClk(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void AddItem(const char* text) override { AddItem(text, 0); }
    void ClearItems() override;

    void AddItem(const char* text, std::int32_t id);
    std::int32_t GetRowId(int row) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

protected:
    std::vector<std::int32_t> m_ids;
};

class UIListBoxTitle : public UIListBoxID {
public:
    static constexpr COLORREF kMarkedColour = 0x92C0FA;

    UIListBoxTitle() { m_rowHeight = 15; }
    void OnDraw() override;

    COLORREF m_markedColour = kMarkedColour;
};

class UIServerListBox : public UIListBox {
public:
    ~UIServerListBox() override;

    void OnMouseHover(int x, int y) override;

    // One description per row, filled by the owner.
    std::vector<std::string> m_descriptions;
    UIColorTransBalloonText* GetBalloon() const { return m_balloon; }

private:
    void RemoveBalloon();

    UIColorTransBalloonText* m_balloon = nullptr;
};
