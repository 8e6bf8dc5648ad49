// The effect manager's type registry: the fixed table, the hat effects from the scripts,
// and a table that cannot be registered.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "effects/particles/animated_emitter_effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/evils_paw_effect.h"
#include "effects/particles/ez2str_effect.h"
#include "effects/particles/smoke_effect.h"
#include "effects/scoped_script.h"
#include "support/message_box_recorder.h"
#include "support/recording_effect.h"

namespace fxtest {
namespace {

// Allocators that count how many of them exist.
int g_liveAllocators = 0;

// The counter rises in the constructor and falls in the overriding destructor, so it returns to 0
// only when each allocator made for a table has been deleted again, also when that happens through
// a CAllocator pointer.
class CountedAllocator : public CEffectAllocator<testsupport::RecordingEffect> {
public:
    CountedAllocator() { ++g_liveAllocators; }
    ~CountedAllocator() override { --g_liveAllocators; }
};

CAllocator* MakeCounted() { return new CountedAllocator; }

class EffectRegistry : public ::testing::Test {
protected:
    // The instance and the type table are static and outlive the fixture, so a table set by one
    // test would reach the next. An empty optional withdraws the override, while an empty span
    // would count as a table without rows, which is how the hat test uses it.
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        CEffectMgr::SetTypeTable(std::nullopt);
    }
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(EffectRegistry, TheFixedTableRegistersItsTypesAndNothingBetween) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    const CEffectMgr& mgr = *CEffectMgr::GetInstance();
    int registered = 0;
    for (int type = 0; type <= CEffectMgr::kHatTypeBase; ++type) {
        registered += mgr.IsRegisteredType(type) ? 1 : 0;
    }
    // Every fixed id of the table (the hat effects start above 2344).
    EXPECT_EQ(registered, 264);
    const struct {
        int type;
        bool (*isClass)(const CEffect*);
    } placed[] = {
        {44, [](const CEffect* e) { return dynamic_cast<const CSmokeEffect*>(e) != nullptr; }},
        {974, [](const CEffect* e) { return dynamic_cast<const CEmitterEffect*>(e) != nullptr; }},
        {1039, [](const CEffect* e) { return dynamic_cast<const CEvilsPawEffect*>(e) != nullptr; }},
        {1073, [](const CEffect* e) { return dynamic_cast<const CAnimatedEmitterEffect*>(e) != nullptr; }},
    };
    for (const auto& row : placed) {
        // CreateByType hands over an effect that was not launched and that the caller must delete.
        // These four classes already carry their id in m_type at this point, unlike the
        // CEZ2STREffect made below.
        CEffect* made = CEffectMgr::GetInstance()->CreateByType(row.type);
        EXPECT_TRUE(row.isClass(made)) << row.type;
        EXPECT_EQ(made->m_type, row.type);
        delete made;
    }
    for (const int type : {141, 1244, 1253, 1607, 1616}) {
        EXPECT_TRUE(mgr.IsRegisteredType(type)) << type;
    }
    // These ids lie in gaps between registered ones, such as 1254 right after 1253. 2345 would be
    // the first hat id, but no script gives a hat table size in this test.
    for (const int type : {1065, 1091, 1092, 1254, 1594, 1610, 2345}) {
        EXPECT_FALSE(mgr.IsRegisteredType(type)) << type;
    }
    CEffect* effect = CEffectMgr::GetInstance()->CreateByType(1244);
    EXPECT_NE(dynamic_cast<CEZ2STREffect*>(effect), nullptr);
    EXPECT_EQ(effect->m_type, -1) << "the launch sets the type";
    delete effect;
    EXPECT_EQ(CEffectMgr::GetInstance()->CreateByType(1254), nullptr);
}

TEST_F(EffectRegistry, ATableWithAnIdTwiceFailsAndLeavesNothing) {
    // The first row covers 10, 11 and 12, so the third row repeats 12. By then 20 is registered,
    // and the row for 30 comes after the clash.
    const SEffectTypeRow rows[] = {
        {10, 12, MakeCounted}, {20, 20, MakeCounted}, {12, 12, MakeCounted}, {30, 30, MakeCounted}};
    CEffectMgr::SetTypeTable(std::span<const SEffectTypeRow>(rows));
    EXPECT_FALSE(CEffectMgr::CreateInstance());
    EXPECT_EQ(CEffectMgr::GetInstance(), nullptr);
    EXPECT_EQ(g_liveAllocators, 0);

    // CreateInstance keeps nothing after a failure, so a manager built directly is the way to see
    // how far registration came.
    CEffectMgr partial;
    EXPECT_FALSE(partial.IsOk());
    EXPECT_TRUE(partial.IsRegisteredType(20));
    EXPECT_FALSE(partial.IsRegisteredType(30)) << "registration stops at the refused id";
}

TEST_F(EffectRegistry, HatTypesFollowTheScriptsTableSize) {
    CEffectMgr::SetTypeTable(std::span<const SEffectTypeRow>());
    const struct {
        const char* script;
        int lastRegistered; // 0: none
        bool box;
    } cases[] = {
        {"function GetTableSizeForC(name) if name == 'hatEffectTable' then return 3 end end", 2347, false},
        {"function GetTableSizeForC(name) return 0 end", 0, false},
        {"function GetTableSizeForC(name) return -4 end", 0, false},
        {"function GetTableSizeForC(name) error('no table') end", 0, true},
        {"function GetTableSizeForC(name) return 57700 end", CEffectMgr::kMaxType, false},
    };
    // A table size of n registers 2345 up to 2344 + n, so size 3 ends at 2347. Zero, a negative
    // size and a script error register no hat id, and 57700 stops at kMaxType. Only the script
    // error shows a message box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        m_boxes.Clear();
        ScopedScript script(c.script);
        ASSERT_TRUE(CEffectMgr::CreateInstance()) << "a failing script call fails nothing";
        const CEffectMgr& mgr = *CEffectMgr::GetInstance();
        EXPECT_EQ(mgr.IsRegisteredType(2345), c.lastRegistered != 0);
        if (c.lastRegistered != 0) {
            EXPECT_TRUE(mgr.IsRegisteredType(c.lastRegistered));
        }
        EXPECT_FALSE(mgr.IsRegisteredType(c.lastRegistered != 0 ? c.lastRegistered + 1 : 2345));
        EXPECT_FALSE(mgr.IsRegisteredType(2344));
        EXPECT_EQ(!m_boxes.Boxes().empty(), c.box);
        // The table size is read while the instance is created, so each case needs a new instance
        // made under its own script.
        CEffectMgr::DestroyInstance();
    }
}

} // namespace
} // namespace fxtest
