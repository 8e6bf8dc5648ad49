/*
 * Keeps a tree of nodes and shows its open part as rows of child controls: a label, an optional
 * picture and an open or closed button. A draw parks the row controls off screen, counts rows from
 * the root's children down, places those in view and then sets the scroll bar from the count.
 * Messages from labels and buttons change the selected, open, dragged or renamed node and mostly
 * leave the placing to the next draw. A drag runs through press, hover and drop; a rename opens,
 * offers its text to the parent window and waits to be closed.
 */
#include "ui/controls/ui_tree_view.h"

#include <algorithm>

#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_tv_buttons.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Controls without a visible row are moved here instead of being destroyed, so a later layout only
// has to move them back.
constexpr int kParked = -100;
constexpr int kBarWidth = 10;
constexpr int kWheelRows = 3;

// Null is accepted because a leaf below the top level may have no buttons and a detached node has
// no label.
void Park(UIWindow* window) {
    if (window != nullptr) {
        window->Move(kParked, kParked);
    }
}

std::string Folder(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

} // namespace

// The nodes go first, before the base class destructor runs, because deleting them still moves
// their controls.
UITreeView::~UITreeView() {
    if (m_root != nullptr) {
        DeleteChildren(m_root);
        delete m_root;
    }
}

// The root is a hidden anchor: drawing starts with its children, so it gets no label, buttons or
// row of its own.
void UITreeView::Create(int width, int height) {
    UIWindow::Resize(width, height);
    OnCreate(width, height);
    OnCreated(width, height);
    m_root = new UITreeNode();
    m_root->SetName("Root");
    UpdateScrollBar();
}

void UITreeView::OnCreate(int width, int height) {
    // The null checks keep a second call from making another bar or rename field.
    if (m_scrollBar == nullptr) {
        auto* bar = new UIScrollBar3();
        // The bar takes the rightmost 10 pixels: a tree 200 wide puts it at x 190.
        bar->SetupEx(width - kBarWidth, 0, height, UIScrollBar::kVertical, 9, kBarWidth - 1);
        m_scrollBar = bar;
        AddChild(m_scrollBar);
    }
    if (m_renameEdit == nullptr) {
        m_renameEdit = new UIEditCtrl2();
        // This size is provisional; LayoutRow gives the field the size and place of the label it
        // covers.
        m_renameEdit->Create(100, 19);
        Park(m_renameEdit);
        AddChild(m_renameEdit);
    }
}

void UITreeView::Resize(int width, int height) {
    UIWindow::Resize(width, height);
    if (m_scrollBar != nullptr) {
        m_scrollBar->Move(width - kBarWidth, 0);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height);
    }
    UpdateScrollBar();
}

// Empties the tree but keeps the window, bar and rename field. The rows are parked while the old
// nodes can still be walked, and the four node pointers are cleared before the nodes they may
// point to are deleted.
void UITreeView::Reset() {
    HideAllRows();
    m_selected = nullptr;
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
    m_renaming = nullptr;
    if (m_root != nullptr) {
        DeleteChildren(m_root);
        delete m_root;
    }
    m_root = new UITreeNode();
    m_root->SetName("Root");
    UpdateScrollBar();
}

// Node controls.

void UITreeView::MakeButtons(UITreeNode* node) {
    // Both buttons use one bitmap for all their looks, carry the node for their messages and start
    // parked until a layout places them.
    const auto make = [&](const char* bitmap) {
        auto* button = new UITVBitmapButton();
        const std::string name = Folder(bitmap);
        for (int look = UIBitmapButton::LOOK_NORMAL; look <= UIBitmapButton::LOOK_PRESSED; ++look) {
            button->SetBitmapName(name.c_str(), look);
        }
        // A bitmap that yields no size still gives a button of at least 1 by 1.
        button->Create(std::max(1, button->GetLargestWidth()), std::max(1, button->GetLargestHeight()));
        button->SetId(node->key);
        button->SetNode(node);
        AddChild(button);
        Park(button);
        // The row height only grows, here and in the other places that measure controls. With the
        // default indent of 5, a button 18 high raises it from 20 to 23, and a tree 230 high then
        // holds 10 rows.
        m_rowHeight = std::max(m_rowHeight, button->GetHeight() + m_indent);
        return button;
    };
    // The two fields are named after the state they stand for: collapseButton is shown while the
    // node is closed, expandButton while it is open.
    node->collapseButton = make("battle_option_b.bmp");
    node->expandButton = make("wnd_mini_b.bmp");
}

