/*
 * Checks how a skill message sent to its user becomes timed hit records in the target's queue, and
 * how a ground skill becomes an effect launcher in the world. The user finds the target by the id
 * in the record and queues hits with a show time, kind, damage, running total and effects; the
 * fake clock decides when they are due. SetSkillVisualHooks takes global hooks, which the fixture
 * replaces with recorders before each test and removes afterwards. The calls they record sit in
 * globals that SetUp clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/dummy_effect_launcher.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// The address is good only as long as the caller's record lives. Several loops below pass a record
// that ends with each pass, while the queued hits stay behind.
std::intptr_t Addr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

// Fields that are not set stay zero through the braces. The source cell is set to -1 because 0
// would be a valid coordinate, and the level is 1 unless a test is about levels.
SSkillHitRecord Skill(int skillId, int targetId, int damage, int type, int count, int level = 1) {
    SSkillHitRecord record{};
    record.skillId = skillId;
    record.damage = damage;
    record.resultType = type;
    record.targetId = targetId;
    record.level = level;
    record.hitCount = count;
    record.srcX = -1;
    record.srcY = -1;
    record.attackMotion = 432;
    record.damageMotion = 288;
    return record;
}

struct HookCall {
    int skillId;
    int hitCount;
    CGameActor* user;
    CGameActor* target;
};
// The recorders are plain functions with no object of their own, so they leave their calls in
// globals. These keep their contents between tests unless cleared.
std::vector<HookCall> g_hitCalls;
std::vector<int> g_groundCalls;
// What RecordGround returns: 0 lets the actor start the skill's own effect, and 1 claims the skill
// as already shown.
int g_groundAnswer = 0;

void RecordHit(int skillId, int hitCount, CGameActor* user, CGameActor* target) {
    g_hitCalls.push_back({skillId, hitCount, user, target});
}

// The position is ignored; tests check it on the launcher instead.
int RecordGround(int skillId, const C3dVector&) {
    g_groundCalls.push_back(skillId);
    return g_groundAnswer;
}

class SkillHitTest : public ActorMsgTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and the hooks come last; TearDown goes the other way
        // round, so the recorders are gone before the base fixture is taken down.
        ActorMsgTest::SetUp();
        g_hitCalls.clear();
        g_groundCalls.clear();
        g_groundAnswer = 0;
        SetSkillVisualHooks(RecordHit, RecordGround);
    }
    void TearDown() override {
        SetSkillVisualHooks(nullptr, nullptr);
        // The ground skill test switches this global flag on for some of its cases, so it is reset
        // for whatever runs next.
        g_gameState.m_reducedEffectMap = 0;
        ActorMsgTest::TearDown();
    }

    // The pending hits' show times after the first, their kinds and totals.
    static std::vector<DWORD> Gaps(const CGameActor& target) {
        std::vector<DWORD> gaps;
        // The first entry is always 0, and an empty queue gives an empty list because front() is
        // never reached. The subtraction is unsigned: a hit due before the first would show up as
        // a huge number, not a negative one.
        for (const SHitRecord& hit : target.m_queuedMsgs) {
            gaps.push_back(hit.showTime - target.m_queuedMsgs.front().showTime);
        }
        return gaps;
    }

    static std::vector<CDummyEffectLauncher*> Launchers(CGameMode& mode) {
        std::vector<CDummyEffectLauncher*> found;
        // The launchers come out in the order of the world's object list. Callers take the last
        // one as the newest, which relies on new objects being appended there.
        for (CGameObject* object : mode.GetWorld()->objects) {
            if (auto* launcher = dynamic_cast<CDummyEffectLauncher*>(object)) {
                found.push_back(launcher);
            }
        }
        return found;
    }
};

TEST_F(SkillHitTest, ASkillsHitWaitsForTheSwingPlusItsOwnDelayUnderItsQueueKind) {
    struct Case {
        int skillId;
        DWORD extraDelay;
        int kind;
    };
    const Case cases[] = {
        {5, 0, AM_HIT_TINTED},       // a plain single hit keeps its kind
        {77, 500, AM_HIT_TINTED},    //
        {415, 300, AM_HIT_BLUE},     // blue skills carry their damage as a total
        {2220, 1000, AM_HIT_SPLASH}, // totalled skills too
        {2221, 1500, AM_HIT_SPLASH}, //
    };
    actortest::InGameMode([&](CGameMode& mode) {
        int id = 300;
        for (const Case& c : cases) {
            CGameActor* user = AddActor(mode, id++, 1);
            CGameActor* monster = AddActor(mode, id++, 1002);
            // The attack frame is set before the message, and the expected time below asks the
            // same actor for its swing delay, so both sides work from the same frame.
            user->m_attackFrame = 4.0f;
            const SSkillHitRecord record = Skill(c.skillId, monster->m_id, 120, 8, 1);
            user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
            ASSERT_EQ(monster->m_queuedMsgs.size(), 1u) << c.skillId;
            const SHitRecord& hit = monster->m_queuedMsgs.front();
            // The fake clock stands still between the message and this line, so Now() is the time
            // at which the hit was queued. For skill 77 the hit is due at now + swing delay + 500.
            EXPECT_EQ(hit.showTime, m_clock.Now() + static_cast<DWORD>(user->SwingDelay(true)) + c.extraDelay)
                << c.skillId;
            EXPECT_EQ(hit.kind, c.kind) << c.skillId;
            EXPECT_EQ(hit.damage, 120);
            EXPECT_EQ(hit.attackerId, user->m_id);
        }
    });
}

TEST_F(SkillHitTest, MultiHitSkillsSpaceTheirHitsAndKeepRunningTotals) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The spacing is read from the global setting, not written as a number, so a change of
        // that setting does not break the checks.
        const DWORD i = static_cast<DWORD>(g_multiHitInterval);
        CGameActor* user = AddActor(mode, 320, 1);
        CGameActor* monster = AddActor(mode, 321, 1002);
        const SSkillHitRecord plain = Skill(5, 321, 300, 8, 3);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&plain), 0, 0, 0);
        // Three hits at a spacing of i: the second comes i after the first, the third 2 * i after
        // it.
        EXPECT_EQ(Gaps(*monster), (std::vector<DWORD>{0, i, 2 * i}));
        std::vector<int> totals;
        for (const SHitRecord& hit : monster->m_queuedMsgs) {
            totals.push_back(hit.total);
            EXPECT_EQ(hit.kind, AM_HIT_SPLASH);
        }
        // The 300 damage is split over 3 hits of 100 each, and every hit carries the sum so far,
        // so the last total equals the whole damage.
        EXPECT_EQ(totals, (std::vector<int>{100, 200, 300}));
        EXPECT_EQ(monster->m_queuedMsgs.back().effect1, -1) << "only the first hit carries the first effect";

        // A blue skill's further hits are plain; skill 56 counts its level as the hits and
        // waits 80 ms longer between them; the result type must be a multi-hit one.
        CGameActor* blueTarget = AddActor(mode, 322, 1002);
        const SSkillHitRecord blue = Skill(413, 322, 200, 6, 2);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&blue), 0, 0, 0);
        std::vector<int> kinds;
        for (const SHitRecord& hit : blueTarget->m_queuedMsgs) {
            kinds.push_back(hit.kind);
        }
        EXPECT_EQ(kinds, (std::vector<int>{AM_HIT_BLUE, AM_HIT_PLAIN}));

        CGameActor* slowTarget = AddActor(mode, 323, 1002);
        // The record holds a hit count of 2 and a level of 9. Two hits are queued, so there is a
        // single gap, i + 80.
        const SSkillHitRecord slow = Skill(56, 323, 200, 8, 2, 9);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&slow), 0, 0, 0);
        EXPECT_EQ(Gaps(*slowTarget), (std::vector<DWORD>{0, i + 80}));

        CGameActor* singleTarget = AddActor(mode, 324, 1002);
        // The share is an integer division: 200 / 3 = 66, with the remainder of 2 dropped. The
        // record asks for 3 hits, but result type 4 queues just one.
        const SSkillHitRecord single = Skill(5, 324, 200, 4, 3);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&single), 0, 0, 0);
        ASSERT_EQ(singleTarget->m_queuedMsgs.size(), 1u) << "type 4 shows one hit of the hits' share";
        EXPECT_EQ(singleTarget->m_queuedMsgs.front().damage, 66);
        const SSkillHitRecord endured = Skill(5, 324, 200, 9, 1);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&endured), 0, 0, 0);
        // The target still holds the hit from before, so the new one is read from the back of the
        // queue.
        EXPECT_EQ(singleTarget->m_queuedMsgs.back().kind, AM_HIT_ENDURE);
    });
}

TEST_F(SkillHitTest, ARepeatedSwingSkillQueuesTheUsersOwnSwings) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 330, 1);
        CGameActor* monster = AddActor(mode, 331, 1002);
        const SSkillHitRecord record = Skill(2022, 331, 300, 8, 3);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
        // Three hits give two queued swings, because the first hit goes with the motion the
        // message itself starts.
        ASSERT_EQ(user->m_queuedMsgs.size(), 2u);
        auto target = monster->m_queuedMsgs.begin();
        for (const SHitRecord& swing : user->m_queuedMsgs) {
            // The iterator is moved on before it is read, so the first swing is compared with the
            // second hit and the second swing with the third.
            ++target;
            EXPECT_EQ(swing.kind, AM_ATTACK_MOTION);
            EXPECT_EQ(swing.effect1, 122);
            EXPECT_EQ(swing.showTime, target->showTime) << "the user swings when its hit lands";
        }
        // The clock jumps well past the queued times, so a single world step delivers the
        // remaining swings and leaves the user attacking.
        m_clock.Advance(10000);
        mode.GetWorld()->OnProcess();
        EXPECT_TRUE(user->m_queuedMsgs.empty());
        EXPECT_EQ(user->m_state, ACTOR_ATTACK);
    });
}

TEST_F(SkillHitTest, ResultTypeFiveTriesAPlainHitFirst) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 340, 1);
        CGameActor* monster = AddActor(mode, 341, 1002);
        const SSkillHitRecord plain = Skill(5, 341, 50, 5, 1);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&plain), 0, 0, 0);
        // Even when the plain hit is taken, the hook runs exactly once and receives the user and
        // the target found by the record's id.
        ASSERT_EQ(g_hitCalls.size(), 1u);
        EXPECT_EQ(g_hitCalls[0].user, user);
        EXPECT_EQ(g_hitCalls[0].target, monster);
        ASSERT_EQ(monster->m_queuedMsgs.size(), 1u);
        EXPECT_EQ(monster->m_queuedMsgs.front().kind, AM_HIT_TINTED);
        EXPECT_EQ(monster->m_queuedMsgs.front().srcX, -1);

        // Skill 11 shows no plain hit: the skill's own path queues it, the hook still once.
        g_hitCalls.clear();
        const SSkillHitRecord refused = Skill(11, 341, 50, 5, 1);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&refused), 0, 0, 0);
        EXPECT_EQ(g_hitCalls.size(), 1u);
        // The queue holds the earlier plain hit and the one from skill 11. A third would mean that
        // both the plain path and the skill's own path had queued it.
        EXPECT_EQ(monster->m_queuedMsgs.size(), 2u);

        // Result types outside 4..13, and 7, 10, 11 and 12 within, show nothing, not even
        // the hook's visuals.
        g_hitCalls.clear();
        for (int type : {0, 3, 7, 10, 11, 12, 14}) {
            // Skill 5 queued a hit with type 5 above, so here it can only be the result type that
            // keeps it from showing.
            const SSkillHitRecord other = Skill(5, 341, 50, type, 1);
            user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&other), 0, 0, 0);
        }
        EXPECT_TRUE(g_hitCalls.empty());
        EXPECT_EQ(monster->m_queuedMsgs.size(), 2u);
    });
}

TEST_F(SkillHitTest, QueueNormalHitRefusesSomeSkillsAndAnswersForMissingTargets) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 350, 1);
        CGameActor* monster = AddActor(mode, 351, 1002);
        struct Case {
            int skillId;
            bool withTarget;
            bool queued;
        };
        // Skills 11 and 3007 are refused even with a target. Without a target, 739 and 2450 still
        // answer true although there is no queue to put a hit in, while skill 5 answers false. A
        // true answer therefore does not prove that a hit was queued.
        const Case cases[] = {{11, true, false},  {3007, true, false}, {5, true, true},
                              {739, false, true}, {2450, false, true}, {5, false, false}};
        std::size_t expected = 0;
        for (const Case& c : cases) {
            EXPECT_EQ(user->QueueNormalHit(c.withTarget ? monster : nullptr, c.skillId, 576, 40, 1, 434, 7), c.queued)
                << c.skillId;
            // Only a case with a target and a true answer adds a hit. That holds for skill 5
            // alone, so one hit is expected.
            expected += c.withTarget && c.queued ? 1 : 0;
        }
        ASSERT_EQ(monster->m_queuedMsgs.size(), expected);
        const SHitRecord& hit = monster->m_queuedMsgs.front();
        EXPECT_EQ(hit.effect1, 1);
        EXPECT_EQ(hit.effect2, 434);
        EXPECT_EQ(hit.total, 7);
        // The motion time of 576 passed above comes out as a factor of 2.
        EXPECT_FLOAT_EQ(hit.motionFactor, 2.0f);
    });
}

TEST_F(SkillHitTest, TheHitsEffectsFollowTheSkillAndItsLevel) {
    actortest::InGameMode([&](CGameMode& mode) {
        struct Case {
            int skillId;
            int damage;
            int level;
            int effect1;
            int effect2;
        };
        int id = 360;
        // Each check uses two fresh actors, so the queue holds only its own hit. A failing ASSERT
        // leaves just this lambda, and the remaining cases still run.
        auto check = [&](const Case& c) {
            CGameActor* user = AddActor(mode, id++, 1);
            CGameActor* monster = AddActor(mode, id++, 1002);
            const SSkillHitRecord record = Skill(c.skillId, monster->m_id, c.damage, 8, 1, c.level);
            user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
            ASSERT_EQ(monster->m_queuedMsgs.size(), 1u) << c.skillId;
            EXPECT_EQ(monster->m_queuedMsgs.front().effect1, c.effect1) << c.skillId;
            EXPECT_EQ(monster->m_queuedMsgs.front().effect2, c.effect2) << c.skillId << " level " << c.level;
        };
        // Before the tables are filled no skill has a target-side effect.
        const Case plain[] = {
            {7, 10, 1, 49, -1}, {411, 10, 1, -1, -1}, {300, 10, 1, 0, -1},
            {54, 0, 1, 0, -1},  {190, 10, 1, 180, -1},
        };
        // These cases have to run before the tables are filled below, since filling changes the
        // global game state: skill 7 has no second effect here but gets 17 afterwards.
        for (const Case& c : plain) {
            check(c);
        }
        // Skill 171's effect 186 takes the level's variant; skill 54's damage drops its own.
        g_gameState.InitSkillEffectTables();
        // For skill 171 the effect is 186 + level - 1: level 3 gives 188 and level 5 gives 190.
        // Level 6 is past the variants and falls back to 186. Skill 54 shows 152 as its first
        // effect when it does damage, and 140 as its second when the damage is 0.
        const Case filled[] = {
            {171, 10, 1, 0, 186}, {171, 10, 3, 0, 188}, {171, 10, 5, 0, 190}, {171, 10, 6, 0, 186},
            {7, 10, 1, 49, 17},   {54, 10, 1, 152, -1}, {54, 0, 1, 0, 140},
        };
        for (const Case& c : filled) {
            check(c);
        }
        // Skill 170 always lands as a critical.
        CGameActor* user = AddActor(mode, id++, 1);
        CGameActor* monster = AddActor(mode, id++, 1002);
        // Result type 8 with one hit gives other skills a plain or tinted kind, so the critical
        // kind checked below comes from the skill id.
        const SSkillHitRecord critical = Skill(170, monster->m_id, 10, 8, 1);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&critical), 0, 0, 0);
        EXPECT_EQ(monster->m_queuedMsgs.front().kind, AM_HIT_CRITICAL);
    });
}

TEST_F(SkillHitTest, AGroundSkillStartsItsEffectsAtTheCellForTheirDuration) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 380, 1);
        float x = 0.0f;
        float z = 0.0f;
        // Every record in this test names cell (12, 15), so the expected world position is worked
        // out once.
        mode.CellToWorld(12, 15, &x, &z);
        struct Case {
            int skillId;
            bool alternative;
            int effectId;
        };
        // The flag picks the effect: skill 83 starts 92 with the reduced map off and 1163 with it
        // on.
        const Case cases[] = {
            {21, false, 30}, {83, false, 92}, {83, true, 1163}, {92, true, 1161}, {5042, false, 1112}};
        for (const Case& c : cases) {
            g_gameState.m_reducedEffectMap = c.alternative ? 1 : 0;
            const SGroundSkillRecord record{c.skillId, 0, 12, 15, 0};
            user->SendMsg(nullptr, AM_GROUND_SKILL, Addr(&record), 0, 0, 0);
            // Launchers from earlier cases stay in the world, as no world step runs here, so each
            // case looks at the last one.
            const std::vector<CDummyEffectLauncher*> launchers = Launchers(mode);
            ASSERT_FALSE(launchers.empty()) << c.skillId;
            const CDummyEffectLauncher* launcher = launchers.back();
            EXPECT_EQ(CountEffects(*launcher, c.effectId), 1) << c.skillId;
            // The launcher is kept 10 longer than the duration of its effect, so the effect can
            // finish before its launcher ends.
            EXPECT_EQ(launcher->m_lifetime, GetEffectDuration(c.effectId) + 10) << c.skillId;
            EXPECT_FLOAT_EQ(launcher->m_pos.x, x);
            EXPECT_FLOAT_EQ(launcher->m_pos.z, z);
        }
        // The hook is asked for every skill, in order, even when it answers 0 and the actor starts
        // the effect itself.
        EXPECT_EQ(g_groundCalls, (std::vector<int>{21, 83, 83, 92, 5042}));
        // A ground skill is aimed at a cell, so the user is left without a target actor.
        EXPECT_EQ(user->m_targetId, 0);
        EXPECT_EQ(user->m_baseAction, 88) << "skill 5042 holds the last frame of act 88";

        // The hook may show a skill itself; skill 484's effect starts 260 ms after the swing.
        const std::size_t before = Launchers(mode).size();
        g_groundAnswer = 1;
        const SGroundSkillRecord taken{21, 0, 12, 15, 0};
        user->SendMsg(nullptr, AM_GROUND_SKILL, Addr(&taken), 0, 0, 0);
        EXPECT_EQ(Launchers(mode).size(), before);
        g_groundAnswer = 0;
        const SGroundSkillRecord spike{484, 0, 12, 15, 0};
        user->SendMsg(nullptr, AM_GROUND_SKILL, Addr(&spike), 0, 0, 0);
        // Right after the message nothing has been added; the start of the effect waits in the
        // user's queue.
        EXPECT_EQ(Launchers(mode).size(), before);
        // The two advances test the exact boundary: at 259 the launcher is still missing, and one
        // more makes 260, when it has to appear. Only the user's queue is processed, so it is the
        // user that starts the delayed effect.
        m_clock.Advance(259);
        user->ProcessQueuedMessages();
        EXPECT_EQ(Launchers(mode).size(), before);
        m_clock.Advance(1);
        user->ProcessQueuedMessages();
        ASSERT_EQ(Launchers(mode).size(), before + 1);
        EXPECT_EQ(CountEffects(*Launchers(mode).back(), 522), 1);
    });
}

} // namespace

// The fixture lives in the unnamed namespace closed above, whose names remain visible in the rest
// of this source file.
TEST_F(SkillHitTest, WithoutHooksTheGameStateShowsTheSkillsHitEffects) {
    // SetUp has already installed the recorders, so they are taken out again here; with null hooks
    // the game state's own visuals are used.
    SetSkillVisualHooks(nullptr, nullptr);
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* user = AddActor(mode, 300, 1);
        CGameActor* monster = AddActor(mode, 301, 1002);
        const SSkillHitRecord record = Skill(2215, monster->m_id, 120, 8, 1);
        user->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
        std::vector<int> ids;
        for (const CTesEffect* effect : monster->GetEffects()) {
            ids.push_back(effect->m_effectId);
        }
        // The clock has not moved since the message, so the effect has to be on the target at once
        // and does not wait for the queued hit.
        EXPECT_NE(std::find(ids.begin(), ids.end(), 734), ids.end()) << "the built-in hit effect of 2215";
        // An empty list confirms that the recorder was really out of the way and that effect 734
        // came from the built-in path.
        EXPECT_TRUE(g_hitCalls.empty());
    });
}
