// The guard, wing, magic-ring and beam routines: the guard planes' kinds, the wings, the
// rings' launch frames and band angles, and the beams finding their actor by the id the
// effect carries (a large id, the player's own id, an id nobody has).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/str_writer.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches skill effects on actors inside a running game mode, steps them to chosen frame counts
// and reads back the primitives and sounds they produced. An effect keeps its primitives in
// m_primList, and the settings under test sit in up to four scratch layers per primitive. Some
// tests drive the effect's whole entry with RunAt or Frame, while others set m_stateCnt by hand
// and call one routine directly, which separates what the routine decides from what its entry
// decides. Sounds pile up in the fixture until TakeSounds empties them, so the tests drain them
// before the step they want to measure.
constexpr const char* kGuardK = "effect\\guardK.tga";
constexpr const char* kAlphaCenter = "effect\\alpha_center.tga";
constexpr const char* kCloud = "effect\\cloud11.tga";
// "effect\소울 체인지.wav"
constexpr const char* kSoulChangeWave = "effect\\\xBC\xD2\xBF\xEF \xC3\xBC\xC0\xCE\xC1\xF6.wav";

// Keeps the order of m_primList, which the ring test relies on when it takes index 0 as the ring
// at 0 degrees and index 1 as the one at 45. The pointers are the list's own, not copies, so they
// hold only as long as those primitives live.
std::vector<const CEffectPrim*> PrimsWithId(const CTesEffect& effect, int primId) {
    std::vector<const CEffectPrim*> out;
    for (const CEffectPrim* p : effect.m_primList) {
        if (p->m_primId == primId) {
            out.push_back(p);
        }
    }
    return out;
}

bool HasTextures(const CEffectPrim& p, std::initializer_list<const char*> names) {
    // The count is compared first, so the slot index below cannot run past the textures the
    // primitive really has, and a surplus texture fails the check too.
    if (p.m_texCount != static_cast<int>(names.size())) {
        return false;
    }
    int slot = 0;
    for (const char* name : names) {
        // Compares texture pointers slot by slot, so the order of the names matters and the
        // texture manager has to hand out the same pointer for the same name.
        if (p.m_texList[slot++] != g_TexMgr.GetTexture(name, 0)) {
            return false;
        }
    }
    return true;
}

// A layer in use has kind 1 and an idle one kind 0, and the used ones must come first. With inUse
// 2, layers 0 and 1 must read 1 while layers 2 and 3 must read 0.
void ExpectOnlyLayersInUse(const CEffectPrim& p, int inUse, const std::string& what) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.m_scratch[k].kind, k < inUse ? 1 : 0) << what << " layer " << k;
    }
}

// ---- Guard planes and wings ----

