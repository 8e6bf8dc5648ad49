// Skill cool-downs, the skill choice list and the target selection notices through the
// dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "../notices/notice_fixture.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/game_packet_routes.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// The skill most tests here cool down. PlaceOnBars puts it on three slots, while skill 12 stays
// off the bars to show what happens without a slot.
constexpr int kSkill = 28;

// Only the first two arguments are kept. The defaulted comparison is what lets EXPECT_EQ compare
// whole message lists, order included.
struct SWindowMsg {
    int message;
    std::intptr_t a, b;
    bool operator==(const SWindowMsg&) const = default;
};

// A window that keeps the messages it is sent.
class RecordingWindow : public UIWindow {
public:
    // Only these three messages are noted, so other traffic to the window cannot upset the exact
    // comparisons. Everything still goes on to UIWindow, so the window behaves as usual.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        if (message == 27 || message == 31 || message == UIM_SETRESULTMSG) {
            messages.push_back({message, a, b});
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<SWindowMsg> messages;
};

// Returns a copy. A window that is not open and one of another class both give an empty list,
// because dynamic_cast yields null for either; an empty result therefore does not prove that a
// window exists.
std::vector<SWindowMsg> MessagesOf(int windowId) {
    auto* window = dynamic_cast<RecordingWindow*>(g_windowMgr.GetWindow(windowId));
    return window != nullptr ? window->messages : std::vector<SWindowMsg>{};
}

// The single duration serves as both the remaining and the total time: 5000 is expected to give an
// end 5000 ms from now and a duration of 5000.
std::vector<BYTE> Delay(int skill, std::uint32_t duration) {
    return PacketBuilder(0x43D).U16(static_cast<std::uint16_t>(skill)).U32(duration).Build();
}

// The remaining time comes before the total here, the reverse of the entries in DelayList985.
// Swapping them would turn an elapsed time of 6000 - 1500 = 4500 into a negative one.
std::vector<BYTE> CoolDown(int skill, std::uint32_t remaining, std::uint32_t total) {
    return PacketBuilder(0xA3A).U16(static_cast<std::uint16_t>(skill)).U32(remaining).U32(total).Build();
}

struct SListEntry {
    int skill;
    std::uint32_t total;
    std::uint32_t remaining;
};
// Each entry takes 10 bytes (2 + 4 + 4) after a 4-byte header, with the total before the remaining
// time.
std::vector<BYTE> DelayList985(const std::vector<SListEntry>& entries) {
    PacketBuilder b(0x985, true);
    for (const SListEntry& e : entries) {
        b.U16(static_cast<std::uint16_t>(e.skill)).U32(e.total).U32(e.remaining);
    }
    return b.Build();
}

// Both offsets are derived from the key, so ExpectGauge can tell from the key alone whether a
// gauge took its position from the right slot: key 3 must give 6 and 9.
void Place(std::vector<SSkillSlotPlacement>& slots, int skill, int key) {
    slots.push_back({skill, key, key * 2, key * 3});
}

// Each test feeds packets to a game mode and then reads the cool-down entries and their gauges
// from the global g_gameState. Bars must be filled before a packet is fed when gauges are
// expected, since the expected gauges follow the slots in place at that moment.
class SkillDelayPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        NoticeTest::TearDown();
    }
    // g_gameState outlives a test, so these lists are emptied both before and after each one.
    // Leftover entries would change the counts, and leftover slots would add gauges.
    static void Reset() {
        g_gameState.m_skillDelays.clear();
        g_gameState.m_shortCutSkillSlots.clear();
        g_gameState.m_quickSlotSkillSlots.clear();
    }
    // The skill on short-cut slots 1 and 2 and quick slot 3; another skill on slot 4.
    static void PlaceOnBars() {
        // The other skill goes in first, so code that took the first slot without comparing skill
        // ids would produce a gauge with key 4.
        Place(g_gameState.m_shortCutSkillSlots, 99, 4);
        Place(g_gameState.m_shortCutSkillSlots, kSkill, 1);
        Place(g_gameState.m_shortCutSkillSlots, kSkill, 2);
        Place(g_gameState.m_quickSlotSkillSlots, kSkill, 3);
    }
    // The elapsed argument is the part of the cool-down already spent when the packet arrives,
    // total minus remaining: 10000 - 4000 = 6000. The start time stays the arrival time and is not
    // moved back.
    static void ExpectGauge(const CCooltimeGauge& gauge, int key, std::uint32_t duration, DWORD start, int elapsed) {
        EXPECT_EQ(gauge.m_key, key);
        EXPECT_EQ(gauge.m_xOffset, key * 2);
        EXPECT_EQ(gauge.m_yOffset, key * 3);
        EXPECT_EQ(gauge.m_duration, duration);
        EXPECT_EQ(gauge.m_startTime, static_cast<int>(start));
        EXPECT_EQ(gauge.m_elapsedOffset, elapsed);
        EXPECT_EQ(gauge.m_direction, 0);
    }
};

