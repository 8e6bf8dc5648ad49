// The ground-circle and disc routines: the circles' kinds and radii, the disc pairs, the
// fading ground discs with the restart rule, the burst ring's kinds and delays, the half
// disc turned to the camera, and the entries that call them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "actors/effect_maker.h"
#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Textures that several of the tables below share.
constexpr const char* kMjin = "effect\\mjin.tga";
constexpr const char* kMjin2 = "effect\\mjin2.tga";
constexpr const char* kPikapika = "effect\\pikapika2.bmp";
constexpr const char* kExplosive = "effect\\explosive_1_128.bmp";

// The effect's primitives of one id, in launch order.
std::vector<const CEffectPrim*> PrimsWithId(const CTesEffect& effect, int primId) {
    // The pointers still belong to the effect and are good only as long as it keeps its
    // primitives. An id the effect has not launched gives an empty list.
    std::vector<const CEffectPrim*> out;
    for (const CEffectPrim* p : effect.m_primList) {
        if (p->m_primId == primId) {
            out.push_back(p);
        }
    }
    return out;
}

bool HasTexture(const CEffectPrim& p, std::initializer_list<const char*> names) {
    // The count has to match exactly, so a primitive with one texture too many fails even when the
    // named ones are right.
    if (p.m_texCount != static_cast<int>(names.size())) {
        return false;
    }
    // The names are compared slot by slot, so their order matters.
    int slot = 0;
    for (const char* name : names) {
        if (p.m_texList[slot++] != g_TexMgr.GetTexture(name, 0)) {
            return false;
        }
    }
    return true;
}

void ExpectOnlyLayersInUse(const CEffectPrim& p, int inUse, const std::string& what) {
    // A primitive has four layers, and a kind of 1 marks one in use. With inUse at 2, layers 0 and
    // 1 must show 1 and layers 2 and 3 must show 0, so a layer switched on by mistake is caught
    // too.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.m_scratch[k].kind, k < inUse ? 1 : 0) << what << " layer " << k;
    }
}

// ---- Magic circles ----

TEST_F(RoutineTest, TheGroundCircleTakesItsLookAndRadiusFromItsKind) {
    // Only kinds 4 and 14 take the level as their radius, and only when it is above 0: 55 gives
    // 55, while 0 and -3 fall back to 40. Kinds 2 and 5 ignore a level of 55. Kind 7 gets the same
    // faint look as kind 1.
    const struct {
        int kind;
        int level;
        float scale;
        float radius;
        int spin;
        float height;
        int alpha;
    } cases[] = {
        {0, 0, 110.0f, 30.0f, 0, -0.5f, 200},   {1, 0, 110.0f, 30.0f, 358, -0.4f, 50},
        {2, 0, 110.0f, 40.0f, 0, -0.5f, 200},   {3, 0, 110.0f, 40.0f, 358, -0.4f, 50},
        {4, 0, 111.0f, 40.0f, 0, -0.5f, 250},   {4, -3, 111.0f, 40.0f, 0, -0.5f, 250},
        {4, 55, 111.0f, 55.0f, 0, -0.5f, 250},  {14, 0, 111.0f, 40.0f, 0, -0.5f, 250},
        {14, 70, 111.0f, 70.0f, 0, -0.5f, 250}, {5, 55, 112.0f, 30.0f, 0, -0.5f, 250},
        {2, 55, 110.0f, 40.0f, 0, -0.5f, 200},  {7, 0, 110.0f, 30.0f, 358, -0.4f, 50},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            const std::string what = "kind " + std::to_string(c.kind) + " level " + std::to_string(c.level);
            // Effect 687 only serves as a carrier here. Its own entry is not run; the routine is
            // called directly with each kind, so the list holds just the one circle from that
            // call.
            CTesEffect* effect = actor.LaunchEffect(687, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_param1 = static_cast<float>(c.level);
            // Cleared so that the 3.0 checked below can only come from the routine moving the
            // effect to its owner.
            effect->m_pos = C3dVector{};
            effect->EffectGroundCircle(kMjin, c.kind);
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << what << " follows its owner";
            ASSERT_EQ(effect->m_primList.size(), 1u) << what;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 26) << what;
            EXPECT_EQ(p.m_renderFlag, 5) << what;
            EXPECT_EQ(p.m_duration, effect->m_duration) << what;
            EXPECT_TRUE(HasTexture(p, {kMjin})) << what;
            EXPECT_FLOAT_EQ(p.m_curSize, c.scale) << what;
            ExpectOnlyLayersInUse(p, 1, what);
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
            EXPECT_EQ(layer.angle, c.spin) << what;
            EXPECT_FLOAT_EQ(layer.values[0], c.height) << what;
            EXPECT_EQ(layer.alpha, c.alpha) << what;
            // The kind travels to the primitive as a float, in the last value of the layer.
            EXPECT_FLOAT_EQ(layer.values[4], static_cast<float>(c.kind)) << what;
            // A second call on a later frame must leave the list at one circle.
            effect->m_stateCnt = 1;
            effect->EffectGroundCircle(kMjin, c.kind);
            EXPECT_EQ(effect->m_primList.size(), 1u) << what << ": frame 0 only";
        }
    });
}

