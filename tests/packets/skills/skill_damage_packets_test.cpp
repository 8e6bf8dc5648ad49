// Skill damage and ground skill notices through the dispatch: the records handed to the
// acting actor, the shout or the monster motion, and the per-skill visuals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "actors/arrow_effect.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/skill.h"
#include "effects/skill/tes_effect.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "skill_test_actor.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using skilltest::AddSkillActor;
using skilltest::SkillActor;
using testsupport::PacketBuilder;

constexpr std::uint32_t kActorId = 3000010;
constexpr std::uint32_t kTargetId = 3000020;
constexpr std::uint32_t kGroundId = 3000030;
// An id that no test gives to an actor or ground skill, used to send a notice whose source cannot
// be found.
constexpr std::uint32_t kNobody = 3000099;
constexpr int kHumanJob = 1;
// Also the index of the monster's name in the job name list, which LoadMonsterTable sizes from
// this value.
constexpr int kMonsterJob = 1002;

struct SDamage {
    // Chooses one of three packet forms: 0x114 is the basic one, 0x115 adds a cell, and 0x1DE
    // widens the damage to 32 bits.
    WORD id = 0x114;
    int skill = 5;
    std::uint32_t source = kActorId;
    std::uint32_t target = kTargetId;
    int damage = 0;
    int level = 1;
    int hits = 1;
    // The cell is written only for 0x115; for the other two forms these values never reach the
    // packet.
    int cellX = 0;
    int cellY = 0;
    // 8 is one of the results that both turn the user and queue a hit, so tests that do not care
    // about the result get the full behaviour.
    int result = 8;
};

// Call order is wire order. The fixed 777, 300 and 400 are the start tick, attack motion and
// damage motion, which the record test reads back, so change both places together.
std::vector<BYTE> Damage(const SDamage& d) {
    PacketBuilder b(d.id);
    b.U16(static_cast<std::uint16_t>(d.skill)).U32(d.source).U32(d.target).U32(777).I32(300).I32(400);
    if (d.id == 0x115) {
        b.I16(static_cast<std::int16_t>(d.cellX)).I16(static_cast<std::int16_t>(d.cellY));
    }
    // The width of the damage depends on the form. A value such as 100000 fits only here; cut to a
    // signed 16-bit field it would become -31072.
    if (d.id == 0x1DE) {
        b.I32(d.damage);
    } else {
        b.I16(static_cast<std::int16_t>(d.damage));
    }
    b.I16(static_cast<std::int16_t>(d.level))
        .I16(static_cast<std::int16_t>(d.hits))
        .U8(static_cast<std::uint8_t>(d.result));
    return b.Build();
}

// The level is the last parameter so that it can have a default, but in the packet it sits before
// the cell. The 555 is the start time that the record test expects.
std::vector<BYTE> Ground(int skill, std::uint32_t source, int cellX, int cellY, int level = 3) {
    return PacketBuilder(0x117)
        .U16(static_cast<std::uint16_t>(skill))
        .U32(source)
        .I16(static_cast<std::int16_t>(level))
        .I16(static_cast<std::int16_t>(cellX))
        .I16(static_cast<std::int16_t>(cellY))
        .U32(555)
        .Build();
}

// A ground skill object that keeps the hit records it is sent.
class RecordingGroundSkill : public CSkill {
public:
    explicit RecordingGroundSkill(int id) : CSkill(id) {}
    // Replaces the ground skill's own message handling, so a message has no effect beyond being
    // recorded. For a hit, a1 is the address of an SSkillHitRecord passed as an integer; it is
    // copied so that the test can read it later without relying on the sender's storage.
    int SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                std::int64_t) override {
        if (message == AM_SKILL_HIT) {
            hits.push_back(*reinterpret_cast<const SSkillHitRecord*>(static_cast<std::intptr_t>(a1)));
        }
        return 0;
    }
    std::vector<SSkillHitRecord> hits;
};

// Returns the full messages instead of a count, since the tests also read the skill from a, the
// acting actor's address from b and the level from c.
std::vector<gamemodetest::ModeMsg> Shouts() {
    std::vector<gamemodetest::ModeMsg> found;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        if (msg.message == MM_SKILL_SHOUT) {
            found.push_back(msg);
        }
    }
    return found;
}

