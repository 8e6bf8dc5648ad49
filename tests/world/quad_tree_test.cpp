// The visibility quadtree over testmap: the tree and its cell ranges, the heights of the
// leaves, models in the leaves (also those that come after the build), a stored tree,
// the box overlap test, frustum culling and the mouse ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/3d_intersect.h"
#include "graphics/renderer.h"
#include "support/map_generator.h"
#include "world/model_fixture.h"
#include "world/quad_tree_node.h"
#include "world/quad_tree_ray.h"
#include "world/view_frustum.h"

namespace {

using worldtest::LookAt;
using worldtest::ModelTest;
using worldtest::TestmapScene;

// Calls fn(node, depth) for every node, pre-order, children 1 to 4.
void Walk(CQuadTreeNode* node, int depth, const std::function<void(CQuadTreeNode*, int)>& fn) {
    fn(node, depth);
    // The depth ends the recursion, not a test for null: a leaf has no children, so one step
    // further would hand fn a null node.
    if (depth < CQuadTreeNode::kLeafDepth) {
        for (CQuadTreeNode* child : node->children) {
            Walk(child, depth + 1, fn);
        }
    }
}

// Gathers the leaves in Walk's pre-order, so the list starts in the corner of low x and low z and
// ends in the corner of high x and high z. The tests rely on that for the first and last leaf, and
// the ray test takes a leaf's position in this list as its place in the tree.
std::vector<CQuadTreeNode*> Leaves(CQuadTreeNode& root) {
    std::vector<CQuadTreeNode*> leaves;
    Walk(&root, 0, [&](CQuadTreeNode* node, int depth) {
        if (depth == CQuadTreeNode::kLeafDepth) {
            leaves.push_back(node);
        }
    });
    return leaves;
}

// Compares pointers, so two models made from the same file still count as different ones.
bool Holds(const CQuadTreeNode* leaf, const C3dModel* model) {
    return std::find(leaf->models.begin(), leaf->models.end(), model) != leaf->models.end();
}

// Loads the scene but leaves the tree unbuilt, so that a test can first add a model or choose a
// stored tree and then call BuildTree.
class QuadTree : public ModelTest {
protected:
    // The base fixture comes first, then the map files are written, then loaded from there. A
    // failed ASSERT in SetUp keeps the test body from running, so no test works on a scene that
    // did not load.
    void SetUp() override {
        ModelTest::SetUp();
        WriteTestmap();
        ASSERT_TRUE(m_scene.Load());
        ASSERT_EQ(m_scene.models.size(), 5u);
    }

    // The model list is taken at the moment of the call: a model pushed to the scene afterwards
    // gets into the tree through InsertModel or another build. Without a stored tree the boxes are
    // worked out from the scene; with one they are taken from it.
    void BuildTree(const CQuadTreeNode* stored = nullptr) {
        m_root.Build(m_scene.ground.get(), &m_scene.attr, m_scene.ModelPointers(), stored);
    }

    // A box model sx x sy x sz standing at a point, made from a model file of its own.
    std::unique_ptr<C3dModel> Box(float sx, float sy, float sz, const C3dVector& at) {
        return Place(LoadModel(testsupport::MakeBoxRsm("model\\square.bmp", sx, sy, sz)), at);
    }