// Runs the entries themselves instead of the routine, so this checks which kinds each id asks for.
// At level 25 the circles of 688 shrink to 25, while 695 asks for kind 5 and stays at 30. 687 at
// level 0 shows the fallback of 40.
TEST_F(RoutineTest, TheCircleEntriesLayTheirCirclesWithTheDispatchsKinds) {
    // Per id: the kinds (heights[4]) and radii of its circles, in launch order.
    const struct {
        int id;
        int level;
        std::vector<float> kinds;
        std::vector<float> radii;
        std::vector<int> alphas;
    } cases[] = {
        {650, 0, {0, 1}, {30, 30}, {200, 50}},
        {651, 0, {2, 3}, {40, 40}, {200, 50}},
        {687, 0, {4, 14, 4}, {40, 40, 40}, {250, 250, 250}},
        {688, 25, {4, 14, 4}, {25, 25, 25}, {250, 250, 250}},
        {695, 25, {5}, {30}, {250}},
    };
    // A fixed value for the random draws, so the entries can run their whole frame without a
    // script for each id.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // The level has to be in place before frame 0 runs, since the circles take their
            // radius from it when they are launched.
            effect->m_param1 = static_cast<float>(c.level);
            RunAt(*effect, 0);
            // Picks out the circles alone, because an entry may launch other primitives on the
            // same frame, as 650 does with its disc pair.
            const std::vector<const CEffectPrim*> circles = PrimsWithId(*effect, 26);
            ASSERT_EQ(circles.size(), c.kinds.size()) << c.id;
            for (std::size_t i = 0; i < circles.size(); ++i) {
                EXPECT_FLOAT_EQ(circles[i]->m_scratch[0].values[4], c.kinds[i]) << c.id << " circle " << i;
                EXPECT_FLOAT_EQ(circles[i]->m_scratch[0].radius, c.radii[i]) << c.id << " circle " << i;
                EXPECT_EQ(circles[i]->m_scratch[0].alpha, c.alphas[i]) << c.id << " circle " << i;
            }
        }
    });
}

// A map's effect source hands its effect the circles' size: the source's second value
// becomes the effect's float level, which the sized circle kinds take as their radius.
TEST_F(RoutineTest, AMapsMagicCircleSourceSizesTheCirclesOfItsEffect) {
    DrawsAlways(0);
    // One size that is used as it is and one of 0, which has to end in the circles' own radius of
    // 40.
    for (const float size : {55.0f, 0.0f}) {
        testsupport::MapFiles map = testsupport::MakeHillMap("fxmap", 4, 4);
        testsupport::RswObject source;
        source.type = 4;
        source.effect.name = "circle";
        source.effect.effectId = 688;
        source.effect.params[0] = 1.0f; // emits on its first step
        source.effect.params[1] = size;
        map.world.objects.push_back(source);
        RunOnMap(map, "fxmap.rsw", [&](CGameMode& mode) {
            // The emitter is found by its class among the world's objects. The source added above
            // is the one the test looks for.
            CEffectMaker* maker = nullptr;
            for (CGameObject* object : mode.GetWorld()->objects) {
                if (auto* found = dynamic_cast<CEffectMaker*>(object)) {
                    maker = found;
                }
            }
            ASSERT_NE(maker, nullptr) << "the map's source makes an emitter";
            // The test needs a player in the world and makes one if the map came up without it.
            if (mode.GetPlayer() == nullptr) {
                mode.GetWorld()->CreatePlayer();
            }
            ASSERT_NE(mode.GetPlayer(), nullptr);
            // The player stands exactly on the emitter, so the distance between them is 0 and
            // cannot be the reason for a missing effect.
            mode.GetPlayer()->m_pos = maker->m_pos;
            // A single step has to be enough for the effect to appear, since the source's first
            // value is 1.
            maker->OnProcess();
            ASSERT_EQ(maker->GetEffects().size(), 1u) << size;
            CTesEffect* effect = maker->GetEffects().front();
            // The level is not set by hand here, unlike in the tests above. It has to arrive from
            // the map through the emitter.
            RunAt(*effect, 0);
            const std::vector<const CEffectPrim*> circles = PrimsWithId(*effect, 26);
            ASSERT_EQ(circles.size(), 3u) << size;
            for (const CEffectPrim* circle : circles) {
                EXPECT_FLOAT_EQ(circle->m_scratch[0].radius, size > 0.0f ? size : 40.0f) << size;
            }
        });
    }
}

