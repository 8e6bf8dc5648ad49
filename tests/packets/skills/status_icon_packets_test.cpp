// Status starts and ends through the status notices and the game mode's status routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "actors/pc.h"
#include "app/mode_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/ez2str_effect.h"
#include "support/packet_builder.h"
#include "ui/windows/general/ui_equip_wnd.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

// Message texts by id, made up so that a line shows which id was used. 1275 is the prefix put
// before a party member's line, and 1924 takes two numbers from the notice.
const std::map<int, std::string> kTexts = {
    {209, "jellop hardens"},  {210, "jellop softens"},    {463, "jellop glows"}, {470, "jellop sticks"},
    {471, "jellop unsticks"}, {625, "brightling fades"},  {1252, "tove calls"},  {1275, "[%s] "},
    {1924, "%d at %.2f"},     {3435, "brightling lifts"},
};

// Builds the notice that carries only the remaining time. The status travels as 16 bits and comes
// before the actor id. A remaining time of 9999 makes an endless entry. The third value is sent as
// zero, and v1 and v2 are what the tests vary.
std::vector<BYTE> Change43F(std::uint32_t actor, int status, int on, std::uint32_t remaining, int v1 = 0, int v2 = 0) {
    return PacketBuilder(0x43F)
        .I16(static_cast<std::int16_t>(status))
        .U32(actor)
        .U8(static_cast<std::uint8_t>(on))
        .U32(remaining)
        .I32(v1)
        .I32(v2)
        .I32(0)
        .Build();
}

// Like Change43F, but the total time goes before the remaining time, which lets the receiver work
// out how much has already run. Only the first value can be chosen.
std::vector<BYTE> Change983(std::uint32_t actor, int status, int on, std::uint32_t total, std::uint32_t remaining,
                            int v1 = 0) {
    return PacketBuilder(0x983)
        .I16(static_cast<std::int16_t>(status))
        .U32(actor)
        .U8(static_cast<std::uint8_t>(on))
        .U32(total)
        .U32(remaining)
        .I32(v1)
        .I32(0)
        .I32(0)
        .Build();
}

// The oldest form has neither time nor values, so an entry it starts can only be endless.
std::vector<BYTE> Icon196(std::uint32_t actor, int status, int on) {
    return PacketBuilder(0x196)
        .I16(static_cast<std::int16_t>(status))
        .U32(actor)
        .U8(static_cast<std::uint8_t>(on))
        .Build();
}

// A status may be listed more than once, as 40 and 895 are below, so the tests compare counts
// instead of mere presence.
int CountEntries(int status) {
    return static_cast<int>(
        std::count_if(g_statusIconList.begin(), g_statusIconList.end(),
                      [status](const SStatusIconEntry& entry) { return entry.statusId == status; }));
}

// Returns the first match or null. The pointer leads into the list itself, so fetch it again after
// any notice that changes the list.
const SStatusIconEntry* FindEntry(int status) {
    const auto found = std::find_if(g_statusIconList.begin(), g_statusIconList.end(),
                                    [status](const SStatusIconEntry& entry) { return entry.statusId == status; });
    return found != g_statusIconList.end() ? &*found : nullptr;
}

// Keeps the order of arrival and leaves out other messages, such as effect removals, that a status
// may also cause.
std::vector<ActorMsg> StateMsgs(const std::vector<ActorMsg>& messages) {
    std::vector<ActorMsg> found;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                 [](const ActorMsg& msg) { return msg.message == AM_STATE_CHANGE; });
    return found;
}

class StatusPackets : public NoticeTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the texts are loaded on top of it.
        NoticeTest::SetUp();
        LoadMessages(kTexts);
    }
    // An online party member "duskling" (state 0) or an offline one.
    static void AddMember(std::int32_t state) {
        SPartyMemberRecord member;
        // The member is recognised by this id, so it must equal the id of the actor that the
        // notices name.
        member.accountId = static_cast<std::int32_t>(kMemberId);
        member.name = "duskling";
        member.state = state;
        g_gameState.AddPartyMember(member);
    }
};