    // The scene is declared before the tree and so destroyed after it. The nodes hold raw pointers
    // to the scene's ground and attributes, which therefore outlive them.
    TestmapScene m_scene;
    CQuadTreeNode m_root;
};

TEST_F(QuadTree, TheTreeSplitsTheGroundIntoLeavesWithTheirCellRanges) {
    BuildTree();
    // The 40 ground cells are 10 units wide and start at -200, but the box ends at 199, not 200.
    // The root's centre is thus (-200 + 199) / 2 = -0.5, and the 32 leaves along a side are 399 /
    // 32 = 12.47 units wide. Other tests choose their points by these borders.
    EXPECT_FLOAT_EQ(m_root.boxMin[0], -200.0f);
    EXPECT_FLOAT_EQ(m_root.boxMax[0], 199.0f);
    EXPECT_FLOAT_EQ(m_root.boxMin[2], -200.0f);
    EXPECT_FLOAT_EQ(m_root.boxMax[2], 199.0f);
    int nodes = 0;
    // One counter for each ground cell, raised by every leaf whose range holds the cell. Leaves do
    // not line up with the cells, so a cell may be counted more than once; just a count of 0 is an
    // error.
    std::vector<int> groundCover(40 * 40, 0);
    Walk(&m_root, 0, [&](CQuadTreeNode* node, int depth) {
        ++nodes;
        EXPECT_EQ(node->dirty, 0);
        EXPECT_EQ(node->ground, m_scene.ground.get());
        EXPECT_EQ(node->attr, &m_scene.attr);
        if (depth == CQuadTreeNode::kLeafDepth) {
            EXPECT_EQ(node->children[0], nullptr);
            const SCellRect& g = node->groundCells;
            for (int row = g.firstRow; row <= g.lastRow; ++row) {
                for (int col = g.firstColumn; col <= g.lastColumn; ++col) {
                    ++groundCover[static_cast<std::size_t>(col + row * 40)];
                }
            }
            // A leaf stops here, because the checks below read its children.
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const CQuadTreeNode* child = node->children[i];
            EXPECT_EQ(child->parent, node);
            // Bit 0 of the child's index chooses the high x half and bit 1 the high z half. Child
            // 1 therefore begins at the parent's centre in x and ends at it in z. The side that
            // touches the centre must match it exactly, or there would be a gap or an overlap
            // between siblings.
            EXPECT_FLOAT_EQ((i & 1) != 0 ? child->boxMin[0] : child->boxMax[0], node->center[0]);
            EXPECT_FLOAT_EQ((i & 2) != 0 ? child->boxMin[2] : child->boxMax[2], node->center[2]);
        }
    });
    EXPECT_EQ(nodes, CQuadTreeNode::kNodeCount);
    EXPECT_EQ(std::count(groundCover.begin(), groundCover.end(), 0), 0) << "every ground cell is in a leaf";

    const std::vector<CQuadTreeNode*> leaves = Leaves(m_root);
    // 1024 is 4 to the power of 5, so the root is split five times, and the full tree has 1 + 4 +
    // 16 + 64 + 256 + 1024 = 1365 nodes. An ASSERT, since front() and back() below need a list
    // that is not empty.
    ASSERT_EQ(leaves.size(), 1024u);
    const CQuadTreeNode* first = leaves.front();
    EXPECT_EQ(first->groundCells.firstColumn, 0);
    EXPECT_EQ(first->groundCells.firstRow, 0);
    EXPECT_EQ(first->attrCells.firstColumn, 0);
    EXPECT_EQ(first->attrCells.firstRow, 0);
    const CQuadTreeNode* last = leaves.back();
    EXPECT_EQ(last->groundCells.lastColumn, 39);
    EXPECT_EQ(last->groundCells.lastRow, 39);
    // Two attribute cells lie along each side of a ground cell, so their last index is 2 * 40 - 1
    // = 79 where the ground's is 39.
    EXPECT_EQ(last->attrCells.lastColumn, 79);
    EXPECT_EQ(last->attrCells.lastRow, 79);
}

TEST_F(QuadTree, EachLeafsHeightsHoldItsGroundItsAttributeCellsAndItsModels) {
    BuildTree();
    for (CQuadTreeNode* leaf : Leaves(m_root)) {
        // Up is negative y: boxMin[1] is the highest point of the leaf and boxMax[1] the lowest,
        // although the names here go by the numbers.
        const float low = leaf->boxMin[1];
        const float high = leaf->boxMax[1];
        ASSERT_LE(low, high);
        EXPECT_FLOAT_EQ(leaf->center[1], (low + high) * 0.5f);
        EXPECT_FLOAT_EQ(leaf->halfSize[1], high - leaf->center[1]);
        EXPECT_FLOAT_EQ(leaf->halfSize[0], leaf->boxMax[0] - leaf->center[0]);
        const SCellRect& a = leaf->attrCells;
        for (int y = a.firstRow; y <= a.lastRow; ++y) {
            for (int x = a.firstColumn; x <= a.lastColumn; ++x) {
                // GetCell may return null, and such a cell has no heights to compare.
                if (const C3dAttrCell* cell = m_scene.attr.GetCell(x, y)) {
                    for (float h : cell->h) {
                        EXPECT_LE(low, h);
                        EXPECT_GE(high, h);
                    }
                }
            }
        }
        // A model's whole height counts for a leaf that holds it, even if just a part of the model
        // stands over that leaf.
        for (const C3dModel* model : leaf->models) {
            EXPECT_LE(low, model->boxMin.y);
            EXPECT_GE(high, model->boxMax.y);
        }
    }
    // The plateau stands 30 high; the tower on it reaches far higher.
    const C3dModel* tower = m_scene.Find("tower01");
    CQuadTreeNode* towerLeaf = m_root.FindLeaf(tower->GetPosition().x, tower->GetPosition().z);
    ASSERT_TRUE(Holds(towerLeaf, tower));
    // With up negative, less than -60 means more than 60 high, at least twice the plateau. The
    // leaf's upper limit must then come from the tower, which the next line checks.
    EXPECT_LT(tower->boxMin.y, -60.0f);
    EXPECT_FLOAT_EQ(towerLeaf->boxMin[1], tower->boxMin.y);
    // The bottom of the depression lies 20 deep.
    EXPECT_GT(m_root.FindLeaf(-95.0f, 100.0f)->boxMax[1], 15.0f);
}

TEST_F(QuadTree, AModelAcrossALeafBorderIsInBothLeavesAndLeavesThemWhenRemoved) {
    // The root's centre line x = -0.5 splits the crate at -0.5.
    auto crate = Box(10.0f, 10.0f, 10.0f, {-0.5f, 0.0f, -120.0f});
    m_scene.models.push_back(std::move(crate));
    // The pointer is read back from the list because the move has left crate empty. The model has
    // to be in the list before BuildTree, which takes its pointers from there.
    C3dModel* model = m_scene.models.back().get();
    BuildTree();
    // The crate covers x from -5.5 to 4.5, so -3 and 2 lie on either side of the border at -0.5.
    // In z it covers -125 to -115, which fits between the borders at -125.19 and -112.72. That
    // makes two leaves and not four.
    CQuadTreeNode* west = m_root.FindLeaf(-3.0f, -120.0f);
    CQuadTreeNode* east = m_root.FindLeaf(2.0f, -120.0f);
    ASSERT_NE(west, east);
    EXPECT_TRUE(Holds(west, model));
    EXPECT_TRUE(Holds(east, model));
    int holding = 0;
    for (CQuadTreeNode* leaf : Leaves(m_root)) {
        holding += Holds(leaf, model) ? 1 : 0;
    }
    EXPECT_EQ(holding, 2);

    m_root.RemoveModel(model, 0);
    EXPECT_FALSE(Holds(west, model));
    EXPECT_FALSE(Holds(east, model));
    // The mark has to reach the root, so the walk follows the parent pointers until there is none.
    for (const CQuadTreeNode* node = west; node != nullptr; node = node->parent) {
        EXPECT_EQ(node->dirty, 1);
    }
    EXPECT_EQ(m_root.FindLeaf(-100.0f, 100.0f)->dirty, 0) << "leaves without the model stay clean";
}

TEST_F(QuadTree, FindLeafDescendsByTheCentresAndACentreCountsAsTheHighSide) {
    BuildTree();
    const struct {
        // The third point is the root's own centre, and the last lies just on the low side of it
        // in x.
        float x, z;
    } points[] = {{-200.0f, -200.0f}, {198.0f, 198.0f}, {-0.5f, -0.5f}, {37.3f, -151.0f}, {-0.6f, 3.0f}};
    for (const auto& p : points) {
        const CQuadTreeNode* leaf = m_root.FindLeaf(p.x, p.z);
        EXPECT_LE(leaf->boxMin[0], p.x);
        EXPECT_GE(leaf->boxMax[0], p.x);
        EXPECT_LE(leaf->boxMin[2], p.z);
        EXPECT_GE(leaf->boxMax[2], p.z);
    }
    // The loop above accepts a point on a border for the leaf on either side. These two lines
    // decide it: the leaf must begin at -0.5, while the low neighbour would begin at about -12.97.
    EXPECT_FLOAT_EQ(m_root.FindLeaf(-0.5f, -0.5f)->boxMin[0], -0.5f);
    EXPECT_FLOAT_EQ(m_root.FindLeaf(-0.5f, -0.5f)->boxMin[2], -0.5f);
}

// Models that arrive after the build (from the loader thread) widen their leaves, so that
// a tall one is drawn while only its top is in view.
TEST_F(QuadTree, ALateModelWidensItsLeafSoThatItsTopKeepsTheLeafVisible) {
    BuildTree();
    auto tower = Box(10.0f, 300.0f, 10.0f, {-100.0f, 0.0f, -100.0f});
    CQuadTreeNode* leaf = m_root.FindLeaf(-100.0f, -100.0f);
    // The eye is 280 high and looks level, 200 units from the tower. The view reaches roughly 13
    // units up and down per 100 of distance, so about 26 here: heights near 254 to 306 are seen,
    // which takes in the tower's top at 300 but not the ground.
    const C3dMatrix view = LookAt(C3dVector{-100.0f, -280.0f, -300.0f}, C3dVector{-100.0f, -280.0f, -100.0f});
    // Builds a new frustum at each call, so the answer follows the tree's boxes as they are at
    // that moment.
    auto visible = [&] {
        CViewFrustum frustum;
        frustum.Build(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), view, &m_root);
        const auto& full = frustum.fullyVisible;
        const auto& part = frustum.partlyVisible;
        return std::find(full.begin(), full.end(), leaf) != full.end() ||
               std::find(part.begin(), part.end(), leaf) != part.end();
    };
    // Has to be checked before the insert, or the leaf's being visible afterwards would prove
    // nothing about the widening.
    ASSERT_FALSE(visible()) << "the ground of the leaf is out of view";
    // The tower crosses the leaf border at -100.25 and so also reaches into neighbours; the test
    // follows just the leaf at its centre.
    m_root.InsertModel(tower.get(), 0);
    ASSERT_TRUE(Holds(leaf, tower.get()));
    EXPECT_EQ(leaf->dirty, 1);
    EXPECT_FLOAT_EQ(leaf->boxMin[1], tower->boxMin.y);
    EXPECT_TRUE(visible());
}

