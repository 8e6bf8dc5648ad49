// The animation effects and the entries with code of their own, step by step: sounds,
// view shakes, owner flags, parameters, tints, turns, messages and created objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/blur_pc.h"
#include "actors/game_actor.h"
#include "actors/hallu_plant.h"
#include "actors/pc.h"
#include "effects/effect_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_dispatch_data.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;

// Neither coordinate is zero, because the wave sink takes a sound at x 0 and z 0 for one at the
// listener. An owner at the origin would make its own sounds look the same.
constexpr float kOwnerX = 6.0f;
constexpr float kOwnerZ = 4.0f;

struct Heard {
    int tick;
    std::string wave;
    float height;
    bool atListener = false;

    // Compares the height exactly as well, so the tables must give the very value that the effect
    // passes on.
    bool operator==(const Heard&) const = default;
};

// Lets a failed comparison print the sounds in readable form; a trailing L marks one at the
// listener.
std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << "(" << heard.tick << " " << heard.wave << " " << heard.height << (heard.atListener ? " L" : "")
               << ")";
}

// One call of a watched slot: its arguments.
std::vector<std::vector<std::string>> g_slotCalls;
// Stands in for the routine: it copies the arguments and does none of the routine's own work.
// Returning true reports success to the caller.
bool RecordCall(CTesEffect&, const EffectCall& call) {
    g_slotCalls.push_back(call.args);
    return true;
}

// Puts the recorder into a slot for the life of the watch.
class SlotWatch {
public:
    // Remembers the function it displaces and empties the shared call list, so a watch starts with
    // no calls from an earlier one. Tests create it after LaunchEffect, which keeps calls made
    // during the launch out of the list.
    explicit SlotWatch(const char* name) : m_slot(fx::FindEffectSlot(name)) {
        EXPECT_NE(m_slot, -1) << name;
        m_previous = fx::ReplaceEffectSlot(m_slot, RecordCall);
        g_slotCalls.clear();
    }
    // Puts the old function back when the scope ends, so later cases run the real routine again.
    ~SlotWatch() { fx::ReplaceEffectSlot(m_slot, m_previous); }

private:
    int m_slot;
    EffectSlotFn m_previous = nullptr;
};

// An actor that keeps the messages effects send it.
class ListeningActor : public CGameActor {
public:
    // Keeps the two message kinds the tests ask about and passes every message on to CGameActor,
    // so the actor still reacts as an ordinary one.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        if (message == 88 || message == AM_REMOVE_EFFECT) {
            heard.push_back({message, a1, a2, a3});
        }
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
    // One entry per kept message: the message id, then its first three arguments. The fourth is
    // not kept.
    std::vector<std::vector<std::int64_t>> heard;
};

// Runs single entries at chosen ticks and collects the sounds they make. The sink stamps each
// sound with m_tick, which RunAt alone sets; sounds made through Frame or OnProcess carry whatever
// tick was set last.
class StrEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The sink captures this fixture, so it must not outlive it; TearDown replaces it with an
        // empty one before the base class cleans up.
        fx::SetWaveSink([this](const char* wave, float x, float y, float z) {
            const bool atListener = x == 0.0f && z == 0.0f;
            m_heard.push_back(Heard{m_tick, wave, y, atListener});
        });
    }
    void TearDown() override {
        fx::SetWaveSink({});
        EffectTest::TearDown();
    }

    // AddActor has no way to choose the actor's type, so this one is built here and entered by
    // hand in both of the world's lists, objects and actors.
    ListeningActor& AddListener(CGameMode& mode) {
        auto* actor = new ListeningActor;
        actor->m_id = 9;
        actor->m_pos = C3dVector{kOwnerX, 0.0f, kOwnerZ};
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        return *actor;
    }

    // The id's entry at the tick, as the dispatch runs it.
    bool RunAt(CTesEffect& effect, int tick) {
        // Set before the entry runs, so that a sound made during the step gets the right tick.
        m_tick = tick;
        // Writing the counter lets a test jump straight to a tick without the ones before it. It
        // also overwrites any value an earlier step left there, so tests of looping drive
        // OnProcess instead.
        effect.m_stateCnt = tick;
        return fx::RunEntry(effect, effect.m_effectId);
    }

    std::vector<Heard> m_heard;
    int m_tick = 0;
};

