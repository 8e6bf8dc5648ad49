// Option states and the player's values the server sets: the option bytes, the worn
// ammunition, the statistic bonuses, a granted skill and the exchange partner's newest offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../items/item_packet_fixture.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"

namespace {

using namespace noticetest;
using namespace itemtest;
using gamemodetest::RunInGameMode;

// Builds packets field by field, feeds each one to a running game mode and compares what it leaves
// in g_gameState, in the mode's own fields, in the chat lines and in the recorded messages. Every
// test works inside RunInGameMode and calls PreparePlayer before its first Feed. The game state
// and the mode message log are global, so the tests set known values or empty the log before a
// packet and drain it afterwards through TakeModeMsgs. GrantedSkill and PartnerItem lay out the
// two longest packets, so that a case names just the fields it varies.
constexpr DWORD kOption = 0x0064FFFF;

// Returns the messages of one number in sending order but empties the whole log, so messages of
// other numbers are lost too. To check two numbers after the same packet, read the log directly
// before calling this.
std::vector<gamemodetest::ModeMsg> TakeModeMsgs(int message) {
    std::vector<gamemodetest::ModeMsg> found;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        if (msg.message == message) {
            found.push_back(msg);
        }
    }
    gamemodetest::ModeMessages().clear();
    return found;
}

class CharacterValuePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        RecordItemWindowClasses();
        WindowLog().clear();
        ResetStorageWindowState();
        // Every text belongs to one message number, so the expected lines show which number the
        // handler picked.
        LoadMessages({{1358, "equipment hidden"},
                      {1359, "equipment shown"},
                      {2579, "pet feeds"},
                      {2580, "pet hungry"},
                      {2978, "option off"},
                      {2979, "option on"},
                      {3282, "homunculus feeds"},
                      {3283, "homunculus hungry"}});
    }
    void TearDown() override {
        ResetStorageWindowState();
        NoticeTest::TearDown();
    }
};

// 0xA95 carries two option bytes, 0xAA8 adds the pet byte and 0xADC the homunculus byte. One chat
// line is expected for each byte carried, in wire order.
TEST_F(CharacterValuePackets, OptionBytesAsFarAsThePacketCarriesThem) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<Line> lines;
        // Both are stored as sent, but the lines read them differently: an equipment byte of 5
        // counts as shown, while a second byte of 2 gives "option off", because of the values
        // tried just 1 gives "option on".
        std::int32_t equipOpen, option1;
        // Unlike the first two bytes these are reduced before storing: a pet byte of 2 and a
        // homunculus byte of 255 both end as 0, with the "hungry" line.
        std::uint8_t pet, homun; // 7: untouched
    };
    const Case cases[] = {
        {PacketBuilder(0xA95).U8(1).U8(2).Build(),
         {{"equipment shown", kOption, 0}, {"option off", kOption, 0}},
         1,
         2,
         7,
         7},
        {PacketBuilder(0xA95).U8(0).U8(1).Build(),
         {{"equipment hidden", kOption, 0}, {"option on", kOption, 0}},
         0,
         1,
         7,
         7},
        {PacketBuilder(0xAA8).U8(5).U8(1).U8(2).Build(),
         {{"equipment shown", kOption, 0}, {"option on", kOption, 0}, {"pet hungry", kOption, 0}},
         5,
         1,
         0,
         7},
        {PacketBuilder(0xAA8).U8(0).U8(0).U8(1).Build(),
         {{"equipment hidden", kOption, 0}, {"option off", kOption, 0}, {"pet feeds", kOption, 0}},
         0,
         0,
         1,
         7},
        {PacketBuilder(0xADC).U8(0).U8(1).U8(1).U8(1).Build(),
         {{"equipment hidden", kOption, 0},
          {"option on", kOption, 0},
          {"pet feeds", kOption, 0},
          {"homunculus feeds", kOption, 0}},
         0,
         1,
         1,
         1},
        {PacketBuilder(0xADC).U8(1).U8(0).U8(0).U8(255).Build(),
         {{"equipment shown", kOption, 0},
          {"option off", kOption, 0},
          {"pet hungry", kOption, 0},
          {"homunculus hungry", kOption, 0}},
         1,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_EQUIPWND);
            // Drops whatever making the window has logged, so that the check at the end sees the
            // packet's messages.
            TakeWindowMsgs("UIEquipWnd");
            // No case expects 7 after a packet that carries the byte, so a field still at 7 shows
            // that the handler did not write it.
            g_gameState.m_petAutoFeeding = 7;
            g_gameState.m_homunSelfFeeding = 7;
            Feed(mode, c.packet);
            EXPECT_EQ(TakeLines(), c.lines) << std::hex << c.packet[0];
            EXPECT_EQ(g_gameState.m_equipOpen, c.equipOpen);
            EXPECT_EQ(g_gameState.m_configOption1, c.option1);
            EXPECT_EQ(g_gameState.m_petAutoFeeding, c.pet);
            EXPECT_EQ(g_gameState.m_homunSelfFeeding, c.homun);
            const std::vector<WndMsg> equip = TakeWindowMsgs("UIEquipWnd");
            // back() needs a non-empty vector, so the ASSERT leaves the lambda first. Just the
            // last message is compared; others may come before it.
            ASSERT_FALSE(equip.empty());
            EXPECT_EQ(equip.back(), (WndMsg{UIM_UPDATE, 0, 0, 0})) << "the own equipment window is refreshed";
        });
    }
}

