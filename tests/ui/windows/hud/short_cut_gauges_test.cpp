// Cool-down gauges over the short-cut bar and the quick slots: a skill delay arriving
// through its packet, the shared cool-downs, rows that are not shown, ended cool-downs,
// gauges that follow a dropped skill, and the replay clock.
#include <gtest/gtest.h>

#include <set>

#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "short_cut_fixture.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"

namespace {

using shortcuttest::ShortCutTest;

// Puts skills into slots, starts cool-downs through a packet or directly in
// g_gameState.m_skillDelays, and draws both bars to see which gauges appear. Drawing does the
// work: it gives a running entry its gauges, queues those of visible slots with the cool-down
// manager and drops entries that have ended. A test therefore calls DrawBars before it looks at an
// entry's gauge lists, and looks the entry up again afterwards.
constexpr std::uint8_t kSkill = 1;

class ShortCutGaugeTest : public ShortCutTest {
protected:
    // The replay state and the playback flag are global, so they are reset here; left set, they
    // would put later tests on the replay clock.
    void TearDown() override {
        GetReplayMgr()->SetState(REPLAY_IDLE);
        g_isReplayPlayback = 0;
        ShortCutTest::TearDown();
    }
    // Draws both bars; the gauges the manager queued.
    static std::size_t DrawBars() {
        CCooltimerMgr* manager = CCooltimerMgr::GetInstance();
        // The manager's count also holds what earlier draws queued, so only the difference belongs
        // to this call.
        const std::size_t before = manager->WindowPrimitiveCount();
        if (UIWindow* bar = g_windowMgr.GetWindow(WID_SHORTCUTWND)) {
            bar->OnDraw();
        }
        if (UIWindow* slots = g_windowMgr.GetWindow(WID_QUIKSLOTWND)) {
            slots->OnDraw();
        }
        return manager->WindowPrimitiveCount() - before;
    }
    static std::set<int> Keys(const std::vector<CCooltimeGauge>& gauges) {
        std::set<int> keys;
        for (const CCooltimeGauge& gauge : gauges) {
            keys.insert(gauge.m_key);
        }
        return keys;
    }
};

TEST_F(ShortCutGaugeTest, ASkillDelayPacketDrawsOverBothBarsUntilItEnds) {
    testsupport::DispatchHarness harness;
    UseScript(shortcuttest::kSkillScript);
    Learn(28, 5);
    Put(4, kSkill, 28, 5);
    // Quick slots live in the same table from kFirstTableSlot on; their gauges are keyed by the
    // position within the bar, here 1.
    Put(UIQuikSlotWnd::kFirstTableSlot + 1, kSkill, 28, 5);
    Bar();
    UIQuikSlotWnd* slots = QuickSlots();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetSlots()[1], (SShortCutSlot{kSkill, 28, 5}));
    EXPECT_EQ(DrawBars(), 0u) << "nothing runs yet";
    // The packet carries the skill id, then the duration: skill 28 for 5000 ms.
    harness.Arrive(testsupport::PacketBuilder(0x43D).U16(28).U32(5000).Build());
    harness.Dispatch();
    ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u);
    EXPECT_EQ(DrawBars(), 2u) << "one gauge over each bar";
    // This reference points into m_skillDelays and must not be used after the draw that removes
    // the entry.
    const SSkillDelayInfo& entry = g_gameState.m_skillDelays[0];
    EXPECT_EQ(Keys(entry.shortCutGauges), std::set<int>{4});
    EXPECT_EQ(Keys(entry.quickSlotGauges), std::set<int>{1});
    EXPECT_EQ(entry.shortCutGauges[0].m_xOffset, 5 + 4 * 29);
    EXPECT_EQ(entry.quickSlotGauges[0].m_xOffset, 34);
    // The end time itself counts as over: at 4999 ms the gauges are still drawn, at 5000 ms they
    // are gone.
    harness.Now() += 4999;
    EXPECT_EQ(DrawBars(), 2u);
    harness.Now() += 1;
    EXPECT_EQ(DrawBars(), 0u);
    EXPECT_TRUE(g_gameState.m_skillDelays.empty()) << "an ended cool-down is dropped";
}

