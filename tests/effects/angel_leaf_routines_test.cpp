// The angel, falling-leaf, petal and stop-sign routines: which frames launch, the sprite
// each primitive gets, the values its layer starts with, and the entries that call them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/weather.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The two coordinates differ and neither is zero, so a routine that swaps x and z or stays at the
// origin gives values the checks reject.
constexpr float kX = 3.0f;
constexpr float kZ = 4.0f;

const std::string kAngel = FX_SPRITE_DIR "\xC3\xB5\xBB\xE7";                                       // "천사"
const std::string kWing = FX_SPRITE_DIR "\xC3\xB5\xBB\xE7\xB3\xAF\xB0\xB3";                        // "천사날개"
// The final digit 2 is written as \x32 on purpose: a hex escape takes every hex digit that
// follows, so a plain 2 after \xD0 would be read as part of that escape.
const std::string kFeather2 = FX_SPRITE_DIR "\xB1\xEA\xC5\xD0\x32";                                // "깃털2"
const std::string kDressAngel = FX_SPRITE_DIR "\xC7\xD1\xBA\xB9\xC3\xB5\xBB\xE7";                  // "한복천사"
const std::string kDressWing = FX_SPRITE_DIR "\xC7\xD1\xBA\xB9\xC3\xB5\xBB\xE7(\xB3\xAF\xB0\xB3)"; // "한복천사(날개)"
const std::string kMaple = FX_SPRITE_DIR "\xB4\xDC\xC7\xB3";                                       // "단풍"
const std::string kSakura = FX_SPRITE_DIR "sakura01";
const std::string kStop = FX_SPRITE_DIR "\xBD\xBA\xC5\xE9"; // "스톱"
const std::string kConfine = FX_SPRITE_DIR "cconfine";

class AngelLeafTest : public RoutineTest {
protected:
    // A sprite of its own (three actions of two motions) under every name the routines load.
    void WriteSprites() {
        for (const std::string& name :
             {kAngel, kWing, kFeather2, kDressAngel, kDressWing, kMaple, kSakura, kStop, kConfine}) {
            // Three actions are needed because the petal routines choose among actions 0, 1 and 2.
            WriteTinySprite(name, 3, 2);
        }
    }

    // Frames 0 .. ticks - 1 of a routine called directly: "frame:ids" as RoutineTest::Launches.
    static std::string LaunchesOf(CTesEffect& effect, int ticks, const std::function<void(CTesEffect&)>& call) {
        // Sets the counter, makes the call and lists the ids of the primitives that were added.
        // Frames without a launch are left out, so a result reads like "0:85 65:75 66:75".
        std::string out;
        for (int tick = 0; tick < ticks; ++tick) {
            const std::size_t before = effect.m_primList.size();
            effect.m_stateCnt = tick;
            call(effect);
            std::string ids;
            // New primitives are taken to be those past the old length. This holds as long as the
            // routine appends at the end and removes nothing during the call.
            for (auto it = std::next(effect.m_primList.begin(), static_cast<long>(before));
                 it != effect.m_primList.end(); ++it) {
                ids += (ids.empty() ? "" : ",") + std::to_string((*it)->m_primId);
            }
            if (!ids.empty()) {
                out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + ids;
            }
        }
        return out;
    }
};

// The resource names below the sprite folder ("" without one).
std::string BelowSpriteFolder(const char* name) {
    const std::string folder = "sprite\\";
    const std::string full = name != nullptr ? name : "";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix. A name without the folder comes back unchanged, and a null name was already
    // turned into an empty string.
    return full.rfind(folder, 0) == 0 ? full.substr(folder.size()) : full;
}
std::string SprName(const CEffectPrim& p) { return BelowSpriteFolder(p.GetSprName()); }
std::string ActName(const CEffectPrim& p) { return BelowSpriteFolder(p.GetActName()); }

// ---- Sprite names ----

