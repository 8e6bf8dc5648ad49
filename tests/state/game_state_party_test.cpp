#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "state/recording_links.h"
#include "support/fake_mode.h"

namespace {

using statetest::GameStateTest;
using statetest::RecordingLinks;

SPartyMemberRecord Member(std::int32_t accountId, const std::string& name, const std::string& map = "",
                          std::int32_t state = 0) {
    SPartyMemberRecord record;
    record.accountId = accountId;
    record.charId = accountId + 1000;
    record.name = name;
    record.mapName = map;
    record.state = state;
    return record;
}

std::vector<std::string> Names(const std::list<SPartyMemberRecord>& list) {
    std::vector<std::string> names;
    for (const SPartyMemberRecord& member : list) {
        names.push_back(member.name);
    }
    return names;
}

const std::uint32_t kColours[] = {0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800,
                                  0xFF780078, 0xFF783200, 0xFF787878, 0xFF000078, 0xFF003232, 0xFF320000,
                                  0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000};

TEST_F(GameStateTest, PartyMembersTakeTheColourOfTheirPlace) {
    for (int i = 0; i < 20; ++i) {
        State().AddPartyMember(Member(i + 1, "m" + std::to_string(i)));
    }
    ASSERT_EQ(State().GetPartyCount(), 20);
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t expected = i < 16 ? kColours[i] : 0xFF323232;
        EXPECT_EQ(State().GetPartyMemberAt(i).colour, expected) << "position " << i;
        EXPECT_EQ(CGameState::GetPartyColour(i), expected) << "position " << i;
    }
    EXPECT_EQ(State().GetPartyMemberAt(3).colour, State().GetPartyMemberAt(15).colour);
    EXPECT_EQ(CGameState::GetPartyColour(-1), 0xFF323232u);
}

TEST_F(GameStateTest, AKnownNameIsUpdatedInItsPlace) {
    State().AddPartyMember(Member(1, "Ann"));
    State().AddPartyMember(Member(2, "Bo"));
    State().AddPartyMember(Member(3, "Cy"));
    SPartyMemberRecord again = Member(22, "Bo", "", 1);
    again.colour = 0x12345678; // the place decides
    State().AddPartyMember(again);
    EXPECT_EQ(Names(State().m_partyList), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    const SPartyMemberRecord bo = State().GetPartyMemberAt(1);
    EXPECT_EQ(bo.accountId, 22);
    EXPECT_EQ(bo.state, 1);
    EXPECT_EQ(bo.colour, kColours[1]);
    State().AddPartyMember(Member(4, "bo")); // names are compared exactly
    EXPECT_EQ(State().GetPartyCount(), 4);
}

TEST_F(GameStateTest, PartyMapNamesBecomeWorldFileNames) {
    struct Case {
        const char* map;
        const char* stored;
    };
    const Case cases[] = {
        {"lakeside.gat", "lakeside.rsw"}, {"abcd", "abcd"}, {"abcde", "abrsw"}, {"", ""}, {"a.gat", "a.rsw"},
    };
    int id = 1;
    for (const Case& c : cases) {
        State().AddPartyMember(Member(id, "p" + std::to_string(id), c.map));
        EXPECT_EQ(State().GetPartyMemberById(id).mapName, c.stored) << c.map;
        ++id;
    }
    State().AddFriend(Member(50, "Friend", "ostmark.gat"));
    EXPECT_EQ(State().GetFriendAt(0).mapName, "ostmark.gat") << "friends keep their map names";
}

TEST_F(GameStateTest, PartyLookupsAndSettersTouchTheFirstMatchOnly) {
    State().AddPartyMember(Member(7, "Ann", "", 0));
    State().AddPartyMember(Member(8, "Bo", "", 1));
    State().AddPartyMember(Member(7, "Twin", "", 0)); // the same account under another name

    State().SetPartyMemberRole(7, 5);
    State().SetPartyMemberValues(7, -2, 300);
    State().SetPartyMemberLastValue(7, 99);
    State().SetPartyMemberRole(404, 6); // nobody has it
    const SPartyMemberRecord ann = State().GetPartyMemberById(7);
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.role, 5);
    EXPECT_EQ(ann.values[0], -2);
    EXPECT_EQ(ann.values[1], 300);
    EXPECT_EQ(ann.lastValue, 99);
    EXPECT_EQ(State().GetPartyMemberByName("Twin").role, 0);

    EXPECT_EQ(State().GetPartyMemberIdByName("Bo"), 8);
    EXPECT_EQ(State().GetPartyMemberIdByName("Nobody"), 0);
    EXPECT_EQ(State().CountOnlinePartyMembers(), 2);
    for (const SPartyMemberRecord& none : {State().GetPartyMemberAt(-1), State().GetPartyMemberAt(3),
                                           State().GetPartyMemberById(404), State().GetPartyMemberByName("")}) {
        EXPECT_EQ(none.accountId, 0);
        EXPECT_TRUE(none.name.empty());
        EXPECT_EQ(none.colour, 0u);
    }

    State().RemovePartyMemberByName("Bo");
    State().RemovePartyMemberByName("Bo");
    EXPECT_EQ(Names(State().m_partyList), (std::vector<std::string>{"Ann", "Twin"}));

    State().m_partyFlags = 1;
    State().m_partyName = "Heroes";
    State().ClearParty();
    EXPECT_EQ(State().GetPartyCount(), 0);
    EXPECT_EQ(State().m_partyFlags, 0);
    EXPECT_EQ(State().m_partyName, "");
}

