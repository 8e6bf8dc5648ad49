// The camera: easing and the short way round, following the player, the eye kept above
// the ground, shakes on the fake clock, the sprite values, and the render pass over
// testmap on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/recording_effect.h"
#include "world/3d_ground15.h"
#include "world/model_fixture.h"
#include "world/sky_box.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace testmap = testsupport::testmap;

// Runs the camera with an empty world and a clock that moves when a test moves it. No map is
// loaded, so there is no ground until a test supplies some.
class ViewTest : public worldtest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        g_gameState.Reset();
        // The clock reads a member through this, so TearDown has to take it out again before the
        // fixture is gone.
        platform::SetMillisecondClock([this] { return m_now; });
        m_view.world = &m_world;
        m_view.Reset();
    }
    void TearDown() override {
        m_world.ClearObjects();
        // A test may have pointed this at a grid of its own, which is already destroyed when
        // TearDown runs.
        m_world.attr = nullptr;
        platform::SetMillisecondClock(nullptr);
        g_gameState.Reset();
        ModelTest::TearDown();
    }

    DWORD m_now = 500000;
    CWorld m_world;
    CView m_view;
};

TEST_F(ViewTest, TheCameraTurnsTheShortWayRoundAndEasesATenthOfTheWayATick) {
    EXPECT_FLOAT_EQ(m_view.latitude, -45.0f);
    EXPECT_FLOAT_EQ(m_view.distance, 300.0f);
    EXPECT_FLOAT_EQ(m_view.up.y, 1.0f);
    // A tenth of the shorter way is taken. From 350 to 10 that is 20 forwards over 360, a step of
    // 2, giving 352. From 10 to 200 it is 170 backwards instead of 190 forwards, a step of -17,
    // giving -7 or 353. The target is brought into the circle as well: -30 becomes 330, and 460
    // becomes 100, where the camera already stands.
    const struct {
        float longitude, target, next, normalisedTarget;
    } cases[] = {{350.0f, 10.0f, 352.0f, 10.0f},
                 {10.0f, 350.0f, 8.0f, 350.0f},
                 {0.0f, -30.0f, 357.0f, 330.0f},
                 {10.0f, 200.0f, 353.0f, 200.0f},
                 {100.0f, 460.0f, 100.0f, 100.0f}};
    for (const auto& c : cases) {
        m_view.longitude = c.longitude;
        m_view.destLongitude = c.target;
        m_view.Smooth();
        EXPECT_NEAR(m_view.longitude, c.next, 1e-3f) << c.longitude << " -> " << c.target;
        EXPECT_FLOAT_EQ(m_view.destLongitude, c.normalisedTarget);
    }
    // The latitude has 20 to go and moves by 2, the distance has 100 to go and moves by 10. The
    // position starts at the origin and eases by the same tenth.
    m_view.destLatitude = -25.0f;
    m_view.destDistance = 400.0f;
    m_view.destAt = C3dVector{100.0f, -10.0f, 50.0f};
    m_view.Smooth();
    EXPECT_FLOAT_EQ(m_view.latitude, -43.0f);
    EXPECT_FLOAT_EQ(m_view.distance, 310.0f);
    EXPECT_FLOAT_EQ(m_view.at.x, 10.0f);
    EXPECT_FLOAT_EQ(m_view.at.y, -1.0f);

    // The fixed camera jumps to its target; the angles still ease.
    g_isFixedCamera = 1;
    m_view.Smooth();
    // The switch is global, so it is set back at once for the code and tests that follow.
    g_isFixedCamera = 0;
    EXPECT_FLOAT_EQ(m_view.at.x, 100.0f);
    EXPECT_FLOAT_EQ(m_view.at.z, 50.0f);
    // Eased from 310 by a tenth of the remaining 90. The position took the jump instead: easing
    // would have brought x from 10 to just 19.
    EXPECT_FLOAT_EQ(m_view.distance, 319.0f);
}