TEST_F(RoutineTest, Effect650LaysADenseAndAFaintCircleAndTheWideDiscPair) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(650, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        const std::vector<const CEffectPrim*> circles = PrimsWithId(*effect, 26);
        ASSERT_EQ(circles.size(), 2u);
        // The order matters: the dense circle with an alpha of 200 comes first with one texture,
        // the faint one with 50 second with the other.
        EXPECT_TRUE(HasTexture(*circles[0], {kMjin2}));
        EXPECT_TRUE(HasTexture(*circles[1], {kMjin}));
        const std::vector<const CEffectPrim*> discs = PrimsWithId(*effect, 28);
        ASSERT_EQ(discs.size(), 1u);
        const CEffectPrim& p = *discs.front();
        EXPECT_TRUE(HasTexture(p, {kPikapika}));
        EXPECT_EQ(p.m_renderFlag, 5);
        EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
        ExpectOnlyLayersInUse(p, 2, "wide pair");
        // The two layers of the pair lie half a turn apart, at 0 and 180. This wide pair has a
        // radius of 46 and an alpha of 25, against 200 for the pairs of the next test.
        for (int k = 0; k < 2; ++k) {
            EXPECT_FLOAT_EQ(p.m_scratch[k].radius, 46.0f) << k;
            EXPECT_EQ(p.m_scratch[k].tilt, 180 * k) << k;
            EXPECT_EQ(p.m_scratch[k].alpha, 25) << k;
            EXPECT_FLOAT_EQ(p.m_scratch[k].values[0], -1.0f) << k;
        }
        // The count is taken after frame 0 and covers all primitives of the effect, not only
        // circles and discs.
        const std::size_t launched = effect->m_primList.size();
        RunAt(*effect, 1);
        EXPECT_EQ(effect->m_primList.size(), launched) << "nothing after frame 0";
    });
}

// ---- Disc pairs ----

TEST_F(RoutineTest, TheTwinDiscTakesItsSizeAndRadiusFromItsKind) {
    // Three of the ids launch one pair; 881 launches two, the second wider at 24 and with a size
    // of 18. The texture is checked on the last pair alone.
    const struct {
        int id;
        std::vector<float> scales;
        std::vector<float> radii;
        const char* texture; // of the last pair
    } cases[] = {
        {201, {4.0f}, {15.0f}, kPikapika},
        {398, {4.0f}, {15.0f}, kPikapika},
        {680, {15.0f}, {15.0f}, kPikapika},
        {881, {17.0f, 18.0f}, {15.0f, 24.0f}, "effect\\cir0002.bmp"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            const std::vector<const CEffectPrim*> pairs = PrimsWithId(*effect, 28);
            ASSERT_EQ(pairs.size(), c.scales.size()) << c.id;
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const CEffectPrim& p = *pairs[i];
                const std::string what = std::to_string(c.id) + " pair " + std::to_string(i);
                // One bit more than the 5 of the wide pair of effect 650: 0x0D is 5 + 8.
                EXPECT_EQ(p.m_renderFlag, 0x0D) << what;
                EXPECT_FLOAT_EQ(p.m_curSize, c.scales[i]) << what;
                ExpectOnlyLayersInUse(p, 2, what);
                for (int k = 0; k < 2; ++k) {
                    EXPECT_FLOAT_EQ(p.m_scratch[k].radius, c.radii[i]) << what;
                    EXPECT_EQ(p.m_scratch[k].tilt, 180 * k) << what;
                    EXPECT_EQ(p.m_scratch[k].alpha, 200) << what;
                    EXPECT_FLOAT_EQ(p.m_scratch[k].values[0], -1.0f) << what;
                }
            }
            EXPECT_TRUE(HasTexture(*pairs.back(), {c.texture})) << c.id;
        }
    });
}