void UITreeView::MakeLabel(UITreeNode* node) {
    auto* label = new UITVTextButton();
    // The size is a placeholder: SetCaption fits the label to its text, so the height is read only
    // after that. An empty name leaves it at 1 by 1.
    label->Create(1, 1);
    label->SetCaption(node->name.c_str());
    label->SetId(node->key);
    label->SetNode(node);
    AddChild(label);
    Park(label);
    m_rowHeight = std::max(m_rowHeight, label->GetHeight() + m_indent);
    node->label = label;
}

void UITreeView::ParkControls(UITreeNode* node) {
    Park(node->collapseButton);
    Park(node->expandButton);
    Park(node->label);
}

// Drops the node's pointers without deleting the controls, which stay children of the window. A
// null collapseButton is also the sign by which AddNode and MoveDragged know that buttons must be
// made.
void UITreeView::ForgetButtons(UITreeNode* node) {
    Park(node->collapseButton);
    Park(node->expandButton);
    node->collapseButton = nullptr;
    node->expandButton = nullptr;
}

// Takes over the node on success. A null parent means the top level, and the duplicate check comes
// before the node is linked or given controls, so a refused node stays with the caller.
UITreeNode* UITreeView::AddNode(UITreeNode* node, bool atFront) {
    if (node == nullptr || m_root == nullptr) {
        return nullptr;
    }
    node->collapseButton = nullptr;
    node->expandButton = nullptr;
    UITreeNode* parent = node->parent != nullptr ? node->parent : m_root;
    if (FindChild(parent, node->key, node->key2) != nullptr) {
        return nullptr;
    }
    // Top-level nodes get buttons at once, deeper ones when their first child arrives. Adding A at
    // the top makes A's buttons, adding B under A makes none, and adding C under B makes B's.
    if (node->parent != nullptr && node->parent != m_root) {
        if (parent->collapseButton == nullptr) {
            MakeButtons(parent);
        }
    } else {
        node->parent = m_root;
        MakeButtons(node);
    }
    MakeLabel(node);
    if (atFront) {
        parent->children.push_front(node);
    } else {
        parent->children.push_back(node);
    }
    return node;
}

UITreeNode* UITreeView::FindChild(UITreeNode* parent, int key, int key2) const {
    const UITreeNode* list = parent != nullptr ? parent : m_root;
    if (list == nullptr) {
        return nullptr;
    }
    for (UITreeNode* child : list->children) {
        if (child->key == key && child->key2 == key2) {
            return child;
        }
    }
    return nullptr;
}

// Unlinks the node from its parent's list. With keepSubtree the node, its children and its buttons
// live on for the caller, but its label is parked and its pointer cleared, so whoever reinserts
// the node has to supply the label again.
bool UITreeView::RemoveNodeFromParent(UITreeNode* node, bool keepSubtree) {
    if (node == nullptr) {
        return false;
    }
    UITreeNode* parent = node->parent != nullptr ? node->parent : m_root;
    auto it = std::find(parent->children.begin(), parent->children.end(), node);
    if (it == parent->children.end()) {
        return false;
    }
    // A pointer anywhere into the subtree would dangle after the deletion. A kept subtree stays in
    // memory, so its pointers are left alone.
    for (UITreeNode** pointer : {&m_selected, &m_dragSource, &m_dropTarget, &m_renaming}) {
        if (*pointer != nullptr && (keepSubtree ? false : IsInSubtree(*pointer, node))) {
            *pointer = nullptr;
        }
    }
    if (!keepSubtree) {
        DeleteChildren(node);
        ForgetButtons(node);
    }
    Park(node->label);
    node->label = nullptr;
    parent->children.erase(it);
    // A parent that loses its last child has nothing to open, so its buttons go; AddNode makes new
    // ones with the next child. The root has none to lose.
    if (parent->children.empty() && parent != m_root) {
        ForgetButtons(parent);
    }
    if (!keepSubtree) {
        delete node;
    }
    return true;
}

