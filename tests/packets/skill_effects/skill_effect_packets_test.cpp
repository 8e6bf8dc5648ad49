// The skill effect notice: the common steps, the table of step lists and the composite
// skills, fed through the dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "actors/msg_effect.h"
#include "actors/skill.h"
#include "effects/primitives/actor_id_slot.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/skill_effects/skill_visual_steps.h"
#include "skill_effect_fixture.h"
#include "ui/framework/ui_messages.h"

namespace {

using namespace skilleffecttest;
using gamemodetest::ModeMessages;
using gamemodetest::RunInGameMode;
using noticetest::kOwnId;
using noticetest::RecordingPlayer;
using testsupport::ScopedRecordingEffects;

// These ids go to AddActor and into the notices, so a test decides which actors exist by which of
// them it adds. Where the source has to be the local player, tests use kOwnId instead. Numbers
// such as 7777 and 9999 stand for ids that nobody in the world has.
constexpr int kSourceId = 2100;
constexpr int kTargetId = 2200;
// The job changes what a notice does. Skill 28 makes a source of job 1 shout but not one of job
// 1002, and skill 54 gives effect 140 only to the target with job 1.
constexpr int kPlayerJob = 1;
constexpr int kMonsterJob = 1002;

// Returns copies in the order sent. Nothing is cleared here, so a test that feeds several notices
// has to take the count first and compare with it, as the quake checks of skill 2017 do.
std::vector<gamemodetest::ModeMsg> ModeMsgs(int message) {
    std::vector<gamemodetest::ModeMsg> found;
    for (const gamemodetest::ModeMsg& msg : ModeMessages()) {
        if (msg.message == message) {
            found.push_back(msg);
        }
    }
    return found;
}

// Exact comparison is enough because the expected values are copied positions, slot values or
// small whole numbers, with no rounding to allow for.
bool Same(const C3dVector& a, const C3dVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Gives this suite its name and takes everything else from the fixture. SetUp empties Sounds()
// once per test, not per notice or per game mode, so tests that check sounds after several feeds
// clear the list themselves.
class SkillEffectNotice : public SkillEffectTest {};

// Each row feeds one notice with result 0, which keeps the visuals out and leaves the shout and
// the source's motion. A shout carries the skill, the source and a third value: the target id for
// 334, the notice's value 25 for 28. Skill 9 from a player never shouts here, but like a monster's
// skill it takes its act from the monster table when that has an entry.
TEST_F(SkillEffectNotice, PlayersShoutWithTheTargetOrTheValueAndSkill9LooksUpTheMonsterAction) {
    struct Case {
        int skill;
        int job;
        bool entry;     // the monster table lists the skill under the job's name
        int shoutThird; // -1: no shout
        // Act and mode, as SkillActor records them outside a state change. A row expects either
        // acts or states, because an action found in the table takes the place of state 7.
        std::vector<std::pair<int, int>> acts;
        std::vector<int> states;
    };
    // The table text built below gives action 3 with loopType 0, which is expected as act 16 in
    // mode 1. Only skill 30 gets action 5 with loopType 1, expected as act 32 in mode 0.
    const Case cases[] = {
        {334, kPlayerJob, false, kTargetId, {}, {7}}, {28, kPlayerJob, false, 25, {}, {7}},
        {9, kPlayerJob, false, -1, {}, {7}},          {9, kPlayerJob, true, -1, {{16, 1}}, {}},
        {29, kMonsterJob, true, -1, {{16, 1}}, {}},   {30, kMonsterJob, true, -1, {{32, 0}}, {}},
        {28, kMonsterJob, false, -1, {}, {7}},
    };
    for (const Case& c : cases) {
        std::string name = g_gameState.GetJobNameString(c.job);
        // The entry has to be found under the job's name in lower case. The lambda takes unsigned
        // char because tolower is undefined for negative char values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        const std::string table = "<Monster_Action_Table><" + name + "><_" + std::to_string(c.skill) + "><action>" +
                                  (c.skill == 30 ? "5" : "3") + "</action><loopType>" + (c.skill == 30 ? "1" : "0") +
                                  "</loopType></_" + std::to_string(c.skill) + "></" + name +
                                  "></Monster_Action_Table>";
        // Rows without an entry still load a table, an empty one. The document is global, so the
        // entry of the row before would otherwise answer for them.
        const std::string none = "<Monster_Action_Table></Monster_Action_Table>";
        const std::string& text = c.entry ? table : none;
        // Service type 0 keeps the document's letters turned by 13.
        std::string stored = text;
        // Turning by 13 twice makes 26, so the same step encodes and decodes. For 'z', (25 + 13) %
        // 26 = 12 gives 'm', while digits, underscores and angle brackets stay as they are.
        for (char& ch : stored) {
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                const char base = std::islower(static_cast<unsigned char>(ch)) ? 'a' : 'A';
                ch = static_cast<char>(base + (ch - base + 13) % 26);
            }
        }
        // Takes the first byte and one past the last. The string lives until the end of this
        // iteration, so it outlasts the game mode run below.
        g_gameState.m_xmlMonsterSkillInfo.SetRawText(stored.data(), stored.data() + stored.size());
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* source = AddActor(mode, kSourceId, c.job, 0.0f, 0.0f);
            AddActor(mode, kTargetId, kPlayerJob, 10.0f, 0.0f);
            Feed(mode, SkillEffect(c.skill, 25, kTargetId, kSourceId, 0));
            const auto shouts = ModeMsgs(MM_SKILL_SHOUT);
            if (c.shoutThird == -1) {
                EXPECT_TRUE(shouts.empty()) << c.skill << " " << c.job;
            } else {
                ASSERT_EQ(shouts.size(), 1u) << c.skill;
                EXPECT_EQ(shouts[0].a, c.skill);
                // The message holds the actor's address as an integer. Casting to CGameActor*
                // first gives the address of the base part, which need not equal that of the
                // SkillActor.
                EXPECT_EQ(shouts[0].b, reinterpret_cast<std::intptr_t>(static_cast<CGameActor*>(source)));
                EXPECT_EQ(shouts[0].c, c.shoutThird);
            }
            EXPECT_EQ(source->acts, c.acts) << c.skill << " " << c.job;
            EXPECT_EQ(source->states, c.states) << c.skill << " " << c.job;
        });
    }
}

