// The effects a skill hit starts: the Lua-described ones and the built-in rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/arrow_effect.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "state/recording_links.h"
#include "support/recording_effect.h"
#include "world/world.h"

namespace {

using statetest::ScriptedGameStateTest;

// An actor that keeps every effect launched on it, in order, outside any world.
class RecordingActor : public CGameActor {
public:
    explicit RecordingActor(int id) { m_id = id; }
    // m_effects holds bare pointers to objects owned by launched. The members of this class are
    // destroyed before the base destructor runs, so the list is emptied here to keep the base from
    // meeting dangling pointers.
    ~RecordingActor() override { m_effects.clear(); }

    // Replaces the real launch: the four floats are ignored and only the id is kept. The effect
    // also goes into m_effects, so that rules about effects an actor already carries can see it.
    // The returned pointer stays valid while launched grows, because the vector moves the owners
    // and not the effects.
    CTesEffect* LaunchEffect(int effectId, float, float, float, float) override {
        auto effect = std::make_unique<CTesEffect>();
        effect->m_effectId = effectId;
        m_effects.push_back(effect.get());
        launched.push_back(std::move(effect));
        return launched.back().get();
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& effect : launched) {
            ids.push_back(effect->m_effectId);
        }
        return ids;
    }
    // Uses at, so asking for an effect that was never launched throws instead of reading past the
    // end.
    CTesEffect& Effect(std::size_t i) { return *launched.at(i); }

    std::vector<std::unique_ptr<CTesEffect>> launched;
};

class SkillHitEffects : public ScriptedGameStateTest {
protected:
    void SetUp() override {
        ScriptedGameStateTest::SetUp();
        // A script without any of the skill functions, so the built-in rows answer unless a test
        // loads its own.
        UseScript("x = 0\n");
        // The two positions differ from each other and from the origin, so PointsAt can tell the
        // user, the target and an unset position apart.
        m_user.m_pos = C3dVector{1.0f, 0.0f, 2.0f};
        m_target.m_pos = C3dVector{5.0f, 0.0f, 6.0f};
    }
    void TearDown() override {
        // The manager is a singleton, and particles started by one test would otherwise still be
        // found by the next.
        CEffectMgr::DestroyInstance();
        ScriptedGameStateTest::TearDown();
    }
    // Clears the bare pointers before their owners. Tests call it between launches because an
    // effect still carried can change what the next skill starts.
    void Forget() {
        m_user.m_effects.clear();
        m_user.launched.clear();
        m_target.m_effects.clear();
        m_target.launched.clear();
    }
    // Compares exactly, which works because positions are expected to be copied without
    // arithmetic.
    static bool PointsAt(const CTesEffect& effect, const C3dVector& v) {
        return effect.m_targetPos.x == v.x && effect.m_targetPos.y == v.y && effect.m_targetPos.z == v.z;
    }

    RecordingActor m_user{1001};
    RecordingActor m_target{2002};
};

TEST_F(SkillHitEffects, BuiltInRowsLaunchOnUserAndTarget) {
    using Ids = std::vector<int>;
    const struct {
        int skill;
        int hits;
        Ids user;
        Ids target;
    } cases[] = {
        {8009, 1, {}, {565}},
        {8009, 2, {}, {566}},
        {8009, 3, {}, {567}},
        {15, 1, {27}, {}},
        {421, 1, {457, 439}, {458}},
        {2288, 1, {}, {}}, // the local player only
        {8404, 1, {441}, {441}},
        {16, 1, {}, {}},
        {18, 1, {}, {}},
        {5000, 1, {}, {}},
        {2215, 1, {}, {734}},
        {8037, 1, {}, {966}},
        {2040, 1, {}, {38, 719, 721, 425}},
    };
    // The row may depend on the number of hits as well as the skill: 8009 gives 565, 566 and 567
    // for one, two and three hits.
    for (const auto& c : cases) {
        Forget();
        State().LaunchSkillHitEffects(c.skill, c.hits, &m_user, &m_target);
        EXPECT_EQ(m_user.Ids(), c.user) << c.skill << " x" << c.hits;
        EXPECT_EQ(m_target.Ids(), c.target) << c.skill << " x" << c.hits;
    }
    Forget();
    State().LaunchSkillHitEffects(14, 2, nullptr, &m_target);
    EXPECT_TRUE(m_target.Ids().empty()) << "nothing without a user";
}