// Matches key alone, unlike FindChild, so among siblings that differ only in key2 the first one
// goes.
bool UITreeView::RemoveNode(UITreeNode* parent, int key, bool keepSubtree) {
    const UITreeNode* list = parent != nullptr ? parent : m_root;
    if (list == nullptr) {
        return false;
    }
    for (UITreeNode* child : list->children) {
        if (child->key == key) {
            // The loop has to end here, because the removal erases the list element it stands on.
            return RemoveNodeFromParent(child, keepSubtree);
        }
    }
    return false;
}

// Works from the deepest nodes upward, so a node's children are gone before the node itself is
// deleted. Controls are parked, not deleted, and a pointer to a dying node is cleared first.
// Returns false when there was nothing to delete.
bool UITreeView::DeleteChildren(UITreeNode* node) {
    if (node == nullptr || node->children.empty()) {
        return false;
    }
    for (UITreeNode* child : node->children) {
        DeleteChildren(child);
        ParkControls(child);
        for (UITreeNode** pointer : {&m_selected, &m_dragSource, &m_dropTarget, &m_renaming}) {
            if (*pointer == child) {
                *pointer = nullptr;
            }
        }
        delete child;
    }
    node->children.clear();
    return true;
}

// Walks up the parent links, so a node counts as part of its own subtree.
bool UITreeView::IsInSubtree(const UITreeNode* node, const UITreeNode* top) {
    for (const UITreeNode* n = node; n != nullptr; n = n->parent) {
        if (n == top) {
            return true;
        }
    }
    return false;
}

// Scrolling.

void UITreeView::UpdateScrollBar() {
    const int visible = VisibleRows();
    int range = 0;
    if (m_rowCount - visible <= 0) {
        m_barShown = 0;
        m_firstRow = 0;
        m_rowCount = 0;
    } else {
        m_barShown = 1;
        range = m_rowCount - visible;
    }
    if (m_scrollBar == nullptr) {
        return;
    }
    m_scrollBar->SetRange(range, visible, m_rowCount);
    // The old position may lie beyond a range that has just shrunk.
    m_scrollBar->SetPos(std::min(m_scrollBar->GetPos(), range));
    m_scrollBar->Invalidate();
}

// Returns how far the view really moved. With 30 rows, 10 visible and first row 18, a request for
// 21 stops at 20 and returns 2.
int UITreeView::Scroll(int newFirst) {
    HideAllRows();
    const int old = m_firstRow;
    m_firstRow = std::clamp(newFirst, 0, std::max(0, m_rowCount - VisibleRows()));
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetPos(m_firstRow);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    return m_firstRow - old;
}

// Layout and drawing.

void UITreeView::HideRows(const std::list<UITreeNode*>& nodes) {
    for (UITreeNode* node : nodes) {
        ParkControls(node);
        HideRows(node->children);
    }
}

void UITreeView::HideAllRows() {
    if (m_root != nullptr) {
        HideRows(m_root->children);
    }
    // While a rename is open its field stays where it is; LayoutRow moves it along with the row.
    if (m_renameEdit != nullptr && m_renaming == nullptr) {
        Park(m_renameEdit);
    }
}

