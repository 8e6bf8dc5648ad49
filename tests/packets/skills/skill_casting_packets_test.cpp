// The skill casting notice through the dispatch: the chat line, the casting visuals, the
// target mark or ground circle, and the special skills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "actors/ground_scope.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/ez2str_effect.h"
#include "foundation/msg_format.h"
#include "gamedata/skill_queries.h"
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

constexpr std::uint32_t kCasterId = 3000010;
constexpr std::uint32_t kTargetId = 3000020;
constexpr int kHumanJob = 1;

// Message ids mapped to fragments that the handler joins into one chat line. With every part
// present, "[%s] ", "at %s: " and "casts %s" give "[Wren] at Me: casts " plus the skill name. The
// text of 1604 fills the target slot while that name is unknown.
const std::map<int, std::string> kTexts = {{1604, "someone"}, {1612, "[%s] "}, {1624, "at %s: "}, {1625, "casts %s"}};

// The defaults describe an ordinary cast by one stranger at another, so a test sets just the
// fields it is about. A default such as target or castTime changes what several tests expect.
struct SCastPacket {
    bool newer = true;
    std::uint32_t caster = kCasterId;
    std::uint32_t target = kTargetId;
    int x = 7, y = 9;
    int skill = 28;
    std::uint32_t property = 0;
    // Counted in the same unit as the test clock: the tests expect end times of m_clock.Now() plus
    // this value. Zero is a case of its own, in which the usual visuals are left out.
    std::uint32_t castTime = 1600;
    int suppress = 0;
};

// The order of the chained calls is the byte layout of the packet, so it must not be rearranged.
// Cells go out as signed 16-bit values, which keeps a cell such as -4 intact, while the skill id
// is unsigned.
std::vector<BYTE> Cast(const SCastPacket& c) {
    PacketBuilder b(c.newer ? 0x7FB : 0x13E);
    b.U32(c.caster)
        .U32(c.target)
        .I16(static_cast<std::int16_t>(c.x))
        .I16(static_cast<std::int16_t>(c.y))
        .U16(static_cast<std::uint16_t>(c.skill))
        .U32(c.property)
        .U32(c.castTime);
    // The suppress byte exists only at the end of the 0x7FB form. Writing it for 0x13E would make
    // that packet one byte too long.
    if (c.newer) {
        b.U8(static_cast<std::uint8_t>(c.suppress));
    }
    return b.Build();
}

// Finds ground circles by their runtime type in the world's object list. The pointers are borrowed
// from the world, so read them inside the RunInGameMode callback that produced them.
std::vector<CGroundScope*> Scopes(CGameMode& mode) {
    std::vector<CGroundScope*> scopes;
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (auto* scope = dynamic_cast<CGroundScope*>(object)) {
            scopes.push_back(scope);
        }
    }
    return scopes;
}

// Counts over the whole recorded list of mode messages, not just the latest packet, so a test that
// feeds several packets sees their sum.
int CountShouts() {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == MM_SKILL_SHOUT ? 1 : 0;
    }
    return count;
}

class SkillCastingPackets : public NoticeTest {
protected:
    // The party lives in the global game state. Clearing it here as well keeps a member from
    // reaching the next test when a test stops before its own ClearParty call.
    void TearDown() override {
        g_gameState.ClearParty();
        NoticeTest::TearDown();
    }
};

