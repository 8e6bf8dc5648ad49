// The rows of the ring-band and open-ring tables: each routine's primitive, size, render
// flags, texture and bands, the owner following, the rising and staggered rings, the ring
// cones at the target, the restart rule and the sounds' heights.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// One layer's expected values, filled by position in the rows' braces, so the field order is part
// of every row. Three fields are compared with layer members of another name: maxHeight with
// height, spin with angle and fadeFrame with param. A new field put in the middle would shift the
// numbers behind it in each row.
struct Bands {
    int arc;
    float maxHeight;
    int spin;
    int alpha;
    float radius;
    int tilt;
    int fadeFrame;
};

// One call of a routine and the single primitive it must leave behind, also filled by position. A
// routine whose bands depend on the frame gets a row for each frame, as the double band does for
// frames 1 and 2.
struct Row {
    const char* name;
    int id; // launched on the actor (its own duration)
    std::function<void(CTesEffect&)> call;
    // Written to m_stateCnt before the call. The routine must launch on this frame and add nothing
    // when it is called again five frames later.
    int frame;
    // The random numbers handed to the routine, in the order it takes them. A number left over
    // fails the row, so the length of the list also fixes how often the routine draws.
    std::vector<int> draws;
    int primId;
    float size;
    int renderFlag;
    const char* texture;
    std::vector<Bands> bands; // layers in use from 0; the rest must be off
};

// The table is a function static: it is built on the first call and the reference stays good
// afterwards. The two double band rows show one step of growth: from frame 1 to frame 2 each
// height and radius gains 0.2, the spin gains 1 and the tilt loses 1, so layer 0 goes from 2.5,
// 270 and 53 to 2.7, 271 and 52.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"portal column",
         344,
         [](CTesEffect& e) { e.EffectPortalColumn(); },
         0,
         {10, 20, 30, 40},
         60,
         4.0f,
         5,
         "effect\\ring_blue.tga",
         {{360, 30, 10, 0, 3.7f, 90, 1400},
          {360, 30, 20, 0, 3.4f, 90, 1400},
          {360, 4, 30, 0, 3.6f, 10, 1400},
          {360, 4, 40, 0, 3.7f, 5, 1400}}},
        {"teleport column",
         314,
         [](CTesEffect& e) { e.EffectTeleportColumn("effect\\ring_purple.tga"); },
         0,
         {},
         60,
         4.0f,
         5,
         "effect\\ring_purple.tga",
         {{360, 180, 270, 0, 1.8f, 90, 58},
          {360, 70, 180, 0, 2.0f, 88, 60},
          {360, 45, 90, 0, 2.2f, 86, 60},
          {360, 20, 0, 0, 2.4f, 84, 60}}},
        {"double band, frame 1",
         487,
         [](CTesEffect& e) { e.EffectDoubleBandRing("effect\\ring_black.tga"); },
         1,
         {},
         107,
         12.0f,
         5,
         "effect\\ring_black.tga",
         {{360, 2.5f, 270, 0, 2.5f, 53, 0},
          {360, 5.0f, 0, 0, 5.0f, 60, 0},
          {360, 7.5f, 90, 0, 7.5f, 55, 0},
          {360, 10.0f, 180, 0, 10.0f, 50, 0}}},
        {"double band, frame 2",
         487,
         [](CTesEffect& e) { e.EffectDoubleBandRing("effect\\ring_black.tga"); },
         2,
         {},
         107,
         12.0f,
         5,
         "effect\\ring_black.tga",
         {{360, 2.7f, 271, 0, 2.7f, 52, 0},
          {360, 5.2f, 1, 0, 5.2f, 59, 0},
          {360, 7.7f, 91, 0, 7.7f, 54, 0},
          {360, 10.2f, 181, 0, 10.2f, 49, 0}}},
        // Height draw, spin, alpha draw, switch value; the foot radius is left at 0.
        {"slash band",
         285,
         [](CTesEffect& e) { e.EffectSlashBand("effect\\twirl.bmp", 4); },
         0,
         {3, 200, 4, 300},
         50,
         4.0f,
         5,
         "effect\\twirl.bmp",
         {{315, 28, 200, 46, 0.0f, 90, 300}}},
        {"single ring",
         620,
         [](CTesEffect& e) { e.EffectSingleRing("effect\\ring_blue.tga", 14); },
         0,
         {100, 150},
         36,
         14.0f,
         5,
         "effect\\ring_blue.tga",
         {{360, 15, 100, 50, 2.6f, 80, 0}}},
        {"wide ring set",
         514,
         [](CTesEffect& e) { e.EffectWideRingSet("effect\\ring_blue.tga"); },
         0,
         {1, 2, 3, 365},
         113,
         4.0f,
         5,
         "effect\\ring_blue.tga",
         {{315, 15, 1, 0, 20.0f, 50, 0},
          {315, 15, 2, 0, 19.5f, 50, 0},
          {315, 15, 3, 0, 19.0f, 50, 0},
          {315, 15, 5, 0, 18.5f, 50, 0}}},
        {"nested columns",
         252,
         [](CTesEffect& e) { e.EffectNestedColumns("effect\\ring_yellow.tga"); },
         0,
         {},
         24,
         0.0f,
         5,
         "effect\\ring_yellow.tga",
         {{360, 40, 180, 0, 8.0f, 90, 0},
          {360, 39, 270, 0, 7.9f, 90, 0},
          {360, 38, 0, 0, 7.8f, 90, 0},
          {360, 37, 90, 0, 7.7f, 90, 0}}},
        {"open ring",
         200,
         [](CTesEffect& e) { e.EffectOpenRing("effect\\ring_blue.tga", 0); },
         0,
         {},
         23,
         4.0f,
         5,
         "effect\\ring_blue.tga",
         {{315, 15, 0, 120, 3.9f, 55, 0}, {315, 13, 90, 120, 4.1f, 50, 0}, {315, 11, 180, 120, 4.3f, 45, 0}}},
        {"open ring, flag 1",
         679,
         [](CTesEffect& e) { e.EffectOpenRing("effect\\ring_white.tga", 1); },
         0,
         {},
         23,
         7.0f,
         5,
         "effect\\ring_white.tga",
         {{315, 15, 0, 120, 3.9f, 55, 0}, {315, 13, 90, 120, 4.1f, 50, 0}, {315, 11, 180, 120, 4.3f, 45, 0}}},
        {"wide open ring",
         650,
         [](CTesEffect& e) { e.EffectWideOpenRing("effect\\ring_blue.tga"); },
         0,
         {},
         23,
         0.0f,
         5,
         "effect\\ring_blue.tga",
         {{315, 15, 0, 50, 12.9f, 55, 1}, {315, 13, 90, 50, 13.1f, 50, 1}, {315, 11, 180, 50, 13.3f, 45, 1}}},
        {"half disc",
         436,
         [](CTesEffect& e) { e.EffectHalfDisc("effect\\white02.bmp"); },
         0,
         {},
         104,
         0.0f,
         0x201,
         "effect\\white02.bmp",
         {{180, 8, 0, 0, 8.0f, 0, 0}}},
    };
    return rows;
}