TEST_F(QuadTree, AStoredTreeGivesEveryNodesBoxIncludingXAndZ) {
    testsupport::RswFile file = testsupport::MakeTestmap().world;
    file.minor = 1;
    for (int i = 0; i < CQuadTreeNode::kNodeCount * 12; ++i) {
        // Twelve floats belong to a node, and each float is half its own index, so a value tells
        // which slot it came from. Halves of this size are exact in a float.
        file.quadTree.push_back(static_cast<float>(i) * 0.5f);
    }
    m_env.WriteData("stored.rsw", testsupport::WriteRsw(file));
    C3dWorldRes stored;
    ASSERT_TRUE(stored.Load("stored.rsw"));
    ASSERT_NE(stored.GetQuadTree(), nullptr);
    BuildTree(stored.GetQuadTree());
    int index = 0;
    Walk(&m_root, 0, [&](CQuadTreeNode* node, int) {
        // Node n starts at float 12 * n, so its first value is 6 * n: node 2 has 12 in boxMax[0]
        // and 13.5 in boxMin[0]. The checks fix the order in the file as maximum, minimum, half
        // size and centre, three floats each. Since index follows Walk, they also fix the order of
        // the nodes as pre-order.
        const float base = static_cast<float>(index++ * 12) * 0.5f;
        EXPECT_FLOAT_EQ(node->boxMax[0], base);
        EXPECT_FLOAT_EQ(node->boxMin[0], base + 1.5f);
        EXPECT_FLOAT_EQ(node->boxMin[2], base + 2.5f);
        EXPECT_FLOAT_EQ(node->halfSize[1], base + 3.5f);
        EXPECT_FLOAT_EQ(node->center[2], base + 5.5f);
        EXPECT_EQ(node->dirty, 0);
    });
    EXPECT_EQ(index, CQuadTreeNode::kNodeCount);
}