TEST_F(SkillCastingPackets, ThePlayersAndAPartyMembersCastWriteTheirLines) {
    LoadMessages(kTexts);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* member = AddSkillActor(mode, kCasterId, kHumanJob);
        AddSkillActor(mode, kTargetId, kHumanJob);
        SPartyMemberRecord record;
        // The party record is tied to the actor by this id, so it has to equal the caster id in
        // the packet for the cast to count as a party member's.
        record.accountId = static_cast<std::int32_t>(kCasterId);
        record.name = "Wren";
        g_gameState.AddPartyMember(record);
        mode.GetNameCardHolder().SetName(kCasterId, "Wren");
        const std::string skill = QuerySkillName(28);

        // The player's own cast has no name prefix and uses line type 15. The target has an actor
        // but no name card entry, so "at %s: " is filled with the text of 1604.
        SCastPacket own;
        own.caster = static_cast<std::uint32_t>(kOwnId);
        Feed(mode, Cast(own));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"at someone: casts " + skill, 0x0000FFFF, 15}}))
            << "the target's name is not known yet";

        // A target id of zero removes the "at" part altogether instead of falling back to
        // "someone".
        own.target = 0;
        Feed(mode, Cast(own));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"casts " + skill, 0x0000FFFF, 15}}));

        // A party member's cast adds the "[Wren] " prefix and moves the line to type 16. The
        // player is the target here and gets a name card entry first, so the line reads "at Me"
        // and not "at someone".
        SCastPacket party;
        party.target = static_cast<std::uint32_t>(kOwnId);
        mode.GetNameCardHolder().SetName(static_cast<std::uint32_t>(kOwnId), "Me");
        Feed(mode, Cast(party));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"[Wren] at Me: casts " + skill, 0x0000FFFF, 16}}));

        party.suppress = 1;
        Feed(mode, Cast(party));
        EXPECT_TRUE(TakeLines().empty()) << "the flag suppresses only the line";
        // Two gauges: one from the party cast that wrote its line and one from the suppressed
        // cast. The earlier casts came from the player's own id and add nothing to this actor.
        EXPECT_EQ(member->Of(AM_SHOW_PROGRESS).size(), 2u) << "the cast still shows";

        g_gameState.ClearParty();
        // A fresh packet has suppress at 0, so the missing line can only come from the cleared
        // party and not from the flag left set above.
        Feed(mode, Cast(SCastPacket{}));
        EXPECT_TRUE(TakeLines().empty()) << "a stranger's cast writes nothing";
    });
}

// Follows one timed cast through its whole set of visuals: gauge, cast effect and target on the
// caster, circle on the target, one shout to the mode. A nonzero target id means no ground circle.
TEST_F(SkillCastingPackets, ACastShowsItsGaugeTargetMarkAndShout) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
        SkillActor* target = AddSkillActor(mode, kTargetId, kHumanJob, 50.0f, 0.0f);
        SCastPacket cast;
        cast.castTime = 1600;
        Feed(mode, Cast(cast));
        ASSERT_EQ(caster->Of(AM_SHOW_PROGRESS).size(), 1u);
        EXPECT_EQ(caster->Of(AM_SHOW_PROGRESS)[0].a1, 1600);
        const auto castEffects = caster->Of(AM_SHOW_CAST_EFFECT);
        ASSERT_EQ(castEffects.size(), 1u);
        // 1600 >> 4 is 100. The circle on the target carries the same shortened time in its a2,
        // while the gauge gets the full 1600.
        EXPECT_EQ(castEffects[0].a2, 100) << "the cast time shifted right by 4";
        ASSERT_EQ(caster->Of(AM_SET_TARGET).size(), 1u);
        EXPECT_EQ(caster->Of(AM_SET_TARGET)[0].a1, kTargetId);
        const auto marks = target->Of(AM_SHOW_CAST_CIRCLE);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].a1, 60);
        EXPECT_EQ(marks[0].a2, 100);
        EXPECT_EQ(CountShouts(), 1);
        EXPECT_TRUE(Scopes(mode).empty());
        EXPECT_FALSE(caster->states.empty()) << "the caster enters its casting state";
    });
}

// The map kind reaches the mode through a notice of its own before the cast. The same value is not
// enough to tell the kind: 0x1D6 marks with 5 and 8, 0x199 marks with 1 but not with 2.
TEST_F(SkillCastingPackets, AFriendlySkillOnAMercenaryMarksItOnlyOnRankingAndGuildWarMaps) {
    struct Case {
        const char* what;
        WORD notice; // 0: none
        std::int16_t value;
        bool marked;
    };
    const Case cases[] = {
        {"an open map", 0, 0, false},        {"a ranking map", 0x1D6, 5, true},    {"a map of kind 1", 0x199, 1, true},
        {"a guild-war map", 0x1D6, 8, true}, {"a map of kind 2", 0x199, 2, false},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
            // Object type 9 is what makes this target a mercenary for the handler; the job alone
            // would leave it an ordinary human target.
            AddSkillActor(mode, kTargetId, kHumanJob)->m_objectType = 9;
            // Has to be fed before the cast, because the handler looks at the map kind when the
            // cast arrives. A notice of 0 sends nothing and leaves the mode as PreparePlayer set
            // it up.
            if (c.notice != 0) {
                Feed(mode, PacketBuilder(c.notice).I16(c.value).Build());
            }
            SCastPacket cast;
            cast.skill = 28; // a friendly-target skill
            Feed(mode, Cast(cast));
            // The mark is observed from the caster's side, as the AM_SET_TARGET message it does or
            // does not receive.
            EXPECT_EQ(caster->Of(AM_SET_TARGET).size(), c.marked ? 1u : 0u) << c.what;
        });
    }
}