TEST_F(RoutineTest, EachRoutineRowSetsItsPrimitiveAndBands) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Row& row : Rows()) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.name;
            // The position is cleared first, so the 3.0 expected below can only come from the
            // routine copying the owner's place, not from the launch.
            effect->m_pos = C3dVector{};
            effect->m_stateCnt = row.frame;
            // The script is loaded after the launch and right before the call, so it is meant for
            // the routine's own draws.
            ScriptRandom(row.draws);
            row.call(*effect);
            EXPECT_EQ(RandomLeft(), 0u) << row.name;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << row.name << " follows its owner";
            // The assertion guards the front() below, which has no meaning on an empty list.
            // Inside a lambda it leaves only the lambda, so a failing row also ends the rows after
            // it.
            ASSERT_EQ(effect->m_primList.size(), 1u) << row.name;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, row.primId) << row.name;
            EXPECT_FLOAT_EQ(p.m_curSize, row.size) << row.name;
            EXPECT_EQ(p.m_renderFlag, row.renderFlag) << row.name;
            // The table holds no duration: the effect was launched with the one belonging to its
            // id, and the primitive must take over that same value.
            EXPECT_EQ(p.m_duration, effect->m_duration) << row.name;
            ASSERT_EQ(p.m_texCount, 1) << row.name;
            // This compares what the texture manager hands out, so it relies on the same name
            // giving the same texture again.
            EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(row.texture, 0)) << row.name;
            for (std::size_t k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = std::string(row.name) + " layer " + std::to_string(k);
                // A row lists only the layers in use. The open ring has three bands, so its layer
                // 3 is checked for kind 0 and its other fields are not looked at.
                if (k >= row.bands.size()) {
                    EXPECT_EQ(layer.kind, 0) << what;
                    continue;
                }
                const Bands& b = row.bands[k];
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_EQ(layer.tick, 0) << what;
                EXPECT_EQ(layer.arc, b.arc) << what;
                EXPECT_FLOAT_EQ(layer.height, b.maxHeight) << what;
                // The angle is expected within one turn: the wide ring set draws 365 for its last
                // band and must store 5.
                EXPECT_EQ(layer.angle, b.spin) << what;
                EXPECT_EQ(layer.alpha, b.alpha) << what;
                EXPECT_FLOAT_EQ(layer.radius, b.radius) << what;
                EXPECT_EQ(layer.tilt, b.tilt) << what;
                EXPECT_EQ(layer.param, b.fadeFrame) << what;
                EXPECT_FLOAT_EQ(layer.points[0].y, 0.0f) << what;
                EXPECT_FLOAT_EQ(layer.values[10], 0.0f) << what;
                // Only the portal column, 344, marks its points with 2, at the first and the
                // twenty-first flag. The other rows must leave both flags at 0.
                const int pointFlag = row.id == 344 ? 2 : 0;
                EXPECT_EQ(layer.flags[0], pointFlag) << what;
                EXPECT_EQ(layer.flags[20], pointFlag) << what;
            }
            // Any other frame launches nothing.
            effect->m_stateCnt = row.frame + 5;
            // The step of five matters for the double band, which launches on both frames 1 and 2.
            // Its rows are called again at 6 and 7, while a step of one would turn the first row
            // into a launching frame.
            row.call(*effect);
            EXPECT_EQ(effect->m_primList.size(), 1u) << row.name;
        }
    });
}