// Whom a case's notice names. Member and OfflineMember share one id and differ only in the party
// record's state.
enum class Who { Player, Member, OfflineMember, Stranger };

// Runs one notice per case through the routine and checks chat, list and actors together. The
// player's own status writes a line of kind 7 and gets an entry. An online member's line is of
// kind 9 with the name in front, and no entry is made. An offline member or a stranger writes
// nothing, though the actor is still told. Value 2 reaches other actors as 8 but the player as 0.
TEST_F(StatusPackets, TheRoutineWritesLinesKeepsTheListAndTellsTheActors) {
    struct Case {
        const char* name;
        Who who;
        int status;
        int on;
        int value1;
        int value2;
        // An empty optional here or in the two message fields means that nothing may arrive, not
        // that the result goes unchecked.
        std::optional<Line> line;
        int listed;       // entries of the (converted) status afterwards
        // Differs from status only where the routine lists another number, as with 64, which is
        // listed as 900.
        int listedStatus; // the status whose entries count
        std::optional<ActorMsg> toPlayer;
        std::optional<ActorMsg> toOther;
    };
    const Case cases[] = {
        {"own start", Who::Player, 9, 1, 4, 8, Line{"brightling lifts", 0x00FFFF00, 7}, 1, 9,
         ActorMsg{AM_STATE_CHANGE, 9, 1, 4, 0}, std::nullopt},
        {"own end", Who::Player, 9, 0, 4, 8, Line{"brightling fades", 0x000000FF, 7}, 0, 9,
         ActorMsg{AM_STATE_CHANGE, 9, 0, 4, 0}, std::nullopt},
        {"member start", Who::Member, 9, 1, 4, 8, Line{"[duskling] brightling lifts", 0x00FFFF00, 9}, 0, 9,
         std::nullopt, ActorMsg{AM_STATE_CHANGE, 9, 1, 4, 8}},
        {"offline member", Who::OfflineMember, 9, 1, 4, 8, std::nullopt, 0, 9, std::nullopt,
         ActorMsg{AM_STATE_CHANGE, 9, 1, 4, 8}},
        {"stranger", Who::Stranger, 9, 1, 4, 8, std::nullopt, 0, 9, std::nullopt,
         ActorMsg{AM_STATE_CHANGE, 9, 1, 4, 8}},
        {"a state byte of 2 starts and travels as it came", Who::Stranger, 9, 2, 4, 8, std::nullopt, 0, 9, std::nullopt,
         ActorMsg{AM_STATE_CHANGE, 9, 2, 4, 8}},
        {"unlisted", Who::Player, 4321, 1, 0, 0, std::nullopt, 1, 4321, std::nullopt, std::nullopt},
        {"64 as 900", Who::Player, 64, 1, 3, 0, std::nullopt, 1, 900, std::nullopt, std::nullopt},
        {"636 formatted", Who::Player, 636, 1, 50, 7, Line{"7 at 1.50", 0x00FFFF00, 7}, 1, 636,
         ActorMsg{AM_STATE_CHANGE, 636, 1, 50, 0}, std::nullopt},
        {"253 for a member", Who::Member, 253, 1, 0, 0, Line{"[duskling] tove calls", 0x00FFFF00, 9}, 0, 253,
         std::nullopt, ActorMsg{AM_STATE_CHANGE, 253, 1, 0, 0}},
        {"silent start", Who::Player, 11, 1, 0, 0, std::nullopt, 1, 11, ActorMsg{AM_STATE_CHANGE, 11, 1, 0, 0},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The party and the status list are globals that outlast a mode run, so each case has to
        // begin by emptying them.
        g_gameState.ClearParty();
        g_statusIconList.clear();
        if (c.who == Who::Member || c.who == Who::OfflineMember) {
            AddMember(c.who == Who::Member ? 0 : 1);
        }
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            std::vector<ActorMsg> otherMsgs;
            const std::uint32_t id = c.who == Who::Player     ? static_cast<std::uint32_t>(kOwnId)
                                     : c.who == Who::Stranger ? kStrangerId
                                                              : kMemberId;
            // The player already exists, but any other id needs an actor in the world to receive
            // the state message.
            if (c.who != Who::Player) {
                worldpackets::AddRecordingActor(mode, static_cast<int>(id), 1002, &otherMsgs);
            }
            // An end needs a running status to act on, so the start is sent first. Its line and
            // messages are thrown away so that the checks see only what the end caused.
            if (c.on == 0) {
                Feed(mode, Change43F(id, c.status, 1, 9999, c.value1, c.value2));
                TakeLines();
                player->messages.clear();
                otherMsgs.clear();
            }
            Feed(mode, Change43F(id, c.status, c.on, 9999, c.value1, c.value2));
            const std::vector<Line> lines = TakeLines();
            if (c.line) {
                EXPECT_EQ(lines, std::vector<Line>{*c.line});
            } else {
                // The streamed text is evaluated only when the check fails, which means there is a
                // first line to read.
                EXPECT_TRUE(lines.empty()) << lines.front().text;
            }
            EXPECT_EQ(CountEntries(c.listedStatus), c.listed);
            const std::vector<ActorMsg> own = StateMsgs(player->messages);
            if (c.toPlayer) {
                ASSERT_EQ(own.size(), 1u);
                // Only the four arguments are compared, since StateMsgs has already selected by
                // message.
                EXPECT_EQ((std::vector<std::int64_t>{own[0].a1, own[0].a2, own[0].a3, own[0].a4}),
                          (std::vector<std::int64_t>{c.toPlayer->a1, c.toPlayer->a2, c.toPlayer->a3, c.toPlayer->a4}));
            } else {
                EXPECT_TRUE(own.empty());
            }
            const std::vector<ActorMsg> other = StateMsgs(otherMsgs);
            if (c.toOther) {
                ASSERT_EQ(other.size(), 1u);
                EXPECT_EQ((std::vector<std::int64_t>{other[0].a1, other[0].a2, other[0].a3, other[0].a4}),
                          (std::vector<std::int64_t>{c.toOther->a1, c.toOther->a2, c.toOther->a3, c.toOther->a4}));
            } else {
                EXPECT_TRUE(other.empty());
            }
        });
    }
}

