// The scattered and rising pictures: what each id's entry launches on which ticks, the
// copies' values by routine and kind, and the pictures staying where they were launched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The manager gives the same pointer for a repeated name, as the standard launch test checks, so
// comparing pointers is enough to tell which picture a primitive got.
CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

// "유저인터페이스\item\" and the eight pictures of effect 820.
#define ITEM_DIR "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\"
// The order matters: the test for effect 820 compares primitive i with entry i and expects entry 6
// to be the smaller one. In C++ a hex escape also swallows any hex digits that follow it, so a
// name with a digit or a letter from a to f right after an escape has to be split into two
// literals.
const char* const kRingPictures[8] = {
    ITEM_DIR "\xB0\xA5\xBB\xF6\xB9\xDD\xC1\xF6.bmp",         // 갈색반지
    ITEM_DIR "\xB1\xDD\xB9\xDD\xC1\xF6.bmp",                 // 금반지
    ITEM_DIR "\xB1\xDD\xB9\xE6\xBF\xEF.bmp",                 // 금방울
    ITEM_DIR "\xB2\xC9\xB9\xDD\xC1\xF6.bmp",                 // 꽃반지
    ITEM_DIR "\xB3\xB0\xC0\xBA\xC6\xE6\xB4\xF8\xC6\xAE.bmp", // 낡은펜던트
    ITEM_DIR "\xB4\xAB\xB1\xB8\xBD\xBD\xB9\xDD\xC1\xF6.bmp", // 눈구슬반지
    ITEM_DIR "\xBB\xF3\xC0\xDA.bmp",                         // 상자
    ITEM_DIR "\xBC\xF6\xC1\xA6\xC3\xCA\xC4\xDD\xB7\xBF.bmp", // 수제초콜렛
};
#undef ITEM_DIR

const char* const kStrikeWave = "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav"; // "effect\복호격.wav"

// Builds the expected text in the format of TakeSounds: the same wave at ticks 1, 11, 21 and 31,
// with a space between entries.
std::string StrikeSounds() {
    std::string out;
    for (int tick : {1, 11, 21, 31}) {
        out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + kStrikeWave;
    }
    return out;
}

struct CensusRow {
    int id;
    const char* launches;
    // This is a string and not a pointer because StrikeSounds returns a temporary, and a pointer
    // into it would dangle once the table is built.
    std::string sounds;
};