TEST_F(ViewTest, TheCameraFollowsThePlayerAndKeepsItsTargetWithoutOne) {
    m_world.CreatePlayer();
    m_world.player->m_pos = C3dVector{30.0f, -5.0f, -20.0f};
    // A single call takes the player's position as the target and eases towards it: a tenth of 30
    // is 3.
    m_view.OnProcess();
    EXPECT_FLOAT_EQ(m_view.destAt.x, 30.0f);
    EXPECT_FLOAT_EQ(m_view.at.x, 3.0f);
    m_world.ClearObjects();
    m_view.OnProcess();
    EXPECT_FLOAT_EQ(m_view.destAt.x, 30.0f) << "the last target stays";
    EXPECT_FLOAT_EQ(m_view.destAt.z, -20.0f);
    // The easing goes on towards the kept target: 3 plus a tenth of the remaining 27 is 5.7.
    EXPECT_NEAR(m_view.at.x, 5.7f, 1e-4f);
}

TEST_F(ViewTest, TheEyeOrbitsBehindTheTargetAndIsKeptAboveTheGround) {
    // The world has no attribute grid yet, so the eye stays where the orbit puts it.
    m_view.UpdateMatrices();
    // Latitude -45 and longitude 0: 300 units back along z and up (negative y).
    const float leg = 300.0f * std::sqrt(0.5f);
    // The leg is 300 * 0.7071 = 212.13. The z check takes the absolute value and leaves the side
    // open.
    EXPECT_NEAR(m_view.eye.y, -leg, 0.01f);
    EXPECT_NEAR(std::fabs(m_view.eye.z), leg, 0.01f);
    EXPECT_NEAR(m_view.eye.x, 0.0f, 1e-3f);
    const C3dVector direction = m_view.GetViewDirection();
    EXPECT_NEAR(direction.Length(), 1.0f, 1e-5f);
    // The view matrix puts the target straight ahead, and its inverse takes it back.
    const C3dVector ahead = m_view.viewMatrix.TransformPoint(m_view.at);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    // In view space the target lies on the z axis at the camera's distance.
    EXPECT_NEAR(ahead.z, 300.0f, 0.01f);
    const C3dVector back = m_view.invViewMatrix.TransformPoint(ahead);
    EXPECT_NEAR(back.z, m_view.at.z, 1e-3f);

    // A hill 250 high under the eye lifts it onto its surface.
    testsupport::GatFile hill = testsupport::MakeFlatGat(200, 200, -250.0f, 0);
    // The grid belongs to this local pointer and the world gets just a raw one, so the grid must
    // live until the last UpdateMatrices.
    std::unique_ptr<C3dAttr> grid = LoadAttr(hill);
    m_world.attr = grid.get();
    m_view.UpdateMatrices();
    // Up is negative y, so the orbit's -212.13 lies below the surface at -250 and the eye is moved
    // up to exactly that height.
    EXPECT_FLOAT_EQ(m_view.eye.y, -250.0f);
}