// Begin motion 1 is turned into state 7 unless the source is already in state 1, when it stays 1.
// Skill 263 sets no state at all, and 249 sets state 2 before its begin motion.
TEST_F(SkillEffectNotice, BeginMotionState1BecomesState7UnlessTheSourceIsInState1) {
    struct Case {
        int skill;
        int current;
        std::vector<int> states;
    };
    const Case cases[] = {
        {364, 0, {7}}, // begin motion 1
        {364, 1, {1}},
        {263, 0, {}},      // keeps its motion
        {249, 0, {2, -1}}, // -1: the begin motion the skill's entry gives
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
            // Written directly rather than through SetState, which would add an entry to the
            // states compared below.
            source->m_state = c.current;
            Feed(mode, SkillEffect(c.skill, 1, 0, kSourceId, 0));
            std::vector<int> expected = c.states;
            // The -1 is only a placeholder. GetSkillEffectInfo writes the begin motion over it, so
            // {2, -1} becomes 2 followed by whatever motion the skill's entry holds, and the test
            // follows that entry. The effect id it also returns is not used.
            if (!expected.empty() && expected.back() == -1) {
                int effect = 0;
                g_gameState.GetSkillEffectInfo(c.skill, effect, expected.back());
            }
            EXPECT_EQ(source->states, expected) << c.skill << " from state " << c.current;
        });
    }
}

// The lower limit of 1 holds for both skills, so 0 and -4 become 1. The upper limit of 10 holds
// for 231, where 25 becomes 10, but not for 9, where 25 stays. Skill 9 shows its level as a number
// over the target, and 231 passes it to effect 299 on the source.
TEST_F(SkillEffectNotice, LevelsAreClampedExceptSkill9AboveTen) {
    struct Case {
        int skill;
        int value;
        std::int64_t shown;
    };
    const Case cases[] = {{9, 25, 25}, {9, 0, 1}, {9, -4, 1}, {231, 25, 10}, {231, 0, 1}, {231, 6, 6}};
    for (const Case& c : cases) {
        // The messages outlive each game mode. Without this the second row would read {25, 1}
        // instead of {1}.
        m_msgs.clear();
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
            AddActor(mode, kTargetId, kPlayerJob, 10.0f, 0.0f);
            Feed(mode, SkillEffect(c.skill, c.value, kTargetId, kSourceId));
            if (c.skill == 9) {
                EXPECT_EQ(FirstArgs(kTargetId, AM_SHOW_NUMBER), std::vector<std::int64_t>{c.shown}) << c.value;
            } else {
                // The effect between them gets the level as its message 44.
                const CTesEffect* between = LastEffect(*source);
                // A failed ASSERT returns from the lambda only, so the null pointer is not read
                // and the remaining rows still run.
                ASSERT_NE(between, nullptr) << c.value;
                EXPECT_EQ(between->m_effectId, 299);
                EXPECT_EQ(between->m_level, c.shown) << c.value;
            }
        });
    }
}

