#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "modes/replay/replay_snapshot.h"
#include "modes/replay_fixture.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

using replaytest::ReplayTest;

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

// Every chunk of this kind: filling the game state, the chunk's writer and reader, and
// what must come back.
struct ChunkCase {
    int id;
    std::function<void(CGameState&)> fill;
    std::function<void(const CGameState&)> check;
};

class Snapshot : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    }
    void TearDown() override {
        CEntryQueueMgr::DestroyInstance();
        ReplayTest::TearDown();
    }
};

TEST_F(Snapshot, EveryChunkRestoresWhatItsWriterTook) {
    const ChunkCase cases[] = {
        {3,
         [](CGameState& s) {
             s.m_accountId = 2001;
             s.m_charId = 150001;
             s.m_job = 4008;
             s.m_baseLevel = 99;
             s.m_ammoIndex = 12;
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_accountId, 2001);
             EXPECT_EQ(s.m_charId, 150001);
             EXPECT_EQ(s.m_job, 4008);
             EXPECT_EQ(s.m_baseLevel, 99);
             EXPECT_EQ(s.m_ammoIndex, 12);
         }},
        {4,
         [](CGameState& s) {
             s.SetHp(320);
             s.SetMaxHp(400);
             s.SetSp(12);
             s.SetMaxSp(90);
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.GetHp(), 320);
             EXPECT_EQ(s.GetMaxHp(), 400);
             EXPECT_EQ(s.GetSp(), 12);
             EXPECT_EQ(s.GetMaxSp(), 90);
         }},
        {7,
         [](CGameState& s) {
             s.m_partyFlags = 1;
             s.m_partyName = "Crew";
             s.m_partyList = {Member(10, "Ann"), Member(20, "Bo")};
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_partyFlags, 1);
             EXPECT_EQ(s.m_partyName, "Crew");
             ASSERT_EQ(s.m_partyList.size(), 2u);
             EXPECT_EQ(s.m_partyList.back().name, "Bo");
             EXPECT_EQ(s.m_partyList.back().accountId, 20);
             EXPECT_EQ(s.m_partyList.back().charId, 21);
             EXPECT_EQ(s.m_partyList.back().mapName, "lakeside.rsw");
             EXPECT_EQ(s.m_partyList.back().colour, 0xFF00FFu);
         }},
        {8,
         [](CGameState& s) {
             s.m_myTradeZell = 500;
             s.m_partnerTradeZell = 700;
             s.m_inventory = {Item(2, 501, 5), Item(3, 1201, 1)};
             s.m_cart = {Item(9, 512, 40)};
             s.m_vendingPurchaseSent = {Item(4, 909, 2)};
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
         }},
        {10,
         [](CGameState& s) {
             s.m_memorialDunWndX = 40;
             s.m_memorialDunWndY = 60;
             s.m_memorialDunName = "Sealed Shrine";
         },
         [](const CGameState& s) {
             EXPECT_EQ(s.m_memorialDunWndX, 40);
             EXPECT_EQ(s.m_memorialDunWndY, 60);
             EXPECT_EQ(s.m_memorialDunName, "Sealed Shrine");
         }},
        {13,
         [](CGameState& s) {
             s.m_shortCutSlots[0] = SShortCutSlot{1, 28, 10};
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
        SCOPED_TRACE(c.id);
        g_gameState.Reset();
        c.fill(g_gameState);
        const SReplayChunkOwner* owner = FindReplayChunkOwner(c.id);
        ASSERT_NE(owner, nullptr);
        const std::vector<BYTE> chunk = owner->write();
        g_gameState.Reset();
        EXPECT_EQ(owner->read(chunk), static_cast<int>(chunk.size()));
        c.check(g_gameState);
    }
}

TEST_F(Snapshot, ReadersRefuseForeignChunksAndStopAtTheirEnd) {
    g_gameState.m_accountId = 5;
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk3();
    g_gameState.Reset();
    EXPECT_EQ(CReplaySnapshot::ReadChunk3({}), -1);
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(CReplaySnapshot::MakeChunk7()), -1) << "another chunk's begin tag";
    EXPECT_EQ(g_gameState.m_accountId, 0);
    // Without its end entry the reader answers the length; bytes after the end are left.
    std::vector<BYTE> cut(chunk.begin(), chunk.end() - 6);
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(cut), static_cast<int>(cut.size()));
    std::vector<BYTE> longer = chunk;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ(CReplaySnapshot::ReadChunk3(longer), static_cast<int>(chunk.size()));
    EXPECT_EQ(g_gameState.m_accountId, 5);
    EXPECT_EQ(CReplaySnapshot::ReadChunk11(CReplaySnapshot::MakeChunk11()), -1);
    EXPECT_TRUE(CReplaySnapshot::MakeChunk11().empty());
}

TEST_F(Snapshot, ShortValuesKeepTheRestAndLongTextsAreCut) {
    g_gameState.m_accountId = 0x11223344;
    std::vector<BYTE> chunk = MakeWndStateChunk(1000, nullptr, 0);
    const BYTE low[2] = {0xAA, 0xBB};
    AppendWndStateChunk(chunk, MakeWndStateChunk(1010, low, 2));
    AppendWndStateChunk(chunk, MakeWndStateChunk(1001, nullptr, 0));
    CReplaySnapshot::ReadChunk3(chunk);
    EXPECT_EQ(g_gameState.m_accountId, 0x1122BBAA);

    std::vector<BYTE> party = MakeWndStateChunk(4000, nullptr, 0);
    const std::string longName(400, 'p');
    AppendWndStateChunk(party, MakeWndStateChunk(4014, longName.data(), static_cast<DWORD>(longName.size())));
    const BYTE overlong[8] = {1, 0, 0, 0, 9, 9, 9, 9};
    AppendWndStateChunk(party, MakeWndStateChunk(4012, overlong, 8));
    AppendWndStateChunk(party, MakeWndStateChunk(4001, nullptr, 0));
    CReplaySnapshot::ReadChunk7(party);
    EXPECT_EQ(g_gameState.m_partyName.size(), 259u);
    EXPECT_EQ(g_gameState.m_partyFlags, 1);
}

