// The item merge window (227): the server lists the inventory entries that may be merged;
// each shows as its icon with a check box under it in a resizable grid of 35-pixel cells.
// The player checks two or more (Ctrl-click checks a whole item kind) and confirms; the
// server's result closes the window.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;

class CMergeItemWnd : public UIFrameWnd {
public:
    // Window message: (16-bit inventory indexes, count) lists the candidates.
    static constexpr int UIM_SETCANDIDATES = 34;
    static constexpr int kCell = 35;
    static constexpr int kGridLeft = 10;
    static constexpr int kGridTop = 20;
    static constexpr int kResizeMode = 7;

    CMergeItemWnd() = default;
    ~CMergeItemWnd() override = default;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Snaps the size to whole cells, 5 to 10 columns and 3 to 6 rows.
    void SnapSize(int width, int height);
    // The candidate's inventory index under a point (within 10 pixels of its icon's
    // centre), or -1.
    int HitTestCell(int x, int y) const;

    int GetColumns() const { return m_columns; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetFirstRow() const { return m_firstRow; }
    int GetMaxFirstRow() const { return m_maxFirstRow; }
    int GetCandidateCount() const { return m_candidateCount; }
    const std::vector<UICheckBox*>& GetBoxes() const { return m_boxes; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    void SetCandidates(const std::uint16_t* indexes, int count);
    void UpdateScroll();
    void DrawItems();
    void SelectSameItems(int index);
    static std::int32_t GetItemId(int index);
    bool CollectChecked(std::vector<std::uint16_t>& indexes) const;
    void SendMergeRequest();
    void SendCancel();
    void ApplyMergeResult(int index, int count);
    void ShowItemBalloon(int x, int y, int index);
    UICheckBox* BoxOfIndex(int index) const;

    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    std::vector<UICheckBox*> m_boxes;
    int m_candidateCount = 0;
    int m_columns = 0;
    int m_visibleRows = 0;
    int m_visibleCells = 0;
    int m_firstRow = 0;
    int m_maxFirstRow = 0;
};