// Looks up the slot "entry <id>" for each id in the list and gathers the ids with no function, so
// one failure names them all. The shared routines are then looked up by name.
TEST(OwnCodeEntryTest, EveryEntryWithCodeOfItsOwnIsFilled) {
    std::vector<int> ids;
    ASSERT_TRUE(fx::ParseIdList(fxdata::kOwnCodeIds, ids));
    std::vector<int> empty;
    for (int id : ids) {
        if (fx::EffectSlotFunction(fx::FindEffectSlot("entry " + std::to_string(id))) == nullptr) {
            empty.push_back(id);
        }
    }
    EXPECT_EQ(empty, std::vector<int>{});
    for (const char* slot :
         {"ProcessStrPlain", "ProcessStrWithSound", "ProcessStrWithQuake", "ProcessStrChanceSound", "ProcessStrHeld",
          "ProcessStrUnshifted", "ProcessStrStop", "ProcessStrLoop", "ProcessStrAtTarget", "ProcessCloaking",
          "ProcessStrAnim@0,-80,0", "ProcessStrAnim@0,-20,0"}) {
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
}

TEST_F(StrEffectTest, StartSoundsPlayOnTheirTicksAtTheirHeights) {
    StartRecording();
    // The draws are scripted before the launch, so they must cover the launch and the steps up to
    // lastTick in the order they are taken.
    struct Case {
        int id;
        std::vector<int> draws; // at launch and in the steps
        int lastTick;
        std::vector<Heard> heard;
    };
    const char* const kMeteo = "effect\\wizard_meteo.wav";
    const char* const kMine = "effect\\hunter_burstmine.wav";
    // An id listed more than once shows what a draw decides: 95 plays with a draw of 0 or 12 and
    // stays silent with 5. An lastTick beyond the last sound also shows that nothing follows, as
    // for 84, which sounds at 60 and runs to 70.
    const Case cases[] = {
        {67, {}, 40, {{5, "effect\\bladesman_provoke.wav", 0}, {30, "effect\\bladesman_provoke.wav", 0}}},
        {75, {}, 5, {{0, "effect\\priest_gloria.wav", 1.0f}}},
        {113, {}, 5, {{0, "effect\\priest_exorcis.wav", 1.0f}}},
        {30, {}, 5, {{0, "effect\\magician_thunderstorm.wav", 0}}},
        {84, {}, 70, {{60, "effect\\priest_manusgift.wav", 0}}},
        {87,
         {},
         80,
         {{0, "effect\\priest_sealword.wav", 0},
          {20, "effect\\priest_sealword.wav", 0},
          {35, "effect\\priest_sealword.wav", 0},
          {60, "effect\\priest_sealword.wav", 0},
          {70, "effect\\priest_sealword.wav", 0}}},
        {104,
         {},
         70,
         {{0, "effect\\black_maximize_power_circle.wav", 0},
          {40, "effect\\black_maximize_power_sword.wav", 0},
          {47, "effect\\black_maximize_power_sword.wav", 0},
          {65, "effect\\black_maximize_power_sword_bic.wav", 0}}},
        {112, {}, 20, {{0, "effect\\priest_aegis_ward_b.wav", 0}, {15, "effect\\priest_aegis_ward_a.wav", 0}}},
        {1049, {}, 5, {{0, "effect\\gn_illusiondoping.wav", 0}}},
        {750, {}, 50, {{0, "effect\\ac_concentration.wav", 0}}},
        {90,
         {},
         310,
         {{0, kMeteo, 0},
          {0, kMine, 0},
          {10, kMine, 0},
          {20, kMeteo, 0},
          {50, kMeteo, 0},
          {80, kMeteo, 0},
          {100, kMeteo, 0},
          {130, kMeteo, 0},
          {140, kMeteo, 0},
          {180, kMeteo, 0},
          {200, kMeteo, 0}}},
        {102, {}, 40, {{30, "effect\\wizard_fire_pillar_b.wav", 0}}},
        {92, {2}, 45, {{0, "effect\\wizard_meteor.wav", 0}}},
        {95, {0}, 30, {{0, "effect\\wizard_quagmire.wav", -100.0f}}},
        {95, {12}, 30, {{0, "effect\\wizard_quagmire.wav", -100.0f}}},
        {95, {5}, 30, {}},
        {130, {}, 10, {{0, "effect\\knight_bladehaste.wav", 0}}},
        {1048, {}, 10, {{0, "effect\\Wl_Telekinesis_Intense.wav", 0}}},
        {120, {}, 10, {{0, "effect\\assasin_cloaking.wav", 0}}},
        // Entries with code of their own.
        {204, {}, 10, {{0, "_heal_effect.wav", -80.0f}}},
        {255, {}, 20, {{10, "_enemy_hit_wind1.wav", -150.0f}}},
        {245, {}, 5, {{0, "effect\\cru_holy cross.wav", 0, true}}},
        {415, {}, 40, {{17, "effect\\EF_hit2.wav", 0}, {25, "effect\\EF_hit4.wav", 0}}},
        {401,
         {},
         70,
         {{20, "effect\\EF_MindBlast.wav", 0},
          {30, "effect\\EF_MindBlast.wav", 0},
          {40, "effect\\EF_MindBlast.wav", 0},
          {50, "effect\\EF_MindBlast.wav", 0},
          {60, "effect\\EF_MindBlast.wav", 0}}},
        {553,
         {},
         80,
         {{5, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav", 0, true}, // "T_날라차기"
          {20, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav", -15, false},
          {35, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav", -30, false},
          {50, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav", -45, false},
          {65, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav", -50, false}}},
        {652, {}, 5, {{0, "effect\\EF_hit2.wav", 0}}},
        {771, {}, 5, {{1, "effect\\assasin_coatpoison.wav", 0, true}, {1, "effect\\EF_PoisonAttack.wav", 0, true}}},
        {723, {}, 2, {{0, "hundred.wav", 0}, {1, "hundred.wav", 0}, {2, "hundred.wav", 0}}},
    };
    // Each case gets a game of its own and an emptied list, so no sound or actor carries over from
    // the case before.
    for (const Case& c : cases) {
        m_heard.clear();
        RunInGame([&](CGameMode& mode) {
            AddActor(mode, 5, kOwnerX, kOwnerZ);
            CGameActor& actor = *mode.GetWorld()->actors.back();
            ScriptRandom(c.draws);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            // Runs every tick from 0 to lastTick inclusive, so a sound on a wrong tick is caught
            // as well as a missing one.
            for (int tick = 0; tick <= c.lastTick; ++tick) {
                RunAt(*effect, tick);
            }
        });
        // The kick sound sits at the listener's place with its height.
        std::vector<Heard> heard = m_heard;
        // For this id the flag is rewritten from the height, so the sound's x and z are not
        // compared: height 0 gives true, and -15 to -50 give false, as in the table.
        if (c.id == 553) {
            for (Heard& h : heard) {
                h.atListener = h.height == 0.0f;
            }
        }
        EXPECT_EQ(heard, c.heard) << c.id;
    }
}

TEST_F(StrEffectTest, TheFireHitSoundIsOneOfTheTwoFireWaves) {
    StartRecording();
    // Tries the draws 0 to 5, each in a new game. Which draw gives which wave is left open; either
    // name passes.
    for (int i = 0; i < 6; ++i) {
        m_heard.clear();
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            ScriptRandom({i});
            CTesEffect* effect = actor.LaunchEffect(49, 0, 0, 0, 0);
            RunAt(*effect, 0);
            RunAt(*effect, 1);
        });
        // Stops here if the count is wrong, since the next line reads the first element. One sound
        // after two steps also shows that the second step does not play it again.
        ASSERT_EQ(m_heard.size(), 1u);
        EXPECT_TRUE(m_heard[0].wave == "_enemy_hit_fire1.wav" || m_heard[0].wave == "_enemy_hit_fire2.wav")
            << m_heard[0].wave;
    }
}

TEST_F(StrEffectTest, ViewShakesComeOnTheirTicksLongOrShort) {
    StartRecording();
    struct Case {
        int id;
        std::vector<int> draws;
        int lastTick;
        std::vector<std::pair<int, int>> shakes; // tick, k
    };
    // The second number of a shake is 1 for the short kind and 0 for the long one. Entry 90 shakes
    // at 50, 100, 150, 200 and 250, and its run to 320 shows that none comes at 300.
    const Case cases[] = {
        {90, {}, 320, {{50, 0}, {100, 0}, {150, 0}, {200, 0}, {250, 0}}},
        {92, {1}, 60, {{40, 0}}},
        {102, {}, 60, {{35, 0}}},
        {795, {}, 60, {{35, 0}}},
        {183, std::vector<int>(48, 0), 20, {{3, 1}, {7, 1}, {9, 1}}}, // its hit flash: 8 flashes of 6 draws
        {380, {300, 2, 254}, 30, {{30, 0}}},
        {387, {}, 60, {{30, 0}}},
        {668, {}, 5, {{1, 0}}},
        {666, {}, 80, {{0, 0}, {35, 0}, {70, 0}}},
        // 804's seven sets of rising pillars on tick 0: a size and four draws per pillar each;
        // its vortex picture's turn on ticks 0, 25, 50 and 75.
        {804, std::vector<int>(119 + 4, 0), 90, {{0, 0}, {40, 0}, {80, 0}}},
        {563, {}, 12, {{0, 0}, {5, 0}, {10, 0}}},
    };
    g_gameState.m_optQuake = 1;
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CView& view = *mode.GetView();
            // Takes the duration of each kind from the view itself, so the test holds no fixed
            // lengths. If the two were equal, the kinds could not be told apart below, and the
            // assertion stops the case.
            mode.SendMsg(MM_QUAKE_VIEW, 1, 0, 0, 0);
            const int shortShake = view.shakeDuration;
            mode.SendMsg(MM_QUAKE_VIEW, 0, 0, 0, 0);
            ASSERT_NE(view.shakeDuration, shortShake);
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            ScriptRandom(c.draws);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            std::vector<std::pair<int, int>> shakes;
            for (int tick = 0; tick <= c.lastTick; ++tick) {
                // Cleared before each step, so a flag found set afterwards comes from this step
                // and not from a shake still running.
                view.isShaking = 0;
                RunAt(*effect, tick);
                if (view.isShaking != 0) {
                    // The duration measured above tells the kind: equal to the short one gives 1,
                    // anything else gives 0.
                    shakes.emplace_back(tick, view.shakeDuration == shortShake ? 1 : 0);
                }
            }
            EXPECT_EQ(shakes, c.shakes) << c.id;
        });
    }
}

// Builds the smallest animation the tests need, one layer with two keys; the first key keeps its
// default frame. An animation made with lastFrame runs for lastFrame + 1 steps: with 2, the steps
// at ticks 0, 1 and 2 succeed and the one at 3 finds it over.
StrFile TwoKeyFile(int lastFrame) {
    StrFile file;
    StrLayer layer;
    layer.textures = {"a.bmp"};
    StrKey first;
    StrKey last;
    last.frame = lastFrame;
    layer.keys = {first, last};
    file.layers = {layer};
    return file;
}

TEST_F(StrEffectTest, RepeatRulesHoldStopAndRestartTheAnimation) {
    StartRecording();
    WriteStr("Freeze.str", TwoKeyFile(2));
    WriteStr("Freezed.str", TwoKeyFile(2));
    WriteStr("ShockWave.str", TwoKeyFile(2));
    WriteStr("hunter_shockwave_blue.str", TwoKeyFile(2));
    WriteStr("TwoHand.str", TwoKeyFile(2));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        // These two hold at the end: the fourth step fails and leaves the counter at 9999. RunAt
        // had set it to 3 just before, so the value can only come from that step.
        for (int id : {133, 134}) {
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            std::vector<bool> results;
            for (int tick = 0; tick < 4; ++tick) {
                results.push_back(RunAt(*effect, tick));
            }
            EXPECT_EQ(results, (std::vector<bool>{true, true, true, false})) << id;
            EXPECT_EQ(effect->m_stateCnt, 9999) << id;
        }
        // These two start again. The counter is read after OnProcess has moved it on, so the step
        // that finds the animation over at 3 leaves 1 instead of 4, which gives the run 1, 2, 3,
        // 1.
        for (int id : {145, 926}) {
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            // One tick is due per OnProcess, so each call moves the counter by one.
            g_logicTicksDue = 1;
            std::vector<int> counters;
            for (int step = 0; step < 8; ++step) {
                EXPECT_TRUE(effect->OnProcess()) << id;
                counters.push_back(effect->m_stateCnt);
            }
            EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2})) << id << ": plays again and again";
        }
        // These two outlast their animation. The duration of 5 is sent first to show that the step
        // at tick 0 replaces it with 9999.
        for (int id : {130, 250}) {
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            effect->HandleMsg(nullptr, EM_SET_DURATION, 5, 0, 0);
            RunAt(*effect, 0);
            EXPECT_EQ(effect->m_duration, 9999) << id;
            // Its animation is over after three steps; the effect is not.
            g_logicTicksDue = 1;
            // Tick 0 has already run through RunAt, so the steps go on from 1.
            effect->m_stateCnt = 1;
            // Twenty steps go well past both the animation's three and the duration of 5, so an
            // effect still bound to either would end within the loop.
            for (int step = 0; step < 20; ++step) {
                EXPECT_TRUE(effect->OnProcess()) << id << " " << step;
            }
        }
    });
}