TEST_F(RoutineTest, TheTwinDiscAndTheGroundDiscLaunchAgainUnderTheRestartRule) {
    const int ids[] = {201, 335};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (int id : ids) {
            CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
            // An ordinary duration first, so that the endless one found after the restart must
            // have been set by the restart itself.
            effect->m_duration = 500;
            // Ticks between 0 and the restart frame launch nothing, so there is still one
            // primitive after all four.
            for (int tick : {0, 1, 2, 50}) {
                RunAt(*effect, tick);
            }
            EXPECT_EQ(effect->m_primList.size(), 1u) << id;
            // On this frame the routine puts the counter back to 0 and launches again within the
            // same call. The new primitive already carries the endless duration, so the effect's
            // own duration has to be changed before the launch. The first primitive stays in the
            // list beside it.
            RunAt(*effect, fx::kRestartFrame);
            EXPECT_EQ(effect->m_stateCnt, 0) << id;
            EXPECT_EQ(effect->m_duration, fx::kEndlessDuration) << id;
            EXPECT_EQ(effect->m_primList.size(), 2u) << id << " launches again";
            EXPECT_EQ(effect->m_primList.back()->m_duration, fx::kEndlessDuration) << id;
        }
    });
}

// ---- Ground discs ----

TEST_F(RoutineTest, TheGroundDiscRisesNineUnitsAndFadesByItsKind) {
    const struct {
        int id;
        int kind;
        const char* texture;
    } cases[] = {
        {335, 0, "effect\\poison_f.bmp"},
        {669, 1, "effect\\white02.bmp"},
        {673, 2, "effect\\white02.bmp"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Up is towards negative y, so nine units above an owner at -2 is -11. A height other than
        // 0 shows that the lift is counted from the owner and not from the ground.
        actor.m_pos.y = -2.0f;
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            EXPECT_FLOAT_EQ(effect->m_pos.y, -11.0f) << c.id << ": 9 units above the owner";
            const std::vector<const CEffectPrim*> discs = PrimsWithId(*effect, 72);
            ASSERT_EQ(discs.size(), 1u) << c.id;
            const CEffectPrim& p = *discs.front();
            EXPECT_EQ(p.m_renderFlag, 0x201) << c.id;
            EXPECT_EQ(p.m_duration, effect->m_duration) << c.id;
            EXPECT_TRUE(HasTexture(p, {c.texture})) << c.id;
            ExpectOnlyLayersInUse(p, 1, std::to_string(c.id));
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(layer.tick, 0) << c.id;
            EXPECT_FLOAT_EQ(layer.radius, 30.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.height, 0.0f) << c.id;
            // The disc starts out invisible, with its tick at 0 as well.
            EXPECT_EQ(layer.alpha, 0) << c.id;
            // The kind is handed to the primitive in this flag.
            EXPECT_EQ(layer.flags[10], c.kind) << c.id;
            // The lift does not add up. The next call starts from the owner's position again and,
            // launching nothing, leaves the effect there at -2.
            RunAt(*effect, 1);
            EXPECT_FLOAT_EQ(effect->m_pos.y, -2.0f) << c.id << ": the owner again on the next call";
        }
    });
}