TEST_F(Snapshot, SlotSetsWithFewerRecordsFillOnlyTheFirstSlotsAndListsAppend) {
    g_gameState.m_inventory = {Item(1, 501, 1)};
    std::vector<BYTE> chunk = MakeWndStateChunk(4500, nullptr, 0);
    std::vector<BYTE> two;
    Item(7, 1101, 1).WriteChunks(two);
    Item(8, 1102, 1).WriteChunks(two);
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4601, two));
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4510, two));
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4515, {}));
    AppendWndStateChunk(chunk, MakeWndStateChunk(4703, nullptr, 0)); // the other end tag
    AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(4516, two));
    g_gameState.m_equipSlots[9] = Item(2, 2000, 1);
    const int end = CReplaySnapshot::ReadChunk8(chunk);
    EXPECT_GT(end, 0);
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
    bool sawEmptyInventory = false;
    while (header.Read(written.data(), written.size(), at)) {
        if (header.tag == 4510) {
            sawEmptyInventory = header.length == 0;
        }
        at += SWndStateChunkHeader::kSize + header.length;
    }
    EXPECT_TRUE(sawEmptyInventory);
}

TEST_F(Snapshot, TheEntryQueueIsSelectedByIdAndKeepsItsSelectionWithoutOne) {
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    queues.AddQueue({11, "first"});
    queues.AddQueue({22, "second"});
    queues.m_waiting = 1;
    queues.SetFirstName("Arena");
    const std::vector<BYTE> unselected = CReplaySnapshot::MakeChunk12();
    ASSERT_TRUE(queues.SelectQueueById(22));
    const std::vector<BYTE> selected = CReplaySnapshot::MakeChunk12();
    EXPECT_GT(selected.size(), unselected.size()) << "6511 only with a selection";

    CEntryQueueMgr::DestroyInstance();
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr& back = *CEntryQueueMgr::GetInstance();
    back.AddQueue({11, "first"});
    back.AddQueue({22, "second"});
    ASSERT_TRUE(back.SelectQueueById(11));
    EXPECT_EQ(CReplaySnapshot::ReadChunk12(unselected), static_cast<int>(unselected.size()));
    EXPECT_EQ(back.GetSelectedQueue()->id, 11) << "no 6511: the selection stays";
    EXPECT_EQ(back.m_waiting, 1);
    EXPECT_EQ(back.GetFirstName(), "Arena");
    EXPECT_EQ(back.GetSecondName(), "");
    CReplaySnapshot::ReadChunk12(selected);
    EXPECT_EQ(back.GetSelectedQueue()->id, 22);
}

TEST_F(Snapshot, SkillListsAndTheStatusPacketHaveTheirWireLayout) {
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x10F).empty()) << "an empty list gives no packet";
    SSkillRecord skill;
    skill.skillId = 0x1234;
    skill.kind = 4;
    skill.level = 10;
    skill.cost = 22;
    skill.range = 9;
    skill.upgradable = 1;
    g_gameState.m_homunSkills = {skill, skill};
    const std::vector<BYTE> packet = CReplaySnapshot::MakeSkillListPacket(0x235);
    ASSERT_EQ(packet.size(), 4u + 2 * 37u);
    EXPECT_EQ(packet[0] | packet[1] << 8, 0x235);
    EXPECT_EQ(packet[2] | packet[3] << 8, 78);
    EXPECT_EQ(packet[4] | packet[5] << 8, 0x1234);
    EXPECT_EQ(packet[6], 4);
    EXPECT_EQ(packet[10], 10);
    EXPECT_EQ(packet[12], 22);
    EXPECT_EQ(packet[14], 9);
    EXPECT_EQ(packet[40], 1);
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x29D).empty());
    EXPECT_TRUE(CReplaySnapshot::MakeSkillListPacket(0x111).empty());

    const std::vector<BYTE> status = CReplaySnapshot::MakeStatusPacket(2001, 55);
    ASSERT_EQ(status.size(), 29u);
    EXPECT_EQ(status[0] | status[1] << 8, 0x983);
    EXPECT_EQ(status[2] | status[3] << 8, 673);
    EXPECT_EQ(status[4] | status[5] << 8, 2001);
    EXPECT_EQ(status[8], 1);
    EXPECT_EQ(status[17], 55);
}

TEST_F(Snapshot, ThePlaybackResetClearsTheServerTick) {
    g_gameState.m_serverTickBase = 1234;
    g_gameState.m_serverTickStrikes = 3;
    CReplaySnapshot::ResetForPlayback();
    EXPECT_EQ(g_gameState.m_serverTickBase, 0);
    EXPECT_EQ(g_gameState.m_serverTickStrikes, 0);
}

TEST_F(Snapshot, OwnersComeInTheRecordingOrder) {
    std::vector<int> ids;
    for (const SReplayChunkOwner& owner : GetReplayChunkOwners()) {
        ids.push_back(owner.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 19, 18, 20}));
    EXPECT_EQ(FindReplayChunkOwner(14), nullptr);
}

} // namespace