// The first value of 895 is its sub-kind and is kept in values[1]. Start, replacement and end all
// match on status and sub-kind together, unlike an ordinary status, which has a single entry.
TEST_F(StatusPackets, Status895KeepsOneEntryPerSubKind) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Change43F(kOwnId, 895, 1, 9999, 1));
        Feed(mode, Change43F(kOwnId, 895, 1, 9999, 2));
        ASSERT_EQ(CountEntries(895), 2);
        // 5000 is used instead of 9999 so that the new entry can be told from the old: its first
        // value is then an end time and no longer 999999.
        Feed(mode, Change43F(kOwnId, 895, 1, 5000, 2));
        ASSERT_EQ(CountEntries(895), 2) << "the same sub-kind is replaced";
        EXPECT_EQ(g_statusIconList[0].values[1], 1);
        EXPECT_EQ(g_statusIconList[0].values[0], 999999) << "the other sub-kind stays as it was";
        EXPECT_EQ(g_statusIconList[1].values[1], 2);
        EXPECT_NE(g_statusIconList[1].values[0], 999999);
        // The end names sub-kind 1, so the entry of sub-kind 2 moves up to the front.
        Feed(mode, Change43F(kOwnId, 895, 0, 0, 1));
        ASSERT_EQ(CountEntries(895), 1) << "an end takes only its sub-kind";
        EXPECT_EQ(g_statusIconList[0].values[1], 2);
    });
}