// Forty ticks reach past the latest expected sound, at tick 35, and also show that nothing is
// launched after tick 0. The launch text counts primitives, not copies: "0:43x8" is eight
// primitives, and each of them holds several pictures in its scratch layers.
TEST_F(RoutineTest, EachScatterIdLaunchesItsCopiesOnTheFirstTickWithItsEntrysSounds) {
    const CensusRow rows[] = {
        {227, "0:43x20", "0:effect\\EF_Bash.wav 35:effect\\rog_intimidate.wav"},
        {798, "0:43x16", ""},
        {807, "0:43x20", "0:effect\\EF_Bash.wav 35:effect\\rog_intimidate.wav"},
        {810, "0:43x10", "25:effect\\triangle.wav"},
        {274, "0:43x30", "0:effect\\rog_steal coin.wav"},
        {495, "0:43x8", StrikeSounds()},
        {907, "0:43x8", "26:effect\\LG_PINPOINTATTACK.wav"},
        {627, "0:43x4", "21:effect\\\xB5\xF0\xBD\xBA\xBE\xCF.wav"}, // "effect\디스암.wav"
        {770, "0:43x8", StrikeSounds()},
        {820, "0:43x8", StrikeSounds()},
        {869, "0:43x4", StrikeSounds()},
    };
    DrawsAlways(3);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const CensusRow& row : rows) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Throws away what was heard during the launch, so the text read after the run holds
            // only the sounds of the ticks.
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 40), row.launches) << row.id;
            // The sounds are a by-product of the run in Launches, so they have to be read after
            // it.
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// With each draw answering 7, the three turns and values[2] all read 7, and the start tick is -18
// - 7 = -25. Eight primitives with four layers each make the 32 copies.
TEST_F(RoutineTest, Effect820ScattersItsEightPicturesAsThirtyTwoCopiesWithTheBoxSmaller) {
    DrawsAlways(7);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = actor.LaunchEffect(820, 20.0f, -6.0f, 30.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        // The target is copied before the routine runs, so the copies' points are compared with
        // the place given at launch.
        const C3dVector target = effect->m_targetPos;
        RunAt(*effect, 0);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 8u);
        int copies = 0;
        for (std::size_t i = 0; i < prims.size(); ++i) {
            const CEffectPrim& p = *prims[i];
            EXPECT_EQ(p.m_primId, 43);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, effect->m_duration);
            EXPECT_EQ(p.m_texList[0], Tex(kRingPictures[i])) << i;
            for (const PrimScratch& copy : p.m_scratch) {
                const std::string what = "picture " + std::to_string(i);
                copies += copy.kind == 1 ? 1 : 0;
                // Entry 6 is the box, drawn at size 4 while the other seven use 5.
                EXPECT_FLOAT_EQ(copy.values[1], i == 6 ? 4.0f : 5.0f) << what;
                EXPECT_EQ(copy.flags[0], 6) << what << ": mode 1 is the primitive's mode 6";
                EXPECT_EQ(copy.tick, -25) << what;
                EXPECT_FLOAT_EQ(copy.radius, 12.0f) << what;
                EXPECT_FLOAT_EQ(copy.values[0], 1.0f) << what;
                EXPECT_EQ(copy.alpha, 0) << what;
                EXPECT_FLOAT_EQ(copy.points[0].x, target.x) << what;
                EXPECT_FLOAT_EQ(copy.points[0].z, target.z) << what;
                EXPECT_EQ(copy.tilt, 7) << what;
                EXPECT_EQ(copy.arc, 7) << what;
                EXPECT_EQ(copy.angle, 7) << what;
                EXPECT_FLOAT_EQ(copy.values[2], 7.0f) << what;
            }
        }
        EXPECT_EQ(copies, 32);
    });
}

// Each copy uses five draws: the delay, then tilt, arc, angle and values[2]. The scripted numbers
// differ within a copy and between copies, so a swapped order would land in the wrong field. Copy
// 0 draws 29 and starts at -18 - 29 = -47, and copy 3 draws 26 and starts at -44.
TEST_F(RoutineTest, TheIconAndCoinScattersDrawTheDelayBeforeTheTurns) {
    const struct {
        int id;
        float size;
        int mode;
        std::uint8_t modeByte;
        // A mode of -1 marks the coin scatter, which takes only a texture; its size of 3.5, mode
        // byte 1 and growth 1.5 come from the routine itself. For the icon scatter, modes 0 and 3
        // give byte 2, mode 1 gives 6 and mode 7 stays 7.
        float growth;
    } cases[] = {
        {495, 9.0f, 0, 2, 1.0f}, {907, 9.0f, 7, 7, 1.0f},  {869, 6.0f, 1, 6, 1.0f},
        {495, 5.0f, 3, 2, 1.0f}, {274, 3.5f, -1, 1, 1.5f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                draws.insert(draws.end(), {29 - k, 10 * k + 1, 10 * k + 2, 10 * k + 3, 10 * k + 4});
            }
            ScriptRandom(draws);
            if (c.mode < 0) {
                effect->EffectCoinScatter("effect\\coin_a.bmp");
            } else {
                effect->EffectIconScatter("effect\\sword.bmp", c.size, c.mode);
            }
            // An empty script shows that the four copies used exactly the twenty draws.
            ASSERT_EQ(RandomLeft(), 0u);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& copy = p.m_scratch[k];
                const std::string what = std::to_string(c.id) + " copy " + std::to_string(k);
                EXPECT_EQ(copy.tick, -18 - (29 - k)) << what;
                EXPECT_EQ(copy.tilt, 10 * k + 1) << what;
                EXPECT_EQ(copy.arc, 10 * k + 2) << what;
                EXPECT_EQ(copy.angle, 10 * k + 3) << what;
                EXPECT_FLOAT_EQ(copy.values[2], 10.0f * k + 4.0f) << what;
                EXPECT_FLOAT_EQ(copy.values[1], c.size) << what;
                EXPECT_FLOAT_EQ(copy.values[0], c.growth) << what;
                EXPECT_EQ(copy.flags[0], c.modeByte) << what;
            }
        }
    });
}

