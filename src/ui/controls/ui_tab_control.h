// A strip of text tabs drawn with lines and fills, horizontal or vertical, with per-tab
// tooltips, a drag report while a tab is pulled, and renaming a tab in place through a
// hidden edit (horizontal strips).
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIEditCtrl2;

class UITabControl : public UIWindow {
public:
    enum Orientation { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

    UITabControl() = default;
    ~UITabControl() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // Only UIM_DEFAULT is used: from the rename edit it ends a rename, from anyone else
    // it goes to the parent. Answers 0.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // A colour of 0 for a fill or border takes its default.
    void Setup(int orientation, int thickness, int margin, bool equalExtents, bool noFill, bool renameOnDblClk,
               COLORREF selectedFill, COLORREF unselectedFill, COLORREF selectedBorder, COLORREF unselectedBorder,
               COLORREF selectedText, COLORREF unselectedText);
    void AddTab(const char* caption, const char* tooltip);
    void RemoveTab(int index);
    void ClearTabs();
    void SelectTab(int index);
    int GetTabCount() const { return static_cast<int>(m_captions.size()); }
    int GetSelected() const { return m_selected; }
    // The tab under a point; -1 for none.
    int TabAt(int x, int y) const;
    // Where tab i starts along the strip: neighbours share one pixel.
    int TabOffset(int i) const;
    bool IsHorizontal() const { return m_orientation == kTop || m_orientation == kBottom; }

    const std::vector<std::string>& GetCaptions() const { return m_captions; }
    const std::vector<std::string>& GetTooltips() const { return m_tooltips; }
    const std::vector<int>& GetExtents() const { return m_extents; }
    UIEditCtrl2* GetRenameEdit() const { return m_renameEdit; }

    // Per-tab fill colour; -1 takes the fill colour of the tab's state.
    std::vector<int> m_tabColors;

private:
    static int CaptionExtent(const std::string& caption, bool horizontal);
    void Layout();
    void EqualizeExtents();
    void HideRenameEdit();
    void FinishRename(std::intptr_t accept);
    void FillTab(int i, int x, int y, int w, int h, COLORREF colour);
    void DrawBorder(int orientation, int x, int y, int w, int h, COLORREF colour);
    void DrawHorizontalTab(int i);
    void DrawVerticalTab(int i);

    int m_selected = -1;
    int m_orientation = kLeft;
    int m_thickness = 0;
    int m_margin = 0;
    BYTE m_equalExtents = 0;
    COLORREF m_selectedFill = 0xFFFFFF;
    COLORREF m_unselectedFill = 0xFFFFFF;
    COLORREF m_selectedBorder = 0xC3C3C3;
    COLORREF m_unselectedBorder = 0xC3C3C3;
    COLORREF m_selectedText = 0;
    COLORREF m_unselectedText = 0;
    BYTE m_renameOnDblClk = 0;
    BYTE m_noFill = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    std::vector<std::string> m_captions;
    std::vector<int> m_extents;
    UIEditCtrl2* m_renameEdit = nullptr;
    std::vector<std::string> m_tooltips;
};
