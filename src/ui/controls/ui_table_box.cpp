/*
 * Paints both box types and fills a window with a grid of TableBox children.
 */
#include "ui/controls/ui_table_box.h"

void TableBox::OnCreate(int, int) {}

// The outer pixel keeps the colour key: neighbouring cells show a transparent seam.
void TableBox::OnDraw() { ClearRect(m_fillColor, RECT{1, 1, m_w - 1, m_h - 1}); }

void UITableBox::OnCreate(int, int) {}

void UITableBox::OnDraw() { ClearDC(0x00000000); }

// Sizes are whole pixels, so a remainder stays uncovered: width 100 in 3 columns gives cells of 33
// and one free column at the right.
void MakeTableCells(UIWindow& window, int columns, int rows) {
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const int cellWidth = window.GetWidth() / columns;
    const int cellHeight = window.GetHeight() / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new TableBox();
            cell->Create(cellWidth, cellHeight);
            cell->Move(column * cellWidth, row * cellHeight);
            window.AddChild(cell);
        }
    }
    window.Invalidate();
}