// The dynamic_cast also counts classes derived from T, so pick a T that no unrelated visual
// inherits from.
template <typename T> int CountObjects(CGameMode& mode) {
    int count = 0;
    for (CGameObject* object : mode.GetWorld()->objects) {
        count += dynamic_cast<T*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

// Collects effect ids in the order of the world's objects, then of each launcher's effects.
// Callers compare the whole vector, so both the order and repeats such as three times 366 matter.
std::vector<int> LauncherEffects(CGameMode& mode) {
    std::vector<int> ids;
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (auto* launcher = dynamic_cast<CDummyEffectLauncher*>(object)) {
            for (const CTesEffect* effect : launcher->GetEffects()) {
                ids.push_back(effect->m_effectId);
            }
        }
    }
    return ids;
}

class SkillDamagePackets : public NoticeTest {
protected:
    // The base set-up runs first and the service type is changed after it; TearDown restores the
    // value before handing back to the base, in the reverse order.
    void SetUp() override {
        NoticeTest::SetUp();
        // Table names are stored as written (no unscrambling).
        m_serviceType = g_clientInfo.ServiceType;
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = m_serviceType;
        // The job names are global too. Without this, the "Snapper" entry would still be there for
        // later tests.
        g_gameState.m_jobNames.clear();
        NoticeTest::TearDown();
    }
    // The monster's name and its skill table (the mode's start-up loads the tables, so the
    // test fills them afterwards).
    static void LoadMonsterTable() {
        // Sized one past the monster's job so that its index is valid; all other jobs keep an
        // empty name.
        g_gameState.m_jobNames.assign(kMonsterJob + 1, "");
        g_gameState.m_jobNames[kMonsterJob] = "Snapper";
        // The two entries differ in both values on purpose: _5 with action 3 and loopType 0 is
        // expected as act 16 with mode 1, _6 with action 2 and loopType 1 as act 8 with mode 0.
        // Other skills have no entry.
        const std::string table = "<Monster_Action_Table><snapper>"
                                  "<_5><action>3</action><loopType>0</loopType></_5>"
                                  "<_6><action>2</action><loopType>1</loopType></_6>"
                                  "</snapper></Monster_Action_Table>";
        g_gameState.m_xmlMonsterSkillInfo.SetRawText(table.data(), table.data() + table.size());
    }
    int m_serviceType = 0;
};

// The values serve as indexes into the ids array in the test below, so the two orders must stay
// the same.
enum class ESource { Player, Actor, Ground, None };

// Each of the three forms is sent from four kinds of source. The short forms shout even when the
// source is a ground skill or unknown; 0x1DE shouts only for a player or another actor.
TEST_F(SkillDamagePackets, EachFormDeliversTheRecordToItsSourceAndShouts) {
    const struct {
        WORD id;
        ESource source;
        bool shouts;
    } cases[] = {
        {0x114, ESource::Player, true}, {0x114, ESource::Actor, true},   {0x114, ESource::Ground, true},
        {0x114, ESource::None, true},   {0x115, ESource::Player, true},  {0x115, ESource::Actor, true},
        {0x115, ESource::Ground, true}, {0x115, ESource::None, true},    {0x1DE, ESource::Player, true},
        {0x1DE, ESource::Actor, true},  {0x1DE, ESource::Ground, false}, {0x1DE, ESource::None, false},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            SkillActor* actor = AddSkillActor(mode, kActorId, kHumanJob);
            // The object is entered in both world lists, as a ground skill and as a general
            // object. The test keeps the raw pointer just to read the hits.
            auto* ground = new RecordingGroundSkill(kGroundId);
            mode.GetWorld()->objects.push_back(ground);
            mode.GetWorld()->groundSkills.push_back(ground);
            // Ordered like ESource: player, actor, ground skill, nobody.
            const std::uint32_t ids[] = {static_cast<std::uint32_t>(kOwnId), kActorId, kGroundId, kNobody};
            SDamage d;
            d.id = c.id;
            d.source = ids[static_cast<int>(c.source)];
            Feed(mode, Damage(d));
            const std::string label = std::to_string(c.id) + " source " + std::to_string(static_cast<int>(c.source));
            EXPECT_EQ(player->Count(AM_SKILL_HIT), c.source == ESource::Player ? 1 : 0) << label;
            EXPECT_EQ(actor->Of(AM_SKILL_HIT).size(), c.source == ESource::Actor ? 1u : 0u) << label;
            EXPECT_EQ(ground->hits.size(), c.source == ESource::Ground ? 1u : 0u) << label;
            const auto shouts = Shouts();
            // Must be an ASSERT, because shouts[0] is read next and would be out of range on an
            // empty list.
            ASSERT_EQ(shouts.size(), c.shouts ? 1u : 0u) << label;
            if (c.shouts) {
                // The shout carries its actor as a CGameActor address in an integer. Converting to
                // that base type before the reinterpret_cast makes the comparison hold even if a
                // derived object's address differs from its base. A ground or unknown source gives
                // null.
                CGameActor* expected = c.source == ESource::Player  ? static_cast<CGameActor*>(player)
                                       : c.source == ESource::Actor ? actor
                                                                    : nullptr;
                EXPECT_EQ(shouts[0].a, 5) << label;
                EXPECT_EQ(shouts[0].b, reinterpret_cast<std::intptr_t>(expected)) << label;
                EXPECT_EQ(shouts[0].c, 1) << label << ": the level";
            }
        });
    }
}