// The picture and label of a visible row; false when the picture would reach the bottom.
bool UITreeView::LayoutRow(UITreeNode* node, int x, int y, int& step) {
    int labelX = x;
    // Closed and open nodes use the same offset, since both buttons are made together and share
    // one column.
    if (node->expandButton != nullptr) {
        labelX += node->expandButton->GetWidth() + m_indent - 2;
    }
    if (node->imageIndex >= 0 && node->imageIndex < static_cast<int>(node->images.size())) {
        if (CBitmapRes* picture = LoadUIBitmap(kUIFolder + node->images[static_cast<std::size_t>(node->imageIndex)])) {
            if (y + picture->GetHeight() >= m_h) {
                return false;
            }
            DrawBitmap(labelX, y, picture, true);
            labelX += picture->GetWidth() + m_indent - 2;
        }
    }
    UITVTextButton* label = node->label;
    if (label == nullptr) {
        return true;
    }
    label->SetHighlight(node == m_selected);
    label->SetDropHighlight(false, m_dropColor);
    // A drop colour of 0, the default, turns the drop highlight off altogether.
    if (m_dragSource != nullptr && m_mouseInside != 0 && m_dropTarget != nullptr && m_dropColor != 0) {
        const UITreeNode* parent = node->parent;
        // Parents are laid out before their children, so a lit parent passes the highlight down
        // through its visible rows.
        const bool parentLit = parent != nullptr && parent->label != nullptr && parent->label->IsDropHighlighted();
        if (node == m_dropTarget || parentLit) {
            label->SetDropHighlight(true, m_dropColor);
        }
    }
    label->Move(labelX, y + 2);
    // Room left for the text: in a tree 200 wide with the label at x 30 and a bar 10 wide, 200 -
    // 30 - 2 - 10 = 158.
    const int room = m_w - labelX - 2 - (m_barShown != 0 && m_scrollBar != nullptr ? m_scrollBar->GetWidth() : 0);
    label->SetWidthClipped(room, label->GetHeight());
    if (node == m_renaming && m_renameEdit != nullptr) {
        m_renameEdit->Resize(label->GetWidth(), label->GetHeight());
        m_renameEdit->Move(label->GetX(), label->GetY());
        // The label is parked only after its place and size have gone to the rename field that
        // covers it.
        Park(label);
    }
    step = label->GetHeight() + m_indent;
    m_rowHeight = std::max(m_rowHeight, step);
    return true;
}

// Walks the open nodes depth first and returns the y for the next row. m_rowCount runs through the
// recursion as the row index, so rows out of view are counted too, but they do not advance y; the
// first visible row therefore lands at the top.
int UITreeView::LayoutNodes(const std::list<UITreeNode*>& nodes, int x, int y) {
    for (UITreeNode* node : nodes) {
        const int row = m_rowCount++;
        const bool visible = row >= m_firstRow && row < m_firstRow + VisibleRows();
        int step = 0;
        if (visible && !LayoutRow(node, x, y, step)) {
            continue;
        }
        if (y < m_h) {
            UITVBitmapButton* button = node->expanded != 0 ? node->expandButton : node->collapseButton;
            if (visible) {
                if (button != nullptr) {
                    button->Move(x, y + 4);
                }
                y += step;
            }
        }
        if (node->expanded != 0 && !node->children.empty()) {
            // Each level is indented by the parent's button and the gap, not by its picture: with
            // a button 12 wide and indent 5, children start 15 pixels further right.
            const int childX = x + (node->expandButton != nullptr ? node->expandButton->GetWidth() : 0) + m_indent - 2;
            y = LayoutNodes(node->children, childX, y);
        }
    }
    return y;
}

void UITreeView::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
    // Parking everything first clears away rows that were scrolled out or closed since the last
    // draw; the layout brings back just the visible ones. The bar is updated last because it needs
    // the fresh row count.
    HideAllRows();
    m_rowCount = 0;
    if (m_root != nullptr) {
        LayoutNodes(m_root->children, 0, 0);
    }
    UpdateScrollBar();
}

// Messages.

void UITreeView::ReportToParent(int message, UITreeNode* node, std::intptr_t x) {
    if (m_parent == nullptr) {
        return;
    }
    int labelX = 0;
    int middle = 0;
    if (node != nullptr && node->label != nullptr) {
        labelX = node->label->GetX();
        // Labels sit 2 below the top of their row, so a label at y 42 with rows 20 high gives 42 -
        // 2 + 10 = 50.
        middle = node->label->GetY() - 2 + m_rowHeight / 2;
    }
    m_parent->SendMsg(this, message, reinterpret_cast<std::intptr_t>(node), labelX + x, middle, 0);
}

