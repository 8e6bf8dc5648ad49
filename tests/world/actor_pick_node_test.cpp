/*
 * Checks a tree that finds the object under the pointer on the screen. Build splits a rectangle
 * into four quarters per level, Insert hands each entry to the leaf chosen by the entry's upper
 * left corner, and Pick returns the entry with the greatest positive depth sum around a point.
 * Pick starts in the pointer's own quarter and turns to the others only if that gives nothing, so
 * a box reaching over a border can lose to a weaker one. IsNear looks for one object's box in
 * whichever quarter holds it. A tree that was never built, or was cleared, works as a single leaf.
 */
#include <gtest/gtest.h>

#include <memory>

#include "world/actor_pick_node.h"

namespace {

std::unique_ptr<PickingInfo> Entry(float left, float top, float right, float bottom, float depthA, float depthB,
                                   int id) {
    auto entry = std::make_unique<PickingInfo>();
    entry->left = left;
    entry->top = top;
    entry->right = right;
    entry->bottom = bottom;
    entry->depthA = depthA;
    entry->depthB = depthB;
    entry->id = id;
    return entry;
}

// 0 stands for nothing picked, so no entry in these tests may have the id 0.
int PickedId(const CActorPickNode& tree, float x, float y) {
    const PickingInfo* picked = tree.Pick(x, y);
    return picked != nullptr ? picked->id : 0;
}

// RECT is a plain Windows struct without a comparison of its own.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ActorPickNode, BuildSplitsAtTheHalvesOfRightAndBottom) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 801, 601});
    ASSERT_TRUE(tree.HasChildren());
    // Halves are whole numbers, 801 / 2 = 400 and 601 / 2 = 300, and the far side starts one
    // further on, at 401 and 301. The children run clockwise from the upper left.
    const RECT expected[4] = {{0, 0, 400, 300}, {401, 0, 801, 300}, {401, 301, 801, 601}, {0, 301, 400, 601}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameRect(tree.GetChildren()[i]->GetRect(), expected[i])) << i;
        EXPECT_FALSE(tree.GetChildren()[i]->HasChildren());
    }
    // A deeper level halves its own right and bottom, not its own width.
    CActorPickNode deep;
    deep.Build(2, RECT{0, 0, 800, 600});
    // Child 1 is {401, 0, 800, 300}. Its first quarter ends at 800 / 2 = 400, left of its own
    // start at 401, so this rectangle is empty.
    EXPECT_TRUE(SameRect(deep.GetChildren()[1]->GetChildren()[0]->GetRect(), RECT{401, 0, 400, 150}));
    // Here the halves 400 and 300 lie before the quarter's own corner, so its third child covers
    // the same rectangle as the quarter itself.
    EXPECT_TRUE(SameRect(deep.GetChildren()[2]->GetChildren()[2]->GetRect(), RECT{401, 301, 800, 600}));
    deep.Build(0, RECT{0, 0, 800, 600});
    EXPECT_FALSE(deep.HasChildren()) << "building again clears the old children";
}

TEST(ActorPickNode, EntriesGoToTheQuarterOfTheirUpperLeftCorner) {
    struct Case {
        float left, top;
        int child;
    };
    // 400.9 still belongs to the left side, since the right one starts at 401. Corners outside the
    // root's rectangle are kept too, in the nearest quarter: (-50, -50) in 0 and (900, 700) in 2.
    const Case cases[] = {{10, 10, 0},   {400, 300, 0}, {400.9f, 10, 0}, {401, 10, 1},
                          {401, 301, 2}, {10, 301, 3},  {-50, -50, 0},   {900, 700, 2}};
    for (const Case& c : cases) {
        CActorPickNode tree;
        tree.Build(1, RECT{0, 0, 800, 600});
        // The box reaches 5 units further, but only its corner counts: the one at (400, 300)
        // crosses into other quarters and is stored in quarter 0 alone.
        tree.Insert(Entry(c.left, c.top, c.left + 5, c.top + 5, 1, 0, 1));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tree.GetChildren()[i]->GetEntryCount(), i == c.child ? 1u : 0u) << c.left << "," << c.top;
        }
        EXPECT_EQ(tree.GetEntryCount(), 0u) << "inner nodes hold no entries";
    }
}

TEST(ActorPickNode, APickNeedsThePointerStrictlyInsideAndAPositivePriority) {
    CActorPickNode tree;
    tree.Insert(Entry(10, 10, 20, 20, 0.5f, 0.5f, 7));
    // The sum of both depths has to be above 0. Entry 9 has a depth of 2 but sums to -0.5, so it
    // can't be picked either.
    tree.Insert(Entry(30, 10, 40, 20, 0.0f, 0.0f, 8));  // sum 0
    tree.Insert(Entry(50, 10, 60, 20, 2.0f, -2.5f, 9)); // sum below 0
    struct Case {
        float x, y;
        int id;
    };
    const Case cases[] = {{15, 15, 7},         {10, 15, 0}, {20, 15, 0}, {15, 10, 0}, {15, 20, 0},
                          {10.01f, 19.99f, 7}, {35, 15, 0}, {55, 15, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PickedId(tree, c.x, c.y), c.id) << c.x << "," << c.y;
    }
}