TEST_F(SkillDamagePackets, RecordsWidenTheirFieldsAndCarryTheCellOnlyInTheShortForm) {
    // Expected cells of -1 mean that the packet carried none. Only 0x115 passes on its own, and 41
    // with -7 checks both signs.
    const struct {
        WORD id;
        int damage;
        int cellX, cellY;
        int expectedX, expectedY;
    } cases[] = {{0x114, -1, 0, 0, -1, -1}, {0x115, -1, 41, -7, 41, -7}, {0x1DE, 100000, 0, 0, -1, -1}};
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* actor = AddSkillActor(mode, kActorId, kHumanJob);
            SDamage d;
            d.id = c.id;
            // Above 32767 on purpose: read as a signed 16-bit value it would turn into -25536.
            d.skill = 40000;
            d.damage = c.damage;
            // The level is the opposite case: it is signed, and -2 must stay -2 once widened
            // instead of becoming 65534.
            d.level = -2;
            d.hits = 3;
            d.cellX = c.cellX;
            d.cellY = c.cellY;
            Feed(mode, Damage(d));
            ASSERT_EQ(actor->Of(AM_SKILL_HIT).size(), 1u) << c.id;
            const SSkillHitRecord hit = actor->Of(AM_SKILL_HIT)[0].hit;
            EXPECT_EQ(hit.skillId, 40000) << "the skill id is unsigned";
            EXPECT_EQ(hit.damage, c.damage) << c.id;
            EXPECT_EQ(hit.resultType, 8);
            EXPECT_EQ(hit.targetId, static_cast<std::int32_t>(kTargetId));
            EXPECT_EQ(hit.startTick, 777);
            EXPECT_EQ(hit.level, -2);
            EXPECT_EQ(hit.hitCount, 3);
            EXPECT_EQ(hit.srcX, c.expectedX) << c.id;
            EXPECT_EQ(hit.srcY, c.expectedY) << c.id;
            EXPECT_EQ(hit.attackMotion, 300);
            EXPECT_EQ(hit.damageMotion, 400);
        });
    }
}

// The result byte decides whether the user shows the skill at all: results 7, 10, 11 and
// 12 leave the user as it stood and queue no hit on the target. (Result 5 queues a plain
// hit without turning the user.)
TEST_F(SkillDamagePackets, OnlyTheShownResultsTurnTheUserAndQueueAHit) {
    // Results 3 and 14 lie just outside the listed range and must behave like the hidden ones. The
    // queued and turns columns are separate because result 5 sets one without the other.
    const struct {
        int result;
        bool queued;
        bool turns;
    } cases[] = {{4, true, true},    {5, true, false}, {6, true, true},    {7, false, false},
                 {8, true, true},    {9, true, true},  {10, false, false}, {11, false, false},
                 {12, false, false}, {13, true, true}, {3, false, false},  {14, false, false}};
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Plain actors rather than SkillActor ones, because this test checks what the handling
            // of the record does, not which messages were sent.
            CGameActor* user = GameModeTest::AddActor(mode, static_cast<int>(kActorId), 0.0f, 0.0f);
            user->SetJob(kHumanJob);
            // Placed 40 units to the side so that facing the target needs an angle other than the
            // user's starting one. With both at the same spot, a turn could not be told from no
            // turn.
            CGameActor* target = GameModeTest::AddActor(mode, static_cast<int>(kTargetId), 40.0f, 0.0f);
            target->SetJob(kMonsterJob);
            // Taken before the packet is fed; the check below only asks whether the angle has
            // changed, not what it has become.
            const float facing = user->m_angle;
            SDamage d;
            d.id = 0x1DE;
            d.damage = 120;
            d.result = c.result;
            Feed(mode, Damage(d));
            EXPECT_EQ(!target->m_queuedMsgs.empty(), c.queued) << "result " << c.result;
            EXPECT_EQ(user->m_angle != facing, c.turns) << "result " << c.result << ": the user turns to the target";
        });
    }
}

