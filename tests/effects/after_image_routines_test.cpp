// The routines without primitives: after-image copies of a player character, the
// footprints a walking character leaves through its own drawing step, the sound-only
// routines and the animation step whose end ends its effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/blur_pc.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/pc.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "support/str_writer.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The two footprint kinds are switched on in different fields: this bit belongs in m_effectState,
// while kLevelPrintFlag belongs in m_effectFlags. They can't be swapped or combined into one
// value.
constexpr DWORD kWalkPrintBit = 1u << 14;
constexpr DWORD kLevelPrintFlag = 0x8000;

// A player character on the map, listed in the world.
CPc& AddPc(CGameMode& mode, float x = 0.0f, float z = 0.0f) {
    // The character is entered in both the object list, which ObjectsOfClass searches, and the
    // actor list. The tests don't delete it themselves and use it only while the game that lists
    // it is running.
    auto* pc = new CPc;
    pc->m_id = 9;
    pc->m_pos = C3dVector{x, 0.0f, z};
    mode.GetWorld()->objects.push_back(pc);
    mode.GetWorld()->actors.push_back(pc);
    return *pc;
}

template <class T> std::vector<T*> ObjectsOfClass(const CGameMode& mode) {
    std::vector<T*> out;
    for (CGameObject* object : mode.GetWorld()->objects) {
        // Compares exact types, unlike a dynamic_cast, so an object of a class derived from T
        // isn't counted. The null test has to come first, because typeid on a dereferenced null
        // pointer throws.
        if (object != nullptr && typeid(*object) == typeid(T)) {
            out.push_back(static_cast<T*>(object));
        }
    }
    return out;
}

// Packs the four parts from alpha in the top byte down to blue, so Argb(77, 1, 2, 3) is
// 0x4D010203. Nothing is masked: a part outside 0 to 255 would spill into the bytes above it.
DWORD Argb(int a, int r, int g, int b) {
    return static_cast<DWORD>(a) << 24 | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 |
           static_cast<DWORD>(b);
}

// ---- After-images ----

class AfterImageTest : public RoutineTest {};

TEST_F(AfterImageTest, CopiesComeOnTheirFramesInTheirColourAndTheCounterLoopsAt9998) {
    struct Case {
        int id;
        std::vector<int> copyTicks; // over ticks 0 .. 45
        int r, g, b;
    };
    const Case cases[] = {
        {617, {0, 20, 40}, 155, 155, 255},
        {752, {0, 10, 20, 30, 40}, 225, 225, 255},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CPc& owner = AddPc(mode, 3.0f, 4.0f);
            // The owner's alpha of 77 differs from the 180 expected on the copies. The checks can
            // thus tell that the tint replaces red, green and blue on the owner without touching
            // its alpha.
            owner.m_color = Argb(77, 1, 2, 3);
            CTesEffect* effect = owner.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr);
            // The duration is raised well past 9998, so that the effect's own end doesn't come
            // before the frames tested at the bottom.
            effect->HandleMsg(nullptr, EM_SET_DURATION, 20000, 0, 0);
            const C3dVector placed = effect->m_pos;
            std::vector<int> copyTicks;
            for (int tick = 0; tick <= 45; ++tick) {
                // A copy frame is recognised by the number of CBlurPC objects growing during one
                // call. For effect 617 that happens every 20 ticks and for 752 every 10, starting
                // with tick 0.
                const std::size_t before = ObjectsOfClass<CBlurPC>(mode).size();
                RunAt(*effect, tick);
                if (ObjectsOfClass<CBlurPC>(mode).size() > before) {
                    copyTicks.push_back(tick);
                }
            }
            EXPECT_EQ(copyTicks, c.copyTicks) << c.id;
            EXPECT_EQ(owner.m_color, Argb(77, c.r, c.g, c.b)) << c.id << ": the owner keeps its alpha";
            for (const CBlurPC* copy : ObjectsOfClass<CBlurPC>(mode)) {
                EXPECT_EQ(copy->m_color, Argb(180, c.r, c.g, c.b)) << c.id;
            }
            EXPECT_FLOAT_EQ(effect->m_pos.x, placed.x) << c.id << ": the effect stays where it is";
            EXPECT_FLOAT_EQ(effect->m_pos.y, placed.y) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.z, placed.z) << c.id;

            // 9997 and 9998 are no copy frames by themselves; 9998 starts again at 0.
            const std::size_t before = ObjectsOfClass<CBlurPC>(mode).size();
            RunAt(*effect, 9997);
            EXPECT_EQ(ObjectsOfClass<CBlurPC>(mode).size(), before) << c.id;
            RunAt(*effect, 9998);
            EXPECT_EQ(effect->m_stateCnt, 0) << c.id;
            EXPECT_EQ(ObjectsOfClass<CBlurPC>(mode).size(), before + 1) << c.id;
        });
    }
}