// The four ids share primitive 41 and the same band pattern and differ in size, alpha and first
// radius. For 247 the layers start at ticks 0, 30, 60 and 90 with radii 11, 11.5, 12 and 12.5.
TEST_F(RoutineTest, TheStaggeredRingsStartTheirBandsThirtyFramesApartAndStayPut) {
    const struct {
        int id;
        int kind;
        float size;
        int alpha;
        float firstRadius;
    } cases[] = {
        {231, 0, 4.0f, 50, 2.0f},
        {247, 1, 4.0f, 70, 11.0f},
        {259, 2, 7.0f, 50, 2.0f},
        {260, 3, 6.0f, 50, 2.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // The effect is run by its id instead of calling the routine by name, so the values
            // also depend on the arguments the id's entry passes.
            RunAt(*effect, 0);
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 41);
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.id;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                EXPECT_EQ(layer.kind, 1);
                EXPECT_EQ(layer.tick, 30 * k) << c.id;
                EXPECT_EQ(layer.arc, 360);
                EXPECT_FLOAT_EQ(layer.height, 120.0f);
                EXPECT_EQ(layer.angle, 90 * k);
                EXPECT_EQ(layer.alpha, c.alpha) << c.id;
                EXPECT_FLOAT_EQ(layer.radius, c.firstRadius + 0.5f * static_cast<float>(k)) << c.id;
                EXPECT_EQ(layer.tilt, 89);
                EXPECT_EQ(layer.param, 0);
            }
            // After frame 0 the rings keep the place they started at.
            actor.m_pos.x += 10.0f;
            RunAt(*effect, 1);
            // The owner moves 10 further in each case and is never put back, so the expected place
            // is written relative to it. In the first case the owner goes from 3 to 13 and the
            // effect must still be at 3.
            EXPECT_FLOAT_EQ(effect->m_pos.x, actor.m_pos.x - 10.0f) << c.id;
        }
    });
}