TEST_F(ViewTest, AShakeLastsByItsCodeAndSnapsBackToTheTargets) {
    // Codes 0 and 1 stand for fixed lengths, 650 and 200 ms. The third case shows a larger code
    // used directly as milliseconds.
    const struct {
        int code;
        DWORD ms;
    } cases[] = {{0, 650}, {1, 200}, {900, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        m_view.StartShake(1, c.code, 1.0f, 0.24f, 0.2f);
        EXPECT_EQ(m_view.shakeDuration, static_cast<int>(c.ms));
        // Moved away from its target of -45, so that the return at the end of the shake can be
        // seen.
        m_view.latitude = -40.0f;
        // One millisecond before the end the shake still runs; when the full length has passed it
        // is over. The clock is not set back between the cases, so each shake must count from its
        // own start.
        m_now += c.ms - 1;
        m_view.UpdateShake();
        EXPECT_EQ(m_view.isShaking, 1);
        m_now += 1;
        m_view.UpdateShake();
        EXPECT_EQ(m_view.isShaking, 0);
        EXPECT_FLOAT_EQ(m_view.latitude, m_view.destLatitude);
    }
}

TEST_F(ViewTest, AShakeJittersOnlyAfterADrawnFrameWithinItsAmplitudes) {
    // A fixed seed makes the random part the same in each run.
    m_view.SeedShake(7);
    // The clock stands still in this test, so the shake cannot run out during the twenty frames.
    m_view.StartShake(1, 5000, 1.0f, 0.24f, 0.2f);
    const float distance = m_view.distance;
    m_view.UpdateShake();
    EXPECT_FLOAT_EQ(m_view.distance, distance) << "no frame drawn yet";
    float sign = 1.0f;
    for (int frame = 0; frame < 20; ++frame) {
        m_view.Render(); // no renderer matters: the frame counts as drawn
        const float before = m_view.distance;
        const float latitude = m_view.latitude;
        m_view.UpdateShake();
        // Measured from the value just before the update, since a shake adds to the current
        // distance. The steps therefore lie between 0.04 and 0.44 in size, and their sign changes
        // from frame to frame.
        const float step = m_view.distance - before;
        // The offset alternates around +-0.24, the random part adds -0.2..0.2.
        EXPECT_NEAR(step, sign * 0.24f, 0.2001f) << frame;
        // The latitude moves by 0.2 one way and then the other, with a random part of up to about
        // two thirds of 0.2.
        EXPECT_NEAR(m_view.latitude - latitude, sign * 0.2f, 0.1334f) << frame;
        sign = -sign;
        const float jittered = m_view.latitude;
        m_view.UpdateShake();
        EXPECT_FLOAT_EQ(m_view.latitude, jittered) << "once per drawn frame";
    }
}

TEST_F(ViewTest, TheSpriteValuesFollowTheLatitudeAndDistance) {
    // Smooth also renews the sprite globals, even when the camera already stands at its targets.
    m_view.Smooth();
    // 640 x 480: the y scale is 1.
    EXPECT_NEAR(g_spriteTiltFactor, 0.16f, 1e-5f);
    EXPECT_NEAR(g_spriteTiltFactorInv, 0.16f, 1e-5f);
    EXPECT_NEAR(g_spriteDepthTilt, 0.000009f, 1e-9f);
    EXPECT_NEAR(g_spriteDepthScale, 0.000036f, 1e-9f);
    // Current value and target are set together, so Smooth has nothing to ease and the values
    // below belong to exactly these settings.
    m_view.latitude = m_view.destLatitude = -60.0f;
    m_view.distance = m_view.destDistance = 150.0f;
    m_view.Smooth();
    EXPECT_NEAR(g_spriteTiltFactor, std::tan(60.0f * 3.141592f / 180.0f) * 0.16f, 1e-4f);
    // Halving the distance from 300 to 150 doubles the scale, from 0.000036 to 0.000072.
    EXPECT_NEAR(g_spriteDepthScale, 0.000072f, 1e-9f);
}

TEST_F(ViewTest, TheCameraReleasesItsSkyObject) {
    testsupport::RsmFile box = testsupport::MakeBoxRsm("model\\square.bmp", 20.0f, 20.0f, 20.0f);
    m_env.WriteData("model\\skybox.rsm", testsupport::WriteRsm(box));
    // Declared outside the block, so that the lock count can be read after the camera has been
    // destroyed.
    C3dModelRes* res = nullptr;
    {
        CView view;
        // The camera takes over this object: nothing here deletes it, and its model's lock must be
        // gone when the block ends.
        view.skyBox = new CSkyBox;
        ASSERT_TRUE(view.skyBox->SetupModel());
        res = view.skyBox->modelRes;
        EXPECT_EQ(res->GetLockCount(), 1);
    }
    EXPECT_EQ(res->GetLockCount(), 0) << "the sky model went with the camera";
}

// ---- the render pass over testmap

// An object that counts its drawings.
class CountingObject : public CGameObject {
public:
    void Render(const C3dMatrix&) override { ++renders; }
    int renders = 0;
};

// Runs the whole game mode on testmap, so that the render pass works with a real world, tree and
// camera. TearDown undoes the steps of SetUp in an order that ends the mode while the effect
// manager still exists.
class ViewRender : public worldtest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        g_gameState.Reset();
        WriteTestmap();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        platform::SetMillisecondClock([this] { return m_now; });
        SetFrameRate(60);
        m_mode.m_startCellX = testmap::kStartX;
        m_mode.m_startCellY = testmap::kStartY;
        m_mode.OnInit("testmap.rsw");
        ASSERT_TRUE(m_mode.IsMapLoaded());
        // The loader thread must have finished before OnProcess takes over its models; otherwise
        // the tree's contents would depend on timing.
        m_mode.GetWorld()->WaitForModelLoader();
        m_mode.GetWorld()->OnProcess(); // the far models enter the tree
    }
    void TearDown() override {
        m_mode.OnExit();
        CEffectMgr::DestroyInstance();
        platform::SetMillisecondClock(nullptr);
        g_gameState.Reset();
        ModelTest::TearDown();
    }

    // The camera over a point of the map.
    void LookAt(const C3dVector& target) {
        CView& view = *m_mode.GetView();
        // Current values and targets are set together, so a later update does not ease the camera
        // away from here. UpdateMatrices then works out the eye from them.
        view.at = view.destAt = target;
        view.latitude = view.destLatitude = -60.0f;
        view.distance = view.destDistance = 300.0f;
        view.UpdateMatrices();
    }
    // Looks a model up by name and returns null when there is none of that name.
    C3dModel* Model(const char* name) const {
        for (C3dModel* model : m_mode.GetWorld()->models) {
            if (std::string(model->name) == name) {
                return model;
            }
        }
        return nullptr;
    }
    std::size_t Queued(CRenderer::List list) const { return g_renderer->GetLists()[list].size(); }

    DWORD m_now = 700000;
    CGameMode m_mode;
};