TEST_F(SkillEffectNotice, TurningFollowsTheGroundTheObjectOrTheTarget) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
        // Skill 21 carries a cell in the target field, x in the high 16 bits and y in the low
        // ones: 100 * 65536 + 150 = 6553750. The actor added next has exactly that number as its
        // id and stands elsewhere, so reading the field as an actor id would turn the source the
        // wrong way.
        const std::uint32_t packed = (100u << 16) | 150u;
        AddActor(mode, static_cast<int>(packed), kPlayerJob, -40.0f, -40.0f);
        AddActor(mode, kTargetId, kPlayerJob, 0.0f, 30.0f);

        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(100, 150, &x, &z);
        // The probe stands where the source stands and turns with LookAt, so the expected angle
        // comes from the same calculation and is not written out by hand.
        CRenderObject probe;
        probe.m_pos = source->m_pos;
        probe.LookAt(x, z);
        Feed(mode, SkillEffect(21, 1, packed, kSourceId, 0));
        EXPECT_FLOAT_EQ(source->m_angle, probe.m_angle) << "the cell's centre, not the actor of that id";

        probe.LookAt(0.0f, 30.0f);
        Feed(mode, SkillEffect(5, 1, kTargetId, kSourceId, 0));
        EXPECT_FLOAT_EQ(source->m_angle, probe.m_angle);

        // An angle that none of the turns above was meant to give, so any turn shows. It has to
        // survive both this notice, whose source is its own target, and the one for skill 124
        // below, which names an object that does not exist.
        source->m_angle = 33.0f;
        Feed(mode, SkillEffect(28, 300, kSourceId, kSourceId));
        EXPECT_FLOAT_EQ(source->m_angle, 33.0f) << "no turning toward itself";
        EXPECT_EQ(EffectIds(*source), std::vector<int>{312}) << "the visuals run once";
        EXPECT_EQ(FirstArgs(kSourceId, AM_SHOW_NUMBER), std::vector<std::int64_t>{300});

        Feed(mode, SkillEffect(124, 1, 9999, kSourceId, 0));
        EXPECT_FLOAT_EQ(source->m_angle, 33.0f) << "no ground skill object, no turning";
    });
}

// The target field names a ground skill object here, not an actor. Both skills put their effect on
// that object, 111 for skill 131 and 100 for 124, and the source itself gets none.
TEST_F(SkillEffectNotice, GroundSkillObjectsTurnTheSourceAndTakeEffect111) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
        auto* trap = new CSkill(5005);
        trap->m_pos = C3dVector{-20.0f, 0.0f, 20.0f};
        // The object goes into two world lists, just as AddActor puts an actor into both objects
        // and actors.
        mode.GetWorld()->objects.push_back(trap);
        mode.GetWorld()->groundSkills.push_back(trap);
        // The probe keeps its initial position, so the source has to stand at the origin for the
        // two angles to agree.
        CRenderObject probe;
        probe.LookAt(-20.0f, 20.0f);
        Feed(mode, SkillEffect(131, 1, 5005, kSourceId));
        EXPECT_FLOAT_EQ(source->m_angle, probe.m_angle);
        EXPECT_EQ(EffectIds(*trap), std::vector<int>{111});
        Feed(mode, SkillEffect(124, 1, 5005, kSourceId));
        EXPECT_EQ(EffectIds(*trap), (std::vector<int>{111, 100}));
        EXPECT_TRUE(source->GetEffects().empty());
    });
}