// A primitive takes the action and the sprite of one base name, also one near the
// length the resources allow; a longer name is handed over whole, so that the resources
// refuse it rather than load the file of a shortened name.
TEST_F(AngelLeafTest, APrimitiveTakesTheActionAndSpriteOfItsWholeBaseName) {
    // Forty numbered folders give more than 350 characters. The first 240 of them serve as the
    // name that still has to be accepted.
    std::string longBase = FX_SPRITE_DIR;
    for (int i = 0; i < 40; ++i) {
        longBase += "folder" + std::to_string(i) + "\\";
    }
    longBase += "leaf";
    const std::string nearLimit = longBase.substr(0, 240);
    WriteSprites();
    WriteTinySprite(nearLimit, 1, 1);
    // A sprite is written under the full long name too, so the null names below don't come from a
    // missing file. The one under the 240 characters is a file that a shortened name could find.
    WriteTinySprite(longBase, 1, 1);
    RunInGame([&](CGameMode&) {
        for (const std::string& base : {kMaple, nearLimit}) {
            auto prim = std::make_unique<CEffectPrim>();
            fx::SetActionThenSprite(*prim, base.c_str());
            EXPECT_EQ(SprName(*prim), base + ".spr");
            EXPECT_EQ(ActName(*prim), base + ".act");
        }
        // A refused name must leave both the sprite and the action unset, rather than one of the
        // two.
        auto tooLong = std::make_unique<CEffectPrim>();
        fx::SetActionThenSprite(*tooLong, longBase.c_str());
        EXPECT_EQ(tooLong->GetSprName(), nullptr);
        EXPECT_EQ(tooLong->GetActName(), nullptr);
    });
}

// ---- Angel ----

TEST_F(AngelLeafTest, TheAngelLaunchesItsSpriteByKindAndRingsUnderTheStandingAngels) {
    const struct {
        // The table fixes launch frames, sprite, flags and height for each kind. Kinds 1 and 11
        // launch seven times, three frames apart; kinds 0 and 10 add the two rings; kind 5 has no
        // sprite and keeps flag value 1.
        int kind;
        const char* launches;
        std::string sprite; // "" : none
        int renderFlag;
        float lift;
    } cases[] = {
        {0, "0:85 65:75 66:75", kAngel, 5, 40.0f},
        {1, "0:85 3:85 6:85 9:85 12:85 15:85 18:85", kWing, 5, 40.0f},
        {3, "0:85", kFeather2, 5, 40.0f},
        {5, "0:85", "", 1, 40.0f},
        {10, "0:85 65:75 66:75", kDressAngel, 0x201, 30.0f},
        {11, "0:85 3:85 6:85 9:85 12:85 15:85 18:85", kDressWing, 5, 30.0f},
    };
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        actor.m_pos.y = -2.0f;
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(338, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr);
            // The effect is moved to the origin, so the owner's coordinates expected in the layer
            // show that the routine takes its place from the owner and not from the position set
            // here.
            effect->m_pos = C3dVector{};
            // Eighty frames reach past 65 and 66, where the rings appear, and past the last wing
            // on frame 18, so late extra launches would show up in the string.
            EXPECT_EQ(LaunchesOf(*effect, 80, [&](CTesEffect& e) { e.EffectAngel(c.kind, 7); }), c.launches) << c.kind;
            for (CEffectPrim* p : PrimsOf(*effect)) {
                const std::string what = "kind " + std::to_string(c.kind) + " prim " + std::to_string(p->m_primId);
                EXPECT_EQ(p->m_duration, 200) << what;
                // The rings share the duration of 200 but none of the sprite values, so they are
                // left to the next test.
                if (p->m_primId == 75) {
                    continue;
                }
                const PrimScratch& layer = p->m_scratch[0];
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_EQ(layer.tick, 0) << what;
                EXPECT_FLOAT_EQ(p->m_curSize, 1.0f) << what;
                EXPECT_FLOAT_EQ(layer.points[0].x, kX) << what;
                // Up is negative y. With the owner at -2, a lift of 40 gives -42 and a lift of 30
                // gives -32.
                EXPECT_FLOAT_EQ(layer.points[0].y, -2.0f - c.lift) << what;
                EXPECT_FLOAT_EQ(layer.points[0].z, kZ) << what;
                EXPECT_EQ(layer.flags[0], c.kind) << what;
                EXPECT_FLOAT_EQ(p->m_alpha, 0.0f) << what;
                EXPECT_EQ(p->m_renderFlag, c.renderFlag) << what;
                EXPECT_EQ(SprName(*p), c.sprite.empty() ? "" : c.sprite + ".spr") << what;
                EXPECT_EQ(ActName(*p), c.sprite.empty() ? "" : c.sprite + ".act") << what;
                EXPECT_EQ(p->m_isLoop, 1) << what;
                EXPECT_EQ(p->m_curAction, 0) << what;
                EXPECT_EQ(p->m_parts[0].pos.x, p->m_pos.x) << "the parts take the primitive's state";
                // One layer carries the sprite; a kind of 0 in the other three means they are
                // unused.
                for (int k = 1; k < 4; ++k) {
                    EXPECT_EQ(p->m_scratch[k].kind, 0) << what;
                }
            }
            // Each wing sprite remembers the frame it came on.
            std::vector<int> frames;
            // The start frame in flags[1] tells the seven wing sprites apart, since they are
            // otherwise launched with equal values. The kinds without wings have a single entry,
            // 0.
            for (CEffectPrim* p : PrimsOf(*effect)) {
                if (p->m_primId == 85) {
                    frames.push_back(p->m_scratch[0].flags[1]);
                }
            }
            const bool wings = c.kind == 1 || c.kind == 11;
            EXPECT_EQ(frames, wings ? std::vector<int>({0, 3, 6, 9, 12, 15, 18}) : std::vector<int>({0})) << c.kind;
        }
    });
}