TEST_F(SkillHitEffects, LaunchedEffectsArePointedAndToldTheHits) {
    State().LaunchSkillHitEffects(15, 1, &m_user, &m_target);
    EXPECT_TRUE(PointsAt(m_user.Effect(0), m_target.m_pos));
    Forget();
    // The level carries the number of hits here, 4; skill 2055 below puts in 3 although it is told
    // 7.
    State().LaunchSkillHitEffects(14, 4, &m_user, &m_target);
    EXPECT_EQ(m_target.Effect(0).m_level, 4);
    Forget();
    State().LaunchSkillHitEffects(2055, 7, &m_user, &m_target);
    EXPECT_EQ(m_user.Effect(0).m_level, 3) << "a fixed count";
    Forget();
    State().LaunchSkillHitEffects(469, 1, &m_user, &m_target);
    ASSERT_EQ(m_user.Ids(), std::vector<int>{553});
    // The target position does not hold a place here: its y component carries the target's id,
    // packed by ActorIdToSlot.
    EXPECT_TRUE(PointsAt(m_user.Effect(0), C3dVector{0.0f, ActorIdToSlot(2002), 0.0f})) << "(0, target id, 0)";
    Forget();
    // 16777217 is 2^24 + 1, which a plain conversion to float would round to 16777216. Getting it
    // back whole shows that the slot does not store the id as an ordinary number.
    m_target.m_id = 16777217; // past the last id a float holds as a number
    State().LaunchSkillHitEffects(469, 1, &m_user, &m_target);
    EXPECT_EQ(ActorIdFromSlot(m_user.Effect(0).m_targetPos.y), 16777217) << "the id keeps its low bit";
    m_target.m_id = 2002;
    Forget();
    // 8426: the pointing goes to effect 24, launched before the target's 17.
    State().LaunchSkillHitEffects(8426, 1, &m_user, &m_target);
    EXPECT_EQ(m_target.Ids(), std::vector<int>{17});
    EXPECT_TRUE(PointsAt(m_user.Effect(0), m_target.m_pos));
    EXPECT_TRUE(PointsAt(m_target.Effect(0), C3dVector{0.0f, 0.0f, 0.0f})) << "not pointed";
}

TEST_F(SkillHitEffects, CarriedEffectsAndTheSameActorChangeTheRow) {
    State().LaunchSkillHitEffects(728, 1, &m_user, &m_user);
    EXPECT_TRUE(m_user.Ids().empty()) << "its own target";
    State().LaunchSkillHitEffects(2233, 1, &m_user, &m_target);
    EXPECT_EQ(m_target.Ids(), std::vector<int>{746});
    Forget();

    // The first launch gives all four effects and leaves 890 on the user. The second finds it
    // there and adds only 58 and 885, so the list grows from four to six.
    State().LaunchSkillHitEffects(2320, 1, &m_user, &m_target);
    EXPECT_EQ(m_user.Ids(), (std::vector<int>{886, 890, 58, 885}));
    State().LaunchSkillHitEffects(2320, 1, &m_user, &m_target);
    EXPECT_EQ(m_user.Ids(), (std::vector<int>{886, 890, 58, 885, 58, 885})) << "890 carried: the first part is left";
    Forget();

    // 466 starts both times, but 460 only once, as the target still carries it on the second
    // launch.
    State().LaunchSkillHitEffects(8435, 1, &m_user, &m_target);
    State().LaunchSkillHitEffects(8435, 1, &m_user, &m_target);
    EXPECT_EQ(m_target.Ids(), (std::vector<int>{466, 460, 466}));
    // The target already carries 460 at this point, yet the user still gets one: the check looks
    // at the actor that receives the effect. The second launch then adds nothing.
    State().LaunchSkillHitEffects(2280, 1, &m_user, &m_target);
    State().LaunchSkillHitEffects(2280, 1, &m_user, &m_target);
    EXPECT_EQ(m_user.Ids(), std::vector<int>{460});
}

TEST_F(SkillHitEffects, TheLuaDescriptionWinsEvenWhenItListsNothing) {
    // Skill 14 is described with no effects, and skill 19 with two, of which one is -1 and the
    // other 700. Skill 20 is not described.
    UseScript("function HaveSkillEffectInfo(id) return id == 14 or id == 19 end\n"
              "function GetTargetEffectNum(id) if id == 14 then return 0 end return 2 end\n"
              "function GetTargetEffectID(id, i) if i == 1 then return -1 end return 700 end\n");
    State().LaunchSkillHitEffects(14, 1, &m_user, &m_target);
    EXPECT_TRUE(m_target.Ids().empty()) << "no built-in 26";
    State().LaunchSkillHitEffects(19, 1, &m_user, &m_target);
    EXPECT_EQ(m_target.Ids(), std::vector<int>{700}) << "-1 skipped, no built-in 31";
    // Nothing was forgotten since the launch before, so 700 is still in the list and only 29 is
    // new.
    State().LaunchSkillHitEffects(20, 1, &m_user, &m_target);
    EXPECT_EQ(m_target.Ids(), (std::vector<int>{700, 29})) << "undescribed: the built-in row";
}

