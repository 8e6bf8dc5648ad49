// Ground decals: the two spinning floor decals and the trap image.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/bind_trap_effect.h"
#include "effects/particles/common_floor_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Turns on recording for each test, on top of the plain effect fixture.
class GroundDecalTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

// The default corner positions through the particle's transform.
std::vector<C3dVector> Corners(const CParticle& p) {
    // Only the transform is applied, not the particle's m_pos, so the corners come out around the
    // origin wherever the effect stands.
    std::vector<C3dVector> out;
    for (const CScreenVertex& corner : p.m_corners) {
        out.push_back(p.m_transform.TransformPoint(C3dVector{corner.x, corner.y, corner.z}));
    }
    return out;
}

TEST_F(GroundDecalTest, TheFloorDecalsSpinSixDegreesATickHalfATurnApartLyingFlat) {
    CCommonFloorEffect floor;
    EXPECT_EQ(floor.m_type, 1056);
    floor.Init();
    ASSERT_EQ(floor.m_decals.size(), 2u);
    for (const CParticle* p : floor.m_decals) {
        EXPECT_EQ(p->m_alpha, 90);
        EXPECT_FLOAT_EQ(p->m_size, 5.0f);
        EXPECT_EQ(p->m_texture, g_TexMgr.GetTexture("effect\\rd_unlimit.tga", 0));
        EXPECT_EQ(p->m_destBlend, 2) << "additive";
    }
    // 61 ticks take both decals past a full turn. The first is back at 0 on tick 60 and shows 6 on
    // tick 61; the second starts at 180 and passes 0 on tick 30.
    for (int tick = 1; tick <= 61; ++tick) {
        floor.Process();
        EXPECT_EQ(floor.m_decals[0]->m_rotation, static_cast<float>(6 * tick % 360)) << tick;
        EXPECT_EQ(floor.m_decals[1]->m_rotation, static_cast<float>((180 + 6 * tick) % 360)) << tick;
    }
    // At 6 degrees (tick 61): the quad's plane is the ground, its half side 5.
    const CParticle& first = *floor.m_decals[0];
    // The quad's own x and y axes after the transform. Neither may have a height if the quad lies
    // on the ground, and their length is the half side, because the size is part of the matrix.
    const C3dVector x = first.m_transform.TransformDirection(C3dVector{1.0f, 0.0f, 0.0f});
    const C3dVector y = first.m_transform.TransformDirection(C3dVector{0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(x.y, 0.0f, 1e-5f);
    EXPECT_NEAR(y.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::hypot(x.x, x.z), 5.0f, 1e-4f);
    // The angle is measured from x towards z, so this fixes the direction of the spin as well as
    // its amount.
    EXPECT_NEAR(std::atan2(x.z, x.x) * 180.0f / 3.141592f, 6.0f, 1e-3f);
    EXPECT_EQ(first.m_age, 61);
    floor.ReleaseParticles();
    EXPECT_TRUE(floor.m_decals.empty());
}

TEST_F(GroundDecalTest, UpdateEmittersPutsTheScriptParametersOnBothDecals) {
    CCommonFloorEffect floor;
    floor.Init();
    // Seven ticks leave the decals at 42 and 222 degrees with an age of 7, so the 40 degrees and
    // the age of 0 found below can only come from the parameters.
    for (int tick = 0; tick < 7; ++tick) {
        floor.Process();
    }
    floor.m_pos = C3dVector{4.0f, -1.0f, 2.0f};
    // Judging by the values found afterwards, 42 carries the size, 17 the rotation and 19 the
    // alpha.
    floor.SetInfo(42, 3.5);
    floor.SetInfo(17, 40.0);
    floor.SetInfo(19, 77.0);
    floor.SetInfo(0, 0.0);
    for (const CParticle* p : floor.m_decals) {
        // Both decals get the same angle, so the half turn between them is gone after this.
        EXPECT_EQ(p->m_rotation, 40.0f);
        EXPECT_FLOAT_EQ(p->m_size, 3.5f);
        EXPECT_EQ(p->m_alpha, 77);
        EXPECT_EQ(p->m_srcBlend, 5);
        EXPECT_EQ(p->m_destBlend, 7);
        EXPECT_EQ(p->m_age, 0);
        EXPECT_EQ(p->m_pos.x, 4.0f);
    }
    floor.ReleaseParticles();
}

TEST_F(GroundDecalTest, TheTrapsSizeFollowsItsType) {
    // Each type from 1069 to 1071 adds 6 to the half side: 9, 15, 21. The types on either side of
    // a missing match, such as 1068, make no decal.
    const struct {
        int type;
        float half; // 0: nothing made
    } cases[] = {{1069, 9.0f}, {1070, 15.0f}, {1071, 21.0f}, {1068, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        CBindTrapEffect trap;
        // Set before Init, which picks the size by it.
        trap.m_type = c.type;
        trap.m_pos = C3dVector{1.0f, 0.0f, 2.0f};
        trap.Init();
        if (c.half == 0.0f) {
            EXPECT_TRUE(trap.m_decals.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(trap.m_decals.size(), 1u);
        EXPECT_EQ(trap.m_decals[0]->m_alpha, 255);
        EXPECT_EQ(trap.m_decals[0]->m_texture, g_TexMgr.GetTexture("effect\\hero_011.tga", 0));
        trap.Process();
        EXPECT_EQ(trap.m_decals[0]->m_pos.x, 1.0f);
        // The limits start inside out, so the first corner replaces all four of them.
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        for (const C3dVector& corner : Corners(*trap.m_decals[0])) {
            lowX = std::min(lowX, corner.x);
            highX = std::max(highX, corner.x);
            lowZ = std::min(lowZ, corner.z);
            highZ = std::max(highZ, corner.z);
        }
        // The trap stands at x 1, but the corners are measured around the origin, so the limits
        // are even on both sides.
        EXPECT_NEAR(lowX, -c.half, 1e-4f) << c.type;
        EXPECT_NEAR(highX, c.half, 1e-4f) << c.type;
        EXPECT_NEAR(lowZ, -c.half, 1e-4f) << c.type;
        EXPECT_NEAR(highZ, c.half, 1e-4f) << c.type;
        trap.ReleaseParticles();
    }
}

TEST_F(GroundDecalTest, TheTrapKeepsItsPlaceInTheWorldWhileTheFloorTurnsWithTheCamera) {
    // Where each effect's first quad lands on the screen under a camera heading.
    const auto draw = [&](float longitude) {
        // Eight vertices come back: the trap's four first, then the four of the first floor decal.
        // They are copied out before the particles that hold them are released.
        std::vector<CScreenVertex> out;
        RunInGame(
            [&](CGameMode&) {
                CBindTrapEffect trap;
                trap.m_type = 1070;
                trap.Init();
                CCommonFloorEffect floor;
                floor.Init();
                trap.Process();
                floor.Process();
                trap.Render();
                floor.Render();
                for (const CParticle* p : {trap.m_decals[0], floor.m_decals[0]}) {
                    out.insert(out.end(), p->m_prim.quad, p->m_prim.quad + 4);
                }
                trap.ReleaseParticles();
                floor.ReleaseParticles();
            },
            longitude, -40.0f);
        return out;
    };
    const std::vector<CScreenVertex> still = draw(0.0f);
    const std::vector<CScreenVertex> turned = draw(50.0f);
    ASSERT_EQ(still.size(), 8u);
    ASSERT_EQ(turned.size(), 8u);
    float trapMoved = 0.0f;
    float floorMoved = 0.0f;
    // The largest shift of a single corner on the screen between the two headings, for the trap
    // from 0 to 3 and for the floor from 4 to 7.
    for (int k = 0; k < 4; ++k) {
        trapMoved = std::max(trapMoved, std::hypot(still[k].x - turned[k].x, still[k].y - turned[k].y));
        floorMoved =
            std::max(floorMoved, std::hypot(still[k + 4].x - turned[k + 4].x, still[k + 4].y - turned[k + 4].y));
    }
    // The trap's corners land on the same screen points under both headings, while at least one
    // corner of the floor decal shifts by more than 1.
    EXPECT_LT(trapMoved, 0.01f);
    EXPECT_GT(floorMoved, 1.0f);
}

} // namespace
} // namespace fxtest