TEST_F(RoutineTest, TheGuardPlanesTurnByTheirKindAndSoundOnFrameZero) {
    // The five guardK rows share textures, height and sound and differ only in mode, which takes
    // 0, 2, 3, 4 and 5. Mode 1 belongs to the two rows with their own texture, a height of 10 and
    // another sound.
    const struct {
        int id;
        const char* texture;
        const char* glow;
        float maxHeight;
        int mode; // pointFlags[0]
        const char* wave;
    } cases[] = {
        {336, kGuardK, "effect\\guardK2.tga", 7.8f, 0, "effect\\aegis_guard.wav"},
        {675, kGuardK, "effect\\guardK2.tga", 7.8f, 2, "effect\\aegis_guard.wav"},
        {1032, kGuardK, "effect\\guardK2.tga", 7.8f, 3, "effect\\aegis_guard.wav"},
        {1149, kGuardK, "effect\\guardK2.tga", 7.8f, 4, "effect\\aegis_guard.wav"},
        {1600, kGuardK, "effect\\guardK2.tga", 7.8f, 5, "effect\\aegis_guard.wav"},
        {496, "effect\\a01.bmp", "effect\\a01.bmp", 10.0f, 1, "effect\\black_maximize_power_sword_bic.wav"},
        {782, "effect\\\xBC\xBA\xC3\xBC\xB0\xAD\xBA\xB9.tga", "effect\\a01.bmp", 10.0f, 1, // "effect\성체강복.tga"
         "effect\\black_maximize_power_sword_bic.wav"},
    };
    // Pins the random draws to one value, so entries that draw numbers besides launching their
    // plane behave the same on each run.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Drops whatever the launch itself sounded, so the next reading holds frame 0 alone.
            TakeSounds();
            RunAt(*effect, 0);
            // Searching backwards from position 0 can match only at position 0, so this is a
            // starts-with test: the wave must be the first sound of frame 0, and other sounds may
            // follow it.
            EXPECT_EQ(TakeSounds().rfind(std::string("0:") + c.wave, 0), 0u) << c.id;
            const std::vector<const CEffectPrim*> planes = PrimsWithId(*effect, 61);
            // A failed ASSERT returns from the lambda, which keeps front() below from being called
            // on an empty vector.
            ASSERT_EQ(planes.size(), 1u) << c.id;
            const CEffectPrim& p = *planes.front();
            EXPECT_EQ(p.m_renderFlag, 5) << c.id;
            EXPECT_EQ(p.m_duration, effect->m_duration) << c.id;
            // Slot 0 holds the plane's texture and slot 1 its glow. Effect 496 names the same
            // bitmap twice and must still fill both slots.
            EXPECT_TRUE(HasTextures(p, {c.texture, c.glow})) << c.id;
            EXPECT_FLOAT_EQ(p.m_curSize, 11.0f) << c.id;
            ExpectOnlyLayersInUse(p, 1, std::to_string(c.id));
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(layer.tick, 0) << c.id;
            EXPECT_FLOAT_EQ(layer.height, c.maxHeight) << c.id;
            EXPECT_EQ(layer.alpha, 0) << c.id;
            EXPECT_FLOAT_EQ(layer.radius, 1.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.values[0], 0.0f) << c.id;
            EXPECT_EQ(layer.flags[0], c.mode) << c.id;
            for (int tick = 1; tick < 5; ++tick) {
                RunAt(*effect, tick);
            }
            // The effect has now run frames 0 to 4, so a routine that launched on each frame would
            // leave five planes here.
            EXPECT_EQ(PrimsWithId(*effect, 61).size(), 1u) << c.id << ": frame 0 only";
            EXPECT_EQ(TakeSounds().find("aegis"), std::string::npos) << c.id;
        }
    });
}

// Calls the routine directly with kinds that the entries in the test above don't lead to. Kinds 1,
// 6 and -2 fall back to mode 0, while 5 shows that a known kind still comes through as its own
// mode.
TEST_F(RoutineTest, TheAegisGuardOfAKindNoEntryPassesKeepsItsPlaneStill) {
    const struct {
        int kind;
        int mode;
    } cases[] = {{1, 0}, {6, 0}, {-2, 0}, {5, 5}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(336, 0.0f, 0.0f, 0.0f, 0.0f);
            // The entry is never run on this effect, so the single primitive expected below can
            // come only from this call.
            effect->EffectAegisGuard(kGuardK, c.kind);
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.kind;
            EXPECT_EQ(effect->m_primList.front()->m_scratch[0].flags[0], c.mode) << c.kind;
        }
    });
}

TEST_F(RoutineTest, TheWingsSpreadTwoLayersOnFrameZero) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(345, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        const CEffectPrim& p = *effect->m_primList.front();
        EXPECT_EQ(p.m_primId, 76);
        EXPECT_EQ(p.m_renderFlag, 5);
        EXPECT_TRUE(HasTextures(p, {"effect\\wing003.bmp"}));
        EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
        // Both wings live in one primitive, as layers 0 and 1, rather than in two primitives of
        // one layer each.
        ExpectOnlyLayersInUse(p, 2, "wings");
        // The two layers start out with identical values, so the same expectations serve for both.
        for (int k = 0; k < 2; ++k) {
            const PrimScratch& layer = p.m_scratch[k];
            EXPECT_EQ(layer.tick, 0) << k;
            EXPECT_FLOAT_EQ(layer.height, 10.0f) << k;
            EXPECT_FLOAT_EQ(layer.radius, 2.0f) << k;
            EXPECT_FLOAT_EQ(layer.values[0], -8.0f) << k;
            EXPECT_EQ(layer.angle, 0) << k;
            EXPECT_EQ(layer.arc, 0) << k;
            EXPECT_EQ(layer.alpha, 200) << k;
            EXPECT_EQ(layer.tilt, 0) << k;
        }
        // Frame 1 must not add a second pair of wings to the one from frame 0.
        RunAt(*effect, 1);
        EXPECT_EQ(effect->m_primList.size(), 1u);
    });
}