// A remaining time of 9999 lists the status without an end and makes no gauge, even when a total
// is given. With 5000 left of 10000, the entry ends at now + 5000 and the gauge starts with 10000
// - 5000 = 5000 already elapsed.
TEST_F(StatusPackets, TimedStatusesStartAGaugeAndEndlessOnesNone) {
    // The exact comparisons with Now() need a clock that does not move between the notice and the
    // check.
    gamemodetest::FakeClock& clock = m_clock;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CCooltimerMgr* gauges = CCooltimerMgr::GetInstance();
        ASSERT_NE(gauges, nullptr);
        Feed(mode, Change983(kOwnId, 12, 1, 10000, 9999));
        // Use this pointer only up to the next notice, which replaces the entry it leads to.
        const SStatusIconEntry* endless = FindEntry(12);
        ASSERT_NE(endless, nullptr);
        EXPECT_EQ(endless->values[0], 999999);
        EXPECT_EQ(gauges->FindGauge(12), nullptr);

        Feed(mode, Change983(kOwnId, 12, 1, 10000, 5000));
        ASSERT_EQ(CountEntries(12), 1) << "the old entry makes way";
        const SStatusIconEntry* timed = FindEntry(12);
        EXPECT_EQ(timed->values[0], static_cast<std::int32_t>(clock.Now() + 5000));
        EXPECT_EQ(timed->values[2], 10000);
        EXPECT_EQ(timed->values[3], 5000);
        const CCooltimeGauge* gauge = gauges->FindGauge(12);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->m_duration, 10000u);
        EXPECT_EQ(gauge->m_startTime, static_cast<int>(clock.Now()));
        EXPECT_EQ(gauge->m_elapsedOffset, 5000) << "half has run";

        // Going back to endless must also remove the gauge, or it would keep counting for an entry
        // that no longer has an end. The gauge pointer above is not used after this.
        Feed(mode, Change983(kOwnId, 12, 1, 10000, 9999));
        EXPECT_EQ(gauges->FindGauge(12), nullptr) << "a restart drops the gauge of the entry it replaces";
    });
}

TEST_F(StatusPackets, TheStartFormsAlwaysStartAndTheListFormAppliesEachSubKind) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // These two forms have no on byte, which is why they can only start a status. Both put the
        // actor id before the status, the reverse of the order in Change43F.
        Feed(mode, PacketBuilder(0x8FF).U32(kOwnId).I16(12).U32(9999).I32(0).I32(0).I32(0).Build());
        Feed(mode, PacketBuilder(0x984).U32(kOwnId).I16(13).U32(8000).U32(9999).I32(0).I32(0).I32(0).Build());
        EXPECT_EQ(CountEntries(12), 1);
        EXPECT_EQ(CountEntries(13), 1);
        EXPECT_EQ(TakeLines(),
                  (std::vector<Line>{{"jellop hardens", 0x00FFFF00, 7}, {"jellop softens", 0x00FFFF00, 7}}));

        // 13 bytes: two sub-kinds and a trailing odd byte.
        Feed(mode, PacketBuilder(0xA3B, true).U32(kOwnId).U8(1).U16(3).U16(5).Build());
        ASSERT_EQ(CountEntries(895), 2);
        // The sub-kinds sit at indexes 2 and 3 because statuses 12 and 13 were listed first.
        EXPECT_EQ(g_statusIconList[2].values[1], 3);
        EXPECT_EQ(g_statusIconList[3].values[1], 5);
        // A sub-kind takes 16 bits, so the single byte 3 is not a whole one and must not end
        // sub-kind 3.
        Feed(mode, PacketBuilder(0xA3B, true).U32(kOwnId).U8(0).U8(3).Build());
        EXPECT_EQ(CountEntries(895), 2) << "a list without a whole entry applies nothing";
        // Here 3 is complete and the 9 after it is left over: sub-kind 3 ends, the spare byte is
        // ignored and sub-kind 5 remains.
        Feed(mode, PacketBuilder(0xA3B, true).U32(kOwnId).U8(0).U16(3).U8(9).Build());
        EXPECT_EQ(CountEntries(895), 1);
    });
}