TEST_F(RoutineTest, TheTintedGroundDiscPacksItsColourLowByteFirst) {
    // Red goes into the lowest byte, green into the next and blue into the third: 0x12, 0x34 and
    // 0x56 give 0x563412. Pure red is therefore 0x0000FF and pure blue 0xFF0000.
    const struct {
        int mode;
        std::uint8_t red, green, blue;
        std::uint32_t packed;
    } cases[] = {
        {0, 0x12, 0x34, 0x56, 0x563412u},
        {1, 255, 0, 0, 0x0000FFu},
        {3, 0, 0, 255, 0xFF0000u},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(335, 0.0f, 0.0f, 0.0f, 0.0f);
            // The routine launches on frame 0, so the counter is set by hand before the direct
            // call. Effect 335 is just the carrier, and its entry is not run.
            effect->m_stateCnt = 0;
            effect->EffectTintedGroundDisc(c.mode, c.red, c.green, c.blue);
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.mode;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 172) << c.mode;
            EXPECT_EQ(p.m_renderFlag, 0x201) << c.mode;
            EXPECT_TRUE(HasTexture(p, {"effect\\white02.bmp"})) << c.mode;
            // The top byte is masked out, so the test says nothing about what it holds.
            EXPECT_EQ(p.m_color & 0xFFFFFFu, c.packed) << c.mode;
            EXPECT_EQ(p.m_scratch[0].flags[10], c.mode) << c.mode;
            EXPECT_EQ(p.m_scratch[0].alpha, 0) << c.mode;
            ExpectOnlyLayersInUse(p, 1, "tinted");
            // The owner stands at height 0 here, so the same lift of nine units gives -9.
            EXPECT_FLOAT_EQ(effect->m_pos.y, -9.0f) << c.mode;
            // Frame 4 launches nothing and the restart frame below launches a second disc, the
            // same rule as for the plain ground disc.
            effect->m_stateCnt = 4;
            effect->EffectTintedGroundDisc(c.mode, c.red, c.green, c.blue);
            EXPECT_EQ(effect->m_primList.size(), 1u) << c.mode;
            effect->m_stateCnt = fx::kRestartFrame;
            effect->EffectTintedGroundDisc(c.mode, c.red, c.green, c.blue);
            EXPECT_EQ(effect->m_primList.size(), 2u) << c.mode << " launches again";
        }
    });
}

// ---- Burst ring ----

TEST_F(RoutineTest, TheBurstRingTakesItsSizeFromItsKindAndStartsAfterItsDelay) {
    // Kind 3 is the one that makes a random draw, for its height: a draw of 4 gives -9 and 11
    // gives -10. It also has a smaller radius of 13. Kind 6 gets the same size as kind 0.
    const struct {
        int kind;
        int delay;
        std::vector<int> draws;
        float scale;
        float radius;
        float height;
    } cases[] = {
        {0, -28, {}, 1.0f, 15.0f, -5.0f},    {1, -16, {}, 101.0f, 15.0f, -5.0f},    {2, -16, {}, 102.0f, 15.0f, -5.0f},
        {3, -10, {4}, 111.0f, 13.0f, -9.0f}, {3, -30, {11}, 111.0f, 13.0f, -10.0f}, {4, 0, {}, 113.0f, 15.0f, -5.0f},
        {10, 0, {}, 114.0f, 15.0f, -5.0f},   {6, 3, {}, 1.0f, 15.0f, -5.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            const std::string what = "kind " + std::to_string(c.kind) + " delay " + std::to_string(c.delay);
            CTesEffect* effect = actor.LaunchEffect(365, 0.0f, 0.0f, 0.0f, 0.0f);
            ScriptRandom(c.draws);
            effect->EffectBurstRing(kExplosive, c.delay, c.kind);
            // The script must be used up, so a kind 3 that skipped its draw would fail here.
            EXPECT_EQ(RandomLeft(), 0u) << what;
            ASSERT_EQ(effect->m_primList.size(), 1u) << what;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 88) << what;
            EXPECT_EQ(p.m_renderFlag, 5) << what;
            EXPECT_TRUE(HasTexture(p, {kExplosive})) << what;
            EXPECT_FLOAT_EQ(p.m_curSize, c.scale) << what;
            ExpectOnlyLayersInUse(p, 1, what);
            const PrimScratch& layer = p.m_scratch[0];
            // The delay becomes the layer's starting tick as it is. With -28 the ring has 28 ticks
            // to go before it reaches 0; a positive 3 starts beyond it.
            EXPECT_EQ(layer.tick, c.delay) << what;
            EXPECT_EQ(layer.tilt, 0) << what;
            EXPECT_EQ(layer.alpha, 0) << what;
            EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
            EXPECT_FLOAT_EQ(layer.values[0], c.height) << what;
        }
    });
}

