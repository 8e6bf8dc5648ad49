// Skill lists, skill updates and the skill info update through the dispatch.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "../notices/notice_fixture.h"
#include "foundation/lua_host.h"
#include "state/game_state_windows.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// Keeps the refreshes the game state sends, by window id.
class RefreshRecorder : public CGameStateWindows {
public:
    // Nothing is passed on, so no real window is needed. The window id is kept for each refresh,
    // which lets tests check both how many were sent and in which order.
    void SendToWindow(int windowId, int message, std::intptr_t) override {
        if (message == UIM_REFRESHITEMS) {
            refreshed.push_back(windowId);
        }
    }
    std::vector<int> refreshed;
};

// The defaults let a test name only the id when nothing else matters. The fields are wider than on
// the wire, and the builders cut them to size.
struct SEntry {
    int id;
    std::uint32_t kind = 1;
    int level = 1;
    int cost = 10;
    int range = 2;
    int flag = 0;
};

// An entry takes 37 bytes, 24 of them the fixed name. Level, cost and range go out as signed
// 16-bit numbers. No entries at all still makes a valid packet, which the tests use to empty a
// list.
std::vector<BYTE> List(WORD id, const std::vector<SEntry>& entries) {
    PacketBuilder b(id, true);
    for (const SEntry& e : entries) {
        b.U16(static_cast<std::uint16_t>(e.id))
            .U32(e.kind)
            .I16(static_cast<std::int16_t>(e.level))
            .I16(static_cast<std::int16_t>(e.cost))
            .I16(static_cast<std::int16_t>(e.range))
            .Fixed("NAME", 24)
            .U8(static_cast<std::uint8_t>(e.flag));
    }
    return b.Build();
}

// This form has no kind and no name, so the kind in the entry is ignored and a skill appended by
// it has no name from the server.
std::vector<BYTE> Update(WORD id, const SEntry& e) {
    return PacketBuilder(id)
        .U16(static_cast<std::uint16_t>(e.id))
        .I16(static_cast<std::int16_t>(e.level))
        .I16(static_cast<std::int16_t>(e.cost))
        .I16(static_cast<std::int16_t>(e.range))
        .U8(static_cast<std::uint8_t>(e.flag))
        .Build();
}

// The fields are those of one list entry, in the same order, but the packet has a fixed size and
// no length.
std::vector<BYTE> Add(const SEntry& e) {
    return PacketBuilder(0x111)
        .U16(static_cast<std::uint16_t>(e.id))
        .U32(e.kind)
        .I16(static_cast<std::int16_t>(e.level))
        .I16(static_cast<std::int16_t>(e.cost))
        .I16(static_cast<std::int16_t>(e.range))
        .Fixed("NAME", 24)
        .U8(static_cast<std::uint8_t>(e.flag))
        .Build();
}

// Level, cost and range are written unsigned here, which is why 60000 can be sent as a level.
// There is no name.
std::vector<BYTE> InfoUpdate(const SEntry& e) {
    return PacketBuilder(0x7E1)
        .U16(static_cast<std::uint16_t>(e.id))
        .U32(e.kind)
        .U16(static_cast<std::uint16_t>(e.level))
        .U16(static_cast<std::uint16_t>(e.cost))
        .U16(static_cast<std::uint16_t>(e.range))
        .U8(static_cast<std::uint8_t>(e.flag))
        .Build();
}

std::vector<int> Ids(const std::list<SSkillRecord>& list) {
    std::vector<int> ids;
    for (const SSkillRecord& record : list) {
        ids.push_back(record.skillId);
    }
    return ids;
}

// The tests feed packets through the dispatch, then check two results: the skill lists in the
// global game state and the window refreshes caught by m_windows.
class SkillListPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        SetGameStateWindows(&m_windows);
        ClearLists();
    }
    void TearDown() override {
        ClearLists();
        // The game state holds a pointer to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        SetGameStateWindows(nullptr);
        NoticeTest::TearDown();
    }
    static void ClearLists() {
        g_gameState.m_playerSkills.clear();
        g_gameState.m_homunSkills.clear();
        g_gameState.m_mercSkills.clear();
        g_gameState.m_skill336Learned = 0;
    }
    RefreshRecorder m_windows;
};

// The order counts, because the recorded refreshes are compared as whole lists. The short-cut
// window appears in all three; the quick slot window is refreshed for the player's skills only.
const std::vector<int> kPlayerWindows = {WID_NEWSKILLLISTWND, WID_SHORTCUTWND, WID_QUIKSLOTWND};
const std::vector<int> kHomunWindows = {WID_SKILLLISTWND, WID_SHORTCUTWND};
const std::vector<int> kMercWindows = {WID_SKILLLISTWND2, WID_SHORTCUTWND};