TEST_F(AngelLeafTest, TheRingsUnderTheAngelAreEightBlueQuarterBands) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        CTesEffect* effect = actor.LaunchEffect(338, 0.0f, 0.0f, 0.0f, 0.0f);
        // Running just these two frames leaves the two rings as the effect's only primitives, so
        // they can be taken by index in launch order.
        for (int frame : {65, 66}) {
            effect->m_stateCnt = frame;
            effect->EffectAngel(0, 0);
        }
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        for (int ring = 0; ring < 2; ++ring) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(ring)];
            EXPECT_EQ(p.m_primId, 75);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture("effect\\ring_blue.tga"));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& band = p.m_scratch[k];
                EXPECT_EQ(band.kind, 1);
                EXPECT_EQ(band.tick, 0);
                // The four bands sit a quarter turn apart and the second ring is turned by 45
                // degrees, so its bands fall between those of the first. Band 3 of ring 1, for
                // example, starts at 270 + 45 = 315.
                EXPECT_EQ(band.angle, 90 * k + 45 * ring) << ring << " " << k;
                EXPECT_EQ(band.alpha, 0);
                EXPECT_FLOAT_EQ(band.height, 2.0f);
                EXPECT_FLOAT_EQ(band.radius, 2.0f);
                EXPECT_FLOAT_EQ(band.values[0], 1.0f);
                EXPECT_EQ(band.flags[0], 0);
            }
        }
    });
}

// ---- Leaves and petals ----

TEST_F(AngelLeafTest, AHundredLeavesFallOnTheEvenFramesBelow200AndComeAgainAfterARestart) {
    // Every random draw gives 0 here, because this test looks at when leaves come and not at the
    // values they get.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        CTesEffect* effect = actor.LaunchEffect(333, 0.0f, 0.0f, 0.0f, 0.0f);
        int launched = 0;
        for (int tick = 0; tick < 260; ++tick) {
            const std::size_t before = effect->m_primList.size();
            RunAt(*effect, tick);
            const int now = static_cast<int>(effect->m_primList.size() - before);
            // One leaf comes on each even frame from 0 to 198, which makes 100. The 60 frames
            // after that must add none.
            EXPECT_EQ(now, tick % 2 == 0 && tick < 200 ? 1 : 0) << tick;
            launched += now;
        }
        EXPECT_EQ(launched, 100);
        for (CEffectPrim* p : PrimsOf(*effect)) {
            EXPECT_EQ(p->m_primId, 40);
        }
        // On the restart frame the routine sets the counter back to 0, makes the duration endless
        // and goes on in the same call as frame 0. That is where the leaf beyond the hundred comes
        // from.
        effect->m_stateCnt = fx::kRestartFrame;
        effect->EffectFallingLeaves();
        EXPECT_EQ(effect->m_stateCnt, 0);
        EXPECT_EQ(effect->m_duration, fx::kEndlessDuration);
        EXPECT_EQ(effect->m_primList.size(), 101u) << "the restart runs frame 0's launch again";
    });
}