TEST_F(SkillDamagePackets, MonsterSourcesTakeTheirSkillMotionInsteadOfAShout) {
    // The two empty rows have different causes: 0x115 gives no motion even for skill 5, which has
    // a table entry, while skill 7 has no entry in the table.
    const struct {
        WORD id;
        int skill;
        std::vector<skilltest::ActIndex> acts;
    } cases[] = {
        {0x114, 5, {{16, 1}}}, {0x1DE, 5, {{16, 1}}}, {0x1DE, 6, {{8, 0}}}, {0x115, 5, {}}, {0x114, 7, {}},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Called once the mode is running, since start-up loads the tables and would replace
            // what was filled in earlier.
            LoadMonsterTable();
            SkillActor* monster = AddSkillActor(mode, kActorId, kMonsterJob);
            // Removes motions left from adding the actor, so the recorded acts can be compared
            // with the row one to one.
            monster->acts.clear();
            SDamage d;
            d.id = c.id;
            d.skill = c.skill;
            Feed(mode, Damage(d));
            EXPECT_EQ(monster->Of(AM_SKILL_HIT).size(), 1u);
            // Holds for the rows without a motion as well: a monster source never falls back to a
            // shout in these cases.
            EXPECT_TRUE(Shouts().empty()) << c.id << " skill " << c.skill;
            ASSERT_EQ(monster->acts.size(), c.acts.size()) << c.id << " skill " << c.skill;
            for (std::size_t i = 0; i < c.acts.size(); ++i) {
                EXPECT_EQ(monster->acts[i].act, c.acts[i].act);
                EXPECT_EQ(monster->acts[i].mode, c.acts[i].mode) << "loop type 0 sets the flag";
            }
        });
    }
}

// Rows come in pairs that isolate one condition: 2242 is dropped only when aimed at the player,
// 141 shows 129 at level -1 but not at 5, and 662 shows 372 on another target but nothing on its
// own source.
TEST_F(SkillDamagePackets, TheNewerFormDropsSkill2242AtThePlayerAndShowsPerSkillVisuals) {
    const struct {
        int skill;
        int level;
        bool selfTarget; // the target is the source itself
        bool atPlayer;   // the target is the own character
        std::vector<int> sourceEffects;
        std::vector<int> targetEffects;
        bool delivered;
    } cases[] = {
        {2242, 1, false, true, {}, {}, false},
        {2242, 1, false, false, {}, {}, true},
        {141, -1, false, false, {}, {129}, true},
        {141, 5, false, false, {}, {}, true},
        {662, 1, false, false, {}, {372}, true},
        {662, 1, true, false, {}, {}, true},
        {2454, 1, false, false, {886}, {886, 894, 930}, true},
        {2259, 1, false, false, {}, {583, 49}, true},
        {2203, 1, false, false, {726}, {}, true},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            SkillActor* source = AddSkillActor(mode, kActorId, kHumanJob);
            SkillActor* target = AddSkillActor(mode, kTargetId, kHumanJob);
            SDamage d;
            d.id = 0x1DE;
            d.skill = c.skill;
            d.level = c.level;
            // atPlayer is tested first and wins over selfTarget; with neither set, the separate
            // target actor is used.
            d.target = c.atPlayer ? static_cast<std::uint32_t>(kOwnId) : c.selfTarget ? kActorId : kTargetId;
            Feed(mode, Damage(d));
            const std::string label = "skill " + std::to_string(c.skill);
            EXPECT_EQ(source->Of(AM_SKILL_HIT).size(), c.delivered ? 1u : 0u) << label;
            // A dropped packet loses its shout along with the hit record, so both counts follow
            // the same column.
            EXPECT_EQ(Shouts().size(), c.delivered ? 1u : 0u) << label;
            // When source and target are one actor, a target effect would land in the source's
            // list, so that list has to be empty.
            if (c.selfTarget) {
                EXPECT_TRUE(source->effects.empty()) << label;
            } else {
                EXPECT_EQ(source->effects, c.sourceEffects) << label;
            }
            EXPECT_EQ(target->effects, c.targetEffects) << label;
            EXPECT_EQ(player->Count(AM_SKILL_HIT), 0);
        });
    }
}

