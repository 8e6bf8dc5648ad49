// The single-column list of text rows: as many rows as fit its height, a selected row,
// a vertical and a horizontal scroll bar of its own, wheel and key scrolling, and a
// double click that reports the selected row to the parent. Colour codes in a row colour
// the text after them, into the following rows of the same drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIScrollBar;

class UIListBox : public UIWindow {
public:
    static constexpr int kDefaultRowHeight = 16;

    UIListBox();
    ~UIListBox() override;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Sizes and places the box (making its scroll bars); flag 1: no background of its own.
    virtual void Setup(int x, int y, int width, int height, int flag);
    // Appends a row; the box is not redrawn.
    virtual void AddItem(const char* text);
    // Removes every row; no row selected.
    virtual void ClearItems();
    // Gives the vertical bar the range of the rows that do not fit.
    virtual void UpdateScrollBar();

    // The row under a point of the box, -1 for none.
    int HitTestRow(int x, int y) const;
    // Writes every row and a line end to the file; 1 when written, 0 when it cannot be opened.
    int SaveToFile(const char* path) const;
    // Moves the vertical bar's position (the top row stays) while the bar is needed.
    void SetBarPos(int position);
    void SetBackColor(int red, int green, int blue);

    const std::vector<std::string>& GetRows() const { return m_rows; }
    int GetSelected() const { return m_selected; }
    int GetTopRow() const { return m_topRow; }
    int GetHorzOffset() const { return m_horzOffset; }
    int GetTextExtent() const { return m_textExtent; }
    bool IsVertBarNeeded() const { return m_vertBarNeeded != 0; }
    int GetVisibleRows() const;
    UIScrollBar* GetVertBar() const { return m_vertBar; }
    UIScrollBar* GetHorzBar() const { return m_horzBar; }

    int m_rowHeight = kDefaultRowHeight;
    BYTE m_isTextViewer = 0;
    COLORREF m_selectionColor = 0xFBDFCA;
    COLORREF m_textColor = 0;

protected:
    void ClearBackground();
    // Empties the rows and resets selection, scroll and extent; no redraw.
    void ClearRows();
    int ScrollRows(int newTop);
    int ScrollPixels(int delta);
    void MoveSelection(int message, int row);
    void InvalidateView();

    int m_backRed = 255;
    int m_backGreen = 255;
    int m_backBlue = 255;
    std::vector<std::string> m_rows;
    int m_selected = 0;
    int m_topRow = 0;
    int m_horzOffset = 0;
    int m_textExtent = 0;
    int m_vertBarNeeded = 0;
    UIScrollBar* m_vertBar = nullptr;
    UIScrollBar* m_horzBar = nullptr;
    int m_transparent = 0;
};