TEST_F(StrEffectTest, APotionSoundsOnceAndEndsWithItsAnimation) {
    StartRecording();
    WriteStr("\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str", TwoKeyFile(3)); // "빨간포션.str"
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        actor.LaunchEffect(204, 0, 0, 0, 0);
        int frames = 0;
        // Plays whole frames instead of single entries, so that the effect is really taken off its
        // owner. The limit of 20 turns an effect that does not end into a failed count rather than
        // an endless loop.
        while (actor.HasEffect(204) && frames < 20) {
            Frame(mode, 1);
            ++frames;
        }
        EXPECT_EQ(frames, 5) << "four steps of animation, the fifth finds it over";
    });
    // Five frames yield one sound, so the later steps do not repeat it.
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].wave, "_heal_effect.wav");
    EXPECT_FLOAT_EQ(m_heard[0].height, -80.0f);
}

TEST_F(StrEffectTest, TheOblationRingSitsAboveTheOwnerByItsEffectHeight) {
    StartRecording();
    WriteStr("AB_OBLATIO_ring.str", TwoKeyFile(50));
    struct Case {
        int job;
        int riding;
        float offset; // of the anchor below the owner's screen point
    };
    // Negative offsets lie higher on the screen. Mounting raises the ring by 30 for jobs 0 and
    // 4023 (-5 to -35, 15 to -15) but lowers it by 10 for 4218 (25 to 35). Job 1002 keeps -5
    // although the riding value is set.
    const Case cases[] = {
        {0, 0, -5.0f},     // a player job
        {0, 1, -35.0f},    // mounted
        {4023, 0, 15.0f},  // a small body
        {4023, 1, -15.0f}, //
        {4218, 0, 25.0f},  // the jobs that sit lower
        {4218, 1, 35.0f},  //
        {1002, 1, -5.0f},  // a monster: no adjustment
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            // The job and the riding value are set before the launch, so they are in place whether
            // the launch or the step reads them.
            actor.m_job = c.job;
            actor.m_ridingCostume = c.riding;
            CTesEffect* effect = actor.LaunchEffect(1057, 0, 0, 0, 0);
            EXPECT_TRUE(RunAt(*effect, 0));
            // The owner's own ground point on the screen, worked out in the same game, so the
            // offset does not depend on where the camera stands.
            const ScreenPoint at = Project(kOwnerX, 0.0f, kOwnerZ);
            EXPECT_NEAR(effect->m_screenY - at.y, c.offset, 1e-3) << c.job << " " << c.riding;
        });
    }
}