TEST_F(SkillEffectNotice, TheSourcesBirdFliesToTheGroundSkillObject) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Uses the base fixture's actor, because SkillActor only records its messages and would
        // not act on AM_SHOW_FALCON, leaving the companion slot without a bird.
        CGameActor* hunter = GameModeTest::AddActor(mode, kSourceId, 0.0f, 0.0f);
        hunter->SendMsg(nullptr, AM_SHOW_FALCON, 0, 0, 0, 0);
        CMsgEffect* bird = hunter->GetSlot(SLOT_COMPANION);
        ASSERT_NE(bird, nullptr);
        // The first notice comes before object 5005 exists and the second after it, with the same
        // bird throughout, so only the object can account for m_flying going from 0 to 1.
        Feed(mode, SkillEffect(131, 1, 5005, kSourceId));
        EXPECT_EQ(bird->m_flying, 0) << "no ground skill object: the bird stays";
        auto* trap = new CSkill(5005);
        trap->m_pos = C3dVector{-20.0f, 0.0f, 20.0f};
        mode.GetWorld()->objects.push_back(trap);
        mode.GetWorld()->groundSkills.push_back(trap);
        Feed(mode, SkillEffect(131, 1, 5005, kSourceId));
        EXPECT_EQ(bird->m_flying, 1);
    });
}

TEST_F(SkillEffectNotice, PuttingAwayTheHomunculusClearsItsValuesEvenWithResult0) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
        g_gameState.m_homunPresent = 1;
        // Starts from values other than zero so that clearing can be seen. The other player's
        // notice has to come first, since after the player's own there would be nothing left to
        // keep.
        g_gameState.m_homunCommand = {3005, 12, 13, 1, {0, 0}};
        Feed(mode, SkillEffect(244, 1, 0, kSourceId, 0));
        EXPECT_EQ(g_gameState.m_homunPresent, 1) << "another player's homunculus";
        EXPECT_EQ(g_gameState.m_homunCommand.targetId, 3005);
        Feed(mode, SkillEffect(244, 1, 0, kOwnId, 0));
        EXPECT_EQ(g_gameState.m_homunPresent, 0);
        EXPECT_EQ(g_gameState.m_homunCommand.targetId, 0) << "the value group: its pending command";
        EXPECT_EQ(g_gameState.m_homunCommand.moveFlag, 0);
    });
}

TEST_F(SkillEffectNotice, SilentSkillsShowNothingAndUnknownSkillsAskTheScripts) {
    // The script claims every id and puts one effect, 4242, on the source, since IsOnTarget is
    // false. It is loaded before the mode runs, and TearDown closes the host.
    UseScript("function HaveSkillEffectInfo(id) return true end\n"
              "function GetEffectWaveFileName(id) return '' end\n"
              "function GetEffectNum(id) return 1 end\n"
              "function GetEffectID(id, i) return 4242 end\n"
              "function IsOnTarget(id) return false end\n");
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 0.0f, 0.0f);
        AddActor(mode, kTargetId, kPlayerJob, 10.0f, 0.0f);
        // The script would answer for these ids too, so an empty effect list shows that silent
        // skills stop before the scripts are asked.
        for (const int silent : {2304, 12, 601}) {
            Feed(mode, SkillEffect(silent, 1, kTargetId, kSourceId));
        }
        EXPECT_TRUE(source->GetEffects().empty());
        EXPECT_TRUE(Sounds().empty());
        Feed(mode, SkillEffect(3001, 1, kTargetId, kSourceId));
        EXPECT_EQ(EffectIds(*source), std::vector<int>{4242});
        Feed(mode, SkillEffect(3001, 1, kTargetId, kSourceId, 0));
        EXPECT_EQ(EffectIds(*source).size(), 1u) << "result 0: no visuals";
    });
}

// ---- The table ----

// "effect\자장가.wav" and "_stonecurse.wav" as the table names them.
const char* const kLullaby = "effect\\\xC0\xDA\xC0\xE5\xB0\xA1.wav";