TEST_F(AfterImageTest, AnOwnerThatIsNoPlayerCharacterIsTintedButNotCopied) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& owner = AddActor(mode, 5);
        CTesEffect* effect = owner.LaunchEffect(617, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        // The alpha byte is masked off because this test never gave the actor one; only the tint
        // is compared. The actor is not a CPc, so no CBlurPC may appear in the world.
        EXPECT_EQ(owner.m_color & 0x00FFFFFF, Argb(0, 155, 155, 255));
        EXPECT_TRUE(ObjectsOfClass<CBlurPC>(mode).empty());
    });
}

// ---- Footprints ----

class FootprintTest : public RoutineTest {
protected:
    // "id@x,z/angle" for each footprint effect the launchers started, in launch order.
    static std::string Prints(const CGameMode& mode) {
        std::string out;
        for (CTesEffect* effect : Effects(mode)) {
            // Footprints are told from other effects by their owner, which is a launcher object
            // rather than the character. The print's place is read from that launcher, and its
            // angle from the x of the effect's target position.
            if (dynamic_cast<CDummyEffectLauncher*>(effect->m_owner) == nullptr) {
                continue;
            }
            char text[64];
            // The %g format drops trailing zeros, so whole places come out as 6 and halves as 3.5,
            // which keeps the expected strings short.
            std::snprintf(text, sizeof(text), "%d@%g,%g/%g", effect->m_effectId, effect->m_owner->m_pos.x,
                          effect->m_owner->m_pos.z, effect->m_targetPos.x);
            out += (out.empty() ? "" : " ") + std::string(text);
        }
        return out;
    }
};

TEST_F(FootprintTest, AWalkAlongXLeavesLeftAndRightPrintsEveryTwelveFramesWithATick) {
    RunInGame([&](CGameMode& mode) {
        CPc& pc = AddPc(mode);
        pc.m_effectState = kWalkPrintBit;
        // Frames with one tick, two ticks and none: only the drawn frames with a tick count,
        // each once.
        for (int frame = 1; frame <= 36; ++frame) {
            // Each ticked frame moves half a unit, so twelve of them cover 6 units and the prints
            // land at x 6, 12 and 18. A frame with two ticks counts once and a frame with none
            // doesn't count, or the prints would drift from these places.
            pc.m_pos.x += 0.5f;
            Frame(mode, frame % 5 == 0 ? 2 : 1);
            Frame(mode, 0);
        }
        EXPECT_EQ(Prints(mode), "326@6,0/135 327@12,0/135 326@18,0/135");
        // After 36 counted frames the counter reads 12, so it has started over on the way instead
        // of running on.
        EXPECT_EQ(pc.m_footstepCount, 12);
    });
}

TEST_F(FootprintTest, ThePrintTurnsWithTheWayWalked) {
    // Each walk starts where the last footprint was left.
    const struct {
        // The angle goes up by 90 for each quarter turn from +x towards +z: 135, 225, 315, then 45
        // after passing 360. The diagonal walk lies halfway between the first two, at 180.
        float dx, dz;
        int angle;
    } cases[] = {
        {1.0f, 0.0f, 135}, {0.0f, 1.0f, 225}, {-1.0f, 0.0f, 315}, {0.0f, -1.0f, 45}, {1.0f, 1.0f, 180},
    };
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CPc& pc = AddPc(mode);
            pc.m_effectState = kWalkPrintBit;
            for (int frame = 1; frame <= 12; ++frame) {
                pc.m_pos.x += 0.5f * c.dx;
                pc.m_pos.z += 0.5f * c.dz;
                Frame(mode, 1);
            }
            char expected[64];
            std::snprintf(expected, sizeof(expected), "326@%g,%g/%d", 6.0f * c.dx, 6.0f * c.dz, c.angle);
            EXPECT_EQ(Prints(mode), expected);
        });
    }
}

