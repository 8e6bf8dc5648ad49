// Character parameter changes, long parameters and gained-experience notices.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "modes/replay/replay_mgr.h"
#include "notice_fixture.h"
#include "packets/notices/notice_packets.h"
#include "state/game_state_windows.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// Feeds character parameter packets to a game mode and checks the stored values, chat lines,
// effects and window calls that result. 0xB0, 0xB1 and 0xACB each carry a 16-bit number that picks
// the parameter, followed by its value; 0x7F6 announces gained experience. The fixture loads these
// short texts in place of the message table, counts window calls through RecordingWindows and
// fixes the random source, so results don't depend on data files or chance. Tests set the fields
// of the shared g_gameState they rely on before feeding.
const std::map<int, std::string> kTexts = {
    {307, "heavy"},    {308, "lighter"}, {309, "light"},    {664, "manner %d"}, {665, "manner clean"}, {858, "cold"},
    {1613, "base %d"}, {1614, "job %d"}, {1615, " gained"}, {1616, " lost"},    {3311, "weight %d%%"},
};

std::vector<BYTE> Param(int number, std::int32_t value) {
    return PacketBuilder(0xB0).U16(static_cast<std::uint16_t>(number)).I32(value).Build();
}
std::vector<BYTE> LongParam(int number, std::int32_t value) {
    return PacketBuilder(0xB1).U16(static_cast<std::uint16_t>(number)).I32(value).Build();
}
// Carries 64 bits where the two builders above carry 32. The cast to unsigned keeps the bit
// pattern, so a negative value would arrive unchanged.
std::vector<BYTE> WideParam(int number, std::int64_t value) {
    return PacketBuilder(0xACB).U16(static_cast<std::uint16_t>(number)).U64(static_cast<std::uint64_t>(value)).Build();
}

// Counts the calls instead of touching real windows. The counters keep growing during a test, so
// tests set them back to 0 before the packet they measure.
class RecordingWindows : public CGameStateWindows {
public:
    void RefreshDynamicWindows() override { ++refreshes; }
    void ReapplyBasicInfoLayout() override { ++layouts; }
    int refreshes = 0;
    int layouts = 0;
};

// What every draw returns while FixedRandom is installed; the pet test sets it for each case.
int g_nextRandom = 0;
int FixedRandom() { return g_nextRandom; }

class ParameterPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        LoadMessages(kTexts);
        SetGameStateWindows(&m_windows);
        SetParameterRandomSource(FixedRandom);
    }
    // Both hooks are removed before the base teardown, since m_windows dies with the fixture and
    // must not stay reachable through the global pointer. The replay flag is cleared for the test
    // that plays packets back.
    void TearDown() override {
        SetParameterRandomSource(nullptr);
        SetGameStateWindows(nullptr);
        g_isReplayPlayback = 0;
        NoticeTest::TearDown();
    }
    RecordingWindows m_windows;
};

TEST_F(ParameterPackets, PlainParametersAreStoredAndShown) {
    struct Case {
        int number;
        std::int32_t value;
        // Points at the field the parameter number should reach, so a value stored in the wrong
        // field fails the check.
        std::int32_t* slot;
        int refreshes;
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_params[0] = 7;
        // The first row repeats the value already stored, 7, and causes no refresh; the second
        // changes it and causes one. Numbers 41 to 54 land in m_combatValues at number - 41, so 54
        // reaches index 13, and 9 goes to m_statusPoints. Number 19 is not taken at all, although
        // m_params has a slot for it.
        const Case cases[] = {
            {0, 7, &g_gameState.m_params[0], 0},          {0, 8, &g_gameState.m_params[0], 1},
            {3, 12, &g_gameState.m_params[3], 1},         {9, 4, &g_gameState.m_statusPoints, 1},
            {13, 99, &g_gameState.m_params[13], 1},       {18, 98, &g_gameState.m_params[18], 1},
            {41, 300, &g_gameState.m_combatValues[0], 1}, {54, 301, &g_gameState.m_combatValues[13], 1},
            {12, 3, &g_gameState.m_params[12], 1},        {19, 5, &g_gameState.m_params[19], 0},
        };
        for (const Case& c : cases) {
            m_windows.refreshes = 0;
            const std::int32_t before = *c.slot;
            Feed(mode, Param(c.number, c.value));
            // A refresh count of 0 also means that the slot must keep its old content, which is
            // why it is read before the packet.
            EXPECT_EQ(*c.slot, c.refreshes != 0 ? c.value : before) << c.number;
            EXPECT_EQ(m_windows.refreshes, c.refreshes) << c.number;
        }
        EXPECT_TRUE(TakeLines().empty());
    });
}