// A row is a list of steps, and a missing actor drops only the steps that need it. The target is
// there from the start but the source is added halfway, so the early notices can name a source or
// target that does not exist.
TEST_F(SkillEffectNotice, TableRowsSkipOnlyTheStepsOfMissingActors) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        player->m_pos = C3dVector{4.0f, 0.0f, 5.0f};
        SkillActor* target = AddActor(mode, kTargetId, kPlayerJob, 10.0f, 20.0f);

        Feed(mode, SkillEffect(306, 1, kTargetId, 7777));
        EXPECT_EQ(Sounds(), (std::vector<Sound>{Sound{kLullaby, 0, 0, 0}})) << "306 without a source still sounds";

        Sounds().clear();
        Feed(mode, SkillEffect(16, 1, 7777, kOwnId));
        EXPECT_TRUE(Sounds().empty()) << "16 needs its target";
        // The sound is placed relative to the player, who is also the source here: 10 - 4 = 6 and
        // 20 - 5 = 15.
        Feed(mode, SkillEffect(16, 1, kTargetId, kOwnId));
        EXPECT_EQ(Sounds(), (std::vector<Sound>{Sound{"_stonecurse.wav", 6, 0, 15}})) << "at the target's offset";
        EXPECT_EQ(EffectIds(*target), std::vector<int>{23});

        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 1.0f, 2.0f);
        Feed(mode, SkillEffect(2217, 1, 7777, kSourceId));
        ASSERT_EQ(EffectIds(*source), std::vector<int>{804});
        EXPECT_TRUE(Same(LastEffect(*source)->m_targetPos, C3dVector{0, 0, 0})) << "no target, no position";

        Feed(mode, SkillEffect(8005, 1, 7777, kSourceId));
        EXPECT_EQ(EffectIds(*source), (std::vector<int>{804, 570}));
        EXPECT_EQ(EffectIds(*target), std::vector<int>{23}) << "8005 without a target: the source only";
        Feed(mode, SkillEffect(8006, 1, kTargetId, 7777));
        EXPECT_EQ(EffectIds(*target), (std::vector<int>{23, 569}));

        Feed(mode, SkillEffect(175, 1, 0, kSourceId));
        ASSERT_EQ(EffectIds(*player).back(), 185) << "on the player, not the source";
        EXPECT_TRUE(source->GetEffects().size() == 2u);
        EXPECT_TRUE(Same(LastEffect(*player)->m_targetPos, source->m_pos));
    });
}

TEST_F(SkillEffectNotice, TableStepKinds) {
    // Particle effects are not in an actor's GetEffects() list, so the types to be checked have to
    // be named here to be recorded.
    ScopedRecordingEffects particles({1099, 1105});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 1.0f, 2.0f);
        SkillActor* target = AddActor(mode, kTargetId, kPlayerJob, 10.0f, 20.0f);

        Feed(mode, SkillEffect(5036, 40, kTargetId, kSourceId));
        ASSERT_EQ(testsupport::RecordingEffect::Launched().size(), 1u);
        const CEffect* timed = testsupport::RecordingEffect::Launched()[0];
        EXPECT_EQ(timed->m_type, 1099);
        EXPECT_EQ(timed->m_ownerId, 0);
        EXPECT_EQ(timed->m_param, 40) << "the value as its duration";
        EXPECT_TRUE(Same(timed->m_pos, target->m_pos));
        // Unlike 1099 above, which has owner 0 and only a position, this effect is counted by its
        // owner's id.
        Feed(mode, SkillEffect(5019, 1, kTargetId, kSourceId));
        EXPECT_EQ(ScopedRecordingEffects::Count(kTargetId, 1105), 1) << "owned by the target";

        Feed(mode, SkillEffect(2054, 1, kTargetId, kSourceId));
        ASSERT_EQ(EffectIds(*target), std::vector<int>{833});
        // Here m_targetPos carries a parameter, not a place: the target stands at (10, 20). Skill
        // 2383 below uses the same field to carry the target's slot value in y.
        EXPECT_TRUE(Same(LastEffect(*target)->m_targetPos, C3dVector{2, 0, 0}));
        Feed(mode, SkillEffect(2054, 1, kTargetId, kSourceId));
        EXPECT_EQ(EffectIds(*target), std::vector<int>{833}) << "already carried: only the sound";
        // Sounds() has not been cleared since SetUp, so a sound added to the rows of 5036 or 5019
        // would change this count as well.
        EXPECT_EQ(Sounds().size(), 2u);

        Feed(mode, SkillEffect(2383, 1, kTargetId, kSourceId));
        EXPECT_TRUE(Same(LastEffect(*target)->m_targetPos, C3dVector{0, ActorIdToSlot(kTargetId), 0}));

        // The row asks for 130 to be removed and then launches it anew. SkillActor does not carry
        // out the removal, so only the request is checked here; the next test uses an actor that
        // does.
        Feed(mode, SkillEffect(60, 1, 0, kSourceId));
        EXPECT_EQ(FirstArgs(kSourceId, AM_REMOVE_EFFECT), std::vector<std::int64_t>{130});
        EXPECT_EQ(EffectIds(*source).back(), 130);

        Feed(mode, SkillEffect(270, 1, 0, kSourceId));
        EXPECT_EQ(source->m_spTickDiv, 30);
        EXPECT_EQ(ModeMsgs(MM_QUAKE_VIEW).size(), 1u);

        Feed(mode, SkillEffect(249, 1, 0, kSourceId));
        EXPECT_EQ(FirstArgs(kSourceId, AM_DODGE_EFFECT).size(), 1u);

        Sounds().clear();
        Feed(mode, SkillEffect(493, 1, 0, 0));
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_EQ(Sounds()[0].y, -100.0f);
    });
}