TEST(ActorPickNode, TheGreatestSumWinsAndTheFirstAddedWinsATie) {
    CActorPickNode tree;
    tree.Insert(Entry(0, 0, 100, 100, 1.0f, 1.0f, 1));
    tree.Insert(Entry(10, 10, 90, 90, 1.5f, 0.5f, 2)); // equal sum, added later
    EXPECT_EQ(PickedId(tree, 50, 50), 1);
    // 2.0 + 0.25 = 2.25 beats the sum of 2 that the first two share. At (15, 15) this box is not
    // hit, and the tie goes to entry 1 again.
    tree.Insert(Entry(20, 20, 80, 80, 2.0f, 0.25f, 3)); // strictly greater
    EXPECT_EQ(PickedId(tree, 50, 50), 3);
    EXPECT_EQ(PickedId(tree, 15, 15), 1) << "outside the greater one";
    const PickingInfo* picked = tree.Pick(50, 50);
    ASSERT_NE(picked, nullptr);
    EXPECT_FLOAT_EQ(picked->depthA, 2.0f) << "the entry itself is handed back";
}

TEST(ActorPickNode, ClearLeavesOneLeafThatTakesEveryEntry) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 800, 600});
    tree.Insert(Entry(500, 400, 520, 420, 1, 0, 4));
    tree.Clear();
    EXPECT_FALSE(tree.HasChildren());
    EXPECT_EQ(tree.GetEntryCount(), 0u);
    EXPECT_EQ(PickedId(tree, 510, 410), 0) << "the entry went with the clear";
    tree.Insert(Entry(500, 400, 520, 420, 1, 0, 5));
    tree.Insert(Entry(10, 10, 20, 20, 1, 0, 6));
    EXPECT_EQ(tree.GetEntryCount(), 2u);
    EXPECT_EQ(PickedId(tree, 510, 410), 5);
    EXPECT_EQ(PickedId(tree, 15, 15), 6);
    // A null entry is ignored and not counted.
    tree.Insert(nullptr);
    EXPECT_EQ(tree.GetEntryCount(), 2u);
}

TEST(ActorPickNode, AnotherQuarterIsAskedOnlyWhenThePointersQuarterGivesNothing) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 800, 600});
    // Stored in quarter 0 (its corner), reaching into quarter 2.
    tree.Insert(Entry(350, 250, 500, 400, 5.0f, 5.0f, 1));
    EXPECT_EQ(PickedId(tree, 450, 350), 1) << "quarter 2 is empty, so the others are asked";
    // A weaker entry in the pointer's own quarter wins over the stronger one elsewhere.
    tree.Insert(Entry(420, 320, 480, 380, 0.5f, 0.0f, 2));
    // The sums are 10 against 0.5, yet the weaker entry wins because the search ends in the
    // pointer's quarter. At (360, 260) the pointer is in quarter 0, where only entry 1 is stored.
    EXPECT_EQ(PickedId(tree, 450, 350), 2);
    EXPECT_EQ(PickedId(tree, 360, 260), 1);
}

TEST(ActorPickNode, WildCoordinatesAreStoredAndPickedSafely) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 800, 600});
    // Close to the largest float and far beyond the range of an int, so a coordinate can't be
    // turned into a whole number before it is compared. Doubling it gives infinity.
    const float huge = 3.0e38f;
    tree.Insert(Entry(-huge, -huge, huge, huge, 1, 0, 1));
    tree.Insert(Entry(huge, huge, huge, huge, 1, 0, 2));
    EXPECT_EQ(PickedId(tree, 400, 300), 1);
    EXPECT_EQ(tree.GetChildren()[0]->GetEntryCount(), 1u);
    EXPECT_EQ(tree.GetChildren()[2]->GetEntryCount(), 1u);
    EXPECT_EQ(PickedId(tree, huge * 2, -huge * 2), 0) << "an infinite pointer picks nothing";
}

TEST(ActorPickNode, IsNearFindsTheObjectsOwnBoxGrownByTheMarginInAnyQuarter) {
    CActorPickNode tree;
    tree.Build(1, RECT{0, 0, 800, 600});
    tree.Insert(Entry(100, 100, 140, 180, 400, 400, 7));
    tree.Insert(Entry(500, 400, 540, 480, 400, 400, 8));
    struct Case {
        int id;
        float x, y;
        bool near;
    };
    // With a margin of 20 the box of object 7 grows to 80..160 by 80..200, borders excluded: 159
    // is near and 160 is not. The box of object 8 then starts at y = 380, between the tested 385
    // and 379. Id 9 was never added.
    const Case cases[] = {
        {7, 120, 140, true},  // inside
        {7, 85, 140, true},   // left of the box, within the margin
        {7, 159, 199, true},  // below right, within the margin
        {7, 160, 140, false}, // on the grown border
        {7, 520, 440, false}, // on another object's box
        {8, 520, 440, true},  {8, 520, 385, true}, {8, 520, 379, false}, {9, 120, 140, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.IsNear(c.id, c.x, c.y, 20.0f), c.near) << c.id << " at " << c.x << ", " << c.y;
    }
    tree.Clear();
    EXPECT_FALSE(tree.IsNear(7, 120, 140, 20.0f)) << "a cleared tree holds no boxes";
}

} // namespace