TEST_F(StrEffectTest, TheTargetPointAnimationPutsTheOwnerBackAsItWas) {
    StartRecording();
    WriteStr("suicide.str", TwoKeyFile(2));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(185, 0, 0, 0, 0);
        // The message carries only the address of this vector, so it is declared outside the loop
        // and stays alive through all four steps.
        const C3dVector target{20.0f, 0.0f, -10.0f};
        effect->HandleMsg(nullptr, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&target), 0, 0);
        std::vector<bool> results;
        for (int tick = 0; tick < 4; ++tick) {
            results.push_back(RunAt(*effect, tick));
            // Asked after every step, including the fourth, which fails: a return on failure must
            // not leave the owner at the target.
            EXPECT_FLOAT_EQ(actor.m_pos.x, kOwnerX);
            EXPECT_FLOAT_EQ(actor.m_pos.z, kOwnerZ);
        }
        EXPECT_EQ(results, (std::vector<bool>{true, true, true, false})) << "also when the step fails";
        // The animation is anchored at the target and not at the owner, 80 above the target's
        // point on the screen.
        const ScreenPoint at = Project(20.0f, 0.0f, -10.0f);
        EXPECT_NEAR(effect->m_screenX, at.x, 1e-3);
        EXPECT_NEAR(effect->m_screenY, at.y - 80.0f, 1e-3);
    });
}

