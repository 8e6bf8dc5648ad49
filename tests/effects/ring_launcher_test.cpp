// The ring launchers in the game mode's frame: the lives they give their effects and
// primitives, the column-only variant and the wavering column, a picture of the bands at
// full height, and every ring routine's id run headless through frames with and without
// ticks until its effect is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "effects/golden_files.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Runs whole effects on an actor and checks what their ring launchers leave in the world. The
// tests launch an effect, step frames and look at its primitives through m_master or the effect's
// own list, covering lifetimes, style variants, a rendered picture and a long run over many ids.
// Lifetimes are staggered: an effect ends first and its primitives go in the following frame. The
// duration message therefore has to arrive before the first frame, in which the primitives are
// laid and take over the effect's life.
class RingLauncherTest : public RoutineTest {
protected:
    // The primitives of the world that belong to the effect.
    static int PrimsOfEffect(const CGameMode& mode, const CTesEffect* effect) {
        int count = 0;
        for (const CEffectPrim* prim : Prims(mode)) {
            count += prim->m_master == effect ? 1 : 0;
        }
        return count;
    }
};

// The launcher raises a short life to its own minimum, 70 for id 57 and 56 for id 58, and leaves a
// longer one alone. So 40 becomes 70 or 56, while 90 and 61 stay as they are.
TEST_F(RingLauncherTest, AShortEffectLivesAsLongAsTheLauncherRaisedIt) {
    // 57 lays the ring set and 58 the cylinder pair; both are preset to 40 frames.
    const struct {
        int id;
        int duration;
        int lives;
        int prims;
    } cases[] = {
        {57, 40, 70, 1},
        {57, 90, 90, 1},
        {58, 40, 56, 2},
        {58, 61, 61, 2},
    };
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->HandleMsg(nullptr, EM_SET_DURATION, c.duration, 0, 0);
            Frame(mode, 1);
            ASSERT_EQ(PrimsOfEffect(mode, effect), c.prims) << c.id;
            for (const CEffectPrim* prim : Prims(mode)) {
                EXPECT_EQ(prim->m_duration, c.lives) << c.id;
            }
            // Together with the frame above this makes lives - 1 frames: for 70, one and then 68
            // more. The effect must still be there after 69 and gone after the 70th.
            for (int frame = 1; frame < c.lives - 1; ++frame) {
                Frame(mode, 1);
            }
            ASSERT_TRUE(actor.HasEffect(c.id)) << c.id << " " << c.duration;
            EXPECT_EQ(PrimsOfEffect(mode, effect), c.prims);
            Frame(mode, 1);
            // From here on the test asks the actor by id, because the effect pointer may no longer
            // be used once the effect has ended.
            EXPECT_FALSE(actor.HasEffect(c.id)) << c.id << " " << c.duration;
            Frame(mode, 1);
            EXPECT_TRUE(Prims(mode).empty()) << "no primitive outlives its effect";
        });
    }
}

// Elements 0 to 2 are the bands and element 3 the column. Style 3 keeps the same primitive as
// style 0 but leaves the bands at 0, whereas '!' changes the primitive and grows all four.
TEST_F(RingLauncherTest, Variant3GrowsOnlyTheColumnAndTheWaveringStyleDrawsPrimitive25) {
    const struct {
        int style;
        int primId;
        bool bandsGrow;
    } cases[] = {
        {0, 23, true},
        {3, 23, false},
        {'!', 25, true},
    };
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(57, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_stateCnt = 1; // its own routine lays nothing more
            effect->LaunchRingPrim("effect\\ring_blue.tga", c.style);
            for (int frame = 0; frame < 30; ++frame) {
                Frame(mode, 1);
            }
            // A single entry confirms that the primitive comes from the direct call, so the style
            // checks below are not reading one laid by the effect's own routine.
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, c.primId) << c.style;
            EXPECT_GT(p.m_scratch[3].values[10], 0.0f) << c.style << ": the column grows";
            for (int k = 0; k < 3; ++k) {
                // Compares two booleans, so a band that grows under style 3 fails just as one that
                // stays flat under the other styles.
                EXPECT_EQ(p.m_scratch[k].values[10] > 0.0f, c.bandsGrow) << c.style << " band " << k;
            }
        });
    }
}

class RingLauncherPicture : public RoutineTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the size is in place for
    // any setup that reads it.
    RingLauncherPicture() {
        m_drawWidth = 160;
        m_drawHeight = 120;
    }
};