// The oldest form has rules of its own. Two starts of 40 leave two entries, while 41 is replaced.
// 64 stays 64 instead of becoming 900. 636 and 339 are listed without a line, although the routine
// writes one for 636.
TEST_F(StatusPackets, TheOldestFormDiffersFromTheRoutine) {
    struct Step {
        int status;
        int on;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> entries; // status, count afterwards
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"40 piles up", {{40, 1}, {40, 1}}, {{40, 2}}, {"jellop glows", "jellop glows"}},
        {"41 does not", {{41, 1}, {41, 1}}, {{41, 1}}, {"jellop hardens", "jellop hardens"}},
        {"64 is kept and its end clears 897 to 906",
         {{64, 1}, {64, 0}},
         {{64, 0}, {897, 0}, {906, 0}, {907, 1}},
         {"jellop sticks", "jellop unsticks"}},
        {"636 is unlisted", {{636, 1}}, {{636, 1}}, {}},
        {"339 is silent", {{339, 1}}, {{339, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 897 and 906 are the two ends of the range that the end of 64 clears, and 907 lies just
        // past it, so a range one too long would show.
        g_statusIconList = {SStatusIconEntry{897, {}}, SStatusIconEntry{906, {}}, SStatusIconEntry{907, {}}};
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            std::vector<std::string> lines;
            for (const Step& step : c.steps) {
                Feed(mode, Icon196(kOwnId, step.status, step.on));
                // Lines are collected after each step, so the expected texts follow the order of
                // the steps.
                for (const Line& line : TakeLines()) {
                    lines.push_back(line.text);
                }
            }
            EXPECT_EQ(lines, c.lines);
            for (const auto& [status, count] : c.entries) {
                EXPECT_EQ(CountEntries(status), count) << status;
            }
            // 64 has ended by now and has no entry to look at. The others must be endless with a
            // total time of 0, as this form brings no times.
            if (const SStatusIconEntry* entry = FindEntry(c.steps.front().status)) {
                EXPECT_EQ(entry->values[0], 999999);
                EXPECT_EQ(entry->values[2], 0);
            }
            // Checked in every case, though only the one that starts 339 could launch this effect.
            EXPECT_FALSE(player->HasEffect(758)) << "no action of 339";
        });
    }
}

// The same status is started by both forms in turn. The first start only lists it; the second,
// with value 1, also launches effect 758. Neither writes a line.
TEST_F(StatusPackets, TheRoutineRunsTheActionOf339WhereTheOldestFormDoesNot) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        Feed(mode, Icon196(kOwnId, 339, 1));
        EXPECT_FALSE(player->HasEffect(758));
        Feed(mode, Change43F(kOwnId, 339, 1, 9999, 1));
        EXPECT_TRUE(player->HasEffect(758));
        EXPECT_TRUE(TakeLines().empty());
        Feed(mode, Change43F(kOwnId, 339, 0, 0, 1));
        EXPECT_FALSE(player->HasEffect(758)) << "the end removes 758 to 767";
    });
}

// Gathers statuses that do more than the general routine. Each block uses a different status, so
// the blocks do not disturb one another, and the lists of messages are cleared wherever a count
// follows.
TEST_F(StatusPackets, SpecialStatusesOfThePlayer) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        Feed(mode, Change43F(kOwnId, 253, 1, 9999));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"tove calls", 0x00FFFF00, 7}}));
        // 253 writes a line when it starts but none when it ends.
        Feed(mode, Change43F(kOwnId, 253, 0, 0));
        EXPECT_TRUE(TakeLines().empty());

        // The second value, 77, is stored in the manager, and the status goes no further into the
        // list.
        Feed(mode, Change43F(kOwnId, 824, 1, 9999, 0, 77));
        EXPECT_EQ(CTsdexSystemMgr::GetInstance()->m_status824Value, 77u);
        EXPECT_EQ(CountEntries(824), 0) << "824 keeps no entry";

        // The start of 46 records a skill delay for 577, although the notice names no skill.
        Feed(mode, Change43F(kOwnId, 46, 1, 3000, 0, 0));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u);
        EXPECT_EQ(g_gameState.m_skillDelays[0].skillId, 577);

        // 29 freezes the player's motion for as long as it is on, so the flag must return to 0
        // with the end.
        Feed(mode, Change43F(kOwnId, 29, 1, 9999));
        EXPECT_EQ(player->m_isMotionFrozen, 1);
        Feed(mode, Change43F(kOwnId, 29, 0, 0));
        EXPECT_EQ(player->m_isMotionFrozen, 0);

        player->messages.clear();
        Feed(mode, Change43F(kOwnId, 710, 1, 9999, 2));
        EXPECT_EQ(StateMsgs(player->messages).size(), 2u) << "710 tells the player twice";
        player->messages.clear();
        Feed(mode, Change43F(kOwnId, 621, 1, 9999, 2));
        EXPECT_EQ(StateMsgs(player->messages).size(), 1u) << "621 tells the player once and ends";

        // Emptied again so that only the end sent by the oldest form can account for the tint
        // message.
        player->messages.clear();
        Feed(mode, Icon196(kOwnId, 710, 0));
        EXPECT_EQ(player->Count(AM_CLEAR_TINT), 1) << "the oldest form's end of 710";
    });
}