TEST_F(StrEffectTest, CloakingLeavesTheOwnerTranslucentAndTheEffectWithoutShadow) {
    StartRecording();
    for (int id : {120, 744}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            // Opaque at the start, so the change shows: the top byte goes from 0xFF to 0x32 and
            // the other three bytes stay as they are.
            actor.m_color = 0xFF102030;
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            // Switched on by hand, so the 0 found after the frame must have been written by the
            // effect.
            effect->m_hasShadow = 1;
            Frame(mode, 1);
            EXPECT_EQ(actor.m_color, 0x32102030u) << id;
            EXPECT_EQ(effect->m_hasShadow, 0) << id;
            // Shortens the effect so that the next frame ends it. From there on the test asks the
            // actor by id and does not use the effect pointer again.
            effect->HandleMsg(nullptr, EM_SET_DURATION, 2, 0, 0);
            Frame(mode, 1);
            EXPECT_FALSE(actor.HasEffect(id));
            EXPECT_EQ(actor.m_color, 0x32102030u) << "nothing gives the alpha back";
        });
    }
}

// Values an owner starts each case with, so that a change shows.
constexpr int kUntouched = -1;
// Four different bytes, so a change to any one of them shows. The expected colours keep the
// leading 0x11, which means that these entries leave the alpha alone.
constexpr DWORD kStartColor = 0x11223344;
// This and the parameter's start value below match none of the results in the table, so a field
// that was written cannot pass for an untouched one.
constexpr int kStartPhase = 777;
constexpr int kStartParam = 77;

