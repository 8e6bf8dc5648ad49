/*
 * Drives CItem through its entry message, its fall, its glint and its pick box. The record from
 * ItemEntry travels as a pointer inside a message parameter, and time moves through the fixture's
 * clock in ticks of 24 ms, so the results do not depend on real time. The test that needs a ground
 * height runs inside a generated map; the others do without.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "actor_msg_fixture.h"
#include "actors/item.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

constexpr DWORD kTickMs = 24;

SGroundItemEntryRecord ItemEntry(const char* idText, int dropFlag) {
    SGroundItemEntryRecord record{};
    // strncpy adds no terminator when the text fills the field; the short ids used here are ended
    // by the zeroed record.
    std::strncpy(record.itemIdText, idText, sizeof(record.itemIdText));
    record.objectId = 4000;
    record.cellX = 20;
    record.cellY = 20;
    record.subX = 8;
    record.subY = 8;
    record.dropFlag = dropFlag;
    record.amount = 3;
    record.identified = 1;
    // More than a byte holds, so the item's byte keeps the low part: 0x1FF becomes 0xFF.
    record.extra = 0x1FF;
    return record;
}

class ItemTest : public ActorMsgTest {
protected:
    // The map files must be written before the game mode starts, as it loads testmap.rsw on the
    // way in. The ASSERT leaves just the lambda, so body is skipped when the map did not load.
    void InMap(const std::function<void(CGameMode&)>& body) {
        for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        actortest::InGameMode(
            [&](CGameMode& mode) {
                ASSERT_TRUE(mode.IsMapLoaded());
                body(mode);
            },
            "testmap.rsw");
    }
};

TEST_F(ItemTest, ADroppedItemRisesFromFifteenBelowTheGroundAndLandsAfterEighteenTicks) {
    InMap([&](CGameMode& mode) {
        auto* item = new CItem;
        mode.GetWorld()->objects.push_back(item);
        SGroundItemEntryRecord record = ItemEntry("501", 1);
        item->SendMsg(nullptr, AM_ENTRY_SPAWN, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        const float ground = mode.GetWorld()->attr->GetHeight(item->m_pos.x, item->m_pos.z);
        EXPECT_FLOAT_EQ(item->m_pos.y, ground - 15.0f);
        EXPECT_EQ(item->m_falling, 1);
        EXPECT_EQ(item->m_itemId, 501);
        EXPECT_EQ(item->m_itemIdShort, 501);
        EXPECT_EQ(item->m_objectId, 4000);
        EXPECT_EQ(item->m_extraByte, 0xFF);
        float x = 0.0f;
        float z = 0.0f;
        mode.SubCellToWorld(20, 20, 8, 8, &x, &z);
        EXPECT_FLOAT_EQ(item->m_pos.x, x);

        // The steps add up: 5 + 12 = 17 ticks is 408 ms, still falling, and one more makes 18, or
        // 432 ms, when the item rests at the ground height.
        m_clock.Advance(5 * kTickMs);
        mode.GetWorld()->OnProcess();
        EXPECT_LT(item->m_pos.y, ground - 15.0f) << "first it rises (heights grow downwards)";
        m_clock.Advance(12 * kTickMs);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(item->m_falling, 1) << "still falling after 17 ticks";
        m_clock.Advance(kTickMs);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(item->m_falling, 0);
        EXPECT_FLOAT_EQ(item->m_pos.y, ground);

        auto* still = new CItem;
        // Both records name the same cell and sub-cell, so the ground height of the first item
        // also fits the second, whose drop flag of 0 leaves it lying there from the start.
        mode.GetWorld()->objects.push_back(still);
        SGroundItemEntryRecord flat = ItemEntry("502", 0);
        still->SendMsg(nullptr, AM_ENTRY_SPAWN, reinterpret_cast<std::intptr_t>(&flat), 0, 0, 0);
        EXPECT_EQ(still->m_falling, 0);
        EXPECT_FLOAT_EQ(still->m_pos.y, ground);
    });
}

TEST_F(ItemTest, OnlyTheEntryMessageChangesAnItemAndAnUnterminatedIdStaysInItsField) {
    actortest::InGameMode([&](CGameMode&) {
        CItem item;
        item.SendMsg(nullptr, AM_ENTRY_STAND, 0, 0, 0, 0);
        item.SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>("x"), 0, 0, 0);
        EXPECT_EQ(item.m_itemId, 0);
        EXPECT_TRUE(item.m_name.empty());
        item.SendMsg(nullptr, AM_ENTRY_SPAWN, 0, 0, 0, 0);
        EXPECT_EQ(item.m_itemId, 0) << "a null record is skipped";

        SGroundItemEntryRecord record = ItemEntry("", 0);
        // memset fills the last byte too, so the text has no end mark inside its field.
        std::memset(record.itemIdText, '7', sizeof(record.itemIdText));
        item.SendMsg(nullptr, AM_ENTRY_SPAWN, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(item.m_objectId, 4000);
    });
}

TEST_F(ItemTest, TheGlintShowsTwoTicksInEveryNinetyTwo) {
    CItem item;
    for (int tick = 0; tick < 184; ++tick) {
        // The clock stands still and the creation time moves back, giving the item an age of 0 to
        // 183 ticks. That covers two rounds, with glints at ticks 90, 91, 182 and 183.
        item.m_createTime = m_clock.Now() - static_cast<DWORD>(tick) * kTickMs;
        item.OnProcess();
        const int phase = tick % 92;
        EXPECT_EQ(item.m_isGlinting, phase == 90 || phase == 91 ? 1 : 0) << tick;
    }
}

TEST_F(ItemTest, ASmallItemStillGetsAClickableBoxOfTheMinimumSize) {
    g_actorPickNode.Build(0, RECT{0, 0, 640, 480});
    CItem item;
    item.m_objectId = 4001;
    CScreenBox box;
    // A box of 4 by 6 pixels grows to 34 by 34 and is hit at its own centre, (102, 203). The depth
    // of 0.5 comes back as 300.5.
    box.minX = 100.0f;
    box.maxX = 104.0f;
    box.minY = 200.0f;
    box.maxY = 206.0f;
    box.depth = 0.5f;
    item.AddPickingInfo(box, 102.0f, 206.0f);
    const PickingInfo* picked = g_actorPickNode.Pick(102.0f, 203.0f);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->id, 4001);
    EXPECT_EQ(picked->kind, 1) << "the game mode's pick kind of a ground item";
    EXPECT_EQ(picked->job, CItem::kPickJob);
    EXPECT_FLOAT_EQ(picked->right - picked->left, 34.0f);
    EXPECT_FLOAT_EQ(picked->bottom - picked->top, 34.0f);
    EXPECT_FLOAT_EQ(picked->depthA, 300.5f);

    CItem unpickable;
    unpickable.m_isPickable = 0;
    unpickable.m_objectId = 4002;
    unpickable.AddPickingInfo(box, 300.0f, 300.0f);
    EXPECT_EQ(unpickable.m_screenX, 300) << "the screen point is kept either way";
}

} // namespace
