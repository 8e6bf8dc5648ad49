// The sky object on the recording device: the flare table, the faces the camera looks
// at, the sky model and its release, the flare placed along the line from the sun.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/res_mgr.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "support/map_generator.h"
#include "world/model_fixture.h"
#include "world/sky_box.h"

namespace {

using worldtest::LookAt;
using worldtest::ModelTest;

class SkyBox : public ModelTest {
protected:
    // The textures are written before a test sets up its sky object. Their names must agree with
    // those the tests expect in the queue. There are five faces, with none for the bottom.
    void SetUp() override {
        ModelTest::SetUp();
        for (const char* face : {"back", "front", "left", "right", "top"}) {
            WriteTexture(std::string("effect\\skybox_") + face + ".bmp", 8, 8, 0xFF4060A0);
        }
        for (int i = 0; i < 5; ++i) {
            WriteTexture("effect\\flare" + std::to_string(i) + ".bmp", 8, 8, 0xFFFFFFFF);
        }
    }

    // The texture names of the blended quads queued this frame.
    std::multiset<std::string> QueuedTextures() const {
        // A multiset ignores the order of drawing but keeps duplicates, so a face queued twice
        // does not match the expected names.
        std::multiset<std::string> names;
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kBlended]) {
            // A quad without a texture appears as an empty name, which makes the comparison fail
            // instead of reading through a null pointer.
            names.insert(entry.prim->texture != nullptr ? entry.prim->texture->GetName() : "");
        }
        return names;
    }
};

TEST_F(SkyBox, TheFlareTableHoldsTwelveElementsWithPackedColours) {
    CLensFlare flare;
    // The table has to be filled before Place or Render can use it.
    flare.Fill();
    EXPECT_EQ(flare.elements[0].image, 2);
    EXPECT_FLOAT_EQ(flare.elements[0].distance, 181.8f);
    EXPECT_FLOAT_EQ(flare.elements[11].distance, -90.0f);
    EXPECT_FLOAT_EQ(flare.elements[2].size, 0.67f);
    // The colours are packed as alpha, red, green and blue from the high byte down, with full
    // alpha: 0xFF990000 is a red of 0x99, or 153.
    EXPECT_EQ(flare.colors[0], 0xFF0000FFu);
    EXPECT_EQ(flare.colors[1], 0xFF00FF00u);
    EXPECT_EQ(flare.colors[3], 0xFF990000u);
    EXPECT_EQ(flare.colors[11], 0xFF330000u);
}