TEST_F(FootprintTest, StandingStillLeavesNoneAndTheNextPrintMeasuresFromWhereItStood) {
    RunInGame([&](CGameMode& mode) {
        CPc& pc = AddPc(mode, 4.0f, 2.0f);
        // The last print's place is set to where the character stands. Left at its default, the
        // stretch from there to (4, 2) could be taken for a walked distance.
        pc.m_lastFootstepPos = pc.m_pos;
        pc.m_effectState = kWalkPrintBit;
        for (int frame = 1; frame <= 48; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_EQ(Prints(mode), "");
        // Twelve steps of a quarter unit lead from z 2 to z -1. The angle of 45 is that of a walk
        // towards -z, which shows the direction was measured from the standing place.
        for (int frame = 1; frame <= 12; ++frame) {
            pc.m_pos.z -= 0.25f;
            Frame(mode, 1);
        }
        EXPECT_EQ(Prints(mode), "326@4,-1/45");
    });
}

TEST_F(FootprintTest, TheSecondKindShowsAboveLevelSevenButCountsEitherWay) {
    const struct {
        // Seven and eight lie on either side of the limit. At level 8 the prints come every seven
        // counted frames, at x 3.5 and 7, with ids 447 and 448 in turn.
        int level;
        const char* prints;
    } cases[] = {
        {7, ""},
        {8, "447@3.5,0/135 448@7,0/135"},
    };
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CPc& pc = AddPc(mode);
            pc.m_effectFlags = kLevelPrintFlag;
            pc.m_footprintLevel = static_cast<std::uint8_t>(c.level);
            for (int frame = 1; frame <= 14; ++frame) {
                pc.m_pos.x += 0.5f;
                Frame(mode, 1);
            }
            EXPECT_EQ(Prints(mode), c.prints) << c.level;
            // The counter and the last place move on at level 7 as well, though nothing was shown.
            // A character that rises above the limit thus carries on in step and doesn't start
            // with a jump.
            EXPECT_EQ(pc.m_footstepCount, 14) << c.level;
            EXPECT_FLOAT_EQ(pc.m_lastFootstepPos.x, 7.0f) << c.level;
        });
    }
}

TEST_F(FootprintTest, DirectCallsOutsideATickedFrameDoNothing) {
    RunInGame([&](CGameMode& mode) {
        CPc& pc = AddPc(mode);
        // The last drawn frame had no tick, so the footprint step is closed. Thirty direct calls
        // after a move of 5 units would be enough for prints if the calls counted.
        Frame(mode, 0);
        pc.m_pos.x = 5.0f;
        for (int i = 0; i < 30; ++i) {
            pc.UpdateFootprints(1);
        }
        EXPECT_EQ(pc.m_footstepCount, 0);
        EXPECT_EQ(Prints(mode), "");
    });
}

// ---- Sound-only routines ----