TEST_F(ParameterPackets, WeightCrossingsAreAnnounced) {
    struct Case {
        const char* name;
        std::int32_t maximum;
        std::int32_t weightBefore;
        std::int32_t value; // tenths as the packet carries them
        std::vector<Line> lines;
    };
    // With a maximum of 100, going from 49 to 91 passes both limits at once and gives both lines,
    // the milder one first; 60 to 70 passes neither. A maximum of 0 has no percentage, so the
    // weight is stored in silence. INT_MAX stores 214748364, and 100 times that no longer fits in
    // 32 bits, yet the lines must still be right.
    const Case cases[] = {
        {"no maximum", 0, 10, 500, {}},
        {"49 to 91", 100, 49, 910, {{"weight 50%", 0x000000FF, 7}, {"heavy", 0x000000FF, 7}}},
        {"91 to 10", 100, 91, 100, {{"lighter", 0x00FFFF00, 7}, {"light", 0x00FFFF00, 7}}},
        {"within the band", 100, 60, 700, {}},
        {"a huge weight", 1000, 0, INT_MAX, {{"weight 50%", 0x000000FF, 7}, {"heavy", 0x000000FF, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // This percentage is the lower limit and also the number filled into "weight %d%%".
            g_gameState.m_overweightPercent = 50;
            g_gameState.m_maxWeight = c.maximum;
            g_gameState.m_weight = c.weightBefore;
            Feed(mode, Param(24, c.value));
            EXPECT_EQ(g_gameState.m_weight, c.value / 10);
            EXPECT_EQ(TakeLines(), c.lines);
        });
    }
}

TEST_F(ParameterPackets, ARaisedMaximumWeightAnnouncesRelief) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_weight = 95;
        g_gameState.m_maxWeight = 100;
        // The maximum comes in tenths too: 2000 becomes 200, and 95 of 200 is 47.5 percent, below
        // both limits. The next packet brings back 95 of 100, but a rise caused by the maximum is
        // not announced.
        Feed(mode, Param(25, 2000));
        EXPECT_EQ(g_gameState.m_maxWeight, 200);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"lighter", 0x00FFFF00, 7}, {"light", 0x00FFFF00, 7}}));
        Feed(mode, Param(25, 1000));
        EXPECT_TRUE(TakeLines().empty()) << "a lowered maximum says nothing";
    });
}

TEST_F(ParameterPackets, ValuesWithATextOrAnEffect) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        // The text starts strictly below -60, so -60 itself is silent and -61 speaks.
        Feed(mode, Param(60, -60));
        EXPECT_TRUE(TakeLines().empty());
        Feed(mode, Param(60, -61));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"cold", 0x0000FFFF, 0}}));

        // Negative values are shown without their sign. INT_MIN is the hard case: its magnitude
        // 2147483648 doesn't fit a signed 32-bit number, so it can't simply be negated in that
        // type.
        Feed(mode, Param(4, -5));
        Feed(mode, Param(4, INT_MIN));
        Feed(mode, Param(4, 0));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"manner 5", 0x0000FFFF, 0},
                                                  {"manner 2147483648", 0x0000FFFF, 0},
                                                  {"manner clean", 0x0000FFFF, 0}}));
        // The two negative values each start an emotion, and the 0 removes it once.
        EXPECT_EQ(player->Count(AM_EMOTION), 2);
        EXPECT_EQ(player->Count(AM_REMOVE_PERSISTENT_EMOTION), 1);
        EXPECT_EQ(g_gameState.m_params[4], 0);

        // The effect changes between 50 and 51: the first brings 158 and not yet 337, the second
        // brings 337.
        Feed(mode, Param(55, 50));
        EXPECT_TRUE(player->HasEffect(158));
        EXPECT_FALSE(player->HasEffect(337));
        Feed(mode, Param(55, 51));
        EXPECT_TRUE(player->HasEffect(337));
        EXPECT_EQ(g_gameState.m_jobLevel, 51);
        EXPECT_NE(g_windowMgr.GetWindow(WID_NOTIFYJOBLEVELUPWND), nullptr);
    });
}