TEST_F(AngelLeafTest, EachLeafAndPetalTakesItsFallSizePlaceAndAngleFromItsDraws) {
    const struct {
        int id;
        // The draws are listed in the order the routine takes them: fall, size, x, z, then four
        // angles, with a ninth for the action in the petal rows. A changed order in the routine
        // would shift all later values.
        std::vector<int> draws;
        float fall;
        float size;
        // A place draw has 150 taken from it, so 0 gives -150, 299 gives 149 and 151 gives 1. The
        // height is 200 above the owner, thus -205 for an owner at -5.
        C3dVector start; // from the owner at (kX, -5, kZ)
        // Angles are taken modulo 360, which is why a draw of 370 is expected as 10 while 359
        // stays as it is.
        float angles[4];
        int mode;
        std::string sprite;
        // The petal action is the last draw modulo 3, so 2 stays 2 and 4 becomes 1. Leaves take no
        // such draw and use action 0.
        int action;
    } cases[] = {
        {333,
         {3, 5, 0, 299, 10, 370, 20, 359},
         0.15f,
         0.40f,
         {kX - 150, -205, kZ + 149},
         {10, 10, 20, 359},
         1,
         kMaple,
         0},
        {333, {4, 6, 150, 151, 0, 0, 0, 0}, 0.06f, 0.35f, {kX, -205, kZ + 1}, {0, 0, 0, 0}, 1, kMaple, 0},
        {163,
         {1, 5, 0, 299, 10, 370, 20, 359, 2},
         0.3f,
         0.27f,
         {kX - 150, -205, kZ + 149},
         {10, 10, 20, 359},
         0,
         kSakura,
         2},
        {163, {2, 6, 150, 151, 0, 0, 0, 0, 4}, 0.2f, 0.22f, {kX, -205, kZ + 1}, {0, 0, 0, 0}, 0, kSakura, 1},
    };
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        actor.m_pos.y = -5.0f;
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // The script is set after the launch and just before frame 0. The check that no draw
            // is left proves that the routine took exactly as many as the row lists.
            ScriptRandom(c.draws);
            RunAt(*effect, 0);
            ASSERT_EQ(RandomLeft(), 0u) << c.id;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(p.m_primId, 40);
            EXPECT_EQ(p.m_renderFlag, 1) << "no texture, the default flags";
            EXPECT_EQ(p.m_duration, fx::kEndlessDuration);
            EXPECT_EQ(layer.kind, 1);
            EXPECT_FLOAT_EQ(layer.height, c.fall) << c.id;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.id;
            EXPECT_FLOAT_EQ(layer.points[2].x, c.start.x) << c.id;
            EXPECT_FLOAT_EQ(layer.points[2].y, c.start.y) << c.id;
            EXPECT_FLOAT_EQ(layer.points[2].z, c.start.z) << c.id;
            for (int i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ(layer.values[i], c.angles[i]) << c.id << " angle " << i;
            }
            EXPECT_EQ(layer.flags[0], c.mode);
            EXPECT_FLOAT_EQ(p.m_alpha, 200.0f);
            // The alpha is compared on the first part as well as on the primitive. Setting it on
            // the primitive after the parts were filled would leave them with an old value.
            EXPECT_FLOAT_EQ(p.m_parts[0].alpha, 200.0f) << "the parts take the alpha";
            EXPECT_EQ(SprName(p), c.sprite + ".spr");
            EXPECT_EQ(ActName(p), c.sprite + ".act");
            EXPECT_EQ(p.m_curAction, c.action) << c.id;
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 0);
            }
        }
    });
}

