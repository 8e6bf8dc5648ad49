// Achievements, titles, the quest list and its notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "../guild/guild_packet_fixture.h"
#include "app/mode.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/ez2str_effect.h"
#include "gamedata/achievement_mgr.h"
#include "graphics/dc_bitmap.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using namespace guildtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Feeds achievement, title and quest packets to a running game mode and checks the records,
// windows, chat lines and effects that follow. Small builders make hunting entries and quests,
// which the larger ones join into packets, in an older and a newer layout that must give the same
// quest apart from the added fields. The counts a packet states are kept apart from what it holds,
// since the client has to bound them by its three hunting slots and by the packet's end. Repeated
// packets are a recurring theme: they must not announce again what is already known.
constexpr int kQuestTime = 1700000000;

// A record always takes 50 bytes (4 + 1 + 4 + 36 + 4 + 1). The argument named first is the first
// objective's progress, and the reward byte tells whether the reward was already taken.
std::vector<BYTE> AchievementRecord(std::uint32_t id, BYTE completed, std::int32_t first, BYTE reward = 0) {
    return PacketBuilder::Entry().U32(id).U8(completed).I32(first).Zeros(36).U32(1700000000).U8(reward).Build();
}

// The four numbers ahead of the record are the achievement summary, distinct so that a mixed-up
// field would show: 10 is read back as value1, 2 as value2 and 40 as value4.
std::vector<BYTE> Update(std::uint32_t id, BYTE completed, std::int32_t first) {
    return PacketBuilder(0xA24).U32(10).U16(2).U32(30).U32(40).Bytes(AchievementRecord(id, completed, first)).Build();
}

// A quest-list hunting entry: 32 bytes (older) or 44 (newer).
std::vector<BYTE> ListHunt(bool newer, std::uint32_t monster, std::int16_t count, std::int16_t goal,
                           const std::string& name) {
    // The newer layout puts a hunt id and flags before the monster id and two levels after it, 12
    // bytes more in total. The hunt id is derived from the monster, so monster 102 has hunt id
    // 1002.
    PacketBuilder hunt = PacketBuilder::Entry();
    if (newer) {
        hunt.U32(900 + monster).U32(0x20).U32(monster).I16(10).I16(20);
    } else {
        hunt.U32(monster);
    }
    return hunt.I16(count).I16(goal).Fixed(name, 24).Build();
}

// The huntCount argument is written as given and need not match the hunts passed, so a quest can
// claim -1 or 30000 entries. The fixed part ahead of the hunts is 15 bytes.
std::vector<BYTE> ListQuest(std::int32_t id, BYTE active, std::int32_t time, std::int16_t huntCount,
                            const std::vector<std::vector<BYTE>>& hunts) {
    PacketBuilder quest = PacketBuilder::Entry();
    quest.I32(id).U8(active).U32(0).I32(time).I16(huntCount);
    for (const auto& hunt : hunts) {
        quest.Bytes(hunt);
    }
    return quest.Build();
}

// The stated quest count is likewise free of the real number, so a list can claim 1000 quests and
// carry two.
std::vector<BYTE> QuestList(WORD id, std::int32_t count, const std::vector<std::vector<BYTE>>& quests) {
    PacketBuilder packet(id, true);
    packet.I32(count);
    for (const auto& quest : quests) {
        packet.Bytes(quest);
    }
    return packet.Build();
}

// A quest-notice hunting entry: 30 bytes (older) or 42 (newer).
std::vector<BYTE> NoticeHunt(bool newer, std::uint32_t monster, std::int16_t count, const std::string& name) {
    // Differs from a list entry in having no goal, which is why it is 2 bytes shorter in both
    // layouts.
    PacketBuilder hunt = PacketBuilder::Entry();
    if (newer) {
        hunt.U32(900 + monster).U32(0x20).U32(monster).I16(10).I16(20);
    } else {
        hunt.U32(monster);
    }
    return hunt.I16(count).Fixed(name, 24).Build();
}

// The packet always has room for exactly three hunts, whatever huntCount says. Monsters are 1000
// to 1002 with counts 1 to 3, so each slot can be recognised by its values.
std::vector<BYTE> QuestAdd(bool newer, std::int32_t id, std::uint32_t time, std::int16_t huntCount) {
    PacketBuilder packet(newer ? 0x9F9 : 0x2B3);
    packet.I32(id).U8(1).U32(0).U32(time).I16(huntCount);
    for (int i = 0; i < 3; ++i) {
        packet.Bytes(NoticeHunt(newer, 1000 + static_cast<std::uint32_t>(i), static_cast<std::int16_t>(i + 1),
                                "Mob" + std::to_string(i)));
    }
    return packet.Build();
}