// Selects the node and, if it has children, flips it open or closed. The press that began this
// click may have made the node a drag source; a release on the same label is no drag, so that is
// undone.
void UITreeView::Toggle(UITreeNode* node, UIWindow* control, bool fromLabel) {
    m_selected = node;
    m_dragSource = nullptr;
    if (node->children.empty()) {
        Invalidate();
        return;
    }
    HideAllRows();
    const int x = control != nullptr ? control->GetX() : 0;
    const int y = (control != nullptr ? control->GetY() : 0) - (fromLabel ? 6 : 0);
    node->expanded = node->expanded != 0 ? 0 : 1;
    UITVBitmapButton* shown = node->expanded != 0 ? node->expandButton : node->collapseButton;
    if (shown != nullptr) {
        shown->Move(x, y);
    }
    Invalidate();
}

// A drop into the dragged node itself or below it would cut the subtree off the tree:
// it is refused like a drop onto the node's own parent.
void UITreeView::MoveDragged(UITreeNode* target) {
    UITreeNode* source = m_dragSource;
    // The top level is null from here on, both in the checks and in the message to the parent
    // window.
    if (target == m_root) {
        target = nullptr;
    }
    const UITreeNode* oldParent = source != nullptr ? source->parent : nullptr;
    // Example: A holds B. Dropping A on B is refused because walking up from B reaches A, and
    // dropping B on A is refused because B is already there.
    const bool refused = source == nullptr || (target != nullptr && IsInSubtree(target, source)) ||
                         (target == nullptr ? oldParent == m_root : target == oldParent);
    if (!refused) {
        SetModeCursor(kCursorPointing);
        UITreeNode* from = source->parent;
        // Removal clears the label pointer, so it is saved here and put back once the node has its
        // new place.
        UITVTextButton* label = source->label;
        RemoveNodeFromParent(source, true);
        UITreeNode* to = target != nullptr ? target : m_root;
        if (to != m_root && to->collapseButton == nullptr) {
            MakeButtons(to);
        }
        source->parent = to;
        to->children.push_back(source);
        source->label = label;
        if (m_parent != nullptr) {
            // Sent after the move, so the receiver already sees the new structure. A null target
            // or old parent stands for the top level.
            m_parent->SendMsg(this, UIM_NODE_DROP, reinterpret_cast<std::intptr_t>(source),
                              reinterpret_cast<std::intptr_t>(target),
                              reinterpret_cast<std::intptr_t>(from == m_root ? nullptr : from), 0);
        }
    }
    // A refused drop ends the drag in the same way.
    HideAllRows();
    m_selected = nullptr;
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
    Invalidate();
}

// Step 0 opens the field on the node, with value as the length limit, held within 0 to 246. Step 1
// offers the text to the parent window and leaves the field open. Any other step closes it and
// takes the new name only if value is not zero.
void UITreeView::Rename(UITreeNode* node, std::intptr_t step, std::intptr_t value) {
    if (m_renameEdit == nullptr) {
        return;
    }
    if (step == 0) {
        if (node == nullptr) {
            return;
        }
        m_renaming = node;
        m_renameEdit->m_maxLength = std::clamp(static_cast<int>(value), 0, kMaxRenameLength);
        m_renameEdit->SetText(node->name.c_str());
        g_windowMgr.SetFocus(m_renameEdit);
        Invalidate();
        return;
    }
    if (step == 1) {
        if (g_windowMgr.GetFocus() == m_renameEdit && m_parent != nullptr) {
            // Kept in a member because the parent window receives a bare pointer to the text; the
            // length sent with it includes the terminating zero.
            m_renameText = m_renameEdit->GetText();
            m_parent->SendMsg(this, UIM_NODE_RENAME, reinterpret_cast<std::intptr_t>(m_renameText.c_str()),
                              static_cast<std::intptr_t>(m_renameText.size() + 1), 0, 0);
        }
        return;
    }
    // Read before the field is parked, so the label can return to the same spot.
    const int editX = m_renameEdit->GetX();
    const int editY = m_renameEdit->GetY();
    Park(m_renameEdit);
    if (m_renaming != nullptr && m_renaming->label != nullptr) {
        if (value != 0) {
            m_renaming->SetName(m_renameEdit->GetText());
            m_renaming->label->SetCaption(m_renaming->name.c_str());
        }
        m_renaming->label->Move(editX, editY);
    }
    m_renaming = nullptr;
    Invalidate();
}

