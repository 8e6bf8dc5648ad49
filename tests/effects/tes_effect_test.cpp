/*
 * Drives CTesEffect through launches, direct messages and whole game frames, and checks what an
 * effect starts with, how long it lives and how it parts from its owner and its primitives. Tests
 * that need a world run inside RunInGame: AddActor supplies an owner, LaunchEffect puts the effect
 * at the end of both the world's list and the owner's, and Frame passes one frame with the given
 * number of ticks. The message tests use bare effects on the stack, with no owner and no world.
 * LaunchingEffect, near the end, launches objects while the world is stepping or drawing, so those
 * lists grow in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launched without a set duration, this id outlasts every frame the tests run. It still obeys a
// duration sent by message, as the lifetime test shows.
constexpr int kEndlessEffect = 357;

// Effects and primitives take their messages through HandleMsg only: the actor form of
// the call (which would do nothing) does not compile for them.
template <class T>
concept TakesActorMessages = requires(T* object) {
    // Only checked for being well formed, never run, so the null and the zeros just have to fit
    // the parameter types.
    object->SendMsg(nullptr, 0, 0, 0, 0, 0);
};
// The third assertion keeps the first two honest: if the actor form changed its parameters, the
// concept would be false for every type and the first two would hold for the wrong reason.
static_assert(!TakesActorMessages<CTesEffect>);
static_assert(!TakesActorMessages<CEffectPrim>);
static_assert(TakesActorMessages<CGameActor>);

class TesEffectTest : public EffectTest {
protected:
    // Compares pointers and reads nothing through the one asked about, so it can be called after
    // the world has deleted that effect.
    static bool Listed(const CGameMode& mode, const CTesEffect* effect) {
        for (const CTesEffect* listed : Effects(mode)) {
            if (listed == effect) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TesEffectTest, InitTakesTheOwnersPlaceAndFacingTheDurationOfTheIdAndTheTurnedOffset) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 12.0f, -4.0f);
        // The heading comes from this angle. The 90 passed at launch turns only the offset: (10,
        // -2, 0) becomes (0, -2, 10), its height untouched.
        actor.m_angle = 135.0f;
        for (int id : {0, 24, 161, 357, 1100, 1665, 60000}) {
            CTesEffect* effect = actor.LaunchEffect(id, 10.0f, -2.0f, 0.0f, 90.0f);
            ASSERT_NE(effect, nullptr) << id;
            EXPECT_EQ(effect->m_effectId, id);
            EXPECT_EQ(effect->GetOwner(), &actor);
            EXPECT_FLOAT_EQ(effect->m_pos.x, 12.0f);
            EXPECT_FLOAT_EQ(effect->m_heading, 135.0f);
            EXPECT_EQ(effect->m_duration, fx::DurationOf(id));
            EXPECT_NEAR(effect->m_targetPos.x, 0.0f, 1e-4);
            EXPECT_FLOAT_EQ(effect->m_targetPos.y, -2.0f);
            EXPECT_NEAR(effect->m_targetPos.z, 10.0f, 1e-4);
            EXPECT_EQ(effect->m_stateCnt, 0);
            EXPECT_EQ(effect->m_colorOverride[1], -1);
            EXPECT_EQ(mode.GetWorld()->objects.back(), effect);
            EXPECT_EQ(actor.GetEffects().back(), effect);
        }
        // 0 and 60000 are both accepted above, so these are the first ids past either end. They
        // give null, which a caller has to expect from LaunchEffect.
        EXPECT_EQ(actor.LaunchEffect(60001, 0, 0, 0, 0), nullptr);
        EXPECT_EQ(actor.LaunchEffect(-1, 0, 0, 0, 0), nullptr);
    });
}

TEST_F(TesEffectTest, AFrameWithoutATickMovesOnlyEffectsOfTheNoTickSet) {
    StartRecording();
    // 25 plays its animation: one that lasts.
    WriteStr("Firewall1.str", testsupport::StrFile{.layers = {{.textures = {"a.bmp"}, .keys = {{}, {.frame = 500}}}}});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* ordinary = actor.LaunchEffect(24, 0, 0, 0, 0);
        ScriptRandom({0});
        CTesEffect* noTick = actor.LaunchEffect(25, 0, 0, 0, 0);
        // With no tick due, the ordinary effect stands still while the one from the set takes a
        // step of its own.
        Frame(mode, 0);
        EXPECT_EQ(ordinary->m_stateCnt, 0);
        EXPECT_EQ(noTick->m_stateCnt, 1);
        // Two ticks add two steps to both, so the set gets its extra step only when no tick is
        // due: 1 + 2 = 3, not 4.
        Frame(mode, 2);
        EXPECT_EQ(ordinary->m_stateCnt, 2);
        EXPECT_EQ(noTick->m_stateCnt, 3);
    });
}

TEST_F(TesEffectTest, AnEffectLivesItsDurationInProcessedSteps) {
    StartRecording();
    struct Case {
        int id;
        int duration; // -1: the table's
        int steps;
    };
    // A duration of 0 still gets one processed step, the same as the table's duration for 161.
    // From there on, the steps equal the duration.
    for (const Case& c : {Case{161, -1, 1}, Case{357, 0, 1}, Case{357, 3, 3}, Case{1100, -1, 1100}}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            if (c.duration >= 0) {
                effect->HandleMsg(&actor, EM_SET_DURATION, c.duration, 0, 0);
            }
            // OnProcess is called directly here, without Frame, so the due tick has to be set by
            // hand.
            g_logicTicksDue = 1;
            // Counting starts at 1 because the call that returns false is a processed step too: a
            // duration of 3 gives true, true, false. The cap of 5000 turns an effect that never
            // ends into a failed comparison instead of a hang.
            int steps = 1;
            while (effect->OnProcess() && steps < 5000) {
                ++steps;
            }
            EXPECT_EQ(steps, c.steps) << c.id;
            EXPECT_TRUE(BoxTexts().empty());
        });
    }
}

TEST_F(TesEffectTest, MainTableIdsWithoutAnEntryShowOneBoxAndEnd) {
    StartRecording();
    for (int id : {19, 243}) {
        // The recorded boxes outlive each RunInGame, so the box of the previous id must go first.
        m_boxes.Clear();
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(id, 0, 0, 0, 0);
            Frame(mode, 1);
            EXPECT_FALSE(Listed(mode, effect));
            EXPECT_TRUE(actor.GetEffects().empty()) << "the owner was told";
            // A second frame, to show that the box is not repeated; the comparison below expects
            // exactly one.
            Frame(mode, 1);
        });
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid Effect Id " + std::to_string(id)});
        EXPECT_EQ(m_boxes.Boxes().back().caption, "Error");
    }
}

TEST_F(TesEffectTest, AnEffectWhoseOwnerWentEndsAtTheNextFrameAndLetsItsPrimitivesGo) {
    StartRecording();
    // The end must not wait for a tick, so a frame without one is tried as well.
    for (int ticks : {0, 1}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
            CEffectPrim* prim = effect->LaunchPrim(5, C3dVector{0.0f, 0.0f, 0.0f});
            // Long enough that the primitive cannot end by itself, so its disappearance below
            // comes from the effect.
            prim->m_duration = 1000;
            Frame(mode, 1);
            const int steps = effect->m_stateCnt;
            effect->HandleMsg(&actor, EM_OWNER_GONE, 0, 0, 0);
            // The actor stays in the world in this test, so its list is emptied by hand; otherwise
            // it would keep a pointer to an effect about to be deleted.
            actor.m_effects.clear();
            // The message does not delete anything at once; removal waits for the next pass over
            // the world.
            EXPECT_TRUE(Listed(mode, effect));
            Frame(mode, ticks);
            EXPECT_FALSE(Listed(mode, effect)) << "deleted without another counted step (" << steps << ")";
            EXPECT_TRUE(Prims(mode).empty()) << "its primitive ended later in the same pass";
        });
    }
}

TEST_F(TesEffectTest, TheOwnersRenderFlagsClearAtTheFirstTickedFrameAfterItWasDrawn) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        GiveBody(actor);
        actor.LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
        actor.m_effectFlags = 0x1008;
        // Starts as not drawn, so the first tick must leave the flags alone. That frame then draws
        // the actor and sets this to 1, and the next frame with a tick may clear them.
        actor.m_wasRendered = 0;
        Frame(mode, 1);
        EXPECT_EQ(actor.m_effectFlags, 0x1008u) << "not drawn with them yet";
        EXPECT_EQ(actor.m_wasRendered, 1) << "drawn in that frame";
        Frame(mode, 0);
        EXPECT_EQ(actor.m_effectFlags, 0x1008u) << "not on a frame without a tick";
        Frame(mode, 1);
        EXPECT_EQ(actor.m_effectFlags, 0u);
    });
}

TEST_F(TesEffectTest, EffectMessagesChangeWhatTheirTableSays) {
    const C3dVector target{1.0f, 2.0f, 3.0f};
    const C3dVector step{-4.0f, 5.0f, -6.0f};
    const float params[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    // The defaults describe an effect no message has touched, apart from the duration of 100 set
    // before each case. A row changes only what its message must change, so a plain Expect{}
    // claims that nothing happened.
    struct Expect {
        C3dVector pos{0.0f, 0.0f, 0.0f};
        int level = 0;
        int duration = 100;
        C3dVector target{0.0f, 0.0f, 0.0f};
        C3dVector step{0.0f, 0.0f, 0.0f};
        float param3 = 0.0f;
        int override1 = -1;
    };
    struct Case {
        const char* name;
        std::int64_t message, a1, a2, a3;
        Expect expect;
    };
    // Vectors and parameter arrays travel as addresses in the integer arguments, so they must stay
    // alive until HandleMsg returns.
    auto at = [](const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); };
    auto with = [](auto change) {
        Expect e;
        change(e);
        return e;
    };
    // For EM_SET_LEVEL, 0xFFFF makes the second argument a colour number and 0xFFFE makes it a
    // mark. The third argument becomes the duration only for some colours: 243 with 9 changes 100
    // to 9, while 824 with 9 leaves 100.
    const Case cases[] = {
        {"level", EM_SET_LEVEL, 7, 0, 0, with([](Expect& e) { e.level = 7; })},
        {"level capped", EM_SET_LEVEL, 120, 0, 0, with([](Expect& e) { e.level = 50; })},
        {"negative level", EM_SET_LEVEL, -3, 0, 0, with([](Expect& e) { e.level = -3; })},
        {"colour 130", EM_SET_LEVEL, 0xFFFF, 130, 9, with([](Expect& e) {
             e.pos = C3dVector{200, 200, 0};
         })},
        {"colour 169", EM_SET_LEVEL, 0xFFFF, 169, 9, with([](Expect& e) {
             e.pos = C3dVector{180, 180, 250};
         })},
        {"colour 243 with a duration", EM_SET_LEVEL, 0xFFFF, 243, 9, with([](Expect& e) {
             e.pos = C3dVector{250, 250, 250};
             e.duration = 9;
         })},
        {"colour 1058 with a duration", EM_SET_LEVEL, 0xFFFF, 1058, 12, with([](Expect& e) {
             e.pos = C3dVector{250, 150, 150};
             e.duration = 12;
         })},
        {"colour 824", EM_SET_LEVEL, 0xFFFF, 824, 9, with([](Expect& e) {
             e.pos = C3dVector{250, 250, 250};
         })},
        {"unknown colour", EM_SET_LEVEL, 0xFFFF, 5, 9, Expect{}},
        {"mark 128", EM_SET_LEVEL, 0xFFFE, 128, 0, with([](Expect& e) {
             e.pos = C3dVector{-1, -1, -1};
         })},
        {"mark 130", EM_SET_LEVEL, 0xFFFE, 130, 0, with([](Expect& e) {
             e.pos = C3dVector{-2, -2, -2};
         })},
        {"unknown mark", EM_SET_LEVEL, 0xFFFE, 129, 0, Expect{}},
        {"both vectors", EM_SET_VECTORS, at(&target), at(&step), 0, with([&](Expect& e) {
             e.target = target;
             e.step = step;
         })},
        {"step only", EM_SET_VECTORS, 0, at(&step), 0, with([&](Expect& e) { e.step = step; })},
        {"params", EM_SET_PARAMS, at(params), 0, 0, with([](Expect& e) { e.param3 = 2.5f; })},
        {"null params", EM_SET_PARAMS, 0, 0, 0, Expect{}},
        {"duration", EM_SET_DURATION, 40, 0, 0, with([](Expect& e) { e.duration = 40; })},
        {"colour override", EM_SET_COLOR_OVERRIDE, 10, 0xFFFFFFFF, 30, with([](Expect& e) { e.override1 = -1; })},
        {"colour override green", EM_SET_COLOR_OVERRIDE, 10, 20, 30, with([](Expect& e) { e.override1 = 20; })},
        {"unknown message", 99, 1, 2, 3, Expect{}},
    };
    for (const Case& c : cases) {
        CTesEffect effect;
        effect.SetDuration(100);
        effect.HandleMsg(nullptr, c.message, c.a1, c.a2, c.a3);
        EXPECT_FLOAT_EQ(effect.m_pos.x, c.expect.pos.x) << c.name;
        EXPECT_FLOAT_EQ(effect.m_pos.z, c.expect.pos.z) << c.name;
        // Stays 0 in the colour and mark rows: 0xFFFF and 0xFFFE are not levels, so they must not
        // end up capped to 50.
        EXPECT_EQ(effect.m_level, c.expect.level) << c.name;
        EXPECT_EQ(effect.m_duration, c.expect.duration) << c.name;
        EXPECT_FLOAT_EQ(effect.m_targetPos.y, c.expect.target.y) << c.name;
        EXPECT_FLOAT_EQ(effect.m_stepVec.z, c.expect.step.z) << c.name;
        EXPECT_FLOAT_EQ(effect.m_param3, c.expect.param3) << c.name;
        // 0xFFFFFFFF arrives as a large positive 64-bit number and must come out as -1, the value
        // of an untouched channel.
        EXPECT_EQ(effect.m_colorOverride[1], c.expect.override1) << c.name;
    }
    CTesEffect effect;
    effect.SetParams3(1, 2, 3);
    EXPECT_EQ(effect.m_colorOverride[2], 3) << "the older name sets the same";
}

TEST_F(TesEffectTest, PrimModeReachesOnlyTheCurrentPrimitiveAndOnlyForItsFourIds) {
    CTesEffect effect;
    CEffectPrim prim;
    // Sent while there is no current primitive, with an id that would otherwise count; it must
    // simply be ignored.
    effect.HandleMsg(nullptr, EM_SET_PRIM_MODE, 735, 4, 0);
    effect.m_curPrim = &prim;
    for (std::int64_t a1 : {734, 739, 0}) {
        effect.HandleMsg(nullptr, EM_SET_PRIM_MODE, a1, 4, 0);
    }
    EXPECT_EQ(prim.m_subMode, 0);
    for (std::int64_t a1 : {735, 736, 737, 738}) {
        // Gives 35 to 38, a new value each time, so a message that was ignored would leave the
        // previous one and show.
        effect.HandleMsg(nullptr, EM_SET_PRIM_MODE, a1, a1 - 700, 0);
        EXPECT_EQ(prim.m_subMode, a1 - 700);
    }
    // prim is declared after effect and so destroyed before it; the effect must not still point at
    // it then.
    effect.m_curPrim = nullptr;
}

TEST_F(TesEffectTest, DropPrimsForgetsOneSenderOrLetsEveryPrimitiveGo) {
    CTesEffect effect;
    CEffectPrim listed;
    CEffectPrim stranger;
    listed.m_master = &effect;
    // Listed twice on purpose, to tell removing one entry from removing every entry of the sender.
    effect.m_primList = {&listed, &listed};
    effect.HandleMsg(&stranger, EM_DROP_PRIMS, 0, 0, 0);
    effect.HandleMsg(nullptr, EM_DROP_PRIMS, 0, 0, 0);
    EXPECT_EQ(effect.m_primList.size(), 2u) << "an unlisted or missing sender changes nothing";
    effect.HandleMsg(&listed, EM_DROP_PRIMS, 0, 0, 0);
    EXPECT_EQ(effect.m_primList.size(), 1u) << "only the first entry of the sender";
    // A first argument of 1 empties the whole list whoever sends it, and also clears the
    // primitive's link back to the effect.
    effect.HandleMsg(nullptr, EM_DROP_PRIMS, 1, 0, 0);
    EXPECT_TRUE(effect.m_primList.empty());
    EXPECT_EQ(listed.m_master, nullptr);
    effect.HandleMsg(nullptr, EM_DROP_PRIMS, 1, 0, 0);
    EXPECT_TRUE(effect.m_primList.empty());
}

TEST_F(TesEffectTest, LaunchPrimWithoutAWorldGivesNothing) {
    CTesEffect effect;
    EXPECT_EQ(effect.LaunchPrim(5, C3dVector{0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_TRUE(effect.m_primList.empty());
}

// An effect whose step launches a primitive at its first step, and whose drawing
// launches another effect on its owner.
class LaunchingEffect : public CTesEffect {
public:
    bool ProcessMidIds() override {
        // The count is still 0 during the first step, so exactly one primitive is launched.
        if (m_stateCnt == 0) {
            m_curPrim = LaunchPrim(40, C3dVector{0.0f, 0.0f, 0.0f});
        }
        return true;
    }
    void Render(const C3dMatrix& view) override {
        CTesEffect::Render(view);
        if (m_drawLaunches > 0 && m_owner != nullptr) {
            // Counted down before the launch, one launch per drawing. The new effect joins the
            // world's list while the world is still drawing.
            --m_drawLaunches;
            m_owner->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
        }
    }
    int m_drawLaunches = 0;
};

TEST_F(TesEffectTest, APrimitiveLaunchedInAStepStepsInTheSameWorldStep) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // LaunchEffect takes only an id, so this subclass is built and entered in the world's and
        // the owner's lists by hand.
        auto* effect = new LaunchingEffect;
        effect->Init(&actor, kEndlessEffect, 0, 0, 0);
        mode.GetWorld()->objects.push_back(effect);
        actor.m_effects.push_back(effect);
        Frame(mode, 1);
        ASSERT_NE(effect->m_curPrim, nullptr);
        // The primitive joined the list during the pass, and that same pass must still reach it.
        EXPECT_EQ(effect->m_curPrim->m_stateCnt, 1);
    });
}

TEST_F(TesEffectTest, EffectsLaunchedWhileTheWorldDrawsJoinSafely) {
    StartRecording();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        auto* effect = new LaunchingEffect;
        effect->Init(&actor, kEndlessEffect, 0, 0, 0);
        effect->m_drawLaunches = 40;
        mode.GetWorld()->objects.push_back(effect);
        actor.m_effects.push_back(effect);
        for (int i = 0; i < 3; ++i) {
            Frame(mode, 1);
        }
        EXPECT_EQ(actor.m_effects.size(), 1u + 3u);
        effect->m_drawLaunches = 40;
        // Half of these frames have no tick, but each one draws, so all 40 launches are used up.
        for (int i = 0; i < 40; ++i) {
            Frame(mode, i % 2);
        }
        const auto effects = Effects(mode);
        // Counts by owner, so effects of other actors do not matter: the first effect, 3 from the
        // first loop and 40 from the second.
        EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                                [&actor](const CTesEffect* launched) { return launched->GetOwner() == &actor; }),
                  1 + 3 + 40);
        // The last effect joined during drawing, after that frame's steps, so it needs one more
        // tick. No launches are left, so nothing new joins unstepped.
        Frame(mode, 1);
        for (const CTesEffect* launched : Effects(mode)) {
            EXPECT_GT(launched->m_stateCnt, 0);
        }
    });
}

} // namespace
} // namespace fxtest