// The first and one past the last column of a window's surface holding drawn pixels.
std::pair<int, int> DrawnColumns(const UIWindow& window) {
    // Pixels of this colour count as not drawn.
    constexpr DWORD kKey = 0xFFFF00FF;
    const DWORD* pixels = window.GetSurface()->GetPixels();
    // Starting from the opposite edges lets the first drawn pixel set both ends. An empty surface
    // returns {width, 0}, whose negative width fails a check for drawn text.
    int left = window.GetWidth();
    int right = 0;
    for (int y = 0; y < window.GetHeight(); ++y) {
        for (int x = 0; x < window.GetWidth(); ++x) {
            if (pixels[y * window.GetWidth() + x] != kKey) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    }
    return {left, right};
}

// Gives the expected date in the time zone of the machine running the test, so the comparisons
// hold in any zone. The epoch itself may fall in 1969 there, which is why no year is written out
// in the tests.
std::tm Local(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

class QuestPackets : public GuildPacketTest {
protected:
    // The achievement manager is made anew for each test, then given achievement 5 with title 77
    // as its reward. The completion line and both title checks depend on these two entries.
    void SetUp() override {
        GuildPacketTest::SetUp();
        LoadMessages({{1374, "quest added"}, {2681, "achieved %s"}});
        CAchievementMgr::DestroyInstance();
        CAchievementMgr::CreateInstance();
        CAchievementMgr::GetInstance()->InsertAchieveInfo(5, "First Steps", "", "", 10);
        CAchievementMgr::GetInstance()->InsertAchieveRewardTitle(5, 77);
    }
    void TearDown() override {
        CAchievementMgr::DestroyInstance();
        GuildPacketTest::TearDown();
    }
};

// Three updates for the same achievement: progress, completion and a repeat. Only the change to
// completed may show the balloon and start the effect, while the stored progress follows each
// update.
TEST_F(QuestPackets, ACompletionShowsTheBalloonOnce) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        // True only when no effect manager existed and this test created one. The end of the test
        // destroys it on that condition, so a manager owned by someone else is left alone.
        const bool made = CEffectMgr::GetInstance() == nullptr && CEffectMgr::CreateInstance();
        CEffectMgr* particles = CEffectMgr::GetInstance();
        ASSERT_NE(particles, nullptr);
        // Effect 1094 can only be started once an allocator is registered for its id; the checks
        // with FindEffect rely on it.
        particles->AddAllocator(1094, MakeEffectAllocator<CEZ2STREffect>());
        g_windowMgr.MakeWindow(WID_MENUICONWND);
        g_windowMgr.MakeWindow(WID_ACHIEVEMENTWND);
        itemtest::TakeWindowMsgs("UIMenuIconWnd");

        Feed(mode, Update(5, 0, 3));
        EXPECT_EQ(mode.m_achBalloon, nullptr) << "progress without completion";
        EXPECT_EQ(g_gameState.GetIdRecord(5).objectives[0], 3);
        Feed(mode, Update(5, 1, 4));
        ASSERT_NE(mode.m_achBalloon, nullptr);
        EXPECT_EQ(mode.m_achBalloon->GetLine(0), "achieved First Steps");
        EXPECT_EQ(mode.m_achBalloon->m_fontColor, 0x00FFFFFFu);
        // A band across the screen at (0, 50), the line centred in it at font size 20.
        const UIAchBalloonText& banner = *mode.m_achBalloon;
        EXPECT_EQ(banner.GetWidth(), ModeScreenWidth());
        EXPECT_EQ(banner.GetHeight(), 50);
        EXPECT_EQ(banner.GetX(), 0);
        EXPECT_EQ(banner.GetY(), 50);
        // The banner's pixels are read next, so it has to be drawn first.
        g_windowMgr.RenderWindows();
        const auto [left, right] = DrawnColumns(banner);
        const int textWidth = UIWindow::GetTextWidth("achieved First Steps", 0, 0, 20, true);
        // Centring is checked by bounds and not by exact columns, as glyphs may start a little
        // inside their measured width. For a band 800 wide and a text of 200, the left edge must
        // be at least 300 and the right at most 502, of which 2 are for the shadow.
        EXPECT_GE(left, (banner.GetWidth() - textWidth) / 2);
        EXPECT_LE(right, (banner.GetWidth() + textWidth) / 2 + 2) << "the text and its shadow";
        EXPECT_GT(right - left, textWidth / 2) << "drawn at font size 20";
        EXPECT_EQ(mode.m_achBalloonTime, m_clock.Now());
        EXPECT_NE(particles->FindEffect(noticetest::kOwnId, 1094), nullptr);
        const auto menu = itemtest::TakeWindowMsgs("UIMenuIconWnd");
        ASSERT_EQ(Count(menu, UIM_COMMAND), 1);
        EXPECT_EQ(menu.back(), (itemtest::WndMsg{UIM_COMMAND, 275, 462, 1}));
        EXPECT_EQ(g_gameState.m_achievementSummary.value1, 10u);
        EXPECT_EQ(g_gameState.m_achievementSummary.value2, 2u);
        EXPECT_EQ(g_gameState.m_achievementSummary.value4, 40u);
        EXPECT_EQ(g_gameState.GetIdRecord(5).completed, 1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ACHTRACINGWND), nullptr);

        // Repeated: no balloon and no effect again, the windows still refresh.
        particles->StopEffect(noticetest::kOwnId, 1094);
        // Moving the clock makes a second balloon visible in the test: it would carry the new
        // time, while the first one keeps the old.
        m_clock.Advance(500);
        itemtest::TakeWindowMsgs("UIAchievementWnd");
        Feed(mode, Update(5, 1, 6));
        EXPECT_NE(mode.m_achBalloonTime, m_clock.Now());
        EXPECT_EQ(particles->FindEffect(noticetest::kOwnId, 1094), nullptr);
        EXPECT_TRUE(itemtest::TakeWindowMsgs("UIMenuIconWnd").empty());
        const auto updates = itemtest::TakeWindowMsgs("UIAchievementWnd");
        ASSERT_EQ(Count(updates, UIM_UPDATE), 1);
        // The update message carries the achievement id, so the window knows which entry changed.
        EXPECT_EQ(updates.back().a, 5);
        EXPECT_EQ(g_gameState.GetIdRecord(5).objectives[0], 6);
        // Destroyed only if it was created above.
        if (made) {
            CEffectMgr::DestroyInstance();
        }
    });
}