TEST_F(ViewRender, AModelInSeveralVisibleLeavesIsDrawnOnce) {
    // The crate at (20, 20) stands across four leaves.
    LookAt(C3dVector{20.0f, 0.0f, 20.0f});
    CWorld& world = *m_mode.GetWorld();
    ASSERT_EQ(world.models.size(), 5u);
    int holding = 0;
    for (int i = 0; i < 4; ++i) {
        // Leaf borders lie at 11.97 and 24.44, so 15 and 25 fall into different leaves in x and in
        // z. The four turns of the loop ask four different leaves.
        const CQuadTreeNode* leaf = world.quadTree.FindLeaf(i % 2 != 0 ? 25.0f : 15.0f, i / 2 != 0 ? 25.0f : 15.0f);
        holding += std::count(leaf->models.begin(), leaf->models.end(), Model("crate01")) > 0 ? 1 : 0;
    }
    // The test means nothing unless more than one leaf holds the crate, since a model in a single
    // leaf would be drawn once anyway.
    ASSERT_GT(holding, 1);
    // The type has to be registered before the launch, because the cast below relies on getting an
    // object of this class back.
    ASSERT_TRUE(testsupport::RegisterRecordingType(59000));
    auto* effect = static_cast<testsupport::RecordingEffect*>(
        CEffectMgr::GetInstance()->LaunchEffect(0, 59000, 20.0f, 0.0f, 20.0f, 0, -1));
    ASSERT_NE(effect, nullptr);
    g_gameState.m_isEffectOn = 1;
    CView& view = *m_mode.GetView();
    view.Render();
    // The model carries the number of the frame it was drawn in, and the same number tells a drawn
    // model from one left out.
    EXPECT_EQ(Model("crate01")->drawStamp, g_renderer->GetFrameCount());
    EXPECT_NE(Model("crate02")->drawStamp, g_renderer->GetFrameCount()) << "its corner is out of view";
    // The crate's 12 two-sided faces are queued once.
    int crateVertices = 0;
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kOpaque]) {
        if (std::string(entry.prim->texture->GetName()) == "testmap\\crate.bmp") {
            crateVertices += entry.prim->vertexCount;
        }
    }
    // Drawing the crate for a second leaf would make this 72 vertices instead of 36.
    EXPECT_EQ(crateVertices, 12 * 3);
    // The crate's ground cell (22, 22) is among the cells drawn.
    EXPECT_LE(view.visibleCells.firstColumn, 22);
    // The crate's cell follows from its position: (20 + 200) / 10 = 22 in both directions.
    EXPECT_GE(view.visibleCells.lastColumn, 22);
    EXPECT_LE(view.visibleCells.firstRow, 22);
    EXPECT_GE(view.visibleCells.lastRow, 22);
    EXPECT_TRUE(view.frustum.fullyVisible.empty()) << "emptied after the pass";
    EXPECT_TRUE(view.frustum.partlyVisible.empty());
    EXPECT_EQ(std::count(effect->calls.begin(), effect->calls.end(), "Render"), 1) << "the particle effects are drawn";
    const float* eyeDirection = g_renderer->GetEyeDirection();
    const C3dVector expected = view.GetViewDirection();
    EXPECT_FLOAT_EQ(eyeDirection[1], expected.y);
}