// ---- Magic rings ----

TEST_F(RoutineTest, TheMagicRingsLayEightBandsOnTheirFrame) {
    // A launch is written as frame, primitive id and count, so "5:75x2" means that two primitives
    // 75 appear on frame 5. The tick counts run past that frame (10 for frame 5, 20 for frame 15),
    // so a late or repeated launch would show up in the string as well.
    const struct {
        int id;
        int ticks;
        const char* launches; // of primitive 75
        const char* texture;
        float scale;
        float maxHeight;
        int mode;
        const char* sounds;
    } cases[] = {
        {337, 10, "5:75x2", "effect\\magic_green.tga", 9.0f, 2.0f, 0, ""},
        {834, 10, "5:75x2", "effect\\magic_green.tga", 9.0f, 2.0f, 0, ""},
        {590, 20, "15:75x2", "effect\\magic_blue.tga", 4.0f, 1.5f, 0, ""},
        {444, 10, "0:75x2", "effect\\magic_blue.tga", 4.0f, 0.0f, 1,
         "0:effect\\T_\xC8\xBF\xB0\xFA\xC0\xBD"
         "1.wav"}, // "effect\T_효과음1.wav"
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            TakeSounds();
            EXPECT_EQ(Launches(*effect, c.ticks), c.launches) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            const std::vector<const CEffectPrim*> rings = PrimsWithId(*effect, 75);
            ASSERT_EQ(rings.size(), 2u) << c.id;
            // Each ring is one primitive that uses its four layers as bands, so two rings give the
            // eight bands.
            for (int r = 0; r < 2; ++r) {
                const CEffectPrim& p = *rings[static_cast<std::size_t>(r)];
                EXPECT_EQ(p.m_renderFlag, 5) << c.id;
                EXPECT_EQ(p.m_duration, effect->m_duration) << c.id;
                EXPECT_TRUE(HasTextures(p, {c.texture})) << c.id;
                EXPECT_FLOAT_EQ(p.m_curSize, c.scale) << c.id;
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& layer = p.m_scratch[k];
                    const std::string what =
                        std::to_string(c.id) + " ring " + std::to_string(r) + " band " + std::to_string(k);
                    EXPECT_EQ(layer.kind, 1) << what;
                    EXPECT_EQ(layer.tick, 0) << what;
                    EXPECT_EQ(layer.alpha, 0) << what;
                    EXPECT_FLOAT_EQ(layer.radius, 2.0f) << what;
                    EXPECT_FLOAT_EQ(layer.values[0], 1.0f) << what;
                    // Ring 0 puts its bands at 0, 90, 180 and 270 degrees and ring 1 at 45, 135,
                    // 225 and 315, so together they stand 45 degrees apart all the way round.
                    EXPECT_EQ(layer.angle, 45 * r + 90 * k) << what;
                    EXPECT_FLOAT_EQ(layer.height, c.maxHeight) << what;
                    // Effect 444 is the row with mode 1, and it also starts from a maximum height
                    // of 0 where the others have 1.5 or 2.
                    EXPECT_EQ(layer.flags[0], c.mode) << what;
                }
            }
        }
    });
}

// Shows where the frame test lives. EffectBlueMagicRing launches whenever it is called, so the
// wait for frame 15 has to be made by the entry of 590. EffectBlueMagicRingStart checks for frame
// 0 itself.
TEST_F(RoutineTest, TheBlueMagicRingLaunchesOnEveryCallAndOnlyItsEntryTestsTheFrame) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(590, 0.0f, 0.0f, 0.0f, 0.0f);
        for (int tick : {0, 3, 15}) {
            // Setting the count by hand and calling the routine goes round the entry, whose own
            // frame test would otherwise hide the routine's behaviour.
            effect->m_stateCnt = tick;
            EXPECT_TRUE(effect->EffectBlueMagicRing(0));
        }
        EXPECT_EQ(PrimsWithId(*effect, 75).size(), 3u);
        CTesEffect* start = actor.LaunchEffect(444, 0.0f, 0.0f, 0.0f, 0.0f);
        for (int tick : {0, 3, 15}) {
            start->m_stateCnt = tick;
            // The routine returns true on frames 3 and 15 as well, where it launches nothing, so
            // its result does not tell whether a ring was made.
            EXPECT_TRUE(start->EffectBlueMagicRingStart(45));
        }
        EXPECT_EQ(PrimsWithId(*start, 75).size(), 1u) << "frame 0 only";
    });
}