TEST_F(SkillEffectNotice, ClearRemovesEveryAttachedCopyBeforeTheLevelsEffect) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // An actor that acts on its messages is needed, because the test is about what is left
        // after the removal.
        CGameActor* source = GameModeTest::AddActor(mode, kSourceId, 0.0f, 0.0f);
        source->LaunchEffect(461, 0, 0, 0, 0);
        source->LaunchEffect(469, 0, 0, 0, 0);
        source->LaunchEffect(461, 0, 0, 0, 0);
        source->LaunchEffect(469, 0, 0, 0, 0);
        // Two copies of each effect are attached in turn. Were only the first copy of each
        // removed, the list would end as 461, 469, 461, 469.
        Feed(mode, SkillEffect(425, 3, 0, kSourceId));
        EXPECT_EQ(EffectIds(*source), (std::vector<int>{461, 469}));
    });
}

TEST_F(SkillEffectNotice, EveryTableIdHasOneRow) {
    int ids = 0;
    // Counts ids, not rows, from 0 to 9000 inclusive. Giving a new id a row, or taking one away,
    // means changing the 396 below.
    for (int id = 0; id <= 9000; ++id) {
        ids += skillvisuals::FindVisualRow(id) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(ids, 396) << "the rows and the two single-effect lists";
    EXPECT_EQ(skillvisuals::FindVisualRow(28), nullptr) << "composite skills are code";
}

// ---- Composite skills ----

TEST_F(SkillEffectNotice, AmountsChooseTheirEffectAndShowAGreenNumber) {
    // Effect 325 is a particle effect and leaves the target's own effect list empty, so it has to
    // be recorded to be seen.
    ScopedRecordingEffects particles({325});
    struct Case {
        int value;
        int effect; // 325: the particle effect
    };
    // The rows sit on the edges: 4000 is enough for 325 and 3999 is not, 2000 still gives 313, and
    // 200 gives 312 where 199 gives 7. Negative amounts also take 7, and the number is shown with
    // its sign.
    const Case cases[] = {{4000, 325}, {3999, 313}, {2000, 313}, {200, 312}, {199, 7}, {-3, 7}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            SkillActor* target = AddActor(mode, kTargetId, kPlayerJob, 10.0f, 20.0f);
            Feed(mode, SkillEffect(28, c.value, kTargetId, 0));
            if (c.effect == 325) {
                EXPECT_EQ(ScopedRecordingEffects::Count(kTargetId, 325), 1);
                EXPECT_TRUE(target->GetEffects().empty());
            } else {
                EXPECT_EQ(EffectIds(*target), std::vector<int>{c.effect}) << c.value;
            }
            const auto& msgs = m_msgs[kTargetId];
            ASSERT_FALSE(msgs.empty());
            EXPECT_EQ(msgs.back().message, AM_SHOW_NUMBER);
            EXPECT_EQ(msgs.back().a1, c.value);
            EXPECT_EQ(msgs.back().a2, 0xFF00FF00);
            EXPECT_EQ(msgs.back().a3, 114);
        });
        // Otherwise a message left by an earlier row could satisfy the checks of a later one that
        // sent none.
        m_msgs.clear();
    }
}

