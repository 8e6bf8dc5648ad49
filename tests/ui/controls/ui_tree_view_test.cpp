// The tree view: nodes and their buttons, opening and closing, drags between nodes,
// renaming in place and scrolling by rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_tree_view.h"
#include "ui/controls/ui_tv_buttons.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using buttontest::ButtonFixture;

// The tests play the part of the labels and buttons: they send the tree the messages those
// children would send, then look at the nodes, at the positions after a draw, and at what m_parent
// received. Nodes are plain objects that the tree links into its root, so a node must not be
// touched once the tree has removed it.
class TreeViewTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The bitmaps are written before the tree and its nodes exist, so that the node buttons
        // can load them. Their width of 11 is the 11 in the positions expected below.
        WriteUIBitmap("basic_interface\\battle_option_b.bmp", 11, 11, 0x00FF0000);
        WriteUIBitmap("basic_interface\\wnd_mini_b.bmp", 11, 11, 0x0000FF00);
        m_tree = new UITreeView();
        m_parent.AddChild(m_tree);
        m_tree->Create(150, 100);
    }
    // Nodes start as draggable, so a test about dragging has to clear the flag for the opposite
    // case. Without a parent the tree puts the node under its root.
    UITreeNode* Add(const char* name, int key, UITreeNode* parent = nullptr, bool folder = false, int key2 = 0) {
        auto* node = new UITreeNode();
        node->SetName(name);
        node->key = key;
        node->key2 = key2;
        node->parent = parent;
        node->draggable = 1;
        node->isFolder = folder ? 1 : 0;
        UITreeNode* added = m_tree->AddNode(node, false);
        // A null answer means that the tree did not take the node, for instance because its pair
        // of keys is in use. The node then still belongs to this function and is deleted here; an
        // accepted one is left to the tree.
        if (added == nullptr) {
            delete node;
        }
        return added;
    }
    // Labels and buttons get their places during the draw, so a test must call this after a change
    // and before it reads coordinates.
    void Draw() { Redraw(*m_tree); }
    // A press on one label and a release on another.
    void Drag(UITreeNode* source, UITreeNode* target) {
        // The order matters: the press names the source, the move turns the press into a drag, the
        // hover names the target, and the drop carries it out.
        m_tree->SendMsg(source->label, UIM_NODE_PRESS, reinterpret_cast<std::intptr_t>(source), 0, 0, 0);
        m_tree->OnMouseMove(5, 5);
        m_tree->SendMsg(target->label, UIM_NODE_HOVER, reinterpret_cast<std::intptr_t>(target), 0, 0, 0);
        m_tree->SendMsg(target->label, UIM_NODE_DROP, reinterpret_cast<std::intptr_t>(target), 0, 0, 0);
    }
    // Lists direct children in their stored order, which is how a test sees both where a node went
    // and at which position.
    static std::vector<std::string> Names(const UITreeNode* node) {
        std::vector<std::string> names;
        for (const UITreeNode* child : node->children) {
            names.push_back(child->name);
        }
        return names;
    }

    UITreeView* m_tree = nullptr;
};

TEST_F(TreeViewTest, ATopLevelNodeShowsItsCollapseButtonAndAClickOnlySelectsIt) {
    UITreeNode* a = Add("Alpha", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent, m_tree->GetRoot());
    ASSERT_NE(a->collapseButton, nullptr);
    Draw();
    EXPECT_EQ(a->collapseButton->GetX(), 0);
    EXPECT_EQ(a->collapseButton->GetY(), 4);
    // The label follows the button's 11 pixels and a gap of 5, less 2, which gives 14.
    EXPECT_EQ(a->label->GetX(), 11 + 5 - 2);
    EXPECT_EQ(a->label->GetY(), 2);
    // Parts not in use are not hidden but moved to X = -100, outside the view. The other tests
    // read this value as "not shown".
    EXPECT_EQ(a->expandButton->GetX(), -100);

    // The message gives the click relative to the label. The tree passes it on in its own
    // coordinates, so 3 becomes 14 + 3 = 17.
    m_tree->SendMsg(a->label, UIM_LINKCLICK, reinterpret_cast<std::intptr_t>(a), 3, 4, 0);
    EXPECT_EQ(m_tree->GetSelected(), a);
    EXPECT_EQ(a->expanded, 0);
    const auto clicks = MessagesOf(UIM_LINKCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].a, reinterpret_cast<std::intptr_t>(a));
    EXPECT_EQ(clicks[0].b, a->label->GetX() + 3);
    EXPECT_EQ(Add("Again", 1), nullptr) << "(key, key2) taken";
    // The same first key is accepted with another second key, so the two are unique as a pair and
    // not one by one.
    EXPECT_NE(Add("Other", 1, nullptr, false, 2), nullptr);
}