// Here the delay is drawn after the four turn values, the reverse of the icon scatter, and kinds 3
// and 4 draw a mode as a sixth number. Kind 2 starts at minus twice its draw, so 25 gives -50.
// Kinds 0 and 3 start at -70 less the draw, so 29 gives -99. Kind 9 has no settings of its own and
// behaves like kind 0: a draw of 12 gives -82.
TEST_F(RoutineTest, TheTargetScatterSetsItsDelayModeAndSizeByKind) {
    const struct {
        int kind;
        const char* texture;
        int delayDraw;
        int modeDraw; // -1: no draw
        int tick;
        // Kinds 3 and 4 turn their mode draw into this byte: 2 gives 5 and 0 gives 3. The other
        // kinds have a fixed byte.
        std::uint8_t modeByte;
        float size;
    } cases[] = {
        {2, "effect\\white01.bmp", 25, -1, -50, 2, 2.5f}, {2, "effect\\white01.bmp", 0, -1, 0, 2, 2.5f},
        {3, "effect\\white01.bmp", 29, 2, -99, 5, 4.0f},  {4, "effect\\white03.bmp", 19, 0, -49, 3, 3.0f},
        {0, "effect\\white01.bmp", 0, -1, -70, 0, 3.5f},  {9, "effect\\white01.bmp", 12, -1, -82, 0, 3.5f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(227, 0.0f, 0.0f, 0.0f, 0.0f);
            // A target away from the actor shows that the copies take their place from the target
            // point and not from the owner.
            effect->m_targetPos = C3dVector{8.0f, -2.0f, 9.0f};
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                draws.insert(draws.end(), {100 + k, 200 + k, 300 + k, 50 + k, c.delayDraw});
                if (c.modeDraw >= 0) {
                    draws.push_back(c.modeDraw);
                }
            }
            ScriptRandom(draws);
            effect->EffectTargetScatter(c.kind);
            // Kinds with a mode draw need 24 numbers and the others 20, so one draw too few shows
            // up here as a leftover.
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 43);
            EXPECT_EQ(p.m_texList[0], Tex(c.texture)) << c.kind;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& copy = p.m_scratch[k];
                const std::string what = "kind " + std::to_string(c.kind) + " copy " + std::to_string(k);
                EXPECT_EQ(copy.kind, 1) << what;
                EXPECT_EQ(copy.tilt, 100 + k) << what;
                EXPECT_EQ(copy.arc, 200 + k) << what;
                EXPECT_EQ(copy.angle, 300 + k) << what;
                EXPECT_FLOAT_EQ(copy.values[2], 50.0f + k) << what;
                EXPECT_EQ(copy.tick, c.tick) << what;
                EXPECT_EQ(copy.flags[0], c.modeByte) << what;
                EXPECT_FLOAT_EQ(copy.values[1], c.size) << what;
                EXPECT_FLOAT_EQ(copy.values[0], 1.5f) << what;
                EXPECT_FLOAT_EQ(copy.radius, 12.0f) << what;
                EXPECT_FLOAT_EQ(copy.points[0].x, 8.0f) << what;
                EXPECT_FLOAT_EQ(copy.points[0].y, -2.0f) << what;
                EXPECT_FLOAT_EQ(copy.points[0].z, 9.0f) << what;
            }
        }
    });
}