TEST_F(GameStateTest, FriendsAreStackedByNameAndRemovedByCharacterId) {
    const SPartyMemberRecord& stored = State().AddFriend(Member(1, "Ann"));
    EXPECT_EQ(stored.colour, kColours[0]);
    State().AddFriend(Member(2, "Bo"));
    const SPartyMemberRecord& updated = State().AddFriend(Member(3, "Ann"));
    EXPECT_EQ(updated.accountId, 3);
    EXPECT_EQ(&updated, &State().m_friendList.front()) << "the stored entry itself";
    EXPECT_EQ(State().GetFriendCount(), 2);

    EXPECT_FALSE(State().RemoveFriend(1001)) << "Ann's first character id was replaced";
    EXPECT_TRUE(State().RemoveFriend(1003));
    EXPECT_EQ(State().GetFriendAt(0).name, "Bo");
    EXPECT_TRUE(State().GetFriendAt(1).name.empty());
    State().ClearFriendList();
    EXPECT_EQ(State().GetFriendCount(), 0);
}

TEST_F(GameStateTest, GreetingsGoToEveryFriendInOrderAndTheCountStopsAt40) {
    for (int i = 0; i < 10; ++i) {
        State().AddFriend(Member(i, "f" + std::to_string(i)));
    }
    RecordingLinks links;
    g_greetingsAwaited = 0;
    std::vector<std::string> whispered;
    std::vector<int> counts;
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        State().GreetFriends("hello");
        for (const auto& message : mode.Messages()) {
            EXPECT_EQ(message.message, 11);
            EXPECT_EQ(message.b, 0);
            whispered.emplace_back(reinterpret_cast<const char*>(message.a));
        }
        counts.push_back(g_greetingsAwaited);
        for (int i = 0; i < 4; ++i) {
            State().GreetFriends(nullptr);
        }
        counts.push_back(g_greetingsAwaited);
    });
    testsupport::ClearFakeModes();
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        expected.push_back("f" + std::to_string(i));
    }
    EXPECT_EQ(whispered, expected);
    EXPECT_EQ(messages.size(), 50u);
    EXPECT_EQ(counts, (std::vector<int>{10, 40}));
    ASSERT_EQ(links.chatTexts.size(), 50u);
    EXPECT_EQ(links.chatTexts.front(), "(Hi) hello");
    EXPECT_EQ(links.chatTexts.back(), "(Hi) *^_^*");
    g_greetingsAwaited = 0;
}

TEST_F(GameStateTest, MiniPartyPlacementsAndExclusionLists) {
    State().m_miniPartyInfo.push_back({1, 77, 2});
    EXPECT_EQ(State().GetMiniPartyInfo(77).slot, 2);
    EXPECT_EQ(State().GetMiniPartyInfo(78).shown, 0);
    State().ClearMiniPartyInfo();
    EXPECT_EQ(State().GetMiniPartyInfo(77).shown, 0);

    for (const char* name : {"a", "b", "a"}) {
        State().AddExcludedName(name);
    }
    State().AddExcludedId(5);
    State().AddExcludedId(5);
    State().RemoveExcludedName("a");
    State().RemoveExcludedName("A");
    State().RemoveExcludedId(5);
    EXPECT_EQ(std::vector<std::string>(State().GetExcludedNames().begin(), State().GetExcludedNames().end()),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(State().m_excludedIds, (std::list<std::int32_t>{5}));
    State().ClearExcludedNames();
    State().ClearExcludedIds();
    EXPECT_TRUE(State().GetExcludedNames().empty());
    EXPECT_TRUE(State().m_excludedIds.empty());
}

} // namespace