TEST_F(AngelLeafTest, PetalsFallOnTheEvenFramesBelow300) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        CTesEffect* effect = actor.LaunchEffect(163, 0.0f, 0.0f, 0.0f, 0.0f);
        // The run goes 20 frames past the limit of 300. One petal on each even frame below it
        // gives 150, and a larger number would mean launches went on too long.
        for (int tick = 0; tick < 320; ++tick) {
            RunAt(*effect, tick);
        }
        EXPECT_EQ(effect->m_primList.size(), 150u);
    });
}

TEST_F(AngelLeafTest, ThePetalShowerSpreadsTwentyPetalsOnACircleAndFourArrowSounds) {
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        actor.m_pos.y = -1.0f;
        CTesEffect* effect = actor.LaunchEffect(618, 0.0f, 0.0f, 0.0f, 0.0f);
        std::string sounds;
        for (int tick = 0; tick < 25; ++tick) {
            // On frames 12 to 15 both a sound and a petal are due. The routine draws for the sound
            // first, so that number has to stand ahead of the petal's eight in the script.
            const bool sound = tick >= 12 && tick <= 15;
            const bool launch = tick < 20;
            std::vector<int> draws;
            if (sound) {
                draws.push_back(tick); // waves 1 + tick % 3
            }
            if (launch) {
                // In order these set the fall, the size, the angle on the circle, four layer
                // values and the action. On tick 5 the fall uses 5 % 3 = 2 and the size 5 % 6 = 5.
                draws.insert(draws.end(), {tick, tick, 30 * tick, 1, 2, 3, 4, tick});
            }
            ScriptRandom(draws);
            // The recorded sounds are labelled with this tick, which is where the 12 to 15 in the
            // expected string come from.
            m_tick = tick;
            effect->m_stateCnt = tick;
            effect->EffectPetalShower();
            ASSERT_EQ(RandomLeft(), 0u) << tick;
        }
        EXPECT_EQ(TakeSounds(),
                  "12:effect\\EF_FireArrow1.wav 13:effect\\EF_FireArrow2.wav 14:effect\\EF_FireArrow3.wav "
                  "15:effect\\EF_FireArrow1.wav");
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
            const PrimScratch& layer = p.m_scratch[0];
            // The drawn angle wraps at a full turn, so petal 13 has 390 and lands at 30. With
            // steps of 30 degrees there are twelve places, and petals 12 to 19 repeat those of 0
            // to 7.
            const int a = (30 * i) % 360;
            EXPECT_EQ(p.m_primId, 124);
            EXPECT_FLOAT_EQ(layer.height, 0.15f * static_cast<float>(2 + i % 3)) << i;
            // The size runs from 22/70 to 27/70 as i % 6 goes from 0 to 5, while the fall above
            // takes the values 0.3, 0.45 and 0.6.
            EXPECT_FLOAT_EQ(p.m_curSize, static_cast<float>(22 + i % 6) / 70.0f) << i;
            EXPECT_FLOAT_EQ(layer.points[2].x, kX + 8.0f * CosDeg(a)) << i;
            EXPECT_FLOAT_EQ(layer.points[2].y, -1.0f) << i;
            EXPECT_FLOAT_EQ(layer.points[2].z, kZ + 8.0f * SinDeg(a)) << i;
            EXPECT_FLOAT_EQ(layer.values[3], 4.0f);
            EXPECT_FLOAT_EQ(p.m_alpha, 250.0f);
            EXPECT_EQ(p.m_curAction, i % 3) << i;
            EXPECT_EQ(SprName(p), kSakura + ".spr");
            EXPECT_EQ(p.m_scratch[1].kind, 0);
        }
    });
}

// ---- Stop sign ----