TEST_F(StrEffectTest, EntriesChangeTheOwnerOnTheirTicks) {
    StartRecording();
    // The defaults describe an entry that changes nothing, so a row need only name what differs.
    // An empty phase or parameter means that the start value must survive.
    struct Case {
        int id;
        int tick;
        DWORD flagsBefore;
        DWORD flags;
        int phase = kUntouched;
        int param = kUntouched; // the parameter named by `which`
        // An index into the params array below: 0 and 1 are the scale counters, 2 the outline
        // alpha, 6 the flash counter and 7 the last parameter. 3 to 5 have no field behind them.
        int which = 0;
        DWORD color = kStartColor;
        float angleBefore = 100.0f;
        float angle = 100.0f;
        int state = 0;
        std::vector<int> draws = {};
        int counterAfter = kUntouched;
    };
    // Rows for one id mark the edges of its ticks: 415 does nothing at 29, sets 0x80 and phase 0
    // at 30, and leaves both alone at 31. Angles wrap, as 387 turns 350 by 30 into 20. The draw
    // 300 gives a colour byte of 0x2D in 380 (300 % 255 = 45) but 0x2C in 805 (300 % 256 = 44).
    const Case cases[] = {
        {415, 30, 0, 0x80, 0},
        {415, 31, 0x80, 0x80},
        {415, 29, 0, 0},
        {413, 17, 0, 0x20, 0},
        {413, 51, 0, 0},
        {414, 5, 0, 0x40, 10},
        {417, 20, 0, 0x100},
        {379, 150, 0, 0, kUntouched, kUntouched, 0, 0x113737FF},
        {379, 201, 0, 0},
        {420, 50, 0, 0x10},
        {420, 30, 0, 0x10, kUntouched, 30, 0},
        {421, 3, 0x10, 0x10},
        {424, 250, 0, 0x800, kUntouched, 200, 2},
        {425, 31, 0x1000, 0x1000, 1},
        {425, 29, 0, 0},
        {442, 9, 0, 0x8000, kUntouched, 9, 7},
        {446, 10, 0, 0x20040, 21, 10, 6},
        {488, 250, 0, 0x800, kUntouched, 150, 2},
        {387, 30, 0, 0x1, kUntouched, kUntouched, 0, kStartColor, 100, 130},
        {387, 40, 0, 0x1, kUntouched, kUntouched, 0, kStartColor, 350, 20},
        {387, 45, 0, 0, kUntouched, kUntouched, 0, kStartColor, 10, 40},
        {392, 4, 0, 0x8, kUntouched, kUntouched, 0, 0x11FAFAFA},
        {392, 1, 0, 0x8, kUntouched, kUntouched, 0, 0x11646464},
        {396, 0, 0, 0x9, kUntouched, kUntouched, 0, 0x11FF59B6},
        {380, 30, 0, 0x1, kUntouched, kUntouched, 0, 0x112D02FE, 100, 100, 0, {300, 2, 254}},
        {457, 35, 0, 0, kUntouched, kUntouched, 0, kStartColor, 100, 100, 27},
        {500, 2, 0, 0x9, kUntouched, kUntouched, 0, 0x110000FF},
        {500, 3, 0, 0x8, kUntouched, kUntouched, 0, 0x11FFFFFF},
        {501, 20, 0, 0, kUntouched, kUntouched, 0, kStartColor, 0, 18},
        {501, 20, 0, 0, kUntouched, kUntouched, 0, kStartColor, 0, 0, 1},
        {775, 50, 0, 0, kUntouched, kUntouched, 0, kStartColor, 0, 48, 2},
        {544, 100, 0, 0x40000, kUntouched, 12, 6},
        {544, 201, 0, 0x40000, kUntouched, 25, 6},
        {548, 10, 0x40000, 0x40000, kUntouched, 30, 6},
        {602, 22, 0, 0x2000, 22, kUntouched, 0, 0x11FA3232},
        {656, 10, 0, 0x80000, kUntouched, 150, 2},
        {667, 10, 0, 0x2, kUntouched, 80, 2},
        {805, 3, 0, 0, kUntouched, kUntouched, 0, 0x112C02FF, 100, 100, 0, {300, 2, 255}},
        {805, 6, 0, 0x1, kUntouched, kUntouched, 0, 0x11000102, 100, 100, 0, {256, 1, 2}},
        {812, 7, 0, 0, kUntouched, kUntouched, 0, 0x11FFFFFF},
        {812, 8, 0, 0, kUntouched, kUntouched, 0, 0x11000000},
        {886, 40, 0, 0x1000, 40},
        {890, 22, 0, 0, kUntouched, kUntouched, 0, kStartColor, 0, 48},
        {890, 46, 0, 0, kUntouched, kUntouched, 0, kStartColor, 0, 0},
        {963, 0, 0, 0, kUntouched, kUntouched, 0, 0x11696969},
        {1003, 0, 0, 0x4000, kUntouched, 20, 6},
        {1131, 98, 0, 0x1, kUntouched, kUntouched, 0, 0x11FFFFFF, 100, 100, 0, {}, 0},
        {1131, 97, 0, 0x1, kUntouched, kUntouched, 0, 0x11FFFFFF, 100, 100, 0, {}, 97},
        {1209, 3, 0, 0x8, kUntouched, kUntouched, 0, 0x11323232},
        {1224, 20, 0, 0x40, 6},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            // The owner is prepared in full before the launch, so whatever the launch or the step
            // changes shows against these values.
            actor.m_effectFlags = c.flagsBefore;
            actor.m_effectPhase = kStartPhase;
            actor.m_scaleCounterA = actor.m_scaleCounterB = actor.m_outlineAlpha = kStartParam;
            actor.m_flashCounter = actor.m_effectParam7 = kStartParam;
            actor.m_color = kStartColor;
            actor.m_angle = c.angleBefore;
            actor.m_state = c.state;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            // Scripted after the launch, unlike in the sound test, so a row's draws belong to its
            // one step.
            ScriptRandom(c.draws);
            RunAt(*effect, c.tick);
            const std::string label = std::to_string(c.id) + " at " + std::to_string(c.tick);
            EXPECT_EQ(actor.m_effectFlags, c.flags) << label;
            EXPECT_EQ(actor.m_effectPhase, c.phase == kUntouched ? kStartPhase : c.phase) << label;
            // The zeros fill the places that have no field, so that a row's index can be used as
            // it stands.
            const int params[8] = {actor.m_scaleCounterA, actor.m_scaleCounterB, actor.m_outlineAlpha, 0, 0, 0,
                                   actor.m_flashCounter,  actor.m_effectParam7};
            // Compares just the parameter the row names. A row that names none has index 0 and so
            // checks that m_scaleCounterA was left alone.
            EXPECT_EQ(params[c.which], c.param == kUntouched ? kStartParam : c.param) << label;
            EXPECT_EQ(actor.m_color, c.color) << label;
            EXPECT_FLOAT_EQ(actor.m_angle, c.angle) << label;
            // Only the rows for 1131 ask for this: the step at 97 leaves the counter at 97, and
            // the step at 98 sets it back to 0.
            if (c.counterAfter != kUntouched) {
                EXPECT_EQ(effect->m_stateCnt, c.counterAfter) << label;
            }
        });
    }
}

