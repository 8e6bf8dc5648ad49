// Every primitive id launched on the test map and drawn headless through the game mode's
// frame, and text traces of what the arc tube, the band rings, the flares, the chevrons,
// the hanging marker, the sweeping band and the screen tint queue in a frame.
// TESSARAN_UPDATE_GOLDEN=1 rewrites the fixtures (check them before committing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/golden_files.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Every element in use, mid-life and visible, with a ring's sweep, a tube's 21 points and
// the flares' alphas.
void FillElements(CEffectPrim& prim) {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = prim.m_scratch[k];
        e.kind = 1;
        e.alpha = 150;
        e.tick = 40;
        e.arc = 360;
        e.tilt = 60;
        e.radius = 3.0f;
        e.height = 4.0f;
        for (float& v : e.values) {
            v = 0.0f;
        }
        e.values[0] = 20.0f;
        for (int i = 1; i <= 10; ++i) {
            e.values[i] = 100.0f; // tier and square alphas
        }
        e.values[12] = e.values[13] = e.values[14] = 150.0f;
        e.flags[0] = 1;  // one whirlwind ring
        e.flags[5] = 20; // a star's flight time
        e.points[0] = e.points[3] = C3dVector{0.0f, -2.0f, 0.0f};
        e.points[1].y = 20.0f; // the arc's points
        e.points[2] = prim.m_primId == 40 ? C3dVector{prim.m_pos.x, prim.m_pos.y - 20.0f, prim.m_pos.z}
                                          : C3dVector{0.0f, -2.0f, 0.0f}; // a falling sprite high above
    }
    prim.m_alpha = 150.0f;
    prim.m_width = 4.0f;
    prim.m_height = 4.0f;
    prim.m_scale = 5.0f;
    prim.m_curSize = 2.0f;
}

class PrimCensusTest : public RecordedPrimTest {};

TEST_F(PrimCensusTest, EveryPrimitiveIdDrawsOnTheTestMapThroughTheGameModesFrame) {
    AllowUnscriptedDraws();
    WriteSpark(3);
    std::string silent;
    RunInGame([&](CGameMode& mode) {
        for (int id = 0; id < CEffectPrim::kPrimIdCount; ++id) {
            Frame(mode, 0);
            const std::size_t before = m_drawn.size();
            CEffectPrim* prim = LaunchOn(mode, id);
            ASSERT_NE(prim, nullptr) << id;
            prim->m_duration = 1000;
            prim->SetSprite("spark.spr");
            prim->SetAction("spark.act");
            FillElements(*prim);
            prim->InitParts();
            Frame(mode, 1);
            FillElements(*prim);
            Frame(mode, 0);
            if (m_drawn.size() <= before) {
                silent += std::to_string(id) + " ";
            }
            EndAll(mode);
        }
    });
    // Ids 17, 18 and 83 draw nothing; 120 and 151 launch effects instead of drawing.
    EXPECT_EQ(silent, "17 18 83 120 151 ");
}

class PrimFamilyTraces : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
};

TEST_F(PrimFamilyTraces, ArcRingsFlaresChevronsMarkerSweepAndTintOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* arc = LaunchOn(mode, 135);
        PrimScratch& a = arc->m_scratch[0];
        a.kind = 1;
        a.alpha = 200;
        a.arc = 0;
        a.height = 0.1f;
        a.radius = 20.0f;
        a.tilt = 30;
        a.points[1] = C3dVector{0.05f, 20.0f, 0.0f};
        ScriptRandom(std::vector<int>(60, 3));
        const auto launch = [&](int id) { return m_effect->LaunchPrim(id, C3dVector{0.0f, 0.0f, 0.0f}); };
        CEffectPrim* drift = launch(146);
        drift->m_curSize = 5.0f;
        PrimScratch& d = drift->m_scratch[0];
        d.kind = 1;
        d.arc = 360;
        d.radius = 4.0f;
        d.tilt = 70;
        d.height = 5.0f;
        d.tick = 3;
        d.angle = 40;
        d.points[3].x = 17.0f;
        CEffectPrim* scheme = launch(149);
        PrimScratch& s = scheme->m_scratch[0];
        s.kind = 1;
        s.arc = 360;
        s.radius = 5.0f;
        s.tilt = 80;
        s.height = 3.0f;
        s.alpha = 60;
        s.tick = 12;
        s.param = 4;
        CEffectPrim* flares = launch(155);
        PrimScratch& f = flares->m_scratch[0];
        f.kind = 1;
        f.radius = 1.5f;
        f.height = 1.0f;
        f.flags[0] = 1;
        f.values[0] = 90.0f;
        f.values[1] = 100.0f;
        f.values[2] = 80.0f;
        f.values[3] = 180.0f;
        f.values[4] = 178.0f;
        f.values[5] = 200.0f;
        f.values[6] = 220.0f;
        f.values[7] = 210.0f;
        f.values[8] = 180.0f;
        f.values[9] = 177.0f;
        f.values[12] = 120.0f;
        f.values[13] = 80.0f;
        CEffectPrim* chevrons = launch(165);
        PrimScratch& c = chevrons->m_scratch[0];
        c.kind = 1;
        c.alpha = 100;
        c.height = 15.0f;
        c.radius = 7.0f;
        c.angle = 20;
        c.tilt = 45;
        c.values[0] = -3.0f;
        c.values[10] = 12.0f;
        CEffectPrim* marker = launch(160);
        PrimScratch& m = marker->m_scratch[0];
        m.kind = 1;
        m.alpha = 40;
        m.radius = 5.0f;
        m.arc = 90;
        m.values[10] = 2.0f;
        m.flags[2] = 20;
        m.points[2].y = -25.0f;
        CEffectPrim* sweep = launch(166);
        PrimScratch& w = sweep->m_scratch[0];
        w.kind = 1;
        w.alpha = 120;
        w.radius = 12.0f;
        w.tilt = 30;
        w.values[0] = -2.0f;
        w.values[2] = 0.25f;
        CEffectPrim* tint = launch(172);
        tint->m_color = 0xFF3060C0;
        tint->m_scratch[0].kind = 1;
        tint->m_scratch[0].alpha = 30;
        Frame(mode, 1);
        EXPECT_EQ(RandomLeft(), 0u);
        EXPECT_TRUE(TraceMatches(Trace(mode), "arc_ring_flare_chevron_trace.txt"));
    });
}

} // namespace
} // namespace fxtest