TEST_F(SkillDelayPackets, OneSkillDelayGaugesOnlyTheFirstSlotAndNeedsABar) {
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, Delay(kSkill, 5000));
        EXPECT_TRUE(g_gameState.m_skillDelays.empty()) << "a skill on no bar gets no entry";
        PlaceOnBars();
        Feed(mode, Delay(kSkill, 5000));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u);
        const SSkillDelayInfo& entry = g_gameState.m_skillDelays[0];
        EXPECT_EQ(entry.skillId, kSkill);
        EXPECT_EQ(entry.endTime, m_clock.Now() + 5000);
        EXPECT_EQ(entry.duration, 5000u);
        // The skill sits on two short-cut slots and one quick slot, yet this packet gives a single
        // gauge, for the first matching short-cut slot.
        ASSERT_EQ(entry.shortCutGauges.size(), 1u);
        EXPECT_TRUE(entry.quickSlotGauges.empty());
        ExpectGauge(entry.shortCutGauges[0], 1, 5000, m_clock.Now(), 0);
        // Copied by value, because entry refers into the vector that the next packets may change
        // or reallocate.
        const DWORD end = entry.endTime;
        m_clock.Advance(100);
        // A restart would move the end to 9100 ms after the first packet instead of leaving it at
        // 5000.
        Feed(mode, Delay(kSkill, 9000));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u) << "a running cool-down is not restarted";
        EXPECT_EQ(g_gameState.m_skillDelays[0].endTime, end);
        Place(g_gameState.m_quickSlotSkillSlots, 55, 6);
        Feed(mode, Delay(55, 700));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 2u);
        EXPECT_EQ(g_gameState.m_skillDelays[1].quickSlotGauges.size(), 1u) << "a quick slot alone gets the gauge";
    });
}

TEST_F(SkillDelayPackets, TheNewerListReplacesTheListAndGaugesEverySlot) {
    RunInGameMode([&](CGameMode& mode) {
        PlaceOnBars();
        g_gameState.m_skillDelays.push_back(SSkillDelayInfo{77, 1, 1});
        // Skill 12 has all its time left. The other entry has 4000 of 10000 left, so its gauges
        // start with 6000 elapsed. The entries are expected in packet order.
        Feed(mode, DelayList985({{12, 3000, 3000}, {kSkill, 10000, 4000}}));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 2u) << "the old entry is gone";
        const SSkillDelayInfo& offBar = g_gameState.m_skillDelays[0];
        EXPECT_EQ(offBar.skillId, 12);
        EXPECT_TRUE(offBar.shortCutGauges.empty() && offBar.quickSlotGauges.empty());
        const SSkillDelayInfo& onBars = g_gameState.m_skillDelays[1];
        EXPECT_EQ(onBars.endTime, m_clock.Now() + 4000);
        EXPECT_EQ(onBars.duration, 10000u);
        ASSERT_EQ(onBars.shortCutGauges.size(), 2u);
        ASSERT_EQ(onBars.quickSlotGauges.size(), 1u);
        ExpectGauge(onBars.shortCutGauges[0], 1, 10000, m_clock.Now(), 6000);
        ExpectGauge(onBars.shortCutGauges[1], 2, 10000, m_clock.Now(), 6000);
        ExpectGauge(onBars.quickSlotGauges[0], 3, 10000, m_clock.Now(), 6000);
        // A trailing partial entry is ignored.
        std::vector<BYTE> partial = DelayList985({{5, 100, 50}});
        // One whole entry makes 14 bytes; four more make 18, too few for a second entry. The
        // length in the header has to grow with the buffer, and 18 fits in its low byte at index
        // 2.
        partial.resize(partial.size() + 4);
        partial[2] = static_cast<BYTE>(partial.size());
        Feed(mode, partial);
        EXPECT_EQ(g_gameState.m_skillDelays.size(), 1u);
    });
}

