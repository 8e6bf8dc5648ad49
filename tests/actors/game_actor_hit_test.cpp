/*
 * Checks how an attack becomes hits, numbers and reactions on an actor. An action message to the
 * attacker splits the damage into hit records and queues them on the target with a show time, and
 * the world's step shows those that are due. Some tests skip the first part and send a hit, a
 * queue entry or a number straight to the actor. Shown numbers are read back as digit sprites
 * attached to the actor. The fake clock decides which hits are due, so it has to be advanced
 * before the world is stepped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// Messages carry pointers as integers. The object pointed to must live through the SendMsg call
// and be of the type the message expects.
std::intptr_t Addr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

SActionRecord Attack(int targetId, int damage, int type, int count) {
    SActionRecord record{};
    record.damage = damage;
    record.actionType = type;
    record.targetId = targetId;
    record.hitCount = count;
    record.srcX = -1;
    record.srcY = -1;
    record.attackMotion = 432;
    record.damageMotion = 288;
    return record;
}

// The digits of the numbers an actor shows, most significant first, by number kind.
std::vector<int> Digits(const CGameActor& actor, int kind) {
    std::vector<std::pair<int, int>> found; // x offset, digit
    // Each digit is a sprite of its own: its frame is the digit, and m_value is its x offset.
    // Several numbers of the same kind on one actor are mixed together here, so with more than one
    // only the count of digits is meaningful.
    for (const CMsgEffect* text : actor.GetAttachedTexts()) {
        if (text->m_kind == kind) {
            found.emplace_back(text->m_value, text->m_curFrame);
        }
    }
    // Pairs sort by offset first, which puts the digits in reading order whatever order they were
    // attached in.
    std::sort(found.begin(), found.end());
    std::vector<int> digits;
    for (const auto& f : found) {
        digits.push_back(f.second);
    }
    return digits;
}

class HitTest : public ActorMsgTest {
protected:
    void TearDown() override {
        // The status list is global. Without this, an icon added by one test would still be there
        // in the next.
        g_statusIconList.clear();
        ActorMsgTest::TearDown();
    }
};

TEST_F(HitTest, AThreeHitAttackQueuesItsHitsAnIntervalApartWithRunningTotals) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* attacker = AddActor(mode, 200, 1);
        CGameActor* monster = AddActor(mode, 201, 1002);
        // Three hits share the damage of 300, so each carries 100, and the running totals are 100,
        // 200 and 300.
        const SActionRecord record = Attack(201, 300, 8, 3);
        attacker->SendMsg(nullptr, AM_ACTION, Addr(&record), 0, 0, 0);
        EXPECT_EQ(attacker->m_state, ACTOR_ATTACK);
        // A reference to the live queue, which shrinks as hits are shown.
        const std::list<SHitRecord>& hits = monster->m_queuedMsgs;
        ASSERT_EQ(hits.size(), 3u);
        const DWORD t = hits.front().showTime;
        std::vector<int> totals;
        std::vector<DWORD> times;
        for (const SHitRecord& hit : hits) {
            EXPECT_EQ(hit.damage, 100);
            EXPECT_EQ(hit.kind, AM_HIT_SPLASH) << "a multi-hit shows as a splash with its total";
            totals.push_back(hit.total);
            times.push_back(hit.showTime - t);
        }
        EXPECT_EQ(totals, (std::vector<int>{100, 200, 300}));
        const DWORD interval = static_cast<DWORD>(g_multiHitInterval);
        EXPECT_EQ(times, (std::vector<DWORD>{0, interval, 2 * interval}));

        // Shown in turn by the world's step: each a kind-21 number, the total replaced.
        m_clock.Advance(t - m_clock.Now());
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(Digits(*monster, 21), (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(Digits(*monster, 22), (std::vector<int>{1, 0, 0}));
        // Both remaining hits are now due and are shown in a single world step. The total of 200
        // is replaced by 300 at once.
        m_clock.Advance(2 * interval);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(Digits(*monster, 22), (std::vector<int>{3, 0, 0})) << "only the newest total stays";
        EXPECT_TRUE(monster->m_queuedMsgs.empty());
    });
}

TEST_F(HitTest, HitCountsOutsideOneToThirtySixCountAsOne) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* attacker = AddActor(mode, 210, 1);
        CGameActor* monster = AddActor(mode, 211, 1002);
        // One value below the range, one above it and one negative. Each attack queues a single
        // hit with the full 90, so a count of 0 never divides the damage.
        for (int count : {0, 40, -5}) {
            const SActionRecord record = Attack(211, 90, 8, count);
            attacker->SendMsg(nullptr, AM_ACTION, Addr(&record), 0, 0, 0);
        }
        ASSERT_EQ(monster->m_queuedMsgs.size(), 3u);
        for (const SHitRecord& hit : monster->m_queuedMsgs) {
            EXPECT_EQ(hit.damage, 90);
            EXPECT_EQ(hit.kind, AM_HIT) << "a single hit keeps its kind";
        }
        // No actor has id 999, so the attack has nobody to queue its hit on, and the monster's
        // queue stays as it was.
        const SActionRecord missing = Attack(999, 90, 0, 1);
        attacker->SendMsg(nullptr, AM_ACTION, Addr(&missing), 0, 0, 0);
        EXPECT_EQ(monster->m_queuedMsgs.size(), 3u) << "no target, nothing queued";
    });
}

TEST_F(HitTest, ALuckyDodgeShowsTheLuckyMarkOnTheTargetNotAMiss) {
    actortest::InGameMode([&](CGameMode& mode) {
        // The flag stays at 1 for both attacks, so the different outcomes come from the action
        // type: 11 for the first, 0 for the second. Damage is 0 in both.
        g_gameState.m_bMakeMissEffect = 1;
        CGameActor* monster = AddActor(mode, 220, 1002);
        CGameActor* target = AddActor(mode, 221, 1);
        const SActionRecord record = Attack(221, 0, 11, 1);
        monster->SendMsg(nullptr, AM_ACTION, Addr(&record), 0, 0, 0);
        // Far longer than the record's attack motion of 432 ms, so the queued hit is due in the
        // next world step.
        m_clock.Advance(5000);
        mode.GetWorld()->OnProcess();
        ASSERT_EQ(target->GetAttachedTexts().size(), 1u);
        EXPECT_EQ(target->GetAttachedTexts().front()->m_sheetKind, 13) << "the lucky mark";
        EXPECT_TRUE(monster->GetAttachedTexts().empty()) << "no miss over the attacker";

        // A plain miss shows over the attacker.
        const SActionRecord miss = Attack(221, 0, 0, 1);
        monster->SendMsg(nullptr, AM_ACTION, Addr(&miss), 0, 0, 0);
        m_clock.Advance(5000);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(monster->GetAttachedTexts().size(), 1u);
        EXPECT_EQ(monster->m_missCount, 1);
    });
}

TEST_F(HitTest, NumbersHealingAndTheHiddenValue) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 230, 1002);
        SHitRecord heal{};
        heal.targetId = 230;
        heal.kind = AM_HIT;
        // Negative damage is healing: it is shown without its sign, as a number of kind 114.
        heal.damage = -500;
        heal.attackerId = 0;
        heal.srcX = heal.srcY = -1;
        heal.effect1 = -1;
        heal.effect2 = -2;
        monster->SendMsg(nullptr, AM_HIT, Addr(&heal), 0, 0, 0);
        EXPECT_EQ(Digits(*monster, 114), (std::vector<int>{5, 0, 0}));
        heal.damage = -29999;
        monster->SendMsg(nullptr, AM_HIT, Addr(&heal), 0, 0, 0);
        EXPECT_EQ(Digits(*monster, 14), (std::vector<int>{})) << "-29999 shows no number";
        // The smallest int has no positive counterpart, so negating it would overflow. It is shown
        // as the six-digit maximum instead.
        heal.damage = INT_MIN;
        monster->SendMsg(nullptr, AM_HIT, Addr(&heal), 0, 0, 0);
        // The 3 digits of 500 are still attached and 6 new ones join them. The sum also shows that
        // -29999 added no digits of this kind.
        EXPECT_EQ(Digits(*monster, 114).size(), 3u + 6u) << "the smallest int heals the largest shown value";

        CGameActor* big = AddActor(mode, 231, 1);
        // Seven digits are too many, so the number is cut to the largest one shown, 999999.
        big->SendMsg(nullptr, AM_SHOW_NUMBER, 1234567, 0xFFFFFFFF, 14, 0);
        EXPECT_EQ(Digits(*big, 14), (std::vector<int>{9, 9, 9, 9, 9, 9}));
    });
}

TEST_F(HitTest, TheOwnCharacterUnderStatus34SeesARandomNumber) {
    // The fixed draw makes the number predictable: 22000 is shown as 32000, that is 10000 higher,
    // and the real value 7 does not appear. The source is global and is put back after the test.
    CRenderObject::SetRandomSource([] { return 22000; });
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        g_statusIconList.push_back(SStatusIconEntry{34, {}});
        player->SendMsg(nullptr, AM_SHOW_NUMBER, 7, 0xFFFFFFFF, 14, 0);
        EXPECT_EQ(Digits(*player, 14), (std::vector<int>{3, 2, 0, 0, 0}));
    });
    CRenderObject::SetRandomSource(nullptr);
}

TEST_F(HitTest, TheQueueIsCappedAndTheLastShownHitFellsTheDyingMonster) {
    actortest::InGameMode([&](CGameMode& mode) {
        CGameActor* monster = AddActor(mode, 240, 1002);
        SHitRecord hit{};
        hit.targetId = 240;
        hit.kind = AM_HIT;
        hit.damage = 5;
        // The show time is far ahead, so no hit leaves the queue while it is being filled.
        hit.showTime = m_clock.Now() + 100000;
        hit.srcX = hit.srcY = -1;
        hit.effect1 = -1;
        hit.effect2 = -2;
        // Sends ten more than the queue may hold, and the size must stop at the cap.
        for (std::size_t i = 0; i < CGameActor::kMaxPendingHits + 10; ++i) {
            monster->SendMsg(nullptr, AM_QUEUE_HIT, Addr(&hit), 0, 0, 0);
        }
        EXPECT_EQ(monster->m_queuedMsgs.size(), CGameActor::kMaxPendingHits);

        CGameActor* dying = AddActor(mode, 241, 1002);
        hit.targetId = 241;
        for (DWORD delay : {100u, 200u}) {
            hit.showTime = m_clock.Now() + delay;
            dying->SendMsg(nullptr, AM_QUEUE_HIT, Addr(&hit), 0, 0, 0);
        }
        // Death arrives while two hits are still waiting, at 100 and 200 ms. The monster must stay
        // up until the second has been shown, otherwise it would fall before its last damage
        // number.
        dying->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        EXPECT_NE(dying->m_state, ACTOR_DEAD);
        m_clock.Advance(100);
        mode.GetWorld()->OnProcess();
        EXPECT_NE(dying->m_state, ACTOR_DEAD) << "the last hit still waits";
        m_clock.Advance(100);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(dying->m_state, ACTOR_DEAD) << "falls with its last hit";
    });
}

TEST_F(HitTest, AHitActorFlinchesWhereItStandsAndStaysThere) {
    // A monster and a character, each standing on a cell away from the map's origin.
    for (const int job : {1002, 1}) {
        actortest::InGameMode([&](CGameMode& mode) {
            CGameActor* actor = AddActor(mode, 250, job);
            // An actor standing at the origin would pass even if the hit moved it there, so it is
            // placed on a distant cell first.
            mode.CellToWorld(44, 41, &actor->m_pos.x, &actor->m_pos.z);
            const float x = actor->m_pos.x;
            const float z = actor->m_pos.z;
            SHitRecord hit{};
            hit.targetId = 250;
            hit.kind = AM_HIT;
            hit.damage = 7;
            hit.srcX = hit.srcY = -1;
            hit.effect1 = -1;
            hit.effect2 = -2;
            actor->SendMsg(nullptr, AM_HIT, Addr(&hit), 0, 0, 0);
            EXPECT_EQ(actor->m_state, ACTOR_DAMAGED) << "job " << job;
            // Covers 30 * 40 = 1200 ms, long enough for the flinch to end and the actor to stand
            // again. The position is checked in each frame, because a brief jump and return would
            // not show at the end.
            for (int frame = 0; frame < 30; ++frame) {
                m_clock.Advance(40);
                mode.GetWorld()->OnProcess();
                EXPECT_FLOAT_EQ(actor->m_pos.x, x) << "job " << job << ", frame " << frame;
                EXPECT_FLOAT_EQ(actor->m_pos.z, z) << "job " << job << ", frame " << frame;
            }
            EXPECT_EQ(actor->m_state, ACTOR_STAND) << "job " << job;
        });
    }
}

} // namespace