TEST_F(SkillCastingPackets, CastTimeZeroShowsNothingButTheParticleOf2564) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The short circuit makes this true only when no manager existed and this test created
        // one. The end of the test uses it to destroy just its own instance and leave an existing
        // one alone.
        const bool made = CEffectMgr::GetInstance() == nullptr && CEffectMgr::CreateInstance();
        CEffectMgr* particles = CEffectMgr::GetInstance();
        ASSERT_NE(particles, nullptr);
        // A .str effect stands in for 1140 when the registry has no class of its own for it.
        particles->AddAllocator(1140, MakeEffectAllocator<CEZ2STREffect>());
        ASSERT_TRUE(particles->IsRegisteredType(1140));
        SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
        SCastPacket cast;
        cast.castTime = 0;
        cast.skill = 28;
        Feed(mode, Cast(cast));
        // Skill 28 with zero time is the plain case: the caster is in view, yet gets no message,
        // no state, no circle and no particle.
        EXPECT_TRUE(caster->messages.empty());
        EXPECT_TRUE(caster->states.empty());
        EXPECT_TRUE(Scopes(mode).empty());
        EXPECT_EQ(particles->FindEffect(kCasterId, 1140), nullptr);
        cast.skill = 2564;
        Feed(mode, Cast(cast));
        CEffect* first = particles->FindEffect(kCasterId, 1140);
        EXPECT_NE(first, nullptr);
        // The repeated cast must hand back the same pointer, which shows that effects do not pile
        // up on one caster when the skill is cast again.
        Feed(mode, Cast(cast));
        EXPECT_EQ(particles->FindEffect(kCasterId, 1140), first) << "the running effect starts again";
        EXPECT_TRUE(caster->messages.empty());
        // Stopped before the manager may be destroyed, and also so that a manager which outlives
        // the test does not keep an effect for this caster id.
        particles->StopEffect(kCasterId, 1140);
        if (made) {
            CEffectMgr::DestroyInstance();
        }
    });
}

// These two skills skip the gauge, the cast effect and the shout, but still record on the actor
// that it is casting and until when.
TEST_F(SkillCastingPackets, Skills57And62OnlySetTheCastingTime) {
    for (int skill : {57, 62}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
            AddSkillActor(mode, kTargetId, kHumanJob);
            SCastPacket cast;
            cast.skill = skill;
            cast.castTime = 2500;
            Feed(mode, Cast(cast));
            EXPECT_EQ(caster->m_isCasting, 1) << skill;
            // Exact equality works because the test clock does not move on between feeding the
            // packet and this check.
            EXPECT_EQ(caster->m_castEndTime, m_clock.Now() + 2500) << skill;
            EXPECT_TRUE(caster->Of(AM_SHOW_PROGRESS).empty()) << skill;
            EXPECT_TRUE(caster->Of(AM_SHOW_CAST_EFFECT).empty()) << skill;
            EXPECT_EQ(CountShouts(), 0) << skill;
            EXPECT_EQ(caster->Of(AM_SET_TARGET).size(), 1u) << "the target step still runs";
        });
    }
}

// The skill is aimed at the own character, the one case where the handler must leave out both the
// circle on the player and the target on the caster.
TEST_F(SkillCastingPackets, Skill2217SignalsItsEffectsAndMarksNoPlayer) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
        SCastPacket cast;
        cast.skill = 2217;
        cast.target = static_cast<std::uint32_t>(kOwnId);
        Feed(mode, Cast(cast));
        const auto signals = caster->Of(AM_TO_EFFECT);
        ASSERT_EQ(signals.size(), 4u);
        // The sequence is not ascending: 737 comes before 736. The loop compares by index, so a
        // change in sending order fails the test even if the same four ids arrive.
        const int order[] = {735, 737, 736, 738};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(signals[i].a1, order[i]);
            EXPECT_EQ(signals[i].a2, 1);
        }
        EXPECT_EQ(player->Count(AM_SHOW_CAST_CIRCLE), 0);
        EXPECT_TRUE(caster->Of(AM_SET_TARGET).empty());
        // The counter-check: the same packet with just the skill changed does mark the player, so
        // the zero above belongs to skill 2217 and not to the setup.
        cast.skill = 28;
        Feed(mode, Cast(cast));
        EXPECT_EQ(player->Count(AM_SHOW_CAST_CIRCLE), 1) << "other skills mark the player";
    });
}

