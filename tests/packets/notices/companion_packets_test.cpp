// The mercenary's and the elemental's records and parameters, and the pet's evolution
// result, fed through the game mode's dispatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/game_object.h"
#include "chat_line_records.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "notice_fixture.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

constexpr int kMercId = 3100001;
constexpr int kElementalId = 3100002;
constexpr int kMercJob = 6020;

int Count(const std::vector<ActorMsg>& messages, std::int64_t message) {
    int count = 0;
    for (const ActorMsg& msg : messages) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

std::vector<BYTE> MercInfo(std::int32_t id, const std::string& name) {
    PacketBuilder builder(0x29B);
    builder.I32(id);
    for (int i = 0; i < 8; ++i) {
        builder.I16(static_cast<std::int16_t>(10 * (i + 1)));
    }
    builder.Fixed(name, 24).I16(42).I32(900).I32(1000).I32(80).I32(120).U32(1800000000u);
    builder.I16(-3).U32(70000).U32(80000).I16(9);
    return builder.Build();
}

std::vector<BYTE> Param(WORD id, std::uint16_t number, std::int32_t value) {
    return PacketBuilder(id).U16(number).I32(value).Build();
}

class CompanionPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        ResetCompanions();
    }
    void TearDown() override {
        ResetCompanions();
        NoticeTest::TearDown();
    }
    static void ResetCompanions() {
        CGameState& s = g_gameState;
        s.m_mercId = -1;
        s.m_mercPresent = 0;
        s.m_mercJob = -1;
        s.m_mercSkills.clear();
        s.m_mercHp = s.m_mercMaxHp = s.m_mercSp = s.m_mercMaxSp = 0;
        for (std::int32_t& v : s.m_mercValues) {
            v = 0;
        }
        s.m_mercValueA = 0;
        s.m_mercValueC = 0;
        s.m_elementalId = -1;
        s.m_elementalHp = s.m_elementalMaxHp = s.m_elementalSp = s.m_elementalMaxSp = 0;
        s.m_petJob = -1;
        s.m_petEggIndex = -1;
        s.m_homunId = -1;
        s.m_homunPendingMotion = 0;
    }
};

TEST_F(CompanionPackets, MercenaryRecordIsStoredInWireOrder) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kMercId, kMercJob, &messages);
        g_gameState.m_mercSkills.push_back(SSkillRecord{});
        Feed(mode, MercInfo(kMercId, "Cal%s%n"));
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_mercId, kMercId);
        EXPECT_EQ(s.m_mercPresent, 1);
        EXPECT_EQ(s.m_mercJob, kMercJob);
        EXPECT_TRUE(s.m_mercSkills.empty());
        EXPECT_STREQ(s.m_mercName, "Cal%s%n") << "a name is text, never a format";
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(s.m_mercValues[i], 10 * (i + 1)) << i;
        }
        EXPECT_EQ(s.m_mercLevel, 42);
        EXPECT_EQ(s.m_mercHp, 900);
        EXPECT_EQ(s.m_mercMaxHp, 1000);
        EXPECT_EQ(s.m_mercSp, 80);
        EXPECT_EQ(s.m_mercMaxSp, 120);
        EXPECT_EQ(s.m_mercExpireTime, 1800000000u);
        EXPECT_EQ(s.m_mercValueA, -3);
        EXPECT_EQ(s.m_mercValueB, 70000u);
        EXPECT_EQ(s.m_mercValueC, 80000u);
        EXPECT_EQ(s.m_mercValueD, 9);
    });
}

TEST_F(CompanionPackets, MercenaryNameFillingItsFieldAndMercenaryOutOfView) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MercInfo(kMercId, std::string(24, 'N')));
        EXPECT_EQ(std::string(g_gameState.m_mercName), std::string(24, 'N')) << "the field's end stops the name";
        EXPECT_EQ(g_gameState.m_mercId, kMercId);
        EXPECT_EQ(g_gameState.m_mercJob, -1) << "no actor: the job is kept";
    });
}

TEST_F(CompanionPackets, MercenaryParameterBeforeAnyRecordDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Param(0x2A2, 5, 777));
        EXPECT_EQ(g_gameState.m_mercHp, 0);
    });
}

TEST_F(CompanionPackets, MercenaryParametersByNumber) {
    struct Case {
        std::uint16_t number;
        std::int32_t value;
    };
    const Case cases[] = {{5, 11}, {6, 12}, {7, 13}, {8, 14}, {41, 15}, {49, 16}, {53, 17}, {165, 18},
                          {189, 19}, {190, 20}, {9, 99}};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MercInfo(kMercId, "Cal"));
        for (const Case& c : cases) {
            Feed(mode, Param(0x2A2, c.number, c.value));
        }
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_mercHp, 11);
        EXPECT_EQ(s.m_mercMaxHp, 12);
        EXPECT_EQ(s.m_mercSp, 13);
        EXPECT_EQ(s.m_mercMaxSp, 14);
        EXPECT_EQ(s.m_mercValues[0], 15);
        EXPECT_EQ(s.m_mercValues[2], 16);
        EXPECT_EQ(s.m_mercValues[7], 17);
        EXPECT_EQ(s.m_mercValues[6], 18);
        EXPECT_EQ(s.m_mercValueC, 19u);
        EXPECT_EQ(s.m_mercValueA, 20);
        const std::vector<std::int32_t> untouched{s.m_mercValues[1], s.m_mercValues[3], s.m_mercValues[4],
                                                  s.m_mercValues[5]};
        EXPECT_EQ(untouched, (std::vector<std::int32_t>{20, 40, 50, 60})) << "number 9 stores nothing";
    });
}