TEST_F(StrEffectTest, EntriesSendTheirMessagesOnTheFirstTickOnly) {
    StartRecording();
    struct Case {
        int id;
        std::vector<std::vector<std::int64_t>> heard;
    };
    // The colours are expected as positive 64-bit numbers, 0xFFFF0000 being 4294901760, so a
    // sender that sign-extends them would not match.
    const Case cases[] = {
        {652, {{88, 1, 0xFFFF0000, 114}}},
        {653, {{88, 1, 0xFFFF0000, 114}}},
        {654, {{88, 1, 0xFFFF00FF, 114}}},
        {605, {{AM_REMOVE_EFFECT, 604, 0, 0}}},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            ListeningActor& actor = AddListener(mode);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            RunAt(*effect, 0);
            EXPECT_EQ(actor.heard, c.heard) << c.id;
            // Both lists are emptied between the steps, so anything found afterwards was sent or
            // played at tick 1. Before that, the list also holds whatever the launch sent.
            actor.heard.clear();
            m_heard.clear();
            RunAt(*effect, 1);
            EXPECT_TRUE(actor.heard.empty()) << c.id << " at 1 does nothing";
            EXPECT_TRUE(m_heard.empty()) << c.id;
        });
    }
}

TEST_F(StrEffectTest, EntriesCallOtherRoutinesThroughTheirSlots) {
    StartRecording();
    struct Case {
        int id;
        int tick;
        int level;
        const char* slot;
        std::vector<std::vector<std::string>> calls;
    };
    // The name is spelled in bytes, so the match does not depend on the encoding of the source.
    // The last escape ends at the dot, which is not a hex digit.
    const std::string wind = "effect\\270\xB9\xD9\xB6\xF7.tga"; // "270바람"
    // Empty braces mean that the slot is not called, while a nested empty pair, as for 493, means
    // one call without arguments. The level sets the number of calls for 621: none at 0, three at
    // 3, with the second argument going 0, 1, 0.
    const Case cases[] = {
        {621, 0, 0, "routine 621", {}},
        {621, 0, 3, "routine 621", {{wind, "0"}, {wind, "1"}, {wind, "0"}}},
        {343, 1, 0, "routine 343", {}},
        {401, 30, 0, "ProcessHitFlash", {{"0"}}},
        {401, 35, 0, "ProcessHitFlash", {}},
        {183, 0, 0, "ProcessHitFlash", {{"1"}}},
        {724, 3, 0, "ProcessLightColumn", {{"8"}}},
        {493, 3, 0, "ProcessPoisonCloud", {{}}},
        {254, 3, 0, "routine 203", {{"4", "0"}}},
        {816, 3, 0, "routine 813", {{"3"}}},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            // Sent before the step, since the step's calls can depend on the level.
            effect->HandleMsg(nullptr, EM_SET_LEVEL, c.level, 0, 0);
            // Lives until the end of this case, so the calls must be compared inside the same
            // block.
            SlotWatch watch(c.slot);
            RunAt(*effect, c.tick);
            EXPECT_EQ(g_slotCalls, c.calls) << c.id << " at " << c.tick;
        });
    }
    // 343 sets its twenty rings out in its first step only; 227 calls its routine twenty times a step.
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* rings = actor.LaunchEffect(343, 0, 0, 0, 0);
        SlotWatch watch("routine 343");
        RunAt(*rings, 0);
        // Stops on a wrong count, because elements 0 and 19 are read next. The numbers reach the
        // routine as text, so their formatting must match too.
        ASSERT_EQ(g_slotCalls.size(), 20u);
        EXPECT_EQ(g_slotCalls[0], (std::vector<std::string>{"effect\\ring_red.tga", "0", "9.99"}));
        EXPECT_EQ(g_slotCalls[19], (std::vector<std::string>{"effect\\ring_red.tga", "3.78", "11.88"}));
    });
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* bash = actor.LaunchEffect(227, 0, 0, 0, 0);
        SlotWatch watch("routine 227");
        RunAt(*bash, 4);
        // Twenty equal calls from a single step, each with the one argument "0".
        EXPECT_EQ(g_slotCalls, std::vector<std::vector<std::string>>(20, {"0"}));
    });
}