// The list includes 57 and 2217, which leave out visuals when they have a target. With target id
// zero they too must produce exactly one circle.
TEST_F(SkillCastingPackets, TargetIdZeroAlwaysMakesAGroundCircle) {
    for (int skill : {28, 57, 2217, 490}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            AddSkillActor(mode, kCasterId, kHumanJob);
            SCastPacket cast;
            cast.skill = skill;
            cast.target = 0;
            cast.x = 31;
            // A negative cell proves that the coordinate is read as signed; read as unsigned, -4
            // would arrive as 65532.
            cast.y = -4;
            cast.castTime = 900;
            Feed(mode, Cast(cast));
            const auto scopes = Scopes(mode);
            ASSERT_EQ(scopes.size(), 1u) << skill;
            EXPECT_EQ(scopes[0]->m_ownerId, static_cast<int>(kCasterId));
            EXPECT_EQ(scopes[0]->m_cellX, 31);
            EXPECT_EQ(scopes[0]->m_cellY, -4);
            EXPECT_EQ(scopes[0]->m_endTime, m_clock.Now() + 900);
            EXPECT_EQ(scopes[0]->m_skillId, skill);
        });
    }
}

TEST_F(SkillCastingPackets, ACasterOutOfViewShowsNothing) {
    LoadMessages(kTexts);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // No actor is added for the caster id, so the lookup fails. Target zero would otherwise
        // produce a ground circle, which makes its absence a real result.
        SCastPacket cast;
        cast.target = 0;
        Feed(mode, Cast(cast));
        EXPECT_TRUE(Scopes(mode).empty());
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_EQ(CountShouts(), 0);
    });
}

// The effects list holds the ids launched directly on the caster. The row for skill 28 is the
// control: an ordinary skill launches none.
TEST_F(SkillCastingPackets, PerSkillEffectsLandOnTheCaster) {
    const struct {
        int skill;
        std::vector<int> effects;
    } cases[] = {{2032, {768}}, {2206, {803}}, {2464, {216}}, {2259, {787}}, {401, {402}}, {28, {}}};
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* caster = AddSkillActor(mode, kCasterId, kHumanJob);
            AddSkillActor(mode, kTargetId, kHumanJob, 30.0f, 0.0f);
            SCastPacket cast;
            cast.skill = c.skill;
            Feed(mode, Cast(cast));
            // Casting effects the actor shows itself arrive as a message, not as a launch.
            EXPECT_EQ(caster->effects, c.effects) << c.skill;
        });
    }
}

TEST_F(SkillCastingPackets, AMonsterCasterTakesItsSkillMotionAndSkill193ItsSpeed) {
    // The service type is global and affects how table names are read, so the old value is kept
    // and put back after the mode has run.
    const int serviceType = g_clientInfo.ServiceType;
    g_clientInfo.ServiceType = 1; // table names as written
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The list is indexed by job id, so it needs 1003 entries for job 1002 to be valid. The
        // name "Snapper" leads to the table's lower-case "snapper" element.
        g_gameState.m_jobNames.assign(1003, "");
        g_gameState.m_jobNames[1002] = "Snapper";
        const std::string table = "<Monster_Action_Table><snapper>"
                                  "<_193><action>2</action><loopType>1</loopType></_193>"
                                  "</snapper></Monster_Action_Table>";
        g_gameState.m_xmlMonsterSkillInfo.SetRawText(table.data(), table.data() + table.size());
        SkillActor* monster = AddSkillActor(mode, kCasterId, 1002);
        // Drops motions recorded while the actor was set up, so that the count below covers the
        // cast alone.
        monster->acts.clear();
        SCastPacket cast;
        cast.skill = 193;
        cast.castTime = 1000;
        Feed(mode, Cast(cast));
        ASSERT_EQ(monster->acts.size(), 1u);
        // The _193 entry is translated, not passed on as is: action 2 becomes act 8, and loopType
        // 1 becomes mode 0.
        EXPECT_EQ(monster->acts[0].act, 8);
        EXPECT_EQ(monster->acts[0].mode, 0);
        // Integer division drops the remainder: 1000 / 300 gives 3, where a floating-point
        // division would give about 3.33.
        EXPECT_FLOAT_EQ(monster->m_speedFactor, 3.0f) << "1000 / 300 in whole numbers";
        EXPECT_EQ(CountShouts(), 0);
        monster->acts.clear();
        // The table has no _194 entry. The monster then gets no new motion at all, not a default
        // one.
        cast.skill = 194;
        Feed(mode, Cast(cast));
        EXPECT_TRUE(monster->acts.empty()) << "no table entry keeps the motion";
        g_gameState.m_jobNames.clear();
    });
    g_clientInfo.ServiceType = serviceType;
}

} // namespace