// Titles arrive in two ways: with a list record whose reward byte is set, and with a reward reply
// for an achievement. Both look up title 77 through achievement 5.
TEST_F(QuestPackets, AchievementListRewardsAndTitles) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        // The stated count of three is larger than the content, so reading must end with the
        // packet after two records. Record 6 has no reward taken and adds no title.
        PacketBuilder list(0xA23, true);
        // The count states three records; two arrive.
        list.U32(3).U32(1).U16(2).U32(3).U32(4).Bytes(AchievementRecord(5, 1, 9, 1)).Bytes(AchievementRecord(6, 0, 1));
        Feed(mode, list.Build());
        EXPECT_EQ(g_gameState.GetIdRecord(5).objectives[0], 9);
        EXPECT_EQ(g_gameState.GetIdRecord(6).present, 1);
        EXPECT_EQ(g_gameState.m_ownedTitles, (std::vector<std::int32_t>{77})) << "a taken reward owns its title";
        EXPECT_EQ(g_gameState.m_achievementSummary.value3, 3u);

        // The list has already given title 77; without clearing it, the reward reply would find
        // the title owned and not report it as new.
        g_gameState.m_ownedTitles.clear();
        // A non-zero result means the reward was refused, so no title is added.
        Feed(mode, PacketBuilder(0xA26).U8(1).U32(5).Build());
        EXPECT_TRUE(g_gameState.m_ownedTitles.empty());
        Feed(mode, PacketBuilder(0xA26).U8(0).U32(5).Build());
        EXPECT_EQ(g_gameState.m_newTitles, (std::vector<std::int32_t>{77}));
        Feed(mode, PacketBuilder(0xA26).U8(0).U32(5).Build());
        EXPECT_EQ(g_gameState.m_newTitles.size(), 1u) << "an owned title is not new again";

        g_windowMgr.MakeWindow(WID_EQUIPWND);
        itemtest::TakeWindowMsgs("UIEquipWnd");
        Feed(mode, PacketBuilder(0xA2F).U8(1).U32(77).Build());
        EXPECT_EQ(g_gameState.m_titleId, 0);
        Feed(mode, PacketBuilder(0xA2F).U8(0).U32(77).Build());
        EXPECT_EQ(g_gameState.m_titleId, 77);
        // Two replies were fed but only one update is expected: the refused title change does not
        // touch the equipment window.
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UIEquipWnd"), UIM_UPDATE), 1);
    });
}