TEST_F(SkillHitEffects, ScriptedSkillEffectsStartParticlesAndPointedEffects) {
    // Effect 900 is recorded as a particle and goes through the effect manager, so it does not
    // appear among the user's launched ids.
    testsupport::ScopedRecordingEffects particles({900});
    // For skill 1 the three entries are 900, -1 and 301: a particle, one to skip and an effect
    // launched on the user. Skill 2 claims a million entries and counts the requests in the global
    // calls.
    UseScript("function HaveSkillEffectInfo(id) return id ~= 3 end\n"
              "function GetEffectNum(id) if id == 2 then return 1000000 end return 3 end\n"
              "function GetEffectID(id, i) if id == 2 then calls = (calls or 0) + 1 end\n"
              "  if i == 1 then return 900 elseif i == 2 then return -1 end return 301 end\n"
              "function IsOnTarget(id) return true end\n");
    EXPECT_TRUE(State().LaunchLuaSkillEffects(1, 0, &m_user, &m_target));
    EXPECT_EQ(m_user.Ids(), std::vector<int>{301});
    EXPECT_TRUE(PointsAt(m_user.Effect(0), m_target.m_pos));
    CEffect* particle = CEffectMgr::GetInstance()->FindEffect(0, 900);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->m_pos.x, 1.0f) << "at the user";
    EXPECT_EQ(particle->m_targetId, 0) << "no world answers for the target";

    EXPECT_FALSE(State().LaunchLuaSkillEffects(3, 0, &m_user, &m_target)) << "not described";
    // Both actors may be null, and the launch still returns true. The script's counter then shows
    // how many entries were asked for: 100 of the 1000000 claimed.
    EXPECT_TRUE(State().LaunchLuaSkillEffects(2, 0, nullptr, nullptr));
    EXPECT_EQ(State().m_luaState->GetGlobalNumber("calls"), 100) << "a script's count is capped";
}

// The rows that go through the game mode, with real actors in its world.
class SkillHitEffectsInGame : public gamemodetest::GameModeTest {};

// The dynamic_cast also accepts classes derived from T, so the result covers the whole family and
// not just the exact type.
template <class T> int CountInWorld(const CGameMode& mode) {
    int count = 0;
    for (CGameObject* object : mode.GetWorld()->objects) {
        count += dynamic_cast<T*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

TEST_F(SkillHitEffectsInGame, BetweenAtArrowAndShakeRowsUseTheGameMode) {
    testsupport::ScopedRecordingEffects particles({600});
    // The actors stay in one world through all four launches, so each check looks for a different
    // kind of result and the earlier ones do not disturb it.
    gamemodetest::RunInGameMode([](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 7, 10.0f, 20.0f);
        CGameActor* target = AddActor(mode, 9, 30.0f, 40.0f);
        g_gameState.LaunchSkillHitEffects(1004, 1, user, target);
        const auto& launches = testsupport::RecordingEffect::Launched();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0]->m_type, 600);
        EXPECT_EQ(launches[0]->m_ownerId, 7) << "between the user and the target";
        EXPECT_EQ(launches[0]->m_targetId, 9);

        g_gameState.LaunchSkillHitEffects(490, 1, user, target);
        EXPECT_EQ(CountInWorld<CDummyEffectLauncher>(mode), 1) << "537 at the target's place";
        g_gameState.LaunchSkillHitEffects(47, 1, user, target);
        // One arrow for the target's cell and one for each of the eight around it: 1 + 8 = 9.
        EXPECT_EQ(CountInWorld<CArrowEffect>(mode), 9) << "the target and its eight neighbour cells";

        // Messages from earlier steps may already be in the list, so the size taken here is the
        // position of the first one this launch sends. The ASSERT below must pass before that
        // position is read.
        const std::size_t before = gamemodetest::ModeMessages().size();
        g_gameState.LaunchSkillHitEffects(2012, 1, user, target);
        ASSERT_GT(gamemodetest::ModeMessages().size(), before);
        EXPECT_EQ(gamemodetest::ModeMessages()[before].message, 122) << "the view shakes";
        EXPECT_TRUE(target->HasEffect(589));
    });
}

} // namespace