// Flags 1 and 2 still launch primitive 41 with its size of 5, but all four layers stay off. The
// number of primitives therefore does not tell the flags apart; the layer kinds do.
TEST_F(RoutineTest, TheSlowRisingRingsShowOnlyForFlag0) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (int flag : {0, 1, 2}) {
            CTesEffect* effect = actor.LaunchEffect(248, 0.0f, 0.0f, 0.0f, 0.0f);
            // The routine is called directly because the entry of 248 passes flag 0 only, and the
            // other flags could not be reached through it.
            effect->EffectSlowRisingRings("effect\\ring_yellow.tga", flag);
            ASSERT_EQ(effect->m_primList.size(), 1u) << flag;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 41);
            EXPECT_FLOAT_EQ(p.m_curSize, 5.0f);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                if (flag != 0) {
                    EXPECT_EQ(layer.kind, 0) << "flag " << flag << " draws nothing";
                    continue;
                }
                EXPECT_EQ(layer.kind, 1);
                // All four layers start at the same tick here, unlike the staggered rings, whose
                // ticks lie 30 apart on the same primitive.
                EXPECT_EQ(layer.tick, 200);
                EXPECT_EQ(layer.arc, 360);
                EXPECT_FLOAT_EQ(layer.height, 120.0f);
                EXPECT_EQ(layer.angle, 90 * k);
                EXPECT_EQ(layer.alpha, 40);
                EXPECT_FLOAT_EQ(layer.radius, 6.0f + 0.5f * static_cast<float>(k));
                // The tilt falls by one degree per layer, 83, 82, 81 and 80, while the radius
                // grows from 6 to 7.5.
                EXPECT_EQ(layer.tilt, 83 - k);
                EXPECT_EQ(layer.param, 1);
            }
        }
    });
}

TEST_F(RoutineTest, TheRingConesStandAtTheTargetWithTheirRadiiByTheSecondVector) {
    // The first radius depends on whether the second vector's y is zero, not on its sign: 0 gives
    // 3.4, while -2 and 5 both give 2.4. The fade frame depends on the routine alone, 99 for the
    // fading cone and 0 for the other.
    const struct {
        bool fading;
        float secondY;
        float firstRadius;
        int fadeFrame;
    } cases[] = {
        {false, 0.0f, 3.4f, 0},
        {false, -2.0f, 2.4f, 0},
        {true, 0.0f, 3.4f, 99},
        {true, 5.0f, 2.4f, 99},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.fading ? 1205 : 552, 20.0f, -1.0f, 30.0f, 0.0f);
            const C3dVector second{1.0f, c.secondY, 2.0f};
            // The vector goes in through a message as a pointer cast to an integer, and it has to
            // arrive before the routine runs, because the routine picks the radii by it. The local
            // it points to lives until the end of the loop's turn.
            effect->HandleMsg(nullptr, EM_SET_VECTORS, 0, reinterpret_cast<std::intptr_t>(&second), 0);
            // The position is set to a spot that is not the owner's 3, so that a routine following
            // its owner would be noticed.
            effect->m_pos = C3dVector{7.0f, 0.0f, 7.0f};
            if (c.fading) {
                effect->EffectTargetRingConeFading();
            } else {
                effect->EffectTargetRingCone("effect\\ring_blue.tga");
            }
            EXPECT_FLOAT_EQ(effect->m_pos.x, 7.0f) << "the cone does not take the owner's place";
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 121);
            EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
            // The fading routine takes no texture argument, so for it this checks the texture it
            // chooses by itself.
            EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture("effect\\ring_blue.tga", 0));
            // The target given at the launch, 20 and 30, ends up as the primitive's offset, and
            // the second vector's y as its position offset. The effect's own position stays out of
            // it.
            EXPECT_FLOAT_EQ(p.m_offset.x, 20.0f);
            EXPECT_FLOAT_EQ(p.m_offset.z, 30.0f);
            EXPECT_FLOAT_EQ(p.m_posOffset.y, c.secondY);
            for (int k = 0; k < 3; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                EXPECT_EQ(layer.kind, 1);
                EXPECT_EQ(layer.arc, 315);
                EXPECT_EQ(layer.alpha, 0);
                // The three cones get lower, flatter and wider: heights 13, 11 and 9, tilts 55, 50
                // and 45, and radii 3.4, 3.6 and 3.8 when the first radius is 3.4.
                EXPECT_FLOAT_EQ(layer.height, 13.0f - 2.0f * static_cast<float>(k));
                EXPECT_EQ(layer.angle, 90 * k);
                EXPECT_EQ(layer.tilt, 55 - 5 * k);
                EXPECT_FLOAT_EQ(layer.radius, c.firstRadius + 0.2f * static_cast<float>(k));
                EXPECT_EQ(layer.param, c.fadeFrame);
            }
            EXPECT_EQ(p.m_scratch[3].kind, 0);
        }
    });
}