TEST_F(RoutineTest, TheBurstRingEntriesLaunchTheirRingsOnFrameZeroAndSoundLater) {
    // Effect 799 launches six rings on the same frame, spaced by their delays alone, each 4 ticks
    // later than the one before: -10, -14 and so on down to -30. A sound tick of -1 means the row
    // makes no check on sounds.
    const struct {
        int id;
        std::vector<int> delays;
        float scale;
        const char* texture;
        int soundTick;
        const char* wave;
    } cases[] = {
        {365, {-28}, 1.0f, kExplosive, 3, "effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav"}, // "effect\프레셔.wav"
        {906, {-28}, 1.0f, kExplosive, 3, "effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav"},
        {930, {-28}, 1.0f, kExplosive, 3, "effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav"},
        {894, {0}, 113.0f, kExplosive, -1, ""},
        {905, {0}, 114.0f, kExplosive, -1, ""},
        {497, {-16}, 101.0f, "effect\\bbbb.bmp", -1, ""},
        {498, {-16}, 102.0f, "effect\\bbbb.bmp", -1, ""},
        {499, {-16}, 1.0f, "effect\\bbbb.bmp", -1, ""},
        {799, {-10, -14, -18, -22, -26, -30}, 111.0f, "effect\\thunder_ball_0006.bmp", 6, "effect\\wl_stasis.wav"},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Throws away whatever the launch itself may have played, so that only the sounds of
            // the ticks run below are compared.
            TakeSounds();
            RunAt(*effect, 0);
            const std::vector<const CEffectPrim*> rings = PrimsWithId(*effect, 88);
            ASSERT_EQ(rings.size(), c.delays.size()) << c.id;
            for (std::size_t i = 0; i < rings.size(); ++i) {
                EXPECT_EQ(rings[i]->m_scratch[0].tick, c.delays[i]) << c.id << " ring " << i;
                EXPECT_FLOAT_EQ(rings[i]->m_curSize, c.scale) << c.id << " ring " << i;
            }
            EXPECT_TRUE(HasTexture(*rings.back(), {c.texture})) << c.id;
            // Thirty more ticks, enough to reach the sounds on ticks 3 and 6 and to show that no
            // further rings come.
            for (int tick = 1; tick <= 30; ++tick) {
                RunAt(*effect, tick);
            }
            EXPECT_EQ(PrimsWithId(*effect, 88).size(), c.delays.size()) << c.id << ": frame 0 only";
            const std::string heard = TakeSounds();
            if (c.soundTick >= 0) {
                // A search that may match only at position 0, so the text has to begin with this
                // sound. Later ones may follow, such as the second sound of 906 on tick 25.
                EXPECT_EQ(heard.rfind(std::to_string(c.soundTick) + ":" + c.wave, 0), 0u) << c.id << ": " << heard;
            }
        }
    });
}

// ---- Half disc facing the camera ----

TEST_F(RoutineTest, TheCameraPlaneFacesTheCamerasLongitude) {
    // The facing is 360 less the camera's longitude, kept as a whole number: 90 gives 270 and 200
    // gives 160. A longitude of 0 stays at 360 and is not wrapped to 0, and 359.5 gives 1.
    const struct {
        float longitude;
        int facing;
    } cases[] = {{0.0f, 360}, {90.0f, 270}, {359.5f, 1}, {200.0f, 160}};
    for (const auto& c : cases) {
        RunInGame(
            [&](CGameMode& mode) {
                CGameActor& actor = AddActor(mode, 5);
                CTesEffect* effect = actor.LaunchEffect(410, 0.0f, 0.0f, 0.0f, 0.0f);
                RunAt(*effect, 0);
                ASSERT_EQ(effect->m_primList.size(), 1u) << c.longitude;
                const CEffectPrim& p = *effect->m_primList.front();
                EXPECT_EQ(p.m_primId, 93);
                EXPECT_EQ(p.m_renderFlag, 5);
                EXPECT_TRUE(HasTexture(p, {"effect\\alpha_center.tga"}));
                ExpectOnlyLayersInUse(p, 1, "plane");
                const PrimScratch& layer = p.m_scratch[0];
                // The layer holds the facing twice, in its tilt and in its param, and both have to
                // agree.
                EXPECT_EQ(layer.tilt, c.facing) << c.longitude;
                EXPECT_EQ(layer.param, c.facing) << c.longitude;
                EXPECT_EQ(layer.tick, 0);
                EXPECT_EQ(layer.alpha, 0);
                EXPECT_FLOAT_EQ(layer.radius, 50.0f);
                // An arc of 180 degrees starting from angle 0 is what makes it half a disc.
                EXPECT_EQ(layer.arc, 180);
                EXPECT_EQ(layer.angle, 0);
                // The plane is launched on frame 0 alone; the next frame adds no second one.
                RunAt(*effect, 1);
                EXPECT_EQ(effect->m_primList.size(), 1u);
            },
            c.longitude);
    }
}