// Plays the effect through the game's frame instead of RunAt. Its frame count has to advance even
// when a frame brings no tick; if it moved on ticks alone, the single tick given here would never
// take it to frame 15.
TEST_F(RoutineTest, Effect590CountsFramesWithoutATickOnItsWayToFrame15) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(590, 0.0f, 0.0f, 0.0f, 0.0f);
        Frame(mode, 1);
        // One frame with a tick and fourteen without make fifteen frames, which the effect counts
        // as 0 to 14. The next call is therefore frame 15, where the rings are due.
        for (int frame = 0; frame < 14; ++frame) {
            Frame(mode, 0);
        }
        EXPECT_TRUE(PrimsWithId(*effect, 75).empty()) << "frames 0 to 14";
        Frame(mode, 0);
        EXPECT_EQ(PrimsWithId(*effect, 75).size(), 2u) << "one tick and fifteen frames without: frame 15";
    });
}

// With angle 0 the routine returns the result of the JobLvUP.str animation, and with another angle
// it returns true regardless. The small file written here ends early enough for that difference to
// show within four calls.
TEST_F(RoutineTest, TheGreenMagicRingHandsOnTheAnimationsResultForAngleZeroOnly) {
    testsupport::StrFile file;
    testsupport::StrLayer layer;
    layer.textures = {"a.bmp"};
    testsupport::StrKey first;
    testsupport::StrKey last;
    // The last key sits on frame 2, so the animation lasts through counts 0, 1 and 2 and is over
    // at count 3. That gives the three true results and the one false result expected below.
    last.frame = 2;
    layer.keys = {first, last};
    file.layers = {layer};
    // The file has to be in place before the routine first asks for the animation, so it is
    // written before the game starts.
    WriteStr("JobLvUP.str", file);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // Each angle gets its own effect, so that the progress of one cannot influence the results
        // of the other.
        CTesEffect* zero = actor.LaunchEffect(337, 0.0f, 0.0f, 0.0f, 0.0f);
        CTesEffect* turned = actor.LaunchEffect(337, 0.0f, 0.0f, 0.0f, 0.0f);
        std::vector<bool> zeroResults;
        std::vector<bool> turnedResults;
        for (int tick = 0; tick < 4; ++tick) {
            zero->m_stateCnt = tick;
            turned->m_stateCnt = tick;
            zeroResults.push_back(zero->EffectGreenMagicRing(0));
            turnedResults.push_back(turned->EffectGreenMagicRing(45));
        }
        EXPECT_EQ(zeroResults, (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(turnedResults, (std::vector<bool>{true, true, true, true}));
        // The counts stop at 3, so the ring due on frame 5 has not been launched and the list
        // stays empty even though the routine was called four times.
        EXPECT_TRUE(zero->m_primList.empty()) << "no ring before frame 5";

        CTesEffect* entry = actor.LaunchEffect(337, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*entry, 3);
        // Tick 4 lies past the animation's last key, yet the entry still returns true, so the end
        // of the animation does not end the effect.
        EXPECT_TRUE(RunAt(*entry, 4)) << "the entry ignores the ring's result";
    });
}

// ---- Target beams ----