// The lift must be applied once per effect, not once per primitive or call. Up is negative y: an
// owner at -5 gives -14 with a lift of 9 and -17 with 12.
TEST_F(RoutineTest, TheScattersStayWhereTheyWereLaunchedAboveTheOwner) {
    // Ids whose entries play no sound that moves the effect after the first tick; the icon
    // scatter is called on its own.
    const struct {
        int id;
        bool direct;
        float lift;
    } cases[] = {{227, false, 9.0f}, {810, false, 9.0f}, {798, false, 9.0f}, {274, false, 12.0f}, {495, true, 12.0f}};
    DrawsAlways(1);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            actor.m_pos = C3dVector{3.0f, -5.0f, 4.0f};
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            const auto run = [&](int tick) {
                if (c.direct) {
                    // The scatter is called without RunAt here, so the frame counter it tests has
                    // to be set by hand.
                    effect->m_stateCnt = tick;
                    effect->EffectIconScatter("effect\\sword.bmp", 9.0f, 0);
                    // A second scatter on the same effect and frame would show a doubled lift as
                    // -29 instead of -17.
                    effect->EffectIconScatter("effect\\shield.bmp", 5.0f, 0);
                } else {
                    RunAt(*effect, tick);
                }
            };
            run(0);
            EXPECT_FLOAT_EQ(effect->m_pos.y, -5.0f - c.lift) << c.id << " lifted once, however many copies";
            // The owner moves far away after the first tick. Later ticks must neither follow it
            // nor launch again, so both the position and the primitive count have to stay as they
            // were.
            actor.m_pos = C3dVector{40.0f, -20.0f, 50.0f};
            const std::size_t launched = effect->m_primList.size();
            for (int tick = 1; tick < 40; ++tick) {
                run(tick);
            }
            EXPECT_EQ(effect->m_primList.size(), launched) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.y, -5.0f - c.lift) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.z, 4.0f) << c.id;
        }
    });
}

// A copy with a negative start tick waits that many frames before it is drawn. A draw of 25 with
// kind 2 gives 50, and 29 with kind 0 gives 70 + 29 = 99. The window allows a few frames beyond
// the exact count.
TEST_F(RoutineTest, TheTargetScatterShowsKindTwoWithinFiftyFramesAndWaitsSeventyForKindZero) {
    const struct {
        int id;
        int draw; // every draw of the random source
        int earliest;
        int latest;
    } cases[] = {
        {798, 25, 50, 53}, // kind 2: 2 x (25 % 26) = 50 frames
        {798, 0, 1, 3},
        {227, 0, 70, 73},   // kind 0: 70 frames
        {227, 29, 99, 102}, // and 29 more
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            DrawsAlways(c.draw);
            CTesEffect* effect = actor.LaunchEffect(c.id, 10.0f, -5.0f, 10.0f, 0.0f);
            ASSERT_NE(effect, nullptr);
            int firstDrawn = 0;
            // The limit of 110 lies beyond the latest expected frame, 102. If the picture never
            // appears, firstDrawn stays 0 and the lower bound fails.
            for (int frame = 1; frame <= 110 && firstDrawn == 0; ++frame) {
                Frame(mode, 1);
                // The space after the number keeps ids that merely begin with 43 from matching.
                if (Trace(mode).find("prim 43 ") != std::string::npos) {
                    firstDrawn = frame;
                }
            }
            EXPECT_GE(firstDrawn, c.earliest) << c.id << " draw " << c.draw;
            EXPECT_LE(firstDrawn, c.latest) << c.id << " draw " << c.draw;
            for (CEffectPrim* p : PrimsOf(*effect)) {
                p->m_duration = 0; // the next case starts clear
            }
            // This frame lets the expired primitives go; otherwise the next case could find them
            // in its trace and report a picture too early.
            Frame(mode, 1);
        }
    });
}