TEST_F(CompanionPackets, ElementalRecordIsStoredAndTheActorTold) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kElementalId, 2114, &messages);
        Feed(mode, PacketBuilder(0x81D).I32(kElementalId).I32(300).I32(400).I32(50).I32(60).Build());
        const CGameState& s = g_gameState;
        EXPECT_EQ(s.m_elementalId, kElementalId);
        EXPECT_EQ(s.m_elementalHp, 300);
        EXPECT_EQ(s.m_elementalMaxHp, 400);
        EXPECT_EQ(s.m_elementalSp, 50);
        EXPECT_EQ(s.m_elementalMaxSp, 60);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, AM_SHOW_HP_GAUGE);
        EXPECT_EQ(messages[0].a1, 0);
        EXPECT_EQ(messages[0].a2, 0);
    });
}

TEST_F(CompanionPackets, ElementalParametersByNumber) {
    struct Case {
        std::uint16_t number;
        std::int32_t hp, maxHp, sp, maxSp;
    };
    const Case cases[] = {
        {5, 7, 400, 50, 60}, {6, 300, 7, 50, 60}, {7, 300, 400, 7, 60}, {8, 300, 400, 50, 7},
        {9, 300, 400, 50, 60}, // stores nothing, still tells the actor
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kElementalId, 2114, &messages);
        for (const Case& c : cases) {
            Feed(mode, PacketBuilder(0x81D).I32(kElementalId).I32(300).I32(400).I32(50).I32(60).Build());
            messages.clear();
            Feed(mode, Param(0x81E, c.number, 7));
            const CGameState& s = g_gameState;
            EXPECT_EQ((std::vector<std::int32_t>{s.m_elementalHp, s.m_elementalMaxHp, s.m_elementalSp,
                                                 s.m_elementalMaxSp}),
                      (std::vector<std::int32_t>{c.hp, c.maxHp, c.sp, c.maxSp}))
                << c.number;
            EXPECT_EQ(Count(messages, AM_SHOW_HP_GAUGE), 1) << c.number;
        }
    });
}

TEST_F(CompanionPackets, ElementalParameterWithoutElementalDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, -1, 2114, &messages);
        Feed(mode, Param(0x81E, 5, 7));
        EXPECT_EQ(g_gameState.m_elementalHp, 0);
        EXPECT_TRUE(messages.empty());
    });
}

TEST_F(CompanionPackets, PetEvolutionResults) {
    struct Case {
        std::uint32_t result;
        std::vector<Line> lines;
        bool petForgotten;
    };
    const Case cases[] = {
        {0, {{"e2571", 0x000000FF, 0}}, false}, {3, {{"e2574", 0x000000FF, 0}}, false},
        {5, {{"e2576", 0x000000FF, 0}}, false}, {6, {}, false},
        {7, {}, true},                           {8, {}, false},
    };
    LoadMessages({{2571, "e2571"}, {2574, "e2574"}, {2576, "e2576"}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            g_gameState.m_petJob = 1002;
            g_gameState.m_petEggIndex = 4;
            Feed(mode, PacketBuilder(0x9FC).U32(c.result).Build());
            EXPECT_EQ(TakeLines(), c.lines) << c.result;
            EXPECT_EQ(g_gameState.m_petJob, c.petForgotten ? -1 : 1002) << c.result;
            EXPECT_EQ(g_gameState.m_petEggIndex, c.petForgotten ? -1 : 4) << c.result;
        }
    });
}

TEST_F(CompanionPackets, HomunculusFoodResults) {
    constexpr std::uint32_t kFood = 537;
    constexpr DWORD kFed = 0x00FFFF64;
    constexpr DWORD kRefused = 0x001E1EF5;
    constexpr int kHomunId = 3100003;
    LoadMessages({{591, "%s refused"}, {3281, "ate %s, %d left"}});
    ResetItemTextTables();
    g_itemDescTable[kFood].identifiedDisplayName = "100% Meal";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, kHomunId, 6001, &messages);
        g_gameState.m_homunId = kHomunId;
        SItemRecord food;
        food.Clear();
        food.SetItemId(static_cast<std::int32_t>(kFood));
        food.index = 3;
        food.count = 12;
        food.identified = 1;
        g_gameState.UpdateInventoryItem(food, 0);
        g_gameState.m_homunPendingMotion = 0;

        Feed(mode, PacketBuilder(0x22F).U8(1).U32(kFood).Build());
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "ate 100% Meal, 12 left", kFed, 0, ""}}))
            << "the food's name is an argument, never a format";
        EXPECT_EQ(g_gameState.m_homunPendingMotion, 29);
        EXPECT_TRUE(messages.empty());

        g_gameState.m_homunPendingMotion = 0;
        Feed(mode, PacketBuilder(0x22F).U8(0).U32(kFood).Build());
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{UIM_ADDCHATLINE, "100% Meal refused", kRefused, 0, ""},
                                         {UIM_ADDCHATLINE2, "100% Meal refused", kRefused, 0, ""}}));
        EXPECT_EQ(g_gameState.m_homunPendingMotion, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, AM_EMOTION);
        EXPECT_EQ(messages[0].a1, 4);
        g_gameState.ClearInventory();
    });
    ResetItemTextTables();
}

} // namespace