TEST_F(RoutineTest, EachBeamHasItsTextureAlphaWidthAndPulse) {
    // The two alpha_center beams start invisible and sound on frame 0, while the three cloud beams
    // start at alpha 45 and are silent. Among the cloud beams only 819 has a pulse.
    const struct {
        int id;
        const char* texture;
        int alpha;
        float maxHeight;
        float pulse;
        const char* sounds;
    } cases[] = {
        {384, kAlphaCenter, 0, 0.2f, 2.0f, kSoulChangeWave},
        {395, kAlphaCenter, 0, 0.7f, 3.0f, kSoulChangeWave},
        {232, kCloud, 45, 0.4f, 0.0f, ""},
        {1210, kCloud, 45, 0.4f, 0.0f, ""},
        {819, kCloud, 45, 0.4f, 4.0f, ""},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& owner = AddActor(mode, 5, 3.0f, 4.0f);
        CGameActor& target = AddActor(mode, 77, -6.0f, 12.0f);
        // AddActor is given x and z only, so the height is set by hand. A value other than 0 lets
        // the check on points[3].y tell the target's real height from a default.
        target.m_pos.y = -3.0f;
        for (const auto& c : cases) {
            // The target's actor id travels in a float argument of the launch, packed by
            // ActorIdToSlot, and is read back further down with ActorIdFromSlot.
            CTesEffect* effect = owner.LaunchEffect(c.id, 0.0f, ActorIdToSlot(77), 0.0f, 0.0f);
            TakeSounds();
            RunAt(*effect, 0);
            // A silent row must yield an empty string, so the "0:" frame prefix is added only when
            // the row names a wave.
            EXPECT_EQ(TakeSounds(), c.sounds[0] == '\0' ? std::string() : std::string("0:") + c.sounds) << c.id;
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 38) << c.id;
            EXPECT_EQ(p.m_renderFlag, 5) << c.id;
            EXPECT_EQ(p.m_duration, effect->m_duration) << c.id;
            EXPECT_TRUE(HasTextures(p, {c.texture})) << c.id;
            ExpectOnlyLayersInUse(p, 1, std::to_string(c.id));
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(layer.tick, 0) << c.id;
            EXPECT_FLOAT_EQ(layer.radius, 0.0f) << c.id;
            EXPECT_EQ(layer.alpha, c.alpha) << c.id;
            EXPECT_FLOAT_EQ(layer.height, c.maxHeight) << c.id;
            EXPECT_FLOAT_EQ(layer.values[4], c.pulse) << c.id;
            // Point 1 is the owner's end of the beam and point 3 the target's. The two actors
            // share no coordinate, so swapped ends would fail.
            EXPECT_FLOAT_EQ(layer.points[1].x, 3.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.points[1].z, 4.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.points[3].x, -6.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.points[3].y, -3.0f) << c.id;
            EXPECT_FLOAT_EQ(layer.points[3].z, 12.0f) << c.id;
            EXPECT_EQ(ActorIdFromSlot(layer.values[0]), 77) << c.id;
            RunAt(*effect, 1);
            EXPECT_EQ(effect->m_primList.size(), 1u) << c.id << ": frame 0 only";
        }
    });
}

TEST_F(RoutineTest, TheBeamFindsItsActorByTheCarriedIdEvenPastWhatAFloatCounts) {
    RunInGame([&](CGameMode& mode) {
        // 16777217 is 2 to the 24th plus 1, the first whole number a float cannot hold; converted
        // by value it becomes 16777216. The two actors stand on opposite sides, at x 40 and -40,
        // so a beam that lost the last bit would point at the wrong one.
        AddActor(mode, 16777217, 40.0f, 1.0f);
        AddActor(mode, 16777216, -40.0f, 2.0f); // the id a float would round the other to
        AddActor(mode, -5, 70.0f, 3.0f);        // ids of 0 or less name nobody
        AddActor(mode, 0, 80.0f, 4.0f);
        CGameActor& owner = AddActor(mode, 5, 1.0f, 1.0f);
        CPlayer* player = mode.GetPlayer();
        ASSERT_NE(player, nullptr);
        player->m_pos = C3dVector{-20.0f, 0.0f, 7.0f};
        const std::int32_t accountBefore = g_gameState.m_accountId;
        // None of the actors added here has the id 2000001, so a beam to it can reach x -20 only
        // by recognising the account id as the player's own. The old id is put back at the end
        // because the game state is global.
        g_gameState.m_accountId = 2000001;
        const struct {
            std::int32_t id;
            bool found;
            float x;
            float z;
        } cases[] = {
            {16777217, true, 40.0f, 1.0f},
            {16777216, true, -40.0f, 2.0f},
            {2000001, true, -20.0f, 7.0f},
            {999, false, 0, 0},
            {0, false, 0, 0},
            {-5, false, 0, 0},
        };
        for (const auto& c : cases) {
            // The beam as the routine sets it up.
            CTesEffect* effect = owner.LaunchEffect(384, 0.0f, 0.0f, 0.0f, 0.0f);
            // Writes the packed id straight into the y of the target position, replacing what the
            // launch with zeros left there.
            effect->m_targetPos = C3dVector{0.0f, ActorIdToSlot(c.id), 0.0f};
            RunAt(*effect, 0);
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            const PrimScratch& layer = effect->m_primList.front()->m_scratch[0];
            // This holds for ids that name nobody too, even -5: the id is stored as it came and
            // the lookup fails separately.
            EXPECT_EQ(ActorIdFromSlot(layer.values[0]), c.id) << c.id << ": the slot keeps every bit";
            // When nobody is found the primitive still joins the list, but its layer stays at kind
            // 0 and so counts as not in use.
            EXPECT_EQ(layer.kind, c.found ? 1 : 0) << c.id;
            if (c.found) {
                EXPECT_FLOAT_EQ(layer.points[3].x, c.x) << c.id;
                EXPECT_FLOAT_EQ(layer.points[3].z, c.z) << c.id;
            }

            // The same beam through the game's frame: it points at that actor while it lives.
            CTesEffect* played = owner.LaunchEffect(395, 0.0f, ActorIdToSlot(c.id), 0.0f, 0.0f);
            // Three frames with one tick each let the beam be launched and then updated, so a
            // lookup that works only at launch would not be enough.
            for (int frame = 0; frame < 3; ++frame) {
                Frame(mode, 1);
            }
            const std::vector<const CEffectPrim*> beams = PrimsWithId(*played, 38);
            ASSERT_EQ(beams.size(), 1u) << c.id;
            EXPECT_EQ(beams.front()->m_scratch[0].kind, c.found ? 1 : 0) << c.id;
            if (c.found) {
                EXPECT_FLOAT_EQ(beams.front()->m_scratch[0].points[3].x, c.x) << c.id;
                EXPECT_FLOAT_EQ(beams.front()->m_scratch[0].points[3].z, c.z) << c.id;
            }
        }
        g_gameState.m_accountId = accountBefore;
    });
}

