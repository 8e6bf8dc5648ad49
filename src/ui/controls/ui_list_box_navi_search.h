// The navigation lists' box: each row carries a kind that puts a small icon before its
// text (maps, characters, monsters, and the start, steps and end of a route), a slim
// scroll bar, six rows a wheel notch, and a click that reports the row to the parent at
// once; a double click does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/controls/ui_list_box.h"

class UIListBox_NaviSearch : public UIListBox {
public:
    static constexpr int kIconWidth = 11;
    static constexpr int kWheelRows = 6;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void AddItem(const char* text) override { AddItem(text, 0); }
    void ClearItems() override;
    void UpdateScrollBar() override;

    // Appends a row of that kind and redraws the list.
    void AddItem(const char* text, int kind);
    int GetRowKind(int row) const;
    const std::vector<int>& GetRowKinds() const { return m_kinds; }
    // The icon picture of a kind (under the navigation folder); null for a kind without one.
    static const char* IconOf(int kind);

    // Rows that may scroll past the last one.
    int m_extraRows = 0;

private:
    int ScrollTo(int newTop);

    std::vector<int> m_kinds;
};