TEST(BoxOverlap, TheSeparatingAxesTellOverlapFromGap) {
    const float min[3] = {0.0f, 0.0f, 0.0f};
    const float max[3] = {10.0f, 10.0f, 10.0f};
    // The sine and cosine of 45 degrees, which keep the turned axes at unit length.
    const float s = std::sqrt(0.5f);
    auto aligned = [](float x, float y, float z, float h) {
        return C3dBox{{h, h, h}, {x, y, z}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    };
    // A cube turned 45 degrees about y: its corners reach h * sqrt(2) along x and z.
    auto turned = [s](float x, float z, float h) {
        return C3dBox{{h, h, h}, {x, 5.0f, z}, {{s, 0, -s}, {0, 1, 0}, {s, 0, s}}};
    };
    // Touching counts as overlap: 12 - 2 = 10 meets the face, 12.1 - 2 does not. The turned cube
    // reaches 2.83, so from 12.5 it gets to 9.67 and from 13 to 10.17. The last case overlaps
    // along x and z and is separated along the cube's own diagonal axis: the box's corner lies at
    // 14.14 there, the cube begins at 17.68 - 2 = 15.68.
    const struct {
        const char* what;
        C3dBox box;
        bool overlaps;
    } cases[] = {
        {"inside", aligned(5, 5, 5, 1), true},
        {"touching a face", aligned(12, 5, 5, 2), true},
        {"beside a face", aligned(12.1f, 5, 5, 2), false},
        {"above", aligned(5, -3, 5, 2), false},
        {"containing", aligned(5, 5, 5, 50), true},
        {"turned, its corner reaching in", turned(12.5f, 5, 2), true},
        {"turned, its corner short of the face", turned(13.0f, 5, 2), false},
        {"turned, near a corner of the box", turned(12.5f, 12.5f, 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoxOverlapsOrientedBox(c.box, min, max), c.overlaps) << c.what;
    }
}

// ---- the view frustum

TEST_F(QuadTree, TheFrustumSortsBoxesByTheSixPlanes) {
    // The eye at the origin looking along z: view space is world space.
    CViewFrustum frustum;
    // Sets up the planes without a tree, so the boxes are tested directly and no leaf lists are
    // needed.
    frustum.BuildPlanes(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(),
                        LookAt(C3dVector{0.0f, 0.0f, 0.0f}, C3dVector{0.0f, 0.0f, 1.0f}));
    // A box crosses when a plane cuts it: 1490 to 1510 lies across the far plane at 1500, while
    // 1550 to 1650 is wholly beyond it. At the near end 2 to 6 is outside and 8 to 12 crosses.
    const struct {
        const char* what;
        C3dVector center;
        float half;
        int result;
    } cases[] = {
        {"in the middle", {0, 0, 100}, 5, CViewFrustum::kInside},
        {"across the far plane", {0, 0, 1500}, 10, CViewFrustum::kCrossing},
        {"beyond the far plane", {0, 0, 1600}, 50, CViewFrustum::kOutside},
        {"nearer than the near plane", {0, 0, 4}, 2, CViewFrustum::kOutside},
        {"across the near plane", {0, 0, 10}, 2, CViewFrustum::kCrossing},
        {"behind the eye", {0, 0, -100}, 5, CViewFrustum::kOutside},
        {"left of the view", {-100, 0, 100}, 5, CViewFrustum::kOutside},
        {"across the top edge", {0, -13.2f, 100}, 2, CViewFrustum::kCrossing},
    };
    for (const auto& c : cases) {
        const float half[3] = {c.half, c.half, c.half};
        EXPECT_EQ(frustum.TestBox(c.center, half), c.result) << c.what;
        // With the world axes as its own axes this is the same box, so both tests must give the
        // same answer.
        const C3dBox box{{c.half, c.half, c.half}, c.center, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        EXPECT_EQ(frustum.TestOrientedBox(box), c.result) << c.what << " (oriented)";
    }
}

TEST_F(QuadTree, TheVisibleLeavesAreThoseTheFrustumKeepsAndTheirListsSayHow) {
    BuildTree();
    const C3dMatrix view = LookAt(C3dVector{-20.0f, -200.0f, -220.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    CViewFrustum frustum;
    frustum.Build(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), view, &m_root);
    // Both lists must hold something, or a branch of the loop below would pass without having been
    // tried.
    ASSERT_FALSE(frustum.fullyVisible.empty());
    ASSERT_FALSE(frustum.partlyVisible.empty());
    auto listed = [](const std::vector<CQuadTreeNode*>& list, const CQuadTreeNode* leaf) {
        return std::find(list.begin(), list.end(), leaf) != list.end();
    };
    for (CQuadTreeNode* leaf : Leaves(m_root)) {
        const bool full = listed(frustum.fullyVisible, leaf);
        const bool part = listed(frustum.partlyVisible, leaf);
        ASSERT_FALSE(full && part);
        if (full) {
            EXPECT_EQ(frustum.TestBox(leaf), CViewFrustum::kInside);
        } else if (part) {
            EXPECT_EQ(frustum.TestBox(leaf), CViewFrustum::kCrossing);
        } else {
            bool outside = false;
            // A leaf may be missing because a node above it was outside, which drops the whole
            // subtree. So one outside box on the way up is enough, the leaf's own included. The
            // loop ends before the root, which has no parent.
            for (const CQuadTreeNode* node = leaf; node->parent != nullptr; node = node->parent) {
                outside = outside || frustum.TestBox(node) == CViewFrustum::kOutside;
            }
            EXPECT_TRUE(outside);
        }
    }
    EXPECT_TRUE(listed(frustum.fullyVisible, m_root.FindLeaf(0.0f, 0.0f)) ||
                listed(frustum.partlyVisible, m_root.FindLeaf(0.0f, 0.0f)));
    EXPECT_FALSE(listed(frustum.fullyVisible, m_root.FindLeaf(-20.0f, -199.0f)));
    EXPECT_FALSE(listed(frustum.partlyVisible, m_root.FindLeaf(-20.0f, -199.0f))) << "far below the view";
    frustum.Clear();
    EXPECT_TRUE(frustum.fullyVisible.empty());
    EXPECT_TRUE(frustum.partlyVisible.empty());
}

// ---- the ray

TEST(QuadTreeRay, ARayAlongAnAxisHitsBoxesWithinSeventyPercentOfTheirHalfExtent) {
    // Origin and direction are set by hand, without Collect, so that HitsBox is tested alone.
    CQuadTreeRay ray;
    ray.origin = C3dVector{-100.0f, 0.0f, 0.0f};
    ray.direction = C3dVector{1.0f, 0.0f, 0.0f};
    // The half extent is 10, so the limit is 7: an offset of 6.9 hits and 8 misses. The case with
    // 6.9 on both axes is 9.76 from the centre and still hits, so the limit holds for each axis by
    // itself and not for the distance.
    const struct {
        const char* what;
        float y, z;
        bool hit;
    } cases[] = {{"through the centre", 0, 0, true},   {"within 0.7 half height", 6.9f, 0, true},
                 {"0.8 half height off", 8, 0, false}, {"within 0.7 half depth", 0, -6.9f, true},
                 {"0.8 half depth off", 0, -8, false}, {"within 0.7 on both", 6.9f, 6.9f, true},
                 {"0.8 off below", -8, 0, false}};
    for (const auto& c : cases) {
        const float min[3] = {-10.0f, c.y - 10.0f, c.z - 10.0f};
        const float max[3] = {10.0f, c.y + 10.0f, c.z + 10.0f};
        EXPECT_EQ(ray.HitsBox(min, max), c.hit) << c.what;
    }
    // Lowest and highest value for each axis. In x the box ends at -200 and the ray starts at -100
    // going up, so the line through the ray meets the box but the ray does not.
    const float behind[3][2] = {{-300.0f, -200.0f}, {-10.0f, 10.0f}, {-10.0f, 10.0f}};
    const float lo[3] = {behind[0][0], behind[1][0], behind[2][0]};
    const float hi[3] = {behind[0][1], behind[1][1], behind[2][1]};
    EXPECT_FALSE(ray.HitsBox(lo, hi)) << "behind the origin";
    // In x the box runs from -200 to 0, which puts the ray's origin at its centre.
    const float around[3] = {-200.0f, -10.0f, -10.0f};
    const float aroundHigh[3] = {0.0f, 10.0f, 10.0f};
    EXPECT_TRUE(ray.HitsBox(around, aroundHigh)) << "from inside";
}

TEST_F(QuadTree, TheMouseRayCollectsTheLeavesItCrossesInTreeOrder) {
    BuildTree();
    const C3dVector eye{-20.0f, -200.0f, -220.0f};
    const C3dVector groundPoint{37.0f, 0.0f, 12.0f};
    C3dVector direction;
    // Gives (57, 200, 232), the way from the eye to the ground point, about 312 long; it is passed
    // on without being brought to unit length.
    VecSub(direction, groundPoint, eye);
    CQuadTreeRay ray;
    ray.Collect(eye, direction, &m_root);
    ASSERT_FALSE(ray.leaves.empty());
    EXPECT_FLOAT_EQ(ray.maxDistance, 999999.0f);
    const std::vector<CQuadTreeNode*> leaves = Leaves(m_root);
    std::vector<std::size_t> order;
    for (CQuadTreeNode* leaf : ray.leaves) {
        EXPECT_TRUE(ray.HitsBox(leaf->boxMin, leaf->boxMax));
        // Turns each leaf into its position in the pre-order list, so that the order of the hits
        // can be checked as a rising row of numbers.
        order.push_back(static_cast<std::size_t>(std::find(leaves.begin(), leaves.end(), leaf) - leaves.begin()));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "depth first, children 1 to 4";
    const CQuadTreeNode* under = m_root.FindLeaf(groundPoint.x, groundPoint.z);
    EXPECT_NE(std::find(ray.leaves.begin(), ray.leaves.end(), under), ray.leaves.end());
    // A leaf the ray does not cross is not listed.
    const CQuadTreeNode* far = m_root.FindLeaf(150.0f, -150.0f);
    EXPECT_EQ(std::find(ray.leaves.begin(), ray.leaves.end(), far), ray.leaves.end());
}

} // namespace