int UITreeView::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    // The first argument is a node only for the node messages; for scrolling it is a number of
    // rows, so the pointer must not be used there.
    auto* node = reinterpret_cast<UITreeNode*>(a);
    switch (message) {
    case UIM_DEFAULT:
        // The rename field's default action becomes step 1, the offer to the parent window.
        if (sender != nullptr && sender == m_renameEdit && m_renaming != nullptr) {
            SendMsg(this, UIM_NODE_RENAME, 0, 1, 0, 0);
            return 0;
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    case UIM_VSCROLL: return Scroll(m_firstRow + static_cast<int>(a));
    // A page is one row short of the view, so one row stays visible as a link: with 10 visible
    // rows it moves by 9.
    case UIM_PAGEUP: return Scroll(m_firstRow - (VisibleRows() - 1));
    case UIM_PAGEDOWN: return Scroll(m_firstRow + VisibleRows() - 1);
    // These scroll by one row and leave the selection as it is.
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_barShown != 0) {
            SendMsg(this, UIM_VSCROLL, message == UIM_SELECTPREV ? -1 : 1, 0, 0, 0);
        }
        return 0;
    case UIM_NODE_DBLCLK:
        m_selected = node;
        ReportToParent(UIM_NODE_DBLCLK, node, b);
        return 0;
    case UIM_LINKCLICK:
        if (node != nullptr) {
            // Toggled before the report, so the parent window sees the new open state.
            Toggle(node, sender, true);
        }
        ReportToParent(UIM_LINKCLICK, node, b);
        return 0;
    case UIM_TEXTBUTTON_RCLICK:
        m_selected = node;
        ReportToParent(UIM_TEXTBUTTON_RCLICK, node, b);
        return 0;
    case UIM_BMPBUTTON_CLICK:
        if (node != nullptr) {
            Toggle(node, sender, false);
        }
        return 0;
    case UIM_NODE_PRESS:
        m_selected = node;
        // Only marks a possible drag; whether it becomes one depends on where the button is
        // released.
        m_dragSource = node != nullptr && node->draggable != 0 ? node : nullptr;
        Invalidate();
        return 0;
    case UIM_NODE_HOVER:
        SetModeCursor(kCursorArrow);
        if (m_dragSource != nullptr && node != nullptr && node != m_dragSource) {
            // A node that is no folder stands for the folder around it. The target is opened so
            // that the drag can go on into its children.
            m_dropTarget = node->isFolder != 0 ? node : node->parent;
            if (m_dropTarget != nullptr && m_dropTarget != m_root) {
                m_dropTarget->expanded = 1;
            }
            Invalidate();
        }
        return 0;
    case UIM_NODE_DROP: {
        UITreeNode* target = m_dropTarget;
        // Without a target from hovering, the node under the release decides.
        if (target == nullptr && node != nullptr) {
            target = node->isFolder != 0 ? node : node->parent;
        }
        MoveDragged(target);
        return 0;
    }
    // Only step 0 names its node; later steps act on the node already being renamed.
    case UIM_NODE_RENAME: Rename(b == 0 ? node : m_renaming, b, c); return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

// The pointer.

void UITreeView::OnLBtnDown(int x, int y) {
    // The parent window gets the point in its own coordinates: with the tree at (20, 40), a press
    // at (5, 6) arrives as (25, 46).
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x + m_x, y + m_y);
    }
}

void UITreeView::OnMouseMove(int x, int y) { m_mouseInside = x >= 0 && x < m_w && y >= 0 && y < m_h ? 1 : 0; }

// A release that reaches the tree itself did not land on a label, so it drops the selection when
// inside and ends any drag without moving a node.
void UITreeView::OnLBtnUp(int x, int y) {
    if (x >= 0 && x < m_w && y >= 0 && y < m_h) {
        m_selected = nullptr;
    }
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
    m_mouseInside = 0;
    Invalidate();
    if (m_parent != nullptr) {
        m_parent->OnLBtnUp(x + m_x, y + m_y);
    }
}

void UITreeView::OnWheel(int delta) {
    if (m_barShown != 0) {
        // A negative delta moves the view down the list, a positive one up, three rows at a time.
        SendMsg(this, UIM_VSCROLL, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}