// One world serves all these skills, so effects pile up on the actors. Later checks look at the
// last effect or compare with an earlier count, and moving a block can change what the next ones
// expect.
TEST_F(SkillEffectNotice, ConditionalComposites) {
    // Skill 211 fills this text with the target's name and the notice's value, which gives
    // "Grumble: 42" below.
    LoadMessages({{1617, "%s: %d"}});
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        SkillActor* monster = AddActor(mode, 2300, kMonsterJob, 0.0f, 0.0f);
        SkillActor* pc = AddActor(mode, 2400, kPlayerJob, 5.0f, 5.0f);
        SkillActor* other = AddActor(mode, kSourceId, kPlayerJob, 1.0f, 1.0f);

        Feed(mode, SkillEffect(54, 1, 2300, 0));
        Feed(mode, SkillEffect(54, 1, 2400, 0));
        EXPECT_EQ(EffectIds(*monster), std::vector<int>{77});
        EXPECT_EQ(EffectIds(*pc), (std::vector<int>{77, 140}));

        Feed(mode, SkillEffect(61, 3, 0, kSourceId));
        EXPECT_EQ(FirstArgs(kSourceId, AM_SHOW_PROGRESS), std::vector<std::int64_t>{1200});
        EXPECT_EQ(FirstArgs(kSourceId, AM_HIDE_PROGRESS).size(), 1u) << "another player's gauge goes at once";
        EXPECT_EQ(other->states.back(), 13);
        Feed(mode, SkillEffect(61, 3, 0, kOwnId));
        EXPECT_EQ(player->Count(AM_SHOW_PROGRESS), 1);
        EXPECT_EQ(player->Count(AM_HIDE_PROGRESS), 0);

        // The service type is global, so it is set to 0 again before the next notice. With type 3
        // skill 71 adds nothing to the monster; with type 0 the other target gets 136.
        g_clientInfo.ServiceType = 3;
        Feed(mode, SkillEffect(71, 1, 2300, 0));
        g_clientInfo.ServiceType = 0;
        Feed(mode, SkillEffect(71, 1, 2400, 0));
        EXPECT_EQ(EffectIds(*monster), std::vector<int>{77});
        EXPECT_EQ(EffectIds(*pc).back(), 136);

        Feed(mode, SkillEffect(131, 1, 9999, kSourceId));
        EXPECT_EQ(EffectIds(*other).size(), 0u) << "no ground skill object: nothing";

        // Drops the lines collected so far, so that the empty result below speaks only for skill
        // 211.
        TakeLines();
        Feed(mode, SkillEffect(211, 42, 2300, kSourceId));
        EXPECT_TRUE(TakeLines().empty()) << "another player's use adds no line";
        EXPECT_EQ(EffectIds(*monster), (std::vector<int>{77, 274, 268}));
        // The name has to be known before the player's own use, which writes it into the line.
        mode.GetNameCardHolder().SetName(2300, "Grumble");
        Feed(mode, SkillEffect(211, 42, 2300, kOwnId));
        const auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (noticetest::Line{"Grumble: 42", 0x00C8C8FF, 15}));

        Feed(mode, SkillEffect(318, 1, 0, kSourceId));
        EXPECT_TRUE(other->GetEffects().empty()) << "another player plays only the motion";
        Feed(mode, SkillEffect(318, 1, 0, kOwnId));
        EXPECT_EQ(EffectIds(*player).back(), 295);

        Feed(mode, SkillEffect(326, 1, 0, kOwnId));
        EXPECT_EQ(EffectIds(*player).back(), 296);

        const std::size_t quakes = ModeMsgs(MM_QUAKE_VIEW).size();
        Feed(mode, SkillEffect(2017, 1, 0, kSourceId));
        EXPECT_EQ(EffectIds(*other).back(), 17);
        EXPECT_EQ(ModeMsgs(MM_QUAKE_VIEW).size(), quakes) << "no target: only the source's effect";
        Feed(mode, SkillEffect(2017, 1, 2400, kSourceId));
        EXPECT_EQ(ModeMsgs(MM_QUAKE_VIEW).size(), quakes + 1);
        // This actor already carries 77, 140 and 136 from the skills above, so only the last two
        // entries belong to skill 2017.
        const std::vector<int> pcEffects = EffectIds(*pc);
        ASSERT_GE(pcEffects.size(), 2u);
        EXPECT_EQ(std::vector<int>(pcEffects.end() - 2, pcEffects.end()), (std::vector<int>{263, 330}));

        // Attached by hand to set the stage for skill 411, which is expected to end on 444 when
        // the source carries both.
        other->LaunchEffect(442, 0, 0, 0, 0);
        other->LaunchEffect(443, 0, 0, 0, 0);
        Feed(mode, SkillEffect(411, 1, 0, kSourceId));
        EXPECT_EQ(EffectIds(*other).back(), 444);

        Sounds().clear();
        const std::size_t before = EffectIds(*other).size();
        Feed(mode, SkillEffect(2287, 1, 0, kSourceId));
        EXPECT_EQ(Sounds(), (std::vector<Sound>{Sound{"effect\\shadowform.wav", 0, 0, 0}}));
        EXPECT_EQ(EffectIds(*other).size(), before + 1) << "target id 0: 826 only";
        EXPECT_EQ(EffectIds(*other).back(), 826);
        // No actor with this id was added in this test. The effect goes on the source and needs
        // only the two ids, whose slot values travel in x and y of m_targetPos.
        Feed(mode, SkillEffect(2287, 1, kTargetId, kSourceId));
        EXPECT_EQ(EffectIds(*other).back(), 819);
        EXPECT_TRUE(
            Same(LastEffect(*other)->m_targetPos, C3dVector{ActorIdToSlot(kSourceId), ActorIdToSlot(kTargetId), 0}));
    });
}