// Hunts beyond the three kept slots must still be stepped over by the full entry size of the
// layout in use, 32 or 44 bytes. Otherwise the quests behind them would be read from the wrong
// place.
TEST_F(QuestPackets, QuestListsKeepThreeHuntsAndTheirTimes) {
    for (const bool newer : {false, true}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            g_gameState.m_questList.clear();
            std::vector<std::vector<BYTE>> five;
            for (std::uint32_t i = 0; i < 5; ++i) {
                five.push_back(ListHunt(newer, 100 + i, static_cast<std::int16_t>(i), 9, "Mob" + std::to_string(i)));
            }
            const WORD id = newer ? 0x9F8 : 0x97A;
            // Quest 1 has two hunts too many, quest 2 a negative time and a negative hunt count,
            // and quest 3 is ordinary. Finding quest 3 intact shows that the reader kept its place
            // through both odd ones.
            Feed(mode, QuestList(id, 3,
                                 {ListQuest(1, 1, 0, 5, five), ListQuest(2, 0, -50, -1, {}),
                                  ListQuest(3, 1, kQuestTime, 1, {ListHunt(newer, 300, 1, 2, "Last")})}));
            ASSERT_EQ(g_gameState.m_questList.size(), 3u) << std::hex << id;
            const SQuestHuntEntry& first = g_gameState.m_questList.front();
            EXPECT_EQ(first.huntCount, 3) << "five hunting entries keep three";
            EXPECT_EQ(first.slots[2].monsterId, 102u);
            EXPECT_STREQ(first.slots[2].monsterName, "Mob2");
            EXPECT_EQ(first.slots[2].goal, 9);
            // Slot 2 holds monster 102, so its hunt id is 900 + 102 = 1002. The older layout has
            // no such field and leaves 0, as with the flags and levels.
            EXPECT_EQ(first.slots[2].huntId, newer ? 1002u : 0u);
            EXPECT_EQ(first.slots[2].condFlags, newer ? 0x20u : 0u);
            EXPECT_EQ(first.slots[2].condMaxLevel, newer ? 20 : 0);
            // The date for time 0 is the local one, but hour and minute are expected as plain 0
            // whatever the zone, because the client treats that time separately.
            const std::tm epoch = Local(0);
            EXPECT_EQ(first.year, epoch.tm_year + 1900);
            EXPECT_EQ(first.day, epoch.tm_mday);
            EXPECT_EQ(first.hour, 0) << "time 0 has hour and minute 0";
            EXPECT_EQ(first.minute, 0);
            const SQuestHuntEntry& second = *std::next(g_gameState.m_questList.begin());
            EXPECT_EQ(second.year, epoch.tm_year + 1900) << "a negative time counts as 0";
            EXPECT_EQ(second.huntCount, 0);
            const SQuestHuntEntry& third = g_gameState.m_questList.back();
            EXPECT_STREQ(third.slots[0].monsterName, "Last") << "the third quest follows the skipped hunts";
            EXPECT_EQ(third.hour, Local(kQuestTime).tm_hour);
            EXPECT_EQ(third.minute, Local(kQuestTime).tm_min);

            // A listed quest keeps its record; only its active flag follows.
            Feed(mode, QuestList(id, 1, {ListQuest(3, 0, 0, 0, {})}));
            EXPECT_EQ(g_gameState.m_questList.back().active, 0);
            EXPECT_STREQ(g_gameState.m_questList.back().slots[0].monsterName, "Last");
        });
    }
}

// Counts a quest list states are never read past the packet.
TEST_F(QuestPackets, QuestListCountsPastThePacket) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        // Both counts lie. Quest 2 claims 30000 hunts and carries none, so it is dropped as a
        // whole; quest 1 before it stays, and the 998 quests that are not there are not invented.
        Feed(mode, QuestList(0x97A, 1000, {ListQuest(1, 1, 0, 0, {}), ListQuest(2, 1, 0, 30000, {})}));
        ASSERT_EQ(g_gameState.m_questList.size(), 1u);
        EXPECT_EQ(g_gameState.m_questList.front().questId, 1);
    });
}