TEST_F(SkillListPackets, ListsKeepTheSkillIdRangesAndRefreshOnce) {
    // Each neighbouring pair straddles one end of a range. The ids kept are 1 to 5394, 8000 to
    // 8060, 8200 to 8241 and 8400 to 8457, and all three lists accept the same ranges.
    const std::vector<int> ids = {0,    1,    5394, 5395, 7999, 8000, 8060, 8061,
                                  8199, 8200, 8241, 8242, 8399, 8400, 8457, 8458};
    std::vector<SEntry> entries;
    for (int id : ids) {
        entries.push_back(SEntry{id});
    }
    const std::vector<int> kept = {1, 5394, 8000, 8060, 8200, 8241, 8400, 8457};
    const struct {
        WORD id;
        std::list<SSkillRecord>* list;
        const std::vector<int>* windows;
    } cases[] = {{0x10F, &g_gameState.m_playerSkills, &kPlayerWindows},
                 {0x235, &g_gameState.m_homunSkills, &kHomunWindows},
                 {0x29D, &g_gameState.m_mercSkills, &kMercWindows}};
    RunInGameMode([&](CGameMode& mode) {
        for (const auto& c : cases) {
            // A record left from before must vanish, which shows that the packet replaces the list
            // and does not add to it.
            c.list->push_back(SSkillRecord{});
            m_windows.refreshed.clear();
            Feed(mode, List(c.id, entries));
            EXPECT_EQ(Ids(*c.list), kept) << c.id;
            EXPECT_EQ(m_windows.refreshed, *c.windows) << c.id << ": one refresh per packet";
            m_windows.refreshed.clear();
            // An empty list clears the records and still refreshes the windows; without the
            // refresh they would go on showing skills that are gone.
            Feed(mode, List(c.id, {}));
            EXPECT_TRUE(c.list->empty()) << c.id;
            EXPECT_EQ(m_windows.refreshed, *c.windows) << c.id;
        }
    });
}

TEST_F(SkillListPackets, ARepeatedIdLeavesOneRecordWithTheLaterValues) {
    RunInGameMode([&](CGameMode& mode) {
        // The second entry overwrites the first in place. Level goes from 3 to 7 and cost from 12
        // to 30, but the kind stays 4 in the player's list, while the companion list below moves
        // from 4 to 9.
        Feed(mode, List(0x10F, {SEntry{28, 4, 3, 12, 5, 1}, SEntry{28, 9, 7, 30, 6, 0}}));
        ASSERT_EQ(g_gameState.m_playerSkills.size(), 1u);
        const SSkillRecord& player = g_gameState.m_playerSkills.front();
        EXPECT_EQ(player.kind, 4) << "the player's list keeps the kind";
        EXPECT_EQ(player.level, 7);
        EXPECT_EQ(player.cost, 30);
        EXPECT_EQ(player.range, 6);
        EXPECT_EQ(player.upgradable, 0);
        EXPECT_EQ(player.valid, 1);
        Feed(mode, List(0x235, {SEntry{8010, 4, 3}, SEntry{8010, 9, -2}}));
        ASSERT_EQ(g_gameState.m_homunSkills.size(), 1u);
        EXPECT_EQ(g_gameState.m_homunSkills.front().kind, 9) << "companion lists take the kind";
        EXPECT_EQ(g_gameState.m_homunSkills.front().level, -2) << "levels are signed";
    });
}

// The data's script fails for one listed id. That list keeps the fall-back names from the
// failure on (one box for the list), but the failure is the id's, not the session's: the
// next list names every other skill, and the failed id is not asked again.
TEST_F(SkillListPackets, AScriptFailureForOneSkillLeavesTheOtherSkillsNamedInLaterLists) {
    CLuaHost script;
    script.Open();
    // The script knows 28 and 29 and raises an error for any other id. The assertion stands before
    // the pointer is set, so leaving the test early here cannot leave the game state pointing at a
    // destroyed host.
    ASSERT_EQ(luaL_dostring(script.GetState(), "local names = {[28] = 'AL_HEAL', [29] = 'AL_INCAGI'}\n"
                                               "function GetSkillIdName(id)\n"
                                               "  if names[id] == nil then error('no skill ' .. id) end\n"
                                               "  return names[id]\n"
                                               "end\n"),
              0);
    g_gameState.m_luaState = &script;
    const auto names = [] {
        std::vector<std::string> found;
        for (const SSkillRecord& record : g_gameState.m_playerSkills) {
            found.push_back(record.name);
        }
        return found;
    };
    // Counts only the boxes whose caption is the failing function, so unrelated boxes do not
    // matter.
    const auto nameBoxes = [this] {
        std::size_t count = 0;
        for (const auto& box : m_env.Boxes().Boxes()) {
            count += box.caption == "GetSkillIdName" ? 1 : 0;
        }
        return count;
    };
    RunInGameMode([&](CGameMode& mode) {
        // The failing id comes first on purpose: 28 has a name in the script but still gets the
        // fall-back, because asking stops for the rest of this list.
        Feed(mode, List(0x10F, {SEntry{3000}, SEntry{28}}));
        EXPECT_EQ(names(), (std::vector<std::string>{"Zero Skill", "Zero Skill"})) << "the list's run ends at 3000";
        EXPECT_EQ(nameBoxes(), 1u);
        // The earlier failure is remembered by id, so 3000 takes the fall-back without a call.
        // With no new error, the names of 28 and 29 are looked up.
        Feed(mode, List(0x10F, {SEntry{3000}, SEntry{28}, SEntry{29}}));
        EXPECT_EQ(names(), (std::vector<std::string>{"Zero Skill", "AL_HEAL", "AL_INCAGI"}));
        EXPECT_EQ(nameBoxes(), 1u) << "3000 is not asked again";
    });
    // The host is a local variable, so the pointer must be cleared before it goes out of scope.
    g_gameState.m_luaState = nullptr;
}

