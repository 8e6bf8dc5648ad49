/*
 * Tests the snapshot chunks of a replay: byte buffers of tagged entries that hold parts of
 * g_gameState and of the entry queue manager. A chunk is a begin entry, value entries and an end
 * entry; an entry is a 6-byte header (2-byte tag, 4-byte length, low byte first) followed by its
 * data. The tests fill the state, write a chunk, change or reset the state, read the chunk back
 * and compare, or build chunks by hand to probe cut, short, overlong and foreign input. A reader
 * answers the offset just past the end entry, or -1 for a chunk it refuses. State is shared
 * through globals, so a reset between writing and reading is what proves that a value came from
 * the chunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "modes/replay/replay_snapshot.h"
#include "modes/replay_fixture.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

using replaytest::ReplayTest;

// Builds an item whose caller picks only index, id and count. The other values are fixed and
// nonzero, so the chunk 8 case can check cards[2] for 77 and see that more than the leading fields
// of a record travel.
SItemRecord Item(int index, int itemId, int count) {
    SItemRecord record;
    record.index = index;
    record.SetItemId(itemId);
    record.count = count;
    record.type = 4;
    record.cards[2] = 77;
    record.identified = 1;
    return record;
}

// charId is derived as account + 1, so the two ids of a member differ and a mix-up shows: account
// 20 must come back with charId 21.
SPartyMemberRecord Member(int account, const char* name) {
    SPartyMemberRecord record;
    record.firstValue = 1;
    record.accountId = account;
    record.charId = account + 1;
    record.name = name;
    record.mapName = "lakeside.rsw";
    record.role = 1;
    record.state = 0;
    record.colour = 0xFF00FF;
    return record;
}

// Builds the same quest for the same arguments, which lets the chunk 6 check call it again to get
// the expected record. Slot 0 is left as constructed, slot 1 is filled and slot 2 gets only a
// huntId, so a shift between slots would be seen.
SQuestHuntEntry Quest(int id, const char* monster) {
    SQuestHuntEntry quest;
    quest.questId = id;
    quest.active = 1;
    quest.year = 2026;
    quest.month = 12;
    quest.day = 14;
    quest.hour = 10;
    quest.minute = 20;
    quest.huntCount = 2;
    // The copy is capped at the field's size and leaves out the terminator, so a name that fills
    // the field has none. Code that compares these names must use the field's length, not strlen.
    std::memcpy(quest.slots[1].monsterName, monster,
                std::min(std::strlen(monster), sizeof(quest.slots[1].monsterName)));
    // The top and bottom bits are both set, so losing either end of the 32-bit value would change
    // it. The negative minimum level below does the same for the sign.
    quest.slots[1].condFlags = 0x80000001u;
    quest.slots[1].condMinLevel = -3;
    quest.slots[1].condMaxLevel = 99;
    quest.slots[1].count = 4;
    quest.slots[1].goal = 10;
    quest.slots[1].monsterId = 1002;
    quest.slots[2].huntId = 77;
    quest.recordTail[0] = 0xC1;
    // The first and the last tail byte get different marks, so a tail copied one byte short or one
    // byte off fails the comparison.
    quest.recordTail[SQuestHuntEntry::kTailBytes - 1] = 0x5E;
    return quest;
}

// Every chunk of this kind: filling the game state, the chunk's writer and reader, and
// what must come back.
struct ChunkCase {
    // The writer and reader are not stored here; the test looks them up with FindReplayChunkOwner
    // by this id.
    int id;
    // Runs on a state that has just been reset, so it sets only the members the chunk is expected
    // to carry.
    std::function<void(CGameState&)> fill;
    // Runs after a second reset and the read, so a member that was not restored shows its reset
    // value here.
    std::function<void(const CGameState&)> check;
};

// Adds a live CEntryQueueMgr to the replay fixture, because chunk 12 is written from that
// singleton and read into it. It is created after the base set-up and destroyed before the base
// tear-down, so the two nest. A test that destroys the instance itself must create another before
// it ends, as the entry queue test does.
class Snapshot : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test meets a missing
        // manager.
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    }
    void TearDown() override {
        CEntryQueueMgr::DestroyInstance();
        ReplayTest::TearDown();
    }
};

// Runs each case through reset, fill, write, reset, read and check. To cover a new member, set it
// in fill and compare it in check; setting it alone proves nothing.
TEST_F(Snapshot, EveryChunkRestoresWhatItsWriterTook) {
    // Runs of rising values, such as 86 to 89 for the four cart members, give neighbours different
    // numbers, so two swapped tags fail the check.
    const ChunkCase cases[] = {
        {3,
         [](CGameState& s) {
             s.m_accountId = 2001;
             s.m_charId = 150001;
             s.m_job = 4008;
             s.m_baseLevel = 99;
             s.m_ammoIndex = 12;
             // 7.25 has an exact binary form, so the check may compare with plain equality and
             // needs no tolerance.
             s.m_statusScale = 7.25f;
             s.m_statusPoints = 48;
             s.m_jobLevel = 50;
             for (int i = 0; i < 6; ++i) {
                 // Fills m_params 32 to 37 with 10 to 15. The check labels them as tags 1030 to
                 // 1035, so index 34 holds 12 and belongs to tag 1032.
                 s.m_params[32 + i] = 10 + i; // the costs of raising the base stats
             }
             for (int i = 0; i < 14; ++i) {
                 s.m_combatValues[i] = 100 + i;
             }
             // The upper half is nonzero on purpose. The chunk carries only the low 32 bits of the
             // two experience values, so 0x500000007 comes back with 7 in its low half.
             s.m_exp = 0x500000007LL;
             s.m_nextExp = 0x600000008LL;
             s.m_headStyle = 17;
             s.m_weapon = 1201;
             s.m_shield = 2101;
             s.m_bodyPalette = 3;
             s.m_headPalette = 4;
             s.m_accessoryBottom = 5;
             s.m_accessoryTop = 6;
             s.m_accessoryMid = 7;
             // The top bit is set so that a reader treating the value as signed, or narrowing it,
             // would be noticed.
             s.m_effectState = 0x80000020u;
             s.m_robe = 8;
             s.m_charRecordValue = 13;
             // This value and the next need more than 32 bits. Unlike the experience values they
             // must return whole, so their entries have to be 8 bytes of data.
             s.m_longParam0 = 0x700000015LL;
             s.m_longParam21 = 0x800000018LL;
             s.m_longParam19 = 51;
             s.m_params[12] = 20;
             for (int i = 0; i < 6; ++i) {
                 // Covers m_params 13 to 18 with 24 to 29; index 12 is set on its own just above.
                 s.m_params[13 + i] = 24 + i;
             }
             s.m_params[0] = 52;
             s.m_params[3] = 56;
             s.m_guildSkillPoints = 21;
             s.m_homunPlayerParam = 22;
             s.m_homunSkillWndValue = 23;
             s.m_params[4] = 53;
             s.m_optionValue = 57;
             s.m_resetValue = 58;
             s.m_basicsValue = 59;
             s.m_secondHand = 62;
             s.m_bodyState = 68;
             s.m_healthState = 69;
             for (int i = 0; i < CGameState::kViewedLookCount; ++i) {
                 s.m_viewedLook[i] = 72 + i;
             }
             // The literal has exactly 24 characters and the copy takes no terminator, so the
             // field ends without a zero byte. The check therefore builds its string with an
             // explicit length of 24.
             std::memcpy(s.m_viewedName, "ViewedPlayerNameFills24!", 24);
             s.m_side = 82;
             // One score is negative and the other positive, which shows that the sign survives
             // the 4-byte entry.
             s.TeamScoreA = -83;
             s.TeamScoreB = 84;
             s.m_ownBalloonStyle = 85;
             s.m_cartCount = 86;
             s.m_cartMaxCount = 87;
             s.m_cartWeight = 88;
             s.m_cartMaxWeight = 89;
             s.m_vendingSlotCount = 9;
             s.m_buyingStoreSlotCount = 4;
             s.m_value20 = 92;
             s.m_shortCutBarCode = 93;
             s.m_partyExpShare = 94;
             s.m_partyItemShare[0] = 95;
             s.m_partyItemShare[1] = 96;
             s.m_invitedPartyName = "Inviters";
             // This flag travels in two chunks, here and at tag 4010 of chunk 7. Each case resets
             // the state first, so each chunk has to restore it without help from the other.
             s.m_partyInviteRefused = 1;
             s.m_skill336Learned = 1;
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_accountId, 2001);
             EXPECT_EQ(s.m_charId, 150001);
             EXPECT_EQ(s.m_job, 4008);
             EXPECT_EQ(s.m_baseLevel, 99);
             EXPECT_EQ(s.m_ammoIndex, 12);
             EXPECT_EQ(s.m_statusScale, 7.25f);
             EXPECT_EQ(s.m_statusPoints, 48);
             EXPECT_EQ(s.m_jobLevel, 50);
             for (int i = 0; i < 6; ++i) {
                 EXPECT_EQ(s.m_params[32 + i], 10 + i) << "tag " << 1030 + i;
             }
             for (int i = 0; i < 14; ++i) {
                 EXPECT_EQ(s.m_combatValues[i], 100 + i) << "status value " << 41 + i;
             }
             // Only the low half is compared, because the upper half is not in the chunk and stays
             // as the reader found it. ExperienceTravelsAsItsLowHalfOnly covers what happens to
             // the rest.
             EXPECT_EQ(s.m_exp & 0xFFFFFFFF, 7);
             EXPECT_EQ(s.m_nextExp & 0xFFFFFFFF, 8);
             EXPECT_EQ(s.m_headStyle, 17);
             EXPECT_EQ(s.m_weapon, 1201);
             EXPECT_EQ(s.m_shield, 2101);
             EXPECT_EQ(s.m_bodyPalette, 3);
             EXPECT_EQ(s.m_headPalette, 4);
             EXPECT_EQ(s.m_accessoryBottom, 5);
             EXPECT_EQ(s.m_accessoryTop, 6);
             EXPECT_EQ(s.m_accessoryMid, 7);
             EXPECT_EQ(s.m_effectState, 0x80000020u);
             EXPECT_EQ(s.m_robe, 8);
             EXPECT_EQ(s.m_charRecordValue, 13);
             EXPECT_EQ(s.m_longParam0, 0x700000015LL) << "tag 1015 carries all 64 bits";
             EXPECT_EQ(s.m_longParam21, 0x800000018LL) << "tag 1018 carries all 64 bits";
             EXPECT_EQ(s.m_longParam19, 51);
             EXPECT_EQ(s.m_params[12], 20);
             for (int i = 0; i < 6; ++i) {
                 EXPECT_EQ(s.m_params[13 + i], 24 + i) << "parameter " << 13 + i;
             }
             EXPECT_EQ(s.m_params[0], 52);
             EXPECT_EQ(s.m_params[3], 56);
             EXPECT_EQ(s.m_guildSkillPoints, 21);
             EXPECT_EQ(s.m_homunPlayerParam, 22);
             EXPECT_EQ(s.m_homunSkillWndValue, 23);
             EXPECT_EQ(s.m_params[4], 53) << "tag 1053";
             EXPECT_EQ(s.m_optionValue, 57);
             EXPECT_EQ(s.m_resetValue, 58);
             EXPECT_EQ(s.m_basicsValue, 59);
             EXPECT_EQ(s.m_secondHand, 62);
             EXPECT_EQ(s.m_bodyState, 68);
             EXPECT_EQ(s.m_healthState, 69);
             for (int i = 0; i < CGameState::kViewedLookCount; ++i) {
                 EXPECT_EQ(s.m_viewedLook[i], 72 + i) << "tag " << 1072 + i;
             }
             EXPECT_EQ(std::string(s.m_viewedName, 24), "ViewedPlayerNameFills24!") << "the field whole";
             EXPECT_EQ(s.m_side, 82) << "tag 1082: the side of packet 0x2DD";
             EXPECT_EQ(s.TeamScoreA, -83) << "tag 1083: the scores of packet 0x2DE";
             EXPECT_EQ(s.TeamScoreB, 84);
             EXPECT_EQ(s.m_ownBalloonStyle, 85) << "tag 1085: the balloon style of packet 0x2EF";
             EXPECT_EQ(s.m_cartCount, 86);
             EXPECT_EQ(s.m_cartMaxCount, 87);
             EXPECT_EQ(s.m_cartWeight, 88);
             EXPECT_EQ(s.m_cartMaxWeight, 89);
             EXPECT_EQ(s.m_vendingSlotCount, 9);
             EXPECT_EQ(s.m_buyingStoreSlotCount, 4);
             EXPECT_EQ(s.m_value20, 92);
             EXPECT_EQ(s.m_shortCutBarCode, 93);
             EXPECT_EQ(s.m_partyExpShare, 94);
             EXPECT_EQ(s.m_partyItemShare[0], 95);
             EXPECT_EQ(s.m_partyItemShare[1], 96);
             EXPECT_EQ(s.m_invitedPartyName, "Inviters");
             EXPECT_EQ(s.m_partyInviteRefused, 1);
             EXPECT_EQ(s.m_skill336Learned, 1);
         }},
        {4,
         [](CGameState& s) {
             // Hit points and spell points go through accessors because they live in the protected
             // store, not in plain members. The tests of TheProtectedStore look at the bytes
             // behind them.
             s.SetHp(320);
             s.SetMaxHp(400);
             s.SetSp(12);
             s.SetMaxSp(90);
             for (int i = 0; i < 6; ++i) {
                 // Gives -2 to 3, so negative, zero and positive bonuses all take part.
                 s.m_statBonuses[i] = i - 2;
             }
             s.m_weight = 1500;
             s.m_maxWeight = 2400;
             s.m_attackRange = 14;
             for (int i = 0; i < 5; ++i) {
                 // Gives 33 to 37, the last two digits of the tags 2033 to 2037 they travel in,
                 // which makes a failure easy to place.
                 s.m_playerExtraValues[i] = 33 + i;
             }
         },
         [](const CGameState& s) {
             for (int i = 0; i < 6; ++i) {
                 EXPECT_EQ(s.m_statBonuses[i], i - 2) << i;
             }
             EXPECT_EQ(s.m_weight, 1500);
             EXPECT_EQ(s.m_maxWeight, 2400);
             EXPECT_EQ(s.GetHp(), 320);
             EXPECT_EQ(s.GetMaxHp(), 400);
             EXPECT_EQ(s.GetSp(), 12);
             EXPECT_EQ(s.GetMaxSp(), 90);
             EXPECT_EQ(s.m_attackRange, 14);
             for (int i = 0; i < 5; ++i) {
                 EXPECT_EQ(s.m_playerExtraValues[i], 33 + i) << "tag " << 2033 + i;
             }
         }},
        {6,
         [](CGameState& s) {
             s.m_questList = {Quest(7001, "Slimeling"),
                              Quest(7002, "An exactly fifty-one byte long monster name....!!")};
         },
         [](const CGameState& s) {
             // Fatal on purpose: back() further down is undefined on an empty list, so the check
             // must not go on without both quests.
             ASSERT_EQ(s.m_questList.size(), 2u);
             for (const SQuestHuntEntry& quest : s.m_questList) {
                 // The expected quest is rebuilt from the id that was read, so this loop accepts
                 // either order. The order is settled after the loop, where the last quest must be
                 // 7002.
                 const SQuestHuntEntry expected =
                     Quest(quest.questId,
                           quest.questId == 7001 ? "Slimeling" : "An exactly fifty-one byte long monster name....!!");
                 EXPECT_EQ(quest.active, expected.active);
                 EXPECT_EQ(quest.year, expected.year);
                 EXPECT_EQ(quest.month, expected.month);
                 EXPECT_EQ(quest.day, expected.day);
                 EXPECT_EQ(quest.hour, expected.hour);
                 EXPECT_EQ(quest.minute, expected.minute);
                 EXPECT_EQ(quest.huntCount, expected.huntCount);
                 EXPECT_EQ(std::memcmp(quest.recordTail, expected.recordTail, sizeof(quest.recordTail)), 0);
                 // Goes over the slots Quest leaves untouched as well, so data that leaked from
                 // slot 1 into another slot is caught.
                 for (int i = 0; i < SQuestHuntEntry::kSlotCount; ++i) {
                     const SQuestHuntSlot& a = quest.slots[i];
                     const SQuestHuntSlot& b = expected.slots[i];
                     // Compares the whole field, since a name may have no terminator and the bytes
                     // after a short name must also match.
                     EXPECT_EQ(std::memcmp(a.monsterName, b.monsterName, sizeof(a.monsterName)), 0) << i;
                     EXPECT_EQ(a.condFlags, b.condFlags);
                     EXPECT_EQ(a.condMinLevel, b.condMinLevel);
                     EXPECT_EQ(a.condMaxLevel, b.condMaxLevel);
                     EXPECT_EQ(a.count, b.count);
                     EXPECT_EQ(a.goal, b.goal);
                     EXPECT_EQ(a.monsterId, b.monsterId);
                     EXPECT_EQ(a.huntId, b.huntId);
                 }
             }
             EXPECT_EQ(s.m_questList.back().questId, 7002);
         }},
        {7,
         [](CGameState& s) {
             s.m_partyFlags = 1;
             s.m_partyName = "Crew";
             s.m_partyList = {Member(10, "Ann"), Member(20, "Bo")};
             // These are full member records in a second list, with other ids than the party, so a
             // reader that filled the wrong list would be caught.
             s.m_listedNames = {Member(30, "Gatekeeper"), Member(40, "Herald")};
             s.m_partyInviteRefused = 1;
             s.m_partyMapValue = 11;
             s.m_partyText = "first text";
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_partyFlags, 1);
             EXPECT_EQ(s.m_partyName, "Crew");
             // Stops the check before back() is called on a list that may be empty.
             ASSERT_EQ(s.m_partyList.size(), 2u);
             EXPECT_EQ(s.m_partyList.back().name, "Bo");
             EXPECT_EQ(s.m_partyList.back().accountId, 20);
             EXPECT_EQ(s.m_partyList.back().charId, 21);
             EXPECT_EQ(s.m_partyList.back().mapName, "lakeside.rsw");
             EXPECT_EQ(s.m_partyList.back().colour, 0xFF00FFu);
             ASSERT_EQ(s.m_listedNames.size(), 2u);
             EXPECT_EQ(s.m_listedNames.front().name, "Gatekeeper");
             EXPECT_EQ(s.m_listedNames.back().accountId, 40) << "tag 4016 keeps whole records";
             EXPECT_EQ(s.m_listedNames.back().mapName, "lakeside.rsw");
             EXPECT_EQ(s.m_partyInviteRefused, 1) << "tag 4010, the flag of packet 0x2C9";
             EXPECT_EQ(s.m_partyMapValue, 11);
             EXPECT_EQ(s.m_partyText, "first text");
         }},
        {8,
         [](CGameState& s) {
             s.m_myTradeZell = 500;
             s.m_partnerTradeZell = 700;
             s.m_inventory = {Item(2, 501, 5), Item(3, 1201, 1)};
             s.m_cart = {Item(9, 512, 40)};
             s.m_vendingPurchaseSent = {Item(4, 909, 2)};
             // The same item is also in the inventory. Slot 4 is filled and slot 5 is not, so the
             // check can tell that a worn item lands in its own slot.
             s.m_equipSlots[4] = Item(3, 1201, 1);
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_myTradeZell, 500);
             EXPECT_EQ(s.m_partnerTradeZell, 700);
             ASSERT_EQ(s.m_inventory.size(), 2u);
             EXPECT_EQ(s.m_inventory.front().GetItemId(), 501);
             EXPECT_EQ(s.m_inventory.front().cards[2], 77);
             EXPECT_EQ(s.m_inventory.back().index, 3);
             ASSERT_EQ(s.m_cart.size(), 1u);
             EXPECT_EQ(s.m_cart.front().count, 40);
             EXPECT_EQ(s.m_vendingPurchaseSent.size(), 1u);
             // The fill leaves storage empty while its neighbours hold items, so this shows that
             // their records do not spill into it.
             EXPECT_TRUE(s.m_storage.empty());
             EXPECT_EQ(s.m_equipSlots[4].GetItemId(), 1201);
             EXPECT_EQ(s.m_equipSlots[5].GetItemId(), 0);
         }},
        {9,
         [](CGameState& s) {
             s.m_homunId = 3001;
             std::strcpy(s.m_homunName, "Lif");
             s.m_mercId = 3002;
             std::strcpy(s.m_mercName, "Archer");
             s.m_petId = 3003;
             std::strcpy(s.m_petName, "Bouncy");
             s.m_elementalId = 3004;
             s.m_elementalMaxSp = 80;
             for (int i = 0; i < 8; ++i) {
                 // The two arrays get separate ranges, 40 to 47 and 60 to 67, so exchanging the
                 // homunculus and the mercenary cannot go unseen.
                 s.m_homunValues[i] = 40 + i;
                 s.m_mercValues[i] = 60 + i;
             }
             s.m_petLevel = 12;
             s.m_petHunger = 35;
             s.m_petJob = 1031;
             s.m_petIntimacy = 640;
             s.m_petAccessory = 10013;
             s.m_petPrevHunger = 36;
             s.m_petEggIndex = 14;
             s.m_petNameChanged = 1;
             s.m_homunJob = 6001;
             s.m_homunLevel = 42;
             s.m_homunHp = 250;
             s.m_homunMaxHp = 260;
             s.m_homunSp = 80;
             s.m_homunMaxSp = 90;
             s.m_homunValue1 = 910;
             s.m_homunValue2 = 61;
             s.m_homunExp = 9000;
             s.m_homunMaxExp = 12000;
             // Bit 31 is set, so the value would turn negative if it passed through a signed
             // 32-bit member.
             s.m_homunAccessory = 0x80000001u;
             s.m_homunAttackRange = 2;
             // The values are targetId, cellX, cellY, moveFlag and the two otherFlags. The last
             // flag is 7 here, while the mercenary's command below sets the first one to 5, so
             // between them both places are tested.
             s.m_homunCommand = {3005, 120, 80, 1, {0, 7}};
             s.m_homunPresent = 1;
             s.m_onHoUserAI = 1;
             s.m_homunPendingMotion = 4;
             s.m_homunNameFlags = 1;
             s.m_homunWarnedHunger = 10;
             s.m_mercJob = 6017;
             s.m_mercLevel = 30;
             s.m_mercHp = 700;
             s.m_mercMaxHp = 800;
             s.m_mercSp = 44;
             s.m_mercMaxSp = 50;
             s.m_mercExpireTime = 1800000000u;
             // A negative value here and one above 0x7FFFFFFF just below check the signed and the
             // unsigned member separately.
             s.m_mercValueA = -2;
             s.m_mercValueB = 0x90000000u;
             s.m_mercValueC = 17;
             s.m_mercValueD = 9;
             s.m_mercCommand = {3006, 121, 81, 1, {5, 0}};
             s.m_mercPresent = 1;
             s.m_mercPendingMotion = 2;
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_homunId, 3001);
             EXPECT_STREQ(s.m_homunName, "Lif");
             EXPECT_EQ(s.m_mercId, 3002);
             EXPECT_STREQ(s.m_mercName, "Archer");
             EXPECT_EQ(s.m_petId, 3003);
             EXPECT_STREQ(s.m_petName, "Bouncy");
             EXPECT_EQ(s.m_elementalId, 3004);
             EXPECT_EQ(s.m_elementalMaxSp, 80);
             for (int i = 0; i < 8; ++i) {
                 EXPECT_EQ(s.m_homunValues[i], 40 + i) << i;
                 EXPECT_EQ(s.m_mercValues[i], 60 + i) << i;
             }
             EXPECT_EQ(s.m_petLevel, 12);
             EXPECT_EQ(s.m_petHunger, 35);
             EXPECT_EQ(s.m_petJob, 1031);
             EXPECT_EQ(s.m_petIntimacy, 640);
             EXPECT_EQ(s.m_petAccessory, 10013);
             EXPECT_EQ(s.m_petPrevHunger, 36);
             EXPECT_EQ(s.m_petEggIndex, 14);
             EXPECT_EQ(s.m_petNameChanged, 1);
             EXPECT_EQ(s.m_homunJob, 6001);
             EXPECT_EQ(s.m_homunLevel, 42);
             EXPECT_EQ(s.m_homunHp, 250);
             EXPECT_EQ(s.m_homunMaxHp, 260);
             EXPECT_EQ(s.m_homunSp, 80);
             EXPECT_EQ(s.m_homunMaxSp, 90);
             EXPECT_EQ(s.m_homunValue1, 910);
             EXPECT_EQ(s.m_homunValue2, 61);
             EXPECT_EQ(s.m_homunExp, 9000);
             EXPECT_EQ(s.m_homunMaxExp, 12000);
             EXPECT_EQ(s.m_homunAccessory, 0x80000001u);
             EXPECT_EQ(s.m_homunAttackRange, 2);
             EXPECT_EQ(s.m_homunCommand.targetId, 3005);
             EXPECT_EQ(s.m_homunCommand.cellX, 120);
             EXPECT_EQ(s.m_homunCommand.cellY, 80);
             EXPECT_EQ(s.m_homunCommand.moveFlag, 1);
             EXPECT_EQ(s.m_homunCommand.otherFlags[1], 7);
             EXPECT_EQ(s.m_homunPresent, 1);
             EXPECT_EQ(s.m_onHoUserAI, 1);
             EXPECT_EQ(s.m_homunPendingMotion, 4);
             EXPECT_EQ(s.m_homunNameFlags, 1);
             EXPECT_EQ(s.m_homunWarnedHunger, 10);
             EXPECT_EQ(s.m_mercJob, 6017);
             EXPECT_EQ(s.m_mercLevel, 30);
             EXPECT_EQ(s.m_mercHp, 700);
             EXPECT_EQ(s.m_mercMaxHp, 800);
             EXPECT_EQ(s.m_mercSp, 44);
             EXPECT_EQ(s.m_mercMaxSp, 50);
             EXPECT_EQ(s.m_mercExpireTime, 1800000000u);
             EXPECT_EQ(s.m_mercValueA, -2);
             EXPECT_EQ(s.m_mercValueB, 0x90000000u);
             EXPECT_EQ(s.m_mercValueC, 17u);
             EXPECT_EQ(s.m_mercValueD, 9);
             EXPECT_EQ(s.m_mercCommand.targetId, 3006);
             EXPECT_EQ(s.m_mercCommand.moveFlag, 1);
             EXPECT_EQ(s.m_mercCommand.otherFlags[0], 5);
             EXPECT_EQ(s.m_mercPresent, 1);
             EXPECT_EQ(s.m_mercPendingMotion, 2);
         }},
        {10,
         [](CGameState& s) {
             s.m_isMemorialDunWndOpen = 1;
             s.m_memorialDunWndX = 40;
             s.m_memorialDunWndY = 60;
             s.m_memorialDunName = "Sealed Shrine";
             // 0x102 does not fit in one byte. A reader that took the member for a bool or a
             // single byte would give back 1 or 2.
             s.m_isMemorialDunWndOpen = 0x102;
             s.m_memorialState = 2;
             s.m_memorialValue = 14;
             s.m_memorialQueuePos = 16;
             s.m_memorialTime1 = 0x80000017u;
             s.m_memorialTime2 = 18;
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_isMemorialDunWndOpen, 0x102) << "tag 5510 carries 4 bytes";
             EXPECT_EQ(s.m_memorialState, 2);
             EXPECT_EQ(s.m_memorialValue, 14);
             EXPECT_EQ(s.m_memorialQueuePos, 16);
             EXPECT_EQ(s.m_memorialTime1, 0x80000017u);
             EXPECT_EQ(s.m_memorialTime2, 18u);
             EXPECT_EQ(s.m_memorialDunWndX, 40);
             EXPECT_EQ(s.m_memorialDunWndY, 60);
             EXPECT_EQ(s.m_memorialDunName, "Sealed Shrine");
         }},
        {13,
         [](CGameState& s) {
             s.m_shortCutSlots[0] = SShortCutSlot{1, 28, 10};
             // Slots 35 and 37 are set and 36 between them is not, so the check can see both that
             // a slot keeps its index and that a gap stays empty.
             s.m_shortCutSlots[35] = SShortCutSlot{0, 501, 3};
             s.m_shortCutSlots[37] = SShortCutSlot{0, 502, 1};
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_shortCutSlots[0], (SShortCutSlot{1, 28, 10}));
             EXPECT_EQ(s.m_shortCutSlots[35], (SShortCutSlot{0, 501, 3}));
             EXPECT_EQ(s.m_shortCutSlots[37], (SShortCutSlot{0, 502, 1}));
             EXPECT_EQ(s.m_shortCutSlots[36], SShortCutSlot{});
         }},
    };
    for (const ChunkCase& c : cases) {
        // Adds the chunk id to each failure message, since the checks of all cases report from
        // inside this one loop.
        SCOPED_TRACE(c.id);
        g_gameState.Reset();
        c.fill(g_gameState);
        const SReplayChunkOwner* owner = FindReplayChunkOwner(c.id);
        ASSERT_NE(owner, nullptr);
        const std::vector<BYTE> chunk = owner->write();
        // Without this second reset the check would pass on the values fill left behind, even if
        // the reader did nothing.
        g_gameState.Reset();
        // Reading must end exactly behind the end entry. A smaller result would mean that the
        // reader stopped early, and -1 that it refused a chunk of its own writer.
        EXPECT_EQ(owner->read(chunk), static_cast<int>(chunk.size()));
        c.check(g_gameState);
    }
}

// The entries of a chunk from `first` to `last` tag, each as {tag, data}.
std::vector<std::pair<int, std::vector<BYTE>>> EntriesOf(const std::vector<BYTE>& chunk, int first, int last) {
    // Collects matching entries in chunk order and keeps repeats, so comparing two results
    // compares tags, order, lengths and bytes. No match gives an empty list.
    std::vector<std::pair<int, std::vector<BYTE>>> entries;
    SWndStateChunkHeader header;
    // Read doubles as the end test: it fails once no entry is left at the offset. The step is the
    // header plus its data, so a 4-byte value moves the walk on by 10 bytes.
    for (std::size_t at = 0; header.Read(chunk.data(), chunk.size(), at);
         at += SWndStateChunkHeader::kSize + header.length) {
        if (header.tag >= first && header.tag <= last) {
            // The bytes are copied out because callers pass temporary chunks, such as the result
            // of MakeChunk4(), which are gone once the comparison is done.
            const BYTE* data = chunk.data() + at + SWndStateChunkHeader::kSize;
            entries.emplace_back(header.tag, std::vector<BYTE>(data, data + header.length));
        }
    }
    return entries;
}

// Stores the value low byte first, so 320 (0x140) becomes 40 01 00 00. The caller must leave four
// bytes from the offset on, since indexing a vector this way checks nothing.
void PutU32(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    }
}

// Chunk 4 with the protected store as the snapshot lays it out: the five 4-byte slot
// choices (2019-2023), the five 48-byte blocks (2024-2028), then the given values.
std::vector<BYTE> StoreChunk(const std::vector<std::uint32_t>& choices, const std::vector<std::vector<BYTE>>& blocks,
                             const std::vector<std::pair<WORD, std::int32_t>>& values = {}) {
    // The begin tag has no data, but it must come first: readers answer -1 for a chunk that starts
    // with another tag.
    std::vector<BYTE> chunk = MakeWndStateChunk(2000, nullptr, 0);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::vector<BYTE> value(4);
        PutU32(value, 0, choices[i]);
        // Choice i goes to tag 2019 + i, so the fifth one, the seed, is tag 2023 and the blocks
        // can start at 2024.
        AppendWndStateChunk(chunk, MakeWndStateChunk(static_cast<WORD>(2019 + i), value.data(), 4));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        AppendWndStateChunk(chunk, MakeWndStateChunk(static_cast<WORD>(2024 + i), blocks[i].data(),
                                                     static_cast<DWORD>(blocks[i].size())));
    }
    for (const auto& [tag, v] : values) {
        std::vector<BYTE> value(4);
        // The cast keeps the bit pattern of a negative number, so -5 is stored as 0xFFFFFFFB and
        // reads back as -5.
        PutU32(value, 0, static_cast<std::uint32_t>(v));
        AppendWndStateChunk(chunk, MakeWndStateChunk(tag, value.data(), 4));
    }
    // The end tag closes the chunk, and its position is what the reader answers. Entries added
    // after it would not be applied.
    AppendWndStateChunk(chunk, MakeWndStateChunk(2001, nullptr, 0));
    return chunk;
}

// Builds a store by hand and reads it, so the layout is checked against known bytes and not merely
// against the writer's own idea of it.
TEST_F(Snapshot, TheProtectedStoreIsReadAndWrittenBackByteForByte) {
    // Value k lies in block k at the word its slot choice names, masked by word k of block
    // 4; the fifth slot choice is the store's seed. HP 320 at word 5, maximum SP 90 at
    // word 11 (slot choice 23, taken modulo twelve); every other byte is noise.
    std::vector<std::vector<BYTE>> blocks(5, std::vector<BYTE>(48));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (std::size_t i = 0; i < 48; ++i) {
            // Gives repeatable noise that differs between blocks: byte 2 of block 1 is 49 + 14 + 1
            // = 64. Touching a byte outside the chosen words would therefore change the output.
            blocks[b][i] = static_cast<BYTE>(0x31 * b + 7 * i + 1);
        }
    }
    const std::uint32_t hpMask = 0xA5A5F00Du;
    const std::uint32_t maxSpMask = 0x0BADCAFEu;
    PutU32(blocks[4], 0, hpMask);
    // Byte 12 is word 3, the mask of value 3, which is maximum SP. HP is value 0 and takes its
    // mask from word 0.
    PutU32(blocks[4], 12, maxSpMask);
    // The value is stored XORed with its mask: 320 ^ 0xA5A5F00D is 0xA5A5F14D, and applying the
    // mask again gives 320. Word 5 covers bytes 20 to 23.
    PutU32(blocks[0], 5 * 4, 320u ^ hpMask);
    // Word 11 is the last of the twelve in a 48-byte block, bytes 44 to 47, and holds 90 ^
    // 0x0BADCAFE, which is 0x0BADCAA4.
    PutU32(blocks[3], 11 * 4, 90u ^ maxSpMask);
    const std::vector<std::uint32_t> choices = {5, 0, 1, 23, 0x12345678u};
    // The plain entries repeat what the store already says, 320 for HP at tag 2029 and 90 for
    // maximum SP at 2032. This matters because a differing value would have to be stored, which
    // could change the bytes compared below.
    const std::vector<BYTE> chunk = StoreChunk(choices, blocks, {{2029, 320}, {2032, 90}});

    g_gameState.Reset();
    ASSERT_EQ(CReplaySnapshot::ReadChunk4(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.GetHp(), 320);
    EXPECT_EQ(g_gameState.GetMaxSp(), 90);
    // The values that agree with the store store nothing anew: it is written back unchanged.
    EXPECT_EQ(EntriesOf(CReplaySnapshot::MakeChunk4(), 2019, 2028), EntriesOf(chunk, 2019, 2028));
    EXPECT_EQ(EntriesOf(CReplaySnapshot::MakeChunk4(), 2029, 2029), EntriesOf(chunk, 2029, 2029));

    // A store of another make, with no values beside it, travels back as it came.
    std::vector<std::vector<BYTE>> foreign(5, std::vector<BYTE>(48, 0xEE));
    foreign[2][47] = 0x01;
    // Choices such as 0xFFFFFFFF are far outside the twelve words. They must come back as they
    // are, so taking them modulo twelve belongs to looking a value up and not to reading the
    // chunk.
    const std::vector<BYTE> other = StoreChunk({0xFFFFFFFFu, 0, 0x80000000u, 7, 0}, foreign);
    // There is no reset since the first store was read, so this also shows that the new store
    // replaces all ten entries of the old one.
    ASSERT_EQ(CReplaySnapshot::ReadChunk4(other), static_cast<int>(other.size()));
    EXPECT_EQ(EntriesOf(CReplaySnapshot::MakeChunk4(), 2019, 2028), EntriesOf(other, 2019, 2028));
}

// Takes a store made by the setters through write and read, then patches one block with a short
// entry to see which bytes change.
TEST_F(Snapshot, TheProtectedStoreSurvivesItsOwnRoundTripAndShortBlocksKeepTheRest) {
    g_gameState.Reset();
    g_gameState.SetHp(320);
    g_gameState.SetMaxHp(400);
    g_gameState.SetSp(-5);
    // Called before writing, so the values have to be readable both after this call and after the
    // round trip.
    g_gameState.ReshuffleVitals();
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk4();
    for (const auto& [tag, data] : EntriesOf(chunk, 2019, 2028)) {
        // Tags 2019 to 2023 are the 4-byte choices and 2024 to 2028 the 48-byte blocks, so 2024 is
        // where the expected size changes.
        EXPECT_EQ(data.size(), tag < 2024 ? 4u : 48u) << tag;
    }
    g_gameState.Reset();
    ASSERT_EQ(CReplaySnapshot::ReadChunk4(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.GetHp(), 320);
    EXPECT_EQ(g_gameState.GetMaxHp(), 400);
    EXPECT_EQ(g_gameState.GetSp(), -5);
    // Reading restores the store and then meets the plain values. As they agree with it, writing
    // again must give the same bytes.
    EXPECT_EQ(EntriesOf(CReplaySnapshot::MakeChunk4(), 2019, 2028), EntriesOf(chunk, 2019, 2028));

    // A block entry of 6 bytes replaces the block's first six bytes only.
    const std::vector<BYTE> before = EntriesOf(chunk, 2026, 2026)[0].second;
    std::vector<BYTE> part = MakeWndStateChunk(2000, nullptr, 0);
    // Tag 2026 is block 2. The state is not reset before this read, so bytes 6 to 47 can only come
    // from the store read above.
    const BYTE six[6] = {1, 2, 3, 4, 5, 6};
    AppendWndStateChunk(part, MakeWndStateChunk(2026, six, 6));
    AppendWndStateChunk(part, MakeWndStateChunk(2001, nullptr, 0));
    CReplaySnapshot::ReadChunk4(part);
    std::vector<BYTE> expected = before;
    // The expected block is the old one with its first six bytes overwritten, which is how a short
    // entry is meant to act.
    std::copy(six, six + 6, expected.begin());
    EXPECT_EQ(EntriesOf(CReplaySnapshot::MakeChunk4(), 2026, 2026)[0].second, expected);
}

TEST_F(Snapshot, AQuestRecordTravelsWholeWithItsLastBytes) {
    // A record laid out by hand: its fields, then bytes 229-239 past them.
    std::vector<BYTE> record(240);
    for (std::size_t i = 0; i < record.size(); ++i) {
        // Since 13 is odd, the 240 bytes are all different, so a field read from the wrong offset
        // cannot match by chance. Byte 229 is 166 and byte 239 is 40.
        record[i] = static_cast<BYTE>(i * 13 + 5);
    }
    std::vector<BYTE> chunk = MakeWndStateChunk(3500, nullptr, 0);
    AppendWndStateChunk(chunk, MakeWndStateChunk(3510, record.data(), 240));
    AppendWndStateChunk(chunk, MakeWndStateChunk(3501, nullptr, 0));
    g_gameState.m_questList.clear();
    // The chunk is the begin entry, one record entry of 240 bytes and the end entry, so one quest
    // is expected.
    ASSERT_EQ(CReplaySnapshot::ReadChunk6(chunk), static_cast<int>(chunk.size()));
    ASSERT_EQ(g_gameState.m_questList.size(), 1u);
    const SQuestHuntEntry& quest = g_gameState.m_questList.front();
    EXPECT_EQ(quest.recordTail[0], record[229]);
    EXPECT_EQ(quest.recordTail[10], record[239]);
    // Writing the quest again must give the chunk built by hand, byte for byte. That covers the
    // fields that are not compared one by one.
    EXPECT_EQ(CReplaySnapshot::MakeChunk6(), chunk);
}

// Checks a chunk that breaks off in the middle of an entry. Both members start with known values,
// so an applied entry and an ignored one can be told apart.
TEST_F(Snapshot, AnEntryThatRunsPastTheChunkIsNotApplied) {
    g_gameState.m_accountId = 5;
    g_gameState.m_charId = 6;
    std::vector<BYTE> chunk = MakeWndStateChunk(1000, nullptr, 0);
    // The value 9, low byte first, in a whole entry for tag 1011, which fills m_charId.
    const BYTE id[4] = {9, 0, 0, 0};
    AppendWndStateChunk(chunk, MakeWndStateChunk(1011, id, 4));
    // Tag 1010 claims 4 bytes; 2 are left.
    const BYTE cut[8] = {0xF2, 0x03, 4, 0, 0, 0, 0x77, 0x77};
    chunk.insert(chunk.end(), cut, cut + sizeof(cut));
    // The cut entry does not turn the result into -1: the begin tag was right, so the reader
    // answers the chunk's full length.
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_charId, 9) << "the whole entry before it is read";
    EXPECT_EQ(g_gameState.m_accountId, 5) << "nothing of the cut entry";
}

// A quest list is replaced, not added to, unlike the item lists of chunk 8. The order matters: the
// begin tag is checked before the list is emptied, or a refused chunk would wipe the quests.
TEST_F(Snapshot, TheQuestListIsEmptiedFirstSoASecondReadAddsNothing) {
    g_gameState.m_questList = {Quest(7001, "Slimeling")};
    const std::vector<BYTE> one = CReplaySnapshot::MakeChunk6();
    // A quest with another id stands in the list before the first read, so finding only 7001
    // afterwards shows that it was removed.
    g_gameState.m_questList = {Quest(1, "Old")};
    CReplaySnapshot::ReadChunk6(one);
    CReplaySnapshot::ReadChunk6(one);
    ASSERT_EQ(g_gameState.m_questList.size(), 1u);
    EXPECT_EQ(g_gameState.m_questList.front().questId, 7001);
    EXPECT_EQ(CReplaySnapshot::ReadChunk6(CReplaySnapshot::MakeChunk7()), -1);
    EXPECT_EQ(g_gameState.m_questList.size(), 1u) << "a foreign chunk leaves the list";
    SWndStateChunkHeader header;
    // The begin entry has no data, so the first quest entry starts one header size into the chunk.
    ASSERT_TRUE(header.Read(one.data(), one.size(), SWndStateChunkHeader::kSize));
    EXPECT_EQ(header.tag, 3510);
    EXPECT_EQ(header.length, 240u);
}

TEST_F(Snapshot, TheShortCutBlocksAreClearedBeforeTheirSlotsAreCopied) {
    g_gameState.m_shortCutSlots[0] = SShortCutSlot{1, 28, 10};
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk13();
    // What the bar held before the replay is not kept where the recording had nothing.
    g_gameState.m_shortCutSlots[5] = SShortCutSlot{0, 501, 3};
    // Marks the last slot as well as slot 5, so clearing only the front part of the array would be
    // noticed.
    g_gameState.m_shortCutSlots[CGameState::kShortCutSlotCount - 1] = SShortCutSlot{0, 502, 1};
    EXPECT_EQ(CReplaySnapshot::ReadChunk13(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_shortCutSlots[0], (SShortCutSlot{1, 28, 10}));
    EXPECT_EQ(g_gameState.m_shortCutSlots[5], SShortCutSlot{});
    EXPECT_EQ(g_gameState.m_shortCutSlots[CGameState::kShortCutSlotCount - 1], SShortCutSlot{});
}

// The tags of a written chunk, begin and end tags included.
std::vector<int> TagsOf(const std::vector<BYTE>& chunk) {
    // Repeats are kept, so a tag written twice makes the result differ from the expected list.
    std::vector<int> tags;
    SWndStateChunkHeader header;
    // Takes the same steps as EntriesOf, but needs only the tags and so copies no data.
    for (std::size_t at = 0; header.Read(chunk.data(), chunk.size(), at);
         at += SWndStateChunkHeader::kSize + header.length) {
        tags.push_back(header.tag);
    }
    return tags;
}

// Tags from `first` to `last`.
std::vector<int> Range(int first, int last) {
    // Both ends are included, so Range(4010, 4016) has seven tags. A first above last gives an
    // empty list.
    std::vector<int> tags;
    for (int tag = first; tag <= last; ++tag) {
        tags.push_back(tag);
    }
    return tags;
}

// Joins the parts in the order given, without sorting or removing repeats, so a mistake in an
// expected list stays visible in the comparison.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> tags;
    for (const std::vector<int>& part : parts) {
        tags.insert(tags.end(), part.begin(), part.end());
    }
    return tags;
}

// Compares complete tag lists, so a missing, doubled, misplaced or extra tag fails. Chunk 3, for
// one, must have 92 entries: 1000, the ninety tags 1010 to 1099, and 1001. The test sets no
// members, so these tags are expected even when there is nothing special to record.
TEST_F(Snapshot, EveryTagIsWrittenInItsOrderOnce) {
    const struct {
        int id;
        std::vector<int> tags; // begin and end tags included
    } cases[] = {
        {3, Join({{1000}, Range(1010, 1099), {1001}})},
        {4, Join({{2000}, Range(2010, 2037), {2001}})},
        {7, Join({{4000}, Range(4010, 4016), {4001}})},
        {9, Join({{5000}, Range(5101, 5134), Range(5201, 5229), Range(5301, 5310), Range(5401, 5405), {5001}})},
        {10, Join({{5500}, Range(5510, 5518), {5501}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TagsOf(FindReplayChunkOwner(c.id)->write()), c.tags);
    }
}

// The members that one fact's packets fill sit at the tags the chunk tables give them:
// the side, team scores and balloon style of packets 0x2DD, 0x2DE and 0x2EF in chunk 3;
// the homunculus's points, notice values and pending command, the mercenary's record
// values and command (flags first), and the pet's level and egg index in chunk 9.
TEST_F(Snapshot, OneFactsMembersSitAtTheirTags) {
    CGameState& s = g_gameState;
    s.Reset();
    s.m_side = 2;
    s.TeamScoreA = 7;
    s.m_ownBalloonStyle = 3;
    s.m_homunHp = 250;
    s.m_homunSp = 80;
    s.m_homunValue1 = 910;
    s.m_homunValue2 = 57;
    s.m_homunExp = 9000;
    // Bit 31 is set, so the entry must carry the full 32 bits for the comparison at tag 5121 to
    // hold.
    s.m_homunAccessory = 0x80000001u;
    // One command is spread over neighbouring tags: the target 4101 is expected at 5124, the
    // second cell value 31 at 5126 and the move flag at 5127.
    s.m_homunCommand = {4101, 30, 31, 1, {0, 0}};
    s.m_homunPresent = 1;
    s.m_mercExpireTime = 1800000000u;
    s.m_mercValueA = 11;
    s.m_mercValueD = 9;
    // Uses other numbers than the homunculus's command, so 5225 and 5227 must show 4102 and 41 and
    // cannot match with the wrong companion's data.
    s.m_mercCommand = {4102, 40, 41, 1, {0, 0}};
    s.m_mercPresent = 1;
    s.m_petLevel = 12;
    s.m_petEggIndex = 14;
    // The two chunks are kept in named vectors because the cases below hold pointers to them.
    const std::vector<BYTE> character = FindReplayChunkOwner(3)->write();
    const std::vector<BYTE> companions = FindReplayChunkOwner(9)->write();
    const struct {
        const std::vector<BYTE>* chunk;
        int tag;
        std::uint32_t value;
    } cases[] = {
        {&character, 1082, 2},
        {&character, 1083, 7},
        {&character, 1085, 3},
        {&companions, 5113, 250},
        {&companions, 5115, 80},
        {&companions, 5117, 910},
        {&companions, 5118, 57},
        {&companions, 5119, 9000},
        {&companions, 5121, 0x80000001u},
        {&companions, 5124, 4101},
        {&companions, 5126, 31},
        {&companions, 5127, 1},
        {&companions, 5130, 1},
        {&companions, 5217, 1800000000u},
        {&companions, 5218, 11},
        {&companions, 5221, 9},
        {&companions, 5222, 1},
        {&companions, 5225, 4102},
        {&companions, 5227, 41},
        {&companions, 5228, 1},
        {&companions, 5302, 12},
        {&companions, 5309, 14},
    };
    for (const auto& c : cases) {
        const auto entries = EntriesOf(*c.chunk, c.tag, c.tag);
        // More than one entry is as wrong as none, and the index 0 used below needs one to be
        // there.
        ASSERT_EQ(entries.size(), 1u) << c.tag;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < entries[0].second.size(); ++i) {
            // Puts the bytes together low byte first, so 28 23 00 00 gives 9000. This holds for
            // entries of up to four bytes and accepts shorter ones, so an entry's length is not
            // tested here.
            value |= static_cast<std::uint32_t>(entries[0].second[i]) << (8 * i);
        }
        EXPECT_EQ(value, c.value) << "tag " << c.tag;
    }
}

// Shows the three answers a reader can give: -1 for a chunk it refuses, the chunk's length when
// there is no end entry, and the offset behind the end entry when there is one.
TEST_F(Snapshot, ReadersRefuseForeignChunksAndStopAtTheirEnd) {
    g_gameState.m_accountId = 5;
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk3();
    // The chunk above keeps account 5 while the state goes back to 0, so the checks below can tell
    // a refused read from an accepted one.
    g_gameState.Reset();
    EXPECT_EQ(CReplaySnapshot::ReadChunk3({}), -1);
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(CReplaySnapshot::MakeChunk7()), -1) << "another chunk's begin tag";
    EXPECT_EQ(g_gameState.m_accountId, 0);
    // Without its end entry the reader answers the length; bytes after the end are left.
    std::vector<BYTE> cut(chunk.begin(), chunk.end() - 6);
    // The 6 bytes taken off are the end entry, a bare header. Its absence is no reason to refuse
    // the chunk.
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(cut), static_cast<int>(cut.size()));
    std::vector<BYTE> longer = chunk;
    longer.insert(longer.end(), {1, 2, 3});
    // The answer is the length without the three added bytes, so a caller can tell where the chunk
    // ended inside a longer buffer.
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(longer), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_accountId, 5);
    // Chunk 11 is written as an empty buffer, which has no begin tag, so its reader answers -1
    // even for its own writer's output.
    EXPECT_EQ(CReplaySnapshot::ReadChunk11(CReplaySnapshot::MakeChunk11()), -1);
    EXPECT_TRUE(CReplaySnapshot::MakeChunk11().empty());
}

// Covers entries whose length does not match the member: a short value, a text that is too long
// and a number with extra bytes.
TEST_F(Snapshot, ShortValuesKeepTheRestAndLongTextsAreCut) {
    // The four bytes are 44 33 22 11 in memory. The 2-byte entry replaces the low two with AA BB,
    // which gives 0x1122BBAA.
    g_gameState.m_accountId = 0x11223344;
    std::vector<BYTE> chunk = MakeWndStateChunk(1000, nullptr, 0);
    const BYTE low[2] = {0xAA, 0xBB};
    AppendWndStateChunk(chunk, MakeWndStateChunk(1010, low, 2));
    AppendWndStateChunk(chunk, MakeWndStateChunk(1001, nullptr, 0));
    CReplaySnapshot::ReadChunk3(chunk);
    EXPECT_EQ(g_gameState.m_accountId, 0x1122BBAA);

    std::vector<BYTE> party = MakeWndStateChunk(4000, nullptr, 0);
    // 400 characters are well over the 259 that are kept, so the text has to be cut and the entry
    // is not dropped.
    const std::string longName(400, 'p');
    AppendWndStateChunk(party, MakeWndStateChunk(4014, longName.data(), static_cast<DWORD>(longName.size())));
    // The first four bytes make the value 1; the four nines behind them must not reach the member
    // or what lies next to it. This entry also follows tag 4014, so the reader does not depend on
    // ascending tags.
    const BYTE overlong[8] = {1, 0, 0, 0, 9, 9, 9, 9};
    AppendWndStateChunk(party, MakeWndStateChunk(4012, overlong, 8));
    AppendWndStateChunk(party, MakeWndStateChunk(4001, nullptr, 0));
    CReplaySnapshot::ReadChunk7(party);
    EXPECT_EQ(g_gameState.m_partyName.size(), 259u);
    EXPECT_EQ(g_gameState.m_partyFlags, 1);
}

// Contrasts two kinds of entry in chunk 8: slot sets overwrite from slot 0 on, while lists add to
// what is there. A caller that wants only the recorded items has to clear the lists first.
TEST_F(Snapshot, SlotSetsWithFewerRecordsFillOnlyTheFirstSlotsAndListsAppend) {
    // One item is there beforehand, so after two more are read the list must have three.
    g_gameState.m_inventory = {Item(1, 501, 1)};
    std::vector<BYTE> chunk = MakeWndStateChunk(4500, nullptr, 0);
    // Both records are written one behind the other into a single buffer, and that buffer then
    // serves as the data of several entries.
    std::vector<BYTE> two;
    Item(7, 1101, 1).WriteChunks(two);
    Item(8, 1102, 1).WriteChunks(two);
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4601, two));
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4510, two));
    // An entry of length 0 stands for an empty list and must not stop the reader, even with
    // another entry behind it.
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4515, {}));
    AppendWndStateChunk(chunk, MakeWndStateChunk(4703, nullptr, 0)); // the other end tag
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4516, two));
    // Slot 9 lies past the two records read, so it must keep item 2000 if only the first slots are
    // written.
    g_gameState.m_equipSlots[9] = Item(2, 2000, 1);
    const int end = CReplaySnapshot::ReadChunk8(chunk);
    EXPECT_GT(end, 0);
    // The result lies before the chunk's end because the entry for tag 4516 follows the end tag
    // and is not read.
    EXPECT_LT(end, static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_equipSlots[0].GetItemId(), 1101);
    EXPECT_EQ(g_gameState.m_equipSlots[1].GetItemId(), 1102);
    EXPECT_EQ(g_gameState.m_equipSlots[9].GetItemId(), 2000) << "slots past the records keep theirs";
    EXPECT_EQ(g_gameState.m_inventory.size(), 3u) << "the reader appends";
    EXPECT_TRUE(g_gameState.m_storage.empty());
    EXPECT_TRUE(g_gameState.m_cart.empty()) << "nothing after the end tag";
    // An empty list is an entry of length 0.
    g_gameState.Reset();
    const std::vector<BYTE> written = CReplaySnapshot::MakeChunk8();
    SWndStateChunkHeader header;
    std::size_t at = SWndStateChunkHeader::kSize;
    // Starts as false, so the test also fails if the writer leaves the inventory entry out instead
    // of writing it with length 0.
    bool sawEmptyInventory = false;
    while (header.Read(written.data(), written.size(), at)) {
        if (header.tag == 4510) {
            sawEmptyInventory = header.length == 0;
        }
        at += SWndStateChunkHeader::kSize + header.length;
    }
    EXPECT_TRUE(sawEmptyInventory);
}

// Covers the two forms of chunk 12, with and without the entry for tag 6511 that names the
// selected queue. Without it the reader must leave the present selection alone and not clear it.
TEST_F(Snapshot, TheEntryQueueIsSelectedByIdAndKeepsItsSelectionWithoutOne) {
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    const auto entry = [](std::uint32_t id, const char* name) {
        SEntryQueueRecord record;
        record.id = id;
        record.name = name;
        return record;
    };
    queues.AddQueue(entry(11, "first"));
    queues.AddQueue(entry(22, "second"));
    queues.m_waiting = 1;
    queues.SetFirstName("Arena");
    // Taken before a queue is selected, then again after selecting 22, so the two chunks differ by
    // the selection entry.
    const std::vector<BYTE> unselected = CReplaySnapshot::MakeChunk12();
    ASSERT_TRUE(queues.SelectQueueById(22));
    const std::vector<BYTE> selected = CReplaySnapshot::MakeChunk12();
    EXPECT_GT(selected.size(), unselected.size()) << "6511 only with a selection";

    // The old reference is dead from here on, so the rest of the test works through the new one.
    // The new manager ensures that the values found later come from the chunk.
    CEntryQueueMgr::DestroyInstance();
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr& back = *CEntryQueueMgr::GetInstance();
    // Both queues are added again by hand, so that id 22 can be found when the chunk selects it.
    back.AddQueue(entry(11, "first"));
    back.AddQueue(entry(22, "second"));
    // Selects the queue the recording did not, so 11 afterwards means the selection was left alone
    // and 22 means it was read.
    ASSERT_TRUE(back.SelectQueueById(11));
    EXPECT_EQ(CReplaySnapshot::ReadChunk12(unselected), static_cast<int>(unselected.size()));
    EXPECT_EQ(back.GetSelectedQueue()->id, 11) << "no 6511: the selection stays";
    EXPECT_EQ(back.m_waiting, 1);
    EXPECT_EQ(back.GetFirstName(), "Arena");
    EXPECT_EQ(back.GetSecondName(), "");
    CReplaySnapshot::ReadChunk12(selected);
    EXPECT_EQ(back.GetSelectedQueue()->id, 22);
}

// Pins the byte positions of two packets built from the state, since whatever reads them relies on
// these offsets.
TEST_F(Snapshot, SkillListsAndTheStatusPacketHaveTheirWireLayout) {
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x10F).empty()) << "an empty list gives no packet";
    SSkillRecord skill;
    skill.skillId = 0x1234;
    skill.kind = 4;
    skill.level = 10;
    skill.cost = 22;
    skill.range = 9;
    skill.upgradable = 1;
    // Only the homunculus's list is filled, which is the one that packet 0x235 is built from. Two
    // records are used so that the length depends on the count.
    g_gameState.m_homunSkills = {skill, skill};
    const std::vector<BYTE> packet = CReplaySnapshot::MakeSkillListPacket(0x235);
    ASSERT_EQ(packet.size(), 4u + 2 * 37u);
    EXPECT_EQ(packet[0] | packet[1] << 8, 0x235);
    // 78 is the whole packet, its 4 bytes of number and length included: 4 + 2 * 37.
    EXPECT_EQ(packet[2] | packet[3] << 8, 78);
    EXPECT_EQ(packet[4] | packet[5] << 8, 0x1234);
    // Records start at byte 4, so the first one has its kind at 2, level at 6, cost at 8 and range
    // at 10 within the record.
    EXPECT_EQ(packet[6], 4);
    EXPECT_EQ(packet[10], 10);
    EXPECT_EQ(packet[12], 22);
    EXPECT_EQ(packet[14], 9);
    // Byte 40 is offset 36 of the first record, its last byte; the second record begins at 41.
    EXPECT_EQ(packet[40], 1);
    // The homunculus's skills must not show up under other packet numbers, so these two still give
    // an empty result.
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x29D).empty());
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x111).empty());

    const std::vector<BYTE> status = CReplaySnapshot::MakeStatusPacket(2001, 55);
    ASSERT_EQ(status.size(), 29u);
    EXPECT_EQ(status[0] | status[1] << 8, 0x983);
    EXPECT_EQ(status[2] | status[3] << 8, 673);
    // Compares the low two bytes of the first argument: 2001 is 0x7D1, sent as D1 07. The second
    // argument, 55, is found at byte 17.
    EXPECT_EQ(status[4] | status[5] << 8, 2001);
    EXPECT_EQ(status[8], 1);
    EXPECT_EQ(status[17], 55);
}

TEST_F(Snapshot, ExperienceTravelsAsItsLowHalfOnly) {
    g_gameState.m_exp = 0x500000007LL;
    // The low half is all ones, which shows that it is put in without its sign: sign extension
    // would spoil the upper half.
    g_gameState.m_nextExp = 0x6FFFFFFFFLL;
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk3();
    // The upper halves now differ from the recorded ones, so the result tells which side they came
    // from: 9 from the state with 7 from the chunk gives 0x900000007.
    g_gameState.m_exp = 0x900000001LL;
    g_gameState.m_nextExp = 0x100000000LL;
    ASSERT_EQ(CReplaySnapshot::ReadChunk3(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_exp, 0x900000007LL) << "the upper half stays as the game state had it";
    EXPECT_EQ(g_gameState.m_nextExp, 0x1FFFFFFFFLL);
}

// Ties the reset to the reader: the pet job is set to -1, not 0, by the reset, and tag 5305 then
// fills that same member.
TEST_F(Snapshot, ThePlaybackResetClearsTheServerTickAndThePetJobOfTag5305) {
    g_gameState.m_serverTickBase = 1234;
    g_gameState.m_serverTickStrikes = 3;
    g_gameState.m_petJob = 1031;
    CReplaySnapshot::ResetForPlayback();
    EXPECT_EQ(g_gameState.m_serverTickBase, 0);
    EXPECT_EQ(g_gameState.m_serverTickStrikes, 0);
    EXPECT_EQ(g_gameState.m_petJob, -1);
    // Built by hand with a single value entry, so the change from -1 to 12 can only come from tag
    // 5305.
    std::vector<BYTE> chunk = MakeWndStateChunk(5000, nullptr, 0);
    const BYTE value[4] = {12, 0, 0, 0};
    AppendWndStateChunk(chunk, MakeWndStateChunk(5305, value, 4));
    AppendWndStateChunk(chunk, MakeWndStateChunk(5001, nullptr, 0));
    CReplaySnapshot::ReadChunk9(chunk);
    EXPECT_EQ(g_gameState.m_petJob, 12) << "5305 holds the value the reset sets";
}

// The order is not numeric: 23 comes first, and 21 and 17 stand before 14. The whole list is
// compared, so adding, removing or moving an owner means changing it here too.
TEST_F(Snapshot, OwnersComeInTheRecordingOrder) {
    std::vector<int> ids;
    for (const SReplayChunkOwner& owner : GetReplayChunkOwners()) {
        ids.push_back(owner.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{23, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 21, 17, 14, 15, 16, 22, 19, 18, 20}));
}

} // namespace