// For 651 the first value is the body to show. The player's body is held by the game state, while
// another actor holds its own, so the test changes one and looks at the other.
TEST_F(StatusPackets, ThePlayersBodyOverrideIsKeptByTheGameStateAndOutlivesThePlayerObject) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        Feed(mode, Change43F(kOwnId, 651, 1, 9999, 1002));
        EXPECT_EQ(g_gameState.GetBodyOverride(), 1002);
        EXPECT_EQ(player->GetBodyOverride(), 1002);

        // The next map's player object shows the same body.
        auto* next = new CPlayer;
        mode.GetWorld()->objects.push_back(next);
        // Nothing was sent to this object; the 1002 can only come from the game state.
        EXPECT_EQ(next->GetBodyOverride(), 1002);

        auto* other = new CPc;
        other->m_id = 5100;
        mode.GetWorld()->objects.push_back(other);
        mode.GetWorld()->actors.push_back(other);
        // Sent directly and not through a notice: a1 is the status, a2 says on or off and a3 is
        // the body.
        other->SendMsg(nullptr, AM_STATE_CHANGE, 651, 1, 1031, 0);
        EXPECT_EQ(other->GetBodyOverride(), 1031);
        EXPECT_EQ(g_gameState.GetBodyOverride(), 1002) << "another actor keeps its own levels";

        // An end is the same message with a2 at 0. It leaves -1, which means no override, in the
        // game state and so in the player.
        player->SendMsg(nullptr, AM_STATE_CHANGE, 651, 0, 0, 0);
        EXPECT_EQ(g_gameState.GetBodyOverride(), -1);
        EXPECT_EQ(player->GetBodyOverride(), -1);
    });
}

// The transformations of statuses 621, 651 and 665 come with the status's start and leave
// with its end, through either form of the routine's notice.
TEST_F(StatusPackets, TheEndOfATransformationStatusGivesThePlayerItsOwnBodyBack) {
    constexpr int kBody = 1002;
    // Three statuses times two forms make six runs, each in a fresh mode so that no body is
    // carried over from the run before.
    for (const int status : {621, 651, 665}) {
        for (const WORD form : {WORD{0x43F}, WORD{0x983}}) {
            SCOPED_TRACE(testing::Message() << status << " by 0x" << std::hex << form);
            // Builds the start or the end in the chosen form. An end sends zero for both the time
            // and the body, so the routine has to know from the status alone that a body must go.
            const auto change = [&](int on) {
                return form == 0x43F ? Change43F(kOwnId, status, on, on != 0 ? 9999 : 0, on != 0 ? kBody : 0)
                                     : Change983(kOwnId, status, on, 0, on != 0 ? 9999 : 0, on != 0 ? kBody : 0);
            };
            RunInGameMode([&](CGameMode& mode) {
                RecordingPlayer* player = PreparePlayer(mode);
                Feed(mode, change(1));
                // Must hold before the end is sent, otherwise a start that did nothing would let
                // the checks below pass.
                ASSERT_EQ(player->GetBodyOverride(), kBody);
                Feed(mode, change(0));
                EXPECT_EQ(player->GetBodyOverride(), -1);
                EXPECT_EQ(g_gameState.GetBodyOverride(), -1);
            });
        }
    }
}

