// The script functions that tune the indexed effects: one table per function over every
// code, unlisted codes, unknown indexes and types, missing text, NaN and huge numbers,
// and wrong argument types; and their registration by the start-up links.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <climits>
#include <functional>
#include <string>

#include "app/shell_wiring.h"
#include "effects/effect_fixture.h"
#include "effects/particles/animated_emitter_effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/effect_script_functions.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/evils_paw_effect.h"
#include "effects/particles/magic_floor_effect.h"
#include "foundation/lua_host.h"

namespace fxtest {
namespace {

using Floor = CMagicFloorEffect;

// Number 0 restarted the floor quads with the words: their ages back at 0, the words'
// alpha and the additive blend 5/7.
void ExpectRestartedFloor(Floor& floor, int alpha) {
    // A failed ASSERT leaves only this helper, not the test that called it. The check guards the
    // loop below, which would pass without testing anything on an empty list.
    ASSERT_FALSE(floor.m_floorQuads.empty());
    for (const CParticle* quad : floor.m_floorQuads) {
        EXPECT_EQ(quad->m_age, 0);
        EXPECT_EQ(quad->m_alpha, alpha);
        EXPECT_EQ(quad->m_destBlend, 7);
    }
}

// One call string may hold several calls in a row, which run as a single script on the same
// effects, so a case can set a value and then apply it with number 0. The check also runs for the
// cases that raise an error, to show what the failed call left behind.
struct ScriptCase {
    std::string call; // "F(" stands for the function under test
    bool fails;       // the call raises a script error
    std::function<void(CEffect& effect, const CEffect& fresh)> check;
};

class ScriptFunctionsTest : public EffectTest {
protected:
    // The links have to be installed before the Lua state opens, because a state receives the
    // functions when it is opened. The manager must exist before the cases launch effects.
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        InstallEffectScriptLinks();
        m_lua.Open();
    }
    // Teardown runs in the reverse order of SetUp: the script state closes first, then the links
    // and the manager go, and the base fixture comes last.
    void TearDown() override {
        m_lua.Close();
        RemoveEffectScriptLinks();
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
    // Runs each case on fresh effects: two of the type (indexes 0 and 1); the check sees
    // the first and a fresh effect of the class made alongside.
    void RunCases(int type, const std::string& callee, const std::vector<ScriptCase>& cases) {
        CEffectMgr& effects = *CEffectMgr::GetInstance();
        for (const ScriptCase& c : cases) {
            std::string code = c.call;
            // Each "F(" is replaced by the opening of the real call. With the callee
            // "SetOtherEffectInfo(1025, " the text "F(0, 16, 1.5)" becomes
            // "SetOtherEffectInfo(1025, 0, 16, 1.5)", which puts the type in front of the index.
            // The search resumes one character on, inside the inserted text, so a callee must not
            // contain "F(" itself.
            for (std::size_t at = code.find("F("); at != std::string::npos; at = code.find("F(", at + 1)) {
                code.replace(at, 2, callee);
            }
            SCOPED_TRACE(code);
            effects.RemoveAllEffects();
            // The second effect gives index 1 a real target, so a case can show that a call for
            // one index leaves the other alone. Indexes 2 and -1 then name no effect.
            effects.LaunchEffect(0, type, 0.0f, 0.0f, 0.0f, 0, -1);
            effects.LaunchEffect(0, type, 0.0f, 0.0f, 0.0f, 0, -1);
            // The reference object comes from CreateByType and not from a launch, so this function
            // owns it. Init gives it the starting values that the launched effect is compared
            // with, and its particles are released before the delete.
            CEffect* fresh = effects.CreateByType(type);
            fresh->Init();
            // luaL_dostring returns nonzero on a syntax or runtime error and leaves the message on
            // the stack. The message is read for the failure text first, and then the stack is
            // emptied so that the next case starts clean.
            const int status = luaL_dostring(m_lua.GetState(), code.c_str());
            EXPECT_EQ(status != 0, c.fails) << (status != 0 ? lua_tostring(m_lua.GetState(), -1) : "");
            lua_settop(m_lua.GetState(), 0);
            ASSERT_NE(effects.GetTypedEffect(type, 0), nullptr);
            c.check(*effects.GetTypedEffect(type, 0), *fresh);
            fresh->ReleaseParticles();
            delete fresh;
        }
        effects.RemoveAllEffects();
    }

    CLuaHost m_lua;
};

// The emitter's scalar settings, for "nothing changed".
void ExpectSameEmitter(const CEmitterEffect& a, const CEmitterEffect& b) {
    // The comparison takes one component of each vector and mostly one end of each range, so a
    // case that relies on it should aim at a sampled value. The case with 'x' as its first
    // velocity number would show in m_velocityMin.x.
    EXPECT_FLOAT_EQ(a.m_velocityMin.x, b.m_velocityMin.x);
    EXPECT_FLOAT_EQ(a.m_velocityMax.y, b.m_velocityMax.y);
    EXPECT_FLOAT_EQ(a.m_accel.z, b.m_accel.z);
    EXPECT_FLOAT_EQ(a.m_pos.x, b.m_pos.x);
    EXPECT_FLOAT_EQ(a.m_spread.y, b.m_spread.y);
    EXPECT_EQ(a.m_red, b.m_red);
    EXPECT_FLOAT_EQ(a.m_rateMin, b.m_rateMin);
    EXPECT_FLOAT_EQ(a.m_sizeMax, b.m_sizeMax);
    EXPECT_FLOAT_EQ(a.m_lifeMin, b.m_lifeMin);
    EXPECT_EQ(a.m_textureName, b.m_textureName);
    EXPECT_FLOAT_EQ(a.m_speed, b.m_speed);
    EXPECT_EQ(a.m_srcBlend, b.m_srcBlend);
    EXPECT_EQ(a.m_destBlend, b.m_destBlend);
    EXPECT_EQ(a.m_particles.size(), b.m_particles.size());
    EXPECT_EQ(a.m_useDepth, b.m_useDepth);
}

// Wraps a check written for a concrete class into the signature that ScriptCase stores. T cannot
// be deduced from a lambda, so callers name it, as in On<E>. An effect of another class fails the
// assertion and the check is skipped, instead of being called with a null object.
template <class T> std::function<void(CEffect&, const CEffect&)> On(std::function<void(T&, const T&)> check) {
    return [check](CEffect& effect, const CEffect& fresh) {
        auto* typed = dynamic_cast<T*>(&effect);
        ASSERT_NE(typed, nullptr);
        check(*typed, dynamic_cast<const T&>(fresh));
    };
}

using E = CEmitterEffect;
const auto kEmitterUnchanged = On<E>([](E& e, const E& fresh) { ExpectSameEmitter(e, fresh); });

// Shared by the plain and the animated emitter, so each expectation here must hold for both
// classes. Numbers without a meaning, indexes without an effect, and a texture name that is absent
// or a table are ignored silently, while a wrong type or a lacking argument among the numbers
// raises a script error.
std::vector<ScriptCase> EmitterCases() {
    return {
        {"F(0, 1, 1.5, -2, 3)", false, On<E>([](E& e, const E&) {
             EXPECT_FLOAT_EQ(e.m_velocityMin.x, 1.5f);
             EXPECT_FLOAT_EQ(e.m_velocityMin.y, -2.0f);
             EXPECT_FLOAT_EQ(e.m_velocityMin.z, 3.0f);
         })},
        {"F(0, 2, 4, 5, 6)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_velocityMax.y, 5.0f); })},
        {"F(0, 3, 0, 0, -1)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_accel.z, -1.0f); })},
        {"F(0, 4, 7, 8, 9)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_pos.y, 8.0f); })},
        {"F(0, 5, 1, 1, 2.5)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_spread.z, 2.5f); })},
        {"F(0, 6, 300, -5, 128, 255)", false, On<E>([](E& e, const E&) {
             // Colours are limited at the top only: 300 becomes 255, while -5 is stored as it is.
             EXPECT_EQ(e.m_red, 255);
             EXPECT_EQ(e.m_green, -5);
             EXPECT_EQ(e.m_blue, 128);
             EXPECT_EQ(e.m_alphaMax, 255);
         })},
        {"F(0, 6, 1e300, -1e300, 0/0, 7.9)", false, On<E>([](E& e, const E&) {
             // The number is first brought into the range of int and then capped at 255. So 1e300
             // ends at 255, -1e300 stays at INT_MIN because there is no lower limit, 0/0 is NaN
             // and gives 0, and 7.9 loses its fraction.
             EXPECT_EQ(e.m_red, 255);
             EXPECT_EQ(e.m_green, INT_MIN);
             EXPECT_EQ(e.m_blue, 0);
             EXPECT_EQ(e.m_alphaMax, 7);
         })},
        {"F(0, 7, 4, 9)", false, On<E>([](E& e, const E&) {
             EXPECT_FLOAT_EQ(e.m_rateMin, 4.0f);
             EXPECT_FLOAT_EQ(e.m_rateMax, 9.0f);
         })},
        {"F(0, 8, 1, 2)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_sizeMax, 2.0f); })},
        {"F(0, 9, 3, 3.5)", false, On<E>([](E& e, const E&) { EXPECT_FLOAT_EQ(e.m_lifeMax, 3.5f); })},
        {"F(0, 10, 'effect\\\\fire.bmp')", false,
         On<E>([](E& e, const E&) { EXPECT_EQ(e.m_textureName, "effect\\fire.bmp"); })},
        {"F(0, 10, 12)", false, On<E>([](E& e, const E&) { EXPECT_EQ(e.m_textureName, "12"); })},
        {"F(0, 10)", false, kEmitterUnchanged},
        {"F(0, 10, {})", false, kEmitterUnchanged},
        {"F(0, 11, 0.25)", false, On<E>([](E& e, const E&) {
             // Number 11 takes effect at once: the speed goes to the emitter and also to the
             // particles it already has, of which the fourth is looked at here. Sizes, by
             // contrast, are checked on the particles only after number 0.
             EXPECT_FLOAT_EQ(e.m_speed, 0.25f);
             EXPECT_FLOAT_EQ(e.m_particles.at(3)->m_speed, 0.25f);
         })},
        {"F(0, 12, 7.9)", false, On<E>([](E& e, const E&) { EXPECT_EQ(e.m_srcBlend, 7); })},
        {"F(0, 12, 0/0)", false, On<E>([](E& e, const E&) { EXPECT_EQ(e.m_srcBlend, 0); })},
        {"F(0, 13, 1e300)", false, On<E>([](E& e, const E&) { EXPECT_EQ(e.m_destBlend, INT_MAX); })},
        {"F(0, 14, 3.7)", false, On<E>([](E& e, const E&) {
             // The count loses its fraction, 3.7 to 3, and the particle list is resized by the
             // same call. A negative count empties the list, and a huge one stops at
             // kMaxParticleCount.
             EXPECT_EQ(e.m_particleCount, 3);
             EXPECT_EQ(e.m_particles.size(), 3u);
         })},
        {"F(0, 14, -2)", false, On<E>([](E& e, const E&) { EXPECT_TRUE(e.m_particles.empty()); })},
        {"F(0, 14, 1e300)", false,
         On<E>([](E& e, const E&) { EXPECT_EQ(e.m_particleCount, CEmitterEffect::kMaxParticleCount); })},
        {"F(0, 43, 0.5)", false, On<E>([](E& e, const E&) { EXPECT_EQ(e.m_useDepth, 0); })},
        {"F(0, 13, 4) F(0, 43, -3)", false, On<E>([](E& e, const E&) {
             // Number 43 ends as a flag of 0 or 1. The fraction goes first, so 0.5 counts as 0 and
             // -3 as set. The destination blend written just before keeps its 4.
             EXPECT_EQ(e.m_useDepth, 1);
             EXPECT_EQ(e.m_destBlend, 4);
         })},
        {"F(0, 8, 6, 6) F(0, 0)", false, On<E>([](E& e, const E&) {
             // Equal ends leave no room for chance: with the range 6 to 6, each particle restarted
             // by number 0 must have size 6.
             for (const CParticle* p : e.m_particles) {
                 EXPECT_FLOAT_EQ(p->m_size, 6.0f);
             }
         })},
        {"F(0, 15, 1) F(0, 42, 1) F(0, 44, 1, 2, 3) F(0, -1, 5)", false, kEmitterUnchanged},
        {"F(2, 1, 9, 9, 9) F(-1, 10, 'x.bmp') F(1, 10, 'y.bmp')", false, On<E>([](E& e, const E& fresh) {
             // With two effects launched, indexes 2 and -1 reach nothing, and index 1 changes the
             // other emitter. The emitter under check therefore keeps its starting texture.
             ExpectSameEmitter(e, fresh);
             EXPECT_EQ(e.m_textureName, "smoke2.bmp");
         })},
        {"F(0, 1, 'x', 2, 3)", true, kEmitterUnchanged},
        {"F(0, 7, 1)", true, kEmitterUnchanged},
        {"F('a', 1, 1, 2, 3)", true, kEmitterUnchanged},
    };
}

TEST_F(ScriptFunctionsTest, SetEmitterInfoSetsTheNumberedEmitterValues) {
    RunCases(974, "SetEmitterInfo(", EmitterCases());
}

TEST_F(ScriptFunctionsTest, SetAnimatedEmitterInfoTakesTheEmittersNumbers) {
    RunCases(1073, "SetAnimatedEmitterInfo(", EmitterCases());
    // It reaches the animated emitters only.
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    // RunCases has removed its effects, so this plain emitter is the only one left. Index 0 counts
    // among effects of type 1073, finds none, and the call returns without a script error.
    auto* plain = dynamic_cast<CEmitterEffect*>(effects.LaunchEffect(0, 974, 0.0f, 0.0f, 0.0f, 0, -1));
    ASSERT_EQ(luaL_dostring(m_lua.GetState(), "SetAnimatedEmitterInfo(0, 10, 'x.bmp')"), 0);
    EXPECT_EQ(plain->m_textureName, "smoke2.bmp");
}

TEST_F(ScriptFunctionsTest, SetEvilsPawInfoSetsSizeDelayAndOffset) {
    using P = CEvilsPawEffect;
    const auto unchanged = On<P>([](P& p, const P& fresh) {
        EXPECT_EQ(p.m_quadSize, fresh.m_quadSize);
        EXPECT_EQ(p.m_flipDelay, fresh.m_flipDelay);
        EXPECT_FLOAT_EQ(p.m_quadOffset.y, fresh.m_quadOffset.y);
    });
    const std::vector<ScriptCase> cases = {
        {"F(0, 8, 30.9)", false, On<P>([](P& p, const P&) {
             // Number 8 stores the size without its fraction, 30.9 to 30, but the existing quads
             // keep their starting size of 50.
             EXPECT_EQ(p.m_quadSize, 30);
             EXPECT_FLOAT_EQ(p.m_quads.at(0)->m_size, 50.0f) << "until number 0";
         })},
        {"F(0, 11, 2.5) F(0, 8, 12) F(0, 0)", false, On<P>([](P& p, const P&) {
             // Number 0 applies both stored values: the countdown restarts from the delay, 2.5 cut
             // to 2, and the quads take the size 12.
             EXPECT_EQ(p.m_flipDelay, 2);
             EXPECT_EQ(p.m_flipCountdown, 2);
             EXPECT_FLOAT_EQ(p.m_quads.at(0)->m_size, 12.0f);
         })},
        {"F(0, 44, 1, -20, 3)", false, On<P>([](P& p, const P&) {
             EXPECT_FLOAT_EQ(p.m_quadOffset.x, 1.0f);
             EXPECT_FLOAT_EQ(p.m_quadOffset.y, -20.0f);
             EXPECT_FLOAT_EQ(p.m_quadOffset.z, 3.0f);
         })},
        {"F(0, 8, 0/0) F(0, 11, 1e300)", false, On<P>([](P& p, const P&) {
             // NaN becomes 0 and a number too large for int becomes INT_MAX; neither raises an
             // error.
             EXPECT_EQ(p.m_quadSize, 0);
             EXPECT_EQ(p.m_flipDelay, INT_MAX);
         })},
        {"F(0, 1, 5) F(0, 10, 'x') F(0, 43, 1) F(5, 8, 1) F(-1, 11, 1)", false, unchanged},
        {"F(0, 8, 'big')", true, unchanged},
        {"F(0, 44, 1, 2)", true, unchanged},
    };
    RunCases(1039, "SetEvilsPawInfo(", cases);
}

// The parameter words, the same for the magic floor and any indexed effect.
std::vector<ScriptCase> WordCases() {
    using W = CEffect;
    // The words start at zero, so this check compares with 0 and does not need the fresh effect.
    const auto unchanged = On<W>([](W& w, const W&) {
        EXPECT_FLOAT_EQ(w.m_info16, 0.0f);
        EXPECT_EQ(w.m_info17, 0);
        EXPECT_FLOAT_EQ(w.m_info42, 0.0f);
        for (const float word : w.m_info21to41) {
            EXPECT_FLOAT_EQ(word, 0.0f);
        }
    });
    // Numbers 16 and 42 keep their fraction. The others are cut towards zero, so -4.5 gives -4,
    // and this also holds for 18 and 21 to 41, although those are stored as floats.
    return {
        {"F(0, 16, 1.5)", false, On<W>([](W& w, const W&) { EXPECT_FLOAT_EQ(w.m_info16, 1.5f); })},
        {"F(0, 17, 2.7)", false, On<W>([](W& w, const W&) { EXPECT_EQ(w.m_info17, 2); })},
        {"F(0, 18, 3.9)", false, On<W>([](W& w, const W&) { EXPECT_FLOAT_EQ(w.m_info18, 3.0f); })},
        {"F(0, 19, -4.5)", false, On<W>([](W& w, const W&) { EXPECT_EQ(w.m_info19, -4); })},
        {"F(0, 20, 1e300)", false, On<W>([](W& w, const W&) { EXPECT_EQ(w.m_info20, INT_MAX); })},
        {"F(0, 21, 4.6) F(0, 41, 9.1)", false, On<W>([](W& w, const W&) {
             // Number n goes to element n - 21, so 21 fills element 0 and 41 fills element 20, the
             // last one that the numbers reach.
             EXPECT_FLOAT_EQ(w.m_info21to41[0], 4.0f);
             EXPECT_FLOAT_EQ(w.m_info21to41[20], 9.0f);
         })},
        {"F(0, 42, 0.25)", false, On<W>([](W& w, const W&) { EXPECT_FLOAT_EQ(w.m_info42, 0.25f); })},
        {"F(0, 17, 0/0) F(0, 30, 0/0)", false, On<W>([](W& w, const W&) {
             // The cut to a whole number turns NaN into 0 for the float words as well. Number 30
             // lands in element 30 - 21 = 9.
             EXPECT_EQ(w.m_info17, 0);
             EXPECT_FLOAT_EQ(w.m_info21to41[9], 0.0f);
         })},
        {"F(0, 15, 1) F(0, 1, 1) F(0, 43, 1) F(2, 16, 1)", false, unchanged},
        {"F(0, 16, 'x')", true, unchanged},
        {"F(0, 17)", true, unchanged},
    };
}

TEST_F(ScriptFunctionsTest, SetMagicFloorInfoSetsTheParameterWords) {
    std::vector<ScriptCase> cases = WordCases();
    // Number 19 is the alpha that the restarted quads take, so 9 must appear on each quad. Without
    // it the word is 0, which is what the SetOtherEffectInfo case expects after a bare number 0.
    cases.push_back(
        {"F(0, 19, 9) F(0, 0)", false, On<Floor>([](Floor& f, const Floor&) { ExpectRestartedFloor(f, 9); })});
    cases.push_back({"F(0, 19, 9)", false, On<Floor>([](Floor& f, const Floor&) {
                         EXPECT_EQ(f.m_floorQuads.at(0)->m_destBlend, 2) << "only number 0 restarts";
                     })});
    RunCases(1025, "SetMagicFloorInfo(", cases);
}

TEST_F(ScriptFunctionsTest, SetOtherEffectInfoSetsTheWordsOfAnyIndexedType) {
    std::vector<ScriptCase> cases = WordCases();
    cases.push_back({"F(0, 0)", false, On<Floor>([](Floor& f, const Floor&) { ExpectRestartedFloor(f, 0); })});
    RunCases(1025, "SetOtherEffectInfo(1025, ", cases);
    // Any indexed type: an emitter's words; a type nobody indexes finds nothing.
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    CEffect* emitter = effects.LaunchEffect(0, 974, 0.0f, 0.0f, 0.0f, 0, -1);
    // Only the first call has a target. The second names a type with no effect to find, and the
    // third names index 1 while a single emitter exists. Were either to reach the emitter, the
    // word would end as 6 or 7 instead of 5.
    EXPECT_EQ(luaL_dostring(m_lua.GetState(), "SetOtherEffectInfo(974, 0, 17, 5) SetOtherEffectInfo(44, 0, 17, 6) "
                                              "SetOtherEffectInfo(974, 1, 17, 7)"),
              0);
    EXPECT_EQ(emitter->m_info17, 5);
}

TEST_F(ScriptFunctionsTest, TheStartUpLinksRegisterTheFiveFunctionsInEveryNewScriptState) {
    // SetUp has already installed the effect links, so they are taken out first. Otherwise the
    // state opened next would have the functions without the start-up links.
    RemoveEffectScriptLinks();
    CLuaHost before;
    before.Open();
    EXPECT_FALSE(before.IsGlobalFunction("SetEmitterInfo"));
    InstallStartupLinks();
    CLuaHost after;
    after.Open();
    for (const char* name :
         {"SetEmitterInfo", "SetMagicFloorInfo", "SetEvilsPawInfo", "SetOtherEffectInfo", "SetAnimatedEmitterInfo"}) {
        EXPECT_TRUE(after.IsGlobalFunction(name)) << name;
    }
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    auto* emitter = dynamic_cast<CEmitterEffect*>(effects.LaunchEffect(0, 974, 0.0f, 0.0f, 0.0f, 0, -1));
    // The script functions work on the global effect manager and not on data of their own state,
    // so a call from this second state reaches the emitter launched above.
    ASSERT_EQ(luaL_dostring(after.GetState(), "SetEmitterInfo(0, 12, 3)"), 0);
    EXPECT_EQ(emitter->m_srcBlend, 3);
    // Removing the links is checked on a state opened afterwards. TearDown calls
    // RemoveEffectScriptLinks once more, so that call has to accept links that are already gone.
    RemoveStartupLinks();
    CLuaHost removed;
    removed.Open();
    EXPECT_FALSE(removed.IsGlobalFunction("SetEvilsPawInfo"));
    effects.RemoveAllEffects();
}

} // namespace
} // namespace fxtest