TEST_F(SkillDelayPackets, TheNewerListAndTheSingleFormUseTheReplayClockDuringPlayback) {
    RunInGameMode([&](CGameMode& mode) {
        // The playback runs the replay's clock at 1,000,000 ms, far from the client's.
        const std::vector<BYTE> list = DelayList985({{kSkill, 1000, 500}});
        const std::vector<BYTE> single = CoolDown(12, 300, 900);
        // The list has to come first, because it replaces whatever entries exist; the single form
        // then adds its own. The ends are 1,000,000 + 500 and 1,000,000 + 300, so the remaining
        // time counts, not the total.
        ASSERT_TRUE(testsupport::PlayBackThrough(mode, {list, single}, [this](DWORD ms) { m_clock.Advance(ms); }));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 2u);
        EXPECT_EQ(g_gameState.m_skillDelays[0].endTime, 1000500u);
        EXPECT_EQ(g_gameState.m_skillDelays[1].endTime, 1000300u);
    });
}

TEST_F(SkillDelayPackets, TheOlderListAppendsBareEntries) {
    RunInGameMode([&](CGameMode& mode) {
        PlaceOnBars();
        g_gameState.m_skillDelays.push_back(SSkillDelayInfo{kSkill, 1, 1});
        Feed(mode, PacketBuilder(0x43E, true).Build());
        EXPECT_EQ(g_gameState.m_skillDelays.size(), 1u) << "L = 4 adds nothing";
        // An entry is 6 bytes, so two after the 4-byte header make 16. This form neither clears
        // the list nor looks for a running entry, and it adds no gauges even for a skill on the
        // bars.
        Feed(mode, PacketBuilder(0x43E, true).U16(kSkill).U32(700).U16(13).U32(900).Build());
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 3u) << "L = 16 adds two entries";
        EXPECT_EQ(g_gameState.m_skillDelays[1].skillId, kSkill) << "appended beside the running entry";
        EXPECT_EQ(g_gameState.m_skillDelays[1].endTime, m_clock.Now() + 700);
        // The packet holds one time per skill, which sets the end; the duration stays 0.
        EXPECT_EQ(g_gameState.m_skillDelays[1].duration, 0u);
        EXPECT_TRUE(g_gameState.m_skillDelays[1].shortCutGauges.empty());
        EXPECT_EQ(g_gameState.m_skillDelays[2].skillId, 13);
    });
}

TEST_F(SkillDelayPackets, OneCoolDownGaugesEverySlotAndKeepsARunningOne) {
    RunInGameMode([&](CGameMode& mode) {
        PlaceOnBars();
        Feed(mode, CoolDown(kSkill, 1500, 6000));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u);
        const SSkillDelayInfo& entry = g_gameState.m_skillDelays[0];
        EXPECT_EQ(entry.endTime, m_clock.Now() + 1500);
        EXPECT_EQ(entry.duration, 6000u);
        ASSERT_EQ(entry.shortCutGauges.size(), 2u);
        ASSERT_EQ(entry.quickSlotGauges.size(), 1u);
        // Unlike the 0x43D form, this one gauges the second short-cut slot too. Elapsed is 6000 -
        // 1500 = 4500.
        ExpectGauge(entry.shortCutGauges[1], 2, 6000, m_clock.Now(), 4500);
        ExpectGauge(entry.quickSlotGauges[0], 3, 6000, m_clock.Now(), 4500);
        const DWORD end = entry.endTime;
        m_clock.Advance(10);
        // Restarting would end the cool-down 5010 ms after the first packet, not 1500.
        Feed(mode, CoolDown(kSkill, 5000, 6000));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 1u);
        EXPECT_EQ(g_gameState.m_skillDelays[0].endTime, end);
        Feed(mode, CoolDown(12, 0, 800));
        ASSERT_EQ(g_gameState.m_skillDelays.size(), 2u) << "a skill on no bar still gets an entry";
        EXPECT_EQ(g_gameState.m_skillDelays[1].endTime, m_clock.Now()) << "remaining 0 ends at once";
        EXPECT_TRUE(g_gameState.m_skillDelays[1].shortCutGauges.empty());
    });
}