TEST_F(RoutineTest, TheOpenRingBeginsAgainUnderTheRestartRule) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(200, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        RunAt(*effect, 1);
        EXPECT_EQ(effect->m_primList.size(), 1u);
        // The duration is made short on purpose. Without this change the check for the endless
        // duration below could pass on a value that was there before the restart.
        effect->m_duration = 5;
        // One call at the restart frame must do three things: put the counter back to 0, launch
        // the ring a second time beside the first, and make the duration endless.
        RunAt(*effect, fx::kRestartFrame);
        EXPECT_EQ(effect->m_primList.size(), 2u) << "frame 0's work runs again";
        EXPECT_EQ(effect->m_stateCnt, 0);
        EXPECT_EQ(effect->m_duration, fx::kEndlessDuration);
    });
}

TEST_F(RoutineTest, TheCylinderPairsTakeTheirTexturesStylesAndSoundHeights) {
    const struct {
        int id;
        const char* first;
        const char* second;
        float size;
        const char* wave; // "" for none
        float height;
    } cases[] = {
        {367, "effect\\ring_white.tga", "effect\\ring_yellow.tga", 26.0f, "", 0.0f},
        {441, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 4.0f, "effect\\EF_BeginSpell.wav", -100.0f},
        {837, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 4.0f, "effect\\EF_BeginSpell.wav", -100.0f},
        {342, "effect\\ring_red.tga", "effect\\ring_red.tga", 10.0f, "effect\\EF_BeginSpell.wav", 0.0f},
        {454, "effect\\ring_black.tga", "effect\\ring_black.tga", 12.0f, "effect\\EF_BeginSpell.wav", 0.0f},
        {826, "effect\\ring_black.tga", "effect\\ring_black.tga", 12.0f, "", 0.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            std::vector<std::pair<std::string, float>> heard;
            // The sink holds a reference to this case's list, so it has to be taken out again
            // before the list goes out of scope. It is set before the launch, so a sound made by
            // the launch itself would be counted too.
            fx::SetWaveSink([&](const char* wave, float, float y, float) { heard.emplace_back(wave, y); });
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            RunAt(*effect, 1);
            // The sink is removed before the first assertion, since a failed one leaves the lambda
            // at once and would skip a later removal.
            fx::SetWaveSink({});
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 2u) << c.id;
            // The order of the pair counts: 367 must launch the white ring first and the yellow
            // one second. Two primitives after two frames also means that only one of the frames
            // launches.
            EXPECT_EQ(prims[0]->m_texList[0], g_TexMgr.GetTexture(c.first, 0)) << c.id;
            EXPECT_EQ(prims[1]->m_texList[0], g_TexMgr.GetTexture(c.second, 0)) << c.id;
            for (const CEffectPrim* p : prims) {
                EXPECT_EQ(p->m_primId, 30);
                EXPECT_FLOAT_EQ(p->m_curSize, c.size) << c.id;
            }
            // Effects of 60 frames or less raise their bands one after another.
            EXPECT_EQ(prims[0]->m_scratch[1].tick, effect->m_duration <= 60 ? -5 : 0) << c.id;
            if (*c.wave == '\0') {
                EXPECT_TRUE(heard.empty()) << c.id;
            } else {
                ASSERT_EQ(heard.size(), 1u) << c.id;
                EXPECT_EQ(heard[0].first, c.wave);
                // The same wave is heard at -100 for 441 and 837 and at 0 for 342 and 454, which
                // is why the height is kept along with the name.
                EXPECT_FLOAT_EQ(heard[0].second, c.height) << c.id;
            }
        }
    });
}

TEST_F(RoutineTest, ThePortalColumnSoundsHighAboveTheOwner) {
    // The portal column draws four random numbers for its bands. They do not matter for the sound,
    // so a constant stands in for a script.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        std::vector<float> heights;
        fx::SetWaveSink([&](const char*, float, float y, float) { heights.push_back(y); });
        CTesEffect* effect = actor.LaunchEffect(344, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        fx::SetWaveSink({});
        // Comparing the whole list checks the number of sounds as well as the height: exactly one,
        // at -150, where a negative y is up.
        EXPECT_EQ(heights, std::vector<float>{-150.0f});
    });
}

} // namespace
} // namespace fxtest