TEST_F(RoutineTest, TheMagicRodSoundsOnceAtTheOwnerAndTheFireworksEvery2002Frames) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* rod = actor.LaunchEffect(244, 0.0f, 0.0f, 0.0f, 0.0f);
        std::vector<std::pair<std::string, C3dVector>> heard;
        fx::SetWaveSink([&](const char* wave, float x, float y, float z) {
            heard.emplace_back(wave, C3dVector{x, y, z});
        });
        // The position is cleared so that the x of 3 checked below can come only from the routine
        // fetching its owner's place on frame 0. The second call, on frame 1, must add no sound.
        rod->m_pos = C3dVector{};
        rod->EffectMagicRodSound();
        rod->m_stateCnt = 1;
        rod->EffectMagicRodSound();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, "effect\\sage_magic rod.wav");
        EXPECT_FLOAT_EQ(rod->m_pos.x, 3.0f) << "the owner's place on frame 0";

        heard.clear();
        CTesEffect* fireworks = actor.LaunchEffect(301, 0.0f, 0.0f, 0.0f, 0.0f);
        std::vector<int> soundTicks;
        fireworks->m_stateCnt = 0;
        // The routine is called directly, so the loop advances the counter itself. The first sound
        // comes at 300. When the counter reaches 2302 it is set back to 300 and sounds again,
        // which puts the rounds 2002 steps apart.
        for (int step = 0; step < 4400; ++step) {
            const std::size_t before = heard.size();
            fireworks->EffectFireworksSound();
            if (heard.size() > before) {
                soundTicks.push_back(step);
            }
            ++fireworks->m_stateCnt;
        }
        // The sink refers to the local list of heard sounds, so it has to be taken out before that
        // list goes away.
        fx::SetWaveSink({});
        EXPECT_EQ(soundTicks, (std::vector<int>{300, 2302, 4304}));
        // The last sound, at step 4304, left the counter at 300. The 96 increments from that step
        // to step 4399 bring it to 396.
        EXPECT_EQ(fireworks->m_stateCnt, 396) << "the counter runs 300 .. 2301 after the first round";
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard[0].first, "effect\\\xC6\xF8\xC1\xD7.wav"); // "effect\폭죽.wav"
        EXPECT_FLOAT_EQ(heard[0].second.x, 0.0f) << "at the listener";
        EXPECT_FLOAT_EQ(heard[0].second.z, 0.0f);
    });
}

TEST_F(RoutineTest, FireworksShorterThanThreeHundredFramesStaySilent) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(301, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->HandleMsg(nullptr, EM_SET_DURATION, 299, 0, 0);
        TakeSounds();
        // The loop stops when the actor has lost the effect. With a duration of 299 that happens
        // before frame 300, where the first sound would be due.
        while (actor.HasEffect(301)) {
            Frame(mode, 1);
        }
        EXPECT_EQ(TakeSounds(), "");
    });
}

// ---- The animation-only routine ----

testsupport::StrFile TwoKeyStr(int lastFrame) {
    testsupport::StrFile file;
    testsupport::StrLayer layer;
    layer.textures = {"a.bmp"};
    testsupport::StrKey first;
    testsupport::StrKey last;
    last.frame = lastFrame;
    layer.keys = {first, last};
    file.layers = {layer};
    return file;
}

TEST_F(RoutineTest, TheAnimationOnlyEffectEndsOnTheFirstStepItsAnimationIsOver) {
    WriteStr("shield_charge.str", TwoKeyStr(2));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(246, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        ASSERT_GT(effect->m_duration, 10) << "the duration is not what ends it";
        std::vector<bool> results;
        // With the last key at frame 2 the animation fills steps 0, 1 and 2, and the fourth call
        // returns false. The counter is set by hand because RunEntry is called outside the game's
        // frame.
        for (int tick = 0; tick < 4; ++tick) {
            results.push_back(fx::RunEntry(*effect, 246));
            effect->m_stateCnt = tick + 1;
        }
        EXPECT_EQ(results, (std::vector<bool>{true, true, true, false}));
        // The direct calls have used the animation up. Without this reset and the counter at 0,
        // the game's frames would find it already over.
        effect->ResetStrAnim();
        effect->m_stateCnt = 0;
        int frames = 0;
        // The limit of 20 keeps the loop from running on if the effect fails to end; the count of
        // 4 below would then not match.
        while (actor.HasEffect(246) && frames < 20) {
            Frame(mode, 1);
            ++frames;
        }
        EXPECT_EQ(frames, 4) << "three steps of animation, the fourth finds it over";
    });
}

TEST_F(RoutineTest, TheAnimationOnlyEffectWithoutAnAnimationEndsAtOnce) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(246, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        // This test writes no animation file, so there is nothing to step and the first call
        // already reports the end.
        EXPECT_FALSE(fx::RunEntry(*effect, 246));
    });
}

} // namespace
} // namespace fxtest