TEST_F(SkyBox, TheFacesShownFollowTheCamerasLongitudeAndLatitude) {
    // The same view matrix serves all the cases, so a difference in the faces comes from the
    // longitude and latitude passed beside it.
    const C3dMatrix view = LookAt(C3dVector{0.0f, -100.0f, -300.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    // Looking down at -45 shows two neighbouring sides, and the pair changes from quarter to
    // quarter of the circle. A longitude of -30 counts as 330 and gives the pair of the 300 case.
    // At the flatter latitude of -5 the top face is added.
    const struct {
        float longitude, latitude;
        std::multiset<std::string> faces;
    } cases[] = {
        {0.0f, -45.0f, {"effect\\skybox_back.bmp", "effect\\skybox_left.bmp"}},
        {100.0f, -45.0f, {"effect\\skybox_front.bmp", "effect\\skybox_left.bmp"}},
        {200.0f, -45.0f, {"effect\\skybox_front.bmp", "effect\\skybox_right.bmp"}},
        {300.0f, -45.0f, {"effect\\skybox_back.bmp", "effect\\skybox_right.bmp"}},
        {-30.0f, -5.0f, {"effect\\skybox_back.bmp", "effect\\skybox_right.bmp", "effect\\skybox_top.bmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        CSkyBox sky;
        sky.SetupFaces();
        sky.angle = -0.1f; // turns to 0 in the call
        sky.RenderFaces(view, C3dVector{0.0f, 0.0f, 0.0f}, c.longitude, c.latitude);
        EXPECT_NEAR(sky.angle, 0.0f, 1e-5f);
        EXPECT_EQ(QueuedTextures(), c.faces);
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::kBlended]) {
            EXPECT_EQ(entry.prim->srcBlend, 5);
            EXPECT_EQ(entry.prim->destBlend, 6);
            EXPECT_EQ(entry.prim->vertices[0].diffuse, 0xFFFFFFFFu);
        }
        // Empties the queue for the next case, whose names would otherwise include the faces of
        // this one.
        g_renderer->ClearLists();
    }
}

TEST_F(SkyBox, TheBoxTurnsATenthOfADegreeACallAndWrapsAt360) {
    const C3dMatrix view = LookAt(C3dVector{0.0f, -100.0f, -300.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    CSkyBox sky;
    sky.SetupFaces();
    // 359.95 + 0.1 = 360.05, which wraps to 0.05 and is not set back to 0.
    sky.angle = 359.95f;
    sky.RenderFaces(view, C3dVector{0.0f, 0.0f, 0.0f}, 0.0f, -45.0f);
    EXPECT_NEAR(sky.angle, 0.05f, 1e-3f);
    // The turned box shows the faces of the camera's longitude less its angle.
    sky.angle = 99.9f;
    g_renderer->ClearLists();
    // The angle steps from 99.9 to 100 before the faces are chosen, so 190 - 100 = 90 counts,
    // which shows the same pair as the 100 case above. Without the turn, 190 would fall in the
    // quarter of the 200 case and show the right face.
    sky.RenderFaces(view, C3dVector{0.0f, 0.0f, 0.0f}, 190.0f, -45.0f); // 90 degrees relative
    EXPECT_EQ(QueuedTextures(), (std::multiset<std::string>{"effect\\skybox_front.bmp", "effect\\skybox_left.bmp"}));
}

TEST_F(SkyBox, TheSkyModelStandsOverTheTargetAndIsReleasedWithTheSkyObject) {
    CSkyBox sky;
    // A missing model is an ordinary result: the call returns false and leaves the pointer null,
    // and the same object can try again later.
    EXPECT_FALSE(sky.SetupModel()) << "no sky model in the data";
    EXPECT_EQ(sky.model, nullptr);

    testsupport::RsmFile box = testsupport::MakeBoxRsm("model\\square.bmp", 20.0f, 20.0f, 20.0f);
    box.animLen = 100;
    m_env.WriteData("model\\skybox.rsm", testsupport::WriteRsm(box));
    CResMgr::GetInstance().UnloadAll(); // forgets the failed load
    ASSERT_TRUE(sky.SetupModel());
    ASSERT_NE(sky.model, nullptr);
    EXPECT_FLOAT_EQ(sky.model->scale.x, 30.0f);
    EXPECT_FLOAT_EQ(sky.model->animSpeed, 0.0333333f);
    // Kept apart because Release lets go of the model, while the lock count still has to be read
    // afterwards. The one lock is the sky object's own.
    C3dModelRes* res = sky.modelRes;
    EXPECT_EQ(res->GetLockCount(), 1);

    const C3dMatrix view = LookAt(C3dVector{0.0f, -500.0f, -2000.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    sky.RenderModel(view, C3dVector{10.0f, -20.0f, 30.0f});
    EXPECT_FLOAT_EQ(sky.model->GetPosition().x, 10.0f);
    // The model's y is the target's plus 1200: -20 + 1200 = 1180. Its x and z are the target's
    // unchanged.
    EXPECT_FLOAT_EQ(sky.model->GetPosition().y, 1180.0f);
    EXPECT_FLOAT_EQ(sky.model->GetPosition().z, 30.0f);
    EXPECT_EQ(sky.model->frame, 3) << "animated once";

    sky.Release();
    EXPECT_EQ(sky.model, nullptr);
    EXPECT_EQ(res->GetLockCount(), 0);
    sky.Release(); // twice is harmless
}

TEST_F(SkyBox, TheFlareStringsItsElementsFromTheSunAndDrawsThoseInFront) {
    CLensFlare flare;
    flare.Fill();
    const C3dVector eye{0.0f, -100.0f, -300.0f};
    const C3dVector target{0.0f, -900.0f, 0.0f}; // looking up towards the sun
    // Works out the sun and the places and sizes of the elements from the eye and the target,
    // using the distances that Fill has put in the table.
    flare.Place(eye, target);
    // Before any lightning the light's direction points straight up: the sun stands 1000
    // above the eye.
    EXPECT_FLOAT_EQ(flare.sun.y, -1100.0f);
    EXPECT_FLOAT_EQ(flare.elements[7].position.y, flare.sun.y) << "distance 0 is the sun itself";
    C3dVector line;
    // From the sun at (0, -1100, -300) to the target this is (0, 200, 300), about 360.6 long.
    // Element 0 has size 0.45, so it is drawn at about 162.2: the size grows with the length of
    // the line.
    VecSub(line, target, flare.sun);
    EXPECT_NEAR(flare.elements[0].drawnSize, 0.45f * line.Length(), 1e-2f);
    // Positive distances run from the sun towards the target.
    EXPECT_GT(flare.elements[0].position.y, flare.sun.y);
    // A negative distance goes the other way, past the sun and away from the target, so it ends
    // higher, at a smaller y.
    EXPECT_LT(flare.elements[11].position.y, flare.sun.y);

    const C3dMatrix view = LookAt(eye, target);
    flare.Render(view, eye, target);
    const auto& queued = g_renderer->GetLists()[CRenderer::kBlended];
    // An ASSERT, because the lines below read the first entry.
    ASSERT_EQ(queued.size(), 12u);
    const CRenderPrim* first = queued[0].prim;
    EXPECT_EQ(first->srcBlend, 2);
    EXPECT_EQ(first->destBlend, 2);
    EXPECT_EQ(first->vertices[0].diffuse, flare.colors[0]);
    // The size counts to either side of the centre, so the quad is twice 0.45 wide, turned into
    // pixels by kPixelsPerSize. The width does not use drawnSize.
    EXPECT_FLOAT_EQ(first->vertices[1].x - first->vertices[0].x, 2.0f * 0.45f * CLensFlare::kPixelsPerSize);
    EXPECT_STREQ(first->texture->GetName(), "effect\\flare2.bmp");
    // The queue must be empty before the next call, or the twelve quads from above would hide that
    // nothing is drawn.
    g_renderer->ClearLists();

    // Looking away from the sun: nothing is drawn.
    const C3dVector down{0.0f, 500.0f, -250.0f};
    flare.Render(LookAt(eye, down), eye, down);
    EXPECT_TRUE(g_renderer->GetLists()[CRenderer::kBlended].empty());
}

TEST_F(SkyBox, ABoxIsOutsideWhenItLiesBehindAViewPlane) {
    // The test needs neither faces nor model, since the answer depends on the view matrix and the
    // box alone.
    CSkyBox sky;
    const C3dMatrix view = LookAt(C3dVector{0.0f, 0.0f, 0.0f}, C3dVector{0.0f, 0.0f, 1.0f});
    const float half[3] = {5.0f, 5.0f, 5.0f};
    EXPECT_FALSE(sky.IsBoxOutside(view, C3dVector{0.0f, 0.0f, 100.0f}, half));
    EXPECT_TRUE(sky.IsBoxOutside(view, C3dVector{0.0f, 0.0f, -100.0f}, half));
    // A depth of 2000 lies beyond the far plane, so the box is outside although it is straight
    // ahead. The case before it is behind the eye.
    EXPECT_TRUE(sky.IsBoxOutside(view, C3dVector{0.0f, 0.0f, 2000.0f}, half));
}

} // namespace