// The first draw is the turn and goes unchanged into arc. Only kind 4 makes a second draw, which
// raises the start above -115: 55 gives -170 and 0 gives -115, the height that kind 0 has without
// a draw. Kinds 1 to 3 share radius, height and scheme 9 and differ in the sub-scheme.
TEST_F(RoutineTest, TheRisingIconStartsItsPictureByKind) {
    const struct {
        int kind;
        std::vector<int> draws; // the turn, then kind 4's height
        float radius;
        float startY;
        std::uint8_t scheme;
        std::uint8_t subScheme;
    } cases[] = {
        {0, {40}, 12.0f, -115.0f, 7, 0}, {1, {41}, 8.0f, -80.0f, 9, 1},       {2, {42}, 8.0f, -80.0f, 9, 3},
        {3, {43}, 8.0f, -80.0f, 9, 4},   {4, {44, 55}, 14.0f, -170.0f, 7, 0}, {4, {45, 0}, 14.0f, -115.0f, 7, 0},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(365, 0.0f, 0.0f, 0.0f, 0.0f);
            ScriptRandom(c.draws);
            effect->EffectRisingIcon("effect\\shield.bmp", c.kind);
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            const std::string what = "kind " + std::to_string(c.kind);
            EXPECT_EQ(p.m_primId, 87);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            EXPECT_EQ(p.m_texList[0], Tex("effect\\shield.bmp"));
            const PrimScratch& picture = p.m_scratch[0];
            EXPECT_EQ(picture.kind, 1) << what;
            EXPECT_EQ(picture.arc, c.draws[0]) << what;
            EXPECT_FLOAT_EQ(picture.radius, c.radius) << what;
            EXPECT_FLOAT_EQ(picture.values[1], 3.0f) << what;
            EXPECT_FLOAT_EQ(picture.points[2].y, c.startY) << what;
            // The start height is stored in two points, and both have to agree for the picture to
            // begin where the routine placed it.
            EXPECT_FLOAT_EQ(picture.points[1].y, c.startY) << what << ": where the primitive reads the start";
            EXPECT_EQ(picture.flags[2], c.scheme) << what;
            EXPECT_EQ(picture.flags[3], c.subScheme) << what;
            EXPECT_EQ(picture.flags[4], c.kind) << what;
            // The other three layers are switched on but have alpha 0, so they start out
            // invisible.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 1) << what;
                EXPECT_EQ(p.m_scratch[k].alpha, 0) << what;
            }
            // Running the effect's entry on tick 1 must add nothing, which leaves the single
            // picture launched above.
            RunAt(*effect, 1);
            EXPECT_EQ(effect->m_primList.size(), 1u) << "frame 0 only";
        }
    });
}

// Runs the entry through real game frames. The first frame launches the picture, and the second
// steps it before its height is read.
TEST_F(RoutineTest, TheRisingIconComesDownFromAboveTheOwnerThroughTheGameFrame) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = actor.LaunchEffect(906, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        Frame(mode, 1);
        CEffectPrim* picture = nullptr;
        for (CEffectPrim* p : Prims(mode)) {
            if (p->m_primId == 87) {
                picture = p;
            }
        }
        ASSERT_NE(picture, nullptr);
        Frame(mode, 1);
        const float first = picture->m_scratch[0].points[0].y;
        // Smaller y is higher up, so the picture must start below the owner's y minus 100 in value
        // and then grow towards it.
        EXPECT_LT(first, actor.m_pos.y - 100.0f) << "starts over a hundred units up";
        // Ten frames are enough to see the direction; the test does not follow the picture to the
        // ground.
        for (int i = 0; i < 10; ++i) {
            Frame(mode, 1);
        }
        EXPECT_GT(picture->m_scratch[0].points[0].y, first) << "and comes down";
    });
}

} // namespace
} // namespace fxtest