TEST_F(AngelLeafTest, TheStopSignStandsAboveTheOwnerAndTheConfinementHoldsItsLastMotion) {
    const struct {
        int id;
        // The lift is measured from the owner at -3: the stop sign stands at -10, while the
        // confinement stays at the owner's own height.
        float lift;
        float alpha;
        std::string sprite;
        int delay;
        // Only the stop sign's animation loops. The confinement plays once, more slowly, and
        // carries the flag 0x800 in place of looping.
        int loop;
        unsigned flags;
    } cases[] = {
        {453, 7.0f, 200.0f, kStop, 4, 1, 0},
        {604, 0.0f, 100.0f, kConfine, 12, 0, 0x800},
    };
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        actor.m_pos.y = -3.0f;
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // A single primitive comes on frame 0 and none on the four frames after it. Its
            // duration is copied from the effect, as checked below, so the two are meant to last
            // equally long.
            EXPECT_EQ(Launches(*effect, 5), "0:51") << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(p.m_renderFlag, 0x201) << c.id;
            EXPECT_EQ(p.m_duration, effect->m_duration);
            EXPECT_EQ(layer.kind, 1);
            EXPECT_EQ(layer.tick, 0);
            EXPECT_FLOAT_EQ(layer.height, 0.0f);
            EXPECT_FLOAT_EQ(p.m_curSize, 1.0f);
            EXPECT_FLOAT_EQ(layer.points[2].x, kX);
            EXPECT_FLOAT_EQ(layer.points[2].y, -3.0f - c.lift) << c.id;
            EXPECT_FLOAT_EQ(layer.points[2].z, kZ);
            EXPECT_EQ(layer.flags[4], 1);
            EXPECT_FLOAT_EQ(p.m_alpha, c.alpha) << c.id;
            EXPECT_EQ(SprName(p), c.sprite + ".spr") << c.id;
            EXPECT_EQ(p.m_frameDelay, c.delay) << c.id;
            EXPECT_EQ(p.m_isLoop, c.loop) << c.id;
            EXPECT_EQ(p.m_flags, c.flags) << c.id;
            EXPECT_EQ(p.m_scratch[1].kind, 0);
        }
    });
}

// ---- The entries ----

TEST_F(AngelLeafTest, TheEntriesCallTheRoutinesWithTheirKinds) {
    const struct {
        int id;
        int ticks;
        // A suffix such as x4 counts equal ids launched on one frame. Effect 338 starts four
        // sprites on frame 0, and the single launches up to frame 18 are the further wings.
        const char* launches;
    } cases[] = {
        {338, 70, "0:85x4 3:85 6:85 9:85 12:85 15:85 18:85 65:75 66:75"},
        {582, 70, "0:85x2 3:85 6:85 9:85 12:85 15:85 18:85 65:75 66:75"},
        {453, 3, "0:51"},
        {604, 3, "0:51"},
        {333, 5, "0:40 2:40 4:40"},
        {163, 5, "0:40 2:40 4:40"},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kX, kZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(Launches(*effect, c.ticks), c.launches) << c.id;
        }
        // 582's hanbok angel and its wings; 338's angel, wings and two feathers.
        CTesEffect* hanbok = actor.LaunchEffect(582, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*hanbok, 0);
        std::vector<int> kinds;
        for (CEffectPrim* p : PrimsOf(*hanbok)) {
            // The launch strings show the same id 85 for every kind, so the kind is read from the
            // layer's first flag. The list also fixes the launch order: 582 starts its wings
            // before the angel.
            kinds.push_back(p->m_scratch[0].flags[0]);
        }
        EXPECT_EQ(kinds, (std::vector<int>{11, 10}));
        CTesEffect* angel = actor.LaunchEffect(338, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*angel, 0);
        kinds.clear();
        for (CEffectPrim* p : PrimsOf(*angel)) {
            kinds.push_back(p->m_scratch[0].flags[0]);
        }
        EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));
    });
}