TEST_F(ViewRender, AVisibleModelAnimatesOnceInAFrameWithLogicTicksAndNotInOneWithout) {
    C3dModel* tower = Model("tower01");
    ASSERT_NE(tower, nullptr);
    tower->SetAnimType(C3dModel::kAnimLoop);
    tower->SetAnimSpeed(3.0f); // 100 frames a step
    // Long enough that the 100 frames of one step do not wrap round in the loop.
    tower->animLength = 1000;
    // The player stands by the tower; the camera is on him.
    m_mode.GetWorld()->player->m_pos = tower->GetPosition();
    LookAt(tower->GetPosition());
    // 50 ms hold three ticks of 16 ms with 2 ms left over. The 5 ms added later make 7, too little
    // for another tick.
    m_now += 16 * 3 + 2; // three ticks
    m_mode.OnUpdate();
    EXPECT_EQ(m_mode.GetElapsedTicks(), 3u);
    // Three ticks passed but the frame moved by one step, not by 300: the animation goes with the
    // drawn frame and not with the count of ticks.
    EXPECT_EQ(tower->frame, 100);
    m_now += 5; // a frame without a tick
    m_mode.OnUpdate();
    EXPECT_EQ(m_mode.GetElapsedTicks(), 0u);
    EXPECT_EQ(tower->frame, 100);
}

TEST_F(ViewRender, TheObjectsTheCursorCellAndTheMarkedCellAreDrawn) {
    LookAt(C3dVector{2.5f, 0.0f, 2.5f});
    CWorld& world = *m_mode.GetWorld();
    auto* object = new CountingObject;
    world.objects.push_back(object);
    // The lambda is called on the spot: it draws one frame with both cell marks off, and the
    // queue's size then is the base for the comparison below.
    const std::size_t decalsBefore = [&] {
        m_mode.GetView()->Render();
        return Queued(CRenderer::kTranslucent);
    }();
    EXPECT_EQ(object->renders, 1);
    // The second frame must start with an empty queue, or its count would include the quads of the
    // first.
    g_renderer->ClearLists();
    g_renderer->Present(false);

    m_mode.m_isCursorCellHidden = 0;
    m_mode.m_cursorCellX = testmap::kStartX;
    m_mode.m_cursorCellY = testmap::kStartY;
    g_gameState.m_homunPresent = 1; // the marking switch
    // Two cells away from the cursor's cell, so the two marks are separate quads, one for each of
    // the two added to the count.
    g_gameState.m_markedCellX = testmap::kStartX + 2;
    g_gameState.m_markedCellY = testmap::kStartY;
    m_mode.GetView()->Render();
    EXPECT_EQ(object->renders, 2);
    EXPECT_EQ(Queued(CRenderer::kTranslucent), decalsBefore + 2);
    bool marked = false;
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kTranslucent]) {
        // The marked cell is known by its colour, a full red with alpha 0xFE. The count alone
        // would not show which marks were drawn.
        marked = marked || entry.prim->vertices[0].diffuse == 0xFEFF0000u;
    }
    EXPECT_TRUE(marked);
}

} // namespace