// Entering another map starts the player with its own body: the layers the last map's
// statuses set go with that map (the server sends the statuses that still hold anew).
TEST_F(StatusPackets, TheNextMapStartsThePlayerWithItsOwnBody) {
    // Gives the game state a current map that differs from the one moved to below.
    g_gameState.SetCurrentMap("velmora", 7);
    std::string nextWorld;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Change43F(kOwnId, 651, 1, 9999, 1002));
        ASSERT_EQ(g_gameState.GetBodyOverride(), 1002);
        // Orders the move to the next map. The name is a fixed field of 16 bytes, followed by the
        // two coordinates.
        Feed(mode, PacketBuilder(0x91).Fixed("brightling.gat", 16).I16(31).I16(12).Build());
        // Read while the first mode is still running, and kept outside the lambda because the
        // second run needs it.
        nextWorld = g_modeMgr.GetNextWorldName();
    });
    // The notice names the .gat file, while the mode is started with the .rsw name of the same
    // map.
    ASSERT_EQ(nextWorld, "brightling.rsw");
    // The second run stands for arriving on the new map. It sends no status, so a body still set
    // here would be left over from the first run.
    RunInGameMode(
        [&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            EXPECT_EQ(g_gameState.GetBodyOverride(), -1);
            EXPECT_EQ(player->GetBodyOverride(), -1);
        },
        nextWorld.c_str());
}

TEST_F(StatusPackets, TheOldestFormsEndsRemoveTheirEffects) {
    AddMember(0);
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        // Launched twice because an actor may carry the same effect more than once, and the end of
        // 730 has to take both.
        player->LaunchEffect(1040, 0.0f, 0.0f, 0.0f, 0.0f);
        player->LaunchEffect(1040, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(player->HasEffect(1040));
        Feed(mode, Icon196(kOwnId, 730, 0));
        EXPECT_FALSE(player->HasEffect(1040)) << "every 1040 leaves";
        // The count stays at the two removals made by the oldest form, which shows that the
        // routine sent none of its own.
        Feed(mode, Change43F(kOwnId, 730, 0, 0));
        EXPECT_EQ(player->Count(AM_REMOVE_EFFECT), 2) << "the routine's end of 730 removes nothing";

        std::vector<ActorMsg> memberMsgs;
        worldpackets::AddRecordingActor(mode, static_cast<int>(kMemberId), 1002, &memberMsgs);
        // The ends also work on another actor, each with its own effect: 1165 removes 1610 and
        // 1167 removes 1601.
        Feed(mode, Icon196(kMemberId, 1165, 0));
        Feed(mode, Icon196(kMemberId, 1167, 0));
        std::vector<std::int64_t> removed;
        for (const ActorMsg& msg : memberMsgs) {
            if (msg.message == AM_REMOVE_EFFECT) {
                removed.push_back(msg.a1);
            }
        }
        EXPECT_EQ(removed, (std::vector<std::int64_t>{1610, 1601}));
    });
}

// The routine keys the particle effect by actor id and effect number, here 9000 and 1139, so the
// end of 756 can find and stop what the start launched.
TEST_F(StatusPackets, AStatusChangeStartsAndStopsTheStrEffectOfAnotherActor) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The manager is a single shared instance. It is created only when there is none, and made
        // records that this test must destroy it again.
        const bool made = CEffectMgr::GetInstance() == nullptr && CEffectMgr::CreateInstance();
        CEffectMgr* particles = CEffectMgr::GetInstance();
        constexpr int kOther = 9000;
        auto* other = new CGameActor;
        other->m_id = kOther;
        other->m_pos = mode.GetWorld()->player->m_pos;
        mode.GetWorld()->objects.push_back(other);
        mode.GetWorld()->actors.push_back(other);
        Feed(mode, Change43F(kOther, 756, 1, 9999));
        CEffect* effect = particles->FindEffect(kOther, 1139);
        // A cast from null gives null, so this one check covers both a missing effect and one of
        // the wrong type.
        EXPECT_NE(dynamic_cast<CEZ2STREffect*>(effect), nullptr) << "a .str effect of the actor";
        Feed(mode, Change43F(kOther, 756, 0, 0));
        EXPECT_EQ(particles->FindEffect(kOther, 1139), nullptr);
        if (made) {
            CEffectMgr::DestroyInstance();
        }
    });
}