TEST_F(ParameterPackets, ALevelUpShowsItselfUnlessAReplayPlays) {
    // Both passes must store the level and show the effect on the player. The notice window and
    // the new layout belong to live play only.
    for (const int playback : {0, 1}) {
        SCOPED_TRACE(playback);
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            // The window could remain from an earlier pass, so it is removed first; what exists
            // afterwards then comes from this packet.
            g_windowMgr.DeleteWindow(WID_NOTIFYLEVELUPWND);
            m_windows.layouts = 0;
            // Live, the packet comes from the connection; during playback from the replay file.
            const std::vector<BYTE> packet = Param(11, 42);
            if (playback != 0) {
                ASSERT_TRUE(testsupport::PlayBackThrough(mode, {packet}, [this](DWORD ms) { m_clock.Advance(ms); }));
            } else {
                Feed(mode, packet);
            }
            EXPECT_EQ(g_gameState.m_baseLevel, 42);
            EXPECT_EQ(player->m_level, 42);
            EXPECT_TRUE(player->HasEffect(371));
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NOTIFYLEVELUPWND) != nullptr, playback == 0);
            EXPECT_EQ(m_windows.layouts, playback == 0 ? 1 : 0);
        });
    }
}

TEST_F(ParameterPackets, ThePetTalksOnLowHitPointsByChance) {
    struct Case {
        std::int32_t maxHp;
        std::int32_t hp;
        int random;
        bool petThere;
        int talks;
    };
    // Only the first row meets every condition: 20 of 100 is low enough, the draw of 10 passes and
    // the pet is there, which gives two messages. A draw of 50, 25 of 100 or an absent pet each
    // stop it. The last row has a maximum of 0, where no share can be worked out.
    const Case cases[] = {
        {100, 20, 10, true, 2},  {100, 20, 50, true, 0}, {100, 25, 10, true, 0},
        {100, 20, 10, false, 0}, {0, -5, 10, true, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.m_petId = 3000;
            if (c.petThere) {
                AddActor(mode, 3000, 0.0f, 0.0f);
            }
            g_gameState.SetMaxHp(c.maxHp);
            g_nextRandom = c.random;
            Feed(mode, Param(5, c.hp));
            // The hit points are stored whether or not the pet talks, a negative value included.
            EXPECT_EQ(g_gameState.GetHp(), c.hp);
            int talks = 0;
            for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
                talks += msg.message == MM_PET_ACT ? 1 : 0;
            }
            EXPECT_EQ(talks, c.talks) << c.hp << " of " << c.maxHp << ", chance " << c.random;
        });
    }
}

TEST_F(ParameterPackets, LongParametersKeepTheirWidth) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The 32-bit -1 has to be widened with its sign; taken as unsigned it would become
        // 4294967295.
        Feed(mode, LongParam(1, -1));
        EXPECT_EQ(g_gameState.m_exp, -1);
        // This value needs more than 32 bits, so any narrowing on the way to the field would show.
        Feed(mode, WideParam(23, 0x123456789LL));
        EXPECT_EQ(g_gameState.m_nextJobExp, 0x123456789LL);
        // Set by hand so that the check after the packet proves number 20 ends the trade.
        mode.m_isTrading = 1;
        Feed(mode, WideParam(20, 1LL << 40));
        EXPECT_EQ(mode.m_isTrading, 0);
        EXPECT_EQ(g_gameState.m_zell, INT_MAX) << "held at the field's bound, not cut";
        Feed(mode, LongParam(20, 5000));
        EXPECT_EQ(g_gameState.m_zell, 5000);
        m_windows.refreshes = 0;
        Feed(mode, WideParam(99, 5));
        EXPECT_EQ(m_windows.refreshes, 0) << "an unknown number stores nothing";
    });
}

// A basic information window that only holds the two experience bars.
class ExpBarsWindow : public UIWindow, public UIWindowHooks {
public:
    UIINT64BarGraph* GetBaseExpBar() override { return &base; }
    UIINT64BarGraph* GetJobExpBar() override { return &job; }
    UIINT64BarGraph base;
    UIINT64BarGraph job;
};