TEST_F(RoutineTest, GroundDiscRoutinesGoOnWhenNoPrimitiveComes) {
    // Outside a game there is no world: every launch fails and the routines only follow.
    AllowUnscriptedDraws();
    for (int id : {201, 335, 365, 410, 650, 651, 669, 687, 695, 799, 881}) {
        // Built by hand without an owner or a launch, so the id and the duration that a launch
        // would have filled in are set here.
        CTesEffect effect;
        effect.m_effectId = id;
        effect.m_duration = 100;
        // Each routine has to cope with getting no primitive back. One that went on to fill in its
        // layers without checking would crash at this point.
        RunAt(effect, 0);
        EXPECT_TRUE(effect.m_primList.empty()) << id;
    }
    CTesEffect tinted;
    tinted.EffectTintedGroundDisc(1, 1, 2, 3);
    EXPECT_TRUE(tinted.m_primList.empty());
}

// ---- The entries with code of their own around these routines ----

TEST_F(RoutineTest, TheOwnCodeRowsAroundTheDiscRoutinesActOnTheirTicks) {
    // Effect 799 marks its owner on ticks 6 and 40 with flag 0x1 and the colour 0x0000FF. Tick 7
    // sets the colour to 0xFFFFFF with the flag clear, while 5 and 41 leave the owner alone. An
    // rgb of 0 stands for a colour that was not touched.
    const struct {
        int id;
        int tick;
        const char* sounds;
        unsigned flags; // the owner's effect flags afterwards
        DWORD rgb;      // the owner's colour afterwards (0: untouched)
    } cases[] = {
        {669, 0, "", 0, 0},
        {669, 1, "1:effect\\wideb.wav", 0, 0},
        {365, 3, "3:effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav", 0, 0}, // "effect\프레셔.wav"
        {906, 25, "25:effect\\LG_SHIELDPRESS.wav", 0, 0},
        {930, 22, "22:effect\\S\xB9\xD9\xB6\xF7\xC3\xA2.wav", 0, 0}, // "effect\S바람창.wav"
        {799, 5, "", 0, 0},
        {799, 6, "6:effect\\wl_stasis.wav", 0x1, 0x0000FF},
        {799, 7, "", 0, 0xFFFFFF},
        {799, 40, "", 0x1, 0x0000FF},
        {799, 41, "", 0, 0},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            // The rows share one actor, so its flags and colour are put back each time. Otherwise
            // the colour set on tick 6 of effect 799 would still be there in the rows after it.
            actor.m_effectFlags = 0;
            actor.m_color = 0xFF123456;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            TakeSounds();
            // Only this one tick is run on a fresh effect, so a row does not depend on what
            // earlier ticks would have done.
            RunAt(*effect, c.tick);
            const std::string what = std::to_string(c.id) + " at " + std::to_string(c.tick);
            EXPECT_EQ(TakeSounds(), c.sounds) << what;
            EXPECT_EQ(actor.m_effectFlags, c.flags) << what;
            // The starting colour 0x123456 differs from the colours the effects set, so an owner
            // left alone can be told from a recoloured one. The top byte is not compared.
            EXPECT_EQ(actor.m_color & 0xFFFFFFu, c.rgb == 0 ? 0x123456u : c.rgb) << what;
        }
    });
}

} // namespace
} // namespace fxtest
