// Ground range markers: one quad per cell of a ground skill object's square, and the grey
// square shown for five seconds.
#include <gtest/gtest.h>

#include "actors/skill.h"
#include "effects/effect_fixture.h"
#include "effects/particles/cell_range_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/square_range_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The id ties the pieces together: the ground skill carries it, the cell grid is launched with it
// as owner, and the plain actor of the empty-grid test takes it too.
constexpr int kUnitId = 9001;

// The effect manager is created after the base fixture is up and destroyed before the base is torn
// down, so it lives entirely within the base fixture. Tests that need a unit add it before they
// launch, because the grid's quads are counted straight after the launch.
class RangeMarkerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // A ground skill object of the range at the world point, listed in the world.
    static CSkill& AddUnit(CGameMode& mode, int range, float x, float z) {
        auto* unit = new CSkill(kUnitId);
        unit->m_range = range;
        unit->m_pos = C3dVector{x, 0.0f, z};
        // The unit goes into both lists: objects, like any other actor here, and groundSkills,
        // which the plain actor of the empty-grid test is not put into.
        mode.GetWorld()->objects.push_back(unit);
        mode.GetWorld()->groundSkills.push_back(unit);
        return *unit;
    }
    static CCellRangeEffect* Launch(float x, float z) {
        // The cast yields null if type 1007 produced some other effect class, so callers check the
        // pointer before they use it.
        return dynamic_cast<CCellRangeEffect*>(
            CEffectMgr::GetInstance()->LaunchEffect(kUnitId, 1007, x, 0.0f, z, 0, -1));
    }
};

TEST_F(RangeMarkerTest, TheGridHasOneQuadPerCellOfTheUnitsSquareOnTheGround) {
    // A range r gives (2r + 1) squared quads: 1 for 0 and 25 for 2. With -1 a walk from -r to r
    // would start at 1 and end at -1, so there are none.
    const struct {
        int range;
        std::size_t quads;
    } cases[] = {{0, 1}, {2, 25}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        RunInGame([&](CGameMode& mode) {
            const C3dVector at = GetCullingCenter();
            // Set 1 and -2 away from the launch point, so the positions checked below tell a grid
            // centred on the unit from one left where it was launched.
            AddUnit(mode, c.range, at.x + 1.0f, at.z - 2.0f);
            CCellRangeEffect* grid = Launch(at.x, at.z);
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->m_particles.size(), c.quads);
            CEffectMgr::GetInstance()->ProcessEffects();
            const C3dAttr& attr = *mode.GetWorld()->attr;
            // k runs along j first, then i, and must match the order of m_particles. With range 2,
            // the cell i = -1, j = 0 is k = 1 x 5 + 2 = 7 and lies at at.x + 1, at.z - 7.
            int k = 0;
            for (int i = -c.range; i <= c.range; ++i) {
                for (int j = -c.range; j <= c.range; ++j, ++k) {
                    const CParticle& quad = *grid->m_particles[k];
                    EXPECT_EQ(quad.m_data[0], 1007);
                    EXPECT_EQ(quad.m_data[2], j);
                    EXPECT_EQ(quad.m_data[3], i);
                    const float x = at.x + 1.0f + 5.0f * static_cast<float>(j);
                    const float z = at.z - 2.0f + 5.0f * static_cast<float>(i);
                    EXPECT_FLOAT_EQ(quad.m_pos.x, x) << "follows the unit, rows first";
                    EXPECT_FLOAT_EQ(quad.m_pos.z, z);
                    // The height is taken at the cell's own x and z, not at the unit's, so each
                    // quad follows the ground beneath it.
                    EXPECT_FLOAT_EQ(quad.m_pos.y, attr.GetHeight(x, z) - 1.2f);
                    EXPECT_EQ(quad.m_age, 1);
                }
            }
            // The next case launches under the same owner id, so this grid is removed first.
            CEffectMgr::GetInstance()->RemoveAllEffects();
        });
    }
}