TEST_F(RingLauncherPicture, TheRingBandsAtFullHeight) {
    // Written before the game starts, so that the texture is there when the launcher asks for it.
    m_env.WriteData("texture\\effect\\ring_yellow.tga", RoundTexture(0xFFD040));
    RunInGame(
        [&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(57, 0.0f, 0.0f, 0.0f, 0.0f);
            // 200 is above the launcher's minimum of 70 and keeps frame 95 between full height and
            // the start of the fade, so the picture does not hinge on one exact frame.
            effect->HandleMsg(nullptr, EM_SET_DURATION, 200, 0, 0);
            // The bands reach their full height at their 90th frame and fade from the 160th.
            for (int frame = 0; frame < 95; ++frame) {
                Frame(mode, 1);
            }
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_NEAR(p.m_scratch[0].values[10], 25.0f, 0.01f);
            // Drops what the last frame queued and blanks the target to opaque black; the
            // primitives are then rendered again by themselves, which keeps the rest of the scene
            // out of the picture.
            g_renderer->ClearLists();
            g_3dDevice.ClearTarget(0xFF000000);
            for (CEffectPrim* prim : Prims(mode)) {
                prim->Render(mode.GetView()->viewMatrix);
            }
            EXPECT_TRUE(g_renderer->DrawFrame());
            EXPECT_TRUE(SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), FixturePath("effect_57_ring_bands_full.png"),
                                             testsupport::GoldenOptions{3, 20, false}));
        },
        0.0f, -45.0f);
}

// The ids whose entries call the ring-band and open-ring routines.
constexpr int kRingIds[] = {
    200, 222, 231, 239, 240, 241, 247, 248, 252, 259, 260, 280, 285, 314, 315, 339,  342,
    343, 344, 367, 389, 397, 402, 435, 436, 437, 441, 454, 459, 460, 461, 464, 465,  487,
    488, 514, 537, 552, 564, 620, 650, 679, 754, 783, 784, 826, 837, 883, 939, 1205,
};

// All ids run at once on one actor, away from the origin. The short, mixed tick counts exercise
// the early steps and frames that draw without a tick; the frames of five ticks then carry the
// effects further through their lives.
TEST_F(RingLauncherTest, EveryRingIdRunsHeadlessAndLeavesNothingBehind) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 4.0f, 6.0f);
        for (int id : kRingIds) {
            ASSERT_NE(actor.LaunchEffect(id, 3.0f, 0.0f, -2.0f, 0.0f), nullptr) << id;
        }
        int frame = 0;
        for (int ticks : {1, 0, 2, 0, 0, 3, 1, 0, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) {
            Frame(mode, ticks);
            ++frame;
            EXPECT_EQ(StrayTriangles(mode), 0) << frame;
            for (const CEffectPrim* prim : Prims(mode)) {
                const std::string what = "primitive " + std::to_string(prim->m_primId);
                EXPECT_TRUE(std::isfinite(prim->m_pos.x) && std::isfinite(prim->m_pos.y) &&
                            std::isfinite(prim->m_pos.z))
                    << what;
                // A NaN fails both comparisons, so this also catches an alpha that is not a
                // number.
                EXPECT_TRUE(prim->m_alpha >= 0.0f && prim->m_alpha <= 255.0f) << what;
                ASSERT_NE(prim->m_texList, nullptr) << what;
                for (int slot = 0; slot < prim->m_texCount; ++slot) {
                    EXPECT_NE(prim->m_texList[slot], nullptr) << what << " slot " << slot;
                }
                for (const PrimScratch& layer : prim->m_scratch) {
                    // Elements not in use are skipped, since their fields need not hold a
                    // meaningful ring.
                    if (layer.kind != 1) {
                        continue;
                    }
                    EXPECT_TRUE(std::isfinite(layer.height) && std::isfinite(layer.radius)) << what;
                    for (float value : layer.values) {
                        EXPECT_TRUE(std::isfinite(value)) << what;
                    }
                }
                EXPECT_NE(prim->m_master, nullptr) << what;
            }
        }
        // The owner goes: its effects end at their next step, their primitives after.
        CWorld& world = *mode.GetWorld();
        // Both world lists hold the raw pointer, and erasing it does not free the actor. It has to
        // leave both before the delete, or the next frame would walk over a dangling pointer.
        std::erase(world.actors, &actor);
        std::erase(world.objects, &actor);
        delete &actor;
        Frame(mode, 1);
        // Effects may remain after this frame, but none without an owner. The primitives are
        // checked one frame later because they notice the end of their effect only on their own
        // next step.
        for (const CTesEffect* effect : Effects(mode)) {
            EXPECT_NE(effect->GetOwner(), nullptr) << effect->m_effectId;
        }
        Frame(mode, 1);
        for (const CEffectPrim* prim : Prims(mode)) {
            EXPECT_NE(prim->m_master, nullptr) << "primitive " << prim->m_primId << " outlived its effect";
        }
    });
}

} // namespace
} // namespace fxtest