// The effects here are bare objects that were not launched from an actor. The routines must get
// through their launch frames without a primitive to fill in, and leave the list empty.
TEST_F(RoutineTest, GuardAndBeamRoutinesGoOnWhenNoPrimitiveComes) {
    AllowUnscriptedDraws();
    for (int id : {232, 336, 337, 345, 384, 395, 444, 496, 590, 782, 819}) {
        CTesEffect effect;
        effect.m_effectId = id;
        effect.m_duration = 100;
        // These are the launch frames of the listed ids: 0 for the guards, wings, beams and 444, 5
        // for ring 337, and 15 for ring 590.
        for (int tick : {0, 5, 15}) {
            RunAt(effect, tick);
        }
        EXPECT_TRUE(effect.m_primList.empty()) << id;
    }
}

// ---- The entries with code of their own around these routines ----

TEST_F(RoutineTest, TheOwnCodeRowsAroundTheGuardPlanesFlashTheOwner) {
    // Effects 496 and 782 flash the owner on ticks 10 and 30, in near white and in yellow. In
    // between, the flag is clear and the colour is set to plain white (seen at tick 11 for one and
    // 29 for the other), and outside that span, at 9 and 31, the owner is left alone.
    const struct {
        int id;
        int tick;
        unsigned flags; // the owner's effect flags afterwards
        DWORD rgb;      // the owner's colour afterwards (0: untouched)
    } cases[] = {
        {496, 9, 0, 0}, {496, 10, 0x1, 0xFAFAFA}, {496, 11, 0, 0xFFFFFF}, {496, 30, 0x1, 0xFAFAFA}, {496, 31, 0, 0},
        {782, 9, 0, 0}, {782, 10, 0x1, 0xFAFA00}, {782, 29, 0, 0xFFFFFF}, {782, 30, 0x1, 0xFAFA00}, {782, 31, 0, 0},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            // The rows share one actor, so flag and colour are put back first; otherwise a flash
            // from one row would leak into the next.
            actor.m_effectFlags = 0;
            // An odd colour makes "untouched" visible: 0x123456 must survive on ticks 9 and 31,
            // whereas writing white on tick 11 replaces it.
            actor.m_color = 0xFF123456;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, c.tick);
            const std::string what = std::to_string(c.id) + " at " + std::to_string(c.tick);
            EXPECT_EQ(actor.m_effectFlags, c.flags) << what;
            // The top byte is masked off, so the test says nothing about the colour's alpha.
            EXPECT_EQ(actor.m_color & 0xFFFFFFu, c.rgb == 0 ? 0x123456u : c.rgb) << what;
        }
    });
}

} // namespace
} // namespace fxtest