TEST_F(SkillListPackets, UpdatesAmendTheirOwnListAndAppendMissingSkills) {
    RunInGameMode([&](CGameMode& mode) {
        // The same id is put in both lists, so an update that reached the wrong one would change
        // the player's level from 3.
        Feed(mode, List(0x10F, {SEntry{8010, 4, 3, 12}}));
        Feed(mode, List(0x235, {SEntry{8010, 4, 3, 12}}));
        // The two lists above have already sent refreshes; only those of the update should be
        // compared.
        m_windows.refreshed.clear();
        Feed(mode, Update(0x239, SEntry{8010, 0, 5, 44, 9, 1}));
        EXPECT_EQ(g_gameState.m_homunSkills.front().level, 5);
        EXPECT_EQ(g_gameState.m_homunSkills.front().cost, 44);
        EXPECT_EQ(g_gameState.m_homunSkills.front().range, 9);
        EXPECT_EQ(g_gameState.m_homunSkills.front().upgradable, 1);
        EXPECT_EQ(g_gameState.m_playerSkills.front().level, 3) << "the player's list is untouched";
        EXPECT_EQ(m_windows.refreshed, kHomunWindows);

        // Skill 77 is not in the list, so the update appends it at the end with a stand-by name
        // instead of dropping it.
        Feed(mode, Update(0x10E, SEntry{77, 0, 2, 8, 1, 0}));
        ASSERT_EQ(g_gameState.m_playerSkills.size(), 2u);
        const SSkillRecord& added = g_gameState.m_playerSkills.back();
        EXPECT_EQ(added.skillId, 77);
        EXPECT_EQ(added.name, "Unknown-Skill");
        EXPECT_EQ(added.level, 2);
        // Here the list is empty, which must work the same way as a list that lacks the skill.
        Feed(mode, Update(0x29E, SEntry{8205, 0, 1}));
        EXPECT_EQ(Ids(g_gameState.m_mercSkills), std::vector<int>{8205});
    });
}

TEST_F(SkillListPackets, AddingSkill336SetsTheFlag) {
    RunInGameMode([&](CGameMode& mode) {
        // The neighbouring id shows that adding a skill does not set the flag by itself. The flag
        // starts at 0 because ClearLists resets it.
        Feed(mode, Add(SEntry{335, 2, 1}));
        EXPECT_EQ(g_gameState.m_skill336Learned, 0);
        m_windows.refreshed.clear();
        Feed(mode, Add(SEntry{336, 2, 1}));
        EXPECT_EQ(g_gameState.m_skill336Learned, 1);
        EXPECT_EQ(Ids(g_gameState.m_playerSkills), (std::vector<int>{335, 336}));
        EXPECT_EQ(m_windows.refreshed, kPlayerWindows);
    });
}

TEST_F(SkillListPackets, TheInfoUpdateChoosesItsListByTheSkillId) {
    // The id alone decides: 8010 goes to m_homunSkills, 8241 and 8400 to m_mercSkills. 8300 lies
    // in the gap between the two m_mercSkills ranges and falls to the player's list, as 5 does.
    const struct {
        int skill;
        std::list<SSkillRecord>* list;
    } cases[] = {{8010, &g_gameState.m_homunSkills},
                 {8300, &g_gameState.m_playerSkills},
                 {8241, &g_gameState.m_mercSkills},
                 {8400, &g_gameState.m_mercSkills},
                 {5, &g_gameState.m_playerSkills}};
    RunInGameMode([&](CGameMode& mode) {
        for (const auto& c : cases) {
            // Several cases share a list, so a record from the case before would spoil the count
            // of one.
            ClearLists();
            Feed(mode, InfoUpdate(SEntry{c.skill, 3, 4, 50, 6, 1}));
            // Counting all three lists shows that the skill did not land in a second one as well.
            const std::size_t total =
                g_gameState.m_playerSkills.size() + g_gameState.m_homunSkills.size() + g_gameState.m_mercSkills.size();
            EXPECT_EQ(total, 1u) << c.skill;
            ASSERT_EQ(c.list->size(), 1u) << c.skill;
            EXPECT_EQ(c.list->front().level, 4);
            EXPECT_EQ(c.list->front().kind, 3);
            // Read as signed, 60000 would come out as -5536. The kind changes from 3 to 8 even in
            // the player's list, unlike a repeated id in the 0x10F list.
            Feed(mode, InfoUpdate(SEntry{c.skill, 8, 60000, 1, 2, 0}));
            ASSERT_EQ(c.list->size(), 1u) << c.skill << ": overwritten, not appended";
            EXPECT_EQ(c.list->front().level, 60000) << "the level is unsigned";
            EXPECT_EQ(c.list->front().kind, 8);
        }
    });
}

} // namespace