TEST_F(ShortCutGaugeTest, SharedCoolDownsCoverTheirSkillsAndHiddenRowsDrawNoGauge) {
    Learn(28, 5);
    Learn(5, 3);
    SSkillRecord homun;
    homun.valid = 1;
    homun.skillId = 8001;
    homun.level = 2;
    g_gameState.m_homunSkills.push_back(homun);
    Put(0, kSkill, 28, 5);
    Put(1, kSkill, 5, 3);
    Put(2, kSkill, 8001, 2);
    // With one row showing, slot 9 gets no gauge, so the first draw gives two shared gauges and
    // one companion gauge, three in all.
    Put(9, kSkill, 5, 3); // row 1
    Bar();
    StartDelay(shortcut::kSharedDelayId, 3000);
    StartDelay(shortcut::kCompanionDelayId, 3000);
    EXPECT_EQ(DrawBars(), 3u);
    EXPECT_EQ(Keys(Delay(shortcut::kSharedDelayId)->shortCutGauges), (std::set<int>{0, 1}));
    EXPECT_EQ(Keys(Delay(shortcut::kCompanionDelayId)->shortCutGauges), std::set<int>{2});
    // With two rows the second row's skill gets its gauge too.
    Bar(2);
    EXPECT_EQ(DrawBars(), 4u);
    EXPECT_EQ(Keys(Delay(shortcut::kSharedDelayId)->shortCutGauges), (std::set<int>{0, 1, 9}));
    // Back to one row: the gauge below stays with its entry but is not drawn.
    Bar(1);
    EXPECT_EQ(DrawBars(), 3u);
}

TEST_F(ShortCutGaugeTest, ADroppedSkillTakesItsGaugeAlongAndDisplacesAnotherCoolDown) {
    Learn(28, 5);
    Learn(5, 3);
    // The chosen level 1 differs from the dragged level 5, so the slot check below shows that the
    // drop keeps the dragged level.
    g_gameState.SetSkillUseLevel(28, 1);
    InGameMode([&](CGameMode& mode) {
        Put(0, kSkill, 28, 5);
        Put(5, kSkill, 5, 3);
        UIShortCutWnd* bar = Bar();
        StartDelay(28, 4000);
        StartDelay(5, 4000);
        // The entries start without gauges; this draw creates the ones that the drop then moves
        // and removes.
        DrawBars();
        ASSERT_EQ(Keys(Delay(5)->shortCutGauges), std::set<int>{5});
        mode.BeginSkillDrag(shortcut::kFromShortCut, 28, "SK_28", 5, 0);
        // The bar stands at x 100 and slot 5 starts 5 + 5 * 29 = 150 into it, so x 255 lands 5
        // pixels inside that slot.
        g_windowMgr.DropAt(100 + 5 * 29 + 10, 310, &mode.m_drag);
        EXPECT_EQ(bar->GetSlots()[5], (SShortCutSlot{kSkill, 28, 5}));
        // A single gauge means the one from slot 0 was moved, not copied.
        ASSERT_EQ(Delay(28)->shortCutGauges.size(), 1u);
        EXPECT_EQ(Delay(28)->shortCutGauges[0].m_key, 5);
        EXPECT_EQ(Delay(28)->shortCutGauges[0].m_xOffset, 5 + 5 * 29);
        EXPECT_TRUE(Delay(5)->shortCutGauges.empty()) << "the skill that stood there took its gauge away";
        // From the skill list: a new gauge for the running cool-down.
        mode.BeginSkillDrag(3, 28, "SK_28", 2, -1);
        g_windowMgr.DropAt(100 + 7 * 29 + 10, 310, &mode.m_drag);
        // No draw comes between the drop and this check, so the drop itself adds the gauge for
        // slot 7.
        EXPECT_EQ(Keys(Delay(28)->shortCutGauges), (std::set<int>{5, 7}));
    });
}

TEST_F(ShortCutGaugeTest, DuringAReplayTheCoolDownsRunByTheReplayClock) {
    Learn(28, 5);
    Put(0, kSkill, 28, 5);
    Bar();
    StartDelay(28, 2000); // by the client clock: running for 2 s
    GetReplayMgr()->SetState(REPLAY_PLAY_STOP);
    g_isReplayPlayback = 1;
    // The entry ends 2000 ms after the client clock's present time; the replay clock stands 5000
    // ms after it, so the entry is already over.
    GetReplayMgr()->m_playClock = m_clock.Now() + 5000;
    EXPECT_EQ(DrawBars(), 0u);
    EXPECT_TRUE(g_gameState.m_skillDelays.empty()) << "ended on the replay clock";
    GetReplayMgr()->m_playClock = 1000;
    SSkillDelayInfo entry;
    entry.skillId = 28;
    entry.duration = 3000;
    // Ending at 3000 with a duration of 3000, the cool-down began at 0 and has 2000 ms left at
    // replay time 1000.
    entry.endTime = 3000;
    g_gameState.m_skillDelays.push_back(entry);
    EXPECT_EQ(DrawBars(), 1u);
}

} // namespace