TEST_F(SkillDelayPackets, TheSpellListFillsTheChoiceWindow) {
    // The factory is registered under the class name, so the window opened by the packet is one
    // that records.
    RegisterWindowClass("UISpellListWnd", [](int) -> UIWindow* { return new RecordingWindow; });
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, PacketBuilder(0x442, true).U32(3).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SPELLLISTWND), nullptr) << "L = 8 opens no window";
        // The leading number must arrive whole in message 27, and 0x10003 would lose its upper
        // part in 16 bits. The ids follow one by one in message 31 as signed 16-bit values, so
        // 0xFFFE arrives as -2.
        Feed(mode, PacketBuilder(0x442, true).U32(0x10003).U16(28).U16(0xFFFE).Build());
        EXPECT_EQ(MessagesOf(WID_SPELLLISTWND), (std::vector<SWindowMsg>{{27, 0x10003, 0}, {31, 28, 0}, {31, -2, 0}}));
        g_windowMgr.DeleteWindow(WID_SPELLLISTWND);
    });
}

TEST_F(SkillDelayPackets, TargetSelectionNoticesSetTheAimingMembers) {
    // These packets have no body; the skill and its level follow from the packet id alone.
    const struct {
        WORD id;
        int skill;
        int level;
    } cases[] = {{0x19E, 10000, 5}, {0x1E4, 20000, 5}, {0x1F8, 20001, 5}, {0x8B4, 40000, 1}};
    RunInGameMode([&](CGameMode& mode) {
        for (const auto& c : cases) {
            // Both members are set to values other than the expected 2 and 0, so a packet that
            // leaves them alone fails, even after an earlier case has passed.
            mode.m_skillTargetKind = 0;
            mode.m_skillTargetRange = 9;
            Feed(mode, PacketBuilder(c.id).Build());
            EXPECT_EQ(mode.m_skillTargetKind, 2) << c.id;
            EXPECT_EQ(mode.m_skillTargetSkillId, c.skill) << c.id;
            EXPECT_EQ(mode.m_skillTargetLevel, c.level) << c.id;
            EXPECT_EQ(mode.m_skillTargetRange, 0) << c.id;
        }
    });
}

TEST_F(SkillDelayPackets, ResultsReachOnlyAnOpenWindow) {
    RegisterWindowClass("UIPetTamingDeceiveWnd", [](int) -> UIWindow* { return new RecordingWindow; });
    RegisterWindowClass("CUICollectionSystemWnd", [](int) -> UIWindow* { return new RecordingWindow; });
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, PacketBuilder(0x1A0).U8(1).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETTAMINGDECEIVEWND), nullptr) << "the notice makes no window";
        g_windowMgr.MakeWindow(WID_PETTAMINGDECEIVEWND);
        g_windowMgr.MakeWindow(WID_COLLECTIONSYSTEMWND);
        // The value 2 shows that a result need not be exactly 1 to give 7; 0 gives 3. Both arrive
        // with 1 as the first argument.
        Feed(mode, PacketBuilder(0x1A0).U8(2).Build());
        Feed(mode, PacketBuilder(0x1A0).U8(0).Build());
        Feed(mode, PacketBuilder(0x8B6).U8(1).Build());
        EXPECT_EQ(MessagesOf(WID_PETTAMINGDECEIVEWND),
                  (std::vector<SWindowMsg>{{UIM_SETRESULTMSG, 1, 7}, {UIM_SETRESULTMSG, 1, 3}}));
        EXPECT_EQ(MessagesOf(WID_COLLECTIONSYSTEMWND), (std::vector<SWindowMsg>{{UIM_SETRESULTMSG, 1, 7}}));
        // The window manager is global, so windows made in the test are deleted before it ends.
        g_windowMgr.DeleteWindow(WID_PETTAMINGDECEIVEWND);
        g_windowMgr.DeleteWindow(WID_COLLECTIONSYSTEMWND);
    });
}

} // namespace