TEST_F(AngelLeafTest, TheseIdsPlayOnTestmapThroughTheGameModesFrame) {
    AllowUnscriptedDraws();
    WriteSprites();
    const struct {
        int id;
        int primId;
        // The counts follow from frames 0 to 9. Leaves and petals come on the five even frames,
        // the shower on all ten, and 338 has four sprites at the start plus wings on frames 3, 6
        // and 9, making 7.
        int count; // after ten frames of one tick
    } cases[] = {{333, 40, 5}, {163, 40, 5}, {618, 124, 10}, {338, 85, 7}, {582, 85, 5}, {453, 51, 1}, {604, 51, 1}};
    RunOnMap(
        testsupport::MakeTestmap(), "testmap.rsw",
        [&](CGameMode& mode) {
            const C3dVector at = mode.GetWorld()->player->m_pos;
            CGameActor& actor = AddActor(mode, 700, at.x, at.z);
            for (const auto& c : cases) {
                CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
                ASSERT_NE(effect, nullptr) << c.id;
                for (int frame = 0; frame < 10; ++frame) {
                    Frame(mode, 1);
                }
                std::vector<CEffectPrim*> mine;
                for (CEffectPrim* p : Prims(mode)) {
                    // Earlier effects are still on the same actor, and some share an id: 333 and
                    // 163 both use 40, 338 and 582 both use 85. Checking the master keeps each
                    // count to its own effect.
                    if (p->m_primId == c.primId && p->m_master == effect) {
                        mine.push_back(p);
                    }
                }
                EXPECT_EQ(static_cast<int>(mine.size()), c.count) << c.id;
                EXPECT_EQ(effect->m_stateCnt, 10) << c.id;
                for (const CEffectPrim* p : mine) {
                    EXPECT_TRUE(std::isfinite(p->m_pos.x) && std::isfinite(p->m_pos.y) && std::isfinite(p->m_pos.z))
                        << c.id;
                }
                // A frame without a tick moves none of these on.
                Frame(mode, 0);
                EXPECT_EQ(effect->m_stateCnt, 10) << c.id;
                if (c.id == 333) {
                    // The first leaf has fallen for nine ticks since it started 200 above the owner.
                    const PrimScratch& first = mine.front()->m_scratch[0];
                    // Falling means a growing y, as up is negative. The leaf must have left its
                    // start at 200 above the player but not yet reached the player's height.
                    EXPECT_GT(first.points[2].y, at.y - 200.0f);
                    EXPECT_LT(first.points[2].y, at.y);
                }
            }
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
}

// The map's sakura weather and the weather's effect 333 start on the player and drop
// their petals and leaves through the game's frame.
TEST_F(AngelLeafTest, TheWeatherStartsPetalsAndLeavesOnThePlayer) {
    AllowUnscriptedDraws();
    WriteSprites();
    // The weather is a global that outlasts the test. It starts from a fresh value here and is
    // replaced again at the end, so no pointer to an effect of this game is carried into a later
    // test.
    g_Weather = CWeather();
    RunOnMap(
        testsupport::MakeTestmap(), "testmap.rsw",
        [&](CGameMode& mode) {
            CWorld& world = *mode.GetWorld();
            const struct {
                const char* how;
                std::function<void()> start;
                std::string sprite;
            } cases[] = {
                {"sakura", [] { g_Weather.ApplyForMap("testmap.rsw"); }, kSakura},
                {"333", [] { g_Weather.StartEffect333(); }, kMaple},
            };
            // The map has to be entered with its weather before ApplyForMap looks it up. The start
            // functions are stored in the table and run later in the loop, so adding it at this
            // point is early enough.
            g_Weather.AddMapWeather("testmap.rsw", "sakura");
            for (const auto& c : cases) {
                // The previous case's effect is dropped from the weather first, so the pointer
                // read after the start belongs to the new one.
                g_Weather.ForgetEffect();
                c.start();
                CTesEffect* effect = g_Weather.effect;
                ASSERT_NE(effect, nullptr) << c.how;
                EXPECT_EQ(effect->m_owner, world.player) << c.how;
                for (int frame = 0; frame < 6; ++frame) {
                    Frame(mode, 1);
                }
                int falling = 0;
                for (const CEffectPrim* p : Prims(mode)) {
                    // The sakura petals may still be falling when the second case runs, and both
                    // kinds use id 40. The master tells them apart; without it the count and the
                    // sprite check would mix the two.
                    if (p->m_master == effect && p->m_primId == 40) {
                        ++falling;
                        EXPECT_EQ(SprName(*p), c.sprite + ".spr") << c.how;
                    }
                }
                EXPECT_EQ(falling, 3) << c.how << ": frames 0, 2 and 4";
            }
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
    g_Weather = CWeather();
}

} // namespace
} // namespace fxtest