// 0xB1 sets the bar its number concerns; 0xACB sets both after every packet, whatever the
// number; zell and unknown numbers through 0xB1 set none.
TEST_F(ParameterPackets, LongParametersSetTheExperienceBarsOfTheBasicInformationWindow) {
    // The class must be registered before MakeWindow, which builds the window through this
    // factory; the dynamic_cast below depends on getting this type.
    RegisterWindowClass("UIBasicInfoWnd", [](int) -> UIWindow* { return new ExpBarsWindow; });
    struct Case {
        std::vector<BYTE> packet;
        std::int64_t base[2]; // value and maximum the base bar shows afterwards
        std::int64_t job[2];
    };
    // Written into the bars before each packet. No case sends or stores -7, so a bar that still
    // shows it was not set.
    constexpr std::int64_t kUnset = -7;
    const std::int64_t big = 0x1234567890LL;
    // Numbers 1 and 22 concern the base bar, 2 and 23 the job bar. A bar gets both its numbers
    // even if the packet changes one: LongParam(22, 500) shows 40 of 500, the 40 coming from the
    // stored experience. WideParam(22, big) also refills the job bar with its stored 30 of 90.
    const Case cases[] = {
        {LongParam(1, 40), {40, 100}, {kUnset, kUnset}},
        {LongParam(22, 500), {40, 500}, {kUnset, kUnset}},
        {LongParam(2, -1), {kUnset, kUnset}, {-1, 90}},
        {LongParam(23, 95), {kUnset, kUnset}, {30, 95}},
        {LongParam(20, 5000), {kUnset, kUnset}, {kUnset, kUnset}},
        {LongParam(99, 1), {kUnset, kUnset}, {kUnset, kUnset}},
        {WideParam(22, big), {40, big}, {30, 90}},
        {WideParam(99, 5), {40, 100}, {30, 90}},
        {WideParam(20, 5), {40, 100}, {30, 90}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        auto* window = dynamic_cast<ExpBarsWindow*>(g_windowMgr.MakeWindow(WID_BASICINFOWND));
        ASSERT_NE(window, nullptr);
        for (const Case& c : cases) {
            // Earlier cases have overwritten these fields, so each case starts again from 40 of
            // 100 and 30 of 90.
            g_gameState.m_exp = 40;
            g_gameState.m_nextExp = 100;
            g_gameState.m_jobExp = 30;
            g_gameState.m_nextJobExp = 90;
            for (UIINT64BarGraph* bar : {&window->base, &window->job}) {
                bar->m_value = kUnset;
                bar->m_max = kUnset;
            }
            // The packet id is put together from the first two bytes, low byte first: CB 0A gives
            // 0xACB, printed as 2763. The third byte is the low half of the parameter number,
            // enough for the numbers used here, all below 256.
            SCOPED_TRACE("packet " + std::to_string(c.packet[1] << 8 | c.packet[0]) + " number " +
                         std::to_string(c.packet[2]));
            Feed(mode, c.packet);
            EXPECT_EQ(window->base.m_value, c.base[0]);
            EXPECT_EQ(window->base.m_max, c.base[1]);
            EXPECT_EQ(window->job.m_value, c.job[0]);
            EXPECT_EQ(window->job.m_max, c.job[1]);
        }
        // Without the window the values are still stored.
        g_windowMgr.DeleteWindow(WID_BASICINFOWND);
        Feed(mode, WideParam(1, 77));
        EXPECT_EQ(g_gameState.m_exp, 77);
    });
}

TEST_F(ParameterPackets, GainedExperienceIsAnnouncedForThePlayerOnly) {
    struct Case {
        std::uint32_t id;
        std::int32_t amount;
        std::int16_t kind;
        std::int16_t quest;
        std::vector<Line> lines;
    };
    // Kind 1 picks the base text, kind 2 the job text, and the gained or lost text follows it,
    // which is why those two begin with a space. Kind 3 has no text of its own, so " gained"
    // stands alone. A loss keeps its minus sign: -3 reads "job -3 lost". The last row has the
    // values of the first but another character's id, and says nothing.
    const Case cases[] = {
        {static_cast<std::uint32_t>(kOwnId), 100, 1, 0, {{"base 100 gained", 0x0000FFFF, 17}}},
        {static_cast<std::uint32_t>(kOwnId), -3, 2, 1, {{"job -3 lost", 0x00BE58BE, 17}}},
        {static_cast<std::uint32_t>(kOwnId), 4, 3, 0, {{" gained", 0x0000FFFF, 17}}},
        {kStrangerId, 100, 1, 0, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0x7F6).U32(c.id).I32(c.amount).I16(c.kind).I16(c.quest).Build());
            EXPECT_EQ(TakeLines(), c.lines) << c.amount;
        });
    }
}

} // namespace
