// Plain cells for table grids: TableBox is one filled cell with a one-pixel transparent
// margin; UITableBox is an opaque black box. MakeTableCells lays a grid of cells over a
// window.
#pragma once

#include <vector>

#include "ui/framework/ui_window.h"

class TableBox : public UIWindow {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void SetFillColor(COLORREF colour) { m_fillColor = colour; }

    int m_cellValue = 0;
    COLORREF m_fillColor = 0x00FFFFFF;
};

class UITableBox : public UIWindow {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;

private:
    std::vector<int> m_records;
};

// Cells of width / columns by height / rows over the whole window, row by row.
void MakeTableCells(UIWindow& window, int columns, int rows);