TEST_F(TreeViewTest, AFirstChildGivesItsParentButtonsAndOpeningShowsTheChildren) {
    UITreeNode* a = Add("Alpha", 1);
    UITreeNode* b = Add("Beta", 2, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->collapseButton, nullptr) << "a leaf under a node has no buttons";
    UITreeNode* c = Add("Gamma", 3, b);
    ASSERT_NE(c, nullptr);
    // A nested node gets its buttons with its first child, unlike a top-level node, which has them
    // from the start.
    EXPECT_NE(b->collapseButton, nullptr);
    Draw();
    EXPECT_EQ(b->label->GetX(), -100) << "closed";
    // The names mislead here: collapseButton is the one shown while the node is closed, and
    // clicking it opens the node. After that expandButton takes its place at 0.
    m_tree->SendMsg(a->collapseButton, UIM_BMPBUTTON_CLICK, reinterpret_cast<std::intptr_t>(a), 0, 0, 0);
    EXPECT_EQ(a->expanded, 1);
    Draw();
    const int step = a->label->GetHeight() + 5;
    EXPECT_EQ(b->label->GetY(), step + 2);
    EXPECT_EQ(b->collapseButton->GetX(), 11 + 3) << "children indented by the button";
    EXPECT_EQ(a->expandButton->GetX(), 0);
    EXPECT_EQ(a->collapseButton->GetX(), -100);
    // Removes the node with key 3, which is c, from under b. The pointer c must not be used from
    // here on.
    EXPECT_TRUE(m_tree->RemoveNode(b, 3, false));
    EXPECT_EQ(b->collapseButton, nullptr) << "its last child gone";
}

TEST_F(TreeViewTest, DropsOntoTheOwnParentOrTheOwnSubtreeChangeNothing) {
    UITreeNode* a = Add("A", 1, nullptr, true);
    UITreeNode* b = Add("B", 2, a, true);
    UITreeNode* c = Add("C", 3, b, true);
    // The flags are set directly instead of by clicks, so that all three levels are placed by the
    // next draw.
    a->expanded = 1;
    b->expanded = 1;
    Draw();
    Drag(b, a);
    EXPECT_EQ(b->parent, a);
    Drag(a, b);
    EXPECT_EQ(a->parent, m_tree->GetRoot()) << "a parent onto its child";
    // Accepting this drop would make the node its own ancestor and cut the ring off from the root,
    // so the check has to look at the whole chain of parents and not just at the nearest one.
    Drag(a, c);
    EXPECT_EQ(a->parent, m_tree->GetRoot()) << "a node into its grandchild";
    EXPECT_EQ(Names(m_tree->GetRoot()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(MessagesOf(UIM_NODE_DROP).empty());
    // A refused drop still ends the drag; otherwise the next mouse move would carry on with the
    // old source.
    EXPECT_EQ(m_tree->GetDragSource(), nullptr);
}

TEST_F(TreeViewTest, ADropOntoALeafPutsTheNodeUnderTheLeafsParentAtTheEnd) {
    UITreeNode* folder = Add("Folder", 1, nullptr, true);
    UITreeNode* leaf = Add("Leaf", 2, folder);
    Add("Leaf2", 3, folder);
    UITreeNode* loose = Add("Loose", 4);
    folder->expanded = 1;
    Draw();
    // The target is no folder, so the node joins the folder the target is in, behind "Leaf2" and
    // not next to the leaf it was dropped on.
    Drag(loose, leaf);
    EXPECT_EQ(loose->parent, folder);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Leaf", "Leaf2", "Loose"}));
    EXPECT_NE(loose->label, nullptr) << "the label comes along";
    const auto drops = MessagesOf(UIM_NODE_DROP);
    ASSERT_EQ(drops.size(), 1u);
    // The parent window learns the moved node, its new parent and its old one, in this order.
    EXPECT_EQ(drops[0].a, reinterpret_cast<std::intptr_t>(loose));
    EXPECT_EQ(drops[0].b, reinterpret_cast<std::intptr_t>(folder));
    EXPECT_EQ(drops[0].c, 0) << "it came from the top level";

    UITreeNode* fixed = Add("Fixed", 5);
    // The flag is cleared after the node was added, so the tree has to look at it when the drag
    // begins or ends.
    fixed->draggable = 0;
    Drag(fixed, leaf);
    EXPECT_EQ(fixed->parent, m_tree->GetRoot()) << "not draggable";
}

TEST_F(TreeViewTest, RenamingGoesThroughTheParentWindow) {
    UITreeNode* a = Add("Alpha", 1);
    // The request comes from the parent window and names the node. The tree then fills its one
    // edit with the node's name and gives it the focus.
    m_tree->SendMsg(&m_parent, UIM_NODE_RENAME, reinterpret_cast<std::intptr_t>(a), 0, 300, 0);
    UIEditCtrl2* edit = m_tree->GetRenameEdit();
    EXPECT_EQ(edit->m_maxLength, 246);
    EXPECT_EQ(edit->GetText(), "Alpha");
    EXPECT_EQ(g_windowMgr.GetFocus(), edit);
    Draw();
    // The edit takes the label's usual place at 14, and the label is parked at -100 meanwhile.
    EXPECT_EQ(edit->GetX(), 14) << "the edit stands over the label";
    EXPECT_EQ(a->label->GetX(), -100);

    edit->SetText("Omega");
    // This is the edit reporting that the entry is finished. The tree merely asks its parent with
    // the new text and waits for the answer.
    m_tree->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    const auto asked = MessagesOf(UIM_NODE_RENAME);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(asked[0].a), "Omega");
    // "Omega" has five letters, so the size of 6 includes the terminating zero.
    EXPECT_EQ(asked[0].b, 6);
    EXPECT_EQ(a->name, "Alpha") << "the parent decides";
    // The second message from the parent, without a node, is the answer that accepts the name.
    // Only now do the node and its label change and the edit go away.
    m_tree->SendMsg(&m_parent, UIM_NODE_RENAME, 0, 2, 1, 0);
    EXPECT_EQ(a->name, "Omega");
    EXPECT_EQ(m_tree->GetRenaming(), nullptr);
    EXPECT_EQ(edit->GetX(), -100);
    EXPECT_EQ(a->label->GetText(), "Omega");
}

TEST_F(TreeViewTest, ARightClickOnALabelReachesTheParentForPressAndRelease) {
    UITreeNode* a = Add("Alpha", 1);
    Draw();
    a->label->OnRBtnDown(2, 2);
    a->label->OnRBtnUp(2, 2);
    // Press and release are each passed on, so the parent window gets two messages for one click
    // and has to expect both.
    EXPECT_EQ(MessagesOf(UIM_TEXTBUTTON_RCLICK).size(), 2u);
    EXPECT_EQ(m_tree->GetSelected(), a);
}

TEST_F(TreeViewTest, RowsScrollAndOnlyThoseInViewArePlaced) {
    UITreeNode* open = Add("Open", 1, nullptr, true);
    std::vector<UITreeNode*> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(Add(("Kid" + std::to_string(i)).c_str(), 10 + i, open));
    }
    open->expanded = 1;
    Add("Last", 2);
    // The row height is read after a first draw, and the bar and row count are checked after a
    // second one.
    Draw();
    const int rowHeight = m_tree->GetRowHeight();
    const int visible = 100 / rowHeight;
    // There are eight rows: "Open", its six children and "Last". If they all fitted there would be
    // nothing to scroll.
    ASSERT_LT(visible, 8);
    Draw();
    EXPECT_TRUE(m_tree->IsBarShown());
    EXPECT_EQ(m_tree->GetRowCount(), 8);
    const int step = open->label->GetHeight() + 5;
    // Row 0 is "Open", so child i stands in row i + 1. The last row in view, visible - 1,
    // therefore holds child visible - 2.
    EXPECT_EQ(kids[visible - 2]->label->GetY(), (visible - 1) * step + 2) << "rows step by their own height";
    EXPECT_EQ(kids[visible - 1]->label->GetX(), -100) << "below the view";

    // The answer is the number of rows really moved. With row 2 now on top, the first label placed
    // is that of child 1.
    EXPECT_EQ(m_tree->SendMsg(nullptr, UIM_VSCROLL, 2, 0, 0, 0), 2);
    Draw();
    EXPECT_EQ(open->label->GetX(), -100) << "scrolled above the view";
    EXPECT_EQ(kids[1]->label->GetY(), 2) << "its children follow one below the other";
    EXPECT_EQ(kids[2]->label->GetY(), step + 2);
    // The first row can be at most 8 - visible, and 2 of that is already used. With five visible
    // rows the limit is 3, so a request for 50 moves by 1.
    EXPECT_EQ(m_tree->SendMsg(nullptr, UIM_VSCROLL, 50, 0, 0, 0), 8 - visible - 2);
    m_tree->OnWheel(120);
    // One wheel notch of 120 goes back a single row from that limit.
    EXPECT_EQ(m_tree->GetFirstRow(), 8 - visible - 3);
}