TEST_F(CharacterValuePackets, AmmunitionIndexAllowsTheNextEquipRequestAtOnce) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // With the last equip set to this very moment, a time 2000 earlier can come only from the
        // packet.
        mode.m_lastEquipTime = m_clock.Now();
        Feed(mode, PacketBuilder(0x13C).I16(7).Build());
        EXPECT_EQ(g_gameState.m_ammoIndex, 7);
        EXPECT_EQ(mode.m_lastEquipTime, m_clock.Now() - 2000);
        // -1 travels as the 16-bit value 0xFFFF; read without its sign it would give 65535.
        Feed(mode, PacketBuilder(0x13C).I16(-1).Build());
        EXPECT_EQ(g_gameState.m_ammoIndex, -1) << "the index is sign-extended";
    });
}

// The number less 13 is the statistic: 13 gives 0, 15 gives 2 and 18 gives 5. 12 and 19 are the
// nearest numbers outside. 0xFFFFFFFF would be -1 if read as signed and so pass a check of the
// upper bound alone.
TEST_F(CharacterValuePackets, StatusBonusOnlyForTheSixBaseStatistics) {
    struct Case {
        std::uint32_t number;
        int stat; // -1: nothing changes
    };
    const Case cases[] = {{13, 0}, {15, 2}, {18, 5}, {12, -1}, {19, -1}, {0xFFFFFFFF, -1}};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // The cases share one game mode, so without the zeroing the 44 and -3 of one case
            // would fail the next.
            std::fill(std::begin(g_gameState.m_params), std::end(g_gameState.m_params), 0);
            std::fill(std::begin(g_gameState.m_statBonuses), std::end(g_gameState.m_statBonuses), 0);
            Feed(mode, PacketBuilder(0x141).U32(c.number).I32(44).I32(-3).Build());
            for (int i = 0; i < 6; ++i) {
                // The base value is stored under the full number, the bonus under the statistic:
                // number 15 gives m_params[15] = 44 and m_statBonuses[2] = -3.
                EXPECT_EQ(g_gameState.m_params[13 + i], i == c.stat ? 44 : 0) << c.number << " stat " << i;
                EXPECT_EQ(g_gameState.m_statBonuses[i], i == c.stat ? -3 : 0) << c.number << " stat " << i;
            }
            // The loop above sees just m_params 13 to 18. A rejected number must not land
            // elsewhere either, such as in slot 12 or 19, so the whole array is scanned.
            if (c.stat < 0) {
                for (const std::int32_t value : g_gameState.m_params) {
                    EXPECT_EQ(value, 0) << c.number;
                }
            }
        }
    });
}

// The name field is a fixed 24 bytes, filled with a text that must not reach the skill record.
std::vector<BYTE> GrantedSkill(std::uint16_t id, std::uint32_t kind, std::int16_t level, std::int16_t cost,
                               std::int16_t range, BYTE upgradable) {
    return PacketBuilder(0x147)
        .U16(id)
        .U32(kind)
        .I16(level)
        .I16(cost)
        .I16(range)
        .Fixed("ignored", 24)
        .U8(upgradable)
        .Build();
}