// With value 1 the spacing is three cells, 15 units, so around the source at (100, 200) x runs
// over 85, 100, 115 and z over 215, 200, 185. The comparison includes launch order: rows from high
// z to low, each from low x to high.
TEST_F(SkillEffectNotice, TheGridOfSkill5007IsSpacedByCellSizeTimesValuePlusTwo) {
    ScopedRecordingEffects particles({1059});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, kSourceId, kPlayerJob, 100.0f, 200.0f);
        Feed(mode, SkillEffect(5007, 1, 0, kSourceId));
        const auto& launched = testsupport::RecordingEffect::Launched();
        ASSERT_EQ(launched.size(), 9u);
        std::vector<std::pair<float, float>> points;
        for (const CEffect* e : launched) {
            points.emplace_back(e->m_pos.x, e->m_pos.z);
        }
        const std::vector<std::pair<float, float>> expected = {
            {85, 215}, {100, 215}, {115, 215}, {85, 200}, {100, 200}, {115, 200}, {85, 185}, {100, 185}, {115, 185}};
        EXPECT_EQ(points, expected);
    });
}

TEST_F(SkillEffectNotice, TheRingOfSkill720PutsOneEffectInEachSector) {
    // Static so that the lambda can use it without a capture. The draws are 35, 71 and so on up to
    // 359 for the tenth, and each leaves 35 when divided by 36, the last whole degree of a sector.
    static int draws = 0;
    skillvisuals::SetRingRandomSource([] { return 35 + 36 * (draws++); });
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* source = AddActor(mode, kSourceId, kPlayerJob, 10.0f, 20.0f);
        AddActor(mode, kTargetId, kPlayerJob, 0.0f, 0.0f);
        Feed(mode, SkillEffect(720, 1, kTargetId, kSourceId));
        ASSERT_EQ(EffectIds(*source), std::vector<int>(10, 801));
        int sector = 0;
        for (const CTesEffect* effect : source->GetEffects()) {
            // The ring lies around the source at (10, 20), not around the target at the origin.
            const float dx = effect->m_targetPos.x - 10.0f;
            const float dz = effect->m_targetPos.z - 20.0f;
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 80.0f, 0.01f);
            float degrees = std::atan2(dz, dx) * 180.0f / 3.14159265f;
            // atan2 gives -180 to 180 degrees, so the later sectors come out negative. Sector 5
            // reads -145, and adding 360 gives the expected 36 * 5 + 35 = 215.
            degrees += degrees < 0 ? 360.0f : 0.0f;
            EXPECT_NEAR(degrees, 36.0f * sector + 35.0f, 0.5f) << sector;
            ++sector;
        }
        EXPECT_EQ(Sounds(), (std::vector<Sound>{Sound{"jack_frost.wav", 0, 0, 0}}));
    });
    // The random source is not tied to the game mode and would stay set for later tests. A failed
    // ASSERT above leaves only the lambda, so this line is still reached.
    skillvisuals::SetRingRandomSource(nullptr);
}

} // namespace
