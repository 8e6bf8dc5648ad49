// The ring column, the star-emperor bursts, the rising walls, the thunder hit and the head
// sign launched on an actor through the packets' actor-effect service on testmap: each id
// becomes its particle class, and the game mode's frame steps it and draws its quads.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/jovian_thunder_hit.h"
#include "effects/particles/rect_up_effect.h"
#include "effects/particles/sky_sovereign_effect.h"
#include "effects/particles/soul_unity_effect.h"
#include "effects/particles/verse_song_effect.h"
#include "modes/game/game_mode.h"
#include "packets/services/actor_effects.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace fxtest {
namespace {

class ColumnBurstWallFrameTest : public EffectTest {
protected:
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // How many of the particles the last frame drew.
    template <class Container> int DrawnOf(const Container& particles) const {
        std::set<const CScreenVertex*> drawn;
        for (const DrawnPrim& prim : m_drawn) {
            drawn.insert(prim.at);
        }
        int count = 0;
        for (const CParticle* p : particles) {
            count += drawn.count(p->m_prim.quad) != 0 ? 1 : 0;
        }
        return count;
    }
    // How many quads of the effect the last frame drew, by its class.
    int DrawnQuads(const CEffect* effect) const {
        if (const auto* e = dynamic_cast<const CVerseSongEffect*>(effect)) {
            return DrawnOf(e->m_segments);
        }
        if (const auto* e = dynamic_cast<const CSkySovereignEffect*>(effect)) {
            return DrawnOf(e->m_sphereParticles) + DrawnOf(e->m_ringParticles);
        }
        if (const auto* e = dynamic_cast<const CRectUpEffect*>(effect)) {
            return DrawnOf(e->m_particles);
        }
        if (const auto* e = dynamic_cast<const CJovianThunderHit*>(effect)) {
            return DrawnOf(e->m_plasmaParticles);
        }
        if (const auto* e = dynamic_cast<const CSoulUnityEffect*>(effect)) {
            return DrawnOf(e->m_particles);
        }
        return -1;
    }
};

TEST_F(ColumnBurstWallFrameTest, EachIdLaunchedOnAnActorPlaysAsItsParticleClassInTheFrame) {
    StartRecording();
    AllowUnscriptedDraws();
    WriteTexture("effect\\soul_unity\\soul_unity.bmp", 4, 4, 0xFFFFFFFF);
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    testsupport::MapFiles map = testsupport::MakeTestmap();
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    const struct {
        int type;
        int quads; // drawn after the first ticks
    } launches[] = {{1059, 22}, {1202, 82}, {1203, 82}, {1088, 36}, {1200, 1}, {1222, 1}};
    RunOnMap(map, "testmap.rsw", [&](CGameMode& mode) {
        const C3dVector at = GetCullingCenter();
        CGameActor& actor = AddActor(mode, 700, at.x, at.z);
        CEffectMgr& effects = *CEffectMgr::GetInstance();
        for (const auto& l : launches) {
            EXPECT_EQ(LaunchActorEffect(actor, l.type), nullptr) << l.type << ": no skill effect";
            CEffect* effect = effects.FindEffect(700, l.type);
            ASSERT_NE(effect, nullptr) << l.type;
            EXPECT_EQ(effect->m_type, l.type);
            Frame(mode, 1);
            Frame(mode, 1);
            EXPECT_EQ(effect->m_frame, 2) << l.type << " stepped by the frame";
            EXPECT_EQ(DrawnQuads(effect), l.quads) << l.type << " drawn by the frame";
        }
    });
}

} // namespace
} // namespace fxtest