// The first two packets share the skill id and differ in every other field the caller can set.
// This separates what the list entry takes over (level, cost, upgradable) from what it keeps
// (kind, range).
TEST_F(CharacterValuePackets, GrantedSkillIsListedOnceAndUsedAtOnce) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        gamemodetest::ModeMessages().clear();
        Feed(mode, GrantedSkill(28, 1, 5, 40, 9, 0));
        ASSERT_EQ(g_gameState.m_itemSkillList.size(), 1u);
        // This is a copy, so it has to be fetched again after the next packet.
        SSkillRecord listed = g_gameState.m_itemSkillList.front();
        EXPECT_EQ(listed.valid, 1);
        EXPECT_EQ(listed.skillId, 28);
        EXPECT_EQ(listed.kind, 1);
        EXPECT_EQ(listed.level, 5);
        EXPECT_EQ(listed.cost, 40);
        EXPECT_EQ(listed.range, 9);
        EXPECT_EQ(listed.upgradable, 0);
        // The name follows from the skill id, not from the "ignored" text in the packet.
        EXPECT_EQ(listed.name, listed.GetIdName());
        std::vector<gamemodetest::ModeMsg> picks = TakeModeMsgs(MM_SKILL_PICK);
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].b, 5) << "used at the granted level";
        EXPECT_EQ(picks[0].c, 1) << "without the restriction check";
        EXPECT_EQ(mode.m_skillTargetKind, 2) << "a kind-1 skill is aimed at a target";
        EXPECT_EQ(mode.m_skillTargetSkillId, 28);
        EXPECT_EQ(mode.m_skillTargetRange, 9);

        // The skill again, listed already: the entry keeps its kind and range.
        Feed(mode, GrantedSkill(28, 2, -2, 7, 3, 1));
        ASSERT_EQ(g_gameState.m_itemSkillList.size(), 1u);
        listed = g_gameState.m_itemSkillList.front();
        EXPECT_EQ(listed.kind, 1);
        EXPECT_EQ(listed.range, 9);
        EXPECT_EQ(listed.level, -2) << "the level is sign-extended";
        EXPECT_EQ(listed.cost, 7);
        EXPECT_EQ(listed.upgradable, 1);
        picks = TakeModeMsgs(MM_SKILL_PICK);
        ASSERT_EQ(picks.size(), 1u) << "used at once either way";
        EXPECT_EQ(picks[0].b, -2);
        // The list entry still has kind 1 and range 9, which would give target kind 2 and range 9
        // as before. Target kind 1 and range 3 can come only from the packet's kind 2 and range 3.
        EXPECT_EQ(mode.m_skillTargetKind, 1) << "the packet's own record is used";
        EXPECT_EQ(mode.m_skillTargetRange, 3);

        // A new id adds a second entry, so the match goes by skill id.
        Feed(mode, GrantedSkill(29, 4, 1, 10, 1, 0));
        EXPECT_EQ(g_gameState.m_itemSkillList.size(), 2u);
    });
}

// The first option is filled with id 11 and value 25; the 20 zero bytes after it leave the others
// empty, which is why the test expects an option count of 1.
std::vector<BYTE> PartnerItem(std::uint32_t itemId, std::int32_t amount, std::uint32_t location = 0,
                              std::uint16_t viewId = 0) {
    return PacketBuilder(0xA96)
        .U32(itemId)
        .U8(4)
        .I32(amount)
        .U8(1)
        .U8(0)
        .U8(7)
        .U32(4001)
        .U32(0)
        .U32(0)
        .U32(0)
        .U16(11)
        .U16(25)
        .U8(0)
        .Zeros(20)
        .U32(location)
        .U16(viewId)
        .Build();
}

// Item id 0 makes the amount zell; the other ids used here add an item. The packets build on each
// other in one mode, so the slot numbers and counts depend on their order.
TEST_F(CharacterValuePackets, PartnerOfferOfZellAndItems) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        gamemodetest::ModeMessages().clear();
        Feed(mode, PartnerItem(0, -1));
        EXPECT_EQ(TakeModeMsgs(MM_EXCHANGE_CANCEL).size(), 1u);
        EXPECT_EQ(g_gameState.m_partnerTradeZell, -1) << "the cancel is sent and the zell still recorded";
        EXPECT_EQ(g_gameState.CountPartnerTradeItems(), 0);

        // The amount replaces the earlier one: adding it to -1 would give 2499. TakeModeMsgs has
        // emptied the log, so a cancel found now would be this packet's.
        Feed(mode, PartnerItem(0, 2500));
        EXPECT_EQ(g_gameState.m_partnerTradeZell, 2500);
        EXPECT_TRUE(TakeModeMsgs(MM_EXCHANGE_CANCEL).empty());

        Feed(mode, PartnerItem(1201, 1, 0x0002, 65535));
        ASSERT_EQ(g_gameState.CountPartnerTradeItems(), 1);
        const SItemRecord offered = g_gameState.GetPartnerTradeSlot(0);
        EXPECT_EQ(offered.GetItemId(), 1201);
        EXPECT_EQ(offered.type, 4);
        EXPECT_EQ(offered.count, 1);
        EXPECT_EQ(offered.identified, 1);
        EXPECT_EQ(offered.refine, 7);
        EXPECT_EQ(offered.cards[0], 4001);
        // The packet carries no inventory index, and the record says so with -1.
        EXPECT_EQ(offered.index, -1);
        EXPECT_EQ(offered.optionCount, 1);
        EXPECT_EQ(offered.options[0].id, 11);
        EXPECT_EQ(offered.location, 0x0002u);
        EXPECT_EQ(offered.lookId, 65535u) << "the view id is zero-extended";

        // A negative item count is treated like negative zell: the cancel goes out, and the item
        // still takes the next slot with its sign kept.
        Feed(mode, PartnerItem(1202, -4));
        EXPECT_EQ(TakeModeMsgs(MM_EXCHANGE_CANCEL).size(), 1u);
        EXPECT_EQ(g_gameState.CountPartnerTradeItems(), 2);
        EXPECT_EQ(g_gameState.GetPartnerTradeSlot(1).count, -4);
    });
}

} // namespace