TEST_F(TreeViewTest, ResetAndRemovalForgetTheNodesTheTreeHeld) {
    UITreeNode* a = Add("A", 1, nullptr, true);
    UITreeNode* b = Add("B", 2, a);
    // A press alone makes the node the drag source, so the tree now holds a pointer to b that the
    // removal has to clear.
    m_tree->SendMsg(b->label, UIM_NODE_PRESS, reinterpret_cast<std::intptr_t>(b), 0, 0, 0);
    EXPECT_EQ(m_tree->GetDragSource(), b);
    // A null parent stands for the root. Removing A takes B with it, although B is the node that
    // was pressed, so the check must cover the whole subtree. Neither pointer may be followed
    // afterwards.
    EXPECT_TRUE(m_tree->RemoveNode(nullptr, 1, false));
    EXPECT_EQ(m_tree->GetDragSource(), nullptr) << "a deleted node is no longer dragged";
    EXPECT_EQ(m_tree->GetSelected(), nullptr);
    EXPECT_FALSE(m_tree->RemoveNode(nullptr, 1, false));
    Add("C", 3);
    // Reset empties the tree but leaves a usable root with its standard name, so nodes can be
    // added again.
    m_tree->Reset();
    EXPECT_TRUE(m_tree->GetRoot()->children.empty());
    EXPECT_EQ(m_tree->GetRoot()->name, "Root");
}

} // namespace
