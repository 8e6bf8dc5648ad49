// Placed models: placement and boxes, the animation clock, the volume-box queries, the
// model made from a scene entry, its hold on the resource, drawing and occluder marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_world_res.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"
#include "support/cached_resources.h"
#include "support/map_generator.h"
#include "world/3d_node.h"
#include "world/model_fixture.h"

namespace {

using testsupport::RsmBox;
using testsupport::RsmFile;
using worldtest::LookAt;
using worldtest::ModelTest;
using worldtest::SquareRsm;

// A 10 x 10 x 10 box standing on y = 0 with the boxes given.
RsmFile BoxWith(std::vector<RsmBox> boxes) {
    // The box rises from y 0 to y -10, since y points down. The volume boxes are separate from
    // this drawn shape and replace whatever the file had.
    RsmFile file = testsupport::MakeBoxRsm("model\\square.bmp", 10.0f, 10.0f, 10.0f);
    file.boxes = std::move(boxes);
    return file;
}

// The sizes are half extents around a centre at height y: hy 5 at y -5 covers -10 to 0. The
// position along x and z is left as RsmBox sets it.
RsmBox VolumeBox(float hx, float hy, float hz, float y, std::uint32_t flag) {
    RsmBox box;
    box.size[0] = hx;
    box.size[1] = hy;
    box.size[2] = hz;
    box.position[1] = y;
    box.flag = flag;
    return box;
}

void ExpectNear(const C3dVector& got, const C3dVector& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

using ModelPlacement = ModelTest;

TEST_F(ModelPlacement, AModelIsCentredInXAndZAndStandsOnItsPosition) {
    // The square spans 0..10 in x and z: its centre comes to the position.
    auto square = Place(LoadModel(SquareRsm(10.0f)), {100.0f, -30.0f, 50.0f});
    // The offset is the negated centre, -(0 + 10) / 2 = -5 in x and z. Adding it to 100 and 50
    // makes the box run from 95 to 105 and from 45 to 55.
    ExpectNear(square->offset, {-5.0f, 0.0f, -5.0f});
    ExpectNear(square->boxMin, {95.0f, -30.0f, 45.0f});
    ExpectNear(square->boxMax, {105.0f, -30.0f, 55.0f});

    // A box 10 high (y 0 .. -10) scaled twice along x and turned a quarter about y.
    auto box = Place(LoadModel(BoxWith({})), {20.0f, 0.0f, 20.0f}, {0.0f, 90.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    // The doubled side of 20 points along z after the quarter turn, giving z 10 to 30, while x
    // keeps the plain 10, from 15 to 25.
    ExpectNear(box->boxMin, {15.0f, -10.0f, 10.0f});
    ExpectNear(box->boxMax, {25.0f, 0.0f, 30.0f});
    ExpectNear(box->orientedBox.center, {20.0f, -5.0f, 20.0f});
    // The half sizes are listed along the model's own axes, so the doubled x side stays first
    // whatever the turn.
    EXPECT_NEAR(box->orientedBox.halfSize[0], 10.0f, 1e-3f);
    EXPECT_NEAR(box->orientedBox.halfSize[1], 5.0f, 1e-3f);
    EXPECT_NEAR(box->orientedBox.halfSize[2], 5.0f, 1e-3f);
    // The box's x axis now runs along z.
    EXPECT_NEAR(std::fabs(box->orientedBox.axis[0].z), 1.0f, 1e-5f);
    // The absolute value is taken because only the line the axis lies on matters here, not which
    // way along it the turn points it.
    EXPECT_NEAR(std::fabs(box->orientedBox.axis[2].x), 1.0f, 1e-5f);
    EXPECT_NEAR(box->orientedBox.axis[1].y, 1.0f, 1e-5f);
    // Each node knows its own box in the world.
    ExpectNear(box->root->worldBox.min, box->boxMin);
    // With a single node, the node's box and the model's box have to be the same.
    ExpectNear(box->root->worldBox.max, box->boxMax);
    EXPECT_EQ(box->dirty, 0) << "lit after the placement";
}

TEST_F(ModelPlacement, MovingAModelRebuildsItsMatrixWhenItIsDrawn) {
    auto model = Place(LoadModel(SquareRsm(10.0f)));
    // SetPosition only stores the position and marks the model dirty. The matrix is rebuilt by the
    // next Render, which clears the mark.
    model->SetPosition(3.0f, -2.0f, 1.0f);
    EXPECT_EQ(model->dirty, 1);
    const C3dMatrix view = LookAt(C3dVector{0.0f, -100.0f, -100.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    model->Render(view, false);
    EXPECT_EQ(model->dirty, 0);
    // 5, 0, 5 is the middle of the square in the file's own coordinates, so the centring offset
    // must bring it exactly to the new position.
    ExpectNear(model->worldMatrix.TransformPoint(C3dVector{5.0f, 0.0f, 5.0f}), {3.0f, -2.0f, 1.0f});
}

TEST_F(ModelPlacement, AnOddNumberOfNegativeScalesMirrors) {
    // Only the signs count: two negative scales cancel each other, and the 2 in -2 changes
    // nothing.
    const struct {
        C3dVector scale;
        bool mirrored;
    } cases[] = {
        {{1, 1, 1}, false}, {{-1, 1, 1}, true}, {{-1, -1, 1}, false}, {{-1, -1, -1}, true}, {{1, 1, -2}, true}};
    for (const auto& c : cases) {
        C3dModel model;
        model.SetScale(c.scale.x, c.scale.y, c.scale.z);
        EXPECT_EQ(model.IsMirrored(), c.mirrored) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(ModelPlacement, NameAndSpeedSetters) {
    C3dModel model;
    const char text[] = "crate01\0next";
    // The result points just past the terminator: 7 letters and the null make 8. Names packed one
    // after another can thus be read in turn.
    EXPECT_EQ(model.SetName(text), text + 8);
    EXPECT_STREQ(model.name, "crate01");
    const std::string longName(200, 'x');
    model.SetName(longName.c_str());
    // Longer names are cut to 127 characters, leaving room for the terminator, and the rest is
    // dropped without an error.
    EXPECT_EQ(std::strlen(model.name), 127u);

    // The stored speed is a third of the value in the scene entry.
    const struct { float entry, speed; } speeds[] = {{0.0f, 0.0f}, {3.0f, 1.0f}, {1.5f, 0.5f}};
    for (const auto& s : speeds) {
        model.SetAnimSpeed(s.entry);
        EXPECT_FLOAT_EQ(model.animSpeed, s.speed);
    }
    EXPECT_EQ(model.animType, C3dModel::kAnimLoop) << "at creation";
    EXPECT_EQ(model.alpha, 255);
}

TEST_F(ModelPlacement, TheAnimationLoopsHoldsOrStandsStill) {
    const struct Case {
        const char* what;
        int type;
        int length;
        float entrySpeed;
        int startFrame;
        // An entry speed of 1.5 is stored as 0.5 and moves 50 frames a step. The loop goes 900,
        // 950 and then, on reaching 1000, back to 0. The model that plays once refuses that last
        // step and stays at 950, not at 999.
        int framesAfter[3]; // after one, two and three steps
    } cases[] = {
        {"loop", C3dModel::kAnimLoop, 1000, 1.5f, 900, {950, 0, 50}},
        {"once holds its last frame", C3dModel::kAnimOnce, 1000, 1.5f, 900, {950, 950, 950}},
        {"speed 0 stands still", C3dModel::kAnimLoop, 1000, 0.0f, 0, {0, 0, 0}},
        {"no animation", C3dModel::kAnimNone, 1000, 1.5f, 10, {10, 10, 10}},
        {"a loop of length 0 becomes 1", C3dModel::kAnimLoop, 0, 1.5f, 0, {0, 0, 0}},
    };
    C3dModelRes* res = LoadModel(SquareRsm(10.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh model on the shared resource, so no frame or speed carries over
        // from the case before.
        auto model = Place(res);
        model->SetAnimType(c.type);
        model->SetAnimSpeed(c.entrySpeed);
        // The length is set on the model itself, which overrides what the resource gave it. Length
        // 0 counts as 1, so each step falls back to frame 0.
        model->animLength = c.length;
        model->frame = c.startFrame;
        for (int expected : c.framesAfter) {
            model->Animate();
            EXPECT_EQ(model->frame, expected);
        }
    }
}

TEST_F(ModelPlacement, AnimatingSamplesTheFrameBeforeStepping) {
    RsmFile file = SquareRsm(10.0f);
    file.animLen = 100;
    // The square root of one half is both the sine and the cosine of 45 degrees, so the key 0, s,
    // 0, s is a quarter turn about y. The keys turn the node by 0, 90 and 180 degrees at frames 0,
    // 50 and 100.
    const float s = std::sqrt(0.5f);
    file.nodes[0].rotKeys = {{0, 0.0f, 0.0f, 0.0f, 1.0f}, {50, 0.0f, s, 0.0f, s}, {100, 0.0f, 1.0f, 0.0f, 0.0f}};
    auto model = Place(LoadModel(file));
    // 0.75 is stored as 0.25, a quarter of the 100 frames that speed 1 moves in a step.
    model->SetAnimSpeed(0.75f); // 25 frames a step
    model->frame = 50;
    model->Animate();
    EXPECT_EQ(model->frame, 75);
    EXPECT_EQ(model->dirty, 1);
    // The node shows frame 50: a quarter turn.
    const C3dVector p = model->root->localMatrix.TransformPoint(C3dVector{1.0f, 0.0f, 0.0f});
    // Had the step come before the sampling, the node would show frame 75, a turn of 135 degrees,
    // and x would be near -0.71 instead of 0.
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(p.z), 1.0f, 1e-4f);
}

// ---- volume boxes

class VolumeBoxes : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A whole box (the reader widens x and z by 3: 5, 5, 5) and, beside it, a top-only
        // box 4 high whose top is at y -18.
        m_res = LoadModel(BoxWith({VolumeBox(2.0f, 5.0f, 2.0f, -5.0f, 0), VolumeBox(3.0f, 4.0f, 3.0f, -14.0f, 1)}));
        // Flag 0 marks the whole box, whose top lies at y -10 here, and flag 1 the top-only one
        // with its top at -18. The expected heights below come from these two numbers.
        m_model = Place(m_res, {100.0f, 0.0f, 50.0f});
    }

    C3dModelRes* m_res = nullptr;
    std::unique_ptr<C3dModel> m_model;
};

TEST_F(VolumeBoxes, TheModelCopiesTheBoxesAndPlacesTheirCorners) {
    ASSERT_EQ(m_model->volumeBoxes.size(), 2u);
    const SVolumeBox& box = m_model->volumeBoxes[0];
    EXPECT_FLOAT_EQ(box.size[0], 5.0f);
    EXPECT_EQ(m_model->volumeBoxes[1].flag, 1u);
    // Corner 0 has the smallest x, y and z and so lies on the top side, corner 6 is opposite it,
    // and corner 3 is straight below corner 0.
    ExpectNear(box.corners[0], {95.0f, -10.0f, 45.0f});
    ExpectNear(box.corners[6], {105.0f, 0.0f, 55.0f});
    ExpectNear(box.corners[3], {95.0f, 0.0f, 45.0f});
    EXPECT_TRUE(m_model->IsSolid());
    // Solidity follows the entry's flag, not the volume boxes, which are still there after the
    // change.
    m_model->SetEntryFlag(1);
    EXPECT_FALSE(m_model->IsSolid());
}

TEST_F(VolumeBoxes, TheBoxHeightIsTheHighestTopAtMostOneUnitAboveThePoint) {
    // A top counts if its y is not less than the point's y minus 1. At -9.5 the limit is -10.5, so
    // the top at -10 is found. At y 0 the limit is -1 and neither top qualifies. At -11 the limit
    // of -12 rules out -18 but leaves -10.
    const struct {
        const char* what;
        C3dVector p;
        float expected;
    } cases[] = {
        {"half a unit below the top", {101, -9.5f, 52}, -10.0f},
        {"on the ground under the box", {101, 0, 52}, 0.0f},
        {"beside the box", {110, -9.5f, 52}, 0.0f},
        {"just under the upper box's top", {101, -17.5f, 52}, -18.0f},
        {"between the boxes", {101, -11.0f, 52}, -10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float height = 0.0f;
        m_model->GetBoxHeight(c.p, &height);
        EXPECT_NEAR(height, c.expected, 1e-3f);
    }
    // A mirrored model finds the same tops.
    auto mirrored = Place(m_res, {100.0f, 0.0f, 50.0f}, {}, {-1.0f, 1.0f, 1.0f});
    float height = 0.0f;
    mirrored->GetBoxHeight(C3dVector{101, -9.5f, 52}, &height);
    EXPECT_NEAR(height, -10.0f, 1e-3f);
}

// ---- models of the map

class ModelsOfTheMap : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WriteTestmap();
        // The tests of this group take their entries from a map read from disk, so without the map
        // none of them can go on.
        ASSERT_TRUE(m_world.Load("testmap.rsw"));
    }

    const C3dWorldModelInfo& Entry(const char* name) const {
        for (const auto& entry : m_world.GetModels()) {
            if (std::strcmp(entry->name, name) == 0) {
                return *entry;
            }
        }
        // An ASSERT cannot be used in a function that returns a value. The exception fails the
        // test and carries the missing name as its message.
        throw std::runtime_error(name);
    }

    std::unique_ptr<C3dModel> Create(const C3dWorldModelInfo& entry) const {
        return C3dModel::CreateFromEntry(entry, C3dVector{0, -1, 0}, C3dVector{1, 1, 1}, C3dVector{0, 0, 0});
    }

    C3dWorldRes m_world;
};

TEST_F(ModelsOfTheMap, AnEntryBecomesAPlacedLitModel) {
    // A copy is changed, so the entry in the loaded map keeps its own values.
    C3dWorldModelInfo entry = Entry("tower01");
    entry.animType = C3dModel::kAnimOnce;
    entry.animSpeed = 6.0f;
    entry.blockType = 1;
    auto tower = Create(entry);
    ASSERT_NE(tower, nullptr);
    EXPECT_STREQ(tower->name, "tower01");
    // A third of the entry's 6.
    EXPECT_FLOAT_EQ(tower->animSpeed, 2.0f);
    EXPECT_EQ(tower->animType, C3dModel::kAnimOnce);
    EXPECT_EQ(tower->entryFlag, 1);
    EXPECT_EQ(tower->seeThrough, 0);
    EXPECT_EQ(tower->animLength, 100);
    EXPECT_EQ(tower->shading, 1);
    EXPECT_EQ(tower->volumeBoxes.size(), 1u);
    ExpectNear(tower->GetPosition(), entry.position);
    ASSERT_NE(tower->root, nullptr);
    EXPECT_STREQ(tower->root->name, "base");
    // A colour other than 0 on the first face shows that the lighting ran as part of the creation,
    // with no separate call.
    EXPECT_NE(tower->root->faces[0].color[0], 0u) << "lit";
    // Its bottom stands on the plateau.
    EXPECT_NEAR(tower->boxMax.y, entry.position.y, 1e-3f);
}

TEST_F(ModelsOfTheMap, AMissingModelIsSkippedAndAnUnknownNodeFallsBackToTheFirstNode) {
    C3dWorldModelInfo missing = Entry("crate01");
    // Only the model file's name is replaced, so the missing file alone makes the creation return
    // null.
    std::snprintf(missing.modelName, sizeof(missing.modelName), "testmap\\nothing.rsm");
    EXPECT_EQ(Create(missing), nullptr);

    C3dWorldModelInfo unknownNode = Entry("crate01");
    // The model file exists but the node asked for does not; this must not lose the whole model,
    // so its first node becomes the root.
    std::snprintf(unknownNode.nodeName, sizeof(unknownNode.nodeName), "no such node");
    auto crate = Create(unknownNode);
    ASSERT_NE(crate, nullptr);
    EXPECT_STREQ(crate->root->name, "box");
}

TEST_F(ModelsOfTheMap, AModelHoldsItsResourceAgainstTheSweepOfUnusedResources) {
    auto crate = Create(Entry("crate01"));
    ASSERT_NE(crate, nullptr);
    C3dModelRes* res = CResMgr::GetInstance().GetAs<C3dModelRes>("testmap\\crate.rsm");
    ASSERT_NE(res, nullptr);
    // Fetching the resource from the manager adds no lock of its own, so the count is the number
    // of living models that use it.
    EXPECT_EQ(res->GetLockCount(), 1);
    auto second = Create(Entry("crate02"));
    EXPECT_EQ(res->GetLockCount(), 2);
    // Long after the last request: the sweep takes everything but the held model.
    DWORD now = 50000000;
    // The clock jumps far ahead, so every resource without a lock has gone unused long enough to
    // be swept. Only the crate model, locked twice, may remain.
    platform::SetMillisecondClock([&now] { return now; });
    CResMgr::GetInstance().UnloadUnused();
    EXPECT_EQ(testsupport::CachedResources().size(), 1u);
    EXPECT_EQ(res->GetLockCount(), 2);
    crate.reset();
    second.reset();
    EXPECT_EQ(res->GetLockCount(), 0);
    // Because the release renews the time of last use, a sweep right now would keep the resource.
    // The clock has to pass the full unused time once more.
    now += kResUnusedTime + 1; // letting go counts as a use
    CResMgr::GetInstance().UnloadUnused();
    EXPECT_EQ(testsupport::CachedResources().size(), 0u);
    // The clock function refers to the local variable, so it is removed before the test returns.
    platform::SetMillisecondClock(nullptr);
}

TEST_F(ModelsOfTheMap, OccludersAreMarkedOnlyOnSeeThroughModelsAlongTheRay) {
    auto crate = Create(Entry("crate01")); // at (20, 0, 20), 10 high
    // The crate fills y -10 to 0, so a ray along x at y -5 runs through it, while one at -50
    // passes 40 units over its top. Both are long enough at 100 to reach x 20.
    const C3dRay through{{0.0f, -5.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, 100.0f};
    const C3dRay past{{0.0f, -50.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, 100.0f};
    crate->MarkOccluders(through);
    EXPECT_EQ(crate->root->occluded, 0) << "see-through is off";
    crate->seeThrough = 1;
    // With see-through now on, only the ray's path can keep the node unmarked, so this separates
    // the second condition from the first.
    crate->MarkOccluders(past);
    EXPECT_EQ(crate->root->occluded, 0);
    crate->MarkOccluders(through);
    EXPECT_EQ(crate->root->occluded, 1);
}

} // namespace