TEST_F(SkillDamagePackets, GroundSkillsReachTheirSourceAndShout) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        // The own character is the source here, so the record must reach the player object and the
        // shout must carry the player's address.
        Feed(mode, Ground(9, static_cast<std::uint32_t>(kOwnId), 12, -3, 4));
        ASSERT_EQ(player->Count(AM_GROUND_SKILL), 1);
        // Read before the second packet is fed, because the recorded mode messages would then
        // include the actor's shout as well.
        const auto shouts = Shouts();
        ASSERT_EQ(shouts.size(), 1u);
        EXPECT_EQ(shouts[0].b, reinterpret_cast<std::intptr_t>(static_cast<CGameActor*>(player)));
        EXPECT_EQ(shouts[0].c, 4);
        SkillActor* actor = AddSkillActor(mode, kActorId, kHumanJob);
        // Out of the ordinary values for the conversion: 40000 must stay positive as an unsigned
        // id, while cell -3 and level -1 must keep their sign.
        Feed(mode, Ground(40000, kActorId, 12, -3, -1));
        ASSERT_EQ(actor->Of(AM_GROUND_SKILL).size(), 1u);
        const SGroundSkillRecord record = actor->Of(AM_GROUND_SKILL)[0].ground;
        EXPECT_EQ(record.skillId, 40000);
        EXPECT_EQ(record.unused, 555) << "the start time";
        EXPECT_EQ(record.cellX, 12);
        EXPECT_EQ(record.cellY, -3);
        EXPECT_EQ(record.extra, -1) << "the level";
    });
}

// Source effects need a source actor, but cell effects do not: 2446 from an unknown source still
// shows 927. The nine arrows of skill 47 do depend on the source. Skill 712 shows 409 for a
// monster and nothing for a human.
TEST_F(SkillDamagePackets, GroundSkillVisualsFollowTheTableAndTheSource) {
    const struct {
        int skill;
        bool withSource;
        int job;
        std::vector<int> sourceEffects;
        std::vector<int> cellEffects;
        int arrows;
        // False only for the monster rows. An unknown source still shouts, so a missing actor and
        // a monster are handled differently.
        bool shouts;
    } cases[] = {
        {47, true, kHumanJob, {}, {}, 9, true},           {47, false, kHumanJob, {}, {}, 0, true},
        {2446, true, kHumanJob, {886}, {927}, 0, true},   {2483, true, kHumanJob, {}, {915}, 0, true},
        {2446, false, kHumanJob, {}, {927}, 0, true},     {2317, true, kHumanJob, {886}, {366, 366, 366}, 0, true},
        {712, true, kMonsterJob, {409}, {}, 0, false},    {712, true, kHumanJob, {}, {}, 0, true},
        {736, true, kMonsterJob, {886}, {922}, 0, false}, {736, true, kHumanJob, {886}, {922}, 0, true},
        {2422, true, kHumanJob, {858}, {}, 0, true},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Stays null for rows without a source; the packet then names kNobody, and the check
            // of source effects is skipped.
            SkillActor* source = c.withSource ? AddSkillActor(mode, kActorId, c.job) : nullptr;
            Feed(mode, Ground(c.skill, c.withSource ? kActorId : kNobody, 20, 30));
            const std::string label = "skill " + std::to_string(c.skill) + (c.withSource ? " with" : " without");
            if (source != nullptr) {
                EXPECT_EQ(source->effects, c.sourceEffects) << label;
            }
            EXPECT_EQ(LauncherEffects(mode), c.cellEffects) << label;
            EXPECT_EQ(CountObjects<CArrowEffect>(mode), c.arrows) << label;
            EXPECT_EQ(Shouts().size(), c.shouts ? 1u : 0u) << label;
        });
    }
}

TEST_F(SkillDamagePackets, CellVisualsStandOnTheGroundHeightAndOffTheGroundAtZero) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // No ground is loaded: every cell is off the ground.
        Feed(mode, Ground(541, kNobody, 5000, 5000));
        float x = 0.0f;
        float z = 0.0f;
        // Takes the expected position from the mode's own conversion, so the test does not depend
        // on cell size or map origin.
        mode.CellToWorld(5000, 5000, &x, &z);
        int found = 0;
        for (CGameObject* object : mode.GetWorld()->objects) {
            if (auto* launcher = dynamic_cast<CDummyEffectLauncher*>(object)) {
                ++found;
                EXPECT_FLOAT_EQ(launcher->m_pos.x, x);
                EXPECT_FLOAT_EQ(launcher->m_pos.z, z);
                EXPECT_FLOAT_EQ(launcher->m_pos.y, 0.0f);
                EXPECT_EQ(launcher->m_lifetime, 200);
            }
        }
        // Guards the loop above: without a launcher none of its checks would run and the test
        // would pass for nothing. It also rules out a second launcher.
        EXPECT_EQ(found, 1);
    });
}

} // namespace
