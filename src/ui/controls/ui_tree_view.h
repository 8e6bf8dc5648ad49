// A hierarchy of named nodes shown as indented rows: a label per node, an optional
// picture, and an expand or collapse button in front of nodes that can open. Nodes are
// selected, opened, dragged onto other nodes and renamed in place; the tree reports
// each of these to its parent window, which owns what the nodes mean.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class UIEditCtrl2;
class UIScrollBar;
class UITVBitmapButton;
class UITVTextButton;

struct UITreeNode {
    // Longest name kept, in bytes.
    static constexpr std::size_t kMaxName = 349;

    int key = 0;
    int expanded = 0;
    int imageIndex = -1;
    std::string name;
    BYTE draggable = 0;
    BYTE isFolder = 0;
    int key2 = 0;
    UITreeNode* parent = nullptr;
    UITVBitmapButton* collapseButton = nullptr;
    UITVBitmapButton* expandButton = nullptr;
    UITVTextButton* label = nullptr;
    std::list<UITreeNode*> children;
    // UI-folder bitmap names; imageIndex picks one.
    std::vector<std::string> images;

    void SetName(const std::string& text) { name = text.substr(0, kMaxName); }
};

class UITreeView : public UIWindow {
public:
    static constexpr int kMaxRenameLength = 246;

    UITreeView() = default;
    ~UITreeView() override;

    using UIWindow::Create;
    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Create(int width, int height);
    void Reset();
    // Inserts a prepared node (key, key2, name, parent and flags set) and returns it; null
    // when its siblings already hold (key, key2): the caller keeps the node then.
    UITreeNode* AddNode(UITreeNode* node, bool atFront);
    UITreeNode* FindChild(UITreeNode* parent, int key, int key2) const;
    // Deletes the first child with the key, or only detaches it with its subtree.
    bool RemoveNode(UITreeNode* parent, int key, bool keepSubtree);
    bool RemoveNodeFromParent(UITreeNode* node, bool keepSubtree);
    bool DeleteChildren(UITreeNode* node);
    virtual void UpdateScrollBar();

    UITreeNode* GetRoot() const { return m_root; }
    UITreeNode* GetSelected() const { return m_selected; }
    UITreeNode* GetDragSource() const { return m_dragSource; }
    UITreeNode* GetDropTarget() const { return m_dropTarget; }
    UITreeNode* GetRenaming() const { return m_renaming; }
    UIEditCtrl2* GetRenameEdit() const { return m_renameEdit; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowCount() const { return m_rowCount; }
    int GetFirstRow() const { return m_firstRow; }
    bool IsBarShown() const { return m_barShown != 0; }

    int m_indent = 5;
    COLORREF m_dropColor = 0;

private:
    void MakeButtons(UITreeNode* node);
    void MakeLabel(UITreeNode* node);
    void ParkControls(UITreeNode* node);
    void ForgetButtons(UITreeNode* node);
    void HideAllRows();
    void HideRows(const std::list<UITreeNode*>& nodes);
    int LayoutNodes(const std::list<UITreeNode*>& nodes, int x, int y);
    bool LayoutRow(UITreeNode* node, int x, int y, int& step);
    void Toggle(UITreeNode* node, UIWindow* control, bool fromLabel);
    void MoveDragged(UITreeNode* target);
    void Rename(UITreeNode* node, std::intptr_t step, std::intptr_t value);
    int Scroll(int newFirst);
    int VisibleRows() const { return m_rowHeight > 0 ? m_h / m_rowHeight : 0; }
    // Sends a label message to the parent with the point in the tree and the row's middle.
    void ReportToParent(int message, UITreeNode* node, std::intptr_t x);
    static bool IsInSubtree(const UITreeNode* node, const UITreeNode* top);

    UIScrollBar* m_scrollBar = nullptr;
    int m_barShown = 0;
    UITreeNode* m_root = nullptr;
    UITreeNode* m_selected = nullptr;
    UITreeNode* m_dragSource = nullptr;
    UITreeNode* m_dropTarget = nullptr;
    UITreeNode* m_renaming = nullptr;
    UIEditCtrl2* m_renameEdit = nullptr;
    int m_rowHeight = 20;
    int m_rowCount = 0;
    int m_firstRow = 0;
    BYTE m_mouseInside = 0;
    // The text last offered to the parent for a rename; it stays valid until the next.
    std::string m_renameText;
};