// Status 755 starts its first particle effect only on an actor without a minimap mark of
// the server; the second starts on both.
TEST_F(StatusPackets, Status755LeavesOutItsFirstEffectOnAnActorMarkedOnTheMinimap) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        const bool made = CEffectMgr::GetInstance() == nullptr && CEffectMgr::CreateInstance();
        CEffectMgr* particles = CEffectMgr::GetInstance();
        constexpr int kMarked = 9000;
        constexpr int kUnmarked = 9001;
        // The two actors are alike except for their ids, so only the mark can explain a
        // difference.
        for (const int id : {kMarked, kUnmarked}) {
            auto* actor = new CGameActor;
            actor->m_id = id;
            actor->m_pos = mode.GetWorld()->player->m_pos;
            mode.GetWorld()->objects.push_back(actor);
            mode.GetWorld()->actors.push_back(actor);
        }
        // The mark has to arrive before the status does, because the choice is made when 755
        // starts.
        Feed(mode, PacketBuilder(0x9C1).U32(kMarked).I16(12).I16(34).Build());
        for (const int id : {kMarked, kUnmarked}) {
            Feed(mode, Change43F(static_cast<std::uint32_t>(id), 755, 1, 9999));
            // The two sides are equal only if 1061 is there for 9001 and absent for 9000.
            EXPECT_EQ(particles->FindEffect(id, 1061) != nullptr, id == kUnmarked) << id;
            EXPECT_NE(particles->FindEffect(id, 1075), nullptr) << id;
        }
        // The marks are global and would outlast this mode run.
        g_tempMinimapMarks.clear();
        if (made) {
            CEffectMgr::DestroyInstance();
        }
    });
}

// Status 673 gives an actor the cart of its first value and takes it away when it ends: the
// cart follows another player, and the player's equipment window offers to release it.
TEST_F(StatusPackets, Status673HitchesTheCartOfItsValueAndItsEndUnhitchesIt) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        constexpr int kOther = 9000;
        auto* other = new CGameActor;
        other->m_id = kOther;
        other->SetJob(1);
        mode.GetWorld()->objects.push_back(other);
        mode.GetWorld()->actors.push_back(other);
        // Without this, a release that was offered from the beginning would pass for the effect of
        // the status.
        ASSERT_TRUE(UIEquipWnd::IsReleaseHidden()) << "no cart yet";

        // The player's cart is checked through the equipment window, the other actor's through its
        // mount slot, since the status shows itself differently on each.
        Feed(mode, Change43F(kOwnId, 673, 1, 9999, 3));
        EXPECT_FALSE(UIEquipWnd::IsReleaseHidden()) << "the equipment window offers the cart's release";
        Feed(mode, Change43F(kOther, 673, 1, 9999, 3));
        EXPECT_NE(other->GetSlot(SLOT_MOUNT), nullptr) << "the cart follows the other player";

        // Each end names only its own actor, so the cart has to be taken from both separately.
        Feed(mode, Change43F(kOwnId, 673, 0, 0));
        EXPECT_TRUE(UIEquipWnd::IsReleaseHidden());
        Feed(mode, Change43F(kOther, 673, 0, 0));
        EXPECT_EQ(other->GetSlot(SLOT_MOUNT), nullptr);
    });
}

// Covers an end that must reach the particle manager, where the earlier test of the oldest form
// looked at removal messages sent to the actor.
TEST_F(StatusPackets, TheOldestFormStopsTheParticleEffectOf1166) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CEffectMgr* particles = CEffectMgr::GetInstance();
        if (particles == nullptr) {
            ASSERT_TRUE(CEffectMgr::CreateInstance());
            particles = CEffectMgr::GetInstance();
        }
        // Launched directly, not by starting the status, so the test depends on nothing but the
        // end of 1166. The id must be the player's, because the end looks for 1599 under the actor
        // that the notice names.
        particles->LaunchEffect(kOwnId, 1599, 0.0f, 0.0f, 0.0f, 0, -1);
        ASSERT_NE(particles->FindEffect(kOwnId, 1599), nullptr);
        Feed(mode, Icon196(kOwnId, 1166, 0));
        EXPECT_EQ(particles->FindEffect(kOwnId, 1599), nullptr);
    });
}

} // namespace