TEST_F(StrEffectTest, AfterimagesAndPlantsJoinTheWorld) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        auto* pc = new CPc;
        pc->m_pos = C3dVector{kOwnerX, 0.0f, kOwnerZ};
        // At 90 degrees the sine is 1 and the cosine 0, so the first copy is expected 5 to the
        // side in x alone: at x 6 - 5 = 1, with z still 4.
        pc->m_angle = 90.0f;
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        CTesEffect* trail = pc->LaunchEffect(1004, 0, 0, 0, 0);
        CTesEffect* plant = pc->LaunchEffect(1602, 0, 0, 0, 0);
        // Collects the world's objects of one type in list order. The type cannot be deduced from
        // an argument, so callers must write count.operator()<T>().
        auto count = [&mode]<class T>() {
            std::vector<T*> found;
            for (CGameObject* object : mode.GetWorld()->objects) {
                if (auto* typed = dynamic_cast<T*>(object)) {
                    found.push_back(typed);
                }
            }
            return found;
        };
        // Both effects run the same three steps, which separates the one that adds an object at
        // each step from the one that adds a single object.
        for (int tick = 0; tick < 3; ++tick) {
            RunAt(*trail, tick);
            RunAt(*plant, tick);
        }
        const std::vector<CHalluPC2*> copies = count.operator()<CHalluPC2>();
        // Stops here if the number is wrong, since the first copy is read below.
        ASSERT_EQ(copies.size(), 3u) << "one copy a step";
        EXPECT_NEAR(copies[0]->m_pos.x, kOwnerX - 5.0f * SinDeg(90), 1e-4);
        EXPECT_NEAR(copies[0]->m_pos.z, kOwnerZ + 5.0f * CosDeg(90), 1e-4);
        EXPECT_EQ(copies[0]->m_color, 0x64C0C0C0u);
        EXPECT_EQ(count.operator()<CHalluPlant>().size(), 1u) << "the plant comes at the first step only";
    });
}

} // namespace
} // namespace fxtest