// A new quest enters the list, opens the notice window and prints its line. Sent a second time it
// does none of this, even with other contents.
TEST_F(QuestPackets, QuestAddedOnce) {
    for (const bool newer : {false, true}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            g_gameState.m_questList.clear();
            // Five hunts are claimed although the packet has room for three, so the count has to
            // be cut to 3.
            Feed(mode, QuestAdd(newer, 40, 0, 5));
            ASSERT_EQ(g_gameState.m_questList.size(), 1u);
            const SQuestHuntEntry& quest = g_gameState.m_questList.front();
            EXPECT_EQ(quest.huntCount, 3);
            EXPECT_EQ(quest.hour, 0);
            EXPECT_EQ(quest.slots[1].count, 2);
            EXPECT_EQ(quest.slots[1].monsterId, 1001u);
            EXPECT_STREQ(quest.slots[1].monsterName, "Mob1");
            // Monster 1001 in the second slot gives hunt id 900 + 1001 = 1901 in the newer layout
            // only.
            EXPECT_EQ(quest.slots[1].huntId, newer ? 1901u : 0u);
            EXPECT_NE(g_windowMgr.GetWindow(WID_NOTIFYQUESTWND), nullptr);
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{"quest added", 0x0000FFFF, 18}}));

            // The notice window is removed first, so that its absence after the repeat shows that
            // it was not opened again.
            g_windowMgr.DeleteWindow(WID_NOTIFYQUESTWND);
            // The repeat differs in time and claims one hunt, so an overwritten record would show
            // a hunt count of 1 and not 3.
            Feed(mode, QuestAdd(newer, 40, kQuestTime, 1));
            EXPECT_EQ(g_gameState.m_questList.front().huntCount, 3) << "a listed quest is left alone";
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NOTIFYQUESTWND), nullptr);
            EXPECT_TRUE(TakeLines().empty());
        });
    }
}

// Covers the packets that work on the list as it stands. Only the state list 0x2B1 adds quests
// here; progress and the active flag change quests already known.
TEST_F(QuestPackets, StatesProgressAndActive) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_windowMgr.MakeWindow(WID_NEWQUESTWND);
        itemtest::TakeWindowMsgs("UINewQuestWnd");
        // These are whole packet lengths including the 4 header bytes. After the 4 bytes that
        // follow the header, length 12 leaves 4 bytes, one short of the 5 a quest needs (id and
        // flag), so no quest may be read.
        for (std::size_t length : {8u, 12u}) {
            Feed(mode, PacketBuilder(0x2B1, true).Zeros(length - 4).Build());
            EXPECT_TRUE(g_gameState.m_questList.empty()) << length;
            EXPECT_GE(itemtest::TakeWindowMsgs("UINewQuestWnd").size(), 1u) << "the quest windows refresh";
        }
        Feed(mode, PacketBuilder(0x2B1, true).Zeros(4).I32(7).U8(1).I32(8).U8(0).Build());
        ASSERT_EQ(g_gameState.m_questList.size(), 2u);
        EXPECT_EQ(g_gameState.m_questList.front().active, 1);
        EXPECT_EQ(g_gameState.m_questList.back().active, 0);
        // A listed quest only changes its flag.
        Feed(mode, PacketBuilder(0x2B1, true).Zeros(4).I32(7).U8(0).Build());
        ASSERT_EQ(g_gameState.m_questList.size(), 2u);
        EXPECT_EQ(g_gameState.m_questList.front().active, 0);

        // Progress for a listed and an unlisted quest.
        PacketBuilder progress(0x2B2, true);
        progress.Zeros(4);
        // Quest 99 is not listed and comes after quest 7. Each claims nine hunts but carries
        // three, so the count has to be limited to the slots.
        for (std::int32_t id : {7, 99}) {
            progress.I32(id).U32(0).U32(kQuestTime).I16(9);
            for (int i = 0; i < 3; ++i) {
                progress.Bytes(NoticeHunt(false, 50, 4, "Wolf"));
            }
        }
        Feed(mode, progress.Build());
        ASSERT_EQ(g_gameState.m_questList.size(), 2u) << "progress adds no quest";
        const SQuestHuntEntry& seven = g_gameState.m_questList.front();
        EXPECT_EQ(seven.huntCount, 3);
        EXPECT_EQ(seven.slots[2].count, 4);
        EXPECT_STREQ(seven.slots[2].monsterName, "Wolf");
        EXPECT_EQ(seven.minute, Local(kQuestTime).tm_min);

        itemtest::TakeWindowMsgs("UINewQuestWnd");
        // Quest 55 is not in the list, so no flag changes, but the quest window is still expected
        // to be told.
        Feed(mode, PacketBuilder(0x2B7).I32(55).U8(1).Build());
        std::vector<std::intptr_t> rebuilt;
        for (const itemtest::WndMsg& msg : itemtest::TakeWindowMsgs("UINewQuestWnd")) {
            // Other messages to the window are ignored; only the first argument of message 136 is
            // gathered, and the order 0 then 1 matters to the comparison.
            if (msg.message == 136) {
                rebuilt.push_back(msg.a);
            }
        }
        EXPECT_EQ(rebuilt, (std::vector<std::intptr_t>{0, 1})) << "an unlisted quest still rebuilds the lists";
        Feed(mode, PacketBuilder(0x2B7).I32(8).U8(1).Build());
        EXPECT_EQ(g_gameState.m_questList.back().active, 1);
    });
}

} // namespace
