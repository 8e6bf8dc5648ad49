// testmap with its models drawn on the OpenGL device through the quadtree: the leaves
// the frustum keeps give their models (each once) and their ground cells. The picture is
// held against tests/fixtures/world/testmap_models.png.
#include <gtest/gtest.h>

#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "support/golden_image.h"
#include "support/map_generator.h"
#include "world/3d_node.h"
#include "world/model_fixture.h"
#include "world/quad_tree_node.h"
#include "world/view_frustum.h"
#include "world/weather.h"

namespace {

using namespace testsupport;
using worldtest::GroundTest;
using worldtest::TestmapScene;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr GoldenOptions kTolerance{3, 40, false};

class ModelGolden : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartWithRenderer(kWidth, kHeight);
        for (const auto& [path, bytes] : MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        // A fatal failure here keeps the test body from running on a scene that is only partly
        // loaded.
        ASSERT_TRUE(m_scene.Load());
        m_root.Build(m_scene.ground.get(), &m_scene.attr, m_scene.ModelPointers(), nullptr);
        g_Weather.UpdateLight();
    }

    void TearDown() override {
        // The tree was built from raw pointers to the models and the ground, so it goes first;
        // both go before the base class takes down what they were created with.
        m_root.Free();
        m_scene.models.clear();
        m_scene.ground.reset();
        GroundTest::TearDown();
    }

    // One model of the leaf, once a frame: drawn without clipping when wholly in view.
    void DrawModels(const CViewFrustum& frustum, CQuadTreeNode* leaf, bool test, const C3dMatrix& view) {
        // A model that reaches into several leaves is listed in each; the frame number stamped on
        // it marks it as handled.
        const int frame = g_renderer->GetFrameCount();
        for (C3dModel* model : leaf->models) {
            if (model->drawStamp == frame) {
                continue;
            }
            // Stamped before the box test, so a model found outside is not tested again through
            // another leaf.
            model->drawStamp = frame;
            // In a leaf wholly in view the box test is skipped and the model counts as inside,
            // hence unclipped.
            const int result = test ? frustum.TestOrientedBox(model->orientedBox) : CViewFrustum::kInside;
            if (result != CViewFrustum::kOutside) {
                model->Render(view, result == CViewFrustum::kCrossing);
                ++m_modelsDrawn;
            }
        }
    }

    void DrawFrame(const C3dMatrix& view) {
        g_3dDevice.ClearTarget(0xFF000000);
        CViewFrustum frustum;
        frustum.Build(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), view, &m_root);
        // Partly visible leaves go first. A model that lies in both kinds of leaf is then judged
        // by its own box and clipped if it crosses the edge; the other order would draw it
        // unclipped.
        for (CQuadTreeNode* leaf : frustum.partlyVisible) {
            DrawModels(frustum, leaf, true, view);
            m_scene.ground->Render(view, &leaf->groundCells, true);
        }
        for (CQuadTreeNode* leaf : frustum.fullyVisible) {
            DrawModels(frustum, leaf, false, view);
            m_scene.ground->Render(view, &leaf->groundCells, false);
        }
        ASSERT_TRUE(g_renderer->DrawFrame());
    }

    TestmapScene m_scene;
    CQuadTreeNode m_root;
    // Adds up over all frames drawn, so the count of 3 below holds for a single DrawFrame.
    int m_modelsDrawn = 0;
};

TEST_F(ModelGolden, TestmapWithItsModelsMatchesTheGoldenImage) {
    // The tower's lamp a quarter of the way round.
    m_scene.Find("tower01")->SetFrame(25);
    const C3dMatrix view = worldtest::LookAt(C3dVector{-260.0f, -520.0f, -380.0f}, C3dVector{15.0f, -20.0f, 75.0f});
    DrawFrame(view);
    // The map has five models; the two far from the middle must be left out by the frustum.
    EXPECT_EQ(m_modelsDrawn, 3) << "the crate, the tower and the tile, each once";
    EXPECT_TRUE(SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), TESSARAN_FIXTURE_DIR "/world/testmap_models.png",
                                     kTolerance));
}

} // namespace