// Two ways to have no cells: an owner that exists but is no ground skill, and no game mode in
// which to look for an owner.
TEST_F(RangeMarkerTest, WithoutAUnitTheGridStaysEmpty) {
    RunInGame([&](CGameMode& mode) {
        CGameActor* actor = new CGameActor;
        actor->m_id = kUnitId;
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        CCellRangeEffect* grid = Launch(0.0f, 0.0f);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->m_particles.empty()) << "an actor that is not a ground skill has no cells";
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
    CCellRangeEffect lone;
    // Without a launch through the manager the owner has to be set by hand, and before Init, which
    // is where the cells would be made.
    lone.m_ownerId = kUnitId;
    lone.Init();
    EXPECT_TRUE(lone.m_particles.empty()) << "no game mode, no owner";
}

// Render sets the drawing size and texture, while Process builds the matrix from the size it
// finds. A new size therefore reaches the matrix one Process later: 8.0 after the first, 2.5 after
// the one that follows a Render.
TEST_F(RangeMarkerTest, TheDrawingSizeAndTextureApplyOnlyFromTheSecondProcess) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = GetCullingCenter();
        AddUnit(mode, 0, at.x, at.z);
        CCellRangeEffect* grid = Launch(at.x, at.z);
        ASSERT_EQ(grid->m_particles.size(), 1u);
        CParticle& quad = *grid->m_particles[0];
        EXPECT_FLOAT_EQ(quad.m_size, 8.0f);
        EXPECT_EQ(quad.m_texture, g_TexMgr.GetTexture("effect\\torch_violet08.bmp", 0));
        EXPECT_TRUE(quad.m_transform.IsIdentity()) << "drawn before any Process: the identity";
        // Rendering before any Process shows that the change of size, texture and blend comes from
        // Render alone.
        grid->Render();
        EXPECT_FLOAT_EQ(quad.m_size, 2.5f);
        EXPECT_EQ(quad.m_texture, g_TexMgr.GetTexture("effect\\caltrops.bmp", 0));
        EXPECT_EQ(quad.m_destBlend, 6);

        // The Render above has already set 2.5, so the starting size is put back to replay the
        // usual order of Process, Render, Process.
        quad.m_size = 8.0f; // as after Init
        grid->Process();
        EXPECT_NEAR(quad.m_transform.m[0][0], 8.0f, 1e-5f) << "the first frame after one Process";
        grid->Render();
        grid->Process();
        EXPECT_NEAR(quad.m_transform.m[0][0], 2.5f, 1e-5f);
        // Camera latitude 0: only the half turn about x, facing the camera.
        EXPECT_NEAR(quad.m_transform.m[1][1], -2.5f, 1e-5f);
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
}

TEST_F(RangeMarkerTest, TheSquareLiesFlatInGreyForThreeHundredTicks) {
    RunInGame([&](CGameMode&) {
        const C3dVector at = GetCullingCenter();
        CEffectMgr& effects = *CEffectMgr::GetInstance();
        auto* square = dynamic_cast<CSquareRangeEffect*>(effects.LaunchEffect(0, 991, at.x, at.y, at.z, 0, -1));
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->m_type, 991);
        EXPECT_FLOAT_EQ(square->m_scale, 7.0f);
        EXPECT_EQ(square->m_duration, 300);
        ASSERT_EQ(square->m_particles.size(), 1u);
        const CParticle& quad = *square->m_particles[0];
        EXPECT_FLOAT_EQ(quad.m_size, 17.5f);
        EXPECT_EQ(quad.m_red, 92);
        EXPECT_EQ(quad.m_blue, 92);
        EXPECT_EQ(quad.m_destBlend, 6);
        EXPECT_EQ(quad.m_texture, g_TexMgr.GetTexture("effect\\SquareRange.tga", 0));
        int ticks = 0;
        // The limit of 400 keeps the loop finite should the square never be swept; the count below
        // would then fail instead of the test hanging.
        while (effects.IsLaunched(square) && ticks < 400) {
            effects.ProcessEffects();
            ++ticks;
        }
        EXPECT_EQ(ticks, 301) << "300 ticks shown, swept on the next";
        const C3dVector side = quad.m_transform.TransformDirection(C3dVector{0.0f, 1.0f, 0.0f});
        EXPECT_NEAR(side.y, 0.0f, 1e-5f) << "flat";
        EXPECT_NEAR(side.z, 17.5f, 1e-4f);
        effects.RemoveAllEffects();
    });
}

} // namespace
} // namespace fxtest
